// Conditions of the list screens that belong to no plant element: page tests, the generic list
// of a list screen, the point list, the network alarm log, the local alarm log and the alarm
// configuration lists, history display lines, system tests (master unit, supervisor, back
// door, build kind), and the energy-meter and demand-limiting lines.
//
// Many of them stop or set the next-page key of the shown screen (its next-page link);
// Alarm_count_QR7 also selects the node it counts for (cur_dim[OCTL]). Every list index is checked against its list, so a
// line beyond a list hides instead of reading outside it.
#include <cstdint>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/history.h"
#include "network/network.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/menus/conditions_common.h"
#include "Mmi/screen_lists.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "alarms/alarms.h"
#include "ids/screens.h"
#include "kernel/system.h"
#include "site/energy.h"

namespace {

constexpr int RING_SLOTS = 100;           // positions of the alarm log and the network log
constexpr int CONFIG_ENTRIES = 500;       // alarm configuration entries (acfg_)
constexpr int LIST_ENTRIES = 600;         // entries of the generic list (list_)
constexpr int LOGGED_POINTS = 600;
constexpr int HIST_DISPLAY_SLOTS = 5;
constexpr int32_t NO_CONFIG = 0xFFFF;     // an alarm setting without configuration entry
constexpr uint8_t CLEARED_LIST = 255;     // list_dim1 of the list of cleared alarms
constexpr uint8_t NET_STATE_BYTE = 4;     // the state byte of a network log entry (1-based)

// A network log page: the number field its screen carries in the original numbering, and its
// own id, which is also its next page (the same log, further on).
struct net_log_page {
    uint16_t number;
    uint16_t next;
};
constexpr net_log_page NET_LOG_PAGES[] = {{402, SCN_NETWORK_ALARM_LOG_2}, {403, SCN_NETWORK_ALARM_LOG_3}, {404, SCN_NETWORK_ALARM_LOG_4}};

uint8_t Yes(bool b) { return b ? 1 : 0; }

// A list line whose end stops the next-page key.
uint8_t List_line_or_stop(int32_t count, int32_t item)
{
    if (count >= item) return 1;
    Cond_end_of_list();
    return 0;
}

// ---- generic list (elements from 1) ----

int32_t List_count_value() { return Db_getval(list_count); }
bool In_list(int32_t k) { return k >= 1 && k <= LIST_ENTRIES && k <= List_count_value(); }
int32_t List_at(uint16_t pnum, int32_t k) { return k >= 1 && k <= LIST_ENTRIES ? Db_getval(pnum, k) : 0; }

// ---- the alarm log ring ----

// Position of the i-th step of the ring walk (newest first) from position `start`.
int Ring_back(int pos) { return pos == 0 ? RING_SLOTS - 1 : pos - 1; }
int Ring_first() { return Ring_back(int(Db_getval(alog_cursor)) % RING_SLOTS); }
int32_t Ring_steps() { return Db_getval(alog_count) < RING_SLOTS ? Db_getval(alog_count) : RING_SLOTS; }
int32_t Ring(uint16_t pnum, int pos) { return Db_getval(pnum, pos + 1); }

// Whether ring position pos is shown in the list the screen was built for.
bool Shown_state(int pos)
{
    if (Db_getval(list_dim1) == CLEARED_LIST) return Ring(alog_secs_cleared, pos) != 0 && Ring(alog_status, pos) == 0;
    return Ring(alog_status, pos) == 1;
}

const alarm_type_rec* Type_rec(int32_t type) { return Alarm_type_valid(type) ? &alarm_types[type] : nullptr; }

// Whether a log entry passes the configuration filter of the log lists.
bool Passes_config_filter(int pos)
{
    switch (Ring(alog_class, pos)) {
    case 12: case 16: case 19: case 20: case 21: case 22: case 24: case 25: case 26: return true;
    default: break;
    }
    const alarm_type_rec* t = Type_rec(Ring(alog_lookup, pos));
    if (t && t->test_kind == 13) return true;
    const int32_t k = Ring(alog_config_index, pos);
    if (k < 0 || k >= CONFIG_ENTRIES) return false;
    const int32_t enable = Db_getval(acfg_enable, k + 1);
    return enable != 0 && enable != 255;
}

// Counts the ring entries in the shown state that pass test, walking newest first.
template <typename Test>
int32_t Count_ring(Test test)
{
    int32_t n = 0;
    int pos = Ring_first();
    for (int32_t i = 0; i < Ring_steps(); ++i, pos = Ring_back(pos)) {
        if (Shown_state(pos) && test(pos)) ++n;
    }
    return n;
}

// ---- the network alarm log ----

enum class net_state { active, acknowledged, cleared };

bool Net_row_is(int row, net_state want)
{
    const int32_t s = Db_getval(alog_network_data, row + 1, NET_STATE_BYTE);
    switch (want) {
    case net_state::active: return (s & 1) != 0 && (s & 2) == 0;
    case net_state::acknowledged: return (s & 2) != 0;
    case net_state::cleared: return s == 0;
    }
    return false;
}

int32_t Net_count() { return Db_getval(alog_network_count) < RING_SLOTS ? Db_getval(alog_network_count) : RING_SLOTS; }

// Whether the network log holds an n-th entry of the wanted state (n the line's item), walking
// the rows newest first.
uint8_t Have_nth_network_alarm(net_state want)
{
    if (!Have_a_network_alarm()) return 0;
    const int32_t n = Cond_paged_item(flds_per_page);
    int row = Ring_back(int(Db_getval(alog_network_index)) % RING_SLOTS);
    int32_t found = 0;
    for (int32_t i = 0; i < Net_count(); ++i, row = Ring_back(row)) {
        if (Net_row_is(row, want) && ++found == n) return 1;
    }
    return 0;
}

// ---- history display ----

// The display points of the current view that are digital (or analog) logged points.
int32_t Hist_display_points(bool digital)
{
    const int32_t view = Db_getval(hist_disp_auto_view) != 0 ? 1 : 0;
    int32_t n = 0;
    for (int i = 1; i <= HIST_DISPLAY_SLOTS; ++i) {
        const auto c = uint16_t(Db_getval(hist_disp_dp, i, view + 1));
        if (c == 0 || c > LOGGED_POINTS) continue;
        const int32_t type = Db_getval(hist_ldp_node_type, int(c));
        if ((type == 0 || type == 1) == digital) ++n;
    }
    return n;
}

// ---- miscellaneous point alarms ----

int32_t Misc_node_type() { return List_at(list_nodetype, 1); }

// ---- alarm type list ----

struct alarm_list_entry {
    bool ok;      // in the list, with a known type
    int32_t type;
    uint8_t delay;
    uint8_t sub;
    uint8_t fixed;
};

alarm_list_entry Alarm_list_entry()
{
    // Every listed alarm counts, whatever its action: an alarm that is disabled must still show
    // its line, or it could never be enabled again.
    const int32_t k = Cond_paged_item(flds_per_page);
    alarm_list_entry e{};
    if (!In_list(k)) return e;
    e.type = List_at(list_lkup, k);
    const alarm_type_rec* t = Type_rec(e.type);
    if (!t) return e;
    e.ok = true;
    e.delay = t->value_kind;
    e.sub = t->point_type;
    e.fixed = t->fixed_setting;
    return e;
}

// ---- point references ----

// Whether the point that reference pnum names at the current selection has a stored point
// number (parameter 0 stands for the first standard parameter of the point's type).
bool Has_point_number(uint16_t pnum)
{
    if (pnum == 0) return false;
    const int32_t number = Db_getval(0, pnum, DIMLIST, &cur_dim);
    return last_get_err == AOK && number != 0;
}

int32_t Meter_kind() { return Cond_value(emon_is_an_emon); }

}  // namespace

