// Countdown counters.
//
// The counters are plain words inside the owners' records; these functions only give the
// stopped and run-out values one meaning everywhere.
#include "kernel/countdown.h"


bool Timer16_running(const uint16_t* t) { return *t != 0 && *t != TIMER16_STOPPED; }

void Timer16_set(uint16_t* t, uint16_t value) { *t = value; }

void Timer16_stop(uint16_t* t) { *t = TIMER16_STOPPED; }

bool Timer16_start_expired(uint16_t* t, uint16_t value)
{
    if (*t == TIMER16_STOPPED) *t = value;
    return *t == 0;
}

bool Timer32_running(const int32_t* t) { return *t != TIMER32_STOPPED; }

void Timer32_set(int32_t* t, int32_t value) { *t = value; }

void Timer32_stop(int32_t* t) { *t = TIMER32_STOPPED; }

int Minutes_between(uint16_t a, uint16_t b)
{
    const int from = (a >> 8) * 60 + (a & 0xFF);
    const int to = (b >> 8) * 60 + (b & 0xFF);
    return to < from ? to - from + 1440 : to - from;
}
