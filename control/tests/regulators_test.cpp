// The control objects against values worked by hand from their formulas: the PI step and its
// anti-windup, the running average, the staging regulator's zones, timers and both variable
// modes, the temperature PI's adaptive gain, stage demand and fault states, the adaptive PI and
// the trend regulator's turns and limits; and the sound handling of readings that are not
// numbers and of zero divisors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "Database/db_access.h"
#include "control/regulators.h"
#include "kernel/tests/kernel_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace regulators_test_file {

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

class Regulators : public kernel_test::Kernel_fixture {
protected:
    void SetUp() override
    {
        Kernel_fixture::SetUp();
        Regulator_fault_log_reset();
    }
};

// ---- Pi_step and Running_average ---------------------------------------------------------

struct pi_case {
    const char* what;
    float error, gain, offset, sample_time, integral_time, low, high, integral;
    float want_output, want_integral;
};

TEST_F(Regulators, PiStepAddsTheIntegralShareAndPullsBackAtALimit)
{
    const pi_case cases[] = {
        // P = 6, output 6 + 5 = 11, integral 11 - 6 + 6 / 10.
        {"within the limits", 2, 3, 0, 1, 10, 0, 100, 5, 11, 5.6f},
        // P = 30, 30 + 80 clamped to 100, integral 100 - 30 + 3.
        {"at the high limit", 10, 3, 0, 1, 10, 0, 100, 80, 100, 73},
        // P = -10, -10 + 3 clamped to 0, integral 0 + 10 - 1.
        {"at the low limit", -5, 2, 0, 1, 10, 0, 100, 3, 0, 9},
        // P = 1, 1 + 4 - 2 = 3, integral 2 + 3 - 1 + 1 x 2 / 4.
        {"with an offset", 1, 1, 2, 2, 4, 0, 100, 4, 3, 4.5f},
    };
    for (const pi_case& c : cases) {
        float output = -1;
        float integral = c.integral;
        EXPECT_TRUE(Pi_step(c.error, c.gain, c.offset, c.sample_time, c.integral_time, c.low,
                            c.high, &output, &integral))
            << c.what;
        EXPECT_NEAR(output, c.want_output, 1e-4) << c.what;
        EXPECT_NEAR(integral, c.want_integral, 1e-4) << c.what;
    }
}

TEST_F(Regulators, PiStepRefusesAZeroIntegralTimeAndReadingsThatAreNotNumbers)
{
    const struct {
        float error, integral_time;
    } cases[] = {{2, 0}, {NaN, 10}, {Inf, 10}, {2, NaN}};
    for (const auto& c : cases) {
        float output = 42;
        float integral = 7;
        EXPECT_FALSE(Pi_step(c.error, 1, 0, 1, c.integral_time, 0, 100, &output, &integral));
        EXPECT_EQ(output, 42);
        EXPECT_EQ(integral, 7);
    }
    EXPECT_EQ(Log_count("ERROR: Pi_step()"), 1);
}

TEST_F(Regulators, RunningAverageWeighsTheSampleByTheCount)
{
    float average = 10;
    Running_average(&average, 20, 4);  // 20 / 4 + 10 x 3 / 4
    EXPECT_FLOAT_EQ(average, 12.5f);
    Running_average(&average, 3, 1);
    EXPECT_FLOAT_EQ(average, 3);
    Running_average(&average, 9, 0);
    Running_average(&average, NaN, 4);
    EXPECT_FLOAT_EQ(average, 3);
    EXPECT_EQ(Log_count("ERROR: Running_average()"), 1);
}

// ---- regulator ---------------------------------------------------------------------------

TEST_F(Regulators, InitRegulatorSetsEveryDefault)
{
    regulator r;
    std::memset(&r, 0x5A, sizeof r);
    Init_regulator(&r);
    EXPECT_EQ(r.measurement, 0);
    EXPECT_EQ(r.output, 0);
    EXPECT_EQ(r.stages, 0);
    EXPECT_EQ(r.enabled, 0);
    EXPECT_EQ(r.sample_time, 1);
    EXPECT_FLOAT_EQ(r.output_min, 10);
    EXPECT_FLOAT_EQ(r.output_max, 100);
    EXPECT_EQ(r.max_stages, 4);
    EXPECT_EQ(r.setpoint, 0);
    EXPECT_FLOAT_EQ(r.neutral_zone, 4);
    EXPECT_FLOAT_EQ(r.upper_zone_factor, 0.5f);
    EXPECT_FLOAT_EQ(r.lower_zone_factor, 0.7f);
    EXPECT_EQ(r.stage_up_delay, 60);
    EXPECT_EQ(r.stage_down_delay, 120);
    EXPECT_FLOAT_EQ(r.fast_up_factor, 0.3f);
    EXPECT_FLOAT_EQ(r.fast_down_factor, 0.3f);
    EXPECT_EQ(r.mode, 3);
    EXPECT_FLOAT_EQ(r.gain, 10);
    EXPECT_FLOAT_EQ(r.exponent, 2);
    EXPECT_EQ(r.integral_time, 120);
    EXPECT_EQ(r.slope, 0);
    EXPECT_FLOAT_EQ(r.last_measurement, 0.1f);
    EXPECT_EQ(r.up_timer, 0);
    EXPECT_EQ(r.down_timer, 0);
    EXPECT_EQ(r.direction, 1);
    EXPECT_EQ(r.zone, 0);
    EXPECT_EQ(r.integral, 0);
    EXPECT_EQ(r.pi_output, 0);
    EXPECT_EQ(r.error, 0);
}

