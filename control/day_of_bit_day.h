// Today's day type and opening hours, shared by every schedule of the site.
//
// Times of day are hours x 100 + minutes; a relative schedule's times are signed offsets in the
// same form, the sign applying to the whole value.
#pragma once

#include <cstdint>

// The holiday period 1..8 when exactly one bit of the high (holiday) byte of
// syst_current_bit_day is set (bit 0 gives 1, bit 7 gives 8); 0 when the byte is 0 or has more
// than one bit set.
uint8_t Day_of_bit_day();

// A time of day or signed offset (hours x 100 + minutes) in signed minutes.
int Signed_time_minutes(int32_t t);

// Today's opening and closing times in minutes of the day: the holiday hours of
// Day_of_bit_day() when that is not 0, else the building hours of syst_current_dow.
struct open_close_minutes {
    int open;
    int close;
};
open_close_minutes Today_open_close();

// True when now lies in the window from on to off: on <= now < off when on < off, otherwise
// (across midnight, or equal times: the whole day) now >= on or now < off.
bool In_day_window(int on, int off, int now);
