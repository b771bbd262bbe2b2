// What the entry functions of the alarm screens leave for the screens' get and put functions.
#pragma once

#include <cstdint>

// The length of the second board-point list (list_mmi_bp2), as bdpt_list_len is of the first.
extern uint8_t bdpt_list_len2;

// The refresh callback of the alarm logs: every periodic refresh rebuilds the screen, so its
// entry function lists the log again.
void Alarm_log_refresh();
