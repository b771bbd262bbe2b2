// The change hooks of compressors and oil management; see compressor_hooks.h.
//
// "All compressors" of a group are 1 to rfcp_num_of_comp; a hook that works on them does nothing
// more when the count is 0. Writes name their indexes explicitly, so each runs its own hook.
#include "hooks/compressor_hooks.h"

#include <algorithm>
#include <initializer_list>

#include "Database/db_access.h"
#include "Database/dim_index.h"
#include "hooks/hook_values.h"
#include "hooks/rack_hooks.h"
#include "Database/pdef.h"
#include "kernel/shell.h"
#include "refrigeration/compressor_switch.h"
#include "refrigeration/countdowns.h"
#include "refrigeration/refr_walk.h"

namespace {

constexpr int REBUILD_PATTERNS = 100;
constexpr int SCREW_NONSLIDE = 1;
constexpr int PROOF_INPUT = 1, PROOF_CURRENT = 2, PROOF_MODULE = 3;
constexpr int INVERTER_VO = 1, INVERTER_VFX = 2;
constexpr int OIL_INPUT_COPE = 2;

// The clamp bounds the loops over compressors: a stored count outside 0 to GROUP_COMPRESSORS would
// otherwise carry the index past the compressors of a group, and past the local array in
// Rebuild_sg_capacity_table.
int Compressors(int sg) { return std::clamp<int>(Db_getval(rfcp_num_of_comp, sg), 0, GROUP_COMPRESSORS); }

// Each request stores the same value, so hooks that run one after another can all ask without
// adding up.
void Ask_pattern_rebuild() { Db_putval(REBUILD_PATTERNS, refr_rebuild_patterns); }

// value into pnum [sg][c] for c = first to last (nothing when first is above last).
void Each_compressor(int32_t value, uint16_t pnum, int sg, int first, int last)
{
    for (int c = first; c <= last; ++c) Db_putval(value, pnum, sg, c);
}

// The proof point of a proof type (1 input, 2 current sensor, 3 compressor module), 0 for none.
uint16_t Proof_point(int type)
{
    switch (type) {
    case PROOF_INPUT: return rfcp_inp;
    case PROOF_CURRENT: return rfcp_ct;
    case PROOF_MODULE: return rfcp_bitz;
    default: return 0;
    }
}

// The oil point a compressor uses: the oil input when a digital input is chosen, else the oil
// pressure sensor.
uint16_t Oil_point(int digital) { return digital != 0 ? rfcp_oil_mntr : rfcp_oil_psi; }

// rfcp_cope_oil_enabled := 1 when any group monitors oil with the digital input kind 2.
void Refresh_cope_oil()
{
    // The flag is one for the whole site, so a group that stops using kind 2 may not simply clear
    // it: all groups are scanned until one still needs it.
    bool any = false;
    for (int g = 1; g <= SITE_GROUP_COUNT && !any; ++g)
        any = Db_getval(rfcp_oil_mntr_enabl, g) != 0 && Db_getval(rfcp_oil_mntr_digi_inp_enabl, g) == OIL_INPUT_COPE;
    Db_putval(any ? 1 : 0, rfcp_cope_oil_enabled);
}

// A rack oil point: allocated, with its set points registered, when the enable is set and a
// group of the rack has a screw compressor with oil monitoring.
void Oil_rule(dimension_list* d, uint16_t enable, uint16_t point, uint16_t cut_in, uint16_t cut_out)
{
    // The caller must have set RK in the list; an invalid rack leaves points and set points as
    // they are.
    const int rk = d->index[DIM_RK];
    if (!Valid_rack(rk)) return;
    // Stays false when the enable is off, so the groups are not scanned and the point is freed
    // below.
    bool on = false;
    if (Db_getval(enable, rk) != 0) {
        const int n = Db_getval(refr_num_of_sctn_grps_per_rack, rk);
        for (int i = 1; i <= n && !on; ++i) {
            const int sg = Dim_sg_slot(d, i);
            // The caller's list is left on the last group examined. A hook that still needs its
            // own group must read it before calling any of the rack oil rules.
            d->index[DIM_SG] = sg;
            on = Valid_group(sg) && Db_getval(rfcp_type, sg) == SCREW_NONSLIDE && Db_getval(rfcp_oil_mntr_enabl, sg) != 0;
        }
    }
    Db_putval(Point_op(on), point, rk);
    // Written on each call, whatever the previous state, so the same rule serves both to allocate
    // and to free. A cut_in of 0 marks a point without set points, as the two temperature rules
    // pass it.
    if (cut_in != 0) {
        Register_odp(Odp_op(on), cut_in, rk);
        Register_odp(Odp_op(on), cut_out, rk);
    }
}

}  // namespace

