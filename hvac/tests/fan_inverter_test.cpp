// The supply fan inverter: the fault machine (resets, then bypass, cleared from the fan screen),
// the reset count cleared after 12 hours, the PI speed control and the stepped speed control;
// a drive on the device network (kind 3) run, reset and bypassed through its own values.
#include <gtest/gtest.h>

#include "Database/board_points.h"
#include "hvac/fan_inverter.h"
#include "hvac/supply_fan.h"
#include "hvac/tests/air_fixture.h"
#include "hvac/unit_steps.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace fan_inverter_test_file {

namespace {

using hvac_test::Air_fixture;
using hvac_test::Last_report;
using hvac_test::Report_count;

constexpr int ALARM_FAN_HI_RESETS = 64;
constexpr int ALARM_FAN_INV_FAILURE = 65;

// A continuous fan on an inverter (kind 2) with every relay, its fault and proof inputs and
// its analog speed output.
class Fan_inverter : public Air_fixture {
protected:
    void SetUp() override
    {
        Air_fixture::SetUp();
        ASSERT_EQ(Db_putval(HVAC_FAN_INVERTER, hvfn_fan_type, 1), AOK);
        fan = Relay(hvfn_outp, 1);
        run = Relay(hvfn_inv_run, 1);
        reset = Relay(hvfn_inv_reset, 1);
        bypass = Relay(hvfn_inv_bypass, 1);
        fault = Input(hvfn_inv_fault, 1);
        proof = Input(hvfn_inv_proof, 1);
        speed = Output(hvfn_inv_speed, 1);
    }
    static int Override(int bp) { return Db_getval(digi_override_status, BPINDEX, bp); }

