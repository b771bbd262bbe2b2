// Floating of a suction group's pressure reference.
#include "refrigeration/floating_suction.h"

float float_samples[REFR_MAX_GROUPS][FLOAT_SAMPLES];

int Float_sensor_check() { return FLOAT_NONE; }
void Floating_suction(int) {}
