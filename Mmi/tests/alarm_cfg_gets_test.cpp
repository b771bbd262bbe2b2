// The alarm configuration lines against a built list: the row a line picks on a paged list and
// on a single-entry screen, rows past the list, set points as floats or whole tenths, level and
// delay words, titles, the HVAC unit menu and the mark of the destination being served.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Database/db_access.h"
#include "Database/formats.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screens.h"
#include "Mmi/tests/conditions_fixture.h"
#include "Mmi/value_format.h"
#include "alarms/alarm_config.h"
#include "ids/phrase_lists.h"
#include "alarms/notification.h"
#include "ids/screens.h"
#include "kernel/system.h"
#include "text/phrase_lists.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace alarm_cfg_gets_test_file {

namespace {

using cond_test::Conditions_fixture;

constexpr int ANALOG_TYPE = 0;   // a low case temperature: set point for a time
constexpr int CYCLES_TYPE = 25;  // compressor short cycling: counts within a time

struct row_rec {
    int type, level, enable, cycles, unit, count, tenths;
};

// The cursor of the shown screen on a line of item offset o, for as long as the object lives.
class Cursor_on_line {
public:
    Cursor_on_line() : saved_location(current_location), saved_field(v_fld[1])
    {
        screen_copy.field_count = 2;
        current_location = 1;
    }
    ~Cursor_on_line()
    {
        v_fld[1] = saved_field;
        current_location = saved_location;
        screen_copy = {};
    }
    void Offset(uint16_t o)
    {
        v_fld[1] = screen_field_default;
        v_fld[1].o = o;
    }

private:
    uint8_t saved_location;
    screen_field saved_field;
};

class AlarmCfgGets : public Conditions_fixture {
protected:
    int saved_unit_type = 0;
    void SetUp() override
    {
        Conditions_fixture::SetUp();
        saved_unit_type = unit_type;
        // Four rows; the list's class is a rack's.
        const row_rec rows[] = {{ANALOG_TYPE, 1, 1, 0, 1, 30, 255},
                                {CYCLES_TYPE, 8, 0, 6, 2, 2, 60},
                                {126, 6, 1, 0, 0, 10, 125},
                                {73, 7, 1, 0, 0, 5, -42}};
        ASSERT_EQ(Db_putval(4, list_count), AOK);
        int r = 1;
        for (const row_rec& x : rows) {
            ASSERT_EQ(Db_putval(x.type, list_lkup, r), AOK);
            ASSERT_EQ(Db_putval(x.level, list_level, r), AOK);
            ASSERT_EQ(Db_putval(x.enable, list_enable, r), AOK);
            ASSERT_EQ(Db_putval(x.cycles, list_cycles, r), AOK);
            ASSERT_EQ(Db_putval(x.unit, list_time_unit, r), AOK);
            ASSERT_EQ(Db_putval(x.count, list_time_count, r), AOK);
            ASSERT_EQ(Alarm_tenths_put(list_setpoint, r, int16_t(x.tenths)), AOK);
            ++r;
        }
    }
    void TearDown() override
    {
        unit_type = saved_unit_type;
        Conditions_fixture::TearDown();
    }
    void Serve(void (*member)())
    {
        Reset_line_value();
        member();
    }
};

TEST_F(AlarmCfgGets, IntegerFieldsPickTheRowOfTheLine)
{
    struct {
        const char* name;
        void (*member)();
        uint16_t o;
        int32_t page, fpp;
        int32_t expected;
    } cases[] = {
        {"enable single entry", Get_alarm_cfg_enable, 2, 1, 0, 0},
        {"enable single entry 1", Get_alarm_cfg_enable, 1, 1, 0, 1},
        {"cycles paged, page 2", Get_alarm_cfg_cycles, 1, 2, 1, 6},
        {"time unit page 1", Get_alarm_cfg_time_unit, 2, 1, 3, 2},
        {"time count page 2", Get_alarm_cfg_time_count, 1, 2, 3, 5},
        {"past the list", Get_alarm_cfg_time_count, 2, 2, 3, 0},
        {"row 0", Get_alarm_cfg_time_count, 0, 1, 3, 0},
    };
    for (const auto& c : cases) {
        At(c.o, c.page, c.fpp);
        Serve(c.member);
        EXPECT_EQ(line_value.kind, LINE_KIND_INT) << c.name;
        EXPECT_EQ(line_value.value, c.expected) << c.name;
        EXPECT_EQ(line_value.minimum, 0) << c.name;
    }
    At(1);
    Serve(Get_alarm_cfg_cycles);
    EXPECT_EQ(line.width, 2);
}

TEST_F(AlarmCfgGets, SetPointIsAFloatOrWholeTenths)
{
    // Row 4 is a leak alarm: whole tenths only on a ppm sensor; its point here is none.
    struct {
        uint16_t o;
        bool whole;
        float value;
    } cases[] = {{1, false, 25.5f}, {2, false, 6.0f}, {3, true, 125}, {4, false, -4.2f}};
    for (const auto& c : cases) {
        At(c.o);
        Serve(Get_alarm_cfg_setpoint);
        if (c.whole) {
            EXPECT_EQ(line_value.kind, LINE_KIND_INT) << c.o;
            EXPECT_EQ(line_value.value, int32_t(c.value)) << c.o;
            EXPECT_EQ(line.type, FT_IN) << c.o;
        } else {
            EXPECT_EQ(line_value.kind, LINE_KIND_FLOAT) << c.o;
            EXPECT_FLOAT_EQ(Line_value_float(), c.value) << c.o;
            EXPECT_EQ(line_value.minimum, -32768) << c.o;
        }
    }
}

// The set points of the CO2 level, the leak warning, the leak alarm and a leak zone's ppm are
// whole tenths whatever the row's point: row 4 (-4.2) shows -42.
TEST_F(AlarmCfgGets, SetPointOfTheLevelTypesIsWholeTenths)
{
    for (int type : {126, 179, 180, 182}) {
        ASSERT_EQ(Db_putval(type, list_lkup, 4), AOK);
        line.type = FT_FL;
        At(4);
        Serve(Get_alarm_cfg_setpoint);
        EXPECT_EQ(line_value.kind, LINE_KIND_INT) << type;
        EXPECT_EQ(line_value.value, -42) << type;
        EXPECT_EQ(line.type, FT_IN) << type;
    }
}

TEST_F(AlarmCfgGets, WordsOfTheRow)
{
    struct {
        const char* name;
        void (*member)();
        uint16_t o;
        const char* expected;
    } cases[] = {
        {"level below", Get_alarm_cfg_level_str, 1, "below"},
        {"level other is above", Get_alarm_cfg_level_str, 2, "above"},
        {"level on", Get_alarm_cfg_level_str, 3, "On"},
        {"level off", Get_alarm_cfg_level_str, 4, "Off"},
        {"level past the list", Get_alarm_cfg_level_str, 5, ""},
        {"for a time", Get_alarm_cfg_time_pred, 1, "for"},
        {"cycles in a time", Get_alarm_cfg_time_pred, 2, "in"},
        {"type past the list", Get_alarm_cfg_type_str, 9, ""},
    };
    for (const auto& c : cases) {
        At(c.o);
        Serve(c.member);
        EXPECT_EQ(line_value.kind, LINE_KIND_TEXT) << c.name;
        EXPECT_STREQ(line_value.text, c.expected) << c.name;
    }
    At(1);
    Serve(Get_alarm_cfg_type_str);
    EXPECT_STRNE(line_value.text, "");
}

TEST_F(AlarmCfgGets, TitlesAndMenuItems)
{
    At(1);
    Serve(Get_alarm_title_cleared_vs_active);
    EXPECT_STREQ(line_value.text, "Active Alarms");
    ASSERT_EQ(Db_putval(255, list_dim1), AOK);
    Serve(Get_alarm_title_cleared_vs_active);
    EXPECT_STREQ(line_value.text, "Cleared Alarms");

    Serve(Get_alarm_rack_menu_screen_title);
    EXPECT_STREQ(line_value.text, "Configure Rack Alarms");
    EXPECT_EQ(line.width, std::strlen("Configure Rack Alarms"));

    struct {
        int method;
        const char* label;
    } methods[] = {{0, "AHU"}, {1, "RTU"}, {2, "RTC"}, {3, "HV6"}, {5, "CT-2048"}, {6, "Carrier"}};
    char name[] = "North";
    ASSERT_EQ(Db_puts(name, hvac_unit_name, 2), AOK);
    for (const auto& m : methods) {
        ASSERT_EQ(Db_putval(m.method, hvac_cntl_mthd, 2), AOK) << m.method;
        At(1, 2, 1);  // page 2 of one unit a page: unit 2
        Serve(Get_alarm_hvac_menu_item);
        char expected[64];
        std::snprintf(expected, sizeof expected, "%7s: North", m.label);
        EXPECT_STREQ(line_value.text, expected) << m.method;
    }
}

TEST_F(AlarmCfgGets, MiscLevelCountsFromThePointKind)
{
    // A case controller's rows: its case temperature alarms (77 above, 78 below) at levels 4 and
    // 5, its defrost temperature alarms (189 above, 190 below) at 0 and 1.
    struct {
        int kind, type, level, expected;
    } cases[] = {{0, 82, 10, 1}, {1, 80, 7, 1}, {2, 76, 3, 3}, {3, 75, 4, 2}, {4, 78, 5, 1},
                 {4, 77, 4, 0},  {4, 190, 1, 1}, {4, 189, 0, 0}, {5, 73, 3, 0}};
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(c.kind, list_nodetype, 1), AOK);
        ASSERT_EQ(Db_putval(c.type, list_lkup, 2), AOK);
        ASSERT_EQ(Db_putval(c.level, list_level, 2), AOK);
        At(2);
        Serve(Get_alarm_misc_level);
        EXPECT_EQ(line_value.value, c.expected) << c.kind;
    }
}

