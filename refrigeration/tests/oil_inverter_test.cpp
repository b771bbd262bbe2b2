// Per-compressor supervision in the walk: oil-pressure resets and lockout, the Copeland oil
// counter, discharge-temperature shutdowns and the inverter state machine with its resets and
// bypass, for the relay inverter and the networked drive.
#include <gtest/gtest.h>

#include "refrigeration/alarm_override.h"
#include "refrigeration/compressor_supervision.h"
#include "refrigeration/compressor_switch.h"
#include "refrigeration/tests/compressor_fixture.h"

namespace comp_test {
// The names of this file are its own also where it is compiled in a batch with others.
namespace oil_inverter_test_file {

namespace {

constexpr int ALARM_COMP_INV_FAIL = 27;
constexpr int ALARM_OIL_DIFF_FAIL = 28;
constexpr int ALARM_HI_OIL_RESETS = 31;
constexpr int ALARM_COPELAND_OIL_FAIL = 139;
constexpr int ALARM_LOW_DISCH_FAIL = 165;

class Supervision : public Rack_fixture {
protected:
    // One compressor on a one-pattern table that runs it.
    void One_compressor()
    {
        Group_of(1, {0});
        Patterns(1, {0x1}, 1);
    }

    // One compressor whose Copeland oil input is watched, running two seconds in; the walk
    // stands on it so that the oil check can be called directly.
    void Copeland_compressor()
    {
        One_compressor();
        Set(rfcp_oil_mntr_enabl, 1, 1);
        Set(rfcp_oil_mntr_digi_inp_enabl, 2, 1);
        Wire(rfcp_oil_mntr, 1, 1);
        Run(2);
        ASSERT_EQ(Point(rfcp_outp, 1, 1), 1);
        rack = 1;
        suction_group = 1;
        compressor = 1;
        dims.index[DIM_SG] = 1;
        dims.index[DIM_CP] = 1;
    }

    // Runs to second `until` of the scenario (counted from its start).
    void Run_to(int until)
    {
        Run(until - now);
        now = until;
    }

