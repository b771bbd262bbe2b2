// The supply fan in virtual time: the proof alarm and the proof-failure lockout, a fan that runs
// on demand and stops after its post delay, the two speeds with their proofs, and the standstill
// of a type-3 unit's fan before it changes speed.
#include <gtest/gtest.h>

#include "hvac/cooling.h"
#include "hvac/supply_fan.h"
#include "hvac/tests/air_fixture.h"
#include "hvac/unit_steps.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace supply_fan_test_file {

namespace {

using hvac_test::Air_fixture;
using hvac_test::Last_report;
using hvac_test::Report_count;

constexpr int ALARM_FAN_DOWN = 51;
constexpr int ALARM_LOFAN_DOWN = 185;
constexpr int ALARM_HIFAN_DOWN = 186;

class Supply_fan : public Air_fixture {};

// A continuous single-speed fan whose proof input stays off: the relay goes on in the first
// pass, the 15 s proof delay starts in the second and ends in the 17th (fan failure, alarm 51
// with 0); the lockout delay (5 minutes) started in the first pass ends in the 301st (proof
// failure), and with lockout enabled the fan is locked out in the 302nd, its relay off.
TEST_F(Supply_fan, ProofAlarmAndLockout)
{
    const int relay = Relay(hvfn_outp, 1);
    const int proof = Input(hvfn_inp, 1);
    ASSERT_EQ(Db_putval(1, hvfn_lockout_enable, 1), AOK);
    Start();
    Seconds(16);
    EXPECT_EQ(Value(relay), 1);
    EXPECT_EQ(hvac_fan_fail[1], 0);
    EXPECT_EQ(Report_count(ALARM_FAN_DOWN, 1), 0) << "nothing reported before the proof delay";
    Seconds(1);
    EXPECT_EQ(hvac_fan_fail[1], 1);
    EXPECT_EQ(Last_report(ALARM_FAN_DOWN, 1), 0);
    EXPECT_EQ(Fan_status(), FAN_RUNNING);
    Seconds(300 - 17);
    EXPECT_EQ(Fan_status(), FAN_RUNNING);
    Seconds(1);
    EXPECT_EQ(Fan_status(), FAN_PROOF_FAILURE);
    EXPECT_EQ(Value(relay), 1);
    Seconds(1);
    EXPECT_EQ(Fan_status(), FAN_LOCKED_OUT);
    EXPECT_EQ(Value(relay), 0);
    // Locked out until the fan screen clears it, whatever the proof does.
    Set(proof, 1);
    Seconds(60);
    EXPECT_EQ(Fan_status(), FAN_LOCKED_OUT);
    ASSERT_EQ(Db_putval(FAN_OFF, hvac_fan_status, 1), AOK);
    Seconds(1);
    EXPECT_EQ(Fan_status(), FAN_RUNNING);
    EXPECT_EQ(Value(relay), 1);
}

TEST_F(Supply_fan, ProofReturnsWithoutLockout)
{
    Relay(hvfn_outp, 1);
    const int proof = Input(hvfn_inp, 1);
    ASSERT_EQ(Db_putval(1, hvcl_num_of_cool_stages, 1), AOK);
    Start();
    Seconds(301);
    EXPECT_EQ(Fan_status(), FAN_PROOF_FAILURE);
    EXPECT_EQ(Cool_status(1), COOL_FAN_FAILED) << "stages are locked out behind a failed fan";
    Seconds(120);
    EXPECT_EQ(Fan_status(), FAN_PROOF_FAILURE) << "without lockout the fan keeps trying";
    Set(proof, 1);
    Seconds(1);
    EXPECT_EQ(hvac_fan_fail[1], 0);
    EXPECT_EQ(Last_report(ALARM_FAN_DOWN, 1), 1);
    EXPECT_EQ(Fan_status(), FAN_RUNNING);
    EXPECT_EQ(Cool_status(1), COOL_OFF);
}

TEST_F(Supply_fan, WithoutProofInputTheFanCountsAsProven)
{
    const int relay = Relay(hvfn_outp, 1);
    Start();
    Seconds(600);
    EXPECT_EQ(Fan_status(), FAN_RUNNING);
    EXPECT_EQ(Value(relay), 1);
    EXPECT_EQ(Report_count(ALARM_FAN_DOWN, 1), 0);
    EXPECT_TRUE(Hvac_fan_running());
}

// An auto fan (on demand in store hours) starts with the first cooling stage and stops two
// minutes (the post delay) after the unit has returned to normal.
TEST_F(Supply_fan, AutoFanFollowsDemandAndItsPostDelay)
{
    const int relay = Relay(hvfn_outp, 1);
    ASSERT_EQ(Db_putval(1, hvfn_cntl_during_store_hrs, 1), AOK);
    ASSERT_EQ(Db_putval(1, hvcl_num_of_cool_stages, 1), AOK);
    Relay(hvcl_cool_stages_outp, 1, 1);
    ASSERT_EQ(Db_putval(1, hvac_num_zone_sensors, 1), AOK);
    const int zone = Sensor_at(70.0f, hvac_zone_temp, 1, 1);
    Start();
    Seconds(10);
    EXPECT_EQ(Fan_status(), FAN_OFF);
    EXPECT_EQ(Value(relay), 0);

    Set_analog(zone, 76.0f);
    Seconds(61);
    EXPECT_EQ(Cool_status(1), COOL_START_REQUESTED);
    EXPECT_EQ(Fan_status(), FAN_DEMAND) << "the unit asks for a stage";
    EXPECT_EQ(Value(relay), 1);
    Seconds(1);
    EXPECT_EQ(Cool_status(1), COOL_PROVING) << "behind the running fan";
    EXPECT_EQ(Fan_status(), FAN_RUNNING);

    Set_analog(zone, 70.0f);
    Seconds(62);
    ASSERT_EQ(Cool_status(1), COOL_SWITCHING_OFF);
    ASSERT_EQ(Unit_status(), HVAC_STATUS_NORMAL);
    Seconds(119);
    EXPECT_EQ(Fan_status(), FAN_RUNNING);
    EXPECT_EQ(Value(relay), 1);
    Seconds(1);
    EXPECT_EQ(Fan_status(), FAN_POST_DELAY_OVER);
    EXPECT_EQ(Value(relay), 0);
    Seconds(1);
    EXPECT_EQ(Fan_status(), FAN_OFF);

    // Post delay 0: the fan stops on the first idle pass.
    ASSERT_EQ(Db_putval(0, hvfn_post_delay_interval, 1), AOK);
    Set_analog(zone, 76.0f);
    Seconds(63);
    ASSERT_EQ(Cool_status(1), COOL_COOLING);
    Set_analog(zone, 70.0f);
    Seconds(61);
    ASSERT_EQ(Cool_status(1), COOL_SWITCHING_OFF);
    EXPECT_EQ(Fan_status(), FAN_POST_DELAY_OVER);
}

TEST_F(Supply_fan, TwoSpeedsWithTheirProofs)
{
    ASSERT_EQ(Db_putval(HVAC_FAN_TWO_SPEED, hvfn_fan_type, 1), AOK);
    const int low = Relay(hvfn_lo_speed, 1);
    const int high = Relay(hvfn_hi_speed, 1);
    const int low_proof = Input(hvfn_lo_speed_inp, 1);
    const int high_proof = Input(hvfn_hi_speed_inp, 1);
    Start();
    const struct {
        int speed, low_in, high_in;
        int status, low, high;
    } cases[] = {
        {1, 0, 1, FAN_RUNNING_HIGH, 0, 1},
        {0, 1, 0, FAN_RUNNING_LOW, 1, 0},
        {1, 0, 1, FAN_RUNNING_HIGH, 0, 1},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(c.speed, hvfn_def_speed_dur_store_hrs, 1), AOK);
        Set(low_proof, c.low_in);
        Set(high_proof, c.high_in);
        Seconds(2);
        EXPECT_EQ(Fan_status(), c.status) << c.speed;
        EXPECT_EQ(Value(low), c.low) << c.speed;
        EXPECT_EQ(Value(high), c.high) << c.speed;
        EXPECT_EQ(hvac_fan_lo_on, c.low);
        EXPECT_EQ(hvac_fan_hi_on, c.high);
        EXPECT_TRUE(Hvac_fan_running());
        EXPECT_EQ(Last_report(ALARM_HIFAN_DOWN, 1), 1);
        EXPECT_EQ(Last_report(ALARM_LOFAN_DOWN, 1), 1);
    }
    // The high-speed proof drops: after 15 s the fan has failed and alarm 186 carries 0.
    Set(high_proof, 0);
    Seconds(15);
    EXPECT_EQ(hvac_fan_fail[1], 0);
    Seconds(1);
    EXPECT_EQ(hvac_fan_fail[1], 1);
    EXPECT_EQ(Last_report(ALARM_HIFAN_DOWN, 1), 0);
    EXPECT_EQ(Last_report(ALARM_LOFAN_DOWN, 1), 1);
}

