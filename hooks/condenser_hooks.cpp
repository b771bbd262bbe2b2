// The change hooks of a rack's condenser, subcoolers, surge receiver and heat reclaim (see
// condenser_hooks.h).
#include "hooks/condenser_hooks.h"

#include <initializer_list>

#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "hooks/hook_contract.h"
#include "hooks/hook_indexes.h"
#include "history/ldp_config.h"
#include "refrigeration/condenser.h"

using namespace hook_idx;

namespace {

// Highest fan element; Unregister_fan_setpoints clears 1..12 whatever number of fans is set.
constexpr int MAX_FANS = 12;
// Range freed when averaging is set up anew, so sensors beyond the new count do not keep a point.
constexpr int AVG_SENSORS = 8;
constexpr int SPLIT_STAGES = 3;
constexpr int HR_STAGES = 2;
// The rfhr_type value whose stage reads a water temperature; a stage of another type gets
// rfhr_global_inp instead.
constexpr int32_t HR_WATER_HEATER = 5;

// The rack of the write (its first index).
int Rack(const param_change_ctx* ctx) { return Idx(ctx, 0); }

// These short forms take the rack first, while Db_putval and Db_forceval take the value first. The
// writing ones also drop the status, so code that must know whether a value was taken has to read
// it back.
int32_t Get(int rk, uint16_t pnum) { return Db_getval(pnum, rk); }
void Put(int rk, uint16_t pnum, int32_t v) { Db_putval(v, pnum, rk); }
void Force(int rk, uint16_t pnum, int32_t v) { Db_forceval(v, pnum, rk); }
// Points are allocated and freed by writing an operation code to the point's own parameter, not by
// a separate call.
void Point(int rk, uint16_t pnum, bool alloc) { Put(rk, pnum, alloc ? HOOK_ALLOC : HOOK_FREE); }
// Elements first..last of a [RK][n] parameter; nothing for an empty range.
void Elems(int rk, uint16_t pnum, int32_t first, int32_t last, int32_t v)
{
    // Elements count from 1, so a range starting lower is cut: 0..3 becomes 1..3.
    if (first < 1) first = 1;
    // Callers count on this. They pass "new + 1 .. old" without comparing the two, and an
    // unchanged count of 3 gives 4..3, which must write nothing.
    if (first > last) return;
    Db_putval(v, pnum, rk, RANGE, first, last);
}
void All(int rk, uint16_t pnum, int32_t v) { Db_putval(v, pnum, rk, ALL); }
void Reg(int rk, uint16_t pnum, bool on) { Register_odp(on ? ODP_REGISTER : ODP_UNREGISTER, pnum, rk); }
// Cuts and skips ranges just as Elems does, so points and registrations can be given the same
// limits.
void Reg_elems(int rk, uint16_t pnum, int32_t first, int32_t last, bool on)
{
    if (first < 1) first = 1;
    if (first > last) return;
    Register_odp(on ? ODP_REGISTER : ODP_UNREGISTER, pnum, rk, RANGE, first, last);
}
// Types 1 and 4 work with the psi set points and target; all other types work with the temperature
// ones.
bool Pressure_sensor(int32_t sensor) { return sensor == 1 || sensor == 4; }

// --- point rules ---

void Alloc_rack_discharge_psi(int rk) { Point(rk, rfcd_dsch_psi, true); }

// Several settings share this point, so none of their hooks may free it by itself. Each calls this
// rule, which looks at all of them and frees the point only when nobody needs it. A condenser of
// any style but 0 needs it with sensor type 0.
void Cond_dleg_temp_point(int rk)
{
    const bool need = Get(rk, rfcd_mntr_dleg_temp_sp) != 0 || Get(rk, rfsu_cntl_enabl) != 0 ||
                      Get(rk, rfcd_enable_zodiriruzoz) != 0 ||
                      (Get(rk, rfcd_cond_style) != 0 && Get(rk, rfcd_cntl_sensor_type) == 0);
    Point(rk, rfcd_dleg_temp, need);
}

// Shared in the same way: wanted by rfcd_spr_sensor_type, or by sensor type 4 on a condenser whose
// style is not 0.
void Cond_dleg_psi_point(int rk)
{
    const bool need = Get(rk, rfcd_spr_sensor_type) != 0 ||
                      (Get(rk, rfcd_cond_style) != 0 && Get(rk, rfcd_cntl_sensor_type) == 4);
    Point(rk, rfcd_dleg_psi, need);
}

// Level type 1 selects the digital point and 0 the analog one. The two rules below ask for
// different types, so at most one of the points is allocated; with the fill valve off, or a style
// other than 2, both are freed.
bool Evap_fill_with_level(int rk, int32_t level_type)
{
    return Get(rk, rfcd_cond_style) == 2 && Get(rk, rfcd_evap_fill_vlv_enabl) != 0 &&
           Get(rk, rfcd_evap_sump_lvl_type) == level_type;
}
void Evap_sump_digi_point(int rk) { Point(rk, rfcd_digi_evap_sump_lvl, Evap_fill_with_level(rk, 1)); }
void Evap_sump_anlg_point(int rk) { Point(rk, rfcd_anlg_evap_sump_lvl, Evap_fill_with_level(rk, 0)); }

// Clears the psi and the temperature kind over all fans, because the sensor type or the fan count
// may have changed since the set points were registered.
void Unregister_fan_setpoints(int rk)
{
    for (uint16_t p : {rfcd_fan_ci_sp, rfcd_fan_co_sp, rfcd_fan_ci_sp_dleg, rfcd_fan_co_sp_dleg})
        Reg_elems(rk, p, 1, MAX_FANS, false);
}

// The cut-in and cut-out set points of fans first..last, of the kind the sensor chooses.
void Reg_fan_setpoints(int rk, int32_t first, int32_t last, bool on)
{
    // Reads the stored sensor type. Cond_setpoint_registration does this choice itself, since it
    // may be handed a type to use instead.
    const bool psi = Pressure_sensor(Get(rk, rfcd_cntl_sensor_type));
    const uint16_t ci = psi ? rfcd_fan_ci_sp : rfcd_fan_ci_sp_dleg;
    Reg_elems(rk, ci, first, last, on);
    // Relies on each cut-out parameter being numbered directly after its cut-in parameter, for
    // both kinds. Renumbering them would register the wrong parameter without any error.
    Reg_elems(rk, uint16_t(ci + 1), first, last, on);
}

// Target registration of the air and evaporative styles.
void Style_target_registration(int rk)
{
    // Other methods have no target to record; they work with the set points of the single fans.
    if (Get(rk, rfcd_cntl_mthd) != 2) return;
    if (Pressure_sensor(Get(rk, rfcd_cntl_sensor_type))) {
        Reg(rk, rfcd_target_dsch_psi_sp, true);
    } else {
        Reg(rk, rfcd_target_temp, false);
    }
}

// Every point a drive type can use. Rfcd_inv_cntl_type_hook decides on each of them at every
// change, so nothing of the former type stays allocated; a new drive point must be added here.
constexpr uint16_t drive_points[7] = {rfcd_vfx_cond, rfcd_inv_reset, rfcd_inv_bypass, rfcd_inv_run,
                                      rfcd_inv_proof, rfcd_inv_fault, rfcd_inv};

}  // namespace

