// The defrost bars of each kind of circuit, the float-target list built by its entry function
// (largest value first, then the cases without a value) and the names and marks of its rows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Database/db_access.h"
#include "hooks/bp_num_hook.h"
#include "hooks/point_ref_hooks.h"
#include "Database/index_args.h"
#include "Mmi/dispatch.h"
#include "Mmi/graphs.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/painter.h"
#include "Mmi/tests/conditions_fixture.h"
#include "ids/field_phrases.h"
#include "ids/phrase_lists.h"
#include "text/phrase_lists.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace gets_defrost_bars_test_file {

namespace {

using cond_test::Conditions_fixture;

// First index of nearly all the circuit fields below. SetUp also puts it in cur_dim, so that the
// line functions look at the same group the tests write to.
constexpr int SG = 1;

// Start and stop in minutes after midnight, while the start fields in the database hold hours and
// minutes as digits: 2200 is 22 * 60 = 1320 here. The defaulted comparison lets a test compare
// whole vectors, so order and number of periods count too.
struct period {
    int32_t start, stop;
    bool operator==(const period&) const = default;
};

// Each test stores a configuration in the database, then calls a line function directly through
// Bar or Row. Those functions take no arguments: they find their row in the global line and leave
// their result in globals, which the two helpers copy out before the next call overwrites them.
class DefrostBars : public Conditions_fixture {
protected:
    void SetUp() override
    {
        Conditions_fixture::SetUp();
        Attach_point_hooks();
        cur_dim.index[DIM_SG] = SG;
    }
    // Puts Accept in place of the field's change hook, so that a test can store the value
    // directly. The table is indexed by Db_pidx of the field, not by the field number itself.
    static void Accept_writes_of(uint16_t pnum) { db_change_hook_override[Db_pidx(pnum)] = Accept; }
    // Gives circuit c a type and raises the circuit count first when it is below c. The count is
    // not lowered, so Circuit(1, ...) after Circuit(3, ...) keeps three. A failed assertion here
    // ends only this helper, not the test that called it.
    static void Circuit(int c, int type)
    {
        if (Db_getval(rfct_num_of_circuits, SG) < c) {
            ASSERT_EQ(Db_putval(c, rfct_num_of_circuits, SG), AOK);
        }
        ASSERT_EQ(Db_putval(type, rfct_type, SG, c), AOK);
    }
    // Returns the periods in the order the bar function stored them, without sorting. Tests may
    // therefore expect a wrapped start such as 470 after 1430.
    std::vector<period> Bar(int c)
    {
        line = screen_field_default;
        line.o = uint16_t(c);
        // Set to another artwork first, so that the check after the call proves the function chose
        // the schedule bar, also for circuits whose bar is empty.
        text_artwork = ARTWORK_TEXT;
        // Should the call leave the count alone, the loop below copies nothing instead of the
        // periods of the previous circuit.
        bar_sched_count = -1;
        Get_schedule_bar();
        EXPECT_EQ(text_artwork, ARTWORK_SCHED_BAR);
        std::vector<period> p;
        for (int i = 0; i < bar_sched_count; ++i) p.push_back({bar_sched_start[i], bar_sched_stop[i]});
        return p;
    }
    // Text that a line function gives for list row o. The line and its value are reset first, so
    // nothing from the row before can show through.
    std::string Row(void (*member)(), uint16_t o)
    {
        line = screen_field_default;
        line.o = o;
        Reset_line_value();
        member();
        return line_value.text;
    }
};

TEST_F(DefrostBars, StandardCircuitPeriodsRunForTheIntervalAndTheDripDown)
{
    // For type 0 the drip-down counts in seconds and the interval in minutes: 45 + 120 / 60 = 47,
    // so the start 600, which is minute 360, stops at 407.
    Circuit(1, 0);
    ASSERT_EQ(Db_putval(3, rfct_defr_num_per_day, SG, 1), AOK);
    ASSERT_EQ(Db_putval(45, rfct_defr_interval, SG, 1), AOK);
    ASSERT_EQ(Db_putval(120, rfct_defr_dripdown_interval, SG, 1), AOK);
    ASSERT_EQ(Db_putval(600, rfct_defr_start_time, SG, 1, 1), AOK);
    ASSERT_EQ(Db_putval(1400, rfct_defr_start_time, SG, 1, 2), AOK);
    ASSERT_EQ(Db_putval(2200, rfct_defr_start_time, SG, 1, 3), AOK);
    EXPECT_EQ(Bar(1), (std::vector<period>{{360, 407}, {840, 887}, {1320, 1367}}));
}

TEST_F(DefrostBars, CaseControllerAndDefrostUnitPeriods)
{
    // Type 2 has a duration only, with no drip time added: 130 is minute 90 and stops at 120. 2345
    // is minute 1425 and stops at 1455, past the 1440 minutes of a day.
    Circuit(1, 2);
    ASSERT_EQ(Db_putval(2, rf52_defr_num_per_day_sp, SG, 1), AOK);
    ASSERT_EQ(Db_putval(30, rf52_defr_duration_sp, SG, 1), AOK);
    ASSERT_EQ(Db_putval(130, rf52_defr_start_time_sp, SG, 1, 1), AOK);
    ASSERT_EQ(Db_putval(2345, rf52_defr_start_time_sp, SG, 1, 2), AOK);
    EXPECT_EQ(Bar(1), (std::vector<period>{{90, 120}, {1425, 1455}})) << "the stop is not wrapped";

    // Type 5 adds its drip delay in minutes, unlike type 0: 40 + 5 = 45, so 1015, minute 615,
    // stops at 660.
    Circuit(2, 5);
    ASSERT_EQ(Db_putval(1, rfdm_num_of_defr, SG, 2), AOK);
    ASSERT_EQ(Db_putval(40, rfdc_max_time, SG, 2), AOK);
    ASSERT_EQ(Db_putval(5, rfdc_drip_down_delay, SG, 2), AOK);
    ASSERT_EQ(Db_putval(1015, rfdc_start_time, SG, 2, 1), AOK);
    EXPECT_EQ(Bar(2), (std::vector<period>{{615, 660}}));
    ASSERT_EQ(Db_putval(2, rfdm_num_of_defr, SG, 2), AOK);
    ASSERT_EQ(Db_putval(2200, rfdc_start_time, SG, 2, 2), AOK);
    EXPECT_EQ(Bar(2), (std::vector<period>{{615, 660}, {1320, 1365}})) << "each period from its own start";
    // The stored count is far above the number of start times, so the function has to limit it
    // before it reads them. Starts not written by the test count as periods too.
    ASSERT_EQ(Db_putval(200, rfdm_num_of_defr, SG, 2), AOK);
    EXPECT_EQ(Bar(2).size(), 6U) << "a defrost unit has six start times";
}

TEST_F(DefrostBars, BrevanePeriodsAreEvenlySpacedFromTheFirstStart)
{
    // Type 4 uses one start time and divides the day by the count: 1440 / 4 = 360 minutes apart,
    // from minute 90. Each period lasts the duration plus the fan delay, 20 + 3 = 23.
    Circuit(1, 4);
    ASSERT_EQ(Db_putval(4, rfdm_num_of_defr, SG, 1), AOK);
    ASSERT_EQ(Db_putval(130, rfct_defr_start_time, SG, 1, 1), AOK);
    ASSERT_EQ(Db_putval(20, rf52_defr_duration_sp, SG, 1), AOK);
    ASSERT_EQ(Db_putval(3, rfdm_drip_fan_delay, SG, 1, 1), AOK);
    EXPECT_EQ(Bar(1), (std::vector<period>{{90, 113}, {450, 473}, {810, 833}, {1170, 1193}}));
    // From 23:50, three a day: the next starts wrap past midnight; the first stop does not.
    ASSERT_EQ(Db_putval(3, rfdm_num_of_defr, SG, 1), AOK);
    // Start 1430 and spacing 1440 / 3 = 480 give 1910, which wraps to 470, then 950. The first
    // stop is 1430 + 23 = 1453.
    ASSERT_EQ(Db_putval(2350, rfct_defr_start_time, SG, 1, 1), AOK);
    EXPECT_EQ(Bar(1), (std::vector<period>{{1430, 1453}, {470, 493}, {950, 973}}));
    // The spacing is the day divided by this count, so zero needs its own answer: an empty bar.
    ASSERT_EQ(Db_putval(0, rfdm_num_of_defr, SG, 1), AOK);
    EXPECT_TRUE(Bar(1).empty());
    ASSERT_EQ(Db_putval(100, rfdm_num_of_defr, SG, 1), AOK);
    EXPECT_EQ(Bar(1).size(), size_t(BAR_SCHED_MAX)) << "no more periods than the bar holds";
}

TEST_F(DefrostBars, GenericDeviceFollowsItsDefrostScheduleOfUsageFourOrFive)
{
    Circuit(1, 6);
    // Writing BP_ALLOCATE asks for a new node; the number actually given is read back from the
    // same field.
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfgn_addr, SG, 1, 1), AOK);
    const int node = Db_getval(rfgn_addr, SG, 1, 1);
    ASSERT_GT(node, 0);
    Accept_writes_of(octl_gsp_defrost);
    Accept_writes_of(gsp_usage);
    Accept_writes_of(gsp_sched_num);
    Accept_writes_of(gsp_sched_ontime);
    // The node points to schedule 7, and the usage, the number of periods and the on times are all
    // indexed by that 7. The starts 300 and 1530 become minutes 180 and 930, and each period is
    // drawn 20 minutes long.
    ASSERT_EQ(Db_putval(7, octl_gsp_defrost, BPINDEX, node), AOK);
    ASSERT_EQ(Db_putval(2, gsp_sched_num, 7), AOK);
    ASSERT_EQ(Db_putval(300, gsp_sched_ontime, 7, 1), AOK);
    ASSERT_EQ(Db_putval(1530, gsp_sched_ontime, 7, 2), AOK);
    for (int usage : {4, 5}) {
        ASSERT_EQ(Db_putval(usage, gsp_usage, 7), AOK);
        EXPECT_EQ(Bar(1), (std::vector<period>{{180, 200}, {930, 950}})) << usage;
    }
    // Only the usage changes; the node's link and the schedule's times stay, so the empty bar
    // comes from the usage alone.
    ASSERT_EQ(Db_putval(3, gsp_usage, 7), AOK);
    EXPECT_TRUE(Bar(1).empty()) << "usage 3 draws an empty bar";
    Circuit(2, 1);
    EXPECT_TRUE(Bar(2).empty()) << "a subcooler has no defrost";
    EXPECT_TRUE(Bar(41).empty()) << "no such circuit";
}

