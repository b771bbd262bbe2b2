// Start-up status line and keypad test: the cells of row 22 and their immediate rendering into
// the device image, the desktop case, cutting at the grid, the keypad picture and the keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Mmi/menus/callbacks.h"
#include "Mmi/msg_line.h"
#include "Mmi/painter.h"
#include "Mmi/screens.h"
#include "text/lcd_charset.h"
#include "Mmi/lcd_setup.h"
#include "Mmi/lcd_frame.h"
#include "text/phrases.h"
#include "Mmi/status_line.h"
#include "kernel/shell.h"
#include "testsupport/lcd_image.h"
#include "Mmi/tests/golden.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace status_line_test_file {

namespace {

// One line per row: "|" 40 cells of text "|" 40 attributes "|" ('.' for 0, else a base-32
// digit: 1, A = 10, F = 15, I = 18); two-byte characters show as '@', other codes above 255 as
// '#'.
std::string Rows(int first, int last)
{
    // The mask keeps the index inside these 32 characters, so an attribute above 31 shows only its
    // low five bits: 33 would print as '1'.
    static const char digits[] = ".123456789ABCDEFGHIJKLMNOPQRSTUV";
    std::string out;
    for (int r = first; r <= last; ++r) {
        std::string text, attrs;
        for (int c = 0; c < LCD_COLS; ++c) {
            const lcd_cell& cell = cur_lcd_frame->cells[r][c];
            // A cell with code 0 prints as a blank, so in the text half it looks the same as a
            // written space.
            text += cell.code == 0 ? ' ' : cell.code < 256 ? char(cell.code) : '@';
            attrs += digits[cell.attr & 31];
        }
        out += "|" + text + "|" + attrs + "|\n";
    }
    return out;
}

// All tests share this buffer as the device image, which is why SetUp zeroes it before each of
// them.
std::vector<uint8_t> image(LCD_IMAGE_MAX);


// Whether any byte of the S4 image under cell (col, row) is set.
bool Cell_rendered(int col, int row)
{
    for (int line = 0; line < LCD_CELL_HEIGHT; ++line)
        for (int b = 0; b < LCD_CELL_BYTES; ++b)
            if (image[size_t(row) * 1600 + size_t(line) * 160 + size_t(col) * 4 + b] != 0)
                return true;
    return false;
}

class StatusLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset_shell_services();
        bAmxStyle = 1;
        lcd_type = LCDTYPE_S4;
        // Without this, bytes left by an earlier test would make Cell_rendered report cells that
        // the current test never drew.
        std::fill(image.begin(), image.end(), 0);
        Init_lcd(image.data(), nullptr);
        // The success tests expect an empty message text until the last key, so no message may
        // survive from another test.
        msg_line = {};
        refresh_mode = 0;
        Clear_test_keys();
        test_process_keys = 0;
        sram_language = 0;
    }
    void TearDown() override
    {
        // The desktop test clears this flag and installs its own services; both are put back here,
        // which also happens when a failed assertion ends a test early.
        bAmxStyle = 1;
        Clear_test_keys();
        Init_lcd(nullptr, nullptr);
        Reset_shell_services();
    }
};

TEST_F(StatusLineTest, LongTextShowsItsFirst34CellsFromColumn3)
{
    const std::string text = "Upgrading database block 12 of 40, please wait";
    ASSERT_GT(text.size(), 40u);
    // The result is the column after the last written cell: start column 3 plus 34 cells.
    EXPECT_EQ(Status_line_text(text.c_str()), 37);
    EXPECT_EQ(Rows(22, 22),
              "|   Upgrading database block 12 of 40,   |...AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA...|\n");
}

TEST_F(StatusLineTest, ShortTextBlanksTheRestAndIsRenderedAtOnce)
{
    // The row is filled with '#' in attribute 3 first, so the expected row shows exactly which
    // columns the status line overwrites: 3 to 36.
    Write_cells(0, 22, "########################################", 40, 3);
    Status_line_phrase(0);  // phrase 0 is "?"
    EXPECT_EQ(Rows(22, 22),
              "|###?                                 ###|333AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA333|\n");
    // The written cells reach the device image without a refresh; the others do not.
    for (int c = 3; c < 37; ++c) EXPECT_TRUE(Cell_rendered(c, 22)) << c;
    // The cells just left and right hold '#' in the frame, yet their image bytes are still zero,
    // because Write_cells alone does not reach the image.
    EXPECT_FALSE(Cell_rendered(2, 22));
    EXPECT_FALSE(Cell_rendered(37, 22));
    EXPECT_FALSE(Cell_rendered(3, 21));
}

