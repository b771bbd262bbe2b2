// PC keys, characters, clicks, the wheel and input-method characters to keypad codes: what
// reaches the user-interface task for each input, in the desktop and the device-styled
// display, and what is refused.
#include "win/keypad_input.h"

#include <gtest/gtest.h>

#include <vector>

#include "Mmi/dispatch.h"
#include "Mmi/editor.h"
#include "Mmi/mmi_task.h"
#include "text/lcd_charset.h"
#include "Mmi/lcd_setup.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/moi.h"
#include "text/phrases.h"
#include "kernel/tests/kernel_fixture.h"
#include "win/shell_services.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace keypad_input_test_file {

namespace {

// Filled by Capture_mmi while the kernel delivers a message. The tests read it straight after the
// input call, so they rely on delivery being finished when that call returns.
std::vector<int> posted;
std::vector<int> wexo_modes;
int beeps = 0;
// At namespace scope, like the counters, so that the hook lambdas can use it without a capture. It
// is the answer the focus hook gives.
bool session_focus_available = false;
int focus_moves = 0;

// Stands in for the user-interface task: it notes key codes in arrival order and drops other kinds
// of message unrecorded.
void Capture_mmi(task_msg* msg)
{
    // The mask keeps codes from 128 up, such as 150, positive whatever the signedness of the key's
    // type.
    if (Msg_kind(msg) == MSG_KIND_KEY) posted.push_back(Msg_key(msg) & 0xFF);
    // Done for keys and other messages alike, so no path through the handler keeps the buffer.
    Release_buffer(msg, mmiid);
}

// Runs the input functions against a started kernel whose user-interface task is replaced by
// Capture_mmi, with recording hooks for focus, cursor item and beep. SetUp gives the desktop
// display, English, a started user interface and no session window; a test changes just the global
// it is about, and TearDown puts the saved ones back.
class KeypadInputTest : public kernel_test::Kernel_fixture {
protected:
    void SetUp() override
    {
        Kernel_fixture::SetUp();
        // Comes before Kernel_start, so that the capturing function is already in place when tasks
        // begin to run.
        ASSERT_TRUE(Set_task_entry(mmiid, Capture_mmi));
        Kernel_start();
        Build_moi_names();
        // Cleared after the kernel start, so a key posted during start-up would not count as a
        // test's result.
        posted.clear();
        wexo_modes.clear();
        beeps = 0;
        focus_moves = 0;
        session_focus_available = false;
        // These globals outlive the test, so their values are kept here before the lines below
        // overwrite them.
        saved_style = bAmxStyle;
        saved_language = sram_language;
        saved_counter = mmi_init_counter;
        saved_session = useSession;
        bAmxStyle = 0;
        sram_language = LANG_ENGLISH;
        // At 2 clicks on the normal screen are accepted; at 1 they are refused unless
        // lcd_display.alternate is set.
        mmi_init_counter = 2;
        useSession = 0;
        lcd_display.alternate = 0;
        // TranslateChar reads this to tell which key made a character, so a key left by an earlier
        // test must not remain.
        last_keydown_vk = 0;
        Keypad_input_hooks hooks{};
        // The answer steers Ctrl+Tab: true means the focus moved and no code is posted, false lets
        // the key fall back to its Tab code.
        hooks.focus_session_command = [] {
            if (session_focus_available) ++focus_moves;
            return session_focus_available;
        };
        // Records the mode instead of passing it to an editor, so a test can tell this route from
        // a posted key.
        hooks.send_cursor_item = [](int mode) { wexo_modes.push_back(mode); };
        hooks.beep = [] { ++beeps; };
        Install_keypad_input_hooks(hooks);
    }
    void TearDown() override
    {
        // The hooks write to this test's counters, so they are taken out before the kernel is torn
        // down.
        Reset_keypad_input_hooks();
        bAmxStyle = saved_style;
        sram_language = saved_language;
        mmi_init_counter = saved_counter;
        useSession = saved_session;
        lcd_display.alternate = 0;
        Kernel_fixture::TearDown();
    }
    // The codes one key-down posts (the key alone, no character).
    std::vector<int> Key(uint16_t vk, unsigned mods = 0)
    {
        // Clearing first makes the result the codes of this one key, whatever the test posted
        // before.
        posted.clear();
        TranslateKeyDown(vk, mods);
        return posted;
    }
    int saved_style = 0;
    uint8_t saved_language = 0;
    uint8_t saved_counter = 0;
    uint8_t saved_session = 0;
};

using Codes = std::vector<int>;

// One row of the key-down table; mods is a set of PC_MOD bits that may be joined with |.
struct key_case {
    uint16_t vk;
    unsigned mods;
    int code;  // 0: nothing posted
};

TEST_F(KeypadInputTest, KeyDownTableWithShiftAndCtrl)
{
    // Shift adds 128 on some keys only: Left 22 becomes 150 and Home 15 becomes 143, while Up
    // stays 23. Ctrl wins over Shift on Left, which gives 13 with or without Shift. Letters and
    // Return post nothing here, because their codes come from the character that follows.
    const key_case cases[] = {
        {PC_KEY_LEFT, 0, 22},          {PC_KEY_LEFT, PC_MOD_SHIFT, 150},
        {PC_KEY_LEFT, PC_MOD_CTRL, 13}, {PC_KEY_LEFT, PC_MOD_CTRL | PC_MOD_SHIFT, 13},
        {PC_KEY_RIGHT, 0, 24},         {PC_KEY_RIGHT, PC_MOD_SHIFT, 152},
        {PC_KEY_RIGHT, PC_MOD_CTRL, 14}, {PC_KEY_UP, PC_MOD_SHIFT, 23},
        {PC_KEY_DOWN, PC_MOD_CTRL, 25}, {PC_KEY_HOME, 0, 15},
        {PC_KEY_HOME, PC_MOD_SHIFT, 143}, {PC_KEY_HOME, PC_MOD_CTRL, 15},
        {PC_KEY_SCROLL, 0, 143},       {PC_KEY_ESCAPE, 0, 16},
        {PC_KEY_SCROLL, PC_MOD_CTRL, 143}, {PC_KEY_SCROLL, PC_MOD_SHIFT, 143},
        {PC_KEY_END, PC_MOD_CTRL, 16}, {PC_KEY_END, 0, 16},
        {PC_KEY_END, PC_MOD_SHIFT, 16}, {PC_KEY_PRIOR, 0, 17},
        {PC_KEY_NEXT, PC_MOD_CTRL, 18}, {PC_KEY_INSERT, 0, 177},
        {PC_KEY_DELETE, 0, 176},       {PC_KEY_TAB, 0, 152},
        {PC_KEY_TAB, PC_MOD_SHIFT, 150}, {PC_KEY_F1, 0, 1},
        {PC_KEY_F4, PC_MOD_SHIFT, 4},  {PC_KEY_F5, 0, 129},
        {PC_KEY_F8, PC_MOD_CTRL, 132}, {PC_KEY_F9, 0, 9},
        {PC_KEY_F10, 0, 0},            {PC_KEY_F11, 0, 11},
        {PC_KEY_F12, 0, 12},           {PC_KEY_SHIFT, 0, 0},
        {'A', 0, 0},                   {PC_KEY_RETURN, 0, 0},
    };
    for (const key_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "vk " << c.vk << " mods " << c.mods);
        const Codes got = Key(c.vk, c.mods);
        // Zero must become an empty list, since Codes{0} would be a list holding one code 0.
        EXPECT_EQ(got, c.code ? Codes{c.code} : Codes{});
        // Holds for refused keys too: 'A' posts nothing here, yet its character needs the key
        // remembered.
        EXPECT_EQ(last_keydown_vk, c.vk);
    }
}

