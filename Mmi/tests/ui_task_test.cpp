// The user interface as the program runs it: a value typed on a screen through the task's key
// path is committed to the database and shown on the LCD.
#include "Mmi/tests/ui_task_fixture.h"

#include "Mmi/editor.h"

namespace {

using ui_test::Param_field;

class UiTaskTest : public ui_test::Ui_task_fixture {};

TEST_F(UiTaskTest, TypedValueIsCommittedAndShown)
{
    Db_putval(7, syst_main_screen);
    Open({Param_field(3, FT_IN, syst_main_screen)});
    ASSERT_EQ(Run("text 42\nkey Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(syst_main_screen), 42);
    EXPECT_NE(Cells(3).find("42"), std::string::npos) << Cells(3);
}

}  // namespace