TEST_F(DefrostBars, FloatTargetBarAndTimeOfARow)
{
    ASSERT_EQ(Db_putval(720, list_time, 2), AOK);
    ASSERT_EQ(Db_putval(3, list_circ, 2), AOK);
    ASSERT_EQ(Db_putval(0, rfct_mlc_include_circuit, SG, 3), AOK);
    line = screen_field_default;
    line.o = 2;
    // 720 is half of the 1440 minutes in a day, so the bar ends at 50. It is drawn although
    // circuit 3 is not included at this point; only the time text below becomes N/A for that.
    Get_GTE_bar();
    EXPECT_EQ(text_artwork, ARTWORK_BAR_GRAPH);
    EXPECT_EQ(bar_graph_start, 0);
    EXPECT_EQ(bar_graph_end, 50);
    EXPECT_EQ(bar_graph_rows, 1);
    EXPECT_EQ(Row(Get_GTE_val, 2), "N/A") << "circuit not included";
    ASSERT_EQ(Db_putval(1, rfct_mlc_include_circuit, SG, 3), AOK);
    EXPECT_EQ(Row(Get_GTE_val, 2), "12:00");
    ASSERT_EQ(Db_putval(75, list_time, 1), AOK);
    EXPECT_EQ(Row(Get_GTE_val, 1), "01:15") << "the group line has circuit 0";
    // Circuit 3 is still included, so the kind of the row alone turns 12:00 back into N/A.
    ASSERT_EQ(Db_putval(16, list_nodetype, 2), AOK);
    EXPECT_EQ(Row(Get_GTE_val, 2), "N/A") << "generic row without a node";
}

