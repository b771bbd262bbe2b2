// Split condenser, subcooling spray and bleed valves of an air-cooled condenser.
#include "refrigeration/split_condenser.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Database/db_access.h"
#include "Database/dim_index.h"
#include "alarms/alarms.h"
#include "kernel/countdown.h"
#include "kernel/refrigerant.h"
#include "refrigeration/alarm_override.h"
#include "refrigeration/comp_points.h"
#include "refrigeration/cond_targets.h"
#include "refrigeration/condenser.h"
#include "refrigeration/countdowns.h"
#include "refrigeration/refr_walk.h"

using namespace comp_points;

uint8_t split_override_flag[5];
uint8_t state_2valve_3split[15];
float split_outside_temp;

namespace {

constexpr int ALARM_LOW_SUBCOOLING = 138;
// Outside temperatures beyond these are taken for a sensor fault and ignored.
constexpr float OUTSIDE_MIN = -30.0f;
constexpr float OUTSIDE_MAX = 130.0f;
// Every ordered comparison with NaN is false, so neither the "on" nor the "off" test of a split
// fires and the present state is held.
constexpr float NO_VALUE = std::numeric_limits<float>::quiet_NaN();

constexpr int32_t PROOF_INPUT = 1;
constexpr int32_t PROOF_CURRENT = 2;

bool Rack_ok() { return rack >= 1 && rack <= REFR_MAX_RACKS; }
int R() { return rack - 1; }

// Three consecutive bytes per rack, with k from 1 to 3: rack 2, stage 3 is entry 1 * 3 + 3 - 1 =
// 5.
uint8_t& Stage_of_3split(int k) { return state_2valve_3split[R() * 3 + k - 1]; }

// Valves of the multi-valve methods (the two-valve methods use valves 1 and 2).
int Method_valves(int32_t method) { return method == SPLIT_3VALVE_3SPLIT ? 3 : 2; }

bool Multi_valve_on(int k)
{
    const Dim_entry split(DIM_SPLIT, k);
    return On(rfcd_split_vlv_multi);
}

// A write that leaves a point alone only while its override status is not 0.
void Write_unless_any_override(uint16_t ref, uint8_t value)
{
    if (Configured(ref) && Override(ref) == 0) Put_value(ref, value);
}

// A write that ignores the user's override.
void Write_forced(uint16_t ref, uint8_t value)
{
    if (Configured(ref)) Put_value(ref, value);
}

float Sensor_or_nan(uint16_t ref)
{
    float v = 0;
    return Sensor(ref, &v) ? v : NO_VALUE;
}

// True when heat-reclaim stage 1 of the rack has its relay on.
bool Heat_reclaim_running()
{
    const Dim_entry stage(DIM_RKHRS, 1);
    return Configured(rfhr_outp) && On(rfhr_outp);
}

// One compressor of the current element counts as running by its group's proof kind.
bool Compressor_running(int32_t proof_type)
{
    if (proof_type == PROOF_INPUT) return On(rfcp_inp);
    if (proof_type == PROOF_CURRENT) {
        float amps = 0;
        // A current sensor without a value counts as a stopped compressor.
        return Sensor(rfcp_ct, &amps) && amps > float(Db_getval(syst_low_ct_trig_level));
    }
    return On(rfcp_outp);
}

// True when a compressor of any suction group of the current rack runs.
bool Any_compressor_running()
{
    // The search moves the current group and compressor, so both bytes and the whole of dims are
    // put back before returning; otherwise the caller's later lookups would address another
    // element. The rack itself is not changed.
    const uint8_t saved_group = suction_group;
    const uint8_t saved_comp = compressor;
    const dimension_list saved_dims = dims;
    uint8_t groups[5];
    const int n = Refr_walk_groups(rack, groups);
    bool running = false;
    for (int i = 0; i < n && !running; ++i) {
        Refr_select_group(groups[i]);
        const int32_t proof_type = Get(rfcp_proof_type);
        const int comps = Refr_compressor_count(groups[i]);
        for (int cp = 1; cp <= comps && !running; ++cp) {
            Refr_select_compressor(uint8_t(cp));
            running = Compressor_running(proof_type);
        }
    }
    suction_group = saved_group;
    compressor = saved_comp;
    dims = saved_dims;
    return running;
}

// The split point of the one-valve method, or of valve or stage k of the others.
float Split_point(bool discharge, int k)
{
    // k = 0 selects the single set point of the one-valve method; valves and stages count from 1
    // and need the DIM_3 entry set before the lookup.
    if (k == 0) return Getf(discharge ? rfcd_split_psi : rfcd_air_split_on_amb_temp_sp);
    const Dim_entry stage(DIM_3, k);
    return Getf(discharge ? rfcd_multi_split_psi : rfcd_multi_split_temp);
}

// Runs after the split outputs are written, because Split_active reads the valve or stage state
// back. The compressors are searched only while split, and with the option off the bleed valve is
// left alone.
void Bleed_on_split()
{
    if (Get(rfcd_enable_bleed_split) == 0) return;
    const uint8_t bleed = Split_active() && Any_compressor_running() ? 1 : 0;
    Put_value_unless_overridden(rfcd_bleed_valve, bleed);
}

// True when every fan of the rack runs (no fan is available to start).
bool All_fans_running()
{
    // Fan_stage_available takes its fan from the global fan_stage as well as from dims, so both
    // are set for each fan and the global is restored afterwards. A fan dropped by the split
    // counts as running, and with no stages the result is true.
    const uint8_t saved = fan_stage;
    bool all = true;
    for (int f = 1; f <= number_of_fan_stages && all; ++f) {
        fan_stage = uint8_t(f);
        const Dim_entry fan(DIM_FN, f);
        all = Fan_stage_available() == 0;
    }
    fan_stage = saved;
    return all;
}

// Step 7 of the spray: a high control pressure q opens the spray as well.
bool High_spray_pressure(float q)
{
    // With target control the limit is the target plus the margin, a temperature target being
    // converted to pressure first: 200 psi and a margin of 20 open the spray above 220. Other
    // control methods use the set point of fan 1, and only with a pressure sensor type.
    const float margin = Getf(rfcd_high_spr_discharge);
    const int32_t type = Get(rfcd_cntl_sensor_type);
    const bool pressure_type = type == COND_SENSOR_DISCH_PRESS || type == COND_SENSOR_DROPLEG_PRESS;
    if (Get(rfcd_cntl_mthd) == COND_METHOD_TARGET) {
        if (pressure_type) return q > Getf(rfcd_target_dsch_psi_sp) + margin;
        if (type != COND_SENSOR_DROPLEG_TEMP)
            return q > Psig_from_temp(Get(refr_refrigerant), Getf(rfcd_target_temp)) + margin;
        return false;
    }
    if (pressure_type) {
        const Dim_entry fan(DIM_FN, 1);
        return q > Getf(rfcd_fan_ci_sp) + margin;
    }
    return false;
}

}  // namespace

