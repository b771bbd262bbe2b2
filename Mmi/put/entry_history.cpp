// Entry functions of the history set-up and display lists.
//
// The configuration lists offer the candidate rows of one point type (every point of the type,
// logging its current value), of the on-demand points, or of one networked device, and mark on
// every row whether an LDP already logs it (list_ldp, counted from 1) so that the list's puts
// can create or delete the LDP. The display lists show the LDPs of one node type. The prompt
// screens of the automatic set-up and of the clearing of the set-up start with their prompt
// cleared and lock their fields once the prompt has been answered.
//
// The list screens are the history set-up screens of group 9, told apart by their number. The
// two point screens of the history menu (History Points, Display Point Select) list every
// logged point, each row with its own node type. Any other screen gets an empty list, so no
// screen ever shows or acts on the rows another screen left behind.
#include <cstdint>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <span>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/param_info.h"
#include "Database/pnum.h"
#include "Database/catalogue/catalogue.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/message_box.h"
#include "Mmi/screen_lists.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "ids/message_phrases.h"
#include "ids/screens.h"
#include "network/network.h"
#include "text/phrases.h"
#include "text/phrase_lists.h"

namespace {

constexpr int LDP_COUNT = 600;
constexpr int LIST_ROWS = 600;
constexpr int ODP_NODE_TYPE = 255;
constexpr int NO_LIST = 255;
constexpr uint8_t LIST_GROUP = 9;
constexpr int LIT_PANEL = 7;
constexpr int LIT_CHANNEL = 14;
constexpr int BREAKER_PANEL_RELAYS = 1078;  // 02-1078, the relays of the selected breaker panel
constexpr uint16_t AUTOCFG_CHOICES = 6496;
constexpr int LIST_BYTES = 256;
constexpr int32_t COLLECTING = 5;
constexpr uint16_t SETUP_DATAPOINTS = 402;  // "Setup History Datapoints", group 9
constexpr uint8_t KEY_YES = '1';
constexpr uint8_t KEY_NO = '2';

// The start-collection prompt: 1 starts collecting, 2 declines; other keys go on as usual.
uint8_t Start_collection_key(uint8_t key)
{
    if (key != KEY_YES && key != KEY_NO) return key;
    if (key == KEY_YES) Gl_putval(COLLECTING, hist_state);
    Message_box(0, nullptr, nullptr, nullptr);
    return 0;
}

int Screen_number() { return current_screen ? current_screen->number : -1; }
bool On_list_group() { return current_screen != nullptr && current_screen->group == LIST_GROUP; }
bool Rebuilt_from_itself() { return previous_screen != nullptr && previous_screen == current_screen; }

bool Ldp_in_use(int slot) { return Db_getval(hist_ldp_create_time, slot) != 0; }
int32_t Ldp_arg(int slot, int k) { return Db_getval(hist_ldp_param_args, slot, k); }

// Row r (from 0) of the list parameters.
void Put_row(int r, int32_t pnum, int32_t a1, int32_t a2, int32_t a3, int32_t ldp, int32_t odp)
{
    const int e = r + 1;
    Db_putval(pnum, list_pnum, e);
    Db_putval(a1, list_arg1, e);
    Db_putval(a2, list_arg2, e);
    Db_putval(a3, list_arg3, e);
    Db_putval(ldp, list_ldp, e);
    Db_putval(odp, list_odp, e);
}

void Empty_list()
{
    Db_putval(NO_LIST, list_nodetype, 1);
    Db_putval(0, list_mmi_bp, 1);
    bdpt_list_len = 0;
    Db_putval(0, list_count);
}

// The rows of the current page: [first, end).
void Page_rows(int count, int* first, int* end)
{
    const int per_page = flds_per_page > 0 ? int(flds_per_page) : 1;
    *first = int(Get_page_index()) * per_page;
    *end = *first + per_page < count ? *first + per_page : count;
}

// What an LDP must log to be a row's: its node type and, where a row names them, the parameter
// and the three arguments (a negative value matches any).
struct ldp_key {
    int type;
    int32_t pnum = -1;
    int32_t args[3] = {-1, -1, -1};
};

// The first LDP slot (from 1) in use that matches key, else 0.
int32_t First_ldp(const ldp_key& key)
{
    for (int s = 1; s <= LDP_COUNT; ++s) {
        if (!Ldp_in_use(s) || Db_getval(hist_ldp_node_type, s) != key.type) continue;
        if (key.pnum >= 0 && Db_getval(hist_ldp_param_num, s) != key.pnum) continue;
        bool same = true;
        for (int a = 0; a < 3 && same; ++a) same = key.args[a] < 0 || Ldp_arg(s, a + 1) == key.args[a];
        if (same) return s;
    }
    return 0;
}

struct point_list {
    int screen;
    int type;
    uint16_t logged;  // 0: the list only offers the points, nothing is logged from it
};

constexpr point_list POINT_LISTS[] = {
    {410, 1, digi_current_value}, {411, 2, anlg_current_value}, {412, 0, digi_current_value},
    {413, 3, anlg_current_value}, {414, 4, 0}, {416, 5, 0}, {417, 6, 0}, {418, 9, 0}, {419, 8, 0},
    {422, 10, 0}, {423, 11, 0}, {433, 13, 0}, {435, 15, 0}, {438, 16, 0}, {452, 12, 0},
};

void Build_point_list(const point_list& l)
{
    uint8_t points[LIST_BYTES] = {};
    if (Db_getbp(points, l.type, "") != AOK) points[0] = 0;
    const int count = points[0];
    for (int k = 0; k <= count; ++k) Db_putval(points[k], list_mmi_bp, k + 1);
    Db_putval(l.type, list_nodetype, 1);
    bdpt_list_len = uint8_t(count);
    Db_putval(count, list_count);
    int first = 0, end = 0;
    Page_rows(count, &first, &end);
    for (int r = first; r < end; ++r) {
        const int point = points[r + 1];
        Put_row(r, l.logged, point, 0, 0, l.logged != 0 ? First_ldp({l.type, -1, {point, -1, -1}}) : 0, 0);
        // A device menu's row also names its node for the node's address and unit lines.
        if (l.logged == 0) Db_putval(point, list_lkup, r + 1);
    }
}

void Build_odp_list()
{
    Db_putval(ODP_NODE_TYPE, list_nodetype, 1);
    int32_t count = Db_getval(odp_num_of_allocated_odps);
    if (count < 0) count = 0;
    if (count > LIST_ROWS) count = LIST_ROWS;
    Db_putval(count, list_count);
    int first = 0, end = 0;
    Page_rows(int(count), &first, &end);
    for (int r = first; r < end; ++r) {
        const int32_t pnum = Db_getval(odp_param_num, r + 1);
        const int32_t a[3] = {Db_getval(odp_param_args, r + 1, 1), Db_getval(odp_param_args, r + 1, 2),
                              Db_getval(odp_param_args, r + 1, 3)};
        Put_row(r, pnum, a[0], a[1], a[2], First_ldp({ODP_NODE_TYPE, pnum, {a[0], a[1], a[2]}}), r + 1);
    }
}

// --- Device detail lists -----------------------------------------------------------------
//
// The values one networked device (the node selected in the menus) can log, one row per value:
// the parameter, its sub-index and whether the row applies to the device's configuration.

constexpr int DETAIL_ROWS = 300;

struct detail_row {
    uint16_t pnum;
    int32_t sub;
    bool enabled;
};

struct detail_list {
    int type = 0;
    int node = 0;
    int count = 0;
    int per_page = 8;
    bool all_rows = false;     // fill every row, not only the current page's
    bool match_sub = true;     // an LDP must also carry the row's sub-index
    bool match_third = false;  // ... and its third argument (generic devices)
    detail_row rows[DETAIL_ROWS];
    int32_t third[DETAIL_ROWS];

