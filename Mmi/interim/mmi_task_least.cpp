// The least form of the user-interface task: its two start phases only; see mmi_task_least.h.
#include "Mmi/interim/mmi_task_least.h"

#include "kernel/message.h"
#include "kernel/task.h"

void Mmi_least_task(task_msg* msg)
{
    Mark_task_running(mmiid);
    if (msg && Msg_kind(msg) == MSG_KIND_START && mmi_init_counter < 2) ++mmi_init_counter;
    Release_buffer(msg, mmiid);
}

void Mmi_least_install()
{
    mmi_init_counter = 0;
    Set_task_entry(mmiid, Mmi_least_task);
}
