// Value functions of the suction-group screens that show when circuits defrost and which case
// a floating suction target follows: a schedule bar per circuit with its defrost periods over
// the day, by the kind of controller that defrosts it; the rows of the float-target (MLC) list
// with their time bar, time, selection mark and name; and the entry function that builds that
// list, largest value first.
//
// Times of day are stored as hhmm (hours times 100 plus minutes); bars count minutes of the
// day, and a period that runs past midnight keeps its stop above 1440 for the painter.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/dim_index.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/graphs.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screens.h"
#include "Mmi/painter.h"
#include "Mmi/put/entry_family.h"
#include "Mmi/value_format.h"
#include "ids/field_phrases.h"
#include "ids/phrase_lists.h"
#include "network/network.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"

namespace {

enum circuit_type : int32_t {
    CT_STANDARD = 0,
    CT_SUBCOOLER = 1,
    CT_QRC52X = 2,
    CT_QMC = 3,
    CT_BREVANE = 4,
    CT_DEFROST_UNIT = 5,
    CT_GENERIC = 6,
};

// Row kinds of the float-target list.
constexpr int32_t ROW_SENSOR_CIRCUIT = 2;
constexpr int32_t ROW_CASE_CONTROLLER = 4;
constexpr int32_t ROW_ELECTRONIC = 10;
constexpr int32_t ROW_DM_UNIT = 11;
constexpr int32_t ROW_DEFROST_UNIT = 13;
constexpr int32_t ROW_GENERIC = 16;
constexpr int32_t ROW_GROUP = 255;

constexpr int MAX_CIRCUITS = 40;
constexpr int MAX_CASES = 15;
constexpr int MAX_SECTIONS = 4;
constexpr int LIST_ROWS = 600;
constexpr int DAY_MINUTES = 1440;
constexpr int SCHEDULE_DEFROSTS = 12;      // defrost schedules of a circuit or a case controller
constexpr int DEFROST_UNIT_STARTS = 6;     // start times of a defrost control unit
constexpr int GLOBAL_SCHEDULES = 100;
constexpr int GLOBAL_SCHEDULE_PERIODS = 12;
constexpr int GENERIC_DEFROST_MINUTES = 20;
constexpr int32_t USAGE_DEFROST = 4;
constexpr int32_t USAGE_DEFROST_2 = 5;
constexpr int32_t VIEW_WEEK = 1;
constexpr int32_t VIEW_MONTH = 2;

int Current_sg() { return int(cur_dim.index[DIM_SG]); }

int Minutes_of(int hhmm) { return (hhmm / 100) * 60 + hhmm % 100; }

void Set_text(const char* s)
{
    std::snprintf(line_value.text, sizeof line_value.text, "%s", s);
}

bool Valid_circuit(int c) { return c >= 1 && c <= MAX_CIRCUITS; }

// The board-point index a reference element names; 0 when none.
template <class... I>
int Node_of(uint16_t ref, I... idx)
{
    bp_addr a{};
    if (Bp_addr_get(&a, ref, idx...) != 0) return 0;
    return a.bpidx;
}

// The generic device of case k of circuit c: the node of its first case, its description slot,
// whether it is one multi-evaporator device and the node that serves case k (its section).
struct generic_case {
    int first_node = 0;
    int slot = 0;
    bool multi = false;
    int section = 0;
};

generic_case Generic_case(int s, int c, int k)
{
    generic_case g;
    g.first_node = Node_of(rfgn_addr, s, c, 1);
    if (g.first_node != 0) g.slot = Db_getval(octl_generic_file_idx, BPINDEX, g.first_node);
    if (g.slot != 0) g.multi = (Db_getval(octl_generic_category, g.slot, 2) & 1) != 0;
    g.section = g.multi ? 1 : k;
    return g;
}

// The periods of the bar of circuit c of suction group s.
int Defrost_periods(int s, int c, int32_t* start, int32_t* stop)
{
    auto clamp_count = [](int32_t n, int most) { return int(std::clamp<int32_t>(n, 0, std::min(most, BAR_SCHED_MAX))); };
    switch (Db_getval(rfct_type, s, c)) {
    case CT_STANDARD: {
        const int n = clamp_count(Db_getval(rfct_defr_num_per_day, s, c), SCHEDULE_DEFROSTS);
        const int length = Db_getval(rfct_defr_interval, s, c) + Db_getval(rfct_defr_dripdown_interval, s, c) / 60;
        for (int i = 0; i < n; ++i) {
            start[i] = Minutes_of(Db_getval(rfct_defr_start_time, s, c, i + 1));
            stop[i] = start[i] + length;
        }
        return n;
    }
    case CT_QRC52X: {
        const int n = clamp_count(Db_getval(rf52_defr_num_per_day_sp, s, c), SCHEDULE_DEFROSTS);
        const int length = Db_getval(rf52_defr_duration_sp, s, c);
        for (int i = 0; i < n; ++i) {
            start[i] = Minutes_of(Db_getval(rf52_defr_start_time_sp, s, c, i + 1));
            stop[i] = start[i] + length;
        }
        return n;
    }
    case CT_BREVANE: {
        const int32_t defrosts = Db_getval(rfdm_num_of_defr, s, c);
        if (defrosts <= 0) return 0;
        const int n = clamp_count(defrosts, BAR_SCHED_MAX);
        const int length = Db_getval(rf52_defr_duration_sp, s, c) + Db_getval(rfdm_drip_fan_delay, s, c, 1);
        // Evenly spaced over the day from the first start.
        int32_t t = Minutes_of(Db_getval(rfct_defr_start_time, s, c, 1));
        for (int i = 0; i < n; ++i) {
            start[i] = t;
            stop[i] = t + length;
            t = (t + DAY_MINUTES / defrosts) % DAY_MINUTES;
        }
        return n;
    }
    case CT_DEFROST_UNIT: {
        const int n = clamp_count(Db_getval(rfdm_num_of_defr, s, c), DEFROST_UNIT_STARTS);
        const int length = Db_getval(rfdc_max_time, s, c) + Db_getval(rfdc_drip_down_delay, s, c);
        for (int i = 0; i < n; ++i) {
            start[i] = Minutes_of(Db_getval(rfdc_start_time, s, c, i + 1));
            stop[i] = start[i] + length;
        }
        return n;
    }
    case CT_GENERIC: {
        const int node = Node_of(rfgn_addr, s, c, 1);
        if (node == 0) return 0;
        const int g = Db_getval(octl_gsp_defrost, BPINDEX, node);
        if (g < 1 || g > GLOBAL_SCHEDULES) return 0;
        const int32_t usage = Db_getval(gsp_usage, g);
        if (usage != USAGE_DEFROST && usage != USAGE_DEFROST_2) return 0;
        const int n = clamp_count(Db_getval(gsp_sched_num, g), GLOBAL_SCHEDULE_PERIODS);
        for (int i = 0; i < n; ++i) {
            start[i] = Minutes_of(Db_getval(gsp_sched_ontime, g, i + 1));
            stop[i] = start[i] + GENERIC_DEFROST_MINUTES;
        }
        return n;
    }
    default:
        return 0;
    }
}

// The display name of circuit c, case k of suction group s into out (LINE_VALUE_TEXT_SIZE).
void Circuit_name(char* out, int s, int c, int k)
{
    const size_t size = LINE_VALUE_TEXT_SIZE;
    out[0] = 0;
    if (!Valid_circuit(c) || k < 0 || k > MAX_CASES) {
        std::snprintf(out, size, "%s", "Error");
        return;
    }
    char name[LINE_VALUE_TEXT_SIZE] = {};
    switch (Db_getval(rfct_type, s, c)) {
    case CT_STANDARD: {
        const int32_t n = Db_getval(rfct_fixture_name_num, s, c);
        if (Get_list_phrase(LIS_CASE_FIXTURE_NAME, n) == FPH_User_Def)
            Db_gets(name, rfct_edited_name, s, c);
        else
            std::snprintf(name, sizeof name, "%s", Get_list_text(LIS_CASE_FIXTURE_NAME, n));
        char rack_id[8] = {};
        Db_gets(rack_id, refr_racks_id, int(cur_dim.index[DIM_RK]));
        std::snprintf(out, size, "%.20s %s%s%d", name, rack_id,
                      Get_list_text(LIS_SUCTION_ID, Db_getval(rfsg_sctn_grps_id, s)), c);
        return;
    }
    case CT_QRC52X:
        Db_gets(name, octl_name, rf52_addr, s, c, k);
        break;
    case CT_QMC:
        Db_gets(name, octl_name, rfqm_addr, s, c, k);
        break;
    case CT_BREVANE:
        Db_gets(name, octl_name, rfdm_addr, s, c, k);
        break;
    case CT_DEFROST_UNIT:
        Db_gets(name, octl_name, rfdc_addr, s, c, k);
        break;
    case CT_GENERIC: {
        const generic_case g = Generic_case(s, c, k);
        if (g.slot == 0) {
            std::snprintf(name, sizeof name, "%s", Get_phrase(FPH_Not_Used));
            break;
        }
        const int node = Node_of(rfgn_addr, s, c, g.section);
        if (node == 0 || k < 1 || k > MAX_SECTIONS) {
            std::snprintf(name, sizeof name, "%s", "Error");
            break;
        }
        Db_gets(name, octl_description, node, k);
        if (name[0] != 0) break;
        if (g.multi) {
            char node_name[24] = {};
            Db_gets(node_name, octl_name, BPINDEX, g.first_node);
            std::snprintf(name, sizeof name, "%s %c", node_name, char('a' + k - 1));
        } else {
            Db_gets(name, octl_name, rfgn_addr, s, c, k);
        }
        break;
    }
    default:
        std::snprintf(name, sizeof name, "%s", "Error");
        break;
    }
    std::snprintf(out, size, "%s", name);
}

// Row item of the float-target list (elements 1 to 600).
int Row_value(uint16_t list, int item)
{
    if (item < 1 || item > LIST_ROWS) return 0;
    return Db_getval(list, item);
}

// The view of the float-target statistics: per case, and of the group's minutes with no case.
uint16_t View_of_cases(int32_t view)
{
    return view == VIEW_WEEK ? rfct_mlc_week_avg : view == VIEW_MONTH ? rfct_mlc_month_avg : rfct_mlc_today_min;
}
uint16_t View_of_group(int32_t view)
{
    return view == VIEW_WEEK ? rfct_mlc_week_avg_all_ok
                             : view == VIEW_MONTH ? rfct_mlc_month_avg_all_ok : rfct_mlc_today_min_all_ok;
}

int32_t Row_kind_of(int32_t type)
{
    switch (type) {
    case CT_STANDARD: return ROW_SENSOR_CIRCUIT;
    case CT_QRC52X: return ROW_CASE_CONTROLLER;
    case CT_QMC: return ROW_ELECTRONIC;
    case CT_BREVANE: return ROW_DM_UNIT;
    case CT_DEFROST_UNIT: return ROW_DEFROST_UNIT;
    case CT_GENERIC: return ROW_GENERIC;
    default: return ROW_GROUP;
    }
}

// The cases of circuit c that the list shows even without a value.
int Listed_cases(int s, int c)
{
    switch (Db_getval(rfct_type, s, c)) {
    case CT_STANDARD: return 1;
    case CT_QRC52X: return Db_getval(rf52_type, s, c) == 2 ? 0 : Db_getval(rf52_num_of_qrc521s_in_circ, s, c);
    case CT_BREVANE: return Db_getval(rfdm_num_of_dm_in_circ, s, c);
    case CT_DEFROST_UNIT: return Db_getval(rfdc_num_of_dc_in_circ, s, c);
    case CT_GENERIC: {
        const int32_t n = Circuit_evaporator_count(s - 1, c - 1, nullptr);
        return n >= 1 && n <= MAX_SECTIONS ? n : 1;
    }
    default: return 0;
    }
}

// Ascending by the 32-bit keys (all below 2^31: values up to 1440).
int By_key(const void* a, const void* b)
{
    return int32_t(*static_cast<const uint32_t*>(a) - *static_cast<const uint32_t*>(b));
}

void Put_row(int row, int32_t kind, int c, int k, int32_t time)
{
    Db_putval(kind, list_nodetype, row);
    Db_putval(c, list_circ, row);
    Db_putval(k, list_case, row);
    Db_putval(time, list_time, row);
}

// The screen shows the float of a group that follows the load of all its cases. When the
// selected group does not, and a group of the selected rack does (Pack Overview opens the screen
// for the rack), that group becomes the selected one: the first of the rack in its order.
void Select_dynamic_float_group()
{
    constexpr int32_t FLOAT_ON_ALL_CASES = 4;
    if (Db_getval(rfsg_float_on_type, Current_sg()) == FLOAT_ON_ALL_CASES) return;
    const int32_t count = Db_getval(refr_num_of_sctn_grps_per_rack, int32_t(cur_dim.index[DIM_RK]));
    for (int32_t k = 1; k <= count; ++k) {
        const int32_t g = Dim_sg_slot(&cur_dim, k);
        if (g != 0 && Db_getval(rfsg_float_on_type, g) == FLOAT_ON_ALL_CASES) {
            cur_dim.index[DIM_SG] = g;
            return;
        }
    }
}

}  // namespace

