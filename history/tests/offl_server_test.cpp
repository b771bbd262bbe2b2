// The logged-point server: directory (920/921) and page (922/923) requests answered byte for
// byte in the request's own buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Database/board_points.h"
#include "Database/pnum.h"
#include "history/hist_cursor.h"
#include "history/hist_sampler.h"
#include "history/hist_store.h"
#include "history/offl_server.h"
#include "history/tests/history_fixture.h"
#include "kernel/message.h"
#include "kernel/system.h"
#include "kernel/task.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace offl_server_test_file {

namespace {

using history_test::History;

constexpr int32_t T0 = 1700000040;
constexpr int32_t CREATED = 1000000;
constexpr int UNIT = 1;
constexpr int ASKER = 215;  // the task the answers go back to (BOOL stands in)

struct answer {
    uint16_t code = 0, src = 0, dst = 0, len = 0;
    uint8_t option = 0xFF;
    std::vector<uint8_t> payload;
};
answer last;
int answers = 0;

void Capture(task_msg* msg)
{
    ++answers;
    last.code = Msg_code(msg);
    last.src = Msg_src(msg);
    last.dst = Msg_dst(msg);
    last.len = Msg_len(msg);
    last.option = Msg_rc(msg);
    last.payload.assign(Msg_payload(msg), Msg_payload(msg) + TASK_MSG_MAX_PAYLOAD);
    Release_buffer(msg, ASKER);
}

class Offl : public History {
protected:
    void SetUp() override
    {
        History::SetUp();
        this_unit_addr = UNIT;
        Db_putval(HIST_ARCHIVE_FIRST, hist_sram_next_pgnum);
        Offl_install();
        ASSERT_TRUE(Set_task_entry(boolid, Capture));
        Kernel_start();
        answers = 0;
        last = {};
    }
    void TearDown() override
    {
        this_unit_addr = 0;
        History::TearDown();
    }
    // An analog LDP at 5 s of board point bpidx, with n word samples from T0.
    static void Analog_ldp(int ldp, int bpidx, int n, const char* name)
    {
        Make_ldp(ldp, 1, 1, CREATED + ldp);
        Db_putval(2, hist_ldp_node_type, ldp);
        Db_putval(18, hist_ldp_param_type, ldp);
        Db_putval(anlg_current_value, hist_ldp_param_num, ldp);
        Db_putval(bpidx, hist_ldp_param_args, ldp, 1);
        Db_puts(name, anlg_name, BPINDEX, bpidx);
        for (int i = 0; i < n; ++i) {
            Hist_store_sample(ldp - 1, T0 + 5 * i, 400 + (i * 37) % 300, 1, 1, 0);
            Hist_start_queued_pages();
        }
    }
    // Sends a request to OFFL from the asking task and runs it; the answer is in `last`.
    static void Ask(uint16_t code, const std::vector<uint8_t>& payload, uint16_t kind = MSG_KIND_DATA)
    {
        task_msg* msg = kernel_test::New_message(code, kind);
        ASSERT_NE(msg, nullptr);
        Msg_set_src(msg, uint16_t(UNIT * 256 + ASKER));
        Msg_set_dst(msg, uint16_t(UNIT * 256 + 214));
        Msg_set_rc(msg, 1);
        Msg_set_len(msg, uint16_t(payload.size()));
        std::copy(payload.begin(), payload.end(), Msg_payload(msg));
        Offl_task(msg);
        Run_queued_tasks();
    }
    static std::vector<uint8_t> Page_request(uint32_t start, uint32_t end, int ldp, int from = HIST_CURRENT_PAGE)
    {
        std::vector<uint8_t> p(16, 0);
        put_u32le(p.data() + 4, start);
        put_u32le(p.data() + 8, end);
        put_u16le(p.data() + 12, uint16_t(ldp));
        put_u16le(p.data() + 14, uint16_t(from));
        return p;
    }
    // The LDP numbers of the records of a directory answer.
    static std::vector<int> Records()
    {
        std::vector<int> ldps;
        for (int at = 0; at < last.len;) {
            ldps.push_back(get_u16le(last.payload.data() + at + 8));
            at += LDP_DIR_FIXED + int(std::strlen(reinterpret_cast<const char*>(last.payload.data() + at + 20))) + 1;
        }
        return ldps;
    }
};

TEST_F(Offl, DirectoryRecordIsLaidOutByteForByte)
{
    // Board 12, sub-board 3, point 5 of the I/O expansion form.
    Db_putval(0, point_type_rec[2].pnum[0], BPINDEX, 7);
    Db_putval(5312, point_type_rec[2].pnum[0], BPINDEX, 7);
    Analog_ldp(1, 7, 20, "Walk-in 3");
    Ask(CODE_LDP_DIRECTORY, {});
    ASSERT_EQ(answers, 1);
    EXPECT_EQ(last.code, CODE_LDP_DIRECTORY_REPLY);
    EXPECT_EQ(last.src, UNIT * 256 + 214);
    EXPECT_EQ(last.dst, UNIT * 256 + ASKER);
    EXPECT_EQ(last.option, 0);
    ASSERT_EQ(last.len, 30) << "20 fixed bytes and \"Walk-in 3\" with its zero";
    const std::vector<uint8_t> expected = {
        0x28, 0xF1, 0x53, 0x65,  // oldest sample T0
        0x87, 0xF1, 0x53, 0x65,  // last sample T0 + 95
        1,    0,                 // LDP 1
        2,    1,    18,   1,     // node type, data type, parameter type, rate
        5,    12,   0,    3,     // point, board, 0, sub-board
        0,    0,                 // item code of a sensor input, 0
        'W',  'a',  'l',  'k',  '-', 'i', 'n', ' ', '3', 0};
    EXPECT_EQ(std::vector<uint8_t>(last.payload.begin(), last.payload.begin() + 30), expected);
}

TEST_F(Offl, DirectoryListsSampledPointsAfterTheNamedOne)
{
    Analog_ldp(1, 7, 3, "A");
    Analog_ldp(2, 8, 3, "B");
    Make_ldp(3, 1, 1, CREATED);  // never sampled: its current page is not set up
    Analog_ldp(5, 9, 3, "C");
    Ask(CODE_LDP_DIRECTORY, {});
    EXPECT_EQ(Records(), (std::vector<int>{1, 2, 5}));
    Ask(CODE_LDP_DIRECTORY, {2, 0});
    EXPECT_EQ(Records(), (std::vector<int>{5}));
    Ask(CODE_LDP_DIRECTORY, {0x58, 0x02});  // after 600: nothing
    EXPECT_EQ(last.len, 0);
}

TEST_F(Offl, DirectoryStopsAfterTheRecordBeyond480Bytes)
{
    const struct {
        const char* name;
        size_t records;  // records in the first reply
        int size;        // bytes of one record
    } cases[] = {
        {"Probe 1234", 16, 31},  // 15 records are 465 bytes, the 16th takes the length to 496
        {"Probe 123", 17, 30},   // 16 records are exactly 480 bytes: not above, so a 17th follows
    };
    for (const auto& c : cases) {
        for (int ldp = 1; ldp <= 40; ++ldp) Analog_ldp(ldp, ldp, 1, c.name);
        Ask(CODE_LDP_DIRECTORY, {});
        const std::vector<int> first = Records();
        ASSERT_EQ(first.size(), c.records) << c.name;
        EXPECT_EQ(last.len, int(c.records) * c.size) << c.name;
        Ask(CODE_LDP_DIRECTORY, {uint8_t(first.back()), 0});
        EXPECT_EQ(Records().front(), int(c.records) + 1) << c.name;
    }
}

TEST_F(Offl, ItemCodesByNodeType)
{
    struct {
        int node;
        uint16_t pnum;
        int arg;
        uint8_t code;
    } cases[] = {
        {4, octl_hist_liq_temp, 0, 5},   {4, octl_regulator_status, 0, 8}, {4, octl_name, 0, 0},
        {5, octl_rtc_current_value, 3, 11}, {5, octl_rtc_current_value, 10, 7}, {5, octl_rtc_current_value, 16, 4},
        {5, octl_rtc_current_value, 19, 19}, {5, octl_rtc_current_value, 21, 0}, {6, octl_emon_acc_kwh_daily, 0, 3},
        {7, octl_name, 42, 42},          {8, octl_vfx_drv_current_in, 0, 3}, {9, octl_bitz_oil_valve, 0, 4},
        {11, octl_dm_current_value, 5, 14}, {11, octl_dm_current_value, 10, 4}, {11, octl_dm_current_value, 16, 3},
        {11, octl_dm_current_value, 17, 0}, {12, hvac_ct_nvotemps, 44, 44}, {12, hvac_ct_nvotemps, 45, 0},
        {13, octl_dc_status, 8, 15},     {13, octl_dc_status, 9, 14},      {13, octl_dc_system_temps, 13, 4},
        {13, octl_dc_input_val1, 26, 8}, {13, octl_dc_input_val1, 27, 0},  {2, anlg_current_value, 1, 0},
    };
    for (auto c : cases) {
        Db_putval(c.node, hist_ldp_node_type, 10);
        Db_putval(c.pnum, hist_ldp_param_num, 10);
        Db_putval(c.arg, hist_ldp_param_args, 10, 2);
        EXPECT_EQ(Offl_item_code(9), c.code) << "node " << c.node << " pnum " << c.pnum << " arg " << c.arg;
    }
    EXPECT_EQ(Offl_item_code(-1), 0);
    EXPECT_EQ(Offl_item_code(600), 0);
}

TEST_F(Offl, PageRequests)
{
    Analog_ldp(1, 7, 2000, "A");  // several archived pages
    const uint32_t end = T0 + 1999 * 5;

    // The current page holds the window's end.
    Ask(CODE_LDP_PAGE, Page_request(end - 100, end, 1));
    ASSERT_EQ(last.code, CODE_LDP_PAGE_REPLY);
    ASSERT_EQ(last.len, HIST_PAGE_SIZE);
    const uint8_t* h = last.payload.data() + HIST_DATA_SIZE;
    EXPECT_EQ(Hdr_ldp(h), 1);
    EXPECT_EQ(Hdr_last_time(h), end);
    EXPECT_TRUE(Is_archive_page(Hdr_previous(h))) << "an older page of the point is linked";
    const int previous = Hdr_previous(h);

    // A window that starts after the last sample still gets the current page while it starts
    // within one interval (5 s) of it: that sample is the value at the window's start.
    for (const auto& [after, found] : {std::pair{0u, true}, std::pair{4u, true}, std::pair{5u, false}}) {
        Ask(CODE_LDP_PAGE, Page_request(end + after, end + after + 100, 1));
        ASSERT_EQ(last.code, CODE_LDP_PAGE_REPLY);
        EXPECT_EQ(last.len, found ? HIST_PAGE_SIZE : 2) << "a window from " << after << " s after the last sample";
    }

    // Following the link back to the oldest page: its link is cut.
    int page = previous, oldest = 0;
    for (int guard = 0; guard < 100 && page != 0xFFFF; ++guard) {
        oldest = page;
        Ask(CODE_LDP_PAGE, Page_request(T0, T0, 1, page));
        ASSERT_EQ(last.len, HIST_PAGE_SIZE);
        page = Hdr_previous(last.payload.data() + HIST_DATA_SIZE);
    }
    EXPECT_EQ(Hdr_first_time(last.payload.data() + HIST_DATA_SIZE), uint32_t(T0));
    EXPECT_TRUE(Is_archive_page(oldest));

    // A window before the point's oldest page, an unknown point, a point without pages.
    Make_ldp(3, 1, 1, CREATED);
    for (auto [ldp, at] : {std::pair{1, T0 - 100}, std::pair{2, T0 + 100}, std::pair{3, T0 + 100},
                           std::pair{601, T0 + 100}}) {
        Ask(CODE_LDP_PAGE, Page_request(uint32_t(at) - 50, uint32_t(at), ldp));
        EXPECT_EQ(last.len, 2) << ldp;
        EXPECT_EQ(get_u16le(last.payload.data()), ldp);
    }
}

// The previous page of a found page is kept only while it is an older page of the same point:
// its header (in the archive's headers) names the same LDP and creation time, and both its
// first and its last sample time lie before the found page's first sample time.
TEST_F(Offl, ThePreviousPageIsKeptOnlyWhileItIsOlder)
{
    Analog_ldp(1, 7, 2000, "A");
    const uint32_t end = T0 + 1999 * 5;
    Ask(CODE_LDP_PAGE, Page_request(end - 100, end, 1));
    ASSERT_EQ(last.len, HIST_PAGE_SIZE);
    const uint8_t* h = last.payload.data() + HIST_DATA_SIZE;
    const int previous = Hdr_previous(h);
    ASSERT_TRUE(Is_archive_page(previous));
    const uint32_t first = Hdr_first_time(h);
    uint8_t* older = Hist_archead_area() + size_t(previous - HIST_ARCHIVE_FIRST) * HIST_HEADER_SIZE;
    uint8_t kept[HIST_HEADER_SIZE];
    std::memcpy(kept, older, sizeof kept);
    const int32_t created = Hdr_create_time(kept);
    const struct {
        const char* name;
        int32_t create_time;
        uint32_t older_first, older_last;
        uint16_t ldp;
        bool linked;
    } cases[] = {
        {"both times one second before", created, first - 1, first - 1, 1, true},
        {"its last sample at this page's first", created, first - 100, first, 1, false},
        {"its first sample at this page's first", created, first, first - 1, 1, false},
        {"another point's page", created, first - 100, first - 1, 2, false},
        {"a page of the point's earlier life", created + 1, first - 100, first - 1, 1, false},
    };
    for (const auto& c : cases) {
        Hdr_set(older, c.create_time, c.older_first, c.older_last, c.ldp, Hdr_previous(kept));
        Ask(CODE_LDP_PAGE, Page_request(end - 100, end, 1));
        ASSERT_EQ(last.len, HIST_PAGE_SIZE) << c.name;
        EXPECT_EQ(Hdr_previous(last.payload.data() + HIST_DATA_SIZE), c.linked ? previous : 0xFFFF) << c.name;
    }
    std::memcpy(older, kept, sizeof kept);
}

TEST_F(Offl, OtherMessagesAreReleasedUnanswered)
{
    Analog_ldp(1, 7, 3, "A");
    Ask(921, {});
    Ask(CODE_LDP_DIRECTORY, {}, MSG_KIND_TIMER);
    EXPECT_EQ(answers, 0);
    Ask(CODE_LDP_PAGE, {1, 2, 3});
    EXPECT_EQ(answers, 0) << "a page request shorter than its 16 bytes";
    EXPECT_EQ(Log_count("ERROR: OFFL: page request of 3 bytes"), 1);
}

}  // namespace

}  // namespace offl_server_test_file
