// The outside-air damper by its schedules, the ambient lockout and a manual override, and the
// bypass damper of a type-3 unit trimmed by the smart-coil rule.
#include <gtest/gtest.h>

#include "hvac/dampers.h"
#include "hvac/tests/air_fixture.h"
#include "hvac/unit_steps.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace dampers_test_file {

namespace {

using hvac_test::Air_fixture;

class Dampers : public Air_fixture {
protected:
    void SetUp() override
    {
        Air_fixture::SetUp();
        ASSERT_EQ(Db_putval(1, hvdm_damper_enabled, 1), AOK);
        damper = Relay(hvdm_outside_damper, 1);
        outside = Wire(hvac_test::POINT_SI, true, glob_outside_air_temp);
        Set_analog(outside, 60.0f);
    }
    // Damper schedule 1 of unit 1, every weekday.
    void Schedule(int on, int off)
    {
        ASSERT_EQ(Db_putval(1, hvdm_num_of_scheds, 1), AOK);
        ASSERT_EQ(Db_putval(on, hvdm_sched_on_time, 1, 1), AOK);
        ASSERT_EQ(Db_putval(off, hvdm_sched_off_time, 1, 1), AOK);
        ASSERT_EQ(Db_putval(127, hvdm_sched_days, 1, 1), AOK);
    }
    static int Damper_status() { return Db_getval(hvac_damper_status, 1); }

    int damper = 0;
    int outside = 0;
};

TEST_F(Dampers, ScheduleOpensTheDamper)
{
    // Open 06:00 to 20:00; the unit's pass runs every second and the clock moves by the minute.
    Schedule(600, 2000);
    Set_clock(hvac_test::TUESDAY, 558);
    Start();
    const struct {
        int minutes;
        int status, relay;
    } day[] = {
        {1, DAMPER_CLOSED, 0},   // 05:59
        {1, DAMPER_OPEN, 1},     // 06:00
        {839, DAMPER_OPEN, 1},   // 19:59
        {1, DAMPER_CLOSED, 0},   // 20:00
    };
    for (const auto& d : day) {
        Run_minutes(d.minutes);
        Seconds(1);
        EXPECT_EQ(Damper_status(), d.status) << Db_getval(syst_current_time);
        EXPECT_EQ(Value(damper), d.relay) << Db_getval(syst_current_time);
    }
}

TEST_F(Dampers, AmbientLockoutAndOverride)
{
    Schedule(0, 0);  // all day
    ASSERT_EQ(Db_putval(1, hvdm_amb_lockout_enable, 1), AOK);
    Start();
    // Lockout setpoint 35.0, outside dead band 2.0: locked below 33.0, released at 33.0.
    const struct {
        float outside;
        int override_status, override_value;
        int status, relay;
    } cases[] = {
        {40.0f, 0, 0, DAMPER_OPEN, 1},
        {33.0f, 0, 0, DAMPER_OPEN, 1},
        {32.9f, 0, 0, DAMPER_AMBIENT_LOCKOUT, 0},
        {34.0f, 0, 0, DAMPER_OPEN, 1},
        {20.0f, 2, 1, DAMPER_OVERRIDE_OPEN, 1},  // overridden on during the lockout
        {20.0f, 2, 0, DAMPER_OVERRIDE_CLOSED, 0},
        {20.0f, 0, 0, DAMPER_AMBIENT_LOCKOUT, 0},
        {50.0f, 0, 0, DAMPER_OPEN, 1},
    };
    for (const auto& c : cases) {
        Set_analog(outside, c.outside);
        if (c.override_status != 0) Set_override(damper, c.override_value, c.override_status);
        else ASSERT_EQ(Db_putval(0, digi_override_status, BPINDEX, damper), AOK);
        Seconds(1);
        EXPECT_EQ(Damper_status(), c.status) << c.outside;
        EXPECT_EQ(Value(damper), c.relay) << c.outside;
    }
    // Switching the lockout off while it holds the damper frees it to its schedule.
    Set_analog(outside, 20.0f);
    Seconds(1);
    ASSERT_EQ(Damper_status(), DAMPER_AMBIENT_LOCKOUT);
    ASSERT_EQ(Db_putval(0, hvdm_amb_lockout_enable, 1), AOK);
    Seconds(1);
    EXPECT_EQ(Damper_status(), DAMPER_OPEN);
    EXPECT_EQ(Value(damper), 1);
    // Without a damper schedule the damper is closed.
    ASSERT_EQ(Db_putval(0, hvdm_num_of_scheds, 1), AOK);
    Seconds(1);
    EXPECT_EQ(Damper_status(), DAMPER_CLOSED);
    EXPECT_EQ(Value(damper), 0);
    // A unit without a damper keeps its status and relay.
    ASSERT_EQ(Db_putval(0, hvdm_damper_enabled, 1), AOK);
    Set(damper, 1);
    Seconds(1);
    EXPECT_EQ(Value(damper), 1);
}

// Smart coil: coil 40.0 F under a running stage, entering-air dew point 56.0, constant 10.0
// (limit 46.0): the bypass closes by 4 % per pass down to 0; above the limit it opens.
TEST_F(Dampers, SmartCoilTrimsTheBypass)
{
    ASSERT_EQ(Db_putval(3, hvac_cntl_mthd, 1), AOK);
    hvac_test::Hvac_fixture::One_current_unit();
    ASSERT_EQ(Db_putval(3, hvac_cntl_mthd, 1), AOK);
    const int bypass = Output(hvac_bypass_damper, 1);
    const int stage = Relay(hvcl_cool_stages_outp, 1, 2);
    const int coil = Sensor_at(40.0f, hvcl_coil_temp, 1, 2);
    Sensor_at(30.0f, hvcl_coil_temp, 1, 3);  // a stage whose relay is off does not count
    Set(stage, 1);
    ASSERT_EQ(Db_putfval(56.0f, hvac_calc_dewpoint_entering, 1), AOK);
    float min_coil = 0;
    ASSERT_EQ(Hvac_min_coil_temp(&min_coil), 1);
    EXPECT_FLOAT_EQ(min_coil, 40.0f);

    Set_analog(bypass, 10.0f);
    const float expected[] = {6.0f, 2.0f, 0.0f, 0.0f};
    for (float e : expected) {
        Hvac_smart_coil();
        Hvac_damper_outputs();
        EXPECT_FLOAT_EQ(hvac_bypass_cmd, e);
        EXPECT_FLOAT_EQ(Analog(bypass), e);
    }
    Set_analog(coil, 50.0f);
    Hvac_smart_coil();
    EXPECT_FLOAT_EQ(hvac_bypass_cmd, 4.0f);
    Set_analog(coil, 46.0f);
    Set_analog(bypass, 30.0f);
    Hvac_smart_coil();
    EXPECT_FLOAT_EQ(hvac_bypass_cmd, 4.0f) << "at the limit: unchanged";

    // No running stage with a coil sensor: the position is kept.
    Set(stage, 0);
    EXPECT_EQ(Hvac_min_coil_temp(&min_coil), 0);
    hvac_bypass_cmd = 55.0f;
    Hvac_smart_coil();
    EXPECT_FLOAT_EQ(hvac_bypass_cmd, 55.0f);
}

}  // namespace

}  // namespace dampers_test_file
