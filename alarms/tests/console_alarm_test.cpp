// Alarms raised from the console travel the whole way: the console's system alarm and device
// alarm commands reach the alarm task, which enters them in the active-alarm ring and switches
// the alarm board of their class.
#include <gtest/gtest.h>

#include "hooks/hook_support.h"
#include "alarms/tests/alarm_task_fixture.h"
#include "diag/console.h"
#include "kernel/shell.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace console_alarm_test_file {

namespace {

using alarm_task_test::Task_fixture;

int No_box(void*, unsigned, const char*) { return 1; }

class ConsoleAlarm : public Task_fixture {
protected:
    void SetUp() override
    {
        Task_fixture::SetUp();
        Shell_services s{};
        s.vprint = kernel_test::Capture_vprint;
        s.show_message = No_box;
        Install_shell_services(s);
        // System alarms go to board 1, hosted here on relay 11; case alarms to board 2.
        Make_relay(glob_oab_board, 1, 11);
        Make_relay(glob_oab_board, 2, 12);
        // Stored as they stand: the routing's hook would free the boards made above, which
        // are not addressed to this unit here.
        Store_direct(acfg_route_syst, 1, 9);
        Store_direct(acfg_route_case, 2, 9);
        Start_alarm_task();
        Advance_s(1);
    }
    static int Active_of_type(int type)
    {
        int n = 0;
        for (int s = 1; s <= 100; ++s)
            if (Db_getval(alog_status, s) == 1 && Db_getval(alog_lookup, s) == type) ++n;
        return n;
    }
};

TEST_F(ConsoleAlarm, ATestAlarmFromTheConsoleReachesTheRingAndTheBoard)
{
    Db_putval(2, alms_test_alarm);
    ASSERT_TRUE(Console_run_line("ALARMS 72 0 0 0 1"));
    EXPECT_EQ(Active_of_type(72), 1);
    EXPECT_EQ(Db_getval(alms_test_alarm_stat), 1);
    EXPECT_EQ(Db_getval(alog_alarm_warning), 1);
    EXPECT_EQ(Db_getval(alog_unit_has_alarm, 1, 1), 1);
    Advance_s(10.2);
    EXPECT_EQ(Point(11), 1);
    EXPECT_EQ(Point(12), 0);

    ASSERT_TRUE(Console_run_line("ALARMS 72 0 0 0 0"));
    Advance_s(0.1);
    EXPECT_EQ(Active_of_type(72), 0);
    EXPECT_EQ(Point(11), 0);
    EXPECT_EQ(Db_getval(alog_alarm_warning), 0);
}

TEST_F(ConsoleAlarm, ACaseControllerAlarmFromTheConsoleReachesTheRingAndTheBoard)
{
    Db_putval(1849, boot_octl_pnum, BPINDEX, 5);
    Db_putval(3, alma_sensor_fail, BPINDEX, 5);
    ASSERT_TRUE(Console_run_line("ALARM52 101 5 1"));
    EXPECT_EQ(Active_of_type(2), 1) << "code 101 is the gas sensor failure";
    Advance_s(10.2);
    EXPECT_EQ(Point(12), 1);
    // Bad arguments show the usage text and send nothing, and the run goes on.
    ASSERT_TRUE(Console_run_line("ALARM52 99 5 1; ALARM52 119 5 1; ALARM52 102 5"));
    EXPECT_EQ(Log_count("ALARM52 fcode address status"), 3);
    EXPECT_EQ(Db_getval(alog_count), 1);
}

TEST_F(ConsoleAlarm, WhileSuspendedConsoleAlarmsAreDroppedButClearsPass)
{
    Db_putval(2, alms_test_alarm);
    ASSERT_TRUE(Console_run_line("ALARMS 72 0 0 0 1"));
    Db_putval(1, acfg_suspend);
    Db_putval(ACFG_TIMER_IDLE, acfg_suspend_timer);
    ASSERT_TRUE(Console_run_line("ALARMS 72 0 0 0 0"));
    EXPECT_EQ(Active_of_type(72), 0);
    ASSERT_TRUE(Console_run_line("ALARMS 72 0 0 0 1"));
    EXPECT_EQ(Active_of_type(72), 0);
}

}  // namespace

}  // namespace console_alarm_test_file
