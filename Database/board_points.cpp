// Board-point addressing: point-type and point-class tables, the decoders and the encoder of
// stored point numbers, the address and name texts and the point listing Db_getbp.
//
// The BP_NUM tables, the index tables and the limits are read straight from their value areas:
// the decoders run for every point of every rebuild and listing, and the values there are the
// database's own. Every index into a table is checked against the table's dimensions first, so a
// stored number of any value can only make a record invalid, never reach outside a table.
#include "Database/board_points.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Database/db_trace.h"
#include "Database/engine_fast.h"
#include "Database/index_args.h"
#include "Database/pdef.h"
#include "text/phrases.h"
#include "ids/field_phrases.h"

// Translates between stored 16-bit point numbers, their node, module and point parts, and
// board-point indexes, and builds texts and sorted lists from the result. Decoding has two stages:
// Split_number derives the parts from the range a number lies in, then Check_parts applies the
// limits of the type and finds the bpidx in an index table. Bp_from_bpidx stops after the first
// stage, Bp_from_num runs both, and Bp_from_parts goes the other way and shares the channel
// checks. A failed decode ends in Invalidate, so callers see a cleared record. The number tables
// behind bp_number_tables are shared and are set up at the first lookup.
const point_type_def point_type_rec[BP_TYPE_COUNT] = {
    {"OI", {4701, 4721, 4607, 4606, 4741}, 1, 99, 16, 4},
    {"RO", {4702, 4722, 4607, 4606, 4742}, 1, 99, 8, 4},
    {"SI", {4703, 4723, 4554, 4553, 4743}, 0, 99, 16, 4},
    {"VO", {4704, 4724, 4554, 4553, 4744}, 0, 99, 4, 4},
    {"52X", {4705, 4725, 4654, 4657, 4745}, 2, 99, 0, 3},
    {"RT", {4706, 4726, 4654, 4657, 4746}, 2, 99, 0, 3},
    {"EM", {4707, 4727, 4654, 4657, 4747}, 2, 99, 0, 3},
    {"LP", {4708, 4728, 4654, 4657, 4748}, 2, 99, 0, 3},
    {"VF", {4709, 4729, 4654, 4657, 4749}, 2, 99, 0, 3},
    {"CM", {4710, 4730, 4654, 4657, 4750}, 2, 99, 0, 3},
    {"QM", {4711, 4731, 4654, 4657, 4751}, 2, 99, 0, 3},
    {"DM", {4712, 4732, 4654, 4657, 4752}, 2, 99, 0, 3},
    {"CT", {4713, 4733, 4654, 4657, 4753}, 2, 99, 0, 3},
    {"DC", {4714, 4734, 4654, 4657, 4754}, 2, 99, 0, 3},
    {"CH", {4715, 4735, 4654, 4657, 4755}, 2, 99, 0, 3},
    {"CR", {4716, 4736, 4654, 4657, 4756}, 2, 99, 0, 3},
    {"GN", {4717, 4737, 4654, 4657, 4757}, 2, 120, 0, 3},
    {"--", {0, 0, 0, 0, 4758}, 0xFF, 0, 0, 8},
    {"--", {0, 0, 0, 0, 4759}, 0xFF, 0, 0, 8},
    {"--", {0, 0, 0, 0, 4760}, 0xFF, 0, 0, 8},
    {"XJT", {0, 0, 0, 0, 4761}, 0xFF, 99, 28, 1},
    {"Ctl", {0, 0, 0, 0, 4762}, 0xFF, 120, 28, 2},
    {"Cal", {0, 0, 0, 0, 4763}, 0xFF, 0, 96, 5},
};

// The second value bounds the slot loop of Db_getbp. It must not exceed 255, because a bpidx is
// kept in one byte.
const point_class_def point_class_rec[3] = {{"AN", 255}, {"DG", 255}, {"OC", 120}};

// These limit arrays have rows for types 0 to 3 and are indexed without a check of their own, so
// test Is_io_type before using them.
const int32_t max_vtxpt[4] = {8, 8, 8, 2};
const int32_t max_uwjpt[4] = {16, 8, 16, 4};
const int32_t max_uwjmd[4] = {8, 15, 8, 8};
// The four types occupy consecutive device point ranges: 1-8, 9-16, 17-24 and 25-28. Bp_from_parts
// relies on this when it derives the type as (point - 1) / 8.
const int32_t min_devpt[4] = {1, 9, 17, 25};
const int32_t max_devpt[4] = {8, 16, 24, 28};