// A type-3 unit's two-speed fan stands still for the motor delay (10 s) before it runs at a
// new speed: here high, which the unit asks for while stage 1 dehumidifies.
TEST_F(Supply_fan, TypeThreeSpeedChangeWaitsForTheMotorDelay)
{
    ASSERT_EQ(Db_putval(3, hvac_cntl_mthd, 1), AOK);
    ASSERT_EQ(Db_putval(HVAC_FAN_TWO_SPEED, hvfn_fan_type, 1), AOK);
    const int low = Relay(hvfn_lo_speed, 1);
    const int high = Relay(hvfn_hi_speed, 1);
    Start();
    hvac_last_speed = 0;
    Seconds(5);
    ASSERT_EQ(Fan_status(), FAN_RUNNING_LOW);
    ASSERT_EQ(Value(low), 1);
    ASSERT_EQ(Db_putval(1, hvac_dehum_status, 1, 1), AOK);
    Seconds(10);
    EXPECT_EQ(Fan_status(), FAN_OFF);
    EXPECT_EQ(Value(low), 0);
    EXPECT_EQ(Value(high), 0);
    Seconds(1);
    EXPECT_EQ(hvac_last_speed, 1);
    EXPECT_EQ(Fan_status(), FAN_RUNNING_HIGH);
    EXPECT_EQ(Value(high), 1);
    EXPECT_EQ(Value(low), 0);

    // Back to low with a motor delay of 4 s: the delay starts afresh at this change.
    ASSERT_EQ(Db_putval(4, hvfn_motor_delay, 1), AOK);
    Seconds(30);
    ASSERT_EQ(Fan_status(), FAN_RUNNING_HIGH);
    ASSERT_EQ(Db_putval(0, hvac_dehum_status, 1, 1), AOK);
    Seconds(4);
    EXPECT_EQ(Fan_status(), FAN_OFF);
    EXPECT_EQ(Value(low), 0);
    EXPECT_EQ(Value(high), 0);
    Seconds(1);
    EXPECT_EQ(hvac_last_speed, 0);
    EXPECT_EQ(Fan_status(), FAN_RUNNING_LOW);
    EXPECT_EQ(Value(low), 1);
    EXPECT_EQ(Value(high), 0);

    // A fan held on by hand is left to the override through a speed change.
    ASSERT_EQ(Db_putval(1, digi_override_status, BPINDEX, low), AOK);
    ASSERT_EQ(Db_putval(1, hvac_dehum_status, 1, 1), AOK);
    Seconds(1);
    EXPECT_EQ(Fan_status(), FAN_OVERRIDE_ON);
    EXPECT_EQ(Value(low), 1);
}

}  // namespace

}  // namespace supply_fan_test_file
