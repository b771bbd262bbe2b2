// The change hooks of racks and suction groups; see rack_hooks.h.
//
// Group-level hooks find their rack with Dimlist_set_rack; "each group of the rack" walks
// positions 1 to refr_num_of_sctn_grps_per_rack with dims[SG] set to the position's slot. All
// cascaded writes name their indexes explicitly, so they run their own hooks with their own
// dimension lists.
#include "hooks/rack_hooks.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "Database/db_access.h"
#include "Database/dim_index.h"
#include "hooks/compressor_hooks.h"
#include "hooks/hook_values.h"
#include "Database/pdef.h"
#include "Database/value_refusal.h"
#include "ids/field_phrases.h"
#include "kernel/refrigerant.h"
#include "kernel/shell.h"
#include "text/phrases.h"

namespace {

// Carries a changed rack or suction-group setting on to the settings, board points and history
// registrations that depend on it. The centre is the group count of a rack: its hook checks the
// site limit, then Remove_groups or Add_groups moves slots out of or into a table the racks share,
// and the rack itself comes with its first group and goes with its last. Many cascaded writes land
// in other hooks here, so their order matters. Helpers read the rack and group from dims[RK] and
// dims[SG], which callers must set first.
constexpr int REFRIGERANT_R22 = 3;
constexpr int FLOAT_DYNAMIC = 4;
constexpr int REBUILD_PATTERNS = 100;
constexpr int NODE_COUNT = 120;
constexpr int DESCRIPTION_SIZE = 16;

int Groups_of(int rk) { return Valid_rack(rk) ? Db_getval(refr_num_of_sctn_grps_per_rack, rk) : 0; }

// fn(sg) for each group of the rack in dims[RK], dims[SG] set to the group first.
template <class Fn>
void Each_group(dimension_list* d, Fn fn)
{
    // The count is read once, before the first call, so fn must not add or remove groups.
    // Afterwards dims[SG] holds the last position's slot, not the caller's group.
    const int n = Groups_of(d->index[DIM_RK]);
    for (int i = 1; i <= n; ++i) {
        const int sg = Dim_sg_slot(d, i);
        d->index[DIM_SG] = sg;
        if (Valid_group(sg)) fn(sg);
    }
}

void Register_group(bool on, uint16_t pnum, int sg) { Register_odp(Odp_op(on), pnum, sg); }

// Phase-loss inputs of the rack in dims[RK]: one per group (by_suction) or one for the rack.
void Phloss_points(dimension_list* d, bool by_suction, bool on)
{
    if (by_suction) {
        Each_group(d, [on](int sg) { Db_putval(Point_op(on), rfsg_phloss, sg); });
    } else {
        Db_putval(Point_op(on), rfrk_phloss, d->index[DIM_RK]);
    }
}

// Identifier checks: an identifier is the element's bytes up to the first NUL.
bool Id_equal(const uint8_t* a, const uint8_t* b, int size)
{
    // Bytes after a common NUL are ignored. Identifiers that fill the element without a NUL are
    // equal when all `size` bytes match.
    for (int i = 0; i < size; ++i) {
        if (a[i] != b[i]) return false;
        if (a[i] == 0) return true;
    }
    return true;
}

// The slot a new group takes: the first one above `last` that no rack holds, 5 when none is
// free.
int Next_free_slot(int last)
{
    const int pidx = Db_pidx(refr_sctn_grp_index);
    const uint8_t* table = pdef[pidx].value;
    const uint32_t cells = Pdef_element_count(pidx);
    // Slots up to 4 are looked up; 5 is returned without a look, so the caller must know
    // beforehand that a slot is free.
    for (int s = last + 1; s < SITE_GROUP_COUNT; ++s) {
        bool taken = false;
        for (uint32_t e = 0; e < cells && !taken; ++e) taken = table[e] == s;
        if (!taken) return s;
    }
    return SITE_GROUP_COUNT;
}

// Takes groups off from the highest position down, so the remaining positions keep their slots:
// going from 3 to 1 removes position 3, then 2. With the last group, the rack's own settings and
// sensors go too.
void Remove_groups(param_change_ctx* ctx, int rk, int old_count, int new_count)
{
    dimension_list* d = ctx->dims;
    uint8_t* rack_count = Stored_byte(refr_num_of_sctn_grps_per_rack, rk);
    // Lowered one group at a time, so that the hooks the removal runs see the rack shrink.
    *rack_count = uint8_t(old_count);
    for (int n = old_count; n > new_count; --n) {
        // The slot must be read now: the write to refr_sctn_grp_index below clears the position,
        // and sg is still needed after it.
        const int sg = Dim_sg_slot(d, n);
        d->index[DIM_SG] = sg;
        if (Valid_group(sg)) {
            Db_putdefault(rfsg_sctn_grps_id, sg);
            Db_putdefault(rfsg_edited_name, sg);
            // Written while the group still has its slot, because hooks such as
            // Rfsg_control_despht_hook look up the rack of the group.
            for (uint16_t p : {rfcp_oil_mntr_digi_inp_enabl, rfcp_num_of_comp, rfct_num_of_circuits,
                               rfsg_mntr_sctn_temp_enabl, rfsg_control_despht, rfsg_monitor_despht_temp,
                               rfcp_mntr_indv_dsch_temp, rfcp_proof_type})
                Db_putval(0, p, sg);
            for (uint16_t p : {rfsg_sctn_psi, rfsg_current_sctn_temp, rfsg_phloss}) Db_putval(HOOK_FREE, p, sg);
            Db_putval(Db_getval(refr_num_of_sctn_groups) - 1, refr_num_of_sctn_groups);
        }
        *rack_count = uint8_t(n - 1);
        Db_putval(0, refr_sctn_grp_index, rk, n);
        if (Valid_group(sg)) {
            for (uint16_t p : {rfsg_target_psi, rfsg_algo_reference, rfsg_temp_target, rfct_mlc_circuit,
                               rfct_mlc_case, rfsg_current_capacity})
                Register_group(false, p, sg);
        }
    }
    d->index[DIM_RK] = rk;
    // Two-stage control needs two groups. A change to 0 runs Refr_two_stage_cntl_enabl_hook, which
    // redoes the suction sensors but does not write the group count, so the cascade ends there.
    if (new_count < 2) Db_putval(0, refr_two_stage_cntl_enabl, rk);
    Rack_oil_points(d);
    // A forced write of 0 to a rack that had no groups removes nothing.
    if (new_count != 0 || old_count == 0) return;
    // From here on the rack has just lost its last group: a change from 2 to 0 gets here, one from
    // 2 to 1 does not.
    Db_putval(0, rfcd_cond_style, rk);
    Db_putval(1, rfcd_cntl_mthd, rk);
    Db_putval(0, refr_rack_exists, rk);
    Db_putval(0, refr_mntr_phloss_enabl, rk);
    Db_putval(Db_getval(refr_num_of_racks) - 1, refr_num_of_racks);
    Db_putval(0, rfcp_dsch_psi_sfty_enabl, rk);
    Db_putval(1, rfcd_cntl_sensor_type, rk);
    Db_putval(0, rfhr_cntl_enabl, rk);
    Db_putval(0, rfhr_num_of_stages, rk);
    // Must come after the write to rfcp_dsch_psi_sfty_enabl, whose hook allocates this same sensor
    // even when the new value is 0.
    Db_putval(HOOK_FREE, rfcd_dsch_psi, rk);
    // These sensors also serve the HVAC units, so they go only when the site has neither racks nor
    // units. The rack count was lowered above.
    if (Db_getval(refr_num_of_racks) == 0 && Db_getval(hvac_num_of_ahu) == 0) {
        Db_putval(HOOK_FREE, glob_outside_air_temp);
        Db_putval(HOOK_FREE, rfct_dry_bulb_temp);
        Db_putval(0, hvac_num_humi_sensors);
    }
}

// Works in two passes: the first gives the new positions their slots, the second sets up the
// groups in them. In between, a rack that had no groups gets its own defaults.
void Add_groups(param_change_ctx* ctx, int rk, int old_count, int new_count)
{
    dimension_list* d = ctx->dims;
    int letter = 0;
    if (old_count > 0) {
        int highest = 0;
        for (int n = 1; n <= old_count; ++n) {
            const int sg = Dim_sg_slot(d, n);
            if (Valid_group(sg)) {
                const int id = Db_getval(rfsg_sctn_grps_id, sg);
                if (id > highest) highest = id;
            }
        }
        // New identifiers continue after the highest one on this rack: 0 and 1 are followed by 2,
        // and 4 wraps to 0.
        letter = (highest + 1) % SITE_GROUP_COUNT;
    } else {
        Db_putval(Db_getval(refr_num_of_racks) + 1, refr_num_of_racks);
        Db_putval(1, refr_rack_exists, rk);
        Db_forceval(REFRIGERANT_R22, refr_refrigerant, rk);
    }
    Db_putval(REBUILD_PATTERNS, refr_rebuild_patterns);
    int slot = 0;
    for (int n = old_count + 1; n <= new_count; ++n) {
        // The search goes on upwards from the previous slot. If slots 1, 2 and 4 are held, two new
        // groups take 3 and 5. The limit check in the group count hook ensures that enough slots
        // are free.
        slot = Next_free_slot(slot);
        Db_putval(slot, refr_sctn_grp_index, rk, n);
        Db_putval(Db_getval(refr_num_of_sctn_groups) + 1, refr_num_of_sctn_groups);
    }
    if (old_count == 0) {
        if (Db_getval(refr_num_of_racks) == 1) {
            Db_putval(HOOK_ALLOC, rfct_dry_bulb_temp);
            Db_putval(HOOK_ALLOC, glob_outside_air_temp);
            if (Db_getval(hvac_num_humi_sensors) < 1) Db_putval(1, hvac_num_humi_sensors);
        }
        Db_forceval(1, refr_mntr_phloss_enabl, rk);
        Db_forceval(0, rfcp_dsch_psi_sfty_enabl, rk);
        Db_putval(0, rfhr_cntl_enabl, rk);
        Db_putval(0, rfhr_num_of_stages, rk);
        Db_forceval(1, rfcd_cntl_sensor_type, rk);
        Db_forceval(1, rfcd_cntl_mthd, rk);
    }
    for (int n = old_count + 1; n <= new_count; ++n) {
        const int sg = Dim_sg_slot(d, n);
        d->index[DIM_RK] = rk;
        d->index[DIM_SG] = sg;
        if (!Valid_group(sg)) continue;
        Db_forceval(letter, rfsg_sctn_grps_id, sg);
        Db_putval(1, rfcp_num_of_comp, sg);
        Db_putval(0, rfct_num_of_circuits, sg);
        Db_forceval(0, rfcp_type, sg);
        Db_putval(1, rfcp_oil_mntr_enabl, sg);
        // Set before Sg_suction_temp_point below, which reads it: with 1 the temperature sensor is
        // allocated whatever the two-stage settings are.
        Db_forceval(1, rfsg_mntr_sctn_temp_enabl, sg);
        for (uint16_t p : {rfsg_control_despht, rfsg_monitor_despht_temp, rfcp_mntr_indv_dsch_temp, rfcp_proof_type})
            Db_forceval(0, p, sg);
        Sg_suction_psi_point(d);
        Sg_suction_temp_point(d);
        letter = (letter + 1) % SITE_GROUP_COUNT;
        Register_group(true, rfsg_target_psi, sg);
        Register_group(true, rfsg_current_capacity, sg);
        // A reused slot may still hold a floating type, because Remove_groups does not write
        // rfsg_float_on_type. Type 4 registers the two MLC values, another nonzero type the target
        // temperature.
        const int float_type = Db_getval(rfsg_float_on_type, sg);
        if (float_type == FLOAT_DYNAMIC) {
            Register_group(true, rfct_mlc_circuit, sg);
            Register_group(true, rfct_mlc_case, sg);
        } else if (float_type != 0) {
            Register_group(true, rfsg_temp_target, sg);
        }
        if (Db_getval(refr_mntr_phloss_enabl, rk) && Db_getval(refr_phloss_by_suction, rk))
            Db_putval(HOOK_ALLOC, rfsg_phloss, sg);
    }
}

}  // namespace

