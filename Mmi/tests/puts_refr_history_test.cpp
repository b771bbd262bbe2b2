// Refrigeration configuration and history puts: the rack identifier a new rack gets and its
// creation, a compressor relay address already in use, the
// guarded deletion of suction groups, the cut-in lines that follow the condenser sensor,
// service messages cleared, the case type's valve and next page, the history display's slots
// and window of time, and the yes/no lines that run a history command once.
#include <gtest/gtest.h>

#include <string>

#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Mmi/audit.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/message_box.h"
#include "Mmi/msg_line.h"
#include "Mmi/screen_lists.h"
#include "Mmi/put/puts_history.h"
#include "Mmi/screens.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "Mmi/value_format.h"
#include "ids/screens.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace puts_refr_history_test_file {

namespace {

class RefrHistoryPuts : public ui_test::Ui_task_fixture {
protected:
    screen_field line = {};
    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        cur_dim = {};
        page_num = 1;
        flds_per_page = 0;
        line = screen_field_default;
        global_v_fld = &line;
    }
    void Run_member(void (*member)(), int32_t v = 0, uint16_t pnum = 0, uint16_t o = 0)
    {
        Reset_line_value();
        line_value.kind = LINE_KIND_INT;
        line_value.value = v;
        line.pnum = pnum;
        line.o = o;
        global_v_fld = &line;
        member();
    }
    static void Rack(int r, const char* id)
    {
        ASSERT_EQ(Db_putval(1, refr_rack_exists, r), AOK);
        ASSERT_EQ(Db_puts(id, refr_racks_id, r), AOK);
    }
    static std::string Rack_id(int r)
    {
        char id[8] = {};
        Db_gets(id, refr_racks_id, r);
        return std::string(id, 1);
    }
    static void Ldp(int n, int type)
    {
        ASSERT_EQ(Db_putval(1700000000, hist_ldp_create_time, n), AOK);
        ASSERT_EQ(Db_putval(type, hist_ldp_node_type, n), AOK);
    }
    static int Slot(int s, int column) { return Db_getval(hist_disp_dp, s, column); }
};

TEST_F(RefrHistoryPuts, NewRackIdentifier)
{
    struct row {
        const char* name;
        std::vector<std::pair<int, const char*>> racks;
        int want_rack;
        const char* want_id;
    } rows[] = {
        {"none configured gets A in slot 1", {}, 1, "A"},
        {"after A and C comes D", {{1, "A"}, {2, "C"}}, 3, "D"},
        {"with 9 in use the highest free below it", {{1, "9"}, {2, "A"}, {3, "B"}}, 4, "8"},
        {"a gap in the slots is filled first", {{1, "A"}, {3, "B"}}, 2, "C"},
    };
    for (const row& r : rows) {
        for (int k = 1; k <= 5; ++k) ASSERT_EQ(Db_putval(0, refr_rack_exists, k), AOK);
        for (auto& [slot, id] : r.racks) Rack(slot, id);
        Run_member(Select_new_rack);
        EXPECT_EQ(cur_dim.index[DIM_RK], r.want_rack) << r.name;
        EXPECT_EQ(Rack_id(r.want_rack), r.want_id) << r.name;
    }
}

// New Rack creates the rack it names: on a store with rack A in slot 1 the new rack B in slot 2
// gets one suction group, the store counts two racks, the selection moves to the new rack's
// first group, and the line opens the rack's configuration menu.
TEST_F(RefrHistoryPuts, NewRackIsCreatedWithOneGroup)
{
    ASSERT_EQ(Gl_putval(1, refr_num_of_sctn_grps_per_rack, 1), AOK);
    ASSERT_EQ(Db_puts("A", refr_racks_id, 1), AOK);
    ASSERT_EQ(Db_getval(refr_num_of_racks), 1);
    Run_member(Select_new_rack);
    EXPECT_EQ(cur_dim.index[DIM_RK], 2);
    EXPECT_EQ(Rack_id(2), "B");
    EXPECT_EQ(Db_getval(refr_num_of_racks), 2);
    EXPECT_EQ(Db_getval(refr_rack_exists, 2), 1);
    EXPECT_EQ(Db_getval(refr_num_of_sctn_grps_per_rack, 2), 1);
    const int first_group = Db_getval(refr_sctn_grp_index, 2, 1);
    EXPECT_GT(first_group, 0);
    EXPECT_EQ(cur_dim.index[DIM_SG], first_group);
    EXPECT_EQ(line.link, SCN_RS_CNFG_MENU_SCRN);
}

