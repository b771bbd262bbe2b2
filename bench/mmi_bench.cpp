// Key to painted frame: a keypad key posted to the user-interface task with the main menu shown,
// run to completion, and the LCD refreshed into its device image.
#include <benchmark/benchmark.h>

#include <cstdarg>
#include <cstdint>

#include "Mmi/lcd_frame.h"
#include "Mmi/lcd_refresh.h"
#include "kernel/message.h"
#include "kernel/shell.h"
#include "kernel/task.h"
#include "platform/loop.h"
#include "testsupport/startup.h"

namespace {

int Quiet(const char*, va_list) { return 0; }

uint8_t image[LCD_IMAGE_MAX];

void BM_Key_to_painted_frame(benchmark::State& state)
{
    platform::Loop_init(platform::Clock_mode::virtual_time, 1797235200);  // 2026-12-14 08:00
    Shell_services quiet{};
    quiet.vprint = Quiet;
    Install_shell_services(quiet);
    platform::Set_after_event(Run_queued_tasks);
    Start_firmware(image, 2);
    platform::Advance(5000);
    constexpr uint8_t KEY_DOWN = 25, KEY_UP = 23;
    bool down = true;
    for (auto _ : state) {
        Post_to_mmi(down ? KEY_DOWN : KEY_UP);
        down = !down;
        Run_queued_tasks();
        Refresh_lcd();
        benchmark::DoNotOptimize(image[0]);
    }
    Reset_shell_services();
}
BENCHMARK(BM_Key_to_painted_frame);

}  // namespace
