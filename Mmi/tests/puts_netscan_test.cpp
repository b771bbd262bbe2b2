// Network scan puts: ticking a scanned controller into the configured node addresses (only
// while the network is idle, only addresses up to 120), the channel ticks, the sort by IP and
// then by LON address, and the host-name request's answers.
#include <gtest/gtest.h>

#include "kernel/message.h"
#include "kernel/task.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/message_box.h"
#include "Mmi/msg_line.h"
#include "Mmi/screens.h"
#include "Mmi/tests/conditions_fixture.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "kernel/message.h"
#include "network/nodes/ip_requests.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace puts_netscan_test_file {

namespace {

constexpr int32_t IDLE = 255;

class NetScan : public cond_test::Conditions_fixture {
protected:
    void SetUp() override
    {
        Conditions_fixture::SetUp();
        msg_box = {};
        draw_messagebox = 0;
        msg_line = {};
        ASSERT_EQ(Db_putval(IDLE, syst_io_network_status), AOK);
        for (int i = 1; i <= 120; ++i) ASSERT_EQ(Db_putval(255, smgt_cfged_node_addr, i), AOK);
    }
    // Scan rows: LON address, IP word, tick.
    static void Rows(const std::vector<std::array<int32_t, 3>>& rows)
    {
        ASSERT_EQ(Db_putval(int32_t(rows.size()), smgt_rscn_tot_nodes, 1), AOK);
        for (size_t i = 0; i < rows.size(); ++i) {
            const int n = int(i + 1);
            ASSERT_EQ(Db_putval(rows[i][0], smgt_qmc_lon_address, n), AOK);
            ASSERT_EQ(Db_putval(rows[i][1], smgt_qmc_detected_ip, n, 1), AOK);
            ASSERT_EQ(Db_putval(n, smgt_qmc_detected_ip, n, 2), AOK);  // marks the row
            ASSERT_EQ(Db_putval(rows[i][2], smgt_qmc_select_node, n), AOK);
        }
    }
    // The rows' marks in their current order.
    static std::vector<int32_t> Order(int n)
    {
        std::vector<int32_t> v;
        for (int i = 1; i <= n; ++i) v.push_back(Db_getval(smgt_qmc_detected_ip, i, 2));
        return v;
    }
    static int Entries_holding(int32_t a)
    {
        int n = 0;
        for (int i = 1; i <= 120; ++i) n += Db_getval(smgt_cfged_node_addr, i) == a;
        return n;
    }
    void Tick(uint16_t o)
    {
        At(o);
        Set_rscn_node_select();
    }
};

TEST_F(NetScan, TickingAddsAndRemovesTheConfiguredAddress)
{
    Rows({{7, 1, 0}, {121, 2, 0}, {0, 3, 0}, {7, 4, 0}});
    Tick(1);
    EXPECT_EQ(Db_getval(smgt_qmc_select_node, 1), 1);
    EXPECT_EQ(Db_getval(smgt_cfged_node_addr, 1), 7);
    EXPECT_EQ(Db_getval(smgt_is_naddr_update), 1);
    Tick(4);  // the same address again: ticked, not listed twice
    EXPECT_EQ(Db_getval(smgt_qmc_select_node, 4), 1);
    EXPECT_EQ(Entries_holding(7), 1);
    Tick(2);  // above 120: nothing at all
    EXPECT_EQ(Db_getval(smgt_qmc_select_node, 2), 0);
    EXPECT_EQ(Entries_holding(121), 0);
    Tick(3);  // address 0 is ticked but never listed
    EXPECT_EQ(Db_getval(smgt_qmc_select_node, 3), 1);
    EXPECT_EQ(Entries_holding(0), 0);
    ASSERT_EQ(Db_putval(0, smgt_is_naddr_update), AOK);
    Tick(1);
    EXPECT_EQ(Db_getval(smgt_qmc_select_node, 1), 0);
    EXPECT_EQ(Entries_holding(7), 0);
    EXPECT_EQ(Db_getval(smgt_is_naddr_update), 1);
}

// The configured node addresses run to 120: a controller at 120 is ticked into the list.
TEST_F(NetScan, TheLastNodeAddressCanBeTicked)
{
    Rows({{120, 1, 0}});
    Tick(1);
    EXPECT_EQ(Db_getval(smgt_qmc_select_node, 1), 1);
    EXPECT_EQ(Entries_holding(120), 1);
}

TEST_F(NetScan, FullListAddsNothing)
{
    Rows({{9, 1, 0}});
    for (int i = 1; i <= 120; ++i) ASSERT_EQ(Db_putval(i == 9 ? 200 : i, smgt_cfged_node_addr, i), AOK);
    Tick(1);
    EXPECT_EQ(Db_getval(smgt_qmc_select_node, 1), 1);
    EXPECT_EQ(Entries_holding(9), 0);
}

TEST_F(NetScan, SortByIpThenLonThenIpAgain)
{
    // The sort alternates from press to press and an earlier sort leaves its turn: bring it to
    // the IP sort first, so the IP sort starts from the rows as scanned.
    msg_line = {};
    Sort_snmp_node();
    if (std::string(msg_line.text).find("IP") != std::string::npos) Sort_snmp_node();
    // Rows 1-4: LON 30, 10, 20, 10; IP words 5, -1 (signed), 7, 5.
    Rows({{30, 5, 0}, {10, -1, 1}, {20, 7, 0}, {10, 5, 1}});
    std::vector<std::vector<int32_t>> seen;
    std::vector<std::string> said;
    for (int press = 0; press < 3; ++press) {
        msg_line = {};
        Sort_snmp_node();
        seen.push_back(Order(4));
        said.push_back(msg_line.text);
    }
    EXPECT_NE(said[0].find("Sort through IP address."), std::string::npos);
    EXPECT_NE(said[1].find("Sort through LON address."), std::string::npos);
    EXPECT_NE(said[2].find("Sort through IP address."), std::string::npos);
    EXPECT_EQ(seen[0], (std::vector<int32_t>{2, 1, 4, 3})) << "signed IP order; equal keys keep their order";
    EXPECT_EQ(seen[1], (std::vector<int32_t>{2, 4, 3, 1})) << "LON order from the IP order, by exchanges";
    // Every row moved whole: rows 2 and 4 were the ticked ones with LON address 10.
    for (int i = 1; i <= 4; ++i) {
        const int32_t mark = Db_getval(smgt_qmc_detected_ip, i, 2);
        EXPECT_EQ(Db_getval(smgt_qmc_select_node, i), mark == 2 || mark == 4 ? 1 : 0) << i;
        constexpr int32_t LON_OF_MARK[] = {0, 30, 10, 20, 10};
        EXPECT_EQ(Db_getval(smgt_qmc_lon_address, i), (mark >= 1 && mark <= 4 ? LON_OF_MARK[mark] : -1)) << i;
    }
}

TEST_F(NetScan, NothingMovesDuringAScan)
{
    Rows({{30, 9, 0}, {10, 1, 0}});
    ASSERT_EQ(Db_putval(3, syst_io_network_status), AOK);
    Sort_snmp_node();
    Tick(1);
    EXPECT_EQ(Order(2), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(Db_getval(smgt_qmc_select_node, 1), 0);
    EXPECT_EQ(Entries_holding(30), 0);
}

TEST_F(NetScan, ChannelsAndShownRow)
{
    At(2);
    Set_rscn_chan_select();
    EXPECT_EQ(Db_getval(rscn_channel_select, 2), 1);
    Set_rscn_chan_select();
    EXPECT_EQ(Db_getval(rscn_channel_select, 2), 0);
    At(4);
    Set_rscn_chan_select();  // no fourth channel
    At(5, 2, 10);
    Set_rscn_show_node_idx();
    EXPECT_EQ(Db_getval(smgt_qmc_show_idx), 15);
}

TEST_F(NetScan, HostNameAnswers)
{
    Rows({{5, 0x0A000005, 0}});
    ASSERT_EQ(Db_putval(1, smgt_qmc_show_idx), AOK);
    ASSERT_EQ(Db_putval(0, ethe_using_dns), AOK);
    Reset_line_value();
    std::strcpy(line_value.text, "qmc5");
    Set_snmp_qmc_host();
    EXPECT_EQ(std::string(msg_box.text), "DNS must be enabled to continue\nthis funcions...");

    ASSERT_EQ(Db_putval(1, ethe_using_dns), AOK);
    Host_name_resolves = [](const char*) { return true; };
    Set_snmp_qmc_host();
    EXPECT_EQ(std::string(msg_box.text), "Duplicated hostname found\nAction aborted!");
    Host_name_resolves = nullptr;
    // A name too long with the site's domain (49 characters at most) is refused as such.
    char domain[41] = {};
    Db_gets(domain, ethe_domain_name_stack);
    ASSERT_EQ(Db_puts(std::string(40, 'd').c_str(), ethe_domain_name_stack), AOK);
    std::strcpy(line_value.text, "qmc5-in-the-east-wing");
    Set_snmp_qmc_host();
    EXPECT_EQ(std::string(msg_box.text), "Invalid: Greater than max.\nAction aborted!");
    ASSERT_EQ(Db_puts(domain, ethe_domain_name_stack), AOK);
    std::strcpy(line_value.text, "qmc5");
    Set_snmp_qmc_host();
    EXPECT_EQ(std::string(msg_box.text), "Reconfig QMC hostname ... \nPlease wait several seconds \nthen retrieve the new name!");
}

std::vector<std::vector<uint8_t>> host_requests;

void Capture_host_request(task_msg* m)
{
    const uint8_t* p = Msg_payload(m);
    host_requests.emplace_back(p, p + Msg_len(m));
    Release_buffer(m, 0);
}

// The host name goes with the IP address of the row the user chose (row 2 of three), and only
// with the name service on: a flag other than 1 is refused as off.
TEST_F(NetScan, HostNameGoesToTheShownRowsAddressWithTheNameServiceOn)
{
    Rows({{5, 0x0A000005, 0}, {7, 0x0A000107, 0}, {9, 0x0A000209, 0}});
    ASSERT_EQ(Db_putval(2, smgt_qmc_show_idx), AOK);
    Reset_task_table();
    ASSERT_TRUE(Set_task_entry(231, Capture_host_request));
    // This instance is the controller, so the request reaches its own host-name task.
    const int saved_unit = this_unit_addr;
    this_unit_addr = this_38_addr;
    const int saved_stack = task_stack_len;
    task_stack_len = 1;  // the scheduler idles, so queued tasks run
    const struct {
        int32_t dns;
        size_t requests;
    } cases[] = {{2, 0}, {1, 1}};
    for (const auto& c : cases) {
        host_requests.clear();
        if (Db_putval(c.dns, ethe_using_dns) != AOK) continue;  // a flag the setting cannot hold
        msg_box = {};
        Reset_line_value();
        std::strcpy(line_value.text, "qmc7");
        Set_snmp_qmc_host();
        Run_queued_tasks();
        ASSERT_EQ(host_requests.size(), c.requests) << c.dns;
        if (c.requests == 0) {
            EXPECT_EQ(std::string(msg_box.text), "DNS must be enabled to continue\nthis funcions...");
            continue;
        }
        const std::vector<uint8_t>& p = host_requests[0];
        ASSERT_GE(p.size(), 11u);
        EXPECT_EQ(p[1], 1) << "the host-name kind";
        EXPECT_EQ(std::vector<uint8_t>(p.begin() + 2, p.begin() + 6), (std::vector<uint8_t>{0x0A, 0x00, 0x01, 0x07}));
        EXPECT_STREQ(reinterpret_cast<const char*>(p.data() + 6), "qmc7");
    }
    this_unit_addr = saved_unit;
    Reset_task_table();
    task_stack_len = saved_stack;
}

TEST_F(NetScan, RescanRequiredMessageThenTheValue)
{
    line.pnum = smgt_qmc_show_idx;
    Reset_line_value();
    line_value.kind = LINE_KIND_INT;
    line_value.value = 9;
    set_rescan_required_msg();
    EXPECT_NE(std::string(msg_line.text).find("Requires Rescan or Locate"), std::string::npos);
    EXPECT_EQ(Db_getval(smgt_qmc_show_idx), 9);
}

}  // namespace

}  // namespace puts_netscan_test_file
