// The calendar against the C library (timegm, gmtime_r and, for America/New_York, localtime_r),
// the daylight-saving rule against a plain search of each month's days, the changeover hour,
// zone conversions, and every date format in each date order and clock style.
#include "kernel/calendar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "Database/db_access.h"
#include "Database/defaults.h"
#include "kernel/system.h"
#include "platform/loop.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace calendar_test_file {

namespace {

struct dst_rule {
    const char* name;
    int sf_month, sf_week, sf_day, sf_time;
    int fb_month, fb_week, fb_day, fb_time;
};

void Set_rule(const dst_rule& r)
{
    Db_putval(1, syst_dst_enable);
    Db_putval(r.sf_month, syst_dst_sf_month);
    Db_putval(r.sf_week, syst_dst_sf_week);
    Db_putval(r.sf_day, syst_dst_sf_day);
    Db_putval(r.sf_time, syst_dst_sf_time);
    Db_putval(r.fb_month, syst_dst_fb_month);
    Db_putval(r.fb_week, syst_dst_fb_week);
    Db_putval(r.fb_day, syst_dst_fb_day);
    Db_putval(r.fb_time, syst_dst_fb_time);
}

const dst_rule us_rule = {"US", 3, 2, 7, 200, 11, 1, 7, 200};

date_rec Rec(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    date_rec r{};
    r.second = static_cast<uint8_t>(s);
    r.minute = static_cast<uint8_t>(mi);
    r.hour = static_cast<uint8_t>(h);
    r.day = static_cast<uint8_t>(d);
    r.month = static_cast<uint8_t>(mo);
    r.year = static_cast<uint8_t>(y % 100);
    r.century = static_cast<uint8_t>(y / 100);
    return r;
}

int64_t Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    return timegm(&t);
}

// Local seconds since 1970 of a broken-down local time, counted as the firmware does.
int64_t Local_count(const tm& t)
{
    tm copy = t;
    copy.tm_isdst = 0;
    return timegm(&copy);
}

class CalendarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("TZ", "America/New_York", 1);
        tzset();
        Db_fill_defaults();
        unit_type = UNIT_CONTROLLER;
        Db_putval(-500, syst_utc_time_zone_offset);
    }
    void TearDown() override { unit_type = UNIT_CONTROLLER; }
};

// --- calendar arithmetic -----------------------------------------------------------------

TEST_F(CalendarTest, AgreesWithTheCLibraryForEveryDayFrom1970To2099)
{
    const uint32_t days = (LAST_CALENDAR_SECOND + 1) / 86400;
    for (uint32_t d = 0; d < days; ++d) {
        // Midnight, the last second of the day and a moment that wanders through the day.
        const uint32_t secs[] = {d * 86400, d * 86400 + 86399, d * 86400 + (d * 7919) % 86400};
        for (uint32_t s : secs) {
            date_rec r{};
            ASSERT_EQ(Secs_to_date_time(&r, s), 0) << s;
            const time_t t = s;
            tm g{};
            gmtime_r(&t, &g);
            ASSERT_EQ(r.century * 100 + r.year, g.tm_year + 1900) << s;
            ASSERT_EQ(r.month, g.tm_mon + 1) << s;
            ASSERT_EQ(r.day, g.tm_mday) << s;
            ASSERT_EQ(r.hour, g.tm_hour) << s;
            ASSERT_EQ(r.minute, g.tm_min) << s;
            ASSERT_EQ(r.second, g.tm_sec) << s;
            ASSERT_EQ(r.weekday, g.tm_wday == 0 ? 7 : g.tm_wday) << s;
            ASSERT_EQ(Secs_since_1970(&r), s);
            ASSERT_EQ(Utc(g.tm_year + 1900, g.tm_mon + 1, g.tm_mday, g.tm_hour, g.tm_min,
                          g.tm_sec),
                      int64_t{Secs_since_1970(&r)});
        }
    }
}

