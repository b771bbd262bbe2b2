// Conditions of the screens of the system as a whole: the unit's mode and the connected units,
// access levels and the audit view, modem, serial, printing and e-mail settings, the Ethernet
// set-up (master and backup units, DNS, DHCP, NTP, rescans), alarm outputs and the detailed
// alarm of the log, alarm, point, conversion and calculated-point lists, rail heat, energy
// meters and the global set points.
//
// Every list index is checked against its list before it is read, so a line beyond a list (or
// a detailed alarm outside the log) hides instead of reading outside it.
#include <cstdint>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/calpt_undo.h"
#include "Mmi/dispatch.h"
#include "Mmi/history.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/menus/conditions_common.h"
#include "Mmi/message_box.h"
#include "Mmi/screen_lists.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "alarms/alarms.h"
#include "ids/screens.h"
#include "kernel/system.h"
#include "network/network.h"

namespace {

constexpr int LIST_ENTRIES = 600;       // entries of the generic list (list_)
constexpr int LOG_SLOTS = 100;          // positions of the alarm log
constexpr int AUTH_CODES = 66;          // access codes of the code list
constexpr int CALC_POINTS = 96;
constexpr uint16_t ALMG_GENERIC_QR7 = 7460;
constexpr int32_t STEPPER_OUTPUT = 64;  // anlg_value_type of a stepper output
constexpr int32_t FIRST_STEPPER_BDPT = 11010;
constexpr int32_t OVERRIDDEN = 2;       // anlg_override_status of an overridden point
constexpr int32_t UNKNOWN_BOARD = 255;

uint8_t Yes(bool b) { return b ? 1 : 0; }
int32_t Value(uint16_t pnum) { return Cond_value(pnum); }

// The list position of the line: Get_page_index() x flds_per_page + o.
int32_t List_position() { return Cond_paged_item(flds_per_page); }
// Positions outside 1 to 600 give 0 without touching the list. An enable flag or board point read
// from there therefore counts as off or none: k = 601 yields 0.
int32_t List_at(uint16_t pnum, int32_t k) { return k >= 1 && k <= LIST_ENTRIES ? Db_getval(pnum, k) : 0; }

// Log position of the detailed alarm, -1 when it lies outside the log.
int32_t Detail_position()
{
    // The detail position counts from 0. The range test stands before Alarm_slot_in_use so that
    // the slot check is not asked about a position outside the log.
    const int32_t pos = Db_getval(alog_alarm_detail);
    return pos >= 0 && pos < LOG_SLOTS && Alarm_slot_in_use(pos) ? pos : -1;
}
int32_t Detail_type()
{
    const int32_t pos = Detail_position();
    // Log positions count from 0 but parameter elements from 1, hence pos + 1: position 0 is
    // element 1. A missing detail gives -1, which matches none of the alarm types the callers test
    // for.
    return pos < 0 ? -1 : Db_getval(alog_lookup, pos + 1);
}

// A paged count: the line applies while the count reaches its item; the next page is stopped
// once the count ends on or before the shown page, whatever the line's own answer.
uint8_t Count_with_stop(int32_t count)
{
    // With 10 lines a page and a count of 20, offset 10 on page 2 is item 20 and shows, while 20
    // <= 2 x 10 stops the next page. A count of 21 leaves the link in place. The stop is judged
    // per page, so a line that shows can set it too.
    const uint8_t shown = Cond_list_line(count, Cond_page_item(flds_per_page));
    if (count <= page_num * flds_per_page) Cond_end_of_list();
    return shown;
}

// A list line that also stops the next page when it fails.
uint8_t Line_or_stop(bool shown)
{
    // A failing line changes the screen copy as well as hiding itself, so conditions built on this
    // helper should not be called merely to ask a question.
    if (!shown) Cond_end_of_list();
    return Yes(shown);
}

bool Hostname_set() { return Db_getval(ethe_preferred_hostname) != 0; }
bool Dns() { return Db_getval(ethe_using_dns) != 0; }
int32_t Master() { return Db_getval(ethe_master); }

// Position of a variable-output line: o, plus the page start when the screen pages.
int32_t Vo_position()
{
    // Offset 0 stays 0 instead of becoming the page start, so callers can reject it as no
    // position. With 12 lines a page and page index 1, offset 3 becomes 3 + 1 x 12 = 15.
    const int32_t o = Cond_offset();
    return flds_per_page != 0 && o != 0 ? o + int32_t(Get_page_index()) * int32_t(flds_per_page) : o;
}
// Element 1 of list_mmi_bp holds the count and the board points follow it, so position 1 is read
// from element 2.
int32_t Vo_count() { return List_at(list_mmi_bp, 1); }
int32_t Vo_bdpt(int32_t position) { return List_at(list_mmi_bp, position + 1); }

}  // namespace

