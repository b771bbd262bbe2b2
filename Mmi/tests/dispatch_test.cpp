// The callback dispatchers: standing answers for ids outside a family, the generated tables,
// the reset of the value record and the point-limit message after a put function.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "Database/db_access.h"
#include "Database/defaults.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/lcd_setup.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/message_box.h"
#include "Mmi/moi.h"
#include "text/phrases.h"
#include "Mmi/screens.h"
#include "network/network.h"
#include "Mmi/icons.h"
#include "Mmi/audit.h"
#include "network/devices/device_library.h"
#include "network/devices/device_views.h"
#include "Mmi/grid.h"
#include "Mmi/mmi_task.h"
#include "Mmi/editor.h"
#include "Mmi/history.h"
#include "network/nodes/node_requests.h"
#include "Mmi/popup_list.h"
#include "Mmi/msg_line.h"
#include "Mmi/painter.h"
#include "text/phrase_lists.h"
#include "Mmi/value_format.h"
#include "Database/image.h"
#include "Database/pdef.h"
#include "kernel/shell.h"
#include "kernel/timer.h"
#include "ids/screens.h"
#include "testsupport/source_dir.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace dispatch_test_file {

namespace {

class DispatchTest : public ::testing::Test {
protected:
    screen_field fld{};
    void SetUp() override
    {
        Db_fill_defaults();
        fld = screen_field_default;
        Set_global_v_fld(&fld);
        draw_messagebox = 0;
        erase_messagebox = 0;
        // A logged-in user on a screen he may change: the dispatchers are the subject here.
        Db_putval(0, syst_auth_level, int(this_uconn));
        screen_access_result = 0;
    }
    void TearDown() override { Set_global_v_fld(nullptr); }
};

TEST_F(DispatchTest, IdsOutsideAFamilyTakeTheStandingAnswer)
{
    struct { mmi_object_id id; } outside[] = {{0}, {5000}, {FIRST_VIF - 1}, {LAST_MOI}};
    for (auto c : outside)
        EXPECT_EQ(Call_vif(c.id), 1) << c.id;
    EXPECT_EQ(Call_kef(0, KEY_ESC), 0);
    EXPECT_EQ(Call_puf(0), 0);
    EXPECT_EQ(Call_enf(FIRST_KEF), 0);
    first_entry_into_page = 0;
    EXPECT_EQ(Call_exf(FIRST_ENF), 0);
    EXPECT_EQ(first_entry_into_page, 1) << "an id outside the exit family runs nothing but marks the next entry";
}

TEST_F(DispatchTest, TablesHoldTheNamedMembersAtTheirIds)
{
    EXPECT_EQ(vif_table[0], &yes_func);
    EXPECT_EQ(gef_table[0], &Get_mmi_fld);
    EXPECT_EQ(puf_table[0], &Put_mmi_fld);
    EXPECT_EQ(arf_table[0], &Set_dim2);
    EXPECT_EQ(enf_table[0], &ChkIfShutdownSchedNext);
    EXPECT_EQ(kef_table[0], &Prev_next_refr_circuit_status);
    EXPECT_EQ(exf_table[0], &Clear_page_offset);
    EXPECT_EQ(arf_table[Name_to_moi("ARF_Clear_test_keys") - FIRST_ARF], &Clear_test_keys);
    // Standing behaviour of members not yet written; no_func hides its line.
    EXPECT_EQ(Call_vif(Name_to_moi("VIF_yes_func")), 1);
    EXPECT_EQ(Call_vif(Name_to_moi("VIF_no_func")), 0);
    EXPECT_EQ(Call_kef(FIRST_KEF, KEY_ESC), 0);
}

TEST_F(DispatchTest, EntryClearsAndExitSetsFirstEntry)
{
    first_entry_into_page = 1;
    EXPECT_EQ(Call_enf(FIRST_ENF), 1);
    EXPECT_EQ(first_entry_into_page, 0);
    EXPECT_EQ(Call_exf(FIRST_EXF), 1);
    EXPECT_EQ(first_entry_into_page, 1);
}

TEST_F(DispatchTest, ActionResetsTheContextEvenForAnUnknownId)
{
    dynlist_callback = [](int32_t) {};
    dynlist_tkn = 9;
    special_push_stack = 1;
    EXPECT_EQ(Call_arf(0), 0);
    EXPECT_EQ(dynlist_callback, nullptr);
    EXPECT_EQ(dynlist_tkn, 5);
    EXPECT_EQ(special_push_stack, 0);
}

// A screen of settings or configuration audits its changes from the action on; a general screen
// never does, whatever its action asks for.
TEST_F(DispatchTest, ActionAuditsOnlyOnAScreenThatIsNotGeneral)
{
    constexpr mmi_object_id AUDIT_CHANGES = 6686, AUDIT_FORCED = 6687, DYNLIST_CAL = 6693;
    struct {
        uint8_t attribute;
        mmi_object_id action;
        uint8_t audit;
    } cases[] = {{1, DYNLIST_CAL, 1}, {2, DYNLIST_CAL, 1}, {1, AUDIT_FORCED, 2},
                 {SCREEN_GENERAL, AUDIT_CHANGES, 0}, {SCREEN_GENERAL, AUDIT_FORCED, 0}};
    for (const auto& c : cases) {
        screen_copy.attribute = c.attribute;
        audit_mode = 7;
        EXPECT_EQ(Call_arf(c.action), 1);
        EXPECT_EQ(audit_mode, c.audit) << int(c.attribute) << " " << c.action;
    }
    screen_copy.attribute = SCREEN_GENERAL;
    audit_mode = 0;
    dynlist_callback = nullptr;
}

TEST_F(DispatchTest, PutOverThePointLimitOpensTheAnalogBoxOnceAndClearsTheCount)
{
    fld.pnum = erro_bp_alloc;
    line_value.kind = LINE_KIND_INT;
    line_value.value = 5;
    ASSERT_EQ(Call_puf(FIRST_PUF), 1);
    EXPECT_EQ(Db_getval(erro_bp_alloc), 0);
    EXPECT_EQ(draw_messagebox, 1);
    EXPECT_NE(std::strstr(msg_box.text, Get_phrase(3389)), nullptr);
}

// The ten-thousands digit names the kind of point that ran out; a digit without a kind opens
// nothing, and the count is cleared either way.
TEST_F(DispatchTest, PointLimitBoxNamesTheKindThatRanOut)
{
    fld.pnum = erro_bp_alloc;
    line_value.kind = LINE_KIND_INT;
    struct {
        int32_t count;
        uint16_t phrase;  // 0: no box
    } cases[] = {{10005, 3390}, {20001, 3391}, {30000, 0}};
    for (const auto& c : cases) {
        draw_messagebox = 0;
        msg_box.text[0] = 0;
        line_value.value = c.count;
        ASSERT_EQ(Call_puf(FIRST_PUF), 1) << c.count;
        EXPECT_EQ(Db_getval(erro_bp_alloc), 0) << c.count;
        EXPECT_EQ(draw_messagebox, c.phrase ? 1 : 0) << c.count;
        if (c.phrase) {
            EXPECT_NE(std::strstr(msg_box.text, Get_phrase(c.phrase)), nullptr) << c.count;
        }
    }
    draw_messagebox = 0;
}

// A boxed line asks for its frame, square or round by its justification, before its member.
TEST_F(DispatchTest, BoxedLinesAskForTheirFrame)
{
    struct {
        uint8_t justification, artwork;
    } cases[] = {{JUST_BOXED, 3}, {JUST_BOXED2, 4}, {JUST_LEFT, 0}};
    for (const auto& c : cases) {
        text_artwork = 0;
        fld.type = FT_ST;
        fld.justification = c.justification;
        Call_gef(0);
        EXPECT_EQ(text_artwork, c.artwork) << int(c.justification);
    }
    text_artwork = 0;
}

TEST_F(DispatchTest, LineValueResetKeepsWidestLimits)
{
    line_value.value = 7;
    line_value.minimum = 0;
    std::strcpy(line_value.text, "x");
    Reset_line_value();
    EXPECT_EQ(line_value.value, 0);
    EXPECT_EQ(line_value.minimum, INT32_MIN);
    EXPECT_EQ(line_value.maximum, INT32_MAX);
    EXPECT_STREQ(line_value.text, "");
    Set_line_value_float(-2.5f);
    EXPECT_FLOAT_EQ(Line_value_float(), -2.5f);
}

// ---- key and click dispatch on a small hand-made screen ----

screen_field Field(uint8_t row, uint8_t col, uint8_t width, uint8_t n, uint16_t object = 0)
{
    screen_field f = screen_field_default;
    f.row = row;
    f.column = col;
    f.width = width;
    f.n = n;
    f.object = object;
    f.type = FT_ST;
    f.vif = 0;
    f.gef = 0;
    f.puf = 0;
    f.event_flags = 0;
    return f;
}

screen_text Text(uint8_t row, uint8_t col, uint8_t width, uint16_t phrase)
{
    screen_text t = screen_text_default;
    t.row = row;
    t.column = col;
    t.width = width;
    t.phrase = phrase;
    t.justification = JUST_LEFT;
    return t;
}

class KeyDispatchTest : public DispatchTest {
protected:
    std::vector<const screen_rec*> table;
    screen_rec dialog_a{}, dialog_b{}, f2_dialog{}, main_menu{};
    void SetUp() override
    {
        DispatchTest::SetUp();
        sram_language = 0;
        msg_line = {};
        msg_box = {};
        popup_list = {};
        edit_mode = EDIT_NONE;
        arrow_keys = 1;
        current_screen = nullptr;
        dialog_screen = prev_dialog_screen = nullptr;
        dlg_v_fld_offset = dlg_f_fld_offset = 0;
        refresh_mode = 0;
        screen_refresh_hook = nullptr;
        page_num = 1;
        current_location = 0;
        goto_location = -1;
        goto_popup_row = 0;
        node_request = {};
        key_idx_alt = 0;
        audit_mode = 0;
        screen_copy = {};
        for (auto* r : {&dialog_a, &dialog_b, &f2_dialog, &main_menu}) {
            *r = {};
            r->group = DIALOG_GROUP;
        }
        main_menu.group = 1;
        table.assign(SCN_COUNT, nullptr);
        table[6100 - SCN_FIRST] = &dialog_a;
        table[6101 - SCN_FIRST] = &dialog_b;
        table[6278 - SCN_FIRST] = &f2_dialog;
        table[SCN_00_0001 - SCN_FIRST] = &main_menu;
        main_menu.number = 7;
        Register_screen_table(table.data(), SCN_COUNT);
        // Cursor field, a second field, a "PG DN" for more text field, a "PG UP" static text,
        // a page bar and an editable-looking grid.
        v_fld[0] = Field(3, 0, 10, 1);
        v_fld[1] = Field(5, 0, 10, 1);
        v_fld[2] = Field(20, 30, 5, 0, 2272);
        v_fld[3] = Field(22, 10, 10, 0);
        v_fld[3].event_flags = FLD_EVENT_PAGEBAR;
        screen_copy.field_count = 4;
        f_fld[0] = Text(21, 0, 5, 2273);
        screen_copy.text_count = 1;
        std::strcpy(msg_line.text, "F1=Help  F6=Next   x");
    }
    void TearDown() override
    {
        Register_screen_table(nullptr, 0);
        current_screen = nullptr;
        current_screen_id = SCN_00_0001;
        dialog_screen = prev_dialog_screen = nullptr;
        popup_list = {};
        edit_mode = EDIT_NONE;
        audit_mode = 0;
        screen_copy = {};
        for (int i = 0; i < 10; ++i) {
            v_fld[i] = screen_field_default;
            f_fld[i] = screen_text_default;
        }
        Reset_shell_services();
        DispatchTest::TearDown();
    }
    uint8_t Click(uint8_t key, int row, int col)
    {
        mmi_click_row = row;
        mmi_click_col = col;
        return Translate_click(key);
    }
};

TEST_F(KeyDispatchTest, ClicksOnTheScreenBecomeKeys)
{
    struct { uint8_t key; int row, col, page; uint8_t expect; const char* what; } cases[] = {
        {KEY_LCLICK, 3, 4, 1, KEY_ENTER, "left on the cursor field"},
        {KEY_RCLICK, 3, 4, 1, KEY_RCLICK_FIELD, "right on the cursor field"},
        {KEY_RCLICK_SHIFTED, 3, 4, 1, KEY_RCLICK_SHIFT, "shifted right on the cursor field"},
        {KEY_LCLICK, 5, 9, 1, KEY_GOTO, "another field becomes the target"},
        {KEY_LCLICK, 5, 10, 1, 0, "just past a field's width: nothing"},
        {KEY_RCLICK, 5, 10, 1, KEY_ESC, "right click on nothing"},
        {KEY_LCLICK, 20, 32, 1, KEY_PGDN, "PG DN for more text field"},
        {KEY_LCLICK, 21, 2, 1, KEY_PGUP, "PG UP static text"},
        {KEY_LCLICK, 22, 10, 1, KEY_PAGEBAR_FIRST, "page bar first column"},
        {KEY_LCLICK, 22, 19, 1, KEY_PAGEBAR_LAST, "page bar last column"},
        {KEY_RCLICK, 22, 14, 1, KEY_RCLICK, "page bar middle: the click key itself"},
        {KEY_LCLICK, 23, 5, 1, KEY_F1, "soft key F1 on its label"},
        {KEY_LCLICK, 23, 13, 1, 130, "soft key F6 is 130"},
        {KEY_LCLICK, 23, 19, 1, 0, "message line text that is not a label"},
        {KEY_LCLICK, 0, 20, 3, KEY_PGUP, "title row on page 3"},
        {KEY_LCLICK, 0, 20, 2, KEY_PGUP, "title row on page 2"},
        {KEY_LCLICK, 0, 20, 1, KEY_ESC, "title row on page 1"},
        {KEY_LCLICK, 24, 0, 1, 0, "row outside the LCD"},
        {KEY_LCLICK, 3, -1, 1, 0, "column outside the LCD"},
        {KEY_ENTER, 3, 4, 1, KEY_ENTER, "other keys pass"},
    };
    for (const auto& c : cases) {
        page_num = c.page;
        goto_location = -1;
        EXPECT_EQ(Click(c.key, c.row, c.col), c.expect) << c.what;
    }
    Click(KEY_LCLICK, 5, 1);
    EXPECT_EQ(goto_location, 1);
    EXPECT_EQ(goto_popup_row, 0);
    v_fld[0].event_flags = 0;
    Click(KEY_LCLICK, 3, 1);
    EXPECT_TRUE(v_fld[0].event_flags & FLD_EVENT_CLICK);
}

// Only a word "Fn=" with n from 1 to 8 is a soft-key label; F5 to F8 give 129 to 132.
TEST_F(KeyDispatchTest, SoftKeyLabelsOnTheMessageLine)
{
    std::strcpy(msg_line.text, "F8=Quit F9=No F4xy xF5=a F5=Go");
    struct {
        int col;
        uint8_t expect;
        const char* what;
    } cases[] = {{2, 132, "F8"}, {9, 0, "F9 is no soft key"}, {15, 0, "no '=' after the digit"},
                 {21, 0, "F not at the word's start"}, {27, 129, "F5"}};
    for (const auto& c : cases)
        EXPECT_EQ(Click(KEY_LCLICK, 23, c.col), c.expect) << c.what;
}

// An icon (not a cursor stop) two rows high with the field it labels three columns right. The
// search goes on from the icon, not from the first field: a cursor field earlier in the order
// that also lies beside the icon does not answer. Below the icon's top the click moves up one
// row; on its top row it stays.
TEST_F(KeyDispatchTest, TheLabelBesideAnIconAnswersForIt)
{
    v_fld[1] = Field(8, 3, 10, 1);  // before the icon, over the cells right of it
    v_fld[2] = Field(8, 0, 2, 0, ICO_FAN);
    v_fld[2].type = FT_IC;
    v_fld[3] = Field(8, 3, 10, 1);
    screen_copy.field_count = 4;
    const icon_rec* icon = Get_icon_rec(ICO_FAN);
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(icon->height, 2);
    for (const int row : {8, 9}) {
        goto_location = -1;
        EXPECT_EQ(Click(KEY_LCLICK, row, 1), KEY_GOTO) << "row " << row;
        EXPECT_EQ(goto_location, 3) << "row " << row;
    }
    EXPECT_EQ(Click(KEY_LCLICK, 10, 1), 0) << "below the icon";
}

// The field that carries the current grid covers the grid's rows, header included: a right click
// anywhere on them gives +/-, a left click takes the field. Another field, or the grid field while
// another field carries the grid, covers its own row only.
TEST_F(KeyDispatchTest, AGridFieldCoversTheGridsRows)
{
    grid_rec grid{};
    grid.visible_rows = 4;  // the header and three rows: screen rows 12 to 15
    grid_rec* const saved_grid = grid_current;
    const int32_t saved_loc = grid_loc;
    grid_current = &grid;
    grid_loc = 4;
    v_fld[4] = Field(12, 0, 20, 1);
    v_fld[4].event_flags = FLD_EVENT_GRID;
    screen_copy.field_count = 5;
    struct {
        uint8_t key;
        int row, col;
        uint8_t expect;
        const char* what;
    } cases[] = {
        {KEY_RCLICK, 12, 0, KEY_PLUSMINUS, "the header row"},
        {KEY_RCLICK, 15, 19, KEY_PLUSMINUS, "the last row's last column"},
        {KEY_RCLICK, 16, 5, KEY_ESC, "the row below the grid"},
        {KEY_RCLICK, 13, 20, KEY_ESC, "the column right of the grid"},
        {KEY_LCLICK, 14, 5, KEY_GOTO, "a left click takes the field"},
    };
    for (const auto& c : cases) EXPECT_EQ(Click(c.key, c.row, c.col), c.expect) << c.what;
    EXPECT_EQ(goto_location, 4);
    grid_loc = 1;
    EXPECT_EQ(Click(KEY_RCLICK, 13, 5), KEY_ESC) << "another field carries the grid";
    EXPECT_EQ(Click(KEY_RCLICK, 12, 5), KEY_PLUSMINUS) << "the field's own row";
    grid_current = saved_grid;
    grid_loc = saved_loc;
}

TEST_F(KeyDispatchTest, ClicksWhileEditingOrOverAPopupList)
{
    edit_mode = EDIT_OPEN;
    EXPECT_EQ(Click(KEY_LCLICK, 10, 10), KEY_ENTER) << "a left click commits";
    EXPECT_EQ(Click(KEY_RCLICK, 3, 2), KEY_RCLICK_FIELD);
    EXPECT_EQ(Click(KEY_RCLICK, 10, 10), KEY_ESC);
    edit_mode = EDIT_NONE;

    popup_list.state = POPUP_LIST;
    popup_list.left = 5;
    popup_list.width = 10;
    popup_list.top = 2;
    popup_list.visible_count = 4;  // rows 2-5, frame rows 1 and 6
    popup_list.selected_row = 1;
    popup_list.marks[1] = '>';
    struct { uint8_t key; int row, col; uint8_t expect; const char* what; } cases[] = {
        {KEY_LCLICK, 3, 8, KEY_ENTER, "the cursor field's row"},
        {KEY_LCLICK, 3, 14, KEY_RIGHT, "last column with a sub-list"},
        {KEY_RCLICK, 3, 8, KEY_RCLICK_FIELD, "right on the selected row"},
        {KEY_LCLICK, 1, 8, KEY_PGUP, "row above the list"},
        {KEY_LCLICK, 6, 8, KEY_PGDN, "row below the list"},
        {KEY_LCLICK, 4, 8, KEY_GOTO, "another row"},
        {KEY_LCLICK, 10, 30, KEY_ENTER, "outside the list: commits"},
        {KEY_RCLICK, 10, 30, KEY_ESC, "outside the list, right: cancels"},
    };
    for (const auto& c : cases) {
        goto_popup_row = 0;
        EXPECT_EQ(Click(c.key, c.row, c.col), c.expect) << c.what;
    }
    goto_popup_row = 0;
    Click(KEY_LCLICK, 4, 8);
    EXPECT_EQ(goto_popup_row, 1);
    popup_list.state = POPUP_CHAR_PICKER;
    EXPECT_EQ(Click(KEY_LCLICK, 3, 8), 0);
}

TEST_F(KeyDispatchTest, EscClosesADialogOrReturnsToTheOneBelow)
{
    dialog_screen = &dialog_b;
    prev_dialog_screen = &dialog_a;
    Dispatch_key(KEY_ESC);
    EXPECT_EQ(dialog_screen, &dialog_a);
    prev_dialog_screen = nullptr;
    Dispatch_key(KEY_ESC);
    EXPECT_EQ(dialog_screen, nullptr);
}

// The page keys turn the screen's pages only while no dialog is open: over a dialog they leave
// both the dialog and the page as they are.
TEST_F(KeyDispatchTest, PageKeysDoNotTurnThePageUnderADialog)
{
    scr_depth = 0;
    screen_copy.next_page = SCN_00_0001;
    for (uint8_t key : {KEY_PGUP, KEY_PGDN}) {
        dialog_screen = &dialog_a;
        page_num = 2;
        refresh_mode = 0;
        Dispatch_key(key);
        EXPECT_EQ(dialog_screen, &dialog_a) << int(key);
        EXPECT_EQ(page_num, 2) << int(key);
    }
    dialog_screen = nullptr;
    page_num = 1;
}

TEST_F(KeyDispatchTest, AnOutstandingReadRequestLetsOnlyNavigationKeysPass)
{
    node_request.busy = 1;
    node_request.kind = 3;
    screen_copy.next_page = 6100;
    v_fld[0].neighbour[3] = 1;
    Dispatch_key(KEY_DOWN);
    EXPECT_EQ(current_location, 0) << "any other request stops every key";
    allow_page_down = 1;
    Dispatch_key(KEY_DOWN);
    EXPECT_EQ(current_location, 1) << "one key may pass";
    EXPECT_EQ(allow_page_down, 0);
    current_location = 0;
    node_request.kind = 1;
    Dispatch_key(KEY_DOWN);
    Dispatch_key('5');
    EXPECT_EQ(current_location, 0) << "cursor keys wait for the node";
    Dispatch_key(KEY_PGDN);
    EXPECT_EQ(current_screen_id, 6100) << "page keys pass";
}

TEST_F(KeyDispatchTest, MessageBoxKeysAreDroppedDuringTheAlternateSequence)
{
    static int seen;
    seen = 0;
    draw_messagebox = 1;
    msg_box.key_callback = [](uint8_t k) -> uint8_t { seen = k; return 0; };
    key_idx_alt = 2;
    Dispatch_key('7');
    EXPECT_EQ(seen, 0);
    key_idx_alt = 0;
    Dispatch_key('7');
    EXPECT_EQ(seen, '7');
    draw_messagebox = 0;
    msg_box = {};
}

TEST_F(KeyDispatchTest, KeysStopTheCloseDialogAndEnterTimersExceptUnderTheLogin)
{
    Init_timer_slots();
    int close_id = 0, nav_id = 0;
    ASSERT_EQ(Create_timer(&close_id, 0, [](int) {}), 0);
    ASSERT_EQ(Create_timer(&nav_id, 0, [](int) {}), 0);
    mmi_timer_close_dlg_id = close_id;
    mmi_timer_enter_nav = nav_id;
    dialog_screen = &f2_dialog;
    Start_timer(close_id, 50);
    Start_timer(nav_id, 2);
    Dispatch_key('1');
    EXPECT_GT(Timer_remaining(close_id), 0) << "the login dialog keeps them";
    dialog_screen = &dialog_a;
    Dispatch_key('1');
    EXPECT_EQ(Timer_remaining(close_id), 0);
    EXPECT_EQ(Timer_remaining(nav_id), 0);
    mmi_timer_close_dlg_id = mmi_timer_enter_nav = 0;
    Delete_timer(close_id);
    Delete_timer(nav_id);
}

struct wexo_call { int code, kind, size, data; };
std::vector<wexo_call> wexo_calls;
int relabels;
int desktop_language;

TEST_F(KeyDispatchTest, F11CyclesTheLanguagesOrTogglesWithTheDesktopOne)
{
    Shell_services s{};
    s.use_session = [] { return true; };
    s.display_language_setting = [] { return desktop_language; };
    s.relabel_for_language = [] { ++relabels; };
    s.send_to_wexo = [](int code, int kind, int size, const void* data) {
        wexo_calls.push_back({code, kind, size, *static_cast<const uint8_t*>(data)});
    };
    Install_shell_services(s);
    wexo_calls.clear();
    relabels = 0;
    const int reloads = device_library_reloads;

    desktop_language = 0;
    std::vector<int> seen;
    for (int k = 0; k < 8; ++k) {
        key_pressed = KEY_F11;
        Function_key();
        seen.push_back(sram_language);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0}));
    EXPECT_EQ(relabels, 8);
    EXPECT_EQ(device_library_reloads - reloads, 8);
    ASSERT_EQ(wexo_calls.size(), 8u);
    EXPECT_EQ(wexo_calls[0].code, 121);
    EXPECT_EQ(wexo_calls[0].data, 1);

    desktop_language = 4;  // the settings' 4 is the phrase tables' 6
    key_pressed = KEY_F11;
    Function_key();
    EXPECT_EQ(sram_language, 6);
    EXPECT_EQ(db_image[IMG_LANG_ID], 4);
    EXPECT_EQ(std::string(msg_line.text).find(Get_list_text_lang(6520, 6, 6)), 0u);
    Function_key();
    EXPECT_EQ(sram_language, 0);

    // The small device styles draw no two-byte characters: F11 passes Chinese and Japanese over,
    // and the desktop's own Chinese gives no toggle.
    const uint8_t saved_style = LCDstyle;
    LCDstyle = LCDTYPE_S4;
    desktop_language = 0;
    seen.clear();
    for (int k = 0; k < 6; ++k) {
        key_pressed = KEY_F11;
        Function_key();
        seen.push_back(sram_language);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 0}));
    desktop_language = 4;
    key_pressed = KEY_F11;
    Function_key();
    EXPECT_EQ(sram_language, 0);
    // A display that can no longer draw the language shown turns to English.
    LCDstyle = LCDTYPE_L8;
    Function_key();
    EXPECT_EQ(sram_language, 6);
    LCDstyle = LCDTYPE_S1;
    Fit_language_to_display();
    EXPECT_EQ(sram_language, 0);
    EXPECT_EQ(db_image[IMG_LANG_ID], 0);
    LCDstyle = saved_style;
    sram_language = 0;

    Reset_shell_services();
    Function_key();
    EXPECT_EQ(sram_language, 0) << "without the session window F11 does nothing";
}

