// Refrigerant saturation: the constants table, the worked R22 figures, the ends of the fitted
// range and their counters, round trips for every refrigerant, and unknown refrigerant numbers.
#include "kernel/refrigerant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "kernel/shell.h"
#include "kernel/tests/log_capture.h"
#include "kernel/units.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace refrigerant_test_file {

namespace {

constexpr int R22 = 3;

// A reference to the shared capture text, not a copy, so clearing it in a test empties what the
// next log line is appended to.
std::string& captured_log = test_log::Text();

class Refrigerant : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The range counters are globals that go on from one test to the next, so each test takes
        // their standing values here and judges only the increase.
        test_log::Install();
        pres_before = out_of_range_pres;
        temp_before = out_of_range_temp;
    }
    void TearDown() override { Reset_shell_services(); }

    uint32_t Pres_counted() const { return out_of_range_pres - pres_before; }
    uint32_t Temp_counted() const { return out_of_range_temp - temp_before; }

    uint32_t pres_before = 0;
    uint32_t temp_before = 0;
};

// Expected row: number, name and the three constants of the fitted curve. The figures in these
// tests agree with ln(p) = a + b / (t + c), p in bar absolute and t in °C; for R22 at 4.44 °C that
// is 9.54024 - 1938.42 / 248.74 = 1.747, so p is about 5.74 bar.
struct pinned_row {
    int index;
    const char* name;
    float a, b, c;
};

TEST_F(Refrigerant, EveryRowHoldsItsConstants)
{
    const pinned_row pinned[] = {
        {0, "R12", 9.16371f, -1964.26f, 244.445f},
        {1, "R13", 9.5187f, -1712.13f, 261.862f},
        {2, "R13b1", 9.16788f, -1761.32f, 250.26f},
        {3, "R22", 9.54024f, -1938.42f, 244.296f},
        {4, "R23", 10.17745f, -1812.7443f, 260.556f},
        {5, "R32", 10.8211f, -2373.03f, 271.848f},
        {6, "R114", 9.25087f, -2235.3079f, 238.18f},
        {7, "R123", 9.49185f, -2479.67f, 233.782f},
        {8, "R125", 10.3262f, -2246.12f, 266.56f},
        {9, "R134a", 9.85263f, -2127.77f, 242.389f},
        {10, "R142b", 10.367f, -2727.312f, 273.142f},
        {11, "R152a", 10.5996f, -2627.03f, 273.145f},
        {12, "R170", 9.81975f, -1835.9795f, 276.247f},
        {13, "R227", 8.8572f, -1796.19f, 220.371f},
        {14, "R290", 9.52336f, -2070.93f, 259.974f},
        {15, "R401A", 9.87892f, -2163.8f, 246.079f},
        {16, "R401B", 9.90256f, -2159.11f, 247.01f},
        {17, "R402A", 10.1362f, -2167.38f, 261.416f},
        {18, "R402B", 10.0644f, -2149.94f, 259.074f},
        {19, "R403B", 9.95794f, -2161.99f, 267.914f},
        {20, "R404A", 10.1371f, -2186.78f, 262.077f},
        {21, "R407A", 10.3978f, -2254.81f, 254.164f},
        {22, "R407B", 10.31f, -2193.57f, 256.255f},
        {23, "R407C", 10.3978f, -2254.81f, 254.164f},
        {24, "R408A", 10.1099f, -2192.27f, 262.432f},
        {25, "R409A", 10.22239f, -2317.1106f, 253.166f},
        {26, "R410A", 9.08612f, -1520.96f, 217.207f},
        {27, "R413A", 9.83273f, -2071.9304f, 239.037f},
        {28, "R417A", 10.35433f, -2430.142f, 273.0f},
        {29, "R500", 9.67274f, -2128.85f, 253.891f},
        {30, "R502", 9.71691f, -2044.59f, 255.957f},
        {31, "R503", 9.96526f, -1780.01f, 267.258f},
        {32, "R507", 10.4887f, -2375.19f, 274.023f},
        {33, "R600", 9.52747f, -2401.098f, 252.969f},
        {34, "R600a", 9.39751f, -2267.2493f, 253.671f},
        {35, "R717", 10.58284f, -2226.36f, 243.968f},
        {36, "R744", 11.0909f, -2136.37f, 283.343f},
        {37, "R1270", 9.50943f, -2003.42f, 258.782f},
    };
    for (const pinned_row& p : pinned) {
        const refrigerant_rec* row = Refrigerant_row(p.index);
        ASSERT_NE(row, nullptr) << p.index;
        EXPECT_STREQ(row->name, p.name) << p.index;
        EXPECT_EQ(row->a, p.a) << p.name;
        EXPECT_EQ(row->b, p.b) << p.name;
        EXPECT_EQ(row->c, p.c) << p.name;
    }
    // Rows 21 and 23 share three constants under different names; altering one of them alone fails
    // here as well as in its pinned row.
    const refrigerant_rec* r407a = Refrigerant_row(21);
    const refrigerant_rec* r407c = Refrigerant_row(23);
    EXPECT_STREQ(r407a->name, "R407A");
    EXPECT_STREQ(r407c->name, "R407C");
    EXPECT_EQ(r407a->a, r407c->a);
    EXPECT_EQ(r407a->b, r407c->b);
    EXPECT_EQ(r407a->c, r407c->c);
}