namespace {

constexpr int DEVICE_POINTS = 28;
constexpr int PATTERN_MAX = 100;
// Each alternative but the last needs a bar after it, so 100 characters hold at most 50 non-empty
// alternatives and 51 entries are enough.
constexpr int MAX_ALTERNATIVES = PATTERN_MAX / 2 + 1;

// The record of a PNUM, or none.
const pdef_rec* Rec(int pnum)
{
    if (pnum < PNUM_FIRST || pnum > PNUM_LAST) return nullptr;
    const int pidx = pnum_index_table[pnum - PNUM_FIRST];
    // A negative entry in the index table stands for a PNUM without a definition record.
    return pidx >= 0 ? &pdef[pidx] : nullptr;
}

// Selects between board-channel addressing (0) and UWJ addressing (not 0) for I/O points. The
// record is used without a null test, so the parameter has to be defined.
uint8_t Legacy_iotype() { return Rec(uwjo_legacy_iotype)->value[0]; }

// Element (i1, i2, i3) (1-based, 0 for absent dimensions) of a byte table, 0 when any index
// lies outside its dimension or the table is not defined.
uint8_t Table_byte(int pnum, int i1, int i2 = 0, int i3 = 0)
{
    const pdef_rec* r = Rec(pnum);
    // The result is read as a single byte at the linear index, so a table with wider elements is
    // refused here instead of being read at the wrong place.
    if (!r || r->esize != 1) return 0;
    const int idx[3] = {i1, i2, i3};
    const int32_t linear = Pdef_element_at(*r, idx);
    // Zero serves both as the answer for a bad index and as the table's own "no point", so callers
    // need just one test.
    return linear < 0 ? 0 : r->value[linear];
}

}  // namespace

const bp_number_table* bp_number_tables = nullptr;

const bp_number_table* Db_build_number_tables()
{
    // The definition table never changes: the tables are looked up once.
    static const auto tables = [] {
        // Types without a definition record keep a null value and count 0, which Db_point_number
        // answers with BP_NUM_FREE.
        std::array<bp_number_table, 17> t{};
        for (int type = 0; type <= 16; ++type) {
            const pdef_rec* r = Rec(point_type_rec[type].pnum[0]);
            // r - pdef recovers the position of the record in the definition table, which is what
            // Pdef_element_count takes.
            if (r) t[size_t(type)] = {r->value, Pdef_element_count(int(r - pdef))};
        }
        return t;
    }();
    // The array is a function static, so this pointer stays valid after the return, and storing it
    // again on a later call changes nothing.
    bp_number_tables = tables.data();
    return bp_number_tables;
}

