// Collects what the firmware traces through PcPrintf, for tests that check a log line.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

#include "kernel/shell.h"

namespace test_log {

inline std::string& Text()
{
    static std::string text;
    return text;
}

inline int Capture(const char* fmt, va_list ap)
{
    char line[2048];
    const int n = std::vsnprintf(line, sizeof line, fmt, ap);
    Text() += line;
    return n;
}

// Installs a shell whose trace text is collected in Text(), starting empty. Tests restore the
// default table with Reset_shell_services() in TearDown.
inline void Install()
{
    Text().clear();
    Shell_services services{};
    services.vprint = Capture;
    Install_shell_services(services);
}

}  // namespace test_log
