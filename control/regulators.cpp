// The staging regulator, the temperature PI, the adaptive PI, the trend regulator and the PI
// step they share. Every object works on its own record only; the only state outside
// the records is which faults have been logged, so that a fault that persists is logged once.
#include "control/regulators.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>

#include "Database/db_access.h"
#include "kernel/shell.h"

namespace {

// Turns the measurement and setpoint of a caller's record into an output or a stage count, one
// step per call, so timers and integrals advance with the call rate. An Init function fills a
// record before its Run function steps it. Run_regulator refuses bad input, lets Zone_step derive
// zone, error and integral time, then picks one of three stagings. The two adaptive PIs pass
// through a small state machine and share one gain-adapting step built on Pi_step, while the trend
// regulator integrates into its own base. Refused runs report through Log_fault.
enum regulator_fault {
    FAULT_PI_STEP,
    FAULT_AVERAGE,
    FAULT_REGULATOR_INPUT,
    FAULT_REGULATOR_SETTING,
    FAULT_TEMP_PI_SETTING,
    FAULT_ADAPTIVE_SETTING,
    FAULT_TREND_INPUT,
    FAULT_TREND_SETTING,
    FAULT_COUNT
};

// One flag per kind of fault, not per record: a second regulator with the same fault logs nothing
// until Regulator_fault_log_reset.
bool fault_logged[FAULT_COUNT];

// Indexed by regulator_fault, so the texts must stay in the order of the enum.
const char* const fault_text[FAULT_COUNT] = {
    "ERROR: Pi_step(): integral time 0 or an input not a number, output held\n",
    "ERROR: Running_average(): count below 1 or sample not a number, average held\n",
    "ERROR: Run_regulator(): measurement or setpoint not a number, regulator held\n",
    "ERROR: Run_regulator(): output_max, exponent, max_stages or integral time 0, regulator held\n",
    "ERROR: Run_temp_pi(): output_max or span 0, PI held\n",
    "ERROR: Run_adaptive_pi(): output range of width 0, PI held\n",
    "ERROR: Run_trend_regulator(): measurement or setpoint not a number, regulator held\n",
    "ERROR: Run_trend_regulator(): integral time 0, regulator held\n",
};

void Log_fault(regulator_fault f)
{
    if (fault_logged[f]) return;
    fault_logged[f] = true;
    PcPrintf("%s", fault_text[f]);
}

bool Finite(float x) { return std::isfinite(x); }

// A product of a delay and a factor taken to whole seconds, as the delays are stored.
uint16_t Truncated_delay(uint16_t delay, float factor)
{
    const float v = float(delay) * factor;
    // The negated test also turns a NaN product into 0, and the cap below keeps the conversion to
    // uint16_t in range. 60 s at 0.3 gives 18.
    if (!(v > 0)) return 0;
    if (v >= 65535.0f) return 65535;
    return uint16_t(v);
}

void Add_saturating(uint16_t* timer, uint8_t seconds)
{
    *timer = uint16_t(std::min<int>(*timer + seconds, REGULATOR_TIMER_MAX));
}

// ---- Staging regulator ------------------------------------------------------------------

void Zone_step(regulator* r)
{
    // With the settings of Init_regulator, half is 2, up is 2 and down is 2.8: zone 2 starts 4
    // above the setpoint, zone 1 at 2 above, zone -1 at 2 below and zone -2 at 4.8 below.
    const float m = r->measurement;
    const float sp = r->setpoint;
    const float half = r->neutral_zone / 2;
    const float up = r->neutral_zone * r->upper_zone_factor;
    const float down = r->neutral_zone * r->lower_zone_factor;
    r->error = m - sp;
    if (m >= sp + half + up) {
        r->zone = 2;
        r->integral_time = Truncated_delay(r->stage_up_delay, r->fast_up_factor);
        // In the outer zones the error is held at the zone's edge, so a far-off measurement does
        // not drive the PI harder than one at the edge.
        r->error = half + up;
    } else if (m >= sp + half) {
        r->zone = 1;
        r->integral_time = r->stage_up_delay;
    } else if (m >= sp) {
        r->zone = 0;
        r->integral_time = r->stage_up_delay;
    } else if (m > sp - half) {
        // Zone 0 has two branches because the integral time follows the side of the setpoint, the
        // stage-up delay above and the stage-down delay below.
        r->zone = 0;
        r->integral_time = r->stage_down_delay;
    } else if (m > sp - half - down) {
        r->zone = -1;
        r->integral_time = r->stage_down_delay;
    } else {
        r->zone = -2;
        r->integral_time = Truncated_delay(r->stage_down_delay, r->fast_down_factor);
        r->error = -half - down;
    }
}

// The most stages the signed stage count can carry.
int Stage_limit(const regulator* r) { return std::min<int>(r->max_stages, INT8_MAX); }

void Clear_stage_timers(regulator* r)
{
    r->up_timer = 0;
    r->down_timer = 0;
}

// Advances one timer and leaves the other as it stands, so a brief reversal pauses a delay instead
// of restarting it.
void Count_by_direction(regulator* r)
{
    Add_saturating(r->direction == 1 ? &r->up_timer : &r->down_timer, r->sample_time);
}

void Plain_staging(regulator* r)
{
    const uint16_t fast_up = Truncated_delay(r->stage_up_delay, r->fast_up_factor);
    const uint16_t fast_down = Truncated_delay(r->stage_down_delay, r->fast_down_factor);

    // A smoothed slope, four parts old and one part new, keeps a single noisy sample from turning
    // the direction. A slope of exactly 0 counts as falling.
    r->slope = (4 * r->slope + (r->measurement - r->last_measurement)) / 5;
    r->last_measurement = r->measurement;
    r->direction = r->slope > 0 ? 1 : -1;

    switch (r->zone) {
    case 2:
        // Zone 2 counts up whatever the direction, against the shortened delay: 18 s instead of 60
        // with the initial settings. Zone -2 mirrors this with 36 s instead of 120.
        Add_saturating(&r->up_timer, r->sample_time);
        // At the stage limit the timer is not cleared, so a stage that becomes available later is
        // taken without a new wait.
        if (r->up_timer >= fast_up && r->stages < Stage_limit(r)) {
            ++r->stages;
            Clear_stage_timers(r);
        }
        break;
    case 1:
        Count_by_direction(r);
        if (r->up_timer >= r->stage_up_delay && r->stages < Stage_limit(r)) {
            ++r->stages;
            Clear_stage_timers(r);
        }
        break;
    case 0:
        // No stage changes in the neutral zone, but the time spent here counts towards the delay
        // of the next zone entered.
        Count_by_direction(r);
        break;
    case -1:
        Count_by_direction(r);
        if (r->stages > 0 && r->down_timer >= r->stage_down_delay) {
            --r->stages;
            Clear_stage_timers(r);
        }
        break;
    case -2:
        Add_saturating(&r->down_timer, r->sample_time);
        if (r->stages > 0 && r->down_timer >= fast_down) {
            --r->stages;
            Clear_stage_timers(r);
        }
        break;
    default:
        r->stages = 0;
        Clear_stage_timers(r);
        break;
    }
}

// The output at which a variable unit runs at its lowest capacity.
float Lowest_variable_output(regulator* r)
{
    // The floor is written to the record, so the later clamps of the output use it too. Callers
    // must have passed Variable_settings_usable, since the next line divides by output_max and
    // exponent.
    if (r->output_min < 0.01f) r->output_min = 0.01f;
    // Inverts the curve output = output_max * (pi / output_max) ^ exponent. For a minimum of 10, a
    // maximum of 100 and exponent 2 the PI output is about 31.6.
    return r->output_max * std::pow(r->output_min / r->output_max, 1 / r->exponent);
}

float Clamp(float v, float lo, float hi)
{
    // The lower limit is applied last and wins if the limits are crossed.
    return std::max(std::min(v, hi), lo);
}

// Mode 2: fixed stages with the last one variable.
void Last_stage_variable(regulator* r)
{
    const float v = Lowest_variable_output(r);
    const float units = float(r->max_stages) + 1;
    // Windows of neighbouring stage counts overlap, which gives hysteresis. With v = 31.6 and 4
    // stages a unit is 6.32: at 2 stages the window is 6.32 to 18.97, and after stepping up at
    // 18.97 the way back down lies at 12.65.
    const float low = std::max((r->stages - 1) * v / units, 0.01f);
    const float high =
        r->stages < r->max_stages ? std::min((r->stages + 1) * v / units, v) : r->output_max;

    // The stage test reads the PI output of the previous run, and the PI step below still clamps
    // to the window of the old count. A demand beyond the window thus rests on its limit and
    // changes one stage per run.
    if (r->pi_output >= high) r->stages = int8_t(std::min(r->stages + 1, Stage_limit(r)));
    if (r->pi_output <= low) r->stages = int8_t(std::max(r->stages - 1, 0));

    Pi_step(r->error, r->gain, 0, r->sample_time, r->integral_time, low, high, &r->pi_output,
            &r->integral);

    if (r->stages == 0) {
        r->output = 0;
        return;
    }
    // Below the full count the output is not recomputed but carried over and clamped. A start from
    // 0 therefore runs at output_min.
    if (r->stages == r->max_stages) {
        if (r->pi_output < 0.01f) r->pi_output = 0.01f;
        r->output = r->output_max * std::pow(r->pi_output / r->output_max, r->exponent);
    }
    r->output = Clamp(r->output, r->output_min, r->output_max);
}

// The output of equal variable units sharing the PI output among `stages` of them.
float Equal_units_output(const regulator* r)
{
    // Scales the PI output up by the units that are off: with 4 units, a PI output of 50 and
    // exponent 2, two units run at 100 and three at about 44. The caller must have at least one
    // stage on.
    return r->output_max *
           std::pow(r->max_stages * r->pi_output / r->stages / r->output_max, r->exponent);
}

// Mode 3: equal variable units.
void Equal_variable_units(regulator* r)
{
    const float v = Lowest_variable_output(r);
    const float share = r->output_max / r->max_stages;

    Pi_step(r->error, r->gain, 0, r->sample_time, r->integral_time, 0, r->output_max,
            &r->pi_output, &r->integral);

    if (r->stages == 0) {
        r->output = 0;
        // The first unit waits until the PI asks for what one unit gives at its lowest capacity,
        // about 31.6 / 4 = 7.9 with the initial settings. The final clamp then starts it at
        // output_min in the same run.
        if (r->pi_output > v / r->max_stages) r->stages = 1;
    } else {
        bool added = false;
        // Units that are all at full capacity call for another. The PI output is held at their
        // joint share, so with 4 units the second starts from 25 and both run at 25 for exponent
        // 2.
        if (r->pi_output >= r->stages * share) {
            r->pi_output = r->stages * share;
            r->stages = int8_t(std::min(r->stages + 1, Stage_limit(r)));
            added = true;
        }
        if (r->pi_output < 0.01f) r->pi_output = 0.01f;
        r->output = Equal_units_output(r);

        // A unit goes off well below the point where it was added: the third comes on at 50 and
        // leaves at 25. The flag protects a unit added in this run, whose thinner share may lie
        // under output_min; the clamp raises it instead.
        if (!added && (r->pi_output <= (r->stages - 2) * share || r->output < r->output_min)) {
            if (r->stages == 1) {
                r->output = 0;
                r->stages = 0;
                // Cancels the proportional part, so at an unchanged error the next PI output
                // starts from 0 and must climb again before the unit returns.
                r->integral = -r->gain * r->error;
            } else {
                --r->stages;
                // The same PI output is now spread over one unit less, so the output has to be
                // worked out again.
                r->output = Equal_units_output(r);
            }
        }
        // A PI output at the bottom drops all remaining units in one run instead of one per run.
        if (r->pi_output <= 0.02f) r->stages = 0;
    }
    if (r->stages > 0) r->output = Clamp(r->output, r->output_min, r->output_max);
}

// The settings the variable modes divide by.
bool Variable_settings_usable(const regulator* r)
{
    // Mode 2 divides by max_stages + 1 and so tolerates 0 stages; mode 3 does not. The integral
    // time can be 0 through truncation: a 3 s delay at factor 0.3 gives 0.
    return r->output_max > 0 && r->exponent != 0 && r->integral_time != 0 &&
           (r->mode != 3 || r->max_stages != 0);
}

// ---- Adaptive PI shared by temp_pi and adaptive_pi ---------------------------------------

// Off, running, holding: 0 goes to 1 unless off, 1 to 2 on a fault, 2 back to 0 when the fault
// is gone; off forces 0.
uint8_t Next_pi_state(uint8_t state, int32_t off, uint8_t faults)
{
    // Recovery from a fault passes through state 0, so the callers clear output and integral for
    // one run before control resumes. Leaving state 0 does not look at the faults; they count from
    // the next run.
    switch (state) {
    case 0: state = off == 0 ? 1 : 0; break;
    case 1: state = faults != 0 ? 2 : 1; break;
    case 2: state = faults == 0 ? 0 : 2; break;
    default: state = 0; break;
    }
    return off != 0 ? 0 : state;
}

// The filtered gain of the adaptive PI: larger for a large error and a high output.
float Adapted_gain(float base_gain, float e2, float output_share, float gain)
{
    // The error factor runs from 0.7 towards 1.03, and the old gain keeps a tenth of the weight.
    // Base gain 5, no error, half output and old gain 1 give (5 * 0.7 * 1.0 * 9 + 1) / 10 = 3.25.
    return (base_gain * (e2 / (e2 + 5) / 3 + 0.7f) * (output_share + 0.5f) * 9 + gain) / 10;
}

// The adaptive integral time: shorter for a large error.
float Adapted_integral_time(float base_integral_time, float e2)
{
    // The factor falls from 1 at no error towards 0.3: a base of 240 with e2 = 6 gives 240 * 0.65
    // = 156.
    return base_integral_time * (0.7f / (e2 / 6 + 1) + 0.3f);
}

// A bit of the faults byte. Next_pi_state tests the whole byte, so another bit left set holds the
// PI as well.
constexpr uint8_t FAULT_OUT_OF_RANGE = 0x02;

// The running step of temp_pi and adaptive_pi (records with the same PI fields): adapt the
// gain and the integral time to the error, then one PI step. output_span is the output range
// the gain's output share is taken of.
template <class P>
void Adaptive_pi_step(P* p, float output_span)
{
    const float e2 = p->error * p->error;
    // Must come before the PI step, which overwrites the output this share is taken from.
    p->gain = Adapted_gain(p->base_gain, e2, p->output / output_span, p->gain);
    p->integral_time = Adapted_integral_time(p->base_integral_time, e2);
    Pi_step(p->error, p->gain, 0, p->sample_time, p->integral_time, p->output_min, p->output_max,
            &p->output, &p->integral);
}

}  // namespace

