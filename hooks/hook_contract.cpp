// The change notification and the shared routines of the change hooks.
#include "hooks/hook_contract.h"

#include <cstring>

#include "Database/db_access.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "kernel/bytes.h"
#include "kernel/message.h"
#include "kernel/router.h"
#include "kernel/system.h"
#include "kernel/task.h"

namespace {

constexpr int MMIT_TASK = 201;
// Value types of the notification's payload.
constexpr uint8_t NOTIFY_FLOAT = 2;
constexpr uint8_t NOTIFY_LONG = 4;
constexpr uint8_t NOTIFY_TEXT = 5;
constexpr uint8_t NOTIFY_RAW = 6;
constexpr int NOTIFY_VALUE_OFFSET = 12;

}  // namespace

int32_t Hook_new(const param_change_ctx* ctx) { return int32_t(ctx->value); }

int32_t Hook_old(const param_change_ctx* ctx)
{
    // Copies the first four bytes rather than casting the pointer, which keeps the read valid for
    // a byte buffer of any alignment.
    int32_t v;
    std::memcpy(&v, ctx->old, 4);
    return v;
}

const uint8_t* Hook_new_bytes(const param_change_ctx* ctx) { return ctx->new_bytes; }
const uint8_t* Hook_old_bytes(const param_change_ctx* ctx) { return ctx->old; }

void Notify_param_change(param_change_ctx* ctx)
{
    if (unit_type != UNIT_CONTROLLER || !ctx || !ctx->dims) return;
    if (Hook_op(ctx) == OP_GL_HBPUT) return;
    if (ctx->pidx < 0 || ctx->pidx >= PARAM_COUNT) return;
    const pdef_rec& rec = pdef[ctx->pidx];

    // There is no limit on the wait: the hook, and with it the write that called it, is held until
    // a buffer is free.
    task_msg* msg = nullptr;
    while (!Get_buffer(0, &msg)) Task_delay(0, 0, 1, 0);
    std::memset(msg->bytes, 0, TASK_MSG_HEADER);
    Msg_set_kind(msg, MSG_KIND_DATA);
    Msg_set_key(msg, 0);
    Msg_set_code(msg, PARAM_CHANGE_CODE);
    // The unit goes in the high byte and the task in the low byte: unit 3 gives 3 x 256 + 201 =
    // 969.
    Msg_set_src(msg, uint16_t(this_unit_addr * 256 + MMIT_TASK));
    Msg_set_dst(msg, PARAM_CHANGE_DEST);
    Msg_set_subaddr(msg, 0);
    Msg_set_seq(msg, 0);
    Msg_set_flags(msg, 1);
    Msg_set_rc(msg, 2);

    uint8_t* p = Msg_payload(msg);
    // The earlier clearing covered the message header only. This one covers the 12 bytes before
    // the value and its first four bytes, so byte 1, which is not set below, goes out as 0.
    std::memset(p, 0, NOTIFY_VALUE_OFFSET + 4);
    // Byte, word and signed word elements keep this type too, as Hook_new already gives them
    // widened to 32 bits.
    uint8_t type = NOTIFY_LONG;
    if (rec.storage == DB_FLOAT) type = NOTIFY_FLOAT;
    if (rec.storage == DB_TEXT) type = NOTIFY_TEXT;
    if (rec.storage == DB_RAW) type = NOTIFY_RAW;
    p[0] = type;
    put_u16le(p + 2, rec.pnum);
    put_u16le(p + 4, 0);
    // Three index slots are filled at offsets 6, 8 and 10; a dimension the parameter lacks is sent
    // as 0.
    for (int d = 0; d < 3; ++d) {
        const uint8_t id = d < rec.dim_count ? rec.dim_ids[d] : 0;
        const int32_t idx = id != 0 && id < DIM_TABLE_SIZE ? ctx->dims->index[id] : 0;
        put_u16le(p + 6 + 2 * d, uint16_t(idx));
    }
    uint16_t length = NOTIFY_VALUE_OFFSET + 4;
    if (type == NOTIFY_FLOAT) {
        // The context holds floats in tenths, so 225 is sent as 22.5.
        const float f = float(double(Hook_new(ctx)) / 10.0);
        std::memcpy(p + NOTIFY_VALUE_OFFSET, &f, 4);
    } else if (type == NOTIFY_LONG) {
        const int32_t v = Hook_new(ctx);
        std::memcpy(p + NOTIFY_VALUE_OFFSET, &v, 4);
    } else {
        // An element larger than the context's buffer is cut to that buffer. The length follows
        // the bytes copied: a 6-byte element gives 12 + 6 = 18.
        const size_t e = rec.esize < sizeof ctx->new_bytes ? rec.esize : sizeof ctx->new_bytes;
        std::memcpy(p + NOTIFY_VALUE_OFFSET, Hook_new_bytes(ctx), e);
        length = uint16_t(NOTIFY_VALUE_OFFSET + e);
    }
    Msg_set_len(msg, length);
    Route_message(msg);
}

