// The read engine: every read of the parameter database, behind the Db_get* family.
//
// Db_read resolves the PNUM and index arguments (index_args), walks the selected elements and
// hands each to the read converter of its (storage type, request type) pair, which also runs
// the parameter's read hook. An element that cannot be read gets the parameter's default in
// the caller's buffer. Failures are entered in the access-error parameters and the status of
// the last read is kept in last_get_err. All per-call state lives on the stack; hooks, the
// failure record and the trace cost nothing unless they apply.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/converters.h"
#include "Database/db_trace.h"
#include "Database/engine_fast.h"
#include "Database/index_args.h"

int last_get_err = AOK;
const db_plain_rec* db_plain_table = nullptr;
param_change_hook db_change_hook_override[PARAM_COUNT];
param_read_hook db_read_hook_override[PARAM_COUNT];

namespace {

constexpr int LANGUAGES = 8;

uint8_t* Value_of(uint16_t pnum) { return pdef[Db_pidx(pnum)].value; }

int32_t Get_long(const uint8_t* p)
{
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void Put_long(uint8_t* p, int32_t v) { std::memcpy(p, &v, 4); }

void Saturating_increment(uint8_t* counter)
{
    if (*counter < 255) ++*counter;
}

void Increment_long(uint16_t pnum)
{
    uint8_t* p = Value_of(pnum);
    const int32_t v = Get_long(p);
    if (v < INT32_MAX) Put_long(p, v + 1);
}

// The default of a record converted into the request type, for `count` elements from buffer
// position `position`. A PNUM without record fills a byte 0.
void Fill_default(int pidx, uint32_t count, uint8_t* out, uint32_t position, int req)
{
    int32_t d = 0;
    uint8_t s = DB_BYTE;
    uint32_t e = 1;
    if (pidx >= 0) {
        d = pdef[pidx].dflt;
        s = pdef[pidx].storage;
        e = pdef[pidx].esize;
    }
    if (s == DB_FLOAT && req != DB_FLOAT && req != DB_RAW) d = int32_t(Db_round_tenths(d));
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t pos = position + i;
        switch (req) {
        case DB_BYTE: out[pos] = d >= 0 && d <= 255 ? uint8_t(d) : 0; break;
        case DB_WORD: {
            const uint16_t v = d >= 0 && d <= 65535 ? uint16_t(d) : 0;
            std::memcpy(out + pos * 2, &v, 2);
            break;
        }
        case DB_SWORD: {
            const int16_t v = d >= -32768 && d <= 32767 ? int16_t(d) : 0;
            std::memcpy(out + pos * 2, &v, 2);
            break;
        }
        case DB_FLOAT: {
            const float v = s == DB_FLOAT ? float(double(d) / 10.0) : float(d);
            std::memcpy(out + pos * 4, &v, 4);
            break;
        }
        case DB_LONG: Put_long(out + pos * 4, d); break;
        case DB_TEXT: {
            const uint32_t w = s == DB_TEXT || s == DB_RAW ? e : 1;
            std::memset(out + pos * w, d & 0xFF, w);
            out[pos * w + w - 1] = 0;
            break;
        }
        case DB_RAW: {
            uint8_t* p = out + pos * e;
            if (s == DB_TEXT || s == DB_RAW || s == DB_BYTE) std::memset(p, d & 0xFF, e);
            else std::memcpy(p, &d, e <= 4 ? e : 4);
            break;
        }
        default: break;
        }
    }
}

// The allocated and configured checks of Db_aget* and Db_cget* of a point of the given class:
// the type of the point is the owner's own type, or for owners of any type (and the address
// forms) the type the allocation map holds for the slot.
int Check_allocated(int owner_type, int point_class, int bpidx, bool configured)
{
    int type = owner_type;
    if (type > 16) type = Db_slot_type(point_class, bpidx);
    if (type < 0 || type > 16) return BPALLO;
    const uint16_t num = Db_point_number(uint8_t(type), bpidx);
    if (num == BP_FREE) return BPALLO;
    if (configured && num == 0) return BPCNFG;
    return AOK;
}

bool Is_bp_num_table(int pnum) { return pnum >= 4701 && pnum <= 4717; }

}  // namespace

