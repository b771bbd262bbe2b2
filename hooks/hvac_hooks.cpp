// Change hooks of the HVAC configuration; see hvac_hooks.h.
//
// An air handler's control method decides which points, node addresses and relay slots belong
// to it. Relay slots of the CT controller (methods 4, 5; `hvac_ct_stage_rly`): cooling stage k
// k + 1, dehumidification k + 7, heating k + 13, auxiliary heat k + 17, damper 1, air flow 23.
// Of the rooftop controller (method 2; `rtc_ro_config`): fan 1, damper 2, dehumidification 3,
// cooling stage k k + 2, auxiliary heat k + 5, CO2 output 5, night mode 8.
#include "hooks/hvac_hooks.h"

#include <cstring>
#include <initializer_list>

#include "Database/db_access.h"
#include "hooks/hook_contract.h"
#include "hooks/hook_support.h"
#include "hooks/hook_util.h"
#include "Database/pnum.h"
#include "history/ldp_config.h"
#include "ids/message_phrases.h"
#include "kernel/ui_effects.h"
#include "network/network.h"
#include "text/phrases.h"

namespace {

// Zone sensors go when a control method no longer uses them. Their count's limits (1 to 5) are
// those of an entry, which a write of 0 would fail with the sensors left allocated: the sensors
// are freed and the count is stored directly.
void Drop_zone_sensors(int ah)
{
    // The old count is the only record here of how many sensors to free, so it is read before it
    // is overwritten. With a count of 0 the loop does nothing.
    const int32_t old = Db_getval(hvac_num_zone_sensors, ah);
    for (int s = 1; s <= old; ++s) Db_putval(HOOK_FREE, hvac_zone_temp, ah, s);
    Store_direct(hvac_num_zone_sensors, 0, ah);
}

// Values of hvac_cntl_mthd. Methods 0 and 1 have no name here; Undo_method and Set_up_method treat
// them as one pair.
constexpr int ROOFTOP = 2, PACKAGED = 3, CT_FIRST = 4, CT_LAST = 5, CARRIER = 6, GENERIC = 7;
constexpr int32_t MAX_ROOFTOP_DELAY = 15;
constexpr int CO2_SENSOR = 9;
constexpr int SENSOR_INPUTS = 8;
// A mask, not a bit number: it is tested and removed with bitwise operators.
constexpr int32_t CO2_LOCKOUT_BIT = 8;
constexpr int RACKS = 5;
// Hvcr_setpoint_enable_hook divides it by 10 and writes 3276.7 when the setpoint is switched off.
constexpr int32_t NO_SETPOINT = 32767;  // tenths: the largest stored value
constexpr int OVERLAP_BOX_KIND = 10;
constexpr int CT_AIR_FLOW_RELAY = 23;
// Allocated together by Set_up_method and freed together by Undo_method, so a number added here
// takes part in both.
constexpr uint16_t PACKAGED_POINTS[] = {3890, 3891, 3892, 3893, 3894, 3895};

int Method(int ah) { return Db_getval(hvac_cntl_mthd, ah); }
bool Is_ct(int m) { return m == CT_FIRST || m == CT_LAST; }

void Point(int32_t op, uint16_t pnum, int ah) { Db_putval(op, pnum, ah); }
void Points(int32_t op, uint16_t pnum, int ah, int first, int last)
{
    // The guard lets callers pass a stage count straight in as `last`: with 0 stages the range
    // 1..0 is empty and nothing is written.
    if (first >= 1 && last >= first) Db_putval(op, pnum, ah, RANGE, first, last);
}
void All_points(int32_t op, uint16_t pnum, int ah) { Db_putval(op, pnum, ah, ALL); }
// The elements between the old and the new count take the count's operation.
void Changed_points(param_change_ctx* ctx, uint16_t pnum, int ah)
{
    Points(Count_change_op(ctx), pnum, ah, Count_change_first(ctx), Count_change_last(ctx));
}
// Relay slots first..last of a CT controller := 0.
void Clear_ct_relays(int ah, int first, int last)
{
    // Callers pass the slot after the last stage kept, which can lie past the group's end. With 6
    // cooling stages the range is 8..7, and nothing is cleared.
    if (first <= last) Db_putval(0, hvac_ct_stage_rly, ah, RANGE, first, last);
}
// The rooftop relay slots of stages between the old and the new count: set when the count
// grew, cleared when it shrank.
void Rooftop_stage_relays(param_change_ctx* ctx, int ah, int offset)
{
    const int32_t n = Hook_new(ctx), o = Hook_old(ctx);
    // At most one of the two loops runs. With offset 2, going from 1 to 3 cooling stages sets
    // slots 5 and 4; going back from 3 to 1 clears the same two.
    for (int32_t k = o; k > n; --k) Db_putval(0, rtc_ro_config, ah, k + offset);
    for (int32_t k = n; k > o; --k) Db_putval(1, rtc_ro_config, ah, k + offset);
}

bool Any_unit_set(uint16_t pnum)
{
    // Units above the configured count are not looked at, so a flag left on a removed unit does
    // not count. With no units the answer is false.
    const int units = Db_getval(hvac_num_of_ahu);
    for (int ah = 1; ah <= units; ++ah)
        if (Db_getval(pnum, ah) != 0) return true;
    return false;
}

bool Any_si_type(int ah, int32_t type)
{
    // Relies on the eight sensor input types having consecutive parameter numbers, starting at
    // rtc_si1_type_cfg.
    for (int n = 0; n < SENSOR_INPUTS; ++n)
        if (Db_getval(uint16_t(rtc_si1_type_cfg + n), ah) == type) return true;
    return false;
}

void Clear_co2_lockout(int ah)
{
    // Removes one bit and keeps the others: 12 becomes 4. Without the bit nothing is written.
    const int32_t v = Db_getval(hvdm_amb_lockout_enable, ah);
    if (v & CO2_LOCKOUT_BIT) Db_putval(v & ~CO2_LOCKOUT_BIT, hvdm_amb_lockout_enable, ah);
}

void Release_co2_sensor(int ah)
{
    // Only input 2 is given back, as it is the one Claim_co2_sensor assigns. A CO2 sensor
    // configured on another input stays, but the lockout bit is cleared in either case.
    if (Db_getval(rtc_si2_type_cfg, ah) == CO2_SENSOR) Db_putdefault(rtc_si2_type_cfg, ah);
    Clear_co2_lockout(ah);
}

// Sensor input 2 becomes the CO2 sensor unless an input is one already.
void Claim_co2_sensor(int ah)
{
    if (!Any_si_type(ah, CO2_SENSOR)) Db_putval(CO2_SENSOR, rtc_si2_type_cfg, ah);
}

void Stop_target_adjust_on(int ah, int32_t input)
{
    // Target adjustment that works from a different input is left running. Callers pass 1 for the
    // heating and cooling sensor choice and 2 for the damper's CO2 control.
    if (Db_getval(rtc_target_adjust_enable, ah) != 0 && Db_getval(rtc_target_adjust_input, ah) == input)
        Db_putval(0, rtc_target_adjust_enable, ah);
}

void Dewpoint_registration(int ah)
{
    const int32_t type = Db_getval(hvdh_type, ah), method = Db_getval(hvdh_cntl_mthd, ah);
    // A unit above the configured count comes out as off, so a removed air handler is
    // unregistered. The result depends on the control method, the dehumidification type and its
    // control method, so the hook of each of these calls this function again.
    const bool on = ah <= Db_getval(hvac_num_of_ahu) && Method(ah) != ROOFTOP && (type == 1 || type == 3) &&
                    (method == 1 || method == 2);
    Register_odp(on ? ODP_REGISTER : ODP_UNREGISTER, hvdh_calculated_dewpoint, ah);
}

void Rooftop_dehum_type(int ah)
{
    if (Method(ah) != ROOFTOP) return;
    // Folds two parameters into one controller value: the sensor choice as it is for method 0,
    // plus 4 for method 1, so choice 2 becomes 2 or 6. Other methods leave the controller value
    // alone.
    const int32_t v = Db_getval(hvdh_sensor_use, ah), method = Db_getval(hvdh_cntl_mthd, ah);
    if (method == 0) Db_putval(v, rtc_init_dehum_ctrl_type, ah);
    if (method == 1) Db_putval(v + 4, rtc_init_dehum_ctrl_type, ah);
}

// Coil temperatures of the cooling stages, unless freeze protection is of type 1.
void Coil_rule(int32_t op, int ah)
{
    const int n = Db_getval(hvcl_num_of_cool_stages, ah);
    // Under type 1 the points belong to freeze protection and must survive a change of fan type;
    // Hvcl_frzprot_cntl_type_hook allocates and frees them then.
    if (n != 0 && Db_getval(hvcl_frzprot_cntl_type, ah) != 1) Points(op, hvcl_coil_temp, ah, 1, n);
}

void Warn_if_targets_overlap(int ah)
{
    // Compares each cooling target with each heating target until one pair overlaps, so a single
    // box appears however many pairs do. It only warns; the new value stands.
    const int c = Db_getval(hvcl_num_of_cool_stages, ah);
    const int h = Db_getval(hvht_num_of_htrm_stages, ah);
    const int x = Db_getval(hvht_num_of_aux_heat_stages, ah);
    const bool rooftop = Method(ah) == ROOFTOP;
    const float cool_band = Db_getfval(hvcl_target_deadband, ah), heat_band = Db_getfval(hvht_target_deadband, ah);
    bool overlap = false;
    for (int i = 1; i <= c && !overlap; ++i) {
        const float cool = Db_getfval(hvcl_target, ah, i);
        for (int j = 1; j <= x && !overlap; ++j) {
            const float aux = Db_getfval(hvht_aux_target, ah, j);
            // The rooftop comparison takes the deadbands off first. Cooling at 74 with band 2 and
            // auxiliary heat at 73 with band 1 give 72 >= 72, an overlap, although 73 is below 74.
            overlap = rooftop ? aux - heat_band >= cool - cool_band : aux >= cool;
        }
        // Not run for a rooftop unit, whose check covers auxiliary heat alone. An overlap found in
        // the loop above also ends this one at once.
        for (int j = 1; j <= h && !overlap && !rooftop; ++j) overlap = Db_getfval(hvht_target, ah, j) >= cool;
    }
    if (overlap) ui_effects.box(OVERLAP_BOX_KIND, nullptr, Get_phrase(MPH_WARNING_Target_temperature_for), nullptr);
}

int Target_changed(param_change_ctx* ctx)
{
    if (Hook_changed(ctx)) Warn_if_targets_overlap(Hook_ah(ctx));
    return AOK;
}

int Rooftop_delay(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    // The limit is inclusive: 15 is accepted and 16 gives VAL. Under other control methods this
    // hook sets no limit.
    return Method(Hook_ah(ctx)) == ROOFTOP && Hook_new(ctx) > MAX_ROOFTOP_DELAY ? VAL : AOK;
}

// For parameters that need no reaction here. Their hooks must still exist, because the catalogue
// links each hook by name.
int Nothing(param_change_ctx*) { return AOK; }

int Alloc_night_override(param_change_ctx* ctx)
{
    // The point has no air handler index: the override hooks of cooling, heating and
    // dehumidification all allocate this same one.
    if (Hook_changed(ctx)) Db_putval(HOOK_ALLOC, hvac_nsetbk_override);
    return AOK;
}

// Night setback enable: one schedule and the rooftop's offset copied, or both cleared.
int Setback_enable(param_change_ctx* ctx, uint16_t scheds, uint16_t offset, uint16_t init_offset)
{
    if (!Hook_changed(ctx)) return AOK;
    const int ah = Hook_ah(ctx);
    if (Hook_new(ctx) == 1) {
        // Any value other than 1 takes the other branch, which clears both the schedule count and
        // the controller's offset.
        Db_putval(1, scheds, ah);
        Db_putfval(Db_getfval(offset, ah), init_offset, ah);
    } else {
        Db_putval(0, scheds, ah);
        Db_putval(0, init_offset, ah);
    }
    return AOK;
}

// A stored tenths value copied as a float.
int Copy_tenths(param_change_ctx* ctx, uint16_t target)
{
    // A stored 25 is written as 2.5, because Db_putfval takes the value in whole units.
    if (Hook_changed(ctx)) Db_putfval(float(Hook_new(ctx)) / 10.0f, target, Hook_ah(ctx));
    return AOK;
}

int Setback_sched_type(param_change_ctx* ctx, uint16_t on, uint16_t off)
{
    if (Hook_changed(ctx)) Reset_sched_times(ctx, on, off);
    return AOK;
}

// Proof inputs of a stage group: allocated for every configured stage, or all freed.
int Use_proofs(param_change_ctx* ctx, uint16_t inputs, uint16_t count)
{
    // There is no test for a change, so writing the same value again repeats the operation.
    // Switching off frees the whole array instead of stages 1 to the count, so nothing beyond the
    // current count stays allocated.
    const int ah = Hook_ah(ctx);
    if (Hook_new(ctx) != 0)
        Points(HOOK_ALLOC, inputs, ah, 1, Db_getval(count, ah));
    else
        All_points(HOOK_FREE, inputs, ah);
    return AOK;
}

// A monitored outside point shared by every air handler: kept while any of them uses it.
int Shared_point(param_change_ctx* ctx, uint16_t flag, uint16_t point, bool also)
{
    if (!Hook_changed(ctx)) return AOK;
    // `also` stands for a user outside the air handlers. If unit 2 switches its flag off while
    // unit 3 still has it set, the point stays allocated.
    const bool used = Hook_new(ctx) != 0 || Any_unit_set(flag) || also;
    Db_putval(used ? HOOK_ALLOC : HOOK_FREE, point);
    return AOK;
}

void Reset_for_method(int ah)
{
    static constexpr uint16_t counts[] = {hvcl_num_of_cool_stages, hvcl_num_precond_coils, hvht_num_of_htrm_stages,
                                          hvht_num_of_aux_heat_stages, hvdh_num_stages, hvdm_damper_enabled,
                                          hvac_mntr_phloss_enabl, rtc_oi_3_type_config, rtc_oi_4_type_config};
    // Goes through ordinary writes, so that the hook of a count that falls to 0 can give back the
    // points and relay slots of its stages.
    for (uint16_t p : counts) Db_putval(0, p, ah);
    static constexpr uint16_t configs[] = {rtc_si_config, rtc_oi_config, rtc_ro_config, hvcr_si_config, hvcr_oi_config};
    for (uint16_t p : configs) Db_putval(0, p, ah, ALL);
}

void Undo_method(int ah, int32_t old)
{
    if (old == ROOFTOP) {
        Point(HOOK_FREE, rtc_addr, ah);
        // The order matters: a change to fan type 0 makes Hvfn_fan_type_hook allocate hvfn_outp
        // and hvfn_inp. Freeing them before this write would leave them allocated after the method
        // is gone.
        Db_putval(0, hvfn_fan_type, ah);
        Point(HOOK_FREE, hvfn_outp, ah);
        Point(HOOK_FREE, hvfn_inp, ah);
        Db_putval(0, rtc_target_adjust_enable, ah);
    } else if (old == PACKAGED) {
        Drop_zone_sensors(ah);
        Db_putval(0, hvac_num_cond_fans, ah);
        Db_putval(0, hvfn_shtdwn_on_smoke_detect, ah);
        // These points are freed here by number, as no count or type parameter written in this
        // branch stands for them.
        for (uint16_t p : PACKAGED_POINTS) Point(HOOK_FREE, p, ah);
        for (uint16_t p : {hvcl_cool_stages_outp, hvcl_cool_stages_inp, hvcl_coil_temp, hvcl_liq_temp})
            All_points(HOOK_FREE, p, ah);
        // As for the rooftop, the fan type goes to 0 before the two fan points are freed, because
        // its hook allocates them.
        Db_putval(0, hvfn_fan_type, ah);
        Point(HOOK_FREE, hvfn_outp, ah);
        Point(HOOK_FREE, hvfn_inp, ah);
    } else if (Is_ct(old)) {
        // Walks the parameter numbers from almc_no_airflow up to and including almc_smoke_stat, so
        // whatever is numbered between them returns to its default too.
        for (uint16_t p = almc_no_airflow; p <= almc_smoke_stat; ++p) Db_putdefault(p, ah);
        Point(HOOK_FREE, hvac_ct_addr, ah);
    } else if (old == CARRIER) {
        Db_putdefault(almh_carrier, ah);
        Db_putdefault(almh_carrier_stat, ah);
        Point(HOOK_FREE, hvcr_addr, ah);
    } else if (old == GENERIC) {
        Point(HOOK_FREE, hvgn_addr, ah);
    } else if (old == 0 || old == 1) {
        for (uint16_t p : {hvac_num_retn_sensors, hvac_num_supp_sensors, hvht_aux_type, hvdh_type,
                           hvfn_shtdwn_on_smoke_detect})
            Db_putval(0, p, ah);
        Drop_zone_sensors(ah);
        Db_putval(1, hvcl_frzprot_cntl_type, ah);
        Db_putval(1, hvdh_cntl_mthd, ah);
        // The fan points are freed after this write for the same reason as above. The unit is left
        // with fan type 0 and no fan points, which Set_up_method has to allow for.
        Db_putval(0, hvfn_fan_type, ah);
        Point(HOOK_FREE, hvfn_outp, ah);
        Point(HOOK_FREE, hvfn_inp, ah);
        All_points(HOOK_FREE, hvcl_cool_stages_outp, ah);
        All_points(HOOK_FREE, hvcl_cool_stages_inp, ah);
    }
}

void Set_up_method(int ah, int32_t method)
{
    if (method == ROOFTOP) {
        Point(HOOK_ALLOC, rtc_addr, ah);
        // Slot 1 is the fan's relay. Reset_for_method has just cleared the whole relay
        // configuration, so it must be set again here.
        Db_putval(1, rtc_ro_config, ah, 1);
        // For a rooftop unit the hook of fan type 1 frees the fan and inverter points and
        // allocates none, as the fan runs from the controller's relay.
        Db_putval(1, hvfn_fan_type, ah);
        // A schedule count that is already configured is kept; only 0 is raised to 1.
        if (Db_getval(rtc_num_of_scheds, ah) == 0) Db_putval(1, rtc_num_of_scheds, ah);
    } else if (method == PACKAGED) {
        Db_putval(0, hvdh_cntl_mthd, ah);
        // Must follow the write of hvdh_cntl_mthd, whose hook sets this parameter to 3 when that
        // method changes.
        Db_putval(1, hvac_humi_cntl_method, ah);
        // Type 1 needs at least one stage. The stage count was reset to 0 before, so a change to
        // this type makes Hvht_aux_type_hook set it to 1.
        Db_putval(1, hvht_aux_type, ah);
        Db_putval(1, hvcl_frzprot_cntl_type, ah);
        Db_putval(1, hvac_num_zone_sensors, ah);
        for (uint16_t p : PACKAGED_POINTS) Point(HOOK_ALLOC, p, ah);
        Db_putval(1, hvfn_fan_type, ah);
        // A packaged unit has no proof inputs for its heating stages; the two stage count hooks
        // also leave them out for this method.
        All_points(HOOK_FREE, hvht_htrm_inp, ah);
        All_points(HOOK_FREE, hvht_aux_heat_inp, ah);
    } else if (Is_ct(method)) {
        Point(HOOK_ALLOC, hvac_ct_addr, ah);
    } else if (method == CARRIER) {
        Point(HOOK_ALLOC, hvcr_addr, ah);
    } else if (method == GENERIC) {
        Point(HOOK_ALLOC, hvgn_addr, ah);
    } else if (method == 0 || method == 1) {
        Db_putval(1, hvac_num_retn_sensors, ah);
        Db_putval(1, hvac_num_supp_sensors, ah);
        Db_putval(1, hvac_num_zone_sensors, ah);
        Db_forceval(1, hvfn_shtdwn_on_smoke_detect, ah);
        Db_forceval(1, hvcl_frzprot_cntl_type, ah);
        Db_forceval(1, hvdh_cntl_mthd, ah);
        // Forced because Undo_method can already have left the type at 0 with the fan points
        // freed. The hook has to run all the same to allocate them.
        Db_forceval(0, hvfn_fan_type, ah);
    }
}

}  // namespace

