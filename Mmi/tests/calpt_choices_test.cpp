// The formula choices of the calculated-point screens: which elements, operands and tokens each
// slot of a formula line offers, and a choice committed through the running user interface.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hooks/hook_support.h"
#include "Database/engine_types.h"
#include "Database/pdef.h"
#include "Mmi/calpt_undo.h"
#include "Mmi/dispatch.h"
#include "Mmi/editor.h"
#include "Mmi/popup_list.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "site/calc_table.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace calpt_choices_test_file {

namespace {

using ui_test::Param_field;

constexpr uint16_t ARF_DYNLIST_CAL = 6693;
constexpr int POINT = 5;

class CalptChoicesTest : public ui_test::Ui_task_fixture {
protected:
    screen_field field{};

    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        for (int code = 0; code < CAL_ELEMENT_CODES; ++code)
            Db_putval(1, list_enable, code + 1);
        cur_dim.index[DIM_CALPT] = POINT;
    }
    void TearDown() override
    {
        Set_global_v_fld(nullptr);
        Ui_task_fixture::TearDown();
    }
    void Line(int line, uint8_t element, uint8_t kind = 0, int16_t operand = 0)
    {
        uint8_t l[8] = {element, kind, uint8_t(operand & 0xFF), uint8_t((operand >> 8) & 0xFF), 0, 0, 0, 0};
        Store_raw_direct(cal_formula_line, l, 8, POINT, line);  // as it stands, no editor
    }
    // The values slot b of line o offers.
    std::vector<int32_t> Choices(int o, int b, uint16_t pnum = cal_formula_line)
    {
        field = Param_field(8, FT_DY, pnum, 4);
        field.o = uint16_t(o);
        field.b = uint16_t(b);
        Set_global_v_fld(&field);
        edit_copy = {};
        Cal_list_callback(-2);
        return std::vector<int32_t>(dynlist_items, dynlist_items + dynlist_count);
    }
    static bool Has(const std::vector<int32_t>& v, int32_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }
};

TEST_F(CalptChoicesTest, FirstLineOffersOnlyElementsThatNeedNothingBefore)
{
    const std::vector<int32_t> v = Choices(1, 1);
    ASSERT_FALSE(v.empty());
    for (int32_t code : v)
        EXPECT_LT(code, 121) << "code " << code;
    for (int code : {121, 122, 123, 133, 62})
        EXPECT_FALSE(Has(v, code)) << code;
    for (int code : {61, 72, 77, 101})
        EXPECT_TRUE(Has(v, code)) << code;
}

TEST_F(CalptChoicesTest, ElementsFollowTheResultsBeforeThem)
{
    Line(1, 77, 7);  // a temperature
    Line(2, 79, 9);  // a humidity
    const std::vector<int32_t> v = Choices(3, 1);
    for (int code : {121, 122, 123, 124, 131, 133})
        EXPECT_TRUE(Has(v, code)) << code;
    Db_putval(0, list_enable, 122 + 1);
    EXPECT_FALSE(Has(Choices(3, 1), 122)) << "a disabled element is never offered";
}

// Each element that needs results before it, by the lines before it: "Refrig" one of kind 5 or
// 7, "Dewpoint" and "Wetbulb" one of kind 7 and one of kind 9, "Logic" two operands of any
// class, the others from "Refrig" on two numeric operands.
TEST_F(CalptChoicesTest, ElementsNeedingResultsAreOfferedByWhatStandsBefore)
{
    struct before_case {
        const char* name;
        uint8_t first, first_kind, second, second_kind;  // lines 1 and 2 (0: empty)
        bool refrig, dewpoint, logic, calc;
    };
    const before_case cases[] = {
        {"a pressure alone", 75, 5, 0, 0, true, false, false, false},
        {"a temperature alone", 77, 7, 0, 0, true, false, false, false},
        {"a humidity alone", 79, 9, 0, 0, false, false, false, false},
        {"temperature and on/off input", 77, 7, 72, 101, true, false, true, false},
        {"temperature and humidity", 77, 7, 79, 9, true, true, true, true},
    };
    for (const auto& c : cases) {
        Line(1, c.first, c.first_kind);
        Line(2, c.second, c.second_kind);
        const int o = c.second ? 3 : 2;
        const std::vector<int32_t> v = Choices(o, 1);
        EXPECT_EQ(Has(v, 121), c.refrig) << c.name;
        EXPECT_EQ(Has(v, 122), c.dewpoint) << c.name;
        EXPECT_EQ(Has(v, 123), c.dewpoint) << c.name;
        EXPECT_EQ(Has(v, 133), c.logic) << c.name;
        EXPECT_EQ(Has(v, 131), c.calc) << c.name;
        EXPECT_TRUE(Has(v, 77)) << c.name;
    }
}

