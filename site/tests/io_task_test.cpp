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
    Start_twice();
    Advance(10);
    EXPECT_EQ(Value(1), 0);
    ASSERT_EQ(Db_putfval(10.0f, syst_calc_point_interval), AOK);
    Advance(2);
    EXPECT_EQ(Value(1), 10);
}

}  // namespace
}  // namespace site_test

}  // namespace io_task_test_file
