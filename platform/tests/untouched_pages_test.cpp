// Untouched pages of zero-initialised static storage: a page never read or written is reported
// untouched; a write to one byte makes exactly its page touched.
#include "platform/untouched_pages.h"

#include <gtest/gtest.h>

#include <cstdint>

// The names of this file are its own also where it is compiled in a batch with others.
namespace untouched_pages_test_file {

namespace {

constexpr size_t AREA = 64 * 4096;
alignas(4096) uint8_t area[AREA];

TEST(UntouchedPages, AWriteTouchesOnlyItsPage)
{
    const size_t page = platform::Page_size();
    ASSERT_GE(page, 4096u);
    const size_t pages = AREA / page;
    uint8_t before[64];
    ASSERT_EQ(platform::Untouched_pages(area, AREA, before, sizeof before), pages);
    for (size_t i = 0; i < pages; ++i) EXPECT_EQ(before[i], 1) << i;
    volatile uint8_t* p = area;
    p[3 * page + 17] = 1;
    uint8_t after[64];
    ASSERT_EQ(platform::Untouched_pages(area, AREA, after, sizeof after), pages);
    for (size_t i = 0; i < pages; ++i) EXPECT_EQ(after[i], i == 3 ? 0 : 1) << i;
    // A span that starts and ends inside pages covers both of them.
    uint8_t part[4];
    ASSERT_EQ(platform::Untouched_pages(area + 2 * page + 5, 2 * page, part, sizeof part), 3u);
    EXPECT_EQ(part[0], 1);
    EXPECT_EQ(part[1], 0);
    EXPECT_EQ(part[2], 1);
    // Too little room for the marks: nothing is claimed untouched.
    uint8_t small[2] = {7, 7};
    EXPECT_EQ(platform::Untouched_pages(area, AREA, small, sizeof small), 0u);
    EXPECT_EQ(small[0], 0);
    EXPECT_EQ(small[1], 0);
}

}  // namespace

}  // namespace untouched_pages_test_file
