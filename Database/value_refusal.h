// The latest numeric write the database refused for its limits, kept so that the user
// interface can say why a typed value snapped back.
#pragma once

#include <cstdint>

// The record, the value refused and the limits, in storage units (tenths where the storage
// is a float). count grows with every refusal, so a caller tells whether its own writes met
// one. time_of_day: the value lay within the limits but is no time of day (hours x 100 +
// minutes, minutes below 60).
struct value_refusal {
    uint32_t count;
    int32_t pidx;
    int64_t value;
    int32_t min;
    int32_t max;
    bool tenths;
    bool time_of_day;
};
extern value_refusal last_value_refusal;

// Why a change hook refused the element it was called for, in words (no "ERROR:"), so that the
// refusal's one trace line can say it; pidx -1 or an empty text when no hook gave a reason.
struct hook_refusal {
    int32_t pidx;
    char text[160];
};
extern hook_refusal last_hook_refusal;
// Grows each time a change hook refuses the element of the write it was called for (not of a
// write it cascaded), so that the user interface tells whether a value it wrote was refused.
extern uint32_t hook_refusal_count;
// Called by a change hook that refuses: notes the reason for the parameter whose hook runs.
// Outside a hook the reason is written as an error line at once.
void Note_hook_refusal(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Called by the write engine when it refuses an element of parameter pidx itself, before any
// store or hook: notes the reason as a hook's would be, and counts the refusal unless a change
// hook runs (then the refusal is that hook's to handle).
void Note_engine_refusal(int32_t pidx, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// Whether v may be stored under data format f. Times of day (FMT_WTIME) are hours x 100 +
// minutes, the form of the clock's current time: 0 to 2359 with minutes below 60. A signed
// time (FMT_SWTIME) is an offset from the store hours in the same form either side of zero, up
// to a whole day. Every other format takes any value its limits take.
bool Fmt_value_fits(int f, int64_t v);
