// Index arguments of an access and the walk over the elements they select.
//
// Arguments are consumed one at a time through a cursor over the 15 argument slots: from a
// caller's argument list they are copied into the next slot as they are read, from a prepared
// slot array they are read in place. The cursor never passes the last slot; an access that
// would need more fails with DIM. Resolution fills a db_access record on the caller's stack;
// the walk then steps its owner indexes like an odometer, last dimension fastest.
#include "Database/index_args.h"

#include <cstring>

#include "Database/engine_fast.h"
#include "kernel/shell.h"

// The user interface's current selection; the engines only read it.
dimension_list cur_dim{};

// Index arguments the caller of the next resolution from an argument list passed (the counting
// entry points of db_access.h set it); -1: not known.
int index_args_passed = -1;

namespace {

constexpr int SLOT_COUNT = 15;

// BP_NUM, BP_TAG, BP_VAL, BP_NAME and index table of point types 0 to 22, and the class.
struct point_type_params {
    uint16_t pnum[5];
    uint8_t point_class;
};

const point_type_params point_types[23] = {
    {{4701, 4721, 4607, 4606, 4741}, 1},    {{4702, 4722, 4607, 4606, 4742}, 1},
    {{4703, 4723, 4554, 4553, 4743}, 0},    {{4704, 4724, 4554, 4553, 4744}, 0},
    {{4705, 4725, 4654, 4657, 4745}, 2},    {{4706, 4726, 4654, 4657, 4746}, 2},
    {{4707, 4727, 4654, 4657, 4747}, 2},    {{4708, 4728, 4654, 4657, 4748}, 2},
    {{4709, 4729, 4654, 4657, 4749}, 2},    {{4710, 4730, 4654, 4657, 4750}, 2},
    {{4711, 4731, 4654, 4657, 4751}, 2},    {{4712, 4732, 4654, 4657, 4752}, 2},
    {{4713, 4733, 4654, 4657, 4753}, 2},    {{4714, 4734, 4654, 4657, 4754}, 2},
    {{4715, 4735, 4654, 4657, 4755}, 2},    {{4716, 4736, 4654, 4657, 4756}, 2},
    {{4717, 4737, 4654, 4657, 4757}, 2},    {{0, 0, 0, 0, 4758}, 0xFF},
    {{0, 0, 0, 0, 4759}, 0xFF},             {{0, 0, 0, 0, 4760}, 0xFF},
    {{0, 0, 0, 0, 4761}, 0xFF},             {{0, 0, 0, 0, 4762}, 0xFF},
    {{0, 0, 0, 0, 4763}, 0xFF},
};

// Device points 1 to 28 of a module or controller: 8 per type OI, RO, SI, VO.
constexpr int DEVICE_POINTS = 28;

// Reads the next argument into the slot cursor; 0 once the slots are exhausted.
intptr_t Next_arg(db_access* a, va_list* ap, bool pointer, bool* overflow)
{
    if (a->used >= SLOT_COUNT) {
        *overflow = true;
        return 0;
    }
    if (ap && a->used >= a->filled) {
        if (a->passed >= 0 && a->used >= a->passed) {
            // The caller passed no such argument: reading it would take whatever lies there.
            a->missing_args = true;
            *overflow = true;
            a->slots[a->used] = 0;
            return 0;
        }
        a->filled = a->used + 1;
        a->slots[a->used] = pointer ? reinterpret_cast<intptr_t>(va_arg(*ap, void*))
                                    : intptr_t(va_arg(*ap, int));
    }
    return a->slots[a->used++];
}

// One owner dimension from its argument (already consumed): a plain index, ALL, or RANGE
// followed by first and last.
bool Take_dimension(db_access* a, va_list* ap, int d, int32_t arg, bool* overflow)
{
    const int32_t count = a->count[d];
    if (arg == ALL) {
        a->first[d] = 1;
        a->last[d] = count;
        return count >= 1;
    }
    if (arg == RANGE) {
        const int32_t lo = int32_t(Next_arg(a, ap, false, overflow));
        const int32_t hi = int32_t(Next_arg(a, ap, false, overflow));
        a->first[d] = lo;
        a->last[d] = hi;
        return lo >= 1 && lo <= hi && hi <= count;
    }
    a->first[d] = a->last[d] = arg;
    return arg >= 1 && arg <= count;
}

void Set_owner(db_access* a, int owner_pidx)
{
    a->owner_pidx = owner_pidx;
    a->owner = &pdef[owner_pidx];
    a->dims = a->owner->dim_count;
    for (int d = 0; d < 3; ++d) a->count[d] = d < a->dims ? dim_table[a->owner->dim_ids[d]].count : 1;
    uint32_t stride = 1;
    for (int d = 2; d >= 0; --d) {
        a->stride[d] = stride;
        stride *= a->count[d];
    }
}

void Start_walk(db_access* a)
{
    a->linear = 0;
    for (int d = 0; d < 3; ++d) {
        a->cur[d] = a->first[d];
        if (d < a->dims) a->linear += uint32_t(a->first[d] - 1) * a->stride[d];
    }
}

// The owner's dimensions: none, a dimension list, or one argument per dimension. Every
// argument is consumed even after a violation.
void Resolve_owner_dims(db_access* a, va_list* ap, bool* overflow)
{
    for (int d = 0; d < 3; ++d) a->first[d] = a->last[d] = 1;
    a->selected = 1;
    if (a->dims == 0) return;
    bool ok = true;
    const int32_t head = int32_t(Next_arg(a, ap, false, overflow));
    if (head == DIMLIST || head == DIMLIST_OVERRIDE) {
        const auto* list = reinterpret_cast<const dimension_list*>(Next_arg(a, ap, true, overflow));
        const int32_t item =
            head == DIMLIST_OVERRIDE ? int32_t(Next_arg(a, ap, false, overflow)) : 0;
        if (!list) {
            a->status = DIM;
            return;
        }
        for (int d = 0; d < a->dims; ++d) {
            const uint8_t id = a->owner->dim_ids[d];
            int32_t idx = list->index[id];
            if (item > 0 && d == a->dims - 1) idx = Dim_translate_index(id, item, list);
            a->first[d] = a->last[d] = idx;
            if (idx < 1 || idx > a->count[d]) ok = false;
        }
    } else {
        for (int d = 0; d < a->dims; ++d) {
            const int32_t arg = d == 0 ? head : int32_t(Next_arg(a, ap, false, overflow));
            if (!Take_dimension(a, ap, d, arg, overflow)) ok = false;
            else a->selected *= uint32_t(a->last[d] - a->first[d] + 1);
        }
    }
    if (!ok || *overflow) a->status = DIM;
}

}  // namespace

