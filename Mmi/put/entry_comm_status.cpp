// Entry functions of the communication screens: the status list of every I/O board, module,
// networked controller and calculated point under the display filter the user chose, and the
// I/O communication alarm lists, one per kind of device. Each fills the point list with one
// entry per node, module or point, which the status value function shows, and ends the pages
// on the page of the last entry.
//
// The network database counts the points of every node in two planes: plane 1 the points this
// unit serves, plane 2 those it has seen on the network. A node whose two counts differ has
// points that another unit serves; their broadcast state 2 marks a point received from there.
#include "Mmi/put/entry_comm_status.h"

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/evaporator_list.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/put/entry_family.h"
#include "Mmi/put/puts_nodes.h"
#include "Mmi/screen_lists.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "kernel/system.h"
#include "network/network.h"

uint32_t qrc52x_rtc_version_clear = 0;

namespace {

constexpr uint8_t TYPE_SI = 2;
constexpr uint8_t TYPE_52X = 4, TYPE_RT = 5, TYPE_LP = 7, TYPE_CH = 14;
constexpr int LAST_TYPE = 16;
constexpr uint8_t MODULES = BP_FORM_XJT, CONTROLLERS = BP_FORM_CTL, CALCULATED = BP_FORM_CAL;
constexpr int MODULE_NODES = 99, MODULES_PER_NODE = 9, CONTROLLER_NODES = 120, CHANNELS = 28;
constexpr int CONTROLLER_MODULE = 10;
constexpr int CALC_POINTS = 96;
constexpr int NO_NODE_TYPE = 255;
constexpr int RECEIVED = 2;           // broadcast state of a point served by another unit
constexpr int NODE_STATUS_TYPES = 17; // rows of dbsy_node_status
constexpr int PANEL_NODES = 99;

constexpr int FILTER_ALL = 0, FILTER_ONLINE = 1, FILTER_OFFLINE = 2, FILTER_MODULES = 3,
              FILTER_CONTROLLERS = 4, FILTER_CALCULATED = 5, FILTER_FIRST_TYPE = 6,
              FILTER_LAST = FILTER_FIRST_TYPE + LAST_TYPE;
constexpr int VIEW_VERSIONS = 2;
constexpr uint16_t VERSION_VIEW_PNUM = 999;  // tells the status value function to show versions

constexpr int SUCTION_GROUPS = 5, CIRCUITS = 40, CASES = 15, AIR_HANDLERS = 45;
constexpr uint8_t OBJ_VERSION = 164;
constexpr uint16_t VERSION_REREAD = 10;
constexpr int MULTI_INIT_RTC = 5, MULTI_INIT_NONE = 255;
constexpr uint8_t UNIT_PARAMS_TIMEOUT = 180;
constexpr int VERSION_SLOTS = 120;

// Which entries a group takes: every one, those whose state is not 0, or those whose state is 0.
enum class state_test : uint8_t { any, online, offline };

void Add(uint8_t tag, int i1, int i2, int i3)
{
    if (bdpt_list_len >= BDPT_LIST_MAX) return;
    bdpt_list[bdpt_list_len++] = {0, 0, {uint8_t(i1), uint8_t(i2), uint8_t(i3)}, tag};
}

bool Passes(state_test test, int32_t state)
{
    return test == state_test::any || (test == state_test::online ? state != 0 : state == 0);
}

// Point types and address forms are counted one row above their code.
int Count(int plane, int type, int node) { return int(Db_getval(dbsy_point_count, plane, type + 1, node)); }
int Module_count(int plane, int module, int node) { return int(Db_getval(dbsy_point_count_mod, plane, module, node)); }

// The state of a node of a point type (row type + 1); the controllers share the last row.
int32_t Node_state(int type, int node)
{
    if (type == CONTROLLERS) return Db_getval(dbsy_node_status, NODE_STATUS_TYPES, node);
    return type < NODE_STATUS_TYPES ? Db_getval(dbsy_node_status, type + 1, node) : 0;
}

void Module_entries(int plane, state_test test)
{
    for (int n = 1; n <= MODULE_NODES; ++n) {
        if (Count(plane, MODULES, n) == 0) continue;
        for (int m = 1; m <= MODULES_PER_NODE; ++m)
            if (Module_count(plane, m, n) != 0 && Passes(test, Db_getval(dbsy_node_status_xjt, n, m)))
                Add(MODULES, n, m, 0);
    }
}

void Controller_entries(int plane, state_test test)
{
    for (int n = 1; n <= CONTROLLER_NODES; ++n)
        if (Count(plane, CONTROLLERS, n) != 0 && Passes(test, Node_state(CONTROLLERS, n)))
            Add(CONTROLLERS, n, CONTROLLER_MODULE, 0);
}

void Calculated_entries(state_test test)
{
    for (int p = 1; p <= CALC_POINTS; ++p) {
        const int32_t node_type = Db_getval(dbsy_cal_node_type, p);
        if (node_type != NO_NODE_TYPE && Passes(test, Db_getval(dbsy_point_status_cal, p)))
            Add(uint8_t(node_type), 0, 0, p);
    }
}

void Typed_entries(int type, int plane, state_test test, int last_node)
{
    for (int n = 1; n <= last_node; ++n)
        if (Count(plane, type, n) != 0 && Passes(test, Node_state(type, n))) Add(uint8_t(type), n, 0, 0);
}

void Typed_entries(int type, int plane, state_test test)
{
    Typed_entries(type, plane, test, point_type_rec[type].max);
}

// The four groups in their order: modules, controllers, every point type, calculated points.
void Every_group(int plane, state_test test)
{
    Module_entries(plane, test);
    Controller_entries(plane, test);
    for (int t = 0; t <= LAST_TYPE; ++t) Typed_entries(t, plane, test);
    Calculated_entries(test);
}

bool Is_received(uint8_t point_type, int bpidx)
{
    if (bpidx == 0) return false;
    return Db_getval(point_type == TYPE_SI ? anlg_bcast : digi_bcast, BPINDEX, bpidx) == RECEIVED;
}

bool Counts_differ(int type, int node) { return Count(1, type, node) != Count(2, type, node); }

// A point of a module or controller channel, decoded, when it is received from another unit.
void Add_received_device_point(uint8_t form, int node, int module, int channel)
{
    bp_addr a{};
    Bp_from_parts(&a, form, uint8_t(node), uint8_t(module), uint8_t(channel));
    if (a.type != BP_INVALID && Is_received(a.type, a.bpidx)) Add(form, a.node, a.module, a.point);
}

void Received_board_points(uint8_t type, uint16_t index_table)
{
    const bool legacy = Db_getval(uwjo_legacy_iotype) != 0;
    const int boards = legacy ? 95 : 99;
    const int channels = legacy ? max_uwjpt[type] : max_vtxpt[type];
    for (int n = 1; n <= boards; ++n) {
        if (!Counts_differ(type, n)) continue;
        for (int c = 1; c <= channels; ++c) {
            const int bpidx = int(Db_getval(index_table, n, c));
            if (bpidx != 0 && Is_received(type, bpidx)) Add(type, n, 0, c);
        }
    }
}

bool Version_known(uint8_t type, int node)
{
    bp_addr a{};
    Bp_from_node(&a, type, uint8_t(node));
    if (a.type == BP_INVALID || a.bpidx == 0) return true;  // nowhere to keep a version
    char text[24] = {};
    Db_gets(text, octl_qrc52x_rtc_version, BPINDEX, int(a.bpidx));
    return text[0] != 0;
}

int Node_bpidx(uint8_t type, int node)
{
    bp_addr a{};
    Bp_from_node(&a, type, uint8_t(node));
    return a.type == BP_INVALID ? 0 : int(a.bpidx);
}

// The node answers requests: it has a place in the node database and is not offline.
bool Node_reachable(uint8_t type, int node)
{
    return Db_getval(ndb_node_to_idx, 1, node) != 255 && Node_state(type, node) != 0;
}

bool Case_controller_place(int bpidx, int* sg, int* ct, int* ca)
{
    for (int s = 1; s <= SUCTION_GROUPS; ++s)
        for (int c = 1; c <= CIRCUITS; ++c)
            for (int e = 1; e <= CASES; ++e)
                if (Db_getval(rf52_addr, s, c, e) == bpidx) {
                    *sg = s, *ct = c, *ca = e;
                    return true;
                }
    return false;
}

// Asks every case controller and rooftop controller whose software version is not known yet;
// each request replaces the one before, and the re-read brings this entry back until all are in.
void Read_versions()
{
    static const uint8_t object[] = {OBJ_VERSION};
    for (int n = 1; n <= point_type_rec[TYPE_52X].max; ++n) {
        if (Count(1, TYPE_52X, n) == 0 || Version_known(TYPE_52X, n)) continue;
        const int bpidx = Node_bpidx(TYPE_52X, n);
        int sg = 0, ct = 0, ca = 0;
        if (bpidx == 0 || !Case_controller_place(bpidx, &sg, &ct, &ca) || !Node_reachable(TYPE_52X, n)) continue;
        current_evaporator = 1;
        sel_list[1].sg = uint8_t(sg), sel_list[1].ct = uint8_t(ct), sel_list[1].ca = uint8_t(ca);
        Request_52x_data(object, uint8_t(sizeof object));
        node_request.reread_period = VERSION_REREAD;
    }
    for (int n = 1; n <= point_type_rec[TYPE_RT].max; ++n) {
        if (Count(1, TYPE_RT, n) == 0 || Version_known(TYPE_RT, n)) continue;
        const int bpidx = Node_bpidx(TYPE_RT, n);
        int unit = 0;
        for (int a = 1; a <= AIR_HANDLERS && unit == 0; ++a)
            if (bpidx != 0 && Db_getval(rtc_addr, a) == bpidx) unit = a;
        if (unit == 0 || !Node_reachable(TYPE_RT, n)) continue;
        cur_dim.index[DIM_AH] = unit;
        Request_node_data(TYPE_RT, object, uint8_t(sizeof object));
        node_request.reread_period = VERSION_REREAD;
    }
}

bool Is_status_line(const screen_field& f)
{
    return Gef_is(f.gef, Get_node_comm_status);
}

// A gateway shows the controller's network database: the status lines learn the view, and the
// first entry asks the controller for its node tables.
void Gateway_view()
{
    const bool versions = Db_getval(syst_init_stat_display) == VIEW_VERSIONS;
    for (int i = 0; i < int(screen_copy.field_count) && i < SCREEN_FIELD_MAX; ++i)
        if (Is_status_line(v_fld[i]) && v_fld[i].o != 0) v_fld[i].pnum = versions ? VERSION_VIEW_PNUM : 0;
    if (current_screen == previous_screen) return;
    static const uint16_t params[] = {ndb_id_string, ndb_generic_model_id, ndb_generic_model_version,
                                      ndb_xjt_module_index, ndb_xjt_mdidx_type_string, ndb_node_to_idx};
    Request_unit_params(params, uint8_t(sizeof params), uint8_t(this_38_addr), UNIT_PARAMS_TIMEOUT);
}

// The page that shows the last entry is the last page.
void End_pages_at_last_entry() { Cut_next_page_at_end(int(flds_per_page), int(bdpt_list_len)); }

}  // namespace