TEST_F(KeyDispatchTest, PostMmiRefreshNegatesARepeat)
{
    Post_mmi_refresh(SCN_00_0001, 2);
    EXPECT_EQ(Db_getval(dbsy_global_mmi_refresh), 2 * 1000000 + 1 * 10000 + 7);
    Post_mmi_refresh(SCN_00_0001, 2);
    EXPECT_EQ(Db_getval(dbsy_global_mmi_refresh), -(2 * 1000000 + 1 * 10000 + 7));
    Post_mmi_refresh(SCN_00_0001, 2);
    EXPECT_EQ(Db_getval(dbsy_global_mmi_refresh), 2 * 1000000 + 1 * 10000 + 7);
    Post_mmi_refresh(6200, 2);  // no such screen: nothing changes
    EXPECT_EQ(Db_getval(dbsy_global_mmi_refresh), 2 * 1000000 + 1 * 10000 + 7);
}

TEST_F(KeyDispatchTest, BeforeImageTakesTheContextRowsAboveTheField)
{
    // Row 2 base text, "^" marks on rows 4 and 6, a "{" block opened on row 8 and a closed
    // block on row 10 that must not count; the edited field is on row 12.
    f_fld[0] = Text(2, 0, 10, 2186);   // "Operation Successful" cut to 10
    f_fld[1] = Text(4, 5, 1, 1);
    f_fld[2] = Text(4, 6, 10, 2637);   // "Select"
    f_fld[3] = Text(6, 0, 1, 1);
    f_fld[4] = Text(8, 2, 1, 2);
    f_fld[5] = Text(8, 0, 10, 2637);
    f_fld[6] = Text(10, 0, 1, 2);
    f_fld[7] = Text(10, 1, 1, 3);
    f_fld[8] = Text(12, 0, 8, 2637);
    screen_copy.text_count = 9;
    v_fld[0] = Field(12, 20, 10, 1, 3263);  // "Access accepted" as the old value
    screen_copy.field_count = 1;
    Set_global_v_fld(&v_fld[0]);
    audit_mode = 1;
    edit_mode = EDIT_COMMITTING;
    Db_putval(0, audt_lang_enabl, 2);
    Capture_before_image();
    EXPECT_EQ(edit_mode, EDIT_NONE);
    EXPECT_EQ(global_v_fld, &v_fld[0]) << "the served field is restored";
    EXPECT_EQ(getting_audit_text, 0);
    const auto& en = audit_pending_text[0];
    EXPECT_EQ(std::string(en[0], 10), "Operation ");
    EXPECT_EQ(std::string(en[1], 12), "      Select") << "left of the marker blanked";
    EXPECT_EQ(std::string(en[2]).find_first_not_of(' '), std::string::npos);
    EXPECT_EQ(std::string(en[3]).find_first_not_of(' '), std::string::npos);
    EXPECT_EQ(std::string(en[4], 8), "  lect  ") << "the open block on row 8, from its marker";
    EXPECT_EQ(std::string(en[5], 6), "Select");
    EXPECT_EQ(std::string(en[5] + 20, 15), "Access accepted");
    EXPECT_EQ(audit_pending_text[1][0][0], 0) << "a disabled language takes no part";
    EXPECT_EQ(std::strlen(en[6]), 40u);
}

