// Least form of the split condenser state: the tables the set-up clears, read by nothing yet.
#include "refrigeration/split_condenser.h"

uint8_t split_override_flag[5];
uint8_t state_2valve_3split[15];
