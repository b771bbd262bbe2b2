// Dehumidification demand by each control method, its dead band and setback offset, the low
// temperature limit, and the stand-alone dehumidifier with its faults and override.
#include <gtest/gtest.h>

#include "control/psychrometrics.h"
#include "hvac/cooling.h"
#include "hvac/dehumidification.h"
#include "hvac/tests/stage_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace dehumidification_test_file {

namespace {

using hvac_test::POINT_RO;
using hvac_test::Stage_fixture;

class Dehumidification : public Stage_fixture {
protected:
    void SetUp() override
    {
        Stage_fixture::SetUp();
        Unit(1, 75.0f);
        hvac_dims.index[DIM_CLS] = 1;
        hvac_dehum_offset = 0.0f;
        ASSERT_EQ(Db_putval(1, hvdh_type, 1), AOK);
        ASSERT_EQ(Db_putval(1, hvac_num_humi_sensors), AOK);
        humidity_ = Sensor(50.0f, false, glob_inside_humidity, 1);
    }
    void Humidity(float rh) { ASSERT_EQ(Db_putfval(rh, anlg_current_value, BPINDEX, humidity_), AOK); }
    void Method(int m) { ASSERT_EQ(Db_putval(m, hvdh_cntl_mthd, 1), AOK); }
    void Cool_status(int st) { ASSERT_EQ(Db_putval(st, hvac_cool_status, 1, 1), AOK); }

    int humidity_ = 0;
};

TEST_F(Dehumidification, HumidityControlWithItsDeadBand)
{
    Method(0);
    const struct {
        float humidity;
        int cool_status, demand;
    } cases[] = {
        {52.1f, 8, 1}, {52.0f, 8, 0},    // to start: above target + band
        {48.1f, 11, 1}, {48.0f, 11, 0},  // to keep: above target - band
    };
    for (const auto& c : cases) {
        Humidity(c.humidity);
        Cool_status(c.cool_status);
        EXPECT_EQ(Hvac_dehum_demand(), c.demand) << c.humidity << " from " << c.cool_status;
    }
}

TEST_F(Dehumidification, DewPointMethods)
{
    ASSERT_EQ(Db_putval(1, hvac_num_dept_sensors), AOK);
    Sensor(53.0f, false, glob_dewpoint_sensor, 1);
    const int outside_t = Sensor(80.0f, false, glob_outside_air_temp);
    Sensor(60.0f, false, hvdh_outside_humidity);
    Sensor(51.0f, false, hvdh_outside_dewpoint);
    (void)outside_t;
    Humidity(60.0f);
    const float zone_dp = Dew_point_f(75.0f, 60.0f);
    const float outside_dp = Dew_point_f(80.0f, 60.0f);
    const struct {
        int method;
        float offset, dewpoint, error;
    } cases[] = {
        {1, 0.0f, zone_dp, zone_dp - 50.0f},
        {2, 0.0f, 53.0f, 3.0f},
        {2, 2.0f, 53.0f, 1.0f},  // night setback raises the target
        {3, 0.0f, outside_dp, outside_dp - 50.0f},
        {4, 0.0f, 51.0f, 1.0f},
    };
    for (const auto& c : cases) {
        Method(c.method);
        hvac_dehum_offset = c.offset;
        EXPECT_NEAR(Hvac_dehum_error(), c.error, 0.06f) << "method " << c.method;
        EXPECT_NEAR(Db_getfval(hvdh_calculated_dewpoint, 1), c.dewpoint, 0.06f) << "method " << c.method;
    }
    Method(5);
    EXPECT_EQ(Hvac_dehum_error(), 0.0f) << "unknown method";
}

TEST_F(Dehumidification, NoDemandWithoutValuesOrBelowTheLowLimit)
{
    Method(1);
    Humidity(90.0f);
    Cool_status(8);
    EXPECT_EQ(Hvac_dehum_demand(), 1);
    Zone(68.0f);
    EXPECT_EQ(Hvac_dehum_demand(), 0) << "at the low limit";
    ASSERT_EQ(Db_putval(1, anlg_value_error, BPINDEX, zone_), AOK);
    EXPECT_EQ(Hvac_dehum_error(), 0.0f) << "zone temperature missing";
    EXPECT_EQ(Hvac_dehum_demand(), 0);
}

TEST_F(Dehumidification, StandAloneDehumidifier)
{
    Method(0);
    ASSERT_EQ(Db_putval(2, hvdh_type, 1), AOK);
    const int relay = Wire(POINT_RO, true, hvdh_outp, 1);
    const int fault = Input(false, hvdh_compressor_fault, 1);
    const struct {
        float humidity;
        int fault, override_status;
        int relay, status;
    } steps[] = {
        {52.1f, 0, 0, 1, 1},  // above the band: on
        {49.0f, 0, 0, 1, 1},  // inside the band: as it was
        {48.0f, 0, 0, 1, 1},  // on the band's lower edge: as it was
        {47.9f, 0, 0, 0, 0},  // below: off
        {52.0f, 0, 0, 0, 0},  // on the band's upper edge: as it was
        {55.0f, 1, 0, 0, 0},  // a fault keeps it off
        {55.0f, 0, 0, 1, 1},
        {40.0f, 0, 2, 1, 1},  // overridden: left as the override has it
    };
    int k = 0;
    for (const auto& st : steps) {
        Humidity(st.humidity);
        ASSERT_EQ(Db_putval(st.fault, digi_current_value, BPINDEX, fault), AOK);
        ASSERT_EQ(Db_putval(st.override_status, digi_override_status, BPINDEX, relay), AOK);
        EXPECT_EQ(Hvac_dehum_demand(), 0) << "step " << k;
        EXPECT_EQ(Relay(relay), st.relay) << "step " << k;
        EXPECT_EQ(Db_getval(hvac_dehum_status, 1, 1), st.status) << "step " << k;
        ++k;
    }
}

}  // namespace

}  // namespace dehumidification_test_file
