// Heat reclaim and auxiliary heat stages of a local unit, as scenarios run second by second:
// start and stop delays, thresholds with the dead band and the setback offset, the outside
// lockout with its dead band, reheat during dehumidification, the unit status over several
// stages and manual overrides of the stage relays.
#include <gtest/gtest.h>

#include "hvac/heating.h"
#include "hvac/tests/stage_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace heating_test_file {

namespace {

using hvac_test::POINT_RO;
using hvac_test::POINT_SI;
using hvac_test::Stage_fixture;

class Heat_stages : public Stage_fixture {
protected:
    // A type-1 unit with n heat reclaim stages (targets 72.0), their relays, and the zone at t.
    void Reclaim_unit(int n, float t, int pre_minutes = 0, int post_minutes = 0)
    {
        Unit(1, t);
        ASSERT_EQ(Db_putval(n, hvht_num_of_htrm_stages, 1), AOK);
        for (int s = 1; s <= n; ++s) {
            ASSERT_EQ(Db_putfval(72.0f, hvht_target, 1, s), AOK);
            ASSERT_EQ(Db_putval(pre_minutes, hvht_predelay_interval, 1, s), AOK);
            ASSERT_EQ(Db_putval(post_minutes, hvht_postdelay_interval, 1, s), AOK);
            relay_[s] = Wire(POINT_RO, true, hvht_htrm_stages, 1, s);
        }
        Start();
    }
    static int Stage(int s) { return Db_getval(hvac_heat_status, 1, s); }
    static int Unit_status() { return Db_getval(hvac_status, 1); }
    void Set_stage(int s, int st) { ASSERT_EQ(Db_putval(st, hvac_heat_status, 1, s), AOK); }