// New Rack on a site whose five suction groups all belong to rack A: the new rack could not
// have a group, so no rack is begun. Slot 2 keeps no name, the selection stays, and the
// message line says the entry was not taken.
TEST_F(RefrHistoryPuts, NewRackOnAFullSiteIsRefusedAndTold)
{
    ASSERT_EQ(Gl_putval(5, refr_num_of_sctn_grps_per_rack, 1), AOK);
    ASSERT_EQ(Db_puts("A", refr_racks_id, 1), AOK);
    cur_dim.index[DIM_RK] = 1;
    Run_member(Select_new_rack);
    EXPECT_EQ(cur_dim.index[DIM_RK], 1);
    EXPECT_EQ(std::string(Rack_id(2).c_str()), "");
    EXPECT_EQ(Db_getval(refr_rack_exists, 2), 0);
    EXPECT_EQ(Db_getval(refr_num_of_racks), 1);
    EXPECT_NE(std::string(msg_line.text).find("Invalid: not accepted"), std::string::npos) << msg_line.text;
    EXPECT_NE(line.link, SCN_RS_CNFG_MENU_SCRN);
}

// A relay address typed on a compressor's line of Compressor Stages (the relay point number
// through the compressor's relay reference, generic write): the address of the other
// compressor's relay is refused, the line keeps its empty address and the message line names
// the relay that has it; a free address is stored.
TEST_F(RefrHistoryPuts, RelayAddressInUseIsRefusedAndNamesItsUser)
{
    ASSERT_EQ(Gl_putval(1, refr_num_of_sctn_grps_per_rack, 1), AOK);
    const int sg = Db_getval(refr_sctn_grp_index, 1, 1);
    ASSERT_GT(sg, 0);
    ASSERT_EQ(Gl_putval(2, rfcp_num_of_comp, sg), AOK);
    ASSERT_EQ(Gl_putval(301, dbsy_digi_ro_bdpt_num, rfcp_outp, sg, 1), AOK);  // board 1, channel 1
    const int32_t empty = Db_getval(dbsy_digi_ro_bdpt_num, rfcp_outp, sg, 2);
    ASSERT_NE(empty, 301);
    cur_dim.index[DIM_RK] = 1;
    cur_dim.index[DIM_SG] = uint8_t(sg);
    line.b = rfcp_outp;
    Run_member(Put_mmi_fld, 301, dbsy_digi_ro_bdpt_num, 2);
    EXPECT_EQ(Db_getval(dbsy_digi_ro_bdpt_num, rfcp_outp, sg, 2), empty);
    EXPECT_EQ(std::string(msg_line.text).substr(0, 16), "01-1 used by RO ") << msg_line.text;
    Run_member(Put_mmi_fld, 401, dbsy_digi_ro_bdpt_num, 2);  // board 1, channel 2
    EXPECT_EQ(Db_getval(dbsy_digi_ro_bdpt_num, rfcp_outp, sg, 2), 401);
}

TEST_F(RefrHistoryPuts, NoFreeRackChangesNothing)
{
    for (int k = 1; k <= 5; ++k) Rack(k, std::string(1, char('A' + k - 1)).c_str());
    cur_dim.index[DIM_RK] = 2;
    Run_member(Select_new_rack);
    EXPECT_EQ(cur_dim.index[DIM_RK], 2);
}

// 0 groups, or fewer than the rack has, deletes groups with their compressors and points:
// both ask first, and 1 stores the count typed.
TEST_F(RefrHistoryPuts, DeletingSuctionGroupsAsksFirst)
{
    struct row {
        int32_t typed;
        uint8_t key;
        int want_groups;
        uint8_t want_audit;
        bool open;
    } rows[] = {{0, '5', 3, AUDIT_OPERATOR, true}, {0, '2', 3, AUDIT_NONE, false}, {0, '1', 0, AUDIT_OPERATOR, false},
                {2, '2', 3, AUDIT_NONE, false}, {2, '1', 2, AUDIT_OPERATOR, false}};
    for (const row& r : rows) {
        cur_dim.index[DIM_RK] = 1;
        ASSERT_EQ(Db_putval(3, refr_num_of_sctn_grps_per_rack, 1), AOK);
        Message_box(0, nullptr, nullptr, nullptr);
        erase_messagebox = 0;
        Run_member(Save_num_suction_groups, r.typed, refr_num_of_sctn_grps_per_rack);
        ASSERT_TRUE(draw_messagebox);
        EXPECT_STREQ(msg_box.title, "Warning");
        EXPECT_NE(std::string(msg_box.text).find("delete all information"), std::string::npos);
        msg_box.key_callback(r.key);
        EXPECT_EQ(Db_getval(refr_num_of_sctn_grps_per_rack, 1), r.want_groups) << r.typed << " " << r.key;
        EXPECT_EQ(audit_mode, r.want_audit) << r.key;
        EXPECT_EQ(erase_messagebox == 0, r.open) << r.key;
        Message_box(0, nullptr, nullptr, nullptr);
    }
}

