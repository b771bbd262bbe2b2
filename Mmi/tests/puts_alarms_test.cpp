// The calculated-point cell puts, the list-line puts, and the alarm screens' print,
// time-out and network acknowledge puts: what each writes for the entered value and what it
// refuses.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/formats.h"
#include "network/link_task.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "kernel/bytes.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/audit.h"
#include "Mmi/message_box.h"
#include "Mmi/msg_line.h"
#include "Mmi/screen_lists.h"
#include "Mmi/screens.h"
#include "Mmi/tests/conditions_fixture.h"
#include "Mmi/value_format.h"
#include "ids/screens.h"
#include "site/calc_table.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace puts_alarms_test_file {

namespace {

using cond_test::Conditions_fixture;

constexpr int POINT = 3;

class AlarmAndListPuts : public Conditions_fixture {
protected:
    void SetUp() override
    {
        Conditions_fixture::SetUp();
        cur_dim.index[DIM_CALPT] = POINT;
        ASSERT_EQ(Db_putval(1, syst_mmiunits_pres), AOK);
        ASSERT_EQ(Db_putval(3, syst_mmiunits_temp), AOK);
    }
    void TearDown() override
    {
        Message_box(0, nullptr, nullptr, nullptr);
        printing_alarms = 0;
        bdpt_list_len = 0;
        Conditions_fixture::TearDown();
    }
    static void Enter_int(int32_t v)
    {
        Reset_line_value();
        line_value.kind = LINE_KIND_INT;
        line_value.value = v;
    }
    static void Enter_float(float v)
    {
        Reset_line_value();
        line_value.kind = LINE_KIND_FLOAT;
        Set_line_value_float(v);
    }
    static void Set_line(int l, const uint8_t (&bytes)[8]) { ASSERT_EQ(Db_puta(bytes, cal_formula_line, POINT, l), AOK); }
    static std::array<uint8_t, 8> Line(int l)
    {
        std::array<uint8_t, 8> b{};
        Db_geta(b.data(), cal_formula_line, POINT, l);
        return b;
    }
    static int16_t Value_of(int l)
    {
        const auto b = Line(l);
        return int16_t(b[2] | b[3] << 8);
    }
    static int First_code_not_in_group(uint8_t group)
    {
        for (int c = 1; c < CAL_ELEMENT_CODES; ++c)
            if (ca_1st[size_t(c)].group != group) return c;
        return -1;
    }
};

TEST_F(AlarmAndListPuts, OperatorCellTakesOnlyLineElements)
{
    const int not_an_operator = First_code_not_in_group(1);
    ASSERT_GT(not_an_operator, 0);
    struct row {
        const char* name;
        int entered, want;
    } rows[] = {
        {"76 is stored as 75", 76, 75},
        {"109 is stored as 108", 109, 108},
        {"a code that is no line element", not_an_operator, 71},
        {"beyond the table", 249, 71},
    };
    for (const row& r : rows) {
        Set_line(1, {71, 0, 0, 0, 0, 0, 0, 0});
        At(1);
        line.b = 1;
        Enter_int(r.entered);
        Put_calpt_cell();
        EXPECT_EQ(Line(1)[0], r.want) << r.name;
    }
}

TEST_F(AlarmAndListPuts, ValueCellFollowsTheLinesOperator)
{
    struct row {
        const char* name;
        uint8_t op;
        bool is_float;
        float entered;
        int16_t want;
    } rows[] = {
        {"tenths, rounded up", 101, true, 12.34f, 123},
        {"tenths, negative rounds away from zero", 101, true, -12.36f, -124},
        {"operator 107 limits to 32767", 107, false, 40000, 32767},
        {"time of day 2359 is stored", 114, false, 2359, 2359},
        {"time of day 2400 is refused", 114, false, 2400, 7},
        {"day code 38 is refused", 121, false, 38, 7},
        {"plain integer operator", 80, false, 555, 555},
    };
    for (const row& r : rows) {
        Set_line(2, {r.op, 0, 7, 0, 0, 0, 0, 0});
        At(2);
        line.b = 3;
        if (r.is_float)
            Enter_float(r.entered);
        else
            Enter_int(int32_t(r.entered));
        Put_calpt_cell();
        EXPECT_EQ(Value_of(2), r.want) << r.name;
    }
}

TEST_F(AlarmAndListPuts, ArgumentCellsOfTheDayOperator)
{
    struct row {
        int column, entered, want;
    } rows[] = {{4, 205, 205}, {5, 200, 9}, {7, 0, 0}, {2, 205, 9}};
    for (const row& r : rows) {
        Set_line(3, {121, 0, 0, 0, 9, 9, 9, 9});
        At(3);
        line.b = uint16_t(r.column);
        Enter_int(r.entered);
        Put_calpt_cell();
        const int byte = r.column >= 4 ? r.column : 4;
        EXPECT_EQ(Line(3)[size_t(byte)], r.want) << "column " << r.column << " value " << r.entered;
    }
}

// With bar and Celsius shown, the pressure (102), temperature (104) and temperature-difference
// (108) operators store their value in tenths of psi and of Fahrenheit; other operators of
// that range store the number as typed: 2.0 bar = 29.0 psi, 10.0 C = 50.0 F, a 5.0 C
// difference = 9.0 F.
TEST_F(AlarmAndListPuts, ValueCellStoresPsiAndFahrenheitTenths)
{
    ASSERT_EQ(Db_putval(UNIT_BAR, syst_mmiunits_pres), AOK);
    ASSERT_EQ(Db_putval(UNIT_DEGC, syst_mmiunits_temp), AOK);
    struct row {
        uint8_t op;
        float entered;
        int16_t want;
    } rows[] = {{102, 2.0f, 290}, {104, 10.0f, 500}, {108, 5.0f, 90}, {101, 2.0f, 20}};
    for (const row& r : rows) {
        Set_line(2, {r.op, 0, 7, 0, 0, 0, 0, 0});
        At(2);
        line.b = 3;
        Enter_float(r.entered);
        Put_calpt_cell();
        EXPECT_EQ(Value_of(2), r.want) << "operator " << int(r.op);
    }
}

// The value of a line whose operator has no value rule of its own is 0 or a code of the value
// class; any other code is refused.
TEST_F(AlarmAndListPuts, ValueCellOfAPlainOperatorTakesValueCodes)
{
    int operand = -1, other = -1;
    for (int c = 1; c < CAL_ELEMENT_CODES; ++c) {
        if (operand < 0 && ca_1st[size_t(c)].group == 3) operand = c;
        if (other < 0 && ca_1st[size_t(c)].group != 3) other = c;
    }
    ASSERT_GT(operand, 0);
    ASSERT_GT(other, 0);
    struct row {
        int entered, want;
    } rows[] = {{operand, operand}, {other, 7}, {0, 0}};
    for (const row& r : rows) {
        Set_line(2, {110, 0, 7, 0, 0, 0, 0, 0});
        At(2);
        line.b = 3;
        Enter_int(r.entered);
        Put_calpt_cell();
        EXPECT_EQ(Value_of(2), r.want) << "code " << r.entered;
    }
}

// Arguments of a time-of-day line are bytes (0 to 255); those of other operators are 0 or a
// code of the argument class. A stored argument ends the audit of the edit: the whole line is
// written, and the screen's visit is audited once.
TEST_F(AlarmAndListPuts, ArgumentCellsByOperator)
{
    int token = -1, not_token = -1;
    for (int c = 1; c < CAL_ELEMENT_CODES; ++c) {
        if (token < 0 && ca_1st[size_t(c)].group == 4) token = c;
        if (not_token < 0 && ca_1st[size_t(c)].group != 4) not_token = c;
    }
    ASSERT_GT(token, 0);
    ASSERT_GT(not_token, 0);
    struct row {
        const char* name;
        uint8_t op;
        int entered, want;
    } rows[] = {
        {"time of day takes 255", 114, 255, 255},
        {"time of day refuses 256", 114, 256, 9},
        {"a plain operator takes an argument code", 101, token, token},
        {"a plain operator refuses another code", 101, not_token, 9},
        {"a plain operator takes 0", 101, 0, 0},
    };
    for (const row& r : rows) {
        Set_line(4, {r.op, 0, 0, 0, 9, 9, 9, 9});
        At(4);
        line.b = 5;
        Enter_int(r.entered);
        audit_mode = AUDIT_CHANGES;
        Put_calpt_cell();
        EXPECT_EQ(Line(4)[5], r.want) << r.name;
        EXPECT_EQ(audit_mode, r.want == 9 ? AUDIT_CHANGES : AUDIT_NONE) << r.name;
    }
    audit_mode = AUDIT_NONE;
}

// The day operator's arguments run from 201 to 209; units 6 and 8 are stored as 5 and 7.
TEST_F(AlarmAndListPuts, DayArgumentBoundsAndUnitPairs)
{
    for (const auto& [entered, want] : {std::pair{209, 209}, std::pair{210, 9}, std::pair{201, 201}}) {
        Set_line(3, {121, 0, 0, 0, 9, 9, 9, 9});
        At(3);
        line.b = 6;
        Enter_int(entered);
        Put_calpt_cell();
        EXPECT_EQ(Line(3)[6], want) << entered;
    }
    for (const auto& [entered, want] : {std::pair{6, 5}, std::pair{8, 7}}) {
        ASSERT_EQ(Db_putval(0, cal_formula_units, POINT), AOK);
        At(0);
        line.pnum = cal_formula_units;
        Enter_int(entered);
        Put_calpt_val();
        EXPECT_EQ(Db_getval(cal_formula_units, POINT), want) << entered;
    }
}

// On a list of points the line's units go to the point the line shows (the list's first byte
// is its length): line 2 of the list {5, 9} is point 9.
TEST_F(AlarmAndListPuts, UnitsOnAListLineGoToItsPoint)
{
    ASSERT_EQ(Db_putval(2, list_mmi_bp, 1), AOK);
    ASSERT_EQ(Db_putval(5, list_mmi_bp, 2), AOK);
    ASSERT_EQ(Db_putval(9, list_mmi_bp, 3), AOK);
    bdpt_list_len = 2;
    ASSERT_EQ(Db_putval(0, cal_formula_units, 5), AOK);
    ASSERT_EQ(Db_putval(0, cal_formula_units, 9), AOK);
    At(2);
    line.pnum = cal_formula_units;
    Enter_int(8);
    Put_calpt_val();
    EXPECT_EQ(Db_getval(cal_formula_units, 9), 7);
    EXPECT_EQ(Db_getval(cal_formula_units, 5), 0);
}

TEST_F(AlarmAndListPuts, UnitsEightAreStoredAsSeven)
{
    At(0);
    line.pnum = cal_formula_units;
    Enter_int(8);
    Put_calpt_val();
    EXPECT_EQ(Db_getval(cal_formula_units, POINT), 7);
}

TEST_F(AlarmAndListPuts, ListLinePastTheCountWritesNothing)
{
    ASSERT_EQ(Db_putval(2, list_count), AOK);
    for (int o : {1, 2, 3}) {
        At(uint16_t(o));
        line.pnum = list_time_count;
        Enter_int(40 + o);
        Put_list_fld();
    }
    EXPECT_EQ(Db_getval(list_time_count, 1), 41);
    EXPECT_EQ(Db_getval(list_time_count, 2), 42);
    EXPECT_NE(Db_getval(list_time_count, 3), 43);
}

TEST_F(AlarmAndListPuts, ListLineViaArgsWritesTheElementItsRowNames)
{
    // Rows of an evaporator list: case 2 of circuit 1 of group 1, case 1 of circuit 2, and a
    // sub-cooler row that holds only its first index.
    const struct {
        int a1, a2, a3;
        bool written;
    } rows[] = {{1, 1, 2, true}, {1, 2, 1, true}, {1, 0, 0, false}};
    ASSERT_EQ(Db_putval(3, list_count), AOK);
    for (int r = 1; r <= 3; ++r) {
        ASSERT_EQ(Db_putval(rows[r - 1].a1, list_arg1, r), AOK);
        ASSERT_EQ(Db_putval(rows[r - 1].a2, list_arg2, r), AOK);
        ASSERT_EQ(Db_putval(rows[r - 1].a3, list_arg3, r), AOK);
    }
    for (int r = 1; r <= 3; ++r) {
        At(uint16_t(r));
        line.pnum = rfct_soft_alarm_duration;
        Enter_int(20 + r);
        Put_list_fld_via_args();
        const auto& c = rows[r - 1];
        if (c.written) {
            EXPECT_EQ(Db_getval(rfct_soft_alarm_duration, c.a1, c.a2, c.a3), 20 + r) << "row " << r;
        }
    }
    EXPECT_EQ(Db_getval(rfct_soft_alarm_duration, 1, 1, 1), 0) << "no other case is written";
}

TEST_F(AlarmAndListPuts, CommTimeoutIsAtLeastSixtyAndItemEightAlsoSetsFifteen)
{
    uint16_t p = 0;  // a long setting over one dimension of at least 15 elements
    for (int i = 0; i < PARAM_COUNT && p == 0; ++i) {
        const pdef_rec& d = pdef[i];
        if (d.value && d.obj_class == OBJ_NONE && d.storage == DB_LONG && d.dim_count == 1 &&
            dim_table[d.dim_ids[0]].count >= 15 && d.change_hook == nullptr && d.min <= 0 && d.max >= 1000)
            p = d.pnum;
    }
    ASSERT_NE(p, 0);
    // A time-out raised to the minimum says so on the message line.
    struct row {
        uint16_t item;
        int32_t entered, want;
        const char* message;
    } rows[] = {{3, 10, 60, "Raised to the minimum 60"}, {3, 90, 90, ""}, {8, 120, 120, ""}, {8, 30, 60, "Raised to the minimum 60"}};
    for (const row& r : rows) {
        Fresh_database();
        Show_msg_line("");
        At(r.item);
        line.pnum = p;
        Enter_int(r.entered);
        Set_comm_timeout();
        EXPECT_EQ(Db_getval(p, int(r.item)), r.want) << "item " << r.item;
        EXPECT_EQ(Db_getval(p, 15) == r.want, r.item == 8) << "item " << r.item;
        EXPECT_STREQ(msg_line.text, r.message) << r.entered;
    }
}

TEST_F(AlarmAndListPuts, PrintingNeedsEntriesAndNewOnesForPrintNew)
{
    struct row {
        const char* name;
        int count;
        uint8_t printed_mark;
        void (*member)();
        int32_t want_request;
        const char* want_message;
    } rows[] = {
        {"print all, empty log", 0, 0, Print_all_alarms, 0, "No alarms in the network log"},
        {"print new, empty log", 0, 0, Print_new_alarms, 0, "No alarms in the network log"},
        {"print all", 2, 1, Print_all_alarms, 1, ""},
        {"print new, all printed", 2, 1, Print_new_alarms, 0, "No new alarms to print..."},
        {"print new, one new", 2, 0, Print_new_alarms, 2, ""},
    };
    for (const row& r : rows) {
        Fresh_database();
        Show_msg_line("");
        printing_alarms = 0;
        ASSERT_EQ(Db_putval(r.count, alog_network_count), AOK);
        ASSERT_EQ(Db_putval(r.count, alog_network_index), AOK);
        for (int e = 1; e <= 2; ++e) ASSERT_EQ(Db_putval(1, alog_network_data, e, 125), AOK);
        ASSERT_EQ(Db_putval(r.printed_mark, alog_network_data, 2, 125), AOK);
        r.member();
        EXPECT_EQ(Db_getval(comm_start_printing), r.want_request) << r.name;
        EXPECT_EQ(printing_alarms, r.want_request != 0 ? 1 : 0) << r.name;
        EXPECT_STREQ(msg_line.text, r.want_message) << r.name;
        Message_box(0, nullptr, nullptr, nullptr);
    }
}

TEST_F(AlarmAndListPuts, MiscLevelSetsTheTypeAndLevelOfTheLine)
{
    struct row {
        int node_type, level, want_type, want_level;
    } rows[] = {{1, 2, 81, 8}, {0, 1, 83, 10}, {2, 3, 76, 3}, {3, 0, 75, 2}};
    for (const row& r : rows) {
        Fresh_database();
        ASSERT_EQ(Db_putval(2, list_count), AOK);
        ASSERT_EQ(Db_putval(r.node_type, list_nodetype, 1), AOK);
        At(2);
        Enter_int(r.level);
        Put_alarm_misc_level();
        EXPECT_EQ(Db_getval(list_lkup, 2), r.want_type) << "node type " << r.node_type;
        EXPECT_EQ(Db_getval(list_level, 2), r.want_level) << "node type " << r.node_type;
    }
}

// The ppm types (126, 179, 180, 182) take their set point as whole tenths; another type (the
// high case temperature, 1) takes the number as it stands.
TEST_F(AlarmAndListPuts, SetPointOfATenthsTypeIsDividedByTen)
{
    const struct {
        int type;
        float stored;
    } rows[] = {{126, 85.5f}, {179, 85.5f}, {180, 85.5f}, {182, 85.5f}, {1, 855.0f}};
    for (const auto& r : rows) {
        ASSERT_EQ(Db_putval(1, list_count), AOK);
        ASSERT_EQ(Db_putval(r.type, list_lkup, 1), AOK);
        At(1);
        line.pnum = list_setpoint;
        Enter_int(855);
        Alarm_configure();
        float stored = 0;
        Db_getf(&stored, list_setpoint, 1);
        EXPECT_FLOAT_EQ(stored, r.stored) << "type " << r.type;
    }
}

// A leak level alarm (type 73) on a ppm sensor (sensor type 17, board point 9) is entered as whole
// tenths: 125 is 12.5 ppm; on a temperature sensor (type 1) the same line takes the value as
// it stands.
TEST_F(AlarmAndListPuts, ALeakSetPointOnAPpmSensorIsEnteredInTenths)
{
    struct row {
        int sensor_type;
        float want;
    } rows[] = {{17, 12.5f}, {1, 125.0f}};
    for (const row& r : rows) {
        ASSERT_EQ(Db_putval(1, list_count), AOK);
        ASSERT_EQ(Db_putval(73, list_lkup, 1), AOK);
        ASSERT_EQ(Db_putval(9, list_bpindex, 1), AOK);
        ASSERT_EQ(Db_putval(r.sensor_type, anlg_value_type, BPINDEX, 9), AOK);
        At(1);
        line.pnum = list_setpoint;
        Enter_int(125);
        Alarm_configure();
        float stored = 0;
        Db_getf(&stored, list_setpoint, 1);
        EXPECT_FLOAT_EQ(stored, r.want) << "sensor type " << r.sensor_type;
    }
}

TEST_F(AlarmAndListPuts, ClearAlarmsAsksOnlyOnItsLines)
{
    struct row {
        uint16_t o;
        bool asks;
    } rows[] = {{1, true}, {2, true}, {3, false}, {4, true}, {5, true}, {6, false}};
    for (int level : {0, 1}) {
        ASSERT_EQ(Db_putval(level, syst_auth_level, int(this_uconn)), AOK);
        for (const row& r : rows) {
            Message_box(0, nullptr, nullptr, nullptr);
            draw_messagebox = 0;
            At(r.o);
            Clear_alarms();
            // Only a supervisor (level 0) is asked; anyone else is refused before the question.
            EXPECT_EQ(draw_messagebox != 0, r.asks && level == 0) << "line " << r.o << " level " << level;
        }
    }
}

// The question each line asks, with its keys: the alarm logs, the network log and all units'
// logs each ask to clear with keys 1 and 2; the configuration warns before it is deleted. The
// acknowledgement of all alarms asks under "Confirm Operation", naming the active or the
// cleared alarms by the view the log screens show.
TEST_F(AlarmAndListPuts, EachQuestionNamesWhatItClears)
{
    const std::string keys = "\n\n  Press key 1 if YES\n  Press key 2 if NO";
    struct row {
        const char* name;
        uint16_t line;  // the clear line, 0: acknowledge all in the view
        int32_t view;   // list_dim1: 255 the cleared alarms
        std::string text, title;
    } rows[] = {
        {"line 1", 1, 0, "Do you wish to clear\nthe alarm logs?" + keys, ""},
        {"line 2", 2, 0, "Clear the network alarm log?" + keys, ""},
        {"line 4", 4, 0, "Clear all QR7-MV430 alarm logs?" + keys, ""},
        {"line 5", 5, 0,
         "WARNING: This option will\ndelete the configuration\nof all alarms in this unit.\n\n"
         "  Press key 1 to CONFIRM\n  Press key 2 to CANCEL", ""},
        {"active alarms", 0, 0,
         " \n     Press (1) to continue\n     Press (2) to cancel\n \n    This will acknowledge all\n"
         "         active alarms", "Confirm Operation"},
        {"cleared alarms", 0, 255,
         " \n     Press (1) to continue\n     Press (2) to cancel\n \n    Acknowledge all cleared alarms",
         "Confirm Operation"},
    };
    ASSERT_EQ(Db_putval(0, syst_auth_level, int(this_uconn)), AOK);
    for (const row& r : rows) {
        Message_box(0, nullptr, nullptr, nullptr);
        Db_putval(r.view, list_dim1);
        if (r.line) {
            At(r.line);
            Clear_alarms();
        } else {
            Set_all_alarm_acknowledge();
        }
        ASSERT_NE(draw_messagebox, 0) << r.name;
        EXPECT_EQ(msg_box.remaining, -1) << r.name << ": the question waits for its key";
        EXPECT_EQ(std::string(msg_box.text), r.text) << r.name;
        EXPECT_EQ(std::string(msg_box.title), r.title) << r.name;
    }
    Message_box(0, nullptr, nullptr, nullptr);
}

// Key 1 of the clear question writes the clear command with its line's mode and says so; key 2
// writes nothing. (The command itself runs in the record's change hook, which this fixture
// holds; the alarm ring's tests run it.)
TEST_F(AlarmAndListPuts, ClearAlarmsKeyOneSendsTheModeOfItsLine)
{
    struct row {
        uint16_t o;
        uint8_t key;
        uint32_t command, mode;
        const char* said;
    } rows[] = {{1, '1', 11, 1, "Clearing Alarm Logs..."},
                {2, '1', 11, 2, "Clearing Network Log..."},
                {4, '1', 11, 4, "Clearing All QR7-MV430 Logs..."},
                {5, '1', 11, 5, "Deleting Alarm Config..."},
                {1, '2', 0, 0, ""},
                {5, '2', 0, 0, ""}};
    for (const row& r : rows) {
        Fresh_database();
        ASSERT_EQ(Db_putval(0, syst_auth_level, int(this_uconn)), AOK);
        Show_msg_line("");
        At(r.o);
        Clear_alarms();
        ASSERT_NE(draw_messagebox, 0) << "line " << r.o;
        EXPECT_EQ(Msgbox_filter_key(r.key), 0) << "line " << r.o;
        uint8_t record[32] = {};
        ASSERT_EQ(Db_geta(record, dbsy_global_command), AOK);
        EXPECT_EQ(get_u32le(record), r.command) << "line " << r.o << " key " << r.key;
        EXPECT_EQ(get_u32le(record + 4), r.mode) << "line " << r.o << " key " << r.key;
        EXPECT_EQ(std::string(msg_line.text).substr(0, std::strlen(r.said)), r.said) << "line " << r.o;
        if (r.key == '2') {
            EXPECT_EQ(std::strlen(msg_line.text), 0u) << "line " << r.o;
        }
        Message_box(0, nullptr, nullptr, nullptr);
    }
}

// Keys other than 1 and 2 leave the clear question open and write nothing; key 2 leaves the
// audit mode.
TEST_F(AlarmAndListPuts, ClearAlarmsQuestionIgnoresOtherKeys)
{
    ASSERT_EQ(Db_putval(0, syst_auth_level, int(this_uconn)), AOK);
    At(2);
    Clear_alarms();
    ASSERT_NE(draw_messagebox, 0);
    audit_mode = 1;
    EXPECT_EQ(Msgbox_filter_key('3'), 0);
    EXPECT_NE(msg_box.key_callback, nullptr) << "the question stays open";
    uint8_t record[32] = {};
    ASSERT_EQ(Db_geta(record, dbsy_global_command), AOK);
    EXPECT_EQ(get_u32le(record), 0u);
    EXPECT_EQ(audit_mode, 1);
    EXPECT_EQ(Msgbox_filter_key('2'), 0);
    EXPECT_EQ(audit_mode, 0);
    Message_box(0, nullptr, nullptr, nullptr);
}

// A clear command that the database refuses is reported as failed, never as clearing.
TEST_F(AlarmAndListPuts, RefusedClearCommandIsReportedAsFailed)
{
    db_change_hook_override[Db_pidx(dbsy_global_command)] = [](param_change_ctx*) { return 6; };
    ASSERT_EQ(Db_putval(0, syst_auth_level, int(this_uconn)), AOK);
    Show_msg_line("");
    At(1);
    Clear_alarms();
    ASSERT_NE(draw_messagebox, 0);
    EXPECT_EQ(Msgbox_filter_key('1'), 0);
    EXPECT_STREQ(std::string(msg_line.text).substr(0, 16).c_str(), "Operation Failed");
}

TEST_F(AlarmAndListPuts, CommFailureActionOfATypeTwentyOnePointIsKeptUnderSixteen)
{
    struct row {
        uint8_t kind;
        int want_type;
    } rows[] = {{21, 16}, {3, 3}};
    for (const row& r : rows) {
        Fresh_database();
        bdpt_list[0] = {};
        bdpt_list[0].kind = r.kind;
        bdpt_list[0].index[0] = 4;
        bdpt_list_len = 1;
        At(1);
        Enter_int(2);
        Put_alarm_io_comm_action();
        EXPECT_EQ(Db_getval(alms_io_comm_error, r.want_type + 1, 4), 2) << "kind " << int(r.kind);
    }
}

// The evaporator line of an alarm list chooses the configuration screen of its kind (the
// controller's own circuit sensors and sub-coolers, or the 52x case controllers) and becomes that
// screen's one line. A kind no screen configures keeps the line's own link and leaves the list
// whole: cut to one line it would no longer match the rows the user sees.
TEST_F(AlarmAndListPuts, EvaporatorLineChoosesItsConfigurationScreen)
{
    struct row {
        int32_t type;
        uint16_t link;
        int32_t node_type, cls;
        bool narrowed;
    } rows[] = {{0, SCN_ALARM_CFG_38EVAP, 2, 9, true},
                {1, SCN_ALARM_CFG_38EVAP, 2, 9, true},
                {2, SCN_ALARM_CFG_QR52X_EVAP, 4, 0, true},
                {5, 777, 7, 3, false}};
    for (const row& r : rows) {
        Fresh_database();
        ASSERT_EQ(Db_putval(3, list_count), AOK);
        ASSERT_EQ(Db_putval(7, list_nodetype, 1), AOK);
        ASSERT_EQ(Db_putval(3, list_class), AOK);
        ASSERT_EQ(Db_putval(6, list_type, 1), AOK);
        ASSERT_EQ(Db_putval(r.type, list_type, 3), AOK);
        ASSERT_EQ(Db_putval(44, list_bpindex, 3), AOK);
        At(3);
        line.link = 777;
        Set_alarm_evap_cnfg_screen();
        EXPECT_EQ(line.link, r.link) << "type " << r.type;
        EXPECT_EQ(Db_getval(list_nodetype, 1), r.node_type) << "type " << r.type;
        EXPECT_EQ(Db_getval(list_class), r.cls) << "type " << r.type;
        EXPECT_EQ(Db_getval(list_count), r.narrowed ? 1 : 3) << "type " << r.type;
        EXPECT_EQ(Db_getval(list_type, 1), r.narrowed ? r.type : 6) << "type " << r.type;
        if (r.narrowed) {
            EXPECT_EQ(Db_getval(list_bpindex, 1), 44) << "type " << r.type;
        }
    }
    EXPECT_STREQ(Get_screen_rec(SCN_ALARM_CFG_38EVAP)->title, "Alarm Cfg 38evap");
}

}  // namespace

}  // namespace puts_alarms_test_file