int32_t Count_change_op(const param_change_ctx* ctx)
{
    // An unchanged count, as in a forced write, gives HOOK_ALLOC.
    return Hook_new(ctx) < Hook_old(ctx) ? HOOK_FREE : HOOK_ALLOC;
}

int32_t Count_change_first(const param_change_ctx* ctx)
{
    // Growing from 3 to 5 and shrinking from 5 to 3 both give the range 4..5, together with
    // Count_change_last; an unchanged 3 gives 3..3.
    const int32_t n = Hook_new(ctx), o = Hook_old(ctx);
    if (n > o) return o + 1;
    if (n < o) return n + 1;
    return n;
}

int32_t Count_change_last(const param_change_ctx* ctx)
{
    const int32_t n = Hook_new(ctx), o = Hook_old(ctx);
    return n > o ? n : o;
}

namespace {

// Minutes of the day of a time stored as hour x 100 + minute.
int Minutes_of(int32_t t) { return int(t / 100) * 60 + int(t % 100); }

int Pack_one(uint16_t init_pnum, uint16_t count_pnum, int ah, int sched)
{
    const int32_t type = Db_getval(uint16_t(count_pnum + 1), ah, sched);
    const int on = Minutes_of(Db_getval(uint16_t(count_pnum + 2), ah, sched));
    int32_t off_time = Db_getval(uint16_t(count_pnum + 3), ah, sched);
    const int32_t days = Db_getval(uint16_t(count_pnum + 4), ah, sched);
    const int32_t hdays = Db_getval(uint16_t(count_pnum + 5), ah, sched);
    uint16_t first, second;
    if (type == 10) {
        // An off time of 0 means the end of the day: on at 2200 and off at 0 pack as 1320 and a
        // duration of 1440 - 1320 = 120.
        if (off_time == 0) off_time = 2400;
        const int duration = Minutes_of(off_time) - on;
        first = uint16_t(on);
        // An off time before the on time gives a duration of 0; it does not run on into the next
        // day.
        second = uint16_t(duration < 0 ? 0 : duration);
    } else {
        // Other types store two times instead of a start and a duration, and the top bit of the
        // first word marks this form. Adding 1440 keeps times down to one day below zero positive:
        // -130 is -90 minutes and becomes 1350 before the bit is set.
        first = uint16_t((on + 1440) | 0x8000);
        second = uint16_t(Minutes_of(off_time) + 1440);
    }
    uint8_t rec[6];
    put_u16ne(rec, first);
    put_u16ne(rec + 2, second);
    rec[4] = uint8_t(days);
    rec[5] = uint8_t(hdays);
    return Db_puta(rec, init_pnum, ah, sched);
}

}  // namespace

int Pack_rtc_schedule(param_change_ctx* ctx, uint16_t init_pnum, uint16_t count_pnum)
{
    // Both indexes come from the write's dimension list, so the context must have one and the
    // hooked parameter must be indexed by air handler and schedule.
    return Pack_one(init_pnum, count_pnum, ctx->dims->index[DIM_AH], ctx->dims->index[DIM_SCHED]);
}

int Pack_rtc_schedules(param_change_ctx* ctx, uint16_t init_pnum, uint16_t count_pnum)
{
    const int ah = ctx->dims->index[DIM_AH];
    const int32_t first = Count_change_first(ctx);
    const int32_t last = Count_change_last(ctx);
    if (Hook_new(ctx) >= Hook_old(ctx)) {
        for (int32_t s = first; s <= last; ++s) {
            // A count that stays at 0 gives the range 0..0, and indexes are 1-based, so there is
            // nothing to pack.
            if (s < 1) continue;
            const int st = Pack_one(init_pnum, count_pnum, ah, s);
            // Schedules packed before the failing one keep their new records.
            if (st != 0) return st;
        }
        return 0;
    }
    static const uint8_t zero[6] = {};
    // Going from 5 to 3 schedules zeroes records 4 and 5. The status of these writes is not looked
    // at, so a failed one does not stop the rest.
    for (int32_t s = first; s <= last; ++s)
        if (s >= 1) Db_puta(zero, init_pnum, ah, s);
    return 0;
}

int Hook_element_index(const param_change_ctx* ctx, int n)
{
    // Real indexes start at 1, so callers can take 0 as "no such element".
    if (!ctx || !ctx->dims || ctx->pidx < 0 || ctx->pidx >= PARAM_COUNT || n < 0 || n > 2) return 0;
    const pdef_rec& r = pdef[ctx->pidx];
    return n < r.dim_count ? int(ctx->dims->index[r.dim_ids[n]]) : 0;
}
