// Message box and pop-up list drawing: geometry, the text grid they leave, their lifecycle
// over screen refreshes, the key callbacks, and the cutting of texts at the box and the grid.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Database/db_access.h"
#include "Mmi/audit.h"
#include "Mmi/dispatch.h"
#include "Mmi/editor.h"
#include "Mmi/msg_line.h"
#include "Mmi/popup_list.h"
#include "Mmi/screens.h"
#include "Mmi/edit_text.h"
#include "text/lcd_charset.h"
#include "Mmi/lcd_setup.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/message_box.h"
#include "Mmi/mmi_task.h"
#include "kernel/message.h"
#include "platform/loop.h"
#include "text/phrases.h"
#include "kernel/shell.h"
#include "testsupport/lcd_image.h"
#include "Mmi/tests/golden.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace message_box_test_file {

namespace {

// One line per row: "|" 40 cells of text "|" 40 attributes "|". Text: blank ' ', a one-byte
// character itself, a two-byte character '@' on both cells. Attributes: '.' for 0, else one
// base-32 digit (1, A = 10, F = 15, I = 18).
std::string Grid()
{
    static const char digits[] = ".123456789ABCDEFGHIJKLMNOPQRSTUV";
    std::string out;
    for (int r = 0; r < LCD_ROWS; ++r) {
        std::string text, attrs;
        for (int c = 0; c < LCD_COLS; ++c) {
            const lcd_cell& cell = cur_lcd_frame->cells[r][c];
            text += cell.code == 0 ? ' ' : cell.code < 256 ? char(cell.code) : '@';
            attrs += digits[cell.attr & 31];
        }
        out += "|" + text + "|" + attrs + "|\n";
    }
    return out;
}

// The grid with every row outside [first, last] left out, for a compact reference.
std::string Rows(int first, int last)
{
    const std::string all = Grid();
    const size_t line = 2 * LCD_COLS + 4;
    return all.substr(size_t(first) * line, size_t(last - first + 1) * line);
}

void Expect_rows(int first, int last, const std::string& expected)
{
    const std::string actual = Rows(first, last);
    EXPECT_EQ(actual, expected) << "expected rows " << first << "-" << last << ":\n"
                                << expected << "actual:\n" << actual << "whole grid:\n" << Grid();
}

// Whether any cell outside the rectangle holds a character or a non-zero attribute.
bool Touched_outside(int left, int top, int width, int height)
{
    for (int r = 0; r < LCD_ROWS; ++r)
        for (int c = 0; c < LCD_COLS; ++c) {
            if (r >= top && r < top + height && c >= left && c < left + width) continue;
            const lcd_cell& cell = cur_lcd_frame->cells[r][c];
            if (cell.code != 0 || cell.attr != 0) return true;
        }
    return false;
}

// True when every cell of rows first..last is blank (the title and message lines belong to
// the screen refresh).
bool Rows_blank(int first, int last)
{
    for (int r = first; r <= last; ++r)
        for (int c = 0; c < LCD_COLS; ++c) {
            const lcd_cell& cell = cur_lcd_frame->cells[r][c];
            if (cell.code != 0 || cell.attr != 0) return false;
        }
    return true;
}

// The screen under the boxes: no texts, no fields.
const screen_rec blank_screen = {nullptr, nullptr, 0, 1, 1, 0, 0, 0, 0, "Blank", 0, 0, 0, 0, 0, 0};

int Pixel(int x, int y)
{
    const uint8_t b = cur_lcd_frame->pixels[y][x / 2];
    return x % 2 ? b & 0x0F : b >> 4;
}

std::vector<uint8_t> image(LCD_IMAGE_MAX);


class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset_shell_services();
        bAmxStyle = 1;
        lcd_type = LCDTYPE_S4;
        Init_lcd(image.data(), nullptr);
        msg_box = {};
        edit_mode = EDIT_NONE;
        current_screen = &blank_screen;
        previous_screen = &blank_screen;  // the screen under the box is already drawn
        dialog_screen = prev_dialog_screen = nullptr;
        alt_display_mode = 0;
        draw_messagebox = 0;
        erase_messagebox = 0;
        popup_list = {};
        char_picker = {};
        msg_line = {};
        refresh_mode = 0;
        audit_mode = 1;
        sram_language = 0;
    }
    void TearDown() override
    {
        draw_messagebox = 0;
        erase_messagebox = 0;
        popup_list = {};
        current_screen = nullptr;
        bAmxStyle = 1;
        Init_lcd(nullptr, nullptr);
        Reset_shell_services();
    }
};

