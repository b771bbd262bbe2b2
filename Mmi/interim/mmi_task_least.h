// The least form of the user-interface task MMIT that the start-up sequence needs: its start
// phases counted in mmi_init_counter (boot_ui_interim.h). The first start message takes the
// task to phase 1, the second to phase 2; every other message is released unread. The
// user-interface task proper replaces this file.
#pragma once

#include <cstdint>

#include "Mmi/interim/boot_ui_interim.h"

struct task_msg;

// The task entry: a start message advances mmi_init_counter (at most to 2); releases every
// buffer.
void Mmi_least_task(task_msg* msg);

// Installs Mmi_least_task as the entry of MMIT and sets mmi_init_counter to 0.
void Mmi_least_install();
