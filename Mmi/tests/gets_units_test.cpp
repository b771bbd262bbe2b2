// Value functions of unit labels, versions, date stamps, the first free calculated point, timed
// overrides, air-handler names and node counts, against configured databases.
#include <gtest/gtest.h>

#include <string>

#include "Database/db_access.h"
#include "hooks/bp_num_hook.h"
#include "Database/index_args.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screen_lists.h"
#include "Mmi/tests/conditions_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace gets_units_test_file {

namespace {

using cond_test::Conditions_fixture;

class UnitGets : public Conditions_fixture {
protected:
    void TearDown() override
    {
        bdpt_list_len = 0;
        Conditions_fixture::TearDown();
    }
    // Serves the member on a line of parameter pnum with item offset o.
    void Serve(void (*member)(), uint16_t pnum = 0, uint16_t o = 0)
    {
        line.pnum = pnum;
        line.o = o;
        Reset_line_value();
        member();
    }
    std::string Text() const { return line_value.text; }
};

TEST_F(UnitGets, UnitSymbolsFollowTheUnitSettings)
{
    struct unit_case {
        int pres, temp;
        const char* pres_text;
        const char* temp_text;
    };
    const unit_case cases[] = {{1, 3, "psi", "\xB0" "F"}, {2, 4, "Bar", "\xB0" "C"}};
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(c.pres, syst_mmiunits_pres), AOK);
        ASSERT_EQ(Db_putval(c.temp, syst_mmiunits_temp), AOK);
        Serve(Get_press_symbol);
        EXPECT_EQ(Text(), c.pres_text) << c.pres;
        Serve(Get_temp_symbol);
        EXPECT_EQ(Text(), c.temp_text) << c.temp;
    }
}

TEST_F(UnitGets, VersionTexts)
{
    struct version_case {
        const char* stored;
        const char* shown;
    };
    const version_case cases[] = {
        {"Release 2.31", "v2.31"},        // last word after a blank
        {"1.2.31", "v2.31"},              // stops at the second point
        {"Board 10.245.3", "v245.3"},     // a tail of five characters
        {"Board 10.2456.3", "v?.??"},     // a tail of six is too long
        {"2.31", "v?.??"},                // nothing before the tail
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Db_puts(c.stored, wkrt_version), AOK) << c.stored;
        Serve(Get_octl_version, wkrt_version);
        EXPECT_EQ(Text(), c.shown) << c.stored;
    }
}

TEST_F(UnitGets, NumericVersionAndDateStamp)
{
    ASSERT_EQ(Db_putval(207, wkrt_hw_vers), AOK);
    Serve(Get_qmc_version, wkrt_hw_vers);
    EXPECT_EQ(Text(), "v2.07");

    struct stamp_case {
        int32_t secs;
        const char* shown;
    };
    const stamp_case cases[] = {
        {0, "01/01/70 12:00 AM"},             // midnight is 12 AM
        {86400 * 31 + 13 * 3600 + 5 * 60, "02/01/70 01:05 PM"},
        {86400 * 366 + 12 * 3600, "01/02/71 12:00 PM"},  // noon is 12 PM
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(c.secs, dlim_average), AOK);
        Serve(Get_date_time_from_secs_since_1970, dlim_average);
        EXPECT_EQ(Text(), c.shown) << c.secs;
    }
}

TEST_F(UnitGets, UnitIndexShowsTheSelectedUnitCode)
{
    ASSERT_EQ(Db_putval(2, syst_mmiunits_pres), AOK);
    ASSERT_EQ(Db_putval(4, syst_mmiunits_temp), AOK);
    struct index_case {
        int stored, shown;
    };
    const index_case cases[] = {{1, 2}, {3, 4}, {2, 2}, {0, 0}};
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(c.stored, dlim_average), AOK);
        Serve(Get_units_index, dlim_average);
        EXPECT_EQ(line_value.value, c.shown) << c.stored;
    }
}

// The unit of a room controller's sensor input o, by the input's type on the shown air handler:
// humidities in percent, CO2 in ppm, temperatures, the outside dew point and the set-point
// adjust in the selected temperature unit; no type, or no such input, no unit.
TEST_F(UnitGets, RoomControllerSensorUnitsByInputType)
{
    struct rtc_case {
        uint16_t o;
        int type, temp;
        const char* shown;
    };
    const rtc_case cases[] = {
        {1, 1, 3, "\xB0" "F"}, {2, 5, 4, "\xB0" "C"}, {3, 6, 3, "%"},  {4, 8, 3, "%"},
        {5, 9, 3, "ppm"},      {6, 10, 4, "\xB0" "C"}, {7, 11, 3, "\xB0" "F"}, {8, 12, 3, ""},
        {8, 0, 3, ""},         {9, 9, 3, ""},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(c.temp, syst_mmiunits_temp), AOK);
        if (c.o <= 8) {
            ASSERT_EQ(Db_putval(c.type, uint16_t(rtc_si1_type_cfg + c.o - 1), 1), AOK);
        }
        Serve(Get_RTC_uom, 0, c.o);
        EXPECT_EQ(Text(), c.shown) << c.o << " " << c.type;
    }
    // the input of the air handler shown, not of the first
    ASSERT_EQ(Db_putval(1, rtc_si2_type_cfg, 1), AOK);
    ASSERT_EQ(Db_putval(9, rtc_si2_type_cfg, 2), AOK);
    cur_dim.index[DIM_AH] = 2;
    Serve(Get_RTC_uom, 0, 2);
    EXPECT_EQ(Text(), "ppm");
}