    void add(uint16_t pnum, int32_t sub, bool enabled = true)
    {
        if (count >= DETAIL_ROWS) return;
        third[count] = 0;
        rows[count++] = {pnum, sub, enabled};
    }
};

int32_t Node_value(uint16_t pnum, int node) { return Db_getval(pnum, BPINDEX, node); }

// The suction group and circuit a node is bound to.
void Node_circuit(int node, int32_t* g, int32_t* c)
{
    *g = Node_value(boot_octl_dim1, node);
    *c = Node_value(boot_octl_dim2, node);
}

// QRC52x case controller: the rows depend on the valve and controller type of its circuit.
// Returns false for a valve type the list does not know.
bool Qrc52x_rows(detail_list& l)
{
    int32_t g = 0, c = 0;
    Node_circuit(l.node, &g, &c);
    const int32_t valve = Db_getval(rf52_valve_type, g, c);
    l.match_sub = false;
    if (valve == 2) {
        for (uint16_t p : {octl_case_temp, octl_target_temp, octl_regulator_status, octl_hist_defrost_temp}) l.add(p, 0);
    } else if (valve < 2) {
        for (uint16_t p : {octl_case_temp, octl_target_temp, octl_regulator_status, octl_valve_od,
                           octl_hist_defrost_temp, octl_hist_gas_temp, octl_hist_liq_temp})
            l.add(p, 0);
        if (Db_getval(rf52_type, g, c) == 2) {
            l.add(octl_delta_case_temp, 0);
        } else {
            l.add(octl_hist_super_heat, 0);
            l.add(octl_hist_super_heat_ref, 0);
        }
    } else {
        return false;
    }
    l.per_page = l.count;
    return true;
}

// Brevane (DM) controller: twelve values; a value read from a sensor channel applies only when
// the channel is fitted on the node's circuit.
bool Brvn_rows(detail_list& l)
{
    int32_t g = 0, c = 0;
    Node_circuit(l.node, &g, &c);
    l.all_rows = true;
    for (int row = 0; row < 12; ++row) {
        const int32_t s = row < 10 ? row + 7 : row - 6;
        int channel = 0;
        switch (s) {
        case 10: channel = 1; break;
        case 11: channel = 2; break;
        case 12: channel = 3; break;
        case 14: channel = 4; break;
        case 15: channel = 5; break;
        case 16: channel = 6; break;
        default: break;
        }
        l.add(octl_dm_current_value, s, channel == 0 || Db_getval(rfdm_sensor_channel, g, c, channel) != 0);
    }
    return true;
}

// Rooftop controller: its inputs and outputs apply when the air handler it serves configures
// them; the damper, cooling and heating values when the unit has them.
bool Rtc_rows(detail_list& l)
{
    const int32_t u = Node_value(octl_rtc_ah_num, l.node);
    // Values 1 to 8 are the relay outputs (code 11 to 18), 9 to 16 the sensor inputs (21 to 28)
    // and 17 to 20 the on/off inputs (1 to 4); the code's tens choose the configuration table.
    static constexpr uint16_t CONFIG[] = {rtc_oi_config, rtc_ro_config, rtc_si_config};
    for (int row = 0; row < 20; ++row) {
        const int s = row + 1;
        const int k = s <= 8 ? s + 10 : s <= 16 ? s + 12 : s - 16;
        l.add(octl_rtc_current_value, s, u != 0 && Db_getval(CONFIG[k / 10], u, k % 10) != 0);
    }
    const bool economiser = Db_getval(hvdm_damper_enabled, u) != 0 && Db_getval(hvdm_cntl_mthd, u) == 2 &&
                            Db_getval(hvdm_econ_cntl_mthd, u) == 1;
    const int32_t cool = Db_getval(hvcl_num_of_cool_stages, u);
    const int32_t heat = Db_getval(hvht_num_of_aux_heat_stages, u);
    for (int row = 20; row < 29; ++row) {
        bool on = u != 0;
        if (row <= 21) on = on && economiser;
        else if (row <= 24) on = on && cool >= row - 21;
        else if (row <= 27) on = on && heat >= row - 24;
        l.add(row < 25 ? octl_rtc_current_value2 : octl_rtc_current_value3, row + 1, on);
    }
    return true;
}

// Energy monitor: the three-phase meter logs its phases too; others only their energy.
bool Emon_rows(detail_list& l)
{
    const int32_t m = Node_value(emon_octl_to_emon, l.node);
    const int32_t kind = Db_getval(emon_is_an_emon, m);
    const uint16_t* params;
    static constexpr uint16_t PHASES[] = {octl_emon_acc_kwh_hourly, octl_emon_cur_kw, octl_emon_peak_kw,
                                          emon_wnp_phase_voltage, emon_wnp_phase_voltage, emon_wnp_phase_voltage,
                                          emon_wnp_phase_current, emon_wnp_phase_current, emon_wnp_phase_current,
                                          emon_wnp_reactive_pwr, emon_wnp_phase_frequency, emon_wnp_pfavg,
                                          emon_wnp_total_pwr};
    static constexpr uint16_t ENERGY[] = {octl_emon_acc_kwh_hourly, octl_emon_cur_kw, octl_emon_peak_kw,
                                          octl_emon_acc_kwh_daily};
    int rows = 0;
    if (kind == 3) {
        params = PHASES, rows = 13;
    } else {
        params = ENERGY, rows = 4;
        l.per_page = 4;
    }
    for (int row = 0; row < rows; ++row) {
        int32_t s = 0;
        if (row >= 3 && row <= 5) s = kind == 2 ? 0 : row - 2;
        if (row >= 6 && row <= 8) s = row - 5;
        l.add(params[row], s);
    }
    return true;
}

// Lighting panel (type 7) or channel panel (14): the state of each of its 42 circuits.
bool Panel_rows(detail_list& l)
{
    const bool panel = l.type == LIT_PANEL;
    l.node = panel ? Db_getval(lite_panel_addr, cur_dim.index[DIM_LP]) : Db_getval(lite_ch_addr, cur_dim.index[DIM_CH]);
    for (int row = 0; row < 42; ++row) l.add(panel ? lite_powerlink_state_actual : lite_cutler_state_actual, row + 1);
    return true;
}

// JQV (DC) controller: the values its control type and refrigeration control use, and the
// sensor values of the channels fitted on its circuit.
bool Jqv_rows(detail_list& l)
{
    int32_t g = 0, c = 0;
    Node_circuit(l.node, &g, &c);
    const bool type1 = Db_getval(rfdc_control_type, g, c) == 1;
    const bool aux3 = Db_getval(rfdc_aux_refr_control, g, c) == 3;
    static constexpr int CHANNELS[] = {1, 3, 2, 4, 5, 6, 7, 8, 17, 18};  // of values 23 to 32
    for (int row = 0; row < 32; ++row) {
        const int s = row + 1;
        bool on = true;
        if (s == 3 || s == 4) on = type1;
        if (s == 12 || s == 13 || s == 21 || s == 22) on = !type1;
        if (s == 2 || s == 11 || s == 15 || s == 17 || s == 19) on = aux3;
        if (s >= 23) on = Db_getval(rfdc_sensor_channel, g, c, CHANNELS[s - 23]) != 0;
        const uint16_t p = row < 9    ? octl_dc_status
                           : row < 22 ? octl_dc_system_temps
                           : row < 30 ? octl_dc_input_val1
                                      : octl_dc_input_val2;
        l.add(p, s, on);
    }
    return true;
}

// Carrier unit: the heat pump form logs its heating and cooling status, the others two more
// temperatures and the pressures.
bool Carrier_rows(detail_list& l)
{
    const int32_t u = Node_value(hvcr_ah_num, l.node);
    for (uint16_t p : {hvcr_nvospacetemp, hvcr_nvounitstatus_econ, hvcr_nvooutsidetemp, hvcr_nvoco2, hvcr_nvotemp1})
        l.add(p, 0);
    for (int s = 1; s <= 8; ++s) l.add(hvcr_nvodiscrete, s);
    if (Db_getval(hvcr_type, u) != 0) {
        l.add(hvcr_nvounitstatus_pri_heat, 0);
        l.add(hvcr_nvounitstatus_cool, 0);
    } else {
        for (uint16_t p : {hvcr_nvotemp2, hvcr_nvotemp3, hvcr_nvopress1, hvcr_nvopress2}) l.add(p, 0);
    }
    return true;
}

// Generic device: every parameter of its device description that is not hidden; the
// parameter's record index travels in the second and third argument.
bool Generic_rows(detail_list& l)
{
    l.match_third = true;
    const device_slot* d = Device_slot(Node_value(octl_generic_file_idx, l.node));
    if (d == nullptr || !d->loaded) return true;
    const bool user = Db_getval(octl_gn_user_enable) != 0;
    const int count = d->par_count < DEV_MAX_PARAMS ? d->par_count : DEV_MAX_PARAMS;
    for (int k = 0; k < count && l.count < DETAIL_ROWS; ++k) {
        if ((user ? d->user_hidden[k] : d->par_hidden[k]) == 1) continue;
        const int index = k + 1;
        l.third[l.count] = index & 0xFF;
        l.rows[l.count++] = {octl_generic_value, index >> 8, true};
    }
    return true;
}

// Quenlar (CT) controller: its stages, gas valve, air flow and channels where the unit
// configures them, its temperatures always.
bool Ct_rows(detail_list& l)
{
    const int32_t u = Node_value(hvac_ct_ah_num, l.node);
    for (int row = 0; row < 44; ++row) {
        uint16_t p = hvac_ct_nvostatus;
        bool on = true;
        if (row <= 22) on = Db_getval(hvac_ct_stage_rly, u, row + 1) != 0;
        else if (row == 23) on = Db_getval(hvac_ct_gas_valve_enable, u) != 0;
        else if (row == 24) on = Db_getval(hvac_ct_air_flow_control, u) == 1;
        else if (row <= 38) {
            p = hvac_ct_nvochanvals;
            on = Db_getval(hvac_ct_chan_for_cfg_type, u, row <= 28 ? row - 24 : row - 19) != 0;
        } else {
            p = hvac_ct_nvotemps;
        }
        l.add(p, row + 1, on);
    }
    return true;
}

// The first LDP (slot + 1) logging row r of the list, else 0.
int32_t Ldp_of_detail(const detail_list& l, int r)
{
    const detail_row& row = l.rows[r];
    return First_ldp({l.type, row.pnum, {l.node, l.match_sub ? row.sub : -1, l.match_third ? l.third[r] : -1}});
}

struct detail_screen {
    int screen;
    int type;  // -1: the list's own choice
    bool (*rows)(detail_list&);  // false: no list for this device
};

bool Bitz_rows(detail_list& l)
{
    l.match_sub = false;
    l.per_page = 4;
    for (uint16_t p : {octl_bitz_comp_status, octl_bitz_loader_1, octl_bitz_loader_2, octl_bitz_oil_valve}) l.add(p, 0);
    return true;
}

bool Vfx_rows(detail_list& l)
{
    l.match_sub = false;
    l.per_page = 5;
    for (uint16_t p : {octl_vfx_output_pct_in, octl_vfx_output_hz_in, octl_vfx_drv_current_in, octl_vfx_run,
                       octl_vfx_reset})
        l.add(p, 0);
    return true;
}

constexpr detail_screen DETAIL_SCREENS[] = {
    {424, 4, Qrc52x_rows},    {425, 11, Brvn_rows},   {426, 5, Rtc_rows},   {427, 6, Emon_rows},
    {428, 9, Bitz_rows},  {429, 8, Vfx_rows},     {431, -1, Panel_rows}, {434, 13, Jqv_rows},
    {437, 15, Carrier_rows}, {440, 16, Generic_rows}, {457, 12, Ct_rows},
};

void Build_detail_list(const detail_screen& d)
{
    static detail_list l;
    l = detail_list{};
    // Opened from a breaker panel's relays the list is that breaker panel's, whichever panel kind
    // another screen chose before: the kind is kept for the pages that follow.
    if (d.type < 0 && previous_screen != nullptr && previous_screen->group == 2 && previous_screen->number == BREAKER_PANEL_RELAYS)
        Db_putval(LIT_CHANNEL, list_dim1);
    l.type = d.type >= 0 ? d.type : (Db_getval(list_dim1) == LIT_PANEL ? LIT_PANEL : LIT_CHANNEL);
    l.node = cur_dim.index[DIM_OCTL];
    // A valve type the case controller list does not know offers nothing rather than the rows
    // of the screen before.
    if (!d.rows(l)) {
        Db_putval(l.type, list_nodetype, 1);
        Db_putval(0, list_count);
        return;
    }
    flds_per_page = l.per_page;
    Db_putval(l.type, list_nodetype, 1);
    Db_putval(l.count, list_count);
    int first = 0, end = l.count;
    if (!l.all_rows) Page_rows(l.count, &first, &end);
    for (int r = first; r < end; ++r) {
        Put_row(r, l.rows[r].pnum, l.node, l.rows[r].sub, l.third[r], Ldp_of_detail(l, r), 0);
        Db_putval(l.rows[r].enabled ? 1 : 0, list_enable, r + 1);
    }
}

// The node type a display screen lists; -1 for none.
int Display_type(int screen)
{
    static constexpr int TYPES[][2] = {{436, 15}, {439, 16}, {453, 12}, {460, 1}, {461, 2},  {462, 0},
                                       {463, 3},  {464, 4},  {465, 255}, {466, 5}, {467, 6}, {468, 9},
                                       {469, 8},  {470, 7},  {471, 11}, {472, 10}, {473, 13}};
    for (const auto& t : TYPES)
        if (t[0] == screen) return t[1];
    return -1;
}

// The prompt screens start cleared on a fresh entry; once answered, a rebuild locks every field.
void Init_prompt(bool autocfg)
{
    if (!Rebuilt_from_itself()) {
        mmi_cells[0] = 0;
        mmi_cells[1] = 0;
        if (autocfg) {
            const phrase_list_rec* choices = Get_list_rec(AUTOCFG_CHOICES);
            mmi_cells[2] = choices ? choices->first : 0;
        }
        return;
    }
    if (mmi_cells[1] != 1) return;
    const int count = screen_copy.field_count < SCREEN_FIELD_MAX ? screen_copy.field_count : SCREEN_FIELD_MAX;
    for (int i = 0; i < count; ++i) {
        v_fld[i].e = 0;
        v_fld[i].n = 0;
    }
}

// What an LDP logs: the parameter and indexes of the point or node it is bound to, or its own
// parameter and arguments for an on-demand point.
struct logged {
    int32_t pnum;
    int32_t idx[3];
};

logged Logged_by(int slot)
{
    const int32_t type = Db_getval(hist_ldp_node_type, slot);
    const int32_t a0 = Ldp_arg(slot, 1);
    uint16_t p = 0, d1 = 0, d2 = 0, d3 = 0;
    if (type == ODP_NODE_TYPE) {
        return {Db_getval(hist_ldp_param_num, slot), {a0, Ldp_arg(slot, 2), Ldp_arg(slot, 3)}};
    } else if (type == 0 || type == 1) {
        p = boot_digi_pnum, d1 = boot_digi_dim1, d2 = boot_digi_dim2, d3 = boot_digi_dim3;
    } else if (type == 2 || type == 3) {
        p = boot_anlg_pnum, d1 = boot_anlg_dim1, d2 = boot_anlg_dim2, d3 = boot_anlg_dim3;
    } else {
        p = boot_octl_pnum, d1 = boot_octl_dim1, d2 = boot_octl_dim2, d3 = boot_octl_dim3;
    }
    if (a0 < 1) return {0, {0, 0, 0}};
    return {Db_getval(p, BPINDEX, a0), {Db_getval(d1, BPINDEX, a0), Db_getval(d2, BPINDEX, a0), Db_getval(d3, BPINDEX, a0)}};
}

// A parameter of 1, 2 or 3 dimensions matches when its first index, first two or all three equal
// the selection's.
bool Matches_by_dimensions(const logged& l, const int32_t sel[3])
{
    const int32_t dims = Db_pinfo(11, l.pnum);
    if (dims < 1 || dims > 3) return false;
    for (int k = 0; k < dims; ++k)
        if (l.idx[k] != sel[k]) return false;
    return true;
}

bool Io_or_odp(int32_t type) { return (type >= 0 && type <= 3) || type == ODP_NODE_TYPE; }

// The parameter and indexes a networked node is bound to (the node's own point reference).
logged Node_binding(int32_t node)
{
    if (node < 1) return {0, {0, 0, 0}};
    return {Db_getval(boot_octl_pnum, BPINDEX, node),
            {Db_getval(boot_octl_dim1, BPINDEX, node), Db_getval(boot_octl_dim2, BPINDEX, node),
             Db_getval(boot_octl_dim3, BPINDEX, node)}};
}

bool In(int32_t pnum, std::initializer_list<uint16_t> set)
{
    for (uint16_t p : set)
        if (p == pnum) return true;
    return false;
}

// Lists, in slot order, the LDPs that `belongs` accepts, sixteen to a page.
template <typename F>
void Build_kind_list(F belongs)
{
    Set_per_page_to_16();
    int rows = 0;
    for (int s = 1; s <= LDP_COUNT && rows < LIST_ROWS; ++s) {
        if (!Ldp_in_use(s)) continue;
        const int32_t type = Db_getval(hist_ldp_node_type, s);
        if (!belongs(s, type)) continue;
        Db_putval(type, list_nodetype, rows + 1);
        Put_row(rows, Db_getval(hist_ldp_param_num, s), Ldp_arg(s, 1), Ldp_arg(s, 2), Ldp_arg(s, 3), s, 0);
        ++rows;
    }
    Db_putval(rows, list_count);
}

// The suction-group set of the rack lists.
constexpr uint16_t SUCTION_SET[] = {
    rfsg_sctn_psi, rfsg_target_psi, rfcp_oil_psi, rfsg_current_sctn_temp, rfsg_phloss, rfsg_algo_reference,
    rfsg_temp_target, rfcp_outp, rfcp_inp, rfcp_ct, rfcp_dsch_temp, rfcp_inv_speed, rfcp_unld, rfsg_despht_in,
    rfsg_despht_out, rfsg_despht_relay, rfsg_despht_temp, rfcp_vfx_comp, rfcp_inv_reset, rfcp_inv_proof,
    rfcp_inv_fault, rfcp_inv_bypass, rfsg_hot_gas_return, rfcp_oil_reset, rfcp_oil_pump, rfcp_oil_fan,
    rfcp_oil_fan_temp, rfcp_oil_htr, rfcp_oil_sump_temp, rfhr_outp, rfhr_water_temp, rfhr_global_inp, rfsu_outp,
    rfsu_liq_lvl_anlg_inp, rfsu_liq_lvl_digi_inp, rfcd_dsch_psi};
// The condenser set of the rack lists.
constexpr uint16_t CONDENSER_SET[] = {
    rfcd_dsch_psi, rfcd_dleg_psi, rfcd_fan_outp, rfcd_fan_inp, rfcd_target_dsch_psi_sp, rfcd_target_temp,
    rfcd_fan_ci_sp, rfcd_fan_co_sp, rfcd_cond_temp, rfcd_fan_ci_sp_dleg, rfcd_fan_co_sp_dleg,
    rfcd_evap_louver_ci_sp, rfcd_evap_louver_co_sp, rfcd_evap_pump_ci_sp, rfcd_evap_pump_co_sp, rfcd_inlet_temp,
    rfcd_dleg_temp, rfrk_phloss, rfcd_inv_run, rfcd_inv, rfcd_inv_reset, rfcd_inv_proof, rfcd_inv_fault,
    rfcd_inv_bypass, rfcd_vfx_cond, rfcd_spr_valve, rfcd_bleed_valve, rfcd_split_fan, rfcd_split_vlv,
    rfcd_split_fan_multi, rfcd_split_vlv_multi, rfcd_evap_louver, rfcd_evap_pump_outp, rfcd_evap_pump_inp,
    rfcd_evap_dump_vlv, rfcd_evap_fill_vlv, rfcd_digi_evap_sump_lvl, rfcd_anlg_evap_sump_lvl, rfcd_digi_evap_flow,
    rfcd_anlg_evap_flow};
// Parameters of the suction-group lists that belong to the rack: matched by one index against it.
constexpr uint16_t RACK_WIDE[] = {rfcp_oil_pump, rfcp_oil_fan, rfcp_oil_fan_temp, rfcp_oil_htr, rfcp_oil_sump_temp,
                                  rfcd_dsch_psi, rfsu_outp, rfsu_liq_lvl_digi_inp, rfsu_liq_lvl_anlg_inp,
                                  rfhr_outp, rfhr_global_inp, rfhr_water_temp, rfcd_dleg_psi};

template <size_t N>
bool In_set(int32_t pnum, const uint16_t (&set)[N])
{
    for (uint16_t p : set)
        if (p == pnum) return true;
    return false;
}

// The point screens of the history menu show every logged point, whatever its kind.
bool Lists_every_point()
{
    return current_screen_id == SCN_HISTORY_POINTS || current_screen_id == SCN_DISPLAY_POINT_SELECT;
}

// The on-demand point (from 1) that logs pnum with these arguments, else 0.
int32_t Odp_of(int32_t pnum, const int32_t a[3])
{
    int32_t count = Db_getval(odp_num_of_allocated_odps);
    if (count > LIST_ROWS) count = LIST_ROWS;
    for (int r = 1; r <= count; ++r)
        if (Db_getval(odp_param_num, r) == pnum && Db_getval(odp_param_args, r, 1) == a[0] &&
            Db_getval(odp_param_args, r, 2) == a[1] && Db_getval(odp_param_args, r, 3) == a[2])
            return r;
    return 0;
}

// Visits the LDPs in use in slot order while some are left to find (hist_num_of_ldps counts
// them) and the list has room; add(slot, node type, row) fills the row and answers whether it
// did. Returns the rows filled.
template <typename F>
int Scan_ldps(F add)
{
    int32_t remaining = Db_getval(hist_num_of_ldps);
    int rows = 0;
    for (int s = 1; s <= LDP_COUNT && remaining > 0 && rows < LIST_ROWS; ++s) {
        if (!Ldp_in_use(s)) continue;
        --remaining;
        if (add(s, Db_getval(hist_ldp_node_type, s), rows)) ++rows;
    }
    return rows;
}

// Every LDP in use, in slot order, each row carrying its node type in list_nodetype; a row of
// an on-demand point also names its ODP, so that a new rate typed on the row logs it again.
void Build_every_point_list()
{
    const int rows = Scan_ldps([](int s, int32_t t, int row) {
        const int32_t pnum = Db_getval(hist_ldp_param_num, s);
        const int32_t a[3] = {Ldp_arg(s, 1), Ldp_arg(s, 2), Ldp_arg(s, 3)};
        Db_putval(t, list_nodetype, row + 1);
        Put_row(row, pnum, a[0], a[1], a[2], s, t == ODP_NODE_TYPE ? Odp_of(pnum, a) : 0);
        return true;
    });
    if (rows == 0) Db_putval(NO_LIST, list_nodetype, 1);
    Db_putval(rows, list_count);
}

}  // namespace

