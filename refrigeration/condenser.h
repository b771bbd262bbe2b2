// Air-cooled condenser fan control and the rack's condenser state.
//
// Every condenser pass, for a rack whose condenser is air-cooled, CondenserFanControl stages the
// rack's fans (or fan pairs, one output per pair) in positions counted from the rack's lead fan:
// position 1 is the lead fan, position p the fan lead + p - 1, wrapped past the number of
// stages. Staging follows either the cut-in and cut-out points of each position with their
// delays, or the stage count of the rack's regulator (cond_targets.h). A high discharge (or
// drop-leg) pressure held past its delay runs every fan and the inverter at its top speed until
// the pressure falls below the point. Running fans are proved by their inputs and raise the
// condenser fan alarm when they give no proof; the lead fan moves on at midnight and whenever
// the rack is satisfied with every fan off, when rotation is on.
//
// The step reads the rack (and writes the fan) from the walk's `rack` and `dims`.
#pragma once

#include <cstdint>

#include "control/regulators.h"
#include "refrigeration/countdowns.h"

// Rack countdown slot: the high-pressure override delay (shared with the evaporative condenser
// and the condenser inverter supervision).
inline constexpr int RACK_CD_HIGH_PRESSURE = 0;
// Fan position countdown slots (refr_cd.fan_pair[rack][position]): the delays above cut-in
// before the position's fan starts and below cut-out before it stops.
inline constexpr int FAN_CD_PREDELAY = 0;
inline constexpr int FAN_CD_POSTDELAY = 1;

// rfcd_algo_status of air and evaporative condensers.
inline constexpr int32_t COND_START_UP = 0;
inline constexpr int32_t COND_SATISFIED = 1;
inline constexpr int32_t COND_MAINTAINING = 2;
inline constexpr int32_t COND_INCREASING = 3;
inline constexpr int32_t COND_DECREASING = 4;
inline constexpr int32_t COND_SHUTDOWN_ON_ERROR = 5;
inline constexpr int32_t COND_HIGH_PRESSURE = 6;

// rfcd_fan_status.
inline constexpr int32_t FAN_OFF = 0;
inline constexpr int32_t FAN_TURNING_OFF_VFY = 1;
inline constexpr int32_t FAN_OFF_NO_RESPONSE = 2;
inline constexpr int32_t FAN_ON = 3;
inline constexpr int32_t FAN_TURNING_ON_VFY = 4;
inline constexpr int32_t FAN_ON_NO_RESPONSE = 5;
inline constexpr int32_t FAN_MANUAL_ON = 6;
inline constexpr int32_t FAN_MANUAL_OFF = 7;
inline constexpr int32_t FAN_ON_SPLIT = 8;
inline constexpr int32_t FAN_ON_MINIMUM_RUN = 9;
inline constexpr int32_t FAN_OFF_SPLIT = 10;

// The condenser step of the current rack by its style: air-cooled, evaporative or water-cooled.
void Condenser_rack_step();
// The step of the current rack.
void CondenserFanControl();
// The operations on position normFanStage and physical fan fan_stage of the current rack.
void Fan_stage_step();
void Fan_stage_on();
void Fan_stage_off();
void Fan_stage_inverter();

// The point reference of the current rack's control pressure: the drop-leg pressure for the
// drop-leg pressure sensor type, else the discharge pressure.
uint16_t Cond_control_pressure_ref();

// Stages of the current rack: rfcd_num_of_fans / (rfcd_air_paired_fans + 1), within 0-12.
int32_t Cond_fan_stages();

// Module state of the step (one rack at a time).
extern int32_t number_of_fan_stages;
extern uint8_t fan_stage;     // physical fan 1-12 being worked
extern uint8_t normFanStage;  // stage position 1-number_of_fan_stages being worked
extern int32_t pending_cond_status;
// Per rack: the physical fan at the first stage position, and the counts that make each
// rotation cause act once.
extern uint8_t lead_cond_fan[5];
extern int32_t midnight_rotation_count[5];
extern int32_t all_off_rotation_count[5];
// Per rack: the regulator of the Target method (reset by the set-up).
extern regulator rack_regulator[5];
