// Put functions of the device grids: the chosen overview cell or generic-node list entry
// becomes the selection (rack, suction group, circuit, evaporator, node and description slot)
// and leads to the matching detail screen; a value typed into a detail grid is written to the
// node; a few model and inverter choices are stored as they are.
#include <cstdint>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/get/gets_device_grids.h"
#include "Mmi/grid.h"
#include "Mmi/history.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/put/puts_gn_writes.h"
#include "Mmi/msg_line.h"
#include "Mmi/put/put_family.h"
#include "Mmi/screens.h"
#include "ids/field_phrases.h"
#include "ids/screens.h"
#include "kernel/router.h"
#include "Mmi/menus/generic_screens.h"
#include "network/network.h"

namespace {


constexpr int32_t MODEL_QMC604 = 3;
constexpr int MAX_NODES = 120;
constexpr int RACKS = 5;
constexpr int SUCTION_GROUPS = 5;
constexpr int CASES = 15;
constexpr int TYPE_OWN_CIRCUIT = 0;

// Returns 0 both when the address lookup fails and when the address type is BP_INVALID, so callers
// can treat 0 as "no node here".
template <class... I>
int Node_of(uint16_t ref, I... idx)
{
    bp_addr a{};
    if (Bp_addr_get(&a, ref, idx...) != AOK || a.type == BP_INVALID) return 0;
    return a.bpidx;
}

// Nodes outside 1 to 120 give slot 0 without a database read, which lets callers pass the 0 from
// Node_of straight in.
int Slot_of(int node) { return node > 0 && node <= MAX_NODES ? Db_getval(octl_generic_file_idx, BPINDEX, node) : 0; }

void Set_link(uint16_t screen) { global_v_fld->link = screen; }

// The selected cell of an active grid: its row record when the row is visible and the column
// one of the six; null otherwise.
const grid_row* Selected_cell(const grid_rec* g)
{
    if (!g || g->total_rows == 0) return nullptr;
    // Selected and top rows count over the whole list, while rows[] holds only the window: with
    // top row 10, selected row 12 is rows[2].
    const int r = g->selected_row - g->top_row;
    if (r < 0 || r >= g->visible_rows || r >= GRID_MAX_ROWS) return nullptr;
    if (g->cell_cursor < 0 || g->cell_cursor >= GRID_MAX_COLS) return nullptr;
    return &g->rows[r];
}

// Node and slot are set together so the two selections cannot point at different devices.
void Select_node(int node)
{
    cur_dim.index[DIM_OCTL] = node;
    cur_dim.index[DIM_DFILE] = Slot_of(node);
}

void Clear_group()
{
    group_selection = 0;
    pagebar.current_page = 0;
}

}  // namespace

void Disallow_QMC604()
{
    // The refused model is dropped silently: nothing is saved and no message is shown.
    if (line_value.value != MODEL_QMC604) Save_and_force();
}

void Select_refrig_inverter() { Save_and_force(); }
void Select_hvac_inverter() { Save_and_force(); }

// The line value is a zero-based position among the nodes that qualify, not a node number. The
// node is looked up first as a suction group's pack, then as a case address; if neither matches,
// the selection and screen stay as they were.
void Select_evap()
{
    int node = 0;
    for (int n = 1, count = 0; n <= MAX_NODES && node == 0; ++n) {
        const int slot = Slot_of(n);
        // Either of the two lowest category bits qualifies a node: category 5 passes (5 & 3 is 1),
        // category 4 does not.
        if (slot == 0 || (Db_getval(octl_generic_category, slot, 1) & 3) == 0) continue;
        // The count is compared before it is raised. If nodes 4, 7 and 9 qualify and the value is
        // 1, node 4 is tested as 0 and node 7 as 1, so 7 is taken.
        if (count++ == line_value.value) node = n;
    }
    if (node == 0) return;
    uint16_t target = 0;
    for (int g = 1; g <= SUCTION_GROUPS && target == 0; ++g) {
        if (Node_of(rfgn_pack, g) != node) continue;
        // For a pack the same number serves as rack and suction group.
        cur_dim.index[DIM_RK] = g;
        cur_dim.index[DIM_SG] = g;
        target = SCN_PACK_DETAIL_GRID;
    }
    if (target == 0) {
        int found_rk = 0, found_sg = 0, found_ct = 0, found_ca = 0;
        const int racks = Db_getval(refr_num_of_racks);
        for (int rk = 1; rk <= RACKS && rk <= racks; ++rk) {
            for (int k = 1; k <= SUCTION_GROUPS; ++k) {
                const int sg = Db_getval(refr_sctn_grp_index, rk, k);
                // An entry outside 1 to 5 is skipped before it can be used as an index for the
                // circuit count.
                if (sg < 1 || sg > SUCTION_GROUPS) continue;
                const int circuits = Db_getval(rfct_num_of_circuits, sg);
                // The search does not stop at a hit, so if a node is found at several addresses
                // the last one stands.
                for (int ct = 1; ct <= circuits; ++ct)
                    for (int ca = 1; ca <= CASES; ++ca)
                        if (Node_of(rfgn_addr, sg, ct, ca) == node) found_rk = rk, found_sg = sg, found_ct = ct, found_ca = ca;
            }
        }
        if (found_sg == 0) return;
        cur_dim.index[DIM_RK] = found_rk;
        cur_dim.index[DIM_SG] = found_sg;
        cur_dim.index[DIM_CT] = found_ct;
        cur_dim.index[DIM_CA] = found_ca;
        target = SCN_EVAP_DETAIL_GRID;
    }
    // The screen is switched here directly, not through the field link, so the history, the screen
    // ids and the screen record are all set before the refresh draws.
    Clear_group();
    multi_evap_func = 0;
    History_back_to(target);
    pending_snum = target;
    current_screen_id = target;
    current_screen = Get_screen_rec(target);
    Raise_refresh_mode(REFRESH_REBUILD);
    update_qr7_now = 1;
    Refresh_screen();
}

