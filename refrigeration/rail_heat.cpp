#include "refrigeration/rail_heat.h"

uint32_t rail_heat_time;
uint32_t rail_heat_on_time[RAIL_RELAYS_MAX];
uint32_t rail_heat_off_time[RAIL_RELAYS_MAX];

void Rail_heat_step() {}
void Rail_heat_reset() {}
