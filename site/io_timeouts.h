// No-update time-outs of the inputs and outputs: every networked node, I/O module, point received
// from another unit and calculated point carries the running second of its last message;
// Io_update_timeouts marks each one not heard from within its time-out as offline (status 0),
// and keeps the communication alarm of the calculated points in step with their status. The I/O
// task runs it every syst_chk_offline_interval.
#pragma once

inline constexpr int ALARM_CAL_COMM_ERROR = 184;

void Io_update_timeouts();
