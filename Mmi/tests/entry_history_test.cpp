// The history set-up and display lists: the rows each list offers, which LDP marks a row as
// logged (the lowest slot when two log it), the display lists of one node type, the point
// screens of the history menu that list every logged point while no screen keeps a list another
// screen left, and the prompt screens that lock once answered.
#include <gtest/gtest.h>

#include <vector>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/message_box.h"
#include "Mmi/screen_lists.h"
#include "Mmi/screens.h"
#include "Mmi/tests/conditions_fixture.h"
#include "Mmi/value_format.h"
#include "ids/screens.h"
#include "network/link_task.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace entry_history_test_file {

namespace {

class HistoryLists : public cond_test::Conditions_fixture {
protected:
    screen_rec screen{};
    void SetUp() override
    {
        Conditions_fixture::SetUp();
        page_num = 1;
    }
    void On_screen(int group, int number)
    {
        screen.group = uint8_t(group);
        screen.number = uint16_t(number);
        current_screen = &screen;
    }
    static void Point(int type, int slot, int number)
    {
        const uint16_t bp_num = point_type_rec[type].pnum[0];
        ASSERT_EQ(Db_putval(0, bp_num, BPINDEX, slot), AOK);
        ASSERT_EQ(Db_putval(number, bp_num, BPINDEX, slot), AOK);
    }
    // An LDP in slot s of node type t logging pnum with args a1 a2 a3.
    static void Ldp(int s, int t, int pnum, int a1, int a2 = 0, int a3 = 0)
    {
        ASSERT_EQ(Db_putval(1000 + s, hist_ldp_create_time, s), AOK);
        ASSERT_EQ(Db_putval(t, hist_ldp_node_type, s), AOK);
        ASSERT_EQ(Db_putval(pnum, hist_ldp_param_num, s), AOK);
        ASSERT_EQ(Db_putval(a1, hist_ldp_param_args, s, 1), AOK);
        ASSERT_EQ(Db_putval(a2, hist_ldp_param_args, s, 2), AOK);
        ASSERT_EQ(Db_putval(a3, hist_ldp_param_args, s, 3), AOK);
        ASSERT_EQ(Db_putval(Db_getval(hist_num_of_ldps) + 1, hist_num_of_ldps), AOK);
    }
    static int32_t Row(uint16_t pnum, int r) { return Db_getval(pnum, r + 1); }
};

TEST_F(HistoryLists, PointTypeListMarksTheLowestLdpOfEachPoint)
{
    Point(1, 1, 101);
    Point(1, 2, 102);
    Ldp(7, 1, digi_current_value, 2);
    Ldp(3, 1, digi_current_value, 2);   // the same point, a lower slot
    Ldp(4, 0, digi_current_value, 1);   // an input with the same index is another point
    On_screen(9, 410);
    Init_hist_config_list();
    EXPECT_EQ(flds_per_page, 8);
    ASSERT_EQ(Db_getval(list_count), 2);
    EXPECT_EQ(Db_getval(list_nodetype, 1), 1);
    EXPECT_EQ(int(bdpt_list_len), 2);
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        const int32_t point = Db_getval(list_mmi_bp, r + 2);
        EXPECT_EQ(Row(list_pnum, r), digi_current_value);
        EXPECT_EQ(Row(list_arg1, r), point);
        EXPECT_EQ(Row(list_ldp, r), point == 2 ? 3 : 0);
        EXPECT_EQ(Row(list_odp, r), 0);
    }
}

TEST_F(HistoryLists, OnDemandListMatchesAllThreeArguments)
{
    const int args[2][3] = {{1, 2, 3}, {1, 2, 4}};
    for (int r = 0; r < 2; ++r) {
        ASSERT_EQ(Db_putval(rfct_case_temp, odp_param_num, r + 1), AOK);
        for (int k = 0; k < 3; ++k) ASSERT_EQ(Db_putval(args[r][k], odp_param_args, r + 1, k + 1), AOK);
    }
    ASSERT_EQ(Db_putval(2, odp_num_of_allocated_odps), AOK);
    Ldp(5, 255, rfct_case_temp, 1, 2, 4);
    Ldp(2, 255, rfct_target_temp, 1, 2, 3);  // another parameter on the same indexes
    On_screen(9, 415);
    Init_hist_config_list();
    ASSERT_EQ(Db_getval(list_count), 2);
    EXPECT_EQ(Db_getval(list_nodetype, 1), 255);
    const int32_t ldp[2] = {0, 5};
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(Row(list_odp, r), r + 1);
        EXPECT_EQ(Row(list_arg3, r), args[r][2]);
        EXPECT_EQ(Row(list_ldp, r), ldp[r]);
    }
}

TEST_F(HistoryLists, ScreensWithoutAListEmptyIt)
{
    ASSERT_EQ(Db_putval(4, list_count), AOK);
    On_screen(9, 420);
    Init_hist_config_list();
    EXPECT_EQ(Db_getval(list_count), 0);
    EXPECT_EQ(Db_getval(list_nodetype, 1), 255);
    EXPECT_EQ(Db_getval(list_mmi_bp, 1), 0);
}

struct display_case {
    const char* name;
    int screen;
    std::vector<int> slots;  // the LDP slots listed, in order
    int nodetype;
};

