// The write engine: every write of the parameter database, behind the local Db_put*, the
// global Gl_put* and the remote R38_puta entry points.
//
// Db_write resolves the PNUM and index arguments (index_args), walks the selected elements and
// hands each to the write converter of its (request type, storage type) pair, which checks the
// limits, stores, detects the change and runs the change hook (restoring the old value when the
// hook refuses). Around that the engine allocates and frees board-point slots when a
// point-reference element is written with 0xFFFF or 65500, moves the owner records with a
// reference given another slot by number (so that the next start keeps it), counts one change per
// call, hands changes of global and remote writes to the peer-unit queue and records failures. Change hooks
// may write other parameters: every call keeps its state on its own stack.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/converters.h"
#include "Database/db_trace.h"
#include "Database/designator.h"
#include "Database/formats.h"
#include "Database/value_refusal.h"
#include "Database/engine_fast.h"
#include "Database/index_args.h"
#include "kernel/bytes.h"
#include "kernel/system.h"
#include "network/param_changes.h"

namespace {

uint8_t* Value_of(uint16_t pnum) { return pdef[Db_pidx(pnum)].value; }

// The point type whose tables a point reference of any type allocates in: sensor inputs for
// analog points, on/off inputs for digital points, the first device type for object control.
const uint8_t class_default_type[3] = {2, 0, 4};

// An input element taken as an integer for the special values of point references. Text and
// raw input is never special.
bool Input_integer(const uint8_t* in, uint32_t position, int req, int32_t* value)
{
    switch (req) {
    case DB_BYTE: *value = in[position]; return true;
    case DB_WORD: *value = get_u16ne(in + position * 2); return true;
    case DB_SWORD: {
        int16_t v;
        std::memcpy(&v, in + position * 2, 2);
        *value = v;
        return true;
    }
    case DB_LONG: std::memcpy(value, in + position * 4, 4); return true;
    case DB_FLOAT: {
        float f;
        std::memcpy(&f, in + position * 4, 4);
        if (!(std::fabs(f) < 2147483647.0f)) return false;
        *value = int32_t(f);
        return true;
    }
    default: return false;
    }
}

bool Is_forwarded(const db_op_rec& o, const param_change_ctx& ctx, const pdef_rec& rec)
{
    if (!o.global) return false;
    return o.remote || (ctx.flag == 1 && rec.cls[1] != 'L');
}

// Hands one written element to the peer-unit queue with its address: the owner's indexes,
// preceded by the point type or point reference in those modes, or BPINDEX and the index in
// the list modes.
void Queue_element(const db_access& a, const param_change_ctx& ctx, int bpidx)
{
    uint16_t idx[4] = {0, 0, 0, 0};
    int n = 0;
    switch (a.mode) {
    case DBM_ORDINARY:
        for (int d = 0; d < a.dims; ++d) idx[n++] = uint16_t(a.cur[d]);
        break;
    case DBM_POINT_TYPE:
    case DBM_POINT_REF:
        idx[n++] = uint16_t(a.extra);
        for (int d = 0; d < a.dims; ++d) idx[n++] = uint16_t(a.cur[d]);
        break;
    default:
        idx[n++] = uint16_t(BPINDEX);
        idx[n++] = uint16_t(bpidx);
        break;
    }
    Queue_param_change(&ctx.value, a.pidx, n, idx[0], idx[1], idx[2], idx[3]);
}

void Trace_alloc(int op, int req, const void* in, const db_access& a, int status,
                 const char* suffix)
{
    if (Db_write_trace_on() && (status != AOK || Db_watched(a.pidx)))
        Db_trace(0, req, a.pidx, status, op, in, a.pnum, a.slots + a.first_index, suffix);
}

void Write_boot_records(int point_class, int slot, int32_t pnum, const int32_t loc[3])
{
    const uint16_t* rec = db_boot_records[point_class];
    Db_putval(pnum, rec[0], BPINDEX, slot);
    for (int d = 0; d < 3; ++d) Db_putval(loc[d], rec[d + 1], BPINDEX, slot);
}

// Tags slot `slot` of a point type with the designator of its owner element.
void Tag_point(int type, int slot, int32_t pnum, const int32_t loc[3])
{
    char tag[17];
    Db_designator(tag, pnum, loc[0], loc[1], loc[2]);
    Db_puts(tag, uint16_t(Db_point_type_pnum(type, 1)), BPINDEX, slot);
}

// The element whose slot the engine is allocating or freeing: the store of the slot number (or
// of 0) into it is the allocation's or the freeing's own step, which keeps the owner records.
struct element_ref {
    int32_t pidx;
    uint32_t linear;
};
element_ref moving_own_slot = {-1, 0};

int Store_own_slot(const db_access& a, dimension_list* list, int32_t value)
{
    const element_ref outer = moving_own_slot;
    moving_own_slot = {a.pidx, a.linear};
    const int st = Db_putval(value, uint16_t(a.pnum), DIMLIST, list);
    moving_own_slot = outer;
    return st;
}

// The element that the owner records name as the owner of slot `slot`, when it still holds the
// slot: its record index (-1 when there is none, or the records are stale), its linear element.
int Current_owner(int point_class, int slot, int64_t* element)
{
    int32_t idx[3];
    const int owner = Db_slot_owner(point_class, slot, idx);
    const int pidx = owner ? Db_pidx(uint16_t(owner)) : -1;
    if (pidx < 0) return -1;
    const pdef_rec& r = pdef[pidx];
    *element = Db_element_at(r, idx);
    if (r.obj_class != OBJ_POINT_REF || r.esize != 1 || *element < 0 || r.value[*element] != slot) return -1;
    return pidx;
}

// Every start rebuilds the point references from the owner records (a reference kept in the
// image too), so a number other than the allocate and free values written into a reference keeps
// only when the records follow it. A reference kept only in working memory cannot take a slot
// the records cannot hold (beyond its class) or one that another reference owns and still names:
// the next start would set it back. Returns AOK, or the status with the reason noted for the
// write's trace line.
int Check_reference_move(const db_access& a, int to)
{
    const pdef_rec& rec = *a.rec;
    if (to == 0 || rec.cls[0] != 'R') return AOK;
    const int cls = rec.point_class;
    const int slots = Db_class_slots(cls);
    if (to > slots) {
        Note_engine_refusal(a.pidx, "there is no board point %d: its points are 1 to %d", to, slots);
        return VAL;
    }
    int64_t el = 0;
    const int owner = Current_owner(cls, to, &el);
    if (owner < 0 || (owner == a.pidx && el == a.linear)) return AOK;
    int32_t idx[3];
    Db_element_indexes(owner, uint32_t(el), idx);
    char where[48] = "";
    for (int d = 0; d < pdef[owner].dim_count && d < 3; ++d) {
        const size_t len = std::strlen(where);
        std::snprintf(where + len, sizeof where - len, "%s%d", d ? "," : "(", idx[d]);
    }
    if (where[0]) std::strncat(where, ")", sizeof where - std::strlen(where) - 1);
    Note_engine_refusal(a.pidx, "board point %d belongs to %s%s", to, Pdef_name(owner), where);
    return VAL;
}

// After a number moved the element from slot `from` to slot `to`: the element leaves the owner
// records of `from` and becomes the owner of `to` (and its tag names it) unless another
// reference owns `to` and still names it.
void Move_reference_owner(const db_access& a, int from, int to)
{
    const int cls = a.rec->point_class;
    int32_t idx[3];
    if (from != 0 && Db_slot_owner(cls, from, idx) == a.pnum && Db_element_at(*a.rec, idx) == a.linear) {
        const int32_t none[3] = {0, 0, 0};
        Write_boot_records(cls, from, 0, none);
    }
    if (to == 0 || to > Db_class_slots(cls)) return;
    int64_t el = 0;
    const int owner = Current_owner(cls, to, &el);
    if (owner >= 0 && !(owner == a.pidx && el == a.linear)) return;
    int32_t loc[3];
    Db_current_location(&a, loc);
    Write_boot_records(cls, to, a.pnum, loc);
    const uint8_t type = Db_slot_type(cls, to);
    if (type <= 16) Tag_point(type, to, a.pnum, loc);
}

// 0xFFFF written into a point-reference element: takes the first free slot of the element's
// point class, marks it in the type's BP_NUM table, stores it in the element, records the owner
// and tags the point. A failure after the slot was marked gives the slot back.
int Allocate_slot(const db_op_rec& o, int op, int req, const void* in, const db_access& a,
                  dimension_list* list, bool trace)
{
    if (o.global) return GLPUT;
    const pdef_rec& rec = *a.rec;
    if (rec.value[a.linear * rec.esize] != 0) return AOK;
    const int cls = rec.point_class;
    if (cls > PCLASS_OBJECT) return BPPNUM;
    const int slots = Db_class_slots(cls);
    int slot = 0;
    // A free slot that a reference still names (written there as a number) is not handed out.
    for (int s = 1; s <= slots && slot == 0; ++s) {
        int64_t el = 0;
        if (Db_slot_type(cls, s) == 0xFF && Current_owner(cls, s, &el) < 0) slot = s;
    }
    if (slot == 0) {
        uint8_t* counter = Value_of(erro_bp_alloc);
        uint16_t v = get_u16ne(counter);
        if (v / 10000 != cls) v = uint16_t(cls * 10000);
        if (v < 0xFFFF) ++v;
        put_u16ne(counter, v);
        return BPALLO;
    }
    const int type = rec.point_type <= 16 ? rec.point_type : class_default_type[cls];
    if (trace) Trace_alloc(op, req, in, a, AOK, " (begin ALLOC)");
    const uint16_t bp_num = uint16_t(Db_point_type_pnum(type, 0));
    int st = Db_putval(0, bp_num, BPINDEX, slot);
    if (st == AOK) {
        st = Store_own_slot(a, list, slot);
        if (st != AOK) {
            Db_putval(BP_FREE, bp_num, BPINDEX, slot);
        } else {
            int32_t loc[3];
            Db_current_location(&a, loc);
            Write_boot_records(cls, slot, a.pnum, loc);
            Tag_point(type, slot, a.pnum, loc);
        }
    }
    if (trace) Trace_alloc(op, req, in, a, st, " (end ALLOC)");
    return st;
}

// 65500 written into a point-reference element: frees the slot it holds in the type's BP_NUM
// table, clears the element and the owner records. When the element refuses to be cleared, the
// slot is taken again with its old address, so the element never names a freed slot.
int Free_slot(const db_op_rec& o, int op, int req, const void* in, const db_access& a,
              dimension_list* list, bool trace)
{
    if (o.global) return GLPUT;
    const pdef_rec& rec = *a.rec;
    const int slot = rec.value[a.linear * rec.esize];
    if (slot == 0) return AOK;
    const int cls = rec.point_class;
    if (cls > PCLASS_OBJECT) return BPPNUM;
    int type = rec.point_type;
    if (type > 16) type = Db_slot_type(cls, slot);
    if (type > 16) type = class_default_type[cls];
    const uint16_t bp_num = uint16_t(Db_point_type_pnum(type, 0));
    const int num_pidx = Db_pidx(bp_num);
    uint16_t old_number = BP_FREE;
    if (slot <= int(Pdef_element_count(num_pidx)))
        old_number = get_u16ne(pdef[num_pidx].value + (slot - 1) * 2);
    if (trace) Trace_alloc(op, req, in, a, AOK, " (begin FREE)");
    int st = Db_putval(BP_FREE, bp_num, BPINDEX, slot);
    if (st == AOK) {
        st = Store_own_slot(a, list, 0);
        if (st != AOK) {
            Db_putval(0, bp_num, BPINDEX, slot);
            if (old_number != 0 && old_number != BP_FREE)
                Db_putval(old_number, bp_num, BPINDEX, slot);
        } else {
            const int32_t none[3] = {0, 0, 0};
            Write_boot_records(cls, slot, 0, none);
        }
    }
    if (trace) Trace_alloc(op, req, in, a, st, " (end FREE)");
    return st;
}

bool Is_controller() { return unit_type == UNIT_CONTROLLER; }

void Count_change(int pidx)
{
    if (!Is_controller()) return;
    const uint8_t* prl = Value_of(quik_prl) + pidx * 2;
    uint8_t* prc = Value_of(quik_prc) + pidx * 2;
    if (get_u16ne(prl) == 0) return;
    const uint16_t n = get_u16ne(prc);
    if (n < 0xFFFF) put_u16ne(prc, uint16_t(n + 1));
}

}  // namespace