struct geometry_case {
    const char* text;
    int left, top, width, height;
};

TEST_F(MessageBoxTest, SizeFollowsTheTextAndTheBoxIsCentred)
{
    const std::string wide(60, 'w');
    std::string tall;
    for (int i = 0; i < 30; ++i) tall += "x\n";
    const geometry_case cases[] = {
        {"Hello", 16, 10, 7, 3},
        {"a\nbc", 18, 10, 4, 4},
        {"ab\n", 18, 10, 4, 4},       // a final line feed makes an empty last line
        {"", 19, 10, 2, 3},
        {wide.c_str(), 0, 10, 40, 3},  // lines are cut to 38 cells
        {tall.c_str(), 18, 0, 3, 24},  // and the text to 22 lines
    };
    for (const geometry_case& c : cases) {
        Message_box(-1, nullptr, c.text, nullptr);
        EXPECT_EQ(msg_box.left, c.left) << c.text;
        EXPECT_EQ(msg_box.top, c.top) << c.text;
        EXPECT_EQ(msg_box.width, c.width) << c.text;
        EXPECT_EQ(msg_box.height, c.height) << c.text;
    }
}

TEST_F(MessageBoxTest, TitledBoxLeavesLinesAndCentredTitleInTheGrid)
{
    Message_box(-1, nullptr, "Save changes?\n\nF1 Yes  F2 No", "Confirm");
    Expect_rows(9, 13,
                "|                Confirm                 |.............1111111111111..............|\n"
                "|             Save changes?              |............FFFFFFFFFFFFFFF.............|\n"
                "|                                        |............FFFFFFFFFFFFFFF.............|\n"
                "|             F1 Yes  F2 No              |............FFFFFFFFFFFFFFF.............|\n"
                "|                                        |.............FFFFFFFFFFFFF..............|\n");
    EXPECT_FALSE(Touched_outside(12, 9, 15, 5));
    // The frame goes into the pixel layer, one pixel up and left of the cells: the top edge
    // between the rounded corners and the left edge, and nothing inside the text area.
    EXPECT_NE(Pixel(12 * 8 + 12, 9 * 10 - 1), 0);
    EXPECT_NE(Pixel(12 * 8 - 1, 11 * 10 + 5), 0);
    EXPECT_EQ(Pixel(14 * 8, 11 * 10 + 5), 0);
}

struct frame_call {
    gdi_rect rect;
    int style;
};
std::vector<frame_call> frames;

TEST_F(MessageBoxTest, DesktopFrameIsRoundedTwoThickAndTitledInAttribute1)
{
    Shell_services services{};
    services.gdi_frame = [](const gdi_rect* r, int style) { frames.push_back({*r, style}); };
    Install_shell_services(services);
    bAmxStyle = 0;
    for (const char* title : {"Confirm", ""}) {
        frames.clear();
        Message_box(-1, nullptr, "Hello", title);
        ASSERT_EQ(frames.size(), 1u) << title;
        const gdi_rect& r = frames[0].rect;
        // 7 x 3 cells at (16, 10), grown one pixel up and left.
        EXPECT_EQ(r.x, 16 * 8 - 1);
        EXPECT_EQ(r.y, 10 * 10 - 1);
        EXPECT_EQ(r.width, 7 * 8 + 1);
        EXPECT_EQ(r.height, 3 * 10 + 1);
        EXPECT_EQ(r.extra, 2);
        EXPECT_EQ(r.attr, title[0] ? 1 : 0);
        EXPECT_EQ(frames[0].style, 3);
    }
    bAmxStyle = 1;
}