TEST_F(HistoryLists, DisplayListsShowTheLdpsOfTheirNodeType)
{
    Ldp(2, 1, digi_current_value, 4);
    Ldp(9, 14, lite_cutler_state_actual, 3, 5);
    Ldp(4, 7, lite_powerlink_state_actual, 2, 1);
    Ldp(6, 1, digi_current_value, 8);
    const display_case cases[] = {
        {"relay outputs", 460, {2, 6}, 1},
        {"lighting panels and channels", 470, {4, 9}, 7},
        {"on-demand points: none logged", 465, {}, 255},
        {"not a display list", 474, {}, 255},
    };
    for (const display_case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Db_putval(1, hist_disp_auto_view), AOK);
        On_screen(9, c.screen);
        Init_hist_display_list();
        EXPECT_EQ(flds_per_page, 6);
        EXPECT_EQ(Db_getval(hist_disp_auto_view), 0);
        EXPECT_EQ(Db_getval(list_nodetype, 1), c.nodetype);
        ASSERT_EQ(Db_getval(list_count), int32_t(c.slots.size()));
        for (size_t r = 0; r < c.slots.size(); ++r) {
            EXPECT_EQ(Row(list_ldp, int(r)), c.slots[r]);
            EXPECT_EQ(Row(list_arg1, int(r)), Db_getval(hist_ldp_param_args, c.slots[r], 1));
            if (c.screen == 470) {
                EXPECT_EQ(Row(list_lkup, int(r)), Db_getval(hist_ldp_node_type, c.slots[r]));
            }
        }
    }
    // Every display screen names the node type of its list.
    const struct {
        int screen;
        int nodetype;
    } types[] = {{436, 15}, {439, 16}, {453, 12}, {460, 1}, {461, 2},  {462, 0},  {463, 3},  {464, 4}, {465, 255},
                 {466, 5},  {467, 6},  {468, 9},  {469, 8}, {470, 7},  {471, 11}, {472, 10}, {473, 13}};
    for (const auto& t : types) {
        On_screen(9, t.screen);
        Init_hist_display_list();
        EXPECT_EQ(Db_getval(list_nodetype, 1), t.nodetype) << "screen " << t.screen;
    }
}

