// The condenser control value, the cut-in and cut-out points, the floating target and the run of
// the rack's regulator.
#include "refrigeration/cond_targets.h"

#include <cmath>
#include <limits>

#include "Database/db_access.h"
#include "Database/dim_index.h"
#include "control/psychrometrics.h"
#include "kernel/refrigerant.h"
#include "kernel/shell.h"
#include "refrigeration/comp_points.h"
#include "refrigeration/cond_inverter.h"
#include "refrigeration/condenser.h"
#include "refrigeration/refr_walk.h"

using namespace comp_points;

// Turns the settings and sensors of the rack named by `rack` into a control value plus either
// stage points or one run of that rack's regulator. Cond_targets chooses units and target by
// sensor type, the helpers before it read sensors and apply offsets and limits, and
// Run_target_method loads and runs the regulator. The globals hold one rack at a time, so the fan
// staging has to read them before the next rack's step. A missing reading travels as not-a-number,
// which the code detects with std::isfinite.
float cond_control_value;
float fan_cut_in[COND_POINT_SLOTS];
float fan_cut_out[COND_POINT_SLOTS];
float cond_target_value;
uint8_t target_mode;

namespace {

constexpr float NO_VALUE = std::numeric_limits<float>::quiet_NaN();
constexpr int MAX_AVG_SENSORS = 8;
constexpr uint8_t TARGET_MODE_NEUTRAL_ZONE = 1;
constexpr uint8_t TARGET_MODE_RAMP_TOGETHER = 2;
constexpr uint8_t TARGET_MODE_RAMP_STAGES = 3;

// Racks whose missing or failed control sensor was logged; cleared when it gives a value.
bool sensor_fault_logged[5];

int Refrigerant() { return Get(refr_refrigerant); }

// A sensor of the current element, or not a number when it is missing or has failed.
float Read(uint16_t ref)
{
    float v = NO_VALUE;
    return Sensor(ref, &v) ? v : NO_VALUE;
}

// The index is changed before Configured is asked, so both tests concern the same element. It is
// put back afterwards because the caller's later reads depend on the shared dimension list.
bool On_with(uint16_t ref, int dim, int index)
{
    const int32_t saved = dims.index[dim];
    dims.index[dim] = index;
    const bool on = Configured(ref) && On(ref);
    dims.index[dim] = saved;
    return on;
}

// Per-position points from the pair of point parameters plus the offset.
void Points_from(uint16_t ci, uint16_t co, float offset, int n)
{
    const int32_t saved = dims.index[DIM_FN];
    // Slot 0 stays unused and the second bound keeps k inside the tables. Both points move by the
    // same offset, so the gap between them is kept: 220 and 200 with an offset of 10 become 230
    // and 210. Slots above n keep their old values.
    for (int k = 1; k <= n && k < COND_POINT_SLOTS; ++k) {
        dims.index[DIM_FN] = k;
        fan_cut_in[k] = Getf(ci) + offset;
        fan_cut_out[k] = Getf(co) + offset;
    }
    dims.index[DIM_FN] = saved;
}

void Two_speed_points(float t)
{
    if (Get(rfcd_cntl_mthd) != COND_METHOD_CUT_IN_OUT || Get(rfcd_fan_style) != COND_FANS_TWO_SPEED)
        return;
    const float d = Getf(rfcd_stage_deadband);
    const float s = Getf(rfcd_staging_diff);
    // The deadband is centred on the target for position 1 and on the target plus the staging
    // difference for position 2. With t = 90, d = 4 and s = 6, position 1 cuts in at 92 and out at
    // 88, position 2 in at 98 and out at 94.
    fan_cut_in[1] = t + d / 2;
    fan_cut_out[1] = t - d / 2;
    fan_cut_in[2] = t + d / 2 + s;
    fan_cut_out[2] = t + s - d / 2;
}

// The floating target of the saturated and averaged types: design difference above the ambient
// (or the wet bulb), within the limits raised by the offset. *enabled := 0 when the humidity the
// wet bulb needs is missing.
float Floating_target(float a, float o, uint8_t* enabled)
{
    float base = a;
    if (Get(rfcd_avg_cond_compare) == 1) {
        const float h = Read(hvdh_outside_humidity);
        if (std::isfinite(h)) {
            base = Wet_bulb_f(a, h);
            Gl_putfval(base, rfcd_wetbulb_temp);
        } else {
            // No humidity, no wet bulb: the target floats on the ambient and the regulator holds.
            *enabled = 0;
        }
    }
    float t = Getf(rfcd_design_temp_diffl_sp) + base;
    // The offset moves the limits, not the floating sum itself. With limits 70 and 95, an offset
    // of 5 and a design difference of 10, a base of 75 gives 85 unchanged, while a base of 60
    // gives 70 and is lifted to 75. If the limits cross, the upper one wins because it is tested
    // last.
    const float lo = Getf(rfcd_min_sat_temp_sp) + o;
    const float hi = Getf(rfcd_max_sat_temp_sp) + o;
    if (t < lo) t = lo;
    if (t > hi) t = hi;
    return t;
}

// Works in two passes, because the exclusion depends on the highest reading: the first collects
// the values and finds that maximum, the second averages those close enough to it. Readings of
// 100, 98 and 80 with an exclusion of 10 give a threshold of 90, so 80 is left out and the result
// is 99.
float Averaged_condensing_temp()
{
    // The upper limit protects the fixed array. A count of zero or less skips both loops and ends
    // in no value.
    const int count = std::min<int32_t>(Get(rfcd_avg_cond_num), MAX_AVG_SENSORS);
    float values[MAX_AVG_SENSORS];
    float m = -100.0f;
    for (int k = 1; k <= count; ++k) {
        const int32_t saved = dims.index[DIM_CNDAV];
        dims.index[DIM_CNDAV] = k;
        values[k - 1] = Get(rfcd_avg_cond_type) == 1
                            ? Read(rfcd_avg_cond_temp)
                            : Temp_from_psig(Refrigerant(), Read(rfcd_avg_cond_pres));
        dims.index[DIM_CNDAV] = saved;
        if (std::isfinite(values[k - 1]) && values[k - 1] > m) m = values[k - 1];
    }
    const float exclude = Getf(rfcd_avg_cond_exclude_temp);
    float sum = 0;
    int used = 0;
    for (int k = 1; k <= count; ++k) {
        const float v = values[k - 1];
        const bool out = !std::isfinite(v) || v < m - exclude;
        Gl_putval(out ? 1 : 0, rfcd_avg_cond_exclude, int(rack), k);
        if (!out) {
            sum += v;
            ++used;
        }
    }
    // With nothing left to average, the result is no number rather than a division by zero, and
    // Cond_targets then treats it as a failed control sensor.
    return used == 0 ? NO_VALUE : sum / float(used);
}

void Log_sensor_fault(bool missing)
{
    bool& logged = sensor_fault_logged[rack - 1];
    if (missing && !logged)
        PcPrintf("ERROR: rack %d condenser control sensor missing or failed; the fans are held\n",
                 int(rack));
    logged = missing;
}

void Run_target_method(float v, float t, int n, bool pressure_units)
{
    // The regulator object persists between passes. Its settings are reloaded here for this run,
    // while its stage count and previous mode carry over and are used below.
    regulator& reg = rack_regulator[rack - 1];
    cond_target_value = t;
    target_mode = uint8_t(Get(rfcd_target_mode));
    if (target_mode == TARGET_MODE_RAMP_TOGETHER) {
        const float a = Read(glob_outside_air_temp);
        if (std::isfinite(a)) {
            const float low = Getf(rfcd_ramp_stages_below);
            const float range = Getf(rfcd_ramp_stages_below_rng);
            // The range on both sides of the limit keeps the mode from flipping. With a limit of
            // 40 and a range of 5, staging starts below 35, persists up to 45 if the previous run
            // used it, and ends from 45 on. This reads reg.mode from the last run, so it must
            // precede the assignment further down. Without an ambient reading the configured mode
            // stays.
            if (a < low - range)
                target_mode = TARGET_MODE_RAMP_STAGES;
            else if (a < low + range && reg.mode == TARGET_MODE_RAMP_STAGES)
                target_mode = TARGET_MODE_RAMP_STAGES;
        }
    }
    // The same conversion on both values keeps their difference proportional: 95 F against 86 F
    // becomes 35 against 30, a difference of 5.
    reg.measurement = (v - 32) * 5 / 9;
    reg.setpoint = (t - 32) * 5 / 9;
    reg.mode = target_mode;
    reg.max_stages = uint8_t(n);
    reg.gain = Getf(rfcd_pid_kp);
    reg.exponent = Getf(rfcd_pid_outexp);
    reg.output_min = Getf(rfcd_min_speed);
    reg.output_max = Getf(rfcd_max_speed);
    reg.sample_time = uint8_t(Db_getval(syst_cond_algo_interval));
    // Pressures go through the same scaling as temperatures, so the band is scaled alike.
    reg.neutral_zone = pressure_units ? Getf(rfcd_neutral_zone_psi) * 5 / 9 : Neutral_zone_in_temp(t);
    reg.upper_zone_factor = Getf(rfcd_plus_mult);
    reg.lower_zone_factor = Getf(rfcd_minus_mult);
    reg.stage_up_delay = uint16_t(Get(rfcd_plus_zone_secs));
    reg.stage_down_delay = uint16_t(Get(rfcd_minus_zone_secs));
    reg.fast_up_factor = Getf(rfcd_plus_secs_mult);
    reg.fast_down_factor = Getf(rfcd_minus_secs_mult);

    const int32_t inverter = Get(rfcd_inv_cntl_type);
    bool full_speed = false;
    if (inverter == 0) {
        // Without an inverter the fans can't follow a variable output, so any configured mode but
        // the neutral zone is run at full output.
        full_speed = Get(rfcd_target_mode) != TARGET_MODE_NEUTRAL_ZONE;
    } else if (inverter == 1 || inverter == 2) {
        // Supervision runs first, so that the status read next is the one it leaves behind.
        Cond_inverter_supervision();
        const int32_t st = Get(rfcd_inv_status);
        full_speed = st >= 3 && st <= 5;
    }
    if (full_speed) {
        // This pins the output for one run, since the limits are loaded from the settings again on
        // the next pass. target_mode keeps the mode chosen above, although reg.mode changes.
        reg.output_min = reg.output_max = 100.0f;
        reg.mode = TARGET_MODE_RAMP_TOGETHER;
    }

    // The stage count from before the run is needed to tell the direction: going from 2 to 3
    // stages reports COND_INCREASING.
    const int s0 = reg.stages;
    Run_regulator(&reg);
    pending_cond_status = reg.stages < s0   ? COND_DECREASING
                          : reg.stages > s0 ? COND_INCREASING
                                            : COND_MAINTAINING;
    if (inverter == 1 || inverter == 2) {
        // With no stage running the speed is forced to zero, whatever output the regulator holds.
        // Types 1 and 2 both record the percentage, but type 1 alone also writes the analog point.
        const float speed = reg.stages == 0 ? 0.0f : reg.output;
        Putf(rfcd_inv_pct, speed);
        if (inverter == 1) Put_analog_unless_overridden(rfcd_inv, speed);
    }
}

}  // namespace

