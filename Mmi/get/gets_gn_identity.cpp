// Identity and configuration lines of generic devices: the description a node uses (its id,
// version and device choice), whether a description file is in use, node names, the check
// marks of the copy, initialisation, upload, schedule and hide lists, the global schedules sent
// to devices, the times of a node's last upload and initialisation, and the board points and
// point types of a device's inputs.
#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/index_args.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/get/gets_generic.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/menus/conditions_common.h"
#include "Mmi/screen_lists.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "ids/field_phrases.h"
#include "ids/screens.h"
#include "kernel/calendar.h"
#include "network/network.h"
#include "text/phrases.h"

namespace {

// These limits are counted from 1 and serve twice, as range guards before a database index is used
// and as loop bounds in the searches. Raising one widens both the accepted indexes and the number
// of lookups made.
constexpr int NODES = 120;
constexpr int PACKS = 5;
constexpr int UNITS = 45;
constexpr int CIRCUITS = 40;
constexpr int CASES = 15;
constexpr int BOARD_INPUTS = 5;
// Room for 14 characters of a device id and its terminator. Characters 0 to 3 are the model and 4
// to 7 the version, so an id "ABCDEFGH" gives "ABCD" and "EFGH".
constexpr int DEVICE_ID_SIZE = 15;
constexpr int VERSION_AT = 4;
constexpr int VERSION_LEN = 4;
constexpr int MODEL_LEN = 4;
constexpr int DATE_FORMAT_15 = 15;

void Set_text(const char* s) { std::snprintf(line_value.text, sizeof line_value.text, "%s", s); }

// Leaves the line's text alone, so a caller that shows a word for the number sets the text as
// well. The minimum of 0 tells the numeric editor to offer no minus sign.
void Set_int(int32_t v)
{
    line_value.kind = LINE_KIND_INT;
    line_value.minimum = 0;
    line_value.value = v;
}

void Check_mark(bool on) { Set_text(on ? "X" : " "); }

int Sg() { return int(cur_dim.index[DIM_SG]); }
int Ct() { return int(cur_dim.index[DIM_CT]); }

// The slot of the line: its item offset, or the selected slot for offset 0.
int Line_slot() { return global_v_fld->o != 0 ? global_v_fld->o : int(cur_dim.index[DIM_DFILE]); }

// The buffer must hold DEVICE_ID_SIZE bytes, as no size is passed on. A slot outside 1 to
// DEVICE_SLOTS gives an empty id instead of a read.
void Device_id(char* out, int slot)
{
    out[0] = 0;
    if (slot >= 1 && slot <= DEVICE_SLOTS) Db_gets(out, octl_generic_device_id, slot);
}

// The line keeps its text when the node is out of range or its name cannot be read, so callers may
// pass the result of a board-point lookup unchecked.
void Node_name(int node)
{
    char name[LINE_VALUE_TEXT_SIZE] = {};
    if (node >= 1 && node <= NODES && Db_gets(name, octl_name, BPINDEX, node) == AOK) Set_text(name);
}

// The element item (counting from 0) of a byte list whose element 0 is its count.
int32_t List_element(uint16_t list, int item) { return Db_getval(list, item + 1); }

// "X" for line 0 when list_dim1 is set, else for the item by check().
template <class F>
void Line_check(F check)
{
    const int item = Line_item();
    Check_mark(item == 0 ? Db_getval(list_dim1) != 0 : check(item));
}

// Shows one of three things for the listed node: "Unknown" without a time, "Fail" when the status
// is 0, else the formatted date and time. A list element that is no node number leaves the line as
// it was.
void Node_time(uint16_t time_pnum, uint16_t status_pnum)
{
    const int node = int(List_element(list_mmi_bp, Line_item()));
    if (node < 1 || node > NODES) return;
    const uint32_t secs = uint32_t(Db_getval(time_pnum, BPINDEX, node));
    // The time is tested before the status, so a node with neither shows "Unknown" and not "Fail".
    if (secs == 0) {
        Set_text(Get_phrase(FPH_Unknown));
        return;
    }
    if (Db_getval(status_pnum, BPINDEX, node) == 0) {
        Set_text(Get_phrase(FPH_Fail));
        return;
    }
    date_rec r{};
    char text[DATE_TEXT_SIZE] = {};
    if (Secs_to_date_time(&r, secs) == 0)
        Format_date_time(text, &r, DATE_FORMAT_15, int(Db_getval(syst_mmiunits_date)), int(Db_getval(syst_mmiunits_time)));
    // Pads or cuts to exactly 15 characters; a time that cannot be converted leaves 15 blanks.
    std::snprintf(line_value.text, sizeof line_value.text, "%-15.15s", text);
}

}  // namespace

