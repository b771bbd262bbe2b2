// Lines of the communication-status lists for I/O modules and controller nodes: the address
// form of a whole module or node, the types of the points it holds, its own status byte, and the
// broadcast column of a point that is sent or received; the software versions of generic devices
// and I/O modules on the versions view.
#include <gtest/gtest.h>

#include <string>

#include "Database/db_access.h"
#include "Database/index_args.h"
#include "Database/pnum.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screen_lists.h"
#include "Mmi/tests/gets_fixture.h"
#include "ids/screens.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace node_comm_lines_test_file {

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
    std::string Line(uint8_t kind, int node, int module = 0)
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

// On the versions view a generic device shows the model and version of its description's device
// id, an I/O module "\" + its two-digit major and minor version with its hardware revision; a
// device without description keeps "v?.??".
TEST_F(NodeCommLines, VersionsOfGenericDevicesAndModules)
{
    Show(SCN_08_0250);
    ASSERT_EQ(Db_putval(2, syst_init_stat_display), AOK);
    // Generic device at node 8, online, described in slot 3.
    Attach_point_hooks();
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfgn_addr, 1, 1, 1), AOK);
    const int point = int(Db_getval(rfgn_addr, 1, 1, 1));
    ASSERT_GT(point, 0);
    ASSERT_EQ(Db_putval(8, dbsy_octl_gn_bdpt_num, BPINDEX, point), AOK);
    ASSERT_EQ(Db_putval(1, dbsy_node_status, 17, 8), AOK);
    for (auto& hook : db_change_hook_override) hook = Accept;  // the slot stored as written
    EXPECT_EQ(Line(16, 8), "       GN    8    v?.??           N/A  ");
    ASSERT_EQ(Db_putval(3, octl_generic_file_idx, BPINDEX, point), AOK);
    ASSERT_EQ(Db_puts("CASE01_0100", octl_generic_device_id, 3), AOK);
    EXPECT_EQ(Line(16, 8), "       GN    8    CASE01\\0100     N/A  ");
    // Module 2 of node 4 (an on/off and a sensor input): record 7, type 351, version 1.2,
    // hardware revision 1.3.
    ASSERT_EQ(Db_putval(10, dbsy_xjt_bp_index, 4, 2, 3), AOK);
    ASSERT_EQ(Db_putval(11, dbsy_xjt_bp_index, 4, 2, 19), AOK);
    ASSERT_EQ(Db_putval(1, dbsy_node_status_xjt, 4, 2), AOK);
    EXPECT_EQ(Line(KIND_MODULE, 4, 2), "     OISI   4-2.. v?.??           N/A  ");
    ASSERT_EQ(Db_putval(7, ndb_xjt_module_index, 4, 2), AOK);
    const int record[] = {0, 1, 95, 1, 2, 13};
    for (int at = 0; at < 6; ++at) ASSERT_EQ(Db_putval(record[at], ndb_xjt_mdidx_type_string, 7, at + 1), AOK);
    EXPECT_EQ(Line(KIND_MODULE, 4, 2), "     OISI   4-2.. \\0102           1.3  ");
    current_screen = nullptr;
}

}  // namespace

}  // namespace node_comm_lines_test_file