// Makes the history registrations fit the sensor type and control method. It first drops both
// targets and all fan set points, then registers what the present settings use, so it can be
// called after any change without knowing the former state. A negative sensor or method means the
// stored one; a hook passes the value it was called with.
void Cond_setpoint_registration(int rk, int sensor, int method)
{
    if (sensor < 0) sensor = Get(rk, rfcd_cntl_sensor_type);
    if (method < 0) method = Get(rk, rfcd_cntl_mthd);
    Reg(rk, rfcd_target_dsch_psi_sp, false);
    Reg(rk, rfcd_target_temp, false);
    Unregister_fan_setpoints(rk);
    if (method != 2) {
        int32_t n = Get(rk, rfcd_num_of_fans);
        // Paired fans share one pair of set points: 6 paired fans register elements 1..3, unpaired
        // ones 1..6.
        if (Get(rk, rfcd_air_paired_fans) != 0) n /= 2;
        const uint16_t ci = Pressure_sensor(sensor) ? rfcd_fan_ci_sp : rfcd_fan_ci_sp_dleg;
        Reg_elems(rk, ci, 1, n, true);
        Reg_elems(rk, uint16_t(ci + 1), 1, n, true);
    } else if (Pressure_sensor(sensor)) {
        Reg(rk, rfcd_target_dsch_psi_sp, true);
        Reg(rk, rfcd_target_temp, false);
    } else {
        Reg(rk, rfcd_target_temp, true);
        Reg(rk, rfcd_target_dsch_psi_sp, false);
        // Types 2 and 3 also record rfcd_sat_dsch_temp next to the target; for the remaining
        // temperature types it is unregistered.
        Reg(rk, rfcd_sat_dsch_temp, sensor == 2 || sensor == 3);
    }
}

// Brings the points of both reclaim stages in line with the enable, the stage count and the stage
// types. It reads stored settings only, so three different hooks can call it.
void Heat_reclaim_points(int rk)
{
    // Stays 0 while reclaim is off, which makes the block at the end free the points of both
    // stages.
    int32_t n = 0;
    if (Get(rk, rfhr_cntl_enabl) != 0) {
        n = Get(rk, rfhr_num_of_stages);
        if (n == 0) {
            Put(rk, rfhr_num_of_stages, 1);  // its hook allocates the stage
            // The write above has come back into this function with one stage and set up its
            // points. Going on here with n still 0 would free them again.
            return;
        }
        // A larger stored count must not reach beyond the two stages there are.
        if (n > HR_STAGES) n = HR_STAGES;
        Elems(rk, rfhr_outp, 1, n, HOOK_ALLOC);
        for (int i = 1; i <= n; ++i) {
            // A stage has one input at a time: the water temperature for type 5, the global input
            // for the rest. Writing both keeps the pair exclusive when the type changes.
            const bool water = Db_getval(rfhr_type, rk, i) == HR_WATER_HEATER;
            Db_putval(water ? HOOK_ALLOC : HOOK_FREE, rfhr_water_temp, rk, i);
            Db_putval(water ? HOOK_FREE : HOOK_ALLOC, rfhr_global_inp, rk, i);
        }
    }
    if (n < HR_STAGES) {
        // With one stage this frees element 2, with none it frees 1..2.
        for (uint16_t p : {rfhr_outp, rfhr_global_inp, rfhr_water_temp}) Elems(rk, p, n + 1, HR_STAGES, HOOK_FREE);
    }
}

// --- hooks ---

int Rfcd_avg_cond_type_hook(param_change_ctx* ctx)
{
    // In this and the following hooks a flag of 0 means that nothing is to be done for the write;
    // no point, setting or registration may be touched before this test.
    if (ctx->flag == 0) return AOK;
    const int rk = Rack(ctx), i = Idx(ctx, 1);
    // Type 1 averages a temperature, anything else a pressure. The sensor always ends with one of
    // the two points.
    const bool temp = Hook_new(ctx) == 1;
    Db_putval(temp ? HOOK_ALLOC : HOOK_FREE, rfcd_avg_cond_temp, rk, i);
    Db_putval(temp ? HOOK_FREE : HOOK_ALLOC, rfcd_avg_cond_pres, rk, i);
    return AOK;
}