// The model of the case controller a line names is read at the suction group and circuit the
// node stands for; a node that stands for no circuit shows 0.
TEST_F(AlarmCfgGets, MiscCaseTypeReadsTheCircuitOfTheLinesNode)
{
    ASSERT_EQ(Db_putval(2, boot_octl_dim1, BPINDEX, 3), AOK);
    ASSERT_EQ(Db_putval(4, boot_octl_dim2, BPINDEX, 3), AOK);
    ASSERT_EQ(Db_putval(1, rf52_type, 2, 4), AOK);
    ASSERT_EQ(Db_putval(2, rf52_type, 1, 1), AOK);
    struct {
        int kind, node;
        int expected;
        const char* text;  // a list without a controller's model shows none
    } cases[] = {{4, 3, 1, nullptr}, {4, 5, 0, ""}, {2, 3, 0, ""}};  // a sensor's board point 3 names no node
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(c.kind, list_nodetype, 1), AOK);
        ASSERT_EQ(Db_putval(c.node, list_bpindex, 2), AOK);
        At(2);
        line.type = FT_LI;
        Serve(Get_alarm_misc_case_type);
        if (c.text) {
            EXPECT_STREQ(line_value.text, c.text) << c.kind << " " << c.node;
            EXPECT_EQ(line.type, FT_ST) << c.kind << " " << c.node;
        } else {
            EXPECT_EQ(line_value.value, c.expected) << c.kind << " " << c.node;
            EXPECT_EQ(line.type, FT_LI);
        }
    }
}

