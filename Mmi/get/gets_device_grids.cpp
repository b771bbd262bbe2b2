// Value functions of the device grids: the evaporator overview (one row per case or section of
// every circuit, own sensors or networked generic devices alike), the pack overview, the
// detail grid of one generic device (one row per description entry, filtered by view, group
// and quick list), and the single lines around them. Also the routines they share: value and
// summary texts of a generic device, its limits and alarm state, and the refresh requests that
// ask a device again for values older than 10 s (every 15th call, or at once on request).
//
// A generic node is the point index of its type-16 point. Its description slot (1-10) is
// octl_generic_file_idx[node]; description entries are 0-based here and 1-based in the cache.
#include "Mmi/get/gets_evaporators.h"
#include "Mmi/get/gets_device_grids.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Database/board_points.h"
#include "Database/converters.h"
#include "Database/db_access.h"
#include "Database/dim_index.h"
#include "Database/engine_types.h"
#include "Database/formats.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/get/gets_generic.h"
#include "Mmi/grid.h"
#include "Mmi/history.h"
#include "Mmi/menus/callbacks.h"
#include "network/network.h"
#include "Mmi/msg_line.h"
#include "Mmi/screens.h"
#include "alarms/alarms.h"
#include "Mmi/edit_numeric.h"
#include "ids/field_phrases.h"
#include "ids/phrase_lists.h"
#include "ids/screens.h"
#include "kernel/router.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"
#include "kernel/text_utils.h"

