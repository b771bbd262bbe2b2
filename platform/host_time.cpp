// The host's local-time conversion through the C library (localtime_r honours TZ).
#include "platform/host_time.h"

#include <ctime>

namespace platform {

bool Utc_to_host_local(int64_t utc_secs, Host_broken_time* out)
{
    if (out == nullptr)
        return false;
    const time_t t = static_cast<time_t>(utc_secs);
    if (static_cast<int64_t>(t) != utc_secs)
        return false;
    // localtime_r need not re-read TZ by itself; tests and the shell may change it.
    tzset();
    tm parts{};
    if (localtime_r(&t, &parts) == nullptr)
        return false;
    out->year = parts.tm_year + 1900;
    out->month = parts.tm_mon + 1;
    out->day = parts.tm_mday;
    out->hour = parts.tm_hour;
    out->minute = parts.tm_min;
    out->second = parts.tm_sec;
    out->weekday = parts.tm_wday;
    return true;
}

}  // namespace platform
