// Safety shutdowns: a tripped safety stops the unit and switches every output off; the unit
// recovers on the first pass after the cause clears and its stages restart through their
// normal delays. Which safety holds the status when several trip, and the demand-limit levels.
#include <gtest/gtest.h>

#include "hvac/cooling.h"
#include "hvac/dampers.h"
#include "hvac/supply_fan.h"
#include "hvac/tests/air_fixture.h"
#include "hvac/unit_steps.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace safeties_test_file {

namespace {

using hvac_test::Air_fixture;
using hvac_test::Last_report;
using hvac_test::Report_count;

constexpr int ALARM_FIRE = 52;
constexpr int ALARM_SMOKE = 53;
constexpr int ALARM_PHASE_LOSS = 54;
constexpr int ALARM_DESICCANT = 62;
constexpr int ALARM_COMPRESSOR = 63;

class Safeties : public Air_fixture {};

TEST_F(Safeties, ShutdownSwitchesEverythingOffAndRecovers)
{
    const int fan = Relay(hvfn_outp, 1);
    ASSERT_EQ(Db_putval(1, hvac_num_zone_sensors, 1), AOK);
    Sensor_at(76.0f, hvac_zone_temp, 1, 1);
    ASSERT_EQ(Db_putval(2, hvcl_num_of_cool_stages, 1), AOK);
    const int stage1 = Relay(hvcl_cool_stages_outp, 1, 1);
    const int stage2 = Relay(hvcl_cool_stages_outp, 1, 2);
    ASSERT_EQ(Db_putval(1, hvht_num_of_htrm_stages, 1), AOK);
    const int reclaim = Relay(hvht_htrm_stages, 1, 1);
    Set(reclaim, 1);
    ASSERT_EQ(Db_putval(1, hvdm_damper_enabled, 1), AOK);
    const int damper = Relay(hvdm_outside_damper, 1);
    ASSERT_EQ(Db_putval(1, hvdm_num_of_scheds, 1), AOK);
    ASSERT_EQ(Db_putval(127, hvdm_sched_days, 1, 1), AOK);
    ASSERT_EQ(Db_putval(1, hvac_num_cond_fans, 1), AOK);
    const int condenser = Relay(hvac_cond_out, 1, 1);
    Sensor_at(70.0f, hvcl_liq_temp, 1, 1);
    const int smoke = Input(hvac_mntr_smoke, 1);
    Start();
    Seconds(63);
    ASSERT_EQ(Value(condenser), 1);
    ASSERT_EQ(Cool_status(1), COOL_COOLING);
    ASSERT_EQ(Cool_status(2), COOL_COOLING);
    ASSERT_EQ(Value(fan), 1);
    ASSERT_EQ(Value(damper), 1);
    EXPECT_EQ(Last_report(ALARM_SMOKE, 1), 0);

    Set(smoke, 1);
    Seconds(1);
    EXPECT_EQ(Unit_status(), HVAC_STATUS_SMOKE);
    EXPECT_EQ(Last_report(ALARM_SMOKE, 1), 1);
    for (int bp : {fan, stage1, stage2, reclaim, damper, condenser}) EXPECT_EQ(Value(bp), 0) << bp;
    EXPECT_EQ(Fan_status(), FAN_OFF);
    EXPECT_EQ(Cool_status(1), COOL_OFF);
    EXPECT_EQ(Cool_status(2), COOL_OFF);
    EXPECT_EQ(Db_getval(hvac_heat_status, 1, 1), 4);
    // The shutdown lasts as long as the input.
    Seconds(600);
    EXPECT_EQ(Unit_status(), HVAC_STATUS_SMOKE);
    EXPECT_EQ(Value(stage1), 0);

    // Cleared: normal on the next pass; the fan runs again and the stages restart through
    // their start delay.
    Set(smoke, 0);
    Seconds(1);
    EXPECT_EQ(Unit_status(), HVAC_STATUS_NORMAL);
    EXPECT_EQ(Value(fan), 1);
    EXPECT_EQ(Value(damper), 1);
    EXPECT_EQ(Value(condenser), 1);
    EXPECT_EQ(Last_report(ALARM_SMOKE, 1), 0);
    Seconds(59);
    EXPECT_EQ(Cool_status(1), COOL_OFF);
    Seconds(3);
    EXPECT_EQ(Cool_status(1), COOL_COOLING);
    EXPECT_EQ(Value(stage1), 1);
}

TEST_F(Safeties, LaterChecksOverwriteEarlierOnes)
{
    const int fire = Input(hvac_mntr_fire);
    const int smoke = Input(hvac_mntr_smoke, 1);
    const int phase = Input(hvac_mntr_phloss, 1);
    Start();
    const struct {
        int fire, smoke, phase, fire_shutdown;
        int status;
    } cases[] = {
        {1, 0, 0, 1, HVAC_STATUS_FIRE},
        {1, 1, 0, 1, HVAC_STATUS_SMOKE},   // smoke is checked after fire
        {1, 0, 0, 1, HVAC_STATUS_FIRE},    // smoke clears, the fire check holds 0
        {1, 0, 1, 1, HVAC_STATUS_PHASE_LOSS},
        {0, 0, 1, 1, HVAC_STATUS_PHASE_LOSS},  // fire clears: only a fire status returns to 4
        {0, 0, 0, 1, HVAC_STATUS_NORMAL},
        {1, 0, 0, 0, HVAC_STATUS_NORMAL},  // fire without its shutdown: the unit runs on
    };
    for (const auto& c : cases) {
        Set(fire, c.fire);
        Set(smoke, c.smoke);
        Set(phase, c.phase);
        ASSERT_EQ(Db_putval(c.fire_shutdown, hvfn_shtdwn_on_fire_alarm, 1), AOK);
        Seconds(1);
        EXPECT_EQ(Unit_status(), c.status) << c.fire << c.smoke << c.phase << c.fire_shutdown;
        EXPECT_EQ(Last_report(ALARM_FIRE, 1), c.fire) << "the fire alarm is reported by unit 1";
        EXPECT_EQ(Last_report(ALARM_PHASE_LOSS, 1), c.phase);
    }
}

TEST_F(Safeties, DemandLimitStepShedsTheUnit)
{
    Start();
    const struct {
        int group, step, level, emergency_level;
        int status;
    } cases[] = {
        {10, 0x8B, 11, 11, HVAC_STATUS_NORMAL},       // no demand-limit group
        {2, 0x8B, 12, 11, HVAC_STATUS_DEMAND_LIMIT},  // emergency step 11 at emergency level 11
        {2, 0x0B, 12, 11, HVAC_STATUS_NORMAL},        // the same step without the emergency bit
        {2, 12, 12, 11, HVAC_STATUS_DEMAND_LIMIT},
        {2, 11, 12, 11, HVAC_STATUS_NORMAL},
        {2, 0x83, 2, 11, HVAC_STATUS_NORMAL},         // emergency step 3: the emergency level holds
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(c.group, hvac_demand_limit_unit, 1), AOK);
        ASSERT_EQ(Db_putval(c.step, dlim_current_step, 3), AOK);
        ASSERT_EQ(Db_putval(c.level, hvac_demand_limit_level, 1), AOK);
        ASSERT_EQ(Db_putval(c.emergency_level, hvac_demand_limit_emer_level, 1), AOK);
        Seconds(1);
        EXPECT_EQ(Unit_status(), c.status) << c.group << " " << c.step;
    }
    EXPECT_EQ(Db_getval(hvac_demand_limit_unit, 2), 10) << "no demand-limit group by default";
}

