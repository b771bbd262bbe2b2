// What the screens of a generic networked device share between their conditions, value and
// entry functions: the device the screen shows, the pages of its parameter grid and the alarm
// entry of a line of its alarm list. The menu actions choose the multi-evaporator view.
#pragma once

#include <cstdint>

// Multi-evaporator view of the device screens: 0 one section, 1 and 2 the two common-function
// views (set by the menu actions).
extern int32_t multi_evap_func;

// Description slot (1-10) of the device that addr_pnum (rfgn_addr, rfgn_pack) names at the
// menu's selection; 0 when it names none or the node has no description.
int Generic_slot_at_selection(uint16_t addr_pnum);
// Description slot (1-10) of the screen's device: the suction group's pack controller on the
// pack screens, else the generic device of the selected case; 0 none.
int Generic_screen_slot();
// Pages of the detail or configuration grid of the screen's device; 0 without a device.
uint8_t Generic_grid_page_count();

// The position 0 to 149 of the current line's alarm (item o + page index x flds_per_page of
// octl_generic_param_list) in octl_generic_alarm_list of the selected node; -1 when the item
// is 0, beyond octl_generic_num_param_list or not in the list.
int32_t Find_generic_alarm_index();