// The lighting display list holds panels and channel panels: a new rate typed on a channel
// panel's row logs the channel panel again (node type 14, not the list's 7), after deleting the
// LDP that logged it.
TEST_F(HistoryLists, LightingDisplayListRelogsAChannelPanelAsAChannelPanel)
{
    Ldp(4, 7, lite_powerlink_state_actual, 2, 1);
    Ldp(9, 14, lite_cutler_state_actual, 3, 5);
    ASSERT_EQ(Db_putval(2, hist_ldp_samp_rate, 9), AOK);
    On_screen(9, 470);
    Init_hist_display_list();
    ASSERT_EQ(Db_getval(list_count), 2);
    const struct {
        int row;
        uint32_t type;
    } cases[] = {{2, 14}, {1, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        At(uint16_t(c.row), 1, 6);
        line_value.value = 3;
        Put_hist_datapoint_info();
        uint8_t record[32] = {};
        ASSERT_EQ(Db_geta(record, dbsy_global_command), AOK);
        auto word = [&](int k) {
            return uint32_t(record[4 * k]) | uint32_t(record[4 * k + 1]) << 8 | uint32_t(record[4 * k + 2]) << 16 |
                   uint32_t(record[4 * k + 3]) << 24;
        };
        EXPECT_EQ(word(1), c.row == 2 ? uint32_t(lite_cutler_state_actual) : uint32_t(lite_powerlink_state_actual));
        EXPECT_EQ(word(2), c.type);
        EXPECT_EQ(word(3), 3u);
        EXPECT_EQ(word(4), c.row == 2 ? 3u : 2u);
        EXPECT_EQ(word(5), c.row == 2 ? 5u : 1u);
    }
}

// Display Point Select and History Points list every logged point with its own node type (an
// on-demand point with its ODP); no other screen keeps the rows a previous screen left, so a
// list built for another screen (here six rows of an alarm list) never reaches them.
TEST_F(HistoryLists, PointScreensListEveryLoggedPointAndNoScreenKeepsAStaleList)
{
    ASSERT_EQ(Db_putval(rfct_case_temp, odp_param_num, 1), AOK);
    ASSERT_EQ(Db_putval(rfct_target_temp, odp_param_num, 2), AOK);
    for (int k = 1; k <= 3; ++k) {
        ASSERT_EQ(Db_putval(k, odp_param_args, 1, k), AOK);
        ASSERT_EQ(Db_putval(k, odp_param_args, 2, k), AOK);
    }
    ASSERT_EQ(Db_putval(2, odp_num_of_allocated_odps), AOK);
    Ldp(8, 255, rfct_target_temp, 1, 2, 3);  // logs ODP 2
    Ldp(3, 2, anlg_current_value, 4);
    struct stale_case {
        const char* name;
        uint16_t screen_id;
        int group, number;
        void (*entry)();
        std::vector<int> slots;    // LDP slots listed, in order
        std::vector<int> types;    // list_nodetype of each row
        std::vector<int> odps;     // list_odp of each row
    };
    const uint16_t shown = current_screen_id;
    const stale_case cases[] = {
        {"Display Point Select", SCN_DISPLAY_POINT_SELECT, 10, 11, Init_hist_display_list, {3, 8}, {2, 255}, {0, 2}},
        {"History Points", SCN_HISTORY_POINTS, 10, 2, Init_hist_display_list, {3, 8}, {2, 255}, {0, 2}},
        {"History Nodes: no list of its own", SCN_HISTORY_NODES, 10, 3, Init_hist_config_list, {}, {255}, {}},
        {"a display screen of another group", 0, 7, 460, Init_hist_display_list, {}, {255}, {}},
    };
    for (const stale_case& c : cases) {
        SCOPED_TRACE(c.name);
        // What the evaporator alarm configuration leaves: six rows of its own kind.
        ASSERT_EQ(Db_putval(6, list_count), AOK);
        for (int r = 1; r <= 6; ++r) {
            ASSERT_EQ(Db_putval(5, list_nodetype, r), AOK);
            ASSERT_EQ(Db_putval(7, list_ldp, r), AOK);
            ASSERT_EQ(Db_putval(rfct_case_temp, list_pnum, r), AOK);
        }
        current_screen_id = c.screen_id;
        On_screen(c.group, c.number);
        c.entry();
        ASSERT_EQ(Db_getval(list_count), int32_t(c.slots.size()));
        for (size_t r = 0; r < c.slots.size(); ++r) {
            SCOPED_TRACE(r);
            const int s = c.slots[r];
            EXPECT_EQ(Row(list_ldp, int(r)), s);
            EXPECT_EQ(Row(list_nodetype, int(r)), c.types[r]);
            EXPECT_EQ(Row(list_pnum, int(r)), Db_getval(hist_ldp_param_num, s));
            EXPECT_EQ(Row(list_arg1, int(r)), Db_getval(hist_ldp_param_args, s, 1));
            EXPECT_EQ(Row(list_arg3, int(r)), Db_getval(hist_ldp_param_args, s, 3));
            EXPECT_EQ(Row(list_odp, int(r)), c.odps[r]);
        }
        if (c.slots.empty()) {
            EXPECT_EQ(Db_getval(list_nodetype, 1), c.types[0]);
        }
    }
    current_screen_id = shown;
}

TEST_F(HistoryLists, PromptScreensStartClearAndLockOnceAnswered)
{
    void (*const prompts[])() = {Init_hist_autocfg_prompts, Init_hist_clear_prompts};
    for (auto prompt : prompts) {
        On_screen(9, 430);
        previous_screen = nullptr;
        mmi_cells[0] = mmi_cells[1] = 7;
        prompt();
        EXPECT_EQ(mmi_cells[0], 0);
        EXPECT_EQ(mmi_cells[1], 0);

        screen_copy.field_count = 2;
        v_fld[0].e = v_fld[1].e = 1;
        v_fld[0].n = v_fld[1].n = 1;
        previous_screen = current_screen;
        prompt();  // rebuilt before an answer: still editable
        EXPECT_EQ(v_fld[1].e, 1);
        mmi_cells[1] = 1;
        prompt();
        EXPECT_EQ(v_fld[0].e, 0);
        EXPECT_EQ(v_fld[1].n, 0);
        previous_screen = nullptr;
    }
}

struct kind_case {
    const char* name;
    void (*member)();
    int kind;
    std::vector<int> slots;  // the LDP slots listed; empty with keeps: the list is left as it was
    bool keeps;
};

TEST_F(HistoryLists, KindListsShowTheLdpsOfTheSelectedElement)
{
    cur_dim.index[DIM_SG] = 1;
    cur_dim.index[DIM_CT] = 2;
    cur_dim.index[DIM_CA] = 1;
    cur_dim.index[DIM_SC] = 3;
    // Sensor input 5 reads case 1 of circuit 2, sensor input 6 the same case of circuit 3.
    const int bound[][4] = {{5, 1, 2, 1}, {6, 1, 3, 1}};
    for (const auto& b : bound) {
        ASSERT_EQ(Db_putval(rfct_case_temp, boot_anlg_pnum, BPINDEX, b[0]), AOK);
        ASSERT_EQ(Db_putval(b[1], boot_anlg_dim1, BPINDEX, b[0]), AOK);
        ASSERT_EQ(Db_putval(b[2], boot_anlg_dim2, BPINDEX, b[0]), AOK);
        ASSERT_EQ(Db_putval(b[3], boot_anlg_dim3, BPINDEX, b[0]), AOK);
    }
    Ldp(8, 2, anlg_current_value, 5);
    Ldp(2, 2, anlg_current_value, 6);
    Ldp(4, 255, rfct_clean, 1, 2);      // circuit 2's clean switch, two indexes
    Ldp(6, 255, rfsc_temp, 3);          // the selected sub-cooler
    Ldp(11, 16, octl_generic_value, 9);
    Ldp(12, 16, octl_generic_value, 8);
    ASSERT_EQ(Db_putval(9, rfgn_addr, 1, 2, 1), AOK);
    ASSERT_EQ(Db_putval(8, rfgn_pack, 1), AOK);
    const kind_case cases[] = {
        {"circuit", Init_case_history_cfg, 1, {4, 8}, false},
        {"circuit with its sub-cooler", Init_case_history_cfg, 2, {4, 6, 8}, false},
        {"a kind the case list does not serve", Init_case_history_cfg, 30, {}, true},
        {"generic device", Init_generic_history_cfg, 71, {11}, false},
        {"generic pack", Init_generic_history_cfg, 72, {12}, false},
        {"a kind the generic list does not serve", Init_generic_history_cfg, 1, {}, true},
    };
    for (const kind_case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Db_putval(c.kind, list_level, 1), AOK);
        ASSERT_EQ(Db_putval(77, list_count), AOK);
        c.member();
        if (c.keeps) {
            EXPECT_EQ(Db_getval(list_count), 77);
            continue;
        }
        EXPECT_EQ(flds_per_page, 16);
        ASSERT_EQ(Db_getval(list_count), int32_t(c.slots.size()));
        for (size_t r = 0; r < c.slots.size(); ++r) {
            EXPECT_EQ(Row(list_ldp, int(r)), c.slots[r]);
            EXPECT_EQ(Row(list_nodetype, int(r)), Db_getval(hist_ldp_node_type, c.slots[r]));
        }
    }
}

