// Cost of evaluating all 96 calculated points, each a full program of 13 lines: three constants,
// a reading of the previous calculated point, an arithmetic expression, a comparison, minimum and
// average lines, a schedule, and two condition lines after the marker; and of one pass of the
// I/O task's job with every point pending.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "Database/db_access.h"
#include "Database/point_tables.h"
#include "bench/quiet_kernel.h"
#include "kernel/bytes.h"
#include "site/misc_points.h"

namespace {

void Line(int p, int k, uint8_t code, uint8_t type, int16_t operand, uint8_t t0 = 0, uint8_t t1 = 0, uint8_t t2 = 0,
          uint8_t t3 = 0)
{
    uint8_t raw[8] = {code, type, 0, 0, t0, t1, t2, t3};
    put_u16le(raw + 2, uint16_t(operand));
    Db_puta(raw, cal_formula_line, p, k);
}

void Configure_points()
{
    bench::Quiet_kernel();
    for (int p = 1; p <= CAL_POINTS; ++p) {
        Db_putval(4, cal_formula_units, p);
        Line(p, 1, 101, 4, int16_t(10 * p));
        Line(p, 2, 101, 4, 250);
        Line(p, 3, p > 1 ? 74 : 101, 4, int16_t(p > 1 ? -(p - 1) : 5));
        Line(p, 4, 131, 4, 181, 245, 202, 247, 203);
        Line(p, 5, 133, 2, 0, 204, 238, 202);
        Line(p, 6, 124, 4, 181, 202, 203, 204);
        Line(p, 7, 126, 4, 181, 202, 203, 204);
        Line(p, 8, 114, 2, 800, 0, 127);
        Line(p, 9, 115, 2, 1700, 0, 0);
        Line(p, 10, 140, 0, 0);
        Line(p, 11, 144, 2, 185, 221, 208);
        Line(p, 12, 154, 4, 195);
        Line(p, 13, 157, 4, 195);
    }
    Db_putval(1200, syst_current_time);
    Db_putval(1 << 2, syst_current_bit_day);
    Db_rebuild_points();
}

void BM_Calculated_points_all(benchmark::State& state)
{
    Configure_points();
    for (auto _ : state) {
        for (int p = 1; p <= CAL_POINTS; ++p) Misc_point_eval(p);
        benchmark::DoNotOptimize(Db_getval(cal_point_value, CAL_POINTS));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * CAL_POINTS);
}
BENCHMARK(BM_Calculated_points_all)->Unit(benchmark::kMicrosecond);

void BM_Misc_io_update_all_pending(benchmark::State& state)
{
    Configure_points();
    uint8_t all[28];
    for (uint8_t& b : all) b = 0xFF;
    for (auto _ : state) {
        Db_puta(all, dbsy_calc_pt_pending, ALL);
        Misc_io_update();
    }
}
BENCHMARK(BM_Misc_io_update_all_pending)->Unit(benchmark::kMicrosecond);

}  // namespace
