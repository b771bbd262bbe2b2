// The drawing back end's colour table and shape arithmetic: colour resolution with its
// complements, settings taking effect at the next call, the current pair following the
// alternate display, the text cell plan (rule lines, cut two-byte characters, special glyphs),
// glyph and icon boxes, frame corners and line extents.
#include "win/draw_styles.h"

#include <gtest/gtest.h>

#include <string>

#include "text/lcd_charset.h"
#include "Mmi/lcd_setup.h"
#include "kernel/tests/kernel_fixture.h"
#include "win/lcd_geometry.h"
#include "win/settings.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace draw_styles_test_file {

namespace {

// Checks the colour, text cell and shape calculations of the drawing code by their results,
// without drawing anything. The colours, the cell geometry and the alternate display flag are
// globals read by the functions under test, so the fixture saves them, sets known values and puts
// them back afterwards. Tests may therefore change these globals freely, but of the line colours
// just the first one is saved. A test that changes another global has to add it to both SetUp and
// TearDown.
class DrawStylesTest : public kernel_test::Kernel_fixture {
protected:
    void SetUp() override
    {
        Kernel_fixture::SetUp();
        // TearDown restores these by position, so the order here and the indices there must change
        // together.
        saved = {crFg, crBg, crFgMmi, crBgMmi, crFgAlt, crBgAlt, crGraph, crLine[0]};
        saved_geom = lcd_geom;
        saved_alt = lcd_display.alternate;
        // The screen pair and the pair it is taken from start out equal, while the alternate pair
        // differs from both, so that a switch between displays shows in the results.
        crFg = crFgMmi = 0x800000;
        crBg = crBgMmi = 0xC0C0C0;
        crFgAlt = 0xFF0000;
        crBgAlt = 0xFFFF00;
        crGraph = 0;
    }
    void TearDown() override
    {
        crFg = saved[0], crBg = saved[1], crFgMmi = saved[2], crBgMmi = saved[3];
        crFgAlt = saved[4], crBgAlt = saved[5], crGraph = saved[6], crLine[0] = saved[7];
        lcd_geom = saved_geom;
        lcd_display.alternate = saved_alt;
        Kernel_fixture::TearDown();
    }
    std::vector<uint32_t> saved;
    lcd_cell_geometry saved_geom{};
    int32_t saved_alt = 0;
};

// Takes the lead byte from the character set itself instead of fixing one in the test. A result of
// 0 means none was found, which the caller has to check.
uint8_t First_lead_byte()
{
    for (int b = 0; b < 256; ++b)
        if (Is_lcd_lead(uint8_t(b))) return uint8_t(b);
    return 0;
}

TEST_F(DrawStylesTest, CodesResolveToTheirColoursWithComplementsForAbsentOnes)
{
    // Code 1 is code 0 with its two colours exchanged. Where a code has no text colour of its own,
    // the complement of the background is expected: 0xC0C0C0 gives 0x3F3F3F. Line codes 5 and 7
    // take crLine[2] and crLine[4], the code less 3.
    struct {
        int code;
        uint32_t text, back, pen, print, print_back;
        int32_t pen_style, pen_width;
    } cases[] = {
        {0, 0x800000, 0xC0C0C0, 0x800000, CR_BLACK, CR_WHITE, PEN_SOLID, 1},
        {1, 0xC0C0C0, 0x800000, 0xC0C0C0, CR_WHITE, CR_BLACK, PEN_SOLID, 1},
        {2, CR_WHITE, CR_BLACK, CR_WHITE, CR_BLACK, CR_WHITE, PEN_SOLID, 1},   // graph: complements of black
        {5, 0x3F3F3F, 0xC0C0C0, crLine[2], CR_BLACK, CR_WHITE, PEN_DOTTED, 2},
        {7, 0x3F3F3F, 0xC0C0C0, crLine[4], CR_BLACK, CR_WHITE, PEN_DASHED, 4},
        {13, 0x3F3F3F, 0xC0C0C0, 0x3F3F3F, CR_WHITE, CR_BLACK, PEN_SOLID, 1},
        {15, CR_BLACK, CR_CYAN, CR_BLACK, CR_BLACK, CR_WHITE, PEN_SOLID, 1},
        {18, CR_WHITE, CR_BLACK, CR_WHITE, CR_WHITE, CR_BLACK, PEN_SOLID, 1},
        {29, 0x800000, CR_SILVER, 0x800000, CR_BLACK, CR_WHITE, PEN_SOLID, 1},
        {0x80 | 9, CR_WHITE, CR_BLACK, CR_BLACK, CR_BLACK, CR_WHITE, PEN_SOLID, 1},  // top bit ignored
        {31, 0x800000, 0xC0C0C0, 0x800000, CR_BLACK, CR_WHITE, PEN_SOLID, 1},        // unknown: as 0
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Style_text(c.code), c.text) << c.code;
        EXPECT_EQ(Style_back(c.code), c.back) << c.code;
        EXPECT_EQ(Style_pen(c.code), c.pen) << c.code;
        EXPECT_EQ(Style_print(c.code), c.print) << c.code;
        EXPECT_EQ(Style_print_back(c.code), c.print_back) << c.code;
        EXPECT_EQ(Style_print_pen_style(c.code), c.pen_style) << c.code;
        EXPECT_EQ(Style_print_pen_width(c.code), c.pen_width) << c.code;
    }
}