TEST_F(KeypadInputTest, KeyDownAnswersWhetherTheKeyWasUsed)
{
    EXPECT_EQ(TranslateKeyDown(PC_KEY_F1, 0), 1);
    EXPECT_EQ(TranslateKeyDown(PC_KEY_F10, 0), 0);
    EXPECT_EQ(TranslateKeyDown('Q', 0), 0);
}

TEST_F(KeypadInputTest, CtrlTabMovesTheFocusToTheSessionCommandLineWhenThereIsOne)
{
    session_focus_available = true;
    EXPECT_EQ(TranslateKeyDown(PC_KEY_TAB, PC_MOD_CTRL), 1);
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(focus_moves, 1);
    session_focus_available = false;
    // With no command line to take the focus, Ctrl is ignored and the key gives the plain Tab
    // code, or 150 with Shift.
    EXPECT_EQ(Key(PC_KEY_TAB, PC_MOD_CTRL), Codes{152});
    EXPECT_EQ(Key(PC_KEY_TAB, PC_MOD_CTRL | PC_MOD_SHIFT), Codes{150});
}

// One row of the character table: the character, the key that went down before it, the Ctrl state
// and the expected code, 0 for none.
struct char_case {
    uint32_t ch;
    uint16_t vk;
    bool ctrl;
    int code;
};