// Splits each compressor's capacity into switchable points, one for the compressor itself followed
// by one per unloader, then stores the group total, the table and the number of points. It works
// from stored values, so a hook that changes counts or shares has to store them before calling it.
void Rebuild_sg_capacity_table(int group)
{
    if (!Valid_group(group)) {
        PcPrintf("ERROR: Rebuild_sg_capacity_table(): suction group %d out of range\n", group);
        return;
    }
    // Sized for every compressor with all its unloaders. The zero fill matters as well: entries
    // past the last point are written out as 0 and erase what a larger configuration left in the
    // stored table.
    float points[GROUP_COMPRESSORS * (1 + COMPRESSOR_UNLOADERS)] = {};
    float total = 0;
    int k = 0;
    const int compressors = Compressors(group);
    for (int c = 1; c <= compressors; ++c) {
        const float b = Db_getfval(rfcp_btus, group, c);
        const int unloaders = std::clamp<int>(Db_getval(rfcp_num_of_unld, group, c), 0, COMPRESSOR_UNLOADERS);
        total += b;
        points[k] = b;
        for (int u = 1; u <= unloaders; ++u) {
            // What an unloader takes is subtracted from the compressor's own point, so the points
            // of one compressor add up to its capacity. With a capacity of 100 and two unloaders
            // at 33 percent the points are 34, 33 and 33.
            points[k + u] = float(Db_getval(rfcp_unld_pct, group, c, u)) * b / 100.0f;
            points[k] -= points[k + u];
        }
        // Moves to the next compressor's first slot: after one with two unloaders in slots 0 to 2,
        // the next starts at 3. After the loop k is the number of points.
        k += unloaders + 1;
    }
    Db_putfval(total, rfsg_total_capacity, group);
    // The table holds 32 points; the count still counts all, the control reads what it holds.
    for (int e = 0; e < CAPACITY_TABLE_ENTRIES; ++e) Db_putfval(points[e], rfsg_point_capacity, group, e + 1);
    Db_putval(k, rfsg_point_count, group);
}

void Rack_oil_pump_point(dimension_list* d)
{
    Oil_rule(d, rfcp_oil_pump_cntl_enabl, rfcp_oil_pump, rfcp_oil_pump_ci_sp, rfcp_oil_pump_co_sp);
}

void Rack_oil_fan_point(dimension_list* d)
{
    Oil_rule(d, rfcp_oil_fan_cntl_enabl, rfcp_oil_fan, rfcp_oil_fan_ci_sp, rfcp_oil_fan_co_sp);
}

// Shares the enable of the oil fan and therefore its decision; the sensor is allocated and freed
// together with the fan output.
void Rack_oil_fan_temp_point(dimension_list* d) { Oil_rule(d, rfcp_oil_fan_cntl_enabl, rfcp_oil_fan_temp, 0, 0); }

void Rack_oil_heater_point(dimension_list* d)
{
    Oil_rule(d, rfcp_oil_htr_cntl_enabl, rfcp_oil_htr, rfcp_oil_htr_ci_sp, rfcp_oil_htr_co_sp);
}

void Rack_oil_sump_temp_point(dimension_list* d) { Oil_rule(d, rfcp_oil_htr_cntl_enabl, rfcp_oil_sump_temp, 0, 0); }