// ---- pages, generic lists and grid cells ----

uint8_t Not_first_page() { return Yes(page_num != 1); }
uint8_t First_or_second_page() { return Yes(page_num < 3); }
uint8_t More_phone_numbers() { return First_or_second_page(); }
uint8_t More_ip_networks() { return Yes(page_num < 4); }
uint8_t Cell_has_data()
{
    const int32_t o = Cond_offset();
    return Yes(o < MMI_CELL_COUNT && mmi_cells[o] != 0);
}
uint8_t Ready_for_are_you_sure() { return Yes(uint8_t(mmi_cells[0]) != 0); }
uint8_t Single_digit() { return Yes(Db_getval(global_v_fld->pnum, int(global_v_fld->b), Cond_offset()) < 10); }
uint8_t Allow_by_param_num() { return Yes(Db_getval(global_v_fld->pnum, DIMLIST, &cur_dim) > 0); }
uint8_t Allow_by_param_num_not() { return Yes(!Allow_by_param_num()); }
uint8_t Allow_by_param_num_via_list_bpidx()
{
    return Yes(Db_getval(global_v_fld->pnum, BPINDEX, List_at(list_bpindex, 1)) >= Cond_offset());
}
// The line's parameter with its first index taken from the line (b) and the others from the
// current selection.
uint8_t Has_a_value_more_than_zero()
{
    const uint16_t pnum = global_v_fld->pnum;
    const int p = Db_pidx(pnum);
    if (p < 0) return 0;
    dimension_list dims = cur_dim;
    if (pdef[p].dim_count > 0) dims.index[pdef[p].dim_ids[0]] = global_v_fld->b;
    return Yes(Db_getval(pnum, DIMLIST, &dims) > 0);
}
// The alarm types of a list and the configured alarms share the pages of Alarm Configuration
// and of a single rack's alarm list: the pages go on while either list has entries left.
static int32_t Configured_alarms()
{
    int32_t c = 0;
    for (int k = 1; k <= CONFIG_ENTRIES; ++k) {
        const int32_t e = Db_getval(acfg_enable, k);
        if (e != 0 && e != 255) ++c;
    }
    return c;
}
static bool Alarm_lists_share_pages()
{
    const uint16_t id = Cond_shown_screen();
    return id == SCN_ALARM_CONFIGURATION || id == SCN_RS_CNFG_ALRM_MENU;
}
static uint8_t Shared_list_line_or_stop(int32_t count, int32_t other_count, int32_t item)
{
    if (count >= item) return 1;
    const int32_t page_end = (int32_t(Get_page_index()) + 1) * int32_t(flds_per_page);
    if (other_count <= page_end) Cond_end_of_list();
    return 0;
}

