// The command channels and the system parameter hooks: global command codes run once and are
// negated, unknown codes refused; the text commands; the audit ring and the login entries;
// the address entries' markers; building hours; the screen refresh request; the pending
// calculated points a status change marks; the board-point numbering check.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "hooks/auth_hooks.h"
#include "hooks/bp_num_hook.h"
#include "hooks/global_command_hook.h"
#include "hooks/system_hooks.h"
#include "Database/pnum.h"
#include "Database/point_tables.h"
#include "Mmi/screens.h"
#include "ids/screens.h"
#include "kernel/bytes.h"
#include "kernel/message.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "kernel/tests/kernel_fixture.h"
#include "network/link_task.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace system_hooks_test_file {

namespace {

std::vector<std::vector<uint8_t>> sent;  // payloads the network link task received

// Every message any task received: the task, its addresses, code and payload.
struct received_msg {
    int task;
    uint16_t src, dst, code;
    std::vector<uint8_t> payload;
};
std::vector<received_msg> received;

template <int Id>
void Recording_entry(task_msg* msg)
{
    Mark_task_running(Id);
    if (Id == 219) sent.emplace_back(Msg_payload(msg), Msg_payload(msg) + Msg_len(msg));
    received.push_back({Id, Msg_src(msg), Msg_dst(msg), Msg_code(msg),
                        std::vector<uint8_t>(Msg_payload(msg), Msg_payload(msg) + Msg_len(msg))});
    Release_buffer(msg, Id);
}

template <int... I>
void Install_recorders(std::integer_sequence<int, I...>)
{
    (Set_task_entry(200 + I, &Recording_entry<200 + I>), ...);
}

class SystemHooks : public kernel_test::Kernel_fixture {
protected:
    void SetUp() override
    {
        Kernel_fixture::SetUp();
        std::memset(db_change_hook_override, 0, sizeof db_change_hook_override);
        this_unit_addr = 1;
        rs485_or_eth485 = 0;
        Install_recorders(std::make_integer_sequence<int, 35>{});
        Kernel_start();
        sent.clear();
        received.clear();
        current_screen = nullptr;
        refresh_mode = 0;
    }
    void TearDown() override
    {
        std::memset(db_change_hook_override, 0, sizeof db_change_hook_override);
        this_unit_addr = 0;
        current_screen = nullptr;
        Kernel_fixture::TearDown();
    }
    static int Command(std::vector<uint32_t> words)
    {
        uint8_t rec[32] = {};
        for (size_t i = 0; i < words.size() && i < 8; ++i) put_u32le(rec + 4 * i, words[i]);
        return Gl_puta(rec, dbsy_global_command);
    }
    static int32_t Stored_word(int i)
    {
        uint8_t rec[32] = {};
        Db_geta(rec, dbsy_global_command);
        return int32_t(get_u32le(rec + 4 * i));
    }
    static std::string Text(uint16_t pnum)
    {
        char t[64] = {};
        Db_gets(t, pnum);
        return t;
    }
};

TEST_F(SystemHooks, GlobalCommandsRunOnceAndAreNegated)
{
    EXPECT_EQ(Command({2, 1}), AOK);
    EXPECT_EQ(Stored_word(0), -2);
    EXPECT_EQ(Stored_word(1), 1);
    // The same command again differs from the negated record, so it runs again.
    EXPECT_EQ(Command({2, 1}), AOK);
    EXPECT_EQ(Stored_word(0), -2);

    const struct {
        std::vector<uint32_t> record;
    } refused[] = {{{5}}, {{0}}, {{99, 1}}, {{21, 97, 0, 0}}, {{21, 1, 249, 0}}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.record[0]);
        EXPECT_EQ(Command(c.record), VAL);
        EXPECT_EQ(Stored_word(0), -2);
    }

