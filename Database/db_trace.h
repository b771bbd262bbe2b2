// The database trace: one developer-trace line per access while the trace is on.
#pragma once

#include <cstdint>

// Monitor level of the developer trace (0 = off) and the settings switches of the read and
// write traces (MonReads, MonWrites; on by default).
extern int32_t iPcMon;
extern int32_t MonReads;
extern int32_t MonWrites;

inline bool Db_read_trace_on() { return MonReads != 0 && iPcMon != 0; }
inline bool Db_write_trace_on() { return MonWrites != 0 && iPcMon != 0; }

// Writes the trace line of one access: the operation, its request type, record index, status,
// the values in `data` (the caller's buffer of the access), the PNUM, the argument slots as the
// engines collected them and a suffix text. The line is written when it is due (a reportable
// failure at monitor level 50, or a parameter watched in syst_param_monitor_level at its own
// level) and echo is 0, or when it is not due and echo is set: the console prints with echo
// what the engine did not. Values of access codes and passwords print as "****".
// For the point listing (OP_DB_GETBP) slots[0] holds the point type, `data` the list (count
// byte, then board-point indexes) and `suffix` the tag pattern.
void Db_trace(int echo, int request, int pidx, int status, int op, const void* data, int pnum,
              const intptr_t* slots, const char* suffix);
