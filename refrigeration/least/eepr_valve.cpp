// Least form of the EEPR valve control: every mode, the set-up included, does nothing.
#include "refrigeration/eepr_valve.h"

eepr_ctl eepr_state[5][40];

void Eepr_valve_control(int, int, int) {}
void Init_circuit_state(eepr_ctl*, bool) {}
float Circuit_control_temp() { return NO_CONTROL_TEMP; }
float Circuit_target_temp() { return 0; }
float Circuit_temp_range() { return 0; }
void Circuit_mlc_load() {}