// ---- unit mode, connections and fixed answers ----

uint8_t Unit_type_38() { return Yes(unit_type == UNIT_CONTROLLER); }
uint8_t Is_simulator() { return Unit_type_38(); }
uint8_t Is_simulator_not() { return Yes(unit_type != UNIT_CONTROLLER); }
uint8_t Unit_type_47() { return Yes(unit_type == UNIT_GATEWAY); }
// The value 255 marks a position without a connected unit; any other value counts as connected.
uint8_t Unit_connected() { return Yes(Db_getval(syst_uconn_info, Cond_offset()) != 255); }
uint8_t This_47()
{
    // A this_uconn of 0 never matches, not even a line with offset 0. The line also needs at least
    // three connected units.
    return Yes(this_uconn != 0 && this_uconn == Cond_offset() && Db_getval(syst_num_of_connected_units) > 2);
}
uint8_t Text_update_needs_loaded()
{
    if (!Unit_connected()) return 0;
    const int32_t o = Cond_offset();
    // Elements 3 and 4 of the unit's values are compared. A 0 in element 3 does not count as a
    // difference, so have = 0 with want = 5 gives no update. Apart from unit 1, the line applies
    // to this unit's own position and to no other.
    const int32_t have = Db_getval(syst_uconn_vals, o, 3);
    const int32_t want = Db_getval(syst_uconn_vals, o, 4);
    return Yes(have != 0 && have != want && (o == 1 || o == this_uconn));
}
// For a connected unit exactly one of this and Text_update_needs_loaded applies; for an
// unconnected one neither does.
uint8_t Text_update_needs_status() { return Yes(Unit_connected() && !Text_update_needs_loaded()); }
uint8_t Is_not_main_history_nav() { return Yes(!History_contains(SCN_10_0001)); }
uint8_t Is_real_38_with_modem() { return 0; }
uint8_t Is_beta_code() { return 0; }
uint8_t Check_virtual_display() { return 0; }
uint8_t Need_silence() { return 0; }
uint8_t Is_not_logger() { return 1; }
uint8_t Is_logger() { return Yes(!Is_not_logger()); }
uint8_t YXO_config() { return 0; }
uint8_t YXO_config_not() { return 1; }
uint8_t Rescan_show_io_only() { return 0; }
uint8_t Rescan_show_channels() { return 1; }

// ---- access levels and the audit view ----

uint8_t Auth_level() { return Yes(Db_getval(syst_auth_level, int(this_uconn)) == Cond_offset()); }
uint8_t Num_audited_users() { return Yes(Db_getval(audu_final_anum, Cond_offset()) > 0); }
uint8_t Need_access_code() { return Yes(Db_getval(syst_auth_view_enable) != 0); }
// The access-code setting matters for the password field alone; a line with any other parameter
// passes without it.
uint8_t Audit_blot() { return Yes(global_v_fld->pnum != syst_auth_view_password || Need_access_code()); }
uint8_t Viewing_audit_entry()
{
    const bool entry = Db_getval(audt_view_bnum) != 0;
    const bool top = Db_getval(audt_view_top) != 0;
    // The offset is a selector here, not a list item. Each combination of the two flags answers to
    // one code: entry set and top clear matches 105, for example. An offset outside the four codes
    // hides the line.
    switch (Cond_offset()) {
    case 101: return Yes(!entry && top);
    case 104: return Yes(entry && top);
    case 105: return Yes(entry && !top);
    case 108: return Yes(!entry && !top);
    default: return 0;
    }
}
// This asks whether codes remain after the shown page. With 10 lines a page, page 6 gives 60 < 66
// and passes; page 7 gives 70 and takes the next-page link away.
uint8_t Have_more_auth_codes() { return Line_or_stop(page_num * flds_per_page < AUTH_CODES); }