void Save_grid_value()
{
    grid_rec* g = Get_current_grid();
    if (!g || g->total_rows == 0) return;
    const int r = g->selected_row - g->top_row;
    if (r < 0 || r >= GRID_MAX_ROWS) return;
    const int node = Grid_device_node();
    const int slot = Slot_of(node);
    if (node == 0 || slot == 0) return;
    const grid_row& row = g->rows[r];
    // A negative kind means the value was refused, and the function leaves before anything is
    // written to the node.
    const int kind = Grid_prepare_write(row.edit_kind[1], slot, row.value[1]);
    if (kind < 0) {
        Show_phrase_centered(FPH_Error);
        return;
    }
    Put_generic_device_value(nullptr, 0, kind, slot, row.value[1]);
    Raise_refresh_mode(REFRESH_ALL);
    Refresh_screen();
}

void Grid_set_evap_list_selection()
{
    grid_rec* g = Get_current_grid();
    const grid_row* row = Selected_cell(g);
    if (!row) {
        Set_link(0);
        return;
    }
    // The address comes from the first three columns' attributes, whichever column the cursor is
    // on.
    const int sg = row->cell_attr[0][0], ct = row->cell_attr[1][0], ca = row->cell_attr[2][0];
    cur_dim.index[DIM_SG] = sg;
    cur_dim.index[DIM_CT] = ct;
    cur_dim.index[DIM_CA] = ca;
    // When no rack is found, the earlier rack selection stays.
    if (const int rk = Rack_of_suction_group(sg); rk > 0) cur_dim.index[DIM_RK] = rk;
    if (Db_getval(rfct_type, sg, ct) == TYPE_OWN_CIRCUIT) {
        Set_link(SCN_OWN_CIRCUIT_STATUS);
        return;
    }
    // This lookup reads the address through cur_dim, so it must follow the assignments above.
    const int node = Node_of(rfgn_addr, DIMLIST, &cur_dim);
    if (node != 0) Select_node(node);
    group_selection = 0;
    // The count takes zero-based numbers: group 2, circuit 3 is passed as 1, 2. With several
    // evaporators the case index goes back to 1, but the node selected above remains that of the
    // chosen row.
    if (Circuit_evaporator_count(sg - 1, ct - 1, nullptr) > 1) {
        cur_dim.index[DIM_CA] = 1;
        Set_link(SCN_MULTI_EVAP_SELECTOR);
    } else {
        Set_link(SCN_EVAP_DETAIL_GRID);
    }
    update_qr7_now = 1;
}

void Grid_set_pack_list_selection()
{
    grid_rec* g = Get_current_grid();
    if (!g || g->total_rows == 0) {
        Set_link(0);
        return;
    }
    // If the grid has rows but no valid cell, the old selection is kept, yet the steps after this
    // block still run.
    if (const grid_row* row = Selected_cell(g)) {
        const int sg = row->cell_attr[0][0];
        cur_dim.index[DIM_RK] = sg;
        cur_dim.index[DIM_SG] = sg;
        const int node = Node_of(rfgn_pack, sg);
        if (node != 0) Select_node(node);
    }
    group_selection = 0;
    update_qr7_now = 1;
}

void Dont_put_on_stack()
{
    put_screen_on_stack = 0;
    if (current_screen_id == SCN_EVAP_OVERVIEW || current_screen_id == SCN_PACK_OVERVIEW) update_qr7_now = 1;
}

void Popup_manual_qr7_case()
{
    grid_process_keys = 0;
    Open_dialog(Get_screen_rec(SCN_QR7_MAN_CASE_DIALOG), 0);
}

void Clear_pagebar_group() { Clear_group(); }