TEST_F(CalendarTest, EndsOfTheRange)
{
    date_rec r{};
    ASSERT_EQ(Secs_to_date_time(&r, 0), 0);
    const date_rec first{0, 0, 0, 1, 1, 70, 4, 19};
    EXPECT_EQ(std::memcmp(&r, &first, 8), 0);

    ASSERT_EQ(Secs_to_date_time(&r, LAST_CALENDAR_SECOND), 0);
    const date_rec last{59, 59, 23, 31, 12, 99, 4, 20};
    EXPECT_EQ(std::memcmp(&r, &last, 8), 0);

    for (uint32_t beyond : {LAST_CALENDAR_SECOND + 1, UINT32_MAX}) {
        std::memset(&r, 0xAA, sizeof r);
        EXPECT_EQ(Secs_to_date_time(&r, beyond), 1);
        const date_rec cleared{};
        EXPECT_EQ(std::memcmp(&r, &cleared, 8), 0);
    }
    EXPECT_EQ(Secs_to_date_time(nullptr, 0), 1);
}

TEST_F(CalendarTest, ValidatesRecords)
{
    struct {
        date_rec r;
        int valid;
    } cases[] = {
        {Rec(2012, 2, 29), 1},
        {Rec(2013, 2, 29), 0},
        // 29 February whenever the year of the century divides by 4: 2000 too; 1900 and 2100
        // lie outside the range anyway.
        {Rec(2000, 2, 29), 1},
        {Rec(1972, 2, 29), 1},
        {Rec(2096, 2, 29), 1},
        {Rec(2002, 2, 29), 0},
        {Rec(1900, 2, 29), 0},
        {Rec(2100, 2, 29), 0},
        {Rec(2013, 2, 28), 1},
        {Rec(2013, 3, 29), 1},
        {Rec(1969, 12, 31, 23, 59, 59), 0},
        {Rec(1970, 1, 1), 1},
        {Rec(2099, 12, 31, 23, 59, 59), 1},
        {Rec(2100, 1, 1), 0},
        {Rec(2013, 4, 31), 0},
        {Rec(2013, 13, 1), 0},
        {Rec(2013, 0, 1), 0},
        {Rec(2013, 1, 0), 0},
        {Rec(2013, 1, 1, 24), 0},
        {Rec(2013, 1, 1, 0, 60), 0},
        {Rec(2013, 1, 1, 0, 0, 60), 0},
        {date_rec{0, 0, 0, 1, 1, 100, 1, 20}, 0},
        {date_rec{0, 0, 0, 1, 1, 13, 1, 18}, 0},
    };
    for (auto& c : cases) {
        EXPECT_EQ(Is_valid_date_time(&c.r), c.valid)
            << int(c.r.century) << int(c.r.year) << "-" << int(c.r.month) << "-" << int(c.r.day);
        if (!c.valid) {
            EXPECT_EQ(Secs_since_1970(&c.r), 0u);
        }
    }
    EXPECT_EQ(Is_valid_date_time(nullptr), 0);
}

// --- daylight-saving rule ----------------------------------------------------------------

int Ref_weekday(int y, int m, int d)
{
    const time_t t = Utc(y, m, d, 12);
    tm g{};
    gmtime_r(&t, &g);
    return g.tm_wday == 0 ? 7 : g.tm_wday;
}

int Ref_month_length(int y, int m)
{
    int n = 28;
    while (n < 31) {
        const time_t t = Utc(y, m, n + 1, 12);
        tm g{};
        gmtime_r(&t, &g);
        if (g.tm_mon + 1 != m)
            break;
        ++n;
    }
    return n;
}

// The changeover day found by walking the month's days.
int Ref_changeover_day(int y, int m, int week, int weekday)
{
    std::vector<int> hits;
    for (int d = 1; d <= Ref_month_length(y, m); ++d)
        if (Ref_weekday(y, m, d) == weekday)
            hits.push_back(d);
    return week <= 4 ? hits[week - 1] : hits.back();
}

// Month, day and time of day as one comparable number.
long Key(int m, int d, int hhmm) { return m * 1000000L + d * 10000L + hhmm; }

bool Ref_dst(long start, long end, long key)
{
    if (start < end)
        return key >= start && key < end;
    return key >= start || key < end;
}

