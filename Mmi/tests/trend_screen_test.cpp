// The history screens in the running firmware: the trend slots ask the controller's database
// interface for samples (900) and statistics (901), take its replies and show them, in
// virtual time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/history.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "history/hist_cursor.h"
#include "history/hist_sampler.h"
#include "history/hist_store.h"
#include "history/trend_requests.h"
#include "ids/screens.h"
#include "kernel/calendar.h"
#include "kernel/message.h"
#include "kernel/router.h"
#include "kernel/task.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace trend_screen_test_file {

namespace {

namespace fs = std::filesystem;

constexpr int32_t CREATED = 1000000;
constexpr int RATE_60S = 3;

class Trend_screens : public ui_test::Ui_task_fixture {
protected:
    void SetUp() override
    {
        old_cwd = fs::current_path();
        char tmpl[] = "/tmp/win38_trends_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        top = tmpl;
        fs::create_directories(top / "run" / "38");
        fs::current_path(top / "run" / "38");
        Ui_task_fixture::SetUp();
        captured.clear();
    }
    void TearDown() override
    {
        Ui_task_fixture::TearDown();
        fs::current_path(old_cwd);
        fs::remove_all(top);
    }

    static int32_t Now() { return int32_t(Secs_since_1970()); }
    // The value logged at slot time t.
    static int32_t Value(int32_t t) { return 200 + (t / 60) % 97; }

    // LDP ldp logs a point at 60 s from an hour ago up to the present, into its current page.
    static void Log_point(int ldp, int node_type)
    {
        Db_putval(CREATED, hist_ldp_create_time, ldp);
        Db_putval(RATE_60S, hist_ldp_samp_rate, ldp);
        Db_putval(1, hist_ldp_data_type, ldp);
        Db_putval(node_type, hist_ldp_node_type, ldp);
        const int32_t last = Now() - Now() % 60;
        for (int32_t t = last - 3600; t <= last; t += 60) {
            Hist_store_sample(ldp - 1, t, Value(t), RATE_60S, 1, 0);
            Hist_start_queued_pages();
        }
    }
    static int32_t Sample(int slot, int i) { return Db_getval(hist_disp_sample_buf, slot, i + 1); }
    static void Show(int slot, int ldp) { Db_putval(ldp, hist_disp_dp, slot, 1); }

    // Requests to the database interface are kept instead of answered.
    static std::vector<std::vector<uint8_t>> captured;
    static void Capture(task_msg* msg)
    {
        captured.emplace_back(msg->bytes, msg->bytes + TASK_MSG_SIZE);
        Release_buffer(msg, 200);
    }
    // Answers a kept request as the database interface would, back to the user interface.
    static void Answer(const std::vector<uint8_t>& request)
    {
        task_msg* msg = kernel_test::New_message();
        ASSERT_NE(msg, nullptr);
        std::memcpy(msg->bytes, request.data(), TASK_MSG_SIZE);
        if (Msg_code(msg) == CODE_HIST_SAMPLES) Serve_sample_request(msg, 60);
        else Serve_stats_request(msg);
        const uint16_t src = Msg_src(msg);
        Msg_set_src(msg, Msg_dst(msg));
        Msg_set_dst(msg, src);
        Route_message(msg);
        Run_queued_tasks();
    }