TEST_F(DrawStylesTest, ASettingChangeTakesEffectAtTheNextCall)
{
    // No call prepares the table after the assignment, so a colour copied at start-up would fail
    // here. Code 3 draws with this line colour and code 19 has it as background.
    crLine[0] = 0x123456;
    EXPECT_EQ(Style_pen(3), 0x123456u);
    EXPECT_EQ(Style_back(19), 0x123456u);
    crGraph = 0x00FF00;
    // The pen of code 2 is the graph colour's complement: 0x00FF00 becomes 0xFF00FF.
    EXPECT_EQ(Style_pen(2), 0xFF00FFu);
}

TEST_F(DrawStylesTest, CurrentPairFollowsTheAlternateDisplay)
{
    lcd_display.alternate = 1;
    // The flag alone is not the switch being tested: ApplyScreenColours is called after each
    // change, and code 0 then shows the pair of that display.
    ApplyScreenColours();
    EXPECT_EQ(Style_back(0), crBgAlt);
    EXPECT_EQ(Style_text(0), crFgAlt);
    lcd_display.alternate = 0;
    ApplyScreenColours();
    EXPECT_EQ(Style_back(0), crBgMmi);
}

TEST_F(DrawStylesTest, ColoursConvertFromTheSettingsForm)
{
    // The settings keep red in the lowest byte and blue in the third, so the conversion swaps
    // these two: 0x800000 is blue 0x80 and becomes 0x000080.
    EXPECT_EQ(Colorref_to_rgb(CR_RED), 0xFF0000u);
    EXPECT_EQ(Colorref_to_rgb(0x800000), 0x000080u);  // navy
    // Each of the three colour bytes is subtracted from 0xFF, and the byte above them stays 0.
    EXPECT_EQ(Colour_complement(0xC0C0C0), 0x3F3F3Fu);
}

TEST_F(DrawStylesTest, RuleLinesNeedFortyOrThirtyEightUnderscores)
{
    const std::string u40(40, '_');
    EXPECT_TRUE(Is_rule_text(u40.c_str(), 40));
    // The length passed in decides, not the string's own end: the same 40 underscores count as a
    // rule at 38 and 40 but not at 39.
    EXPECT_TRUE(Is_rule_text(u40.c_str(), 38));
    EXPECT_FALSE(Is_rule_text(u40.c_str(), 39));
    std::string almost = u40;
    almost[20] = '-';
    EXPECT_FALSE(Is_rule_text(almost.c_str(), 40));
}

TEST_F(DrawStylesTest, TextCellsPlanCharactersGlyphsAndCutWideCharacters)
{
    const uint8_t lead = First_lead_byte();
    ASSERT_NE(lead, 0);
    // The text has no closing NUL, so the length must be passed. It holds a whole two-byte
    // character, a lead byte followed by NUL and a lead byte cut off by the end. The last two
    // cases must give blanks, without reading past byte 8.
    const char text[] = {'A', char(0x80), char(lead), 'x', char(lead), 0, 'B', char(lead)};
    text_cell_plan plan;
    Plan_text_cells(text, 8, plan);
    ASSERT_EQ(plan.n, 8);
    const Text_cell_kind want[] = {CELL_CHAR, CELL_GLYPH, CELL_WIDE, CELL_WIDE_TAIL, CELL_SPACE,
                                   CELL_SPACE, CELL_CHAR, CELL_SPACE};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(plan.kind[i], want[i]) << i;
    EXPECT_EQ(plan.code_point[0], unsigned('A'));
    // The code point of a pair is kept in its first cell; the second is marked as its tail.
    EXPECT_EQ(plan.code_point[2], Lcd_pair_code_point(lead, 'x'));

    // More than 40 special glyphs: the plan stops at the 40 cells.
    const std::string many(60, char(0x80));
    Plan_text_cells(many.c_str(), 60, plan);
    EXPECT_EQ(plan.n, 40);
    EXPECT_FALSE(Is_plain_text(text, 2));
    EXPECT_TRUE(Is_plain_text("Main Menu", 9));
}