regulator Plain_regulator(float setpoint)
{
    regulator r;
    Init_regulator(&r);
    r.enabled = 1;
    r.mode = 1;
    r.setpoint = setpoint;
    return r;
}

TEST_F(Regulators, ZoneStepPlacesTheMeasurementAroundTheSetpoint)
{
    // Setpoint 10, neutral zone 4 (half 2), upper zone 0.5 x 4 = 2, lower zone 0.75 x 4 = 3:
    // zone 2 from 14, zone 1 from 12, zone 0 down to above 8, zone -1 down to above 5.
    const struct {
        float m;
        int zone;
        int integral_time;
        float error;
    } cases[] = {
        {14, 2, 18, 4},          // fast up delay 60 x 0.3, error limited to half + up
        {13.99f, 1, 60, 3.99f}, {12, 1, 60, 2},     {11.99f, 0, 60, 1.99f},
        {10, 0, 60, 0},          {9.99f, 0, 120, -0.01f}, {8, -1, 120, -2},
        {5.01f, -1, 120, -4.99f}, {5, -2, 36, -5},  // fast down delay 120 x 0.3
        {-40, -2, 36, -5},
    };
    for (const auto& c : cases) {
        regulator r = Plain_regulator(10);
        r.lower_zone_factor = 0.75f;
        r.measurement = c.m;
        Run_regulator(&r);
        EXPECT_EQ(r.zone, c.zone) << "measurement " << c.m;
        EXPECT_EQ(r.integral_time, c.integral_time) << "measurement " << c.m;
        EXPECT_NEAR(r.error, c.error, 1e-4) << "measurement " << c.m;
    }
}

// Runs the regulator n times at one measurement.
void Run_times(regulator* r, float m, int n)
{
    r->measurement = m;
    for (int i = 0; i < n; ++i) Run_regulator(r);
}

TEST_F(Regulators, PlainStagingAddsAStageAfterTheFastDelayInZoneTwo)
{
    regulator r = Plain_regulator(0);
    Run_times(&r, 10, 17);
    EXPECT_EQ(r.stages, 0);
    EXPECT_EQ(r.up_timer, 17);
    Run_times(&r, 10, 1);  // 18 s = 60 x 0.3
    EXPECT_EQ(r.stages, 1);
    EXPECT_EQ(r.up_timer, 0);
    Run_times(&r, 10, 18 * 3);
    EXPECT_EQ(r.stages, 4);
    // At the last stage the timer keeps counting, saturating at 32000.
    r.up_timer = 31998;
    Run_times(&r, 10, 5);
    EXPECT_EQ(r.stages, 4);
    EXPECT_EQ(r.up_timer, 32000);
}

TEST_F(Regulators, PlainStagingInZoneZeroOnlyCountsTheFallingTimer)
{
    regulator r = Plain_regulator(0);
    r.stages = 2;
    r.last_measurement = 1.6f;
    for (int i = 1; i <= 10; ++i) Run_times(&r, 1.6f - 0.1f * i, 1);
    EXPECT_EQ(r.direction, -1);
    EXPECT_EQ(r.down_timer, 10);
    EXPECT_EQ(r.up_timer, 0);
    EXPECT_EQ(r.stages, 2);
}

// The slope takes four parts of itself and one of the change since the last run; the timers
// count by its sign (zone 0 here: setpoint 0, measurements within 0 to 2).
TEST_F(Regulators, SlopeWeighsFourPartsOldToOneChange)
{
    const struct {
        float slope, last, m;
        float slope_after;
        int direction;
    } rows[] = {
        {1.0f, 1.0f, 1.5f, 0.9f, 1},
        {1.0f, 1.5f, 0.5f, 0.6f, 1},
        {0.25f, 1.5f, 0.5f, -0.0f, -1},  // exactly 0: falling
        {0.5f, 1.5f, 0.0f, 0.1f, 1},
        {0.0f, 1.0f, 0.5f, -0.1f, -1},
    };
    for (const auto& c : rows) {
        regulator r = Plain_regulator(0);
        r.slope = c.slope;
        r.last_measurement = c.last;
        Run_times(&r, c.m, 1);
        EXPECT_NEAR(r.slope, c.slope_after, 1e-6) << c.slope << ", " << c.last << " then " << c.m;
        EXPECT_FLOAT_EQ(r.last_measurement, c.m);
        EXPECT_EQ(r.direction, c.direction) << c.slope << ", " << c.last << " then " << c.m;
        EXPECT_EQ(c.direction == 1 ? r.up_timer : r.down_timer, 1);
    }
}

