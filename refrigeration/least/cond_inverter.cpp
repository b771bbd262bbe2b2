// Least form of the condenser inverter supervision: the per-rack state the set-up clears; the
// supervision step does nothing, so the inverter status stays as the fan staging sets it.
#include "refrigeration/cond_inverter.h"

uint8_t cond_inv_state[5];

void Cond_inverter_supervision() {}