// Places the texts and the edited field (v_fld[0]) on the screen and takes the before-image of
// an edit just committed; the texts are taken away again.
void Before_image_of(std::initializer_list<screen_text> texts, const screen_field& field)
{
    int n = 0;
    for (const screen_text& t : texts) f_fld[n++] = t;
    screen_copy.text_count = uint8_t(n);
    v_fld[0] = field;
    screen_copy.field_count = 1;
    Set_global_v_fld(&v_fld[0]);
    audit_mode = 1;
    edit_mode = EDIT_COMMITTING;
    Capture_before_image();
    for (int k = 0; k < n; ++k) f_fld[k] = screen_text_default;
}

// Of three "^" marks above the field the two topmost give lines 1 and 2, the upper one line 1;
// of the "{" blocks still open walking up from the field the nearest gives line 4, the next
// line 3; a block closed between them does not count. Each line is blanked left of its mark.
TEST_F(KeyDispatchTest, BeforeImageContextLinesFromTheMarks)
{
    Before_image_of(
        {
            Text(3, 0, 1, 1),  Text(3, 2, 6, 2637),  // "^" and "Select" at column 2
            Text(5, 1, 1, 1),  Text(5, 0, 6, 2637),  // "^" in column 1 over "Select" at 0
            Text(7, 0, 1, 1),                        // a third "^": not used
            Text(4, 1, 1, 2),  Text(4, 2, 6, 2637),  // the outer open block
            Text(8, 3, 1, 2),  Text(8, 4, 6, 2637),  // the inner open block
            Text(9, 0, 1, 2),  Text(10, 0, 1, 3),    // a closed block
            Text(14, 0, 1, 1),                       // a "^" below the field
        },
        Field(12, 20, 10, 1, 3263));
    const auto line = [](int k) { return std::string(audit_pending_text[0][k], 12); };
    EXPECT_EQ(line(1), "  Select    ");
    EXPECT_EQ(line(2), " elect      ");
    EXPECT_EQ(line(3), "  Select    ");
    EXPECT_EQ(line(4), "    Select  ");
}

