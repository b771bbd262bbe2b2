// Split condenser state per rack.
#pragma once

#include <cstdint>

// Per rack: a high discharge pressure holds the split off.
extern uint8_t split_override_flag[5];
// Per rack: the three split stages of the two-valve three-split method.
extern uint8_t state_2valve_3split[15];
