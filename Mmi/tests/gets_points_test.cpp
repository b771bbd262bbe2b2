// Value functions of the calculated-point list, its unit and style names, the miscellaneous
// status screen's user points and an air handler's night-setback states, against configured
// databases in both unit systems.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>

#include "Database/db_access.h"
#include "Database/index_args.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screen_lists.h"
#include "Mmi/tests/conditions_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace gets_points_test_file {

namespace {

using cond_test::Conditions_fixture;

class PointGets : public Conditions_fixture {
protected:
    void TearDown() override
    {
        bdpt_list_len = 0;
        Conditions_fixture::TearDown();
    }
    void Serve(void (*member)(), uint16_t o, uint16_t pnum = 0)
    {
        line.o = o;
        line.pnum = pnum;
        Reset_line_value();
        member();
    }
    std::string Text() const { return line_value.text; }
    // Calculated point c at list row n, with units, value (tenths), description and status; the
    // list is laid out as the main list's entry function writes it: the count first, then row n
    // at element n + 1.
    static void Calpt(int n, int c, int units, int tenths, const char* desc, int status)
    {
        ASSERT_EQ(Db_putval(c, list_mmi_bp, n + 1), AOK);
        ASSERT_EQ(Db_putval(std::max<int32_t>(n, Db_getval(list_mmi_bp, 1)), list_mmi_bp, 1), AOK);
        ASSERT_EQ(Db_putval(units, cal_formula_units, c), AOK);
        ASSERT_EQ(Db_putval(tenths, cal_point_value, c), AOK);
        ASSERT_EQ(Db_puts(desc, cal_formula_desc, c), AOK);
        ASSERT_EQ(Db_putval(status, dbsy_point_status_cal, c), AOK);
        if (n > bdpt_list_len) bdpt_list_len = uint8_t(n);
    }
    static void Units(int pres, int temp)
    {
        ASSERT_EQ(Db_putval(pres, syst_mmiunits_pres), AOK);
        ASSERT_EQ(Db_putval(temp, syst_mmiunits_temp), AOK);
    }
};

TEST_F(PointGets, CalculatedPointListRows)
{
    Units(2, 4);
    Calpt(1, 3, 7, 725, "Case air", 1);     // 72.5 F is 22.5 C
    Calpt(2, 5, 2, 1, "Door", 0);           // on/off
    Calpt(3, 9, 10, 415, "CO2", 1);         // ppm as a whole number
    Calpt(4, 11, 9, -12345, "Trim", 3);     // below -999: whole, rounded away from zero
    Calpt(5, 12, 5, 1450, "Head", 1);       // 145 psi is 10 bar
    Calpt(6, 14, 30, 5, "Odd", 1);          // no unit
    Serve(Display_calpt_info, 0);
    EXPECT_EQ(Text().substr(0, 6), "Point ");
    const char* expected[] = {
        "Ca-03 Case air           22.5\xB0" "C  Online",
        "Ca-05 Door                 On    Offline",
        "Ca-09 CO2                 415ppm Online",
        "Ca-11 Trim              -1235%   Error",
        "Ca-12 Head               10.0Bar Online",
        "Ca-14 Odd                  ---   Online",
    };
    for (uint16_t row = 1; row <= 6; ++row) {
        Serve(Display_calpt_info, row);
        EXPECT_EQ(Text(), expected[row - 1]) << row;
    }
    // A row beyond the filled list is blank.
    Serve(Display_calpt_info, 7);
    EXPECT_EQ(Text(), "");
}

// The rows follow the list as the main list's entry function builds it: with points 3 and 5 in
// use the first row is point 3 and the second point 5 (not the count, read as a point).
TEST_F(PointGets, CalculatedPointRowsFollowTheMainList)
{
    Units(2, 4);
    ASSERT_EQ(Db_putval(7, cal_formula_units, 3), AOK);
    ASSERT_EQ(Db_putval(2, cal_formula_units, 5), AOK);
    page_num = 1;
    Init_calpt_main();
    Serve(Display_calpt_info, 1);
    EXPECT_EQ(Text().substr(0, 5), "Ca-03");
    Serve(Display_calpt_info, 2);
    EXPECT_EQ(Text().substr(0, 5), "Ca-05");
    Serve(Display_calpt_info, 3);
    EXPECT_EQ(Text(), "");
}

TEST_F(PointGets, CalculatedPointUnitAndStyleNames)
{
    Units(1, 4);
    Calpt(1, 2, 7, 0, "", 1);
    ASSERT_EQ(Db_putval(0, cal_formula_style, 2), AOK);
    Calpt(2, 4, 5, 0, "", 1);
    ASSERT_EQ(Db_putval(44, cal_formula_style, 4), AOK);
    struct name_case {
        uint16_t o, pnum;
        int num;
        const char* shown;
    };
    const name_case cases[] = {
        {1, cal_formula_units, 7, "SI \xB0" "C"},  // the selected temperature unit
        {1, cal_formula_style, 0, "<Clear>"},      // no style on a point with units
        {2, cal_formula_units, 5, "SI psi"},
        {2, cal_formula_style, 44, "Average"},
        {3, cal_formula_units, 0, " "},            // beyond the list
        {1, cal_point_value, 0, ""},               // not a unit or style line
    };
    for (const auto& c : cases) {
        Serve(Get_calpt_val, c.o, c.pnum);
        EXPECT_EQ(Text(), c.shown) << c.o << " " << c.pnum;
        EXPECT_EQ(line_value.value, c.num) << c.o << " " << c.pnum;
    }
    // The detail line (o 0) names the current point.
    cur_dim.index[DIM_CALPT] = 4;
    Serve(Get_calpt_val, 0, cal_formula_style);
    EXPECT_EQ(Text(), "Average");
}

TEST_F(PointGets, NightSetbackStates)
{
    struct setback_case {
        int heat, cool, dehum, manager;
        const char* shown[3];
    };
    const setback_case cases[] = {
        {1, 0, 0, 0, {"Active", "Inactive", "Inactive"}},
        {1, 1, 1, 1, {"Overridden", "Overridden", "Overridden"}},
        {0, 0, 1, 1, {"Inactive", "Inactive", "Overridden"}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(c.heat, hvht_nsetbk_active, 1), AOK);
        ASSERT_EQ(Db_putval(c.cool, hvcl_nsetbk_active, 1), AOK);
        ASSERT_EQ(Db_putval(c.dehum, hvdh_nsetbk_active, 1), AOK);
        ASSERT_EQ(Db_putval(c.manager, hvac_manager_override, 1), AOK);
        for (uint16_t o = 0; o < 3; ++o) {
            Serve(Get_HVAC_night_setback_state, o);
            EXPECT_EQ(Text(), c.shown[o]) << o;
        }
    }
}

TEST_F(PointGets, UserPointValues)
{
    Units(1, 3);
    const float dew = 50.0f, inside = 41.5f;
    ASSERT_EQ(Db_putf(&dew, glob_calculated_dewpoint), AOK);
    ASSERT_EQ(Db_putf(&inside, rfct_inside_dewpoint), AOK);
    struct user_case {
        int type, index;
        const char* shown;
    };
    const user_case cases[] = {
        {0, 1, " "},
        {5, 0, " "},
        {5, 1, "50.0\xB0" "F"},
        {5, 2, "41.5\xB0" "F"},
        {5, 3, "Error"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(c.type, mis_ucs_point_type, 1), AOK);
        ASSERT_EQ(Db_putval(c.index, mis_ucs_bp_index, 1), AOK);
        Serve(Get_user_point_value, 1);
        EXPECT_EQ(Text(), c.shown) << c.type << " " << c.index;
    }
    Units(1, 4);
    ASSERT_EQ(Db_putval(5, mis_ucs_point_type, 1), AOK);
    ASSERT_EQ(Db_putval(1, mis_ucs_bp_index, 1), AOK);
    Serve(Get_user_point_value, 1);
    EXPECT_EQ(Text(), "10.0\xB0" "C");

    // A light-level sensor shows its reading in the light unit chosen, not its own unit text.
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfct_case_temp, 1, 1, 1), AOK);
    const int light = int(Db_getval(rfct_case_temp, 1, 1, 1));
    ASSERT_GT(light, 0);
    for (auto& hook : db_change_hook_override) hook = Accept;
    ASSERT_EQ(Db_putval(14, anlg_value_type, BPINDEX, light), AOK);
    ASSERT_EQ(Db_putfval(42.5f, anlg_current_value, BPINDEX, light), AOK);
    ASSERT_EQ(Db_putval(3, mis_ucs_point_type, 1), AOK);
    ASSERT_EQ(Db_putval(light, mis_ucs_bp_index, 1), AOK);
    for (int fc : {0, 1}) {
        ASSERT_EQ(Db_putval(fc, lite_photo_display_type), AOK);
        Serve(Get_user_point_value, 1);
        EXPECT_EQ(Text(), fc ? "42.5fc" : "42.5%");
    }
    ASSERT_EQ(Db_putval(0, lite_photo_display_type), AOK);
}

