// The control objects shared by refrigeration, HVAC and lighting control.
//
// Each object is a plain record that its owner embeds in its own state, sets up with its
// initialisation call and advances with one call of its run operation per control interval.
// The owner writes the measurement, setpoint and settings into the record before a run and
// reads the outputs after it. No object allocates or keeps control state outside its record.
//
// Sensor faults: a measurement that is not a finite number (a failed sensor) never reaches the
// PI arithmetic. The range-checked objects (temp_pi, adaptive_pi) flag it as out of range and
// hold; regulator and trend_reg hold their outputs and stages for that run. A zero divisor in a
// setting (an integral time, an output span, a stage count) leaves the outputs as they were.
// Each kind of fault is logged once per program run ("ERROR: ..." through PcPrintf).
#pragma once

#include <cstdint>

// Staging regulator with a neutral zone and stage delays, plus two variable-capacity modes.
// Fields in this order; Init_regulator sets the defaults named beside them.
struct regulator {
    float measurement;        // 0: process value, written by the owner
    float output;             // 0: continuous output of modes 2 and 3
    int8_t stages;            // 0: stages on
    uint8_t enabled;          // 0: 1 runs the regulator, anything else holds it off
    uint8_t sample_time;      // 1: seconds added to the stage timers per run; PI sample time
    float output_min;         // 10.0: lower limit of the continuous output (>= 0.01 running)
    float output_max;         // 100.0
    uint8_t max_stages;       // 4
    float setpoint;           // 0
    float neutral_zone;       // 4.0: width of the neutral zone around the setpoint
    float upper_zone_factor;  // 0.5: width of the slow upper zone, fraction of neutral_zone
    float lower_zone_factor;  // 0.7: width of the slow lower zone, fraction of neutral_zone
    uint16_t stage_up_delay;  // 60 s in the upper zone before a stage is added
    uint16_t stage_down_delay;// 120 s in the lower zone before a stage is dropped
    float fast_up_factor;     // 0.3: factor on stage_up_delay above the upper zone
    float fast_down_factor;   // 0.3: factor on stage_down_delay below the lower zone
    uint8_t mode;             // 3: 2 or 3 variable capacity, anything else plain staging
    float gain;               // 10.0: proportional gain of modes 2 and 3
    float exponent;           // 2.0: capacity curve exponent of modes 2 and 3
    uint16_t integral_time;   // 120: set by the zone step each run
    float slope;              // 0: smoothed change of the measurement per run
    float last_measurement;   // 0.1
    uint16_t up_timer;        // 0: seconds towards the next stage up (saturates at 32000)
    uint16_t down_timer;      // 0: seconds towards the next stage down (saturates at 32000)
    int8_t direction;         // 1: 1 while slope > 0, else -1
    int8_t zone;              // 0: -2 .. 2
    float integral;           // 0
    float pi_output;          // 0
    float error;              // 0
};

// Temperature PI with adaptive gain and integral time and a stage demand.
struct temp_pi {
    float reference;           // 0: reference input, valid -50 .. 120
    float measurement;         // 0: controlled temperature, valid -50 .. 120
    int32_t off;               // 0: non-zero forces the off state
    uint8_t reverse;           // 0
    float output;              // 0
    int32_t stages_on;         // 0: stage count handed to the owner
    int32_t stage_hold;        // 0: 1 while a stage drop is held back
    float setpoint;            // 0
    float base_gain;           // 5.0
    float base_integral_time;  // 240.0 s
    float output_max;          // 100.0
    float output_min;          // 50.0
    float stage_differential;  // 2.0
    int32_t max_stages;        // 1
    float span;                // 40.0
    uint8_t continuous_only;   // 0: 1 no stage demand
    uint8_t use_reference;     // 1: stage demand from setpoint - reference, 0 from the error
    uint8_t faults;            // 0: bit 1 measurement out of range (bit 0 always cleared)
    uint8_t state;             // 0 off, 1 running, 2 holding on a fault
    float error;               // 0: clamped to -20 .. 20
    float gain;                // 1.0: filtered adaptive gain
    float integral_time;       // 300.0: adaptive integral time
    float integral;            // 0
    int32_t stage_demand;      // 0
    int32_t low_flag;          // 0
    int32_t high_flag;         // 0
    float sample_time;         // 0: set by the owner
};

