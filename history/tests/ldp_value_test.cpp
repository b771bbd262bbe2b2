// The value a sensor point's logged data point samples.
#include <gtest/gtest.h>

#include "Database/board_points.h"
#include "Database/pnum.h"
#include "history/ldp_value.h"
#include "history/tests/history_fixture.h"

namespace {

using history_test::History;

TEST_F(History, ASensorPointIsSampledInTenths)
{
    Db_putval(0, point_type_rec[2].pnum[0], BPINDEX, 7);
    Db_putval(5312, point_type_rec[2].pnum[0], BPINDEX, 7);  // board 12, sub-board 3, point 5
    Db_putval(1, dbsy_node_status_xjt, 5, 3);
    Make_ldp(1, 1, 2);
    Db_putval(2, hist_ldp_node_type, 1);
    Db_putval(anlg_current_value, hist_ldp_param_num, 1);
    Db_putval(7, hist_ldp_param_args, 1, 1);
    for (float v : {-12.3f, 0.4f, 71.6f}) {
        Db_putfval(v, anlg_current_value, BPINDEX, 7);
        int32_t value = 0;
        uint8_t type = 0, deadband = 0;
        Hist_read_ldp_value(&value, &type, &deadband, 0);
        EXPECT_EQ(value, int32_t(v * 10 + (v < 0 ? -0.5f : 0.5f))) << v;
        EXPECT_EQ(deadband, 5);
    }
}

}  // namespace