// ---- Air handlers, fans and cooling ----------------------------------------------------------

// Element 2 holds the password; a value written elsewhere is the entry to check against it.
// Writing the password itself changes it but never grants access.
int Hvac_h6_auth_hook(param_change_ctx* ctx)
{
    // This hook does not test for a change, so entering the same value a second time is checked
    // again.
    const int element = Hook_element_index(ctx, 0);
    if (element == 2) return AOK;
    // Read in place: the password never passes through a traced read.
    int32_t password = 0;
    // Elements count from 1 and take four bytes here, so element 2 starts at byte 4.
    std::memcpy(&password, pdef[ctx->pidx].value + 4, sizeof password);
    if (Hook_new(ctx) != password) return VAL;
    // The grant is recorded for the current user connection, not for the whole unit.
    Db_putval(1, hvac_h6_auth_ok, this_uconn);
    return AOK;
}

int Hvac_num_of_ahu_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    const int32_t n = Hook_new(ctx), o = Hook_old(ctx);
    // Going from 2 to 4 units sets up units 3 and 4 and leaves 1 and 2 untouched. The loop does
    // not run when the count falls.
    for (int i = o + 1; i <= n; ++i) {
        Db_putval(1, hvac_ahu_exists, i);
        // New units start with method 1. The forced write runs Hvac_cntl_mthd_hook, which does the
        // actual set-up of sensors and fan.
        Db_forceval(1, hvac_cntl_mthd, i);
        Db_forceval(1, hvfn_shtdwn_on_fire_alarm, i);
        Db_putval(0, hvdh_mntr_outside_humidity, i);
        Register_odp(ODP_REGISTER, hvac_status, i);
    }
    // The outside temperature points are shared by the units, so they are allocated once, with the
    // first air handler.
    if (n > o && o == 0) {
        Db_putval(HOOK_ALLOC, glob_outside_air_temp);
        Db_putval(HOOK_ALLOC, rfct_dry_bulb_temp);
        Db_putval(1, hvac_num_humi_sensors);
    }
    for (int i = n + 1; i <= o; ++i) {
        Db_putval(0, hvac_ahu_exists, i);
        Db_forceval(1, hvac_cntl_mthd, i);
        // Clearing the flag lets Shared_point give the fire alarm point back once no remaining
        // unit uses it. The outside humidity flag below works the same way.
        Db_putval(0, hvfn_shtdwn_on_fire_alarm, i);
        Db_putval(0, hvdh_mntr_outside_humidity, i);
        Db_puts("", hvac_unit_name, i);
        Register_odp(ODP_UNREGISTER, hvac_status, i);
        Db_putval(0, rtc_target_adjust_enable, i);
        // Undo_method drops the zone sensors only for methods 0, 1 and 3. This covers a unit that
        // had another method, and frees nothing when the count is already 0.
        Drop_zone_sensors(i);
    }
    // The refrigeration racks use these points too, so removing the last air handler frees them
    // only if no rack is configured.
    if (n < o && n == 0 && Db_getval(refr_num_of_racks) == 0) {
        Db_putval(HOOK_FREE, glob_outside_air_temp);
        Db_putval(HOOK_FREE, rfct_dry_bulb_temp);
        Db_putval(0, hvac_num_humi_sensors);
    }
    return AOK;
}

