// The message loop: timer order and semantics in virtual time, re-entrant pumping, posted
// messages, the tick wrap, local time and descriptor watches.
#include "platform/loop.h"

#include <gtest/gtest.h>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "platform/signals.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace loop_test_file {

namespace {

// 2026-03-14 15:09:26 as a local-time count.
constexpr int64_t START = 1773500966;

class LoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Loop_init(platform::Clock_mode::virtual_time, START);
        start_tick = platform::Tick_count();
    }
    void TearDown() override { platform::Loop_init(platform::Clock_mode::virtual_time, START); }

    // Milliseconds of virtual time since the test started.
    uint32_t Elapsed() const { return platform::Tick_count() - start_tick; }

    uint32_t start_tick = 0;
    std::vector<std::string> log;
};

TEST_F(LoopTest, TimersFireInDeadlineOrderWithTiesBySetOrder)
{
    auto note = [this](const char* name) {
        return [this, name](unsigned) { log.push_back(name + std::string("@") + std::to_string(Elapsed())); };
    };
    platform::Set_timer(1, 300, note("a"));
    platform::Set_timer(2, 200, note("b"));
    platform::Set_timer(3, 600, note("c"));
    platform::Advance(600);
    EXPECT_EQ(log, (std::vector<std::string>{"b@200", "a@300", "b@400", "a@600", "b@600", "c@600"}));
    EXPECT_EQ(Elapsed(), 600u);
}

TEST_F(LoopTest, ResettingAnIdReplacesPeriodAndRestarts)
{
    std::vector<uint32_t> fired;
    auto fn = [&](unsigned) { fired.push_back(Elapsed()); };
    platform::Set_timer(7, 1000, fn);
    platform::Advance(900);
    EXPECT_TRUE(platform::Set_timer(7, 500, fn));
    platform::Advance(1100);
    EXPECT_EQ(fired, (std::vector<uint32_t>{1400, 1900}));
    EXPECT_FALSE(platform::Set_timer(0, 100, fn));
    EXPECT_FALSE(platform::Set_timer(8, 0, fn));
    EXPECT_FALSE(platform::Timer_is_set(8));
    EXPECT_TRUE(platform::Kill_timer(7));
    EXPECT_FALSE(platform::Kill_timer(7));
}

TEST_F(LoopTest, KillingOrResettingInsideOwnCallbackIsSafe)
{
    int kills = 0, resets = 0;
    platform::Set_timer(1, 100, [&](unsigned id) {
        ++kills;
        platform::Kill_timer(id);
    });
    // Replacing the callback destroys the running one; its captures must stay usable.
    std::string tag = "first";
    platform::Set_timer(2, 100, [&, tag](unsigned id) {
        ++resets;
        platform::Set_timer(id, 250, [&](unsigned) { ++resets; });
        log.push_back(tag);
    });
    platform::Advance(1000);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(platform::Timer_is_set(1));
    EXPECT_EQ(resets, 1 + 3);  // at 100, then 350, 600, 850
    EXPECT_EQ(log, std::vector<std::string>{"first"});
}

TEST_F(LoopTest, NestedPumpDoesNotFireTheSameExpiryTwice)
{
    std::vector<std::string> fired;
    bool nested = false;
    platform::Set_timer(1, 1000, [&](unsigned) {
        fired.push_back("a@" + std::to_string(Elapsed()));
        if (!nested) {
            nested = true;
            platform::Pump_pending();
            platform::Pump_until(platform::Tick_count() + 1500);
        }
    });
    // Due at the same instant as the first expiry of 1: served once, by whichever pump.
    platform::Set_timer(2, 1000, [&](unsigned id) {
        fired.push_back("b@" + std::to_string(Elapsed()));
        platform::Kill_timer(id);
    });
    platform::Advance(3000);
    EXPECT_EQ(fired, (std::vector<std::string>{"a@1000", "b@1000", "a@2000", "a@3000"}));
}