// The adaptive PI without stages, with a configurable valid range.
struct adaptive_pi {
    float measurement;         // 0
    int32_t off;               // 0: non-zero forces the off state
    uint8_t reverse;           // argument: non-zero error = setpoint - measurement
    float range_max;           // argument: valid measurement range
    float range_min;           // argument
    float output;              // 0
    float setpoint;            // 0
    float base_gain;           // 1.0
    float base_integral_time;  // 60.0
    float output_max;          // 100.0, also the error clamp
    float output_min;          // 0
    uint8_t faults;            // 0: bit 1 measurement out of range
    uint8_t state;             // 0 off, 1 running, 2 holding
    float error;               // 0
    float gain;                // 1.0
    float integral_time;       // 60.0
    float integral;            // 0
    float sample_time;         // 0: set by the owner
    int32_t start_second;      // syst_current_on_sec at initialisation
};

// Proportional regulator with a dead band, an integral that runs only while the error does
// not improve, and a base pulled towards the average of the bases seen at turning points.
struct trend_reg {
    float measurement;
    float setpoint;
    float dead_band;           // 0.1
    float error;
    float last_error;          // 0
    uint8_t flag;              // 0: cleared at initialisation, not used by the run
    float gain;                // set by the owner
    float integral_time;       // set by the owner
    float trend_gain;          // set by the owner
    float output_min;          // set by the owner
    float output_max;          // set by the owner
    float output;
    int32_t last_second;       // 0: the owner stores syst_current_on_sec here after every run
    float base;                // start value: integral part of the output
    float turn_average;        // start value: average of base at turning points
    float trend;               // 0
    float trend_decay;         // 0.5
    uint8_t rising;            // 0
    uint8_t falling;           // 0
    uint8_t turning;           // 0
    int32_t rise_count;        // 0
    int32_t fall_count;        // 0
};

// Saturation of the stage timers.
inline constexpr uint16_t REGULATOR_TIMER_MAX = 32000;

void Init_regulator(regulator* r);
// One run: the zone step, then plain staging or mode 2 or 3. Not enabled (enabled != 1): all
// outputs, stages and timers 0. A non-finite measurement or setpoint holds everything as it was.
void Run_regulator(regulator* r);

void Init_temp_pi(temp_pi* p);
void Run_temp_pi(temp_pi* p);

// The defaults above with reverse, range_max and range_min from the arguments and
// start_second from the running seconds.
void Init_adaptive_pi(adaptive_pi* p, uint8_t reverse, float range_max, float range_min);
void Run_adaptive_pi(adaptive_pi* p);

// The defaults above with base and turn_average := start.
void Init_trend_regulator(trend_reg* t, float start);
// One run at the current running second (syst_current_on_sec); reverse non-zero: error =
// setpoint - measurement, else measurement - setpoint.
void Run_trend_regulator(trend_reg* t, int reverse);
// The same run at a given running second (the owner's own clock).
void Run_trend_regulator_at(trend_reg* t, int reverse, int32_t now_second);

// The PI step with anti-windup shared by every object: P := gain x error; output := clamp(P +
// integral - offset, low, high); integral := offset + output - P + P x sample_time /
// integral_time. Returns false and changes nothing when an input is not finite or the integral
// time is 0.
bool Pi_step(float error, float gain, float offset, float sample_time, float integral_time,
             float low, float high, float* output, float* integral);

// average := sample / count + average x (count - 1) / count. A count below 1 or a non-finite
// sample leaves the average as it was.
void Running_average(float* average, float sample, int count);

// Forgets which faults were logged, so that each is logged again once (tests).
void Regulator_fault_log_reset();
