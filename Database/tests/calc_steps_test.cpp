// The step check of calculated-point formulas and the restore command of a calculated point.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "Database/db_access.h"
#include "hooks/calc_steps.h"
#include "hooks/global_command_hook.h"
#include "hooks/hook_support.h"
#include "Database/point_tables.h"
#include "kernel/bytes.h"
#include "kernel/tests/kernel_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace calc_steps_test_file {

namespace {

using step = std::array<uint8_t, 8>;

step Step(uint8_t code, uint8_t type = 0, int16_t operand = 0, uint8_t t0 = 0, uint8_t t1 = 0, uint8_t t2 = 0,
          uint8_t t3 = 0)
{
    step s{code, type, 0, 0, t0, t1, t2, t3};
    put_u16le(s.data() + 2, uint16_t(operand));
    return s;
}

class Calc_steps : public kernel_test::Kernel_fixture {
protected:
    void SetUp() override
    {
        Kernel_fixture::SetUp();
        Db_rebuild_points();
    }
    static void Formula(int p, const std::vector<step>& steps)
    {
        for (int k = 1; k <= 13; ++k) {
            const step s = k <= int(steps.size()) ? steps[size_t(k - 1)] : step{};
            ASSERT_TRUE(Store_raw_direct(cal_formula_line, s.data(), 8, p, k));  // no editor
        }
    }
    static step Read(int p, int k)
    {
        step s{};
        Db_geta(s.data(), cal_formula_line, p, k);
        return s;
    }
};

TEST_F(Calc_steps, StepsAreTypedCompletedOrCleared)
{
    struct check_case {
        const char* name;
        std::vector<step> formula;
        int checked;  // the step whose result is compared
        step expected;
    };
    const check_case cases[] = {
        {"constant in F", {Step(104, 0, 800)}, 1, Step(104, 7, 800)},
        {"delta F", {Step(108, 0, 50)}, 1, Step(108, 8, 50)},
        {"plain number", {Step(101, 9, 5)}, 1, Step(101, 4, 5)},
        {"logic code", {Step(72, 0, 0)}, 1, Step(72, 2, 0)},
        {"true clears the tokens", {Step(140), Step(145, 0, 195, 238, 202)}, 2, Step(145, 2, 195)},
        {"copy of the marker keeps its type", {Step(104, 0, 1), Step(140, 9), Step(152, 0, 195)}, 3, Step(152, 9, 195)},
        {"copy of an earlier step", {Step(104, 0, 1), Step(151, 0, 195)}, 2, Step(151, 7, 195)},
        {"copy of a later step", {Step(152, 0, 195), Step(104, 0, 1)}, 1, Step(0)},
        {"calc of two temperatures is a delta", {Step(104, 0, 1), Step(104, 0, 2), Step(131, 0, 181, 246, 202)}, 3,
         Step(131, 8, 181, 246, 202)},
        {"calc of temperature and delta", {Step(104, 0, 1), Step(108, 0, 2), Step(131, 0, 181, 245, 202)}, 3,
         Step(131, 7, 181, 245, 202)},
        {"min of mixed units", {Step(104, 0, 1), Step(102, 0, 2), Step(124, 0, 181, 202)}, 3,
         Step(124, 4, 181, 202)},
        {"min of one unit", {Step(102, 0, 1), Step(102, 0, 2), Step(124, 0, 181, 202)}, 3, Step(124, 5, 181, 202)},
        {"calc reading itself", {Step(104, 0, 1), Step(131, 0, 182, 245, 201)}, 2, Step(0)},
        {"calc reading a later step", {Step(131, 0, 181, 245, 202), Step(104, 0, 1)}, 1, Step(0)},
        {"refrigerant out of range", {Step(104, 0, 700), Step(121, 0, 40, 9, 201, 9, 9)}, 2,
         Step(121, 5, 3, 0, 201)},
        {"refrigerant of a pressure", {Step(102, 0, 700), Step(121, 0, 7, 0, 201)}, 2, Step(121, 7, 7, 0, 201)},
        {"refrigerant of nothing usable", {Step(101, 0, 700), Step(121, 0, 7, 0, 201)}, 2, Step(121, 4, 7)},
        {"input of an undefined calculated point", {Step(77, 0, -5)}, 1, Step(77, 7, 0)},
        {"input of a free board point", {Step(77, 0, 200)}, 1, Step(77, 7, 0)},
        {"input beyond the board points", {Step(77, 0, 300)}, 1, Step(77, 7, 0)},
        {"token code as a step", {Step(221)}, 1, Step(0)},
        {"code outside the table", {Step(250)}, 1, Step(0)},
        {"marker and blank stay", {Step(63, 9, 7), Step(140, 9, 7)}, 2, Step(140, 9, 7)},
    };
    ASSERT_EQ(Db_putval(7, cal_formula_units, 6), AOK);
    for (const check_case& c : cases) {
        SCOPED_TRACE(c.name);
        Formula(1, c.formula);
        Check_misc_conversion_steps(1);
        EXPECT_EQ(Read(1, c.checked), c.expected);
    }
    // An input of a calculated point of the step's own point type stays.
    Formula(1, {Step(77, 0, -6)});
    Check_misc_conversion_steps(1);
    EXPECT_EQ(Read(1, 1), Step(77, 7, -6));
    Check_misc_conversion_steps(97);
    EXPECT_EQ(Log_count("ERROR: Check_misc_conversion_steps"), 1);
}

TEST_F(Calc_steps, RestoreCommandCopiesTheUndoBuffersOrRefuses)
{
    ASSERT_EQ(Db_puts("Walk-in door", cal_restore_desc), AOK);
    const std::vector<step> saved = {Step(72, 0, 0), Step(140), Step(151, 0, 195)};
    for (int k = 1; k <= 13; ++k) {
        const step s = k <= 3 ? saved[size_t(k - 1)] : step{};
        ASSERT_EQ(Db_puta(s.data(), cal_restore_line, k), AOK);
    }
    auto command = [](uint32_t point, uint32_t units, uint32_t style) {
        uint8_t cmd[32] = {};
        put_u32le(cmd, GLOBAL_COMMAND_RESTORE_FORMULA);
        put_u32le(cmd + 4, point);
        put_u32le(cmd + 8, units);
        put_u32le(cmd + 12, style);
        return Gl_puta(cmd, dbsy_global_command);
    };
    // Out of range or of the wrong class: refused, nothing changed.
    for (const auto& bad : {std::array<uint32_t, 3>{97, 2, 31}, {0, 2, 31}, {5, 74, 31}, {5, 2, 74},
                            {5, 249, 31}, {5, 2, 4}}) {
        EXPECT_EQ(command(bad[0], bad[1], bad[2]), 6);
        EXPECT_EQ(Db_getval(cal_formula_units, 5), 0);
    }
    EXPECT_EQ(command(5, 2, 33), AOK);
    EXPECT_EQ(Db_getval(cal_formula_units, 5), 2);
    // The forced first step lets the formula editor classify the restored formula: one input
    // copied when true is a clone.
    EXPECT_EQ(Db_getval(cal_formula_style, 5), 36);
    char desc[19] = {};
    Db_gets(desc, cal_formula_desc, 5);
    EXPECT_STREQ(desc, "Walk-in door");
    EXPECT_EQ(Read(5, 1), Step(72, 2, 0));  // checked: typed as a logic input
    EXPECT_EQ(Read(5, 3), Step(151, 2, 195));
    uint8_t cmd[32] = {};
    Db_geta(cmd, dbsy_global_command);
    EXPECT_EQ(int32_t(get_u32le(cmd)), -GLOBAL_COMMAND_RESTORE_FORMULA);

    // A restore whose second step lands where the point's formula has its result marker: every
    // step is stored as saved, none is lost to the editor's refusal of a write onto the marker.
    Formula(6, {Step(72, 0, 0), Step(140)});
    const std::vector<step> longer = {Step(72, 0, 0), Step(72, 0, 0), Step(140), Step(151, 0, 195)};
    for (int k = 1; k <= 13; ++k) {
        const step s = k <= 4 ? longer[size_t(k - 1)] : step{};
        ASSERT_EQ(Db_puta(s.data(), cal_restore_line, k), AOK);
    }
    EXPECT_EQ(command(6, 2, 33), AOK);
    EXPECT_EQ(Read(6, 2)[0], 72);
    EXPECT_EQ(Read(6, 3)[0], 140);
    EXPECT_EQ(Read(6, 4)[0], 151);

    // A formula its check refuses (steps under a received style, 35) is not restored: the point
    // keeps its steps, units, style and description.
    Formula(7, {Step(151, 0, 195), Step(140)});
    const step first = Read(7, 1), second = Read(7, 2);
    const int32_t units = Db_getval(cal_formula_units, 7), style = Db_getval(cal_formula_style, 7);
    ASSERT_NE(style, 35);
    EXPECT_EQ(command(7, 2, 35), 6);
    EXPECT_EQ(Read(7, 1), first);
    EXPECT_EQ(Read(7, 2), second);
    EXPECT_EQ(Read(7, 3), step{});
    EXPECT_EQ(Db_getval(cal_formula_units, 7), units);
    EXPECT_EQ(Db_getval(cal_formula_style, 7), style);
    Db_gets(desc, cal_formula_desc, 7);
    EXPECT_STREQ(desc, "");
}

}  // namespace

}  // namespace calc_steps_test_file
