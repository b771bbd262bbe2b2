// Dew point, wet bulb and saturation vapour pressure by the Magnus formula. The arithmetic runs
// in double; the control code hands floats in and takes floats out.
#include "control/psychrometrics.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double MAGNUS_A = 17.27;
constexpr double MAGNUS_B = 237.3;
// Station pressure of the wet-bulb balance, hPa.
constexpr double PRESSURE_HPA = 1013.0;
// The bisection halves a bracket of at most 111 degrees C; 60 halvings reach the float's
// resolution long before, so the bound only guards against a residual that never drops below
// its tolerance.
constexpr int WET_BULB_ITERATIONS = 60;

double C_of_f(double f) { return (f - 32) / 1.8; }
double F_of_c(double c) { return c * 1.8 + 32; }

double Saturation_hpa(double t_c) { return 6.1078 * std::exp(MAGNUS_A * t_c / (t_c + MAGNUS_B)); }

}  // namespace

float Saturation_pressure_c(float t_c)
{
    return float(Saturation_hpa(t_c));
}

float Dew_point_f(float t_f, float rh)
{
    if (!std::isfinite(t_f) || !std::isfinite(rh)) return 0;
    const double h = rh < 0.1f ? 0.1 : double(rh);
    const double c = C_of_f(t_f);
    const double g = (MAGNUS_A * c / (c + MAGNUS_B) + std::log(h / 100)) / MAGNUS_A;
    if (g == 1.0) return 0;
    const double dp = F_of_c(MAGNUS_B * g / (1 - g));
    return std::isfinite(dp) ? float(dp) : 0.0f;
}

float Wet_bulb_f(float t_f, float rh)
{
    if (!std::isfinite(t_f) || !std::isfinite(rh)) return 0;
    const float h = std::clamp(rh, 0.0f, 100.0f);
    const float t = std::clamp(t_f, -50.0f, 150.0f);
    const double c = C_of_f(t);
    const double dp = C_of_f(Dew_point_f(t, h));
    const double e_dp = Saturation_hpa(dp);
    double lo = std::min(c, dp);
    double hi = std::max(c, dp);
    double w = (lo + hi) / 2;
    for (int i = 0; i < WET_BULB_ITERATIONS; ++i) {
        w = (lo + hi) / 2;
        const double r =
            (1 + 0.00115 * w) * 0.00066 * PRESSURE_HPA * (c - w) - Saturation_hpa(w) + e_dp;
        if (std::fabs(r) < 0.01) break;
        if (r < 0)
            hi = w;
        else
            lo = w;
    }
    return float(F_of_c(w));
}
