// Neutral-zone stepping of a suction group in virtual time: the pattern index moves up while
// the suction pressure stays above the neutral zone, down while it stays below, and holds
// inside it; the counts follow the direction of the pressure; a failed sensor holds.
//
// Settings of every case: reference 40 psig (R22), neutral zone 2 psi, +1 and -1 zones of twice
// the zone above the reference, 120 s to step up in +1 and 60 s in +2, 60 s to step down in -1
// and 30 s in -2, a pass every 5 s. In kelvin of saturation temperature the zones lie at about
// 39..41 psig (0), 41..45 (+1), above 45 (+2), 35..39 (-1) and below 35 (-2); every pressure
// used lies well inside its zone.
#include <cmath>
#include <string>
#include <vector>

#include "refrigeration/tests/suction_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace neutral_zone_test_file {

namespace {

using suction_test::GROUP;
using suction_test::INTERVAL;

class NeutralZone : public suction_test::Suction_fixture {
protected:
    void SetUp() override
    {
        Suction_fixture::SetUp();
        Equal_compressors(5);  // patterns 1..6
        Set(rfsg_use_neutral_zone, 1);
        Set_float(rfsg_neutral_zone_psi, 2.0f);
        Set_float(rfsg_plus_mult, 2.0f);
        Set_float(rfsg_minus_mult, 2.0f);
        Set(rfsg_plus_zone_secs, 120);
        Set(rfsg_minus_zone_secs, 60);
        Set_float(rfsg_plus_secs_mult, 0.5f);
        Set_float(rfsg_minus_secs_mult, 0.5f);
        Set(refr_rack_pattern1_index, 3);
        nz_records[GROUP - 1].result = 3;
    }
};

// A stretch of constant pressure and the pattern index at the end of each of its passes.
struct stretch {
    float psi;
    int passes;
    std::vector<int> index_after;  // empty: the index must not change during the stretch
};

struct nz_case {
    const char* name;
    std::vector<stretch> stretches;
};

// The zone edges around a set point of 250 K with a neutral zone of 2 (half 1) and +1 and -1
// zones of 3: +2 from 254 on, +1 from 251 on, 0 above 249, -1 above 246, -2 at 246 and below.
TEST_F(NeutralZone, ZoneEdges)
{
    const struct {
        float x;
        int zone;
    } rows[] = {
        {254.0f, 2}, {253.9f, 1}, {251.0f, 1}, {250.9f, 0}, {249.1f, 0},
        {249.0f, -1}, {246.1f, -1}, {246.0f, -2},
    };
    for (const auto& row : rows) {
        nz_rec r{};
        r.setpoint = 250.0f;
        r.zone_width = 2.0f;
        r.plus_width = 3.0f;
        r.minus_width = 3.0f;
        r.measurement = row.x;
        Nz_zone(&r);
        EXPECT_EQ(r.zone, row.zone) << row.x;
    }
}

TEST_F(NeutralZone, IndexFollowsTheZones)
{
    const std::vector<nz_case> cases = {
        // From set-up the running average climbs towards the measurement, so the pressure
        // counts as rising: 12 passes in zone 0 earn 60 s, 12 more in +1 complete the 120 s.
        {"zone 0 holds, its rising time counts towards +1",
         {{40.0f, 12, {}},
          {41.5f, 12, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4}}}},
        // In +2 all time counts up: a step each 60 s (12 passes), the counts cleared each time.
        {"zone +2 steps every 60 s",
         {{47.0f, 24, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5}}}},
        // The top pattern: no step up however long the pressure stays high.
        {"no step above the last pattern",
         {{47.0f, 48, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5,
                       5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6}}}},
        // After 30 passes at 40 psig the average lies near the reference, so a drop into -1 is
        // a falling pressure: a step down each 60 s; the 150 s counted up in zone 0 are cleared
        // by the first step.
        {"zone -1 with a falling pressure steps every 60 s down to the first pattern",
         {{40.0f, 30, {}},
          {37.5f, 30, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1,
                       1, 1, 1, 1, 1, 1}}}},
        // In -2 all time counts down: a step each 30 s (6 passes) whatever the direction.
        {"zone -2 steps every 30 s",
         {{33.0f, 14, {3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 1, 1, 1}}}},
    };
    for (const nz_case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        int pass = 0;
        for (const stretch& s : c.stretches) {
            Set_pressure(s.psi);
            for (int i = 0; i < s.passes; ++i, ++pass) {
                const int before = Index();
                Pass();
                const int expected = s.index_after.empty() ? before : s.index_after[size_t(i)];
                ASSERT_EQ(Index(), expected) << "pass " << pass + 1 << " at " << s.psi << " psig";
            }
        }
    }
}