void Init_MLC_screen()
{
    Set_per_page_to_15();
    Select_dynamic_float_group();
    const int s = Current_sg();
    const int32_t view = Db_getval(rfct_mlc_time_length);
    const uint16_t cases = View_of_cases(view);
    const int circuits = std::clamp<int32_t>(Db_getval(rfct_num_of_circuits, s), 0, MAX_CIRCUITS);

    // Keys value x 65536 + circuit x 256 + case: sorted descending, the largest value first and
    // among equal values the higher circuit and case.
    static uint32_t keys[MAX_CIRCUITS * MAX_CASES];
    int n = 0;
    for (int c = 1; c <= MAX_CIRCUITS; ++c)
        for (int k = 1; k <= MAX_CASES; ++k) {
            const int32_t v = Db_getval(cases, s, c, k);
            if (v > 0) keys[n++] = uint32_t(v) << 16 | uint32_t(c) << 8 | uint32_t(k);
        }
    RSORT(keys, uint32_t(n), sizeof keys[0], By_key);
    std::reverse(keys, keys + n);

    Db_putval(0, list_time, ALL);
    Put_row(1, ROW_GROUP, 0, 0, Db_getval(View_of_group(view), s));
    int row = 1;
    static bool listed[MAX_CIRCUITS + 1][MAX_CASES + 1];
    std::memset(listed, 0, sizeof listed);
    // 600 cases with a value and the group line would pass the end of the list: the smallest go.
    for (int i = 0; i < n && row < LIST_ROWS; ++i) {
        const int c = int(keys[i] >> 8 & 0xFF);
        const int k = int(keys[i] & 0xFF);
        listed[c][k] = true;
        Put_row(++row, Row_kind_of(Db_getval(rfct_type, s, c)), c, k, int32_t(keys[i] >> 16));
    }
    for (int c = 1; c <= circuits; ++c) {
        const int32_t kind = Row_kind_of(Db_getval(rfct_type, s, c));
        const int m = std::min(Listed_cases(s, c), MAX_CASES);
        for (int k = 1; k <= m && row < LIST_ROWS; ++k)
            if (!listed[c][k]) Put_row(++row, kind, c, k, 0);
    }
    Db_putval(row, list_count);
}

