// Cost of the shared control objects and of building capacity patterns: one PI step, one run of
// the staging regulator in its variable mode, and the pattern build of the largest group (16
// unequal capacity points, 65536 combinations), with and without the inverter.
#include <benchmark/benchmark.h>

#include "Database/db_access.h"
#include "Database/defaults.h"
#include "Database/pnum.h"
#include "control/regulators.h"
#include "refrigeration/patterns.h"
#include "refrigeration/refr_walk.h"

namespace {

void BM_Pi_step(benchmark::State& state)
{
    float output = 0;
    float integral = 0;
    float error = 1.5f;
    for (auto _ : state) {
        Pi_step(error, 2.0f, 0, 1, 60, 0, 100, &output, &integral);
        error = -error;
        benchmark::DoNotOptimize(output);
    }
}
BENCHMARK(BM_Pi_step);

void BM_Run_regulator_equal_units(benchmark::State& state)
{
    regulator r;
    Init_regulator(&r);
    r.enabled = 1;
    float m = 3;
    for (auto _ : state) {
        r.measurement = m;
        Run_regulator(&r);
        m = m > 2.9f ? -3.0f : 3.0f;
        benchmark::DoNotOptimize(r.output);
    }
}
BENCHMARK(BM_Run_regulator_equal_units);

// Four compressors with three unloaders each: 16 points, all different.
void Largest_group(int inverter)
{
    Db_fill_defaults();
    Db_putval(4, rfcp_num_of_comp, 1);
    for (int c = 1; c <= 4; ++c) {
        Db_putfval(float(100 + 37 * c), rfcp_btus, 1, c);
        Db_putval(3, rfcp_num_of_unld, 1, c);
        for (int u = 1; u <= 3; ++u) Db_putval(10 + 3 * u + c, rfcp_unld_pct, 1, c, u);
        Db_putval(c == 1 ? inverter : 0, rfcp_inv_cntl_type, 1, c);
    }
    suction_group = 1;
}

void BM_Generate_pattern_largest_group(benchmark::State& state)
{
    const int inverter = int(state.range(0));
    Largest_group(inverter);
    for (auto _ : state) {
        Setup_capacity_points();
        Generate_pattern(inverter, 0);
    }
    state.counters["patterns"] = Db_getval(rfcp_max_pattern, 1);
}
BENCHMARK(BM_Generate_pattern_largest_group)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
