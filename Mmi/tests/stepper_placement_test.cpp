// The Stepper Outputs list and the Stepper Setup screen: a row's Step entry picks its output
// (row plus the page offset), the setup lines write the picked output's settings, and the range
// code 64 is kept for stepper outputs.
#include <gtest/gtest.h>

#include <string>

#include "Database/db_access.h"
#include "Database/index_args.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/msg_line.h"
#include "Mmi/tests/conditions_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace stepper_placement_test_file {

namespace {

using cond_test::Conditions_fixture;

class StepperScreens : public Conditions_fixture {
protected:
    // Three variable outputs listed as the Stepper Outputs entry lists them: the count first.
    static constexpr int POINTS[] = {4, 7, 9};
    static void List_outputs()
    {
        ASSERT_EQ(Db_putval(3, list_mmi_bp, 1), AOK);
        for (int k = 0; k < 3; ++k) ASSERT_EQ(Db_putval(POINTS[k], list_mmi_bp, k + 2), AOK);
    }
    static void Enter(int32_t v)
    {
        Reset_line_value();
        line_value.kind = LINE_KIND_INT;
        line_value.value = v;
    }
};

TEST_F(StepperScreens, TheSettingGoesToThePickedOutputOnly)
{
    struct Case {
        uint16_t o;
        int32_t page, fpp;
        int picked;  // position in the list; 0: none
    };
    for (const Case& c : {Case{1, 1, 12, 1}, Case{3, 1, 12, 3}, Case{1, 2, 2, 3}}) {
        Fresh_database();
        List_outputs();
        At(c.o, c.page, c.fpp);
        Set_list_mmi_bp_dim();
        EXPECT_EQ(Db_getval(list_dim1), c.picked);
        At(0);
        line.pnum = anlg_step_rate;
        Enter(250);
        Save_anlg_step_parms();
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(Db_getval(anlg_step_rate, BPINDEX, POINTS[k]), k + 1 == c.picked ? 250 : 0)
                << "row " << c.o << " page " << c.page << " point " << POINTS[k];
        // The count in front of the list is no board point.
        EXPECT_EQ(Db_getval(anlg_step_rate, BPINDEX, 3), 0);
        Get_anlg_step_parms();
        EXPECT_EQ(line_value.value, 250);
    }
}

// With no output picked (0, or a pick past the three listed) the line shows no output's
// setting, not that of point 3 (the count in front of the list), and a value typed is refused
// in words and written nowhere.
TEST_F(StepperScreens, NoPickWritesNothing)
{
    for (int32_t dim : {0, 4}) {
        Fresh_database();
        List_outputs();
        ASSERT_EQ(Db_putval(777, anlg_max_steps, BPINDEX, 3), AOK);
        ASSERT_EQ(Db_putval(dim, list_dim1), AOK);
        At(0);
        line.pnum = anlg_max_steps;
        Get_anlg_step_parms();
        EXPECT_EQ(line_value.value, 0) << dim;
        msg_line.text[0] = 0;
        Enter(2500);
        Save_anlg_step_parms();
        EXPECT_NE(std::string(msg_line.text).find("Invalid: not accepted"), std::string::npos) << dim;
        for (int bp : {4, 7, 9}) EXPECT_EQ(Db_getval(anlg_max_steps, BPINDEX, bp), 0) << dim << " " << bp;
        EXPECT_EQ(Db_getval(anlg_max_steps, BPINDEX, 3), 777) << dim;
    }
}

TEST_F(StepperScreens, RangeCode64OnlyForSteppers)
{
    struct Case {
        int32_t kind, entered, stored;
    };
    for (const Case& c : {Case{64, 3, 64}, Case{64, 64, 64}, Case{3, 64, 3}, Case{3, 5, 5}}) {
        Fresh_database();
        List_outputs();
        ASSERT_EQ(Db_putval(c.kind, anlg_value_type, BPINDEX, POINTS[1]), AOK);
        At(2, 1, 12);
        line.pnum = anlg_value_type;
        Enter(c.entered);
        Put_VO_range_fld();
        EXPECT_EQ(Db_getval(anlg_value_type, BPINDEX, POINTS[1]), c.stored) << c.kind << " " << c.entered;
    }
}

}  // namespace

}  // namespace stepper_placement_test_file
