// Put functions of generic device installation: the device choice of a circuit's, pack's or air
// handler's node installs, shares or removes a description slot; values typed on the parameter
// lines are written to the node through the description; the device list's show marks; the
// value types of the points a generic node feeds and the screen that configures them.
//
// A slot (1-10) holds one loaded description; octl_generic_file_idx names the slot of each node
// and its change hook loads the description. A slot that no node names any more may be taken
// over by a new description when all ten are in use.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/put/puts_gn_writes.h"
#include "Mmi/message_box.h"
#include "Mmi/msg_line.h"
#include "Mmi/put/put_family.h"
#include "Mmi/put/txview_entry.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "ids/field_phrases.h"
#include "ids/screens.h"
#include "network/network.h"
#include "text/phrases.h"

namespace {

constexpr int NODES = 120;
constexpr int BOARD_INPUTS = 5;
constexpr int GENERIC_CIRCUIT = 6;
constexpr int ERROR_BOX_DRAWS = 5;
constexpr int SELECTED_DEGC = 4;
constexpr int SELECTED_BAR = 2;
constexpr int ID_SIZE = 15;
constexpr int NAME_SIZE = 18;
constexpr int FILE_SIZE = 19;

template <class... I>
int Node_of(uint16_t ref, I... idx)
{
    bp_addr a{};
    if (Bp_addr_get(&a, ref, idx...) != AOK || a.type == BP_INVALID) return 0;
    return a.bpidx;
}

int Sg() { return int(cur_dim.index[DIM_SG]); }

int Line_k() { return List_item_of(global_v_fld->o); }

int Slot_of_node(int node) { return node >= 1 && node <= NODES ? int(Db_getval(octl_generic_file_idx, BPINDEX, node)) : 0; }

// Slots 1-10 that some node names.
void Slots_named(bool (&named)[DEVICE_SLOTS + 1])
{
    for (bool& b : named) b = false;
    for (int n = 1; n <= NODES; ++n) {
        const int s = Slot_of_node(n);
        if (s >= 1 && s <= DEVICE_SLOTS) named[s] = true;
    }
}

// A slot whose description area holds something (its first byte is set).
bool Slot_in_use(int slot)
{
    const device_slot* s = Device_slot(slot);
    return s && s->device_id[0] != 0;
}

void Error_box(uint16_t phrase) { Message_box(ERROR_BOX_DRAWS, nullptr, Get_phrase(phrase), nullptr); }

// The node whose device the line of the current screen chooses; on the pack circuit list a
// generic choice first makes the circuit a generic one.
int Install_node(int k, int list_type, int32_t choice)
{
    if (current_screen_id == SCN_02_1060) return Node_of(hvgn_addr, int(cur_dim.index[DIM_AH]));
    if (current_screen_id == SCN_01_1200) return Node_of(rfgn_pack, Sg());
    if (current_screen_id == SCN_01_1201) {
        if (k < 1) return 0;
        if (list_type == 1 && choice != 1) Gl_putval(GENERIC_CIRCUIT, rfct_type, Sg(), k);
        return Node_of(rfgn_addr, Sg(), k, 1);
    }
    if (k < 1) return 0;
    return Node_of(rfgn_addr, Sg(), int(cur_dim.index[DIM_CT]), k);
}

// The device-list entry (1-based element) of a choice from 1, or 0 when it names none.
int Device_entry_of_choice(int list_type, int32_t choice)
{
    const int c = list_type == 1 ? choice - 1 : choice;
    if (c < 1 || c > DEVICE_LIST_MAX) return 0;
    const int e = int(Db_getval(octl_generic_list_idx, c)) + 1;
    if (e < 1 || e > int(Db_getval(octl_generic_devlist_num)) || e > DEVICE_LIST_MAX) return 0;
    return e;
}

void Install_entry(int node, int e, int spare)
{
    char id[ID_SIZE] = {}, file[FILE_SIZE] = {};
    Db_gets(id, octl_generic_devlist_id, e);
    Db_gets(file, octl_generic_devlist_filename, e);
    for (int j = 1; j <= DEVICE_SLOTS; ++j) {
        if (!Slot_in_use(j)) continue;
        char slot_id[ID_SIZE] = {}, slot_file[FILE_SIZE] = {};
        Db_gets(slot_id, octl_generic_device_id, j);
        Db_gets(slot_file, octl_generic_filename, j);
        if (std::strcmp(slot_id, id) != 0 || std::strcmp(slot_file, file) != 0) continue;
        cur_dim.index[DIM_DFILE] = j;
        Gl_putval(j, octl_generic_file_idx, BPINDEX, node);
        return;
    }
    int j = 0;
    for (int s = 1; s <= DEVICE_SLOTS && j == 0; ++s)
        if (!Slot_in_use(s)) j = s;
    if (j == 0) {
        if (spare == 0) {
            Error_box(FPH_Error_limit_of_installed_files);
            return;
        }
        j = spare;
        Clear_device_slot(uint8_t(j - 1));
    }
    cur_dim.index[DIM_DFILE] = j;
    char name[NAME_SIZE] = {};
    Db_gets(name, octl_generic_devlist_name, e);
    Gl_puts(id, octl_generic_device_id, j);
    Gl_puts(name, octl_generic_device_name, j);
    Gl_puts(file, octl_generic_filename, j);
    for (int w = 1; w <= 2; ++w) Gl_putval(Db_getval(octl_generic_devlist_category, e, w), octl_generic_category, j, w);
    Gl_puts("None", octl_generic_userfile, j);
    if (node == 0 || Gl_putval(j, octl_generic_file_idx, BPINDEX, node) != AOK) Error_box(FPH_Error_unable_to_process_file);
}

// The node of the parameter screens: the air handler's, the pack's or the case's.
int Value_node()
{
    const uint16_t shown = current_screen_id;
    if (shown == SCN_02_1062 || shown == SCN_02_1064) return Node_of(hvgn_addr, DIMLIST, &cur_dim);
    if (shown == SCN_01_1202 || shown == SCN_01_0285) return Node_of(rfgn_pack, DIMLIST, &cur_dim);
    return Node_of(rfgn_addr, DIMLIST, &cur_dim);
}

// The device parameter (0-based) of the line, or -1 past the screen's list.
int Line_device_param()
{
    const int k = Line_k();
    if (k < 1 || k > int(Db_getval(octl_generic_num_param_list))) return -1;
    const int p = int(Db_getval(octl_generic_param_list, k)) - 1;
    return p >= 0 && p < DEV_MAX_PARAMS ? p : -1;
}

void Put_device_value(int kind)
{
    const int p = Line_device_param();
    if (p < 0) return;
    Put_generic_device_value(nullptr, 0, kind, int(cur_dim.index[DIM_DFILE]), p);
}

int32_t Round_half_away(double v) { return int32_t(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5)); }

}  // namespace

