// The LCD window's host font: DejaVu Sans Mono stands for "Courier", a font of cell height h
// is no higher than h, and the size table measured with it fills the screen in snapped steps.
#include "win/qt/lcd_font.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QPainter>

#include "Mmi/lcd_frame.h"
#include "win/lcd_geometry.h"
#include "win/qt/tests/qt_test_app.h"
#include "win/settings.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace lcd_font_test_file {

namespace {

TEST(LcdFont, CourierIsDrawnWithTheProgramsOwnMonospacedFont)
{
    Qt_test_app();
    ASSERT_TRUE(Register_lcd_fonts());
    const lcd_font_rec courier = {16, 0, 400, "Courier"};
    const QFont font = Make_lcd_font(courier);
    EXPECT_EQ(QFontInfo(font).family(), QString("DejaVu Sans Mono"));
    for (int h : {8, 10, 16, 23, 50}) {
        const lcd_text_metric tm = Lcd_font_metrics(Make_lcd_font(courier, h, 0));
        EXPECT_LE(tm.height, h) << h;
        EXPECT_GE(tm.height, h - 3) << h;
        EXPECT_GT(tm.ave_char_width, 0) << h;
        EXPECT_EQ(tm.height, tm.ascent + tm.descent);
    }
    // A width asked for stretches the font to it.
    const lcd_text_metric wide = Lcd_font_metrics(Make_lcd_font(courier, 20, 16));
    EXPECT_NEAR(wide.ave_char_width, 16, 1);
}

// The picture of one character drawn with the LCD font.
QImage Drawn(const QFont& font, char32_t c)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, 40, 40), Qt::AlignCenter, QString::fromUcs4(&c, 1));
    return image;
}

TEST(LcdFont, JapaneseAndChineseCharactersAreDrawnNotBoxes)
{
    Qt_test_app();
    Register_lcd_fonts();
    const QFont font = Make_lcd_font({16, 0, 400, "Courier"}, 24, 0);
    // A code point no font has shows as the missing-glyph box (or nothing); a character of the
    // languages shows as itself: a picture of its own, different from that box.
    const QImage missing = Drawn(font, U'\U000F0000');
    for (char32_t c : {U'\u30E1', U'\u51B7', U'\u8B66'}) {  // メ 冷 警
        const QImage drawn = Drawn(font, c);
        EXPECT_NE(drawn, missing) << unsigned(c);
        EXPECT_NE(drawn, Drawn(font, U' ')) << unsigned(c);
    }
    EXPECT_NE(Drawn(font, U'\u51B7'), Drawn(font, U'\u8B66'));
}

TEST(LcdFont, SizeTableFromTheHostFontGrowsInDistinctSteps)
{
    Qt_test_app();
    const int saved_amx = bAmxStyle;
    const lcd_font_rec saved_font = lcd_logfont;
    bAmxStyle = 0;
    lcd_logfont = {16, 0, 400, "Courier"};
    Lcd_geometry_host host = {};
    host.font_metrics = Lcd_font_metrics_hook;
    host.screen_size = [](int* w, int* h) {
        *w = 1920;
        *h = 1080;
    };
    Install_lcd_geometry_host(host);
    BuildLcdSizeTable();
    ASSERT_GT(lcd_size_count, 10);
    for (int i = 0; i < lcd_size_count; ++i) {
        EXPECT_LE(lcd_sizes[i].window_width, 1920);
        EXPECT_LE(lcd_sizes[i].window_height, 1080);
        EXPECT_GE((lcd_sizes[i].window_width - lcd_frame_dx) / 40, 5);
        if (i > 0) {
            EXPECT_GE(lcd_sizes[i].window_height, lcd_sizes[i - 1].window_height);
        }
    }
    Reset_lcd_geometry_host();
    bAmxStyle = saved_amx;
    lcd_logfont = saved_font;
}

}  // namespace

}  // namespace lcd_font_test_file
