// Air-cooled condenser fan staging: cut-in and cut-out points with their delays, the lead fan
// and its rotation, the high-pressure override, fan proofs and the condenser fan alarm, and a
// failed control sensor.
#include <gtest/gtest.h>

#include "refrigeration/tests/condenser_fixture.h"

namespace cond_test {
// The names of this file are its own also where it is compiled in a batch with others.
namespace condenser_test_file {

namespace {

using comp_test::Last_report;
using comp_test::Report_count;

class Condenser : public Condenser_fixture {};

// Delays 0: each pass the pressure is compared with the points of the four positions
// (150/135, 160/145, 170/155, 180/165); exactly at a point nothing switches.
TEST_F(Condenser, StagesOnPointsWithoutDelay)
{
    struct step {
        float psi;
        const char* relays;
        int32_t status;
    };
    const step steps[] = {
        {140.0f, "0000", COND_SATISFIED},       // between the first points, all off
        {150.0f, "0000", COND_SATISFIED},       // at cut-in: no start
        {150.5f, "1000", COND_INCREASING},
        {165.0f, "1100", COND_INCREASING},      // third position between its points
        {165.0f, "1100", COND_MAINTAINING},
        {181.0f, "1111", COND_INCREASING},
        {155.0f, "1110", COND_DECREASING},      // at the third cut-out: stays; fourth stops
        {145.0f, "1100", COND_DECREASING},      // at the second cut-out: stays
        {144.0f, "1000", COND_DECREASING},
        {134.0f, "0000", COND_DECREASING},
        {134.0f, "0000", COND_SATISFIED},       // maintaining with every fan off
    };
    for (const step& s : steps) {
        Pressure(s.psi);
        Run(1);
        EXPECT_EQ(Relays(), s.relays) << s.psi;
        EXPECT_EQ(Status(), s.status) << s.psi;
    }
    EXPECT_EQ(Fan_status(1), FAN_OFF);
}

// Pre-delay 3 s and post-delay 5 s on the first position: the fan starts on the fourth pass
// above cut-in (the first pass loads the countdown) and stops on the sixth below cut-out; a
// pass between the points starts the delay again.
TEST_F(Condenser, DelaysHoldTheSwitching)
{
    Set(rfcd_air_fan_predelay_interval, 3, 1, 1);
    Set(rfcd_air_fan_postdelay_intrval, 5, 1, 1);
    struct step {
        float psi;
        int seconds;
        const char* relays;
    };
    const step steps[] = {
        {152.0f, 2, "0000"}, {140.0f, 1, "0000"},  // back between the points: pre-delay stopped
        {152.0f, 3, "0000"}, {152.0f, 1, "1000"},
        {130.0f, 5, "1000"}, {130.0f, 1, "0000"},
    };
    for (const step& s : steps) {
        Pressure(s.psi);
        Run(s.seconds);
        EXPECT_EQ(Relays(), s.relays) << s.psi << " for " << s.seconds;
    }
}

// Four stages with fan 3 leading: positions 1-4 drive fans 3, 4, 1, 2, so the first position's
// points (150/135) apply to fan 3.
TEST_F(Condenser, PositionsCountFromTheLeadFan)
{
    lead_cond_fan[0] = 3;
    const std::pair<float, const char*> cases[] = {
        {155.0f, "0010"}, {165.0f, "0011"}, {175.0f, "1011"}, {185.0f, "1111"}};
    for (const auto& [psi, relays] : cases) {
        Pressure(psi);
        Run(1);
        EXPECT_EQ(Relays(), relays) << psi;
    }
}

// With rotation on, the first pass satisfied with every fan off moves the lead on by one; the
// next start then runs fan 2. A lead beyond the fans after the count shrinks starts at 1.
TEST_F(Condenser, AllOffRotationMovesTheLead)
{
    Set(rfcd_auto_rotate, 1, 1);
    Pressure(151.0f);
    Run(1);
    EXPECT_EQ(Relays(), "1000");
    Pressure(130.0f);
    Run(1);
    EXPECT_EQ(lead_cond_fan[0], 1);  // decreasing, not yet satisfied
    Run(3);
    EXPECT_EQ(lead_cond_fan[0], 2);  // one move only
    Pressure(151.0f);
    Run(1);
    EXPECT_EQ(Relays(), "0100");

    lead_cond_fan[0] = 9;
    Run(1);
    EXPECT_EQ(Relays(), "1100");  // lead back at 1 (fan 2 keeps its state between its points)
}

// Midnight with rotation on: one move in the first five seconds of the day, and the old lead
// is switched off; a rack without rotation keeps its lead.
TEST_F(Condenser, MidnightRotatesOnce)
{
    Set(rfcd_auto_rotate, 1, 1);
    Pressure(151.0f);
    Run(1);
    ASSERT_EQ(Relays(), "1000");
    for (int sec = 0; sec < 5; ++sec) {
        Set(syst_current_day_sec, sec);
        Step();
    }
    EXPECT_EQ(lead_cond_fan[0], 2);
    EXPECT_EQ(Relays(), "0100");  // old lead off, fan 2 at position 1 above its cut-in

    Set(rfcd_auto_rotate, 0, 1);
    Set(syst_current_day_sec, 10);
    Step();
    Set(syst_current_day_sec, 0);
    Step();
    EXPECT_EQ(lead_cond_fan[0], 2);
}

// Midnight and every fan off in the same pass move the lead by one position only; rotation
// switched on five seconds after midnight waits for the next day.
TEST_F(Condenser, RotationCausesMoveTheLeadOncePerPass)
{
    Set(rfcd_auto_rotate, 1, 1);
    Set(rfcd_algo_status, COND_MAINTAINING, 1);
    Pressure(140.0f);  // between the first points: every fan stays off
    Set(syst_current_day_sec, 0);
    Step();
    EXPECT_EQ(lead_cond_fan[0], 2);
    EXPECT_EQ(Status(), COND_SATISFIED);

    Set(rfcd_auto_rotate, 0, 1);
    Pressure(151.0f);
    Set(syst_current_day_sec, 3600);
    Step();
    ASSERT_EQ(Relays(), "0100");
    Set(rfcd_auto_rotate, 1, 1);
    Set(syst_current_day_sec, 5);
    Step();
    EXPECT_EQ(lead_cond_fan[0], 2);
    EXPECT_EQ(Relays(), "0100");
}

// Above the high-pressure point for the delay every fan runs and the inverter goes to its top
// speed; the override ends as soon as the pressure is below the point. A shorter excursion
// starts nothing.
TEST_F(Condenser, HighPressureOverride)
{
    Set(rfcd_high_press_delay, 3, 1);
    Set(rfcd_inv_cntl_type, 1, 1);
    Wire(rfcd_inv, 1);
    Setf(rfcd_max_speed, 90.0f, 1);
    for (int k = 1; k <= 4; ++k) {
        Setf(rfcd_fan_ci_sp, 400.0f, 1, k);  // staging alone would start nothing
        Setf(rfcd_fan_co_sp, 100.0f, 1, k);
    }
    Pressure(280.0f);
    Run(2);
    Pressure(260.0f);
    Run(1);
    EXPECT_NE(Status(), COND_HIGH_PRESSURE);
    EXPECT_EQ(Relays(), "0000");

    Setf(rfcd_high_pressure_sp, 300.0f, 1);  // a fresh excursion with the countdown stopped
    refr_cd.rack[0][RACK_CD_HIGH_PRESSURE] = TIMER16_STOPPED;
    Pressure(310.0f);
    Run(3);
    EXPECT_EQ(Relays(), "0000");
    Run(1);
    EXPECT_EQ(Status(), COND_HIGH_PRESSURE);
    EXPECT_EQ(Relays(), "1111");
    EXPECT_FLOAT_EQ(Db_getfval(rfcd_inv_pct, 1), 90.0f);
    EXPECT_FLOAT_EQ(Db_getfval(anlg_current_value, rfcd_inv, 1), 90.0f);
    Pressure(300.0f);  // at the point: the override holds
    Run(1);
    EXPECT_EQ(Status(), COND_HIGH_PRESSURE);
    Pressure(299.0f);
    Run(1);
    EXPECT_EQ(Status(), COND_MAINTAINING);
    EXPECT_EQ(refr_cd.rack[0][RACK_CD_HIGH_PRESSURE], TIMER16_STOPPED);
    EXPECT_EQ(Relays(), "1111");  // between the points the fans keep running

    // A fan the user holds off stays off and shows it through an override.
    ASSERT_EQ(Db_putval(2, digi_override_status, rfcd_fan_outp, 1, 2), AOK);
    Set_point(rfcd_fan_outp, 0, 1, 2);
    Pressure(310.0f);
    Run(4);  // the delay again: the end of the override stopped its countdown
    EXPECT_EQ(Status(), COND_HIGH_PRESSURE);
    EXPECT_EQ(Relays(), "1011");
    EXPECT_EQ(Fan_status(2), FAN_MANUAL_OFF);
}

// Proof of an individual fan: no proof while running gives "On-No Response" and the alarm
// (held back while the rack's alarms are suspended), a proof gives "On" and the recovery; a
// slow inverter passes the proof.
TEST_F(Condenser, FanProofAndAlarm)
{
    Wire(rfcd_fan_inp, 1, 1);
    Pressure(151.0f);
    Run(1);  // switched on: not checked yet
    EXPECT_EQ(Fan_status(1), FAN_ON);
    EXPECT_EQ(Report_count(ALARM_FAN_FAIL, 1, 1), 0);
    refr_cd.rack32[0] = 100;  // alarms suspended
    Run(1);
    EXPECT_EQ(Fan_status(1), FAN_ON_NO_RESPONSE);
    EXPECT_EQ(Report_count(ALARM_FAN_FAIL, 1, 1), 0);
    refr_cd.rack32[0] = TIMER32_STOPPED;
    Run(1);
    EXPECT_EQ(Last_report(ALARM_FAN_FAIL, 1, 1), 0.0);
    Set_point(rfcd_fan_inp, 1, 1, 1);
    Run(1);
    EXPECT_EQ(Fan_status(1), FAN_ON);
    EXPECT_EQ(Last_report(ALARM_FAN_FAIL, 1, 1), 1.0);

    // A proof still on after the stop: "Off-No Response".
    Pressure(130.0f);
    Run(2);
    EXPECT_EQ(Fan_status(1), FAN_OFF_NO_RESPONSE);

    // Inverter at 20 percent: the missing proof passes, no alarm.
    Set_point(rfcd_fan_inp, 0, 1, 1);
    Set(rfcd_inv_cntl_type, 2, 1);
    Setf(rfcd_inv_pct, 20.0f, 1);
    Set(rfcd_inv_status, 1, 1);
    Pressure(151.0f);
    const int before = Report_count(ALARM_FAN_FAIL, 1, 1);
    Run(2);
    EXPECT_EQ(Fan_status(1), FAN_ON);
    EXPECT_EQ(Report_count(ALARM_FAN_FAIL, 1, 1), before);
    // Exactly 25 percent still passes; above it the input counts.
    Setf(rfcd_inv_pct, 25.0f, 1);
    Run(1);
    EXPECT_EQ(Fan_status(1), FAN_ON);
    EXPECT_EQ(Report_count(ALARM_FAN_FAIL, 1, 1), before);
    Setf(rfcd_inv_pct, 25.5f, 1);
    Run(1);
    EXPECT_EQ(Fan_status(1), FAN_ON_NO_RESPONSE);
    EXPECT_EQ(Last_report(ALARM_FAN_FAIL, 1, 1), 0.0);
}

// Paired fans with individual proofs: stage 1 drives fans 1 and 2 through one relay; the
// alarm is raised for each fan of the pair whose proof is missing.
TEST_F(Condenser, PairedFansProvedOneByOne)
{
    Set(rfcd_air_paired_fans, 1, 1);
    Set(rfcd_air_monitor_fans, 0, 1);
    Wire(rfcd_fan_inp, 1, 1);
    Wire(rfcd_fan_inp, 1, 2);
    struct step {
        int in1, in2;
        int32_t status;
        double report1, report2;  // last report per fan, -1000 none
    };
    const step steps[] = {
        {0, 0, FAN_ON_NO_RESPONSE, 0.0, 0.0},
        {1, 0, FAN_ON, 1.0, 0.0},
        {1, 1, FAN_ON, 1.0, 1.0},
    };
    Pressure(151.0f);
    Run(1);
    EXPECT_EQ(Relays(2), "10");  // 4 fans paired: 2 stages
    for (const step& s : steps) {
        Set_point(rfcd_fan_inp, s.in1, 1, 1);
        Set_point(rfcd_fan_inp, s.in2, 1, 2);
        Run(1);
        EXPECT_EQ(Fan_status(1), s.status) << s.in1 << s.in2;
        EXPECT_EQ(Last_report(ALARM_FAN_FAIL, 1, 1), s.report1) << s.in1 << s.in2;
        EXPECT_EQ(Last_report(ALARM_FAN_FAIL, 1, 2), s.report2) << s.in1 << s.in2;
    }
}

// Paired fans with one proof per pair look at the input of the stage's own number; paired
// fans without proof inputs keep their status and raise nothing. A fan switched off sends the
// recovery report.
TEST_F(Condenser, PairedFansWithOneProofOrNone)
{
    Set(rfcd_air_paired_fans, 1, 1);
    Set(rfcd_air_monitor_fans, 1, 1);
    Wire(rfcd_fan_inp, 1, 2);
    Wire(rfcd_fan_inp, 1, 3);
    Set_point(rfcd_fan_inp, 1, 1, 3);  // fan 3 proved: it must not stand in for stage 2
    Pressure(165.0f);  // both stages above their cut-in
    Run(2);
    EXPECT_EQ(Relays(2), "11");
    EXPECT_EQ(Fan_status(1), FAN_ON);  // no input 1: the proof passes
    EXPECT_EQ(Report_count(ALARM_FAN_FAIL, 1, 1), 0);
    EXPECT_EQ(Fan_status(2), FAN_ON_NO_RESPONSE);
    EXPECT_EQ(Last_report(ALARM_FAN_FAIL, 1, 2), 0.0);
    EXPECT_EQ(Report_count(ALARM_FAN_FAIL, 1, 3), 0);

    Set(rfcd_air_monitor_fans, 2, 1);
    Set(rfcd_fan_status, FAN_ON, 1, 2);
    const int before = Report_count(ALARM_FAN_FAIL, 1, 2);
    Run(2);
    EXPECT_EQ(Fan_status(2), FAN_ON);
    EXPECT_EQ(Report_count(ALARM_FAN_FAIL, 1, 2), before);

    Pressure(140.0f);  // below the second stage's cut-out (145) only
    Run(1);
    EXPECT_EQ(Relays(2), "10");
    EXPECT_EQ(Fan_status(2), FAN_OFF);
    EXPECT_EQ(Last_report(ALARM_FAN_FAIL, 1, 2), 1.0);
    EXPECT_EQ(Report_count(ALARM_FAN_FAIL, 1, 2), before + 1);
}

// A fan held on or off by the user shows "Manual On" or "Manual Off" and is left alone.
TEST_F(Condenser, ManualOverride)
{
    ASSERT_EQ(Db_putval(2, digi_override_status, rfcd_fan_outp, 1, 1), AOK);
    Set_point(rfcd_fan_outp, 1, 1, 1);
    Pressure(100.0f);
    Run(2);
    EXPECT_EQ(Fan_status(1), FAN_MANUAL_ON);
    EXPECT_EQ(Relays(1), "1");
}

// A failed control sensor (value error): the fans keep their state, with one error line; the
// sensor back in order resumes the staging. A sensor without an address holds the fans alike.
TEST_F(Condenser, FailedControlSensorHoldsTheFans)
{
    Pressure(165.0f);
    Run(1);
    ASSERT_EQ(Relays(), "1100");
    Fail_sensor(rfcd_dsch_psi, 1, 1);
    Run(3);
    EXPECT_EQ(Relays(), "1100");
    EXPECT_EQ(kernel_test::Log_count("ERROR: rack 1 condenser control sensor"), 1);
    Fail_sensor(rfcd_dsch_psi, 0, 1);
    Pressure(100.0f);
    Run(1);
    EXPECT_EQ(Relays(), "0000");
    EXPECT_EQ(kernel_test::Log_count("ERROR: rack 1 condenser control sensor"), 1);

    Pressure(165.0f);
    Run(1);
    ASSERT_EQ(Relays(), "1100");
    Set(rfcd_dsch_psi, 0, 1);
    Run(2);
    EXPECT_EQ(Relays(), "1100");
    EXPECT_EQ(kernel_test::Log_count("ERROR: rack 1 condenser control sensor"), 2);
}

// A variable-output fan inverter follows the fan of the first position (fan 3 while it leads):
// that fan off stops the drive and its speed, on runs it; a bypassed or resetting drive runs at
// its top speed whatever the fan does. The run relay follows the run command.
TEST_F(Condenser, InverterFollowsTheFanOfTheFirstPosition)
{
    lead_cond_fan[0] = 3;
    Set(rfcd_inv_cntl_type, 1, 1);
    Wire(rfcd_inv, 1);
    Wire(rfcd_inv_run, 1);
    Setf(rfcd_max_speed, 90.0f, 1);
    Set(rfcd_inv_status, 1, 1);
    Set(rfcd_inv_run_stat, 1, 1);
    Setf(rfcd_inv_pct, 40.0f, 1);
    struct step {
        float psi;
        int32_t bypass, inv_status_before;
        const char* relays;
        int32_t run, inv_status;
        float pct;
    };
    const step steps[] = {
        {140.0f, 0, 1, "0000", 0, 0, 0.0f},    // fan 3 off: drive stopped, speed 0
        {155.0f, 0, 0, "0010", 1, 1, 0.0f},    // fan 3 on (position 1): drive runs
        {165.0f, 0, 1, "0011", 1, 1, 0.0f},    // fan 4 at position 2 changes nothing
        {165.0f, 1, 1, "0011", 1, 1, 90.0f},   // bypassed: top speed
        {130.0f, 0, 2, "0000", 1, 2, 90.0f},   // resetting: runs on at top speed, fans off
        {130.0f, 0, 1, "0000", 0, 0, 0.0f},
    };
    for (const step& s : steps) {
        Set(rfcd_inv_bypass_stat, s.bypass, 1);
        Set(rfcd_inv_status, s.inv_status_before, 1);
        Pressure(s.psi);
        Run(1);
        EXPECT_EQ(Relays(), s.relays) << s.psi;
        EXPECT_EQ(Db_getval(rfcd_inv_run_stat, 1), s.run) << s.psi << " bypass " << s.bypass;
        EXPECT_EQ(Point(rfcd_inv_run, 1), s.run) << s.psi << " bypass " << s.bypass;
        EXPECT_EQ(Db_getval(rfcd_inv_status, 1), s.inv_status) << s.psi << " bypass " << s.bypass;
        EXPECT_FLOAT_EQ(Db_getfval(rfcd_inv_pct, 1), s.pct) << s.psi << " bypass " << s.bypass;
        EXPECT_FLOAT_EQ(Db_getfval(anlg_current_value, rfcd_inv, 1), s.pct) << s.psi << " bypass " << s.bypass;
    }
}

// A rack without fans runs no stage and reads as satisfied once maintaining.
TEST_F(Condenser, NoFans)
{
    Set(rfcd_num_of_fans, 0, 1);
    Set(rfcd_algo_status, COND_MAINTAINING, 1);
    Pressure(300.0f);
    Run(1);
    EXPECT_EQ(Status(), COND_SATISFIED);
}

}  // namespace
}  // namespace cond_test

}  // namespace condenser_test_file