TEST_F(DefrostBars, FloatTargetListLargestValueFirstThenTheRest)
{
    Circuit(1, 0);
    Circuit(2, 4);
    Circuit(3, 0);
    // Makes circuit 2 give two list rows, one for each case.
    ASSERT_EQ(Db_putval(2, rfdm_num_of_dm_in_circ, SG, 2), AOK);
    // Selects the figures to list: 0 takes the minutes of today, 1 the week's average. The 77
    // stored below for the week must therefore not appear in the first list, where circuit 3 has
    // 0.
    ASSERT_EQ(Db_putval(0, rfct_mlc_time_length), AOK);
    ASSERT_EQ(Db_putval(30, rfct_mlc_today_min, SG, 1, 1), AOK);
    ASSERT_EQ(Db_putval(90, rfct_mlc_today_min, SG, 2, 1), AOK);
    ASSERT_EQ(Db_putval(90, rfct_mlc_today_min, SG, 2, 2), AOK);
    ASSERT_EQ(Db_putval(500, rfct_mlc_today_min_all_ok, SG), AOK);
    ASSERT_EQ(Db_putval(77, rfct_mlc_week_avg, SG, 3, 1), AOK);
    Init_MLC_screen();
    // The expected rows from row 1 on. The two cases with 90 tie and come out with the higher case
    // first. Circuit 3 has no figure for today and goes last.
    struct want {
        int32_t kind, circ, cs, time;
    } rows[] = {{255, 0, 0, 500}, {11, 2, 2, 90}, {11, 2, 1, 90}, {2, 1, 1, 30}, {2, 3, 1, 0}};
    ASSERT_EQ(Db_getval(list_count), 5);
    for (int r = 1; r <= 5; ++r) {
        const want& w = rows[r - 1];
        EXPECT_EQ(Db_getval(list_nodetype, r), w.kind) << r;
        EXPECT_EQ(Db_getval(list_circ, r), w.circ) << r;
        EXPECT_EQ(Db_getval(list_case, r), w.cs) << r;
        EXPECT_EQ(Db_getval(list_time, r), w.time) << r;
    }
    EXPECT_EQ(flds_per_page, 15);
    // The week's view.
    ASSERT_EQ(Db_putval(1, rfct_mlc_time_length), AOK);
    Init_MLC_screen();
    // Only circuit 3 has an average for the week, so its 77 moves from row 5 to row 2, the first
    // place after the group's row.
    EXPECT_EQ(Db_getval(list_circ, 2), 3);
    EXPECT_EQ(Db_getval(list_time, 2), 77);
    EXPECT_EQ(Db_getval(list_time, 6), 0) << "rows of the earlier list are cleared";
}

