// Least form of the rooftop controllers on the device network: nothing is sent to or read
// from a rooftop controller; the unit's status is left as it is.
#include "hvac/unit_steps.h"

void Rtc_status_update(int) {}
void Rtc_send_safeties(int) {}
void Rtc_send_values() {}
