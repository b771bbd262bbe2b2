// Lines of the communication-status lists for I/O modules and controller nodes: the address
// form of a whole module or node, the types of the points it holds, its own status byte, and the
// broadcast column of a point that is sent or received.
#include <gtest/gtest.h>

#include <string>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screen_lists.h"
#include "Mmi/tests/gets_fixture.h"

namespace {

using gets_test::Gets_fixture;

constexpr uint8_t KIND_MODULE = 20, KIND_CONTROLLER = 21;

class NodeCommLines : public Gets_fixture {
protected:
    void TearDown() override
    {
        bdpt_list_len = 0;
        Gets_fixture::TearDown();
    }
    std::string Line(uint8_t kind, int node, int module)
    {
        bdpt_list[0] = {0, 0, {uint8_t(node), uint8_t(module), 0}, kind};
        bdpt_list_len = 1;
        Serve(Get_node_comm_status, 0, 1);
        return Text();
    }
};

TEST_F(NodeCommLines, ModulesAndControllerNodesShowTheirOwnStatus)
{
    // Module 2 of node 4 holds an on/off input (channel 3) and a sensor input (channel 19).
    ASSERT_EQ(Db_putval(10, dbsy_xjt_bp_index, 4, 2, 3), AOK);
    ASSERT_EQ(Db_putval(11, dbsy_xjt_bp_index, 4, 2, 19), AOK);
    ASSERT_EQ(Db_putval(1, dbsy_node_status_xjt, 4, 2), AOK);
    // Controller node 7 holds a relay output (channel 9) and is starting up.
    ASSERT_EQ(Db_putval(12, dbsy_ctl_bp_index, 7, 9), AOK);
    ASSERT_EQ(Db_putval(2, dbsy_node_status, 17, 7), AOK);
    EXPECT_EQ(Line(KIND_MODULE, 4, 2), "     OISI   4-2.. Online  ");
    EXPECT_EQ(Line(KIND_CONTROLLER, 7, 10), "       RO   7-(.) Startup ");

    // The module's sensor input is received from another unit, whose copy is online.
    ASSERT_EQ(Db_putval(2, anlg_bcast, BPINDEX, 11), AOK);
    ASSERT_EQ(Db_putval(1, dbsy_point_status_rcv, 1, 11), AOK);
    EXPECT_EQ(Line(KIND_MODULE, 4, 2), "     OISI   4-2.. Online   Rec  /Online ");
}

}  // namespace
