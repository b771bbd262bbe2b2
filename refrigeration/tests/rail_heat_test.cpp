// Rail heat in virtual seconds: the step runs once a second as in the refrigeration cycle; the
// duties follow the dew point from its sensors, and the relays' switching times are compared
// with the cycle worked by hand (times are rail_heat_time at the step that switches).
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Database/tests/engine_fixture.h"
#include "refrigeration/rail_heat.h"
#include "refrigeration/tests/control_points.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace rail_heat_test_file {

namespace {

using refr_test::POINT_RO;
using refr_test::POINT_SI;

// (time, state) at every change of one relay.
using timeline = std::vector<std::pair<uint32_t, int>>;

class Rail_heat : public refr_test::Control_points {
protected:
    void SetUp() override
    {
        Control_points::SetUp();
        Rail_heat_reset();
    }

    void Relays(int n)
    {
        ASSERT_EQ(Db_putval(n, rail_relay_count), AOK);
        for (int r = 1; r <= n; ++r) relay[r] = Wire_slot(POINT_RO, rail_heat_relay, r);
    }

    // Dew point from its own sensor; every rail between 40 F (duty1) and 60 F (duty2).
    void Dew_point_sensor(float dp)
    {
        ASSERT_EQ(Db_putval(2, rail_dewpoint_method), AOK);
        if (!dew_sensor) dew_sensor = Wire_slot(POINT_SI, rail_dewpoint);
        ASSERT_EQ(Db_putfval(dp, anlg_current_value, BPINDEX, dew_sensor), AOK);
    }

    void Settings(int r, float first, float second, int duty1, int duty2)
    {
        ASSERT_EQ(Db_putfval(first, rail_dew_spoint, r), AOK);
        ASSERT_EQ(Db_putfval(second, rail_dew_spoint2, r), AOK);
        ASSERT_EQ(Db_putval(duty1, rail_duty_cycle, r), AOK);
        ASSERT_EQ(Db_putval(duty2, rail_duty_cycle2, r), AOK);
    }

    static int Relay_state(int slot) { return Db_getval(digi_current_value, BPINDEX, slot); }

    // Runs n seconds and records every change of the relays 1..count.
    std::vector<timeline> Run_seconds(int n, int count)
    {
        std::vector<timeline> changes(size_t(count) + 1);
        std::vector<int> last(size_t(count) + 1);
        for (int r = 1; r <= count; ++r) last[size_t(r)] = Relay_state(relay[r]);
        for (int k = 0; k < n; ++k) {
            const uint32_t t = rail_heat_time;
            Rail_heat_step();
            for (int r = 1; r <= count; ++r) {
                const int s = Relay_state(relay[r]);
                if (s != last[size_t(r)]) changes[size_t(r)].push_back({t, s});
                last[size_t(r)] = s;
            }
        }
        return changes;
    }