// The alarms of a circuit's case controllers show the action Off while the selected circuit
// (suction group 2, circuit 3) has no controller, whatever the row holds; on another screen, and
// with a controller, the row's action.
TEST_F(AlarmCfgGets, CaseControllerAlarmsOfACircuitWithoutControllerAreOff)
{
    const uint16_t saved_screen = current_screen_id;
    cur_dim.index[DIM_SG] = 2;
    cur_dim.index[DIM_CT] = 3;
    const struct {
        uint16_t screen;
        int controllers;
        int32_t expected;
    } cases[] = {{SCN_ALARM_CFG_QR52X, 0, 0}, {SCN_ALARM_CFG_QR52X, 2, 1}, {SCN_ALARM_CONFIGURATION, 0, 1}};
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(c.controllers, rf52_num_of_qrc521s_in_circ, 2, 3), AOK);
        current_screen_id = c.screen;
        At(1);
        Serve(Get_alarm_cfg_enable);
        EXPECT_EQ(line_value.value, c.expected) << c.screen << " with " << c.controllers << " controllers";
    }
    current_screen_id = saved_screen;
}

// A detail line below a list (item offset 0) shows the row the cursor stands on, on the page
// shown; with the cursor on no row (a line of offset 0) it shows none. Page 2 of two rows a
// page: the cursor on the first row shows row 3, on the second row 4.
TEST_F(AlarmCfgGets, DetailLinesFollowTheRowUnderTheCursor)
{
    Cursor_on_line cursor;
    const struct {
        uint16_t cursor_o;
        int32_t count;
        const char* type;
    } cases[] = {{1, 10, "Hi CO2"}, {2, 5, "Hi Analog Value"}, {0, 0, ""}};
    for (const auto& c : cases) {
        cursor.Offset(c.cursor_o);
        At(0, 2, 2);
        Serve(Get_alarm_cfg_time_count);
        EXPECT_EQ(line_value.value, c.count) << "cursor on row " << c.cursor_o;
        Serve(Get_alarm_cfg_type_str);
        EXPECT_EQ(std::string(line_value.text).substr(0, std::strlen(c.type)), c.type) << "cursor on row " << c.cursor_o;
    }
}

