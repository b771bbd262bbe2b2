// Least form of the HVAC safety shutdowns: no safety shutdown is ever active. The fire, smoke,
// phase-loss and demand-limit inputs are not read and not reported; the shutdown action and
// the shutdown output stage do nothing.
#include "hvac/unit_steps.h"

int Hvac_safeties() { return 0; }
void Hvac_shutdown_action() {}
void Hvac_shutdown_outputs() {}
