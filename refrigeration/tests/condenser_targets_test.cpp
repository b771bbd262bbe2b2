// The condenser control value and targets: the floating target of the saturated and averaged
// types, the averaged sensors and their exclusion, the raise for hot-gas defrost and heat
// reclaim, the points of the Cut In/Out method and the regulator of the Target method.
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/refrigerant.h"
#include "refrigeration/tests/condenser_fixture.h"

namespace cond_test {
// The names of this file are its own also where it is compiled in a batch with others.
namespace condenser_targets_test_file {

namespace {

class Cond_targets_test : public Condenser_fixture {
protected:
    void SetUp() override
    {
        Condenser_fixture::SetUp();
        Wire(glob_outside_air_temp);
        Wire(rfct_defr_mast_hot_gas_vlv, 1);
        Wire(rfhr_outp, 1, 1);
    }

    static void Ambient(float f) { Set_sensor(glob_outside_air_temp, f); }
    static void Hot_gas(int on) { Set_point(rfct_defr_mast_hot_gas_vlv, on, 1); }
    static void Heat_reclaim(int on) { Set_point(rfhr_outp, on, 1, 1); }

    static void Targets()
    {
        Refr_select_rack(1);
        Cond_targets();
    }
};

// Saturated condensing type: design difference 15 above the ambient, within 60 and 117; the
// hot-gas raise (10 F) lifts the two limits, not the target between them.
TEST_F(Cond_targets_test, FloatingTarget)
{
    Set(rfcd_cntl_sensor_type, COND_SENSOR_SAT_COND_TEMP, 1);
    Set(rfcd_enable_hotgas_target, 1, 1);
    struct row {
        float ambient;
        int hot_gas;
        float target;
    };
    const row rows[] = {
        {70.0f, 0, 85.0f}, {40.0f, 0, 60.0f}, {110.0f, 0, 117.0f},
        {70.0f, 1, 85.0f}, {40.0f, 1, 70.0f}, {110.0f, 1, 125.0f},
    };
    for (const row& r : rows) {
        Ambient(r.ambient);
        Hot_gas(r.hot_gas);
        Targets();
        EXPECT_FLOAT_EQ(Db_getfval(rfcd_target_temp, 1), r.target) << r.ambient << " " << r.hot_gas;
    }
    // No ambient sensor: the lower limit stands in for it, 60 + 15.
    Hot_gas(0);
    Set(glob_outside_air_temp, 0);
    Targets();
    EXPECT_FLOAT_EQ(Db_getfval(rfcd_target_temp, 1), 75.0f);
}

// Wet-bulb comparison: at 100 percent humidity the wet bulb is the dry bulb. Without the
// humidity sensor the target floats on the ambient and the regulator is held.
TEST_F(Cond_targets_test, WetBulbTarget)
{
    Set(rfcd_cntl_sensor_type, COND_SENSOR_SAT_COND_TEMP, 1);
    Set(rfcd_avg_cond_compare, 1, 1);
    Set_sensor(rfcd_dsch_psi, 200.0f, 1);
    Ambient(70.0f);
    Wire(hvdh_outside_humidity);
    Set_sensor(hvdh_outside_humidity, 100.0f);
    Targets();
    EXPECT_NEAR(Db_getfval(rfcd_wetbulb_temp), 70.0f, 0.5f);
    EXPECT_NEAR(Db_getfval(rfcd_target_temp, 1), 85.0f, 0.5f);
    EXPECT_EQ(rack_regulator[0].enabled, 1);

    Ambient(80.0f);
    Set(hvdh_outside_humidity, 0);
    Targets();
    EXPECT_FLOAT_EQ(Db_getfval(rfcd_target_temp, 1), 95.0f);
    EXPECT_EQ(rack_regulator[0].enabled, 0);
}

// Averaged condenser temperature sensors, exclusion 10 F below the warmest.
TEST_F(Cond_targets_test, AveragedSensors)
{
    Set(rfcd_cntl_sensor_type, COND_SENSOR_AVG_COND_TEMP, 1);
    Set(rfcd_avg_cond_num, 3, 1);
    for (int k = 1; k <= 3; ++k) {
        Set(rfcd_avg_cond_type, 1, 1, k);
        Wire(rfcd_avg_cond_temp, 1, k);
    }
    struct row {
        float values[3];
        int failed;  // sensor with a value error, 0 none
        float average;
        int excluded[3];
    };
    const row rows[] = {
        {{90.0f, 88.0f, 70.0f}, 0, 89.0f, {0, 0, 1}},
        {{90.0f, 88.0f, 80.0f}, 0, 86.0f, {0, 0, 0}},  // exactly 10 below: kept
        {{90.0f, 95.0f, 85.0f}, 2, 87.5f, {0, 1, 0}},  // the failed warmest sets no limit
    };
    for (const row& r : rows) {
        for (int k = 1; k <= 3; ++k) {
            Set_sensor(rfcd_avg_cond_temp, r.values[k - 1], 1, k);
            Fail_sensor(rfcd_avg_cond_temp, k == r.failed ? 1 : 0, 1, k);
        }
        Targets();
        EXPECT_FLOAT_EQ(cond_control_value, r.average) << r.average;
        EXPECT_FLOAT_EQ(Db_getfval(rfcd_sat_dsch_temp, 1), r.average);
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(Db_getval(rfcd_avg_cond_exclude, 1, k), r.excluded[k - 1]) << r.average << " " << k;
        EXPECT_EQ(rack_regulator[0].enabled, 1);
    }
    for (int k = 1; k <= 3; ++k) Fail_sensor(rfcd_avg_cond_temp, 1, 1, k);
    Targets();
    EXPECT_FALSE(std::isfinite(cond_control_value));
    EXPECT_FLOAT_EQ(Db_getfval(rfcd_sat_dsch_temp, 1), 0.0f);
    EXPECT_EQ(rack_regulator[0].enabled, 0);
}

// The raise of the target: hot gas first, then heat reclaim unless the ambient is above its lock.
TEST_F(Cond_targets_test, TargetOffset)
{
    Setf(rfcd_htrclm_target_offset, 30.0f, 1);
    Setf(rfcd_htrclm_target_offset_t, 15.0f, 1);
    struct row {
        int hg_enabled, hg_on, hr_enabled, hr_on;
        float ambient;
        int kind;
        float offset;
    };
    const row rows[] = {
        {1, 1, 1, 1, 50.0f, 0, 20.0f}, {1, 1, 1, 1, 50.0f, 1, 10.0f},
        {0, 1, 1, 1, 50.0f, 0, 30.0f}, {0, 1, 1, 1, 50.0f, 1, 15.0f},
        {1, 0, 1, 1, 95.0f, 0, 0.0f},  {1, 0, 1, 1, 90.0f, 0, 30.0f},
        {1, 0, 0, 1, 50.0f, 0, 0.0f},  {1, 0, 1, 0, 50.0f, 1, 0.0f},
    };
    Refr_select_rack(1);
    for (const row& r : rows) {
        Set(rfcd_enable_hotgas_target, r.hg_enabled, 1);
        Set(rfcd_enable_htrclm_target, r.hr_enabled, 1);
        Hot_gas(r.hg_on);
        Heat_reclaim(r.hr_on);
        EXPECT_FLOAT_EQ(Cond_target_offset(r.kind, r.ambient), r.offset)
            << r.hg_enabled << r.hg_on << r.hr_enabled << r.hr_on << " " << r.ambient << " " << r.kind;
    }
}

// Cut In/Out points: each position's settings plus the raise; the two-speed points around the
// floating target.
TEST_F(Cond_targets_test, CutInOutPoints)
{
    Set(rfcd_enable_htrclm_target, 1, 1);
    Heat_reclaim(1);
    Ambient(50.0f);
    Set_sensor(rfcd_dsch_psi, 172.0f, 1);
    Targets();
    EXPECT_FLOAT_EQ(cond_control_value, 172.0f);
    EXPECT_FLOAT_EQ(fan_cut_in[2], 180.0f);   // 160 + 20
    EXPECT_FLOAT_EQ(fan_cut_out[4], 185.0f);  // 165 + 20

    // The drop-leg pressure takes the same pressure points and raise.
    Set(rfcd_cntl_sensor_type, COND_SENSOR_DROPLEG_PRESS, 1);
    Wire(rfcd_dleg_psi, 1);
    Set_sensor(rfcd_dleg_psi, 168.0f, 1);
    Setf(rfcd_fan_ci_sp, 152.0f, 1, 3);
    Targets();
    EXPECT_FLOAT_EQ(cond_control_value, 168.0f);
    EXPECT_FLOAT_EQ(fan_cut_in[3], 172.0f);   // 152 + 20
    EXPECT_FLOAT_EQ(fan_cut_out[1], 155.0f);  // 135 + 20
    Set(rfcd_cntl_sensor_type, COND_SENSOR_DISCH_PRESS, 1);

    Set(rfcd_cntl_sensor_type, COND_SENSOR_DROPLEG_TEMP, 1);
    Wire(rfcd_dleg_temp, 1);
    Set_sensor(rfcd_dleg_temp, 70.0f, 1);
    Targets();
    EXPECT_FLOAT_EQ(cond_control_value, 70.0f);
    EXPECT_FLOAT_EQ(fan_cut_in[1], 85.0f);  // 75 + 10
    EXPECT_FLOAT_EQ(fan_cut_out[3], 70.0f);  // 60 + 10

    // Two-speed fans on the saturated type: target 85 (ambient 70), dead band 2, difference 10.
    Heat_reclaim(0);
    Ambient(70.0f);
    Set(rfcd_cntl_sensor_type, COND_SENSOR_SAT_COND_TEMP, 1);
    Set(rfcd_fan_style, COND_FANS_TWO_SPEED, 1);
    Targets();
    EXPECT_FLOAT_EQ(fan_cut_in[1], 86.0f);
    EXPECT_FLOAT_EQ(fan_cut_out[1], 84.0f);
    EXPECT_FLOAT_EQ(fan_cut_in[2], 96.0f);
    EXPECT_FLOAT_EQ(fan_cut_out[2], 94.0f);
}

// Target method: what the rack's regulator is loaded with, by sensor type, target mode and
// inverter. Temperatures go in as degrees C; pressures take the same scaling.
TEST_F(Cond_targets_test, RegulatorLoading)
{
    Set(rfcd_cntl_mthd, COND_METHOD_TARGET, 1);
    Wire(rfcd_dleg_temp, 1);
    Set_sensor(rfcd_dleg_temp, 86.0f, 1);
    Wire(rfcd_dleg_psi, 1);
    Set_sensor(rfcd_dleg_psi, 212.0f, 1);
    Setf(rfcd_target_dsch_psi_sp, 167.0f, 1);
    struct row {
        int type, mode, inverter;
        float measurement, setpoint, out_min, out_max;
        int reg_mode;
    };
    const row rows[] = {
        {COND_SENSOR_DROPLEG_TEMP, 3, 0, 30.0f, 215.0f / 9, 100.0f, 100.0f, 2},
        {COND_SENSOR_DROPLEG_TEMP, 1, 0, 30.0f, 215.0f / 9, 25.0f, 100.0f, 1},
        {COND_SENSOR_DROPLEG_TEMP, 3, 2, 30.0f, 215.0f / 9, 25.0f, 100.0f, 3},
        {COND_SENSOR_DROPLEG_PRESS, 1, 0, 100.0f, 75.0f, 25.0f, 100.0f, 1},
    };
    // The regulator's sample time is the condenser pass interval.
    ASSERT_EQ(Db_putval(7, syst_cond_algo_interval), AOK);
    for (const row& r : rows) {
        Set(rfcd_cntl_sensor_type, r.type, 1);
        Set(rfcd_target_mode, r.mode, 1);
        Set(rfcd_inv_cntl_type, r.inverter, 1);
        Set(rfcd_inv_status, 1, 1);
        Targets();
        const regulator& reg = rack_regulator[0];
        EXPECT_FLOAT_EQ(reg.measurement, r.measurement) << r.type << r.mode << r.inverter;
        EXPECT_FLOAT_EQ(reg.setpoint, r.setpoint) << r.type << r.mode << r.inverter;
        EXPECT_FLOAT_EQ(reg.output_min, r.out_min) << r.type << r.mode << r.inverter;
        EXPECT_FLOAT_EQ(reg.output_max, r.out_max) << r.type << r.mode << r.inverter;
        EXPECT_EQ(reg.mode, r.reg_mode) << r.type << r.mode << r.inverter;
        EXPECT_EQ(reg.max_stages, 4);
        EXPECT_FLOAT_EQ(reg.gain, 10.0f);
        EXPECT_EQ(reg.sample_time, 7);
    }
    // The drop-leg pressure band of 10 psi scaled as the pressures are.
    EXPECT_FLOAT_EQ(rack_regulator[0].neutral_zone, 50.0f / 9);
    // A bypassed inverter runs the regulator at full output in mode 2.
    Set(rfcd_inv_cntl_type, 2, 1);
    Set(rfcd_target_mode, 3, 1);
    Set(rfcd_inv_status, 4, 1);
    Targets();
    EXPECT_FLOAT_EQ(rack_regulator[0].output_min, 100.0f);
    EXPECT_EQ(rack_regulator[0].mode, 2);
}

// Target method on the discharge pressure: the measurement and the target (raised by heat
// reclaim, 20 psi) go through the saturation of the rack's refrigerant; the zone settings reach
// the regulator as set. On the drop-leg temperature the 10 psi neutral zone is worth about
// 4.4 F (2.45 K) at a 75 F target with R22 (132.2 psig there, 79.4 F at 142.2 psig).
TEST_F(Cond_targets_test, TargetMethodOnPressureAndTemperature)
{
    Set(rfcd_cntl_mthd, COND_METHOD_TARGET, 1);
    Set(rfcd_target_mode, 1, 1);
    Set(rfcd_enable_htrclm_target, 1, 1);
    Heat_reclaim(1);
    Ambient(50.0f);
    Set_sensor(rfcd_dsch_psi, 200.0f, 1);
    Set(rfcd_plus_zone_secs, 200, 1);
    Set(rfcd_minus_zone_secs, 50, 1);
    Setf(rfcd_plus_mult, 0.6f, 1);
    Setf(rfcd_minus_mult, 0.8f, 1);
    Setf(rfcd_plus_secs_mult, 0.4f, 1);
    Setf(rfcd_minus_secs_mult, 0.2f, 1);
    Set(rfcd_pid_outexp, 3, 1);
    Targets();
    const regulator& reg = rack_regulator[0];
    EXPECT_FLOAT_EQ(reg.measurement, (Temp_from_psig(3, 200.0f) - 32) * 5 / 9);
    EXPECT_FLOAT_EQ(reg.setpoint, (Temp_from_psig(3, 170.0f) - 32) * 5 / 9);  // 150 + 20
    EXPECT_FLOAT_EQ(cond_target_value, Temp_from_psig(3, 170.0f));
    EXPECT_EQ(reg.stage_up_delay, 200);
    EXPECT_EQ(reg.stage_down_delay, 50);
    EXPECT_FLOAT_EQ(reg.upper_zone_factor, 0.6f);
    EXPECT_FLOAT_EQ(reg.lower_zone_factor, 0.8f);
    EXPECT_FLOAT_EQ(reg.fast_up_factor, 0.4f);
    EXPECT_FLOAT_EQ(reg.fast_down_factor, 0.2f);
    EXPECT_FLOAT_EQ(reg.exponent, 3.0f);

    Heat_reclaim(0);
    Set(rfcd_cntl_sensor_type, COND_SENSOR_DROPLEG_TEMP, 1);
    Wire(rfcd_dleg_temp, 1);
    Set_sensor(rfcd_dleg_temp, 80.0f, 1);
    Targets();
    EXPECT_NEAR(reg.neutral_zone, 2.45f, 0.1f);
}

// A variable-output fan inverter of the Target method runs at the regulator's output while a
// stage runs, and at 0 (percent and output) with no stage.
TEST_F(Cond_targets_test, InverterSpeedFollowsTheRegulator)
{
    Set(rfcd_cntl_mthd, COND_METHOD_TARGET, 1);
    Set(rfcd_cntl_sensor_type, COND_SENSOR_DROPLEG_TEMP, 1);
    Set(rfcd_target_mode, 3, 1);
    Set(rfcd_inv_cntl_type, 1, 1);
    Wire(rfcd_inv, 1);
    Wire(rfcd_dleg_temp, 1);
    Set_sensor(rfcd_dleg_temp, 120.0f, 1);
    for (int s = 0; s < 600 && rack_regulator[0].stages == 0; ++s) Run(1);
    ASSERT_GT(rack_regulator[0].stages, 0);
    Run(5);
    const float out = rack_regulator[0].output;
    EXPECT_GT(out, 0.0f);
    EXPECT_NEAR(Db_getfval(rfcd_inv_pct, 1), out, 0.05f);
    EXPECT_NEAR(Db_getfval(anlg_current_value, rfcd_inv, 1), out, 0.05f);

    Set_sensor(rfcd_dleg_temp, 30.0f, 1);
    for (int s = 0; s < 1200 && rack_regulator[0].stages != 0; ++s) Run(1);
    ASSERT_EQ(rack_regulator[0].stages, 0);
    EXPECT_FLOAT_EQ(Db_getfval(rfcd_inv_pct, 1), 0.0f);
    EXPECT_FLOAT_EQ(Db_getfval(anlg_current_value, rfcd_inv, 1), 0.0f);
}

// "Ramp together" below 0 F with a range of 1 F turns to "Ramp stages" below -1 and back at 1.
TEST_F(Cond_targets_test, RampTogetherHysteresis)
{
    Set(rfcd_cntl_mthd, COND_METHOD_TARGET, 1);
    Set(rfcd_cntl_sensor_type, COND_SENSOR_DROPLEG_TEMP, 1);
    Wire(rfcd_dleg_temp, 1);
    Set_sensor(rfcd_dleg_temp, 80.0f, 1);
    Set(rfcd_target_mode, 2, 1);
    Set(rfcd_inv_cntl_type, 2, 1);
    Set(rfcd_inv_status, 1, 1);
    const std::pair<float, int> steps[] = {{5.0f, 2}, {0.0f, 2}, {-2.0f, 3}, {0.0f, 3},
                                           {0.9f, 3}, {1.0f, 2}, {0.0f, 2},  {-1.5f, 3}};
    for (const auto& [ambient, mode] : steps) {
        Ambient(ambient);
        Targets();
        EXPECT_EQ(target_mode, mode) << ambient;
    }
}

// Target method on the fans: far above the target the regulator adds stages until every fan
// runs; a missing control sensor holds the regulator off and every fan stops.
TEST_F(Cond_targets_test, TargetMethodStagesTheFans)
{
    Set(rfcd_cntl_mthd, COND_METHOD_TARGET, 1);
    Set(rfcd_cntl_sensor_type, COND_SENSOR_DROPLEG_TEMP, 1);
    Set(rfcd_target_mode, 1, 1);
    Wire(rfcd_dleg_temp, 1);
    Set_sensor(rfcd_dleg_temp, 120.0f, 1);
    bool increasing_seen = false;
    for (int s = 0; s < 600 && Relays() != "1111"; ++s) {
        Run(1);
        increasing_seen = increasing_seen || Status() == COND_INCREASING;
    }
    EXPECT_EQ(Relays(), "1111");
    EXPECT_TRUE(increasing_seen);

    Set(rfcd_dleg_temp, 0, 1);
    Run(1);
    EXPECT_EQ(Relays(), "0000");
    EXPECT_EQ(Status(), COND_DECREASING);
}

}  // namespace
}  // namespace cond_test

}  // namespace condenser_targets_test_file
