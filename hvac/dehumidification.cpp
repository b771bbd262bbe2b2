// Dehumidification demand of a local HVAC unit.
#include "hvac/dehumidification.h"



float Hvac_dehum_error() { return 0.0f; }
int Hvac_dehum_demand() { return 0; }