// Works in two steps: the first switch takes down what the old style used, the second sets up the
// new one. They must stay in this order, because styles share points and settings such as the fan
// count, rfcd_inv_run and the targets, and the first step would otherwise clear what the second
// has just set.
int Rfcd_cond_style_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int rk = Rack(ctx);
    // Averaging is not carried over from one style to another.
    Put(rk, rfcd_avg_cond_num, 0);
    Put(rk, rfcd_avg_cond_compare, 0);
    switch (Hook_old(ctx)) {
    case 1:
        // The count goes to 0 before the pairing is cleared. Rfcd_air_paired_fans_hook returns at
        // once without fans, but with fans left it would allocate their unpaired outputs again.
        Put(rk, rfcd_num_of_fans, 0);
        Put(rk, rfcd_air_paired_fans, 0);
        Put(rk, rfcd_air_split_valve_enabl, 1);
        Put(rk, rfcd_monitor_inlet_temp_enable, 0);
        Put(rk, rfcd_enable_zodiriruzoz, 0);
        // Freed after the settings, since the hook of rfcd_air_split_valve_enabl can allocate
        // these two points.
        Point(rk, rfcd_split_fan, false);
        Point(rk, rfcd_split_vlv, false);
        for (uint16_t p : {rfcd_split_fan_multi, rfcd_split_vlv_multi, rfcd_avg_cond_temp, rfcd_avg_cond_pres})
            All(rk, p, HOOK_FREE);
        Point(rk, rfcd_inv_run, false);
        Reg(rk, rfcd_target_dsch_psi_sp, false);
        Reg(rk, rfcd_target_temp, false);
        Unregister_fan_setpoints(rk);
        break;
    case 2:
        // The fan count is last in the list: clearing the pairing may allocate one output per fan,
        // and the count's hook then frees them.
        for (uint16_t p : {rfcd_air_paired_fans, rfcd_evap_louver_cntl_enabl, rfcd_evap_num_of_pumps,
                           rfcd_evap_dump_vlv_enabl, rfcd_evap_fill_vlv_enabl, rfcd_evap_sump_lvl_type,
                           rfcd_evap_water_flow_mntr, rfcd_evap_sump_enable, rfcd_num_of_fans})
            Put(rk, p, 0);
        // The points follow the settings here too, so whatever a setting's hook allocated on the
        // way is gone at the end.
        for (uint16_t p : {rfcd_inv_run, rfcd_evap_louver, rfcd_digi_evap_flow, rfcd_anlg_evap_flow,
                           rfcd_digi_evap_sump_lvl, rfcd_anlg_evap_sump_lvl})
            Point(rk, p, false);
        All(rk, rfcd_avg_cond_temp, HOOK_FREE);
        All(rk, rfcd_avg_cond_pres, HOOK_FREE);
        Elems(rk, rfcd_evap_pump_outp, 1, 2, HOOK_FREE);
        Elems(rk, rfcd_evap_pump_inp, 1, 2, HOOK_FREE);
        Reg(rk, rfcd_target_dsch_psi_sp, false);
        Reg(rk, rfcd_target_temp, false);
        Unregister_fan_setpoints(rk);
        for (uint16_t p : {rfcd_evap_louver_ci_sp, rfcd_evap_louver_co_sp, rfcd_evap_pump_ci_sp, rfcd_evap_pump_co_sp})
            Reg(rk, p, false);
        break;
    case 3:
        // These settings return to their defaults instead of 0; the registrations of both targets
        // are dropped afterwards.
        for (uint16_t p : {rfcd_wcc_ctrl_snsr_type, rfcd_target_dsch_psi_sp, rfcd_target_temp,
                           rfcd_wcc_ctrl_water_supply, rfcd_wcc_ctrl_cooling_tower})
            Db_putdefault(p, rk);
        Point(rk, rfcd_wcc_temp_valve, false);
        Reg(rk, rfcd_target_dsch_psi_sp, false);
        Reg(rk, rfcd_target_temp, false);
        break;
    default: break;
    }
    switch (Hook_new(ctx)) {
    case 0:
        // Without a condenser style there is no drive and no special target. Sensor type 1 is one
        // of those that need no dleg point.
        Force(rk, rfcd_inv_cntl_type, 0);
        Put(rk, rfcd_cntl_sensor_type, 1);
        Put(rk, rfcd_enable_hotgas_target, 0);
        Put(rk, rfcd_enable_htrclm_target, 0);
        Put(rk, rfcd_spr_sensor_type, 0);
        break;
    case 1:
        Put(rk, rfcd_cntl_mthd, 2);
        Put(rk, rfcd_inv_cntl_type, 1);
        Force(rk, rfcd_fan_style, 1);
        if (Get(rk, rfcd_air_split_valve_enabl) != 0) {
            // Method 0 is the single-stage split, which uses the two plain points and not the
            // multi-stage ones.
            Put(rk, rfcd_split_method, 0);
            Point(rk, rfcd_split_fan, true);
            Point(rk, rfcd_split_vlv, true);
        }
        // Put hides the status of the write above, so the drive type is read back before its run
        // point is allocated.
        if (Get(rk, rfcd_inv_cntl_type) != 0) Point(rk, rfcd_inv_run, true);
        Style_target_registration(rk);
        break;
    case 2:
        Put(rk, rfcd_cntl_mthd, 2);
        Put(rk, rfcd_inv_cntl_type, 1);
        Force(rk, rfcd_fan_style, 0);
        Put(rk, rfcd_air_paired_fans, 0);
        Force(rk, rfcd_evap_louver_cntl_enabl, 1);
        Put(rk, rfcd_evap_num_of_pumps, 2);
        for (uint16_t p : {rfcd_evap_dump_vlv_enabl, rfcd_evap_fill_vlv_enabl, rfcd_evap_sump_lvl_type,
                           rfcd_evap_water_flow_mntr})
            Force(rk, p, 0);
        Force(rk, rfcd_evap_sump_enable, 1);
        if (Get(rk, rfcd_inv_cntl_type) != 0) {
            Point(rk, rfcd_inv_run, true);
        } else {
            // Without a drive the first fan is switched by an output. It gets an input only in
            // monitor mode 0, where each fan has its own.
            Db_putval(HOOK_ALLOC, rfcd_fan_outp, rk, 1);
            if (Get(rk, rfcd_air_monitor_fans) == 0) Db_putval(HOOK_ALLOC, rfcd_fan_inp, rk, 1);
        }
        Point(rk, rfcd_evap_louver, true);
        // The set points are recorded only for a function that is on, judged by the stored value
        // and not by the one just written.
        if (Get(rk, rfcd_evap_louver_cntl_enabl) != 0) {
            Reg(rk, rfcd_evap_louver_ci_sp, true);
            Reg(rk, rfcd_evap_louver_co_sp, true);
        }
        if (Get(rk, rfcd_evap_num_of_pumps) != 0) {
            Reg(rk, rfcd_evap_pump_ci_sp, true);
            Reg(rk, rfcd_evap_pump_co_sp, true);
        }
        Style_target_registration(rk);
        break;
    case 3:
        Point(rk, rfcd_wcc_temp_valve, true);
        // One target is recorded, the one the stored sensor type works with: temperature when it
        // is not 0, psi when it is.
        Reg(rk, Get(rk, rfcd_wcc_ctrl_snsr_type) != 0 ? rfcd_target_temp : rfcd_target_dsch_psi_sp, true);
        break;
    default: break;
    }
    return AOK;
}