TEST_F(MessageBoxTest, OverlongLinesTitleAndTextAreCutInsideTheGrid)
{
    std::string text(45, 'L');
    for (int i = 0; i < 25; ++i) text += "\nrow";
    Message_box(-1, nullptr, text.c_str(), "A title far too long to fit in any box at all");
    EXPECT_EQ(msg_box.width, 40);
    EXPECT_EQ(msg_box.height, 24);
    EXPECT_EQ(Rows(0, 1),
              "| A title far too long to fit in any box |.11111111111111111111111111111111111111.|\n"
              "| LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL |FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF|\n")
        << Grid();
    // Line 22 of the text is the last shown, on row 22; row 23 is the frame's.
    EXPECT_EQ(Rows(22, 23),
              "| row                                    |FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF|\n"
              "|                                        |.FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF.|\n")
        << Grid();
}

TEST_F(MessageBoxTest, TwoByteCharacterIsNotSplitAtTheCut)
{
    int lead = 0;
    for (int b = 128; b < 256 && lead == 0; ++b)
        if (Is_lcd_lead(uint8_t(b))) lead = b;
    ASSERT_NE(lead, 0);
    // 37 one-byte characters, then a two-byte character that would need cells 38 and 39.
    std::string text(37, 'a');
    text += char(lead);
    text += char(0x41);
    Message_box(-1, nullptr, text.c_str(), nullptr);
    ASSERT_EQ(msg_box.width, 40);
    EXPECT_EQ(cur_lcd_frame->cells[11][37].code, 'a');
    EXPECT_EQ(cur_lcd_frame->cells[11][38].code, 0);
    EXPECT_EQ(cur_lcd_frame->cells[11][39].code, 0);
}

TEST_F(MessageBoxTest, ALineFeedAsTheSecondByteOfATwoByteCharacterEndsNoLine)
{
    // U+4E0A's cell code has 0x0A (a line feed) as its low byte.
    const uint16_t code = Lcd_code_of_code_point(0x4E0A);
    ASSERT_NE(code, 0);
    ASSERT_EQ(code & 0xFF, 0x0A);
    std::string text = "ab";
    text += char(code >> 8);
    text += char(code & 0xFF);
    text += "cd\nef";
    Message_box(-1, nullptr, text.c_str(), nullptr);
    EXPECT_EQ(msg_box.height, 4);  // two lines, not three
    EXPECT_EQ(msg_box.width, 8);   // six cells wide
    const int row = msg_box.top + 1, col = msg_box.left + 1;
    EXPECT_EQ(cur_lcd_frame->cells[row][col + 4].code, 'c');
    EXPECT_EQ(cur_lcd_frame->cells[row + 1][col].code, 'e');
}

TEST_F(MessageBoxTest, CountedBoxIsSeenForItsDrawsAndRemovedByTheNextRefresh)
{
    Message_box(2, nullptr, "Hello", nullptr);
    EXPECT_TRUE(draw_messagebox);
    Refresh_screen();  // second and last draw
    EXPECT_FALSE(draw_messagebox);
    EXPECT_TRUE(erase_messagebox);
    EXPECT_EQ(audit_mode, 0);
    EXPECT_EQ(cur_lcd_frame->cells[11][17].code, 'H');
    Refresh_screen();
    EXPECT_FALSE(erase_messagebox);
    EXPECT_TRUE(Rows_blank(1, 22));

    Message_box(1, nullptr, "Once", nullptr);
    EXPECT_FALSE(draw_messagebox);
    EXPECT_TRUE(erase_messagebox);
    Refresh_screen();
    EXPECT_TRUE(Rows_blank(1, 22));
}

