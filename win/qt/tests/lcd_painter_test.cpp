// The Qt drawing back end: the device-styled paint against the firmware's own device image pixel
// for pixel (and stretched), the desktop style by the text grid and the cells it inks, and the
// primitives' pixels and invalidated rectangles in an 8 x 10 cell geometry (lines, rule lines,
// bar backgrounds, fills and text on the printer, icons, glyphs, the alternate pair).
#include "win/qt/lcd_painter.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <string>
#include <vector>

#include "Mmi/draw.h"
#include "Mmi/icons.h"
#include "text/lcd_charset.h"
#include "Mmi/lcd_setup.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/painter.h"
#include "kernel/shell.h"
#include "kernel/tests/kernel_fixture.h"
#include "win/draw_styles.h"
#include "win/lcd_geometry.h"
#include "testsupport/lcd_image.h"
#include "win/qt/lcd_font.h"
#include "win/qt/tests/qt_test_app.h"
#include "win/settings.h"
#include "win/shell_services.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace lcd_painter_test_file {

namespace {

// Draws through the Qt back end into an in-memory image and checks the pixels and the rectangles
// reported as invalid. SetUp installs the Qt functions as the shell's drawing services and makes
// the fixture's bitmap the draw target, with Record_invalidate collecting the rectangles here. The
// bitmap starts in a marker colour, 0xFF123456, by which untouched pixels are recognised. Colours,
// geometry, font and style are program globals, so the fixture saves them before a test and puts
// them back afterwards. Printer output goes to a painter of its own instead of the bitmap.
std::vector<QRect> invalidated;
void Record_invalidate(const QRect& r) { invalidated.push_back(r); }

uint8_t device_image[LCD_IMAGE_MAX];

// The alpha byte is set because pixel() on an RGB32 image returns opaque values and the tests
// compare all 32 bits.
QRgb Rgb(uint32_t colorref) { return 0xFF000000u | Colorref_to_rgb(colorref); }

class LcdPainterTest : public kernel_test::Kernel_fixture {
protected:
    void SetUp() override
    {
        Qt_test_app();
        Kernel_fixture::SetUp();
        saved_amx = bAmxStyle;
        saved_type = lcd_type;
        saved_geom = lcd_geom;
        saved_font = lcd_logfont;
        saved_pair = {crFg, crBg};
        bAmxStyle = 0;
        lcd_type = 0;
        Init_lcd(nullptr, nullptr);
        // Set after Init_lcd, so that the 8 x 10 cells hold whatever geometry the initialisation
        // leaves; 40 x 8 by 24 x 10 is the 320 x 240 of the bitmap.
        Set_geometry(8, 10, 0, 0);
        bitmap = QImage(320, 240, QImage::Format_RGB32);
        bitmap.fill(0xFF123456u);
        invalidated.clear();
        Set_lcd_draw_target(Lcd_draw_target{&bitmap, Record_invalidate});
        // Starts from the services already installed, so that those the drawing does not replace
        // stay in place.
        Shell_services s = Shell();
        Shell_desktop drawing{};
        Install_qt_drawing(&drawing);
        Use_desktop_drawing(drawing, &s);
        Install_shell_services(s);
    }
    void TearDown() override
    {
        // The target points at a member of this fixture, which is destroyed after the test, so the
        // pointer has to be withdrawn here.
        Set_lcd_draw_target(Lcd_draw_target{nullptr, nullptr});
        bPrinting = false;
        printer_dc = nullptr;
        // The bar background test sets this and relies on the reset here.
        text_artwork = 0;
        bAmxStyle = saved_amx;
        lcd_type = saved_type;
        lcd_geom = saved_geom;
        lcd_logfont = saved_font;
        crFg = saved_pair[0];
        crBg = saved_pair[1];
        lcd_drag = {};
        Kernel_fixture::TearDown();
    }
    // A font size of 0 means the font fills the cell. The last two values are a quarter of a cell
    // in whole pixels: 8 / 4 = 2 and 10 / 4 = 2.
    static void Set_geometry(int cw, int ch, int fw, int fh)
    {
        lcd_geom = {40 * cw, 24 * ch, cw, ch, fw ? fw : cw, fh ? fh : ch, 0, 0, cw / 4, ch / 4};
    }
    QImage bitmap;
    int saved_amx = 0;
    uint8_t saved_type = 0;
    lcd_cell_geometry saved_geom{};
    lcd_font_rec saved_font{};
    std::vector<uint32_t> saved_pair;
};

TEST_F(LcdPainterTest, DeviceStylesPaintTheFirmwareImagePixelForPixel)
{
    for (uint8_t type : {LCDTYPE_S1, LCDTYPE_S4, LCDTYPE_L8}) {
        bAmxStyle = 1;
        lcd_type = type;
        // Style and type have to be set first; the size of the resulting image is read from
        // lcd_output below.
        Init_lcd(device_image, nullptr);
        Write_cells(1, 2, "Main Menu", 9, 0);
        Write_cells(0, 23, "Message line", 12, 1);
        Draw_box_cells(2, 5, 20, 6, 1, 0, 2);
        Draw_icon(ICO_MENU, 0, 30, 5, 0, 0, 0);

        const QSize size(int(lcd_output.width), int(lcd_output.height));
        QImage shown(size, QImage::Format_RGB32);
        {
            // The inner block ends the painter before the pixels of the image are read.
            QPainter p(&shown);
            Lcd_paint(p, shown.rect(), size);
        }
        lcd_image::rgb_image firmware;
        // The reference is converted from the same lcd_output without going through Lcd_paint, so
        // the two ways are checked against each other.
        ASSERT_TRUE(lcd_image::Device_image_rgb(lcd_output, firmware));
        ASSERT_EQ(int(firmware.width), size.width());
        int first_bad = -1;
        for (int y = 0; y < size.height() && first_bad < 0; ++y)
            for (int x = 0; x < size.width(); ++x) {
                const uint8_t* px = &firmware.rgb[(size_t(y) * firmware.width + size_t(x)) * 3];
                if (shown.pixel(x, y) != qRgb(px[0], px[1], px[2])) {
                    // Position packed into one number, which the message unpacks: at width 320, x
                    // 5 and y 2 give 645, and 645 % 320 = 5, 645 / 320 = 2. The value -1 means no
                    // difference, and any other ends the outer loop.
                    first_bad = y * size.width() + x;
                    break;
                }
            }
        EXPECT_EQ(first_bad, -1) << "type " << int(type) << ": first differing pixel at x "
                                 << first_bad % size.width() << ", y " << first_bad / size.width();

        // Stretched over a client twice as large, each device pixel covers two by two.
        QImage twice(size * 2, QImage::Format_RGB32);
        {
            QPainter p(&twice);
            Lcd_paint(p, twice.rect(), twice.size());
        }
        // A sample of the pixels is enough; each check looks at the lower right of the two by two
        // block, so (5, 7) is compared with (11, 15).
        for (int y = 0; y < size.height(); y += 7)
            for (int x = 0; x < size.width(); x += 5)
                ASSERT_EQ(twice.pixel(2 * x + 1, 2 * y + 1), shown.pixel(x, y)) << x << "," << y;
    }
}

TEST_F(LcdPainterTest, DesktopStyleKeepsTheTextGridAndInksOnlyTheCellsWritten)
{
    lcd_logfont = {16, 0, 400, "Courier"};
    const lcd_text_metric tm = Lcd_font_metrics(Make_lcd_font(lcd_logfont));
    // The cell size comes from the font that Qt finds, so the checks below use lcd_geom instead of
    // fixed numbers.
    ComputeLcdGeometry(&tm);
    bitmap = QImage(lcd_geom.screen_width, lcd_geom.screen_height, QImage::Format_RGB32);
    // Filled with the background colour, so that any pixel that differs later counts as ink.
    bitmap.fill(Rgb(crBg));
    Set_lcd_draw_target(Lcd_draw_target{&bitmap, Record_invalidate});

    Write_cells(1, 2, "Main Menu", 9, 0);
    EXPECT_EQ(lcd_image::Text_row(*cur_lcd_frame, 2), " Main Menu" + std::string(30, ' '));
    ASSERT_EQ(invalidated.size(), 1u);
    const int cw = lcd_geom.cell_width, ch = lcd_geom.cell_height;
    EXPECT_EQ(invalidated[0], QRect(cw, 2 * ch, 9 * cw, ch));
    int ink_inside = 0, ink_outside = 0;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            if (bitmap.pixel(x, y) == Rgb(crBg)) continue;
            (invalidated[0].contains(x, y) ? ink_inside : ink_outside)++;
        }
    // A loose lower bound, more than 8 pixels a cell on average, because the letter shapes depend
    // on the font; the count outside must be exactly 0.
    EXPECT_GT(ink_inside, 9 * 8);
    EXPECT_EQ(ink_outside, 0);
}

