// Cost of drawing the graphic screen lines into the device-styled frame: a full grid of 22
// rows and 6 columns with row lines, and a history trend of five analog traces of 60 samples.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "Database/db_access.h"
#include "Database/defaults.h"
#include "Database/pnum.h"
#include "Mmi/graphs.h"
#include "Mmi/grid.h"
#include "text/lcd_charset.h"
#include "Mmi/lcd_setup.h"
#include "Mmi/lcd_frame.h"

namespace {

// Times drawing alone: each benchmark fills shared state first, the grid record or the database,
// and the timed loop then just repeats the draw call. Start_lcd attaches this buffer as the device
// image, so it has to outlive both benchmarks.
std::vector<uint8_t> image(LCD_IMAGE_MAX);

void Start_lcd()
{
    lcd_type = LCDTYPE_S4;
    Init_lcd(image.data(), nullptr);
    bAmxStyle = 1;
}

void BM_Draw_full_grid(benchmark::State& state)
{
    Start_lcd();
    grid_rec& g = grid_records[0];
    Init_grid(&g, 40, 22, 1, 6, 100, 0, 1, 4, 9, 1, 0, 0, nullptr);
    // The six column figures add up to 10 + 5 * 6 = 40, the same 40 given to Init_grid.
    for (int c = 0; c < 6; ++c) Set_grid_column(&g, c, c == 0 ? 10 : 6, 0);
    for (int r = 0; r < 22; ++r) {
        Set_grid_row(&g, r, 0, 0, uint16_t(r), r == 5, 0);
        for (int c = 0; c < 6; ++c) {
            char text[16];
            std::snprintf(text, sizeof text, "%d.%d", r, c);
            Set_grid_cell(&g, text, r, c, 1, GRID_EDIT_INT, 0, c == 2, 0);
        }
    }
    g.screen_row = 1;
    g.screen_col = 0;
    for (auto _ : state) Draw_grid();
}
BENCHMARK(BM_Draw_full_grid);

void BM_Draw_history_trend(benchmark::State& state)
{
    // The defaults go in first, since filling them later could overwrite the graph settings put
    // below.
    Db_fill_defaults();
    Start_lcd();
    Db_putval(0, hist_disp_graph_min);
    Db_putval(100, hist_disp_graph_max);
    Db_putval(60, hist_disp_graph_num_of_samples);
    for (int k = 0; k < 5; ++k) {
        Db_putval(k + 1, hist_disp_dp, k + 1, 1);
        Db_putval(1, hist_ldp_param_type, k + 1);
        // The modulo keeps samples within 0 to 99, inside the graph limits of 0 and 100; trace k =
        // 4 at i = 20 gives 140 % 100 = 40. Database indexes start at 1, hence k + 1 and i + 1.
        for (int i = 0; i < 60; ++i) Db_putval((i * (k + 3)) % 100, hist_disp_sample_buf, k + 1, i + 1);
    }
    for (auto _ : state) Draw_history_graph(1);
}
BENCHMARK(BM_Draw_history_trend);

}  // namespace