    int fan = 0, run = 0, reset = 0, bypass = 0, fault = 0, proof = 0, speed = 0;
};

TEST_F(Fan_inverter, ResetsThenBypassThenClearedFromTheScreen)
{
    Set(proof, 1);
    Start();
    Seconds(5);
    ASSERT_EQ(Fan_status(), FAN_RUNNING);
    ASSERT_EQ(Value(run), 1);
    EXPECT_FLOAT_EQ(Db_getfval(hvfn_inv_percentage, 1), 50.0f) << "idle unit: the minimum speed";
    EXPECT_FLOAT_EQ(Analog(speed), 50.0f);

    // A fault that stays: three resets, each holding the reset relay for 300 s, one pass apart
    // from the run that follows; the fourth fault goes to bypass.
    Set(fault, 1);
    for (int n = 1; n <= 3; ++n) {
        Seconds(1);
        SCOPED_TRACE(n);
        EXPECT_EQ(hvac_inv_state[1], INV_RESETTING);
        EXPECT_EQ(Db_getval(hvfn_inv_num_resets, 1), n);
        EXPECT_EQ(Fan_status(), FAN_INVERTER_RESET);
        EXPECT_EQ(Value(reset), 1);
        EXPECT_EQ(Value(run), 0);
        EXPECT_FLOAT_EQ(Analog(speed), 0.0f);
        Seconds(300);
        EXPECT_EQ(Value(reset), 1);
        Seconds(1);
        EXPECT_EQ(hvac_inv_state[1], INV_NORMAL);
        EXPECT_EQ(Value(reset), 0);
        EXPECT_EQ(Value(run), 1);
        EXPECT_EQ(Fan_status(), FAN_RUNNING);
    }
    Seconds(1);
    EXPECT_EQ(hvac_inv_state[1], INV_BYPASS);
    EXPECT_EQ(Fan_status(), FAN_BYPASS);
    EXPECT_EQ(Value(bypass), 1);
    EXPECT_EQ(Override(bypass), 1);
    EXPECT_EQ(Db_getval(hvfn_inv_bypass_stat, 1), 1);
    EXPECT_EQ(Value(fan), 1) << "the fan runs on mains";
    EXPECT_EQ(Value(run), 0);
    EXPECT_EQ(Db_getval(hvfn_inv_num_resets, 1), 3);
    Seconds(1);
    EXPECT_EQ(Last_report(ALARM_FAN_INV_FAILURE, 1), 1);
    Seconds(600);
    EXPECT_EQ(hvac_inv_state[1], INV_BYPASS) << "bypass holds until cleared";

    // The fan screen clears the bypass.
    Set(fault, 0);
    ASSERT_EQ(Db_putval(2, hvfn_inv_bypass_stat, 1), AOK);
    Seconds(1);
    EXPECT_EQ(hvac_inv_state[1], INV_NORMAL);
    EXPECT_EQ(Value(bypass), 0);
    EXPECT_EQ(Override(bypass), 0);
    EXPECT_EQ(Db_getval(hvfn_inv_bypass_stat, 1), 0);
    EXPECT_EQ(Db_getval(hvfn_inv_num_resets, 1), 0);
    EXPECT_EQ(Last_report(ALARM_FAN_INV_FAILURE, 1), 0);
    EXPECT_EQ(Last_report(ALARM_FAN_HI_RESETS, 1), 0);
    Seconds(1);
    EXPECT_EQ(Fan_status(), FAN_RUNNING);
    EXPECT_EQ(Value(run), 1);
}

// Each reset is counted for the high-resets alarm within its entry's window: the ring of reset
// times is kept from one reset to the next.
TEST_F(Fan_inverter, ResetsAreCountedInTheWindowOfTheirAlarmEntry)
{
    constexpr int ENTRY = 5;
    ASSERT_EQ(Db_putval(ENTRY, almh_fan_hi_resets, 1), AOK);
    ASSERT_EQ(Db_putval(1, acfg_time_unit, ENTRY + 1), AOK);  // minutes
    ASSERT_EQ(Db_putval(10, acfg_time_count, ENTRY + 1), AOK);
    Set(proof, 1);
    Start();
    Seconds(5);
    Set(fault, 1);
    // Resets 302 s apart at ten in the morning (the fixture runs no clock task, so the time of
    // day is set by hand): the third finds the first more than ten minutes back.
    const int counts[] = {1, 2, 2};
    for (int n = 0; n < 3; ++n) {
        ASSERT_EQ(Db_putval(36000 + 302 * n, syst_current_day_sec), AOK);
        Seconds(1);
        SCOPED_TRACE(n);
        EXPECT_EQ(Db_getval(almh_cyc_fan_count, 1), counts[n]);
        EXPECT_EQ(Last_report(ALARM_FAN_HI_RESETS, 1), counts[n]);
        Seconds(301);
    }
    for (const std::string& line : Log()) EXPECT_EQ(line.find("ERROR(DIM)"), std::string::npos) << line;
}

TEST_F(Fan_inverter, MissingProofAfterTheRunCommand)
{
    ASSERT_EQ(Db_putval(0, hvfn_inv_max_resets, 1), AOK);
    Start();
    // The run relay goes on in the first pass and the proof delay (15 s) starts with it; no
    // proof comes, and with no resets allowed the fan goes to bypass without proof.
    Seconds(15);
    EXPECT_EQ(hvac_inv_state[1], INV_WAIT_PROOF);
    Seconds(1);
    EXPECT_EQ(hvac_inv_state[1], INV_BYPASS);
    EXPECT_EQ(Fan_status(), FAN_BYPASS_NO_PROOF);
    EXPECT_EQ(Value(bypass), 1);
}

TEST_F(Fan_inverter, ResetCountClearsAfterTwelveHours)
{
    Set(proof, 1);
    Start();
    Seconds(2);
    Set(fault, 1);
    Seconds(1);
    Set(fault, 0);
    Seconds(301);
    ASSERT_EQ(hvac_inv_state[1], INV_NORMAL);
    ASSERT_EQ(Db_getval(hvfn_inv_num_resets, 1), 1);
    Seconds(43200);
    EXPECT_EQ(Db_getval(hvfn_inv_num_resets, 1), 1);
    Seconds(1);
    EXPECT_EQ(Db_getval(hvfn_inv_num_resets, 1), 0);
}

// A continuous fan on a drive of the device network (kind 3): the drive at board point 6 on node
// 51 (the first drive address 50 + unit 1) runs, faults and is reset through its own values, and
// the bypass relay takes over when the resets are used up or the drive cannot be reached.
class Network_drive_fan : public Air_fixture {
protected:
    static constexpr int DRIVE_BP = 6, DRIVE_NODE = 51, DRIVE_TYPE = 8;
    void SetUp() override
    {
        Air_fixture::SetUp();
        ASSERT_EQ(Db_putval(HVAC_FAN_NETWORK_DRIVE, hvfn_fan_type, 1), AOK);
        Db_putval(0, point_type_rec[DRIVE_TYPE].pnum[0], BPINDEX, DRIVE_BP);
        ASSERT_EQ(Db_putval(DRIVE_NODE, point_type_rec[DRIVE_TYPE].pnum[0], BPINDEX, DRIVE_BP), AOK);
        ASSERT_EQ(Db_putval(DRIVE_BP, hvfn_inv_vfx, 1), AOK);
        ASSERT_EQ(Db_putval(1, dbsy_node_status, DRIVE_TYPE + 1, DRIVE_NODE), AOK);
        fan = Relay(hvfn_outp, 1);
        bypass = Relay(hvfn_inv_bypass, 1);
    }
    static int Drive(uint16_t pnum) { return Db_getval(pnum, BPINDEX, DRIVE_BP); }
    static void Drive_status(int bits) { ASSERT_EQ(Db_putval(bits, octl_vfx_drv_status_in, BPINDEX, DRIVE_BP), AOK); }

