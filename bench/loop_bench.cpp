// Virtual-clock throughput of the message loop: 60 periodic window timers (as the 60 kernel
// timer slots would run them) with periods of 100 ms to 6 s, advanced one virtual minute per
// iteration. Reports timer expiries per second of host time.
#include <benchmark/benchmark.h>

#include "platform/loop.h"

namespace {

void BM_VirtualTimerExpiries(benchmark::State& state)
{
    const int timers = int(state.range(0));
    platform::Loop_init(platform::Clock_mode::virtual_time, 1773500966);
    int64_t fired = 0;
    for (int id = 1; id <= timers; ++id)
        platform::Set_timer(unsigned(id), uint32_t(100 * id), [&fired](unsigned) { ++fired; });
    for (auto _ : state) platform::Advance(60000);
    state.counters["expiries/s"] = benchmark::Counter(double(fired), benchmark::Counter::kIsRate);
    state.counters["virtual_s/s"] =
        benchmark::Counter(double(state.iterations()) * 60.0, benchmark::Counter::kIsRate);
    platform::Loop_init(platform::Clock_mode::virtual_time, 1773500966);
}
BENCHMARK(BM_VirtualTimerExpiries)->Arg(1)->Arg(60);

// Posted messages through the loop with the after-event hook, as keys and link traffic go.
void BM_PostedMessages(benchmark::State& state)
{
    platform::Loop_init(platform::Clock_mode::virtual_time, 1773500966);
    int64_t ran = 0, hooks = 0;
    platform::Set_after_event([&hooks] { ++hooks; });
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) platform::Post([&ran] { ++ran; });
        platform::Pump_pending();
    }
    state.counters["messages/s"] = benchmark::Counter(double(ran), benchmark::Counter::kIsRate);
    benchmark::DoNotOptimize(hooks);
    platform::Loop_init(platform::Clock_mode::virtual_time, 1773500966);
}
BENCHMARK(BM_PostedMessages);

}  // namespace