void Db_record_failure(int pidx, int pnum, int owner_or_arg, int status, int op,
                       const int32_t loc[3])
{
    static const int32_t no_location[3] = {0, 0, 0};
    const int32_t* where = loc;
    if (status == PNUM || pidx < 0) {
        Increment_long(erro_bad_pnum_count);
        Put_long(Value_of(erro_latest_pnum), pnum);
        where = no_location;
    } else if (status == BPPNUM) {
        Increment_long(erro_bad_pnum_count);
        // The argument is the caller's, any number at all: the encoding is formed wide and
        // saturated into the long that holds it.
        const int64_t latest = int64_t(owner_or_arg) + 10000 * int64_t(pnum);
        Put_long(Value_of(erro_latest_pnum),
                 int32_t(std::clamp<int64_t>(latest, INT32_MIN, INT32_MAX)));
        where = no_location;
    } else {
        const bool read = op >= 0 && op < DB_OP_COUNT && db_op_table[op].read;
        uint8_t* counts = Value_of(read ? erro_read_count : erro_write_count);
        Saturating_increment(counts + pidx);
        int32_t latest = pnum;
        if (owner_or_arg >= 0 && owner_or_arg != pidx && owner_or_arg < PARAM_COUNT) {
            Saturating_increment(counts + owner_or_arg);
            latest = pdef[owner_or_arg].pnum + 10000 * pnum;
        }
        Put_long(Value_of(erro_latest_pnum), latest);
    }
    Increment_long(erro_total_count);
    *Value_of(erro_latest_fnc) = uint8_t(op);
    *Value_of(erro_latest_result_code) = uint8_t(status);
    uint8_t* dims = Value_of(erro_latest_dimensions);
    for (int d = 0; d < 3; ++d) Put_long(dims + 4 * d, where[d]);
}