    int fan = 0, bypass = 0;
};

TEST_F(Network_drive_fan, TheDriveRunsIsResetAndGoesToBypass)
{
    Drive_status(0x04);  // running
    Start();
    Seconds(5);
    ASSERT_EQ(Fan_status(), FAN_RUNNING);
    EXPECT_EQ(Drive(octl_vfx_run), 1);
    EXPECT_FLOAT_EQ(Db_getfval(hvfn_inv_percentage, 1), 50.0f) << "idle unit: the minimum speed";
    EXPECT_EQ(Value(bypass), 0);

    // The drive reports a fault (bit 0): its reset value is held for 300 s, then it runs again.
    Drive_status(0x05);
    Seconds(1);
    EXPECT_EQ(hvac_inv_state[1], INV_RESETTING);
    EXPECT_EQ(Drive(octl_vfx_reset), 1);
    EXPECT_EQ(Db_getval(hvfn_inv_num_resets, 1), 1);
    EXPECT_EQ(Fan_status(), FAN_INVERTER_RESET);
    Drive_status(0x04);
    Seconds(300);
    EXPECT_EQ(Drive(octl_vfx_reset), 1);
    Seconds(1);
    EXPECT_EQ(hvac_inv_state[1], INV_NORMAL);
    EXPECT_EQ(Drive(octl_vfx_reset), 0);
    EXPECT_EQ(Drive(octl_vfx_run), 1);

    // The device network idle and the drive's node silent: with a bypass relay that is a fault;
    // with no reset left the fan goes to bypass on mains.
    ASSERT_EQ(Db_putval(1, hvfn_inv_max_resets, 1), AOK);
    ASSERT_EQ(Db_putval(255, syst_io_network_status), AOK);
    Seconds(3);
    EXPECT_EQ(hvac_inv_state[1], INV_NORMAL) << "the node still answers";
    ASSERT_EQ(Db_putval(0, dbsy_node_status, DRIVE_TYPE + 1, DRIVE_NODE), AOK);
    Seconds(1);
    EXPECT_EQ(hvac_inv_state[1], INV_BYPASS);
    EXPECT_EQ(Fan_status(), FAN_BYPASS);
    EXPECT_EQ(Value(bypass), 1);
    EXPECT_EQ(Db_getval(digi_override_status, BPINDEX, bypass), 1);
    EXPECT_EQ(Value(fan), 1);
    EXPECT_EQ(Db_getval(hvfn_inv_bypass_stat, 1), 1);
}

// Without a bypass relay a silent drive is no fault: the fan stays on the drive.
TEST_F(Network_drive_fan, ASilentDriveWithoutABypassRelayIsNoFault)
{
    ASSERT_EQ(Db_putval(0, hvfn_inv_bypass, 1), AOK);
    Drive_status(0x04);
    Start();
    Seconds(5);
    ASSERT_EQ(Db_putval(255, syst_io_network_status), AOK);
    ASSERT_EQ(Db_putval(0, dbsy_node_status, DRIVE_TYPE + 1, DRIVE_NODE), AOK);
    Seconds(5);
    EXPECT_EQ(hvac_inv_state[1], INV_NORMAL);
    EXPECT_EQ(Db_getval(hvfn_inv_num_resets, 1), 0);
    EXPECT_EQ(Drive(octl_vfx_run), 1);
}

// The stepped control from the speed output's value, worked by hand: a cooling target of
// 60.0 with the default steps (up 5 %, down 2 %), holding from 60.0 to 60.5; cooling limits
// 60..90 %, overall 50..100 %.
TEST_F(Fan_inverter, SteppedSpeedFollowsTheSupplyAir)
{
    hvac_test::Hvac_fixture::One_current_unit();
    hvac_fan_type = HVAC_FAN_INVERTER;
    ASSERT_EQ(Db_putval(0, hvfn_inv_use_pid, 1), AOK);
    ASSERT_EQ(Db_putfval(60.0f, hvfn_cool_rampup_trgt_lat, 1), AOK);
    ASSERT_EQ(Db_putfval(60.0f, hvcl_fan_speed_min, 1), AOK);
    ASSERT_EQ(Db_putfval(90.0f, hvcl_fan_speed_max, 1), AOK);
    ASSERT_EQ(Db_putval(1, hvac_num_supp_sensors, 1), AOK);
    const int supply = Sensor_at(60.0f, hvac_supply_air_snsr, 1, 1);
    const struct {
        int status;
        float output, supply;
        float demand;  // tenths of a percent
    } cases[] = {
        {HVAC_STATUS_COOLING, 70.0f, 59.0f, 750.0f},
        {HVAC_STATUS_COOLING, 70.0f, 60.6f, 680.0f},
        {HVAC_STATUS_COOLING, 70.0f, 60.0f, 700.0f},
        {HVAC_STATUS_COOLING, 70.0f, 60.5f, 700.0f},
        {HVAC_STATUS_COOL_STARTING, 88.0f, 55.0f, 900.0f},   // the cooling maximum
        {HVAC_STATUS_COOL_STOPPING, 61.0f, 65.0f, 600.0f},   // the cooling minimum
        {HVAC_STATUS_NORMAL, 70.0f, 59.0f, 500.0f},          // idle: the overall minimum
        {HVAC_STATUS_SMOKE, 70.0f, 59.0f, 700.0f},           // other statuses: the output's
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(c.status, hvac_status, 1), AOK);
        Set_analog(speed, c.output);
        Set_analog(supply, c.supply);
        Hvac_fan_speed(1);
        EXPECT_FLOAT_EQ(hvac_fan_speed_cmd, c.demand) << c.status << " " << c.supply;
    }
    // Without a supply sensor: the mode's maximum.
    Set_analog(supply, 60.0f);
    ASSERT_EQ(Db_putval(1, anlg_value_error, BPINDEX, supply), AOK);
    ASSERT_EQ(Db_putval(HVAC_STATUS_COOLING, hvac_status, 1), AOK);
    Hvac_fan_speed(1);
    EXPECT_FLOAT_EQ(hvac_fan_speed_cmd, 900.0f);
}

