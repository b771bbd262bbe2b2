// Circuits configured only through parameter writes typed on the console, as an installer would:
// the change hooks allocate the points, spread the defrosts over the day or place them around the
// limit of simultaneous electric defrosts, and the circuits then defrost at those times in
// virtual time.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "hooks/bp_num_hook.h"
#include "diag/console.h"
#include "refrigeration/tests/circuit_fixture.h"

namespace circuit_test {
// The names of this file are its own also where it is compiled in a batch with others.
namespace configured_by_writes_test_file {

namespace {

class Configured_by_writes : public Circuit_fixture {
protected:
    void SetUp() override
    {
        Circuit_fixture::SetUp();
        // The configuration hooks take part here: only the board-point hooks stay attached.
        std::memset(db_change_hook_override, 0, sizeof db_change_hook_override);
    }

    // "PUTVAL pnum indexes = value" on the console.
    static void Put(uint16_t pnum, const char* indexes, int value)
    {
        char line[96];
        std::snprintf(line, sizeof line, "PUTVAL %u %s = %d", unsigned(pnum), indexes, value);
        ASSERT_TRUE(Console_run_line(line)) << line;
    }

    // Gives the points the hooks allocated for circuit ct their addresses, and the case 40.0.
    void Address_points(int ct)
    {
        for (uint16_t ref : {rfct_case_temp}) Wire(ref, 1, ct, 1);
        for (uint16_t ref : {rfct_temp_cntl, rfct_defr}) Wire(ref, 1, ct);
        Temp(ct, 40.0f);
    }
};

TEST_F(Configured_by_writes, DefrostsSpreadOverTheDayRunAtTheirTimes)
{
    Put(rfct_num_of_circuits, "1", 2);
    ASSERT_GT(Val(rfct_case_temp, 1, 2, 1), 0) << "the new circuit's case sensor";
    ASSERT_GT(Val(rfct_temp_cntl, 1, 2), 0) << "and its control relay";
    Put(rfct_defr_type, "1 1", 4);  // electric: its defrost output
    ASSERT_GT(Val(rfct_defr, 1, 1), 0);
    Put(rfct_defr_interval, "1 1", 30);
    Put(rfct_defr_num_per_day, "1 1", 3);
    Put(rfct_defr_start_time, "1 1 1", 200);
    // Gap (1440 - 3 x 30) / 3 = 450 minutes: 02:00, 10:00, 18:00.
    EXPECT_EQ(Val(rfct_defr_start_time, 1, 1, 2), 1000);
    EXPECT_EQ(Val(rfct_defr_start_time, 1, 1, 3), 1800);
    Setf(rfct_target_temp, 35.0f, 1, 1);
    Setf(rfct_temp_range, 2.0f, 1, 1);
    Address_points(1);

    Clock(9, 59, 50);
    Task_setup();
    Run(9);
    EXPECT_NE(Status(1), DEFROST) << "at 09:59:59";
    Run(1);
    ASSERT_EQ(Status(1), DEFROST) << "at 10:00:00, the start the spread wrote";
    EXPECT_EQ(Relay_of(rfct_defr, 1), 1);
    Run(30 * 60 - 1);
    EXPECT_EQ(Status(1), DEFROST) << "at 10:29:59";
    Run(1);
    EXPECT_EQ(Status(1), DRIP) << "at 10:30:00: ended by time";
    EXPECT_EQ(Relay_of(rfct_defr, 1), 0);
}

TEST_F(Configured_by_writes, AutoScheduledDefrostsTakeTurns)
{
    Put(rfct_num_of_circuits, "1", 2);
    for (const char* ct : {"1 1", "1 2"}) {
        Put(rfct_defr_type, ct, 4);
        Put(rfct_defr_interval, ct, 30);
    }
    Put(rfct_defr_num_per_day, "1 1", 3);
    Put(rfct_defr_auto_sched_max, "1", 0);
    Put(rfct_defr_auto_sched_on_circ, "1 1", 1);
    Put(rfct_defr_auto_sched_on_circ, "1 2", 1);
    Put(rfct_defr_auto_sched_enable, "1", 1);
    // Circuit 1 from midnight, 450 minutes apart; circuit 2 after circuit 1's first defrost.
    EXPECT_EQ(Val(rfct_defr_start_time, 1, 1, 1), 0);
    EXPECT_EQ(Val(rfct_defr_start_time, 1, 1, 2), 800);
    EXPECT_EQ(Val(rfct_defr_start_time, 1, 1, 3), 1600);
    EXPECT_EQ(Val(rfct_defr_start_time, 1, 2, 1), 30);
    EXPECT_EQ(Val(rfct_defr_auto_error, 1), 0);
    for (int ct = 1; ct <= 2; ++ct) {
        Setf(rfct_target_temp, 35.0f, 1, ct);
        Setf(rfct_temp_range, 2.0f, 1, ct);
        Address_points(ct);
    }

    Clock(23, 59, 50);
    Task_setup();
    Run(10);
    EXPECT_EQ(Status(1), DEFROST) << "at 00:00:00";
    EXPECT_NE(Status(2), DEFROST);
    Run(30 * 60);
    EXPECT_EQ(Status(1), DRIP) << "at 00:30:00 circuit 1 ends its defrost";
    EXPECT_EQ(Status(2), DEFROST) << "as circuit 2 begins its own";
    EXPECT_EQ(Relay_of(rfct_defr, 1), 0);
    EXPECT_EQ(Relay_of(rfct_defr, 2), 1);
}

}  // namespace
}  // namespace circuit_test

}  // namespace configured_by_writes_test_file