    int relay_[5] = {};
};

TEST_F(Heat_stages, StageComesAndGoesWithItsDelays)
{
    Reclaim_unit(1, 70.5f, 1, 2);
    const struct {
        float zone;
        int seconds;
        int stage, unit_status, relay;
    } steps[] = {
        {70.5f, 60, 4, 4, 0},   // demand: the one-minute start delay runs
        {70.5f, 1, 11, 9, 0},   // start requested
        {70.5f, 1, 8, 4, 1},    // fan running: started, relay on (the cooling side's 4 stays)
        {70.5f, 1, 7, 8, 1},    // no proof configured: heating
        {73.0f, 30, 7, 8, 1},   // at target + dead band: keeps heating
        {73.1f, 120, 7, 8, 1},  // satisfied: the two-minute stop delay runs
        {73.1f, 1, 5, 10, 0},   // switching off
        {73.1f, 1, 4, 4, 0},    // off; the last stage brings the unit back to normal
        {71.5f, 30, 4, 4, 0},   // between the thresholds: stays off
    };
    int k = 0;
    for (const auto& st : steps) {
        Zone(st.zone);
        Seconds(st.seconds);
        EXPECT_EQ(Stage(1), st.stage) << "step " << k;
        EXPECT_EQ(Unit_status(), st.unit_status) << "step " << k;
        EXPECT_EQ(Relay(relay_[1]), st.relay) << "step " << k;
        EXPECT_EQ(Db_getval(hvht_htrm_status, this_unit_addr + 1, 1, 1), st.stage) << "the copy, step " << k;
        ++k;
    }
}

TEST_F(Heat_stages, ThresholdsWithDeadBandAndSetbackOffset)
{
    Reclaim_unit(1, 70.0f);
    const struct {
        float offset;
        int from;
        float zone;
        int to;
    } cases[] = {
        {0.0f, 4, 71.0f, 11}, {0.0f, 4, 71.1f, 4}, {0.0f, 7, 73.0f, 7}, {0.0f, 7, 73.1f, 5},
        {5.0f, 4, 66.0f, 11}, {5.0f, 4, 66.1f, 4}, {5.0f, 7, 68.0f, 7}, {5.0f, 7, 68.1f, 5},
    };
    for (const auto& c : cases) {
        Setback(c.offset);
        Set_stage(1, c.from);
        Zone(c.zone);
        Seconds(1);
        EXPECT_EQ(Stage(1), c.to) << "offset " << c.offset << " from " << c.from << " at " << c.zone;
    }
}

TEST_F(Heat_stages, OutsideLockoutHoldsUntilBelowTheDeadBand)
{
    Reclaim_unit(1, 65.0f);
    ASSERT_EQ(Db_putval(1, hvht_aux_amb_lockout, 1), AOK);
    const int outside = Sensor(72.5f, false, glob_outside_air_temp);
    Set_stage(1, 7);
    const struct {
        float outside, zone;
        int stage, unit_status;
    } steps[] = {
        {72.5f, 65.0f, 3, 20},  // at or above 70 + 2 with demand: locked out
        {69.0f, 65.0f, 3, 20},  // still above 70 - 2
        {68.0f, 65.0f, 4, 4},   // released: switched off (5, then 4 in the same pass)
        {68.0f, 65.0f, 11, 9},  // and starting again
        {72.0f, 73.5f, 4, 4},   // locked without demand: stopped rather than locked
    };
    int k = 0;
    for (const auto& st : steps) {
        ASSERT_EQ(Db_putfval(st.outside, anlg_current_value, BPINDEX, outside), AOK);
        Zone(st.zone);
        Seconds(1);
        EXPECT_EQ(Stage(1), st.stage) << "step " << k;
        EXPECT_EQ(Unit_status(), st.unit_status) << "step " << k;
        ++k;
    }
}

TEST_F(Heat_stages, ReheatDuringDehumidificationOnlyWhenAllowed)
{
    // A cooling stage dehumidifies without delay while the inside humidity is 70 % (target 50).
    Reclaim_unit(1, 65.0f);
    ASSERT_EQ(Db_putval(1, hvcl_num_of_cool_stages, 1), AOK);
    ASSERT_EQ(Db_putval(1, hvdh_type, 1), AOK);
    ASSERT_EQ(Db_putval(0, hvdh_cntl_mthd, 1), AOK);
    ASSERT_EQ(Db_putval(0, hvdh_predelay_interval, 1, 1), AOK);
    ASSERT_EQ(Db_putval(0, hvdh_postdelay_interval, 1, 1), AOK);
    ASSERT_EQ(Db_putfval(60.0f, hvdh_cool_lolim_target, 1), AOK);
    ASSERT_EQ(Db_putval(1, hvac_num_humi_sensors), AOK);
    const int humidity = Sensor(70.0f, false, glob_inside_humidity, 1);

    // Not allowed: a running stage is switched off and does not start again.
    Set_stage(1, 7);
    Seconds(1);
    ASSERT_EQ(Db_getval(hvac_dehum_status, 1, 1), 1) << "the cooling stage dehumidifies";
    EXPECT_EQ(Stage(1), 5);
    Seconds(3);
    EXPECT_EQ(Stage(1), 4);
    EXPECT_EQ(Unit_status(), 11);
    EXPECT_EQ(Relay(relay_[1]), 0);

    // Allowed: it starts and heats as reheat, leaving the unit status to dehumidification.
    ASSERT_EQ(Db_putval(1, hvdh_htrm_dur_dehum_enabl, 1), AOK);
    const int expected[] = {11, 8, 10, 10};
    for (int st : expected) {
        Seconds(1);
        EXPECT_EQ(Stage(1), st);
        EXPECT_EQ(Unit_status(), 11);
    }
    EXPECT_EQ(Relay(relay_[1]), 1);

    // Dehumidification ends: the stage heats on as an ordinary stage.
    ASSERT_EQ(Db_putfval(40.0f, anlg_current_value, BPINDEX, humidity), AOK);
    for (int k = 0; k < 5 && Db_getval(hvac_dehum_status, 1, 1) != 0; ++k) Seconds(1);
    ASSERT_EQ(Db_getval(hvac_dehum_status, 1, 1), 0);
    EXPECT_EQ(Stage(1), 7);
    EXPECT_EQ(Unit_status(), 8);
}

TEST_F(Heat_stages, UnitStatusOverTwoStages)
{
    Reclaim_unit(2, 71.5f);
    ASSERT_EQ(Db_putfval(70.0f, hvht_target, 1, 2), AOK);
    Set_stage(1, 7);
    Set_stage(2, 7);
    const struct {
        float zone;
        int stage1, stage2, unit_status;
    } steps[] = {
        {71.5f, 7, 5, 10},  // stage 2 satisfied: the pass in which it stops shows 10
        {71.5f, 7, 4, 8},   // stage 1 still heats: 8 again
        {73.5f, 5, 4, 10},  // the last stage stops
        {73.5f, 4, 4, 4},
    };
    int k = 0;
    for (const auto& st : steps) {
        Zone(st.zone);
        Seconds(1);
        EXPECT_EQ(Stage(1), st.stage1) << "step " << k;
        EXPECT_EQ(Stage(2), st.stage2) << "step " << k;
        EXPECT_EQ(Unit_status(), st.unit_status) << "step " << k;
        ++k;
    }
}

TEST_F(Heat_stages, ProtectionsOfTheStages)
{
    Reclaim_unit(1, 65.0f);
    const int proof = Input(true, hvht_htrm_inp, 1, 1);
    Set_stage(1, 8);
    Seconds(1);
    EXPECT_EQ(Stage(1), 7) << "proved";
    ASSERT_EQ(Db_putval(0, digi_current_value, BPINDEX, proof), AOK);
    Seconds(1);
    EXPECT_EQ(Stage(1), 7) << "a heating stage does not look at its proof";

    // The supply fan fails: locked out, and back to off when it recovers.
    hvac_fan_fail[1] = 1;
    Seconds(1);
    EXPECT_EQ(Stage(1), 2);
    EXPECT_EQ(Relay(relay_[1]), 0);
    hvac_fan_fail[1] = 0;
    Seconds(1);
    EXPECT_EQ(Stage(1), 11) << "off again, and the demand starts it";

    // Switching off with the proof still on waits in 6 until the proof drops.
    Set_stage(1, 5);
    ASSERT_EQ(Db_putval(1, digi_current_value, BPINDEX, proof), AOK);
    Zone(74.0f);
    Seconds(2);
    EXPECT_EQ(Stage(1), 6);
    ASSERT_EQ(Db_putval(0, digi_current_value, BPINDEX, proof), AOK);
    Seconds(1);
    EXPECT_EQ(Stage(1), 4);

    // A manual override of the relay shows as 1 or 0 and the outputs leave the relay.
    const struct {
        int override_status, relay, stage;
    } overrides[] = {{2, 1, 1}, {2, 0, 0}, {0, 0, 4}};
    for (const auto& o : overrides) {
        ASSERT_EQ(Db_putval(o.override_status, digi_override_status, BPINDEX, relay_[1]), AOK);
        ASSERT_EQ(Db_putval(o.relay, digi_current_value, BPINDEX, relay_[1]), AOK);
        Seconds(1);
        EXPECT_EQ(Stage(1), o.stage) << o.override_status << "/" << o.relay;
        EXPECT_EQ(Relay(relay_[1]), o.relay);
    }
}

TEST_F(Heat_stages, StagedAuxiliaryHeat)
{
    Unit(1, 67.0f);
    ASSERT_EQ(Db_putval(1, hvht_aux_type, 1), AOK);
    ASSERT_EQ(Db_putval(2, hvht_num_of_aux_heat_stages, 1), AOK);
    ASSERT_EQ(Db_putfval(69.0f, hvht_aux_target, 1, 1), AOK);
    ASSERT_EQ(Db_putfval(66.0f, hvht_aux_target, 1, 2), AOK);
    const int r1 = Wire(POINT_RO, true, hvht_aux_heat_stages, 1, 1);
    const int r2 = Wire(POINT_RO, true, hvht_aux_heat_stages, 1, 2);
    Start();
    Seconds(3);
    EXPECT_EQ(Db_getval(hvac_aux_heat_status, 1, 1), 7);
    EXPECT_EQ(Db_getval(hvac_aux_heat_status, 1, 2), 4) << "67 is above 66 - 1";
    EXPECT_EQ(Relay(r1), 1);
    EXPECT_EQ(Relay(r2), 0);
    EXPECT_EQ(Db_getval(hvac_heat_status, 1, 1), 4) << "no heat reclaim stage";
    Zone(65.0f);
    Seconds(3);
    EXPECT_EQ(Db_getval(hvac_aux_heat_status, 1, 2), 7);
    EXPECT_EQ(Relay(r2), 1);
}

}  // namespace

}  // namespace heating_test_file