int Db_generic_pnum(int pnum, int32_t selector)
{
    if (pnum < 0 || pnum > 4) return pnum;
    int type = -1;
    if (selector >= 0 && selector <= 16) {
        type = selector;
    } else if (selector > 16) {
        const int p = Db_pidx(selector);
        if (p >= 0 && pdef[p].point_type <= 16) type = pdef[p].point_type;
    }
    if (type < 0) return pnum;
    const int std_pnum = point_types[type].pnum[pnum];
    return std_pnum != 0 ? std_pnum : pnum;
}

int Db_point_type_pnum(int point_type, int kind)
{
    if (point_type < 0 || point_type > 16 || kind < 0 || kind > 4) return 0;
    return point_types[point_type].pnum[kind];
}

uint8_t Db_point_type_class(int point_type)
{
    if (point_type < 0 || point_type > 16) return 0xFF;
    return point_types[point_type].point_class;
}

int Db_class_slots(int point_class)
{
    switch (point_class) {
    case PCLASS_ANALOG: return dim_table[DIM_ANLG].count;
    case PCLASS_DIGITAL: return dim_table[DIM_DIGI].count;
    case PCLASS_OBJECT: return dim_table[DIM_OCTL].count;
    default: return 0;
    }
}

uint8_t Db_slot_type(int point_class, int bpidx)
{
    if (point_class < 0 || point_class > 2 || bpidx < 1 || bpidx > Db_class_slots(point_class))
        return 0xFF;
    const int pidx = Db_pidx(dbsy_nclass_ntype);
    return pdef[pidx].value[point_class * dim_table[DIM_BPIDX].count + (bpidx - 1)];
}

