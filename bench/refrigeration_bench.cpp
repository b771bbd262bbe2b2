// Cost of the refrigeration control cycle on a fully configured controller (5 racks, each with
// one of the 5 suction groups, 9 compressors and 40 circuits of 15 cases per group, and every
// kind of condenser: air-cooled with split, spray and a fan inverter, evaporative with multiple
// fans and with a two-speed fan, water-cooled with two pumps and a cooling tower, air-cooled
// with a networked fan drive; two heat-reclaim stages and a surge valve per rack), and how many
// virtual seconds of the running task pass per wall second.
#include <benchmark/benchmark.h>

#include "bench/checked_setup.h"
#include "bench/quiet_kernel.h"

#include <cstdarg>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/defaults.h"
#include "Database/pdef.h"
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

// Points of each type wired so far in this plant: each gets an address of its own.
int wired[4] = {};

// Gives the point of a reference element a slot of the reference's point type (0 on/off
// input, 1 relay, 2 sensor, 3 analog output; a reference of any type a sensor or a relay) and an address of its own: inputs from 401,
// relays from 9201, sensors from 301, analog outputs from 501, each on to the next hundred
// after 99.
template <class... I>
void Wire(uint16_t ref, I... idx)
{
    static constexpr int first_number[4] = {401, 9201, 301, 501};
    bench::Put(BP_ALLOCATE, ref, idx...);
    const int slot = Db_getval(ref, idx...);
    // A reference of any type in its class takes a sensor (analog) or a relay (digital).
    const pdef_rec& rec = pdef[Db_pidx(ref)];
    const int type = rec.point_type <= 3 ? rec.point_type : rec.point_class == PCLASS_ANALOG ? 2 : 1;
    const int k = wired[type]++;
    bench::Put(first_number[type] + (k / 99) * 100 + k % 99, point_type_rec[type].pnum[0], BPINDEX, slot);
}

template <class... I>
void Sensor_at(uint16_t ref, float value, I... idx)
{
    Wire(ref, idx...);
    bench::Putf(value, anlg_current_value, ref, idx...);
}

// The condenser of rack rk, one kind per rack, with the points each kind reads.
void Condenser_of(int rk)
{
    Sensor_at(rfcd_dsch_psi, 180.0f, rk);
    Sensor_at(rfcd_dleg_temp, 80.0f, rk);
    for (int f = 1; f <= 12; ++f) Wire(rfcd_fan_outp, rk, f);
    switch (rk) {
    case 1:  // air-cooled, three split valves, spray and bleed, fan inverter on an output
        bench::Put(1, rfcd_cond_style, rk);
        bench::Put(3, rfcd_split_method, rk);
        for (int k = 1; k <= 3; ++k) {
            Wire(rfcd_split_vlv_multi, rk, k);
            Wire(rfcd_split_fan_multi, rk, k);
        }
        bench::Put(1, rfcd_enable_zodiriruzoz, rk);
        bench::Put(1, rfcd_enable_bleed, rk);
        Wire(rfcd_spr_valve, rk);
        bench::Put(2, rfcd_cntl_mthd, rk);
        bench::Put(1, rfcd_inv_cntl_type, rk);
        Wire(rfcd_inv, rk);
        Wire(rfcd_inv_proof, rk);
        break;
    case 2:  // evaporative, multiple fans, two pumps, louver, sump
    case 3:  // evaporative, two-speed fan
        bench::Put(2, rfcd_cond_style, rk);
        bench::Put(rk == 2 ? 1 : 2, rfcd_fan_style, rk);
        bench::Put(1, rfcd_evap_louver_cntl_enabl, rk);
        Wire(rfcd_evap_louver, rk);
        bench::Put(2, rfcd_evap_num_of_pumps, rk);
        for (int p = 1; p <= 2; ++p) {
            Wire(rfcd_evap_pump_outp, rk, p);
            Wire(rfcd_evap_pump_inp, rk, p);
        }
        bench::Put(1, rfcd_evap_fill_vlv_enabl, rk);
        Wire(rfcd_evap_fill_vlv, rk);
        Sensor_at(rfcd_anlg_evap_sump_lvl, 60.0f, rk);
        break;
    case 4:  // water-cooled, two pumps, mixing valve, cooling tower on a drive, spray
        bench::Put(3, rfcd_cond_style, rk);
        bench::Put(1, rfcd_wcc_ctrl_water_supply, rk);
        bench::Put(1, rfcd_wcc_use_alt_pumps, rk);
        for (int p = 1; p <= 2; ++p) {
            Wire(rfcd_wcc_pump_ctrl, rk, p);
            Wire(rfcd_wcc_pump_ctrl_proof, rk, p);
        }
        Wire(rfcd_wcc_water_flow, rk);
        Wire(rfcd_wcc_temp_valve, rk);
        bench::Put(1, rfcd_wcc_ctrl_cooling_tower, rk);
        bench::Put(1, rfcd_wcc_tower_fan_control, rk);
        Wire(rfcd_wcc_tower_fan, rk);
        Sensor_at(rfcd_wcc_tower_sump_temp, 70.0f, rk);
        bench::Put(1, rfcd_wcc_ctrl_tower_spray, rk);
        Wire(rfcd_wcc_tower_spray, rk);
        break;
    default:  // air-cooled with a networked fan drive
        bench::Put(1, rfcd_cond_style, rk);
        bench::Put(2, rfcd_cntl_mthd, rk);
        bench::Put(2, rfcd_inv_cntl_type, rk);
        bench::Put(1, rfcd_vfx_cond, rk);
        break;
    }
    // Two heat-reclaim stages on water heaters, and the surge valve.
    bench::Put(1, rfhr_cntl_enabl, rk);
    bench::Put(2, rfhr_num_of_stages, rk);
    bench::Put(1, rfhr_shut_lo_dsch_psi_enabl, rk);
    for (int s = 1; s <= 2; ++s) {
        Wire(rfhr_outp, rk, s);
        Sensor_at(rfhr_water_temp, 110.0f, rk, s);
    }
    bench::Put(1, rfsu_cntl_enabl, rk);
    Wire(rfsu_outp, rk);
}