// A "{" in the last column opens the block of the row below it (two rows below on row 2), and
// one whose row below is the field's row opens nothing.
TEST_F(KeyDispatchTest, BeforeImageBraceInTheLastColumnStandsForTheRowBelow)
{
    Before_image_of(
        {
            Text(2, 39, 1, 2),  Text(5, 39, 1, 2), Text(11, 39, 1, 2),
            Text(3, 35, 5, 2637),  // "Selec": column 39 'c'
            Text(4, 34, 6, 2637),  // "Select": 't'
            Text(5, 37, 3, 2637),  // "Sel": 'l'
            Text(6, 36, 4, 2637),  // "Sele": 'e'
            Text(11, 34, 5, 2637),
            Text(14, 0, 1, 1),  Text(14, 2, 6, 2637),  // a "^" below the field marks nothing
        },
        Field(12, 0, 10, 1, 3263));
    EXPECT_EQ(std::string(audit_pending_text[0][4]), std::string(39, ' ') + "e") << "row 6, below the mark on row 5";
    EXPECT_EQ(std::string(audit_pending_text[0][3]), std::string(39, ' ') + "t") << "row 4, two below row 2";
    EXPECT_EQ(std::string(audit_pending_text[0][1]).find_first_not_of(' '), std::string::npos);
}

