// The test whether one of an object's time-of-day schedules is active now.
#pragma once

#include <cstdint>

struct dimension_list;

// The number (1-based) of the first of the selected object's schedules that is active now, or
// 0. The parameters (count; start, stop, day mask and, unless holidays_pnum is 0, holiday mask
// per schedule) are read through the caller's dimension list, whose SCHED entry is set to each
// schedule in turn and left at the last one tested. Start and stop are hour x 100 + minute; a
// schedule whose start is not before its stop runs across midnight (equal: all day). It
// applies today when its day mask meets today's weekday bit or, with a holiday mask, when that
// meets today's holiday periods (syst_current_bit_day).
int Any_schedule_active(dimension_list* dims, uint16_t count_pnum, uint16_t start_pnum,
                        uint16_t stop_pnum, uint16_t days_pnum, uint16_t holidays_pnum);