    int now = 0;
};

TEST_F(Supervision, AnalogOilFailureResetsThreeTimesThenLocksOff)
{
    One_compressor();
    Set(rfcp_oil_mntr_enabl, 1, 1);
    Set(rfcp_oil_mntr_digi_inp_enabl, 0, 1);  // analog; delay 60 s, retest 5 min, 3 resets
    Wire(rfcp_oil_psi, 1, 1);
    Wire(rfsg_sctn_psi, 1);
    Wire(rfcp_oil_reset, 1, 1);
    Set_sensor(rfcp_oil_psi, 24.9f, 1, 1);
    Set_sensor(rfsg_sctn_psi, 20.0f, 1);  // 4.9 above suction, set point 5.0
    // Started at second 1; the failure is seen from second 2, so its delay runs out at 62.
    // Each reset keeps the compressor off for 300 s, and the restart gets a fresh 60 s.
    const struct {
        int second;
        int relay;
        int status;
        int resets;
        int reset_relay;
    } checks[] = {
        {61, 1, CP_ON, 0, 0},
        {62, 0, CP_OFF_RESETTING_OIL, 1, 1},
        {63, 0, CP_OFF_RESETTING_OIL, 1, 0},
        {361, 0, CP_OFF_RESETTING_OIL, 1, 0},
        {362, 1, CP_ON_RESETTING_OIL, 1, 1},
        {363, 1, CP_ON, 1, 0},
        {421, 1, CP_ON, 1, 0},
        {422, 0, CP_OFF_RESETTING_OIL, 2, 1},
        {782, 0, CP_OFF_RESETTING_OIL, 3, 1},
        {1141, 1, CP_ON, 3, 0},
        {1142, 0, CP_LOCKED_OFF_ON_OIL, 3, 0},
        {2000, 0, CP_LOCKED_OFF_ON_OIL, 3, 0},
    };
    for (const auto& k : checks) {
        Run_to(k.second);
        EXPECT_EQ(Point(rfcp_outp, 1, 1), k.relay) << "second " << k.second;
        EXPECT_EQ(Val(rfcp_status, 1, 1), k.status) << "second " << k.second;
        EXPECT_EQ(Val(rfcp_num_of_oil_resets, 1, 1), k.resets) << "second " << k.second;
        EXPECT_EQ(Point(rfcp_oil_reset, 1, 1), k.reset_relay) << "second " << k.second;
    }
    EXPECT_EQ(Override_of(rfcp_outp, 1, 1), OVR_LOCKED);
    EXPECT_NEAR(Last_report(ALARM_OIL_DIFF_FAIL, 1, 1), 4.9, 0.01);
}

TEST_F(Supervision, OilDifferenceAtTheSetPointIsNoFailure)
{
    // Set point 5.0: only a difference below it is a failure; a failure of a running compressor
    // resets it once its 60 s delay has run out.
    const struct {
        float oil;
        float suction;
        int resets;
        int status;
    } cases[] = {
        {25.0f, 20.0f, 0, CP_ON},
        {32.0f, 27.0f, 0, CP_ON},
        {31.9f, 27.0f, 1, CP_OFF_RESETTING_OIL},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        One_compressor();
        Set(rfcp_oil_mntr_enabl, 1, 1);
        Set(rfcp_oil_mntr_digi_inp_enabl, 0, 1);
        Wire(rfcp_oil_psi, 1, 1);
        Wire(rfsg_sctn_psi, 1);
        Set_sensor(rfcp_oil_psi, c.oil, 1, 1);
        Set_sensor(rfsg_sctn_psi, c.suction, 1);
        Run(120);
        EXPECT_EQ(Val(rfcp_num_of_oil_resets, 1, 1), c.resets) << c.oil << " over " << c.suction;
        EXPECT_EQ(Val(rfcp_status, 1, 1), c.status) << c.oil << " over " << c.suction;
    }
}

TEST_F(Supervision, OilFailureOfAStoppedCompressorClearsTheCount)
{
    Group_of(1, {0});
    Patterns(1, {0x0}, 1);
    Set(rfcp_oil_mntr_enabl, 1, 1);
    Set(rfcp_oil_mntr_digi_inp_enabl, 1, 1);  // the oil-failure input
    Wire(rfcp_oil_mntr, 1, 1);
    Wire(rfcp_oil_reset, 1, 1);
    Set_point(rfcp_oil_mntr, 1, 1, 1);
    Set_point(rfcp_oil_reset, 1, 1, 1);
    Run(600);
    EXPECT_EQ(Val(rfcp_num_of_oil_resets, 1, 1), 0);
    EXPECT_EQ(Point(rfcp_oil_reset, 1, 1), 0);
    EXPECT_EQ(Val(rfcp_status, 1, 1), CP_OFF);
    EXPECT_EQ(Last_report(ALARM_HI_OIL_RESETS, 1, 1), 0);
    EXPECT_EQ(*Comp_countdown(CD_OIL_DELAY), TIMER16_STOPPED);
}

TEST_F(Supervision, CopelandCounterTripsWhenOnTimeOutweighsHalfTheOffTime)
{
    // Seconds the oil input is on, then off, repeated; whether the counter reaches 240 in an
    // hour, and the second it does.
    const struct {
        int on;
        int off;
        int trip_second;  // 0: never
    } cases[] = {
        {1, 0, 120},
        {1, 2, 0},
        {2, 3, 1182},
        {0, 1, 0},
    };
    for (const auto& k : cases) {
        SetUp();
        Copeland_compressor();
        int tripped = 0;
        Reports().clear();
        for (int s = 1; s <= 3600 && tripped == 0; ++s) {
            const int phase = (s - 1) % (k.on + k.off);
            Set_point(rfcp_oil_mntr, phase < k.on ? 1 : 0, 1, 1);
            Copeland_oil_check();
            if (Val(rfcp_cope_oil_shutdown, 1, 1) != 0) {
                tripped = s;
            } else if (s == 1) {
                // A check below the trip sends the clear report (value 0).
                EXPECT_EQ(Last_report(ALARM_COPELAND_OIL_FAIL, 1, 1), 0) << "on " << k.on;
            }
        }
        EXPECT_EQ(tripped, k.trip_second) << "on " << k.on << " off " << k.off;
        if (tripped == 0) continue;
        EXPECT_EQ(Point(rfcp_outp, 1, 1), 0);
        EXPECT_EQ(Override_of(rfcp_outp, 1, 1), OVR_FORCED_OFF);
        EXPECT_EQ(Val(rfcp_status, 1, 1), CP_LOCKED_OFF_ON_OIL);
        EXPECT_EQ(Last_report(ALARM_COPELAND_OIL_FAIL, 1, 1), 1);
        // The walk keeps it off and its status; the counter starts again from 0.
        Run(5);
        EXPECT_EQ(Point(rfcp_outp, 1, 1), 0);
        EXPECT_EQ(Val(rfcp_status, 1, 1), CP_LOCKED_OFF_ON_OIL);
        Copeland_oil_check();
        EXPECT_EQ(Val(rfcp_cope_oil_timeout, 1, 1), 0);
    }
}

// While the rack's alarms are suspended the oil check still sends its clear report below the
// trip; a trip locks the compressor out without the alarm.
TEST_F(Supervision, CopelandOilDuringTheSuspensionClearsButDoesNotAlarm)
{
    Copeland_compressor();
    refr_cd.rack32[0] = 1000;
    ASSERT_TRUE(Rack_suspension_running(1));
    Reports().clear();
    Set_point(rfcp_oil_mntr, 1, 1, 1);
    Copeland_oil_check();
    EXPECT_EQ(Last_report(ALARM_COPELAND_OIL_FAIL, 1, 1), 0) << "the clear goes out";
    for (int s = 2; s <= 120; ++s) Copeland_oil_check();
    EXPECT_EQ(Val(rfcp_status, 1, 1), CP_LOCKED_OFF_ON_OIL);
    EXPECT_EQ(Last_report(ALARM_COPELAND_OIL_FAIL, 1, 1), 0) << "no trip reported";
}

TEST_F(Supervision, HighDischargeTemperatureStopsUntilBelowTheCutIn)
{
    One_compressor();
    Wire(rfcp_dsch_temp, 1, 1);
    Set(rfcp_stop_on_hi_dsch_tmp_enabl, 1, 1);  // cut-out 240, cut-in 230
    const struct {
        float t;
        int relay;
        int status;
    } steps[] = {
        {200.0f, 1, CP_ON},
        {241.0f, 0, CP_SHUTDOWN_HI_TEMP},
        {235.0f, 0, CP_SHUTDOWN_HI_TEMP},
        {230.0f, 0, CP_SHUTDOWN_HI_TEMP},
        {229.9f, 1, CP_TURNING_ON_VFY},
    };
    Run(2);
    for (const auto& s : steps) {
        Set_sensor(rfcp_dsch_temp, s.t, 1, 1);
        Run(1);
        EXPECT_EQ(Point(rfcp_outp, 1, 1), s.relay) << "discharge " << s.t;
        EXPECT_EQ(Val(rfcp_status, 1, 1), s.status) << "discharge " << s.t;
    }
}

TEST_F(Supervision, LowDischargeWhileRunningLocksOutForItsTime)
{
    One_compressor();
    Wire(rfcp_dsch_temp, 1, 1);
    Set(rfcp_stop_on_lo_dsch, 1, 1);  // below 40 for 1 minute: off for 90 minutes
    Set_sensor(rfcp_dsch_temp, 35.0f, 1, 1);
    const struct {
        int second;
        int relay;
        int status;
    } checks[] = {
        {61, 1, CP_ON},
        {62, 0, CP_SHUTDOWN_LO_DISCH},
        {5461, 0, CP_SHUTDOWN_LO_DISCH},
        {5462, 1, CP_TURNING_ON_VFY},
    };
    for (const auto& k : checks) {
        Run_to(k.second);
        EXPECT_EQ(Point(rfcp_outp, 1, 1), k.relay) << "second " << k.second;
        EXPECT_EQ(Val(rfcp_status, 1, 1), k.status) << "second " << k.second;
    }
    EXPECT_EQ(Report_count(ALARM_LOW_DISCH_FAIL, 1, 1), 1);
    EXPECT_EQ(Last_report(ALARM_LOW_DISCH_FAIL, 1, 1), 1);
    // Warm enough while running: the alarm clears.
    Set_sensor(rfcp_dsch_temp, 60.0f, 1, 1);
    Run(2);
    EXPECT_EQ(Last_report(ALARM_LOW_DISCH_FAIL, 1, 1), 0);
}

class Inverter : public Supervision {
protected:
    // Compressor 1 of two with a relay inverter; the group's alternate table runs it across
    // the line as pattern 0x1 of 2.
    void Inverter_rack(int kind)
    {
        Group_of(1, {0, 0});
        Patterns(1, {0x1, 0x3, 0x3}, 3);
        Set(refr_rack_alt_pattern1, 0x1, 1, 1);
        Set(refr_rack_alt_pattern1, 0x3, 1, 2);
        Set(refr_rack_alt_pattern1_max, 2, 1);
        Set(rfcp_inv_cntl_type, kind, 1, 1);
        Wire(rfcp_inv_bypass, 1, 1);
        if (kind == 1) {
            Wire(rfcp_inv_proof, 1, 1);
            Wire(rfcp_inv_fault, 1, 1);
            Wire(rfcp_inv_reset, 1, 1);
        }
    }

