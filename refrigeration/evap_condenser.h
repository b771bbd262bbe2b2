// Evaporative and two-speed condensers.
//
// A decision half sets four demands per rack (louver, lead spray pump, low or first fan, high
// or other fans) and the condenser status from the control value and the cut-in and cut-out
// points (cond_targets.h), the high-pressure override, freeze protection and phase loss; an
// output half drives the relays from the demands: dump and fill valves of the sump, the
// two-speed fan with its pauses between speeds, the lead pump with proof, water flow and
// rotation to the other pump, and the louver. A multi-fan evaporative condenser stages its fans
// as an air-cooled one (condenser.h) and adds the louver and pumps.
//
// Every function works on the walk's current rack (`rack` and `dims`).
#pragma once

#include <cstdint>

// Rack countdown slots (refr_cd.rack): the pauses of a two-speed fan changing speed.
inline constexpr int RACK_CD_FAN_TO_LOW = 2;
inline constexpr int RACK_CD_FAN_TO_HIGH = 3;
// The pump proof delay (seconds).
inline constexpr uint16_t EVAP_PUMP_PROOF_SECONDS = 300;

// rfcd_evap_pump_status.
inline constexpr int32_t PUMP_OFF = 0;
inline constexpr int32_t PUMP_TURNING_OFF_VFY = 1;
inline constexpr int32_t PUMP_OFF_NO_RESPONSE = 2;
inline constexpr int32_t PUMP_ON = 3;
inline constexpr int32_t PUMP_TURNING_ON_VFY = 4;
inline constexpr int32_t PUMP_ON_NO_RESPONSE = 5;
inline constexpr int32_t PUMP_FORCED_ON_HIGH_PRESS = 6;
inline constexpr int32_t PUMP_OFF_FREEZE_PROTECT = 7;
inline constexpr int32_t PUMP_OFF_DUMPING = 8;
inline constexpr int32_t PUMP_ON_NO_FLOW = 9;
inline constexpr int32_t PUMP_OFF_ON_SUMP_LEVEL = 10;
inline constexpr int32_t PUMP_MANUAL_ON = 11;
inline constexpr int32_t PUMP_MANUAL_OFF = 12;

// rfcd_evap_louver_status.
inline constexpr int32_t LOUVER_OFF = 0;
inline constexpr int32_t LOUVER_ON = 1;
inline constexpr int32_t LOUVER_MANUAL_OFF = 2;
inline constexpr int32_t LOUVER_MANUAL_ON = 3;

// The step of the current rack.
void Evap_condenser_step();
// The parts of the step (see the file comment).
void Evap_multi_fan_step();
void Evap_decide();
void Evap_louver_pump_decide();
void Evap_outputs();
void Evap_fan_outputs();
void Evap_pump_output();
void Evap_louver_output();
// Hands the lead to the other pump (nothing with one pump).
void Evap_switch_pump();
// Writes value to every pump relay of the rack (unless overridden) and status to its status.
void Evap_pumps_all(uint8_t value, int32_t status);

// Per rack demands and pump rotation state.
extern uint8_t louver_on[5];
extern uint8_t pump_on[5];
extern uint8_t fan_on1[5];
extern uint8_t fan_on2[5];
extern uint8_t lead_pump[5];
extern uint8_t rotated_pumps[5];
extern uint8_t pump_switched_on_no_proof[5];
extern uint16_t time_to_retry[10];
extern uint8_t freeze_protection[5];
extern uint8_t no_water_flow_alarm[5];