// The value column of the formula grid: each formula line by its status and unit, and the
// result line naming the point's status.
TEST_F(PointGets, FormulaGridValueColumn)
{
    Units(1, 4);
    cur_dim.index[DIM_CALPT] = 2;
    ASSERT_EQ(Db_putval(9, cal_formula_units, 2), AOK);
    struct row {
        const char* name;
        int line, unit, status, value;  // line 14 is the result: status is the point's
        const char* text;
    } rows[] = {
        {"percent, large value rounded whole", 1, 9, 1, 23456, "  2346%"},
        {"percent, tenths", 2, 9, 1, 455, "  45.5%"},
        {"offline marks the value", 3, 9, 0, 455, "* 45.5%"},
        {"degrees F shown in C", 4, 7, 1, 725, "  22.5\xB0" "C"},
        {"on/off", 5, 2, 1, 1, "   On"},
        {"no unit", 6, 0, 1, 5, ""},
        {"unit outside the table", 7, 30, 1, 5, "?(error)"},
        {"comparison true", 8, 2, 4, 1, "*(true)"},
        {"comparison false, evaluated", 9, 2, 5, 0, " (false)"},
        {"unknown status", 10, 9, 9, 5, "?(error)"},
        {"last formula line, starting up", 13, 9, 2, 455, "* 45.5%"},
        {"result online", 14, 0, 1, 0, "Current Value"},
        {"result starting up", 14, 0, 2, 0, "Current Value (* = Startup)"},
        {"result offline", 14, 0, 0, 0, "Current Value (* = Offline)"},
        {"result error", 14, 0, 3, 0, "Current Value (? = Error)"},
    };
    for (const row& r : rows) {
        if (r.line <= 13) {
            uint8_t record[8] = {0, uint8_t(r.unit), 0, 0, 0, 0, 0, 0};
            ASSERT_EQ(Db_puta(record, cal_formula_line, 2, r.line), AOK) << r.name;
            ASSERT_EQ(Db_putval(r.status, cal_line_status, 2, r.line), AOK) << r.name;
            ASSERT_EQ(Db_putval(r.value, cal_line_value, 2, r.line), AOK) << r.name;
        } else {
            ASSERT_EQ(Db_putval(r.status, dbsy_point_status_cal, 2), AOK) << r.name;
        }
        line.b = 8;
        Serve(Get_calpt_cell, uint16_t(r.line));
        EXPECT_EQ(Text(), r.text) << r.name;
    }
    // Below the result line the point's own value, marked by the point's status (above 2: '?').
    ASSERT_EQ(Db_putval(455, cal_point_value, 2), AOK);
    struct {
        int status;
        const char* text;
    } below[] = {{1, "  45.5%"}, {2, "* 45.5%"}, {3, "? 45.5%"}, {0, "* 45.5%"}};
    for (const auto& r : below) {
        ASSERT_EQ(Db_putval(r.status, dbsy_point_status_cal, 2), AOK);
        Serve(Get_calpt_cell, 15);
        EXPECT_EQ(Text(), r.text) << r.status;
    }
}