void Init_rack_history_cfg()
{
    const int32_t kind = Db_getval(list_level, 1);
    if (kind < 30 || kind > 34) return;
    const int32_t rack = cur_dim.index[DIM_RK];
    const int32_t group = cur_dim.index[DIM_SG];
    const int32_t comp = cur_dim.index[DIM_CP];
    Build_kind_list([&](int slot, int32_t type) {
        if (!(Io_or_odp(type) || (kind == 31 && type == 9))) return false;
        const logged l = Logged_by(slot);
        if (kind == 32) return In_set(l.pnum, CONDENSER_SET) && l.idx[0] == rack;
        if (In_set(l.pnum, RACK_WIDE)) return l.idx[0] == rack;
        if (!In_set(l.pnum, SUCTION_SET)) return false;
        if (kind != 31) return l.idx[0] == group;
        const int32_t sel[3] = {group, comp, 0};
        return Db_pinfo(11, l.pnum) <= 2 && Matches_by_dimensions(l, sel);
    });
}

void Init_hvac_history_cfg()
{
    const int32_t kind = Db_getval(list_level, 1);
    if (!((kind >= 41 && kind <= 44) || kind == 51 || kind == 52)) return;
    const int32_t unit = cur_dim.index[DIM_AH];
    Build_kind_list([&](int slot, int32_t type) {
        const logged l = Logged_by(slot);
        if (kind == 51 || kind == 52) {
            if (type != (kind == 51 ? 5 : 12) && type != ODP_NODE_TYPE) return false;
            const int32_t own = Db_getval(hist_ldp_param_num, slot);
            const bool logs = kind == 51 ? In(own, {octl_rtc_current_value, octl_rtc_current_value2})
                                         : In(own, {hvac_ct_nvostatus, hvac_ct_nvochanvals, hvac_ct_nvotemps});
            return logs && l.idx[0] == unit;
        }
        if (!Io_or_odp(type)) return false;
        if (In(l.pnum, {glob_outside_air_temp, glob_inside_humidity, glob_dewpoint_sensor})) return true;
        return In(l.pnum, {hvac_zone_temp, hvac_supply_air_snsr, hvac_return_air_snsr}) && l.idx[0] == unit;
    });
}