TEST_F(MessageBoxTest, BoxWithCallbackStaysUntilTheCallbackClosesIt)
{
    Message_box(-1, Msgbox_close_digit_key, "Press a digit", nullptr);
    for (int i = 0; i < 5; ++i) Refresh_screen();
    EXPECT_TRUE(draw_messagebox);
    // Arrows, function keys, Enter and the codes beside the digits are swallowed without closing
    // the box.
    for (uint8_t key : {uint8_t(22), uint8_t(25), uint8_t(1), uint8_t(4), uint8_t(21), uint8_t('/'), uint8_t(':')}) {
        EXPECT_EQ(Msgbox_filter_key(key), 0) << int(key);
        EXPECT_TRUE(draw_messagebox) << int(key);
    }
    EXPECT_EQ(Msgbox_filter_key('7'), 0);
    EXPECT_FALSE(draw_messagebox);  // the callback's refresh removed it
    EXPECT_TRUE(Rows_blank(1, 22));
    // With the box gone, keys reach the dispatch unchanged.
    EXPECT_EQ(Msgbox_filter_key(21), 21);
    for (const char digit : {'0', '9'}) {
        Message_box(-1, Msgbox_close_digit_key, "Press a digit", nullptr);
        EXPECT_EQ(Msgbox_filter_key(uint8_t(digit)), 0);
        EXPECT_FALSE(draw_messagebox) << digit;
    }
}

// The diagnostic pause: a box that only the key 5 ends, then 20 ticks more before the caller
// goes on. Keys are fed from the loop while the pause waits, as the keypad would.
TEST_F(MessageBoxTest, PauseBoxWaitsForKeyFiveAndTwentyTicksMore)
{
    const uint8_t saved_counter = mmi_init_counter;
    platform::Loop_init(platform::Clock_mode::virtual_time, 1700000000);
    Show_pause_box(0);
    EXPECT_FALSE(draw_messagebox);

    struct run {
        uint8_t start_phase;
        bool cleared_at_once;  // a start not yet complete clears the LCD; a started screen removes
                               // the box at its next refresh
    } runs[] = {{2, false}, {1, true}};
    for (const run& r : runs) {
        mmi_init_counter = r.start_phase;
        draw_messagebox = erase_messagebox = 0;
        static uint32_t key5_at;
        static std::vector<std::string> seen;
        seen.clear();
        constexpr unsigned KEYS_TIMER = 77;
        platform::Set_timer(KEYS_TIMER, 1000, [](unsigned) {
            static int step = 0;
            if (!draw_messagebox) return;
            seen.push_back(msg_box.text);
            const uint8_t key = ++step % 3 == 0 ? '5' : '4';
            EXPECT_EQ(Msgbox_filter_key(key), 0) << "no key reaches the screen under the box";
            if (key == '5') {
                key5_at = platform::Tick_count();
                EXPECT_FALSE(draw_messagebox);
                platform::Kill_timer(KEYS_TIMER);
            } else {
                EXPECT_TRUE(draw_messagebox) << "key " << key;
            }
        });
        Show_pause_box(1);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.front().rfind("Paused - Press key 5 to continue", 0), 0u) << seen.front();
        EXPECT_EQ(seen.size(), 3u) << "two other keys leave the box";
        EXPECT_EQ(platform::Tick_count() - key5_at, 2000u) << "20 ticks after the key";
        EXPECT_EQ(Rows_blank(1, 22), r.cleared_at_once) << "start phase " << int(r.start_phase);
        EXPECT_TRUE(erase_messagebox || r.cleared_at_once);
    }
    mmi_init_counter = saved_counter;
}

TEST_F(MessageBoxTest, CloseAnyKeyClosesOnEveryKeyButZero)
{
    Message_box(-1, Msgbox_close_any_key, "Any key", nullptr);
    EXPECT_EQ(Msgbox_filter_key(0), 0);
    EXPECT_TRUE(draw_messagebox);
    EXPECT_EQ(Msgbox_filter_key(16), 0);
    EXPECT_FALSE(draw_messagebox);
}

TEST_F(MessageBoxTest, CountZeroClosesAndKeepsTheCallback)
{
    Message_box(-1, Msgbox_close_any_key, "Question", nullptr);
    Message_box(0, Msgbox_close_digit_key, nullptr, nullptr);
    EXPECT_TRUE(erase_messagebox);
    EXPECT_EQ(audit_mode, 0);
    EXPECT_EQ(msg_box.key_callback, Msgbox_close_digit_key);
    Refresh_screen();
    EXPECT_FALSE(draw_messagebox);
    EXPECT_TRUE(Rows_blank(1, 22));
}

