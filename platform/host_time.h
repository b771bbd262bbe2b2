// The host's own time-zone conversion, for the few firmware callers that must express a moment
// in the PC's local time (file times). Plain data crosses: seconds in, broken-down time out.
#pragma once

#include <cstdint>

namespace platform {

struct Host_broken_time {
    int year;     // full year, e.g. 2013
    int month;    // 1-12
    int day;      // 1-31
    int hour;     // 0-23
    int minute;   // 0-59
    int second;   // 0-60 (a leap second, should the host report one)
    int weekday;  // 0 Sunday .. 6 Saturday
};

// Breaks the UTC moment utc_secs (seconds since 1970) down in the host's local time zone (TZ).
// Returns false, leaving out untouched, when the host cannot convert it.
bool Utc_to_host_local(int64_t utc_secs, Host_broken_time* out);

}  // namespace platform
