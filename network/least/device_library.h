// The start-up check of the device description library, in its least form until the device
// networks exist: there is no library on this host yet, so there is nothing to mark.
#pragma once

// Marks the library slots that the configured nodes use and refreshes the library date.
void Check_device_library();
