// Run statistics of the relay output chosen for the relay-statistics screen.
#include <gtest/gtest.h>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/tests/gets_fixture.h"
#include "Mmi/value_format.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace gets_relay_stats_test_file {

namespace {

using gets_test::Gets_fixture;

// SetUp stores this point index in list_bpindex and Put writes to the same index, so the getters
// find the statistics without being given a point.
constexpr int CHOSEN = 5;
constexpr uint16_t TYPE_RO = 1;

class RelayStatGets : public Gets_fixture {
protected:
    void SetUp() override
    {
        Gets_fixture::SetUp();
        ASSERT_EQ(Db_putval(CHOSEN, list_bpindex, 1), AOK);
    }
    // Returns void because a fatal ASSERT needs that. A failure leaves only Put, and the calling
    // test goes on.
    void Put(uint16_t pnum, int32_t v) { ASSERT_EQ(Db_putval(v, pnum, BPINDEX, CHOSEN), AOK) << pnum; }
};

TEST_F(RelayStatGets, RunTimesSplitIntoHoursAndMinutes)
{
    struct run_case {
        int32_t minutes;
        int32_t hours;
        const char* minutes_shown;
    };
    // 95 minutes are 1 hour and 35 left over. The minutes keep two digits (62 gives "02"), and the
    // hours do not wrap after a day (1440 gives 24).
    const run_case cases[] = {{95, 1, "35"}, {62, 1, "02"}, {59, 0, "59"}, {1440, 24, "00"}};
    for (const auto& c : cases) {
        // One value goes into all three counters, so a single expected pair serves the today,
        // yesterday and total getters.
        Put(digi_stat_runtime_today, c.minutes);
        Put(digi_stat_runtime_yesterday, c.minutes);
        Put(digi_stat_total_runtime, c.minutes);
        Serve(Get_ro_bpindex_run_today_hour);
        EXPECT_EQ(line_value.value, c.hours) << c.minutes;
        Serve(Get_ro_bpindex_run_today_min);
        EXPECT_EQ(Text(), c.minutes_shown) << c.minutes;
        Serve(Get_ro_bpindex_run_yesday_hour);
        EXPECT_EQ(line_value.value, c.hours) << c.minutes;
        Serve(Get_ro_bpindex_run_yesday_min);
        EXPECT_EQ(Text(), c.minutes_shown) << c.minutes;
        Serve(Get_ro_bpindex_run_total_hour);
        EXPECT_EQ(line_value.value, c.hours) << c.minutes;
    }
}

TEST_F(RelayStatGets, CountsAndTimesOfTheChosenOutputOnly)
{
    Put(digi_stat_cyc_today, 12);
    Put(digi_stat_cyc_yesterday, 30);
    Put(digi_stat_last_on_time, 1345);
    Put(digi_stat_last_off_time, 910);
    // The next point gets a different count: a getter that ignored the chosen index could show 99
    // instead of 12.
    ASSERT_EQ(Db_putval(99, digi_stat_cyc_today, BPINDEX, CHOSEN + 1), AOK);
    struct stat_case {
        void (*member)();
        int32_t shown;
    };
    const stat_case cases[] = {{Get_ro_bpindex_run_today_cycles, 12},
                               {Get_ro_bpindex_run_yesday_cycles, 30},
                               {Get_ro_bpindex_last_on, 1345},
                               {Get_ro_bpindex_last_off, 910}};
    for (const auto& c : cases) {
        Serve(c.member);
        EXPECT_EQ(line_value.value, c.shown);
    }
}

// The value and status lines (offset 0) show the chosen output itself.
TEST_F(RelayStatGets, ValueAndStatusShowTheChosenOutput)
{
    Attach_point_hooks();
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfcp_outp, 1, 1), AOK);
    const int output = int(Db_getval(rfcp_outp, 1, 1));
    ASSERT_GT(output, 0);
    // Replaces the index from SetUp. The getters must now follow the point just allocated for the
    // compressor output, whose value is set below.
    ASSERT_EQ(Db_putval(output, list_bpindex, 1), AOK);
    ASSERT_EQ(Db_putval(1, digi_current_value, BPINDEX, output), AOK);
    Serve(Get_ro_bpindex_value, 0, 0, TYPE_RO);
    // The text is compared whole, so the four blanks that pad "On" to six characters count.
    EXPECT_EQ(Text(), "On    ");
    // The status of the output's board: none while the output has no address, then as its
    // board reports (address 405: channel 2 of board 5).
    Serve(Get_ro_bpindex_status, 0, 0, TYPE_RO);
    EXPECT_EQ(Text(), "Offline");
    ASSERT_EQ(Db_putval(405, dbsy_digi_ro_bdpt_num, BPINDEX, output), AOK);
    // The closing 0 shows that a point with an address still reads "Offline" when its board
    // reports that status.
    const struct { int32_t board_status; const char* shown; } cases[] = {{1, "Online"}, {2, "Startup"}, {0, "Offline"}};
    for (const auto& c : cases) {
        // The first index of the board status is one above the point type, so relay outputs use 2;
        // the second is the board number.
        ASSERT_EQ(Db_putval(c.board_status, dbsy_node_status, TYPE_RO + 1, 5), AOK);
        Serve(Get_ro_bpindex_status, 0, 0, TYPE_RO);
        EXPECT_EQ(Text(), c.shown) << c.board_status;
    }
}

TEST_F(RelayStatGets, ValueAndStatusPointTheListAtTheChosenOutput)
{
    // Starts from a non-zero value so that the 0 expected below can only come from the getter. It
    // is set again before the second getter because the first has cleared it.
    flds_per_page = 8;
    // A field number instead of offset 0 takes the other path: the getter hands the chosen point
    // to the list through list_mmi_bp.
    Serve(Get_ro_bpindex_value, digi_current_value);
    EXPECT_EQ(flds_per_page, 0);
    EXPECT_EQ(Db_getval(list_mmi_bp, 1), CHOSEN);
    flds_per_page = 8;
    Serve(Get_ro_bpindex_status, digi_current_value);
    EXPECT_EQ(flds_per_page, 0);
    EXPECT_EQ(Db_getval(list_mmi_bp, 1), CHOSEN);
}

}  // namespace

}  // namespace gets_relay_stats_test_file
