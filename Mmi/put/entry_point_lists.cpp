// Entry functions and routines that fill the point list (bdpt_list), the evaporator list of the
// selected rack (sel_list) and the case-controller lists. The list screens show eight or ten
// entries a page; a builder cuts the screen's next-page link when the page being built already
// reaches the end of its list.
#include "Mmi/put/entry_point_lists.h"

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/dim_index.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/editor.h"
#include "Mmi/get/gets_evaporators.h"
#include "Mmi/history.h"
#include "Mmi/painter.h"
#include "Mmi/evaporator_list.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/put/entry_family.h"
#include "Mmi/screen_lists.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "ids/screens.h"
#include "network/network.h"

namespace {

constexpr int RACKS = 5;
constexpr int GROUPS_PER_RACK = 5;
constexpr int MAX_CIRCUITS = 40;
// evap_num is a byte: the last row it can name is 254 (evap_num 255 past it).
constexpr int RACK_ROWS_MAX = 254;

// Evaporator rows of a circuit of type t in the rack's evaporator list.
int32_t Rows_of_circuit(int32_t t, int sg, int ct)
{
    switch (t) {
    case 0: return Db_getval(rfct_num_of_sensors_per_circ, sg, ct);
    case 1: return 1;
    case 2: return Db_getval(rf52_num_of_qrc521s_in_circ, sg, ct);
    case 4: return Db_getval(rfdm_num_of_dm_in_circ, sg, ct);
    case 5: return Db_getval(rfdc_num_of_dc_in_circ, sg, ct);
    case 6: return Db_getval(rfgn_num_of_gn_in_circ, sg, ct);
    default: return 0;
    }
}

// Calls f(sg, ct) for each circuit of the suction groups of the rack that `d` selects.
template <class F>
void For_each_circuit_of_rack(const dimension_list& d, F f)
{
    const int groups = int(Db_getval(refr_num_of_sctn_grps_per_rack, DIMLIST, &d));
    for (int k = 1; k <= groups && k <= GROUPS_PER_RACK; ++k) {
        const int sg = int(Dim_sg_slot(&d, k));
        if (sg < 1 || sg > GROUPS_PER_RACK) continue;
        const int circuits = int(Db_getval(rfct_num_of_circuits, sg));
        for (int ct = 1; ct <= circuits && ct <= MAX_CIRCUITS; ++ct) f(sg, ct);
    }
}

// The case-controller address parameter and count parameter of a circuit type; 0 for none.
struct case_kind {
    uint16_t addr, count;
};
case_kind Case_kind(int type)
{
    switch (type) {
    case 2: return {rf52_addr, rf52_num_of_qrc521s_in_circ};
    case 4: return {rfdm_addr, rfdm_num_of_dm_in_circ};
    case 5: return {rfdc_addr, rfdc_num_of_dc_in_circ};
    case 6: return {rfgn_addr, rfgn_num_of_gn_in_circ};
    default: return {0, 0};  // type 3 has no controller count
    }
}

}  // namespace

// ---- Point list ----

int Bdpt_point_configured(uint16_t pnum) { return Db_checkbp(pnum, DIMLIST, &local_dim) != 0 ? 1 : 0; }

int Bdpt_list_add_params(const int32_t* list, int first)
{
    local_dim = cur_dim;
    int pos = first < 0 ? 0 : first;
    if (list) {
        const int32_t count = list[0];
        for (int32_t i = 1; i <= count && pos < BDPT_LIST_MAX; ++i) {
            const int32_t pnum = list[i];
            if (pnum <= 0 || pnum > 0xFFFF || !Bdpt_point_configured(uint16_t(pnum))) continue;
            bdpt_list[pos] = {1, pnum, {0, 0, 0}, bdpt_list[pos].kind, 0};
            ++pos;
        }
    }
    if (pos > BDPT_LIST_MAX) pos = BDPT_LIST_MAX;
    bdpt_list_len = uint8_t(pos);
    return pos;
}

int Bdpt_list_add(int32_t pnum, int i1, int i2, int i3)
{
    if (bdpt_list_len >= BDPT_LIST_MAX) return BDPT_LIST_MAX;
    bdpt_list_entry& e = bdpt_list[bdpt_list_len];
    e.form = 0;
    e.pnum = pnum;
    e.index[0] = uint8_t(i1);
    e.index[1] = uint8_t(i2);
    e.index[2] = uint8_t(i3);
    e.second = 0;
    return ++bdpt_list_len;
}

// ---- Case-controller lists ----