// The case list of a circuit served by networked case controllers (kinds 4, 10, 11 and 13):
// an LDP of the controller's node type, or an on-demand point, whose own parameter the kind logs
// and whose node is bound to the selected group, circuit and case. Node 21 is bound to
// (1, 2, 1) by rf52_addr, node 22 to circuit 3; node 23 by rfdm_addr and node 24 by rfdc_addr,
// both to (1, 2, 1).
TEST_F(HistoryLists, CaseListsOfNetworkedControllersFollowTheNodeBinding)
{
    cur_dim.index[DIM_SG] = 1;
    cur_dim.index[DIM_CT] = 2;
    cur_dim.index[DIM_CA] = 1;
    const int bound[][5] = {{21, rf52_addr, 1, 2, 1}, {22, rf52_addr, 1, 3, 1}, {23, rfdm_addr, 1, 2, 1},
                            {24, rfdc_addr, 1, 2, 1}};
    for (const auto& b : bound) {
        ASSERT_EQ(Db_putval(b[1], boot_octl_pnum, BPINDEX, b[0]), AOK);
        ASSERT_EQ(Db_putval(b[2], boot_octl_dim1, BPINDEX, b[0]), AOK);
        ASSERT_EQ(Db_putval(b[3], boot_octl_dim2, BPINDEX, b[0]), AOK);
        ASSERT_EQ(Db_putval(b[4], boot_octl_dim3, BPINDEX, b[0]), AOK);
    }
    Ldp(3, 4, octl_case_temp, 21);            // 52x case temperature of the selected case
    Ldp(5, 4, octl_case_temp, 22);            // the same of another circuit
    Ldp(7, 255, octl_hist_super_heat, 21);    // on demand, the selected case's node
    Ldp(9, 4, octl_valve_od, 21);
    Ldp(10, 4, octl_dm_current_value, 21);    // not a 52x value
    Ldp(12, 11, octl_dm_current_value, 23);   // Brevane
    Ldp(13, 13, octl_dc_status, 24);          // JQV
    Ldp(14, 13, octl_dc_input_val2, 24);
    Ldp(15, 11, octl_dc_status, 23);          // a JQV value on a Brevane node
    Ldp(16, 10, octl_case_temp, 21);          // kind 10 lists nothing
    Ldp(17, 2, anlg_current_value, 5);        // an I/O point: the circuit kinds' own
    const kind_case cases[] = {
        {"52x case controllers", Init_case_history_cfg, 4, {3, 7, 9}, false},
        {"electronic case controllers", Init_case_history_cfg, 10, {}, false},
        {"Brevane controllers", Init_case_history_cfg, 11, {12}, false},
        {"JQV controllers", Init_case_history_cfg, 13, {13, 14}, false},
    };
    for (const kind_case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Db_putval(c.kind, list_level, 1), AOK);
        ASSERT_EQ(Db_putval(77, list_count), AOK);
        c.member();
        EXPECT_EQ(flds_per_page, 16);
        ASSERT_EQ(Db_getval(list_count), int32_t(c.slots.size()));
        for (size_t r = 0; r < c.slots.size(); ++r) {
            EXPECT_EQ(Row(list_ldp, int(r)), c.slots[r]);
            EXPECT_EQ(Row(list_nodetype, int(r)), Db_getval(hist_ldp_node_type, c.slots[r]));
            EXPECT_EQ(Row(list_pnum, int(r)), Db_getval(hist_ldp_param_num, c.slots[r]));
        }
    }
}