void Get_generic_version()
{
    char id[DEVICE_ID_SIZE] = {};
    Device_id(id, Line_slot());
    const size_t n = std::strlen(id);
    // The length test keeps an id of four characters or fewer from being read past its end; the
    // version is then empty.
    std::snprintf(line_value.text, sizeof line_value.text, "%.*s", VERSION_LEN, n > VERSION_AT ? id + VERSION_AT : "");
}

// The identifier line shows the model part (characters 0 to 3) of the device id; the version
// line shows the rest.
void Get_generic_id()
{
    char id[DEVICE_ID_SIZE] = {};
    Device_id(id, Line_slot());
    std::snprintf(line_value.text, sizeof line_value.text, "%.*s", MODEL_LEN, id);
}

// Works in three steps: the shown screen decides which node the line stands for, the node gives
// its description slot, and the slot's id and file name are looked up in the choice list. The line
// gets both the choice number and its text, which must agree with the order of that list.
void Get_generic_device()
{
    const int item = Line_item();
    // Choice 0 is "None". When the list type is set, number 1 is kept free as well and the devices
    // start at 2, so the third device (i = 2) is choice 4; otherwise it is choice 3.
    const int base = Db_getval(octl_generic_list_type) != 0 ? 2 : 1;
    const int sg = Sg();
    const uint16_t shown = Cond_shown_screen();
    int node = 0;
    if (shown == SCN_02_1060) {
        node = Db_checkbp(hvgn_addr, int(cur_dim.index[DIM_AH]));
    } else if (shown == SCN_01_1200) {
        node = Db_checkbp(rfgn_pack, sg);
    } else if (shown == SCN_01_1201) {
        if (item < 1 || item > CIRCUITS) return;
        // A circuit of type 0 is answered before any node lookup, as choice 1.
        if (Db_getval(rfct_type, sg, item) == 0) {
            Set_int(1);
            Set_text(Get_phrase(FPH_Monitoring));
            return;
        }
        // The node at case 1 stands for the whole circuit here.
        node = Db_checkbp(rfgn_addr, sg, item, 1);
    } else {
        if (item < 1 || item > CASES) return;
        node = Db_checkbp(rfgn_addr, sg, Ct(), item);
    }
    // A line without a node takes slot 0 and so ends up as "None", like a node whose slot is out
    // of range.
    const int s = node >= 1 ? int(Db_getval(octl_generic_file_idx, BPINDEX, node)) : 0;
    if (s < 1 || s > DEVICE_SLOTS) {
        Set_int(0);
        Set_text(Get_phrase(FPH_None));
        return;
    }
    char id[DEVICE_ID_SIZE] = {}, file[20] = {};
    Device_id(id, s);
    Db_gets(file, octl_generic_filename, s);
    const int count = int(Db_getval(octl_generic_list_num));
    for (int i = 0; i < count; ++i) {
        // The choice list holds device-list indexes counted from 0.
        const int d = int(Db_getval(octl_generic_list_idx, i + 1)) + 1;
        char did[DEVICE_ID_SIZE] = {}, dfile[20] = {};
        if (Db_gets(did, octl_generic_devlist_id, d) != AOK || Db_gets(dfile, octl_generic_devlist_filename, d) != AOK)
            continue;
        // Both must match, so that entries with the same id but different files are told apart.
        if (std::strcmp(did, id) == 0 && std::strcmp(dfile, file) == 0) {
            Set_int(i + base);
            char name[20] = {};
            Db_gets(name, octl_generic_devlist_name, d);
            Set_text(name);
            return;
        }
    }
    // The node's description is not among the choices: it gets the number just past the last one,
    // with the name stored in its own slot. Three devices from base 2 take 2 to 4, and this one is
    // 5.
    Set_int(count + base);
    char name[20] = {};
    Db_gets(name, octl_generic_device_name, s);
    Set_text(name);
}

