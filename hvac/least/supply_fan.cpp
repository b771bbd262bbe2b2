// Least form of the HVAC supply fan: the fan stays off. No proof is watched, no fan alarm is
// reported, the fan status is left as the set-up wrote it and no fan relay or inverter output
// is written.
#include "hvac/unit_steps.h"

void Hvac_fan_proof() {}
void Hvac_fan_control() {}
bool Hvac_fan_running() { return false; }
void Hvac_fan_outputs() {}
