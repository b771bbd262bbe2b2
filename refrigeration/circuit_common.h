// What the circuit control's modules share about the current circuit (private to the circuit
// state machine, its outputs, the valve regulation and the anti-sweat heaters): its indexes into
// the module tables, its countdowns, its parameters and its cases.
#pragma once

#include <algorithm>
#include <cstdint>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "refrigeration/circuit_control.h"
#include "refrigeration/comp_points.h"
#include "refrigeration/countdowns.h"
#include "refrigeration/refr_walk.h"

namespace circuit_common {

// Temperature control (rfct_temp_cntl_enabl) and defrost types (rfct_defr_type).
inline constexpr int CONTROL_NONE = 0;
inline constexpr int CONTROL_SOLENOID = 1;
inline constexpr int CONTROL_EEPR = 2;
inline constexpr int DEFROST_HOT_GAS = 1;
inline constexpr int DEFROST_TIME_OFF = 2;
// The override status of a point held by hand.
inline constexpr uint8_t OVERRIDE_MANUAL = 2;

// Case-temperature alarm types: the normal pair and the dual-temperature pair.
inline constexpr int ALARM_HI_CASE = 38;
inline constexpr int ALARM_LO_CASE = 39;
inline constexpr int ALARM_LO_CASE_DUAL = 127;
inline constexpr int ALARM_HI_CASE_DUAL = 128;

// The current circuit's suction group and circuit, 0-based, and its slot of the per-circuit
// tables.
inline int G() { return suction_group - 1; }
inline int C() { return circuit - 1; }
inline int Slot() { return G() * REFR_MAX_CIRCUITS + C(); }
inline uint16_t* Countdown(int slot) { return &refr_cd.circuit[G()][C()][slot]; }
// The current indexes lie within the tables.
inline bool Current_valid()
{
    return suction_group >= 1 && suction_group <= REFR_MAX_GROUPS && circuit >= 1 &&
           circuit <= REFR_MAX_CIRCUITS;
}

// Parameters of the current circuit.
inline int32_t Get(uint16_t pnum) { return comp_points::Ct_get(pnum); }
inline float Getf(uint16_t pnum) { return comp_points::Ct_getf(pnum); }

// The number of cases, and the case the per-case references of the dimension list name.
inline int Cases()
{
    return std::clamp<int32_t>(Get(rfct_num_of_sensors_per_circ), 0, REFR_MAX_CASES);
}
inline void Select_case(int ca) { dims.index[DIM_CA] = ca; }

// The settings of the current circuit that a circuit step reads once, at its start, for its
// state step and its outputs: the temperature control, the number of cases and the board points
// of the temperature-control relay and valve (0 when not configured). Neither half writes any
// of them.
struct circuit_settings {
    int control;
    int cases;
    uint8_t relay_bp;
    uint8_t valve_bp;
};

inline circuit_settings Read_circuit_settings()
{
    return {Get(rfct_temp_cntl_enabl), Cases(), comp_points::Checkbp(rfct_temp_cntl),
            comp_points::Checkbp(rfct_temp_cntl_vo)};
}

// The two halves of the circuit step with the settings the step read once at its start.
void State_step_with(const circuit_settings& settings);
void Outputs_with(const circuit_settings& settings);

inline bool Defrosting(int status)
{
    return status == CIRCUIT_DEFROSTING || status == CIRCUIT_MANUAL_DEFROST;
}

// The dual temperature is in use: enabled and its input on.
inline bool Dual_temperature_active()
{
    return Get(rfct_dual_temp_enable) != 0 && comp_points::On(rfct_dual_temp);
}

}  // namespace circuit_common