// The stepped control while dehumidifying and heating, worked by hand from the output's value:
// dehumidifying target 45.0 (holding to 45.5) clamped to its own limits (55..80 %, with heat on
// 65..95 %); heating target 75.0 (holding to 75.5) with no clamp of its own, only the overall
// 50..100 %; the ambient lockout leaves the output's value.
TEST_F(Fan_inverter, SteppedSpeedWhileDehumidifyingAndHeating)
{
    hvac_test::Hvac_fixture::One_current_unit();
    hvac_fan_type = HVAC_FAN_INVERTER;
    ASSERT_EQ(Db_putval(0, hvfn_inv_use_pid, 1), AOK);
    ASSERT_EQ(Db_putfval(45.0f, hvfn_dhum_rampup_trgt_lat, 1), AOK);
    ASSERT_EQ(Db_putfval(75.0f, hvfn_heat_rampup_trgt_lat, 1), AOK);
    ASSERT_EQ(Db_putfval(55.0f, hvdh_fan_speed_min, 1), AOK);
    ASSERT_EQ(Db_putfval(80.0f, hvdh_fan_speed_max, 1), AOK);
    ASSERT_EQ(Db_putfval(65.0f, hvdh_fan_speed_min_hr, 1), AOK);
    ASSERT_EQ(Db_putfval(95.0f, hvdh_fan_speed_max_hr, 1), AOK);
    ASSERT_EQ(Db_putfval(70.0f, hvht_fan_speed_min, 1), AOK);
    ASSERT_EQ(Db_putfval(85.0f, hvht_fan_speed_max, 1), AOK);
    ASSERT_EQ(Db_putval(1, hvac_num_supp_sensors, 1), AOK);
    const int supply = Sensor_at(60.0f, hvac_supply_air_snsr, 1, 1);
    const struct {
        const char* what;
        int status, heat_status;
        float output, supply;
        float demand;  // tenths of a percent
    } cases[] = {
        {"dehumidifying, colder: up, to its maximum", HVAC_STATUS_DEHUMIDIFYING, 4, 78.0f, 44.0f, 800.0f},
        {"dehumidifying with heat on: up, within its maximum", HVAC_STATUS_DEHUMIDIFYING, 7, 78.0f, 44.0f, 830.0f},
        {"dehumidifying, warmer: down, within its minimum", HVAC_STATUS_DEHUMIDIFYING, 4, 60.0f, 46.0f, 580.0f},
        {"dehumidifying with heat on: down, to its minimum", HVAC_STATUS_DEHUMIDIFYING, 7, 60.0f, 46.0f, 650.0f},
        {"dehumidifying, in the band: held", HVAC_STATUS_DEHUMIDIFYING, 4, 70.0f, 45.5f, 700.0f},
        {"heating, colder: up past the heating maximum", HVAC_STATUS_HEATING, 4, 90.0f, 74.0f, 950.0f},
        {"heating ending, warmer: down past the heating minimum", HVAC_STATUS_HEAT_STOPPING, 4, 60.0f, 80.0f, 580.0f},
        {"ambient lockout: the output's value", HVAC_STATUS_AMBIENT_LOCKOUT, 4, 60.0f, 80.0f, 600.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Db_putval(c.status, hvac_status, 1), AOK);
        ASSERT_EQ(Db_putval(c.heat_status, hvac_heat_status, 1, 1), AOK);
        Set_analog(speed, c.output);
        Set_analog(supply, c.supply);
        Hvac_fan_speed(1);
        EXPECT_FLOAT_EQ(hvac_fan_speed_cmd, c.demand);
    }
}

