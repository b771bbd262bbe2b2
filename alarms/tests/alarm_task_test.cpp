// The alarm task in virtual time: its two-phase start, the once-a-second countdowns, the
// suspension of alarms, the test alarm, the dispatch of data messages and a timer tick that
// finds no free buffer.
#include "alarms/alarm_task.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "Database/pdef.h"
#include "alarms/alarm_config.h"
#include "alarms/point_alarm.h"
#include "alarms/tests/alarm_task_fixture.h"
#include "network/param_changes.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace alarm_task_test_file {

namespace {

using alarm_task_test::Task_fixture;

class AlarmTask : public Task_fixture {};

TEST_F(AlarmTask, FirstStartCreatesTheTimersAndOnlyTheSecondRunsThem)
{
    Db_putval(1, acfg_enable, 1);
    Db_putval(3, acfg_trip_timer, 1);

    Send_start();
    const alrm_view created = Alrm_state();
    EXPECT_TRUE(created.timers_created);
    EXPECT_FALSE(created.running);
    EXPECT_EQ(Timer_remaining(created.one_second_timer), 0);
    Advance_s(10);
    EXPECT_EQ(Db_getval(acfg_trip_timer, 1), 3) << "no cycle runs before the second start";

    Send_start();
    EXPECT_TRUE(Alrm_state().running);
    Advance_s(1.0);  // the first tick comes 10 ticks after the start
    EXPECT_EQ(Db_getval(acfg_trip_timer, 1), 2);
    Advance_s(5);
    EXPECT_EQ(Db_getval(acfg_trip_timer, 1), 0);
    EXPECT_EQ(Db_getval(acfg_pend_start, 1), 1);
}

TEST_F(AlarmTask, GatewayModeLeavesTheTaskUnstarted)
{
    unit_type = UNIT_GATEWAY;
    Start_alarm_task();
    EXPECT_FALSE(Alrm_state().timers_created);
}

// The countdowns of one second tick, element by element: (action, start) -> after 3 s.
TEST_F(AlarmTask, AlarmDelaysCountOnlyForActiveEntriesAndStopAtZero)
{
    struct {
        int action;
        int32_t start;
        int32_t after;
        int32_t pend;
    } cases[] = {
        {2, 10, 7, 0},
        {3, 2, 0, 1},                     // runs out and marks the delay over
        {2, 0, 0, 0},                     // an expired delay stays 0
        {0, 10, 10, 0},                   // disabled entries stand still
        {5, 10, 10, 0},                   // and entries that raise nothing
        {2, ACFG_TIMER_IDLE, ACFG_TIMER_IDLE, 0},
        {2, -4, -4, 0},                   // a damaged value is left alone
    };
    int k = 1;
    for (const auto& c : cases) {
        Db_putval(c.action, acfg_enable, k);
        Db_putval(c.start, acfg_trip_timer, k);
        ++k;
    }
    Start_alarm_task();
    Advance_s(3.5);
    k = 1;
    for (const auto& c : cases) {
        EXPECT_EQ(Db_getval(acfg_trip_timer, k), c.after) << "entry " << k;
        EXPECT_EQ(Db_getval(acfg_pend_start, k), c.pend) << "entry " << k;
        ++k;
    }
}

TEST_F(AlarmTask, OverrideHoldOffsAndDialDelaysGoIdleWhenTheyRunOut)
{
    Db_putval(3, alma_override_timer, BPINDEX, 7);
    Db_putval(ACFG_TIMER_IDLE, alma_override_timer, BPINDEX, 8);
    Db_putval(2, comm_phone_dial_delay, 1);
    Db_putval(50, comm_phone_dial_delay, 2);
    Start_alarm_task();
    Advance_s(2.5);
    EXPECT_EQ(Db_getval(alma_override_timer, BPINDEX, 7), 1);
    EXPECT_EQ(Db_getval(comm_phone_dial_delay, 1), 0xFFFF);
    EXPECT_EQ(Db_getval(comm_phone_dial_delay, 2), 48);
    Advance_s(1);
    EXPECT_EQ(Db_getval(alma_override_timer, BPINDEX, 7), ACFG_TIMER_IDLE);
    EXPECT_EQ(Db_getval(alma_override_timer, BPINDEX, 8), ACFG_TIMER_IDLE);
}

// Countdowns arrive by every route that stores values, not only by the alarm module's own
// writes: a restored image or a received block puts them straight into the stored values. The
// first and last alarm entries and case hold-offs 1 and 120 stored that way count down too; a
// stale hold-off (0 or below) goes idle on the next tick.
TEST_F(AlarmTask, CountdownsStoredByAnyRouteAreCountedToTheLastEntry)
{
    auto* trip = reinterpret_cast<int32_t*>(Param_values(acfg_trip_timer));
    auto* hold = reinterpret_cast<int32_t*>(Param_values(alma_override_timer));
    for (int k : {1, ACFG_ENTRY_COUNT}) {
        Db_putval(2, acfg_enable, k);
        trip[k - 1] = 5;
    }
    hold[0] = 5;
    hold[119] = 5;
    hold[1] = 0;
    hold[2] = -3;
    Start_alarm_task();
    Advance_s(2.5);
    for (int k : {1, ACFG_ENTRY_COUNT}) EXPECT_EQ(Db_getval(acfg_trip_timer, k), 3) << "entry " << k;
    EXPECT_EQ(Db_getval(alma_override_timer, BPINDEX, 1), 3);
    EXPECT_EQ(Db_getval(alma_override_timer, BPINDEX, 120), 3);
    EXPECT_EQ(Db_getval(alma_override_timer, BPINDEX, 2), ACFG_TIMER_IDLE);
    EXPECT_EQ(Db_getval(alma_override_timer, BPINDEX, 3), ACFG_TIMER_IDLE);
}

TEST_F(AlarmTask, SuspensionHoldsTheDelaysAndEndsWhenItsTimerRunsOut)
{
    Db_putval(2, acfg_enable, 1);
    Db_putval(20, acfg_trip_timer, 1);
    Db_putval(1, acfg_suspend);
    Db_putval(3, acfg_suspend_timer);
    Start_alarm_task();
    Advance_s(2.5);
    EXPECT_EQ(Db_getval(acfg_suspend), 1);
    EXPECT_EQ(Db_getval(acfg_suspend_timer), 1);
    EXPECT_EQ(Db_getval(acfg_trip_timer, 1), 20) << "delays stand still while suspended";
    Advance_s(1);
    EXPECT_EQ(Db_getval(acfg_suspend), 0);
    EXPECT_EQ(Db_getval(acfg_suspend_timer), ACFG_TIMER_IDLE);
    Advance_s(2);
    EXPECT_EQ(Db_getval(acfg_trip_timer, 1), 18);
}

TEST_F(AlarmTask, SuspensionWithAnIdleTimerLastsUntilItIsSwitchedOff)
{
    Db_putval(1, acfg_suspend);
    Db_putval(ACFG_TIMER_IDLE, acfg_suspend_timer);
    Start_alarm_task();
    Advance_s(3600);
    EXPECT_EQ(Db_getval(acfg_suspend), 1);
    Db_putval(0, acfg_suspend);
    Db_putval(2, acfg_enable, 1);
    Db_putval(20, acfg_trip_timer, 1);
    Advance_s(1);
    EXPECT_EQ(Db_getval(acfg_trip_timer, 1), 19);
}

TEST_F(AlarmTask, ReturnedMessagesAreRecordedInTheInformationRingAndOtherCodesDropped)
{
    Start_alarm_task();
    const int before = Db_getval(almi_count);
    Send_to_alarm_task(MSG_KIND_DATA, 840, 0x0300 + 212, 'P', {});
    EXPECT_EQ(Db_getval(almi_count), before + 1);
    EXPECT_EQ(Db_getval(almi_stat, 1), 9);
    // Unknown codes, the modem's and printer's answers (no dial-out in this form) change
    // nothing and every buffer comes back.
    Send_to_alarm_task(MSG_KIND_DATA, 123, 0x0300 + 209, 0, {1, 2, 3});
    Send_to_alarm_task(MSG_KIND_DATA, 842, 0x0300 + 212, '0', {});
    Send_to_alarm_task(MSG_KIND_DATA, 809, 0x0300 + 210, 'S', {});
    Send_to_alarm_task(99, 0, 0, 0, {});
    EXPECT_EQ(Db_getval(almi_count), before + 1);
    EXPECT_EQ(task_queue_len, 0);
}

TEST_F(AlarmTask, TheLastSenderIsKeptWhileBufferStatisticsAreOn)
{
    Start_alarm_task();
    Send_to_alarm_task(MSG_KIND_DATA, 123, 0x0412, 0, {});
    EXPECT_EQ(Db_getval(acfg_last_msg_from), 0);
    Db_putval(1, syst_bufstats_enable_pc);
    Send_to_alarm_task(MSG_KIND_DATA, 123, 0x0412, 0, {});
    EXPECT_EQ(Db_getval(acfg_last_msg_from), 0x0412);
}

bool No_buffer() { return true; }

TEST_F(AlarmTask, ATickWithoutABufferComesLateInsteadOfNever)
{
    Db_putval(2, acfg_enable, 1);
    Db_putval(100, acfg_trip_timer, 1);
    Start_alarm_task();
    Advance_s(1.5);
    EXPECT_EQ(Db_getval(acfg_trip_timer, 1), 99);
    Set_buffer_alloc_fail_hook(No_buffer);
    Advance_s(5);
    EXPECT_EQ(Db_getval(acfg_trip_timer, 1), 99);
    Set_buffer_alloc_fail_hook(nullptr);
    Advance_s(0.2);
    EXPECT_EQ(Db_getval(acfg_trip_timer, 1), 98) << "the late tick re-arms the timer";
    Advance_s(3);
    EXPECT_EQ(Db_getval(acfg_trip_timer, 1), 95);
}

TEST_F(AlarmTask, CriticalDialTimerSetsTheRedialFlagEveryPeriod)
{
    Db_putval(2, acfg_critical_dial_mins);
    Start_alarm_task();
    Advance_s(1.5);
    EXPECT_EQ(bDoCritical, 1) << "the first expiry comes 10 ticks after the start";
    bDoCritical = 0;
    Advance_s(119);
    EXPECT_EQ(bDoCritical, 0);
    Advance_s(1);
    EXPECT_EQ(bDoCritical, 1);
}

TEST_F(AlarmTask, InformationRingWrapsAtItsLastElementAndKeepsItsCount)
{
    Db_putval(999, almi_cursor);
    Db_putval(998, almi_count);
    Almi_log(4);
    EXPECT_EQ(Db_getval(almi_cursor), 1000);
    Almi_log(5);
    EXPECT_EQ(Db_getval(almi_stat, 1000), 5);
    EXPECT_EQ(Db_getval(almi_secs, 1000), int32_t(platform::Local_seconds()));
    EXPECT_EQ(Db_getval(almi_cursor), 1);
    EXPECT_EQ(Db_getval(almi_count), 1000);
    Almi_log(6);
    EXPECT_EQ(Db_getval(almi_stat, 1), 6);
    EXPECT_EQ(Db_getval(almi_count), 1000);
    // A damaged cursor starts again at the first element rather than writing outside the ring.
    Db_putval(4000, almi_cursor);
    Almi_log(7);
    EXPECT_EQ(Db_getval(almi_stat, 1), 7);
    EXPECT_EQ(Db_getval(almi_cursor), 2);
}

// Every linked unit keeps the same information ring: each write of an entry (its code, its time,
// the cursor and the count) goes to the partner units.
TEST_F(AlarmTask, InformationRingEntriesReachThePartnerUnits)
{
    ASSERT_EQ(Db_putval(2, syst_num_of_connected_units), AOK);
    Db_putval(3, almi_cursor);
    Db_putval(2, almi_count);
    Db_putval(0, almi_stat, 3);  // a write that changes nothing is not sent
    Db_putval(0, almi_secs, 3);
    Discard_param_changes();
    Almi_log(4);
    int n = 0;
    const uint8_t* block = Pending_param_changes(&n);
    std::set<uint16_t> sent;
    for (int at = 0; at < n;) {
        const int len = Change_record_length(block + at, n - at);
        ASSERT_GT(len, 0) << "record at " << at;
        uint16_t pnum;
        std::memcpy(&pnum, block + at, 2);
        sent.insert(pnum);
        at += len;
    }
    Discard_param_changes();
    Db_putval(0, syst_num_of_connected_units);
    EXPECT_EQ(sent, (std::set<uint16_t>{almi_count, almi_cursor, almi_stat, almi_secs}));
}

// The test alarm: raised by the interval or the weekday schedule, entered in the ring for this
// unit, and cleared on the notification tick after ten more (about 33 s).
class TestAlarm : public Task_fixture {
protected:
    static int Test_alarms(int status)
    {
        int n = 0;
        for (int s = 1; s <= 100; ++s)
            if (Db_getval(alog_lookup, s) == 72 && Db_getval(alog_status, s) == status &&
                Db_getval(alog_count) >= s)
                ++n;
        return n;
    }
};

TEST_F(TestAlarm, IntervalTestRaisesAndClearsEveryInterval)
{
    this_unit_addr = 3;
    Db_putval(2, alms_test_alarm);
    Db_putval(0, acfg_test_select_days);
    Db_putval(1, acfg_test_time_unit);
    Db_putval(2, acfg_test_time_count);
    Db_putval(ACFG_TIMER_IDLE, acfg_test_timer);
    Start_alarm_task();
    Advance_s(600);
    EXPECT_EQ(Test_alarms(1) + Test_alarms(0), 0) << "an idle interval timer tests nothing";

    Db_putval(10, acfg_test_timer);
    double raised = 0;
    while (Test_alarms(1) == 0 && raised < 20) {
        Advance_s(0.1);
        raised += 0.1;
    }
    EXPECT_NEAR(raised, 10.0, 0.15);
    EXPECT_EQ(Test_alarms(1), 1);
    EXPECT_EQ(Db_getval(alog_arg1, 1), 3);
    EXPECT_EQ(Db_getval(acfg_test_timer), 120);
    // The test alarm clears on the eleventh three-second tick that finds it active: more than 30
    // and at most 33 seconds after it was raised, whatever the ticks' phase.
    double active = 0;
    while (Test_alarms(1) == 1 && active < 60) {
        Advance_s(0.1);
        active += 0.1;
    }
    EXPECT_GT(active, 30.05);
    EXPECT_LE(active, 33.05);
    EXPECT_EQ(Test_alarms(1), 0);
    EXPECT_EQ(Db_getval(alms_test_alarm_stat), 2);
    Advance_s(120 - active + 0.5);
    EXPECT_EQ(Test_alarms(1), 1) << "the next test comes one interval after the last";
}

TEST_F(TestAlarm, WeekdayTestRunsOncePerDayAtOrAfterItsTime)
{
    Db_putval(2, alms_test_alarm);
    Db_putval(1, acfg_test_select_days);
    Db_putval(8 * 256 + 0, acfg_test_sched_time);  // 08:00
    Db_putval(0x04 | 0x08, acfg_test_sched_days);  // Tuesday and Wednesday
    Db_putval(2, syst_current_dow);                 // Tuesday
    Db_putval(759, syst_current_time);
    Start_alarm_task();
    Advance_s(30);
    EXPECT_EQ(Test_alarms(1), 0);
    Db_putval(1420, syst_current_time);  // started late: the day's test still runs
    Advance_s(3);
    EXPECT_EQ(Test_alarms(1), 1);
    Advance_s(600);
    EXPECT_EQ(Test_alarms(0), 1);
    EXPECT_EQ(Test_alarms(1), 0) << "one test per day";
    Db_putval(3, syst_current_dow);
    Db_putval(800, syst_current_time);
    Advance_s(3);
    EXPECT_EQ(Test_alarms(1), 1);
    Db_putval(4, syst_current_dow);  // Thursday is not selected
    Advance_s(600);
    EXPECT_EQ(Test_alarms(1), 0);
    EXPECT_EQ(Test_alarms(0), 2);
}

}  // namespace

}  // namespace alarm_task_test_file
