// Alarm entry on the configuration screens: which list entry a line names, what an entered
// value is stored as, and to which controllers, sensors and elements the entry goes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screen_lists.h"
#include "Mmi/screens.h"
#include "Mmi/tests/conditions_fixture.h"
#include "Mmi/value_format.h"
#include "alarms/alarm_config.h"
#include "ids/screens.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace alarm_entry_test_file {

namespace {

using cond_test::Conditions_fixture;

constexpr int SG = 1, CT = 1;

class AlarmCfgEntry : public Conditions_fixture {
protected:
    void TearDown() override
    {
        current_screen_id = 0;
        bdpt_list_len = 0;
        Conditions_fixture::TearDown();
    }
    static void Enter_int(int32_t v)
    {
        Reset_line_value();
        line_value.kind = LINE_KIND_INT;
        line_value.value = v;
    }
    static void Show(uint16_t id)
    {
        current_screen_id = id;
        current_screen = Get_screen_rec(id);
    }
    // Controllers 1..n of the selected circuit of circuit type `type`, set up by the
    // configuration's own change actions; their nodes.
    static std::vector<int> Controllers(int type, uint16_t count_pnum, uint16_t addr_pnum, int n)
    {
        std::memset(db_change_hook_override, 0, sizeof db_change_hook_override);
        std::vector<int> nodes;
        EXPECT_EQ(Db_putval(1, rfct_num_of_circuits, SG), AOK);
        EXPECT_EQ(Db_putval(type, rfct_type, SG, CT), AOK);
        EXPECT_EQ(Db_putval(n, count_pnum, SG, CT), AOK);
        for (int i = 1; i <= n; ++i) {
            nodes.push_back(int(Db_getval(addr_pnum, SG, CT, i)));
            EXPECT_GT(nodes.back(), 0);
        }
        for (auto& hook : db_change_hook_override) hook = Accept;
        return nodes;
    }
    // The point index that point reference pnum names for element i of the selected circuit.
    static int Bpidx(uint16_t pnum, int i)
    {
        bp_addr a{};
        EXPECT_EQ(Bp_addr_get(&a, pnum, SG, CT, i), AOK);
        return int(a.bpidx);
    }
    // One list entry of alarm type type at line k of a list of count lines.
    static void Entry(int k, int type, int count)
    {
        ASSERT_EQ(Db_putval(count, list_count), AOK);
        ASSERT_EQ(Db_putval(type, list_lkup, k), AOK);
        ASSERT_EQ(Db_putval(1, list_enable, k), AOK);
    }
    // Configuration entries in use whose point is `point`.
    static int Entries_of(int point)
    {
        int n = 0;
        for (int i = 1; i <= ACFG_ENTRY_COUNT; ++i)
            if (Db_getval(acfg_enable, i) != ALARM_ACTION_FREE && Db_getval(acfg_bpindex, i) == point) ++n;
        return n;
    }
};

// A JQV circuit of three controllers: the entry of the screen's one line (found by its offset
// alone, also on a later page) goes to each of them, and its set point to the controllers'
// own high limit.
TEST_F(AlarmCfgEntry, JqvEntryGoesToEveryControllerOfTheCircuit)
{
    const std::vector<int> nodes = Controllers(5, rfdc_num_of_dc_in_circ, rfdc_addr, 3);
    ASSERT_EQ(Db_putval(22, list_class), AOK);
    Entry(1, 167, 1);
    Show(SCN_CONFIG_JQV_EVAPS_7);
    At(1, 2, 4);
    line.pnum = list_setpoint;
    Enter_int(5);
    Alarm_configure();
    for (int node : nodes) {
        EXPECT_EQ(Entries_of(node), 1) << "node " << node;
    }
    float high = 0;
    Db_getf(&high, rfdc_case_high_setpoint, SG, CT);
    EXPECT_FLOAT_EQ(high, 5.0f);
}

// One case controller's screen: the entry goes to the controller of the chosen case only, with
// that case as its element; a door position alarm goes to the case's door point instead.
TEST_F(AlarmCfgEntry, CaseControllerEntryGoesToTheChosenCaseOnly)
{
    struct row {
        int type;
        bool door;
    } rows[] = {{38, false}, {154, true}};
    for (const row& r : rows) {
        Fresh_database();
        const std::vector<int> nodes = Controllers(2, rf52_num_of_qrc521s_in_circ, rf52_addr, 2);
        ASSERT_NE(nodes[0], nodes[1]);
        // The chosen case's door point, at an index that no controller has.
        const int door = 9;
        ASSERT_EQ(Db_putval(door, rfct_door_position, SG, CT, 2), AOK);
        ASSERT_EQ(Db_getval(rfct_door_position, SG, CT, 2), door);
        cur_dim.index[DIM_SG] = SG;
        cur_dim.index[DIM_CT] = CT;
        cur_dim.index[DIM_CA] = 2;
        Entry(1, r.type, 1);
        ASSERT_EQ(Db_putval(0, list_class), AOK);
        ASSERT_EQ(Db_putval(4, list_nodetype, 1), AOK);
        Show(SCN_ALARM_CFG_QR52X_CASE);
        At(1);
        line.pnum = list_enable;
        Enter_int(1);
        Alarm_configure();
        EXPECT_EQ(Entries_of(nodes[0]), 0) << r.type;
        EXPECT_EQ(Entries_of(nodes[1]), r.door ? 0 : 1) << r.type;
        EXPECT_EQ(Entries_of(door), r.door ? 1 : 0) << r.type;
    }
}

// Case sensors of a circuit each get their own entry, linked from the sensor's own setting (suction
// group, circuit, sensor) and found through it the next time; the line's indexes come back
// afterwards. On both screens that configure a circuit's sensors.
TEST_F(AlarmCfgEntry, CaseSensorEntryGoesToEverySensor)
{
    for (uint16_t screen : {SCN_YXO_430_EVAP_CFG, SCN_CONFIG_38EVAP_ALARM}) {
        Fresh_database();
        Controllers(0, rfct_num_of_sensors_per_circ, rfct_case_temp, 2);
        std::vector<int> points;
        for (int i = 1; i <= 2; ++i) points.push_back(Bpidx(rfct_case_temp, i));
        ASSERT_NE(points[0], points[1]);
        Entry(1, 38, 1);
        // A circuit's case sensors, as the screens prepare the list: its class and the row's node type.
        ASSERT_EQ(Db_putval(9, list_class), AOK);
        ASSERT_EQ(Db_putval(2, list_nodetype, 1), AOK);
        ASSERT_EQ(Db_putval(SG, list_arg1, 1), AOK);
        ASSERT_EQ(Db_putval(CT, list_arg2, 1), AOK);
        ASSERT_EQ(Db_putval(1, list_arg3, 1), AOK);
        Show(screen);
        At(1);
        line.pnum = list_time_count;
        for (int32_t delay : {30, 45}) {
            Enter_int(delay);
            Alarm_configure();
        }
        for (int i = 1; i <= 2; ++i) {
            EXPECT_EQ(Entries_of(points[i - 1]), 1) << screen << " sensor " << i;
            const int linked = int(Db_getval(almr_hi_case_temp, SG, CT, i));
            ASSERT_NE(linked, 0xFFFF) << screen << " sensor " << i;
            EXPECT_EQ(Db_getval(acfg_bpindex, linked + 1), points[i - 1]) << screen << " sensor " << i;
            EXPECT_EQ(Db_getval(acfg_time_count, linked + 1), 45) << screen << " sensor " << i;
        }
        EXPECT_EQ(Db_getval(almr_hi_case_temp, SG, 2, 1), 0xFFFF) << screen << ": no other circuit's case";
        EXPECT_EQ(Db_getval(list_arg2, 1), CT);
        EXPECT_EQ(Db_getval(list_arg3, 1), 1);
    }
}

// Switching a case-temperature alarm to an action that raises no relay clears the relay choice
// of the case's temperature point (line 1 the low alarm's, line 2 the high alarm's).
TEST_F(AlarmCfgEntry, CaseAlarmActionClearsTheAnnunciatorRelays)
{
    struct row {
        uint16_t o;
        int32_t action;
        int32_t want_low, want_high;
    } rows[] = {{1, 1, 0, 5}, {2, 1, 5, 0}, {2, 2, 5, 5}, {1, 3, 5, 5}};
    for (const row& r : rows) {
        Fresh_database();
        Controllers(0, rfct_num_of_sensors_per_circ, rfct_case_temp, 1);
        const int point = Bpidx(rfct_case_temp, 1);
        ASSERT_EQ(Db_putval(5, rfct_lt_mon_annun_rlys_sel, BPINDEX, point), AOK);
        ASSERT_EQ(Db_putval(5, rfct_ht_mon_annun_rlys_sel, BPINDEX, point), AOK);
        Entry(r.o, 38, 2);
        Show(SCN_YXO_430_EVAP_CFG);
        At(r.o);
        line.pnum = list_enable;
        Enter_int(r.action);
        Alarm_configure();
        EXPECT_EQ(Db_getval(rfct_lt_mon_annun_rlys_sel, BPINDEX, point), r.want_low) << r.o << "/" << r.action;
        EXPECT_EQ(Db_getval(rfct_ht_mon_annun_rlys_sel, BPINDEX, point), r.want_high) << r.o << "/" << r.action;
    }
}

// A Quenlar unit's alarm delay (its line above the list, offset 0) is the unit's setting and
// the delay of the list's first two entries, the high and low zone temperature alarms; the
// same line on the alarm configuration list is no delay line and writes nothing.
TEST_F(AlarmCfgEntry, QuenlarDelayGoesToTheUnitAndTheFirstTwoEntries)
{
    struct row {
        uint16_t screen;
        int32_t want_delay, want_high, want_low;
    } rows[] = {{SCN_QNLAR_ALARM_CONFIGURATION, 7, 7, 7}, {SCN_ALARM_CONFIGURATION, 0, 0, 0}};
    for (const row& r : rows) {
        ASSERT_EQ(Db_putval(0, hvac_ct_alarm_delay, 1), AOK);
        for (int k = 1; k <= 3; ++k) ASSERT_EQ(Db_putval(0, list_time_count, k), AOK);
        Entry(1, 155, 3);
        Entry(2, 156, 3);
        Entry(3, 157, 3);
        Show(r.screen);
        At(0);
        line.pnum = hvac_ct_alarm_delay;
        Enter_int(7);
        Alarm_configure();
        EXPECT_EQ(Db_getval(hvac_ct_alarm_delay, 1), r.want_delay) << r.screen;
        EXPECT_EQ(Db_getval(list_time_count, 1), r.want_high) << r.screen;
        EXPECT_EQ(Db_getval(list_time_count, 2), r.want_low) << r.screen;
        EXPECT_EQ(Db_getval(list_time_count, 3), 0) << r.screen;
    }
}

// A delay line whose list is shorter than two entries changes only the entries it has.
TEST_F(AlarmCfgEntry, QuenlarDelayLeavesRowsPastTheList)
{
    ASSERT_EQ(Db_putval(0, list_time_count, 2), AOK);
    ASSERT_EQ(Db_putval(0, list_bpindex, 2), AOK);
    Entry(1, 155, 1);
    Show(SCN_QNLAR_ALARM_CONFIGURATION);
    At(0);
    line.pnum = hvac_ct_alarm_delay;
    Enter_int(4);
    Alarm_configure();
    EXPECT_EQ(Db_getval(list_time_count, 1), 4);
    EXPECT_EQ(Db_getval(list_time_count, 2), 0);
}

// Only the miscellaneous digital alarms' screen keeps a cycle count at 9.
TEST_F(AlarmCfgEntry, CycleCountCappedAtNineOnlyOnTheDigitalAlarmScreen)
{
    struct row {
        bool digital;
        int32_t want;
    } rows[] = {{true, 9}, {false, 12}};
    for (const row& r : rows) {
        Entry(1, 75, 1);
        Show(r.digital ? SCN_ALARM_CFG_MISC_DIGI : SCN_ALARM_CFG_38EVAP);
        At(1);
        line.pnum = list_cycles;
        Enter_int(12);
        Alarm_configure();
        EXPECT_EQ(Db_getval(list_cycles, 1), r.want) << (r.digital ? "digital" : "other");
    }
}

// Node type 4: a row of the controller's second list (defrost temperature, types 189/190) takes
// its type from 189 on and its level as entered; a row of its first list (case temperature,
// types 77/78) moves up by 4 and takes 73 on, on any screen.
TEST_F(AlarmCfgEntry, MiscLevelOfAControllerPoint)
{
    struct row {
        bool misc_52x;
        int type, want_type, want_level;
    } rows[] = {{true, 189, 190, 1}, {true, 77, 78, 5}, {false, 190, 189, 0}, {false, 78, 77, 4}};
    for (const row& r : rows) {
        Fresh_database();
        ASSERT_EQ(Db_putval(2, list_count), AOK);
        ASSERT_EQ(Db_putval(4, list_nodetype, 1), AOK);
        ASSERT_EQ(Db_putval(r.type, list_lkup, 2), AOK);
        Show(r.misc_52x ? SCN_ALARM_CFG_MISC_52X : SCN_ALARM_CFG_38EVAP);
        At(2);
        Enter_int(r.want_level % 2);
        Put_alarm_misc_level();
        EXPECT_EQ(Db_getval(list_lkup, 2), r.want_type) << r.type;
        EXPECT_EQ(Db_getval(list_level, 2), r.want_level) << r.type;
    }
}

// A number entered on a case controller's screen goes to every controller of the circuit, with
// the action 4 kept as 0 on the controllers' screens and on the alarm menu.
TEST_F(AlarmCfgEntry, DirectListValueOfAControllerScreen)
{
    const std::vector<int> nodes = Controllers(5, rfdc_num_of_dc_in_circ, rfdc_addr, 3);
    ASSERT_EQ(Db_putval(1, list_count), AOK);
    ASSERT_EQ(Db_putval(nodes[0], list_bpindex, 1), AOK);
    Show(SCN_CONFIG_JQV_EVAPS_7);
    At(3, 2, 4);
    line.pnum = acfg_enable;
    Enter_int(3);
    Put_list_bp_fld_direct();
    for (int node : nodes) EXPECT_EQ(Db_getval(acfg_enable, node), 3) << "node " << node;

    struct row {
        uint16_t screen;
        int32_t want;
    } rows[] = {{SCN_RS_CNFG_ALRM_MENU, 0}, {SCN_ALARM_CFG_38EVAP, 4}};
    for (const row& r : rows) {
        ASSERT_EQ(Db_putval(9, acfg_enable, nodes[0]), AOK);
        Show(r.screen);
        At(1);
        line.pnum = acfg_enable;
        Enter_int(4);
        Put_list_bp_fld_direct();
        EXPECT_EQ(Db_getval(acfg_enable, nodes[0]), r.want) << r.screen;
    }
}

// On the 52x controller's miscellaneous screen a point line names its list entry by its offset.
TEST_F(AlarmCfgEntry, PointValueOfTheMiscScreenNamesItsEntryByOffset)
{
    const std::vector<int> nodes = Controllers(5, rfdc_num_of_dc_in_circ, rfdc_addr, 1);
    ASSERT_EQ(Db_putval(1, list_count), AOK);
    ASSERT_EQ(Db_putval(nodes[0], list_bpindex, 1), AOK);
    Show(SCN_ALARM_CFG_MISC_52X);
    At(1, 2, 4);
    line.pnum = octl_gsp_case_lites;
    Enter_int(2);
    Put_list_bp_fld();
    EXPECT_EQ(Db_getval(octl_gsp_case_lites, BPINDEX, nodes[0]), 2);
}

// The action of a point's communication failure is kept where the shown list keeps it.
TEST_F(AlarmCfgEntry, CommFailureActionByList)
{
    struct row {
        uint16_t screen;
        uint16_t pnum;
        int i1, i2;
    } rows[] = {{SCN_XJT_I_O_COMM_ALARM, alms_xjt_comm_error, 4, 2},
                {SCN_CAL_I_O_COMM_ALARM, alms_cal_comm_error, 6, 0},
                {SCN_SI_I_O_COMM_ALARM, alms_io_comm_error, 3 + 1, 4}};
    for (const row& r : rows) {
        Fresh_database();
        bdpt_list[0] = {};
        bdpt_list[0].kind = 3;
        bdpt_list[0].index[0] = 4;
        bdpt_list[0].index[1] = 2;
        bdpt_list[0].index[2] = 6;
        bdpt_list_len = 1;
        Show(r.screen);
        At(1);
        Enter_int(2);
        Put_alarm_io_comm_action();
        EXPECT_EQ(r.i2 ? Db_getval(r.pnum, r.i1, r.i2) : Db_getval(r.pnum, r.i1), 2) << r.screen;
    }
}

}  // namespace

