// Countdown counters and minutes between two times of day.
#include "kernel/countdown.h"

#include <gtest/gtest.h>

#include <cstdint>

// The names of this file are its own also where it is compiled in a batch with others.
namespace countdown_test_file {

namespace {

// Drives down-counters that are plain integers owned by the caller, and reads the integer back
// after each call. A 16-bit counter uses 0xFFFF for stopped and 0 for run out, so a tick must
// clamp at 0: 3 - 5 would otherwise wrap to 0xFFFE, a running value. The last test turns to packed
// times of day.
TEST(Countdown16, TickStopsAtZeroAndLeavesAStoppedCounter)
{
    struct row {
        uint16_t before, elapsed, after;
    };
    const row rows[] = {
        {3, 5, 0}, {3, 3, 0}, {10, 1, 9}, {0, 1, 0}, {0xFFFF, 5, 0xFFFF}, {0xFFFE, 1, 0xFFFD},
    };
    for (const row& r : rows) {
        uint16_t t = r.before;
        Timer16_tick(&t, r.elapsed);
        EXPECT_EQ(t, r.after) << r.before << " - " << r.elapsed;
    }
}

TEST(Countdown16, RunningOnlyBetweenZeroAndStopped)
{
    uint16_t t = 0;
    EXPECT_FALSE(Timer16_running(&t));
    Timer16_set(&t, 1);
    EXPECT_TRUE(Timer16_running(&t));
    Timer16_stop(&t);
    EXPECT_EQ(t, 0xFFFF);
    EXPECT_FALSE(Timer16_running(&t));
}

TEST(Countdown16, StartExpiredStartsOnceThenReportsTheEnd)
{
    uint16_t t = 0xFFFF;
    EXPECT_FALSE(Timer16_start_expired(&t, 3));
    EXPECT_EQ(t, 3);
    Timer16_tick(&t, 2);
    EXPECT_FALSE(Timer16_start_expired(&t, 3)) << "a running counter is not reloaded";
    EXPECT_EQ(t, 1);
    Timer16_tick(&t, 1);
    EXPECT_TRUE(Timer16_start_expired(&t, 3));
    EXPECT_TRUE(Timer16_start_expired(&t, 3)) << "run out until stopped or loaded";
    EXPECT_EQ(t, 0);

    uint16_t z = 0xFFFF;
    // Loading 0 skips the running state, so the starting call itself reports the end.
    EXPECT_TRUE(Timer16_start_expired(&z, 0)) << "a zero delay runs out at once";
    EXPECT_EQ(z, 0);
}

TEST(Countdown32, StoppedIsMinusOne)
{
    int32_t t = 0;
    // Unlike the 16-bit counter, 0 still counts as running here.
    EXPECT_TRUE(Timer32_running(&t));
    Timer32_stop(&t);
    EXPECT_EQ(t, -1);
    EXPECT_FALSE(Timer32_running(&t));
    Timer32_set(&t, 100000);
    EXPECT_EQ(t, 100000);
    EXPECT_TRUE(Timer32_running(&t));
}

TEST(MinutesBetween, WrapsAcrossMidnight)
{
    // The hour sits in the high byte and the minute in the low one, so 23:00 is 5888.
    auto hm = [](int h, int m) { return uint16_t(h * 256 + m); };
    EXPECT_EQ(Minutes_between(hm(23, 0), hm(1, 0)), 120);
    EXPECT_EQ(Minutes_between(hm(8, 15), hm(9, 45)), 90);
    EXPECT_EQ(Minutes_between(hm(9, 45), hm(9, 45)), 0);
    // One minute backwards is read as forwards through midnight: 1440 - 1.
    EXPECT_EQ(Minutes_between(hm(0, 1), hm(0, 0)), 1439);
}

}  // namespace

}  // namespace countdown_test_file
