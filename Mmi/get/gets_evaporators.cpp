// Value functions of the evaporator screens: the evaporator list lines (name, address, state
// letter, case temperature and target of each evaporator by the kind of its circuit), the
// names and addresses of the chosen row, this controller's unit address and the names of the
// sensors a circuit or an air handler controls by and a circuit ends its defrosts by.
//
// Also the evaporator row table shared with the alarm and grid screens (gets_evaporators.h).
#include "Mmi/get/gets_evaporators.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/formats.h"
#include "Database/index_args.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/evaporator_list.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screen_lists.h"
#include "Mmi/value_format.h"
#include "ids/phrase_lists.h"
#include "ids/screens.h"
#include "text/phrase_lists.h"
#include "Mmi/moi.h"
#include "Mmi/screens.h"
#include "ids/field_phrases.h"
#include "kernel/system.h"
#include "network/network.h"
#include "text/phrases.h"

namespace {

// Upper bound for a case number both when a method names one case and when the sorted list
// collects sensor keys; case numbers start at 1.
constexpr int MAX_CASES = 15;
// With type 2 the chosen case is named from its digital termination input, with type 0 from its
// analog defrost sensor, and with other types from its case temperature sensor.
constexpr int TERM_ON_OFF_INPUT = 2;
constexpr int TERM_DEFROST_SENSOR = 0;

int Current_sg() { return int(cur_dim.index[DIM_SG]); }
int Current_ct() { return int(cur_dim.index[DIM_CT]); }

// Sets the number and leaves line_value.text alone, so a caller that also wants words writes them
// separately with Set_text.
void Set_int(int32_t v)
{
    line_value.kind = LINE_KIND_INT;
    line_value.minimum = 0;
    line_value.value = v;
}

void Set_text(const char* s)
{
    std::snprintf(line_value.text, sizeof line_value.text, "%s", s);
}

// The name of the point that reference `ref` of case `ca` of the current circuit names; empty
// for a case outside the circuit's table or a reference without point.
void Set_point_name(uint16_t ref, uint16_t name_pnum, int ca)
{
    // The text is emptied before the checks, so each early return below leaves a blank name
    // instead of the text of an earlier line.
    line_value.text[0] = 0;
    if (ca < 1 || ca > MAX_CASES) return;
    // last_get_err belongs to this read, so it has to be tested before another database call is
    // made.
    const int bp = Db_getval(ref, Current_sg(), Current_ct(), ca);
    if (last_get_err != AOK || bp <= 0) return;
    char name[LINE_VALUE_TEXT_SIZE] = {};
    if (Db_gets(name, name_pnum, BPINDEX, bp) != AOK) return;
    Set_text(name);
}

// Reads the method parameter as the line's number and names it: one of the fixed choices,
// else the point of case (method - fixed count + 1).
void Method_name(uint16_t method, std::initializer_list<uint16_t> fixed, void (*name_case)(int))
{
    // The number is stored before the name is looked up, so the line keeps its value even when no
    // name is found.
    const int n = Db_getval(method, Current_sg(), Current_ct());
    Set_int(n);
    if (n >= 0 && n < int(fixed.size())) {
        Set_text(Get_phrase(fixed.begin()[n]));
        return;
    }
    // With three fixed choices, method 3 gives 3 - 3 + 1 = case 1 and method 5 gives case 3. A
    // negative method gives a case below 1, which Set_point_name turns into an empty text.
    name_case(n - int(fixed.size()) + 1);
}

}  // namespace

void Get_38_address()
{
    Set_int(this_38_addr);
}

void Get_38case_control_sensor()
{
    // The order of the phrases is the numbering of the method: 0, 1 and 2 pick them in turn, and 3
    // is the sensor of case 1. Inserting a phrase would shift each case.
    Method_name(rfct_temp_cntl_method, {FPH_Min_Temp, FPH_Max_Temp, FPH_Average},
                [](int ca) { Set_point_name(rfct_case_temp, anlg_name, ca); });
}

void Get_term_control_sensor()
{
    // Four fixed choices here, so case 1 is method 4, not 3 as in the temperature control. The
    // termination type is read only once a single case is to be named, because it decides which
    // reference and which name table apply.
    Method_name(rfct_defr_term_method, {FPH_All, FPH_Any, FPH_Average, FPH_One_to_one}, [](int ca) {
        const int type = Db_getval(rfct_defr_term_type, Current_sg(), Current_ct());
        if (type == TERM_ON_OFF_INPUT)
            Set_point_name(rfct_defr_term, digi_name, ca);
        else if (type == TERM_DEFROST_SENSOR)
            Set_point_name(rfct_anlg_defr_term, anlg_name, ca);
        else
            Set_point_name(rfct_case_temp, anlg_name, ca);
    });
}

// ---- the evaporator row table ----

