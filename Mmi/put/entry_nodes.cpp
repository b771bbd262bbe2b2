// Entry functions of the schedule screens and of the node lists: the page size of each list
// and its page count (`total_pages`), the rows of the unknown-node list, the nodes of the
// generic-device sub-network ordered by address and the I/O modules of the QR7 grid.
//
// Lists of list_arg1 count their elements from 0 (database index 1).
#include <algorithm>

#include "Database/catalogue/catalogue.h"
#include "Database/engine_types.h"
#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/put/exit_functions.h"
#include "Mmi/put/entry_family.h"
#include "Mmi/put/entry_gn_screens.h"
#include "Mmi/screen_lists.h"
#include "Mmi/screens.h"
#include "Database/param_info.h"
#include "Mmi/put/entry_point_lists.h"
#include "Mmi/put/puts_gn_schedules.h"
#include "Database/board_points.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/value_format.h"
#include "ids/screens.h"
#include "kernel/system.h"
#include "network/network.h"

namespace {

constexpr int32_t UNKNOWN_BOARD_TYPE = 255;
constexpr int32_t NODE_ROWS = 120;
constexpr int32_t LIST_ROWS = 600;
constexpr int32_t HOLIDAY_SETS = 8;
constexpr int32_t SCHEDULES_PER_PAGE = 15;
constexpr int32_t HOLIDAYS_PER_PAGE = 3;
constexpr int32_t GENERIC_SUBNET = 18;
constexpr int32_t QR7_SUBNET = 16;
constexpr int32_t NO_INDEX = 255;
constexpr int32_t XJT_POINT_TYPE = 20;
constexpr int32_t MAX_MODULE = 99;
constexpr int32_t NODES_PER_PAGE = 12;
constexpr uint8_t NODE_POINT_TYPE = 16;
constexpr uint16_t PACK_CATEGORY_BIT = 0x0002;
constexpr int LIST_BYTES = 256;
constexpr int32_t ADDRESS_TAKEN = 1000;  // above every node address
constexpr int32_t NODE_CHOICE_PER_PAGE = 13;  // the copy, initialise and upload lists
constexpr int32_t RESCAN_NODES_PER_PAGE = 15;
constexpr size_t MAX_COMPARED_BYTES = 100000;

// The ticks of a node list start empty when the list is opened from another screen. A tick
// asks for a redraw that builds the screen again, and paging back to the first page returns to
// the same screen: neither clears what the user ticked.
bool Opened_afresh() { return page_num == 1 && current_screen != previous_screen; }

int32_t Node_count() { return std::clamp<int32_t>(Db_getval(ndb_no_nodes), 0, NODE_ROWS); }

// Element e (from 0) of list_arg1.
void Set_arg1(int32_t e, int32_t value) { Db_putval(value, list_arg1, e + 1); }

int32_t Pages(int32_t items, int32_t per_page) { return items <= 0 ? 0 : (items + per_page - 1) / per_page; }

// A node drives a case schedule when its description slot is no pack device.
bool Not_a_pack_device(int node)
{
    const device_slot* slot = Device_slot(int(Db_getval(octl_generic_file_idx, BPINDEX, node)));
    return slot && (slot->category & PACK_CATEGORY_BIT) == 0;
}

// Stores the nodes a node list keeps (element 0 the count) as the list its lines read, with
// the same nodes in the second list (the rest of it cleared), the count and the page count. The
// page-down key goes on to the last node and no further.
void Store_node_choice(const uint8_t* list)
{
    Store_point_list(list);
    for (int k = 0; k < LIST_ROWS; ++k) Db_putval(k <= list[0] ? list[k] : 0, list_mmi_bp2, k + 1);
    Db_putval(list[0], list_count);
    total_pages = Pages(list[0], NODE_CHOICE_PER_PAGE);
    Cut_next_page_at_end(NODE_CHOICE_PER_PAGE, list[0]);
}

// The nodes offered for initialisation or upload: every generic-device node with an address
// and a description slot; the selected node is pre-chosen when the list put asked for it.
void Prepare_node_choice(uint16_t chosen, uint16_t type_n_count, uint8_t& check_flag)
{
    if (Opened_afresh()) {
        Gl_putval(0, chosen, BPINDEX, RANGE, 1, int(NODE_ROWS));
        Db_putval(0, list_dim1);
    }
    ask_upload = 0;
    cur_dim.index[DIM_SECT] = 1;
    Set_per_page_to_13();
    Build_bdpt_list_by_name(NODE_POINT_TYPE, "", 0, false);
    Db_putval(0, type_n_count);
    const int selected = int(cur_dim.index[DIM_OCTL]);
    uint8_t list[LIST_BYTES] = {};
    const int listed = std::clamp<int>(Db_getval(list_mmi_bp, 1), 0, LIST_BYTES - 1);
    for (int k = 1; k <= listed; ++k) {
        const int node = int(Db_getval(list_mmi_bp, k + 1));
        bp_addr a{};  // a node's address is the node part of its point number
        Bp_from_bpidx(&a, NODE_POINT_TYPE, uint8_t(node));
        if (a.node == 0 || !Device_slot(int(Db_getval(octl_generic_file_idx, BPINDEX, node)))) continue;
        list[++list[0]] = uint8_t(node);
        if (check_flag && node == selected) Gl_putval(node, chosen, BPINDEX, int(list[0]));
    }
    Db_putval((Db_getval(type_n_count) & 0xFF) | (int32_t(list[0]) << 8), type_n_count);
    Store_node_choice(list);
    check_flag = 0;
}

// Whether byte b occurs in the stored values of the parameter named by mmi_cells cell 0, from
// its first element to the start of its last; a cell that names no known parameter compares
// with nothing.
bool Stored_in_compared_param(uint8_t b)
{
    const int pnum = int(mmi_cells[0]);
    void* first = nullptr;
    if (Db_pinfo(16, pnum, &first) != 0 || first == nullptr) return false;
    const uint8_t* from = static_cast<const uint8_t*>(first);
    const uint8_t* to = Db_elem_addr(Db_pidx(pnum));
    if (to == nullptr || to < from || size_t(to - from) > MAX_COMPARED_BYTES) return false;
    return std::find(from, to + 1, b) != to + 1;
}

}  // namespace

