// Lines of the miscellaneous input and output lists: referenced points, relay delays and
// overrides, values scaled by a units index, and the lists the entry function prepares.
#include <gtest/gtest.h>

#include <string>

#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screens.h"
#include "Mmi/tests/gets_fixture.h"
#include "Mmi/value_format.h"
#include "ids/screens.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace gets_misc_outputs_test_file {

namespace {

using gets_test::Gets_fixture;

constexpr int ROW_ELEMENT = 3;   // the misc element that list row 1 names

class MiscOutputGets : public Gets_fixture {
protected:
    void SetUp() override
    {
        Gets_fixture::SetUp();
        ASSERT_EQ(Db_putval(1, list_arg1, 1), AOK);
        ASSERT_EQ(Db_putval(ROW_ELEMENT, list_arg1, 2), AOK);
    }
    void Units(int pres, int temp)
    {
        ASSERT_EQ(Db_putval(pres, syst_mmiunits_pres), AOK);
        ASSERT_EQ(Db_putval(temp, syst_mmiunits_temp), AOK);
    }
};

TEST_F(MiscOutputGets, CalculatedPointReferenceShowsItsScaledValue)
{
    ASSERT_EQ(Db_putval(-5, mis_vo_si_control_point, ROW_ELEMENT), AOK);
    struct calc_case {
        int code, stored, pres, temp;
        const char* shown;
        const char* unit;
    };
    const calc_case cases[] = {
        {7, 452, 1, 3, "  45.2\xB0" "F ", "\xB0" "F"},
        {7, 452, 2, 4, "   7.3\xB0" "C ", "\xB0" "C"},
        {2, 452, 1, 3, " 452.0   ", " "},      // on/off: stored value, no unit
        {11, 125, 1, 3, "  12.5V  ", "V"},     // a plain unit: tenths
        {3, 125, 1, 3, "", ""},                // a code without a unit shows nothing
    };
    for (const auto& c : cases) {
        Units(c.pres, c.temp);
        ASSERT_EQ(Db_putval(c.code, cal_formula_units, 5), AOK);
        ASSERT_EQ(Db_putval(c.stored, cal_point_value, 5), AOK);
        Serve(Get_refnum_current_value, mis_vo_si_control_point, 1);
        EXPECT_EQ(Text(), c.shown) << c.code << " " << c.temp;
        Serve(Get_refnum_units_label, mis_vo_si_control_point, 1);
        EXPECT_EQ(Text(), c.unit) << c.code;
    }
}

TEST_F(MiscOutputGets, UnassignedReferenceSaysWhy)
{
    struct name_case {
        uint16_t pnum;
        const char* shown;
    };
    const name_case cases[] = {{mis_vo_digi_override_point, "00-0.0 Not applicable"},
                               {mis_vo_si_control_point, "00-0.0 Not configured"}};
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(0, c.pnum, ROW_ELEMENT), AOK);
        Serve(Get_refnum_name, c.pnum, 1);
        EXPECT_EQ(Text(), c.shown) << c.pnum;
        EXPECT_EQ(line_value.kind, LINE_KIND_INT);
    }
    // A row beyond the list's count leaves the line empty.
    ASSERT_EQ(Db_putval(0, list_arg1, 1), AOK);
    Serve(Get_refnum_name, mis_vo_si_control_point, 1);
    EXPECT_EQ(Text(), "");
}

TEST_F(MiscOutputGets, RelayDelayCountsSecondsThenMinutes)
{
    ASSERT_EQ(Db_putval(0, mis_ro, ROW_ELEMENT), AOK);
    const int32_t now = Db_getval(syst_current_tot_sec);
    struct delay_case {
        int32_t left;
        const char* shown;
    };
    // From 100 seconds on, whole minutes to the nearest (150 seconds are 3 minutes).
    const delay_case cases[] = {{89, "89 seconds"}, {99, "99 seconds"}, {1, " 1 second"}, {100, " 2 minutes"},
                                {130, " 2 minutes"}, {150, " 3 minutes"}, {0, ""},           {-5, ""}};
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(now + c.left, mis_ro_end_of_delay, ROW_ELEMENT), AOK);
        Serve(Get_misc_RO_delay_string, mis_ro_end_of_delay, 1);
        EXPECT_EQ(Text(), c.shown) << c.left;
    }
}