TEST_F(Safeties, DehumidifierFaultsOnlyReport)
{
    const int desiccant = Input(hvdh_desiccant_fault, 1);
    const int compressor = Input(hvdh_compressor_fault, 1);
    Start();
    Set(desiccant, 1);
    Seconds(1);
    EXPECT_EQ(Unit_status(), HVAC_STATUS_NORMAL);
    EXPECT_EQ(Last_report(ALARM_DESICCANT, 1), 1);
    EXPECT_EQ(Last_report(ALARM_COMPRESSOR, 1), 0);
    Set(compressor, 1);
    Seconds(1);
    EXPECT_EQ(Last_report(ALARM_COMPRESSOR, 1), 1);
    EXPECT_EQ(Report_count(ALARM_FIRE, 1), 0) << "no fire input configured";
}

TEST_F(Safeties, ShutdownClosesTheGasValve)
{
    ASSERT_EQ(Db_putval(2, hvht_aux_type, 1), AOK);
    const int valve = Relay(hvht_gas_valve, 1);
    const int smoke = Input(hvac_mntr_smoke, 1);
    Start();
    Set(valve, 1);
    ASSERT_EQ(Db_putval(9, hvac_aux_heat_status, 1, 1), AOK);
    Set(smoke, 1);
    Seconds(1);
    EXPECT_EQ(Value(valve), 0);
    EXPECT_EQ(Db_getval(hvac_aux_heat_status, 1, 1), 4);
}

}  // namespace

namespace {

// The site's fire input is one for all units: in the pass that sees it on, every unit whose fire
// shutdown is enabled stops (the third runs on), and in the first pass after it clears every
// stopped unit is back to normal.
TEST_F(Safeties, SiteFireInputSeenByEveryUnitOfThePass)
{
    Units(3, 1);
    const int fire = Input(hvac_mntr_fire);
    ASSERT_EQ(Db_putval(1, hvfn_shtdwn_on_fire_alarm, 1), AOK);
    ASSERT_EQ(Db_putval(1, hvfn_shtdwn_on_fire_alarm, 2), AOK);
    ASSERT_EQ(Db_putval(0, hvfn_shtdwn_on_fire_alarm, 3), AOK);
    Start();
    const struct {
        int fire;
        int status[3];
    } passes[] = {
        {0, {HVAC_STATUS_NORMAL, HVAC_STATUS_NORMAL, HVAC_STATUS_NORMAL}},
        {1, {HVAC_STATUS_FIRE, HVAC_STATUS_FIRE, HVAC_STATUS_NORMAL}},
        {1, {HVAC_STATUS_FIRE, HVAC_STATUS_FIRE, HVAC_STATUS_NORMAL}},
        {0, {HVAC_STATUS_NORMAL, HVAC_STATUS_NORMAL, HVAC_STATUS_NORMAL}},
    };
    for (const auto& p : passes) {
        Set(fire, p.fire);
        Seconds(1);
        for (int u = 1; u <= 3; ++u) EXPECT_EQ(Db_getval(hvac_status, u), p.status[u - 1]) << "fire " << p.fire << ", unit " << u;
    }
}

}  // namespace

}  // namespace safeties_test_file
