// Screen history and navigation: links and menus walked and unwound by Escape, pages turned
// by keys and by arrows, Home and the start screen, the fall-backs of an empty history, a full
// history, and an integer edit restored on the way back.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/defaults.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/editor.h"
#include "Mmi/history.h"
#include "Mmi/mmi_task.h"
#include "Mmi/popup_list.h"
#include "text/lcd_charset.h"
#include "Mmi/lcd_setup.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/message_box.h"
#include "Mmi/moi.h"
#include "Mmi/msg_line.h"
#include "Mmi/painter.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "kernel/shell.h"
#include "testsupport/lcd_image.h"
#include "Mmi/tests/screen_packing.h"
#include "ids/field_phrases.h"
#include "ids/screens.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace history_test_file {

namespace {

constexpr uint16_t SCN_LIST = 5702;

using screen_packing::Pack_fields;

// A field showing a phrase in column 0, linked to screen link, with up/down neighbours.
screen_field Line(uint8_t row, uint16_t phrase, uint16_t link = 0, uint8_t up = NO_NEIGHBOUR,
                  uint8_t down = NO_NEIGHBOUR, uint8_t type = FT_ST)
{
    screen_field f = screen_field_default;
    f.row = row;
    f.column = 0;
    f.width = 10;
    f.g = 0;
    f.type = type;
    f.n = 1;
    f.object = phrase;
    f.link = link;
    f.neighbour[1] = up;
    f.neighbour[3] = down;
    return f;
}

struct test_screen {
    std::vector<uint8_t> fields;
    screen_rec rec{};
};

class HistoryTest : public ::testing::Test {
protected:
    std::map<uint16_t, test_screen> screens;
    std::vector<const screen_rec*> table;