TEST_F(StatusLineTest, FormattedTextAndTheBlankingAtTheEndOfStart)
{
    Status_line_printf("%s %s: %d", "Upgrading", "History", 300);
    EXPECT_EQ(Rows(22, 22).substr(0, 30), "|   Upgrading History: 300    ");
    // One blank with width 40 is padded over the whole row, including columns 0 to 2 and 37 to 39,
    // which the status text leaves alone.
    EXPECT_EQ(Status_line_write(0, 22, " ", 40, 0), 40);
    EXPECT_EQ(Rows(22, 22),
              "|                                        |........................................|\n");
}

TEST_F(StatusLineTest, WidthIsCutAtTheGridAndBadPositionsWriteNothing)
{
    // Column 30 plus width 20 would end at 50; the grid ends at 40, so ten of the sixteen letters
    // are written and 40 is returned.
    EXPECT_EQ(Status_line_write(30, 5, "abcdefghijklmnop", 20, 2), 40);
    EXPECT_EQ(Rows(5, 5),
              "|                              abcdefghij|..............................2222222222|\n");
    // The whole grid is compared, so a bad position that wrapped into another row would show too.
    const std::string before = Rows(0, 23);
    Status_line_write(-1, 5, "x", 5, 2);
    Status_line_write(40, 5, "x", 5, 2);
    Status_line_write(0, 24, "x", 5, 2);
    Status_line_write(0, -1, "x", 5, 2);
    Status_line_write(0, 5, "x", 0, 2);
    EXPECT_EQ(Rows(0, 23), before);
}

TEST_F(StatusLineTest, TwoByteCharacterIsNotSplitAtTheLastCell)
{
    int lead = 0;
    for (int b = 128; b < 256 && lead == 0; ++b)
        if (Is_lcd_lead(uint8_t(b))) lead = b;
    // With no lead byte found, the text would end at a zero byte after the letters and the checks
    // below would pass without testing anything.
    ASSERT_NE(lead, 0);
    // The 33 letters fill columns 3 to 35. Only column 36 is left, so the 34-cell limit falls
    // between the two bytes of the character, and a blank is expected there.
    std::string text(33, 'a');
    text += char(lead);
    text += char(0x41);
    Status_line_text(text.c_str());
    EXPECT_EQ(cur_lcd_frame->cells[22][35].code, 'a');
    EXPECT_EQ(cur_lcd_frame->cells[22][36].code, ' ');
}

TEST_F(StatusLineTest, DesktopGraphicsGetNothing)
{
    // Being static, the counter can be raised by the lambda without a capture.
    static int gdi_texts = 0;
    Shell_services services{};
    services.gdi_text = [](int, int, const char*, int, int) { ++gdi_texts; };
    Install_shell_services(services);
    bAmxStyle = 0;
    // Here the result equals the length of the text, 15, with no start column added, although
    // neither the frame nor gdi_text receives anything.
    EXPECT_EQ(Status_line_text("Initializing..."), 15);
    EXPECT_EQ(gdi_texts, 0);
    EXPECT_EQ(Rows(22, 22),
              "|                                        |........................................|\n");
}

// ---- Keypad test ----

constexpr const char* keypad_rows =
    "|                                        |........................................|\n"
    "|          F1    F2   F3    F4           |..........11...............11...........|\n"
    "|                                        |........................................|\n"
    "|          E                M            |...........................1............|\n"
    "|                   \x80                    |........................................|\n"
    "|          P                U            |........................................|\n"
    "|              <  Enter  >               |..............1..11111..................|\n"
    "|          N                D            |........................................|\n"
    "|                   \x82                    |........................................|\n"
    "|                                        |........................................|\n"
    "|                                        |........................................|\n"
    "|               1   2   3                |...............1........................|\n"
    "|                                        |........................................|\n"
    "|                                        |........................................|\n"
    "|               4   5   6                |........................................|\n"
    "|                                        |........................................|\n"
    "|                                        |........................................|\n"
    "|               7   8   9                |........................................|\n"
    "|                                        |........................................|\n"
    "|                                        |........................................|\n"
    "|               +   0   S                |.......................1................|\n";

TEST_F(StatusLineTest, KeypadPictureMarksThePressedKeys)
{
    for (int key : {1, 4, 15, 22, 21, int('1'), 127}) Keypad_test_key(key);
    // The frame is set up again after the key presses, so the marks in the picture must come from
    // the remembered key state and not from earlier drawing.
    Init_lcd(image.data(), nullptr);
    Keypad_test_screen();
    const std::string actual = Rows(1, 21);
    EXPECT_EQ(actual, keypad_rows) << "expected:\n" << keypad_rows << "actual:\n" << actual;
    // Boxed keys get a frame in the pixel layer, one pixel up and left of their cells.
    const uint8_t f1_top = cur_lcd_frame->pixels[2 * 10 - 1][(9 * 8 + 4) / 2];
    EXPECT_NE(f1_top, 0);
}