TEST_F(KeypadInputTest, CharacterTable)
{
    // The same character can give different codes by key: '+' is 20 from PC_KEY_ADD but 43 from
    // PC_KEY_OEM_PLUS. Character 24 gives 161 only when the key is X and Ctrl is down; the rows
    // with Ctrl up and with key Y each break one condition and post nothing.
    const char_case cases[] = {
        {8, PC_KEY_BACK, false, 26},     {13, PC_KEY_RETURN, false, 21},
        {'+', PC_KEY_ADD, false, 20},    {'+', PC_KEY_OEM_PLUS, false, 43},
        {'-', PC_KEY_SUBTRACT, false, 20}, {'-', PC_KEY_OEM_MINUS, false, 45},
        {'`', 0xC0, false, 143},         {24, 'X', true, 161},
        {3, 'C', true, 162},             {22, 'V', true, 163},
        {24, 'X', false, 0},             {24, 'Y', true, 0},
        {'a', 'A', false, 97},           {'7', '7', false, '7'},
        {'!', '1', false, 0},            {'[', 0xDB, false, 0},
        {'~', 0xC0, false, 0},           {0x100, 0, false, 0},
    };
    for (const char_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "char " << c.ch << " vk " << c.vk);
        posted.clear();
        // Takes the place of the key-down that normally comes first; without it the previous row's
        // key would decide the code.
        last_keydown_vk = c.vk;
        EXPECT_EQ(TranslateChar(c.ch, c.ctrl), c.code ? 1 : 0);
        EXPECT_EQ(posted, c.code ? Codes{c.code} : Codes{});
    }
}

TEST_F(KeypadInputTest, PunctuationOutsideTheCharacterSetPostsNothingInAnyLanguage)
{
    for (int lang = 0; lang < LCD_LANGUAGES; ++lang) {
        SCOPED_TRACE(lang);
        // TranslateChar takes the language from this global, while Char_code gets it as an
        // argument, so both must be set alike.
        sram_language = uint8_t(lang);
        // The std::string leaves out the closing zero byte that a loop over the bare literal would
        // also visit.
        for (char c : std::string("!$();<>[]^{|}~")) EXPECT_EQ(Char_code(uint8_t(c), 0, false, false, lang), 0) << c;
        EXPECT_EQ(Char_code('a', 'A', false, false, lang), 97);
        posted.clear();
        TranslateChar('a', false);
        EXPECT_EQ(posted, Codes{97});
    }
}

TEST_F(KeypadInputTest, AccentedLettersOnlyInTheLanguagesThatTypeThem)
{
    // At least one language types a Latin-1 letter and at least one refuses it; whatever the
    // table says, the key must follow it and never post in a refusing language.
    int typed = 0, refused = 0;
    for (int lang = 0; lang < LCD_LANGUAGES; ++lang) {
        // The shift binds tighter than &, so this tests bit number lang of the mask: language 2 is
        // allowed when bit 2 is set. The entry must also be of the character kind.
        const bool allowed = lcd_charset[0xE9][LCD_CHARSET_KIND] == LCD_KIND_CHAR &&
                             (lcd_charset[0xE9][LCD_CHARSET_MASK] >> lang & 1);
        sram_language = uint8_t(lang);
        posted.clear();
        TranslateChar(0xE9, false);
        EXPECT_EQ(posted, allowed ? Codes{0xE9} : Codes{}) << lang;
        (allowed ? typed : refused)++;
    }
    EXPECT_GT(typed, 0);
    EXPECT_GT(refused, 0);
}

