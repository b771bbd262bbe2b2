// Kernel timers in virtual time: staged long counts, one-shot and periodic expiry, slot
// bookkeeping and errors; the wall clock in controller and gateway mode; the timer tick.
#include "kernel/timer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Database/defaults.h"
#include "kernel/message.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "platform/loop.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace timer_test_file {

namespace {

// 2026-03-14 15:09:26 (a Saturday) as a local-time count.
constexpr int64_t START = 1773500966;

// Tick count at the start of the test, from which the times in fired are measured.
uint32_t start_tick;
std::vector<std::pair<int, uint32_t>> fired;  // timer id, ms since the test started

// Default callback of the tests. The unsigned subtraction gives the right time even if the tick
// count wraps between the start and the expiry.
void Record(int id) { fired.push_back({id, platform::Tick_count() - start_tick}); }

// Re-arms itself for one second, as the periodic tasks do at the end of each cycle.
void Rearm_every_second(int id)
{
    Record(id);
    // The start happens inside the expiry, so the timer's own bookkeeping must not stop it again
    // after the callback returns, or the chain would end after one call.
    Start_timer(id, Ms_to_ticks(1000));
}

// Fixture that runs the timers without waiting: Advance moves virtual time, expiries call back
// during it, and fired collects them for comparison. Slots, clock, unit type and offset are
// global, so they are set before and restored after each test.
class TimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Loop_init(platform::Clock_mode::virtual_time, START);
        Db_fill_defaults();
        // All slots are free from here on, so the first timer of a test gets id 1.
        Init_timer_slots();
        unit_type = UNIT_CONTROLLER;
        clock_offset_secs = 0;
        fired.clear();
        // Read after Loop_init, as the times must count from the clock that the test will advance.
        start_tick = platform::Tick_count();
    }
    void TearDown() override
    {
        unit_type = UNIT_CONTROLLER;
        clock_offset_secs = 0;
        Init_timer_slots();
        // Undoes what a test did to the wall clock and to virtual time.
        platform::Loop_init(platform::Clock_mode::virtual_time, START);
    }

    // Creates a timer without starting it; period 0 makes it one-shot. A failed creation is
    // reported by EXPECT, since ASSERT cannot be used in a function that returns a value, and -1
    // comes back.
    int New_timer(int period, timer_callback cb = Record)
    {
        int id = -1;
        EXPECT_EQ(Create_timer(&id, period, cb, 0, 0), 0);
        return id;
    }
};

TEST_F(TimerTest, LongOneShotWaitsInStagesAndCallsBackOnceAtTheEnd)
{
    const int id = New_timer(0);
    ASSERT_EQ(Start_timer(id, 1500), 0);
    // One window timer covers at most 600 ticks, 60000 ms, and beyond holds what is left after
    // that stage: 1500 - 600 = 900.
    EXPECT_EQ(Get_timer_slot(id)->beyond, 900);

    platform::Advance(60000);  // first window timer: no callback, 900 ticks to go
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(Get_timer_slot(id)->current, 900);
    EXPECT_EQ(Get_timer_slot(id)->beyond, 300);
    EXPECT_EQ(Timer_remaining(id), 900);

    platform::Advance(60000);  // second one, across the tick's wrap: 300 to go
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(Get_timer_slot(id)->beyond, 0);
    EXPECT_EQ(Timer_remaining(id), 300);

    // The expiry is due after 30000 of these 100000 ms, at 60000 + 60000 + 30000 = 150000. The
    // rest of the time would show a second call.
    platform::Advance(100000);
    ASSERT_EQ(fired, (std::vector<std::pair<int, uint32_t>>{{id, 150000}}));
    EXPECT_EQ(Get_timer_slot(id)->state, TIMER_STOPPED);
    EXPECT_EQ(Timer_remaining(id), 0);
}

