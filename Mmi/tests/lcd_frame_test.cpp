// LCD frame: the cell writers (clipping, two-byte characters, recolouring, fills), the desktop
// routing to the shell, the output formats, and the refresh (only changed cells, icon shifts,
// the 8 x 10 placeholder for two-byte characters, the keypad test swatches).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Mmi/draw.h"
#include "Mmi/fonts.h"
#include "Mmi/painter.h"
#include "Mmi/screens.h"
#include "text/lcd_charset.h"
#include "Mmi/lcd_setup.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/lcd_refresh.h"
#include "kernel/shell.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace lcd_frame_test_file {

namespace {

std::vector<uint8_t> image(LCD_IMAGE_MAX);

struct gdi_call {
    std::string kind;
    int x, y, w, h, attr;
    std::string text;
};
std::vector<gdi_call> calls;

void Record_text(int x, int y, const char* text, int count, int attr)
{
    calls.push_back({"text", x, y, count, 0, attr, std::string(text, size_t(count))});
}
void Record_fill(const gdi_rect* r) { calls.push_back({"fill", r->x, r->y, r->width, r->height, r->attr, ""}); }

class LcdFrame : public ::testing::Test {
protected:
    void SetUp() override { Start(LCDTYPE_S4); }
    void TearDown() override
    {
        Reset_shell_services();
        bAmxStyle = 1;
        text_artwork = 0;
        keypad_test_screen_id = 0;
        current_screen_id = 5616;
    }
    void Start(uint8_t type)
    {
        std::fill(image.begin(), image.end(), 0xA5);
        lcd_type = type;
        Init_lcd(image.data(), nullptr);
        bAmxStyle = 1;
        Refresh_lcd();
    }
    void Desktop()
    {
        calls.clear();
        Shell_services s{};
        s.gdi_text = Record_text;
        s.gdi_fill_rect = Record_fill;
        Install_shell_services(s);
        bAmxStyle = 0;
    }
    static const lcd_cell& Cell(int col, int row) { return cur_lcd_frame->cells[row][col]; }
    static uint8_t S4_pixel(int x, int y)
    {
        const uint8_t b = image[size_t(y) * 160 + size_t(x) / 2];
        return (x & 1) ? (b & 0x0F) : (b >> 4);
    }
};

TEST_F(LcdFrame, OutputFormatsHaveTheirGeometry)
{
    struct row {
        uint8_t type;
        uint32_t size, w, h, cw, cl, rs, ls, cs;
        uint8_t scale;
    } const rows[] = {
        {LCDTYPE_S1, 9600, 320, 240, 8, 10, 400, 40, 1, 1},
        {LCDTYPE_S4, 38400, 320, 240, 8, 10, 1600, 160, 4, 1},
        {LCDTYPE_L8, 307200, 640, 480, 16, 20, 12800, 640, 16, 2},
    };
    for (const row& r : rows) {
        ASSERT_TRUE(Setup_lcd_output(r.type, image.data()));
        const lcd_output_rec& o = lcd_output;
        EXPECT_EQ(o.type, r.type);
        EXPECT_EQ(o.image_size, r.size);
        EXPECT_EQ(o.width, r.w);
        EXPECT_EQ(o.height, r.h);
        EXPECT_EQ(o.cell_width, r.cw);
        EXPECT_EQ(o.cell_lines, r.cl);
        EXPECT_EQ(o.row_stride, r.rs);
        EXPECT_EQ(o.line_stride, r.ls);
        EXPECT_EQ(o.column_stride, r.cs);
        EXPECT_EQ(o.scale, r.scale);
        EXPECT_EQ(o.line_stride * o.height, o.image_size);
    }
    EXPECT_FALSE(Setup_lcd_output(LCDTYPE_L1, image.data()));
    EXPECT_EQ(lcd_output.type, LCDTYPE_UNSET);
    EXPECT_FALSE(Setup_lcd_output(LCDTYPE_S4, nullptr));
    EXPECT_EQ(lcd_output.image, nullptr);
    // The L8 palette's colour cube: entry 16 + 36 g + 6 r + b.
    EXPECT_EQ(lcd_bitmap_l8.palette[16 + 36 * 5 + 6 * 1 + 2], 0x33FF66u);
    EXPECT_EQ(lcd_bitmap_l8.palette[255], 0xFFFFFFu);
}

TEST_F(LcdFrame, WriteCellsClipsAtTheGridEdges)
{
    struct row {
        int col, row, count;
        int written;  // cells written from col
    } const rows[] = {
        {38, 5, 5, 2}, {39, 5, 5, 1}, {0, 5, 0, 0}, {0, 5, -3, 0}, {-1, 5, 3, 0}, {40, 5, 3, 0}, {0, 24, 3, 0}, {0, -1, 3, 0},
    };
    for (const row& r : rows) {
        Init_lcd(image.data(), nullptr);
        Write_cells(r.col, r.row, "ABCDE", r.count, 3);
        int written = 0;
        for (int row = 0; row < LCD_ROWS; ++row)
            for (int col = 0; col < LCD_COLS; ++col) written += Cell(col, row).code != 0;
        EXPECT_EQ(written, r.written) << "col " << r.col << " row " << r.row << " count " << r.count;
        for (int i = 0; i < r.written; ++i) {
            EXPECT_EQ(Cell(r.col + i, r.row).code, uint16_t('A' + i));
            EXPECT_EQ(Cell(r.col + i, r.row).attr, 3);
        }
    }
}

TEST_F(LcdFrame, TwoByteCharactersStayWholeOrBlank)
{
    const char pair[] = "\x08\x2D";  // U+4E2D: lead byte 8, trail 0x2D
    Write_cells(10, 4, pair, 2, 0);
    EXPECT_EQ(Cell(10, 4).code, 0x082D);
    EXPECT_EQ(Cell(10, 4).icon_col, 0);
    EXPECT_EQ(Cell(11, 4).code, 0x082D);
    EXPECT_EQ(Cell(11, 4).icon_col, 1);

    // Overwriting the second half blanks the first half's code.
    Write_cells(11, 4, "x", 1, 0);
    EXPECT_EQ(Cell(10, 4).code, 0);
    EXPECT_EQ(Cell(11, 4).code, uint16_t('x'));

    // Writing up to the first half blanks the second cell.
    Write_cells(20, 4, pair, 2, 0);
    Write_cells(18, 4, "ab\x08", 2, 0);
    EXPECT_EQ(Cell(20, 4).code, 0x082D) << "the first half keeps its code";
    Write_cells(19, 4, "ab", 2, 0);
    EXPECT_EQ(Cell(21, 4).code, 0);
    EXPECT_EQ(Cell(21, 4).icon_col, 0);

    // A lead byte in the last position leaves a blank cell.
    Write_cells(0, 6, "ab\x08", 3, 0);
    EXPECT_EQ(Cell(1, 6).code, uint16_t('b'));
    EXPECT_EQ(Cell(2, 6).code, 0);
    // So does a pair cut by column 39.
    Write_cells(39, 7, pair, 2, 0);
    EXPECT_EQ(Cell(39, 7).code, 0);
}

TEST_F(LcdFrame, WriteCellsClearsThePixelLayerUnderTheText)
{
    std::memset(cur_lcd_frame->pixels, 0x33, sizeof cur_lcd_frame->pixels);
    Write_cells(2, 3, "abc", 3, 0);
    for (int line = 30; line < 40; ++line) {
        EXPECT_EQ(cur_lcd_frame->pixels[line][7], 0x33);
        for (int b = 8; b < 20; ++b) EXPECT_EQ(cur_lcd_frame->pixels[line][b], 0) << line << " " << b;
        EXPECT_EQ(cur_lcd_frame->pixels[line][20], 0x33);
    }
    EXPECT_EQ(cur_lcd_frame->pixels[29][10], 0x33);
    EXPECT_EQ(cur_lcd_frame->pixels[40][10], 0x33);
}

// A line painted again (the status lines every second) ends as one whole write of the new
// text would leave it, whether it changed in the middle, at an end, in its colour or not at all:
// every cell holds its character and colour, and the pixel layer under all ten cells is clear,
// also where something was drawn under a cell whose character stays.
TEST_F(LcdFrame, RepaintedLineEndsAsOneWholeWrite)
{
    const struct {
        const char* before;
        int before_attr;
        int drawn_under;  // cell with drawing in the pixel layer before the repaint; -1 none
        const char* after;
        int after_attr;
    } cases[] = {
        {"12:00:01AB", 5, -1, "12:00:02AB", 5}, {"12:00:01AB", 5, -1, "12:00:01AB", 5},
        {"12:00:01AB", 5, 0, "12:00:01AB", 5},  {"12:00:01AB", 5, 9, "12:00:02AB", 5},
        {"12:00:01AB", 5, 3, "12:00:02AB", 5},  {"12:00:01AB", 5, -1, "X2:00:01AB", 5},
        {"12:00:01AB", 5, -1, "12:00:01AY", 5}, {"12:00:01AB", 5, -1, "12:00:01AB", 6},
    };
    for (const auto& c : cases) {
        Start(LCDTYPE_S4);
        Write_cells(0, 0, c.before, 10, c.before_attr);
        if (c.drawn_under >= 0)
            for (int line = 0; line < 10; ++line) cur_lcd_frame->pixels[line][c.drawn_under * 4 + 1] = 0x77;
        Write_cells(0, 0, c.after, 10, c.after_attr);
        for (int col = 0; col < 10; ++col) {
            EXPECT_EQ(Cell(col, 0).code, uint16_t(c.after[col])) << c.after << " col " << col;
            EXPECT_EQ(Cell(col, 0).attr, c.after_attr) << c.after << " col " << col;
        }
        for (int line = 0; line < 10; ++line)
            for (int b = 0; b < 40; ++b)
                EXPECT_EQ(cur_lcd_frame->pixels[line][b], 0) << c.after << " drawn under " << c.drawn_under;
    }
}

TEST_F(LcdFrame, HighlightedMenuLineKeepsItsEndCellsColour)
{
    Fill_cells(0, 5, 40, 1, 3);
    text_artwork = 4;
    Write_cells(4, 5, "Menu", 4, 1);
    EXPECT_EQ(Cell(4, 5).attr, 3);
    EXPECT_EQ(Cell(5, 5).attr, 1);
    EXPECT_EQ(Cell(7, 5).attr, 3);
    // Two cells, another attribute or the message line: no such rule.
    Write_cells(10, 5, "ab", 2, 1);
    EXPECT_EQ(Cell(10, 5).attr, 1);
    Write_cells(10, 5, "abc", 3, 2);
    EXPECT_EQ(Cell(10, 5).attr, 2);
    Write_cells(0, 23, "Menu", 4, 18);
    EXPECT_EQ(Cell(0, 23).attr, 18);
}

TEST_F(LcdFrame, RecolourTakesTwoByteCharactersWholeAndBlanksIcons)
{
    Write_cells(0, 2, "a\x08\x2D" "b\x08\x2D", 6, 0);
    Recolour_cells(2, 2, 3, 9);  // from the second half of one pair to the first of the next
    for (int col = 1; col <= 5; ++col) EXPECT_EQ(Cell(col, 2).attr, 9) << col;
    EXPECT_EQ(Cell(0, 2).attr, 0);
    EXPECT_EQ(Cell(1, 2).code, 0x082D) << "text kept in the device-styled display";

    Draw_icon(ICO_DARROW_LEFT, 0, 20, 2, 0, 0, 0);
    ASSERT_TRUE(Is_icon_code(Cell(20, 2).code));
    std::memset(&cur_lcd_frame->pixels[25][80], 0x44, 2);
    Write_cells(19, 2, "Z", 1, 0);
    Recolour_cells(19, 2, 2, 2);
    EXPECT_EQ(Cell(19, 2).code, uint16_t('Z'));
    EXPECT_EQ(Cell(20, 2).code, 0);
    EXPECT_EQ(Cell(20, 2).attr, 2);
    EXPECT_EQ(cur_lcd_frame->pixels[25][80], 0);
}

TEST_F(LcdFrame, FillCellsBlanksAndClipsAtTheGrid)
{
    std::memset(cur_lcd_frame->pixels, 0x77, sizeof cur_lcd_frame->pixels);
    Write_cells(0, 0, "0123456789", 10, 0);
    Fill_cells(2, 0, 3, 2, 9);
    EXPECT_EQ(Cell(1, 0).code, uint16_t('1'));
    EXPECT_EQ(Cell(2, 0).code, 0);
    EXPECT_EQ(Cell(4, 1).attr, 9);
    EXPECT_EQ(Cell(5, 0).code, uint16_t('5'));
    EXPECT_EQ(cur_lcd_frame->pixels[15][8], 0);
    EXPECT_EQ(cur_lcd_frame->pixels[15][20], 0x77);
    // A rectangle leaving the grid is cut to it, never written past the frame.
    Fill_cells(38, 22, 10, 10, 2);
    EXPECT_EQ(Cell(39, 23).attr, 2);
    EXPECT_EQ(Cell(37, 23).attr, 0);
    Fill_cells(-5, -5, 6, 6, 2);
    EXPECT_EQ(Cell(0, 0).attr, 2);
    EXPECT_EQ(Cell(1, 0).code, uint16_t('1'));
}

TEST_F(LcdFrame, DesktopGraphicsDrawAtOnceAndKeepTheCells)
{
    Desktop();
    std::memset(cur_lcd_frame->pixels, 0x11, sizeof cur_lcd_frame->pixels);
    Write_cells(36, 2, "Overlong", 8, 3);
    Fill_cells(1, 20, 2, 3, 9);
    Write_cells(0, 3, "a\x08\x2D", 3, 0);
    Recolour_cells(2, 3, 1, 5);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].kind, "text");
    EXPECT_EQ(calls[0].x, 288);
    EXPECT_EQ(calls[0].y, 20);
    EXPECT_EQ(calls[0].text, "Over");
    EXPECT_EQ(calls[0].attr, 3);
    EXPECT_EQ(calls[1].kind, "fill");
    EXPECT_EQ(calls[1].x, 8);
    EXPECT_EQ(calls[1].y, 200);
    EXPECT_EQ(calls[1].w, 16);
    EXPECT_EQ(calls[1].h, 30);
    // The recolour of a pair's second half redraws the whole pair from the cells.
    EXPECT_EQ(calls[3].x, 8);
    EXPECT_EQ(calls[3].text, "\x08\x2D");
    EXPECT_EQ(calls[3].attr, 5);
    EXPECT_EQ(Cell(39, 2).code, uint16_t('r'));
    EXPECT_EQ(cur_lcd_frame->pixels[25][150], 0x11) << "the pixel layer is not used";
}