bool Split_active()
{
    if (!Rack_ok() || Get(rfcd_air_split_valve_enabl) == 0) return false;
    switch (Get(rfcd_split_method)) {
    case SPLIT_1VALVE_1SPLIT:
        return On(rfcd_split_vlv);
    case SPLIT_2VALVE_2SPLIT:
    case SPLIT_3VALVE_3SPLIT: {
        const int m = Method_valves(Get(rfcd_split_method));
        for (int k = 1; k <= m; ++k)
            if (Multi_valve_on(k)) return true;
        return false;
    }
    // This method answers from its stored stage 1 rather than from the valve outputs.
    case SPLIT_2VALVE_3SPLIT:
        return Stage_of_3split(1) != 0;
    default:
        return false;
    }
}

int Fan_stage_available()
{
    if (!Rack_ok()) return 0;
    if (On(rfcd_fan_outp)) return 0;
    const int32_t drop = Get(rfcd_air_split_drop_fans);
    if (Get(rfcd_air_paired_fans) == 0 && Get(rfcd_air_split_valve_enabl) != 0 &&
        (drop == 1 || drop == 2) && Split_active()) {
        // Drop setting 1 withholds stages 1, 3, 5 and so on, setting 2 the even ones. This only
        // blocks starts, and does not apply to paired fans.
        const bool odd = fan_stage % 2 == 1;
        if ((odd && drop == 1) || (!odd && drop == 2)) return 0;
    }
    return 1;
}

