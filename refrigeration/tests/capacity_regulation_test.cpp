// Rate-of-change capacity regulation of a suction group in virtual time: the accumulator, the
// step delay run down by the sensitivity tables, the low cut-out approach, lead rotation, the
// inverter speed step with its gain table and the inverter ramp-up, and a failed sensor.
//
// Unless a case says otherwise: target 40 psig, no floating and no set-back (reference 40),
// reaction times 5, four equal compressors (patterns 0, 1, 3, 7, 15), the set-up's state
// (pattern 1, delay 8, accumulator 0), a pass every 5 s. The first pass after set-up sees no
// previous pressure, so its pressure change is the whole pressure.
#include <string>
#include <vector>

#include "refrigeration/tests/suction_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace capacity_regulation_test_file {

namespace {

using suction_test::GROUP;

class CapacityRegulation : public suction_test::Suction_fixture {
protected:
    void SetUp() override
    {
        Suction_fixture::SetUp();
        Equal_compressors(4);
        Set(rfsg_use_neutral_zone, 0);
        Set(rfcp_react_time, 5);
        Set(rfcp_unld_react_time, 5);
        Set(rfcp_inv_react_time, 5);
    }

    // Compressor 1 runs on an inverter of type 1 and its relay is on.
    void Inverter_on_compressor_1(float speed)
    {
        ASSERT_EQ(Db_putval(1, rfcp_inv_cntl_type, GROUP, 1), AOK);
        Add_relay(1, 501, 1, rfcp_outp, GROUP, 1);
        ASSERT_EQ(Db_putfval(speed, rfcp_algo_inv_pct, GROUP, 1), AOK);
        Set_float(rfcp_sctn_min_speed, 50.0f);
        Set_float(rfcp_sctn_max_speed, 100.0f);
    }
    static float Speed() { return Db_getfval(rfcp_algo_inv_pct, GROUP, 1); }
    // The rack holds group 2 as well, a low-side group: group 1 is its high side when the rack
    // is two-stage.
    static void Group_2_is_the_low_side()
    {
        Set(refr_num_of_sctn_grps_per_rack, 2);
        ASSERT_EQ(Db_putval(2, refr_sctn_grp_index, suction_test::RACK, 2), AOK);
        ASSERT_EQ(Db_putval(1, rfsg_low_side, 2), AOK);
    }
};

// Pressure above the reference: the accumulator grows by the error over the pressure change
// (at least 1 psi) each pass; once it passes the limit of 2 each pass runs the delay down by
// the table's adjustment for the whole psi of error; at 0 the pattern steps up and the delay
// starts again from 36.
//   5.7 psi, reaction 5: 5 <= 5.7 < 8, medium adjustment 3: 8 -> 5 -> 2 -> 0 at pass 4.
//   8.2 psi, reaction 5: large adjustment 4 and the large step 2: 8 -> 4 -> 0 at pass 3.
//   1.5 psi: the accumulator reaches 3 at pass 4; small adjustment 1: 0 at pass 11.
//   5.7 psi, reaction 1: 5 < 7, small adjustment 1: 0 at pass 9.
//   A reaction time of 0 (outside 1..10) is worked as 5 and logged.
TEST_F(CapacityRegulation, DelayRunsDownByTheErrorThenSteps)
{
    struct delay_case {
        const char* name;
        float psi;
        int react;
        int large_step;
        int first_pass, first_index;
        int second_pass, second_index;
    };
    const delay_case cases[] = {
        {"5.7 above, reaction 5", 45.7f, 5, 1, 4, 2, 16, 3},
        {"8.2 above, reaction 5, large step 2", 48.2f, 5, 2, 3, 3, 12, 5},
        {"1.5 above, reaction 5", 41.5f, 5, 1, 11, 2, 47, 3},
        {"5.7 above, reaction 1", 45.7f, 1, 1, 9, 2, 45, 3},
        {"5.7 above, reaction 0 worked as 5", 45.7f, 0, 1, 4, 2, 16, 3},
    };
    for (const delay_case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // A reaction time of 0 is refused by every write but may stand in an older database:
        // it is stored in place.
        Param_values(rfcp_react_time)[GROUP - 1] = uint8_t(c.react);
        Set(refr_large_pattern_step, c.large_step);
        Set_pressure(c.psi);
        for (int pass = 1; pass <= c.second_pass; ++pass) {
            Pass();
            const int expected = pass < c.first_pass ? 1 : (pass < c.second_pass ? c.first_index : c.second_index);
            ASSERT_EQ(Index(), expected) << "pass " << pass;
            if (pass == c.first_pass) {
                EXPECT_EQ(pending_suct_status, 1);  // increasing
                EXPECT_EQ(Get(rfsg_actual_sensitivity), 36);
            }
        }
        EXPECT_EQ(Get(rfsg_adjusted_accum), 25);  // clamped at rfsg_roc_accum_max
        EXPECT_EQ(Log_count("reaction time 0 outside 1 to 10"), c.react == 0 ? 1 : 0);
    }
}

// An accumulator that points the other way than the pressure error starts the delay again.
TEST_F(CapacityRegulation, AccumulatorAgainstTheErrorRestartsTheDelay)
{
    Set_pressure(46.0f);
    Passes(6);  // accumulator 0, 6, 12, 18, 24, 25; the step to 2 at pass 4, then 33, 30
    ASSERT_EQ(Index(), 2);
    ASSERT_EQ(Get(rfsg_actual_sensitivity), 30);
    Set_pressure(38.0f);  // change 8: -2 / 8 adds nothing; 25 still asks for a step up
    Pass();
    EXPECT_EQ(Get(rfsg_adjusted_accum), 25);
    EXPECT_EQ(Get(rfsg_actual_sensitivity), 36);
    // The accumulator falls by 2 a pass (23, 21, ... 1) and the delay stays at 36.
    Passes(12);
    EXPECT_EQ(Get(rfsg_adjusted_accum), 1);
    EXPECT_EQ(Get(rfsg_actual_sensitivity), 36);
    EXPECT_EQ(Index(), 2);
    Pass();  // -1: a decrease, run down by the small adjustment of a 2 psi error
    EXPECT_EQ(Get(rfsg_actual_sensitivity), 35);
}

// The accumulator takes the error over the pressure change (at least 1 psi) once that ratio is
// 1 or more, truncated: 1 psi above the reference adds 1 a pass, 0.9 adds nothing, 2.5 adds 2.
// The first pass sees the whole pressure as its change and adds nothing.
TEST_F(CapacityRegulation, AccumulatorTakesRatiosOfOneAndMore)
{
    const struct {
        float psi;
        int accum[3];
    } cases[] = {
        {41.0f, {0, 1, 2}},
        {40.9f, {0, 0, 0}},
        {42.5f, {0, 2, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.psi);
        SetUp();
        Set_pressure(c.psi);
        for (int pass = 0; pass < 3; ++pass) {
            Pass();
            EXPECT_EQ(Get(rfsg_adjusted_accum), c.accum[pass]) << "pass " << pass + 1;
        }
    }
}

// Near the low cut-out the delay is cleared each pass, so each decrease steps at once. With the
// cut-out at 20 and the target at 40 the approach limit is 20 + 20 x 30 % = 26 psig; at 0 it is
// 12. Pressure 25 from pattern 3: the first pass is always near (no previous pressure); 26
// is still near, 26.1 is not.
TEST_F(CapacityRegulation, LowCutoutApproachStepsDownAtOnce)
{
    struct cutout_case {
        const char* name;
        float cutout;
        int hot_gas_valve;
        float psi;
        int index_after[3];
    };
    const cutout_case cases[] = {
        {"inside the approach", 20.0f, 0, 25.0f, {2, 1, 1}},
        {"at the approach limit", 20.0f, 0, 26.0f, {2, 1, 1}},
        {"just above the approach limit: the delay runs", 20.0f, 0, 26.1f, {2, 2, 2}},
        {"outside the approach: the delay runs", 0.0f, 0, 25.0f, {2, 2, 2}},
        {"master hot-gas valve on: never below 2", 20.0f, 1, 25.0f, {2, 2, 2}},
    };
    for (const cutout_case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Add_relay(2, 502, c.hot_gas_valve, rfct_defr_mast_hot_gas_vlv, suction_test::RACK);
        Set_float(rfsg_psi_target_co_sp, c.cutout);
        Set(refr_rack_pattern1_index, 3);
        Set_pressure(c.psi);
        for (int pass = 0; pass < 3; ++pass) {
            Pass();
            EXPECT_EQ(Index(), c.index_after[pass]) << "pass " << pass + 1;
        }
    }
}

// Watching the slope: a pressure 2 to 4 psi above the reference that falls 0.1 psi every other
// pass (44.9 down to 42.4 at pass 50) asks for an increase each pass (the accumulator is above 2
// from pass 2), and the delay runs down by the small adjustment 1 a pass: 8 -> 0 at pass 9,
// pattern 2, delay 36. With three slope samples the trend counts from its 17th look (pass 18,
// after 8 more passes: delay 28), and then always sees the newest sample 0.1 below the one two
// passes older: the pressure already falls, so the delay holds at 28 and the pattern stays 2.
// Without the watch pass 18 runs it down to 27, it runs out at pass 45: pattern 3, delay 36 - 5
// at pass 50.
TEST_F(CapacityRegulation, AFallingPressureHoldsTheDelayWhenTheSlopeIsWatched)
{
    for (const int watch : {1, 0}) {
        SCOPED_TRACE(watch ? "watched" : "not watched");
        SetUp();
        Set(refr_watch_slope, watch);
        Set(refr_slope_samples, 3);
        for (int pass = 1; pass <= 50; ++pass) {
            Set_pressure(44.9f - 0.1f * float(pass / 2));
            Pass();
            if (pass == 9) {
                ASSERT_EQ(Index(), 2);
            }
            if (pass == 18) {
                EXPECT_EQ(Get(rfsg_actual_sensitivity), watch ? 28 : 27);
            }
        }
        EXPECT_EQ(Index(), watch ? 2 : 3);
        EXPECT_EQ(Get(rfsg_actual_sensitivity), watch ? 28 : 31);
    }
}

// Lead rotation: once in the first pass after midnight, and after a step down that switches a
// compressor off, unless the rack defrosts by hot gas at pattern 2. A step that only switches
// unloaders, or a decrease still waiting for its delay, does not rotate.
TEST_F(CapacityRegulation, LeadRotation)
{
    // Across midnight in virtual time: passes at 23:59:55, 00:00:00, 00:00:05, ...
    platform::Loop_init(platform::Clock_mode::virtual_time,
                        kernel_test::Local_seconds_of(2024, 5, 14, 23, 59, 50));
    Update_system_clock(0);
    Equal_compressors(3);
    Set(rfcp_rotate_comp_enabl, 1);
    Passes(1);
    EXPECT_EQ(lead_compressor[0], 1);
    Passes(1);
    EXPECT_EQ(lead_compressor[0], 2);
    Passes(10);
    EXPECT_EQ(lead_compressor[0], 2);

    struct rotation_case {
        const char* name;
        float cutout;
        int hot_gas_defrosts;
        bool unloaders;
        int lead_after[2];
    };
    const rotation_case cases[] = {
        {"each step down rotates", 20.0f, 0, false, {2, 3}},
        {"not at pattern 2 during a hot-gas defrost", 20.0f, 1, false, {1, 2}},
        {"a decrease waiting for its delay does not", 0.0f, 0, false, {2, 2}},
        {"a step of unloaders only does not", 20.0f, 0, true, {1, 2}},
    };
    for (const rotation_case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Set(rfcp_rotate_comp_enabl, 1);
        if (c.unloaders) {
            // Compressor 1 with one unloader (points: 1 base, 2 unloader, 3 compressor 2):
            // patterns 0, 1, 3, 7; from 3 to 2 only the unloader goes off.
            Set(rfcp_num_of_comp, 2);
            ASSERT_EQ(Db_putval(1, rfcp_num_of_unld, GROUP, 1), AOK);
        } else {
            Equal_compressors(3);
        }
        number_of_hot_gas_defrosts[0] = uint8_t(c.hot_gas_defrosts);
        Set_float(rfsg_psi_target_co_sp, c.cutout);
        Set(refr_rack_pattern1_index, 3);
        Set_pressure(25.0f);
        for (int pass = 0; pass < 2; ++pass) {
            Pass();
            EXPECT_EQ(lead_compressor[0], c.lead_after[pass]) << "pass " << pass + 1;
        }
        number_of_hot_gas_defrosts[0] = 0;
    }
}

// The inverter takes the change first: k = whole part of error x gain (0.6 at reaction 1, 1.4
// at 5, 2.4 at 10), the speed moves by weight 2 x k. Pattern 2, speed 60 %.
TEST_F(CapacityRegulation, InverterSpeedStepByGainTable)
{
    struct speed_case {
        const char* name;
        int react;
        float psi;
        float speed_after;
    };
    const speed_case cases[] = {
        {"4 above, reaction 1: k 2", 1, 44.0f, 64.0f},
        {"4 above, reaction 5: k 5", 5, 44.0f, 70.0f},
        {"4 above, reaction 10: k 9", 10, 44.0f, 78.0f},
        {"4 below, reaction 1: k 2", 1, 36.0f, 56.0f},
    };
    for (const speed_case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Set(rfcp_inv_react_time, c.react);
        Inverter_on_compressor_1(60.0f);
        Set(refr_rack_pattern1_index, 2);
        Set_pressure(c.psi);
        Pass(1);
        EXPECT_EQ(Index(), 2);
        EXPECT_FLOAT_EQ(Speed(), c.speed_after);
        // Every compressor of the group carries the group's speed.
        EXPECT_FLOAT_EQ(Db_getfval(rfcp_algo_inv_pct, GROUP, 4), c.speed_after);
    }
}

// At its lowest speed (50 %) with the pressure 4 below the reference the inverter steps the
// group down from pattern 2 to pattern 1, where the group's speed is 0; a compressor on an
// inverter whose relay is off (and not overridden) is given the restart speed of 75 % instead.
TEST_F(CapacityRegulation, PatternOneStopsTheSpeedAndAnIdleInverterRestartsAt75)
{
    const struct {
        const char* name;
        int relay;
        float speed_after;
    } cases[] = {
        {"relay on", 1, 0.0f},
        {"relay off", 0, 75.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Inverter_on_compressor_1(50.0f);
        ASSERT_EQ(Db_putval(c.relay, digi_current_value, BPINDEX, 1), AOK);
        Set(refr_rack_pattern1_index, 2);
        Set_pressure(36.0f);
        Pass(1);
        EXPECT_EQ(Index(), 1);
        EXPECT_FLOAT_EQ(Speed(), c.speed_after);
    }
}

// At pattern 1 the accumulator does not go below 0: the pressure 4 below the reference adds -4
// a pass from the second pass on (the first sees the whole pressure as its change), and each
// pass leaves 0; from pattern 3 (the first pass steps down to 2, whose delay then runs) it is
// -4 after the second pass.
TEST_F(CapacityRegulation, AtPatternOneTheAccumulatorStaysAtZero)
{
    Set_pressure(36.0f);
    Pass();
    Pass();
    EXPECT_EQ(Index(), 1);
    EXPECT_EQ(Get(rfsg_adjusted_accum), 0);
    SetUp();
    Set(refr_rack_pattern1_index, 3);
    Set_pressure(36.0f);
    Pass();
    Pass();
    EXPECT_EQ(Index(), 2);
    EXPECT_EQ(Get(rfsg_adjusted_accum), -4);
}

// The high side of a two-stage rack (group 1; group 2 its low side) with the error 4 above the
// allowed deviation takes the gain plus 1: k = 4 x 2.4 = 9, the speed 60 + 18 = 78; with the
// deviation at 4 (not below the error), or on a rack that is not two-stage, k = 5: 70.
TEST_F(CapacityRegulation, HighSideOfATwoStageRackStepsTheSpeedHarderBeyondItsDeviation)
{
    const struct {
        const char* name;
        int two_stage;
        int max_dev;
        float speed_after;
    } cases[] = {
        {"two-stage, deviation 3", 1, 3, 78.0f},
        {"two-stage, deviation 4", 1, 4, 70.0f},
        {"single stage, deviation 3", 0, 3, 70.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Group_2_is_the_low_side();
        Set(refr_two_stage_cntl_enabl, c.two_stage);
        Set(rfsg_var_speed_hiside_max_dev, c.max_dev);
        Inverter_on_compressor_1(60.0f);
        Set(refr_rack_pattern1_index, 2);
        Set_pressure(44.0f);
        Pass(1);
        EXPECT_FLOAT_EQ(Speed(), c.speed_after);
    }
}

// The high side of a two-stage rack never steps below pattern 2 while its low side runs (its
// pattern above 1). Near the low cut-out (as in LowCutoutApproachStepsDownAtOnce) from pattern 3.
TEST_F(CapacityRegulation, HighSideKeepsPatternTwoWhileItsLowSideRuns)
{
    const struct {
        const char* name;
        int low_side_index;
        int index_after[3];
    } cases[] = {
        {"low side running", 2, {2, 2, 2}},
        {"low side at pattern 1", 1, {2, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Group_2_is_the_low_side();
        ASSERT_EQ(Db_putval(c.low_side_index, refr_rack_pattern1_index, 2), AOK);
        Set(refr_two_stage_cntl_enabl, 1);
        Set_float(rfsg_psi_target_co_sp, 20.0f);
        Set(refr_rack_pattern1_index, 3);
        Set_pressure(25.0f);
        for (int pass = 0; pass < 3; ++pass) {
            Pass();
            EXPECT_EQ(Index(), c.index_after[pass]) << "pass " << pass + 1;
        }
    }
}

// At full speed the pressure error alone cannot step: the accumulator asks for the increase,
// the delay runs down (8 - 1 at pass 2, then 1 a pass), and at 0 the next pattern starts at its
// start-up speed and the ramp-up delay (5 minutes) starts.
TEST_F(CapacityRegulation, FullSpeedStepsThePatternAtItsStartupSpeed)
{
    Inverter_on_compressor_1(100.0f);
    ASSERT_EQ(Db_putfval(70.0f, rfcp_inv_startup_speed, GROUP, 3), AOK);
    Set(refr_rack_pattern1_index, 2);
    Set_pressure(44.0f);
    Passes(8, 1);
    EXPECT_EQ(Index(), 2);
    EXPECT_FLOAT_EQ(Speed(), 100.0f);
    Pass(1);
    EXPECT_EQ(Index(), 3);
    EXPECT_EQ(pending_suct_status, 1);
    EXPECT_FLOAT_EQ(Speed(), 70.0f);
    EXPECT_EQ(refr_cd.group[GROUP - 1][SG_CD_INV_RAMPUP], 300);
}

// Ramp-up: when the ramp-up delay has run out and the inverter has room (capacity 100 at 60 %:
// room 40) for the next capacity point plus rfsg_inv_rampup_diff (1), the group steps down one
// pattern and the inverter takes the point over: 60 + 30 / 100 x 100 = 90 %. A point of 45
// does not fit. A compressor capacity of 0 cannot give a share: logged once, speed left.
TEST_F(CapacityRegulation, InverterRampup)
{
    struct rampup_case {
        const char* name;
        float point;
        float btus;
        int index_after;
        float speed_after;
        int logged;
    };
    const rampup_case cases[] = {
        {"room for the point", 30.0f, 100.0f, 2, 90.0f, 0},
        {"no room", 45.0f, 100.0f, 3, 60.0f, 0},
        {"point plus the difference just fills the room", 39.0f, 100.0f, 3, 60.0f, 0},
        {"point plus the difference just below the room", 38.5f, 100.0f, 2, 98.5f, 0},
        {"capacity 0", 30.0f, 0.0f, 3, 60.0f, 1},
    };
    for (const rampup_case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Equal_compressors(2);  // patterns 0, 1, 3: pattern 3 differs from 2 in point 2
        Inverter_on_compressor_1(60.0f);
        ASSERT_EQ(Db_putfval(c.btus, rfcp_btus, GROUP, 1), AOK);
        ASSERT_EQ(Db_putfval(c.point, rfsg_point_capacity, GROUP, 2), AOK);
        Set(refr_rack_pattern1_index, 3);
        Set_pressure(40.0f);  // at the reference: no speed change
        refr_cd.group[GROUP - 1][SG_CD_INV_RAMPUP] = 1;
        Pass(1);
        Pass(1);
        EXPECT_EQ(Index(), c.index_after);
        EXPECT_FLOAT_EQ(Speed(), c.speed_after);
        EXPECT_EQ(Log_count("inverter ramp-up needs a compressor 1 capacity above 0"), c.logged);
    }
}

// A failed suction sensor: the pattern, the accumulator and the speed hold, logged once; only
// unloading on high discharge pressure steps down, a pattern each pass.
TEST_F(CapacityRegulation, FailedSensorHolds)
{
    const int has_inverter[] = {0, 1};
    for (const int inv : has_inverter) {
        SCOPED_TRACE(inv);
        SetUp();
        if (inv) Inverter_on_compressor_1(60.0f);
        Set(refr_rack_pattern1_index, 3);
        Set_pressure(46.0f);
        Passes(3, inv);
        const int index = Index();
        const int accum = Get(rfsg_adjusted_accum);
        const float speed = Speed();
        Fail_pressure_sensor(1);
        kernel_test::Log_clear();
        Passes(20, inv);
        EXPECT_EQ(Index(), index);
        EXPECT_EQ(Get(rfsg_adjusted_accum), accum);
        EXPECT_FLOAT_EQ(Speed(), speed);
        EXPECT_EQ(Log_count("ERROR: suction group 1: no valid suction pressure"), 1);

        unload_on_high_discharge_flag[0] = 1;
        Set(refr_rack_pattern1_index, 3);
        Pass(0);
        EXPECT_EQ(Index(), 2);
        Pass(0);
        EXPECT_EQ(Index(), 1);
        unload_on_high_discharge_flag[0] = 0;
    }
}

}  // namespace

}  // namespace capacity_regulation_test_file