// PI control while heating runs the other way: a supply air warmer than the heating target
// raises the speed, within the heating limits; a colder one leaves it at the heating minimum.
// Dehumidifying with heat on and no supply sensor asks for the plain dehumidifying maximum.
TEST_F(Fan_inverter, PiSpeedWhileHeatingAndDehumidifying)
{
    hvac_test::Hvac_fixture::One_current_unit();
    hvac_fan_type = HVAC_FAN_INVERTER;
    ASSERT_EQ(Db_putfval(75.0f, hvfn_heat_rampup_trgt_lat, 1), AOK);
    ASSERT_EQ(Db_putfval(60.0f, hvht_fan_speed_min, 1), AOK);
    ASSERT_EQ(Db_putfval(80.0f, hvht_fan_speed_max, 1), AOK);
    ASSERT_EQ(Db_putval(1, hvac_num_supp_sensors, 1), AOK);
    const int supply = Sensor_at(65.0f, hvac_supply_air_snsr, 1, 1);
    Init_temp_pi(&hvac_fan_pi[1]);
    ASSERT_EQ(Db_putval(HVAC_STATUS_HEATING, hvac_status, 1), AOK);
    for (int pass = 0; pass < 10; ++pass) {
        Hvac_fan_speed(1);
        EXPECT_FLOAT_EQ(hvac_fan_speed_cmd, 600.0f) << "colder than the heating target, pass " << pass;
    }
    EXPECT_EQ(hvac_fan_pi[1].reverse, 1);
    Set_analog(supply, 85.0f);
    float last = 600.0f;
    for (int pass = 0; pass < 20; ++pass) {
        Hvac_fan_speed(1);
        EXPECT_GE(hvac_fan_speed_cmd, last) << pass;
        EXPECT_LE(hvac_fan_speed_cmd, 800.0f) << pass;
        last = hvac_fan_speed_cmd;
    }
    EXPECT_GT(last, 600.0f) << "warmer than the heating target: faster";

    ASSERT_EQ(Db_putfval(70.0f, hvdh_fan_speed_max, 1), AOK);
    ASSERT_EQ(Db_putfval(95.0f, hvdh_fan_speed_max_hr, 1), AOK);
    ASSERT_EQ(Db_putval(7, hvac_heat_status, 1, 1), AOK);
    ASSERT_EQ(Db_putval(1, anlg_value_error, BPINDEX, supply), AOK);
    ASSERT_EQ(Db_putval(HVAC_STATUS_DEHUMIDIFYING, hvac_status, 1), AOK);
    Hvac_fan_speed(1);
    EXPECT_FLOAT_EQ(hvac_fan_speed_cmd, 700.0f);
    EXPECT_EQ(hvac_fan_pi[1].off, 1);
    EXPECT_EQ(hvac_fan_pi[1].reverse, 0);
}