namespace {

// Screens these members tell apart.

constexpr uint8_t TYPE_GENERIC_NODE = 16;
// Row of dbsy_node_status that Node_online reads for generic nodes: the point type plus one, so
// type 16 is looked up in row 17.
constexpr int NODE_STATUS_ROW = TYPE_GENERIC_NODE + 1;
constexpr int MAX_NODES = 120;
constexpr int SUCTION_GROUPS = 5;
constexpr int CIRCUITS = 40;
constexpr int CASES = 15;
constexpr int PACK_VALUES = 5;
constexpr int PACK_STATUS = 5;   // the key of the list-valued pack status
// Lies outside the pack keys 0 to 5 on purpose: Format_generic_summary then takes its last pack
// branch and shows the entry named in octl_status_overview_val instead of one from the
// description's pack table.
constexpr int PACK_SUMMARY_SEL = 14;
constexpr int QUICK_LIST_MAX = 30;
// Entries of this group are listed ahead of the chosen group's own entries, in the first of the
// two walks of Fill_detail_grid.
constexpr int GROUP_ALWAYS_SHOWN = 16;
constexpr uint16_t LIST_UNITS = 6464;
constexpr uint16_t LIST_CIRCUIT_STATUS = 6354;
constexpr uint16_t LIST_OPTIMIZE = 6580;
constexpr int PRES_BAR = 2;
constexpr int TEMP_DEGC = 4;
constexpr int LIMITS_SECONDS = 5;
constexpr int WAIT_SECONDS = 3;
// Bounds the request buffers: two header bytes plus two bytes an entry make 82 bytes for 40
// entries, a length that still fits the uint8_t handed to Node_param_write. Entries beyond the
// limit are left out and keep their old time stamp.
constexpr int REQUEST_MAX_ENTRIES = 40;
constexpr int TEXT = 48;

constexpr uint8_t KIND_ONOFF = 4;
constexpr uint8_t KIND_LIST = 5;
// Cell kinds and value kinds share their numbers: 6 is a plain text cell and also what
// Format_generic_value returns for an integer, and 7 is a number cell and also a float. Changing
// one of a pair changes what Get_grid_value compares against.
constexpr uint8_t KIND_TEXT_CELL = 6;
constexpr uint8_t KIND_INT = 6;
constexpr uint8_t KIND_NUMBER_CELL = 7;
constexpr uint8_t KIND_FLOAT = 7;
// Cells of the time dialog (hh:mm and AM/PM) and of the bit-word dialog (16 bits).
constexpr int GRID_TIME_WIDTH = 8;
constexpr int GRID_BITS_WIDTH = 16;

bool On_screen(uint16_t id) { return current_screen_id == id; }
bool Pack_screen() { return On_screen(SCN_PACK_DETAIL_GRID) || On_screen(SCN_PACK_GRID_CONFIG); }

int32_t Now() { return Db_getval(syst_current_tot_sec); }

// Gives 0 both when the lookup fails and when the point found is BP_INVALID, so callers need one
// test for "no device". The indices are those of the reference element, in its own order.
template <class... I>
int Node_of(uint16_t ref, I... idx)
{
    bp_addr a{};
    if (Bp_addr_get(&a, ref, idx...) != AOK || a.type == BP_INVALID) return 0;
    return a.bpidx;
}

// Takes its indices from cur_dim, so the answer follows the current selection. Get_evap_list_grid
// moves that selection from row to row; code that needs a certain row's device should pass the
// indices to Node_of instead.
int Selected_node(uint16_t pnum) { return Node_of(pnum, DIMLIST, &cur_dim); }

// Nodes outside 1 to 120 give slot 0, the same answer as a node with no description, so an
// unresolved node can be passed straight in without reading the cache at a bad index.
int Slot_of(int node) { return node > 0 && node <= MAX_NODES ? Db_getval(octl_generic_file_idx, BPINDEX, node) : 0; }

// Null when there is no such slot or its description is not loaded. Most code that reads the par_
// arrays gets its slot here and treats null as "nothing to show".
const device_slot* Loaded_slot(int slot)
{
    const device_slot* s = Device_slot(slot);
    return s && s->loaded ? s : nullptr;
}

bool User_texts() { return Db_getval(octl_gn_user_enable) != 0; }

int32_t Cached(int node, int entry1) { return Db_getval(octl_generic_value, node, entry1); }
int32_t Stamp(int node, int entry1) { return Db_getval(octl_generic_timestamp, node, entry1); }
// Entry numbers are 1-based, and 0, meaning the description names no entry, counts as stale. The
// comparison is strict: a value exactly GENERIC_STALE_SECONDS old is still fresh. This only marks
// a cell; Add_stale_entry decides on asking again by its own limit.
bool Is_stale(int node, int entry1) { return entry1 <= 0 || Stamp(node, entry1) + GENERIC_STALE_SECONDS < Now(); }

// strchr also finds the terminating zero of its string, so without the second test an entry with
// an empty type letter would pass as an integer.
bool Is_integer_letter(char t) { return std::strchr("CDILSW", t) != nullptr && t != 0; }

// x in stored units (psi, degrees F) to the display units by a description unit kind.
double Convert_unit(double x, int unit_kind)
{
    // 145 psi becomes 10 bar. With another pressure setting, kinds 1 and 2 go on to the
    // temperature tests, match none of them and come back unchanged.
    if ((unit_kind == 1 || unit_kind == 2) && Db_getval(syst_mmiunits_pres) == PRES_BAR) return x / 14.5;
    if (Db_getval(syst_mmiunits_temp) != TEMP_DEGC) return x;
    if (unit_kind == 3 || unit_kind == 4) return (x - 32) * 5 / 9;
    // Kinds 15 and 16 are temperature differences, so they are scaled without the offset of 32: a
    // difference of 9 degrees F becomes 5 degrees C, while a temperature of 41 F (kinds 3 and 4)
    // becomes 5 C.
    if (unit_kind == 15 || unit_kind == 16) return x * 5 / 9;
    return x;
}

// A value in tenths of the stored unit to tenths of the display unit by a description unit kind,
// through the database's integer converters (rounded half away from zero).
long Convert_tenths(long tenths, int unit_kind)
{
    const auto x = int32_t(tenths);
    if (unit_kind == 1 || unit_kind == 2) return Db_getval(syst_mmiunits_pres) == PRES_BAR ? Psi_int_to_bar(x) : x;
    if (Db_getval(syst_mmiunits_temp) != TEMP_DEGC) return x;
    if (unit_kind == 3 || unit_kind == 4) return Degf_int_to_degc(x);
    if (unit_kind == 15 || unit_kind == 16) return Degfd_int_to_degcd(x);
    return x;
}

// List numbers are 1-based as in par_list, where 0 means the entry has no list. The pointer
// returned leads into the slot itself; nothing is copied.
const dyn_list_rec* Value_list(const device_slot& s, int list, bool user)
{
    if (list < 1 || list > DEV_DYN_LISTS) return nullptr;
    return user ? &s.user_dyn_list[list - 1] : &s.dyn_list[list - 1];
}

// Position of v among the values of a description list (the base list's values); -1 when absent.
int Find_list_value(const device_slot& s, int list, int32_t v)
{
    // The list number is used as an index without a check here, so callers must have made sure
    // that it is 1 to DEV_DYN_LISTS. The walk stops at DEV_DYN_ENTRIES even if the stored count is
    // larger.
    const dyn_list_rec& l = s.dyn_list[list - 1];
    for (int i = 0; i < l.count && i < DEV_DYN_ENTRIES; ++i)
        if (l.value[i] == v) return i;
    return -1;
}

// The user flags replace the base flags rather than add to them: with user texts enabled, an entry
// hidden in the base description is shown if its user flag is 0.
bool Entry_hidden(const device_slot& s, int e) { return User_texts() ? s.user_hidden[e] != 0 : s.par_hidden[e] != 0; }

// Unlike the hidden flags, names fall back entry by entry: an entry without a user name keeps its
// base name even when user texts are enabled.
const char* Entry_name(const device_slot& s, int e)
{
    return User_texts() && s.user_par_name[e][0] ? s.user_par_name[e] : s.par_name[e];
}

// Right-aligns a number for its column: "12.5" at width 6 gets two leading blanks, and a text
// already that wide is left alone. It goes through a second buffer because snprintf must not read
// and write the same memory. The width has to stay below TEXT.
void Pad_left(char* text, size_t size, int width)
{
    const int len = int(std::strlen(text));
    if (len >= width) return;
    char tmp[TEXT];
    std::snprintf(tmp, sizeof tmp, "%*s", width, text);
    std::snprintf(text, size, "%s", tmp);
}

const char* Skip_blanks(const char* t)
{
    while (*t == ' ') ++t;
    return t;
}

// The address text of a device point (its own text, at most 7 characters).
void Point_text(char* out, size_t size, uint16_t ref, int i1, int i2, int i3)
{
    bp_addr a{};
    out[0] = 0;
    if (Bp_addr_get(&a, ref, i1, i2, i3) != AOK || a.type == BP_INVALID) return;
    std::snprintf(out, size, "%s", Bp_addr_text(&a));
}

// Online needs three things: a valid point for the node, an address other than 0, and a nonzero
// status at that address. The status table is indexed by the network address, not by the point
// index the other helpers use.
bool Node_online(int node)
{
    bp_addr a{};
    Bp_from_bpidx(&a, TYPE_GENERIC_NODE, uint8_t(node));
    return a.type != BP_INVALID && a.node != 0 && Db_getval(dbsy_node_status, NODE_STATUS_ROW, int(a.node)) != 0;
}

// The description keys of a summary: evaporator section k (1-4) temperature and status.
int Evap_temp_entry(const device_slot& s, int k) { return k >= 1 && k <= DEV_EVAP_CASES ? s.family.evap.case_temp[k - 1] : 0; }
int Evap_status_entry(const device_slot& s, int k) { return k >= 1 && k <= DEV_EVAP_CASES ? s.family.evap.case_status[k - 1] : 0; }
// Tests bit 1 of the first category value, so 2 and 3 both count as a pack and 1 does not.
// Is_multi_evap tests bit 0 of the second value in the same way.
bool Is_pack_device(int slot) { return (Db_getval(octl_generic_category, slot, 1) & 2) != 0; }
bool Is_multi_evap(int slot) { return (Db_getval(octl_generic_category, slot, 2) & 1) != 0; }

// The temperature of evaporator section k of a generic node: the cached entry the node's
// overview names, else the summary's number.
double Section_temperature(int node, const device_slot* s, int k, int summary_index)
{
    const int t = k >= 1 && k <= DEV_EVAP_CASES ? Db_getval(octl_status_overview_val, node, k) : 0;
    // Without a usable overview entry the number is read back from the summary text, which is
    // already in display units and so must not be converted again. A text such as "err" or "?"
    // reads as 0.
    if (t == 0 || !s || t > DEV_MAX_PARAMS) {
        char tmp[LINE_VALUE_TEXT_SIZE];
        Format_generic_summary(tmp, node, 0, summary_index);
        const char* p = Skip_blanks(tmp);
        return std::atof(p);
    }
    // The cache holds tenths: 385 is 38.5. Conversion is tied to unit kind 4, looked up at t - 1
    // because overview entries are 1-based and the description arrays 0-based.
    double x = Cached(node, t) / 10.0;
    if (Db_getval(syst_mmiunits_temp) == TEMP_DEGC && s->par_units[t - 1] == 4) x = Degf_to_degc(float(x));
    return x;
}

// Refresh counters of the two request routines.
uint8_t list_refresh_count = 0;
uint8_t detail_refresh_count = 0;

// With 15 as the refresh count, the first 14 calls return false and the 15th returns true and
// starts over. A set update_qr7_now skips the wait and is cleared here, so one request is used up
// by whichever request routine sees it first.
bool Refresh_due(uint8_t& counter)
{
    if (!update_qr7_now) {
        ++counter;
        if (counter < GENERIC_REFRESH_CALLS) return false;
    }
    counter = 0;
    update_qr7_now = 0;
    return true;
}

// Sends the collected entries to node as one read request; true when one went out.
bool Send_read_request(int node, uint8_t* buf, int n)
{
    // Add_stale_entry has already written the entries from byte 2 on; the two header bytes are
    // filled last, when the count is known. Three entries give a length of 8. An empty collection
    // sends nothing, and the node number goes out 0-based.
    if (n <= 0) return false;
    buf[0] = 2;
    buf[1] = uint8_t(n);
    Node_param_write(buf, uint8_t(2 + 2 * n), uint8_t(1), node - 1, uint8_t(0));
    return true;
}

void Show_waiting()
{
    Show_phrase_fmt_phrase(FPH_Wait_reading_data_from, FPH_Generic);
    Set_msg_timeout(WAIT_SECONDS);
}

// Writes one description entry as grid row j: name in cell 0, value with unit in cell 1. The
// 0-based entry number is stored as the value of cell 1, and that is how
// Request_detail_grid_values and Get_grid_value later find out which entry a row shows. The value
// text passes through the shared line_value, so it is overwritten on each call.
void Fill_detail_grid_row(grid_rec* g, const device_slot& s, int slot, int node, int e, int j, uint16_t pnum)
{
    Set_grid_row(g, j, 0, 1, uint16_t(j), 0, 0);
    Set_grid_cell(g, Entry_name(s, e), j, 0, 0, KIND_TEXT_CELL, 0, 0, 0);
    const int kind = Format_generic_value(node, slot - 1, e);
    char unit[TEXT];
    Generic_unit_text(unit, slot, e);
    std::string shown = Skip_blanks(line_value.text);
    if (unit[0]) shown += std::string(" ") + unit;
    // A cell shows GRID_TEXT_MAX characters: a longer value with its unit is cut there.
    char text[GRID_TEXT_MAX + 1];
    Copy_text(text, shown.c_str(), GRID_TEXT_MAX);
    bp_addr a{};
    Bp_from_bpidx(&a, TYPE_GENERIC_NODE, uint8_t(node));
    // The row knows its node but not the circuit it is held at, so the point number is passed and
    // Node_alarm_state searches for the place. A node without a valid address shows no alarm here.
    const int alarm = a.type != BP_INVALID && a.node != 0 ? Node_alarm_state(pnum, 0, 0, 0, a.number) : 0;
    Set_grid_cell(g, text, j, 1, s.par_access[e] == 'W' ? 1 : 0, kind, uint16_t(e), Is_stale(node, e + 1) ? 1 : 0, alarm);
}

// Entries the description holds: the walks stop there rather than show empty records as rows.
int Described_entries(const device_slot& s) { return std::min<int>(s.par_count, DEV_MAX_PARAMS); }

// Whether the detail grid shows entry e in the current view.
bool Shown_in_view(const device_slot& s, int e)
{
    // View 1 drops the 'R' entries and view 0 the 'W' entries; an entry with another access letter
    // appears in both. Hidden entries are dropped whatever the view.
    if (Entry_hidden(s, e)) return false;
    if (view_qr7_rw == 1 && s.par_access[e] == 'R') return false;
    if (view_qr7_rw == 0 && s.par_access[e] == 'W') return false;
    return true;
}

// The name rule of a rack's pack: the node's description, the oil-type text of a rack that is
// not a pack, or "Controllers". The pack's node is held at the rack's number (the pack switch
// allocates it there), so all three read the rack.
void Pack_name(char* out, size_t size, int rack)
{
    // A rack switched to a pack stops here even if its node is missing or has no description: the
    // name is then empty. The oil type and "Controllers" serve racks without a pack.
    if (Db_getval(refr_pack_enable, rack) != 0) {
        const int node = Node_of(rfgn_pack, rack);
        out[0] = 0;
        if (node != 0) Db_gets(out, octl_description, node, 1);
        return;
    }
    Db_gets(out, refr_oil_type, rack);
    if (out[0] == 0) std::snprintf(out, size, "%s", Get_phrase(FPH_Controllers));
}

void Show_text(const char* t) { Set_line_value_text(t); }

void Show_error_of(const char* what)
{
    line_value.kind = LINE_KIND_TEXT;
    std::snprintf(line_value.text, sizeof line_value.text, "%s (%s)", Get_phrase(FPH_Error), what);
}

}  // namespace

