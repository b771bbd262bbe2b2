// Program entry.
//
// The command line belongs to the firmware (argv[1..] joined with single blanks); the
// program's own switches come from the environment (WIN38_HEADLESS, WIN38_CLOCK, ...). The
// run itself, from the mode of the command line to the orderly end, is Program_run. With
// WIN38_SCRIPT the run plays the test script and ends with its result: 0 passed, 1 failed.
//
// The windows live in a plugin beside the executable (win/qt/qt_program.h), loaded only when a
// display is used: a headless run maps no Qt library.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Database/image.h"
#include "platform/loop.h"
#include "platform/plugin.h"
#include "win/program.h"
#include "win/run_options.h"
#include "win/qt/qt_program.h"

int main(int argc, char** argv)
{
    // Asked about the program itself: answered before anything starts or touches a file.
    switch (Program_request_of(argc, argv)) {
    case Program_request::usage: std::fputs(Program_usage_text(), stdout); return 0;
    case Program_request::version: {
        version_info running{};
        Db_version_info(&running, IMG_VERSION_CURRENT, -1);
        std::printf("win38 %s (database layout %d)\n", running.text, int(IMG_SCHEME_CURRENT));
        return 0;
    }
    case Program_request::run: break;
    }
    Run_options options;
    std::string error;
    if (!Parse_run_options(std::getenv("WIN38_HEADLESS"), std::getenv("WIN38_CLOCK"), std::getenv("WIN38_SCRIPT"),
                           &options, &error)) {
        std::fprintf(stderr, "ERROR: %s\n", error.c_str());
        return 2;
    }
    // Tests of the real clock start the host's clock at a moment of their choosing.
    int64_t host_utc = 0;
    if (Parse_test_host_time(std::getenv("WIN38_TEST_HOST_TIME"), &host_utc, &error))
        platform::Set_host_clock_shift(host_utc * 1000 - platform::Host_utc_now_ms());
    if (!error.empty()) {
        std::fprintf(stderr, "ERROR: %s\n", error.c_str());
        return 2;
    }
    platform::Loop_init(options.virtual_clock ? platform::Clock_mode::virtual_time : platform::Clock_mode::real,
                        options.virtual_start);
    const std::string command_line = Join_command_line(argc, argv);
    // With a display the windows open; a headless run loads no Qt library at all.
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (!display) options.headless = true;
    if (options.headless) return Program_run(command_line.c_str(), options);
    void* plugin = platform::Plugin_open_beside_program(QT_PROGRAM_PLUGIN, &error);
    auto* run = plugin ? reinterpret_cast<Qt_program_entry*>(platform::Plugin_symbol(plugin, QT_PROGRAM_ENTRY, &error))
                       : nullptr;
    if (!run) {
        std::fprintf(stderr, "ERROR: the windows cannot be opened (%s); WIN38_HEADLESS=1 runs without them\n",
                     error.c_str());
        return 2;
    }
    // The plugin stays loaded to the end of the process: Qt's own clean-up runs at exit.
    return run(argv[0], command_line.c_str(), &options);
}