TEST_F(CalendarTest, DaylightSavingFollowsTheConfiguredRule)
{
    const dst_rule rules[] = {
        us_rule,
        {"last Sunday, Europe", 3, 5, 7, 100, 10, 5, 7, 200},
        {"southern, first Sunday", 10, 1, 7, 200, 4, 1, 7, 300},
        {"fourth Wednesday to third Friday", 4, 4, 3, 130, 9, 3, 5, 2330},
        {"southern, last Saturday", 9, 5, 6, 0, 3, 5, 6, 45},
    };
    // Fourteen consecutive years give every weekday of 1 January in leap and common years.
    std::vector<int> years;
    for (int y = 2012; y <= 2025; ++y)
        years.push_back(y);
    years.push_back(1971);
    years.push_back(2099);

    for (const dst_rule& rule : rules) {
        Set_rule(rule);
        for (int y : years) {
            const long start = Key(rule.sf_month,
                                   Ref_changeover_day(y, rule.sf_month, rule.sf_week, rule.sf_day),
                                   rule.sf_time);
            const long end = Key(rule.fb_month,
                                 Ref_changeover_day(y, rule.fb_month, rule.fb_week, rule.fb_day),
                                 rule.fb_time);
            for (int m = 1; m <= 12; ++m) {
                const int length = Ref_month_length(y, m);
                const bool changes = m == rule.sf_month || m == rule.fb_month;
                for (int d = 1; d <= length; ++d) {
                    if (!changes && d != 1 && d != length)
                        continue;
                    for (int minute = 0; minute < 1440; minute += changes ? 15 : 720) {
                        const int hhmm = minute / 60 * 100 + minute % 60;
                        const auto secs =
                            static_cast<uint32_t>(Utc(y, m, d, minute / 60, minute % 60, 30));
                        ASSERT_EQ(Is_dst_active(secs), Ref_dst(start, end, Key(m, d, hhmm)) ? 1 : 0)
                            << rule.name << " " << y << "-" << m << "-" << d << " " << hhmm;
                    }
                }
            }
        }
    }
}

TEST_F(CalendarTest, DaylightSavingDisabledIsNeverInEffect)
{
    Db_putval(0, syst_dst_enable);
    EXPECT_EQ(Is_dst_active(static_cast<uint32_t>(Utc(2013, 7, 10, 12))), 0);
    date_rec r = Rec(2013, 11, 3, 1, 30);
    EXPECT_EQ(Check_dst_changeover(&r), 0);
    EXPECT_EQ(Local_to_utc(static_cast<uint32_t>(Utc(2013, 7, 10, 12))),
              static_cast<uint32_t>(Utc(2013, 7, 10, 17)));
}

// Under the default rule and zone, every half hour around both changeovers of 2007-2037 agrees
// with the tz database's America/New_York; the hour lived twice reads as its first pass.
TEST_F(CalendarTest, DefaultRuleMatchesNewYork)
{
    Set_rule(us_rule);
    for (int y = 2007; y <= 2037; ++y) {
        for (int m : {3, 11}) {
            const int64_t from = Utc(y, m, 1);
            const int64_t to = Utc(y, m, 15);
            for (int64_t u = from; u < to; u += 1800) {
                const time_t t = u, before = u - 3600;
                tm here{}, prev{};
                localtime_r(&t, &here);
                localtime_r(&before, &prev);
                const auto local = static_cast<uint32_t>(Local_count(here));
                const bool second_pass = here.tm_isdst == 0 && prev.tm_isdst == 1;
                const time_t after = u + 3600;
                tm next{};
                localtime_r(&after, &next);
                const bool first_pass = m == 11 && here.tm_isdst == 1 && next.tm_isdst == 0;

                ASSERT_EQ(Is_dst_active(local), second_pass ? 1 : here.tm_isdst) << u;
                ASSERT_EQ(Local_to_utc(local), static_cast<uint32_t>(second_pass ? u - 3600 : u))
                    << u;
                ASSERT_EQ(Utc_to_local(static_cast<uint32_t>(u)), local) << u;
                date_rec r{};
                Secs_to_date_time(&r, local);
                r.weekday = 0;
                ASSERT_EQ(Check_dst_changeover(&r), first_pass || second_pass ? 1 : 0) << u;
                ASSERT_EQ(r.weekday, here.tm_wday == 0 ? 7 : here.tm_wday);
            }
        }
    }
}

