// Entry functions of the alarm screens: the alarm menu, the controller's alarm log and the log
// of one networked device, the alarm configuration lists, the alarm routing screen, the
// evaporator list of the alarm configuration and the network alarm log.
//
// The list parameters hold 600 rows (row n at element n); a list longer than that keeps its
// first 600 rows and drops the rest.
#include <algorithm>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/defaults.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/alarm_cfg_screens.h"
#include "Mmi/history.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/put/entry_alarms.h"
#include "Mmi/put/entry_family.h"
#include "Mmi/screen_lists.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "alarms/alarms.h"
#include "ids/screens.h"
#include "kernel/system.h"

uint8_t bdpt_list_len2 = 0;

namespace {

constexpr int LIST_ROWS = 600;
constexpr int LOG_SLOTS = 100;
constexpr int OAB_BYTES = 8;
constexpr uint8_t CLEARED_VIEW = 255;
constexpr int ALMS_IO_COMM_ERROR = 69, ALMG_GENERIC_QR7 = 206;
constexpr int IO_COMM_QR7_KIND = 17;
constexpr int CLASS_WIDE_ROWS = 12;
constexpr int CLASS_SINGLE_POINT = 13;  // the three alarm slots of one miscellaneous point

void Register_log_refresh()
{
    if (!dialog_screen) screen_refresh_hook = Alarm_log_refresh;
}

// Appends one row to the list; false (nothing written) once the list is full.
bool Append_row(int arg1, int arg2, int arg3, int type, int bpindex)
{
    const int n = int(Db_getval(list_count));
    if (n >= LIST_ROWS) return false;
    Db_putval(arg1, list_arg1, n + 1);
    Db_putval(arg2, list_arg2, n + 1);
    Db_putval(arg3, list_arg3, n + 1);
    Db_putval(type, list_type, n + 1);
    Db_putval(bpindex, list_bpindex, n + 1);
    Db_putval(n + 1, list_count);
    return true;
}

bool Log_entry_shown(int slot, bool cleared_view)
{
    const int status = int(Db_getval(alog_status, slot + 1));
    if (cleared_view) return Db_getval(alog_secs_cleared, slot + 1) != 0 && status == 0;
    return status == 1;
}

// One pass over the log, newest first, listing the entries that match.
void List_log_pass(int type, int arg1, int arg2, bool match_arg2)
{
    const int count = int(Db_getval(alog_count));
    const bool cleared_view = Db_getval(list_dim1) == CLEARED_VIEW;
    int slot = int(Db_getval(alog_cursor)) % LOG_SLOTS;
    for (int k = 0; k < count && k < LOG_SLOTS; ++k) {
        slot = slot == 0 ? LOG_SLOTS - 1 : slot - 1;
        if (Db_getval(alog_lookup, slot + 1) != type || Db_getval(alog_arg1, slot + 1) != arg1) continue;
        if (match_arg2 && Db_getval(alog_arg2, slot + 1) != arg2) continue;
        if (!Log_entry_shown(slot, cleared_view)) continue;
        const int n = int(Db_getval(list_count));
        if (n >= LIST_ROWS) return;
        Db_putval(slot, list_pnum, n + 1);
        Db_putval(n + 1, list_count);
    }
}

// The details line opens the entry chosen by Enter on its line. While no entry of the page is
// chosen (none yet, one of another page or of the other view, or one that has cleared since),
// the first entry of the page is, so that the details never open an alarm the page does not
// show, such as a cleared one under the active alarms.
void Keep_detail_in_view()
{
    const int count = Alarm_log_count();
    const int first = List_item_of(1);
    if (first > count) return;  // no entry on the page: the details line is not offered
    const int last = std::min(count, first + int(flds_per_page) - 1);
    const int chosen = int(Db_getval(alog_alarm_detail));
    for (int n = first; n <= last; ++n)
        if (Alarm_log_slot(n) == chosen) return;
    Db_putval(Alarm_log_slot(first), alog_alarm_detail);
}

}  // namespace

void Alarm_log_refresh() { Raise_refresh_mode(REFRESH_CLEAR); }

void Alarm_menu_init() { Gl_putval(0, list_dim1); }

void Alarm_log_init()
{
    Set_per_page_to_4();
    Keep_detail_in_view();
    Register_log_refresh();
}

void Alarm_log_init_QR7()
{
    Set_per_page_to_4();
    Db_putval(0, list_count);
    bp_addr a{};
    Bp_addr_get(&a, History_contains(SCN_01_0284) ? rfgn_pack : rfgn_addr, DIMLIST, &cur_dim);
    cur_dim.index[DIM_NODE] = a.bpidx;
    List_log_pass(ALMS_IO_COMM_ERROR, IO_COMM_QR7_KIND, a.number & 0xFF, true);
    List_log_pass(ALMG_GENERIC_QR7, int(cur_dim.index[DIM_NODE]), 0, false);
    Register_log_refresh();
}

void One_case_alarm_list(int32_t node_type, int32_t cls, int32_t bpindex)
{
    Gl_putval(node_type, list_nodetype, 1);
    Gl_putval(cls, list_class);
    Gl_putval(1, list_count);
    Gl_putval(int32_t(Db_getval(rfct_type, DIMLIST, &cur_dim)), list_type, 1);
    Gl_putval(bpindex, list_bpindex, 1);
}

