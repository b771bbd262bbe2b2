// A controller's kernel on the virtual clock from 0, with a fresh database and a shell that
// prints nothing, for the benchmarks of tasks and control cycles.
#pragma once

#include <cstdarg>

#include "Database/defaults.h"
#include "kernel/message.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "platform/loop.h"

namespace bench {

inline int Quiet_vprint(const char*, va_list) { return 0; }

inline void Quiet_kernel()
{
    platform::Loop_init(platform::Clock_mode::virtual_time, 0);
    Db_fill_defaults();
    ok_to_access_db = false;
    unit_type = UNIT_CONTROLLER;
    Shell_services services{};
    services.vprint = Quiet_vprint;
    Install_shell_services(services);
    Reset_task_table();
    Init_buffer_statistics();
}

}  // namespace bench
