// Program entry.
//
// The command line belongs to the firmware (argv[1..] joined with single blanks); the
// program's own switches come from the environment (WIN38_HEADLESS, WIN38_CLOCK, ...).
// The run prepares the loop and the shell services, starts the kernel, and serves the loop
// until it is asked to end (Ctrl-C, SIGTERM). With WIN38_SCRIPT the run plays the test script
// instead and ends with its result: 0 passed, 1 failed (or the quit code of a termination
// request that came first).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kernel/calendar.h"
#include "kernel/shell.h"
#include "kernel/task.h"
#include "kernel/timer.h"
#include "Mmi/lcd_frame.h"
#include "platform/loop.h"
#include "platform/signals.h"
#include "win/headless_shell.h"
#include "win/run_options.h"
#include "win/startup.h"
#include "win/script.h"

namespace {

// The device image the LCD is rendered into; it belongs to the shell.
uint8_t lcd_image_buffer[LCD_IMAGE_MAX];

void Print_task_table()
{
    static char text[41 * 64];
    text[0] = '\0';
    List_task_statistics(text, 1, 40);
    PcPrintf("%s", text);
}

}  // namespace

int main(int argc, char** argv)
{
    Run_options options;
    std::string error;
    if (!Parse_run_options(std::getenv("WIN38_HEADLESS"), std::getenv("WIN38_CLOCK"), std::getenv("WIN38_SCRIPT"),
                           &options, &error)) {
        std::fprintf(stderr, "ERROR: %s\n", error.c_str());
        return 2;
    }

    platform::Loop_init(options.virtual_clock ? platform::Clock_mode::virtual_time : platform::Clock_mode::real,
                        options.virtual_start);
    Install_headless_shell(Headless_settings{});
    platform::Set_after_event(Run_queued_tasks);
    platform::On_termination_request([](int) { platform::Quit(0); });

    const std::string command_line = Join_command_line(argc, argv);
    date_rec now{};
    Read_clock(&now);
    PcPrintf("win38: controller (mode 38), %s clock, %04d-%02d-%02d %02d:%02d:%02d\n",
             options.virtual_clock ? "virtual" : "real", now.century * 100 + now.year, now.month, now.day, now.hour,
             now.minute, now.second);
    if (!command_line.empty()) PcPrintf("win38: command line \"%s\" (console commands are not served yet)\n",
                                        command_line.c_str());

    // Without a window the LCD is seen through its device image: 320 x 240 colour until the
    // settings file chooses the style.
    Start_firmware(lcd_image_buffer, 2);
    Print_task_table();
    if (!options.script.empty()) {
        PcPrintf("win38: running the script \"%s\"\n", options.script.c_str());
        const int result = Run_script_file(options.script);
        PcPrintf("win38: script %s (exit code %d)\n", result == 0 ? "passed" : "ended", result);
        return result;
    }
    PcPrintf("win38: kernel running; Ctrl-C ends the run\n");

    const int code = platform::Run();
    PcPrintf("win38: ended\n");
    return code;
}
