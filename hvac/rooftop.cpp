// Rooftop controllers on the device network.
#include "hvac/rooftop.h"

#include "hvac/unit_steps.h"

void Rtc_send_record(int, const uint8_t*, int) {}
void Rtc_status_update(int) {}
void Rtc_send_safeties(int) {}
void Rtc_send_values() {}