void Alarm_cfg_init()
{
    const bool brvn = current_screen_id == SCN_CONFIG_BRVN_EVAPS_7, jqv = current_screen_id == SCN_CONFIG_JQV_EVAPS_7;
    if (brvn || jqv) {
        const int sg = int(cur_dim.index[DIM_SG]), ct = int(cur_dim.index[DIM_CT]);
        Db_putval(brvn ? 20 : 22, list_class);
        Db_putval(brvn ? 4 : 5, list_type, 1);
        const int a = int(Db_getval(brvn ? rfdm_addr : rfdc_addr, sg, ct, 1));
        Gl_putval(a, list_bpindex, 1);
        Gl_putval(a, list_dim1);
    }
    // The single rack's list is that rack's alarm types, whatever list another screen left (the
    // list class is a working value, so after a start too).
    if (Shown_alarm_cfg_screen() == alarm_cfg_screen::alarm_menu) Select_rack_alarm_list();
    if (Shown_alarm_cfg_screen() == alarm_cfg_screen::qr52x_case) {
        // The one entry of the selected case's controller.
        const int32_t addr = int32_t(Db_getval(rf52_addr, DIMLIST, &cur_dim));
        One_case_alarm_list(4, 0, addr);
        Gl_putval(addr, list_dim1);
    }
    // Alarm Cfg Misc 52x lists the slots of the point chosen on Misc Point Alarms (the class of a
    // single point); opened without one, it lists nothing rather than the last list built.
    if (Shown_alarm_cfg_screen() == alarm_cfg_screen::misc_52x && Db_getval(list_class) != CLASS_SINGLE_POINT)
        Gl_putval(0, list_count);
    else
        Build_alarm_cfg_list();
    if (Db_getval(list_class) == CLASS_WIDE_ROWS)
        Set_per_page_to_8();
    else
        Set_per_page_to_5();
    // A list that pages on to itself ends with the page of its last row. Alarm Configuration
    // and the single rack's list page their configured alarms beside, and their rows end them.
    const bool shared = current_screen_id == SCN_ALARM_CONFIGURATION || current_screen_id == SCN_RS_CNFG_ALRM_MENU;
    if (screen_copy.next_page == current_screen_id && !shared)
        Cut_next_page_at_end(int(flds_per_page), int(Db_getval(list_count)));
}

void Alarm_routing_init()
{
    Db_putval(OAB_BYTES, list_mmi_bp, 1);
    bdpt_list_len = OAB_BYTES;
    Db_putval(OAB_BYTES, list_mmi_bp2, 1);
    bdpt_list_len2 = OAB_BYTES;
    for (int k = 1; k <= OAB_BYTES; ++k) {
        Db_putval(Db_getval(glob_oab_board, k), list_mmi_bp, k + 1);
        Db_putval(Db_getval(glob_oab_enable_oi, k), list_mmi_bp2, k + 1);
    }
}

void Alarm_evap_list_init()
{
    Set_per_page_to_16();
    Db_putval(0, list_count);
    const int rack = int(cur_dim.index[DIM_RK]);
    const int groups = int(Db_getval(refr_num_of_sctn_grps_per_rack, rack));
    for (int n = 1; n <= groups; ++n) {
        const int g = int(Db_getval(refr_sctn_grp_index, rack, n));
        const int circuits = int(Db_getval(rfct_num_of_circuits, g));
        for (int k = 1; k <= circuits; ++k) {
            const int t = int(Db_getval(rfct_type, g, k));
            if (t == 0) {
                const int sensors = int(Db_getval(rfct_num_of_sensors_per_circ, g, k));
                for (int s = 1; s <= sensors; ++s)
                    if (!Append_row(g, k, s, t, int(Db_getval(rfct_case_temp, g, k, s)))) return;
            } else if (t == 2) {
                if (Db_getval(rf52_type, g, k) == 2) continue;
                const int units = int(Db_getval(rf52_num_of_qrc521s_in_circ, g, k));
                for (int i = 1; i <= units; ++i)
                    if (!Append_row(g, k, i, t, int(Db_getval(rf52_addr, g, k, i)))) return;
            } else if (t == 1 || t > 6) {
                const int sc = int(Db_getval(rfct_subc_index, g, k));
                if (!Append_row(sc, 0, 0, t, int(Db_getval(rfsc_temp, sc)))) return;
            }
        }
    }
}

// The air handlers, sixteen a page; the pages end with the last unit.
void Alarm_cfg_hvac_menu_init()
{
    Set_per_page_to_16();
    Cut_next_page_at_end(16, int(Db_getval(hvac_num_of_ahu)));
}

void Network_alarm_log_init()
{
    Set_per_page_to_4();
    if (!Is_gateway_mode() || previous_screen == current_screen) return;
    static const uint16_t pnums[] = {alog_network_index, alog_network_count, alog_network_data};
    Request_unit_params(pnums, uint8_t(sizeof pnums), uint8_t(this_38_addr), 180);
}

void Reset_list_fields() { Db_default_prefix("list_"); }