void Build_comm_status_list(int type)
{
    Set_per_page_to_8();
    bdpt_list_len = 0;
    if (type == MODULES)
        Module_entries(1, state_test::any);
    else if (type == CONTROLLERS)
        Controller_entries(1, state_test::any);
    else if (type == CALCULATED)
        Calculated_entries(state_test::any);
    else if (type >= 0 && type <= LAST_TYPE) {
        Typed_entries(type, 1, state_test::any);
        if (type == TYPE_LP) Typed_entries(TYPE_CH, 1, state_test::any, PANEL_NODES);
    }
    End_pages_at_last_entry();
}

void Init_XJT_comm_status() { Build_comm_status_list(MODULES); }
void Init_cal_comm_status() { Build_comm_status_list(CALCULATED); }
void Init_RO_comm_status() { Build_comm_status_list(1); }
void Init_OI_comm_status() { Build_comm_status_list(0); }
void Init_SI_comm_status() { Build_comm_status_list(2); }
void Init_VO_comm_status() { Build_comm_status_list(3); }
void Init_52_comm_status() { Build_comm_status_list(4); }
void Init_QM_comm_status() { Build_comm_status_list(10); }
void Init_DM_comm_status() { Build_comm_status_list(11); }
void Init_GN_comm_status() { Build_comm_status_list(16); }
void Init_DC_comm_status() { Build_comm_status_list(13); }
void Init_RT_comm_status() { Build_comm_status_list(5); }
void Init_CM_comm_status() { Build_comm_status_list(9); }
void Init_VF_comm_status() { Build_comm_status_list(8); }
void Init_SQD_comm_status() { Build_comm_status_list(TYPE_LP); }
void Init_EM_comm_status() { Build_comm_status_list(6); }
void Init_CR_comm_status() { Build_comm_status_list(15); }