namespace {

// These numbers are compared directly with the stored rfct_type and with the kind of a list entry,
// so they must not be renumbered. Get_evaporator_address also relies on their order.
enum : int {
    KIND_CASE_SENSOR = 0, KIND_SUBCOOLER = 1, KIND_CASE_CONTROLLER = 2, KIND_QM = 3,
    KIND_DM = 4, KIND_DEFROST_UNIT = 5, KIND_GENERIC = 6,
};
constexpr int RACK_SLOTS = 5;
constexpr int GROUP_POSITIONS = 5;
constexpr int MAX_CIRCUITS = 40;
constexpr int EVAP_ROW_LAST = EVAP_ROWS_MAX;   // rows are read by position 0 to 120
constexpr int NO_VALUE = 0x7fff;               // a defrost unit's word without value
constexpr int AUX_TWO_EVAPORATORS = 3;         // rfdc_aux_refr_control: a unit serves two
constexpr int CONTROL_TYPE_OUTPUT_BYTE = 1;    // rfdc_control_type: outputs in bytes 25, 26
constexpr int STATUS_FLAGS = 18;               // first byte of the status bits of a unit
constexpr int STATUS_SIZE = 30;
constexpr int SYSTEM_TEMPS_SIZE = 24;
constexpr int DM_RECORD_SIZE = 53;

// One element more than Add_circuit_rows fills: the last one stays zero, so a reader going up by
// position finds an empty row even after a full table.
evap_row evap_rows[EVAP_ROWS_MAX + 1];
int evap_row_count = 0;

int Kind(int sg, int ct) { return int(Db_getval(rfct_type, sg, ct)); }

// The board-point index a point-reference element holds; 0 when it names no point.
template <class... I>
int Ref_bp(uint16_t ref, I... idx)
{
    // An index above 255 counts as no point, like a failed read or a reference of 0. Callers
    // therefore need just one test, for 0, before they read a point.
    const int32_t bp = Db_getval(ref, idx...);
    return last_get_err == AOK && bp > 0 && bp <= 255 ? int(bp) : 0;
}

// Low byte first, then read as signed: bytes 2C 01 give 300, and FF FF give -1.
int16_t Word(const uint8_t* rec, int at) { return int16_t(uint16_t(rec[at] | (rec[at + 1] << 8))); }

// Bits are counted through consecutive bytes from STATUS_FLAGS: bit 4 is bit 4 of byte 18, bit 15
// the top bit of byte 19 and bit 16 the lowest bit of byte 20.
bool Bit(const uint8_t* status, int n) { return (status[STATUS_FLAGS + n / 8] >> (n % 8)) & 1; }

// The point reference that names the device of a section of a circuit of kind `kind`.
uint16_t Device_ref(int kind)
{
    // A subcooler gets 0 because it is reached through its own subcooler index, not by group and
    // circuit. Callers test for 0 before using the reference.
    switch (kind) {
    case KIND_CASE_SENSOR: return rfct_case_temp;
    case KIND_CASE_CONTROLLER: return rf52_addr;
    case KIND_QM: return rfqm_addr;
    case KIND_DM: return rfdm_addr;
    case KIND_DEFROST_UNIT: return rfdc_addr;
    case KIND_GENERIC: return rfgn_addr;
    default: return 0;
    }
}

// Gives the number of rows a circuit takes in the table. The multi flag is cleared first, so it
// can be set just by a generic circuit; callers that need the count alone pass null.
int Sections(int sg, int ct, uint8_t* multi)
{
    if (multi) *multi = 0;
    switch (Kind(sg, ct)) {
    case KIND_CASE_SENSOR: return int(Db_getval(rfct_num_of_sensors_per_circ, sg, ct));
    case KIND_CASE_CONTROLLER: return int(Db_getval(rf52_num_of_qrc521s_in_circ, sg, ct));
    case KIND_QM: return 0;
    case KIND_DM: return int(Db_getval(rfdm_num_of_dm_in_circ, sg, ct));
    case KIND_DEFROST_UNIT: return int(Db_getval(rfdc_num_of_dc_in_circ, sg, ct));
    // Circuit_evaporator_count takes group and circuit from 0, while the rest of this table code
    // counts them from 1.
    case KIND_GENERIC: return int(Circuit_evaporator_count(sg - 1, ct - 1, multi));
    default: return 1;
    }
}

// Appends one row per section, with the section counted from 1 and the row's own position stored
// in it. A circuit that meets the end of the table is cut off there, without a sign to the caller.
void Add_circuit_rows(int sg, int ct)
{
    uint8_t multi = 0;
    const int n = Sections(sg, ct, &multi);
    for (int e = 1; e <= n && evap_row_count < EVAP_ROWS_MAX; ++e) {
        evap_rows[evap_row_count] = {uint8_t(sg), uint8_t(ct), uint8_t(e), uint8_t(evap_row_count), multi};
        ++evap_row_count;
    }
}

// Calls f(sg, ct) for every circuit of every existing rack, in table order.
template <class F>
void For_each_circuit(F f)
{
    for (int rk = 1; rk <= RACK_SLOTS; ++rk) {
        if (Db_getval(refr_rack_exists, rk) == 0) continue;
        const int groups = int(Db_getval(refr_num_of_sctn_grps_per_rack, rk));
        for (int k = 1; k <= groups && k <= GROUP_POSITIONS; ++k) {
            // The group comes from the rack's own position table and may be unset or out of range.
            // Skipping such a group, and capping the circuits below, keeps the indexes of the
            // added table in Build_evap_list within bounds.
            const int sg = int(Db_getval(refr_sctn_grp_index, rk, k));
            if (sg < 1 || sg > GROUP_POSITIONS) continue;
            const int circuits = int(Db_getval(rfct_num_of_circuits, sg));
            for (int ct = 1; ct <= circuits && ct <= MAX_CIRCUITS; ++ct) f(sg, ct);
        }
    }
}

// One candidate for the sorted list. A circuit may own several of these, one per sensor, all with
// the same group and circuit.
struct sort_key {
    int32_t key;
    uint8_t sg;
    uint8_t ct;
};

}  // namespace