// A formula's end: its own line offers "<Insert>" alone while a free line follows and the line
// is below 10; after it only the elements that stand beyond an end and the results of lines.
TEST_F(CalptChoicesTest, EndOfFormulaLimitsTheChoices)
{
    Line(1, 77, 7);
    Line(2, 140);
    const std::vector<int32_t> after = Choices(3, 1);
    ASSERT_FALSE(after.empty());
    for (int32_t code : after)
        EXPECT_TRUE(code <= 63 || code > 140) << code;
    EXPECT_TRUE(Has(after, 151));
    EXPECT_TRUE(Has(after, 159));
    EXPECT_FALSE(Has(after, 77));

    EXPECT_EQ(Choices(2, 1), std::vector<int32_t>{62});
    Line(2, 0);
    Line(9, 140);
    EXPECT_EQ(Choices(9, 1), std::vector<int32_t>{62});
    Line(9, 0);
    Line(10, 140);
    EXPECT_TRUE(Choices(10, 1).empty()) << "no room to insert from line 10";
}

// The unit of a point is offered only while nothing depends on it or is bound to it; a new
// point is chosen among those without a unit.
TEST_F(CalptChoicesTest, UnitChoiceOnlyForAFreePoint)
{
    std::vector<int32_t> units = Choices(0, 0, cal_formula_units);
    ASSERT_GE(units.size(), 2u);
    EXPECT_EQ(units.front(), 0);
    EXPECT_EQ(units[1], 2) << "the unit elements start at OI";
    Db_putval(int32_t(1u << 31), cal_depend_per_calpt, POINT, 3);  // point 96
    EXPECT_TRUE(Choices(0, 0, cal_formula_units).empty());
    Db_putval(0, cal_depend_per_calpt, POINT, 3);
    EXPECT_FALSE(Choices(0, 0, cal_formula_units).empty());

    Db_putval(7, cal_formula_units, 1);
    Db_putval(2, cal_formula_units, 95);
    const std::vector<int32_t> points = Choices(0, 0, 0);
    EXPECT_EQ(points.size(), 94u);
    EXPECT_EQ(points.front(), 2);
    EXPECT_FALSE(Has(points, 95));
    EXPECT_TRUE(Has(points, 96)) << "the last point";
}

TEST_F(CalptChoicesTest, RefrigerantLineOffersTheRefrigerants)
{
    Line(1, 75, 5);
    Line(2, 121);
    EXPECT_EQ(Choices(2, 3).size(), 38u);
}

TEST_F(CalptChoicesTest, SensorElementOffersPointsOfItsUnitOnly)
{
    Db_putval(7, cal_formula_units, 9);  // a temperature calculated point: offered
    Db_putval(9, cal_formula_units, 10); // a humidity one: not
    Line(1, 77);
    std::vector<int32_t> v = Choices(1, 3);
    EXPECT_EQ(v.front(), 0);
    EXPECT_TRUE(Has(v, -9));
    EXPECT_FALSE(Has(v, -10));
    // A point this one depends on would make a loop.
    Db_putval(int32_t(1u << 8), cal_depend_per_calpt, POINT, 1);
    EXPECT_FALSE(Has(Choices(1, 3), -9));
}

TEST_F(CalptChoicesTest, TokensOfCalcAndLogic)
{
    Line(1, 77, 7);
    Line(2, 72, 101);
    Line(3, 131);
    std::vector<int32_t> calc = Choices(3, 4);
    EXPECT_TRUE(Has(calc, 245));
    EXPECT_FALSE(Has(calc, 221)) << "no logical operator in a calculation";
    Line(3, 133, 0, 182);  // logic on line 2, an on/off input
    std::vector<int32_t> logic = Choices(3, 4);
    EXPECT_TRUE(Has(logic, 221));
    EXPECT_FALSE(Has(logic, 245));
}

TEST_F(CalptChoicesTest, UnitsChoiceCommitsThroughTheUserInterface)
{
    Db_putval(0, cal_formula_units, POINT);
    screen_field f = Param_field(4, FT_DY, cal_formula_units, 10);
    f.arf = ARF_DYNLIST_CAL;
    Open({f});
    dynlist_tkn = 5;
    cur_dim.index[DIM_CALPT] = POINT;
    ASSERT_EQ(Run("key +/-\nkey Down\nadvance 1\n"), 0);
    EXPECT_EQ(Cells(4, 2), "OI");
    ASSERT_EQ(Run("key Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(cal_formula_units, POINT), 2);
}

}  // namespace

}  // namespace calpt_choices_test_file
