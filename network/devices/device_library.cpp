// The device description library; see device_library.h.
#include "network/devices/device_library.h"

#include <cstring>

#include "network/devices/device_views.h"

int32_t device_library_reloads = 0;

void Set_device_file_dir() {}
int Clear_device_slot(uint8_t slot)
{
    if (slot > 9) return -1;
    std::memset(&device_slots[slot], 0, sizeof device_slots[slot]);
    Build_device_desc(slot);
    return 0;
}
void Save_device_slot_base(uint8_t) {}
uint8_t Load_device_description(uint8_t slot) { return slot > 9 ? DEVLOAD_BAD_SLOT : DEVLOAD_NOT_READ; }
uint8_t Load_udf(uint8_t, const char*) { return UDF_DONE; }
int Install_udf(uint8_t) { return 128; }
void Load_used_device_slots() {}
void Reload_device_library() { ++device_library_reloads; }
void Check_device_library() {}
uint8_t Read_device_list() { return 2; }
void Append_device_list_entry(const char*, const char*, const char*, const char*, uint16_t, uint16_t, const char*) {}
void Sort_device_list() {}
void Scan_emergency_files() {}