TEST_F(CalendarTest, ChangeoverHourEdges)
{
    struct {
        const char* name;
        dst_rule rule;
        date_rec r;
        int expected;
    } cases[] = {
        {"hour before fall-back", us_rule, Rec(2013, 11, 3, 1, 30), 1},
        {"start of that hour", us_rule, Rec(2013, 11, 3, 1, 0), 1},
        {"just before it", us_rule, Rec(2013, 11, 3, 0, 59), 0},
        {"at the changeover", us_rule, Rec(2013, 11, 3, 2, 0), 0},
        {"a Sunday of the wrong week", us_rule, Rec(2013, 11, 10, 1, 30), 0},
        {"the Sunday before, in October", us_rule, Rec(2013, 10, 27, 1, 30), 0},
        // A changeover at 00:30 repeats 23:30-00:29, starting on the evening before.
        {"evening before a 00:30 change", {"", 3, 2, 7, 200, 11, 1, 7, 30},
         Rec(2013, 11, 2, 23, 45), 1},
        {"too early that evening", {"", 3, 2, 7, 200, 11, 1, 7, 30}, Rec(2013, 11, 2, 23, 15), 0},
        {"after midnight, before 00:30", {"", 3, 2, 7, 200, 11, 1, 7, 30},
         Rec(2013, 11, 3, 0, 10), 1},
        // 1 November 2015 is a Sunday: its repeated hour starts on 31 October.
        {"evening before, previous month", {"", 3, 2, 7, 200, 11, 1, 7, 30},
         Rec(2015, 10, 31, 23, 45), 1},
        // With the second Sunday the change is a week later, so 1 November repeats nothing.
        {"evening before, previous month, second week", {"", 3, 2, 7, 200, 11, 2, 7, 30},
         Rec(2015, 10, 31, 23, 45), 0},
        {"last Sunday rule, evening before", {"", 3, 5, 7, 200, 10, 5, 7, 30},
         Rec(2015, 10, 24, 23, 45), 1},
        // Tomorrow is 1 November: no changeover of October is tomorrow.
        {"last Sunday rule, last day of month", {"", 3, 5, 7, 200, 10, 5, 7, 30},
         Rec(2015, 10, 31, 23, 45), 0},
    };
    for (auto& c : cases) {
        Set_rule(c.rule);
        date_rec r = c.r;
        EXPECT_EQ(Check_dst_changeover(&r), c.expected) << c.name;
    }
    date_rec bad = Rec(2013, 2, 30, 1, 30);
    bad.weekday = 99;
    EXPECT_EQ(Check_dst_changeover(&bad), 0);
    EXPECT_EQ(bad.weekday, 99);
    EXPECT_EQ(Check_dst_changeover(nullptr), 0);
}

TEST_F(CalendarTest, ZoneConversions)
{
    Set_rule(us_rule);
    const auto winter = static_cast<uint32_t>(Utc(2013, 1, 15, 12));
    const auto summer = static_cast<uint32_t>(Utc(2013, 7, 15, 12));
    struct {
        int zone;
        uint32_t local;
        int64_t to_utc;
    } cases[] = {
        {-500, winter, 18000},
        {-500, summer, 14400},
        {530, winter, -19800},
        {-330, winter, 12600},
        {1400, summer, -50400 - 3600},
        {0, winter, 0},
    };
    for (auto& c : cases) {
        Db_putval(c.zone, syst_utc_time_zone_offset);
        const uint32_t utc = Local_to_utc(c.local);
        EXPECT_EQ(int64_t{utc} - c.local, c.to_utc) << c.zone;
        EXPECT_EQ(Utc_to_local(utc), c.local) << c.zone;
    }
    Db_putval(1400, syst_utc_time_zone_offset);
    EXPECT_EQ(Local_to_utc(0), 0u);
    EXPECT_EQ(Utc_to_local(0), 0u);
    EXPECT_EQ(Local_to_utc(100), 0u);
    Db_putval(-1200, syst_utc_time_zone_offset);
    EXPECT_EQ(Utc_to_local(100), 0u);
}