// The rules can run in a row on one list because Oil_rule itself overwrites only SG, while each
// rule starts from RK.
void Rack_oil_points(dimension_list* d)
{
    Rack_oil_pump_point(d);
    Rack_oil_fan_point(d);
    Rack_oil_heater_point(d);
    Rack_oil_fan_temp_point(d);
    Rack_oil_sump_temp_point(d);
}

// Sets up or strips only the compressors between the old and the new count: going from 3 to 5
// handles 4 and 5 in the first loop, going from 5 to 3 handles the same two in the second.
// Compressors that stay keep their points.
int Rfcp_num_of_comp_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int sg = Set_rack_of_group(ctx);
    if (!sg) return AOK;
    const int old_count = std::clamp<int>(Hook_old(ctx), 0, GROUP_COMPRESSORS);
    const int new_count = std::clamp<int>(Hook_new(ctx), 0, GROUP_COMPRESSORS);
    Db_putval(0, rfcp_rotate_comp_enabl, sg);
    const uint16_t proof = Proof_point(Db_getval(rfcp_proof_type, sg));
    const bool module_reset = proof == rfcp_bitz && Db_getval(rfcp_reset_bitz_enabl, sg) != 0;
    for (int c = old_count + 1; c <= new_count; ++c) {
        // An added compressor starts without unloaders or inverter, whatever its elements held
        // before.
        Db_putval(0, rfcp_num_of_unld, sg, c);
        Db_putval(0, rfcp_inv_cntl_type, sg, c);
        Db_putval(HOOK_ALLOC, rfcp_outp, sg, c);
        if (proof) Db_putval(HOOK_ALLOC, proof, sg, c);
        if (module_reset) Db_putval(HOOK_ALLOC, rfcp_bitzer_reset, sg, c);
        if (Db_getval(rfcp_mntr_indv_dsch_temp, sg)) Db_putval(HOOK_ALLOC, rfcp_dsch_temp, sg, c);
        if (Db_getval(rfcp_oil_mntr_enabl, sg)) {
            if (Db_getval(rfcp_lockout_on_oil_fail_enabl, sg)) Db_putval(HOOK_ALLOC, rfcp_oil_reset, sg, c);
            Db_putval(HOOK_ALLOC, Oil_point(Db_getval(rfcp_oil_mntr_digi_inp_enabl, sg)), sg, c);
        }
    }
    for (int c = new_count + 1; c <= old_count; ++c) {
        // These writes run the hooks of the two settings, which free the unloader outputs and
        // inverter points the removed compressor still had.
        Db_putval(0, rfcp_num_of_unld, sg, c);
        Db_putval(0, rfcp_inv_cntl_type, sg, c);
        Db_putval(HOOK_FREE, rfcp_outp, sg, c);
        if (proof) Db_putval(HOOK_FREE, proof, sg, c);
        if (module_reset) Db_putval(HOOK_FREE, rfcp_bitzer_reset, sg, c);
        // Freed without looking at the monitoring settings, unlike the allocation above, so either
        // kind of oil point goes.
        for (uint16_t p : {rfcp_dsch_temp, rfcp_oil_mntr, rfcp_oil_reset, rfcp_oil_psi}) Db_putval(HOOK_FREE, p, sg, c);
    }
    // Comes after the loops because the table is built from the unloader counts they have just
    // reset.
    Rebuild_sg_capacity_table(sg);
    return AOK;
}

int Rfcp_type_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int sg = Set_rack_of_group(ctx);
    dimension_list* d = ctx->dims;
    const int rk = d->index[DIM_RK];
    if (!Valid_rack(rk)) return AOK;
    // The oil controls belong to the rack but depend on its screw groups. When the written group
    // is no longer of that type and no other group of the rack is, the three enables are switched
    // off.
    if (Hook_new(ctx) != SCREW_NONSLIDE) {
        bool other_screw = false;
        const int n = Db_getval(refr_num_of_sctn_grps_per_rack, rk);
        for (int i = 1; i <= n && !other_screw; ++i) {
            const int g = Dim_sg_slot(d, i);
            // The written group is skipped; its new type is already known not to be a screw.
            other_screw = g != sg && Valid_group(g) && Db_getval(rfcp_type, g) == SCREW_NONSLIDE;
        }
        if (!other_screw) {
            for (uint16_t p : {rfcp_oil_pump_cntl_enabl, rfcp_oil_fan_cntl_enabl, rfcp_oil_htr_cntl_enabl})
                Db_putval(0, p, rk);
        }
    }
    // Needed even when the enables stay set, since the points also depend on whether a remaining
    // screw group monitors its oil.
    Rack_oil_points(d);
    return AOK;
}