void Get_schedule_bar()
{
    text_artwork = ARTWORK_SCHED_BAR;
    const int c = List_item_of(global_v_fld->o);
    int32_t start[BAR_SCHED_MAX] = {};
    int32_t stop[BAR_SCHED_MAX] = {};
    const int n = Valid_circuit(c) ? Defrost_periods(Current_sg(), c, start, stop) : 0;
    bar_sched_count = n;
    for (int i = 0; i < n; ++i) {
        bar_sched_start[i] = start[i];
        bar_sched_stop[i] = stop[i];
    }
}

void Get_GTE_bar()
{
    text_artwork = ARTWORK_BAR_GRAPH;
    bar_graph_start = 0;
    bar_graph_end = Row_value(list_time, List_item_of(global_v_fld->o)) * 100 / DAY_MINUTES;
    bar_graph_rows = 1;
}

void Get_GTE_val()
{
    line_value.kind = LINE_KIND_TEXT;
    const int item = List_item_of(global_v_fld->o);
    const int s = Current_sg();
    const int c = Row_value(list_circ, item);
    const int k = Row_value(list_case, item);
    if (Row_value(list_nodetype, item) == ROW_GENERIC) {
        const generic_case g = Valid_circuit(c) && k >= 1 && k <= MAX_SECTIONS ? Generic_case(s, c, k) : generic_case{};
        if (g.slot == 0 || Db_checkbp(rfgn_addr, s, c, g.section) == 0) {
            Set_text("N/A");
            return;
        }
    }
    if (c == 0 || (Valid_circuit(c) && Db_getval(rfct_mlc_include_circuit, s, c) != 0)) {
        const int t = Row_value(list_time, item);
        std::snprintf(line_value.text, sizeof line_value.text, "%02d:%02d", t / 60, t % 60);
    } else {
        Set_text("N/A");
    }
}