TEST_F(LcdFrame, RefreshRendersOnlyChangedCells)
{
    // Marks in the image show which cells were rendered again.
    image[size_t(5) * 1600 + 10 * 4] = 0x5A;   // cell (10, 5)
    image[size_t(7) * 1600 + 12 * 4] = 0x5A;   // cell (12, 7)
    image[size_t(9) * 1600 + 3 * 4] = 0x5A;    // cell (3, 9)
    Write_cells(10, 5, "\0", 1, 0);            // same content as before: not changed
    Recolour_cells(12, 7, 1, 2);               // attribute change
    Set_frame_pixel(3 * 8 + 5, 9 * 10 + 7, 3); // pixel-layer change
    Refresh_lcd();
    EXPECT_EQ(image[size_t(5) * 1600 + 10 * 4], 0x5A);
    EXPECT_EQ(image[size_t(7) * 1600 + 12 * 4], 0x00) << "attribute 2 has a black background";
    EXPECT_EQ(image[size_t(9) * 1600 + 3 * 4], 0xFF);
    EXPECT_EQ(S4_pixel(29, 97), pixel_colour_map_s4[3]);
    EXPECT_EQ(S4_pixel(28, 97), 15);

    lcd_full_refresh = true;
    Refresh_lcd();
    EXPECT_EQ(image[size_t(5) * 1600 + 10 * 4], 0xFF);
    EXPECT_FALSE(lcd_full_refresh);
}

