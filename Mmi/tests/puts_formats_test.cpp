// The display-format puts keep the settings file and the parameter together; the node-list
// type that first returns to page 1 and stores nothing for type 16.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/formats.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/msg_line.h"
#include "Mmi/popup_list.h"
#include "Mmi/screen_lists.h"
#include "Mmi/tests/conditions_fixture.h"
#include "kernel/message.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "kernel/tests/kernel_fixture.h"
#include "Mmi/history.h"
#include "Mmi/tests/ui_task_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace puts_formats_test_file {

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
    // A low limit entered on line `item` of the variable outputs' list.
    void Enter_low_limit(uint16_t item, float entered)
    {
        At(item);
        line.pnum = mis_vo_si_lo_limit;
        line.b = mis_vo_si_control_point;
        Reset_line_value();
        line_value.kind = LINE_KIND_FLOAT;
        Set_line_value_float(entered);
        Put_float_based_on_refnum();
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
// board-point index list, other lines from the point their point-list entry names (here two
// different sensors, so each line must leave the other's point alone). Manual sets override
// status 2 and clears the raw value; 0 returns the point to automatic.
TEST_F(FormatPuts, AnalogManualActsOnThePointOfItsLine)
{
    struct row {
        uint16_t b;
        int32_t v, status;
    } rows[] = {{1, 1, 2}, {1, 0, 0}, {0, 1, 2}, {0, 0, 0}};
    for (const row& r : rows) {
        Fresh_database();
        ASSERT_EQ(Db_putval(5, mis_si, 2), AOK);
        ASSERT_EQ(Db_putval(9, mis_si, 3), AOK);
        const int by_index = int(Db_getval(mis_si, 2));  // named by the board-point index list
        const int by_entry = int(Db_getval(mis_si, 3));  // named by the point list's entry
        ASSERT_GE(by_index, 1);
        ASSERT_GE(by_entry, 1);
        ASSERT_NE(by_index, by_entry);
        for (int p : {by_index, by_entry}) {
            ASSERT_EQ(Db_putval(1, anlg_override_status, BPINDEX, p), AOK);
            ASSERT_EQ(Db_putfval(5.0f, anlg_raw_value, BPINDEX, p), AOK);
        }
        // Row 2 of the page.
        ASSERT_EQ(Db_putval(by_index, list_bpindex, 2), AOK);
        bdpt_list[1] = {};
        bdpt_list[1].pnum = mis_si;
        bdpt_list[1].index[0] = 3;
        bdpt_list_len = 2;
        At(2);
        line.pnum = anlg_override_status;
        line.b = r.b;
        Enter(r.v);
        Put_analog_man();
        const int changed = r.b == 1 ? by_index : by_entry;
        const int kept = r.b == 1 ? by_entry : by_index;
        EXPECT_EQ(Db_getval(anlg_override_status, BPINDEX, changed), r.status) << r.b << " " << r.v;
        EXPECT_EQ(Db_getval(anlg_override_status, BPINDEX, kept), 1) << r.b << " " << r.v;
        float raw = -1;
        Db_getf(&raw, anlg_raw_value, BPINDEX, changed);
        EXPECT_EQ(raw, r.v != 0 ? 0.0f : 5.0f) << r.b;
        Db_getf(&raw, anlg_raw_value, BPINDEX, kept);
        EXPECT_EQ(raw, 5.0f) << r.b;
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
        Enter_low_limit(r.item, r.entered);
        EXPECT_NEAR(Db_getfval(mis_vo_si_lo_limit, VO), r.stored, 0.01f);
    }
    Db_putval(1, syst_mmiunits_pres);
    Db_putval(3, syst_mmiunits_temp);
}

// Two outputs on the list, the second on line 2: output 3 is controlled by calculated point 2
// (a pressure point), output 5 by sensor board point 7 (a temperature in degrees F). A limit
// entered on line 2 is taken in degrees C (the display units) and stored in degrees F for
// output 5 only; line 1 takes it in bar for output 3. Line 0 counts as line 1.
TEST_F(FormatPuts, FloatByReferenceNumberWritesTheOutputOfItsLine)
{
    constexpr int VO1 = 3, VO2 = 5, CALC = 2, SENSOR = 7;
    ASSERT_EQ(Db_putval(0, dbsy_anlg_si_bdpt_num, BPINDEX, SENSOR), AOK);
    ASSERT_EQ(Db_putval(1, anlg_value_type, BPINDEX, SENSOR), AOK);
    ASSERT_EQ(Db_units_get(nullptr, anlg_current_value, BPINDEX, SENSOR), 3) << "a degrees-F sensor";
    ASSERT_EQ(Db_putval(6, cal_formula_units, CALC), AOK);
    ASSERT_EQ(Db_putval(-CALC, mis_vo_si_control_point, VO1), AOK);
    ASSERT_EQ(Db_putval(SENSOR, mis_vo_si_control_point, VO2), AOK);
    ASSERT_EQ(Db_putval(4, syst_mmiunits_temp), AOK);
    ASSERT_EQ(Db_putval(2, syst_mmiunits_pres), AOK);
    struct row {
        uint16_t item;
        float entered, vo1, vo2;
    } const rows[] = {{2, 20.0f, 77.0f, 68.0f}, {1, 2.0f, 29.0075f, 77.0f}, {0, 2.0f, 29.0075f, 77.0f}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.item);
        ASSERT_EQ(Db_putval(2, list_arg1, 1), AOK);
        ASSERT_EQ(Db_putval(VO1, list_arg1, 2), AOK);
        ASSERT_EQ(Db_putval(VO2, list_arg1, 3), AOK);
        for (int vo : {VO1, VO2}) ASSERT_EQ(Db_putfval(77.0f, mis_vo_si_lo_limit, vo), AOK);
        Enter_low_limit(r.item, r.entered);
        EXPECT_NEAR(Db_getfval(mis_vo_si_lo_limit, VO1), r.vo1, 0.01f);
        EXPECT_NEAR(Db_getfval(mis_vo_si_lo_limit, VO2), r.vo2, 0.01f);
    }
    Db_putval(1, syst_mmiunits_pres);
    Db_putval(3, syst_mmiunits_temp);
}

