// Cost of one HVAC control pass with all 45 units configured as local units (type 1), each with
// zone, return and supply sensor counts set, damper and setback schedules to test, a supply fan
// (single speed or two speeds by unit), four cooling stages (one pre-conditioning),
// eight condenser fans and an outside-air damper with its ambient lockout; a pass every cycle
// (syst_hvac_algo_interval 1). The clock stands at Monday 10:30, so that the store hours and the
// schedules read a real weekday.
#include <benchmark/benchmark.h>

#include <string>

#include "Database/db_access.h"
#include "Database/defaults.h"
#include "Database/pnum.h"
#include "bench/checked_setup.h"
#include "hvac/hvac_task.h"
#include "kernel/timer.h"

namespace {

void Configure_units()
{
    Db_fill_defaults();
    bench::Put(HVAC_MAX_UNITS, hvac_num_of_ahu);
    bench::Put(1, syst_hvac_algo_interval);
    bench::Put(1, syst_current_dow);
    bench::Put(1 << 1, syst_current_bit_day);
    bench::Put(1030, syst_current_time);
    bench::Put(630, syst_current_day_min);
    for (int u = 1; u <= HVAC_MAX_UNITS; ++u) {
        bench::Put(1, hvac_ahu_exists, u);
        bench::Put(1, hvac_cntl_mthd, u);
        // Single speed or two speeds: the variable-speed types are refused under this method.
        bench::Put(u % 2, hvfn_fan_type, u);
        bench::Put(4, hvcl_num_of_cool_stages, u);
        bench::Put(1, hvcl_num_precond_coils, u);
        bench::Put(1, hvcl_amb_lockout_enable, u);
        bench::Put(2, hvac_num_cond_fans, u);
        bench::Put(1, hvdm_damper_enabled, u);
        bench::Put(1, hvdm_amb_lockout_enable, u);
        bench::Put(3, hvac_num_zone_sensors, u);
        bench::Put(2, hvac_num_retn_sensors, u);
        bench::Put(2, hvac_num_supp_sensors, u);
        bench::Put(2, hvdm_num_of_scheds, u);
        bench::Put(2, hvcl_nsetbk_num_of_scheds, u);
        bench::Put(2, hvht_nsetbk_num_of_scheds, u);
        for (int s = 1; s <= 2; ++s) {
            bench::Put(127, hvdm_sched_days, u, s);
            bench::Put(127, hvcl_nsetbk_days, u, s);
            bench::Put(11, hvht_nsetbk_sched_type, u, s);
        }
    }
}

// True (and the benchmark marked as failed) when a first control pass records a failed access:
// a pass that fails an access on every cycle measures the failure recording, not the control.
bool Pass_fails_an_access(benchmark::State& state)
{
    const int32_t before = Db_getval(erro_total_count);
    Hvac_cycle();
    if (Db_getval(erro_total_count) == before) return false;
    const std::string why =
        "a control pass records a failed access (latest PNUM " + std::to_string(Db_getval(erro_latest_pnum)) + ")";
    state.SkipWithError(why.c_str());
    return true;
}

void BM_Hvac_cycle_all_units(benchmark::State& state)
{
    Init_timer_slots();
    Configure_units();
    if (bench::Setup_refused(state)) return;
    Hvac_install();
    Hvac_setup();
    if (Pass_fails_an_access(state)) {
        Hvac_install();
        return;
    }
    for (auto _ : state) {
        Hvac_cycle();
        benchmark::DoNotOptimize(hvac_cycle_count);
    }
    Hvac_install();
}
BENCHMARK(BM_Hvac_cycle_all_units)->Unit(benchmark::kMicrosecond);

}  // namespace