int Hvac_cntl_mthd_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    const int ah = Hook_ah(ctx);
    // The order is fixed: counts and relay slots first, then what only the old method used, then
    // the new method's points. Setting up earlier would let the undo free points that both methods
    // use, such as the fan's.
    Reset_for_method(ah);
    Undo_method(ah, Hook_old(ctx));
    // A unit being removed also gets a method write from Hvac_num_of_ahu_hook. This test keeps it
    // from being set up again after it has been undone.
    if (ah <= Db_getval(hvac_num_of_ahu)) Set_up_method(ah, Hook_new(ctx));
    // Comes last because setting up a method can change the dehumidification method that the
    // registration depends on.
    Dewpoint_registration(ah);
    return AOK;
}

int Hvac_unit_name_hook(param_change_ctx* ctx)
{
    // Only a unit with an allocated generic controller address has a board point to pass the name
    // on to.
    if (!Hook_changed(ctx) || Db_getval(hvgn_addr, Hook_ah(ctx)) == 0) return AOK;
    // Sixteen bytes go into a zeroed buffer of twenty, so the text is terminated even when the
    // name fills all sixteen.
    char name[20] = {};
    for (int i = 0; i < 16; ++i) name[i] = char(Hook_new_bytes(ctx)[i]);
    Db_puts(name, octl_name, hvgn_addr, DIMLIST, ctx->dims);
    return AOK;
}