// Independent of the table's digits: each fitted curve boils near its published normal boiling
// point at one atmosphere, which catches a row moved to the wrong number or a garbled constant.
TEST_F(Refrigerant, CurvesBoilNearPublishedNormalBoilingPoints)
{
    const struct {
        int index;
        float celsius;
    } boiling[] = {
        {0, -29.8f},  {1, -81.3f},  {3, -40.8f},  {4, -82.1f},   {6, 3.6f},     {7, 27.8f},
        {8, -48.1f},  {9, -26.1f},  {12, -88.6f}, {14, -42.1f},  {20, -46.5f},  {29, -33.6f},
        {30, -45.4f}, {31, -88.7f}, {32, -47.1f}, {33, -0.5f},   {34, -11.7f},  {35, -33.3f},
        {37, -47.6f},
    };
    for (const auto& b : boiling) {
        // 1.01325 bar is one atmosphere. R22 works out as -1938.42 / (0.0132 - 9.54024) - 244.296
        // = -40.8 °C; the allowed degree covers the difference between the fit and the published
        // figure.
        EXPECT_NEAR(Sat_temp_from_pressure(b.index, 1.01325f), b.celsius, 1.0f)
            << Refrigerant_row(b.index)->name;
    }
}

TEST_F(Refrigerant, R22WorkedFigures)
{
    EXPECT_NEAR(Temp_from_psig(R22, 68.5f), 40.0f, 0.05f);
    EXPECT_NEAR(Psig_from_temp(R22, 40.0f), 68.5f, 0.05f);
    EXPECT_NEAR(Psia_from_temp(R22, 40.0f), 68.54f + 14.696f, 0.01f);
    EXPECT_EQ(Pres_counted(), 0u);
    EXPECT_EQ(Temp_counted(), 0u);
    EXPECT_EQ(captured_log, "");
}

TEST_F(Refrigerant, PressureBelowTenthOfBarIsCountedAndRaised)
{
    // -14.6 psig is about 0.0066 bar absolute.
    const float at_floor = Sat_temp_from_pressure(R22, 0.1f);
    // 0.1 bar itself is still inside the range; counting starts below it.
    EXPECT_EQ(Pres_counted(), 0u);
    EXPECT_NEAR(C_to_F(at_floor), -113.11f, 0.01f);

    EXPECT_EQ(Temp_from_psig(R22, -14.6f), C_to_F(at_floor));
    EXPECT_EQ(Pres_counted(), 1u);
    // The answer of about -80.6 °C lies beyond the 60 °C temperature limit, yet only temperatures
    // given as input are counted there.
    EXPECT_EQ(Temp_counted(), 0u);

    // Vacuum readings and nonsense below zero still give the floor's value, never NaN.
    EXPECT_EQ(Sat_temp_from_pressure(R22, 0.0f), at_floor);
    // A logarithm has no real value for a negative pressure, so the raise has to come before the
    // curve is worked.
    EXPECT_EQ(Sat_temp_from_pressure(R22, -5.0f), at_floor);
    EXPECT_EQ(Pres_counted(), 3u);
}

TEST_F(Refrigerant, PressureAboveFiveHundredBarIsCountedAndUsed)
{
    const float at_top = Sat_temp_from_pressure(R22, 500.0f);
    EXPECT_NEAR(at_top, 338.58f, 0.01f);
    EXPECT_EQ(Pres_counted(), 0u);
    // Above the top the curve goes on: 501 bar gives 338.93 and not the 338.58 of 500 bar, which
    // itself is not counted.
    EXPECT_NEAR(Sat_temp_from_pressure(R22, 501.0f), 338.93f, 0.01f);
    EXPECT_EQ(Pres_counted(), 1u);
}

