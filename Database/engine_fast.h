// What the engines test before they take their short ways.
//
// A trace line of a successful access is written only for a parameter watched through
// syst_param_monitor_level, so the engines look at that parameter's watch byte before they
// prepare the line; failures always go to the trace, which decides. The watch bytes are read
// where they are stored, so a watch set by any means (the console, a loaded image, the link)
// is seen at once.
#pragma once

#include <cstdarg>
#include <cstdint>

// The watch bytes of syst_param_monitor_level (one per definition record) and their count.
extern const uint8_t* const db_watch_levels;
extern const uint32_t db_watch_count;

// True when a successful access of record pidx may have a trace line to write. Before the
// watch bytes are known every record counts as watched, so nothing is ever left out.
inline bool Db_watched(int pidx)
{
    if (!db_watch_levels) return true;
    return uint32_t(pidx) < db_watch_count && db_watch_levels[pidx] != 0;
}

// The number of index arguments the caller of the next access told the engine (-1: not
// known); Db_pass_index_count sets it, resolving an access clears it.
extern int index_args_passed;
inline int Db_told_index_count() { return index_args_passed; }

// The read engine's short way for one numeric element of a parameter without read hook or
// watch, as the Db_get* entries take it: true when it read the element into out (status AOK);
// false, having counted nothing, when the full read must take the access (ap is then to be
// started again). told: the count of index arguments in ap, -1 when not known.
bool Db_read_plain(int request, void* out, uint16_t pnum, va_list* ap, int told);