TEST_F(LcdFrame, ShiftedIconMovesUpAndTheTextAboveLosesItsBottomLine)
{
    std::memcpy(cur_lcd_frame->row_offset, lcd_screen_row_offsets, sizeof lcd_screen_row_offsets);
    Fill_cells(5, 2, 1, 1, 2);  // black background above the icon
    Draw_icon(ICO_DARROW_LEFT, 0, 5, 3, -1, 0, 0);
    Refresh_lcd();
    // Frame line 29 is the row above's bottom line, now the icon's first line (background 15).
    for (int x = 40; x < 48; ++x) {
        EXPECT_EQ(S4_pixel(x, 28), 0) << x;
        EXPECT_EQ(S4_pixel(x, 29), 15) << x;
        EXPECT_EQ(S4_pixel(x, 39), 15) << "the vacated bottom line shows background";
    }
    // Icon line 1 ("...k..k.") lands on frame line 30.
    const uint8_t expect[8] = {15, 15, 15, 12, 15, 15, 12, 15};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(S4_pixel(40 + i, 30), expect[i]) << i;

    // Redrawing only the row above (background 9) still leaves its bottom line to the icon.
    Fill_cells(5, 2, 1, 1, 19);
    Refresh_lcd();
    for (int x = 40; x < 48; ++x) {
        EXPECT_EQ(S4_pixel(x, 28), 9) << x;
        EXPECT_EQ(S4_pixel(x, 29), 15) << "the icon keeps its first line " << x;
    }

    // Removing the icon gives the row above its bottom line back.
    Fill_cells(5, 3, 1, 1, 0);
    Refresh_lcd();
    for (int x = 40; x < 48; ++x) EXPECT_EQ(S4_pixel(x, 29), 9) << x;
}