void Regulator_fault_log_reset()
{
    std::fill(std::begin(fault_logged), std::end(fault_logged), false);
}

bool Pi_step(float error, float gain, float offset, float sample_time, float integral_time,
             float low, float high, float* output, float* integral)
{
    // Refusal comes before either result is written, so the caller keeps its previous output and
    // integral.
    if (integral_time == 0 || !Finite(error) || !Finite(gain) || !Finite(offset) ||
        !Finite(sample_time) || !Finite(integral_time) || !Finite(low) || !Finite(high) ||
        !Finite(*integral)) {
        Log_fault(FAULT_PI_STEP);
        return false;
    }
    const float p = gain * error;
    // Unclamped, the new integral is the old one plus p * sample_time / integral_time, which takes
    // effect on the next call. Clamped, p = 100 with integral 50 and limit 100 leaves 0 plus that
    // step, so the output can fall as soon as the error does.
    const float out = Clamp(p + *integral - offset, low, high);
    *output = out;
    // Clamped, the integral is pulled back so that P + integral equals the limit.
    *integral = offset + out - p + p * sample_time / integral_time;
    return true;
}

// Keeps no samples: the new one gets weight 1/count. Average 10, sample 14 and count 4 give 3.5 +
// 7.5 = 11, and count 1 gives the sample itself.
void Running_average(float* average, float sample, int count)
{
    if (count < 1 || !Finite(sample)) {
        Log_fault(FAULT_AVERAGE);
        return;
    }
    *average = sample / count + *average * float(count - 1) / count;
}