void Build_case_list(int type)
{
    Set_per_page_to_8();
    bdpt_list_len = 0;
    local_dim = cur_dim;
    const case_kind k = Case_kind(type);
    if (k.addr != 0) {
        For_each_circuit_of_rack(cur_dim, [&](int sg, int ct) {
            if (Db_getval(rfct_type, sg, ct) != type) return;
            const int32_t n = Db_getval(k.count, sg, ct);
            for (int32_t e = 1; e <= n && e <= 255; ++e) {
                if (bdpt_list_len < BDPT_LIST_MAX)
                    bdpt_list[bdpt_list_len].kind = type == 2 ? uint8_t(e == 1) : 1;
                Bdpt_list_add(k.addr, sg, ct, int(e));
                // A defrost unit that also controls refrigeration shows a second line on the
                // evaporator list.
                if (type == 5 && current_screen_id == SCN_01_0201 &&
                    Db_getval(rfdc_aux_refr_control, sg, ct) != 0 && bdpt_list_len < BDPT_LIST_MAX) {
                    bdpt_list[bdpt_list_len].kind = 1;
                    Bdpt_list_add(k.addr, sg, ct, int(e));
                    bdpt_list[bdpt_list_len - 1].second = 1;
                }
            }
        });
    }
    Cut_next_page_at_end(int(flds_per_page), bdpt_list_len);
}

void Init_smart_case_list() { Build_case_list(2); }
void Init_QMC_case_list() { Build_case_list(3); }
void Init_BRVN_case_list() { Build_case_list(4); }
void Init_Generic_case_list() { Build_case_list(6); }
void Init_JQV_case_list() { Build_case_list(5); }

void Init_generic_list_for_evap()
{
    Build_case_list(6);
    // The case lines are those of the selected circuit, whereas the case list holds the generic
    // cases of the whole rack: the pages end with the circuit's last case.
    Cut_next_page_at_end(int(flds_per_page), Db_getval(rfgn_num_of_gn_in_circ, DIMLIST, &cur_dim));
    // The device descriptions the user may install on this circuit: evaporator devices that
    // are shown, multi-evaporator ones exactly when the circuit is one.
    const bool multi = Db_getval(rfgn_is_multi_evap, DIMLIST, &cur_dim) != 0;
    const int32_t devices = Db_getval(octl_generic_devlist_num);
    int32_t count = 0;
    for (int32_t j = 1; j <= devices; ++j) {
        const bool dev_multi = (Db_getval(octl_generic_devlist_category, j, 2) & 1) != 0;
        const bool evaporator = (Db_getval(octl_generic_devlist_category, j, 1) & 1) != 0;
        if (dev_multi != multi || !evaporator || Db_getval(octl_generic_devlist_show, j) == 0) continue;
        ++count;
        if (Gl_putval(j - 1, octl_generic_list_idx, count) != AOK) {
            --count;
            break;
        }
    }
    Gl_putval(count, octl_generic_list_num);
    Gl_putval(0, octl_generic_list_type);
}

// ---- Evaporator list ----

void Prepare_evaporator_list()
{
    int row = 1;
    For_each_circuit_of_rack(cur_dim, [&](int sg, int ct) {
        const int32_t t = Db_getval(rfct_type, sg, ct);
        const int32_t m = Rows_of_circuit(t, sg, ct);
        for (int32_t e = 1; e <= m && row <= RACK_ROWS_MAX; ++e, ++row)
            sel_list[row] = {uint8_t(t), uint8_t(sg), uint8_t(ct), uint8_t(t == 1 ? 0 : e), 0};
    });
    sel_list[row].kind = 255;
    evap_num = uint8_t(row);
    Set_per_page_to_10();
    Cut_next_page_at_end(int(flds_per_page), evap_num - 1);
}

int Evap_list_row_count()
{
    int rows = 0;
    const int racks = int(Db_getval(refr_num_of_racks));
    dimension_list d = cur_dim;
    for (int rk = 1; rk <= RACKS && rk <= racks; ++rk) {
        if (Db_getval(refr_rack_exists, rk) == 0) continue;
        d.index[DIM_RK] = rk;
        For_each_circuit_of_rack(d, [&](int sg, int ct) { rows += Evaporator_count(sg, ct); });
    }
    return rows;
}

void Store_sensor_number()
{
    // A row that names no suction group (no list built yet, or past its end) keeps the
    // selection the menu made.
    const sel_list_entry* row = Sel_list_row(current_evaporator);
    if (row && row->kind != 255 && row->sg != 0) {
        cur_dim.index[DIM_SG] = row->sg;
        cur_dim.index[DIM_CT] = row->ct;
        cur_dim.index[DIM_CA] = row->ca;
    }
    // A circuit that ends defrost on an on/off input shows that input instead of the sensor.
    if (Db_getval(rfct_defr_term_type, DIMLIST, &cur_dim) != 2) return;
    for (int i = 0; i < screen_copy.field_count && i < SCREEN_FIELD_MAX; ++i) {
        if (v_fld[i].b != rfct_anlg_defr_term) continue;
        v_fld[i].b = rfct_digi_defr_term;
        v_fld[i].pnum = digi_current_value;
        // The input's state is a word (On/Off), not the sensor's number.
        v_fld[i].type = FT_LI;
        break;
    }
}

