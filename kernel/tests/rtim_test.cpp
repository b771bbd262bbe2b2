// The clock task RTIM in virtual time: clock publication each second, running seconds across
// clock changes with the shifted timestamps, the set-clock message from accepted and refused
// sources, the daylight-saving changeovers of the default rule, the gateway's clock offset, the
// day type, the job schedule with its field-network broadcasts, and the statistics through
// midnight.
#include "kernel/rtim.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Database/db_access.h"
#include "Database/pdef.h"
#include "kernel/calendar.h"
#include "kernel/message.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "kernel/tests/kernel_fixture.h"
#include "kernel/timer.h"
#include "platform/loop.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace rtim_test_file {

namespace {

using kernel_test::Local_seconds_of;
using kernel_test::Log_clear;

// A message that left RTIM for a link task or the field network.
struct sent_msg {
    int task;
    uint16_t code, src, dst;
    uint8_t seq, rc;
    std::vector<uint8_t> payload;
    int32_t on_sec;  // running seconds when it arrived
};
std::vector<sent_msg> sent;

void Capture(int task, task_msg* m)
{
    const uint8_t* p = Msg_payload(m);
    sent.push_back({task, Msg_code(m), Msg_src(m), Msg_dst(m), Msg_seq(m), Msg_rc(m),
                    std::vector<uint8_t>(p, p + Msg_len(m)), Db_getval(syst_current_on_sec)});
    Release_buffer(m, task);
}
void Capture_ioid(task_msg* m) { Capture(213, m); }
void Capture_r232(task_msg* m) { Capture(210, m); }
void Capture_ethl(task_msg* m) { Capture(219, m); }

std::vector<sent_msg> Sent(int task, uint16_t code)
{
    std::vector<sent_msg> out;
    for (const sent_msg& s : sent)
        if (s.task == task && s.code == code) out.push_back(s);
    return out;
}

date_rec Date(int y, int mo, int d, int h, int mi, int s)
{
    date_rec r{};
    Secs_to_date_time(&r, uint32_t(Local_seconds_of(y, mo, d, h, mi, s)));
    return r;
}

// The stored element, bypassing the write engine (point references hold board-point indexes).
void Store_byte(uint16_t pnum, int element, uint8_t v) { pdef[Db_pidx(pnum)].value[element] = v; }

class RtimTest : public kernel_test::Kernel_fixture {
protected:
    void SetUp() override
    {
        Kernel_fixture::SetUp();
        this_unit_addr = 1;
        this_38_addr = 1;
        this_38_connport = 0;
        rs485_or_eth485 = 0;
        clock_offset_secs = 0;
        sent.clear();
        Kernel_start();
    }
    void TearDown() override
    {
        Rtim_install();
        platform::Set_after_event(nullptr);
        this_unit_addr = this_38_addr = 0;
        clock_offset_secs = 0;
        Kernel_fixture::TearDown();
    }

    // A fresh loop at the given local time with RTIM installed and the link tasks captured.
    void Begin(int64_t start)
    {
        platform::Loop_init(platform::Clock_mode::virtual_time, start);
        platform::Set_after_event(Run_queued_tasks);
        Init_timer_slots();
        Rtim_install();
        Set_task_entry(iohanid, Capture_ioid);
        Set_task_entry(pchanid, Capture_r232);
        Set_task_entry(eth485hid, Capture_ethl);
    }

    void Start(uint8_t unit = 1)
    {
        task_msg* m = New_message(0, MSG_KIND_START);
        ASSERT_NE(m, nullptr);
        Msg_set_len(m, 1);
        Msg_payload(m)[0] = unit;
        ajsend(rtcid, 3, &m);
    }