TEST_F(MessageBoxTest, NewBoxBlanksTheAreaOfTheShownOne)
{
    Message_box(-1, nullptr, "A much wider first box", nullptr);
    Message_box(-1, nullptr, "Hi", nullptr);
    // The old text is gone; its area is blank in attribute 15 around the new box.
    EXPECT_EQ(Rows(11, 11),
              "|                   Hi                   |........FFFFFFFFFFFFFFFFFFFFFFFF........|\n")
        << Grid();
}

// ---- Pop-up list ----

// Opens the pop-up list at (left, top) with the given width, shown rows, selected row and
// style, and the "more" marks above and below.
void Open_list(int left, int top, int width, int visible, int selected, int style, int above, int below)
{
    popup_list.state = POPUP_LIST;
    popup_list.left = left;
    popup_list.top = top;
    popup_list.width = width;
    popup_list.visible_count = visible;
    popup_list.selected_row = selected;
    popup_list.style = style;
    popup_list.more_above = above;
    popup_list.more_below = below;
}

void Set_entry(int row, const char* text, char mark = 0)
{
    std::snprintf(popup_list.entry[row], sizeof popup_list.entry[row], "%s", text);
    popup_list.marks[row] = mark;
}

// The frame: round a list over the screen, one cell around its entries, one pixel thick in
// attribute 0; round a list inside the selection dialog, the dialog's rectangle two pixels
// taller, two thick in attribute 1; both in the list's style (desktop graphics: the records).
TEST_F(MessageBoxTest, ListFrameSurroundsTheListOrTheDialog)
{
    Shell_services services{};
    services.gdi_frame = [](const gdi_rect* r, int style) { frames.push_back({*r, style}); };
    Install_shell_services(services);
    bAmxStyle = 0;
    struct {
        int32_t state;
        gdi_rect want;
    } cases[] = {
        {POPUP_LIST, {5 * 8 - 1, 2 * 10 - 1, 10 * 8 + 1, 5 * 10 + 1, 1, 0}},
        {POPUP_IN_DIALOG, {4 * 8 - 1, 1 * 10 - 1, 30 * 8 + 1, 22 * 10 + 2 + 1, 2, 1}},
    };
    dlg_x = 4;
    dlg_y = 1;
    dlg_w = 30;
    dlg_h = 22;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        frames.clear();
        Open_list(5, 3, 10, 3, 1, 3, 0, 0);
        popup_list.state = c.state;
        Draw_popup_list(&popup_list);
        ASSERT_EQ(frames.size(), 1u);
        const gdi_rect& r = frames[0].rect;
        EXPECT_EQ(r.x, c.want.x);
        EXPECT_EQ(r.y, c.want.y);
        EXPECT_EQ(r.width, c.want.width);
        EXPECT_EQ(r.height, c.want.height);
        EXPECT_EQ(r.extra, c.want.extra);
        EXPECT_EQ(r.attr, c.want.attr);
        EXPECT_EQ(frames[0].style, 3);
    }
    dlg_x = dlg_y = dlg_w = dlg_h = 0;
    bAmxStyle = 1;
}

TEST_F(MessageBoxTest, ListShowsSelectedRowPaddedMarksAndMoreDots)
{
    Open_list(5, 3, 10, 3, 1, 3, 1, 1);
    Set_entry(0, "Suction 1");
    Set_entry(1, "Sg 2");
    Set_entry(2, "Condenser fan", '>');
    Draw_popup_list(&popup_list);
    Expect_rows(2, 6,
                "|        ...                             |......FFFFFFFF..........................|\n"
                "|     Suction 1                          |.....FFFFFFFFFF.........................|\n"
                "|     Sg 2                               |.....IIIIIIIIII.........................|\n"
                "|     Condenser>                         |.....FFFFFFFFFF.........................|\n"
                "|         ...                            |......FFFFFFFF..........................|\n");
    EXPECT_FALSE(Touched_outside(5, 2, 10, 5));
}