TEST_F(CalendarTest, LocalDateIsThePcsOwnLocalTime)
{
    Set_rule(us_rule);
    date_rec r{};
    // Same zone and rule as the PC: the record is the local time itself (a Sunday, 7).
    ASSERT_EQ(Secs_to_local_date(static_cast<uint32_t>(Utc(2013, 7, 14, 12, 5, 9)), &r), 0);
    date_rec expected = Rec(2013, 7, 14, 12, 5, 9);
    expected.weekday = 7;
    EXPECT_EQ(std::memcmp(&r, &expected, 8), 0);

    // A controller on UTC without daylight saving: noon there is 08:00 in New York in summer.
    Db_putval(0, syst_utc_time_zone_offset);
    Db_putval(0, syst_dst_enable);
    ASSERT_EQ(Secs_to_local_date(static_cast<uint32_t>(Utc(2013, 7, 10, 12)), &r), 0);
    expected = Rec(2013, 7, 10, 8);
    expected.weekday = 3;
    EXPECT_EQ(std::memcmp(&r, &expected, 8), 0);
    EXPECT_EQ(Secs_to_local_date(1, nullptr), 1);
}

TEST_F(CalendarTest, DstFlagFollowsTheClockInControllerModeOnly)
{
    Set_rule(us_rule);
    platform::Loop_init(platform::Clock_mode::virtual_time, Utc(2013, 7, 10, 12));
    Db_putval(0, syst_dst_active);
    unit_type = UNIT_GATEWAY;
    Update_dst_flag();
    EXPECT_EQ(Db_getval(syst_dst_active), 0);
    unit_type = UNIT_CONTROLLER;
    Update_dst_flag();
    EXPECT_EQ(Db_getval(syst_dst_active), 1);

    platform::Loop_init(platform::Clock_mode::virtual_time, Utc(2013, 1, 10, 12));
    Update_dst_flag();
    EXPECT_EQ(Db_getval(syst_dst_active), 0);
}

// In the hour lived twice the stored flag stands for Update_dst_flag; a database that holds no
// flag of its own takes the clock's first pass, whatever its cleared flag says.
TEST_F(CalendarTest, AFlagTakenFromTheClockCountsTheRepeatedHourAsItsFirstPass)
{
    Set_rule(us_rule);
    platform::Loop_init(platform::Clock_mode::virtual_time, Utc(2024, 11, 3, 1, 30));
    Db_putval(0, syst_dst_active);
    Update_dst_flag();
    EXPECT_EQ(Db_getval(syst_dst_active), 0);
    Take_dst_flag_from_clock();
    EXPECT_EQ(Db_getval(syst_dst_active), 1);
    // After the hour, and in a gateway (which keeps no flag), the clock decides as before.
    platform::Loop_init(platform::Clock_mode::virtual_time, Utc(2024, 11, 3, 2, 30));
    unit_type = UNIT_GATEWAY;
    Take_dst_flag_from_clock();
    EXPECT_EQ(Db_getval(syst_dst_active), 1);
    unit_type = UNIT_CONTROLLER;
    Take_dst_flag_from_clock();
    EXPECT_EQ(Db_getval(syst_dst_active), 0);
}

// Summer time at a standard time: the spring-forward time is a standard time (02:00 standard
// becomes 03:00), the fall-back time a summer time (02:00 summer is 01:00 standard), for the
// US rule and a southern one (first Sunday of October at 02:00, first Sunday of April at 03:00).
TEST_F(CalendarTest, SummerTimeAtAStandardTime)
{
    const dst_rule southern = {"southern", 10, 1, 7, 200, 4, 1, 7, 300};
    const struct {
        const dst_rule& rule;
        int64_t standard;
        int summer;
    } cases[] = {
        {us_rule, Utc(2013, 1, 10, 12), 0},
        {us_rule, Utc(2013, 3, 10, 1, 59, 59), 0},
        {us_rule, Utc(2013, 3, 10, 2), 1},
        {us_rule, Utc(2013, 7, 10, 12), 1},
        {us_rule, Utc(2013, 11, 3, 0, 59, 59), 1},
        {us_rule, Utc(2013, 11, 3, 1), 0},
        {us_rule, Utc(2013, 11, 3, 1, 30), 0},
        {southern, Utc(2013, 1, 10, 12), 1},
        {southern, Utc(2013, 4, 7, 1, 59, 59), 1},
        {southern, Utc(2013, 4, 7, 2), 0},
        {southern, Utc(2013, 10, 6, 1, 59, 59), 0},
        {southern, Utc(2013, 10, 6, 2), 1},
    };
    for (const auto& c : cases) {
        Set_rule(c.rule);
        EXPECT_EQ(Is_dst_active_at_standard(uint32_t(c.standard)), c.summer) << c.rule.name << " " << c.standard;
    }
    Db_putval(0, syst_dst_enable);
    EXPECT_EQ(Is_dst_active_at_standard(uint32_t(Utc(2013, 7, 10, 12))), 0);
}

