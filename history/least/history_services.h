// The history services the database start needs, in their least working form until the
// history task exists: the history start, the alarm report hook, and the creation,
// re-validation and deletion of logged data points over the database's own LDP records.
#pragma once

#include <cstdint>

#include "history/hist_store.h"

// The history start: corrects hist_num_of_ldps to the number of logged data points in use.
void Hist_init();
// Called once under the interrupt lock at the end of the database start; empty here.
void Alarm_report_hook();
// ldp 1 to 600: re-validates that logged data point (non-zero when PNUM, node type and the
// three arguments match what is stored). ldp 0: creates one in the first free slot (non-zero
// when created). Anything else answers 0.
uint8_t Hist_create_ldp(uint16_t pnum, uint8_t node_type, uint8_t rate, uint8_t arg1, uint8_t arg2,
                        uint8_t arg3, uint32_t create_time, uint16_t ldp);
// Deletes logged data point ldp (1 to 600); others are ignored.
void Hist_delete_ldp(uint16_t ldp);