// Adjusts outputs by the difference between old and new count, but rebuilds all inputs, because
// their number also depends on the monitor mode. Paired fans have one output and one pair of set
// points for every two fans.
int Rfcd_num_of_fans_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int rk = Rack(ctx);
    const int32_t oldn = Hook_old(ctx), newn = Hook_new(ctx);
    // With method 2 the targets are recorded instead, so the fan set points must stay
    // unregistered.
    const bool registered = Get(rk, rfcd_cntl_mthd) != 2;
    // An odd count cannot be paired: writing 5 switches the pairing off, and the unpaired branch
    // below then applies.
    if (newn % 2 != 0) Put(rk, rfcd_air_paired_fans, 0);
    // Read after the pairing write, whose hook may change the monitor mode.
    const int32_t monitor = Get(rk, rfcd_air_monitor_fans);
    // Style 2 switches its fans one by one even if the pairing flag is set.
    const bool paired = Get(rk, rfcd_air_paired_fans) != 0 && Get(rk, rfcd_cond_style) != 2;
    int32_t limit;
    if (paired) {
        limit = 4;
        // From 4 to 8 fans the pairs go from 2 to 4, so outputs 3..4 are allocated. From 8 to 4
        // they are freed again.
        const int32_t o = oldn / 2, n = newn / 2;
        if (n > o) {
            Elems(rk, rfcd_fan_outp, o + 1, n, HOOK_ALLOC);
        } else {
            Elems(rk, rfcd_fan_outp, n + 1, o, HOOK_FREE);
        }
        All(rk, rfcd_fan_inp, HOOK_FREE);
        if (newn != 0) {
            // Mode 0 has an input for each fan, mode 1 one for each pair: 8 fans get 8 or 4
            // inputs. In other modes none is left.
            if (monitor == 0) Elems(rk, rfcd_fan_inp, 1, newn, HOOK_ALLOC);
            if (monitor == 1) Elems(rk, rfcd_fan_inp, 1, n, HOOK_ALLOC);
        }
        if (registered) {
            if (n > o) Reg_fan_setpoints(rk, o + 1, n, true);
            if (n < o) Reg_fan_setpoints(rk, n + 1, o, false);
        }
    } else {
        limit = 2;
        if (newn > oldn) {
            // From 3 to 5 fans only outputs 4..5 are allocated; the outputs of running fans are
            // not touched.
            Elems(rk, rfcd_fan_outp, oldn + 1, newn, HOOK_ALLOC);
            All(rk, rfcd_fan_inp, HOOK_FREE);
            // Unpaired fans have inputs in mode 0 only, as mode 1 counts pairs.
            if (monitor == 0) Elems(rk, rfcd_fan_inp, 1, newn, HOOK_ALLOC);
            if (registered) Reg_fan_setpoints(rk, oldn + 1, newn, true);
            return AOK;
        }
        // From 5 to 3 fans this frees outputs 4..5. An unchanged count gives an empty range and
        // leaves them alone.
        Elems(rk, rfcd_fan_outp, newn + 1, oldn, HOOK_FREE);
        All(rk, rfcd_fan_inp, HOOK_FREE);
        if (newn != 0 && monitor == 0) Elems(rk, rfcd_fan_inp, 1, newn, HOOK_ALLOC);
        if (registered) Reg_fan_setpoints(rk, newn + 1, oldn, false);
    }
    // Rotation needs enough fans to rotate: four when they switch in pairs (as the pairing hook
    // counts them), two when they switch one by one.
    if (Get(rk, rfcd_auto_rotate) != 0 && newn < limit) Put(rk, rfcd_auto_rotate, 0);
    return AOK;
}

// Rebuilds the inputs from nothing: 6 fans get 6 inputs in mode 0, 3 in mode 1 and none in any
// other mode.
int Rfcd_air_monitor_fans_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int rk = Rack(ctx);
    const int32_t v = Hook_new(ctx), fans = Get(rk, rfcd_num_of_fans);
    All(rk, rfcd_fan_inp, HOOK_FREE);
    if (v == 0) Elems(rk, rfcd_fan_inp, 1, fans, HOOK_ALLOC);
    if (v == 1) Elems(rk, rfcd_fan_inp, 1, fans / 2, HOOK_ALLOC);
    return AOK;
}

// Moves the fans between one output per fan and one per pair. The old layout is freed completely
// before the new one is allocated, since the two overlap.
int Rfcd_air_paired_fans_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int rk = Rack(ctx);
    const int32_t n = Get(rk, rfcd_num_of_fans);
    if (n == 0) return AOK;
    const int32_t h = n / 2;
    const bool paired = Hook_new(ctx) != 0;
    // The range comes from the old pairing: 6 unpaired fans free 1..6 and then get 1..3; 6 paired
    // ones free 1..3 and then get 1..6. A single fan halves to 0, so the paired range is held at 1
    // to free its output.
    Elems(rk, rfcd_fan_outp, 1, Hook_old(ctx) != 0 ? (h < 1 ? 1 : h) : n, HOOK_FREE);
    if (paired) {
        Elems(rk, rfcd_fan_outp, 1, h, HOOK_ALLOC);
        // Fewer than four fans make one pair at most, which leaves nothing to rotate with.
        if (Get(rk, rfcd_auto_rotate) != 0 && n < 4) Put(rk, rfcd_auto_rotate, 0);
    } else {
        // The split valve and monitor mode 1 both go with paired fans, so they are switched off
        // with the pairing.
        Put(rk, rfcd_air_split_valve_enabl, 0);
        Elems(rk, rfcd_fan_outp, 1, n, HOOK_ALLOC);
        if (Get(rk, rfcd_air_monitor_fans) == 1) Put(rk, rfcd_air_monitor_fans, 0);
    }
    All(rk, rfcd_fan_inp, HOOK_FREE);
    // Read here and not earlier, because the branch above may just have changed mode 1 to 0.
    const int32_t monitor = Get(rk, rfcd_air_monitor_fans);
    if (monitor == 0 || monitor == 1) Elems(rk, rfcd_fan_inp, 1, paired && monitor == 1 ? h : n, HOOK_ALLOC);
    return AOK;
}