int Hvac_num_phase_loss_monitors_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    // Makes the same range test as Points, which cannot be used here because this parameter has no
    // air handler index.
    const int32_t first = Count_change_first(ctx), last = Count_change_last(ctx);
    if (first >= 1 && last >= first) Db_putval(Count_change_op(ctx), hvac_mntr_phloss_real_point, RANGE, first, last);
    return AOK;
}

// The monitored point is freed rather than overwritten with 0, so that its slot is given back.
int Hvac_mntr_phloss_enabl_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx) || Hook_new(ctx) != 0) return AOK;
    const int ah = Hook_ah(ctx);
    // Shutdown on phase loss depends on the monitored point, so it is switched off before that
    // point goes.
    Db_putval(0, hvac_shtdwn_phloss_enabl, ah);
    Db_putval(HOOK_FREE, hvac_mntr_phloss, ah);
    return AOK;
}

int Hvac_use_cool_proofs_hook(param_change_ctx* ctx) { return Use_proofs(ctx, hvcl_cool_stages_inp, hvcl_num_of_cool_stages); }
int Hvac_use_heat_rclm_proofs_hook(param_change_ctx* ctx) { return Use_proofs(ctx, hvht_htrm_inp, hvht_num_of_htrm_stages); }
int Hvac_use_aux_heat_proofs_hook(param_change_ctx* ctx) { return Use_proofs(ctx, hvht_aux_heat_inp, hvht_num_of_aux_heat_stages); }

int Hvac_clht_sensor_use_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    const int32_t v = Hook_new(ctx);
    // With sensor choices 1, 2 and 4, target adjustment from input 1 is stopped; other choices
    // leave it running.
    if (v == 1 || v == 2 || v == 4) Stop_target_adjust_on(Hook_ah(ctx), 1);
    return AOK;
}

int Hvac_num_cond_fans_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    const int ah = Hook_ah(ctx);
    // Everything is freed first because the two settings differ in size. Going from 2 to 1 would
    // otherwise leave outputs 7 and 8 allocated.
    All_points(HOOK_FREE, hvac_cond_out, ah);
    All_points(HOOK_FREE, hvcl_liq_temp, ah);
    const int32_t fans = Hook_new(ctx);
    if (fans == 1 || fans == 2) {
        Points(HOOK_ALLOC, hvac_cond_out, ah, 1, fans == 1 ? 6 : 8);
        Points(HOOK_ALLOC, hvcl_liq_temp, ah, 1, 4);
    }
    return AOK;
}

int Hvfn_fan_type_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    const int ah = Hook_ah(ctx);
    const int m = Method(ah);
    const int32_t type = Hook_new(ctx);
    // Refused before any point is touched, so a rejected type leaves the allocation as it was.
    if ((type == 2 || type == 3) && m == 1) return VAL;
    static constexpr uint16_t fan[] = {hvfn_outp, hvfn_inp};
    static constexpr uint16_t speed[] = {hvfn_lo_speed, hvfn_hi_speed, hvfn_lo_speed_inp, hvfn_hi_speed_inp};
    static constexpr uint16_t inverter[] = {hvfn_inv_proof, hvfn_inv_fault, hvfn_inv_bypass,
                                            hvfn_inv_reset, hvfn_inv_run,   hvfn_inv_speed};
    auto all = [ah](int32_t op, const auto& points) {
        for (uint16_t p : points) Point(op, p, ah);
    };
    switch (type) {
    case 0:
        all(HOOK_FREE, speed);
        all(HOOK_FREE, inverter);
        Point(HOOK_FREE, hvfn_inv_vfx, ah);
        all(HOOK_ALLOC, fan);
        // Fan types 0 and 1 do not need the coil temperatures. Coil_rule still keeps them if
        // freeze protection is of type 1.
        Coil_rule(HOOK_FREE, ah);
        break;
    case 1:
        all(HOOK_FREE, fan);
        all(HOOK_FREE, inverter);
        Point(HOOK_FREE, hvfn_inv_vfx, ah);
        Coil_rule(HOOK_FREE, ah);
        // A rooftop unit gets no speed points at all. A packaged unit gets the two outputs but not
        // their proof inputs, which the next test leaves out.
        if (m != ROOFTOP) {
            Point(HOOK_ALLOC, hvfn_lo_speed, ah);
            Point(HOOK_ALLOC, hvfn_hi_speed, ah);
        }
        if (m != ROOFTOP && m != PACKAGED) {
            Point(HOOK_ALLOC, hvfn_lo_speed_inp, ah);
            Point(HOOK_ALLOC, hvfn_hi_speed_inp, ah);
        }
        break;
    case 2:
        Db_putval(0, hvfn_lockout_enable, ah);
        all(HOOK_FREE, speed);
        Point(HOOK_FREE, hvfn_inv_vfx, ah);
        // For a rooftop unit this type only frees points and clears the lockout; nothing is
        // allocated.
        if (m != ROOFTOP) {
            all(HOOK_ALLOC, fan);
            all(HOOK_ALLOC, inverter);
            Coil_rule(HOOK_ALLOC, ah);
        }
        break;
    case 3:
        all(HOOK_ALLOC, fan);
        // Of the inverter points type 3 keeps only the bypass, next to hvfn_inv_vfx; the other
        // five are freed below in case the fan was of type 2.
        Point(HOOK_ALLOC, hvfn_inv_bypass, ah);
        Point(HOOK_ALLOC, hvfn_inv_vfx, ah);
        for (uint16_t p : {hvfn_inv_proof, hvfn_inv_fault, hvfn_inv_reset, hvfn_inv_run, hvfn_inv_speed})
            Point(HOOK_FREE, p, ah);
        all(HOOK_FREE, speed);
        Coil_rule(HOOK_ALLOC, ah);
        Db_putval(0, hvfn_lockout_enable, ah);
        break;
    default: break;
    }
    return AOK;
}

