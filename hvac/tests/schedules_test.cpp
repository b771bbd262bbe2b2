// Store hours, schedule families and night setback: the rules by tables of cases, and a unit
// that follows its store hours, damper and setback schedules through a day in virtual time.
#include <gtest/gtest.h>

#include "hvac/schedules.h"
#include "hvac/tests/hvac_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace schedules_test_file {

namespace {

using hvac_test::Hvac_fixture;
using hvac_test::POINT_RO;
using hvac_test::TUESDAY;

constexpr int POINT_OI = 0;

// Each test starts from one current unit and a Tuesday store day of 07:00 to 22:00. The helpers
// write settings to the database. Some tests then call the rule functions directly, while the last
// two run the unit through virtual time and read its status back.
class Schedules : public Hvac_fixture {
protected:
    void SetUp() override
    {
        Hvac_fixture::SetUp();
        // The setback functions take no unit argument, so a current unit must be in place before a
        // test calls them.
        One_current_unit();
        Store_hours(TUESDAY, 700, 2200);
    }

    // Times are hour-minute integers, so 700 is 07:00 and 2200 is 22:00. A failed ASSERT here
    // leaves only this helper; the calling test records the failure and goes on.
    void Store_hours(int dow, int open, int close)
    {
        ASSERT_EQ(Db_putval(open, syst_building_hours_open, dow), AOK);
        ASSERT_EQ(Db_putval(close, syst_building_hours_closed, dow), AOK);
    }

    // Cooling setback schedule i of unit 1.
    void Cool_schedule(int i, int type, int on, int off, int days = 127, int hdays = 255)
    {
        // The count is raised but not lowered, so rewriting schedule 1 in a loop leaves it alone.
        // Schedules should be added in order from 1, or the count would take in some that were not
        // set.
        if (Db_getval(hvcl_nsetbk_num_of_scheds, 1) < i) {
            ASSERT_EQ(Db_putval(i, hvcl_nsetbk_num_of_scheds, 1), AOK);
        }
        // Type 10 takes on and off as clock times. Type 11 takes them as offsets from store
        // opening and closing, so its result also depends on the store hours in force.
        ASSERT_EQ(Db_putval(type, hvcl_nsetbk_sched_type, 1, i), AOK);
        ASSERT_EQ(Db_putval(on, hvcl_nsetbk_on_time, 1, i), AOK);
        ASSERT_EQ(Db_putval(off, hvcl_nsetbk_off_time, 1, i), AOK);
        // One bit per weekday, with bit 1 << dow for day dow, so 127 covers all seven.
        ASSERT_EQ(Db_putval(days, hvcl_nsetbk_days, 1, i), AOK);
        // Holiday n is bit n - 1, so 255 covers holidays 1 to 8.
        ASSERT_EQ(Db_putval(hdays, hvcl_nsetbk_hdays, 1, i), AOK);
    }

    // Every day and every holiday for schedule 1 of the other families of unit 1.
    void All_days()
    {
        // Only the masks are written here. A test that uses one of these families sets its
        // schedule count itself.
        for (uint16_t days : {hvdm_sched_days, hvdh_nsetbk_days, hvht_nsetbk_days}) ASSERT_EQ(Db_putval(127, days, 1, 1), AOK);
        for (uint16_t hdays : {hvdm_sched_hdays, hvdh_nsetbk_hdays, hvht_nsetbk_hdays}) ASSERT_EQ(Db_putval(255, hdays, 1, 1), AOK);
    }

