// Entry functions of the generic-device screens. A generic device is described by a slot of
// the device library (parameters, groups, value lists, device keys, alarms); its screens show
// listed entries of that description: the groups, the readable or writable parameters of a
// group, the alarms, a fixed status list of an evaporator or HVAC device, the board points of
// the description, the user and configuration files that fit it. These functions fill the list
// parameters that the screens' value functions read (octl_generic_param_list, its count and
// each row's value list) and keep the shown values fresh: the list screens of live values ask
// the node again on every fifteenth call of the periodic refresh.
#include "Mmi/put/entry_gn_screens.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/dim_index.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/grid.h"
#include "Mmi/history.h"
#include "Mmi/evaporator_list.h"
#include "Mmi/get/gets_device_grids.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/message_box.h"
#include "Mmi/msg_line.h"
#include "Mmi/put/entry_alarms.h"
#include "Mmi/put/exit_functions.h"
#include "Mmi/put/txview_entry.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "flash/file_layer.h"
#include "ids/screens.h"
#include "kernel/bytes.h"
#include "ids/field_phrases.h"
#include "ids/message_phrases.h"
#include "kernel/system.h"
#include "kernel/text_utils.h"
#include "network/network.h"
#include "text/phrases.h"

uint8_t ask_upload = 0;

namespace {

constexpr int LIST_ROWS = 300;            // rows of octl_generic_param_list
constexpr int READ_MAX = 30;              // indexes one read request carries
constexpr uint8_t SUB_READ = 2;           // message 890: read values
constexpr uint8_t READ_KIND = 1;
constexpr int REREAD_CALLS = 15;          // periodic calls between two reads
constexpr int BLANK_CALLS = 5;            // periodic calls until the message line is blanked
constexpr int ALL_GROUPS = 16;            // a parameter of this group shows in every group
constexpr int RD_PER_PAGE = 10;
constexpr int WR_PER_PAGE = 14;
constexpr uint16_t PHRASE_LIST_BVAR = 6326;
constexpr uint16_t HVAC_CATEGORY_BIT = 0x08;
constexpr uint16_t PACK_CATEGORY_BIT = 0x02;
constexpr int HEAD_BYTES = 100;           // the part of a user file that names its device
constexpr int NAME_MAX = 64;
constexpr int GENERIC_NODE_TYPE = 17;     // dbsy_node_status row of the generic nodes
constexpr int STAT_ROWS = 14;
constexpr int HVAC_SCREEN_GROUP = 2;

int Selected_node() { return int(cur_dim.index[DIM_OCTL]); }

// Description slot 1-10 of board-point index node; 0 none.
int Slot_of_node(int node)
{
    if (node < 1) return 0;
    const int32_t s = Db_getval(octl_generic_file_idx, BPINDEX, node);
    return s >= 1 && s <= DEVICE_SLOTS ? int(s) : 0;
}

// The loaded description of the selected node, which also becomes the slot selection.
const device_slot* Selected_slot()
{
    const int s = Slot_of_node(Selected_node());
    if (s == 0) return nullptr;
    cur_dim.index[DIM_DFILE] = s;
    const device_slot* d = Device_slot(s);
    return d && d->loaded ? d : nullptr;
}

bool Hidden(const device_slot& d, int p)
{
    return (Db_getval(octl_gn_user_enable) != 0 ? d.user_hidden[p] : d.par_hidden[p]) != 0;
}

int Param_count(const device_slot& d) { return std::min<int>(d.par_count, DEV_MAX_PARAMS); }

// Row `row` (1-based) of the list: the entry, and its value list when it has one.
void Put_row(int row, int entry, int slot, int list)
{
    Gl_putval(entry, octl_generic_param_list, row);
    Gl_putval(list != 0 ? slot : 0, octl_generic_drop_list_file, row);
    Gl_putval(list, octl_generic_drop_list_idx, row);
}

// The parameters of group g (and of every group) with access letter `access`; the row count.
int List_group_params(const device_slot& d, int slot, int g, char access)
{
    int rows = 0;
    for (int p = 0; p < Param_count(d) && rows < LIST_ROWS; ++p) {
        if (Hidden(d, p) || d.par_access[p] != access) continue;
        if (d.par_group[p] != g && d.par_group[p] != ALL_GROUPS) continue;
        Put_row(++rows, p + 1, slot, d.par_list[p]);
    }
    Gl_putval(rows, octl_generic_num_param_list);
    return rows;
}

// The groups of the description that are listed (code bit 0 clear), at most 16.
void List_groups(const device_slot& d)
{
    const int groups = std::min<int>(d.group_count, DEV_MAX_GROUPS);
    int rows = 0;
    for (int g = 1; g <= groups; ++g)
        if ((d.group_code[g - 1] & 1) == 0) Gl_putval(g, octl_generic_param_list, ++rows);
    Gl_putval(rows, octl_generic_num_param_list);
}

// Sends the read request for `count` parameter indexes to the node and says so.
void Send_read(int node, const uint16_t* indexes, int count)
{
    count = std::min(count, READ_MAX);
    if (count <= 0 || node < 1) return;
    uint8_t payload[2 + 2 * READ_MAX] = {SUB_READ, uint8_t(count)};
    for (int k = 0; k < count; ++k) put_u16be(payload + 2 + 2 * k, indexes[k]);
    Node_param_write_ack(payload, uint8_t(2 + 2 * count), READ_KIND, node - 1);
    Show_phrase_fmt_phrase(FPH_Wait_reading_data_from, FPH_Generic);
}

bool Rebuilding() { return refresh_mode >= REFRESH_REBUILD; }

// The call counter of a periodic list: true when its request is due (and then restarts it).
bool Read_due(int32_t& calls)
{
    if (!Rebuilding() && calls < REREAD_CALLS) return false;
    calls = 0;
    return true;
}

// The end of every periodic call: blank the message line once, refresh on the timer.
void Count_call(int32_t& calls)
{
    if (calls == BLANK_CALLS) Show_phrase_msg(FPH_BLANK);
    if (!dialog_screen) screen_refresh_hook = Alarm_log_refresh;
    ++calls;
}

// The board-point index of the generic device a point reference names at the selection.
int Device_at(uint16_t pnum)
{
    bp_addr a{};
    if (Bp_addr_get(&a, pnum, DIMLIST, &cur_dim) != AOK || a.type == BP_INVALID) return 0;
    return a.bpidx;
}

// The HVAC unit's generic device becomes the node and slot selections (0 and 0 for a unit
// without one); its index.
int Select_hvac_device()
{
    const int node = Device_at(hvgn_addr);
    cur_dim.index[DIM_OCTL] = node;
    cur_dim.index[DIM_DFILE] = Slot_of_node(node);
    return node;
}

// The generic-device screens of the HVAC menus (menu group 2) show the selected air handler's
// device, whichever node another screen selected before: the unit's own device is selected
// first. The case screens keep the node that their evaporator line selected, and the screens
// reached through Device File keep the description slot chosen there.
bool On_hvac_screen() { return current_screen != nullptr && current_screen->group == HVAC_SCREEN_GROUP; }

void Select_screen_device()
{
    if (On_hvac_screen() && !History_contains(SCN_02_1217)) Select_hvac_device();
}

void Fixed_list(const uint16_t* entries, int count)
{
    for (int k = 0; k < count; ++k) Put_row(k + 1, entries[k], 0, 0);
    Gl_putval(count, octl_generic_num_param_list);
}

// The devices of the device list whose category word has `bit`, and that are shown.
void List_devices(uint16_t bit)
{
    const int32_t devices = Db_getval(octl_generic_devlist_num);
    int32_t count = 0;
    for (int32_t j = 1; j <= devices; ++j) {
        if ((Db_getval(octl_generic_devlist_category, j, 1) & bit) == 0) continue;
        if (Db_getval(octl_generic_devlist_show, j) == 0) continue;
        if (Gl_putval(j - 1, octl_generic_list_idx, count + 1) != AOK) break;
        ++count;
    }
    Gl_putval(count, octl_generic_list_num);
    Gl_putval(0, octl_generic_list_type);
}

// The board points the description lists under one of its keys 0005-0008, five a page; a
// screen that pages them ends its pages on the page of the last point.
void List_board_points(const uint16_t* points, int count, int room)
{
    count = std::clamp(count, 0, room);
    for (int k = 0; k < count; ++k) Put_row(k + 1, points[k], 0, 0);
    Gl_putval(count, octl_generic_num_param_list);
    flds_per_page = 5;
    page_offset = 0;
    ask_upload = 0;
    Cut_next_page_at_end(int(flds_per_page), count);
}

// Keeps the files of the device directory with `extension` whose `keyword` names the device of
// the selected slot.
void Fill_device_files(const char* extension, const char* keyword)
{
    Fill_dir_result();
    const int c = int(this_uconn);
    const int listed = int(Db_getval(octl_dir_result_num, c));
    const device_slot* d = Device_slot(int(cur_dim.index[DIM_DFILE]));
    int kept = 0;
    for (int i = 1; i <= listed && d && d->loaded; ++i) {
        char name[NAME_MAX] = {};
        Db_gets(name, octl_dir_result, i, c);
        if (std::strstr(name, extension) == nullptr || std::strpbrk(name, "/\\") != nullptr) continue;
        char path[DEVICE_FILE_DIR_SIZE + NAME_MAX];
        std::snprintf(path, sizeof path, "%s%s", device_file_dir, name);
        const int h = File_open(path, platform::FILE_READ);
        if (h < 0) continue;
        char head[HEAD_BYTES + 1] = {};
        const int got = File_read(h, head, HEAD_BYTES);
        File_close(h);
        if (got <= 0) continue;
        const char* id = Find_keyword(head, head + got, keyword);
        if (id == nullptr || head + got - id < DEV_ID_LEN) continue;
        if (std::strncmp(id, d->device_id, DEV_ID_LEN) != 0) continue;
        Gl_puts(name, octl_dir_result, ++kept, c);
    }
    Gl_putval(kept, octl_dir_result_num, c);
}

int32_t rd_calls = 0, stat_calls = 0, munter_calls = 0, munter_setting_calls = 0;
int retrieve_node = 0;

}  // namespace

