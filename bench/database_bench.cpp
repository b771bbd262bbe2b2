// Costs of the access engines: one value read of a scalar, a two- and a three-dimensional
// parameter (as a long and as a float), one value write with and without a change hook, a
// global write of a tracked parameter, and one ALL read of the parameter with the most
// elements.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Database/db_access.h"
#include "Database/defaults.h"
#include "Database/engine_types.h"
#include "Database/pdef.h"

namespace {

void Fresh_database()
{
    Db_fill_defaults();
    std::memset(db_change_hook_override, 0, sizeof db_change_hook_override);
}

// refr_num_of_sctn_groups: byte scalar; rfsg_point_capacity: float SG x 32;
// rfct_mlc_target: float SG x CT x CA.
void BM_Db_getval_scalar(benchmark::State& state)
{
    Fresh_database();
    for (auto _ : state) benchmark::DoNotOptimize(Db_getval(refr_num_of_sctn_groups));
}
BENCHMARK(BM_Db_getval_scalar);

void BM_Db_getval_2d(benchmark::State& state)
{
    Fresh_database();
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Db_getval(rfsg_point_capacity, 1 + (i & 3), 1 + (i & 31)));
        ++i;
    }
}
BENCHMARK(BM_Db_getval_2d);

void BM_Db_getval_3d(benchmark::State& state)
{
    Fresh_database();
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Db_getval(rfct_mlc_target, 1 + (i & 3), 1 + (i & 31), 1 + (i % 15)));
        ++i;
    }
}
BENCHMARK(BM_Db_getval_3d);

void BM_Db_getfval_scalar(benchmark::State& state)
{
    Fresh_database();
    for (auto _ : state) benchmark::DoNotOptimize(Db_getfval(rfsg_mlc_target_offst));
}
BENCHMARK(BM_Db_getfval_scalar);

void BM_Db_getfval_2d(benchmark::State& state)
{
    Fresh_database();
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Db_getfval(rfsg_point_capacity, 1 + (i & 3), 1 + (i & 31)));
        ++i;
    }
}
BENCHMARK(BM_Db_getfval_2d);

void BM_Db_getfval_3d(benchmark::State& state)
{
    Fresh_database();
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Db_getfval(rfct_mlc_target, 1 + (i & 3), 1 + (i & 31), 1 + (i % 15)));
        ++i;
    }
}
BENCHMARK(BM_Db_getfval_3d);

int Accepting_hook(param_change_ctx* ctx)
{
    benchmark::DoNotOptimize(ctx->value);
    return AOK;
}

// Alternating values, so every write is a change that the converter detects.
void BM_Db_putval(benchmark::State& state)
{
    Fresh_database();
    const bool hooked = state.range(0) != 0;
    if (hooked) db_change_hook_override[Db_pidx(rfsg_roc_accum_limit)] = Accepting_hook;
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Db_putval(i & 1, rfsg_roc_accum_limit, 2));
        ++i;
    }
    db_change_hook_override[Db_pidx(rfsg_roc_accum_limit)] = nullptr;
}
BENCHMARK(BM_Db_putval)->Arg(0)->Arg(1)->ArgName("hook");

// A global write of a tracked parameter of two dimensions: every write a change that is counted
// (no peer unit is connected, so nothing is forwarded).
void BM_Gl_putval_2d(benchmark::State& state)
{
    Fresh_database();
    const int pidx = Db_pidx(rfcp_status);
    uint8_t* tracked = pdef[Db_pidx(quik_prl)].value + pidx * 2;
    const uint8_t before = tracked[0];
    tracked[0] = 1;
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Gl_putval(i & 1, rfcp_status, 1 + (i & 3), 1 + (i & 7)));
        ++i;
    }
    tracked[0] = before;
}
BENCHMARK(BM_Gl_putval_2d);

// The ordinary parameter with the most elements, read whole in its own storage type.
void BM_Db_get_all_largest(benchmark::State& state)
{
    Fresh_database();
    int best = 0;
    for (int p = 0; p < PARAM_COUNT; ++p) {
        if (pdef[p].obj_class != OBJ_BP_INDEXED && pdef[p].dim_count == 1 &&
            Pdef_element_count(p) > Pdef_element_count(best))
            best = p;
    }
    const pdef_rec& r = pdef[best];
    const uint32_t n = Pdef_element_count(best);
    const uint32_t width = r.storage >= DB_TEXT || r.storage == DB_FLOAT ? r.esize : db_request_width[r.storage];
    const int request = r.storage == DB_FLOAT ? int(DB_RAW) : int(r.storage);
    std::vector<uint8_t> out(size_t(n) * width);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Db_get(request, out.data(), r.pnum, ALL));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
    state.SetLabel(Pdef_name(best));
}
BENCHMARK(BM_Db_get_all_largest);

// A board point allocated into a point reference and freed again, on a site of one rack: the
// allocation walks the analog slots to the first free one that no reference names, records its
// owner and tags it; the freeing clears both.
void BM_Db_point_alloc_free(benchmark::State& state)
{
    Fresh_database();
    Db_putval(1, refr_num_of_racks);
    Db_putval(1, refr_num_of_sctn_grps_per_rack, 1);
    Db_putval(BP_FREE, rfsg_sctn_psi, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Db_putval(0xFFFF, rfsg_sctn_psi, 1));
        benchmark::DoNotOptimize(Db_putval(BP_FREE, rfsg_sctn_psi, 1));
    }
    state.SetLabel(Db_getval(rfsg_sctn_psi, 1) == 0 ? "freed" : "not freed");
}
BENCHMARK(BM_Db_point_alloc_free);

}  // namespace