void Full_plant()
{
    bench::Quiet_kernel();
    Init_timer_slots();
    Db_fill_defaults();
    Db_rebuild_points();
    for (int& n : wired) n = 0;
    bench::Put(5, refr_num_of_racks);
    for (int rk = 1; rk <= 5; ++rk) {
        bench::Put(1, refr_rack_exists, rk);
        bench::Put(1, refr_num_of_sctn_grps_per_rack, rk);
        bench::Put(rk, refr_sctn_grp_index, rk, 1);
        bench::Put(12, rfcd_num_of_fans, rk);
    }
    // The points the plant reads are wired before the counts take slots of their own.
    Sensor_at(glob_outside_air_temp, 45.0f);
    for (int rk = 1; rk <= 5; ++rk) Condenser_of(rk);
    for (int rk = 1; rk <= 5; ++rk) {
        bench::Put(9, rfcp_num_of_comp, rk);
        bench::Put(40, rfct_num_of_circuits, rk);
        for (int ct = 1; ct <= 40; ++ct) bench::Put(1, rfct_antisweat_enable, rk, ct);
    }
    bench::Put(5, rfsc_num_of_subc);
    bench::Put(16, glob_leak_number_of_detectors);
    bench::Put(1, rfcp_cope_oil_enabled);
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
    bench::Put(1, syst_circ_algo_interval);
    for (int sg = 1; sg <= 5; ++sg) {
        for (int ct = 1; ct <= 40; ++ct) {
            bench::Put(2, rfct_temp_cntl_enabl, sg, ct);
            bench::Put(15, rfct_num_of_sensors_per_circ, sg, ct);
            bench::Put(4, rfct_defr_type, sg, ct);
            bench::Put(0, rfct_defr_term_type, sg, ct);
            bench::Put(3, rfct_defr_num_per_day, sg, ct);
            // Start times as hours x 100 + minutes: 02:00, 10:00 and 18:00.
            for (int i = 1; i <= 3; ++i) bench::Put(200 + (i - 1) * 800, rfct_defr_start_time, sg, ct, i);
            bench::Put(1, rfct_fan_control_enable, sg, ct);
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
    if (bench::Setup_refused(state)) return Tear_down();
    for (auto _ : state) Refr_cycle();
    Tear_down();
}
BENCHMARK(BM_refr_cycle_full_plant);

void BM_refr_cycle_every_circuit(benchmark::State& state)
{
    Every_circuit_configured();
    if (bench::Setup_refused(state)) return Tear_down();
    for (auto _ : state) Refr_cycle();
    Tear_down();
}
BENCHMARK(BM_refr_cycle_every_circuit);

// One minute of the running task per iteration.
void BM_refr_task_virtual_minute(benchmark::State& state)
{
    Full_plant();
    if (bench::Setup_refused(state)) return Tear_down();
    for (auto _ : state) platform::Advance(60 * 1000);
    state.counters["virtual_s_per_s"] =
        benchmark::Counter(double(state.iterations()) * 60.0, benchmark::Counter::kIsRate);
    Tear_down();
}
BENCHMARK(BM_refr_task_virtual_minute)->Unit(benchmark::kMillisecond);

}  // namespace
