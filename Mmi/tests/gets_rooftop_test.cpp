// The rooftop-unit value functions: filter timers as hours and minutes, the dehumidification
// targets raised by their night set-back only while it applies, damper lock-out bits and
// Carrier values that the unit reports as not available.
#include <gtest/gtest.h>

#include <string>

#include "Database/db_access.h"
#include "Database/index_args.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/tests/conditions_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace gets_rooftop_test_file {

namespace {

using cond_test::Conditions_fixture;

constexpr int UNIT = 1;

class RooftopGets : public Conditions_fixture {
protected:
    // Starts each call from the default line, so no offset or pnum is left over from the call
    // before. The text is returned for getters that format their own; tests of numeric getters
    // ignore it and read line_value.value.
    std::string Serve(void (*member)(), uint16_t o = 0, uint16_t pnum = 0)
    {
        line = screen_field_default;
        line.o = o;
        line.pnum = pnum;
        Reset_line_value();
        member();
        return line_value.text;
    }
};

TEST_F(RooftopGets, FilterTimersAsHoursAndMinutes)
{
    // The timers count seconds: 7260 is 2 x 3600 + 60, hence "2:01".
    ASSERT_EQ(Db_putval(7260, wkrt_filter_timer_total), AOK);
    EXPECT_EQ(Serve(Get_RTC_elapse_filter), "2:01");
    // Seconds short of a full minute are dropped, not rounded up.
    ASSERT_EQ(Db_putval(59, wkrt_filter_timer_runtime), AOK);
    EXPECT_EQ(Serve(Get_RTC_runtime_filter), "0:00");
    // 360000 / 3600 is 100: the hours run past 24 and past two digits.
    ASSERT_EQ(Db_putval(360000, wkrt_filter_timer_runtime), AOK);
    EXPECT_EQ(Serve(Get_RTC_runtime_filter), "100:00");
}

TEST_F(RooftopGets, DehumidifyTargetsFollowTheNightSetbackOnlyWhileItApplies)
{
    ASSERT_EQ(Db_putval(55, hvdh_humid_nsetbk_offset, UNIT), AOK);
    // The line carries only the pnum of the target, so the class has to be current before the
    // getter runs. It matches the last index of the target stored next.
    cur_dim.index[DIM_CLS] = 1;
    ASSERT_EQ(Db_putval(50, hvdh_humid_target, UNIT, 1), AOK);
    struct row {
        const char* name;
        int manager_override, enabled, night;
        int32_t target;
    } rows[] = {
        {"day", 0, 1, 0, 50},
        {"night", 0, 1, 1, 105},
        {"night, set-back disabled", 0, 0, 1, 50},
        {"night, manager override", 1, 1, 1, 50},
    };
    // The offset is added only at night, with the set-back enabled and no manager override: 50 +
    // 55 = 105, which also shows that the sum is not capped at 100. Every other row changes one of
    // these conditions and keeps the plain 50.
    for (const row& r : rows) {
        ASSERT_EQ(Db_putval(r.manager_override, hvac_manager_override, UNIT), AOK);
        ASSERT_EQ(Db_putval(r.enabled, hvdh_nsetbk_enable, UNIT), AOK);
        ASSERT_EQ(Db_putval(r.night, wkrt_night_setback_status), AOK);
        Serve(Get_RTC_dehum_target_RH, 0, hvdh_humid_target);
        EXPECT_EQ(line_value.value, r.target) << r.name;
    }
    // This getter shows the separate wkrt set-back, not the unit's offset of 55 from above, and a
    // stored 25 comes out as 2.
    ASSERT_EQ(Db_putval(25, wkrt_dehum_night_setback), AOK);
    Serve(Get_RTC_dehum_nsbk_ofs);
    EXPECT_EQ(line_value.value, 2);
}

TEST_F(RooftopGets, DamperLockoutBitsByLine)
{
    ASSERT_EQ(Db_putval(0x0A, hvac_high_supply_lockout, UNIT), AOK);
    struct row {
        uint16_t o;
        int32_t set;
    } rows[] = {{1, 0}, {2, 1}, {3, 0}, {4, 1}, {9, 1}};
    for (const row& r : rows) {
        Serve(Get_rtc_damper_lockout, r.o, hvac_high_supply_lockout);
        EXPECT_EQ(line_value.value, r.set) << r.o;
    }
}

TEST_F(RooftopGets, CarrierValueAtTheLimitShowsNotAvailable)
{
    // The limit value itself already counts as not available and gives "N/A" instead of a number.
    ASSERT_EQ(Db_putfval(3276.7f, hvcr_nvospacetemp, UNIT), AOK);
    EXPECT_EQ(Serve(Get_carrier_status, 1, hvcr_nvospacetemp), "N/A");
    ASSERT_EQ(Db_putfval(71.5f, hvcr_nvospacetemp, UNIT), AOK);
    // An ordinary reading has one decimal and is right-aligned in five characters, hence the
    // leading blank.
    EXPECT_EQ(Serve(Get_carrier_status, 1, hvcr_nvospacetemp), " 71.5");
    EXPECT_EQ(line_value.kind, LINE_KIND_TEXT);
}

}  // namespace

}  // namespace gets_rooftop_test_file
