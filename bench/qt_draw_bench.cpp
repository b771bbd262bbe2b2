// A full LCD redraw through the Qt drawing back end (offscreen): all 24 rows of 40 cells of
// text written through the firmware's cell writer into the window's backing image, at the
// cell size of a 16-pixel font; and one cell. Built only when the benchmarks link the windows.
#if __has_include(<QImage>)

#include <benchmark/benchmark.h>

#include <cstdlib>

#include <QImage>

#include "text/lcd_charset.h"
#include "Mmi/lcd_setup.h"
#include "Mmi/lcd_frame.h"
#include "kernel/shell.h"
#include "win/lcd_geometry.h"
#include "win/qt/lcd_font.h"
#include "win/qt/lcd_painter.h"
#include "win/settings.h"
#include "win/shell_services.h"
#include "bench/qt_bench_app.h"

namespace {

QImage* Prepare()
{
    static QImage* image = [] {
        Bench_qt_application();
        Register_lcd_fonts();
        return new QImage();
    }();
    bAmxStyle = 0;
    lcd_type = 0;
    Init_lcd(nullptr, nullptr);
    lcd_logfont = {16, 0, 400, "Courier"};
    const lcd_text_metric tm = Lcd_font_metrics(Make_lcd_font(lcd_logfont));
    ComputeLcdGeometry(&tm);
    *image = QImage(lcd_geom.screen_width, lcd_geom.screen_height, QImage::Format_RGB32);
    Set_lcd_draw_target(Lcd_draw_target{image, nullptr});
    Shell_services services = Shell();
    Shell_desktop drawing{};
    Install_qt_drawing(&drawing);
    Use_desktop_drawing(drawing, &services);
    Install_shell_services(services);
    return image;
}

void BM_qt_full_lcd_redraw(benchmark::State& state)
{
    Prepare();
    char line[LCD_COLS];
    for (int i = 0; i < LCD_COLS; ++i) line[i] = char('A' + i % 26);
    for (auto _ : state) {
        for (int row = 0; row < LCD_ROWS; ++row) Write_cells(0, row, line, LCD_COLS, row == 0 || row == 23 ? 1 : 0);
    }
    Reset_shell_services();
}
BENCHMARK(BM_qt_full_lcd_redraw)->Unit(benchmark::kMicrosecond);

void BM_qt_one_cell(benchmark::State& state)
{
    Prepare();
    for (auto _ : state) Write_cells(5, 5, "X", 1, 0);
    Reset_shell_services();
}
BENCHMARK(BM_qt_one_cell)->Unit(benchmark::kMicrosecond);

}  // namespace

#endif