// Searches the nodes up to the first one that uses the slot. Slot 0 is excluded because it would
// match nodes that have no description.
void Get_file_in_use()
{
    const int s = Line_slot();
    int used = 0;
    for (int n = 1; n <= NODES && !used; ++n)
        if (s != 0 && Db_getval(octl_generic_file_idx, BPINDEX, n) == s) used = 1;
    Set_int(used);
}

void Get_Generic_name()
{
    const int item = Line_item();
    if (item >= 1 && item <= CASES) Node_name(Db_checkbp(rfgn_addr, Sg(), Ct(), item));
}

void Get_generic_evap_name() { Node_name(Db_checkbp(rfgn_addr, Sg(), Ct(), int(cur_dim.index[DIM_CA]))); }

void Get_generic_sched_check()
{
    const int g = int(cur_dim.index[DIM_GSP]);
    uint16_t p = 0;
    switch (Db_getval(gsp_usage, g)) {
    case 1: p = octl_gsp_case_lites; break;
    case 2: p = octl_gsp_nite_setbk; break;
    case 3: p = octl_gsp_start_stop; break;
    case 4:
    case 5: p = octl_gsp_defrost; break;
    default: Check_mark(false); return;
    }
    Line_check([&](int item) {
        const int node = int(List_element(list_mmi_bp, item));
        return node >= 1 && node <= NODES && Db_getval(p, BPINDEX, node) == g;
    });
}

// A schedule with an empty name is shown by its number, as "Schedule 3" for item 3; a failed read
// keeps the text.
void Get_GSP_name()
{
    const int item = Line_item();
    char name[LINE_VALUE_TEXT_SIZE] = {};
    if (Db_gets(name, gsp_name, item) != AOK) return;
    if (name[0] == 0)
        std::snprintf(line_value.text, sizeof line_value.text, "%s %d", Get_phrase(FPH_Schedule), item);
    else
        Set_text(name);
}

void Get_GSP_status()
{
    const int item = Line_item();
    if (Db_getval(gsp_confirmed, item) == 0) {
        // A zero counts as unconfirmed only if the read succeeded, so a failed read does not show
        // up as "Disabled".
        if (last_get_err == AOK) Set_text(Get_phrase(FPH_Disabled));
        return;
    }
    const int usage = int(Db_getval(gsp_usage, item));
    // The two defrost usages show their start time in place of an active state.
    if (usage == 4 || usage == 5) {
        char start[LINE_VALUE_TEXT_SIZE] = {};
        Db_gets(start, gsp_def_starttime, item);
        Set_text(start[0] ? start : Get_phrase(FPH_Not_Sent));
        return;
    }
    static const uint16_t active_texts[] = {FPH_False, FPH_True, FPH_Disabled};
    // The stored state indexes active_texts directly; a value outside 0 to 2 leaves the text
    // unchanged.
    const int32_t a = Db_getval(gsp_active, item, 1);
    if (a >= 0 && a < 3) Set_text(Get_phrase(active_texts[a]));
}

// The item is a row of list_enable, not a node number, hence no check against NODES.
void Get_generic_copy_check()
{
    Line_check([](int item) { return List_element(list_enable, item) != 0; });
}

// Here the item is itself the node number, so it is checked against NODES before it becomes an
// index.
void Get_generic_init_check()
{
    Line_check([](int item) { return item <= NODES && Db_getval(octl_init_list, BPINDEX, item) != 0; });
}

void Get_generic_upload_check()
{
    Line_check([](int item) { return item <= NODES && Db_getval(octl_upload_list, BPINDEX, item) != 0; });
}

void Get_device_hide()
{
    const int item = Line_item();
    Check_mark(item >= 1 && Db_getval(octl_generic_devlist_show, item) != 0);
}

void Get_GN_upload_time() { Node_time(octl_upload_time, octl_upload_status); }
void Get_GN_init_time() { Node_time(octl_init_time, octl_init_status); }