TEST_F(LcdPainterTest, SingleSegmentsLeaveTheirEndPointAndPolylinesKeepTheLast)
{
    const QRgb pen = Rgb(Style_pen(3));
    // Start point and then distance: 5 down from y 20 inks 20 to 24 and leaves 25.
    gfx_line down = {50, 20, 0, 5, nullptr, 3, 1, nullptr};
    GdiLine(&down);
    for (int y = 20; y < 25; ++y) EXPECT_EQ(bitmap.pixel(50, y), pen) << y;
    EXPECT_NE(bitmap.pixel(50, 25), pen);

    // The same rule holds backwards: -3 from x 100 inks 100, 99 and 98 and leaves 97.
    gfx_line left = {100, 40, -3, 0, nullptr, 3, 1, nullptr};
    GdiLine(&left);
    for (int x = 98; x <= 100; ++x) EXPECT_EQ(bitmap.pixel(x, 40), pen) << x;
    EXPECT_NE(bitmap.pixel(97, 40), pen);

    invalidated.clear();
    // A step of one pixel across and one up must not invalidate anything.
    gfx_line dot = {10, 10, 1, -1, nullptr, 3, 1, nullptr};
    GdiLine(&dot);
    EXPECT_TRUE(invalidated.empty());

    gfx_point pts[2] = {{0, 0}, {10, 0}};
    // With a point list, the count is the number of points, and the coordinates come from the
    // list.
    gfx_line poly = {0, 0, 0, 0, nullptr, 3, 2, pts};
    GdiLine(&poly);
    for (int x = 0; x <= 10; ++x) EXPECT_EQ(bitmap.pixel(x, 0), pen) << x;
    EXPECT_NE(bitmap.pixel(11, 0), pen);
    ASSERT_EQ(invalidated.size(), 1u);
    EXPECT_EQ(invalidated[0], QRect(QPoint(0, 0), QPoint(10, 0)));  // (0, 0)-(11, 1)

    // A clip rectangle keeps the line inside it.
    const gfx_rect clip = {0, 100, 20, 20};
    // The clip is 20 wide from x 0, so of the 60 pixels asked for, 19 is the last one inked.
    gfx_line clipped = {0, 110, 60, 0, &clip, 3, 1, nullptr};
    GdiLine(&clipped);
    EXPECT_EQ(bitmap.pixel(19, 110), pen);
    EXPECT_NE(bitmap.pixel(20, 110), pen);
}

