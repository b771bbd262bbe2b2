// The stage sequencer of type-3 units: the staggered start and stop delays, the minimum run
// time, stages that take no place in the start order, and dehumidification decided by the
// cooling sequencer. Heat reclaim runs through the whole unit cycle; the cooling sequencer is
// driven pass by pass as the cooling control calls it.
#include <gtest/gtest.h>

#include <array>

#include "hvac/cooling.h"
#include "hvac/heating.h"
#include "hvac/stage_sequencer.h"
#include "hvac/tests/stage_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace stage_sequencer_test_file {

namespace {

using hvac_test::POINT_RO;
using hvac_test::Stage_fixture;

using Sequencer = Stage_fixture;

TEST_F(Sequencer, HeatReclaimStagesStartAndStopInTurn)
{
    Unit(3, 68.0f);
    ASSERT_EQ(Db_putval(2, hvht_num_of_htrm_stages, 1), AOK);
    ASSERT_EQ(Db_putfval(72.0f, hvht_target, 1, 1), AOK);
    ASSERT_EQ(Db_putfval(60.0f, hvht_target, 1, 2), AOK);  // the sequencer uses stage 1's
    const int r1 = Wire(POINT_RO, true, hvht_htrm_stages, 1, 1);
    const int r2 = Wire(POINT_RO, true, hvht_htrm_stages, 1, 2);
    Start();
    // Defaults: motor delay 10 s, stage delay 3 min, minimum run time 2 min. The demand
    // (68 <= 72 - 1) is seen in pass 1; it goes (74 > 72 + 1) from pass 301.
    const struct {
        int pass;
        int stage1, stage2, unit_status, relay1, relay2;
    } timeline[] = {
        {1, 14, 14, 4, 0, 0},   {10, 14, 14, 4, 0, 0},  {11, 11, 14, 9, 0, 0},  {12, 7, 14, 4, 1, 0},
        {13, 7, 14, 8, 1, 0},   {190, 7, 14, 8, 1, 0},  {191, 7, 11, 9, 1, 0},  {192, 7, 7, 8, 1, 1},
        {300, 7, 7, 8, 1, 1},
        // Stage 2 goes first once its minimum run (from pass 193) is over at pass 313.
        {301, 15, 16, 8, 1, 1}, {312, 15, 16, 8, 1, 1}, {313, 15, 5, 10, 1, 0}, {314, 15, 4, 8, 1, 0},
        // Stage 1 a stage delay after the demand went.
        {480, 15, 4, 8, 1, 0},  {481, 5, 4, 10, 0, 0},  {482, 4, 4, 4, 0, 0},
    };
    int pass = 0;
    for (const auto& t : timeline) {
        if (t.pass == 301) Zone(74.0f);
        Seconds(t.pass - pass);
        pass = t.pass;
        EXPECT_EQ(Db_getval(hvac_heat_status, 1, 1), t.stage1) << "pass " << pass;
        EXPECT_EQ(Db_getval(hvac_heat_status, 1, 2), t.stage2) << "pass " << pass;
        EXPECT_EQ(Unit_status(), t.unit_status) << "pass " << pass;
        EXPECT_EQ(Relay(r1), t.relay1) << "pass " << pass;
        EXPECT_EQ(Relay(r2), t.relay2) << "pass " << pass;
    }
}

TEST_F(Sequencer, DemandGoneWhileWaitingReturnsToOff)
{
    Unit(3, 68.0f);
    ASSERT_EQ(Db_putval(1, hvht_num_of_htrm_stages, 1), AOK);
    Start();
    Seconds(5);
    ASSERT_EQ(Db_getval(hvac_heat_status, 1, 1), 14);
    Zone(72.0f);
    Seconds(1);
    EXPECT_EQ(Db_getval(hvac_heat_status, 1, 1), 4);
    EXPECT_FALSE(Hvac_cd_running(&hvac_cd.htrm_start[0][0])) << "the start delay is stopped";
    Zone(68.0f);
    Seconds(10);
    EXPECT_EQ(Db_getval(hvac_heat_status, 1, 1), 14) << "a new demand waits the whole motor delay";
    Seconds(1);
    EXPECT_EQ(Db_getval(hvac_heat_status, 1, 1), 11);
}

// A type-3 unit keeps a frozen coil's stage in freeze protection for 900 s after the coil has
// warmed above the set point + 0.2 (35.2), counted afresh each time the coil drops back into the
// band (a coil that dips back is not released on time it spent warm before); a coil below 34.8
// holds it at once.
TEST_F(Sequencer, FrozenCoilReleasesAfterFifteenMinutes)
{
    Unit(3, 76.0f);
    ASSERT_EQ(Db_putfval(74.0f, hvcl_target, 1, 1), AOK);
    ASSERT_EQ(Db_putval(1, hvcl_frzprot_cntl_type, 1), AOK);
    ASSERT_EQ(Db_putfval(35.0f, hvcl_frzprot_sp, 1), AOK);
    const int coil = Sensor(50.0f, false, hvcl_coil_temp, 1, 1);
    const auto Coil = [&](float t) { ASSERT_EQ(Db_putfval(t, anlg_current_value, BPINDEX, coil), AOK); };
    const auto Status = [] { return int(Db_getval(hvac_cool_status, 1, 1)); };
    Start();
    Coil(34.8f);
    Seconds(30);
    ASSERT_NE(Status(), COOL_FREEZE) << "34.8 is not below the band";
    Coil(34.7f);
    Seconds(1);
    ASSERT_EQ(Status(), COOL_FREEZE);

    // Inside the band the stage stays held however long.
    Coil(35.2f);
    Seconds(1000);
    ASSERT_EQ(Status(), COOL_FREEZE);

    // Above the band: 600 s, back into the band, then the whole 900 s again.
    Coil(35.3f);
    Seconds(600);
    ASSERT_EQ(Status(), COOL_FREEZE);
    Coil(35.0f);
    Seconds(1);
    Coil(35.3f);
    Seconds(900);
    EXPECT_EQ(Status(), COOL_FREEZE) << "held through the 900th second";
    Seconds(1);
    EXPECT_NE(Status(), COOL_FREEZE) << "released after 900 s";
}

// The cooling sequencer, called per stage as the cooling control does after its protections.
class Cool_sequencer : public Stage_fixture {
protected:
    void SetUp() override
    {
        Stage_fixture::SetUp();
        Unit(3, 76.0f);
        Start();
        ASSERT_EQ(Db_putfval(74.0f, hvcl_target, 1, 1), AOK);
        ASSERT_EQ(Db_putval(50, hvdh_humid_target, 1, 1), AOK);
        ASSERT_EQ(Db_putval(2, hvdh_humid_target_deadband, 1), AOK);
        ASSERT_EQ(Db_putfval(68.0f, hvdh_cool_lolim_target, 1), AOK);
        Humidity(40.0f);
        Dew_points(40.0f, 50.0f);
        hvac_cool_offset = 0.0f;
        hvac_dehum_offset = 0.0f;
        hvac_zone_db = 1.0f;
        hvac_fan_hi_on = 0;
    }
    void Humidity(float rh) { ASSERT_EQ(Db_putfval(rh, hvac_calc_humidity, 1), AOK); }
    void Dew_points(float discharge, float setpoint)
    {
        ASSERT_EQ(Db_putfval(discharge, hvac_calc_dewpoint_discharge, 1), AOK);
        ASSERT_EQ(Db_putfval(setpoint, hvac_calc_dewpoint_setpoint, 1), AOK);
    }
    static int Stage(int s) { return Db_getval(hvac_cool_status, 1, s); }