void Fill_udf_list() { Fill_device_files(".udf", "<UDF_DEVICE_ID>"); }

void Fill_cfx_list() { Fill_device_files(".cfx", "<CFG_DEVICE_ID>"); }

void Read_listed_params(int node)
{
    const int n = std::clamp<int>(Db_getval(octl_generic_num_param_list), 0, READ_MAX);
    uint16_t indexes[READ_MAX];
    for (int k = 0; k < n; ++k) indexes[k] = uint16_t(Db_getval(octl_generic_param_list, k + 1));
    Send_read(node, indexes, n);
}

uint8_t Retrieve_config_key(uint8_t key)
{
    if (key == '1') {
        if (node_request.busy != 0)
            Show_phrase_msg(MPH_Operation_Failed);
        else
            Start_gn_upload(retrieve_node);
    } else if (key != '2') {
        return 0;
    }
    Message_box(0, nullptr, nullptr, nullptr);
    return 0;
}

void Offer_config_retrieve(int node)
{
    if (unit_type != UNIT_CONTROLLER) return;
    bp_addr a{};
    Bp_from_bpidx(&a, NODE_TYPE_GENERIC, uint8_t(std::clamp(node, 0, 255)));
    const int address = node > 0 ? int(a.node) : 0;
    if (ask_upload && address != 0 && Db_getval(dbsy_node_status, GENERIC_NODE_TYPE, address) == 1 &&
        exited_generic_config) {
        exited_generic_config = 0;
        retrieve_node = node;
        static char text[MSGBOX_TEXT_MAX + 1];
        std::snprintf(text, sizeof text, "%s", Get_phrase(MPH_Retrieve_configuration_Press_k));
        Message_box(-1, Retrieve_config_key, text, Get_phrase(FPH_Upload));
    }
    ask_upload = 1;
}