// The alarm count of the r-th point of the miscellaneous point list, whose first element is the
// count of points: points 7 and 4 (sensor inputs) with 3 and 1 alarms.
// Every level code has its word: two codes each for below, On and Off, and above for the rest.
TEST_F(AlarmCfgGets, LevelWordOfEveryLevelCode)
{
    const struct {
        int level;
        const char* word;
    } cases[] = {{1, "below"}, {5, "below"}, {6, "On"},     {9, "On"},     {7, "Off"},
                 {10, "Off"},  {0, "above"}, {2, "above"}, {4, "above"}, {11, "above"}};
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(c.level, list_level, 1), AOK);
        At(1);
        Serve(Get_alarm_cfg_level_str);
        EXPECT_STREQ(line_value.text, c.word) << "level " << c.level;
    }
}

// A case controller's alarms are counted over both of its alarm lists.
TEST_F(AlarmCfgGets, MiscCountOfACaseControllerTakesBothItsLists)
{
    ASSERT_EQ(Db_putval(4, list_nodetype, 1), AOK);
    ASSERT_EQ(Db_putval(1, list_mmi_bp, 1), AOK);
    ASSERT_EQ(Db_putval(9, list_mmi_bp, 2), AOK);
    ASSERT_EQ(Db_putval(2, octl_alarm_count, BPINDEX, 9), AOK);
    ASSERT_EQ(Db_putval(3, octl_alarm_count2, BPINDEX, 9), AOK);
    At(1);
    Serve(Get_alarm_misc_count);
    EXPECT_EQ(line_value.value, 5);
}

// The point title of a miscellaneous list of network devices names the node; in the audit
// trail it reads as an alarm configuration and starts at the line's first column.
TEST_F(AlarmCfgGets, MiscPointTitleOfANetworkDevice)
{
    ASSERT_EQ(Db_putval(9, list_nodetype, 1), AOK);
    ASSERT_EQ(Db_putval(12, list_bpindex, 1), AOK);
    ASSERT_EQ(Db_puts("Bitzer 3", octl_name, BPINDEX, 12), AOK);
    At(0);
    line.column = 7;
    Serve(Get_alarm_misc_cfg_point_title);
    EXPECT_STREQ(line_value.text, "Config - Bitzer 3");
    EXPECT_EQ(line.column, 7);
    getting_audit_text = 1;
    Serve(Get_alarm_misc_cfg_point_title);
    getting_audit_text = 0;
    EXPECT_STREQ(line_value.text, "Alarm Config - Bitzer 3");
    EXPECT_EQ(line.column, 0);
}

