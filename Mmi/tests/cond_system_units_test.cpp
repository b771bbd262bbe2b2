// Conditions of the system, communication, alarm and point screens: each against a database
// with nothing configured and against a configuration worked out by hand; then the members
// whose answer depends on the line, the page or an effect they have.
#include <gtest/gtest.h>

#include "hooks/bp_num_hook.h"
#include "hooks/point_ref_hooks.h"
#include "Database/index_args.h"
#include "Database/point_tables.h"
#include "Mmi/message_box.h"
#include "Mmi/screen_lists.h"
#include "Mmi/tests/cond_fixture.h"
#include "alarms/alarm_types.h"
#include "ids/screens.h"
#include "network/link_task.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace cond_system_units_test_file {

namespace {

using namespace cond_test;

#define M(f) #f, f

void Select(int dim) { cur_dim.index[dim] = 1; }
void Master_dns_host(int32_t master)
{
    Put(ethe_master, master);
    Put(ethe_using_dns, 1);
    Put(ethe_preferred_hostname, 1);
}
// The detailed alarm is log position 0, of alarm type t.
void Detailed_alarm(int32_t t)
{
    Put(alog_count, 1);   // the log holds one alarm, in slot 0
    Put(alog_cursor, 1);
    Put(alog_alarm_detail, 0);
    Put_at(alog_lookup, t, 1);
}
// The variable-output list holds one output, board point 4, of value type `kind`.
void One_output(int32_t kind)
{
    Put_at(list_mmi_bp, 1, 1);
    Put_at(list_mmi_bp, 4, 2);
    Put_at(anlg_value_type, kind, 4);
}

// The point service screen is shown with one entry in its list, board point 4.
void Show_misc_service()
{
    Show_bare_screen(SCN_11_0313);
    bdpt_list_len = 1;
    Put_at(list_bpindex, 4, 1);
}

const cond_row unit_rows[] = {
    // unit mode, connections and fixed answers
    {M(Unit_type_38), [] { unit_type = UNIT_GATEWAY; }, 0, 1},
    {M(Is_simulator), [] { unit_type = UNIT_GATEWAY; }, 0, 1},
    {M(Is_simulator_not), [] { unit_type = UNIT_GATEWAY; }, 1, 0},
    {M(Unit_type_47), [] { unit_type = UNIT_GATEWAY; }, 1, 0},
    {M(Unit_connected), [] { Put_at(syst_uconn_info, 255, 1); }, 0, 1},
    {M(This_47), [] { Put(syst_num_of_connected_units, 3); }, 1, 0},
    {M(Text_update_needs_loaded), [] { Put_at(syst_uconn_vals, 5, 1, 3); Put_at(syst_uconn_vals, 6, 1, 4); }, 1, 0},
    {M(Text_update_needs_status), [] { Put_at(syst_uconn_vals, 5, 1, 3); }, 0, 1},
    {M(Is_not_main_history_nav), [] {}, 1, 1},
    {M(Is_real_38_with_modem), [] {}, 0, 0},
    {M(Is_beta_code), [] {}, 0, 0},
    {M(Check_virtual_display), [] {}, 0, 0},
    {M(Need_silence), [] {}, 0, 0},
    {M(Is_logger), [] {}, 0, 0},
    {M(Is_not_logger), [] {}, 1, 1},
    {M(YXO_config), [] {}, 0, 0},
    {M(YXO_config_not), [] {}, 1, 1},
    {M(Rescan_show_io_only), [] {}, 0, 0},
    {M(Rescan_show_channels), [] {}, 1, 1},
    // access levels and the audit view
    {M(Auth_level), [] { Put_at(syst_auth_level, 1, 1); }, 1, 0},
    {M(Num_audited_users), [] { Put_at(audu_final_anum, 3, 1); }, 1, 0},
    {M(Need_access_code), [] { Put(syst_auth_view_enable, 1); }, 1, 0},
    {M(Audit_blot), [] { global_v_fld->pnum = syst_auth_view_password; }, 0, 1},
    {M(Viewing_audit_entry), [] { global_v_fld->o = 108; }, 1, 0},
    {M(Have_more_auth_codes), [] { page_num = 5; flds_per_page = 14; }, 0, 1},
    // modem, serial, printing, e-mail and logger
    {M(Modem_is_custom), [] { Put(comm_modem_brand, 9); }, 1, 0},
    {M(Modem_on_this_unit), [] { Put(comm_modem_on_this_unit, 1); }, 1, 0},
    {M(Modem_log_count), [] { Put_at(comi_count, 1, 1); }, 1, 0},
    {M(RS232_log_count), [] { Put_at(comi_count, 1, 2); }, 1, 0},
    {M(Send_alarm_via_email), [] { Select(DIM_PN); Put(comm_ethernet_type, 1); }, 0, 1},
    {M(Send_alarm_via_email_not), [] { Select(DIM_PN); Put(comm_ethernet_type, 1); }, 1, 0},
    {M(SMTP_server_byname), [] { Put(ethe_using_dns, 1); Put(acfg_email_srv_byname, 1); }, 1, 0},
    {M(SMTP_server_NOT_byname), [] { Put(ethe_using_dns, 1); Put(acfg_email_srv_byname, 1); }, 0, 1},
    {M(Clear_print_messagebox), [] {}, 1, 1},
    {M(Clear_print_messagebox_logger), [] {}, 0, 0},
    {M(Alarm_Logger_Enabled), [] { Put(acfg_logger, 1); }, 1, 0},
    // Ethernet
    {M(Check_master_or_slave), [] { Put(ethe_master, 1); }, 0, 1},
    {M(Check_master_shows), [] { Put(ethe_master, 1); }, 1, 0},
    {M(Check_slave_shows), [] { Put(ethe_master, 1); }, 0, 1},
    {M(Check_dns_or_not), [] { Put(ethe_using_dns, 1); }, 1, 0},
    {M(Not_using_dns), [] { Put(ethe_using_dns, 1); }, 0, 1},
    {M(Not_using_dhcp), [] { Put(ethe_using_dhcp, 1); }, 0, 1},
    {M(Use_dhcp), [] { Put(ethe_using_dhcp, 1); }, 1, 0},
    {M(Use_dhcp_bkup), [] { Put(ethe_using_dhcp, 1); Put(ethe_reset_on_dhcpfail, 1); }, 1, 0},
    {M(Check_dns_and_prehost), [] { Put(ethe_using_dns, 1); }, 1, 0},
    {M(Check_dns_and_slave), [] { Master_dns_host(0); }, 1, 0},
    {M(Check_dns_and_master), [] { Master_dns_host(1); }, 1, 0},
    {M(Check_nodns_and_slave), [] { Put(ethe_preferred_hostname, 1); }, 1, 0},
    {M(Check_nodns_and_master), [] { Put(ethe_master, 1); }, 1, 0},
    {M(Check_dns_or_not_stack), [] { Put(ethe_using_dns_ornot_stack, 1); }, 1, 0},
    {M(Check_dns_and_slave_stack), [] { Put(ethe_using_dns, 1); }, 1, 0},
    {M(Check_dns_and_master_stack), [] { Put(ethe_using_dns, 1); Put(ethe_master, 1); }, 1, 0},
    {M(Check_nodns_and_slave_stack), [] { Put(ethe_using_dns, 1); }, 0, 1},
    {M(Check_nodns_and_master_stack), [] { Put(ethe_master, 1); }, 1, 0},
    {M(Check_dns_and_nodhcp), [] { Put(ethe_using_dns, 1); }, 1, 0},
    {M(Check_ether_using_backup), [] { Put(ethe_using_backup, 1); }, 1, 0},
    {M(Check_ether_mast_using_backup), [] { Put(ethe_using_backup, 1); Put(ethe_master, 1); }, 1, 0},
    {M(Check_ether_slav_using_backup), [] { Put(ethe_using_backup, 1); }, 1, 0},
    {M(Check_ether_dns_using_backup), [] { Put(ethe_using_backup, 1); Put(ethe_using_dns, 1); }, 1, 0},
    {M(Check_mast_dns_using_backup), [] { Put(ethe_using_backup, 1); Master_dns_host(1); }, 1, 0},
    {M(Check_slav_dns_using_backup), [] { Put(ethe_using_backup, 1); Master_dns_host(0); }, 1, 0},
    {M(Support_ntp), [] { Put(ethe_ntp, 1); }, 1, 0},
    {M(Support_ntp_srv_name), [] { Put(ethe_ntp_server_by_name, 1); Put(ethe_using_dns, 1); }, 1, 0},
    {M(Support_ntp_srv_ip), [] { Put(ethe_ntp_server_by_name, 1); Put(ethe_using_dns, 1); }, 0, 1},
    {M(Rescan_show_snmp), [] { Put_at(rscn_channel_select, 1, 2); }, 1, 0},
    {M(Rescan_snmp_rang_ip), [] { Put_at(rscn_channel_select, 1, 2); Put(rscn_snmp_rang_type, 1); }, 1, 0},
    {M(Rescan_snmp_rang_subnet), [] { Put_at(rscn_channel_select, 1, 2); }, 1, 0},
    {M(Lock_unlock_qma_display), [] { Put_at(rscn_channel_select, 1, 3); }, 1, 0},
    {M(Unknown_nodes), [] { Put(ndb_no_nodes, 2); Put_at(ndb_board_type, 255, 2); }, 1, 0},
    // alarm outputs, the detailed alarm and alarm lists
    {M(OAB_retrigger), [] { Put(acfg_oab_retrip_enable, 1); }, 1, 0},
    {M(Use_internal_OAB), [] { Put(acfg_internal_oab_enable, 1); }, 1, 0},
    {M(Annunciator_configged), [] { Put(acfg_annunciator_enable, 1); }, 1, 0},
    {M(Pack_enabled), [] { Put(refr_pack_enable, 1); }, 1, 0},
    {M(Pack_enabled_and_annunciator), [] { Put(refr_pack_enable, 1); Put(acfg_annunciator_enable, 1); }, 1, 0},
    {M(Number_of_racks_and_annunciator), [] { Put(refr_num_of_racks, 1); Put(acfg_annunciator_enable, 1); }, 1, 0},
    {M(Alarm_has_annun_rlys), [] { Put(acfg_annunciator_enable, 1); Detailed_alarm(206); }, 1, 0},
    // a fresh log holds no alarm to clear; one alarm in the log is cleared only once
    {M(Alarm_not_cleared), [] { Detailed_alarm(72); }, 1, 0},
    {M(Alarm_not_cleared), [] { Detailed_alarm(72); Put_at(alog_secs_cleared, 100, 1); }, 0, 0},
    {M(Alarm_not_cleared_backdoor_open), [] { back_door_open = 1; Detailed_alarm(72); }, 1, 0},
    {M(Alarm_not_cleared_backdoor_open), [] { back_door_open = 1; }, 0, 0},
    {M(Have_a_generic_alarm),
     [] {
         for (int t = 0; t < ALARM_TYPE_COUNT; ++t)
             if (alarm_types[t].setting_pnum == almg_generic_qr7) Detailed_alarm(t);
     },
     1, 0},
    {M(Alarm_list_rtc_time_required), [] { Put(list_count, 1); Put_at(list_enable, 1, 1); Put_at(list_lkup, 5, 1); }, 1, 0},
    // points, conversions, calculated points and files
    {M(User_screen_item_cfgd), [] { Put_at(mis_ucs_point_type, 1, 1); }, 1, 0},
    {M(Mis_vo_digi_override), [] { Select(DIM_MISVO); Put(mis_vo_digi_override_point, 5); }, 1, 0},
    {M(Sensor_configged), [] {}, 0, 0},  // an allocated, addressed point: see its own test
    {M(ppm_and_num_conv), [] { Put(mis_conv_count, 1); Put_at(mis_conv_dbunits, 6, 1); }, 1, 0},
    {M(ppm_and_num_conv_not), [] { Put(mis_conv_count, 1); }, 1, 0},
    {M(Anal_man), [] { Show_misc_service(); Put_at(anlg_override_status, 2, 4); }, 1, 0},
    {M(Anal_man_not), [] { Show_misc_service(); }, 1, 0},
    {M(VO_is_stepper), [] { One_output(64); }, 1, 0},
    {M(VO_is_assigned_stepper), [] { One_output(64); Put_at(dbsy_anlg_vo_bdpt_num, 11011, 4); }, 1, 0},
    {M(Sqd_lightpanel), [] { Put(lite_num_of_panels, 1); }, 1, 0},
    {M(Lighting_timed_on), [] { Select(DIM_LZ); Put(lite_zone_status, 9); }, 1, 0},
    {M(Have_rail_heat), [] { Put(rail_relay_count, 1); }, 1, 0},
    {M(Number_of_rail_heat_relays), [] { Put(rail_relay_count, 1); }, 1, 0},
    {M(Number_of_energy_monitors), [] { Put(emon_num_of_meters, 1); }, 1, 0},
    {M(Have_cal_formula_units), [] { Select(DIM_CALPT); Put(cal_formula_units, 1); }, 1, 0},
    {M(Have_cal_formula_units_not_rcv), [] { Select(DIM_CALPT); Put(cal_formula_units, 1); Put(cal_formula_style, 'A'); }, 1, 0},
    {M(Unused_calc_points), [] { for (int n = 1; n <= 96; ++n) Put_at(cal_formula_units, 1, n); }, 0, 1},
    {M(File_error), [] { Put_at(syst_file_err, 1, 1); }, 1, 0},
    {M(Read_file), [] { read_write = 1; }, 0, 1},
    {M(Write_file), [] { read_write = 1; }, 1, 0},
    // global set points
    {M(GSP_count), [] { Put(gsp_count, 1); }, 1, 0},
    {M(GSP_usage_not_misc), [] { Select(DIM_GSP); Put(gsp_usage, 1); }, 1, 0},
    {M(GSP_is_defrost), [] { Select(DIM_GSP); Put(gsp_usage, 4); }, 1, 0},
    {M(GSP_is_not_defrost), [] { Select(DIM_GSP); Put(gsp_usage, 5); }, 0, 1},
    {M(GSP_num_of_scheds), [] { Select(DIM_GSP); Put(gsp_sched_num, 1); }, 1, 0},
    {M(GSP_sched_ctrl_time), [] { Select(DIM_GSP); Put(gsp_sched_ctrl, 1); }, 0, 1},
    {M(GSP_num_of_scheds_and_defrost), [] { Select(DIM_GSP); Put(gsp_sched_num, 1); Put(gsp_usage, 4); }, 1, 0},
    {M(GSP_num_of_scheds_not_defrost), [] { Select(DIM_GSP); Put(gsp_sched_num, 1); }, 1, 0},
    {M(GSP_scheds_defrost_not_stagger), [] { Select(DIM_GSP); Put(gsp_sched_num, 1); Put(gsp_usage, 5); }, 1, 0},
    {M(Use_GSP_auto_stagger), [] { Select(DIM_GSP); Put(gsp_usage, 4); Put(gsp_def_auto_stagger, 1); }, 1, 0},
};

class SystemUnitConditions : public Cond_fixture {
protected:
    void TearDown() override
    {
        Reset_modes();
        Cond_fixture::TearDown();
    }
    static void Reset_modes()
    {
        unit_type = UNIT_CONTROLLER;
        read_write = 0;
        printing_alarms = 0;
        calpt_menu_mode = 0;
        erase_messagebox = 0;
    }
};

TEST_F(SystemUnitConditions, EachMemberUnconfiguredAndConfigured)
{
    for (const cond_row& row : unit_rows) {
        Reset_modes();
        Run_table(&row, 1);
    }
}

// The audit view shows one of four lines by whether an entry is chosen and whether the view is
// at its top; every other item is hidden.
TEST_F(SystemUnitConditions, AuditViewLineByEntryAndTop)
{
    struct { int32_t entry, top; uint16_t shown; } cases[] = {{0, 1, 101}, {1, 1, 104}, {1, 0, 105}, {0, 0, 108}};
    for (const auto& c : cases) {
        Put(audt_view_bnum, c.entry);
        Put(audt_view_top, c.top);
        for (uint16_t o = 100; o <= 109; ++o) {
            line.o = o;
            EXPECT_EQ(Viewing_audit_entry(), o == c.shown ? 1 : 0) << "entry " << c.entry << " top " << c.top << " o " << o;
        }
    }
}

// A unit's text update waits to be loaded (it has one, and not the one it should have) only on
// the line of unit 1 and on that of this connection; the other units' lines show its status.
TEST_F(SystemUnitConditions, TextUpdateToLoadOnTheFirstUnitAndThisConnection)
{
    const uint8_t saved = this_uconn;
    struct { uint16_t o; uint8_t connection; int32_t have, want; uint8_t loaded; } cases[] = {
        {1, 4, 5, 6, 1}, {3, 3, 5, 6, 1}, {3, 4, 5, 6, 0}, {3, 3, 6, 6, 0}, {3, 3, 0, 6, 0},
    };
    for (const auto& c : cases) {
        Unconfigure();
        this_uconn = c.connection;
        line.o = c.o;
        Put_at(syst_uconn_vals, c.have, c.o, 3);
        Put_at(syst_uconn_vals, c.want, c.o, 4);
        EXPECT_EQ(Text_update_needs_loaded(), c.loaded) << "line " << c.o << " of connection " << int(c.connection);
        EXPECT_EQ(Text_update_needs_status(), 1 - c.loaded) << "line " << c.o << " of connection " << int(c.connection);
    }
    this_uconn = saved;
}

// The paged counts: the line follows the count, the link stops once the count ends on the
// shown page, whatever the line's own answer.
TEST_F(SystemUnitConditions, RailHeatAndAuthCodePagesStopTheLink)
{
    struct { int32_t relays; int32_t page; uint16_t o; uint8_t shown; uint16_t link; } rail[] = {
        {7, 1, 7, 1, 0}, {8, 1, 7, 1, LINK}, {8, 2, 1, 1, 0}, {8, 2, 2, 0, 0}};
    flds_per_page = 7;
    for (const auto& c : rail) {
        screen_copy.next_page = LINK;
        Put(rail_relay_count, c.relays);
        page_num = c.page;
        line.o = c.o;
        EXPECT_EQ(Number_of_rail_heat_relays(), c.shown) << c.relays << " relays, page " << c.page << " o " << c.o;
        EXPECT_EQ(screen_copy.next_page, c.link) << c.relays << " relays, page " << c.page;
    }
    flds_per_page = 14;
    for (int32_t page = 1; page <= 5; ++page) {
        screen_copy.next_page = LINK;
        page_num = page;
        EXPECT_EQ(Have_more_auth_codes(), page < 5 ? 1 : 0) << "page " << page;
        EXPECT_EQ(screen_copy.next_page, page < 5 ? LINK : 0) << "page " << page;
    }
    // Eleven lines a page: the sixth page ends exactly on the last of the 66 codes.
    flds_per_page = 11;
    for (int32_t page : {5, 6}) {
        screen_copy.next_page = LINK;
        page_num = page;
        EXPECT_EQ(Have_more_auth_codes(), page == 5 ? 1 : 0) << "page " << page;
        EXPECT_EQ(screen_copy.next_page, page == 5 ? LINK : 0) << "page " << page;
    }
}

TEST_F(SystemUnitConditions, AuditBlotHidesOnlyThePasswordWithoutAccessCode)
{
    for (uint16_t pnum : {uint16_t(0), uint16_t(syst_auth_view_enable), uint16_t(syst_auth_view_password)}) {
        line.pnum = pnum;
        Put(syst_auth_view_enable, 0);
        EXPECT_EQ(Audit_blot(), pnum == syst_auth_view_password ? 0 : 1) << pnum;
        Put(syst_auth_view_enable, 1);
        EXPECT_EQ(Audit_blot(), 1) << pnum;
    }
}

// The print message box goes once printing has ended, and only then; the line always shows.
TEST_F(SystemUnitConditions, PrintMessageBoxErasedWhenPrintingEnds)
{
    struct { uint8_t printing; int32_t start; uint8_t erase, still_printing; } cases[] = {
        {0, 0, 0, 0}, {1, 1, 0, 1}, {1, 0, 1, 0}};
    for (const auto& c : cases) {
        printing_alarms = c.printing;
        erase_messagebox = 0;
        Put(comm_start_printing, c.start);
        EXPECT_EQ(Clear_print_messagebox(), 1);
        EXPECT_EQ(erase_messagebox, c.erase) << int(c.printing) << " " << c.start;
        EXPECT_EQ(printing_alarms, c.still_printing) << int(c.printing) << " " << c.start;
    }
    printing_alarms = 1;
    Put(comm_start_printing, 0);
    EXPECT_EQ(Clear_print_messagebox_logger(), 0);
    EXPECT_EQ(erase_messagebox, 1) << "the logger form has the same effect";
}

// Room-top faults need no time; an entry beyond the list never applies, enabled or not.
TEST_F(SystemUnitConditions, AlarmListTimeLinesSkipRooftopFaultsAndTheListEnd)
{
    Put(list_count, 2);
    struct { int32_t type; uint16_t o; uint8_t shown; } cases[] = {
        {5, 1, 1}, {86, 1, 0}, {93, 1, 0}, {94, 1, 1}, {113, 1, 0}, {116, 1, 0}, {164, 1, 0}, {5, 3, 0}};
    for (const auto& c : cases) {
        line.o = c.o;
        Put_at(list_enable, 1, c.o);
        Put_at(list_lkup, c.type, c.o);
        EXPECT_EQ(Alarm_list_rtc_time_required(), c.shown) << "type " << c.type << " o " << c.o;
    }
    line.o = 601;
    EXPECT_EQ(Alarm_list_rtc_time_required(), 0) << "beyond the list storage";
}

// A sensor line applies once its point is allocated and has an address.
TEST_F(SystemUnitConditions, SensorConfiggedNeedsAnAddressedPoint)
{
    // Every board-point slot free, as a fresh database holds them.
    Db_fill_defaults();
    const int map = Db_pidx(dbsy_nclass_ntype);
    std::memset(pdef[map].value, 0xFF, Pdef_element_count(map));
    Db_rebuild_points();
    Attach_point_hooks();
    // The gas sensor of leak detector 1, an analog input.
    line.b = glob_leak_yoko_ppm;
    EXPECT_EQ(Sensor_configged(), 0);
    ASSERT_EQ(Db_putval(BP_ALLOCATE, glob_leak_yoko_ppm, 1), AOK);
    EXPECT_EQ(Sensor_configged(), 0) << "allocated without an address";
    ASSERT_EQ(Db_putval(301, Db_point_type_pnum(2, 0), BPINDEX, Db_getval(glob_leak_yoko_ppm, 1)), AOK);
    EXPECT_EQ(Sensor_configged(), 1);
    std::memset(db_change_hook_override, 0, sizeof db_change_hook_override);
}

// Calculated points: while a point is being chosen the line hides; otherwise it shows while any
// of the 96 points is free, the last one included.
TEST_F(SystemUnitConditions, UnusedCalcPointsScansEveryPoint)
{
    calpt_menu_mode = 0;  // a Calculations walk of an earlier test may have left a mode
    for (int n = 1; n <= 95; ++n) Put_at(cal_formula_units, 1, n);
    EXPECT_EQ(Unused_calc_points(), 1);
    calpt_menu_mode = 4;
    EXPECT_EQ(Unused_calc_points(), 0);
    calpt_menu_mode = 0;
    Put_at(cal_formula_units, 1, 96);
    EXPECT_EQ(Unused_calc_points(), 0);
}

}  // namespace

}  // namespace cond_system_units_test_file