    fs::path old_cwd, top;
};

std::vector<std::vector<uint8_t>> Trend_screens::captured;

TEST_F(Trend_screens, TheGraphScreenFetchesItsSamplesFromTheController)
{
    Log_point(1, 2);
    Show(1, 1);
    Go_to_screen(SCN_10_0502);
    ASSERT_EQ(Run("advance 2\n"), 0);

    // 30 samples of 60 s ending at the present minus 5 s, each the last logged slot before it.
    const int32_t start = Db_getval(hist_disp_start_time);
    EXPECT_EQ(start % 60, 0) << "the window starts on the grid of its interval";
    EXPECT_GT(start + 29 * 60, Now() - 2 - 5 - 60) << "the window ends in the last minute before the present less 5 s";
    EXPECT_LE(start + 29 * 60, Now() - 5);
    for (int i = 0; i < 30; ++i) {
        const int32_t t = start + i * 60;
        EXPECT_EQ(Sample(1, i), Value(t - t % 60)) << i;
    }
    EXPECT_EQ(Sample(2, 0), SAMPLE_INVALID) << "an empty slot";
    EXPECT_EQ(Row(23).find("Reading history data"), std::string::npos) << "the message line is cleared";
}

TEST_F(Trend_screens, AnOlderReplyIsIgnoredAndANewerOneTaken)
{
    Log_point(1, 2);
    Show(5, 1);
    ASSERT_TRUE(Set_task_entry(dbintid, Capture));
    Go_to_screen(SCN_10_0502);
    Refresh_screen();
    ASSERT_EQ(captured.size(), 1u);
    EXPECT_EQ(Row(23).find("Reading history data"), 0u) << Row(23);
    const int first_seq = captured[0][MSG_OFS_SEQ];
    EXPECT_EQ(first_seq / 10, 4) << "slot 5 asks with sequence 40 to 49";

    // A second retrieval while the first waits: the request goes out on the history timer.
    Retrieve_samples();
    EXPECT_EQ(captured.size(), 1u);
    ASSERT_EQ(Run("advance 1\n"), 0);
    ASSERT_EQ(captured.size(), 2u);
    EXPECT_EQ(captured[1][MSG_OFS_SEQ], (first_seq + 1) % 10 + 40);

    Answer(captured[0]);
    EXPECT_EQ(Sample(5, 0), SAMPLE_PENDING) << "the older reply is dropped";
    Answer(captured[1]);
    const int32_t start = Db_getval(hist_disp_start_time);
    EXPECT_EQ(Sample(5, 0), Value(start - start % 60));
}

TEST_F(Trend_screens, AMalformedReplyEndsEveryWaitingSlot)
{
    Log_point(1, 2);
    Show(1, 1);
    Show(2, 1);
    ASSERT_TRUE(Set_task_entry(dbintid, Capture));
    Go_to_screen(SCN_10_0502);
    Refresh_screen();
    ASSERT_EQ(captured.size(), 2u);
    task_msg* msg = kernel_test::New_message(CODE_HIST_SAMPLES);
    ASSERT_NE(msg, nullptr);
    std::memcpy(msg->bytes, captured[0].data(), TASK_MSG_SIZE);
    Msg_set_len(msg, 20);  // a reply is a whole page
    EXPECT_EQ(Receive_samples(msg), 3);
    Release_buffer(msg, 0);
    for (int slot : {1, 2})
        for (int i : {0, 29, 59}) EXPECT_EQ(Sample(slot, i), SAMPLE_GAP) << slot << " " << i;
    Refresh_screen();
    EXPECT_EQ(Row(23).find("Operation Failed"), 0u) << Row(23);
}

TEST_F(Trend_screens, StatisticsOfADayComeBackIntoTheSlots)
{
    // An on/off point: off, on, on, off, on at 60 s.
    Db_putval(CREATED, hist_ldp_create_time, 1);
    Db_putval(RATE_60S, hist_ldp_samp_rate, 1);
    Db_putval(0, hist_ldp_data_type, 1);
    Db_putval(1, hist_ldp_node_type, 1);
    const int32_t t0 = Now() - Now() % 60 - 600;
    int i = 0;
    for (int32_t v : {0, 1, 1, 0, 1}) Hist_store_sample(0, t0 + 60 * i++, v, RATE_60S, 0, 0);
    Show(1, 1);
    Db_putval(t0, hist_disp_start_time);
    Go_to_screen(SCN_10_0100);
    ASSERT_EQ(Run("advance 1\n"), 0);
    EXPECT_EQ(Sample(1, 0), 3) << "minutes on";
    EXPECT_EQ(Sample(1, 1), 600) << "tenths of a percent on";
    EXPECT_EQ(Sample(1, 2), 2) << "changes to on";
    EXPECT_EQ(Sample(2, 0), SAMPLE_INVALID) << "an empty slot";
}

TEST_F(Trend_screens, FollowingThePresentMovesTheWindow)
{
    Log_point(1, 2);
    Show(1, 1);
    Db_putval(1, hist_disp_sampling_realtime);
    Go_to_screen(SCN_10_0502);
    ASSERT_EQ(Run("advance 2\n"), 0);
    const int32_t before = Db_getval(hist_disp_start_time);
    ASSERT_EQ(Run("advance 60\n"), 0);
    EXPECT_EQ(Db_getval(hist_disp_start_time), before + 60) << "a new slot of the grid restarts the window";
    Db_putval(0, hist_disp_sampling_realtime);
    ASSERT_EQ(Run("advance 60\n"), 0);
    EXPECT_EQ(Db_getval(hist_disp_start_time), before + 60) << "a fixed window stays";
}

TEST_F(Trend_screens, DisplaySettingsKeepTheirGrid)
{
    struct {
        uint16_t pnum;
        int32_t written;
        int32_t start, min, max;  // after the write
    } cases[] = {
        {hist_disp_start_time, 1000007, 999960, 0, 10},    // rate 60 s
        {hist_disp_graph_min, 47, 0, 40, 50},              // the axis keeps a span of 10
        {hist_disp_graph_max, 125, 0, 40, 120},
        {hist_disp_graph_max, 33, 0, 20, 30},
        {hist_disp_graph_min, -47, 0, -40, 30},
    };
    Db_putval(0, hist_disp_graph_min);
    Db_putval(10, hist_disp_graph_max);
    for (auto c : cases) {
        Db_putval(0, hist_disp_start_time);
        Db_putval(c.written, c.pnum);
        EXPECT_EQ(Db_getval(hist_disp_start_time), c.start) << c.written;
        EXPECT_EQ(Db_getval(hist_disp_graph_min), c.min) << c.written;
        EXPECT_EQ(Db_getval(hist_disp_graph_max), c.max) << c.written;
    }
}

}  // namespace

}  // namespace trend_screen_test_file