// ---- modem, serial, printing, e-mail and logger ----

uint8_t Modem_is_custom() { return Yes(Db_getval(comm_modem_brand) > 8 || Is_back_door_open()); }
uint8_t Modem_on_this_unit() { return Yes(Db_getval(comm_modem_on_this_unit) != 0); }
// Elements 1 and 2 of comi_count are separate counts, so the two logs page independently of each
// other.
uint8_t Modem_log_count() { return Count_with_stop(Db_getval(comi_count, 1)); }
uint8_t RS232_log_count() { return Count_with_stop(Db_getval(comi_count, 2)); }
uint8_t Send_alarm_via_email() { return Yes(Value(comm_ethernet_type) == 0); }
uint8_t Send_alarm_via_email_not() { return Yes(Value(comm_ethernet_type) != 0); }
// A server name needs DNS to be resolved, so the by-name flag counts only with DNS on. With DNS
// off the opposite condition applies even if the flag is set.
uint8_t SMTP_server_byname() { return Yes(Dns() && Db_getval(acfg_email_srv_byname) != 0); }
uint8_t SMTP_server_NOT_byname() { return Yes(!SMTP_server_byname()); }
// Called for its effect, since the answer is 1 in both cases. Once printing was under way and the
// start flag has returned to 0, it requests the erase and resets printing_alarms, so the request
// is not repeated on the next call.
uint8_t Clear_print_messagebox()
{
    if (printing_alarms != 0 && Db_getval(comm_start_printing) == 0) {
        erase_messagebox = 1;
        printing_alarms = 0;
    }
    return 1;
}
// Clear_print_messagebox stands first so that its clearing runs whatever Is_logger answers. In the
// other order the short circuit could skip it.
uint8_t Clear_print_messagebox_logger() { return Yes(Clear_print_messagebox() && Is_logger()); }
uint8_t Alarm_Logger_Enabled() { return Yes(Db_getval(acfg_logger) != 0); }

// ---- Ethernet: master, backup, DNS, DHCP, NTP, rescans ----

