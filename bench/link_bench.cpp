// Parameter changes forwarded over the unit link: a controller with two gateways takes global
// writes, packs them into change blocks, flushes them through its link task and hands each
// block, converted to link order, to the shell's link; and a gateway applies received blocks.
// Items are parameter changes.
#include <benchmark/benchmark.h>

#include <cstdarg>
#include <vector>

#include "Database/db_access.h"
#include "Database/defaults.h"
#include "Database/image.h"
#include "Database/pdef.h"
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

int Quiet_vprint(const char*, va_list) { return 0; }
int64_t blocks_sent = 0;
void Count_and_drop(task_msg* msg, int task_id)
{
    ++blocks_sent;
    Release_buffer(msg, task_id);
}

void Linked_unit(int mode)
{
    platform::Loop_init(platform::Clock_mode::virtual_time, 0);
    Db_fill_defaults();
    ok_to_access_db = false;
    unit_type = mode;
    this_unit_addr = mode == UNIT_GATEWAY ? 103 : 3;
    this_38_addr = 3;
    Shell_services services{};
    services.vprint = Quiet_vprint;
    services.send_via_dde = Count_and_drop;
    Install_shell_services(services);
    Reset_task_table();
    Init_buffer_statistics();
    Init_timer_slots();
    Dbif_install();
    Link_tasks_install();
    Kernel_start();
    Db_putval(3, syst_uconn_info, 1);
    Db_putval(4 * 20 + 3, syst_uconn_info, 2);
    if (mode == UNIT_CONTROLLER) Db_putval(1 * 20 + 3, syst_uconn_info, 3);
}

void Unlink()
{
    Discard_param_changes();
    Dbif_install();
    Reset_task_table();
    Reset_shell_services();
}

// Global writes of alternating values (each one a change) on a controller with two gateways,
// every full block flushed to both at once.
void BM_controller_forwards_changes(benchmark::State& state)
{
    Linked_unit(UNIT_CONTROLLER);
    blocks_sent = 0;
    int32_t v = 0;
    for (auto _ : state) {
        Gl_putval(70000 + (v++ & 1), dlim_max_emergency_load);
        Run_queued_tasks();
    }
    Flush_param_changes();
    Run_queued_tasks();
    state.SetItemsProcessed(state.iterations());
    state.counters["blocks"] = double(blocks_sent);
    Unlink();
}
BENCHMARK(BM_controller_forwards_changes);

// A gateway applies received blocks of 75 changes each.
void BM_gateway_applies_changes(benchmark::State& state)
{
    Linked_unit(UNIT_GATEWAY);
    task_msg msg{};
    Msg_set_kind(&msg, MSG_KIND_DATA);
    Msg_set_code(&msg, LINK_CODE_CHANGE_BLOCK);
    uint8_t* p = Msg_payload(&msg);
    constexpr int RECORDS = 75;
    for (int i = 0; i < RECORDS; ++i) {
        uint8_t* r = p + 7 * i;
        put_u16le(r, dlim_max_emergency_load);
        r[2] = 0x40;
        put_u32le(r + 3, uint32_t(70000 + i));
    }
    Msg_set_len(&msg, 7 * RECORDS);
    for (auto _ : state) benchmark::DoNotOptimize(Apply_change_block(&msg));
    state.SetItemsProcessed(state.iterations() * RECORDS);
    Unlink();
}
BENCHMARK(BM_gateway_applies_changes);

}  // namespace
