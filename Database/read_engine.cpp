// The read engine: every read of the parameter database, behind the Db_get* family.
//
// Db_read resolves the PNUM and index arguments (index_args), walks the selected elements and
// hands each to the read converter of its (storage type, request type) pair, which also runs
// the parameter's read hook. An element that cannot be read gets the parameter's default in
// the caller's buffer. Failures are entered in the access-error parameters and the status of
// the last read is kept in last_get_err. All per-call state lives on the stack; hooks, the
// failure record and the trace cost nothing unless they apply.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Database/converters.h"
#include "Database/db_trace.h"
#include "Database/engine_fast.h"
#include "Database/index_args.h"

int last_get_err = AOK;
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

// The type of the point behind a board-point index for the allocated-flag operations: the
// owner's own type, or for owners of any type (and the address forms) the type the allocation
// map holds for the slot.
int Point_type_for(const db_access* a, int bpidx)
{
    int type = a->owner->point_type;
    if (type > 16) type = Db_slot_type(a->rec->point_class, bpidx);
    return type;
}

// The allocated and configured checks of Db_aget* and Db_cget*.
int Check_allocated(const db_access* a, int bpidx, bool configured)
{
    const int type = Point_type_for(a, bpidx);
    if (type > 16) return BPALLO;
    const int num_pidx = Db_pidx(Db_point_type_pnum(type, 0));
    if (num_pidx < 0 || bpidx > int(Pdef_element_count(num_pidx))) return BPALLO;
    uint16_t num;
    std::memcpy(&num, pdef[num_pidx].value + (bpidx - 1) * 2, 2);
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
        // An integer element read as its own type without read hook is a copy of its bytes,
        // which is all the converter would do for it.
        const size_t width = req < DB_TYPE_COUNT ? db_request_width[req] : 0;
        const bool same_type_copy = !hook && req == rec->storage && req != DB_FLOAT && req <= DB_LONG &&
                                    rec->value && rec->esize == width;
        const int bp_count = bp_mode ? dim_table[rec->dim_ids[0]].count : 0;
        uint32_t position = 0;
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
                    st = Check_allocated(&a, bpidx, o.configured);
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

// What the short way needs of a parameter, in one 16-byte record per PNUM: a plain read of a
// numeric element touches this record and its value, never the large definition record.
struct plain_read_rec {
    uint8_t* value;      // first element
    int16_t pidx;        // definition record
    uint8_t storage;     // numeric storage type
    uint8_t width;       // bytes per stored element
    uint8_t dim_count;   // 0 to 3; BY_POINT: one element per board point; NOT_PLAIN
    uint8_t dim_ids[3];
};
static_assert(sizeof(plain_read_rec) == 16);

// A record of board points, read by BPINDEX and one board-point index.
constexpr uint8_t BY_POINT = 0xFE;
// A record that never takes the short way.
constexpr uint8_t NOT_PLAIN = 0xFF;
constexpr int PNUM_SPAN = PNUM_LAST - PNUM_FIRST + 1;

// Built once from the definition table, which never changes: a PNUM without record, a text or
// raw parameter and one whose definition carries a read hook are NOT_PLAIN. Hooks attached at
// run time are looked up on each read.
struct plain_read_table {
    plain_read_rec rec[PNUM_SPAN];
    plain_read_table()
    {
        for (int i = 0; i < PNUM_SPAN; ++i) {
            plain_read_rec& h = rec[i];
            h = plain_read_rec{nullptr, -1, 0, 0, NOT_PLAIN, {0, 0, 0}};
            const int pidx = Db_pidx(PNUM_FIRST + i);
            if (pidx < 0) continue;
            const pdef_rec& r = pdef[pidx];
            h.pidx = int16_t(pidx);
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
            for (int d = 0; d < 3; ++d) h.dim_ids[d] = r.dim_ids[d];
        }
    }
};

const plain_read_rec& Plain_read_rec(uint16_t pnum)
{
    static const plain_read_table table;
    return table.rec[pnum - PNUM_FIRST];
}

}  // namespace

const uint8_t* Db_stored_elements(uint16_t pnum, uint8_t storage, uint32_t count, int i1, int i2, int i3)
{
    if (pnum < PNUM_FIRST || pnum > PNUM_LAST) return nullptr;
    const plain_read_rec& rec = Plain_read_rec(pnum);
    if (rec.dim_count == NOT_PLAIN || rec.dim_count == BY_POINT || rec.storage != storage ||
        db_read_hook_override[rec.pidx])
        return nullptr;
    if (rec.dim_count == 0) return count <= 1 ? rec.value : nullptr;
    const int idx[3] = {i1, i2, i3};
    uint32_t element = 0;
    for (int d = 0; d < rec.dim_count; ++d) {
        const int32_t n = dim_table[rec.dim_ids[d]].count;
        const bool last = d == rec.dim_count - 1;
        if (idx[d] < 1 || idx[d] > n || (last && uint32_t(idx[d] - 1) + count > uint32_t(n))) return nullptr;
        element = element * uint32_t(n) + uint32_t(idx[d] - 1);
    }
    return rec.value + size_t(element) * rec.width;
}

