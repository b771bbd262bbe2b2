// The change hook of the board-point number tables. The write engine allocates a slot by writing
// 0 into its BP_NUM element and frees it by writing 65500; addresses are written by the
// configuration menus. Every accepted change rebuilds the derived point tables, whose allocation
// map the engine consults to find free slots.
#include "Database/hooks/bp_num_hook.h"

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/pdef.h"
#include "Database/point_tables.h"

#include <cstring>

int Bdpt_num_hook(param_change_ctx* ctx)
{
    if (ctx->flag != 1 || ctx->pidx < 0 || ctx->pidx >= PARAM_COUNT) return AOK;
    const pdef_rec& rec = pdef[ctx->pidx];
    const uint8_t type = rec.point_type;
    if (type > 16 || !ctx->dims) return AOK;
    int32_t old_value;
    std::memcpy(&old_value, ctx->old, 4);
    const int32_t new_value = int32_t(ctx->value);
    const int bpidx = ctx->dims->index[rec.dim_ids[0]];
    if (old_value == BP_NUM_FREE && new_value != BP_NUM_NO_ADDR) return BPALLO;
    if (new_value != BP_NUM_NO_ADDR && new_value != BP_NUM_FREE) {
        bp_addr a;
        Bp_from_num(&a, type, uint16_t(new_value));
        // An address already wired to another point of the type would be lost from the index
        // tables; the second point is refused instead.
        if (a.form == BP_INVALID || (a.bpidx != 0 && a.bpidx != bpidx)) return VAL;
    }
    Db_rebuild_points();
    const bool allocated = old_value == BP_NUM_FREE && new_value == BP_NUM_NO_ADDR;
    const bool freed = new_value == BP_NUM_FREE;
    if ((allocated || freed) && bpidx >= 1) {
        for (int kind = 1; kind <= 3; ++kind)
            Db_putdefault(uint16_t(point_type_rec[type].pnum[kind]), BPINDEX, bpidx);
    }
    return AOK;
}

void Attach_bp_num_hooks()
{
    for (int type = 0; type <= 16; ++type) {
        const int pidx = Db_pidx(point_type_rec[type].pnum[0]);
        if (pidx >= 0) db_change_hook_override[pidx] = Bdpt_num_hook;
    }
}
