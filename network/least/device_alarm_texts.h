// Least form of the alarm text tables of the device description library: each loaded slot
// holds up to 500 alarm texts of 40 characters. No description is loaded in this form, so
// every text is missing.
#pragma once

constexpr int DEVICE_ALARM_TEXT_SIZE = 41;

// Copies text entry (1..500) of description slot 1..10 into out (DEVICE_ALARM_TEXT_SIZE
// bytes); false, out empty, when the slot or entry holds none.
bool Device_slot_alarm_text(int slot, int entry, char* out);