// A Chinese character of the shipped phrases, so its glyph is in the built-in font.
constexpr uint32_t CHINESE_CLOSED = 0x5173;

// The codes are worked out as on the desktop and then filtered by the keypad's own set, so F9 (9),
// Tab (152) and F5 (129) are dropped while Left (22) passes.
TEST_F(KeypadInputTest, DeviceStyledPassesOnlyKeypadCodes)
{
    bAmxStyle = 1;
    EXPECT_EQ(Key(PC_KEY_F9), Codes{});
    EXPECT_EQ(TranslateKeyDown(PC_KEY_F9, 0), 0);
    EXPECT_EQ(Key(PC_KEY_TAB), Codes{});
    EXPECT_EQ(Key(PC_KEY_F5), Codes{});
    EXPECT_EQ(Key(PC_KEY_LEFT), Codes{22});
    EXPECT_EQ(Key(PC_KEY_LEFT, PC_MOD_CTRL), Codes{13});
    EXPECT_EQ(Key(PC_KEY_DOWN), Codes{25});
    // Shift alone posts 127 in this style, though it posts nothing on the desktop.
    EXPECT_EQ(Key(PC_KEY_SHIFT), Codes{127});
    EXPECT_EQ(Key(PC_KEY_F1), Codes{1});
    posted.clear();
    last_keydown_vk = 'A';
    EXPECT_EQ(TranslateChar('a', false), 0);
    last_keydown_vk = '5';
    EXPECT_EQ(TranslateChar('5', false), 1);
    last_keydown_vk = PC_KEY_OEM_PLUS;
    EXPECT_EQ(TranslateChar('+', false), 0);
    last_keydown_vk = PC_KEY_ADD;
    EXPECT_EQ(TranslateChar('+', false), 1);
    last_keydown_vk = 'X';
    EXPECT_EQ(TranslateChar(24, true), 0);
    // The list was cleared before the first of the five characters, so it shows that just '5' and
    // the 20 of PC_KEY_ADD came through.
    EXPECT_EQ(posted, (Codes{'5', 20}));
    // The filter is the two tables': an input-method character below 256 goes through the
    // character table and is filtered, a wide one still posts its code 160.
    posted.clear();
    // 'b' is accepted in Chinese on the desktop display, so its refusal below is due to the style
    // and not to the language.
    sram_language = LANG_CHINESE;
    EXPECT_EQ(Lcd_input_method_char('b', false), 0);
    EXPECT_EQ(Lcd_input_method_char(CHINESE_CLOSED, false), 1);
    EXPECT_EQ(posted, Codes{160});
    EXPECT_EQ(mmicode_key, WideCharToLcdCode(CHINESE_CLOSED, LANG_CHINESE));
    sram_language = LANG_ENGLISH;
}

TEST_F(KeypadInputTest, DeviceKeypadCodes)
{
    for (int code = 0; code < 256; ++code) {
        // The gaps matter: 9 to 12 lie outside, which is why F9 is refused in the device style,
        // and 0 counts as inside.
        const bool expected = code <= 8 || (code >= 13 && code <= 25) || (code >= 48 && code <= 57) || code == 127;
        EXPECT_EQ(IsDeviceKeypadCode(code), expected) << code;
    }
}

