// The description slots and the library's bookkeeping; see device_slot.h.
#include "network/devices/device_slot.h"

#include "text/phrases.h"

// Holds the slot storage and its load results, and maps slot numbers and languages to entries and
// text columns; unknown ones give null or column 0.
device_slot device_slots[DEVICE_SLOTS];
uint8_t file_in_use[DEVICE_SLOTS];
namespace devices {
uint8_t errors[DEVICE_SLOTS] = {5};
}
uint8_t device_list_error = 2;

device_slot* Device_slot(int slot) { return slot >= 1 && slot <= DEVICE_SLOTS ? &device_slots[slot - 1] : nullptr; }

int Text_column_of_language(int language) { return language >= 1 && language <= 6 ? language : 0; }

int Current_text_column() { return Text_column_of_language(sram_language); }