void Init_regulator(regulator* r)
{
    *r = regulator{};
    r->sample_time = 1;
    r->output_min = 10.0f;
    r->output_max = 100.0f;
    r->max_stages = 4;
    r->neutral_zone = 4.0f;
    r->upper_zone_factor = 0.5f;
    r->lower_zone_factor = 0.7f;
    r->stage_up_delay = 60;
    r->stage_down_delay = 120;
    r->fast_up_factor = 0.3f;
    r->fast_down_factor = 0.3f;
    r->mode = 3;
    r->gain = 10.0f;
    r->exponent = 2.0f;
    // A starting value; Zone_step replaces it in each of its branches.
    r->integral_time = r->stage_down_delay;
    r->last_measurement = 0.1f;
    r->direction = 1;
}

void Run_regulator(regulator* r)
{
    // Anything but 1 counts as off. Slope, last measurement and zone are left as they were.
    if (r->enabled != 1) {
        r->pi_output = 0;
        r->integral = 0;
        r->output = 0;
        r->stages = 0;
        Clear_stage_timers(r);
        return;
    }
    if (!Finite(r->measurement) || !Finite(r->setpoint)) {
        Log_fault(FAULT_REGULATOR_INPUT);
        return;
    }
    if (r->mode == 2 || r->mode == 3) {
        // The zone step sets the integral time; check it on a copy so that a refused run
        // leaves the record as it was.
        regulator probe = *r;
        Zone_step(&probe);
        if (!Variable_settings_usable(&probe)) {
            Log_fault(FAULT_REGULATOR_SETTING);
            return;
        }
    }
    // Repeats on the record what the probe has tried. Plain staging skips the settings check
    // because it divides by none of them, and it reports through stages without touching output.
    Zone_step(r);
    if (r->mode == 2)
        Last_stage_variable(r);
    else if (r->mode == 3)
        Equal_variable_units(r);
    else
        Plain_staging(r);
}

