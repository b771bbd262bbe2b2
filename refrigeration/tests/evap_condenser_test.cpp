// Evaporative and two-speed condensers: louver, pumps, sump dump and fill, freeze protection,
// the high-pressure override, the pauses of a two-speed fan, pump proof and water flow with the
// switch to the other pump, daily rotation and phase loss.
#include <gtest/gtest.h>

#include "refrigeration/tests/cond_aux_fixture.h"

namespace cond_test {
// The names of this file are its own also where it is compiled in a batch with others.
namespace evap_condenser_test_file {

namespace {

using comp_test::Last_report;
using comp_test::Report_count;

constexpr int ALARM_WATER_PUMP_FAIL = 46;
constexpr int ALARM_NO_WATER_FLOW = 47;

class Evap : public Cond_aux_fixture {
protected:
    void SetUp() override
    {
        Cond_aux_fixture::SetUp();
        Set(rfcd_cond_style, 2, 1);
        Set(rfcd_fan_style, 0, 1);  // single fan
        Fans(1);
        Set(rfcd_evap_louver_cntl_enabl, 1, 1);
        Wire(rfcd_evap_louver, 1);
        Set(rfcd_evap_num_of_pumps, 2, 1);
        Wire(rfcd_evap_pump_outp, 1, 1);
        Wire(rfcd_evap_pump_outp, 1, 2);
        Wire(glob_outside_air_temp);
        Outside(60.0f);
    }