// Kills, re-sets and timers made inside callbacks, with the earliest deadline moving each
// time: a killed timer no longer fires, a re-set one fires at its new deadline, a timer made
// in a callback or set while others wait fires at its own deadline, and once none is left the
// loop has nothing to wait for.
TEST_F(LoopTest, TheEarliestDeadlineFollowsKillsResetsAndNewTimers)
{
    auto note = [this](const char* name, bool once) {
        return [this, name, once](unsigned id) {
            log.push_back(name + std::string("@") + std::to_string(Elapsed()));
            if (once) platform::Kill_timer(id);
        };
    };
    platform::Set_timer(5, 100, note("a", false));
    platform::Set_timer(9, 400, note("b", false));
    bool first = true;
    platform::Set_timer(3, 250, [&](unsigned) {
        log.push_back("c@" + std::to_string(Elapsed()));
        if (!first) return;
        first = false;
        platform::Kill_timer(5);
        platform::Set_timer(1, 30, note("d", true));
    });
    EXPECT_TRUE(platform::Kill_timer(9));
    EXPECT_FALSE(platform::Timer_is_set(9));
    platform::Set_timer(9, 600, note("b", false));
    platform::Advance(700);
    EXPECT_EQ(log, (std::vector<std::string>{"a@100", "a@200", "c@250", "d@280", "c@500", "b@600"}));
    EXPECT_FALSE(platform::Timer_is_set(5));
    EXPECT_FALSE(platform::Timer_is_set(1));

    log.clear();
    platform::Set_timer(2, 10, note("e", true));
    platform::Advance(100);
    EXPECT_EQ(log, (std::vector<std::string>{"e@710", "c@750"}));
    EXPECT_TRUE(platform::Kill_timer(3));
    EXPECT_TRUE(platform::Kill_timer(9));
    EXPECT_FALSE(platform::Pump_one());
    EXPECT_EQ(Elapsed(), 800u);
}

TEST_F(LoopTest, PostedMessagesRunFifoAndAfterEventHookFollowsEach)
{
    std::string order;
    int hooks = 0;
    platform::Set_after_event([&] {
        ++hooks;
        order += '|';
    });
    platform::Post([&] {
        order += '1';
        platform::Post([&] { order += '3'; });
    });
    platform::Post([&] { order += '2'; });
    EXPECT_EQ(platform::Pump_pending(), 2);
    EXPECT_EQ(platform::Pump_pending(), 1);
    EXPECT_EQ(order, "1|2|3|");
    EXPECT_EQ(hooks, 3);
}

TEST_F(LoopTest, PumpPendingTerminatesWithSelfRepostingHandlerAndKeepsTime)
{
    const uint32_t before = platform::Tick_count();
    int runs = 0;
    std::function<void()> again = [&] {
        ++runs;
        platform::Post(again);
    };
    platform::Post(again);
    platform::Set_timer(1, 10, [&](unsigned) { ++runs; });
    EXPECT_EQ(platform::Pump_pending(), 1);
    EXPECT_EQ(platform::Pump_pending(), 1);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(platform::Tick_count(), before);
}

TEST_F(LoopTest, TickWrapsSoonAfterStartAndTimersCrossIt)
{
    const uint32_t t0 = platform::Tick_count();
    EXPECT_GT(t0, 0xFFF00000u);
    std::vector<uint32_t> ticks;
    platform::Set_timer(1, 20000, [&](unsigned) { ticks.push_back(platform::Tick_count()); });
    platform::Advance(80000);
    ASSERT_EQ(ticks.size(), 4u);
    EXPECT_LT(ticks[3], t0);  // wrapped
    for (size_t i = 0; i < ticks.size(); ++i) EXPECT_EQ(ticks[i] - t0, 20000u * (i + 1));
    // A deadline given past the wrap is reached, not taken as already passed.
    platform::Loop_init(platform::Clock_mode::virtual_time, START);
    const uint32_t s = platform::Tick_count();
    platform::Pump_until(s + 70000);
    EXPECT_EQ(platform::Tick_count() - s, 70000u);
    EXPECT_LT(platform::Tick_count(), s);
}