    int relay[31] = {};
    int dew_sensor = 0;
};

TEST_F(Rail_heat, DutyFollowsTheDewPointBetweenTheTwoSetpoints)
{
    Relays(1);
    const struct {
        float first, second;
        int duty1, duty2;
        float dp;
        int duty;
    } cases[] = {
        {60, 40, 20, 80, 40, 20},    // at the second dew point: duty1
        {60, 40, 20, 80, 50, 50},    // half way
        {60, 40, 20, 80, 60, 80},    // at the first dew point: duty2
        {60, 40, 20, 80, 70, 100},   // beyond: 110 limited to 100
        {60, 40, 20, 80, 30, 20},    // below the second: duty1
        {60, 40, 20, 80, 45.5f, 36}, // 60 x 0.275 + 20 = 36.5, truncated
        {60, 40, 80, 20, 55, 35},    // falling duty: -60 x 0.75 + 80
        {30, 40, 20, 80, 40.5f, 50}, // first below second: span 1
        {30, 40, 20, 80, 45, 100},
    };
    for (const auto& c : cases) {
        Settings(1, c.first, c.second, c.duty1, c.duty2);
        Dew_point_sensor(c.dp);
        Run_seconds(6, 1);
        EXPECT_EQ(Db_getval(rail_current_duty, 1), c.duty) << "dew point " << c.dp;
        EXPECT_FLOAT_EQ(Db_getfval(rail_current_dewpoint), c.dp);
        EXPECT_FLOAT_EQ(Db_getfval(glob_calculated_dewpoint), c.dp);
    }
}

TEST_F(Rail_heat, DewPointFromTemperatureAndHumidityEverySixthCall)
{
    Relays(1);
    Settings(1, 60, 40, 20, 80);
    ASSERT_EQ(Db_putval(1, rail_dewpoint_method), AOK);
    const int t = Wire_slot(POINT_SI, rail_temperature);
    const int h = Wire_slot(POINT_SI, rail_humidity);
    ASSERT_EQ(Db_putfval(68.0f, anlg_current_value, BPINDEX, t), AOK);
    ASSERT_EQ(Db_putfval(50.0f, anlg_current_value, BPINDEX, h), AOK);
    ASSERT_EQ(Db_putfval(12.3f, rail_current_dewpoint), AOK);
    Run_seconds(5, 1);
    EXPECT_FLOAT_EQ(Db_getfval(rail_current_dewpoint), 12.3f);
    Run_seconds(1, 1);
    // Dew point 48.685 F (stored to tenths); duty 60 x 8.685 / 20 + 20 = 46.06.
    EXPECT_FLOAT_EQ(Db_getfval(rail_current_dewpoint), 48.7f);
    EXPECT_EQ(Db_getval(rail_current_duty, 1), 46);
    // Without the humidity the dew point is 0.
    ASSERT_EQ(Db_putval(0, point_type_rec[POINT_SI].pnum[0], BPINDEX, h), AOK);
    Run_seconds(6, 1);
    EXPECT_FLOAT_EQ(Db_getfval(rail_current_dewpoint), 0);
    EXPECT_EQ(Db_getval(rail_current_duty, 1), 20);
    // A dew point below 0 F counts as 0.
    Dew_point_sensor(-5);
    Run_seconds(6, 1);
    EXPECT_FLOAT_EQ(Db_getfval(rail_current_dewpoint), 0);
}

TEST_F(Rail_heat, RelaysStartStaggeredAcrossTheCycle)
{
    // Two relays, a one-minute cycle: slots of 30 s, duty 50 % = 30 s on.
    Relays(2);
    for (int r = 1; r <= 2; ++r) Settings(r, 60, 40, 50, 50);
    Dew_point_sensor(50);
    for (int r = 1; r <= 2; ++r) ASSERT_EQ(Db_putval(50, rail_current_duty, r), AOK);
    const std::vector<timeline> changes = Run_seconds(130, 2);
    // Relay 1 starts at phase 1: off after time + 30, next start after time + 59.
    EXPECT_EQ(changes[1], (timeline{{1, 1}, {32, 0}, {61, 1}, {92, 0}, {121, 1}}));
    // Relay 2 starts once the phase passes its slot (30).
    EXPECT_EQ(changes[2], (timeline{{31, 1}, {62, 0}, {91, 1}, {122, 0}}));
    EXPECT_EQ(Log().size(), 0u) << Log().front();
}

TEST_F(Rail_heat, FullAndZeroDuty)
{
    const struct {
        int duty;
        timeline want;
    } cases[] = {
        // Full duty: on through the cycle, one second off, on again.
        {100, {{1, 1}, {62, 0}, {63, 1}, {124, 0}, {125, 1}}},
        // No duty: a relay that switches on goes off the next second.
        {0, {{1, 1}, {2, 0}, {61, 1}, {62, 0}, {121, 1}, {122, 0}}},
    };
    Relays(1);
    for (const auto& c : cases) {
        Rail_heat_reset();
        Settings(1, 60, 40, c.duty, c.duty);
        Dew_point_sensor(50);
        ASSERT_EQ(Db_putval(c.duty, rail_current_duty, 1), AOK);
        ASSERT_EQ(Gl_putval(0, digi_current_value, BPINDEX, relay[1]), AOK);
        EXPECT_EQ(Run_seconds(126, 1)[1], c.want) << "duty " << c.duty;
    }
}

TEST_F(Rail_heat, NoRelaysNoStep)
{
    Rail_heat_step();
    Rail_heat_step();
    EXPECT_EQ(rail_heat_time, 0u);
}

TEST_F(Rail_heat, AZeroCycleTimeHoldsTheRelays)
{
    Relays(1);
    ASSERT_EQ(Gl_putval(1, digi_current_value, BPINDEX, relay[1]), AOK);
    // The limits keep 0 out of the setting; a damaged image can still hold it.
    engine_test::Store<uint8_t>(rail_cycle_time, 0, 0);
    Run_seconds(10, 1);
    EXPECT_EQ(Relay_state(relay[1]), 1);
    EXPECT_EQ(rail_heat_time, 0u);
    EXPECT_EQ(Log_count("ERROR: Rail_heat_step(): cycle time 0"), 1);
}

}  // namespace

}  // namespace rail_heat_test_file