void Set_Generic_device()
{
    Select_screen_device();
    Gl_putval(0, octl_generic_num_param_list);
    if (const device_slot* d = Selected_slot()) List_groups(*d);
}

void Init_generic_rd_param_list()
{
    page_offset = 0;
    flds_per_page = RD_PER_PAGE;
    Set_pending_node(42, 1);
    Select_screen_device();
    const int node = Selected_node();
    const device_slot* d = Selected_slot();
    const int slot = int(cur_dim.index[DIM_DFILE]);
    if (Rebuilding()) {
        Gl_putval(0, octl_generic_num_param_list);
        if (d) List_group_params(*d, slot, int(cur_dim.index[DIM_GROUP]), 'R');
    }
    // Every build of the page starts from the screen's own next page (a node's answer rebuilds it
    // too): the pages end with the list, and without a description there is no page after this.
    Cut_next_page_at_end(RD_PER_PAGE, d ? int(Db_getval(octl_generic_num_param_list)) : 0);
    if (Read_due(rd_calls)) {
        const int rows = int(Db_getval(octl_generic_num_param_list));
        const int first = Get_page_index() * RD_PER_PAGE;
        uint16_t indexes[RD_PER_PAGE];
        int n = 0;
        for (int k = 0; k < RD_PER_PAGE && first + k < rows; ++k)
            indexes[n++] = uint16_t(Db_getval(octl_generic_param_list, first + k + 1));
        Send_read(node, indexes, n);
    }
    Count_call(rd_calls);
}