// ---- Shared routines ----

int Format_generic_value(int node, int slot0, int e)
{
    // The result is left in the shared line_value and the return value is the cell kind. Kind and
    // text are reset first, so when the slot is not loaded or the entry is out of range the caller
    // gets 0 with an empty text. line_value.value takes the raw cached number, not the converted
    // one.
    line_value.kind = LINE_KIND_TEXT;
    line_value.text[0] = 0;
    const device_slot* s = Loaded_slot(slot0 + 1);
    if (!s || node <= 0 || e < 0 || e >= DEV_MAX_PARAMS) return 0;
    const int32_t v = Cached(node, e + 1);
    line_value.value = v;
    const char t = s->par_type[e];
    // The list test comes before the type letter, so an on/off or number entry that has a value
    // list is shown by its list text.
    if (s->par_list[e] != 0) {
        char out[TEXT];
        Format_generic_list_value(out, node, e);
        Show_text(out);
        return KIND_LIST;
    }
    if (t == 'B') {
        std::snprintf(line_value.text, sizeof line_value.text, "%8.8s", Get_phrase(v ? FPH_On : FPH_Off));
        return KIND_ONOFF;
    }
    if (t == 'F') {
        // The factor brings the stored number to tenths, and the division by 10 to whole units:
        // 385 with factor 1 is 38.5. The limit below is tested in stored units, before conversion,
        // so the display setting does not affect it.
        const double x = v * Generic_tenths_factor(*s, e) / 10.0;
        if (x < -214748.3) std::snprintf(line_value.text, sizeof line_value.text, "NaN");
        else std::snprintf(line_value.text, sizeof line_value.text, "%8.1f", Convert_unit(x, s->par_units[e]));
        return KIND_FLOAT;
    }
    // Integer entries are whole units, not tenths, and are rounded after conversion: 70 degrees F
    // is 21.1 degrees C and shows as 21. Type letters with no branch of their own also end here.
    std::snprintf(line_value.text, sizeof line_value.text, "%8ld",
                  std::lround(Convert_unit(double(v), s->par_units[e])));
    return KIND_INT;
}

// out must hold DEV_LIST_TEXT_LEN + 2 characters. An offline node shows the offline phrase instead
// of its last cached state. line_value is left untouched, which lets Format_generic_summary return
// this result directly.
char* Format_generic_list_value(char* out, int node, int e)
{
    constexpr size_t size = DEV_LIST_TEXT_LEN + 2;
    const int slot = Slot_of(node);
    const device_slot* s = Device_slot(slot);
    if (node == 0 || !s || e < 0 || e >= DEV_MAX_PARAMS) {
        std::snprintf(out, size, "error");
        return out;
    }
    if (!Node_online(node)) {
        std::snprintf(out, size, "%.*s", int(size - 1), Get_phrase(FPH_Offline));
        return out;
    }
    // Only the low byte of the cached word is compared with the list: 259 is looked up as 3.
    // Get_grid_value applies the same mask when it opens the editor, and the two must agree.
    const int32_t v = Cached(node, e + 1) & 0xFF;
    const int list = s->par_list[e];
    if (list == 0 || list > DEV_DYN_LISTS) {
        std::snprintf(out, size, "%-3d", int(v));
    } else {
        // The value is searched in the base list and the position found then picks the text, from
        // the user list if that is enabled. User lists must therefore keep the order of the base
        // list. A value not in the list shows "erx".
        const int i = Find_list_value(*s, list, v);
        if (i < 0) std::snprintf(out, size, "erx");
        else std::snprintf(out, size, "%.*s", int(size - 1), Value_list(*s, list, User_texts())->text[i]);
    }
    if (std::strcmp(out, " ") == 0) std::snprintf(out, size, " no list");
    return out;
}