namespace {

// A direct point line of a case controller's screen reads the screen's one entry, on any page.
TEST_F(AlarmCfgEntry, DirectPointLineOfAControllerScreenReadsTheFirstEntry)
{
    ASSERT_EQ(Db_putval(2, list_count), AOK);
    ASSERT_EQ(Db_putval(4, list_bpindex, 1), AOK);
    ASSERT_EQ(Db_putval(6, list_bpindex, 2), AOK);
    ASSERT_EQ(Db_putval(3, acfg_level, 4), AOK);
    ASSERT_EQ(Db_putval(5, acfg_level, 6), AOK);
    struct row {
        uint16_t screen;
        uint16_t o;
        int32_t page, fpp;
        int32_t want;
    } rows[] = {{SCN_CONFIG_JQV_EVAPS_7, 3, 2, 4, 3}, {SCN_CONFIG_JQV_EVAPS_7, 2, 1, 0, 3},
                {SCN_ALARM_CFG_38EVAP, 2, 1, 0, 5}};
    for (const row& r : rows) {
        Show(r.screen);
        At(r.o, r.page, r.fpp);
        line.pnum = acfg_level;
        Reset_line_value();
        Get_list_bp_fld_direct();
        EXPECT_EQ(line_value.value, r.want) << r.screen << " o " << r.o;
    }
}

}  // namespace