    void SetUp() override
    {
        Db_fill_defaults();
        Shell_services s{};
        s.vprint = [](const char*, va_list) { return 0; };
        s.update_lcd_window = [] {};
        s.repaint_lcd = [] {};
        Install_shell_services(s);
        bAmxStyle = 1;
        Init_lcd(nullptr, nullptr);
        mmi_init_counter = 2;
        msg_line = {};
        msg_box = {};
        popup_list = {};
        dialog_screen = prev_dialog_screen = nullptr;
        dlg_save_location = -1;
        End_edit_field();
        table.assign(SCN_COUNT, nullptr);
        // Main menu: a link to A on row 2.
        Add(SCN_00_0001, {Line(2, FPH_Alarms, SCN_01_0312)});
        // A: two lines, the second linked to B.
        Add(SCN_01_0312, {Line(2, FPH_Alarms, 0, 1, 1), Line(3, FPH_Account, SCN_01_0313, 0, 0)});
        Add(SCN_01_0313, {Line(2, FPH_Account, SCN_LIST)});
        // A paged list: its second line wraps down to the first; it continues on itself.
        Add(SCN_LIST, {Line(2, FPH_Alarms, 0, 1, 1), Line(3, FPH_Account, 0, 0, 0)}, 2, SCN_LIST);
        History_reset();
        Refresh_screen();
    }
    void TearDown() override
    {
        History_reset();  // no later test starts at the depth this one left
        Register_screen_table(nullptr, 0);
        current_screen = nullptr;
        Set_global_v_fld(nullptr);
        Reset_shell_services();
    }
    void Add(uint16_t id, const std::vector<screen_field>& fields, uint8_t attribute = 0,
             uint16_t next_page = 0)
    {
        test_screen& s = screens[id];
        s.fields = Pack_fields(fields);
        s.rec.fields = s.fields.data();
        s.rec.fields_size = static_cast<uint16_t>(s.fields.size());
        s.rec.field_count = static_cast<uint8_t>(fields.size());
        s.rec.group = 1;
        s.rec.number = id;
        s.rec.attribute = attribute;
        s.rec.next_page = next_page;
        s.rec.title = "Test";
        table[id - SCN_FIRST] = &s.rec;
        Register_screen_table(table.data(), SCN_COUNT);
    }
    void Key(uint8_t key)
    {
        Dispatch_key(key);
        Refresh_screen();
    }
    void Cursor_to(uint8_t n)
    {
        Set_cursor_field(n);
        Refresh_screen();
    }
    std::string Row(int row) { return lcd_image::Text_row(*cur_lcd_frame, row).substr(0, 10); }
};

TEST_F(HistoryTest, LinksPushAndEscapeReturnsToEachLevelWithItsCursor)
{
    Key(KEY_ENTER);
    ASSERT_EQ(current_screen_id, SCN_01_0312);
    Key(KEY_DOWN);
    ASSERT_EQ(current_location, 1);
    Key(KEY_ENTER);
    EXPECT_EQ(current_screen_id, SCN_01_0313);
    EXPECT_EQ(scr_depth, 2);
    EXPECT_EQ(Row(2), "Account   ");
    EXPECT_TRUE(History_contains(SCN_01_0312));
    EXPECT_FALSE(History_contains(SCN_01_0313)) << "the current screen is not a saved level";
    Key(KEY_ESC);
    EXPECT_EQ(current_screen_id, SCN_01_0312);
    EXPECT_EQ(current_location, 1) << "the cursor returns to the line that was entered";
    EXPECT_EQ(Row(3), "Account   ");
    Key(KEY_ESC);
    EXPECT_EQ(current_screen_id, SCN_00_0001);
    EXPECT_EQ(scr_depth, 0);
    EXPECT_EQ(Row(2), "Alarms    ");
}

TEST_F(HistoryTest, MenuItemReplacesTheMenuUnlessAskedToPushIt)
{
    Add(SCN_00_0001, {Line(2, FPH_Alarms, SCN_01_0312, 255, 255, FT_ME)});
    History_reset();
    Refresh_screen();
    Enter_field(1);
    EXPECT_EQ(current_screen_id, SCN_01_0312);
    EXPECT_EQ(scr_depth, 0);
    Go_to_screen(SCN_00_0001);
    Refresh_screen();
    special_push_stack = 1;
    Enter_field(1);
    EXPECT_EQ(current_screen_id, SCN_01_0312);
    EXPECT_EQ(scr_depth, 2);
    EXPECT_EQ(screen_history[1].screen, SCN_00_0001);
    EXPECT_EQ(special_push_stack, 0);
}

// Escape from "Configure Rack Info" opened from the rack list returns to the rack's own
// configuration menu, on its start line, when the rack has suction groups; otherwise to the list.
TEST_F(HistoryTest, EscapeFromRackInfoOfARackWithGroupsGoesToItsMenu)
{
    Add(SCN_09_0101, {Line(2, FPH_Alarms, SCN_01_1003)});
    Add(SCN_01_1003, {Line(2, FPH_Account)});
    Add(SCN_01_0906, {Line(2, FPH_Alarms, 0, 1, 1), Line(3, FPH_Account, 0, 0, 0)});
    screens[SCN_01_0906].rec.start_line = 1;
    cur_dim.index[DIM_RK] = 2;
    struct {
        int groups;
        uint16_t back_to;
        int cursor, depth;
    } cases[] = {{1, SCN_01_0906, 1, 2}, {0, SCN_09_0101, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.groups);
        ASSERT_EQ(Db_putval(c.groups, refr_num_of_sctn_grps_per_rack, 2), AOK);
        History_reset();
        Go_to_screen(SCN_09_0101);
        Refresh_screen();
        Key(KEY_ENTER);
        ASSERT_EQ(current_screen_id, SCN_01_1003);
        ASSERT_EQ(scr_depth, 2);
        Key(KEY_ESC);
        EXPECT_EQ(current_screen_id, c.back_to);
        EXPECT_EQ(current_location, c.cursor);
        EXPECT_EQ(page_num, 1);
        EXPECT_EQ(scr_depth, c.depth);
    }
    Db_putval(0, refr_num_of_sctn_grps_per_rack, 2);
}

TEST_F(HistoryTest, PagesPushOneLevelEachAndEscapeLeavesAllOfThem)
{
    Go_to_screen(SCN_LIST);
    Refresh_screen();
    Key(KEY_PGDN);
    Cursor_to(1);
    Key(KEY_PGDN);
    EXPECT_EQ(page_num, 3);
    EXPECT_EQ(scr_depth, 3);
    Key(KEY_PGUP);
    EXPECT_EQ(page_num, 2);
    EXPECT_EQ(current_location, 1) << "page 2 keeps the line the cursor stood on";
    Key(KEY_PGDN);
    Key(KEY_ESC);
    EXPECT_EQ(current_screen_id, SCN_00_0001);
    EXPECT_EQ(page_num, 1);
    EXPECT_EQ(scr_depth, 0);
}

TEST_F(HistoryTest, DownPastTheLastLineTurnsThePageOnlyWithArrowNavigation)
{
    struct { int32_t arrow_nav; int32_t page; } cases[] = {{1, 2}, {0, 1}};
    for (auto c : cases) {
        History_reset();
        Db_putval(c.arrow_nav, syst_arrow_nav);
        Go_to_screen(SCN_LIST);
        Refresh_screen();
        Cursor_to(1);
        Key(KEY_DOWN);
        EXPECT_EQ(page_num, c.page) << c.arrow_nav;
        if (page_num == 1) {
            EXPECT_EQ(current_location, 0) << "the cursor wraps to the first line";
        }
        // Up on the first line of a later page turns back (with arrow navigation); on page 1
        // it never turns a page: the cursor wraps to the last line.
        if (page_num == 2) {
            Cursor_to(0);
            Key(KEY_UP);
            EXPECT_EQ(page_num, 1);
        }
        Cursor_to(0);
        Key(KEY_UP);
        EXPECT_EQ(page_num, 1) << c.arrow_nav;
        EXPECT_EQ(current_location, 1) << c.arrow_nav;
    }
    Db_putval(0, syst_arrow_nav);
}

// With arrow navigation, a walk that ends on the cursor's own cell (a line that is its own
// neighbour) turns the page both ways; a walk that ends on another field of the same row only
// moves the cursor there.
TEST_F(HistoryTest, ArrowWalkBackToTheSameCellTurnsThePageButASameRowNeighbourDoesNot)
{
    Db_putval(1, syst_arrow_nav);
    Add(SCN_LIST, {Line(2, FPH_Alarms, 0, 0, 0)}, 2, SCN_LIST);
    History_reset();
    Go_to_screen(SCN_LIST);
    Refresh_screen();
    Key(KEY_DOWN);
    EXPECT_EQ(page_num, 2) << "Down back onto the same line turns to the next page";
    Key(KEY_UP);
    EXPECT_EQ(page_num, 1) << "Up back onto the same line turns to the previous page";

    screen_field left = Line(2, FPH_Alarms, 0, 1, 1);
    screen_field right = Line(2, FPH_Account, 0, 0, 0);
    right.column = 20;
    Add(SCN_LIST, {left, right}, 2, SCN_LIST);
    History_reset();
    Go_to_screen(SCN_LIST);
    Refresh_screen();
    Key(KEY_PGDN);
    ASSERT_EQ(page_num, 2);
    Cursor_to(0);
    Key(KEY_DOWN);
    EXPECT_EQ(page_num, 2);
    EXPECT_EQ(current_location, 1) << "Down onto the next field of the row moves the cursor";
    Key(KEY_UP);
    EXPECT_EQ(page_num, 2);
    EXPECT_EQ(current_location, 0) << "Up onto the next field of the row moves the cursor";
    Db_putval(0, syst_arrow_nav);
}

TEST_F(HistoryTest, HomeAlternatesBetweenTheStartScreenAndTheMainMenu)
{
    Add(5833, {Line(2, FPH_Alarms)});
    Add(SCN_00_0001, {Line(2, FPH_Alarms, SCN_01_0312, 255, 255, FT_ME)});
    Db_putval(1, syst_main_screen);
    History_reset();
    Select_start_screen();
    Refresh_screen();
    EXPECT_EQ(current_screen_id, 5833);
    Key(KEY_HOME);
    EXPECT_EQ(current_screen_id, SCN_00_0001);
    Key(KEY_HOME);
    EXPECT_EQ(current_screen_id, 5833);
    Db_putval(0, syst_main_screen);
    Key(KEY_HOME);
    EXPECT_EQ(current_screen_id, SCN_00_0001);
    Key(KEY_HOME);
    EXPECT_EQ(current_screen_id, SCN_00_0001);
}

TEST_F(HistoryTest, StartScreenFallsBackWhenItsGroupIsGoneAndPortalWinsWhileLocked)
{
    Db_putval(9, syst_main_screen);  // suction group 4, on no rack
    Select_start_screen();
    EXPECT_EQ(current_screen_id, SCN_00_0001);
    EXPECT_EQ(Db_getval(syst_main_screen), 0);
    Db_putval(1, syst_auth_view_enable);
    Db_putval(2, syst_main_screen);
    Select_start_screen();
    EXPECT_EQ(current_screen_id, 5618);
}

TEST_F(HistoryTest, EscapeOnAnEmptyHistoryFallsBackByScreen)
{
    struct { uint16_t from, to; int32_t depth; } cases[] = {
        {5730, 5622, 2}, {5833, SCN_00_0001, 0}, {6028, SCN_00_0001, 0},
        {SCN_04_1004, SCN_04_1004, 0}, {SCN_01_0312, SCN_01_0312, 0}};
    for (auto c : cases) {
        History_reset();
        current_screen_id = c.from;
        EXPECT_EQ(History_back(1), 2);
        EXPECT_EQ(current_screen_id, c.to) << c.from;
        EXPECT_EQ(scr_depth, c.depth) << c.from;
    }
    History_reset();
    current_screen_id = 5730;
    History_back(1);
    EXPECT_EQ(screen_history[0].screen, SCN_00_0001);
    EXPECT_EQ(screen_history[1].screen, 5621);
    EXPECT_EQ(screen_history[1].cursor, 1);
}

TEST_F(HistoryTest, AFullHistoryRefusesTheNextPushAndKeepsItsLevels)
{
    for (int i = 0; i < HISTORY_MAX_DEPTH; ++i) {
        current_screen_id = static_cast<uint16_t>(SCN_FIRST + i);
        ASSERT_EQ(History_push(1), 0);
    }
    current_screen_id = SCN_01_0313;
    EXPECT_EQ(History_push(1), 1);
    EXPECT_EQ(scr_depth, HISTORY_MAX_DEPTH);
    EXPECT_EQ(screen_history[HISTORY_MAX_DEPTH - 1].screen, SCN_FIRST + HISTORY_MAX_DEPTH - 1);
    EXPECT_EQ(Set_return_callback([](int32_t) {}), 1);
    Go_to_screen(SCN_01_0312);  // still changes the screen, unsaved
    EXPECT_EQ(current_screen_id, SCN_01_0312);
    EXPECT_EQ(scr_depth, HISTORY_MAX_DEPTH);
}

TEST_F(HistoryTest, BackToTheNewestLevelChangesNothingAndDeeperPopsToIt)
{
    Go_to_screen(SCN_01_0312);
    Go_to_screen(SCN_01_0313);
    Go_to_screen(SCN_LIST);
    History_back_to(SCN_01_0313);
    EXPECT_EQ(current_screen_id, SCN_LIST);
    EXPECT_EQ(scr_depth, 3);
    History_back_to(SCN_01_0312);
    EXPECT_EQ(current_screen_id, SCN_01_0313) << "the screen opened from A is current";
    EXPECT_EQ(scr_depth, 2);
}

TEST_F(HistoryTest, AnIntegerEditOpenWhenLeavingIsRestoredOnReturn)
{
    edit_mode = EDIT_OPEN;
    edit_copy.value.kind = LINE_KIND_INT;
    edit_copy.value.value = 3;
    Go_to_screen(SCN_01_0312);
    EXPECT_EQ(edit_mode, EDIT_NONE);
    edit_copy.value.value = 0;
    History_back(1);
    EXPECT_EQ(edit_location, 0);
    EXPECT_EQ(edit_copy.value.value, 3);
    EXPECT_EQ(edit_copy.value.kind, LINE_KIND_INT);
}

// Only an integer-kind value (the list editors' selections among them) is saved with the level:
// an open decimal or text edit is dropped, and the return restores nothing into the copy.
TEST_F(HistoryTest, OnlyAnIntegerKindEditIsSavedWithTheLevel)
{
    struct {
        uint32_t kind;
        int32_t restored_location;
    } cases[] = {{LINE_KIND_INT, 0}, {LINE_KIND_FLOAT, -1}, {LINE_KIND_TEXT, -1}};
    for (const auto& c : cases) {
        History_reset();
        Refresh_screen();
        edit_mode = EDIT_OPEN;
        edit_copy.value.kind = c.kind;
        edit_copy.value.value = 0x41200000;  // 10.0 as a float
        Go_to_screen(SCN_01_0312);
        EXPECT_EQ(screen_history[0].edit_restore, c.kind == LINE_KIND_INT ? 1 : 0) << c.kind;
        edit_copy.value.kind = LINE_KIND_TEXT;
        edit_copy.value.value = 7;
        History_back(1);
        EXPECT_EQ(edit_location, c.restored_location) << c.kind;
        EXPECT_EQ(edit_copy.value.value, c.kind == LINE_KIND_INT ? 0x41200000 : 7) << c.kind;
    }
}

// A screen opened from a dialog is left back to the screen beneath it, the cursor on the line
// from which the dialog was called rather than the dialog's own line.
TEST_F(HistoryTest, ReturnFromAScreenOpenedInADialogLandsOnTheDialogsLine)
{
    Go_to_screen(SCN_01_0312);
    Refresh_screen();
    ASSERT_EQ(current_location, 0);
    dlg_save_location = 1;
    Go_to_screen(SCN_01_0313);
    Refresh_screen();
    EXPECT_EQ(screen_history[1].cursor, 1);
    Key(KEY_ESC);
    EXPECT_EQ(current_screen_id, SCN_01_0312);
    EXPECT_EQ(current_location, 1);
    EXPECT_EQ(dlg_save_location, -1);
}

// A callback registered on the first page of a list serves its further pages too: a screen
// opened from page 2 gets it for its selection dialogs.
TEST_F(HistoryTest, ReturnCallbackFollowsTheListToItsFurtherPages)
{
    const dynlist_func cb = [](int32_t) {};
    Go_to_screen(SCN_LIST);
    Refresh_screen();
    ASSERT_EQ(Set_return_callback(cb), 0);
    Change_page(3);
    Refresh_screen();
    ASSERT_EQ(page_num, 2);
    EXPECT_EQ(screen_history[scr_depth].list_callback, cb);
    Go_to_screen(SCN_01_0313);
    Refresh_screen();
    EXPECT_EQ(history_list_callback, cb);
}

// A menu item on page 2 of a paged menu replaces the menu with all its pages: Escape from the
// item's screen goes back past the menu to the screen that opened it.
TEST_F(HistoryTest, MenuItemOnALaterPageReplacesEveryPageOfTheMenu)
{
    constexpr uint16_t SCN_PAGED_MENU = SCN_LIST + 2;
    Add(SCN_PAGED_MENU, {Line(2, FPH_Account, SCN_01_0313, 255, 255, FT_ME)}, 2, SCN_PAGED_MENU);
    Go_to_screen(SCN_01_0312);
    Refresh_screen();
    Go_to_screen(SCN_PAGED_MENU);
    Refresh_screen();
    Change_page(3);
    Refresh_screen();
    ASSERT_EQ(page_num, 2);
    ASSERT_EQ(scr_depth, 3);
    Enter_field(1);
    Refresh_screen();
    EXPECT_EQ(current_screen_id, SCN_01_0313);
    EXPECT_EQ(scr_depth, 2);
    EXPECT_EQ(page_num, 1);
    Key(KEY_ESC);
    EXPECT_EQ(current_screen_id, SCN_01_0312);
    EXPECT_EQ(scr_depth, 1);
}

// Landing on a menu icon of the icon rows 20 and 21 shows its caption centred; an icon on any
// other row shows none.
TEST_F(HistoryTest, IconCaptionOnlyOnTheIconRows)
{
    Build_moi_names();
    const uint16_t icon = Name_to_moi("ICO_AUTHORIZATION");
    ASSERT_NE(icon, 0);
    struct {
        uint8_t row;
        const char* caption;
    } cases[] = {
        {19, ""},
        {20, "             Authorization"},  // (40 - 13) / 2 blanks
        {21, "             Authorization"},
    };
    for (const auto& c : cases) {
        screen_field item = Line(c.row, FPH_Alarms, 0, 0, 255, FT_ME);
        item.object = icon;
        Add(SCN_01_0312, {Line(2, FPH_Alarms, 0, 255, 1), item});
        History_reset();
        Go_to_screen(SCN_01_0312);
        Refresh_screen();
        Cursor_to(0);
        msg_line = {};
        Key(KEY_DOWN);
        ASSERT_EQ(current_location, 1) << int(c.row);
        EXPECT_STREQ(msg_line.text, c.caption) << int(c.row);
    }
}

// On a screen with menu items, Home leaves for the start screen only from a menu item: from
// any other line it does nothing, so the user is not thrown out of a screen by a stray key.
TEST_F(HistoryTest, HomeLeavesAMenuScreenOnlyFromAMenuItem)
{
    Add(SCN_01_0313, {Line(2, FPH_Account, 0, 255, 1), Line(20, FPH_Alarms, SCN_01_0312, 0, 255, FT_ME)});
    Go_to_screen(SCN_01_0312);
    Refresh_screen();
    Go_to_screen(SCN_01_0313);
    Refresh_screen();
    Cursor_to(0);
    Key(KEY_HOME);
    EXPECT_EQ(current_screen_id, SCN_01_0313);
    EXPECT_EQ(scr_depth, 2);
    Cursor_to(1);
    Key(KEY_HOME);
    EXPECT_EQ(current_screen_id, HOME_SCREEN_ID);
    EXPECT_EQ(scr_depth, 0);
}

TEST_F(HistoryTest, ReturnCallbackReachesTheScreensOpenedFromItsLevel)
{
    const dynlist_func cb = [](int32_t) {};
    Go_to_screen(SCN_01_0312);
    Refresh_screen();
    ASSERT_EQ(Set_return_callback(cb), 0);
    Go_to_screen(SCN_LIST);
    Refresh_screen();
    EXPECT_EQ(history_list_callback, cb);
    Change_page(3);
    ASSERT_EQ(page_num, 2);
    History_back(1);
    EXPECT_EQ(history_list_callback, cb) << "page 1 was opened from the level of the callback";
    History_back(1);
    EXPECT_EQ(history_list_callback, nullptr);
}

}  // namespace

}  // namespace history_test_file
