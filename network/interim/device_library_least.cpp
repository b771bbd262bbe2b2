// The least form of the device-library check; see device_library_least.h.
#include "network/interim/device_library_least.h"

void Check_device_library() {}