uint8_t List_count()
{
    const int32_t item = Cond_paged_item(flds_per_page);
    if (!Alarm_lists_share_pages()) return List_line_or_stop(List_count_value(), item);
    return Shared_list_line_or_stop(List_count_value(), Configured_alarms(), item);
}
uint8_t List_enable()
{
    const int32_t n = Cond_paged_item(flds_per_page);
    if (n > List_count_value()) {
        Cond_end_of_list();
        return 0;
    }
    return Yes(List_at(list_enable, n) != 0);
}
uint8_t Not_scanning() { return Yes(Db_getval(syst_io_network_status) == 255); }
uint8_t List_not_scanning() { return Yes(List_count_value() >= Cond_paged_item(flds_per_page) && Not_scanning()); }
// The controllers the last rescan found, as Units Online lists them: its own count, never the
// list another screen prepared.
namespace {
int32_t Rescanned_controllers() { return Db_getval(smgt_rscn_tot_nodes, 1); }
}  // namespace
uint8_t Snmp_list_node_config_enable()
{
    const int32_t n = Cond_paged_item(flds_per_page);
    return Yes(n >= 1 && n <= Rescanned_controllers() && Db_getval(smgt_qmc_select_node, n) != 0 &&
               Db_getval(smgt_qmc_detected_ip, n, 2) != 0);
}

// ---- point list, evaporator list, units and duplicates ----