TEST_F(Regulators, StageTimersCarryAcrossZonesUntilAStageChanges)
{
    regulator r = Plain_regulator(0);
    r.last_measurement = 2.0f;
    // Rising through zone 1 (2 to 4), then zone 0, then zone 1 again: 30 + 20 + 10 = 60 s.
    float m = 2.0f;
    for (int i = 0; i < 30; ++i) Run_times(&r, m += 0.001f, 1);
    EXPECT_EQ(r.zone, 1);
    m = 1.0f;
    r.last_measurement = 0.9f;
    for (int i = 0; i < 20; ++i) Run_times(&r, m += 0.001f, 1);
    EXPECT_EQ(r.zone, 0);
    EXPECT_EQ(r.up_timer, 50);
    m = 2.5f;
    for (int i = 0; i < 9; ++i) Run_times(&r, m += 0.001f, 1);
    EXPECT_EQ(r.stages, 0);
    Run_times(&r, m += 0.001f, 1);
    EXPECT_EQ(r.stages, 1);
    EXPECT_EQ(r.up_timer, 0);
}

TEST_F(Regulators, PlainStagingDropsStagesAfterTheDownDelays)
{
    // Zone -1 (-2 down to above -4.8): the stage down delay of 120 s on a falling measurement.
    regulator r = Plain_regulator(0);
    r.stages = 2;
    r.last_measurement = -3;
    float m = -3;
    for (int i = 0; i < 119; ++i) Run_times(&r, m -= 0.001f, 1);
    EXPECT_EQ(r.stages, 2);
    Run_times(&r, m -= 0.001f, 1);
    EXPECT_EQ(r.stages, 1);
    // Zone -2 counts down whatever the direction: 36 s = 120 x 0.3.
    Run_times(&r, -10, 35);
    EXPECT_EQ(r.stages, 1);
    Run_times(&r, -10, 1);
    EXPECT_EQ(r.stages, 0);
    Run_times(&r, -10, 100);
    EXPECT_EQ(r.stages, 0);
}

TEST_F(Regulators, ADisabledRegulatorIsHeldAtZero)
{
    regulator r = Plain_regulator(0);
    r.stages = 3;
    r.output = 50;
    r.pi_output = 40;
    r.integral = 12;
    r.up_timer = 9;
    r.down_timer = 4;
    r.enabled = 2;
    Run_regulator(&r);
    EXPECT_EQ(r.stages, 0);
    EXPECT_EQ(r.output, 0);
    EXPECT_EQ(r.pi_output, 0);
    EXPECT_EQ(r.integral, 0);
    EXPECT_EQ(r.up_timer, 0);
    EXPECT_EQ(r.down_timer, 0);
}

TEST_F(Regulators, EqualVariableUnitsStepResponse)
{
    // Mode 3 with the defaults: v = 100 x (10 / 100)^(1/2) = 31.6228; measurement 3 lies in
    // zone 1, so error 3 and integral time 60; P = 30 and the integral grows by 0.5 a run.
    regulator r;
    Init_regulator(&r);
    r.enabled = 1;
    r.measurement = 3;

    Run_regulator(&r);  // PI 30 > v / 4: the first unit starts at the lowest output
    EXPECT_EQ(r.stages, 1);
    EXPECT_NEAR(r.pi_output, 30, 1e-4);
    EXPECT_NEAR(r.integral, 0.5f, 1e-4);
    EXPECT_NEAR(r.output, 10, 1e-4);

    Run_regulator(&r);  // PI 30.5 reaches the unit's share 25: two units at 100 x (4 x 25 / 2 / 100)^2
    EXPECT_EQ(r.stages, 2);
    EXPECT_NEAR(r.pi_output, 25, 1e-4);
    EXPECT_NEAR(r.integral, 1.0f, 1e-4);
    EXPECT_NEAR(r.output, 25, 1e-3);

    Run_regulator(&r);  // PI 31: 100 x (4 x 31 / 2 / 100)^2
    EXPECT_EQ(r.stages, 2);
    EXPECT_NEAR(r.pi_output, 31, 1e-4);
    EXPECT_NEAR(r.integral, 1.5f, 1e-4);
    EXPECT_NEAR(r.output, 38.44f, 1e-3);

    // Measurement -3 (zone -1, integral time 120): P = -30, the PI output falls to 0 and all
    // stages drop at once; the integral is pulled back to 0 + 30 - 30 / 120.
    r.measurement = -3;
    Run_regulator(&r);
    EXPECT_EQ(r.stages, 0);
    EXPECT_NEAR(r.pi_output, 0.01f, 1e-6);
    EXPECT_NEAR(r.integral, 29.75f, 1e-4);
    Run_regulator(&r);
    EXPECT_EQ(r.output, 0);
}