// The chosen rack's groups, one a line: rack 2 holds groups 4, 5 and 2 in this order (a fourth
// place, past its count, names group 1), rack 1 holds group 1. The suction pressure ends at
// column 22 and the control reference fills the ten columns after it, each with the pressure
// unit; a position past the rack's groups is empty.
TEST_F(AlarmCfgGets, SingleCompressorLineOfTheGroupOnItsPage)
{
    const int groups[] = {4, 5, 2};
    ASSERT_EQ(Db_putval(3, refr_num_of_sctn_grps_per_rack, 2), AOK);
    for (int k = 1; k <= 3; ++k) ASSERT_EQ(Db_putval(groups[k - 1], refr_sctn_grp_index, 2, k), AOK);
    ASSERT_EQ(Db_putval(1, refr_sctn_grp_index, 2, 4), AOK);  // a place past the rack's count
    ASSERT_EQ(Db_putval(1, refr_num_of_sctn_grps_per_rack, 1), AOK);
    ASSERT_EQ(Db_putval(1, refr_sctn_grp_index, 1, 1), AOK);
    const float first = 33.0f, reference = 25.0f, third = 40.0f;
    ASSERT_EQ(Db_putf(&first, rfsg_algo_reference, 1), AOK);
    ASSERT_EQ(Db_putf(&reference, rfsg_algo_reference, 2), AOK);
    ASSERT_EQ(Db_putf(&third, rfsg_algo_reference, 3), AOK);  // the group a line number 3 would name
    const std::string u = Get_list_text(LIS_UNITS, Fmt_unit_select(17));
    ASSERT_FALSE(u.empty());
    cur_dim.index[DIM_RK] = 2;
    cur_dim.index[DIM_SG] = 1;  // another rack's group: the lines do not follow it
    At(1, 2, 2);  // page 2 of two groups a page, first line: the rack's third group, 2
    Serve(Get_single_compressor_status);
    // No compressor name and no pressure reading: 22 - 3 blanks, "0.0", then 10 - 4 - |u|.
    const std::string expected = std::string(19, ' ') + "0.0" + u + std::string(6 - u.size(), ' ') + "25.0" + u;
    EXPECT_EQ(std::string(line_value.text), expected);
    At(2, 2, 2);  // a fourth group the rack does not have
    Serve(Get_single_compressor_status);
    EXPECT_EQ(std::string(line_value.text), "");
    cur_dim.index[DIM_RK] = 1;
    At(1, 1, 2);
    Serve(Get_single_compressor_status);
    EXPECT_NE(std::string(line_value.text).find("33.0"), std::string::npos) << line_value.text;
}

TEST_F(AlarmCfgGets, MiscCountReadsThePointOfTheRow)
{
    ASSERT_EQ(Db_putval(2, list_nodetype, 1), AOK);
    ASSERT_EQ(Db_putval(2, list_mmi_bp, 1), AOK);
    ASSERT_EQ(Db_putval(7, list_mmi_bp, 2), AOK);
    ASSERT_EQ(Db_putval(4, list_mmi_bp, 3), AOK);
    ASSERT_EQ(Db_putval(3, anlg_alarm_count, BPINDEX, 7), AOK);
    ASSERT_EQ(Db_putval(1, anlg_alarm_count, BPINDEX, 4), AOK);
    ASSERT_EQ(Db_putval(5, anlg_alarm_count, BPINDEX, 2), AOK);
    const int expected[] = {3, 1, 0};
    for (int r = 1; r <= 3; ++r) {
        At(uint16_t(r));
        Serve(Get_alarm_misc_count);
        EXPECT_EQ(line_value.value, expected[r - 1]) << "row " << r;
    }
    // A detail line (offset 0) counts the point of the line the cursor stands on.
    Cursor_on_line cursor;
    for (int r = 1; r <= 3; ++r) {
        cursor.Offset(uint16_t(r));
        At(0);
        Serve(Get_alarm_misc_count);
        EXPECT_EQ(line_value.value, expected[r - 1]) << "cursor on row " << r;
    }
    // Each kind of list counts its points' own alarms: on/off inputs and relay outputs the
    // digital count, sensor inputs and variable outputs the analog one; other kinds none.
    ASSERT_EQ(Db_putval(6, digi_alarm_count, BPINDEX, 7), AOK);
    const struct { int32_t kind, shown; } kinds[] = {{0, 6}, {1, 6}, {2, 3}, {3, 3}, {5, 0}};
    for (const auto& k : kinds) {
        ASSERT_EQ(Db_putval(k.kind, list_nodetype, 1), AOK);
        At(1);
        Serve(Get_alarm_misc_count);
        EXPECT_EQ(line_value.value, k.shown) << "kind " << k.kind;
    }
}