// On a pack device sel 0 to 4 picks a pack value, 5 the pack status and any other number the
// overview entry. On other devices 21 to 24 picks the status of section 1 to 4, and anything else
// the temperature of section index + 1. The pack test comes first, so 21 to 24 has no status
// meaning for a pack. out must hold LINE_VALUE_TEXT_SIZE characters.
char* Format_generic_summary(char* out, int node, int sel, int index)
{
    constexpr size_t size = LINE_VALUE_TEXT_SIZE;
    if (node == 0 || index < 0) {
        std::snprintf(out, size, "  ?");
        return out;
    }
    const int slot = Slot_of(node);
    const device_slot* s = Device_slot(slot);
    if (!s) {
        std::snprintf(out, size, "err");
        return out;
    }
    if (!s->loaded) {
        std::snprintf(out, size, "  ?");
        return out;
    }
    int entry = 0;
    if (Is_pack_device(slot)) {
        if (sel >= 0 && sel < PACK_VALUES) entry = s->family.pack.index[sel];
        else if (sel == PACK_STATUS) {
            const int st = s->family.pack.index[PACK_STATUS];
            return st ? Format_generic_list_value(out, node, st - 1) : std::strcpy(out, "err");
        } else entry = Db_getval(octl_status_overview_val, node, 1);
    } else if (sel >= 21 && sel <= 24) {
        const int st = Evap_status_entry(*s, sel - 20);
        return st ? Format_generic_list_value(out, node, st - 1) : std::strcpy(out, "err");
    } else {
        entry = Evap_temp_entry(*s, index + 1);
    }
    // Format_generic_value writes into line_value, which the caller may be filling at the time.
    // The record is therefore saved and restored, and only the number is carried over into it
    // afterwards. The entry is 1-based here and becomes 0-based in the call.
    const line_value_rec saved = line_value;
    if (entry >= 1 && entry <= DEV_MAX_PARAMS) Format_generic_value(node, slot - 1, entry - 1);
    else line_value.text[0] = 0;
    std::snprintf(out, size, "%s", Skip_blanks(line_value.text));
    const int32_t number = line_value.value;
    line_value = saved;
    line_value.value = number;
    if (out[0] == 0) std::snprintf(out, size, "err");
    return out;
}

// Pressure and temperature kinds are replaced by the display setting, whose number is itself an
// item of the unit list: a temperature entry with the setting 4 shows item 4. Differences (15 and
// 16) show the same unit as temperatures. On/off entries have none. out must hold 16 characters.
char* Generic_unit_text(char* out, int slot, int e)
{
    out[0] = 0;
    const device_slot* s = Device_slot(slot);
    if (!s || e < 0 || e >= DEV_MAX_PARAMS || s->par_type[e] == 'B') return out;
    int kind = s->par_units[e];
    if (kind == 1 || kind == 2) kind = Db_getval(syst_mmiunits_pres);
    else if (kind == 3 || kind == 4 || kind == 15 || kind == 16) kind = Db_getval(syst_mmiunits_temp);
    if (kind > 0) std::snprintf(out, 16, "%s", Get_list_text(LIST_UNITS, kind));
    return out;
}

void Show_generic_limits(int slot, int e)
{
    const device_slot* s = Device_slot(slot);
    if (!s || e < 0 || e >= DEV_MAX_PARAMS) return;
    char unit[16], text[2 * MSG_LINE_WIDTH + 16];
    Generic_unit_text(unit, slot, e);
    const char t = s->par_type[e];
    long lo = s->par_min[e], hi = s->par_max[e];
    if (t == 'B' || Is_integer_letter(t)) {
        if (t != 'B' && s->par_list[e] == 0) {
            // Whole limits are multiplied by 10 to pass through the tenths converter and are then
            // rounded back: 70 F goes in as 700, comes out as 211 and shows as 21. Entries with a
            // value list keep their raw limits, since those are list values and not measurements.
            lo = long(Db_round_tenths(Convert_tenths(lo * 10, s->par_units[e])));
            hi = long(Db_round_tenths(Convert_tenths(hi * 10, s->par_units[e])));
        }
        std::snprintf(text, sizeof text, "%s:%ld%s  %s:%ld%s", Get_phrase(FPH_Min), lo, unit, Get_phrase(FPH_Max), hi,
                      unit);
    } else if (t == 'F') {
        // Limits are scaled with the same factor as the value in Format_generic_value, so the
        // range shown and the number edited are in the same units.
        lo = std::lround(lo * Generic_tenths_factor(*s, e));
        hi = std::lround(hi * Generic_tenths_factor(*s, e));
        std::snprintf(text, sizeof text, "%s:%0.1f%s  %s:%0.1f%s", Get_phrase(FPH_Min),
                      Convert_tenths(lo, s->par_units[e]) / 10.0, unit, Get_phrase(FPH_Max),
                      Convert_tenths(hi, s->par_units[e]) / 10.0, unit);
    } else {
        return;  // an entry of no known type has no limits to show
    }
    Show_msg_line(text);
    Set_msg_timeout(LIMITS_SECONDS);
}

// Returns 0 only when the point has no alarm and its node is online; a point that cannot be found,
// has index 0 or is offline gives 1. With addr 0 the three indices name the point; with any other
// addr they are ignored and the place is searched for.
int Node_alarm_state(uint16_t pnum, int i1, int i2, int i3, int addr)
{
    bp_addr point{};
    if (addr == 0) {
        Bp_addr_get(&point, pnum, i1, i2, i3);
    } else {
        int f1 = 0, f2 = 0, f3 = 0;
        auto matches = [&](int node) { return node != 0 && Db_getval(dbsy_octl_gn_bdpt_num, BPINDEX, node) == addr; };
        if (pnum == rfgn_pack) {
            for (int p = 1; p <= SUCTION_GROUPS && f1 == 0; ++p)
                if (matches(Node_of(rfgn_pack, p))) f1 = p;
        } else {
            // f1 stands in all three loop conditions, so the first match ends the whole search.
            // With no match it runs through 5 x 40 x 15 = 3000 places, which is the cost of asking
            // by point number instead of by indices.
            for (int sg = 1; sg <= SUCTION_GROUPS && f1 == 0; ++sg)
                for (int ct = 1; ct <= CIRCUITS && f1 == 0; ++ct)
                    for (int ca = 1; ca <= CASES && f1 == 0; ++ca)
                        if (matches(Node_of(rfgn_addr, sg, ct, ca))) f1 = sg, f2 = ct, f3 = ca;
        }
        if (f1 != 0) {
            if (pnum == rfgn_pack) Bp_addr_get(&point, pnum, f1);
            else Bp_addr_get(&point, pnum, f1, f2, f3);
        } else {
            point.type = BP_INVALID;
        }
    }
    if (point.type == BP_INVALID || point.bpidx == 0) return 1;
    const uint8_t state = Get_point_alarm_state(&point, 0, 0);
    return state == 0 && Node_online(point.bpidx) ? 0 : 1;
}

// Appends entry e (1-based, 0 is ignored) if its value is old enough, high byte first: entry 300
// is stored as 1, 44. n counts entries, not bytes, and the two bytes before the first entry stay
// free for Send_read_request. An entry passed twice takes two places.
void Add_stale_entry(uint8_t* buf, int node, int* n, int e)
{
    if (e == 0 || node == 0 || *n >= REQUEST_MAX_ENTRIES) return;
    if (Stamp(node, e) + GENERIC_REASK_SECONDS < Now()) {
        buf[2 + 2 * *n] = uint8_t(e >> 8);
        buf[3 + 2 * *n] = uint8_t(e);
        ++*n;
    }
}

