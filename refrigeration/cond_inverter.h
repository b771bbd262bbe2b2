// Condenser inverter supervision.
#pragma once

#include <cstdint>

// Per rack: 0 watching, 1 proving the run, 2 resetting, 3 bypassed.
extern uint8_t cond_inv_state[5];

// The supervision of the current rack's condenser fan inverter.
void Cond_inverter_supervision();