TEST_F(AlarmCfgGets, ServedDestinationMarkOnlyOnAControllerWithAlarms)
{
    // Destination 0 is the one served when nothing is being sent.
    Reset_alarm_notification();
    struct {
        int unit;
        int count;
        uint16_t o;
        const char* expected;
    } cases[] = {{UNIT_CONTROLLER, 1, 1, "*"}, {UNIT_CONTROLLER, 1, 2, " "},
                 {UNIT_CONTROLLER, 0, 1, " "}, {UNIT_GATEWAY, 1, 1, " "}};
    for (const auto& c : cases) {
        unit_type = c.unit;
        ASSERT_EQ(Db_putval(c.count, alog_count), AOK);
        At(c.o);
        Serve(Get_alarm_current_phone);
        EXPECT_STREQ(line_value.text, c.expected) << c.unit << " " << c.count << " " << c.o;
    }
}

// A store may have 45 air handlers: the HVAC alarm menu names every one of them on its page,
// and the alarm configuration of any of them carries its name in the title.
TEST_F(AlarmCfgGets, EveryAirHandlerHasItsMenuLineAndTitle)
{
    ASSERT_EQ(Db_putval(45, hvac_num_of_ahu), AOK);
    const struct {
        int unit, method;
        const char* name;
        uint16_t o;
        int32_t page;
        const char* line;
    } units[] = {
        {16, 0, "Bakery", 16, 1, "    AHU: Bakery"},
        {17, 1, "West Deli", 1, 2, "    RTU: West Deli"},
        {45, 6, "Garden", 13, 3, "Carrier: Garden"},
    };
    for (const auto& u : units) {
        ASSERT_EQ(Db_puts(u.name, hvac_unit_name, u.unit), AOK);
        ASSERT_EQ(Db_putval(u.method, hvac_cntl_mthd, u.unit), AOK);
        At(u.o, u.page, 16);
        Serve(Get_alarm_hvac_menu_item);
        EXPECT_STREQ(line_value.text, u.line) << "unit " << u.unit;

        At(0);
        ASSERT_EQ(Db_putval(11, list_class), AOK);
        ASSERT_EQ(Db_putval(u.unit, list_dim1), AOK);
        Serve(Get_alarm_cfg_screen_title);
        EXPECT_EQ(std::string(line_value.text), std::string("Configure ") + u.name + " Alarms") << "unit " << u.unit;
    }
}

TEST_F(AlarmCfgGets, ListTitlesByClassAndPointKind)
{
    char rack[] = "B";
    ASSERT_EQ(Db_puts(rack, refr_racks_id, 2), AOK);
    char unit[] = "Deli AHU";
    ASSERT_EQ(Db_puts(unit, hvac_unit_name, 3), AOK);
    struct {
        int cls, dim1;
        const char* expected;
    } titles[] = {
        {4, 2, "Configure Rack B Alarms"},    {16, 2, "Configure Rack B Alarms"},
        {15, 3, "Configure Deli AHU Alarms"}, {12, 0, "Configure System Alarms"},
        {13, 0, "Configure Misc. Alarms"},    {23, 0, "Configure Leak Alarms"},
        {27, 0, "Configure Meter Alarms"},    {2, 0, ""},
    };
    for (const auto& t : titles) {
        ASSERT_EQ(Db_putval(t.cls, list_class), AOK);
        ASSERT_EQ(Db_putval(t.dim1, list_dim1), AOK);
        Serve(Get_alarm_cfg_screen_title);
        EXPECT_STREQ(line_value.text, t.expected) << t.cls;
        EXPECT_EQ(line.width, std::strlen(t.expected)) << t.cls;
    }
    struct {
        int kind;
        const char* expected;
    } kinds[] = {{0, "Misc Alarms - On/Off Inputs"}, {3, "Misc Alarms - Variable Outputs"}, {7, "Misc Alarms - *"}};
    for (const auto& k : kinds) {
        ASSERT_EQ(Db_putval(k.kind, list_nodetype, 1), AOK);
        Serve(Get_alarm_misc_cfg_screen_title);
        EXPECT_STREQ(line_value.text, k.expected) << k.kind;
    }
    cur_dim.index[DIM_RK] = 2;
    Serve(Get_config_rack_string);
    EXPECT_STREQ(line_value.text, "Configure Rack B");
    cur_dim.index[DIM_CP] = 3;
    Serve(Get_compressor_num_string);
    EXPECT_STREQ(line_value.text, "Compressor 3");
    EXPECT_EQ(line.width, std::strlen("Compressor 3"));
}

