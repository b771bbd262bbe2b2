// Least form of the 52x and Brevane circuit steps: they do nothing, and no hot-gas defrost is
// ever counted (the set-up clears the table).
#include "refrigeration/networked_circuits.h"

uint8_t number_of_hot_gas_defrosts[5];

void Qrc52x_step(uint8_t) {}
void Brevane_step(uint8_t) {}