TEST_F(StatusLineTest, PictureOfTheKeypad)
{
    for (int key : {1, 4, 15, 22, 21, int('1'), 127}) Keypad_test_key(key);
    Init_lcd(image.data(), nullptr);
    Keypad_test_screen();
    golden::Expect_picture("keypad_test");
}

TEST_F(StatusLineTest, PictureOfTheStatusLineBeforeAnyPaint)
{
    // Cells written earlier without a refresh stay out of the image; the status line does not.
    Write_cells(0, 0, "Not yet painted", 15, 1);
    // Phrase 1471 serves as the format, so its conversions must match the single string argument.
    Status_line_printf(Get_phrase(1471), Get_phrase(1424));
    golden::Expect_picture("status_line", false);
}

TEST_F(StatusLineTest, KeysOutsideTheTestAreNotTaken)
{
    // The cases sit on both edges of the accepted range: 0 and 128 are refused, 1 and 127 taken.
    struct key_case {
        int key;
        int taken;
    } const cases[] = {{0, 0}, {128, 0}, {200, 0}, {1, 1}, {127, 1}, {5, 1}};
    for (const key_case& c : cases) {
        EXPECT_EQ(Keypad_test_key(c.key), c.taken) << c.key;
        // The last key is recorded even when it is refused.
        EXPECT_EQ(test_key, uint8_t(c.key)) << c.key;
    }
    EXPECT_EQ(test_keys[0], 0);
    EXPECT_EQ(test_keys[5], 1);  // taken, though not in the picture
}

TEST_F(StatusLineTest, SuccessIsShownWhenTheLastKeyIsPressedAndOnEveryLaterKey)
{
    const int keys[] = {1, 2, 3, 4, 13, 14, 15, 16, 17, 18, 20, 21, 22, 23, 24, 25,
                        48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 127};
    // The list must name as many keys as the program counts; a change of that constant stops the
    // build here.
    static_assert(sizeof keys / sizeof keys[0] == KEYPAD_TEST_KEYS);
    for (int key : keys) {
        EXPECT_STREQ(msg_line.text, "") << key;
        Keypad_test_key(key);
        // A count of presses instead of distinct keys would reach 27 during the 14th key, and the
        // check before the 15th would fail.
        Keypad_test_key(key);  // the same key again changes nothing
    }
    const std::string success = "Operation Successful";
    // The text has 20 characters, so it gets (40 - 20) / 2 = 10 leading blanks.
    const std::string centred = std::string((40 - success.size()) / 2, ' ') + success;
    EXPECT_EQ(msg_line.text, centred);
    EXPECT_EQ(Rows(23, 23).substr(1, 40), centred + std::string(40 - centred.size(), ' '));

    Set_msg_timeout(0);
    // Key 99 is not in the list above, yet the message is expected after it as well.
    Keypad_test_key(99);
    EXPECT_EQ(msg_line.text, centred);
}

// Every key of the picture counts: with any one of them missing there is no success, and
// pressing it then brings it.
TEST_F(StatusLineTest, EachKeyOfThePictureIsNeededForSuccess)
{
    const int keys[] = {1, 2, 3, 4, 13, 14, 15, 16, 17, 18, 20, 21, 22, 23, 24, 25,
                        48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 127};
    for (int missing : keys) {
        // Keys and message are both cleared for each round; otherwise the success of the round
        // before would still stand when the incomplete set is checked.
        Clear_test_keys();
        msg_line = {};
        for (int key : keys)
            if (key != missing) Keypad_test_key(key);
        EXPECT_STREQ(msg_line.text, "") << "without key " << missing;
        Keypad_test_key(missing);
        EXPECT_NE(std::string(msg_line.text).find("Operation Successful"), std::string::npos) << missing;
    }
}

TEST_F(StatusLineTest, ClearTestKeysAndGetKeypadTestStartTheTest)
{
    // A key is pressed first so that clearing has something to remove.
    Keypad_test_key(21);
    Clear_test_keys();
    EXPECT_EQ(test_keys[21], 0);
    Get_keypad_test();
    EXPECT_EQ(text_artwork, ARTWORK_KEYPAD_TEST);
    EXPECT_EQ(test_process_keys, 1);
    // The fixture does not reset this variable, so the test does it itself; test_process_keys is
    // reset by SetUp.
    text_artwork = 0;
}

}  // namespace

}  // namespace status_line_test_file
