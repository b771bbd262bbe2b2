// Fuzz target: the console's command parser over typed text. The first byte chooses the
// operating mode (controller or gateway); the rest runs as a text of console commands against
// a database at its defaults, with traces and message boxes silenced. Every command word,
// index form, value list, text value and GETBP tag format reaches the interpreter's checks.
#include <cstdint>
#include <string>

#include "Database/defaults.h"
#include "diag/console.h"
#include "diag/monitor_level.h"
#include "kernel/shell.h"
#include "kernel/system.h"

namespace {

int Quiet(const char*, va_list) { return 0; }
int Quiet_box(void*, unsigned, const char*) { return IDOK; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 20000) return 0;
    Shell_services quiet{};
    quiet.vprint = Quiet;
    quiet.show_message = Quiet_box;
    quiet.monitor_level_on = Monitor_level_on;
    Install_shell_services(quiet);

    static bool filled = false;
    if (!filled) {
        Db_fill_defaults();
        filled = true;
    }
    unit_type = (data[0] & 1) ? UNIT_GATEWAY : UNIT_CONTROLLER;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    Console_run_line(text.c_str());
    // A level left by MON would make later inputs trace every access.
    SetMonitorLevel(0);
    mon_skip_count = 0;
    Reset_shell_services();
    return 0;
}