// Functions that read dims[RK] need this call first. Callers that ignore the result rely on the
// Valid_group test in those functions.
int Set_rack_of_group(param_change_ctx* ctx)
{
    Dimlist_set_rack(ctx);
    const int sg = ctx->dims->index[DIM_SG];
    return Valid_group(sg) ? sg : 0;
}

int Refrigerant_max_sat_temp(int refrigerant)
{
    struct limit {
        const char* name;
        int temp;
    };
    static constexpr limit limits[] = {{"R12", 155}, {"R22", 117}, {"R134a", 146}, {"R404A", 104}, {"R502", 110}};
    const refrigerant_rec* row = Refrigerant_row(refrigerant);
    if (row) {
        // Names are compared, not row numbers, so the order of the two tables does not matter. The
        // match is exact, and an unlisted name gets 100.
        for (const limit& l : limits)
            if (std::strcmp(row->name, l.name) == 0) return l.temp;
    }
    return 100;
}

// Decides from the current settings alone, so it can be called again after a change to one of
// them. Both dims[RK] and dims[SG] must be set, and neither is changed.
void Sg_suction_psi_point(dimension_list* d)
{
    const int rk = d->index[DIM_RK];
    const int sg = d->index[DIM_SG];
    if (!Valid_group(sg)) return;
    // With the low side's shutdown on suction pressure, both groups of a two-stage rack measure
    // it whatever they control on: the low side its own, and the high side the one the shutdown
    // reads (the low side stops on its high side's suction pressure).
    const bool on = Db_getval(rfsg_cntl_sensor_type, sg) == 0 ||
                    (Groups_of(rk) > 1 && Db_getval(refr_two_stage_cntl_enabl, rk) &&
                     Db_getval(rfcp_shut_lo_on_sctn_psi_enabl, rk));
    Db_putval(Point_op(on), rfsg_sctn_psi, sg);
}

