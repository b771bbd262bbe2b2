// Least form of the anti-sweat heater control: the step does nothing (its countdown, staggered
// by the set-up, runs down unused).
#include "refrigeration/antisweat.h"

void Antisweat_control() {}
