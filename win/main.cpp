// Program entry.
//
// The command line belongs to the firmware (argv[1..] joined with single blanks); the
// program's own switches come from the environment (WIN38_HEADLESS, WIN38_CLOCK, ...). The
// run itself, from the mode of the command line to the orderly end, is Program_run. With
// WIN38_SCRIPT the run plays the test script and ends with its result: 0 passed, 1 failed.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/loop.h"
#include "win/program.h"
#include "win/run_options.h"
#include "win/qt/qt_program.h"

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
    const std::string command_line = Join_command_line(argc, argv);
    // With a display the windows open; headless runs make no Qt object at all.
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (!options.headless && display) return Qt_program_run(argv[0], command_line.c_str(), options);
    return Program_run(command_line.c_str(), options);
}