int Hvfn_shtdwn_on_fire_alarm_hook(param_change_ctx* ctx)
{
    return Shared_point(ctx, hvfn_shtdwn_on_fire_alarm, hvac_mntr_fire, false);
}

int Hvfn_shtdwn_on_smoke_detect_hook(param_change_ctx* ctx)
{
    if (Hook_changed(ctx)) Db_putval(Hook_new(ctx) != 0 ? HOOK_ALLOC : HOOK_FREE, hvac_mntr_smoke, DIMLIST, ctx->dims);
    return AOK;
}

int Hvfn_clear_inv_bypass_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    // The override belongs to the board point behind the bypass, so it is cleared only when such a
    // point is assigned. The status below is written either way.
    if (Db_getval(hvfn_inv_bypass, DIMLIST, ctx->dims) != 0)
        Db_putval(0, digi_override_status, hvfn_inv_bypass, DIMLIST, ctx->dims);
    Db_putval(2, hvfn_inv_bypass_stat, DIMLIST, ctx->dims);
    return AOK;
}

int Hvcl_num_of_cool_stages_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    const int ah = Hook_ah(ctx);
    const int m = Method(ah);
    const int32_t n = Hook_new(ctx), o = Hook_old(ctx);
    if (Is_ct(m)) {
        // Stage k has slot k + 1, so with 3 stages left slots 5 to 7 are cleared, those of stages
        // 4 to 6. Growing sets nothing here.
        if (n < o) Clear_ct_relays(ah, n + 2, 7);
        return AOK;
    }
    // Without cooling there is nothing to set back at night. A rooftop unit keeps these settings
    // while rtc_temp_cntl is not 0.
    if (n == 0 && (m != ROOFTOP || Db_getval(rtc_temp_cntl) == 0)) {
        Db_putval(0, hvcl_nsetbk_enable, ah);
        Db_putval(0, hvcl_nsetbk_num_of_scheds, ah);
        Db_putval(0, rtc_adjust_on_humidity, ah);
    }
    if (m == ROOFTOP) {
        Rooftop_stage_relays(ctx, ah, 2);
        return AOK;
    }
    const int32_t op = Count_change_op(ctx);
    Register_odp(uint16_t(op), hvac_calc_cool_temp, ah);
    if (m == PACKAGED) {
        // A packaged unit has its four outputs and four coil temperatures as a block: one stage
        // allocates them all, and only 0 stages frees them.
        Points(n != 0 ? HOOK_ALLOC : HOOK_FREE, hvcl_cool_stages_outp, ah, 1, 4);
        Points(n != 0 ? HOOK_ALLOC : HOOK_FREE, hvcl_coil_temp, ah, 1, 4);
        return AOK;
    }
    Changed_points(ctx, hvcl_cool_stages_outp, ah);
    if (Db_getval(hvac_use_cool_proofs, ah) != 0) Changed_points(ctx, hvcl_cool_stages_inp, ah);
    // The coil temperatures have two users, freeze protection type 1 and fan types 2 and 3. The
    // fan type and freeze protection hooks go by the same rule, so the three must change together.
    if (Db_getval(hvcl_frzprot_cntl_type, ah) == 1 || Db_getval(hvfn_fan_type, ah) > 1) Changed_points(ctx, hvcl_coil_temp, ah);
    // Keeps the preconditioning coils within the cooling stages, the limit
    // Hvcl_num_precond_coils_hook applies to a direct entry.
    if (n < Db_getval(hvcl_num_precond_coils, ah)) Db_putval(n, hvcl_num_precond_coils, ah);
    return AOK;
}

int Hvcl_predelay_interval_hook(param_change_ctx* ctx) { return Rooftop_delay(ctx); }
int Hvcl_postdelay_interval_hook(param_change_ctx* ctx) { return Rooftop_delay(ctx); }
int Hvcl_target_hook(param_change_ctx* ctx) { return Target_changed(ctx); }
int Hvcl_target_deadband_hook(param_change_ctx* ctx) { return Target_changed(ctx); }

int Hvcl_frzprot_cntl_type_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    const int ah = Hook_ah(ctx);
    const int n = Db_getval(hvcl_num_of_cool_stages, ah);
    const int32_t o = Hook_old(ctx), v = Hook_new(ctx);
    // Leaving type 1 frees the coil temperatures only for fan types 0 and 1; types 2 and 3 still
    // need them. The old type's points go before the new type's are allocated.
    if (o == 1 && n > 0 && Db_getval(hvfn_fan_type, ah) < 2) Points(HOOK_FREE, hvcl_coil_temp, ah, 1, n);
    if (o == 2) Point(HOOK_FREE, hvcl_frzprot_stat, ah);
    if (v == 1 && n > 0) Points(HOOK_ALLOC, hvcl_coil_temp, ah, 1, n);
    if (v == 2) Point(HOOK_ALLOC, hvcl_frzprot_stat, ah);
    return AOK;
}

int Hvcl_num_precond_coils_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    return Hook_new(ctx) > Db_getval(hvcl_num_of_cool_stages, Hook_ah(ctx)) ? VAL : AOK;
}

int Hvcl_nsetbk_enable_hook(param_change_ctx* ctx)
{
    return Setback_enable(ctx, hvcl_nsetbk_num_of_scheds, hvcl_nsetbk_offset, rtc_init_cool_nsetbk_offset);
}
int Hvcl_nsetbk_offset_hook(param_change_ctx* ctx) { return Copy_tenths(ctx, rtc_init_cool_nsetbk_offset); }
int Hvcl_nsetbk_sched_type_hook(param_change_ctx* ctx)
{
    return Setback_sched_type(ctx, hvcl_nsetbk_on_time, hvcl_nsetbk_off_time);
}
int Hvcl_nsetbk_on_time_hook(param_change_ctx* ctx) { return Nothing(ctx); }
int Hvcl_nsetbk_off_time_hook(param_change_ctx* ctx) { return Nothing(ctx); }
int Hvcl_nsetbk_override_enable_hook(param_change_ctx* ctx) { return Alloc_night_override(ctx); }

// ---- Heating, dehumidification, CT and Carrier units ------------------------------------------