uint8_t Have_a_bdpt() { return Yes(bdpt_list_len >= Cond_page_item(flds_per_page)); }
uint8_t Have_an_qrc38() { return Yes(Db_getval(syst_num_of_qrc38s) >= Cond_page_item(flds_per_page)); }
// Units Online lists the units and the rescanned controllers side by side, a page of each at a
// time: the page-down key leads to the next page of the screen while either list has entries
// past this page.
uint8_t Have_more_qrc38s()
{
    const int32_t shown = page_num * flds_per_page;
    const bool more = flds_per_page > 0 && (shown < Db_getval(syst_num_of_qrc38s) || shown < Rescanned_controllers());
    Cond_set_next_page(more ? SCN_UNITS_ONLINE : 0);
    return Yes(more);
}
uint8_t First_case_on_circuit()
{
    if (Cond_page_item(flds_per_page) > bdpt_list_len) return 0;
    const int32_t k = Cond_paged_item(flds_per_page);
    return Yes(k >= 1 && k <= bdpt_list_len && bdpt_list[k - 1].kind == 1);
}
uint8_t Have_more_service_pages()
{
    if (page_num * flds_per_page < bdpt_list_len) return 1;
    Cond_end_of_list();
    return 0;
}
uint8_t Number_of_evaporators() { return Yes(Cond_paged_item(10) < evap_num); }
uint8_t Number_of_duplicates() { return Yes(Number_of_duplicate_addresses() >= Cond_paged_item(12)); }

// ---- network alarm log ----

uint8_t Have_a_network_alarm() { return Yes(Db_getval(alog_network_count) >= Cond_paged_item(flds_per_page)); }
uint8_t Have_an_active_network_alarm() { return Have_nth_network_alarm(net_state::active); }
uint8_t Have_an_acknowleged_network_alarm() { return Have_nth_network_alarm(net_state::acknowledged); }
uint8_t Have_a_cleared_network_alarm() { return Have_nth_network_alarm(net_state::cleared); }
// Whether entries of the shown log page's state remain for a next page; sets the link to the
// next page or clears it. The page is known by its number field or by its screen id (the
// screen files number these screens by group); any other screen has no next page.
uint8_t Have_more_network_alarm_pages()
{
    static constexpr net_state states[] = {net_state::active, net_state::acknowledged, net_state::cleared};
    for (int s = 0; s < 3; ++s) {
        if (screen_copy.number != NET_LOG_PAGES[s].number && Cond_shown_screen() != NET_LOG_PAGES[s].next) continue;
        int32_t count = 0;
        for (int row = 0; row < Net_count(); ++row) count += Net_row_is(row, states[s]) ? 1 : 0;
        const bool more = page_num * flds_per_page < count;
        Cond_set_next_page(more ? NET_LOG_PAGES[s].next : 0);
        return Yes(more);
    }
    Cond_end_of_list();
    return 0;
}

// ---- system and history ----

uint8_t Is_master() { return Yes(this_38_addr == 0); }
uint8_t Is_master_and_no_logger() { return Yes(this_38_addr == 0 && Db_getval(acfg_logger) == 0); }
uint8_t Is_windows() { return 1; }
uint8_t Is_real_38() { return 0; }
uint8_t Is_development_code() { return 0; }
uint8_t Is_tradeshow_code() { return 0; }
uint8_t Supervisor() { return Yes(Db_getval(syst_auth_level, int(this_uconn)) == 0); }
uint8_t Is_back_door_closed() { return Yes(back_door_open == 0); }
uint8_t Database_loaded_from_QRA_47() { return Yes(Db_getval(syst_load_time) != 0); }
uint8_t Is_any_hist_to_retrieve() { return Yes(Db_getval(hist_num_of_ldps) != 0); }
uint8_t Have_hist_configured() { return Is_any_hist_to_retrieve(); }
uint8_t Have_hist_and_supervisor() { return Yes(Have_hist_configured() && Supervisor()); }
uint8_t Auto_history_display() { return Yes(History_contains(SCN_HISTORY_MENU) && Db_getval(hist_disp_auto_view) != 0); }
uint8_t Num_hist_display_analog() { return Yes(Hist_display_points(false) >= Cond_offset()); }
uint8_t Num_hist_display_digital() { return Yes(Hist_display_points(true) >= Cond_offset()); }

