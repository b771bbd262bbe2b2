// Least form of the water-cooled condenser: set-up and step do nothing.
#include "refrigeration/water_cooled_condenser.h"

void Wcc_setup(uint8_t) {}
void Wcc_step() {}