TEST_F(HistoryLists, RackAndAirHandlerKindListsMatchTheirSets)
{
    cur_dim.index[DIM_RK] = 2;
    cur_dim.index[DIM_SG] = 3;
    cur_dim.index[DIM_CP] = 4;
    cur_dim.index[DIM_AH] = 5;
    Ldp(1, 255, rfsg_sctn_psi, 3);        // the selected suction group
    Ldp(2, 255, rfsg_sctn_psi, 2);        // another group
    Ldp(3, 255, rfcp_oil_pump, 2);        // rack-wide: the selected rack
    Ldp(4, 255, rfcd_dsch_psi, 2);        // in both sets, the rack's
    Ldp(5, 255, rfcp_dsch_temp, 3, 4);    // compressor 4 of the group
    Ldp(6, 255, rfcp_dsch_temp, 3, 1);    // compressor 1
    Ldp(7, 255, rfcd_fan_outp, 2, 1);     // a condenser fan of the rack
    Ldp(8, 255, hvac_zone_temp, 5, 1);
    Ldp(9, 255, hvac_zone_temp, 1, 1);
    Ldp(10, 255, glob_outside_air_temp, 0);
    // Compressor 4 of group 3 through a compressor controller (node type 9) at node 6, and the
    // same binding through a drive (node type 8): only the compressor list takes the former.
    ASSERT_EQ(Db_putval(rfcp_dsch_temp, boot_octl_pnum, BPINDEX, 6), AOK);
    ASSERT_EQ(Db_putval(3, boot_octl_dim1, BPINDEX, 6), AOK);
    ASSERT_EQ(Db_putval(4, boot_octl_dim2, BPINDEX, 6), AOK);
    Ldp(11, 9, octl_bitz_comp_status, 6);
    Ldp(12, 8, octl_vfx_run, 6);
    const kind_case cases[] = {
        {"suction group", Init_rack_history_cfg, 30, {1, 3, 4, 5, 6}, false},
        {"compressor", Init_rack_history_cfg, 31, {1, 3, 4, 5, 11}, false},
        {"condenser", Init_rack_history_cfg, 32, {4, 7}, false},
        {"a kind the rack list does not serve", Init_rack_history_cfg, 41, {}, true},
        {"air handler", Init_hvac_history_cfg, 41, {8, 10}, false},
        {"rooftop controller: none logged", Init_hvac_history_cfg, 51, {}, false},
    };
    for (const kind_case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Db_putval(c.kind, list_level, 1), AOK);
        ASSERT_EQ(Db_putval(77, list_count), AOK);
        c.member();
        if (c.keeps) {
            EXPECT_EQ(Db_getval(list_count), 77);
            continue;
        }
        std::vector<int> listed;
        for (int r = 0; r < Db_getval(list_count); ++r) listed.push_back(Row(list_ldp, r));
        EXPECT_EQ(listed, c.slots);
    }
}

// Each kind list builds for its own kinds only (list_count := the rows found, here none) and
// leaves the list as it was for any other kind, the neighbours of each range included.
TEST_F(HistoryLists, KindListsServeTheirOwnKindsOnly)
{
    const struct {
        void (*member)();
        std::vector<int> served, others;
    } lists[] = {
        {Init_case_history_cfg, {1, 2, 4, 10, 11, 13}, {0, 3, 5, 9, 12, 14, 30}},
        {Init_rack_history_cfg, {30, 31, 32, 33, 34}, {29, 35, 41}},
        {Init_hvac_history_cfg, {41, 42, 43, 44, 51, 52}, {40, 45, 50, 53, 61}},
        {Init_lite_history_cfg, {61}, {60, 62}},
        {Init_generic_history_cfg, {71, 72}, {70, 73}},
    };
    for (const auto& l : lists) {
        for (const bool serves : {true, false}) {
            for (const int kind : serves ? l.served : l.others) {
                SCOPED_TRACE(kind);
                ASSERT_EQ(Db_putval(kind, list_level, 1), AOK);
                ASSERT_EQ(Db_putval(77, list_count), AOK);
                l.member();
                EXPECT_EQ(Db_getval(list_count), serves ? 0 : 77);
            }
        }
    }
}

// An air handler's list takes a zone sensor logged through an I/O point (node types 0 to 3) or
// an on-demand point; the same sensor logged through a node of another type (4, 5), whose
// binding names the same zone of the same unit, does not belong to it.
TEST_F(HistoryLists, AirHandlerListTakesIoAndOnDemandPointsOnly)
{
    cur_dim.index[DIM_AH] = 5;
    ASSERT_EQ(Db_putval(hvac_zone_temp, boot_anlg_pnum, BPINDEX, 6), AOK);
    ASSERT_EQ(Db_putval(5, boot_anlg_dim1, BPINDEX, 6), AOK);
    ASSERT_EQ(Db_putval(1, boot_anlg_dim2, BPINDEX, 6), AOK);
    ASSERT_EQ(Db_putval(hvac_zone_temp, boot_octl_pnum, BPINDEX, 6), AOK);
    ASSERT_EQ(Db_putval(5, boot_octl_dim1, BPINDEX, 6), AOK);
    ASSERT_EQ(Db_putval(1, boot_octl_dim2, BPINDEX, 6), AOK);
    Ldp(1, 2, anlg_current_value, 6);
    Ldp(2, 3, anlg_current_value, 6);
    Ldp(3, 4, octl_generic_value, 6);
    Ldp(4, 255, hvac_zone_temp, 5, 1);
    Ldp(5, 5, octl_generic_value, 6);
    ASSERT_EQ(Db_putval(41, list_level, 1), AOK);
    Init_hvac_history_cfg();
    std::vector<int> listed;
    for (int r = 0; r < Db_getval(list_count); ++r) listed.push_back(Row(list_ldp, r));
    EXPECT_EQ(listed, (std::vector<int>{1, 2, 4}));
}