// Reads back from each row's cell attributes the suction group, circuit and case it stands for, so
// the list getters call it after their rows are filled. One request goes to each row's device,
// holding just the entries the list shows that have become old.
void Request_list_grid_values(uint16_t pnum)
{
    if (!Refresh_due(list_refresh_count)) return;
    grid_rec* g = Get_current_grid();
    if (!g) return;
    bool sent = false;
    for (int i = 0; i < g->visible_rows && i < g->total_rows && i < GRID_MAX_ROWS; ++i) {
        const grid_row& r = g->rows[i];
        const int sg = r.cell_attr[0][0], ct = r.cell_attr[1][0];
        int k = r.cell_attr[2][0];
        const int node = pnum == rfgn_pack ? Node_of(rfgn_pack, sg) : Node_of(rfgn_addr, sg, ct, 1);
        const device_slot* s = Loaded_slot(Slot_of(node));
        if (!s) continue;
        uint8_t buf[2 + 2 * REQUEST_MAX_ENTRIES] = {};
        int n = 0;
        if (pnum == rfgn_pack) {
            for (int key : {0, 1, PACK_STATUS}) Add_stale_entry(buf, node, &n, s->family.pack.index[key]);
        } else {
            // A case outside the sections a description knows is asked for as section 1, because
            // the two lookups below would give 0 for it and nothing would be requested.
            if (k < 1 || k > DEV_EVAP_CASES) k = 1;
            Add_stale_entry(buf, node, &n, Evap_status_entry(*s, k));
            Add_stale_entry(buf, node, &n, Evap_temp_entry(*s, k));
        }
        // The call stands before the test of sent: the other way round, the first request sent
        // would short-circuit the expression and the remaining rows would never be asked.
        sent = Send_read_request(node, buf, n) || sent;
    }
    if (sent) Show_waiting();
}

// Collects the old values of the rows on display and of the summary lines into one request to the
// selected device. It works from the entry numbers stored in the rows, so the grid must be filled
// first. The two configuration screens do not ask, and return before the refresh counter moves.
void Request_detail_grid_values(uint16_t pnum)
{
    if (On_screen(SCN_PACK_GRID_CONFIG) || On_screen(SCN_EVAP_CONFIG)) return;
    if (!Refresh_due(detail_refresh_count)) return;
    const int node = Selected_node(pnum);
    const device_slot* s = Loaded_slot(Slot_of(node));
    grid_rec* g = Get_current_grid();
    if (s && g) {
        uint8_t buf[2 + 2 * REQUEST_MAX_ENTRIES] = {};
        int n = 0;
        for (int i = 0; i < g->visible_rows && i < g->total_rows && i < GRID_MAX_ROWS; ++i)
            Add_stale_entry(buf, node, &n, g->rows[i].value[1] + 1);
        if (pnum == rfgn_pack) {
            for (int key = 0; key <= PACK_STATUS; ++key) Add_stale_entry(buf, node, &n, s->family.pack.index[key]);
        } else {
            const int k = cur_dim.index[DIM_SECT];
            Add_stale_entry(buf, node, &n, Evap_status_entry(*s, k));
            Add_stale_entry(buf, node, &n, Evap_temp_entry(*s, k));
        }
        if (Send_read_request(node, buf, n)) Show_waiting();
    }
    Set_msg_timeout(WAIT_SECONDS);
}

// n is 0-based within the racks whose pack is enabled. If racks 1, 3 and 4 have packs at addresses
// 12, 5 and 9, the sorted order is 3, 4, 1 and n = 0 gives 3. Packs without a valid address sort
// first as 0, and equal addresses keep rack order. When n is out of range, pack is left unchanged.
bool Get_pack_list_node(int n, int* pack, bool sorted)
{
    int packs[SUCTION_GROUPS], count = 0;
    for (int sg = 1; sg <= SUCTION_GROUPS; ++sg)
        if (Db_getval(refr_pack_enable, sg) != 0) packs[count++] = sg;
    if (sorted) {
        auto address = [](int sg) {
            bp_addr a{};
            return Bp_addr_get(&a, rfgn_pack, sg) == AOK && a.type != BP_INVALID ? int(a.node) : 0;
        };
        std::stable_sort(packs, packs + count, [&](int a, int b) { return address(a) < address(b); });
    }
    if (n < 0 || n >= count) return false;
    *pack = packs[n];
    return true;
}

// ---- Grids ----

int Grid_device_node() { return Selected_node(Pack_screen() ? rfgn_pack : rfgn_addr); }

int Grid_device_slot() { return Slot_of(Grid_device_node()); }

// Fills the visible rows, then asks the devices for old values and attaches the grid. The
// selection in cur_dim is moved to each row in turn and stays on the last one filled. One pass
// mixes own-sensor circuits (type other than 6) and generic devices, which differ in the source of
// alarm, name, temperature and state.
void Get_evap_list_grid()
{
    grid_rec* g = Get_current_grid();
    if (!g) return;
    // A grid whose owner refills rows itself hears of a request for fresh data first.
    if (update_qr7_now && g->row_callback) g->row_callback(g->selected_row - g->top_row);
    bool any_generic = false;
    // A group is the rows of one circuit: circuit n of the next suction group starts a new one.
    int prev_sg = -1, prev_ct = -1, k = 0, last_first = 0;
    const bool degc = Db_getval(syst_mmiunits_temp) == TEMP_DEGC;
    for (int i = 0; i < g->visible_rows && i < GRID_MAX_ROWS && g->top_row + i < g->total_rows; ++i) {
        const int r = g->top_row + i;
        evap_row row{};
        if (!Evap_list_row(r, &row) || row.sg == 0) break;
        const int32_t sg = row.sg, ct = row.ct, ca = row.evap;
        const uint8_t mult = row.multi;
        const int32_t cnt = Evaporator_count(sg, ct);
        Set_grid_cell_colours(g, i, 0, uint8_t(sg), uint8_t(ct), uint8_t(ca));
        // A suction group on no rack keeps the rack selection: rack 0 is no valid index.
        if (const int rk = Rack_of_suction_group(sg); rk > 0) cur_dim.index[DIM_RK] = rk;
        cur_dim.index[DIM_SG] = sg;
        cur_dim.index[DIM_CT] = ct;
        cur_dim.index[DIM_CA] = ca;
        const bool generic = Db_getval(rfct_type, sg, ct) == 6;
        any_generic = any_generic || generic;
        int alarm = 0;
        if (generic) {
            alarm = Node_alarm_state(rfgn_addr, sg, ct, 1, 0);
        } else {
            bp_addr p{};
            Bp_addr_get(&p, rfct_case_temp, sg, ct, ca);
            alarm = p.type != BP_INVALID ? Point_alarm_state(&p) : 0;
        }
        int n = cnt;
        // Counts the rows of a circuit within the window, not its cases: circuits 3, 3, 3, 4 give
        // 1, 2, 3, 1. When the window is scrolled into the middle of a circuit, its top row still
        // gets 1, so the circuit number is printed there too.
        k = (i > 0 && sg == prev_sg && ct == prev_ct) ? k + 1 : 1;
        prev_sg = sg;
        prev_ct = ct;
        // Several cases form a group if they are a circuit's own cases or sections of one
        // multi-evaporator device. Separate generic devices on one circuit are not grouped, and
        // each of them shows its own circuit text.
        const bool grouped = n >= 2 && (!generic || mult);
        if (!grouped) n = 1;
        if (ca == 1) last_first = r;
        Set_grid_row(g, i, grouped ? 1 : 0, k == 1 ? 1 : 0, uint16_t(cnt - 1), alarm ? 1 : 0, 0);
        Set_grid_row_attr(g, i, uint8_t(n));
        Set_grid_row_value(g, i, uint16_t(last_first));
        char text[TEXT] = "";
        if (k == 1 || i == 0 || !grouped) {
            if (generic) Point_text(text, sizeof text, rfgn_addr, sg, ct, 1);
            else std::snprintf(text, sizeof text, "%3d", int(ct));
        }
        Set_grid_cell(g, text, i, 0, 0, KIND_TEXT_CELL, 0, 0, 0);
        const int node = generic ? Node_of(rfgn_addr, sg, ct, 1) : 0;
        const int slot = Slot_of(node);
        const device_slot* s = Loaded_slot(slot);
        char name[TEXT] = "";
        if (generic) {
            if (node) Db_gets(name, octl_description, node, mult ? int(ca) : 1);
        } else {
            if (Db_checkbp(rfct_case_temp, sg, ct, ca) != 0) Db_gets(name, anlg_name, rfct_case_temp, sg, ct, ca);
        }
        if (name[0] == 0) {
            Format_circuit_name(name, sizeof name, sg, ct);
            // Rows of a group share the circuit's name, so a letter tells them apart: case 1 gets
            // 'a', case 2 'b'.
            if (n != 1) std::snprintf(name + std::strlen(name), sizeof name - std::strlen(name), "%c", 'a' + int(ca) - 1);
        }
        name[GRID_TEXT_MAX] = 0;
        Set_grid_cell(g, name, i, 1, 0, KIND_TEXT_CELL, 0, 0, 0);
        char temp[TEXT];
        if (generic) {
            const int t = node && ca >= 1 && ca <= DEV_EVAP_CASES ? Db_getval(octl_status_overview_val, node, int(ca)) : 0;
            if (t == 0 || !s) {
                Format_generic_summary(temp, node, 0, 0);
            } else {
                double x = Cached(node, t) / 10.0;
                if (degc && s->par_units[t - 1] == 4) x = Degf_to_degc(float(x));
                std::snprintf(temp, sizeof temp, "%0.1f", x);
            }
        } else {
            float x = 0;
            if (Db_checkbp(rfct_case_temp, sg, ct, ca) != 0) Db_getf(&x, anlg_current_value, rfct_case_temp, sg, ct, ca);
            std::snprintf(temp, sizeof temp, "%0.1f", degc ? (x - 32) * 5 / 9 : x);
        }
        Pad_left(temp, sizeof temp, 6);
        Set_grid_cell(g, temp, i, 2, 0, KIND_NUMBER_CELL, 0, 0, 0);
        char state[TEXT];
        int stale = 0;
        if (generic) {
            Format_generic_summary(state, node, int(ca) + 20, 0);
            stale = 1;
            if (ca >= 1 && ca <= 3 && slot != 0 && s) stale = Is_stale(node, Evap_status_entry(*s, int(ca))) ? 1 : 0;
        } else {
            std::snprintf(state, sizeof state, "%s", Get_list_text(LIST_CIRCUIT_STATUS, Db_getval(rfct_algo_status, sg, ct)));
        }
        state[GRID_TEXT_MAX] = 0;
        Set_grid_cell(g, state, i, 3, 0, KIND_TEXT_CELL, 0, stale, 0);
    }
    if (any_generic) Request_list_grid_values(rfgn_addr);
    else update_qr7_now = 0;   // no device to ask: the request is served
    Attach_grid(g, global_v_fld);
}

