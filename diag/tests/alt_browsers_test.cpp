// The parameter browser (with the memory view) and the screen browser of the service screens,
// driven with keys and clicks and read back from the LCD text grid and the browsed state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Database/formats.h"
#include "Database/pdef.h"
#include "Mmi/dispatch.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/screens.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "diag/param_listings.h"
#include "diag/service/alt_screens.h"
#include "diag/service/param_screens.h"
#include "diag/service/screen_browser.h"
#include "kernel/timer.h"
#include "testsupport/lcd_image.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace alt_browsers_test_file {

namespace {

// The memory view's state, which the browser changes and later tests of the process read.
struct memory_view_state {
    view_rec view;
    special_dim_rec special[ALT_DIM_LAST - ALT_DIM_FIRST_SPECIAL + 1];
    alt_dim_array browse, watch;
    uint8_t type;
    int32_t index;
    void Save()
    {
        view = *View_of(MEMORY_VIEW);
        std::memcpy(special, special_dim_table, sizeof special);
        browse = alt_browse_dim;
        watch = alt_watch_dim;
        type = memory_view_type;
        index = bo_index;
    }
    void Restore() const
    {
        *View_of(MEMORY_VIEW) = view;
        std::memcpy(special_dim_table, special, sizeof special);
        alt_browse_dim = browse;
        alt_watch_dim = watch;
        memory_view_type = type;
        bo_index = index;
    }
};

class Alt_browser_test : public ui_test::Ui_task_fixture {
protected:
    memory_view_state saved;
    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        key_seq_alt_shortcut = 1;
        Alt_screens_reset();
        Build_variable_order();
        saved.Save();
        Set_memory_view_field(9, bo_firstname);
    }
    void TearDown() override
    {
        saved.Restore();
        key_seq_alt_shortcut = 0;
        Alt_screens_reset();
        Ui_task_fixture::TearDown();
    }
    // Opens the mode (shifted Home alone) and the main-menu entry `entry` (0 to 5).
    static void Open_entry(int entry)
    {
        std::string keys = "key Shift+Home\n";
        for (int i = 0; i < entry; ++i) keys += "key Down\n";
        ASSERT_EQ(Run(keys + "key Enter\n"), 0);
    }
    static int Click(int row, int col, const char* key)
    {
        mmi_click_row = row;
        mmi_click_col = col;
        return Run(std::string("key ") + key + "\n");
    }
    static std::string Title() { return View_of(MEMORY_VIEW)->title; }
    static int Next_param(int pnum) { return pdef[Db_pidx(pnum) + 1].pnum; }
};

TEST_F(Alt_browser_test, ParameterNumberRingAndTypedNumbers)
{
    struct ring_case {
        int start;
        const char* keys;
        int want;
        int shown = -1;  // the number the field shows, when not want
    };
    const ring_case cases[] = {
        {PNUM_LAST, "key Right", 1},                // past the last parameter: the first view
        {1, "key Left", PNUM_LAST},                 // before the first view: the last parameter
        {mem_par_len, "key Right", PNUM_FIRST},     // past the last view: the first parameter
        {PNUM_FIRST, "key Left", mem_par_len},      // before the first parameter: the last view
        {1000, "text 4941", 4941},                  // four digits pick a parameter
        {4941, "text 0999", 4941, 999},             // neither a view nor a parameter: kept
        {4941, "text 0003", 3},                     // a view
        {4941, "key RightClick", Next_param(4941)}, // the right button steps the selected field
    };
    for (const ring_case& c : cases) {
        Alt_screens_reset();
        Set_alt_browse_pnum(uint16_t(c.start));
        Open_entry(0);
        mmi_click_row = 0;
        mmi_click_col = 14;
        ASSERT_EQ(Run(std::string(c.keys) + "\n"), 0) << c.keys;
        EXPECT_EQ(alt_browse_pnum, c.want) << c.start << " " << c.keys;
        char shown[8];
        std::snprintf(shown, sizeof shown, "%04d", c.shown >= 0 ? c.shown : c.want);
        EXPECT_NE(Row(0).find(shown), std::string::npos) << c.keys << ": " << Row(0);
    }
}