void Init_temp_pi(temp_pi* p)
{
    *p = temp_pi{};
    p->base_gain = 5.0f;
    p->base_integral_time = 240.0f;
    p->output_max = 100.0f;
    p->output_min = 50.0f;
    p->stage_differential = 2.0f;
    p->max_stages = 1;
    p->span = 40.0f;
    p->use_reference = 1;
    p->gain = 1.0f;
    p->integral_time = 300.0f;
}

namespace {

// The stage demand of the span rule, with one degree of hysteresis each way; a change of the
// demand rescales the integral so that the new stage does not double the PI's effort.
void Temp_pi_stage_demand(temp_pi* p)
{
    const float span = p->span;
    float d = p->use_reference ? p->setpoint - p->reference
                               : span - (p->measurement - p->setpoint);
    // For a span of 2 or more, staying a degree inside it keeps the hysteresis terms below between
    // 0 and span, and the demand between 0 and max_stages.
    if (d < 1) d = 1;
    if (d > span - 1) d = span - 1;
    const float stages = float(p->max_stages);
    int32_t n = int32_t(std::ceil((span - d) / span * stages));
    // With span 40, 4 stages and a demand of 2, d = 19.5 first gives 3, but one degree less gives
    // 1.95, rounded up to 2, so the demand stays. It rises once d is below 19 and returns to 2 at
    // 21.
    if (n > p->stage_demand) n = int32_t(std::ceil((span - d - 1) / span * stages));
    if (n < p->stage_demand) n = int32_t(std::ceil((span - d + 1) / span * stages));
    // The PI step of this run is already done, so the rescaled integral acts on the next one.
    if (n > p->stage_demand) p->integral *= 0.7f;
    if (n < p->stage_demand) p->integral *= 1.4f;
    p->stage_demand = n;
}

void Temp_pi_stages(temp_pi* p)
{
    const float m = p->measurement;
    const float sp = p->setpoint;
    // Both flags latch: set when the output sits at a limit and the measurement is a full
    // differential away, cleared when the measurement crosses the setpoint.
    if (p->output < p->output_min + 1 && m < sp - p->stage_differential) p->low_flag = 1;
    if (m > sp) p->low_flag = 0;
    if (p->output > p->output_max - 1 && m > sp + p->stage_differential) p->high_flag = 1;
    if (m < sp) p->high_flag = 0;

    p->stage_hold = 0;
    // The stage below the demand is already off, so the count is kept and stage_hold reports it.
    if (p->low_flag && p->stages_on == p->stage_demand - 1) {
        p->stage_hold = 1;
        return;
    }
    // No extra stage above the maximum and none taken off below zero, so the sum stays within 0
    // and max_stages.
    if (p->stage_demand >= p->max_stages) p->high_flag = 0;
    if (p->stage_demand <= 0) p->low_flag = 0;
    p->stages_on = p->stage_demand + p->high_flag - p->low_flag;
}

bool In_range(float v, float lo, float hi) { return Finite(v) && v >= lo && v <= hi; }

}  // namespace

