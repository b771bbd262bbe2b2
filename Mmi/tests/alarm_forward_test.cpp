// The acknowledgement of a ring entry from its detail screen travels to the unit that logs
// alarms, by the logger's mode and the annunciator relay of the entry's class.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "alarms/annunciator.h"
#include "kernel/message.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "network/link_task.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace alarm_forward_test_file {

namespace {

struct forwarded {
    uint16_t kind, src, dst;
    uint8_t flags, option;
    std::vector<uint8_t> payload;
};
std::vector<forwarded> sent;
std::vector<std::vector<uint8_t>> relay_orders;  // payloads of the board relay messages

void Capture_alarm(task_msg* m)
{
    if (Msg_code(m) == 805)
        sent.push_back({Msg_kind(m), Msg_src(m), Msg_dst(m), Msg_flags(m), Msg_rc(m), std::vector<uint8_t>(Msg_payload(m), Msg_payload(m) + Msg_len(m))});
    if (Msg_code(m) == BOARD_RELAY_CODE)
        relay_orders.emplace_back(Msg_payload(m), Msg_payload(m) + Msg_len(m));
    Release_buffer(m, alarmid);
}

class AlarmForward : public ui_test::Ui_task_fixture {
protected:
    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        sent.clear();
        relay_orders.clear();
        ASSERT_TRUE(Set_task_entry(alarmid, Capture_alarm));
    }
};

TEST_F(AlarmForward, LoggerModeChoosesWhichAcknowledgementsTravel)
{
    // Case alarms (class 0) drive relay 2, rack alarms (class 3) relay 1.
    ASSERT_EQ(Db_putval(2, acfg_route_case, 9), AOK);
    ASSERT_EQ(Db_putval(1, acfg_route_rack, 9), AOK);
    const int on_relay_2 = 0;
    const int on_relay_1 = 3;
    ASSERT_EQ(Alarm_class_relay(on_relay_2), 2);
    ASSERT_EQ(Alarm_class_relay(on_relay_1), 1);
    // The message reaches the captured alarm task when it goes to this unit, unit 0.
    ASSERT_EQ(this_unit_addr, 0);
    const int logger = this_unit_addr;
    struct row {
        const char* name;
        int32_t mode;
        int alarm_class;
        int32_t rack_relay;
        bool travels;
        int32_t logger_addr = 0;  // unit 0 is this unit
    } rows[] = {
        {"mode 3, relay 2", 3, on_relay_2, 1, true},
        {"mode 3, relay 1", 3, on_relay_1, 1, false},
        {"mode 1 always", 1, on_relay_1, 1, true},
        {"mode 10, a class with a relay", 10, on_relay_1, 1, true},
        {"mode 10, a class without a relay", 10, on_relay_1, 0, false},
        {"mode 9, relay 1", 9, on_relay_1, 1, false},
        {"mode 9, a class on relay 8", 9, on_relay_1, 8, true},
        // any other mode sends to unit 0 whatever unit is named the logger
        {"mode 0 to unit 0", 0, on_relay_1, 1, true, 5},
        {"mode 11 to unit 0", 11, on_relay_1, 0, true, 5},
    };
    for (const row& r : rows) {
        sent.clear();
        Db_putval(r.rack_relay, acfg_route_rack, 9);
        Db_putval(r.mode, acfg_logger);
        Db_putval(r.logger_addr, acfg_logger_addr);
        Db_putval(1, syst_auth_level, int(this_uconn));
        Db_putval(0x0102, syst_auth_acct_level, int(this_uconn));
        Db_putval(r.alarm_class, alog_class, 4);
        Db_putval(72, alog_lookup, 4);
        Db_putval(1, alog_status, 4);
        Db_putval(7, alog_arg1, 4);
        Db_putval(8, alog_arg2, 4);
        Db_putval(9, alog_arg3, 4);
        Db_putval(0, alog_acknowledge, 4);
        Db_putval(4, alog_count);   // slots 0 to 3 hold the log, slot 3 the newest
        Db_putval(4, alog_cursor);
        Db_putval(3, alog_alarm_detail);
        Set_alarm_acknowledge();
        ASSERT_EQ(Run("advance 1\n"), 0);
        ASSERT_EQ(sent.size(), r.travels ? 1u : 0u) << r.name;
        if (!r.travels) continue;
        EXPECT_EQ(sent[0].dst, uint16_t(logger * 256 + 209)) << r.name;
        // from this unit's user-interface task, class 3 on no port, option 2
        EXPECT_EQ(sent[0].kind, 0) << r.name;
        EXPECT_EQ(sent[0].src, uint16_t(this_unit_addr * 256 + 201)) << r.name;
        EXPECT_EQ(sent[0].flags, 3) << r.name;
        EXPECT_EQ(sent[0].option, 2) << r.name;
        const std::vector<uint8_t> want{uint8_t(this_unit_addr), 72, 0, 3, 7, 8, 9, 1, 2};
        EXPECT_EQ(sent[0].payload, want) << r.name;
    }
    // A user whose account word is 0 still leaves the entry acknowledged (0 means not).
    Db_putval(0, syst_auth_acct_level, int(this_uconn));
    Db_putval(0, alog_acknowledge, 4);
    Set_alarm_acknowledge();
    EXPECT_NE(Db_getval(alog_acknowledge, 4), 0);
}

// An acknowledgement switches every annunciator relay off: an off order for each of the eight
// alarm boards (all hosted by unit 0, this unit), whatever relay the entry's class drives. A
// view-only connection (level 7) is refused in words: no relay order, no acknowledgement,
// nothing forwarded.
TEST_F(AlarmForward, AcknowledgementSwitchesEveryRelayOff)
{
    ASSERT_EQ(Db_putval(2, acfg_route_case, 9), AOK);
    Db_putval(1, acfg_logger);
    Db_putval(0, acfg_logger_addr);
    Db_putval(0, alog_class, 4);
    Db_putval(72, alog_lookup, 4);
    Db_putval(1, alog_status, 4);
    Db_putval(4, alog_count);
    Db_putval(4, alog_cursor);
    Db_putval(3, alog_alarm_detail);

    Db_putval(7, syst_auth_level, int(this_uconn));
    Db_putval(0, alog_acknowledge, 4);
    Set_alarm_acknowledge();
    ASSERT_EQ(Run("advance 1\n"), 0);
    EXPECT_TRUE(relay_orders.empty());
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(Db_getval(alog_acknowledge, 4), 0);
    EXPECT_NE(Row(LCD_ROWS - 1).find("Access Denied! Improper authorization."), std::string::npos)
        << Row(LCD_ROWS - 1);

    Db_putval(1, syst_auth_level, int(this_uconn));
    Db_putval(0x0102, syst_auth_acct_level, int(this_uconn));
    Set_alarm_acknowledge();
    ASSERT_EQ(Run("advance 1\n"), 0);
    EXPECT_EQ(Db_getval(alog_acknowledge, 4), 0x0102);
    // With a logger named (mode 1) each order goes to the board's host and to the logger, both
    // unit 0 here: every board twice, off.
    std::vector<std::vector<uint8_t>> want;
    for (uint8_t board = 1; board <= 8; ++board) {
        want.push_back({0, board});
        want.push_back({0, board});
    }
    EXPECT_EQ(relay_orders, want);
    EXPECT_EQ(sent.size(), 1u);
}

}  // namespace

}  // namespace alarm_forward_test_file