// Rebuilds the shared row table and returns its row count. Unsorted, each circuit is added in
// table order. Sorted, keys are collected first and the circuits added by rising key; only generic
// devices with a description and circuits with an addressed case sensor get a key, so other
// circuits do not appear in that order.
int Build_evap_list(int sorted)
{
    evap_row_count = 0;
    // Clearing the whole table, not just the count, matters because Evap_list_row also hands out
    // positions past the last row, which must read as empty.
    std::memset(evap_rows, 0, sizeof evap_rows);
    if (!sorted) {
        For_each_circuit([](int sg, int ct) { Add_circuit_rows(sg, ct); });
        return evap_row_count;
    }
    // Keys: a generic device's node address, a case sensor's decoded address plus 1000.
    static sort_key keys[GROUP_POSITIONS * MAX_CIRCUITS * 16];
    // The key array is static and keeps the entries of the previous call, so only the first n,
    // counted anew here, are valid.
    int n = 0;
    For_each_circuit([&](int sg, int ct) {
        const int kind = Kind(sg, ct);
        if (kind == KIND_GENERIC) {
            // Section 1 stands for the whole circuit: a generic circuit has a single key, the node
            // of its first device.
            bp_addr a{};
            if (Bp_addr_get(&a, rfgn_addr, sg, ct, 1) == AOK && a.bpidx != 0 &&
                Db_getval(octl_generic_file_idx, BPINDEX, int(a.bpidx)) != 0 && n < int(std::size(keys)))
                keys[n++] = {int32_t(a.node), uint8_t(sg), uint8_t(ct)};
        } else if (kind == KIND_CASE_SENSOR) {
            const int sensors = int(Db_getval(rfct_num_of_sensors_per_circ, sg, ct));
            for (int ca = 1; ca <= sensors && ca <= MAX_CASES && n < int(std::size(keys)); ++ca) {
                bp_addr a{};
                if (Bp_addr_get(&a, rfct_case_temp, sg, ct, ca) != AOK || a.bpidx == 0) continue;
                // Orders by point, then module, then node, as long as modules stay below 10 and
                // nodes below 1000. Point 3, module 2, node 5 gives 30000 + 2000 + 5 + 1000 =
                // 33005.
                keys[n++] = {10000 * a.point + 1000 * a.module + a.node + 1000, uint8_t(sg), uint8_t(ct)};
            }
        }
    });
    // Both dimensions have one extra element because groups and circuits are used as indexes from
    // 1.
    bool added[GROUP_POSITIONS + 1][MAX_CIRCUITS + 1] = {};
    constexpr int32_t TAKEN = 2000000;
    // Each round takes the smallest key left and marks it TAKEN. The comparison is strict, so
    // among equal keys the one collected first, in table order, wins.
    for (int round = 0; round < n; ++round) {
        int best = -1;
        for (int i = 0; i < n; ++i)
            if (keys[i].key != TAKEN && (best < 0 || keys[i].key < keys[best].key)) best = i;
        if (best < 0) break;
        keys[best].key = TAKEN;
        // A circuit with several keys is listed once, at its smallest key.
        bool& done = added[keys[best].sg][keys[best].ct];
        // All sections of the circuit are added together in section order. With sensors keyed
        // 12001 and 32001, the circuit appears at 12001, and the later round merely uses up the
        // second key.
        if (!done) Add_circuit_rows(keys[best].sg, keys[best].ct);
        done = true;
    }
    return evap_row_count;
}

// Copies a row of the last Build_evap_list. Success means that the position is inside the table,
// not that the row is in use: an unused row comes back as zeros, with group 0.
bool Evap_list_row(int n, evap_row* out)
{
    if (n < 0 || n > EVAP_ROW_LAST || out == nullptr) return false;
    *out = evap_rows[n];
    return true;
}

int Evaporator_count(int sg, int ct)
{
    if (Kind(sg, ct) == KIND_QM) return 0;
    return Sections(sg, ct, nullptr);
}

// Writes at most 8 bytes, the terminator included, so out must have room for 8.
void Evaporator_address_text(char* out, int sg, int ct, int section)
{
    // The blank stays in place on each path that finds no device or point; only a successful read
    // of a valid address replaces it.
    std::snprintf(out, 8, " ");
    const int kind = Kind(sg, ct);
    bp_addr a{};
    int status = -1;
    if (kind == KIND_SUBCOOLER)
        status = Bp_addr_get(&a, rfsc_temp, int(Db_getval(rfct_subc_index, sg, ct)));
    else if (kind == KIND_CASE_SENSOR && Db_getval(rfct_num_of_sensors_per_circ, sg, ct) == 0)
        return;
    else if (const uint16_t ref = Device_ref(kind))
        status = Bp_addr_get(&a, ref, sg, ct, section);
    if (status == AOK && a.type != BP_INVALID) std::snprintf(out, 8, "%s", Bp_addr_text(&a));
}

