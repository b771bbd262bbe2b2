// Fixed-factor engineering unit conversions.
//
// Each conversion is one expression with its factor written out; the float-constant ones stay in
// float arithmetic and the double-factor ones are computed in double and narrowed by Narrow(),
// which keeps an out-of-range result defined (an infinity) instead of leaving it to the cast.
#include "kernel/units.h"

#include <limits>

namespace {

float Narrow(double x)
{
    constexpr double top = std::numeric_limits<float>::max();
    if (x > top) return std::numeric_limits<float>::infinity();
    if (x < -top) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(x);
}

}  // namespace

float Bar_to_psia(float bar) { return Narrow(bar / 0.068948); }
float Bar_to_psig(float bar) { return Narrow(bar / 0.068948 - 14.696); }
float Psig_to_bar(float psig) { return Narrow((psig + 14.696) / 14.5038); }
float Psi_to_kpa(float psi) { return Narrow(psi * 6.8948); }

float units::Psi_to_bar(float psi) { return Narrow(psi / 14.5038); }

float C_to_F(float c) { return c * 1.8f + 32.0f; }
float F_to_C(float f) { return (f - 32.0f) / 1.8f; }
float C_to_kelvin(float c) { return c + 273.0f; }
float Kelvin_to_C(float k) { return k - 273.0f; }
float F_to_kelvin(float f) { return (f - 32.0f) / 1.8f + 273.0f; }
float F_to_rankine(float f) { return f + 459.67f; }
float Rankine_to_F(float r) { return r - 459.67f; }
float Rankine_to_C(float r) { return r / 1.8f - 273.0f; }

float Btuh_to_kw(float btuh) { return Narrow(btuh * 0.000293018); }
float W_to_btuh(float w) { return Narrow(w / 0.293); }
float Btuh_to_w(float btuh) { return Narrow(btuh * 0.293); }
float Kw_to_hp(float kw) { return Narrow(kw * 1.34102); }
float Joule_to_btu(float joule) { return Narrow(joule / 1054.35); }
float Grains_to_lb(float grains) { return Narrow(grains / 7000.0); }
float Lb_to_grains(float lb) { return Narrow(lb * 7000.0); }
float Btu_per_lb_scaled(float a, float b) { return Narrow(a * 1054.35 * b / 453.59); }
float Per_btu_lb_scaled(float a, float b) { return Narrow(a / b * 453.59 / 1054.35); }
