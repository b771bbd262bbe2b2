// Cooling stages in virtual time: a unit with a single-speed fan that runs continuously in store
// hours (relay without proof input, so it counts as running once its relay is on), one zone
// sensor as the cooling control temperature, and stages whose targets are set per case. The
// expected passes are worked from the stage rule: a stage starts after its start delay (1
// minute) of demand at target + offset + dead band (1.0), proves, cools, and stops after its
// stop delay (1 minute) below target + offset - dead band.
#include <gtest/gtest.h>

#include "hvac/cooling.h"
#include "hvac/tests/air_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace cooling_test_file {

namespace {

using hvac_test::Air_fixture;

class Cooling : public Air_fixture {
protected:
    void SetUp() override
    {
        Air_fixture::SetUp();
        fan = Relay(hvfn_outp, 1);
        ASSERT_EQ(Db_putval(1, hvac_num_zone_sensors, 1), AOK);
        zone = Sensor_at(70.0f, hvac_zone_temp, 1, 1);
    }

    void Stages(int n)
    {
        ASSERT_EQ(Db_putval(n, hvcl_num_of_cool_stages, 1), AOK);
        for (int s = 1; s <= n; ++s) stage[s] = Relay(hvcl_cool_stages_outp, 1, s);
    }
    void Target(int s, float t) { ASSERT_EQ(Db_putfval(t, hvcl_target, 1, s), AOK); }
    void Zone(float t) { Set_analog(zone, t); }

