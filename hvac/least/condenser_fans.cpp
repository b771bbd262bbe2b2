// Least form of the HVAC condenser fans: no condenser fan stage runs and no fan relay is
// written.
#include "hvac/unit_steps.h"

void Hvac_condenser_fans() {}
void Hvac_condenser_outputs() {}