TEST_F(LoopTest, LocalTimeFollowsVirtualClockAndSetMovesOffset)
{
    platform::Local_time t = platform::Get_local_time();
    EXPECT_EQ(t.year, 2026);
    EXPECT_EQ(t.month, 3);
    EXPECT_EQ(t.day, 14);
    EXPECT_EQ(t.hour, 15);
    EXPECT_EQ(t.minute, 9);
    EXPECT_EQ(t.second, 26);
    EXPECT_EQ(t.weekday, 6);  // Saturday
    platform::Advance(1500);
    EXPECT_EQ(platform::Get_local_time().second, 27);
    EXPECT_EQ(platform::Get_local_time().millisecond, 500);

    // 2024-02-29 23:59:59 (a leap day), then time keeps running from there.
    const uint32_t tick = platform::Tick_count();
    ASSERT_TRUE(platform::Set_local_time({2024, 2, 29, 23, 59, 59, 0, 0}));
    EXPECT_EQ(platform::Tick_count(), tick);  // the tick is untouched
    EXPECT_EQ(platform::Local_seconds(), 1709251199);
    platform::Advance(1000);
    t = platform::Get_local_time();
    EXPECT_EQ((std::vector<int>{t.year, t.month, t.day, t.hour, t.minute, t.second, t.weekday}),
              (std::vector<int>{2024, 3, 1, 0, 0, 0, 5}));
}

// The fields of the local time across the calendar's corners: the first second of the count,
// a leap day of a year divisible by 400, the end of February of 2100 (no leap year) and the day
// after it, and the last second of year 9999.
TEST_F(LoopTest, LocalTimeFieldsAcrossTheCalendar)
{
    const struct {
        int64_t seconds;
        std::vector<int> fields;  // year, month, day, hour, minute, second, weekday
    } cases[] = {
        {0, {1970, 1, 1, 0, 0, 0, 4}},
        {951782400, {2000, 2, 29, 0, 0, 0, 2}},
        {4107542399, {2100, 2, 28, 23, 59, 59, 0}},
        {4107542400, {2100, 3, 1, 0, 0, 0, 1}},
        {253402300799, {9999, 12, 31, 23, 59, 59, 5}},
    };
    for (const auto& c : cases) {
        platform::Loop_init(platform::Clock_mode::virtual_time, c.seconds);
        const platform::Local_time t = platform::Get_local_time();
        EXPECT_EQ((std::vector<int>{t.year, t.month, t.day, t.hour, t.minute, t.second, t.weekday}), c.fields)
            << c.seconds;
    }
}

TEST_F(LoopTest, SetLocalTimeRefusesNonexistentTimes)
{
    const int64_t before = platform::Local_seconds();
    const platform::Local_time bad[] = {
        {2023, 2, 29, 0, 0, 0, 0, 0},   {2024, 4, 31, 0, 0, 0, 0, 0}, {2024, 13, 1, 0, 0, 0, 0, 0},
        {2024, 0, 1, 0, 0, 0, 0, 0},    {2024, 1, 0, 0, 0, 0, 0, 0},  {2024, 1, 1, 24, 0, 0, 0, 0},
        {2024, 1, 1, 0, 60, 0, 0, 0},   {2024, 1, 1, 0, 0, 60, 0, 0}, {2024, 1, 1, 0, 0, 0, 1000, 0},
        {1899, 12, 31, 0, 0, 0, 0, 0},
    };
    for (const auto& t : bad) {
        EXPECT_FALSE(platform::Set_local_time(t)) << t.year << "-" << t.month << "-" << t.day;
    }
    EXPECT_EQ(platform::Local_seconds(), before);
}

TEST_F(LoopTest, RealClockLocalTimeIsHostLocalTimePlusOffset)
{
    platform::Loop_init(platform::Clock_mode::real);
    const time_t now = time(nullptr);
    tm host{};
    localtime_r(&now, &host);
    const int64_t host_local = int64_t(timegm(&host));
    EXPECT_NEAR(double(platform::Local_seconds()), double(host_local), 2.0);
    platform::Local_time t = platform::Get_local_time();
    t.hour = (t.hour + 1) % 24;
    const int64_t before = platform::Local_seconds();
    ASSERT_TRUE(platform::Set_local_time(t));
    const int64_t moved = platform::Local_seconds() - before;
    EXPECT_TRUE(std::llabs(moved - 3600) <= 2 || std::llabs(moved + 82800) <= 2) << moved;
}

