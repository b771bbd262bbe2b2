// The step up that a screen's entry function may ask for (auto_nav_up): after the screen
// changes the cursor moves up once from its start field, and the new screen is painted whole
// whether or not the step finds a field.
#include <gtest/gtest.h>

#include <string>

#include "Database/pnum.h"
#include "Mmi/painter.h"
#include "Mmi/screens.h"
#include "Mmi/tests/ui_task_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace auto_nav_up_test_file {

namespace {

class AutoNavUp : public ui_test::Ui_task_fixture {
protected:
    void TearDown() override
    {
        auto_nav_up = 0;
        Ui_task_fixture::TearDown();
    }
    // Two values on rows 5 and 7; field 0 (the start field) has `up` as its up neighbour.
    void Open_two_values(uint8_t up)
    {
        ASSERT_EQ(Db_putval(42, octl_generic_bvar), AOK);
        screen_field a = ui_test::Param_field(5, FT_IN, octl_generic_bvar);
        screen_field b = ui_test::Param_field(7, FT_IN, octl_generic_bvar);
        a.neighbour[1] = up;
        b.neighbour[3] = 0;
        auto_nav_up = 1;
        Open({a, b});
    }
};

TEST_F(AutoNavUp, StepUpLandsOnTheNeighbourAbove)
{
    Open_two_values(1);
    EXPECT_EQ(current_location, 1);
    EXPECT_EQ(auto_nav_up, 0);
    EXPECT_EQ(ui_test::Ui_task_fixture::Cells(5, 2), "42");
    EXPECT_EQ(ui_test::Ui_task_fixture::Cells(7, 2), "42");
}

TEST_F(AutoNavUp, StepThatFindsNoFieldStillPaintsTheScreen)
{
    Open_two_values(NO_NEIGHBOUR);
    EXPECT_EQ(current_location, 0);
    EXPECT_EQ(auto_nav_up, 0);
    EXPECT_EQ(ui_test::Ui_task_fixture::Cells(5, 2), "42");
    EXPECT_EQ(ui_test::Ui_task_fixture::Cells(7, 2), "42");
}

}  // namespace

}  // namespace auto_nav_up_test_file
