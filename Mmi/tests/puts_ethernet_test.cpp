// The Ethernet configuration and reset puts: the warning dialog each of them opens, copying
// the settings in use back into the configuration, the backup flag set once from the backup choice, the unit restart with its
// reset cause, and the QR7 module's cold reset asked for in a box and its warm reset at once.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/message_box.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "ids/field_phrases.h"
#include "ids/screens.h"
#include "kernel/message.h"
#include "kernel/task.h"
#include "text/phrases.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace puts_ethernet_test_file {

namespace {

struct sent_msg {
    uint16_t code, dst;
    std::vector<uint8_t> payload;
};
std::vector<sent_msg> sent;

// The node queries of the I/O task and the requests of the database task.
void Capture(task_msg* m)
{
    if (Msg_code(m) == 876 || Msg_code(m) == 830) sent.push_back({Msg_code(m), Msg_dst(m), std::vector<uint8_t>(Msg_payload(m), Msg_payload(m) + Msg_len(m))});
    Release_buffer(m, Msg_code(m) == 830 ? dbintid : iohanid);
}

class EthernetPuts : public ui_test::Ui_task_fixture {
protected:
    screen_field line{};

    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        sent.clear();
        ASSERT_TRUE(Set_task_entry(iohanid, Capture));
        ASSERT_TRUE(Set_task_entry(dbintid, Capture));
        line = screen_field_default;
        Set_global_v_fld(&line);
    }
    void TearDown() override
    {
        Set_global_v_fld(nullptr);
        Ui_task_fixture::TearDown();
    }
    static std::string Text(uint16_t pnum)
    {
        char t[40] = {};
        Db_gets(t, pnum);
        return t;
    }
};

TEST_F(EthernetPuts, SettingsInUseAreCopiedBackEvenWhenEmpty)
{
    struct twin {
        uint16_t stack, configured;
        const char* in_use;
    } texts[] = {
        {ethe_default_gateway_stack, ethe_default_gateway, "10.0.0.1"},
        {ethe_network_mask_stack, ethe_network_mask, "255.255.255.0"},
        {ethe_master_ipaddr_stack, ethe_master_ip_addr, "10.0.0.20"},
        {ethe_slave_ipaddr_stack, ethe_slave_ip_addr, ""},
        {ethe_domain_name_stack, ethe_domain_name, "store.example"},
        {ethe_master_name_stack, ethe_master_name, "master"},
        {ethe_slave_name_stack, ethe_slave_name, ""},
    };
    for (const twin& t : texts) {
        ASSERT_EQ(Db_puts("old", t.configured), AOK) << t.configured;
        ASSERT_EQ(Db_puts(t.in_use, t.stack), AOK) << t.stack;
    }
    ASSERT_EQ(Db_putval(1, ethe_using_dhcp), AOK);
    ASSERT_EQ(Db_putval(0, ethe_using_dhcp_ornot_stack), AOK);
    ASSERT_EQ(Db_putval(0, ethe_using_dns), AOK);
    ASSERT_EQ(Db_putval(1, ethe_using_dns_ornot_stack), AOK);
    ether_cfg_back2_curr();
    for (const twin& t : texts) EXPECT_EQ(Text(t.configured), t.in_use) << t.configured;
    EXPECT_EQ(Db_getval(ethe_using_dhcp), 0);
    EXPECT_EQ(Db_getval(ethe_using_dns), 1);
}

// The way into the set-up, the master role and the backup choice each open their own warning,
// all three titled "NetCfg Enter Warning"; the role and the backup choice are stored before their
// dialog opens.
TEST_F(EthernetPuts, EachWarningMemberOpensItsOwnDialog)
{
    const struct {
        const char* name;
        void (*put)();
        uint16_t pnum;  // 0: the member stores nothing
        uint16_t dialog;
        uint16_t text;
    } cases[] = {
        {"way into the set-up", Popup_ether_Cfg_enter_warn, 0, SCN_99_0203, FPH_Changes_Need_A_Restart},
        {"master role", ether_slave_master, ethe_master, SCN_99_0205, FPH_Role_Applies_After_Restart},
        {"backup choice", ether_cfg_backup_confirm, ethe_using_backup, SCN_99_0208, FPH_Backup_Applies_After_Restart},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open({ui_test::Param_field(4, FT_IN, hvac_num_of_ahu)});
        if (c.pnum != 0) {
            ASSERT_EQ(Db_putval(0, c.pnum), AOK);
        }
        line = screen_field_default;
        line.pnum = c.pnum;
        Set_global_v_fld(&line);
        line_value.kind = LINE_KIND_INT;
        line_value.value = 1;
        c.put();
        ASSERT_NE(dialog_screen, nullptr);
        EXPECT_EQ(dialog_screen, Get_screen_rec(c.dialog));
        ASSERT_EQ(Run("advance 1\n"), 0);
        if (c.pnum != 0) {
            EXPECT_EQ(Db_getval(c.pnum), 1);
        }
        std::string shown;
        for (int r = 0; r < 24; ++r) shown += Row(r) + "\n";
        EXPECT_NE(shown.find(Get_phrase(c.text)), std::string::npos) << shown;
        EXPECT_STREQ(dialog_screen->title, "NetCfg Enter Warning");
        Close_dialog();
    }
}

