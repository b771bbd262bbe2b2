// The outside-air and bypass dampers of a local HVAC unit.
#include "hvac/dampers.h"

void Hvac_smart_coil() {}
int Hvac_min_coil_temp(float*) { return 0; }