// Mode 3 drops every unit once the PI output is down to 0.02: two units at a PI output of
// 0.015 (no error, the integral alone) fall to one at once (its output is below the minimum)
// and then to none; at 0.025 the one unit left runs on.
TEST_F(Regulators, EqualVariableUnitsDropAllAtTwoHundredths)
{
    const struct {
        float integral;
        int stages;
    } rows[] = {{0.015f, 0}, {0.02f, 0}, {0.025f, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.integral);
        regulator r;
        Init_regulator(&r);
        r.enabled = 1;
        r.measurement = 0;
        r.stages = 2;
        r.integral = row.integral;
        Run_regulator(&r);
        EXPECT_NEAR(r.pi_output, row.integral, 1e-6);
        EXPECT_EQ(r.stages, row.stages);
    }
}

TEST_F(Regulators, LastStageVariableKeepsTheOutputBetweenTheEnds)
{
    // Mode 2, four stages: v = 31.6228, stage limits are multiples of v / 5 = 6.32456.
    regulator r;
    Init_regulator(&r);
    r.enabled = 1;
    r.mode = 2;
    r.measurement = 3;

    Run_regulator(&r);  // no stage: PI clamped to v / 5, integral 6.32456 - 30 + 0.5
    EXPECT_EQ(r.stages, 0);
    EXPECT_EQ(r.output, 0);
    EXPECT_NEAR(r.pi_output, 6.32456f, 1e-4);
    EXPECT_NEAR(r.integral, -23.17544f, 1e-4);

    Run_regulator(&r);  // the PI output at the high limit adds a stage
    EXPECT_EQ(r.stages, 1);
    EXPECT_NEAR(r.output, 10, 1e-4);  // kept (0) and clamped to output_min

    r.output = 55;
    Run_regulator(&r);  // stage 1 of 4: limits 0.01 .. 12.649, PI 30 - 23.17544
    EXPECT_EQ(r.stages, 1);
    EXPECT_NEAR(r.pi_output, 6.82456f, 1e-4);
    EXPECT_NEAR(r.integral, -22.67544f, 1e-4);
    EXPECT_FLOAT_EQ(r.output, 55);

    // At the last stage the output follows the curve: 100 x (50 / 100)^2.
    Init_regulator(&r);
    r.enabled = 1;
    r.mode = 2;
    r.max_stages = 1;
    r.stages = 1;
    r.measurement = 3;
    r.pi_output = 50;
    r.integral = 20;
    Run_regulator(&r);
    EXPECT_EQ(r.stages, 1);
    EXPECT_NEAR(r.pi_output, 50, 1e-4);
    EXPECT_NEAR(r.integral, 20.5f, 1e-4);
    EXPECT_NEAR(r.output, 25, 1e-3);
}

TEST_F(Regulators, ARegulatorHoldsOnAFailedSensorOrAZeroDivisor)
{
    const struct {
        const char* what;
        float measurement;
        uint8_t mode, max_stages;
        float output_max;
        uint16_t stage_up_delay;
        const char* log;
    } cases[] = {
        {"measurement not a number", NaN, 3, 4, 100, 60, "ERROR: Run_regulator(): measurement"},
        {"measurement infinite", Inf, 1, 4, 100, 60, "ERROR: Run_regulator(): measurement"},
        {"no stages to share", 3, 3, 0, 100, 60, "ERROR: Run_regulator(): output_max"},
        {"output range 0", 3, 2, 4, 0, 60, "ERROR: Run_regulator(): output_max"},
        // 3 x 0.3 truncates to an integral time of 0 in zone 2.
        {"integral time 0", 30, 3, 4, 100, 3, "ERROR: Run_regulator(): output_max"},
    };
    for (const auto& c : cases) {
        Regulator_fault_log_reset();
        kernel_test::Log_clear();
        regulator r;
        Init_regulator(&r);
        r.enabled = 1;
        r.mode = c.mode;
        r.max_stages = c.max_stages;
        r.output_max = c.output_max;
        r.stage_up_delay = c.stage_up_delay;
        r.stages = 1;
        r.output = 33;
        r.pi_output = 20;
        r.integral = 5;
        r.up_timer = 7;
        r.measurement = c.measurement;
        Run_regulator(&r);
        Run_regulator(&r);
        EXPECT_EQ(r.stages, 1) << c.what;
        EXPECT_EQ(r.output, 33) << c.what;
        EXPECT_EQ(r.pi_output, 20) << c.what;
        EXPECT_EQ(r.integral, 5) << c.what;
        EXPECT_EQ(r.up_timer, 7) << c.what;
        EXPECT_EQ(Log_count(c.log), 1) << c.what;
    }
}

// ---- temp_pi -----------------------------------------------------------------------------

temp_pi Running_temp_pi()
{
    temp_pi p;
    Init_temp_pi(&p);
    p.sample_time = 1;
    p.setpoint = 70;
    p.reference = 10;
    return p;
}

