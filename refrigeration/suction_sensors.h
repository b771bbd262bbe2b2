// The analog inputs of the suction-group regulation, read so that a failed sensor never reaches
// the control arithmetic.
#pragma once

#include <cstdint>

// The value of the analog point in slot bpidx (1..255): true and *out set when the point reports
// no value error and holds a finite number; false (*out untouched) otherwise.
bool Analog_input_value(uint8_t bpidx, float* out);

// The suction pressure of suction group 1..5 (its rfsg_sctn_psi sensor). False when the sensor
// is not configured or has failed; the first failure of a configured sensor is logged, and
// logged again only after the sensor has given a value in between.
bool Suction_pressure(int group, float* out);

// Forgets which groups' failures were logged (the task's set-up and tests).
void Suction_sensor_log_reset();
