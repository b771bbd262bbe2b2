// Leak detectors in virtual seconds: each second the detector countdowns tick and the step
// runs, as the refrigeration cycle does; readings are set on the detector's sensor and the
// relays read back from the database.
#include <gtest/gtest.h>

#include <cstring>

#include "kernel/countdown.h"
#include "refrigeration/countdowns.h"
#include "refrigeration/leak_detectors.h"
#include "refrigeration/tests/control_points.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace leak_detectors_test_file {

namespace {

using refr_test::POINT_RO;
using refr_test::POINT_SI;

class Leak_detectors : public refr_test::Control_points {
protected:
    void SetUp() override
    {
        Control_points::SetUp();
        std::memset(refr_cd.leak, 0xFF, sizeof refr_cd.leak);
        second = 0;
    }

    // Detector d with its sensor, an alarm relay and `shunts` shunt relays.
    void Add_detector(int d, int shunts, int predelay, int pstdelay)
    {
        ASSERT_EQ(Db_putval(d, glob_leak_number_of_detectors), AOK);
        sensor[d] = Wire(POINT_SI, true, glob_leak_detect, d);
        ASSERT_EQ(Db_putval(1, glob_leak_alarm_relay_enable, d), AOK);
        alarm[d] = Wire(POINT_RO, true, glob_leak_alarm_relay, d);
        ASSERT_EQ(Db_putval(predelay, glob_leak_alarm_predelay, d), AOK);
        ASSERT_EQ(Db_putval(pstdelay, glob_leak_alarm_pstdelay, d), AOK);
        ASSERT_EQ(Db_putval(shunts, glob_leak_num_of_shunt_relay, d), AOK);
        for (int s = 1; s <= shunts; ++s) shunt[d][s] = Wire(POINT_RO, true, glob_leak_shunt_relay, d, s);
        ASSERT_EQ(Db_putval(predelay, glob_leak_shunt_predelay, d), AOK);
        ASSERT_EQ(Db_putval(pstdelay, glob_leak_shunt_pstdelay, d), AOK);
    }

    void Reading(int d, float v) { ASSERT_EQ(Db_putfval(v, anlg_current_value, BPINDEX, sensor[d]), AOK); }

    static int Relay(int slot) { return Db_getval(digi_current_value, BPINDEX, slot); }

    // One second of the cycle: the countdowns tick, then the step runs.
    void Run_seconds(int n)
    {
        for (int i = 0; i < n; ++i) {
            ++second;
            if (second > 1)
                for (auto& detector : refr_cd.leak)
                    for (uint16_t& t : detector) Timer16_tick(&t, 1);
            Leak_detector_step();
        }
    }