    void Send_clock(const date_rec& r, uint16_t source, uint8_t seq = 1, bool fallback = false,
                    uint16_t len = CLOCK_MSG_SIZE)
    {
        task_msg* m = New_message(790);
        ASSERT_NE(m, nullptr);
        Msg_set_src(m, source);
        Msg_set_dst(m, uint16_t(this_38_addr * 256 + rtcid));
        Msg_set_seq(m, seq);
        Msg_set_rc(m, 2);
        Msg_set_len(m, len);
        date_rec rec = r;
        if (fallback) rec.hour = uint8_t(rec.hour + CLOCK_FALLBACK_MARK);
        std::memset(Msg_payload(m), 0, CLOCK_MSG_SIZE);
        std::memcpy(Msg_payload(m), &rec, sizeof rec);
        ajsend(rtcid, 3, &m);
    }

    static void Advance_s(int seconds) { platform::Advance(uint32_t(seconds) * 1000u); }
    static int64_t Clock_now() { return platform::Local_seconds(); }
    static uint16_t Smon() { return uint16_t(this_unit_addr * 256 + sysmnid); }
};

TEST_F(RtimTest, PublishesTheClockEverySecond)
{
    Begin(Local_seconds_of(2024, 5, 14, 9, 30, 15));  // a Tuesday
    Start();
    EXPECT_EQ(Db_getval(syst_current_year), 2024);
    EXPECT_EQ(Db_getval(syst_current_month), 5);
    EXPECT_EQ(Db_getval(syst_current_day), 14);
    EXPECT_EQ(Db_getval(syst_current_dow), 2);
    EXPECT_EQ(Db_getval(syst_current_time), 930);
    EXPECT_EQ(Db_getval(syst_current_day_min), 570);
    EXPECT_EQ(Db_getval(syst_current_day_sec), 34215);
    EXPECT_EQ(Db_getval(syst_current_min_sec), 15);
    EXPECT_EQ(Db_getval(syst_current_tot_sec), Local_seconds_of(2024, 5, 14, 9, 30, 15));
    EXPECT_EQ(Db_getval(syst_current_on_sec), 0);
    EXPECT_EQ(Db_getval(syst_current_bit_day), 1 << 2);

    for (int s = 1; s <= 50; ++s) {
        Advance_s(1);
        ASSERT_EQ(Db_getval(syst_current_on_sec), s);
        ASSERT_EQ(Db_getval(syst_current_tot_sec), Local_seconds_of(2024, 5, 14, 9, 30, 15 + s));
    }
    EXPECT_EQ(Db_getval(syst_current_time), 931);
    EXPECT_EQ(Db_getval(syst_current_min_sec), 5);
}

TEST_F(RtimTest, ClockSetForwardKeepsRunningSecondsAndShiftsTimestamps)
{
    Begin(Local_seconds_of(2024, 5, 14, 9, 30, 15));
    Start();
    Advance_s(100);
    const int32_t stamp = Db_getval(syst_current_tot_sec) - 50;
    ASSERT_EQ(Db_putval(stamp, digi_last_change, BPINDEX, 7), AOK);
    ASSERT_EQ(Db_putval(stamp, cal_last_change, 3), AOK);
    ASSERT_EQ(Db_putval(stamp, mis_ro_end_of_delay, 64), AOK);
    ASSERT_EQ(Db_putval(stamp, mis_ro_next_end_of_delay), AOK);
    const int32_t on = Db_getval(syst_current_on_sec);

    Send_clock(Date(2024, 5, 14, 10, 31, 55), Smon());  // one hour ahead
    EXPECT_EQ(Clock_now(), Local_seconds_of(2024, 5, 14, 10, 31, 55));
    EXPECT_EQ(Db_getval(syst_current_time), 1031);
    EXPECT_EQ(Db_getval(syst_current_on_sec), on);
    EXPECT_EQ(Db_getval(digi_last_change, BPINDEX, 7), stamp + 3600);
    EXPECT_EQ(Db_getval(digi_last_change, BPINDEX, 8), 0);  // empty stamps stay empty
    EXPECT_EQ(Db_getval(cal_last_change, 3), stamp + 3600);
    EXPECT_EQ(Db_getval(mis_ro_end_of_delay, 64), stamp + 3600);
    EXPECT_EQ(Db_getval(mis_ro_next_end_of_delay), 0);
    EXPECT_EQ(Log_count("RTIM: clock set to 05/14/2024 10:31:55 by 0x01d0\n"), 1);

    for (int s = 1; s <= 20; ++s) {
        Advance_s(1);
        ASSERT_EQ(Db_getval(syst_current_on_sec), on + s);
    }
    EXPECT_EQ(Db_getval(digi_last_change, BPINDEX, 7), stamp + 3600);  // shifted once

    // A step the clock takes on its own (no set message) counts as a change too: backwards.
    platform::Local_time t = platform::Get_local_time();
    t.hour -= 2;
    ASSERT_TRUE(platform::Set_local_time(t));
    Advance_s(1);
    EXPECT_EQ(Db_getval(syst_current_on_sec), on + 21);
    EXPECT_EQ(Db_getval(digi_last_change, BPINDEX, 7), stamp + 3600 - 7200);
}

TEST_F(RtimTest, ClockStepsUpToThirtySecondsCountAsRunningTime)
{
    // (seconds the clock moves on its own between two ticks, what the running seconds gain,
    // how far stored timestamps move): a step of up to 30 s between two readings is time that
    // passed; a larger one is a change of the clock.
    struct Case {
        int ahead;
        int32_t on_gain, shift;
    };
    for (const Case c : {Case{0, 1, 0}, Case{29, 30, 0}, Case{30, 1, 30}, Case{-2, 1, -2}}) {
        SCOPED_TRACE(c.ahead);
        Begin(Local_seconds_of(2024, 5, 14, 9, 30, 15));
        Start();
        Advance_s(100);
        const int32_t stamp = Db_getval(syst_current_tot_sec) - 50;
        ASSERT_EQ(Db_putval(stamp, digi_last_change, BPINDEX, 7), AOK);
        const int32_t on = Db_getval(syst_current_on_sec);
        date_rec to{};
        ASSERT_EQ(Secs_to_date_time(&to, uint32_t(platform::Local_seconds() + c.ahead)), 0);
        platform::Local_time t = platform::Get_local_time();
        t.day = to.day;
        t.hour = to.hour;
        t.minute = to.minute;
        t.second = to.second;
        ASSERT_TRUE(platform::Set_local_time(t));
        Advance_s(1);
        EXPECT_EQ(Db_getval(syst_current_on_sec), on + c.on_gain);
        EXPECT_EQ(Db_getval(digi_last_change, BPINDEX, 7), stamp + c.shift);
    }
}

TEST_F(RtimTest, ClockSetIsAcceptedOnlyFromTheNamedSources)
{
    struct source_case {
        const char* what;
        uint16_t source;
        bool slot_in_use;
        bool accepted;
    };
    const source_case cases[] = {
        {"this unit's start-up task", 1 * 256 + 208, false, true},
        {"a controller of the controller network", 3 * 256 + 207, false, true},
        {"this controller's gateway in a connection slot", 101 * 256 + 201, true, true},
        {"this controller's gateway without a slot", 101 * 256 + 201, false, false},
        {"another controller's gateway", 102 * 256 + 201, true, false},
        {"an unknown unit", 50 * 256 + 207, true, false},
        {"the host link", 200 * 256 + 207, true, false},
    };
    for (const source_case& c : cases) {
        SCOPED_TRACE(c.what);
        Begin(Local_seconds_of(2024, 5, 14, 9, 30, 15));
        Start();
        Log_clear();
        for (int slot = 2; slot <= 4; ++slot)
            Db_putval(c.slot_in_use && slot == 3 ? 1 : 255, syst_uconn_info, slot);
        Send_clock(Date(2024, 6, 1, 12, 0, 0), c.source);
        if (c.accepted) {
            EXPECT_EQ(Clock_now(), Local_seconds_of(2024, 6, 1, 12, 0, 0));
            EXPECT_EQ(Log_count("RTIM: clock set to 06/01/2024 12:00:00"), 1);
        } else {
            EXPECT_EQ(Clock_now(), Local_seconds_of(2024, 5, 14, 9, 30, 15));
            char line[64];
            std::snprintf(line, sizeof line, "ERROR: RTIM: clock set from 0x%04x refused\n",
                          unsigned(c.source));
            EXPECT_EQ(Log_count(line), 1);
        }
    }

    Log_clear();
    Send_clock(Date(2024, 6, 1, 12, 0, 0), Smon(), 1, false, 8);
    EXPECT_EQ(Clock_now(), Local_seconds_of(2024, 5, 14, 9, 30, 15));
    EXPECT_EQ(Log_count("ERROR: RTIM: clock message of 8 bytes from 0x01d0 refused\n"), 1);
}

TEST_F(RtimTest, UserClockSetIsForwardedToTheHostAndTheGateways)
{
    Begin(Local_seconds_of(2024, 5, 14, 9, 30, 15));
    Start();
    Db_putval(2, syst_num_of_connected_units);
    for (int slot = 2; slot <= 4; ++slot) Db_putval(slot == 2 ? 1 : 255, syst_uconn_info, slot);

    Send_clock(Date(2024, 5, 14, 9, 45, 0), 101 * 256 + 201, 0);
    Run_queued_tasks();

    const std::vector<sent_msg> host = Sent(219, 790);
    ASSERT_EQ(host.size(), 1u);
    EXPECT_EQ(host[0].dst, 0xc8cf);
    EXPECT_EQ(host[0].src, 1 * 256 + 207);
    EXPECT_EQ(host[0].seq, 1);
    ASSERT_EQ(host[0].payload.size(), 12u);

    const std::vector<sent_msg> gateways = Sent(210, 790);
    ASSERT_EQ(gateways.size(), 1u);
    EXPECT_EQ(gateways[0].dst, 101 * 256 + 207);
    date_rec r;
    std::memcpy(&r, gateways[0].payload.data(), sizeof r);
    EXPECT_EQ(r.hour, 9);
    EXPECT_EQ(r.minute, 45);
    EXPECT_EQ(r.weekday, 2);

    // A set that arrived with sequence 1 has already been forwarded by its sender.
    sent.clear();
    Send_clock(Date(2024, 5, 14, 9, 50, 0), 101 * 256 + 201, 1);
    Run_queued_tasks();
    EXPECT_TRUE(Sent(219, 790).empty());
}

TEST_F(RtimTest, InvalidRecordChangesNoClockAndNoDaylightFlag)
{
    Begin(Local_seconds_of(2024, 7, 4, 12, 0, 0));
    Start();
    Db_putval(1, syst_dst_active);
    date_rec bad = Date(2024, 7, 4, 1, 0, 0);
    bad.month = 13;
    Send_clock(bad, Smon(), 1, true);
    EXPECT_EQ(Clock_now(), Local_seconds_of(2024, 7, 4, 12, 0, 0));
    EXPECT_EQ(Log_count("ERROR: RTIM: invalid clock record from 0x01d0, clock unchanged\n"), 1);
    // The mark of a refused record is not a fall-back that happened.
    EXPECT_EQ(Db_getval(syst_dst_active), 1);
}

TEST_F(RtimTest, SpringForwardUnderTheDefaultRule)
{
    Begin(Local_seconds_of(2024, 3, 10, 1, 59, 50));  // second Sunday of March
    Start();
    Update_dst_flag();
    ASSERT_EQ(Db_getval(syst_dst_active), 0);
    ASSERT_EQ(Db_putval(Local_seconds_of(2024, 3, 10, 1, 0, 0), digi_last_change, BPINDEX, 1), AOK);
    Advance_s(10);
    ASSERT_EQ(Db_getval(syst_current_time), 200);
    const int32_t on = Db_getval(syst_current_on_sec);

    // What the start-up task's daylight-saving check sends at 02:00.
    Send_clock(Date(2024, 3, 10, 3, 0, 0), Smon());
    EXPECT_EQ(Db_getval(syst_dst_active), 1);
    EXPECT_EQ(Db_getval(syst_current_time), 300);
    EXPECT_EQ(Db_getval(digi_last_change, BPINDEX, 1), Local_seconds_of(2024, 3, 10, 2, 0, 0));
    Advance_s(30);
    EXPECT_EQ(Db_getval(syst_current_on_sec), on + 30);
    EXPECT_EQ(Db_getval(syst_current_tot_sec), Local_seconds_of(2024, 3, 10, 3, 0, 30));
}

TEST_F(RtimTest, AutumnFallBackHappensOnceThroughTheRepeatedHour)
{
    Begin(Local_seconds_of(2024, 11, 3, 1, 59, 50));  // first Sunday of November
    Start();
    Db_putval(1, syst_dst_active);
    Advance_s(10);
    const int32_t on = Db_getval(syst_current_on_sec);

    Send_clock(Date(2024, 11, 3, 1, 0, 0), Smon(), 1, true);
    EXPECT_EQ(Db_getval(syst_dst_active), 0);
    EXPECT_EQ(Db_getval(syst_current_time), 100);
    EXPECT_EQ(Log_count("RTIM: clock set to 11/03/2024 01:00:00 (after fall-back) by 0x01d0\n"), 1);

    // Half an hour later a clock set without the mark (a time sync) refreshes the flag. The
    // rule alone would call 01:30 summer time and the 02:00 check would fall back again.
    Advance_s(1800);
    Send_clock(Date(2024, 11, 3, 1, 30, 0), Smon());
    EXPECT_EQ(Db_getval(syst_dst_active), 0);
    Advance_s(1800);
    EXPECT_EQ(Db_getval(syst_current_time), 200);
    EXPECT_EQ(Db_getval(syst_current_on_sec), on + 3600);
    Send_clock(Date(2024, 11, 3, 2, 0, 0), Smon());
    EXPECT_EQ(Db_getval(syst_dst_active), 0);
}

TEST_F(RtimTest, UnmarkedSetInTheRepeatedHourKeepsTheStoredFlag)
{
    // 01:00 to 01:59 on the fall-back night is lived twice: only the stored flag tells the
    // passes apart (1 before the fall-back, 0 after it), so a clock set there keeps it. Outside
    // that hour the rule decides.
    const struct {
        int hour, minute;
        int32_t stored, want;
    } cases[] = {
        {1, 30, 0, 0}, {1, 30, 1, 1}, {1, 0, 0, 0}, {1, 59, 1, 1},
        {0, 59, 0, 1},  // before the repeated hour: summer time by the rule
        {2, 0, 1, 0},   // the changeover time itself: winter time by the rule
    };
    for (const auto& c : cases) {
        Begin(Local_seconds_of(2024, 11, 3, 0, 30, 0));
        Start();
        Db_putval(c.stored, syst_dst_active);
        Send_clock(Date(2024, 11, 3, c.hour, c.minute, 0), Smon());
        EXPECT_EQ(Db_getval(syst_dst_active), c.want) << c.hour << ":" << c.minute;
    }
}

TEST_F(RtimTest, GatewayMovesOnlyItsClockOffset)
{
    unit_type = UNIT_GATEWAY;
    this_unit_addr = 101;
    Begin(Local_seconds_of(2024, 5, 14, 9, 30, 15));
    Start(101);
    Send_clock(Date(2024, 5, 14, 9, 20, 15), 1 * 256 + 207);  // the controller is 600 s behind
    EXPECT_EQ(Clock_now(), Local_seconds_of(2024, 5, 14, 9, 30, 15));
    EXPECT_EQ(clock_offset_secs, 600);
    EXPECT_EQ(Db_getval(syst_current_time), 920);
    EXPECT_EQ(Db_getval(syst_current_on_sec), 0);
    Advance_s(5);
    EXPECT_EQ(Db_getval(syst_current_tot_sec), Local_seconds_of(2024, 5, 14, 9, 20, 20));
    EXPECT_EQ(Db_getval(syst_current_on_sec), 5);
}

TEST_F(RtimTest, DayTypeFromHolidayPeriods)
{
    Begin(Local_seconds_of(2024, 5, 14, 9, 30, 15));
    // Period 0 from 20 December to 5 January (end before start: never), period 2 from 5 March
    // to 5 April, period 5 within one month.
    const struct {
        int n, sm, sd, em, ed;
    } periods[] = {{0, 12, 20, 1, 5}, {2, 3, 5, 4, 5}, {5, 7, 10, 7, 12}};
    for (const auto& p : periods) {
        Db_putval(1, syst_hol_config, p.n + 1);
        Db_putval(p.sm, syst_hol_start_month, p.n + 1);
        Db_putval(p.sd, syst_hol_start_day, p.n + 1);
        Db_putval(p.em, syst_hol_end_month, p.n + 1);
        Db_putval(p.ed, syst_hol_end_day, p.n + 1);
    }
    const struct {
        int month, day, bits;
    } days[] = {
        {12, 25, 1 << 3}, {1, 1, 1 << 1},                  // weekdays: Wednesday, Monday (2024)
        {3, 4, 1 << 1},   {3, 5, 1 << 10}, {3, 20, 1 << 10},
        {4, 5, 1 << 10},  {4, 6, 1 << 6},                  // 6 April 2024 is a Saturday
        {7, 9, 1 << 2},   {7, 10, 1 << 13}, {7, 12, 1 << 13}, {7, 13, 1 << 6},
        {3, 10, 1 << 10}, {6, 2, 1 << 0},                  // 2 June 2024 is a Sunday
    };
    for (const auto& d : days) {
        SCOPED_TRACE(std::to_string(d.month) + "/" + std::to_string(d.day));
        platform::Local_time t{2024, d.month, d.day, 12, 0, 0, 0, 0};
        ASSERT_TRUE(platform::Set_local_time(t));
        Update_system_clock(0);
        EXPECT_EQ(Db_getval(syst_current_bit_day), d.bits);
    }
    Db_putval(0, syst_hol_config, 3);  // a period that is not configured never counts
    ASSERT_TRUE(platform::Set_local_time({2024, 3, 20, 12, 0, 0, 0, 0}));
    Update_system_clock(0);
    EXPECT_EQ(Db_getval(syst_current_bit_day), 1 << 3);
}

TEST_F(RtimTest, JobsRunOnTheirScheduleAndTheFieldJobsAlternate)
{
    Begin(Local_seconds_of(2024, 5, 14, 9, 30, 15));
    Db_putval(255, syst_io_network_status);
    Db_putval(1, refr_num_of_sctn_groups);
    Db_putval(1, hvac_num_of_ahu);
    Db_putval(2, hvac_cntl_mthd, 1);
    Db_putval(2, syst_num_of_connected_units);
    for (int slot = 2; slot <= 4; ++slot) Db_putval(slot == 2 ? 1 : 255, syst_uconn_info, slot);
    Db_putval(700, syst_building_hours_open, 2);  // Tuesday
    Db_putval(2100, syst_building_hours_closed, 2);
    Db_putval(10, info_pool_buffers, 1, 3);
    Start();
    Start();  // the second start of the start-up sequence enables the field-network jobs

    Advance_s(15);
    EXPECT_EQ(Db_getval(info_pool_buffers, 1, 3), 6);  // statistics at 15 s
    Advance_s(60);
    EXPECT_EQ(Db_getval(info_pool_buffers, 1, 3), 2);
    Advance_s(720 - 75);

    std::vector<int32_t> node, hours, clock;
    for (const sent_msg& s : Sent(213, 255)) node.push_back(s.on_sec);
    for (const sent_msg& s : Sent(213, 254)) hours.push_back(s.on_sec);
    for (const sent_msg& s : Sent(210, 790)) clock.push_back(s.on_sec);
    EXPECT_EQ(node, (std::vector<int32_t>{30, 390}));
    EXPECT_EQ(hours, (std::vector<int32_t>{60, 420}));
    EXPECT_EQ(clock, (std::vector<int32_t>{45, 405}));

    const sent_msg n = Sent(213, 255)[0];
    EXPECT_EQ(n.dst, 1 * 256 + 1);
    EXPECT_EQ(n.src, 1 * 256 + 207);
    // Object 165: the time 09:30 and the day byte of Tuesday.
    EXPECT_EQ(n.payload, (std::vector<uint8_t>{165, 930 & 0xFF, 930 >> 8, 2}));
    const sent_msg h = Sent(213, 254)[0];
    EXPECT_EQ(h.payload, (std::vector<uint8_t>{243, 700 & 0xFF, 700 >> 8, 2100 & 0xFF, 2100 >> 8,
                                               0, 165, 931 & 0xFF, 931 >> 8, 2}));

    // A clock change reschedules the jobs instead of running them.
    Send_clock(Date(2024, 5, 14, 15, 0, 0), Smon());
    sent.clear();
    Advance_s(30);
    EXPECT_TRUE(sent.empty());
    Advance_s(1);
    EXPECT_EQ(Sent(213, 254).size() + Sent(213, 255).size(), 1u);
}

TEST_F(RtimTest, DayByteNamesASingleHolidayOnly)
{
    Begin(Local_seconds_of(2024, 5, 14, 9, 30, 15));
    Db_putval(255, syst_io_network_status);
    Db_putval(1, refr_num_of_sctn_groups);
    for (int n : {3, 6}) {
        Db_putval(1, syst_hol_config, n);
        Db_putval(5, syst_hol_start_month, n);
        Db_putval(1, syst_hol_start_day, n);
        Db_putval(5, syst_hol_end_month, n);
        Db_putval(31, syst_hol_end_day, n);
    }
    Db_putval(0, syst_hol_config, 6);
    Start();
    Start();
    Advance_s(30);
    ASSERT_EQ(Sent(213, 255).size(), 1u);
    EXPECT_EQ(Sent(213, 255)[0].payload[3], 3 + 6);  // holiday 3

    Db_putval(1, syst_hol_config, 6);  // two holidays today: the weekday again
    sent.clear();
    Advance_s(360);
    ASSERT_EQ(Sent(213, 255).size(), 1u);
    EXPECT_EQ(Sent(213, 255)[0].payload[3], 2);
}

TEST_F(RtimTest, StatisticsThroughMidnight)
{
    this_unit_addr = 0;
    this_38_addr = 0;
    Begin(Local_seconds_of(2024, 5, 14, 9, 30, 15));
    Db_putval(14, syst_stat_day);
    // On/off input 3 runs all day from 1430 minutes already counted; input 4 is off.
    Db_putval(1, digi_current_value, BPINDEX, 3);
    Db_putval(1430, digi_stat_runtime_today, BPINDEX, 3);
    Db_putval(5, digi_stat_cyc_today, BPINDEX, 3);
    // Sensor 9 controls circuit 2 of rack 1 at 3000.0 with a long average already running:
    // (n - 1) x average is far beyond 16 bits. Sensor 10 controls a circuit that is not
    // running (status not 0).
    Store_byte(rfct_temp_cntl_vo, 1, 9);
    Store_byte(rfct_temp_cntl_vo, 40 + 5, 10);
    Db_putval(1, rfct_algo_status, 2, 6);
    Db_putfval(3000.0f, anlg_current_value, BPINDEX, 9);
    Db_putfval(3000.0f, anlg_stat_avg_today, BPINDEX, 9);
    Db_putval(400, anlg_stat_avgtime_today, BPINDEX, 9);
    Db_putfval(50.0f, anlg_current_value, BPINDEX, 10);
    // Lighting zone 4 on (status 2), zone 5 off (status 1).
    Db_putval(2, lite_zone_status, 4);
    Db_putval(1, lite_zone_status, 5);
    Start();

    // From 09:30:15 to 00:05:15 the next day.
    Advance_s(14 * 3600 + 35 * 60);
    EXPECT_EQ(Db_getval(syst_current_day), 15);
    EXPECT_EQ(Db_getval(syst_stat_day), 15);

    EXPECT_EQ(Db_getval(digi_stat_runtime_yesterday, BPINDEX, 3), 1440);  // stopped at a day
    EXPECT_EQ(Db_getval(digi_stat_cyc_yesterday, BPINDEX, 3), 5);
    EXPECT_EQ(Db_getval(digi_stat_cyc_today, BPINDEX, 3), 0);
    EXPECT_EQ(Db_getval(digi_stat_total_runtime, BPINDEX, 3), 10 + 5);
    EXPECT_EQ(Db_getval(digi_stat_runtime_today, BPINDEX, 3), 5);
    EXPECT_EQ(Db_getval(digi_stat_total_runtime, BPINDEX, 4), 0);

    EXPECT_FLOAT_EQ(Db_getfval(anlg_stat_avg_yesterday, BPINDEX, 9), 3000.0f);
    EXPECT_EQ(Db_getval(anlg_stat_runtime_yesterday, BPINDEX, 9), 870);  // 09:30 to midnight
    EXPECT_FLOAT_EQ(Db_getfval(anlg_stat_avg_today, BPINDEX, 9), 3000.0f);
    EXPECT_EQ(Db_getval(anlg_stat_avgtime_today, BPINDEX, 9), 5);
    EXPECT_EQ(Db_getval(anlg_stat_total_runtime, BPINDEX, 10), 0);

    EXPECT_EQ(Db_getval(lite_zstat_runtime_yesterday, 4), 870);
    EXPECT_EQ(Db_getval(lite_zstat_runtime_today, 4), 5);
    EXPECT_EQ(Db_getval(lite_zstat_maint_mins, 4), 875);
    EXPECT_EQ(Db_getval(lite_zstat_total_runtime, 5), 0);

    // Unit 0 tells the host the new day at midnight.
    const std::vector<sent_msg> midnight = Sent(219, 790);
    ASSERT_EQ(midnight.size(), 1u);
    EXPECT_EQ(midnight[0].dst, 0xc8cf);
    EXPECT_EQ(midnight[0].src, 207);
    EXPECT_EQ(midnight[0].seq, 1);
    EXPECT_EQ(midnight[0].rc, 2);
    date_rec r;
    std::memcpy(&r, midnight[0].payload.data(), sizeof r);
    EXPECT_EQ(r.day, 15);
    EXPECT_EQ(r.hour, 0);
    EXPECT_EQ(r.minute, 0);
    EXPECT_EQ(r.second, 0);
}

TEST_F(RtimTest, SunriseAndSunsetAtTheSite)
{
    Db_putval(-500, syst_utc_time_zone_offset);
    EXPECT_EQ(Log_sun_rise_set(2024, 6, 21), 0);
    ASSERT_EQ(Log().size(), 1u);
    int rh = 0, rm = 0, sh = 0, sm = 0;
    ASSERT_EQ(std::sscanf(Log()[0].c_str(), "Sun rises %d.%dh, sets %d.%dh", &rh, &rm, &sh, &sm), 4);
    // Atlanta at midsummer, in standard time: about 05:27 and 19:52.
    EXPECT_NEAR(rh * 60 + rm, 5 * 60 + 27, 5);
    EXPECT_NEAR(sh * 60 + sm, 19 * 60 + 52, 5);
}

}  // namespace

}  // namespace rtim_test_file
