// The sensor combiner, the control temperatures, the high-supply lockout test and the
// enthalpy of a local unit, against values worked by hand.
#include <gtest/gtest.h>

#include <vector>

#include "hvac/sensors.h"
#include "hvac/tests/hvac_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace sensors_test_file {

namespace {

using hvac_test::Hvac_fixture;

enum class wire { ok, error, none };
struct sensor_case {
    float value;
    wire state;
};

class Sensors : public Hvac_fixture {
protected:
    void SetUp() override
    {
        Hvac_fixture::SetUp();
        One_current_unit();
    }

    void Return_sensors(int count, int method, const std::vector<sensor_case>& sensors)
    {
        ASSERT_EQ(Db_putval(count, hvac_num_retn_sensors, 1), AOK);
        ASSERT_EQ(Db_putval(method, hvac_retn_cntl_method, 1), AOK);
        for (size_t j = 0; j < sensors.size(); ++j) {
            if (sensors[j].state == wire::none) continue;
            Sensor(sensors[j].value, sensors[j].state == wire::error, hvac_return_air_snsr, 1, int(j + 1));
        }
    }
};

TEST_F(Sensors, CombinerByCountAndMethod)
{
    constexpr float KEPT = 55.0f;  // the output's value before the call
    const struct {
        const char* what;
        int count, method;
        std::vector<sensor_case> sensors;
        int valid;
        float output;
    } cases[] = {
        {"no sensors configured", 0, 0, {{70, wire::ok}}, 0, KEPT},
        {"one sensor ignores the method", 1, 1, {{70, wire::ok}, {90, wire::ok}}, 1, 70},
        {"minimum", 3, 0, {{72, wire::ok}, {68, wire::ok}, {75, wire::ok}}, 1, 68},
        {"maximum", 3, 1, {{72, wire::ok}, {68, wire::ok}, {75, wire::ok}}, 1, 75},
        {"average of the valid two", 3, 2, {{72, wire::ok}, {10, wire::error}, {75, wire::ok}}, 1, 73.5},
        {"average skips an unwired sensor", 3, 2, {{72, wire::ok}, {0, wire::none}, {75, wire::ok}}, 1, 73.5},
        {"minimum with none valid writes 800", 2, 0, {{72, wire::error}, {68, wire::error}}, 0, 800},
        {"maximum with none valid writes -800", 2, 1, {{72, wire::error}, {0, wire::none}}, 0, -800},
        {"average with none valid writes 0", 2, 2, {{72, wire::error}, {68, wire::error}}, 0, 0},
        {"method 4 takes sensor 2 alone", 3, 4, {{72, wire::ok}, {66, wire::ok}, {75, wire::ok}}, 1, 66},
        {"method 5 reads sensor 3 beyond a count of 2", 2, 5, {{72, wire::ok}, {66, wire::ok}, {61, wire::ok}}, 1, 61},
        {"single sensor in error leaves the output", 3, 3, {{72, wire::error}, {66, wire::ok}}, 0, KEPT},
        {"single sensor unwired leaves the output", 1, 0, {{0, wire::none}}, 0, KEPT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        ASSERT_EQ(Db_putfval(KEPT, hvac_calc_retn_temp, 1), AOK);
        Return_sensors(c.count, c.method, c.sensors);
        float out = -1;
        EXPECT_EQ(Hvac_return_air(&out), c.valid);
        EXPECT_FLOAT_EQ(Db_getfval(hvac_calc_retn_temp, 1), c.output);
        EXPECT_FLOAT_EQ(out, c.valid ? c.output : -1.0f) << "the result is written only when valid";
    }
}

TEST_F(Sensors, ControlTemperatureFallsBackToReturnAir)
{
    const struct {
        const char* what;
        wire zone, retn;
        int cool_cntl, heat_cntl;
        float temp;
        int valid;
    } cases[] = {
        {"zone sensor", wire::ok, wire::ok, 2, 7, 71, 1},
        {"zone failed, return air", wire::error, wire::ok, 1, 1, 76, 1},
        {"zone unwired, return air", wire::none, wire::ok, 1, 1, 76, 1},
        {"nothing valid", wire::error, wire::error, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // A marker the heating side leaves while the zone sensors serve.
        ASSERT_EQ(Db_putval(7, hvac_calc_heat_cntl, 1), AOK);
        ASSERT_EQ(Db_putval(1, hvac_num_zone_sensors, 1), AOK);
        ASSERT_EQ(Db_putval(1, hvac_num_retn_sensors, 1), AOK);
        if (c.zone != wire::none) Sensor(71, c.zone == wire::error, hvac_zone_temp, 1, 1);
        if (c.retn != wire::none) Sensor(76, c.retn == wire::error, hvac_return_air_snsr, 1, 1);
        float cool = -1;
        float heat = -1;
        EXPECT_EQ(Hvac_control_temp(&cool, 1), c.valid);
        EXPECT_EQ(Hvac_control_temp(&heat, 0), c.valid);
        EXPECT_EQ(Db_getval(hvac_calc_cool_cntl, 1), c.cool_cntl);
        EXPECT_EQ(Db_getval(hvac_calc_heat_cntl, 1), c.heat_cntl);
        EXPECT_FLOAT_EQ(Db_getfval(hvac_calc_cool_temp, 1), c.temp);
        EXPECT_FLOAT_EQ(Db_getfval(hvac_calc_heat_temp, 1), c.temp);
        if (c.valid) {
            EXPECT_FLOAT_EQ(cool, c.temp);
        }
    }
}

TEST_F(Sensors, InsideEnthalpyOfTheCoolingControlTemperature)
{
    // 70 F at 50 %: P = 0.363627 psia, W = 0.622 x 0.181813 / 14.518187 = 0.0077894,
    // h = 16.87 + 0.0077894 x 1092.08 = 25.377, stored in tenths: 25.4.
    ASSERT_EQ(Db_putval(1, hvac_num_zone_sensors, 1), AOK);
    Sensor(70, false, hvac_zone_temp, 1, 1);
    ASSERT_EQ(Db_putval(1, hvac_num_humi_sensors), AOK);
    Sensor(50, false, glob_inside_humidity, 1);
    float t = 0;
    ASSERT_EQ(Hvac_control_temp(&t, 1), 1);
    EXPECT_FLOAT_EQ(Db_getfval(hvac_inside_enthalpy, 1), 25.4f);
    EXPECT_FLOAT_EQ(Db_getfval(hvac_calc_humidity, 1), 50.0f);
}

TEST_F(Sensors, EnthalpyWorkedByHand)
{
    const struct {
        float t, rh, h, tolerance;
    } cases[] = {
        {70.0f, 50.0f, 25.377f, 0.002f},
        {100.0f, 0.0f, 24.1f, 1e-4f},   // dry air: 0.241 T
        {140.0f, 0.0f, 33.74f, 1e-4f},  // the top of the range is computed
        {140.1f, 50.0f, 0.0f, 0.0f},
        {29.9f, 50.0f, 0.0f, 0.0f},
        {70.0f, -1.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(Enthalpy_f(c.t, c.rh), c.h, c.tolerance) << c.t << " F " << c.rh << " %";
}

TEST_F(Sensors, HighSupplyLockoutWithItsDeadBand)
{
    ASSERT_EQ(Db_putfval(150.0f, hvac_high_supply_setpoint, 1), AOK);
    ASSERT_EQ(Db_putfval(2.0f, hvac_high_supply_deadband, 1), AOK);
    const struct {
        int lockout, heat_status;
        float value;
        int locked;
    } cases[] = {
        {1, 4, 151.0f, 0}, {1, 4, 151.1f, 1}, {1, 13, 149.0f, 1},
        {1, 13, 148.9f, 0}, {0, 4, 160.0f, 0},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(c.lockout, hvac_high_supply_lockout, 1), AOK);
        ASSERT_EQ(Db_putval(c.heat_status, hvac_heat_status, 1, 1), AOK);
        hvac_dims.index[DIM_AHHRS] = 0;
        EXPECT_EQ(Hvac_high_supply_test(c.value), c.locked) << c.value << " with heat status " << c.heat_status;
    }
}

TEST_F(Sensors, SupplyAirSetsTheHighSupplyFlagFromItsSensors)
{
    ASSERT_EQ(Db_putval(1, hvac_high_supply_lockout, 1), AOK);
    ASSERT_EQ(Db_putfval(150.0f, hvac_high_supply_setpoint, 1), AOK);
    ASSERT_EQ(Db_putval(1, hvac_num_supp_sensors, 1), AOK);
    const int bp = Sensor(152, false, hvac_supply_air_snsr, 1, 1);
    float v = 0;
    EXPECT_EQ(Hvac_supply_air(&v), 1);
    EXPECT_EQ(hvac_high_supply, 1);
    ASSERT_EQ(Db_putval(1, anlg_value_error, BPINDEX, bp), AOK);
    EXPECT_EQ(Hvac_supply_air(&v), 0);
    EXPECT_EQ(hvac_high_supply, 0) << "no valid sensor clears the flag";

    // Two sensors averaged: the flag is that of the last valid sensor, not of the average.
    ASSERT_EQ(Db_putval(0, anlg_value_error, BPINDEX, bp), AOK);
    ASSERT_EQ(Db_putval(2, hvac_num_supp_sensors, 1), AOK);
    ASSERT_EQ(Db_putval(2, hvac_supp_cntl_method, 1), AOK);
    const int second = Sensor(140, false, hvac_supply_air_snsr, 1, 2);
    EXPECT_EQ(Hvac_supply_air(&v), 1);
    EXPECT_EQ(hvac_high_supply, 0) << "152 then 140";
    ASSERT_EQ(Db_putfval(162.0f, anlg_current_value, BPINDEX, second), AOK);
    ASSERT_EQ(Db_putfval(140.0f, anlg_current_value, BPINDEX, bp), AOK);
    EXPECT_EQ(Hvac_supply_air(&v), 1);
    EXPECT_EQ(hvac_high_supply, 1) << "140 then 162";
    EXPECT_FLOAT_EQ(v, 151.0f);
}

TEST_F(Sensors, DewPointsOnlyForSequencedUnits)
{
    ASSERT_EQ(Db_putfval(12.3f, hvac_calc_dewpoint_setpoint, 1), AOK);
    Hvac_dewpoints();
    EXPECT_FLOAT_EQ(Db_getfval(hvac_calc_dewpoint_setpoint, 1), 12.3f) << "type 1 unit";
    ASSERT_EQ(Db_putval(3, hvac_cntl_mthd, 1), AOK);
    Hvac_dewpoints();
    // Default first cooling target 74 F at the first humidity target 50 %: about 54.1 F.
    EXPECT_NEAR(Db_getfval(hvac_calc_dewpoint_setpoint, 1), 54.1f, 0.5f);
}

}  // namespace

namespace {

// Each unit's pass combines its return-air sensors by that unit's own count and method, and a
// count or method changed between passes is what the next pass uses.
TEST_F(Sensors, EachPassCombinesByTheUnitsSettingsOfThatPass)
{
    Units(2, 1);
    const float values[3] = {72.0f, 68.0f, 75.0f};
    for (int u = 1; u <= 2; ++u) {
        for (int j = 1; j <= 3; ++j) Sensor(values[j - 1], false, hvac_return_air_snsr, u, j);
        ASSERT_EQ(Db_putval(3, hvac_num_retn_sensors, u), AOK);
    }
    ASSERT_EQ(Db_putval(0, hvac_retn_cntl_method, 1), AOK);  // lowest
    ASSERT_EQ(Db_putval(1, hvac_retn_cntl_method, 2), AOK);  // highest
    Start();
    const struct {
        const char* what;
        int count, method;  // unit 1's settings before the pass
        float unit1;
    } passes[] = {
        {"lowest of three", 3, 0, 68.0f},
        {"average of three, held in tenths", 3, 2, 71.7f},
        {"sensor 3 alone", 3, 5, 75.0f},
        {"one sensor", 1, 1, 72.0f},
        {"lowest of the first two", 2, 0, 68.0f},
    };
    for (const auto& p : passes) {
        SCOPED_TRACE(p.what);
        ASSERT_EQ(Db_putval(p.count, hvac_num_retn_sensors, 1), AOK);
        ASSERT_EQ(Db_putval(p.method, hvac_retn_cntl_method, 1), AOK);
        Hvac_cycle();
        EXPECT_NEAR(Db_getfval(hvac_calc_retn_temp, 1), p.unit1, 0.01f);
        EXPECT_FLOAT_EQ(Db_getfval(hvac_calc_retn_temp, 2), 75.0f) << "unit 2 keeps its highest";
    }
}

}  // namespace

namespace {

// Inside a unit pass the steps ask for the control temperatures again and again. Each answer
// is that of the sensors of the pass; the next pass reads them afresh; a zone combination made
// in between writes its own result (800 with no valid sensor, by the lowest method) to the
// output the control temperature writes last, and the next control temperature writes its
// value back.
TEST_F(Sensors, ControlTemperaturesWithinAndAcrossPasses)
{
    ASSERT_EQ(Db_putval(2, hvac_num_zone_sensors, 1), AOK);
    ASSERT_EQ(Db_putval(0, hvac_cool_cntl_method, 1), AOK);
    ASSERT_EQ(Db_putval(0, hvac_heat_cntl_method, 1), AOK);
    const int zone1 = Sensor(72, true, hvac_zone_temp, 1, 1);
    const int zone2 = Sensor(70, true, hvac_zone_temp, 1, 2);
    const struct {
        const char* what;
        uint16_t output;
        int cooling;
    } sides[] = {{"cooling", hvac_calc_cool_temp, 1}, {"heating", hvac_calc_heat_temp, 0}};
    for (const auto& side : sides) {
        SCOPED_TRACE(side.what);
        ASSERT_EQ(Db_putval(1, anlg_value_error, BPINDEX, zone1), AOK);
        ASSERT_EQ(Db_putval(1, anlg_value_error, BPINDEX, zone2), AOK);
        Hvac_sensor_pass_open();
        float t = -1;
        EXPECT_EQ(Hvac_control_temp(&t, side.cooling), 0);
        EXPECT_FLOAT_EQ(Db_getfval(side.output, 1), 0.0f) << "no value";
        float zone = -1;
        EXPECT_EQ(Hvac_zone_temp(&zone, side.cooling), 0);
        EXPECT_FLOAT_EQ(Db_getfval(side.output, 1), 800.0f) << "the lowest of no valid sensor";
        EXPECT_EQ(Hvac_control_temp(&t, side.cooling), 0);
        EXPECT_FLOAT_EQ(Db_getfval(side.output, 1), 0.0f) << "written back after the zone combination";
        EXPECT_FLOAT_EQ(t, -1.0f);
        Hvac_sensor_pass_close();

        ASSERT_EQ(Db_putval(0, anlg_value_error, BPINDEX, zone2), AOK);
        Hvac_sensor_pass_open();
        for (int call = 1; call <= 2; ++call) {
            EXPECT_EQ(Hvac_control_temp(&t, side.cooling), 1) << "call " << call;
            EXPECT_FLOAT_EQ(t, 70.0f) << "call " << call;
        }
        EXPECT_FLOAT_EQ(Db_getfval(side.output, 1), 70.0f);
        Hvac_sensor_pass_close();

        ASSERT_EQ(Db_putval(0, anlg_value_error, BPINDEX, zone1), AOK);
        ASSERT_EQ(Db_putfval(68.5f, anlg_current_value, BPINDEX, zone1), AOK);
        Hvac_sensor_pass_open();
        EXPECT_EQ(Hvac_control_temp(&t, side.cooling), 1);
        EXPECT_FLOAT_EQ(t, 68.5f) << "the next pass sees the changed sensors";
        Hvac_sensor_pass_close();
    }
}

}  // namespace

namespace {

// The humidity and the zone dewpoint take their sensors, count and method by the unit's
// dehumidification control method. Unit 2 combines the site's humidity sensors (60, 40, 30 %)
// by its own methods: 1 (highest) for method 1, 0 (lowest) otherwise; unit 1 has them the other
// way round. Three humidity sensors and two dewpoint sensors (55, 45, 40 F) are counted.
TEST_F(Sensors, HumidityAndDewPointSourcesByControlMethod)
{
    Units(2, 1);
    hvac_unit = 2;
    hvac_dims.index[DIM_AH] = 2;
    ASSERT_EQ(Db_putval(3, hvac_num_humi_sensors), AOK);
    ASSERT_EQ(Db_putval(2, hvac_num_dept_sensors), AOK);
    ASSERT_EQ(Db_putval(1, hvac_calc_dept_use_humi_sens, 2), AOK);
    ASSERT_EQ(Db_putval(0, hvac_humi_cntl_method, 2), AOK);
    ASSERT_EQ(Db_putval(0, hvac_calc_dept_use_humi_sens, 1), AOK);
    ASSERT_EQ(Db_putval(1, hvac_humi_cntl_method, 1), AOK);
    const float humidity[3] = {60.0f, 40.0f, 30.0f};
    const float dewpoint[3] = {55.0f, 45.0f, 40.0f};
    for (int j = 1; j <= 3; ++j) {
        Sensor(humidity[j - 1], false, glob_inside_humidity, j);
        Sensor(dewpoint[j - 1], false, glob_dewpoint_sensor, j);
    }
    Sensor(70.0f, false, hvdh_outside_humidity);
    Sensor(58.0f, false, hvdh_outside_dewpoint);
    const struct {
        int method;
        float humidity, dewpoint;
    } cases[] = {
        {0, 30.0f, 45.0f},  // lowest of three humidity sensors; lowest of two dewpoint sensors
        {1, 60.0f, 45.0f},  // highest of three by the dewpoint-use method
        {2, 40.0f, 45.0f},  // lowest of the first two (the dewpoint count)
        {3, 70.0f, 70.0f},  // the outside humidity sensor alone
        {4, 58.0f, 58.0f},  // the outside dewpoint sensor alone
        {7, 30.0f, 45.0f},  // any other method as 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        ASSERT_EQ(Db_putval(c.method, hvdh_cntl_mthd, 2), AOK);
        float h = -1;
        float dp = -1;
        EXPECT_EQ(Hvac_humidity(&h), 1);
        EXPECT_FLOAT_EQ(h, c.humidity);
        EXPECT_FLOAT_EQ(Db_getfval(hvac_calc_humidity, 2), c.humidity);
        EXPECT_EQ(Hvac_dewpoint_sensors(&dp), 1);
        EXPECT_FLOAT_EQ(dp, c.dewpoint);
        EXPECT_FLOAT_EQ(Db_getfval(hvac_calc_dewpoint_zone, 2), c.dewpoint);
    }
}

}  // namespace

}  // namespace sensors_test_file