// Three sources of rows: the description's quick list when no group is chosen and the list is not
// empty, otherwise all described entries, or with a group chosen the always-shown entries followed
// by that group's. Nothing is drawn until the device's description is loaded.
void Fill_detail_grid(uint16_t pnum)
{
    grid_rec* g = Get_current_grid();
    const int slot = Grid_device_slot();
    const device_slot* s = Loaded_slot(slot);
    if (!g || !s) return;
    const int node = Selected_node(pnum);
    const int top = g->top_row;
    int j = 0, skipped = 0;
    const int rows = std::min<int>(g->visible_rows, GRID_MAX_ROWS);
    const uint8_t quick_count = view_qr7_rw ? s->summary_set_count : s->summary_msr_count;
    const uint16_t* quick = view_qr7_rw ? s->summary_set : s->summary_msr;
    if (group_selection == 0 && quick_count > 0) {
        // The quick list is scrolled by starting at its item top. Its items are 1-based entry
        // numbers, so an empty item becomes -1 and is passed over without taking a row.
        for (int p = top; p < quick_count && p < QUICK_LIST_MAX && j < rows; ++p) {
            const int e = quick[p] - 1;
            if (e < 0 || e >= DEV_MAX_PARAMS) continue;
            Fill_detail_grid_row(g, *s, slot, node, e, j++, pnum);
        }
        skipped = top;
    } else {
        // With 30 entries and 10 rows, a top of 20 still scrolls, while 21 lies past the last full
        // page and the list is drawn from its first entry instead.
        const bool scroll = !(top >= g->total_rows - rows + 1 && top > 0);
        const int walks = group_selection != 0 ? 2 : 1;
        for (int w = 0; w < walks; ++w) {
            for (int e = 0; e < Described_entries(*s) && j < rows; ++e) {
                if (group_selection != 0) {
                    const int want = w == 0 ? GROUP_ALWAYS_SHOWN : int(group_selection);
                    if (s->par_group[e] != want) continue;
                }
                if (!Shown_in_view(*s, e)) continue;
                // Counted after the group and view filters, so top means entries that would be
                // shown, not positions in the description. skipped runs on through both walks,
                // which lets the window begin inside the second one.
                if (scroll && skipped < top) {
                    ++skipped;
                    continue;
                }
                Fill_detail_grid_row(g, *s, slot, node, e, j++, pnum);
            }
        }
    }
    Request_detail_grid_values(pnum);
    // The row after the last one filled is written with the final flag set, unlike the filled
    // rows. The count is capped by what the grid total leaves after scrolling: 12 in total with 8
    // skipped leaves at most 4.
    const int m = std::min(j, g->total_rows - skipped);
    Set_grid_row(g, m, 0, 1, 0, 0, 1);
    Attach_grid(g, global_v_fld);
}

void Get_evap_detail_grid() { Fill_detail_grid(rfgn_addr); }
void Get_pack_detail_grid() { Fill_detail_grid(rfgn_pack); }

