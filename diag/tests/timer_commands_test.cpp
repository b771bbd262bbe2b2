// The console's test timer, timing loop, calendar converters and FASTALGO, under the virtual
// clock so that every expiry is exact.
#include <gtest/gtest.h>

#include <string>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "diag/tests/console_fixture.h"
#include "diag/timer_commands.h"
#include "kernel/system.h"
#include "kernel/tests/kernel_fixture.h"
#include "kernel/timer.h"
#include "platform/loop.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace timer_commands_test_file {

namespace {

using console_test::boxes;
using engine_test::log_lines;

class TimerCommands : public console_test::Console {
protected:
    void SetUp() override
    {
        Console::SetUp();
        platform::Loop_init(platform::Clock_mode::virtual_time, kernel_test::FIXTURE_START);
        Init_timer_slots();
        test_timer_id = -1;
        test_timer_ticks = 0;
    }
    void TearDown() override
    {
        Init_timer_slots();
        test_timer_id = -1;
        platform::Loop_init(platform::Clock_mode::virtual_time, kernel_test::FIXTURE_START);
        Console::TearDown();
    }
    static bool Has_line(const std::string& line)
    {
        for (const std::string& l : log_lines)
            if (l == line) return true;
        return false;
    }
};

const char* const EXPIRED_10 = "Windows Test Timer expired - restarting (10)";

TEST_F(TimerCommands, TestTimerRepeatsEverySecondUntilStopped)
{
    ASSERT_TRUE(Run("starttimer 10"));
    platform::Advance(3500);
    EXPECT_EQ(Lines_with(EXPIRED_10), 3);
    ASSERT_TRUE(Run("readtimer"));
    EXPECT_EQ(Last_line(), "1/10s of sec remaining: 5\n");

    // A second timer is refused while the first runs, and the first keeps going.
    EXPECT_FALSE(Run("starttimer 20"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "A Windows test timer is already running\n(use STOPTIMER to kill it)");
    platform::Advance(1000);
    EXPECT_EQ(Lines_with(EXPIRED_10), 4);

    const int id = test_timer_id;
    ASSERT_TRUE(Run("stoptimer"));
    EXPECT_EQ(test_timer_id, -1);
    EXPECT_EQ(Get_timer_slot(id)->state, TIMER_FREE);
    platform::Advance(5000);
    EXPECT_EQ(Lines_with(EXPIRED_10), 4);
}

TEST_F(TimerCommands, ReadAndStopWithoutTimerFail)
{
    for (const char* cmd : {"readtimer", "stoptimer"}) {
        boxes.clear();
        EXPECT_FALSE(Run(std::string(cmd) + ";vars")) << cmd;
        ASSERT_EQ(boxes.size(), 1u) << cmd;
        EXPECT_EQ(boxes[0], "The Windows test timer is not running");
        EXPECT_EQ(Lines_with("unit_type"), 0) << "the run goes on after " << cmd;
    }
}

// A period of 0, a negative or an unreadable one leaves the timer created and stopped; STOPTIMER
// still frees its slot.
TEST_F(TimerCommands, PeriodThatCannotRunLeavesTimerStopped)
{
    for (const char* arg : {"", " 0", " -5", " 1x"}) {
        log_lines.clear();
        ASSERT_TRUE(Run(std::string("starttimer") + arg)) << arg;
        ASSERT_NE(test_timer_id, -1);
        EXPECT_EQ(Get_timer_slot(test_timer_id)->state, TIMER_STOPPED) << arg;
        platform::Advance(10000);
        EXPECT_EQ(Lines_with("Windows Test Timer expired"), 0) << arg;
        ASSERT_TRUE(Run("readtimer"));
        EXPECT_EQ(Last_line(), "1/10s of sec remaining: 0\n");
        const int id = test_timer_id;
        ASSERT_TRUE(Run("stoptimer"));
        EXPECT_EQ(Get_timer_slot(id)->state, TIMER_FREE) << arg;
    }
}

TEST_F(TimerCommands, StartTimerWithoutFreeSlotFailsAndHoldsNoTimer)
{
    for (int i = 0; i < TIMER_SLOT_COUNT; ++i) {
        int id = -1;
        ASSERT_EQ(Create_timer(&id, 0, nullptr), 0);
    }
    EXPECT_FALSE(Run("starttimer 10"));
    EXPECT_EQ(test_timer_id, -1);
    EXPECT_EQ(Lines_with("ERROR: "), 1);
}

TEST_F(TimerCommands, TimeItCountsAtLeastOneRun)
{
    // The virtual clock stands still while the loop runs.
    const struct {
        const char* line;
        const char* out;
    } cases[] = {
        {"timeit", "Milliseconds for 1 runs: 0\n"},
        {"timeit 1000", "Milliseconds for 1000 runs: 0\n"},
        {"timeit 0", "Milliseconds for 1 runs: 0\n"},
        {"timeit -7", "Milliseconds for 1 runs: 0\n"},
        {"timeit 12abc", "Milliseconds for 1 runs: 0\n"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Run(c.line)) << c.line;
        EXPECT_EQ(Last_line(), c.out) << c.line;
    }
}

struct date_case {
    const char* line;
    const char* seconds;
    const char* date;
    const char* weekday;
};

TEST_F(TimerCommands, GetSecondsConvertsTheDateGiven)
{
    const date_case cases[] = {
        {"getseconds 1 1 1970 0 0 0", "Seconds since 1970  : 0\n",
         "mm/dd/ccyy hh:mm:sec: 01/01/1970 00:00:00\n", "Day of Week         : Thu (4)\n"},
        {"getseconds 5 14 2024 9 30 15", "Seconds since 1970  : 1715679015\n",
         "mm/dd/ccyy hh:mm:sec: 05/14/2024 09:30:15\n", "Day of Week         : Tue (2)\n"},
        {"getseconds 12 31 2099 23 59 59", "Seconds since 1970  : 4102444799\n",
         "mm/dd/ccyy hh:mm:sec: 12/31/2099 23:59:59\n", "Day of Week         : Thu (4)\n"},
        // Without arguments: the clock (the fixture's Tuesday morning).
        {"getseconds", "Seconds since 1970  : 1715679015\n",
         "mm/dd/ccyy hh:mm:sec: 05/14/2024 09:30:15\n", "Day of Week         : Tue (2)\n"},
    };
    static_assert(kernel_test::FIXTURE_START == 1715679015);
    for (const date_case& c : cases) {
        log_lines.clear();
        ASSERT_TRUE(Run(c.line)) << c.line;
        ASSERT_EQ(log_lines.size(), 3u) << c.line;
        EXPECT_EQ(log_lines[0], c.seconds) << c.line;
        EXPECT_EQ(log_lines[1], c.date) << c.line;
        EXPECT_EQ(log_lines[2], c.weekday) << c.line;
    }
}

TEST_F(TimerCommands, GetSecondsRefusesBadArguments)
{
    const char* const usage =
        "Syntax:  GETSECONDS  month  day  year(CCYY)  hour  minute  second\n"
        "   (if date/time is not specified, uses current time)";
    // Century 0, a missing field, a bad number, and fields the record cannot hold.
    for (const char* line : {"getseconds 1 1 70 0 0 0", "getseconds 1 1 1970 0 0",
                             "getseconds 1 x 1970 0 0 0", "getseconds 300 1 1970 0 0 0",
                             "getseconds 1 1 1970 -1 0 0", "getseconds 1 1 30000 0 0 0"}) {
        boxes.clear();
        log_lines.clear();
        EXPECT_FALSE(Run(line)) << line;
        ASSERT_EQ(boxes.size(), 1u) << line;
        EXPECT_EQ(boxes[0], usage) << line;
        EXPECT_EQ(Lines_with("Seconds since 1970"), 0) << line;
    }
}

TEST_F(TimerCommands, GetTimeConvertsSeconds)
{
    const struct {
        const char* line;
        std::vector<std::string> out;
    } cases[] = {
        {"gettime 0",
         {"Seconds since 1970  : 0\n", "mm/dd/ccyy hh:mm:sec: 01/01/1970 00:00:00\n",
          "Day of Week         : Thu (4)\n", "Within fallback hour: NO\n"}},
        // 3 November 2024, 01:30: the hour New York lives twice.
        {"gettime 1730597400",
         {"Seconds since 1970  : 1730597400\n", "mm/dd/ccyy hh:mm:sec: 11/03/2024 01:30:00\n",
          "Day of Week         : Sun (7)\n", "Within fallback hour: YES\n"}},
        {"gettime",
         {"Seconds since 1970  : 1715679015\n", "mm/dd/ccyy hh:mm:sec: 05/14/2024 09:30:15\n",
          "Day of Week         : Tue (2)\n", "Within fallback hour: NO\n"}},
    };
    static_assert(kernel_test::Local_seconds_of(2024, 11, 3, 1, 30, 0) == 1730597400);
    for (const auto& c : cases) {
        log_lines.clear();
        ASSERT_TRUE(Run(c.line)) << c.line;
        EXPECT_EQ(log_lines, c.out) << c.line;
    }
}

// Seconds beyond the calendar: "ERROR:" on its own line, the cleared record's lines, a note with
// what could not be shown; the command succeeds.
TEST_F(TimerCommands, GetTimeBeyondTheCalendarShowsTheClearedRecord)
{
    const struct {
        const char* line;
        const char* seconds;
        const char* note;
    } cases[] = {
        {"gettime 4102444800", "Seconds since 1970  : 4102444800\n",
         "    (4102444800 seconds since 1970 lie after the end of the calendar (4102444799, 12/31/2099 23:59:59): "
         "no date to show)\n"},
        // A minus wraps to the 32-bit number, far beyond 2099.
        {"gettime -1", "Seconds since 1970  : 4294967295\n",
         "    (4294967295 seconds since 1970 (-1 taken as a 32-bit number) lie after the end of the calendar "
         "(4102444799, 12/31/2099 23:59:59): no date to show)\n"},
    };
    for (const auto& c : cases) {
        log_lines.clear();
        EXPECT_TRUE(Run(c.line)) << c.line;
        const std::vector<std::string> out = {"ERROR:\n",
                                              c.seconds,
                                              "mm/dd/ccyy hh:mm:sec: 00/00/0000 00:00:00\n",
                                              "Day of Week         : *** (0)\n",
                                              "Within fallback hour: NO\n",
                                              c.note};
        EXPECT_EQ(log_lines, out) << c.line;
    }
}

TEST_F(TimerCommands, GetTimeRefusesBadOrExtraArgumentsWithItsUsage)
{
    const char* const usage = "Syntax:  GETTIME  [seconds-since-1970]\n   (if seconds not requested, uses current time)";
    // Not a number, a second number, a number beyond 32 bits, a number in another base.
    for (const char* line : {"gettime abc", "gettime 1 2", "gettime 99999999999", "gettime 0x10"}) {
        boxes.clear();
        EXPECT_FALSE(Run(line)) << line;
        ASSERT_EQ(boxes.size(), 1u) << line;
        EXPECT_EQ(boxes[0], usage) << line;
    }
}

// ADVANCE runs the virtual clock on as a script's advance does, timers firing on the way, and
// says where the clock then stands (the fixture starts at 2024-05-14 09:30:15).
TEST_F(TimerCommands, AdvanceRunsTheVirtualClockOnAndSaysWhereItStands)
{
    ASSERT_TRUE(Run("starttimer 10"));
    const uint32_t start = platform::Tick_count();
    ASSERT_TRUE(Run("advance 2.5"));
    EXPECT_EQ(platform::Tick_count() - start, 2500u);
    EXPECT_EQ(Lines_with(EXPIRED_10), 2);
    EXPECT_EQ(Last_line(), "Virtual clock advanced 2.5 s to 2024-05-14 09:30:17\n");
    // Past the minutes it runs at a time, and to a later day.
    ASSERT_TRUE(Run("advance 86400"));
    EXPECT_EQ(Lines_with(EXPIRED_10), 86402);
    EXPECT_EQ(Last_line(), "Virtual clock advanced 86400 s to 2024-05-15 09:30:17\n");
    ASSERT_TRUE(Run("advance 0"));
    EXPECT_EQ(Last_line(), "Virtual clock advanced 0 s to 2024-05-15 09:30:17\n");
    EXPECT_EQ(boxes.size(), 0u);
}

TEST_F(TimerCommands, AdvanceRefusesWhatItCannotRunInOneLine)
{
    const char* const usage = "(ADVANCE  seconds: 0 to 3000000, up to three decimals)";
    const struct {
        const char* line;
        std::string box;
    } rows[] = {
        {"advance", std::string("ADVANCE:  how many seconds? ") + usage},
        {"advance x", std::string("ADVANCE:  \"x\" is no number of seconds ") + usage},
        {"advance -5", std::string("ADVANCE:  \"-5\" is no number of seconds ") + usage},
        {"advance 1.2345", std::string("ADVANCE:  \"1.2345\" is no number of seconds ") + usage},
        {"advance 3000000.001", std::string("ADVANCE:  \"3000000.001\" is no number of seconds ") + usage},
        {"advance 1 2", std::string("ADVANCE:  one number only ") + usage},
    };
    const uint32_t start = platform::Tick_count();
    for (const auto& r : rows) {
        boxes.clear();
        EXPECT_FALSE(Run(r.line)) << r.line;
        ASSERT_EQ(boxes.size(), 1u) << r.line;
        EXPECT_EQ(boxes[0], r.box);
    }
    EXPECT_EQ(platform::Tick_count(), start) << "a refused ADVANCE moved the clock";

    platform::Loop_init(platform::Clock_mode::real);
    boxes.clear();
    EXPECT_FALSE(Run("advance 5"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "ADVANCE moves the virtual clock only:  this run is on the real clock, where time passes "
                        "by itself (WIN38_CLOCK=virtual starts a run on the virtual clock)");
}

// An Esc typed while it runs stops it at the end of the minute it is in; the end of the run
// stops it at once.
constexpr unsigned ADVANCE_STOPPER = 0x7700;  // a loop timer id of its own, past the kernel's
TEST_F(TimerCommands, AdvanceStopsAtEscapeOrTheEndOfTheRun)
{
    session_key = 0;
    platform::Set_timer(ADVANCE_STOPPER, 90 * 1000, [](unsigned id) {
        platform::Kill_timer(id);
        session_key = SESSION_KEY_ESCAPE;
    });
    EXPECT_FALSE(Run("advance 3600"));
    EXPECT_EQ(Lines_with("Aborted ADVANCE (user hit ESC)"), 1);
    EXPECT_EQ(Last_line(), "Virtual clock advanced 120 s to 2024-05-14 09:32:15\n");
    session_key = 0;

    platform::Set_timer(ADVANCE_STOPPER, 30 * 1000, [](unsigned id) {
        platform::Kill_timer(id);
        platform::Quit(0);
    });
    EXPECT_TRUE(Run("advance 3600"));
    EXPECT_EQ(Last_line(), "Virtual clock advanced 30 s to 2024-05-14 09:32:45\n");
}

TEST_F(TimerCommands, FastAlgoSetsEveryIntervalToOneSecond)
{
    const uint16_t intervals[] = {syst_lite_algo_interval, syst_bool_algo_interval,
                                  syst_hvac_algo_interval, syst_circ_algo_interval,
                                  syst_refr_algo_interval, syst_cond_algo_interval};
    for (uint16_t p : intervals) ASSERT_EQ(Db_putval(7, p), AOK) << p;
    ASSERT_TRUE(Run("fastalgo"));
    for (uint16_t p : intervals) EXPECT_EQ(Db_getval(p), 1) << p;
    EXPECT_EQ(Last_line(), "All control algos set to one second operation!\n");

    // A gateway has no control algorithms.
    unit_type = UNIT_GATEWAY;
    EXPECT_FALSE(Run("fastalgo"));
    EXPECT_EQ(Lines_with("ERROR: Unknown command: FASTALGO"), 1);
}

}  // namespace

}  // namespace timer_commands_test_file