uint8_t Check_master_or_slave() { return Yes(Master() == 0); }
uint8_t Check_master_shows() { return Yes(Master() != 0); }
// Not the exact opposite of Check_master_shows: that one accepts any non-zero value, this one
// anything but 1. A value of 0 or 1 satisfies one of them, a value of 2 both.
uint8_t Check_slave_shows() { return Yes(Master() != 1); }
uint8_t Check_dns_or_not() { return Yes(Dns()); }
uint8_t Not_using_dns() { return Yes(!Dns()); }
uint8_t Not_using_dhcp() { return Yes(Db_getval(ethe_using_dhcp) == 0); }
// DHCP must be exactly 1 here, while Not_using_dhcp wants 0 and Use_dhcp_bkup takes any non-zero
// value together with the reset-on-failure flag.
uint8_t Use_dhcp() { return Yes(Db_getval(ethe_using_dhcp) == 1); }
uint8_t Use_dhcp_bkup() { return Yes(Db_getval(ethe_using_dhcp) != 0 && Db_getval(ethe_reset_on_dhcpfail) != 0); }
// With the master setting at 0, DNS alone is enough; with any other value the preferred host name
// must be set as well.
uint8_t Check_dns_and_prehost() { return Yes(Master() == 0 ? Dns() : Dns() && Hostname_set()); }
uint8_t Check_dns_and_slave() { return Yes(Dns() && Master() == 0 && Hostname_set()); }
uint8_t Check_dns_and_master() { return Yes(Dns() && Master() != 0 && Hostname_set()); }
uint8_t Check_nodns_and_slave() { return Yes(!Dns() && Master() == 0 && Hostname_set()); }
// Unlike the neighbouring DNS pairs, this needs no preferred host name, and it takes the master
// setting at exactly 1 rather than any non-zero value.
uint8_t Check_nodns_and_master() { return Yes(!Dns() && Master() == 1); }
uint8_t Check_dns_or_not_stack() { return Yes(Db_getval(ethe_using_dns_ornot_stack) != 0); }
// The stack forms leave the preferred host name out of account, so they can apply where
// Check_dns_and_slave and Check_dns_and_master do not.
uint8_t Check_dns_and_slave_stack() { return Yes(Db_getval(ethe_using_dns) == 1 && Master() == 0); }
uint8_t Check_dns_and_master_stack() { return Yes(Db_getval(ethe_using_dns) == 1 && Master() == 1); }
uint8_t Check_nodns_and_slave_stack() { return Yes(!Dns() && Master() == 0); }
uint8_t Check_nodns_and_master_stack() { return Check_nodns_and_master(); }
uint8_t Check_dns_and_nodhcp()
{
    // Both settings must match exactly, DNS at 1 and DHCP at 0. Otherwise the line hides and the
    // next-page link goes with it.
    return Line_or_stop(Db_getval(ethe_using_dns) == 1 && Db_getval(ethe_using_dhcp) == 0);
}
uint8_t Check_ether_using_backup() { return Yes(Db_getval(ethe_using_backup) == 1); }
uint8_t Check_ether_mast_using_backup() { return Yes(Master() == 1 && Check_ether_using_backup()); }
uint8_t Check_ether_slav_using_backup() { return Yes(Master() == 0 && Check_ether_using_backup()); }
uint8_t Check_ether_dns_using_backup() { return Yes(Check_ether_using_backup() && Check_dns_or_not()); }
uint8_t Check_mast_dns_using_backup() { return Yes(Check_ether_using_backup() && Check_dns_and_master()); }
uint8_t Check_slav_dns_using_backup() { return Yes(Check_ether_using_backup() && Check_dns_and_slave()); }
uint8_t Support_ntp() { return Yes(Db_getval(ethe_ntp) != 0 && this_38_addr == 0); }
uint8_t Support_ntp_srv_name() { return Yes(Db_getval(ethe_ntp_server_by_name) != 0 && Dns()); }
// The plain opposite of the by-name test: it also applies when a server name is chosen but DNS is
// off, so one of the two lines is always there.
uint8_t Support_ntp_srv_ip() { return Yes(!Support_ntp_srv_name()); }
uint8_t Rescan_show_snmp() { return Yes(Db_getval(rscn_channel_select, 2) == 1); }
// Range type 1 selects this line and type 0 the subnet line; with another value neither applies,
// and both need the SNMP channel selected.
uint8_t Rescan_snmp_rang_ip() { return Yes(Rescan_show_snmp() && Db_getval(rscn_snmp_rang_type) == 1); }
uint8_t Rescan_snmp_rang_subnet() { return Yes(Rescan_show_snmp() && Db_getval(rscn_snmp_rang_type) == 0); }
uint8_t Lock_unlock_qma_display() { return Yes(Db_getval(rscn_channel_select, 3) != 0); }
uint8_t Unknown_nodes()
{
    const int32_t nodes = Db_getval(ndb_no_nodes);
    // Nodes count from 1, and the scan ends at the first one whose board type is unknown. With no
    // nodes the loop does not run and the answer is 0.
    for (int32_t n = 1; n <= nodes; ++n)
        if (Db_getval(ndb_board_type, n) == UNKNOWN_BOARD) return 1;
    return 0;
}

// ---- alarm outputs, the detailed alarm and alarm lists ----