TEST_F(NeutralZone, StepStatusAndShownValues)
{
    Set_pressure(47.0f);
    Passes(11);
    EXPECT_EQ(pending_suct_status, 0);  // maintaining
    EXPECT_EQ(Get(rfsg_nz_zone), 2);
    EXPECT_EQ(Get(rfsg_nz_count_up), 55);
    EXPECT_EQ(Get(rfsg_nz_slope), 1);
    Pass();
    EXPECT_EQ(Index(), 4);
    EXPECT_EQ(pending_suct_status, 1);  // increasing
    EXPECT_EQ(Get(rfsg_nz_count_up), 0);

    Set_pressure(33.0f);
    Passes(6);
    EXPECT_EQ(Index(), 3);
    EXPECT_EQ(pending_suct_status, 2);  // decreasing
    EXPECT_EQ(Get(rfsg_nz_zone), -2);
    EXPECT_EQ(Get(rfsg_nz_count_dn), 0);
}

// The trace holds pressure minus reference, one sample per pass, and wraps after 360.
TEST_F(NeutralZone, TraceOfPressureAgainstReference)
{
    Set_pressure(40.5f);
    Pass();
    Set_pressure(39.2f);
    Pass();
    EXPECT_FLOAT_EQ(Db_getfval(rfsg_nz_sample, GROUP, 1), 0.5f);
    EXPECT_FLOAT_EQ(Db_getfval(rfsg_nz_sample, GROUP, 2), -0.8f);
    EXPECT_EQ(Get(rfsg_nz_cursor), 3);

    Set(rfsg_nz_cursor, 360);
    Set_pressure(41.0f);
    Pass();
    EXPECT_FLOAT_EQ(Db_getfval(rfsg_nz_sample, GROUP, 360), 1.0f);
    EXPECT_EQ(Get(rfsg_nz_cursor), 1);
}

// Unloading on high discharge pressure forces zone -2 whatever the suction pressure: a step
// down each 30 s, down to the lowest allowed pattern (2 while the master hot-gas valve is on).
TEST_F(NeutralZone, HighDischargeUnloadsToTheLowestPattern)
{
    struct unload_case {
        const char* name;
        int valve;
        int lowest;
    };
    const unload_case cases[] = {{"no hot-gas defrost", 0, 1}, {"master hot-gas valve on", 1, 2}};
    for (const unload_case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Add_relay(1, 501, c.valve, rfct_defr_mast_hot_gas_vlv, suction_test::RACK);
        Set_pressure(50.0f);
        unload_on_high_discharge_flag[0] = 1;
        Passes(6);
        EXPECT_EQ(Index(), 2);
        EXPECT_EQ(Get(rfsg_nz_zone), -2);
        Passes(18);
        EXPECT_EQ(Index(), c.lowest);
    }
}

// A failed suction sensor holds the pattern and the counts (logged once); unloading on high
// discharge pressure still steps down, since it needs no measurement.
TEST_F(NeutralZone, FailedSensorHolds)
{
    const int errors[] = {1, 7};
    for (const int error : errors) {
        SCOPED_TRACE(error);
        SetUp();
        Set_pressure(47.0f);
        Passes(6);
        const int counted = Get(rfsg_nz_count_up);
        Fail_pressure_sensor(error);
        kernel_test::Log_clear();
        Passes(40);
        EXPECT_EQ(Index(), 3);
        EXPECT_EQ(nz_records[GROUP - 1].plus_count, counted);
        EXPECT_EQ(Log_count("ERROR: suction group 1: no valid suction pressure"), 1);

        unload_on_high_discharge_flag[0] = 1;
        Passes(6);
        EXPECT_EQ(Index(), 2);
        unload_on_high_discharge_flag[0] = 0;

        // The sensor back: stepping resumes, and a later failure is logged again.
        Fail_pressure_sensor(0);
        Passes(12);
        EXPECT_EQ(Index(), 3);
        Fail_pressure_sensor(error);
        Pass();
        EXPECT_EQ(Log_count("ERROR: suction group 1: no valid suction pressure"), 2);
    }
}

// A pressure that is not a number never reaches the zones (it would read as zone -2).
TEST_F(NeutralZone, NotANumberHoldsTheIndex)
{
    Walk_to_group();
    nz_records[GROUP - 1].plus_count = 17;
    EXPECT_EQ(Nz_regulate(NAN, 40.0f, 3, 1, 6), 3);
    EXPECT_EQ(Nz_regulate(INFINITY, 40.0f, 3, 1, 6), 3);
    EXPECT_EQ(Nz_regulate(40.0f, NAN, 3, 1, 6), 3);
    EXPECT_EQ(nz_records[GROUP - 1].plus_count, 17);
    EXPECT_EQ(nz_records[GROUP - 1].measurement, 0.0f);
    EXPECT_EQ(nz_records[GROUP - 1].enable, 0);
    EXPECT_EQ(Log_count("ERROR: suction group 1: neutral zone held"), 1);
}