int Hvht_htrm_status_hook(param_change_ctx* ctx)
{
    if (Hook_changed(ctx)) Notify_param_change(ctx);
    return AOK;
}

int Hvht_num_of_htrm_stages_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    const int ah = Hook_ah(ctx);
    const int m = Method(ah);
    const int32_t n = Hook_new(ctx), o = Hook_old(ctx);
    if (Is_ct(m)) {
        // Stage k has slot k + 13: with 1 stage left, slots 15 to 17 are cleared, those of stages
        // 2 to 4.
        if (n < o) Clear_ct_relays(ah, n + 14, 17);
        return AOK;
    }
    Changed_points(ctx, hvht_htrm_stages, ah);
    if (m != PACKAGED && Db_getval(hvac_use_heat_rclm_proofs, ah) != 0) Changed_points(ctx, hvht_htrm_inp, ah);
    Register_odp(uint16_t(Count_change_op(ctx)), hvac_calc_heat_temp, ah);
    // Night setback serves both kinds of heating, so it is cleared only when neither has a stage
    // left. The auxiliary heat hook makes the matching test.
    if (n == 0 && Db_getval(hvht_num_of_aux_heat_stages, ah) == 0) {
        Db_putval(0, hvht_nsetbk_enable, ah);
        Db_putval(0, hvht_nsetbk_num_of_scheds, ah);
    }
    return AOK;
}

int Hvht_num_of_aux_heat_stages_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    const int ah = Hook_ah(ctx);
    const int m = Method(ah);
    const int32_t n = Hook_new(ctx), o = Hook_old(ctx);
    if (Is_ct(m)) {
        // The CT controller has four auxiliary heat slots, 18 to 21, so a fifth stage would have
        // no relay.
        if (n > 4) return VAL;
        if (n < o) Clear_ct_relays(ah, n + 18, 21);
        return AOK;
    }
    if (m == ROOFTOP) {
        Rooftop_stage_relays(ctx, ah, 5);
        return AOK;
    }
    if (m == PACKAGED && n > 4) return VAL;
    const int32_t op = Count_change_op(ctx);
    Changed_points(ctx, hvht_aux_heat_stages, ah);
    if (m != PACKAGED && Db_getval(hvac_use_aux_heat_proofs, ah) != 0) Changed_points(ctx, hvht_aux_heat_inp, ah);
    Register_odp(uint16_t(op), hvac_calc_heat_temp, ah);
    const int32_t type = Db_getval(hvht_aux_type, ah);
    // The valve points serve the whole group, so they move only with the first stage added or the
    // last one removed. A change from 1 to 3 leaves them alone.
    if ((o == 0 || n == 0) && type == 2) {
        Point(op, hvht_gas_valve, ah);
        Point(op, hvht_gas_valve_vo, ah);
    }
    if (type == 3) {
        // Type 3 runs stage 1 without an output and proof of its own. They are freed after the
        // count change above, which may just have allocated them.
        Db_putval(HOOK_FREE, hvht_aux_heat_stages, ah, 1);
        Db_putval(HOOK_FREE, hvht_aux_heat_inp, ah, 1);
        const float first = Db_getfval(hvht_aux_target, ah, 1);
        // Each further stage comes in two degrees lower: a first target of 60 gives 58, 56, 54 and
        // 52. The targets are set for stages up to 5 whatever the count.
        for (int i = 2; i <= 5; ++i) Db_putfval(first - 2.0f * float(i - 1), hvht_aux_target, ah, i);
    }
    if (n == 0 && Db_getval(hvht_num_of_htrm_stages, ah) == 0) {
        Db_putval(0, hvht_nsetbk_enable, ah);
        Db_putval(0, hvht_nsetbk_num_of_scheds, ah);
    }
    return AOK;
}

int Hvht_aux_predelay_interval_hook(param_change_ctx* ctx) { return Rooftop_delay(ctx); }
int Hvht_aux_postdelay_interval_hook(param_change_ctx* ctx) { return Rooftop_delay(ctx); }
int Hvht_predelay_interval_hook(param_change_ctx* ctx) { return Rooftop_delay(ctx); }
int Hvht_postdelay_interval_hook(param_change_ctx* ctx) { return Rooftop_delay(ctx); }
int Hvht_aux_target_hook(param_change_ctx* ctx) { return Target_changed(ctx); }
int Hvht_target_hook(param_change_ctx* ctx) { return Target_changed(ctx); }
int Hvht_target_deadband_hook(param_change_ctx* ctx) { return Target_changed(ctx); }

int Hvht_aux_type_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    const int ah = Hook_ah(ctx);
    const int32_t type = Hook_new(ctx);
    if (type < 0 || type > 3) return AOK;
    // Types 1 and 3 need at least one stage, so 0 becomes 1 and a higher count is kept. Types 0
    // and 2 start again from 0 stages.
    const int least = type == 1 || type == 3 ? 1 : 0;
    const int32_t valve = type >= 2 ? HOOK_ALLOC : HOOK_FREE;
    const int32_t g = Db_getval(hvht_num_of_aux_heat_stages, ah);
    if (least == 1 && g == 0) Db_putval(1, hvht_num_of_aux_heat_stages, ah);
    if (least == 0 && g != 0) Db_putval(0, hvht_num_of_aux_heat_stages, ah);
    // Follows the stage count, because under type 2 the hook of that count frees the valve points
    // when it falls to 0. They would be lost if they were allocated first.
    Point(valve, hvht_gas_valve, ah);
    Point(valve, hvht_gas_valve_vo, ah);
    return AOK;
}

int Hvht_nsetbk_override_enable_hook(param_change_ctx* ctx) { return Alloc_night_override(ctx); }
int Hvht_nsetbk_enable_hook(param_change_ctx* ctx)
{
    return Setback_enable(ctx, hvht_nsetbk_num_of_scheds, hvht_nsetbk_offset, rtc_init_heat_nsetbk_offset);
}
int Hvht_nsetbk_offset_hook(param_change_ctx* ctx) { return Copy_tenths(ctx, rtc_init_heat_nsetbk_offset); }
int Hvht_nsetbk_sched_type_hook(param_change_ctx* ctx)
{
    return Setback_sched_type(ctx, hvht_nsetbk_on_time, hvht_nsetbk_off_time);
}
int Hvht_nsetbk_on_time_hook(param_change_ctx* ctx) { return Nothing(ctx); }
int Hvht_nsetbk_off_time_hook(param_change_ctx* ctx) { return Nothing(ctx); }
int Hvht_ctrl_gas_from_hook(param_change_ctx* ctx) { return Nothing(ctx); }

int Hvcr_type_hook(param_change_ctx* ctx)
{
    // Slot 3 of the outputs is used by type 1 alone as far as this hook goes, so it is cleared on
    // leaving that type.
    if (Hook_changed(ctx) && Hook_old(ctx) == 1) Db_putval(0, hvcr_oi_config, Hook_ah(ctx), 3);
    return AOK;
}

int Hvcr_setpoint_enable_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    const int ah = Hook_ah(ctx);
    if (Hook_new(ctx) != 0) {
        Db_putdefault(hvcr_nvisetpoint, ah);
        Db_putdefault(hvcr_nvisetptoffset, ah);
    } else {
        Db_putfval(float(NO_SETPOINT) / 10.0f, hvcr_nvisetpoint, ah);
        Db_putval(0, hvcr_nvisetptoffset, ah);
        // With no setpoint in force there is nothing for target adjustment to shift, so it stops
        // as well.
        Db_putval(0, rtc_target_adjust_enable, ah);
    }
    return AOK;
}