namespace {

// Clears the parts, number, bpidx and text too, so nothing half decoded is left behind. A caller
// that still needs the number must keep its own copy.
void Invalidate(bp_addr* a)
{
    std::memset(a, 0, sizeof *a);
    a->type = BP_INVALID;
    a->form = BP_INVALID;
}

// Split_number and the checks write just the fields their form uses, and therefore count on the
// others being zero from here.
void Start(bp_addr* a, uint8_t type)
{
    std::memset(a, 0, sizeof *a);
    a->type = type;
}

bool Is_device_type(uint8_t type) { return type <= 16 && point_type_rec[type].point_class == 2; }
bool Is_io_type(uint8_t type) { return type <= 3; }

// Index table [node] of a device type, or [node][point] of an I/O type.
uint8_t Type_lookup(uint8_t type, int node, int point)
{
    // The type must be below BP_TYPE_COUNT. I/O tables have a row of channels per node, device
    // tables a single element per node, so point is ignored for devices.
    const int pnum = point_type_rec[type].pnum[4];
    return Is_io_type(type) ? Table_byte(pnum, node, point) : Table_byte(pnum, node);
}

// The parts of a number by its range, as stored: no checks inside a form. False for a number
// outside every range.
bool Split_number(bp_addr* a, uint16_t n)
{
    if (n >= 1 && n <= 199) {
        a->form = a->type;
        // A device number is the node itself.
        a->node = uint8_t(n);
    } else if (n >= 301 && n <= 1099) {
        a->form = a->type;
        a->node = uint8_t(n % 100);
        // Board-channel form, point * 100 + node + 200: 512 gives node 12, point 3. A multiple of
        // 100 such as 400 gives node 0, which Check_board_channel refuses.
        a->point = uint8_t((n - 200) / 100);
    } else if (n >= 29101 && n <= 31695) {
        a->form = a->type;
        a->node = uint8_t(n % 100);
        if (n <= 29895) {
            // The narrow UWJ form counts from 29000, so 29318 is node 18, point 3.
            a->point = uint8_t((n - 29000) / 100);
        } else {
            a->wide = 1;
            // The wide form counts from 30000, so 31218 is node 18, point 12. Numbers from 29896
            // to 30100 land here as well with parts out of range, which Check_uwj turns down.
            a->point = uint8_t((int(n) - 30000) / 100);
        }
    } else if (n >= 1101 && n <= 28999) {
        a->form = BP_FORM_XJT;
        a->node = uint8_t(n % 100);
        a->module = uint8_t((n / 100) % 10);
        // XJT form, point * 1000 + module * 100 + node: 3205 gives point 3, module 2, node 5.
        a->point = uint8_t(n / 1000);
    } else if (n >= 33001 && n <= 60199) {
        a->form = BP_FORM_CTL;
        a->node = uint8_t(n % 1000);
        // The number holds no module for this form. The 10 is a marker that Bp_from_parts also
        // accepts to select it.
        a->module = 10;
        // 35017 gives point 3, node 17.
        a->point = uint8_t((n - 32000) / 1000);
    } else if (n >= 65001 && n <= 65096) {
        a->form = BP_FORM_CAL;
        a->point = uint8_t(n % 100);
    } else {
        return false;
    }
    return true;
}

bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Checks and lookup of the board-channel form; false when a check fails.
bool Check_board_channel(bp_addr* a)
{
    if (!In(a->node, 1, 99) || !In(a->point, 1, 8)) return false;
    if (a->type == PTYPE_ANY) return true;
    const uint8_t t = a->type;
    // Is_io_type comes first because it guards the index into max_vtxpt. The smallest limit wins:
    // VO has 4 channels per board but max_vtxpt allows 2, so channel 3 is refused.
    if (!Is_io_type(t) || a->node > point_type_rec[t].max || a->point > point_type_rec[t].channels ||
        a->point > max_vtxpt[t])
        return false;
    a->bpidx = Type_lookup(t, a->node, a->point);
    return true;
}

// Checks and lookup of the UWJ forms, with the cross-check of the stored number.
bool Check_uwj(bp_addr* a, bool types_0_2_only_wide)
{
    const int limit = a->wide ? 16 : 8;
    if (!In(a->node, 1, 95) || !In(a->point, 1, limit) || (a->node + 15) / 16 > 6) return false;
    if (a->type == PTYPE_ANY) return true;
    const uint8_t t = a->type;
    // A node divisible by 16 has address 0 and fails for each type. Node 25 has address 9, which
    // RO accepts (limit 15) and the other three types refuse (limit 8).
    if (!Is_io_type(t) || a->node > point_type_rec[t].max || a->point > point_type_rec[t].channels ||
        a->point > max_uwjpt[t] || !In(a->node % 16, 1, max_uwjmd[t]))
        return false;
    // Set by the encoder alone: it refuses a wide address for RO and VO, while a stored number of
    // that kind can still be decoded.
    if (types_0_2_only_wide && a->wide && t != 0 && t != 2) return false;
    a->bpidx = Type_lookup(t, a->node, a->point);
    // Narrow and wide numbers share one index element: 29318 and 30318 both look at node 18, point
    // 3. The bpidx is kept just when the point's own number is this one; otherwise the address
    // stays valid with no point.
    if (a->bpidx != 0 && Db_point_number(t, a->bpidx) != a->number) a->bpidx = 0;
    return true;
}

// For types 0 to 3 only; callers test Is_io_type before calling.
bool Device_point_fits(uint8_t type, int point)
{
    return In(point, min_devpt[type], max_devpt[type]);
}

// Checks and lookup of a decoded number, by the range it lies in; false when a check fails.
bool Check_parts(bp_addr* a)
{
    const uint8_t t = a->type;
    const uint16_t n = a->number;
    // Upper bounds are enough to tell the forms apart, because Split_number has already refused
    // the gaps between the ranges, such as 250 or 62000.
    if (n <= 199) {
        if (!In(a->node, 1, 120)) return false;
        if (t == PTYPE_ANY) return true;
        if (!Is_device_type(t) || a->node > point_type_rec[t].max) return false;
        a->bpidx = Type_lookup(t, a->node, 0);
        return true;
    }
    if (n <= 1099) return Check_board_channel(a);
    if (n <= 28999) {
        if (!In(a->node, 1, 99) || !In(a->module, 1, 9) || !In(a->point, 1, DEVICE_POINTS))
            return false;
        if (t == PTYPE_ANY) return true;
        if (!Is_io_type(t) || !Device_point_fits(t, a->point)) return false;
        // A zero from the table is no failure: the address is well formed but no point occupies
        // it.
        a->bpidx = Table_byte(dbsy_xjt_bp_index, a->node, a->module, a->point);
        return true;
    }
    if (n <= 31695) return Check_uwj(a, false);
    if (n <= 60199) {
        if (!In(a->node, 1, point_type_rec[BP_FORM_CTL].max) || !In(a->point, 1, DEVICE_POINTS))
            return false;
        if (t == PTYPE_ANY) return true;
        if (!Is_io_type(t) || !Device_point_fits(t, a->point)) return false;
        a->bpidx = Table_byte(dbsy_ctl_bp_index, a->node, a->point);
        return true;
    }
    if (!In(a->point, 1, 96)) return false;
    if (t == PTYPE_ANY) return true;
    // Calculated points exist for OI and SI only.
    if (t != 0 && t != 2) return false;
    a->bpidx = Table_byte(dbsy_cal_bp_index, a->point);
    return true;
}

void Vformat_pattern(char* out, size_t size, const char* format, va_list ap)
{
    // A text too long for the buffer is cut to size - 1 characters. With the 256-byte buffer of
    // Db_getbp that is still over PATTERN_MAX, so the length check there catches it.
    const int n = std::vsnprintf(out, size, format, ap);
    if (n < 0) out[0] = '\0';
}

// Address key of a listed point: group, node, module, point of its decoded form.
int32_t Sort_key(uint8_t type, uint16_t number)
{
    // Tested before decoding, because Bp_from_num would make the number 0 an invalid record and
    // give it a different key.
    if (number == BP_NUM_NO_ADDR) return BP_KEY_NO_ADDR;
    bp_addr a;
    Bp_from_num(&a, type, number);
    const int32_t group = a.form < BP_TYPE_COUNT ? point_type_rec[a.form].group : 9;
    // The factors keep the fields apart: OI number 3205 is group 1, node 5, module 2, point 3,
    // giving 10050203. A number that fails to decode gets group 9 and key 90000000, after the
    // valid addresses but before points without one.
    return group * 10000000 + a.node * 10000 + a.module * 100 + a.point;
}

// Tag and name are copies cut to 17 characters, so the sort compares no more than that.
struct listed_point {
    int32_t key;
    uint8_t bpidx;
    char tag[18];
    char name[18];
};

// With by_key false the address plays no part and the order starts at the tag.
int Compare(const listed_point& x, const listed_point& y, bool by_key)
{
    if (by_key && x.key != y.key) return x.key < y.key ? -1 : 1;
    const int t = std::strcmp(x.tag, y.tag);
    if (t != 0) return t;
    return std::strcmp(x.name, y.name);
}

// The access-error record and the trace line of one listing.
void Finish_listing(int status, int32_t type, const uint8_t* list, const char* pattern)
{
    const int tag_pnum = type >= 0 && type <= 16 ? point_type_rec[type].pnum[1] : 0;
    const int pidx = tag_pnum ? Db_pidx(tag_pnum) : -1;
    if (status != AOK) {
        const int32_t loc[3] = {0, 0, 0};
        Db_record_failure(pidx, tag_pnum ? tag_pnum : type, pidx, status, OP_DB_GETBP, loc);
    }
    if (Db_read_trace_on()) {
        intptr_t slots[DB_ARG_SLOTS] = {};
        slots[0] = type;
        Db_trace(0, DB_BYTE, pidx, status, OP_DB_GETBP, list, tag_pnum ? tag_pnum : type, slots,
                 pattern);
    }
}

}  // namespace