    static int32_t Pump_status(int p) { return Db_getval(rfcd_evap_pump_status, 1, p); }
    static int32_t Pump_relay(int p) { return Point(rfcd_evap_pump_outp, 1, p); }
};

// A sump with dump and fill valves in freezing weather (protection starts below 32, ends above
// 30): the sump is dumped and the pump held off while protected; a low sump stops the pump
// and fills; a high pressure runs the pump unless freeze protection overrides it, but a pump
// stopped on the sump level keeps every pump off.
TEST_F(Evap, FreezingWeatherSumpAndHighPressure)
{
    Set(rfcd_evap_dump_vlv_enabl, 1, 1);
    Wire(rfcd_evap_dump_vlv, 1);
    Set(rfcd_evap_fill_vlv_enabl, 1, 1);
    Wire(rfcd_evap_fill_vlv, 1);
    Wire(rfcd_anlg_evap_sump_lvl, 1);
    struct step {
        float outside, level, psi;
        int ovr_frzprot;
        int dump, fill, pump1;
        int32_t status1, status2, algo;
    };
    const step steps[] = {
        {40, 60, 160, 0, 0, 0, 1, PUMP_TURNING_ON_VFY, PUMP_OFF, COND_INCREASING},
        {40, 60, 160, 0, 0, 0, 1, PUMP_ON, PUMP_OFF, COND_MAINTAINING},
        {31, 60, 160, 0, 1, 0, 0, PUMP_OFF_FREEZE_PROTECT, PUMP_OFF, COND_MAINTAINING},
        {33, 60, 160, 0, 0, 0, 1, PUMP_TURNING_ON_VFY, PUMP_OFF, COND_MAINTAINING},
        {31, 60, 160, 0, 1, 0, 0, PUMP_OFF_FREEZE_PROTECT, PUMP_OFF, COND_MAINTAINING},
        {31.5, 60, 160, 0, 1, 0, 0, PUMP_OFF_FREEZE_PROTECT, PUMP_OFF, COND_MAINTAINING},
        {40, 10, 160, 0, 0, 1, 0, PUMP_OFF_ON_SUMP_LEVEL, PUMP_OFF, COND_MAINTAINING},
        {40, 10, 280, 0, 0, 1, 0, PUMP_OFF_ON_SUMP_LEVEL, PUMP_OFF, COND_MAINTAINING},  // delay
        {40, 10, 280, 0, 0, 1, 0, PUMP_OFF_ON_SUMP_LEVEL, PUMP_OFF_ON_SUMP_LEVEL, COND_HIGH_PRESSURE},
        {40, 60, 280, 0, 0, 1, 0, PUMP_OFF_ON_SUMP_LEVEL, PUMP_OFF_ON_SUMP_LEVEL, COND_HIGH_PRESSURE},
        {40, 95, 200, 0, 0, 0, 1, PUMP_TURNING_ON_VFY, PUMP_OFF_ON_SUMP_LEVEL, COND_MAINTAINING},
        {20, 95, 280, 1, 1, 0, 0, PUMP_OFF_FREEZE_PROTECT, PUMP_OFF_ON_SUMP_LEVEL, COND_MAINTAINING},
        {20, 95, 280, 1, 1, 0, 0, PUMP_OFF_FREEZE_PROTECT, PUMP_OFF_ON_SUMP_LEVEL, COND_HIGH_PRESSURE},
        {20, 95, 280, 0, 1, 0, 1, PUMP_FORCED_ON_HIGH_PRESS, PUMP_OFF_ON_SUMP_LEVEL, COND_HIGH_PRESSURE},
    };
    int row = 0;
    for (const step& s : steps) {
        ++row;
        Outside(s.outside);
        Set_sensor(rfcd_anlg_evap_sump_lvl, s.level, 1);
        Pressure(s.psi);
        Set(rfcd_evap_ovr_frzprot_hi_enabl, s.ovr_frzprot, 1);
        Go(1);
        EXPECT_EQ(Point(rfcd_evap_dump_vlv, 1), s.dump) << "row " << row;
        EXPECT_EQ(Point(rfcd_evap_fill_vlv, 1), s.fill) << "row " << row;
        EXPECT_EQ(Pump_relay(1), s.pump1) << "row " << row;
        EXPECT_EQ(Pump_status(1), s.status1) << "row " << row;
        EXPECT_EQ(Pump_status(2), s.status2) << "row " << row;
        EXPECT_EQ(Status(), s.algo) << "row " << row;
        EXPECT_EQ(Status_of(rfcd_evap_louver_status, 1), LOUVER_ON) << "row " << row;
    }
    EXPECT_EQ(Point(rfcd_fan_outp, 1, 1), 1);
}

// Freeze protection starts below its start point and ends above its end point: with both at
// 32.0 the point itself keeps either state, as the dump valve shows.
TEST_F(Evap, FreezeProtectionKeepsItsStateAtItsPoints)
{
    Set(rfcd_evap_freeze_protect, 1, 1);
    Set(rfcd_evap_dump_vlv_enabl, 1, 1);
    Wire(rfcd_evap_dump_vlv, 1);
    ASSERT_EQ(Db_putfval(32.0f, rfcd_evap_frzprot_ci_sp, 1), AOK);
    ASSERT_EQ(Db_putfval(32.0f, rfcd_evap_frzprot_co_sp, 1), AOK);
    const struct {
        float outside;
        int dump;
    } steps[] = {{33.0f, 0}, {32.0f, 0}, {31.9f, 1}, {32.0f, 1}, {32.1f, 0}};
    for (const auto& s : steps) {
        Outside(s.outside);
        Go(1);
        EXPECT_EQ(Point(rfcd_evap_dump_vlv, 1), s.dump) << s.outside;
    }
}

// A pump started by the high-pressure override (point 275, delay 1 s) keeps its demand when
// the override ends: with the pump's own points 300 and 200 it runs on at 250 until the
// pressure falls below 200. The same holds for the single-fan and the multi-fan styles.
TEST_F(Evap, PumpStartedOnHighPressureRunsOnToItsCutOut)
{
    for (const int style : {0, 1}) {
        TearDown();
        SetUp();
        Set(rfcd_fan_style, style, 1);
        ASSERT_EQ(Db_putfval(300.0f, rfcd_evap_pump_ci_sp, 1), AOK);
        ASSERT_EQ(Db_putfval(200.0f, rfcd_evap_pump_co_sp, 1), AOK);
        const struct {
            float psi;
            int pump1;
            int32_t status1;
        } steps[] = {
            {250, 0, PUMP_OFF},
            {280, 0, PUMP_OFF},  // the delay runs
            {280, 1, PUMP_FORCED_ON_HIGH_PRESS},
            {250, 1, PUMP_TURNING_ON_VFY},
            {210, 1, PUMP_ON},
            {190, 0, PUMP_TURNING_OFF_VFY},
        };
        int row = 0;
        for (const auto& st : steps) {
            ++row;
            Pressure(st.psi);
            Go(1);
            EXPECT_EQ(Pump_relay(1), st.pump1) << "style " << style << " row " << row;
            EXPECT_EQ(Pump_status(1), st.status1) << "style " << style << " row " << row;
        }
    }
}

// Louver and pump on their own pressure points; the single fan on the first position's points;
// with everything off and nothing pausing the condenser is satisfied. A louver held by the user
// shows it.
// The sump is dumped while a dump schedule is active: schedule 2 of two, 10:00 to 11:00 on
// Tuesdays (bit 2); not before 10:00, not from 11:00, not on another day.
TEST_F(Evap, DumpValveOnItsSchedule)
{
    Set(rfcd_evap_dump_vlv_enabl, 1, 1);
    Wire(rfcd_evap_dump_vlv, 1);
    Set(rfcd_evap_dump_vlv_sched_enabl, 1, 1);
    Set(rfcd_evap_dump_vlv_num_scheds, 2, 1);
    Set(rfcd_evap_dump_vlv_sched_days, 0, 1, 1);
    Set(rfcd_evap_dump_vlv_sched_start, 1000, 1, 2);
    Set(rfcd_evap_dump_vlv_sched_stop, 1100, 1, 2);
    Set(rfcd_evap_dump_vlv_sched_days, 0x04, 1, 2);
    const struct {
        int time, day_bits, dump;
    } rows[] = {
        {959, 0x04, 0}, {1000, 0x04, 1}, {1059, 0x04, 1}, {1100, 0x04, 0}, {1030, 0x08, 0},
    };
    for (const auto& r : rows) {
        ASSERT_EQ(Db_putval(r.time, syst_current_time), AOK);
        ASSERT_EQ(Db_putval(r.day_bits, syst_current_bit_day), AOK);
        Pass();
        EXPECT_EQ(Point(rfcd_evap_dump_vlv, 1), r.dump) << r.time << " day bits " << r.day_bits;
    }
}

TEST_F(Evap, LouverPumpAndFanOnTheirPoints)
{
    struct step {
        float psi;
        int louver, pump, fan;
        int32_t algo;
    };
    const step steps[] = {
        // Each demand starts above its cut-in: louver 115, pump 140, fan 150.
        {110, 0, 0, 0, COND_SATISFIED}, {115, 0, 0, 0, COND_SATISFIED}, {116, 1, 0, 0, COND_INCREASING},
        {140, 1, 0, 0, COND_MAINTAINING}, {141, 1, 1, 0, COND_INCREASING},
        {151, 1, 1, 1, COND_INCREASING}, {151, 1, 1, 1, COND_MAINTAINING},
        // Each demand holds at its cut-out and ends below it: fan 135, pump 120, louver 105.
        {135, 1, 1, 1, COND_MAINTAINING}, {134, 1, 1, 0, COND_DECREASING}, {120, 1, 1, 0, COND_MAINTAINING},
        {119, 1, 0, 0, COND_DECREASING}, {105, 1, 0, 0, COND_MAINTAINING}, {104, 0, 0, 0, COND_DECREASING},
        {104, 0, 0, 0, COND_SATISFIED},
    };
    for (const step& s : steps) {
        Pressure(s.psi);
        Go(1);
        EXPECT_EQ(Point(rfcd_evap_louver, 1), s.louver) << s.psi;
        EXPECT_EQ(Pump_relay(1), s.pump) << s.psi;
        EXPECT_EQ(Point(rfcd_fan_outp, 1, 1), s.fan) << s.psi;
        EXPECT_EQ(Status(), s.algo) << s.psi;
    }
    ASSERT_EQ(Db_putval(2, digi_override_status, rfcd_evap_louver, 1), AOK);
    Set_point(rfcd_evap_louver, 1, 1);
    Go(1);
    EXPECT_EQ(Status_of(rfcd_evap_louver_status, 1), LOUVER_MANUAL_ON);
}

// On the drop-leg temperature the louver and the pump take their own temperature points:
// louver 65 and 60, pump 70 and 65; each holds at its cut-in going up and at its cut-out going
// down.
TEST_F(Evap, LouverAndPumpOnTheDropLegPoints)
{
    Set(rfcd_cntl_sensor_type, COND_SENSOR_DROPLEG_TEMP, 1);
    Wire(rfcd_dleg_temp, 1);
    const struct {
        float t;
        int louver, pump;
    } steps[] = {
        {65, 0, 0}, {66, 1, 0}, {70, 1, 0}, {71, 1, 1}, {65, 1, 1}, {64, 1, 0}, {60, 1, 0}, {59, 0, 0},
    };
    for (const auto& s : steps) {
        Set_sensor(rfcd_dleg_temp, s.t, 1);
        Go(1);
        EXPECT_EQ(Point(rfcd_evap_louver, 1), s.louver) << s.t;
        EXPECT_EQ(Pump_relay(1), s.pump) << s.t;
    }
}

// A two-speed fan (fan 1 low, fan 2 high; points 150/135 and 170/155) with 10-second pauses:
// going up both relays stay off 10 s before both speeds run; going down both stay off 10 s
// before the low speed starts; each speed holds at its cut-out. With two motors the low speed
// is off while the high one runs.
TEST_F(Evap, TwoSpeedPauses)
{
    Set(rfcd_fan_style, 2, 1);
    Set(rfcd_evap_louver_cntl_enabl, 0, 1);
    Set(rfcd_evap_num_of_pumps, 0, 1);
    Fans(2);
    Setf(rfcd_fan_ci_sp, 170.0f, 1, 2);
    Setf(rfcd_fan_co_sp, 155.0f, 1, 2);
    struct step {
        float psi;
        int seconds;
        const char* relays;
    };
    const step steps[] = {
        {155, 1, "10"}, {175, 1, "00"}, {175, 9, "00"}, {175, 1, "11"}, {175, 5, "11"},
        {155, 1, "11"}, {152, 1, "00"}, {152, 9, "00"}, {152, 1, "10"}, {135, 1, "10"}, {130, 1, "00"},
    };
    for (const step& s : steps) {
        Pressure(s.psi);
        Go(s.seconds);
        EXPECT_EQ(Relays(2), s.relays) << s.psi << " for " << s.seconds;
    }
    EXPECT_EQ(Status(), COND_DECREASING);
    Go(1);
    EXPECT_EQ(Status(), COND_SATISFIED);

    // A fall below the low speed's cut-out drops a pause under way: a demand right after it
    // starts the low speed at once.
    Pressure(175);
    Go(11);
    ASSERT_EQ(Relays(2), "11");
    Pressure(152);
    Go(1);
    ASSERT_EQ(Relays(2), "00");
    Pressure(130);
    Go(1);
    Pressure(165);
    Go(1);
    EXPECT_EQ(Relays(2), "10");

    Set(rfcd_evap_fan_motor_cnt, 2, 1);
    Pressure(175);
    Go(10);
    EXPECT_EQ(Relays(2), "00");
    Go(1);
    EXPECT_EQ(Relays(2), "01");
}

// An air-cooled rack with a two-speed fan runs the same two-speed logic.
TEST_F(Evap, AirCooledTwoSpeedFan)
{
    Set(rfcd_cond_style, 1, 1);
    Set(rfcd_fan_style, 2, 1);
    Set(rfcd_evap_fan_to_hi_delay, 0, 1);
    Fans(2);
    Pressure(165);
    Go(1);
    EXPECT_EQ(Relays(2), "11");
}

// A pump proof still missing 300 s after the start: "On-No Response", the pump alarm and the
// other pump takes over; while that one gives no proof either, the first pump is tried again
// after 100 passes; a pump that proves ends the retry.
TEST_F(Evap, PumpProofFailureSwitchesAndRetries)
{
    Set(rfcd_evap_louver_cntl_enabl, 0, 1);
    Wire(rfcd_evap_pump_inp, 1, 1);
    Wire(rfcd_evap_pump_inp, 1, 2);
    Pressure(145);
    Go(1);
    EXPECT_EQ(Pump_status(1), PUMP_TURNING_ON_VFY);
    Go(300);
    EXPECT_EQ(Pump_status(1), PUMP_TURNING_ON_VFY);
    EXPECT_EQ(Report_count(ALARM_WATER_PUMP_FAIL, 1, 1), 0);
    Go(1);
    EXPECT_EQ(Pump_status(1), PUMP_ON_NO_RESPONSE);
    EXPECT_EQ(Last_report(ALARM_WATER_PUMP_FAIL, 1, 1), 0.0);
    EXPECT_EQ(Pump_relay(1), 0);
    EXPECT_EQ(lead_pump[0], 1);
    Go(100);
    EXPECT_EQ(Pump_relay(2), 1);
    EXPECT_EQ(Pump_status(2), PUMP_TURNING_ON_VFY);
    EXPECT_EQ(lead_pump[0], 1);
    Go(1);  // the 101st pass since the failure
    EXPECT_EQ(lead_pump[0], 0);
    EXPECT_EQ(Pump_relay(2), 0);
    EXPECT_EQ(Pump_relay(1), 1);
    EXPECT_EQ(pump_switched_on_no_proof[0], 0);

    Set_point(rfcd_evap_pump_inp, 1, 1, 1);
    Go(2);
    EXPECT_EQ(Pump_status(1), PUMP_ON);
    EXPECT_EQ(Last_report(ALARM_WATER_PUMP_FAIL, 1, 1), 1.0);
}

// Flow lost with monitoring on: "Pump On-No Flow", the flow alarm and one switch of pumps; the
// pumps are not switched again until the flow has returned.
TEST_F(Evap, WaterFlowLostSwitchesOnce)
{
    Set(rfcd_evap_louver_cntl_enabl, 0, 1);
    Set(rfcd_evap_water_flow_mntr, 1, 1);
    Wire(rfcd_digi_evap_flow, 1);
    Pressure(145);
    Go(2);
    EXPECT_EQ(Pump_status(1), PUMP_ON_NO_FLOW);
    EXPECT_EQ(Last_report(ALARM_NO_WATER_FLOW, 1, 0), 0.0);
    EXPECT_EQ(lead_pump[0], 1);
    Go(2);
    EXPECT_EQ(Pump_status(2), PUMP_ON_NO_FLOW);
    EXPECT_EQ(lead_pump[0], 1);  // no second switch
    Go(4);
    EXPECT_EQ(lead_pump[0], 1);
    Set_point(rfcd_digi_evap_flow, 1, 1);
    Go(2);
    EXPECT_EQ(Pump_status(2), PUMP_ON);
    EXPECT_EQ(Last_report(ALARM_NO_WATER_FLOW, 1, 0), 1.0);
    EXPECT_EQ(no_water_flow_alarm[0], 0);
}

// Daily rotation in the first 10 seconds of the day, once; a single pump never changes.
TEST_F(Evap, DailyRotation)
{
    const std::pair<int32_t, int> steps[] = {{5, 1}, {6, 1}, {86351, 1}, {3, 0}};
    for (const auto& [second, lead] : steps) {
        Set(syst_current_day_sec, second);
        Go(1);
        EXPECT_EQ(lead_pump[0], lead) << second;
    }
    Set(rfcd_evap_num_of_pumps, 1, 1);
    Set(syst_current_day_sec, 86351);
    Go(1);
    Set(syst_current_day_sec, 2);
    Go(1);
    EXPECT_EQ(lead_pump[0], 0);
}

// Phase loss shuts the condenser down with status 5: louver, pump and fan off.
TEST_F(Evap, PhaseLossShutsDown)
{
    Wire(rfrk_phloss, 1);
    Pressure(200);
    Go(2);
    ASSERT_EQ(Pump_relay(1), 1);
    Set_point(rfrk_phloss, 1, 1);
    Go(1);
    EXPECT_EQ(Status(), COND_SHUTDOWN_ON_ERROR);
    EXPECT_EQ(Pump_relay(1), 0);
    EXPECT_EQ(Pump_status(1), PUMP_OFF);
    EXPECT_EQ(Point(rfcd_evap_louver, 1), 0);
    EXPECT_EQ(Point(rfcd_fan_outp, 1, 1), 0);
}

// A multi-fan evaporative condenser stages its fans as an air-cooled one and adds louver and
// pump.
TEST_F(Evap, MultiFanStagesLikeAirCooled)
{
    Set(rfcd_fan_style, 1, 1);
    Fans(4);
    Pressure(165);
    Go(1);
    EXPECT_EQ(Relays(), "1100");
    EXPECT_EQ(Point(rfcd_evap_louver, 1), 1);
    EXPECT_EQ(Pump_relay(1), 1);
}

}  // namespace
}  // namespace cond_test

}  // namespace evap_condenser_test_file
