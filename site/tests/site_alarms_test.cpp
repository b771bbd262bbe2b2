// Site alarm checks: the database-cleared alarm, host communication after the first ten minutes,
// energy meters every fourth call, leak detectors, and the alarm entries of the miscellaneous
// points inside their schedules.
#include <gtest/gtest.h>

#include <vector>

#include "Database/db_access.h"
#include "alarms/tests/wired_point.h"
#include "kernel/system.h"
#include "site/site_alarms.h"
#include "site/tests/alarm_calls.h"
#include "site/tests/site_fixture.h"

namespace site_test {
// The names of this file are its own also where it is compiled in a batch with others.
namespace site_alarms_test_file {

namespace {

class Site_alarms : public Site_fixture {
protected:
    void SetUp() override
    {
        Site_fixture::SetUp();
        Alarm_calls().clear();
        this_unit_addr = 0;
    }
    // Calls of one kind and type.
    static std::vector<alarm_call> Calls(char kind, int type)
    {
        std::vector<alarm_call> out;
        for (const alarm_call& c : Alarm_calls())
            if (c.kind == kind && c.type == type) out.push_back(c);
        return out;
    }
    // Alarm configuration entry k (0-based) of a type, with its schedule.
    static void Entry(int k, int type, int days, int on, int off, int level = 0)
    {
        ASSERT_EQ(Db_putval(type, acfg_lookup, k + 1), AOK);
        ASSERT_EQ(Db_putval(days, acfg_sched_days, k + 1), AOK);
        ASSERT_EQ(Db_putval(on, acfg_sched_on, k + 1), AOK);
        ASSERT_EQ(Db_putval(off, acfg_sched_off, k + 1), AOK);
        ASSERT_EQ(Db_putval(level, acfg_level, k + 1), AOK);
    }
};

TEST_F(Site_alarms, ScheduleWindowOfAnEntry)
{
    const int tuesday = 1 << 2;  // bit 0 Sunday
    struct schedule_case {
        int days, on, off, now, expected;
    };
    const schedule_case cases[] = {
        {tuesday, 800, 1700, 1200, 1}, {tuesday, 800, 1700, 800, 1},  {tuesday, 800, 1700, 1700, 0},
        {1 << 3, 800, 1700, 1200, 0},  {tuesday, 2200, 600, 2330, 1}, {tuesday, 2200, 600, 1200, 0},
        {tuesday, 0, 0, 1200, 1},      {tuesday, 1300, 1300, 1259, 1}, {0x7F, 800, 1700, 1200, 1},
    };
    for (const schedule_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.on << "-" << c.off << " at " << c.now);
        Entry(10, 73, c.days, c.on, c.off);
        ASSERT_EQ(Db_putval(c.now, syst_current_time), AOK);
        EXPECT_EQ(Alarm_cfg_in_schedule(10), c.expected);
    }
    // Sunday is bit 0 (weekday 7).
    ASSERT_EQ(Db_putval(7, syst_current_dow), AOK);
    Entry(11, 73, 1, 0, 0);
    EXPECT_EQ(Alarm_cfg_in_schedule(11), 1);
    EXPECT_EQ(Alarm_cfg_in_schedule(-1), 0);
    EXPECT_EQ(Alarm_cfg_in_schedule(500), 0);
}

TEST_F(Site_alarms, DatabaseClearedAndHostAlarms)
{
    ASSERT_EQ(Db_putval(1, alms_db_cleared_flag), AOK);
    ASSERT_EQ(Db_putval(2, syst_num_of_qrc38s), AOK);
    ASSERT_EQ(Db_putval(0x80 | 0, syst_address_of_qrc38, 1), AOK);  // host 1, link good
    ASSERT_EQ(Db_putval(4, syst_address_of_qrc38, 2), AOK);         // host 5, link down
    ASSERT_EQ(Db_putval(3, alms_host_cnt_physical), AOK);
    ASSERT_EQ(Db_putval(600, syst_current_on_sec), AOK);
    Check_site_alarms();  // the first call: no host alarms before 600 s of running time
    EXPECT_EQ(Calls('E', 176), (std::vector<alarm_call>{{'E', 176, 0, 0, 0, 1}}));
    EXPECT_EQ(Db_getval(alms_db_cleared_flag), 0);
    EXPECT_TRUE(Calls('E', 66).empty());
    ASSERT_EQ(Db_putval(601, syst_current_on_sec), AOK);
    for (int call = 2; call <= 4; ++call) Check_site_alarms();
    EXPECT_TRUE(Calls('E', 66).empty());  // only every fourth call
    Check_site_alarms();                  // the fifth
    EXPECT_EQ(Calls('E', 66), (std::vector<alarm_call>{{'E', 66, 1, 0, 0, 0}, {'E', 66, 5, 0, 0, 1}}));
    EXPECT_EQ(Calls('E', 177), (std::vector<alarm_call>{{'E', 177, 0, 0, 0, 1}}));
    // Only the controller with unit address 0 reports its hosts; a flag of 2 clears.
    Alarm_calls().clear();
    this_unit_addr = 2;
    ASSERT_EQ(Db_putval(2, alms_db_cleared_flag), AOK);
    for (int call = 6; call <= 9; ++call) Check_site_alarms();
    EXPECT_TRUE(Calls('E', 66).empty());
    EXPECT_EQ(Calls('E', 176), (std::vector<alarm_call>{{'E', 176, 0, 0, 0, 0}}));
    // Nothing at all in gateway mode.
    Alarm_calls().clear();
    unit_type = UNIT_GATEWAY;
    ASSERT_EQ(Db_putval(1, alms_db_cleared_flag), AOK);
    for (int call = 0; call < 4; ++call) Check_site_alarms();
    unit_type = UNIT_CONTROLLER;
    EXPECT_TRUE(Alarm_calls().empty());
}

TEST_F(Site_alarms, MeterAlarmsReportTheirReadings)
{
    ASSERT_EQ(Db_putval(2, emon_num_of_meters), AOK);
    ASSERT_EQ(Db_putval(3, emon_is_an_emon, 2), AOK);
    ASSERT_EQ(Db_putval(2, emon_is_an_emon, 1), AOK);  // a pulse meter: not evaluated here
    for (int j = 1; j <= 3; ++j) {
        ASSERT_EQ(Db_putfval(float(230 + j), emon_wnp_phase_voltage, 2, j), AOK);
        ASSERT_EQ(Db_putfval(float(10 * j), emon_wnp_phase_current, 2, j), AOK);
    }
    ASSERT_EQ(Db_putval(6, emon_pulse_input, 2), AOK);
    ASSERT_EQ(Db_putfval(42.5f, octl_emon_cur_kw, BPINDEX, 6), AOK);
    ASSERT_EQ(Db_putfval(12.0f, octl_emon_acc_kwh_hourly, BPINDEX, 6), AOK);
    ASSERT_EQ(Db_putfval(0.5f, emon_wnp_pfavg, 2), AOK);
    ASSERT_EQ(Db_putval(3, dlim_current_step, 1), AOK);
    Check_site_alarms();
    std::vector<alarm_call> expected;
    for (int j = 1; j <= 3; ++j) {
        expected.push_back({'R', 206 + j, 2, j, 0, 230.0 + j});
        expected.push_back({'R', 209 + j, 2, j, 0, 230.0 + j});
        expected.push_back({'R', 212 + j, 2, j, 0, 10.0 * j});
        expected.push_back({'R', 215 + j, 2, j, 0, 10.0 * j});
    }
    expected.push_back({'R', 219, 2, 0, 0, 42.5});
    expected.push_back({'R', 220, 2, 0, 0, 42.5});
    expected.push_back({'R', 221, 2, 0, 0, 12.0});
    expected.push_back({'R', 222, 2, 0, 0, 12.0});
    expected.push_back({'R', 223, 2, 0, 0, 0.5});
    expected.push_back({'R', 224, 2, 0, 0, 3.0});
    std::vector<alarm_call> meters;
    for (const alarm_call& c : Alarm_calls())
        if (c.type >= 207 && c.type <= 224) meters.push_back(c);
    EXPECT_EQ(meters, expected);
}

TEST_F(Site_alarms, LeakDetectorsReportEveryCall)
{
    ASSERT_EQ(Db_putval(2, glob_leak_number_of_detectors), AOK);
    ASSERT_EQ(Db_putval(1, glob_leak_type, 1), AOK);
    const int error_input = Wire_device(POINT_OI, 1, glob_leak_sys_error, 1);
    ASSERT_EQ(Db_putval(1, digi_current_value, BPINDEX, error_input), AOK);
    ASSERT_EQ(Db_putval(1, glob_leak_monitor_zone, 1, 3), AOK);
    ASSERT_EQ(Db_putval(1, glob_leak_monitor_zone, 1, 16), AOK);
    ASSERT_EQ(Db_putval(250, glob_leak_zone_ppm, 1, 3), AOK);
    ASSERT_EQ(Db_putval(75, glob_leak_zone_ppm, 1, 16), AOK);
    ASSERT_EQ(Db_putval(2, glob_leak_type, 2), AOK);
    const int level = Wire(POINT_SI, true, glob_leak_detect, 2);
    ASSERT_EQ(Db_putfval(33.5f, anlg_current_value, BPINDEX, level), AOK);
    for (int call = 0; call < 2; ++call) {
        Alarm_calls().clear();
        Check_site_alarms();
        EXPECT_EQ(Calls('R', 181), (std::vector<alarm_call>{{'R', 181, 1, 0, 0, 1}}));
        EXPECT_EQ(Calls('T', 182), (std::vector<alarm_call>{{'T', 182, 1, 3, 0, 250}, {'T', 182, 1, 16, 0, 75}}));
        EXPECT_EQ(Calls('R', 179), (std::vector<alarm_call>{{'R', 179, 2, 0, 0, 33.5}}));
        EXPECT_EQ(Calls('R', 180), (std::vector<alarm_call>{{'R', 180, 2, 0, 0, 33.5}}));
    }
    // A detector whose level input is not configured reports nothing.
    ASSERT_EQ(Db_putval(0, glob_leak_detect, 2), AOK);
    Alarm_calls().clear();
    Check_site_alarms();
    EXPECT_TRUE(Calls('R', 179).empty());
}

TEST_F(Site_alarms, PointEntriesAreEvaluatedInsideTheirSchedule)
{
    const int si = Wire_slot(POINT_SI, mis_vo_si_control_point, 1);
    ASSERT_EQ(Db_putfval(41.5f, anlg_current_value, BPINDEX, si), AOK);
    ASSERT_EQ(Db_putval(2, anlg_alarm_count, BPINDEX, si), AOK);
    ASSERT_EQ(Db_putval(20, almm_anlg_alarm_index, si, 1), AOK);
    ASSERT_EQ(Db_putval(21, almm_anlg_alarm_index, si, 2), AOK);
    Entry(20, 73, 0x7F, 0, 0);       // around the clock
    Entry(21, 74, 0x7F, 1300, 1700);  // afternoons only
    const int ro = Wire_slot(POINT_RO, mis_ro, 1);
    ASSERT_EQ(Db_putval(1, digi_current_value, BPINDEX, ro), AOK);
    ASSERT_EQ(Db_putval(3, digi_alarm_count, BPINDEX, ro), AOK);
    ASSERT_EQ(Db_putval(30, almm_digi_alarm_index, ro, 1), AOK);
    ASSERT_EQ(Db_putval(0xFFFF, almm_digi_alarm_index, ro, 2), AOK);
    ASSERT_EQ(Db_putval(31, almm_digi_alarm_index, ro, 3), AOK);
    Entry(30, 79, 0x7F, 0, 0, 1);
    Entry(31, 81, 0x7F, 0, 0, 8);  // a count entry of a relay: not evaluated here
    Check_site_alarms();
    EXPECT_EQ(Calls('R', 73), (std::vector<alarm_call>{{'R', 73, si, 1, 0, 41.5}}));
    EXPECT_TRUE(Calls('R', 74).empty());
    EXPECT_EQ(Calls('R', 79), (std::vector<alarm_call>{{'R', 79, ro, 1, 0, 1}}));
    EXPECT_TRUE(Calls('R', 81).empty());
    Alarm_calls().clear();
    Set_time(START + 2 * 3600);  // 14:00
    Check_site_alarms();
    EXPECT_EQ(Calls('R', 74), (std::vector<alarm_call>{{'R', 74, si, 2, 0, 41.5}}));
}

// Nodes in states 4, 5, 6 and 17 keep their alarms as they are; a node in any other state is
// evaluated. An on/off input's count entries (level 11) are left to the input's own count; its
// other entries, a relay-count level 8 among them, are evaluated.
TEST_F(Site_alarms, SuspendedNodesAndInputCountEntriesAreNotEvaluated)
{
    const struct {
        int node, state;
        bool evaluated;
    } nodes[] = {{3, 3, true}, {4, 4, false}, {5, 5, false}, {6, 6, false}, {7, 17, false}, {8, 16, true}};
    for (const auto& n : nodes) {
        alarm_test::Wire(dbsy_octl_52_bdpt_num, n.node, uint16_t(n.node));
        ASSERT_EQ(Db_putval(n.state, octl_regulator_status, BPINDEX, n.node), AOK);
        ASSERT_EQ(Db_putfval(35.0f, octl_case_temp, BPINDEX, n.node), AOK);
        ASSERT_EQ(Db_putval(1, octl_alarm_count, BPINDEX, n.node), AOK);
        ASSERT_EQ(Db_putval(50 + n.node, almm_octl_alarm_index, n.node, 1), AOK);
        Entry(50 + n.node, 77, 0x7F, 0, 0);
    }
    const int oi = 60;
    alarm_test::Wire(dbsy_digi_oi_bdpt_num, oi, 411);
    ASSERT_EQ(Db_putval(1, digi_current_value, BPINDEX, oi), AOK);
    ASSERT_EQ(Db_putval(2, digi_alarm_count, BPINDEX, oi), AOK);
    ASSERT_EQ(Db_putval(40, almm_digi_alarm_index, oi, 1), AOK);
    ASSERT_EQ(Db_putval(41, almm_digi_alarm_index, oi, 2), AOK);
    Entry(40, 84, 0x7F, 0, 0, 11);  // the input's own count: not evaluated here
    Entry(41, 81, 0x7F, 0, 0, 8);
    Check_site_alarms();
    std::vector<alarm_call> want;
    for (const auto& n : nodes)
        if (n.evaluated) want.push_back({'R', 77, n.node, 1, 0, 35.0});
    EXPECT_EQ(Calls('R', 77), want);
    EXPECT_TRUE(Calls('R', 84).empty());
    EXPECT_EQ(Calls('R', 81), (std::vector<alarm_call>{{'R', 81, oi, 2, 0, 1}}));
}

}  // namespace
}  // namespace site_test

}  // namespace site_alarms_test_file
