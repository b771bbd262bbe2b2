// Refrigerant saturation: pressure from temperature and temperature from pressure.
//
// Each refrigerant number of refr_refrigerant (0 to 37) has a row of three constants A, B, C of
// the relation ln p = A + B / (T + C), p the absolute pressure in bar and T the temperature in
// degrees Celsius. Control code works in gauge psi and degrees Fahrenheit and calls the
// Psig_/Temp_ forms; the bar and Celsius forms are the relation itself. Values outside the range
// the relation was fitted over are counted, not refused.
#pragma once

#include <cstdint>

inline constexpr int REFRIGERANT_COUNT = 38;
// R22: what refr_refrigerant defaults to, and what an unknown number is worked as.
inline constexpr int REFRIGERANT_DEFAULT = 3;

struct refrigerant_rec {
    const char* name;  // "R22", "R134a", ...
    float a;
    float b;
    float c;
};

// Counts of values outside the fitted range: pressures outside 0.1 to 500 bar absolute and
// temperatures outside -60 to 60 degrees Celsius. They only grow (and stop at their maximum).
extern uint32_t out_of_range_pres;
extern uint32_t out_of_range_temp;

// The saturation row of refrigerant number 0..37; nullptr for any other number.
const refrigerant_rec* Refrigerant_row(int refrigerant);

// Saturation temperature (degrees C) at an absolute pressure in bar. A pressure above 500 is
// counted and used as it is; one below 0.1 is counted and taken as 0.1; not a number gives not
// a number. An unknown refrigerant number logs an error and is worked as R22.
float Sat_temp_from_pressure(int refrigerant, float bar);
// Saturation pressure (absolute bar) at a temperature in degrees C. A temperature outside -60 to
// 60 is counted and used as it is. An unknown refrigerant number logs an error and is worked as R22.
float Sat_pressure_from_temp(int refrigerant, float celsius);
// Saturation pressure in psig at a temperature in degrees F.
float Psig_from_temp(int refrigerant, float fahrenheit);
// Saturation pressure in psia at a temperature in degrees F.
float Psia_from_temp(int refrigerant, float fahrenheit);
// Saturation temperature in degrees F at a pressure in psig.
float Temp_from_psig(int refrigerant, float psig);
