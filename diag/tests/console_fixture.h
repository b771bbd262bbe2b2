// A fresh database with the console's output captured: trace lines (log_lines of the engine
// fixture) and the texts of the message boxes the commands show.
#pragma once

#include <string>
#include <vector>

#include "Database/db_trace.h"
#include "Database/tests/engine_fixture.h"
#include "diag/console.h"
#include "diag/monitor_level.h"

namespace console_test {

inline std::vector<std::string> boxes;

inline int Capture_box(void*, unsigned, const char* text)
{
    boxes.emplace_back(text);
    return IDOK;
}

class Console : public engine_test::Engine {
protected:
    void SetUp() override
    {
        Engine::SetUp();
        boxes.clear();
        Shell_services s{};
        s.vprint = engine_test::Capture;
        s.show_message = Capture_box;
        s.monitor_level_on = Monitor_level_on;
        Install_shell_services(s);
        iPcMon = 0;
        mon_skip_count = 0;
    }
    void TearDown() override
    {
        iPcMon = 0;
        mon_skip_count = 0;
        Engine::TearDown();
    }
    // Runs a text as the session window would; the text is copied first.
    static bool Run(const std::string& text) { return Console_run_line(text.c_str()); }
    static int Lines_with(const std::string& part)
    {
        int n = 0;
        for (const std::string& l : engine_test::log_lines)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
    static std::string Last_line()
    {
        return engine_test::log_lines.empty() ? std::string() : engine_test::log_lines.back();
    }
};

}  // namespace console_test