// A "{" and a "}" at one place: walking up, the "{" is met first, so the block counts as open.
TEST_F(KeyDispatchTest, BeforeImageBraceAndCloseAtOnePlace)
{
    Before_image_of({Text(7, 0, 1, 3), Text(7, 0, 1, 2), Text(7, 1, 6, 2637)}, Field(12, 0, 10, 1, 3263));
    EXPECT_EQ(std::string(audit_pending_text[0][4], 8), " Select ");
}

// At most 24 "{" and "}" marks above the field are taken, the first 24 of the screen's texts:
// one open block on row 3, eleven closed ones on rows 5-15 and one open on row 16 make 24; a
// 25th, open on row 18 nearest the field, is past the cap and leaves lines 4 and 3 to rows 16
// and 3.
TEST_F(KeyDispatchTest, BeforeImageTakesAtMost24BraceMarks)
{
    std::vector<screen_text> texts{Text(3, 0, 1, 2)};
    for (uint8_t r = 5; r <= 15; ++r) {
        texts.push_back(Text(r, 0, 1, 2));
        texts.push_back(Text(r, 1, 1, 3));
    }
    texts.push_back(Text(16, 0, 1, 2));
    ASSERT_EQ(texts.size(), 24u);
    texts.push_back(Text(18, 0, 1, 2));  // the 25th
    texts.push_back(Text(3, 2, 6, 2637));
    texts.push_back(Text(16, 4, 6, 2637));
    texts.push_back(Text(18, 6, 6, 2637));
    ASSERT_LE(texts.size(), size_t(SCREEN_TEXT_MAX));
    for (size_t k = 0; k < texts.size(); ++k) f_fld[k] = texts[k];
    screen_copy.text_count = uint8_t(texts.size());
    v_fld[0] = Field(20, 20, 10, 1, 3263);
    screen_copy.field_count = 1;
    Set_global_v_fld(&v_fld[0]);
    audit_mode = 1;
    edit_mode = EDIT_COMMITTING;
    Capture_before_image();
    for (size_t k = 0; k < texts.size(); ++k) f_fld[k] = screen_text_default;
    EXPECT_EQ(std::string(audit_pending_text[0][4], 12), "    Select  ") << "row 16";
    EXPECT_EQ(std::string(audit_pending_text[0][3], 12), "  Select    ") << "row 3";
}