// The real clock in New York time with the host's clock started at chosen UTC moments: the
// host's local time as it stands, or its standard time (the summer hour left out); the offset
// set on top stays as it is when the base changes.
TEST_F(LoopTest, RealClockTakesTheHostsLocalOrStandardTime)
{
    const char* saved = std::getenv("TZ");
    const std::string saved_tz = saved ? saved : "";
    setenv("TZ", "America/New_York", 1);
    const int64_t real_now = platform::Host_utc_now_ms();
    const struct {
        const char* name;
        int64_t utc;               // 2024-07-01 16:00:00 and 2024-01-15 17:00:00 UTC
        int64_t local, standard;   // the host's local and standard time then, counted as UTC
    } cases[] = {
        {"summer", 1719849600, 1719835200, 1719831600},
        {"winter", 1705338000, 1705320000, 1705320000},
    };
    for (const auto& c : cases) {
        platform::Set_host_clock_shift(c.utc * 1000 - real_now);
        platform::Loop_init(platform::Clock_mode::real);
        EXPECT_FALSE(platform::Real_clock_standard_time()) << c.name;
        EXPECT_NEAR(double(platform::Local_seconds()), double(c.local), 2.0) << c.name;
        platform::Set_real_clock_standard_time(true);
        EXPECT_NEAR(double(platform::Local_seconds()), double(c.standard), 2.0) << c.name;
        platform::Set_clock_offset(3600 * 1000);
        EXPECT_NEAR(double(platform::Local_seconds()), double(c.standard + 3600), 2.0) << c.name;
        platform::Set_real_clock_standard_time(false);
        EXPECT_NEAR(double(platform::Local_seconds()), double(c.local + 3600), 2.0) << c.name;
    }
    platform::Set_host_clock_shift(0);
    if (saved) setenv("TZ", saved_tz.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

TEST_F(LoopTest, FdWatchServesPipeAndUnwatchStops)
{
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    std::string got;
    platform::Watch_fd(p[0], false, [&](int fd, bool readable, bool) {
        char buf[16];
        const ssize_t n = readable ? read(fd, buf, sizeof buf) : 0;
        if (n > 0) got.append(buf, size_t(n));
    });
    EXPECT_EQ(platform::Pump_pending(), 0);
    ASSERT_EQ(write(p[1], "hi", 2), 2);
    EXPECT_TRUE(platform::Pump_one());
    EXPECT_EQ(got, "hi");
    platform::Unwatch_fd(p[0]);
    ASSERT_EQ(write(p[1], "x", 1), 1);
    EXPECT_EQ(platform::Pump_pending(), 0);
    EXPECT_FALSE(platform::Pump_one());  // nothing left that could fire
    close(p[0]);
    close(p[1]);
}

// On the virtual clock an idle day of 100 ms ticks is 864,000 instants. The loop asks the host
// about a pipe only when the host's I/O signal says that input came (and once after the watch
// was set, for input already waiting), and about a watch at a person's pace every 10 ms of
// host time, not at every instant. The host time counted keeps the bound free of the
// machine's speed (and of the coarse clock's step, up to 10 ms).
TEST_F(LoopTest, AnIdleVirtualDayAsksTheHostOnlyWhenInputCanWait)
{
    for (const bool paced : {false, true}) {
        SCOPED_TRACE(paced ? "a watch at a person's pace" : "a pipe armed for the I/O signal");
        platform::Loop_init(platform::Clock_mode::virtual_time, START);
        int p[2];
        ASSERT_EQ(pipe(p), 0);
        int served = 0, ticks = 0;
        auto read_one = [&](int fd, bool readable, bool) {
            char c;
            if (readable && read(fd, &c, 1) == 1) ++served;
        };
        if (paced) platform::Watch_fd_at_pace(p[0], read_one);
        else platform::Watch_fd(p[0], false, read_one);
        platform::Set_timer(1, 100, [&](unsigned) { ++ticks; });
        const uint64_t polls_before = platform::Poll_count();
        const auto host_start = std::chrono::steady_clock::now();
        platform::Advance(24u * 3600u * 1000u);
        const auto host_ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - host_start)
                .count();
        const uint64_t polls = platform::Poll_count() - polls_before;
        EXPECT_EQ(ticks, 864000);
        EXPECT_LE(polls, (paced ? uint64_t(host_ms) / 10 : 0) + 3) << "polled in " << host_ms << " ms";
        EXPECT_EQ(served, 0);
        // A wait with nothing else to do finds input all the same.
        platform::Kill_timer(1);
        ASSERT_EQ(write(p[1], "x", 1), 1);
        EXPECT_TRUE(platform::Pump_one());
        EXPECT_EQ(served, 1);
        platform::Unwatch_fd(p[0]);
        close(p[0]);
        close(p[1]);
    }
}

// Input written at one virtual instant is served before any timer of a later instant fires,
// however close that timer is and however the loop was kept busy at the instant of the write;
// the same for a socket, and for the other end closing.
TEST_F(LoopTest, VirtualClockServesWrittenInputBeforeALaterTimer)
{
    struct Case {
        const char* what;
        uint32_t write_at;
        uint32_t later_at;
        bool write_from_post;   // the writing timer posts a message that writes
        int busy_posts;         // messages that keep reposting themselves at the instant of the write
        bool socket = false;    // a stream socket pair instead of a pipe
        bool close = false;     // the writer closes its end instead of writing
        int bytes = 1;          // written at once; the handler reads one at a time
    };
    const Case cases[] = {
        {"a timer 1 ms later", 50, 51, false, 0},
        {"a timer one tick later", 50, 150, false, 0},
        {"a timer 5 s later", 50, 5000, false, 0},
        {"written from a posted message", 50, 51, true, 0},
        {"the instant kept busy by reposting messages", 50, 51, false, 200},
        {"a socket", 50, 51, false, 0, true},
        {"the pipe's writer closes", 50, 51, false, 0, false, true},
        {"the socket's peer closes", 50, 51, false, 0, true, true},
        {"two bytes, read one at a time", 50, 51, false, 0, false, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Loop_init(platform::Clock_mode::virtual_time, START);
        const uint32_t start = platform::Tick_count();
        int p[2];
        ASSERT_EQ(c.socket ? socketpair(AF_UNIX, SOCK_STREAM, 0, p) : pipe(p), 0);
        std::vector<std::string> order;
        uint32_t read_at = 0;
        platform::Watch_fd(p[0], false, [&](int fd, bool readable, bool) {
            char ch;
            const ssize_t n = readable ? read(fd, &ch, 1) : -1;
            if (n < 0) return;
            order.push_back(n == 1 ? "read" : "end");
            read_at = platform::Tick_count() - start;
            if (n == 0) platform::Unwatch_fd(fd);
        });
        // A periodic timer keeps the clock moving through instants of its own, as the kernel's do.
        platform::Set_timer(3, 7, [](unsigned) {});
        int posts_left = c.busy_posts;
        std::function<void()> busy = [&] {
            if (--posts_left > 0) platform::Post(busy);
        };
        auto write_byte = [&] {
            order.push_back("write");
            if (c.close) {
                close(p[1]);
                p[1] = -1;
            } else {
                ASSERT_EQ(write(p[1], "xx", size_t(c.bytes)), c.bytes);
            }
        };
        platform::Set_timer(1, c.write_at, [&](unsigned id) {
            platform::Kill_timer(id);
            if (c.busy_posts > 0) platform::Post(busy);
            if (c.write_from_post) platform::Post(write_byte);
            else write_byte();
        });
        platform::Set_timer(2, c.later_at, [&](unsigned id) {
            platform::Kill_timer(id);
            order.push_back("later");
        });
        platform::Advance(c.later_at + 100);
        std::vector<std::string> expected{"write"};
        for (int b = 0; b < c.bytes; ++b) expected.push_back(c.close ? "end" : "read");
        expected.push_back("later");
        EXPECT_EQ(order, expected);
        EXPECT_GE(read_at, c.write_at);
        EXPECT_LE(read_at, c.later_at);
        platform::Unwatch_fd(p[0]);
        close(p[0]);
        if (p[1] >= 0) close(p[1]);
    }
}

// A pipe is armed for the I/O signal while it is watched, and left as it was found after;
// a watch at a person's pace leaves the descriptor's flags alone (standard input is shared
// with the program that started this one).
TEST_F(LoopTest, TheIoSignalIsSetOnlyWhileAPipeIsWatched)
{
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    auto async = [&] { return (fcntl(p[0], F_GETFL) & O_ASYNC) != 0; };
    EXPECT_FALSE(async());
    platform::Watch_fd(p[0], false, [](int, bool, bool) {});
    EXPECT_TRUE(async());
    platform::Unwatch_fd(p[0]);
    EXPECT_FALSE(async());
    platform::Watch_fd(p[0], false, [](int, bool, bool) {});
    platform::Loop_init(platform::Clock_mode::virtual_time, START);
    EXPECT_FALSE(async()) << "a new start of the loop drops the watch";
    platform::Watch_fd_at_pace(p[0], [](int, bool, bool) {});
    EXPECT_FALSE(async());
    platform::Unwatch_fd(p[0]);
    close(p[0]);
    close(p[1]);
}

// What a person types on a watch at the pace is read while the clock runs, within the pace of
// host time: the ticks here take a millisecond of host time each, so the day's first second
// already lasts longer than the pace.
TEST_F(LoopTest, AWatchAtThePaceIsReadWhileTheClockRuns)
{
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    bool read_one = false;
    uint32_t read_at = 0;
    platform::Watch_fd_at_pace(p[0], [&](int fd, bool readable, bool) {
        char c;
        if (readable && read(fd, &c, 1) == 1) {
            read_one = true;
            read_at = Elapsed();
        }
    });
    platform::Set_timer(1, 100, [](unsigned) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
    // The first round after the watch was set has polled already.
    platform::Pump_pending();
    ASSERT_EQ(write(p[1], "x", 1), 1);
    platform::Advance(60 * 1000);
    EXPECT_TRUE(read_one);
    EXPECT_LT(read_at, 60u * 1000u) << "read only at the end";
    platform::Unwatch_fd(p[0]);
    close(p[0]);
    close(p[1]);
}

// A held virtual clock stands while the loop waits: the wait returns for input, at the
// instant where the clock stood, and a timer fires only when Advance moves the clock there.
// Held with no watch at all, nothing could ever move it.
TEST_F(LoopTest, AHeldVirtualClockWaitsForInput)
{
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    std::vector<std::string> log_of_run;
    platform::Set_virtual_rate(0);
    platform::Set_timer(1, 1000, [&](unsigned) { log_of_run.push_back("timer at " + std::to_string(Elapsed())); });
    platform::Watch_fd(p[0], false, [&](int fd, bool readable, bool) {
        char c;
        if (readable && read(fd, &c, 1) == 1) log_of_run.push_back("read at " + std::to_string(Elapsed()));
    });
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_EQ(write(p[1], "x", 1), 1);
    });
    while (log_of_run.empty()) ASSERT_TRUE(platform::Pump_one());
    writer.join();
    platform::Advance(1000);
    EXPECT_EQ(log_of_run, (std::vector<std::string>{"read at 0", "timer at 1000"}));
    platform::Unwatch_fd(p[0]);
    EXPECT_FALSE(platform::Pump_one());
    EXPECT_EQ(Elapsed(), 1000u);
    close(p[0]);
    close(p[1]);
}

// At a rate the clock runs with the host's: a timer fires when the rate brings the clock to it,
// exactly at its instant; input that comes meanwhile is served where the clock then stands,
// counted from the latest jump of the clock (an advance), not from before it.
TEST_F(LoopTest, AVirtualClockAtARateRunsWithTheHostsClock)
{
    platform::Set_virtual_rate(100);  // 100 virtual ms to a host ms
    uint32_t fired_at = 0;
    platform::Set_timer(1, 2000, [&](unsigned id) {
        fired_at = Elapsed();
        platform::Kill_timer(id);
    });
    const auto host_start = std::chrono::steady_clock::now();
    ASSERT_TRUE(platform::Pump_one());
    const auto host_us =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - host_start).count();
    EXPECT_EQ(fired_at, 2000u);
    EXPECT_GE(host_us, 15000) << "2 s at 100 times the host's clock take 20 ms of it";

    // At the rate of the host's clock, once it counts (a first wait), an advance jumps an hour.
    platform::Set_virtual_rate(1);
    platform::Set_timer(3, 20, [](unsigned id) { platform::Kill_timer(id); });
    ASSERT_TRUE(platform::Pump_one());
    platform::Advance(3600 * 1000);
    const uint32_t after_advance = Elapsed();
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    uint32_t read_at = 0;
    platform::Watch_fd(p[0], false, [&](int fd, bool readable, bool) {
        char c;
        if (readable && read(fd, &c, 1) == 1) read_at = Elapsed();
    });
    platform::Set_timer(2, 600 * 1000, [](unsigned) {});
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_EQ(write(p[1], "x", 1), 1);
    });
    while (read_at == 0) ASSERT_TRUE(platform::Pump_one());
    writer.join();
    // The writer's 50 ms began a moment before the wait counted from.
    EXPECT_GE(read_at - after_advance, 40u) << "the clock ran with the host's since the advance";
    EXPECT_LT(read_at - after_advance, 600u * 1000u);
    platform::Unwatch_fd(p[0]);
    close(p[0]);
    close(p[1]);
}