// The other columns of the formula grid: the cell of row o and column b is element o * 16 + b
// of the grid's arrays, read by the line's field type.
TEST_F(PointGets, FormulaGridOtherColumnsByFieldType)
{
    // the text pool: element 2 starts at offset 41; "Case air" begins five characters in
    ASSERT_EQ(Db_puts("Avg  Case air", list_view, 2), AOK);
    ASSERT_EQ(Db_putval(46, list_cfgidx, 1 * 16 + 2), AOK);
    ASSERT_EQ(Db_putval(46, list_cfgidx, 2 * 16 + 3), AOK);
    ASSERT_EQ(Db_putval(-25, list_setpoint, 2 * 16 + 3), AOK);
    ASSERT_EQ(Db_putval(1234, list_setpoint, 3 * 16 + 4), AOK);
    ASSERT_EQ(Db_putval(-125, list_setpoint, 4 * 16 + 5), AOK);
    ASSERT_EQ(Db_putval(1215, list_sched_on, 5 * 16 + 6), AOK);
    ASSERT_EQ(Db_putval(0x7F, list_sched_days, 6 * 16 + 7), AOK);
    struct row {
        const char* name;
        uint8_t type;
        uint16_t o, b;
        uint8_t width;
        const char* text;
        uint32_t kind;
        int32_t value, minimum;
    } rows[] = {
        {"text", FT_ST, 1, 2, 20, "Case air", LINE_KIND_TEXT, 0, INT32_MIN},
        {"text cut to the width", FT_ST, 1, 2, 4, "Case", LINE_KIND_TEXT, 0, INT32_MIN},
        {"dynamic: text and value", FT_DY, 2, 3, 20, "Case air", LINE_KIND_TEXT, -25, INT32_MIN},
        {"integer", FT_IN, 3, 4, 8, "", LINE_KIND_INT, 1234, INT32_MIN},
        {"time", FT_TI, 5, 6, 8, "", LINE_KIND_INT, 1215, INT32_MIN},
        {"days", FT_ON, 6, 7, 8, "", LINE_KIND_INT, 0x7F, INT32_MIN},
        {"a type the grid has not", FT_BD, 3, 4, 8, "?", LINE_KIND_TEXT, 0, INT32_MIN},
    };
    for (const row& r : rows) {
        line.type = r.type;
        line.b = r.b;
        line.width = r.width;
        Serve(Get_calpt_cell, r.o);
        EXPECT_EQ(Text(), r.text) << r.name;
        EXPECT_EQ(line_value.kind, r.kind) << r.name;
        EXPECT_EQ(line_value.value, r.value) << r.name;
        EXPECT_EQ(line_value.minimum, r.minimum) << r.name;
    }
    // a float cell holds tenths
    line.type = FT_FL;
    line.b = 5;
    Serve(Get_calpt_cell, 4);
    EXPECT_EQ(line_value.kind, LINE_KIND_FLOAT);
    EXPECT_FLOAT_EQ(Line_value_float(), -12.5f);
    EXPECT_EQ(line_value.minimum, -32768);
}