int Db_read(int op, int request, void* out, int pnum, va_list* ap, intptr_t* slots)
{
    intptr_t own_slots[DB_ARG_SLOTS];
    if (!slots) slots = own_slots;
    if (op < 0 || op >= DB_OP_COUNT || !out) {
        last_get_err = TYPE;
        return TYPE;
    }
    const db_op_rec& o = db_op_table[op];
    auto* buffer = static_cast<uint8_t*>(out);

    const int req = request & 0x0F;
    const int nibble = (request >> 4) & 0x0F;
    const int language = nibble ? nibble - 1 : sram_language;
    const bool request_ok = request >= 0 && request <= 0xFF && req < DB_TYPE_COUNT &&
                            language >= 0 && language < LANGUAGES;

    db_access a;
    Db_resolve(&a, pnum, ap, slots);
    int status = a.status;
    int result_bpidx = 0;
    int32_t fail_loc[3] = {0, 0, 0};
    const bool resolved = status == AOK;
    if (resolved && !request_ok) status = TYPE;

    if (status == AOK && a.selected > 0) {
        const pdef_rec* rec = a.rec;
        const param_read_hook hook = Db_read_hook(a.pidx);
        dimension_list list;
        param_change_ctx ctx;
        ctx.pnum = a.pnum;
        ctx.pidx = a.pidx;
        ctx.dims = &list;
        ctx.flag = 0;
        ctx.size = 0;
        ctx.language = uint8_t(language);
        ctx.value = 0;
        if (hook) {
            std::memset(&list, 0, sizeof list);
            list.index[0] = op;
        }
        int32_t idx0[3] = {0, 0, 0};
        db_conv_args args;
        args.base = rec->value;
        args.buffer = buffer;
        args.element = 0;
        args.position = 0;
        args.pidx = a.pidx;
        args.indexes = idx0;
        args.dflt = rec->dflt;
        args.min = rec->min;
        args.max = rec->max;
        args.ctx = &ctx;
        args.collect = 0;
        args.changed = 0;
        args.global = 0;
        args.change_hook = 0;
        args.read_hook = hook != nullptr;
        args.op = uint8_t(op);
        args.language = uint8_t(language);
        const db_converter convert = db_read_matrix[rec->storage][req];
        const bool bp_mode = a.mode != DBM_ORDINARY;
        // An integer element read as its own type, or a raw element read as raw, without read
        // hook is a copy of its bytes, which is all the converter would do for it.
        const bool raw_copy = req == DB_RAW && rec->storage == DB_RAW && rec->esize > 0 &&
                              rec->esize <= sizeof(param_change_ctx::new_bytes);
        const size_t width = raw_copy ? rec->esize : req < DB_TYPE_COUNT ? db_request_width[req] : 0;
        const bool same_type_copy = !hook && rec->value &&
                                    (raw_copy || (req == rec->storage && req != DB_FLOAT && req <= DB_LONG &&
                                                  rec->esize == width));
        const int bp_count = bp_mode ? dim_table[rec->dim_ids[0]].count : 0;
        uint32_t position = 0;
        if (same_type_copy && !bp_mode && !o.single && a.dims > 0) {
            // The selected elements of the last dimension lie side by side in storage and in
            // the buffer: one copy per run of them.
            const int d = a.dims - 1;
            const uint32_t run = uint32_t(a.last[d] - a.first[d] + 1);
            do {
                std::memcpy(buffer + size_t(position) * width, rec->value + size_t(a.linear) * width, run * width);
                position += run;
                a.visited += run - 1;
                a.linear += run - 1;
                a.cur[d] = a.last[d];
            } while (Db_next_element(&a));
        } else {
            do {
                int st;
                for (int d = 0; d < 3; ++d) idx0[d] = a.cur[d] - 1;
                args.position = position;
                int bpidx = 0;
                if (!bp_mode) {
                    args.element = a.linear;
                    if (hook) Db_enter_indexes(&a, 0, &list);
                    if (same_type_copy) {
                        std::memcpy(buffer + size_t(position) * width, rec->value + size_t(a.linear) * width, width);
                        st = AOK;
                    } else {
                        st = convert(&args);
                    }
                } else {
                    bpidx = Db_current_bpidx(&a);
                    result_bpidx = bpidx;
                    if (bpidx < 1 || bpidx > bp_count) {
                        st = a.mode == DBM_POINT_TYPE ? BPCNFG : BPALLO;
                    } else if ((st = Db_check_point_form(&a)) == AOK && o.allocated) {
                        st = Check_allocated(a.owner->point_type, rec->point_class, bpidx, o.configured);
                    }
                    if (st != AOK) {
                        Fill_default(a.pidx, 1, buffer, position, req);
                    } else {
                        args.element = uint32_t(bpidx - 1);
                        if (hook) Db_enter_indexes(&a, bpidx, &list);
                        st = convert(&args);
                    }
                }
                if (st != AOK && status == AOK) {
                    status = st;
                    Db_current_location(&a, fail_loc);
                    if (a.mode >= DBM_BPINDEX) fail_loc[0] = bpidx;
                }
                if (o.single) break;
                ++position;
            } while (Db_next_element(&a));
        }
    }

    if (status != AOK) {
        const bool expected = (status == BPCNFG || status == BPALLO) &&
                              (o.allocated || Is_bp_num_table(a.pnum));
        if (!expected) {
            Db_record_failure(a.pidx, status == PNUM ? pnum : a.pnum,
                              status == BPPNUM ? a.extra : a.owner_pidx, status, op, fail_loc);
        }
        if (!resolved && request_ok) Fill_default(a.pidx, 1, buffer, 0, req);
    }
    last_get_err = status;

    if (Db_read_trace_on() && (status != AOK || Db_watched(a.pidx))) {
        char suffix[32] = "";
        if (o.allocated) std::snprintf(suffix, sizeof suffix, " (bpidx = %d)", status ? 0 : result_bpidx);
        Db_trace(0, request, a.pidx, status, op, out, a.pnum, slots + a.first_index, suffix);
    }
    if (o.allocated) return status == AOK ? result_bpidx : 0;
    return status;
}

