// A read hook sees the element being read: the index of every dimension of the parameter in
// its dimension list, as a change hook sees them, for each element of a multi-element read.
#include <utility>
#include <vector>

#include "Database/tests/engine_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace read_hook_indexes_test_file {

namespace {

using Read_hook_indexes = engine_test::Engine;

std::vector<std::pair<int32_t, int32_t>> seen;

int Recording_hook(param_change_ctx* ctx)
{
    seen.emplace_back(ctx->dims->index[DIM_OCTL], ctx->dims->index[DIM_GPARM]);
    return AOK;
}

TEST_F(Read_hook_indexes, EveryElementOfATwoDimensionalReadReachesTheHookWithItsIndexes)
{
    db_read_hook_override[Db_pidx(octl_generic_value)] = Recording_hook;
    seen.clear();
    Db_getval(octl_generic_value, 5, 300);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::make_pair(int32_t(5), int32_t(300)));

    seen.clear();
    int32_t out[3] = {};
    EXPECT_EQ(Db_geti(out, octl_generic_value, 7, RANGE, 10, 12), AOK);
    const std::vector<std::pair<int32_t, int32_t>> expected = {{7, 10}, {7, 11}, {7, 12}};
    EXPECT_EQ(seen, expected);
}

}  // namespace

}  // namespace read_hook_indexes_test_file