// A deletion the store refuses is neither done nor audited, and the message line says so.
TEST_F(RefrHistoryPuts, ARefusedDeletionOfSuctionGroupsIsNotAudited)
{
    cur_dim.index[DIM_RK] = 1;
    ASSERT_EQ(Db_putval(3, refr_num_of_sctn_grps_per_rack, 1), AOK);
    Message_box(0, nullptr, nullptr, nullptr);
    erase_messagebox = 0;
    const int pidx = Db_pidx(refr_num_of_sctn_grps_per_rack);
    db_change_hook_override[pidx] = [](param_change_ctx*) { return int(VAL); };
    msg_line.text[0] = 0;
    Run_member(Save_num_suction_groups, 0, refr_num_of_sctn_grps_per_rack);
    ASSERT_TRUE(draw_messagebox);
    msg_box.key_callback('1');
    db_change_hook_override[pidx] = nullptr;
    EXPECT_EQ(Db_getval(refr_num_of_sctn_grps_per_rack, 1), 3);
    EXPECT_EQ(audit_mode, AUDIT_NONE);
    EXPECT_NE(std::string(msg_line.text), "");
    EXPECT_NE(erase_messagebox, 0) << "the question is answered";
    Message_box(0, nullptr, nullptr, nullptr);
}

// The light schedule count of a case controller: with none, the page-forward key has no
// schedule page to go on to; with schedules it keeps the screen's next page.
TEST_F(RefrHistoryPuts, CaseLightScheduleCountEndsThePagesWhenNone)
{
    cur_dim.index[DIM_SG] = 1;
    cur_dim.index[DIM_CT] = 2;
    cur_dim.index[DIM_CA] = 3;
    for (int32_t count : {2, 0}) {
        screen_copy.next_page = SCN_01_1040;
        Run_member(Put_521_lite_scheds, count, rf52_lite_num_of_scheds);
        EXPECT_EQ(Db_getval(rf52_lite_num_of_scheds, 1, 2, 3), count);
        EXPECT_EQ(screen_copy.next_page, count == 0 ? 0 : SCN_01_1040) << count;
    }
    screen_copy.next_page = 0;
}

// More groups, or as many, are stored at once.
TEST_F(RefrHistoryPuts, RaisingTheGroupCountAsksNothing)
{
    cur_dim.index[DIM_RK] = 1;
    ASSERT_EQ(Db_putval(2, refr_num_of_sctn_grps_per_rack, 1), AOK);
    Message_box(0, nullptr, nullptr, nullptr);
    Run_member(Save_num_suction_groups, 3, refr_num_of_sctn_grps_per_rack);
    EXPECT_FALSE(draw_messagebox);
    EXPECT_EQ(Db_getval(refr_num_of_sctn_grps_per_rack, 1), 3);
}

TEST_F(RefrHistoryPuts, CutInLinesFollowTheCondenserSensor)
{
    // Sensor type 1 is discharge pressure; 0 a drop-leg temperature.
    struct row {
        void (*member)();
        int sensor;
        uint16_t line_pnum, want_pnum;
    } rows[] = {
        {Put_cutIn_value, 1, rfcd_fan_style, rfcd_fan_style},
        {Put_cutIn_value, 0, rfcd_fan_style, rfcd_fan_ci_sp_dleg},
        {Put_cutOut_value, 0, rfcd_fan_style, rfcd_fan_co_sp_dleg},
        {Put_evap_fan_cutIn_value, 1, rfcd_fan_style, rfcd_fan_ci_sp},
        {Put_evap_fan_cutIn_value, 0, rfcd_fan_style, rfcd_fan_style},
        {Put_evap_pump_cutOut_value, 4, rfcd_fan_style, rfcd_evap_pump_co_sp},
        {Put_evap_louver_cutIn_value, 1, rfcd_fan_style, rfcd_evap_louver_ci_sp},
    };
    cur_dim.index[DIM_RK] = 1;
    for (const row& r : rows) {
        ASSERT_EQ(Db_putval(r.sensor, rfcd_cntl_sensor_type, DIMLIST, &cur_dim), AOK);
        Run_member(r.member, 0, r.line_pnum);
        EXPECT_EQ(line.pnum, r.want_pnum) << r.sensor;
    }
}