void Init_generic_cfg_screen()
{
    Gl_putval(0, list_dim1);
    Select_screen_device();
    const device_slot* d = Selected_slot();
    Fill_udf_list();
    Gl_putval(0, octl_generic_num_param_list);
    if (d) List_groups(*d);
    // The HVAC screens (menu group 2) configure the air handler's device, the others the case's.
    Offer_config_retrieve(Device_at(On_hvac_screen() ? hvgn_addr : rfgn_addr));
}

void Init_generic_file_screen() {}

void Init_generic_alarm_config()
{
    // Leaving a configuration screen for the alarms does not offer the retrieve prompt later.
    ask_upload = 0;
    const int node = int(cur_dim.index[DIM_OCTL]);
    if (node == 0) return;
    const device_slot* slot = Device_slot(Db_getval(octl_generic_file_idx, BPINDEX, node));
    if (!slot) return;
    constexpr int PAGE_SIZE = 16;
    cur_dim.index[DIM_SECT] = 1;
    flds_per_page = PAGE_SIZE;
    const int count = slot->alarm_count;
    for (int i = 1; i <= count; ++i) Gl_putval(i, octl_generic_param_list, i);
    Gl_putval(count, octl_generic_num_param_list);
    total_pages = (count + PAGE_SIZE - 1) / PAGE_SIZE;
}

void Init_generic_wr_param_list()
{
    page_offset = 0;
    flds_per_page = WR_PER_PAGE;
    ask_upload = 0;
    Select_screen_device();
    Gl_putval(0, octl_generic_num_param_list);
    const device_slot* d = Selected_slot();
    const int rows = d ? List_group_params(*d, int(cur_dim.index[DIM_DFILE]), int(cur_dim.index[DIM_GROUP]), 'W') : 0;
    Cut_next_page_at_end(WR_PER_PAGE, rows);
    // The on/off values of the list show through their phrase list.
    for (int i = 0; i < int(screen_copy.field_count) && i < SCREEN_FIELD_MAX; ++i)
        if (v_fld[i].pnum == octl_generic_bvar) v_fld[i].object = PHRASE_LIST_BVAR;
}

void Set_Generic_filenames() {}

void Init_gn_stat_list()
{
    const sel_list_entry e = Picked_evaporator();
    bp_addr a{};
    int node = 0;
    if (e.sg && e.ct && e.ca && Bp_addr_get(&a, rfgn_addr, int(e.sg), int(e.ct), int(e.ca)) == AOK &&
        a.type != BP_INVALID)
        node = a.bpidx;
    cur_dim.index[DIM_OCTL] = node;
    Set_pending_node(42, 1);
    const device_slot* d = Selected_slot();
    const int slot = int(cur_dim.index[DIM_DFILE]);
    Gl_putval(0, octl_generic_num_param_list);
    if (!d) {
        Count_call(stat_calls);
        return;
    }
    const evap_keys& k = d->family.evap;
    const uint16_t rows[STAT_ROWS] = {k.case_status[0], k.case_status[1], k.case_status[2], k.case_status[3],
                                      k.case_temp[0],   k.case_temp[1],   k.case_temp[2],   k.case_temp[3],
                                      k.status_nsb,     k.status_fan,     k.status_ash,     k.status_light,
                                      k.status_door,    d->main_switch_par};
    for (int r = 0; r < STAT_ROWS; ++r) {
        const bool temperature = r >= 4 && r < 8;
        const int p = rows[r];
        const int list = !temperature && p >= 1 && p <= DEV_MAX_PARAMS ? d->par_list[p - 1] : 0;
        Put_row(r + 1, p, slot, list);
    }
    Gl_putval(STAT_ROWS, octl_generic_num_param_list);
    if (Read_due(stat_calls)) {
        int32_t cases = k.num_of_cases_idx == 0 ? 1 : Db_getval(octl_generic_value, node, int(k.num_of_cases_idx));
        cases = std::clamp<int32_t>(cases, 0, std::min<int32_t>(k.max_cases, DEV_EVAP_CASES));
        uint16_t indexes[STAT_ROWS];
        int n = 0;
        auto add = [&](uint16_t p) {
            if (p != 0) indexes[n++] = p;
        };
        for (int c = 0; c < cases; ++c) add(k.case_status[c]);
        for (int c = 0; c < cases; ++c) add(k.case_temp[c]);
        for (int r = 8; r < STAT_ROWS; ++r) add(rows[r]);
        Send_read(node, indexes, n);
    }
    Count_call(stat_calls);
}

