// The calculated-point formula hooks against worked examples: the result marker, deleting and
// inserting with step references renumbered, metric codes kept as their imperial twins, the
// tidy-up, style templates and detection, received points, the unit class and the value handed
// to the carrying board point.
#include <array>
#include <vector>

#include "hooks/bp_num_hook.h"
#include "hooks/calc_steps.h"
#include "hooks/formula_hooks.h"
#include "hooks/hook_support.h"
#include "Database/point_tables.h"
#include "Database/tests/engine_fixture.h"
#include "kernel/bytes.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace formula_hooks_test_file {

namespace {

using step = std::array<uint8_t, 8>;

step S(uint8_t code, int16_t operand = 0, uint8_t b4 = 0, uint8_t b5 = 0)
{
    step s{code, 0, 0, 0, b4, b5, 0, 0};
    put_u16le(s.data() + 2, uint16_t(operand));
    return s;
}

constexpr int P = 4;              // the calculated point edited
constexpr uint8_t LOGIC = 2;      // units: logic
constexpr uint8_t SI_F = 7;       // units: sensor in degrees F

class Formula_hooks : public engine_test::Engine {
protected:
    void SetUp() override
    {
        Engine::SetUp();
        Db_rebuild_points();
    }
    // Units and a formula stored as they stand (no editor) and checked, the rest empty.
    static void Formula(uint8_t units, const std::vector<step>& steps)
    {
        ASSERT_TRUE(Store_direct(cal_formula_units, units, P));
        for (int k = 1; k <= 13; ++k) {
            const step s = k <= int(steps.size()) ? steps[size_t(k - 1)] : step{};
            ASSERT_TRUE(Store_raw_direct(cal_formula_line, s.data(), 8, P, k));
        }
        Check_misc_conversion_steps(P);
    }
    static int Edit(int k, const step& s) { return Db_puta(s.data(), cal_formula_line, P, k); }
    static step Read(int k)
    {
        step s{};
        Db_geta(s.data(), cal_formula_line, P, k);
        return s;
    }
    static int Code(int k) { return Read(k)[0]; }
    static int Operand(int k) { return int16_t(get_u16le(Read(k).data() + 2)); }
    static std::vector<int> Codes()
    {
        std::vector<int> c;
        for (int k = 1; k <= 13; ++k) c.push_back(Code(k));
        return c;
    }
};

TEST_F(Formula_hooks, ResultMarker)
{
    const std::vector<step> f = {S(72), S(71), S(63), S(140), S(144, 181), S(63), S(145, 195)};
    Formula(LOGIC, f);
    EXPECT_EQ(Edit(11, S(140)), VAL);
    EXPECT_EQ(Code(11), 0);
    EXPECT_EQ(Edit(1, S(140)), VAL) << "step 1 computes: it is never the marker";
    EXPECT_EQ(Code(1), 72);
    EXPECT_EQ(Edit(4, S(63)), VAL);  // the marker itself is not overwritten
    EXPECT_EQ(Code(4), 140);
    ASSERT_EQ(Edit(3, S(140)), AOK);
    int markers = 0;
    for (int c : Codes()) markers += c == 140;
    EXPECT_EQ(markers, 1);
    EXPECT_EQ(Code(3), 140);
    EXPECT_EQ(Code(4), 63);
    // Step 10 is the last step the marker may take.
    ASSERT_EQ(Edit(10, S(140)), AOK);
    EXPECT_EQ(Code(10), 140);
    EXPECT_EQ(Code(3), 63);
}

TEST_F(Formula_hooks, DeleteAndInsertRenumberTheReferences)
{
    struct edit_case {
        const char* name;
        std::vector<step> formula;
        int at;
        step written;
        std::vector<int> codes;  // steps 1.. after the edit
        int check_step, operand;  // a step whose 16-bit operand is checked (0 none)
    };
    const edit_case cases[] = {
        {"deleting step 2 of a copy of step 3",
         {S(104, 10), S(104, 20), S(104, 30), S(140), S(153, 195)}, 2, S(61), {104, 104, 140, 152}, 0, 0},
        {"deleting the copied step empties the copy",
         {S(104, 10), S(104, 20), S(104, 30), S(140), S(153, 195)}, 3, S(61), {104, 104, 140, 63, 0}, 0, 0},
        {"inserting before a compared step",
         {S(72), S(71), S(140), S(144, 182), S(63), S(145, 195)}, 2, S(62), {72, 63, 71, 140, 144, 145, 0}, 5, 183},
        {"inserting on a placeholder changes nothing",
         {S(72), S(63), S(140), S(144, 181), S(63), S(145, 195)}, 2, S(62), {72, 63, 140, 144, 63, 145}, 4, 181},
        {"clearing a step drops its references",
         {S(72), S(71), S(140), S(144, 182), S(63), S(145, 195)}, 2, S(0), {72, 63, 140, 144, 63, 145}, 4, 0},
    };
    for (const edit_case& c : cases) {
        SCOPED_TRACE(c.name);
        Formula(LOGIC, c.formula);
        ASSERT_EQ(Edit(c.at, c.written), AOK);
        for (size_t k = 0; k < c.codes.size(); ++k) EXPECT_EQ(Code(int(k) + 1), c.codes[k]) << "step " << k + 1;
        if (c.check_step != 0) {
            EXPECT_EQ(Operand(c.check_step), c.operand);
        }
    }
    // No room to insert: refused, the formula as it was.
    std::vector<step> full;
    for (int k = 1; k <= 9; ++k) full.push_back(S(71));
    full.push_back(S(140));
    full.push_back(S(145, 195));
    Formula(LOGIC, full);
    EXPECT_EQ(Edit(2, S(62)), VAL);
    EXPECT_EQ(Code(10), 140);
}

TEST_F(Formula_hooks, CodesAreCompletedAndKeptOnTheirSide)
{
    struct code_case {
        const char* name;
        int at;
        step written;
        int status;
        step expected;  // result type aside
    };
    const std::vector<step> f = {S(77), S(63), S(140), S(63), S(151, 195)};
    const code_case cases[] = {
        {"SI degrees C is kept as SI degrees F", 1, S(78), AOK, S(77)},
        {"Number Bar as Number psi", 1, S(103, 55), AOK, S(102, 55)},
        {"a deciding code before the marker", 1, S(145), VAL, S(77)},
        {"a reading code after the marker", 5, S(77), VAL, S(151, 195)},
        {"refrigerant from the nearest pressure or temperature", 2, S(121), AOK, S(121, 3, 0, 201)},
        {"refrigerant number out of range", 2, S(121, 40, 0, 201), AOK, S(121, 3, 0, 201)},
    };
    for (const code_case& c : cases) {
        SCOPED_TRACE(c.name);
        Formula(SI_F, f);
        EXPECT_EQ(Edit(c.at, c.written), c.status);
        step got = Read(c.at);
        got[1] = 0;
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(Formula_hooks, ScheduleStepsComeInPairs)
{
    Formula(LOGIC, {S(72), S(63), S(140), S(63), S(151, 195)});
    ASSERT_EQ(Edit(2, S(114)), AOK);
    EXPECT_EQ(Code(2), 114);
    EXPECT_EQ(Read(2)[5], 127);
    EXPECT_EQ(Code(3), 115);
    EXPECT_EQ(Read(3)[5], 255);
    EXPECT_EQ(Code(4), 140);
    EXPECT_EQ(Db_getval(cal_formula_style, P), 34);
    EXPECT_EQ(Edit(3, S(71)), VAL);  // the companion is not edited
    ASSERT_EQ(Edit(2, S(0)), AOK);   // clearing the schedule removes its companion
    EXPECT_EQ(Codes(), (std::vector<int>{72, 63, 140, 151, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(Formula_hooks, StylesWriteTheirTemplateAndAreDetected)
{
    struct style_case {
        uint8_t units;
        int style;
        int detected;
        std::vector<int> codes;
    };
    const style_case cases[] = {
        {LOGIC, 31, 31, {71, 63, 140, 144, 63, 145}},
        {LOGIC, 32, 32, {77, 104, 104, 63, 140, 145, 144, 63}},
        {LOGIC, 33, 33, {72, 71, 63, 140, 144, 145, 63}},
        {LOGIC, 34, 34, {114, 115, 63, 140, 63, 151}},
        {LOGIC, 36, 36, {71, 63, 140, 63, 151}},
        {SI_F, 41, 41, {77, 77, 71, 63, 140, 63, 151, 152}},
        {SI_F, 42, 42, {77, 77, 124, 63, 140, 63, 153}},
        {SI_F, 44, 44, {77, 77, 126, 63, 140, 63, 153}},
        {SI_F, 47, 47, {77, 63, 140, 63, 151}},
    };
    for (const style_case& c : cases) {
        SCOPED_TRACE(c.style);
        Formula(c.units, {});
        ASSERT_TRUE(Store_direct(cal_formula_style, 0, P));
        ASSERT_EQ(Db_putval(c.style, cal_formula_style, P), AOK);
        for (size_t k = 0; k < c.codes.size(); ++k) EXPECT_EQ(Code(int(k) + 1), c.codes[k]) << "step " << k + 1;
        EXPECT_EQ(Db_getval(cal_formula_style, P), c.detected);
    }
    // Cut-in/cut-out: the two number steps hold 800 and 700.
    Formula(LOGIC, {});
    ASSERT_EQ(Db_putval(32, cal_formula_style, P), AOK);
    EXPECT_EQ(Operand(2), 800);
    EXPECT_EQ(Operand(3), 700);
    // Refused: no style, a style of the other class.
    EXPECT_EQ(Db_putval(30, cal_formula_style, P), VAL);
    EXPECT_EQ(Db_putval(41, cal_formula_style, P), VAL);
    EXPECT_EQ(Db_getval(cal_formula_style, P), 32);
}

TEST_F(Formula_hooks, ReceivedPointsAndUnitClasses)
{
    Formula(LOGIC, {});
    ASSERT_EQ(Db_putval(35, cal_formula_style, P), AOK);
    EXPECT_EQ(Code(1), 0);
    EXPECT_EQ(Edit(1, S(72)), VAL);
    ASSERT_EQ(Edit(1, S(0)), AOK);
    EXPECT_EQ(Db_getval(cal_formula_style, P), 35);

    // A units change to the other class writes that class's generic formula; units 0 clear it.
    ASSERT_TRUE(Store_direct(cal_formula_style, 0, P));
    ASSERT_EQ(Db_putval(SI_F, cal_formula_units, P), AOK);
    EXPECT_EQ(Db_getval(cal_formula_style, P), 41);
    EXPECT_EQ(Code(1), 77);
    ASSERT_EQ(Db_puts("Freezer avg", cal_formula_desc, P), AOK);
    ASSERT_EQ(Db_putval(0, cal_formula_units, P), AOK);
    EXPECT_EQ(Code(1), 0);
    EXPECT_EQ(Db_getval(cal_formula_style, P), 0);
    char desc[20] = {};
    Db_gets(desc, cal_formula_desc, P);
    EXPECT_STREQ(desc, "");
    EXPECT_EQ(Db_putval(3, cal_formula_units, P), VAL);  // names no point type
    ASSERT_TRUE(Store_direct(dbsy_cal_bp_index, 12, P));
    EXPECT_EQ(Db_putval(LOGIC, cal_formula_units, P), VAL);  // carried by a board point
}

TEST_F(Formula_hooks, ValueIsHandedToTheCarryingPoint)
{
    ASSERT_TRUE(Store_direct(dbsy_cal_bp_index, 12, P));
    ASSERT_TRUE(Store_direct(dbsy_cal_node_type, 2, P));
    ASSERT_EQ(Db_putfval(1.5f, anlg_calibration, BPINDEX, 12), AOK);
    ASSERT_EQ(Db_putval(205, cal_point_value, P), AOK);
    EXPECT_EQ(Db_getval(anlg_current_value, BPINDEX, 12), 22);  // 20.5 + 1.5
    ASSERT_EQ(Db_putval(2, anlg_override_status, BPINDEX, 12), AOK);
    ASSERT_EQ(Db_putval(100, cal_point_value, P), AOK);
    EXPECT_EQ(Db_getval(anlg_current_value, BPINDEX, 12), 22);  // overridden: kept

    ASSERT_TRUE(Store_direct(dbsy_cal_node_type, 0, P));
    ASSERT_EQ(Db_putval(7, cal_point_value, P), AOK);
    EXPECT_EQ(Db_getval(digi_current_value, BPINDEX, 12), 1);
    EXPECT_EQ(Db_getval(cal_last_change, P), Db_getval(syst_current_tot_sec));
}

}  // namespace

}  // namespace formula_hooks_test_file