void Sg_suction_temp_point(dimension_list* d)
{
    const int rk = d->index[DIM_RK];
    const int sg = d->index[DIM_SG];
    if (!Valid_group(sg)) return;
    // The two-stage clause applies only to the high side (rfsg_low_side 0). Groups_of is tested
    // first, so the rack settings are not read for an invalid rack.
    const bool on = Db_getval(rfsg_mntr_sctn_temp_enabl, sg) != 0 ||
                    (Groups_of(rk) > 1 && Db_getval(refr_two_stage_cntl_enabl, rk) &&
                     Db_getval(rfsg_low_side, sg) == 0 && Db_getval(rfcp_shut_lo_on_sctn_tmp_enabl, rk));
    Db_putval(Point_op(on), rfsg_current_sctn_temp, sg);
}

int Refr_num_of_sctn_groups_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const bool on = Hook_new(ctx) != 0;
    Register_odp(Odp_op(on), rfct_inside_dewpoint);
    Register_odp(Odp_op(on), glob_calculated_dewpoint);
    return AOK;
}

int Refr_two_stage_cntl_enabl_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    dimension_list* d = ctx->dims;
    const int rk = d->index[DIM_RK];
    if (Hook_new(ctx) != 0) {
        // This runs the group count hook, which adds missing groups or removes surplus ones. The
        // slots are read afterwards, since position 1 may have had none.
        Db_putval(2, refr_num_of_sctn_grps_per_rack, rk);
        const int first = Dim_sg_slot(d, 1);
        if (Valid_group(first)) Db_putval(1, rfsg_low_side, first);
    }
    // Runs for both directions of the change, as the sensor rules depend on two-stage control.
    // Where position 2 has no valid slot, the point functions just return.
    for (int n = 1; n <= 2; ++n) {
        d->index[DIM_RK] = rk;
        d->index[DIM_SG] = Dim_sg_slot(d, n);
        Sg_suction_psi_point(d);
        Sg_suction_temp_point(d);
    }
    return AOK;
}