TEST_F(DrawStylesTest, GlyphAndIconBoxesFitTheCell)
{
    struct {
        int cw, ch;
        // The expected heights are five quarters of the width, rounded up: 8 gives 10, 10 gives 13
        // and 12 gives 15. The difference to the cell height is split above and below, so a cell
        // lower than the glyph moves its top up.
        gdi_box want;
    } glyphs[] = {
        {6, 8, {0, 99, 8, 109}},      // too small: 8 x 10, one pixel up
        {8, 10, {0, 100, 8, 110}},
        {10, 20, {0, 104, 10, 117}},  // t = 13, centred
        {12, 16, {0, 101, 12, 116}},  // t = 15, one pixel down
    };
    for (const auto& g : glyphs) {
        const gdi_box b = Glyph_box(0, 100, g.cw, g.ch);
        EXPECT_EQ(b.top, g.want.top) << g.cw << "x" << g.ch;
        EXPECT_EQ(b.right, g.want.right) << g.cw << "x" << g.ch;
        EXPECT_EQ(b.bottom, g.want.bottom) << g.cw << "x" << g.ch;
    }
    // Two by two cells of 10 x 18 make 20 x 36. The compact box keeps the width and gives up 6
    // pixels of height; the full one keeps the height and takes 28.8, cut to 28, as its width.
    const gdi_box compact = Icon_box(5, 7, 2, 2, 10, 18, true);
    EXPECT_EQ(compact.right - compact.left, 20);
    EXPECT_EQ(compact.bottom - compact.top, 36 - 6);
    const gdi_box full = Icon_box(5, 7, 2, 2, 10, 18, false);
    EXPECT_EQ(full.right - full.left, 28);  // 36 x 0.8
    EXPECT_EQ(full.bottom - full.top, 36);
}

TEST_F(DrawStylesTest, FramesOfCodeOneAndEighteenBorrowStylesAndNarrowOnesLoseTheirCorners)
{
    bool inverse = false;
    EXPECT_EQ(Frame_style(1, &inverse), 0);
    EXPECT_TRUE(inverse);
    // The flag is still true from the call before, so this also shows that Frame_style clears it.
    EXPECT_EQ(Frame_style(18, &inverse), 10);
    EXPECT_FALSE(inverse);
    EXPECT_EQ(Frame_style(0x85, &inverse), 5);
    // A frame 24 wide, three times the 8 passed in, still gets round corners; at 23 the radius
    // drops to 0.
    EXPECT_EQ(Frame_radius(2, 24, 8, 10), 5);
    EXPECT_EQ(Frame_radius(2, 23, 8, 10), 0);
    EXPECT_EQ(Frame_radius(3, 100, 8, 10), 8);
    EXPECT_EQ(Frame_radius(0, 100, 8, 10), 0);
}

TEST_F(DrawStylesTest, LineExtentCoversEveryPointPlusOne)
{
    const int32_t xs[] = {0, 10}, ys[] = {0, 0};
    // Right and bottom lie one past the last point, so a level line still has a height of 1 and is
    // not an empty box.
    const gdi_box b = Line_extent(2, xs, ys);
    EXPECT_EQ(b.left, 0);
    EXPECT_EQ(b.top, 0);
    EXPECT_EQ(b.right, 11);
    EXPECT_EQ(b.bottom, 1);
    // The points are out of order on purpose: the box has to come from the smallest and largest
    // values, not from the first and last point.
    const int32_t xs2[] = {5, 2, 9}, ys2[] = {7, 1, 3};
    const gdi_box c = Line_extent(3, xs2, ys2);
    EXPECT_EQ(c.left, 2);
    EXPECT_EQ(c.right, 10);
    EXPECT_EQ(c.top, 1);
    EXPECT_EQ(c.bottom, 8);
}

TEST_F(DrawStylesTest, FirmwarePixelsMapOntoTheWindowCells)
{
    lcd_geom.cell_width = 9;
    lcd_geom.cell_height = 16;
    EXPECT_EQ(Lcd_map_x(16), 18);   // column 2
    EXPECT_EQ(Lcd_map_y(230), 368); // row 23
    // 320 is the edge just after column 39 and maps to 40 x 9 = 360, so boxes ending there reach
    // the full width.
    EXPECT_EQ(Lcd_map_x(320), 360);
    lcd_geom.cell_width = 8;
    lcd_geom.cell_height = 10;
    // With window cells as wide as the firmware's, a position inside a cell comes through
    // unchanged.
    EXPECT_EQ(Lcd_map_x(123), 123);
}

}  // namespace

}  // namespace draw_styles_test_file