// Finds the description entry assigned to the line and shows its number and name. The input
// screens read it from the allocation table by item, the status screens from
// octl_status_overview_val. On any other screen the plain generic value is the whole result.
void Get_generic_bdpt()
{
    const int node = int(cur_dim.index[DIM_OCTL]);
    const int item = Line_item();
    const int o = global_v_fld->o;
    const bool sensors = Is_current_screen(SCN_MISC_SI_CONFIG);
    const bool inputs = sensors || Is_current_screen(SCN_MISC_OI_CONFIG);
    const bool overview = Is_current_screen(SCN_STATUS_OVERVIEW);
    const bool served = inputs || overview || Is_current_screen(SCN_STATUS_VALUE);
    // With no node selected there is nothing to read: the line shows the empty entry.
    const bool no_node = node < 1 || node > NODES;
    if (!served || !no_node) Get_mmi_fld();
    if (!served) return;
    int32_t e = 0;
    if (inputs) {
        if (item < 1 || item > BOARD_INPUTS) return;
        if (!no_node) e = Db_getval(sensors ? octl_generic_si_bdpt_alloc : octl_generic_oi_bdpt_alloc, node, item);
    } else if (!no_node) {
        // Only the overview of a multi-evaporator controller has an element per line, so offset 3
        // reads element 3 there; in other cases element 1 is read.
        e = Db_getval(octl_status_overview_val, node, overview && Is_multi_evap_controller() && o >= 1 ? o : 1);
    }
    Set_int(e);
    if (e == 0) {
        Set_text(Get_phrase(global_v_fld->pnum == octl_status_overview_val ? FPH_Default : FPH_Not_configured));
        return;
    }
    char name[LINE_VALUE_TEXT_SIZE] = {};
    Device_param_name(int(cur_dim.index[DIM_DFILE]), int(e), name, DEV_PAR_NAME_LEN + 1);
    Set_text(name);
}

namespace {

// The board point that input o of the selected node occupies on the shown input screen, and
// the table its number and value type are read from; 0 when the screen is neither input screen
// or the input occupies no point (a read at point 0 would only report a failed lookup).
struct input_point {
    int point;
    bool analog;
};

input_point Shown_input_point(int node, int o)
{
    if (node < 1 || node > NODES) return {0, false};
    if (Is_current_screen(SCN_MISC_SI_CONFIG)) return {int(Db_getval(octl_generic_si_bdpt, node, o)), true};
    if (Is_current_screen(SCN_MISC_OI_CONFIG)) return {int(Db_getval(octl_generic_oi_bdpt, node, o)), false};
    return {0, false};
}

}  // namespace

// Goes through two tables: the input gives a board-point index, and that index gives the number
// shown. An input without a point leaves the line untouched.
void Get_gn_bp_fld()
{
    const int node = int(cur_dim.index[DIM_OCTL]);
    const int o = global_v_fld->o;
    if (o < 1 || o > BOARD_INPUTS) return;
    const input_point in = Shown_input_point(node, o);
    if (in.point == 0) return;
    Set_int(Db_getval(in.analog ? dbsy_anlg_si_bdpt_num : dbsy_digi_oi_bdpt_num, BPINDEX, in.point));
}

void Get_gn_bp_type()
{
    const int node = int(cur_dim.index[DIM_OCTL]);
    const int o = global_v_fld->o;
    if (o < 1 || o > BOARD_INPUTS) return;
    const input_point in = Shown_input_point(node, o);
    if (in.point == 0) return;
    if (in.analog) {
        const int32_t t = Db_getval(anlg_value_type, BPINDEX, in.point);
        // Analog types are reduced to three choices: type 1 becomes 1, type 6 becomes 2 and the
        // rest 0. Digital types are shown as stored.
        Set_int(t == 1 ? 1 : t == 6 ? 2 : 0);
    } else {
        Set_int(Db_getval(digi_value_type, BPINDEX, in.point));
    }
}

// Shows the node's name only if some pack, air handler or case is assigned to it. The text is
// cleared first, so an unassigned node shows an empty line. Node 0 is turned away before the
// search, as it would match any lookup that yields 0. The case search comes last because it is the
// longest, up to 5 x 40 x 15 = 3000 lookups.
void Get_generic_device_name()
{
    const int node = int(cur_dim.index[DIM_OCTL]);
    line_value.text[0] = 0;
    if (node < 1 || node > NODES) return;
    for (int p = 1; p <= PACKS; ++p)
        if (Db_checkbp(rfgn_pack, p) == node) return Node_name(node);
    for (int u = 1; u <= UNITS; ++u)
        if (Db_checkbp(hvgn_addr, u) == node) return Node_name(node);
    for (int g = 1; g <= PACKS; ++g)
        for (int c = 1; c <= CIRCUITS; ++c)
            for (int k = 1; k <= CASES; ++k)
                if (Db_checkbp(rfgn_addr, g, c, k) == node) return Node_name(node);
}

void Get_read_write_val() { Set_int(read_write); }
