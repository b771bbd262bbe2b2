// Circuit temperature and the regulation of an evaporator pressure (EEPR) valve.
//
// The valve follows a PI rule with a dead band of 0.1 around the target, a held derivative term
// that damps a rise or fall, and an integral that learns: at every turning point of the
// temperature the integral is folded into a running average, from which the valve starts again
// after a large error (the valve is first held fully open until the error is small). All
// temperatures are tenths as the database stores them; errors are taken to the nearest tenth
// so that the thresholds compare exactly.
#include "refrigeration/eepr_valve.h"

#include <algorithm>
#include <cmath>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "kernel/countdown.h"
#include "kernel/shell.h"
#include "refrigeration/circuit_control.h"
#include "refrigeration/circuit_common.h"
#include "refrigeration/comp_points.h"
#include "refrigeration/countdowns.h"
#include "refrigeration/refr_walk.h"
#include "refrigeration/suction_sensors.h"

eepr_ctl eepr_state[5][40];

namespace {

using namespace circuit_common;

constexpr float AVERAGE_AFTER_SETUP = 40.0f;
// Errors (degrees) at which the regulation changes its behaviour.
constexpr float DEAD_BAND = 0.1f;
constexpr float CLOSE_TO_TARGET = 0.8f;
constexpr float BIG_ERROR = 2.5f;
constexpr float OPEN_FULL_ERROR = 8.0f;
constexpr float MAX_D_TERM = 5.0f;

// x to the nearest tenth, halves away from zero.
float Tenth(float x) { return float(std::round(double(x) * 10.0) / 10.0); }

// The opening of valve bp in percent, written in tenths as the output stores it.
void Put_opening(uint8_t bp, float percent)
{
    const double tenths = std::round(double(percent) * 10.0);
    Gl_putfval(float(tenths / 10.0), anlg_current_value, BPINDEX, int(bp));
}


int Sign(float x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

// Steps 4 to 13 of a regulating step; e is the error, diff the change since the last step.
void Regulate(eepr_ctl* r, uint8_t bp, uint8_t override_status, float t, float e, float diff)
{
    // Trend: two steps the same way confirm it.
    if (diff > 0 && r->rising == 0) {
        if (++r->rise_count > 1) {
            r->rising = 1;
            r->turn_pending = 1;
            r->fall_count = 0;
            r->falling = 0;
        }
    } else if (diff < 0 && r->falling == 0) {
        if (++r->fall_count > 1) {
            r->falling = 1;
            r->turn_pending = 1;
            r->rise_count = 0;
            r->rising = 0;
        }
    }

    if (r->open_full == 0 && e >= OPEN_FULL_ERROR) r->open_full = 1;
    if (r->open_full != 0) {
        if (e > CLOSE_TO_TARGET) {
            if (override_status == 0) Put_opening(bp, 100.0f);
            return;
        }
        r->integral = r->integral_avg;
        r->open_full = 0;
    }

    if (e >= BIG_ERROR) r->big_error = 1;

    if (r->turn_pending != 0) {
        bool turned = false;
        if (r->falling != 0 && e >= 0 && e <= DEAD_BAND) {
            turned = true;
            if (r->big_error != 0 && r->integral > r->integral_avg)
                r->integral = r->integral_avg + (r->integral - r->integral_avg) * 0.3f;
        } else if (r->rising != 0 && e >= -DEAD_BAND && e <= 0) {
            turned = true;
        }
        if (turned) {
            r->integral_avg = r->integral / 4 + r->integral_avg * 3 / 4;
            r->turn_pending = 0;
            if (r->big_error != 0) {
                r->big_error = 0;
            } else if (Db_getval(rfct_eepr_reset_integral) != 0 &&
                       ((r->falling != 0 && r->integral > r->integral_avg) ||
                        (r->rising != 0 && r->integral < r->integral_avg))) {
                r->integral = r->integral_avg;
            }
            r->rising = 0;
            r->rise_count = 0;
            r->falling = 0;
            r->fall_count = 0;
        }
    }

    const float kp = Db_getfval(rfct_eepr_p_gain);
    float p = 0;
    if (e > DEAD_BAND) p = kp * (e - DEAD_BAND);
    else if (e < -DEAD_BAND) p = kp * (e + DEAD_BAND);
    const float mag = std::fabs(e);
    if (mag >= 2.0f) p *= 2.0f;
    else if (mag >= 1.0f) p *= 1.5f;

    // The derivative term is held: a stronger or opposite one replaces it, else it decays.
    float d = Db_getfval(rfct_eepr_d_gain) * diff;
    if (d > MAX_D_TERM) d = MAX_D_TERM;
    if (d != 0 && (r->d_term == 0 || Sign(d) != Sign(r->d_term) ||
                   std::fabs(d) > std::fabs(r->d_term))) {
        r->d_term = d;
    } else {
        const float persist = Db_getfval(rfct_eepr_d_persist);
        if (std::fabs(r->d_term) <= persist) r->d_term = 0;
        else r->d_term -= float(Sign(r->d_term)) * persist;
    }

    r->prev_temp = t;

    float i = e * kp;
    if (e >= BIG_ERROR) i *= 1.4f;
    else if (e <= -0.7f) i *= 1.8f;
    // Without an integration period the integral holds (a zero would divide by zero).
    const int32_t period = Db_getval(rfct_eepr_intgr_period);
    float candidate = r->integral;
    if (period > 0 && (r->d_term == 0 || Sign(r->d_term) == Sign(i)))
        candidate = r->integral + i / float(period);

    const float u = std::clamp(p + candidate, 0.0f, 100.0f);
    if (u > 0 && u < 100.0f) r->integral = candidate;
    else if (u == 0) r->integral = 0;
    if (override_status == 0) Put_opening(bp, u);
}

}  // namespace

void Init_circuit_state(eepr_ctl* record, bool reset_average)
{
    record->prev_temp = 0;
    record->d_term = 0;
    record->open_full = 1;
    record->big_error = 1;
    if (reset_average) record->integral_avg = AVERAGE_AFTER_SETUP;
}

void Eepr_valve_control(int sg0, int ct0, int mode)
{
    if (sg0 < 0 || sg0 >= REFR_MAX_GROUPS || ct0 < 0 || ct0 >= REFR_MAX_CIRCUITS) {
        PcPrintf("ERROR: Eepr_valve_control(): circuit %d of suction group %d outside the tables\n",
                 ct0 + 1, sg0 + 1);
        return;
    }
    eepr_ctl* r = &eepr_state[sg0][ct0];
    const uint8_t bp = Db_checkbp(rfct_temp_cntl_vo, sg0 + 1, ct0 + 1);
    uint8_t override_status = 0;
    if (bp != 0) {
        override_status = uint8_t(Db_getval(anlg_override_status, BPINDEX, int(bp)));
        if (override_status == OVERRIDE_MANUAL)
            Put_opening(bp, float(Db_getval(anlg_override_value, BPINDEX, int(bp))));
    }
    if (bp == 0 || mode != EEPR_REGULATE) {
        Init_circuit_state(r, bp == 0 || mode == EEPR_SETUP);
        if (mode == EEPR_CLOSE && bp != 0 && override_status == 0) Put_opening(bp, 0);
        return;
    }
    const float t = Tenth(Circuit_control_temp());
    const float target = Circuit_target_temp();
    Regulate(r, bp, override_status, t, Tenth(t - target), Tenth(t - r->prev_temp));
}

float Circuit_control_temp()
{
    const int n = std::clamp<int32_t>(Get(rfct_num_of_sensors_per_circ), 0,
                                      REFR_MAX_CASES);
    const int method = n == 1 ? 3 : Get(rfct_temp_cntl_method);
    dimension_list list = dims;
    float result = NO_CONTROL_TEMP;
    if (method >= 3) {
        const int ca = method - 2;
        float v = 0;
        list.index[DIM_CA] = ca;
        const uint8_t bp = ca <= REFR_MAX_CASES ? Db_checkbp(rfct_case_temp, DIMLIST, &list) : 0;
        if (bp != 0 && Analog_input_value(bp, &v)) result = v;
    } else {
        float low = 800.0f;
        float high = -800.0f;
        double sum = 0;
        int count = 0;
        uint8_t sensors[REFR_MAX_CASES];
        comp_points::Case_points(rfct_case_temp, n, sensors);
        for (int i = 0; i < n; ++i) {
            float v = 0;
            if (!Analog_input_value(sensors[i], &v)) continue;
            low = std::min(low, v);
            high = std::max(high, v);
            sum += v;
            ++count;
        }
        if (count > 0) {
            if (method == 0) result = low;
            else if (method == 1) result = high;
            else result = float(sum / count);
        }
    }
    comp_points::Ct_putf_changed(rfct_temp_cntl_value, result);
    return Getf(rfct_temp_cntl_value);
}

float Circuit_target_temp()
{
    const float target = Dual_temperature_active() ? Getf(rfct_alt_target_temp)
                                                   : Getf(rfct_target_temp);
    comp_points::Ct_putf_changed(rfct_current_target_temp, target);
    return target;
}

float Circuit_temp_range()
{
    if (Get(rfct_temp_cntl_enabl) == CONTROL_EEPR) return 0.5f;
    return Dual_temperature_active() ? Getf(rfct_alt_temp_range)
                                     : Getf(rfct_temp_range);
}

void Circuit_mlc_load()
{
    const int sg = suction_group;
    const int ct = circuit;
    if (sg < 1 || sg > REFR_MAX_GROUPS || ct < 1 || ct > REFR_MAX_CIRCUITS) {
        PcPrintf("ERROR: Circuit_mlc_load(): circuit %d of suction group %d outside the tables\n",
                 ct, sg);
        return;
    }
    const int status = Get(rfct_algo_status);
    const bool regulating =
        status == CIRCUIT_CUTIN || status == CIRCUIT_CUTOUT || status == CIRCUIT_MAN_ON;
    const float a = Getf(rfct_temp_cntl_value);
    if (regulating && !Timer16_running(&refr_cd.circuit[sg - 1][ct - 1][CIRCUIT_CD_POST_DEFROST]) &&
        a > -100.0f && a < 100.0f) {
        const float target = Circuit_target_temp();
        const float range = Circuit_temp_range();
        const float old = Db_getfval(rfct_mlc_loadvalue, sg, ct, 1);
        // 0 at the cut-out temperature, 25 at the target, 50 at cut-in; without a range the
        // load steps from cut-out to cut-in at the target.
        float x = 25.0f;
        if (range > 0) x = (a - (target - range)) * 50.0f / (2.0f * range);
        else if (a < target) x = 0;
        else if (a > target) x = 50.0f;
        const float g = std::clamp((old * 10.0f + x) / 11.0f, 0.0f, 50.0f);
        Gl_putfval(g, rfct_mlc_loadvalue, sg, ct, 1);
        Gl_putfval(g / 25.0f, rfct_mlc_loadfactor, sg, ct, 1);
        Gl_putfval(target, rfct_mlc_target, sg, ct, 1);
        Gl_putfval(a, rfct_mlc_current, sg, ct, 1);
        Gl_putval(1, rfct_mlc_status, sg, ct, 1);
    } else {
        Gl_putfval(0, rfct_mlc_loadvalue, sg, ct, 1);
        Gl_putfval(0, rfct_mlc_loadfactor, sg, ct, 1);
        Gl_putval(0, rfct_mlc_status, sg, ct, 1);
    }
}
