// Countdown counters and the test whether a time-of-day schedule is active.
//
// The control subsystems keep their delays, minimum run and off times and suspensions as
// countdowns inside their records and parameters and count them down from their own cycles.
// A 16-bit countdown is unsigned: 0xFFFF stopped, 0 run out, anything else running. A 32-bit
// countdown is signed: -1 stopped; its owner counts it down itself.
#pragma once

#include <cstdint>

struct dimension_list;

inline constexpr uint16_t TIMER16_STOPPED = 0xFFFF;
inline constexpr int32_t TIMER32_STOPPED = -1;

// Subtracts elapsed from a counter that is not stopped, stopping at 0. Inline and storing on
// every path, so a loop over a block of counters compiles to vector steps.
inline void Timer16_tick(uint16_t* t, uint16_t elapsed)
{
    const uint16_t v = *t;
    const uint16_t down = v > elapsed ? uint16_t(v - elapsed) : uint16_t(0);
    *t = v == TIMER16_STOPPED ? v : down;
}
// True while the counter runs: neither 0 nor stopped.
bool Timer16_running(const uint16_t* t);
void Timer16_set(uint16_t* t, uint16_t value);
void Timer16_stop(uint16_t* t);
// Loads value when the counter is stopped; then true when the counter is 0. The first call
// starts a delay, later calls report that it has run out until it is stopped or loaded again.
bool Timer16_start_expired(uint16_t* t, uint16_t value);

// True when the counter is not stopped.
bool Timer32_running(const int32_t* t);
void Timer32_set(int32_t* t, int32_t value);
void Timer32_stop(int32_t* t);

// Minutes from time a to time b, both hour x 256 + minute: b - a, plus 1440 when b is earlier.
int Minutes_between(uint16_t a, uint16_t b);

// The number (1-based) of the first of the selected object's schedules that is active now, or
// 0. The parameters (count; start, stop, day mask and, unless holidays_pnum is 0, holiday mask
// per schedule) are read through the caller's dimension list, whose SCHED entry is set to each
// schedule in turn and left at the last one tested. Start and stop are hour x 100 + minute; a
// schedule whose start is not before its stop runs across midnight (equal: all day). It
// applies today when its day mask meets today's weekday bit or, with a holiday mask, when that
// meets today's holiday periods (syst_current_bit_day).
int Any_schedule_active(dimension_list* dims, uint16_t count_pnum, uint16_t start_pnum,
                        uint16_t stop_pnum, uint16_t days_pnum, uint16_t holidays_pnum);