int Db_write(int op, int request, const void* in, int pnum, va_list* ap, intptr_t* slots)
{
    intptr_t own_slots[DB_ARG_SLOTS];
    if (!slots) slots = own_slots;
    if (op < 0 || op >= DB_OP_COUNT || db_op_table[op].read || !in) return TYPE;
    const db_op_rec& o = db_op_table[op];
    const auto* input = static_cast<const uint8_t*>(in);

    db_access a;
    Db_resolve(&a, pnum, ap, slots);
    // A reason an earlier write's hook gave, or the limit an earlier value crossed, belongs to
    // that write only (the count of refusals goes on).
    if (last_hook_refusal.pidx == a.pidx) last_hook_refusal.text[0] = 0;
    if (last_value_refusal.pidx == a.pidx) last_value_refusal.pidx = -1;
    int status = a.status;
    int32_t fail_loc[3] = {0, 0, 0};
    if (status == AOK && (request < 0 || request >= DB_TYPE_COUNT)) status = TYPE;
    const bool trace = Db_write_trace_on();
    const char* suffix = "";

    if (status == AOK && a.selected > 0) {
        const pdef_rec* rec = a.rec;
        const param_change_hook hook = Db_change_hook(a.pidx);
        const bool point_ref = rec->obj_class == OBJ_POINT_REF;
        const bool tracked = get_u16ne(Value_of(quik_prl) + a.pidx * 2) != 0;
        dimension_list list;
        if (hook || point_ref) std::memset(&list, 0, sizeof list);
        list.index[0] = op;
        param_change_ctx ctx;
        ctx.pnum = a.pnum;
        ctx.pidx = a.pidx;
        ctx.dims = &list;
        ctx.size = 0;
        ctx.language = sram_language;
        ctx.value = 0;
        const int32_t preset_flag = op == OP_DB_FORCEVAL ? 2 : 0;
        int32_t idx0[3] = {0, 0, 0};
        db_conv_args args;
        args.base = rec->value;
        args.buffer = const_cast<uint8_t*>(input);
        args.element = 0;
        args.position = 0;
        args.pidx = a.pidx;
        args.indexes = idx0;
        args.dflt = rec->dflt;
        args.min = rec->min;
        args.max = rec->max;
        args.ctx = &ctx;
        args.collect = hook || o.global || tracked;
        args.changed = 0;
        args.global = o.global;
        args.change_hook = hook != nullptr;
        args.read_hook = 0;
        args.op = uint8_t(op);
        args.language = sram_language;
        const db_converter convert = db_write_matrix[request][rec->storage];
        const bool bp_mode = a.mode != DBM_ORDINARY;
        const int bp_count = bp_mode ? dim_table[rec->dim_ids[0]].count : 0;
        bool any_changed = false;
        uint32_t position = 0;
        do {
            const uint32_t at = o.single ? 0 : position;
            for (int d = 0; d < 3; ++d) idx0[d] = a.cur[d] - 1;
            args.position = at;
            args.changed = 0;
            ctx.flag = preset_flag;
            int st = AOK;
            int bpidx = 0;
            bool converted = false;
            if (!bp_mode) {
                int32_t v = 0;
                if (point_ref) Db_enter_indexes(&a, 0, &list);
                if (point_ref && Input_integer(input, at, request, &v) && v == BP_ALLOCATE) {
                    st = Allocate_slot(o, op, request, in, a, &list, trace && at == 0);
                    suffix = " (end ALLOC)";
                } else if (point_ref && Input_integer(input, at, request, &v) && v == BP_FREE) {
                    st = Free_slot(o, op, request, in, a, &list, trace && at == 0);
                    suffix = " (end FREE)";
                } else {
                    if (hook && !point_ref) Db_enter_indexes(&a, 0, &list);
                    args.element = a.linear;
                    // A number that would move a reference to another slot, unless the engine
                    // stores the slot it is allocating or freeing there.
                    int64_t to = 0;
                    const int from = point_ref ? rec->value[a.linear] : 0;
                    const bool moves = point_ref &&
                                       !(moving_own_slot.pidx == a.pidx && moving_own_slot.linear == a.linear) &&
                                       Db_numeric_input(&args, uint8_t(request), rec->storage, &to) && to != from;
                    if (moves) st = Check_reference_move(a, int(to));
                    if (st == AOK) {
                        st = convert(&args);
                        converted = true;
                        if (moves && st == AOK && rec->value[a.linear] == to) Move_reference_owner(a, from, int(to));
                    }
                }
            } else {
                bpidx = Db_current_bpidx(&a);
                if (bpidx < 1 || bpidx > bp_count) {
                    st = a.mode == DBM_POINT_TYPE ? BPCNFG : BPALLO;
                } else if ((st = Db_check_point_form(&a)) == AOK) {
                    args.element = uint32_t(bpidx - 1);
                    if (hook) Db_enter_indexes(&a, bpidx, &list);
                    st = convert(&args);
                    converted = true;
                }
            }
            if (converted) {
                if (args.changed) any_changed = true;
                if (st == AOK && Is_forwarded(o, ctx, *rec)) Queue_element(a, ctx, bpidx);
            }
            if (st != AOK && status == AOK) {
                status = st;
                Db_current_location(&a, fail_loc);
                if (a.mode >= DBM_BPINDEX) fail_loc[0] = bpidx;
            }
            ++position;
        } while (Db_next_element(&a));
        if (any_changed && tracked) Count_change(a.pidx);
    }

    if (status != AOK) {
        Db_record_failure(a.pidx, status == PNUM ? pnum : a.pnum,
                          status == BPPNUM ? a.extra : a.owner_pidx, status, op, fail_loc);
    }
    if (trace && (status != AOK || Db_watched(a.pidx)))
        Db_trace(0, request, a.pidx, status, op, in, a.pnum, slots + a.first_index, suffix);
    return status;
}