TEST_F(KeypadInputTest, ClicksStoreTheCellAndPostTheButtonCode)
{
    struct click_case {
        Pc_button button;
        unsigned mods;
        int code;
    } cases[] = {
        {Pc_button::left, 0, 30},
        {Pc_button::left, PC_MOD_SHIFT, 158},
        {Pc_button::right, 0, 31},
        {Pc_button::right, PC_MOD_SHIFT, 159},
    };
    for (const click_case& c : cases) {
        posted.clear();
        // Reset for each row, so a cell left by the row before cannot satisfy the checks.
        mmi_click_row = mmi_click_col = -1;
        // The position is divided by the cell size, dropping the remainder: 33 / 16 gives column 2
        // and 47 / 20 gives row 2, counted from 0. Shift adds 128 to the button code, so 30
        // becomes 158.
        EXPECT_EQ(Lcd_mouse_button(c.button, 33, 47, c.mods, 16, 20), c.code);
        EXPECT_EQ(posted, Codes{c.code});
        EXPECT_EQ(mmi_click_row, 2);
        EXPECT_EQ(mmi_click_col, 2);
    }
    posted.clear();
    EXPECT_EQ(Lcd_mouse_button(Pc_button::middle, 0, 0, 0, 16, 20), 21);
    EXPECT_EQ(posted, Codes{21});
}

TEST_F(KeypadInputTest, ClicksThatDoNothing)
{
    // The accepted clicks here would give cell 1, 1, so a remaining 7 proves that a refused click
    // stores nothing.
    mmi_click_row = mmi_click_col = 7;
    bAmxStyle = 1;
    EXPECT_EQ(Lcd_mouse_button(Pc_button::left, 10, 10, 0, 8, 10), 0);
    bAmxStyle = 0;
    mmi_init_counter = 1;
    EXPECT_EQ(Lcd_mouse_button(Pc_button::right, 10, 10, 0, 8, 10), 0);
    // Back to the started state, so the refusals below come from the cell size and the position
    // alone.
    mmi_init_counter = 2;
    // A window that has not measured its cells yet: no cell, and no division by zero.
    EXPECT_EQ(Lcd_mouse_button(Pc_button::left, 10, 10, 0, 0, 0), 0);
    // Integer division would turn -3 / 8 into 0, a valid column, so a negative position has to be
    // refused before dividing.
    EXPECT_EQ(Lcd_mouse_button(Pc_button::left, -3, 10, 0, 8, 10), 0);
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(mmi_click_row, 7);
    EXPECT_EQ(mmi_click_col, 7);
}

TEST_F(KeypadInputTest, ClicksReachTheServiceScreensBeforeTheUserInterfaceHasStarted)
{
    mmi_init_counter = 1;
    lcd_display.alternate = 1;
    // The point lies exactly on a cell border and belongs to the cell that begins there: 8 / 8 and
    // 10 / 10 both give 1.
    EXPECT_EQ(Lcd_mouse_button(Pc_button::left, 8, 10, 0, 8, 10), 30);
    EXPECT_EQ(posted, Codes{30});
    EXPECT_EQ(mmi_click_row, 1);
    EXPECT_EQ(mmi_click_col, 1);
}

TEST_F(KeypadInputTest, CtrlClickWithTheSessionWindowGoesToTheEditorNotTheUserInterface)
{
    useSession = 1;
    // The cell is stored and the code returned as for an ordinary click, but the code goes to the
    // send_cursor_item hook instead of the task. Here 20 / 8 gives column 2 and 30 / 10 gives row
    // 3, so swapped axes would show.
    EXPECT_EQ(Lcd_mouse_button(Pc_button::left, 20, 30, PC_MOD_CTRL, 8, 10), 30);
    EXPECT_EQ(Lcd_mouse_button(Pc_button::right, 20, 30, PC_MOD_CTRL | PC_MOD_SHIFT, 8, 10), 159);
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(wexo_modes, (Codes{30, 159}));
    EXPECT_EQ(mmi_click_row, 3);
    EXPECT_EQ(mmi_click_col, 2);
    // Without the session window a Ctrl-click is an ordinary click.
    useSession = 0;
    Lcd_mouse_button(Pc_button::left, 20, 30, PC_MOD_CTRL, 8, 10);
    EXPECT_EQ(posted, Codes{30});
}

