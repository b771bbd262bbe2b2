// The SNMP detail lines: the controller chosen on the rescan list is found by its LON address
// among the node entries' controller ids.
#include <gtest/gtest.h>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/get/gets_snmp.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/tests/gets_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace gets_snmp_test_file {

namespace {

using gets_test::Gets_fixture;

class SnmpGets : public Gets_fixture {
protected:
    // Node entry n (0-based) with controller id, heap total and host name.
    static void Node(int n, int id, int heap, const char* host)
    {
        ASSERT_EQ(Db_putval(id, smgt_qmc_nonpnu_rsv, n + 1, 5), AOK);
        ASSERT_EQ(Db_putval(heap, smgt_qmc_nonpnu_int, n + 1, 7), AOK);
        ASSERT_EQ(Db_puts(host, smgt_qmc_nonpnu_str, n + 1, 2), AOK);
    }
    static void Show(int lon)
    {
        ASSERT_EQ(Db_putval(3, smgt_qmc_show_idx), AOK);
        ASSERT_EQ(Db_putval(lon, smgt_qmc_lon_address, 3), AOK);
    }
};

TEST_F(SnmpGets, FirstEntryWithTheControllerIdIsShown)
{
    Node(4, 0x1234, 100, "first");
    Node(9, 0x1234, 200, "second");
    Node(5, 0x5678, 300, "other");
    Show(0x1234);
    EXPECT_EQ(Find_snmp_node(0x1234), 4);
    Serve(Get_Snmp_qmc_heapTot);
    EXPECT_EQ(line_value.value, 100);
    Serve(Get_Snmp_qmc_host);
    EXPECT_EQ(Text(), "first");
    Serve(Get_Snmp_qmc_Lon_Addr);
    EXPECT_EQ(line_value.value, 0x1234);
    // The controller id is compared in 16 bits: an entry that keeps more above them matches.
    Node(2, 0x51234, 50, "wide");
    EXPECT_EQ(Find_snmp_node(0x1234), 2);
    Node(2, 0x51235, 50, "wide");
    EXPECT_EQ(Find_snmp_node(0x1234), 4);
}

TEST_F(SnmpGets, UnknownLonAddressShowsZeroAndEmptyTexts)
{
    Node(0, 0x1234, 100, "first");
    Show(0x4321);
    for (void (*member)() : {Get_Snmp_qmc_heapTot, Get_Snmp_qmc_controlID, Get_Snmp_qmc_swv}) {
        Serve(member);
        EXPECT_EQ(line_value.value, 0);
    }
    for (void (*member)() : {Get_Snmp_qmc_host, Get_Snmp_qmc_mac, Get_Snmp_qmc_ip, Get_Snmp_qmc_minv}) {
        Serve(member);
        EXPECT_EQ(Text(), "");
    }
}

TEST_F(SnmpGets, IpAddressAsDottedText)
{
    Node(0, 7, 0, "");
    ASSERT_EQ(Db_putval(int32_t(0xC0A80A05), smgt_qmc_nonpnu_rsv, 1, 1), AOK);
    Show(7);
    Serve(Get_Snmp_qmc_ip);
    EXPECT_EQ(Text(), "192.168.10.5");
}

}  // namespace

}  // namespace gets_snmp_test_file
