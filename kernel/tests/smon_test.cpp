// The start-up and supervision task SMON in virtual time: the order in which the start-up
// starts the tasks in controller and gateway mode (recorded by entries that stand in for the
// tasks), the control-task start 860 and the rescan request 861 with its answer to IOID, the
// one-second supervision tick with its daylight-saving check every fifth second, the serial
// restart, and the user interface's second start that waits for its first.
#include "kernel/smon.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Database/db_access.h"
#include "Mmi/mmi_task.h"
#include "history/hist_store.h"
#include "history/tests/test_db_folder.h"
#include "kernel/calendar.h"
#include "kernel/message.h"
#include "kernel/rtim.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "kernel/tests/kernel_fixture.h"
#include "kernel/timer.h"
#include "text/phrases.h"
#include "platform/files.h"
#include "platform/loop.h"
#include "platform/winsock.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace smon_test_file {

namespace {

using kernel_test::Local_seconds_of;

// One message as a stand-in task received it.
struct delivery {
    int task;
    uint16_t kind, code, src, dst;
    uint8_t seq, rc, priority, link_class;
    uint16_t len;
    uint8_t byte0;
    uint8_t clock[CLOCK_MSG_SIZE];  // the first payload bytes
    bool db_ready;    // ok_to_access_db at that moment
    uint8_t bootup;   // system_bootup at that moment
};
std::vector<delivery> deliveries;

void Record(task_msg* m)
{
    const int id = task_stack[0].task_index + TASK_ID_FIRST - 1;
    delivery d{id, Msg_kind(m), Msg_code(m), Msg_src(m), Msg_dst(m), Msg_seq(m), Msg_rc(m),
               Msg_priority(m), Msg_link_class(m), Msg_len(m), Msg_payload(m)[0], {},
               ok_to_access_db, system_bootup};
    std::memcpy(d.clock, Msg_payload(m), sizeof d.clock);
    deliveries.push_back(d);
    if (id == mmiid) Mmit_task(m);
    else Release_buffer(m, id);
}

// MMIT that never finishes its first start.
void Record_mmi_stuck(task_msg* m)
{
    deliveries.push_back({int(mmiid), Msg_kind(m), 0, 0, 0, 0, 0, 0, 0, 0, 0, {}, false, 0});
    Release_buffer(m, mmiid);
}

std::vector<int> Started_tasks()
{
    std::vector<int> ids;
    for (const delivery& d : deliveries)
        if (d.kind == MSG_KIND_START) ids.push_back(d.task);
    return ids;
}

std::vector<delivery> Deliveries_to(int task)
{
    std::vector<delivery> out;
    for (const delivery& d : deliveries)
        if (d.task == task) out.push_back(d);
    return out;
}

class Smon_test : public kernel_test::Kernel_fixture {
protected:
    void SetUp() override
    {
        Kernel_fixture::SetUp();
        // The user interface's start opens the history files in the database folder: the
        // test's own.
        ASSERT_TRUE(db_folder.Enter("win38_smon"));
        deliveries.clear();
        Init_timer_slots();
        platform::Reset_socket_startup();
        this_unit_addr = 1;
        this_38_addr = 1;
        this_38_connport = 0;
        rs485_or_eth485 = 0;
        Mmi_install();
        Smon_install();
        // Every task SMON starts is replaced by a recorder (MMIT's also counts its phases).
        for (int32_t id : {alarmid, mmiid, iohanid, rtcid, dbintid, modemid, pchanid, histid,
                           offldid, marvlid, refriid, hvacid, lightid})
            Set_task_entry(id, Record);
    }

    void TearDown() override
    {
        platform::Reset_socket_startup();
        this_unit_addr = this_38_addr = this_38_connport = 0;
        Kernel_fixture::TearDown();
        db_folder.Leave();
    }

    test_db::Folder db_folder;

    // Starts the kernel with SMON in place but without running its start-up, so that a test
    // can send it single messages.
    static void Start_kernel_quietly()
    {
        Set_task_entry(sysmnid, Record);
        Kernel_start();
        deliveries.clear();
        Set_task_entry(sysmnid, Smon_task);
    }

    static void Send_to_smon(uint16_t code, int len, uint8_t byte0, uint16_t dst, uint8_t rc = 0)
    {
        task_msg* m = kernel_test::New_message(code);
        ASSERT_NE(m, nullptr);
        Msg_set_dst(m, dst);
        Msg_set_rc(m, rc);
        Msg_set_len(m, uint16_t(len));
        Msg_payload(m)[0] = byte0;
        ajsend(sysmnid, 0, &m);
    }

