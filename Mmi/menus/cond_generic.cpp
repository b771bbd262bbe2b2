// Conditions of the generic-device screens: the parameter lists of a device description, the
// cases and sections of a networked evaporator, the capabilities a description declares, the
// alarms and inputs of a node and the device list and directory of the file screens.
//
// A node is found through a point reference (rfgn_addr of a case, rfgn_pack of a suction group,
// hvgn_addr of an air handler): a decoded network address marks a valid reference, and its
// board-point index is the node (dimension OCTL, as cur_dim holds the current node), 0 for none.
// The one-dimensional node parameters are read by board-point index (BPINDEX). octl_generic_file_idx of the node names the description slot
// (1 to 10). Reads of description entries are bounded by the slot's own counts, so a parameter
// list naming a parameter the description lacks reads as a plain integer without list.
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/menus/conditions_common.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "ids/screens.h"
#include "kernel/system.h"
#include "Mmi/menus/generic_screens.h"
#include "network/network.h"

namespace {

constexpr int32_t MAX_GENERIC_CASES = 16;
constexpr int32_t ALARM_SELECT_ABOVE = 150;
constexpr int32_t EVAP_CASES_PER_LINE_GROUP = 4;
constexpr int32_t FREE_BOARD_POINT = 65500;

uint8_t Yes(bool b) { return b ? 1 : 0; }

// The list position k of the served line, and k' (o alone unless both o and the page size are set).
int32_t Item() { return Cond_paged_item(flds_per_page); }
int32_t Item_prime() { return List_item_of(uint16_t(Cond_offset())); }

// The decoded point reference pnum at the current selection; zeroed when it does not decode.
bp_addr Node_of(uint16_t pnum)
{
    bp_addr a{};
    if (Bp_addr_get(&a, pnum, DIMLIST, &cur_dim) != AOK || a.type == BP_INVALID) std::memset(&a, 0, sizeof a);
    return a;
}

int32_t Node_value(uint16_t pnum, int32_t node) { return node == 0 ? 0 : Db_getval(pnum, BPINDEX, node); }
int32_t Current_node() { return cur_dim.index[DIM_OCTL]; }
int32_t File_of_node(int32_t node) { return Node_value(octl_generic_file_idx, node); }

// The description of the current device file, of the current node, of a node.
const device_slot* Current_file_slot() { return Device_slot(cur_dim.index[DIM_DFILE]); }
const device_slot* Current_node_slot() { return Device_slot(File_of_node(Current_node())); }

// Description parameter p (1-based) of the current device file, or -1 when the slot lacks it.
int32_t Listed_param_index(const device_slot* s)
{
    const int32_t p = Db_getval(octl_generic_param_list, Item_prime());
    if (s == nullptr || p < 1 || p > s->par_count || p > DEV_MAX_PARAMS) return -1;
    return p - 1;
}

uint8_t Listed_param_has_list()
{
    const device_slot* s = Current_file_slot();
    const int32_t i = Listed_param_index(s);
    return Yes(i >= 0 && s->par_list[i] != 0);
}

char Listed_param_kind()
{
    const device_slot* s = Current_file_slot();
    const int32_t i = Listed_param_index(s);
    return i >= 0 ? s->par_type[i] : 0;
}

// A capability entry of the current node's description (0 without description).
template <typename F>
uint8_t Node_supports(F entry)
{
    const device_slot* s = Current_node_slot();
    return Yes(s != nullptr && entry(*s) != 0);
}

uint16_t Node_alarm_count()
{
    const device_slot* s = Current_node_slot();
    return s == nullptr ? 0 : s->alarm_count;
}

uint8_t List_or_stop(int32_t count, int32_t item)
{
    const uint8_t shown = Cond_list_line(count, item);
    if (!shown) Cond_end_of_list();
    return shown;
}

// The reference holds a node address. (A node reference decodes with point 0: its address is
// the node byte.)
uint8_t Valid_address(uint16_t pnum) { return Yes(Node_of(pnum).node != 0); }

}  // namespace

// ---- parameter lists of the current device file ----

uint8_t Number_of_params() { return Cond_list_line(Db_getval(octl_generic_num_param_list), Item()); }
uint8_t Number_of_generic_parameters() { return List_or_stop(Db_getval(octl_generic_num_param_list), Item()); }
uint8_t Not_Number_of_generic_parameters() { return Yes(!Number_of_generic_parameters() && Get_page_index() != 0); }
uint8_t Is_this_generic_lparam() { return Yes(Number_of_params() && Listed_param_has_list()); }
uint8_t Is_not_generic_lparam() { return Yes(Number_of_params() && !Listed_param_has_list()); }
uint8_t Is_this_generic_bparam() { return Yes(Number_of_params() && !Is_this_generic_lparam() && Listed_param_kind() == 'B'); }
uint8_t Is_this_generic_fparam() { return Yes(Number_of_params() && !Is_this_generic_lparam() && Listed_param_kind() == 'F'); }