namespace {

void Resolve_args(db_access* a, int pnum, va_list* ap, intptr_t* slots)
{
    a->pnum = pnum;
    a->pidx = -1;
    a->rec = nullptr;
    a->mode = DBM_ORDINARY;
    a->owner_pidx = -1;
    a->owner = nullptr;
    a->extra = 0;
    a->dims = 0;
    a->selected = 0;
    a->visited = 0;
    a->bplist = nullptr;
    a->bpilist = nullptr;
    a->bp_first = a->bp_last = 0;
    a->status = AOK;
    a->bad_arg = 0;
    a->slots = slots;
    a->first_index = 0;
    a->used = 0;
    a->filled = 0;
    a->linear = 0;
    for (int d = 0; d < 3; ++d) {
        a->count[d] = 1;
        a->stride[d] = 1;
        a->first[d] = a->last[d] = a->cur[d] = 0;
    }
    bool overflow = false;

    // Generic PNUMs: the first argument names the point type, directly or by a parameter.
    if (pnum >= 0 && pnum <= 4) {
        const int32_t sel = int32_t(Next_arg(a, ap, false, &overflow));
        a->pnum = Db_generic_pnum(pnum, sel);
        // The index table takes its board and channel after the selector; the other standard
        // parameters take the selector itself as their first argument.
        if (!(pnum == 4 && a->pnum != pnum)) a->used = 0;
        else a->first_index = 1;
    }

    a->pidx = Db_pidx(a->pnum);
    if (a->pidx < 0) {
        a->status = PNUM;
        return;
    }
    a->rec = &pdef[a->pidx];

    if (a->rec->obj_class == OBJ_BP_INDEXED) {
        const int32_t extra = int32_t(Next_arg(a, ap, false, &overflow));
        a->extra = extra;
        const int32_t bp_count = dim_table[a->rec->dim_ids[0]].count;
        if (extra >= 0 && extra <= 22) {
            const int owner = Db_pidx(point_types[extra].pnum[4]);
            if (owner < 0) {
                a->status = BPPNUM;
                a->bad_arg = extra;
                return;
            }
            a->mode = DBM_POINT_TYPE;
            Set_owner(a, owner);
        } else if (extra == BPINDEX) {
            a->mode = DBM_BPINDEX;
            Set_owner(a, a->pidx);
            const int32_t arg = int32_t(Next_arg(a, ap, false, &overflow));
            if (arg == ALL) {
                a->bp_first = 1;
                a->bp_last = bp_count;
            } else if (arg == RANGE) {
                a->bp_first = int32_t(Next_arg(a, ap, false, &overflow));
                a->bp_last = int32_t(Next_arg(a, ap, false, &overflow));
                if (a->bp_first < 1 || a->bp_first > a->bp_last || a->bp_last > bp_count)
                    a->status = DIM;
            } else {
                a->bp_first = a->bp_last = arg;
            }
            if (overflow) a->status = DIM;
            if (a->status != AOK) return;
            a->selected = uint32_t(a->bp_last - a->bp_first + 1);
            return;
        } else if (extra == BPLIST) {
            a->mode = DBM_BPLIST;
            Set_owner(a, a->pidx);
            const auto* list = reinterpret_cast<const uint8_t*>(Next_arg(a, ap, true, &overflow));
            if (!list || overflow) {
                a->status = DIM;
                return;
            }
            a->selected = list[0];
            a->bplist = list + 1;
            return;
        } else if (extra == BPILIST) {
            a->mode = DBM_BPILIST;
            Set_owner(a, a->pidx);
            const int32_t n = int32_t(Next_arg(a, ap, false, &overflow));
            if (overflow || n < 0 || n > SLOT_COUNT - a->used) {
                a->status = DIM;
                return;
            }
            const int start = a->used;
            for (int i = 0; i < n; ++i) Next_arg(a, ap, false, &overflow);
            a->bpilist = a->slots + start;
            a->selected = uint32_t(n);
            return;
        } else {
            const int ref = Db_pidx(extra);
            if (ref < 0 || pdef[ref].obj_class != OBJ_POINT_REF ||
                pdef[ref].point_class != a->rec->point_class ||
                (a->rec->point_type != PTYPE_ANY && pdef[ref].point_type != a->rec->point_type)) {
                a->status = BPPNUM;
                a->bad_arg = extra;
                return;
            }
            a->mode = DBM_POINT_REF;
            Set_owner(a, ref);
        }
    } else {
        Set_owner(a, a->pidx);
    }
    if (overflow) {
        a->status = DIM;
        return;
    }

    Resolve_owner_dims(a, ap, &overflow);
    if (a->status != AOK) {
        a->selected = 0;
        return;
    }
    Start_walk(a);
}

}  // namespace

