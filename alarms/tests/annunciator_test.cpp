// Alarm boards and the annunciator panel in virtual time: the routing of classes to boards, the
// hosting unit's bookkeeping of board messages with the relay-on delay, the retrip, the
// internal beeper, the copy to the logging unit and the panel's group, new-alarm and summary
// relays.
#include "hooks/hook_support.h"
#include "alarms/annunciator.h"

#include <gtest/gtest.h>

#include "alarms/alarm_ring.h"
#include "alarms/tests/alarm_task_fixture.h"
#include "kernel/rtim.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace annunciator_test_file {

namespace {

using alarm_task_test::Task_fixture;
using alarm_task_test::board_msg;
using alarm_task_test::sent;

class Annunciator : public Task_fixture {
protected:
    void SetUp() override
    {
        Task_fixture::SetUp();
        // Boards 1..3 hosted here on relays 11..13; the rack group uses board 2.
        for (int b = 1; b <= 3; ++b) Make_relay(glob_oab_board, b, uint8_t(10 + b));
        Store_direct(acfg_route_rack, 2, 9);  // as it stands: the boards are made by hand above
        Start_alarm_task();
        Advance_s(1);
    }
};

TEST_F(Annunciator, ClassesRouteToTheBoardOfTheirGroup)
{
    Db_putval(1, acfg_route_case, 9);
    Db_putval(3, acfg_route_hvac, 9);
    Db_putval(4, acfg_route_syst, 9);
    Db_putval(5, acfg_route_misc, 9);
    Db_putval(6, acfg_route_rpsi, 9);
    Db_putval(9, acfg_route_burg, 9);
    const struct {
        int alarm_class;
        int board;
    } cases[] = {
        {0, 1}, {2, 1}, {26, 1}, {3, 2}, {10, 2}, {23, 2}, {11, 3}, {25, 3}, {12, 4}, {27, 4},
        {13, 5}, {17, 6}, {14, 0}, {18, 0}, {24, 0}, {28, 0}, {-1, 0}, {255, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Alarm_class_relay(c.alarm_class), c.board) << "class " << c.alarm_class;
    Db_putval(9, acfg_route_case, 9);
    EXPECT_EQ(Alarm_class_relay(0), 0) << "a board number beyond 8 routes nowhere";
}

TEST_F(Annunciator, EveryOnMessageDropsTheBoardForTenSeconds)
{
    Board_message(3, 1, 2);
    EXPECT_EQ(Db_getval(alog_unit_has_alarm, 4, 2), 1);
    EXPECT_EQ(Point(12), 0);
    Advance_s(9.9);
    EXPECT_EQ(Point(12), 0);
    Advance_s(0.2);
    EXPECT_EQ(Point(12), 1);
    Board_message(4, 1, 2);
    EXPECT_EQ(Point(12), 0) << "a new alarm re-triggers the board";
    Advance_s(10.1);
    EXPECT_EQ(Point(12), 1);
}

TEST_F(Annunciator, BoardStaysOnWhileAnotherUnitStillFlagsIt)
{
    Db_putval(1, alog_alarm_warning);
    Board_message(3, 1, 2);
    Board_message(5, 1, 2);
    Board_message(6, 1, 1);
    Advance_s(10.1);
    Board_message(3, 0, 2);
    EXPECT_EQ(Point(12), 1);
    EXPECT_EQ(Point(11), 1);
    Board_message(5, 0, 2);
    EXPECT_EQ(Point(12), 0);
    EXPECT_EQ(Point(11), 1);
    EXPECT_EQ(Db_getval(alog_alarm_warning), 1) << "board 1 is still flagged";
    Board_message(6, 0, 1);
    EXPECT_EQ(Point(11), 0);
    EXPECT_EQ(Db_getval(alog_alarm_warning), 0);
}

TEST_F(Annunciator, AnOffMessageInsideTheDelayKeepsTheRelayOff)
{
    Board_message(3, 1, 2);
    Board_message(3, 0, 2);
    Advance_s(20);
    EXPECT_EQ(Point(12), 0);
}

TEST_F(Annunciator, MalformedBoardMessagesAreRefusedAndChangeNothing)
{
    const struct {
        int unit, value, board, len;
    } cases[] = {{10, 1, 2, 2}, {3, 1, 0, 2}, {3, 1, 9, 2}, {3, 1, 2, 3}, {3, 1, 2, 1}};
    for (const auto& c : cases) {
        kernel_test::Log_clear();
        Board_message(c.unit, c.value, c.board, c.len);
        EXPECT_EQ(Log_count("ERROR: board relay message"), 1) << c.unit << " " << c.board;
    }
    Advance_s(15);
    for (int u = 1; u <= 10; ++u)
        for (int b = 1; b <= 8; ++b) EXPECT_EQ(Db_getval(alog_unit_has_alarm, u, b), 0);
    EXPECT_EQ(Point(12), 0);
}

TEST_F(Annunciator, ABoardWhoseEnableInputIsOffIgnoresOnMessages)
{
    Db_putval(1, glob_oab_enable_oi_needed, 2);
    Make_relay(glob_oab_enable_oi, 2, 40);
    Board_message(3, 1, 2);
    Advance_s(11);
    EXPECT_EQ(Db_getval(alog_unit_has_alarm, 4, 2), 0);
    EXPECT_EQ(Point(12), 0);
    Db_putval(1, digi_current_value, BPINDEX, 40);
    Board_message(3, 1, 2);
    Advance_s(11);
    EXPECT_EQ(Point(12), 1);
}

TEST_F(Annunciator, BeeperFollowsItsSelectedBoardsUntilTheyGoOff)
{
    Db_putval(1, acfg_internal_oab_enable);
    Db_putval(0x02, acfg_internal_oab_select);
    Board_message(3, 1, 1);
    Advance_s(11);
    EXPECT_EQ(Beeper_on(), 0) << "board 1 is not followed";
    Board_message(3, 1, 2);
    Advance_s(10.3);
    EXPECT_EQ(Beeper_on(), 1);
    Advance_s(30);
    EXPECT_EQ(Beeper_on(), 1);
    Board_message(3, 0, 2);
    EXPECT_EQ(Beeper_on(), 0);
    Advance_s(30);
    EXPECT_EQ(Beeper_on(), 0);
}

// After the retrip delay the board drops and the warning comes back while its alarm is
// active; the board comes on again only for an alarm that is not acknowledged.
TEST_F(Annunciator, RetripDropsABoardThatStillHasAnActiveAlarm)
{
    Db_putval(1, acfg_oab_retrip_enable);
    Db_putval(1, acfg_oab_retrip_unit);
    Db_putval(2, acfg_oab_retrip_count);
    for (int ack : {0, 7}) {
        Put_ring_entry(0, 24, 4, 1, ack);  // a compressor alarm (rack group, board 2)
        Board_message(0, 1, 2);
        Advance_s(11);
        Board_message(0, 0, 2);
        Db_putval(0, alog_alarm_warning);
        EXPECT_EQ(Point(12), 0);
        Advance_s(119);
        EXPECT_EQ(Db_getval(alog_alarm_warning), 0);
        Advance_s(1.1);
        EXPECT_EQ(Db_getval(alog_alarm_warning), 1);
        Advance_s(19.8);
        EXPECT_EQ(Point(12), 0);
        Advance_s(0.3);
        EXPECT_EQ(Point(12), ack ? 0 : 1) << "acknowledge " << ack;
    }
}

TEST_F(Annunciator, RetripLeavesABoardWithoutAlarmsOff)
{
    Db_putval(1, acfg_oab_retrip_enable);
    Db_putval(0, acfg_oab_retrip_unit);
    Db_putval(5, acfg_oab_retrip_count);
    Board_message(0, 1, 2);
    Advance_s(11);
    Board_message(0, 0, 2);
    Advance_s(60);
    EXPECT_EQ(Point(12), 0);
    EXPECT_EQ(Db_getval(alog_alarm_warning), 0);
}

TEST_F(Annunciator, RelayCallsSendBoardMessagesToTheHostAndTheLogger)
{
    Db_putval(3, acfg_oab_addr, 2);
    Db_putval(1, acfg_logger);
    Db_putval(7, acfg_logger_addr);
    Set_annunciator_relay(1, 4, 0);        // class 4 -> board 2
    Set_annunciator_relay(0, 0, 5);        // board 5 off
    Set_annunciator_relay(1, 14, 0);       // a class without a board: nothing
    Advance_s(0.1);
    // Board 5 is hosted here (unit 0): its off message went to this unit's own task.
    EXPECT_EQ(Board_messages(), std::vector<board_msg>({{3, 1, 2}, {7, 1, 2}, {7, 0, 5}}));
}

TEST_F(Annunciator, AllOffSendsEveryBoardAndGatewaysOnlyEverSwitchOff)
{
    Db_putval(4, acfg_oab_addr, ALL);
    Set_annunciator_relay(0, 0, 0);
    EXPECT_EQ(Board_messages().size(), 8u);
    sent.clear();
    unit_type = UNIT_GATEWAY;
    Set_annunciator_relay(1, 4, 0);
    EXPECT_TRUE(Board_messages().empty());
    Set_annunciator_relay(0, 4, 3);
    EXPECT_EQ(Board_messages().size(), 8u) << "a gateway switches every board off";
    unit_type = UNIT_CONTROLLER;
}

TEST_F(Annunciator, ReleaseSwitchesOffOnlyBoardsNoUnacknowledgedAlarmNeeds)
{
    Db_putval(4, acfg_oab_addr, ALL);
    Db_putval(1, acfg_route_case, 9);
    Db_putval(1, alog_alarm_warning);
    Put_ring_entry(0, 24, 4, 1);           // active, unacknowledged, board 2
    Put_ring_entry(1, 1, 0, 0);            // cleared, board 1
    Release_alarm_relay(0);
    EXPECT_EQ(Board_messages(), std::vector<board_msg>({{4, 0, 1}}));
    sent.clear();
    Release_alarm_relay(4);
    EXPECT_TRUE(Board_messages().empty()) << "board 2 still has its alarm";
    Db_putval(9, alog_acknowledge, 1);
    Release_alarm_relay(4);
    EXPECT_EQ(Board_messages().size(), 8u);
    EXPECT_EQ(Db_getval(alog_alarm_warning), 0);
}

class Panel : public Task_fixture {
protected:
    void SetUp() override
    {
        Task_fixture::SetUp();
        for (int n = 1; n <= 9; ++n) {
            Make_relay(acfg_annun_relay, n, uint8_t(20 + n));
            Db_putval(20 + n, acfg_annun_relay, n);
        }
        Db_putval(1, acfg_annunciator_enable);
        Db_putval(30, acfg_relay_delay, 1);
        Db_putval(0, acfg_relay_delay_units, 1);
        Db_putval(1, acfg_relay_delay, 2);
        Db_putval(1, acfg_relay_delay_units, 2);
        // The clock task keeps the running seconds that the delays compare.
        Rtim_install();
        Send_start(rtcid);
        Start_alarm_task();
    }
    void TearDown() override
    {
        Rtim_install();
        Task_fixture::TearDown();
    }
    // No active alarm: one step switches every relay off and forgets the statuses.
    static void Clear_panel()
    {
        Db_putval(0, alog_status, 1);
        Advance_s(3);
    }
    static std::string Relays()
    {
        std::string s;
        for (int n = 1; n <= 9; ++n) s += char('0' + Point(uint8_t(20 + n)));
        return s;
    }
};

TEST_F(Panel, GroupRelaysFollowTheSelectionsOfTheActiveAlarms)
{
    // Case 1 of circuit 2 in group 1 is watched by analog sensor 17.
    Db_putval(17, rfct_case_temp, 1, 2, 1);
    Db_putval(0x05, rfct_ht_mon_annun_rlys_sel, BPINDEX, 17);
    Db_putval(0x02, rfct_lt_mon_annun_rlys_sel, BPINDEX, 17);
    Db_putval(0x08, octl_gn_comm_annun_rlys_sel, BPINDEX, 33);
    Db_putval(2, almg_generic_qr7, 40, 5);
    Db_putval(0x20, octl_gn_annun_rlys_sel, 40, 5);
    Db_putval(1, almg_generic_qr7, 41, 5);
    Db_putval(0x10, octl_gn_annun_rlys_sel, 41, 5);
    const struct {
        int type, a1, a2, a3;
        const char* relays;  // 1..9 after the step (7 is the new-alarm pulse)
    } cases[] = {
        {38, 1, 2, 1, "101000100"},
        {39, 1, 2, 1, "010000100"},
        {69, 17, 33, 0, "000100100"},
        {69, 5, 33, 0, "000000100"},   // not a generic node: neither group nor other
        {206, 40, 5, 0, "000001100"},
        {206, 41, 5, 0, "000000100"},  // a log-only device alarm selects nothing
        {24, 1, 1, 0, "000000101"},    // any other type is an other alarm
    };
    for (const auto& c : cases) {
        Clear_panel();
        Put_ring_entry(0, c.type, 3, 1, 0, c.a1, c.a2, c.a3);
        Advance_s(3);
        EXPECT_EQ(Relays(), c.relays) << "type " << c.type << " " << c.a1;
    }
}

TEST_F(Panel, NewAlarmPulseAndSummaryRelayRunOnTheirDelays)
{
    Put_ring_entry(0, 24, 4, 1);
    Advance_s(3);
    EXPECT_EQ(Relays(), "000000101");
    // Delay 1 is 30 s from the step that first sees relay 7 on; steps come every 3 s.
    Advance_s(27);
    EXPECT_EQ(Point(27), 1);
    Advance_s(6);
    EXPECT_EQ(Point(27), 0);
    EXPECT_EQ(Point(29), 1) << "the other-alarm relay stays on";
    // Summary: relay 9 and a group relay on for longer than delay 2 (one minute).
    Db_putval(11, rfct_case_temp, 1, 1, 1);
    Db_putval(0x01, rfct_ht_mon_annun_rlys_sel, BPINDEX, 11);
    Put_ring_entry(1, 38, 9, 1, 0, 1, 1, 1);
    Advance_s(3);
    EXPECT_EQ(Relays(), "100000101");
    Advance_s(57);
    EXPECT_EQ(Point(28), 0);
    Advance_s(6);
    EXPECT_EQ(Point(28), 1);
    // Clearing the group alarm drops the summary at the next step.
    Db_putval(0, alog_status, 2);
    Advance_s(3);
    EXPECT_EQ(Point(21), 0);
    EXPECT_EQ(Point(28), 0);
    Db_putval(0, alog_status, 1);
    Advance_s(3);
    EXPECT_EQ(Relays(), "000000000");
}

TEST_F(Panel, NothingIsSwitchedWhileThePanelIsNotInUse)
{
    Db_putval(0, acfg_annunciator_enable);
    Put_ring_entry(0, 24, 4, 1);
    Advance_s(10);
    EXPECT_EQ(Relays(), "000000000");
}

}  // namespace

// Clearing the alarm log first switches off the relay of every board hosted here (relays 11..13),
// without a refused write.
TEST_F(Annunciator, ClearingTheLogSwitchesTheHostedBoardRelaysOff)
{
    for (int bp = 11; bp <= 13; ++bp) ASSERT_EQ(Db_putval(1, digi_current_value, BPINDEX, bp), AOK);
    kernel_test::Log_clear();
    Clear_alarm_log(1);
    for (int bp = 11; bp <= 13; ++bp) EXPECT_EQ(Db_getval(digi_current_value, BPINDEX, bp), 0) << "relay " << bp;
    EXPECT_EQ(kernel_test::Log_count("ERROR"), 0);
}

}  // namespace annunciator_test_file
