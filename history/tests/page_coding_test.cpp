// Coding samples into pages and reading them back with a cursor and the page search.
#include <gtest/gtest.h>

#include <vector>

#include "history/hist_cursor.h"
#include "history/hist_sampler.h"
#include "history/hist_store.h"
#include "history/tests/history_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace page_coding_test_file {

namespace {

using history_test::History;
using Bytes = std::vector<uint8_t>;

constexpr int32_t T0 = 1700000000;  // a multiple of 5 and of 60

struct coding_case {
    const char* name;
    int type;
    int deadband;
    std::vector<int32_t> values;  // one per 5-s slot; SAMPLE_PENDING skips the slot
    Bytes expected;
};

class Coding : public History, public ::testing::WithParamInterface<coding_case> {};

TEST_P(Coding, WritesTheShortestForm)
{
    const coding_case& c = GetParam();
    Make_ldp(1, 1, c.type);
    int32_t t = T0;
    for (int32_t v : c.values) {
        if (v != SAMPLE_PENDING) Hist_store_sample(0, t, v, 1, c.type, c.deadband);
        t += 5;
    }
    EXPECT_EQ(Data(1, int(c.expected.size()) + 2), [&] {
        Bytes b = c.expected;
        b.push_back(0);
        b.push_back(0);
        return b;
    }());
}

std::vector<int32_t> Repeat(int32_t first, int32_t then, int n)
{
    std::vector<int32_t> v{first};
    v.insert(v.end(), size_t(n), then);
    return v;
}

INSTANTIATE_TEST_SUITE_P(
    Samples, Coding,
    ::testing::Values(
        coding_case{"ThreeEqualAfterAChange", 0, 0, {10, 20, 20, 20, 20}, {10, 10, 0x7D, 3}},
        coding_case{"TheTwoHundredFiftySixthRepeat", 0, 0, Repeat(10, 10, 256), {10, 0x7E, 0x01, 0x00}},
        coding_case{"AJumpOf125IsAbsolute", 1, 0, {1000, 1125}, {0x03, 0xE8, 0x80, 0x04, 0x65}},
        coding_case{"AJumpOf124IsADifference", 1, 0, {1000, 1124}, {0x03, 0xE8, 124}},
        coding_case{"FirstValueWhoseHighByteIsACode", 1, 0, {0x8123}, {0x80, 0x81, 0x23}},
        coding_case{"FirstValueBelowTheCodes", 1, 0, {0x7C00}, {0x7C, 0x00}},
        coding_case{"FirstValueAtTheFirstCode", 1, 0, {0x7D00}, {0x80, 0x7D, 0x00}},
        coding_case{"FirstValueAtTheLastCode", 0, 0, {0x83}, {0x80, 0x83}},
        coding_case{"FirstValueAboveTheCodes", 1, 0, {0x8400}, {0x84, 0x00}},
        coding_case{"ARunBeyond65535StartsAgain", 0, 0,
                    [] {
                        auto v = Repeat(10, 10, 65536);
                        v.push_back(11);
                        return v;
                    }(),
                    {10, 0x7E, 0xFF, 0xFF, 0x00, 0x01}},
        coding_case{"DeadbandHoldsSmallMoves", 2, 5, {100, 104, 103, 108}, {0x00, 100, 0x7D, 2, 8}},
        coding_case{"TwoMissedSlots", 0, 0, {10, SAMPLE_PENDING, SAMPLE_PENDING, 11}, {10, 0x81, 0x00, 0x80, 11}},
        coding_case{"NoDataValues", 0, 0, {SAMPLE_OFFLINE, SAMPLE_SUSPENDED, 7}, {0x82, 0x83, 0x80, 7}},
        coding_case{"FourByteValues", 4, 0, {-2, -1}, {0xFF, 0xFF, 0xFF, 0xFE, 1}},
        coding_case{"FourByteValuesOfType15", 15, 0, {70000, 69999}, {0x00, 0x01, 0x11, 0x70, 0xFF}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(History, ACursorWalksDifferencesRunsAndGaps)
{
    uint8_t page[HIST_PAGE_SIZE] = {0x10, 0x02, 0x7D, 0x03, 0x81};
    Hdr_set(page + HIST_DATA_SIZE, 1, 1000, 1025, 1, 0);
    sample_cursor c{};
    Hist_cursor_start(&c, page + HIST_DATA_SIZE, page, 1, 0);
    const struct {
        uint32_t t;
        int32_t value;
        uint32_t at;
    } steps[] = {{1000, 16, 1000}, {1005, 18, 1005}, {1012, 18, 1010}, {1020, 18, 1020},
                 {1007, 18, 1005}, {1025, SAMPLE_GAP, 1025}, {1035, SAMPLE_GAP, 1030}, {999, SAMPLE_INVALID, 1030}};
    for (const auto& s : steps) {
        Hist_cursor_next(s.t, &c);
        EXPECT_EQ(c.value, s.value) << s.t;
        if (s.value != SAMPLE_INVALID) {
            EXPECT_EQ(c.time, s.at) << s.t;
        }
    }
}

// The first value is read in the width and sign of the point's data type (0xFFFE11 70: 255,
// 65534, -2, 0xFFFE1170 = -126608); a type without coding reads as invalid.
TEST_F(History, ACursorReadsTheFirstValueInItsTypesWidth)
{
    const struct { int type; int32_t value; } cases[] = {
        {0, 255}, {1, 65534}, {2, -2}, {3, -2}, {4, -126608}, {15, -126608}, {5, SAMPLE_INVALID},
        {16, SAMPLE_INVALID}};
    for (const auto& k : cases) {
        uint8_t page[HIST_PAGE_SIZE] = {0xFF, 0xFE, 0x11, 0x70};
        Hdr_set(page + HIST_DATA_SIZE, 1, 1000, 1000, 1, 0);
        sample_cursor c{};
        Hist_cursor_start(&c, page + HIST_DATA_SIZE, page, 1, k.type);
        EXPECT_EQ(c.value, k.value) << "type " << k.type;
    }
}

TEST_F(History, ACursorReadsAnAbsoluteFirstValueAndStopsAtTheEndOfTheData)
{
    uint8_t page[HIST_PAGE_SIZE] = {0x80, 0x81, 0x23};
    Hdr_set(page + HIST_DATA_SIZE, 1, 1000, 900000, 1, 0);
    sample_cursor c{};
    Hist_cursor_start(&c, page + HIST_DATA_SIZE, page, 1, 1);
    EXPECT_EQ(c.value, 33059);
    // Differences of 0 up to the last data byte, then a run code with no room for its length.
    for (int i = 3; i < HIST_DATA_SIZE - 1; ++i) page[i] = 0;
    page[HIST_DATA_SIZE - 1] = 0x7E;
    Hist_cursor_next(1000 + 5 * (HIST_DATA_SIZE - 4), &c);
    EXPECT_EQ(c.value, 33059);
    Hist_cursor_next(1000 + 5 * (HIST_DATA_SIZE - 3), &c);
    EXPECT_EQ(c.value, SAMPLE_INVALID);
    Hist_cursor_start(&c, page + HIST_DATA_SIZE, page, 1, 9);
    EXPECT_EQ(c.value, SAMPLE_INVALID) << "a data type without coding";
}

// Writes a day of a slowly moving value at 30 s through pages and the archive and reads every
// sample back through the page search and a cursor.
TEST_F(History, ADayOfSamplesReadsBackThroughTheArchive)
{
    Make_ldp(3, 2, 1);
    Db_putval(HIST_ARCHIVE_FIRST, hist_sram_next_pgnum);
    std::vector<int32_t> written;
    int32_t v = 500;
    for (int i = 0; i < 2880; ++i) {
        v += (i * 7919) % 11 == 0 ? 300 : (i % 13) - 6;
        if (v < 0) v = 0;
        if (v > 60000) v -= 50000;  // inside the unsigned 16-bit type
        written.push_back(i % 500 == 17 ? SAMPLE_OFFLINE : v);
        Hist_store_sample(2, T0 + i * 30, written.back(), 2, 1, 0);
        Hist_start_queued_pages();
    }
    ASSERT_GT(Db_getval(hist_sram_next_pgnum), HIST_ARCHIVE_FIRST + 2) << "several pages archived";
    uint8_t page[HIST_PAGE_SIZE] = {};
    sample_cursor c{};
    int found = 0, wrong = 0;
    for (int i = 0; i < 2880; ++i) {
        const uint32_t t = uint32_t(T0 + i * 30);
        const int p = Hist_find_page(page, HIST_CURRENT_PAGE, 3, t, t);
        if (p == 0) continue;
        ++found;
        Hist_cursor_start(&c, page + HIST_DATA_SIZE, page, 2, 1);
        Hist_cursor_next(t, &c);
        if (c.value != written[size_t(i)] && wrong++ < 5) ADD_FAILURE() << i << " page " << p << " got " << c.value << " want " << written[size_t(i)];
    }
    EXPECT_EQ(found, 2880);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(Hist_oldest_time(3), uint32_t(T0));

    // A window that ends before the oldest page: no page, and the buffer holds the oldest page.
    EXPECT_EQ(Hist_find_page(page, HIST_CURRENT_PAGE, 3, T0 - 100, T0 - 10), 0);
    EXPECT_EQ(Hdr_first_time(page + HIST_DATA_SIZE), uint32_t(T0));

    // The archived pages, newest first, from the current page's link.
    std::vector<int> chain;
    uint8_t header[HIST_HEADER_SIZE];
    for (int prev = Hdr_previous(Hist_current_page(3) + HIST_DATA_SIZE); Is_archive_page(prev);
         prev = Hdr_previous(header)) {
        ASSERT_EQ(Archead_get(header, prev), HIST_HEADER_SIZE);
        chain.push_back(prev);
    }
    ASSERT_GE(chain.size(), 3u);
    // The second oldest page overwritten by another point: the chain ends at the page after it,
    // for the search (which leaves that page in the buffer) and for the oldest time.
    const int broken = chain[chain.size() - 2];
    const int last_good = chain[chain.size() - 3];
    ASSERT_EQ(Archead_get(header, last_good), HIST_HEADER_SIZE);
    const uint32_t last_good_first = Hdr_first_time(header);
    put_u16le(Hist_archead_area() + size_t(broken - HIST_ARCHIVE_FIRST) * HIST_HEADER_SIZE + 12, 4);
    EXPECT_EQ(Hist_oldest_time(3), last_good_first);
    EXPECT_EQ(Hist_find_page(page, HIST_CURRENT_PAGE, 3, T0, T0), 0);
    EXPECT_EQ(Hdr_first_time(page + HIST_DATA_SIZE), last_good_first);
    // Times that do not run backwards end it in the same place.
    put_u16le(Hist_archead_area() + size_t(broken - HIST_ARCHIVE_FIRST) * HIST_HEADER_SIZE + 12, 3);
    put_u32le(Hist_archead_area() + size_t(broken - HIST_ARCHIVE_FIRST) * HIST_HEADER_SIZE + 4, last_good_first);
    EXPECT_EQ(Hist_oldest_time(3), last_good_first);
    EXPECT_EQ(Hist_find_page(page, HIST_CURRENT_PAGE, 3, T0, T0), 0);
    EXPECT_EQ(Hdr_first_time(page + HIST_DATA_SIZE), last_good_first);
}

// A slot used again keeps its archived pages until they are overwritten: a page of the slot's
// earlier point (same number, another creation time) is not part of the new point's history.
TEST_F(History, APageOfAnEarlierPointInTheSlotIsNotItsHistory)
{
    constexpr uint32_t T = 5000000;
    const struct {
        int32_t archived_created;
        uint32_t oldest;
    } cases[] = {{2000000, T - 1000}, {1000000, T}};
    for (const auto& c : cases) {
        Bytes old(HIST_PAGE_SIZE, 0);
        old[0] = 0x00;
        old[1] = 0x07;
        old[2] = 0x80;  // end of the data
        Hdr_set(old.data() + HIST_DATA_SIZE, uint32_t(c.archived_created), T - 1000, T - 500, 1, 0xFFFF);
        ASSERT_EQ(Arcpage_put(old.data(), HIST_ARCHIVE_FIRST), HIST_PAGE_SIZE);
        Make_ldp(1, 1, 1, 2000000);
        Hist_start_page(0, 100, 1, int32_t(T), HIST_ARCHIVE_FIRST);
        EXPECT_EQ(Hist_oldest_time(1), c.oldest) << "archived page created " << c.archived_created;
    }
}

}  // namespace

}  // namespace page_coding_test_file
