// Lighting schedules: standard and relative windows, spill into the previous and next day,
// holidays, the night-setback schedule; and the global schedules' clamped relative times and
// two-minute defrost window.
#include "lighting/tests/lite_fixture.h"

namespace lite_test {
// The names of this file are its own also where it is compiled in a batch with others.
namespace schedules_test_file {

namespace {

// Checks the zone and global schedule functions against tables of clock times. SetUp stores
// building hours for seven days, separate hours for holiday period 1, and selects zone 1. A test
// then writes its schedules, moves the simulated time with Clock and compares the answer, so Clock
// must run before each check. Times and offsets are written as hhmm: an on time of -800 means
// eight hours before opening, an off time of 130 means an hour and a half after closing.
class Schedules : public Lite_fixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the writes below need the database it prepares.
        Lite_fixture::SetUp();
        ASSERT_EQ(Db_putval(1, lite_num_of_zones), AOK);
        for (int d = 1; d <= 7; ++d) {
            ASSERT_EQ(Db_putval(700, syst_building_hours_open, d), AOK);
            ASSERT_EQ(Db_putval(2300, syst_building_hours_closed, d), AOK);
        }
        ASSERT_EQ(Db_putval(900, syst_hol_open_time, 1), AOK);
        ASSERT_EQ(Db_putval(1700, syst_hol_close_time, 1), AOK);
        // The functions under test take no zone argument, so the zone is chosen through this
        // global.
        lite_zone = 1;
    }
    // The clock task's day parameters; a holiday period replaces the weekday bit.
    static void Clock(int dow, int hhmm, int holidays = 0)
    {
        // ASSERT_EQ returns from Clock alone, so after a failed write the calling test still runs
        // on.
        ASSERT_EQ(Db_putval(dow, syst_current_dow), AOK);
        ASSERT_EQ(Db_putval(hhmm, syst_current_time), AOK);
        // Minutes since midnight must agree with the hhmm value: 1130 gives 11 * 60 + 30 = 690.
        ASSERT_EQ(Db_putval(hhmm / 100 * 60 + hhmm % 100, syst_current_day_min), AOK);
        // Weekday bits and holiday bits share one word, the holidays from bit 8 up: period 1 is
        // stored as 0x100, and no weekday bit is set with it.
        ASSERT_EQ(Db_putval(holidays != 0 ? holidays << 8 : Bit(dow), syst_current_bit_day), AOK);
    }
};

// One row: the schedule as written, the clock it is asked at, and the expected result, which is
// the number of the active schedule or 0 for none.
struct sched_case {
    const char* what;
    int type, on, off, days, hdays;
    int dow, now, holidays;
    int active;
};

// Relative rows count from 07:00 and 23:00. An on time of -800 starts at 23:00 the day before, and
// an off time of 130 ends at 00:30 the day after, with that minute still active. An off time on
// the same day is exclusive, as the rows at 1700 and 2300 show. A standard window across midnight
// covers both ends of its own day instead of reaching into the next.
TEST_F(Schedules, WindowsOfStandardAndRelativeSchedules)
{
    // Building hours 07:00-23:00 every day; holiday period 1 09:00-17:00.
    const sched_case cases[] = {
        {"standard, before on", STANDARD, 800, 1700, Bit(TUE), 0, TUE, 759, 0, 0},
        {"standard, at on", STANDARD, 800, 1700, Bit(TUE), 0, TUE, 800, 0, 1},
        {"standard, last minute", STANDARD, 800, 1700, Bit(TUE), 0, TUE, 1659, 0, 1},
        {"standard, at off", STANDARD, 800, 1700, Bit(TUE), 0, TUE, 1700, 0, 0},
        {"standard, other day", STANDARD, 800, 1700, Bit(TUE), 0, WED, 1000, 0, 0},
        {"standard, equal times all day", STANDARD, 800, 800, Bit(TUE), 0, TUE, 300, 0, 1},
        {"standard across midnight, evening", STANDARD, 2200, 600, Bit(TUE), 0, TUE, 2300, 0, 1},
        {"standard across midnight, same morning", STANDARD, 2200, 600, Bit(TUE), 0, TUE, 500, 0, 1},
        {"standard across midnight, midday", STANDARD, 2200, 600, Bit(TUE), 0, TUE, 1200, 0, 0},
        {"standard never spills into the next day", STANDARD, 2200, 600, Bit(TUE), 0, WED, 100, 0, 0},
        {"relative, opening minus an hour", RELATIVE, -100, 0, Bit(TUE), 0, TUE, 600, 0, 1},
        {"relative, before it", RELATIVE, -100, 0, Bit(TUE), 0, TUE, 559, 0, 0},
        {"relative, closing plus zero", RELATIVE, -100, 0, Bit(TUE), 0, TUE, 2300, 0, 0},
        {"relative on before midnight, evening before", RELATIVE, -800, 0, Bit(WED), 0, TUE, 2300, 0, 1},
        {"relative on before midnight, a minute early", RELATIVE, -800, 0, Bit(WED), 0, TUE, 2259, 0, 0},
        {"relative off after midnight, inclusive", RELATIVE, 0, 130, Bit(TUE), 0, WED, 30, 0, 1},
        {"relative off after midnight, after", RELATIVE, 0, 130, Bit(TUE), 0, WED, 31, 0, 0},
        {"relative off after midnight, same day", RELATIVE, 0, 130, Bit(TUE), 0, TUE, 2359, 0, 1},
        {"Saturday spills into Sunday", RELATIVE, 0, 130, Bit(SAT), 0, SUN, 15, 0, 1},
        {"Sunday starts Saturday evening", RELATIVE, -800, 0, Bit(SUN), 0, SAT, 2330, 0, 1},
        {"Monday does not start Sunday morning", RELATIVE, -800, 0, Bit(MON), 0, SAT, 2330, 0, 0},
        {"holiday: weekday mask does not apply", STANDARD, 0, 0, 0x7F, 0, TUE, 1000, 1, 0},
        {"holiday: holiday mask applies", STANDARD, 800, 1700, 0, 0x01, TUE, 1000, 1, 1},
        {"holiday: relative uses holiday hours", RELATIVE, 0, 0, 0, 0x01, TUE, 859, 1, 0},
        {"holiday: relative at holiday opening", RELATIVE, 0, 0, 0, 0x01, TUE, 900, 1, 1},
        {"holiday: no spill from a weekday", RELATIVE, -800, 0, 0x7F, 0, TUE, 2330, 1, 0},
    };
    for (const sched_case& c : cases) {
        // Each row writes schedule 1 of zone 1 again, so no window of an earlier row can answer
        // for a later one.
        Schedule(1, 1, c.type, c.on, c.off, c.days, c.hdays);
        Clock(c.dow, c.now, c.holidays);
        EXPECT_EQ(Lite_sched_active(), c.active) << c.what;
    }
}

TEST_F(Schedules, TheFirstActiveScheduleGivesItsNumber)
{
    Schedule(1, 1, STANDARD, 800, 900, Bit(TUE));
    Schedule(1, 2, STANDARD, 1000, 1200, Bit(TUE));
    Schedule(1, 3, STANDARD, 1100, 1300, Bit(TUE));
    Clock(TUE, 1130);
    // At 11:30 the first window is over while 10:00-12:00 and 11:00-13:00 both hold. The lower
    // number wins, so the result is 2 and not a plain yes.
    EXPECT_EQ(Lite_sched_active(), 2);
    // Schedules beyond the zone's count are not looked at.
    ASSERT_EQ(Db_putval(1, lite_num_of_scheds, 1), AOK);
    EXPECT_EQ(Lite_sched_active(), 0);
}

// The window runs from 07:00 to 23:00 plus 1:30, which is 00:30 on Wednesday. A relative zone
// schedule would still be active at 00:15 on Wednesday; the night setback is expected to be off,
// since Wednesday is not in its mask.
TEST_F(Schedules, NightSetbackCountsForTodayOnly)
{
    ASSERT_EQ(Db_putval(RELATIVE, lite_nsb_sched_type, 1), AOK);
    ASSERT_EQ(Db_putval(0, lite_nsb_sched_ontime, 1), AOK);
    ASSERT_EQ(Db_putval(130, lite_nsb_sched_offtime, 1), AOK);
    ASSERT_EQ(Db_putval(Bit(TUE), lite_nsb_sched_days, 1), AOK);
    Clock(TUE, 2359);
    EXPECT_EQ(Lite_nsb_active(), 1);
    Clock(WED, 15);
    EXPECT_EQ(Lite_nsb_active(), 0);
}

// Global schedules: relative times are clamped to the day, and a defrost set is active for two
// minutes from its on time whatever its off time.
TEST_F(Schedules, GlobalScheduleWindows)
{
    struct gcase {
        const char* what;
        int usage, type, on, off, now, active;
    };
    // Clamping turns 07:00 minus 8 h into 00:00 and 23:00 plus 1:30 into 23:59, and the off minute
    // is exclusive, so 23:58 is active and 23:59 is not. Usages 4 and 5 get the defrost window: on
    // at 10:00 covers 10:00 and 10:01. Usages 1 and 2 keep their off time.
    const gcase cases[] = {
        {"relative on clamped to midnight", 2, RELATIVE, -800, 0, 0, 1},
        {"relative on clamped, evening before not counted", 2, RELATIVE, -800, 0, 2330, 0},
        {"relative off clamped to 23:59", 2, RELATIVE, 0, 130, 2358, 1},
        {"relative off clamped, ends at 23:59", 2, RELATIVE, 0, 130, 2359, 0},
        {"relative off clamped, no spill after midnight", 2, RELATIVE, 0, 130, 15, 0},
        {"defrost, first minute", 4, STANDARD, 1000, 1800, 1000, 1},
        {"defrost, second minute", 4, STANDARD, 1000, 1800, 1001, 1},
        {"defrost, window over", 4, STANDARD, 1000, 1800, 1002, 0},
        {"second defrost usage", 5, STANDARD, 1000, 1001, 1001, 1},
        {"case lights keep their off time", 1, STANDARD, 1000, 1800, 1759, 1},
        // 07:00 - 8 h falls before midnight: the defrost window opens at 00:00 of today.
        {"relative defrost before midnight runs from 00:00", 4, RELATIVE, -800, 0, 1, 1},
        {"relative defrost before midnight, window over", 4, RELATIVE, -800, 0, 2, 0},
    };
    ASSERT_EQ(Db_putval(1, gsp_count), AOK);
    ASSERT_EQ(Db_putval(1, gsp_sched_num, 1), AOK);
    // The mask covers seven weekdays, so the day never decides a row and the time alone is tested.
    ASSERT_EQ(Db_putval(0x7F, gsp_sched_days, 1, 1), AOK);
    for (const gcase& c : cases) {
        ASSERT_EQ(Db_putval(c.usage, gsp_usage, 1), AOK);
        ASSERT_EQ(Db_putval(c.type, gsp_sched_type, 1, 1), AOK);
        ASSERT_EQ(Db_putval(c.on, gsp_sched_ontime, 1, 1), AOK);
        ASSERT_EQ(Db_putval(c.off, gsp_sched_offtime, 1, 1), AOK);
        Clock(TUE, c.now);
        dimension_list dims{};
        // The set is passed through the dimension list, and the rest of the list stays zero.
        dims.index[DIM_GSP] = 1;
        EXPECT_EQ(Gsp_sched_active(&dims, gsp_sched_type, gsp_sched_num, gsp_sched_ontime,
                                   gsp_sched_offtime, gsp_sched_days, gsp_sched_hdays),
                  c.active)
            << c.what;
    }
}

}  // namespace
}  // namespace lite_test

}  // namespace schedules_test_file