int Rfcp_btus_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int sg = ctx->dims->index[DIM_SG];
    Db_putval(0, rfcp_rotate_comp_enabl, sg);
    Ask_pattern_rebuild();
    Rebuild_sg_capacity_table(sg);
    return AOK;
}

int Rfcp_num_of_unld_hook(param_change_ctx* ctx)
{
    // Placed before the test for a change, so writing the same count again still requests a
    // rebuild.
    Ask_pattern_rebuild();
    if (ctx->flag == 0) return AOK;
    const int sg = ctx->dims->index[DIM_SG];
    const int c = ctx->dims->index[DIM_CP];
    Db_putval(0, rfcp_rotate_comp_enabl, sg);
    Set_rack_of_group(ctx);
    const int old_count = std::clamp<int>(Hook_old(ctx), 0, COMPRESSOR_UNLOADERS);
    const int new_count = std::clamp<int>(Hook_new(ctx), 0, COMPRESSOR_UNLOADERS);
    // At most one of the two loops does anything: from 1 to 3 unloaders allocates 2 and 3, from 3
    // to 1 frees them.
    for (int u = old_count + 1; u <= new_count; ++u) Db_putval(HOOK_ALLOC, rfcp_unld, sg, c, u);
    for (int u = new_count + 1; u <= old_count; ++u) Db_putval(HOOK_FREE, rfcp_unld, sg, c, u);
    // Equal shares, stored without a write (no hook, no forwarding), then counted.
    for (int u = 1; u <= new_count; ++u) {
        // The compressor itself counts as one share: two unloaders get 100 / 3 = 33 each and the
        // remaining 34 stays with the compressor. Percentages entered earlier are overwritten.
        // Going around the write spares a table rebuild per unloader; the single one below covers
        // them all.
        if (uint8_t* pct = Stored_byte(rfcp_unld_pct, sg, c, u)) *pct = uint8_t(100 / (new_count + 1));
    }
    Db_count_change(rfcp_unld_pct);
    Rebuild_sg_capacity_table(sg);
    return AOK;
}

int Rfcp_unld_pct_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    Ask_pattern_rebuild();
    Rebuild_sg_capacity_table(ctx->dims->index[DIM_SG]);
    return AOK;
}

// Keeps at most one inverter compressor per group: choosing a type for one compressor clears the
// type of the others. All inverter points are freed first, then only those the new type uses are
// allocated for the written compressor.
int Rfcp_inv_cntl_type_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    Ask_pattern_rebuild();
    const int sg = Set_rack_of_group(ctx);
    const int written = ctx->dims->index[DIM_CP];
    if (!sg) return AOK;
    bool cleared = false;
    // Runs to the group's maximum instead of the configured count, so inverter points beyond the
    // count are released too.
    for (int c = 1; c <= GROUP_COMPRESSORS; ++c) {
        for (uint16_t p : {rfcp_vfx_comp, rfcp_inv_reset, rfcp_inv_proof, rfcp_inv_fault, rfcp_inv_bypass, rfcp_inv_speed})
            Db_putval(HOOK_FREE, p, sg, c);
        // The type is cleared in storage because an ordinary write would run this hook again for
        // compressor c, and that run would clear the type just chosen for the written one.
        uint8_t* type = Stored_byte(rfcp_inv_cntl_type, sg, c);
        if (c != written && type && *type != 0) {
            *type = 0;
            cleared = true;
        }
    }
    if (cleared) Db_count_change(rfcp_inv_cntl_type);
    switch (Hook_new(ctx)) {
    case INVERTER_VO:
        for (uint16_t p : {rfcp_inv_reset, rfcp_inv_proof, rfcp_inv_fault, rfcp_inv_bypass, rfcp_inv_speed})
            Db_putval(HOOK_ALLOC, p, sg, written);
        break;
    case INVERTER_VFX:
        Db_putval(HOOK_ALLOC, rfcp_vfx_comp, sg, written);
        Db_putval(HOOK_ALLOC, rfcp_inv_bypass, sg, written);
        break;
    // Removing the inverter ends here and leaves rotation and manual patterns as they are.
    default: return AOK;
    }
    Db_putval(0, rfcp_rotate_comp_enabl, sg);
    Db_putval(0, refr_manual_patterns, sg);
    return AOK;
}

