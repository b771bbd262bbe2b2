// The choice-list and dynamic-list editors driven through the running user interface: keys
// open the pop-up, move the selection and commit it; the database and the LCD show the result.
#include "Mmi/tests/ui_task_fixture.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Mmi/editor.h"
#include "Mmi/dispatch.h"
#include "Mmi/history.h"
#include "Mmi/mmi_task.h"
#include "Database/engine_types.h"
#include "Mmi/screens.h"
#include "Database/catalogue/catalogue.h"
#include "ids/screens.h"
#include "text/phrase_lists.h"
#include "Mmi/popup_list.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/lcd_setup.h"
#include "kernel/shell.h"
#include "ids/phrase_lists.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace edit_list_test_file {

namespace {

using ui_test::Param_field;


screen_field List_field(uint8_t row, uint16_t list)
{
    screen_field f = Param_field(row, FT_LI, syst_main_screen);
    f.object = list;
    return f;
}

class EditListTest : public ui_test::Ui_task_fixture {
protected:
    // Opens a screen whose one line is a dynamic list of n entries (the long list below), its
    // stored value 101.
    void Open_long_list(int n);
};

struct choice_case {
    const char* name;
    int32_t stored;
    const char* keys;
    int32_t committed;
};

const choice_case choice_cases[] = {
    {"down then enter", 1, "key +/-\nkey Down\nkey Enter\n", 2},
    {"up on the first wraps to the last", 0, "key +/-\nkey Up\nkey Enter\n", 4},
    {"down on the last wraps to the first", 4, "key +/-\nkey Down\nkey Enter\n", 0},
    {"page up stops at the first", 1, "key +/-\nkey PgUp\nkey Enter\n", 0},
    {"page down stops at the last", 1, "key +/-\nkey PgDn\nkey Enter\n", 4},
    {"escape keeps the stored value", 1, "key +/-\nkey Down\nkey Esc\n", 1},
    {"a sign key closes and keeps the stored value", 1, "key +/-\nkey Down\nkey +/-\nkey Enter\n", 1},
    {"0 without an open edit stores the none entry", 1, "key 0\n", 4},
    {"Delete without an open edit stores the none entry", 2, "key Delete\n", 4},
    {"1 without an insert entry does nothing", 1, "key 1\n", 1},
    {"0 in an open list only moves the selection", 1, "key +/-\nkey 0\nkey Esc\n", 1},
    {"a stored value outside the list opens on the first", 9, "key +/-\nkey Enter\n", 0},
    {"arrows without an open edit do not edit", 1, "key Right\nkey Enter\n", 1},
    {"right on a row without a mark moves down", 1, "key +/-\nkey Right\nkey Enter\n", 2},
    {"right on the last wraps to the first", 4, "key +/-\nkey Right\nkey Enter\n", 0},
};

TEST_F(EditListTest, ChoiceListKeySequencesCommit)
{
    for (const choice_case& c : choice_cases) {
        SCOPED_TRACE(c.name);
        Db_putval(c.stored, syst_main_screen);
        Open({List_field(3, LIS_LIST_6354)});
        ASSERT_EQ(Run(std::string(c.keys) + "advance 1\n"), 0);
        EXPECT_EQ(Db_getval(syst_main_screen), c.committed);
        EXPECT_EQ(edit_mode, EDIT_NONE);
        EXPECT_EQ(popup_list.state, POPUP_CLOSED);
    }
}

TEST_F(EditListTest, ChoiceListPopupShowsEntriesAroundTheField)
{
    Db_putval(2, syst_main_screen);
    Open({List_field(8, LIS_LIST_6354)});
    ASSERT_EQ(Run("key +/-\nadvance 1\n"), 0);
    ASSERT_EQ(popup_list.state, POPUP_LIST);
    EXPECT_EQ(popup_list.top, 6) << "the current entry stands on the field's row";
    EXPECT_EQ(popup_list.visible_count, 5);
    for (int v = 0; v < 5; ++v) {
        const std::string want = std::string(Get_list_text(LIS_LIST_6354, v)).substr(0, 8);
        EXPECT_NE(Row(6 + v).find(want), std::string::npos) << "row " << 6 + v << ": " << Row(6 + v);
    }
    ASSERT_EQ(Run("key Down\nadvance 1\n"), 0);
    EXPECT_STREQ(edit_copy.value.text, std::string(Get_list_text(LIS_LIST_6354, 3)).substr(0, 8).c_str());
    ASSERT_EQ(Run("key Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(syst_main_screen), 3);
    EXPECT_NE(Cells(8).find(std::string(Get_list_text(LIS_LIST_6354, 3)).substr(0, 4)), std::string::npos)
        << Cells(8);
}

// A list on the first row under the title never covers the title or the clock: with the last
// of five entries selected on a field at row 4, the entries before it are hidden behind the
// "..." on row 3, and rows 0 to 2 keep the clock and the title.
TEST_F(EditListTest, ChoiceListStaysBelowTheTitle)
{
    Db_putval(0, syst_main_screen);
    Open({List_field(4, LIS_LIST_6354)});
    const std::string status = Row(1), title = Row(2);
    ASSERT_EQ(Run("key +/-\nkey Down\nkey Down\nkey Down\nkey Down\nadvance 1\n"), 0);
    ASSERT_EQ(popup_list.state, POPUP_LIST);
    EXPECT_EQ(popup_list.top, 4);
    EXPECT_EQ(popup_list.visible_count, 1);
    EXPECT_EQ(popup_list.more_above, 1);
    EXPECT_EQ(Row(0).find("..."), std::string::npos) << Row(0);
    EXPECT_EQ(Row(1), status);
    EXPECT_EQ(Row(2), title);
    EXPECT_NE(Row(3).find("..."), std::string::npos) << Row(3);
    EXPECT_NE(Row(4).find(std::string(Get_list_text(LIS_LIST_6354, 4)).substr(0, 8)), std::string::npos) << Row(4);
    ASSERT_EQ(Run("key Up\nadvance 1\n"), 0);
    EXPECT_EQ(popup_list.top, 4) << "the selection moves up within the box";
    EXPECT_EQ(Row(1), status);
    EXPECT_EQ(Row(2), title);
}

// The small device styles draw no two-byte characters: their language list ends at Dutch, so Up
// from English wraps to Dutch and Down from Dutch to English. The desktop offers all eight.
TEST_F(EditListTest, LanguageListOffersTheLanguagesTheDisplayDraws)
{
    struct language_case {
        uint8_t type;
        int32_t stored;
        const char* keys;
        int32_t committed;
        int offered;
    } cases[] = {
        {LCDTYPE_S4, 0, "key +/-\nkey Up\nkey Enter\n", 5, 6},
        {LCDTYPE_S1, 5, "key +/-\nkey Down\nkey Enter\n", 0, 6},
        {LCDTYPE_S1, 0, "key +/-\nkey PgDn\nkey Enter\n", 5, 6},
        {LCDTYPE_L8, 0, "key +/-\nkey Up\nkey Enter\n", 7, 8},
        {LCDTYPE_DESKTOP, 5, "key +/-\nkey Down\nkey Enter\n", 6, 8},
    };
    const uint8_t saved = LCDstyle;
    for (const language_case& c : cases) {
        SCOPED_TRACE(int(c.type));
        Db_putval(c.stored, syst_main_screen);
        Open({List_field(8, LIS_LANGUAGE)});
        LCDstyle = c.type;
        EXPECT_EQ(Lcd_drawn_language_count(), c.offered);
        ASSERT_EQ(Run(std::string(c.keys) + "advance 1\n"), 0);
        EXPECT_EQ(Db_getval(syst_main_screen), c.committed);
        LCDstyle = saved;
    }
}

// The rows of the test lists ("Item <value>") and the selected entry as the edit's value.
void Fill_item_rows()
{
    edit_copy.value.value = dynlist_items[dynlist_selected];
    for (int j = 0; j < popup_list.visible_count; ++j)
        std::snprintf(popup_list.entry[j], sizeof popup_list.entry[j], "Item %d",
                      dynlist_items[popup_list.entry_index[j]]);
    std::snprintf(edit_copy.value.text, sizeof edit_copy.value.text, "Item %d", edit_copy.value.value);
}

// A dynamic list whose callback picks its entry 2 on the key 0 and asks for the commit.
void Three_entry_callback(int32_t code)
{
    if (code == -2) {
        dynlist_count = 3;
        dynlist_width = 8;
        for (int k = 0; k < 3; ++k) dynlist_items[k] = 10 + k;
        dynlist_selected = 0;
        for (int k = 0; k < 3; ++k)
            if (dynlist_items[k] == edit_copy.value.value) dynlist_selected = k;
    } else if (code == -3) {
        Fill_item_rows();
    } else if (code == '0') {
        dynlist_selected = 2;
        edit_copy.value.value = 12;
        key_pressed = KEY_ENTER;
    }
}

void Empty_callback(int32_t code)
{
    if (code == -2) dynlist_count = 0;
}

struct dyn_case {
    const char* name;
    dynlist_func callback;
    int32_t stored;
    const char* keys;
    int32_t committed;
};

const dyn_case dyn_cases[] = {
    {"down then enter", Three_entry_callback, 10, "key +/-\nkey Down\nkey Enter\n", 11},
    {"up from the first wraps", Three_entry_callback, 10, "key +/-\nkey Up\nkey Enter\n", 12},
    {"escape keeps the stored value", Three_entry_callback, 11, "key +/-\nkey Down\nkey Esc\n", 11},
    {"the callback commits its pick on 0", Three_entry_callback, 10, "key 0\n", 12},
    {"an empty list closes at once", Empty_callback, 7, "key +/-\nkey Enter\n", 7},
};

// The help line of a sensor-type row says what the sensor reads in: a fixed type its unit (the
// pressure unit chosen for a pressure transducer, "%" for a humidity or photocell type, "fc"
// for the photocells when the lighting shows foot-candles), a user conversion its name and unit.
TEST_F(EditListTest, SensorTypeRowsSayWhatTheyReadIn)
{
    Db_putval(2, mis_conv_count);
    Db_puts("Glycol", mis_conv_name, 1);
    Db_putval(6, mis_conv_dbunits, 1);  // ppm
    Db_puts("Brine", mis_conv_name, 2);
    Db_putval(3, mis_conv_dbunits, 2);  // temperature: the configured unit
    Db_putval(2, syst_mmiunits_pres);   // bar
    Db_putval(4, syst_mmiunits_temp);   // degrees C
    struct open_case {
        int32_t stored;
        int photo_fc;
        std::vector<std::pair<int, std::string>> help;  // list position, help text
        std::vector<std::pair<int, std::string>> rows = {};  // list position, row text
    } cases[] = {
        // Position 11 (type 12) reads in percent: the photocells are 12 to 14 only.
        {6, 1, {{5, "Reading in Bar"}, {9, "Reading in %"}, {11, "Reading in %"}, {12, "Reading in fc"},
                {14, "Reading in fc"}}},
        {6, 0, {{12, "Reading in %"}}},
        // The rows after the 43 fixed types are the user conversions, shown by their names.
        {44, 0, {{43, "Conversion Factor: Glycol (ppm)"}, {44, "Conversion Factor: Brine (\xB0" "C)"}},
         {{43, "Glycol"}, {44, "Brine"}}},
    };
    for (const open_case& c : cases) {
        Db_putval(c.photo_fc, lite_photo_display_type);
        Db_putval(c.stored, syst_main_screen);
        Open({List_field(5, LIS_ANALOG_SENSOR)});
        ASSERT_EQ(Run("key +/-\nadvance 1\n"), 0);
        ASSERT_EQ(popup_list.state, POPUP_LIST);
        const auto row_of = [](int position) {
            for (int j = 0; j < popup_list.visible_count; ++j)
                if (popup_list.entry_index[j] == position) return j;
            return -1;
        };
        for (const auto& [position, help] : c.help) {
            const int row = row_of(position);
            ASSERT_GE(row, 0) << "position " << position << " is shown";
            EXPECT_STREQ(popup_list.help[row], help.c_str()) << "position " << position;
        }
        for (const auto& [position, text] : c.rows) {
            const int row = row_of(position);
            ASSERT_GE(row, 0) << "position " << position << " is shown";
            EXPECT_STREQ(popup_list.entry[row], text.c_str()) << "position " << position;
        }
        ASSERT_EQ(Run("key Esc\nadvance 1\n"), 0);
    }
    // The help lines need the message line below the list: a field on row 21 has them, one on
    // row 22 (whose list reaches the last row) has none.
    Db_putval(6, syst_main_screen);
    for (const uint8_t row : {21, 22}) {
        Open({List_field(row, LIS_ANALOG_SENSOR)});
        ASSERT_EQ(Run("key +/-\nadvance 1\n"), 0);
        ASSERT_EQ(popup_list.state, POPUP_LIST);
        EXPECT_EQ(popup_list.callback != nullptr, row == 21) << "row " << int(row);
        EXPECT_EQ(popup_list.help[popup_list.selected_row][0] != 0, row == 21) << "row " << int(row);
        ASSERT_EQ(Run("key Esc\nadvance 1\n"), 0);
    }
    Db_putval(0, mis_conv_count);
    Db_putval(1, syst_mmiunits_pres);
    Db_putval(3, syst_mmiunits_temp);
    Db_putval(0, lite_photo_display_type);
}

TEST_F(EditListTest, DynamicListKeySequencesCommit)
{
    for (const dyn_case& c : dyn_cases) {
        SCOPED_TRACE(c.name);
        Db_putval(c.stored, syst_main_screen);
        Open({Param_field(3, FT_DY, syst_main_screen)});
        dynlist_tkn = 5;
        dynlist_callback = c.callback;  // as the field's action function registers it
        ASSERT_EQ(Run(std::string(c.keys) + "advance 1\n"), 0);
        EXPECT_EQ(Db_getval(syst_main_screen), c.committed);
        EXPECT_EQ(edit_mode, EDIT_NONE);
    }
}

TEST_F(EditListTest, DynamicListShowsTheCallbackRows)
{
    Db_putval(11, syst_main_screen);
    Open({Param_field(6, FT_DY, syst_main_screen)});
    dynlist_tkn = 5;
    dynlist_callback = Three_entry_callback;
    ASSERT_EQ(Run("key +/-\nadvance 1\n"), 0);
    ASSERT_EQ(popup_list.state, POPUP_LIST);
    EXPECT_EQ(Row(5).substr(10, 7), "Item 10");
    EXPECT_EQ(Row(6).substr(10, 7), "Item 11");
    EXPECT_EQ(Row(7).substr(10, 7), "Item 12");
}

TEST_F(EditListTest, DynamicListTokenChoosesTheIntegerEditor)
{
    Db_putval(5, syst_main_screen);
    Open({Param_field(3, FT_DY, syst_main_screen)});
    dynlist_tkn = FT_IN;
    ASSERT_EQ(Run("text 42\nkey Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(syst_main_screen), 42);
}

// A list of n entries, values 100 to 100 + n - 1, that selects the stored value (or, in the
// dialog, whose line holds a text, the entry first_pick), records the other codes it is given,
// and on Delete picks its first entry and asks for the commit.
int list_size = 30;
int first_pick = 0;
std::vector<int32_t> codes_given;

void Long_list_callback(int32_t code)
{
    if (code == -2) {
        dynlist_count = list_size;
        dynlist_width = 8;
        dynlist_selected = first_pick;
        for (int k = 0; k < list_size; ++k) {
            dynlist_items[k] = 100 + k;
            if (dynlist_items[k] == edit_copy.value.value) dynlist_selected = k;
        }
    } else if (code == -3) {
        Fill_item_rows();
    } else {
        codes_given.push_back(code);
        if (code == KEY_DELETE) {
            dynlist_selected = 0;
            edit_copy.value.value = 100;
            key_pressed = KEY_ENTER;
        }
    }
}

void EditListTest::Open_long_list(int n)
{
    codes_given.clear();
    list_size = n;
    Db_putval(101, syst_main_screen);
    Open({Param_field(3, FT_DY, syst_main_screen)});
    dynlist_tkn = 5;
    dynlist_callback = Long_list_callback;
}

class DynlistDialogTest : public EditListTest {
protected:
    void TearDown() override
    {
        history_list_callback = nullptr;
        list_size = 30;
        first_pick = 0;
        EditListTest::TearDown();
    }
    // Opens the F5 Select Dialog over a screen whose level lists the long list; its choice line
    // opens the list at once.
    void Open_select_dialog(int32_t stored)
    {
        Db_putval(stored, syst_main_screen);
        Open({Param_field(3, FT_DY, syst_main_screen)});
        history_list_callback = Long_list_callback;
        codes_given.clear();
        Open_dialog(Get_screen_rec(SCN_99_0005), 0);
        ASSERT_EQ(Run("advance 1\n"), 0);
        ASSERT_EQ(edit_mode, EDIT_OPEN);
        ASSERT_EQ(dynlist_in_select_dialog, 1);
        codes_given.clear();
    }
    // After the keys: the selected entry's value and the cursor's row.
    static std::pair<int32_t, int> After(const char* keys)
    {
        EXPECT_EQ(Run(std::string(keys) + "advance 1\n"), 0);
        return {edit_copy.value.value, global_v_fld ? int(global_v_fld->row) : -1};
    }
};

// 30 entries: the dialog is 22 rows high from row 1, its list from row 3 to row 21 (19 rows, the
// pop-up's capacity); the cursor's row is the selected entry's, moving with it between those
// rows and scrolling the list at either end.
TEST_F(DynlistDialogTest, ALongListFillsTheDialogAndTheCursorFollowsTheSelection)
{
    Open_select_dialog(100);
    EXPECT_EQ(dlg_h, 22);
    EXPECT_EQ(dlg_y, 1);
    EXPECT_EQ(global_v_fld->row, 3);
    EXPECT_EQ(popup_list.capacity, 19);
    using step = std::pair<int32_t, int>;
    std::string down18;
    for (int i = 0; i < 18; ++i) down18 += "key Down\n";
    EXPECT_EQ(After(down18.c_str()), step(118, 21)) << "the last visible row";
    EXPECT_EQ(After("key Down\n"), step(119, 21)) << "the list scrolls, the cursor stays";
    EXPECT_EQ(After("key PgDn\n"), step(129, 21)) << "stops at the last entry, on the bottom row";
    EXPECT_EQ(After("key Down\n"), step(100, 3)) << "from the last entry to the first, on the top row";
    EXPECT_EQ(After("key Up\n"), step(129, 21)) << "from the first to the last, on the bottom row";
    EXPECT_EQ(After("key Up\n"), step(128, 20));
    EXPECT_EQ(After("key Right\n"), step(129, 21)) << "Right on an unmarked row is Down";
    EXPECT_EQ(After("key PgUp\n"), step(110, 13)) << "19 back: entry 10, on its row 1 + 10 + 2";
    EXPECT_EQ(After("key PgUp\n"), step(100, 3)) << "stops at the first, on the top row";
    EXPECT_EQ(After("key PgDn\n"), step(119, 3)) << "19 on: the row stays";
    EXPECT_EQ(After("key Down\nkey PgUp\n"), step(101, 4)) << "the row above the cursor's";
    EXPECT_EQ(After("key Left\n"), step(100, 3)) << "Left is Up";
    EXPECT_EQ(After("key PgDn\n"), step(119, 3));
    EXPECT_EQ(After("key PgDn\n"), step(129, 21)) << "stopped at the last entry: the bottom row";
}

// The dialog's height: the entries and 3 rows up to 19 entries, 22 rows from 20 on; the cursor's
// row at most row 21 when the selected entry lies below the list's last row.
TEST_F(DynlistDialogTest, TheDialogsHeightAndTheCursorsLastRow)
{
    const struct {
        int size, pick;
        int height, top, row;
    } rows[] = {
        {19, 0, 22, 1, 3}, {20, 0, 22, 1, 3}, {18, 17, 21, 1, 20}, {30, 25, 22, 1, 21},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.size * 100 + r.pick);
        list_size = r.size;
        first_pick = r.pick;
        Open_select_dialog(0);
        EXPECT_EQ(dlg_h, r.height);
        EXPECT_EQ(dlg_y, r.top);
        EXPECT_EQ(global_v_fld->row, r.row);
        Run("key Esc\nadvance 1\n");
    }
}

// A list without entries closes at once: the opening key does not reach the list.
TEST_F(EditListTest, AnEmptyListTakesNoKey)
{
    Open_long_list(0);
    ASSERT_EQ(Run("key +/-\nadvance 1\n"), 0);
    EXPECT_EQ(edit_mode, EDIT_NONE);
    EXPECT_TRUE(codes_given.empty());
    list_size = 30;
}

// 5 entries, the third selected: the dialog is 5 + 3 rows high, centred from row 8, the
// cursor on the third entry's row; a click on another row of the list selects its entry and
// moves the cursor there; a right click on the field goes to the list's own keys unchanged.
TEST_F(DynlistDialogTest, AShortListSizesTheDialogAndAClickSelects)
{
    list_size = 5;
    first_pick = 2;
    Open_select_dialog(102);
    EXPECT_EQ(dlg_h, 8);
    EXPECT_EQ(dlg_y, 8);
    EXPECT_EQ(global_v_fld->row, 12);
    EXPECT_EQ(edit_copy.value.value, 102);
    mmi_click_row = 10;
    mmi_click_col = 12;
    EXPECT_EQ(After("key Click\n"), std::make_pair(int32_t(100), 10));
    EXPECT_TRUE(codes_given.empty());
    After("key RightClick\n");  // on the cursor's own row, the field
    EXPECT_EQ(codes_given, std::vector<int32_t>{KEY_RCLICK_FIELD}) << "passed on unchanged";
    EXPECT_EQ(edit_copy.value.value, 100);
}

// Outside the dialog a right click on the field opens the list, and on the open list moves down;
// without a list callback the field takes no key; the keys 0, 1, Delete and Insert reach the
// list's own keys without an open edit.
TEST_F(EditListTest, DynamicListRightClicksAndKeysWithoutAnOpenEdit)
{
    Open_long_list(5);
    mmi_click_row = 3;
    mmi_click_col = 12;
    ASSERT_EQ(Run("key RightClick\nadvance 1\n"), 0);
    EXPECT_EQ(edit_mode, EDIT_OPEN);
    EXPECT_EQ(edit_copy.value.value, 101);
    ASSERT_EQ(Run("key RightClick\nkey Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(syst_main_screen), 102);

    codes_given.clear();
    ASSERT_EQ(Run("key Delete\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(syst_main_screen), 100) << "the list's pick on Delete, committed";
    ASSERT_EQ(Run("key 1\nkey Insert\nkey 0\nadvance 1\n"), 0);
    EXPECT_EQ(codes_given, (std::vector<int32_t>{KEY_DELETE, '1', KEY_INSERT, '0'}));
    ASSERT_EQ(Run("key Down\nkey 5\nadvance 1\n"), 0);
    EXPECT_EQ(codes_given.size(), 4u) << "other keys need an open edit";

    Db_putval(101, syst_main_screen);
    Open({Param_field(3, FT_DY, syst_main_screen)});
    dynlist_tkn = 5;
    dynlist_callback = nullptr;
    ASSERT_EQ(Run("key +/-\nkey Down\nkey Enter\nadvance 1\n"), 0);
    EXPECT_EQ(edit_mode, EDIT_NONE);
    EXPECT_EQ(Db_getval(syst_main_screen), 101);
    list_size = 30;
}

// A token other than 5 hands the keys to the editor of that field type.
TEST_F(EditListTest, DynamicListTokensChooseTheTypedEditors)
{
    Db_putval(1, syst_main_screen);
    screen_field f = Param_field(3, FT_DY, syst_main_screen);
    f.object = LIS_LIST_6354;
    Open({f});
    dynlist_tkn = FT_LI;
    ASSERT_EQ(Run("key +/-\nkey Down\nkey Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(syst_main_screen), 2) << "the choice list";

    Db_putval(0, rtc_oi_recv_bdpt_config, DIMLIST, &cur_dim);
    Db_putval(20, dbsy_bp_iotyp);
    Db_putval(0, uwjo_legacy_iotype);
    cur_dim.index[DIM_AH] = 1;
    cur_dim.index[DIM_RTCOI] = 1;
    Open({Param_field(3, FT_DY, rtc_oi_recv_bdpt_config)});
    dynlist_tkn = FT_BD;
    ASSERT_EQ(Run("text 3421\nkey Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(rtc_oi_recv_bdpt_config, DIMLIST, &cur_dim), 1234) << "the board-point editor";

    Db_putval(0, syst_main_screen);
    Open({Param_field(3, FT_DY, syst_main_screen)});
    dynlist_tkn = FT_DU;
    ASSERT_EQ(Run("text 130\nadvance 1\n"), 0);
    EXPECT_NE(Row(3).find("+01:30"), std::string::npos) << "the duration editor: " << Row(3);
    ASSERT_EQ(Run("key Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(syst_main_screen), 130);
}


// ---- the drawn pop-up: where it stands, its rows and cursor, what it covers and gives back ----

std::string Screen_row(int row) { return lcd_image::Text_row(*cur_lcd_frame, row); }

uint8_t Attr(int row, int col) { return cur_lcd_frame->cells[row][col].attr & LCD_ATTR_COLOUR; }

struct lcd_snapshot {
    std::string text[LCD_ROWS];
    uint8_t attr[LCD_ROWS][LCD_COLS];
};

lcd_snapshot Snapshot()
{
    lcd_snapshot s;
    for (int r = 0; r < LCD_ROWS; ++r) {
        s.text[r] = lcd_image::Text_row(*cur_lcd_frame, r);
        for (int c = 0; c < LCD_COLS; ++c) s.attr[r][c] = Attr(r, c);
    }
    return s;
}

// The list as the record places it: entry k on row top + k from column left, the selected
// entry padded to the full width in attribute 18, the others in 15; the rows above and below
// blank in 15 between the corner cells, or "..." where more entries lie beyond.
void Expect_list_drawn(const popup_list_rec& l)
{
    ASSERT_GE(l.top, 1);
    ASSERT_LE(l.top + l.visible_count, LCD_ROWS - 1);
    for (int k = 0; k < l.visible_count; ++k) {
        SCOPED_TRACE("entry row " + std::to_string(k));
        const int row = l.top + k;
        std::string want = l.entry[k];
        want.resize(size_t(l.width), ' ');
        EXPECT_EQ(Screen_row(row).substr(size_t(l.left), size_t(l.width)), want);
        const int want_attr = k == l.selected_row ? 18 : 15;
        const int cells = k == l.selected_row ? l.width : int(std::strlen(l.entry[k]));
        for (int c = 0; c < cells; ++c) EXPECT_EQ(Attr(row, l.left + c), want_attr) << "column " << l.left + c;
    }
    for (const int row : {l.top - 1, l.top + l.visible_count}) {
        SCOPED_TRACE("edge row " + std::to_string(row));
        const bool dots = row < l.top ? l.more_above : l.more_below;
        const std::string inside = Screen_row(row).substr(size_t(l.left + 1), size_t(l.width - 2));
        EXPECT_EQ(inside.find("...") != std::string::npos, dots) << inside;
        if (!dots) {
            EXPECT_EQ(inside, std::string(size_t(l.width - 2), ' '));
        }
        for (int c = l.left + 1; c < l.left + l.width - 1; ++c) EXPECT_EQ(Attr(row, c), 15) << "column " << c;
    }
}

// A five-entry list opened on a field at row 8, its fourth entry selected, covers rows 4 to 10
// of the screen beneath (the value shown on row 7 included) and nothing outside its box: the line at column 30 of the
// field's row and the corner cells stay. Escape gives back the whole screen as it was.
TEST_F(EditListTest, ChoiceListCoversItsBoxAndEscapeGivesTheScreenBack)
{
    Db_putval(2, syst_main_screen);
    screen_field above = Param_field(7, FT_IN, syst_main_screen);
    above.e = 0;
    above.n = 0;
    screen_field beside = above;
    beside.row = 8;
    beside.column = 30;
    Open({List_field(8, LIS_LIST_6354), above, beside});
    ASSERT_EQ(Run("advance 1\n"), 0);
    const lcd_snapshot before = Snapshot();
    ASSERT_NE(before.text[7].substr(10, 8).find('2'), std::string::npos) << before.text[7];

    ASSERT_EQ(Run("key +/-\nkey Down\nadvance 1\n"), 0);
    ASSERT_EQ(popup_list.state, POPUP_LIST);
    const popup_list_rec l = popup_list;
    EXPECT_EQ(l.top, 5) << "the selected entry stands on the field's row";
    EXPECT_EQ(l.visible_count, 5);
    EXPECT_EQ(l.selected_row, 3) << "the entry after the stored one";
    Expect_list_drawn(l);
    EXPECT_EQ(std::string(l.entry[3]).substr(0, 8), std::string(Get_list_text(LIS_LIST_6354, 3)).substr(0, 8));
    EXPECT_EQ(Row(7).find(before.text[7].substr(10, 8)), std::string::npos) << "the value beneath is covered: " << Row(7);
    for (const int row : {l.top - 1, l.top + l.visible_count}) {
        for (const int col : {l.left, l.left + l.width - 1}) {
            EXPECT_EQ(Row(row)[size_t(col)], before.text[row][size_t(col)]) << "corner " << row << "," << col;
            EXPECT_EQ(Attr(row, col), before.attr[row][col]) << "corner " << row << "," << col;
        }
    }
    ASSERT_LT(l.left + l.width, 30) << "the list ends before the line beside it";
    EXPECT_EQ(Row(8).substr(30), before.text[8].substr(30));
    for (int row = 0; row < LCD_ROWS; ++row) {
        if (row >= l.top - 1 && row <= l.top + l.visible_count) continue;
        if (row < 2 || row == 23) continue;  // the status lines and the message line
        EXPECT_EQ(Row(row), before.text[row]) << "row " << row << " lies outside the box";
    }

    ASSERT_EQ(Run("key Esc\nadvance 1\n"), 0);
    ASSERT_EQ(popup_list.state, POPUP_CLOSED);
    for (int row = 2; row < 23; ++row) {
        EXPECT_EQ(Row(row), before.text[row]) << "row " << row;
        for (int c = 0; c < LCD_COLS; ++c) EXPECT_EQ(Attr(row, c), before.attr[row][c]) << "row " << row << " column " << c;
    }
}

// While the list is open the arrow keys move its selection; once Escape has closed it they move
// the cursor again: Down then leaves for the line below, and the stored value stays.
TEST_F(EditListTest, AfterEscapeTheArrowsMoveTheCursorAgain)
{
    Db_putval(1, syst_main_screen);
    screen_field upper = List_field(3, LIS_LIST_6354);
    screen_field lower = List_field(5, LIS_LIST_6354);
    upper.neighbour[3] = 1;  // Down from the upper line reaches the lower one
    lower.neighbour[1] = 0;
    Open({upper, lower});
    ASSERT_EQ(Run("key +/-\nkey Down\nadvance 1\n"), 0);
    ASSERT_EQ(popup_list.state, POPUP_LIST);
    EXPECT_EQ(current_location, 0) << "Down moved the selection, not the cursor";
    ASSERT_EQ(Run("key Esc\nkey Down\nadvance 1\n"), 0);
    EXPECT_EQ(popup_list.state, POPUP_CLOSED);
    EXPECT_EQ(edit_mode, EDIT_NONE);
    EXPECT_EQ(current_location, 1) << "Down after Escape moves the cursor to the line below";
    EXPECT_EQ(Db_getval(syst_main_screen), 1);
}

// Page keys reach the last of thirty entries of a list over the screen: it is drawn on the
// selected row in attribute 18 with "..." above and nothing below; Up from there redraws the
// cursor one row higher, and the last entry stays drawn plain beneath it.
TEST_F(EditListTest, PageKeysReachTheLastEntryOfALongList)
{
    Open_long_list(30);
    ASSERT_EQ(Run("key +/-\nadvance 1\n"), 0);
    ASSERT_EQ(popup_list.state, POPUP_LIST);
    const int visible = popup_list.visible_count;
    ASSERT_LT(visible, 30) << "the list needs scrolling";
    std::string pages;
    for (int i = 0; i < 30 / visible + 1; ++i) pages += "key PgDn\n";
    ASSERT_EQ(Run(pages + "advance 1\n"), 0);
    popup_list_rec l = popup_list;
    EXPECT_EQ(edit_copy.value.value, 129);
    EXPECT_EQ(l.selected_row, l.visible_count - 1) << "the last entry on the last row";
    EXPECT_STREQ(l.entry[l.selected_row], "Item 129");
    EXPECT_EQ(l.more_above, 1);
    EXPECT_EQ(l.more_below, 0);
    Expect_list_drawn(l);
    ASSERT_EQ(Run("key PgDn\nadvance 1\n"), 0);
    EXPECT_EQ(edit_copy.value.value, 129) << "a further page stays on the last entry";

    ASSERT_EQ(Run("key Up\nadvance 1\n"), 0);
    l = popup_list;
    EXPECT_EQ(edit_copy.value.value, 128);
    EXPECT_EQ(l.selected_row, l.visible_count - 2);
    Expect_list_drawn(l);
    EXPECT_EQ(Row(l.top + l.visible_count - 1).substr(size_t(l.left), 8), "Item 129");
    EXPECT_EQ(Attr(l.top + l.visible_count - 1, l.left), 15);
    ASSERT_EQ(Run("key Esc\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(syst_main_screen), 101) << "Escape keeps the stored value";
    list_size = 30;
}

// Inside the F5 Select Dialog the list of thirty fills rows 3 to 21; paged to its last entry
// that entry is drawn on row 21, the cursor's row, in attribute 18, with "..." on row 2.
TEST_F(DynlistDialogTest, TheDialogsListIsDrawnToItsLastEntry)
{
    Open_select_dialog(100);
    ASSERT_EQ(popup_list.state, POPUP_IN_DIALOG);
    Expect_list_drawn(popup_list);
    EXPECT_EQ(Row(3).substr(size_t(popup_list.left), 8), "Item 100");
    EXPECT_EQ(Attr(3, popup_list.left), 18);
    ASSERT_EQ(Run("key PgDn\nkey PgDn\nadvance 1\n"), 0);
    const popup_list_rec l = popup_list;
    EXPECT_EQ(edit_copy.value.value, 129);
    EXPECT_EQ(l.top + l.selected_row, 21);
    EXPECT_EQ(Row(21).substr(size_t(l.left), 8), "Item 129");
    EXPECT_EQ(Attr(21, l.left), 18);
    EXPECT_EQ(l.more_above, 1);
    Expect_list_drawn(l);
}

}  // namespace

}  // namespace edit_list_test_file