uint8_t* Bp_index_table(int type)
{
    if (type < 0 || type >= BP_TYPE_COUNT) return nullptr;
    const pdef_rec* r = Rec(point_type_rec[type].pnum[4]);
    return r ? r->value : nullptr;
}

uint8_t Bp_type_class(uint8_t type) { return type <= 16 ? point_type_rec[type].point_class : 0xFF; }

uint8_t Bp_check_index(uint8_t type, int32_t index)
{
    if (type >= BP_TYPE_COUNT) return 0;
    return index >= 1 && index <= point_type_rec[type].max ? uint8_t(index) : 0;
}

uint8_t Bp_check_channel(uint8_t type, int32_t channel)
{
    if (type >= BP_TYPE_COUNT) return 0;
    int32_t limit = point_type_rec[type].channels;
    // For VO this allows channel 3 when the setting is on (limit 4) and refuses it when off (limit
    // 2). Device types keep their table value of 0, so no channel passes for them.
    if (Is_io_type(type)) limit = Legacy_iotype() ? max_uwjpt[type] : max_vtxpt[type];
    return channel >= 1 && channel <= limit ? uint8_t(channel) : 0;
}

void Bp_from_bpidx(bp_addr* out, uint8_t type, uint8_t bpidx)
{
    Start(out, type);
    out->bpidx = bpidx;
    // Reading before the test is harmless, since Db_point_number answers BP_NUM_FREE for a type
    // above 16 or a bpidx of 0.
    const uint16_t n = Db_point_number(type, bpidx);
    if (type > 16 || bpidx == 0 || n == BP_NUM_FREE) {
        Invalidate(out);
        return;
    }
    out->number = n;
    if (n == BP_NUM_NO_ADDR) {
        // A device has one possible form, so it is known even without an address. For an I/O point
        // the form depends on the number, so it stays BP_INVALID while type and bpidx remain set.
        out->form = Is_device_type(type) ? type : BP_INVALID;
        return;
    }
    if (!Split_number(out, n)) Invalidate(out);
}

