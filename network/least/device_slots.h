// The device-description slots of the generic devices, in the least form the HVAC control
// needs before the device description library loads them: per slot (1..10) the device id text
// and, for a dehumidifier ("MUN168_010x"), the value indexes of its inside-dewpoint and
// outside-dewpoint selections. No description file is read in this form: the slots are empty
// until Set_device_slot fills one (the library, once built, fills them when it loads a file).
#pragma once

#include <cstdint>

constexpr int DEVICE_SLOTS = 10;
constexpr int DEVICE_ID_SIZE = 16;
// The device id of the dehumidifier whose slot carries the two dewpoint selections.
extern const char did_mun168_010x[];

struct device_slot {
    char device_id[DEVICE_ID_SIZE];
    uint8_t inside_dewpoint_idx;   // index into octl_generic_value, 0 none
    uint8_t outside_dewpoint_idx;
};

// The slot 1..10; nullptr for any other number.
const device_slot* Device_slot(int slot);
// Fills slot 1..10; false for any other number.
bool Set_device_slot(int slot, const device_slot& value);
// Empties every slot.
void Clear_device_slots();
