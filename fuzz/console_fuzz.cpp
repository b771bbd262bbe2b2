// Fuzz target: the console's command parser over typed text. The first byte chooses the
// operating mode (controller or gateway); the rest runs line by line as console commands
// against a database at its defaults, with traces and message boxes silenced. Every command
// word, index form, value list, text value and GETBP tag format reaches the interpreter's
// checks.
//
// Commands that write files (SAVERAM, VIEW, DBTXT, the generators, ...) write into a scratch
// data folder that is emptied after each input; each file is capped in size, and an input
// whose files together pass the harness's budget stops there.
#include <cstdint>
#include <string>

#include "Database/defaults.h"
#include "diag/console.h"
#include "diag/monitor_level.h"
#include "fuzz/harness.h"
#include "kernel/shell.h"
#include "kernel/system.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 20000) return 0;
    fuzz::Install_console_services();

    static bool filled = false;
    if (!filled) {
        Db_fill_defaults();
        filled = true;
    }
    unit_type = (data[0] & 1) ? UNIT_GATEWAY : UNIT_CONTROLLER;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        // As a typed line: a command line ends at its first NUL.
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        Console_run_line(line.c_str());
        if (fuzz::Scratch_bytes() > fuzz::INPUT_BYTES_MAX) break;
    }
    // A level left by MON would make later inputs trace every access.
    SetMonitorLevel(0);
    mon_skip_count = 0;
    fuzz::Empty_scratch_folder();
    Reset_shell_services();
    return 0;
}
