// Local-menu lines with their key hints, the selection pop-up's title, the page hints and the
// settings/measures caption.
#include <gtest/gtest.h>

#include <string>

#include "Mmi/value_format.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/grid.h"
#include "Mmi/popup_list.h"
#include "Mmi/screens.h"
#include "Mmi/tests/gets_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace gets_local_menus_test_file {

namespace {

using gets_test::Gets_fixture;

// Each test sets the program's globals directly, serves one callback through the fixture and
// compares the text left in the line. These globals outlive a test, so TearDown puts back the page
// count, view flag, cursor field and first field before the base class finishes.
class LocalMenuGets : public Gets_fixture {
protected:
    void TearDown() override
    {
        total_pages = 0;
        view_qr7_rw = 0;
        dlg_save_location = -1;
        v_fld[0] = screen_field_default;
        Gets_fixture::TearDown();
    }
};

TEST_F(LocalMenuGets, LinesShowNumberPhraseAndKeyHint)
{
    dlg_save_location = -1;
    struct menu_case {
        uint16_t o;
        std::string shown;
    };
    // Numbers 1 to 8 each have a line; 0 and 9, just outside that range, must give empty text.
    const menu_case cases[] = {
        {1, "1  Help           (F1)"},              // the hint overwrites the padding after 13 characters
        {2, "2  Authorization  (F2)"},
        {3, "   3  Search         (F3)"},
        {4, "   4  Information    (F4)"},
        {5, "   5  Select         (F5)"},
        {6, "   \x7f  Previous       (Ctrl\x7f)"},
        {7, "   \x81  Next           (Ctrl\x81)"},
        {8, "Home  to Main Menu    "},
        {0, ""},
        {9, ""},
    };
    for (const auto& c : cases) {
        Serve(Get_local_menu_choice, 0, c.o);
        EXPECT_EQ(Text(), c.shown) << c.o;
    }
}

TEST_F(LocalMenuGets, HomeLeadsToTheMenuBarOfAScreenThatHasOne)
{
    screen_copy.field_count = 2;
    v_fld[0] = screen_field_default;
    v_fld[0].type = FT_ME;
    v_fld[1] = screen_field_default;
    struct home_case {
        int32_t cursor;
        const char* destination;
    };
    // Field 0 is the menu bar itself. With the cursor on it (0), Home goes on to the main menu;
    // from field 1, or with no field saved (-1), it goes to the bar first.
    const home_case cases[] = {{-1, "to Menu Bar"}, {1, "to Menu Bar"}, {0, "to Main Menu"}};
    for (const auto& c : cases) {
        dlg_save_location = c.cursor;
        Serve(Get_local_menu_choice, 0, 8);
        // The destination is padded to 16 characters, so "to Menu Bar" (11) gets 5 spaces and "to
        // Main Menu" (12) gets 4, and both lines are 22 long.
        EXPECT_EQ(Text(), std::string("Home  ") + c.destination + std::string(16 - std::string(c.destination).size(), ' '))
            << c.cursor;
    }
    // With no FT_ME field left, the same cursor of -1 that led to the menu bar above now leads to
    // the main menu.
    v_fld[0].type = FT_ST;
    dlg_save_location = -1;
    Serve(Get_local_menu_choice, 0, 8);
    EXPECT_EQ(Text(), "Home  to Main Menu    ");
}

TEST_F(LocalMenuGets, SelectionTitleIsCutAfterEightCharacters)
{
    // Only "Circuits", the first eight characters, follows "Select "; the choice is exactly eight
    // long and comes back whole.
    std::snprintf(selpop_title, sizeof selpop_title, "%s", "Circuits of rack");
    std::snprintf(selpop_choice, sizeof selpop_choice, "%s", "A1 Dairy");
    Serve(Get_selpop_title);
    EXPECT_EQ(Text(), "Select Circuits");
    Serve(Get_selpop_choice);
    EXPECT_EQ(Text(), "A1 Dairy");
}

TEST_F(LocalMenuGets, PageHints)
{
    total_pages = 3;
    struct page_case {
        int32_t page;
        const char* up;   // null: the line is hidden
    };
    // Page 2 of 3 has a previous page, yet its hint stays hidden: only the last page shows it.
    const page_case cases[] = {{1, nullptr}, {2, nullptr}, {3, "\"PG UP\" for previous 3/3"}};
    for (const auto& c : cases) {
        At(1, c.page);
        // Set anew for each case, because the callback hides a line by making its width 0.
        line.width = 30;
        Serve(Get_pageup_indicator, 0, 1);
        EXPECT_EQ(Text(), c.up ? c.up : "") << c.page;
        EXPECT_EQ(line.width, c.up ? 30 : 0) << c.page;
    }
    At(1, 1);
    Serve(Get_pagedown_indicator, 0, 1);
    EXPECT_EQ(Text(), "\"PG DN\" for more 1/3");
    // A single page has no page-up hint even on its last page.
    total_pages = 1;
    At(1, 1);
    Serve(Get_pageup_indicator, 0, 1);
    EXPECT_EQ(line.width, 0);
}

TEST_F(LocalMenuGets, CaptionFollowsTheDetailView)
{
    // Both flag values are served in one test, so the caption must follow the flag at each call.
    view_qr7_rw = 1;
    Serve(Get_measures_or_settings);
    EXPECT_EQ(Text(), "Settings");
    view_qr7_rw = 0;
    Serve(Get_measures_or_settings);
    EXPECT_EQ(Text(), "Measures");
}

}  // namespace

}  // namespace gets_local_menus_test_file
