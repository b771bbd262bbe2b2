// Modulating gas heat as scenarios run second by second: low fire for its time, regulation of
// the supply air within the valve limits, the stage ending when satisfied, and the cases that
// keep or take it off.
#include <gtest/gtest.h>

#include "hvac/gas_heat.h"
#include "hvac/tests/stage_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace gas_heat_test_file {

namespace {

using hvac_test::POINT_RO;
using hvac_test::POINT_SI;
using hvac_test::Stage_fixture;

// The valve position is kept to a tenth of a percent.
constexpr float TENTH = 0.05f;

class Gas_heat : public Stage_fixture {
protected:
    // A type-1 unit with a modulating gas valve (target 69.0, valve 25..95 %, low fire 20 %
    // for the minutes given), regulating a supply sensor at 100.0 to 120.0.
    void Gas_unit(float zone, int low_fire_minutes, bool supply_sensor = true)
    {
        Unit(1, zone);
        ASSERT_EQ(Db_putval(2, hvht_aux_type, 1), AOK);
        ASSERT_EQ(Db_putval(1, hvht_num_of_aux_heat_stages, 1), AOK);
        ASSERT_EQ(Db_putfval(69.0f, hvht_aux_target, 1, 1), AOK);
        ASSERT_EQ(Db_putval(25, hvht_gas_valve_min_open, 1), AOK);
        ASSERT_EQ(Db_putval(95, hvht_gas_valve_max_open, 1), AOK);
        ASSERT_EQ(Db_putval(20, hvht_gas_valve_low_fire_pos, 1), AOK);
        ASSERT_EQ(Db_putval(low_fire_minutes, hvht_gas_valve_low_fire_dur, 1), AOK);
        ASSERT_EQ(Db_putfval(120.0f, hvht_gas_supply_target, 1), AOK);
        ASSERT_EQ(Db_putfval(10.0f, hvht_gas_pi_kp), AOK);
        ASSERT_EQ(Db_putval(30, hvht_gas_pi_tn), AOK);
        if (supply_sensor) {
            ASSERT_EQ(Db_putval(1, hvac_num_supp_sensors, 1), AOK);
            supply_ = Sensor(100.0f, false, hvac_supply_air_snsr, 1, 1);
        }
        valve_ = Wire(POINT_RO, true, hvht_gas_valve, 1);
        position_ = Output(hvht_gas_valve_vo, 1);
        Start();
    }
    void Supply(float t) { ASSERT_EQ(Db_putfval(t, anlg_current_value, BPINDEX, supply_), AOK); }
    static int Stage() { return Db_getval(hvac_aux_heat_status, 1, 1); }

