// The monitor level of the database trace: the global level with its suppression count, and
// each parameter's own level, set by the console command MON.
//
// The trace asks MonitorLevelOn (a shell service) before each line; the shells answer it with
// Monitor_level_on below. A parameter's own level lives in the bytes of
// syst_param_monitor_level, one per definition-table index.
#pragma once

#include <cstdint>

#include "Database/db_trace.h"

struct line_reader;

// Entries of the per-parameter level table (one per definition-table index, the rest spare).
inline constexpr int PARAM_MONITOR_LEVELS = 3100;

// The trace suppression count: while above 0 each question counts it down and answers false.
extern int32_t mon_skip_count;

// n >= 0 sets the global monitor level iPcMon; a negative n starts the suppression count -n.
void SetMonitorLevel(int n);

// Whether the trace is on at level: false (counting the suppression down) while a suppression
// count runs, else iPcMon >= level. What the shells install as the monitor_level_on service.
bool Monitor_level_on(int level);

// A parameter's own monitor level by definition-table index (0 for none or an index outside
// the table), and its setter (ignored outside the table).
int Param_monitor_level(int pidx);
void Set_param_monitor_level(int pidx, int level);

// The console command MON with its arguments in reader (positioned on the command word; may
// be null). Always succeeds; errors are shown in message boxes and change nothing.
bool Monitor_command(line_reader* reader);

// Holds the database trace off (the global level at 0) while it lives: for a command's own look
// at elements whose refusal it then says in its own words, so the trace does not say it first.
class Trace_held_off {
public:
    Trace_held_off() : saved_(iPcMon) { iPcMon = 0; }
    ~Trace_held_off() { iPcMon = saved_; }
    Trace_held_off(const Trace_held_off&) = delete;
    Trace_held_off& operator=(const Trace_held_off&) = delete;

private:
    int32_t saved_;
};
