// Floating of a suction group's pressure reference.
//
// Sensor-based floating averages the last five one-minute samples of the float input and moves
// the offset by 1 psi per modulation interval while the cases are outside the dead band around
// their target; load-based floating runs a PI on the load value of the most loaded case. A
// defrost of the floated circuit suspends the floating (the offsets are kept) for the defrost
// and the post-defrost delay.
#include "refrigeration/floating_suction.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "kernel/countdown.h"
#include "kernel/shell.h"
#include "refrigeration/compressor_switch.h"
#include "refrigeration/refr_walk.h"
#include "refrigeration/suction_regulation.h"
#include "refrigeration/suction_sensors.h"

float float_samples[REFR_MAX_GROUPS][FLOAT_SAMPLES];
adaptive_pi sg_float_pi[REFR_MAX_GROUPS];

namespace {

constexpr int TYPE_THIS_CONTROLLER = 1;
constexpr int TYPE_CASE_CONTROLLER = 2;
constexpr int TYPE_SENSOR = 3;
constexpr int TYPE_DYNAMIC = 4;
constexpr uint16_t CALC_POINT_FIRST = 65001;
constexpr uint16_t CALC_POINT_LAST = 65096;
constexpr uint8_t POINT_TYPE_SI = 2;
constexpr uint8_t POINT_TYPE_52X = 4;
constexpr uint8_t REGULATOR_DEFROST = 4;
constexpr uint8_t REGULATOR_DRIP = 5;
constexpr uint16_t SAMPLE_SECONDS = 60;
// The circuit number is held in characters 11 and 12 of a point's tag ("RK01SG02CT05").
constexpr int TAG_CIRCUIT_AT = 10;
constexpr int TAG_SIZE = 17;

// Samples taken since start per group: the first sample fills all five places.
uint8_t samples_taken[REFR_MAX_GROUPS];

// The float input selected by the group's settings.
struct float_input {
    int kind = 0;          // TYPE_*, 0 when none
    uint8_t bpidx = 0;     // the point's slot (sensor input or case controller)
    uint16_t calc = 0;     // calculated point 1..96, 0 when none
};

uint16_t* Group_timer(int slot) { return &refr_cd.group[suction_group - 1][slot]; }

// The circuit number in the tag of a point, 0 when there is none.
int Tag_circuit(uint16_t tag_pnum, uint8_t bpidx)
{
    char tag[2 * TAG_SIZE] = {};
    if (Db_gets(tag, tag_pnum, BPINDEX, int(bpidx)) != AOK) return 0;
    tag[TAG_SIZE] = '\0';
    if (std::strlen(tag) < TAG_CIRCUIT_AT + 2) return 0;
    const char a = tag[TAG_CIRCUIT_AT], b = tag[TAG_CIRCUIT_AT + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return 0;
    return (a - '0') * 10 + (b - '0');
}

// A float input on a point of one of the group's circuits: the circuit (1..40, also left in
// `circuit`) from the point's tag, the input set up; 0 when the point or its circuit is missing.
int Circuit_point(float_input* in, int kind, uint8_t point_type, uint16_t tag_pnum, uint16_t number)
{
    bp_addr a{};
    Bp_from_num(&a, point_type, number);
    if (a.bpidx == 0) return 0;
    const int c = Tag_circuit(tag_pnum, a.bpidx);
    if (c < 1 || c > REFR_MAX_CIRCUITS) return 0;
    circuit = uint8_t(c);
    in->kind = kind;
    in->bpidx = a.bpidx;
    return c;
}

// Holds the floating through a defrost and the post-defrost delay after it.
void Start_defrost_hold()
{
    const int minutes = Db_getval(rfsg_post_defrost_delay, int(suction_group));
    Timer16_set(Group_timer(SG_CD_FLOAT_HOLD), uint16_t(std::min(minutes * 60, 0xFFFE)));
}

// The newest sample of the input; false when the input has failed.
bool Read_sample(const float_input& in, float* out)
{
    if (in.kind == TYPE_CASE_CONTROLLER) {
        const float v = Db_getfval(octl_case_temp, BPINDEX, int(in.bpidx));
        if (last_get_err != AOK || !std::isfinite(v)) return false;
        *out = v;
        return true;
    }
    if (in.calc != 0) {
        const int v = Db_getval(cal_point_value, int(in.calc));
        if (last_get_err != AOK) return false;
        *out = float(v) / 10.0f;
        return true;
    }
    return Analog_input_value(in.bpidx, out);
}

void Take_sample(float value)
{
    float* s = float_samples[suction_group - 1];
    uint8_t& taken = samples_taken[suction_group - 1];
    if (taken == 0) {
        for (int i = 0; i < FLOAT_SAMPLES; ++i) s[i] = value;
    } else {
        for (int i = FLOAT_SAMPLES - 1; i > 0; --i) s[i] = s[i - 1];
        s[0] = value;
    }
    if (taken < 255) ++taken;
}

void Load_based_floating(int g)
{
    adaptive_pi* pi = &sg_float_pi[g - 1];
    const int c = Db_getval(rfct_mlc_circuit, g);
    const int k = Db_getval(rfct_mlc_case, g);
    const float offset = Db_getfval(rfsg_mlc_target_offst);
    if (c == 0 || k == 0 || Db_getval(rfct_mlc_status, g, c, k) == 0) {
        pi->measurement = 0.0f;
        pi->setpoint = offset;
    } else {
        pi->measurement = Db_getfval(rfct_mlc_current, g, c, k);
        pi->setpoint = Db_getfval(rfct_mlc_target, g, c, k) + offset;
    }
    if (pi->state == 3) {
        pi->integral = pi->output - (pi->setpoint - pi->measurement) * pi->base_gain;
        pi->state = 1;
    }
    const float variance = Db_getfval(rfsg_max_psi_variance, g);
    pi->output_max = variance;
    pi->output_min = Db_getval(rfsg_allow_negative_float, g) != 0 ? -variance : 0.0f;
    pi->base_gain = Db_getfval(rfct_mlc_kp);
    pi->base_integral_time = float(Db_getval(rfct_mlc_tn));
    const int32_t now = Db_getval(syst_current_on_sec);
    pi->sample_time = float(now - pi->start_second);
    pi->start_second = now;
    // A zero integral time or a failed value leaves the offset where it was (Pi_step logs it).
    if (!Pi_step(pi->setpoint - pi->measurement, pi->base_gain, 0.0f, pi->sample_time,
                 pi->base_integral_time, pi->output_min, pi->output_max, &pi->output, &pi->integral))
        return;
    Gl_putfval(pi->output, rfsg_algo_psi_adj, g);
    Gl_putfval(pi->output, rfsg_algo_kelvin_adj, g);
}

// Limits the offset to the variance: beyond it the offset takes the variance with the sign the
// error asks for, never below 0 unless negative floating is allowed.
float Limit_offset(int g, float j, float variance, bool cases_warm)
{
    if (std::fabs(j) <= variance) return j;
    j = cases_warm ? -variance : variance;
    if (j < 0.0f && Db_getval(rfsg_allow_negative_float, g) == 0) j = 0.0f;
    return j;
}

}  // namespace

int Float_sensor_check()
{
    const int g = suction_group;
    if (g < 1 || g > REFR_MAX_GROUPS) {
        PcPrintf("ERROR: Float_sensor_check: suction group %d outside the tables\n", g);
        return FLOAT_NONE;
    }
    const int type = Db_getval(rfsg_float_on_type, g);
    const uint16_t number = uint16_t(Db_getval(rfsg_float_on_bdpt, g));
    float_input in;
    int result = FLOAT_NONE;
    bp_addr a{};
    switch (type) {
    case TYPE_THIS_CONTROLLER: {
        const int c = Circuit_point(&in, type, POINT_TYPE_SI, dbsy_anlg_si_bdpt_tag, number);
        if (c == 0) break;
        result = FLOAT_ACTIVE;
        const uint8_t defrost = Db_checkbp(rfct_defr, g, c);
        if (defrost != 0 && Db_getval(digi_current_value, BPINDEX, int(defrost)) != 0) {
            result = FLOAT_SUSPENDED;
            Start_defrost_hold();
        }
        break;
    }
    case TYPE_CASE_CONTROLLER: {
        if (Circuit_point(&in, type, POINT_TYPE_52X, dbsy_octl_52_bdpt_tag, number) == 0) break;
        result = FLOAT_ACTIVE;
        const int status = Db_getval(octl_regulator_status, BPINDEX, int(in.bpidx));
        if (status == REGULATOR_DEFROST || status == REGULATOR_DRIP) {
            result = FLOAT_SUSPENDED;
            Start_defrost_hold();
        }
        break;
    }
    case TYPE_SENSOR:
        if (number >= CALC_POINT_FIRST && number <= CALC_POINT_LAST) {
            in.kind = type;
            in.calc = uint16_t(number - CALC_POINT_FIRST + 1);
            result = FLOAT_ACTIVE;
            break;
        }
        Bp_from_num(&a, POINT_TYPE_SI, number);
        if (a.bpidx == 0) break;
        in.kind = type;
        in.bpidx = a.bpidx;
        result = FLOAT_ACTIVE;
        break;
    case TYPE_DYNAMIC: return FLOAT_ACTIVE;
    default: return FLOAT_NONE;
    }
    if (result == FLOAT_NONE) return FLOAT_NONE;

    // A failed input floats nothing: the reference goes back to its target.
    float value = 0.0f;
    if (!Read_sample(in, &value)) return FLOAT_NONE;

    uint16_t* sample_timer = Group_timer(SG_CD_FLOAT_SAMPLE);
    if (Timer16_start_expired(sample_timer, SAMPLE_SECONDS) || samples_taken[g - 1] == 0) {
        Timer16_set(sample_timer, SAMPLE_SECONDS);
        Take_sample(value);
    }
    if (Timer16_running(Group_timer(SG_CD_FLOAT_HOLD))) result = FLOAT_SUSPENDED;
    return result;
}

void Floating_suction(int has_inverter)
{
    const int g = suction_group;
    if (g < 1 || g > REFR_MAX_GROUPS) {
        PcPrintf("ERROR: Floating_suction: suction group %d outside the tables\n", g);
        return;
    }
    const float variance = Db_getfval(rfsg_max_psi_variance, g);
    float j = Db_getfval(rfsg_algo_psi_adj, g);
    const uint16_t interval = uint16_t(Db_getval(rfsg_temp_mod_interval, g));
    uint16_t* timer = Group_timer(SG_CD_TEMP_MOD);
    if (!Timer16_start_expired(timer, interval)) {
        // Between modulation steps only the limit applies, with the sign the offset has.
        const float limited = Limit_offset(g, j, variance, j < 0.0f);
        if (limited != j && Db_getval(rfsg_float_on_type, g) != TYPE_DYNAMIC)
            Gl_putfval(limited, rfsg_algo_psi_adj, g);
        return;
    }
    Timer16_set(timer, interval);

    if (Db_getval(rfsg_float_on_type, g) == TYPE_DYNAMIC) {
        Load_based_floating(g);
        return;
    }

    const float* s = float_samples[g - 1];
    float sum = 0.0f;
    for (int i = 0; i < FLOAT_SAMPLES; ++i) sum += s[i];
    const float average = sum / float(FLOAT_SAMPLES);
    Gl_putfval(average, rfsg_target_case_temp_sp, g);
    const float e = average - (Db_getfval(rfsg_temp_target, g) + Night_setback_offset());
    const float range = Db_getfval(rfsg_temp_range, g);
    const bool negative_allowed = Db_getval(rfsg_allow_negative_float, g) != 0;

    // An inverter group does not float further the way its pressure already deviates; without a
    // valid suction pressure it does not float at all.
    float p = 0.0f;
    const bool p_valid = !has_inverter || Suction_pressure(g, &p);
    const float reference = Db_getfval(rfsg_algo_reference, g);
    if (e > range) {
        const bool held = has_inverter && (!p_valid || p <= reference - 1.0f);
        if (!held && j - 1.0f >= -variance) j = (j - 1.0f >= 0.0f || negative_allowed) ? j - 1.0f : 0.0f;
    } else if (e < -range) {
        const bool held = has_inverter && (!p_valid || p > reference);
        if (!held && j + 1.0f <= variance) j += 1.0f;
    }
    Gl_putfval(Limit_offset(g, j, variance, e >= 0.0f), rfsg_algo_psi_adj, g);
}

void Floating_suction_reset()
{
    for (int g = 0; g < REFR_MAX_GROUPS; ++g) {
        samples_taken[g] = 0;
        for (float& f : float_samples[g]) f = 0.0f;
    }
}
