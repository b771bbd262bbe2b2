// Shell services without windows.
//
// A trace line is written as the caller formatted it (no time stamp, no added line end): once
// into the log file, which is opened for appending and closed again for every line so that a
// crash loses nothing, and once onto standard output. A log file that cannot be opened loses
// the line silently, as the session window would when full.
#include "win/headless_shell.h"

#include <cstdio>

#include "kernel/shell.h"
#include "kernel/system.h"
#include "platform/loop.h"

namespace {

Headless_settings settings;

int Headless_vprint(const char* fmt, va_list ap)
{
    va_list copy;
    va_copy(copy, ap);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n < 0) return 0;
    if (settings.trace_to_file) {
        if (std::FILE* f = std::fopen(Log_file_name(), "a")) {
            va_copy(copy, ap);
            std::vfprintf(f, fmt, copy);
            va_end(copy);
            std::fclose(f);
        }
    }
    if (settings.trace_to_screen) {
        va_copy(copy, ap);
        std::vfprintf(stdout, fmt, copy);
        va_end(copy);
        std::fflush(stdout);
    }
    return n;
}

void Headless_pump_messages() { platform::Pump_pending(); }

bool Headless_monitor_level_on(int level)
{
    return settings.monitor_level != 0 && settings.monitor_level >= level;
}

}  // namespace

const char* Log_file_name() { return Is_gateway_mode() ? "win38.out" : "sim38.out"; }

void Install_headless_shell(const Headless_settings& s)
{
    settings = s;
    Shell_services services{};
    services.vprint = Headless_vprint;
    services.pump_messages = Headless_pump_messages;
    services.monitor_level_on = Headless_monitor_level_on;
    Install_shell_services(services);
}
