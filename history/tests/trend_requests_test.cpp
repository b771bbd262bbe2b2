// The controller's answers to trend (900) and statistics (901) requests.
#include <gtest/gtest.h>

#include <string>

#include "history/hist_cursor.h"
#include "history/hist_sampler.h"
#include "history/hist_store.h"
#include "history/tests/history_fixture.h"
#include "history/trend_requests.h"
#include "kernel/message.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace trend_requests_test_file {

namespace {

using history_test::History;

constexpr int32_t T0 = 1700000040;  // a multiple of 60
constexpr int32_t CREATED = 1000000;

class Trends : public History {
protected:
    void SetUp() override
    {
        History::SetUp();
        Db_putval(HIST_ARCHIVE_FIRST, hist_sram_next_pgnum);
        msg = kernel_test::New_message(CODE_HIST_SAMPLES);
        ASSERT_NE(msg, nullptr);
    }
    void TearDown() override
    {
        Release_buffer(msg, 0);
        History::TearDown();
    }
    // LDP 1 at 5 s, word values; n samples from T0.
    void Log_word_samples(int n)
    {
        Make_ldp(1, 1, 1, CREATED);
        for (int i = 0; i < n; ++i) {
            Hist_store_sample(0, T0 + i * 5, 1000 + (i * 173) % 900, 1, 1, 0);
            Hist_start_queued_pages();
        }
    }
    void Request(uint32_t start, uint32_t end, int rate, int32_t created = CREATED, int ldp = 1)
    {
        uint8_t* p = Msg_payload(msg);
        std::memset(p, 0, HIST_PAGE_SIZE);
        put_u32le(p + SREQ_TIME, end);
        put_u32le(p + SREQ_START, start);
        put_u32le(p + SREQ_END, end);
        put_u16le(p + SREQ_LDP, uint16_t(ldp));
        p[SREQ_RATE] = uint8_t(rate);
        p[SREQ_STATE] = 1;
        put_u32le(p + 16, uint32_t(created));
    }
    const uint8_t* Reply() const { return Msg_payload(msg) + HIST_DATA_SIZE; }
    task_msg* msg = nullptr;
};

TEST_F(Trends, AWindowInsideOnePageIsAnsweredWithThatPage)
{
    Log_word_samples(100);
    Request(T0 + 100, T0 + 300, 1);
    Serve_sample_request(msg, 60);
    EXPECT_EQ(Msg_len(msg), HIST_PAGE_SIZE);
    EXPECT_EQ(Reply()[SREQ_STATE], 3) << "the first page has no older one";
    EXPECT_EQ(get_u32le(Reply() + SREQ_START), uint32_t(T0));
    sample_cursor c{};
    Hist_cursor_start(&c, Reply(), Msg_payload(msg), Reply()[SREQ_RATE], 1);
    Hist_cursor_next(T0 + 50, &c);
    EXPECT_EQ(c.value, 1000 + (10 * 173) % 900);
}

TEST_F(Trends, AWindowAcrossPagesIsRecodedUpToItsLimit)
{
    Log_word_samples(2000);  // several archived pages
    const uint32_t end = T0 + 1900 * 5;
    // 60 slots of 30 s fit the 60 values the database interface passes; 61 do not.
    Request(end - 59 * 30, end, 2);
    Serve_sample_request(msg, 60);
    ASSERT_NE(Reply()[SREQ_STATE], 0);
    EXPECT_EQ(get_u32le(Reply() + SREQ_START), end - 59 * 30);
    sample_cursor c{};
    Hist_cursor_start(&c, Reply(), Msg_payload(msg), 2, 1);
    for (int k = 0; k < 60; k += 7) {
        Hist_cursor_next(end - 59 * 30 + uint32_t(k) * 30, &c);
        const int i = (1900 * 5 - (59 - k) * 30) / 5;
        EXPECT_EQ(c.value, 1000 + (i * 173) % 900) << k;
    }
    Request(end - 60 * 30, end, 2);
    Serve_sample_request(msg, 60);
    EXPECT_EQ(Reply()[SREQ_STATE], 0);
}

// Across pages the values are limited by the point's type, whatever the caller allows (300
// here): 256 bytes, 170 words or 102 long values fit the page. A window of exactly that many
// slots of 30 s after its first is refused (state 0); one slot fewer is served.
TEST_F(Trends, AWindowAcrossPagesIsLimitedByTheTypeOfItsValues)
{
    const struct {
        int type;
        int slots;
        bool served;
    } rows[] = {
        {0, 255, true}, {0, 256, false}, {1, 169, true}, {1, 170, false}, {4, 101, true}, {4, 102, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE("type " + std::to_string(r.type) + ", " + std::to_string(r.slots) + " slots");
        TearDown();
        SetUp();
        Make_ldp(1, 1, r.type, CREATED);
        for (int i = 0; i < 2000; ++i) {
            Hist_store_sample(0, T0 + i * 5, i % 200, 1, r.type, 0);
            Hist_start_queued_pages();
        }
        const uint32_t end = T0 + 1990 * 5;
        Request(end - uint32_t(r.slots) * 30, end, 2);
        Serve_sample_request(msg, 300);
        EXPECT_EQ(Reply()[SREQ_STATE] != 0, r.served);
    }
}

TEST_F(Trends, RequestsOfAnotherPointOrCreationAreEmpty)
{
    Log_word_samples(10);
    for (auto [ldp, created] : {std::pair{1, CREATED + 1}, std::pair{2, CREATED}, std::pair{601, CREATED}}) {
        Request(T0, T0 + 20, 1, created, ldp);
        Serve_sample_request(msg, 60);
        EXPECT_EQ(Reply()[SREQ_STATE], 0) << ldp;
        Request(T0, T0 + 20, 1, created, ldp);
        Serve_stats_request(msg);
        EXPECT_EQ(Msg_len(msg), 28);
        EXPECT_EQ(Msg_payload(msg)[SREQ_STATE], 0) << ldp;
    }
}

TEST_F(Trends, StatisticsOfADigitalAndAnAnalogPoint)
{
    Make_ldp(1, 3, 0, CREATED);
    Db_putval(1, hist_ldp_node_type, 1);
    int i = 0;
    for (int32_t v : {0, 1, 1, 0, 1}) Hist_store_sample(0, T0 + 60 * i++, v, 3, 0, 0);
    Request(T0, T0 + 86400, 0);
    Serve_stats_request(msg);
    const uint8_t* p = Msg_payload(msg);
    EXPECT_EQ(int32_t(get_u32le(p + 16)), 3) << "minutes on";
    EXPECT_EQ(int32_t(get_u32le(p + 20)), 600) << "tenths of a percent";
    EXPECT_EQ(int32_t(get_u32le(p + 24)), 2) << "changes to on";

    Make_ldp(2, 1, 2, CREATED);
    Db_putval(2, hist_ldp_node_type, 2);
    i = 0;
    for (int32_t v : {100, -50, SAMPLE_OFFLINE, 250}) Hist_store_sample(1, T0 + 5 * i++, v, 1, 2, 0);
    Request(T0, T0 + 86400, 0, CREATED, 2);
    Serve_stats_request(msg);
    EXPECT_EQ(int32_t(get_u32le(p + 16)), -50);
    EXPECT_EQ(int32_t(get_u32le(p + 20)), 250);
    EXPECT_EQ(int32_t(get_u32le(p + 24)), 100);
}

}  // namespace

namespace {

// A day of on/off samples at 60 s spreads over several pages. A change to on between the last
// value of an older page and the first of the newer one counts like any other: two points that
// alternate in opposite phase cover a page boundary falling on either value.
TEST_F(Trends, DigitalChangesAreCountedAcrossPageBoundaries)
{
    for (int ldp : {1, 2}) {
        Make_ldp(ldp, 3, 0, CREATED);
        Db_putval(1, hist_ldp_node_type, ldp);
    }
    for (int i = 0; i < 1440; ++i) {
        Hist_store_sample(0, T0 + 60 * i, i % 2, 3, 0, 0);
        Hist_store_sample(1, T0 + 60 * i, (i + 1) % 2, 3, 0, 0);
        Hist_start_queued_pages();
    }
    for (int ldp : {1, 2})
        ASSERT_GT(Hdr_first_time(Hist_current_page(ldp) + HIST_DATA_SIZE), uint32_t(T0) + 600) << "several pages";
    const struct {
        int ldp;
        int32_t changes;
    } cases[] = {
        {1, 720},  // 0 1 0 1 ...: every second sample turns on
        {2, 719},  // 1 0 1 0 ...: the first value is no change
    };
    for (const auto& c : cases) {
        Request(T0, T0 + 86400, 0, CREATED, c.ldp);
        Serve_stats_request(msg);
        const uint8_t* p = Msg_payload(msg);
        EXPECT_EQ(int32_t(get_u32le(p + 16)), 720) << "minutes on, point " << c.ldp;
        EXPECT_EQ(int32_t(get_u32le(p + 20)), 500) << "half the time on, point " << c.ldp;
        EXPECT_EQ(int32_t(get_u32le(p + 24)), c.changes) << "point " << c.ldp;
    }
}

}  // namespace

}  // namespace trend_requests_test_file