namespace {

using plain_read_rec = db_plain_rec;
static_assert(sizeof(plain_read_rec) == 40);
static_assert(DB_PLAIN_FIRST == PNUM_FIRST && DB_PLAIN_LAST == PNUM_LAST);
static_assert(offsetof(dimension_list, index) == 0 && sizeof(dimension_list) == DIM_TABLE_SIZE * sizeof(int32_t));

// A record of board points, read by BPINDEX and one board-point index.
constexpr uint8_t BY_POINT = DB_PLAIN_BY_POINT;
// A record that never takes the short way.
constexpr uint8_t NOT_PLAIN = DB_PLAIN_NONE;

// Built once from the definition table, which never changes: a text or raw parameter and one
// whose definition carries a read hook are NOT_PLAIN; a point reference and a parameter whose
// definition carries a change hook are not writable the short way. Hooks attached at run time
// are looked up on each access.
struct plain_read_table {
    plain_read_rec rec[PARAM_COUNT];
    plain_read_table()
    {
        for (int pidx = 0; pidx < PARAM_COUNT; ++pidx) {
            plain_read_rec& h = rec[pidx];
            h = plain_read_rec{nullptr, 0, 0, NOT_PLAIN, 0, {0, 0, 0}, {0xFFFF, 0xFFFF, 0xFFFF}, {0, 0, 0}};
            const pdef_rec& r = pdef[pidx];
            if (r.storage > DB_LONG || r.read_hook || !r.value || r.dim_count > 3 || r.esize == 0 ||
                (r.obj_class == OBJ_BP_INDEXED && r.dim_count != 1))
                continue;
            bool dims_ok = true;
            for (int d = 0; d < r.dim_count; ++d) dims_ok = dims_ok && r.dim_ids[d] < DIM_TABLE_SIZE;
            if (!dims_ok) continue;
            h.value = r.value;
            h.storage = r.storage;
            h.width = r.storage == DB_BYTE ? 1 : r.storage == DB_LONG ? 4 : r.storage == DB_FLOAT ? r.esize : 2;
            h.dim_count = r.obj_class == OBJ_BP_INDEXED ? BY_POINT : r.dim_count;
            h.writable = r.obj_class != OBJ_POINT_REF && !r.change_hook;
            uint32_t stride = h.width;
            for (int d = 2; d >= 0; --d) {
                h.dim_ids[d] = r.dim_ids[d];
                if (d >= r.dim_count) continue;
                h.counts[d] = dim_table[r.dim_ids[d]].count;
                h.strides[d] = stride;
                stride *= h.counts[d];
            }
        }
    }
};


const plain_read_rec NO_RECORD{nullptr, 0, 0, NOT_PLAIN, 0, {0, 0, 0}, {0xFFFF, 0xFFFF, 0xFFFF}, {0, 0, 0}};

// The record of a PNUM from PNUM_FIRST to PNUM_LAST; the table is built at the first read.
inline const plain_read_rec& Plain_read_rec(uint16_t pnum, int pidx)
{
    if (pidx < 0) return NO_RECORD;
    const plain_read_rec* t = db_plain_table;
    if (!t) [[unlikely]] t = Db_build_plain_table();
    return t[pidx];
}

}  // namespace

// The records, by definition record; none of a PNUM without record.
const db_plain_rec* Db_build_plain_table()
{
    static const plain_read_table table;
    db_plain_table = table.rec;
    return db_plain_table;
}

const uint8_t* Db_stored_elements(uint16_t pnum, uint8_t storage, uint32_t count, int i1, int i2, int i3)
{
    if (pnum < PNUM_FIRST || pnum > PNUM_LAST) return nullptr;
    const int pidx = pnum_index_table[pnum - PNUM_FIRST];
    const plain_read_rec& rec = Plain_read_rec(pnum, pidx);
    if (rec.dim_count > 3 || rec.storage != storage || db_read_hook_override[pidx]) return nullptr;
    if (rec.dim_count == 0) return count <= 1 ? rec.value : nullptr;
    const int idx[3] = {i1, i2, i3};
    uint32_t offset = 0;
    for (int d = 0; d < rec.dim_count; ++d) {
        const uint32_t i = uint32_t(idx[d]) - 1;
        if (i >= rec.counts[d]) return nullptr;
        offset += i * rec.strides[d];
    }
    // The run stays within the last dimension.
    const int last = rec.dim_count - 1;
    if (uint32_t(idx[last] - 1) + count > rec.counts[last]) return nullptr;
    return rec.value + offset;
}

const uint8_t* Db_untraced_elements(uint16_t pnum, uint8_t storage, int count, int i1, int i2, int i3)
{
    if (count <= 0 || sram_language >= 8 || (Db_read_trace_on() && Db_watched(Db_pidx(pnum)))) return nullptr;
    return Db_stored_elements(pnum, storage, uint32_t(count), i1, i2, i3);
}