// A float whose unit a companion parameter gives at the line's element: ppm is entered as a
// whole number of tenths; temperatures and pressures are converted from the display units
// (degrees C and bar here, none with degrees F and psi); other units are stored as entered.
// Line 2 writes element 2 and reads its unit there; element 1 keeps its value.
TEST_F(FormatPuts, FloatByUnitsIndexTakesTheUnitOfItsElement)
{
    struct row {
        const char* what;
        int32_t unit, temp_units, pres_units;
        bool integer;
        float entered, stored;
    } const rows[] = {
        {"ppm in tenths", 6, 4, 2, true, 123.0f, 12.3f},
        {"degrees F unit, degrees C shown", 3, 4, 2, false, 20.0f, 68.0f},
        {"degrees C unit, degrees C shown", 4, 4, 2, false, 100.0f, 212.0f},
        {"psi unit, bar shown", 1, 4, 2, false, 2.0f, 29.0075f},
        {"bar unit, bar shown", 2, 4, 2, false, 2.0f, 29.0075f},
        {"degrees C unit, degrees F and psi shown", 4, 3, 1, false, 20.0f, 20.0f},
        {"per cent", 5, 4, 2, false, 20.0f, 20.0f},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_EQ(Db_putval(r.temp_units, syst_mmiunits_temp), AOK);
        ASSERT_EQ(Db_putval(r.pres_units, syst_mmiunits_pres), AOK);
        ASSERT_EQ(Db_putval(r.unit == 3 ? 4 : 3, mis_vo_digi_override_ntype, 1), AOK);
        ASSERT_EQ(Db_putval(r.unit, mis_vo_digi_override_ntype, 2), AOK);
        for (int e : {1, 2}) ASSERT_EQ(Db_putfval(77.0f, mis_vo_si_lo_limit, e), AOK);
        At(2);
        line.pnum = mis_vo_si_lo_limit;
        line.b = mis_vo_digi_override_ntype;
        Reset_line_value();
        if (r.integer) {
            line_value.kind = LINE_KIND_INT;
            line_value.value = int32_t(r.entered);
        } else {
            line_value.kind = LINE_KIND_FLOAT;
            Set_line_value_float(r.entered);
        }
        Put_float_based_on_units_index();
        EXPECT_NEAR(Db_getfval(mis_vo_si_lo_limit, 2), r.stored, 0.01f);
        EXPECT_EQ(Db_getfval(mis_vo_si_lo_limit, 1), 77.0f);
    }
    Db_putval(1, syst_mmiunits_pres);
    Db_putval(3, syst_mmiunits_temp);
}