TEST_F(TimerTest, OneShotFiresOnceAtItsCountThenStops)
{
    struct Case {
        int ticks;
        uint32_t at_ms;
    };
    // The counts lie around the limit of one stage: 599 and 600 fit in one, 601 needs a second
    // stage of a single tick, and 1200 fills two. An error at the joint would show as a wrong time
    // or a callback too many.
    for (const Case c : {Case{10, 1000}, Case{1, 100}, Case{599, 59900}, Case{600, 60000},
                         Case{601, 60100}, Case{1200, 120000}}) {
        // Called by hand, as the framework runs it once per test and not once per case. It empties
        // fired and sets start_tick anew, so each case counts its time from zero.
        SetUp();
        const int id = New_timer(0);
        ASSERT_EQ(Start_timer(id, c.ticks), 0);
        // Five minutes more than needed, so that a timer that wrongly repeats is caught.
        platform::Advance(c.at_ms + 300000);
        EXPECT_EQ(fired, (std::vector<std::pair<int, uint32_t>>{{id, c.at_ms}})) << c.ticks;
        EXPECT_EQ(Get_timer_slot(id)->state, TIMER_STOPPED) << c.ticks;
        EXPECT_EQ(Timer_remaining(id), 0) << c.ticks;
        // The slot id also serves as the id of the platform timer, which must be gone as well and
        // not just marked stopped in the slot.
        EXPECT_FALSE(platform::Timer_is_set(unsigned(id))) << c.ticks;
    }
}

TEST_F(TimerTest, PeriodicStartedForAnotherCountFiresThenKeepsItsPeriod)
{
    const int id = New_timer(10);
    ASSERT_EQ(Start_timer(id, 5), 0);
    // A first count that differs from the period is run as a single shot. Its expiry at 500 ms
    // then switches to the period of 10 ticks, and the state becomes TIMER_RUNNING.
    EXPECT_EQ(Get_timer_slot(id)->state, TIMER_RUNNING_ONCE);
    platform::Advance(3600);
    EXPECT_EQ(fired, (std::vector<std::pair<int, uint32_t>>{{id, 500}, {id, 1500}, {id, 2500},
                                                             {id, 3500}}));
    EXPECT_EQ(Get_timer_slot(id)->state, TIMER_RUNNING);
    // The next expiry is at 4500 ms and the time is 3600, so 900 ms or 9 ticks remain.
    EXPECT_EQ(Timer_remaining(id), 9);
}

TEST_F(TimerTest, LongPeriodicTimerRepeatsEveryPeriod)
{
    // A period over 600 ticks has to be staged anew in each round: 600 + 100 ticks, or 70000 ms.
    // An Advance that ends exactly at an expiry, as at 210000, includes it.
    const int id = New_timer(700);
    ASSERT_EQ(Start_timer(id, 700), 0);
    platform::Advance(210000);
    EXPECT_EQ(fired, (std::vector<std::pair<int, uint32_t>>{{id, 70000}, {id, 140000},
                                                             {id, 210000}}));
}

TEST_F(TimerTest, OneShotRearmedByItsCallbackTicksEverySecond)
{
    const int id = New_timer(0, Rearm_every_second);
    ASSERT_EQ(Start_timer(id, 10), 0);
    platform::Advance(3000);
    EXPECT_EQ(fired, (std::vector<std::pair<int, uint32_t>>{{id, 1000}, {id, 2000}, {id, 3000}}));
}

TEST_F(TimerTest, DeleteFreesStoppedAndRunningTimers)
{
    // Nothing but the Start_timer below tells the two apart; deletion has to work in both states.
    const int stopped = New_timer(0);
    const int running = New_timer(0);
    ASSERT_EQ(Start_timer(running, 10), 0);

    EXPECT_EQ(Delete_timer(stopped), 0);
    EXPECT_EQ(Get_timer_slot(stopped)->state, TIMER_FREE);
    EXPECT_EQ(Delete_timer(running), 0);
    EXPECT_EQ(Get_timer_slot(running)->state, TIMER_FREE);
    // Well past the 1000 ms at which the deleted timer was due, so a platform timer left behind
    // would show up in fired.
    platform::Advance(5000);
    EXPECT_TRUE(fired.empty());

    // A free slot gives the same -10 as an id out of range, so an id must not be used after its
    // timer is deleted.
    EXPECT_EQ(Delete_timer(running), -10);
    EXPECT_EQ(Start_timer(running, 10), -10);
    EXPECT_EQ(Timer_remaining(running), -10);
    EXPECT_EQ(New_timer(0), stopped);  // the lowest free slot is taken again
}