TEST_F(LcdPainterTest, FortyUnderscoresDrawARuleAndThirtyNineDrawCharacters)
{
    lcd_logfont = {10, 0, 400, "Courier"};
    const std::string u40(40, '_');
    GdiText(0, 50, u40.c_str(), 40, 0);
    const QRgb ink = Rgb(Style_text(0));
    // Steps of 13 hit different places in the 8-pixel cells (0, 5, 2 and so on), so gaps between
    // characters would be noticed. The rule lies in the middle of the cell, 50 + 5, and is three
    // pixels thick.
    for (int x = 0; x < 320; x += 13) EXPECT_EQ(bitmap.pixel(x, 55), ink) << x;
    EXPECT_EQ(bitmap.pixel(5, 54), ink);
    EXPECT_EQ(bitmap.pixel(5, 56), ink);
    EXPECT_NE(bitmap.pixel(5, 57), ink);

    // The same string with a count of 39: the count decides, and the spot where the rule would
    // run, 100 + 5, stays clear.
    GdiText(0, 100, u40.c_str(), 39, 0);
    EXPECT_NE(bitmap.pixel(5, 105), ink);
}

TEST_F(LcdPainterTest, BarBackgroundsRoundTheirEndsExceptOnTheLastRow)
{
    text_artwork = 4;
    // Spaces have no ink, so only the background shows; five cells cover x 80 to 119.
    GdiText(80, 50, "     ", 5, 0);
    const QRgb back = Rgb(Style_back(0));
    EXPECT_EQ(bitmap.pixel(100, 55), back);
    EXPECT_NE(bitmap.pixel(79, 49), back);   // the rounded corner leaves the old pixel
    GdiText(80, 230, "     ", 5, 0);
    EXPECT_EQ(bitmap.pixel(80, 230), back);  // row 23: a plain rectangle
    EXPECT_EQ(bitmap.pixel(119, 239), back);
}

