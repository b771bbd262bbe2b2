// Linked into every test program: a shuffled run names its order's seed first, so that an order
// that fails can be run again (GTEST_RANDOM_SEED=<seed>, or --gtest_random_seed=<seed>).
#include <gtest/gtest.h>

#include <cstdio>

namespace {

class Seed_note : public ::testing::EmptyTestEventListener {
    void OnTestIterationStart(const ::testing::UnitTest& unit, int) override
    {
        if (!::testing::GTEST_FLAG(shuffle)) return;
        std::printf("Tests in a shuffled order, seed %d (GTEST_RANDOM_SEED=%d runs this order again)\n",
                    unit.random_seed(), unit.random_seed());
        std::fflush(stdout);
    }
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new Seed_note);
    return true;
}();

}  // namespace
