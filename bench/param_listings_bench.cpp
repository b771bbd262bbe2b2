// Cost of the developer parameter texts: the Browse param screen's description (24 rows, 4026
// bytes), the console's description of a large three-dimensional parameter (10,000 rows, 1 MiB),
// the title line's watch value, and the console's whole database table.
#include <benchmark/benchmark.h>

#include <vector>

#include "Database/defaults.h"
#include "Database/pnum.h"
#include "diag/param_listings.h"

namespace {

alt_dim_array Ones()
{
    alt_dim_array d;
    for (int32_t& i : d.index) i = 1;
    return d;
}

void BM_Describe_screen(benchmark::State& state)
{
    Db_fill_defaults();
    const alt_dim_array dims = Ones();
    std::vector<char> buf(4026);
    for (auto _ : state) {
        Describe_param(buf.data(), 2, "Browse param", rfcp_unld_pct, 24, 40, int(buf.size()), &dims);
        benchmark::DoNotOptimize(buf.data());
    }
}
BENCHMARK(BM_Describe_screen);

void BM_Describe_console(benchmark::State& state)
{
    Db_fill_defaults();
    const alt_dim_array dims = Ones();
    std::vector<char> buf(1 << 20);
    for (auto _ : state) {
        Describe_param(buf.data(), -1, "Browse param", rfcp_unld_pct, 10000, 4000, int(buf.size()), &dims);
        benchmark::DoNotOptimize(buf.data());
    }
}
BENCHMARK(BM_Describe_console);

void BM_Watch_value(benchmark::State& state)
{
    Db_fill_defaults();
    const alt_dim_array dims = Ones();
    char out[41];
    for (auto _ : state) {
        Format_watch_value(out, refr_rack_pattern1, 40, &dims);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_Watch_value);

void BM_Database_table(benchmark::State& state)
{
    Db_fill_defaults();
    std::vector<char> buf(1 << 20);
    for (auto _ : state) {
        List_params(buf.data(), nullptr, 1000, 10000, int(buf.size()));
        benchmark::DoNotOptimize(buf.data());
    }
}
BENCHMARK(BM_Database_table);

}  // namespace