// Works in a fixed order: the present split, the high-pressure lift, the split input, then the
// outputs of the chosen method. The lift must be settled first because it decides whether the
// input counts at all.
void Split_condenser_control()
{
    if (!Rack_ok() || Get(rfcd_air_split_valve_enabl) == 0) return;
    const int r = R();
    const int32_t method = Get(rfcd_split_method);
    const int m = Method_valves(method);

    // The split in force now.
    bool s = false;
    if (method == SPLIT_1VALVE_1SPLIT) {
        s = On(rfcd_split_vlv);
    } else {
        for (int k = 1; k <= m && !s; ++k) s = Multi_valve_on(k);
    }

    // A high control pressure lifts the split until it is back at its release point.
    float p = 0;
    // The two set points form a hysteresis: with 250 and 220, a split is lifted above 250, stays
    // lifted at 235 and is allowed again at 220. A missing pressure reading or a disabled option
    // ends the lift at once.
    if (Get(rfcd_air_split_psi_ovrd_enabl) != 0 && Sensor(Cond_control_pressure_ref(), &p)) {
        if (s && p > Getf(rfcd_air_split_co_sp)) {
            s = false;
            split_override_flag[r] = 1;
        } else if (split_override_flag[r] != 0 && p <= Getf(rfcd_air_split_ci_sp)) {
            split_override_flag[r] = 0;
        }
    } else {
        split_override_flag[r] = 0;
    }

    // The split input: a sensor without a value (not a number) keeps every split as it is.
    const bool discharge = Get(rfcd_split_sensor) == 1;
    float x = 0;
    float d = 0;
    if (discharge) {
        x = Sensor_or_nan(rfcd_dsch_psi);
        d = Getf(rfcd_split_psi_deadband);
    } else {
        float outside = 0;
        // A missing or out-of-range reading leaves the last accepted temperature in place, so the
        // split goes on working from that value.
        if (Sensor(glob_outside_air_temp, &outside) && outside >= OUTSIDE_MIN && outside <= OUTSIDE_MAX)
            split_outside_temp = outside;
        x = split_outside_temp;
        d = Getf(rfcd_air_split_amb_diffl_sp);
    }

    if (method == SPLIT_1VALVE_1SPLIT) {
        // Heat reclaim forces the split, but never against the high-pressure lift.
        if (split_override_flag[r] == 0) {
            const float sp = Split_point(discharge, 0);
            // The band lies wholly above the set point: with 40 and a differential of 5 the split
            // comes on at 40 or below, goes off above 45 and keeps its state in between.
            if (x <= sp)
                s = true;
            else if (x > sp + d)
                s = false;
            // Tested after the set point so that reclaim wins over a warm outside temperature.
            if (Get(rfcd_air_htrm_split_enabl) != 0 && Heat_reclaim_running()) s = true;
        }
        Write_unless_any_override(rfcd_split_vlv, s ? 1 : 0);
        Write_unless_any_override(rfcd_split_fan, s ? 1 : 0);
        Bleed_on_split();
        return;
    }

    // An unknown method writes no valve, fan or bleed output.
    if (method < SPLIT_1VALVE_1SPLIT || method > SPLIT_3VALVE_3SPLIT) return;

    // Only the multi-valve methods get here, the one-valve method having returned above. The lift
    // switches off each valve and its fan output even where a user override is set.
    if (split_override_flag[r] != 0) {
        for (int k = 1; k <= m; ++k) {
            const Dim_entry split(DIM_SPLIT, k);
            Write_forced(rfcd_split_vlv_multi, 0);
            Write_forced(rfcd_split_fan_multi, 0);
        }
        return;
    }

    if (method == SPLIT_2VALVE_3SPLIT) {
        for (int k = 1; k <= 3; ++k) {
            const float sp = Split_point(discharge, k);
            // Here the band is centred on the set point, unlike the one-valve method: with 40 and
            // a deadband of 4 a stage sets at 38 or below and clears above 42.
            if (x <= sp - d / 2)
                Stage_of_3split(k) = 1;
            else if (x > sp + d / 2)
                Stage_of_3split(k) = 0;
        }
        uint8_t v1 = 0;
        uint8_t v2 = 0;
        // The highest stage set decides alone: stage 1 gives valve 1, stage 2 gives valve 2
        // without valve 1, and stage 3 gives both.
        if (Stage_of_3split(3) != 0) {
            v1 = v2 = 1;
        } else if (Stage_of_3split(2) != 0) {
            v2 = 1;
        } else if (Stage_of_3split(1) != 0) {
            v1 = 1;
        }
        const uint8_t values[2] = {v1, v2};
        for (int k = 1; k <= 2; ++k) {
            const Dim_entry split(DIM_SPLIT, k);
            Write_forced(rfcd_split_vlv_multi, values[k - 1]);
            Write_forced(rfcd_split_fan_multi, values[k - 1]);
        }
    } else {
        for (int k = 1; k <= m; ++k) {
            const float sp = Split_point(discharge, k);
            const Dim_entry split(DIM_SPLIT, k);
            // The valve output itself is the memory of this method: starting from it holds the
            // valve while the input is inside the band or has no value.
            uint8_t v = On(rfcd_split_vlv_multi) ? 1 : 0;
            if (x <= sp - d / 2)
                v = 1;
            else if (x > sp + d / 2)
                v = 0;
            Write_unless_any_override(rfcd_split_vlv_multi, v);
            Write_unless_any_override(rfcd_split_fan_multi, v);
        }
    }
    Bleed_on_split();
}