namespace {

// The element of a plain record that the caller's index arguments name (for a parameter of
// board points: BPINDEX and one board-point index), or -1 when they name anything else. told
// is the count of index arguments the caller passed; -1 (not known) takes as many as the
// parameter needs, as the full read does then.
[[gnu::always_inline]] inline int32_t Plain_element(const plain_read_rec& rec, int told, va_list* ap)
{
    if (rec.dim_count == 0) return 0;
    if (rec.dim_count == BY_POINT) {
        if (told >= 0 && told != 2) return -1;
        const int32_t count = rec.counts[0];
        if (va_arg(*ap, int) != BPINDEX) return -1;
        const int32_t bp = va_arg(*ap, int);
        return bp < 1 || bp > count ? -1 : bp - 1;
    }
    if (told == 0) return -1;
    const int32_t head = va_arg(*ap, int);
    if (head == DIMLIST) {
        if (told >= 0 && told < 2) return -1;
        const dimension_list* list = va_arg(*ap, const dimension_list*);
        if (!list) return -1;
        uint32_t element = 0;
        for (int d = 0; d < rec.dim_count; ++d) {
            const int32_t count = rec.counts[d];
            const int32_t index = list->index[rec.dim_ids[d]];
            if (index < 1 || index > count) return -1;
            element = element * uint32_t(count) + uint32_t(index - 1);
        }
        return int32_t(element);
    }
    if (told >= 0 && told < rec.dim_count) return -1;
    uint32_t element = 0;
    for (int d = 0; d < rec.dim_count; ++d) {
        const int32_t count = rec.counts[d];
        const int32_t index = d == 0 ? head : va_arg(*ap, int);
        if (index < 1 || index > count) return -1;
        element = element * uint32_t(count) + uint32_t(index - 1);
    }
    return int32_t(element);
}

// The short way of a numeric read of one element named by plain indexes or a dimension list
// (for a parameter of board points: BPINDEX and one board-point index): a parameter without
// read hook or watch goes from its record straight to its stored value, through the same
// conversion as the full walk. Returns false, having changed nothing that counts (at most the
// caller's buffer, which the full read then fills again), whenever the access is anything else
// or the element does not convert: the full read then takes it and does what it always does,
// failure record and trace included. It takes the index arguments from ap, which the caller
// starts again for the full read. Only for reads of one value whose element need not be an
// allocated point (the callers' operations are fixed, so that is not asked here).
[[gnu::always_inline]] inline bool Read_plain_element(int request, void* out, uint16_t pnum, va_list* ap, int told)
{
    const int req = request & 0x0F;
    if (told > 3 || (request & ~0x0F) != 0 || req > DB_LONG || pnum < PNUM_FIRST || pnum > PNUM_LAST ||
        sram_language >= LANGUAGES)
        return false;
    const int pidx = pnum_index_table[pnum - PNUM_FIRST];
    const plain_read_rec& rec = Plain_read_rec(pnum, pidx);
    if (rec.dim_count == NOT_PLAIN || db_read_hook_override[pidx] || (Db_read_trace_on() && Db_watched(pidx)))
        return false;
    const int32_t element = Plain_element(rec, told, ap);
    if (element < 0) return false;
    const uint8_t* at = rec.value + size_t(element) * rec.width;
    // The two requests of nearly every control read, done here as the converter does them; the
    // rest by the converter.
    if (req == DB_LONG || req == DB_FLOAT) {
        int32_t v;
        switch (rec.storage) {
        case DB_BYTE: v = *at; break;
        case DB_WORD: { uint16_t w; std::memcpy(&w, at, 2); v = w; break; }
        case DB_SWORD: { int16_t w; std::memcpy(&w, at, 2); v = w; break; }
        case DB_FLOAT:
            if (rec.width == 2) {
                int16_t w;
                std::memcpy(&w, at, 2);
                v = w;
            } else {
                std::memcpy(&v, at, 4);
            }
            break;
        default: std::memcpy(&v, at, 4); break;
        }
        if (req == DB_FLOAT) {
            const float f = rec.storage == DB_FLOAT ? float(double(v) / 10.0) : float(v);
            std::memcpy(out, &f, 4);
        } else if (rec.storage != DB_FLOAT) {
            std::memcpy(out, &v, 4);
        } else if (!Db_read_stored_number(rec.storage, rec.width, at, uint8_t(req), out)) {
            return false;
        }
    } else if (!Db_read_stored_number(rec.storage, rec.width, at, uint8_t(req), out)) {
        return false;
    }
    index_args_passed = -1;
    last_get_err = AOK;
    return true;
}

// The short way of an allocated-flag read (Db_aget*, Db_cget*) of one board point named by a
// point reference whose element holds slot bpidx: the allocation checks, then the point's
// element as the plain read converts it, or for a point that is missing or unwired the default
// and that answer's status, which is no failure of these forms (nothing recorded, no trace line
// for a parameter nobody watches). Returns the result (the slot, or 0); -1, having changed
// nothing that counts, for anything else: the full read then takes it and does what it always
// does.
int Point_by_slot(bool configured, int request, void* out, uint16_t pnum, int ref, int bpidx)
{
    const int req = request & 0x0F;
    if ((request & ~0x0F) != 0 || req > DB_LONG || pnum < PNUM_FIRST || pnum > PNUM_LAST ||
        sram_language >= LANGUAGES)
        return -1;
    const int pidx = pnum_index_table[pnum - PNUM_FIRST];
    const plain_read_rec& rec = Plain_read_rec(pnum, pidx);
    if (rec.dim_count != BY_POINT || db_read_hook_override[pidx] || (Db_read_trace_on() && Db_watched(pidx)))
        return -1;
    const pdef_rec& r = pdef[pidx];
    if (ref < 0 || pdef[ref].obj_class != OBJ_POINT_REF || pdef[ref].point_class != r.point_class ||
        (r.point_type != PTYPE_ANY && pdef[ref].point_type != r.point_type))
        return -1;
    int status = bpidx < 1 || bpidx > rec.counts[0]
                     ? int(BPALLO)
                     : Check_allocated(pdef[ref].point_type, r.point_class, bpidx, configured);
    if (status == AOK &&
        !Db_read_stored_number(rec.storage, rec.width, rec.value + size_t(bpidx - 1) * rec.width, uint8_t(req), out))
        return -1;
    if (status != AOK) {
        if (status != BPALLO && status != BPCNFG) return -1;
        Fill_default(pidx, 1, static_cast<uint8_t*>(out), 0, req);
    }
    index_args_passed = -1;
    last_get_err = status;
    return status == AOK ? bpidx : 0;
}

// The same for the index arguments of the entry points: the reference and its indexes (plain
// or a dimension list).
bool Read_point_by_reference(int op, int request, void* out, uint16_t pnum, va_list* ap, int told, int* result)
{
    if (told < 2 || told > 4 || pnum < PNUM_FIRST || pnum > PNUM_LAST) return false;
    const int32_t ref_pnum = va_arg(*ap, int);
    const int ref = Db_pidx(ref_pnum);
    if (ref < 0) return false;
    const plain_read_rec& owner = Plain_read_rec(uint16_t(ref_pnum), ref);
    if (owner.dim_count == NOT_PLAIN || owner.dim_count == BY_POINT || owner.storage != DB_BYTE)
        return false;
    const int32_t element = Plain_element(owner, told - 1, ap);
    if (element < 0) return false;
    const int answer = Point_by_slot(db_op_table[op].configured, request, out, pnum, ref, owner.value[element]);
    if (answer < 0) return false;
    *result = answer;
    return true;
}

int Full_read(int op, int request, void* out, uint16_t pnum, va_list* ap)
{
    intptr_t slots[DB_ARG_SLOTS];
    return Db_read(op, request, out, pnum, ap, slots);
}

}  // namespace

