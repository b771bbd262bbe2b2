// Selection lines of the rack, site and air-handler selection screens: the start/stop group of
// the current device, read by the device's board-point index.
#include <gtest/gtest.h>

#include "Mmi/menus/action_targets.h"
#include "Mmi/tests/cond_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace selection_lines_test_file {

namespace {

using cond_test::Put_at;

class Selection_lines : public cond_test::Cond_fixture {};

TEST_F(Selection_lines, ScheduleLineFollowsTheDevicesStartStopGroup)
{
    struct row { int32_t octl, group; uint16_t link; int32_t selected; } rows[] = {
        {3, 5, 4321, 5},  // the device's group is selected, the line keeps its link
        {3, 0, 6272, 9},  // no group: schedule management, the selection stays
        {0, 0, 6272, 9},  // no device selected: nothing is read
    };
    for (const row& r : rows) {
        Put_at(octl_gsp_start_stop, r.group, 3);
        cur_dim.index[DIM_OCTL] = r.octl;
        cur_dim.index[DIM_GSP] = 9;
        line.link = 4321;
        Set_man_op_GSP();
        EXPECT_EQ(line.link, r.link) << r.octl << "/" << r.group;
        EXPECT_EQ(cur_dim.index[DIM_GSP], r.selected) << r.octl << "/" << r.group;
    }
}

}  // namespace

}  // namespace selection_lines_test_file
