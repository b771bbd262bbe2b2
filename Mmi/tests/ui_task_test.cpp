// The user interface as the program runs it: a value typed on a screen through the task's key
// path is committed to the database and shown on the LCD.
#include "Mmi/tests/ui_task_fixture.h"

#include "Mmi/editor.h"
#include "Mmi/painter.h"
#include "ids/field_phrases.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace ui_task_test_file {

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

// A label the screen starts on, beside the value it names: the cursor starts on the first field
// it may stop at, so a digit opens that value's editor at once and Enter stores it. A screen of
// labels takes no value from the keys.
TEST_F(UiTaskTest, CursorStartsOnTheFirstValueWhenTheStartLineIsALabel)
{
    screen_field label = screen_field_default;
    label.row = 3;
    label.column = 1;
    label.width = 8;
    label.type = FT_ST;
    label.e = 0;
    label.n = 0;
    label.object = FPH_Temperature;
    Db_putval(7, syst_main_screen);
    Open({label, Param_field(3, FT_IN, syst_main_screen)});
    EXPECT_EQ(current_location, 1);
    ASSERT_EQ(Run("text 42\nkey Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(syst_main_screen), 42);
    EXPECT_NE(Cells(3).find("42"), std::string::npos) << Cells(3);

    Open({label, label});
    ASSERT_EQ(Run("text 5\nkey Enter\nkey Down\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(syst_main_screen), 42);
    EXPECT_EQ(edit_mode, EDIT_NONE);
}

}  // namespace

}  // namespace ui_task_test_file
