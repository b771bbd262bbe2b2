// Calendar arithmetic, daylight-saving time and date formatting.
//
// A moment is held either as a date_rec or as local seconds since 1 January 1970 (local time,
// not UTC; valid up to 4102444799, the last second of 2099). The conversions here are plain
// integer arithmetic over 1970-2099. Daylight-saving time follows the configurable rule of the
// syst_dst_* parameters (n-th or last weekday of a month at a time of day, northern or southern
// order); the zone is syst_utc_time_zone_offset (hour x 100 + minute). Formatting writes the
// fixed date and time forms the LCD, alarms, reports and logs use, in the configured date order
// and 12- or 24-hour style.
#pragma once

#include <cstdint>

#include "kernel/date_rec.h"

// The last valid second: 31 December 2099 23:59:59.
inline constexpr uint32_t LAST_CALENDAR_SECOND = 4102444799u;

// Longest text Format_date_time writes, terminator included (format 40 is a 40-column line).
inline constexpr int DATE_TEXT_SIZE = 41;

// Fills r with the current wall-clock time (Read_clock).
void Get_date_time(date_rec* r);

// Sets the PC clock to r. Returns 1 when set; 0 for an invalid record (clock unchanged) or
// when the clock could not be set.
int Set_date_time(const date_rec* r);

// 1 when r is a valid calendar moment of 1970-2099 (the weekday is not checked), else 0.
int Is_valid_date_time(const date_rec* r);

// Local seconds since 1970 of r, or of the clock now when r is null; 0 for an invalid record.
uint32_t Secs_since_1970(const date_rec* r = nullptr);

// Breaks local seconds down into out (weekday 1 Monday .. 7 Sunday). Returns 0; for seconds
// beyond LAST_CALENDAR_SECOND clears out and returns 1.
int Secs_to_date_time(date_rec* out, uint32_t secs);

// 1 when daylight-saving time is in effect at local seconds secs (0: the clock now) under the
// configured rule; 0 when it is not, or when daylight-saving time is disabled.
int Is_dst_active(uint32_t secs);

// Controller mode: sets syst_dst_active from Is_dst_active for now, except in the hour lived
// twice on the fall-back night, where the stored flag stands. Gateway mode: nothing.
void Update_dst_flag();

// Controller mode: sets syst_dst_active from Is_dst_active for now, also in the hour lived
// twice, which then counts as its first pass: for a database that holds no flag of its own
// (just cleared to its defaults). Gateway mode: nothing.
void Take_dst_flag_from_clock();

// Whether daylight-saving time is in effect at a moment given in standard time (local seconds
// without the summer hour): the spring-forward time of the rule is a standard time, the
// fall-back time a summer time, so both are tested. 0 when daylight-saving time is disabled.
int Is_dst_active_at_standard(uint32_t standard_secs);

// On the real clock in controller mode, makes the clock follow the host, with exactly one of
// the two moving it by daylight saving: while syst_dst_enable is set the firmware's rule does
// (the clock is the host zone's standard time, plus the summer hour while the rule says summer
// time, and SMON's daylight-saving check moves it at each changeover); otherwise the host zone
// does (the clock is the host's local time as it stands). Sets syst_dst_active to match and
// drops any earlier clock setting. Returns false, changing nothing, on the virtual clock or in
// gateway mode.
bool Follow_host_clock();

// 1 when r's local time lies in the hour before the fall-back changeover (the hour that is
// lived twice), else 0. Stores the computed weekday in r. An invalid record gives 0 and is
// left unchanged.
int Check_dst_changeover(date_rec* r);

// Local seconds to UTC seconds and back, with the configured zone and daylight-saving rule.
// 0 maps to 0; results are held within 0 .. UINT32_MAX.
uint32_t Local_to_utc(uint32_t local_secs);
uint32_t Utc_to_local(uint32_t utc_secs);

// Expresses the controller-local moment local_secs in the host PC's own local time (file
// times). Returns 0; 1 when the host cannot convert it, with out cleared.
int Secs_to_local_date(uint32_t local_secs, date_rec* out);

// Writes r (or, when r is null, the published current time syst_current_*) as text in format
// code 7, 8, 10, 15, 16, 17, 18, 20, 40, 81, 91 or 210; any other code gives the empty text.
// order is the date order (0 MM/DD/YY, 1 MM/DD/YYYY, 2 DD/MM/YY, 3 DD/MM/YYYY, 4 and 5 for
// code 91), h24 non-zero for the 24-hour clock. The text never holds more characters than
// the code's own width (7 for code 7, ..., 40 for code 40; 8 for 81, 5 for 91, 10 for 210), so
// out needs at most DATE_TEXT_SIZE bytes.
void Format_date_time(char* out, const date_rec* r, int code, int order, int h24);

// Formats format and its arguments, then writes prefix shortened as far as needed so that the
// formatted text fits whole, followed by that text, into out: at most len characters (len
// above 2000 counts as 2000) plus a terminator, so out holds len + 1 bytes. len 0 or less
// writes the empty text. Neither cut splits a two-byte character. Returns out.
char* Format_prefixed(char* out, int len, const char* prefix, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