TEST_F(AlarmCfgGets, PointAddressAndUnitOfARow)
{
    // Row 1 a rack alarm of rack B; row 2 a sensor without a point; row 3 a node without one.
    char rack[] = "B";
    ASSERT_EQ(Db_puts(rack, refr_racks_id, 2), AOK);
    const struct {
        int type, kind, arg1;
    } rows[] = {{178, 2, 2}, {ANALOG_TYPE, 2, 0}, {ANALOG_TYPE, 4, 0}};
    int r = 1;
    for (const auto& x : rows) {
        ASSERT_EQ(Db_putval(x.type, list_lkup, r), AOK);
        ASSERT_EQ(Db_putval(x.kind, list_nodetype, r), AOK);
        ASSERT_EQ(Db_putval(0, list_bpindex, r), AOK);
        ASSERT_EQ(Db_putval(x.arg1, list_arg1, r), AOK);
        ++r;
    }
    const int saved = this_38_addr;
    this_38_addr = 4;
    struct {
        void (*member)();
        uint16_t o;
        const char* expected;
    } cases[] = {
        {Get_alarm_cfg_board_point, 1, " 4"},
        {Get_alarm_cfg_board_point, 2, "**-*.*"},
        {Get_alarm_cfg_board_point, 3, "  *"},
        {Get_alarm_cfg_point_name, 1, "Rack B"},
    };
    for (const auto& c : cases) {
        At(c.o, 1, 3);
        Serve(c.member);
        EXPECT_STREQ(line_value.text, c.expected) << c.o;
    }
    this_38_addr = saved;
    // A type that counts cycles shows "Cyc" beside its set point.
    ASSERT_EQ(Db_putval(CYCLES_TYPE, list_lkup, 2), AOK);
    At(2);
    Serve(Get_alarm_cfg_sensor_unit);
    EXPECT_STREQ(line_value.text, "Cyc");
}

// The rack line under a configured alarm reads the rack of the row, not its first index (a
// suction group, an air handler or a sensor by the row's kind): row 1, a suction group's alarm
// at group 4 of rack 3, shows rack 3's id; row 2, an air handler's (unit 20, no rack), nothing.
TEST_F(AlarmCfgGets, RackLineShowsTheRowsRack)
{
    ASSERT_EQ(Db_puts("D", refr_racks_id, 4), AOK);
    ASSERT_EQ(Db_puts("C", refr_racks_id, 3), AOK);
    ASSERT_EQ(Db_putval(4, list_arg1, 1), AOK);
    ASSERT_EQ(Db_putval(3, list_rack, 1), AOK);
    ASSERT_EQ(Db_putval(20, list_arg1, 2), AOK);
    ASSERT_EQ(Db_putval(0, list_rack, 2), AOK);
    const struct {
        uint16_t o;
        const char* text;
    } rows[] = {{1, "C"}, {2, ""}};
    for (const auto& r : rows) {
        At(r.o);
        line.pnum = refr_racks_id;
        Serve(Get_list_fld_via_args);
        EXPECT_STREQ(line_value.text, r.text) << "row " << r.o;
    }
}