    // One second: the countdowns, then one pass over the four stages.
    void Pass()
    {
        Hvac_tick_countdowns();
        for (int s = 1; s <= 4; ++s) {
            hvac_dims.index[DIM_CLS] = s;
            auto st = uint8_t(Stage(s));
            Hvac_cool_stage_seq(&st, s);
            ASSERT_EQ(Db_putval(st, hvac_cool_status, 1, s), AOK);
        }
    }
    // Runs passes until stage s reaches the status; returns how many it took, -1 if never.
    int Passes_until(int s, int status, int limit)
    {
        for (int n = 1; n <= limit; ++n) {
            Pass();
            if (Stage(s) == status) return n;
        }
        return -1;
    }
};

TEST_F(Cool_sequencer, StartDelaysAreStaggered)
{
    const struct {
        const char* what;
        int stage2_status;
        uint8_t fan_hi_on;
        std::array<int, 4> start_after;  // seconds from the demand to status 12, 0 for none
    } cases[] = {
        {"motor delay, then a stage delay apart", 8, 0, {10, 190, 370, 550}},
        {"high-speed fan already on", 8, 1, {0, 180, 360, 540}},
        {"stage 2 locked out takes no place", 3, 0, {10, 0, 190, 370}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Hvac_stop_countdowns();
        for (int s = 1; s <= 4; ++s) ASSERT_EQ(Db_putval(s == 2 ? c.stage2_status : 8, hvac_cool_status, 1, s), AOK);
        hvac_fan_hi_on = c.fan_hi_on;
        std::array<int, 4> started{};
        for (int n = 1; n <= 600; ++n) {
            Pass();
            for (int s = 0; s < 4; ++s) {
                if (started[s] == 0 && Stage(s + 1) == 12) started[s] = n;
                // Hold started stages where they are: the fan step is not part of this test.
                if (Stage(s + 1) == 12) {
                    ASSERT_EQ(Db_putval(13, hvac_cool_status, 1, s + 1), AOK);
                }
            }
        }
        for (int s = 0; s < 4; ++s) {
            // The delay is loaded in the first pass and runs out after as many seconds.
            const int expected = c.start_after[s] == 0 && s == 1 && c.stage2_status == 3 ? 0 : c.start_after[s] + 1;
            EXPECT_EQ(started[s], expected) << "stage " << s + 1;
        }
    }
}

TEST_F(Cool_sequencer, StagesStopInReverseOrder)
{
    // All four stages start in turn and run past their minimum run time; then the demand goes.
    for (int n = 0; n < 700; ++n) {
        Pass();
        for (int s = 1; s <= 4; ++s) ASSERT_NE(Stage(s), 9) << "no stage stops while demand lasts";
    }
    for (int s = 1; s <= 4; ++s) ASSERT_EQ(Stage(s), 5) << s;
    EXPECT_EQ(Unit_status(), 5);
    EXPECT_EQ(hvac_bypass_cmd, 0.0f);
    Zone(72.0f);  // below 74 - 1
    int stopped[5] = {};
    for (int n = 1; n <= 700; ++n) {
        Pass();
        for (int s = 1; s <= 4; ++s)
            if (stopped[s] == 0 && Stage(s) == 9) stopped[s] = n;
    }
    // Stop delays laid out when stage 4 started: 0, 180, 360, 540 from stage 4 down.
    EXPECT_EQ(stopped[4], 1);
    EXPECT_EQ(stopped[3], 181);
    EXPECT_EQ(stopped[2], 361);
    EXPECT_EQ(stopped[1], 541);
    EXPECT_EQ(Stage(1), 8);
    EXPECT_EQ(Unit_status(), 4) << "the last stage to stop brings the unit back";
    EXPECT_EQ(hvac_fan_speed_sel, 0);
}

TEST_F(Cool_sequencer, MinimumRunTimeHoldsAStage)
{
    Zone(75.0f);  // at 74 + 1: demand
    ASSERT_EQ(Passes_until(1, 12, 20), 11);
    Pass();
    ASSERT_EQ(Stage(1), 5);
    Zone(72.0f);
    // Stage 1 is the only one running: stop delay 0, but two minutes from its start.
    ASSERT_EQ(Passes_until(1, 16, 5), 1);
    EXPECT_EQ(Passes_until(1, 9, 200), 120);
}

TEST_F(Cool_sequencer, DehumidificationFromHumidityAndDewPoint)
{
    const struct {
        const char* what;
        float zone, humidity, discharge_dp, setpoint_dp;
        bool dehumidifies;
    } cases[] = {
        // 72 is below 74 + 1 (no cooling to start) and below 74 - 1 (none to keep).
        {"humidity at target + band", 72.0f, 52.0f, 40.0f, 50.0f, true},
        {"humidity just below", 72.0f, 51.9f, 40.0f, 50.0f, false},
        {"discharge dew point above setpoint + band", 72.0f, 40.0f, 51.1f, 50.0f, true},
        {"zone at the low limit", 68.0f, 60.0f, 60.0f, 50.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Hvac_stop_countdowns();
        for (int s = 1; s <= 4; ++s) ASSERT_EQ(Db_putval(8, hvac_cool_status, 1, s), AOK);
        Zone(c.zone);
        Humidity(c.humidity);
        Dew_points(c.discharge_dp, c.setpoint_dp);
        const int n = Passes_until(1, 12, 20);
        EXPECT_EQ(n, c.dehumidifies ? 11 : -1);
        if (!c.dehumidifies) continue;
        Pass();  // the fan runs: started
        Pass();  // running with dehumidification demand only
        EXPECT_EQ(Stage(1), 11);
        EXPECT_EQ(Unit_status(), 11);
        EXPECT_EQ(Db_getval(hvac_dehum_status, 1, 1), 1);
    }
}

}  // namespace

namespace {

// The heat sequencers driven pass by pass as the heating control calls them: which statuses
// take no place in the start order (auxiliary heat: override off and ambient lockout; heat
// reclaim: override off alone), and the band a running stage keeps heating in.
class Heat_sequencer : public Stage_fixture {
protected:
    void SetUp() override
    {
        Stage_fixture::SetUp();
        Unit(3, 68.0f);
        Start();
        ASSERT_EQ(Db_putval(3, hvht_num_of_htrm_stages, 1), AOK);
        ASSERT_EQ(Db_putval(3, hvht_num_of_aux_heat_stages, 1), AOK);
        ASSERT_EQ(Db_putfval(72.0f, hvht_target, 1, 1), AOK);
        ASSERT_EQ(Db_putfval(72.0f, hvht_aux_target, 1, 1), AOK);
        hvac_heat_offset = 0.0f;
        hvac_zone_db = 1.0f;
        hvac_dehum_active = 0;
        hvac_fan_hi_on = 0;
    }
    // One second: the countdowns, then one pass over the three stages of the kind.
    void Pass(bool reclaim)
    {
        const uint16_t status = reclaim ? hvac_heat_status : hvac_aux_heat_status;
        Hvac_tick_countdowns();
        for (int s = 1; s <= 3; ++s) {
            auto st = uint8_t(Db_getval(status, 1, s));
            if (reclaim)
                Hvac_reclaim_stage_seq(&st, s);
            else
                Hvac_aux_stage_seq(&st, s);
            ASSERT_EQ(Db_putval(st, status, 1, s), AOK);
        }
    }
};

TEST_F(Heat_sequencer, StagesOutOfTheStartOrderByKind)
{
    const struct {
        const char* what;
        bool reclaim;
        int stage2_status;
        std::array<int, 3> start_after;  // passes from the demand to status 11, 0 for never
    } cases[] = {
        {"auxiliary, stage 2 in ambient lockout", false, 3, {11, 0, 191}},
        {"auxiliary, stage 2 overridden off", false, 0, {11, 0, 191}},
        {"heat reclaim, stage 2 overridden off", true, 0, {11, 0, 191}},
        {"heat reclaim, stage 2 in status 3 keeps its place", true, 3, {11, 0, 371}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Hvac_stop_countdowns();
        const uint16_t status = c.reclaim ? hvac_heat_status : hvac_aux_heat_status;
        for (int s = 1; s <= 3; ++s) ASSERT_EQ(Db_putval(s == 2 ? c.stage2_status : 4, status, 1, s), AOK);
        std::array<int, 3> started{};
        for (int n = 1; n <= 400; ++n) {
            Pass(c.reclaim);
            for (int s = 0; s < 3; ++s) {
                if (started[s] == 0 && Db_getval(status, 1, s + 1) == 11) started[s] = n;
                // Hold a started stage: the fan step is not part of this test.
                if (Db_getval(status, 1, s + 1) == 11) {
                    ASSERT_EQ(Db_putval(12, status, 1, s + 1), AOK);
                }
            }
        }
        EXPECT_EQ(started, c.start_after);
    }
}

TEST_F(Heat_sequencer, ARunningStageHeatsUpToTheTargetPlusTheDeadBand)
{
    for (const bool reclaim : {true, false}) {
        SCOPED_TRACE(reclaim ? "heat reclaim" : "auxiliary");
        Hvac_stop_countdowns();
        const uint16_t status = reclaim ? hvac_heat_status : hvac_aux_heat_status;
        ASSERT_EQ(Db_putval(1, reclaim ? hvht_num_of_htrm_stages : hvht_num_of_aux_heat_stages, 1), AOK);
        ASSERT_EQ(Db_putval(7, status, 1, 1), AOK);
        Zone(73.0f);  // at 72 + 1: still heating
        hvac_bypass_cmd = 0.0f;
        Pass(reclaim);
        EXPECT_EQ(Db_getval(status, 1, 1), 7);
        EXPECT_EQ(Unit_status(), 8);
        EXPECT_EQ(hvac_bypass_cmd, 100.0f) << "heating opens the bypass";
        Zone(73.1f);
        Pass(reclaim);
        EXPECT_EQ(Db_getval(status, 1, 1), 16) << "satisfied, held by its minimum run time";
    }
}

// An idle stage starts (waits its start delay) once the zone is at or below the target less the
// offset and the dead band: 72 - 0 - 1 = 71.0.
TEST_F(Heat_sequencer, AnIdleStageStartsAtTheTargetLessTheDeadBand)
{
    for (const bool reclaim : {true, false}) {
        SCOPED_TRACE(reclaim ? "heat reclaim" : "auxiliary");
        Hvac_stop_countdowns();
        const uint16_t status = reclaim ? hvac_heat_status : hvac_aux_heat_status;
        ASSERT_EQ(Db_putval(1, reclaim ? hvht_num_of_htrm_stages : hvht_num_of_aux_heat_stages, 1), AOK);
        ASSERT_EQ(Db_putval(4, status, 1, 1), AOK);
        Zone(71.1f);
        Pass(reclaim);
        EXPECT_EQ(Db_getval(status, 1, 1), 4) << "71.1: no demand";
        Zone(71.0f);
        Pass(reclaim);
        EXPECT_EQ(Db_getval(status, 1, 1), 14) << "71.0: waiting for its start delay";
    }
}

}  // namespace

}  // namespace stage_sequencer_test_file