TEST_F(Regulators, InitTempPiSetsEveryDefault)
{
    temp_pi p;
    std::memset(&p, 0x5A, sizeof p);
    Init_temp_pi(&p);
    const struct {
        const char* field;
        float value, want;
    } fields[] = {
        {"reference", p.reference, 0},        {"measurement", p.measurement, 0},
        {"off", float(p.off), 0},             {"reverse", float(p.reverse), 0},
        {"output", p.output, 0},              {"stages_on", float(p.stages_on), 0},
        {"stage_hold", float(p.stage_hold), 0}, {"setpoint", p.setpoint, 0},
        {"base_gain", p.base_gain, 5},        {"base_integral_time", p.base_integral_time, 240},
        {"output_max", p.output_max, 100},    {"output_min", p.output_min, 50},
        {"stage_differential", p.stage_differential, 2}, {"max_stages", float(p.max_stages), 1},
        {"span", p.span, 40},                 {"continuous_only", float(p.continuous_only), 0},
        {"use_reference", float(p.use_reference), 1}, {"faults", float(p.faults), 0},
        {"state", float(p.state), 0},         {"error", p.error, 0},
        {"gain", p.gain, 1},                  {"integral_time", p.integral_time, 300},
        {"integral", p.integral, 0},          {"stage_demand", float(p.stage_demand), 0},
        {"low_flag", float(p.low_flag), 0},   {"high_flag", float(p.high_flag), 0},
        {"sample_time", p.sample_time, 0},
    };
    for (const auto& f : fields) EXPECT_FLOAT_EQ(f.value, f.want) << f.field;
}

TEST_F(Regulators, TempPiAdaptsGainAndIntegralTimeToTheError)
{
    temp_pi p = Running_temp_pi();
    p.measurement = 72;  // error 2, e2 = 4
    Run_temp_pi(&p);
    EXPECT_EQ(p.state, 1);
    EXPECT_FLOAT_EQ(p.error, 2);
    // gain (5 x (4 / 9 / 3 + 0.7) x (0 / 100 + 0.5) x 9 + 1) / 10
    EXPECT_NEAR(p.gain, 2.0083333f, 1e-5);
    // 240 x (0.7 / (4 / 6 + 1) + 0.3)
    EXPECT_NEAR(p.integral_time, 172.8f, 1e-3);
    // P = 4.01667 lifted to output_min 50; integral 50 - P + P / 172.8
    EXPECT_FLOAT_EQ(p.output, 50);
    EXPECT_NEAR(p.integral, 46.0065779f, 1e-4);
    // setpoint - reference = 60 limited to 39: demand ceil(1 / 40) = 1, then ceil(0) = 0
    EXPECT_EQ(p.stage_demand, 0);
    EXPECT_EQ(p.stages_on, 0);
}

TEST_F(Regulators, TempPiStageDemandFollowsTheReferenceWithHysteresis)
{
    temp_pi p = Running_temp_pi();
    p.max_stages = 4;
    p.output_min = 0;
    p.measurement = 70;  // no error: the PI output equals the integral
    p.integral = 60;
    const struct {
        float reference;
        int demand;
        float integral;
    } steps[] = {
        {40, 1, 42},       // d 30: ceil(10/40 x 4) = 1, ceil(9/40 x 4) = 1: up, integral x 0.7
        {41, 1, 42},       // d 29: ceil(1.1) = 2 but ceil(1.0) = 1: held
        {42, 2, 29.4f},    // d 28: ceil(1.2) = 2 and ceil(1.1) = 2: up, x 0.7
        {39, 1, 41.16f},   // d 31: ceil(0.9) = 1, ceil(1.0) = 1: down, x 1.4
    };
    for (const auto& s : steps) {
        p.reference = s.reference;
        Run_temp_pi(&p);
        EXPECT_EQ(p.stage_demand, s.demand) << "reference " << s.reference;
        EXPECT_EQ(p.stages_on, s.demand) << "reference " << s.reference;
        EXPECT_NEAR(p.integral, s.integral, 1e-3) << "reference " << s.reference;
    }
}

TEST_F(Regulators, TempPiAddsAStageAtFullOutputAboveTheDifferential)
{
    temp_pi p = Running_temp_pi();
    p.max_stages = 2;
    p.reference = 40;  // d 30: demand ceil(10/40 x 2) = 1
    p.integral = 200;
    p.measurement = 73;
    Run_temp_pi(&p);
    EXPECT_FLOAT_EQ(p.output, 100);
    EXPECT_EQ(p.stage_demand, 1);
    EXPECT_EQ(p.high_flag, 1);
    EXPECT_EQ(p.stages_on, 2);
    p.measurement = 69.5f;  // below the setpoint: the high flag is cleared
    Run_temp_pi(&p);
    EXPECT_EQ(p.high_flag, 0);
    EXPECT_EQ(p.stages_on, 1);
}