struct lite_case {
    const char* name;
    int photo_type, sensor;
    std::vector<int> slots;
};

TEST_F(HistoryLists, LightingKindListFollowsTheZoneAndItsPhotocells)
{
    cur_dim.index[DIM_LZ] = 2;
    Ldp(1, 255, lite_dimmer, 2);
    Ldp(2, 255, lite_dimmer, 3);            // another zone
    Ldp(3, 255, lite_fire_override, 0);     // every zone
    Ldp(4, 255, lite_outside_photo, 0);     // zones with photo type 2
    Ldp(5, 255, lite_shared_photo, 1);      // the shared photocell of zone 1
    ASSERT_EQ(Db_putval(61, list_level, 1), AOK);
    const lite_case cases[] = {
        {"outside photocell zone", 2, 0, {1, 3, 4}},
        {"shared photocell by a low sensor code", 0, 1, {1, 3, 5}},
        {"shared photocell of the zone the sensor code names", 0, 3, {1, 3, 5}},
        {"shared photocell of another zone", 0, 4, {1, 3}},
    };
    for (const lite_case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Db_putval(c.photo_type, lite_photo_type, 2), AOK);
        ASSERT_EQ(Db_putval(c.sensor, lite_control_sensor, 2), AOK);
        Init_lite_history_cfg();
        std::vector<int> listed;
        for (int r = 0; r < Db_getval(list_count); ++r) listed.push_back(Row(list_ldp, r));
        EXPECT_EQ(listed, c.slots);
    }
}

struct prompt_case {
    const char* name;
    int from_number;  // the screen of group 9 left
    int state, ldps, level;
    bool asks;
};

TEST_F(HistoryLists, HistoryMenuAsksToStartCollectionOnlyAfterSetupWithPointsAtLevelZero)
{
    const prompt_case cases[] = {
        {"after the set-up, points, level 0", 402, 0, 2, 0, true},
        {"already collecting", 402, 5, 2, 0, false},
        {"no point logged", 402, 0, 0, 0, false},
        {"another level", 402, 0, 2, 3, false},
        {"from another screen", 401, 0, 2, 0, false},
    };
    screen_rec from{};
    for (const prompt_case& c : cases) {
        SCOPED_TRACE(c.name);
        Message_box(0, nullptr, nullptr, nullptr);
        draw_messagebox = erase_messagebox = 0;
        from.group = 9;
        from.number = uint16_t(c.from_number);
        previous_screen = &from;
        ASSERT_EQ(Db_putval(c.state, hist_state), AOK);
        ASSERT_EQ(Db_putval(c.ldps, hist_num_of_ldps), AOK);
        ASSERT_EQ(Db_putval(c.level, syst_auth_level, int(this_uconn)), AOK);
        Check_history_state();
        EXPECT_EQ(draw_messagebox != 0, c.asks);
    }
    previous_screen = nullptr;
    draw_messagebox = erase_messagebox = 0;
}

TEST_F(HistoryLists, StartCollectionPromptTakesOnlyOneAndTwo)
{
    const struct {
        uint8_t key;
        uint8_t passed_on;
        int32_t state;
        bool closes;
    } cases[] = {{'3', '3', 0, false}, {'2', 0, 0, true}, {'1', 0, 5, true}};
    screen_rec from{};
    from.group = 9;
    from.number = 402;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        previous_screen = &from;
        ASSERT_EQ(Db_putval(0, hist_state), AOK);
        ASSERT_EQ(Db_putval(1, hist_num_of_ldps), AOK);
        ASSERT_EQ(Db_putval(0, syst_auth_level, int(this_uconn)), AOK);
        draw_messagebox = erase_messagebox = 0;
        Check_history_state();
        ASSERT_NE(draw_messagebox, 0);
        EXPECT_EQ(Msgbox_filter_key(c.key), c.passed_on);
        EXPECT_EQ(Db_getval(hist_state), c.state);
        EXPECT_EQ(erase_messagebox != 0, c.closes);
    }
    previous_screen = nullptr;
    draw_messagebox = erase_messagebox = 0;
}

// ---- Device detail lists ---------------------------------------------------------------------

// The rows a device detail list offers for the node selected in the menus, read page by page:
// count, rows per page, which rows apply, and the parameter and sub-index of some rows.
struct detail_case {
    const char* name;
    int screen;
    int type;  // the node type of the list
    int node;
    void (*configure)(int node);
    int count;
    int per_page;
    std::vector<int> enabled;                   // the rows (from 0) that apply
    std::vector<std::vector<int>> spot_checks;  // {row, pnum, sub-index}
};

void Bind_node(int node, int g, int c)
{
    ASSERT_EQ(Db_putval(g, boot_octl_dim1, BPINDEX, node), AOK);
    ASSERT_EQ(Db_putval(c, boot_octl_dim2, BPINDEX, node), AOK);
}

std::vector<int> All_rows(int n)
{
    std::vector<int> v;
    for (int r = 0; r < n; ++r) v.push_back(r);
    return v;
}

