// Point and parameter access of the current refrigeration element for the compressor control.
#include "refrigeration/comp_points.h"

#include <cstring>

#include "Database/board_points.h"
#include "Database/changed_writes.h"
#include "Database/db_access.h"
#include "Database/db_trace.h"
#include "Database/dim_index.h"
#include "Database/pdef.h"
#include "refrigeration/refr_walk.h"
#include "refrigeration/suction_sensors.h"

namespace comp_points {

bool Configured(uint16_t ref) { return Checkbp(ref) != 0; }

bool On(uint16_t ref)
{
    uint8_t v = 0;
    return Db_cgetb(&v, digi_current_value, ref, DIMLIST, &dims) != 0 && v != 0;
}

bool Sensor(uint16_t ref, float* value)
{
    const uint8_t bpidx = Checkbp(ref);
    return bpidx != 0 && Analog_input_value(bpidx, value);
}

uint8_t Override(uint16_t ref)
{
    uint8_t v = 0;
    return Db_cgetb(&v, digi_override_status, ref, DIMLIST, &dims) != 0 ? v : 0;
}

namespace {

// The point behind a reference, and whether it already reads `value`: a write of the value
// would then change nothing (the change hook of a point's value does nothing then, and nothing
// is forwarded), so it is left out. A point not configured (bp 0) whose slot is allocated all
// the same (a point without an address) holds its value in that slot, where a write would
// store it: it is looked at there, unless accesses are traced (the write then goes as it always
// did, so that the trace shows the same reads and writes).
struct point_holding {
    uint8_t bp;
    bool same;
};

// The byte element a plain look finds where it is stored, or null when only a read may tell
// (a read hook, a language outside the eight, indexes outside the parameter): nothing is read,
// so nothing is traced or recorded as a failure.
template <class... I>
const uint8_t* Looked_at(uint16_t pnum, I... idx)
{
    const db_plain_rec* r = db_short::Record(pnum);
    if (!r || r->storage != DB_BYTE) return nullptr;
    const int32_t at = db_short::Offset(*r, idx...);
    return at < 0 ? nullptr : r->value + at;
}

point_holding Holding(uint16_t ref, uint8_t value)
{
    const uint8_t bp = Checkbp(ref);
    if (bp != 0)
        return {bp, Db_getval(digi_current_value, BPINDEX, int(bp)) == value && last_get_err == AOK};
    if (Db_read_trace_on() || Db_write_trace_on()) return {0, false};
    const uint8_t* slot = Looked_at(ref, DIMLIST, &dims);
    const uint8_t* held = slot && *slot != 0 ? Looked_at(digi_current_value, BPINDEX, int(*slot)) : nullptr;
    return {0, held && *held == value};
}

}  // namespace

// A reference without a point is written all the same, so that its failure is recorded.
void Put_value(uint16_t ref, uint8_t value)
{
    if (Holding(ref, value).same) return;
    Gl_putval(value, digi_current_value, ref, DIMLIST, &dims);
}

void Put_configured_value(uint16_t ref, uint8_t value)
{
    const point_holding h = Holding(ref, value);
    if (h.bp != 0 && !h.same) Gl_putval(value, digi_current_value, ref, DIMLIST, &dims);
}

void Put_override(uint16_t ref, uint8_t status)
{
    Gl_putval(status, digi_override_status, ref, DIMLIST, &dims);
}

void Put_value_unless_overridden(uint16_t ref, uint8_t value)
{
    const point_holding h = Holding(ref, value);
    if (h.same) return;
    Digi_value_put_unless_overridden_at(value, h.bp, ref, DIMLIST, &dims);
}

void Put_configured_value_unless_overridden(uint16_t ref, uint8_t value)
{
    const point_holding h = Holding(ref, value);
    if (h.bp != 0 && !h.same) Digi_value_put_unless_overridden_at(value, h.bp, ref, DIMLIST, &dims);
}

void Put_override_unless_overridden(uint16_t ref, uint8_t status)
{
    Digi_put_unless_overridden(status, ref, DIMLIST, &dims);
}

void Put_analog_unless_overridden(uint16_t ref, float value)
{
    Anlg_put_unless_overridden(double(value), ref, DIMLIST, &dims);
}

namespace {

// The unloader's own index list: the walk's list with its unloader entry set.
dimension_list* Unloader_dims(int u)
{
    static dimension_list list;
    list = dims;
    list.index[DIM_UL] = u;
    return &list;
}

}  // namespace

bool Unloader_on(int u)
{
    uint8_t v = 0;
    return Db_cgetb(&v, digi_current_value, rfcp_unld, DIMLIST, Unloader_dims(u)) != 0 && v != 0;
}

uint8_t Unloader_override(int u)
{
    uint8_t v = 0;
    return Db_cgetb(&v, digi_override_status, rfcp_unld, DIMLIST, Unloader_dims(u)) != 0 ? v : 0;
}

void Put_unloader_unless_overridden(int u, uint8_t value)
{
    Digi_value_put_unless_overridden(value, rfcp_unld, DIMLIST, Unloader_dims(u));
}

void Put_unloader_override_unless_overridden(int u, uint8_t status)
{
    Digi_put_unless_overridden(status, rfcp_unld, DIMLIST, Unloader_dims(u));
}

void Case_points(uint16_t ref, int n, uint8_t* out)
{
    constexpr int MAX_CASES = 15;
    uint8_t raw[MAX_CASES] = {};
    if (n > MAX_CASES) n = MAX_CASES;
    if (n <= 0) return;
    const int sg = suction_group;
    const int ct = circuit;
    // The references of the circuit's cases lie in a row.
    const uint8_t* stored = Circuit_run(ref, DB_BYTE, n, sg, ct);
    if (stored) {
        std::memcpy(raw, stored, size_t(n));
        last_get_err = AOK;
    } else if (Db_get(DB_BYTE, raw, ref, sg, ct, RANGE, 1, n) != AOK) {
        for (int i = 0; i < n; ++i) out[i] = 0;
        return;
    }
    for (int i = 0; i < n; ++i) out[i] = raw[i] != 0 ? Db_checkbp(ref, sg, ct, i + 1) : 0;
}

bool On_at(uint8_t bp)
{
    uint8_t v = 0;
    return bp != 0 && Db_cgetb(&v, digi_current_value, BPINDEX, int(bp)) != 0 && v != 0;
}

namespace {

// The rows of the suction group a Group_rows names, one slot per parameter read so far (a slot
// is shared by the PNUMs that agree in their low bits: the later one takes it over). A slot
// belongs to the current rows while its generation is theirs.
struct row_slot {
    uint32_t generation;
    uint16_t pnum;
    uint8_t storage;
    uint8_t width;       // bytes per element
    uint8_t long_kind;   // the storage when a long read takes the row, else NO_LONG
    bool by_circuit;     // its dimensions are the suction group and the circuit
    const uint8_t* row;  // element of circuit 1; null: read through the database
    // A parameter of the suction group, the circuit and a third dimension of `run` elements:
    // its element 1 of circuit 1, the circuits' runs one after another; null otherwise.
    const uint8_t* runs;
    int run;
};

constexpr uint8_t NO_LONG = 0xFF;

// Enough that the circuits' parameters (PNUMs within a few hundred of one another) never share.
constexpr int ROW_SLOTS = 1024;

struct group_rows_state {
    bool active;
    uint8_t sg;
    int count;
    uint32_t generation;
    row_slot slot[ROW_SLOTS];
};
group_rows_state rows;

// Fills the slot of pnum for the current rows at the parameter's first read.
[[gnu::noinline]] void Fill(row_slot& s, uint16_t pnum)
{
    s.generation = rows.generation;
    s.pnum = pnum;
    s.row = nullptr;
    s.runs = nullptr;
    s.long_kind = NO_LONG;
    const int pidx = Db_pidx(pnum);
    if (pidx < 0) return;
    const pdef_rec& rec = pdef[pidx];
    if (rec.dim_count < 2 || rec.dim_count > 3 || rec.storage > DB_LONG) return;
    s.storage = rec.storage;
    s.by_circuit = rec.dim_ids[0] == DIM_SG && rec.dim_ids[1] == DIM_CT;
    s.width = rec.storage == DB_BYTE ? 1 : rec.storage == DB_LONG ? 4 : rec.storage == DB_FLOAT ? rec.esize : 2;
    if (rec.dim_count == 2) {
        s.row = Db_untraced_elements(pnum, rec.storage, rows.count, rows.sg);
        // A float is read as a long by the database, which rounds it.
        if (s.row && rec.storage != DB_FLOAT) s.long_kind = rec.storage;
        return;
    }
    if (!s.by_circuit) return;
    // The runs lie one after another when the last circuit's lies where the first's and the
    // runs between put it.
    const int run = dim_table[rec.dim_ids[2]].count;
    const uint8_t* first = Db_untraced_elements(pnum, rec.storage, run, rows.sg, 1, 1);
    const uint8_t* last = Db_untraced_elements(pnum, rec.storage, run, rows.sg, rows.count, 1);
    if (!first || !last || last != first + size_t(rows.count - 1) * size_t(run) * s.width) return;
    s.runs = first;
    s.run = run;
}

// True when the current circuit lies within the current rows.
inline bool In_rows()
{
    return rows.active && suction_group == rows.sg && circuit >= 1 && circuit <= rows.count;
}

// The current slot of pnum when it has been filled for the current rows, or null.
inline const row_slot* Filled_row(uint16_t pnum)
{
    const row_slot& s = rows.slot[pnum % ROW_SLOTS];
    return s.generation == rows.generation && s.pnum == pnum ? &s : nullptr;
}

// The slot of pnum in the current rows, filled at the parameter's first read.
const row_slot& Slot_of(uint16_t pnum)
{
    row_slot& s = rows.slot[pnum % ROW_SLOTS];
    if (s.generation != rows.generation || s.pnum != pnum) Fill(s, pnum);
    return s;
}

// The current circuit's slot of pnum in the current rows, or null when it is read through the
// database.
const row_slot* Current_row(uint16_t pnum)
{
    if (!In_rows()) return nullptr;
    const row_slot& s = Slot_of(pnum);
    return s.row ? &s : nullptr;
}

// The stored number of element i of a row.
inline int32_t Stored_number(const row_slot& s, int i)
{
    return db_short::Load(s.storage, s.width, s.row + size_t(i) * s.width);
}

// Element i of a row read as a float, as the database reads it.
inline float Stored_float(const row_slot& s, int i)
{
    const int32_t v = Stored_number(s, i);
    return s.storage == DB_FLOAT ? float(double(v) / 10.0) : float(v);
}

// The reads of a parameter not yet looked at in the current rows, or read through the
// database; out of the way of the looks.
[[gnu::noinline]] int32_t Slow_long(uint16_t pnum)
{
    const row_slot* s = Current_row(pnum);
    if (s && s->storage != DB_FLOAT) {
        last_get_err = AOK;
        return Stored_number(*s, circuit - 1);
    }
    return Db_getval(pnum, int(suction_group), int(circuit));
}

[[gnu::noinline]] float Slow_float(uint16_t pnum)
{
    const row_slot* s = Current_row(pnum);
    if (s) {
        last_get_err = AOK;
        return Stored_float(*s, circuit - 1);
    }
    return Db_getfval(pnum, int(suction_group), int(circuit));
}

}  // namespace

Group_rows::Group_rows(uint8_t sg, int count) : owner_(!rows.active)
{
    if (!owner_) return;
    rows.active = true;
    rows.sg = sg;
    rows.count = count;
    ++rows.generation;
}

Group_rows::~Group_rows()
{
    if (owner_) rows.active = false;
}

const uint8_t* Circuit_run(uint16_t pnum, uint8_t storage, int n, int sg, int ct)
{
    if (n >= 1 && In_rows() && sg == suction_group && ct == circuit) {
        const row_slot& s = Slot_of(pnum);
        if (s.runs && s.storage == storage && n <= s.run) return s.runs + size_t(ct - 1) * size_t(s.run) * s.width;
    }
    return Db_untraced_elements(pnum, storage, n, sg, ct);
}

uint8_t Checkbp(uint16_t ref)
{
    // A reference of the current circuit whose element holds no slot names no point: told by
    // its row.
    if (In_rows() && dims.index[DIM_SG] == suction_group && dims.index[DIM_CT] == circuit) {
        const row_slot* s = Current_row(ref);
        if (s && s->by_circuit && s->storage == DB_BYTE && s->row[circuit - 1] == 0) return 0;
    }
    return Db_checkbp(ref, DIMLIST, &dims);
}

int32_t Ct_get(uint16_t pnum)
{
    if (In_rows()) {
        const row_slot& s = rows.slot[pnum % ROW_SLOTS];
        if (s.generation == rows.generation && s.pnum == pnum && s.long_kind != NO_LONG) {
            last_get_err = AOK;
            return db_short::Load(s.long_kind, s.width, s.row + size_t(circuit - 1) * s.width);
        }
    }
    return Slow_long(pnum);
}

float Ct_getf(uint16_t pnum)
{
    if (In_rows()) {
        const row_slot* s = Filled_row(pnum);
        if (s && s->row) {
            last_get_err = AOK;
            return Stored_float(*s, circuit - 1);
        }
    }
    return Slow_float(pnum);
}

void Ct_put(uint16_t pnum, int32_t value)
{
    Gl_putval_changed(value, pnum, int(suction_group), int(circuit));
}

void Ct_putf(uint16_t pnum, float value)
{
    Gl_putfval(value, pnum, int(suction_group), int(circuit));
}

void Ct_putf_changed(uint16_t pnum, float value)
{
    Gl_putfval_changed(value, pnum, int(suction_group), int(circuit));
}

int32_t Get(uint16_t pnum) { return Db_getval(pnum, DIMLIST, &dims); }

float Getf(uint16_t pnum) { return Db_getfval(pnum, DIMLIST, &dims); }

void Put(uint16_t pnum, int32_t value) { Gl_putval_changed(value, pnum, DIMLIST, &dims); }

void Putf(uint16_t pnum, float value) { Gl_putfval_changed(value, pnum, DIMLIST, &dims); }

}  // namespace comp_points