TEST_F(Alt_browser_test, ListParamStepsThroughParametersAndEnterReturns)
{
    Open_entry(0);
    ASSERT_EQ(Run("key Enter\n"), 0);
    EXPECT_EQ(alt_screen_index, ALT_SCREEN_BROWSE_LIST);
    ASSERT_EQ(Run("key Down\n"), 0);
    EXPECT_EQ(alt_browse_pnum, Next_param(4941));
    ASSERT_EQ(Run("key Up\n"), 0);
    EXPECT_EQ(alt_browse_pnum, 4941);
    ASSERT_EQ(Run("key Enter\n"), 0);
    EXPECT_EQ(alt_screen_index, ALT_SCREEN_BROWSE_PARAM);
}

TEST_F(Alt_browser_test, IndexEntryKeepsTheDigitsTheCountAllows)
{
    Open_entry(0);
    // The memory view; its rows length (item 5) typed as 255, then the rows index (item 2).
    ASSERT_EQ(Run("text 0001\nkey Down\nkey Down\ntext 255\n"), 0);
    EXPECT_EQ(alt_selected, 5);
    EXPECT_EQ(Dim_count(ALT_DIM_FIRST_SPECIAL + 1), 255);
    ASSERT_EQ(Run("key Up\nkey Up\n"), 0);
    ASSERT_EQ(alt_selected, 2);
    const int rows = ALT_DIM_FIRST_SPECIAL + 1;
    const struct {
        const char* key;
        int want;
    } steps[] = {{"1", 1}, {"2", 12}, {"3", 123}, {"9", 239}};
    for (const auto& s : steps) {
        ASSERT_EQ(Run(std::string("text ") + s.key + "\n"), 0);
        EXPECT_EQ(alt_browse_dim.index[rows], s.want) << s.key;
    }
}

// The lengths of the memory view's dimensions step by 10 with the page keys, from 0 up to
// 9999, and by 1 with the arrows.
TEST_F(Alt_browser_test, MemoryViewLengthsPageByTenUpTo9999)
{
    Open_entry(0);
    ASSERT_EQ(Run("text 0001\nkey Down\nkey Down\ntext 255\n"), 0);
    ASSERT_EQ(alt_selected, 5);
    const int rows = ALT_DIM_FIRST_SPECIAL + 1;
    const struct {
        const char* keys;
        int length;
    } steps[] = {{"key PgDn", 265}, {"key PgUp", 255}, {"key Right", 256}, {"text 9995", 9995},
                 {"key PgDn", 9999}, {"key Left", 9998}};
    for (const auto& s : steps) {
        ASSERT_EQ(Run(std::string(s.keys) + "\n"), 0);
        EXPECT_EQ(Dim_count(rows), s.length) << s.keys;
    }
}

TEST_F(Alt_browser_test, PgDnOnAnIndexMovesByTheRowsShown)
{
    // A parameter of one long dimension, which the description shows on its rows line.
    int pnum = 0;
    for (int r = 0; r < PARAM_COUNT && !pnum; ++r)
        if (pdef[r].dim_count == 1 && pdef[r].format != FMT_ARRAY && Dim_count(pdef[r].dim_ids[0]) > 60) pnum = pdef[r].pnum;
    ASSERT_NE(pnum, 0);
    const int dim = pdef[Db_pidx(pnum)].dim_ids[0];
    Set_alt_browse_pnum(uint16_t(pnum));
    Open_entry(0);
    ASSERT_EQ(Run("key Down\n"), 0);
    ASSERT_EQ(alt_selected, 2);
    const int page = alt_page_step;
    EXPECT_GT(page, 1);
    ASSERT_EQ(Run("key PgDn\n"), 0);
    EXPECT_EQ(alt_browse_dim.index[dim], 1 + page);
    ASSERT_EQ(Run("key PgUp\nkey PgUp\n"), 0);
    EXPECT_EQ(alt_browse_dim.index[dim], 1);
}