// The sensor type decides which pressure or temperature the condenser is controlled by. The hook
// allocates the sensor points, sets averaging, then corrects the method and finally the
// registrations.
int Rfcd_cntl_sensor_type_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int rk = Rack(ctx);
    const int32_t v = Hook_new(ctx);
    // The discharge pressure point is allocated for every sensor type, while the two dleg points
    // follow their shared rules.
    Alloc_rack_discharge_psi(rk);
    Cond_dleg_temp_point(rk);
    Cond_dleg_psi_point(rk);
    Put(rk, rfcd_avg_cond_compare, 0);
    // Type 3 averages two pressure sensors. Every other type starts without averaging and gives up
    // all averaging points.
    if (v == 3) {
        Put(rk, rfcd_avg_cond_num, 2);
        Elems(rk, rfcd_avg_cond_pres, 1, 2, HOOK_ALLOC);
    } else {
        Put(rk, rfcd_avg_cond_num, 0);
        Elems(rk, rfcd_avg_cond_temp, 1, AVG_SENSORS, HOOK_FREE);
        Elems(rk, rfcd_avg_cond_pres, 1, AVG_SENSORS, HOOK_FREE);
    }
    // Fan style 2 works with method 1 whatever the sensor. Otherwise types 2 and 3 demand method
    // 2, and the remaining types keep the method they find.
    if (Get(rk, rfcd_fan_style) == 2) {
        Put(rk, rfcd_cntl_mthd, 1);
    } else if (v == 2 || v == 3) {
        Put(rk, rfcd_cntl_mthd, 2);
    }
    // The hot gas target goes with the pressure types 1 and 4 only.
    if (v != 1 && v != 4) Put(rk, rfcd_enable_hotgas_target, 0);
    // Last, so that the -1 picks up the method as corrected above.
    Cond_setpoint_registration(rk, v, -1);
    return AOK;
}

int Rfcd_mntr_dleg_temp_sp_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    Cond_dleg_temp_point(Rack(ctx));
    return AOK;
}

int Rfcd_cntl_mthd_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int rk = Rack(ctx);
    const int32_t v = Hook_new(ctx);
    // A drive and its target mode go with method 2 only; leaving that method switches the drive
    // off and puts the target mode to 3.
    if (v != 2) {
        Put(rk, rfcd_inv_cntl_type, 0);
        Put(rk, rfcd_target_mode, 3);
    }
    Cond_setpoint_registration(rk, -1, v);
    return AOK;
}

int Rfcd_inv_cntl_type_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int rk = Rack(ctx);
    const int32_t v = Hook_new(ctx);
    for (uint16_t p : drive_points) {
        bool alloc = false;
        // Type 1 uses every drive point but rfcd_vfx_cond; type 2 uses rfcd_vfx_cond, the bypass
        // and the run point; type 0 uses none.
        if (v == 1) alloc = p != rfcd_vfx_cond;
        if (v == 2) alloc = p == rfcd_vfx_cond || p == rfcd_inv_bypass || p == rfcd_inv_run;
        Point(rk, p, alloc);
    }
    // Target mode 2 cannot stay without a drive and falls back to 3. Other modes are kept.
    if (v == 0 && Get(rk, rfcd_target_mode) == 2) Put(rk, rfcd_target_mode, 3);
    return AOK;
}

int Rfcd_air_split_valve_enabl_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int rk = Rack(ctx);
    if (Hook_new(ctx) == 0) {
        // Has to come before the frees: the hook of rfcd_split_method allocates the two plain
        // split points when it gets 0.
        Put(rk, rfcd_split_method, 0);
        Point(rk, rfcd_split_fan, false);
        Point(rk, rfcd_split_vlv, false);
        All(rk, rfcd_split_fan_multi, HOOK_FREE);
        All(rk, rfcd_split_vlv_multi, HOOK_FREE);
    } else if (Get(rk, rfcd_cond_style) == 1) {
        Point(rk, rfcd_split_fan, true);
        Point(rk, rfcd_split_vlv, true);
    }
    return AOK;
}

int Rfcd_avg_cond_num_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int rk = Rack(ctx);
    const int32_t n = Hook_new(ctx);
    Elems(rk, rfcd_avg_cond_temp, 1, AVG_SENSORS, HOOK_FREE);
    Elems(rk, rfcd_avg_cond_pres, 1, AVG_SENSORS, HOOK_FREE);
    if (n != 0) {
        // A new count starts every sensor as a pressure sensor, whatever it was before: 3 gives
        // types 1..3 the value 0 and allocates pressure points 1..3.
        Elems(rk, rfcd_avg_cond_type, 1, n, 0);
        Elems(rk, rfcd_avg_cond_pres, 1, n, HOOK_ALLOC);
    }
    return AOK;
}

int Rfcd_spr_sensor_type_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    Cond_dleg_psi_point(Rack(ctx));
    return AOK;
}

// The outside humidity point has no rack index; all racks and air handlers share it. It may be
// freed only when no air handler monitors humidity and no rack compares, so both loops search
// until the first one that needs it.
int Rfcd_avg_cond_compare_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    bool need = Hook_new(ctx) != 0;
    const int32_t ahus = Db_getval(hvac_num_of_ahu);
    for (int ah = 1; ah <= ahus && !need; ++ah) need = Db_getval(hvdh_mntr_outside_humidity, ah) != 0;
    for (int rk = 1; rk <= 5 && !need; ++rk) need = Db_getval(rfcd_avg_cond_compare, rk) == 1;
    Db_putval(need ? HOOK_ALLOC : HOOK_FREE, hvdh_outside_humidity);
    return AOK;
}

int Rfcd_auto_rotate_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0 || Hook_new(ctx) != 0) return AOK;
    const int rk = Rack(ctx);
    // lead_cond_fan counts racks from 0. The check keeps a rack outside 1..5 from writing beyond
    // the array; switching rotation off makes fan 1 the lead again.
    if (rk >= 1 && rk <= 5) lead_cond_fan[rk - 1] = 1;
    return AOK;
}

namespace {

// Common body for settings whose point exists exactly while the setting is not 0. It must not be
// used where a second setting needs the same point.
int Point_follows(param_change_ctx* ctx, uint16_t point)
{
    if (ctx->flag == 0) return AOK;
    Point(Rack(ctx), point, Hook_new(ctx) != 0);
    return AOK;
}

}  // namespace

