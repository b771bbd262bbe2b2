// Floating of a suction group's pressure reference on the temperatures or loads of its cases.
//
// Float_sensor_check picks and samples the group's float input once a minute and suspends the
// floating during and after a defrost of the floated circuit; Floating_suction moves the offset
// rfsg_algo_psi_adj (and for load-based floating rfsg_algo_kelvin_adj) once per modulation
// interval, within rfsg_max_psi_variance. The capacity regulation adds the offset to the target.
#pragma once

#include <cstdint>

#include "control/regulators.h"
#include "refrigeration/countdowns.h"

inline constexpr int FLOAT_SAMPLES = 5;

// Results of Float_sensor_check.
inline constexpr int FLOAT_NONE = 0;       // no floating: the offsets are cleared
inline constexpr int FLOAT_ACTIVE = 1;     // float
inline constexpr int FLOAT_SUSPENDED = 2;  // floating suspended: the offsets are kept

// The float samples of each group (by group number less one), newest first.
extern float float_samples[REFR_MAX_GROUPS][FLOAT_SAMPLES];
// The PI of each group's load-based floating (by group number less one); the task's set-up
// initialises it (enable 1, upper limit 100.0, lower limit -100.0).
extern adaptive_pi sg_float_pi[REFR_MAX_GROUPS];

// For the current suction group: FLOAT_NONE, FLOAT_ACTIVE or FLOAT_SUSPENDED. A float input
// that is missing, reports a value error or holds no finite value counts as no input
// (FLOAT_NONE).
int Float_sensor_check();
// Moves the current group's floating offsets when its modulation interval has run out.
void Floating_suction(int has_inverter);
// Forgets the float samples of every group, so that the next sample fills all five places
// (the task's set-up and tests).
void Floating_suction_reset();