int Refr_refrigerant_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    Db_putfval(float(Refrigerant_max_sat_temp(Hook_new(ctx))), rfcd_max_sat_temp_sp, ctx->dims->index[DIM_RK]);
    return AOK;
}

int Refr_mntr_phloss_enabl_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    dimension_list* d = ctx->dims;
    const int rk = d->index[DIM_RK];
    if (Hook_new(ctx) == 0) {
        // Switching off frees both kinds of input, so the result does not depend on how
        // refr_phloss_by_suction was set.
        Phloss_points(d, false, false);
        Phloss_points(d, true, false);
        Db_putval(0, refr_shut_on_phloss_enabl, rk);
        Db_putval(0, refr_phloss_by_suction, rk);
    } else {
        Phloss_points(d, Db_getval(refr_phloss_by_suction, rk) != 0, true);
    }
    return AOK;
}

int Refr_phloss_by_suction_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    dimension_list* d = ctx->dims;
    // The old kind is freed first. A change from 0 to 1 frees rfrk_phloss and, with monitoring on,
    // allocates rfsg_phloss for the groups.
    Phloss_points(d, Hook_old(ctx) != 0, false);
    if (Db_getval(refr_mntr_phloss_enabl, d->index[DIM_RK])) Phloss_points(d, Hook_new(ctx) != 0, true);
    return AOK;
}