// Unsorted, n counts the existing racks and the result is a rack number; sorted, n counts the
// described pack controllers by node and the result is a suction group. On false, out is left
// untouched.
bool Find_pack(int n, int* out, int sorted)
{
    if (!sorted) {
        for (int rk = 1; rk <= RACK_SLOTS; ++rk) {
            // n is counted down only for racks that exist, because the first test skips the
            // decrement. With racks 1 and 3 present, n = 1 passes rack 1, ignores rack 2 and stops
            // at rack 3.
            if (Db_getval(refr_rack_exists, rk) == 0 || n-- != 0) continue;
            const int bp = Ref_bp(rfgn_pack, rk);
            // If the rack found has no described controller the search ends with false; it does
            // not move on to the next rack.
            if (bp == 0 || Db_getval(octl_generic_file_idx, BPINDEX, bp) == 0) return false;
            *out = rk;
            return true;
        }
        return false;
    }
    // Pack controllers by node address: the groups' pack nodes that have a description.
    struct pack { int node; int sg; } packs[GROUP_POSITIONS];
    int count = 0;
    for (int sg = 1; sg <= GROUP_POSITIONS; ++sg) {
        bp_addr a{};
        if (Bp_addr_get(&a, rfgn_pack, sg) != AOK || a.bpidx == 0) continue;
        if (Db_getval(octl_generic_file_idx, BPINDEX, int(a.bpidx)) == 0) continue;
        // Each group adds at most one entry, so the array of GROUP_POSITIONS cannot overflow.
        packs[count++] = {a.node, sg};
    }
    // The stable sort keeps packs with equal node addresses in group order, so their rows do not
    // swap between calls.
    std::stable_sort(packs, packs + count, [](const pack& x, const pack& y) { return x.node < y.node; });
    if (n < 0 || n >= count) return false;
    *out = packs[n].sg;
    return true;
}

namespace {

// The status record of the defrost controller unit of a section; false when it has none.
bool Unit_record(uint16_t pnum, int sg, int ct, int section, uint8_t* rec, int* bp_out = nullptr)
{
    if (Kind(sg, ct) != KIND_DEFROST_UNIT) return false;
    const int bp = Ref_bp(rfdc_addr, sg, ct, section);
    // bp_out is written before the record is read, so it may be set even though the function
    // returns false; use it only after true.
    if (bp == 0) return false;
    if (bp_out) *bp_out = bp;
    return Db_geta(rec, pnum, BPINDEX, bp) == AOK;
}

}  // namespace

// Returns 1 when the override bit of an output is set. A circuit of another kind, an unreadable
// record and an output outside 0 to 5 all give 0.
int JQV_output_is_overridden(int sg, int ct, int unit, int output)
{
    uint8_t st[STATUS_SIZE] = {};
    if (!Unit_record(octl_dc_status, sg, ct, unit, st)) return 0;
    if (output == 0 || output == 1) {
        // Units of this control type keep their outputs in other bytes, so the top bits of bytes
        // 27 and 28 must not be read as override marks.
        if (Db_getval(rfdc_control_type, sg, ct) == CONTROL_TYPE_OUTPUT_BYTE) return 0;
        return (st[27 + output] >> 7) & 1;
    }
    // The output number is also the bit number, and bits 2 to 4 of this word lie in byte 26:
    // output 3 tests mask 0x08 there.
    if (output >= 2 && output <= 4) return (Word(st, 26) >> output) & 1;
    if (output == 5) return (st[29] >> 7) & 1;
    return 0;
}

namespace {

bool On_evap_detail_grid() { return current_screen_id == SCN_EVAP_DETAIL_GRID || current_screen_id == SCN_EVAP_DETAIL_GRID_2; }

// The screens on which a circuit served by a generic device goes by the device's name.
bool On_device_screen() { return current_screen_id == SCN_EVAP_GRID || current_screen_id == SCN_01_1203 || On_evap_detail_grid(); }

}  // namespace

// Builds one of three names: the device's on device screens, the case sensor's on the detail
// grids, else fixture, rack id and group letter. Besides its arguments it depends on
// current_screen_id and on the case and rack selected in cur_dim, so the same circuit can be named
// differently elsewhere.
void Format_circuit_name(char* out, int size, int32_t sg, int32_t circuit)
{
    if (out == nullptr || size <= 0) return;
    const int kind = Kind(int(sg), int(circuit));
    if (kind == KIND_GENERIC && On_device_screen()) {
        char name[24] = {};
        bp_addr a{};
        if (Bp_addr_get(&a, rfgn_addr, sg, circuit, 1) == AOK && a.type != BP_INVALID && a.bpidx != 0)
            Db_gets(name, octl_name, BPINDEX, int(a.bpidx));
        // A device without a name falls back to its position: group 2, circuit 5 ends in "P2-05".
        if (name[0]) std::snprintf(out, size_t(size), "%s", name);
        else std::snprintf(out, size_t(size), "%s P%d-%02d", Get_phrase(FPH_Device), int(sg), int(circuit));
        return;
    }
    if (kind != KIND_GENERIC && On_evap_detail_grid()) {
        char name[48] = {};
        // The case is the selected one, not an argument. Without a sensor there the name stays
        // empty; the fixture name is not used instead.
        const int bp = Ref_bp(rfct_case_temp, int(sg), int(circuit), int(cur_dim.index[DIM_CA]));
        if (bp != 0) Db_gets(name, anlg_name, BPINDEX, bp);
        std::snprintf(out, size_t(size), "%s", name);
        return;
    }
    char fixture[24] = {};
    if (Db_getval(rfct_type, sg, circuit) == KIND_SUBCOOLER) {
        std::snprintf(fixture, sizeof fixture, "%s", Get_phrase(FPH_Subcooler));
    } else {
        const int num = int(Db_getval(rfct_fixture_name_num, sg, circuit));
        const char* listed = Get_list_text(LIS_CASE_FIXTURE_NAME, num);
        // The user-defined choice is recognised by its wording, not its number, so the list entry
        // and the phrase must keep exactly the same text or the edited name will no longer show.
        if (std::strcmp(listed, Get_phrase(FPH_User_Def)) == 0)
            Db_gets(fixture, rfct_edited_name, int(sg), int(circuit));
        else
            std::snprintf(fixture, sizeof fixture, "%s", listed);
    }
    char rack_id[8] = {};
    const int rk = int(cur_dim.index[DIM_RK]);
    if (rk >= 1 && rk <= RACK_SLOTS) Db_gets(rack_id, refr_racks_id, rk);
    const char* letter = Get_list_text(LIS_SUCTION_ID, int(Db_getval(rfsg_sctn_grps_id, sg)));
    std::snprintf(out, size_t(size), "%s %s%s", fixture, rack_id, letter);
}