// Prepares editing of the selected cell: it shows the value's limits, loads line_value with the
// value in the form its editor needs, and then points the field at the cached entry. A selection
// outside the window, or a device that is not loaded, gives "err" and leaves the field as it was.
void Get_grid_value()
{
    grid_rec* g = Get_current_grid();
    line_value.kind = LINE_KIND_TEXT;
    line_value.text[0] = 0;
    if (!g) return;
    grid_process_keys = 1;
    const int r = g->selected_row - g->top_row;
    const int e = r >= 0 && r < GRID_MAX_ROWS ? g->rows[r].value[1] : -1;
    const int node = Grid_device_node();
    const int slot = Slot_of(node);
    if (node == 0 || !Loaded_slot(slot) || e < 0 || e >= DEV_MAX_PARAMS) {
        Show_text("err");
        return;
    }
    const int k = Format_generic_value(node, slot - 1, e);
    char text[LINE_VALUE_TEXT_SIZE];
    // Kept without the padding blanks, because the text is put back after the limits are shown and
    // is also what the number cases parse. They thus start from the converted, rounded number on
    // display and not from the raw cache.
    std::snprintf(text, sizeof text, "%s", Skip_blanks(line_value.text));
    Show_generic_limits(slot, e);
    std::snprintf(line_value.text, sizeof line_value.text, "%s", text);
    // The cell's edit kind is the kind of the dialog's field; a cell without one of its own
    // edits by the kind of its value.
    const int cell_kind = g->rows[r].edit_kind[1];
    const int kind = Grid_put_kind(cell_kind) >= 0 ? cell_kind : k;
    const device_slot* s = Loaded_slot(slot);
    const int32_t cached = Cached(node, e + 1);
    // The editor of a number works on the number, in the units shown.
    // A negative limit lets the editor take a minus sign; the write checks the limits themselves.
    const bool signed_value = s->par_min[e] < 0;
    // The editor gets the column's width less its separator: 12 becomes 11. The floor of 0 matters
    // because the width is later stored in a uint8_t, where -1 would turn into 255.
    int width = g->column_width[1];
    if (g->separator) --width;
    width = std::max(width, 0);
    switch (kind) {
    case KIND_FLOAT:
        Set_line_value_float(float(std::atof(text)));
        line_value.kind = LINE_KIND_FLOAT;
        line_value.minimum = signed_value ? LINE_MIN_SIGNED_FLOAT : 0;
        break;
    case KIND_INT:
        line_value.kind = LINE_KIND_INT;
        line_value.value = int32_t(std::atol(text));
        line_value.minimum = signed_value ? LINE_MIN_SIGNED_INT : 0;
        break;
    case GRID_EDIT_DYNLIST:
    case GRID_EDIT_DYNLIST2: {
        // A list cell is edited by its place in the description's value list: the list opens on
        // the entry shown, and the place chosen is what the write takes through the list.
        const int list = s->par_list[e];
        line_value.kind = LINE_KIND_INT;
        line_value.value = list >= 1 && list <= DEV_DYN_LISTS ? Find_list_value(*s, list, cached & 0xFF) : -1;
        break;
    }
    case GRID_EDIT_LIST:
        // Off or On, chosen from the on/off list.
        line_value.kind = LINE_KIND_INT;
        line_value.value = cached != 0 ? 1 : 0;
        if (global_v_fld->object == 0) global_v_fld->object = LIS_LIST_6326;
        break;
    case GRID_EDIT_TIME:
        // A time of day kept as hhmm: hours and minutes (with AM/PM on the 12-hour clock).
        line_value.kind = LINE_KIND_INT;
        line_value.value = cached;
        width = std::min(width, GRID_TIME_WIDTH);
        break;
    case GRID_EDIT_DURATION:
        // A signed duration kept as hhmm.
        line_value.kind = LINE_KIND_INT;
        line_value.value = cached;
        line_value.minimum = signed_value ? LINE_MIN_SIGNED_INT : 0;
        break;
    case GRID_EDIT_ONOFF:
        // A word of on/off bits, one position a bit from bit 0.
        line_value.kind = LINE_KIND_INT;
        line_value.value = cached;
        width = std::min(width, GRID_BITS_WIDTH);
        // The width must be cut to 16 before this call, since it is passed on as the number of
        // positions to write.
        Format_bitmask_text(&line_value, width, "");
        break;
    default:
        break;   // a text cell edits its text as shown
    }
    // Both list kinds edit in the value-list editor.
    global_v_fld->type = uint8_t(kind == GRID_EDIT_DYNLIST2 ? FT_DY : kind);
    // From here the field addresses the cached value itself. Cache entries are 1-based, so the
    // entry with index 4 in the description is element 5.
    global_v_fld->pnum = octl_generic_value;
    global_v_fld->o = uint16_t(e + 1);
    global_v_fld->width = uint8_t(width);
}

// Builds one line from name, temperature and state. The section is the selected one on the detail
// screen and the field's own number elsewhere. A section without a description takes the device's
// name, with 'b' added for section 2 of a multi-evaporator device, or '?' when the node has no
// description slot.
void Get_multi_evap_info()
{
    const int node = Selected_node(rfgn_addr);
    if (node == 0) {
        Show_text(Get_phrase(FPH_Error));
        return;
    }
    const int k = On_screen(SCN_EVAP_DETAIL_GRID) ? int(cur_dim.index[DIM_SECT]) : int(global_v_fld->o);
    const int slot = Slot_of(node);
    char name[TEXT] = "";
    char suffix = ' ';
    if (k >= 1 && k <= DEV_EVAP_CASES) Db_gets(name, octl_description, node, k);
    if (name[0] == 0) {
        Db_gets(name, octl_name, BPINDEX, node);
        if (slot == 0) suffix = '?';
        else if (Is_multi_evap(slot)) suffix = char('a' + k - 1);
    }
    const double x = Section_temperature(node, Loaded_slot(slot), k, k - 1);
    char state[LINE_VALUE_TEXT_SIZE], number[16];
    Format_generic_summary(state, node, k + 20, 0);
    std::snprintf(number, sizeof number, "%5.1f", x);
    // The name column is 12 wide plus the suffix character, so a name of 4 characters is followed
    // by 8 blanks; longer names get none and push the rest to the right. The finished line is cut
    // at 40 characters.
    const int pad1 = std::max(0, 12 - int(std::strlen(name)));
    const int pad2 = std::max(0, 6 - int(std::strlen(number)));
    line_value.kind = LINE_KIND_TEXT;
    char text[2 * TEXT + LINE_VALUE_TEXT_SIZE];
    std::snprintf(text, sizeof text, "%s%c%*s%s%*s%s", name, suffix, pad1, "", number, pad2, "", state);
    std::snprintf(line_value.text, sizeof line_value.text, "%.40s", text);
}

void Get_evap()
{
    const int node = On_screen(SCN_PACK_DETAIL_GRID) ? Node_of(rfgn_pack, int(cur_dim.index[DIM_SG]))
                                                         : Node_of(rfgn_addr, int(cur_dim.index[DIM_SG]),
                                                                   int(cur_dim.index[DIM_CT]), 1);
    const int slot = Slot_of(node);
    line_value.kind = LINE_KIND_TEXT;
    if (node == 0 || slot == 0) {
        Show_text(Get_phrase(FPH_Not_configured));
        line_value.value = -1;
        return;
    }
    bp_addr a{};
    Bp_from_bpidx(&a, TYPE_GENERIC_NODE, uint8_t(node));
    char name[TEXT] = "";
    Db_gets(name, octl_generic_device_name, slot);
    std::snprintf(line_value.text, sizeof line_value.text, "%s - %.17s", Bp_addr_text(&a), name);
    // The value beside the text is the device's 0-based place among the nodes whose first category
    // has bit 0 or bit 1 set. If nodes 3, 7 and 9 qualify, node 7 gives 1. The value -1 set above
    // means not configured.
    int count = 0;
    for (int n = 1; n <= node; ++n) {
        const int sl = Slot_of(n);
        if (sl != 0 && (Db_getval(octl_generic_category, sl, 1) & 3) != 0) ++count;
    }
    line_value.value = count - 1;
}

