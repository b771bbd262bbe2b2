// Drawing primitives: scaling, lines with their patterns and clipping, boxes, icons placed and
// rendered, and reference pictures of text, icons and boxes in the three device formats.
//
// The reference pictures live in golden/ beside this file. On a mismatch the first differing
// pixel is named and the actual picture is written out of the source tree (golden.h says where). To
// accept a deliberate change, run with WIN38_UPDATE_GOLDEN=1 and review the new pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Mmi/draw.h"
#include "text/lcd_charset.h"
#include "Mmi/lcd_setup.h"
#include "Mmi/lcd_frame.h"
#include "kernel/shell.h"
#include "testsupport/lcd_image.h"
#include "Mmi/tests/golden.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace draw_test_file {

namespace {

// Pixel memory shared by the tests. Init_lcd gets the same buffer each time, so a test that counts
// pixels calls it again before each new drawing.
std::vector<uint8_t> image(LCD_IMAGE_MAX);

struct icon_call {
    uint16_t icon;
    int frame, x, y, attr, flag;
};
// The recording lambdas for the shell capture nothing, so the calls they see have to land in
// file-level vectors. The test clears both before it draws.
std::vector<icon_call> icon_calls;
std::vector<gdi_rect> frame_calls;

class Draw : public ::testing::Test {
protected:
    void SetUp() override { Start(LCDTYPE_S4); }
    // Undoes what the desktop graphics test changes. If its services and bAmxStyle = 0 stayed in
    // place, later drawing would go to the recorders and not into the cells.
    void TearDown() override
    {
        Reset_shell_services();
        bAmxStyle = 1;
    }
    void Start(uint8_t type)
    {
        // The type is set before Init_lcd so that the frame is set up with the new format already
        // in place.
        lcd_type = type;
        Init_lcd(image.data(), nullptr);
        bAmxStyle = 1;
    }
    // Two pixels share a byte, the even x in the high nibble: x = 13 is the low nibble of byte 6.
    // There is no range check, so callers must stay on the LCD.
    static uint8_t Px(int x, int y)
    {
        const uint8_t b = cur_lcd_frame->pixels[y][x / 2];
        return (x & 1) ? (b & 0x0F) : (b >> 4);
    }
    // Counts non-zero pixels over the whole LCD. A pixel plotted in colour 0 is not counted, and
    // neither is one plotted twice counted twice.
    static int Plotted()
    {
        int n = 0;
        for (int y = 0; y < LCD_HEIGHT; ++y)
            for (int x = 0; x < LCD_WIDTH; ++x) n += Px(x, y) != 0;
        return n;
    }
};

// ---- Scaling ----

TEST_F(Draw, ScaleToPixels)
{
    // Width and height are 101 and 51 because an own viewport scales over its size less one. With
    // the range below, x = 125 gives 10 + (125 - 100) * 100 / 50 = 60. The default viewport uses
    // the full 320 pixels: 25 * 320 / 50 = 160.
    const gfx_rect own = {10, 20, 101, 51};
    const gfx_range data = {100, 0, 50, 10};
    // The x span is 0, so x and dx cannot be divided and stay as given, while y still scales by
    // 240 / 10.
    const gfx_range flat = {0, 0, 0, 10};
    struct row {
        const char* what;
        const gfx_rect* viewport;
        const gfx_range* range;
        int flags;
        gfx_line in;
        int x, y, dx, dy;
    } const rows[] = {
        {"cells", nullptr, scale_cells_range, 0x0F, {3, 2, 5, -1}, 24, 20, 40, -10},
        {"cells, x only", nullptr, scale_cells_range, SCALE_X, {3, 2, 5, -1}, 24, 2, 5, -1},
        {"no range moves by the viewport", &own, nullptr, 0x0F, {3, 2, 5, 7}, 13, 22, 5, 7},
        {"default viewport, k = 0", nullptr, &data, 0x0F, {125, 5, 10, 3}, 160, 120, 64, 72},
        {"own viewport, k = 1", &own, &data, 0x0F, {125, 5, 10, 3}, 60, 45, 20, 15},
        {"rounds to nearest", nullptr, &data, SCALE_X, {102, 0, 0, 0}, 13, 0, 0, 0},
        {"negative rounds away", nullptr, &data, SCALE_X, {98, 0, 0, 0}, -13, 0, 0, 0},
        {"zero span left alone", nullptr, &flat, 0x0F, {7, 5, 2, 1}, 7, 120, 2, 24},
    };
    for (const row& r : rows) {
        // Scaling works in place, so each case runs on its own copy of the record.
        gfx_line l = r.in;
        l.viewport = r.viewport;
        Scale_to_pixels(&l, r.range, r.flags);
        EXPECT_EQ(l.x, r.x) << r.what;
        EXPECT_EQ(l.y, r.y) << r.what;
        EXPECT_EQ(l.dx, r.dx) << r.what;
        EXPECT_EQ(l.dy, r.dy) << r.what;
    }
    // With point flags the points are converted and the record's own fields are not.
    gfx_point pts[2] = {{1, 1}, {2, 3}};
    gfx_line l{5, 5, 5, 5, nullptr, 0, 2, pts};
    // SCALE_X is set as well, yet l.x must stay 5, because the point flags take precedence over
    // it. The second point {2, 3} becomes 2 * 8 and 3 * 10.
    Scale_to_pixels(&l, scale_cells_range, SCALE_POINTS_X | SCALE_POINTS_Y | SCALE_X);
    EXPECT_EQ(l.x, 5);
    EXPECT_EQ(pts[1].x, 16);
    EXPECT_EQ(pts[1].y, 30);
}

// ---- Lines ----

TEST_F(Draw, SingleLines)
{
    // dx and dy are pixel counts that include the start: -5 from x = 10 plots 10 down to 6, and 0
    // still plots one pixel. With dx = 1 and dy = 4 the line is vertical. Clipping keeps 315 to
    // 319 of the line that leaves on the right and 0 to 2 of the one that enters from the left.
    struct row {
        int x, y, dx, dy;
        int plotted;
        int last_x, last_y;  // a pixel that must be plotted
    } const rows[] = {
        {10, 10, 1, 0, 1, 10, 10},   {10, 10, 0, 0, 1, 10, 10},  {10, 10, 5, 0, 5, 14, 10},
        {10, 10, -5, 0, 5, 6, 10},   {10, 10, 1, 4, 4, 10, 13},  {10, 10, 0, -3, 3, 10, 8},
        {315, 10, 20, 0, 5, 319, 10}, {-5, 10, 8, 0, 3, 2, 10},
    };
    for (const row& r : rows) {
        Init_lcd(image.data(), nullptr);
        // A point count of 1 with no point array makes Draw_line use x, y, dx and dy of the record
        // itself.
        const gfx_line l{r.x, r.y, r.dx, r.dy, nullptr, 3, 1, nullptr};
        Draw_line(&l);
        EXPECT_EQ(Plotted(), r.plotted) << r.x << "," << r.y << " d " << r.dx << "," << r.dy;
        EXPECT_EQ(Px(r.last_x, r.last_y), 3);
    }
}

TEST_F(Draw, PolylinePatternRunsOnAcrossSegmentsAndSkipsClippedPixels)
{
    // The corner (13, 13) belongs to both segments but is plotted once and uses up one pattern
    // element. That gives 4 + 2 = 6 pixels, and the second segment starts with element 4.
    gfx_point pts[3] = {{10, 10}, {13, 13}, {13, 11}};
    const gfx_line l{0, 0, 0, 0, nullptr, 4, 3, pts};  // attribute 4: 4, 12, 4, 12 ...
    Draw_line(&l);
    // The diagonal steps x and y together on every pixel.
    const int expect[][3] = {{10, 10, 4}, {11, 11, 12}, {12, 12, 4}, {13, 13, 12}, {13, 12, 4}, {13, 11, 12}};
    for (const auto& e : expect) EXPECT_EQ(Px(e[0], e[1]), e[2]) << e[0] << "," << e[1];
    EXPECT_EQ(Plotted(), 6);

    Init_lcd(image.data(), nullptr);
    // The run covers x = 10 to 16, seven pixels. The clip rectangle starts at 12 and cuts two of
    // them, which leaves five.
    const gfx_rect clip = {12, 0, 100, 100};
    gfx_point run[2] = {{10, 5}, {16, 5}};
    const gfx_line c{0, 0, 0, 0, &clip, 4, 2, run};
    Draw_line(&c);
    EXPECT_EQ(Px(11, 5), 0);
    EXPECT_EQ(Px(12, 5), 4) << "the first plotted pixel takes element 0";
    EXPECT_EQ(Px(13, 5), 12);
    EXPECT_EQ(Plotted(), 5);

    Init_lcd(image.data(), nullptr);
    // The count decides, not the pointer: with 0 points nothing is drawn although pts is valid.
    const gfx_line none{0, 0, 0, 0, nullptr, 4, 0, pts};
    Draw_line(&none);
    EXPECT_EQ(Plotted(), 0);
}

// A segment steps along its longer axis; the other axis steps when the error, started at half
// the longer length, falls below 1. The listed cells are the minor coordinate at each step.
TEST_F(Draw, BresenhamStepsAlongTheLongerAxis)
{
    // For {6, 2} the error starts at 3 and loses 2 per step: 3, 1, -1. The second step falls below
    // 1, so y moves and 6 is added, giving 5. Then 3, 1, -1 moves y again at the fifth step.
    struct {
        gfx_point to;
        bool x_major;
        std::vector<int> minor;
    } cases[] = {
        {{6, 2}, true, {0, 0, 1, 1, 1, 2, 2}},
        {{4, 2}, true, {0, 1, 1, 2, 2}},   // error 2: the first step already moves y
        {{2, 4}, false, {0, 1, 1, 2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.to.x) + "," + std::to_string(c.to.y));
        Init_lcd(image.data(), nullptr);
        gfx_point pts[2] = {{0, 0}, c.to};
        const gfx_line l{0, 0, 0, 0, nullptr, 2, 2, pts};
        Draw_line(&l);
        for (int m = 0; m < int(c.minor.size()); ++m) {
            // The index m is the coordinate on the longer axis, so each list needs one entry more
            // than the longer length.
            const int x = c.x_major ? m : c.minor[size_t(m)], y = c.x_major ? c.minor[size_t(m)] : m;
            EXPECT_EQ(Px(x, y), 2) << x << "," << y;
        }
        // The loop proves that the expected pixels are there; the total proves that there are no
        // others.
        EXPECT_EQ(Plotted(), int(c.minor.size()));
    }
}

// ---- Boxes ----

TEST_F(Draw, BoxGeometry)
{
    // Attribute 2 is drawn exactly where asked; others one pixel larger up and left.
    Draw_box_pixels(40, 40, 10, 8, 1, 2, 0);
    EXPECT_EQ(Px(40, 40), 2);
    EXPECT_EQ(Px(49, 47), 2);
    EXPECT_EQ(Px(50, 48), 0);
    // The box covers x 40 to 49 and y 40 to 47. Each side is counted without one of its corners,
    // so that no corner counts twice: 18 + 14 = 32 pixels.
    EXPECT_EQ(Plotted(), 2 * 9 + 2 * 7);
    Init_lcd(image.data(), nullptr);
    Draw_box_pixels(40, 40, 10, 8, 1, 3, 0);
    EXPECT_EQ(Px(39, 39), 3);
    // Only the upper left corner moves out for attribute 3; the lower right one stays at (49, 47).
    EXPECT_EQ(Px(49, 47), 3);

    // Thickness 2: two nested outlines.
    Init_lcd(image.data(), nullptr);
    Draw_box_pixels(40, 40, 10, 8, 2, 2, 0);
    // The inner outline runs from (41, 41) to (48, 46), so (42, 42) is already inside and must be
    // empty.
    EXPECT_EQ(Px(41, 41), 2);
    EXPECT_EQ(Px(42, 42), 0);
    EXPECT_EQ(Px(48, 46), 2);

    // Style 1 leaves the top open but its last pixel.
    Init_lcd(image.data(), nullptr);
    Draw_box_pixels(40, 40, 10, 8, 1, 2, 1);
    EXPECT_EQ(Px(44, 40), 0);
    // This pixel is the top end of the right side, which is why it is present although the top is
    // open.
    EXPECT_EQ(Px(49, 40), 2);
    EXPECT_EQ(Px(40, 41), 2);

    // A style 3 box 24 pixels wide is rounded, 23 wide rectangular.
    Init_lcd(image.data(), nullptr);
    Draw_box_pixels(40, 40, 24, 30, 1, 2, 3);
    EXPECT_EQ(Px(40, 40), 0);
    EXPECT_EQ(Px(46, 40), 2);
    Init_lcd(image.data(), nullptr);
    Draw_box_pixels(40, 40, 23, 30, 1, 2, 3);
    EXPECT_EQ(Px(40, 40), 2);

    // Clipped to the LCD.
    Init_lcd(image.data(), nullptr);
    Draw_box_pixels(300, 230, 50, 50, 1, 2, 0);
    EXPECT_EQ(Px(300, 230), 2);
    // Unclipped, the right and bottom sides would be at x = 349 and y = 279. The box is cut down
    // to the LCD before it is drawn, so its sides appear on the last column and row.
    EXPECT_EQ(Px(319, 239), 2);
    EXPECT_EQ(Px(300, 239), 2);
    // Wholly off the LCD; the call only has to return.
    Draw_box_pixels(-400, -400, 10, 10, 1, 2, 0);
}

TEST_F(Draw, RoundedCornersShowLevelsOfFrameAndFill)
{
    // Style 2, y even: map row 4 ".ABCDEEEEEEEEEDCBA." from x - 1. With thickness 2, level A and
    // B are frame (colour 2 of attribute 2), C and above the fill (0, no pixel).
    Draw_box_pixels(40, 40, 40, 10, 2, 2, 2);
    // The map row starts at x = 39 with '.', so A falls on 40, B on 41 and C on 42.
    EXPECT_EQ(Px(40, 44), 2);
    EXPECT_EQ(Px(41, 44), 2);
    EXPECT_EQ(Px(42, 44), 0);
    // Attribute 18 fills its pill ends in the frame colour (pattern of attribute 10).
    Init_lcd(image.data(), nullptr);
    Draw_box_pixels(40, 40, 40, 10, 2, 18, 2);
    EXPECT_EQ(Px(40, 43), 10);
    EXPECT_EQ(Px(43, 43), 10);
}

// ---- Icons ----

TEST_F(Draw, IconRecordsCoverTheirIdsAndOwnTheirCodes)
{
    EXPECT_EQ(Get_icon_rec(ICO_FIRST - 1), nullptr);
    EXPECT_EQ(Get_icon_rec(ICO_LAST + 1), nullptr);
    for (uint16_t id = ICO_FIRST; id <= ICO_LAST; ++id) {
        const icon_rec* r = Get_icon_rec(id);
        ASSERT_NE(r, nullptr);
        ASSERT_GE(r->frames, 1);
        ASSERT_NE(r->s1, nullptr) << id;
        // Each frame has a character code of its own, counted up from base_code. Mapping every
        // code back to its icon also shows that no two icons share one.
        for (int k = 0; k < r->frames; ++k) ASSERT_EQ(Icon_id_of_code(uint16_t(r->base_code + k)), id);
    }
    EXPECT_EQ(Get_icon_rec(ICO_FAN)->frames, 2);
    EXPECT_EQ(Icon_id_of_code('A'), 0);
}

TEST_F(Draw, IconsAreOnlyPlacedWhereTheyFit)
{
    // With an offset the icon must still fit in the 240 lines: row 22 and offset 1 would end at
    // 220 + 1 + 20 = 241, row 21 ends at 231. Columns 37 to 39 just hold the three cells. Offsets
    // of 10 and -10 are refused even where the icon would fit, since a shift must be less than a
    // cell.
    const icon_rec& menu = *Get_icon_rec(ICO_MENU);  // 3 x 2 cells
    ASSERT_EQ(menu.height, 2);
    struct row {
        int col, row, offset;
        bool placed;
    } const rows[] = {
        {0, 22, 0, true}, {0, 23, 0, false}, {0, 22, 1, false}, {0, 21, 1, true}, {0, 0, -1, false},
        {0, 1, -1, true}, {37, 5, 0, true},  {38, 5, 0, false}, {-1, 5, 0, false}, {0, 5, 10, false},
        {0, 5, -10, false}, {0, 5, 9, true},
    };
    for (const row& r : rows) {
        Init_lcd(image.data(), nullptr);
        Draw_icon(ICO_MENU, 0, r.col, r.row, r.offset, 0, 0);
        // The column is tested before the cell is read, because one case uses column -1.
        const bool placed = r.col >= 0 && r.col < LCD_COLS && r.row < LCD_ROWS &&
                            Is_icon_code(cur_lcd_frame->cells[r.row][r.col].code);
        EXPECT_EQ(placed, r.placed) << r.col << "," << r.row << " offset " << r.offset;
    }
    // Frames beyond the last are the last; every cell knows its place in the icon.
    Init_lcd(image.data(), nullptr);
    // A non-zero background makes visible which pixels Draw_icon clears under the icon.
    std::memset(cur_lcd_frame->pixels, 0x99, sizeof cur_lcd_frame->pixels);
    Draw_icon(ICO_FAN, 7, 4, 6, -1, 0x83, 0);
    const icon_rec& fan = *Get_icon_rec(ICO_FAN);
    const lcd_cell& c = cur_lcd_frame->cells[7][5];
    EXPECT_EQ(c.code, fan.base_code + 1);
    EXPECT_EQ(c.icon_row, 1);
    EXPECT_EQ(c.icon_col, 1);
    EXPECT_EQ(c.attr, 0x83);
    EXPECT_EQ(cur_lcd_frame->pixels[58][16], 0x99);
    EXPECT_EQ(cur_lcd_frame->pixels[59][16], 0);
    EXPECT_EQ(cur_lcd_frame->pixels[78][23], 0);
    EXPECT_EQ(cur_lcd_frame->pixels[79][23], 0x99);
    // An unknown id must leave the cells as they are.
    Draw_icon(4000, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(cur_lcd_frame->cells[0][0].code, 0);
}

TEST_F(Draw, DesktopGraphicsHandTheRecordsToTheShell)
{
    Shell_services s{};
    s.gdi_icon = [](uint16_t icon, int frame, int x, int y, int attr, int flag) {
        icon_calls.push_back({icon, frame, x, y, attr, flag});
    };
    s.gdi_frame = [](const gdi_rect* r, int style) { frame_calls.push_back(*r), (void)style; };
    Install_shell_services(s);
    // With bAmxStyle at 0, icons and boxes go to the installed services.
    bAmxStyle = 0;
    icon_calls.clear();
    frame_calls.clear();
    Draw_icon(ICO_FAN, 9, 4, 6, -1, 3, 1);
    Draw_box_cells(1, 1, 2, 2, 3, 5, 2);
    ASSERT_EQ(icon_calls.size(), 1u);
    // The frame is limited before the shell sees it: 9 becomes 1, the last of the fan's two.
    EXPECT_EQ(icon_calls[0].frame, 1);
    EXPECT_EQ(icon_calls[0].x, 32);
    EXPECT_EQ(icon_calls[0].y, 59);
    EXPECT_EQ(icon_calls[0].flag, 1);
    ASSERT_EQ(frame_calls.size(), 1u);
    // Cell 1 starts at pixel 8 and two cells are 16 wide. Attribute 5 is enlarged by one pixel up
    // and left, which gives 7 and 17. The thickness arrives in extra.
    EXPECT_EQ(frame_calls[0].x, 7);
    EXPECT_EQ(frame_calls[0].width, 17);
    EXPECT_EQ(frame_calls[0].extra, 3);
    EXPECT_EQ(cur_lcd_frame->cells[6][4].code, 0) << "the cells are the shell's to draw";
}

TEST_F(Draw, RenderIconFormatsAndRefusals)
{
    const icon_rec& arrow = *Get_icon_rec(ICO_DARROW_LEFT);  // black and white: S1 and L1 only
    std::vector<uint8_t> buf(4096, 0xEE);
    int line_bytes = 0, lines = 0;
    // The arrow is one cell, 8 by 10 pixels. Format 0 doubles it both ways at one byte per pixel,
    // hence 16 bytes and 20 lines.
    ASSERT_TRUE(Icon_render_size(ICO_DARROW_LEFT, 0, &line_bytes, &lines));
    EXPECT_EQ(line_bytes, 16);
    EXPECT_EQ(lines, 20);
    EXPECT_EQ(Render_icon(buf.data(), buf.size(), 16, 0, ICO_DARROW_LEFT, 0, 0), 0) << "no L8 bitmap";
    EXPECT_EQ(Render_icon(buf.data(), buf.size(), 16, 5, ICO_RACK, 0, 0), 0);
    EXPECT_EQ(Render_icon(buf.data(), buf.size(), 16, 4, 42, 0, 0), 0);
    // 100 bytes hold only two whole lines of 48.
    EXPECT_EQ(Render_icon(buf.data(), 100, 48, 4, ICO_RACK, 0, 0), 0) << "buffer too small";
    // A refused call must not have written anything, so the fill value is still there.
    EXPECT_EQ(buf[0], 0xEE);

    ASSERT_EQ(Render_icon(buf.data(), buf.size(), 1, 1, ICO_DARROW_LEFT, 0, 0), 1);
    EXPECT_EQ(std::memcmp(buf.data(), arrow.s1, 10), 0);
    // Framed, with the invert flag: the 1-bit picture is inverted.
    ASSERT_EQ(Render_icon(buf.data(), buf.size(), 1, 1, ICO_DARROW_LEFT, 0, 0x80), 1);
    // The cast is needed because ~ works on int; without it the expected value would be negative
    // and never equal a byte.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(buf[i], uint8_t(~arrow.s1[i])) << i;

    // S4 of a colour icon: transparent nibbles take the background; framed adds a border in
    // the colour of the pattern's element 0 (attribute 3: logical 3, device colour 9).
    const icon_rec& rack = *Get_icon_rec(ICO_RACK);
    // Two pixels per byte make 12 bytes for the 24 pixels of three cells. Flag 0x80 in the
    // attribute asks for the frame.
    ASSERT_EQ(Render_icon(buf.data(), buf.size(), 12, 2, ICO_RACK, 0, 0x83), 1);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(buf[i], 0x99) << "top line " << i;
    EXPECT_EQ(buf[12 * 5] >> 4, 9) << "left edge";
    EXPECT_EQ(buf[12 * 5 + 11] & 0x0F, 9) << "right edge";
    // Without the flag there is no border, so all 20 lines can be compared with the source, with
    // 15 in place of transparent nibbles.
    ASSERT_EQ(Render_icon(buf.data(), buf.size(), 12, 2, ICO_RACK, 0, 3), 1);
    for (int i = 0; i < 12 * 20; ++i) {
        const uint8_t src = rack.s4[i];
        const uint8_t hi = (src >> 4) == S4_TRANSPARENT ? 15 : src >> 4;
        const uint8_t lo = (src & 15) == S4_TRANSPARENT ? 15 : src & 15;
        ASSERT_EQ(buf[i], uint8_t(hi << 4 | lo)) << i;
    }
}

// ---- Reference pictures ----

void Draw_sample_text()
{
    Fill_cells(0, 0, 40, 1, 1);
    Write_cells(1, 0, "Main Menu", 9, 1);
    // The literal is split because F is a hex digit and would otherwise be read as part of the
    // \xB0 escape.
    Write_cells(2, 2, "Suction 1  -12.5 \xB0" "F", 19, 0);
    Write_cells(2, 3, "Alarm", 5, 9);
    Write_cells(8, 3, "Rack A", 6, 15);
    Write_cells(2, 4, "\xC4nderung \xE9t\xE9 Se\xF1or", 18, 2);
    // Two characters of two bytes each; the length counts bytes, which are also cells.
    Write_cells(2, 5, "\x08\x2D\x08\x2D", 4, 0);
    // Only columns 30 to 39 are left, so 10 of the 27 characters fit.
    Write_cells(30, 5, "cut at the edge of the grid", 27, 3);
    Write_cells(0, 23, "Message line", 12, 18);
}

TEST_F(Draw, PicturesOfText)
{
    for (uint8_t type : {LCDTYPE_S1, LCDTYPE_S4, LCDTYPE_L8}) {
        Start(type);
        Draw_sample_text();
        // The numeric value of the type is part of the picture's name, so changing the constants
        // would look for other files.
        golden::Expect_picture("text_" + std::to_string(type));
    }
}

TEST_F(Draw, PicturesOfIcons)
{
    for (uint8_t type : {LCDTYPE_S1, LCDTYPE_S4, LCDTYPE_L8}) {
        Start(type);
        // Start has just run Init_lcd, so the offsets are loaded afterwards, for each format
        // again. The other picture tests keep the offsets that Init_lcd leaves.
        std::memcpy(cur_lcd_frame->row_offset, lcd_screen_row_offsets, sizeof lcd_screen_row_offsets);
        Write_cells(0, 2, "Icons over text rows", 20, 2);
        Draw_icon(ICO_MENU, 0, 1, 3, -1, 0, 0);
        Draw_icon(ICO_RACK, 0, 5, 3, -1, 0x80, 0);
        Draw_icon(ICO_AIR_HANDLING_UNIT, 0, 9, 3, -1, 3, 0);
        Draw_icon(ICO_LIGHTING, 0, 13, 3, -1, 9, 0);
        Draw_icon(ICO_AUTHORIZATION, 0, 17, 3, -1, 0, 0);
        Draw_icon(ICO_FAN, 0, 21, 3, -1, 0, 0);
        Draw_icon(ICO_FAN, 1, 24, 3, -1, 0, 0);
        Draw_icon(ICO_DARROW_LEFT, 0, 28, 3, -1, 0x80, 0);
        Draw_icon(ICO_DARROW_RIGHT, 0, 30, 3, -1, 0, 0);
        Draw_icon(ICO_FIRST, 0, 33, 3, -1, 0, 0);
        Write_cells(0, 5, "text under the icons", 20, 2);
        Draw_icon(ICO_MENU, 0, 1, 1, 1, 0, 0);
        Draw_icon(ICO_TALVORN_BIG, 0, 2, 8, -1, 0, 0);
        golden::Expect_picture("icons_" + std::to_string(type));
    }
}

TEST_F(Draw, PicturesOfBoxesAndLines)
{
    for (uint8_t type : {LCDTYPE_S1, LCDTYPE_S4, LCDTYPE_L8}) {
        Start(type);
        Draw_box_cells(1, 1, 10, 3, 1, 0, 0);
        Draw_box_cells(13, 1, 10, 3, 2, 2, 1);
        Draw_box_cells(25, 1, 12, 1, 1, 18, 2);
        Draw_box_cells(25, 3, 12, 1, 2, 4, 2);
        Draw_box_cells(1, 6, 16, 8, 1, 1, 3);
        Draw_box_cells(19, 6, 16, 8, 3, 5, 3);
        // At 23 pixels this style 3 box stays rectangular, in contrast to the two rounded ones
        // above, which are 128 wide.
        Draw_box_pixels(8, 150, 23, 30, 1, 7, 3);
        gfx_point pts[5] = {{40, 150}, {90, 200}, {140, 160}, {200, 230}, {310, 140}};
        const gfx_line poly{0, 0, 0, 0, nullptr, 6, 5, pts};
        Draw_line(&poly);
        // The line below runs from x = 150 for 200 pixels, but the clip rectangle leaves only 200
        // to 259.
        const gfx_rect clip = {200, 150, 60, 40};
        const gfx_line hline{150, 170, 200, 0, &clip, 20, 1, nullptr};
        Draw_line(&hline);
        Write_cells(27, 18, "boxes", 5, 0);
        golden::Expect_picture("boxes_" + std::to_string(type));
    }
}

TEST(LcdImage, PngRoundTripAndRefusals)
{
    lcd_image::rgb_image in;
    // The pixels alone are 300 * 80 * 3 = 72000 bytes, more than the 65535 that a stored deflate
    // block can hold.
    in.width = 300;  // more than one deflate block
    in.height = 80;
    in.rgb.resize(size_t(in.width) * in.height * 3);
    for (size_t i = 0; i < in.rgb.size(); ++i) in.rgb[i] = uint8_t(i * 7);
    const std::vector<uint8_t> png = lcd_image::Encode_png(in);
    lcd_image::rgb_image out;
    std::string error;
    ASSERT_TRUE(lcd_image::Decode_png(png, out, error)) << error;
    EXPECT_EQ(out.width, in.width);
    EXPECT_EQ(out.rgb, in.rgb);

    struct bad {
        size_t at;
        // Byte 0 is in the signature. Byte 20 is in the height field of the header chunk, so that
        // chunk's checksum no longer matches. Byte 50 lies behind the header chunk, which ends at
        // byte 32.
        const char* error;  // what the reason holds
    } const bads[] = {{0, "not a PNG file"}, {20, "CRC"}, {50, "IDAT"}};
    for (const bad& b : bads) {
        std::vector<uint8_t> broken = png;
        broken[b.at] ^= 0x40;
        // Cleared so that a reason left from the case before cannot satisfy the check.
        error.clear();
        EXPECT_FALSE(lcd_image::Decode_png(broken, out, error));
        EXPECT_NE(error.find(b.error), std::string::npos) << error;
    }
    std::vector<uint8_t> cut(png.begin(), png.begin() + 60);
    error.clear();
    EXPECT_FALSE(lcd_image::Decode_png(cut, out, error));
    EXPECT_FALSE(error.empty());
    // One byte less than width * height * 3; the encoder refuses by returning an empty result.
    in.rgb.pop_back();
    EXPECT_TRUE(lcd_image::Encode_png(in).empty());
}

TEST(LcdImage, TextGridShowsCharactersIconsAndTwoByteCharactersOnce)
{
    // This test does not use the Draw fixture, so it sets the type and the frame itself.
    lcd_type = LCDTYPE_S4;
    Init_lcd(image.data(), nullptr);
    Write_cells(0, 0, "A\xC4\x08\x2D" "b", 5, 0);
    Draw_icon(ICO_DARROW_LEFT, 0, 10, 0, 0, 0, 0);
    const std::string row = lcd_image::Text_row(*cur_lcd_frame, 0);
    // Four characters fill five cells, five blanks follow, and the icon in column 10 shows as one
    // '#'. The two-byte character appears once for its two cells.
    EXPECT_EQ(row, std::string("A\xC3\x84\xE4\xB8\xAD" "b") + std::string(5, ' ') + "#" + std::string(29, ' '));
    // Each of the 24 rows has 40 cells and a line end. UTF-8 adds two bytes: one because \xC4
    // takes two for its single cell, one because the two-cell character takes three.
    EXPECT_EQ(lcd_image::Text_grid(*cur_lcd_frame).size(), 24 * 41 + 2);
    // Rows run from 0 to 23; one past the end gives an empty string.
    EXPECT_EQ(lcd_image::Text_row(*cur_lcd_frame, 24), "");
}

}  // namespace

}  // namespace draw_test_file