// A unit held by the cooling lockout (status 20) runs the PI as heating: the heating target, the
// heating limits and the reverse sense, from a fresh PI object. The cooling and dehumidifying
// targets and limits are set apart from the heating ones so that a wrong mode shows: a supply
// air of 65.0 F lies above the cooling target (cooling would hold its 52 % minimum) and below
// the heating target (heating holds its 60 % minimum); 95.0 F drives heating to its 80 % maximum
// (cooling would hold 52 %).
TEST_F(Fan_inverter, PiSpeedInTheCoolingLockoutFollowsTheHeatingRule)
{
    hvac_test::Hvac_fixture::One_current_unit();
    hvac_fan_type = HVAC_FAN_INVERTER;
    ASSERT_EQ(Db_putfval(55.0f, hvfn_cool_rampup_trgt_lat, 1), AOK);
    ASSERT_EQ(Db_putfval(52.0f, hvcl_fan_speed_min, 1), AOK);
    ASSERT_EQ(Db_putfval(70.0f, hvcl_fan_speed_max, 1), AOK);
    ASSERT_EQ(Db_putfval(45.0f, hvfn_dhum_rampup_trgt_lat, 1), AOK);
    ASSERT_EQ(Db_putfval(54.0f, hvdh_fan_speed_min, 1), AOK);
    ASSERT_EQ(Db_putfval(92.0f, hvdh_fan_speed_max, 1), AOK);
    ASSERT_EQ(Db_putfval(75.0f, hvfn_heat_rampup_trgt_lat, 1), AOK);
    ASSERT_EQ(Db_putfval(60.0f, hvht_fan_speed_min, 1), AOK);
    ASSERT_EQ(Db_putfval(80.0f, hvht_fan_speed_max, 1), AOK);
    ASSERT_EQ(Db_putval(1, hvac_num_supp_sensors, 1), AOK);
    const int supply = Sensor_at(65.0f, hvac_supply_air_snsr, 1, 1);
    Init_temp_pi(&hvac_fan_pi[1]);
    ASSERT_EQ(Db_putval(HVAC_STATUS_AMBIENT_LOCKOUT, hvac_status, 1), AOK);

    for (int pass = 0; pass < 5; ++pass) {
        Hvac_fan_speed(1);
        EXPECT_FLOAT_EQ(hvac_fan_speed_cmd, 600.0f) << "colder than the heating target, pass " << pass;
    }
    EXPECT_EQ(hvac_fan_pi[1].off, 0);
    EXPECT_EQ(hvac_fan_pi[1].reverse, 1);
    EXPECT_FLOAT_EQ(hvac_fan_pi[1].setpoint, 75.0f);
    EXPECT_FLOAT_EQ(hvac_fan_pi[1].output_min, 60.0f);
    EXPECT_FLOAT_EQ(hvac_fan_pi[1].output_max, 80.0f);

    Set_analog(supply, 95.0f);
    float last = 600.0f;
    for (int pass = 0; pass < 600 && last < 800.0f; ++pass) {
        Hvac_fan_speed(1);
        ASSERT_GE(hvac_fan_speed_cmd, last) << pass;
        last = hvac_fan_speed_cmd;
    }
    EXPECT_FLOAT_EQ(last, 800.0f) << "warmer than the heating target: up to the heating maximum";
    Hvac_fan_speed(1);
    EXPECT_FLOAT_EQ(hvac_fan_speed_cmd, 800.0f) << "and held there";

    // Without a supply sensor: the heating maximum, the PI switched off.
    ASSERT_EQ(Db_putval(1, anlg_value_error, BPINDEX, supply), AOK);
    hvac_fan_speed_cmd = 0.0f;
    Hvac_fan_speed(1);
    EXPECT_FLOAT_EQ(hvac_fan_speed_cmd, 800.0f);
    EXPECT_EQ(hvac_fan_pi[1].off, 1);
}