    // Runs the seconds and counts the switch-ons of the reset relay.
    int Run_counting_resets(int seconds)
    {
        int pulses = 0;
        int before = Point(rfcp_inv_reset, 1, 1);
        for (int s = 0; s < seconds; ++s) {
            Run(1);
            const int now_on = Point(rfcp_inv_reset, 1, 1);
            if (now_on && !before) ++pulses;
            before = now_on;
        }
        return pulses;
    }
};

TEST_F(Inverter, NoProofIsResetThreeTimesThenBypassedUntilReleased)
{
    Inverter_rack(1);  // proof delay 10 s, reset delay 30 s, 3 resets
    EXPECT_EQ(Run_counting_resets(300), 3);
    EXPECT_EQ(Val(rfcp_num_of_inv_resets, 1, 1), 3);
    EXPECT_EQ(comp_inv_state[0][0], INV_STATE_BYPASSED);
    EXPECT_EQ(Val(rfcp_inv_bypass_stat, 1, 1), 1);
    EXPECT_EQ(Val(rfcp_algo_inv_status, 1, 1), INV_BYPASS_ON_NO_PROOF);
    EXPECT_STREQ(Inv_status_text(Val(rfcp_algo_inv_status, 1, 1)), "Bpass On No Proof");
    EXPECT_EQ(Point(rfcp_inv_bypass, 1, 1), 1);
    EXPECT_EQ(Override_of(rfcp_inv_bypass, 1, 1), OVR_LOCKED);
    EXPECT_EQ(alternate_pattern[0], 1);
    EXPECT_EQ(Val(refr_rack_pattern1_index, 1), 2);  // within the alternate table
    EXPECT_EQ(Last_report(ALARM_COMP_INV_FAIL, 1, 1), 1);
    // Across the line on the alternate table's second pattern: both compressors run.
    EXPECT_EQ(Point(rfcp_outp, 1, 1), 1);
    EXPECT_EQ(Point(rfcp_outp, 1, 2), 1);

    // The user releases the bypass.
    Set(rfcp_inv_bypass_stat, 2, 1, 1);
    Set_point(rfcp_inv_proof, 1, 1, 1);
    Run(1);
    EXPECT_EQ(comp_inv_state[0][0], INV_STATE_NORMAL);
    EXPECT_EQ(Val(rfcp_inv_bypass_stat, 1, 1), 0);
    EXPECT_EQ(Point(rfcp_inv_bypass, 1, 1), 0);
    EXPECT_EQ(alternate_pattern[0], 0);
    EXPECT_EQ(Val(rfcp_num_of_inv_resets, 1, 1), 0);
    EXPECT_EQ(Last_report(ALARM_COMP_INV_FAIL, 1, 1), 0);
    Run(5);
    EXPECT_EQ(comp_inv_state[0][0], INV_STATE_NORMAL);
    EXPECT_EQ(Val(rfcp_algo_inv_status, 1, 1), INV_OK);
}

// A group put on its alternate table (here as another compressor's oil lock would) runs its
// running inverter compressor across the line: speed 0, the bypass relay on and held, the bypass
// noted, the inverter off.
TEST_F(Inverter, AlternateTableBypassesTheInverterCompressor)
{
    Inverter_rack(1);
    Wire(rfcp_inv_speed, 1, 1);
    Set_point(rfcp_inv_proof, 1, 1, 1);
    Run(3);
    ASSERT_EQ(Val(rfcp_algo_inv_status, 1, 1), INV_OK);
    ASSERT_EQ(Point(rfcp_inv_bypass, 1, 1), 0);
    alternate_pattern[0] = 1;
    Run(1);
    EXPECT_EQ(Point(rfcp_inv_bypass, 1, 1), 1);
    EXPECT_EQ(Override_of(rfcp_inv_bypass, 1, 1), OVR_LOCKED);
    EXPECT_EQ(Val(rfcp_inv_bypass_stat, 1, 1), 1);
    EXPECT_EQ(Val(rfcp_algo_inv_status, 1, 1), INV_OFF);
    EXPECT_EQ(comp_inv_state[0][0], INV_STATE_BYPASSED);
    EXPECT_FLOAT_EQ(Db_getfval(anlg_current_value, BPINDEX, Db_getval(rfcp_inv_speed, 1, 1)), 0.0f);
}

// A compressor locked off on oil that carries the group's inverter takes the inverter down with
// it: speed and inverter percentage 0, and the group moves to its table without the inverter. A
// locked compressor without an inverter leaves the group on its own table.
TEST_F(Inverter, OilLockOfTheInverterCompressorMovesTheGroupToItsAlternateTable)
{
    Inverter_rack(1);
    Wire(rfcp_inv_speed, 1, 1);
    Set_point(rfcp_inv_proof, 1, 1, 1);
    Run(3);
    ASSERT_EQ(Val(rfcp_algo_inv_status, 1, 1), INV_OK);
    Setf(rfcp_algo_inv_pct, 80.0f, 1, 1);

    Set(digi_override_status, OVR_LOCKED, rfcp_outp, 1, 2);
    Set(digi_current_value, 0, rfcp_outp, 1, 2);
    Run(1);
    EXPECT_EQ(Val(rfcp_status, 1, 2), CP_LOCKED_OFF_ON_OIL);
    EXPECT_EQ(alternate_pattern[0], 0);

    Set(digi_override_status, OVR_LOCKED, rfcp_outp, 1, 1);
    Set(digi_current_value, 0, rfcp_outp, 1, 1);
    Run(1);
    EXPECT_EQ(Val(rfcp_status, 1, 1), CP_LOCKED_OFF_ON_OIL);
    EXPECT_EQ(alternate_pattern[0], 1);
    EXPECT_FLOAT_EQ(Db_getfval(rfcp_algo_inv_pct, 1, 1), 0.0f);
    EXPECT_FLOAT_EQ(Db_getfval(anlg_current_value, BPINDEX, Db_getval(rfcp_inv_speed, 1, 1)), 0.0f);
}

TEST_F(Inverter, FaultResetsAndTwelveHoursWithoutOneForgetTheCount)
{
    Inverter_rack(1);
    Set_point(rfcp_inv_proof, 1, 1, 1);
    Run(3);
    ASSERT_EQ(Val(rfcp_algo_inv_status, 1, 1), INV_OK);
    Set_point(rfcp_inv_fault, 1, 1, 1);
    Run(1);
    EXPECT_EQ(Val(rfcp_status, 1, 1), CP_OFF_RESETTING_INV);
    EXPECT_EQ(Val(rfcp_algo_inv_status, 1, 1), INV_RESETTING);
    EXPECT_EQ(Point(rfcp_inv_reset, 1, 1), 1);
    EXPECT_EQ(Point(rfcp_outp, 1, 1), 0);
    Set_point(rfcp_inv_fault, 0, 1, 1);
    Run(29);
    EXPECT_EQ(Point(rfcp_outp, 1, 1), 0);  // held off while the reset runs
    Run(3);
    EXPECT_EQ(Point(rfcp_inv_reset, 1, 1), 0);
    EXPECT_EQ(Point(rfcp_outp, 1, 1), 1);
    EXPECT_EQ(Val(rfcp_num_of_inv_resets, 1, 1), 1);
    Set(syst_refr_algo_interval, 10);
    Run(43100);
    EXPECT_EQ(Val(rfcp_num_of_inv_resets, 1, 1), 1);
    Run(300);
    EXPECT_EQ(Val(rfcp_num_of_inv_resets, 1, 1), 0);
}

TEST_F(Inverter, NetworkedDriveIsRunResetAndWatchedOnline)
{
    Inverter_rack(2);
    const int drive = 3;
    Set(rfcp_vfx_comp, drive, 1, 1);
    Set(octl_vfx_drv_status_in, 4, BPINDEX, drive);  // running, no fault
    Set(syst_io_network_status, 255);                // the field network is watched
    Set(dbsy_node_status, 1, 9, 1);                  // and sees the drive of group 1, c1
    Set(dbsy_node_status, 0, 9, 10);                 // but not that of group 2, c1
    Run(3);
    EXPECT_EQ(Val(octl_vfx_run, BPINDEX, drive), 1);
    EXPECT_EQ(Val(rfcp_algo_inv_status, 1, 1), INV_OK);
    EXPECT_EQ(comp_inv_state[0][0], INV_STATE_NORMAL);

    Set(octl_vfx_drv_status_in, 5, BPINDEX, drive);  // fault
    Run(1);
    EXPECT_EQ(Val(octl_vfx_reset, BPINDEX, drive), 1);
    EXPECT_EQ(Val(rfcp_num_of_inv_resets, 1, 1), 1);
    EXPECT_EQ(comp_inv_state[0][0], INV_STATE_RESETTING);
    EXPECT_EQ(Val(octl_vfx_run, BPINDEX, drive), 0);
    Set(octl_vfx_drv_status_in, 4, BPINDEX, drive);
    Run(32);
    EXPECT_EQ(Val(octl_vfx_reset, BPINDEX, drive), 0);
    EXPECT_EQ(comp_inv_state[0][0], INV_STATE_NORMAL);

    // A drive the field network no longer sees counts as a fault.
    Set(dbsy_node_status, 0, 9, 1);
    Run(1);
    EXPECT_EQ(comp_inv_state[0][0], INV_STATE_RESETTING);
    EXPECT_EQ(Val(rfcp_num_of_inv_resets, 1, 1), 2);
}

}  // namespace
}  // namespace comp_test

}  // namespace oil_inverter_test_file
