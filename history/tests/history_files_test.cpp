// The history files: flash heaps in current.hst, the archive with its data cache, and what a
// failing disk leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "history/heap_store.h"
#include "history/ldp_config.h"
#include "history/hist_sampler.h"
#include "history/hist_store.h"
#include "history/tests/history_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace history_files_test_file {

namespace {

using history_test::History;
using kernel_test::Log_count;

std::vector<uint8_t> Page_of(uint8_t fill, uint32_t first, uint16_t ldp = 1)
{
    std::vector<uint8_t> p(HIST_PAGE_SIZE, fill);
    Hdr_set(p.data() + HIST_DATA_SIZE, 77, first, first + 100, ldp, 0);
    return p;
}

TEST_F(History, FlashHeapReadsAndWritesCheckTheirRange)
{
    std::vector<uint8_t> buf(400, 0xA5), back(400);
    EXPECT_EQ(Curhist_get(back.data(), 51, 0, 10), 0);
    EXPECT_EQ(Log_count("Bad curhist get 1: 51,0,10"), 1);
    EXPECT_EQ(Curhist_put(buf.data(), 2, 16000, 385), 0);
    EXPECT_EQ(Log_count("Bad curhist put 2: 2,16000,385"), 1);
    EXPECT_EQ(Curhist_get(back.data(), 2, 16000, 385), 0);
    EXPECT_EQ(Log_count("Bad curhist get 2: 2,16000,385"), 1);
    EXPECT_EQ(Curhist_get(back.data(), 3, 0, 10), 0) << "nothing written yet";
    EXPECT_EQ(Log_count("Bad curhist get 3: 3,0,10("), 1);

    EXPECT_EQ(Curhist_put(buf.data(), 3, 16000, 384), 384);
    Close_handle(&fdw_curhist);
    EXPECT_EQ(Curhist_get(back.data(), 3, 16000, 384), 384);
    EXPECT_TRUE(std::equal(back.begin(), back.begin() + 384, buf.begin()));
    EXPECT_EQ(std::filesystem::file_size("current.hst"), uint64_t(2 * HIST_FLASH_HEAP_SIZE));

    // A heap the file does not reach yet is a short read.
    EXPECT_EQ(Curhist_get(back.data(), 4, 0, 10), 0);
    EXPECT_EQ(Log_count("Bad curhist get 3: 4,0,10("), 1);

    // The last flash heap, 50, ends the file.
    EXPECT_EQ(Curhist_put(buf.data(), 50, 0, 10), 10);
    Close_handle(&fdw_curhist);
    EXPECT_EQ(Curhist_get(back.data(), 50, 0, 10), 10);
    EXPECT_EQ(std::filesystem::file_size("current.hst"), uint64_t(48 * HIST_FLASH_HEAP_SIZE + 10));
}

TEST_F(History, ArchivePagesGoThroughTheirCacheSlot)
{
    const auto a = Page_of(0x11, 5000), b = Page_of(0x22, 6000);
    ASSERT_EQ(Arcpage_put(a.data(), 2001), HIST_PAGE_SIZE);
    ASSERT_EQ(Arcpage_put(b.data(), 2033), HIST_PAGE_SIZE);  // the same slot as 2001
    Close_handle(&fdw_arcdata);
    Close_handle(&fdw_archead);
    // Change 2001's data on disk behind the cache: the slot now holds 2033, so reading 2001
    // again goes to the file.
    {
        std::fstream f("arcdata.hst", std::ios::in | std::ios::out | std::ios::binary);
        f.put(char(0x33));
    }
    std::vector<uint8_t> got(HIST_PAGE_SIZE);
    ASSERT_EQ(Arcpage_get(got.data(), 2033), HIST_PAGE_SIZE);
    EXPECT_EQ(got[0], 0x22);
    ASSERT_EQ(Arcpage_get(got.data(), 2001), HIST_PAGE_SIZE);
    EXPECT_EQ(got[0], 0x33);
    EXPECT_EQ(got[1], 0x11);
    EXPECT_EQ(Hdr_first_time(got.data() + HIST_DATA_SIZE), 5000u);

    uint8_t h[HIST_HEADER_SIZE];
    EXPECT_EQ(Archead_get(h, 2000), 0);
    EXPECT_EQ(Archead_get(h, HIST_ARCHIVE_FIRST + HIST_ARCHIVE_PAGES), 0);
    EXPECT_EQ(Log_count("Bad archead get: 2000"), 1);
    std::filesystem::remove("archead.hst");
    EXPECT_EQ(Archead_get(h, 2033), HIST_HEADER_SIZE) << "headers come from memory";
    EXPECT_EQ(Hdr_first_time(h), 6000u);

    // The last page of the archive, 2000 + 16000.
    const int last = HIST_ARCHIVE_FIRST + HIST_ARCHIVE_PAGES - 1;
    ASSERT_EQ(last, 18000);
    ASSERT_EQ(Arcpage_put(Page_of(0x44, 7000).data(), last), HIST_PAGE_SIZE);
    Close_handle(&fdw_arcdata);
    Arcdata_cache_clear();
    ASSERT_EQ(Arcpage_get(got.data(), last), HIST_PAGE_SIZE);
    EXPECT_EQ(got[0], 0x44);
    EXPECT_EQ(Hdr_first_time(got.data() + HIST_DATA_SIZE), 7000u);
}

// A page that sits in its cache slot is read from the slot, not from the file.
TEST_F(History, ACachedArchivePageIsNotReadAgain)
{
    ASSERT_EQ(Arcpage_put(Page_of(0x11, 5000).data(), 2040), HIST_PAGE_SIZE);
    Close_handle(&fdw_arcdata);
    Close_handle(&fdw_archead);
    {
        std::fstream f("arcdata.hst", std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(std::streamoff(2040 - HIST_ARCHIVE_FIRST) * HIST_DATA_SIZE);
        f.put(char(0x33));
    }
    std::vector<uint8_t> got(HIST_PAGE_SIZE);
    ASSERT_EQ(Arcpage_get(got.data(), 2040), HIST_PAGE_SIZE);
    EXPECT_EQ(got[0], 0x11);
}

// A read that comes up short (the file ends inside the page) leaves nothing cached: the slot
// it read into no longer claims the page it held before.
TEST_F(History, AShortArchiveReadLeavesNoPageInItsSlot)
{
    const auto a = Page_of(0x11, 5000);
    ASSERT_EQ(Arcpage_put(a.data(), 2001), HIST_PAGE_SIZE);
    Close_handle(&fdw_arcdata);
    std::vector<uint8_t> got(HIST_PAGE_SIZE);
    ASSERT_EQ(Arcpage_get(got.data(), 2001), HIST_PAGE_SIZE);
    {
        // The file ends 100 bytes into page 2033, which shares 2001's slot.
        std::fstream f("arcdata.hst", std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(std::streamoff(2033 - HIST_ARCHIVE_FIRST) * HIST_DATA_SIZE);
        const std::vector<char> part(100, char(0x77));
        f.write(part.data(), std::streamsize(part.size()));
    }
    EXPECT_EQ(Arcpage_get(got.data(), 2033), 0);
    EXPECT_EQ(Log_count("Bad arcpage get 2"), 0) << "a short read is not logged";
    EXPECT_EQ(Arcpage_get(got.data(), 2033), 0) << "the part read is not taken for the page";
    ASSERT_EQ(Arcpage_get(got.data(), 2001), HIST_PAGE_SIZE);
    EXPECT_EQ(std::count(got.begin(), got.begin() + HIST_DATA_SIZE, 0x11), HIST_DATA_SIZE);
    EXPECT_EQ(Hdr_first_time(got.data() + HIST_DATA_SIZE), 5000u);
}

TEST_F(History, HeadersSurviveARestartOfTheStore)
{
    const auto a = Page_of(0x44, 7000, 9);
    ASSERT_EQ(Arcpage_put(a.data(), 2500), HIST_PAGE_SIZE);
    Close_handle(&fdw_archead);
    std::memset(Hist_archead_area(), 0, 16);
    EXPECT_EQ(Archead_load(), 500);
    uint8_t h[HIST_HEADER_SIZE];
    Archead_get(h, 2500);
    EXPECT_EQ(Hdr_ldp(h), 9);
    EXPECT_EQ(Hdr_first_time(h), 7000u);

    // A file that ends inside page 2500's header: that header is not taken.
    std::filesystem::resize_file("archead.hst", (2500 - HIST_ARCHIVE_FIRST) * HIST_HEADER_SIZE + 8);
    EXPECT_EQ(Archead_load(), 499);
    Archead_get(h, 2500);
    EXPECT_EQ(Hdr_ldp(h), 0);
    EXPECT_EQ(Hdr_first_time(h), 0u);
}

// A header write that fails leaves the new data on disk and in the cache while the headers in
// memory keep the page's old header; a data write that fails changes nothing but the cache.
TEST_F(History, AFailingDiskLosesNoHeaderThatWasStored)
{
    const auto old_page = Page_of(0x55, 1000), new_page = Page_of(0x66, 2000);
    ASSERT_EQ(Arcpage_put(old_page.data(), 2002), HIST_PAGE_SIZE);
    for (int n = 1; n <= 2; ++n) {
        File_fail_nth_write(n);
        EXPECT_EQ(Arcpage_put(new_page.data(), 2002), 0) << n;
        File_fail_nth_write(0);
        uint8_t h[HIST_HEADER_SIZE];
        Archead_get(h, 2002);
        EXPECT_EQ(Hdr_first_time(h), 1000u) << n;
        std::vector<uint8_t> got(HIST_PAGE_SIZE);
        Close_handle(&fdw_arcdata);
        ASSERT_EQ(Arcpage_get(got.data(), 2002), HIST_PAGE_SIZE);
        EXPECT_EQ(got[0], n == 1 ? 0x55 : 0x66) << n;
    }
    EXPECT_EQ(Log_count("Bad arcpage put 2: 2002"), 1);
    EXPECT_EQ(Log_count("Bad arcpage put 3: 2002"), 1);

    // A failed data write empties the page's cache slot: the slot held page 2034, and the
    // stored page 2002 is read from the file, never taken from the slot.
    ASSERT_EQ(Arcpage_put(Page_of(0x77, 3000).data(), 2034), HIST_PAGE_SIZE);
    File_fail_nth_write(1);
    EXPECT_EQ(Arcpage_put(new_page.data(), 2002), 0);
    File_fail_nth_write(0);
    Close_handle(&fdw_arcdata);
    std::vector<uint8_t> got(HIST_PAGE_SIZE);
    ASSERT_EQ(Arcpage_get(got.data(), 2002), HIST_PAGE_SIZE);
    EXPECT_EQ(got[0], 0x66);
}

// At start-up the store follows its state: a full reset while it was never configured, a
// corrected (and logged) count of points in use, a partial reset when the files were never set
// up, and no archive kept while nothing is collected.
TEST_F(History, TheStartUpFollowsTheStateOfTheStore)
{
    const struct {
        int state;
        int stored_count;
        int clear_time;
        int state_after;
        int count_after;
        bool clear_time_set;  // the files were made anew
        bool archive_kept;
        const char* log;
    } cases[] = {
        {5, 7, 123, 5, 2, false, true, "Fixed bad hist_num_of_ldps (7=>2)"},
        {5, 2, 123, 5, 2, false, true, nullptr},
        {0, 2, 123, 1, 0, true, false, nullptr},
        {1, 2, 123, 1, 0, true, false, nullptr},
        {5, 2, 0, 5, 2, true, false, nullptr},
        {3, 2, 123, 3, 2, false, false, nullptr},
    };
    for (const auto& c : cases) {
        Hist_reset(true);
        Make_ldp(1, 1, 1);
        Make_ldp(3, 1, 1);
        Db_putval(c.stored_count, hist_num_of_ldps);
        Db_putval(c.state, hist_state);
        Db_putval(c.clear_time, hist_clear_time);
        Hist_save_state();
        ASSERT_EQ(Arcpage_put(Page_of(0x11, 5000).data(), HIST_ARCHIVE_FIRST), HIST_PAGE_SIZE);
        Close_handle(&fdw_arcdata);
        Close_handle(&fdw_archead);
        const int logged = c.log ? Log_count(c.log) : 0;
        Hist_init();
        const std::string what = "state " + std::to_string(c.state) + " count " + std::to_string(c.stored_count) +
                                 " cleared " + std::to_string(c.clear_time);
        EXPECT_EQ(Db_getval(hist_state), c.state_after) << what;
        EXPECT_EQ(Db_getval(hist_num_of_ldps), c.count_after) << what;
        EXPECT_EQ(Db_getval(hist_clear_time) != 123, c.clear_time_set) << what;
        EXPECT_NE(Db_getval(hist_clear_time), 0) << what;
        int32_t size = 0;
        const bool present = File_stat(ffpath_arcdata, nullptr, &size) != 0;
        EXPECT_EQ(present && size >= HIST_DATA_SIZE, c.archive_kept) << what;
        if (c.log) {
            EXPECT_EQ(Log_count(c.log), logged + 1) << what;
        }
    }
}

}  // namespace

}  // namespace history_files_test_file
