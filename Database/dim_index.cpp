// Dimension index functions: racks and suction groups exist sparsely, so a list on the user
// interface counts only what exists while the database indexes by slot. These functions turn
// list item numbers into slots and complete a dimension list from the configuration tables
// (refr_rack_exists, refr_sctn_grp_index, rfct_subc_index), which they read in place.
//
// The override-aware writes let control code update a point only while no operator override
// holds it: the state is read and the value written through the ordinary engines with the same
// index arguments, collected once into a slot array.
#include "Database/dim_index.h"

#include <cstdarg>

#include "Database/db_access.h"
#include "Database/pdef.h"
#include "Database/value_refusal.h"

namespace {

constexpr int RACKS = 5;
constexpr int POSITIONS = 5;  // suction-group positions of a rack
constexpr int GROUPS = 5;
constexpr int CIRCUIT_POSITIONS = 40;

const uint8_t* Table(uint16_t pnum) { return pdef[Db_pidx(pnum)].value; }

// The first rack whose row of suction-group positions holds group id g; 0 for none.
int32_t Rack_of_group(int32_t g)
{
    if (g < 1 || g > GROUPS) return 0;
    const uint8_t* rows = Table(refr_sctn_grp_index);
    for (int r = 0; r < RACKS; ++r) {
        for (int p = 0; p < POSITIONS; ++p) {
            if (rows[r * POSITIONS + p] == g) return r + 1;
        }
    }
    return 0;
}

}  // namespace

int32_t Dim_rack_slot(const dimension_list*, int32_t n)
{
    if (n <= 0) return 0;
    const uint8_t* exists = Table(refr_rack_exists);
    for (int slot = 1; slot <= RACKS; ++slot) {
        if (exists[slot - 1] != 0 && --n == 0) return slot;
    }
    return 0;
}

int32_t Dim_sg_slot(const dimension_list* list, int32_t n)
{
    if (!list) return 0;
    const int32_t rack = list->index[DIM_RK];
    // Callers pass valid values; anything else must not read outside the table.
    if (rack < 1 || rack > RACKS || n < 1 || n > POSITIONS) return 0;
    return Table(refr_sctn_grp_index)[(rack - 1) * POSITIONS + (n - 1)];
}

void Dim_keep_sg_on_rack(dimension_list* list)
{
    if (!list) return;
    const int32_t rack = list->index[DIM_RK];
    if (rack < 1 || rack > RACKS) return;
    const uint8_t* row = Table(refr_sctn_grp_index) + (rack - 1) * POSITIONS;
    for (int p = 0; p < POSITIONS; ++p)
        if (row[p] != 0 && row[p] == list->index[DIM_SG]) return;
    const int32_t first = Dim_sg_slot(list, 1);
    if (first != 0) list->index[DIM_SG] = first;
}

int32_t Dim_translate_index(int dim_id, int32_t n, const dimension_list* list)
{
    switch (dim_id) {
    case DIM_RK: return Dim_rack_slot(list, n);
    case DIM_SG: return Dim_sg_slot(list, n);
    default: return n;
    }
}

void Dimlist_set_rack(param_change_ctx* ctx)
{
    if (!ctx || !ctx->dims) return;
    // An empty suction-group entry (0) would otherwise match the first unused position.
    ctx->dims->index[DIM_RK] = Rack_of_group(ctx->dims->index[DIM_SG]);
}

void Dimlist_set_sg_ct(param_change_ctx* ctx)
{
    if (!ctx || !ctx->dims) return;
    dimension_list* list = ctx->dims;
    const int32_t circuit = list->index[DIM_SC];
    const uint8_t* table = Table(rfct_subc_index);
    if (circuit >= 1 && circuit <= 255) {
        for (int g = 0; g < GROUPS; ++g) {
            for (int c = 0; c < CIRCUIT_POSITIONS; ++c) {
                if (table[g * CIRCUIT_POSITIONS + c] != circuit) continue;
                list->index[DIM_CT] = c + 1;
                list->index[DIM_SG] = g + 1;
                Dimlist_set_rack(ctx);
                return;
            }
        }
    }
    list->index[DIM_CT] = 0;
    list->index[DIM_SG] = 0;
    list->index[DIM_RK] = 0;
}