TEST_F(Alt_browser_test, MemoryViewVariableTypeAndOffset)
{
    Open_entry(0);
    // Item 9 (Up from the number): "a" picks the first variable by name, Right the next.
    ASSERT_EQ(Run("text 0001\nkey Up\ntext a\n"), 0);
    ASSERT_EQ(alt_selected, 9);
    EXPECT_EQ(Title(), "alarmid");
    ASSERT_EQ(Run("key Right\n"), 0);
    EXPECT_EQ(Title(), "alt_browse_dim");
    // A one-dimensional variable shows as a column of values, a CHAR one as a row.
    const view_rec* v = View_of(MEMORY_VIEW);
    EXPECT_EQ(v->dim[1], ALT_DIM_FIRST_SPECIAL + 1);
    EXPECT_EQ(v->dim[2], 0);
    EXPECT_EQ(Dim_count(ALT_DIM_FIRST_SPECIAL + 1), ALT_DIM_SLOTS);
    ASSERT_EQ(Run("key Right\nkey Right\nkey Right\n"), 0);
    EXPECT_EQ(Title(), "alt_view_buf");
    EXPECT_EQ(v->dim[1], 0);
    EXPECT_EQ(v->dim[2], ALT_DIM_FIRST_SPECIAL + 2);
    // A new type marks the name; Left on the variable goes back to it as declared.
    ASSERT_EQ(Run("key Up\nkey Right\n"), 0);
    EXPECT_EQ(Title(), "*alt_view_buf");
    EXPECT_EQ(memory_view_type, PEEK_SBYTE);
    ASSERT_EQ(Run("key Down\nkey Left\n"), 0);
    EXPECT_EQ(Title(), "alt_view_buf");
    EXPECT_EQ(memory_view_type, 0xFF);
    // One byte on empties the title; PgUp then finds the variable at or below the address.
    const uint8_t* start = v->data;
    ASSERT_EQ(Run("key Up\nkey Up\nkey Right\n"), 0);
    EXPECT_EQ(v->data, start + 1);
    EXPECT_EQ(Title(), "");
    ASSERT_EQ(Run("key PgUp\n"), 0);
    EXPECT_EQ(Title(), "alt_view_buf");
    EXPECT_EQ(v->data, start);
    // The offset editor: +/- starts it with the cursor on the first digit, shown underlined.
    ASSERT_EQ(Run("key +/-\n"), 0);
    EXPECT_EQ(alt_hex_editing, 1);
    EXPECT_EQ(cur_lcd_frame->cells[1][32].attr & LCD_ATTR_COLOUR, 10);
}

TEST(Edit_hex_field, EditsTheEightDigits)
{
    struct hex_case {
        const char* keys;  // keypad codes as characters; 'L' Left, 'R' Right, 'U' Up, 'D' Down,
                           // 'B' Backspace, 'X' Delete, '+' switches editing
        const char* want;
    };
    const hex_case cases[] = {
        {"5", "50000000"},       // a digit starts editing and replaces the first
        {"+RRU", "00F00000"},    // Up before "0" is "F"
        {"+D", "10000000"},
        {"12345678", "12345678"},
        {"1234LB", "12400000"},  // Backspace takes the one before the cursor
        {"1234LLX", "12400000"}, // Delete the one under it
        {"A+B", "A0000000"},     // editing off: a non-digit is not used
    };
    for (const hex_case& c : cases) {
        alt_hex_editing = 0;
        alt_hex_cursor = 0;
        char text[9] = "00000000";
        for (const char* k = c.keys; *k; ++k) {
            uint8_t key = uint8_t(*k);
            switch (*k) {
            case 'L': key = ALT_KEY_LEFT; break;
            case 'R': key = ALT_KEY_RIGHT; break;
            case 'U': key = ALT_KEY_UP; break;
            case 'D': key = ALT_KEY_DOWN; break;
            case 'B': key = ALT_KEY_BACKSPACE; break;
            case 'X': key = ALT_KEY_DELETE; break;
            default: break;
            }
            Edit_hex_field(key, text, "0123456789ABCDEF", '0');
        }
        EXPECT_STREQ(text, c.want) << c.keys;
    }
    alt_hex_editing = 0;
    alt_hex_cursor = 0;
}

// ---- The screen browser ----

int Key_of(uint16_t id)
{
    const screen_rec* r = Get_screen_rec(id);
    return r ? r->group * 10000 + r->number : -1;
}

// The screens that exist, in the order of their numbers (the browser's order; a table line may
// carry any free number, so the order of the ids is not the order of the numbers).
std::vector<uint16_t> By_key()
{
    std::vector<uint16_t> ids;
    for (int id = SCN_FIRST; id <= SCN_LAST; ++id)
        if (Get_screen_rec(uint16_t(id))) ids.push_back(uint16_t(id));
    std::sort(ids.begin(), ids.end(), [](uint16_t a, uint16_t b) { return Key_of(a) < Key_of(b); });
    return ids;
}

// The existing screen before or after id in number order, 0 past either end.
uint16_t Existing(uint16_t id, int dir)
{
    const std::vector<uint16_t> ids = By_key();
    const auto at = std::find(ids.begin(), ids.end(), id);
    if (at == ids.end()) return 0;
    const long i = long(at - ids.begin()) + dir;
    return i >= 0 && i < long(ids.size()) ? ids[size_t(i)] : 0;
}
uint16_t First_screen() { return By_key().front(); }
uint16_t Last_screen() { return By_key().back(); }