// The mark of the float target stands on the one row of its circuit and case: another case of
// the same circuit, or the same case of another circuit, is not marked.
TEST_F(DefrostBars, FloatTargetMarkNeedsItsCircuitAndCase)
{
    ASSERT_EQ(Db_putval(2, rfct_mlc_circuit, SG), AOK);
    ASSERT_EQ(Db_putval(2, rfct_mlc_case, SG), AOK);
    // The target is circuit 2, case 2. The rows differ from it in the case, in nothing, in the
    // circuit and in both; the last is an empty row.
    const struct {
        int circuit, c, mark_row;
    } rows[] = {{2, 1, 0}, {2, 2, 1}, {1, 2, 0}, {0, 0, 0}};
    for (int r = 0; r < 4; ++r) {
        ASSERT_EQ(Db_putval(rows[r].circuit, list_circ, r + 1), AOK);
        ASSERT_EQ(Db_putval(rows[r].c, list_case, r + 1), AOK);
    }
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(Row(Get_GTE_sel, uint16_t(r + 1)), rows[r].mark_row ? "*" : " ") << "row " << r + 1;
}

TEST_F(DefrostBars, NamesOfCircuitsAndCasesByKind)
{
    Circuit(1, 0);
    const int lettuce = 1;
    ASSERT_EQ(Db_putval(lettuce, rfct_fixture_name_num, SG, 1), AOK);
    ASSERT_EQ(Db_puts("A", refr_racks_id, 1), AOK);
    ASSERT_EQ(Db_putval(1, rfsg_sctn_grps_id, SG), AOK);
    ASSERT_EQ(Db_putval(1, list_circ, 2), AOK);
    ASSERT_EQ(Db_putval(1, list_case, 2), AOK);
    EXPECT_EQ(Row(Get_circuit_or_case_name, 2), std::string(Get_list_text(LIS_CASE_FIXTURE_NAME, lettuce)) + " AB1");
    // The entry is looked up by its phrase, so the test does not depend on its place in the list.
    // With it chosen, the edited name replaces the list's word and the suffix AB1 stays.
    const int user = Get_list_value(LIS_CASE_FIXTURE_NAME, FPH_User_Def);
    ASSERT_GE(user, 0);
    ASSERT_EQ(Db_putval(user, rfct_fixture_name_num, SG, 1), AOK);
    ASSERT_EQ(Db_puts("Deli", rfct_edited_name, SG, 1), AOK);
    EXPECT_EQ(Row(Get_circuit_or_case_name, 2), "Deli AB1");
    // Row 1 was not given a circuit, and circuit 0 names the group's line.
    EXPECT_EQ(Row(Get_circuit_or_case_name, 1), "Floating up");

    // The float target names its circuit and case, or floats up.
    EXPECT_EQ(Row(Get_GTE_name_and_stat, 0), "Float up (all satisfied)");
    // Circuit and case 1 are what row 2 of the list holds, so the target's name and its mark both
    // lead to that row.
    ASSERT_EQ(Db_putval(1, rfct_mlc_circuit, SG), AOK);
    ASSERT_EQ(Db_putval(1, rfct_mlc_case, SG), AOK);
    EXPECT_EQ(Row(Get_GTE_name_and_stat, 0), "Float based on Deli AB1");
    EXPECT_EQ(Row(Get_GTE_sel, 2), "*");
    EXPECT_EQ(Row(Get_GTE_sel, 1), " ");

    // A networked case controller by its node's name; a subcooler has none.
    Circuit(2, 2);
    ASSERT_EQ(Db_putval(2, rf52_num_of_qrc521s_in_circ, SG, 2), AOK);
    // No BP_ALLOCATE is needed here: after the count is written, the second controller of the
    // circuit already has a node.
    const int node = Db_getval(rf52_addr, SG, 2, 2);
    ASSERT_GT(node, 0);
    ASSERT_EQ(Db_puts("Dairy 2", octl_name, BPINDEX, node), AOK);
    ASSERT_EQ(Db_putval(2, list_circ, 3), AOK);
    ASSERT_EQ(Db_putval(2, list_case, 3), AOK);
    EXPECT_EQ(Row(Get_circuit_or_case_name, 3), "Dairy 2");
    Circuit(3, 1);
    ASSERT_EQ(Db_putval(3, list_circ, 4), AOK);
    EXPECT_EQ(Row(Get_circuit_or_case_name, 4), "Error");
}

