// The temperature side of a circuit this unit controls: its control temperature from the case
// sensors, its target and switching range (normal or dual temperature), the regulation of an
// evaporator pressure (EEPR) valve through an analog output, and the circuit's load value.
//
// All functions work on the current circuit of the refrigeration walk (suction_group, circuit
// and dims), except Eepr_valve_control, which names its circuit.
#pragma once

#include <cstdint>

// Modes of Eepr_valve_control.
inline constexpr int EEPR_REGULATE = 0;
inline constexpr int EEPR_CLOSE = 1;
inline constexpr int EEPR_HOLD = 2;
inline constexpr int EEPR_SETUP = 3;

// The control temperature when no case sensor gives a value.
inline constexpr float NO_CONTROL_TEMP = 444.4f;

// The regulation state of one circuit's valve.
struct eepr_ctl {
    float prev_temp;     // control temperature (nearest 0.1) of the previous regulating step
    float integral;      // integral part of the opening, percent
    float integral_avg;  // running average of the integral at turning points
    float d_term;        // the held derivative term
    uint8_t open_full;   // held fully open after a large error
    uint8_t big_error;   // an error of 2.5 or more was seen since the last turning point
    uint16_t rise_count;
    uint16_t fall_count;
    uint8_t rising;
    uint8_t falling;
    uint8_t turn_pending;  // a trend was confirmed; its turning point is awaited
    uint8_t defrost_entry; // set while the circuit cuts in, consumed by its first defrost step
};

// Per suction group (0-4) and circuit (0-39).
extern eepr_ctl eepr_state[5][40];

// The valve of circuit ct0 (0-based) of suction group sg0 (0-based) in the given mode: 0
// regulates toward the target, 1 closes the valve, 2 holds it (the defrost outputs drive it),
// 3 is the set-up. Indexes outside the tables are refused with an error line.
void Eepr_valve_control(int sg0, int ct0, int mode);
// Prepares a record for regulation: held open until the error is small, derivative cleared;
// the average is set to 40.0 when reset_average is true.
void Init_circuit_state(eepr_ctl* record, bool reset_average);

// The control temperature of the current circuit (lowest, highest or average of its working
// case sensors, or one case's), written to rfct_temp_cntl_value and returned as stored.
float Circuit_control_temp();
// The current target (normal or dual temperature), written to rfct_current_target_temp.
float Circuit_target_temp();
// The switching range: 0.5 for EEPR control, else the normal or dual-temperature range.
float Circuit_temp_range();
// The load value of the current circuit (0 at cut-out, 25 at the target, 50 at cut-in),
// filtered and written with its factor, target, current value and status on case 1.
void Circuit_mlc_load();