TEST_F(MiscOutputGets, PpmValuesAreWholeTenths)
{
    cur_dim.index[DIM_MISVO] = 1;
    ASSERT_EQ(Db_putval(6, mis_vo_digi_override_ntype, 1), AOK);
    struct ppm_case {
        float value;
        int32_t shown;
    };
    const ppm_case cases[] = {{12.34f, 123}, {-12.36f, -124}, {0.05f, 1}};
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putfval(c.value, mis_vo_si_lo_limit, 1), AOK);
        Serve(Get_float_based_on_units_index, mis_vo_si_lo_limit, 1, mis_vo_digi_override_ntype);
        EXPECT_EQ(line_value.kind, LINE_KIND_INT);
        EXPECT_EQ(line_value.value, c.shown) << c.value;
    }
}

// A pressure or temperature value turns to the selected unit unless both selected units are the
// imperial ones: then even a value of bar or degrees C stays as stored. Other units never change.
TEST_F(MiscOutputGets, UnitsIndexConvertsPressuresAndTemperaturesToTheSelectedUnits)
{
    cur_dim.index[DIM_MISVO] = 1;
    struct unit_case {
        int pres, temp, index;
        float stored, shown;
    };
    const unit_case cases[] = {
        {1, 3, 4, 50.0f, 50.0f},    // both imperial: nothing converted
        {1, 3, 2, 14.5f, 14.5f},
        {1, 4, 3, 50.0f, 10.0f},    // Celsius selected: degrees F and C both converted
        {1, 4, 4, 50.0f, 10.0f},
        {1, 4, 1, 14.5f, 14.5f},    // psi still selected
        {2, 3, 1, 14.5f, 0.99974f}, // bar selected
        {2, 3, 2, 14.5f, 0.99974f},
        {2, 3, 3, 50.0f, 50.0f},    // degrees F still selected
        {2, 4, 7, 14.5f, 14.5f},    // volts
    };
    for (const auto& c : cases) {
        Units(c.pres, c.temp);
        ASSERT_EQ(Db_putval(c.index, mis_vo_digi_override_ntype, 1), AOK);
        ASSERT_EQ(Db_putfval(c.stored, mis_vo_si_lo_limit, 1), AOK);
        Serve(Get_float_based_on_units_index, mis_vo_si_lo_limit, 1, mis_vo_digi_override_ntype);
        EXPECT_EQ(line_value.kind, LINE_KIND_FLOAT);
        EXPECT_NEAR(Line_value_float(), c.shown, 0.001f) << c.pres << " " << c.temp << " " << c.index;
    }
}

// The scale of a value follows the units of the point its row's reference names; a reference
// that names no point leaves the line empty.
TEST_F(MiscOutputGets, ReferenceUnitsScaleTheRowsValue)
{
    Units(1, 4);
    ASSERT_EQ(Db_putval(7, cal_formula_units, 5), AOK);  // temperature: the selected unit (C)
    ASSERT_EQ(Db_putval(10, cal_formula_units, 6), AOK); // ppm (index 6)
    ASSERT_EQ(Db_putval(26, cal_formula_units, 7), AOK); // the last unit (lps)
    ASSERT_EQ(Db_putval(4, cal_formula_units, 8), AOK);  // the blank unit
    ASSERT_EQ(Db_putval(27, cal_formula_units, 9), AOK); // beyond the units
    ASSERT_EQ(Db_putfval(50.0f, mis_vo_si_lo_limit, ROW_ELEMENT), AOK);
    struct ref_case {
        int32_t ref;
        uint32_t kind;
        float shown;
    };
    const ref_case cases[] = {{-5, LINE_KIND_FLOAT, 10.0f}, {-6, LINE_KIND_INT, 500.0f},
                                {-7, LINE_KIND_FLOAT, 50.0f},   {-8, LINE_KIND_FLOAT, 50.0f},
                                {-9, 0, 0.0f},                  {300, 0, 0.0f},
                                {-97, 0, 0.0f}};
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(c.ref, mis_vo_si_control_point, ROW_ELEMENT), AOK);
        Serve(Get_float_based_on_refnum, mis_vo_si_lo_limit, 1, mis_vo_si_control_point);
        EXPECT_EQ(line_value.kind, c.kind) << c.ref;
        if (c.kind == LINE_KIND_INT) {
            EXPECT_EQ(line_value.value, int32_t(c.shown)) << c.ref;
        } else if (c.kind == LINE_KIND_FLOAT) {
            EXPECT_NEAR(Line_value_float(), c.shown, 0.001f) << c.ref;
        }
    }
}