void Init_lite_history_cfg()
{
    if (Db_getval(list_level, 1) != 61) return;
    const int32_t zone = cur_dim.index[DIM_LZ];
    const int32_t photo_type = Db_getval(lite_photo_type, zone);
    const int32_t sensor = Db_getval(lite_control_sensor, zone);
    Build_kind_list([&](int slot, int32_t type) {
        if (!(Io_or_odp(type) || type == LIT_PANEL || type == LIT_CHANNEL)) return false;
        const logged l = Logged_by(slot);
        if (!In(l.pnum, {lite_inside_photo, lite_outside_photo, lite_dimmer, lite_zone_relays, lite_switch_override,
                         lite_fire_override, lite_burglar_override, lite_shared_photo, lite_panel_addr, lite_ch_addr}))
            return false;
        if (In(l.pnum, {lite_fire_override, lite_burglar_override})) return true;
        if (l.pnum == lite_outside_photo) return photo_type == 2;
        int32_t own_zone = l.idx[0];
        if (type == LIT_PANEL) own_zone = Db_getval(lite_powerlink_zone, l.idx[0], Ldp_arg(slot, 2)) >> 3;
        if (type == LIT_CHANNEL) own_zone = Db_getval(lite_cutler_zone, l.idx[0], Ldp_arg(slot, 2)) >> 3;
        if (l.pnum == lite_shared_photo) return photo_type != 2 && (sensor < 3 || sensor == own_zone + 2);
        return own_zone == zone;
    });
}

