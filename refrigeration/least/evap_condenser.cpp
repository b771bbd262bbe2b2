// Least form of the evaporative condenser control: the step does nothing; its per-rack demands
// and pump state are kept for the set-up to clear.
#include "refrigeration/evap_condenser.h"

uint8_t louver_on[5];
uint8_t pump_on[5];
uint8_t fan_on1[5];
uint8_t fan_on2[5];
uint8_t lead_pump[5];
uint8_t rotated_pumps[5];
uint8_t pump_switched_on_no_proof[5];
uint16_t time_to_retry[10];
uint8_t freeze_protection[5];

void Evap_condenser_step() {}