void Bp_from_num(bp_addr* out, uint8_t type, uint16_t number)
{
    Start(out, type);
    // Set before the checks, because Check_parts picks the form by it and Check_uwj compares it
    // with the number table.
    out->number = number;
    if (number == BP_NUM_NO_ADDR || number == BP_NUM_FREE || !Split_number(out, number) ||
        !Check_parts(out))
        Invalidate(out);
}

// The form follows from which parts are zero: a module selects XJT or Ctl, node with point a
// channel form, node alone a device, point alone a calculated point. All three zero gives the
// invalid record.
void Bp_from_parts(bp_addr* out, uint8_t type, uint8_t node, uint8_t module, uint8_t point)
{
    Start(out, type);
    out->node = node;
    out->module = module;
    out->point = point;
    bool ok = false;
    if (module != 0) {
        const bool ctl = module == 10;
        const int node_max = point_type_rec[ctl ? BP_FORM_CTL : BP_FORM_XJT].max;
        ok = In(node, 1, node_max) && module <= 10 && In(point, 1, DEVICE_POINTS) &&
             (!Is_io_type(type) || Device_point_fits(type, point));
        if (ok) {
            out->form = ctl ? BP_FORM_CTL : BP_FORM_XJT;
            out->number = ctl ? uint16_t(point * 1000 + node + 32000)
                              : uint16_t(point * 1000 + module * 100 + node);
            // Device point 12 gives (12 - 1) / 8 = 1, an RO.
            const uint8_t lookup_type = uint8_t((point - 1) / 8);
            auto lookup = [&] {
                return ctl ? Table_byte(dbsy_ctl_bp_index, node, point)
                           : Table_byte(dbsy_xjt_bp_index, node, module, point);
            };
            if (type == PTYPE_ANY) {
                out->bpidx = 0;
            } else if (type == out->form) {
                out->bpidx = lookup();
                // A caller passing the form as the type learns the real point type, but only if a
                // point occupies the address; otherwise the type stays 20 or 21.
                if (out->bpidx != 0) out->type = lookup_type;
            } else if (Is_io_type(type)) {
                out->bpidx = lookup();
            } else {
                // Reached by device types, and by a form type that disagrees with the module, such
                // as XJT with module 10.
                ok = false;
            }
        }
    } else if (node != 0 && point != 0 && Legacy_iotype() == 0) {
        out->form = type;
        ok = In(node, 1, 99) && In(point, 1, 8);
        if (ok) {
            out->number = uint16_t(point * 100 + node + 200);
            ok = Check_board_channel(out);
        }
    } else if (node != 0 && point != 0) {
        out->form = type;
        int p = point;
        bool wide = false;
        if (p <= 8) {
            // A plain channel 1 to 8 is ambiguous, so the node's configured type decides whether
            // it belongs to a 16-channel module.
            wide = (type == 0 || type == 2) && In(node, 1, 95) &&
                   In(Table_byte(uwjo_cfg16_chan_typ, node), 2, 4);
        } else if (p <= 16) {
            wide = true;
        } else if (In(p, 80, 88)) {
            // Points 80 to 88 force the narrow form and 100 to 116 the wide one, whatever the
            // configuration says. On node 18, 83 becomes 29318 and 103 becomes 30318. The values
            // 80 and 100 leave channel 0, which the check below refuses.
            p -= 80;
        } else if (In(p, 100, 116)) {
            p -= 100;
            wide = true;
        }
        out->point = uint8_t(p);
        out->wide = wide ? 1 : 0;
        ok = In(node, 1, 95) && In(p, 1, 16) && (node + 15) / 16 <= 6 && (wide || p <= 8);
        if (ok) {
            out->number = uint16_t(p * 100 + node + (wide ? 30000 : 29000));
            ok = Check_uwj(out, true);
        }
    } else if (node != 0) {
        out->form = type;
        out->number = node;
        ok = In(node, 1, 120);
        if (ok && type != PTYPE_ANY) {
            ok = Is_device_type(type) && node <= point_type_rec[type].max;
            if (ok) out->bpidx = Type_lookup(type, node, 0);
        }
    } else if (point != 0) {
        out->form = BP_FORM_CAL;
        out->number = uint16_t(65000 + point);
        ok = In(point, 1, 96);
        if (ok && type != PTYPE_ANY) {
            ok = type == 0 || type == 2 || type == BP_FORM_CAL;
            if (ok) out->bpidx = Table_byte(dbsy_cal_bp_index, point);
            if (ok && type == BP_FORM_CAL) {
                // A calculated point number says nothing about its point type, so it comes from a
                // table of its own, where 0xFF leaves the type as Cal.
                const uint8_t nt = Table_byte(dbsy_cal_node_type, point);
                if (nt != 0xFF) out->type = nt;
            }
        }
    }
    // The parts were stored before they were checked, so a failure must wipe them.
    if (!ok) Invalidate(out);
}

