// What the alarm screens' value functions offer to the conditions and puts of the same screens.
#pragma once

#include <cstdint>

// The position 0 to 149 of the current line's alarm (item o + page index x flds_per_page of
// octl_generic_param_list) in octl_generic_alarm_list of the selected node; -1 when the item
// is 0, beyond octl_generic_num_param_list or not in the list.
int32_t Find_generic_alarm_index();