// Reads one case of a generic device from its cached values. It needs a loaded description, which
// tells the entry that holds each reading; on false, out is not touched and the caller's defaults
// stand.
bool Read_generic_case(int node, int section, generic_case_reading* out)
{
    const device_slot* s = node > 0 ? Device_slot(Db_getval(octl_generic_file_idx, BPINDEX, node)) : nullptr;
    if (s == nullptr || !s->loaded || section < 1 || section > DEV_EVAP_CASES) return false;
    const evap_keys& k = s->family.evap;
    // Cached values are in tenths: 385 becomes 38.5. An entry number outside the description's
    // range, such as 0 for a case without that reading, gives 0.0.
    auto tenths = [&](int entry) {
        return entry >= 1 && entry <= DEV_MAX_PARAMS ? double(Db_getval(octl_generic_value, node, entry)) / 10.0 : 0.0;
    };
    generic_case_reading r{};
    r.temperature = tenths(k.case_temp[section - 1]);
    r.setpoint = tenths(k.case_setpoint[section - 1]);
    // Default state for a case that has no status entry; it is padded to three characters to keep
    // the columns of the list.
    std::snprintf(r.state, sizeof r.state, "%-3d", 0);
    const int st = k.case_status[section - 1];
    if (st >= 1 && st <= DEV_MAX_PARAMS) {
        const int32_t v = Db_getval(octl_generic_value, node, st);
        const int list = s->par_list[st - 1];
        if (list < 1 || list > DEV_DYN_LISTS) {
            // Without a value list the low byte is shown as a number: a cached 259 appears as 3.
            std::snprintf(r.state, sizeof r.state, "%-3d", int(v & 0xFF));
        } else {
            const dyn_list_rec& l = s->dyn_list[list - 1];
            // Remains as the state when no list entry matches the value. Only the low bytes are
            // compared below, so 0x0103 matches an entry of 3.
            std::snprintf(r.state, sizeof r.state, "erx");
            for (int i = 0; i < l.count && i < DEV_DYN_ENTRIES; ++i)
                if (uint8_t(l.value[i]) == uint8_t(v)) {
                    std::snprintf(r.state, sizeof r.state, "%.3s", l.text[i]);
                    break;
                }
        }
    }
    *out = r;
    return true;
}

// ---- the evaporator list lines ----