void Run_temp_pi(temp_pi* p)
{
    // An unusable reference is replaced in the record itself, so the span rule keeps working
    // without holding the PI.
    if (!In_range(p->reference, -50, 120)) p->reference = 10.0f;
    p->faults &= uint8_t(~0x01);
    const bool sensor_ok = In_range(p->measurement, -50, 120);
    if (sensor_ok)
        p->faults &= uint8_t(~FAULT_OUT_OF_RANGE);
    else
        p->faults |= FAULT_OUT_OF_RANGE;

    if (Finite(p->measurement) && Finite(p->setpoint)) {
        // Staged control uses measurement minus setpoint whatever reverse says; reverse matters
        // for continuous_only. Limiting the error to 20 also bounds its square in the adaptation.
        // With a non-finite input the last error stays.
        const float e = p->continuous_only == 0 || p->reverse ? p->measurement - p->setpoint
                                                              : p->setpoint - p->measurement;
        p->error = Clamp(e, -20, 20);
    }

    p->state = Next_pi_state(p->state, p->off, p->faults);
    // A reading that is not a number never reaches the PI: hold as on any sensor fault.
    if (p->state == 1 && (!Finite(p->measurement) || !Finite(p->setpoint))) p->state = 2;
    if (p->state == 1 && (p->output_max == 0 || p->span == 0)) {
        Log_fault(FAULT_TEMP_PI_SETTING);
        return;
    }

    if (p->state == 0) {
        p->output = 0;
        p->stages_on = 0;
        p->integral = 0;
        return;
    }
    // Holding leaves output and stages_on at their last values and drops the integral gathered
    // before the fault.
    if (p->state == 2) {
        p->integral = 0;
        return;
    }
    Adaptive_pi_step(p, p->output_max);
    if (p->continuous_only) return;
    Temp_pi_stage_demand(p);
    Temp_pi_stages(p);
}