// The step rule on its own, from zone and direction: which count grows and whether a step is
// taken. Widths 2 K (neutral), 1 K (+1, -1); setpoint 280 K; elapsed 5 s; times 20/20/10/10.
TEST(NeutralZoneStep, CountsByZoneAndDirection)
{
    struct step_case {
        const char* name;
        float measurement;
        float average;       // before the step; above the measurement: falling
        uint16_t plus, minus;
        uint16_t current, upper, lower;
        int zone;
        uint16_t result, plus_after, minus_after;
    };
    const step_case cases[] = {
        {"zone 0 rising counts up", 280.5f, 0.0f, 0, 0, 3, 4, 2, 0, 1, 5, 0},
        {"zone 0 falling counts down", 280.5f, 300.0f, 0, 0, 3, 4, 2, 0, 1, 0, 5},
        {"+1 rising reaches the time", 281.5f, 0.0f, 15, 0, 3, 4, 2, 1, 4, 0, 0},
        {"+1 falling earns no step up", 281.5f, 300.0f, 15, 0, 3, 4, 2, 1, 1, 15, 5},
        {"+2 counts up even when falling", 282.5f, 300.0f, 5, 0, 3, 4, 2, 2, 4, 0, 0},
        {"+2 at the top counts on", 282.5f, 0.0f, 31998, 0, 6, 6, 5, 2, 1, 32000, 0},
        {"-1 falling reaches the time", 278.5f, 300.0f, 0, 15, 3, 4, 2, -1, 2, 0, 0},
        {"-1 rising counts up", 278.5f, 0.0f, 0, 15, 3, 4, 2, -1, 1, 5, 15},
        {"-2 counts down even when rising", 277.5f, 0.0f, 0, 5, 3, 4, 2, -2, 2, 0, 0},
        {"-2 at the lowest counts on", 277.5f, 0.0f, 0, 5, 1, 2, 1, -2, 1, 0, 10},
    };
    for (const step_case& c : cases) {
        SCOPED_TRACE(c.name);
        nz_rec r;
        Nz_reset(&r);
        r.enable = 1;
        r.elapsed = 5;
        r.setpoint = 280.0f;
        r.measurement = c.measurement;
        r.average = c.average;
        r.plus_count = c.plus;
        r.minus_count = c.minus;
        r.current = c.current;
        r.upper = c.upper;
        r.lower = c.lower;
        Nz_step(&r);
        EXPECT_EQ(r.zone, c.zone);
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.plus_count, c.plus_after);
        EXPECT_EQ(r.minus_count, c.minus_after);
    }

    // Not enabled (after a reset): index 1 and no counts.
    nz_rec r;
    Nz_reset(&r);
    r.measurement = 290.0f;
    r.plus_count = 7;
    Nz_step(&r);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.plus_count, 0);
}

// The direction filter: the running average takes four parts of itself and one of the new
// measurement; the pressure rises while the measurement lies above the new average.
TEST(NeutralZoneDirection, AverageWeighsFourPartsOldToOneNew)
{
    const struct {
        float average, measurement;
        float average_after;
        int direction;
    } rows[] = {
        {100.0f, 105.0f, 101.0f, 1},
        {100.0f, 95.0f, 99.0f, -1},
        {0.0f, 265.0f, 53.0f, 1},
        {270.0f, 265.0f, 269.0f, -1},
        {265.0f, 265.0f, 265.0f, -1},  // unchanged counts as falling
    };
    for (const auto& r : rows) {
        nz_rec rec;
        Nz_reset(&rec);
        rec.average = r.average;
        rec.measurement = r.measurement;
        Nz_direction(&rec);
        EXPECT_FLOAT_EQ(rec.average, r.average_after) << r.average << " then " << r.measurement;
        EXPECT_EQ(rec.direction, r.direction) << r.average << " then " << r.measurement;
    }
    // From a reset average of 0, 265 twice gives 53 and 95.4; a measurement of 110 then gives
    // 98.32 and still counts as rising (a heavier weight on the new value, 1/4 or 1/2, would have
    // the average above 110 by then and call it falling).
    nz_rec rec;
    Nz_reset(&rec);
    for (const float x : {265.0f, 265.0f}) {
        rec.measurement = x;
        Nz_direction(&rec);
    }
    EXPECT_FLOAT_EQ(rec.average, 95.4f);
    rec.measurement = 110.0f;
    Nz_direction(&rec);
    EXPECT_FLOAT_EQ(rec.average, 98.32f);
    EXPECT_EQ(rec.direction, 1);
}

// Zone widths in kelvin, all measured above the reference: the neutral zone of 2 psi at a
// reference of 40 psig of R22 is about 1.1 K wide (saturation about 16.6 F at 40 psig and
// 18.6 F at 42 psig); the +1 and -1 zones scale with their multipliers.
TEST_F(NeutralZone, WidthsInKelvinAboveTheReference)
{
    Set_float(rfsg_algo_reference, 40.0f);
    const float neutral = Nz_width(GROUP);
    EXPECT_NEAR(neutral, (18.6f - 16.6f) / 1.8f, 0.15f);
    // Twice the zone in psi gives a little less than twice the width in kelvin, the
    // saturation temperature rising ever more slowly with the pressure.
    EXPECT_GT(Nz_plus_width(GROUP), 1.9f * neutral);
    EXPECT_LT(Nz_plus_width(GROUP), 2.0f * neutral);
    EXPECT_FLOAT_EQ(Nz_minus_width(GROUP), Nz_plus_width(GROUP));
    EXPECT_EQ(Nz_width(0), 0.0f);
    EXPECT_EQ(Nz_width(6), 0.0f);
}

}  // namespace

}  // namespace neutral_zone_test_file