int Hvac_ct_air_flow_control_hook(param_change_ctx* ctx)
{
    if (Hook_changed(ctx) && Hook_new(ctx) == 1) Db_putval(0, hvac_ct_stage_rly, Hook_ah(ctx), CT_AIR_FLOW_RELAY);
    return AOK;
}

int Hvac_ct_sched_type_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    const int ah = Hook_ah(ctx), s = Hook_dim_index(ctx, DIM_CTSCH), p = Hook_dim_index(ctx, DIM_CTPER);
    // Odd periods use the schedule 1 times and even periods the schedule 2 times, so period 3
    // resets schedule 1. The on and off times go back to their defaults together.
    const bool first = p % 2 == 1;
    Db_putdefault(first ? hvac_ct_schedule1_on_times : hvac_ct_schedule2_on_times, ah, s, ALL);
    Db_putdefault(first ? hvac_ct_schedule1_off_times : hvac_ct_schedule2_off_times, ah, s, ALL);
    return AOK;
}

int Hvdh_type_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    const int ah = Hook_ah(ctx);
    const int32_t type = Hook_new(ctx);
    if (Db_getval(rtc_temp_cntl) == 1) {
        // Slot 3 is the dehumidification relay, which only type 1 uses. In the other branch type 2
        // has points of its own.
        Db_putval(type == 1 ? 1 : 0, rtc_ro_config, ah, 3);
    } else {
        const int32_t op = type == 2 ? HOOK_ALLOC : HOOK_FREE;
        for (uint16_t p : {hvdh_outp, hvdh_desiccant_fault, hvdh_compressor_fault}) Point(op, p, ah);
    }
    Dewpoint_registration(ah);
    return AOK;
}

int Hvdh_cntl_mthd_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    const int ah = Hook_ah(ctx);
    // Methods 3 and 4 depend on an outside reading, so its monitoring is switched on with them.
    // Leaving the method does not switch it off, as the setting may also be wanted by itself.
    if (Hook_new(ctx) == 3) Db_putval(1, hvdh_mntr_outside_humidity, ah);
    if (Hook_new(ctx) == 4) Db_putval(1, hvdh_mntr_outside_dewpoint, ah);
    Db_putval(3, hvac_humi_cntl_method, ah);
    Dewpoint_registration(ah);
    Rooftop_dehum_type(ah);
    return AOK;
}

int Hvdh_num_stages_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    const int ah = Hook_ah(ctx);
    const int32_t n = Hook_new(ctx);
    if (!Is_ct(Method(ah))) {
        // Dehumidification runs on the cooling stages, so their count is raised to match but never
        // lowered: with 1 cooling stage, asking for 2 here gives 2.
        if (Db_getval(hvcl_num_of_cool_stages, DIMLIST, ctx->dims) < n) Db_putval(n, hvcl_num_of_cool_stages, DIMLIST, ctx->dims);
        if (n == 0) {
            Db_putval(0, hvdh_nsetbk_enable, ah);
            Db_putval(0, hvdh_nsetbk_num_of_scheds, ah);
        }
    } else if (n < Hook_old(ctx)) {
        // Stage k has slot k + 7, so with 4 stages left slots 12 and 13 are cleared.
        Clear_ct_relays(ah, n + 8, 13);
    }
    return AOK;
}

int Hvdh_nsetbk_enable_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    const int ah = Hook_ah(ctx);
    const bool on = Hook_new(ctx) == 1;
    if (Method(ah) == ROOFTOP) {
        // Both offsets are cleared first, so switching setback off needs no branch of its own.
        Db_putval(0, rtc_init_dehum_nsetbk_ofst, ah);
        Db_putval(0, rtc_init_dehum_dp_nsetbk_ofst, ah);
        if (on) {
            // The humidity offset is kept in whole units and the controller's in tenths: 5 becomes
            // 50. Hvdh_humid_nsetbk_offset_hook scales it the same way.
            Db_putval(Db_getval(hvdh_humid_nsetbk_offset, ah) * 10, rtc_init_dehum_nsetbk_ofst, ah);
            Db_putfval(Db_getfval(hvdh_dewpt_nsetbk_offset, ah), rtc_init_dehum_dp_nsetbk_ofst, ah);
        }
    }
    Db_putval(on ? 1 : 0, hvdh_nsetbk_num_of_scheds, ah);
    return AOK;
}

int Hvdh_predelay_interval_hook(param_change_ctx* ctx) { return Rooftop_delay(ctx); }
int Hvdh_postdelay_interval_hook(param_change_ctx* ctx) { return Rooftop_delay(ctx); }

int Hvdh_humid_nsetbk_offset_hook(param_change_ctx* ctx)
{
    if (Hook_changed(ctx) && Method(Hook_ah(ctx)) == ROOFTOP)
        Db_putval(Hook_new(ctx) * 10, rtc_init_dehum_nsetbk_ofst, Hook_ah(ctx));
    return AOK;
}

int Hvdh_dewpt_nsetbk_offset_hook(param_change_ctx* ctx)
{
    if (Hook_changed(ctx) && Method(Hook_ah(ctx)) == ROOFTOP) return Copy_tenths(ctx, rtc_init_dehum_dp_nsetbk_ofst);
    return AOK;
}

int Hvdh_nsetbk_sched_type_hook(param_change_ctx* ctx)
{
    return Setback_sched_type(ctx, hvdh_nsetbk_on_time, hvdh_nsetbk_off_time);
}
int Hvdh_nsetbk_on_time_hook(param_change_ctx* ctx) { return Nothing(ctx); }
int Hvdh_nsetbk_off_time_hook(param_change_ctx* ctx) { return Nothing(ctx); }
int Hvdh_nsetbk_override_enable_hook(param_change_ctx* ctx) { return Alloc_night_override(ctx); }

int Hvdh_mntr_outside_dewpoint_hook(param_change_ctx* ctx)
{
    return Shared_point(ctx, hvdh_mntr_outside_dewpoint, hvdh_outside_dewpoint, false);
}

int Hvdh_mntr_outside_humidity_hook(param_change_ctx* ctx)
{
    bool racks = false;
    // A rack whose condenser comparison is 1 also uses the outside humidity. Without this check
    // the last air handler to stop monitoring would free the point under it.
    for (int r = 1; r <= RACKS && !racks; ++r) racks = Db_getval(rfcd_avg_cond_compare, r) == 1;
    return Shared_point(ctx, hvdh_mntr_outside_humidity, hvdh_outside_humidity, racks);
}

int Hvdh_mntr_wheel_rotation_hook(param_change_ctx* ctx)
{
    if (Hook_changed(ctx)) Point(Hook_new(ctx) != 0 ? HOOK_ALLOC : HOOK_FREE, hvdh_inp, Hook_ah(ctx));
    return AOK;
}

int Hvdh_sensor_use_hook(param_change_ctx* ctx)
{
    if (Hook_changed(ctx)) Rooftop_dehum_type(Hook_ah(ctx));
    return AOK;
}

// ---- Dampers and rooftop-controller settings ----------------------------------------------------

