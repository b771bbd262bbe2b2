// Small readers of a change hook's context shared by the system, HVAC, panel and meter hooks.
#pragma once

#include <cstdint>

#include "Database/engine_types.h"
#include "Database/pdef.h"

// The element changed (1) or the write was forced (2).
inline bool Hook_changed(const param_change_ctx* ctx) { return ctx && ctx->flag != 0; }
// The dimension id of the written parameter's dimension d (0..2), 0 for none.
inline int Hook_dim(const param_change_ctx* ctx, int d)
{
    if (!ctx || ctx->pidx < 0 || ctx->pidx >= PARAM_COUNT || d >= pdef[ctx->pidx].dim_count) return 0;
    return pdef[ctx->pidx].dim_ids[d];
}
// The 1-based index of dimension id `dim` in the write's dimension list (0 for none).
inline int Hook_index(const param_change_ctx* ctx, int dim)
{
    return ctx && ctx->dims && dim > 0 && dim < DIM_TABLE_SIZE ? int(ctx->dims->index[dim]) : 0;
}
// The air handler of the written element.
inline int Hook_ah(const param_change_ctx* ctx) { return Hook_index(ctx, DIM_AH); }

// A schedule's type changed: its on and off times (addressed by the context's dimension list)
// return to their defaults for type 10 "Standard" and are cleared for any other type.
void Reset_sched_times(param_change_ctx* ctx, uint16_t on, uint16_t off);

// Byte `at` (4 days, 5 holiday days) of the 6-byte schedule init record init_pnum addressed by
// the context's dimension list := the new value. Returns the status of the write (0 when the
// element kept its value).
int Patch_rtc_sched_byte(param_change_ctx* ctx, uint16_t init_pnum, int at);

// The bit of a room controller's mode word that a sensor-input type sets: 1 bit 7, 2 bit 6,
// 3 bit 3, 4 bit 4, 5 bit 5, 7 bit 1, 8 bit 2, 9 bit 10 (second mode word), 10 bit 12, 11 bit
// 13, any other type bit 0.
uint32_t Rtc_si_mode_mask(int type);