void Bp_from_node(bp_addr* out, uint8_t type, uint8_t node)
{
    Start(out, type);
    if (node == 0 || node > 120) {
        Invalidate(out);
        return;
    }
    out->form = type;
    out->node = node;
    out->number = node;
    // The address is complete at this point, but without a type there is no index table to search.
    if (type == PTYPE_ANY) return;
    if (!Is_device_type(type) || node > point_type_rec[type].max) {
        Invalidate(out);
        return;
    }
    out->bpidx = Type_lookup(type, node, 0);
}

namespace {

// The point type of a point-reference element holding bpidx: the parameter's own type, or for a
// reference of any type within its class, the type the allocation map holds for the slot.
uint8_t Reference_type(int pnum, uint8_t bpidx)
{
    const pdef_rec* r = Rec(pnum);
    if (!r) return 0xFF;
    if (r->point_type <= 16) return r->point_type;
    if (r->point_class <= PCLASS_OBJECT && bpidx != 0) return Db_slot_type(r->point_class, bpidx);
    // A type above 16 makes both callers treat the reference as naming no point.
    return r->point_type;
}

int Read_reference(bp_addr* out, uint16_t pnum, va_list* ap)
{
    intptr_t slots[DB_ARG_SLOTS];
    uint8_t bpidx = 0;
    const int st = Db_read(OP_DB_GET, DB_BYTE, &bpidx, pnum, ap, slots);
    if (st != AOK) {
        Invalidate(out);
        return st;
    }
    Bp_from_bpidx(out, Reference_type(pnum, bpidx), bpidx);
    return st;
}

}  // namespace

int Bp_addr_get(bp_addr* out, uint16_t pnum, ...)
{
    va_list ap;
    va_start(ap, pnum);
    const int st = Read_reference(out, pnum, &ap);
    va_end(ap);
    return st;
}

// The point of a slot is looked at in its number table without decoding its whole address.
uint8_t Db_checkbp_slot(uint16_t pnum, int bpidx)
{
    if (bpidx == 0) return 0;
    const uint8_t type = Reference_type(pnum, uint8_t(bpidx));
    const uint16_t n = Db_point_number(type, bpidx);
    if (type > 16 || n == BP_NUM_FREE || n == BP_NUM_NO_ADDR) return 0;
    bp_addr a;
    // The record serves only to learn whether the number lies in a known range; its parts are
    // dropped.
    Start(&a, type);
    return Split_number(&a, n) ? uint8_t(bpidx) : 0;
}

namespace db_entry {

uint8_t Db_checkbp(uint16_t pnum, ...)
{
    // The reference's slot by the short read when it can take it.
    uint8_t bpidx = 0;
    va_list ap;
    va_start(ap, pnum);
    const bool plain = Db_read_plain(DB_BYTE, &bpidx, pnum, &ap, -1);
    va_end(ap);
    if (plain) return Db_checkbp_slot(pnum, bpidx);
    bp_addr a;
    // The list is started afresh, because the short read may already have consumed arguments from
    // it.
    va_start(ap, pnum);
    const int st = Read_reference(&a, pnum, &ap);
    va_end(ap);
    // A point without an address decodes with its bpidx set, so the number has to be tested as
    // well.
    return st == AOK && a.number != BP_NUM_NO_ADDR ? a.bpidx : 0;
}

}  // namespace db_entry

