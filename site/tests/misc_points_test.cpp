// Calculated points, miscellaneous relay and variable outputs: formulas evaluated line by line,
// statuses by precedence, relays with their delays in virtual time, outputs scaled both ways.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "Database/db_access.h"
#include "control/psychrometrics.h"
#include "kernel/refrigerant.h"
#include "kernel/system.h"
#include "site/tests/site_fixture.h"

namespace site_test {
// The names of this file are its own also where it is compiled in a batch with others.
namespace misc_points_test_file {

namespace {

constexpr uint8_t SI = 4;
constexpr uint8_t NUMBER = 101, CALC = 131, LOGIC = 133, OFF = 144, ON = 145, BLANK = 63;
constexpr uint8_t MIN = 124, MAX = 125, AVG = 126;
constexpr uint8_t DEW = 122, WET = 123, REFRIG = 121;
constexpr uint8_t AND = 221, OR = 222, LT = 231, LE = 232, EQ = 234, NE = 235, GE = 237, GT = 238;
constexpr uint8_t ADD = 245, SUB = 246, MUL = 247, DIV = 248;
constexpr uint8_t L1 = 201, L2 = 202, L3 = 203, L5 = 205, OFF_TOKEN = 215;
constexpr int16_t R1 = 181, R2 = 182;
constexpr uint8_t CALC_POINT_SI = 74, CALC_POINT_OI = 72;

class Misc_points : public Site_fixture {};

// Point 1: three constants, then line 4 the expression under test, and an output copying line 4.
struct expression_case {
    const char* name;
    int16_t a, b, c;
    uint8_t code;
    int16_t field;
    uint8_t t[4];
    int value;   // line 4's value when valid
    int status;  // line 4's status
};

TEST_F(Misc_points, ExpressionsApplyEveryOperatorLeftToRight)
{
    const expression_case cases[] = {
        {"add", 15, 25, 0, CALC, 0, {L1, ADD, L2, 0}, 40, 1},
        {"subtract", 15, 25, 0, CALC, 0, {L1, SUB, L2, 0}, -10, 1},
        {"multiply tenths", 25, 15, 0, CALC, 0, {L1, MUL, L2, 0}, 38, 1},           // 37.5 rounds up
        {"multiply negative", -25, 15, 0, CALC, 0, {L1, MUL, L2, 0}, -38, 1},       // away from zero
        {"divide tenths", 100, 30, 0, CALC, 0, {L1, DIV, L2, 0}, 33, 1},            // 10.0 / 3.0
        {"divide rounds", 20, 30, 0, CALC, 0, {L1, DIV, L2, 0}, 7, 1},              // 66 / 10 -> 7
        {"divide by zero keeps left", 100, 0, 0, CALC, 0, {L1, DIV, L2, 0}, 100, 1},
        {"no precedence", 10, 20, 30, CALC, R1, {ADD, L2, MUL, L3}, 90, 1},          // (1 + 2) * 3
        {"field then operator", 10, 20, 0, CALC, R2, {SUB, L1, 0, 0}, 10, 1},
        {"empty tokens skipped", 10, 20, 0, CALC, 0, {L1, 0, ADD, L2}, 30, 1},
        {"single operand", 42, 0, 0, CALC, 0, {L1, 0, 0, 0}, 42, 1},
        {"and true", 10, 10, 0, CALC, 0, {L1, AND, L2, 0}, 10, 1},
        {"and false", 10, 0, 0, CALC, 0, {L1, AND, L2, 0}, 0, 1},
        {"or true", 0, 5, 0, CALC, 0, {L1, OR, L2, 0}, 10, 1},
        {"or false", 0, 0, 0, CALC, 0, {L1, OR, L2, 0}, 0, 1},
        {"less", 1, 2, 0, CALC, 0, {L1, LT, L2, 0}, 10, 1},
        {"less not", 2, 2, 0, CALC, 0, {L1, LT, L2, 0}, 0, 1},
        {"less or equal", 2, 2, 0, CALC, 0, {L1, LE, L2, 0}, 10, 1},
        {"equal", 2, 2, 0, CALC, 0, {L1, EQ, L2, 0}, 10, 1},
        {"not equal", 2, 3, 0, CALC, 0, {L1, NE, L2, 0}, 10, 1},
        {"greater or equal", 3, 3, 0, CALC, 0, {L1, GE, L2, 0}, 10, 1},
        {"greater", 3, 4, 0, CALC, 0, {L1, GT, L2, 0}, 0, 1},
        {"off token", 3, 0, 0, CALC, 0, {L1, GT, OFF_TOKEN, 0}, 10, 1},
        {"true operand", 0, 0, 0, LOGIC, TRUE_OPERAND, {L1, ADD, 0, 0}, 10, 1},
        {"logic of comparison", 1, 2, 0, LOGIC, 0, {L1, LT, L2, 0}, 10, 1},
        {"logic of arithmetic is invalid", 1, 2, 0, LOGIC, 0, {L1, ADD, L2, 0}, 0, 3},
        {"two operands in a row", 1, 2, 0, CALC, 0, {L1, L2, 0, 0}, 0, 3},
        {"ends on operator", 1, 2, 0, CALC, 0, {L1, ADD, 0, 0}, 0, 3},
        {"field then operand", 1, 2, 0, CALC, R1, {L2, 0, 0, 0}, 0, 3},
        {"nothing at all", 1, 2, 0, CALC, 0, {0, 0, 0, 0}, 0, 3},
        {"unknown token", 1, 2, 0, CALC, 0, {L1, 240, L2, 0}, 0, 3},
        {"above 16 bits", 32000, 1000, 0, CALC, 0, {L1, ADD, L2, 0}, 0, 3},
        {"below 16 bits", -32000, 1000, 0, CALC, 0, {L1, SUB, L2, 0}, 0, 3},
        {"line not yet evaluated", 1, 2, 0, CALC, 0, {L1, ADD, L5, 0}, 0, 3},
        {"field out of reference range", 1, 2, 0, CALC, 7, {ADD, L1, 0, 0}, 0, 3},
    };
    for (const expression_case& c : cases) {
        SCOPED_TRACE(c.name);
        Program(1, SI,
                {{NUMBER, 4, c.a}, {NUMBER, 4, c.b}, {NUMBER, 4, c.c},
                 {c.code, 4, c.field, {c.t[0], c.t[1], c.t[2], c.t[3]}}, {SEP}, {154, 4, TRUE_OPERAND}});
        ASSERT_EQ(Db_putval(-7, cal_point_value, 1), AOK);
        Misc_point_eval(1);
        EXPECT_EQ(Line_status(1, 4), c.status);
        EXPECT_EQ(Line_value(1, 4), c.value);
        if (c.status == 1) {
            EXPECT_EQ(Value(1), c.value);
            EXPECT_EQ(Status(1), 1);
        } else {
            // The copy of an invalid line is invalid too: no result, the last value stays.
            EXPECT_EQ(Line_status(1, 6), 3);
            EXPECT_EQ(Value(1), -7);
            EXPECT_EQ(Status(1), 3);
        }
    }
}

TEST_F(Misc_points, CombiningLinesAndConversions)
{
    struct combine_case {
        const char* name;
        line l;
        int value;
        int status;
    };
    // Lines 1..3: 70.0, 50.0 and 61.0 (a dry bulb in F, a humidity in %, another value).
    const combine_case cases[] = {
        {"min of field and tokens", {MIN, 4, R1, {L2, L3, 0, 0}}, 500, 1},
        {"max of tokens", {MAX, 4, 0, {L1, L2, L3, 0}}, 700, 1},
        {"avg rounds half away", {AVG, 4, 0, {L2, L3, 0, 0}}, 555, 1},  // 55.5
        {"avg of three", {AVG, 4, R1, {L2, L3, 0, 0}}, 603, 1},         // 60.33
        {"avg rounds a third up", {AVG, 4, 0, {L2, L2, L3, 0}}, 537, 1},  // 53.67
        {"min of nothing", {MIN, 4, 0, {0, 0, 0, 0}}, 0, 3},
        {"max of a later line", {MAX, 4, 0, {L1, L5, 0, 0}}, 0, 3},
        {"dew point", {DEW, 7, R1, {0, L2, 0, 0}}, 0, 1},
        {"wet bulb", {WET, 7, R1, {0, L2, 0, 0}}, 0, 1},
        {"dew point without humidity", {DEW, 7, R1, {0, 0, 0, 0}}, 0, 3},
        {"refrigerant to pressure", {REFRIG, 5, 3, {0, L1, 0, 0}}, 0, 1},
        {"refrigerant to temperature", {REFRIG, 7, 3, {0, L1, 0, 0}}, 0, 1},
        {"refrigerant of a bad result type", {REFRIG, 4, 3, {0, L1, 0, 0}}, 0, 3},
        {"refrigerant number out of range", {REFRIG, 5, 38, {0, L1, 0, 0}}, 0, 3},
    };
    for (const combine_case& c : cases) {
        SCOPED_TRACE(c.name);
        Program(1, SI, {{NUMBER, 7, 700}, {NUMBER, 9, 500}, {NUMBER, 4, 610}, c.l, {SEP}, {154, 4, TRUE_OPERAND}});
        Misc_point_eval(1);
        EXPECT_EQ(Line_status(1, 4), c.status);
        int expected = c.value;
        const std::string name = c.name;
        if (c.status == 1 && expected == 0) {
            // The conversions: worked from the shared functions, tenths rounded half away.
            double y = 0;
            if (name == "dew point") y = Dew_point_f(70.0f, 50.0f);
            if (name == "wet bulb") y = Wet_bulb_f(70.0f, 50.0f);
            if (name == "refrigerant to pressure") y = Psig_from_temp(3, 70.0f);
            if (name == "refrigerant to temperature") y = Temp_from_psig(3, 70.0f);
            expected = int(y * 10 + (y >= 0 ? 0.5 : -0.5));
            EXPECT_NE(expected, 0);
        }
        EXPECT_EQ(Line_value(1, 4), expected);
    }
    // A dew point of 70 F at 50 % lies near 50.5 F.
    Program(1, SI, {{NUMBER, 7, 700}, {NUMBER, 9, 500}, {DEW, 7, R1, {0, L2, 0, 0}}, {SEP}, {153, 4, TRUE_OPERAND}});
    Misc_point_eval(1);
    EXPECT_NEAR(Value(1), 505, 5);
}

TEST_F(Misc_points, ConditionLinesGiveTheFirstResultTaken)
{
    // The cut-in / cut-out program: on above 80.0, off below 70.0, latched between.
    ASSERT_EQ(Db_putval(SI, cal_formula_units, 5), AOK);
    for (const auto& [reading, value, on_status, off_status] :
         {std::tuple{850, 10, 1, 5}, {750, 10, 5, 5}, {650, 0, 5, 1}, {750, 0, 5, 5}}) {
        SCOPED_TRACE(reading);
        ASSERT_EQ(Db_putval(reading, cal_point_value, 5), AOK);
        ASSERT_EQ(Db_putval(1, dbsy_point_status_cal, 5), AOK);
        Program(1, OI_UNITS,
                {{CALC_POINT_SI, 7, -5}, {104, 7, 800}, {104, 7, 700}, {BLANK}, {SEP},
                 {ON, 2, R1, {GT, L2, 0, 0}}, {OFF, 2, R1, {LT, L3, 0, 0}}, {BLANK}});
        Misc_point_eval(1);
        EXPECT_EQ(Value(1), value);
        EXPECT_EQ(Line_status(1, 6), on_status);
        EXPECT_EQ(Line_status(1, 7), off_status);
        EXPECT_EQ(Line_status(1, 4), 5);  // blank lines are not evaluated
        EXPECT_EQ(Status(1), 1);
    }
    // Two conditions that both hold: the first gives the result, the second is not taken.
    Program(1, OI_UNITS, {{NUMBER, 4, 5}, {SEP}, {OFF, 2, TRUE_OPERAND}, {ON, 2, TRUE_OPERAND}});
    Misc_point_eval(1);
    EXPECT_EQ(Value(1), 0);
    EXPECT_EQ(Line_status(1, 3), 1);
    EXPECT_EQ(Line_status(1, 4), 5);
    // A condition that is not logical makes the line invalid; with no valid output the point is
    // invalid and keeps its value.
    Program(1, OI_UNITS, {{NUMBER, 4, 5}, {SEP}, {ON, 2, R1}});
    Misc_point_eval(1);
    EXPECT_EQ(Line_status(1, 3), 3);
    EXPECT_EQ(Status(1), 3);
    EXPECT_EQ(Value(1), 0);
}

// Without a condition taken the point keeps its value; it is invalid only when no output line
// was evaluated validly at all.
TEST_F(Misc_points, PointKeepsItsValueWhenNoOutputLineGivesOne)
{
    struct no_result_case {
        const char* name;
        std::vector<line> lines;
        int value, status;
    };
    const no_result_case cases[] = {
        {"no output line", {{NUMBER, 4, 55}, {NUMBER, 4, 66}}, 9, 3},
        {"output line not taken", {{NUMBER, 4, 55}, {SEP}, {OFF, 2, 0, {OFF_TOKEN, 0, 0, 0}}}, 9, 1},
        {"copy line not taken", {{NUMBER, 4, 55}, {SEP}, {151, 4, 0, {L1, LT, OFF_TOKEN, 0}}}, 9, 1},
        {"copy line taken", {{NUMBER, 4, 55}, {SEP}, {151, 4, 0, {L1, GT, OFF_TOKEN, 0}}}, 55, 1},
    };
    for (const no_result_case& c : cases) {
        SCOPED_TRACE(c.name);
        Program(1, SI, {});
        for (size_t k = 0; k < c.lines.size(); ++k) Put_line(1, int(k) + 1, c.lines[k]);
        ASSERT_EQ(Db_putval(9, cal_point_value, 1), AOK);
        ASSERT_EQ(Db_putval(1, dbsy_point_status_cal, 1), AOK);
        Misc_point_eval(1);
        EXPECT_EQ(Value(1), c.value);
        EXPECT_EQ(Status(1), c.status);
    }
}

TEST_F(Misc_points, StatusesCombineByPrecedence)
{
    // Point 1 reads calculated points 10 and 11; their statuses combine 3 > 0 > 2 > 1.
    ASSERT_EQ(Db_putval(SI, cal_formula_units, 10), AOK);
    ASSERT_EQ(Db_putval(SI, cal_formula_units, 11), AOK);
    const int cases[][3] = {{1, 1, 1}, {1, 2, 2}, {2, 0, 0}, {0, 1, 0}, {3, 0, 3}, {2, 3, 3}, {2, 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c[0] << "+" << c[1]);
        ASSERT_EQ(Db_putval(c[0], dbsy_point_status_cal, 10), AOK);
        ASSERT_EQ(Db_putval(c[1], dbsy_point_status_cal, 11), AOK);
        Program(1, SI, {{CALC_POINT_SI, 4, -10}, {CALC_POINT_SI, 4, -11}, {SEP}, {151, 4, TRUE_OPERAND}});
        Misc_point_eval(1);
        EXPECT_EQ(Status(1), c[2]);
    }
    EXPECT_EQ(Cal_status_combine(1, 0), 0);
    EXPECT_EQ(Cal_status_combine(0, 2), 0);
    EXPECT_EQ(Cal_status_combine(2, 1), 2);
}

TEST_F(Misc_points, InputLinesCheckWhatTheyRead)
{
    ASSERT_EQ(Db_putval(OI_UNITS, cal_formula_units, 10), AOK);  // a logical point
    ASSERT_EQ(Db_putval(SI, cal_formula_units, 11), AOK);
    ASSERT_EQ(Db_putval(123, cal_point_value, 11), AOK);
    ASSERT_EQ(Db_putval(1, dbsy_point_status_cal, 11), AOK);
    struct input_case {
        const char* name;
        line l;
        int value;
        int status;
    };
    const input_case cases[] = {
        {"calculated point", {CALC_POINT_SI, 4, -11}, 123, 1},
        {"calculated point of another type", {CALC_POINT_SI, 4, -10}, 0, 3},
        {"undefined calculated point", {CALC_POINT_SI, 4, -12}, 0, 3},
        {"no operand", {CALC_POINT_SI, 4, 0}, 0, 3},
        {"beyond the calculated points", {CALC_POINT_SI, 4, -97}, 0, 3},
        {"board point not allocated", {CALC_POINT_SI, 4, 250}, 0, 3},
        {"board point above 255", {CALC_POINT_SI, 4, 300}, 0, 3},
        {"code without a point type", {1, 4, 5}, 0, 3},
        {"editor command", {61, 4, 5}, 0, 3},
        {"unknown code", {110, 4, 5}, 0, 3},
    };
    for (const input_case& c : cases) {
        SCOPED_TRACE(c.name);
        Program(1, SI, {c.l, {SEP}, {151, 4, TRUE_OPERAND}});
        Misc_point_eval(1);
        EXPECT_EQ(Line_status(1, 1), c.status);
        EXPECT_EQ(Line_value(1, 1), c.value);
    }
}

TEST_F(Misc_points, BoardPointsAreReadWithTheStatusOfTheirNode)
{
    const int si = Wire_slot(POINT_SI, mis_vo_si_control_point, 1);
    Put_raw(si, 456);
    bp_info info{};
    ASSERT_EQ(Db_geta(reinterpret_cast<uint8_t*>(&info), dbsy_point_info, 1, si), AOK);
    ASSERT_EQ(info.type, POINT_SI);
    ASSERT_EQ(Db_putval(2, dbsy_node_status, int(info.type) + 1, int(info.node)), AOK);
    Program(1, SI, {{CALC_POINT_SI, 4, int16_t(si)}, {SEP}, {151, 4, TRUE_OPERAND}});
    Misc_point_eval(1);
    EXPECT_EQ(Line_value(1, 1), 456);
    EXPECT_EQ(Value(1), 456);
    EXPECT_EQ(Status(1), 2);
    // Received from another unit: the status it was received with, not its node's.
    ASSERT_EQ(Db_putval(2, anlg_bcast, BPINDEX, si), AOK);
    Db_rebuild_points();
    ASSERT_EQ(Db_putval(1, dbsy_point_status_rcv, 1, si), AOK);
    Program(1, SI, {{CALC_POINT_SI, 4, int16_t(si)}, {SEP}, {151, 4, TRUE_OPERAND}});
    Misc_point_eval(1);
    EXPECT_EQ(Line_status(1, 1), 1);
    EXPECT_EQ(Status(1), 1);
    ASSERT_EQ(Db_putval(0, anlg_bcast, BPINDEX, si), AOK);
    // Without an address the point has no status source: status 0.
    ASSERT_EQ(Db_putval(BP_NUM_NO_ADDR, point_type_rec[POINT_SI].pnum[0], BPINDEX, si), AOK);
    Db_rebuild_points();
    Misc_point_eval(1);
    EXPECT_EQ(Line_status(1, 1), 0);
    EXPECT_EQ(Line_value(1, 1), 456);
    EXPECT_EQ(Status(1), 0);
    // Read as an on/off input, the sensor is the wrong type.
    Program(1, OI_UNITS, {{CALC_POINT_OI, 2, int16_t(si)}, {SEP}, {151, 2, TRUE_OPERAND}});
    Misc_point_eval(1);
    EXPECT_EQ(Line_status(1, 1), 3);
}

TEST_F(Misc_points, ScheduleLinesFollowTheDayAndTheWindow)
{
    struct schedule_case {
        int on, off, now, days, holidays;  // holidays: today's holiday bits
        int hmask;
        int value;
    };
    const int tuesday = Weekday_bit(TUESDAY);
    const schedule_case cases[] = {
        {800, 1700, 1200, tuesday, 0, 0, 10},
        {800, 1700, 800, tuesday, 0, 0, 10},
        {800, 1700, 1700, tuesday, 0, 0, 0},
        {800, 1700, 759, tuesday, 0, 0, 0},
        {800, 1700, 1200, Weekday_bit(3), 0, 0, 0},     // another weekday
        {2200, 600, 2300, tuesday, 0, 0, 10},          // over midnight
        {2200, 600, 500, tuesday, 0, 0, 10},
        {2200, 600, 1200, tuesday, 0, 0, 0},
        {900, 900, 300, tuesday, 0, 0, 10},            // equal times: all day
        {800, 1700, 1200, tuesday, 2, 2, 10},          // a holiday of the mask
        {800, 1700, 1200, tuesday, 2, 4, 0},           // a holiday outside the mask
    };
    for (const schedule_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.on << "-" << c.off << " at " << c.now);
        Set_time(START - 12 * 3600 + (c.now / 100) * 3600 + (c.now % 100) * 60, c.holidays);
        Program(1, OI_UNITS,
                {{SCHED, 2, int16_t(c.on), {0, uint8_t(c.days), 0, 0}},
                 {SCHED_END, 2, int16_t(c.off), {0, uint8_t(c.hmask), 0, 0}}, {SEP}, {151, 2, TRUE_OPERAND}});
        Misc_point_eval(1);
        EXPECT_EQ(Line_status(1, 1), 1);
        EXPECT_EQ(Line_status(1, 2), 5);
        EXPECT_EQ(Value(1), c.value);
    }
    // A schedule line without its continuation is invalid.
    Program(1, OI_UNITS, {{SCHED, 2, 800, {0, 127, 0, 0}}, {SEP}, {151, 2, TRUE_OPERAND}});
    Misc_point_eval(1);
    EXPECT_EQ(Line_status(1, 1), 3);
}

TEST_F(Misc_points, ReceivedPointsAndTheGatewayKeepThePointValue)
{
    Program(1, SI, {{NUMBER, 4, 55}, {SEP}, {151, 4, TRUE_OPERAND}}, 45);
    ASSERT_EQ(Db_putval(9, cal_point_value, 1), AOK);
    EXPECT_EQ(Db_getval(cal_formula_style, 1), 45);
    EXPECT_EQ(Value(1), 9);
    Misc_point_eval(1);
    EXPECT_EQ(Value(1), 9);
    EXPECT_EQ(Line_status(1, 1), 0);  // untouched
    Program(1, SI, {{NUMBER, 4, 55}, {SEP}, {151, 4, TRUE_OPERAND}});
    ASSERT_EQ(Db_putval(9, cal_point_value, 1), AOK);  // leaving the received style reset it
    unit_type = UNIT_GATEWAY;
    Misc_point_eval(1);
    EXPECT_EQ(Line_value(1, 3), 55);  // the lines are evaluated for the screens
    EXPECT_EQ(Value(1), 9);           // the point is not written
    unit_type = UNIT_CONTROLLER;
    Misc_point_eval(0);
    Misc_point_eval(209);
    EXPECT_EQ(Log_count("ERROR: Misc_point_eval"), 2);
}

TEST_F(Misc_points, PendingPointsAreEvaluatedInDependencyOrder)
{
    // Point 2 reads point 1; the per-minute mark covers point 1 (a schedule line).
    Program(1, OI_UNITS,
            {{SCHED, 2, 1100, {0, 127, 0, 0}}, {SCHED_END, 2, 1300, {0, 0, 0, 0}}, {SEP}, {151, 2, TRUE_OPERAND}});
    Program(2, OI_UNITS, {{CALC_POINT_OI, 2, -1}, {SEP}, {151, 2, TRUE_OPERAND}});
    // The last calculated point, in the last pending word of the calculated points.
    Program(96, OI_UNITS, {{CALC_POINT_OI, 2, -2}, {SEP}, {151, 2, TRUE_OPERAND}});
    Db_rebuild_points();
    EXPECT_EQ(Db_getval(cal_depend_order, 1), 1);
    EXPECT_EQ(Db_getval(cal_depend_order, 2), 2);
    EXPECT_EQ(Db_getval(cal_depend_order, 3), 96);
    Misc_io_update();
    EXPECT_EQ(Value(1), 10);
    EXPECT_EQ(Value(2), 10);
    EXPECT_EQ(Value(96), 10);
    uint8_t pending[28];
    Db_geta(pending, dbsy_calc_pt_pending, ALL);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(pending[i], 0) << i;
    // 13:00: the next minute marks point 1, whose change marks point 2.
    Advance(3600);
    Misc_io_update();
    EXPECT_EQ(Value(1), 0);
    EXPECT_EQ(Value(2), 0);
    EXPECT_EQ(Value(96), 0);
    Db_geta(pending, dbsy_calc_pt_pending, ALL);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(pending[i], 0) << i;
    EXPECT_EQ(Db_getval(cal_last_sched_minute), int32_t((START + 3600) / 60));
}

TEST_F(Misc_points, RelayWaitsForItsPreDelayAndMinimumTimes)
{
    const int relay = Wire_slot(POINT_RO, mis_ro, 1);
    ASSERT_EQ(Db_putval(1, mis_ro_count), AOK);
    // The calculated point first: the control point's hook checks the reference.
    ASSERT_EQ(Db_putval(OI_UNITS, cal_formula_units, 3), AOK);
    ASSERT_EQ(Db_putval(0, cal_formula_style, 3), AOK);  // units without a formula: set by hand
    ASSERT_EQ(Db_putval(-3, mis_ro_oi_control_point, 1), AOK);
    ASSERT_EQ(Db_putval(2, mis_ro_predelay, 1), AOK);
    ASSERT_EQ(Db_putval(1, mis_ro_postdelay, 1), AOK);
    ASSERT_EQ(Db_putval(5, mis_ro_min_ontime, 1), AOK);
    Db_rebuild_points();
    Misc_io_update();  // everything pending once after the rebuild
    EXPECT_EQ(Db_getval(digi_current_value, BPINDEX, relay), 0);

    // The control point turns on at t0: the relay waits two minutes, the due time shown.
    const int64_t t0 = now_;
    ASSERT_EQ(Gl_putval(10, cal_point_value, 3), AOK);
    Misc_io_update();
    EXPECT_EQ(Db_getval(mis_ro_end_of_delay, 1), int32_t(t0 + 120));
    EXPECT_EQ(Db_getval(mis_ro_next_end_of_delay), int32_t(t0 + 120));
    for (int s = 1; s < 120; ++s) {
        Advance(1);
        Misc_io_update();
        ASSERT_EQ(Db_getval(digi_current_value, BPINDEX, relay), 0) << s;
    }
    Advance(1);
    Misc_io_update();
    EXPECT_EQ(Db_getval(digi_current_value, BPINDEX, relay), 1);
    EXPECT_EQ(Db_getval(mis_ro_end_of_delay, 1), 0);
    EXPECT_EQ(Db_getval(mis_ro_next_end_of_delay), 0);

    // Off 60 s later: the minimum on time (5 minutes from switching on) outlasts the post-delay.
    Advance(60);
    ASSERT_EQ(Gl_putval(0, cal_point_value, 3), AOK);
    Misc_io_update();
    EXPECT_EQ(Db_getval(mis_ro_end_of_delay, 1), int32_t(t0 + 120 + 300));
    Advance(239);
    Misc_io_update();
    EXPECT_EQ(Db_getval(digi_current_value, BPINDEX, relay), 1);
    Advance(1);
    Misc_io_update();
    EXPECT_EQ(Db_getval(digi_current_value, BPINDEX, relay), 0);

    // Back on and off again before the due time: the waiting change is dropped.
    ASSERT_EQ(Gl_putval(10, cal_point_value, 3), AOK);
    Misc_io_update();
    EXPECT_NE(Db_getval(mis_ro_end_of_delay, 1), 0);
    ASSERT_EQ(Gl_putval(0, cal_point_value, 3), AOK);
    Misc_io_update();
    EXPECT_EQ(Db_getval(mis_ro_end_of_delay, 1), 0);

    // A relay held by hand is left alone.
    ASSERT_EQ(Db_putval(2, digi_override_status, BPINDEX, relay), AOK);
    ASSERT_EQ(Gl_putval(10, cal_point_value, 3), AOK);
    Advance(600);
    Misc_io_update();
    Misc_point_eval(MISC_FIRST_RELAY);
    EXPECT_EQ(Db_getval(digi_current_value, BPINDEX, relay), 0);
    EXPECT_EQ(Db_getval(mis_ro_end_of_delay, 1), 0);
}

TEST_F(Misc_points, VariableOutputsScaleBothWaysAndObeyTheirOverride)
{
    const int vo = Wire_output(1, mis_vo, 1);
    ASSERT_EQ(Db_putval(SI, cal_formula_units, 7), AOK);
    ASSERT_EQ(Db_putval(-7, mis_vo_si_control_point, 1), AOK);
    struct scale_case {
        int lo, hi, x, out;
    };
    const scale_case cases[] = {
        {0, 1000, 500, 500}, {0, 1000, -5, 0}, {0, 1000, 1001, 1000}, {200, 600, 300, 250},
        {200, 600, 200, 0},  {200, 600, 600, 1000}, {300, 300, 300, 0},
        // Inverse: a low control value gives full output.
        {1000, 0, 250, 750}, {1000, 0, -1, 1000}, {1000, 0, 1001, 0}, {600, 200, 500, 250}, {600, 200, 333, 667},
    };
    for (const scale_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi << " x " << c.x);
        ASSERT_EQ(Db_putval(c.lo, mis_vo_si_lo_limit, 1), AOK);
        ASSERT_EQ(Db_putval(c.hi, mis_vo_si_hi_limit, 1), AOK);
        ASSERT_EQ(Db_putval(c.x, cal_point_value, 7), AOK);
        Misc_point_eval(MISC_FIRST_OUTPUT);
        EXPECT_EQ(Raw(vo), c.out);
    }
    // A sensor input as the control point, in raw tenths.
    const int si = Wire_slot(POINT_SI, mis_vo_si_control_point, 1);
    Put_raw(si, 400);
    ASSERT_EQ(Db_putval(0, mis_vo_si_lo_limit, 1), AOK);
    ASSERT_EQ(Db_putval(800, mis_vo_si_hi_limit, 1), AOK);
    Misc_point_eval(MISC_FIRST_OUTPUT);
    EXPECT_EQ(Raw(vo), 500);
    // The override point in its active state gives the override output.
    ASSERT_EQ(Db_putval(OI_UNITS, cal_formula_units, 8), AOK);
    ASSERT_EQ(Db_putval(-8, mis_vo_digi_override_point, 1), AOK);
    ASSERT_EQ(Db_putval(650, mis_vo_digi_override_vdc, 1), AOK);
    ASSERT_EQ(Db_putval(10, cal_point_value, 8), AOK);
    Misc_point_eval(MISC_FIRST_OUTPUT);
    EXPECT_EQ(Raw(vo), 650);
    ASSERT_EQ(Db_putval(0, cal_point_value, 8), AOK);
    Misc_point_eval(MISC_FIRST_OUTPUT);
    EXPECT_EQ(Raw(vo), 500);
    // An override that acts while its point is off.
    ASSERT_EQ(Db_putval(0, mis_vo_digi_override_state, 1), AOK);
    Misc_point_eval(MISC_FIRST_OUTPUT);
    EXPECT_EQ(Raw(vo), 650);
    ASSERT_EQ(Db_putval(10, cal_point_value, 8), AOK);
    Misc_point_eval(MISC_FIRST_OUTPUT);
    EXPECT_EQ(Raw(vo), 500);
    // An output held by hand, or one without a control point, is not written.
    ASSERT_EQ(Db_putval(5, anlg_override_status, BPINDEX, vo), AOK);
    Put_raw(si, 800);
    Misc_point_eval(MISC_FIRST_OUTPUT);
    EXPECT_EQ(Raw(vo), 500);
    ASSERT_EQ(Db_putval(0, anlg_override_status, BPINDEX, vo), AOK);
    ASSERT_EQ(Db_putval(0, mis_vo_si_control_point, 1), AOK);
    Misc_point_eval(MISC_FIRST_OUTPUT);
    EXPECT_EQ(Raw(vo), 500);
}

TEST_F(Misc_points, PointLabelShowsSourceDescriptionOrKind)
{
    char out[41];
    EXPECT_STREQ(Point_label(out, 3, 1), Point_label(out, 3, 0));  // undefined: the address only
    const std::string address = Point_label(out, 3, 0);
    EXPECT_FALSE(address.empty());
    ASSERT_EQ(Db_putval(OI_UNITS, cal_formula_units, 3), AOK);
    ASSERT_EQ(Db_putval(33, cal_formula_style, 3), AOK);
    EXPECT_EQ(std::string(Point_label(out, 3, 1)), address + " (OI Latch)");
    ASSERT_EQ(Db_putval(31, cal_formula_style, 3), AOK);
    EXPECT_EQ(std::string(Point_label(out, 3, 1)), address + " (OI)");
    ASSERT_EQ(Db_putval(255, cal_formula_style, 3), VAL);  // not a style code: refused ...
    ASSERT_TRUE(Store_direct(cal_formula_style, 255, 3));    // ... but shown when stored
    EXPECT_EQ(std::string(Point_label(out, 3, 1)), address + " (OI ?)");
    ASSERT_EQ(Db_putval(7, cal_formula_units, 3), AOK);  // SI F
    ASSERT_EQ(Db_putval(42, cal_formula_style, 3), AOK);
    EXPECT_EQ(std::string(Point_label(out, 3, 1)), address + " (SI Minimum \xB0" "F)");
    ASSERT_EQ(Db_putval(4, syst_mmiunits_temp), AOK);
    EXPECT_EQ(std::string(Point_label(out, 3, 1)), address + " (SI Minimum \xB0" "C)");
    ASSERT_EQ(Db_putval(4, cal_formula_units, 3), AOK);
    ASSERT_EQ(Db_putval(0, cal_formula_style, 3), AOK);
    EXPECT_EQ(std::string(Point_label(out, 3, 1)), address + " (SI )");
    ASSERT_EQ(Db_puts("Dock doors", cal_formula_desc, 3), AOK);
    EXPECT_EQ(std::string(Point_label(out, 3, 1)), address + "  Dock doors");
    // A board point allocated to the point names it where the source is asked for, by the
    // table of its point type; without the source the description stays.
    ASSERT_EQ(Db_puts("Dock temp", anlg_name, BPINDEX, 12), AOK);
    ASSERT_EQ(Db_puts("Door switch", digi_name, BPINDEX, 12), AOK);
    ASSERT_EQ(Db_putval(12, dbsy_cal_bp_index, 3), AOK);
    const struct {
        int32_t node_type;
        uint8_t with_source;
        const char* text;
    } allocated[] = {{2, 1, "  Dock temp"}, {0, 1, "  Door switch"}, {2, 0, "  Dock doors"}};
    for (const auto& a : allocated) {
        ASSERT_EQ(Db_putval(a.node_type, dbsy_cal_node_type, 3), AOK);
        EXPECT_EQ(std::string(Point_label(out, 3, a.with_source)), address + a.text) << a.text;
    }
    ASSERT_EQ(Db_putval(0, dbsy_cal_bp_index, 3), AOK);
    EXPECT_EQ(std::string(Point_label(out, 3, 1)), address + "  Dock doors");
    EXPECT_EQ(std::string(Point_label(out, 0, 1)), std::string(Point_label(out, 0, 0)));
    EXPECT_EQ(std::string(Point_label(out, 97, 1)).size(), std::string(Point_label(out, 0, 0)).size());
}

}  // namespace
}  // namespace site_test

}  // namespace misc_points_test_file