// Turns pressure and liquid temperature into a subcooling value, records and reports it, then sets
// the spray valve and, from the spray state, the bleed valve.
void Subcool_spray_control()
{
    if (!Rack_ok() || Get(rfcd_enable_zodiriruzoz) == 0) return;
    const bool dropleg_spray = Get(rfcd_cntl_sensor_type) == COND_SENSOR_DROPLEG_PRESS ||
                               Get(rfcd_spr_sensor_type) == 1;
    float q = 0;
    float liquid = 0;
    // Without both readings nothing is written, so the valves, the delay and the stored subcooling
    // stay as they were.
    if (!Sensor(dropleg_spray ? rfcd_dleg_psi : rfcd_dsch_psi, &q) || !Sensor(rfcd_dleg_temp, &liquid))
        return;
    float p = q;
    // Takes off half a psi per unit of elevation offset, not below zero: 200 with an offset of 20
    // becomes 190. Only p is corrected; the high-pressure test further down still uses the
    // measured q.
    if (Get(rfcd_spr_sensor_type) == 0) p = std::max(0.0f, p - Getf(rfcd_elevation_offset) * 0.5f);
    const float saturated = Temp_from_psig(Get(refr_refrigerant), p);
    // Saturation temperature less liquid temperature: 95 and 85 give 10. Liquid warmer than
    // saturation counts as no subcooling.
    const float subcooling = std::max(0.0f, saturated - liquid);
    Putf(rfcd_subcool_temp, subcooling);
    // The value is passed on in each cycle without a limit test here, except while the rack's
    // alarm suspension runs.
    if (!Rack_suspension_running(rack)) Report_alarm(ALARM_LOW_SUBCOOLING, rack, 0, 0, subcooling);

    uint16_t* bleed_delay = &refr_cd.rack[R()][RACK_CD_BLEED];
    const bool bleed_enabled = Get(rfcd_enable_bleed) != 0;
    // All three conditions must hold before spraying. Otherwise both valves close, subject to
    // override, and the delay is stopped so that the next spray begins it afresh.
    if (!All_fans_running() || saturated < Getf(rfcd_min_sat_temp) ||
        subcooling < Getf(rfcd_min_subcool)) {
        Put_value_unless_overridden(rfcd_spr_valve, 0);
        if (bleed_enabled) Put_value_unless_overridden(rfcd_bleed_valve, 0);
        Timer16_stop(bleed_delay);
        return;
    }

    bool spray = On(rfcd_spr_valve);
    const float target = Getf(rfcd_spr_target);
    const float half_band = Getf(rfcd_spr_deadband) / 2;
    // With a target of 10 and a deadband of 4 the spray opens above 12, closes below 8 and
    // otherwise keeps its state.
    if (subcooling > target + half_band)
        spray = true;
    else if (subcooling < target - half_band)
        spray = false;
    // Pressure can only open the spray, and comes after the band so that it also overrules a
    // closing decision.
    if (!spray && High_spray_pressure(q)) spray = true;
    Put_value_unless_overridden(rfcd_spr_valve, spray ? 1 : 0);

    if (!bleed_enabled) return;
    bool bleed = false;
    if (!spray) {
        Timer16_stop(bleed_delay);
    } else {
        // The upper limit keeps the seconds within 16 bits: 1000 minutes are 60000, below 65535.
        const int32_t minutes = std::clamp<int32_t>(Get(rfcd_bleed_delay_mins), 0, 1000);
        // Once the bleed valve is open, its own output keeps it open for as long as the spray
        // stays on.
        bleed = Timer16_start_expired(bleed_delay, uint16_t(minutes * 60)) || On(rfcd_bleed_valve);
    }
    Put_value_unless_overridden(rfcd_bleed_valve, bleed ? 1 : 0);
}