void Init_copy_node_list()
{
    if (Opened_afresh()) {
        Gl_putval(0, list_enable, RANGE, 1, int(LIST_ROWS));
        Db_putval(0, list_dim1);
    }
    ask_upload = 0;
    cur_dim.index[DIM_SECT] = 1;
    Set_per_page_to_13();
    Build_bdpt_list_by_name(NODE_POINT_TYPE, "", 0, false);
    const int selected = int(cur_dim.index[DIM_OCTL]);
    const int32_t slot = Db_getval(octl_generic_file_idx, BPINDEX, selected);
    uint8_t list[LIST_BYTES] = {};
    const int listed = std::clamp<int>(Db_getval(list_mmi_bp, 1), 0, LIST_BYTES - 1);
    for (int k = 1; k <= listed; ++k) {
        const int node = int(Db_getval(list_mmi_bp, k + 1));
        if (node == selected) continue;
        // A node described by another slot cannot take this node's configuration.
        const int32_t its_slot = Db_getval(octl_generic_file_idx, BPINDEX, node);
        if (its_slot != 0 && its_slot != slot) continue;
        if (!Stored_in_compared_param(uint8_t(node))) continue;
        list[++list[0]] = uint8_t(node);
    }
    Store_node_choice(list);
}

void Init_rscn_SNMP_node_list()
{
    Set_per_page_to_15();
    const int32_t nodes = std::clamp<int32_t>(Db_getval(smgt_rscn_tot_nodes, 1), 0, LIST_BYTES - 1);
    Db_putval(nodes, list_mmi_bp, 1);
    Db_putval(nodes, list_count);
    total_pages = Pages(nodes, RESCAN_NODES_PER_PAGE);
    // The user's selection is taken from the configured nodes once, on arrival; a redraw of
    // the page keeps what was edited since.
    if (!first_entry_into_page) return;
    int n = 0;
    for (int k = 1; k <= SNMP_SELECT_SLOTS; ++k) {
        const int32_t a = Db_getval(smgt_cfged_node_addr, k);
        if (a != SNMP_SELECT_FREE) cfg_snmps[n++] = uint8_t(a);
    }
    while (n < SNMP_SELECT_SLOTS) cfg_snmps[n++] = SNMP_SELECT_FREE;
}

void Rescan_doit()
{
    if (!send_rescan_msg) return;
    send_rescan_msg = 0;
    // Back from the scan result, where the rescanned controllers are ticked.
    const screen_rec* scan_result = Get_screen_rec(SCN_08_0509);
    if (previous_screen == nullptr || scan_result == nullptr || previous_screen->group != scan_result->group ||
        previous_screen->number != scan_result->number)
        return;
    if (const screen_rec* dialog = Get_screen_rec(SCN_99_0206)) Open_dialog(dialog, 0);
}

void Init_GSP_list()
{
    Set_per_page_to_15();
    total_pages = Pages(Db_getval(gsp_count), SCHEDULES_PER_PAGE);
}