struct dots_case {
    int width, style;
    int above_col, below_col;
    const char* dots;
};

TEST_F(MessageBoxTest, MoreDotsPlacementFollowsTheWidth)
{
    const dots_case cases[] = {
        {6, 3, 11, 12, "..."},  // even width: above one column left of below
        {7, 3, 12, 12, "..."},
        {4, 3, 11, 11, ".."},
        {3, 3, 11, 11, "."},
        {2, 0, 10, 10, ".."},
        {4, 0, 10, 10, "... "},
    };
    for (const dots_case& c : cases) {
        Init_lcd(image.data(), nullptr);
        popup_list = {};
        Open_list(10, 5, c.width, 2, 0, c.style, 1, 1);
        Draw_popup_list(&popup_list);
        const size_t n = std::strlen(c.dots);
        for (size_t i = 0; i < n; ++i) {
            EXPECT_EQ(cur_lcd_frame->cells[4][c.above_col + i].code, c.dots[i])
                << "width " << c.width << " style " << c.style << " above +" << i;
            EXPECT_EQ(cur_lcd_frame->cells[7][c.below_col + i].code, c.dots[i])
                << "width " << c.width << " style " << c.style << " below +" << i;
        }
        EXPECT_NE(cur_lcd_frame->cells[4][c.above_col + n].code, '.') << c.width;
    }
}

void Fill_help() { }

TEST_F(MessageBoxTest, HelpTextOfSelectedRowGoesToMessageLineOnlyWithCallback)
{
    Open_list(0, 2, 12, 2, 1, 3, 0, 0);
    std::snprintf(popup_list.help[1], sizeof popup_list.help[1], "%s", "Device on node 12");
    Draw_popup_list(&popup_list);
    EXPECT_STREQ(msg_line.text, "");

    popup_list.callback = Fill_help;
    Draw_popup_list(&popup_list);
    EXPECT_STREQ(msg_line.text, "Device on node 12");
    EXPECT_EQ(msg_line.timeout, -2);
    EXPECT_EQ(cur_lcd_frame->cells[23][0].code, 'D');
}

TEST_F(MessageBoxTest, RecordReachingPastTheGridIsCut)
{
    Open_list(35, 20, 10, 30, 0, 3, 0, 1);
    popup_list.marks[0] = '>';
    Set_entry(0, "0123456789");
    Set_entry(3, "never shown");
    Draw_popup_list(&popup_list);
    EXPECT_EQ(Rows(20, 20),
              "|                                   01234|...................................IIIII|\n")
        << Grid();
}

TEST_F(MessageBoxTest, LetterPickerShowsTheTableAndTheSelectedCharacter)
{
    popup_list.state = POPUP_CHAR_PICKER;
    popup_list.left = 3;
    popup_list.top = 3;
    popup_list.width = 16;
    popup_list.visible_count = 11;
    popup_list.style = 3;
    char_picker.mode = 1;
    char_picker.first_row = 3;
    char_picker.group = 1;
    char_picker.selected_row = 2;
    char_picker.selected_col = 1;
    Draw_popup_list(&popup_list);
    Expect_rows(3, 13,
                "|    0  ,.:/\"'\\?                         |...FFFFFFFFFFFFFFFF.....................|\n"
                "|    1 @#%&*-+=_                         |...FFFFFFFFFFFFFFFF.....................|\n"
                "|    2 abc                               |...FFFFIFFFFFFFFFFF.....................|\n"
                "|    3 def                               |...FFFFFFFFFFFFFFFF.....................|\n"
                "|    4 ghi                               |...FFFFFFFFFFFFFFFF.....................|\n"
                "|    5 jkl                               |...FFFFFFFFFFFFFFFF.....................|\n"
                "|    6 mno                               |...FFFFFFFFFFFFFFFF.....................|\n"
                "|    7 pqrs                              |...FFFFFFFFFFFFFFFF.....................|\n"
                "|    8 tuv                               |...FFFFFFFFFFFFFFFF.....................|\n"
                "|    9 wxyz                              |...FFFFFFFFFFFFFFFF.....................|\n"
                "|                                        |...FFFFFFFFFFFFFFFF.....................|\n");

    // No character selected: the row digit is highlighted.
    char_picker.selected_col = -1;
    Draw_popup_list(&popup_list);
    EXPECT_EQ(cur_lcd_frame->cells[5][4].attr, 18);
    EXPECT_EQ(cur_lcd_frame->cells[5][8].attr, 15);
}