// The unit label of a line's setting follows the unit settings; the label of a listed point is
// its sensor type's unit, blank past the list's end.
TEST_F(UnitGets, UnitLabelsOfSettingsAndListedPoints)
{
    ASSERT_EQ(Db_putval(2, syst_mmiunits_pres), AOK);
    ASSERT_EQ(Db_putval(4, syst_mmiunits_temp), AOK);
    Serve(Get_units_label, rfsg_neutral_zone_psi, 1);
    EXPECT_EQ(Text(), "Bar");
    Serve(Get_units_label, glob_calculated_dewpoint, 1);
    EXPECT_EQ(Text(), "\xB0" "C");
    ASSERT_EQ(Db_putval(1, syst_mmiunits_pres), AOK);
    Serve(Get_units_label, rfsg_neutral_zone_psi, 1);
    EXPECT_EQ(Text(), "psi");

    // list entries 1 and 2: a pressure sensor (type 4) and a humidity sensor (type 10)
    ASSERT_EQ(Db_putval(4, anlg_value_type, BPINDEX, 7), AOK);
    ASSERT_EQ(Db_putval(10, anlg_value_type, BPINDEX, 8), AOK);
    ASSERT_EQ(Db_putval(2, list_mmi_bp, 1), AOK);
    ASSERT_EQ(Db_putval(7, list_mmi_bp, 2), AOK);
    ASSERT_EQ(Db_putval(8, list_mmi_bp, 3), AOK);
    bdpt_list_len = 2;
    const char* shown[] = {"psi", "%", " "};
    for (uint16_t o = 1; o <= 3; ++o) {
        Serve(Get_bp_units_label, anlg_current_value, o);
        EXPECT_EQ(Text(), shown[o - 1]) << o;
    }
}

TEST_F(UnitGets, NewCalculatedPointIsTheFirstFree)
{
    Serve(Get_new_calpt_num);
    EXPECT_EQ(line_value.value, 1);
    EXPECT_EQ(Text(), "Ca-01");

    for (int i : {1, 2, 4}) ASSERT_EQ(Db_putval(7, cal_formula_units, i), AOK);
    Serve(Get_new_calpt_num);
    EXPECT_EQ(line_value.value, 3);
    EXPECT_EQ(Text(), "Ca-03");

    for (int i = 1; i <= 96; ++i) ASSERT_EQ(Db_putval(2, cal_formula_units, i), AOK);
    Serve(Get_new_calpt_num);
    EXPECT_EQ(line_value.value, 0);
    EXPECT_EQ(line_value.minimum, 0);
    EXPECT_EQ(Text(), "Ca-00");
}

TEST_F(UnitGets, TimeLeftInATimedOverride)
{
    constexpr int MO = 1;
    ASSERT_EQ(Db_putval(BP_ALLOCATE, movr_oi_index, MO), AOK);
    ASSERT_EQ(Db_putval(3725, movr_timer_remaining, MO), AOK);
    struct override_case {
        int input_on, timed;
        const char* shown;
    };
    const override_case cases[] = {
        {1, 1, "01:02:05"},
        {0, 1, "N/A"},
        {1, 0, "N/A"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(c.input_on, digi_current_value, BPINDEX, Db_getval(movr_oi_index, MO)), AOK);
        ASSERT_EQ(Db_putval(c.timed, movr_timed_override_enable, MO), AOK);
        Serve(Get_time_remaining_in_override, 0, MO);
        EXPECT_EQ(Text(), c.shown) << c.input_on << c.timed;
    }
    // An input that is not allocated shows no time left.
    ASSERT_EQ(Db_putval(1, movr_timed_override_enable, 2), AOK);
    Serve(Get_time_remaining_in_override, 0, 2);
    EXPECT_EQ(Text(), "N/A");
}

TEST_F(UnitGets, AirHandlerNameAndPanelNodeCount)
{
    ASSERT_EQ(Db_puts("RTU-2", hvac_unit_name, 2), AOK);
    cur_dim.index[DIM_AH] = 2;
    Serve(Get_HVAC_name);
    EXPECT_EQ(Text(), "RTU-2");

    ASSERT_EQ(Db_putval(3, dbsy_board_count, 8), AOK);
    ASSERT_EQ(Db_putval(2, dbsy_board_count, 15), AOK);
    ASSERT_EQ(Db_putval(9, dbsy_board_count, 7), AOK);
    Serve(Get_light_panel_node_count);
    EXPECT_EQ(line_value.value, 5);
    EXPECT_EQ(line_value.kind, LINE_KIND_INT);
}

}  // namespace

}  // namespace gets_units_test_file