// The source of the name depends on the screen, and the order of tests matters: the current screen
// is tested first, then the screens passed through on the way, with HVAC before pack, and the
// evaporator device is the fallback. A device that cannot be resolved shows the error phrase.
void Get_qr7_device_name()
{
    char out[TEXT] = "";
    const int sg = cur_dim.index[DIM_SG];
    line_value.kind = LINE_KIND_TEXT;
    if (On_screen(SCN_PACK_CIRCUITS_CONFIG)) {
        const int item = Line_item();
        if (Db_getval(rfct_type, sg, item) == 0) {
            if (Db_checkbp(rfct_case_temp, sg, item, 1) == 0) return Show_text(Get_phrase(FPH_Error));
            Db_gets(out, anlg_name, rfct_case_temp, sg, item, 1);
        } else {
            const int node = Node_of(rfgn_addr, sg, item, 1);
            if (node == 0) return Show_text(Get_phrase(FPH_Error));
            Db_gets(out, octl_description, node, 1);
            if (out[0] == 0) Db_gets(out, octl_name, BPINDEX, node);
        }
    } else if (History_contains(SCN_HVAC_GENERIC_GROUP) || History_contains(SCN_SMART_COIL_CONFIG) ||
               History_contains(SCN_MUNTERS_HVAC_CFG)) {
        const int node = Node_of(hvgn_addr, DIMLIST, &cur_dim);
        if (node == 0) return Show_text(Get_phrase(FPH_Error));
        Bp_name_text(out, TYPE_GENERIC_NODE, uint8_t(node));
    } else if (History_contains(SCN_PACK_OVERVIEW) || History_contains(SCN_PACK_GRID_CONFIG)) {
        const int node = Selected_node(rfgn_pack);
        if (node == 0) return Show_text(Get_phrase(FPH_Error));
        Db_gets(out, octl_description, node, 1);
    } else {
        const int node = Selected_node(rfgn_addr);
        if (node == 0 || !Loaded_slot(Slot_of(node))) return Show_text(Get_phrase(FPH_Error));
        Bp_name_text(out, TYPE_GENERIC_NODE, uint8_t(node));
        if (out[0] == 0) Db_gets(out, octl_name, BPINDEX, node);
    }
    Show_text(out);
}

// ---- Pack lines ----

void Get_pack_list_grid()
{
    grid_rec* g = Get_current_grid();
    if (!g) return;
    const bool sorted = Db_getval(dbsy_bp_sort) != 0;
    int j = 0;
    for (int i = 0; i < g->visible_rows && j < GRID_MAX_ROWS && g->top_row + i <= g->total_rows; ++i) {
        int p = 0;
        // i walks the list of packs and j the grid rows; a position without a pack is passed over
        // and leaves no empty row, as j moves on only after a row is filled.
        if (!Get_pack_list_node(g->top_row + i, &p, sorted)) continue;
        const int n = Node_of(rfgn_pack, p);
        Set_grid_cell_colours(g, j, 0, uint8_t(p), 1, 1);
        Set_grid_row(g, j, 0, 1, uint16_t(j), Node_alarm_state(rfgn_pack, p, 0, 0, 0), 0);
        Set_grid_row_attr(g, j, 0);
        Set_grid_row_value(g, j, 0);
        char text[TEXT] = "";
        Point_text(text, sizeof text, rfgn_pack, p, 0, 0);
        Set_grid_cell(g, text, j, 0, 0, KIND_TEXT_CELL, 0, 0, 0);
        text[0] = 0;
        if (n) Db_gets(text, octl_description, n, 1);
        Set_grid_cell(g, text, j, 1, 0, KIND_TEXT_CELL, 0, 0, 0);
        const int first = n && Db_getval(octl_status_overview_val, n, 1) != 0 ? PACK_SUMMARY_SEL : 0;
        Format_generic_summary(text, n, first, 0);
        Pad_left(text, sizeof text, 5);
        Set_grid_cell(g, text, j, 2, 0, KIND_NUMBER_CELL, 0, 0, 0);
        Format_generic_summary(text, n, 1, 0);
        Pad_left(text, sizeof text, 6);
        Set_grid_cell(g, text, j, 3, 0, KIND_NUMBER_CELL, 0, 0, 0);
        Format_generic_summary(text, n, PACK_STATUS, 0);
        const device_slot* s = Loaded_slot(Slot_of(n));
        // The null test has to come first, because the status entry is read from the description.
        // A pack without a loaded description is marked stale.
        const bool stale = !s || Is_stale(n, s->family.pack.index[PACK_STATUS]);
        text[GRID_TEXT_MAX] = 0;
        Set_grid_cell(g, text, j, 4, 0, KIND_TEXT_CELL, 0, stale ? 1 : 0, 0);
        ++j;
    }
    Request_list_grid_values(rfgn_pack);
    Attach_grid(g, global_v_fld);
}

void Get_pack_info()
{
    const int node = Selected_node(rfgn_pack);
    if (node == 0) return Show_text(Get_phrase(FPH_Error));
    const int o = global_v_fld->o;
    char out[LINE_VALUE_TEXT_SIZE] = "";
    if (o == 6) {
        Db_gets(out, octl_description, node, 1);
        if (out[0] == 0) Db_gets(out, octl_name, BPINDEX, node);
    } else {
        const int sel = o == 0 && Db_getval(octl_status_overview_val, node, 1) != 0 ? PACK_SUMMARY_SEL : o;
        Format_generic_summary(out, node, sel, 0);
    }
    Show_text(out);
}

void Get_group_name()
{
    line_value.kind = LINE_KIND_TEXT;
    // Groups are 1-based and 0 stands for the summary view, which has a title per screen kind. A
    // group without a user text falls back to the text of the base description.
    if (group_selection != 0) {
        const device_slot* s = Device_slot(Grid_device_slot());
        const int g = group_selection;
        if (!s || g < 1 || g > DEV_MAX_GROUPS) return Show_text("");
        return Show_text(User_texts() && s->user_group_text[g - 1][0] ? s->user_group_text[g - 1] : s->group_text[g - 1]);
    }
    Show_text(Get_phrase(Pack_screen() ? FPH_Pack_Summary : FPH_Evap_Summary));
}

void Get_pack_name()
{
    // The line number is turned into a rack before anything is read, and a rack outside 1 to 5
    // shows the error text, so Pack_name below is called with a valid rack.
    const int s = Dim_rack_slot(&cur_dim, Line_item());
    if (s < 1 || s > SUCTION_GROUPS) return Show_error_of("SG");
    if (Db_getval(rfgn_pack, s) >= MAX_NODES) return Show_error_of("OCTL");
    char out[TEXT];
    Pack_name(out, sizeof out, s);
    Show_text(out);
}

// The pack of the rack chosen (the rack shown with the selected suction group).
void Get_pack_name_rk()
{
    char out[TEXT];
    Pack_name(out, sizeof out, int(cur_dim.index[DIM_RK]));
    Show_text(out);
}

// Whether the suction of the line's rack floats on its pack controller: the setting of the
// rack's first suction group (a rack without a group shows it unset).
void Get_pack_optimize_enable()
{
    const int s = Dim_rack_slot(&cur_dim, Line_item());
    if (s < 1 || s > SUCTION_GROUPS) return Show_error_of("SG");
    // Dim_sg_slot takes the rack from the dimension list it is given. A copy is changed here, so
    // drawing one line does not move the user's rack selection.
    dimension_list line_rack = cur_dim;
    line_rack.index[DIM_RK] = uint32_t(s);
    const int group = int(Dim_sg_slot(&line_rack, 1));
    // Group 0 means the rack has no suction group; the setting is then not read at all and list
    // item 0 is shown.
    Show_text(Get_list_text(LIST_OPTIMIZE, group != 0 ? Db_getval(rfsg_yxo_use_suct_float, group) : 0));
}
