// The I/O task runs the calculated points and the no-update time-outs on their intervals, in
// virtual time, once it has been started twice; an interval of 0 disables a job.
#include <gtest/gtest.h>

#include "kernel/message.h"
#include "kernel/task.h"
#include "kernel/timer.h"
#include "network/nodes/io_task.h"
#include "site/tests/site_fixture.h"

namespace site_test {
// The names of this file are its own also where it is compiled in a batch with others.
namespace io_task_test_file {

namespace {

class Io_task : public Site_fixture {
protected:
    void SetUp() override
    {
        Site_fixture::SetUp();
        Init_timer_slots();
        Ioid_install();
        Kernel_start();
        // Point 1 is on from 11:00 to 13:00 every day; it is 12:00.
        Program(1, OI_UNITS,
                {{SCHED, 2, 1100, {0, 127, 0, 0}}, {SCHED_END, 2, 1300, {0, 0, 0, 0}}, {SEP}, {151, 2, TRUE_OPERAND}});
        Db_rebuild_points();
    }
    void TearDown() override
    {
        Ioid_install();
        Site_fixture::TearDown();
    }
    // One start message, handled before this returns.
    static void Start_message()
    {
        task_msg* m = New_message(0, MSG_KIND_START);
        ASSERT_NE(m, nullptr);
        ajsend(iohanid, 0, &m);
    }
    static void Start_twice()
    {
        Start_message();
        Start_message();
    }
    // Runs the clock second by second with the running seconds (kept by the clock task, which
    // does not run here).
    void Run_for(int seconds)
    {
        for (int i = 0; i < seconds; ++i) {
            ASSERT_EQ(Db_putval(Db_getval(syst_current_on_sec) + 1, syst_current_on_sec), AOK);
            Advance(1);
        }
    }
};

TEST_F(Io_task, CalculatedPointsRunOnTheirIntervalOnceStartedTwice)
{
    ASSERT_EQ(Db_putfval(10.0f, syst_calc_point_interval), AOK);  // ticks: one second
    Start_message();
    Advance(5);
    EXPECT_EQ(Value(1), 0) << "one start only creates the timer";
    Start_message();
    Advance(2);
    EXPECT_EQ(Value(1), 10);
    // 13:00 (the fixture sets the clock parameters after the time has passed): the next
    // evaluation switches it off.
    Advance(3600);
    Advance(2);
    EXPECT_EQ(Value(1), 0);
}

TEST_F(Io_task, AnIntervalOfZeroDisablesTheJob)
{
    ASSERT_EQ(Db_putfval(0.0f, syst_calc_point_interval), AOK);
    Start_twice();
    Advance(10);
    EXPECT_EQ(Value(1), 0);
    ASSERT_EQ(Db_putfval(10.0f, syst_calc_point_interval), AOK);
    Advance(2);
    EXPECT_EQ(Value(1), 10);
}

// A fresh database runs every job without anyone setting an interval: the calculated point is
// computed (no screen shows it), and a generic node (address 7) is heard and online until its
// job stops. Then nothing stamps it: 110 s later it is still online (heard at most 112.1 s ago,
// its time-out 120 s), 15 s after that the offline check (every 1.4 s) has found it silent.
TEST_F(Io_task, AFreshDatabaseRunsItsJobs)
{
    ASSERT_EQ(Db_putval(0, dbsy_octl_gn_bdpt_num, BPINDEX, 1), AOK);  // allocated, then addressed
    ASSERT_EQ(Db_putval(7, dbsy_octl_gn_bdpt_num, BPINDEX, 1), AOK);
    Db_rebuild_points();
    Start_twice();
    Run_for(3);
    EXPECT_EQ(Value(1), 10);
    EXPECT_EQ(Db_getval(dbsy_node_status, 17, 7), 1);
    Run_for(300);
    EXPECT_EQ(Db_getval(dbsy_node_status, 17, 7), 1) << "heard all along";
    ASSERT_EQ(Db_putfval(0.0f, syst_octl_msg_interval), AOK);
    Run_for(110);
    EXPECT_EQ(Db_getval(dbsy_node_status, 17, 7), 1);
    Run_for(15);
    EXPECT_EQ(Db_getval(dbsy_node_status, 17, 7), 0);
}

}  // namespace
}  // namespace site_test

}  // namespace io_task_test_file