    // Access reset: the codes to their defaults, account 1 of every code at level 50.
    const int32_t code = 2468;
    Db_puti(&code, syst_auth_codes, 3);
    Db_putval(11, syst_acct_codes, 3, 1);
    Db_putval(12, syst_acct_codes, 3, 2);
    EXPECT_EQ(Command({31}), AOK);
    EXPECT_EQ(Stored_word(0), -31);
    EXPECT_EQ(Db_getval(syst_auth_codes, 3), 0);
    EXPECT_EQ(Db_getval(syst_acct_codes, 3, 1), 50);
    EXPECT_EQ(Db_getval(syst_acct_codes, 7, 1), 50);
    EXPECT_EQ(Db_getval(syst_acct_codes, 3, 2), 0);
}

// A log clear for every unit on the controller of unit 0 clears its own log and hands the
// record on with mode 3; on another unit the mode stays 4. Both go out as a 44-byte change.
TEST_F(SystemHooks, AlarmLogClearGoesToTheNetwork)
{
    for (int unit : {0, 1}) {
        SCOPED_TRACE(unit);
        sent.clear();
        this_unit_addr = unit;
        ASSERT_EQ(Command({11, 4}), AOK);
        const uint32_t mode = unit == 0 ? 3 : 4;
        EXPECT_EQ(Stored_word(0), -11);
        EXPECT_EQ(uint32_t(Stored_word(1)), mode);
        ASSERT_EQ(sent.size(), 1u);
        ASSERT_EQ(sent[0].size(), 44u);
        EXPECT_EQ(get_u16le(sent[0].data() + 2), dbsy_global_command);
        EXPECT_EQ(get_u32le(sent[0].data() + 12), 11u);
        EXPECT_EQ(get_u32le(sent[0].data() + 16), mode);
    }
    sent.clear();
    EXPECT_EQ(Command({11, 2}), AOK);
    EXPECT_TRUE(sent.empty());
}

// A new data update time of a room controller goes to the controller's node at once, as one
// object-control record (object 238, a 16-bit value); a unit without a node sends nothing.
TEST_F(SystemHooks, ARoomControllersUpdateTimeGoesToItsNode)
{
    struct Addr_back {
        int saved = this_38_addr;
        ~Addr_back() { this_38_addr = saved; }
    } back;
    this_38_addr = 1;
    Bdpt_num_hook_reset();
    Db_rebuild_points();
    ASSERT_EQ(Db_putval(3, hvac_num_of_ahu), AOK);
    ASSERT_EQ(Db_putval(2, hvac_cntl_mthd, 3), AOK);
    ASSERT_EQ(Db_putval(7, 0, rtc_addr, 3), AOK);
    ASSERT_EQ(Db_getval(0, rtc_addr, 3), 7);
    received.clear();
    ASSERT_EQ(Db_putval(300, rtc_init_data_update_time, 3), AOK);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].dst, 1 * 256 + 7);
    EXPECT_EQ(received[0].src, 1 * 256 + 201);
    EXPECT_EQ(received[0].code, 254);
    EXPECT_EQ(received[0].payload, (std::vector<uint8_t>{238, 300 & 0xFF, 300 >> 8}));

    received.clear();
    ASSERT_EQ(Db_putval(0, rtc_addr, 2), AOK);
    ASSERT_EQ(Db_putval(300, rtc_init_data_update_time, 2), AOK);
    EXPECT_TRUE(received.empty()) << "unit 2 has no room controller node";
}

TEST_F(SystemHooks, TextCommandsEmptyThemselvesFirst)
{
    // hist_backup_interval defaults to 5.
    Db_putval(9, hist_backup_interval);
    const struct {
        const char* text;
        int32_t hist_after;
    } cases[] = {
        {"DBINIT   \t", 9},
        {"UNKNOWN", 9},
        {"DBINIT hist_", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Gl_puts(c.text, dbsy_simple_global_command), AOK);
        EXPECT_EQ(Text(dbsy_simple_global_command), "");
        EXPECT_EQ(Db_getval(hist_backup_interval), c.hist_after);
    }
}