TEST_F(LcdFrame, TwoByteCharactersUseThePlaceholderInSmallCells)
{
    Write_cells(0, 5, "\x08\x2D", 2, 0);
    Refresh_lcd();
    for (int r = 0; r < 10; ++r)
        for (int x = 0; x < 16; ++x) {
            const uint8_t bits = dbcs_placeholder_glyph[r][x / 8];
            const uint8_t want = (bits & (0x80 >> (x % 8))) ? 12 : 15;
            ASSERT_EQ(S4_pixel(x, 50 + r), want) << "row " << r << " x " << x;
        }

    Start(LCDTYPE_L8);
    Write_cells(0, 5, "\x08\x2D", 2, 0);
    Refresh_lcd();
    const auto rows = Font_dbcs_rows(0x082D);
    for (int r = 0; r < 20; ++r)
        for (int x = 0; x < 32; ++x) {
            const uint8_t byte = rows[r][x / 8];
            const uint8_t want = (byte & (0x80 >> (x % 8))) ? 12 : 15;
            ASSERT_EQ(image[size_t(100 + r) * 640 + size_t(x)], want) << "row " << r << " x " << x;
        }
}

TEST_F(LcdFrame, OneBitTextIsInvertedOnDarkBackgrounds)
{
    Start(LCDTYPE_S1);
    Write_cells(0, 0, "  ", 2, 1);
    Set_frame_pixel(8, 3, 12);  // logical 12 maps to white on the 1-bit display
    Refresh_lcd();
    EXPECT_EQ(image[0], 0xFF);
    EXPECT_EQ(image[3 * 40 + 1], 0x7F);
}

TEST_F(LcdFrame, KeypadTestSwatchesComeAndGoWithItsScreen)
{
    keypad_test_screen_id = 5700;
    current_screen_id = 5700;
    Refresh_lcd();
    EXPECT_TRUE(Lcd_swatches_shown());
    EXPECT_EQ(image[size_t(18) * 160 + 9], 0x00);                 // the black bar
    EXPECT_EQ(image[size_t(20 + 13 * 5) * 160 + 10], 0x55);       // swatch 5
    EXPECT_EQ(image[size_t(20 + 13 * 15 + 9) * 160 + 19], 0xFF);  // swatch 15, last byte

    current_screen_id = 5616;
    Refresh_lcd();
    EXPECT_FALSE(Lcd_swatches_shown());
    EXPECT_EQ(image[size_t(20 + 13 * 5) * 160 + 10], 0xFF) << "whole display redrawn";
}

}  // namespace

}  // namespace lcd_frame_test_file