// The choice of the selection pop-up is told on the message line after the next redraw: the
// title cut to 8 characters, the choice to 17, and the value.
TEST_F(FormatPuts, SelectionChoiceIsToldWithItsTitleAndValue)
{
    std::snprintf(selpop_title, sizeof selpop_title, "%s", "Control Points");
    std::snprintf(selpop_choice, sizeof selpop_choice, "%s", "Suction Pressure Rack A");
    Enter(7);
    Put_selpop_choice();
    EXPECT_STREQ(msg_line.deferred, "Select Control : Suction Pressure  (7)");
    selpop_title[0] = selpop_choice[0] = 0;
}

std::vector<int> posted_keys;

void Capture_key(task_msg* m)
{
    if (Msg_kind(m) == MSG_KIND_KEY) posted_keys.push_back(int(Msg_key(m)));
    Release_buffer(m, 0);
}

class LocalMenuKeys : public kernel_test::Kernel_fixture {
protected:
    void SetUp() override
    {
        Kernel_fixture::SetUp();
        // The kernel runs the tasks; stand-ins keep SMON from starting the firmware and take
        // what reaches the user-interface task.
        Set_task_entry(sysmnid, [](task_msg* m) { Release_buffer(m, sysmnid); });
        Kernel_start();
        Run_queued_tasks();
        Set_task_entry(mmiid, Capture_key);
        posted_keys.clear();
    }
    void TearDown() override
    {
        Set_global_v_fld(nullptr);
        Kernel_fixture::TearDown();
    }
};

// Each line of the local menu hands its key to the user-interface task: the digits 1 to 4 for
// Help, Authorization, Search and Information, the digit 0 for Select, Left and Right (which the
// open local menu takes as Previous and Next) and Home; a line outside 1 to 8 posts nothing.
TEST_F(LocalMenuKeys, EachLinePostsTheKeyOfItsChoice)
{
    const struct {
        uint16_t item;
        std::vector<int> keys;
    } rows[] = {{0, {}},   {1, {'1'}},          {2, {'2'}},          {3, {'3'}},           {4, {'4'}},
                {5, {'0'}}, {6, {KEY_LEFT}},     {7, {KEY_RIGHT}},    {8, {KEY_HOME}},      {9, {}}};
    for (const auto& r : rows) {
        screen_field line = screen_field_default;
        line.o = r.item;
        Set_global_v_fld(&line);
        posted_keys.clear();
        Put_local_menu_choice();
        Run_queued_tasks();
        EXPECT_EQ(posted_keys, r.keys) << "item " << r.item;
    }
}

// The node list's view line on the third page of a paged list: the choice first takes the
// list back to its first page, then stores the view.
class NodeListView : public ui_test::Ui_task_fixture {};

TEST_F(NodeListView, AViewChosenOnALaterPageShowsTheFirstPage)
{
    constexpr mmi_object_id PUF_SET_NODE_LIST_TYPE = 5357;
    screen_field f = ui_test::Param_field(5, FT_IN, syst_node_stat_display);
    f.puf = PUF_SET_NODE_LIST_TYPE;
    Open({f}, 0);
    rec.next_page = TEST_SCREEN;  // the list goes on over pages of the same screen
    Go_to_screen(TEST_SCREEN);
    Refresh_screen();
    ASSERT_EQ(Run("key PgDn\nadvance 1\nkey PgDn\nadvance 1\n"), 0);
    ASSERT_EQ(page_num, 3);
    ASSERT_EQ(Run("text 11\nkey Enter\nadvance 1\n"), 0);
    EXPECT_EQ(page_num, 1);
    EXPECT_EQ(Db_getval(syst_node_stat_display), 11);
}

}  // namespace

}  // namespace puts_formats_test_file
