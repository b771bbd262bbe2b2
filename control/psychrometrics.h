// Psychrometric functions of the control code: dew point, wet bulb and the saturation vapour
// pressure of water (Magnus formula), degrees F in and out.
#pragma once

// Dew point in F of dry bulb t_f (F) at relative humidity rh (percent; below 0.1 taken as 0.1).
// Returns 0 (no dew point, as the callers read it) when an input is not finite or the formula
// has no finite result.
float Dew_point_f(float t_f, float rh);

// Wet-bulb temperature in F of dry bulb t_f (clamped to -50 .. 150 F) at relative humidity rh
// (clamped to 0 .. 100), at 1013 hPa. Returns 0 when an input is not finite.
float Wet_bulb_f(float t_f, float rh);

// Saturation vapour pressure of water in hPa at t_c degrees C.
float Saturation_pressure_c(float t_c);
