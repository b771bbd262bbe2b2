// A virtual day of an idle controller: the whole firmware started headless on the virtual clock
// on a fresh database, then advanced by 86400 s per iteration. Shows what the loop itself costs
// when nothing happens but the firmware's own periodic work.
#include <benchmark/benchmark.h>

#include "virtual_day.h"

namespace {

void BM_VirtualDayIdleController(benchmark::State& state)
{
    bench::Virtual_controller controller("idle_day");
    controller.Measure_days(state);
}
BENCHMARK(BM_VirtualDayIdleController)->Unit(benchmark::kMillisecond);

}  // namespace
