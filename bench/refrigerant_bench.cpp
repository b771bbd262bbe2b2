// Saturation lookups as control code makes them every cycle: pressure to temperature and back.
#include <benchmark/benchmark.h>

#include "kernel/refrigerant.h"

namespace {

void BM_Temp_from_psig(benchmark::State& state)
{
    float psig = 20.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Temp_from_psig(REFRIGERANT_DEFAULT, psig));
        psig = psig < 300.0f ? psig + 0.7f : 20.0f;
    }
}
BENCHMARK(BM_Temp_from_psig);

void BM_Psig_from_temp(benchmark::State& state)
{
    float f = -40.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Psig_from_temp(REFRIGERANT_DEFAULT, f));
        f = f < 120.0f ? f + 0.3f : -40.0f;
    }
}
BENCHMARK(BM_Psig_from_temp);

}  // namespace
