// Circuits of this unit in virtual time: the thermostat around the target, defrost windows
// (across midnight, the highest due entry, the latch that keeps an ended defrost from starting
// again in its window, the skip with its dew-point override), every termination method, manual
// defrost, shutdown, the EEPR valve's regulation and its close delay shared by the valves of
// one driver, fans after defrost, leak horn and strobe, and the case alarms.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "alarms/alarm_config.h"
#include "refrigeration/compressor_switch.h"
#include "refrigeration/eepr_valve.h"
#include "refrigeration/tests/circuit_fixture.h"

namespace circuit_test {
// The names of this file are its own also where it is compiled in a batch with others.
namespace circuits_test_file {

namespace {

using comp_test::Last_report;
using comp_test::Report_count;
using comp_test::Reports;

constexpr int ALARM_HI_CASE = 38;
constexpr int ALARM_LO_CASE = 39;
constexpr int ALARM_LO_CASE_DUAL = 127;
constexpr int ALARM_HI_CASE_DUAL = 128;

class Circuits : public Circuit_fixture {
protected:
    // Circuit 1 terminates by its defrost sensor (all cases, set point 45.0), which reads warm.
    void Warm_termination_sensor()
    {
        Set(rfct_defr_term_method, 0, 1, 1);
        Setf(rfct_defr_temp_term_sp, 45.0f, 1, 1);
        Wire(rfct_anlg_defr_term, 1, 1, 1);
        Set_sensor(rfct_anlg_defr_term, 50.0f, 1, 1, 1);
    }
    // Circuit 1 stays in the defrost status for `seconds` from now, then drips down; with 0 it
    // drips down already.
    static void Expect_defrost_for(int status, int seconds)
    {
        if (seconds == 0) {
            EXPECT_EQ(Status(1), DRIP);
            return;
        }
        EXPECT_EQ(Status(1), status);
        Run(seconds - 1);
        EXPECT_EQ(Status(1), status) << "a second before the end";
        Run(1);
        EXPECT_EQ(Status(1), DRIP) << "at the end";
    }
};

TEST_F(Circuits, ThermostatCutsOutBelowTargetLessRangeAndInAtTargetPlusRange)
{
    Plain_circuit(1);
    Task_setup();
    ASSERT_EQ(Status(1), CUTOUT);
    const struct {
        float t;
        int status;
        int relay;
    } steps[] = {
        {36.9f, CUTOUT, 0}, {37.0f, CUTIN, 1}, {33.0f, CUTIN, 1}, {32.9f, CUTOUT, 0},
        {36.9f, CUTOUT, 0}, {44.0f, CUTIN, 1},
    };
    for (const auto& s : steps) {
        Temp(1, s.t);
        Run(1);
        const std::string why = "temperature " + std::to_string(s.t);
        EXPECT_EQ(Status(1), s.status) << why;
        EXPECT_EQ(Relay_of(rfct_temp_cntl, 1), s.relay) << why;
        EXPECT_FLOAT_EQ(Db_getfval(rfct_temp_cntl_value, 1, 1), s.t) << why;
        EXPECT_FLOAT_EQ(Db_getfval(rfct_current_target_temp, 1, 1), 35.0f) << why;
    }
}

TEST_F(Circuits, CasePullsDownAndCyclesAroundItsTarget)
{
    Plain_circuit(1);
    Task_setup();
    // The case cools 0.2 a second while refrigerated and warms 0.1 a second otherwise.
    int t10 = 450;
    int cutins = 0;
    int cutouts = 0;
    int low = 1000;
    int high = -1000;
    int last = Status(1);
    for (int s = 0; s < 900; ++s) {
        Temp(1, float(t10) / 10.0f);
        Run(1);
        const int status = Status(1);
        if (status != last) (status == CUTIN ? cutins : cutouts) += 1;
        last = status;
        if (cutouts > 0) {
            low = std::min(low, t10);
            high = std::max(high, t10);
        }
        t10 += Relay_of(rfct_temp_cntl, 1) != 0 ? -2 : 1;
    }
    EXPECT_GE(cutouts, 10);
    EXPECT_GE(cutins, 10);
    // Cut-out at the first reading below 33.0, cut-in at 37.0.
    EXPECT_EQ(low, 328);
    EXPECT_EQ(high, 370);
}

TEST_F(Circuits, OverriddenRelayShowsItsStateAndHandsBackToTheThermostat)
{
    Plain_circuit(1);
    Temp(1, 45.0f);
    Task_setup();
    Run(2);
    ASSERT_EQ(Status(1), CUTIN);
    ASSERT_EQ(Db_putval(2, digi_override_status, rfct_temp_cntl, 1, 1), AOK);
    Set_point(rfct_temp_cntl, 0, 1, 1);
    Run(2);
    EXPECT_EQ(Status(1), MAN_OFF);
    EXPECT_EQ(Relay_of(rfct_temp_cntl, 1), 0);
    Set_point(rfct_temp_cntl, 1, 1, 1);
    Run(1);
    EXPECT_EQ(Status(1), MAN_ON);
    ASSERT_EQ(Db_putval(0, digi_override_status, rfct_temp_cntl, 1, 1), AOK);
    Set_point(rfct_temp_cntl, 0, 1, 1);
    Temp(1, 36.0f);
    Run(1);
    // Back to cut-out first, then by the thermostat.
    EXPECT_EQ(Status(1), CUTOUT);
    Temp(1, 38.0f);
    Run(1);
    EXPECT_EQ(Status(1), CUTIN);
    EXPECT_EQ(Relay_of(rfct_temp_cntl, 1), 1);
}

TEST_F(Circuits, DefrostWindowsInHoursAndMinutes)
{
    Plain_circuit(1);
    Refr_select_rack(1);
    Refr_select_group(1);
    Refr_select_circuit(1);
    const struct {
        std::vector<int> starts;
        int minutes;
        int min_time;  // 0: no minimum defrost time
        int now;
        int due;
    } rows[] = {
        {{930}, 30, 0, 929, 0},     {{930}, 30, 0, 930, 1},    {{930}, 30, 0, 959, 1},
        {{930}, 30, 0, 1000, 0},    {{950}, 30, 0, 1019, 1},   {{950}, 30, 0, 1020, 0},
        {{2330}, 45, 0, 2329, 0},   {{2330}, 45, 0, 2330, 1},  {{2330}, 45, 0, 2359, 1},
        {{2330}, 45, 0, 0, 1},      {{2330}, 45, 0, 14, 1},    {{2330}, 45, 0, 15, 0},
        {{0}, 30, 0, 0, 1},         {{0}, 30, 0, 29, 1},       {{0}, 30, 0, 30, 0},
        {{930, 940}, 30, 0, 935, 1}, {{930, 940}, 30, 0, 945, 2}, {{930, 940}, 30, 0, 1005, 2},
        {{930}, 30, 45, 1010, 1},   {{930}, 30, 45, 1015, 0},  {{}, 30, 0, 930, 0},
    };
    for (const auto& r : rows) {
        Set(rfct_defr_num_per_day, int(r.starts.size()), 1, 1);
        int i = 1;
        for (int s : r.starts) Set(rfct_defr_start_time, s, 1, 1, i++);
        Set(rfct_defr_interval, r.minutes, 1, 1);
        Set(rfct_min_defr_enable, r.min_time != 0 ? 1 : 0, 1, 1);
        if (r.min_time != 0) Set(rfct_min_defr_time, r.min_time, 1, 1);
        Set(syst_current_time, r.now);
        EXPECT_EQ(Defrost_schedule_due(), r.due)
            << "first start " << (r.starts.empty() ? -1 : r.starts[0]) << " for " << r.minutes
            << " min at " << r.now;
    }
}

TEST_F(Circuits, ScheduledDefrostRunsItsWindowAndIsNotStartedAgainInIt)
{
    Plain_circuit(1);
    Set(rfct_fan_control_enable, 1, 1, 1);
    Clock(9, 34, 50);
    Schedule(1, 935, 2);
    Task_setup();
    Run(9);
    EXPECT_EQ(Relay_of(rfct_fan_cntl, 1), 1);
    Run(1);
    ASSERT_EQ(Status(1), DEFROST) << "at 09:35:00";
    EXPECT_EQ(defrost_number[0][0], 1);
    EXPECT_EQ(Relay_of(rfct_defr, 1), 1);
    EXPECT_EQ(Relay_of(rfct_temp_cntl, 1), 0);
    EXPECT_EQ(Relay_of(rfct_fan_cntl, 1), 0);
    Run(119);
    EXPECT_EQ(Status(1), DEFROST) << "at 09:36:59";
    Run(1);
    EXPECT_EQ(Status(1), DRIP) << "at 09:37:00";
    EXPECT_EQ(Relay_of(rfct_defr, 1), 0);
    // Drip down for the default 60 s, then the thermostat decides (40.0: cut in).
    Run(59);
    EXPECT_EQ(Status(1), DRIP);
    Run(1);
    EXPECT_EQ(Status(1), CUTIN);
    EXPECT_EQ(Countdown(1, CIRCUIT_CD_DEFROST_ALARM_DELAY), 15 * 60);
    EXPECT_EQ(Countdown(1, CIRCUIT_CD_POST_DEFROST), 20 * 60);
    EXPECT_EQ(Relay_of(rfct_temp_cntl, 1), 1);
}

// At the end of drip down a thermostat circuit (target 35.0, range 2.0) cuts in only at or above
// the cut-in temperature 37.0; between the target and it the circuit waits cut out.
TEST_F(Circuits, DripDownEndsCutInOnlyAtTheCutInTemperature)
{
    const struct {
        float temp;
        int after_drip;
    } rows[] = {{36.9f, CUTOUT}, {37.0f, CUTIN}, {35.0f, CUTOUT}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.temp);
        SetUp();
        Plain_circuit(1);
        Clock(9, 34, 50);
        Schedule(1, 935, 1);
        Task_setup();
        ASSERT_TRUE(Run_until_status(1, DRIP, 90));
        Temp(1, r.temp);
        ASSERT_TRUE(Run_until_status(1, r.after_drip, 61));
        EXPECT_EQ(Relay_of(rfct_temp_cntl, 1), r.after_drip == CUTIN ? 1 : 0);
    }
}

TEST_F(Circuits, DefrostTerminatesByEachMethod)
{
    const struct {
        const char* name;
        int type;
        int method;
        int cases;
        int each_input;
        std::vector<float> before;  // case values that keep the defrost going
        std::vector<float> after;   // case values that end it
        bool fail_after = false;    // ... and then every sensor fails
    } rows[] = {
        {"defrost sensors, all", TERM_SENSOR, 0, 2, 1, {50, 40}, {50, 50}},
        {"defrost sensor of case 1, all", TERM_SENSOR, 0, 2, 0, {40, 50}, {50, 40}},
        {"discharge air, any", TERM_AIR, 1, 2, 0, {40, 40}, {40, 50}},
        {"inputs, majority", TERM_INPUT, 2, 3, 1, {1, 0, 0}, {1, 1, 0}},
        // Three of four off is more than half; two of four, exactly half, is not.
        {"inputs, majority, exactly half off", TERM_INPUT, 2, 4, 1, {1, 0, 0, 0}, {1, 1, 0, 0}},
        {"defrost sensors, average", TERM_SENSOR, 2, 2, 1, {50, 38}, {50, 41}},
        // An average equal to the set point (45) keeps the defrost going.
        {"defrost sensors, average at the set point", TERM_SENSOR, 2, 2, 1, {50, 40}, {50, 41}},
        {"defrost sensors, average, none working: no average", TERM_SENSOR, 2, 2, 1, {50, 38}, {50, 38}, true},
        {"defrost sensor of case 2 alone", TERM_SENSOR, 5, 2, 1, {50, 40}, {40, 50}},
        {"discharge air, each case", TERM_AIR, 3, 2, 0, {50, 40}, {50, 50}},
        {"hot gas return", TERM_HOT_GAS, 0, 1, 0, {45.0f}, {45.1f}},
    };
    for (const auto& r : rows) {
        SetUp();
        Clock(9, 34, 50);
        Plain_circuit(1, 1, r.cases);
        Schedule(1, 935, 30, r.type);
        Set(rfct_defr_term_method, r.method, 1, 1);
        Setf(rfct_defr_temp_term_sp, 45.0f, 1, 1);
        Set(rfct_term_input_each_case, r.each_input, 1, 1);
        Set(rfct_term_output_each_case, 1, 1, 1);
        for (int ca = 1; ca <= r.cases; ++ca) {
            Wire(rfct_defr_term, 1, 1, ca);
            if (r.type == TERM_SENSOR) Wire(rfct_anlg_defr_term, 1, 1, ca);
            if (r.type == TERM_INPUT) Wire(rfct_digi_defr_term, 1, 1, ca);
        }
        if (r.type == TERM_HOT_GAS) Wire(rfsg_hot_gas_return, 1);
        auto apply = [&](const std::vector<float>& values) {
            for (int ca = 1; ca <= int(values.size()); ++ca) {
                const float v = values[size_t(ca - 1)];
                switch (r.type) {
                case TERM_SENSOR: Set_sensor(rfct_anlg_defr_term, v, 1, 1, ca); break;
                case TERM_AIR: Temp(1, v, ca); break;
                case TERM_INPUT: Set_point(rfct_digi_defr_term, int(v), 1, 1, ca); break;
                default: Set_sensor(rfsg_hot_gas_return, v, 1); break;
                }
            }
        };
        apply(r.before);
        Task_setup();
        ASSERT_TRUE(Run_until_status(1, DEFROST, 30)) << r.name;
        Run(5);
        EXPECT_EQ(Status(1), DEFROST) << r.name;
        EXPECT_EQ(Relay_of(rfct_defr, 1), 1) << r.name;
        if (r.method == 3) {
            // Each case shows whether it still needs defrost.
            EXPECT_EQ(Point(rfct_defr_term, 1, 1, 1), 0) << r.name;
            EXPECT_EQ(Point(rfct_defr_term, 1, 1, 2), 1) << r.name;
        }
        apply(r.after);
        if (r.fail_after)
            for (int ca = 1; ca <= r.cases; ++ca) Fail_sensor(rfct_anlg_defr_term, 1, 1, 1, ca);
        Run(1);
        EXPECT_EQ(Status(1), DRIP) << r.name;
        EXPECT_EQ(Relay_of(rfct_defr, 1), 0) << r.name;
        EXPECT_EQ(Point(rfct_defr_term, 1, 1, 1), 0) << r.name;
        // The window is still open: no second defrost after the drip down.
        Run(120);
        EXPECT_NE(Status(1), DEFROST) << r.name;
        EXPECT_EQ(defrost_number[0][0], 1) << r.name;
    }
}

TEST_F(Circuits, WindowAcrossMidnightRunsUntilItsEndNextDay)
{
    Plain_circuit(1);
    Clock(23, 29, 30);
    Schedule(1, 2330, 45);
    Task_setup();
    Run(29);
    EXPECT_NE(Status(1), DEFROST) << "23:29:59";
    Run(1);
    EXPECT_EQ(Status(1), DEFROST) << "23:30:00";
    Run(45 * 60 - 1);
    EXPECT_EQ(Val(syst_current_time), 14);
    EXPECT_EQ(Status(1), DEFROST) << "00:14:59";
    Run(1);
    EXPECT_EQ(Status(1), DRIP) << "00:15:00";
}

// A minimum defrost time keeps a defrost going from its window's start for that many minutes
// (hours and minutes added as times of day, across midnight too), whatever the termination
// says; the defrost sensor here is warm from the start, so it ends the moment the time is up.
TEST_F(Circuits, MinimumDefrostTimeOutlastsAnEarlyTermination)
{
    const struct {
        const char* name;
        int start;             // window start, 30-minute window
        int enable, minutes;   // minimum defrost time
        int h, m;              // the clock a second before the start
        int defrost_seconds;   // seconds in defrost from the start
    } rows[] = {
        {"no minimum: ends at once", 950, 0, 15, 9, 49, 0},
        {"15 minutes from 09:50 end at 10:05", 950, 1, 15, 9, 49, 15 * 60},
        {"10 minutes from 23:55 end at 00:05", 2355, 1, 10, 23, 54, 10 * 60},
        {"40 minutes stretch the 30-minute window to 10:30", 950, 1, 40, 9, 49, 40 * 60},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        Plain_circuit(1);
        Clock(r.h, r.m, 59);
        Schedule(1, r.start, 30, TERM_SENSOR);
        Warm_termination_sensor();
        Set(rfct_min_defr_enable, r.enable, 1, 1);
        Set(rfct_min_defr_time, r.minutes, 1, 1);
        Task_setup();
        Run(1);
        Expect_defrost_for(DEFROST, r.defrost_seconds);
        // An ended defrost keeps its window's number: it does not start again in that window.
        if (r.defrost_seconds == 0) {
            EXPECT_EQ(defrost_number[0][0], 1);
        }
    }

    // A manual defrost has no window: the minimum does not hold it, even in the minutes after
    // midnight that a start time of 00:00 would cover.
    SetUp();
    Plain_circuit(1);
    Clock(0, 10, 0);
    Set(rfct_defr_term_type, TERM_SENSOR, 1, 1);
    Warm_termination_sensor();
    Set(rfct_min_defr_enable, 1, 1, 1);
    Set(rfct_min_defr_time, 30, 1, 1);
    Set(rfct_defr_man_term_enable, 1, 1, 1);
    Task_setup();
    Run(1);
    Set(rfct_manual_defr_state, 1, 1, 1);
    Run(1);
    EXPECT_EQ(Status(1), DRIP);
}

// A manual defrost ends by its termination only when that is allowed; otherwise it runs its
// time. A scheduled defrost always ends by its termination.
TEST_F(Circuits, ManualDefrostWithTerminationDisabledRunsItsTime)
{
    const struct {
        const char* name;
        int allowed;          // rfct_defr_man_term_enable
        bool scheduled;       // a scheduled defrost instead of a manual one
        int defrost_seconds;  // with the termination sensor warm from the start
    } rows[] = {
        {"manual, termination disabled: the full 2 minutes", 0, false, 120},
        {"manual, termination allowed: ends at once", 1, false, 0},
        {"scheduled, manual termination disabled: ends at once", 0, true, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        Plain_circuit(1);
        Clock(9, 34, 59);
        if (r.scheduled) Schedule(1, 935, 30, TERM_SENSOR);
        Set(rfct_defr_term_type, TERM_SENSOR, 1, 1);
        Warm_termination_sensor();
        Set(rfct_defr_man_term_enable, r.allowed, 1, 1);
        Set(rfct_manual_defr_interval, 2, 1, 1);
        Task_setup();
        if (!r.scheduled) Set(rfct_manual_defr_state, 1, 1, 1);
        Run(1);
        Expect_defrost_for(MANUAL, r.defrost_seconds);
    }
}

TEST_F(Circuits, SkipAfterARecentDefrostUnlessTheDewPointIsHigh)
{
    const struct {
        int ago;        // seconds since the last completed defrost
        int override;
        float override_sp;
        float dewpoint;
        bool skipped;
    } rows[] = {
        {1800, 0, 50.0f, 60.0f, true},  {1800, 1, 50.0f, 55.0f, false},
        {1800, 1, 50.0f, 50.0f, true},  {1800, 1, 50.0f, 45.0f, true},
        {3600, 0, 50.0f, 60.0f, false},
    };
    for (const auto& r : rows) {
        SetUp();
        Clock(9, 34, 50);
        Plain_circuit(1);
        Schedule(1, 935, 1);
        Set(rfct_defr_skip_enable, 1, 1, 1);
        Set(rfct_defr_min_time_between, 1, 1, 1);
        Set(rfct_defr_time_completed, Val(syst_current_tot_sec) + 10 - r.ago, 1, 1);
        Set(rfct_defr_skip_override, r.override, 1, 1);
        Setf(rfct_defr_skip_override_sp, r.override_sp, 1, 1);
        Setf(glob_calculated_dewpoint, r.dewpoint);
        Task_setup();
        Run(15);
        const std::string why = std::to_string(r.ago) + " s ago, override " +
                                std::to_string(r.override) + ", dew point " +
                                std::to_string(r.dewpoint);
        EXPECT_EQ(Status(1) == DEFROST, !r.skipped) << why;
        EXPECT_EQ(defrost_number[0][0], r.skipped ? 0 : 1) << why;
        if (r.skipped) continue;
        // The window of one minute ends, then the drip down; the completion is recorded.
        ASSERT_TRUE(Run_until_status(1, DRIP, 70)) << why;
        Run(60);
        EXPECT_EQ(Status(1), CUTIN) << why;
        EXPECT_EQ(Val(rfct_defr_time_completed, 1, 1), Val(syst_current_tot_sec)) << why;
    }
}

TEST_F(Circuits, ShutdownAbortsADefrostWithoutDripDown)
{
    Plain_circuit(1);
    Set(rfct_fan_control_enable, 1, 1, 1);
    Set(rfct_defr_fans_on_during_def, 1, 1, 1);
    Set(rfct_shutdown_oi_type, 1, 1, 1);
    Wire(rfct_shutdown_circ, 1, 1);
    Clock(9, 34, 50);
    Schedule(1, 935, 30);
    Task_setup();
    ASSERT_TRUE(Run_until_status(1, DEFROST, 30));
    EXPECT_EQ(Relay_of(rfct_fan_cntl, 1), 1);
    Set_point(rfct_shutdown_circ, 1, 1, 1);
    Run(1);
    EXPECT_EQ(Status(1), SHUTDOWN);
    EXPECT_EQ(Relay_of(rfct_defr, 1), 0);
    EXPECT_EQ(Relay_of(rfct_temp_cntl, 1), 0);
    EXPECT_EQ(Relay_of(rfct_fan_cntl, 1), 0);
    Set_point(rfct_shutdown_circ, 0, 1, 1);
    Run(1);
    EXPECT_EQ(Status(1), CUTOUT);
    EXPECT_EQ(Countdown(1, CIRCUIT_CD_DEFROST_ALARM_DELAY), 15 * 60);
    // The window is still current but its defrost was had.
    Run(5);
    EXPECT_EQ(Status(1), CUTIN);
}

TEST_F(Circuits, ShutdownByScheduleDoorAndCleaningInput)
{
    Plain_circuit(1);
    Wire(rfct_box_door, 1, 1, 1);
    Set(rfct_box_door_enable, 1, 1, 1);
    Set(rfct_box_door_shutdown, 1, 1, 1);
    Set(rfct_clean_oi_enable, 1, 1, 1);
    Wire(rfct_clean, 1, 1);
    Clock(9, 34, 50);
    Task_setup();
    Run(1);
    ASSERT_EQ(Status(1), CUTIN);
    Set_point(rfct_box_door, 1, 1, 1, 1);
    Run(1);
    EXPECT_EQ(Status(1), SHUTDOWN) << "door open";
    Set_point(rfct_box_door, 0, 1, 1, 1);
    Set_point(rfct_clean, 1, 1, 1);
    Run(1);
    EXPECT_EQ(Status(1), SHUTDOWN) << "cleaning";
    Set_point(rfct_clean, 0, 1, 1);
    Run(1);
    EXPECT_EQ(Status(1), CUTOUT) << "released";
    // A door watched without its shutdown leaves the circuit running when open.
    Set(rfct_box_door_shutdown, 0, 1, 1, 1);
    Set_point(rfct_box_door, 1, 1, 1, 1);
    Run(1);
    EXPECT_NE(Status(1), SHUTDOWN) << "door open, no door shutdown";
    // A shutdown schedule of every day from 09:35 to 09:40.
    Set(rfct_shut_num_of_scheds, 1, 1, 1);
    Set(rfct_shut_on_time, 935, 1, 1, 1);
    Set(rfct_shut_off_time, 940, 1, 1, 1);
    Set(rfct_shut_days, 0xFF, 1, 1, 1);
    Run(3);
    EXPECT_NE(Status(1), SHUTDOWN) << "09:34:57";
    ASSERT_TRUE(Run_until_status(1, SHUTDOWN, 10)) << "09:35";
}

// A door that opens during a defrost does not shut the circuit down while it defrosts,
// manual defrost included, nor during the drip down after it: the drip down runs its 60 s and
// the shutdown follows at the next step.
TEST_F(Circuits, AnOpenDoorWaitsForTheDefrostAndItsDripDown)
{
    Plain_circuit(1);
    Wire(rfct_box_door, 1, 1, 1);
    Set(rfct_box_door_enable, 1, 1, 1);
    Set(rfct_box_door_shutdown, 1, 1, 1);
    Set(rfct_manual_defr_interval, 1, 1, 1);
    Clock(9, 34, 50);
    Schedule(1, 935, 2);
    Task_setup();
    ASSERT_TRUE(Run_until_status(1, DEFROST, 30));
    Set_point(rfct_box_door, 1, 1, 1, 1);
    Run(1);
    EXPECT_EQ(Status(1), DEFROST) << "door open in the defrost";
    ASSERT_TRUE(Run_until_status(1, DRIP, 120));
    int drip = 0;
    while (Status(1) == DRIP && drip < 70) {
        Run(1);
        ++drip;
    }
    EXPECT_EQ(drip, 60) << "the whole drip down";
    EXPECT_EQ(Status(1), CUTIN) << "the drip down ends by the thermostat";
    Run(1);
    EXPECT_EQ(Status(1), SHUTDOWN);

    // A manual defrost is not shut down by the door either.
    Set_point(rfct_box_door, 0, 1, 1, 1);
    Run(1);
    ASSERT_EQ(Status(1), CUTOUT);
    Set(rfct_manual_defr_state, 1, 1, 1);
    Run(1);
    ASSERT_EQ(Status(1), MANUAL);
    Set_point(rfct_box_door, 1, 1, 1, 1);
    Run(1);
    EXPECT_EQ(Status(1), MANUAL) << "door open in the manual defrost";
}

TEST_F(Circuits, ManualDefrostRunsItsTimeAndAnEndRequestEndsAScheduledOne)
{
    Plain_circuit(1);
    Set(rfct_manual_defr_interval, 2, 1, 1);
    Task_setup();
    Run(1);
    Set(rfct_manual_defr_state, 1, 1, 1);
    Run(1);
    EXPECT_EQ(Status(1), MANUAL);
    EXPECT_EQ(Relay_of(rfct_defr, 1), 1);
    Run(119);
    EXPECT_EQ(Status(1), MANUAL);
    Run(1);
    EXPECT_EQ(Status(1), DRIP);
    EXPECT_EQ(Val(rfct_manual_defr_state, 1, 1), 0);

    // An end request (2) ends a scheduled defrost.
    SetUp();
    Plain_circuit(1);
    Clock(9, 34, 50);
    Schedule(1, 935, 30);
    Task_setup();
    ASSERT_TRUE(Run_until_status(1, DEFROST, 30));
    Run(3);
    EXPECT_EQ(Status(1), DEFROST);
    Set(rfct_manual_defr_state, 2, 1, 1);
    Run(1);
    EXPECT_EQ(Status(1), DRIP);
    Run(60);
    EXPECT_EQ(Val(rfct_manual_defr_state, 1, 1), 0);
    EXPECT_EQ(Status(1), CUTIN);
}

// A manual request (1) made while a scheduled defrost runs is ignored: it is reset at the next
// step, the defrost runs to the end of its window (2 minutes), drips down for the default 60 s
// and the circuit cuts in (the case is at 40.0, above 37.0); no manual defrost follows.
TEST_F(Circuits, AManualRequestDuringAScheduledDefrostIsIgnored)
{
    Plain_circuit(1);
    Set(rfct_manual_defr_interval, 10, 1, 1);
    Clock(9, 34, 50);
    Schedule(1, 935, 2);
    Task_setup();
    ASSERT_TRUE(Run_until_status(1, DEFROST, 30));  // 09:35:00
    Run(10);
    Set(rfct_manual_defr_state, 1, 1, 1);
    Run(1);
    EXPECT_EQ(Val(rfct_manual_defr_state, 1, 1), 0) << "the request is reset";
    EXPECT_EQ(Status(1), DEFROST);
    // The window ends at 09:37:00.
    ASSERT_TRUE(Run_until_status(1, DRIP, 120));
    for (int s = 1; s <= 60; ++s) {
        Run(1);
        ASSERT_NE(Status(1), MANUAL) << "second " << s << " of the drip down";
        if (Status(1) != DRIP) break;
    }
    EXPECT_EQ(Status(1), CUTIN);
    Run(30);
    EXPECT_EQ(Status(1), CUTIN);
    EXPECT_EQ(Relay_of(rfct_defr, 1), 0);
}

// A manual request made while the circuit is shut down (by each cause of a shutdown) starts no
// defrost: the circuit stays shut down every second with its defrost relay off, the request is
// dropped, and when the shutdown clears the circuit goes to Thermostat Cutout.
TEST_F(Circuits, AManualRequestWhileShutDownIsDropped)
{
    enum kind { CLEANING, INPUT, DOOR, LEAK, SCHEDULE };
    struct cause {
        const char* name;
        kind k;
    };
    const cause causes[] = {
        {"cleaning input", CLEANING},
        {"shutdown input", INPUT},
        {"door", DOOR},
        {"leak of 3500 ppm over the cut-out of 3000", LEAK},
        {"schedule", SCHEDULE},
    };
    auto set_up = [this](kind k) {
        switch (k) {
        case CLEANING:
            Set(rfct_clean_oi_enable, 1, 1, 1);
            Wire(rfct_clean, 1, 1);
            break;
        case INPUT:
            Set(rfct_shutdown_oi_type, 1, 1, 1);
            Wire(rfct_shutdown_circ, 1, 1);
            break;
        case DOOR:
            Set(rfct_box_door_enable, 1, 1, 1);
            Set(rfct_box_door_shutdown, 1, 1, 1);
            Wire(rfct_box_door, 1, 1, 1);
            break;
        case LEAK:
            Wire(glob_leak_detect, 1);
            Set(rfct_leak_monitor, 1, 1, 1);
            Set(rfct_leak_shutdown, 1, 1, 1);
            break;
        case SCHEDULE:
            Set(rfct_shut_num_of_scheds, 1, 1, 1);
            Set(rfct_shut_on_time, 0, 1, 1, 1);
            Set(rfct_shut_off_time, 2359, 1, 1, 1);
            break;
        }
    };
    auto shut = [](kind k, bool on) {
        switch (k) {
        case CLEANING: Set_point(rfct_clean, on ? 1 : 0, 1, 1); break;
        case INPUT: Set_point(rfct_shutdown_circ, on ? 1 : 0, 1, 1); break;
        case DOOR: Set_point(rfct_box_door, on ? 1 : 0, 1, 1, 1); break;
        case LEAK: Set_sensor(glob_leak_detect, on ? 350.0f : 10.0f, 1); break;
        case SCHEDULE: Set(rfct_shut_days, on ? 0xFF : 0, 1, 1, 1); break;
        }
    };
    for (const cause& c : causes) {
        SCOPED_TRACE(c.name);
        SetUp();
        Plain_circuit(1);
        Set(rfct_manual_defr_interval, 10, 1, 1);
        set_up(c.k);
        shut(c.k, false);
        Clock(10, 0, 0);
        Task_setup();
        shut(c.k, true);
        Run(1);
        ASSERT_EQ(Status(1), SHUTDOWN);
        Set(rfct_manual_defr_state, 1, 1, 1);  // PUTVAL 1330 1 1 = 1
        for (int s = 1; s <= 45; ++s) {
            Run(1);
            ASSERT_EQ(Status(1), SHUTDOWN) << "second " << s;
            ASSERT_EQ(Relay_of(rfct_defr, 1), 0) << "second " << s;
        }
        EXPECT_EQ(Val(rfct_manual_defr_state, 1, 1), 0);
        shut(c.k, false);
        Run(1);
        EXPECT_EQ(Status(1), CUTOUT);
        Run(1);
        EXPECT_EQ(Status(1), CUTIN);
        EXPECT_EQ(Relay_of(rfct_defr, 1), 0);
    }
}

// A shutdown during a manual defrost aborts it and drops its request: when the shutdown clears
// the circuit goes to Thermostat Cutout, not back into Manual Defrost.
TEST_F(Circuits, AShutdownEndsAManualDefrostForGood)
{
    Plain_circuit(1);
    Set(rfct_manual_defr_interval, 10, 1, 1);
    Set(rfct_clean_oi_enable, 1, 1, 1);
    Wire(rfct_clean, 1, 1);
    Task_setup();
    Run(1);
    Set(rfct_manual_defr_state, 1, 1, 1);
    Run(1);
    ASSERT_EQ(Status(1), MANUAL);
    ASSERT_EQ(Relay_of(rfct_defr, 1), 1);
    Run(30);
    Set_point(rfct_clean, 1, 1, 1);
    for (int s = 1; s <= 30; ++s) {
        Run(1);
        ASSERT_EQ(Status(1), SHUTDOWN) << "second " << s;
        ASSERT_EQ(Relay_of(rfct_defr, 1), 0) << "second " << s;
    }
    EXPECT_EQ(Val(rfct_manual_defr_state, 1, 1), 0);
    Set_point(rfct_clean, 0, 1, 1);
    Run(1);
    EXPECT_EQ(Status(1), CUTOUT);
    Run(1);
    EXPECT_EQ(Status(1), CUTIN);
}

// A drip down cut short by a shutdown leaves no countdown behind: the next drip down (after a
// manual defrost of 1 minute) lasts its full 60 s. With "Time off" defrost the defrost relay
// never comes on, so only the state step loads the drip-down countdown, at its first drip-down
// step; a countdown left running by the aborted drip down would have run out by then.
TEST_F(Circuits, ADripDownAbortedByAShutdownLeavesTheNextOneWhole)
{
    Plain_circuit(1);
    Set(rfct_defr_type, 2, 1, 1);
    Set(rfct_manual_defr_interval, 1, 1, 1);
    Set(rfct_clean_oi_enable, 1, 1, 1);
    Wire(rfct_clean, 1, 1);
    Task_setup();
    Run(1);
    Set(rfct_manual_defr_state, 1, 1, 1);
    ASSERT_TRUE(Run_until_status(1, DRIP, 70));
    Run(10);
    ASSERT_EQ(Status(1), DRIP);
    Set_point(rfct_clean, 1, 1, 1);
    Run(1);
    ASSERT_EQ(Status(1), SHUTDOWN);
    Set_point(rfct_clean, 0, 1, 1);
    Run(1);
    ASSERT_EQ(Status(1), CUTOUT);
    Set(rfct_manual_defr_state, 1, 1, 1);
    ASSERT_TRUE(Run_until_status(1, DRIP, 70));
    // The first drip-down step loads the countdown with the full 60 s.
    Run(1);
    EXPECT_EQ(Status(1), DRIP);
    EXPECT_EQ(Countdown(1, CIRCUIT_CD_DRIP), 60);
    Run(59);
    EXPECT_EQ(Status(1), DRIP) << "1 s left";
    Run(1);
    EXPECT_EQ(Status(1), CUTIN);
}

TEST_F(Circuits, FansStartTheirDelayAfterDripDown)
{
    Plain_circuit(1);
    Set(rfct_fan_control_enable, 1, 1, 1);
    Set(rfct_defr_fan_delay_cntl, 1, 1, 1);
    Set(rfct_defr_strt_fan_ontime, 1, 1, 1);
    Set(rfct_defr_fan_delay_time_sp, 2, 1, 1);
    Clock(9, 34, 50);
    Schedule(1, 935, 1);
    Task_setup();
    ASSERT_TRUE(Run_until_status(1, DEFROST, 30));
    EXPECT_EQ(Relay_of(rfct_fan_cntl, 1), 0);
    ASSERT_TRUE(Run_until_status(1, DRIP, 70));
    Run(59);
    EXPECT_EQ(Relay_of(rfct_fan_cntl, 1), 0) << "drip down";
    Run(1);
    ASSERT_NE(Status(1), DRIP);
    // Two minutes from the last drip-down step.
    Run(118);
    EXPECT_EQ(Relay_of(rfct_fan_cntl, 1), 0);
    Run(1);
    EXPECT_EQ(Relay_of(rfct_fan_cntl, 1), 1);
    EXPECT_EQ(take_care_of_fans[0], 0);
}

// A defrost whose circuit has no drip-down time (as an older database may hold) arms the timed
// fan delay on every defrost step and leaves the fans as they are. The end of the defrost then
// sets a drip down of 60 s, whose steps arm the delay again: the fans start 2 minutes after
// the last drip-down step.
TEST_F(Circuits, WithoutDripDownTheDefrostArmsTheFanDelay)
{
    Plain_circuit(1);
    Set(rfct_fan_control_enable, 1, 1, 1);
    Set(rfct_defr_fan_delay_cntl, 1, 1, 1);
    Set(rfct_defr_strt_fan_ontime, 1, 1, 1);
    Set(rfct_defr_fan_delay_time_sp, 2, 1, 1);
    // Refused by a write (1 to 900 s).
    const pdef_rec& drip = pdef[Db_pidx(rfct_defr_dripdown_interval)];
    std::memset(drip.value, 0, drip.esize);  // group 1, circuit 1
    ASSERT_EQ(Val(rfct_defr_dripdown_interval, 1, 1), 0);
    Clock(9, 34, 50);
    Schedule(1, 935, 1);
    Task_setup();
    Run(1);
    ASSERT_NE(Status(1), DEFROST);
    ASSERT_EQ(take_care_of_fans[0], 0);
    ASSERT_TRUE(Run_until_status(1, DEFROST, 30));
    Run(5);
    EXPECT_EQ(Status(1), DEFROST);
    EXPECT_EQ(take_care_of_fans[0], 1);
    EXPECT_EQ(Relay_of(rfct_fan_cntl, 1), 1) << "left on";
    EXPECT_EQ(Countdown(1, CIRCUIT_CD_FAN_DELAY), 120);
    ASSERT_TRUE(Run_until_status(1, DRIP, 70));
    EXPECT_EQ(Val(rfct_defr_dripdown_interval, 1, 1), 60);
    int steps = 0;
    while (Status(1) == DRIP && steps < 100) {
        Run(1);
        ++steps;
    }
    EXPECT_EQ(steps, 60) << "the rest of the 60 s drip down";
    Run(118);
    EXPECT_EQ(take_care_of_fans[0], 1);
    Run(1);
    EXPECT_EQ(take_care_of_fans[0], 0);
    EXPECT_EQ(Relay_of(rfct_fan_cntl, 1), 1);
}

TEST_F(Circuits, HotGasMasterValveStaysOnWhileAnotherHotGasCircuitDefrosts)
{
    Plain_circuit(1);
    Plain_circuit(2);
    Wire(rfct_defr_mast_hot_gas_vlv, 1);
    for (int ct : {1, 2}) Set(rfct_defr_type, 1, 1, ct);
    Clock(9, 34, 50);
    Schedule(1, 935, 1);
    Schedule(2, 935, 3);
    Task_setup();
    ASSERT_TRUE(Run_until_status(1, DEFROST, 30));
    EXPECT_EQ(Point(rfct_defr_mast_hot_gas_vlv, 1), 1);
    ASSERT_TRUE(Run_until_status(1, DRIP, 70));
    EXPECT_EQ(Status(2), DEFROST);
    EXPECT_EQ(Point(rfct_defr_mast_hot_gas_vlv, 1), 1);
    ASSERT_TRUE(Run_until_status(2, DRIP, 130));
    EXPECT_EQ(Point(rfct_defr_mast_hot_gas_vlv, 1), 0);
}

// The master valve stays on while any hot-gas circuit of the rack defrosts, also when the
// circuit that leaves defrost first is walked after the one still defrosting.
TEST_F(Circuits, HotGasMasterValveStaysOnWhenTheLaterCircuitLeavesFirst)
{
    Plain_circuit(1);
    Plain_circuit(2);
    Wire(rfct_defr_mast_hot_gas_vlv, 1);
    for (int ct : {1, 2}) Set(rfct_defr_type, 1, 1, ct);
    Clock(9, 34, 50);
    Schedule(1, 935, 3);
    Schedule(2, 935, 1);
    Task_setup();
    ASSERT_TRUE(Run_until_status(2, DEFROST, 30));
    ASSERT_TRUE(Run_until_status(2, DRIP, 70));
    for (int s = 0; s < 200 && Status(1) == DEFROST; ++s) {
        EXPECT_EQ(Point(rfct_defr_mast_hot_gas_vlv, 1), 1) << "second " << s;
        Run(1);
    }
    ASSERT_EQ(Status(1), DRIP);
    EXPECT_EQ(Point(rfct_defr_mast_hot_gas_vlv, 1), 0);
}

// Valve output of circuit ct at a board-channel address, with its stepper's size and rate.
int Wire_valve(int ct, int number, int steps, int rate)
{
    EXPECT_EQ(Db_putval(BP_ALLOCATE, rfct_temp_cntl_vo, 1, ct), AOK);
    const int slot = Db_getval(rfct_temp_cntl_vo, 1, ct);
    EXPECT_EQ(Db_putval(number, point_type_rec[refr_test::POINT_SI].pnum[0], BPINDEX, slot), AOK);
    EXPECT_EQ(Db_putval(steps, anlg_max_steps, BPINDEX, slot), AOK);
    EXPECT_EQ(Db_putval(rate, anlg_step_rate, BPINDEX, slot), AOK);
    return slot;
}

TEST_F(Circuits, ValvesOfOneDriverCloseInTurnBeforeTheirDefrostRelays)
{
    // Circuits 1 and 2 on channel 1 of boards 5 and 6 (one driver: the board is not
    // compared), circuit 3 on channel 2 of board 5. Fully open valves close in 20, 35, 20 s.
    const struct {
        int number;
        int steps;
    } valves[] = {{305, 1000}, {306, 1750}, {405, 1000}};
    int slots[3];
    for (int ct = 1; ct <= 3; ++ct) {
        Plain_circuit(ct, 2);
        Temp(ct, 45.0f);
        slots[ct - 1] = Wire_valve(ct, valves[ct - 1].number, valves[ct - 1].steps, 50);
        Schedule(ct, 935, 30);
    }
    Clock(9, 34, 50);
    Task_setup();
    Run(3);
    for (int ct = 1; ct <= 3; ++ct)
        ASSERT_FLOAT_EQ(Db_getfval(anlg_current_value, BPINDEX, slots[ct - 1]), 100.0f) << ct;
    ASSERT_TRUE(Run_until_status(1, DEFROST, 30));
    EXPECT_EQ(Db_getval(anlg_need_step_init, BPINDEX, slots[0]), 1);
    Run(2);
    EXPECT_EQ(eepr_close_dly[0][0], 20);
    EXPECT_EQ(eepr_close_dly[0][1], 35);
    EXPECT_EQ(eepr_close_dly[0][2], 20);
    EXPECT_EQ(Countdown(1, CIRCUIT_CD_EEPR_CLOSE), 70);
    EXPECT_EQ(Countdown(2, CIRCUIT_CD_EEPR_CLOSE), 70);
    EXPECT_EQ(Countdown(3, CIRCUIT_CD_EEPR_CLOSE), 20);
    for (int ct = 1; ct <= 3; ++ct) {
        EXPECT_EQ(Db_getval(anlg_need_step_init, BPINDEX, slots[ct - 1]), 0) << ct;
        EXPECT_FLOAT_EQ(Db_getfval(anlg_current_value, BPINDEX, slots[ct - 1]), 0.0f) << ct;
        EXPECT_EQ(Relay_of(rfct_defr, ct), 0) << ct;
    }
    Run(19);
    EXPECT_EQ(Relay_of(rfct_defr, 3), 0);
    Run(1);
    EXPECT_EQ(Relay_of(rfct_defr, 3), 1);
    EXPECT_EQ(Relay_of(rfct_defr, 1), 0);
    Run(49);
    EXPECT_EQ(Relay_of(rfct_defr, 1), 0);
    EXPECT_EQ(Relay_of(rfct_defr, 2), 0);
    Run(1);
    EXPECT_EQ(Relay_of(rfct_defr, 1), 1);
    EXPECT_EQ(Relay_of(rfct_defr, 2), 1);
}

// Sharing needs the same point on the same sub-board: circuit 3's valve sits on point 17 of
// sub-board 4, circuits 1 and 2 on point 17 of sub-board 3 (boards 5 and 6, not compared).
TEST_F(Circuits, ValvesOnAnotherSubBoardKeepTheirOwnCloseDelay)
{
    const struct {
        int number;
        int steps;
    } valves[] = {{17305, 1000}, {17306, 1750}, {17405, 1000}};
    for (int ct = 1; ct <= 3; ++ct) {
        Plain_circuit(ct, 2);
        Temp(ct, 45.0f);
        Wire_valve(ct, valves[ct - 1].number, valves[ct - 1].steps, 50);
        Schedule(ct, 935, 30);
    }
    Clock(9, 34, 50);
    Task_setup();
    Run(3);
    ASSERT_TRUE(Run_until_status(1, DEFROST, 30));
    Run(2);
    EXPECT_EQ(Countdown(1, CIRCUIT_CD_EEPR_CLOSE), 70);
    EXPECT_EQ(Countdown(2, CIRCUIT_CD_EEPR_CLOSE), 70);
    EXPECT_EQ(Countdown(3, CIRCUIT_CD_EEPR_CLOSE), 20);
}

TEST_F(Circuits, EeprValveOpensFullyThenRegulatesFromItsAverage)
{
    Plain_circuit(1, 2);
    const int slot = Wire_valve(1, 305, 1000, 50);
    Setf(rfct_eepr_p_gain, 1.0f);
    Set(rfct_eepr_intgr_period, 60);
    Temp(1, 45.0f);
    Task_setup();
    auto opening = [&] { return Db_getfval(anlg_current_value, BPINDEX, slot); };
    Run(1);
    EXPECT_EQ(Status(1), CUTIN);
    EXPECT_FLOAT_EQ(opening(), 0.0f) << "closed while cutting in";
    Run(1);
    EXPECT_FLOAT_EQ(opening(), 100.0f) << "error 10.0";
    // Error 0.5: from the average 40.0, P = 0.4, the integral gains 0.5 / 60 a second.
    Temp(1, 35.5f);
    Run(1);
    EXPECT_FLOAT_EQ(opening(), 40.4f);
    EXPECT_NEAR(eepr_state[0][0].integral, 40.0f + 0.5f / 60.0f, 1e-4);
    Run(1);
    EXPECT_NEAR(eepr_state[0][0].integral, 40.0f + 1.0f / 60.0f, 1e-4);
    // Error -1.0: P = -0.9 x 1.5, the integral step -1.0 x 1.8 / 60.
    Temp(1, 34.0f);
    Run(1);
    EXPECT_NEAR(eepr_state[0][0].integral, 40.0f + 1.0f / 60.0f - 0.03f, 1e-4);
    EXPECT_FLOAT_EQ(opening(), 38.6f);
    // No working sensor: the control temperature 444.4 opens the valve fully.
    Fail_sensor(rfct_case_temp, 1, 1, 1, 1);
    Run(1);
    EXPECT_FLOAT_EQ(Db_getfval(rfct_temp_cntl_value, 1, 1), 444.4f);
    EXPECT_FLOAT_EQ(opening(), 100.0f);
    // A manual override holds the valve at its value in every mode.
    ASSERT_EQ(Db_putval(30, anlg_override_value, BPINDEX, slot), AOK);
    ASSERT_EQ(Db_putval(2, anlg_override_status, BPINDEX, slot), AOK);
    Run(1);
    EXPECT_EQ(Status(1), MAN_ON);
    EXPECT_FLOAT_EQ(opening(), 30.0f);
}

// A fully open valve stays open while the error is above 0.8 and regulates from its average
// once the error is 0.8 or less. Target 0.0, so that the error is the temperature exactly.
TEST_F(Circuits, FullOpeningEndsAtAnErrorOfPointEight)
{
    Plain_circuit(1, 2);
    const int slot = Wire_valve(1, 305, 1000, 50);
    Setf(rfct_target_temp, 0.0f, 1, 1);
    Refr_select_rack(1);
    Refr_select_group(1);
    Refr_select_circuit(1);
    eepr_ctl& r = eepr_state[0][0];
    const struct {
        float t;
        int full;
    } cases[] = {{0.9f, 1}, {0.8f, 0}, {0.7f, 0}};
    for (const auto& c : cases) {
        r = eepr_ctl{};
        r.open_full = 1;
        r.prev_temp = c.t;
        r.integral = 50.0f;
        r.integral_avg = 40.0f;
        Temp(1, c.t);
        Eepr_valve_control(0, 0, 0);
        EXPECT_EQ(r.open_full, c.full) << "error " << c.t;
        if (c.full) {
            EXPECT_FLOAT_EQ(Db_getfval(anlg_current_value, BPINDEX, slot), 100.0f) << c.t;
            EXPECT_FLOAT_EQ(r.integral, 50.0f) << c.t;
        } else {
            EXPECT_LT(Db_getfval(anlg_current_value, BPINDEX, slot), 45.0f) << c.t;
            EXPECT_NEAR(r.integral, 40.0f, 0.05f) << "from the average, error " << c.t;
        }
    }
}

// One regulating step of the EEPR law from a given state, with Kp 1.0, an integration period of
// 60 s, a derivative gain of 2.0 and a persistence of 0.5; target 35.0. Values worked by hand.
TEST_F(Circuits, EeprLawStepByStep)
{
    Plain_circuit(1, 2);
    const int slot = Wire_valve(1, 305, 1000, 50);
    Setf(rfct_eepr_p_gain, 1.0f);
    Set(rfct_eepr_intgr_period, 60);
    Setf(rfct_eepr_d_gain, 2.0f);
    Setf(rfct_eepr_d_persist, 0.5f);
    Set(rfct_eepr_reset_integral, 0);
    Refr_select_rack(1);
    Refr_select_group(1);
    Refr_select_circuit(1);
    eepr_ctl& r = eepr_state[0][0];
    // Regulating, no trend, integral and its average at 40.0.
    auto from = [&](float t, float prev) {
        r = eepr_ctl{};
        r.prev_temp = prev;
        r.integral = 40.0f;
        r.integral_avg = 40.0f;
        Temp(1, t);
    };
    auto step = [&] {
        Eepr_valve_control(0, 0, 0);
        return Db_getfval(anlg_current_value, BPINDEX, slot);
    };

    // e = 3.0: P = (3.0 - 0.1) x 2 = 5.8 (doubled at |e| >= 2); the integral step 3.0 x 1.4 / 60
    // = 0.07: 45.87, shown 45.9.
    from(38.0f, 38.0f);
    EXPECT_NEAR(step(), 45.9f, 0.01f);
    EXPECT_NEAR(r.integral, 40.07f, 1e-4);
    EXPECT_EQ(r.big_error, 1);
    // e = 1.5: P = 1.4 x 1.5 = 2.1; the step 1.5 / 60 = 0.025: 42.125, shown 42.1.
    from(36.5f, 36.5f);
    EXPECT_NEAR(step(), 42.1f, 0.01f);
    // e = -2.0: P = -1.9 x 2 = -3.8; the step -2.0 x 1.8 / 60 = -0.06: 36.14, shown 36.1.
    from(33.0f, 33.0f);
    EXPECT_NEAR(step(), 36.1f, 0.01f);
    EXPECT_NEAR(r.integral, 39.94f, 1e-4);

    // Falling by 1.0 from 39.0 to 38.0: d = -2.0 against a rising integral step: the integral
    // holds, 5.8 + 40.0 = 45.8.
    from(38.0f, 39.0f);
    EXPECT_NEAR(step(), 45.8f, 0.01f);
    EXPECT_FLOAT_EQ(r.d_term, -2.0f);
    EXPECT_FLOAT_EQ(r.integral, 40.0f);
    // Rising by 3.0: d = 6.0 is capped at 5.0; with the step's sign it lets the integral move.
    from(38.0f, 35.0f);
    EXPECT_NEAR(step(), 45.9f, 0.01f);
    EXPECT_FLOAT_EQ(r.d_term, 5.0f);
    // Steady: d = 0 leaves the held term, which decays by 0.5 a step.
    EXPECT_NEAR(step(), 45.9f, 0.05f);
    EXPECT_FLOAT_EQ(r.d_term, 4.5f);
    // A weaker d of the same sign does not replace it: rising by 0.5 gives d = 1.0; the held 4.5
    // decays to 4.0.
    r.prev_temp = 37.5f;
    step();
    EXPECT_FLOAT_EQ(r.d_term, 4.0f);

    // Turning point of a fall after a big error, e = 0: the integral is pulled back to
    // 40 + (50 - 40) x 0.3 = 43; the average becomes 43 / 4 + 40 x 3 / 4 = 40.75; no P, no
    // integral step: the valve opens 43.0.
    from(35.0f, 35.0f);
    r.integral = 50.0f;
    r.falling = 1;
    r.turn_pending = 1;
    r.big_error = 1;
    EXPECT_NEAR(step(), 43.0f, 0.01f);
    EXPECT_NEAR(r.integral, 43.0f, 1e-4);
    EXPECT_NEAR(r.integral_avg, 40.75f, 1e-4);
    EXPECT_EQ(r.turn_pending, 0);
    EXPECT_EQ(r.big_error, 0);
    EXPECT_EQ(r.falling, 0);
    // The same turn without a big error and with the integral reset enabled: the average becomes
    // 50 / 4 + 30 = 42.5 and the integral is set to it.
    Set(rfct_eepr_reset_integral, 1);
    from(35.0f, 35.0f);
    r.integral = 50.0f;
    r.falling = 1;
    r.turn_pending = 1;
    EXPECT_NEAR(step(), 42.5f, 0.01f);
    EXPECT_NEAR(r.integral_avg, 42.5f, 1e-4);

    // A rise is confirmed by its second rising step, not its first.
    from(36.0f, 35.9f);
    step();
    EXPECT_EQ(r.rise_count, 1);
    EXPECT_EQ(r.rising, 0);
    EXPECT_EQ(r.turn_pending, 0);
    Temp(1, 36.1f);
    step();
    EXPECT_EQ(r.rising, 1);
    EXPECT_EQ(r.turn_pending, 1);
    // A fall likewise, and it ends the confirmed rise.
    Temp(1, 36.0f);
    step();
    EXPECT_EQ(r.fall_count, 1);
    EXPECT_EQ(r.falling, 0);
    EXPECT_EQ(r.rising, 1);
    Temp(1, 35.9f);
    step();
    EXPECT_EQ(r.falling, 1);
    EXPECT_EQ(r.rising, 0);
    EXPECT_EQ(r.rise_count, 0);

    // The turning point of a rise is reached at e = -0.1: the average becomes
    // 30 / 4 + 40 x 3 / 4 = 37.5, and the integral (30, below it) is set to it; e is inside the
    // dead band (no P) and the integral step is -0.1 / 60: the valve opens 37.498, shown 37.5.
    from(34.9f, 34.9f);
    r.integral = 30.0f;
    r.rising = 1;
    r.turn_pending = 1;
    EXPECT_NEAR(step(), 37.5f, 0.01f);
    EXPECT_NEAR(r.integral_avg, 37.5f, 1e-4);
    EXPECT_NEAR(r.integral, 37.5f - 0.1f / 60.0f, 1e-4);
    EXPECT_EQ(r.turn_pending, 0);
    EXPECT_EQ(r.rising, 0);

    // An error of 8.0 while regulating holds the valve fully open again (without it P would be
    // 7.9 x 2 and the valve 55.8).
    from(43.0f, 43.0f);
    EXPECT_FLOAT_EQ(step(), 100.0f);
    EXPECT_EQ(r.open_full, 1);
    // ... until the error is 0.8 or less: at 0.8 it restarts from the average, P 0.7 on 40 (the
    // fall of 7.2 gives a derivative against the integral step, which holds).
    Temp(1, 35.8f);
    EXPECT_NEAR(step(), 40.7f, 0.01f);
    EXPECT_EQ(r.open_full, 0);
}

// The control temperature of a circuit of three cases at 38.0, 36.0 and 41.0 by each method: the
// lowest, the highest, the average (38.33, stored as 38.3) and case k - 2 alone; a failed sensor
// leaves the others; with one case it is that case whatever the method.
TEST_F(Circuits, ControlTemperatureByMethod)
{
    Plain_circuit(1, 1, 3);
    Temp(1, 38.0f, 1);
    Temp(1, 36.0f, 2);
    Temp(1, 41.0f, 3);
    Refr_select_rack(1);
    Refr_select_group(1);
    Refr_select_circuit(1);
    const struct {
        int method;
        float expected;
    } cases[] = {{0, 36.0f}, {1, 41.0f}, {2, 38.3f}, {3, 38.0f}, {4, 36.0f}, {5, 41.0f}};
    for (const auto& k : cases) {
        Set(rfct_temp_cntl_method, k.method, 1, 1);
        EXPECT_FLOAT_EQ(Circuit_control_temp(), k.expected) << "method " << k.method;
        EXPECT_FLOAT_EQ(Db_getfval(rfct_temp_cntl_value, 1, 1), k.expected);
    }
    Fail_sensor(rfct_case_temp, 1, 1, 1, 3);
    Set(rfct_temp_cntl_method, 1, 1, 1);
    EXPECT_FLOAT_EQ(Circuit_control_temp(), 38.0f) << "highest of the working two";
    Set(rfct_temp_cntl_method, 2, 1, 1);
    EXPECT_FLOAT_EQ(Circuit_control_temp(), 37.0f);
    Set(rfct_temp_cntl_method, 5, 1, 1);
    EXPECT_FLOAT_EQ(Circuit_control_temp(), 444.4f) << "the chosen case has failed";
    Set(rfct_num_of_sensors_per_circ, 1, 1, 1);
    Set(rfct_temp_cntl_method, 1, 1, 1);
    EXPECT_FLOAT_EQ(Circuit_control_temp(), 38.0f) << "one case";
}

// Night set-back of the suction group: an active schedule gives the schedule offset (3.0) even
// with the input on; otherwise the input gives the input offset (5.0); nothing while disabled.
TEST_F(Circuits, NightSetbackOffsetFromTheScheduleOrTheInput)
{
    Set(rfsg_night_setbk_digi_enabl, 1, 1);
    Wire(rfsg_digi_night_setbk, 1);
    Setf(rfsg_sched_setbk_offset_sp, 3.0f, 1);
    Setf(rfsg_digi_setbk_offset_sp, 5.0f, 1);
    Set(rfsg_num_of_setbk_scheds, 1, 1);
    Set(rfsg_sched_setbk_on_time, 2200, 1, 1);
    Set(rfsg_sched_setbk_off_time, 600, 1, 1);
    Set(rfsg_sched_setbk_days, 0xFF, 1, 1);
    Set(rfsg_night_setbk_active, 0, 1);
    Refr_select_rack(1);
    Refr_select_group(1);
    const struct {
        int enabled, hour, input;
        float offset;
        int active;
    } cases[] = {
        {0, 23, 1, 0.0f, 0},  // disabled
        {1, 23, 0, 3.0f, 1},  // the schedule across midnight
        {1, 23, 1, 3.0f, 1},  // the schedule wins over the input
        {1, 5, 0, 3.0f, 1},
        {1, 12, 1, 5.0f, 1},  // the input
        {1, 12, 0, 0.0f, 0},
        {1, 6, 0, 0.0f, 0},   // the schedule ends at 06:00
    };
    for (const auto& k : cases) {
        Set(rfsg_night_setbk_enabl, k.enabled, 1);
        Clock(k.hour, 0);
        Set_point(rfsg_digi_night_setbk, k.input, 1);
        EXPECT_FLOAT_EQ(Night_setback_offset(), k.offset) << k.hour << ":00 input " << k.input;
        EXPECT_EQ(Val(rfsg_night_setbk_active, 1), k.active) << k.hour << ":00 input " << k.input;
    }
}

// The set-back input counts only while its own enable is set: the input on at noon gives no
// offset with the input's enable off.
TEST_F(Circuits, NightSetbackInputNeedsItsEnable)
{
    Set(rfsg_night_setbk_enabl, 1, 1);
    Wire(rfsg_digi_night_setbk, 1);
    Setf(rfsg_digi_setbk_offset_sp, 5.0f, 1);
    Set(rfsg_num_of_setbk_scheds, 0, 1);
    Set(rfsg_night_setbk_active, 1, 1);
    Refr_select_rack(1);
    Refr_select_group(1);
    Clock(12, 0);
    Set_point(rfsg_digi_night_setbk, 1, 1);
    for (int enabled : {0, 1}) {
        Set(rfsg_night_setbk_digi_enabl, enabled, 1);
        EXPECT_FLOAT_EQ(Night_setback_offset(), enabled ? 5.0f : 0.0f) << enabled;
        EXPECT_EQ(Val(rfsg_night_setbk_active, 1), enabled) << enabled;
    }
}

TEST_F(Circuits, LoadValueFollowsTheTemperatureWithinTheRange)
{
    Plain_circuit(1);
    Temp(1, 37.0f);
    Task_setup();
    Run(1);
    Refr_select_circuit(1);
    // At the cut-in temperature x = 50; the filter takes 1/11 of it a step.
    Circuit_mlc_load();
    EXPECT_NEAR(Db_getfval(rfct_mlc_loadvalue, 1, 1, 1), 50.0f / 11.0f, 0.05f);
    EXPECT_EQ(Val(rfct_mlc_status, 1, 1, 1), 1);
    EXPECT_FLOAT_EQ(Db_getfval(rfct_mlc_target, 1, 1, 1), 35.0f);
    // In defrost there is no load value.
    Set(rfct_algo_status, DEFROST, 1, 1);
    Circuit_mlc_load();
    EXPECT_FLOAT_EQ(Db_getfval(rfct_mlc_loadvalue, 1, 1, 1), 0.0f);
    EXPECT_EQ(Val(rfct_mlc_status, 1, 1, 1), 0);

    // From a load of 0, one step at control temperature a: x / 11 with x = (a - (T - R)) x 50 / 2R.
    const struct {
        const char* name;
        int status;
        int control;           // rfct_temp_cntl_enabl: 1 thermostat, 2 EEPR (range 0.5)
        bool post_defrost;     // the post-defrost delay is running
        float a;
        int valid;
        float load;
    } cases[] = {
        {"cutting out, 37.0: x 50", CUTOUT, 1, false, 37.0f, 1, 50.0f / 11.0f},
        {"Man On gives a load", MAN_ON, 1, false, 37.0f, 1, 50.0f / 11.0f},
        {"Man Off gives none", MAN_OFF, 1, false, 37.0f, 0, 0.0f},
        {"none during the post-defrost delay", CUTIN, 1, true, 37.0f, 0, 0.0f},
        {"EEPR: range 0.5, 35.2 gives x 35", CUTIN, 2, false, 35.2f, 1, 35.0f / 11.0f},
        {"100.0 is no temperature", CUTIN, 1, false, 100.0f, 0, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Set(rfct_algo_status, c.status, 1, 1);
        Set(rfct_temp_cntl_enabl, c.control, 1, 1);
        refr_cd.circuit[0][0][CIRCUIT_CD_POST_DEFROST] = c.post_defrost ? 600 : TIMER16_STOPPED;
        ASSERT_EQ(Db_putfval(c.a, rfct_temp_cntl_value, 1, 1), AOK);
        ASSERT_EQ(Db_putfval(0.0f, rfct_mlc_loadvalue, 1, 1, 1), AOK);
        Circuit_mlc_load();
        EXPECT_NEAR(Db_getfval(rfct_mlc_loadvalue, 1, 1, 1), c.load, 0.05f);
        EXPECT_EQ(Val(rfct_mlc_status, 1, 1, 1), c.valid);
    }
    refr_cd.circuit[0][0][CIRCUIT_CD_POST_DEFROST] = TIMER16_STOPPED;
}

TEST_F(Circuits, LeakHornAndStrobeSwitchWithHysteresisAndTheCircuitShutsDown)
{
    Plain_circuit(1);
    Wire(glob_leak_detect, 1);
    Set(rfct_leak_monitor, 1, 1, 1);
    Set(rfct_leak_horn_enable, 1, 1, 1);
    Set(rfct_leak_strobe_enable, 1, 1, 1);
    Set(rfct_leak_shutdown, 1, 1, 1);
    Wire(rfct_leak_horn_relay, 1, 1);
    Wire(rfct_leak_strobe_relay, 1, 1);
    Task_setup();
    const struct {
        float sensor;  // ppm / 10
        int horn;
        int strobe;
        bool shutdown;
    } steps[] = {
        // The strobe (1000 / 900 ppm) and the horn (3000 / 2900 ppm) switch only beyond
        // their levels: at exactly the cut-in or cut-out nothing changes.
        {50.0f, 0, 0, false},  {100.0f, 0, 0, false}, {100.1f, 0, 1, false}, {95.0f, 0, 1, false},
        {300.0f, 0, 1, false}, {300.1f, 1, 1, true},  {295.0f, 1, 1, false},
        {290.0f, 1, 1, false}, {289.9f, 0, 1, false},
        {90.0f, 0, 1, false},  {89.9f, 0, 0, false},
    };
    for (const auto& s : steps) {
        Set_sensor(glob_leak_detect, s.sensor, 1);
        Run(1);
        const std::string why = "ppm " + std::to_string(s.sensor * 10);
        EXPECT_EQ(Relay_of(rfct_leak_horn_relay, 1), s.horn) << why;
        EXPECT_EQ(Relay_of(rfct_leak_strobe_relay, 1), s.strobe) << why;
        EXPECT_EQ(Status(1) == SHUTDOWN, s.shutdown) << why;
    }
}

// A multi-zone detector (type 1) gives the ppm of the circuit's zone while that zone is
// monitored, else 0: detector 2, zone 3 at 1001 ppm switches the strobe on; zone 4's level does
// not count; an unmonitored zone reads 0 and switches it off.
TEST_F(Circuits, LeakStrobeOnAMultiZoneDetectorZone)
{
    Plain_circuit(1);
    Set(glob_leak_type, 1, 2);
    Set(rfct_leak_monitor, 2, 1, 1);
    Set(rfct_leak_zone_monitor, 3, 1, 1);
    Set(rfct_leak_strobe_enable, 1, 1, 1);
    Wire(rfct_leak_strobe_relay, 1, 1);
    Set(glob_leak_monitor_zone, 1, 2, 3);
    Set(glob_leak_monitor_zone, 1, 2, 4);
    Task_setup();
    const struct {
        int zone3, zone4, monitored;
        int strobe;
    } steps[] = {
        {1000, 5000, 1, 0}, {1001, 5000, 1, 1}, {900, 0, 1, 1}, {899, 5000, 1, 0},
        {1001, 0, 1, 1},    {5000, 0, 0, 0},
    };
    for (const auto& s : steps) {
        Set(glob_leak_zone_ppm, s.zone3, 2, 3);
        Set(glob_leak_zone_ppm, s.zone4, 2, 4);
        Set(glob_leak_monitor_zone, s.monitored, 2, 3);
        Run(1);
        EXPECT_EQ(Relay_of(rfct_leak_strobe_relay, 1), s.strobe) << s.zone3 << " " << s.monitored;
    }
}

TEST_F(Circuits, SuppressedCaseAlarmsOnlyClear)
{
    Plain_circuit(1);
    Set(almr_hi_case_temp, 5, 1, 1, 1);
    Set(almr_lo_case_temp, 6, 1, 1, 1);
    ASSERT_EQ(Alarm_tenths_put(acfg_setpoint, 6, 400), AOK);
    ASSERT_EQ(Alarm_tenths_put(acfg_setpoint, 7, 300), AOK);
    Set(rfct_shutdown_oi_type, 1, 1, 1);
    Wire(rfct_shutdown_circ, 1, 1);
    Task_setup();
    Temp(1, 45.0f);
    Run(1);
    EXPECT_EQ(Last_report(ALARM_HI_CASE, 1, 1), 45.0);
    EXPECT_EQ(Last_report(ALARM_LO_CASE, 1, 1), 45.0);
    EXPECT_EQ(Last_report(ALARM_LO_CASE_DUAL, 1, 1), 200.0);
    EXPECT_EQ(Last_report(ALARM_HI_CASE_DUAL, 1, 1), -200.0);

    // Shut down: 5.0 above the high set point reports nothing, 1.0 below it reports.
    Set_point(rfct_shutdown_circ, 1, 1, 1);
    Run(1);
    Reports().clear();
    Run(1);
    EXPECT_EQ(Report_count(ALARM_HI_CASE, 1, 1), 0);
    EXPECT_EQ(Last_report(ALARM_LO_CASE, 1, 1), 45.0);
    Temp(1, 39.0f);
    Run(1);
    EXPECT_EQ(Last_report(ALARM_HI_CASE, 1, 1), 39.0);
    Temp(1, 25.0f);
    Reports().clear();
    Run(1);
    EXPECT_EQ(Report_count(ALARM_LO_CASE, 1, 1), 0);
    // Exactly at a set point is not on its normal side: neither is reported.
    Temp(1, 40.0f);
    Reports().clear();
    Run(1);
    EXPECT_EQ(Report_count(ALARM_HI_CASE, 1, 1), 0) << "at the high set point";
    Temp(1, 30.0f);
    Reports().clear();
    Run(1);
    EXPECT_EQ(Report_count(ALARM_LO_CASE, 1, 1), 0) << "at the low set point";
}

TEST_F(Circuits, ClosingTheOverrideKeyClearsCaseAlarmsAndHoldsThemOff)
{
    Plain_circuit(1);
    const int key = Wire_slot(refr_test::POINT_RO, rfct_alarm_override_oi_bpidx, 1, 1);
    Set(rfct_alarm_override_enabled, 1, 1, 1);
    Set(almr_hi_case_temp, ACFG_NO_ENTRY, 1, 1, 1);
    Set(almr_lo_case_temp, ACFG_NO_ENTRY, 1, 1, 1);
    Task_setup();
    Temp(1, 45.0f);
    Run(1);
    ASSERT_EQ(Db_putval(1, digi_current_value, BPINDEX, key), AOK);
    Reports().clear();
    Run(1);
    EXPECT_EQ(Countdown(1, CIRCUIT_CD_ALARM_OVERRIDE), 100);
    EXPECT_EQ(Last_report(ALARM_HI_CASE, 1, 1), -200.0);
    EXPECT_EQ(Last_report(ALARM_LO_CASE, 1, 1), 200.0);
    ASSERT_EQ(Db_putval(0, digi_current_value, BPINDEX, key), AOK);
    Run(1);
    EXPECT_EQ(Countdown(1, CIRCUIT_CD_ALARM_OVERRIDE), 60 * 60);
}


TEST_F(Circuits, DualTemperatureSwitchesTargetRangeRelayAndAlarmPair)
{
    Plain_circuit(1);
    Set(rfct_dual_temp_enable, 1, 1, 1);
    Wire(rfct_dual_temp, 1, 1);
    Wire(rfct_dual_temp_ro, 1, 1);
    Setf(rfct_alt_target_temp, 10.0f, 1, 1);
    Setf(rfct_alt_temp_range, 1.0f, 1, 1);
    Temp(1, 10.5f);
    Task_setup();
    Run(1);
    EXPECT_EQ(Status(1), CUTOUT) << "normal: 10.5 is below 33.0";
    EXPECT_EQ(Relay_of(rfct_dual_temp_ro, 1), 0);
    Set_point(rfct_dual_temp, 1, 1, 1);
    Temp(1, 11.0f);
    Run(1);
    EXPECT_EQ(Status(1), CUTIN) << "dual: cut-in at 11.0";
    EXPECT_FLOAT_EQ(Db_getfval(rfct_current_target_temp, 1, 1), 10.0f);
    EXPECT_EQ(Relay_of(rfct_dual_temp_ro, 1), 1);
    EXPECT_EQ(Last_report(ALARM_HI_CASE_DUAL, 1, 1), 11.0);
    EXPECT_EQ(Last_report(ALARM_HI_CASE, 1, 1), -200.0);
    EXPECT_EQ(Last_report(ALARM_LO_CASE, 1, 1), 200.0);
    Temp(1, 8.9f);
    Run(1);
    EXPECT_EQ(Status(1), CUTOUT) << "dual: cut-out below 9.0";
}

TEST_F(Circuits, DoorAlarmsReportUnlessTheCaseIsOverridden)
{
    constexpr int ALARM_DOOR_OPEN = 140;
    constexpr int ALARM_DOOR_POSITION = 154;
    Plain_circuit(1);
    Set(rfct_box_door_enable, 1, 1, 1);
    Set(rfct_monitor_door_position, 1, 1, 1);
    Wire(rfct_box_door, 1, 1, 1);
    Wire(rfct_door_position, 1, 1, 1);
    Task_setup();
    Set_point(rfct_box_door, 1, 1, 1, 1);
    Set_sensor(rfct_door_position, 12.5f, 1, 1, 1);
    Run(1);
    EXPECT_EQ(Last_report(ALARM_DOOR_OPEN, 1, 1), 1.0);
    EXPECT_EQ(Last_report(ALARM_DOOR_POSITION, 1, 1), 12.5);
    // The case's soft-alarm override holds its door and case reports back.
    refr_cd.case32[0][0][0] = 600;
    Reports().clear();
    Run(1);
    EXPECT_EQ(Report_count(ALARM_DOOR_OPEN, 1, 1), 0);
    EXPECT_EQ(Report_count(ALARM_HI_CASE, 1, 1), 0);
}

}  // namespace
}  // namespace circuit_test

}  // namespace circuits_test_file
