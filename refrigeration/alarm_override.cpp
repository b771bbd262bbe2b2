// Rack alarm suspension and case soft-alarm override.
#include "refrigeration/alarm_override.h"

#include "refrigeration/countdowns.h"

void Alarm_override_step() {}
bool Rack_suspension_running(uint8_t rk) { return rk >= 1 && rk <= 5 && refr_cd.rack32[rk - 1] != -1; }
bool Case_override_running(uint8_t, uint8_t, uint8_t) { return false; }