uint8_t Is_this_generic_iparam()
{
    return Yes(Number_of_params() && !Is_this_generic_fparam() && !Is_this_generic_lparam() && !Is_this_generic_bparam());
}

// ---- nodes, cases and sections ----

uint8_t Number_of_generic_cases() { return Cond_list_line(Cond_value(rfgn_num_of_gn_in_circ), Item()); }

uint8_t Valid_generic_file()
{
    const uint16_t shown = Cond_shown_screen();
    if (shown == SCN_01_1200 || shown == SCN_02_1060) {
        const int32_t node = Node_of(shown == SCN_01_1200 ? rfgn_pack : hvgn_addr).bpidx;
        return Yes(node != 0 && File_of_node(node) != 0);
    }
    const int32_t k = Item();
    if (k >= MAX_GENERIC_CASES) return 0;
    bp_addr a{};
    if (Bp_addr_get(&a, rfgn_addr, DIMLIST_OVERRIDE, &cur_dim, k) != AOK || a.type == BP_INVALID) return 0;
    return Yes(a.bpidx != 0 && File_of_node(a.bpidx) != 0 && Number_of_generic_cases());
}

uint8_t Number_of_gn_evap_cases()
{
    int32_t c = Cond_offset() % EVAP_CASES_PER_LINE_GROUP;
    if (c == 0) c = EVAP_CASES_PER_LINE_GROUP;
    const int32_t node = Node_of(rfgn_addr).bpidx;
    const device_slot* s = Device_slot(File_of_node(node));
    if (node == 0 || s == nullptr) return 0;
    const int32_t e = s->family.evap.max_cases;
    int32_t n = e;
    if (e >= 2) {
        const int32_t reported = Db_getval(octl_generic_value, node, int(s->family.evap.num_of_cases_idx));
        n = reported < e ? reported : e;
    }
    return Yes(n >= c);
}

uint8_t Is_multi_evap_controller() { return Cond_set(rfgn_is_multi_evap); }
uint8_t Is_not_multi_evap_controller() { return Yes(!Is_multi_evap_controller()); }

uint8_t Show_this_multi_evap_section()
{
    uint8_t multi = 0;
    const int32_t n = Circuit_evaporator_count(cur_dim.index[DIM_SG] - 1, cur_dim.index[DIM_CT] - 1, &multi);
    return Yes(multi != 0 && n >= Cond_offset());
}

uint8_t Show_pagebar() { return Yes(Supervisor() && Generic_grid_page_count() > 1); }

uint8_t Need_sect_name()
{
    const int32_t node = Node_of(rfgn_addr).bpidx;
    const int32_t file = File_of_node(node);
    if (node == 0 || file == 0) return 0;
    return Yes((Db_getval(octl_generic_category, file, 2) & 1) == 0 || cur_dim.index[DIM_SECT] != 0);
}

uint8_t Generic_device_mismatch() { return Yes(Node_value(octl_generic_mismatch, Current_node()) != 0); }
uint8_t Pack_configged() { return Yes(Pack_enabled() && Valid_generic_file()); }
uint8_t Have_a_valid_evap_addr() { return Valid_address(rfgn_addr); }
uint8_t Have_a_valid_pack_addr() { return Valid_address(rfgn_pack); }
uint8_t Have_a_valid_hvac_addr() { return Valid_address(hvgn_addr); }

// ---- capabilities of the current node's description ----

