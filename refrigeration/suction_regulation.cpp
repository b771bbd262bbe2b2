// Capacity regulation of a suction group.
//
// One pass per refrigeration interval and group: the reference (target plus floating offset plus
// night set-back), then either neutral-zone stepping or the rate-of-change method. The latter
// sums, pass by pass, how many times the pressure error exceeds the last change of the pressure
// (the accumulator); when the sum leaves its band a step is wanted, and the step is taken when
// the step delay rfsg_actual_sensitivity has been run down by the error, faster the larger the
// error (the sensitivity tables, by reaction time). A variable-speed compressor takes the change
// in speed first and steps the pattern only at its speed limits.
//
// The group's working values (pattern index, step delay, speeds, reference, accumulator,
// capacity) are written only when they change.
//
// A suction pressure that cannot be read (no sensor, a value error, not a finite number) never
// enters the arithmetic: the pattern and the speed are held, except that unloading on high
// discharge pressure still steps down.
#include "refrigeration/suction_regulation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Database/board_points.h"
#include "Database/changed_writes.h"
#include "Database/db_access.h"
#include "Database/dim_index.h"
#include "kernel/countdown.h"
#include "kernel/shell.h"
#include "refrigeration/compressor_control.h"
#include "refrigeration/compressor_switch.h"
#include "refrigeration/floating_suction.h"
#include "refrigeration/networked_circuits.h"
#include "refrigeration/neutral_zone.h"
#include "refrigeration/refr_walk.h"
#include "refrigeration/suction_sensors.h"

const float inv_gain_table[REACTION_TIMES] = {0.6f, 0.8f, 1.0f, 1.2f, 1.4f, 1.6f, 1.8f, 2.0f, 2.2f, 2.4f};
float last_suction_psi[REFR_MAX_GROUPS];