int Db_read_point_plain(bool configured, int request, void* out, uint16_t pnum, int ref_pidx, int bpidx)
{
    static_assert(db_short::BYTE_REQUEST == DB_BYTE && db_short::FLOAT_REQUEST == DB_FLOAT &&
                  db_short::LONG_REQUEST == DB_LONG);
    return Point_by_slot(configured, request, out, pnum, ref_pidx, bpidx);
}

bool Db_read_plain(int request, void* out, uint16_t pnum, va_list* ap, int told)
{
    return Read_plain_element(request, out, pnum, ap, told);
}

// The short way takes the index arguments from the list itself; when it declines, the list is
// started again for the full read. (A copy of the list would cost more than the short way:
// the copy reads back at once what starting the list has just stored.)
#define DB_VREAD(result, op, request, out, pnum)                          \
    va_list ap;                                                           \
    va_start(ap, pnum);                                                   \
    const int told = Db_told_index_count();                               \
    const bool plain = told >= 0 && Read_plain_element(request, out, pnum, &ap, told); \
    va_end(ap);                                                           \
    if (plain) {                                                          \
        result = AOK;                                                     \
    } else {                                                              \
        va_start(ap, pnum);                                               \
        result = Full_read(op, request, out, pnum, &ap);                  \
        va_end(ap);                                                       \
    }

#define DB_READ_ENTRY(op, request, out, pnum)  \
    int result;                                \
    DB_VREAD(result, op, request, out, pnum);  \
    return result

