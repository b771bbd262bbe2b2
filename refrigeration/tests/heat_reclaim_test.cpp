// Heat reclaim: a stage following its demand (water heater, HVAC unit, on/off input), the daily
// flush, the low and high discharge and low liquid-level shutdowns with their release and
// minimum off time; the surge valve and the receiver level alarms.
#include <gtest/gtest.h>

#include "refrigeration/tests/cond_aux_fixture.h"

namespace cond_test {
// The names of this file are its own also where it is compiled in a batch with others.
namespace heat_reclaim_test_file {

namespace {

using comp_test::Last_report;
using comp_test::Report_count;

constexpr int ALARM_LO_LIQUID_LEVEL = 48;
constexpr int ALARM_LO_LIQUID_LEVEL_SWITCH = 49;
constexpr int ALARM_LO_WATER_TEMP = 50;

class Heat_reclaim : public Cond_aux_fixture {
protected:
    void SetUp() override
    {
        Cond_aux_fixture::SetUp();
        Set(rfcd_cond_style, 0, 1);
        Set(rfhr_cntl_enabl, 1, 1);
        Set(rfhr_num_of_stages, 1, 1);
        Wire(rfhr_outp, 1, 1);
        Wire(rfhr_water_temp, 1, 1);
        Water(110.0f);
        Pressure(200.0f);
    }
    static void Water(float f) { Set_sensor(rfhr_water_temp, f, 1, 1); }
    static int32_t Stage_status(int s = 1) { return Db_getval(rfhr_algo_status, 1, s); }
    static int32_t Relay(int s = 1) { return Point(rfhr_outp, 1, s); }
    static int32_t Ignores_broadcast()
    {
        return Db_getval(digi_ignore_broadcast, BPINDEX, Db_getval(rfhr_outp, 1, 1));
    }
};

// A water heater stage (on at or below 120, off above 140) with the low (below 100, released
// above 150) and high (above 300, released below 200) discharge shutdowns: a released stage
// passes through "Off" and follows its demand in the same pass. Exactly at a point nothing
// trips or releases.
TEST_F(Heat_reclaim, CalledShutDownAndReleased)
{
    Set(rfhr_shut_lo_dsch_psi_enabl, 1, 1);
    Set(rfhr_shut_hi_dsch_psi_enabl, 1, 1);
    struct step {
        float psi, water;
        int relay;
        int32_t status;
        int held;
    };
    const step steps[] = {
        {200, 110, 1, HR_OFF, 0},  {200, 110, 1, HR_ON, 0},  {200, 130, 1, HR_ON, 0},
        {200, 140, 1, HR_ON, 0},
        {200, 141, 0, HR_ON, 0},   {200, 141, 0, HR_OFF, 0}, {200, 120, 1, HR_OFF, 0},
        {100, 120, 1, HR_ON, 0},
        {99, 120, 0, HR_SHUT_LOW_DISCH, 1},  {120, 120, 0, HR_SHUT_LOW_DISCH, 1},
        {150, 120, 0, HR_SHUT_LOW_DISCH, 1}, {151, 110, 1, HR_OFF, 0},
        {300, 110, 1, HR_ON, 0},
        {301, 110, 0, HR_SHUT_HIGH_DISCH, 1}, {250, 110, 0, HR_SHUT_HIGH_DISCH, 1},
        {200, 110, 0, HR_SHUT_HIGH_DISCH, 1},
        {199, 110, 1, HR_OFF, 0},  {199, 110, 1, HR_ON, 0},
    };
    int row = 0;
    for (const step& s : steps) {
        ++row;
        Pressure(s.psi);
        Water(s.water);
        Go(1);
        EXPECT_EQ(Relay(), s.relay) << "row " << row;
        EXPECT_EQ(Stage_status(), s.status) << "row " << row;
        EXPECT_EQ(Ignores_broadcast(), s.held) << "row " << row;
    }
    EXPECT_EQ(Last_report(ALARM_LO_WATER_TEMP, 1, 1), 110.0);
}

// With a minimum off time of 300 s a shutdown holds 300 s from the pass it began, however long
// its cause lasts: a low discharge that clears after 1 s or after 101 s holds until 300 s after
// it began (released after 60 s it still holds).
TEST_F(Heat_reclaim, MinimumOffTime)
{
    for (const int lasts : {1, 101}) {
        SCOPED_TRACE(lasts);
        TearDown();
        SetUp();
        Set(rfhr_shut_lo_dsch_psi_enabl, 1, 1);
        Set(rfhr_min_off_time, 300, 1);
        Go(2);
        Pressure(99.0f);
        Go(lasts);  // shut down in the first of these passes
        ASSERT_EQ(Stage_status(), HR_SHUT_LOW_DISCH);
        Pressure(151.0f);
        Go(60);
        EXPECT_EQ(Stage_status(), HR_SHUT_LOW_DISCH);
        Go(240 - lasts);  // 299 s since the shutdown began
        EXPECT_EQ(Stage_status(), HR_SHUT_LOW_DISCH);
        EXPECT_EQ(Relay(), 0);
        Go(1);
        EXPECT_EQ(Stage_status(), HR_OFF);
        EXPECT_EQ(Relay(), 1);
        EXPECT_EQ(refr_cd.heat_reclaim[0][0], TIMER16_STOPPED);
    }
}

// A shutdown in force stays while its sensor gives no value (a value error, or the point
// without an address) and is tested again once it reads: the water heater (110, so its demand
// is on) stays off until the reading is back past the release point. Low discharge: below 100,
// released above 150; high discharge: above 300, released below 200; liquid level: below 20,
// released above 40.
TEST_F(Heat_reclaim, AShutdownHoldsWhileItsSensorGivesNoValue)
{
    struct row {
        const char* name;
        uint16_t enable;
        uint16_t sensor;
        float trip, hold, release;
        int32_t status;
    };
    const row rows[] = {
        {"low discharge", rfhr_shut_lo_dsch_psi_enabl, rfcd_dsch_psi, 99, 120, 151, HR_SHUT_LOW_DISCH},
        {"high discharge", rfhr_shut_hi_dsch_psi_enabl, rfcd_dsch_psi, 301, 250, 199,
         HR_SHUT_HIGH_DISCH},
        {"liquid level", rfhr_shut_low_liq_lvl_enabl, rfsu_liq_lvl_anlg_inp, 15, 30, 41,
         HR_SHUT_LIQ_LEVEL},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        Set(r.enable, 1, 1);
        Set(rfsu_mntr_liq_lvl_type, 0, 1);
        Wire(rfsu_liq_lvl_anlg_inp, 1);
        Set_sensor(rfsu_liq_lvl_anlg_inp, 50.0f, 1);
        Go(2);
        ASSERT_EQ(Relay(), 1);
        Set_sensor(r.sensor, r.trip, 1);
        Go(1);
        ASSERT_EQ(Stage_status(), r.status);
        ASSERT_EQ(Relay(), 0);

        // The sensor fails: the shutdown holds.
        Fail_sensor(r.sensor, 1, 1);
        Go(5);
        EXPECT_EQ(Stage_status(), r.status) << "value error";
        EXPECT_EQ(Relay(), 0) << "value error";
        EXPECT_EQ(Ignores_broadcast(), 1);
        // It reads again, between its trip and release points: still held.
        Fail_sensor(r.sensor, 0, 1);
        Set_sensor(r.sensor, r.hold, 1);
        Go(1);
        EXPECT_EQ(Stage_status(), r.status) << "between the points";
        // The point loses its address: still held.
        const int slot = Db_getval(r.sensor, 1);
        const uint16_t number_pnum = point_type_rec[refr_test::POINT_SI].pnum[0];
        const int32_t number = Db_getval(number_pnum, BPINDEX, slot);
        ASSERT_EQ(Db_putval(0, number_pnum, BPINDEX, slot), AOK);
        Set_sensor(r.sensor, r.release, 1);
        Go(5);
        EXPECT_EQ(Stage_status(), r.status) << "no address";
        EXPECT_EQ(Relay(), 0) << "no address";
        // Back with its address and past the release point: released, the demand followed.
        ASSERT_EQ(Db_putval(number, number_pnum, BPINDEX, slot), AOK);
        Set_sensor(r.sensor, r.release, 1);
        Go(1);
        EXPECT_EQ(Stage_status(), HR_OFF);
        EXPECT_EQ(Relay(), 1);
        EXPECT_EQ(Ignores_broadcast(), 0);
    }
}

// The receiver level shuts the stage down: below 20 percent, released above 40; or by the
// low-level switch.
TEST_F(Heat_reclaim, LowLiquidLevel)
{
    Set(rfhr_shut_low_liq_lvl_enabl, 1, 1);
    Set(rfsu_mntr_liq_lvl_type, 0, 1);
    Wire(rfsu_liq_lvl_anlg_inp, 1);
    const std::pair<float, int32_t> levels[] = {
        {50, HR_OFF}, {15, HR_SHUT_LIQ_LEVEL}, {40, HR_SHUT_LIQ_LEVEL}, {41, HR_OFF}, {41, HR_ON},
        {20, HR_ON}};
    for (const auto& [level, status] : levels) {
        Set_sensor(rfsu_liq_lvl_anlg_inp, level, 1);
        Go(1);
        EXPECT_EQ(Stage_status(), status) << level;
    }
    Set(rfsu_mntr_liq_lvl_type, 1, 1);
    Wire(rfsu_liq_lvl_digi_inp, 1);
    Set_point(rfsu_liq_lvl_digi_inp, 1, 1);
    Go(1);
    EXPECT_EQ(Stage_status(), HR_SHUT_LIQ_LEVEL);
    EXPECT_EQ(Relay(), 0);
    Set_point(rfsu_liq_lvl_digi_inp, 0, 1);
    Go(1);
    EXPECT_EQ(Stage_status(), HR_OFF);
    EXPECT_EQ(Relay(), 1);
}

// The low-level switch that shut the stage down loses its address: an unconfigured switch reads
// off, which is no reading, so the shutdown holds (as it does for the analog level); with its
// address back and off, the stage is released and follows its demand (the water heater, on).
TEST_F(Heat_reclaim, ALevelSwitchShutdownHoldsWhileTheSwitchHasNoAddress)
{
    Set(rfhr_shut_low_liq_lvl_enabl, 1, 1);
    Set(rfsu_mntr_liq_lvl_type, 1, 1);
    Wire(rfsu_liq_lvl_digi_inp, 1);
    Set_point(rfsu_liq_lvl_digi_inp, 1, 1);
    Go(1);
    ASSERT_EQ(Stage_status(), HR_SHUT_LIQ_LEVEL);
    ASSERT_EQ(Relay(), 0);

    const int slot = Db_getval(rfsu_liq_lvl_digi_inp, 1);
    const uint16_t number_pnum = point_type_rec[0].pnum[0];  // on/off inputs
    const int32_t number = Db_getval(number_pnum, BPINDEX, slot);
    ASSERT_EQ(Db_putval(0, number_pnum, BPINDEX, slot), AOK);
    Go(30);
    EXPECT_EQ(Stage_status(), HR_SHUT_LIQ_LEVEL) << "no address";
    EXPECT_EQ(Relay(), 0) << "no address";
    EXPECT_EQ(Ignores_broadcast(), 1);

    ASSERT_EQ(Db_putval(number, number_pnum, BPINDEX, slot), AOK);
    Set_point(rfsu_liq_lvl_digi_inp, 0, 1);
    Go(1);
    EXPECT_EQ(Stage_status(), HR_OFF);
    EXPECT_EQ(Relay(), 1);
}

// The tests run in order and the first that holds the stage decides: a flush skips the
// shutdown tests; a shutdown in force is not released by another cause taking over (its own
// release is never tested that pass). The pressure is the drop-leg pressure when the condenser
// is controlled on it.
TEST_F(Heat_reclaim, ShutdownTestsInTheirOrder)
{
    Set(rfhr_shut_lo_dsch_psi_enabl, 1, 1);
    Set(rfhr_shut_hi_dsch_psi_enabl, 1, 1);
    Set(rfhr_shut_low_liq_lvl_enabl, 1, 1);
    Set(rfsu_mntr_liq_lvl_type, 0, 1);
    Wire(rfsu_liq_lvl_anlg_inp, 1);
    Set_sensor(rfsu_liq_lvl_anlg_inp, 50.0f, 1);
    Water(150.0f);  // the heater's demand is off
    Go(1);

    // A flush in its window with a low discharge: the flush.
    Set(rfhr_flush_cyc_enabl, 1, 1);
    Set(rfhr_flush_start_time, 1200, 1);
    Set(syst_current_day_min, 720);
    ASSERT_EQ(Db_putval(0, digi_stat_cyc_today, BPINDEX, Db_getval(rfhr_outp, 1, 1)), AOK);
    Pressure(99.0f);
    Go(1);
    EXPECT_EQ(Stage_status(), HR_FLUSH);
    EXPECT_EQ(Relay(), 1);
    Set(rfhr_flush_cyc_enabl, 0, 1);

    Water(110.0f);  // the heater's demand is on
    struct step {
        float psi, level;
        int32_t status;
        int relay;
    };
    const step steps[] = {
        {200, 50, HR_ON, 1},            {301, 50, HR_SHUT_HIGH_DISCH, 0},
        {99, 50, HR_SHUT_HIGH_DISCH, 0},  // low discharge now: the high shutdown stays
        {120, 50, HR_OFF, 1},           {120, 15, HR_SHUT_LIQ_LEVEL, 0},
        {99, 50, HR_SHUT_LIQ_LEVEL, 0},   // low discharge now: the level shutdown stays
        {120, 50, HR_OFF, 1},
    };
    int row = 0;
    for (const step& s : steps) {
        ++row;
        Pressure(s.psi);
        Set_sensor(rfsu_liq_lvl_anlg_inp, s.level, 1);
        Go(1);
        EXPECT_EQ(Stage_status(), s.status) << "row " << row;
        EXPECT_EQ(Relay(), s.relay) << "row " << row;
    }

    Set(rfcd_cntl_sensor_type, 4, 1);
    Wire(rfcd_dleg_psi, 1);
    Set_sensor(rfcd_dleg_psi, 99.0f, 1);
    Pressure(200.0f);
    Go(1);
    EXPECT_EQ(Stage_status(), HR_SHUT_LOW_DISCH);
    Set_sensor(rfcd_dleg_psi, 151.0f, 1);
    Pressure(50.0f);
    Go(1);
    EXPECT_EQ(Stage_status(), HR_OFF);
}

// The low-water-temperature alarm gets each stage's water temperature every pass, under the
// stage's own index, but not while the rack's alarms are suspended.
TEST_F(Heat_reclaim, WaterTemperatureFedToItsAlarmUnlessSuspended)
{
    Set(rfhr_num_of_stages, 2, 1);
    Wire(rfhr_outp, 1, 2);
    Wire(rfhr_water_temp, 1, 2);
    Set_sensor(rfhr_water_temp, 130.0f, 1, 2);
    refr_cd.rack32[0] = 100;
    Go(1);
    EXPECT_EQ(Report_count(ALARM_LO_WATER_TEMP, 1, 1), 0);
    EXPECT_EQ(Report_count(ALARM_LO_WATER_TEMP, 1, 2), 0);
    refr_cd.rack32[0] = TIMER32_STOPPED;
    Water(95.0f);
    Go(2);
    EXPECT_EQ(Report_count(ALARM_LO_WATER_TEMP, 1, 1), 2);
    EXPECT_EQ(Last_report(ALARM_LO_WATER_TEMP, 1, 1), 95.0);
    EXPECT_EQ(Report_count(ALARM_LO_WATER_TEMP, 1, 2), 2);
    EXPECT_EQ(Last_report(ALARM_LO_WATER_TEMP, 1, 2), 130.0);
}

// The flush window from 23:50 for 20 minutes runs across midnight.
TEST_F(Heat_reclaim, FlushWindowAcrossMidnight)
{
    const std::pair<int32_t, int> minutes[] = {{1429, 0}, {1430, 1}, {1439, 1}, {0, 1}, {9, 1}, {10, 0}};
    for (const auto& [minute, in] : minutes) {
        Set(syst_current_day_min, minute);
        EXPECT_EQ(Time_in_window(1430, 10), in) << minute;
    }
    EXPECT_EQ(Time_in_window(600, 660), 0);
}

// A stage that is off and has not switched today is flushed (relay forced on) while the window
// is open; then it follows its demand again.
TEST_F(Heat_reclaim, DailyFlush)
{
    Set(rfhr_flush_cyc_enabl, 1, 1);
    Set(rfhr_flush_start_time, 2350, 1);
    Set(rfhr_flush_duration, 20, 1);
    Water(150.0f);
    Set(syst_current_day_min, 1420);
    Go(1);
    ASSERT_EQ(Relay(), 0);
    ASSERT_EQ(Db_putval(0, digi_stat_cyc_today, BPINDEX, Db_getval(rfhr_outp, 1, 1)), AOK);
    const std::pair<int32_t, int32_t> steps[] = {
        {1430, HR_FLUSH}, {5, HR_FLUSH}, {10, HR_ON}, {11, HR_OFF}};
    for (const auto& [minute, status] : steps) {
        Set(syst_current_day_min, minute);
        Go(1);
        EXPECT_EQ(Stage_status(), status) << minute;
        EXPECT_EQ(Relay(), status == HR_FLUSH ? 1 : 0) << minute;
    }

    // No flush for a relay that switched today, nor for a stage that is on.
    const int relay = Db_getval(rfhr_outp, 1, 1);
    ASSERT_EQ(Db_putval(1, digi_stat_cyc_today, BPINDEX, relay), AOK);
    Set(syst_current_day_min, 1435);
    Go(1);
    EXPECT_EQ(Stage_status(), HR_OFF);
    EXPECT_EQ(Relay(), 0);
    Water(110.0f);
    Go(2);
    ASSERT_EQ(Stage_status(), HR_ON);
    ASSERT_EQ(Db_putval(0, digi_stat_cyc_today, BPINDEX, relay), AOK);
    Go(1);
    EXPECT_EQ(Stage_status(), HR_ON);
}

// Demand of an HVAC unit's heat-reclaim stage and of an on/off input; a relay held by the user
// shows "Manual On"/"Manual Off".
TEST_F(Heat_reclaim, OtherDemandsAndManualHold)
{
    Set(rfhr_type, 4, 1, 1);
    Set(rfhr_use_htrm_status, 1, 1, 1);
    Set(rfhr_use_htrm_status_addr, 0, 1, 1);
    Set(rfhr_use_htrm_status_unit, 2, 1, 1);
    Set(rfhr_use_htrm_status_stge, 1, 1, 1);
    // Statuses 7 to 11, 15 and 16 call for heat.
    const std::pair<int32_t, int> hvac[] = {{7, 1},  {12, 0}, {8, 1},  {6, 0},  {9, 1}, {14, 0},
                                            {10, 1}, {0, 0},  {11, 1}, {17, 0}, {15, 1}, {0, 0},
                                            {16, 1}, {0, 0}};
    for (const auto& [status, relay] : hvac) {
        Set(hvht_htrm_status, status, 1, 2, 1);
        Go(1);
        EXPECT_EQ(Relay(), relay) << status;
    }
    // Without the use flag the unit's stage is not followed.
    Set(rfhr_use_htrm_status, 0, 1, 1);
    Set(hvht_htrm_status, 7, 1, 2, 1);
    Go(1);
    EXPECT_EQ(Relay(), 0);

    Set(rfhr_type, 6, 1, 1);
    Wire(rfhr_global_inp, 1, 1);
    Set_point(rfhr_global_inp, 1, 1, 1);
    Go(1);
    EXPECT_EQ(Relay(), 1);

    ASSERT_EQ(Db_putval(2, digi_override_status, rfhr_outp, 1, 1), AOK);
    Set_point(rfhr_outp, 0, 1, 1);
    Go(1);
    EXPECT_EQ(Stage_status(), HR_MANUAL_OFF);
    EXPECT_EQ(Relay(), 0);
    // Held or forced off by the control (1, 3) is shown as manual as well.
    ASSERT_EQ(Db_putval(3, digi_override_status, rfhr_outp, 1, 1), AOK);
    Go(1);
    EXPECT_EQ(Stage_status(), HR_MANUAL_OFF);
    EXPECT_EQ(Relay(), 0);
    ASSERT_EQ(Db_putval(1, digi_override_status, rfhr_outp, 1, 1), AOK);
    Set_point(rfhr_outp, 1, 1, 1);
    Set_point(rfhr_global_inp, 0, 1, 1);
    Go(1);
    EXPECT_EQ(Stage_status(), HR_MANUAL_ON);
    EXPECT_EQ(Relay(), 1);
}

// Surge valve points 62 and 70 on the drop-leg temperature.
TEST_F(Heat_reclaim, SurgeValve)
{
    Set(rfsu_cntl_enabl, 1, 1);
    Setf(rfsu_cntl_ci_sp, 62.0f, 1);
    Wire(rfcd_dleg_temp, 1);
    Wire(rfsu_outp, 1);
    const std::pair<float, int> steps[] = {{66, 0}, {62, 1}, {68, 1}, {70, 1}, {70.1f, 0}, {65, 0}};
    for (const auto& [temp, valve] : steps) {
        Set_sensor(rfcd_dleg_temp, temp, 1);
        Go(1);
        EXPECT_EQ(Point(rfsu_outp, 1), valve) << temp;
    }
}

// The receiver level is reported every pass for its alarm: the analog level when that sensor
// exists, else the low-level switch; nothing while the rack's alarms are suspended or from a
// failed sensor.
TEST_F(Heat_reclaim, ReceiverLevelAlarms)
{
    Set(rfhr_cntl_enabl, 0, 1);
    Wire(rfsu_liq_lvl_digi_inp, 1);
    Set_point(rfsu_liq_lvl_digi_inp, 1, 1);
    refr_cd.rack32[0] = 100;  // suspended: the switch is not reported either
    Go(1);
    EXPECT_EQ(Report_count(ALARM_LO_LIQUID_LEVEL_SWITCH, 1, 0), 0);
    refr_cd.rack32[0] = TIMER32_STOPPED;
    Go(1);
    EXPECT_EQ(Last_report(ALARM_LO_LIQUID_LEVEL_SWITCH, 1, 0), 1.0);

    Wire(rfsu_liq_lvl_anlg_inp, 1);
    Set_sensor(rfsu_liq_lvl_anlg_inp, 35.0f, 1);
    const int switch_reports = Report_count(ALARM_LO_LIQUID_LEVEL_SWITCH, 1, 0);
    Go(2);
    EXPECT_EQ(Report_count(ALARM_LO_LIQUID_LEVEL, 1, 0), 2);
    EXPECT_EQ(Last_report(ALARM_LO_LIQUID_LEVEL, 1, 0), 35.0);
    EXPECT_EQ(Report_count(ALARM_LO_LIQUID_LEVEL_SWITCH, 1, 0), switch_reports);

    refr_cd.rack32[0] = 100;
    Go(1);
    EXPECT_EQ(Report_count(ALARM_LO_LIQUID_LEVEL, 1, 0), 2);
    refr_cd.rack32[0] = TIMER32_STOPPED;
    Fail_sensor(rfsu_liq_lvl_anlg_inp, 1, 1);
    Go(1);
    EXPECT_EQ(Report_count(ALARM_LO_LIQUID_LEVEL, 1, 0), 2);
    EXPECT_EQ(Report_count(ALARM_LO_LIQUID_LEVEL_SWITCH, 1, 0), switch_reports);
}

// No stages: nothing is written.
TEST_F(Heat_reclaim, NoStagesWritesNothing)
{
    Set(rfhr_num_of_stages, 0, 1);
    Set(rfhr_algo_status, HR_SHUT_HIGH_DISCH, 1, 1);
    Go(2);
    EXPECT_EQ(Stage_status(), HR_SHUT_HIGH_DISCH);
    EXPECT_EQ(Relay(), 0);
}

}  // namespace
}  // namespace cond_test

}  // namespace heat_reclaim_test_file