TEST_F(TimerTest, RefusedCallsChangeNothing)
{
    const int id = New_timer(0);
    ASSERT_EQ(Start_timer(id, 20), 0);
    // The count is checked before the running timer is touched: it still has its 20 ticks and
    // fires at 2000 ms below.
    EXPECT_EQ(Start_timer(id, -1), -13);
    EXPECT_EQ(Timer_remaining(id), 20);
    // Valid ids are 1 to 60, so 0 and 61 are the nearest values outside.
    for (int bad : {0, -1, 61, 1000}) {
        EXPECT_EQ(Start_timer(bad, 10), -10) << bad;
        EXPECT_EQ(Delete_timer(bad), -10) << bad;
        EXPECT_EQ(Timer_remaining(bad), -10) << bad;
    }
    int out = -1;
    // -11 covers a negative period and a missing place for the id. A full table gives the same
    // value, so the code alone does not tell which it was.
    EXPECT_EQ(Create_timer(&out, -1, Record, 0, 0), -11);
    EXPECT_EQ(Create_timer(nullptr, 0, Record, 0, 0), -11);
    platform::Advance(2000);
    EXPECT_EQ(fired, (std::vector<std::pair<int, uint32_t>>{{id, 2000}}));
}

TEST_F(TimerTest, SixtySlotsThenNoMore)
{
    std::vector<int> ids;
    for (int i = 0; i < TIMER_SLOT_COUNT; ++i) ids.push_back(New_timer(0));
    EXPECT_EQ(ids.front(), 1);
    EXPECT_EQ(ids.back(), 60);
    int out = -1;
    EXPECT_EQ(Create_timer(&out, 0, Record, 0, 0), -11);
    // A slot in the middle is freed to show that creation searches the table and does not just
    // count upwards.
    EXPECT_EQ(Delete_timer(17), 0);
    EXPECT_EQ(Create_timer(&out, 0, Record, 0, 0), 0);
    EXPECT_EQ(out, 17);
}

TEST_F(TimerTest, RemainingCountsDownAndRestartReplacesTheCount)
{
    const int id = New_timer(0);
    ASSERT_EQ(Start_timer(id, 1500), 0);
    platform::Advance(12345);
    // 150000 - 12345 = 137655 ms are left, which is 1376 whole ticks; the part of a tick is
    // dropped.
    EXPECT_EQ(Timer_remaining(id), 1376);
    ASSERT_EQ(Start_timer(id, 30), 0);
    EXPECT_EQ(Timer_remaining(id), 30);
    // A count of 0 is no error: it stops the timer and keeps the slot, unlike Delete_timer.
    ASSERT_EQ(Start_timer(id, 0), 0);
    EXPECT_EQ(Get_timer_slot(id)->state, TIMER_STOPPED);
    // Beyond the 150000 ms of the first count as well, so neither of the replaced counts may still
    // fire.
    platform::Advance(200000);
    EXPECT_TRUE(fired.empty());
}

// Sets the wall clock and reads it back through Read_clock, so the unit type and offset must be
// set before the call.
date_rec Clock_at(int year, int month, int day, int hour, int minute, int second)
{
    EXPECT_TRUE(platform::Set_local_time({year, month, day, hour, minute, second, 0, 0}));
    date_rec r{};
    Read_clock(&r);
    return r;
}

// Puts the fields in reading order, century first, unlike the record itself, which starts with the
// seconds. Comparing vectors lets a failure print all the values at once.
std::vector<int> Fields(const date_rec& r)
{
    return {r.century, r.year, r.month, r.day, r.hour, r.minute, r.second, r.weekday};
}

