// Screens that read networked controllers on entry, in the running user interface: the SNMP
// detail of an Ethernet QMC controller asks the controller shown (not the first of the list) for
// its 16 object types, and the Carrier overview of the second unit reads that unit's Carrier
// controller when it is built and then every 15 seconds, not every second.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "ids/screens.h"
#include "kernel/message.h"
#include "kernel/task.h"
#include "network/nodes/ip_requests.h"
#include "network/nodes/node_types.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace networked_reads_test_file {

namespace {

struct sent_msg {
    uint16_t code, dst;
    std::vector<uint8_t> payload;
};
std::vector<sent_msg> to_nodes;

void Capture(task_msg* m)
{
    if (Msg_kind(m) == MSG_KIND_DATA)
        to_nodes.push_back({Msg_code(m), Msg_dst(m), std::vector<uint8_t>(Msg_payload(m), Msg_payload(m) + Msg_len(m))});
    Release_buffer(m, iohanid);
}

class Networked_reads : public ui_test::Ui_task_fixture {
protected:
    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        to_nodes.clear();
        ASSERT_TRUE(Set_task_entry(iohanid, Capture));
    }
};

TEST_F(Networked_reads, SnmpDetailAsksTheShownControllerForItsObjectTypes)
{
    ASSERT_EQ(Db_putval(3, smgt_qmc_show_idx), AOK);
    ASSERT_EQ(Db_putval(21, smgt_qmc_lon_address, 1), AOK);
    ASSERT_EQ(Db_putval(17, smgt_qmc_lon_address, 3), AOK);
    Go_to_screen(SCN_08_0511);
    Refresh_screen();
    ASSERT_EQ(to_nodes.size(), 1u);
    EXPECT_EQ(to_nodes[0].code, 890);
    EXPECT_EQ(to_nodes[0].dst & 0xFF, 17) << "the controller shown, row 3 of the list";
    ASSERT_EQ(to_nodes[0].payload.size(), 2u + 4u * SNMP_OBJECT_TYPES);
    EXPECT_EQ(to_nodes[0].payload[0], 7) << "sub-code 7: the object list";
    EXPECT_EQ(to_nodes[0].payload[1], SNMP_OBJECT_TYPES);
    uint32_t codes[SNMP_OBJECT_TYPES] = {};
    int count = 0;
    Snmp_object_types(codes, &count);
    for (int i = 0; i < SNMP_OBJECT_TYPES; ++i) {
        const uint8_t* p = to_nodes[0].payload.data() + 2 + 4 * i;
        EXPECT_EQ(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3], codes[i]) << i;
    }

    // A row with no controller asks nothing.
    to_nodes.clear();
    ASSERT_EQ(Db_putval(0, smgt_qmc_lon_address, 3), AOK);
    Go_to_screen(SCN_08_0511);
    Refresh_screen();
    EXPECT_TRUE(to_nodes.empty());
}

TEST_F(Networked_reads, CarrierOverviewReadsItsUnitOnEntryAndEvery15Seconds)
{
    constexpr int NODE = 9, SLOT = 4;
    const uint16_t bp_num = point_type_rec[NODE_TYPE_CARRIER].pnum[0];
    ASSERT_EQ(Db_putval(0, bp_num, BPINDEX, SLOT), AOK);
    ASSERT_EQ(Db_putval(NODE, bp_num, BPINDEX, SLOT), AOK);
    ASSERT_EQ(Db_putval(2, hvac_num_of_ahu), AOK);
    ASSERT_EQ(Db_putval(SLOT, hvcr_addr, 2), AOK);
    cur_dim.index[DIM_AH] = 2;
    Go_to_screen(SCN_02_1230);
    Refresh_screen();
    ASSERT_EQ(to_nodes.size(), 1u);
    EXPECT_EQ(to_nodes[0].code, 879);
    EXPECT_EQ(to_nodes[0].dst & 0xFF, NODE) << "the second unit's Carrier controller";
    EXPECT_EQ(to_nodes[0].payload, std::vector<uint8_t>{9});
    EXPECT_NE(Row(23).find("Wait...reading data from"), std::string::npos) << Row(23);

    ASSERT_EQ(Run("advance 6\n"), 0);
    EXPECT_EQ(to_nodes.size(), 1u) << "no read while the screen is only redrawn";
    EXPECT_EQ(Row(23).find("Wait...reading"), std::string::npos) << "the message goes after 5 runs: " << Row(23);
    ASSERT_EQ(Run("advance 10\n"), 0);
    EXPECT_EQ(to_nodes.size(), 2u) << "the 15th run reads again";
}

}  // namespace

}  // namespace networked_reads_test_file