TEST_F(DefrostBars, GenericDeviceNamesBySection)
{
    Circuit(1, 6);
    ASSERT_EQ(Db_putval(BP_ALLOCATE, rfgn_addr, SG, 1, 1), AOK);
    const int node = Db_getval(rfgn_addr, SG, 1, 1);
    ASSERT_GT(node, 0);
    // The row asks for case 2, while the node was allocated for element 1 only. The two categories
    // below differ in whether that one node serves case 2.
    ASSERT_EQ(Db_putval(1, list_circ, 2), AOK);
    ASSERT_EQ(Db_putval(2, list_case, 2), AOK);
    EXPECT_EQ(Row(Get_circuit_or_case_name, 2), "Not Used") << "no description loaded";
    Accept_writes_of(octl_generic_file_idx);
    Accept_writes_of(octl_generic_category);
    Accept_writes_of(octl_description);
    ASSERT_EQ(Db_putval(3, octl_generic_file_idx, BPINDEX, node), AOK);
    // The first index is the file index 3 just given to the node. With category 1 the node's name
    // serves all its cases, and a letter tells them apart: case 2 is b.
    ASSERT_EQ(Db_putval(1, octl_generic_category, 3, 2), AOK);
    ASSERT_EQ(Db_puts("Meat", octl_name, BPINDEX, node), AOK);
    EXPECT_EQ(Row(Get_circuit_or_case_name, 2), "Meat b") << "multi-evaporator, empty description";
    // A description with text replaces both the node's name and the letter.
    ASSERT_EQ(Db_puts("Beef", octl_description, node, 2), AOK);
    EXPECT_EQ(Row(Get_circuit_or_case_name, 2), "Beef");
    // With category 0 the name needs a node in element 2, which was not allocated. The description
    // stored above does not help.
    ASSERT_EQ(Db_putval(0, octl_generic_category, 3, 2), AOK);
    EXPECT_EQ(Row(Get_circuit_or_case_name, 2), "Error") << "one node a case: case 2 has none";
}

}  // namespace

}  // namespace gets_defrost_bars_test_file
