/*
 * Each function ignores its arguments and returns a constant 0.
 */
#include "refrigeration/psychrometrics.h"

float Dew_point_f(float, float) { return 0; }
float Wet_bulb_f(float, float) { return 0; }
float Saturation_pressure_c(float) { return 0; }