TEST_F(LoopTest, ClosedWatchedFdIsReportedOnceThenDropped)
{
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    int calls = 0;
    platform::Watch_fd(p[0], false, [&](int, bool readable, bool) { calls += readable ? 1 : 100; });
    close(p[0]);
    close(p[1]);
    platform::Pump_pending();
    platform::Pump_pending();
    EXPECT_EQ(calls, 1);
}

TEST_F(LoopTest, QuitEndsRunAndNestedPumps)
{
    int after_quit = 0;
    platform::Set_timer(1, 100, [&](unsigned) {
        platform::Post([&] { ++after_quit; });
        platform::Quit(7);
        platform::Pump_until(platform::Tick_count() + 1000);  // returns at once
    });
    EXPECT_EQ(platform::Run(), 7);
    EXPECT_TRUE(platform::Quit_requested());
    EXPECT_EQ(platform::Quit_code(), 7);
    EXPECT_EQ(after_quit, 0);
    EXPECT_FALSE(platform::Pump_one());
    platform::Loop_init(platform::Clock_mode::virtual_time, START);
    EXPECT_FALSE(platform::Quit_requested());
    EXPECT_FALSE(platform::Pump_one());  // nothing could ever fire
}

// A wait on the real clock serves the timers that fall due inside it, as a task delay must
// keep the one-second tasks running. Counts only: a loaded machine may skip late periods.
TEST_F(LoopTest, RealClockWaitFiresTimersDueInsideIt)
{
    platform::Loop_init(platform::Clock_mode::real);
    int fired = 0;
    platform::Set_timer(1, 50, [&](unsigned) { ++fired; });
    platform::Pump_until(platform::Tick_count() + 300);
    EXPECT_GE(fired, 3);
    const int before = fired;
    platform::Advance(200);
    EXPECT_GE(fired - before, 2);
}

