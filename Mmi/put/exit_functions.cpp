// Screen-exit functions: run by the engine just before it leaves a screen (or closes a dialog).
// They reset the page bookkeeping of multi-page lists, choose the next page of a configuration
// sequence from the current configuration (the working copy's next-page link; 0 keeps the
// user on the screen), keep the history display's period in place between its three views,
// ask a rooftop controller to store its settings, warn about unapplied Ethernet settings, note
// a changed SNMP node selection and clear per-screen flags.
//
// A next page that this build does not describe leaves the link as it was.
#include <cstring>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "hooks/hooks.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/editor.h"
#include "Mmi/history.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/menus/conditions_common.h"
#include "Mmi/grid.h"
#include "Mmi/mmi_task.h"
#include "Mmi/put/entry_bp_lists.h"
#include "Mmi/put/exit_functions.h"
#include "Mmi/put/put_family.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "ids/screens.h"
#include "network/network.h"
#include "kernel/router.h"
#include "kernel/system.h"

uint8_t jqv_first = 0;
uint8_t exited_generic_config = 0;
uint8_t send_rescan_msg = 0;
uint8_t cfg_snmps[SNMP_SELECT_SLOTS] = {};
// The view the daily statistics were opened from, the retrieval list or the graph.
// Adjust_hist_start_secs sets it on the way in and reads it on the way back, so that the shift
// undone is the one that was made.
uint16_t hist_view_origin = 0;

namespace {

constexpr int DAY_SECONDS = 86400;
constexpr int LIST_VIEW_SAMPLES = 12;
constexpr int HVAC_METHOD_SETBACK = 3;
constexpr uint16_t MMIT_TASK = 201;
constexpr int RTC_NODE_TYPE = 5, RTC_STORE_OBJECT = 163;
constexpr uint16_t STORE_CODE = 254;
constexpr uint8_t STORE_OPTION = 2;

// The next page is screen id when this build describes it.
void Next_page_is(uint16_t id)
{
    if (Get_screen_rec(id)) screen_copy.next_page = id;
}

bool Cutin_two_speed_fans() { return Cond_is(rfcd_fan_style, 1) && Ctrl_method_cutin_cutout(); }

// The link of the field the user left the screen from.
uint16_t Left_by_link() { return global_v_fld ? global_v_fld->link : 0; }

}  // namespace

int32_t Hist_rate_seconds(int rate)
{
    // Rates count from 1, so rate 4 gives 120 seconds. A rate outside 1 to 11 gives 0, which
    // removes the sample-length part of every shift computed from it.
    static constexpr int32_t seconds[] = {5, 30, 60, 120, 600, 1800, 3600, 10800, 21600, 43200, 86400};
    return rate >= 1 && rate <= 11 ? seconds[rate - 1] : 0;
}

void Clear_page_offset() { page_offset = 0; }

void Clear_page_num() { page_num = 0; }

// With the setback method and no schedules the link is left as the screen defined it; without
// setback and without any heating it is set to 0.
void Setup_heat_cfg_pg_2()
{
    if (Cond_value(hvac_cntl_mthd) == HVAC_METHOD_SETBACK) {
        if (Cond_value(hvht_nsetbk_num_of_scheds) != 0) Next_page_is(SCN_HVAC_HEATING_CONFIG_2);
    } else if (Have_any_heating()) {
        const int32_t aux = Cond_value(hvht_aux_type);
        Next_page_is(aux == 2 || aux == 3 ? SCN_HVAC_HEATING_CONFIG_2B : SCN_HVAC_HEATING_CONFIG_STAGES);
    } else {
        screen_copy.next_page = 0;
    }
    // Only a link that leads on moves the offset; with 0 the user stays and the page count must
    // not change.
    if (screen_copy.next_page != 0) page_offset = page_num;
}

void Set_next_cond_cfg_page()
{
    // The order of the tests decides the sequence. The averaging page comes before the air-cooled
    // and evaporative pages, and the test on the current screen keeps it from linking to itself:
    // on leaving it, the later branches choose the page that follows.
    if (Condenser_water_cooled()) {
        Next_page_is(SCN_01_1055);
    } else if (current_screen_id != SCN_AVG_COND_SENSORS && Condenser_by_average()) {
        Next_page_is(SCN_AVG_COND_SENSORS);
    } else if (Condenser_air_cooled()) {
        if (Cutin_two_speed_fans())
            Next_page_is(SCN_AIR_COOLED_COND_CONFIG_2);
        else if (Cond_is(rfcd_target_mode, 1))
            Next_page_is(SCN_01_1036);
        else
            Next_page_is(SCN_CONFIG_CONDENSER);
    } else if (Condenser_evaporative() && Cutin_two_speed_fans()) {
        Next_page_is(SCN_AIR_COOLED_COND_CONFIG_2);
    } else if (Condenser_evaporative()) {
        Next_page_is(SCN_EVAPORATIVE_CONFIG_2);
    } else {
        screen_copy.next_page = 0;
    }
}