void Init_adaptive_pi(adaptive_pi* p, uint8_t reverse, float range_max, float range_min)
{
    *p = adaptive_pi{};
    p->reverse = reverse;
    p->range_max = range_max;
    p->range_min = range_min;
    p->base_gain = 1.0f;
    p->base_integral_time = 60.0f;
    p->output_max = 100.0f;
    p->gain = 1.0f;
    p->integral_time = 60.0f;
    p->start_second = Db_getval(syst_current_on_sec);
}

void Run_adaptive_pi(adaptive_pi* p)
{
    if (In_range(p->measurement, p->range_min, p->range_max))
        p->faults &= uint8_t(~FAULT_OUT_OF_RANGE);
    else
        p->faults |= FAULT_OUT_OF_RANGE;

    if (Finite(p->measurement) && Finite(p->setpoint)) {
        // The sense of reverse is opposite to that of Run_temp_pi: here it gives setpoint minus
        // measurement.
        const float e = p->reverse ? p->setpoint - p->measurement : p->measurement - p->setpoint;
        p->error = Clamp(e, -p->output_max, p->output_max);
    }

    p->state = Next_pi_state(p->state, p->off, p->faults);
    if (p->state == 1 && (!Finite(p->measurement) || !Finite(p->setpoint))) p->state = 2;
    // The width is the divisor of the output share, so it is checked before the adaptive step.
    if (p->state == 1 && p->output_max - p->output_min == 0) {
        Log_fault(FAULT_ADAPTIVE_SETTING);
        return;
    }

    if (p->state == 0) {
        p->output = 0;
        p->integral = 0;
        return;
    }
    if (p->state == 2) {
        p->integral = 0;
        return;
    }
    Adaptive_pi_step(p, p->output_max - p->output_min);
}

// Both base and average begin at start, so the first turn is compared with it. The integral time
// is not set here, and a run with 0 is refused.
void Init_trend_regulator(trend_reg* t, float start)
{
    *t = trend_reg{};
    t->dead_band = 0.1f;
    t->base = start;
    t->turn_average = start;
    t->trend_decay = 0.5f;
}

