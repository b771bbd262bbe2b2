// Capacity patterns built from compressor settings in the database: the generated lists, their
// capacities and inverter speeds worked by hand, the copy of hand-entered patterns, thinning,
// and a failed allocation that leaves the stored lists alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "kernel/tests/kernel_fixture.h"
#include "refrigeration/patterns.h"
#include "refrigeration/refr_walk.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace patterns_test_file {

namespace {

struct compressor_setting {
    float btus;
    std::vector<int> unloader_pct;
    int inverter;
};

class Patterns : public kernel_test::Kernel_fixture {
protected:
    void TearDown() override
    {
        Set_pattern_allocator(nullptr);
        Kernel_fixture::TearDown();
    }

    static void Configure(int group, const std::vector<compressor_setting>& compressors)
    {
        ASSERT_EQ(Db_putval(int32_t(compressors.size()), rfcp_num_of_comp, group), AOK);
        for (size_t c = 0; c < compressors.size(); ++c) {
            const int cp = int(c) + 1;
            ASSERT_EQ(Db_putfval(compressors[c].btus, rfcp_btus, group, cp), AOK);
            ASSERT_EQ(Db_putval(int32_t(compressors[c].unloader_pct.size()), rfcp_num_of_unld, group, cp), AOK);
            for (size_t u = 0; u < compressors[c].unloader_pct.size(); ++u)
                ASSERT_EQ(Db_putval(compressors[c].unloader_pct[u], rfcp_unld_pct, group, cp, int(u) + 1), AOK);
            ASSERT_EQ(Db_putval(compressors[c].inverter, rfcp_inv_cntl_type, group, cp), AOK);
        }
    }

    static void Build(int group, int inverter = 0, int alternate = 0)
    {
        suction_group = uint8_t(group);
        Setup_capacity_points();
        Generate_pattern(inverter, alternate);
    }

    static std::vector<int> Masks(int group, bool alternate = false)
    {
        std::vector<int> out;
        const int n = Db_getval(alternate ? refr_rack_alt_pattern1_max : rfcp_max_pattern, group);
        for (int i = 1; i <= n; ++i)
            out.push_back(Db_getval(alternate ? refr_rack_alt_pattern1 : refr_rack_pattern1, group, i));
        return out;
    }

