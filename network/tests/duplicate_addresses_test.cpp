// Conflicting network addresses: node-database entries that share a subnet and address, and
// rescanned controllers that share a LON address, each listed once.
#include <gtest/gtest.h>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "kernel/tests/kernel_fixture.h"
#include "network/devices/duplicate_addresses.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace duplicate_addresses_test_file {

namespace {

class Duplicate_addresses : public kernel_test::Kernel_fixture {
protected:
    void SetUp() override
    {
        Kernel_fixture::SetUp();
        ok_to_access_db = true;
    }
    // Node-database entry i (0-based).
    static void Node(int i, int subnet, int addr, char board_type)
    {
        ASSERT_EQ(Db_putval(subnet, ndb_subnet, i + 1), AOK);
        ASSERT_EQ(Db_putval(addr, ndb_addr, i + 1), AOK);
        ASSERT_EQ(Db_putval(uint8_t(board_type), ndb_board_type, i + 1), AOK);
    }
    static void Controller(int i, int lon, const char* mac, int selected)
    {
        ASSERT_EQ(Db_putval(lon, smgt_qmc_lon_address, i + 1), AOK);
        ASSERT_EQ(Db_puts(mac, smgt_qmc_detected_mac, i + 1), AOK);
        ASSERT_EQ(Db_putval(selected, smgt_qmc_select_node, i + 1), AOK);
    }
};

TEST_F(Duplicate_addresses, EachConflictingNodeIsListedOnce)
{
    const struct {
        int nodes;
        int controllers;
        int count;
    } cases[] = {
        {0, 0, 0},
        {2, 0, 0},  // nodes 0 and 1 differ
        {4, 0, 3},  // nodes 0, 2, 3 share subnet 1 address 5: three entries, not four
        {4, 3, 5},  // and controllers 0 and 2 share a LON address (a controller's key never hides a node's)
        {4, 4, 6},  // three controllers at one address: each once
    };
    Node(0, 1, 5, 'G');
    Node(1, 2, 5, 'G');
    Node(2, 1, 5, 'C');
    Node(3, 1, 5, 'H');
    Controller(0, 0x107, "00:11:22:33:44:55", 1);
    Controller(1, 0x108, "00:11:22:33:44:56", 0);
    Controller(2, 0x107, "00:11:22:33:44:57", 0);
    Controller(3, 0x107, "00:11:22:33:44:58", 0);
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(c.nodes, ndb_no_nodes), AOK);
        ASSERT_EQ(Db_putval(c.controllers, smgt_rscn_tot_nodes, 1), AOK);
        EXPECT_EQ(Find_duplicate_addresses(), c.count) << c.nodes << " " << c.controllers;
        EXPECT_EQ(Number_of_duplicate_addresses(), c.count);
    }
}

TEST_F(Duplicate_addresses, EntriesCarryTheirTimeAndRegistration)
{
    Node(0, 1, 5, 'G');
    Node(1, 1, 5, 'C');
    Node(2, 1, 5, 'H');
    ASSERT_EQ(Db_putval(3, ndb_no_nodes), AOK);
    ASSERT_EQ(Db_putval(1, ndb_node_to_idx, 2, 5), AOK);  // subnet 1 address 5 talks to node 1
    ASSERT_EQ(Db_putval(7, ndb_point_type, 1), AOK);
    ASSERT_EQ(Db_putval(1111, dbsy_last_msg_time, 8, 5), AOK);
    ASSERT_EQ(Db_putval(2222, dbsy_last_msg_time_xjt, 5, 1), AOK);
    ASSERT_EQ(Db_putval(3333, syst_rscn_last_sec), AOK);
    Controller(0, 0x109, "00:11:22:33:44:55", 1);
    Controller(1, 0x109, "00:11:22:33:44:56", 0);
    ASSERT_EQ(Db_putval(2, smgt_rscn_tot_nodes, 1), AOK);
    ASSERT_EQ(Find_duplicate_addresses(), 5);

    const struct {
        uint8_t subnet, address, type, registered;
        int32_t time;
        const char* text;
    } expected[] = {
        {1, 5, 'G', 0, 1111, ""},         // its point type's last message
        {1, 5, 'C', 1, 2222, ""},         // the first module at its address
        {1, 5, 'H', 0, 0, ""},
        {18, 9, '>', 1, 3333, "33:44:55"},  // the low byte of the LON address
        {18, 9, '>', 0, 3333, "33:44:56"},
    };
    for (int n = 0; n < 5; ++n) {
        dup_screen_entry e{};
        ASSERT_TRUE(Get_duplicate_entry(uint8_t(n), &e));
        EXPECT_EQ(e.subnet, expected[n].subnet) << n;
        EXPECT_EQ(e.address, expected[n].address) << n;
        EXPECT_EQ(e.type, expected[n].type) << n;
        EXPECT_EQ(e.registered, expected[n].registered) << n;
        EXPECT_EQ(e.time, expected[n].time) << n;
        EXPECT_STREQ(e.text, expected[n].text) << n;
    }
    dup_screen_entry e{};
    EXPECT_FALSE(Get_duplicate_entry(5, &e));
}

}  // namespace

}  // namespace duplicate_addresses_test_file