TEST_F(HistoryLists, DeviceDetailListsOfferTheValuesTheDeviceUses)
{
    const detail_case cases[] = {
        {"case controller, valve 0, type 2: delta temperature", 424, 4, 3,
         [](int n) {
             Bind_node(n, 1, 2);
             ASSERT_EQ(Db_putval(0, rf52_valve_type, 1, 2), AOK);
             ASSERT_EQ(Db_putval(2, rf52_type, 1, 2), AOK);
         },
         8, 8, All_rows(8), {{3, octl_valve_od, 0}, {7, octl_delta_case_temp, 0}}},
        {"case controller, valve 1, type 1: superheat and its reference", 424, 4, 3,
         [](int n) {
             Bind_node(n, 1, 2);
             ASSERT_EQ(Db_putval(1, rf52_valve_type, 1, 2), AOK);
             ASSERT_EQ(Db_putval(1, rf52_type, 1, 2), AOK);
         },
         9, 9, All_rows(9), {{7, octl_hist_super_heat, 0}, {8, octl_hist_super_heat_ref, 0}}},
        {"case controller, valve 2: four values", 424, 4, 3,
         [](int n) {
             Bind_node(n, 1, 2);
             ASSERT_EQ(Db_putval(2, rf52_valve_type, 1, 2), AOK);
         },
         4, 4, All_rows(4), {{3, octl_hist_defrost_temp, 0}}},
        // Unit 2 configures relay output 3 (value 3), sensor input 1 (value 9), on/off input 4
        // (value 20) and two cooling stages; no economiser, no auxiliary heat.
        {"rooftop controller", 426, 5, 5,
         [](int n) {
             ASSERT_EQ(Db_putval(2, octl_rtc_ah_num, BPINDEX, n), AOK);
             ASSERT_EQ(Db_putval(1, rtc_ro_config, 2, 3), AOK);
             ASSERT_EQ(Db_putval(1, rtc_si_config, 2, 1), AOK);
             ASSERT_EQ(Db_putval(1, rtc_oi_config, 2, 4), AOK);
             ASSERT_EQ(Db_putval(2, hvcl_num_of_cool_stages, 2), AOK);
         },
         29, 8, {2, 8, 19, 22, 23, 28},
         {{19, octl_rtc_current_value, 20}, {20, octl_rtc_current_value2, 21}, {28, octl_rtc_current_value3, 29}}},
        // Control type 1, no auxiliary refrigeration control, sensors on channels 3 (value 24)
        // and 17 (value 31).
        {"JQV case controller", 434, 13, 6,
         [](int n) {
             Bind_node(n, 1, 1);
             ASSERT_EQ(Db_putval(1, rfdc_control_type, 1, 1), AOK);
             ASSERT_EQ(Db_putval(0, rfdc_aux_refr_control, 1, 1), AOK);
             ASSERT_EQ(Db_putval(1, rfdc_sensor_channel, 1, 1, 3), AOK);
             ASSERT_EQ(Db_putval(1, rfdc_sensor_channel, 1, 1, 17), AOK);
         },
         32, 8, {0, 2, 3, 4, 5, 6, 7, 8, 9, 13, 15, 17, 19, 23, 30},
         {{8, octl_dc_status, 9}, {9, octl_dc_system_temps, 10}, {22, octl_dc_input_val1, 23},
          {31, octl_dc_input_val2, 32}}},
        // Unit 1: relays on stages 1 and 23, a gas valve, air flow control 2, channels 1, 10
        // and 19 configured.
        {"Quenlar unit", 457, 12, 8,
         [](int n) {
             ASSERT_EQ(Db_putval(1, hvac_ct_ah_num, BPINDEX, n), AOK);
             ASSERT_EQ(Db_putval(5, hvac_ct_stage_rly, 1, 1), AOK);
             ASSERT_EQ(Db_putval(2, hvac_ct_stage_rly, 1, 23), AOK);
             ASSERT_EQ(Db_putval(1, hvac_ct_gas_valve_enable, 1), AOK);
             ASSERT_EQ(Db_putval(2, hvac_ct_air_flow_control, 1), AOK);
             ASSERT_EQ(Db_putval(3, hvac_ct_chan_for_cfg_type, 1, 1), AOK);
             ASSERT_EQ(Db_putval(1, hvac_ct_chan_for_cfg_type, 1, 10), AOK);
             ASSERT_EQ(Db_putval(1, hvac_ct_chan_for_cfg_type, 1, 19), AOK);
         },
         44, 8, {0, 22, 23, 25, 29, 38, 39, 40, 41, 42, 43},
         {{24, hvac_ct_nvostatus, 25}, {25, hvac_ct_nvochanvals, 26}, {39, hvac_ct_nvotemps, 40}}},
        // Only sensor channel 2 (value 11) is fitted: values 10, 12, 14, 15 and 16 cannot be logged.
        {"Brevane case controller", 425, 11, 4,
         [](int n) {
             Bind_node(n, 1, 1);
             ASSERT_EQ(Db_putval(1, rfdm_sensor_channel, 1, 1, 2), AOK);
         },
         12, 8, {0, 1, 2, 4, 6, 10, 11},
         {{0, octl_dm_current_value, 7}, {4, octl_dm_current_value, 11}, {10, octl_dm_current_value, 4},
          {11, octl_dm_current_value, 5}}},
        {"energy monitor of kind 2: four values", 427, 6, 7,
         [](int n) {
             ASSERT_EQ(Db_putval(1, emon_octl_to_emon, BPINDEX, n), AOK);
             ASSERT_EQ(Db_putval(2, emon_is_an_emon, 1), AOK);
         },
         4, 4, All_rows(4), {{2, octl_emon_peak_kw, 0}, {3, octl_emon_acc_kwh_daily, 0}}},
    };
    for (const detail_case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.configure(c.node);
        cur_dim.index[DIM_OCTL] = c.node;
        On_screen(9, c.screen);
        std::vector<int> enabled;
        std::vector<std::vector<int>> rows(size_t(c.count));
        for (page_num = 1;; ++page_num) {
            Init_hist_config_list();
            ASSERT_EQ(Db_getval(list_count), c.count);
            ASSERT_EQ(flds_per_page, c.per_page);
            const int first = (page_num - 1) * c.per_page;
            if (first >= c.count) break;
            for (int r = first; r < first + c.per_page && r < c.count; ++r) {
                if (Row(list_enable, r) == 1) enabled.push_back(r);
                rows[size_t(r)] = {int(Row(list_pnum, r)), int(Row(list_arg2, r))};
                EXPECT_EQ(Row(list_arg1, r), c.node) << r;
                EXPECT_EQ(Row(list_ldp, r), 0) << r;
            }
        }
        EXPECT_EQ(Db_getval(list_nodetype, 1), c.type);
        EXPECT_EQ(enabled, c.enabled);
        for (const auto& spot : c.spot_checks) {
            EXPECT_EQ(rows[size_t(spot[0])][0], spot[1]) << "row " << spot[0];
            EXPECT_EQ(rows[size_t(spot[0])][1], spot[2]) << "row " << spot[0];
        }
    }
}

