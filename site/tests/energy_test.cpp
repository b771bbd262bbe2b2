// Energy monitoring in virtual time: pulse and kilowatt meters over their slots, demand, totals,
// hourly and daily totals over a day change, the 128-record daily history and its statistics.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Database/db_access.h"
#include "kernel/message.h"
#include "kernel/task.h"
#include "site/energy.h"
#include "site/tests/site_fixture.h"

namespace site_test {
// The names of this file are its own also where it is compiled in a batch with others.
namespace energy_test_file {

namespace {

constexpr int NODE = 5;  // the meter's node (board-point index of its device)
constexpr int DAY = int(START / 86400);

class Energy : public Site_fixture {
protected:
    // Meter m as a pulse meter on a sensor input with a 15-minute window.
    int Pulse_meter(int m, int node = NODE)
    {
        EXPECT_EQ(Db_putval(node, emon_addr, m), AOK);
        EXPECT_EQ(Db_putval(EMON_PULSE_METER, emon_is_an_emon, m), AOK);
        const int input = Wire(POINT_SI, true, emon_pulse_input, m);
        EXPECT_EQ(Db_putval(15, emon_sample_window_time, m), AOK);
        return input;
    }
    static void Count(int input, int pulses) { ASSERT_EQ(Db_putval(pulses, anlg_count, BPINDEX, input), AOK); }
    // One run of the meter job, then the clock moves on by the job's interval.
    void Run(int runs = 1)
    {
        for (int i = 0; i < runs; ++i) {
            Emon_update();
            Advance(15);
        }
    }
    static double Node_value(uint16_t pnum) { return Db_getfval(pnum, BPINDEX, NODE); }
    static std::vector<int> Record(int r)
    {
        std::vector<int> f(12);
        for (int k = 1; k <= 11; ++k) f[size_t(k)] = Db_getval(emon_hist, r + 1, k);
        return f;
    }
};

TEST_F(Energy, PulseMeterStartsWithoutAJumpAndTotalsItsSlots)
{
    const int input = Pulse_meter(1);
    Count(input, 5000);
    EXPECT_EQ(Db_getval(emon_last_sample, 1), EMON_NOT_CONFIGURED);
    Run();  // configured now: counting restarts
    EXPECT_EQ(Db_getval(emon_last_sample, 1), EMON_NO_PREVIOUS);
    Run();  // the first count is taken as the previous one: no energy
    EXPECT_EQ(Db_getval(emon_last_sample, 1), 5000);
    EXPECT_EQ(Db_getval(emon_samples, 1, 1), 0);
    // 3 pulses of 1000 Wh in each 15-second slot: 3 kWh a slot.
    for (int i = 1; i <= 4; ++i) {
        Count(input, 5000 + 3 * i);
        Run();
    }
    EXPECT_EQ(Db_getval(emon_sample_index, 1), 6);
    EXPECT_EQ(Db_getval(emon_samples, 1, 5), 3000);
    EXPECT_EQ(Db_getval(emon_total_consumption, 1, 1), 12);
    EXPECT_EQ(Db_getval(emon_total_consumption, 1, 2), 0);
    EXPECT_DOUBLE_EQ(Node_value(octl_emon_acc_kwh), 120.0);
    // Demand: 12000 Wh in the window's slots, times 60 / 15, is 48 kW.
    EXPECT_DOUBLE_EQ(Node_value(octl_emon_cur_kw), 48.0);
    EXPECT_DOUBLE_EQ(Node_value(octl_emon_peak_kw), 48.0);

    // Wh below a kWh carry over: 7 pulses of 150 Wh, then 3 more.
    ASSERT_EQ(Db_putval(150, emon_watt_hours_per_pulse, 1), AOK);
    Count(input, 5019);
    Run();
    EXPECT_EQ(Db_getval(emon_total_consumption, 1, 1), 13);
    EXPECT_EQ(Db_getval(emon_total_consumption, 1, 2), 50);
    EXPECT_DOUBLE_EQ(Node_value(octl_emon_acc_kwh), 131.0);  // 13 kWh + 50 Wh rounds to 13.1
}

// A meter whose history is not kept still counts its energy but writes no history record; the
// other meter's history goes on.
TEST_F(Energy, AMeterWithoutHistoryCountsButLogsNothing)
{
    const int first = Pulse_meter(1);
    const int second = Pulse_meter(2, NODE + 2);
    ASSERT_EQ(Db_putval(1, emon_hist_enable, 1), AOK);
    ASSERT_EQ(Db_putval(0, emon_hist_enable, 2), AOK);
    ASSERT_EQ(Db_putval(EMON_NO_INDEX, emon_hist_index), AOK);
    for (int m : {1, 2}) ASSERT_EQ(Db_putval(EMON_NO_INDEX, emon_emon_index, m), AOK);
    Count(first, 100);
    Count(second, 100);
    Run(2);
    Count(first, 102);
    Count(second, 102);
    Run();
    EXPECT_EQ(Db_getval(emon_total_consumption, 2, 1), 2) << "the second meter counts its 2 kWh";
    EXPECT_EQ(Db_getval(emon_emon_index, 2), EMON_NO_INDEX);
    EXPECT_NE(Db_getval(emon_emon_index, 1), EMON_NO_INDEX);
}

TEST_F(Energy, PulseCountThatGoesDownWrapsOrRestarts)
{
    const int input = Pulse_meter(1);
    Count(input, 65530);
    Run(2);
    Count(input, 4);  // past 65535: 10 pulses
    Run();
    EXPECT_EQ(Db_getval(emon_samples, 1, 2), 10000);
    Count(input, 2);  // the counter restarted: 2 pulses
    Run();
    EXPECT_EQ(Db_getval(emon_samples, 1, 3), 2000);
}

TEST_F(Energy, WindowsChooseTheirSlotsAndPhases)
{
    struct window_case {
        int window, slots, runs_per_slot;
    };
    for (const window_case& c : {window_case{15, 60, 1}, {10, 40, 1}, {20, 40, 2}, {30, 60, 2}, {45, 45, 4}}) {
        SCOPED_TRACE(c.window);
        Emon_reset();
        ASSERT_EQ(Db_putval(EMON_NOT_CONFIGURED, emon_last_sample, 1), AOK);
        for (int slot = 1; slot <= 60; ++slot) ASSERT_EQ(Db_putval(0, emon_samples, 1, slot), AOK);
        ASSERT_EQ(Db_putval(1, emon_sample_index, 1), AOK);
        const int input = Pulse_meter(1);
        ASSERT_EQ(Db_putval(c.window, emon_sample_window_time, 1), AOK);
        Count(input, 100);
        Run(2);  // phase 2 now
        Run(2);  // phase 0: the first slot of every window is due
        const int index = Db_getval(emon_sample_index, 1);
        // Run until the ring wraps: slots x runs per slot.
        int runs = 0;
        do {
            Run();
            ++runs;
        } while (Db_getval(emon_sample_index, 1) != index && runs < 400);
        // The last run was of phase 3, so the next slot falls due on the very next run.
        EXPECT_EQ(runs, (c.slots - 1) * c.runs_per_slot + 1);
        ASSERT_EQ(Db_putval(0, emon_addr, 1), AOK);
    }
}

TEST_F(Energy, KilowattMeterAveragesItsReadingsOverTheSlot)
{
    ASSERT_EQ(Db_putval(NODE, emon_addr, 2), AOK);
    ASSERT_EQ(Db_putval(EMON_KW_METER, emon_is_an_emon, 2), AOK);
    const int input = Wire(POINT_SI, true, emon_uwj_kw_input, 2);
    ASSERT_EQ(Db_putval(30, emon_sample_window_time, 2), AOK);  // 30-second slots, every 2nd run
    Run(3);  // configured, the first reading, the first (empty) slot
    // Readings 100 and 140 kW over one 30-second slot: 120 kW for 30 s is 1000 Wh.
    ASSERT_EQ(Db_putfval(100.0f, anlg_current_value, BPINDEX, input), AOK);
    Run();
    ASSERT_EQ(Db_putfval(140.7f, anlg_current_value, BPINDEX, input), AOK);  // truncated to 140
    Run();
    const int index = Db_getval(emon_sample_index, 2);
    EXPECT_EQ(Db_getval(emon_samples, 2, index - 1), 1000);
    EXPECT_EQ(Db_getval(emon_last_sample, 2), 0);
}

TEST_F(Energy, HourlyAndDailyTotalsFollowTheHourAndTheDay)
{
    const int input = Pulse_meter(1);
    Set_time(START - 12 * 3600 + 22 * 3600 + 50 * 60);  // 22:50
    Count(input, 0);
    Run(2);
    // 1 pulse (1 kWh) every run from 22:50:30.
    int pulses = 0;
    auto run_to = [&](int64_t until) {
        while (now_ < until) {
            Count(input, ++pulses);
            Run();
        }
    };
    const int64_t midnight = START + 12 * 3600;
    run_to(midnight - 3600 + 15);  // 23:00: 39 kWh, the first hourly reading takes the whole total
    EXPECT_DOUBLE_EQ(Node_value(octl_emon_acc_kwh_hourly), 390.0);
    EXPECT_DOUBLE_EQ(Node_value(octl_emon_acc_kwh_daily), 390.0);
    run_to(midnight - 3600 + 5 * 60);
    EXPECT_EQ(Db_getval(octl_emon_kwh_last_hour_stored, BPINDEX, NODE), 1);
    run_to(midnight - 3600 + 6 * 60);
    EXPECT_EQ(Db_getval(octl_emon_kwh_last_hour_stored, BPINDEX, NODE), 0);
    EXPECT_DOUBLE_EQ(Node_value(octl_emon_acc_kwh_hourly), 390.0);
    run_to(midnight + 15);  // 00:00: the hour's 240 kWh; the daily total restarts
    EXPECT_DOUBLE_EQ(Node_value(octl_emon_acc_kwh_hourly), 2400.0);
    EXPECT_DOUBLE_EQ(Node_value(octl_emon_acc_kwh_daily), 2400.0);
    run_to(midnight + 3600 + 15);
    EXPECT_DOUBLE_EQ(Node_value(octl_emon_acc_kwh_daily), 4800.0);
    EXPECT_DOUBLE_EQ(Node_value(octl_emon_peak_kw), 240.0);

    // The history holds one record per day: yesterday from the first reading at 22:50:15 to
    // 23:59:45, today from midnight.
    EXPECT_EQ(Db_getval(emon_emon_index, 1), 1);
    const std::vector<int> yesterday = Record(0), today = Record(1);
    EXPECT_EQ(yesterday[1], DAY);
    EXPECT_EQ(yesterday[11], 1);
    EXPECT_EQ(yesterday[2], 22 * 60 + 50);
    EXPECT_EQ(yesterday[3], 23 * 60 + 59);
    EXPECT_EQ(yesterday[6], 2400);
    EXPECT_EQ(today[1], DAY + 1);
    EXPECT_EQ(today[2], 0);
    EXPECT_EQ((today[7] << 16) | today[8], 2790);
    EXPECT_EQ((yesterday[9] << 16) | yesterday[10], 2780);
    // Statistics over both days; a later record wins an equal peak.
    const uint32_t sum = Energy_history_stats(1, uint16_t(DAY), uint16_t(DAY + 1));
    EXPECT_EQ(Energy_stat_value(0), 2u);
    EXPECT_EQ(Energy_stat_value(1), uint32_t(DAY));
    EXPECT_EQ(Energy_stat_value(2), uint32_t(DAY + 1));
    EXPECT_EQ(Energy_stat_value(3), sum);
    EXPECT_EQ(Energy_stat_value(4), 2400u);  // 240 kW in tenths
    EXPECT_EQ(Energy_stat_value(5), uint32_t(DAY + 1));
    EXPECT_EQ(Energy_stat_value(7), sum / 2);
    EXPECT_EQ(Energy_stat_value(8), uint32_t(DAY));
    EXPECT_EQ(Energy_stat_value(9), uint32_t(DAY + 1));
    EXPECT_EQ(Energy_stat_value(10), 0u);
}

// A restart keeps the meter's parameters (its totals, the last hourly reading, the peak and its
// time, the last count) and starts the task's own state afresh; the input's counter starts
// again from 0 with the program. 10 kWh by the 09:00 reading, 5 kWh more before the restart
// (totals in tenths of kWh): the 10:00 reading is 50.0, and the daily total 150.0 on the same
// day, 50.0 on the next.
TEST_F(Energy, TheFirstReadingsAfterARestartCountOnlyTheirHour)
{
    const struct {
        const char* name;
        int64_t restart_day_offset;
        double daily;
    } cases[] = {{"same day", 0, 150.0}, {"next day", 86400, 50.0}};
    const int input = Pulse_meter(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Emon_reset();
        for (uint16_t p : {octl_emon_kwh_last_hour_value, octl_emon_acc_kwh_hourly, octl_emon_acc_kwh_daily,
                           octl_emon_peak_kw})
            ASSERT_EQ(Db_putfval(0.0f, p, BPINDEX, NODE), AOK);
        ASSERT_EQ(Db_putval(0, octl_emon_kwh_last_hour_stored, BPINDEX, NODE), AOK);
        ASSERT_EQ(Db_putval(0, emon_total_consumption, 1, 1), AOK);
        ASSERT_EQ(Db_putval(0, emon_total_consumption, 1, 2), AOK);
        ASSERT_EQ(Db_putval(255, emon_emon_index, 1), AOK);
        ASSERT_EQ(Db_putval(255, emon_hist_index), AOK);
        ASSERT_EQ(Db_putval(EMON_NOT_CONFIGURED, emon_last_sample, 1), AOK);
        for (int slot = 1; slot <= 60; ++slot) ASSERT_EQ(Db_putval(0, emon_samples, 1, slot), AOK);
        const int64_t morning = START - 12 * 3600;
        Set_time(morning + 8 * 3600 + 58 * 60);  // 08:58
        Count(input, 0);
        Run(2);
        Count(input, 10);
        while (now_ < morning + 9 * 3600 + 15) Run();  // 09:00: the first reading takes 10 kWh
        EXPECT_DOUBLE_EQ(Node_value(octl_emon_acc_kwh_hourly), 100.0);
        EXPECT_DOUBLE_EQ(Node_value(octl_emon_acc_kwh_daily), 100.0);
        Set_time(morning + 9 * 3600 + 10 * 60);
        Count(input, 15);
        Run();
        EXPECT_DOUBLE_EQ(Node_value(octl_emon_acc_kwh), 150.0);
        // 15 kWh in the 15-minute window: a peak of 60 kW at 09:10.
        EXPECT_DOUBLE_EQ(Node_value(octl_emon_peak_kw), 60.0);
        const int32_t peak_time = Db_getval(octl_emon_last_peak_kw_time, BPINDEX, NODE);
        EXPECT_EQ(peak_time, int32_t(morning + 9 * 3600 + 10 * 60));

        Emon_reset();  // the restart
        Count(input, 0);
        Set_time(morning + c.restart_day_offset + 9 * 3600 + 59 * 60 + 50);
        Run();
        EXPECT_EQ(Db_getval(emon_last_sample, 1), 0);  // the counter restarted: no jump
        while (now_ < morning + c.restart_day_offset + 10 * 3600 + 15) Run();
        EXPECT_DOUBLE_EQ(Node_value(octl_emon_acc_kwh_hourly), 50.0);
        EXPECT_DOUBLE_EQ(Node_value(octl_emon_acc_kwh_daily), c.daily);
        EXPECT_EQ(Db_getval(octl_emon_last_peak_kw_time, BPINDEX, NODE), peak_time);
    }
}

TEST_F(Energy, HistoryRecordsAreSharedAndReused)
{
    // A record started by a demand reading takes its kWh start from the day's first total.
    Energy_log(3, EMON_LOG_DEMAND, 55);
    EXPECT_EQ(Record(0)[2], 0xFFFF);
    EXPECT_EQ(Record(0)[5], 12 * 60);
    Energy_log(3, EMON_LOG_TOTAL, 70000);
    Advance(60);
    Energy_log(3, EMON_LOG_TOTAL, 70025);
    Energy_log(3, EMON_LOG_DEMAND, 80);
    Energy_log(3, EMON_LOG_DEMAND, 60);
    const std::vector<int> r = Record(0);
    EXPECT_EQ(r[2], 12 * 60);
    EXPECT_EQ(r[3], 12 * 60 + 1);
    EXPECT_EQ(r[4], 3);
    EXPECT_EQ(r[6], 80);
    EXPECT_EQ(r[5], 12 * 60 + 1);
    EXPECT_EQ((r[7] << 16) | r[8], 70000);
    EXPECT_EQ((r[9] << 16) | r[10], 25);
    // A total below the day's start (a reset meter) starts the day's count again.
    Energy_log(3, EMON_LOG_TOTAL, 10);
    EXPECT_EQ((Record(0)[7] << 16) | Record(0)[8], 10);
    EXPECT_EQ((Record(0)[9] << 16) | Record(0)[10], 0);

    // 128 days of meter 3 fill the table; the 129th day reuses record 0.
    for (int d = 1; d <= 128; ++d) {
        Advance(86400);
        Energy_log(3, EMON_LOG_TOTAL, uint32_t(d));
    }
    EXPECT_EQ(Db_getval(emon_hist_index), 0);
    EXPECT_EQ(Record(0)[1], DAY + 128);
    EXPECT_EQ(Record(1)[1], DAY + 1);
    // Meter 4's first reading takes record 1 from meter 3; meter 3 goes on in a record of its
    // own instead of writing into meter 4's day.
    Energy_log(4, EMON_LOG_TOTAL, 500);
    Db_putval(1, emon_emon_index, 3);  // meter 3 had record 1 as its current one
    Energy_log(3, EMON_LOG_TOTAL, 999);
    EXPECT_EQ(Record(1)[11], 4);
    EXPECT_EQ((Record(1)[7] << 16) | Record(1)[8], 500);
    EXPECT_EQ(Record(2)[11], 3);
    EXPECT_EQ(Db_getval(emon_emon_index, 3), 2);

    // Clearing a meter's history frees its records only.
    Select_energy_log(3);
    EXPECT_EQ(Db_getval(emon_emon_index, 3), EMON_NO_INDEX);
    for (int rec = 0; rec < 128; ++rec) EXPECT_NE(Record(rec)[11], 3) << rec;
    EXPECT_EQ(Record(1)[11], 4);
    // Statistics over a range without records.
    EXPECT_EQ(Energy_history_stats(3, uint16_t(DAY), uint16_t(DAY + 200)), 0u);
    EXPECT_EQ(Energy_stat_value(0), 0u);
    EXPECT_EQ(Energy_stat_value(1), 0xFFFFu);
    EXPECT_EQ(Energy_stat_value(5), 0xFFFFu);
    EXPECT_EQ(Energy_stat_value(6), 0xFFFFu);
    EXPECT_EQ(Energy_stat_value(7), 0u);
    EXPECT_EQ(Energy_history_stats(4, uint16_t(DAY + 5), uint16_t(DAY)), 0u);  // reversed range
    EXPECT_EQ(Energy_stat_value(8), uint32_t(DAY + 5));
    // Bad meters are refused with an error.
    Energy_log(81, EMON_LOG_TOTAL, 1);
    Select_energy_log(0);
    EXPECT_EQ(Log_count("ERROR: "), 2);
}

// A new day frees the meter's older record of that same day (a clock set back to a day the
// meter has a record of): the meter keeps one record per day, the other days and the other
// meters' records of that day stay, and the day's statistics count the new record alone.
TEST_F(Energy, ANewDayFreesTheMetersOlderRecordOfThatDay)
{
    Energy_log(3, EMON_LOG_TOTAL, 1000);  // record 0: meter 3, DAY
    Energy_log(6, EMON_LOG_TOTAL, 5000);  // record 1: meter 6, DAY
    Energy_log(3, EMON_LOG_TOTAL, 1100);  // 100 used on DAY
    Advance(86400);
    Energy_log(3, EMON_LOG_TOTAL, 1200);  // record 2: meter 3, DAY + 1
    Energy_log(3, EMON_LOG_TOTAL, 1230);  // 30 used
    ASSERT_EQ(Record(0)[11], 3);
    ASSERT_EQ(Record(2)[1], DAY + 1);
    ASSERT_EQ(Db_getval(emon_emon_index, 3), 2);

    // The clock goes back a day: meter 3 starts record 3 for DAY and frees record 0.
    Set_time(START + 600);
    Energy_log(3, EMON_LOG_TOTAL, 1300);
    Energy_log(3, EMON_LOG_TOTAL, 1350);  // 50 used
    EXPECT_EQ(Db_getval(emon_hist_index), 3);
    EXPECT_EQ(Db_getval(emon_emon_index, 3), 3);
    EXPECT_EQ(Record(3)[11], 3);
    EXPECT_EQ(Record(3)[1], DAY);
    EXPECT_EQ((Record(3)[7] << 16) | Record(3)[8], 1300);
    EXPECT_EQ(Record(0)[11], 0xFFFF) << "the older record of that day is freed";
    EXPECT_EQ(Record(1)[11], 6) << "another meter's record of that day stays";
    EXPECT_EQ(Record(1)[1], DAY);
    EXPECT_EQ(Record(2)[11], 3) << "the meter's record of another day stays";
    EXPECT_EQ(Record(2)[1], DAY + 1);
    EXPECT_EQ(Energy_history_stats(3, uint16_t(DAY), uint16_t(DAY)), 50u);
    EXPECT_EQ(Energy_stat_value(0), 1u);
    EXPECT_EQ(Energy_history_stats(3, uint16_t(DAY), uint16_t(DAY + 1)), 80u);
    EXPECT_EQ(Energy_stat_value(0), 2u);
}

// A meter without a current record starts one after the last used and frees its own older
// records; with no record used last at all, the whole table is freed and record 0 starts it.
TEST_F(Energy, StartingAfreshFreesTheOldRecords)
{
    Energy_log(3, EMON_LOG_TOTAL, 1000);  // record 0
    Energy_log(6, EMON_LOG_TOTAL, 5000);  // record 1
    Advance(86400);
    Energy_log(3, EMON_LOG_TOTAL, 1200);  // record 2
    ASSERT_EQ(Db_putval(EMON_NO_INDEX, emon_emon_index, 3), AOK);
    Energy_log(3, EMON_LOG_TOTAL, 1300);
    EXPECT_EQ(Db_getval(emon_hist_index), 3);
    EXPECT_EQ(Db_getval(emon_emon_index, 3), 3);
    EXPECT_EQ(Record(3)[11], 3);
    EXPECT_EQ(Record(0)[11], 0xFFFF);
    EXPECT_EQ(Record(2)[11], 0xFFFF);
    EXPECT_EQ(Record(1)[11], 6) << "another meter's record stays";

    ASSERT_EQ(Db_putval(EMON_NO_INDEX, emon_hist_index), AOK);
    Energy_log(5, EMON_LOG_DEMAND, 42);
    EXPECT_EQ(Db_getval(emon_hist_index), 0);
    EXPECT_EQ(Db_getval(emon_emon_index, 5), 0);
    EXPECT_EQ(Record(0)[11], 5);
    EXPECT_EQ(Record(0)[6], 42);
    for (int rec = 1; rec < 128; ++rec) EXPECT_EQ(Record(rec)[11], 0xFFFF) << rec;
}

TEST_F(Energy, DemandLimitMeterSendsItsDemand)
{
    const int input = Pulse_meter(1);
    ASSERT_EQ(Db_putval(1, dlim_use_emon), AOK);
    Count(input, 0);
    Run(2);
    // DEML has no entry in this edition: the kernel drops the message and frees its buffer.
    Count(input, 1);
    Run();
    Run_queued_tasks();
    EXPECT_EQ(Db_getval(emon_samples, 1, 2), 1000);
    EXPECT_EQ(Db_getval(octl_emon_cur_kw, BPINDEX, NODE), 4);  // 1 kWh in 15 s of a 15-minute window
    task_msg* msg = New_message();
    ASSERT_NE(msg, nullptr);
    Emon_fill_demand_message(msg, 40);
    EXPECT_EQ(Msg_code(msg), 940);
    EXPECT_EQ(Msg_kind(msg), MSG_KIND_DATA);
    EXPECT_EQ(Msg_src(msg), this_38_addr * 256 + 215);
    EXPECT_EQ(Msg_dst(msg), this_38_addr * 256 + 216);
    EXPECT_EQ(Msg_seq(msg), 7);
    EXPECT_EQ(Msg_rc(msg), 2);
    EXPECT_EQ(Msg_priority(msg), 3);
    EXPECT_EQ(Msg_link_class(msg), 0);
    EXPECT_EQ(Msg_len(msg), 2);
    int16_t d;
    std::memcpy(&d, Msg_payload(msg), 2);
    EXPECT_EQ(d, 40);
    Release_buffer(msg, 0);
}

}  // namespace
}  // namespace site_test

}  // namespace energy_test_file
