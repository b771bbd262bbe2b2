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
// the values in `data`, the PNUM, the argument slots and a suffix text. echo: the console
// prints the outcome of a command.
void Db_trace(int echo, int request, int pidx, int status, int op, const void* data, int pnum,
              const intptr_t* slots, const char* suffix);