int Refr_racks_id_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int rk = ctx->dims->index[DIM_RK];
    const pdef_rec& rec = pdef[ctx->pidx];
    const uint8_t* id = Hook_new_bytes(ctx);
    const uint8_t c = id[0];
    if (c == 0) return Groups_of(rk) > 0 ? VAL : AOK;
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return VAL;
    for (int r = 1; r <= RACK_COUNT; ++r) {
        // A rack that does not exist may still hold an identifier, which must not block its reuse.
        // The rack's own entry is skipped too.
        if (r == rk || Db_getval(refr_rack_exists, r) == 0) continue;
        if (Id_equal(id, rec.value + (r - 1) * rec.esize, rec.esize)) return VAL;
    }
    return AOK;
}

int Refr_num_of_sctn_grps_per_rack_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int rk = ctx->dims->index[DIM_RK];
    const int old_count = Hook_old(ctx);
    const int new_count = Hook_new(ctx);
    if (!Valid_rack(rk)) {
        Note_hook_refusal("there is no rack %d", rk);
        return VAL;
    }
    // With 4 groups on the site, 1 of them on this rack, 3 are elsewhere: a new count of 2 fits
    // and 3 is refused.
    const int elsewhere = Db_getval(refr_num_of_sctn_groups) - old_count;
    if (elsewhere + new_count > SITE_GROUP_COUNT) {
        Note_hook_refusal("a site holds at most %d suction groups and %d of them are on other racks: rack %d may "
                          "have %d at most",
                          SITE_GROUP_COUNT, elsewhere, rk, SITE_GROUP_COUNT - elsewhere);
        return VAL;
    }
    // Equal counts can come from a forced write; Remove_groups then skips its loop and takes no
    // group off.
    if (new_count <= old_count) {
        Remove_groups(ctx, rk, old_count, new_count);
    } else {
        Add_groups(ctx, rk, old_count, new_count);
    }
    return AOK;
}

int Refr_manual_patterns_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int sg = ctx->dims->index[DIM_SG];
    if (Hook_new(ctx) != 0) {
        Rebuild_sg_capacity_table(sg);
    } else {
        Db_putval(0, rfcp_max_pattern2, sg);
    }
    Db_putval(REBUILD_PATTERNS, refr_rebuild_patterns);
    return AOK;
}

int Refr_case_lights_ovr_switch_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    // Value 0 has neither input, 1 and 2 the on input, 3 the off input and 4 both. Each of these
    // cases writes both references, so the previous value does not matter.
    switch (Hook_new(ctx)) {
    case 0:
        Db_putval(HOOK_FREE, refr_case_lights_on);
        Db_putval(HOOK_FREE, refr_case_lights_off);
        break;
    case 1:
    case 2:
        Db_putval(HOOK_ALLOC, refr_case_lights_on);
        Db_putval(HOOK_FREE, refr_case_lights_off);
        break;
    case 3:
        Db_putval(HOOK_ALLOC, refr_case_lights_off);
        Db_putval(HOOK_FREE, refr_case_lights_on);
        break;
    case 4:
        Db_putval(HOOK_ALLOC, refr_case_lights_on);
        Db_putval(HOOK_ALLOC, refr_case_lights_off);
        break;
    default: break;
    }
    return AOK;
}

int Refr_pack_enable_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int rk = ctx->dims->index[DIM_RK];
    if (Hook_new(ctx) != 0) {
        Db_putval(HOOK_ALLOC, rfgn_pack, rk);
        // The allocation puts a node into rfgn_pack, so it is read back. Outside 1 to 120 there is
        // no node to describe, and the enable still stands.
        const int node = Db_getval(rfgn_pack, rk);
        if (node < 1 || node > NODE_COUNT) return AOK;
        char text[DESCRIPTION_SIZE + 1] = {};
        // A description already on the node is kept; an empty one gets the default, such as "Pack
        // 2" for rack 2.
        Db_gets(text, octl_description, node, 1);
        if (text[0] != 0) return AOK;
        // The phrase "Pack" of the user's language and the rack number, cut to the element.
        std::snprintf(text, DESCRIPTION_SIZE, "%s %d", Get_phrase_lang(FPH_Pack, ctx->language), rk);
        Db_puts(text, octl_description, node, 1);
    } else {
        // Read before the reference is freed: the free overwrites it, and the description could no
        // longer be found.
        const int node = Db_getval(rfgn_pack, rk);
        if (node >= 1 && node <= NODE_COUNT) Db_puts("", octl_description, node, 1);
        Db_putval(HOOK_FREE, rfgn_pack, rk);
    }
    return AOK;
}

int Refr_shut_on_digital_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    Db_putval(Point_op(Hook_new(ctx) != 0), rfrk_digi_shutdown, ctx->dims->index[DIM_RK]);
    return AOK;
}