void Set_generic_group()
{
    const int k = Line_k();
    if (k >= 1) cur_dim.index[DIM_GROUP] = Db_getval(octl_generic_param_list, k);
}

void Put_generic_ivalue() { Put_device_value(1); }
void Put_generic_lvalue() { Put_device_value(1); }
void Put_generic_bvalue() { Put_device_value(0); }
void Put_generic_fvalue() { Put_device_value(2); }

void Put_generic_fvalue_tx()
{
    const int c = Line_device_param();
    const int slot = int(cur_dim.index[DIM_DFILE]);
    const device_slot* s = Device_slot(slot);
    if (c < 0 || !s || !s->loaded) return;
    double n = Round_half_away(double(Line_value_float()) * 10.0);
    const int units = s->par_units[c];
    const bool degc = Db_getval(syst_mmiunits_temp) == SELECTED_DEGC;
    const bool bar = Db_getval(syst_mmiunits_pres) == SELECTED_BAR;
    if ((units == 3 || units == 4) && degc) n = n * 9.0 / 5.0 + 320.0;
    else if ((units == 1 || units == 2) && bar) n = n * 14.5;
    else if ((units == 15 || units == 16) && degc) n = n * 9.0 / 5.0;
    const int32_t v = Round_half_away(n);
    // A value outside the description's limits is refused, and the user is told which limit.
    if (v < s->par_min[c] || v > s->par_max[c]) {
        Show_phrase_centered(v < s->par_min[c] ? FPH_Invalid_Less_than_min : FPH_Invalid_Greater_than_max);
        return;
    }
    const int node = Value_node();
    if (node < 1 || node > NODES) return;
    // A value the node did not get is neither cached nor shown as its setting.
    if (!Node_value_write_cached(node - 1, c, slot - 1, v, 2)) Show_phrase_centered(FPH_Error);
}

void Put_user_dir_value()
{
    const int slot = int(cur_dim.index[DIM_DFILE]);
    if (slot < 1 || slot > DEVICE_SLOTS) return;
    char name[LINE_VALUE_TEXT_SIZE] = "None";
    const int32_t v = line_value.value;
    if (v != 0) {
        const int column = int(this_uconn);
        if (v < 1 || v > Db_getval(octl_dir_result_num, column)) return;
        name[0] = 0;
        if (Db_gets(name, octl_dir_result, int(v), column) != AOK) return;
    }
    Gl_puts(name, octl_generic_userfile, slot);
    std::snprintf(mmi_filepath, sizeof mmi_filepath, "%.*s", int(sizeof line_value.text - 1), line_value.text);
}

void Set_generic_file() { cur_dim.index[DIM_DFILE] = global_v_fld->o; }

