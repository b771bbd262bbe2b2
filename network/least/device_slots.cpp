// Least form of the device-description slots: an in-memory table, empty until filled.
#include "network/least/device_slots.h"

#include <cstring>

const char did_mun168_010x[] = "MUN168_010x";

namespace {
device_slot slots[DEVICE_SLOTS];
}

const device_slot* Device_slot(int slot) { return slot >= 1 && slot <= DEVICE_SLOTS ? &slots[slot - 1] : nullptr; }

bool Set_device_slot(int slot, const device_slot& value)
{
    if (slot < 1 || slot > DEVICE_SLOTS) return false;
    slots[slot - 1] = value;
    slots[slot - 1].device_id[DEVICE_ID_SIZE - 1] = '\0';
    return true;
}

void Clear_device_slots() { std::memset(slots, 0, sizeof slots); }