int Db_write_plain(db_plain_write kind, const void* in, int pidx, uint32_t offset)
{
    const bool global = kind == db_plain_write::global_long || kind == db_plain_write::global_float;
    const bool whole = kind == db_plain_write::local_long || kind == db_plain_write::global_long;
    const db_plain_rec& r = db_plain_table[pidx];
    const pdef_rec& rec = pdef[pidx];
    // The caller's value in storage units, as the converters take it.
    int64_t v;
    if (whole) {
        int32_t x;
        std::memcpy(&x, in, 4);
        v = r.storage == DB_FLOAT ? int64_t(x) * 10 : int64_t(x);
    } else {
        float f;
        std::memcpy(&f, in, 4);
        if (!Db_float_to_stored(f, r.storage, &v)) return -1;
    }
    // A refused value goes the full way, which records the refusal.
    if ((v != rec.dflt && (v < rec.min || v > rec.max)) || !Fmt_value_fits(rec.format, v)) return -1;
    uint8_t* p = r.value + offset;
    const int32_t old = db_short::Load(r, p);
    const uint32_t bits = uint32_t(uint64_t(v));
    switch (r.width) {
    case 1: *p = uint8_t(bits); break;
    case 2: {
        const uint16_t w = uint16_t(bits);
        std::memcpy(p, &w, 2);
        break;
    }
    default: std::memcpy(p, &bits, 4); break;
    }
    const bool tracked = get_u16ne(Value_of(quik_prl) + pidx * 2) != 0;
    if (!global && !tracked) return AOK;
    // What the element now holds, so that a value wider than the element is judged as stored.
    const int32_t now = db_short::Load(r, p);
    if (now == old) return AOK;
    if (global && rec.cls[1] != 'L') {
        const intptr_t value = now;
        const uint32_t element = offset / r.width;
        if (r.dim_count == DB_PLAIN_BY_POINT) {
            Queue_param_change(&value, pidx, 2, uint16_t(BPINDEX), uint16_t(element + 1));
        } else {
            int32_t idx[3];
            Db_element_indexes(pidx, element, idx);
            Queue_param_change(&value, pidx, r.dim_count, uint16_t(idx[0]), uint16_t(idx[1]), uint16_t(idx[2]));
        }
    }
    if (tracked) Count_change(pidx);
    return AOK;
}