// Three holidays a page. The rows are the configured holidays in order (row r of list_arg1
// names its holiday, list_count rows), and the page-down key stops at the last page, where the
// page-down hint is not shown.
void Init_holidays()
{
    Set_per_page_to_3();
    int32_t holidays = 0;
    int32_t rows = 0;
    for (int32_t k = 1; k <= HOLIDAY_SETS; ++k) {
        const int32_t set = std::max<int32_t>(Db_getval(syst_hol_config, k), 0);
        holidays += set;
        if (set != 0) Db_putval(k, list_arg1, ++rows);
    }
    Db_putval(rows, list_count);
    total_pages = Pages(holidays, HOLIDAYS_PER_PAGE);
    Cut_next_page_at_end(HOLIDAYS_PER_PAGE, holidays);
    if (screen_copy.next_page != 0) return;
    for (int i = 0; i < int(screen_copy.field_count) && i < SCREEN_FIELD_MAX; ++i)
        if (Gef_is(v_fld[i].gef, Get_pagedown_indicator)) v_fld[i].vif = COND_NOT_SHOWN;
}

void Init_unknown_node_id()
{
    page_offset = 0;
    flds_per_page = 1;
    // A node count beyond the node table is cut to it.
    const int32_t nodes = Node_count();
    int32_t count = 0;
    for (int32_t j = 0; j < nodes && count < LIST_ROWS; ++j)
        if (Db_getval(ndb_board_type, j + 1) == UNKNOWN_BOARD_TYPE) Db_putval(j, list_arg1, ++count);
    Db_putval(count, list_count);
}

void Init_GN_Grid()
{
    Set_per_page_to_16();
    const int32_t nodes = Node_count();
    int32_t count = 0;
    int32_t nodes_found[NODE_ROWS];
    int32_t keys[NODE_ROWS];
    for (int32_t i = 0; i < nodes; ++i) {
        if (Db_getval(ndb_subnet, i + 1) != GENERIC_SUBNET) continue;
        nodes_found[count] = i;
        keys[count] = Db_getval(ndb_addr, i + 1);
        ++count;
    }
    // Ascending by address; equal addresses keep their node order.
    for (int32_t k = 0; k < count; ++k) {
        int32_t best = -1;
        for (int32_t j = 0; j < count; ++j)
            if (keys[j] < ADDRESS_TAKEN && (best < 0 || keys[j] < keys[best])) best = j;
        if (best < 0) break;
        keys[best] = ADDRESS_TAKEN;
        Set_arg1(k + 1, nodes_found[best]);
    }
    Set_arg1(0, count);
    Db_putval(count, list_count);
}

void Init_QR7_Grid()
{
    Set_per_page_to_16();
    // A controller without I/O hardware (CPU type 0) keeps no node indexes of its own: its
    // modules are those with points. The index table itself is left as it is, since the
    // duplicate-address checks, the dew-point broadcast and the status lists read it.
    const bool own_indexes = !(unit_type == UNIT_CONTROLLER && Db_getval(syst_38_cpu_type) == 0);
    int32_t count = 0;
    for (int32_t n = 1; n <= MAX_MODULE; ++n) {
        const bool indexed = own_indexes && Db_getval(ndb_node_to_idx, QR7_SUBNET + 1, n) != NO_INDEX;
        if (Db_getval(dbsy_point_count, 2, XJT_POINT_TYPE + 1, n) == 0 && !indexed) continue;
        Set_arg1(count + 1, n);
        ++count;
    }
    Db_putval(count, list_count);
}

void Init_GSP_node_list()
{
    Set_per_page_to_12();
    const int32_t usage = Db_getval(gsp_usage, int(cur_dim.index[DIM_GSP]));
    int32_t count = 0;
    if (usage == 2) {
        count = Build_bdpt_list_by_name(NODE_POINT_TYPE, "RK|SG|AH", 0, false);
    } else if (usage == 1 || (usage >= 3 && usage <= 5)) {
        Build_bdpt_list_by_name(NODE_POINT_TYPE, "RK|SG", 0, false);
        uint8_t list[LIST_BYTES] = {};
        const int listed = std::clamp<int>(Db_getval(list_mmi_bp, 1), 0, LIST_BYTES - 1);
        for (int k = 1; k <= listed; ++k) {
            const int node = int(Db_getval(list_mmi_bp, k + 1));
            if (Not_a_pack_device(node)) list[++list[0]] = uint8_t(node);
        }
        Store_point_list(list);
        count = list[0];
    } else {
        count = Build_bdpt_list_by_name(NODE_POINT_TYPE, "", 0, false);
    }
    Db_putval(count, list_count);
    total_pages = Pages(count, NODES_PER_PAGE);
}

void Init_sched_detail()
{
    Db_putval(0, list_dim1);
    Init_GSP_node_list();
}

void Init_init_node_list() { Prepare_node_choice(octl_init_list, octl_init_type_n_count, init_check_flag); }

void Init_upload_node_list() { Prepare_node_choice(octl_upload_list, octl_upload_type_n_count, upload_check_flag); }
