// What each put function reaches, for the access check of Mmi/access.h.
//
// Every member changes something unless it is named here: the lists hold the members that
// only choose what is shown (and may run for every user), the few that every user may run
// although they change something, and the parameters through which the generic writes only
// choose a view. A member added to the family is checked until it is named here.
#include <algorithm>
#include <iterator>

#include "Database/pnum.h"
#include "Mmi/access.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"

namespace {

// Open to every user: logging in (the login dialog and the view access code), logging off,
// and the language of the display.
const puf_func open_puts[] = {
    &Check_auth_code_entered,
    &Check_view_code_entered,
    &Put_auth_level_as_view_only,
    &Set_language,
};

// What only chooses what is shown: the screen a line leads to, the element selected (rack,
// group, circuit, case, unit, zone, node, description slot, parameter group, calculated
// point, alarm of a detail screen), the page, view or range of a list, a log, a history or an
// energy history, leaving a screen and closing a dialog, opening a dialog (whose own lines are
// checked), the ticks of the copy list (the copy itself is checked), and a message.
const puf_func view_puts[] = {
    &Change_condenser_serv_screen, &Change_condenser_settings_screen, &Change_condenser_status_screen,
    &Change_defrost_sched_screen, &Change_evap_serv_screen, &Change_evap_setting_screen,
    &Change_evap_status_screen, &Change_status_screen, &Check_4_no_hvac, &Check_4_no_lighting,
    &Check_4_no_refrig, &Clear_dynamic_float_graph, &Clear_pagebar_group, &Close_dialog,
    &DecEmonDay, &DecEmonDayBig, &DecEmonMonth, &DecEmonWeek, &IncEmonDay, &IncEmonDayBig,
    &IncEmonMonth, &IncEmonWeek, &Dont_put_on_stack, &Exit_qr7_alarm_screen, &Exit_the_graph_screen,
    &Exit_the_screen, &Exit_the_text_screen, &Go_to_pending_screen, &Goto_alarm_email_recips,
    &Grid_set_evap_list_selection, &Grid_set_pack_list_selection, &Is_user_supervisor,
    &Next_suction_group_overview, &Popup_Auth_Dialog, &Popup_manual_qr7_case,
    &Popup_rack_alarm_suspension, &Put_hist_display_end_time, &Put_local_menu_choice,
    &Put_selpop_choice, &Run_always_hist_snapshot, &Run_always_scroll_audit_trail,
    &Run_always_set_calpt_screen, &Run_always_zzz, &Scroll_audit_trail, &Scroll_history, &Select_evap,
    &Select_gn_alarm_cfg_scrn, &Set_HVAC_alarm_class, &Set_RTC_cool_scrn, &Set_RTC_dehumid_scrn,
    &Set_RTC_heat_scrn, &Set_alarm_bitz_cnfg_screen, &Set_alarm_detail_index, &Set_case_loading_screen,
    &Set_cleared_alarms, &Set_cond_maint_hrs_screen, &Set_cond_status_screen, &Set_cur_DIM_SG,
    &Set_defrost_map_screen, &Set_generic_bdpt_screen, &Set_generic_copy_check, &Set_generic_file,
    &Set_generic_group, &Set_hist_display_auto_next, &Set_hist_display_auto_prev, &Set_hvac_cfg_screen,
    &Set_hvac_menu_screen, &Set_lighting_zone, &Set_lighting_zone_from_list, &Set_list_mmi_bp_dim, &Set_point_list_type,
    &Set_refrig_alarm_screen, &Set_rscn_show_node_idx, &Set_single_comp_num, &Settings_or_measures,
    &Show_GSP_service_dialog, &display_text_file, &goto_file_screens,
};

// The writes of the line's own parameter: what they reach is what the parameter holds.
const puf_func generic_writes[] = {
    &Put_mmi_fld, &Save_and_force, &Put_sort, &End_realtime_then_save_and_force, &Put_dir_location,
    &Set_node_list_type,
};

// Parameters that hold only a view: the points, rates, range and page of the history display,
// the sort of the board-point lists, the kind of the network status and initialisation lists,
// the folder a file listing shows, the kind of entries an alarm list shows.
const uint16_t view_params[] = {
    hist_disp_dp,        hist_disp_display_rate, hist_disp_scroll_rate,  hist_disp_graph_min,
    hist_disp_graph_max, hist_disp_auto_view,    dbsy_bp_sort,           syst_node_stat_display,
    syst_init_stat_display, octl_dir_location,   list_dim1,
};

template <typename T, size_t N>
bool Listed(const T (&list)[N], T item)
{
    return std::find(std::begin(list), std::end(list), item) != std::end(list);
}

}  // namespace

put_reach Put_reach(mmi_object_id puf, uint16_t pnum)
{
    if (puf < FIRST_PUF || puf >= FIRST_PUF + COUNT_PUF) return put_reach::view;
    const puf_func member = puf_table[puf - FIRST_PUF];
    if (member == nullptr) return put_reach::view;
    if (Listed(open_puts, member)) return put_reach::open;
    if (Listed(view_puts, member)) return put_reach::view;
    if (Listed(generic_writes, member) && Listed(view_params, pnum)) return put_reach::view;
    return put_reach::changes;
}
