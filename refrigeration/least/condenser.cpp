// Least form of the air-cooled condenser control: the step does nothing; the lead fan of each
// rack and its regulator are kept for the set-up to reset.
#include "refrigeration/condenser.h"

uint8_t lead_cond_fan[5];
regulator rack_regulator[5];

void CondenserFanControl() {}
