// The service screens' mode, key handling, main menu and text writer, driven through the
// user-interface task with keys and clicks and read back from the LCD text grid.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Database/pdef.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/mmi_task.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "diag/service/alt_screens.h"
#include "diag/service/alt_text.h"
#include "kernel/timer.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace alt_screens_test_file {

namespace {

constexpr int HIGHLIGHT = 18;
constexpr int32_t STORED_CODE = 7391;  // typed as 07391

int32_t Settings_with_service_code(const char* section, const char* key)
{
    return std::string(section) == "Win 38" && std::string(key) == "AltServiceCode" ? STORED_CODE : 0;
}

class Alt_screens_test : public ui_test::Ui_task_fixture {
protected:
    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        Shell_services with_code = Shell();
        with_code.read_setting_int = Settings_with_service_code;
        Install_shell_services(with_code);
        key_seq_alt_shortcut = 0;
        Alt_screens_reset();
    }
    void TearDown() override
    {
        key_seq_alt_shortcut = 0;
        Alt_screens_reset();
        Ui_task_fixture::TearDown();
    }
    static std::string Daily()
    {
        date_rec d{};
        Read_clock(&d);
        char b[8];
        std::snprintf(b, sizeof b, "%05d", int(Daily_alt_code(d.year, d.month, d.day)));
        return b;
    }
    static std::string Service()
    {
        char b[8];
        std::snprintf(b, sizeof b, "%05d", int(Service_alt_code()));
        return b;
    }
    static int Open_mode() { return Run("key Shift+Home\ntext " + Daily() + "\n"); }
    static int Attr(int row, int col) { return cur_lcd_frame->cells[row][col].attr & LCD_ATTR_COLOUR; }
    static int Click(int row, int col, const char* key = "Click")
    {
        mmi_click_row = row;
        mmi_click_col = col;
        return Run(std::string("key ") + key + "\n");
    }
};

TEST_F(Alt_screens_test, DailyCodeOpensAndClosesThenShiftedHomeAloneToggles)
{
    ASSERT_EQ(Open_mode(), 0);
    EXPECT_EQ(alt_display_mode, 1);
    EXPECT_EQ(back_door_open, 1);
    EXPECT_EQ(cur_lcd_frame, &lcd_alt_frame);
    EXPECT_NE(Row(0).find("Browse param..."), std::string::npos);
    ASSERT_EQ(Open_mode(), 0);
    EXPECT_EQ(alt_display_mode, 0);
    EXPECT_EQ(cur_lcd_frame, &lcd_normal_frame);
    ASSERT_EQ(Run("key Shift+Home\n"), 0);
    EXPECT_EQ(alt_display_mode, 1);
    ASSERT_EQ(Run("key Shift+Home\n"), 0);
    EXPECT_EQ(alt_display_mode, 0);
}

TEST_F(Alt_screens_test, KeySequencesThatOpenTheModeAndThoseThatDoNot)
{
    const std::string d = Daily(), s = Service();
    // A digit where the two codes differ: following one code up to it and going on with the
    // other blocks both.
    size_t split = 0;
    while (split < 5 && d[split] == s[split]) ++split;
    struct seq_case {
        std::string keys;
        int open;
    };
    std::vector<seq_case> cases = {
        {"text " + d, 1},
        {"text " + s, 1},
        {"text " + d.substr(0, 2) + (d[2] == '9' ? "8" : "9") + d.substr(3), 0},
        {"text " + d.substr(0, 4), 0},
    };
    if (split < 4) cases.push_back({"text " + s.substr(0, split + 1) + d.substr(split + 1), 0});
    for (const seq_case& c : cases) {
        Alt_screens_reset();
        ASSERT_EQ(Run("key Shift+Home\n" + c.keys + "\n"), 0) << c.keys;
        EXPECT_EQ(alt_display_mode, c.open) << c.keys;
        // After a key that matches no sequence, the next full attempt toggles.
        ASSERT_EQ(Run("key Esc\n"), 0);
        ASSERT_EQ(Open_mode(), 0);
        EXPECT_EQ(alt_display_mode, 1 - c.open) << c.keys;
    }
}

TEST_F(Alt_screens_test, WithoutAStoredCodeOnlyTheDailyCodeOpens)
{
    Shell_services plain = Shell();
    plain.read_setting_int = nullptr;
    Install_shell_services(plain);
    Alt_screens_reset();
    EXPECT_EQ(Service_alt_code(), -1);
    if (Daily() != "07391") {
        ASSERT_EQ(Run("key Shift+Home\ntext 07391\n"), 0);
        EXPECT_EQ(alt_display_mode, 0);
    }
    ASSERT_EQ(Run("key Esc\n"), 0);
    ASSERT_EQ(Open_mode(), 0);
    EXPECT_EQ(alt_display_mode, 1);
}

