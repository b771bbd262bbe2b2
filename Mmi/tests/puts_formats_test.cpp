// The display-format puts keep the settings file and the parameter together; the node-list
// type that first returns to page 1 and stores nothing for type 16.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screen_lists.h"
#include "Mmi/tests/conditions_fixture.h"
#include "kernel/shell.h"

namespace {

using cond_test::Conditions_fixture;

std::map<std::string, int32_t> written;

int Capture_setting(const char* key, int32_t value)
{
    written[key] = value;
    return 0;
}

class FormatPuts : public Conditions_fixture {
protected:
    void SetUp() override
    {
        Conditions_fixture::SetUp();
        written.clear();
        Shell_services s{};
        s.write_window_setting = Capture_setting;
        Install_shell_services(s);
    }
    void TearDown() override
    {
        Reset_shell_services();
        Conditions_fixture::TearDown();
    }
    static void Enter(int32_t v)
    {
        Reset_line_value();
        line_value.kind = LINE_KIND_INT;
        line_value.value = v;
    }
};

TEST_F(FormatPuts, EachFormatGoesToTheSettingsFileAndTheDatabase)
{
    struct row {
        void (*member)();
        const char* key;
        uint16_t pnum;
        int32_t v;
    } rows[] = {
        {Put_pressure_format, "PresFormat", syst_mmiunits_pres, 2},
        {Put_temperature_format, "TempFormat", syst_mmiunits_temp, 4},
        {Put_date_format, "DateFormat", syst_mmiunits_pres, 1},
        {Put_time_format, "TimeFormat", syst_mmiunits_temp, 3},
    };
    for (const row& r : rows) {
        Fresh_database();
        At(0);
        line.pnum = r.pnum;
        Enter(r.v);
        r.member();
        EXPECT_EQ(written[r.key], r.v) << r.key;
        EXPECT_EQ(Db_getval(r.pnum), r.v) << r.key;
    }
}

TEST_F(FormatPuts, NodeListTypeSixteenStoresNothing)
{
    struct row {
        int32_t v;
        bool stored, init_cleared;
    } rows[] = {{10, true, false}, {21, true, false}, {16, false, false}, {5, true, true}};
    for (const row& r : rows) {
        Fresh_database();
        At(0);
        line.pnum = rfct_manual_defr_interval;
        ASSERT_EQ(Db_putval(1, syst_init_stat_display), AOK);
        const int32_t before = Db_getval(rfct_manual_defr_interval, DIMLIST, &cur_dim);
        Enter(r.v);
        Set_node_list_type();
        EXPECT_EQ(Db_getval(rfct_manual_defr_interval, DIMLIST, &cur_dim), r.stored ? r.v : before) << r.v;
        EXPECT_EQ(Db_getval(syst_init_stat_display), r.init_cleared ? 0 : 1) << r.v;
    }
}

// Manual on an analog list line: the line with fixed index 1 takes its point from the
// board-point index list, other lines from the point their point-list entry names. Manual sets
// override status 2 and clears the raw value; 0 returns the point to automatic.
TEST_F(FormatPuts, AnalogManualActsOnThePointOfItsLine)
{
    struct row {
        uint16_t b;
        int32_t v, status;
    } rows[] = {{1, 1, 2}, {1, 0, 0}, {0, 1, 2}, {0, 0, 0}};
    for (const row& r : rows) {
        Fresh_database();
        ASSERT_EQ(Db_putval(BP_ALLOCATE, mis_si, 2), AOK);
        const int point = int(Db_getval(mis_si, 2));
        ASSERT_GE(point, 1);
        ASSERT_EQ(Db_putval(1, anlg_override_status, BPINDEX, point), AOK);
        ASSERT_EQ(Db_putfval(5.0f, anlg_raw_value, BPINDEX, point), AOK);
        // Row 2 of the page names the point both ways.
        ASSERT_EQ(Db_putval(point, list_bpindex, 2), AOK);
        bdpt_list[1] = {};
        bdpt_list[1].pnum = mis_si;
        bdpt_list[1].index[0] = 2;
        bdpt_list_len = 2;
        At(2);
        line.pnum = anlg_override_status;
        line.b = r.b;
        Enter(r.v);
        Put_analog_man();
        EXPECT_EQ(Db_getval(anlg_override_status, BPINDEX, point), r.status) << r.b << " " << r.v;
        if (r.v != 0) {
            float raw = -1;
            Db_getf(&raw, anlg_raw_value, BPINDEX, point);
            EXPECT_EQ(raw, 0.0f) << r.b;
        }
    }
    bdpt_list_len = 0;
}

// A limit of a variable output's control point is entered in the unit of the point its reference
// number names (a calculated point for -1 to -96: its formula unit less 4, none for 0 and 2) and
// stored in psi and degrees F; a reference naming no point, or a line past the list, stores
// nothing. The list names output 3 in its first entry (and in a stale second one past its count).
TEST_F(FormatPuts, FloatByReferenceNumberTakesTheUnitOfTheReferencedPoint)
{
    constexpr int VO = 3, CALC = 2;
    struct row {
        const char* what;
        int32_t reference, formula_units, temp_units, pres_units;
        uint16_t item;
        float entered, stored;
    } const rows[] = {
        {"degrees C shown, a degrees-C calculated point", -CALC, 8, 4, 1, 1, 10.0f, 50.0f},
        {"degrees F shown: no conversion", -CALC, 8, 3, 1, 1, 10.0f, 10.0f},
        {"bar shown, a psi calculated point", -CALC, 6, 3, 2, 1, 2.0f, 29.0075f},
        {"calculated point without a unit", -CALC, 2, 4, 2, 1, 10.0f, 10.0f},
        {"reference 0 names nothing", 0, 8, 4, 1, 1, 10.0f, 77.0f},
        {"reference -97 names nothing", -97, 8, 4, 1, 1, 10.0f, 77.0f},
        {"a line past the list", -CALC, 8, 4, 1, 2, 10.0f, 77.0f},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_EQ(Db_putval(1, list_arg1, 1), AOK);
        ASSERT_EQ(Db_putval(VO, list_arg1, 2), AOK);
        ASSERT_EQ(Db_putval(VO, list_arg1, 3), AOK);  // left behind by a longer list
        ASSERT_EQ(Db_putval(r.reference, mis_vo_si_control_point, VO), AOK);
        ASSERT_EQ(Db_putval(r.formula_units, cal_formula_units, CALC), AOK);
        ASSERT_EQ(Db_putval(r.temp_units, syst_mmiunits_temp), AOK);
        ASSERT_EQ(Db_putval(r.pres_units, syst_mmiunits_pres), AOK);
        ASSERT_EQ(Db_putfval(77.0f, mis_vo_si_lo_limit, VO), AOK);
        At(r.item);
        line.pnum = mis_vo_si_lo_limit;
        line.b = mis_vo_si_control_point;
        Reset_line_value();
        line_value.kind = LINE_KIND_FLOAT;
        Set_line_value_float(r.entered);
        Put_float_based_on_refnum();
        EXPECT_NEAR(Db_getfval(mis_vo_si_lo_limit, VO), r.stored, 0.01f);
    }
    Db_putval(1, syst_mmiunits_pres);
    Db_putval(3, syst_mmiunits_temp);
}

}  // namespace