// The evaporator name of a row by its type: a sensor's name, a circuit output's name with its
// last letter blanked (trailing blanks kept), a case controller's name; nothing above type 5.
TEST_F(AlarmCfgGets, EvaporatorNameOfARowByItsType)
{
    ASSERT_EQ(Db_puts("Case temp 4", anlg_name, BPINDEX, 6), AOK);
    ASSERT_EQ(Db_puts("Bakery 2", octl_name, BPINDEX, 9), AOK);
    const struct {
        const char* name;
        int type, bpindex, arg1;
        const char* digital;  // name of the circuit's first output, when the row reads it
        const char* expected;
    } cases[] = {
        {"sensor", 0, 6, 0, nullptr, "Case temp 4"},
        {"circuit output", 1, 0, 3, "Defrost 1A", "Defrost 1 "},
        {"output with trailing blanks", 1, 0, 3, "Fan B  ", "Fan    "},
        {"case controller", 3, 9, 0, nullptr, "Bakery 2"},
        {"above 5", 6, 9, 0, nullptr, ""},
    };
    for (const auto& c : cases) {
        if (c.digital) {
            if (Db_getval(rfsc_outp, c.arg1, 1) == 0) {
                ASSERT_EQ(Db_putval(BP_ALLOCATE, rfsc_outp, c.arg1, 1), AOK) << c.name;
                // An address, board 3 point 5, so that the reference reads as a point.
                const point_type_def& t = point_type_rec[pdef[Db_pidx(rfsc_outp)].point_type];
                const int slot = int(Db_getval(rfsc_outp, c.arg1, 1));
                ASSERT_EQ(Db_putval(305, t.pnum[0], BPINDEX, slot), AOK) << c.name;
            }
            const int out = int(Db_checkbp(rfsc_outp, c.arg1, 1));
            ASSERT_GT(out, 0) << c.name;
            ASSERT_EQ(Db_puts(c.digital, digi_name, BPINDEX, out), AOK) << c.name;
        }
        ASSERT_EQ(Db_putval(c.type, list_type, 1), AOK) << c.name;
        ASSERT_EQ(Db_putval(c.bpindex, list_bpindex, 1), AOK) << c.name;
        ASSERT_EQ(Db_putval(c.arg1, list_arg1, 1), AOK) << c.name;
        At(1, 1, 3);
        Serve(Get_alarm_evap_cnfg_name);
        EXPECT_STREQ(line_value.text, c.expected) << c.name;
    }
}

// A leak zone's alarm names the zone of its detector (first index) and zone (second index);
// the same type on another list's class names its point, here none.
TEST_F(AlarmCfgGets, LeakZoneAlarmNamesItsZone)
{
    ASSERT_EQ(Db_puts("Zone Freezer", glob_zone_name, 2, 3), AOK);
    ASSERT_EQ(Db_putval(182, list_lkup, 1), AOK);
    ASSERT_EQ(Db_putval(0, list_bpindex, 1), AOK);
    ASSERT_EQ(Db_putval(2, list_arg1, 1), AOK);
    ASSERT_EQ(Db_putval(3, list_arg2, 1), AOK);
    const struct {
        int cls;
        const char* expected;
    } cases[] = {{23, "Zone Freezer"}, {27, ""}};
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(c.cls, list_class), AOK);
        At(1, 1, 3);
        Serve(Get_alarm_cfg_point_name);
        EXPECT_STREQ(line_value.text, c.expected) << c.cls;
    }
}

// The unit beside a set point: an air handler's temperature row shows the temperature unit
// (not the pressure unit); a meter list shows the meter unit of the alarm type (amps, kWh),
// which a row on another list, without a point, does not.
TEST_F(AlarmCfgGets, SetPointUnitOfHvacTemperatureAndMeterRows)
{
    const std::string temperature = Get_list_text(LIS_UNITS, Fmt_unit_select(18));
    ASSERT_NE(temperature, std::string(Get_list_text(LIS_UNITS, Fmt_unit_select(17))));
    const struct {
        int cls, kind, type;
        std::string expected;
    } cases[] = {
        {11, 12, ANALOG_TYPE, temperature},
        {27, 0, 213, "Amp"},
        {27, 0, 221, "kWh"},
        {13, 0, 213, ""},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(c.cls, list_class), AOK);
        ASSERT_EQ(Db_putval(c.kind, list_nodetype, 1), AOK);
        ASSERT_EQ(Db_putval(c.type, list_lkup, 1), AOK);
        ASSERT_EQ(Db_putval(0, list_bpindex, 1), AOK);
        At(1);
        Serve(Get_alarm_cfg_sensor_unit);
        EXPECT_EQ(std::string(line_value.text), c.expected) << c.cls << " " << c.type;
    }
}

}  // namespace

}  // namespace alarm_cfg_gets_test_file