void Init_case_history_cfg()
{
    const int32_t kind = Db_getval(list_level, 1);
    const int32_t sel[3] = {cur_dim.index[DIM_SG], cur_dim.index[DIM_CT], cur_dim.index[DIM_CA]};
    // The case controllers on the network: an LDP of the controller's kind (or an on-demand
    // point) whose own parameter is one of the kind's, logging a node bound to the selection.
    // Kind 10 names no parameter: its list stays empty.
    static constexpr uint16_t qrc52x[] = {octl_case_temp,         octl_target_temp,   octl_regulator_status,
                                          octl_valve_od,          octl_hist_defrost_temp, octl_hist_gas_temp,
                                          octl_hist_liq_temp,     octl_hist_super_heat,   octl_hist_super_heat_ref};
    static constexpr uint16_t brevane[] = {octl_dm_current_value};
    static constexpr uint16_t jqv[] = {octl_dc_system_temps, octl_dc_status, octl_dc_input_val1, octl_dc_input_val2};
    struct node_kind {
        int32_t kind, node_type;
        std::span<const uint16_t> params;
    };
    static constexpr node_kind node_kinds[] = {{4, 4, qrc52x}, {10, 10, {}}, {11, 11, brevane}, {13, 13, jqv}};
    for (const node_kind& k : node_kinds) {
        if (k.kind != kind) continue;
        Build_kind_list([&](int slot, int32_t type) {
            if (type != k.node_type && type != ODP_NODE_TYPE) return false;
            const int32_t own = Db_getval(hist_ldp_param_num, slot);
            bool listed = false;
            for (uint16_t p : k.params) listed = listed || p == own;
            return listed && Matches_by_dimensions(Node_binding(Ldp_arg(slot, 1)), sel);
        });
        return;
    }
    if (kind != 1 && kind != 2) return;
    const int32_t cooler = cur_dim.index[DIM_SC];
    Build_kind_list([&](int slot, int32_t type) {
        if (!Io_or_odp(type)) return false;
        const logged l = Logged_by(slot);
        if (In(l.pnum, {rfsc_temp, rfsc_outp})) return kind == 2 && l.idx[0] == cooler;
        return In(l.pnum, {rfct_case_temp, rfct_temp_cntl, rfct_defr, rfct_fan_cntl, rfct_target_temp,
                           rfct_dual_temp, rfct_box_door, rfct_shutdown_circ, rfct_antisweat, rfct_anlg_defr_term,
                           rfct_digi_defr_term, rfct_clean}) &&
               Matches_by_dimensions(l, sel);
    });
}