// Fields on a context row: one whose condition is the audit blot shows dashes over its width,
// one whose condition fails and a graphic one add nothing.
TEST_F(KeyDispatchTest, BeforeImageFieldsOnAContextRow)
{
    v_fld[0] = Field(12, 0, 10, 1, 3263);
    v_fld[1] = Field(2, 0, 5, 0, 3263);
    v_fld[1].vif = 4196;  // the audit blot
    v_fld[2] = Field(2, 10, 6, 0, 2637);
    v_fld[2].vif = FIRST_VIF + 1;  // the condition functions' "no"
    v_fld[3] = Field(2, 20, 2, 0, ICO_FAN);
    v_fld[3].type = FT_IC;
    v_fld[3].gef = Name_to_moi("GEF_Get_override_num");  // a get that writes a text
    v_fld[4] = Field(2, 30, 6, 0, 2637);
    screen_copy.field_count = 5;
    screen_copy.text_count = 0;
    Set_global_v_fld(&v_fld[0]);
    audit_mode = 1;
    edit_mode = EDIT_COMMITTING;
    Capture_before_image();
    EXPECT_EQ(std::string(audit_pending_text[0][0]), "-----" + std::string(25, ' ') + "Select    ");
}

// In a dialog that audits, the base row is the dialog's top and only the dialog's texts mark
// context rows or are copied.
TEST_F(KeyDispatchTest, BeforeImageInADialogTakesTheDialogsRows)
{
    const int32_t saved_y = dlg_y, saved_offset = dialog_offset;
    dialog_screen = &dialog_a;
    dlg_y = 5;
    dialog_offset = 1;  // the dialog's top: row 6
    f_fld[0] = Text(3, 0, 1, 1);        // the screen's "^": not the dialog's
    f_fld[1] = Text(6, 20, 6, 2637);    // the screen's text on the dialog's top row
    f_fld[2] = Text(6, 2, 6, 2637);
    f_fld[3] = Text(7, 0, 1, 1);
    f_fld[4] = Text(7, 4, 6, 2637);
    screen_copy.text_count = 5;
    dlg_f_fld_offset = 2;
    v_fld[0] = Field(12, 0, 10, 1, 3263);  // the screen's
    v_fld[1] = Field(9, 0, 10, 1, 3263);
    screen_copy.field_count = 2;
    dlg_v_fld_offset = 1;
    Set_global_v_fld(&v_fld[1]);
    audit_mode = 0;
    edit_mode = EDIT_COMMITTING;
    Capture_before_image();
    EXPECT_EQ(audit_mode, 1) << "a dialog audits";
    EXPECT_EQ(std::string(audit_pending_text[0][0]), "  Select" + std::string(32, ' '));
    EXPECT_EQ(std::string(audit_pending_text[0][1], 12), "    Select  ");
    dlg_y = saved_y;
    dialog_offset = saved_offset;
}