int Rfcp_oil_pump_cntl_enabl_hook(param_change_ctx* ctx)
{
    if (ctx->flag != 0) Rack_oil_pump_point(ctx->dims);
    return AOK;
}

int Rfcp_oil_fan_cntl_enabl_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    Rack_oil_fan_point(ctx->dims);
    Rack_oil_fan_temp_point(ctx->dims);
    return AOK;
}

int Rfcp_oil_htr_cntl_enabl_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    Rack_oil_heater_point(ctx->dims);
    Rack_oil_sump_temp_point(ctx->dims);
    return AOK;
}

int Rfcp_lockout_on_oil_fail_enabl_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int sg = Set_rack_of_group(ctx);
    if (!sg) return AOK;
    const int n = Compressors(sg);
    // The reset point exists only while lockout and oil monitoring are both on. Turning lockout on
    // without monitoring allocates nothing; Rfcp_oil_mntr_enabl_hook does it once monitoring
    // starts.
    if (Hook_new(ctx) == 0) {
        Each_compressor(HOOK_FREE, rfcp_oil_reset, sg, 1, n);
    } else if (Db_getval(rfcp_oil_mntr_enabl, sg) != 0) {
        Each_compressor(HOOK_ALLOC, rfcp_oil_reset, sg, 1, n);
    }
    return AOK;
}

int Rfcp_oil_mntr_digi_inp_enabl_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int sg = Set_rack_of_group(ctx);
    if (!sg) return AOK;
    const int kind = Hook_new(ctx);
    const int n = Compressors(sg);
    if (Db_getval(rfcp_oil_mntr_enabl, sg) != 0) {
        // The comparison selects the opposite point: for kind 0 it passes 1 and frees
        // rfcp_oil_mntr, for any other kind it passes 0 and frees rfcp_oil_psi.
        Each_compressor(HOOK_FREE, Oil_point(kind == 0), sg, 1, n);
        Each_compressor(HOOK_ALLOC, Oil_point(kind), sg, 1, n);
    }
    if (kind == OIL_INPUT_COPE) {
        // Goes through the lockout hook, which frees the reset points when lockout was on.
        Db_putval(0, rfcp_lockout_on_oil_fail_enabl, sg);
        Db_putval(1, rfcp_cope_oil_enabled);
    } else {
        Refresh_cope_oil();
    }
    return AOK;
}

int Rfcp_mntr_indv_dsch_temp_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int sg = Set_rack_of_group(ctx);
    if (!sg) return AOK;
    const int n = Compressors(sg);
    if (n == 0) return AOK;
    if (Hook_new(ctx) != 0) {
        Each_compressor(HOOK_ALLOC, rfcp_dsch_temp, sg, 1, n);
    } else {
        Each_compressor(HOOK_FREE, rfcp_dsch_temp, sg, 1, n);
        // Both stop settings are lost with the sensors; turning the monitoring on again does not
        // restore them.
        Db_putval(0, rfcp_stop_on_hi_dsch_tmp_enabl, sg);
        Db_putval(0, rfcp_stop_on_lo_dsch, sg);
    }
    return AOK;
}

