// Least form of the audit ring's change hook; see audit_ring_hook.h.
#include "Database/hooks/least/audit_ring_hook.h"

#include "Database/db_access.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "Mmi/audit.h"
#include "Mmi/screens.h"

namespace {
constexpr uint16_t AUDIT_SCREEN_GROUP = 5, AUDIT_SCREEN_NUMBER = 101;
constexpr uint16_t AUDIT_DIALOG_GROUP = 99, AUDIT_DIALOG_NUMBER = 2;

// A null screen counts as no match, so current_screen and dialog_screen can be passed without a
// test.
bool Is(const screen_rec* s, uint16_t group, uint16_t number)
{
    return s && s->group == group && s->number == number;
}
}  // namespace

int Audt_blocks_hook(param_change_ctx* ctx)
{
    const int pidx = Db_pidx(audt_blocks);
    if (!ctx || !ctx->dims || pidx < 0)
        return 0;
    const int32_t n = ctx->dims->index[pdef[pidx].dim_ids[0]];
    // n is 1-based and becomes a byte offset below, so this test keeps the in-place write inside
    // the ring.
    if (n < 1 || n > AUDIT_RECORDS)
        return 0;
    int32_t next = n + 1;
    // With 3000 records, storing record 12 gives 13, while storing record 3000 gives 3001, which
    // wraps to 1 and marks the ring as wrapped.
    if (next > AUDIT_RECORDS) {
        Db_putval(1, audt_is_wrapped);
        next = 1;
    }
    Db_putval(next, audt_next_bnum);
    // Marked free in place: a write through the engine would run this hook again.
    uint8_t* base = pdef[pidx].value;
    // Record numbers start at 1 and offsets at 0: for next = 13 the byte marked is the first one
    // of the slot at 12 * AUDIT_RECORD_SIZE.
    base[size_t(next - 1) * AUDIT_RECORD_SIZE] = AUDIT_BYTE_FREE;
    const audit_record* written = reinterpret_cast<const audit_record*>(base + size_t(n - 1) * AUDIT_RECORD_SIZE);
    if (written->b[AUDIT_HEAD_MARK] == AUDIT_BYTE_HEAD)
        Db_putval(Audit_head_number(*written), audu_final_anum, 1);
    // The viewed record has just been overwritten, so the view position no longer points at the
    // entry it was showing.
    if (n == Db_getval(audt_view_bnum)) {
        Db_putval(0, audt_view_bnum);
        Db_putval(0, audt_view_top);
    }
    if (Is(current_screen, AUDIT_SCREEN_GROUP, AUDIT_SCREEN_NUMBER) ||
        Is(dialog_screen, AUDIT_DIALOG_GROUP, AUDIT_DIALOG_NUMBER))
        Raise_refresh_mode(4);
    return 0;
}

void Attach_audit_ring_hook()
{
    const int pidx = Db_pidx(audt_blocks);
    // A hook that is already bound wins, so calling this twice changes nothing.
    if (pidx >= 0 && !Db_change_hook(pidx))
        db_change_hook_override[pidx] = Audt_blocks_hook;
}
