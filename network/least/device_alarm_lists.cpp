// The least form of the device description library's alarm lists: no description is loaded,
// so every list is empty.
#include "network/least/device_alarm_lists.h"

int Device_slot_alarm_list(int, int, uint16_t*) { return 0; }
