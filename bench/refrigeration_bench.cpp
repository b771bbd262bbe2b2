// Cost of the refrigeration control cycle on a fully configured controller (5 racks, each with
// one of the 5 suction groups, 9 compressors and 40 circuits of 15 cases per group, and every
// kind of condenser: air-cooled with split, spray and a fan inverter, evaporative with multiple
// fans and with a two-speed fan, water-cooled with two pumps and a cooling tower, air-cooled
// with a networked fan drive; two heat-reclaim stages and a surge valve per rack), and how many
// virtual seconds of the running task pass per wall second.
#include <benchmark/benchmark.h>

#include "bench/quiet_kernel.h"

#include <cstdarg>

#include "Database/board_points.h"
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

// Gives the point of a reference element a slot and an address (relays 9201.., sensors 301..).
template <class... I>
void Wire(uint16_t ref, bool relay, I... idx)
{
    static int relays = 0;
    static int sensors = 0;
    Db_putval(BP_ALLOCATE, ref, idx...);
    const int slot = Db_getval(ref, idx...);
    const int type = relay ? 1 : 2;
    const int number = relay ? 9201 + (relays++ % 90) : 301 + (sensors++ % 90);
    Db_putval(number, point_type_rec[type].pnum[0], BPINDEX, slot);
}

template <class... I>
void Sensor_at(uint16_t ref, float value, I... idx)
{
    Wire(ref, false, idx...);
    Db_putfval(value, anlg_current_value, ref, idx...);
}

// The condenser of rack rk, one kind per rack, with the points each kind reads.
void Condenser_of(int rk)
{
    Sensor_at(rfcd_dsch_psi, 180.0f, rk);
    Sensor_at(rfcd_dleg_temp, 80.0f, rk);
    for (int f = 1; f <= 12; ++f) Wire(rfcd_fan_outp, true, rk, f);
    switch (rk) {
    case 1:  // air-cooled, three split valves, spray and bleed, fan inverter on an output
        Db_putval(1, rfcd_cond_style, rk);
        Db_putval(3, rfcd_split_method, rk);
        for (int k = 1; k <= 3; ++k) {
            Wire(rfcd_split_vlv_multi, true, rk, k);
            Wire(rfcd_split_fan_multi, true, rk, k);
        }
        Db_putval(1, rfcd_enable_zodiriruzoz, rk);
        Db_putval(1, rfcd_enable_bleed, rk);
        Wire(rfcd_spr_valve, true, rk);
        Db_putval(2, rfcd_cntl_mthd, rk);
        Db_putval(1, rfcd_inv_cntl_type, rk);
        Wire(rfcd_inv, false, rk);
        Wire(rfcd_inv_proof, false, rk);
        break;
    case 2:  // evaporative, multiple fans, two pumps, louver, sump
    case 3:  // evaporative, two-speed fan
        Db_putval(2, rfcd_cond_style, rk);
        Db_putval(rk == 2 ? 1 : 2, rfcd_fan_style, rk);
        Db_putval(1, rfcd_evap_louver_cntl_enabl, rk);
        Wire(rfcd_evap_louver, true, rk);
        Db_putval(2, rfcd_evap_num_of_pumps, rk);
        for (int p = 1; p <= 2; ++p) {
            Wire(rfcd_evap_pump_outp, true, rk, p);
            Wire(rfcd_evap_pump_inp, true, rk, p);
        }
        Db_putval(1, rfcd_evap_fill_vlv_enabl, rk);
        Wire(rfcd_evap_fill_vlv, true, rk);
        Sensor_at(rfcd_anlg_evap_sump_lvl, 60.0f, rk);
        break;
    case 4:  // water-cooled, two pumps, mixing valve, cooling tower on a drive, spray
        Db_putval(3, rfcd_cond_style, rk);
        Db_putval(1, rfcd_wcc_ctrl_water_supply, rk);
        Db_putval(1, rfcd_wcc_use_alt_pumps, rk);
        for (int p = 1; p <= 2; ++p) {
            Wire(rfcd_wcc_pump_ctrl, true, rk, p);
            Wire(rfcd_wcc_pump_ctrl_proof, true, rk, p);
        }
        Wire(rfcd_wcc_water_flow, true, rk);
        Wire(rfcd_wcc_temp_valve, false, rk);
        Db_putval(1, rfcd_wcc_ctrl_cooling_tower, rk);
        Db_putval(1, rfcd_wcc_tower_fan_control, rk);
        Wire(rfcd_wcc_tower_fan, true, rk);
        Sensor_at(rfcd_wcc_tower_sump_temp, 70.0f, rk);
        Db_putval(1, rfcd_wcc_ctrl_tower_spray, rk);
        Wire(rfcd_wcc_tower_spray, true, rk);
        break;
    default:  // air-cooled with a networked fan drive
        Db_putval(1, rfcd_cond_style, rk);
        Db_putval(2, rfcd_cntl_mthd, rk);
        Db_putval(2, rfcd_inv_cntl_type, rk);
        Db_putval(1, rfcd_vfx_cond, rk);
        break;
    }
    // Two heat-reclaim stages on water heaters, and the surge valve.
    Db_putval(1, rfhr_cntl_enabl, rk);
    Db_putval(2, rfhr_num_of_stages, rk);
    Db_putval(1, rfhr_shut_lo_dsch_psi_enabl, rk);
    for (int s = 1; s <= 2; ++s) {
        Wire(rfhr_outp, true, rk, s);
        Sensor_at(rfhr_water_temp, 110.0f, rk, s);
    }
    Db_putval(1, rfsu_cntl_enabl, rk);
    Wire(rfsu_outp, true, rk);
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
        Db_putval(12, rfcd_num_of_fans, rk);
        Db_putval(9, rfcp_num_of_comp, rk);
        Db_putval(40, rfct_num_of_circuits, rk);
        for (int ct = 1; ct <= 40; ++ct) Db_putval(1, rfct_antisweat_enable, rk, ct);
    }
    Sensor_at(glob_outside_air_temp, 45.0f);
    for (int rk = 1; rk <= 5; ++rk) Condenser_of(rk);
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