TEST_F(RefrHistoryPuts, ServiceMessagesClearedOneOrAll)
{
    for (int k = 1; k <= 10; ++k) ASSERT_EQ(Db_puts("Call service", comm_service_msg, k), AOK);
    auto blank = [](int k) {
        char t[400] = {};
        Db_gets(t, comm_service_msg, k);
        return std::string(t).find_first_not_of(' ') == std::string::npos;
    };
    Run_member(Clear_service_messages, 0, 0, 3);
    EXPECT_TRUE(blank(3));
    EXPECT_FALSE(blank(4));
    Run_member(Clear_service_messages, 0, 0, 0);
    for (int k = 1; k <= 10; ++k) EXPECT_TRUE(blank(k)) << k;
}

TEST_F(RefrHistoryPuts, CaseTypeChoosesValveAndPage)
{
    struct row {
        int type, valve;
        uint16_t page;
    } rows[] = {{0, 1, SCN_01_1040}, {1, 2, SCN_01_1040}, {2, 1, SCN_01_1019}};
    cur_dim.index[DIM_SG] = 1;
    cur_dim.index[DIM_CT] = 1;
    for (const row& r : rows) {
        Run_member(Save_case_type, r.type, rf52_type);
        EXPECT_EQ(Db_getval(rf52_valve_type, DIMLIST, &cur_dim), r.valve) << r.type;
        EXPECT_EQ(line.link, r.page) << r.type;
    }
}

TEST_F(RefrHistoryPuts, CollectionSwitchedOffOnlyWhenConfirmed)
{
    ASSERT_EQ(Db_putval(5, hist_state), AOK);
    Run_member(Put_hist_collection_state);
    ASSERT_TRUE(draw_messagebox);
    msg_box.key_callback('2');
    EXPECT_EQ(Db_getval(hist_state), 5);
    Run_member(Put_hist_collection_state);
    msg_box.key_callback('1');
    EXPECT_EQ(Db_getval(hist_state), 4);
    Message_box(0, nullptr, nullptr, nullptr);
    Run_member(Put_hist_collection_state);
    EXPECT_EQ(Db_getval(hist_state), 5) << "any other state resumes at once";
}

TEST_F(RefrHistoryPuts, ClearRunsOnceUntilAskedAgain)
{
    Ldp(1, 1);
    Run_member(Check_hist_clear, 1);
    Run_member(Do_hist_clear_if_yes, 1);
    EXPECT_EQ(mmi_cells[1], 1);
    Ldp(1, 1);
    Run_member(Do_hist_clear_if_yes, 1);
    EXPECT_NE(Db_getval(hist_ldp_create_time, 1), 0) << "the second entry does not reset again";
    Run_member(Check_hist_clear, 1);
    EXPECT_EQ(mmi_cells[1], 0);
}

TEST_F(RefrHistoryPuts, DisplayTimeSteps)
{
    // Display rate 3 is 60 s; the graph shows 30 samples.
    struct row {
        const char* name;
        uint16_t screen;
        int scroll;
        int forward;
        int32_t want_delta;
    } rows[] = {
        {"graph, a full window forward", SCN_10_0502, 14, 1, 1800},
        {"graph, half a window back", SCN_10_0502, 13, 0, -900},
        {"table of 12 rows, a full window", SCN_10_0501, 14, 1, 720},
        {"one display step", SCN_10_0502, 12, 1, 60},
        {"a rate of its own (code 4, 120 s)", SCN_10_0502, 4, 0, -120},
    };
    for (const row& r : rows) {
        current_screen_id = r.screen;
        ASSERT_EQ(Db_putval(3, hist_disp_display_rate), AOK);
        ASSERT_EQ(Db_putval(30, hist_disp_graph_num_of_samples), AOK);
        ASSERT_EQ(Db_putval(r.scroll, hist_disp_scroll_rate), AOK);
        ASSERT_EQ(Db_putval(1, hist_disp_sampling_realtime), AOK);
        ASSERT_EQ(Db_putval(864000, hist_disp_start_time), AOK);
        Step_hist_display_time(r.forward);
        EXPECT_EQ(Db_getval(hist_disp_start_time) - 864000, r.want_delta) << r.name;
        EXPECT_EQ(Db_getval(hist_disp_sampling_realtime), 0) << r.name;
    }
}

