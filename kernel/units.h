// Fixed-factor engineering unit conversions.
//
// Control code keeps pressures in psi and temperatures in degrees Fahrenheit; these turn values
// into the units the refrigerant saturation relation and a few energy figures are worked in.
// Every function takes and returns single precision. The factors 1.8 and 32 and the kelvin and
// Rankine offsets are single-precision constants, so those conversions run in float; the other
// factors are double precision, so those run in double and are narrowed once at the end, a
// result beyond the range of float becoming an infinity of its sign.
#pragma once

// Absolute bar to psi (absolute).
float Bar_to_psia(float bar);
// Absolute bar to gauge psi.
float Bar_to_psig(float bar);
// Gauge psi to absolute bar.
float Psig_to_bar(float psig);
// Psi to kilopascal.
float Psi_to_kpa(float psi);

// The database's display converter (shown pressures) owns the global name Psi_to_bar and divides
// by 14.5; this one keeps the finer engineering factor under its own namespace.
namespace units {
// Psi to bar, pressure difference or absolute alike.
float Psi_to_bar(float psi);
}  // namespace units

// Celsius to Fahrenheit.
float C_to_F(float c);
// Fahrenheit to Celsius.
float F_to_C(float f);
// Celsius to kelvin, with 273 as the offset.
float C_to_kelvin(float c);
// Kelvin to Celsius, with 273 as the offset.
float Kelvin_to_C(float k);
// Fahrenheit to kelvin, with 273 as the offset.
float F_to_kelvin(float f);
// Fahrenheit to Rankine.
float F_to_rankine(float f);
// Rankine to Fahrenheit.
float Rankine_to_F(float r);
// Rankine to Celsius, with 273 as the kelvin offset.
float Rankine_to_C(float r);

// BTU per hour to kilowatts.
float Btuh_to_kw(float btuh);
// Watts to BTU per hour.
float W_to_btuh(float w);
// BTU per hour to watts.
float Btuh_to_w(float btuh);
// Kilowatts to horsepower.
float Kw_to_hp(float kw);
// Joules to BTU.
float Joule_to_btu(float joule);
// Grains to pounds.
float Grains_to_lb(float grains);
// Pounds to grains.
float Lb_to_grains(float lb);
// a x 1054.35 x b / 453.59 (a figure per BTU-and-pound scaling).
float Btu_per_lb_scaled(float a, float b);
// a / b x 453.59 / 1054.35, the inverse scaling; b of 0 gives an infinity (or NaN for a of 0),
// as the division does.
float Per_btu_lb_scaled(float a, float b);