TEST_F(MessageBoxTest, CodeViewerShowsCodesLabelsAndSelection)
{
    int lead = 0;
    for (int b = 128; b < 256 && lead == 0; ++b)
        if (Is_lcd_lead(uint8_t(b)) && b != 255) lead = b;
    ASSERT_NE(lead, 0);
    const uint16_t dbcs = uint16_t(lead * 256 + 0x41);
    popup_list.state = POPUP_CHAR_PICKER;
    popup_list.left = 1;
    popup_list.top = 5;
    popup_list.width = 38;
    popup_list.visible_count = 17;
    popup_list.style = 3;
    char_picker.mode = 2;
    char_picker.first_row = 7;
    char_picker.code_count = 16;
    for (int i = 0; i < 14; ++i) char_picker.codes[i] = uint16_t('A' + i);
    char_picker.codes[14] = dbcs;
    char_picker.codes[15] = '0';
    char_picker.selected_row = 0;
    char_picker.selected_col = 2;
    Draw_popup_list(&popup_list);

    // A two-byte code shows the code point of its page: the lead byte's high byte.
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X", unsigned(lcd_charset[lead][LCD_CHARSET_KIND]) * 256 + 0x41);
    EXPECT_EQ(Rows(6, 8),
              "|  0043   C0 1 2 3 4 5 6 7 8 9 F1F2F3F4  |.FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF.|\n"
              "|  0041 0  A B C D E F G H I J K L M N   |.FFFFFFFFFFFFFIFFFFFFFFFFFFFFFFFFFFFFFF.|\n"
              "|  " + std::string(hex) + " 1  @@0                           |.FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF.|\n")
        << Grid();
    EXPECT_EQ(cur_lcd_frame->cells[8][10].code, dbcs);
    EXPECT_EQ(cur_lcd_frame->cells[8][11].code, dbcs);

    // Without a selected column the row's key label is highlighted and no code is shown.
    char_picker.selected_row = 1;
    char_picker.selected_col = -1;
    Draw_popup_list(&popup_list);
    EXPECT_EQ(Rows(6, 6).substr(0, 12), "|  ----    0");
    EXPECT_EQ(cur_lcd_frame->cells[8][7].attr, 18);
    EXPECT_EQ(cur_lcd_frame->cells[8][8].attr, 18);
    EXPECT_EQ(cur_lcd_frame->cells[8][10].attr, 15);
}

TEST_F(MessageBoxTest, PicturesOfABoxOverAScreenAndOfAList)
{
    Write_cells(0, 0, " Suction Group 1          12:00  Alarms  ", 40, 1);
    for (int r = 2; r < 20; r += 2) Write_cells(2, r, "Suction pressure      42.0 psi", 30, 0);
    Message_box(-1, nullptr, "Save changes?\n\nF1 Yes  F2 No", "Confirm");
    golden::Expect_picture("message_box");

    Init_lcd(image.data(), nullptr);
    Open_list(5, 3, 12, 3, 1, 3, 1, 1);
    Set_entry(0, "Suction 1");
    Set_entry(1, "Suction 2");
    Set_entry(2, "Calc point", '>');
    Draw_popup_list(&popup_list);
    golden::Expect_picture("popup_list");
}

TEST_F(MessageBoxTest, ClosedOrMissingListDrawsNothing)
{
    Draw_popup_list(nullptr);
    Draw_popup_list(&popup_list);
    EXPECT_FALSE(Touched_outside(0, 0, 0, 0));
}

}  // namespace

}  // namespace message_box_test_file