namespace {

constexpr uint8_t STATUS_MAINTAINING = 0;
constexpr uint8_t STATUS_INCREASING = 1;
constexpr uint8_t STATUS_DECREASING = 2;
constexpr uint8_t STATUS_SATISFIED = 7;
constexpr int DEFAULT_REACTION_TIME = 5;
constexpr float RAMPUP_NO_POINT = 99999.0f;
constexpr float INVERTER_RESTART_SPEED = 75.0f;
constexpr int INVERTER_SPEED_PATTERNS = 16;

// The pass being worked: its group, pressure and reference, and the flags of the step wanted.
struct regulation_pass {
    int group = 0;          // 1..5
    float p = 0.0f;         // suction pressure
    bool p_valid = false;
    float reference = 0.0f;
    int lowest = 1;         // m: the lowest allowed pattern index
    bool incr = false;
    bool decr = false;
};
regulation_pass pass;
// The step size, shared by all groups: 1 or refr_large_pattern_step.
int step_size = 1;

// Pressure history of Slope_trend: one ring per group, one sample counter for all groups.
struct slope_state {
    bool cleared = false;
    float ring[REFR_MAX_GROUPS][SLOPE_RING] = {};
    uint8_t index[REFR_MAX_GROUPS] = {};
    int samples = 0;
};
slope_state slope;

// Faults already logged, per group, so that each is logged once until it clears.
struct fault_flags {
    bool reaction_time = false;
    bool rampup_capacity = false;
};
fault_flags logged[REFR_MAX_GROUPS];

int Pattern_index() { return Db_getval(refr_rack_pattern1_index, pass.group); }
void Set_pattern_index(int index) { Gl_putval_changed(index, refr_rack_pattern1_index, pass.group); }

int Sensitivity() { return Db_getval(rfsg_actual_sensitivity, pass.group); }
void Set_sensitivity(int value) { Gl_putval_changed(value, rfsg_actual_sensitivity, pass.group); }

// A reaction time setting taken into 1..10 for the tables; another value is worked as 5 and
// logged once per group.
int Reaction_time(uint16_t pnum)
{
    const int t = Db_getval(pnum, pass.group);
    if (t >= 1 && t <= REACTION_TIMES) return t;
    if (!logged[pass.group - 1].reaction_time) {
        logged[pass.group - 1].reaction_time = true;
        PcPrintf("ERROR: suction group %d: reaction time %d outside 1 to 10, worked as %d\n",
                 pass.group, t, DEFAULT_REACTION_TIME);
    }
    return DEFAULT_REACTION_TIME;
}

bool Two_stage_high_side()
{
    return Db_getval(refr_two_stage_cntl_enabl, int(rack)) != 0 &&
           Db_getval(rfsg_low_side, pass.group) == 0;
}

// The pattern index of the rack's low-side group is above 1.
bool Low_side_running()
{
    const int n = Db_getval(refr_num_of_sctn_grps_per_rack, int(rack));
    for (int i = 1; i <= n && i <= REFR_MAX_GROUPS; ++i) {
        const int g = Db_getval(refr_sctn_grp_index, int(rack), i);
        if (g < 1 || g > REFR_MAX_GROUPS || g == pass.group) continue;
        if (Db_getval(rfsg_low_side, g) != 0) return Db_getval(refr_rack_pattern1_index, g) > 1;
    }
    return false;
}

bool Master_hot_gas_valve_on()
{
    const uint8_t bp = Db_checkbp(rfct_defr_mast_hot_gas_vlv, int(rack));
    return bp != 0 && Db_getval(digi_current_value, BPINDEX, int(bp)) != 0;
}

bool Group_has_inverter_compressor()
{
    const int n = Db_getval(rfcp_num_of_comp, pass.group);
    for (int c = 1; c <= n && c <= REFR_MAX_COMPRESSORS; ++c)
        if (Db_getval(rfcp_inv_cntl_type, pass.group, c) != 0) return true;
    return false;
}

// True when the step in the mask switches no compressor's own capacity point, only unloaders.
bool Only_unloaders(uint16_t mask)
{
    const int n = Db_getval(rfcp_num_of_comp, pass.group);
    for (int c = 1; c <= n && c <= REFR_MAX_COMPRESSORS; ++c) {
        if (mask & 1u) return false;
        mask = uint16_t(mask >> (Db_getval(rfcp_num_of_unld, pass.group, c) + 1));
    }
    return true;
}

bool Rotation_enabled() { return Db_getval(rfcp_rotate_comp_enabl, pass.group) != 0; }

// Rotation after a step down: not while the rack defrosts by hot gas at pattern 2, and not for
// a step of unloaders only.
void Rotate_after_step_down(bool only_unloaders)
{
    if (!Rotation_enabled() || only_unloaders) return;
    if (number_of_hot_gas_defrosts[rack - 1] == 0 || Pattern_index() != 2) Rotate_lead();
}

void Write_speed(int c, float v)
{
    if (Db_getval(rfcp_inv_cntl_type, pass.group, c) == 1 && Db_checkbp(rfcp_inv_speed, pass.group, c) != 0)
        Anlg_put_unless_overridden(double(v), rfcp_inv_speed, pass.group, c);
    Gl_putfval_changed(v, rfcp_algo_inv_pct, pass.group, c);
}

// The capacity of the lowest point in which the current pattern and the one below it differ.
float Rampup_point_capacity(int index)
{
    const int word = Db_getval(refr_rack_pattern1, pass.group, index);
    const int below = Db_getval(refr_rack_pattern1, pass.group, index - 1);
    const int diff = (word ^ below) & 0xFFFF;
    if (diff == 0) return RAMPUP_NO_POINT;
    int b = 0;
    while (!(diff & (1 << b))) ++b;
    return Db_getfval(rfsg_point_capacity, pass.group, b + 1);
}

// A running inverter at a low pattern takes over the capacity of the next pattern point when it
// has room for it: one step down, the speed raised by the point's share.
void Inverter_rampup(int has_inverter, float vmax)
{
    if (!has_inverter || Db_getval(rfsg_inv_rampup_enable, pass.group) == 0) return;
    uint16_t* timer = &refr_cd.group[pass.group - 1][SG_CD_INV_RAMPUP];
    const int index = Pattern_index();
    if (index < 2) {
        Timer16_stop(timer);
        return;
    }
    if (*timer != 0) return;  // stopped or still running
    float v = Db_getfval(rfcp_algo_inv_pct, pass.group, 1);
    const float capacity = Db_getfval(rfcp_btus, pass.group, 1);
    if (!(capacity > 0.0f) || !std::isfinite(v)) {
        if (!logged[pass.group - 1].rampup_capacity) {
            logged[pass.group - 1].rampup_capacity = true;
            PcPrintf("ERROR: suction group %d: inverter ramp-up needs a compressor 1 capacity "
                     "above 0, speed left at %.1f\n", pass.group, double(v));
        }
        return;
    }
    logged[pass.group - 1].rampup_capacity = false;
    const float room = capacity - capacity * v / 100.0f;
    const float cap = Rampup_point_capacity(index);
    if (float(Db_getval(rfsg_inv_rampup_diff, pass.group)) + cap >= room) return;
    Sg_step(0, 0);
    v = std::min(v + cap / capacity * 100.0f, vmax);
    Write_speed(1, v);
    Timer16_set(timer, uint16_t(Db_getval(rfsg_inv_rampup_delay, pass.group) * 60));
    Gl_putfval_changed(Capacity_in_service(), rfsg_current_capacity, pass.group);
}

// The rate-of-change method, after the flags have been settled.
void Rate_of_change_step(int has_inverter, float v, float vmin, float vmax, bool only_unloaders)
{
    if (Sensitivity() != 0 || !(pass.incr || pass.decr)) return;
    const int before = Pattern_index();
    if (!has_inverter) {
        Sg_step(pass.incr ? 1 : 0, 1);
    } else {
        v = Inverter_speed_step(v, vmin, vmax);
        if (Pattern_index() != before)
            Timer16_set(&refr_cd.group[pass.group - 1][SG_CD_INV_RAMPUP],
                        uint16_t(Db_getval(rfsg_inv_rampup_delay, pass.group) * 60));
        if ((v >= vmax && pass.incr) || (v <= vmin && pass.decr))
            Set_sensitivity(Db_getval(rfcp_max_sensitivity_cntr, pass.group));
        const int n = Db_getval(rfcp_num_of_comp, pass.group);
        for (int c = 1; c <= n && c <= REFR_MAX_COMPRESSORS; ++c) {
            dims.index[DIM_CP] = c;
            if (Db_getval(rfcp_inv_cntl_type, pass.group, c) != 0 && Db_checkbp(rfcp_outp, pass.group, c) != 0 &&
                Db_getval(digi_current_value, rfcp_outp, pass.group, c) == 0 &&
                Db_getval(digi_override_status, rfcp_outp, pass.group, c) == 0)
                v = INVERTER_RESTART_SPEED;
            Write_speed(c, v);
        }
        dims.index[DIM_CP] = compressor;
    }
    // Rotation only follows a step actually taken down.
    if (pass.decr && Pattern_index() < before) Rotate_after_step_down(only_unloaders);
}

// The start-up or down speed of a pattern; patterns beyond the 16 that carry speeds start at
// the minimum speed.
float Pattern_speed(uint16_t pnum, int index, float vmin)
{
    if (index < 1 || index > INVERTER_SPEED_PATTERNS) return vmin;
    return Db_getfval(pnum, pass.group, index);
}

// The end of every pass: never below the lowest allowed pattern; the pressure kept for the next.
void Finish_pass(int g)
{
    if (Pattern_index() < pass.lowest) Set_pattern_index(pass.lowest);
    if (pass.p_valid) last_suction_psi[g - 1] = pass.p;
}

}  // namespace