// ---- alarm log and alarm configuration ----

uint8_t Alarm_count()
{
    return List_line_or_stop(Count_ring(Passes_config_filter), Cond_paged_item(flds_per_page));
}
// Alarm lines of one networked node: the node of the shown pack or case becomes the current
// node (cur_dim[OCTL]); its own alarms and the alarms of its device count.
uint8_t Alarm_count_QR7()
{
    const uint16_t ref = History_contains(SCN_PACK_OVERVIEW) ? rfgn_pack : rfgn_addr;
    bp_addr node{};
    if (Bp_addr_get(&node, ref, DIMLIST, &cur_dim) != AOK) std::memset(&node, 0, sizeof node);
    cur_dim.index[DIM_OCTL] = node.bpidx;
    const int32_t bpidx = node.bpidx;
    const int32_t number = node.number;
    int32_t n = Count_ring([&](int pos) {
        return Ring(alog_lookup, pos) == 69 && Ring(alog_arg1, pos) == 17 && Ring(alog_arg2, pos) == number;
    });
    n += Count_ring([&](int pos) { return Ring(alog_class, pos) == 26 && Ring(alog_arg1, pos) == bpidx; });
    return List_line_or_stop(n, Cond_paged_item(flds_per_page));
}
// The transmission log pages to its oldest entry: the page that shows it is the last, also
// when it is full.
uint8_t Alarm_tx_count()
{
    const int32_t count = Db_getval(almi_count);
    const int32_t item = Cond_paged_item(flds_per_page);
    if (flds_per_page > 0 && count <= item - Cond_offset() + flds_per_page) Cond_end_of_list();
    return List_line_or_stop(count, item);
}
uint8_t Alarm_cfg_count()
{
    const int32_t item = Cond_paged_item(flds_per_page);
    if (!Alarm_lists_share_pages()) return List_line_or_stop(Configured_alarms(), item);
    return Shared_list_line_or_stop(Configured_alarms(), List_count_value(), item);
}
uint8_t Alarm_list_item_disabled()
{
    const alarm_list_entry e = Alarm_list_entry();
    if (!e.ok || (e.sub == 12 && e.delay == 2)) return 0;
    return Yes(e.fixed != 1);
}
uint8_t Alarm_list_item_disabled_or_cycle()
{
    const alarm_list_entry e = Alarm_list_entry();
    return Yes(e.ok && e.delay != 1 && e.delay != 2);
}
uint8_t Alarm_list_item_disabled_or_float()
{
    const alarm_list_entry e = Alarm_list_entry();
    return Yes(e.ok && e.delay != 0 && e.delay != 2);
}
uint8_t Alarm_list_item_disabled_or_digi()
{
    const alarm_list_entry e = Alarm_list_entry();
    if (!e.ok || e.fixed == 1) return 0;
    const bool digital = e.sub == 2 || e.sub == 3 || (e.sub == 6 && e.type != 224) ||
                         ((e.sub == 12 || e.sub == 5) && e.delay == 0);
    return Yes(digital || e.delay == 1);
}
uint8_t Alarm_list_item_disabled_or_anlg()
{
    const alarm_list_entry e = Alarm_list_entry();
    return Yes(e.ok && e.fixed != 1 && (e.sub == 0 || e.sub == 1) && e.delay != 1);
}
uint8_t Alarm_misc_cfg_OI_or_SI()
{
    const int32_t t = Misc_node_type();
    return Yes(t == 0 || t == 2);
}
// The list of a miscellaneous point's row o: its slot and, for a device node, whether the row
// is of the node's second list (a case controller's defrost temperature alarms).
struct misc_row {
    int32_t slot;
    bool second;
};
misc_row Misc_row(int32_t o)
{
    const int32_t type = List_at(list_lkup, o);
    const int32_t slot = o >= 1 && o <= Db_getval(list_count) ? List_at(list_arg2, o) : 0;
    return {slot > 0 ? slot : o, Misc_node_type() == 4 && (type == MISC_SECOND_LIST_TYPE || type == MISC_SECOND_LIST_TYPE + 1)};
}
uint8_t Alarm_misc_cfg_count()
{
    const int32_t point = List_at(list_bpindex, 1);
    const misc_row row = Misc_row(Cond_offset());
    int32_t count = 0;
    switch (Misc_node_type()) {
    case 0: case 1: count = Db_getval(digi_alarm_count, BPINDEX, point); break;
    case 2: case 3: count = Db_getval(anlg_alarm_count, BPINDEX, point); break;
    case 4: count = Db_getval(row.second ? octl_alarm_count2 : octl_alarm_count, BPINDEX, point); break;
    default: return 0;
    }
    return Yes(count >= row.slot);
}
uint8_t Alarm_misc_cfg_count_and_alloc()
{
    const int32_t o = Cond_offset();
    if (o < 1 || o > Db_getval(list_count)) return 0;  // a line past the list has no slot to read
    const int32_t p = List_at(list_bpindex, o);
    const int32_t a = List_at(list_arg2, o);
    uint16_t index_pnum = 0;
    switch (Misc_node_type()) {
    case 0: case 1: index_pnum = almm_digi_alarm_index; break;
    case 2: case 3: index_pnum = almm_anlg_alarm_index; break;
    case 4: index_pnum = Misc_row(o).second ? almm_octl_alarm_index2 : almm_octl_alarm_index; break;
    default: return 0;
    }
    const int32_t v = Db_getval(index_pnum, p, a);
    return Yes(Alarm_misc_cfg_count() && List_at(list_enable, o) != 0 && v != NO_CONFIG);
}
uint8_t Alarm_misc_cfg_show_cycles()
{
    const alarm_type_rec* t = Type_rec(List_at(list_lkup, Cond_paged_item(flds_per_page)));
    return Yes(t && t->value_kind == 1 && Alarm_misc_cfg_count_and_alloc());
}
uint8_t Alarm_rfct_override_enabled() { return Cond_set(rfct_alarm_override_enabled); }
// Alarm lines of the current case, by line: each shows while its setting has a configuration.
uint8_t Alarm_38_case_enabled()
{
    const bool subcool = List_at(list_type, 1) == 1;
    auto configured = [](uint16_t pnum) { return Cond_value(pnum) != NO_CONFIG; };
    switch (Cond_offset()) {
    case 1: return Yes(configured(subcool ? almr_lo_subcool_temp : almr_lo_case_temp));
    case 2: return Yes(configured(subcool ? almr_hi_subcool_temp : almr_hi_case_temp));
    case 3: return Yes(configured(almr_lo_case_dual));
    case 4: return Yes(configured(almr_hi_case_dual));
    case 5: return Yes(configured(almr_box_door_open));
    case 6: return Yes(configured(almr_box_door_position));
    case 7:
        return Yes(configured(almr_hi_case_temp) || configured(almr_lo_case_temp) ||
                   configured(almr_hi_case_dual) || configured(almr_lo_case_dual));
    default: return 0;
    }
}
uint8_t Alarm_38_case_enabled_not_subcool()
{
    return Yes(Alarm_38_case_enabled() && Defrost_type() && List_at(list_type, 1) == 0);
}
uint8_t Alarm_38_case_enabled_dual_temp() { return Yes(Alarm_38_case_enabled() && Cond_set(rfct_dual_temp_enable)); }
uint8_t Alarm_qrc52_case_enabled()
{
    if (Cond_shown_screen() == SCN_ALARM_CFG_QR52X && Cond_value(rf52_num_of_qrc521s_in_circ) == 0) return 0;
    const int32_t node = List_at(list_bpindex, 1);
    switch (Cond_offset()) {
    case 1: return Yes(List_at(list_enable, 1) != 0 && Db_getval(alma_lo_case_temp, BPINDEX, node) != NO_CONFIG);
    case 2: return Yes(List_at(list_enable, 2) != 0 && Db_getval(alma_hi_case_temp, BPINDEX, node) != NO_CONFIG);
    case 11: return Yes(List_at(list_enable, 11) != 0 && Cond_value(almr_box_door_position) != NO_CONFIG);
    default: return 0;
    }
}
// The acknowledged line (o non-zero) or the not-acknowledged line (o 0) of the alarm detail.
uint8_t Alarm_acknowledged()
{
    const int32_t pos = Db_getval(alog_alarm_detail);
    if (!Alarm_slot_in_use(pos)) return 0;  // no alarm: nothing to acknowledge or show
    const int32_t a = Ring(alog_acknowledge, pos);
    return Yes(Cond_offset() != 0 ? a != 0 : a == 0);
}
uint8_t Alarm_OAB_on_unit() { return Yes(Db_getval(glob_oab_board, Cond_offset()) != 0); }
uint8_t Alarm_OAB_on_unit_and_oi_needed()
{
    return Yes(Db_getval(glob_oab_board, Cond_offset()) != 0 && Db_getval(glob_oab_enable_oi_needed, Cond_offset()) != 0);
}
uint8_t Alarm_test_selected() { return Cond_set(alms_test_alarm); }
uint8_t Alarm_test_day_select() { return Yes(Cond_set(alms_test_alarm) && Cond_set(acfg_test_select_days)); }
uint8_t Alarm_test_day_select_not() { return Yes(Cond_set(alms_test_alarm) && !Cond_set(acfg_test_select_days)); }
uint8_t Alarm_suspension_selected() { return Cond_set(acfg_suspend); }
// Always applies; on a list other than the cleared alarms, a line that has a log entry marks
// the screen to be left when the log changes (stored without a write hook).
// The cleared time under an alarm line: always shown. (Leaving the screen when the entry the
// line reads had cleared left Active Alarms at once on every opening while an alarm stood
// cleared and unacknowledged: the list never opened then.)
uint8_t Alarm_cleared() { return 1; }