TEST_F(Alt_screens_test, ShortcutSettingLetsShiftedHomeAloneOpen)
{
    key_seq_alt_shortcut = 1;
    Make_alt_key_sequence();
    ASSERT_EQ(Run("key Shift+Home\n"), 0);
    EXPECT_EQ(alt_display_mode, 1);
}

TEST_F(Alt_screens_test, MainMenuNavigationEscAndHome)
{
    ASSERT_EQ(Open_mode(), 0);
    EXPECT_EQ(Attr(0, 0), HIGHLIGHT);
    // Up on the first entry wraps to the last; Down there wraps back.
    ASSERT_EQ(Run("key Up\n"), 0);
    EXPECT_EQ(alt_selected, 5);
    EXPECT_EQ(Attr(5, 0), HIGHLIGHT);
    ASSERT_EQ(Run("key Down\n"), 0);
    EXPECT_EQ(alt_selected, 0);
    // Enter on "Watch..." then Esc comes back with it selected; Esc again selects the first.
    ASSERT_EQ(Run("key Down\nkey Down\nkey Enter\n"), 0);
    EXPECT_EQ(alt_screen_index, ALT_SCREEN_WATCH_MENU);
    ASSERT_EQ(Run("key Esc\n"), 0);
    EXPECT_EQ(alt_screen_index, ALT_SCREEN_MAIN);
    EXPECT_EQ(alt_selected, 2);
    EXPECT_EQ(Attr(2, 0), HIGHLIGHT);
    ASSERT_EQ(Run("key Esc\n"), 0);
    EXPECT_EQ(alt_selected, 0);
    // Home from a sub-screen selects the first entry.
    ASSERT_EQ(Run("key Down\nkey Enter\nkey Home\n"), 0);
    EXPECT_EQ(alt_screen_index, ALT_SCREEN_MAIN);
    EXPECT_EQ(alt_selected, 0);
}

TEST_F(Alt_screens_test, ClicksOnTheMainMenu)
{
    ASSERT_EQ(Open_mode(), 0);
    // A click on another entry selects it; a click on the selected one opens it.
    ASSERT_EQ(Click(3, 2), 0);
    EXPECT_EQ(alt_selected, 3);
    ASSERT_EQ(Click(3, 2), 0);
    EXPECT_EQ(alt_screen_index, ALT_SCREEN_CHARSET);
    // On an empty place of rows 0 to 3 a click acts as Esc; lower down it does nothing.
    ASSERT_EQ(Click(1, 30), 0);
    EXPECT_EQ(alt_screen_index, ALT_SCREEN_MAIN);
    EXPECT_EQ(alt_selected, 3);
    ASSERT_EQ(Click(10, 30), 0);
    EXPECT_EQ(alt_screen_index, ALT_SCREEN_MAIN);
    EXPECT_EQ(alt_selected, 3);
    // Row 4 is already below the Esc band (an Esc on the main menu would select its first entry).
    ASSERT_EQ(Click(4, 30), 0);
    EXPECT_EQ(alt_selected, 3);
    ASSERT_EQ(Click(3, 30), 0);
    EXPECT_EQ(alt_selected, 0);
}

TEST_F(Alt_screens_test, CancelFromTheConsoleLeavesTheMode)
{
    ASSERT_EQ(Open_mode(), 0);
    ASSERT_EQ(Run("key Down\nkey Enter\ncommand CANCELALTMODE\n"), 0);
    EXPECT_EQ(alt_display_mode, 0);
    EXPECT_EQ(back_door_open, 0);
    EXPECT_EQ(alt_screen_index, ALT_SCREEN_MAIN);
    EXPECT_EQ(alt_selected, 0);
    EXPECT_EQ(alt_watch_option, -1);
}

TEST_F(Alt_screens_test, ScreenAndSelectionSurviveLeavingTheMode)
{
    ASSERT_EQ(Open_mode(), 0);
    ASSERT_EQ(Run("key Down\nkey Down\nkey Enter\n"), 0);
    ASSERT_EQ(Open_mode(), 0);
    ASSERT_EQ(Open_mode(), 0);
    EXPECT_EQ(alt_screen_index, ALT_SCREEN_WATCH_MENU);
}

TEST_F(Alt_screens_test, EveryKeyAndClickOnEveryScreenIsTakenSafely)
{
    ASSERT_EQ(Open_mode(), 0);
    const uint8_t clicks[] = {ALT_KEY_CLICK_LEFT, ALT_KEY_CLICK_RIGHT, ALT_KEY_SHIFT_CLICK_LEFT, ALT_KEY_SHIFT_CLICK_RIGHT};
    const int cells[][2] = {{0, 0}, {0, 39}, {23, 39}, {4, 20}, {-1, -1}, {99, 99}};
    for (int screen = ALT_SCREEN_MAIN; screen < ALT_SCREEN_COUNT; ++screen) {
        for (int key = 0; key < 256; ++key) {
            Set_alt_screen(screen);
            Alt_key(uint8_t(key));
        }
        for (const auto& cell : cells) {
            for (uint8_t click : clicks) {
                Set_alt_screen(screen);
                mmi_click_row = cell[0];
                mmi_click_col = cell[1];
                Alt_key(Alt_translate_click(click));
            }
        }
    }
    // Screens out of the table are refused.
    Set_alt_screen(0);
    Set_alt_screen(ALT_SCREEN_COUNT);
    EXPECT_GE(alt_screen_index, ALT_SCREEN_MAIN);
    EXPECT_LT(alt_screen_index, ALT_SCREEN_COUNT);
    EXPECT_EQ(alt_display_mode, 1);
}