namespace {

// The short way of a numeric read of one element named by plain indexes or a dimension list
// (for a parameter of board points: BPINDEX and one board-point index): a parameter without
// read hook or watch goes from its record straight to its stored value, through the same
// conversion as the full walk. Returns false, having changed nothing that counts (at most the
// caller's buffer, which the full read then fills again), whenever the access is anything else
// or the element does not convert: the full read then takes it and does what it always does,
// failure record and trace included. It takes the index arguments from ap, which the caller
// starts again for the full read.
bool Read_plain_element(int op, int request, void* out, uint16_t pnum, va_list* ap)
{
    const int told = Db_told_index_count();
    const int req = request & 0x0F;
    if (told < 0 || told > 3 || (request & ~0x0F) != 0 || req > DB_LONG || pnum < PNUM_FIRST ||
        pnum > PNUM_LAST || sram_language >= LANGUAGES || op < 0 || op >= DB_OP_COUNT ||
        db_op_table[op].allocated || db_op_table[op].configured)
        return false;
    const plain_read_rec& rec = Plain_read_rec(pnum);
    if (rec.dim_count == NOT_PLAIN || (rec.dim_count == BY_POINT && told != 2) ||
        (rec.dim_count > 0 && told < 1) || db_read_hook_override[rec.pidx] ||
        (Db_read_trace_on() && Db_watched(rec.pidx)))
        return false;
    uint32_t element = 0;
    if (rec.dim_count == BY_POINT) {
        const int32_t count = dim_table[rec.dim_ids[0]].count;
        if (va_arg(*ap, int) != BPINDEX) return false;
        const int32_t bp = va_arg(*ap, int);
        if (bp < 1 || bp > count) return false;
        element = uint32_t(bp - 1);
    } else if (rec.dim_count > 0) {
        const int32_t head = va_arg(*ap, int);
        const dimension_list* list = nullptr;
        if (head == DIMLIST) {
            if (told < 2 || !(list = va_arg(*ap, const dimension_list*))) return false;
        } else if (told < rec.dim_count) {
            return false;
        }
        for (int d = 0; d < rec.dim_count; ++d) {
            const int32_t count = dim_table[rec.dim_ids[d]].count;
            const int32_t index = list ? list->index[rec.dim_ids[d]] : d == 0 ? head : va_arg(*ap, int);
            if (index < 1 || index > count) return false;
            element = element * uint32_t(count) + uint32_t(index - 1);
        }
    }
    if (!Db_read_stored_number(rec.storage, rec.width, rec.value + size_t(element) * rec.width,
                               uint8_t(req), out))
        return false;
    index_args_passed = -1;
    last_get_err = AOK;
    return true;
}

int Full_read(int op, int request, void* out, uint16_t pnum, va_list* ap)
{
    intptr_t slots[DB_ARG_SLOTS];
    return Db_read(op, request, out, pnum, ap, slots);
}

}  // namespace

// The short way takes the index arguments from the list itself; when it declines, the list is
// started again for the full read. (A copy of the list would cost more than the short way:
// the copy reads back at once what starting the list has just stored.)
#define DB_VREAD(result, op, request, out, pnum)                          \
    va_list ap;                                                           \
    va_start(ap, pnum);                                                   \
    const bool plain = Read_plain_element(op, request, out, pnum, &ap);   \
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

namespace db_entry {

int Db_get(int request, void* out, uint16_t pnum, ...) { DB_READ_ENTRY(OP_DB_GET, request, out, pnum); }
int Db_getb(uint8_t* out, uint16_t pnum, ...) { DB_READ_ENTRY(OP_DB_GETB, DB_BYTE, out, pnum); }
int Db_getw(uint16_t* out, uint16_t pnum, ...) { DB_READ_ENTRY(OP_DB_GETW, DB_WORD, out, pnum); }
int Db_getf(float* out, uint16_t pnum, ...) { DB_READ_ENTRY(OP_DB_GETF, DB_FLOAT, out, pnum); }
int Db_gett(int16_t* out, uint16_t pnum, ...) { DB_READ_ENTRY(OP_DB_GETT, DB_SWORD, out, pnum); }
int Db_geti(int32_t* out, uint16_t pnum, ...) { DB_READ_ENTRY(OP_DB_GETI, DB_LONG, out, pnum); }
int Db_gets(char* out, uint16_t pnum, ...) { DB_READ_ENTRY(OP_DB_GETS, DB_TEXT, out, pnum); }
int Db_geta(uint8_t* out, uint16_t pnum, ...) { DB_READ_ENTRY(OP_DB_GETA, DB_RAW, out, pnum); }
int Db_agetb(uint8_t* out, uint16_t pnum, ...) { DB_READ_ENTRY(OP_DB_AGETB, DB_BYTE, out, pnum); }
int Db_agetf(float* out, uint16_t pnum, ...) { DB_READ_ENTRY(OP_DB_AGETF, DB_FLOAT, out, pnum); }
int Db_ageti(int32_t* out, uint16_t pnum, ...) { DB_READ_ENTRY(OP_DB_AGETI, DB_LONG, out, pnum); }
int Db_cgetb(uint8_t* out, uint16_t pnum, ...) { DB_READ_ENTRY(OP_DB_CGETB, DB_BYTE, out, pnum); }
int Db_cgetf(float* out, uint16_t pnum, ...) { DB_READ_ENTRY(OP_DB_CGETF, DB_FLOAT, out, pnum); }
int Db_cgeti(int32_t* out, uint16_t pnum, ...) { DB_READ_ENTRY(OP_DB_CGETI, DB_LONG, out, pnum); }

int Db_gets_in_lang(char* out, int language, uint16_t pnum, ...)
{
    // A language outside 0 to 7 keeps a nibble the engine refuses, never the current one.
    const int nibble = language >= 0 && language < LANGUAGES ? language + 1 : 0x0F;
    DB_READ_ENTRY(OP_DB_GETS, DB_TEXT | (nibble << 4), out, pnum);
}

#undef DB_READ_ENTRY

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