void Sg_regulation(int has_inverter)
{
    const int g = suction_group;
    if (g < 1 || g > REFR_MAX_GROUPS || rack < 1 || rack > REFR_MAX_RACKS) {
        PcPrintf("ERROR: Sg_regulation: rack %d suction group %d outside the tables\n", int(rack), g);
        return;
    }
    pass = regulation_pass{};
    pass.group = g;

    // 1. Status by the pattern now.
    pending_suct_status = Pattern_index() == 1 ? STATUS_SATISFIED : STATUS_MAINTAINING;

    // 2. Daily rotation in the first pass after midnight.
    if (Rotation_enabled() &&
        Db_getval(syst_current_day_sec) < Db_getval(syst_refr_algo_interval))
        Rotate_lead();

    // 3. Floating of the reference.
    switch (Float_sensor_check()) {
    case FLOAT_NONE:
        Gl_putfval_changed(0.0f, rfsg_algo_psi_adj, g);
        Gl_putfval_changed(0.0f, rfsg_algo_kelvin_adj, g);
        break;
    case FLOAT_ACTIVE: Floating_suction(has_inverter); break;
    default: break;
    }

    // 4. The reference.
    pass.reference = Db_getfval(rfsg_target_psi, g) + Db_getfval(rfsg_algo_psi_adj, g) +
                     Night_setback_offset();
    Gl_putfval_changed(pass.reference, rfsg_algo_reference, g);
    pass.p_valid = Suction_pressure(g, &pass.p);
    if (!pass.p_valid) pass.p = NAN;

    // 5. The accumulator.
    if (pass.p_valid) {
        const int32_t a = Roc_accumulate();
        Gl_putval_changed(a, rfsg_adjusted_accum, g);
        if (a > Db_getval(rfsg_roc_accum_limit, g))
            pass.incr = true;
        else if (a < 1)
            pass.decr = true;
    }

    // 6. An inverter changes speed before the pattern changes.
    float v = 0.0f, vmin = 0.0f, vmax = 0.0f;
    if (has_inverter) {
        v = Db_getfval(rfcp_algo_inv_pct, g, 1);
        vmin = Db_getfval(rfcp_sctn_min_speed, g);
        vmax = Db_getfval(rfcp_sctn_max_speed, g);
        if (pass.p_valid && vmin <= v && pass.p < pass.reference) {
            if (v > vmin) pass.decr = true;
            pass.incr = false;
        }
        if (pass.p_valid && v <= vmax && pass.p > pass.reference) {
            if (v < vmax) pass.incr = true;
            pass.decr = false;
        }
    }

    // 7, 8. The lowest pattern allowed.
    const bool low_running = Two_stage_high_side() && Low_side_running();
    pass.lowest = (low_running || Master_hot_gas_valve_on()) ? 2 : 1;
    const int index = Pattern_index();
    if (index == pass.lowest) pass.decr = false;

    // 9. Which points the wanted step switches.
    uint16_t mask = 0;
    if (pass.incr) {
        const uint16_t w = Pattern_word(), u = Pattern_word_up(step_size);
        mask = uint16_t((w ^ u) & u);
    } else if (pass.decr) {
        const uint16_t w = Pattern_word(), d = Pattern_word_down(step_size);
        mask = uint16_t((w ^ d) & w);
    }
    const bool only_unloaders = Only_unloaders(mask);
    if (pass.p_valid && (pass.incr || pass.decr)) Roc_adjust(only_unloaders ? ROC_UNLOADER_STEP : ROC_COMPRESSOR_STEP);

    // 10. An inverter that can still change speed steps at once.
    if (has_inverter && index > 1 && ((pass.incr && v < vmax) || (pass.decr && v > vmin)))
        Set_sensitivity(0);

    // 11. Unloading on high discharge pressure.
    if (unload_on_high_discharge_flag[rack - 1]) {
        pass.decr = true;
        pass.incr = false;
        Set_sensitivity(0);
    }

    if (!Group_has_inverter_compressor() && Db_getval(rfsg_use_neutral_zone, g) != 0) {
        // 12. Neutral-zone stepping; without a pressure only the unloading steps.
        if (!pass.p_valid && !unload_on_high_discharge_flag[rack - 1]) {
            Finish_pass(g);
            return;
        }
        const int chosen = Nz_regulate(pass.p, pass.reference, index, pass.lowest, Pattern_count());
        if (chosen != index) {
            pending_suct_status = chosen > index ? STATUS_INCREASING : STATUS_DECREASING;
            Set_pattern_index(chosen);
            if (chosen < index) Rotate_after_step_down(only_unloaders);
        }
    } else {
        // 13, 14. Rate of change.
        Rate_of_change_step(has_inverter, v, vmin, vmax, only_unloaders);
    }

    // 15. Inverter ramp-up.
    Inverter_rampup(has_inverter, vmax);

    // 16.
    Finish_pass(g);
}

