// What every change hook may rely on, and the routines the hooks share.
//
// A hook is linked to its parameter by name, in the change_hook column of the parameter catalogue
// (Database/catalogue/catalogue.tsv); nothing attaches one at run time.
//
// The write engine builds one param_change_ctx per write and hands it to the parameter's change
// hook after each element is stored (see Database/engine_types.h for the record):
//   ctx->dims       the write's own dimension list: index[0] the operation code, the entries of
//                   the parameter's dimension ids the 1-based indexes of the element; other
//                   entries are whatever earlier elements or hooks of this write left there;
//   ctx->flag       0 the element kept its value, 1 it changed, 2 a forced write (op 28);
//   Hook_new/old    byte, word, signed word and long as the value; floats in tenths (22.5 is
//                   225); text and raw: Hook_new_bytes/Hook_old_bytes give the element bytes.
// A hook returns 0 to accept, or a status (6 VAL, or a cascaded write's status) that puts the
// old element back; cascaded writes the hook made before refusing stay.
#pragma once

#include <cstdint>

#include "Database/engine_types.h"

// Function code of the change notification a controller sends over its network.
inline constexpr uint16_t PARAM_CHANGE_CODE = 828;
// Destination of the notification: unit 200, task 200 (every unit on the network).
inline constexpr uint16_t PARAM_CHANGE_DEST = 0xC8C8;
// Board-point and registration sentinels hooks write.
inline constexpr int32_t HOOK_ALLOC = 0xFFFF;
inline constexpr int32_t HOOK_FREE = 65500;

// The operation code of the write that called the hook (entry 0 of its dimension list).
inline int Hook_op(const param_change_ctx* ctx) { return ctx->dims ? int(ctx->dims->index[0]) : 0; }
// True when a hook has something to do: the element changed or the write was forced.
inline bool Hook_changed(const param_change_ctx* ctx) { return ctx && ctx->flag != 0; }
// The 1-based index of dimension id `dim` in the write's dimension list; 0 when there is none.
inline int Hook_dim_index(const param_change_ctx* ctx, int dim)
{
    return ctx && ctx->dims && dim > 0 && dim < DIM_TABLE_SIZE ? int(ctx->dims->index[dim]) : 0;
}
// The 1-based index of the hooked parameter's first (n = 0), second or third dimension; 0 when
// the parameter has fewer dimensions.
int Hook_element_index(const param_change_ctx* ctx, int n = 0);
// New and old value of a numeric element (floats in tenths).
int32_t Hook_new(const param_change_ctx* ctx);
int32_t Hook_old(const param_change_ctx* ctx);
// The new and the old element bytes of a text or raw element.
const uint8_t* Hook_new_bytes(const param_change_ctx* ctx);
const uint8_t* Hook_old_bytes(const param_change_ctx* ctx);

// Sends the element just written (function code 828) to the units of the controller network.
// Does nothing in gateway mode, and nothing for a write that came through Gl_hbput (op 30).
// Waits in 100 ms steps for a message buffer; reports nothing.
void Notify_param_change(param_change_ctx* ctx);

// Count parameters: FREE (65500) when the count went down, else ALLOC (0xFFFF).
int32_t Count_change_op(const param_change_ctx* ctx);
// The elements between the old and the new count, for the index form RANGE: first is old + 1
// when the count grew, new + 1 when it shrank, new when equal; last the larger of the two.
int32_t Count_change_first(const param_change_ctx* ctx);
int32_t Count_change_last(const param_change_ctx* ctx);

// Packs the schedule of the context's dimension list (air handler and schedule) into the
// 6-byte element of init_pnum, from the five parameters that follow count_pnum (type, on time,
// off time, days, holiday days). Returns the status of the write.
int Pack_rtc_schedule(param_change_ctx* ctx, uint16_t init_pnum, uint16_t count_pnum);
// Packs (count grew or is unchanged) or clears (count shrank) the schedules from
// Count_change_first to Count_change_last of the air handler in the context's list; returns
// the first non-zero status of a pack, 0 otherwise.
int Pack_rtc_schedules(param_change_ctx* ctx, uint16_t init_pnum, uint16_t count_pnum);