int Hvdm_damper_enabled_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    const int ah = Hook_ah(ctx);
    const int m = Method(ah);
    const int32_t v = Hook_new(ctx);
    // The schedules go with the damper whatever the control method, before the branches below deal
    // with its relay or points.
    if (v == 0) Db_putval(0, hvdm_num_of_scheds, DIMLIST, ctx->dims);
    if (!Is_ct(m)) {
        if (m == ROOFTOP) {
            Db_putval(v == 1 ? 1 : 0, rtc_ro_config, ah, 2);
        } else {
            const int32_t op = v != 0 ? HOOK_ALLOC : HOOK_FREE;
            Db_putval(op, hvdm_outside_damper, DIMLIST, ctx->dims);
            Db_putval(op, hvdm_outside_damper_proof, DIMLIST, ctx->dims);
        }
    } else if (v < Hook_old(ctx)) {
        // When the damper is switched off, v is 0 and the index is 1, the damper's slot.
        Db_putval(0, hvac_ct_stage_rly, ah, v + 1);
    }
    return AOK;
}

int Hvdm_cntl_mthd_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    const int ah = Hook_ah(ctx);
    const int32_t v = Hook_new(ctx);
    if (v == 1) {
        Db_putval(1, rtc_dmpr_night_mode_sched, ah);
    } else {
        // Outside method 1 the damper schedules are kept only while rtc_dmpr_night_mode_sched is
        // 0. Two hooks at the end of the file keep the same rule.
        if (Db_getval(rtc_dmpr_night_mode_sched, ah) != 0) Db_putval(0, hvdm_num_of_scheds, ah);
        if (v == 2 || v == 3) Stop_target_adjust_on(ah, 2);
        if (v == 3) {
            // Method 3 controls by CO2 itself, so the override is dropped. The sensor is claimed
            // afterwards, because the override's hook releases it unless it reads method 3.
            Db_putval(0, hvdm_co2_override, ah);
            Claim_co2_sensor(ah);
        }
    }
    // The CO2 sensor has two users, method 3 and the override, and is released only when neither
    // is left. Hvdm_co2_override_hook makes the same test from its side.
    if (v != 3 && Db_getval(hvdm_co2_override, ah) == 0) Release_co2_sensor(ah);
    return AOK;
}

int Hvdm_co2_override_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    const int ah = Hook_ah(ctx);
    if (Hook_new(ctx) != 0) {
        Stop_target_adjust_on(ah, 2);
        Claim_co2_sensor(ah);
    } else {
        Db_putval(0, rtc_dmpr_cool3_is_co2_out, ah);
        if (Db_getval(hvdm_cntl_mthd, ah) != 3) Release_co2_sensor(ah);
    }
    return AOK;
}

int Hvdm_num_of_scheds_hook(param_change_ctx* ctx)
{
    return Hook_changed(ctx) ? Pack_rtc_schedules(ctx, rtc_init_damp_sched, hvdm_num_of_scheds) : AOK;
}

int Hvdm_sched_type_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    // The times are reset before packing, so that the controller's copy holds the new times and
    // not those of the old schedule type.
    Reset_sched_times(ctx, hvdm_sched_on_time, hvdm_sched_off_time);
    return Pack_rtc_schedule(ctx, rtc_init_damp_sched, hvdm_num_of_scheds);
}

int Hvdm_sched_on_time_hook(param_change_ctx* ctx)
{
    return Hook_changed(ctx) ? Pack_rtc_schedule(ctx, rtc_init_damp_sched, hvdm_num_of_scheds) : AOK;
}
int Hvdm_sched_off_time_hook(param_change_ctx* ctx)
{
    return Hook_changed(ctx) ? Pack_rtc_schedule(ctx, rtc_init_damp_sched, hvdm_num_of_scheds) : AOK;
}
// The weekdays are byte 4 of the packed schedule and the holidays byte 5, so only that byte is
// patched and the times are not packed again.
int Hvdm_sched_days_hook(param_change_ctx* ctx) { return Patch_rtc_sched_byte(ctx, rtc_init_damp_sched, 4); }
int Hvdm_sched_hdays_hook(param_change_ctx* ctx) { return Patch_rtc_sched_byte(ctx, rtc_init_damp_sched, 5); }
int Hvdm_econ_cntl_mthd_hook(param_change_ctx* ctx) { return Nothing(ctx); }
// The humidity and dew point deadbands share one controller value, so the one changed last is in
// force.
int Hvdm_econ_hum_deadband_hook(param_change_ctx* ctx) { return Copy_tenths(ctx, rtc_init_econ_deadband); }
int Hvdm_econ_dew_deadband_hook(param_change_ctx* ctx) { return Copy_tenths(ctx, rtc_init_econ_deadband); }

namespace {
int Copy_si_type(param_change_ctx* ctx, int n)
{
    // The inputs count from 1, so input 3 is written to rtc_init_si1_type_cfg + 2. The eight
    // target parameters must stay consecutive.
    if (Hook_changed(ctx)) Db_putval(Hook_new(ctx), uint16_t(rtc_init_si1_type_cfg + n - 1), Hook_ah(ctx));
    return AOK;
}
}  // namespace

int Rtc_si1_type_cfg_hook(param_change_ctx* ctx) { return Copy_si_type(ctx, 1); }
int Rtc_si2_type_cfg_hook(param_change_ctx* ctx) { return Copy_si_type(ctx, 2); }
int Rtc_si3_type_cfg_hook(param_change_ctx* ctx) { return Copy_si_type(ctx, 3); }
int Rtc_si4_type_cfg_hook(param_change_ctx* ctx) { return Copy_si_type(ctx, 4); }
int Rtc_si5_type_cfg_hook(param_change_ctx* ctx) { return Copy_si_type(ctx, 5); }
int Rtc_si6_type_cfg_hook(param_change_ctx* ctx) { return Copy_si_type(ctx, 6); }
int Rtc_si7_type_cfg_hook(param_change_ctx* ctx) { return Copy_si_type(ctx, 7); }
int Rtc_si8_type_cfg_hook(param_change_ctx* ctx) { return Copy_si_type(ctx, 8); }

int Rtc_dmpr_cool3_is_co2_out_hook(param_change_ctx* ctx)
{
    // Slot 5 is also that of cooling stage 3 (3 + 2), so the CO2 output and a third stage share
    // one relay.
    if (Hook_changed(ctx)) Db_putval(Hook_new(ctx) != 0 ? 1 : 0, rtc_ro_config, Hook_ah(ctx), 5);
    return AOK;
}

int Rtc_dmpr_use_night_mode_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return AOK;
    const int ah = Hook_ah(ctx);
    // Slot 8 is also the slot of auxiliary heat stage 3 (3 + 5).
    Db_putval(Hook_new(ctx) != 0 ? 1 : 0, rtc_ro_config, ah, 8);
    if (Hook_new(ctx) == 0) {
        Db_putval(0, rtc_dmpr_night_mode_temp_ovrd, ah);
        Db_putval(1, rtc_dmpr_night_mode_sched, ah);
        // Repeated here because the write above changes nothing if the flag was already 1, and its
        // hook then leaves the schedules in place.
        if (Db_getval(hvdm_cntl_mthd, ah) != 1) Db_putval(0, hvdm_num_of_scheds, ah);
    }
    return AOK;
}

int Rtc_dmpr_night_mode_sched_hook(param_change_ctx* ctx)
{
    const int ah = Hook_ah(ctx);
    // Under control method 1 the schedules belong to the damper control itself, so they stay when
    // the night mode flag is set.
    if (Hook_changed(ctx) && Hook_new(ctx) == 1 && Db_getval(hvdm_cntl_mthd, ah) != 1) Db_putval(0, hvdm_num_of_scheds, ah);
    return AOK;
}
