// Fuzz target: link records as the shell's link hands them over. The first byte picks the
// unit's mode and whether a connection slot is in use; the rest is one record (header and
// payload), fed through the checked receive into the link task, which dispatches it. The same
// bytes are then converted as a message of every direction. Any answer is fine; reads and
// writes must stay inside the message buffers and the database.
#include <cstdint>
#include <cstring>

#include "Database/db_access.h"
#include "Database/defaults.h"
#include "Database/image.h"
#include "Database/pdef.h"
#include "fuzz/harness.h"
#include "kernel/message.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "kernel/timer.h"
#include "network/link_entries.h"
#include "network/link_task.h"
#include "network/param_changes.h"
#include "network/payload_order.h"
#include "platform/loop.h"

namespace {

void Drop_sent(task_msg* msg, int task_id) { Release_buffer(msg, task_id); }
void No_shutdown() {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 2000) return 0;
    static bool ready = false;
    if (!ready) {
        platform::Loop_init(platform::Clock_mode::virtual_time, 1700000000);
        Db_fill_defaults();
        ready = true;
    }
    fuzz::Install_quiet_services();
    Shell_services s = Shell();
    s.send_via_dde = Drop_sent;
    s.shutdown_shell = No_shutdown;
    Install_shell_services(s);

    unit_type = (data[0] & 1) ? UNIT_GATEWAY : UNIT_CONTROLLER;
    this_unit_addr = unit_type == UNIT_GATEWAY ? 103 : 3;
    this_38_addr = 3;
    put_u32le(db_image + IMG_VERSION, uint32_t(IMG_VERSION_CURRENT));
    Db_putval(3, syst_uconn_info, 1);
    Db_putval(255, syst_uconn_info, RANGE, 2, 4);
    if (data[0] & 2) Db_putval(4 * 20 + 3, syst_uconn_info, 2);
    Reset_task_table();
    Init_timer_slots();
    Dbif_install();
    Link_tasks_install();
    Kernel_start();

    Link_receive(data + 1, size - 1);
    platform::Advance(2000);  // the flush timer and any resend that came due
    Run_queued_tasks();

    task_msg msg{};
    const size_t n = size - 1 < size_t(LINK_RECORD_MAX) ? size - 1 : size_t(LINK_RECORD_MAX);
    std::memcpy(msg.bytes + 2, data + 1, n);
    Msg_set_kind(&msg, MSG_KIND_DATA);
    if (Msg_len(&msg) > TASK_MSG_MAX_PAYLOAD) Msg_set_len(&msg, TASK_MSG_MAX_PAYLOAD);
    Swap_message_payload(&msg, SWAP_INCOMING);
    if (Msg_code(&msg) != LINK_CODE_LIST_REQUEST) Swap_message_payload(&msg, SWAP_OUTGOING);
    Apply_change_block(&msg);

    Discard_param_changes();
    Dbif_install();
    Reset_task_table();
    Reset_shell_services();
    return 0;
}