TEST_F(Regulators, TempPiHoldsAStageBackAtMinimumOutputBelowTheDifferential)
{
    // Demand 2 of 2 (d = 10: ceil(30/40 x 2) = 2, then ceil(29/40 x 2) = 2); the measurement
    // 3 below the setpoint keeps the output at output_min 50, so the low flag is raised.
    const struct {
        int32_t stages_before;
        int32_t hold, stages_after;
    } cases[] = {
        {1, 1, 1},  // one below the demand: held there
        {0, 0, 1},  // otherwise demand less the low flag
    };
    for (const auto& c : cases) {
        temp_pi p = Running_temp_pi();
        p.max_stages = 2;
        p.reference = 60;
        p.measurement = 67;
        p.stages_on = c.stages_before;
        Run_temp_pi(&p);
        EXPECT_FLOAT_EQ(p.output, 50);
        EXPECT_EQ(p.stage_demand, 2);
        EXPECT_EQ(p.low_flag, 1);
        EXPECT_EQ(p.stage_hold, c.hold) << c.stages_before;
        EXPECT_EQ(p.stages_on, c.stages_after) << c.stages_before;
    }
}

TEST_F(Regulators, TempPiHoldsOnAnOutOfRangeOrFailedSensor)
{
    for (const float bad : {121.0f, -50.5f, NaN, -Inf}) {
        temp_pi p = Running_temp_pi();
        p.measurement = 72;
        Run_temp_pi(&p);
        ASSERT_EQ(p.state, 1);
        const float output = p.output;
        const float gain = p.gain;
        p.measurement = bad;
        Run_temp_pi(&p);
        EXPECT_EQ(p.state, 2) << bad;
        EXPECT_EQ(p.faults & 0x02, 0x02) << bad;
        EXPECT_EQ(p.integral, 0) << bad;
        EXPECT_EQ(p.output, output) << bad;
        EXPECT_EQ(p.gain, gain) << bad;
        // The sensor back: off for one run, then running again.
        p.measurement = 72;
        Run_temp_pi(&p);
        EXPECT_EQ(p.state, 0) << bad;
        EXPECT_EQ(p.output, 0) << bad;
        Run_temp_pi(&p);
        EXPECT_EQ(p.state, 1) << bad;
    }
}

TEST_F(Regulators, TempPiOffAndAnInvalidReference)
{
    temp_pi p = Running_temp_pi();
    p.measurement = 72;
    p.reference = 130;
    p.faults = 0x01;
    Run_temp_pi(&p);
    EXPECT_FLOAT_EQ(p.reference, 10);
    EXPECT_EQ(p.faults, 0);
    p.off = 1;
    Run_temp_pi(&p);
    EXPECT_EQ(p.state, 0);
    EXPECT_EQ(p.output, 0);
    EXPECT_EQ(p.integral, 0);
    EXPECT_EQ(p.stages_on, 0);
}

// ---- adaptive_pi -------------------------------------------------------------------------

TEST_F(Regulators, AdaptivePiInitialisesFromItsArgumentsAndTheRunningSeconds)
{
    ASSERT_EQ(Db_putval(1234, syst_current_on_sec), AOK);
    adaptive_pi p;
    Init_adaptive_pi(&p, 1, 100.0f, -100.0f);
    EXPECT_EQ(p.reverse, 1);
    EXPECT_FLOAT_EQ(p.range_max, 100);
    EXPECT_FLOAT_EQ(p.range_min, -100);
    EXPECT_FLOAT_EQ(p.base_gain, 1);
    EXPECT_FLOAT_EQ(p.base_integral_time, 60);
    EXPECT_FLOAT_EQ(p.output_max, 100);
    EXPECT_EQ(p.output_min, 0);
    EXPECT_FLOAT_EQ(p.gain, 1);
    EXPECT_FLOAT_EQ(p.integral_time, 60);
    EXPECT_EQ(p.state, 0);
    EXPECT_EQ(p.start_second, 1234);
}

TEST_F(Regulators, AdaptivePiStep)
{
    adaptive_pi p;
    Init_adaptive_pi(&p, 1, 100.0f, -100.0f);
    p.sample_time = 1;
    p.setpoint = 10;
    p.measurement = 4;  // reverse: error 6, e2 36
    Run_adaptive_pi(&p);
    EXPECT_EQ(p.state, 1);
    EXPECT_FLOAT_EQ(p.error, 6);
    // (1 x (36 / 41 / 3 + 0.7) x (0 / 100 + 0.5) x 9 + 1) / 10
    EXPECT_NEAR(p.gain, 0.546707317f, 1e-6);
    // 60 x (0.7 / 7 + 0.3)
    EXPECT_NEAR(p.integral_time, 24, 1e-4);
    EXPECT_NEAR(p.output, 3.2802439f, 1e-5);
    EXPECT_NEAR(p.integral, 0.136676829f, 1e-6);

    // The error is clamped to the output range.
    p.measurement = -300;
    Run_adaptive_pi(&p);
    EXPECT_EQ(p.state, 2);  // -300 lies outside the valid range
    EXPECT_FLOAT_EQ(p.error, 100);
    EXPECT_EQ(p.integral, 0);
    EXPECT_NEAR(p.output, 3.2802439f, 1e-5);
}