    static uint16_t Smon_addr() { return uint16_t(this_unit_addr * 256 + sysmnid); }
};

TEST_F(Smon_test, ControllerStartupStartsTasksInOrderAroundTheDatabase)
{
    Kernel_start();

    const std::vector<int> expected = {alarmid, mmiid,   iohanid, rtcid,   dbintid,
                                       modemid, alarmid, pchanid, histid,  offldid,
                                       mmiid,   marvlid, iohanid, rtcid};
    EXPECT_EQ(Started_tasks(), expected);
    // The database start-up lies between the first IOID start and the first RTIM start. (The
    // start may also report alarms, such as a missing device library; only starts count here.)
    std::vector<delivery> starts;
    for (const delivery& d : deliveries)
        if (d.kind == MSG_KIND_START) starts.push_back(d);
    ASSERT_EQ(starts.size(), expected.size());
    EXPECT_FALSE(starts[2].db_ready);
    EXPECT_TRUE(starts[3].db_ready);
    for (const delivery& d : starts) {
        EXPECT_EQ(d.bootup, 1) << d.task;
        EXPECT_EQ(d.src, Smon_addr());
        EXPECT_EQ(d.seq, 13);
        EXPECT_EQ(d.priority, 2);
        EXPECT_EQ(d.len, 1);
        EXPECT_EQ(d.byte0, this_unit_addr);
    }
    EXPECT_EQ(mmi_init_counter, 2);
    EXPECT_EQ(system_bootup, 0);
    EXPECT_EQ(is_database, 1);
    EXPECT_EQ(sysmon_stroking_wdog, 1);
    EXPECT_EQ(rs485_or_eth485, 1);
    EXPECT_TRUE(Smon_started());
    const smon_view s = Smon_state();
    ASSERT_NE(s.timer_id, 0);
    EXPECT_EQ(Timer_remaining(s.timer_id), 10);
    EXPECT_EQ(platform::Socket_startup_calls(), 1);
    EXPECT_EQ(platform::Socket_startup_version(), 0x0202);
    EXPECT_EQ(Log_count("ERROR: Fail to enable win socket"), 0);
}

TEST_F(Smon_test, SocketFailureIsLoggedAndTheStartGoesOn)
{
    platform::Set_socket_startup_failure(10091);
    Kernel_start();
    EXPECT_EQ(Log_count("ERROR: Fail to enable win socket\n"), 1);
    EXPECT_TRUE(Smon_started());
    EXPECT_NE(Smon_state().timer_id, 0);
}

TEST_F(Smon_test, GatewayStartupStartsUserInterfaceAndLinkThenAsksToConnect)
{
    unit_type = UNIT_GATEWAY;
    this_unit_addr = 101;  // the gateway of controller 1
    this_38_addr = 1;

    Kernel_start();

    // MMIT, the database interface, then the connect request, which leaves over the serial
    // link task toward the controller's DBIF.
    ASSERT_EQ(deliveries.size(), 3u);
    EXPECT_EQ(deliveries[0].task, mmiid);
    EXPECT_EQ(deliveries[1].task, dbintid);
    const delivery& c = deliveries[2];
    EXPECT_EQ(c.task, pchanid);
    EXPECT_EQ(c.kind, MSG_KIND_DATA);
    EXPECT_EQ(c.code, 821);
    EXPECT_EQ(c.src, 101 * 256 + sysmnid);
    EXPECT_EQ(c.dst, 1 * 256 + dbintid);
    EXPECT_EQ(c.rc, 2);
    EXPECT_EQ(c.seq, 0);
    EXPECT_EQ(c.len, 4);
    EXPECT_TRUE(Smon_started());
    EXPECT_EQ(Smon_state().timer_id, 0);
    EXPECT_EQ(is_database, 0);
    EXPECT_EQ(platform::Socket_startup_calls(), 0);
}

TEST_F(Smon_test, StartControlTasksOnlyOnceUntilRescanClearsTheMark)
{
    Start_kernel_quietly();
    const std::vector<int> control = {refriid, hvacid, lightid};

    Send_to_smon(860, 0, 0, Smon_addr());
    EXPECT_EQ(Started_tasks(), control);
    EXPECT_EQ(Smon_state().control_tasks_started, 1);

    deliveries.clear();
    Send_to_smon(860, 0, 0, Smon_addr());
    EXPECT_TRUE(deliveries.empty());

    // Not addressed to SMON, or returned undelivered: released unread.
    Smon_install();
    Set_task_entry(sysmnid, Smon_task);
    Send_to_smon(860, 0, 0, uint16_t(2 * 256 + sysmnid));
    Send_to_smon(860, 0, 0, Smon_addr(), MSG_RC_NO_RECEIVER);
    EXPECT_TRUE(deliveries.empty());
    EXPECT_EQ(Smon_state().control_tasks_started, 0);
}

struct rescan_case {
    int32_t network_status;
    bool after_860;
    int len;
    uint8_t byte0;
    int answer;             // 0: no answer
    bool restarts_control;
};

class Smon_rescan : public Smon_test, public ::testing::WithParamInterface<rescan_case> {};

TEST_P(Smon_rescan, AnswersIoidAndRestartsControlTasksStartedBy860)
{
    const rescan_case& c = GetParam();
    this_38_connport = 1;
    Start_kernel_quietly();
    ASSERT_EQ(Db_putval(c.network_status, syst_io_network_status), AOK);
    if (c.after_860) Send_to_smon(860, 0, 0, Smon_addr());
    deliveries.clear();

    Send_to_smon(861, c.len, c.byte0, Smon_addr());

    const std::vector<int> control = {refriid, hvacid, lightid};
    EXPECT_EQ(Started_tasks(), c.restarts_control ? control : std::vector<int>{});
    const std::vector<delivery> to_ioid = Deliveries_to(iohanid);
    if (c.answer == 0) {
        EXPECT_TRUE(to_ioid.empty());
        EXPECT_EQ(Smon_state().control_tasks_started, c.after_860 ? 1 : 0);
        return;
    }
    ASSERT_EQ(to_ioid.size(), 1u);
    const delivery& a = to_ioid[0];
    EXPECT_EQ(a.code, c.answer);
    EXPECT_EQ(a.rc, 2);
    EXPECT_EQ(a.src, Smon_addr());
    EXPECT_EQ(a.dst, this_38_addr * 256 + iohanid);
    EXPECT_EQ(a.seq, 78);
    EXPECT_EQ(a.priority, 3);
    EXPECT_EQ(a.link_class, 1);
    EXPECT_EQ(a.len, 0);
    EXPECT_EQ(Smon_state().control_tasks_started, c.after_860 && !c.restarts_control ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Smon_rescan,
    ::testing::Values(rescan_case{255, true, 1, 1, 853, true},     // full rescan after 860
                      rescan_case{255, false, 1, 1, 853, false},   // 860 never started them
                      rescan_case{255, true, 1, 0, 854, false},    // find new nodes only
                      rescan_case{254, true, 1, 1, 0, false},      // network not up: released
                      rescan_case{255, true, 0, 1, 0, false}));    // no payload byte: refused

TEST_F(Smon_test, SupervisionTicksEverySecondAndRestartsSerialTasksOnRequest)
{
    Kernel_start();
    deliveries.clear();
    ASSERT_EQ(Db_putval(1, ethe_ntp), AOK);  // no daylight-saving checks: the count runs on

    platform::Advance(3500);
    EXPECT_EQ(Smon_state().tick_count, 3);
    ASSERT_EQ(Db_putval(0, ethe_ntp), AOK);
    platform::Advance(2000);
    EXPECT_EQ(Smon_state().tick_count, 0);  // the fifth tick ran the check
    EXPECT_EQ(Smon_state().first_check, 0);

    Request_serial_restart();
    platform::Advance(1000);
    const std::vector<int> serial = {pchanid, marvlid};
    EXPECT_EQ(Started_tasks(), serial);
    EXPECT_EQ(Smon_state().serial_restart, 0);
}

struct dst_case {
    int day;           // of March 2013; the rule: last Sunday at 02:00
    bool springs;
};

class Smon_dst : public Smon_test, public ::testing::WithParamInterface<dst_case> {};

TEST_P(Smon_dst, SpringForwardOnTheLastSundayThroughTheClockTask)
{
    const dst_case& c = GetParam();
    platform::Loop_init(platform::Clock_mode::virtual_time,
                        Local_seconds_of(2013, 3, c.day, 1, 59, 50));
    Rtim_install();
    Kernel_start();
    for (auto [pnum, v] : {std::pair{syst_dst_enable, 1}, {syst_dst_sf_month, 3},
                          {syst_dst_sf_week, 5}, {syst_dst_sf_day, 7}, {syst_dst_sf_time, 200},
                          {syst_dst_fb_month, 11}, {syst_dst_active, 0}, {ethe_ntp, 0}})
        ASSERT_EQ(Db_putval(v, pnum), AOK);
    const int64_t start = platform::Local_seconds();

    platform::Advance(3 * 60 * 1000);

    // Three minutes on, an hour later when the clock sprang forward - once.
    const int64_t expected = start + 180 + (c.springs ? 3600 : 0);
    EXPECT_EQ(platform::Local_seconds(), expected);
    EXPECT_EQ(Db_getval(syst_dst_active), c.springs ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(March2013, Smon_dst,
                         ::testing::Values(dst_case{31, true}, dst_case{24, false}));

// A start takes the PC's clock as just set: started in summer time, the flag says so and the
// autumn's fall-back will come; started in winter it does not.
TEST_F(Smon_test, TheStartSetsTheDaylightSavingFlagFromTheClock)
{
    for (const auto& [month, active] : {std::pair{7, 1}, std::pair{1, 0}}) {
        platform::Loop_init(platform::Clock_mode::virtual_time,
                            Local_seconds_of(2013, month, 10, 12, 0, 0));
        ASSERT_EQ(Db_putval(1 - active, syst_dst_active), AOK);
        Kernel_start();
        EXPECT_EQ(Db_getval(syst_dst_active), active) << "month " << month;
        TearDown();
        SetUp();
    }
}

TEST_F(Smon_test, FallBackSendsTheMarkedHourToTheClockTask)
{
    platform::Loop_init(platform::Clock_mode::virtual_time,
                        Local_seconds_of(2013, 11, 3, 2, 0, 0));  // first Sunday of November
    for (auto [pnum, v] : {std::pair{syst_dst_enable, 1}, {syst_dst_sf_month, 3},
                          {syst_dst_fb_month, 11}, {syst_dst_fb_week, 1}, {syst_dst_fb_day, 7},
                          {syst_dst_fb_time, 200}, {syst_dst_active, 1}})
        ASSERT_EQ(Db_putval(v, pnum), AOK);
    Start_kernel_quietly();

    Smon_dst_check();

    const std::vector<delivery> to_rtim = Deliveries_to(rtcid);
    ASSERT_EQ(to_rtim.size(), 1u);
    EXPECT_EQ(to_rtim[0].code, 790);
    EXPECT_EQ(to_rtim[0].dst, this_38_addr * 256 + rtcid);
    EXPECT_EQ(to_rtim[0].seq, 1);
    EXPECT_EQ(to_rtim[0].len, CLOCK_MSG_SIZE);
    date_rec r{};
    std::memcpy(&r, to_rtim[0].clock, sizeof r);
    // An hour back, the hour marked with 100 as the time after the fall-back.
    EXPECT_EQ(r.hour, 101);
    EXPECT_EQ(r.minute, 0);
    EXPECT_EQ(r.day, 3);
    EXPECT_EQ(r.month, 11);
}

TEST_F(Smon_test, SecondUserInterfaceStartWaitsForTheFirstToFinish)
{
    Start_kernel_quietly();
    Set_task_entry(mmiid, Record_mmi_stuck);
    Start_task(mmiid, 201);  // first start: the stand-in never reaches phase 1

    // The counter rises half a second later: the second start goes out then.
    platform::Set_timer(99, 500, [](unsigned) {
        platform::Kill_timer(99);
        mmi_init_counter = 1;
    });
    const uint32_t before = platform::Tick_count();
    Start_task(mmiid, 201);
    EXPECT_EQ(Deliveries_to(mmiid).size(), 2u);
    EXPECT_GE(platform::Tick_count() - before, 500u);
    EXPECT_LT(platform::Tick_count() - before, 1000u);

    // A user interface that never starts does not hold the start-up for ever.
    mmi_init_counter = 0;
    EXPECT_EQ(Start_task(mmiid, 201), 0);
    EXPECT_EQ(Deliveries_to(mmiid).size(), 3u);
    EXPECT_EQ(Log_count("user interface has not started"), 1);
}

TEST_F(Smon_test, HostLinkIsEthernetFollowsTheParameter)
{
    for (auto [value, expected] : {std::pair{0, 0}, {1, 1}, {3, 1}}) {
        ASSERT_EQ(Db_putval(value, ethe_rs485_or_eth485), AOK);
        EXPECT_EQ(Host_link_is_ethernet(), expected) << value;
    }
}

}  // namespace

}  // namespace smon_test_file