    // Passes the field ids of the cooling family, not their values. The result is the number of
    // the first active schedule, or 0 when none is active.
    static int Cool_active()
    {
        return Hvac_sched_active(hvcl_nsetbk_sched_type, hvcl_nsetbk_num_of_scheds, hvcl_nsetbk_on_time,
                                 hvcl_nsetbk_off_time, hvcl_nsetbk_days, hvcl_nsetbk_hdays);
    }
};

TEST_F(Schedules, StoreHours)
{
    // Bit 2 stands for the holiday stored at index 3 of the holiday hours, which are set to 0 and
    // 0 below.
    constexpr int HOLIDAY_3 = 1 << 2;
    ASSERT_EQ(Db_putval(0, syst_hol_open_time, 3), AOK);
    ASSERT_EQ(Db_putval(0, syst_hol_close_time, 3), AOK);
    const struct {
        int open, close, time, holidays;
        bool store_open;
    } cases[] = {
        {700, 0, 2359, 0, true},     // closing at midnight
        {700, 0, 659, 0, false},
        {700, 0, 0, 0, false},
        {700, 2200, 2159, 0, true},
        {700, 2200, 2200, 0, false},
        {800, 800, 300, 0, true},    // equal times: open all day
        {2200, 600, 100, 0, true},   // closing after midnight
        {2200, 600, 1200, 0, false},
        {700, 2200, 300, HOLIDAY_3, true},        // holiday hours 0 to 0: open all day
        {700, 2200, 300, HOLIDAY_3 | 1, false},   // two holidays: the weekday's hours
    };
    // The opening minute counts as open and the closing minute as closed. A closing time below the
    // opening time wraps past midnight: with 700 to 0, 2359 is open because it is after 700, while
    // 659 is neither after 700 nor before 0.
    for (const auto& c : cases) {
        Store_hours(TUESDAY, c.open, c.close);
        Set_clock(TUESDAY, c.time, c.holidays);
        EXPECT_EQ(Hvac_store_hours(), c.store_open) << c.open << "-" << c.close << " at " << c.time;
    }
}

// The relative cases rest on the 07:00 to 22:00 day from SetUp: -30 starts at 06:30, and +15 ends
// at 22:15, so 2214 is active and 2215 is not. On a holiday the holiday mask decides instead of
// the weekday mask, as the last two rows show from both sides.
TEST_F(Schedules, ScheduleFamilyRules)
{
    constexpr int HOLIDAY_2 = 1 << 1;
    const struct {
        const char* what;
        int type, on, off, days, hdays, time, holidays;
        int active;
    } cases[] = {
        {"absolute", 10, 800, 1700, 127, 255, 800, 0, 1},
        {"absolute, at its off time", 10, 800, 1700, 127, 255, 1700, 0, 0},
        {"across midnight", 10, 2200, 600, 127, 255, 559, 0, 1},
        {"equal times: all day", 10, 0, 0, 127, 255, 1234, 0, 1},
        {"relative -30: half an hour before opening", 11, -30, 15, 127, 255, 630, 0, 1},
        {"relative -30: not before that", 11, -30, 15, 127, 255, 629, 0, 0},
        {"relative +15 after closing", 11, -30, 15, 127, 255, 2214, 0, 1},
        {"relative +15: ends", 11, -30, 15, 127, 255, 2215, 0, 0},
        {"relative clamped to the day", 11, -800, 300, 127, 255, 0, 0, 1},
        {"relative on time clamped to the last minute", 11, 2400, -2000, 127, 255, 2359, 0, 1},
        {"weekday missing from the mask", 10, 0, 0, 0x7F & ~(1 << TUESDAY), 255, 1200, 0, 0},
        {"holiday mask matches today's holiday", 10, 0, 0, 0, HOLIDAY_2, 1200, HOLIDAY_2, 1},
        {"holiday not in the holiday mask", 10, 0, 0, 127, 1, 1200, HOLIDAY_2, 0},
    };
    for (const auto& c : cases) {
        Cool_schedule(1, c.type, c.on, c.off, c.days, c.hdays);
        Set_clock(TUESDAY, c.time, c.holidays);
        EXPECT_EQ(Cool_active(), c.active) << c.what;
    }
}

// At 12:00 schedules 2 and 3 overlap and the lower number wins. At 13:30 schedule 2 is over, so
// the search goes on to 3.
TEST_F(Schedules, TheFirstActiveScheduleIsReported)
{
    Cool_schedule(1, 10, 800, 900);
    Cool_schedule(2, 10, 1000, 1300);
    Cool_schedule(3, 10, 1100, 1400);
    Set_clock(TUESDAY, 1200);
    EXPECT_EQ(Cool_active(), 2);
    Set_clock(TUESDAY, 1330);
    EXPECT_EQ(Cool_active(), 3);
    Set_clock(TUESDAY, 1500);
    EXPECT_EQ(Cool_active(), 0);
}

TEST_F(Schedules, SetbackOffsetsAndFlags)
{
    // Equal times keep this schedule active all day, so the test need not set the clock.
    Cool_schedule(1, 10, 0, 0);
    All_days();
    ASSERT_EQ(Db_putval(1, hvht_nsetbk_num_of_scheds, 1), AOK);
    ASSERT_EQ(Db_putval(1, hvdh_nsetbk_num_of_scheds, 1), AOK);
    ASSERT_EQ(Db_putfval(5.0f, hvcl_nsetbk_offset, 1), AOK);
    ASSERT_EQ(Db_putfval(4.0f, hvht_nsetbk_offset, 1), AOK);
    ASSERT_EQ(Db_putfval(2.0f, hvdh_dewpt_nsetbk_offset, 1), AOK);
    // This offset is stored as an integer, yet Hvac_dehum_setback returns it as a float, 3.0.
    ASSERT_EQ(Db_putval(3, hvdh_humid_nsetbk_offset, 1), AOK);
    EXPECT_FLOAT_EQ(Hvac_cool_setback(), 5.0f);
    EXPECT_FLOAT_EQ(Hvac_heat_setback(), 4.0f);
    // No pass runs in this test: the flag follows from the Hvac_cool_setback call above, so the
    // order of call and check matters.
    EXPECT_EQ(Db_getval(hvcl_nsetbk_active, 1), 1);
    // Dehumidification: the dew point offset under dew point control of a type-1 unit, the
    // humidity offset for humidity control (method 0) and for type-3 units.
    const struct {
        int type, method;
        float offset;
    } dehum[] = {{1, 1, 2.0f}, {1, 0, 3.0f}, {3, 1, 3.0f}};
    // The last row keeps method 1 but changes the type to 3, which shows that the type outweighs
    // the method.
    for (const auto& d : dehum) {
        ASSERT_EQ(Db_putval(d.type, hvac_cntl_mthd, 1), AOK);
        ASSERT_EQ(Db_putval(d.method, hvdh_cntl_mthd, 1), AOK);
        EXPECT_FLOAT_EQ(Hvac_dehum_setback(), d.offset) << d.type << "/" << d.method;
    }
    // A manager override cancels every setback.
    ASSERT_EQ(Db_putval(1, hvac_manager_override, 1), AOK);
    // The schedules are still active here, so the zeros come from the override alone.
    EXPECT_FLOAT_EQ(Hvac_cool_setback(), 0.0f);
    EXPECT_FLOAT_EQ(Hvac_dehum_setback(), 0.0f);
    EXPECT_EQ(Db_getval(hvcl_nsetbk_active, 1), 0);
    EXPECT_EQ(Db_getval(hvdh_nsetbk_active, 1), 0);
}

// Store 07:00-22:00; damper open 06:00-20:00; cooling setback 22:00-06:00; heating setback
// relative -30/+15: 06:30-22:15. A two-speed fan defaults to high (1) in store hours and low
// (0) outside them.
TEST_F(Schedules, UnitFollowsItsScheduleThroughTheDay)
{
    ASSERT_EQ(Db_putval(1, hvfn_fan_type, 1), AOK);
    ASSERT_EQ(Db_putval(1, hvfn_def_speed_dur_store_hrs, 1), AOK);
    ASSERT_EQ(Db_putval(0, hvfn_def_speed_dur_off_hrs, 1), AOK);
    All_days();
    // The damper is in use, and a cooling stage evaluates the cooling setback.
    ASSERT_EQ(Db_putval(1, hvdm_damper_enabled, 1), AOK);
    ASSERT_EQ(Db_putval(1, hvcl_num_of_cool_stages, 1), AOK);
    ASSERT_EQ(Db_putval(1, hvdm_num_of_scheds, 1), AOK);
    ASSERT_EQ(Db_putval(600, hvdm_sched_on_time, 1, 1), AOK);
    ASSERT_EQ(Db_putval(2000, hvdm_sched_off_time, 1, 1), AOK);
    Cool_schedule(1, 10, 2200, 600);
    ASSERT_EQ(Db_putval(1, hvht_nsetbk_num_of_scheds, 1), AOK);
    ASSERT_EQ(Db_putval(11, hvht_nsetbk_sched_type, 1, 1), AOK);
    ASSERT_EQ(Db_putval(-30, hvht_nsetbk_on_time, 1, 1), AOK);
    ASSERT_EQ(Db_putval(15, hvht_nsetbk_off_time, 1, 1), AOK);
    // The clock starts before the first row, and the rows must stay in rising time order because
    // the loop only runs forward.
    Set_clock(TUESDAY, 500);
    Start();
    const struct {
        int time, fan_speed, damper, cool_setback, heat_setback;
    } day[] = {
        {501, 0, 3, 1, 0},  {600, 0, 2, 0, 0},  {630, 0, 2, 0, 1},  {700, 1, 2, 0, 1},
        {1200, 1, 2, 0, 1}, {2000, 1, 3, 0, 1}, {2200, 0, 3, 1, 1}, {2215, 0, 3, 1, 0},
    };
    int now = 500;
    for (const auto& d : day) {
        // Hour-minute values can't be subtracted directly: from 630 to 700 is 420 - 390 = 30
        // minutes, not 70.
        const int minutes = (d.time / 100 * 60 + d.time % 100) - (now / 100 * 60 + now % 100);
        Run_minutes(minutes);
        now = d.time;
        Hvac_cycle();  // the pass at this minute
        SCOPED_TRACE(d.time);
        // With the defaults set above, high speed goes with store hours, so the fan column also
        // serves as the expected store state.
        EXPECT_EQ(hvac_store_open, d.fan_speed == 1);
        EXPECT_EQ(hvac_fan_speed_sel, d.fan_speed);
        EXPECT_EQ(Db_getval(hvac_damper_status, 1), d.damper);
        EXPECT_EQ(Db_getval(hvcl_nsetbk_active, 1), d.cool_setback);
        EXPECT_EQ(Db_getval(hvht_nsetbk_active, 1), d.heat_setback);
    }
}

TEST_F(Schedules, OverridePressSuspendsSetbackForItsDuration)
{
    // Active all day, so a cleared flag below can only come from the override.
    Cool_schedule(1, 10, 0, 0);
    ASSERT_EQ(Db_putval(1, hvcl_num_of_cool_stages, 1), AOK);
    ASSERT_EQ(Db_putval(1, hvcl_nsetbk_override_enable, 1), AOK);
    ASSERT_EQ(Db_putval(60, hvcl_nsetbk_override_dur, 1), AOK);
    const int input = Wire(POINT_OI, true, hvac_nsetbk_override);
    ASSERT_NE(Db_checkbp(hvac_nsetbk_override), 0);
    Start();
    Run_minutes(1);
    EXPECT_EQ(Db_getval(hvcl_nsetbk_active, 1), 1);
    // A press is the input on for a single pass and then released, so later passes see it off.
    ASSERT_EQ(Db_putval(1, digi_current_value, BPINDEX, input), AOK);
    Hvac_cycle();
    ASSERT_EQ(Db_putval(0, digi_current_value, BPINDEX, input), AOK);
    EXPECT_EQ(Db_getval(hvcl_nsetbk_active, 1), 0) << "the press suspends setback";
    Run_minutes(59);
    EXPECT_EQ(Db_getval(hvcl_nsetbk_active, 1), 0) << "59 minutes after the press";
    // The second press comes at minute 59 of the 60. If it restarted the duration, setback would
    // still be suspended one minute later.
    ASSERT_EQ(Db_putval(1, digi_current_value, BPINDEX, input), AOK);
    Hvac_cycle();
    ASSERT_EQ(Db_putval(0, digi_current_value, BPINDEX, input), AOK);
    Run_minutes(1);
    EXPECT_EQ(Db_getval(hvcl_nsetbk_active, 1), 1) << "a press while suspended does not extend it";
    // Without override permission the input is not looked at.
    ASSERT_EQ(Db_putval(0, hvcl_nsetbk_override_enable, 1), AOK);
    ASSERT_EQ(Db_putval(1, digi_current_value, BPINDEX, input), AOK);
    // The input stays on for the whole minute here, yet setback remains active.
    Run_minutes(1);
    EXPECT_EQ(Db_getval(hvcl_nsetbk_active, 1), 1);
}

}  // namespace

}  // namespace schedules_test_file
