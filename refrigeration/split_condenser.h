// Split condenser state per rack.
#pragma once

#include <cstdint>

// Per rack: a high discharge pressure holds the split off.
extern uint8_t split_override_flag[5];
// Per rack: the three split stages of the two-valve three-split method.
extern uint8_t state_2valve_3split[15];

// The split step of the current rack (run before the fan staging).
void Split_condenser_control();
// True while the current rack's condenser runs split.
bool Split_active();
// The subcooling spray and bleed valves of the current rack (run after the fan staging).
void Subcool_spray_control();