int Rfcd_monitor_inlet_temp_enable_hook(param_change_ctx* ctx) { return Point_follows(ctx, rfcd_inlet_temp); }

int Rfcd_split_sensor_hook(param_change_ctx* ctx)
{
    // Going back to sensor 0 does not restore the override; only choosing another sensor switches
    // it off.
    if (ctx->flag == 0 || Hook_new(ctx) == 0) return AOK;
    Put(Rack(ctx), rfcd_air_split_psi_ovrd_enabl, 0);
    return AOK;
}

// Works as a command: the value written is not looked at, so writing 0 releases the bypass as
// well.
int Rfcd_clear_inv_bypass_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int rk = Rack(ctx);
    // A condenser without a bypass output has no override to release.
    if (Db_getval(rfcd_inv_bypass, rk) != 0) Db_putval(0, digi_override_status, rfcd_inv_bypass, rk);
    Put(rk, rfcd_inv_bypass_stat, 2);
    return AOK;
}

// Each style brings its own fan count: 1 for style 0, 6 for style 1, 2 for style 2. Setting a
// style therefore replaces a count entered before.
int Rfcd_fan_style_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int rk = Rack(ctx);
    const int32_t v = Hook_new(ctx);
    if (v == 2) {
        Put(rk, rfcd_cntl_mthd, 1);
        Put(rk, rfcd_num_of_fans, 2);
        Put(rk, rfcd_air_paired_fans, 0);
    } else {
        const int32_t sensor = Get(rk, rfcd_cntl_sensor_type);
        // The same demand as in Rfcd_cntl_sensor_type_hook: sensor types 2 and 3 need method 2,
        // which a former style 2 had changed to 1.
        if (sensor == 2 || sensor == 3) Put(rk, rfcd_cntl_mthd, 2);
        if (v == 0) Put(rk, rfcd_num_of_fans, 1);
        if (v == 1) Put(rk, rfcd_num_of_fans, 6);
    }
    // Comes after the method, count and pairing, all of which it reads back. Six unpaired fans
    // with a method other than 2 have set points 1..6 registered.
    Cond_setpoint_registration(rk, -1, -1);
    return AOK;
}

int Rfcd_target_mode_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0 || Hook_new(ctx) != 1) return AOK;
    // Target mode 1 excludes a drive. The drive's hook changes only target mode 2, so the mode
    // just written stays.
    Put(Rack(ctx), rfcd_inv_cntl_type, 0);
    return AOK;
}

// Switches between the plain pair of split points (method 0) and the multi-stage ones: two stages
// for methods 1 and 2, three for method 3. Either side frees the other's points first.
int Rfcd_split_method_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int rk = Rack(ctx);
    const int32_t v = Hook_new(ctx);
    if (v == 0) {
        All(rk, rfcd_split_fan_multi, HOOK_FREE);
        All(rk, rfcd_split_vlv_multi, HOOK_FREE);
        Point(rk, rfcd_split_fan, true);
        Point(rk, rfcd_split_vlv, true);
    } else if (v >= 1 && v <= 3) {
        Put(rk, rfcd_air_split_drop_fans, 0);
        Point(rk, rfcd_split_fan, false);
        Point(rk, rfcd_split_vlv, false);
        // Freeing all stages first drops the third one when method 3 is followed by 1 or 2.
        All(rk, rfcd_split_fan_multi, HOOK_FREE);
        All(rk, rfcd_split_vlv_multi, HOOK_FREE);
        const int32_t stages = v == 3 ? SPLIT_STAGES : 2;
        Elems(rk, rfcd_split_fan_multi, 1, stages, HOOK_ALLOC);
        Elems(rk, rfcd_split_vlv_multi, 1, stages, HOOK_ALLOC);
    }
    // Only a change that starts from method 0 fills in the set points; switching among 1, 2 and 3
    // keeps the values entered.
    if (Hook_old(ctx) == 0) {
        // First multi-stage split: its set points start from these.
        static constexpr float discharge_psi[SPLIT_STAGES] = {80.0f, 60.0f, 40.0f};
        static constexpr float ambient_temp[SPLIT_STAGES] = {52.0f, 42.0f, 32.0f};
        const bool discharge = Get(rk, rfcd_split_sensor) == 1;
        // All three stages are filled even when the method uses two, so a later change to method 3
        // finds a value for the third.
        for (int i = 0; i < SPLIT_STAGES; ++i) {
            if (discharge) {
                Db_putfval(discharge_psi[i], rfcd_multi_split_psi, rk, i + 1);
            } else {
                Db_putfval(ambient_temp[i], rfcd_multi_split_temp, rk, i + 1);
            }
        }
        if (discharge) {
            Db_putfval(10.0f, rfcd_split_psi_deadband, rk);
        } else {
            Db_putfval(4.0f, rfcd_air_split_amb_diffl_sp, rk);
        }
    }
    return AOK;
}

// Settles three shared or dependent points: discharge pressure and the two dleg ones by their
// rules, and rfcd_spr_valve directly by the new value.
int Rfcd_enable_zodiriruzoz_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int rk = Rack(ctx);
    Alloc_rack_discharge_psi(rk);
    Cond_dleg_temp_point(rk);
    Cond_dleg_psi_point(rk);
    if (Hook_new(ctx) != 0) {
        Put(rk, rfcd_enable_bleed_split, 0);
        Point(rk, rfcd_spr_valve, true);
    } else {
        Point(rk, rfcd_spr_valve, false);
        Put(rk, rfcd_enable_bleed, 0);
        // Clearing this runs Rfcd_spr_sensor_type_hook, which judges rfcd_dleg_psi again. The call
        // above still saw the old sensor type and may have kept the point.
        Put(rk, rfcd_spr_sensor_type, 0);
    }
    return AOK;
}

int Rfcd_enable_bleed_hook(param_change_ctx* ctx) { return Point_follows(ctx, rfcd_bleed_valve); }
int Rfcd_enable_bleed_split_hook(param_change_ctx* ctx) { return Point_follows(ctx, rfcd_bleed_valve); }

