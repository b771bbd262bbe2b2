// The table of shell services and the calls the firmware makes through it.
#include "kernel/shell.h"

#include <cstdio>

#include "kernel/message.h"
#include "platform/loop.h"

namespace {

int Default_vprint(const char* fmt, va_list ap)
{
    return std::vfprintf(stderr, fmt, ap);
}

void Default_pump_messages()
{
    platform::Pump_pending();
}

void Default_move_mouse_to_lcd() {}

// Without a link the message has nowhere to go; the buffer is still the callee's to free.
void Default_send_via_dde(task_msg* msg, int task_id)
{
    Release_buffer(msg, task_id);
}

bool Default_monitor_level_on(int) { return false; }

const Shell_services default_services = {
    Default_vprint, Default_pump_messages, Default_move_mouse_to_lcd, Default_send_via_dde,
    Default_monitor_level_on,
};

Shell_services installed = default_services;

}  // namespace

void Install_shell_services(const Shell_services& services)
{
    installed = services;
    if (!installed.vprint) installed.vprint = default_services.vprint;
    if (!installed.pump_messages) installed.pump_messages = default_services.pump_messages;
    if (!installed.move_mouse_to_lcd) installed.move_mouse_to_lcd = default_services.move_mouse_to_lcd;
    if (!installed.send_via_dde) installed.send_via_dde = default_services.send_via_dde;
    if (!installed.monitor_level_on) installed.monitor_level_on = default_services.monitor_level_on;
}

void Reset_shell_services() { installed = default_services; }

const Shell_services& Shell() { return installed; }

int VPcPrintf(const char* fmt, va_list ap) { return installed.vprint(fmt, ap); }

int PcPrintf(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const int n = installed.vprint(fmt, ap);
    va_end(ap);
    return n;
}

void PumpMessages() { installed.pump_messages(); }
void MoveMouseToLcd() { installed.move_mouse_to_lcd(); }
void SendViaDDE(task_msg* msg, int task_id) { installed.send_via_dde(msg, task_id); }
bool MonitorLevelOn(int level) { return installed.monitor_level_on(level); }
