// Calendar arithmetic, daylight-saving time and date formatting.
//
// Seconds and records convert with closed formulas: every fourth year from 1972 is a leap year,
// which holds for the whole range 1970-2099 (2000 is a leap year). The daylight-saving rule is
// read from the database on every call, so a change of the rule takes effect at once; the
// changeover date of a month is found from the record's weekday and day without a table walk.
// Formatting goes through a scratch text and is cut to the width of its format code, so a
// caller's buffer sized for the code is never overrun, whatever the record holds.
#include "kernel/calendar.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "kernel/params.h"
#include "kernel/system.h"
#include "kernel/timer.h"
#include "platform/host_time.h"
#include "platform/loop.h"
#include "text/lcd_charset.h"

namespace {

constexpr uint32_t SECS_PER_DAY = 86400;
constexpr uint32_t SECS_PER_YEAR = 31536000;  // 365 days

// Days before each month in a year of 365 days.
constexpr uint16_t days_before_month[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// First day of the year of each month in a leap year; a non-leap day number past 28 February
// is moved up by one so that this one table serves both kinds of year.
constexpr uint16_t leap_month_start[12] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};

// Month lengths for validation: February allows 29, the year decides separately.
constexpr uint8_t valid_month_days[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

int Full_year(const date_rec& r) { return r.century * 100 + r.year; }

// Length of month m (1-12) of the given full year; 0 stands for the December before January.
int Month_length(int month, int full_year)
{
    if (month == 2)
        return full_year % 4 == 0 ? 29 : 28;
    if (month < 1 || month > 12)
        return 31;
    return valid_month_days[month - 1];
}

int Mod7(int v) { return ((v % 7) + 7) % 7; }

// Zone offset in seconds from syst_utc_time_zone_offset (hour x 100 + minute, sign on both).
int32_t Zone_offset_secs()
{
    const int32_t zone = Param_getval(syst_utc_time_zone_offset);
    return (zone / 100) * 3600 + (zone % 100) * 60;
}

uint32_t Clamp_u32(int64_t v)
{
    if (v < 0)
        return 0;
    if (v > static_cast<int64_t>(UINT32_MAX))
        return UINT32_MAX;
    return static_cast<uint32_t>(v);
}

// Day of the month of the changeover: the week-th occurrence (1-4) of rule weekday rule_day
// (1 Monday .. 7 Sunday), or the last one for any other week, in a month of length days whose
// first day falls on first_w (0 Monday .. 6 Sunday).
int Changeover_day(int first_w, int length, int week, int rule_day)
{
    const int want = Mod7(rule_day - 1);
    const int first = 1 + Mod7(want - first_w);
    if (week >= 1 && week <= 4)
        return first + 7 * (week - 1);
    const int last_w = Mod7(first_w + length - 1);
    return length - Mod7(last_w - want);
}

// Whether day d of the fall-back month of length days is in the configured fall-back week.
bool In_fall_back_week(int d, int length, int week)
{
    if (week >= 1 && week <= 4)
        return (d - 1) / 7 + 1 == week;
    return d + 7 > length;
}

int Copy_cut(char* out, const char* text, int max_chars)
{
    const int n = static_cast<int>(strnlen(text, static_cast<size_t>(max_chars)));
    memcpy(out, text, static_cast<size_t>(n));
    out[n] = '\0';
    return n;
}

// Writes v as "%0*d" would with the given width and returns the end. The clock line is
// formatted every second, so the usual range is written digit by digit; anything else (negative
// or wider) goes through the library.
char* Put_number(char* p, int v, int width)
{
    int limit = 1;
    for (int i = 0; i < width; ++i) limit *= 10;
    if (v >= 0 && v < limit) {
        for (int i = width - 1; i >= 0; --i) {
            p[i] = char('0' + v % 10);
            v /= 10;
        }
        return p + width;
    }
    // Room for any int: 11 characters and the terminator.
    return p + snprintf(p, 12, "%0*d", width, v);
}

char* Put_text(char* p, const char* text)
{
    const size_t n = strlen(text);
    memcpy(p, text, n);
    return p + n;
}

}  // namespace

void Get_date_time(date_rec* r)
{
    if (r != nullptr)
        Read_clock(r);
}

int Set_date_time(const date_rec* r)
{
    if (r == nullptr || !Is_valid_date_time(r))
        return 0;
    // A clock the host refused to set is reported as not set, so callers do not resynchronise.
    return Set_system_clock(r) != 0 ? 1 : 0;
}

int Is_valid_date_time(const date_rec* r)
{
    if (r == nullptr)
        return 0;
    if (r->hour > 23 || r->minute > 59 || r->second > 59)
        return 0;
    if (r->month < 1 || r->month > 12)
        return 0;
    if (r->day < 1 || r->day > valid_month_days[r->month - 1])
        return 0;
    if (r->year > 99)
        return 0;
    if (r->century == 19) {
        if (r->year < 70)
            return 0;
    } else if (r->century != 20) {
        return 0;
    }
    if (r->month == 2 && r->day == 29 && r->year % 4 != 0)
        return 0;
    return 1;
}

uint32_t Secs_since_1970(const date_rec* r)
{
    date_rec now{};
    if (r == nullptr) {
        Get_date_time(&now);
        r = &now;
    }
    if (!Is_valid_date_time(r))
        return 0;
    const int64_t year = Full_year(*r);
    const int64_t leap_days = (r->month <= 2 ? year - 1969 : year - 1968) / 4;
    const int64_t secs = (year - 1970) * SECS_PER_YEAR +
                         int64_t{days_before_month[r->month - 1]} * SECS_PER_DAY +
                         int64_t{r->day - 1} * SECS_PER_DAY + int64_t{r->hour} * 3600 +
                         int64_t{r->minute} * 60 + r->second + leap_days * SECS_PER_DAY;
    return static_cast<uint32_t>(secs);
}

int Secs_to_date_time(date_rec* out, uint32_t secs)
{
    if (out == nullptr)
        return 1;
    if (secs > LAST_CALENDAR_SECOND) {
        *out = date_rec{};
        return 1;
    }
    const uint32_t days = secs / SECS_PER_DAY;
    const uint32_t y = secs / SECS_PER_YEAR;
    // Day number on which the year 1970 + y starts; secs / 365 days can overshoot by one year.
    const uint32_t start = y * 365 + (y + 1) / 4;
    uint32_t full_year;
    uint32_t yday;
    if (days < start) {
        full_year = 1969 + y;
        yday = days - start + 365 + (y % 4 == 3 ? 1 : 0);
    } else {
        full_year = 1970 + y;
        yday = days - start;
    }
    if (full_year % 4 != 0 && yday > 58)
        ++yday;
    int month = 12;
    while (month > 1 && yday < leap_month_start[month - 1])
        --month;

    out->second = static_cast<uint8_t>(secs % 60);
    out->minute = static_cast<uint8_t>((secs % 3600) / 60);
    out->hour = static_cast<uint8_t>((secs % SECS_PER_DAY) / 3600);
    out->day = static_cast<uint8_t>(yday - leap_month_start[month - 1] + 1);
    out->month = static_cast<uint8_t>(month);
    out->year = static_cast<uint8_t>(full_year % 100);
    out->weekday = static_cast<uint8_t>((days + 3) % 7 + 1);
    out->century = static_cast<uint8_t>(full_year / 100);
    return 0;
}

int Is_dst_active(uint32_t secs)
{
    // Without daylight-saving time the clock is never moved, so no moment is summer time.
    if (Param_getval(syst_dst_enable) == 0)
        return 0;
    date_rec r{};
    if (secs == 0)
        Get_date_time(&r);
    else if (Secs_to_date_time(&r, secs) != 0)
        return 0;
    if (!Is_valid_date_time(&r) || r.weekday < 1 || r.weekday > 7)
        return 0;

    const int spring = Param_getval(syst_dst_sf_month);
    const int fall = Param_getval(syst_dst_fb_month);
    const int m = r.month;
    if (spring < fall) {
        if (m < spring || m > fall)
            return 0;
        if (m > spring && m < fall)
            return 1;
    } else {
        if (m > spring || m < fall)
            return 1;
        if (m > fall && m < spring)
            return 0;
    }

    const int length = Month_length(m, Full_year(r));
    const int first_w = Mod7((r.weekday - 1) - (r.day - 1));
    const int hhmm = r.hour * 100 + r.minute;
    if (m == spring) {
        const int on = Changeover_day(first_w, length, Param_getval(syst_dst_sf_week),
                                      Param_getval(syst_dst_sf_day));
        return r.day > on || (r.day == on && hhmm >= Param_getval(syst_dst_sf_time)) ? 1 : 0;
    }
    const int on =
        Changeover_day(first_w, length, Param_getval(syst_dst_fb_week), Param_getval(syst_dst_fb_day));
    return r.day < on || (r.day == on && hhmm < Param_getval(syst_dst_fb_time)) ? 1 : 0;
}

void Update_dst_flag()
{
    if (Is_gateway_mode())
        return;
    // In the hour lived twice the local time alone cannot tell summer from winter time: the rule
    // reports summer time until the changeover time comes round again. The stored flag, which the
    // fall-back itself clears, tells which pass this is, so it stands; reading it from the clock
    // would fall back a second time after a restart or a clock set in that hour.
    date_rec now{};
    Get_date_time(&now);
    if (Check_dst_changeover(&now) == 1)
        return;
    Param_putval(Is_dst_active(0), syst_dst_active);
}

void Take_dst_flag_from_clock()
{
    if (Is_gateway_mode())
        return;
    Param_putval(Is_dst_active(0), syst_dst_active);
}

int Is_dst_active_at_standard(uint32_t standard_secs)
{
    return Is_dst_active(standard_secs) != 0 && Is_dst_active(standard_secs + 3600) != 0 ? 1 : 0;
}

bool Follow_host_clock()
{
    if (Is_gateway_mode() || platform::Loop_clock_mode() != platform::Clock_mode::real)
        return false;
    const bool own_rule = Param_getval(syst_dst_enable) != 0;
    platform::Set_real_clock_standard_time(own_rule);
    platform::Set_clock_offset(0);
    int active = 0;
    if (own_rule) {
        const uint32_t standard = Secs_since_1970(nullptr);
        active = standard != 0 ? Is_dst_active_at_standard(standard) : 0;
        if (active)
            platform::Set_clock_offset(3600 * 1000);
    }
    Param_putval(active, syst_dst_active);
    return true;
}

int Check_dst_changeover(date_rec* r)
{
    if (r == nullptr || Param_getval(syst_dst_enable) == 0)
        return 0;
    if (!Is_valid_date_time(r))
        return 0;
    const int full_year = Full_year(*r);
    const uint32_t days = Secs_since_1970(r) / SECS_PER_DAY;
    const int weekday = static_cast<int>((days + 3) % 7 + 1);
    r->weekday = static_cast<uint8_t>(weekday);

    const int fall = Param_getval(syst_dst_fb_month);
    const int week = Param_getval(syst_dst_fb_week);
    const int rule_day = Param_getval(syst_dst_fb_day);
    const int fb_time = Param_getval(syst_dst_fb_time);
    const int change_min = (fb_time / 100) * 60 + fb_time % 100;
    const int t = r->hour * 60 + r->minute;
    const int fall_length = Month_length(fall, full_year);

    int tested;
    if (weekday == rule_day) {
        if (r->month != fall || t < change_min - 60 || t >= change_min)
            return 0;
        tested = r->day;
    } else if (weekday % 7 + 1 == rule_day) {
        // Only a changeover in the first hour after midnight has its repeated hour start today.
        if (fb_time > 59 || r->hour < 23 || r->minute < fb_time)
            return 0;
        if (r->month != fall) {
            const bool last_day = r->day == Month_length(r->month, full_year);
            return last_day && r->month % 12 + 1 == fall && week == 1 ? 1 : 0;
        }
        // Tomorrow lies in the next month, past every changeover of this one.
        if (r->day == fall_length)
            return 0;
        tested = r->day + 1;
    } else {
        return 0;
    }
    return In_fall_back_week(tested, fall_length, week) ? 1 : 0;
}

uint32_t Local_to_utc(uint32_t local_secs)
{
    if (local_secs == 0)
        return 0;
    const int64_t dst = Is_dst_active(local_secs) ? 3600 : 0;
    return Clamp_u32(int64_t{local_secs} - dst - Zone_offset_secs());
}

uint32_t Utc_to_local(uint32_t utc_secs)
{
    if (utc_secs == 0)
        return 0;
    const uint32_t local = Clamp_u32(int64_t{utc_secs} + Zone_offset_secs());
    // Is_dst_active reads 0 as "now", which a clamped result must not turn into.
    if (local == 0 || !Is_dst_active(local))
        return local;
    // The standard-time reading decides at spring-forward; at fall-back the summer reading must
    // agree too, or the first hour of standard time would be shown an hour late.
    const uint32_t summer = Clamp_u32(int64_t{local} + 3600);
    return Is_dst_active(summer) ? summer : local;
}

int Secs_to_local_date(uint32_t local_secs, date_rec* out)
{
    if (out == nullptr)
        return 1;
    platform::Host_broken_time t{};
    if (!platform::Utc_to_host_local(Local_to_utc(local_secs), &t) || t.year < 0 ||
        t.year > 25599) {
        *out = date_rec{};
        return 1;
    }
    out->second = static_cast<uint8_t>(t.second > 59 ? 59 : t.second);
    out->minute = static_cast<uint8_t>(t.minute);
    out->hour = static_cast<uint8_t>(t.hour);
    out->day = static_cast<uint8_t>(t.day);
    out->month = static_cast<uint8_t>(t.month);
    out->year = static_cast<uint8_t>(t.year % 100);
    out->weekday = static_cast<uint8_t>(t.weekday == 0 ? 7 : t.weekday);
    out->century = static_cast<uint8_t>(t.year / 100);
    return 0;
}

void Format_date_time(char* out, const date_rec* r, int code, int order, int h24)
{
    if (out == nullptr)
        return;
    int second, minute, hour, day, month, year;
    if (r != nullptr) {
        second = r->second;
        minute = r->minute;
        hour = r->hour;
        day = r->day;
        month = r->month;
        year = Full_year(*r);
    } else {
        const int hhmm = Param_getval(syst_current_time);
        second = Param_getval(syst_current_min_sec);
        minute = hhmm % 100;
        hour = hhmm / 100;
        day = Param_getval(syst_current_day);
        month = Param_getval(syst_current_month);
        year = Param_getval(syst_current_year);
    }

    const bool am = hour < 12;
    const char* suffix = h24 ? "" : (am ? "AM" : "PM");
    const char* suffix_blank = h24 ? "" : (am ? " AM" : " PM");
    const char* letter = h24 ? "" : (am ? "A" : "P");
    int shown = hour;
    if (!h24) {
        if (hour == 0)
            shown = 12;
        else if (hour > 12)
            shown = hour - 12;
    }
    const bool day_first = order == 2 || order == 3;
    const int d1 = day_first ? day : month;
    const int d2 = day_first ? month : day;
    const int yy = year % 100;

    // Room for the widest text even from a record of out-of-range bytes.
    char text[96];
    text[0] = '\0';
    int width = 0;
    switch (code) {
    case 7:
        snprintf(text, sizeof text, "%02d:%02d%s", shown, minute, h24 ? "  " : suffix);
        width = 7;
        break;
    case 8:
        snprintf(text, sizeof text, "%02d:%02d%s", shown, minute, suffix_blank);
        width = 8;
        break;
    case 10:
        snprintf(text, sizeof text, "%02d:%02d:%02d%s", shown, minute, second, suffix);
        width = 10;
        break;
    case 15:
    case 16:
    case 17: {
        const char* tail = code == 15 ? letter : (code == 16 ? suffix : suffix_blank);
        snprintf(text, sizeof text, "%02d/%02d/%02d %02d:%02d%s", d1, d2, yy, shown, minute, tail);
        width = code;
        break;
    }
    case 18:
    case 20:
        snprintf(text, sizeof text, "%02d/%02d/%02d %02d:%02d:%02d%s", d1, d2, yy, shown, minute,
                 second, code == 18 ? letter : suffix_blank);
        width = code;
        break;
    case 40: {
        // Day first for orders 2 and 3, the year in four digits for orders 1 and 3; the date
        // at the left, the clock at the right, at least one blank between them. Each part
        // holds at most three numbers of 11 characters, so the whole fits the scratch text.
        const bool long_year = order == 1 || order == 3;
        char date[40];
        char* p = Put_number(date, d1, 2);
        *p++ = '/';
        p = Put_number(p, d2, 2);
        *p++ = '/';
        p = Put_number(p, long_year ? year : yy, long_year ? 4 : 2);
        const int date_len = static_cast<int>(p - date);
        char clock[40];
        p = Put_number(clock, shown, 2);
        *p++ = ':';
        p = Put_number(p, minute, 2);
        *p++ = ':';
        p = Put_number(p, second, 2);
        p = Put_text(p, suffix_blank);
        const int clock_len = static_cast<int>(p - clock);
        int gap = 40 - date_len - clock_len;
        if (gap < 1)
            gap = 1;
        memcpy(text, date, size_t(date_len));
        memset(text + date_len, ' ', size_t(gap));
        memcpy(text + date_len + gap, clock, size_t(clock_len));
        text[date_len + gap + clock_len] = '\0';
        width = 40;
        break;
    }
    case 81:
        if (order == 0 || order == 1)
            snprintf(text, sizeof text, "%02d/%02d/%02d", month, day, yy);
        else
            snprintf(text, sizeof text, "%02d/%02d/%02d", day, month, yy);
        width = 8;
        break;
    case 91:
        if (order == 4)
            snprintf(text, sizeof text, "%02d/%02d", day, month);
        else if (order == 5)
            snprintf(text, sizeof text, "%02d/%02d", month, day);
        width = 5;
        break;
    case 210:
        snprintf(text, sizeof text, "%02d/%02d %02d%s", d1, d2, shown, suffix);
        width = 10;
        break;
    default:
        break;
    }
    Copy_cut(out, text, width);
}

char* Format_prefixed(char* out, int len, const char* prefix, const char* format, ...)
{
    constexpr int MAX_LEN = 2000;
    if (out == nullptr)
        return out;
    if (len > MAX_LEN)
        len = MAX_LEN;
    if (len <= 0 || format == nullptr) {
        out[0] = '\0';
        return out;
    }
    char text[MAX_LEN + 1];
    va_list ap;
    va_start(ap, format);
    int n = vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    if (n < 0) {
        n = 0;
        text[0] = '\0';
    } else if (n > MAX_LEN) {
        n = MAX_LEN;
    }

    int pos = 0;
    // The prefix gives way first, so the formatted part (the designator) stays whole. Either
    // cut keeps a two-byte character whole or leaves it out.
    if (prefix != nullptr) {
        while (prefix[pos] != '\0' && n < len - pos) {
            if (Is_lcd_lead(uint8_t(prefix[pos]))) {
                if (prefix[pos + 1] == '\0' || n >= len - pos - 1) break;
                out[pos] = prefix[pos];
                ++pos;
            }
            out[pos] = prefix[pos];
            ++pos;
        }
    }
    for (int i = 0; i < n && pos < len;) {
        if (Is_lcd_lead(uint8_t(text[i]))) {
            if (i + 1 >= n || pos + 1 >= len) break;
            out[pos++] = text[i++];
        }
        out[pos++] = text[i++];
    }
    out[pos] = '\0';
    return out;
}