// The grid's edit dialog of a list cell names the value list of the cell's parameter in the
// parameter's own row of the list parameters, where the dialog's list looks for it. The slot is
// that of the grid's node, the description its values are shown and written through.
void Init_grid_dyn_list()
{
    const grid_rec* g = Get_current_grid();
    const int slot = Grid_device_slot();
    const device_slot* d = Device_slot(slot);
    if (!g || !d || !d->loaded || g->selected_row < 0) return;
    const int r = g->selected_row - g->top_row;
    if (r < 0 || r >= GRID_MAX_ROWS) return;
    const int p = int(g->rows[r].value[1]);
    if (p < 0 || p >= DEV_MAX_PARAMS || p + 1 > LIST_ROWS) return;
    Gl_putval(slot, octl_generic_drop_list_file, p + 1);
    Gl_putval(d->par_list[p], octl_generic_drop_list_idx, p + 1);
}

void Init_generic_hvac_list()
{
    page_offset = 0;
    flds_per_page = 1;
    Select_hvac_device();
    const device_slot* d = Device_slot(int(cur_dim.index[DIM_DFILE]));
    Gl_putval(0, octl_generic_num_param_list);
    if (!d || !d->loaded) return;
    const uint16_t* key = d->family.hvac.index;
    static const uint16_t middle[] = {86, 92, 93, 89, 90, 91, 88, 95, 94, 79, 80, 81, 82, 83};
    static const uint16_t tail_new[] = {40, 41, 42, 43, 44, 45, 96, 97};
    static const uint16_t tail_old[] = {12, 13, 14, 15, 16, 17};
    uint16_t rows[32];
    int n = 0;
    for (uint16_t v : {key[3], key[0], key[1], uint16_t(84), key[2]}) rows[n++] = v;
    for (uint16_t v : middle) rows[n++] = v;
    const bool newer = std::strncmp(d->device_id, "DT001216_001x", DEV_ID_LEN) == 0 ||
                       std::strncmp(d->device_id, "DT001215_001x", DEV_ID_LEN) == 0;
    if (newer)
        for (uint16_t v : tail_new) rows[n++] = v;
    else
        for (uint16_t v : tail_old) rows[n++] = v;
    Fixed_list(rows, n);
}

void Init_generic_list_for_hvac()
{
    Fill_udf_list();
    List_devices(HVAC_CATEGORY_BIT);
}

void Init_pack_config()
{
    cur_dim.index[DIM_SG] = Dim_sg_slot(&cur_dim, 1);
    total_pages = 1;
    List_devices(PACK_CATEGORY_BIT);
}

void Init_generic_si_bdpt_list()
{
    const device_slot* d = Selected_slot();
    List_board_points(d ? d->si_bdpt : nullptr, d ? d->si_bdpt_count : 0, 8);
}

void Init_generic_oi_bdpt_list()
{
    const device_slot* d = Selected_slot();
    List_board_points(d ? d->oi_bdpt : nullptr, d ? d->oi_bdpt_count : 0, 8);
}

void Init_generic_ro_bdpt_list()
{
    const device_slot* d = Selected_slot();
    List_board_points(d ? d->ro_bdpt : nullptr, d ? d->ro_bdpt_count : 0, 8);
}

void Init_generic_vo_bdpt_list()
{
    const device_slot* d = Selected_slot();
    List_board_points(d ? d->vo_bdpt : nullptr, d ? d->vo_bdpt_count : 0, 4);
}

void Init_munter_hvac_list()
{
    page_num = 1;
    page_offset = 0;
    flds_per_page = 1;
    const int node = Select_hvac_device();
    static const uint16_t rows[] = {4,  5,  6,  7,  10, 11, 27, 28, 37, 38, 39, 40, 41, 42,
                                    43, 44, 45, 46, 47, 48, 29, 30, 31, 32, 33, 34, 35};
    static_assert(sizeof rows / sizeof rows[0] == 27);
    Fixed_list(rows, 27);
    if (Read_due(munter_calls)) Read_listed_params(node);
    Count_call(munter_calls);
}

void Init_munter_hvac_setting_list()
{
    page_num = 1;
    page_offset = 0;
    flds_per_page = 1;
    if (Select_hvac_device() == 0) return;
    static const uint16_t rows[] = {29, 14, 18, 24, 16, 17, 20, 21, 22, 23, 25, 26, 51, 52, 53, 19, 15, 36, 50};
    static_assert(sizeof rows / sizeof rows[0] == 19);
    Fixed_list(rows, 19);
    if (!dialog_screen) screen_refresh_hook = Alarm_log_refresh;
    ++munter_setting_calls;
}

void Init_rw_config()
{
    ask_upload = 0;
    if (Rebuilding()) std::snprintf(mmi_filepath, sizeof mmi_filepath, "%s", "File");
    cur_dim.index[DIM_SECT] = 1;
    Fill_cfx_list();
}