void Get_GTE_sel()
{
    line_value.kind = LINE_KIND_TEXT;
    const int item = List_item_of(global_v_fld->o);
    const int s = Current_sg();
    const bool chosen = Row_value(list_circ, item) == Db_getval(rfct_mlc_circuit, s) &&
                        Row_value(list_case, item) == Db_getval(rfct_mlc_case, s);
    Set_text(chosen ? "*" : " ");
}

void Get_GTE_name_and_stat()
{
    line_value.kind = LINE_KIND_TEXT;
    const int s = Current_sg();
    const int c = Db_getval(rfct_mlc_circuit, s);
    const int k = Db_getval(rfct_mlc_case, s);
    if (c == 0 || k == 0) {
        Set_text(Get_phrase(FPH_Float_up_all_satisfied));
        return;
    }
    char name[LINE_VALUE_TEXT_SIZE];
    Circuit_name(name, s, c, k);
    Set_text((std::string(Get_phrase(FPH_Float_based_on)) + " " + name).c_str());
}

void Get_circuit_or_case_name()
{
    line_value.kind = LINE_KIND_TEXT;
    const int item = List_item_of(global_v_fld->o);
    const int c = Row_value(list_circ, item);
    const int k = Row_value(list_case, item);
    if (c == 0 && k == 0) {
        Set_text(Get_phrase(FPH_Floating_up));
        return;
    }
    Circuit_name(line_value.text, Current_sg(), c, k);
}