uint8_t OAB_retrigger() { return Yes(Db_getval(acfg_oab_retrip_enable) != 0); }
uint8_t Use_internal_OAB() { return Yes(Db_getval(acfg_internal_oab_enable) != 0); }
uint8_t Annunciator_configged() { return Yes(Db_getval(acfg_annunciator_enable) != 0); }
uint8_t Pack_enabled() { return Yes(Value(refr_pack_enable) != 0); }
uint8_t Pack_enabled_and_annunciator() { return Yes(Pack_enabled() && Annunciator_configged()); }
uint8_t Number_of_racks_and_annunciator() { return Yes(Annunciator_configged() && Number_of_racks()); }
uint8_t Alarm_has_annun_rlys()
{
    if (!Annunciator_configged()) return 0;
    const int32_t t = Detail_type();
    // A detailed alarm outside the log has type -1 and so falls through to 0.
    return Yes(t == 38 || t == 39 || t == 69 || t == 206);
}
uint8_t Alarm_not_cleared()
{
    const int32_t pos = Detail_position();
    // A clearing time of 0 means the alarm is still open. The position test comes first because -1
    // would otherwise read element 0.
    return Yes(pos >= 0 && Db_getval(alog_secs_cleared, pos + 1) == 0);
}
uint8_t Alarm_not_cleared_backdoor_open() { return Yes(Is_back_door_open() && Alarm_not_cleared()); }
uint8_t Have_a_generic_alarm()
{
    const int32_t t = Detail_type();
    // The type is checked before it indexes alarm_types, which also disposes of the -1 for no
    // detail. The match goes by the type's setting parameter, so several alarm types can qualify.
    return Yes(Alarm_type_valid(t) && alarm_types[t].setting_pnum == ALMG_GENERIC_QR7);
}
uint8_t Alarm_list_rtc_time_required()
{
    const int32_t k = List_position();
    if (k < 1 || k > Db_getval(list_count) || List_at(list_enable, k) == 0) return 0;
    const int32_t t = List_at(list_lkup, k);
    // These types need no time on their line. Type 113 is excluded, for instance, while 114 and
    // 115 fall between the ranges and keep it.
    const bool rooftop_fault = (t >= 86 && t <= 93) || (t >= 110 && t <= 113) || t == 116 || t == 117 || t == 164;
    return Yes(!rooftop_fault);
}

// ---- points, conversions, calculated points and files ----

uint8_t User_screen_item_cfgd() { return Yes(Db_getval(mis_ucs_point_type, Cond_offset()) != 0); }
uint8_t Mis_vo_digi_override() { return Yes(Value(mis_vo_digi_override_point) != 0); }
uint8_t Sensor_configged()
{
    // The parameter to check comes from the line itself, so one condition serves sensors of
    // different parameters; the offset replaces the last index of the selection.
    return Yes(Db_checkbp(global_v_fld->b, DIMLIST_OVERRIDE, &cur_dim, Cond_offset()) != 0);
}
uint8_t ppm_and_num_conv() { return Yes(Number_of_misc_conv() && Db_getval(mis_conv_dbunits, Cond_offset()) == 6); }
// Not the opposite of ppm_and_num_conv: a line beyond the conversion count hides under both.
uint8_t ppm_and_num_conv_not() { return Yes(Number_of_misc_conv() && Db_getval(mis_conv_dbunits, Cond_offset()) != 6); }
uint8_t Anal_man()
{
    if (!Have_a_bdpt()) return 0;
    const int32_t j = List_position();
    // This screen takes its points from the list of point indexes; the others use bdpt_list, whose
    // entries carry the parameter and its indexes.
    if (Cond_shown_screen() == SCN_11_0313)
        return Yes(Db_getval(anlg_override_status, BPINDEX, List_at(list_bpindex, j)) == OVERRIDDEN);
    // j counts from 1 and the array from 0. Both the current length and the array's capacity are
    // checked before j - 1 is used.
    if (j < 1 || j > bdpt_list_len || j > BDPT_LIST_MAX) return 0;
    const bdpt_list_entry& e = bdpt_list[j - 1];
    // An entry with a non-zero form is read at the indexes in local_dim, one with form 0 at the
    // three indexes stored in the entry. Passing the wrong set would read another point's status.
    const int32_t status = e.form != 0
        ? Db_getval(anlg_override_status, int(e.pnum), DIMLIST, &local_dim)
        : Db_getval(anlg_override_status, int(e.pnum), int(e.index[0]), int(e.index[1]), int(e.index[2]));
    return Yes(status == OVERRIDDEN);
}
// A line without a point answers 0 here too, instead of the 1 a plain negation would give.
uint8_t Anal_man_not() { return Have_a_bdpt() ? Yes(!Anal_man()) : 0; }
uint8_t VO_is_stepper()
{
    const int32_t position = Vo_position();
    // Position 0 is turned away first, because Vo_bdpt(0) would return the count as if it were a
    // board point.
    if (position < 1 || Vo_count() < position) return 0;
    return Yes(Db_getval(anlg_value_type, BPINDEX, Vo_bdpt(position)) == STEPPER_OUTPUT);
}
uint8_t VO_is_assigned_stepper()
{
    const int32_t position = Vo_position();
    if (Vo_count() < position || !VO_is_stepper()) return 0;
    return Yes(Db_getval(dbsy_anlg_vo_bdpt_num, BPINDEX, Vo_bdpt(position)) > FIRST_STEPPER_BDPT);
}
uint8_t Sqd_lightpanel() { return Yes(Db_getval(lite_num_of_panels) != 0); }
uint8_t Lighting_timed_on()
{
    const int32_t s = Value(lite_zone_status);
    return Yes(s == 4 || s == 9);
}
uint8_t Have_rail_heat() { return Yes(Db_getval(rail_relay_count) != 0); }
uint8_t Number_of_rail_heat_relays() { return Count_with_stop(Db_getval(rail_relay_count)); }
uint8_t Number_of_energy_monitors() { return Count_with_stop(Db_getval(emon_num_of_meters)); }
uint8_t Have_cal_formula_units() { return Yes(Value(cal_formula_units) != 0); }
uint8_t Have_cal_formula_units_not_rcv()
{
    const int32_t style = Value(cal_formula_style);
    // The two styles are stored as character codes. Either one hides the line even when units are
    // set.
    return Yes(Value(cal_formula_units) != 0 && style != '#' && style != '-');
}
uint8_t Unused_calc_points()
{
    // The status view never reports a free point. In other modes a units value of 0 marks a point
    // as unused, and the scan from 96 down ends at the first one found.
    if (calpt_menu_mode == CALPT_STATUS_VIEW) return 0;
    for (int n = CALC_POINTS; n >= 1; --n)
        if (Db_getval(cal_formula_units, n) == 0) return 1;
    return 0;
}
uint8_t File_error() { return Yes(Db_getval(syst_file_err, 1) != 0); }
uint8_t Read_file() { return Yes(read_write == 0); }
uint8_t Write_file() { return Yes(read_write != 0); }