    static std::vector<float> Floats(uint16_t pnum, int group, int n)
    {
        std::vector<float> out;
        for (int i = 1; i <= n; ++i) out.push_back(Db_getfval(pnum, group, i));
        return out;
    }
};

TEST_F(Patterns, GeneratedListsOfTheWorkedCases)
{
    const struct {
        const char* what;
        std::vector<compressor_setting> compressors;
        std::vector<int> masks;
        std::vector<float> capacities;
    } cases[] = {
        {"four equal compressors: the first k on", {{200, {}, 0}, {200, {}, 0}, {200, {}, 0}, {200, {}, 0}},
         {0, 1, 3, 7, 15}, {0, 200, 400, 600, 800}},
        {"two compressors of 100 and 200", {{100, {}, 0}, {200, {}, 0}}, {0, 1, 2, 3}, {0, 100, 200, 300}},
        // Points 50 (base), 50 (unloader), 100: the unloader alone is invalid, and of masks 3
        // and 4 (both 100) the first generated stays.
        {"an unloader and a duplicate capacity", {{100, {50}, 0}, {100, {}, 0}}, {0, 1, 3, 5, 7},
         {0, 50, 100, 150, 200}},
        // Duplicates compare whole capacities, cut down: 10.3 and 10.8 are both 10 (the second
        // goes), 9.8 and 10.3 are 9 and 10 (both stay).
        {"capacities equal when truncated", {{10.3f, {}, 0}, {10.8f, {}, 0}}, {0, 1, 3}, {0, 10.3f, 21.1f}},
        {"capacities differing when truncated", {{9.8f, {}, 0}, {10.3f, {}, 0}}, {0, 1, 2, 3},
         {0, 9.8f, 10.3f, 20.1f}},
        // Unequal points sort stably by capacity: 150 (mask 2) before 160 (mask 4) before 200.
        {"sorted by capacity", {{200, {}, 0}, {150, {}, 0}, {160, {}, 0}}, {0, 2, 4, 1, 6, 3, 5, 7},
         {0, 150, 160, 200, 310, 350, 360, 510}},
    };
    for (const auto& c : cases) {
        Configure(3, c.compressors);
        Build(3);
        EXPECT_EQ(Masks(3), c.masks) << c.what;
        EXPECT_EQ(Floats(rfsg_step_capacity, 3, int(c.capacities.size())), c.capacities) << c.what;
    }
}

TEST_F(Patterns, CapacityPointsOfAGroup)
{
    Configure(2, {{100, {50}, 0}, {300, {25, 25}, 0}});
    suction_group = 2;
    EXPECT_EQ(Setup_capacity_points(), 5);
    // Base 100 - 50, unloader 50; base 300 - 75 - 75, two unloaders of 75.
    EXPECT_EQ(Floats(rfsg_point_capacity, 2, 6), (std::vector<float>{50, 50, 150, 75, 75, 0}));
    EXPECT_FLOAT_EQ(Db_getfval(rfsg_total_capacity, 2), 400);
}

TEST_F(Patterns, MoreThanEightyCombinationsAreThinned)
{
    // Seven compressors of 10, 20, ..., 640: mask j has capacity 10 j, 128 masks 10 apart; the
    // total is 1270. At 0.8 % (10.16) every neighbouring pair is close: going up, the lower of
    // each pair goes, but the all-off pattern stays and gives up pattern 1 instead.
    std::vector<compressor_setting> seven;
    for (int k = 0; k < 7; ++k) seven.push_back({float(10 << k), {}, 0});
    Configure(1, seven);
    Build(1);
    std::vector<int> want{0};
    for (int m = 3; m <= 127; m += 2) want.push_back(m);
    EXPECT_EQ(Masks(1), want);
    EXPECT_EQ(Db_getval(rfcp_max_pattern, 1), 64);
    EXPECT_FLOAT_EQ(Db_getfval(rfsg_step_capacity, 1, 2), 30);
    EXPECT_FLOAT_EQ(Db_getfval(rfsg_step_capacity, 1, 64), 1270);
}

// The thinning tolerance starts at 0.2 % of the total and rises by 0.2 % a pass while more than
// 80 patterns remain; a pair exactly at the tolerance is not close. Points 4, 8, 16, 32, 64 give
// the multiples of 4 up to 124 (masks of bits 0-4); a compressor of 35 adds 35 .. 159 in
// fours (odd); one of 841 repeats both above 841. Total 1000, 128 patterns, no duplicates.
// Below 841: 0 .. 32 fours apart, then 35, 36, 39, 40, .. 123, 124 (1, 3, 1, 3 ..), then
// 127 .. 159. Pass 1 (2.0): the 23 lower ends of the pairs 1 apart go (35, 39, .. 123), the
// same above 841: 82 left, gaps of 4 except 124 -> 127. Pass 2 (4.0): only 124 (and 965) go,
// the gaps of exactly 4 stay: 80 left, and thinning stops at 80.
TEST_F(Patterns, ThinningToleranceStepsByTwoTenthsOfAPercent)
{
    Configure(2, {{4, {}, 0}, {8, {}, 0}, {16, {}, 0}, {32, {}, 0}, {64, {}, 0}, {35, {}, 0}, {841, {}, 0}});
    Build(2);
    std::vector<float> want;
    for (const float base : {0.0f, 841.0f}) {
        for (int c = 0; c <= 120; c += 4) want.push_back(base + float(c));
        for (int c = 127; c <= 159; c += 4) want.push_back(base + float(c));
    }
    ASSERT_EQ(want.size(), 80u);
    EXPECT_EQ(Db_getval(rfcp_max_pattern, 2), 80);
    EXPECT_EQ(Floats(rfsg_step_capacity, 2, 80), want);
    // 127 is 35 + 64 + 16 + 8 + 4 (bits 5, 4, 2, 1, 0); 968 is 841 + 127.
    EXPECT_EQ(Db_getval(refr_rack_pattern1, 2, 32), 0x37);
    EXPECT_EQ(Db_getval(refr_rack_pattern1, 2, 72), 0x77);
}

TEST_F(Patterns, InverterSpeedsAndThinning)
{
    // Inverter compressor 200, others 150 and 160, speeds 50 .. 100 %. Masks with bit 0 forced:
    // 0, 1 (200), 3 (350), 5 (360), 7 (510). Pattern 4 (mask 5) is entered at
    // (350 - 160) x 100 / 200 = 95 % >= 100 x 0.95 and goes; recomputed, mask 7 is entered at
    // (350 - 310) x 100 / 200 = 20, raised to the minimum 50.
    Configure(4, {{200, {}, 1}, {150, {}, 0}, {160, {}, 0}});
    Build(4, 1, 0);
    EXPECT_EQ(Masks(4), (std::vector<int>{0, 1, 3, 7}));
    EXPECT_EQ(Floats(rfcp_inv_startup_speed, 4, 4), (std::vector<float>{50, 50, 50, 50}));
    EXPECT_EQ(Floats(rfcp_inv_downstart_speed, 4, 4), (std::vector<float>{100, 100, 100, 0}));
    EXPECT_EQ(Floats(rfsg_step_capacity, 4, 4), (std::vector<float>{0, 200, 350, 510}));
}

TEST_F(Patterns, InverterCapacityRescaledToTheMaximumSpeed)
{
    // Inverter 200 at most 80 %: its point counts 160, nominal 200. Masks 0, 1, 3, 7 (mask 5
    // duplicates mask 3 at 300 before the rescaling).
    //   pattern 2 (mask 1): down (260 - 0) x 100 / 200 = 130, limited to 80
    //   pattern 3 (mask 3): start (160 - 100) x 100 / 200 = 30; down 130 -> 80
    //   pattern 4 (mask 7): start (260 - 200) x 100 / 200 = 30; down 0 (last)
    Configure(5, {{200, {}, 1}, {100, {}, 0}, {100, {}, 0}});
    ASSERT_EQ(Db_putfval(30.0f, rfcp_sctn_min_speed, 5), AOK);
    ASSERT_EQ(Db_putfval(80.0f, rfcp_sctn_max_speed, 5), AOK);
    Build(5, 1, 0);
    EXPECT_EQ(Masks(5), (std::vector<int>{0, 1, 3, 7}));
    EXPECT_EQ(Floats(rfcp_inv_startup_speed, 5, 4), (std::vector<float>{30, 30, 30, 30}));
    EXPECT_EQ(Floats(rfcp_inv_downstart_speed, 5, 4), (std::vector<float>{80, 80, 80, 0}));
    EXPECT_EQ(Floats(rfsg_step_capacity, 5, 4), (std::vector<float>{0, 160, 260, 360}));
}

// Inverter thinning at a margin of 0.05: a middle pattern goes when entered at 95 % of the
// maximum speed or more, or left downwards at 105 % of the minimum or less. Inverter 400 with a
// 75 % unloader (base 100, unloader 300), speeds 60 .. 90 %: rescaled to 90 and 270, nominal
// 100 (base) or 400 (both). With a second compressor X (297 or 295) the masks are 0, 1 (100),
// 5 (100 + X), 3 (400), 7 (400 + X):
//   mask 5 is left downwards at (360 - X) x 100 / 100: 63 = 60 x 1.05 goes, 65 stays;
//   mask 3 is entered at (90 + X) x 100 / 400 = 96.75 or 96.25, at least 85.5: it goes.
// After the thinning the speeds are worked again: mask 5 (X 295) is then left downwards at
// (655 - 295) = 360, limited to 90; mask 7 is entered at (90 - 295) -> the minimum 60.
TEST_F(Patterns, InverterThinningMarginsOfTheSpeedLimits)
{
    const struct {
        float other;
        std::vector<int> masks;
        std::vector<float> start, down, capacity;
    } cases[] = {
        {297, {0, 1, 7}, {60, 60, 60}, {90, 90, 0}, {0, 90, 657}},
        {295, {0, 1, 5, 7}, {60, 60, 60, 60}, {90, 90, 90, 0}, {0, 90, 385, 655}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.other);
        Configure(3, {{400, {75}, 1}, {c.other, {}, 0}});
        ASSERT_EQ(Db_putfval(60.0f, rfcp_sctn_min_speed, 3), AOK);
        ASSERT_EQ(Db_putfval(90.0f, rfcp_sctn_max_speed, 3), AOK);
        Build(3, 1, 0);
        const int n = int(c.masks.size());
        EXPECT_EQ(Masks(3), c.masks);
        EXPECT_EQ(Floats(rfcp_inv_startup_speed, 3, n), c.start);
        EXPECT_EQ(Floats(rfcp_inv_downstart_speed, 3, n), c.down);
        EXPECT_EQ(Floats(rfsg_step_capacity, 3, n), c.capacity);
    }
}

// The first pattern (all off) and the last are never thinned, even when their speeds meet the
// margins. Inverter 100 and a compressor of 150, speeds 96 .. 100: masks 0, 1 (100), 3 (250);
// every pattern is entered at 96 >= 95, so only mask 1 goes; mask 3 is then entered from the
// first at the minimum.
TEST_F(Patterns, InverterThinningKeepsTheEnds)
{
    Configure(3, {{100, {}, 1}, {150, {}, 0}});
    ASSERT_EQ(Db_putfval(96.0f, rfcp_sctn_min_speed, 3), AOK);
    Build(3, 1, 0);
    EXPECT_EQ(Masks(3), (std::vector<int>{0, 3}));
    EXPECT_EQ(Floats(rfcp_inv_startup_speed, 3, 2), (std::vector<float>{96, 96}));
    EXPECT_EQ(Floats(rfcp_inv_downstart_speed, 3, 2), (std::vector<float>{100, 0}));
}

// More than 80 inverter patterns: the margin rises by 0.05 a pass until 80 or fewer remain.
// Inverter 100 (speeds 50 .. 100 %), others 12, 24, .. 384 (multiples of 12 up to 756) and
// 474 (474 .. 1230, 6 off the twelves): 128 patterns with the inverter on, 129 with all off.
// A pattern is entered from the one below at 100 - gap (its capacity less the one below):
// 88 for a gap of 12, 94 for a gap of 6, which every pattern from 474 to 762 has (49).
// Pass 1 (95): nothing goes; pass 2 (90): the 49 go, 80 remain and the thinning stops.
TEST_F(Patterns, InverterThinningRaisesTheMarginWhileMoreThanEightyRemain)
{
    std::vector<compressor_setting> group{{100, {}, 1}};
    for (int k = 0; k < 6; ++k) group.push_back({float(12 << k), {}, 0});
    group.push_back({474, {}, 0});
    Configure(2, group);
    Build(2, 1, 0);
    std::vector<int> want{0};
    for (int k = 0; k <= 39; ++k) want.push_back(1 | k << 1);            // 100 + 0 .. 468
    for (int j = 25; j <= 63; ++j) want.push_back(1 | j << 1 | 0x80);    // 100 + 768 .. 1230
    EXPECT_EQ(Masks(2), want);
    EXPECT_EQ(Db_getval(rfcp_max_pattern, 2), 80);
    std::vector<float> start(16, 88.0f);
    start[0] = start[1] = 50.0f;
    EXPECT_EQ(Floats(rfcp_inv_startup_speed, 2, 16), start);
    EXPECT_EQ(Floats(rfcp_inv_downstart_speed, 2, 16), std::vector<float>(16, 100.0f));
}

TEST_F(Patterns, RebuildGeneratesTheAlternateListOfAnInverterGroup)
{
    Configure(4, {{200, {}, 1}, {150, {}, 0}, {160, {}, 0}});
    Configure(2, {{100, {}, 0}, {200, {}, 0}});
    ASSERT_EQ(Db_putval(1, rfcp_max_pattern, 1), AOK);
    ASSERT_EQ(Db_putval(77, refr_rack_pattern1, 1, 1), AOK);
    Rebuild_all_patterns();
    EXPECT_EQ(Masks(2), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Masks(4), (std::vector<int>{0, 1, 3, 7}));
    EXPECT_EQ(Masks(4, true), (std::vector<int>{0, 2, 4, 1, 6, 3, 5, 7}));
    // The step capacities are those of the alternate list, built last.
    EXPECT_EQ(Floats(rfsg_step_capacity, 4, 8), (std::vector<float>{0, 150, 160, 200, 310, 350, 360, 510}));
    // A group without compressors keeps its list.
    EXPECT_EQ(Masks(1), (std::vector<int>{77}));
}

TEST_F(Patterns, HandEnteredPatternsAreCopiedUpToTheFirstEmptyOne)
{
    Configure(3, {{100, {}, 0}, {200, {}, 0}});
    ASSERT_EQ(Db_putval(1, refr_manual_patterns, 3), AOK);
    ASSERT_EQ(Db_putval(4, rfcp_max_pattern2, 3), AOK);
    const int hand[] = {5, 7, 0, 9};
    const float capacity[] = {12.5f, 30, 0, 44};
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(Db_putval(hand[i], refr_rack_pattern2, 3, i + 1), AOK);
        ASSERT_EQ(Db_putfval(capacity[i], rfsg_step_capacity2, 3, i + 1), AOK);
    }
    for (int i = 1; i <= 6; ++i) ASSERT_EQ(Db_putval(99, refr_rack_pattern1, 3, i), AOK);
    Rebuild_all_patterns();
    EXPECT_EQ(Masks(3), (std::vector<int>{5, 7}));
    EXPECT_EQ(Db_getval(rfcp_max_pattern2, 3), 2);
    EXPECT_EQ(Floats(rfsg_step_capacity, 3, 3), (std::vector<float>{12.5f, 30, 0}));
    EXPECT_EQ(Db_getval(refr_rack_pattern1, 3, 3), 0);
    EXPECT_EQ(Db_getval(refr_rack_pattern1, 3, 6), 0);
}

