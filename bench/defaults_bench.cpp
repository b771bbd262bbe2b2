// Cost of defaulting: the whole database (all 3011 records, as a start-up or a clear does), the
// same with change counting asked for on a controller (every record compared element by
// element), and the records of one name prefix.
#include <benchmark/benchmark.h>

#include "Database/defaults.h"
#include "Database/pdef.h"
#include "kernel/system.h"

namespace {

void BM_Db_fill_defaults(benchmark::State& state)
{
    unit_type = UNIT_CONTROLLER;
    for (auto _ : state) {
        Db_fill_defaults();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * PARAM_COUNT);
}
BENCHMARK(BM_Db_fill_defaults)->Unit(benchmark::kMillisecond);

void BM_Db_default_all_counted(benchmark::State& state)
{
    unit_type = UNIT_CONTROLLER;
    Db_fill_defaults();
    for (auto _ : state) {
        for (int pidx = 0; pidx < PARAM_COUNT; ++pidx) Db_default_pidx(pidx, 1);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * PARAM_COUNT);
}
BENCHMARK(BM_Db_default_all_counted)->Unit(benchmark::kMillisecond);

void BM_Db_default_prefix_parm(benchmark::State& state)
{
    unit_type = UNIT_CONTROLLER;
    Db_fill_defaults();
    for (auto _ : state) {
        Db_default_prefix("parm_");
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Db_default_prefix_parm)->Unit(benchmark::kMicrosecond);

}  // namespace
