// Dew point and wet bulb against values worked by hand from the Magnus formula and against the
// psychrometric chart at sea level.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "control/psychrometrics.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace psychrometrics_test_file {

namespace {

TEST(Psychrometrics, DewPointByTheMagnusFormula)
{
    const struct {
        float t, rh, dew_point;
    } cases[] = {
        // 20 C: g = (17.27 x 20 / 257.3 + ln 0.5) / 17.27 = 0.0375944, 237.3 g / (1 - g) C
        {68, 50, 48.6853f},
        {90, 30, 54.4046f},
        {32, 80, 26.5514f},
        {-10, 60, -20.0050f},
        {68, 100, 68},
        // below 0.1 % the humidity is taken as 0.1 %
        {68, 0, -72.1011f},
        {68, 0.1f, -72.1011f},
        {68, -5, -72.1011f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Dew_point_f(c.t, c.rh), c.dew_point, 2e-3) << c.t << " F " << c.rh << " %";
}

TEST(Psychrometrics, SaturationPressure)
{
    EXPECT_NEAR(Saturation_pressure_c(0), 6.1078f, 1e-4);
    // 6.1078 x exp(17.27 x 20 / 257.3)
    EXPECT_NEAR(Saturation_pressure_c(20), 23.3820f, 1e-3);
}

TEST(Psychrometrics, WetBulbLiesBetweenDewPointAndDryBulb)
{
    // At saturation the wet bulb is the dry bulb.
    EXPECT_NEAR(Wet_bulb_f(68, 100), 68, 0.05);
    EXPECT_NEAR(Wet_bulb_f(40, 100), 40, 0.05);
    // Chart values at sea level: 20 C and 50 % give 13.7 C, 30 C and 40 % give 20.2 C.
    EXPECT_NEAR(Wet_bulb_f(68, 50), 56.7f, 0.5);
    EXPECT_NEAR(Wet_bulb_f(86, 40), 68.4f, 0.5);
    for (const float t : {-20.0f, 32.0f, 75.0f, 120.0f}) {
        for (const float rh : {5.0f, 35.0f, 70.0f, 95.0f}) {
            const float w = Wet_bulb_f(t, rh);
            EXPECT_LE(w, t + 0.01f) << t << " F " << rh << " %";
            EXPECT_GE(w, Dew_point_f(t, rh) - 0.01f) << t << " F " << rh << " %";
            // The balance of the psychrometer equation holds at the result.
            const double c = (t - 32) / 1.8, wc = (w - 32) / 1.8;
            const double dp = (Dew_point_f(t, rh) - 32) / 1.8;
            const double r = (1 + 0.00115 * wc) * 0.00066 * 1013 * (c - wc) -
                             Saturation_pressure_c(float(wc)) + Saturation_pressure_c(float(dp));
            EXPECT_LT(std::fabs(r), 0.02) << t << " F " << rh << " %";
        }
    }
}

TEST(Psychrometrics, InputsOutsideTheRangeAreClampedAndFailedSensorsGiveNoValue)
{
    EXPECT_FLOAT_EQ(Wet_bulb_f(200, 100), Wet_bulb_f(150, 100));
    EXPECT_FLOAT_EQ(Wet_bulb_f(70, 130), Wet_bulb_f(70, 100));
    EXPECT_FLOAT_EQ(Wet_bulb_f(70, -4), Wet_bulb_f(70, 0));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(Dew_point_f(nan, 50), 0);
    EXPECT_EQ(Dew_point_f(70, nan), 0);
    EXPECT_EQ(Dew_point_f(inf, 50), 0);
    EXPECT_EQ(Wet_bulb_f(nan, 50), 0);
    EXPECT_EQ(Wet_bulb_f(70, -inf), 0);
}

}  // namespace

}  // namespace psychrometrics_test_file
