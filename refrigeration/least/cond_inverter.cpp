// Least form of the condenser inverter supervision state: the per-rack state the set-up clears;
// no supervision runs.
#include "refrigeration/cond_inverter.h"

uint8_t cond_inv_state[5];
