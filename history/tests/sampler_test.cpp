// The sampler's slot grid, its catch-up and long gaps, rates, the clock going back, and the
// value reader's choice of source.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Database/pnum.h"
#include "history/hist_cursor.h"
#include "history/hist_sampler.h"
#include "history/hist_store.h"
#include "history/ldp_value.h"
#include "history/tests/history_fixture.h"
#include "kernel/calendar.h"
#include "kernel/message.h"
#include "kernel/task.h"
#include "Database/board_points.h"
#include "Database/db_access.h"
#include "platform/loop.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace sampler_test_file {

namespace {

using history_test::History;

class Sampler : public History {
protected:
    void SetUp() override
    {
        History::SetUp();
        Hist_install();
        Db_putval(5, hist_state);
        Db_putval(1, hist_num_of_ldps);
        // LDP 1 logs a plain parameter every 5 s.
        Make_ldp(1, 1, 1);
        Db_putval(syst_refr_algo_interval, hist_ldp_param_num, 1);
        Db_putval(0xFFFF, hist_samp_rate_1st_ldp, 1);
    }
    static int32_t Now() { return int32_t(Secs_since_1970()); }
};

TEST_F(Sampler, CatchesUpSixSlotsAndCountsALongerPauseAsAGap)
{
    const int64_t last = kernel_test::FIXTURE_START - kernel_test::FIXTURE_START % 5;
    const struct {
        int32_t since_last;
        int32_t first_sample;  // after the last slot; -1: nothing sampled
        int32_t last_sample;
        int long_gaps;
    } cases[] = {{4, -1, -1, 0}, {33, 5, 30, 0}, {35, 35, 35, 1}};
    for (const auto& c : cases) {
        platform::Loop_init(platform::Clock_mode::virtual_time, last + c.since_last);
        Db_putval(0, hist_long_gaps);
        std::memset(Hist_current_page(1), 0, HIST_PAGE_SIZE);
        Hist_set_last_slot_time(int32_t(last));
        Hist_sampler();
        const uint8_t* h = Hist_current_page(1) + HIST_DATA_SIZE;
        EXPECT_EQ(int32_t(Hdr_first_time(h)), c.first_sample < 0 ? 0 : int32_t(last) + c.first_sample) << c.since_last;
        EXPECT_EQ(int32_t(Hdr_last_time(h)), c.last_sample < 0 ? 0 : int32_t(last) + c.last_sample) << c.since_last;
        EXPECT_EQ(Db_getval(hist_long_gaps), c.long_gaps) << c.since_last;
    }
}

TEST_F(Sampler, ARateSamplesOnlyItsOwnSlots)
{
    Db_putval(3, hist_ldp_samp_rate, 1);
    Db_putval(0xFFFF, hist_samp_rate_1st_ldp, 1);
    for (int32_t t = 6000000; t < 6000000 + 300; t += 5) Hist_sample_slot(t);
    const uint8_t* page = Hist_current_page(1);
    EXPECT_EQ(Hdr_first_time(page + HIST_DATA_SIZE), 6000000u);
    EXPECT_EQ(Hdr_last_time(page + HIST_DATA_SIZE), 6000000u + 240);
    // 5, then a run of four more equal samples.
    const uint8_t expected[] = {0x00, 0x05, 0x7D, 0x04, 0x00};
    EXPECT_EQ(0, std::memcmp(page, expected, sizeof expected));
}

TEST_F(Sampler, AClockSetBackCutsThePageBack)
{
    Make_ldp(2, 1, 0);
    int32_t t = 7000000;
    for (int32_t v : {1, 2, 2, 2, 2, 2, 3}) {
        Hist_store_sample(1, t, v, 1, 0, 0);
        t += 5;
    }
    const uint8_t* page = Hist_current_page(2);
    const uint8_t before[] = {1, 1, 0x7D, 4, 1, 0};
    EXPECT_EQ(0, std::memcmp(page, before, sizeof before));
    // Set back into the run of four 2s, after two of its slots: the run keeps two.
    Hist_store_sample(1, 7000000 + 20, 9, 1, 0, 0);
    const uint8_t expected[] = {1, 1, 0x7D, 2, 7, 0};
    EXPECT_EQ(0, std::memcmp(page, expected, sizeof expected));
    EXPECT_EQ(Hdr_last_time(page + HIST_DATA_SIZE), 7000000u + 20);
    sample_cursor c{};
    Hist_cursor_start(&c, page + HIST_DATA_SIZE, page, 1, 0);
    Hist_cursor_next(7000000 + 15, &c);
    EXPECT_EQ(c.value, 2);
    Hist_cursor_next(7000000 + 20, &c);
    EXPECT_EQ(c.value, 9);
    // Set back before the page's first sample: a new page.
    Hist_store_sample(1, 7000000 - 5, 4, 1, 0, 0);
    EXPECT_EQ(Hdr_first_time(page + HIST_DATA_SIZE), 7000000u - 5);
    EXPECT_EQ(page[0], 4);
}

TEST_F(Sampler, TheValueReaderTakesTheSourceOfTheNodeType)
{
    int32_t v = 0;
    uint8_t type = 0, deadband = 0;
    Db_putval(2, hist_ldp_data_type, 1);
    Db_putval(hist_clear_time, hist_ldp_param_num, 1);
    Db_putval(-123, hist_clear_time);
    Hist_read_ldp_value(&v, &type, &deadband, 0);
    EXPECT_EQ(v, -123);
    EXPECT_EQ(deadband, 5);
    Db_putval(7, hist_ldp_data_type, 1);
    Hist_read_ldp_value(&v, &type, &deadband, 0);
    EXPECT_EQ(v, SAMPLE_GAP);
    // A sensor input without an address is off line; nothing is read.
    Db_putval(2, hist_ldp_node_type, 1);
    Db_putval(1, hist_ldp_param_args, 1, 1);
    Hist_read_ldp_value(&v, &type, &deadband, 0);
    EXPECT_EQ(v, SAMPLE_OFFLINE);
}

// The case controllers' history values: each configured node that needs them is asked once per
// scan time (hist_ovl_scan_time minutes of five-second steps), whatever the scan time, also
// with more steps than nodes (9 and 10 minutes: 108 and 120 steps for 99 nodes).
std::vector<int>& Case_requests()
{
    static std::vector<int> nodes;
    return nodes;
}

void Capture_case_request(task_msg* m)
{
    if (Msg_kind(m) == MSG_KIND_DATA && Msg_len(m) == 5 && Msg_payload(m)[4] == 140)
        Case_requests().push_back(Msg_dst(m) & 0xFF);
    Release_buffer(m, 0);
}

TEST_F(Sampler, EveryCaseControllerIsAskedOncePerScanTime)
{
    ASSERT_EQ(Db_putval(255, syst_io_network_status), AOK);
    const int nodes[] = {1, 50, 99};
    for (int k = 0; k < 3; ++k) {
        const int node = nodes[k], b = k + 1;
        ASSERT_EQ(Db_putval(1, dbsy_point_count, 1, 5, node), AOK);
        ASSERT_EQ(Db_putval(b, point_type_rec[4].pnum[4], node), AOK);
        ASSERT_EQ(Db_putval(1, octl_hist_data_request_needed, BPINDEX, b), AOK);
        ASSERT_EQ(Db_putval(0, octl_qrc524_ver, BPINDEX, b), AOK);
    }
    // Node 50's controller sends its values itself (a version that needs no request).
    ASSERT_EQ(Db_putval(4, octl_qrc524_ver, BPINDEX, 2), AOK);
    // The kernel runs the tasks; a stand-in keeps SMON from starting the whole firmware.
    Set_task_entry(sysmnid, [](task_msg* m) { Release_buffer(m, sysmnid); });
    Kernel_start();
    Run_queued_tasks();
    Set_task_entry(iohanid, Capture_case_request);
    for (int minutes : {1, 4, 9, 10}) {
        SCOPED_TRACE(minutes);
        Hist_install();
        ASSERT_EQ(Db_putval(minutes, hist_ovl_scan_time), AOK);
        const int steps = minutes * 12;
        std::vector<int> at_step;  // the steps on which node 99 was asked
        Case_requests().clear();
        for (int step = 0; step < 3 * steps; ++step) {
            const size_t before = Case_requests().size();
            Scan_case_history();
            Run_queued_tasks();
            for (size_t i = before; i < Case_requests().size(); ++i)
                if (Case_requests()[i] == 99) at_step.push_back(step);
        }
        EXPECT_EQ(std::count(Case_requests().begin(), Case_requests().end(), 1), 3);
        EXPECT_EQ(std::count(Case_requests().begin(), Case_requests().end(), 50), 0);
        ASSERT_EQ(at_step.size(), 3u);
        EXPECT_EQ(at_step[1] - at_step[0], steps);
        EXPECT_EQ(at_step[2] - at_step[1], steps);
    }
    EXPECT_EQ(Db_putval(11, hist_ovl_scan_time), VAL) << "the scan time is 1 to 10 minutes";
    EXPECT_EQ(Db_putval(0, hist_ovl_scan_time), VAL);
}

// The answer's five floats, each behind a byte of its own, go to the node's history values;
// an answer cut short is dropped and logged.
TEST_F(Sampler, ACaseControllersAnswerFillsItsHistoryValues)
{
    // Node 17 is case controller 5; node 18 is not configured.
    ASSERT_EQ(Db_putval(5, point_type_rec[4].pnum[4], 17), AOK);
    uint8_t payload[25] = {};
    const float values[5] = {12.5f, -3.0f, 48.2f, 7.5f, 6.0f};
    for (int i = 0; i < 5; ++i) {
        payload[i * 5] = uint8_t(0xA0 + i);
        std::memcpy(payload + 1 + i * 5, &values[i], 4);
    }
    Store_case_history(17, payload, 25);
    const uint16_t targets[5] = {octl_hist_liq_temp, octl_hist_gas_temp, octl_hist_defrost_temp,
                                 octl_hist_super_heat, octl_hist_super_heat_ref};
    for (int i = 0; i < 5; ++i) {
        float v = 0;
        ASSERT_EQ(Db_getf(&v, targets[i], 4, 17), AOK) << i;
        EXPECT_FLOAT_EQ(v, values[i]) << i;
    }
    EXPECT_FLOAT_EQ(Db_getfval(octl_hist_liq_temp, BPINDEX, 5), 12.5f);
    payload[1] = payload[2] = payload[3] = payload[4] = 0;
    Store_case_history(17, payload, 24);
    EXPECT_FLOAT_EQ(Db_getfval(octl_hist_liq_temp, BPINDEX, 5), 12.5f) << "a short answer stores nothing";
    EXPECT_EQ(kernel_test::Log_count("ERROR: case history answer of node 17 dropped (24 bytes)"), 1);
}

// The time since the last slot is counted in its class: exactly 5 s, then up to 10, 15, 20,
// 25, 30, 45, 60, 120, 180, 240, 300, 900, 1800 and 3600 s, then above; a pause longer than
// 36000 s is not counted.
TEST_F(Sampler, TheTimeBetweenSlotsIsCountedByItsClass)
{
    const struct {
        uint32_t elapsed;
        int cls;  // element of the counters, from 1; 0: nothing counted
    } cases[] = {{5, 1},     {6, 2},     {10, 2},     {11, 3},     {30, 6},     {31, 7},     {45, 7},
                 {46, 8},    {60, 8},    {61, 9},     {300, 12},   {301, 13},   {3600, 15},  {3601, 16},
                 {36000, 16}, {36001, 0}};
    for (const auto& c : cases) {
        Hist_reset_interval_stats(1000);
        Hist_count_interval(c.elapsed, 2000);
        for (int k = 1; k <= 16; ++k)
            EXPECT_EQ(Db_getval(hist_elapsed_times, k), k == c.cls ? 1 : 0) << c.elapsed << " s, class " << k;
        EXPECT_EQ(Db_getval(hist_most_recent_time), c.cls ? 2000 : 1000) << c.elapsed;
    }
}

// A value that needs an absolute write stays on the page while its room is left: 2 bytes for
// on/off values, 3 for words, 5 for the others (a no-data value is held to the same room though
// it takes one byte); a difference takes one byte and fits while any is left. A value that
// does not fit is archived with the page and starts the next one.
TEST_F(Sampler, AValueStaysOnThePageWhileItsRoomIsLeft)
{
    constexpr int32_t T = 8000000;
    const struct {
        int type;
        int fill;
        int32_t value;  // the page's first value is 1000
        bool new_page;
    } cases[] = {
        {0, 510, 1200, false}, {0, 511, 1200, true},                     // absolute byte value
        {1, 509, 1200, false}, {1, 510, 1200, true},                     // absolute word
        {4, 507, 1200, false}, {4, 508, 1200, true},                     // absolute long
        {4, 508, SAMPLE_OFFLINE, true}, {1, 509, SAMPLE_OFFLINE, false},  // no-data code
        {1, 511, 1010, false}, {1, 512, 1010, true},                     // difference
    };
    for (const auto& c : cases) {
        Make_ldp(1, 1, c.type);
        Hist_start_page(0, 1000, c.type, T, 0xFFFF);
        page_state s = Hist_page_state(0);
        s.fill = uint16_t(c.fill);
        Hist_set_page_state(0, s);
        Hist_store_sample(0, T + 5, c.value, 1, c.type, 0);
        Hist_start_queued_pages();
        const uint8_t* h = Hist_current_page(1) + HIST_DATA_SIZE;
        EXPECT_EQ(int32_t(Hdr_first_time(h)), c.new_page ? T + 5 : T) << "type " << c.type << " fill " << c.fill;
        EXPECT_EQ(int32_t(Hdr_last_time(h)), T + 5) << "type " << c.type << " fill " << c.fill;
    }
}

}  // namespace

}  // namespace sampler_test_file