// On the real clock the controller follows the PC (its clock started at chosen UTC moments in New
// York time): with its rule on, the zone's standard time plus the rule's summer hour, so it reads
// what the PC reads and the flag tells which pass of the repeated hour it is in; with the rule
// off, the PC's local time as it stands, flag 0. A time set earlier is dropped. Nothing on the
// virtual clock or in a gateway.
TEST_F(CalendarTest, OnTheRealClockExactlyOneOfRuleAndZoneMovesTheClock)
{
    Set_rule(us_rule);
    struct host_case {
        const char* name;
        int64_t utc;
        int rule;
        int64_t local;  // the controller's local time then
        int flag;
        bool standard;
    };
    const host_case cases[] = {
        {"summer noon", Utc(2024, 7, 1, 16), 1, Utc(2024, 7, 1, 12), 1, true},
        {"winter noon", Utc(2024, 1, 15, 17), 1, Utc(2024, 1, 15, 12), 0, true},
        {"first pass of 01:30", Utc(2024, 11, 3, 5, 30), 1, Utc(2024, 11, 3, 1, 30), 1, true},
        {"second pass of 01:30", Utc(2024, 11, 3, 6, 30), 1, Utc(2024, 11, 3, 1, 30), 0, true},
        {"after the spring forward", Utc(2024, 3, 10, 7, 30), 1, Utc(2024, 3, 10, 3, 30), 1, true},
        {"just before it", Utc(2024, 3, 10, 6, 59, 30), 1, Utc(2024, 3, 10, 1, 59, 30), 0, true},
        {"rule off, summer", Utc(2024, 7, 1, 16), 0, Utc(2024, 7, 1, 12), 0, false},
        {"rule off, winter", Utc(2024, 1, 15, 17), 0, Utc(2024, 1, 15, 12), 0, false},
    };
    const int64_t real_now = platform::Host_utc_now_ms();
    for (const host_case& c : cases) {
        platform::Set_host_clock_shift(c.utc * 1000 - real_now);
        platform::Loop_init(platform::Clock_mode::real);
        ASSERT_TRUE(platform::Set_local_time({2030, 5, 5, 5, 5, 5, 0, 0}));  // a time set by hand
        Db_putval(c.rule, syst_dst_enable);
        Db_putval(1 - c.flag, syst_dst_active);
        EXPECT_TRUE(Follow_host_clock()) << c.name;
        EXPECT_NEAR(double(Secs_since_1970(nullptr)), double(c.local), 5.0) << c.name;
        EXPECT_EQ(Db_getval(syst_dst_active), c.flag) << c.name;
        EXPECT_EQ(platform::Real_clock_standard_time(), c.standard) << c.name;
    }
    Db_putval(1, syst_dst_enable);
    Db_putval(0, syst_dst_active);
    unit_type = UNIT_GATEWAY;
    EXPECT_FALSE(Follow_host_clock());
    unit_type = UNIT_CONTROLLER;
    platform::Set_host_clock_shift(0);
    platform::Loop_init(platform::Clock_mode::virtual_time, Utc(2024, 7, 1, 12));
    EXPECT_FALSE(Follow_host_clock());
    EXPECT_EQ(Db_getval(syst_dst_active), 0);
    EXPECT_EQ(Secs_since_1970(nullptr), uint32_t(Utc(2024, 7, 1, 12)));
}