const char* Bp_addr_text(bp_addr* a)
{
    // Formatted wide enough for any field values, then cut to the record's 7 characters.
    char t[32];
    const size_t size = sizeof t;
    const int node = a->node;
    const int point = a->point > 99 ? 0 : a->point;
    // Device points are shown by their position within the type's block of eight: 12 becomes 4,
    // and 99 is shown as 9.
    const int dev_point = point == 99 ? 9 : (In(point, 1, DEVICE_POINTS) ? (point - 1) % 8 + 1 : 0);
    if (a->form == BP_FORM_XJT) {
        const int module = a->module > 9 ? 0 : a->module;
        std::snprintf(t, size, "%02d-%d.%d", node, module, dev_point);
        // Parts still missing are blanked at fixed positions, which fit a two-digit node: "05-0.4"
        // becomes "05- ." and "05-3.0" becomes "05-3.".
        if (node != 0 && module == 0) {
            t[3] = ' ';
            t[5] = '\0';
        }
        if (node != 0 && dev_point == 0) t[5] = '\0';
    } else if (a->form == BP_FORM_CTL) {
        std::snprintf(t, size, "%03d(%d)", node, dev_point);
        if (node != 0 && dev_point == 0) t[4] = ' ';
    } else if (a->form == BP_FORM_CAL) {
        // The phrase is padded or cut to two characters, so a translation of any length keeps the
        // layout.
        std::snprintf(t, size, "%-2.2s-%02d", Get_phrase(FPH_Ca), point);
    } else {
        // Of the device types, GN alone allows nodes above 99; elsewhere such a node is shown as
        // 0.
        const int shown = node <= 99 || a->form == 16 ? node : 0;
        const uint8_t legacy = Legacy_iotype();
        if (Is_device_type(a->form)) {
            std::snprintf(t, size, "%3d", shown);
        } else if (shown == 0 && a->form == BP_INVALID && legacy != 1) {
            std::snprintf(t, size, "00-0.0");
        } else if (legacy == 0) {
            const int channel = point <= 9 ? point : 0;
            std::snprintf(t, size, "%02d-%d", shown, channel);
            if (shown != 0 && channel == 0) t[3] = '\0';
        } else {
            // Node 18 gives digit 2 and address 2, so point 3 reads "202-3", or "202-03" in the
            // wide form.
            int digit = (shown + 15) / 16;
            int address = shown % 16;
            // A module of 100 or more carries the address directly, with the node as the digit:
            // node 2, module 105 and no point reads "205-".
            if (a->module >= 100) {
                digit = shown;
                address = a->module - 100;
            }
            if (digit > 9) digit = 0;
            if (address > 99) address = 0;
            std::snprintf(t, size, "%d%02d-%0*d", digit, address, a->wide ? 2 : 1, point);
            if ((digit != 0 || address != 0) && point == 0) t[a->wide ? 5 : 4] = '\0';
        }
    }
    const size_t len = strnlen(t, sizeof a->text - 1);
    std::memcpy(a->text, t, len);
    a->text[len] = '\0';
    return a->text;
}

char* Bp_name_text(char* out, uint8_t type, uint8_t bpidx)
{
    out[0] = '\0';
    if (type > 16) return out;
    int ah_pnum = 0;
    if (type == 5) ah_pnum = octl_rtc_ah_num;
    if (type == 12) ah_pnum = hvac_ct_ah_num;
    if (type == 15) ah_pnum = hvcr_ah_num;
    if (ah_pnum != 0) {
        // A controller bound to no air handler (unit 0) is named by its own name below.
        uint8_t ah = 0;
        // A failed read empties out, so the fallback at the end still runs. An empty unit name
        // falls through in the same way.
        if (Db_getb(&ah, uint16_t(ah_pnum), BPINDEX, int(bpidx)) != AOK || ah == 0 ||
            Db_gets(out, hvac_unit_name, int(ah)) != AOK)
            out[0] = '\0';
    } else if (type == 16) {
        if (Db_gets(out, octl_description, int(bpidx), 1) != AOK) out[0] = '\0';
    }
    if (out[0] == '\0' && Db_gets(out, uint16_t(point_type_rec[type].pnum[3]), BPINDEX,
                                  int(bpidx)) != AOK)
        out[0] = '\0';
    return out;
}

