// Anti-sweat heaters over the dew-point band (relay duty and analog percentage with its floor,
// the heater off in defrost) and subcooler valves staged by the liquid temperature within their
// minimum times and the compressors' proof.
#include <gtest/gtest.h>

#include <string>

#include "refrigeration/antisweat.h"
#include "refrigeration/tests/circuit_fixture.h"

namespace circuit_test {
// The names of this file are its own also where it is compiled in a batch with others.
namespace antisweat_subcooler_test_file {

namespace {

class Antisweat : public Circuit_fixture {
protected:
    void Heater_circuit(int digital_analog)
    {
        Plain_circuit(1);
        Set(rfct_antisweat_enable, 1, 1, 1);
        Set(rfct_antisweat_digi_anlg, digital_analog, 1, 1);
        if (digital_analog == 0) Wire(rfct_antisweat, 1, 1);
        else Wire(rfct_anlg_antisweat, 1, 1);
        Set(rfct_antisweat_cycle, 20, 1);
    }
    // A relay heater in its on phase (dew point 32.5: 300 s of each 1200 s) when a manual
    // defrost of a minute starts.
    void Heater_on_then_manual_defrost(int control_during_defrost)
    {
        Heater_circuit(0);
        Set(rfct_antisw_cntl_during_defr, control_during_defrost, 1, 1);
        Set(rfct_manual_defr_interval, 1, 1, 1);
        Setf(glob_calculated_dewpoint, 32.5f);
        Task_setup();
        Run(1201);
        ASSERT_EQ(Relay_of(rfct_antisweat, 1), 1);
        Set(rfct_manual_defr_state, 1, 1, 1);
        Run(1);
        ASSERT_EQ(Status(1), MANUAL);
    }
};

TEST_F(Antisweat, RelayIsOnForTheBandsShareOfEachCycle)
{
    const struct {
        float low;
        float high;
        float dewpoint;
        int on_seconds;  // of the 1200 s cycle
        int state;
    } rows[] = {
        {30.0f, 40.0f, 25.0f, 0, 0},    {30.0f, 40.0f, 30.0f, 0, 0},
        {30.0f, 40.0f, 32.5f, 300, 2},  {30.0f, 40.0f, 39.9f, 1188, 2},
        {30.0f, 40.0f, 45.0f, 1200, 1}, {40.0f, 35.0f, 40.0f, 0, 0},
        {40.0f, 35.0f, 40.1f, 1200, 1},
    };
    for (const auto& r : rows) {
        SetUp();
        Heater_circuit(0);
        Setf(rfct_low_as_setting, r.low, 1, 1);
        Setf(rfct_high_as_setting, r.high, 1, 1);
        Setf(glob_calculated_dewpoint, r.dewpoint);
        Task_setup();
        // The set-up spreads the first decisions over one cycle: one heater decides at its end.
        ASSERT_EQ(Countdown(1, CIRCUIT_CD_ANTISWEAT), 1200);
        Run(1199);
        const std::string why = "band " + std::to_string(r.low) + " to " + std::to_string(r.high) +
                                ", dew point " + std::to_string(r.dewpoint);
        EXPECT_EQ(Relay_of(rfct_antisweat, 1), 0) << why;
        int on = 0;
        for (int s = 0; s < 1200; ++s) {
            Run(1);
            if (s == 0) {
                EXPECT_EQ(Val(rfct_antisweat_state, 1, 1), r.state) << why;
                EXPECT_EQ(Val(rfct_antisweat_cycle_counter, 1, 1),
                          r.state == 2 ? r.on_seconds : 1200)
                    << why;
            }
            on += Relay_of(rfct_antisweat, 1);
        }
        EXPECT_EQ(on, r.on_seconds) << why;
        // The next cycle starts as the last one did.
        Run(1);
        EXPECT_EQ(Relay_of(rfct_antisweat, 1), r.on_seconds > 0 ? 1 : 0) << why;
    }
}

TEST_F(Antisweat, DefrostSwitchesTheHeaterOffAndANewCycleStartsAfterIt)
{
    Heater_on_then_manual_defrost(0);
    // The heater step runs before the circuit step: off from the next second on.
    Run(1);
    EXPECT_EQ(Relay_of(rfct_antisweat, 1), 0);
    EXPECT_EQ(Val(rfct_antisweat_state, 1, 1), 0);
    ASSERT_TRUE(Run_until_status(1, DRIP, 70));
    ASSERT_TRUE(Run_until_status(1, CUTIN, 70));
    EXPECT_EQ(Relay_of(rfct_antisweat, 1), 0);
    Run(1);
    EXPECT_EQ(Relay_of(rfct_antisweat, 1), 1) << "a new cycle at once";
    EXPECT_EQ(Val(rfct_antisweat_cycle_counter, 1, 1), 300);
}

// With control during defrost the heater keeps its cycle through a defrost.
TEST_F(Antisweat, ControlDuringDefrostKeepsTheHeaterCycling)
{
    Heater_on_then_manual_defrost(1);
    Run(1);
    EXPECT_EQ(Relay_of(rfct_antisweat, 1), 1);
    EXPECT_EQ(Val(rfct_antisweat_state, 1, 1), 2);
    EXPECT_EQ(Val(rfct_antisweat_cycle_counter, 1, 1), 300) << "the on phase goes on";
}

// A cycle of 1440 minutes (86400 s) is longer than the 16-bit countdown holds: above the band a
// decision lasts the whole cycle, the countdown carrying 65534 s and then the other 20866 s,
// without a decision between.
TEST_F(Antisweat, ADayLongCycleOutlastsTheCountdown)
{
    Heater_circuit(0);
    Set(rfct_antisweat_cycle, 1440, 1);
    Setf(glob_calculated_dewpoint, 45.0f);
    Task_setup();
    EXPECT_EQ(Countdown(1, CIRCUIT_CD_ANTISWEAT), 65534) << "the first decision after one cycle";
    Refr_select_rack(1);
    Refr_select_group(1);
    Refr_select_circuit(1);
    refr_cd.circuit[0][0][CIRCUIT_CD_ANTISWEAT] = 0;
    Antisweat_control();
    EXPECT_EQ(Countdown(1, CIRCUIT_CD_ANTISWEAT), 20866);
    EXPECT_EQ(Relay_of(rfct_antisweat, 1), 0) << "no decision yet";
    refr_cd.circuit[0][0][CIRCUIT_CD_ANTISWEAT] = 0;
    Antisweat_control();
    EXPECT_EQ(Relay_of(rfct_antisweat, 1), 1);
    EXPECT_EQ(Val(rfct_antisweat_state, 1, 1), 1);
    EXPECT_EQ(Val(rfct_antisweat_cycle_counter, 1, 1), 86400);
    EXPECT_EQ(Countdown(1, CIRCUIT_CD_ANTISWEAT), 65534);
    // The dew point falls below the band: the decision still lasts the whole cycle.
    Setf(glob_calculated_dewpoint, 25.0f);
    refr_cd.circuit[0][0][CIRCUIT_CD_ANTISWEAT] = 0;
    Antisweat_control();
    EXPECT_EQ(Relay_of(rfct_antisweat, 1), 1);
    EXPECT_EQ(Countdown(1, CIRCUIT_CD_ANTISWEAT), 20866);
    refr_cd.circuit[0][0][CIRCUIT_CD_ANTISWEAT] = 0;
    Antisweat_control();
    EXPECT_EQ(Relay_of(rfct_antisweat, 1), 0);
}

TEST_F(Antisweat, AnalogOutputFollowsTheBandAboveItsFloor)
{
    Heater_circuit(1);
    Setf(rfct_low_as_setting_anlg, 30.0f, 1, 1);
    Setf(rfct_high_as_setting_anlg, 55.0f, 1, 1);
    Setf(rfct_min_antisweat_percent, 25.5f, 1, 1);
    Task_setup();
    const struct {
        float dewpoint;
        float percent;
    } rows[] = {{32.5f, 25.5f}, {36.3f, 25.2f}, {25.0f, 25.5f}, {60.0f, 100.0f}, {42.5f, 50.0f}};
    for (const auto& r : rows) {
        Setf(glob_calculated_dewpoint, r.dewpoint);
        // The output follows the band of the step before.
        Run(2);
        EXPECT_FLOAT_EQ(Db_getfval(anlg_current_value, rfct_anlg_antisweat, 1, 1), r.percent)
            << "dew point " << r.dewpoint;
    }
}

class Subcooler : public Circuit_fixture {
protected:
    // Circuit 1 is subcooler 1 of group 1, whose one compressor runs.
    void Subcooler_circuit(int valves, int stages)
    {
        Set(rfct_num_of_circuits, 1, 1);
        Set(rfct_type, 1, 1, 1);
        Set(rfct_subc_index, 1, 1, 1);
        Set(rfsc_num_of_subc, 1);
        Set(rfsc_num_of_valves, valves, 1);
        Set(rfsc_num_of_stages, stages, 1);
        for (int k = 1; k <= 3; ++k) {
            Setf(rfsc_cutin_sp, 45.0f + 5.0f * k, 1, k);
            Setf(rfsc_cutout_sp, 40.0f + 5.0f * k, 1, k);
        }
        Wire(rfsc_temp, 1);
        for (int v = 1; v <= valves; ++v) Wire(rfsc_outp, 1, v);
        Set(rfcp_num_of_comp, 1, 1);
        Wire(rfcp_outp, 1, 1);
        Set_point(rfcp_outp, 1, 1, 1);
    }
    static void Liquid(float t) { Set_sensor(rfsc_temp, t, 1); }
    static std::string Valves()
    {
        return std::to_string(Point(rfsc_outp, 1, 1)) + std::to_string(Point(rfsc_outp, 1, 2));
    }
};

TEST_F(Subcooler, ThreeStagesOnTwoValvesFollowTheTemperature)
{
    // Cut-in 50, 55, 60; cut-out 45, 50, 55.
    Subcooler_circuit(2, 3);
    const struct {
        float t;
        const char* valves;  // valve 1, valve 2
    } steps[] = {
        {40, "00"}, {48, "00"}, {50, "10"}, {54, "10"}, {55, "01"}, {58, "01"}, {60, "11"},
        {56, "11"}, {54, "01"}, {49, "10"}, {47, "10"}, {44, "00"}, {43, "00"},
    };
    for (const auto& s : steps) {
        Liquid(s.t);
        Run(1);
        EXPECT_EQ(Valves(), s.valves) << "liquid " << s.t;
        EXPECT_EQ(comp_test::Last_report(40, 1, 0), s.t);
    }
}

// A temperature equal to a cut-in opens the valve and one equal to a cut-out closes it, on one
// valve of two stages (cut-in 50, cut-out 45) and on valve 1 of three stages when falling.
TEST_F(Subcooler, ValveSwitchesAtItsSetPointsThemselves)
{
    const struct {
        int valves;
        int stages;
        float t;
        const char* valves_open;  // valve 1, valve 2
    } steps[] = {
        {1, 2, 49.9f, "00"}, {1, 2, 50.0f, "10"}, {1, 2, 45.1f, "10"}, {1, 2, 45.0f, "00"},
        {1, 2, 49.9f, "00"},
        {2, 3, 50.0f, "10"}, {2, 3, 45.1f, "10"}, {2, 3, 45.0f, "00"},
    };
    int shape = 0;
    for (const auto& s : steps) {
        if (s.valves * 10 + s.stages != shape) {
            shape = s.valves * 10 + s.stages;
            Subcooler_circuit(s.valves, s.stages);
        }
        Liquid(s.t);
        Run(1);
        EXPECT_EQ(Valves(), s.valves_open) << s.valves << " valves, " << s.stages << " stages, liquid "
                                           << s.t;
    }
}

TEST_F(Subcooler, MinimumTimesAndCompressorProofHoldTheValve)
{
    Subcooler_circuit(1, 2);
    Set(rfsc_min_on, 1, 1);
    Set(rfsc_min_off, 1, 1);
    Liquid(51.0f);
    Run(1);
    ASSERT_EQ(Point(rfsc_outp, 1, 1), 1);
    Liquid(40.0f);
    Run(59);
    EXPECT_EQ(Point(rfsc_outp, 1, 1), 1) << "within the minimum on time";
    Run(1);
    EXPECT_EQ(Point(rfsc_outp, 1, 1), 0);
    Liquid(51.0f);
    Run(59);
    EXPECT_EQ(Point(rfsc_outp, 1, 1), 0) << "within the minimum off time";
    Run(1);
    EXPECT_EQ(Point(rfsc_outp, 1, 1), 1);

    // A compressor running again stops the proof delay: 20 s without one, then one step with
    // one, and the next stop starts the delay afresh.
    Set_point(rfcp_outp, 0, 1, 1);
    Run(20);
    Set_point(rfcp_outp, 1, 1, 1);
    Run(1);
    ASSERT_EQ(Point(rfsc_outp, 1, 1), 1);

    // No compressor runs: the valve closes the proof delay after the first step that finds
    // none, and stays closed.
    Set_point(rfcp_outp, 0, 1, 1);
    Run(1);
    Run(29);
    EXPECT_EQ(Point(rfsc_outp, 1, 1), 1);
    Run(1);
    EXPECT_EQ(Point(rfsc_outp, 1, 1), 0);
    Run(120);
    EXPECT_EQ(Point(rfsc_outp, 1, 1), 0);
}

// The liquid temperature is reported for its alarm only while the rack's alarms are not
// suspended; the valves stage all the same.
TEST_F(Subcooler, TemperatureIsNotReportedWhileTheRackIsSuspended)
{
    Subcooler_circuit(1, 2);
    Liquid(51.0f);
    refr_cd.rack32[0] = 900;
    Run(1);
    EXPECT_EQ(Point(rfsc_outp, 1, 1), 1);
    EXPECT_EQ(comp_test::Report_count(40, 1, 0), 0);
    refr_cd.rack32[0] = -1;
    Run(1);
    EXPECT_EQ(comp_test::Report_count(40, 1, 0), 1);
    EXPECT_EQ(comp_test::Last_report(40, 1, 0), 51.0);
}

TEST_F(Subcooler, CircuitNamingNoSubcoolerIsReportedOnce)
{
    Subcooler_circuit(1, 2);
    Set(rfct_subc_index, 7, 1, 1);
    Run(3);
    EXPECT_EQ(Log_count("ERROR: Subcooler_control(): circuit 1 of suction group 1 names subcooler 7"),
              1);
}

}  // namespace
}  // namespace circuit_test

}  // namespace antisweat_subcooler_test_file
