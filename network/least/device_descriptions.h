// The device descriptions in the form the key dispatch and the grid need until the device
// networks keep description files: a reload in the current language that only counts its
// calls, and parameter names that are empty.
#pragma once

#include <cstdint>

// Reloads the device descriptions in the current language. No description files are kept
// yet, so nothing is reloaded; the calls are counted.
void Reload_device_library();
extern int32_t device_library_reloads;
// The name of parameter pnum of the device description in slot fx (English, or the user's
// text when octl_gn_user_enable is set) into out (size bytes). No descriptions yet: empty.
void Device_param_name(int fx, int pnum, char* out, int size);