TEST_F(SystemHooks, ClearingTheAuditTrailLeavesOneHeadForTheCurrentUser)
{
    const uint8_t date[5] = {26, 12, 14, 9, 30};
    Db_puta(date, audu_ymdhm_auth, 1);
    Db_putval(0x0305, audu_level, 1);
    Db_putval(2, audu_origin, 1);
    const uint8_t filler[11] = {255, 0, 9, 1, 1, 1, 1, 1, 0, 0, 0};
    for (int b = 1; b <= 5; ++b) Db_puta(filler, audt_blocks, b);
    ASSERT_EQ(Db_getval(audt_next_bnum), 6);

    ASSERT_EQ(Db_puts("CLEARAUDITTRAIL", dbsy_simple_global_command), AOK);
    uint8_t head[11] = {};
    Db_geta(head, audt_blocks, 1);
    const std::vector<uint8_t> expected = {255, 0, 1, 26, 12, 14, 9, 30, 3, 5, 2};
    EXPECT_EQ(std::vector<uint8_t>(head, head + 11), expected);
    EXPECT_EQ(Db_getval(audt_next_bnum), 2);
    EXPECT_EQ(Db_getval(audu_final_anum, 1), 1);
    EXPECT_EQ(Db_getval(audu_first_anum, 1), 1);
    EXPECT_EQ(Db_getval(audu_level, 1), 0x0305);
}

