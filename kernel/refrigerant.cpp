// Refrigerant saturation over a fixed table of 38 rows of constants.
//
// The relation ln p = A + B / (T + C) is solved either way in single precision. The gauge and
// Fahrenheit forms wrap it in the unit conversions of units.h. Out-of-range inputs are counted
// into two global counters so a diagnostic can see that a sensor or setting is off the fitted
// curve; the value is still worked, except that a pressure below 0.1 bar is raised to 0.1, which
// keeps the logarithm defined.
#include "kernel/refrigerant.h"

#include <cmath>
#include <cstdint>

#include "kernel/shell.h"
#include "kernel/units.h"

uint32_t out_of_range_pres = 0;
uint32_t out_of_range_temp = 0;

namespace {

// Index = refrigerant number of refr_refrigerant. R407A and R407C share their constants.
constexpr refrigerant_rec sat_table[REFRIGERANT_COUNT] = {
    {"R12", 9.16371f, -1964.26f, 244.445f},  // 0
    {"R13", 9.5187f, -1712.13f, 261.862f},  // 1
    {"R13b1", 9.16788f, -1761.32f, 250.26f},  // 2
    {"R22", 9.54024f, -1938.42f, 244.296f},  // 3
    {"R23", 10.17745f, -1812.7443f, 260.556f},  // 4
    {"R32", 10.8211f, -2373.03f, 271.848f},  // 5
    {"R114", 9.25087f, -2235.3079f, 238.18f},  // 6
    {"R123", 9.49185f, -2479.67f, 233.782f},  // 7
    {"R125", 10.3262f, -2246.12f, 266.56f},  // 8
    {"R134a", 9.85263f, -2127.77f, 242.389f},  // 9
    {"R142b", 10.367f, -2727.312f, 273.142f},  // 10
    {"R152a", 10.5996f, -2627.03f, 273.145f},  // 11
    {"R170", 9.81975f, -1835.9795f, 276.247f},  // 12
    {"R227", 8.8572f, -1796.19f, 220.371f},  // 13
    {"R290", 9.52336f, -2070.93f, 259.974f},  // 14
    {"R401A", 9.87892f, -2163.8f, 246.079f},  // 15
    {"R401B", 9.90256f, -2159.11f, 247.01f},  // 16
    {"R402A", 10.1362f, -2167.38f, 261.416f},  // 17
    {"R402B", 10.0644f, -2149.94f, 259.074f},  // 18
    {"R403B", 9.95794f, -2161.99f, 267.914f},  // 19
    {"R404A", 10.1371f, -2186.78f, 262.077f},  // 20
    {"R407A", 10.3978f, -2254.81f, 254.164f},  // 21
    {"R407B", 10.31f, -2193.57f, 256.255f},  // 22
    {"R407C", 10.3978f, -2254.81f, 254.164f},  // 23
    {"R408A", 10.1099f, -2192.27f, 262.432f},  // 24
    {"R409A", 10.22239f, -2317.1106f, 253.166f},  // 25
    {"R410A", 9.08612f, -1520.96f, 217.207f},  // 26
    {"R413A", 9.83273f, -2071.9304f, 239.037f},  // 27
    {"R417A", 10.35433f, -2430.142f, 273.0f},  // 28
    {"R500", 9.67274f, -2128.85f, 253.891f},  // 29
    {"R502", 9.71691f, -2044.59f, 255.957f},  // 30
    {"R503", 9.96526f, -1780.01f, 267.258f},  // 31
    {"R507", 10.4887f, -2375.19f, 274.023f},  // 32
    {"R600", 9.52747f, -2401.098f, 252.969f},  // 33
    {"R600a", 9.39751f, -2267.2493f, 253.671f},  // 34
    {"R717", 10.58284f, -2226.36f, 243.968f},  // 35
    {"R744", 11.0909f, -2136.37f, 283.343f},  // 36
    {"R1270", 9.50943f, -2003.42f, 258.782f},  // 37
};

constexpr float MIN_PRES_BAR = 0.1f;
constexpr float MAX_PRES_BAR = 500.0f;
constexpr float MIN_TEMP_C = -60.0f;
constexpr float MAX_TEMP_C = 60.0f;

void Count(uint32_t& counter)
{
    if (counter != UINT32_MAX) ++counter;
}

// A bad number would index past the table; it is reported and the default refrigerant stands in,
// so control keeps a plausible value rather than none.
const refrigerant_rec& Row_or_default(int refrigerant)
{
    if (const refrigerant_rec* row = Refrigerant_row(refrigerant)) return *row;
    PcPrintf("ERROR: unknown refrigerant %d, R22 used\n", refrigerant);
    return sat_table[REFRIGERANT_DEFAULT];
}

}  // namespace

const refrigerant_rec* Refrigerant_row(int refrigerant)
{
    if (refrigerant < 0 || refrigerant >= REFRIGERANT_COUNT) return nullptr;
    return &sat_table[refrigerant];
}

float Sat_temp_from_pressure(int refrigerant, float bar)
{
    const refrigerant_rec& row = Row_or_default(refrigerant);
    if (bar > MAX_PRES_BAR) {
        Count(out_of_range_pres);
    } else if (bar < MIN_PRES_BAR) {
        Count(out_of_range_pres);
        bar = MIN_PRES_BAR;
    }
    return row.b / (std::log(bar) - row.a) - row.c;
}

float Sat_pressure_from_temp(int refrigerant, float celsius)
{
    const refrigerant_rec& row = Row_or_default(refrigerant);
    if (celsius > MAX_TEMP_C || celsius < MIN_TEMP_C) Count(out_of_range_temp);
    return std::exp(row.a + row.b / (celsius + row.c));
}

float Psig_from_temp(int refrigerant, float fahrenheit)
{
    return Bar_to_psig(Sat_pressure_from_temp(refrigerant, F_to_C(fahrenheit)));
}

float Psia_from_temp(int refrigerant, float fahrenheit)
{
    return Bar_to_psia(Sat_pressure_from_temp(refrigerant, F_to_C(fahrenheit)));
}

float Temp_from_psig(int refrigerant, float psig)
{
    return C_to_F(Sat_temp_from_pressure(refrigerant, Psig_to_bar(psig)));
}