// ---- energy meters and demand limiting ----

uint8_t Have_OCTL_addr() { return Yes(Has_point_number(global_v_fld->pnum)); }
uint8_t Number_of_emons() { return Yes(Db_getval(emon_num_of_meters) >= Cond_page_item(flds_per_page)); }
uint8_t Have_EMON_addr() { return Yes(This_emon_not_pulse_or_uwj_kw() && Has_point_number(emon_addr)); }
uint8_t No_emon_for_demand_limiting() { return Yes(Db_getval(dlim_use_emon) == 0); }
uint8_t This_emon_for_demand_limiting() { return Yes(Db_getval(dlim_use_emon) == cur_dim.index[DIM_EM]); }
uint8_t WNP_or_demand_limiting() { return Yes(This_emon_for_demand_limiting() || This_emon_is_a_wnplus()); }
uint8_t No_emon_or_this_emon() { return Yes(No_emon_for_demand_limiting() || This_emon_for_demand_limiting()); }
uint8_t This_emon_is_an_emon() { return Yes(Meter_kind() == 1); }
uint8_t This_emon_is_uwj_kw() { return Yes(Meter_kind() == 4); }
uint8_t This_emon_is_a_wnplus() { return Yes(Meter_kind() == 3); }
uint8_t This_emon_is_a_watt_node() { return Yes(Meter_kind() == 0 || Meter_kind() == 3); }
uint8_t This_emon_is_pulse_type() { return Yes(Meter_kind() == 2); }
uint8_t This_emon_is_pulse_or_uwj_kw() { return Yes(Meter_kind() == 2 || Meter_kind() == 4); }
uint8_t This_emon_not_pulse_or_uwj_kw() { return Yes(!This_emon_is_pulse_or_uwj_kw()); }
uint8_t Coupling_switch_enabled()
{
    return Yes(This_emon_for_demand_limiting() && Db_getval(dlim_coupling_switch_enable) != 0);
}
uint8_t Any_emon_days() { return Yes(uint8_t(Energy_stat_value(0)) != 0); }
uint8_t No_emon_days() { return Yes(!Any_emon_days()); }
