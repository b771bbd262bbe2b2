// Values derived from a line's parameter or the dynamic list: the row a list line reads (and
// nothing past the list), counts shown one up, neutral zone and slope, the demand-limit step
// without its flag bit, time stamps as dates, account levels and level numbers of a page.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/tests/conditions_fixture.h"
#include "Mmi/value_format.h"
#include "kernel/calendar.h"
#include "kernel/system.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace list_gets_test_file {

namespace {

using cond_test::Conditions_fixture;

class ListGets : public Conditions_fixture {
protected:
    void Serve(void (*member)(), uint16_t pnum, uint16_t o, int32_t page = 1, int32_t fpp = 0)
    {
        At(o, page, fpp);
        line.pnum = pnum;
        Reset_line_value();
        member();
    }
};

TEST_F(ListGets, ListFieldReadsTheRowUpToTheCount)
{
    ASSERT_EQ(Db_putval(3, list_count), AOK);
    for (int r = 1; r <= 4; ++r) ASSERT_EQ(Db_putval(10 + r, list_lkup, r), AOK);
    struct {
        uint16_t o;
        int32_t page, fpp, expected;
    } cases[] = {{1, 1, 0, 11}, {3, 1, 0, 13}, {1, 2, 2, 13}, {4, 1, 0, 0}, {2, 2, 2, 0}, {0, 1, 0, 0}};
    for (const auto& c : cases) {
        Serve(Get_list_fld, list_lkup, c.o, c.page, c.fpp);
        EXPECT_EQ(line_value.kind, LINE_KIND_INT) << c.o << "/" << c.page;
        EXPECT_EQ(line_value.value, c.expected) << c.o << "/" << c.page;
    }
    // A line without a parameter shows 0.
    Serve(Get_list_fld, 0, 1);
    EXPECT_EQ(line_value.value, 0);
}

TEST_F(ListGets, DerivedCounts)
{
    ASSERT_EQ(Db_putval(3, rfsg_nz_zone, 1), AOK);
    ASSERT_EQ(Db_putval(4, rfsg_nz_slope, 1), AOK);
    ASSERT_EQ(Db_putval(0x83, dlim_current_step, this_38_addr + 1), AOK);  // this unit's own step
    ASSERT_EQ(Db_putval(3, list_cycles, 1), AOK);
    cur_dim.index[DIM_SG] = 1;
    struct {
        const char* name;
        void (*member)();
        uint16_t pnum;
        int32_t expected;
    } cases[] = {
        {"zone", Get_Nzone, 0, 5},
        {"slope", Get_Nslope, 0, 5},
        {"byte one up", Get_byte_add_one, list_cycles, 4},
        {"step without flag", Get_dem_lim_level, 0, 3},
        {"current suction group", Get_cur_DIM_SG, 0, 1},
    };
    for (const auto& c : cases) {
        Serve(c.member, c.pnum, 1);
        EXPECT_EQ(line_value.kind, LINE_KIND_INT) << c.name;
        EXPECT_EQ(line_value.value, c.expected) << c.name;
    }
}

// The optimum leaving-air temperature of a smart coil (the entering air's dew point less the
// coil constant) of the selected unit, in the display's temperature unit: 58.0 - 10.0 F shows
// 48.0 F, or 8.9 C with the display in degrees C.
TEST_F(ListGets, OptimumLeavingAirTemperatureOfTheUnitInTheDisplayUnit)
{
    cur_dim.index[DIM_AH] = 2;
    ASSERT_EQ(Db_putfval(58.0f, hvac_calc_dewpoint_entering, 2), AOK);
    ASSERT_EQ(Db_putfval(10.0f, hvac_smart_coil_constant, 2), AOK);
    ASSERT_EQ(Db_putfval(70.0f, hvac_calc_dewpoint_entering, 1), AOK);
    for (const auto& [unit, shown] : {std::pair{3, 48.0f}, std::pair{4, 8.9f}}) {
        ASSERT_EQ(Db_putval(unit, syst_mmiunits_temp), AOK);
        Serve(Get_optimum_LAT, 0, 0);
        EXPECT_EQ(line_value.kind, LINE_KIND_FLOAT) << unit;
        EXPECT_NEAR(Line_value_float(), shown, 0.05f) << unit;
    }
}

TEST_F(ListGets, TextsOfStampsAndLevels)
{
    date_rec d{};
    d.year = 26;
    d.century = 20;
    d.weekday = 6;
    d.month = 3;
    d.day = 7;
    d.hour = 14;
    const uint32_t secs = Secs_since_1970(&d);
    ASSERT_NE(secs, 0u);
    ASSERT_EQ(Db_putval(0, syst_mmiunits_date), AOK);
    ASSERT_EQ(Db_putval(secs, almi_secs, 1), AOK);
    ASSERT_EQ(Db_putval(0x0305, list_time_count, 1), AOK);
    struct {
        const char* name;
        void (*member)();
        uint16_t pnum, o;
        int32_t page, fpp;
        const char* expected;
    } cases[] = {
        {"date of a stamp", Get_formatted_mmddyy, almi_secs, 1, 1, 0, "03/07/26"},
        {"no stamp", Get_formatted_mmddyy, almi_secs, 2, 1, 0, ""},
        {"account level", Get_auth_acct_level, list_time_count, 1, 1, 0, "3-05"},
        {"no account level", Get_auth_acct_level, list_time_count, 2, 1, 0, ""},
        {"level number on page 2", Get_acct_level_number, 0, 2, 2, 5, "7"},
    };
    for (const auto& c : cases) {
        Serve(c.member, c.pnum, c.o, c.page, c.fpp);
        EXPECT_EQ(line_value.kind, LINE_KIND_TEXT) << c.name;
        EXPECT_STREQ(line_value.text, c.expected) << c.name;
    }
}

}  // namespace

}  // namespace list_gets_test_file
