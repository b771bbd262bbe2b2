// The communication status lists: the list builder the I/O communication alarm screens share
// and the flag that makes the status screen forget the software versions it has read.
#pragma once

#include <cstdint>

// Set by whoever wants the versions read again: the next entry of the status screen clears
// every version text and the flag.
extern uint32_t qrc52x_rtc_version_clear;

// Page size 8 and one point-list entry per node of point type `type` that serves points (for
// the light panels also the breaker panels), per I/O module (type 20), per controller (21) or
// per calculated point (22). Any other type leaves the list empty.
void Build_comm_status_list(int type);