void Init_receive_point_comm_status()
{
    Set_per_page_to_8();
    bdpt_list_len = 0;
    for (int n = 1; n <= MODULE_NODES; ++n) {
        if (Count(1, MODULES, n) == 0 || !Counts_differ(MODULES, n)) continue;
        for (int m = 1; m <= MODULES_PER_NODE; ++m) {
            if (Module_count(1, m, n) == Module_count(2, m, n)) continue;
            for (int c = 1; c <= CHANNELS; ++c)
                if (Db_getval(dbsy_xjt_bp_index, n, m, c) != 0) Add_received_device_point(MODULES, n, m, c);
        }
    }
    for (int n = 1; n <= CONTROLLER_NODES; ++n) {
        if (!Counts_differ(CONTROLLERS, n)) continue;
        for (int c = 1; c <= CHANNELS; ++c)
            if (Db_getval(dbsy_ctl_bp_index, n, c) != 0) Add_received_device_point(CONTROLLERS, n, CONTROLLER_MODULE, c);
    }
    Received_board_points(1, dbsy_digi_ro_bp_index);
    Received_board_points(2, dbsy_anlg_si_bp_index);
    Received_board_points(0, dbsy_digi_oi_bp_index);
    for (int p = 1; p <= CALC_POINTS; ++p) {
        const int32_t node_type = Db_getval(dbsy_cal_node_type, p);
        const int bpidx = int(Db_getval(dbsy_cal_bp_index, p));
        if (node_type == NO_NODE_TYPE || bpidx == 0) continue;
        if (Is_received(node_type == TYPE_SI ? TYPE_SI : 0, bpidx)) Add(uint8_t(node_type), 0, 0, p);
    }
    End_pages_at_last_entry();
}