// The first screen of the group after the one of id.
uint16_t First_of_next_group(uint16_t id)
{
    const int g = Get_screen_rec(id)->group;
    while (id && Get_screen_rec(id)->group == g) id = Existing(id, +1);
    return id;
}

TEST_F(Alt_browser_test, ScreenNumberFieldTypingAndStepping)
{
    Open_entry(1);
    ASSERT_EQ(alt_screen_index, ALT_SCREEN_BROWSE_SCREEN);
    const uint16_t some = By_key()[40];
    const int key = Key_of(some);
    ASSERT_GT(key, 0);
    char typed[16];
    std::snprintf(typed, sizeof typed, "text %06d\n", key);
    ASSERT_EQ(Run(typed), 0);
    EXPECT_EQ(alt_browse_snum, key);
    char shown[16];
    std::snprintf(shown, sizeof shown, "%02d-%04d", key / 10000, key % 10000);
    EXPECT_NE(Row(alt_browse_snum_row).find(shown), std::string::npos);
    // A screen of group 10 or above takes all six digits.
    const int high = Key_of(Last_screen());
    ASSERT_GE(high, 100000);
    std::snprintf(typed, sizeof typed, "text %06d\n", high);
    ASSERT_EQ(Run(typed), 0);
    EXPECT_EQ(alt_browse_snum, high);
    std::snprintf(typed, sizeof typed, "text %06d\n", key);
    ASSERT_EQ(Run(typed), 0);
    // A number of no screen keeps the browsed one.
    ASSERT_LT(Find_screen(123456), 0);
    ASSERT_EQ(Run("text 123456\nkey Esc\nkey Enter\n"), 0);
    EXPECT_EQ(alt_browse_snum, key);
    // PgDn: the first screen of the next group.
    ASSERT_EQ(Run("key PgDn\n"), 0);
    EXPECT_EQ(alt_browse_snum, Key_of(First_of_next_group(some)));
    // From the last screen Right wraps to the first.
    Set_alt_browse_snum(Key_of(Last_screen()));
    ASSERT_EQ(Run("key Right\n"), 0);
    EXPECT_EQ(alt_browse_snum, Key_of(First_screen()));
    // A left click on the selected number steps back, a right click forward.
    ASSERT_EQ(Click(alt_browse_snum_row, 2, "Click"), 0);
    EXPECT_EQ(alt_browse_snum, Key_of(Last_screen()));
    ASSERT_EQ(Click(alt_browse_snum_row, 2, "RightClick"), 0);
    EXPECT_EQ(alt_browse_snum, Key_of(First_screen()));
}

TEST_F(Alt_browser_test, PgUpLandsOnTheLastOrTheFirstScreenOfThePreviousGroup)
{
    const uint16_t second_group = First_of_next_group(First_screen());
    const uint16_t third_group = First_of_next_group(second_group);
    ASSERT_NE(third_group, 0);
    // Browse screen: the last screen of the previous group.
    Set_alt_browse_snum(Key_of(third_group));
    Open_entry(1);
    ASSERT_EQ(Run("key PgUp\n"), 0);
    EXPECT_EQ(alt_browse_snum, Key_of(Existing(third_group, -1)));
    // Screen list: the first screen of the previous group.
    Set_alt_browse_snum(Key_of(third_group));
    ASSERT_EQ(Run("key Enter\n"), 0);
    ASSERT_EQ(alt_screen_index, ALT_SCREEN_SCREEN_LIST);
    ASSERT_EQ(Run("key PgUp\n"), 0);
    EXPECT_EQ(alt_browse_snum, Key_of(second_group));
}

