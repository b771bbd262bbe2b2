// A shared fixture for kernel tests: a fresh database, an empty task table and kernel,
// cleared message statistics, the virtual clock from a fixed local time, and a shell whose
// PcPrintf lines are captured for the test to read.
#pragma once

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "Database/defaults.h"
#include "kernel/message.h"
#include "kernel/rtim.h"
#include "kernel/timer.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "platform/loop.h"

namespace kernel_test {

// Seconds since 1970 counted in local time for the given local fields.
inline constexpr int64_t Local_seconds_of(int y, int mo, int d, int h, int mi, int s)
{
    // Days from civil (proleptic Gregorian).
    y -= mo <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int64_t days = era * 146097 + doe - 719468;
    return days * 86400 + h * 3600 + mi * 60 + s;
}

// Tuesday 14 May 2024, 09:30:15 local time.
inline constexpr int64_t FIXTURE_START = Local_seconds_of(2024, 5, 14, 9, 30, 15);

inline std::vector<std::string>& Log_lines()
{
    static std::vector<std::string> lines;
    return lines;
}

inline std::string& Log_partial()
{
    static std::string partial;
    return partial;
}

// PcPrintf's sink: complete lines go to Log_lines(); a text without its line feed waits for
// the rest of its line.
inline int Capture_vprint(const char* fmt, va_list ap)
{
    char buf[2048];
    va_list copy;
    va_copy(copy, ap);
    const int n = std::vsnprintf(buf, sizeof buf, fmt, copy);
    va_end(copy);
    std::string& partial = Log_partial();
    partial += buf;
    for (size_t nl = partial.find('\n'); nl != std::string::npos; nl = partial.find('\n')) {
        Log_lines().push_back(partial.substr(0, nl + 1));
        partial.erase(0, nl + 1);
    }
    return n;
}

inline const std::vector<std::string>& Log() { return Log_lines(); }

inline void Log_clear()
{
    Log_lines().clear();
    Log_partial().clear();
}

// Number of captured lines that contain the text.
inline int Log_count(const std::string& text)
{
    int n = 0;
    for (const std::string& line : Log_lines())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

// A fresh pool-0 buffer of the given kind and function code; empty when none could be taken.
inline task_msg* New_message(uint16_t code = 0, uint16_t kind = MSG_KIND_DATA)
{
    task_msg* msg = nullptr;
    if (!Get_buffer(0, &msg)) return nullptr;
    Msg_set_kind(msg, kind);
    Msg_set_code(msg, code);
    return msg;
}

class Kernel_fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Loop_init(platform::Clock_mode::virtual_time, FIXTURE_START);
        Db_fill_defaults();
        ok_to_access_db = false;
        unit_type = UNIT_CONTROLLER;
        Reset_task_table();
        Init_timer_slots();  // no timer an earlier test's task created is left taking a slot
        Rtim_reset();
        Init_buffer_statistics();
        Set_buffer_alloc_fail_hook(nullptr);
        dbg_buff_get_buffer_ok = dbg_buff_get_buffer_bad = 0;
        dbg_buff_ajbfre_new_ok = dbg_buff_ajbfre_new_bad = 0;
        disabled_interrupt_level = 0;
        Log_clear();
        Shell_services services{};
        services.vprint = Capture_vprint;
        Install_shell_services(services);
    }

    void TearDown() override
    {
        // Frees whatever a test left queued.
        Reset_task_table();
        Set_buffer_alloc_fail_hook(nullptr);
        Reset_shell_services();
        ok_to_access_db = false;
        unit_type = UNIT_CONTROLLER;
        platform::Loop_init(platform::Clock_mode::virtual_time, FIXTURE_START);
    }

    // The same helpers as members, for tests that reach them through the fixture.
    static const std::vector<std::string>& Log() { return kernel_test::Log(); }
    static int Log_count(const std::string& text) { return kernel_test::Log_count(text); }
    static task_msg* New_message(uint16_t code = 0, uint16_t kind = MSG_KIND_DATA)
    {
        return kernel_test::New_message(code, kind);
    }
};

}  // namespace kernel_test
