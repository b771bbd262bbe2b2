// Start-up to the first LCD frame of a headless controller on the virtual clock, and the save
// and load of a whole-database snapshot.
#include <benchmark/benchmark.h>

#include <string>

#include "Database/defaults.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/mmi_task.h"
#include "Mmi/phrases.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "platform/loop.h"
#include "win/lcd_image.h"
#include "win/snapshot.h"
#include "win/startup.h"
#include "bench_folder.h"

namespace {

int Quiet(const char*, va_list) { return 0; }
int No_box(void*, unsigned, const char*) { return IDOK; }

uint8_t lcd_image[LCD_IMAGE_MAX];

void Quiet_shell()
{
    Shell_services s{};
    s.vprint = Quiet;
    s.show_message = No_box;
    Install_snapshot_services(&s);
    Install_shell_services(s);
}

// From a fresh loop to the user-interface task's first drawn screen.
void BM_StartupToFirstFrame(benchmark::State& state)
{
    bench::Folder folder("startup");
    Quiet_shell();
    unit_type = UNIT_CONTROLLER;
    for (auto _ : state) {
        platform::Loop_init(platform::Clock_mode::virtual_time, 1796198400);
        platform::Set_after_event(Run_queued_tasks);
        mmi_init_counter = 0;
        Start_firmware(lcd_image, 2);
        // The first frame: the start screen's title painted on the LCD's third row.
        int steps = 0;
        while (lcd_image::Text_row(*cur_lcd_frame, 2).find("Main Menu") == std::string::npos && steps++ < 600)
            platform::Advance(100);
        if (steps > 600) {
            state.SkipWithError("the start screen never appeared");
            break;
        }
    }
    Reset_shell_services();
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_SnapshotSave(benchmark::State& state)
{
    bench::Folder folder("snapshot_save");
    Quiet_shell();
    Db_fill_defaults();
    for (auto _ : state) {
        char desc[] = "bench";
        benchmark::DoNotOptimize(SaveSnapshot("BENCH.S38", desc, true));
    }
    Reset_shell_services();
}
BENCHMARK(BM_SnapshotSave)->Unit(benchmark::kMillisecond);

void BM_SnapshotLoad(benchmark::State& state)
{
    bench::Folder folder("snapshot_load");
    Quiet_shell();
    Db_fill_defaults();
    char desc[] = "bench";
    SaveSnapshot("BENCH.S38", desc, true);
    for (auto _ : state) benchmark::DoNotOptimize(LoadSnapshot("BENCH.S38", nullptr, SNAPSHOT_LOAD_USER));
    Reset_shell_services();
}
BENCHMARK(BM_SnapshotLoad)->Unit(benchmark::kMillisecond);

}  // namespace