void Db_count_change(uint16_t pnum)
{
    const int pidx = Db_pidx(pnum);
    if (pidx >= 0) Count_change(pidx);
}

namespace {

int Vwrite(int op, int request, const void* in, uint16_t pnum, va_list* ap)
{
    intptr_t slots[DB_ARG_SLOTS];
    return Db_write(op, request, in, pnum, ap, slots);
}

}  // namespace

#define DB_WRITE_ENTRY(op, request, in, pnum)               \
    va_list ap;                                             \
    va_start(ap, pnum);                                     \
    const int result = Vwrite(op, request, in, pnum, &ap);  \
    va_end(ap);                                             \
    return result

namespace db_entry {

int Db_put(int request, const void* in, uint16_t pnum, ...) { DB_WRITE_ENTRY(OP_DB_PUT, request, in, pnum); }
int Db_putb(const uint8_t* in, uint16_t pnum, ...) { DB_WRITE_ENTRY(OP_DB_PUTB, DB_BYTE, in, pnum); }
int Db_putw(const uint16_t* in, uint16_t pnum, ...) { DB_WRITE_ENTRY(OP_DB_PUTW, DB_WORD, in, pnum); }
int Db_putf(const float* in, uint16_t pnum, ...) { DB_WRITE_ENTRY(OP_DB_PUTF, DB_FLOAT, in, pnum); }
int Db_putt(const int16_t* in, uint16_t pnum, ...) { DB_WRITE_ENTRY(OP_DB_PUTT, DB_SWORD, in, pnum); }
int Db_puti(const int32_t* in, uint16_t pnum, ...) { DB_WRITE_ENTRY(OP_DB_PUTI, DB_LONG, in, pnum); }
int Db_puts(const char* in, uint16_t pnum, ...) { DB_WRITE_ENTRY(OP_DB_PUTS, DB_TEXT, in, pnum); }
int Db_puta(const uint8_t* in, uint16_t pnum, ...) { DB_WRITE_ENTRY(OP_DB_PUTA, DB_RAW, in, pnum); }
int Db_putval(int32_t value, uint16_t pnum, ...) { DB_WRITE_ENTRY(OP_DB_PUTVAL, DB_LONG, &value, pnum); }
int Db_putfval(float value, uint16_t pnum, ...) { DB_WRITE_ENTRY(OP_DB_PUTFVAL, DB_FLOAT, &value, pnum); }
int Db_forceval(int32_t value, uint16_t pnum, ...) { DB_WRITE_ENTRY(OP_DB_FORCEVAL, DB_LONG, &value, pnum); }
int Gl_hbput(int request, const void* in, uint16_t pnum, ...) { DB_WRITE_ENTRY(OP_GL_HBPUT, request, in, pnum); }
int Gl_put(int request, const void* in, uint16_t pnum, ...) { DB_WRITE_ENTRY(OP_GL_PUT, request, in, pnum); }
int Gl_putb(const uint8_t* in, uint16_t pnum, ...) { DB_WRITE_ENTRY(OP_GL_PUTB, DB_BYTE, in, pnum); }
int Gl_putw(const uint16_t* in, uint16_t pnum, ...) { DB_WRITE_ENTRY(OP_GL_PUTW, DB_WORD, in, pnum); }
int Gl_putf(const float* in, uint16_t pnum, ...) { DB_WRITE_ENTRY(OP_GL_PUTF, DB_FLOAT, in, pnum); }
int Gl_putt(const int16_t* in, uint16_t pnum, ...) { DB_WRITE_ENTRY(OP_GL_PUTT, DB_SWORD, in, pnum); }
int Gl_puti(const int32_t* in, uint16_t pnum, ...) { DB_WRITE_ENTRY(OP_GL_PUTI, DB_LONG, in, pnum); }
int Gl_puts(const char* in, uint16_t pnum, ...) { DB_WRITE_ENTRY(OP_GL_PUTS, DB_TEXT, in, pnum); }
int Gl_puta(const uint8_t* in, uint16_t pnum, ...) { DB_WRITE_ENTRY(OP_GL_PUTA, DB_RAW, in, pnum); }
int Gl_putval(int32_t value, uint16_t pnum, ...) { DB_WRITE_ENTRY(OP_GL_PUTVAL, DB_LONG, &value, pnum); }
int Gl_putfval(float value, uint16_t pnum, ...) { DB_WRITE_ENTRY(OP_GL_PUTFVAL, DB_FLOAT, &value, pnum); }
int R38_puta(const uint8_t* in, uint16_t pnum, ...) { DB_WRITE_ENTRY(OP_38_PUTA, DB_RAW, in, pnum); }

#undef DB_WRITE_ENTRY

}  // namespace db_entry

