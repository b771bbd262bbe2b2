// Cost of bringing the LCD frame to the device image: a full render of a screen of text and
// icons in each device format, and the refresh after one cell changed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "Mmi/draw.h"
#include "text/lcd_charset.h"
#include "Mmi/lcd_setup.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/lcd_refresh.h"

namespace {

std::vector<uint8_t> image(LCD_IMAGE_MAX);

// A busy screen: every row of text, a box and a row of icons.
void Paint_screen(uint8_t type)
{
    lcd_type = type;
    Init_lcd(image.data(), nullptr);
    bAmxStyle = 1;
    for (int row = 0; row < LCD_ROWS; ++row) {
        char text[41];
        std::snprintf(text, sizeof text, "Row %02d  Suction group %d  -12.5 psi   ", row, row % 4);
        Write_cells(0, row, text, 40, row % 3);
    }
    Draw_box_cells(1, 6, 20, 6, 1, 0, 3);
    for (int i = 0; i < 8; ++i) Draw_icon(ICO_RACK, 0, 1 + 4 * i, 14, 0, 0, 0);
    Refresh_lcd();
}

void BM_Full_refresh(benchmark::State& state)
{
    Paint_screen(uint8_t(state.range(0)));
    for (auto _ : state) {
        lcd_full_refresh = true;
        Refresh_lcd();
        benchmark::DoNotOptimize(image.data());
    }
}
BENCHMARK(BM_Full_refresh)->Arg(LCDTYPE_S1)->Arg(LCDTYPE_S4)->Arg(LCDTYPE_L8);

void BM_One_cell_refresh(benchmark::State& state)
{
    Paint_screen(uint8_t(state.range(0)));
    char c = 'A';
    for (auto _ : state) {
        c = c == 'Z' ? 'A' : char(c + 1);
        Write_cells(20, 10, &c, 1, 0);
        Refresh_lcd();
        benchmark::DoNotOptimize(image.data());
    }
}
BENCHMARK(BM_One_cell_refresh)->Arg(LCDTYPE_S1)->Arg(LCDTYPE_S4)->Arg(LCDTYPE_L8);

}  // namespace