int32_t Roc_accumulate()
{
    const int g = pass.group;
    float e = std::fabs(pass.p - last_suction_psi[g - 1]);
    if (!(e >= 1.0f)) e = 1.0f;
    const float q = (pass.p - pass.reference) / e;
    int64_t a = Db_getval(rfsg_adjusted_accum, g);
    if (std::fabs(q) >= 1.0f) a += int64_t(std::trunc(q));
    const int64_t limit = std::abs(Db_getval(rfsg_roc_accum_max, g));
    a = std::clamp(a, -limit, limit);
    if (Pattern_index() == 1 && a < 0) a = 0;
    return int32_t(a);
}

void Roc_adjust(int kind)
{
    const int g = pass.group;
    if (kind == ROC_UNLOADER_STEP && Db_getval(rfcp_unld_react_time, g) == REACTION_TIMES) {
        Set_sensitivity(0);
        return;
    }
    const float d = pass.p - pass.reference;
    const int h = int(std::fabs(d));
    const int t = Reaction_time(kind == ROC_UNLOADER_STEP ? rfcp_unld_react_time : rfcp_react_time) - 1;
    step_size = 1;
    int adj;
    if (h < Db_getval(refr_accum_small_diff, t + 1))
        adj = 0;
    else if (h < Db_getval(refr_accum_medium_diff, t + 1))
        adj = Db_getval(refr_accum_small_adj, t + 1);
    else if (h < Db_getval(refr_accum_large_diff, t + 1))
        adj = Db_getval(refr_accum_medium_adj, t + 1);
    else {
        adj = Db_getval(refr_accum_large_adj, t + 1);
        step_size = Db_getval(refr_large_pattern_step, g);
    }

    // Near the low cut-out the next decrease must come at once.
    const float cutout = Db_getfval(rfsg_psi_target_co_sp, g);
    const float target = Db_getfval(rfsg_target_psi, g);
    const float approach = float(Db_getval(refr_low_suct_approach, g));
    if (cutout + (target - cutout) * approach / 100.0f >= last_suction_psi[g - 1]) {
        Set_sensitivity(0);
        Gl_putval_changed(0, rfsg_adjusted_accum, g);
        if (Db_getval(refr_test_code, g) != 0) step_size = Db_getval(refr_large_pattern_step, g);
        return;
    }

    const int32_t accum = Db_getval(rfsg_adjusted_accum, g);
    if ((d > 0.0f && accum < 0) || (d < 0.0f && accum > 0)) {
        Set_sensitivity(Db_getval(rfcp_max_sensitivity_cntr, g));
        return;
    }
    if (Db_getval(refr_watch_slope, g) != 0 && h > 1) {
        // The pressure already moves the right way: no need to hurry.
        if ((accum > 2 && Slope_trend(pass.p) < 0) || (accum < 0 && Slope_trend(pass.p) > 0)) return;
    }
    Set_sensitivity(std::max(Sensitivity() - adj, 0));
}