namespace {

// A generic device's reading at or below this is no measurement.
constexpr double GENERIC_NO_VALUE = -2147483.0;

// Carries what Fill_line collects to Get_evaporator_data, which lays it out. The temperatures are
// held unconverted here; conversion to the displayed unit is left to the layout step.
struct evap_line {
    char name[LINE_VALUE_TEXT_SIZE];
    char address[8];
    char state[8];
    char letter;
    double current;
    double target;
    bool show_target;
    bool no_sensor;   // kind 0 without sensor: name and letter only
    bool nan;         // a generic device's value below the measurable range
    bool delta;       // a temperature difference (its own conversion)
};

// Ten lines to a page, with the line offset counted from 1: page index 2 and offset 3 give row 22.
int Item_row() { return 10 * int(Get_page_index()) + int(global_v_fld->o) - 1; }

// evap_num includes entry 0, so a value of 4 allows rows 0 to 2. Rows outside the list give null,
// which each caller has to test.
const sel_list_entry* List_row(int k)
{
    // Row k (0-based) of the list is entry k + 1; entry 0 serves the single-evaporator screens.
    if (k < 0 || k + 1 >= int(evap_num) || k + 1 >= SEL_LIST_MAX) return nullptr;
    return &sel_list[k + 1];
}

// current_evaporator counts from 1; a value of 0 becomes row -1 and so yields null.
const sel_list_entry* Current_row() { return List_row(int(current_evaporator) - 1); }

void Octl_name(char* out, int bp)
{
    out[0] = 0;
    if (bp > 0) Db_gets(out, octl_name, BPINDEX, bp);
}

void Analog_name(char* out, int bp)
{
    out[0] = 0;
    if (bp > 0) Db_gets(out, anlg_name, BPINDEX, bp);
}

// A subcooler's output name; the valve number at its end is blanked when there are several.
void Subcooler_name(char* out, int sc)
{
    out[0] = 0;
    const int bp = Ref_bp(rfsc_outp, sc, 1);
    if (bp == 0) return;
    Db_gets(out, digi_name, BPINDEX, bp);
    if (Db_getval(rfsc_num_of_valves, sc) < 2) return;
    // Skips trailing blanks and blanks one character, so "Valve 1" loses its digit while the
    // length of the text stays the same.
    for (int i = int(std::strlen(out)) - 1; i >= 0; --i) {
        if (out[i] != ' ') {
            out[i] = ' ';
            break;
        }
    }
}

// The name of a row as the detail screen names it (no unit suffix).
void Row_name(char* out, const sel_list_entry& r)
{
    out[0] = 0;
    switch (r.kind) {
    case KIND_CASE_SENSOR:
        // A circuit without sensors has no sensor point to take a name from, so it goes by its
        // circuit name, which depends on the current screen.
        if (Db_getval(rfct_num_of_sensors_per_circ, r.sg, r.ct) == 0)
            Format_circuit_name(out, LINE_VALUE_TEXT_SIZE, r.sg, r.ct);
        else
            Analog_name(out, Ref_bp(rfct_case_temp, r.sg, r.ct, r.ca));
        break;
    case KIND_SUBCOOLER: Subcooler_name(out, int(Db_getval(rfct_subc_index, r.sg, r.ct))); break;
    default:
        if (const uint16_t ref = Device_ref(r.kind)) Octl_name(out, Ref_bp(ref, r.sg, r.ct, r.ca));
        break;
    }
}

// The "-1" / "-2" suffix of a two-evaporator defrost unit.
void Unit_suffix(char* name, const sel_list_entry& r)
{
    const char* suffix = nullptr;
    // The second evaporator is marked whatever the control setting; the first gets "-1" only when
    // the unit serves two, so a single one keeps its plain name.
    if (r.second == 1)
        suffix = "-2";
    else if (Db_getval(rfdc_aux_refr_control, r.sg, r.ct) == AUX_TWO_EVAPORATORS)
        suffix = "-1";
    // The limit is the space left without the terminator, which requires name to be a buffer of
    // LINE_VALUE_TEXT_SIZE.
    if (suffix) std::strncat(name, suffix, LINE_VALUE_TEXT_SIZE - std::strlen(name) - 1);
}

char Algo_letter(const sel_list_entry& r)
{
    switch (Db_getval(rfct_algo_status, r.sg, r.ct)) {
    case 0: return 'I';
    case 1: return 'O';
    case 2: return 'T';
    case 3:
    case 4: {
        // When each case terminates for itself, the letter is per case: R once a digital input is
        // assigned and reads 0, D while it reads otherwise or none is assigned.
        if (Db_getval(rfct_term_output_each_case, r.sg, r.ct) == 0) return 'D';
        const int bp = Ref_bp(rfct_defr_term, r.sg, r.ct, r.ca);
        return bp != 0 && Db_getval(digi_current_value, BPINDEX, bp) == 0 ? 'R' : 'D';
    }
    case 5:
    case 6: return 'M';
    case 7: return 'S';
    default: return ' ';
    }
}

char Regulator_letter(int status)
{
    // The status is the position in this string, so its blanks count: 0 gives O, 3 gives I, 9
    // gives M and 17 the last D. The terminator is left out of the range check.
    static constexpr char letters[] = "O  IDTTAAMSSS    D";
    return status >= 0 && status < int(sizeof letters - 1) ? letters[status] : ' ';
}

// The tests run by priority and the first match wins, so a unit with bit 15 and bit 4 both set
// shows S, not M. The output bytes matter only while bit 0 is set.
char Unit_letter(const uint8_t* st, int sg, int ct, bool second)
{
    if (Bit(st, 15) || Bit(st, 16)) return 'S';
    if (Bit(st, 4)) return 'M';
    if (!Bit(st, 0)) {
        if (Bit(st, 1) || Bit(st, 5) || Bit(st, 6)) return 'D';
        if (Bit(st, 2) || Bit(st, 3)) return 'T';
        return '*';
    }
    if (Db_getval(rfdc_control_type, sg, ct) == CONTROL_TYPE_OUTPUT_BYTE) {
        if (st[26] & 0x03) return 'M';
        return (st[25] & 0x03) ? 'I' : 'O';
    }
    (void)second;
    // The top bit of each output byte is the override mark that JQV_output_is_overridden tests;
    // the other seven bits are the output. 0x64 in either byte shows I, 0xE4 shows M, and two zero
    // bytes show O.
    if ((st[27] & 0x80) || (st[28] & 0x80)) return 'M';
    return ((st[27] & 0x7f) || (st[28] & 0x7f)) ? 'I' : 'O';
}

// The marker for no value must be caught before scaling, or it would appear as 3276.7.
double Tenths(int16_t w) { return w == NO_VALUE ? 0.0 : w / 10.0; }

// Expects a zeroed line: each kind sets just what it has, and a break on a missing device leaves
// readings of 0 and no target.
void Fill_line(evap_line& l, const sel_list_entry& r)
{
    l.letter = ' ';
    Row_name(l.name, r);
    Evaporator_address_text(l.address, r.sg, r.ct, r.ca);
    switch (r.kind) {
    case KIND_CASE_SENSOR: {
        if (Db_getval(rfct_num_of_sensors_per_circ, r.sg, r.ct) == 0) {
            l.no_sensor = true;
        } else {
            const int bp = Ref_bp(rfct_case_temp, r.sg, r.ct, r.ca);
            l.current = bp ? Db_getfval(anlg_current_value, BPINDEX, bp) : 0.0;
            const int dual = Ref_bp(rfct_dual_temp, r.sg, r.ct);
            // The alternate target applies only when the feature is enabled, an input is assigned
            // and that input is on. The test of dual comes before the read so that point 0 is not
            // read.
            const bool alt = Db_getval(rfct_dual_temp_enable, r.sg, r.ct) != 0 && dual != 0 &&
                             Db_getval(digi_current_value, BPINDEX, dual) != 0;
            l.target = Db_getfval(alt ? rfct_alt_target_temp : rfct_target_temp, r.sg, r.ct);
            l.show_target = Db_getval(rfct_temp_cntl_enabl, r.sg, r.ct) != 0;
        }
        l.letter = Algo_letter(r);
        break;
    }
    case KIND_SUBCOOLER: {
        const int sc = int(Db_getval(rfct_subc_index, r.sg, r.ct));
        const int bp = Ref_bp(rfsc_temp, sc);
        l.current = bp ? Db_getfval(anlg_current_value, BPINDEX, bp) : 0.0;
        // The target is the midpoint of the first valve's setpoints: a cut-in of 50 and a cut-out
        // of 46 show 48.
        l.target = (Db_getfval(rfsc_cutin_sp, sc, 1) + Db_getfval(rfsc_cutout_sp, sc, 1)) / 2.0;
        l.show_target = true;
        break;
    }
    case KIND_CASE_CONTROLLER: {
        const int bp = Ref_bp(rf52_addr, r.sg, r.ct, r.ca);
        if (bp == 0) break;
        const bool type2 = Db_getval(rf52_type, r.sg, r.ct) == 2;
        const bool method = Db_getval(rf52_temp_cntl_mthd, r.sg, r.ct) != 0;
        uint16_t value = octl_case_temp;
        // Type 2 reads one of two other values by its method, and without a method its reading is
        // a difference, which needs the delta conversion. Its target is shown in both cases; other
        // types show one only with a method set.
        if (type2) {
            value = method ? octl_hist_defrost_temp : octl_delta_case_temp;
            l.delta = !method;
        }
        l.current = Db_getfval(value, BPINDEX, bp);
        l.target = Db_getfval(octl_target_temp, BPINDEX, bp);
        l.show_target = type2 || method;
        l.letter = Regulator_letter(int(Db_getval(octl_regulator_status, BPINDEX, bp)));
        break;
    }
    case KIND_DM: {
        const int bp = Ref_bp(rfdm_addr, r.sg, r.ct, r.ca);
        uint8_t rec[DM_RECORD_SIZE] = {};
        if (bp == 0 || Db_geta(rec, octl_dm_current_value, BPINDEX, bp) != AOK) break;
        l.current = Word(rec, 8) / 10.0;
        l.target = Word(rec, 10) / 10.0;
        l.show_target = true;
        static constexpr char states[] = " DRTF";
        const int s = rec[5];
        l.letter = s >= 1 && s <= 4 ? states[s] : s == 5 ? ((rec[1] & 1) ? 'I' : 'O') : ' ';
        break;
    }
    case KIND_DEFROST_UNIT: {
        // The suffix is added before the record is read, so a unit whose status cannot be read
        // still has its full name.
        Unit_suffix(l.name, r);
        uint8_t st[STATUS_SIZE] = {};
        uint8_t temps[SYSTEM_TEMPS_SIZE] = {};
        int bp = 0;
        if (!Unit_record(octl_dc_status, r.sg, r.ct, r.ca, st, &bp)) break;
        Db_geta(temps, octl_dc_system_temps, BPINDEX, bp);
        // The second evaporator's words follow the first's in both records, so the same byte
        // offset, 0 or 2, serves the temperature and the target.
        const int w = r.second == 1 ? 2 : 0;
        l.current = Tenths(Word(temps, w));
        l.target = Tenths(Word(st, w));
        l.show_target = true;
        l.letter = Unit_letter(st, r.sg, r.ct, r.second == 1);
        break;
    }
    case KIND_GENERIC: {
        // Without a loaded description the readings are 0.
        // A multi-evaporator device serves every section of its circuit from its first case;
        // other devices are one case each.
        const bool multi = Db_getval(rfgn_is_multi_evap, r.sg, r.ct) != 0;
        const int bp = Ref_bp(rfgn_addr, r.sg, r.ct, multi ? 1 : int(r.ca));
        const int section = multi ? int(r.ca) : 1;
        // Set beforehand because a failed Read_generic_case ends this case early, and the state
        // column would otherwise be empty.
        std::snprintf(l.state, sizeof l.state, "%-3d", 0);
        generic_case_reading g{};
        if (!Read_generic_case(bp, section, &g)) break;
        l.current = g.temperature;
        l.target = g.setpoint;
        // Compared after the division by ten, so a cached -21474830 or lower is marked and shown
        // as NaN.
        l.nan = g.temperature <= GENERIC_NO_VALUE;
        std::snprintf(l.state, sizeof l.state, "%s", g.state);
        l.show_target = true;
        break;
    }
    default: break;
    }
}

}  // namespace