// The circuits of a panel: a light panel's (type 7) when the list kind says so, a breaker
// panel's (type 14) when opened from that panel's relays, even after a light panel was chosen.
TEST_F(HistoryLists, PanelCircuitListFollowsThePanelItWasOpenedFrom)
{
    cur_dim.index[DIM_LP] = 1;
    cur_dim.index[DIM_CH] = 2;
    ASSERT_EQ(Db_putval(4, lite_panel_addr, 1), AOK);
    ASSERT_EQ(Db_putval(6, lite_ch_addr, 2), AOK);
    ASSERT_EQ(Db_putval(7, list_dim1), AOK);
    screen_rec before{};
    before.group = 2;
    before.number = 1188;
    previous_screen = &before;
    On_screen(9, 431);
    Init_hist_config_list();
    EXPECT_EQ(Db_getval(list_nodetype, 1), 7);
    EXPECT_EQ(Db_getval(list_count), 42);
    EXPECT_EQ(Row(list_pnum, 0), lite_powerlink_state_actual);
    EXPECT_EQ(Row(list_arg1, 0), 4);
    EXPECT_EQ(Row(list_arg2, 7), 8);

    before.number = 1078;
    Init_hist_config_list();
    EXPECT_EQ(Db_getval(list_nodetype, 1), 14);
    EXPECT_EQ(Db_getval(list_count), 42);
    EXPECT_EQ(Row(list_pnum, 0), lite_cutler_state_actual);
    EXPECT_EQ(Row(list_arg1, 0), 6);
    EXPECT_EQ(Db_getval(list_dim1), 14);
    // The next page keeps the breaker panel.
    previous_screen = current_screen;
    page_num = 2;
    Init_hist_config_list();
    EXPECT_EQ(Db_getval(list_nodetype, 1), 14);
    EXPECT_EQ(Row(list_arg2, 8), 9);
    previous_screen = nullptr;
}

// A case controller's row is logged by an LDP of its node whatever the LDP's second argument
// (the controller logs no sub-index); a rooftop controller's row needs the sub-index too.
TEST_F(HistoryLists, DetailRowsFindTheLdpOfTheirNode)
{
    Bind_node(3, 1, 2);
    ASSERT_EQ(Db_putval(2, rf52_valve_type, 1, 2), AOK);
    Ldp(6, 4, octl_target_temp, 4);          // another node
    Ldp(8, 4, octl_target_temp, 3, 7);       // this node
    Ldp(9, 5, octl_rtc_current_value, 5, 2); // a rooftop controller, value 2
    Ldp(11, 5, octl_rtc_current_value, 5, 3);
    cur_dim.index[DIM_OCTL] = 3;
    On_screen(9, 424);
    Init_hist_config_list();
    ASSERT_EQ(Db_getval(list_count), 4);
    EXPECT_EQ(Row(list_ldp, 0), 0);
    EXPECT_EQ(Row(list_ldp, 1), 8);
    cur_dim.index[DIM_OCTL] = 5;
    On_screen(9, 426);
    Init_hist_config_list();
    EXPECT_EQ(Row(list_ldp, 0), 0);
    EXPECT_EQ(Row(list_ldp, 1), 9);
    EXPECT_EQ(Row(list_ldp, 2), 11);
}

}  // namespace

}  // namespace entry_history_test_file