// A watch on notice is polled by the rounds only after Notice_ready_fd; a blocking wait polls
// it like any other watch.
TEST_F(LoopTest, WatchOnNoticeIsPolledOnlyAfterTheNotice)
{
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    int served = 0;
    platform::Watch_fd_on_notice(p[0], [&](int fd, bool readable, bool) {
        char b;
        if (readable && read(fd, &b, 1) == 1) ++served;
    });
    ASSERT_EQ(write(p[1], "x", 1), 1);
    EXPECT_EQ(platform::Pump_pending(), 0);
    EXPECT_EQ(served, 0);
    platform::Notice_ready_fd();
    EXPECT_EQ(platform::Pump_pending(), 1);
    EXPECT_EQ(served, 1);
    // Nothing else could fire: the wait blocks in poll and finds the pipe without a notice.
    ASSERT_EQ(write(p[1], "y", 1), 1);
    EXPECT_TRUE(platform::Pump_one());
    EXPECT_EQ(served, 2);
    platform::Unwatch_fd(p[0]);
    close(p[0]);
    close(p[1]);
}

// A termination signal reaches its callback through the loop in both clocks, among timers.
TEST_F(LoopTest, TerminationSignalIsServedWhileTimersRun)
{
    struct sigaction old_term{};
    sigaction(SIGTERM, nullptr, &old_term);
    int got = 0;
    int ticks = 0;
    platform::Set_timer(1, 500, [&](unsigned) {
        if (++ticks == 3) raise(SIGTERM);
    });
    platform::On_termination_request([&](int sig) {
        got = sig;
        platform::Quit(0);
    });
    platform::Advance(3600 * 1000);
    EXPECT_EQ(got, SIGTERM);
    EXPECT_EQ(ticks, 3);
    sigaction(SIGTERM, &old_term, nullptr);
}

}  // namespace

}  // namespace loop_test_file
