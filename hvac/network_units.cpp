// CT, CR and generic-device units on the device network.
#include "hvac/network_units.h"

#include "hvac/unit_steps.h"

void Ct_send_group_temps(int) {}
void Ct_send_schedules(int, int) {}
void Cr_update(int, int, uint32_t) {}
void Hvac_generic_device() {}
