// The schedule test of the control.
#include "control/schedules.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "Database/db_access.h"
#include "Database/defaults.h"
#include "Database/engine_types.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace schedules_test_file {

namespace {

// Shutdown schedules of one refrigeration circuit (suction group 2, circuit 3).
class Schedules : public ::testing::Test {
protected:
    dimension_list dims{};

    void SetUp() override
    {
        // Puts the database back to its defaults before each test, since the tests write schedule
        // 1 again and again and the last one counts on day masks of 0.
        Db_fill_defaults();
        dims.index[DIM_SG] = 2;
        dims.index[DIM_CT] = 3;
    }
    // The ASSERT macros return from this helper only, so after a failed write the calling test
    // still runs on, though it is marked as failed.
    static void Schedule(int n, int start, int stop, int days, int hdays)
    {
        ASSERT_EQ(Db_putval(start, rfct_shut_on_time, 2, 3, n), AOK);
        ASSERT_EQ(Db_putval(stop, rfct_shut_off_time, 2, 3, n), AOK);
        ASSERT_EQ(Db_putval(days, rfct_shut_days, 2, 3, n), AOK);
        ASSERT_EQ(Db_putval(hdays, rfct_shut_hdays, 2, 3, n), AOK);
    }
    static void Count(int n) { ASSERT_EQ(Db_putval(n, rfct_shut_num_of_scheds, 2, 3), AOK); }
    static void Now(int hhmm, int bit_day)
    {
        ASSERT_EQ(Db_putval(hhmm, syst_current_time), AOK);
        ASSERT_EQ(Db_putval(bit_day, syst_current_bit_day), AOK);
    }
    // Gives the number of the first active schedule, or 0 for none, and leaves the last schedule
    // tested in dims. Without holidays, 0 stands in place of the holiday PNUM.
    int Active(bool with_holidays = true)
    {
        return Any_schedule_active(&dims, rfct_shut_num_of_scheds, rfct_shut_on_time,
                                   rfct_shut_off_time, rfct_shut_days,
                                   with_holidays ? rfct_shut_hdays : 0);
    }
};

constexpr int MONDAY = 1 << 1;
constexpr int TUESDAY = 1 << 2;
constexpr int EVERY_DAY = 0x7F;

TEST_F(Schedules, WindowsWithinADayAndAcrossMidnight)
{
    Count(1);
    struct row {
        int start, stop, now, expect;
    };
    // The start minute belongs to the window and the stop minute does not. With start after stop
    // the window wraps: for 2200 to 600, 2330 is past the start and 100 is before the stop, but
    // 1200 is neither.
    const row rows[] = {
        {800, 1700, 759, 0},   {800, 1700, 800, 1},   {800, 1700, 1659, 1},  {800, 1700, 1700, 0},
        {2200, 600, 2330, 1},  {2200, 600, 100, 1},   {2200, 600, 1200, 0},  {2200, 600, 600, 0},
        {2200, 600, 2200, 1},  {1000, 1000, 0, 1},    {1000, 1000, 2359, 1},  // equal: all day
    };
    for (const row& r : rows) {
        Schedule(1, r.start, r.stop, EVERY_DAY, 0);
        Now(r.now, TUESDAY);
        EXPECT_EQ(Active(), r.expect) << r.start << "-" << r.stop << " at " << r.now;
    }
}

TEST_F(Schedules, DayMaskAndHolidayMask)
{
    Count(1);
    // Holiday periods sit eight bits higher in the day word than in the schedule's mask: 0x0400
    // shifted down by 8 is 0x04, which matches, while 0x0200 gives 0x02, which does not.
    Schedule(1, 0, 2359, MONDAY, 0x04);  // Mondays, and holiday period 3
    Now(1200, TUESDAY);
    EXPECT_EQ(Active(), 0) << "another weekday";
    Now(1200, MONDAY);
    EXPECT_EQ(Active(), 1);
    Now(1200, 0x0400);  // today is in holiday period 3
    EXPECT_EQ(Active(), 1) << "the holiday mask applies without the weekday";
    EXPECT_EQ(Active(false), 0) << "without a holiday PNUM only weekday bits count";
    Now(1200, 0x0200);
    EXPECT_EQ(Active(), 0) << "a holiday period the schedule does not name";
}

TEST_F(Schedules, FirstActiveOfSeveralAndTheCallersListIsUsed)
{
    Count(3);
    Schedule(1, 100, 200, EVERY_DAY, 0);
    Schedule(2, 1100, 1300, TUESDAY, 0);
    // Also active at 1200, so the answer 2 shows that the search stops at the lowest active
    // number.
    Schedule(3, 1000, 1400, EVERY_DAY, 0);
    Now(1200, TUESDAY);
    EXPECT_EQ(Active(), 2);
    EXPECT_EQ(dims.index[DIM_SCHED], 2) << "left at the last schedule tested";

    // Schedules 2 and 3 are still stored and would match, so 0 shows that the count bounds the
    // search.
    Count(1);  // the first schedule alone is not active now
    EXPECT_EQ(Active(), 0);
    EXPECT_EQ(dims.index[DIM_SCHED], 1);

    // Another circuit's schedules are not those of this one.
    dims.index[DIM_CT] = 4;
    // Cleared because the call before left 1 here, which would hide whether this one wrote to it.
    dims.index[DIM_SCHED] = 0;
    EXPECT_EQ(Active(), 0);
    EXPECT_EQ(dims.index[DIM_SCHED], 0) << "no schedules: nothing tested";
}

TEST_F(Schedules, CountBeyondTheScheduleDimensionTestsOnlyRealSchedules)
{
    Count(200);
    Now(1200, TUESDAY);
    EXPECT_EQ(Active(), 0);  // twelve empty schedules (day masks 0)
    EXPECT_EQ(dims.index[DIM_SCHED], 12);
    EXPECT_EQ(Any_schedule_active(nullptr, rfct_shut_num_of_scheds, rfct_shut_on_time,
                                  rfct_shut_off_time, rfct_shut_days, 0),
              0);
}

}  // namespace

}  // namespace schedules_test_file