// ---- Point lists by name pattern and the cursor that stays on its point ----

namespace {

constexpr int LIST_BYTES = 256;   // a count and at most 255 board-point indexes
constexpr int LIST_PAGES = 599;   // list_bpindex: one element a page
constexpr int32_t NEXT_PAGE = 3;

// The point Remember_list_cursor left for each page. list_bpindex carries other points as well
// (the point of the miscellaneous alarm list that a list line chooses, the rows of the alarm
// lists), so a page takes back only the point that was remembered for it and is still there.
uint8_t remembered[LIST_PAGES + 1] = {};

int List_length() { return int(Db_getval(list_mmi_bp, 1)); }
// The board-point index at 1-based position i of the list.
int List_point(int i) { return int(Db_getval(list_mmi_bp, i + 1)); }

// The page of the list the screen shows (1-based) and the item offset of the cursor field, when
// the cursor is on a list line; false otherwise.
bool Cursor_on_list_line(int* page, int* item)
{
    const int p = int(page_num - page_offset);
    if (p < 1 || p > LIST_PAGES) return false;
    if (current_location >= screen_copy.field_count) return false;
    const screen_field& f = v_fld[current_location];
    if (f.o < 1 || int(f.o) > flds_per_page || f.vif == 0) return false;
    *page = p;
    *item = int(f.o);
    return true;
}

}  // namespace

void Store_point_list(const uint8_t* list)
{
    const int before = List_length();
    for (int k = 0; k <= list[0]; ++k) Db_putval(list[k], list_mmi_bp, k + 1);
    for (int k = list[0] + 1; k <= before && k < LIST_BYTES; ++k) Db_putval(0, list_mmi_bp, k + 1);
    bdpt_list_len = list[0];
}

int Build_bdpt_list_by_name(uint8_t type, const char* pattern, int argument, bool cut_next_page)
{
    uint8_t list[LIST_BYTES] = {};
    if (Db_getbp(list, type, pattern ? pattern : "", argument) != AOK) list[0] = 0;
    Store_point_list(list);
    if (cut_next_page) Cut_next_page_at_end(int(flds_per_page), list[0]);
    Restore_list_cursor();
    return list[0];
}

void Remember_list_cursor()
{
    int p = 0, o = 0;
    if (!Cursor_on_list_line(&p, &o)) return;
    const int position = (p - 1) * int(flds_per_page) + o;
    if (position > List_length()) return;
    const int point = List_point(position);
    Db_putval(point, list_bpindex, p);
    remembered[p] = uint8_t(point);
}

void Restore_list_cursor()
{
    history_push_callback = Remember_list_cursor;
    const int p = int(page_num - page_offset);
    if (p < 1 || p > LIST_PAGES) return;
    const int stored = int(Db_getval(list_bpindex, p));
    const int c = stored != 0 && stored == remembered[p] ? stored : 0;
    remembered[p] = 0;
    if (c != 0) Db_putval(0, list_bpindex, p);
    // A full rebuild already pending starts at the start line; it is not to be moved from here.
    if (refresh_mode == REFRESH_REBUILD) return;
    const int length = List_length();
    int at_page = 0, o = 0;
    if (c == 0 || length == 0 || flds_per_page <= 0 || !Cursor_on_list_line(&at_page, &o)) return;
    const int fpp = int(flds_per_page);
    if (List_point((p - 1) * fpp + o) == c) return;
    const screen_field& cursor = v_fld[current_location];
    const uint8_t column = cursor.column;
    const uint16_t pnum = cursor.pnum, b = cursor.b, vif = cursor.vif;
    int found = 0;
    for (int i = 1; i <= length && found == 0; ++i)
        if (List_point(i) == c) found = i;
    int pages = 1 - p, item = 1;
    if (found != 0) {
        pages = (found - 1) / fpp - p + 1;
        item = (found - 1) % fpp + 1;
    }
    End_edit_field();
    if (pages < 0) History_back(-pages);
    for (int k = 0; k < pages; ++k) Change_page(NEXT_PAGE);
    // A page change made here is built at the next refresh, after this build.
    if (pages != 0) extra_refresh = REFRESH_REBUILD;
    screen_copy.next_page =
        current_screen && page_num * flds_per_page < length ? current_screen->next_page : uint16_t(0);
    int target = screen_copy.start_line;
    for (int i = 0; i < int(screen_copy.field_count) && i < SCREEN_FIELD_MAX; ++i) {
        const screen_field& f = v_fld[i];
        if (f.column == column && f.pnum == pnum && f.b == b && f.vif == vif && int(f.o) == item) {
            target = i;
            break;
        }
    }
    pending_location = target;
    current_location = uint8_t(target);
    if (edit_location != -1) edit_location = target;
}
