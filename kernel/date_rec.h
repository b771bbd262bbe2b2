// The calendar record of the whole system; it also travels in clock messages.
#pragma once

#include <cstdint>

struct date_rec {
    uint8_t second;   // 0-59
    uint8_t minute;   // 0-59
    uint8_t hour;     // 0-23
    uint8_t day;      // 1-31
    uint8_t month;    // 1-12
    uint8_t year;     // year modulo 100
    uint8_t weekday;  // 1 Monday .. 7 Sunday
    uint8_t century;  // 19 or 20
};
static_assert(sizeof(date_rec) == 8);