TEST_F(Alt_browser_test, ItemsOfTheBrowsedScreenAndTheNumberLine)
{
    // A screen with static texts, one with a text or field on row 0.
    uint16_t with_row0 = 0;
    for (uint16_t id = SCN_FIRST; id <= SCN_LAST && !with_row0; ++id) {
        const screen_rec* r = Get_screen_rec(id);
        if (!r || r->text_count == 0) continue;
        screen_text t[SCREEN_TEXT_MAX];
        const int n = Unpack_screen_texts(t, SCREEN_TEXT_MAX, r);
        for (int i = 0; i < n; ++i)
            if (t[i].row == 0) with_row0 = id;
    }
    ASSERT_NE(with_row0, 0);
    const screen_rec* r = Get_screen_rec(with_row0);
    Set_alt_browse_snum(Key_of(with_row0));
    Open_entry(1);
    EXPECT_EQ(alt_browse_snum_row, 23);
    // Right walks the fields and texts; past the last text it returns to the number.
    const int items = r->field_count + r->text_count;
    ASSERT_EQ(Run("key Down\n"), 0);
    EXPECT_EQ(alt_selected, 1);
    for (int i = 1; i < items; ++i) ASSERT_EQ(Run("key Right\n"), 0);
    EXPECT_EQ(alt_selected, items);
    ASSERT_EQ(Run("key Right\n"), 0);
    EXPECT_EQ(alt_selected, 0);
    char kind = 1;
    EXPECT_EQ(Alt_browse_item(&kind), 0);
    EXPECT_EQ(kind, 's');
    // The editor's go-to shows a text of the screen.
    Alt_show_screen_item(with_row0, 'f', 0);
    EXPECT_EQ(alt_selected, r->field_count + 1);
    EXPECT_EQ(Alt_browse_screen(), with_row0);
    Alt_show_screen_item(1, 'f', 0);  // no screen: nothing changes
    EXPECT_EQ(alt_selected, r->field_count + 1);
}

// The number line moves to row 23 only for a screen that uses row 0 itself; a screen whose
// first row is row 1 keeps it on row 0.
TEST_F(Alt_browser_test, TheNumberLineMovesDownOnlyForAScreenUsingRowZero)
{
    // The first row a screen's texts and fields use, 24 when none.
    const auto top_row = [](uint16_t id) {
        const screen_rec* r = Get_screen_rec(id);
        if (!r) return 24;
        static screen_text t[SCREEN_TEXT_MAX];
        static screen_field f[SCREEN_FIELD_MAX];
        int top = 24;
        const int nt = Unpack_screen_texts(t, SCREEN_TEXT_MAX, r);
        for (int i = 0; i < nt; ++i) top = std::min<int>(top, t[i].row);
        const int nf = Unpack_screen_fields(f, SCREEN_FIELD_MAX, r);
        for (int i = 0; i < nf; ++i) top = std::min<int>(top, f[i].row);
        return top;
    };
    uint16_t at_row0 = 0, at_row1 = 0;
    for (uint16_t id = SCN_FIRST; id <= SCN_LAST && !(at_row0 && at_row1); ++id) {
        const int top = top_row(id);
        if (top == 0 && !at_row0) at_row0 = id;
        if (top == 1 && !at_row1) at_row1 = id;
    }
    ASSERT_NE(at_row0, 0);
    ASSERT_NE(at_row1, 0);
    const struct {
        uint16_t id;
        int row;
    } cases[] = {{at_row0, 23}, {at_row1, 0}};
    for (const auto& c : cases) {
        Set_alt_browse_snum(Key_of(c.id));
        Open_entry(1);
        EXPECT_EQ(alt_browse_snum_row, c.row) << c.id;
        char number[16];
        std::snprintf(number, sizeof number, "%02d-%04d", Key_of(c.id) / 10000, Key_of(c.id) % 10000);
        EXPECT_EQ(lcd_image::Text_row(*cur_lcd_frame, c.row).substr(0, 7), number) << c.id;
        ASSERT_EQ(Run("key Home\nkey Shift+Home\n"), 0);
    }
}

TEST_F(Alt_browser_test, ListscreenStartsAtTheScreenThatWouldFollowAMissingNumber)
{
    const int first = Key_of(First_screen());
    ASSERT_GT(first, 0);
    Set_alt_browse_snum(first - 1 >= 0 && Find_screen(first - 1) < 0 ? first - 1 : first);
    kernel_test::Log_lines().clear();
    ASSERT_EQ(Run("command LISTSCREEN\n"), 0);
    std::string all;
    for (const std::string& l : kernel_test::Log_lines()) all += l + "\n";
    char want[16];
    std::snprintf(want, sizeof want, "%02d-%04d ", first / 10000, first % 10000);
    EXPECT_NE(all.find("QRC38 Screens - "), std::string::npos);
    const size_t at = all.find(want);
    ASSERT_NE(at, std::string::npos) << all.substr(0, 300);
    // The first listed screen is that one.
    EXPECT_EQ(all.find("-", all.find('\n', all.find("QRC38 Screens")) + 1) - 2, at);
}

}  // namespace

}  // namespace alt_browsers_test_file