void Init_comm_offline()
{
    Set_per_page_to_15();
    bdpt_list_len = 0;
    const int filter = int(Db_getval(syst_node_stat_display));
    if (filter == FILTER_ALL)
        Every_group(1, state_test::any);
    else if (filter == FILTER_ONLINE)
        Every_group(1, state_test::online);
    else if (filter == FILTER_OFFLINE)
        Every_group(2, state_test::offline);
    else if (filter == FILTER_MODULES)
        Module_entries(1, state_test::any);
    else if (filter == FILTER_CONTROLLERS)
        Controller_entries(1, state_test::any);
    else if (filter == FILTER_CALCULATED)
        Calculated_entries(state_test::any);
    else if (filter >= FILTER_FIRST_TYPE && filter <= FILTER_LAST)
        Typed_entries(filter - FILTER_FIRST_TYPE, 1, state_test::any);
    End_pages_at_last_entry();

    if (qrc52x_rtc_version_clear != 0) {
        for (int i = 1; i <= VERSION_SLOTS; ++i) Db_puts("", octl_qrc52x_rtc_version, BPINDEX, i);
        qrc52x_rtc_version_clear = 0;
    }
    if (Db_getval(syst_init_stat_display) == VIEW_VERSIONS) Read_versions();
    if (multi_node_init == MULTI_INIT_RTC) {
        Db_putval(1, wkrt_clear_eeprom);
        Node_init_step(TYPE_RT, INIT_ALL);
        multi_node_init = MULTI_INIT_NONE;
        return;
    }
    multi_node_init = MULTI_INIT_NONE;
    if (Is_gateway_mode()) Gateway_view();
}