    int supply_ = 0;
    int valve_ = 0;
    int position_ = 0;
};

TEST_F(Gas_heat, LowFireThenRegulationWithinTheValveLimits)
{
    Gas_unit(68.0f, 2);
    // Regulator: gain 10.0 (100 tenths / 10), integral time 30, dead band 0.1, starting from the
    // low-fire position 20 as its base. First step at supply 118.0: P = 10 x (2.0 - 0.1) = 19,
    // base 20 + 19 / 30.
    const float first = 19.0f + 20.0f + 19.0f / 30.0f;
    const struct {
        float supply, zone;
        int seconds;
        int stage, unit_status, valve;
        float position;
    } steps[] = {
        {100.0f, 68.0f, 1, 11, 9, 0, 0.0f},     // demand at 69 - 1 = 68: no start delay
        {100.0f, 68.0f, 1, 12, 4, 1, 20.0f},    // fan running: low fire
        {100.0f, 68.0f, 120, 12, 4, 1, 20.0f},  // two minutes at low fire
        {100.0f, 68.0f, 1, 7, 9, 1, 20.0f},     // heating, not regulated yet
        {118.0f, 68.0f, 1, 7, 8, 1, first},     // the first regulation step
        {130.0f, 68.0f, 1, 7, 8, 1, 25.0f},     // far above the supply target: the minimum
        {10.0f, 68.0f, 1, 7, 8, 1, 95.0f},      // far below: the maximum
        {100.0f, 70.0f, 1, 7, 8, 1, 95.0f},     // at 69 + 1: still heating
        {100.0f, 70.1f, 1, 5, 10, 0, 0.0f},     // above 69 + 1: satisfied, no stop delay
        {100.0f, 70.1f, 1, 4, 4, 0, 0.0f},
    };
    int k = 0;
    for (const auto& st : steps) {
        Supply(st.supply);
        Zone(st.zone);
        Seconds(st.seconds);
        EXPECT_EQ(Stage(), st.stage) << "step " << k;
        EXPECT_EQ(Db_getval(hvac_status, 1), st.unit_status) << "step " << k;
        EXPECT_EQ(Relay(valve_), st.valve) << "step " << k;
        EXPECT_NEAR(Analog(position_), st.position, TENTH) << "step " << k;
        ++k;
    }
    EXPECT_EQ(Db_getfval(hvht_gas_pi_output, 1), 0.0f);
}

TEST_F(Gas_heat, ZoneModeRegulatesTheHeatingTemperature)
{
    Gas_unit(66.0f, 0);
    Setback(2.0f);  // demand at 69 - 2 - 1 = 66
    ASSERT_EQ(Db_putval(1, hvht_ctrl_gas_from, 1), AOK);
    ASSERT_EQ(Db_putfval(50.0f, hvht_gas_pi_kp_zone), AOK);
    ASSERT_EQ(Db_putval(300, hvht_gas_pi_tn_zone), AOK);
    Seconds(3);  // 11, 12, 7 (no low-fire time)
    ASSERT_EQ(Stage(), 7);
    Zone(66.7f);
    Seconds(1);
    // Gain 50.0 (500 tenths / 10). Setpoint 69 less the setback offset 2, measurement 66.7: error 0.3,
    // P = 50 x (0.3 - 0.1) = 10, base 20 + P / 300.
    const float p = 10.0f;
    EXPECT_NEAR(Analog(position_), p + 20.0f + p / 300.0f, TENTH);
}

TEST_F(Gas_heat, NoTargetKeepsTheStageOff)
{
    Gas_unit(60.0f, 0);
    ASSERT_EQ(Db_putfval(0.0f, hvht_aux_target, 1, 1), AOK);
    Seconds(5);
    EXPECT_EQ(Stage(), 4);
    EXPECT_EQ(Relay(valve_), 0);
    // Not even a zone at -5.0, below 0 less the band of 1.0, starts it.
    Zone(-5.0f);
    for (int pass = 0; pass < 2; ++pass) {
        Seconds(1);
        EXPECT_EQ(Stage(), 4) << "pass " << pass;
        EXPECT_EQ(Relay(valve_), 0);
    }
    // A target taken to 0 while the stage heats switches it off in that pass.
    ASSERT_EQ(Db_putfval(69.0f, hvht_aux_target, 1, 1), AOK);
    Zone(60.0f);
    Seconds(3);
    ASSERT_EQ(Stage(), 7);
    ASSERT_EQ(Relay(valve_), 1);
    ASSERT_EQ(Db_putfval(0.0f, hvht_aux_target, 1, 1), AOK);
    Seconds(1);
    EXPECT_EQ(Stage(), 4);
    EXPECT_EQ(Db_getval(hvac_status, 1), 4);
    EXPECT_EQ(Relay(valve_), 0);
    EXPECT_EQ(Db_getfval(hvht_gas_pi_output, 1), 0.0f);
    // An idle stage without a target leaves the unit status as the other stages set it.
    ASSERT_EQ(Db_putval(5, hvac_status, 1), AOK);
    uint8_t st = 4;
    Hvac_gas_valve(&st, 1);
    EXPECT_EQ(st, 4);
    EXPECT_EQ(Db_getval(hvac_status, 1), 5);
}

// Regulating the supply air needs its sensor and a target: without either the stage ends as
// soon as it heats.
TEST_F(Gas_heat, WithoutSupplySensorOrTargetTheStageEndsAtHeating)
{
    for (const bool sensor : {false, true}) {
        SCOPED_TRACE(sensor ? "supply target 0.0" : "no supply sensor");
        Gas_unit(66.0f, 0, sensor);
        if (sensor) {
            ASSERT_EQ(Db_putfval(0.0f, hvht_gas_supply_target, 1), AOK);
        }
        const int expected[] = {11, 12, 7, 5, 4};
        for (int st : expected) {
            Seconds(1);
            EXPECT_EQ(Stage(), st);
        }
        EXPECT_EQ(Relay(valve_), 0);
    }
}

TEST_F(Gas_heat, FanStopAtLowFireRestartsTheLowFireTime)
{
    Gas_unit(66.0f, 1);
    Seconds(2);
    ASSERT_EQ(Stage(), 12);
    Seconds(40);
    Fan(false);
    Seconds(1);
    EXPECT_EQ(Stage(), 5);
    Seconds(1);
    EXPECT_EQ(Stage(), 4);
    Fan(true);
    Seconds(2);
    ASSERT_EQ(Stage(), 12);
    Seconds(59);
    EXPECT_EQ(Stage(), 12) << "a full minute at low fire again";
    Seconds(2);
    EXPECT_EQ(Stage(), 7);
}

}  // namespace

}  // namespace gas_heat_test_file