uint8_t Support_defrost() { return Node_supports([](const device_slot& s) { return s.family.evap.case_defrost; }); }
uint8_t Support_defrost_off() { return Node_supports([](const device_slot& s) { return s.family.evap.case_defrost_off; }); }
uint8_t Support_cleaning() { return Node_supports([](const device_slot& s) { return s.family.evap.clean_ctrl; }); }
uint8_t Support_light() { return Node_supports([](const device_slot& s) { return s.family.evap.case_light; }); }
uint8_t Support_nightsb() { return Node_supports([](const device_slot& s) { return s.family.evap.case_nightsb; }); }
uint8_t Support_shutdown() { return Node_supports([](const device_slot& s) { return s.family.evap.case_inject_on; }); }
uint8_t Support_status_nsb() { return Node_supports([](const device_slot& s) { return s.family.evap.status_nsb; }); }
uint8_t Support_status_fan() { return Node_supports([](const device_slot& s) { return s.family.evap.status_fan; }); }
uint8_t Support_status_ash() { return Node_supports([](const device_slot& s) { return s.family.evap.status_ash; }); }
uint8_t Support_status_light() { return Node_supports([](const device_slot& s) { return s.family.evap.status_light; }); }
uint8_t Support_status_door() { return Node_supports([](const device_slot& s) { return s.family.evap.status_door; }); }
uint8_t Support_main_switch() { return Node_supports([](const device_slot& s) { return s.main_switch_par; }); }

// ---- alarms and inputs of generic devices ----

uint8_t Number_of_generic_alarms() { return List_or_stop(Node_alarm_count(), Item()); }
uint8_t Gn_alarm_select() { return Yes(Number_of_generic_parameters() && Node_alarm_count() > ALARM_SELECT_ABOVE); }
uint8_t Gn_alarm_allowed() { return Yes(Find_generic_alarm_index() != -1); }

uint8_t Gn_alarm_has_action()
{
    const int32_t i = Find_generic_alarm_index();
    const int32_t v = i == -1 ? 0 : Db_getval(almg_generic_qr7, DIMLIST_OVERRIDE, &cur_dim, i + 1);
    return Yes(v == 2 || v == 3);
}

uint8_t Generic_bdpt() { return Yes(Cond_value_item(octl_generic_si_bdpt, Item()) != 0 && Have_a_bdpt()); }

// The board point of input line o of the node, on Misc SI Config (11-0802, the node's sensor
// inputs) and Misc OI Config (11-0803, its on/off inputs); no other screen has an input.
uint8_t Have_a_gn_bdpt()
{
    const uint16_t shown = current_screen ? Screen_id_of(current_screen) : 0;
    int32_t point = 0;
    uint16_t slots = 0;
    if (shown == SCN_MISC_SI_CONFIG) {
        point = Cond_value_item(octl_generic_si_bdpt, Cond_offset());
        slots = dbsy_anlg_si_bdpt_num;
    } else if (shown == SCN_MISC_OI_CONFIG) {
        point = Cond_value_item(octl_generic_oi_bdpt, Cond_offset());
        slots = dbsy_digi_oi_bdpt_num;
    } else {
        return 0;
    }
    if (point == 0) return 0;
    int32_t v = 0;
    if (Db_geti(&v, slots, BPINDEX, int(point)) != AOK) return 0;
    return Yes(v != 0 && v != FREE_BOARD_POINT);
}

// ---- device directory and device list of the file screens ----

uint8_t Number_of_directory_entries()
{
    const int32_t location = Db_getval(octl_dir_location);
    const int32_t u = !Is_gateway_mode() || location != 0 ? 1 : int32_t(this_uconn);
    return List_or_stop(Db_getval(octl_dir_result_num, u), Item());
}

uint8_t Allow_path()
{
    if (Is_real_38()) return 0;
    return Yes(Unit_type_38() || Db_getval(octl_dir_location) == 0);
}

uint8_t Is_47_and_remote() { return Yes(Is_gateway_mode() && Db_getval(octl_dir_location) != 0 && Number_of_directory_entries()); }
uint8_t Is_47_and_local() { return Yes(Is_gateway_mode() && Db_getval(octl_dir_location) == 0 && Number_of_directory_entries()); }
uint8_t Is_38_and_local() { return Yes(Unit_type_38() && Number_of_directory_entries()); }
// The device list pages to its last device: besides the line past the list, the page that holds
// the last device ends the pages, so that a full last page is the last one.
uint8_t Num_of_devices()
{
    const int32_t devices = Db_getval(octl_generic_devlist_num);
    if (devices <= (Item() - Cond_offset()) + flds_per_page) Cond_end_of_list();
    return List_or_stop(devices, Item());
}
// The whole 16-bit count: a list of 256 devices is not empty.
uint8_t Device_lst() { return Yes(Db_getval(octl_generic_devlist_num) != 0); }

uint8_t Is_qr7_device()
{
    const device_slot* s = Current_file_slot();
    if (s == nullptr) return 0;
    char id[DEV_ID_LEN + 1];
    std::memcpy(id, s->device_id, DEV_ID_LEN);
    id[DEV_ID_LEN] = 0;
    return Yes(std::strstr(id, qr7_device) != nullptr);
}