TEST_F(KeyDispatchTest, BeforeImageNeedsAnEditUnlessADialogAudits)
{
    Set_global_v_fld(&v_fld[0]);
    audit_pending_text[0][0][0] = 'Z';
    audit_mode = 1;
    edit_mode = EDIT_NONE;
    Capture_before_image();
    EXPECT_EQ(audit_pending_text[0][0][0], 'Z') << "no edit, no image";
    v_fld[0].type = FT_IC;
    edit_mode = EDIT_OPEN;
    Capture_before_image();
    EXPECT_EQ(audit_mode, 0) << "graphic fields are not audited";
    EXPECT_EQ(audit_pending_text[0][0][0], 'Z');
}

// Every member of the callback families is written by hand: none keeps the generator's standing
// body (a condition that says true, a get or put of the line's own parameter, an action, entry,
// exit or key that does nothing).
TEST(CallbackData, NoMemberKeepsAGeneratedDefaultBody)
{
    const std::filesystem::path root = Source_dir();
    std::ifstream in(root / "Mmi" / "callbacks.tsv");
    ASSERT_TRUE(in) << "cannot open Mmi/callbacks.tsv";
    std::string line;
    std::getline(in, line);
    ASSERT_EQ(line, "id\tfamily\tname\timpl");
    int rows = 0;
    std::vector<std::string> defaults;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::istringstream fields(line);
        std::string id, family, name, impl;
        std::getline(fields, id, '\t');
        std::getline(fields, family, '\t');
        std::getline(fields, name, '\t');
        std::getline(fields, impl, '\t');
        ++rows;
        if (impl == "default") defaults.push_back(family + "_" + name);
    }
    EXPECT_GT(rows, 2000);
    std::string list;
    for (const std::string& d : defaults) list += " " + d;
    EXPECT_TRUE(defaults.empty()) << defaults.size() << " members keep a generated body:" << list;
}

}  // namespace

}  // namespace dispatch_test_file