// Heat counts as on for the dehumidifying limits when stage 1 of heat reclaim is in 7, 8, 9, 10,
// 15 or 16, or stage 1 of auxiliary heat in 7, 8, 9, 15 or 16 (10 is not among them); the second
// stages do not count.
TEST_F(Fan_inverter, HeatActiveFromTheFirstStages)
{
    hvac_test::Hvac_fixture::One_current_unit();
    const struct {
        int reclaim1, aux1, reclaim2, aux2;
        bool active;
    } cases[] = {
        {10, 0, 0, 0, true},  {16, 0, 0, 0, true},  {7, 0, 0, 0, true},   {11, 0, 0, 0, false},
        {6, 0, 0, 0, false},  {0, 10, 0, 0, false}, {0, 15, 0, 0, true},  {0, 9, 0, 0, true},
        {0, 17, 0, 0, false}, {0, 0, 8, 8, false},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Db_putval(c.reclaim1, hvac_heat_status, 1, 1), AOK);
        ASSERT_EQ(Db_putval(c.aux1, hvac_aux_heat_status, 1, 1), AOK);
        ASSERT_EQ(Db_putval(c.reclaim2, hvac_heat_status, 1, 2), AOK);
        ASSERT_EQ(Db_putval(c.aux2, hvac_aux_heat_status, 1, 2), AOK);
        EXPECT_EQ(Hvac_heat_active(), c.active) << c.reclaim1 << " " << c.aux1 << " " << c.reclaim2 << " " << c.aux2;
    }
}

// PI control while cooling: a supply air colder than its target raises the speed pass by pass,
// within the cooling limits; without a supply sensor the demand is the cooling maximum, then
// the overall clamp. In the output stage the written percentage never exceeds the maximum.
TEST_F(Fan_inverter, PiSpeedWhileCooling)
{
    hvac_test::Hvac_fixture::One_current_unit();
    hvac_fan_type = HVAC_FAN_INVERTER;
    ASSERT_EQ(Db_putfval(55.0f, hvfn_cool_rampup_trgt_lat, 1), AOK);
    ASSERT_EQ(Db_putfval(50.0f, hvcl_fan_speed_min, 1), AOK);
    ASSERT_EQ(Db_putfval(95.0f, hvcl_fan_speed_max, 1), AOK);
    ASSERT_EQ(Db_putfval(90.0f, hvfn_inv_speed_max, 1), AOK);
    ASSERT_EQ(Db_putval(1, hvac_num_supp_sensors, 1), AOK);
    const int supply = Sensor_at(50.0f, hvac_supply_air_snsr, 1, 1);
    Init_temp_pi(&hvac_fan_pi[1]);
    ASSERT_EQ(Db_putval(HVAC_STATUS_COOLING, hvac_status, 1), AOK);
    float last = 0;
    for (int pass = 0; pass < 20; ++pass) {
        Hvac_fan_speed(1);
        EXPECT_GE(hvac_fan_speed_cmd, last) << pass;
        EXPECT_GE(hvac_fan_speed_cmd, 500.0f);
        EXPECT_LE(hvac_fan_speed_cmd, 900.0f);
        last = hvac_fan_speed_cmd;
    }
    EXPECT_GT(last, 500.0f) << "colder than the target: faster";
    EXPECT_EQ(hvac_fan_pi[1].off, 0);
    EXPECT_FLOAT_EQ(hvac_fan_pi[1].measurement, 50.0f) << "kept in degrees F between passes";

    // Idle: the PI is off and the demand is the overall minimum.
    ASSERT_EQ(Db_putval(HVAC_STATUS_NORMAL, hvac_status, 1), AOK);
    Hvac_fan_speed(1);
    EXPECT_EQ(hvac_fan_pi[1].off, 1);
    EXPECT_FLOAT_EQ(hvac_fan_speed_cmd, 500.0f);

    // Cooling without a supply sensor: the cooling maximum 95 %, clamped to the overall 90 %.
    ASSERT_EQ(Db_putval(1, anlg_value_error, BPINDEX, supply), AOK);
    ASSERT_EQ(Db_putval(HVAC_STATUS_COOLING, hvac_status, 1), AOK);
    Hvac_fan_speed(1);
    EXPECT_FLOAT_EQ(hvac_fan_speed_cmd, 900.0f);

    // The output stage writes the demand, never above the maximum.
    hvac_fan_speed_cmd = 1000.0f;
    ASSERT_EQ(Db_putval(FAN_RUNNING, hvac_fan_status, 1), AOK);
    Hvac_fan_outputs();
    EXPECT_FLOAT_EQ(Db_getfval(hvfn_inv_percentage, 1), 90.0f);
    EXPECT_FLOAT_EQ(Analog(speed), 90.0f);
    EXPECT_EQ(Value(run), 1);
    EXPECT_EQ(Value(fan), 1);
}