// Hot gas is tested first and returns at once, so the two raises never add up.
float Cond_target_offset(int kind, float ambient)
{
    if (Get(rfcd_enable_hotgas_target) != 0 && Configured(rfct_defr_mast_hot_gas_vlv) &&
        On(rfct_defr_mast_hot_gas_vlv))
        return kind == 0 ? Getf(rfcd_hotgas_target_offset) : Getf(rfcd_hotgas_target_offset_t);
    if (Get(rfcd_enable_htrclm_target) != 0 && On_with(rfhr_outp, DIM_RKHRS, 1)) {
        // A missing ambient compares false here, so the heat-reclaim raise still applies without
        // that sensor.
        if (ambient > Getf(rfcd_htrclm_offset_amb_lock)) return 0.0f;
        return kind == 0 ? Getf(rfcd_htrclm_target_offset) : Getf(rfcd_htrclm_target_offset_t);
    }
    return 0.0f;
}

// Goes through pressure and back because a fixed pressure band spans a different temperature band
// at each target. If adding the band moves 90 F to 93.6 F, the result is 3.6 / 1.8 = 2 K.
float Neutral_zone_in_temp(float target)
{
    const int ref = Refrigerant();
    const float band = Getf(rfcd_neutral_zone_psi);
    return (Temp_from_psig(ref, Psig_from_temp(ref, target) + band) - target) / 1.8f;
}

