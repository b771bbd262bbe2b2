// Rack alarm suspension and case soft-alarm override, run by the refrigeration cycle in
// virtual time: start, the seconds left, the end of the countdown and the cancel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Database/db_access.h"
#include "Database/pdef.h"
#include "Mmi/screens.h"
#include "refrigeration/alarm_override.h"
#include "refrigeration/tests/compressor_fixture.h"
#include "refrigeration/tests/refr_fixture.h"

using refr_test::Refr_fixture;

// The names of this file are its own also where it is compiled in a batch with others.
namespace alarm_override_test_file {

namespace {

class Alarm_override : public Refr_fixture {
protected:
    void SetUp() override
    {
        Refr_fixture::SetUp();
        saved_screen = current_screen_id;
        saved_refresh = refresh_mode;
    }
    void TearDown() override
    {
        current_screen_id = saved_screen;
        refresh_mode = saved_refresh;
        Refr_fixture::TearDown();
    }
    static int Rack_state() { return Db_getval(refr_rack_alarm_override, 1); }
    static int Rack_left() { return Db_getval(refr_rack_alarm_time_remaining, 1); }
    static int Case_state() { return Db_getval(rfct_soft_alarm_override, 1, 2, 3); }
    static int Case_left() { return Db_getval(rfct_soft_alarm_time_remaining, 1, 2, 3); }
    // A fresh task running rack 1 with 0, 1 or 2 suction groups.
    static void Restart_with_groups(int groups)
    {
        Refr_install();
        Init_timer_slots();
        if (groups == 2) {
            Rack(1, {1, 2});
        } else if (groups == 1) {
            Rack(1, {1});
        } else {
            Rack(1, {});
        }
        Start_running();
    }
    // The values of the rack's suspension alarm reported so far, in order.
    static std::vector<double> Suspension_reports()
    {
        std::vector<double> values;
        for (const comp_test::report& r : comp_test::Reports()) {
            if (r.type != 178) continue;
            EXPECT_EQ(r.i1, 1);
            EXPECT_EQ(r.i2, 0);
            values.push_back(r.value);
        }
        return values;
    }

    // The case temperature alarms (39, 38, 127, 128) reported for circuit ct of group 1, as
    // "type value" in order.
    static std::vector<std::string> Case_temperature_reports(int ct)
    {
        std::vector<std::string> seen;
        for (const comp_test::report& r : comp_test::Reports())
            if ((r.type == 38 || r.type == 39 || r.type == 127 || r.type == 128) && r.i1 == 1 && r.i2 == ct)
                seen.push_back(std::to_string(r.type) + " " + std::to_string(int(r.value)));
        return seen;
    }

