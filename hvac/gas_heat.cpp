// Modulating gas heat.
#include "hvac/gas_heat.h"

void Hvac_gas_valve(uint8_t*, int) {}
void Hvac_gas_outputs() {}