TEST_F(Refrigerant, TemperatureOutsideSixtyCelsiusIsCountedAndUsed)
{
    // 200 °F is 93.3 °C, past the 60 °C limit, and still gets the curve's own pressure of about
    // 44.7 bar; that is below 500, so the pressure counter stays.
    EXPECT_NEAR(Psig_from_temp(R22, 200.0f), 632.97f, 0.05f);
    EXPECT_EQ(Temp_counted(), 1u);
    EXPECT_EQ(Pres_counted(), 0u);

    const struct {
        float celsius;
        // Both limits belong to the range; a hundredth of a degree past either one counts.
        uint32_t counted;
    } edges[] = {{60.0f, 0}, {-60.0f, 0}, {60.01f, 1}, {-60.01f, 1}, {80.0f, 1}};
    for (const auto& e : edges) {
        const uint32_t before = out_of_range_temp;
        const float bar = Sat_pressure_from_temp(R22, e.celsius);
        EXPECT_EQ(out_of_range_temp - before, e.counted) << e.celsius;
        // The way back shows that the temperature was not cut to the limit: a pressure worked at
        // 60 instead of 80 would return 60. At -60.01 °C R22 still has about 0.38 bar, above the
        // pressure floor.
        EXPECT_NEAR(Sat_temp_from_pressure(R22, bar), e.celsius, 0.01f)
            << e.celsius;
    }
}

TEST_F(Refrigerant, CountersStopAtTheirMaximumInsteadOfWrapping)
{
    out_of_range_pres = UINT32_MAX;
    out_of_range_temp = UINT32_MAX;
    // One input too low and one too high, each of which would add one to a counter already full.
    Sat_temp_from_pressure(R22, 0.0f);
    Sat_pressure_from_temp(R22, 100.0f);
    EXPECT_EQ(out_of_range_pres, UINT32_MAX);
    EXPECT_EQ(out_of_range_temp, UINT32_MAX);
    // A counter left full would hide the increases that later tests look for.
    out_of_range_pres = pres_before;
    out_of_range_temp = temp_before;
}

// Stored pressures and temperatures are in tenths, so a round trip must land within half a tenth.
TEST_F(Refrigerant, EveryRefrigerantRoundTripsWithinHalfATenth)
{
    for (int r = 0; r < REFRIGERANT_COUNT; ++r) {
        const char* name = Refrigerant_row(r)->name;
        for (float psig : {0.0f, 20.0f, 68.5f, 150.0f, 300.0f}) {
            EXPECT_NEAR(Psig_from_temp(r, Temp_from_psig(r, psig)), psig, 0.05f) << name << " " << psig;
        }
        for (float f : {-70.0f, -20.0f, 25.0f, 90.0f, 135.0f}) {
            // R123 at -70 °F has only about 0.011 bar; the way back would start from 0.1 bar and
            // miss the temperature, so such pairs are skipped.
            const float psig = Psig_from_temp(r, f);
            if (Psig_to_bar(psig) < 0.1f) continue;  // below the floor the pressure is raised
            EXPECT_NEAR(Temp_from_psig(r, psig), f, 0.05f) << name << " " << f;
        }
    }
    EXPECT_EQ(captured_log, "");
}

TEST_F(Refrigerant, UnknownNumberIsReportedAndWorkedAsR22)
{
    const float r22_temp = Temp_from_psig(R22, 68.5f);
    const float r22_pres = Psig_from_temp(R22, 40.0f);
    // -1 and 38 lie just outside the rows 0 to 37.
    for (int code : {-1, 38, 255}) {
        captured_log.clear();
        // The lookup itself logs nothing: the text is cleared before it and must hold one line
        // after the conversion that follows.
        EXPECT_EQ(Refrigerant_row(code), nullptr) << code;
        EXPECT_EQ(Temp_from_psig(code, 68.5f), r22_temp) << code;
        EXPECT_EQ(captured_log, "ERROR: unknown refrigerant " + std::to_string(code) + ", R22 used\n");
        captured_log.clear();
        EXPECT_EQ(Psig_from_temp(code, 40.0f), r22_pres) << code;
        EXPECT_EQ(captured_log, "ERROR: unknown refrigerant " + std::to_string(code) + ", R22 used\n");
    }
}

}  // namespace

}  // namespace refrigerant_test_file