// Clearing the audit trail and a logout redraw the Authorization screen, which shows the audit
// languages and the log-off line; another screen is left as it is.
TEST_F(SystemHooks, AuditResetAndLogoutRedrawTheAuthorizationScreen)
{
    const struct {
        uint16_t shown;
        uint8_t after;
    } cases[] = {{SCN_05_0101, REFRESH_CLEAR}, {SCN_ALARM_MENU, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        current_screen_id = c.shown;
        refresh_mode = 0;
        ASSERT_EQ(Db_puts("CLEARAUDITTRAIL", dbsy_simple_global_command), AOK);
        EXPECT_EQ(refresh_mode, c.after) << "audit reset";
        refresh_mode = 0;
        ASSERT_EQ(Db_putval(0, syst_auth_acct_level, 1), AOK);
        EXPECT_EQ(refresh_mode, c.after) << "logout";
    }
    current_screen_id = SCN_FIRST;
}

TEST_F(SystemHooks, TheAuditRingWrapsAfterItsLastBlock)
{
    const uint8_t text[11] = {1};
    Db_puta(text, audt_blocks, 3000);
    EXPECT_EQ(Db_getval(audt_is_wrapped), 1);
    EXPECT_EQ(Db_getval(audt_next_bnum), 1);
}

// A login moves the audit user table down one row and heads a new entry; only one partner
// connection is logged in at a time; a logout is always accepted.
TEST_F(SystemHooks, LoginsShiftTheUserTable)
{
    for (int i = 1; i <= 15; ++i) Db_putval(100 + i, audu_first_anum, i);
    Db_putval(41, audu_final_anum, 1);
    Db_putval(1, syst_uconn_info, 1);
    ASSERT_EQ(Db_putval(0x0201, syst_auth_acct_level, 1), AOK);
    EXPECT_EQ(Db_getval(audu_first_anum, 1), 42);
    EXPECT_EQ(Db_getval(audu_first_anum, 2), 101);
    EXPECT_EQ(Db_getval(audu_first_anum, 15), 114);
    EXPECT_EQ(Db_getval(audu_level, 1), 0x0201);
    EXPECT_EQ(Db_getval(syst_auth_level, 1), 1);
    EXPECT_EQ(Db_getval(audu_final_anum, 1), 42);

    Db_putval(101, syst_uconn_info, 2);
    EXPECT_EQ(Db_putval(0x0301, syst_auth_acct_level, 2), VAL);
    EXPECT_EQ(Db_putval(0, syst_auth_acct_level, 2), AOK);
    EXPECT_EQ(Db_putval(0, syst_auth_acct_level, 1), AOK);
}

TEST_F(SystemHooks, AddressEntriesThatDoNotParseShowTheirMarker)
{
    const struct {
        uint16_t pnum;
        const char* text;
        const char* stored;
    } cases[] = {
        {ethe_master_ip_addr, "192.168.1.20", "192.168.1.20"},
        {ethe_master_ip_addr, "192.168.1", "Error Address"},
        {ethe_slave_ip_addr, "192.168.1.300", "Error Address"},
        {ethe_slave_ip_addr, "255.255.255.255", "Error Address"},
        {ethe_master_ip_addr, "ERROR", "ERROR"},
        {ethe_master_ip_addr, "   ", "   "},
        {ethe_default_gateway, "10.0.0", "Error Gateway"},
        {ethe_default_gateway, "10.0.0.1", "10.0.0.1"},
        {ethe_network_mask, "255.255.255.0", "255.255.255.0"},
        {ethe_network_mask, "255.255.0.0", "255.255.0.0"},
        {ethe_network_mask, "0.0.0.0", "0.0.0.0"},
        {ethe_network_mask, "255.0.255.0", "Error Netmask"},
        {ethe_network_mask, "255.255.255.255", "Error Netmask"},
        {ethe_network_mask, "255.255.255.1", "Error Netmask"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Db_puts(c.text, c.pnum), AOK);
        EXPECT_EQ(Text(c.pnum), c.stored);
    }
}

TEST_F(SystemHooks, BuildingHoursOpenBeforeTheyClose)
{
    const struct {
        int open, closed;
        uint16_t written;
        int status;
    } cases[] = {
        {1700, 1700, syst_building_hours_open, VAL},
        {800, 1700, syst_building_hours_open, AOK},
        {1800, 0, syst_building_hours_open, AOK},
        {1800, 1700, syst_building_hours_closed, VAL},
        {1800, 0, syst_building_hours_closed, AOK},
        {800, 2100, syst_building_hours_closed, AOK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.open << "-" << c.closed);
        Db_putval(0, syst_building_hours_open, 3);
        Db_putval(0, syst_building_hours_closed, 3);
        if (c.written == syst_building_hours_open) {
            Db_putval(c.closed, syst_building_hours_closed, 3);
            EXPECT_EQ(Db_putval(c.open, syst_building_hours_open, 3), c.status);
        } else {
            Db_putval(c.open, syst_building_hours_open, 3);
            EXPECT_EQ(Db_putval(c.closed, syst_building_hours_closed, 3), c.status);
        }
    }
}

// Code = level x 1000000 + group x 10000 + number, either sign; the level only rises.
TEST_F(SystemHooks, RefreshRequestsNameTheShownScreen)
{
    screen_rec shown{};
    shown.group = 5;
    shown.number = 101;
    current_screen = &shown;
    const struct {
        int32_t code;
        uint8_t before, after;
    } cases[] = {
        {4050101, 0, 4}, {-3050101, 0, 3}, {2050101, 4, 4}, {4050102, 0, 0}, {4060101, 0, 0}, {1050101, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        refresh_mode = c.before;
        EXPECT_EQ(Db_putval(c.code, dbsy_global_mmi_refresh), AOK);
        EXPECT_EQ(refresh_mode, c.after);
        // Runs again for the same value.
        refresh_mode = c.before;
        Db_putval(c.code, dbsy_global_mmi_refresh);
        EXPECT_EQ(refresh_mode, c.after);
    }
}

// A status change ORs the first three words of the element's recalculation mask into the
// pending calculated points; the other words stay.
TEST_F(SystemHooks, StatusChangesMarkTheirCalculatedPoints)
{
    Db_putval(int32_t(0x80000001u), cal_recalc_per_calpt, 7, 1);
    Db_putval(0x00010000, cal_recalc_per_calpt, 7, 3);
    Db_putval(0x0F, cal_recalc_per_calpt, 7, 4);
    Db_putval(0x100, dbsy_calc_pt_pending, 3);
    ASSERT_EQ(Db_putval(1, dbsy_point_status_cal, 7), AOK);
    EXPECT_EQ(uint32_t(Db_getval(dbsy_calc_pt_pending, 1)), 0x80000001u);
    EXPECT_EQ(Db_getval(dbsy_calc_pt_pending, 2), 0);
    EXPECT_EQ(Db_getval(dbsy_calc_pt_pending, 3), 0x00010100);
    EXPECT_EQ(Db_getval(dbsy_calc_pt_pending, 4), 0);
    // Writing the same status again marks nothing.
    Db_putval(0, dbsy_calc_pt_pending, ALL);
    Db_putval(1, dbsy_point_status_cal, 7);
    EXPECT_EQ(Db_getval(dbsy_calc_pt_pending, 1), 0);
}

// A device node is listed in the point list with point 0; the walk of "CLEARNODESTATUSES" goes
// past it to the nodes and calculated points listed after it.
TEST_F(SystemHooks, ClearingNodeStatusesWalksPastDeviceNodes)
{
    // A case controller at node 7 (slot 1), a meter at node 3 (slot 2), and calculated point 5,
    // which has a unit but no board point (listed last).
    auto store_number = [](uint16_t pnum, int slot, uint16_t number) {
        put_u16ne(pdef[Db_pidx(pnum)].value + 2 * (slot - 1), number);
    };
    store_number(dbsy_octl_52_bdpt_num, 1, 7);
    store_number(dbsy_octl_em_bdpt_num, 2, 3);
    pdef[Db_pidx(cal_formula_units)].value[4] = 2;
    Db_rebuild_points();
    const uint8_t* list = pdef[Db_pidx(dbsy_point_list)].value;
    ASSERT_EQ(list[0], 4);  // the case controller first, its point byte 0
    ASSERT_EQ(list[6], 0);
    ASSERT_FALSE(Point_list_end(list));
    ASSERT_EQ(list[8 + 0], 6);
    ASSERT_EQ(list[16 + 6], 5);
    ASSERT_TRUE(Point_list_end(list + 24));

    ASSERT_EQ(Db_putval(1, dbsy_node_status, 5, 7), AOK);
    ASSERT_EQ(Db_putval(1, dbsy_node_status, 7, 3), AOK);
    ASSERT_EQ(Db_putval(1, dbsy_point_status_cal, 5), AOK);
    ASSERT_EQ(Db_putval(1, dbsy_node_status, 5, 8), AOK);  // not listed: back to its default
    EXPECT_EQ(Gl_puts("CLEARNODESTATUSES", dbsy_simple_global_command), AOK);
    EXPECT_EQ(Db_getval(dbsy_node_status, 5, 7), 2);
    EXPECT_EQ(Db_getval(dbsy_node_status, 7, 3), 2);
    EXPECT_EQ(Db_getval(dbsy_point_status_cal, 5), 2);
    EXPECT_EQ(Db_getval(dbsy_node_status, 5, 8), 0);
}

TEST_F(SystemHooks, NumberingChangeIsRefusedWhilePointsOfTheOldOneExist)
{
    Db_putval(0, uwjo_legacy_iotype);
    // A board point of the old numbering, stored straight into its slot.
    const int pidx = Db_pidx(dbsy_digi_oi_bdpt_num);
    uint8_t* slots = pdef[pidx].value;
    const uint16_t saved = get_u16ne(slots);
    put_u16ne(slots, 503);
    EXPECT_EQ(Db_putval(1, uwjo_legacy_iotype), VAL);
    EXPECT_EQ(Db_getval(uwjo_legacy_iotype), 0);
    put_u16ne(slots, saved);
    Db_putval(20, dbsy_bp_iotyp);
    EXPECT_EQ(Db_putval(1, uwjo_legacy_iotype), AOK);
    EXPECT_EQ(Db_getval(dbsy_bp_iotyp), 0);
}

TEST_F(SystemHooks, TheConnectionTableFollowsThisUnit)
{
    Db_putval(7, syst_uconn_info, 1);
    EXPECT_EQ(this_38_addr, 7);
    Db_putval(45, syst_uconn_info, 3);
    Db_putval(9, syst_uconn_vals, 3, 2);
    EXPECT_EQ(Db_getval(syst_num_of_connected_units), 2);
    Db_putval(255, syst_uconn_info, 3);
    EXPECT_EQ(Db_getval(syst_uconn_vals, 3, 2), 0);
    EXPECT_EQ(Db_getval(syst_num_of_connected_units), 1);
    this_38_addr = 0;
}

}  // namespace

}  // namespace system_hooks_test_file
