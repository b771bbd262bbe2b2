// Least form of the change hooks of the calculated and miscellaneous points; see
// misc_point_hooks.h.
#include "Database/hooks/least/misc_point_hooks.h"

#include <cstring>

#include "Database/db_access.h"
#include "Database/pdef.h"
#include "Database/point_tables.h"
#include "kernel/bytes.h"
#include "kernel/system.h"

namespace {

constexpr int PENDING_BYTES = 28;
constexpr int MIS_RELAYS = 64;
constexpr uint8_t NODE_ANALOG = 2;
constexpr uint8_t NODE_DIGITAL = 0;

// A point with status 2 or 5 keeps its present value: the calculated result is not passed on to
// it.
bool Manual(int status) { return status == 2 || status == 5; }

// The 1-based index of the changed element's first dimension.
int First_index(const param_change_ctx* ctx)
{
    // The range test on pidx must come before pdef is indexed. The 0 returned on failure is never
    // a valid index, so callers reject it with their test for less than 1.
    if (!ctx || !ctx->dims || ctx->pidx < 0 || ctx->pidx >= PARAM_COUNT) return 0;
    return ctx->dims->index[pdef[ctx->pidx].dim_ids[0]];
}

}  // namespace

int Cal_point_value_hook_least(param_change_ctx* ctx)
{
    const int c = First_index(ctx);
    if (c < 1 || c > CAL_POINTS) return 0;
    // Stamped before the mode test, so units that are not controllers record the time of the
    // change as well.
    Db_putval(Db_getval(syst_current_tot_sec), cal_last_change, c);
    if (unit_type != UNIT_CONTROLLER) return 0;
    uint8_t pending[PENDING_BYTES] = {}, marks[PENDING_BYTES] = {};
    Db_geta(pending, dbsy_calc_pt_pending, ALL);
    Db_geta(marks, cal_recalc_per_calpt, c, ALL);
    // The marks are merged with OR so that those left by other points survive: 0x05 pending with
    // 0x02 for this point gives 0x07. A plain copy would lose the recalculations still waiting.
    for (int i = 0; i < PENDING_BYTES; ++i) pending[i] |= marks[i];
    Db_puta(pending, dbsy_calc_pt_pending, ALL);
    const int b = Db_getval(dbsy_cal_bp_index, c);
    // Index 0 means that no board point carries this calculated point, so there is nothing to pass
    // on.
    if (b == 0) return 0;
    const int16_t value = int16_t(ctx->value);
    const int type = Db_getval(dbsy_cal_node_type, c);
    if (type == NODE_ANALOG) {
        if (Manual(Db_getval(anlg_override_status, BPINDEX, b))) return 0;
        uint8_t raw[2] = {};
        Db_geta(raw, anlg_calibration, BPINDEX, b);
        // The calibration is added as a signed number: a value of 720 with a calibration of -5
        // stores 715. The sum is formed in int and then cut to 16 bits, so a result outside that
        // range wraps.
        put_u16ne(raw, uint16_t(int16_t(get_u16ne(raw)) + value));
        Gl_puta(raw, anlg_current_value, BPINDEX, b);
    } else if (type == NODE_DIGITAL) {
        if (Manual(Db_getval(digi_override_status, BPINDEX, b))) return 0;
        // A point with broadcast setting 2 that also ignores broadcasts does not take the
        // calculated value.
        if (Db_getval(digi_bcast, BPINDEX, b) == 2 && Db_getval(digi_ignore_broadcast, BPINDEX, b) != 0) return 0;
        // Any non-zero value becomes 1, so 7 and -1 both switch the point on.
        Gl_putval(value != 0 ? 1 : 0, digi_current_value, BPINDEX, b);
    }
    return 0;
}

int Mis_ro_end_of_delay_hook_least(param_change_ctx* ctx)
{
    if (unit_type != UNIT_CONTROLLER) return 0;
    int count = Db_getval(mis_ro_count);
    // Limits the loop to the 64 relays, even if the stored count is larger.
    if (count > MIS_RELAYS) count = MIS_RELAYS;
    uint32_t earliest = 0;
    // The minimum is worked out afresh over all relays, because the changed one may have held the
    // earliest time and since been cleared or moved later.
    for (int r = 1; r <= count; ++r) {
        const uint32_t due = uint32_t(Db_getval(mis_ro_end_of_delay, r));
        // 0 means no delay is running and also serves as "none found yet". Due times 0, 500 and
        // 300 give 300; if all are 0, the result stays 0.
        if (due != 0 && (earliest == 0 || due < earliest)) earliest = due;
    }
    Db_putval(int32_t(earliest), mis_ro_next_end_of_delay);
    return 0;
}

int Digi_current_value_hook_least(param_change_ctx* ctx)
{
    const int b = First_index(ctx);
    // Only a real change (flag 1) is stamped. A forced write (flag 2) leaves the time of the last
    // change alone.
    if (ctx->flag != 1 || b < 1) return 0;
    Db_putval(Db_getval(syst_current_tot_sec), digi_last_change, BPINDEX, b);
    return 0;
}

void Attach_misc_point_hooks_least()
{
    const struct {
        uint16_t pnum;
        param_change_hook hook;
    } hooks[] = {
        {cal_point_value, Cal_point_value_hook_least},
        {mis_ro_end_of_delay, Mis_ro_end_of_delay_hook_least},
        {digi_current_value, Digi_current_value_hook_least},
    };
    for (const auto& h : hooks) {
        const int pidx = Db_pidx(h.pnum);
        // A parameter missing from the table gives a negative index and is skipped, and a hook
        // already bound is kept.
        if (pidx >= 0 && !Db_change_hook(pidx)) db_change_hook_override[pidx] = h.hook;
    }
}