TEST_F(CalendarTest, SetDateTimeRefusesInvalidRecords)
{
    platform::Loop_init(platform::Clock_mode::virtual_time, Utc(2013, 7, 10, 12));
    date_rec bad = Rec(2013, 2, 29, 10);
    EXPECT_EQ(Set_date_time(&bad), 0);
    EXPECT_EQ(Secs_since_1970(), static_cast<uint32_t>(Utc(2013, 7, 10, 12)));
    EXPECT_EQ(Set_date_time(nullptr), 0);

    date_rec good = Rec(2014, 1, 2, 3, 4, 5);
    EXPECT_EQ(Set_date_time(&good), 1);
    date_rec now{};
    Get_date_time(&now);
    EXPECT_EQ(Secs_since_1970(&now), static_cast<uint32_t>(Utc(2014, 1, 2, 3, 4, 5)));
    EXPECT_EQ(now.weekday, 4);
}

// --- formatting --------------------------------------------------------------------------

struct format_case {
    int code;
    int order;
    int h24;
    bool morning;  // 00:05:09 on 5 March 2013, else 14:07:09 that day
    const char* text;
};

const format_case format_cases[] = {
    {7, 0, 0, false, "02:07PM"},
    {7, 0, 0, true, "12:05AM"},
    {7, 2, 1, false, "14:07  "},
    {8, 0, 0, false, "02:07 PM"},
    {8, 3, 1, true, "00:05"},
    {10, 0, 0, false, "02:07:09PM"},
    {10, 0, 1, false, "14:07:09"},
    {15, 0, 0, false, "03/05/13 02:07P"},
    {15, 2, 0, true, "05/03/13 12:05A"},
    {15, 5, 1, false, "03/05/13 14:07"},
    {16, 1, 0, false, "03/05/13 02:07PM"},
    {16, 3, 1, false, "05/03/13 14:07"},
    {17, 0, 0, true, "03/05/13 12:05 AM"},
    {17, 2, 0, false, "05/03/13 02:07 PM"},
    {17, 4, 1, false, "03/05/13 14:07"},
    {18, 0, 0, false, "03/05/13 02:07:09P"},
    {18, 3, 0, true, "05/03/13 12:05:09A"},
    {18, 1, 1, false, "03/05/13 14:07:09"},
    {20, 0, 0, false, "03/05/13 02:07:09 PM"},
    {20, 2, 1, false, "05/03/13 14:07:09"},
    {40, 0, 0, false, "03/05/13                     02:07:09 PM"},
    {40, 1, 0, false, "03/05/2013                   02:07:09 PM"},
    {40, 2, 0, true, "05/03/13                     12:05:09 AM"},
    {40, 3, 1, false, "05/03/2013                      14:07:09"},
    {40, 5, 1, false, "03/05/13                        14:07:09"},
    {81, 0, 0, false, "03/05/13"},
    {81, 1, 1, false, "03/05/13"},
    {81, 2, 0, false, "05/03/13"},
    {81, 4, 0, false, "05/03/13"},
    {81, 5, 0, false, "05/03/13"},
    {91, 0, 0, false, ""},
    {91, 3, 0, false, ""},
    {91, 4, 0, false, "05/03"},
    {91, 5, 1, false, "03/05"},
    {210, 0, 0, false, "03/05 02PM"},
    {210, 3, 0, true, "05/03 12AM"},
    {210, 1, 1, false, "03/05 14"},
    {9, 0, 0, false, ""},
    {0, 0, 1, false, ""},
};

TEST_F(CalendarTest, FormatsEveryCodeInEachOrderAndClockStyle)
{
    const date_rec afternoon = Rec(2013, 3, 5, 14, 7, 9);
    const date_rec morning = Rec(2013, 3, 5, 0, 5, 9);
    for (const format_case& c : format_cases) {
        char out[DATE_TEXT_SIZE];
        std::memset(out, 'x', sizeof out);
        Format_date_time(out, c.morning ? &morning : &afternoon, c.code, c.order, c.h24);
        EXPECT_STREQ(out, c.text) << "code " << c.code << " order " << c.order << " h24 " << c.h24;
    }
}

TEST_F(CalendarTest, HoursAroundNoonInTwelveHourStyle)
{
    const struct {
        int hour;
        const char* text;
    } cases[] = {{0, "12:00AM"}, {11, "11:00AM"}, {12, "12:00PM"}, {13, "01:00PM"}, {23, "11:00PM"}};
    for (auto& c : cases) {
        date_rec r = Rec(2013, 3, 5, c.hour);
        char out[DATE_TEXT_SIZE];
        Format_date_time(out, &r, 7, 0, 0);
        EXPECT_STREQ(out, c.text);
    }
}

