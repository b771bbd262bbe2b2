// The circuit steps of case controllers of the 52x series and of Brevane circuits.
#pragma once

#include <cstdint>

// Steps for the current circuit; first is 1 for the first circuit of the type in the pass.
void Qrc52x_step(uint8_t first);
void Brevane_step(uint8_t first);
// Per rack: hot-gas defrosts under way.
extern uint8_t number_of_hot_gas_defrosts[5];