void Get_evaporator_data()
{
    line_value.text[0] = 0;
    const sel_list_entry* r = List_row(Item_row());
    if (r == nullptr) return;
    if (r->kind == KIND_QM) {
        Set_text("err");
        return;
    }
    evap_line l{};
    Fill_line(l, *r);
    // Only the current reading can be a difference, which scales without the 32 degree offset: 9 F
    // apart is 5 C apart. The target is converted as a temperature in each case.
    const int f = l.delta ? FMT_F2DEGFD : FMT_F2DEGF;
    const double current = Fmt_to_display(float(l.current), f);
    const double target = Fmt_to_display(float(l.target), FMT_F2DEGF);
    const char* unit = Get_list_text(LIS_UNITS, Fmt_unit_select(FMT_F2DEGF));
    char* t = line_value.text;
    const size_t n = sizeof line_value.text;
    int used;
    // The formats share their columns: the letter stands at offset 23 with or without a sensor,
    // and the reading starts at offset 24 for generic devices too. A changed width in one has to
    // be matched in the others.
    if (l.no_sensor) {
        used = std::snprintf(t, n, "%-15.15s        %c", l.name, l.letter);
    } else if (r->kind == KIND_GENERIC) {
        if (l.nan)
            used = std::snprintf(t, n, "%-15.15s %-3.3s %-4.4s%-5.5s%-2.2s", l.name, l.address, l.state, "NaN", unit);
        else
            used = std::snprintf(t, n, "%-15.15s %-3.3s %-4.4s%5.1f%-2.2s", l.name, l.address, l.state, current, unit);
    } else {
        used = std::snprintf(t, n, "%-15.15s %-6.6s %c%5.1f%-2.2s", l.name, l.address, l.letter, current, unit);
    }
    // snprintf returns the length it wanted to write, so a cut-off line must stop here: the target
    // would otherwise be written past the end of the buffer.
    if (used < 0 || size_t(used) >= n) return;
    if (l.show_target)
        std::snprintf(t + used, n - size_t(used), " %6.1f%-2.2s", target, unit);
    else
        std::snprintf(t + used, n - size_t(used), "    n/a");
}