// ---- global set points ----

uint8_t GSP_count() { return Line_or_stop(Db_getval(gsp_count) >= List_position()); }
// Usage 0 hides the line and also stops the next page, so later pages are reachable only for set
// points with another usage.
uint8_t GSP_usage_not_misc() { return Line_or_stop(Value(gsp_usage) != 0); }
uint8_t GSP_is_defrost()
{
    const int32_t u = Value(gsp_usage);
    return Yes(u == 4 || u == 5);
}
uint8_t GSP_is_not_defrost() { return Yes(!GSP_is_defrost()); }
// Schedules are not paged, so the offset is the schedule number itself: with 3 schedules, offsets
// 1 to 3 pass and 4 hides.
uint8_t GSP_num_of_scheds() { return Yes(Value(gsp_sched_num) >= Cond_offset()); }
uint8_t GSP_sched_ctrl_time() { return Yes(Value(gsp_sched_ctrl) != 1); }
uint8_t GSP_num_of_scheds_and_defrost() { return Yes(GSP_num_of_scheds() && GSP_is_defrost() && GSP_sched_ctrl_time()); }
uint8_t GSP_num_of_scheds_not_defrost()
{
    return Yes(GSP_num_of_scheds() && GSP_is_not_defrost() && GSP_sched_ctrl_time());
}
uint8_t GSP_scheds_defrost_not_stagger()
{
    // The schedule control setting plays no part here, unlike in GSP_num_of_scheds_and_defrost, so
    // the line can apply while that setting is 1.
    return Yes(GSP_num_of_scheds() && GSP_is_defrost() && Value(gsp_def_auto_stagger) == 0);
}
uint8_t Use_GSP_auto_stagger() { return Yes(GSP_is_defrost() && Value(gsp_def_auto_stagger) != 0); }