int Db_getbp(uint8_t* list, int32_t type, const char* format, ...)
{
    // Set first, so that each error return leaves an empty list.
    list[0] = 0;
    char pattern[256];
    pattern[0] = '\0';
    if (type < 0 || type > 16) {
        Finish_listing(PNUM, type, list, pattern);
        return PNUM;
    }
    va_list ap;
    va_start(ap, format);
    if (!format) {
        // The text is taken literally here, so a percent sign in it is not treated as a format.
        const char* text = va_arg(ap, const char*);
        if (text) {
            const size_t len = strnlen(text, sizeof pattern - 1);
            std::memcpy(pattern, text, len);
            pattern[len] = '\0';
        }
    } else if (format[0] != '\0') {
        Vformat_pattern(pattern, sizeof pattern, format, ap);
    }
    va_end(ap);
    if (std::strlen(pattern) > PATTERN_MAX) {
        Finish_listing(DIM, type, list, pattern);
        return DIM;
    }

    // Split the pattern into its alternatives in place.
    char work[PATTERN_MAX + 1];
    std::strcpy(work, pattern);
    char* p = work;
    const bool addressed_only = *p == '#';
    if (addressed_only) ++p;
    if (*p == '|') ++p;
    const char* alternatives[MAX_ALTERNATIVES];
    int alt_count = 0;
    while (*p) {
        char* bar = std::strchr(p, '|');
        if (bar) *bar = '\0';
        // Empty alternatives, as in "A||B", are dropped, because an empty text would match every
        // tag.
        if (*p && alt_count < MAX_ALTERNATIVES) alternatives[alt_count++] = p;
        if (!bar) break;
        p = bar + 1;
    }

    const point_type_def& pt = point_type_rec[type];
    const pdef_rec* tags = Rec(pt.pnum[1]);
    const int slots = point_class_rec[pt.point_class].max_bpidx;
    listed_point found[255];
    int count = 0;
    for (int m = 1; m <= slots && count < 255; ++m) {
        const uint16_t n = Db_point_number(uint8_t(type), m);
        if (n == BP_NUM_FREE || (addressed_only && n == BP_NUM_NO_ADDR)) continue;
        const char* tag = reinterpret_cast<const char*>(tags->value + (m - 1) * tags->esize);
        // A tag that fills its element may have no terminator, so its length is bounded by the
        // element size.
        const size_t tag_len = strnlen(tag, tags->esize);
        // With no alternatives, as for an empty pattern or "#" alone, each allocated point is
        // kept.
        bool keep = alt_count == 0;
        for (int i = 0; i < alt_count && !keep; ++i) {
            const size_t alen = std::strlen(alternatives[i]);
            // Adding alen on the left avoids an unsigned underflow when the alternative is longer
            // than the tag. The match is byte for byte and so case-sensitive.
            for (size_t at = 0; at + alen <= tag_len && !keep; ++at)
                keep = std::memcmp(tag + at, alternatives[i], alen) == 0;
        }
        if (!keep) continue;
        listed_point& e = found[count++];
        e.bpidx = uint8_t(m);
        e.key = Sort_key(uint8_t(type), n);
        const size_t copy = tag_len < sizeof e.tag - 1 ? tag_len : sizeof e.tag - 1;
        std::memcpy(e.tag, tag, copy);
        e.tag[copy] = '\0';
        e.name[0] = '\0';
    }
    // Names decide only between equal keys and tags; they are read for every listed point all
    // the same, because the order must not depend on which pairs happen to be compared.
    for (int i = 0; i < count; ++i) {
        char name[41];
        if (Db_gets(name, uint16_t(pt.pnum[3]), BPINDEX, int(found[i].bpidx)) != AOK)
            name[0] = '\0';
        const size_t len = strnlen(name, sizeof found[i].name - 1);
        std::memcpy(found[i].name, name, len);
        found[i].name[len] = '\0';
    }
    // A stable insertion sort: equal entries keep their order by bpidx.
    const bool by_key = Rec(dbsy_bp_sort)->value[0] != 0;
    for (int i = 1; i < count; ++i) {
        const listed_point e = found[i];
        int j = i;
        // Moving only strictly greater entries is what makes the sort stable; with >= equal
        // entries would swap.
        while (j > 0 && Compare(found[j - 1], e, by_key) > 0) {
            found[j] = found[j - 1];
            --j;
        }
        found[j] = e;
    }
    for (int i = 0; i < count; ++i) list[1 + i] = found[i].bpidx;
    // At most 255 entries were collected, so the count fits its byte and the list its 256 bytes.
    list[0] = uint8_t(count);
    Finish_listing(AOK, type, list, pattern);
    return AOK;
}