// The output's share in the adapted gain is taken of the whole output range (max - min): an
// output of 50 between -100 and 100 is a quarter of it. Error 2, e2 4:
// (1 x (4 / 9 / 3 + 0.7) x (50 / 200 + 0.5) x 9 + 1) / 10 = 0.6725.
TEST_F(Regulators, AdaptivePiGainShareIsOfTheWholeOutputRange)
{
    adaptive_pi p;
    Init_adaptive_pi(&p, 1, 100.0f, -100.0f);
    p.sample_time = 1;
    p.output_min = -100;
    p.output = 50;
    p.setpoint = 10;
    p.measurement = 8;
    Run_adaptive_pi(&p);
    EXPECT_EQ(p.state, 1);
    EXPECT_NEAR(p.gain, 0.6725f, 1e-5);
}

TEST_F(Regulators, AdaptivePiHoldsOnAFailedSensorAndAZeroWidthRange)
{
    adaptive_pi p;
    Init_adaptive_pi(&p, 0, 100.0f, -100.0f);
    p.sample_time = 1;
    p.measurement = 20;
    Run_adaptive_pi(&p);
    ASSERT_EQ(p.state, 1);
    const float gain = p.gain;
    const float output = p.output;
    p.measurement = NaN;
    Run_adaptive_pi(&p);
    EXPECT_EQ(p.state, 2);
    EXPECT_EQ(p.faults, 0x02);
    EXPECT_EQ(p.gain, gain);
    EXPECT_EQ(p.output, output);
    EXPECT_FALSE(std::isnan(p.error));

    adaptive_pi q;
    Init_adaptive_pi(&q, 0, 100.0f, -100.0f);
    q.sample_time = 1;
    q.output_min = q.output_max = 50;
    q.measurement = 20;
    q.output = 12;
    Run_adaptive_pi(&q);
    Run_adaptive_pi(&q);
    EXPECT_EQ(q.output, 12);
    EXPECT_FLOAT_EQ(q.gain, 1);
    EXPECT_EQ(Log_count("ERROR: Run_adaptive_pi()"), 1);
}

// ---- trend_reg ---------------------------------------------------------------------------

trend_reg Trend_regulator()
{
    trend_reg t;
    Init_trend_regulator(&t, 50);
    t.setpoint = 70;
    t.gain = 2;
    t.integral_time = 10;
    t.trend_gain = 1;
    t.output_min = 0;
    t.output_max = 100;
    return t;
}

TEST_F(Regulators, InitTrendRegulatorSetsItsDefaults)
{
    trend_reg t;
    std::memset(&t, 0x5A, sizeof t);
    Init_trend_regulator(&t, 42);
    EXPECT_FLOAT_EQ(t.dead_band, 0.1f);
    EXPECT_EQ(t.last_error, 0);
    EXPECT_EQ(t.flag, 0);
    EXPECT_EQ(t.last_second, 0);
    EXPECT_FLOAT_EQ(t.base, 42);
    EXPECT_FLOAT_EQ(t.turn_average, 42);
    EXPECT_EQ(t.trend, 0);
    EXPECT_FLOAT_EQ(t.trend_decay, 0.5f);
    EXPECT_EQ(t.rising + t.falling + t.turning, 0);
    EXPECT_EQ(t.rise_count + t.fall_count, 0);
}

TEST_F(Regulators, TrendRegulatorRisingError)
{
    trend_reg t = Trend_regulator();
    const struct {
        float m;
        int32_t second;
        float trend, base, output;
        uint8_t rising;
    } steps[] = {
        // error 1: P = 2 x 0.9, no change yet (first run), base 50 + 1.8 / 10
        {71, 100, 0, 50.18f, 51.98f, 0},
        // error 2, d 2: trend 2, P 3.8 of the trend's sign: base + 0.38
        {72, 101, 2, 50.56f, 54.36f, 0},
        // error 3, d 1: second rise marks the turn; trend 1 < 2 decays to 1.5; base + 0.58
        {73, 102, 1.5f, 51.14f, 56.94f, 1},
    };
    for (const auto& s : steps) {
        t.measurement = s.m;
        Run_trend_regulator_at(&t, 0, s.second);
        t.last_second = s.second;
        EXPECT_NEAR(t.trend, s.trend, 1e-4) << s.m;
        EXPECT_NEAR(t.base, s.base, 1e-4) << s.m;
        EXPECT_NEAR(t.output, s.output, 1e-4) << s.m;
        EXPECT_EQ(t.rising, s.rising) << s.m;
        EXPECT_EQ(t.turning, s.rising) << s.m;
    }
    // Within the same second no change is counted and the trend decays.
    Run_trend_regulator_at(&t, 0, 102);
    EXPECT_NEAR(t.trend, 1.0f, 1e-4);
}

