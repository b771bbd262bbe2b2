// Floating of a suction group's pressure reference.
#include "refrigeration/floating_suction.h"

float float_samples[REFR_MAX_GROUPS][FLOAT_SAMPLES];
adaptive_pi sg_float_pi[REFR_MAX_GROUPS];

int Float_sensor_check() { return FLOAT_NONE; }
void Floating_suction(int) {}
