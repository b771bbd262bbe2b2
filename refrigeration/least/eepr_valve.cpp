// Least form of the EEPR valve control: every mode, the set-up included, does nothing.
#include "refrigeration/eepr_valve.h"

void Eepr_valve_control(int, int, int) {}
