// Water-cooled condensers: pump switch-over on a lost flow, pump proof verification, hourly
// alternation, the mixing valve with its high-pressure override and the user's hold, and the
// cooling tower's fan and spray.
#include <gtest/gtest.h>

#include "refrigeration/tests/cond_aux_fixture.h"

namespace cond_test {
// The names of this file are its own also where it is compiled in a batch with others.
namespace water_cooled_condenser_test_file {

namespace {

using comp_test::Last_report;
using comp_test::Report_count;

constexpr int ALARM_WATER_PUMP_FAIL = 46;
constexpr int ALARM_NO_WATER_FLOW = 47;
constexpr int ALARM_TOWER_FAN_FAIL = 201;
constexpr int ALARM_TOWER_SPRAY_FAIL = 205;
constexpr int ANY = -1;

class Wcc : public Cond_aux_fixture {
protected:
    void SetUp() override
    {
        Cond_aux_fixture::SetUp();
        Set(rfcd_cond_style, 3, 1);
        Set(rfcd_num_of_fans, 0, 1);
        Set(rfcd_wcc_ctrl_water_supply, 1, 1);
        Set(rfcd_wcc_use_alt_pumps, 1, 1);
        Wire(rfcd_wcc_pump_ctrl, 1, 1);
        Wire(rfcd_wcc_pump_ctrl, 1, 2);
        Wire(rfcd_wcc_temp_valve, 1);
        Set(rfcd_wcc_pump_flow_chk_dly, 3, 1);
        Set(syst_current_day_sec, 43201);  // not a whole hour: no alternation
        Pressure(150.0f);
        Wcc_setup(1);
    }
    static int32_t Pump_status(int p) { return Db_getval(rfcd_wcc_pump_status, 1, p); }
    // A cooling tower whose fan runs on a drive (variable output).
    void Tower_on_a_drive()
    {
        Set(rfcd_wcc_ctrl_cooling_tower, 1, 1);
        Set(rfcd_wcc_tower_fan_control, 1, 1);
        Wire(rfcd_wcc_tower_fan, 1);
        Wire(rfcd_wcc_tower_sump_temp, 1);
        Wire(rfcd_inv_run, 1);
        Wire(rfcd_inv, 1);
    }
    static int32_t Pump_relay(int p) { return Point(rfcd_wcc_pump_ctrl, 1, p); }
};

// Both pumps with a flow switch and a check delay of 3 passes: after the delay without flow the
// other pump runs (switch state 1); when the flow then returns the first pump is marked failed
// (switch state 2, pump alarm for it) and the pumps show "Locked Off"/"Locked On"; the user's
// clear command starts again with pump 1.
TEST_F(Wcc, PumpSwitchOverOnLostFlow)
{
    Wire(rfcd_wcc_water_flow, 1);
    struct step {
        int seconds;
        int flow;
        int32_t state;
        int relay1, relay2;
        int32_t status1, status2, algo;
    };
    const step steps[] = {
        {1, 0, 0, 1, 0, WCC_ON, WCC_OFF, WCC_FLOW_CHECK_DELAY},
        {2, 0, 0, 1, 0, WCC_ON, WCC_OFF, WCC_FLOW_CHECK_DELAY},
        {1, 0, 1, 0, 1, WCC_OFF, WCC_ON, WCC_FLOW_CHECK_DELAY},  // the delay has run out
        {2, 0, 1, 0, 1, WCC_OFF, WCC_ON, WCC_FLOW_CHECK_DELAY},
        {1, 1, 2, 0, 1, WCC_LOCKED_OFF, WCC_LOCKED_ON, ANY},
        {5, 1, 2, 0, 1, WCC_LOCKED_OFF, WCC_LOCKED_ON, ANY},
    };
    int second = 0;
    for (const step& s : steps) {
        Set_point(rfcd_wcc_water_flow, s.flow, 1);
        Go(s.seconds);
        second += s.seconds;
        EXPECT_EQ(Val(rfcd_wcc_pump_switch_state, 1), s.state) << "second " << second;
        EXPECT_EQ(Pump_relay(1), s.relay1) << "second " << second;
        EXPECT_EQ(Pump_relay(2), s.relay2) << "second " << second;
        EXPECT_EQ(Pump_status(1), s.status1) << "second " << second;
        EXPECT_EQ(Pump_status(2), s.status2) << "second " << second;
        if (s.algo != ANY) {
            EXPECT_EQ(Status(), s.algo) << "second " << second;
        }
    }
    EXPECT_EQ(Last_report(ALARM_WATER_PUMP_FAIL, 1, 1), 0.0);
    EXPECT_EQ(Last_report(ALARM_NO_WATER_FLOW, 1, 0), 1.0);

    Wcc_pump_reset(1);
    EXPECT_EQ(Val(rfcd_wcc_pump_switch_state, 1), 0);
    Go(1);
    EXPECT_EQ(Pump_relay(1), 1);
    EXPECT_EQ(Pump_relay(2), 0);
}

// Down to one pump after the first pump failed: the remaining pump (here pump 2) runs, the switch
// state returns to 0, the failed pump's alarm is cleared once and the missing pump shows "Off".
// A later switch without a failure clears no alarm when a pump is taken away again.
TEST_F(Wcc, OnePumpLeftEndsTheSwitchAndClearsTheFailedPump)
{
    Wire(rfcd_wcc_water_flow, 1);
    Go(4);  // no flow after the delay: pump 2 runs
    Set_point(rfcd_wcc_water_flow, 1, 1);
    Go(3);  // pump 2's check delay, then its flow
    ASSERT_EQ(Val(rfcd_wcc_pump_switch_state, 1), 2);
    ASSERT_EQ(Last_report(ALARM_WATER_PUMP_FAIL, 1, 1), 0.0);
    ASSERT_EQ(Pump_status(1), WCC_LOCKED_OFF);

    Set(rfcd_wcc_pump_ctrl, 0, 1, 1);
    Go(1);
    EXPECT_EQ(Val(rfcd_wcc_pump_switch_state, 1), 0);
    EXPECT_EQ(Pump_status(1), WCC_OFF);
    EXPECT_EQ(Pump_relay(2), 1);
    EXPECT_EQ(Pump_status(2), WCC_ON);
    EXPECT_EQ(Last_report(ALARM_WATER_PUMP_FAIL, 1, 1), 1.0);
    EXPECT_EQ(Report_count(ALARM_WATER_PUMP_FAIL, 1, 2), 0);
    const int clears = Report_count(ALARM_WATER_PUMP_FAIL, 1, 1);

    // Both pumps again, the flow lost: switched (state 1) with no pump failed; then one pump
    // goes: the switch ends without a pump alarm.
    Wire(rfcd_wcc_pump_ctrl, 1, 1);
    Set_point(rfcd_wcc_water_flow, 0, 1);
    Go(1);
    ASSERT_EQ(Val(rfcd_wcc_pump_switch_state, 1), 1);
    Set(rfcd_wcc_pump_ctrl, 0, 1, 2);
    Go(1);
    EXPECT_EQ(Val(rfcd_wcc_pump_switch_state, 1), 0);
    EXPECT_EQ(Pump_relay(1), 1);
    EXPECT_EQ(Report_count(ALARM_WATER_PUMP_FAIL, 1, 1), clears);
}

// The switch to the other pump waits for a pass without alternation and needs both pumps free
// of the user's hold; once switched, the hourly alternation stops.
TEST_F(Wcc, SwitchOverAndAlternationExcludeEachOther)
{
    const int32_t base = 1796083200;  // a multiple of 43200
    Wire(rfcd_wcc_water_flow, 1);
    // The delay runs out in the pass of an alternation: pump 2 runs, not switched.
    Set(syst_current_tot_sec, base - 3);
    Set(syst_current_day_sec, 43197);
    Go(3);
    Set(syst_current_tot_sec, base);
    Set(syst_current_day_sec, 0);
    Go(1);
    EXPECT_EQ(Val(rfcd_wcc_pump_switch_state, 1), 0);
    EXPECT_EQ(Pump_relay(2), 1);
    EXPECT_EQ(Pump_relay(1), 0);
    // The new pump's check delay (3 passes), then the switch to pump 1; its flow comes, so
    // pump 2 is marked failed.
    Set(syst_current_tot_sec, base + 1);
    Set(syst_current_day_sec, 1);
    Go(4);
    ASSERT_EQ(Val(rfcd_wcc_pump_switch_state, 1), 1);
    ASSERT_EQ(Pump_relay(1), 1);
    Set_point(rfcd_wcc_water_flow, 1, 1);
    Go(2);
    ASSERT_EQ(Val(rfcd_wcc_pump_switch_state, 1), 2);
    EXPECT_EQ(Last_report(ALARM_WATER_PUMP_FAIL, 1, 2), 0.0);
    // Switched: the next alternation hour changes nothing.
    Set(syst_current_tot_sec, base + 43200);
    Set(syst_current_day_sec, 43200);
    Go(1);
    EXPECT_EQ(Val(rfcd_wcc_pump_switch_state, 1), 2);
    EXPECT_EQ(Pump_relay(1), 1);
    EXPECT_EQ(Pump_relay(2), 0);
}

// A pump held by the user stops the switch on a lost flow; its status stays "Manual".
TEST_F(Wcc, NoSwitchOverWhileAPumpIsHeld)
{
    Wire(rfcd_wcc_water_flow, 1);
    ASSERT_EQ(Db_putval(2, digi_override_status, rfcd_wcc_pump_ctrl, 1, 2), AOK);
    Go(10);
    EXPECT_EQ(Val(rfcd_wcc_pump_switch_state, 1), 0);
    EXPECT_EQ(Status(), WCC_PUMP_ON_NO_FLOW);
    EXPECT_EQ(Pump_relay(1), 1);
    EXPECT_EQ(Pump_status(2), WCC_MANUAL_OFF);
}

// No flow on either pump: switch state 3 and "Pump Switch-No Flow" once judged; a single
// pump shows "Pump On-No Flow".
TEST_F(Wcc, NoFlowOnEitherPump)
{
    Wire(rfcd_wcc_water_flow, 1);
    Go(6);
    EXPECT_EQ(Val(rfcd_wcc_pump_switch_state, 1), 1);
    Go(1);
    EXPECT_EQ(Val(rfcd_wcc_pump_switch_state, 1), 3);
    EXPECT_EQ(Status(), WCC_FLOW_CHECK_DELAY);
    Go(1);
    EXPECT_EQ(Status(), WCC_PUMP_SWITCH_NO_FLOW);
    EXPECT_EQ(Pump_relay(2), 1);
    EXPECT_EQ(Last_report(ALARM_NO_WATER_FLOW, 1, 0), 0.0);

    Set(rfcd_wcc_use_alt_pumps, 0, 1);
    Go(1);
    EXPECT_EQ(Val(rfcd_wcc_pump_switch_state, 1), 0);
    EXPECT_EQ(Status(), WCC_PUMP_ON_NO_FLOW);
}

// A pump proof is waited for 20 passes after each change of command; then a missing proof
// gives "On-No Response" and the pump alarm, a proof "On" and its recovery.
TEST_F(Wcc, PumpProofVerification)
{
    Set(rfcd_wcc_use_alt_pumps, 0, 1);
    Wire(rfcd_wcc_pump_ctrl_proof, 1, 1);
    // A proof that answers during the verification ends it at once.
    Set_point(rfcd_wcc_pump_ctrl_proof, 1, 1, 1);
    Go(1);
    EXPECT_EQ(Pump_status(1), WCC_ON_VERIFYING);
    Go(1);
    EXPECT_EQ(Pump_status(1), WCC_ON);
    EXPECT_EQ(Report_count(ALARM_WATER_PUMP_FAIL, 1, 1), 0);
    Go(1);
    EXPECT_EQ(Last_report(ALARM_WATER_PUMP_FAIL, 1, 1), 1.0);
    Set_point(rfcd_wcc_pump_ctrl_proof, 0, 1, 1);
    Wcc_pump_reset(1);
    comp_test::Reports().clear();
    Go(21);
    EXPECT_EQ(Pump_status(1), WCC_ON_VERIFYING);
    EXPECT_EQ(Report_count(ALARM_WATER_PUMP_FAIL, 1, 1), 0);
    Go(1);
    EXPECT_EQ(Pump_status(1), WCC_ON_NO_RESPONSE);
    EXPECT_EQ(Last_report(ALARM_WATER_PUMP_FAIL, 1, 1), 0.0);
    Set_point(rfcd_wcc_pump_ctrl_proof, 1, 1, 1);
    Go(1);
    EXPECT_EQ(Pump_status(1), WCC_ON);
    EXPECT_EQ(Last_report(ALARM_WATER_PUMP_FAIL, 1, 1), 1.0);
}

// Pumps held by the user: "Manual On"/"Manual Off"; all held off: status 12 and no valve
// regulation; no pump at all: status 11.
TEST_F(Wcc, PumpsHeldOrMissing)
{
    ASSERT_EQ(Db_putval(2, digi_override_status, rfcd_wcc_pump_ctrl, 1, 1), AOK);
    ASSERT_EQ(Db_putval(2, digi_override_status, rfcd_wcc_pump_ctrl, 1, 2), AOK);
    Set_point(rfcd_wcc_pump_ctrl, 1, 1, 2);
    Go(1);
    EXPECT_EQ(Pump_status(1), WCC_MANUAL_OFF);
    EXPECT_EQ(Pump_status(2), WCC_MANUAL_ON);
    EXPECT_EQ(Pump_relay(2), 1);
    EXPECT_NE(Status(), WCC_PUMP_OVERRIDE);  // one held on: the water control runs
    Set_point(rfcd_wcc_pump_ctrl, 0, 1, 2);
    Go(1);
    EXPECT_EQ(Status(), WCC_PUMP_OVERRIDE);
    EXPECT_EQ(Pump_status(1), WCC_MANUAL_OFF);
    EXPECT_EQ(Pump_status(2), WCC_MANUAL_OFF);
    Set(rfcd_wcc_pump_ctrl, 0, 1, 1);
    Set(rfcd_wcc_pump_ctrl, 0, 1, 2);
    Go(1);
    EXPECT_EQ(Status(), WCC_NOT_CONFIGURED);
}

// Alternation every 12 hours: the pumps change only on the exact hour whose count since 1970
// is a multiple of 12.
TEST_F(Wcc, AlternationOnTheHour)
{
    const int32_t base = 1796083200;  // a multiple of 43200
    struct step {
        int32_t tot_sec, day_sec;
        int running;
    };
    const step steps[] = {
        {base + 1, 1, 1}, {base + 60, 60, 1}, {base, 0, 2}, {base + 1, 1, 2}, {base + 3600, 3600, 2},
        {base + 43200, 43200, 1}, {base + 43201, 43201, 1},
    };
    for (const step& s : steps) {
        Set(syst_current_tot_sec, s.tot_sec);
        Set(syst_current_day_sec, s.day_sec);
        Go(1);
        EXPECT_EQ(Pump_relay(s.running), 1) << s.day_sec;
        EXPECT_EQ(Pump_relay(3 - s.running), 0) << s.day_sec;
    }
}

// The mixing valve: regulated on the discharge pressure (target 150); at 276 (point 275) it is
// held fully open with status 9 down to 250 (band 25); a valve held by the user shows status 5
// and its manual value.
TEST_F(Wcc, MixingValveOverrideAndHold)
{
    Pressure(160.0f);
    Go(1);
    EXPECT_EQ(Status(), WCC_INCREASING);
    const float opening = Analog(rfcd_wcc_temp_valve, 1);
    EXPECT_GT(opening, 0.0f);
    EXPECT_LT(opening, 100.0f);
    struct step {
        float psi;
        int32_t algo;
        float valve;
    };
    const step steps[] = {
        {276.0f, WCC_HIGH_PRESSURE, 100.0f}, {260.0f, WCC_HIGH_PRESSURE, 100.0f},
        {250.1f, WCC_HIGH_PRESSURE, 100.0f}, {250.0f, WCC_AT_MAX, 100.0f},  // follows next pass
    };
    for (const step& s : steps) {
        Pressure(s.psi);
        Go(1);
        EXPECT_EQ(Status(), s.algo) << s.psi;
        EXPECT_FLOAT_EQ(Analog(rfcd_wcc_temp_valve, 1), s.valve) << s.psi;
    }
    Pressure(150.0f);
    Go(1);
    EXPECT_LT(Analog(rfcd_wcc_temp_valve, 1), 100.0f);

    const int valve = Val(rfcd_wcc_temp_valve, 1);
    ASSERT_EQ(Db_putval(2, anlg_override_status, BPINDEX, valve), AOK);
    ASSERT_EQ(Db_putval(40, anlg_override_value, BPINDEX, valve), AOK);
    Go(1);
    EXPECT_EQ(Status(), WCC_VALVE_IN_OVERRIDE);
    EXPECT_FLOAT_EQ(Analog(rfcd_wcc_temp_valve, 1), 40.0f);
}

// Between its ends the valve's status follows the regulator's error (pressure less the target
// 150.0, taken to the tenth): above 0.2 "Increasing", below -0.2 "Decreasing", else
// "Maintaining". The valve's regulator starts from an opening of 50 %.
TEST_F(Wcc, ValveStatusByTheErrorBeyondTwoTenths)
{
    const struct {
        float psi;
        int32_t algo;
    } rows[] = {
        {150.3f, WCC_INCREASING},
        {150.2f, WCC_MAINTAINING},
        {149.8f, WCC_MAINTAINING},
        {149.7f, WCC_DECREASING},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.psi);
        SetUp();
        wcc_state[0].valve.base = 50.0f;
        Pressure(r.psi);
        Go(1);
        const float opening = Analog(rfcd_wcc_temp_valve, 1);
        ASSERT_GT(opening, 0.0f);
        ASSERT_LT(opening, 100.0f);
        EXPECT_EQ(Status(), r.algo);
    }
}

// An error of exactly two tenths is still "Maintaining", on either control sensor. The readings
// are chosen so that the error is exactly the float 0.2: pressure 0.4 over a target of 0.2, or
// condensing temperature 0.2 (and -0.2) about a target of 0.0.
TEST_F(Wcc, ValveErrorOfExactlyTwoTenthsIsMaintaining)
{
    const struct {
        int sensor_type;  // 0 discharge pressure, 1 condensing temperature
        float target;
        float reading;
        int32_t algo;
    } rows[] = {
        {0, 0.2f, 0.4f, WCC_MAINTAINING},
        {1, 0.0f, 0.2f, WCC_MAINTAINING},
        {1, 0.0f, -0.2f, WCC_MAINTAINING},
        {1, 0.0f, 0.3f, WCC_INCREASING},
        {1, 0.0f, -0.3f, WCC_DECREASING},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "type " << r.sensor_type << " reading " << r.reading);
        TearDown();
        SetUp();
        Set(rfcd_wcc_ctrl_snsr_type, r.sensor_type, 1);
        if (r.sensor_type == 0) {
            ASSERT_EQ(Db_putfval(r.target, rfcd_target_dsch_psi_sp, 1), AOK);
            Pressure(r.reading);
        } else {
            ASSERT_EQ(Db_putfval(r.target, rfcd_target_temp, 1), AOK);
            Wire(rfcd_cond_temp, 1);
            Set_sensor(rfcd_cond_temp, r.reading, 1);
        }
        wcc_state[0].valve.base = 50.0f;
        Go(1);
        const float opening = Analog(rfcd_wcc_temp_valve, 1);
        ASSERT_GT(opening, 0.0f);
        ASSERT_LT(opening, 100.0f);
        EXPECT_EQ(Status(), r.algo);
    }
}

// A pressure far below the target closes the valve: at 0 % its status is "At Min Capacity".
TEST_F(Wcc, ValveClosedIsAtMinCapacity)
{
    wcc_state[0].valve.base = 0.0f;
    Pressure(100.0f);
    Go(3);
    EXPECT_FLOAT_EQ(Analog(rfcd_wcc_temp_valve, 1), 0.0f);
    EXPECT_EQ(Status(), WCC_AT_MIN);
}

// The tower fan on a relay with proof (on above 60, off below 50 of the sump temperature) and
// the tower spray (on above 50, off below 40 outside).
TEST_F(Wcc, TowerFanAndSpray)
{
    Set(rfcd_wcc_ctrl_cooling_tower, 1, 1);
    Wire(rfcd_wcc_tower_fan, 1);
    Wire(rfcd_wcc_tower_fan_proof, 1);
    Wire(rfcd_wcc_tower_sump_temp, 1);
    Set(rfcd_wcc_ctrl_tower_spray, 1, 1);
    Wire(rfcd_wcc_tower_spray, 1);
    Wire(glob_outside_air_temp);
    struct step {
        float sump, outside;
        int seconds;
        int fan_proof;
        int fan;
        int32_t fan_status;
        int spray;
        int32_t spray_status;
    };
    const step steps[] = {
        {55, 45, 1, 0, 0, WCC_OFF, 0, WCC_OFF},
        {60, 50, 1, 0, 0, WCC_OFF, 0, WCC_OFF},  // at the cut-ins: still off
        {61, 51, 1, 0, 1, WCC_ON_VERIFYING, 1, WCC_ON},
        {55, 45, 20, 0, 1, WCC_ON_VERIFYING, 1, WCC_ON},
        {55, 45, 1, 0, 1, WCC_ON_NO_RESPONSE, 1, WCC_ON},
        {55, 45, 1, 1, 1, WCC_ON, 1, WCC_ON},
        {50, 40, 1, 1, 1, WCC_ON, 1, WCC_ON},  // at the cut-outs: still on
        {49, 39, 1, 1, 0, WCC_OFF_VERIFYING, 0, WCC_OFF},
        {49, 39, 1, 0, 0, WCC_OFF, 0, WCC_OFF},
    };
    for (const step& s : steps) {
        Set_sensor(rfcd_wcc_tower_sump_temp, s.sump, 1);
        Outside(s.outside);
        Set_point(rfcd_wcc_tower_fan_proof, s.fan_proof, 1);
        Go(s.seconds);
        EXPECT_EQ(Point(rfcd_wcc_tower_fan, 1), s.fan) << s.sump;
        EXPECT_EQ(Val(rfcd_wcc_tower_fan_status, 1), s.fan_status) << s.sump;
        EXPECT_EQ(Point(rfcd_wcc_tower_spray, 1), s.spray) << s.outside;
        EXPECT_EQ(Val(rfcd_wcc_tower_spray_status, 1), s.spray_status) << s.outside;
    }
    EXPECT_EQ(Last_report(ALARM_TOWER_FAN_FAIL, 1, 0), 1.0);
    EXPECT_EQ(Report_count(ALARM_TOWER_SPRAY_FAIL, 1, 0), 0);
}

// Only the user's hold (override status 2) shows "Manual On"/"Manual Off"; a relay the control
// holds (status 1) is switched and verified. The spray's proof reports its own alarm; the
// set-up switches a fixed-speed fan off.
TEST_F(Wcc, TowerHoldsAndTheSprayProof)
{
    Set(rfcd_wcc_ctrl_cooling_tower, 1, 1);
    Wire(rfcd_wcc_tower_fan, 1);
    Wire(rfcd_wcc_tower_sump_temp, 1);
    Set(rfcd_wcc_ctrl_tower_spray, 1, 1);
    Wire(rfcd_wcc_tower_spray, 1);
    Wire(rfcd_wcc_tower_spray_proof, 1);
    Wire(glob_outside_air_temp);
    Set_sensor(rfcd_wcc_tower_sump_temp, 55.0f, 1);  // between the fan's points
    Outside(45.0f);                                   // between the spray's points
    Set_point(rfcd_wcc_tower_fan, 1, 1);
    Set_point(rfcd_wcc_tower_spray, 1, 1);
    const int fan = Val(rfcd_wcc_tower_fan, 1);
    const int spray = Val(rfcd_wcc_tower_spray, 1);
    ASSERT_EQ(Db_putval(2, digi_override_status, BPINDEX, fan), AOK);
    ASSERT_EQ(Db_putval(2, digi_override_status, BPINDEX, spray), AOK);
    Go(1);
    EXPECT_EQ(Val(rfcd_wcc_tower_fan_status, 1), WCC_MANUAL_ON);
    EXPECT_EQ(Val(rfcd_wcc_tower_spray_status, 1), WCC_MANUAL_ON);

    ASSERT_EQ(Db_putval(1, digi_override_status, BPINDEX, fan), AOK);
    ASSERT_EQ(Db_putval(1, digi_override_status, BPINDEX, spray), AOK);
    Go(1);
    EXPECT_EQ(Val(rfcd_wcc_tower_fan_status, 1), WCC_ON);  // no fan proof
    EXPECT_EQ(Val(rfcd_wcc_tower_spray_status, 1), WCC_ON_VERIFYING);
    Go(20);
    EXPECT_EQ(Val(rfcd_wcc_tower_spray_status, 1), WCC_ON_VERIFYING);
    Go(1);
    EXPECT_EQ(Val(rfcd_wcc_tower_spray_status, 1), WCC_ON_NO_RESPONSE);
    EXPECT_EQ(Last_report(ALARM_TOWER_SPRAY_FAIL, 1, 0), 0.0);
    EXPECT_EQ(Report_count(ALARM_TOWER_FAN_FAIL, 1, 0), 0);

    ASSERT_EQ(Db_putval(0, digi_override_status, BPINDEX, fan), AOK);
    Wcc_setup(1);
    EXPECT_EQ(Point(rfcd_wcc_tower_fan, 1), 0);
}

// The tower regulator works on the sump temperature against the fan's cut-in (60) with its own
// settings (gain 2, integral time 10 s; the valve's are 5 and 60), from the minimum speed,
// within the speed limits 30 .. 80. One run from a fresh start (dead band 0.1):
//   sump 62: P = 2 x (2 - 0.1) = 3.8, base 30 + 3.8 / 10 = 30.38, speed 34.18 (kept as 34.2);
//   sump 55, fan on: P = 2 x (-5 + 0.1) = -9.8, 30 - 0.98 - 9.8 = 19.22: the minimum 30;
//   sump 100: P = 2 x 39.9 = 79.8, 30 + 7.98 + 79.8 = 117.78: the maximum 80.
TEST_F(Wcc, TowerDriveSpeedFromTheSump)
{
    Tower_on_a_drive();
    Setf(rfcd_min_speed, 30.0f, 1);
    Setf(rfcd_max_speed, 80.0f, 1);
    ASSERT_EQ(Db_putfval(2.0f, rfcd_wcc_p_gain, 1, 2), AOK);
    ASSERT_EQ(Db_putfval(10.0f, rfcd_wcc_i_period, 1, 2), AOK);
    const std::pair<float, float> rows[] = {{62, 34.2f}, {55, 30}, {100, 80}};
    for (const auto& [sump, speed] : rows) {
        SCOPED_TRACE(sump);
        Wcc_tower_setup(1);
        Set_sensor(rfcd_wcc_tower_sump_temp, sump, 1);
        Go(1);
        EXPECT_EQ(Point(rfcd_inv_run, 1), 1);
        EXPECT_NEAR(Db_getfval(rfcd_inv_pct, 1), speed, 0.001f);
        EXPECT_NEAR(Analog(rfcd_inv, 1), speed, 0.001f);
    }
}

// A drive being reset after a fault keeps its speed while the sump is warm and is stopped once
// the demand ends; a bypassed drive (no resets left) gets no speed.
TEST_F(Wcc, TowerDriveResettingOrBypassed)
{
    Tower_on_a_drive();
    Wire(rfcd_inv_fault, 1);
    Set(rfcd_max_times_to_reset, 3, 1);
    Set(rfcd_inv_reset_delay, 100, 1);
    Set_sensor(rfcd_wcc_tower_sump_temp, 70.0f, 1);
    Go(2);
    const float running = Db_getfval(rfcd_inv_pct, 1);
    ASSERT_GT(running, 25.0f);
    Set_point(rfcd_inv_fault, 1, 1);
    Go(1);
    EXPECT_EQ(Val(rfcd_inv_status, 1), INV_STATUS_RESETTING);
    EXPECT_FLOAT_EQ(Db_getfval(rfcd_inv_pct, 1), running);
    Set_sensor(rfcd_wcc_tower_sump_temp, 45.0f, 1);
    Go(1);
    EXPECT_EQ(Val(rfcd_inv_status, 1), INV_STATUS_RESETTING);
    EXPECT_FLOAT_EQ(Db_getfval(rfcd_inv_pct, 1), 0.0f);
    EXPECT_FLOAT_EQ(Analog(rfcd_inv, 1), 0.0f);

    TearDown();
    SetUp();
    Tower_on_a_drive();
    Wire(rfcd_inv_fault, 1);
    Set(rfcd_max_times_to_reset, 0, 1);
    Wcc_setup(1);
    Set_sensor(rfcd_wcc_tower_sump_temp, 70.0f, 1);
    Set_point(rfcd_inv_fault, 1, 1);
    Go(2);
    EXPECT_EQ(Val(rfcd_inv_status, 1), INV_STATUS_BYPASS_FAULT);
    EXPECT_FLOAT_EQ(Db_getfval(rfcd_inv_pct, 1), 0.0f);
    EXPECT_EQ(Val(rfcd_wcc_tower_fan_status, 1), WCC_ON);
}

// A tower fan on a drive: run while the sump is warm, its speed from the tower regulator within
// the speed limits, taken back by a set-up.
TEST_F(Wcc, TowerFanOnADrive)
{
    Tower_on_a_drive();
    Wcc_setup(1);
    Set_sensor(rfcd_wcc_tower_sump_temp, 70.0f, 1);
    Go(5);
    EXPECT_EQ(Point(rfcd_inv_run, 1), 1);
    EXPECT_EQ(Val(rfcd_inv_status, 1), INV_STATUS_OK);
    EXPECT_EQ(Val(rfcd_wcc_tower_fan_status, 1), WCC_ON);
    const float pct = Db_getfval(rfcd_inv_pct, 1);
    EXPECT_GE(pct, 25.0f);
    EXPECT_LE(pct, 100.0f);
    EXPECT_FLOAT_EQ(Analog(rfcd_inv, 1), pct);

    // A set-up (the task started again) takes the drive back to status 0 and no speed.
    Wcc_tower_setup(1);
    EXPECT_EQ(Val(rfcd_inv_status, 1), INV_STATUS_OFF);
    EXPECT_FLOAT_EQ(Db_getfval(rfcd_inv_pct, 1), 0.0f);
    EXPECT_FLOAT_EQ(Analog(rfcd_inv, 1), 0.0f);

    Set_sensor(rfcd_wcc_tower_sump_temp, 45.0f, 1);
    Go(1);
    EXPECT_EQ(Point(rfcd_inv_run, 1), 0);
    EXPECT_EQ(Val(rfcd_inv_status, 1), INV_STATUS_OFF);
    EXPECT_FLOAT_EQ(Db_getfval(rfcd_inv_pct, 1), 0.0f);
    EXPECT_EQ(Val(rfcd_wcc_tower_fan_status, 1), WCC_OFF);
}

}  // namespace
}  // namespace cond_test

}  // namespace water_cooled_condenser_test_file