void Install_generic_device()
{
    const int k = Line_k();
    const int32_t v = line_value.value;
    const int list_type = int(Db_getval(octl_generic_list_type));
    bool named[DEVICE_SLOTS + 1];
    Slots_named(named);
    int spare = 0;
    for (int s = 1; s <= DEVICE_SLOTS && spare == 0; ++s)
        if (!named[s]) spare = s;
    const int node = Install_node(k, list_type, v);
    if (list_type == 1 && v == 1) {
        cur_dim.index[DIM_DFILE] = 0;
        if (node != 0) Gl_putval(0, octl_generic_file_idx, BPINDEX, node);
        if (k >= 1) {
            Gl_putval(0, rfct_type, Sg(), k);
            Gl_putval(0, rfct_mlc_include_circuit, Sg(), k);
        }
    } else if (v == 0) {
        cur_dim.index[DIM_DFILE] = 0;
        if (node != 0) Gl_putval(0, octl_generic_file_idx, BPINDEX, node);
    } else if (const int e = Device_entry_of_choice(list_type, v); e != 0 && node != 0) {
        // A line whose case has no node yet has no device to describe: nothing is installed.
        Install_entry(node, e, spare);
    }
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Set_device_hide()
{
    const int k = Line_k();
    if (k < 1 || k > DEVICE_LIST_MAX) return;
    char id[ID_SIZE] = {};
    Db_gets(id, octl_generic_devlist_id, k);
    bool named[DEVICE_SLOTS + 1];
    Slots_named(named);
    for (int j = 1; j <= DEVICE_SLOTS; ++j) {
        if (!named[j]) continue;
        char slot_id[ID_SIZE] = {};
        Db_gets(slot_id, octl_generic_device_id, j);
        if (std::strcmp(slot_id, id) == 0) return;
    }
    Gl_putval(Db_getval(octl_generic_devlist_show, k) != 0 ? 0 : 1, octl_generic_devlist_show, k);
    Raise_refresh_mode(REFRESH_CLEAR);
}

void check_all()
{
    Gl_putval(1, octl_generic_devlist_show, ALL);
    Raise_refresh_mode(REFRESH_CLEAR);
}

void un_check_all()
{
    Gl_putval(0, octl_generic_devlist_show, ALL);
    const int count = std::min(int(Db_getval(octl_generic_devlist_num)), DEVICE_LIST_MAX);
    auto show_first = [count](const char* id, bool only_hidden) {
        for (int e = 1; e <= count; ++e) {
            char entry_id[ID_SIZE] = {};
            Db_gets(entry_id, octl_generic_devlist_id, e);
            if (std::strcmp(entry_id, id) != 0) continue;
            if (only_hidden && Db_getval(octl_generic_devlist_show, e) != 0) continue;
            Gl_putval(1, octl_generic_devlist_show, e);
            return;
        }
    };
    bool named[DEVICE_SLOTS + 1];
    Slots_named(named);
    for (int j = 1; j <= DEVICE_SLOTS; ++j) {
        if (!named[j]) continue;
        char id[ID_SIZE] = {};
        Db_gets(id, octl_generic_device_id, j);
        show_first(id, false);
    }
    if (Is_real_38()) {
        const int nodes = int(Db_getval(ndb_no_nodes));
        for (int m = 1; m <= nodes; ++m) {
            char model[ID_SIZE] = {}, version[ID_SIZE] = {}, id[2 * ID_SIZE] = {};
            Db_gets(model, ndb_generic_model_id, m);
            Db_gets(version, ndb_generic_model_version, m);
            std::strcat(std::strcat(std::strcpy(id, model), "_"), version);
            show_first(id, true);
        }
    }
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Create_generic_bdpt() { Save_and_force(); }

void Put_gn_bp_type()
{
    const int node = int(cur_dim.index[DIM_OCTL]);
    const int item = global_v_fld->o;
    if (node < 1 || node > NODES || item < 1 || item > BOARD_INPUTS) return;
    const int32_t v = line_value.value;
    // The Type column of Misc SI Config (the node's sensor inputs) and Misc OI Config (its on/off inputs).
    if (current_screen_id == SCN_MISC_SI_CONFIG) {
        const int bp = int(Db_getval(octl_generic_si_bdpt, node, item));
        if (bp != 0) Gl_putval(v == 1 ? 1 : v == 2 ? 6 : 24, anlg_value_type, BPINDEX, bp);
    } else if (current_screen_id == SCN_MISC_OI_CONFIG) {
        const int bp = int(Db_getval(octl_generic_oi_bdpt, node, item));
        if (bp != 0) Gl_putval(v, digi_value_type, BPINDEX, bp);
    }
}

void Set_generic_bdpt_screen()
{
    // The evaporator screens need the case's node, the pack screen the pack's and the air
    // handler's group screen the unit's; from any other screen the points are always offered.
    const uint16_t shown = current_screen_id;
    bool met = true;
    if (shown == SCN_01_1070 || shown == SCN_01_1203) met = Have_a_valid_evap_addr() != 0;
    else if (shown == SCN_01_1202) met = Have_a_valid_pack_addr() != 0;
    else if (shown == SCN_02_1061) met = Have_a_valid_hvac_addr() != 0;
    if (met) global_v_fld->link = SCN_11_0802;
}
