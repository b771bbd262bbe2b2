// Countdown counters.
//
// The counters are plain words inside the owners' records; the header's functions only give the
// stopped and run-out values one meaning everywhere.
#include "kernel/countdown.h"


int Minutes_between(uint16_t a, uint16_t b)
{
    const int from = (a >> 8) * 60 + (a & 0xFF);
    const int to = (b >> 8) * 60 + (b & 0xFF);
    return to < from ? to - from + 1440 : to - from;
}