TEST_F(Alt_screens_test, SettersKeepACopyInTheDatabase)
{
    ASSERT_TRUE(ok_to_access_db);
    Set_alt_browse_pnum(1234);
    Set_alt_browse_snum(20005);
    Set_alt_watch_option(3);
    Set_alt_watch_pnum(4941);
    const int pidx = Db_pidx(syst_backdoor_settings);
    ASSERT_GE(pidx, 0);
    ASSERT_GE(Pdef_element_count(pidx), 4u);
    const int32_t want[4] = {1234, 20005, 3, 4941};
    int32_t got[4];
    std::memcpy(got, Param_values(syst_backdoor_settings), sizeof got);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(got[i], want[i]) << "element " << i + 1;
}

// ---- The text writer ----

struct writer_case {
    const char* name;
    int row, col;
    const char* text;
    int check_row;
    const char* want;       // the row's text (trailing blanks cut)
    int attr_col, attr;     // a cell and the colour it must have
};

std::string Trimmed(int row)
{
    std::string s = lcd_image::Text_row(*cur_lcd_frame, row);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

TEST_F(Alt_screens_test, TextWriterCases)
{
    const writer_case cases[] = {
        {"plain", 2, 3, "abc", 2, "   abc", 3, 0},
        {"cut at column 39", 2, 36, "abcdef", 2, "                                    abcd", 39, 0},
        {"negative column shifts left", 2, -2, "abcdef", 2, "cdef", 0, 0},
        {"line feed returns to the start column", 2, 5, "ab\ncd", 3, "     cd", 5, 0},
        {"highlight section", 2, 0, "x\aHyz\aw", 2, "xyzw", 1, HIGHLIGHT},
        {"closed section ends the colour", 2, 0, "x\aHyz\aw", 2, "xyzw", 3, 0},
        {"unclosed highlight runs to the end", 2, 0, "\aHab\ncd", 3, "cd", 1, HIGHLIGHT},
        {"section lines padded to the first line's width", 2, 0, "\aHabcd\nx\a", 3, "x", 3, HIGHLIGHT},
        {"section lines cut to the first line's width", 2, 0, "\aHab\nxyz\a", 3, "xy", 1, HIGHLIGHT},
        {"framed colour", 2, 0, "\a3ab\a", 2, "ab", 0, 21},
        {"underline", 2, 0, "\aUab\a", 2, "ab", 1, 10},
        {"unknown code is consumed", 2, 0, "\aQab\a", 2, "ab", 0, 0},
        {"icon without record shows its letter", 2, 4, "\ai1\a", 2, "    i", 4, 0},
        {"row beyond the screen writes nothing", 24, 0, "abc", 23, "", 0, 0},
    };
    ASSERT_EQ(Open_mode(), 0);
    for (const writer_case& c : cases) {
        Fill_cells(0, 0, LCD_COLS, LCD_ROWS, 0);
        AltScreenPrintAt(c.row, c.col, "%s", c.text);
        EXPECT_EQ(Trimmed(c.check_row), c.want) << c.name;
        EXPECT_EQ(Attr(c.check_row, c.attr_col), c.attr) << c.name;
    }
    // A formatted text.
    Fill_cells(0, 0, LCD_COLS, LCD_ROWS, 0);
    AltScreenPrintAt(1, 0, "%04d-%s", 42, "x");
    EXPECT_EQ(Trimmed(1), "0042-x");
}

TEST(Escape_lcd_text, MakesControlBytesVisibleAndStaysInItsBuffer)
{
    char out[32];
    const char src[] = {'a', '\0', 'b', '\a', '\n'};
    EXPECT_EQ(Escape_lcd_text(out, sizeof out, src, 5), 14);
    EXPECT_EQ(std::string(out), std::string("a\aB0\ab\aBa\a\aBn\a"));
    // Fewer than four places left stops the copy.
    char small[6];
    EXPECT_EQ(Escape_lcd_text(small, sizeof small, "abcdef", 6), 2);
    EXPECT_EQ(std::string(small), "ab");
    EXPECT_EQ(Escape_lcd_text(small, 0, "abc", 3), 0);
}

}  // namespace

}  // namespace alt_screens_test_file