int Rfcp_proof_type_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int sg = Set_rack_of_group(ctx);
    if (!sg) return AOK;
    const int n = Compressors(sg);
    const int old_type = Hook_old(ctx);
    const uint16_t old_point = Proof_point(old_type);
    const uint16_t new_point = Proof_point(Hook_new(ctx));
    // From type 1 to 3 each compressor gives up rfcp_inp and gets rfcp_bitz; from 3 to 0 it only
    // gives up rfcp_bitz, because a point of 0 skips the allocation.
    for (int c = 1; c <= n; ++c) {
        if (old_point) Db_putval(HOOK_FREE, old_point, sg, c);
        // Turning the module reset off frees every compressor's reset relay.
        if (old_type == PROOF_MODULE) Db_putval(0, rfcp_reset_bitz_enabl, sg);
        if (new_point) Db_putval(HOOK_ALLOC, new_point, sg, c);
        // Covers a reset that was enabled before the module type was chosen; enabling it later
        // allocates the relays from its own hook.
        if (new_point == rfcp_bitz && Db_getval(rfcp_reset_bitz_enabl, sg) != 0)
            Db_putval(HOOK_ALLOC, rfcp_bitzer_reset, sg, c);
    }
    return AOK;
}

int Rfcp_oil_mntr_enabl_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int sg = Set_rack_of_group(ctx);
    if (!sg) return AOK;
    // Done before the compressor count is tested, since the rack rules look at the group's type
    // and monitoring, not at its compressors. It also moves SG in the list, so the code below uses
    // the saved sg.
    Rack_oil_points(ctx->dims);
    const int n = Compressors(sg);
    if (n == 0) return AOK;
    if (Hook_new(ctx) != 0) {
        if (Db_getval(rfcp_lockout_on_oil_fail_enabl, sg)) Each_compressor(HOOK_ALLOC, rfcp_oil_reset, sg, 1, n);
        Each_compressor(HOOK_ALLOC, Oil_point(Db_getval(rfcp_oil_mntr_digi_inp_enabl, sg)), sg, 1, n);
    } else {
        // Both kinds of oil point are freed, whichever the digital input setting selects.
        for (uint16_t p : {rfcp_oil_reset, rfcp_oil_mntr, rfcp_oil_psi}) Each_compressor(HOOK_FREE, p, sg, 1, n);
        Db_putval(0, rfcp_lockout_on_oil_fail_enabl, sg);
        // This group may have been the last one monitoring with kind 2.
        Refresh_cope_oil();
    }
    return AOK;
}

int Rfcp_reset_bitz_enabl_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int sg = Set_rack_of_group(ctx);
    // A write of 0 from Rfcp_proof_type_hook also arrives here, and frees the relays of the whole
    // group at once.
    if (sg) Each_compressor(Point_op(Hook_new(ctx) != 0), rfcp_bitzer_reset, sg, 1, Compressors(sg));
    return AOK;
}

int Rfcp_clear_inv_bypass_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int sg = ctx->dims->index[DIM_SG];
    const int c = ctx->dims->index[DIM_CP];
    // A compressor without a bypass output has no override to release.
    if (Db_getval(rfcp_inv_bypass, sg, c) != 0) Db_putval(0, digi_override_status, rfcp_inv_bypass, sg, c);
    Db_putval(2, rfcp_inv_bypass_stat, sg, c);
    return AOK;
}

int Rfcp_max_pattern2_hook(param_change_ctx* ctx)
{
    if (ctx->flag != 0) Ask_pattern_rebuild();
    return AOK;
}

int Rfcp_clear_oil_lock_hook(param_change_ctx* ctx)
{
    // Tests the value and not the change flag, so a nonzero value written again clears the lock
    // again.
    if (Hook_new(ctx) == 0) return AOK;
    // A clear entered on a screen arrives outside the refrigeration walk: the flag to clear is
    // that of the written element's suction group, not of whatever group the walk left behind.
    const int sg = Hook_element_index(ctx, 0);
    // The range is checked before the group is narrowed to 8 bits and stored in the global.
    if (sg < 1 || sg > REFR_MAX_GROUPS) return AOK;
    // Clear_sg_flag takes its group from the global suction_group, so the global is switched for
    // the call and then put back; otherwise the walk would go on with the wrong group.
    const uint8_t walk_group = suction_group;
    suction_group = uint8_t(sg);
    Clear_sg_flag();
    suction_group = walk_group;
    return AOK;
}