// The PI's numbers while cooling, worked pass by pass from a fresh object: target 54.5 F and
// supply air 50.0 F are 12.5 C and 10.0 C, an error of 2.5; gain setting 8, integral time
// 240 s, a 30-second pass, limits 30 % to 100 %. Pass 1 starts from output 0 and gain 1:
// gain (8 x (6.25 / 11.25 / 3 + 0.7) x 0.5 x 9 + 1) / 10 = 3.2867, P = 8.217, clamped up to
// 30 %; the integral keeps 30 - P plus P x 30 / 154.29. Each further pass takes the new gain
// from the output before it. A supply air below -58 F (-50 C) is a sensor fault: the PI holds.
TEST_F(Fan_inverter, PiSpeedWorksInDegreesCWithItsGainAndIntegralTime)
{
    hvac_test::Hvac_fixture::One_current_unit();
    hvac_fan_type = HVAC_FAN_INVERTER;
    ASSERT_EQ(Db_putfval(54.5f, hvfn_cool_rampup_trgt_lat, 1), AOK);
    ASSERT_EQ(Db_putfval(30.0f, hvcl_fan_speed_min, 1), AOK);
    ASSERT_EQ(Db_putfval(100.0f, hvcl_fan_speed_max, 1), AOK);
    ASSERT_EQ(Db_putfval(20.0f, hvfn_inv_speed_min, 1), AOK);
    ASSERT_EQ(Db_putfval(100.0f, hvfn_inv_speed_max, 1), AOK);
    ASSERT_EQ(Db_putval(8, hvfn_inv_react_time, 1), AOK);
    ASSERT_EQ(Db_putval(30, syst_hvac_algo_interval), AOK);
    ASSERT_EQ(Db_putval(1, hvac_num_supp_sensors, 1), AOK);
    const int supply = Sensor_at(50.0f, hvac_supply_air_snsr, 1, 1);
    Init_temp_pi(&hvac_fan_pi[1]);
    ASSERT_EQ(Db_putval(HVAC_STATUS_COOLING, hvac_status, 1), AOK);
    const float expected[] = {300.0f, 369.49f, 412.30f, 450.34f};  // tenths of a percent
    for (float e : expected) {
        Hvac_fan_speed(1);
        EXPECT_NEAR(hvac_fan_speed_cmd, e, 0.05f);
    }
    Set_analog(supply, -60.0f);
    for (int pass = 0; pass < 2; ++pass) {
        Hvac_fan_speed(1);
        EXPECT_NEAR(hvac_fan_speed_cmd, 450.34f, 0.05f) << "held, pass " << pass;
    }
}

}  // namespace

}  // namespace fan_inverter_test_file
