// The heap store: backups into the RAM heap, flushes to flash heaps, the journal, the heap
// check and the rebuild of the current pages at a restart.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "Database/db_access.h"
#include "Database/pdef.h"
#include "history/heap_store.h"
#include "history/hist_sampler.h"
#include "history/hist_store.h"
#include "history/ldp_config.h"
#include "history/state_crc.h"
#include "history/tests/history_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace heap_store_test_file {

namespace {

// The state file's check value is the zip checksum: the catalogue's check values, a value
// carried on from the bytes before, and a long run (every step of eight bytes and the tail)
// against the definition one bit at a time.
TEST(StateCrc, IsTheZipChecksum)
{
    const struct {
        const char* text;
        uint32_t crc;
    } cases[] = {
        {"", 0x00000000u},
        {"a", 0xE8B7BE43u},
        {"123456789", 0xCBF43926u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Crc32(reinterpret_cast<const uint8_t*>(c.text), std::strlen(c.text)), c.crc) << c.text;
    const auto* digits = reinterpret_cast<const uint8_t*>("123456789");
    EXPECT_EQ(Crc32(digits + 4, 5, Crc32(digits, 4)), 0xCBF43926u);

    std::vector<uint8_t> run(1003);
    for (size_t i = 0; i < run.size(); ++i) run[i] = uint8_t(i * 7 + 3);
    uint32_t bitwise = ~0u;
    for (uint8_t b : run) {
        bitwise ^= b;
        for (int k = 0; k < 8; ++k) bitwise = (bitwise >> 1) ^ (0xEDB88320u & (0u - (bitwise & 1)));
    }
    EXPECT_EQ(Crc32(run.data(), run.size()), ~bitwise);
}

using history_test::History;
using kernel_test::Log_count;

constexpr int32_t T0 = 1700000000;

int Used_bytes(const heap_info& h)
{
    const int start = int(h.extent >> 16), end = int(h.extent & 0xFFFF);
    return end >= start ? end - start : end + HIST_RAM_HEAP_SIZE - start;
}

std::vector<uint8_t> File_bytes(const char* name)
{
    std::ifstream in(name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class HeapStore : public History {
protected:
    void SetUp() override
    {
        History::SetUp();
        Hist_heap_store_reset();
        Db_putval(1, hist_backup_interval);
    }
    // Runs a backup as the 5-second tick would, a minute of running time later.
    void Backup()
    {
        on_sec += 60;
        Db_putval(on_sec, syst_current_on_sec);
        Hist_backup();
    }
    static void Samples(int ldp, int count, int32_t from, int32_t step_value = 1)
    {
        for (int i = 0; i < count; ++i) {
            Hist_store_sample(ldp - 1, from + i * 5, (i * step_value * 1237) % 30000, 1, 1, 0);
            Hist_start_queued_pages();
        }
    }
    // What a restart loses: the working copies.
    static void Lose_working_state()
    {
        for (uint16_t pnum : {hist_dram_page, hist_dram_info, hist_dram_dirty_idx}) {
            const pdef_rec& r = pdef[Db_pidx(pnum)];
            std::memset(r.value, 0, Pdef_element_count(Db_pidx(pnum)) * r.esize);
        }
    }
    // A restart after the program stopped: the working copies and the database's committed
    // copy are gone; the state file and the heap file are read back and the pages rebuilt.
    static void Restart_from_files()
    {
        Lose_working_state();
        for (uint16_t pnum : {hist_sram_heap, hist_sram_heap_info, hist_sram_info}) {
            const pdef_rec& r = pdef[Db_pidx(pnum)];
            std::memset(r.value, 0, Pdef_element_count(Db_pidx(pnum)) * r.esize);
        }
        ASSERT_TRUE(Hist_load_state());
        ASSERT_EQ(Hist_check_heaps(true), 0);
    }
    int32_t on_sec = 0;
};

TEST_F(HeapStore, ABackupMovesOnlyWhatChangedAndCommitsTheWorkingState)
{
    Make_ldp(1, 1, 1);
    Samples(1, 20, T0);
    Backup();
    const heap_info first = Heap_info(1);
    const int used = int(first.extent & 0xFFFF) - int(first.extent >> 16);
    EXPECT_EQ(used, 6 + Hist_page_state(0).fill);
    Samples(1, 2, T0 + 100);
    const uint16_t fill = Hist_page_state(0).fill;
    Backup();
    page_state committed;
    std::memcpy(&committed, pdef[Db_pidx(hist_sram_info)].value, sizeof committed);
    EXPECT_EQ(committed.fill, fill);
    // The old record was passed and a longer one appended.
    const heap_info second = Heap_info(1);
    EXPECT_EQ(int(second.extent >> 16), used);
    EXPECT_EQ(int(second.extent & 0xFFFF) - used, 6 + fill);
    EXPECT_GT(second.changes, first.changes);
}

TEST_F(HeapStore, ARecordOfADeletedPointIsDroppedWithoutTheJournal)
{
    Make_ldp(1, 1, 1);
    Make_ldp(2, 1, 1);
    Db_putval(2, hist_num_of_ldps);
    Samples(1, 10, T0);
    Samples(2, 10, T0);
    Backup();
    Hist_delete_ldp(2);
    // The slot is marked free in full: type 255 is stored, not refused, and the rate is back
    // to its default.
    EXPECT_EQ(Log_count("ERROR"), 0);
    EXPECT_EQ(Db_getval(hist_ldp_samp_rate, 2), 1);
    EXPECT_EQ(Db_getval(hist_ldp_param_type, 2), 255);
    const heap_info before = Heap_info(1);
    Backup();
    const heap_info after = Heap_info(1);
    EXPECT_GT(after.changes, before.changes);
    EXPECT_EQ(Used_bytes(after), 6 + Hist_page_state(0).fill);
}

TEST_F(HeapStore, AFullRamHeapIsFlushedToTheLowestFreeFlashHeap)
{
    // Sixty points of some 300 bytes each do not fit one RAM heap.
    for (int ldp = 1; ldp <= 60; ++ldp) {
        Make_ldp(ldp, 1, 1);
        Samples(ldp, 150, T0, ldp);
    }
    Db_putval(60, hist_num_of_ldps);
    Backup();
    EXPECT_NE(Heap_info(2).extent, 0u);
    EXPECT_EQ(Heap_info(1).link, 2);
    EXPECT_EQ(Heap_count(0), 1);
    EXPECT_TRUE(std::filesystem::exists("current.hst"));
}

TEST_F(HeapStore, APendingFlushIsAppliedOnceAtStartUp)
{
    uint8_t args[9] = {7};
    const heap_info h{1234, 3, 0};
    std::memcpy(args + 1, &h, 8);
    uint8_t* atomic = pdef[Db_pidx(hist_sram_atomic)].value;
    std::memcpy(atomic + 1, args, sizeof args);
    atomic[0] = JOURNAL_FLUSH;
    pdef[Db_pidx(hist_sram_heap)].value[5] = 0xAA;
    Hist_atomic_replay();
    Hist_atomic_replay();
    EXPECT_EQ(Heap_info(7).extent, 1234u);
    EXPECT_EQ(Heap_info(1).link, 7);
    EXPECT_EQ(Heap_count(0), 1) << "counted once";
    EXPECT_EQ(pdef[Db_pidx(hist_sram_heap)].value[5], 0);
    EXPECT_EQ(atomic[0], 0);
}

TEST_F(HeapStore, AHeapLinkedToItselfBreaksTheChain)
{
    Hist_journal(JOURNAL_FLUSH, std::vector<uint8_t>{3, 10, 0, 0, 0, 0, 0, 3, 0}.data(), 9);
    EXPECT_EQ(Hist_check_heaps(false), -1);
    EXPECT_EQ(Log_count("Bad back-link, heap 3: 3 (multi-linked)"), 1);
}

// Samples, backups and flushes, then a restart that lost the working pages: the check
// rebuilds every current page byte for byte.
TEST_F(HeapStore, ARestartRebuildsTheCurrentPagesFromTheHeaps)
{
    Db_putval(HIST_ARCHIVE_FIRST, hist_sram_next_pgnum);
    for (int ldp = 1; ldp <= 45; ++ldp) Make_ldp(ldp, 1, 1);
    Db_putval(45, hist_num_of_ldps);
    std::vector<std::vector<uint8_t>> pages;
    for (int round = 0; round < 6; ++round) {
        for (int ldp = 1; ldp <= 45; ++ldp) Samples(ldp, 60, T0 + round * 300, ldp + round);
        Backup();
    }
    ASSERT_GT(Heap_count(2), 0) << "flash heaps in use";
    for (int ldp = 1; ldp <= 45; ++ldp) {
        const uint8_t* p = Hist_current_page(ldp);
        pages.emplace_back(p, p + HIST_PAGE_SIZE);
    }
    Lose_working_state();
    ASSERT_EQ(Hist_check_heaps(true), 0);
    for (int ldp = 1; ldp <= 45; ++ldp) {
        const uint8_t* p = Hist_current_page(ldp);
        EXPECT_EQ(std::vector<uint8_t>(p, p + HIST_PAGE_SIZE), pages[size_t(ldp - 1)]) << ldp;
    }
    // A second check finds the compacted heaps consistent and rebuilds the same pages.
    ASSERT_EQ(Hist_check_heaps(true), 0);
    EXPECT_EQ(std::vector<uint8_t>(Hist_current_page(5), Hist_current_page(5) + HIST_PAGE_SIZE), pages[4]);
}

// Two work buffers merge into the third by LDP: a point in one buffer only is copied whole; a
// point in both becomes one record from the lower index to the higher end, the newer bytes where
// the newer record reaches and the older bytes elsewhere. The older buffer starts at 100.
TEST_F(HeapStore, AMergeKeepsTheNewerBytesWhereTheRecordsOverlap)
{
    uint8_t* work = pdef[Db_pidx(hist_dram_heap)].value;
    uint8_t* newer = work;
    uint8_t* older = work + HIST_RAM_HEAP_SIZE + 100;
    uint8_t* out = work + 2 * HIST_RAM_HEAP_SIZE;
    // Newer: LDP 3 bytes 10..13, LDP 7 bytes 0..1.
    const std::vector<uint8_t> n = {3, 0, 10, 0, 4, 0, 0xA1, 0xA2, 0xA3, 0xA4, 7, 0, 0, 0, 2, 0, 0x70, 0x71};
    // Older: LDP 3 bytes 8..15, LDP 5 byte 0.
    const std::vector<uint8_t> o = {3,    0,    8,    0,    8,    0,    0xB0, 0xB1, 0xB2, 0xB3, 0xB4,
                                    0xB5, 0xB6, 0xB7, 5,    0,    0,    0,    1,    0,    0x50};
    std::memcpy(newer, n.data(), n.size());
    std::memcpy(older, o.data(), o.size());
    std::memset(out, 0xEE, 64);
    const int starts[3] = {0, 100, 0}, ends[3] = {int(n.size()), 100 + int(o.size()), 0};
    ASSERT_EQ(Hist_merge_heaps(0, 1, starts, ends), 2);
    const std::vector<uint8_t> merged = {3,    0,    8,    0,    8, 0, 0xB0, 0xB1, 0xA1, 0xA2, 0xA3, 0xA4, 0xB6, 0xB7,
                                         5,    0,    0,    0,    1, 0, 0x50, 7,    0,    0,    0,    2,    0,    0x70,
                                         0x71, 0xEE};
    EXPECT_EQ(std::vector<uint8_t>(out, out + merged.size()), merged);

    // The same buffer twice, and a record of LDP 0, are refused with their codes.
    EXPECT_EQ(Hist_merge_heaps(1, 1, starts, ends), -4);
    EXPECT_EQ(Log_count("Bad merge heap pbuf_i=1, sbuf_i=1"), 1);
    older[0] = 0;
    EXPECT_EQ(Hist_merge_heaps(0, 1, starts, ends), -5);
    EXPECT_EQ(Log_count("Bad merge heap ldp_i[1]=-1"), 1);
}

// Two flash heaps are merged by the check only while their bytes together stay below 16380:
// heap 3 (newer) and heap 2 (older) hold records of different points, each point's whole page.
TEST_F(HeapStore, TheCheckMergesTwoFlashHeapsOnlyBelowTheLimit)
{
    const struct {
        int newer, older;
        bool merged;
    } rows[] = {{9000, 9000, false}, {8190, 8190, false}, {8190, 8189, true}, {4000, 3000, true}};
    for (const auto& r : rows) {
        Hist_heap_store_reset();
        for (uint16_t pnum : {hist_sram_heap_info, hist_sram_heap_count, hist_sram_info, hist_ldp_create_time}) {
            const pdef_rec& rec = pdef[Db_pidx(pnum)];
            std::memset(rec.value, 0, Pdef_element_count(Db_pidx(pnum)) * rec.esize);
        }
        int ldp = 1;
        // Records of 500 bytes and one of what is left, each its point's page [0, fill).
        const auto fill_heap = [&](int heap, int bytes) {
            std::vector<uint8_t> buf;
            while (int(buf.size()) < bytes) {
                const int left = bytes - int(buf.size());
                const int count = (left <= 506 ? left : 500) - 6;
                Make_ldp(ldp, 1, 1);
                page_state st{};
                st.fill = uint16_t(count);
                std::memcpy(pdef[Db_pidx(hist_sram_info)].value + (ldp - 1) * 16, &st, sizeof st);
                const uint8_t head[6] = {uint8_t(ldp), uint8_t(ldp >> 8), 0, 0, uint8_t(count), uint8_t(count >> 8)};
                buf.insert(buf.end(), head, head + 6);
                buf.insert(buf.end(), size_t(count), uint8_t(ldp));
                ++ldp;
            }
            ASSERT_EQ(Curhist_put(buf.data(), heap, 0, int(buf.size())), int(buf.size()));
            Close_handle(&fdw_curhist);
            uint8_t args[9] = {uint8_t(heap)};
            const heap_info h{uint32_t(bytes), 1, Heap_info(1).link};
            std::memcpy(args + 1, &h, 8);
            Hist_journal(JOURNAL_FLUSH, args, sizeof args);
        };
        fill_heap(2, r.older);
        fill_heap(3, r.newer);
        ASSERT_EQ(Heap_info(1).link, 3);
        ASSERT_EQ(Heap_info(3).link, 2);
        ASSERT_EQ(Hist_check_heaps(false), 0) << r.newer << "+" << r.older;
        if (r.merged) {
            EXPECT_EQ(Heap_info(1).link, 4) << r.newer << "+" << r.older;
            EXPECT_EQ(Heap_info(4).extent, uint32_t(r.newer + r.older));
            EXPECT_EQ(Heap_info(4).link, 0);
            EXPECT_EQ(Heap_info(2).extent, 0u);
            EXPECT_EQ(Heap_info(3).extent, 0u);
            EXPECT_EQ(Heap_count(0), 1);
        } else {
            EXPECT_EQ(Heap_info(1).link, 3) << r.newer << "+" << r.older;
            EXPECT_EQ(Heap_info(3).extent, uint32_t(r.newer));
            EXPECT_EQ(Heap_info(2).extent, uint32_t(r.older));
            EXPECT_EQ(Heap_info(4).extent, 0u);
            EXPECT_EQ(Heap_count(0), 2);
        }
    }
}

// The backup runs every hist_backup_interval minutes of running time, the first one an interval
// after the start.
TEST_F(HeapStore, TheBackupWaitsItsIntervalInMinutes)
{
    Db_putval(2, hist_backup_interval);
    Make_ldp(1, 1, 1);
    Samples(1, 10, T0);
    const struct {
        int32_t on_sec;
        bool backs_up;
    } rows[] = {{119, false}, {120, true}, {200, false}, {239, false}, {240, true}};
    for (const auto& r : rows) {
        Samples(1, 1, T0 + r.on_sec * 5);
        const heap_info before = Heap_info(1);
        Db_putval(r.on_sec, syst_current_on_sec);
        Hist_backup();
        EXPECT_EQ(Heap_info(1).changes != before.changes, r.backs_up) << r.on_sec;
    }
}

// The program's orderly end backs up at once, however little of the interval has run: the
// state file then holds every sample, and a restart that never saved the database rebuilds the
// page whole. With file access disabled it does nothing.
TEST_F(HeapStore, TheEndOfTheProgramBacksUpAtOnce)
{
    Db_putval(5, hist_backup_interval);
    Make_ldp(1, 1, 1);
    Samples(1, 10, T0);
    Db_putval(300, syst_current_on_sec);
    Hist_backup();
    Samples(1, 7, T0 + 50);
    Db_putval(310, syst_current_on_sec);
    const heap_info timed = Heap_info(1);
    Hist_backup();
    ASSERT_EQ(Heap_info(1).changes, timed.changes) << "the interval has not run out";

    ok_to_access_flash = 0;
    Hist_backup_now();
    ok_to_access_flash = 1;
    EXPECT_EQ(Heap_info(1).changes, timed.changes) << "file access disabled";

    Hist_backup_now();
    EXPECT_EQ(Used_bytes(Heap_info(1)), 6 + Hist_page_state(0).fill);
    const std::vector<uint8_t> page(Hist_current_page(1), Hist_current_page(1) + HIST_PAGE_SIZE);
    Restart_from_files();
    EXPECT_EQ(std::vector<uint8_t>(Hist_current_page(1), Hist_current_page(1) + HIST_PAGE_SIZE), page);
}

// A program that is killed or crashes gets no end of its own: the restart finds the current
// page as the last timed backup left it, every sample up to that backup and none after it,
// and the page goes on from there. A power cut on the controller loses the same.
TEST_F(HeapStore, AKillKeepsWhatTheLastTimedBackupSaved)
{
    Db_putval(5, hist_backup_interval);
    Make_ldp(1, 1, 1);
    Samples(1, 10, T0);
    Db_putval(300, syst_current_on_sec);
    Hist_backup();
    const int timed_fill = Hist_page_state(0).fill;
    const int kept = HIST_HEADER_SIZE + timed_fill;
    const std::vector<uint8_t> timed(Hist_current_page(1), Hist_current_page(1) + kept);
    ASSERT_GT(timed_fill, 0);
    Samples(1, 7, T0 + 50);
    Hist_save_state();  // the second tick saves the state file as ever
    ASSERT_GT(Hist_page_state(0).fill, timed_fill);

    Restart_from_files();
    ASSERT_EQ(Hist_page_state(0).fill, timed_fill) << "the samples after the backup are gone";
    EXPECT_EQ(std::vector<uint8_t>(Hist_current_page(1), Hist_current_page(1) + kept), timed);
    Samples(1, 1, T0 + 100);
    EXPECT_GT(Hist_page_state(0).fill, timed_fill) << "the page takes samples again";
}

// The heap check runs on its own once more than four flash heaps were added since the last
// check: four more leave the counts alone, five run it (which recounts the heaps in use).
TEST_F(HeapStore, TheHeapCheckRunsAfterMoreThanFourNewHeaps)
{
    uint8_t* counts = pdef[Db_pidx(hist_sram_heap_count)].value;
    counts[0] = 6;
    counts[1] = 2;
    Hist_heap_check_due();
    EXPECT_EQ(counts[0], 6);
    EXPECT_EQ(counts[1], 2) << "four more heaps: no check";
    counts[0] = 7;
    Hist_heap_check_due();
    EXPECT_EQ(counts[0], 0) << "the check recounts: no flash heap holds anything";
    EXPECT_EQ(counts[1], 0);
}

// The committed state file comes back after a restart that never saved the database; a
// failing disk leaves the previous file whole.
TEST_F(HeapStore, TheCommittedStateSurvivesARestartAndAFailingDisk)
{
    Make_ldp(1, 1, 1);
    Samples(1, 30, T0);
    Backup();
    const std::vector<uint8_t> before = File_bytes("histstate.hst");
    ASSERT_FALSE(before.empty());
    Samples(1, 30, T0 + 200);
    // Writing, flushing or renaming fails: the previous file stays whole.
    for (int n = 1; n <= 3; ++n) {
        File_fail_nth_write(n);
        Backup();
        File_fail_nth_write(0);
        EXPECT_EQ(File_bytes("histstate.hst"), before) << n;
    }
    Backup();
    const heap_info saved = Heap_info(1);
    EXPECT_NE(File_bytes("histstate.hst"), before);
    // Forget the committed parameters as a restart of an unsaved database would.
    for (uint16_t pnum : {hist_sram_heap, hist_sram_heap_info, hist_sram_info}) {
        const pdef_rec& r = pdef[Db_pidx(pnum)];
        std::memset(r.value, 0, Pdef_element_count(Db_pidx(pnum)) * r.esize);
    }
    ASSERT_TRUE(Hist_load_state());
    EXPECT_EQ(Heap_info(1).extent, saved.extent);
    // A damaged file is refused.
    {
        std::fstream f("histstate.hst", std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(100);
        f.put(char(0x5A));
    }
    EXPECT_FALSE(Hist_load_state());
}

}  // namespace

}  // namespace heap_store_test_file
