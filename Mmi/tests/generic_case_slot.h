// A device description of a generic case controller for tests: slot `slot` (1 to 10) is
// loaded and names the entries of its first case's temperature, set point (0: none) and state,
// the state reading through value list `list` whose values 0, 1, ... carry `texts`.
#pragma once

#include <cstring>
#include <initializer_list>

#include "network/devices/device_slot.h"

namespace gets_test {

inline device_slot& Describe_generic_case(int slot, int temp_entry, int setpoint_entry, int state_entry, int list,
                                          std::initializer_list<const char*> texts)
{
    device_slot& s = device_slots[slot - 1];
    std::memset(&s, 0, sizeof s);
    s.loaded = 1;
    s.family.evap.case_temp[0] = uint16_t(temp_entry);
    s.family.evap.case_setpoint[0] = uint16_t(setpoint_entry);
    s.family.evap.case_status[0] = uint16_t(state_entry);
    s.par_list[state_entry - 1] = uint8_t(list);
    dyn_list_rec& l = s.dyn_list[list - 1];
    for (const char* t : texts) {
        l.value[l.count] = l.count;
        std::strncpy(l.text[l.count], t, DEV_LIST_TEXT_LEN);
        ++l.count;
    }
    return s;
}

}  // namespace gets_test