    int fan = 0;
    int zone = 0;
    int stage[7] = {};
};

TEST_F(Cooling, StageComesAndGoesWithItsDelays)
{
    Stages(2);
    Target(1, 74.0f);
    Target(2, 76.0f);
    Start();
    Zone(74.9f);
    Seconds(180);
    EXPECT_EQ(Cool_status(1), COOL_OFF) << "below target + dead band: no demand";
    EXPECT_EQ(Value(fan), 1) << "continuous fan in store hours";

    // Demand from 75.0: the start delay runs 60 passes, then start requested, proving (relay
    // on) and cooling, one pass each.
    Zone(75.0f);
    Seconds(60);
    EXPECT_EQ(Cool_status(1), COOL_OFF);
    EXPECT_EQ(Value(stage[1]), 0);
    Seconds(1);
    EXPECT_EQ(Cool_status(1), COOL_START_REQUESTED);
    EXPECT_EQ(Unit_status(), HVAC_STATUS_COOL_STARTING);
    EXPECT_EQ(Value(stage[1]), 0);
    Seconds(1);
    EXPECT_EQ(Cool_status(1), COOL_PROVING);
    EXPECT_EQ(Value(stage[1]), 1);
    Seconds(1);
    EXPECT_EQ(Cool_status(1), COOL_COOLING);
    EXPECT_EQ(Unit_status(), HVAC_STATUS_COOL_STARTING) << "the cooling rule runs from the next pass";
    Seconds(1);
    EXPECT_EQ(Unit_status(), HVAC_STATUS_COOLING);
    EXPECT_EQ(Cool_status(2), COOL_OFF) << "stage 2 starts from 77.0";

    // Inside the dead band (73.0 to 75.0) the stage keeps its state.
    Zone(73.0f);
    Seconds(300);
    EXPECT_EQ(Cool_status(1), COOL_COOLING);

    // Below 73.0 for the stop delay: switching off, then off; the unit returns to normal.
    Zone(72.9f);
    Seconds(60);
    EXPECT_EQ(Cool_status(1), COOL_COOLING);
    EXPECT_EQ(Value(stage[1]), 1);
    Seconds(1);
    EXPECT_EQ(Cool_status(1), COOL_SWITCHING_OFF);
    EXPECT_EQ(Value(stage[1]), 0);
    EXPECT_EQ(Unit_status(), HVAC_STATUS_NORMAL) << "every stage off";
    Seconds(1);
    EXPECT_EQ(Cool_status(1), COOL_OFF);

    // Demand that goes before the start delay has run restarts the delay.
    Zone(76.0f);
    Seconds(40);
    Zone(74.0f);
    Seconds(1);
    Zone(76.0f);
    Seconds(60);
    EXPECT_EQ(Cool_status(1), COOL_OFF);
    Seconds(1);
    EXPECT_EQ(Cool_status(1), COOL_START_REQUESTED);
}

TEST_F(Cooling, NightSetbackRaisesTheThresholds)
{
    Stages(1);
    Target(1, 74.0f);
    // Setback all day with the default offset 5.0: start at 80.0, stop below 78.0.
    ASSERT_EQ(Db_putval(1, hvcl_nsetbk_num_of_scheds, 1), AOK);
    ASSERT_EQ(Db_putval(0, hvcl_nsetbk_on_time, 1, 1), AOK);
    ASSERT_EQ(Db_putval(0, hvcl_nsetbk_off_time, 1, 1), AOK);
    ASSERT_EQ(Db_putval(127, hvcl_nsetbk_days, 1, 1), AOK);
    Start();
    const struct {
        float zone;
        int seconds;
        int status;
    } steps[] = {
        {79.9f, 120, COOL_OFF}, {80.0f, 63, COOL_COOLING}, {78.0f, 120, COOL_COOLING},
        {77.9f, 61, COOL_SWITCHING_OFF},
    };
    for (const auto& s : steps) {
        Zone(s.zone);
        Seconds(s.seconds);
        EXPECT_EQ(Cool_status(1), s.status) << s.zone;
    }
    EXPECT_EQ(Db_getval(hvcl_nsetbk_active, 1), 1);
}

TEST_F(Cooling, ProofInputDecidesCoolingOrOnWithoutProof)
{
    Stages(1);
    Target(1, 74.0f);
    const int proof = Input(hvcl_cool_stages_inp, 1, 1);
    Start();
    Zone(76.0f);
    Seconds(62);
    ASSERT_EQ(Cool_status(1), COOL_PROVING);
    Seconds(1);
    EXPECT_EQ(Cool_status(1), COOL_ON_NO_PROOF);
    EXPECT_EQ(Value(stage[1]), 1) << "on without proof keeps the relay on";
    Set(proof, 1);
    Seconds(1);
    EXPECT_EQ(Cool_status(1), COOL_COOLING);
    // Stopped with the proof still on: off with proof (10) until it drops.
    Zone(70.0f);
    Seconds(61);
    EXPECT_EQ(Cool_status(1), COOL_SWITCHING_OFF);
    Seconds(1);
    EXPECT_EQ(Cool_status(1), COOL_OFF_PROOF_ON);
    Set(proof, 0);
    Seconds(1);
    EXPECT_EQ(Cool_status(1), COOL_OFF);
}

// The protections of a cooling stage, each from a cooling stage (T 76.0, target 74.0).
TEST_F(Cooling, ProtectionsOfACoolingStage)
{
    Stages(1);
    Target(1, 74.0f);
    const int coil = Sensor_at(50.0f, hvcl_coil_temp, 1, 1);
    const int outside = Wire(hvac_test::POINT_SI, true, glob_outside_air_temp);
    Set_analog(outside, 80.0f);
    ASSERT_EQ(Db_putval(1, hvcl_amb_lockout_enable, 1), AOK);
    Start();
    Zone(76.0f);
    Seconds(63);
    ASSERT_EQ(Cool_status(1), COOL_COOLING);

    // Coil freeze at 35.0: below 34.8 at once; released above 35.2 (at once on a type-1 unit).
    const struct {
        float coil;
        int status;
    } freeze[] = {{34.8f, COOL_COOLING}, {34.7f, COOL_FREEZE}, {35.2f, COOL_FREEZE}, {35.3f, COOL_OFF}};
    for (const auto& f : freeze) {
        Set_analog(coil, f.coil);
        Seconds(1);
        EXPECT_EQ(Cool_status(1), f.status) << "coil " << f.coil;
        if (f.status == COOL_FREEZE) {
            EXPECT_EQ(Value(stage[1]), 0);
        }
    }
    Set_analog(coil, 50.0f);
    Seconds(63);
    ASSERT_EQ(Cool_status(1), COOL_COOLING);

    // Outside lockout at 40.0 with the outside dead band 2.0: locked below 38.0 while there is
    // demand, and held until 42.0.
    const struct {
        float outside;
        int status;
        int unit;
    } lockout[] = {
        {38.0f, COOL_COOLING, HVAC_STATUS_COOLING},
        {37.9f, COOL_AMBIENT_LOCKOUT, HVAC_STATUS_AMBIENT_LOCKOUT},
        {41.9f, COOL_AMBIENT_LOCKOUT, HVAC_STATUS_AMBIENT_LOCKOUT},
        // Released: switching off, whose rule gives off in the same pass.
        {42.0f, COOL_OFF, HVAC_STATUS_NORMAL},
    };
    for (const auto& l : lockout) {
        Set_analog(outside, l.outside);
        Seconds(1);
        EXPECT_EQ(Cool_status(1), l.status) << "outside " << l.outside;
        EXPECT_EQ(Unit_status(), l.unit) << "outside " << l.outside;
    }

    // Locked out without demand: the stage just switches off (and is off in the same pass).
    Seconds(63);
    ASSERT_EQ(Cool_status(1), COOL_COOLING);
    Zone(73.9f);
    Set_analog(outside, 30.0f);
    Seconds(1);
    EXPECT_EQ(Cool_status(1), COOL_OFF);
    EXPECT_EQ(Unit_status(), HVAC_STATUS_NORMAL);
    Set_analog(outside, 80.0f);
    Zone(76.0f);
    Seconds(63);
    ASSERT_EQ(Cool_status(1), COOL_COOLING);

    // The supply fan failed: locked out with the relay off, back to off when it recovers.
    hvac_fan_fail[1] = 1;
    Hvac_unit_control();
    Hvac_outputs();
    EXPECT_EQ(Cool_status(1), COOL_FAN_FAILED);
    EXPECT_EQ(Value(stage[1]), 0);
    hvac_fan_fail[1] = 0;
    Hvac_unit_control();
    EXPECT_EQ(Cool_status(1), COOL_OFF);

    // The stage relay overridden on: on by override; the relay keeps its override.
    Set_override(stage[1], 1, 2);
    Seconds(5);
    EXPECT_EQ(Cool_status(1), COOL_OVERRIDE_ON);
    EXPECT_EQ(Value(stage[1]), 1);
    Set_override(stage[1], 0, 2);
    Seconds(1);
    EXPECT_EQ(Cool_status(1), COOL_OVERRIDE_OFF);
    EXPECT_EQ(Value(stage[1]), 0);
    Set_override(stage[1], 0, 0);
    Seconds(1);
    EXPECT_EQ(Cool_status(1), COOL_OFF);
}

TEST_F(Cooling, SuctionLimitLocksTheStageOut)
{
    Stages(1);
    Target(1, 74.0f);
    const int suction = Wire_slot(hvac_test::POINT_SI, hvcl_max_suction_index, 1);
    ASSERT_EQ(Db_putfval(85.0f, hvcl_max_suction_setpoint, 1), AOK);
    Set_analog(suction, 60.0f);
    Start();
    Zone(76.0f);
    Seconds(63);
    ASSERT_EQ(Cool_status(1), COOL_COOLING);
    Set_analog(suction, 85.1f);
    Seconds(1);
    EXPECT_EQ(Cool_status(1), COOL_SUCTION_LIMIT);
    EXPECT_EQ(Value(stage[1]), 0);
    Set_analog(suction, 85.0f);
    Seconds(1);
    EXPECT_EQ(Cool_status(1), COOL_OFF);
}

// Two stages, the second a pre-conditioning coil that treats warm outside air while the main
// stage cools and the outside-air damper is open.
TEST_F(Cooling, PreconditioningCoilFollowsTheDamperAndTheMainStage)
{
    Stages(2);
    ASSERT_EQ(Db_putval(1, hvcl_num_precond_coils, 1), AOK);
    Target(1, 74.0f);
    Target(2, 74.0f);
    const int outside = Wire(hvac_test::POINT_SI, true, glob_outside_air_temp);
    Set_analog(outside, 90.0f);
    ASSERT_EQ(Db_putval(1, hvac_num_retn_sensors, 1), AOK);
    Sensor_at(78.0f, hvac_return_air_snsr, 1, 1);
    ASSERT_EQ(Db_putval(1, hvdm_damper_enabled, 1), AOK);
    const int damper = Relay(hvdm_outside_damper, 1);
    ASSERT_EQ(Db_putval(1, hvdm_num_of_scheds, 1), AOK);
    ASSERT_EQ(Db_putval(127, hvdm_sched_days, 1, 1), AOK);
    Start();
    Zone(76.0f);
    Seconds(63);
    ASSERT_EQ(Cool_status(1), COOL_COOLING);
    ASSERT_EQ(Value(damper), 1) << "the damper schedule runs all day";
    // The main stage's relay has been on since the proving pass: the coil's start delay ran
    // alongside and it starts in the same sequence.
    Seconds(64);
    EXPECT_EQ(Cool_status(2), COOL_COOLING);
    EXPECT_EQ(Value(stage[2]), 1);

    // The damper closes (held shut by its override): the coil stops at once.
    Set_override(damper, 0, 2);
    Seconds(1);
    EXPECT_EQ(Cool_status(2), COOL_SWITCHING_OFF);
    Seconds(120);
    EXPECT_EQ(Cool_status(2), COOL_OFF) << "never starts while the damper is closed";
    EXPECT_EQ(Cool_status(1), COOL_COOLING);

    // Outside air no warmer than the enabling temperature: the coil's stop delay applies.
    Set_override(damper, 1, 0);
    Seconds(64);
    ASSERT_EQ(Cool_status(2), COOL_COOLING);
    Set_analog(outside, 77.0f);
    Seconds(60);
    EXPECT_EQ(Cool_status(2), COOL_COOLING);
    Seconds(1);
    EXPECT_EQ(Cool_status(2), COOL_SWITCHING_OFF);
}

}  // namespace

}  // namespace cooling_test_file