TEST_F(LcdPainterTest, OnThePrinterOnlyInverseTextHasABackground)
{
    QImage page(400, 300, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    printer_dc = &painter;
    bPrinting = true;
    invalidated.clear();
    // Blank text again, so a black pixel can only be background: code 0 leaves the paper white, 1
    // and 18 fill it.
    GdiText(0, 0, "    ", 4, 0);
    GdiText(0, 20, "    ", 4, 1);
    GdiText(0, 40, "    ", 4, 18);
    gdi_rect fill0 = {0, 60, 16, 10, 0, 0}, fill1 = {0, 80, 16, 10, 0, 1};
    GdiFillRect(&fill0);
    GdiFillRect(&fill1);
    painter.end();
    bPrinting = false;
    const int ox = lcd_geom.print_off_x, oy = lcd_geom.print_off_y;
    // The samples lie 3 pixels inside each shape after the print offset has moved it.
    EXPECT_EQ(page.pixel(ox + 3, oy + 3), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(ox + 3, oy + 23), qRgb(0, 0, 0));
    EXPECT_EQ(page.pixel(ox + 3, oy + 43), qRgb(0, 0, 0));
    EXPECT_EQ(page.pixel(ox + 3, oy + 63), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(ox + 3, oy + 83), qRgb(0, 0, 0));
    EXPECT_EQ(page.pixel(1, 81), qRgb(255, 255, 255));  // shifted by the print offset
    EXPECT_TRUE(invalidated.empty());                    // the window is not touched
}

TEST_F(LcdPainterTest, IconsClampTheirFrameAndUnknownOnesDrawNothing)
{
    const icon_rec* rec = Get_icon_rec(ICO_MENU);
    // The record gives the frame count and size used below, so the test cannot go on without it.
    ASSERT_NE(rec, nullptr);
    GdiIcon(5000, 0, 0, 0, 0, 0);
    EXPECT_TRUE(invalidated.empty());
    EXPECT_EQ(bitmap.pixel(0, 0), 0xFF123456u);

    for (int colour : {0, 1}) {
        clrIcons = colour;
        GdiIcon(ICO_MENU, 200, 0, 0, 0, 1);
        const QImage by_200 = bitmap.copy(0, 0, rec->width * 8, rec->height * 10);
        // Refilled so that the second drawing cannot pass on pixels left by the first; equal
        // pictures then mean that frame 200 was drawn as the last frame.
        bitmap.fill(0xFF123456u);
        GdiIcon(ICO_MENU, rec->frames - 1, 0, 0, 0, 1);
        EXPECT_EQ(bitmap.copy(0, 0, rec->width * 8, rec->height * 10), by_200) << colour;
        // Guards against two equal pictures in which nothing was drawn.
        EXPECT_NE(by_200.pixel(0, 0), 0xFF123456u);
    }
    ASSERT_FALSE(invalidated.empty());
    // Compact: full width, a third of a cell less height.
    EXPECT_EQ(invalidated.back(), QRect(0, 0, rec->width * 8, rec->height * 10 - 3));
}

TEST_F(LcdPainterTest, SmallCellsDrawSpecialGlyphsAtEightByTenMovedUp)
{
    Set_geometry(6, 8, 6, 8);
    GdiGlyph(0x80, 30, 40, 0);
    ASSERT_EQ(invalidated.size(), 1u);
    // The glyph is 10 high in a cell of 8; half of the 2 extra pixels moves it up from 40 to 39,
    // while x stays at 30.
    EXPECT_EQ(invalidated[0], QRect(30, 39, 8, 10));
}

TEST_F(LcdPainterTest, FramesOfCodeOneUseTheNormalColoursAndNarrowRoundedOnesAreSquare)
{
    gdi_rect narrow = {40, 40, 20, 30, 1, 1};
    GdiFrame(&narrow, 2);
    EXPECT_EQ(bitmap.pixel(40, 40), Rgb(Style_pen(0)));  // square corner, pen of code 0
    ASSERT_EQ(invalidated.size(), 1u);
    // The invalid rectangle reaches one pixel beyond the frame on each side: 40 - 1 = 39, 20 + 2 =
    // 22, 30 + 2 = 32.
    EXPECT_EQ(invalidated[0], QRect(39, 39, 22, 32));
    gdi_rect round = {100, 100, 80, 40, 1, 18};
    GdiFrame(&round, 2);
    EXPECT_NE(bitmap.pixel(100, 100), Rgb(Style_pen(10)));  // a curved corner
    // The middle of the top edge, 100 + 80 / 2, is away from the curved corners.
    EXPECT_EQ(bitmap.pixel(140, 100), Rgb(Style_pen(10)));
}

TEST_F(LcdPainterTest, AlternatePairReachesTheNextFill)
{
    lcd_display.alternate = 1;
    // The flag is set before the colours are applied, and the fill comes last to show that it
    // picks up the new pair.
    ApplyScreenColours();
    gdi_rect fill = {0, 0, 8, 10, 0, 0};
    GdiFillRect(&fill);
    lcd_display.alternate = 0;
    EXPECT_EQ(bitmap.pixel(4, 4), Rgb(crBgAlt));
}

TEST_F(LcdPainterTest, TextOutShowsSpecialGlyphsAsDotsAndACutLeadAsASpace)
{
    uint8_t lead = 0;
    // Takes the lowest lead byte of the character set instead of assuming one; if it stayed 0, the
    // string would end early and the expected last space would be missing.
    for (int b = 0; b < 256 && !lead; ++b)
        if (Is_lcd_lead(uint8_t(b))) lead = uint8_t(b);
    // The terminator follows the lead byte directly, so its second byte is missing.
    const char text[] = {'A', char(0x80), 'B', char(lead), 0};
    EXPECT_EQ(Lcd_text_to_unicode(text), QString("A.B "));
    QImage img(100, 30, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(Qt::black);
    // Formats like printf, here to "x42".
    LcdTextOut(p, 2, 2, "%s%d", "x", 42);
    p.end();
    bool inked = false;
    for (int y = 0; y < 30 && !inked; ++y)
        for (int x = 0; x < 40; ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255)) inked = true;
    // Any ink at all will do, since the letter shapes depend on the font.
    EXPECT_TRUE(inked);
}

TEST_F(LcdPainterTest, RestoreWithoutASaveChangesNothingAndPaintWaitsForTheDrag)
{
    RestoreDesktopRect(QRect(0, 0, 10, 10));
    EXPECT_EQ(Desktop_save_bitmap(), nullptr);
    QImage shown(320, 240, QImage::Format_RGB32);
    shown.fill(Qt::white);
    // While a drag is active, painting must leave the image as it is, so it stays white; the same
    // call after the drag copies the bitmap.
    lcd_drag.active = true;
    {
        QPainter p(&shown);
        Lcd_paint(p, shown.rect(), shown.size());
    }
    EXPECT_EQ(shown.pixel(0, 0), qRgb(255, 255, 255));
    lcd_drag.active = false;
    {
        QPainter p(&shown);
        Lcd_paint(p, shown.rect(), shown.size());
    }
    // The marker colour also shows that the restore above, whose rectangle covers this pixel, did
    // not change the bitmap.
    EXPECT_EQ(shown.pixel(0, 0), 0xFF123456u);
}

}  // namespace

}  // namespace lcd_painter_test_file