// A point named by a point-reference setting: the four on/off-input references decode the
// point as an input of that kind, every other reference as a sensor; wide lines show the
// address first.
TEST_F(PointGets, ExistingBoardNameByTheKindOfItsReference)
{
    // point 3 is wired at board 5 channel 1 as an on/off input, at board 7 channel 2 as a sensor
    ASSERT_EQ(Db_putval(305, dbsy_digi_oi_bdpt_num, BPINDEX, 3), AOK);
    ASSERT_EQ(Db_putval(407, dbsy_anlg_si_bdpt_num, BPINDEX, 3), AOK);
    ASSERT_EQ(Db_puts("Door", digi_name, BPINDEX, 3), AOK);
    ASSERT_EQ(Db_puts("Case air", anlg_name, BPINDEX, 3), AOK);
    struct row {
        const char* name;
        uint16_t ref, name_pnum;
        int bpidx;
        uint8_t width;
        const char* text;
    } rows[] = {
        {"clean input", rfct_clean_oi_bpidx, digi_name, 3, 30, "05-1   Door"},
        {"alarm override input", rfct_alarm_override_oi_bpidx, digi_name, 3, 30, "05-1   Door"},
        {"phase loss input", hvac_mntr_phloss, digi_name, 3, 30, "05-1   Door"},
        {"the subcooling sensor", rfct_subc_index, anlg_name, 3, 30, "07-2   Case air"},
        {"narrow line", rfct_clean_oi_bpidx, digi_name, 3, 16, "Door"},
        {"nothing referenced", rfct_clean_oi_bpidx, digi_name, 0, 30, "       Not configured"},
    };
    for (const row& r : rows) {
        ASSERT_EQ(Db_putval(r.bpidx, r.ref, DIMLIST, &cur_dim), AOK) << r.name;
        line.b = r.ref;
        line.width = r.width;
        Serve(Get_existing_board_name, 0, r.name_pnum);
        EXPECT_EQ(Text(), r.text) << r.name;
        EXPECT_EQ(line_value.value, r.bpidx) << r.name;
    }
}

TEST_F(PointGets, UserPointNamesOnWideAndNarrowLines)
{
    struct row {
        const char* name;
        int type, index, width;
        const char* text;
    } rows[] = {
        {"none, wide", 0, 3, 30, "       Not configured"},
        {"none, narrow", 0, 3, 16, "Not configured"},
        {"global dew point", 5, 1, 30, "       Global Dewpoint"},
        {"circuit dew point, narrow", 5, 2, 16, "Circuit Dewpoint"},
        {"dew point of no kind", 5, 7, 16, "Error"},
    };
    for (const row& r : rows) {
        ASSERT_EQ(Db_putval(r.type, mis_ucs_point_type, 1), AOK) << r.name;
        ASSERT_EQ(Db_putval(r.index, mis_ucs_bp_index, 1), AOK) << r.name;
        line.width = uint8_t(r.width);
        Serve(Get_user_point_name, 1);
        EXPECT_EQ(Text(), r.text) << r.name;
        EXPECT_EQ(line_value.value, r.type == 0 ? 0 : r.index) << r.name;
    }
}

}  // namespace

}  // namespace gets_points_test_file
