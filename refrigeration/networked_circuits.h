// The circuit steps of case controllers of the 52x series and of Brevane circuits: dew point,
// time, shut-down and line-up information to the nodes, coordinated defrosts, the circuit's
// defrost relay and the rack's master hot-gas valve.
#pragma once

#include <cstdint>

// Steps for the current circuit; first is 1 for the first circuit of the type in the pass.
void Qrc52x_step(uint8_t first);
void Brevane_step(uint8_t first);
// Per rack: hot-gas defrosts under way.
extern uint8_t number_of_hot_gas_defrosts[5];
// Forgets the last dew-point send and the Brevane time-sync marks.
void Networked_circuits_reset();
