// The services the firmware asks of the desktop shell.
//
// The firmware never includes a GUI toolkit or operating-system header; whatever it needs of
// the host it gets from this table, which the shell installs at start-up. Test fixtures and
// the headless shell install their own. Until something is installed, a default table stands:
// traces go to standard error and pumping serves the platform loop.
#pragma once

#include <cstdarg>
#include <cstdint>

struct task_msg;

struct Shell_services {
    // Formats and appends a developer trace text (log file and session window); returns the
    // formatted length.
    int (*vprint)(const char* fmt, va_list ap);
    // Dispatches every pending window message and returns when none is left.
    void (*pump_messages)();
    // Puts the pointer over the LCD window when the settings ask for it.
    void (*move_mouse_to_lcd)();
    // Sends a message to the peer instance over the link and releases the buffer.
    void (*send_via_dde)(task_msg* msg, int task_id);
    // Answers whether the developer trace is on at this level.
    bool (*monitor_level_on)(int level);
};

// Installs a table; members left empty fall back to the defaults.
void Install_shell_services(const Shell_services& services);
// Restores the default table.
void Reset_shell_services();
const Shell_services& Shell();

int PcPrintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
int VPcPrintf(const char* fmt, va_list ap);
void PumpMessages();
void MoveMouseToLcd();
void SendViaDDE(task_msg* msg, int task_id);
bool MonitorLevelOn(int level);