void Db_resolve(db_access* a, int pnum, va_list* ap, intptr_t* slots)
{
    a->passed = ap ? index_args_passed : -1;
    index_args_passed = -1;
    a->missing_args = false;
    Resolve_args(a, pnum, ap, slots);
    // Arguments beyond what the parameter takes are left unread: generic callers (the field
    // editors) pass a field's three indexes whatever the parameter's shape.
    if (a->missing_args) {
        a->status = DIM;
        a->selected = 0;
        PcPrintf("ERROR: parameter %d was given %d index argument(s) and needs more: nothing accessed\n", pnum,
                 a->passed);
    }
}

int Db_current_bpidx(const db_access* a)
{
    switch (a->mode) {
    case DBM_POINT_TYPE:
    case DBM_POINT_REF:
        return a->owner->value[a->linear * a->owner->esize];
    case DBM_BPINDEX: return a->bp_first + int32_t(a->visited);
    case DBM_BPLIST: return a->bplist[a->visited];
    case DBM_BPILIST: return int(a->bpilist[a->visited]);
    default: return 0;
    }
}

bool Db_next_element(db_access* a)
{
    if (++a->visited >= a->selected) return false;
    if (a->mode == DBM_BPINDEX || a->mode == DBM_BPLIST || a->mode == DBM_BPILIST) return true;
    for (int d = a->dims - 1; d >= 0; --d) {
        if (a->cur[d] < a->last[d]) {
            ++a->cur[d];
            a->linear += a->stride[d];
            return true;
        }
        a->linear -= uint32_t(a->cur[d] - a->first[d]) * a->stride[d];
        a->cur[d] = a->first[d];
    }
    return true;
}

int Db_check_point_form(const db_access* a)
{
    if (a->mode != DBM_POINT_TYPE || a->extra < 20) return AOK;
    int type = 0xFF;
    if (a->extra == 22) {
        type = pdef[Db_pidx(dbsy_cal_node_type)].value[a->linear];
    } else if (a->dims >= 3 && a->cur[2] >= 1 && a->cur[2] <= DEVICE_POINTS) {
        type = (a->cur[2] - 1) / 8;
    }
    if (type == 0xFF) return AOK;
    if (Db_point_type_class(type) != a->rec->point_class) return BPPNUM;
    if (a->rec->point_type != PTYPE_ANY && a->rec->point_type != type) return BPPNUM;
    return AOK;
}

void Db_current_location(const db_access* a, int32_t loc[3])
{
    for (int d = 0; d < 3; ++d) loc[d] = d < a->dims ? a->cur[d] : 0;
}

void Db_enter_indexes(const db_access* a, int bpidx, dimension_list* list)
{
    if (a->mode == DBM_ORDINARY) {
        for (int d = 0; d < a->rec->dim_count; ++d) list->index[a->rec->dim_ids[d]] = a->cur[d];
    } else {
        list->index[a->rec->dim_ids[0]] = bpidx;
    }
}