namespace {

// Reads the override state at the caller's index arguments; a state in `holding` ends the
// call with that state, otherwise the value is written with the same arguments.
int Put_unless(uint16_t state_pnum, const uint8_t* holding, int holding_count, int write_op,
               int request, const void* value, uint16_t value_pnum, va_list* ap)
{
    intptr_t slots[DB_ARG_SLOTS] = {};
    uint8_t state = 0;
    Db_read(OP_DB_GETB, DB_BYTE, &state, state_pnum, ap, slots);
    if (last_get_err == AOK) {
        for (int i = 0; i < holding_count; ++i) {
            if (state == holding[i]) return state;
        }
    }
    return Db_write(write_op, request, value, value_pnum, nullptr, slots);
}

constexpr uint8_t value_holding[] = {2, 4, 5};
constexpr uint8_t state_holding[] = {4, 5};

}  // namespace

namespace {

// A reference whose points the board-point parameter pidx holds.
bool Names_points_of(int ref_pidx, int pidx)
{
    if (pidx < 0) return false;
    const pdef_rec& ref = pdef[ref_pidx];
    const pdef_rec& r = pdef[pidx];
    return r.obj_class == OBJ_BP_INDEXED && ref.obj_class == OBJ_POINT_REF && ref.point_class == r.point_class &&
           (r.point_type == PTYPE_ANY || ref.point_type == r.point_type);
}

}  // namespace

bool Db_unwired_put_unless(int* status, uint16_t state_pnum, uint16_t value_pnum, int write_op, int32_t ref,
                           const dimension_list* list)
{
    if (!list || Db_read_trace_on() || Db_write_trace_on() || sram_language >= 8) return false;
    if (uint32_t(ref - DB_PLAIN_FIRST) > uint32_t(DB_PLAIN_LAST - DB_PLAIN_FIRST)) return false;
    const int ref_pidx = db_short::Plain_pidx(uint16_t(ref));
    if (ref_pidx < 0) return false;
    const db_plain_rec& r = db_plain_table[ref_pidx];
    if (r.storage != DB_BYTE || r.width != 1 || r.dim_count > 3) return false;
    const int32_t at = db_short::Offset(r, int32_t(DIMLIST), list);
    if (at < 0 || r.value[at] != 0) return false;
    const int state_pidx = Db_pidx(state_pnum);
    const int value_pidx = Db_pidx(value_pnum);
    if (!Names_points_of(ref_pidx, state_pidx) || !Names_points_of(ref_pidx, value_pidx)) return false;
    // Where the engines report the failure: the reference's element.
    int32_t loc[3] = {0, 0, 0};
    for (int d = 0; d < r.dim_count; ++d) loc[d] = list->index[r.dim_ids[d]];
    Db_record_failure(state_pidx, state_pnum, ref_pidx, BPALLO, OP_DB_GETB, loc);
    last_get_err = BPALLO;
    // A write forgets the reasons an earlier write of its parameter was refused.
    if (last_hook_refusal.pidx == value_pidx) last_hook_refusal.text[0] = 0;
    if (last_value_refusal.pidx == value_pidx) last_value_refusal.pidx = -1;
    Db_record_failure(value_pidx, value_pnum, ref_pidx, BPALLO, write_op, loc);
    *status = BPALLO;
    return true;
}

int Anlg_put_unless_overridden(double value, ...)
{
    const float v = float(value);
    va_list ap;
    va_start(ap, value);
    const int st = Put_unless(anlg_override_status, value_holding, 3, OP_GL_PUTF, DB_FLOAT, &v,
                              anlg_current_value, &ap);
    va_end(ap);
    return st;
}

int Digi_put_unless_overridden(int value, ...)
{
    const uint8_t v = uint8_t(value);
    va_list ap;
    va_start(ap, value);
    const int st = Put_unless(digi_override_status, state_holding, 2, OP_GL_PUTB, DB_BYTE, &v,
                              digi_override_status, &ap);
    va_end(ap);
    return st;
}

int Digi_value_put_unless_overridden(int value, ...)
{
    const uint8_t v = uint8_t(value);
    va_list ap;
    va_start(ap, value);
    const int st = Put_unless(digi_override_status, value_holding, 3, OP_GL_PUTB, DB_BYTE, &v,
                              digi_current_value, &ap);
    va_end(ap);
    return st;
}
