// Least form of the split condenser: the tables the set-up clears, a split step and a spray and
// bleed step that do nothing, and a condenser that never runs split.
#include "refrigeration/split_condenser.h"

uint8_t split_override_flag[5];
uint8_t state_2valve_3split[15];

void Split_condenser_control() {}
bool Split_active() { return false; }
void Subcool_spray_control() {}