namespace {

// Alarm Points names the alarm configuration of each row by the row's entry: the sensor at board
// point 3 has its alarm in entry 1 (database index 1); a delay of 77 goes to that entry, not to
// unused entry 3, and the row's level reads that entry. A row without an entry reads and writes
// nothing.
TEST_F(AlarmCfgEntry, AlarmPointsNameTheRowsEntry)
{
    ASSERT_EQ(Db_putval(2, list_count), AOK);
    ASSERT_EQ(Db_putval(3, list_bpindex, 1), AOK);
    ASSERT_EQ(Db_putval(0, list_cfgidx, 1), AOK);
    ASSERT_EQ(Db_putval(5, list_bpindex, 2), AOK);
    ASSERT_EQ(Db_putval(0xFFFF, list_cfgidx, 2), AOK);
    ASSERT_EQ(Db_putval(15, acfg_time_count, 1), AOK);
    ASSERT_EQ(Db_putval(15, acfg_time_count, 3), AOK);
    ASSERT_EQ(Db_putval(2, acfg_level, 1), AOK);
    ASSERT_EQ(Db_putval(9, acfg_level, 3), AOK);
    Show(SCN_ALARM_POINTS);
    At(1);
    line.pnum = acfg_time_count;
    Enter_int(77);
    Put_list_bp_fld_direct();
    EXPECT_EQ(Db_getval(acfg_time_count, 1), 77);
    EXPECT_EQ(Db_getval(acfg_time_count, 3), 15);
    line.pnum = acfg_level;
    Reset_line_value();
    Get_list_bp_fld_direct();
    EXPECT_EQ(line_value.value, 2);
    At(2);
    Enter_int(88);
    line.pnum = acfg_time_count;
    Put_list_bp_fld_direct();
    EXPECT_EQ(Db_getval(acfg_time_count, 5), 0) << "the row has no entry";
}

}  // namespace

}  // namespace alarm_entry_test_file