TEST_F(TimerTest, ReadClockMapsWeekdaysAndSplitsTheYear)
{
    // Sunday is 7 and not 0, and Monday is 1. The year is split into century and remainder, so
    // 1999 becomes 19 and 99.
    EXPECT_EQ(Fields(Clock_at(2026, 3, 15, 8, 5, 9)), (std::vector<int>{20, 26, 3, 15, 8, 5, 9, 7}));
    EXPECT_EQ(Fields(Clock_at(2026, 3, 16, 0, 0, 0)), (std::vector<int>{20, 26, 3, 16, 0, 0, 0, 1}));
    EXPECT_EQ(Fields(Clock_at(1999, 12, 31, 23, 59, 59)),
              (std::vector<int>{19, 99, 12, 31, 23, 59, 59, 5}));
    // The controller ignores an offset; only a gateway applies it.
    clock_offset_secs = 3600;
    EXPECT_EQ(Fields(Clock_at(2026, 3, 14, 12, 0, 0)), (std::vector<int>{20, 26, 3, 14, 12, 0, 0, 6}));
}

TEST_F(TimerTest, GatewayReadsThePcTimeMinusTheOffset)
{
    unit_type = UNIT_GATEWAY;
    clock_offset_secs = 3600;
    // 12:30:15 less 3600 seconds is 11:30:15.
    EXPECT_EQ(Fields(Clock_at(2026, 3, 14, 12, 30, 15)),
              (std::vector<int>{20, 26, 3, 14, 11, 30, 15, 6}));
    // Back across midnight into a leap day.
    EXPECT_EQ(Fields(Clock_at(2024, 3, 1, 0, 30, 0)), (std::vector<int>{20, 24, 2, 29, 23, 30, 0, 4}));
    // The offset is subtracted, so a negative one moves the time forward: one day after 2023-12-31
    // is 2024-01-01. The weekday follows the shifted date, a Monday.
    clock_offset_secs = -86400;
    EXPECT_EQ(Fields(Clock_at(2023, 12, 31, 10, 0, 0)), (std::vector<int>{20, 24, 1, 1, 10, 0, 0, 1}));
    clock_offset_secs = 0;
    EXPECT_EQ(Fields(Clock_at(2026, 3, 14, 12, 30, 15)),
              (std::vector<int>{20, 26, 3, 14, 12, 30, 15, 6}));
}

TEST_F(TimerTest, SetSystemClockMovesTheWallClockNotTheTick)
{
    const uint32_t tick = platform::Tick_count();
    // The fields run second, minute, hour, day, month, year, weekday, century: 23:59:58 on
    // 2025-12-31. The weekday is passed as 0, yet 4 is read back later, so it comes from the date.
    const date_rec set{58, 59, 23, 31, 12, 25, 0, 20};
    ASSERT_EQ(Set_system_clock(&set), 1);
    EXPECT_EQ(platform::Tick_count(), tick);
    // Two seconds carry into the new year, which shows that the clock runs on from the time set.
    platform::Advance(2000);
    date_rec r{};
    Read_clock(&r);
    EXPECT_EQ(Fields(r), (std::vector<int>{20, 26, 1, 1, 0, 0, 0, 4}));

    // 30 February is refused as a whole, and the day read below is still the 1st.
    const date_rec bad{0, 0, 0, 30, 2, 25, 0, 20};
    EXPECT_EQ(Set_system_clock(&bad), 0);
    EXPECT_EQ(Set_system_clock(nullptr), 0);
    Read_clock(&r);
    EXPECT_EQ(r.day, 1);
}

