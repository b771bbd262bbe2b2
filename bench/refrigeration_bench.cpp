// Cost of the refrigeration control cycle on a fully configured controller (5 racks, each with
// one of the 5 suction groups, 9 compressors and 40 circuits of 15 cases per group), and how
// many virtual seconds of the running task pass per wall second.
#include <benchmark/benchmark.h>

#include "bench/quiet_kernel.h"

#include <cstdarg>

#include "Database/db_access.h"
#include "Database/defaults.h"
#include "Database/point_tables.h"
#include "kernel/message.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "kernel/timer.h"
#include "platform/loop.h"
#include "refrigeration/refr_task.h"

namespace {

void Send_start()
{
    task_msg* msg = nullptr;
    if (!Get_buffer(0, &msg)) return;
    Msg_set_kind(msg, MSG_KIND_START);
    ajsend(refriid, 0, &msg);
}

void Full_plant()
{
    bench::Quiet_kernel();
    Init_timer_slots();
    Db_rebuild_points();
    Db_putval(5, refr_num_of_racks);
    for (int rk = 1; rk <= 5; ++rk) {
        Db_putval(1, refr_rack_exists, rk);
        Db_putval(1, refr_num_of_sctn_grps_per_rack, rk);
        Db_putval(rk, refr_sctn_grp_index, rk, 1);
        Db_putval(1, rfcd_cond_style, rk);
        Db_putval(12, rfcd_num_of_fans, rk);
        Db_putval(9, rfcp_num_of_comp, rk);
        Db_putval(40, rfct_num_of_circuits, rk);
        for (int ct = 1; ct <= 40; ++ct) Db_putval(1, rfct_antisweat_enable, rk, ct);
    }
    Db_putval(5, rfsc_num_of_subc);
    Db_putval(16, glob_leak_number_of_detectors);
    Db_putval(1, rfcp_cope_oil_enabled);
    Refr_install();
    Kernel_start();
    Send_start();
    Send_start();
}

// Every circuit of the full plant controlled here by an EEPR valve (its step runs every
// cycle), with 15 cases, three defrost windows a day, fans, anti-sweat heaters and the
// circuit pass every second.
void Every_circuit_configured()
{
    Full_plant();
    Db_putval(1, syst_circ_algo_interval);
    for (int sg = 1; sg <= 5; ++sg) {
        for (int ct = 1; ct <= 40; ++ct) {
            Db_putval(2, rfct_temp_cntl_enabl, sg, ct);
            Db_putval(15, rfct_num_of_sensors_per_circ, sg, ct);
            Db_putval(4, rfct_defr_type, sg, ct);
            Db_putval(0, rfct_defr_term_type, sg, ct);
            Db_putval(3, rfct_defr_num_per_day, sg, ct);
            for (int i = 1; i <= 3; ++i) Db_putval(i * 800, rfct_defr_start_time, sg, ct, i);
            Db_putval(1, rfct_fan_control_enable, sg, ct);
        }
    }
    // Stop and start again: the set-up sees the circuits.
    Send_start();
    Send_start();
}

void Tear_down()
{
    Reset_task_table();
    Init_timer_slots();
    Reset_shell_services();
}

void BM_refr_cycle_full_plant(benchmark::State& state)
{
    Full_plant();
    for (auto _ : state) Refr_cycle();
    Tear_down();
}
BENCHMARK(BM_refr_cycle_full_plant);

void BM_refr_cycle_every_circuit(benchmark::State& state)
{
    Every_circuit_configured();
    for (auto _ : state) Refr_cycle();
    Tear_down();
}
BENCHMARK(BM_refr_cycle_every_circuit);

// One minute of the running task per iteration.
void BM_refr_task_virtual_minute(benchmark::State& state)
{
    Full_plant();
    for (auto _ : state) platform::Advance(60 * 1000);
    state.counters["virtual_s_per_s"] =
        benchmark::Counter(double(state.iterations()) * 60.0, benchmark::Counter::kIsRate);
    Tear_down();
}
BENCHMARK(BM_refr_task_virtual_minute)->Unit(benchmark::kMillisecond);

}  // namespace
