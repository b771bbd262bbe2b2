// Fixed-factor unit conversions: each formula against figures worked by hand, the round trips
// of the paired conversions, and results beyond the range of float.
#include "kernel/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// The names of this file are its own also where it is compiled in a batch with others.
namespace units_test_file {

namespace {

struct conversion_case {
    const char* name;
    float (*convert)(float);
    float in;
    float out;
    float tolerance;
};

// Some rows pin a rounded constant. Rankine_to_C(491.4) is 0 because 491.4 / 1.8 = 273, the
// whole-degree offset. Btuh_to_kw works at 0.000293018 per unit (12000 gives 3.516216), while
// Btuh_to_w works at 0.293 (1500 gives 439.5); sharing one factor between them would fail a row.
const conversion_case conversion_cases[] = {
    {"Bar_to_psia", Bar_to_psia, 100.0f, 1450.3684f, 0.001f},
    {"Bar_to_psig", Bar_to_psig, 10.0f, 130.3408f, 0.0005f},
    {"Bar_to_psig at one atmosphere", Bar_to_psig, 1.01325f, 0.0f, 0.0005f},
    {"Psi_to_bar", units::Psi_to_bar, 50.0f, 3.447372f, 0.00001f},
    {"Psig_to_bar", Psig_to_bar, 100.0f, 7.907997f, 0.00001f},
    {"Psig_to_bar at 0 psig", Psig_to_bar, 0.0f, 1.013252f, 0.00001f},
    {"Psi_to_kpa", Psi_to_kpa, 30.0f, 206.844f, 0.0005f},
    {"C_to_F", C_to_F, 100.0f, 212.0f, 0.0f},
    {"C_to_F at -40", C_to_F, -40.0f, -40.0f, 0.0f},
    {"F_to_C", F_to_C, 212.0f, 100.0f, 0.00001f},
    {"F_to_C at 50", F_to_C, 50.0f, 10.0f, 0.00001f},
    {"C_to_kelvin", C_to_kelvin, 25.0f, 298.0f, 0.0f},
    {"Kelvin_to_C", Kelvin_to_C, 0.0f, -273.0f, 0.0f},
    {"F_to_kelvin", F_to_kelvin, 212.0f, 373.0f, 0.0001f},
    {"F_to_rankine", F_to_rankine, 0.0f, 459.67f, 0.0f},
    {"Rankine_to_F", Rankine_to_F, 500.0f, 40.33f, 0.0001f},
    {"Rankine_to_C", Rankine_to_C, 491.4f, 0.0f, 0.0001f},
    {"Btuh_to_kw", Btuh_to_kw, 12000.0f, 3.516216f, 0.000001f},
    {"W_to_btuh", W_to_btuh, 1500.0f, 5119.4539f, 0.001f},
    {"Btuh_to_w", Btuh_to_w, 1500.0f, 439.5f, 0.0001f},
    {"Kw_to_hp", Kw_to_hp, 7.5f, 10.05765f, 0.00001f},
    {"Joule_to_btu", Joule_to_btu, 5000.0f, 4.742258f, 0.00001f},
    {"Grains_to_lb", Grains_to_lb, 1234.0f, 0.1762857f, 0.0000001f},
    {"Lb_to_grains", Lb_to_grains, 2.5f, 17500.0f, 0.0f},
};

TEST(Units, EachConversionGivesItsFormulaValue)
{
    for (const conversion_case& c : conversion_cases) {
        // EXPECT_NEAR does not end the test, so one run reports each failing row, told apart by
        // name and input.
        EXPECT_NEAR(c.convert(c.in), c.out, c.tolerance) << c.name << "(" << c.in << ")";
    }
}

// The figures fit a factor of 2.324456 times the second argument: 3 * 2 * 2.324456 = 13.946736,
// and the inverse gives 2 / 2.324456 = 0.8604164. The round trip holds only when both calls get
// the same scale.
TEST(Units, PerBtuLbScaledUndoesBtuPerLbScaled)
{
    EXPECT_NEAR(Btu_per_lb_scaled(3.0f, 2.0f), 13.946736f, 0.00001f);
    EXPECT_NEAR(Per_btu_lb_scaled(2.0f, 1.0f), 0.8604164f, 0.000001f);
    const float scaled = Btu_per_lb_scaled(0.25f, 4.0f);
    EXPECT_NEAR(Per_btu_lb_scaled(scaled, 4.0f), 0.25f, 0.000001f);
}

struct round_trip_case {
    const char* name;
    float (*there)(float);
    float (*back)(float);
    float tolerance;
};

// A round trip cannot show an error that both halves share, such as a wrong offset added and then
// subtracted; the formula table covers that.
const round_trip_case round_trips[] = {
    {"Celsius/Fahrenheit", C_to_F, F_to_C, 0.0001f},
    {"Celsius/kelvin", C_to_kelvin, Kelvin_to_C, 0.0001f},
    {"Fahrenheit/Rankine", F_to_rankine, Rankine_to_F, 0.0001f},
    {"watts/BTU per hour", W_to_btuh, Btuh_to_w, 0.001f},
    {"pounds/grains", Lb_to_grains, Grains_to_lb, 0.0001f},
};

TEST(Units, PairedConversionsRoundTrip)
{
    for (const round_trip_case& c : round_trips) {
        // Negative inputs go through every pair, weights and power included, so a conversion that
        // clamped at zero would fail here.
        for (float x : {-75.5f, -1.0f, 0.0f, 33.3f, 180.0f}) {
            EXPECT_NEAR(c.back(c.there(x)), x, c.tolerance) << c.name << " at " << x;
        }
    }
    // Fahrenheit to kelvin agrees with the two steps through Celsius.
    EXPECT_NEAR(F_to_kelvin(-40.0f), C_to_kelvin(F_to_C(-40.0f)), 0.0001f);
    // 32 + 459.67 = 491.67, and 491.67 / 1.8 = 273.15, which leaves 0.15 after subtracting 273.
    EXPECT_NEAR(Rankine_to_C(F_to_rankine(32.0f)), 0.15f, 0.0001f);  // 273, not 273.15
}

TEST(Units, ResultBeyondFloatRangeBecomesInfinityOfItsSign)
{
    const float big = std::numeric_limits<float>::max();
    EXPECT_EQ(Lb_to_grains(big), std::numeric_limits<float>::infinity());
    EXPECT_EQ(Lb_to_grains(-big), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(Bar_to_psia(big), std::numeric_limits<float>::infinity());
    // NaN compares unequal even to itself, so EXPECT_EQ could not check this.
    EXPECT_TRUE(std::isnan(Grains_to_lb(std::numeric_limits<float>::quiet_NaN())));
}

}  // namespace

}  // namespace units_test_file
