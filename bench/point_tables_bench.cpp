// Costs of the derived point tables on a database holding the most points it can: every digital,
// analog and object-control slot wired, all 96 calculated points with formulas reading points
// and each other, 64 relay and 48 variable outputs: the point rebuild after a configuration
// change, the rebuild of point names and tags, and a full listing of a point type.
#include <benchmark/benchmark.h>

#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/defaults.h"
#include "Database/engine_types.h"
#include "Database/pdef.h"
#include "Database/point_tables.h"

namespace {

template <typename T>
void Put(uint16_t pnum, uint32_t element, T v)
{
    const pdef_rec& r = pdef[Db_pidx(pnum)];
    std::memcpy(r.value + element * r.esize, &v, sizeof v);
}

uint16_t Board_channel(int k, int channels)
{
    return uint16_t((k % channels + 1) * 100 + k / channels + 1 + 200);
}

void Full_database()
{
    Db_fill_defaults();
    std::memset(db_change_hook_override, 0, sizeof db_change_hook_override);
    for (int m = 1; m <= 255; ++m) {
        // Digital: 128 inputs on boards, 127 relays on XJT modules; analog: 200 sensors on
        // boards, 55 variable outputs on XJT modules.
        if (m <= 128) {
            Put<uint16_t>(dbsy_digi_oi_bdpt_num, m - 1, Board_channel(m - 1, 8));
        } else {
            const int k = m - 129;
            Put<uint16_t>(dbsy_digi_ro_bdpt_num, m - 1,
                          uint16_t((9 + k % 8) * 1000 + (k / 8 % 9 + 1) * 100 + k / 72 + 1));
        }
        if (m <= 200) {
            Put<uint16_t>(dbsy_anlg_si_bdpt_num, m - 1, Board_channel(m - 1, 8));
        } else {
            const int k = m - 201;
            Put<uint16_t>(dbsy_anlg_vo_bdpt_num, m - 1,
                          uint16_t((25 + k % 4) * 1000 + (k / 4 % 9 + 1) * 100 + k / 36 + 1));
        }
        Put<uint16_t>(boot_digi_pnum, m - 1, rfct_clean);
        Put<uint8_t>(boot_digi_dim1, m - 1, uint8_t(1 + (m - 1) % 5));
        Put<uint8_t>(boot_digi_dim2, m - 1, uint8_t(1 + (m - 1) / 5 % 40));
    }
    for (int m = 1; m <= 120; ++m) {
        const int type = 4 + (m - 1) % 13;
        Put<uint16_t>(point_type_rec[type].pnum[0], m - 1, uint16_t((m - 1) / 13 + 1));
    }
    for (int p = 1; p <= 96; ++p) {
        Put<uint8_t>(cal_formula_units, p - 1, 2);
        uint8_t line[8] = {72, 0, 0, 0, 0, 0, 0, 0};
        const int16_t refs[3] = {int16_t(p > 1 ? -(p - 1) : 1), int16_t(p), int16_t(p + 1)};
        for (int k = 0; k < 3; ++k) {
            std::memcpy(line + 2, &refs[k], 2);
            Put<uint64_t>(cal_formula_line, uint32_t((p - 1) * 13 + k), [&] {
                uint64_t v;
                std::memcpy(&v, line, 8);
                return v;
            }());
        }
    }
    for (int i = 0; i < 64; ++i) {
        Put<uint8_t>(mis_ro, i, uint8_t(129 + i));
        Put<int16_t>(mis_ro_oi_control_point, i, int16_t(-(i + 1)));
    }
    for (int i = 0; i < 48; ++i) {
        Put<uint8_t>(mis_vo, i, uint8_t(201 + i));
        Put<int16_t>(mis_vo_si_control_point, i, int16_t(i + 1));
    }
}

void BM_Db_rebuild_points(benchmark::State& state)
{
    Full_database();
    for (auto _ : state) Db_rebuild_points();
}
BENCHMARK(BM_Db_rebuild_points);

void BM_Db_rebuild_bp_lists(benchmark::State& state)
{
    Full_database();
    for (auto _ : state) Db_rebuild_bp_lists();
}
BENCHMARK(BM_Db_rebuild_bp_lists);

void BM_Db_build_point_names(benchmark::State& state)
{
    Full_database();
    Db_rebuild_points();
    for (auto _ : state) Db_build_point_names(1);
}
BENCHMARK(BM_Db_build_point_names);

void BM_Db_getbp_all_relays(benchmark::State& state)
{
    Full_database();
    Db_rebuild_points();
    Put<uint8_t>(dbsy_bp_sort, 0, 1);
    uint8_t list[256];
    for (auto _ : state) {
        Db_getbp(list, 1, "");
        benchmark::DoNotOptimize(list[0]);
    }
}
BENCHMARK(BM_Db_getbp_all_relays);

}  // namespace