TEST_F(CalendarTest, WithoutARecordFormatsThePublishedTime)
{
    Db_putval(2024, syst_current_year);
    Db_putval(12, syst_current_month);
    Db_putval(31, syst_current_day);
    Db_putval(2359, syst_current_time);
    Db_putval(58, syst_current_min_sec);
    char out[DATE_TEXT_SIZE];
    Format_date_time(out, nullptr, 20, 3, 0);
    EXPECT_STREQ(out, "31/12/24 11:59:58 PM");
}

// Published values beyond their usual digits are written whole, as "%02d" and "%04d" write
// them: a day of 123 and a year of 12345 widen the date, and the blanks before the clock shrink
// to keep the line 40 characters.
TEST_F(CalendarTest, ClockLineWritesWideValuesWhole)
{
    Db_putval(12345, syst_current_year);
    Db_putval(12, syst_current_month);
    Db_putval(123, syst_current_day);
    Db_putval(2359, syst_current_time);
    Db_putval(58, syst_current_min_sec);
    const struct {
        int order;
        const char* text;
    } cases[] = {
        {1, "12/123/12345                    23:59:58"},
        {0, "12/123/45                       23:59:58"},
        {2, "123/12/45                       23:59:58"},
    };
    for (const auto& c : cases) {
        char out[DATE_TEXT_SIZE];
        Format_date_time(out, nullptr, 40, c.order, 1);
        EXPECT_STREQ(out, c.text) << "order " << c.order;
    }
}

// Format 40 is always a full line; no code writes past its own width, even from a record of
// out-of-range bytes, so a buffer sized for the code is enough.
TEST_F(CalendarTest, TextsStayWithinTheirWidth)
{
    const int codes[] = {7, 8, 10, 15, 16, 17, 18, 20, 40, 81, 91, 210};
    const int widths[] = {7, 8, 10, 15, 16, 17, 18, 20, 40, 8, 5, 10};
    const date_rec wild{255, 255, 255, 255, 255, 255, 255, 255};
    for (int order = 0; order <= 5; ++order) {
        for (int h24 = 0; h24 <= 1; ++h24) {
            char line[DATE_TEXT_SIZE];
            for (int hour : {0, 13}) {
                date_rec r = Rec(2099, 12, 31, hour, 59, 59);
                Format_date_time(line, &r, 40, order, h24);
                EXPECT_EQ(std::strlen(line), 40u) << order << h24;
            }
            for (size_t i = 0; i < std::size(codes); ++i) {
                std::vector<char> exact(static_cast<size_t>(widths[i]) + 1);
                Format_date_time(exact.data(), &wild, codes[i], order, h24);
                EXPECT_LE(std::strlen(exact.data()), static_cast<size_t>(widths[i]));
            }
        }
    }
}

TEST_F(CalendarTest, PrefixedTextKeepsTheFormattedPartWhole)
{
    const std::string long_text(2500, 'z');
    struct {
        int len;
        const char* prefix;
        const char* arg;
        std::string expected;
    } cases[] = {
        {10, "ABCDE", "12345678", "AB12345678"},
        {20, "ABCDE", "12345678", "ABCDE12345678"},
        {13, "ABCDE", "12345678", "ABCDE12345678"},
        {5, "ABCDE", "12345678", "12345"},
        {8, "", "12345678", "12345678"},
        {0, "ABCDE", "1", ""},
        {-3, "ABCDE", "1", ""},
        {5000, "P", long_text.c_str(), std::string(2000, 'z')},
    };
    for (auto& c : cases) {
        std::vector<char> out(static_cast<size_t>(c.len > 0 ? c.len : 0) + 1, 'x');
        EXPECT_EQ(Format_prefixed(out.data(), c.len, c.prefix, "%s", c.arg), out.data());
        EXPECT_EQ(std::string(out.data()), c.expected) << c.len << " " << c.prefix;
    }
    char name[16];
    Format_prefixed(name, 15, "Relay group X", " %d%c", 12, 'a');
    EXPECT_STREQ(name, "Relay group 12a");
}

}  // namespace

}  // namespace calendar_test_file