// Point lists take their page as page_num - page_offset, so the pages that follow count from 1
// again: leaving at page_num 3 makes page_num 4 the first page.
void Set_page_offset() { page_offset = page_num; }

void Handle_if_rack_deleted()
{
    const int32_t rack = cur_dim.index[DIM_RK];
    // A selected rack without suction groups counts as deleted; rack 0 means that none is
    // selected.
    if (rack == 0 || Db_getval(refr_num_of_sctn_grps_per_rack, rack) != 0) return;
    Gl_puts("", refr_racks_id, rack);
    cur_dim.index[DIM_RK] = 0;
    // The history goes along with the selection, so that going back cannot reopen a screen entered
    // for the deleted rack.
    History_clear();
}

// Moves the start time so that the period's last moment stays put when the view changes. The list
// covers 12 samples, the graph n, the statistics one day. With r = 600 and n = 100, list to graph
// shifts by (12 - 100) * 600 = -52800 and graph to list by +52800.
void Adjust_hist_start_secs()
{
    const int32_t r = Hist_rate_seconds(int(Db_getval(hist_disp_display_rate)));
    const int32_t n = Db_getval(hist_disp_graph_num_of_samples);
    const uint16_t link = Left_by_link();
    const bool enter = key_pressed == KEY_ENTER;
    int32_t d = 0;
    if (current_screen_id == SCN_HIST_RETRIEVE_2) {
        if (!enter) return;
        if (link == SCN_HISTORY_STATS) {
            // Twelve samples span 11 intervals. With r = 600 the shift is 6600 - 86400 = -79800,
            // and the day ends where the list ended.
            d = 11 * r - DAY_SECONDS;
            hist_view_origin = SCN_HIST_RETRIEVE_2;
        } else if (link == SCN_GRAPH_HISTORY) {
            d = (LIST_VIEW_SAMPLES - n) * r;
        } else {
            return;
        }
    } else if (current_screen_id == SCN_GRAPH_HISTORY) {
        if (enter && link == SCN_HISTORY_STATS) {
            d = (n - 1) * r - DAY_SECONDS;
            hist_view_origin = SCN_GRAPH_HISTORY;
        } else {
            // Leaving the graph by any way other than Enter on the statistics link gets the shift
            // back to the list.
            d = (n - LIST_VIEW_SAMPLES) * r;
        }
    } else if (current_screen_id == SCN_HISTORY_STATS) {
        // Reverses the shift made on entry: n - 1 intervals when Esc leads back to the graph,
        // otherwise the list's 11.
        d = key_pressed == KEY_ESC && hist_view_origin == SCN_GRAPH_HISTORY ? DAY_SECONDS - (n - 1) * r
                                                                      : DAY_SECONDS - 11 * r;
    } else {
        return;
    }
    Gl_putval(Db_getval(hist_disp_start_time) + d, hist_disp_start_time);
}

void Update_rtc_eeprom()
{
    bp_addr a{};
    Bp_addr_get(&a, rtc_addr, DIMLIST, &cur_dim);
    uint8_t payload[OCTL_PAYLOAD_LIMIT] = {};
    const uint8_t len = Append_octl_long(payload, 0, RTC_NODE_TYPE, RTC_STORE_OBJECT, 1);
    // The destination holds this_38_addr in the high byte and the low byte of a.number in the low
    // byte: 2 and 5 give 517. The sender is packed the same way.
    Send_net_request(uint16_t(this_38_addr * 256 + (a.number & 0xFF)), payload, len,
                     uint16_t(this_unit_addr * 256 + MMIT_TASK), STORE_CODE, 0, STORE_OPTION);
}

void Clear_Halvern_6_auth()
{
    Gl_putval(0, hvac_h6_auth_ok, int(this_uconn));
    page_offset = page_num;
}

void Comm_toggle() { comm_toggle = 0; }

void Clear_yoko_msg() { yoko_msg = 0; }

void Clear_jqv_first() { jqv_first = 0; }

