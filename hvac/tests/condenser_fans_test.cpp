// Condenser fans of a unit with six fans (two circuits of three) and stage setpoints 60, 70 and
// 80 F with the default dead band 1.0 and minimum run time 2 minutes.
#include <gtest/gtest.h>

#include <vector>

#include "hvac/tests/air_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace condenser_fans_test_file {

namespace {

using hvac_test::Air_fixture;

class Condenser_fans : public Air_fixture {
protected:
    void SetUp() override
    {
        Air_fixture::SetUp();
        ASSERT_EQ(Db_putval(1, hvac_num_cond_fans, 1), AOK);
        const float sp[] = {60.0f, 70.0f, 80.0f};
        for (int m = 1; m <= 3; ++m) ASSERT_EQ(Db_putfval(sp[m - 1], hvcd_stage_sp, 1, m), AOK);
        for (int f = 1; f <= 6; ++f) fan[f] = Relay(hvac_cond_out, 1, f);
        for (int k = 1; k <= 4; ++k) liquid[k] = Sensor_at(50.0f, hvcl_liq_temp, 1, k);
    }
    // Circuit A (sensors 1, 2) and B (3, 4).
    void Liquid(float a1, float a2, float b1, float b2)
    {
        Set_analog(liquid[1], a1);
        Set_analog(liquid[2], a2);
        Set_analog(liquid[3], b1);
        Set_analog(liquid[4], b2);
    }
    std::vector<int> Relays() const
    {
        std::vector<int> v;
        for (int f = 1; f <= 6; ++f) v.push_back(Value(fan[f]));
        return v;
    }
    static int Fan_status(int f) { return Db_getval(hvcd_fan_status, 1, f); }
    static int Condenser_status() { return Db_getval(hvcd_status, 1); }

    int fan[7] = {};
    int liquid[5] = {};
};

TEST_F(Condenser_fans, FansStageOnTheirCircuitsLiquidTemperature)
{
    Start();
    const struct {
        float a1, a2, b1, b2;
        std::vector<int> relays;
    } cases[] = {
        {71.0f, 50.0f, 50.0f, 50.0f, {1, 1, 0, 0, 0, 0}},  // circuit A: fans 1 and 2 (60 and 70)
        {50.0f, 81.0f, 61.0f, 50.0f, {1, 1, 1, 1, 0, 0}},  // A's second sensor; B from 61.0
        {80.9f, 70.0f, 81.0f, 80.0f, {1, 1, 1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        Liquid(c.a1, c.a2, c.b1, c.b2);
        Seconds(1);
        EXPECT_EQ(Relays(), c.relays) << c.a1 << " " << c.a2 << " " << c.b1 << " " << c.b2;
    }
    EXPECT_EQ(Condenser_status(), 3) << "fans 5 and 6 switched on in the last pass";
    Seconds(1);
    EXPECT_EQ(Fan_status(3), 3);
    EXPECT_EQ(Condenser_status(), 2) << "running without change";
}

TEST_F(Condenser_fans, MinimumRunTimeThenOff)
{
    Start();
    Liquid(71.0f, 50.0f, 50.0f, 50.0f);
    Seconds(1);
    EXPECT_EQ(Fan_status(1), 3);
    EXPECT_EQ(Condenser_status(), 3) << "a fan switched on";
    // At once below every off threshold: held by the minimum run time, started in the next
    // pass, for 120 s.
    Liquid(50.0f, 50.0f, 50.0f, 50.0f);
    Seconds(120);
    EXPECT_EQ(Fan_status(1), 9);
    EXPECT_EQ(Fan_status(2), 9);
    EXPECT_EQ(Relays(), (std::vector<int>{1, 1, 0, 0, 0, 0}));
    Seconds(1);
    EXPECT_EQ(Fan_status(1), 1);
    EXPECT_EQ(Fan_status(2), 1);
    EXPECT_EQ(Condenser_status(), 4) << "a fan switched off";
    EXPECT_EQ(Relays(), (std::vector<int>(6, 0)));
    Seconds(1);
    EXPECT_EQ(Fan_status(1), 0);
    EXPECT_EQ(Condenser_status(), 1) << "every fan off";

    // Between the thresholds (59.0 < t < 61.0) a running fan stays on, an idle one off.
    Liquid(61.0f, 50.0f, 50.0f, 50.0f);
    Seconds(1);
    Liquid(59.5f, 50.0f, 50.0f, 50.0f);
    Seconds(600);
    EXPECT_EQ(Fan_status(1), 3);
    EXPECT_EQ(Fan_status(2), 0);
    Liquid(59.0f, 59.0f, 50.0f, 50.0f);
    Seconds(1);
    EXPECT_EQ(Fan_status(1), 1) << "its run time is long over";
}

TEST_F(Condenser_fans, OverriddenRelay)
{
    Start();
    Set_override(fan[4], 1, 2);
    Seconds(5);
    EXPECT_EQ(Fan_status(4), 6);
    EXPECT_EQ(Value(fan[4]), 1);
    // Back to normal control: on (3), and with its circuit cold held by the minimum run time
    // (9) from the same pass, then off.
    Set_override(fan[4], 1, 0);
    Seconds(1);
    EXPECT_EQ(Fan_status(4), 9);
    EXPECT_EQ(Value(fan[4]), 1);
    Seconds(119);
    EXPECT_EQ(Fan_status(4), 9);
    Seconds(1);
    EXPECT_EQ(Fan_status(4), 1);
    EXPECT_EQ(Value(fan[4]), 0);
    Set_override(fan[5], 0, 2);
    Liquid(50.0f, 50.0f, 90.0f, 90.0f);
    Seconds(1);
    EXPECT_EQ(Fan_status(5), 7);
    EXPECT_EQ(Value(fan[5]), 0) << "held off by its override";
    Set_override(fan[5], 0, 0);
    Seconds(1);
    EXPECT_EQ(Fan_status(5), 3);
    EXPECT_EQ(Value(fan[5]), 1);
}

}  // namespace

namespace {

// Fans whose relay reference names no point are left out of the output stage; the others are
// switched, and a reference given its point again is switched in the next pass.
TEST_F(Condenser_fans, FansWithoutRelayPointBesideWiredOnes)
{
    ASSERT_EQ(Db_putval(0, hvac_cond_out, 1, 2), AOK);
    ASSERT_EQ(Db_putval(0, hvac_cond_out, 1, 5), AOK);
    Start();
    Liquid(81.0f, 50.0f, 81.0f, 50.0f);
    Seconds(1);
    EXPECT_EQ(Relays(), (std::vector<int>{1, 0, 1, 1, 0, 1}));
    EXPECT_EQ(Fan_status(2), 3) << "the fan's own status still follows its circuit";
    ASSERT_EQ(Db_putval(fan[2], hvac_cond_out, 1, 2), AOK);
    Seconds(1);
    EXPECT_EQ(Relays(), (std::vector<int>{1, 1, 1, 1, 0, 1}));
}

}  // namespace

}  // namespace condenser_fans_test_file
