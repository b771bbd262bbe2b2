// Least form of heat reclaim and the receiver surge valve: the steps do nothing.
#include "refrigeration/heat_reclaim.h"

void Heat_reclaim_control() {}
void Surge_valve_control() {}