int Rfcd_wcc_ctrl_water_supply_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int rk = Rack(ctx);
    const bool on = Hook_new(ctx) != 0;
    // Alternate pumps, flow monitoring and the cooling tower all need the water supply. Their own
    // hooks free pump 2, the flow point and the tower points.
    if (!on) {
        Put(rk, rfcd_wcc_use_alt_pumps, 0);
        Db_putdefault(rfcd_wcc_alt_pump_interval, rk);
        Put(rk, rfcd_wcc_mntr_water_flow, 0);
        Put(rk, rfcd_wcc_ctrl_cooling_tower, 0);
    }
    // Only pump 1 is handled here; pump 2 belongs to Rfcd_wcc_use_alt_pumps_hook.
    Db_putval(on ? HOOK_ALLOC : HOOK_FREE, rfcd_wcc_pump_ctrl, rk, 1);
    Db_putval(on ? HOOK_ALLOC : HOOK_FREE, rfcd_wcc_pump_ctrl_proof, rk, 1);
    return AOK;
}

int Rfcd_wcc_mntr_water_in_temp_hook(param_change_ctx* ctx) { return Point_follows(ctx, rfcd_wcc_water_in_temp); }
int Rfcd_wcc_mntr_water_out_temp_hook(param_change_ctx* ctx) { return Point_follows(ctx, rfcd_wcc_water_out_temp); }
int Rfcd_wcc_mntr_water_flow_hook(param_change_ctx* ctx) { return Point_follows(ctx, rfcd_wcc_water_flow); }

int Rfcd_wcc_use_alt_pumps_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int rk = Rack(ctx);
    const int32_t op = Hook_new(ctx) != 0 ? HOOK_ALLOC : HOOK_FREE;
    Db_putval(op, rfcd_wcc_pump_ctrl, rk, 2);
    Db_putval(op, rfcd_wcc_pump_ctrl_proof, rk, 2);
    // Cleared in both directions, so pump 2 starts from status 0 whenever it is added again.
    Db_putval(0, rfcd_evap_pump_status, rk, 2);
    return AOK;
}

int Rfcd_wcc_mntr_dsch_temp_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int rk = Rack(ctx);
    if (Hook_new(ctx) != 0) {
        Point(rk, rfcd_cond_temp, true);
    } else if (Get(rk, rfcd_wcc_ctrl_snsr_type) != 1) {
        Point(rk, rfcd_cond_temp, false);
    }
    return AOK;
}

int Rfcd_evap_louver_cntl_enabl_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int rk = Rack(ctx);
    const bool on = Hook_new(ctx) != 0;
    Point(rk, rfcd_evap_louver, on);
    Reg(rk, rfcd_evap_louver_ci_sp, on);
    Reg(rk, rfcd_evap_louver_co_sp, on);
    return AOK;
}

// Swaps control between temperature (1) and discharge pressure. The target of the side given up
// returns to its default and is unregistered, so only the target in use is recorded.
int Rfcd_wcc_ctrl_snsr_type_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int rk = Rack(ctx);
    if (Hook_new(ctx) == 1) {
        Point(rk, rfcd_cond_temp, true);
        Point(rk, rfcd_dsch_psi, false);
        // The hook of this setting frees rfcd_cond_temp only when the stored sensor type is not 1.
        Put(rk, rfcd_wcc_mntr_dsch_temp, 0);
        Db_putdefault(rfcd_target_dsch_psi_sp, rk);
        Reg(rk, rfcd_target_dsch_psi_sp, false);
        Reg(rk, rfcd_target_temp, true);
    } else {
        Point(rk, rfcd_dsch_psi, true);
        Point(rk, rfcd_cond_temp, false);
        Db_putdefault(rfcd_target_temp, rk);
        Reg(rk, rfcd_target_temp, false);
        Reg(rk, rfcd_target_dsch_psi_sp, true);
    }
    return AOK;
}

int Rfcd_evap_num_of_pumps_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int rk = Rack(ctx);
    const int32_t oldn = Hook_old(ctx), newn = Hook_new(ctx);
    // Outputs and inputs go together: from 1 to 2 pumps element 2 of each is allocated, from 2 to
    // 0 elements 1..2 are freed.
    for (uint16_t p : {rfcd_evap_pump_outp, rfcd_evap_pump_inp}) {
        if (newn > oldn) Elems(rk, p, oldn + 1, newn, HOOK_ALLOC);
        if (newn < oldn) Elems(rk, p, newn + 1, oldn, HOOK_FREE);
    }
    // The set points belong to the rack and not to a pump, so they stay registered as long as one
    // pump is left.
    Reg(rk, rfcd_evap_pump_ci_sp, newn != 0);
    Reg(rk, rfcd_evap_pump_co_sp, newn != 0);
    return AOK;
}

int Rfcd_evap_dump_vlv_enabl_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int rk = Rack(ctx);
    if (Hook_new(ctx) != 0) {
        Point(rk, rfcd_evap_dump_vlv, true);
    } else {
        Point(rk, rfcd_evap_dump_vlv, false);
        // Scheduled dumping and dumping for freeze protection both need the valve and are switched
        // off with it.
        Put(rk, rfcd_evap_dump_vlv_sched_enabl, 0);
        Put(rk, rfcd_evap_dump_frzprot_enabl, 0);
    }
    return AOK;
}

int Rfcd_evap_fill_vlv_enabl_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int rk = Rack(ctx);
    // Both rules read the fill valve setting from the database, not from ctx.
    Evap_sump_digi_point(rk);
    Evap_sump_anlg_point(rk);
    Point(rk, rfcd_evap_fill_vlv, Hook_new(ctx) != 0);
    return AOK;
}

int Rfcd_evap_sump_lvl_type_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int rk = Rack(ctx);
    // Both rules run at each change: going from type 0 to 1 frees the analog point and allocates
    // the digital one, provided the fill valve is on.
    Evap_sump_digi_point(rk);
    Evap_sump_anlg_point(rk);
    return AOK;
}

int Rfcd_evap_water_flow_mntr_hook(param_change_ctx* ctx) { return Point_follows(ctx, rfcd_digi_evap_flow); }

int Rfcd_evap_sump_enable_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int rk = Rack(ctx);
    if (Hook_new(ctx) != 0) {
        Point(rk, Get(rk, rfcd_evap_sump_lvl_type) == 0 ? rfcd_anlg_evap_sump_lvl : rfcd_digi_evap_sump_lvl, true);
    } else {
        // The fill valve goes with the sump. Its hook judges the level points again, so they are
        // freed after this write.
        Put(rk, rfcd_evap_fill_vlv_enabl, 0);
        Point(rk, rfcd_anlg_evap_sump_lvl, false);
        Point(rk, rfcd_digi_evap_sump_lvl, false);
    }
    return AOK;
}