TEST_F(TimerTest, ClockTextForms)
{
    const date_rec r{5, 4, 3, 9, 7, 26, 2, 20};
    char text[32];
    struct Case {
        int form;
        const char* want;
    };
    // Form 64 gives the time alone, 129 the date alone with the month first, and 0 both with a
    // blank between.
    for (const Case c : {Case{64, "03:04:05"}, Case{129, "07/09/26"}, Case{0, "03:04:05 07/09/26"}}) {
        EXPECT_EQ(Format_clock_text(&r, c.form, text, sizeof text), int(std::strlen(c.want)));
        EXPECT_STREQ(text, c.want);
    }
    // A size of 6 holds five characters and the NUL. The result is the length written, not the
    // length the full text would have had.
    EXPECT_EQ(Format_clock_text(&r, 0, text, 6), 5);
    EXPECT_STREQ(text, "03:04");
}

TEST_F(TimerTest, TickConversions)
{
    EXPECT_EQ(Ms_to_ticks(1000), 10);
    EXPECT_EQ(Ms_to_ticks(199), 1);
    // Less than 100 ms becomes 0 ticks, and Start_timer takes 0 as a stop, so such a short delay
    // would never fire.
    EXPECT_EQ(Ms_to_ticks(99), 0);
    const uint32_t t = Tick_count_100ms();
    platform::Advance(1000);
    EXPECT_EQ(Tick_count_100ms() - t, 10u);
}

std::vector<uint32_t> ticks_received;

// Entry of the receiving task. The message is released last, because its kind and timer id are
// read from the buffer.
void Tick_receiver(task_msg* msg)
{
    Mark_task_running(rtcid);
    if (Msg_kind(msg) == MSG_KIND_TIMER) ticks_received.push_back(Msg_timer_id(msg));
    Release_buffer(msg, rtcid);
}

// A timer callback gets nothing but the id, so the receiving task has to be fixed here.
void Send_to_rtim(int id) { Send_timer_tick(id, rtcid); }

TEST_F(TimerTest, TimerTickReachesTheOwningTask)
{
    Reset_task_table();
    Kernel_start();
    // Entered after the table reset, which would otherwise remove it, and before the timer starts,
    // so that the first tick finds its receiver.
    ASSERT_TRUE(Set_task_entry(rtcid, Tick_receiver));
    ticks_received.clear();
    const int id = New_timer(10, Send_to_rtim);
    ASSERT_EQ(Start_timer(id, 10), 0);
    // Expiries at 1000 and 2000 ms each send a message; the loop that follows runs the task until
    // the queue is empty.
    platform::Advance(2000);
    while (task_queue_len > 0) Run_pending_task();
    EXPECT_EQ(ticks_received, (std::vector<uint32_t>{uint32_t(id), uint32_t(id)}));
    Reset_task_table();
}

bool buffers_exhausted = false;
// The hook is a plain function without arguments, so the test switches it through the global flag.
// True makes the allocation fail.
bool No_buffer() { return buffers_exhausted; }

TEST_F(TimerTest, TimerTickWithoutBufferRetriesAfterOneTick)
{
    Reset_task_table();
    Kernel_start();
    ASSERT_TRUE(Set_task_entry(rtcid, Tick_receiver));
    ticks_received.clear();
    Set_buffer_alloc_fail_hook(No_buffer);
    const int id = New_timer(0, Send_to_rtim);
    ASSERT_EQ(Start_timer(id, 10), 0);
    // Set just before the expiry, so that the shortage hits the sending of the tick and not the
    // preparations.
    buffers_exhausted = true;
    platform::Advance(1000);
    EXPECT_EQ(Timer_remaining(id), 1);  // re-armed for one tick, not lost
    buffers_exhausted = false;
    // One tick later the timer expires again, now with buffers to be had, and the message arrives
    // once. The timer was created as one-shot, so it is stopped afterwards.
    platform::Advance(100);
    while (task_queue_len > 0) Run_pending_task();
    EXPECT_EQ(ticks_received, std::vector<uint32_t>{uint32_t(id)});
    EXPECT_EQ(Get_timer_slot(id)->state, TIMER_STOPPED);
    // The hook is global, so it is removed before other tests allocate buffers.
    Set_buffer_alloc_fail_hook(nullptr);
    Reset_task_table();
}

}  // namespace

}  // namespace timer_test_file