// Only the low byte of the count is tested, so 256 would choose the same page as 0.
void Set_jqv_screen() { Next_page_is(Cond_value(rfdm_num_of_defr) & 0xFF ? SCN_CONFIG_JQV_EVAPS_3 : SCN_CONFIG_JQV_EVAPS_5); }

void Skip_cond_fan_page()
{
    // When neither condition holds, the link stays as it was.
    if (Cutin_two_speed_fans())
        Next_page_is(SCN_DUMP_VALVE);
    else if (Cond_is(rfcd_target_mode, 1))
        Next_page_is(SCN_01_1047);
}

void ChkForStepParmChng()
{
    if (!stepParmChngd) return;
    if (const int32_t bp = Picked_step_output(); bp > 0) Gl_putval(bp, anlg_step_bpx_chngd);
    // The flag is cleared even when no output was picked, so a change is reported once at most.
    stepParmChngd = 0;
}

// Compares each setting with its _stack counterpart and returns -1 at the first difference, 0 when
// all agree.
int Ether_cfg_differs()
{
    static constexpr uint16_t texts[][2] = {
        {ethe_default_gateway, ethe_default_gateway_stack}, {ethe_network_mask, ethe_network_mask_stack},
        {ethe_master_ip_addr, ethe_master_ipaddr_stack},    {ethe_slave_ip_addr, ethe_slave_ipaddr_stack},
        {ethe_domain_name, ethe_domain_name_stack},         {ethe_master_name, ethe_master_name_stack},
        {ethe_slave_name, ethe_slave_name_stack},
    };
    for (const auto& t : texts) {
        // Fresh zeroed buffers for each pair keep text of the previous pair out of the comparison.
        char a[256] = {}, b[256] = {};
        Db_gets(a, t[0]);
        Db_gets(b, t[1]);
        if (std::strcmp(a, b) != 0) return -1;
    }
    static constexpr uint16_t flags[][2] = {{ethe_using_dhcp, ethe_using_dhcp_ornot_stack},
                                            {ethe_using_dns, ethe_using_dns_ornot_stack}};
    for (const auto& f : flags) {
        uint8_t a = 0, b = 0;
        Db_getb(&a, f[0]);
        Db_getb(&b, f[1]);
        if (a != b) return -1;
    }
    return 0;
}

void Popup_ether_Cfg_leave_warn()
{
    Gl_putval(this_38_addr == 0 ? 1 : 0, ethe_master);
    // A nonzero ethe_cfg_scrn2 skips the warning for this exit only; clearing it makes the next
    // exit compare the settings again.
    if (Db_getval(ethe_cfg_scrn2) != 0) {
        Gl_putval(0, ethe_cfg_scrn2);
        return;
    }
    if (Ether_cfg_differs() == 0) return;
    // Editing ends and the dialog-close timer stops before the warning opens, so neither carries
    // over into the new dialog.
    End_edit_field();
    Stop_mmi_timer(mmi_timer_close_dlg_id);
    if (const screen_rec* dialog = Get_screen_rec(SCN_NETCFG_LEAVE_WARNING)) Set_dialog(dialog, 0);
}

void Exit_generic_config()
{
    exited_generic_config = 1;
    if (current_screen_id == SCN_01_1070 || (current_screen_id == SCN_EVAP_CONFIG && Db_getval(syst_use_yxo_screens) != 0))
        page_offset = page_num;
}

void Snmp_select_exit()
{
    int configured = 0, selected = 0;
    for (int k = 1; k <= SNMP_SELECT_SLOTS; ++k)
        if (Db_getval(smgt_cfged_node_addr, k) != SNMP_SELECT_FREE) ++configured;
    for (uint8_t a : cfg_snmps)
        if (a != SNMP_SELECT_FREE) ++selected;
    // Unequal counts already prove a change. With equal counts each selected address is looked up
    // among all configured slots, so a mere change of order asks for no rescan.
    if (configured != selected) {
        send_rescan_msg = 1;
        return;
    }
    // Reads the first `selected` entries, which relies on the used entries of cfg_snmps standing
    // at the front without gaps.
    for (int i = 0; i < selected; ++i) {
        bool found = false;
        for (int k = 1; k <= SNMP_SELECT_SLOTS && !found; ++k)
            found = Db_getval(smgt_cfged_node_addr, k) == cfg_snmps[i];
        if (!found) {
            send_rescan_msg = 1;
            return;
        }
    }
}

void Update_qr7() { update_qr7_now = 1; }
