// The analog inputs as the control code reads them: a failed sensor never reaches the control
// arithmetic. Shared by the refrigeration, HVAC, lighting and site control.
#pragma once

#include <cstdint>

// The value of the analog point in slot bpidx (1..255): true and *out set when the point reports
// no value error and holds a finite number; false (*out untouched) otherwise.
bool Analog_input_value(uint8_t bpidx, float* out);