// The allocated-flag reads take the short way of a point named by a reference when they can.
#define DB_POINT_ENTRY(op, request, out, pnum)                                      \
    va_list ap;                                                                     \
    va_start(ap, pnum);                                                             \
    const int told = Db_told_index_count();                                         \
    int answer = 0;                                                                 \
    const bool short_way = Read_point_by_reference(op, request, out, pnum, &ap, told, &answer); \
    va_end(ap);                                                                     \
    if (short_way) return answer;                                                   \
    va_start(ap, pnum);                                                             \
    const int result = Full_read(op, request, out, pnum, &ap);                      \
    va_end(ap);                                                                     \
    return result

// The text reads never take the short way.
#define DB_FULL_ENTRY(op, request, out, pnum)            \
    va_list ap;                                          \
    va_start(ap, pnum);                                  \
    const int result = Full_read(op, request, out, pnum, &ap); \
    va_end(ap);                                          \
    return result

namespace db_entry {

int Db_get(int request, void* out, uint16_t pnum, ...) { DB_READ_ENTRY(OP_DB_GET, request, out, pnum); }
int Db_getb(uint8_t* out, uint16_t pnum, ...) { DB_READ_ENTRY(OP_DB_GETB, DB_BYTE, out, pnum); }
int Db_getw(uint16_t* out, uint16_t pnum, ...) { DB_READ_ENTRY(OP_DB_GETW, DB_WORD, out, pnum); }
int Db_getf(float* out, uint16_t pnum, ...) { DB_READ_ENTRY(OP_DB_GETF, DB_FLOAT, out, pnum); }
int Db_gett(int16_t* out, uint16_t pnum, ...) { DB_READ_ENTRY(OP_DB_GETT, DB_SWORD, out, pnum); }
int Db_geti(int32_t* out, uint16_t pnum, ...) { DB_READ_ENTRY(OP_DB_GETI, DB_LONG, out, pnum); }
int Db_gets(char* out, uint16_t pnum, ...) { DB_FULL_ENTRY(OP_DB_GETS, DB_TEXT, out, pnum); }
int Db_geta(uint8_t* out, uint16_t pnum, ...) { DB_FULL_ENTRY(OP_DB_GETA, DB_RAW, out, pnum); }
int Db_agetb(uint8_t* out, uint16_t pnum, ...) { DB_POINT_ENTRY(OP_DB_AGETB, DB_BYTE, out, pnum); }
int Db_agetf(float* out, uint16_t pnum, ...) { DB_POINT_ENTRY(OP_DB_AGETF, DB_FLOAT, out, pnum); }
int Db_ageti(int32_t* out, uint16_t pnum, ...) { DB_POINT_ENTRY(OP_DB_AGETI, DB_LONG, out, pnum); }
int Db_cgetb(uint8_t* out, uint16_t pnum, ...) { DB_POINT_ENTRY(OP_DB_CGETB, DB_BYTE, out, pnum); }
int Db_cgetf(float* out, uint16_t pnum, ...) { DB_POINT_ENTRY(OP_DB_CGETF, DB_FLOAT, out, pnum); }
int Db_cgeti(int32_t* out, uint16_t pnum, ...) { DB_POINT_ENTRY(OP_DB_CGETI, DB_LONG, out, pnum); }

int Db_gets_in_lang(char* out, int language, uint16_t pnum, ...)
{
    // A language outside 0 to 7 keeps a nibble the engine refuses, never the current one.
    const int nibble = language >= 0 && language < LANGUAGES ? language + 1 : 0x0F;
    DB_FULL_ENTRY(OP_DB_GETS, DB_TEXT | (nibble << 4), out, pnum);
}

#undef DB_READ_ENTRY
#undef DB_FULL_ENTRY
#undef DB_POINT_ENTRY

int32_t Db_getval(uint16_t pnum, ...)
{
    int32_t value = 0;
    [[maybe_unused]] int result;
    DB_VREAD(result, OP_DB_GETVAL, DB_LONG, &value, pnum);
    return value;
}

float Db_getfval(uint16_t pnum, ...)
{
    float value = 0.0f;
    [[maybe_unused]] int result;
    DB_VREAD(result, OP_DB_GETFVAL, DB_FLOAT, &value, pnum);
    return value;
}

#undef DB_VREAD

}  // namespace db_entry
