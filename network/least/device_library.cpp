// The least form of the device-library check; see device_library.h.
#include "network/least/device_library.h"

void Check_device_library() {}