    uint16_t saved_screen = 0;
    uint8_t saved_refresh = 0;
};

}  // namespace

TEST_F(Alarm_override, RackSuspensionRunsForItsMinutes)
{
    struct row {
        const char* what;
        int groups;
        int minutes;
        int cycles;       // cycles after the start was written
        int state;        // override afterwards
        int left;         // seconds shown
        bool suspended;
    };
    const row rows[] = {
        {"start: the countdown is not examined yet", 1, 2, 1, 1, 0, true},
        {"running", 1, 2, 11, 1, 110, true},
        {"last second", 1, 2, 120, 1, 1, true},
        {"ended", 1, 2, 121, 0, 0, false},
        {"two groups run the rack part twice in a cycle", 2, 2, 1, 1, 120, true},
        {"no duration: ends one cycle later", 1, 0, 2, 0, 0, false},
        {"a rack without suction groups never runs it", 0, 2, 5, 3, 0, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        Restart_with_groups(r.groups);
        ASSERT_EQ(Db_putval(r.minutes, refr_rack_alarm_duration, 1), AOK);
        ASSERT_EQ(Db_putval(0, refr_rack_alarm_time_remaining, 1), AOK);
        ASSERT_EQ(Db_putval(3, refr_rack_alarm_override, 1), AOK);
        Run_cycles(r.cycles);
        EXPECT_EQ(Rack_state(), r.state);
        EXPECT_EQ(Rack_left(), r.left);
        EXPECT_EQ(Rack_suspension_running(1), r.suspended);
    }
}

TEST_F(Alarm_override, CancelEndsARunningSuspension)
{
    Rack(1, {1});
    Start_running();
    ASSERT_EQ(Db_putval(5, refr_rack_alarm_duration, 1), AOK);
    ASSERT_EQ(Db_putval(3, refr_rack_alarm_override, 1), AOK);
    Run_cycles(30);
    ASSERT_EQ(Rack_left(), 271);
    ASSERT_EQ(Db_putval(2, refr_rack_alarm_override, 1), AOK);
    Run_cycles(1);
    EXPECT_EQ(Rack_state(), 0);
    EXPECT_EQ(Rack_left(), 0);
    EXPECT_FALSE(Rack_suspension_running(1));
    EXPECT_FALSE(Rack_suspension_running(0));
    EXPECT_FALSE(Rack_suspension_running(6));
}

TEST_F(Alarm_override, CaseOverrideCountsDownAndEnds)
{
    Rack(1, {1});
    Group(1, 0, 2);
    Start_running();
    ASSERT_EQ(Db_putval(1, rfct_soft_alarm_duration, 1, 2, 3), AOK);
    ASSERT_EQ(Db_putval(3, rfct_soft_alarm_override, 1, 2, 3), AOK);
    comp_test::Reports().clear();
    Run_cycles(1);
    EXPECT_EQ(Case_state(), 1);
    // The start clears the case's temperature alarms: the low ones with 200.0, the high ones
    // with -200.0.
    EXPECT_EQ(Case_temperature_reports(2), (std::vector<std::string>{"39 200", "38 -200", "127 200", "128 -200"}));
    EXPECT_TRUE(Case_override_running(1, 2, 3));
    EXPECT_FALSE(Case_override_running(1, 2, 4));
    Run_cycles(20);
    EXPECT_EQ(Case_left(), 40);
    Run_cycles(39);
    EXPECT_EQ(Case_left(), 1);
    current_screen_id = 5671;
    refresh_mode = 0;
    Run_cycles(1);
    EXPECT_EQ(Case_state(), 0);
    EXPECT_EQ(Case_left(), 0);
    EXPECT_FALSE(Case_override_running(1, 2, 3));
    EXPECT_EQ(refresh_mode, 4);  // the screen showing it is redrawn
}

// A command stored straight into the values (as a loaded image or the link leaves it) is seen at
// the next cycle, at either end of a circuit's cases; the cases beside it stay off.
TEST_F(Alarm_override, CaseOverrideStoredWithoutTheDatabaseIsSeen)
{
    struct stored_case {
        uint8_t ct;
        uint8_t ca;
    };
    for (const stored_case& c : {stored_case{1, 1}, stored_case{2, 15}}) {
        SCOPED_TRACE(int(c.ca));
        Refr_install();
        Init_timer_slots();
        Rack(1, {1});
        Group(1, 0, 2);
        Start_running();
        ASSERT_EQ(Db_putval(2, rfct_soft_alarm_duration, 1, c.ct, c.ca), AOK);
        // Stored by group (5), circuit (40), case (15).
        uint8_t* values = Param_values(rfct_soft_alarm_override);
        ASSERT_NE(values, nullptr);
        values[(c.ct - 1) * 15 + (c.ca - 1)] = 3;
        Run_cycles(2);  // started, then one second run down
        EXPECT_EQ(Db_getval(rfct_soft_alarm_override, 1, int(c.ct), int(c.ca)), 1);
        EXPECT_EQ(Db_getval(rfct_soft_alarm_time_remaining, 1, int(c.ct), int(c.ca)), 119);
        EXPECT_TRUE(Case_override_running(1, c.ct, c.ca));
        EXPECT_FALSE(Case_override_running(1, c.ct, c.ca == 1 ? 2 : 14));
        values[(c.ct - 1) * 15 + (c.ca - 1)] = 0;
    }
}

TEST_F(Alarm_override, CaseOverrideCancelAndScreensNotShowingIt)
{
    Rack(1, {1});
    Group(1, 0, 2);
    ASSERT_EQ(Db_putval(2, rfct_type, 1, 2), AOK);  // a networked circuit: no alarms to clear
    Start_running();
    ASSERT_EQ(Db_putval(10, rfct_soft_alarm_duration, 1, 2, 3), AOK);
    ASSERT_EQ(Db_putval(3, rfct_soft_alarm_override, 1, 2, 3), AOK);
    comp_test::Reports().clear();
    Run_cycles(3);
    EXPECT_EQ(Case_left(), 598);
    EXPECT_TRUE(Case_temperature_reports(2).empty());
    current_screen_id = 5616;
    refresh_mode = 0;
    ASSERT_EQ(Db_putval(2, rfct_soft_alarm_override, 1, 2, 3), AOK);
    Run_cycles(1);
    EXPECT_EQ(Case_state(), 0);
    EXPECT_EQ(Case_left(), 0);
    EXPECT_EQ(refresh_mode, 0);
    // Case overrides outside the configured circuits are not run.
    ASSERT_EQ(Db_putval(3, rfct_soft_alarm_override, 1, 3, 1), AOK);
    Run_cycles(2);
    EXPECT_EQ(Db_getval(rfct_soft_alarm_override, 1, 3, 1), 3);
}

// The suspension alarm trips (value 0) when a suspension starts and clears (value 1) when it
// ends, once per end; a cancel during a suspension clears it twice in that cycle.
TEST_F(Alarm_override, SuspensionAlarmTripsAtTheStartAndClearsAtTheEnd)
{
    struct step {
        int command;  // written before the cycles; -1 none
        int cycles;
        std::vector<double> reports;  // all reports of the alarm so far
    };
    struct row {
        const char* what;
        int groups;
        int minutes;
        std::vector<step> steps;
    };
    const row rows[] = {
        {"a minute runs out", 1, 1,
         {{3, 1, {0}}, {-1, 59, {0}}, {-1, 1, {0, 1}}, {-1, 5, {0, 1}}}},
        {"two groups report once", 2, 1, {{3, 1, {0}}, {-1, 59, {0}}, {-1, 1, {0, 1}}, {-1, 3, {0, 1}}}},
        {"no duration", 1, 0, {{3, 1, {0}}, {-1, 1, {0, 1}}, {-1, 3, {0, 1}}}},
        {"cancel", 1, 5, {{3, 30, {0}}, {2, 1, {0, 1, 1}}, {-1, 3, {0, 1, 1}}}},
        {"cancel when off", 1, 5, {{2, 1, {1, 1}}, {-1, 3, {1, 1}}}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        Restart_with_groups(r.groups);
        ASSERT_EQ(Db_putval(r.minutes, refr_rack_alarm_duration, 1), AOK);
        comp_test::Reports().clear();
        int cycle = 0;
        for (const step& s : r.steps) {
            if (s.command >= 0) {
                ASSERT_EQ(Db_putval(s.command, refr_rack_alarm_override, 1), AOK);
            }
            Run_cycles(s.cycles);
            cycle += s.cycles;
            EXPECT_EQ(Suspension_reports(), s.reports) << "after cycle " << cycle;
        }
    }
}

}  // namespace alarm_override_test_file