void Init_generic_history_cfg()
{
    const int32_t kind = Db_getval(list_level, 1);
    if (kind != 71 && kind != 72) return;
    const int32_t node = kind == 71 ? Db_getval(rfgn_addr, DIMLIST, &cur_dim) : Db_getval(rfgn_pack, DIMLIST, &cur_dim);
    Build_kind_list([&](int slot, int32_t type) { return type == 16 && Ldp_arg(slot, 1) == node; });
}

void Check_history_state()
{
    const bool from_setup = previous_screen != nullptr && previous_screen->group == LIST_GROUP &&
                            previous_screen->number == SETUP_DATAPOINTS;
    if (!from_setup || Db_getval(hist_state) == COLLECTING || Db_getval(hist_num_of_ldps) <= 0) return;
    if (Db_getval(syst_auth_level, int(this_uconn)) != 0) return;
    Message_box(-1, Start_collection_key, Get_phrase(MPH_Do_you_wish_to_activate_histor), nullptr);
}

namespace {

void Build_config_list()
{
    if (!On_list_group()) return Empty_list();
    const int n = Screen_number();
    for (const point_list& l : POINT_LISTS)
        if (l.screen == n) return Build_point_list(l);
    if (n == 415) return Build_odp_list();
    for (const detail_screen& d : DETAIL_SCREENS)
        if (d.screen == n) return Build_detail_list(d);
    Empty_list();
}

}  // namespace