int Db_vputdefault(uint16_t pnum, va_list ap)
{
    // The record behind a generic PNUM decides the request, so its selector is looked at first.
    va_list peek;
    va_copy(peek, ap);
    int resolved = pnum;
    if (pnum <= 4) resolved = Db_generic_pnum(pnum, va_arg(peek, int));
    va_end(peek);

    const int pidx = Db_pidx(resolved);
    alignas(4) uint8_t value[64] = {};
    int request = DB_LONG;
    if (pidx >= 0) {
        const pdef_rec& r = pdef[pidx];
        const size_t e = r.esize < sizeof value ? r.esize : sizeof value - 1;
        switch (r.storage) {
        case DB_FLOAT: {
            request = DB_FLOAT;
            const float f = float(double(r.dflt) / 10.0);
            std::memcpy(value, &f, 4);
            break;
        }
        case DB_TEXT:
            request = DB_TEXT;
            if (e > 0) std::memset(value, r.dflt & 0xFF, e - 1);
            break;
        case DB_RAW:
            request = DB_RAW;
            std::memset(value, r.dflt & 0xFF, e);
            break;
        default: std::memcpy(value, &r.dflt, 4); break;
        }
    }
    va_list args;
    va_copy(args, ap);
    const int result = Vwrite(OP_DB_PUTDEFAULT, request, value, pnum, &args);
    va_end(args);
    return result;
}

namespace db_entry {

int Db_putdefault(uint16_t pnum, ...)
{
    va_list ap;
    va_start(ap, pnum);
    const int result = Db_vputdefault(pnum, ap);
    va_end(ap);
    return result;
}

}  // namespace db_entry
