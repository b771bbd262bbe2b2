// What the entry functions of the alarm screens leave for the screens' get and put functions.
#pragma once

#include <cstdint>

// The length of the second board-point list (list_mmi_bp2), as bdpt_list_len is of the first.
extern uint8_t bdpt_list_len2;

// The refresh callback of the alarm logs: every periodic refresh rebuilds the screen, so its
// entry function lists the log again.
void Alarm_log_refresh();

// Fills the one-entry alarm-configuration list of a case (list_nodetype, list_class, list_count,
// list_type and list_bpindex of entry 1): node type node_type, class cls, the selected
// circuit's type and board point (or controller address) bpindex. The caller chooses the case.
void One_case_alarm_list(int32_t node_type, int32_t cls, int32_t bpindex);
