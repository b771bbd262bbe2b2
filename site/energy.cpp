// Energy monitoring and energy history; see energy.h.
#include "site/energy.h"

void Emon_update() {}
void Energy_log(int, int, uint32_t) {}
void Select_energy_log(int) {}
uint32_t Energy_history_stats(int, uint16_t, uint16_t) { return 0; }
uint32_t Energy_stat_value(int) { return 0; }
void Emon_reset() {}