TEST_F(KeypadInputTest, WheelTurns)
{
    // Only the direction counts: 360 posts a single 23, not one for each 120.
    EXPECT_EQ(Lcd_wheel(360), 23);
    EXPECT_EQ(Lcd_wheel(-120), 25);
    EXPECT_EQ(Lcd_wheel(0), 0);
    EXPECT_EQ(posted, (Codes{23, 25}));
}

TEST_F(KeypadInputTest, WideCharactersByLanguage)
{
    const uint16_t code = WideCharToLcdCode(CHINESE_CLOSED, LANG_CHINESE);
    // Zero means that the language has no code for the character, so the checks below would prove
    // nothing with it.
    ASSERT_NE(code, 0);
    // The code is a pair of bytes, high one first, and must lead back to the same code point.
    EXPECT_EQ(Lcd_pair_code_point(uint8_t(code >> 8), uint8_t(code & 0xFF)), CHINESE_CLOSED);
    EXPECT_EQ(WideCharToLcdCode(CHINESE_CLOSED, LANG_ENGLISH), 0);
    EXPECT_EQ(WideCharToLcdCode('a', LANG_GERMAN), 'a');
    EXPECT_EQ(WideCharToLcdCode('!', LANG_GERMAN), 0);
    EXPECT_EQ(WideCharToLcdCode(0x0416, LANG_CHINESE), 0);   // no page for Cyrillic
    EXPECT_EQ(WideCharToLcdCode(0x1F600, LANG_CHINESE), 0);  // beyond 16 bits
    EXPECT_EQ(WideCharToLcdCode(CHINESE_CLOSED, 9), 0);
    // A code point whose low byte is 0 is held as the zero-low lead 255 and its high byte.
    EXPECT_EQ(WideCharToLcdCode(0x4E00, LANG_JAPANESE), 0xFF4E);
    EXPECT_EQ(WideCharToLcdCode(0x4E00, LANG_GERMAN), 0);
}

TEST_F(KeypadInputTest, InputMethodCharacters)
{
    sram_language = LANG_CHINESE;
    // Cleared so that the check below can only pass if the call stored the code.
    mmicode_key = 0;
    EXPECT_EQ(Lcd_input_method_char(CHINESE_CLOSED, false), 1);
    EXPECT_EQ(posted, Codes{160});
    // The posted 160 is the same for any wide character; which one was typed is found in
    // mmicode_key.
    EXPECT_EQ(mmicode_key, WideCharToLcdCode(CHINESE_CLOSED, LANG_CHINESE));
    EXPECT_EQ(beeps, 0);

    posted.clear();
    EXPECT_EQ(Lcd_input_method_char('b', false), 1);
    EXPECT_EQ(posted, Codes{'b'});

    posted.clear();
    EXPECT_EQ(Lcd_input_method_char(0x0416, false), 0);
    EXPECT_EQ(Lcd_input_method_char('[', false), 0);
    EXPECT_EQ(Lcd_input_method_char(0xFFFF, false), 0);
    EXPECT_TRUE(posted.empty());
    // One beep for each of the three refusals; the accepted characters before them added none.
    EXPECT_EQ(beeps, 3);

    sram_language = LANG_ENGLISH;
    // The character accepted above is refused once the language changes, and the beep count goes
    // on from 3.
    EXPECT_EQ(Lcd_input_method_char(CHINESE_CLOSED, false), 0);
    EXPECT_EQ(beeps, 4);
}

TEST_F(KeypadInputTest, AKeyWithoutAFreeBufferIsDroppedQuietly)
{
    Set_buffer_alloc_fail_hook([] { return true; });
    // The answer says that the key is a known one, not that its code arrived, so it stays 1
    // although the message was lost.
    EXPECT_EQ(TranslateKeyDown(PC_KEY_F1, 0), 1);
    // Removed before the checks, so later allocations work again even if one of them fails.
    Set_buffer_alloc_fail_hook(nullptr);
    EXPECT_TRUE(posted.empty());
    EXPECT_TRUE(kernel_test::Log_lines().empty());
}

}  // namespace

}  // namespace keypad_input_test_file