TEST_F(MiscOutputGets, EntryListsTheScreensPointsOnlyInItsGroup)
{
    ASSERT_EQ(Db_putval(2, mis_si_count), AOK);
    ASSERT_EQ(Db_putval(7, mis_si, 1), AOK);
    ASSERT_EQ(Db_putval(9, mis_si, 2), AOK);
    screen_rec screen{};
    screen.group = 11;
    screen.number = 313;
    current_screen = &screen;
    screen_copy.next_page = 1234;
    Init_misc_points();
    EXPECT_EQ(flds_per_page, 10);
    EXPECT_EQ(Db_getval(list_mmi_bp, 1), 2);
    EXPECT_EQ(Db_getval(list_mmi_bp, 2), 7);
    EXPECT_EQ(Db_getval(list_mmi_bp, 3), 9);
    EXPECT_EQ(Db_getval(list_arg1, 3), 2);
    EXPECT_EQ(Db_getval(list_bpindex, 1), 7);  // no count word: entry i at element i
    EXPECT_EQ(Db_getval(list_bpindex, 2), 9);
    EXPECT_EQ(screen_copy.next_page, 0);  // both points fit on the first page

    screen.group = 1;
    flds_per_page = 3;
    Init_misc_points();
    EXPECT_EQ(flds_per_page, 3);
}

// The relay lists (configuration eight a page, status and service ten) list every relay, each
// row naming its relay by element, and keep the next page only while relays are left for it.
TEST_F(MiscOutputGets, RelayListsNameEveryRelayByItsElement)
{
    constexpr int RELAYS = 9;
    ASSERT_EQ(Db_putval(RELAYS, mis_ro_count), AOK);
    for (int i = 1; i <= RELAYS; ++i) ASSERT_EQ(Db_putval(20 + i, mis_ro, i), AOK);
    struct list_case {
        uint16_t number;
        int32_t page_size;
        uint16_t next_page;  // after the entry on the first page
    };
    const list_case cases[] = {{102, 8, 1234}, {202, 10, 0}, {311, 10, 0}};
    screen_rec screen{};
    screen.group = 11;
    current_screen = &screen;
    for (const auto& c : cases) {
        screen.number = c.number;
        page_num = 1;
        page_offset = 0;
        screen_copy.next_page = 1234;
        Init_misc_points();
        EXPECT_EQ(flds_per_page, c.page_size) << c.number;
        EXPECT_EQ(Db_getval(list_mmi_bp, 1), RELAYS) << c.number;
        EXPECT_EQ(Db_getval(list_arg1, 1), RELAYS) << c.number;
        for (int i = 1; i <= RELAYS; ++i) {
            EXPECT_EQ(Db_getval(list_mmi_bp, i + 1), 20 + i) << c.number << " row " << i;
            EXPECT_EQ(Db_getval(list_arg1, i + 1), i) << c.number << " row " << i;
        }
        EXPECT_EQ(screen_copy.next_page, c.next_page) << c.number;
    }
}

// The volt lines of the selected variable output (the second, on board point 7): its minimum
// and maximum, and the voltage its override level gives (40 %), by the output's signal kind:
// type 62 falls from 10 V at 0 %, type 63 spans 0 to 5 V, any other 0 to 10 V.
TEST_F(MiscOutputGets, VariableOutputVoltsFollowItsSignalKind)
{
    cur_dim.index[DIM_MISVO] = 2;
    ASSERT_EQ(Db_putval(7, mis_vo, 2), AOK);
    ASSERT_EQ(Db_putfval(40.0f, mis_vo_digi_override_vdc, 2), AOK);
    struct kind_case {
        int32_t type;
        const char *min, *max, *override;
    };
    const kind_case cases[] = {
        {62, "Min 10.0 V", "Max 0.0 V", "Ovrd 6.0 V"},
        {63, "Min 0.0 V", "Max 5.0 V", "Ovrd 2.0 V"},
        {1, "Min 0.0 V", "Max 10.0 V", "Ovrd 4.0 V"},
    };
    auto shown = [&](uint16_t o) {
        EXPECT_TRUE(Serve_line(SCN_11_0108, "GEF_Get_misc_VO_volt_string", o)) << o;
        std::string t = Text();
        while (!t.empty() && t.back() == ' ') t.pop_back();
        return t;
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(c.type, anlg_value_type, BPINDEX, 7), AOK);
        EXPECT_EQ(shown(0), c.min) << "type " << c.type;
        EXPECT_EQ(shown(1), c.max) << "type " << c.type;
        EXPECT_EQ(shown(2), c.override) << "type " << c.type;
    }
}

}  // namespace

}  // namespace gets_misc_outputs_test_file
