// Countdown counters and the test whether a time-of-day schedule is active.
//
// The control subsystems keep their delays, minimum run and off times and suspensions as
// countdowns inside their records and parameters and count them down from their own cycles.
// A 16-bit countdown is unsigned: 0xFFFF stopped, 0 run out, anything else running. A 32-bit
// countdown is signed: -1 stopped; its owner counts it down itself. The tests are inline: the
// control cycles ask them for every relay, stage and circuit.
#pragma once

#include <cstdint>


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
inline bool Timer16_running(const uint16_t* t) { return *t != 0 && *t != TIMER16_STOPPED; }
inline void Timer16_set(uint16_t* t, uint16_t value) { *t = value; }
inline void Timer16_stop(uint16_t* t) { *t = TIMER16_STOPPED; }
// Loads value when the counter is stopped; then true when the counter is 0. The first call
// starts a delay, later calls report that it has run out until it is stopped or loaded again.
inline bool Timer16_start_expired(uint16_t* t, uint16_t value)
{
    if (*t == TIMER16_STOPPED) *t = value;
    return *t == 0;
}

// True when the counter is not stopped.
inline bool Timer32_running(const int32_t* t) { return *t != TIMER32_STOPPED; }
inline void Timer32_set(int32_t* t, int32_t value) { *t = value; }
inline void Timer32_stop(int32_t* t) { *t = TIMER32_STOPPED; }

// Minutes from time a to time b, both hour x 256 + minute: b - a, plus 1440 when b is earlier.
int Minutes_between(uint16_t a, uint16_t b);
