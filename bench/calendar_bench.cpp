// Cost of the calendar conversions: seconds to a date record and back, spread over 1970-2099.
#include <benchmark/benchmark.h>

#include "kernel/calendar.h"

namespace {

// A stride that is prime to the day and the year, so the inputs cover every month and hour.
constexpr uint32_t STRIDE = 2654435761u % LAST_CALENDAR_SECOND;

void BM_Secs_to_date_time(benchmark::State& state)
{
    uint32_t secs = 0;
    date_rec r{};
    for (auto _ : state) {
        secs = (secs + STRIDE) % LAST_CALENDAR_SECOND;
        benchmark::DoNotOptimize(Secs_to_date_time(&r, secs));
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_Secs_to_date_time);

void BM_Secs_since_1970(benchmark::State& state)
{
    // Records prepared outside the timed loop, so only the inverse is measured.
    constexpr int COUNT = 1024;
    static date_rec records[COUNT];
    uint32_t secs = 0;
    for (date_rec& r : records) {
        secs = (secs + STRIDE) % LAST_CALENDAR_SECOND;
        Secs_to_date_time(&r, secs);
    }
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Secs_since_1970(&records[i]));
        i = (i + 1) % COUNT;
    }
}
BENCHMARK(BM_Secs_since_1970);

}  // namespace
