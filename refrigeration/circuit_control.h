// Circuit control: the state of every circuit this unit controls and its outputs.
#pragma once

#include <cstdint>

// The step of the current circuit.
void Circuit_step();
// The circuits' key-switch states, one byte per circuit slot.
extern uint8_t last_key_state[200];
// Per suction group and circuit: the defrost running (0 none).
extern uint8_t defrost_number[5][40];
// Termination relay states and the fan hand-over flags of the circuits.
extern uint8_t term_relay[3000];
extern uint8_t take_care_of_fans[200];
