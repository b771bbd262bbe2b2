// The device descriptions before the device networks exist; see device_descriptions.h.
#include "network/least/device_descriptions.h"

int32_t device_library_reloads = 0;

void Reload_device_library() { ++device_library_reloads; }

void Device_param_name(int, int, char* out, int size)
{
    if (out && size > 0)
        out[0] = 0;
}
