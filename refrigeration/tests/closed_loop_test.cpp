// A rack holding its suction pressure against a simple plant, with the whole refrigeration task
// running in virtual time: four equal compressors on relays, one suction pressure sensor, and a
// suction line whose pressure rises with the load of the cases and falls with every compressor
// the task has switched on. The load steps up and down; after each step has settled, the
// pressure stays near the target and the compressors running match the load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "refrigeration/tests/refr_fixture.h"

namespace refr_test {
// The names of this file are its own also where it is compiled in a batch with others.
namespace closed_loop_test_file {

namespace {

constexpr int GROUP = 1;
constexpr int COMPRESSORS = 4;
constexpr float TARGET = 20.0f;
// Pressure change per second for each compressor's worth of load the running ones do not take.
constexpr float PSI_PER_SECOND = 0.05f;

class ClosedLoop : public Refr_fixture {
protected:
    int sensor_slot = 0;
    int relay_slot[COMPRESSORS + 1] = {};
    float pressure = TARGET;

    void Configure()
    {
        Rack(1, {GROUP});
        Group(GROUP, COMPRESSORS, 0);
        for (int c = 1; c <= COMPRESSORS; ++c)
            relay_slot[c] = Relay(rfcp_outp, GROUP, c, 9200 + c, ("CP" + std::to_string(c)).c_str());
        sensor_slot = Sensor(rfsg_sctn_psi, GROUP, 301);
        ASSERT_EQ(Db_putfval(TARGET, rfsg_target_psi, GROUP), AOK);
        Set_pressure(pressure);
    }

    void Set_pressure(float psi)
    {
        ASSERT_EQ(Db_putfval(psi, anlg_current_value, BPINDEX, sensor_slot), AOK);
    }

    int Running() const
    {
        int n = 0;
        for (int c = 1; c <= COMPRESSORS; ++c)
            n += Db_getval(digi_current_value, BPINDEX, relay_slot[c]) != 0 ? 1 : 0;
        return n;
    }

    // Runs the plant for the given seconds at a load of `load` compressors; over the last
    // `window` seconds, the lowest, highest and mean pressure and the fewest and most compressors
    // running.
    struct span {
        float lo, hi, mean;
        int fewest, most;
    };
    span Hold(float load, int seconds, int window)
    {
        span s{1e9f, -1e9f, 0.0f, COMPRESSORS + 1, -1};
        double sum = 0;
        for (int t = 0; t < seconds; ++t) {
            pressure += PSI_PER_SECOND * (load - float(Running()));
            pressure = std::clamp(pressure, 0.0f, 200.0f);
            Set_pressure(pressure);
            Run_cycles(1);
            if (t >= seconds - window) {
                s.lo = std::min(s.lo, pressure);
                s.hi = std::max(s.hi, pressure);
                sum += pressure;
                s.fewest = std::min(s.fewest, Running());
                s.most = std::max(s.most, Running());
            }
        }
        s.mean = float(sum / window);
        return s;
    }
};

TEST_F(ClosedLoop, TheRackHoldsItsSuctionPressureAsTheLoadSteps)
{
    Configure();
    Start_running();
    // The neutral zone steps one pattern at a time with its delays, so against a fast suction
    // line the rack hunts a step or two around the load while the pressure stays close to the
    // target. A load beyond the rack keeps every compressor on; without load all stay off and
    // the group is satisfied.
    const struct {
        float load;  // compressors' worth of load
        float band;  // the pressure stays within target +- band once settled
        int fewest;  // compressors running at least, once settled
        int most;    // and at most
        int status;  // the group's status at the end (-1: any of the regulating ones)
    } steps[] = {
        {1.5f, 2.0f, 0, 3, -1},
        {3.2f, 2.0f, 2, 4, -1},
        {0.6f, 2.0f, 0, 2, -1},
        {5.0f, 200.0f, 4, 4, 0},
        {0.0f, 200.0f, 0, 0, 7},
        {2.0f, 2.0f, 0, 4, -1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE("load " + std::to_string(step.load));
        // An hour at each load; the last twenty minutes are judged.
        const span s = Hold(step.load, 3600, 1200);
        EXPECT_GE(s.lo, TARGET - step.band);
        EXPECT_LE(s.hi, TARGET + step.band);
        if (step.band < 10.0f) {
            EXPECT_NEAR(s.mean, TARGET, 1.0f);
        }
        EXPECT_GE(s.fewest, step.fewest);
        EXPECT_LE(s.most, step.most);
        const int status = Db_getval(rfsg_algo_sctn_status, GROUP);
        if (step.status >= 0) {
            EXPECT_EQ(status, step.status);
        } else {
            EXPECT_TRUE(status <= 2 || status == 7) << status;
        }
    }
}

}  // namespace
}  // namespace refr_test

}  // namespace closed_loop_test_file
