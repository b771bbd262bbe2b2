// Cost of the rack status screen's one-second refresh with a full suction group: nine
// compressors with two unloaders each, every compressor output allocated and running, the
// suction sensor allocated; each refresh serves every line (conditions, get functions, the
// animated icons, the saturation temperatures) and paints the LCD frame.
#include <benchmark/benchmark.h>

#include "Database/db_access.h"
#include "Database/defaults.h"
#include "Database/engine_types.h"
#include "Database/pdef.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/lcd_setup.h"
#include "Mmi/mmi_task.h"
#include "Mmi/screen_files.h"
#include "Mmi/screens.h"
#include "ids/screens.h"

namespace {

void Configure_full_group()
{
    Db_fill_defaults();
    Db_putval(1, refr_num_of_sctn_grps_per_rack, 1);
    Db_putval(9, rfcp_num_of_comp, 1);
    for (int c = 1; c <= 9; ++c) {
        Db_putval(2, rfcp_num_of_unld, 1, c);
        Db_putval(BP_ALLOCATE, rfcp_outp, 1, c);
        Db_putval(1, digi_current_value, rfcp_outp, 1, c);
        for (int u = 1; u <= 2; ++u) Db_putval(BP_ALLOCATE, rfcp_unld, 1, c, u);
    }
    Db_putval(BP_ALLOCATE, rfsg_sctn_psi, 1);
    Db_putfval(20.0f, rfsg_target_psi, 1);
    Db_putfval(40.0f, anlg_current_value, rfsg_sctn_psi, 1);
}

void BM_Refresh_rack_status_screen(benchmark::State& state)
{
    Configure_full_group();
    Init_lcd(nullptr, nullptr);
    mmi_init_counter = 2;
    Register_compiled_screens();
    cur_dim.index[DIM_RK] = 1;
    cur_dim.index[DIM_SG] = 1;
    current_screen_id = SCN_00_0007;
    current_screen = Get_screen_rec(SCN_00_0007);
    refresh_mode = REFRESH_REBUILD;
    Refresh_screen();
    int second = 0;
    for (auto _ : state) {
        Db_putval(second++ % 60, syst_current_min_sec);
        refresh_mode = REFRESH_ALL;
        Refresh_screen();
        benchmark::DoNotOptimize(cur_lcd_frame->cells[12][17]);
    }
}
BENCHMARK(BM_Refresh_rack_status_screen);

}  // namespace