int Slope_trend(float pressure)
{
    if (!slope.cleared) {
        slope = slope_state{};
        slope.cleared = true;
    }
    const int g = pass.group - 1;
    const int n = std::clamp(Db_getval(refr_slope_samples, pass.group), 3, SLOPE_RING - 1);
    uint8_t& i = slope.index[g];
    if (i >= n) i = 0;
    slope.ring[g][i] = pressure;
    int result = 0;
    if (slope.samples > 5 * n) {
        const float older = slope.ring[g][i + 1 < n ? i + 1 : 0];
        result = pressure < older ? -1 : (pressure > older ? 1 : 0);
    } else {
        ++slope.samples;
    }
    i = uint8_t((i + 1) % n);
    return result;
}

void Sg_step(int up, int report)
{
    const int index = Pattern_index();
    int next;
    if (up) {
        next = std::min(index + step_size, Pattern_count());
        if (report && next > index) pending_suct_status = STATUS_INCREASING;
    } else {
        next = std::max(index - step_size, pass.lowest);
        if (report && next < index) pending_suct_status = STATUS_DECREASING;
    }
    Set_pattern_index(next);
    Set_sensitivity(Db_getval(rfcp_max_sensitivity_cntr, pass.group));
}

float Inverter_speed_step(float v, float vmin, float vmax)
{
    const int g = pass.group;
    const float gain = inv_gain_table[Reaction_time(rfcp_inv_react_time) - 1];
    const float e = pass.p_valid ? std::fabs(pass.p - pass.reference) : 0.0f;
    int k = int(e * gain);
    if (Two_stage_high_side() && float(Db_getval(rfsg_var_speed_hiside_max_dev, g)) < e)
        k = int(e * (gain + 1.0f));
    const float weight = float(Db_getval(rfcp_inv_weight_factor, g));
    const int index = Pattern_index();
    if (pass.incr) {
        if ((v >= vmax && index < Pattern_count()) || index == 1) {
            Sg_step(1, 1);
            v = Pattern_speed(rfcp_inv_startup_speed, Pattern_index(), vmin);
        } else {
            v += weight * float(k);
        }
    } else if (v <= vmin && pass.lowest == 1 && index > 1) {
        if (index > 2) v = Pattern_speed(rfcp_inv_downstart_speed, index - 1, vmin);
        Sg_step(0, 1);
    } else {
        v -= weight * float(k);
    }
    if (Pattern_index() == 1) return 0.0f;
    return std::clamp(v, vmin, std::max(vmin, vmax));
}

void Rotate_lead()
{
    const int g = suction_group;
    if (g < 1 || g > REFR_MAX_GROUPS) return;
    const int n = Db_getval(rfcp_num_of_comp, g);
    int lead = lead_compressor[g - 1] + 1;
    if (lead > n || lead < 1) lead = 1;
    lead_compressor[g - 1] = uint8_t(lead);
}

void Sg_regulation_reset()
{
    pass = regulation_pass{};
    step_size = 1;
    slope = slope_state{};
    for (float& p : last_suction_psi) p = 0.0f;
    for (fault_flags& f : logged) f = fault_flags{};
}
