// The list, alarm, history, system and energy-meter conditions: each against a database with
// nothing configured and against a configuration worked out by hand; then the walks of the
// alarm logs, the alarm-type list and the page links.
#include <gtest/gtest.h>

#include "Mmi/tests/cond_fixture.h"
#include "network/link_task.h"
#include "Database/board_points.h"
#include "Mmi/history.h"
#include "ids/screens.h"
#include "site/energy.h"
#include "alarms/alarm_types.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace cond_system_test_file {

namespace {

using namespace cond_test;

#define M(f) #f, f

// Alarm types of the type table by what the lists test: delay kind 0 on a case sensor, a
// counted (cycle) type, an analog-kind type and a digital-kind type.
constexpr int TYPE_CASE = 0, TYPE_CYCLES = 25, TYPE_ANALOG = 18, TYPE_DIGITAL = 19;

// One enabled entry of the generic list with alarm type t.
void Alarm_list_of(int32_t t)
{
    Put(list_count, 1);
    Put_at(list_enable, 1, 1);
    Put_at(list_lkup, t, 1);
}
// One alarm in the log ring at position 0 (the newest).
void One_logged_alarm(int32_t cls)
{
    Put(alog_count, 1);
    Put(alog_cursor, 1);
    Put_at(alog_status, 1, 1);
    Put_at(alog_class, cls, 1);
}
// The network log holds one entry in state s at row 0.
void One_network_alarm(int32_t s)
{
    Put(alog_network_count, 1);
    Put(alog_network_index, 1);
    Put_at(alog_network_data, s, 1, 4);
}
// A miscellaneous sensor (node type 2) at board point 4 with one alarm line.
void Misc_sensor_alarm()
{
    Put_at(list_nodetype, 2, 1);
    Put_at(list_bpindex, 4, 1);
    Put_at(anlg_alarm_count, 1, 4);
}

const cond_row system_rows[] = {
    // pages, generic lists and grid cells
    {M(Not_first_page), [] { page_num = 2; }, 1, 0},
    {M(First_or_second_page), [] { page_num = 3; }, 0, 1},
    {M(More_phone_numbers), [] { page_num = 3; }, 0, 1},
    {M(More_ip_networks), [] { page_num = 4; }, 0, 1},
    {M(Cell_has_data), [] { mmi_cells[1] = 5; }, 1, 0},
    {M(Ready_for_are_you_sure), [] { mmi_cells[0] = 0x100; }, 0, 0},  // the low byte only
    // without a parameter of its own the line reads the point number of a free slot (65500)
    {M(Single_digit), [] { global_v_fld->pnum = rfct_defr_num_per_day; global_v_fld->b = 1; Put(rfct_defr_num_per_day, 9); }, 1, 0},
    {M(Allow_by_param_num), [] { global_v_fld->pnum = rfct_defr_type; Put(rfct_defr_type, 1); }, 1, 0},
    {M(Allow_by_param_num_not), [] { global_v_fld->pnum = rfct_defr_type; Put(rfct_defr_type, 1); }, 0, 1},
    {M(Allow_by_param_num_via_list_bpidx),
     [] { global_v_fld->pnum = anlg_alarm_count; Put_at(list_bpindex, 4, 1); Put_at(anlg_alarm_count, 2, 4); }, 1, 0},
    // the line's b selects the suction group, the circuit comes from the selection
    {M(Has_a_value_more_than_zero), [] { global_v_fld->pnum = rfct_defr_type; global_v_fld->b = 2; Put_at(rfct_defr_type, 4, 2, 1); }, 1, 0},
    {M(List_count), [] { Put(list_count, 1); }, 1, 0},
    {M(List_enable), [] { Put(list_count, 1); Put_at(list_enable, 1, 1); }, 1, 0},
    {M(Not_scanning), [] { Put(syst_io_network_status, 255); }, 1, 0},
    {M(List_not_scanning), [] { Put(list_count, 1); Put(syst_io_network_status, 255); }, 1, 0},
    {M(Snmp_list_node_config_enable),
     [] { Put_at(smgt_rscn_tot_nodes, 1, 1); Put_at(smgt_qmc_select_node, 1, 1); Put_at(smgt_qmc_detected_ip, 10, 1, 2); }, 1, 0},
    // point list, evaporator list, units and duplicates
    {M(Have_a_bdpt), [] { bdpt_list_len = 1; }, 1, 0},
    {M(Have_an_qrc38), [] { Put(syst_num_of_qrc38s, 1); }, 1, 0},
    {M(Have_more_qrc38s), [] { flds_per_page = 10; Put(syst_num_of_qrc38s, 11); }, 1, 0},
    {M(First_case_on_circuit), [] { bdpt_list_len = 1; bdpt_list[0].kind = 1; }, 1, 0},
    {M(Have_more_service_pages), [] { flds_per_page = 10; bdpt_list_len = 11; }, 1, 0},
    {M(Number_of_evaporators), [] { evap_num = 1; }, 0, 0},  // strictly fewer lines than rows
    {M(Number_of_duplicates), [] { global_v_fld->o = 0; }, 1, 0},
    // network alarm log
    {M(Have_a_network_alarm), [] { Put(alog_network_count, 1); }, 1, 0},
    {M(Have_an_active_network_alarm), [] { One_network_alarm(1); }, 1, 0},
    {M(Have_an_acknowleged_network_alarm), [] { One_network_alarm(3); }, 1, 0},
    {M(Have_a_cleared_network_alarm), [] { One_network_alarm(0); }, 1, 0},
    {M(Have_more_network_alarm_pages),
     [] { screen_copy.number = 402; flds_per_page = 1; One_network_alarm(1); Put(alog_network_count, 2); Put_at(alog_network_data, 1, 2, 4); },
     1, 0},
    // system and history
    {M(Is_master), [] { this_38_addr = 2; }, 0, 1},
    {M(Is_master_and_no_logger), [] { Put(acfg_logger, 1); }, 0, 1},
    {M(Is_windows), [] { this_38_addr = 2; }, 1, 1},
    {M(Is_real_38), [] { this_38_addr = 2; }, 0, 0},
    {M(Is_development_code), [] { this_38_addr = 2; }, 0, 0},
    {M(Is_tradeshow_code), [] { this_38_addr = 2; }, 0, 0},
    {M(Supervisor), [] { Put_at(syst_auth_level, 7, int32_t(this_uconn)); }, 0, 1},
    {M(Is_back_door_closed), [] { back_door_open = 1; }, 0, 1},
    {M(Database_loaded_from_QRA_47), [] { Put(syst_load_time, 5); }, 1, 0},
    {M(Is_any_hist_to_retrieve), [] { Put(hist_num_of_ldps, 1); }, 1, 0},
    {M(Have_hist_configured), [] { Put(hist_num_of_ldps, 1); }, 1, 0},
    {M(Have_hist_and_supervisor), [] { Put(hist_num_of_ldps, 1); }, 1, 0},
    {M(Auto_history_display), [] { Put(hist_disp_auto_view, 1); }, 0, 0},  // not reached from the history menu
    {M(Num_hist_display_analog), [] { Put_at(hist_disp_dp, 7, 1, 1); Put_at(hist_ldp_node_type, 2, 7); }, 1, 0},
    {M(Num_hist_display_digital), [] { Put_at(hist_disp_dp, 7, 1, 1); Put_at(hist_ldp_node_type, 2, 7); }, 0, 0},
    // alarm log and alarm configuration
    {M(Alarm_count), [] { One_logged_alarm(12); }, 1, 0},
    {M(Alarm_count_QR7), [] { One_logged_alarm(12); }, 0, 0},
    {M(Alarm_tx_count), [] { Put(almi_count, 1); }, 1, 0},
    {M(Alarm_cfg_count), [] { Put_at(acfg_enable, 255, 3); Put_at(acfg_enable, 2, 500); }, 1, 0},
    {M(Alarm_list_item_disabled), [] { Alarm_list_of(TYPE_CASE); }, 1, 0},
    {M(Alarm_list_item_disabled_or_cycle), [] { Alarm_list_of(TYPE_CYCLES); }, 0, 0},
    {M(Alarm_list_item_disabled_or_float), [] { Alarm_list_of(TYPE_CYCLES); }, 1, 0},
    {M(Alarm_list_item_disabled_or_digi), [] { Alarm_list_of(TYPE_DIGITAL); }, 1, 0},
    {M(Alarm_list_item_disabled_or_anlg), [] { Alarm_list_of(TYPE_ANALOG); }, 1, 0},
    // A listed alarm that is disabled keeps its line, so that it can be enabled again.
    {M(Alarm_list_item_disabled), [] { Alarm_list_of(TYPE_CASE); Put_at(list_enable, 0, 1); }, 1, 0},
    {M(Alarm_list_item_disabled_or_anlg), [] { Alarm_list_of(TYPE_ANALOG); Put_at(list_enable, 0, 1); }, 1, 0},
    {M(Alarm_misc_cfg_OI_or_SI), [] { Put_at(list_nodetype, 1, 1); }, 0, 1},
    {M(Alarm_misc_cfg_count), [] { Misc_sensor_alarm(); }, 1, 0},
    {M(Alarm_misc_cfg_count_and_alloc),
     [] { Misc_sensor_alarm(); Put(list_count, 1); Put_at(list_enable, 1, 1); Put_at(list_arg2, 1, 1); Put_at(almm_anlg_alarm_index, 7, 4, 1); }, 1, 0},
    {M(Alarm_misc_cfg_show_cycles),
     [] {
         Misc_sensor_alarm();
         Put(list_count, 1);
         Put_at(list_enable, 1, 1);
         Put_at(list_arg2, 1, 1);
         Put_at(almm_anlg_alarm_index, 7, 4, 1);
         Put_at(list_lkup, TYPE_CYCLES, 1);
     },
     1, 0},
    {M(Alarm_rfct_override_enabled), [] { Put(rfct_alarm_override_enabled, 1); }, 1, 0},
    {M(Alarm_38_case_enabled), [] { Put(almr_lo_case_temp, 3); }, 1, 0},
    {M(Alarm_38_case_enabled_not_subcool), [] { Put(almr_lo_case_temp, 3); Put(rfct_defr_type, 1); }, 1, 0},
    {M(Alarm_38_case_enabled_dual_temp), [] { Put(almr_lo_case_temp, 3); Put(rfct_dual_temp_enable, 1); }, 1, 0},
    {M(Alarm_qrc52_case_enabled), [] { Put_at(list_enable, 1, 1); Put_at(list_bpindex, 4, 1); Put_at(alma_lo_case_temp, 2, 4); }, 1, 0},
    {M(Alarm_acknowledged), [] { Put(alog_count, 3); Put(alog_cursor, 3); Put(alog_alarm_detail, 2); Put_at(alog_acknowledge, 1, 3); }, 1, 0},
    {M(Alarm_OAB_on_unit), [] { Put_at(glob_oab_board, 1, 1); }, 1, 0},
    {M(Alarm_OAB_on_unit_and_oi_needed), [] { Put_at(glob_oab_board, 1, 1); }, 0, 0},
    {M(Alarm_test_selected), [] { Put(alms_test_alarm, 1); }, 1, 0},
    {M(Alarm_test_day_select), [] { Put(alms_test_alarm, 1); Put(acfg_test_select_days, 1); }, 1, 0},
    {M(Alarm_test_day_select_not), [] { Put(alms_test_alarm, 1); }, 1, 0},
    {M(Alarm_suspension_selected), [] { Put(acfg_suspend, 1); }, 1, 0},
    {M(Alarm_cleared), [] { One_logged_alarm(12); }, 1, 1},
    // energy meters and demand limiting
    {M(Have_OCTL_addr), [] { global_v_fld->pnum = emon_addr; }, 0, 0},
    {M(Number_of_emons), [] { Put(emon_num_of_meters, 1); }, 1, 0},
    {M(Have_EMON_addr), [] { Put(emon_is_an_emon, 2); }, 0, 0},
    {M(No_emon_for_demand_limiting), [] { Put(dlim_use_emon, 1); }, 0, 1},
    {M(This_emon_for_demand_limiting), [] { Put(dlim_use_emon, 1); }, 1, 0},
    {M(WNP_or_demand_limiting), [] { Put(emon_is_an_emon, 3); }, 1, 0},
    {M(No_emon_or_this_emon), [] { Put(dlim_use_emon, 2); }, 0, 1},
    {M(This_emon_is_an_emon), [] { Put(emon_is_an_emon, 1); }, 1, 0},
    {M(This_emon_is_uwj_kw), [] { Put(emon_is_an_emon, 4); }, 1, 0},
    {M(This_emon_is_a_wnplus), [] { Put(emon_is_an_emon, 3); }, 1, 0},
    {M(This_emon_is_a_watt_node), [] { Put(emon_is_an_emon, 1); }, 0, 1},
    {M(This_emon_is_pulse_type), [] { Put(emon_is_an_emon, 2); }, 1, 0},
    {M(This_emon_is_pulse_or_uwj_kw), [] { Put(emon_is_an_emon, 4); }, 1, 0},
    {M(This_emon_not_pulse_or_uwj_kw), [] { Put(emon_is_an_emon, 2); }, 0, 1},
    {M(Coupling_switch_enabled), [] { Put(dlim_use_emon, 1); Put(dlim_coupling_switch_enable, 1); }, 1, 0},
    {M(Any_emon_days), [] { Put(emon_num_of_meters, 1); }, 0, 0},
    {M(No_emon_days), [] { Put(emon_num_of_meters, 1); }, 1, 1},
};

class SystemConditions : public Cond_fixture {};

TEST_F(SystemConditions, EachMemberUnconfiguredAndConfigured)
{
    Run_table(system_rows, std::size(system_rows));
}

// The members the table sees false only, each made true by the configuration it tests.
TEST_F(SystemConditions, MembersTrueWhenTheirConfigurationHolds)
{
    Unconfigure();
    mmi_cells[0] = 0x101;
    EXPECT_EQ(Ready_for_are_you_sure(), 1) << "low byte set";

    // A digital logged point (node type 1) in display slot 1 of the manual view.
    Unconfigure();
    Put_at(hist_disp_dp, 7, 1, 1);
    Put_at(hist_ldp_node_type, 1, 7);
    EXPECT_EQ(Num_hist_display_digital(), 1);
    line.o = 2;
    EXPECT_EQ(Num_hist_display_digital(), 0) << "one digital point, line 2";

    // An enabled alarm of a kind whose delay is neither counted nor floating.
    Unconfigure();
    Alarm_list_of(TYPE_CASE);
    EXPECT_EQ(Alarm_list_item_disabled_or_cycle(), 1);

    Unconfigure();
    Put_at(glob_oab_board, 1, 1);
    Put_at(glob_oab_enable_oi_needed, 1, 1);
    EXPECT_EQ(Alarm_OAB_on_unit_and_oi_needed(), 1);

    // The history display reached from the history menu, in the automatic view.
    Unconfigure();
    Put(hist_disp_auto_view, 1);
    const int32_t depth = scr_depth;
    const history_entry kept = screen_history[0];
    scr_depth = 1;
    screen_history[0].screen = SCN_HISTORY_MENU;
    EXPECT_EQ(Auto_history_display(), 1);
    Put(hist_disp_auto_view, 0);
    EXPECT_EQ(Auto_history_display(), 0) << "the manual view";
    screen_history[0] = kept;
    scr_depth = depth;
}

// A meter's node point: the line of a point reference applies once the point it names holds a
// node number, and the meter's own line only for a meter read over the network (not pulses).
TEST_F(SystemConditions, NodeAddressLinesFollowTheStoredNodeNumber)
{
    // Every board-point slot free, as a fresh database holds them.
    Db_fill_defaults();
    const int map = Db_pidx(dbsy_nclass_ntype);
    std::memset(pdef[map].value, 0xFF, Pdef_element_count(map));
    Db_rebuild_points();
    Attach_point_hooks();
    cur_dim.index[DIM_EM] = 2;
    Put_at(emon_num_of_meters, 2, 0);
    Put(emon_is_an_emon, 1);
    global_v_fld->pnum = emon_addr;
    ASSERT_EQ(Db_putval(BP_ALLOCATE, emon_addr, 2), AOK);
    EXPECT_EQ(Have_OCTL_addr(), 0) << "allocated without a node";
    EXPECT_EQ(Have_EMON_addr(), 0) << "allocated without a node";
    ASSERT_EQ(Db_putval(12, 0, emon_addr, DIMLIST, &cur_dim), AOK);
    EXPECT_EQ(Have_OCTL_addr(), 1);
    EXPECT_EQ(Have_EMON_addr(), 1);
    Put(emon_is_an_emon, 2);  // pulses
    EXPECT_EQ(Have_EMON_addr(), 0);
    EXPECT_EQ(Have_OCTL_addr(), 1);
    cur_dim.index[DIM_EM] = 1;  // the other meter names no point
    EXPECT_EQ(Have_OCTL_addr(), 0);
}

// A statistics pass that found a day of the meter makes the day lines apply; one that found
// none does not.
TEST_F(SystemConditions, EnergyDaysFollowTheLastStatisticsPass)
{
    Unconfigure();
    Select_energy_log(5);
    Energy_history_stats(5, 0, 65535);
    EXPECT_EQ(Any_emon_days(), 0);
    EXPECT_EQ(No_emon_days(), 1);
    Energy_log(5, EMON_LOG_TOTAL, 40);
    Energy_history_stats(5, 0, 65535);
    EXPECT_EQ(Any_emon_days(), 1);
    EXPECT_EQ(No_emon_days(), 0);
    Select_energy_log(5);
    Energy_history_stats(5, 0, 65535);
    EXPECT_EQ(Any_emon_days(), 0) << "the meter's history is gone";
}

// The network log is walked newest first from the row before the write index, wrapping from
// row 0 to 99: with index 1 and three entries the rows are 0, 99, 98.
TEST_F(SystemConditions, NetworkLogWalksNewestFirstAcrossTheWrap)
{
    Put(alog_network_count, 3);
    Put(alog_network_index, 1);
    Put_at(alog_network_data, 1, 1, 4);    // row 0: active
    Put_at(alog_network_data, 2, 100, 4);  // row 99: acknowledged
    Put_at(alog_network_data, 1, 99, 4);   // row 98: active
    Put_at(alog_network_data, 1, 98, 4);   // row 97: beyond the count
    const struct {
        uint16_t o;
        uint8_t active, acknowledged, cleared;
    } rows[] = {{1, 1, 1, 0}, {2, 1, 0, 0}, {3, 0, 0, 0}};
    for (const auto& r : rows) {
        line.o = r.o;
        EXPECT_EQ(Have_an_active_network_alarm(), r.active) << r.o;
        EXPECT_EQ(Have_an_acknowleged_network_alarm(), r.acknowledged) << r.o;
        EXPECT_EQ(Have_a_cleared_network_alarm(), r.cleared) << r.o;
    }
}

// Each log page sets its own next page while entries of its state remain; any other screen
// has no next page.
TEST_F(SystemConditions, NetworkLogPagesSetTheirNextPage)
{
    Put(alog_network_count, 3);
    for (int row = 1; row <= 3; ++row) Put_at(alog_network_data, 3, row, 4);  // acknowledged
    flds_per_page = 2;
    const struct {
        uint16_t number;
        uint8_t more;
        uint16_t link;
    } rows[] = {{403, 1, 6004}, {402, 0, 0}, {404, 0, 0}, {405, 0, 0}};
    for (const auto& r : rows) {
        screen_copy.next_page = LINK;
        screen_copy.number = r.number;
        EXPECT_EQ(Have_more_network_alarm_pages(), r.more) << r.number;
        EXPECT_EQ(screen_copy.next_page, r.link) << r.number;
    }
    // the acknowledged log page known by its screen id
    screen_copy.number = 1139;
    Show_screen(6004);
    EXPECT_EQ(Have_more_network_alarm_pages(), 1);
    EXPECT_EQ(screen_copy.next_page, 6004);
    // four acknowledged entries, two a page: page 2 is the last
    Put(alog_network_count, 4);
    Put_at(alog_network_data, 3, 4, 4);
    page_num = 2;
    EXPECT_EQ(Have_more_network_alarm_pages(), 0);
    EXPECT_EQ(screen_copy.next_page, 0);
}

// The local log counts entries in the shown state that pass the configuration filter: a
// cleared-alarms list counts entries with a clearing time and status 0; class 26 counts even
// with its configuration disabled; a disabled configuration hides the rest.
TEST_F(SystemConditions, AlarmLogCountsShownAndEnabledEntries)
{
    Put(alog_count, 5);
    Put(alog_cursor, 5);
    // position 4: status 0 without a clearing time: in neither list
    Put_at(alog_status, 0, 5);
    Put_at(alog_class, 12, 5);
    // position 3: active, class 26, configuration disabled
    Put_at(alog_status, 1, 4);
    Put_at(alog_class, 26, 4);
    Put_at(alog_config_index, 9, 4);
    // position 2: active, configuration 10 enabled
    Put_at(alog_status, 1, 3);
    Put_at(alog_class, 3, 3);
    Put_at(alog_config_index, 10, 3);
    Put_at(acfg_enable, 2, 11);
    Put_at(alog_secs_cleared, 900, 3);  // a clearing time, yet active again: not a cleared alarm
    // position 1: active, configuration 9 disabled
    Put_at(alog_status, 1, 2);
    Put_at(alog_class, 3, 2);
    Put_at(alog_config_index, 9, 2);
    // position 0: cleared
    Put_at(alog_status, 0, 1);
    Put_at(alog_class, 12, 1);
    Put_at(alog_secs_cleared, 1000, 1);
    const struct {
        int32_t list;
        uint16_t o;
        uint8_t shown;
    } rows[] = {{0, 2, 1}, {0, 3, 0}, {255, 1, 1}, {255, 2, 0}};
    for (const auto& r : rows) {
        Put(list_dim1, r.list);
        line.o = r.o;
        screen_copy.next_page = LINK;
        EXPECT_EQ(Alarm_count(), r.shown) << r.list << " " << r.o;
        EXPECT_EQ(screen_copy.next_page == LINK, r.shown == 1);
    }
}

// The configuration filter of the log lists, one active entry at a time: the listed classes
// and the status-only types pass whatever their configuration; other entries need a
// configuration that is neither 0 (off) nor 255 (free).
TEST_F(SystemConditions, AlarmLogFilterByClassTypeAndConfiguration)
{
    int status_only = -1;
    for (int t = 1; t < ALARM_TYPE_COUNT && status_only < 0; ++t)
        if (Alarm_type_valid(t) && alarm_types[t].test_kind == 13) status_only = t;
    ASSERT_GT(status_only, 0);
    ASSERT_NE(alarm_types[0].test_kind, 13);
    const struct {
        const char* name;
        int32_t cls, lookup, config;
        uint8_t shown;
    } rows[] = {
        {"class 16, configuration off", 16, 0, 0, 1},
        {"class 25, configuration off", 25, 0, 0, 1},
        {"class 23, configuration off", 23, 0, 0, 0},
        {"a status-only type, configuration off", 3, status_only, 0, 1},
        {"configuration 255", 3, 0, 255, 0},
        {"configuration 1", 3, 0, 1, 1},
    };
    for (const auto& r : rows) {
        Unconfigure();
        One_logged_alarm(r.cls);
        Put_at(alog_lookup, r.lookup, 1);
        Put_at(alog_config_index, 7, 1);
        Put_at(acfg_enable, r.config, 8);
        line.o = 1;
        EXPECT_EQ(Alarm_count(), r.shown) << r.name;
    }
}

// Alarm lines of one networked node: the node of the shown case (or, under Pack Overview, of the
// suction group's pack) becomes the current node; its communication alarms (type 69, argument
// 17, its stored point number) and its device's alarms (class 26, its board-point index) count.
TEST_F(SystemConditions, NodeAlarmLinesCountTheNodesOwnAndItsDeviceAlarms)
{
    // Case node at board point 3 (address 5), pack node at board point 4 (address 6).
    const point_type_def& t = point_type_rec[pdef[Db_pidx(rfgn_addr)].point_type];
    Put_at(t.pnum[0], 5, 3);
    Put_at(t.pnum[4], 3, 5);
    Put_at(t.pnum[0], 6, 4);
    Put_at(t.pnum[4], 4, 6);
    Put(rfgn_addr, 3);
    Put(rfgn_pack, 4);
    bp_addr probe{};
    ASSERT_EQ(Bp_addr_get(&probe, rfgn_addr, DIMLIST, &cur_dim), AOK);
    ASSERT_EQ(probe.bpidx, 3);
    ASSERT_EQ(probe.number, 5);
    // More entries match each right rule than its wrong twin, so that a swap shows in the count.
    const struct {
        int32_t cls, lookup, arg1, arg2;
    } entries[] = {
        {0, 69, 17, 5},   // the case node's communication alarms (two)
        {0, 69, 17, 5},
        {0, 69, 17, 3},   // its board-point index is not its number
        {0, 70, 17, 5},   // another type
        {26, 0, 3, 0},    // the case node's device alarm
        {26, 0, 5, 0},    // its number is not its board-point index (two)
        {26, 0, 5, 0},
        {26, 0, 4, 0},    // the pack node's device alarm
    };
    const int count = int(std::size(entries));
    Put(alog_count, count);
    Put(alog_cursor, count);
    for (int i = 0; i < count; ++i) {
        Put_at(alog_status, 1, i + 1);
        Put_at(alog_class, entries[i].cls, i + 1);
        Put_at(alog_lookup, entries[i].lookup, i + 1);
        Put_at(alog_arg1, entries[i].arg1, i + 1);
        Put_at(alog_arg2, entries[i].arg2, i + 1);
    }
    line.o = 3;
    EXPECT_EQ(Alarm_count_QR7(), 1);
    EXPECT_EQ(cur_dim.index[DIM_OCTL], 3);
    line.o = 4;
    screen_copy.next_page = LINK;
    EXPECT_EQ(Alarm_count_QR7(), 0);
    EXPECT_EQ(screen_copy.next_page, 0);

    Show_screen(SCN_PACK_OVERVIEW);
    current_screen_id = SCN_PACK_OVERVIEW;
    ASSERT_EQ(History_push(1), 0);
    Show_screen(SCN_ALARM_LOG_QR7);
    current_screen_id = SCN_ALARM_LOG_QR7;
    ASSERT_TRUE(History_contains(SCN_PACK_OVERVIEW));
    ASSERT_EQ(Bp_addr_get(&probe, rfgn_pack, DIMLIST, &cur_dim), AOK);
    ASSERT_EQ(probe.bpidx, 4);
    line.o = 1;
    EXPECT_EQ(Alarm_count_QR7(), 1);
    EXPECT_EQ(cur_dim.index[DIM_OCTL], 4);
    line.o = 2;
    EXPECT_EQ(Alarm_count_QR7(), 0);
    History_reset();
}

// Misc-point alarm lines: a case controller's rows read the count of their own list (rows of
// types 77/78 the first, rows of 189/190 the second) by their slot, on any screen; node types
// above 4 show nothing.
TEST_F(SystemConditions, MiscPointAlarmCountsByNodeType)
{
    Put_at(list_bpindex, 6, 1);
    Put_at(octl_alarm_count, 2, 6);
    Put_at(octl_alarm_count2, 1, 6);
    Put_at(list_nodetype, 4, 1);
    Put(list_count, 6);
    const int types[] = {77, 77, 78, 189, 190, 189};
    for (int o = 1; o <= 6; ++o) {
        Put_at(list_lkup, types[o - 1], o);
        Put_at(list_arg2, (o - 1) % 3 + 1, o);
    }
    const int shown[] = {1, 1, 0, 1, 0, 0};
    for (int screen : {6045, 6044}) {
        Show_screen(screen);
        for (int o = 1; o <= 6; ++o) {
            line.o = uint16_t(o);
            EXPECT_EQ(Alarm_misc_cfg_count(), shown[o - 1]) << "screen " << screen << " row " << o;
        }
    }
    Put_at(list_nodetype, 5, 1);
    line.o = 1;
    EXPECT_EQ(Alarm_misc_cfg_count(), 0);
}

// Case alarm lines by offset; the first two follow the subcooling settings on a subcooler list.
TEST_F(SystemConditions, CaseAlarmLinesByOffset)
{
    Put(almr_hi_case_dual, 4);
    Put_at(almr_lo_subcool_temp, 1, 1);
    cur_dim.index[DIM_SC] = 1;
    const struct {
        uint16_t o;
        int32_t list_type;
        uint8_t shown;
    } rows[] = {{1, 0, 0}, {1, 1, 1}, {3, 0, 0}, {4, 0, 1}, {7, 0, 1}, {8, 0, 0}};
    for (const auto& r : rows) {
        Put_at(list_type, r.list_type, 1);
        line.o = r.o;
        EXPECT_EQ(Alarm_38_case_enabled(), r.shown) << r.o << " " << r.list_type;
    }
}

TEST_F(SystemConditions, AcknowledgedLinePairOfTheAlarmDetail)
{
    // A fresh log holds no alarm: neither line of the pair applies to its slot 5.
    Put(alog_alarm_detail, 5);
    for (uint16_t o : {0, 1}) {
        line.o = o;
        EXPECT_EQ(Alarm_acknowledged(), 0) << o;
    }
    // Six entries in slots 0 to 5, slot 5 the newest.
    Put(alog_count, 6);
    Put(alog_cursor, 6);
    line.o = 0;
    EXPECT_EQ(Alarm_acknowledged(), 1);
    line.o = 1;
    EXPECT_EQ(Alarm_acknowledged(), 0);
    Put_at(alog_acknowledge, 3, 6);
    EXPECT_EQ(Alarm_acknowledged(), 1);
    line.o = 0;
    EXPECT_EQ(Alarm_acknowledged(), 0);
}

TEST_F(SystemConditions, EvaporatorLinesStopBeforeTheRowCount)
{
    evap_num = 12;
    page_num = 2;  // page index 1: items 11 to 20
    line.o = 1;
    EXPECT_EQ(Number_of_evaporators(), 1);
    line.o = 2;
    EXPECT_EQ(Number_of_evaporators(), 0);
}

}  // namespace

}  // namespace cond_system_test_file