TEST_F(EthernetPuts, BackupFlagIsSetOnceFromTheBackupChoice)
{
    struct row {
        int32_t choice, flag_before, flag_after;
    } rows[] = {{1, 0, 16}, {2, 0, 32}, {3, 0, 1}, {4, 0, 64}, {5, 0, 4}, {6, 0, 117}, {0, 0, 0}, {1, 32, 32}};
    for (const row& r : rows) {
        ASSERT_EQ(Db_putval(r.choice, ethe_bkup_slv), AOK);
        ASSERT_EQ(Db_putval(r.flag_before, ethe_backup_flag), AOK);
        line.pnum = 0;
        ether_backup_slav_dns();
        EXPECT_EQ(Db_getval(ethe_backup_flag), r.flag_after) << r.choice << " over " << r.flag_before;
    }
}

TEST_F(EthernetPuts, UnitResetRecordsItsCause)
{
    ether_reset_unit();
    EXPECT_EQ(Db_getval(rese_last_reset_cause), 10);
    ASSERT_EQ(Run("advance 1\n"), 0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, 830);
}

TEST_F(EthernetPuts, ColdResetOnlyOnConfirmationWarmResetAtOnce)
{
    ASSERT_EQ(Db_putval(12, list_dim1), AOK);
    struct row {
        void (*member)();
        const char* keys;  // script steps after the member
        bool box;
        int sent_count;
    } rows[] = {
        {Request_QR7_Cold_Reset, "", true, 0},
        {Request_QR7_Cold_Reset, "key 2\nadvance 1\n", false, 0},
        {Request_QR7_Cold_Reset, "key 1\nadvance 1\n", false, 1},
        {Request_QR7_Warm_Reset, "advance 1\n", false, 1},
    };
    for (const row& r : rows) {
        sent.clear();
        Open({ui_test::Param_field(4, FT_IN, hvac_num_of_ahu)});
        r.member();
        if (r.box) {
            EXPECT_NE(std::string(msg_box.text).find(Get_phrase(FPH_an_QR7_CM_cold_reset)), std::string::npos);
            ASSERT_EQ(Run("key 5\nadvance 1\n"), 0);
            EXPECT_NE(msg_box.key_callback, nullptr) << "another key leaves the box open";
            Message_box(0, nullptr, nullptr, nullptr);
        }
        ASSERT_EQ(Run(r.keys), 0);
        EXPECT_EQ(int(sent.size()), r.sent_count) << r.keys;
        for (const sent_msg& m : sent) EXPECT_EQ(m.dst & 0xFF, 12);
    }
}

// Confirming the cold reset redraws the screen (level 4) once the query is sent; cancelling
// only closes the box.
TEST_F(EthernetPuts, ColdResetConfirmationRedrawsTheScreen)
{
    ASSERT_EQ(Db_putval(12, list_dim1), AOK);
    const struct {
        uint8_t key;
        uint8_t refresh;
    } cases[] = {{'1', REFRESH_CLEAR}, {'2', 0}};
    for (const auto& c : cases) {
        Open({ui_test::Param_field(4, FT_IN, hvac_num_of_ahu)});
        Request_QR7_Cold_Reset();
        ASSERT_NE(msg_box.key_callback, nullptr);
        refresh_mode = 0;
        msg_box.key_callback(c.key);
        EXPECT_EQ(refresh_mode, c.refresh) << c.key;
        Message_box(0, nullptr, nullptr, nullptr);
        refresh_mode = 0;
    }
}

}  // namespace

// The DHCP and DNS lines store what is typed with no gate in front of them: the unit's
// configuration flag, which no menu line sets, stays 0 throughout.
TEST_F(EthernetPuts, DhcpAndDnsLinesStoreTheTypedValue)
{
    const struct {
        const char* name;
        void (*put)();
        uint16_t pnum;
    } cases[] = {
        {"DHCP line", Save_and_force_config, ethe_using_dhcp},
        {"DNS line", Save_and_force_config_master, ethe_using_dns},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Db_putval(0, ethe_status_o_config), AOK);
        ASSERT_EQ(Db_putval(0, c.pnum), AOK);
        line.pnum = c.pnum;
        line_value.kind = LINE_KIND_INT;
        line_value.value = 1;
        c.put();
        EXPECT_EQ(Db_getval(c.pnum), 1);
        line_value.value = 0;
        c.put();
        EXPECT_EQ(Db_getval(c.pnum), 0);
    }
}

}  // namespace puts_ethernet_test_file