// The page that shows the last candidate is the last page, also when it is full (the rows'
// conditions end the pages only on a page with a row past the list).
void Init_hist_config_list()
{
    Set_per_page_to_8();
    Build_config_list();
    Cut_next_page_at_end(int(flds_per_page), int(Db_getval(list_count)));
}

void Init_hist_display_list()
{
    Gl_putval(0, hist_disp_auto_view);
    Set_per_page_to_6();
    Db_putval(0, list_count);
    if (Lists_every_point()) return Build_every_point_list();
    const int type = On_list_group() ? Display_type(Screen_number()) : -1;
    if (type < 0) {
        Db_putval(NO_LIST, list_nodetype, 1);
        return;
    }
    Db_putval(type, list_nodetype, 1);
    const bool lighting = type == LIT_PANEL;
    const int rows = Scan_ldps([&](int s, int32_t t, int row) {
        if (!(t == type || (lighting && t == LIT_CHANNEL))) return false;
        Put_row(row, Db_getval(hist_ldp_param_num, s), Ldp_arg(s, 1), Ldp_arg(s, 2), Ldp_arg(s, 3), s, 0);
        if (lighting) Db_putval(t, list_lkup, row + 1);
        return true;
    });
    Db_putval(rows, list_count);
}

void Init_hist_autocfg_prompts() { Init_prompt(true); }

void Init_hist_clear_prompts() { Init_prompt(false); }
