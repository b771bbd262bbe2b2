// Evaporative and two-speed condensers.
#pragma once

#include <cstdint>

// The step of the current rack.
void Evap_condenser_step();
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