TEST_F(Regulators, TrendRegulatorAtItsLimitDoesNotIntegrate)
{
    trend_reg t = Trend_regulator();
    t.output_max = 55;
    t.measurement = 80;  // P = 2 x 9.9 = 19.8; 19.8 + 50 + 1.98 > 55
    Run_trend_regulator_at(&t, 0, 100);
    EXPECT_FLOAT_EQ(t.output, 55);
    EXPECT_FLOAT_EQ(t.base, 50);
    // Reverse: error 70 - 80 = -10, P = -19.8 below output_min 40.
    t.output_min = 40;
    Run_trend_regulator_at(&t, 1, 100);
    EXPECT_FLOAT_EQ(t.output, 40);
    EXPECT_FLOAT_EQ(t.base, 50);
}

TEST_F(Regulators, TrendRegulatorCompletesATurnNearTheSetpoint)
{
    const struct {
        const char* what;
        uint8_t rising, falling;
        float m, base, turn_average;
        float want_average, want_base;
    } cases[] = {
        // falling back to 0..0.1: average 60 / 4 + 50 x 3 / 4 = 52.5, base above it pulled down
        {"falling", 0, 1, 70.05f, 60, 50, 52.5f, 52.5f},
        // rising back to -0.1..0: average 52.5, base above it kept
        {"rising", 1, 0, 69.95f, 60, 50, 52.5f, 60},
        // no average yet: it takes the base
        {"first turn", 1, 0, 69.95f, 45, 0, 45, 45},
    };
    for (const auto& c : cases) {
        trend_reg t = Trend_regulator();
        t.rising = c.rising;
        t.falling = c.falling;
        t.turning = 1;
        t.rise_count = 2;
        t.fall_count = 2;
        t.base = c.base;
        t.turn_average = c.turn_average;
        t.measurement = c.m;
        Run_trend_regulator_at(&t, 0, 100);
        EXPECT_NEAR(t.turn_average, c.want_average, 1e-4) << c.what;
        EXPECT_NEAR(t.base, c.want_base, 1e-4) << c.what;  // inside the dead band: P = 0
        EXPECT_EQ(t.turning, 0) << c.what;
        EXPECT_EQ(t.rising + t.falling, 0) << c.what;
        EXPECT_EQ(t.rise_count + t.fall_count, 0) << c.what;
    }
}

// The turn completes only when the error is back within 0.1 of the setpoint on the side it
// comes from: both ends of the band count, just outside them does not.
TEST_F(Regulators, TrendRegulatorTurnBandEdges)
{
    const struct {
        uint8_t rising, falling;
        float error;
        bool complete;
    } cases[] = {
        {0, 1, 0.1f, true},   {0, 1, 0.0f, true},   {0, 1, 0.11f, false}, {0, 1, -0.01f, false},
        {1, 0, -0.1f, true},  {1, 0, 0.0f, true},   {1, 0, -0.11f, false}, {1, 0, 0.01f, false},
    };
    for (const auto& c : cases) {
        trend_reg t = Trend_regulator();
        t.setpoint = 0;  // the error is the measurement itself, exactly
        t.rising = c.rising;
        t.falling = c.falling;
        t.turning = 1;
        t.measurement = c.error;
        Run_trend_regulator_at(&t, 0, 100);
        const std::string why = std::string(c.rising ? "rising" : "falling") + ", error " +
                                std::to_string(c.error);
        EXPECT_EQ(t.turning == 0, c.complete) << why;
        EXPECT_EQ(t.rising + t.falling == 0, c.complete) << why;
    }
}

TEST_F(Regulators, TrendRegulatorHoldsOnAFailedSensorAndAZeroIntegralTime)
{
    trend_reg t = Trend_regulator();
    t.measurement = 72;
    Run_trend_regulator_at(&t, 0, 100);
    const float output = t.output;
    const float base = t.base;
    t.measurement = NaN;
    Run_trend_regulator_at(&t, 0, 101);
    EXPECT_EQ(t.output, output);
    EXPECT_EQ(t.base, base);
    t.measurement = 72;
    t.integral_time = 0;
    Run_trend_regulator_at(&t, 0, 102);
    EXPECT_EQ(t.output, output);
    EXPECT_EQ(t.base, base);
    EXPECT_EQ(Log_count("ERROR: Run_trend_regulator(): measurement"), 1);
    EXPECT_EQ(Log_count("ERROR: Run_trend_regulator(): integral time 0"), 1);
}

TEST_F(Regulators, TrendRegulatorReadsTheRunningSeconds)
{
    ASSERT_EQ(Db_putval(500, syst_current_on_sec), AOK);
    trend_reg t = Trend_regulator();
    t.measurement = 71;
    t.last_second = 500;  // the same second: no change counted
    Run_trend_regulator(&t, 0);
    EXPECT_EQ(t.last_error, 0);
    ASSERT_EQ(Db_putval(501, syst_current_on_sec), AOK);
    Run_trend_regulator(&t, 0);
    EXPECT_FLOAT_EQ(t.last_error, 1);
}

}  // namespace

}  // namespace regulators_test_file
