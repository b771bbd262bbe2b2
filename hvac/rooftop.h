// Rooftop controllers on the device network (unit type 2, node type 5 at rtc_addr): the unit's
// status, damper status and cooling temperature mirrored from the controller's record of
// current values; the site's shutdown inputs and the demand-limit state sent every
// rtc_safeties_update_interval control passes; the values of the sensor and on/off inputs and
// the target-adjust potentiometer this controller measures for it sent every
// rtc_global_update_interval seconds. Records to the node are object-control records sent with
// function code 254 (steps in hvac/unit_steps.h).
#pragma once

#include <cstdint>

// Sends an object-control record of length bytes to the unit's node; nothing while the device
// network is not up (syst_io_network_status not 255) or the unit has no node address.
void Rtc_send_record(int unit, const uint8_t* record, int length);