int Rfsg_cntl_sensor_type_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    Set_rack_of_group(ctx);
    Sg_suction_psi_point(ctx->dims);
    return AOK;
}

int Rfsg_mntr_sctn_temp_enabl_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int sg = Set_rack_of_group(ctx);
    Sg_suction_temp_point(ctx->dims);
    if (sg && Hook_new(ctx) == 0 && Db_getval(rfsg_despht_sensor, sg) == 2) Db_putval(0, rfsg_despht_sensor, sg);
    return AOK;
}

int Rfsg_monitor_despht_temp_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int sg = Set_rack_of_group(ctx);
    if (sg) Db_putval(Point_op(Hook_new(ctx) != 0), rfsg_despht_temp, sg);
    return AOK;
}

int Rfsg_yxo_use_suct_float_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    Db_putval(Hook_new(ctx) != 0 ? FLOAT_DYNAMIC : 0, rfsg_float_on_type, ctx->dims->index[DIM_SG]);
    return AOK;
}

int Rfsg_float_on_type_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int sg = Set_rack_of_group(ctx);
    if (!sg) return AOK;
    const int type = Hook_new(ctx);
    // Type 4 registers the MLC values and rfsg_algo_reference, types 1 to 3 rfsg_temp_target and
    // rfsg_algo_reference, type 0 none. All four are written on a change, so the old type is not
    // needed.
    const bool dynamic = type == FLOAT_DYNAMIC;
    const bool floating = type >= 1 && type <= FLOAT_DYNAMIC;
    Register_group(floating && !dynamic, rfsg_temp_target, sg);
    Register_group(dynamic, rfct_mlc_circuit, sg);
    Register_group(dynamic, rfct_mlc_case, sg);
    Register_group(floating, rfsg_algo_reference, sg);
    return AOK;
}

int Rfsg_low_side_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int sg = Set_rack_of_group(ctx);
    if (!sg) return AOK;
    dimension_list* d = ctx->dims;
    const int rk = d->index[DIM_RK];
    const int first = Dim_sg_slot(d, 1);
    // The write may name either group, so the other is position 2 for the first and position 1
    // otherwise. With a single group, the other slot is not valid and is passed over below.
    const int other = sg == first ? Dim_sg_slot(d, 2) : first;
    if (Valid_group(other) && other != sg) Db_putval(Hook_new(ctx) == 0 ? 1 : 0, rfsg_low_side, other);
    // The sensors the low side's shutdown reads belong to the high side: they follow the swap.
    for (int g : {sg, other}) {
        d->index[DIM_RK] = rk;
        d->index[DIM_SG] = g;
        Sg_suction_psi_point(d);
        Sg_suction_temp_point(d);
    }
    // Restores the group of the write, since the loop ended on the other one.
    d->index[DIM_SG] = sg;
    return AOK;
}

int Rfsg_control_despht_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int sg = Set_rack_of_group(ctx);
    if (!sg) return AOK;
    const bool on = Hook_new(ctx) != 0;
    for (uint16_t p : {rfsg_despht_in, rfsg_despht_out, rfsg_despht_relay}) Db_putval(Point_op(on), p, sg);
    // Control and monitoring exclude each other: this write's hook frees the monitoring sensor.
    // Switching control off does not bring monitoring back.
    if (on) Db_forceval(0, rfsg_monitor_despht_temp, sg);
    return AOK;
}

int Rfsg_close_evaps_status_hook(param_change_ctx* ctx)
{
    if (ctx->flag != 0) Notify_param_change(ctx);
    return AOK;
}

int Rfsg_night_setbk_digi_enabl_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int sg = Set_rack_of_group(ctx);
    if (sg) Db_putval(Point_op(Hook_new(ctx) != 0), rfsg_digi_night_setbk, sg);
    return AOK;
}

int Rfcp_shut_lo_on_sctn_psi_enabl_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    // The groups are all redone, not only the low side, because the pressure rule covers both
    // sides of a two-stage rack.
    Each_group(ctx->dims, [ctx](int) { Sg_suction_psi_point(ctx->dims); });
    return AOK;
}

int Rfcp_shut_lo_on_sctn_tmp_enabl_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    Each_group(ctx->dims, [ctx](int) { Sg_suction_temp_point(ctx->dims); });
    return AOK;
}

int Rfcp_dsch_psi_sfty_enabl_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    Db_putval(HOOK_ALLOC, rfcd_dsch_psi, ctx->dims->index[DIM_RK]);
    return AOK;
}