int Rfcd_evap_freeze_protect_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0 || Hook_new(ctx) != 0) return AOK;
    const int rk = Rack(ctx);
    // Both options are parts of freeze protection. Switching it on again does not bring them back.
    Put(rk, rfcd_evap_ovr_frzprot_hi_enabl, 0);
    Put(rk, rfcd_evap_dump_frzprot_enabl, 0);
    return AOK;
}

// No point, setting or registration depends on this count, so there is nothing to adjust.
int Rfcd_evap_fan_motor_cnt_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return AOK;
}

int Rfcd_wcc_ctrl_cooling_tower_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int rk = Rack(ctx);
    const bool on = Hook_new(ctx) != 0;
    // The settings are put back before the loop, which then decides the tower fan points whatever
    // the default of the fan control is. Clearing the spray frees its two points through its own
    // hook.
    if (!on) {
        Db_putdefault(rfcd_wcc_tower_fan_control, rk);
        Put(rk, rfcd_wcc_ctrl_tower_spray, 0);
    }
    for (uint16_t p : {rfcd_wcc_tower_sump_temp, rfcd_wcc_tower_fan, rfcd_wcc_tower_fan_proof}) Point(rk, p, on);
    return AOK;
}

// Each table names all nine fan and drive points, so a change from any control to any other leaves
// nothing behind. Points to free stand before those to allocate, so the old ones are given up
// first. A value other than 0, 1 or 2 changes nothing.
int Rfcd_wcc_tower_fan_control_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int rk = Rack(ctx);
    struct step {
        uint16_t pnum;
        bool alloc;
    };
    static constexpr step relay[] = {{rfcd_vfx_cond, false}, {rfcd_inv, false}, {rfcd_inv_reset, false},
                                     {rfcd_inv_bypass, false}, {rfcd_inv_run, false}, {rfcd_inv_proof, false},
                                     {rfcd_inv_fault, false}, {rfcd_wcc_tower_fan, true}, {rfcd_wcc_tower_fan_proof, true}};
    static constexpr step inverter[] = {{rfcd_wcc_tower_fan, false}, {rfcd_wcc_tower_fan_proof, false},
                                        {rfcd_vfx_cond, false}, {rfcd_inv, true}, {rfcd_inv_reset, true},
                                        {rfcd_inv_bypass, true}, {rfcd_inv_run, true}, {rfcd_inv_proof, true},
                                        {rfcd_inv_fault, true}};
    static constexpr step drive[] = {{rfcd_wcc_tower_fan, false}, {rfcd_wcc_tower_fan_proof, false},
                                     {rfcd_inv, false}, {rfcd_inv_reset, false}, {rfcd_inv_proof, false},
                                     {rfcd_inv_fault, false}, {rfcd_vfx_cond, true}, {rfcd_inv_run, true},
                                     {rfcd_inv_bypass, true}};
    const int32_t v = Hook_new(ctx);
    if (v == 0) for (const step& s : relay) Point(rk, s.pnum, s.alloc);
    if (v == 1) for (const step& s : inverter) Point(rk, s.pnum, s.alloc);
    if (v == 2) for (const step& s : drive) Point(rk, s.pnum, s.alloc);
    return AOK;
}

int Rfcd_wcc_ctrl_tower_spray_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int rk = Rack(ctx);
    const bool on = Hook_new(ctx) != 0;
    Point(rk, rfcd_wcc_tower_spray, on);
    Point(rk, rfcd_wcc_tower_spray_proof, on);
    return AOK;
}

int Rfsc_num_of_valves_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    // The first index of this parameter is not a rack, so the rack helpers are not used. From 1 to
    // 3 valves outputs 2..3 are allocated.
    const int sc = Idx(ctx, 0);
    const int32_t oldn = Hook_old(ctx), newn = Hook_new(ctx);
    if (newn > oldn) Db_putval(HOOK_ALLOC, rfsc_outp, sc, RANGE, oldn + 1, newn);
    if (newn < oldn) Db_putval(HOOK_FREE, rfsc_outp, sc, RANGE, newn + 1, oldn);
    return AOK;
}

int Rfsu_cntl_enabl_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int rk = Rack(ctx);
    // This enable is one of the reasons for rfcd_dleg_temp, so the shared rule decides whether the
    // point goes when the enable is cleared.
    Cond_dleg_temp_point(rk);
    Point(rk, rfsu_outp, Hook_new(ctx) != 0);
    return AOK;
}

int Rfsu_mntr_liq_lvl_type_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int rk = Rack(ctx);
    const int32_t v = Hook_new(ctx);
    // Type 1 has the digital input, type 0 the analog one, any other type neither. The input not
    // wanted is freed before the other is allocated.
    if (v == 1) {
        Point(rk, rfsu_liq_lvl_anlg_inp, false);
        Point(rk, rfsu_liq_lvl_digi_inp, true);
    } else {
        Point(rk, rfsu_liq_lvl_digi_inp, false);
        Point(rk, rfsu_liq_lvl_anlg_inp, v == 0);
    }
    return AOK;
}

int Rfhr_cntl_enabl_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int rk = Rack(ctx);
    // The heat reclaim target of the condenser has no meaning without heat reclaim.
    if (Hook_new(ctx) == 0) Put(rk, rfcd_enable_htrclm_target, 0);
    Heat_reclaim_points(rk);
    return AOK;
}

int Rfhr_num_of_stages_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    const int rk = Rack(ctx);
    // The stages affected by the change start as water heaters. Their type is written before the
    // points are worked out, as it decides which input each stage gets.
    Elems(rk, rfhr_type, Count_change_first(ctx), Count_change_last(ctx), HR_WATER_HEATER);
    Heat_reclaim_points(rk);
    return AOK;
}

int Rfhr_type_hook(param_change_ctx* ctx)
{
    if (ctx->flag == 0) return AOK;
    // A type change concerns one stage, but the points of the whole rack are worked out again from
    // the stored settings.
    Heat_reclaim_points(Rack(ctx));
    return AOK;
}
