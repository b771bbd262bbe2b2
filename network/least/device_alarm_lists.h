// The least form of the device description library's alarm lists before the library exists.
//
// A loaded description slot holds a general list and four category lists of device alarm
// numbers (a count and at most 30 numbers each). In this form no description is loaded, so
// every list is empty.
#pragma once

#include <cstdint>

constexpr int DEVICE_ALARM_LIST_MAX = 30;

// Copies list `list` (0 the general list, 1..4 the category lists) of description slot 1..10
// into numbers (room for DEVICE_ALARM_LIST_MAX) and returns how many it holds.
int Device_slot_alarm_list(int slot, int list, uint16_t* numbers);
