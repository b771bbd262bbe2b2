// Fuzz target: command files read from disk. Each input is written as a file of the scratch
// data folder and read by the three console commands that take a command or text file: IMPORT
// (every line run as a console command, in the file's own reader), TESTFILE (its lines
// counted) and STRIPCOMMENTS (its lines copied without comments). The file may hold NUL bytes,
// CR and LF in any order, and lines that cross the reader's chunks of 8096 bytes.
//
// What the imported commands write stays in the scratch folder, emptied after each input, and
// every file is capped in size (fuzz/harness.h). The database starts each input at its
// defaults.
#include <cstdint>

#include "Database/defaults.h"
#include "diag/console.h"
#include "diag/monitor_level.h"
#include "fuzz/harness.h"
#include "kernel/shell.h"
#include "kernel/system.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Three chunks and more, so that lines cross every kind of chunk edge.
    if (size > 40000) return 0;
    fuzz::Install_console_services();
    unit_type = UNIT_CONTROLLER;
    Db_fill_defaults();

    if (!fuzz::Write_scratch_file("IN.TXT", data, size).empty()) {
        Console_run_line("IMPORT IN.TXT");
        Console_run_line("TESTFILE IN.TXT");
        Console_run_line("STRIPCOMMENTS IN.TXT OUT.TXT");
    }
    SetMonitorLevel(0);
    mon_skip_count = 0;
    fuzz::Empty_scratch_folder();
    Reset_shell_services();
    return 0;
}
