// Cost of the output log's writes into a nearly full log of 20,000 characters: a positioned
// write that inserts before a line end (the whole tail moves) and one that only overwrites.
#include <benchmark/benchmark.h>

#include <cstring>

#include "text/output_log.h"

namespace {

// 400 lines of 40 characters and a line feed: 16,400 characters.
void Fill_log()
{
    alt_view_len = 0;
    for (int line = 0; line < 400; ++line) {
        std::memset(alt_view_buf + alt_view_len, 'a' + line % 26, 40);
        alt_view_len += 40;
        alt_view_buf[alt_view_len++] = '\n';
    }
    alt_view_buf[alt_view_len] = '\0';
}

void BM_Output_log_insert_near_start(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Fill_log();
        state.ResumeTiming();
        // Line 2 from column 35: overwrites 6 characters, inserts the rest before the line end.
        Output_write_at(2, 35, "0123456789ABCDEFGHIJ|0123456789");
        benchmark::DoNotOptimize(alt_view_len);
    }
}
BENCHMARK(BM_Output_log_insert_near_start);

void BM_Output_log_overwrite(benchmark::State& state)
{
    Fill_log();
    for (auto _ : state) {
        Output_write_at(390, 5, "0123456789\n0123456789");
        benchmark::DoNotOptimize(alt_view_len);
    }
}
BENCHMARK(BM_Output_log_overwrite);

}  // namespace