    int second = 0;
    int sensor[17] = {};
    int alarm[17] = {};
    int shunt[17][3] = {};
};

TEST_F(Leak_detectors, AlarmRelayFollowsTheThresholdsAfterItsDelays)
{
    Add_detector(1, 0, 10, 5);  // cut-in 1000, cut-out 900 (tenths of the reading)
    Reading(1, 105.0f);
    Run_seconds(10);  // the on-delay is loaded in second 1 and runs out in second 11
    EXPECT_EQ(Relay(alarm[1]), 0);
    Run_seconds(1);
    EXPECT_EQ(Relay(alarm[1]), 1);
    Reading(1, 95.0f);  // between the thresholds: no change
    Run_seconds(15);
    EXPECT_EQ(Relay(alarm[1]), 1);
    Reading(1, 90.0f);  // exactly at the cut-out is not below it
    Run_seconds(15);
    EXPECT_EQ(Relay(alarm[1]), 1);
    Reading(1, 89.9f);
    Run_seconds(5);
    EXPECT_EQ(Relay(alarm[1]), 1);
    Run_seconds(1);
    EXPECT_EQ(Relay(alarm[1]), 0);
    // Exactly at the cut-in is not above it.
    Reading(1, 100.0f);
    Run_seconds(20);
    EXPECT_EQ(Relay(alarm[1]), 0);
    EXPECT_EQ(Log().size(), 0u) << Log().front();
}

TEST_F(Leak_detectors, AnOnDelayThatRanOutBetweenTheThresholdsSwitchesAtOnce)
{
    Add_detector(1, 0, 10, 5);
    Reading(1, 105.0f);
    Run_seconds(3);
    Reading(1, 95.0f);  // back between the thresholds: the on-delay keeps running out
    Run_seconds(17);
    EXPECT_EQ(Relay(alarm[1]), 0);
    Reading(1, 105.0f);
    Run_seconds(1);
    EXPECT_EQ(Relay(alarm[1]), 1);
    // A fall below the cut-out stops the on-delay: the next rise waits again.
    Reading(1, 80.0f);
    Run_seconds(6);
    EXPECT_EQ(Relay(alarm[1]), 0);
    Reading(1, 105.0f);
    Run_seconds(10);
    EXPECT_EQ(Relay(alarm[1]), 0);
    Run_seconds(1);
    EXPECT_EQ(Relay(alarm[1]), 1);
    // Likewise a rise above the cut-in stops the off-delay: a fall after it waits the whole
    // 5 s again.
    Reading(1, 80.0f);
    Run_seconds(3);
    Reading(1, 105.0f);
    Run_seconds(10);
    Reading(1, 80.0f);
    Run_seconds(5);
    EXPECT_EQ(Relay(alarm[1]), 1);
    Run_seconds(1);
    EXPECT_EQ(Relay(alarm[1]), 0);
}

TEST_F(Leak_detectors, ZeroDelaysSwitchInTheSamePass)
{
    Add_detector(1, 0, 0, 0);
    Reading(1, 100.1f);
    Run_seconds(1);
    EXPECT_EQ(Relay(alarm[1]), 1);
    Reading(1, 89.9f);
    Run_seconds(1);
    EXPECT_EQ(Relay(alarm[1]), 0);
}

TEST_F(Leak_detectors, ShuntRelaysSwitchTogetherOnTheirOwnThresholds)
{
    Add_detector(1, 2, 4, 2);  // shunt cut-in 3000, cut-out 2900
    ASSERT_EQ(Db_putval(5, glob_leak_shunt_pstdelay, 1), AOK);  // the alarm relay's stays 2
    ASSERT_EQ(Db_putval(0, glob_leak_alarm_relay_enable, 1), AOK);
    ASSERT_EQ(Gl_putval(0, digi_current_value, BPINDEX, alarm[1]), AOK);
    Reading(1, 305.0f);
    Run_seconds(4);
    EXPECT_EQ(Relay(shunt[1][1]), 0);
    EXPECT_EQ(Relay(shunt[1][2]), 0);
    Run_seconds(1);
    EXPECT_EQ(Relay(shunt[1][1]), 1);
    EXPECT_EQ(Relay(shunt[1][2]), 1);
    Reading(1, 250.0f);
    Run_seconds(5);
    EXPECT_EQ(Relay(shunt[1][1]), 1);
    EXPECT_EQ(Relay(shunt[1][2]), 1);
    Run_seconds(1);
    EXPECT_EQ(Relay(shunt[1][1]), 0);
    EXPECT_EQ(Relay(shunt[1][2]), 0);
    // Disabling the alarm relay frees its point: nothing is written to the board point it had,
    // though 3050 lies above its cut-in.
    EXPECT_EQ(Relay(alarm[1]), 0);
}

TEST_F(Leak_detectors, DetectorsWithoutAReadingOrBeyondTheCountAreSkipped)
{
    Add_detector(1, 0, 0, 0);
    Add_detector(2, 0, 0, 0);
    Add_detector(3, 0, 0, 0);
    // Detector 2's sensor loses its address; detector 3 is beyond the count.
    ASSERT_EQ(Db_putval(0, point_type_rec[POINT_SI].pnum[0], BPINDEX, sensor[2]), AOK);
    ASSERT_EQ(Db_putval(2, glob_leak_number_of_detectors), AOK);
    for (int d = 1; d <= 3; ++d) ASSERT_EQ(Gl_putval(1, digi_current_value, BPINDEX, alarm[d]), AOK);
    Reading(1, 10.0f);
    Reading(3, 10.0f);
    Run_seconds(2);
    EXPECT_EQ(Relay(alarm[1]), 0);
    EXPECT_EQ(Relay(alarm[2]), 1);
    EXPECT_EQ(Relay(alarm[3]), 1);
}

}  // namespace

}  // namespace leak_detectors_test_file
