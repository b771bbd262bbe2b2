// A whole controller started headless on the virtual clock on a fresh database, for the
// benchmarks of a virtual day: the firmware (tasks, kernel timers, the user-interface task on its start screen, the
// termination-signal watch the program installs) in a data folder of its own, which is also
// the current directory, so that console commands find the files copied there. Everything the
// start changed (services, signal handlers, the clock) is put back when it ends.
#pragma once

#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "Database/pdef.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/mmi_task.h"
#include "bench_folder.h"
#include "diag/console.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "platform/loop.h"
#include "platform/signals.h"
#include "testsupport/startup.h"
#include "win/snapshot.h"

namespace bench {

class Virtual_controller {
public:
    explicit Virtual_controller(const char* name) : folder_(name, "", true)
    {
        Shell_services s{};
        s.vprint = Quiet;
        s.show_message = No_box;
        Install_snapshot_services(&s);
        Install_shell_services(s);
        sigaction(SIGINT, nullptr, &old_int_);
        sigaction(SIGTERM, nullptr, &old_term_);

        unit_type = UNIT_CONTROLLER;
        platform::Loop_init(platform::Clock_mode::virtual_time, 1796198400);
        platform::Set_after_event(Run_queued_tasks);
        platform::On_termination_request([](int) { platform::Quit(0); });
        mmi_init_counter = 0;
        // The image as a new process finds it: the start clears the database, whatever the
        // benchmarks before this one left in it.
        std::memset(db_image, 0, sizeof db_image);
        std::memset(db_work_area, 0, sizeof db_work_area);
        Start_firmware(lcd_image_, 2);
        platform::Advance(10000);
    }
    ~Virtual_controller()
    {
        platform::Loop_init(platform::Clock_mode::virtual_time, 1796198400);
        sigaction(SIGINT, &old_int_, nullptr);
        sigaction(SIGTERM, &old_term_, nullptr);
        Reset_shell_services();
    }
    Virtual_controller(const Virtual_controller&) = delete;
    Virtual_controller& operator=(const Virtual_controller&) = delete;

    const std::filesystem::path& data() const { return folder_.data(); }

    // Runs one console line as typed; false when the console refused it or wrote an error line
    // (a refused write of a parameter command is reported that way).
    bool Run(const char* line)
    {
        error_lines = 0;
        checking = true;
        const bool ok = Console_run_line(line);
        platform::Advance(0);
        checking = false;
        return ok && error_lines == 0;
    }

    // Runs `days` virtual days per iteration and reports the virtual seconds per second.
    void Measure_days(benchmark::State& state, int days = 1)
    {
        for (auto _ : state) platform::Advance(86400u * 1000u * unsigned(days));
        state.counters["virtual_s/s"] = benchmark::Counter(
            double(state.iterations()) * 86400.0 * days, benchmark::Counter::kIsRate);
    }

private:
    // Output is dropped; while a set-up line runs, its error lines are counted.
    static int Quiet(const char* fmt, va_list ap)
    {
        if (checking) {
            char text[512];
            std::vsnprintf(text, sizeof text, fmt, ap);
            if (std::strstr(text, "ERROR") && error_lines++ == 0)
                std::snprintf(first_error, sizeof first_error, "%s", text);
        }
        return 0;
    }
    inline static bool checking = false;
    inline static int error_lines = 0;

public:
    // The first error line of the last set-up line run.
    inline static char first_error[512] = "";
    static int No_box(void*, unsigned, const char*) { return IDOK; }

    Folder folder_;
    struct sigaction old_int_{};
    struct sigaction old_term_{};
    inline static uint8_t lcd_image_[LCD_IMAGE_MAX];
};

}  // namespace bench
