// A virtual day of an idle controller: the whole firmware started headless on the virtual clock
// (tasks, kernel timers, the user-interface task on its start screen, the termination-signal
// watch the program installs), then advanced by 86400 s per iteration. Shows what the loop
// itself costs when nothing happens but the firmware's own periodic work.
#include <benchmark/benchmark.h>

#include <csignal>

#include "Mmi/lcd_frame.h"
#include "Mmi/mmi_task.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "platform/loop.h"
#include "platform/signals.h"
#include "win/snapshot.h"
#include "win/startup.h"
#include "bench_folder.h"

namespace {

int Quiet(const char*, va_list) { return 0; }
int No_box(void*, unsigned, const char*) { return IDOK; }

uint8_t lcd_image[LCD_IMAGE_MAX];

void BM_VirtualDayIdleController(benchmark::State& state)
{
    bench::Folder folder("idle_day");
    Shell_services s{};
    s.vprint = Quiet;
    s.show_message = No_box;
    Install_snapshot_services(&s);
    Install_shell_services(s);
    struct sigaction old_int{}, old_term{};
    sigaction(SIGINT, nullptr, &old_int);
    sigaction(SIGTERM, nullptr, &old_term);

    unit_type = UNIT_CONTROLLER;
    platform::Loop_init(platform::Clock_mode::virtual_time, 1796198400);
    platform::Set_after_event(Run_queued_tasks);
    platform::On_termination_request([](int) { platform::Quit(0); });
    mmi_init_counter = 0;
    Start_firmware(lcd_image, 2);
    platform::Advance(10000);
    for (auto _ : state) platform::Advance(86400u * 1000u);
    state.counters["virtual_s/s"] =
        benchmark::Counter(double(state.iterations()) * 86400.0, benchmark::Counter::kIsRate);

    platform::Loop_init(platform::Clock_mode::virtual_time, 1796198400);
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGTERM, &old_term, nullptr);
    Reset_shell_services();
}
BENCHMARK(BM_VirtualDayIdleController)->Unit(benchmark::kMillisecond);

}  // namespace