void Cond_targets()
{
    regulator& reg = rack_regulator[rack - 1];
    // Re-enabled at the start of each pass; missing humidity or a missing control value clears it
    // again below, so a recovered sensor needs no reset.
    reg.enabled = 1;
    const int n = Cond_fan_stages();
    const int32_t type = Get(rfcd_cntl_sensor_type);
    const int32_t method = Get(rfcd_cntl_mthd);
    const int ref = Refrigerant();
    float v = NO_VALUE;
    float t = 0;
    bool pressure_units = false;
    switch (type) {
    case COND_SENSOR_DISCH_PRESS: {
        const float a = Read(glob_outside_air_temp);
        const float o = Cond_target_offset(0, a);
        const float p = Read(rfcd_dsch_psi);
        // Cut-in and cut-out points are pressures here, so the reading stays a pressure; the
        // Target method works on temperatures and needs it converted. The offset is added before
        // the target's conversion because it is a pressure too.
        if (method == COND_METHOD_CUT_IN_OUT) {
            v = p;
            Points_from(rfcd_fan_ci_sp, rfcd_fan_co_sp, o, n);
        } else {
            v = Temp_from_psig(ref, p);
        }
        t = Temp_from_psig(ref, Getf(rfcd_target_dsch_psi_sp) + o);
        break;
    }
    case COND_SENSOR_SAT_COND_TEMP:
    case COND_SENSOR_AVG_COND_TEMP: {
        float a = Read(glob_outside_air_temp);
        // The minimum target stands in for a missing ambient, because a not-a-number target would
        // slip through both limit comparisons.
        if (!std::isfinite(a)) a = Getf(rfcd_min_sat_temp_sp);
        const float o = Cond_target_offset(1, a);
        t = Floating_target(a, o, &reg.enabled);
        v = type == COND_SENSOR_SAT_COND_TEMP ? Temp_from_psig(ref, Read(rfcd_dsch_psi))
                                              : Averaged_condensing_temp();
        // The displayed value falls back to zero, while the control value keeps its not-a-number
        // mark.
        Putf(rfcd_sat_dsch_temp, std::isfinite(v) ? v : 0.0f);
        Putf(rfcd_target_temp, t);
        Two_speed_points(t);
        break;
    }
    case COND_SENSOR_DROPLEG_PRESS: {
        const float a = Read(glob_outside_air_temp);
        v = Read(rfcd_dleg_psi);
        const float o = Cond_target_offset(0, a);
        t = Getf(rfcd_target_dsch_psi_sp) + o;
        pressure_units = true;
        if (method == COND_METHOD_CUT_IN_OUT) Points_from(rfcd_fan_ci_sp, rfcd_fan_co_sp, o, n);
        break;
    }
    default: {
        const float a = Read(glob_outside_air_temp);
        v = Read(rfcd_dleg_temp);
        const float o = Cond_target_offset(1, a);
        // Here rfcd_target_temp is an input, whereas the two floating types write their result to
        // it. The raised target stays in t and isn't stored, so the offset can't accumulate from
        // pass to pass.
        t = Getf(rfcd_target_temp) + o;
        if (method == COND_METHOD_CUT_IN_OUT)
            Points_from(rfcd_fan_ci_sp_dleg, rfcd_fan_co_sp_dleg, o, n);
        break;
    }
    }
    const bool missing = !std::isfinite(v);
    if (missing) reg.enabled = 0;
    Log_sensor_fault(missing);
    cond_control_value = v;
    if (method == COND_METHOD_TARGET) Run_target_method(v, t, n, pressure_units);
}

void Cond_targets_log_reset()
{
    for (bool& b : sensor_fault_logged) b = false;
}