// The first hand pattern may be all off (0): only a 0 after it ends the list.
TEST_F(Patterns, AFirstHandPatternOfAllOffIsKept)
{
    Configure(3, {{100, {}, 0}, {200, {}, 0}});
    ASSERT_EQ(Db_putval(1, refr_manual_patterns, 3), AOK);
    ASSERT_EQ(Db_putval(3, rfcp_max_pattern2, 3), AOK);
    const int hand[] = {0, 3, 0};
    for (int i = 0; i < 3; ++i) ASSERT_EQ(Db_putval(hand[i], refr_rack_pattern2, 3, i + 1), AOK);
    Rebuild_all_patterns();
    EXPECT_EQ(Masks(3), (std::vector<int>{0, 3}));
    EXPECT_EQ(Db_getval(rfcp_max_pattern, 3), 2);
    EXPECT_EQ(Db_getval(rfcp_max_pattern2, 3), 2);
}

int alloc_calls;
int fail_at_call;

void* Failing_alloc(size_t bytes)
{
    return ++alloc_calls == fail_at_call ? nullptr : std::malloc(bytes);
}

TEST_F(Patterns, AFailedAllocationKeepsTheListsAndRecordsTheError)
{
    const struct {
        int fail_at;
        int inverter;
        const char* text;
    } cases[] = {
        // Three points, unequal: 2^3 masks, 8 x 2 + 20 bytes.
        {1, 0, "combination_begin=malloc(36)"},
        // Five patterns with the inverter: 5 x 8 + 100 bytes.
        {2, 1, "inverterPatterns=malloc(140)"},
    };
    for (const auto& c : cases) {
        Configure(4, {{200, {}, c.inverter}, {150, {}, 0}, {160, {}, 0}});
        ASSERT_EQ(Db_putval(2, rfcp_max_pattern, 4), AOK);
        ASSERT_EQ(Db_putval(11, refr_rack_pattern1, 4, 1), AOK);
        ASSERT_EQ(Db_putval(12, refr_rack_pattern1, 4, 2), AOK);
        kernel_test::Log_clear();
        alloc_calls = 0;
        fail_at_call = c.fail_at;
        Set_pattern_allocator(Failing_alloc);
        Build(4, c.inverter, 0);
        Set_pattern_allocator(nullptr);
        EXPECT_EQ(Masks(4), (std::vector<int>{11, 12})) << c.text;
        char text[48] = {};
        ASSERT_EQ(Db_gets(text, rese_message, 1), AOK);
        EXPECT_STREQ(text, c.text);
        char stamp[48] = {};
        ASSERT_EQ(Db_gets(stamp, rese_message, 2), AOK);
        EXPECT_EQ(std::strlen(stamp), 20u) << stamp;
        EXPECT_EQ(Log_count(std::string("ERROR in Generate_pattern(): ") + c.text + "\n"), 1);
    }
}

TEST_F(Patterns, AGroupWithMoreThanSixteenPointsUsesTheFirstSixteen)
{
    // Four compressors with four unloaders: 20 points, of which the masks carry 16.
    std::vector<compressor_setting> big(4, {100, {10, 15, 20, 25}, 0});
    big[0].btus = 97;
    Configure(1, big);
    Build(1);
    EXPECT_EQ(Log_count("ERROR: Generate_pattern(): suction group 1 has 20 capacity points"), 1);
    const std::vector<int> masks = Masks(1);
    ASSERT_GE(masks.size(), 2u);
    EXPECT_LE(masks.size(), 80u);
    EXPECT_EQ(masks.front(), 0);
    // The top pattern has the first three compressors fully on and the fourth's base alone.
    EXPECT_EQ(masks.back(), 0xFFFF);
    float previous = -1;
    for (size_t i = 1; i <= masks.size(); ++i) {
        const float c = Db_getfval(rfsg_step_capacity, 1, int(i));
        EXPECT_GT(c, previous);
        previous = c;
    }
}

}  // namespace

}  // namespace patterns_test_file
