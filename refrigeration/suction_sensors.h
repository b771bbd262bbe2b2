// The analog inputs of the suction-group regulation, read so that a failed sensor never reaches
// the control arithmetic.
#pragma once

#include "control/analog_inputs.h"

// The suction pressure of suction group 1..5 (its rfsg_sctn_psi sensor). False when the sensor
// is not configured or has failed; the first failure of a configured sensor is logged, and
// logged again only after the sensor has given a value in between.
bool Suction_pressure(int group, float* out);

// Forgets which groups' failures were logged (the task's set-up and tests).
void Suction_sensor_log_reset();