namespace {

// Counts a change of the error in one direction; the second one in a row marks a turn.
void Trend_turns(trend_reg* t, float d)
{
    // One opposite change does not clear the count; a confirmed turn the other way or a completed
    // turn does.
    if (d > 0 && !t->rising) {
        if (++t->rise_count > 1) {
            t->rising = 1;
            t->turning = 1;
            t->fall_count = 0;
            t->falling = 0;
        }
    }
    if (d < 0 && !t->falling) {
        if (++t->fall_count > 1) {
            t->falling = 1;
            t->turning = 1;
            t->rise_count = 0;
            t->rising = 0;
        }
    }
}

// A turn completes when the error comes back to the setpoint from the side it turned from;
// the base is then pulled towards the average of the bases of earlier turns.
void Trend_complete_turn(trend_reg* t)
{
    const float e = t->error;
    // If the error jumps over this 0.1 band between two runs, the turn stays pending until a later
    // run lands in it.
    if (!((t->falling && e >= 0 && e <= 0.1f) || (t->rising && e >= -0.1f && e <= 0))) return;
    if (t->turn_average == 0)
        t->turn_average = t->base;
    else
        Running_average(&t->turn_average, t->base, 4);
    t->turning = 0;
    // The average already includes this base: average 40 and base 60 give 45, and a falling turn
    // lowers the base to 45. A base on the other side of the average is kept.
    if ((t->falling && t->base > t->turn_average) || (t->rising && t->base < t->turn_average))
        t->base = t->turn_average;
    t->rising = 0;
    t->falling = 0;
    t->rise_count = 0;
    t->fall_count = 0;
}

void Trend_term(trend_reg* t, float d)
{
    const float n = std::min(d * t->trend_gain, 5.0f);
    const bool signs_differ = (n > 0 && t->trend < 0) || (n < 0 && t->trend > 0);
    // A new term takes over when it is the first, changes sign or is stronger; otherwise the old
    // one fades by trend_decay per run, as 1.2, 0.7, 0.2, 0 for 0.5. The zero test stops it from
    // crossing into the other sign.
    if ((n != 0 && t->trend == 0) || signs_differ || (n > 0 && t->trend > 0 && n > t->trend) ||
        (n < 0 && t->trend < 0 && n < t->trend)) {
        t->trend = n;
    } else if (std::fabs(t->trend) <= t->trend_decay) {
        t->trend = 0;
    } else {
        t->trend += t->trend > 0 ? -t->trend_decay : t->trend_decay;
    }
}

}  // namespace

void Run_trend_regulator(trend_reg* t, int reverse)
{
    Run_trend_regulator_at(t, reverse, Db_getval(syst_current_on_sec));
}

void Run_trend_regulator_at(trend_reg* t, int reverse, int32_t now_second)
{
    if (!Finite(t->measurement) || !Finite(t->setpoint)) {
        Log_fault(FAULT_TREND_INPUT);
        return;
    }
    if (t->integral_time == 0) {
        Log_fault(FAULT_TREND_SETTING);
        return;
    }
    t->error = reverse ? t->setpoint - t->measurement : t->measurement - t->setpoint;

    float d = 0;
    // Without an earlier second, or within the same one, d stays 0: no turn is counted and the
    // trend fades.
    if (t->last_second != 0 && t->last_second != now_second) {
        d = t->error - t->last_error;
        Trend_turns(t, d);
        t->last_error = t->error;
    }
    // Done before the base is read below, so a corrected base acts in the same run.
    if (t->turning) Trend_complete_turn(t);

    float p = 0;
    // Measured from the edge of the dead band, so p grows from 0 without a jump: error 0.5, band
    // 0.1 and gain 2 give 0.8.
    if (t->error > t->dead_band)
        p = t->gain * (t->error - t->dead_band);
    else if (t->error < -t->dead_band)
        p = t->gain * (t->error + t->dead_band);

    Trend_term(t, d);

    float b = t->base;
    // The trend is not added to the output; it decides whether to integrate. While it opposes p,
    // the error is already on its way back and the base rests.
    if (t->trend == 0 || (t->trend > 0) == (p > 0)) b += p / t->integral_time;

    const float y = p + b;
    if (y < t->output_min) {
        t->output = t->output_min;
    } else if (y > t->output_max) {
        t->output = t->output_max;
    } else {
        // The new base is kept when the output is within its limits, so it cannot wind up while
        // the output is clamped.
        t->base = b;
        t->output = y;
    }
}