TEST_F(RefrHistoryPuts, WindowEndsAtTheEnteredTime)
{
    struct row {
        uint16_t screen;
        int32_t want_start;
    } rows[] = {{SCN_10_0501, 864000 - 11 * 60}, {SCN_10_0502, 864000 - 29 * 60}, {SCN_10_0100, 864000 - 86400},
                {SCN_01_1040, 0}};
    for (const row& r : rows) {
        current_screen_id = r.screen;
        ASSERT_EQ(Db_putval(3, hist_disp_display_rate), AOK);
        ASSERT_EQ(Db_putval(30, hist_disp_graph_num_of_samples), AOK);
        Run_member(Put_hist_display_end_time, 864000);
        EXPECT_EQ(Db_getval(hist_disp_start_time), r.want_start) << r.screen;
    }
}

TEST_F(RefrHistoryPuts, ChosenPointsFillTheManualSlots)
{
    ASSERT_EQ(Db_putval(6, list_count), AOK);
    for (int k = 1; k <= 6; ++k) ASSERT_EQ(Db_putval(10 + k, list_ldp, k), AOK);
    Run_member(Clear_hist_display_datapoints);
    for (int k = 1; k <= 6; ++k) Run_member(Config_hist_display_datapoint, 1, 0, uint16_t(k));
    const int want[] = {11, 12, 13, 14, 16};
    for (int s = 1; s <= 5; ++s) EXPECT_EQ(Slot(s, 1), want[s - 1]) << "the sixth replaces slot 5, slot " << s;
    Run_member(Config_hist_display_datapoint, 0, 0, 2);
    EXPECT_EQ(Slot(2, 1), 0);
}

TEST_F(RefrHistoryPuts, AutomaticViewAndItsNextSet)
{
    ASSERT_EQ(Db_putval(4, hist_num_of_ldps), AOK);
    Ldp(2, 7);
    Ldp(3, 1);
    Ldp(5, 7);
    Ldp(9, 7);
    ASSERT_EQ(Db_putval(7, list_nodetype, 1), AOK);
    Run_member(Clear_hist_display_datapoints);
    Run_member(Set_hist_display_auto_view);
    EXPECT_EQ(Db_getval(hist_disp_auto_view), 1);
    const int want[] = {2, 5, 9, 0, 0};
    for (int s = 1; s <= 5; ++s) {
        EXPECT_EQ(Slot(s, 2), want[s - 1]) << s;
        EXPECT_EQ(Slot(s, 1), want[s - 1]) << "empty manual slots take the same points, slot " << s;
    }
    Run_member(Set_hist_display_auto_next);
    for (int s = 1; s <= 5; ++s) EXPECT_EQ(Slot(s, 2), want[s - 1]) << "no further point keeps slot " << s;
    Run_member(Set_hist_display_manual_view);
    EXPECT_EQ(Db_getval(hist_disp_auto_view), 0);
}

TEST_F(RefrHistoryPuts, LightingZoneOfTheLine)
{
    // The zone counts from the first page of the screen, whatever page the list starts on.
    page_num = 2;
    page_offset = 1;
    flds_per_page = 8;
    Run_member(Set_lighting_zone, 0, 0, 3);
    EXPECT_EQ(cur_dim.index[DIM_LZ], 11);
    ASSERT_EQ(Db_putval(4, list_lkup, 11), AOK);
    Run_member(Set_lighting_zone_from_list, 0, 0, 3);
    EXPECT_EQ(cur_dim.index[DIM_LZ], 4);
    // A panel's zone number of line 3 of that page: element 11 of the panel's zone list.
    cur_dim.index[DIM_CH] = 2;
    cur_dim.index[DIM_LP] = 4;
    ASSERT_EQ(Db_putval(5, list_arg2, 1), AOK);
    Run_member(Save_lite_index, 6, 0, 3);
    EXPECT_EQ(Db_getval(lite_cutler_zone, 2, 11), 6);
    EXPECT_EQ(Db_getval(lite_powerlink_zone, 4, 11), 0);
    // On a Powerlink panel's list (node type 7) the zone goes to that panel's list.
    ASSERT_EQ(Db_putval(7, list_arg2, 1), AOK);
    Run_member(Save_lite_index, 9, 0, 3);
    EXPECT_EQ(Db_getval(lite_powerlink_zone, 4, 11), 9);
    EXPECT_EQ(Db_getval(lite_cutler_zone, 2, 11), 6);
    page_offset = 0;
}

}  // namespace

}  // namespace puts_refr_history_test_file
