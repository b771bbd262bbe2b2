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
constexpr uint16_t GEF_GET_CALPT_CELL = 4781, PUF_PUT_CALPT_CELL = 5209;  // the formula cells' own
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
    // Opens a screen of the one field f with the editor's list action, and its list on the
    // second entry.
    void Open_list_on_second_entry(screen_field f)
    {
        f.arf = ARF_DYNLIST_CAL;
        Open({f});
        dynlist_tkn = 5;
        cur_dim.index[DIM_CALPT] = POINT;
        ASSERT_EQ(Run("key +/-\nkey Down\nadvance 1\n"), 0);
    }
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

// The slots after the operand (4 to 7) by the class each accepts. The formula before line 5: a
// pressure (kind 5, class 1), a temperature (kind 7, class 3), a humidity (kind 9, class 5) and an
// on/off input (class 101). A numeric element (flag 0) takes numeric operands (class 100); a
// logical one the class of the line its operand refers to (181-189), else any. Slots 4 and 6
// (line bytes 4 and 6) offer operators (numeric ones only for "Calc", comparisons only in slot
// 6), slots 5 and 7 and the elements 124-126 the earlier lines; after a comparison in slot 4 the
// rest is logical, and "Off" may follow an "=" as the argument after it.
TEST_F(CalptChoicesTest, TokenSlotsOfferWhatTheirClassAccepts)
{
    Line(1, 75, 5);
    Line(2, 77, 7);
    Line(3, 79, 9);
    Line(4, 72, 101);
    using v = std::vector<int32_t>;
    const v arithmetic{0, 245, 246, 247, 248};
    const v comparisons{0, 231, 232, 234, 235, 237, 238};
    const v numeric_operators{0, 231, 232, 234, 235, 237, 238, 245, 246, 247, 248};
    const v every_operator{0, 221, 222, 231, 232, 234, 235, 237, 238, 245, 246, 247, 248};
    const v logical_operators{0, 221, 222};
    struct slot_case {
        const char* name;
        uint8_t element;
        int16_t operand;      // bytes 2 and 3
        uint8_t byte4, byte6;  // the operators in slots 4 and 6
        int slot;
        v want;
    };
    const slot_case cases[] = {
        {"Calc, slot 4", 131, 0, 0, 0, 4, arithmetic},
        {"Calc, slot 6", 131, 0, 0, 0, 6, arithmetic},
        {"Calc, slot 5: numeric lines", 131, 0, 0, 0, 5, {0, 201, 202, 203}},
        {"Calc, slot 7: numeric lines", 131, 0, 0, 0, 7, {0, 201, 202, 203}},
        {"Calc after a comparison, slot 6", 131, 0, 234, 0, 6, {0}},
        {"Calc after a comparison, slot 7", 131, 0, 234, 0, 7, {0, 204}},
        {"Calc after a comparison, slot 7 after =", 131, 0, 234, 234, 7, {0, 204, 215}},
        {"Logic on a temperature, slot 4", 133, 182, 0, 0, 4, numeric_operators},
        {"Logic on a temperature, slot 6", 133, 182, 0, 0, 6, comparisons},
        {"Logic on a temperature, slot 5", 133, 182, 0, 0, 5, {0, 201, 202, 203}},
        {"Logic on a temperature, slot 5 after =", 133, 182, 234, 0, 5, {0, 201, 202, 203}},
        {"Logic on a temperature after a comparison, slot 6", 133, 182, 234, 0, 6, logical_operators},
        {"Logic on a temperature after +, slot 6", 133, 182, 245, 0, 6, comparisons},
        {"Logic on an input, slot 4", 133, 184, 0, 0, 4, logical_operators},
        {"Logic on an input, slot 5", 133, 184, 0, 0, 5, {0, 204}},
        {"Logic on an input, slot 5 after =", 133, 184, 234, 0, 5, {0, 204, 215}},
        {"Logic on an input, slot 7 after =", 133, 184, 0, 234, 7, {0, 204, 215}},
        {"Logic on 180 (no line), slot 4", 133, 180, 0, 0, 4, every_operator},
        {"Logic on 180 (no line), slot 6", 133, 180, 0, 0, 6, {0, 221, 222, 231, 232, 234, 235, 237, 238}},
        {"Logic on 180 (no line), slot 5", 133, 180, 0, 0, 5, {0, 201, 202, 203, 204}},
        {"Logic on 181 + 256 (no line), slot 4", 133, 181 + 256, 0, 0, 4, every_operator},
        {"Min, slot 4: lines, not operators", 124, 0, 0, 0, 4, {0, 201, 202, 203}},
        {"Avg, slot 6: lines, not operators", 126, 0, 0, 0, 6, {0, 201, 202, 203}},
        {"Refrig, slot 4: pressures and temperatures", 121, 0, 0, 0, 4, {0, 201, 202}},
        {"Refrig, slot 7", 121, 0, 0, 0, 7, {0, 201, 202}},
        {"Dewpoint, slot 5: humidities", 122, 0, 0, 0, 5, {0, 203}},
        {"Wetbulb, slot 6: humidities", 123, 0, 0, 0, 6, {0, 203}},
    };
    for (const slot_case& c : cases) {
        uint8_t l[8] = {c.element, 0, uint8_t(c.operand & 0xFF), uint8_t((c.operand >> 8) & 0xFF), c.byte4, 0, c.byte6, 0};
        Store_raw_direct(cal_formula_line, l, 8, POINT, 5);
        EXPECT_EQ(Choices(5, c.slot), c.want) << c.name;
    }
}

// The argument slot of "Refrig" names each earlier pressure or temperature by its unit and line,
// the unit first ("psi" in three columns, or a blank and the two of the temperature) and the
// line's reference from the fourth column.
TEST_F(CalptChoicesTest, RefrigerantArgumentRowsShowTheUnitOfEachLine)
{
    Line(1, 75, 5);
    Line(2, 77, 7);
    Line(3, 79, 9);
    Line(5, 121, 0, 3);
    screen_field f = Param_field(4, FT_DY, cal_formula_line, 12);
    f.o = 5;
    f.b = 4;
    f.gef = GEF_GET_CALPT_CELL;
    f.puf = PUF_PUT_CALPT_CELL;
    Open_list_on_second_entry(f);
    EXPECT_EQ(Cells(4, 12), "psi: SI 1   ");
    ASSERT_EQ(Run("key Down\nadvance 1\n"), 0);
    EXPECT_EQ(Cells(4, 12), " \xC2\xB0" "F: SI 2  ");  // the degree sign as the LCD text holds it
}

TEST_F(CalptChoicesTest, UnitsChoiceCommitsThroughTheUserInterface)
{
    Db_putval(0, cal_formula_units, POINT);
    Open_list_on_second_entry(Param_field(4, FT_DY, cal_formula_units, 10));
    EXPECT_EQ(Cells(4, 2), "OI");
    ASSERT_EQ(Run("key Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(cal_formula_units, POINT), 2);
}

}  // namespace

}  // namespace calpt_choices_test_file