void Get_evaporator_name()
{
    line_value.text[0] = 0;
    if (const sel_list_entry* r = Current_row()) Row_name(line_value.text, *r);
}

void Get_evaporator_address()
{
    Set_int(0);
    const sel_list_entry* r = Current_row();
    // The range works because of the order of the kinds: case controllers through defrost units
    // have a node address to show, while sensors, subcoolers and generic devices keep the 0 set
    // above.
    if (r == nullptr || r->kind < KIND_CASE_CONTROLLER || r->kind > KIND_DEFROST_UNIT) return;
    bp_addr a{};
    if (Bp_addr_get(&a, Device_ref(r->kind), r->sg, r->ct, r->ca) == AOK && a.bpidx != 0) Set_int(a.node);
}

void Get_evap_list_name()
{
    line_value.text[0] = 0;
    const sel_list_entry* r = List_row(Item_row());
    if (r == nullptr) return;
    Row_name(line_value.text, *r);
    // Here a two-evaporator unit gets its suffix, unlike in Get_evaporator_name, since both of its
    // evaporators can stand in the list under the same name.
    if (r->kind == KIND_DEFROST_UNIT) Unit_suffix(line_value.text, *r);
}

namespace {

int Current_ah() { return int(cur_dim.index[DIM_AH]); }

void Hvac_sensor_name(uint16_t ref, int n)
{
    line_value.text[0] = 0;
    const int bp = Ref_bp(ref, Current_ah(), n);
    if (bp != 0) Db_gets(line_value.text, anlg_name, BPINDEX, bp);
}

// Unlike Hvac_sensor_name, the reference is indexed by the sensor alone, as these sensors do not
// belong to an air handler.
void Global_sensor_name(uint16_t ref, int n)
{
    line_value.text[0] = 0;
    const int bp = Ref_bp(ref, n);
    if (bp != 0) Db_gets(line_value.text, anlg_name, BPINDEX, bp);
}

}  // namespace

// The line's own method parameter p names the line: return air, supply air, the zone
// temperature (cooling and heating), humidity or dew point (by the dehumidification method), or
// a circuit's temperature control (rfct_temp_cntl_method).
void Get_HVAC_control_sensor()
{
    const uint16_t p = global_v_fld->pnum;
    // The circuit line names the circuit's case sensors as the circuit's own member does.
    if (p == rfct_temp_cntl_method) return Get_38case_control_sensor();
    const int n = int(Db_getval(p, Current_ah()));
    Set_int(n);
    const bool humidity_line = p == hvac_humi_cntl_method;
    // The dehumidification method matters only on the humidity line; it switches both the phrases
    // and the sensor table to dew point.
    const bool dewpoint = humidity_line && Db_getval(hvdh_cntl_mthd, Current_ah()) != 0;
    uint16_t lo = FPH_Min_Temp, hi = FPH_Max_Temp;
    if (dewpoint) {
        lo = FPH_Min_dewpoint;
        hi = FPH_Max_dewpoint;
    } else if (humidity_line) {
        lo = FPH_Min_Humidity;
        hi = FPH_Max_Humidity;
    }
    if (n == 0 || n == 1 || n == 2) {
        Set_text(Get_phrase(n == 0 ? lo : n == 1 ? hi : FPH_Average));
        return;
    }
    // Methods 0 to 2 are the combined choices, so 3 names sensor 1 and 5 names sensor 3.
    const int sensor = n - 2;
    if (humidity_line)
        Global_sensor_name(dewpoint ? glob_dewpoint_sensor : glob_inside_humidity, sensor);
    else if (p == hvac_retn_cntl_method)
        Hvac_sensor_name(hvac_return_air_snsr, sensor);
    else if (p == hvac_supp_cntl_method)
        Hvac_sensor_name(hvac_supply_air_snsr, sensor);
    else
        Hvac_sensor_name(hvac_zone_temp, sensor);
}
