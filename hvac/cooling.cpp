// The cooling stages of a local HVAC unit.
#include "hvac/cooling.h"

float hvac_cool_offset;
float hvac_dehum_offset;

int Hvac_cool_stages() { return 0; }
int Hvac_freeze_protect(int) { return 0; }
int Hvac_cool_amb_lockout() { return 0; }
void Hvac_precond_coils(uint8_t*, int) {}
int Hvac_cool_all_off() { return 1; }
