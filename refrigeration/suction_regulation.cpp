// Capacity regulation of a suction group.
#include "refrigeration/suction_regulation.h"

const float inv_gain_table[REACTION_TIMES] = {0.6f, 0.8f, 1.0f, 1.2f, 1.4f, 1.6f, 1.8f, 2.0f, 2.2f, 2.4f};
float last_suction_psi[REFR_MAX_GROUPS];

void Sg_regulation(int) {}
int32_t Roc_accumulate() { return 0; }
void Roc_adjust(int) {}
int Slope_trend(float) { return 0; }
void Sg_step(int, int) {}
float Inverter_speed_step(float speed, float, float) { return speed; }
void Rotate_lead() {}
void Sg_regulation_reset() {}
