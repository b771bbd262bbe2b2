// The script runner's select step on real menus: `select row ROW COL` reaches a line in a menu's
// second column, which Down and Up alone never land on, and a select that finds nothing names the
// lines it passed as the LCD shows them, in any display language.
#include "Mmi/tests/ui_task_fixture.h"

#include <string>

#include "Mmi/dispatch.h"
#include "Mmi/screens.h"
#include "ids/field_phrases.h"
#include "ids/screens.h"
#include "text/phrases.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace script_select_test_file {

namespace {

using kernel_test::Log_count;

class ScriptSelect : public ui_test::Ui_task_fixture {
protected:
    void TearDown() override
    {
        sram_language = 0;
        Ui_task_fixture::TearDown();
    }
};

// The Refrigeration menu holds two columns on its last row: Case Status 2 at columns 2-19 and
// Case Settings 2 at 21-38. A column of either is a line of that row; one between them is
// none, and the step fails.
TEST_F(ScriptSelect, SelectRowTakesTheColumnOfAnyLineOfTheRow)
{
    struct row {
        int column;
        bool found;
        int line_column;
    } rows[] = {{21, true, 21}, {38, true, 21}, {2, true, 2}, {19, true, 2}, {20, false, 0}};
    for (const row& r : rows) {
        const std::string step = "show 01-0001\nselect row 22 " + std::to_string(r.column) + "\n";
        ASSERT_EQ(Run(step) == 0, r.found) << step;
        if (!r.found) continue;
        EXPECT_EQ(int(v_fld[current_location].row), 22) << step;
        EXPECT_EQ(int(v_fld[current_location].column), r.line_column) << step;
    }
}

// A failed select quotes the lines the cursor passed in the log's own character set, which the
// terminal turns into UTF-8 once: the German main menu's first line arrives as the LCD shows it.
TEST_F(ScriptSelect, AFailedSelectQuotesTheLinesOnce)
{
    constexpr int GERMAN = 3;
    sram_language = GERMAN;
    ASSERT_NE(Run("key Home\nadvance 1\nselect \"XYZ\"\n"), 0);
    const std::string line = Get_phrase(FPH_Refrigeration);
    ASSERT_NE(line, "Refrigeration") << "the menu is shown in German";
    EXPECT_EQ(Log_count("the cursor passed \"" + line + "\""), 1);
}

}  // namespace

}  // namespace script_select_test_file
