// Cost of the alarm notification: one eight-line report block of a system alarm, and one step
// of the rotation over a full ring of 100 alarms that are all reported already (the walk every
// ready destination makes every three seconds).
#include <benchmark/benchmark.h>

#include "Database/db_access.h"
#include "Database/defaults.h"
#include "alarms/alarm_config.h"
#include "alarms/alarm_ring.h"
#include "alarms/alarm_types.h"
#include "alarms/dialout_report.h"
#include "alarms/notification.h"
#include "kernel/system.h"

namespace {

constexpr int TYPE_DB_CLEARED = 176;

void Configure_destinations()
{
    Db_fill_defaults();
    unit_type = UNIT_CONTROLLER;
    this_unit_addr = 1;
    Db_putval(1, ethe_rs485_or_eth485);
    Db_putval(0x01, syst_current_bit_day);
    Db_putval(12 * 60, syst_current_day_min);
    for (int d = 1; d <= ALARM_DESTINATION_COUNT; ++d) {
        Db_puts("5550100", comm_phone_number, d);
        Db_putval(1, acfg_route_syst, d);
        Db_putval(1, comm_phone_sched_type, d, 1);
        Db_putval(0, comm_phone_sched_start, d, 1);
        Db_putval(23 * 256 + 59, comm_phone_sched_stop, d, 1);
        Db_putval(0x7F, comm_phone_sched_days, d, 1);
    }
    Alarm_setting_put(TYPE_DB_CLEARED, 0, 0, 0, ALARM_ACTION_NORMAL);
}

// Slot s holds an active system alarm, reported to every destination or to none.
void Fill_slot(int s, int reported)
{
    Db_putval(TYPE_DB_CLEARED, alog_lookup, s + 1);
    Db_putval(ALARM_CLASS_SYSTEM, alog_class, s + 1);
    Db_putval(1, alog_status, s + 1);
    Db_putval(ALOG_NO_CONFIG, alog_config_index, s + 1);
    for (int d = 1; d <= ALARM_DESTINATION_COUNT; ++d)
        Db_putval(reported, alog_dial_status, s + 1, d);
}

void BM_Report_block(benchmark::State& state)
{
    Configure_destinations();
    Reset_alarm_notification();
    Fill_slot(0, 0);
    Db_putval(1, alog_count);
    Db_putval(1, alog_cursor);
    char text[REPORT_TEXT_SIZE];
    for (auto _ : state) {
        Db_putval(0, alog_dial_status, 1, 1);
        for (int line = 0; line < REPORT_BLOCK_LINES; ++line)
            benchmark::DoNotOptimize(Report_next_line(text, 1));
    }
    Report_next_line(nullptr, 0);
}
BENCHMARK(BM_Report_block);

void BM_Notify_step_full_ring(benchmark::State& state)
{
    Configure_destinations();
    Reset_alarm_notification();
    for (int s = 0; s < ALOG_SLOTS; ++s) Fill_slot(s, 1);
    Db_putval(ALOG_SLOTS, alog_count);
    Db_putval(0, alog_cursor);
    for (auto _ : state) Alarm_notify_step();
    benchmark::DoNotOptimize(Current_alarm_destination());
}
BENCHMARK(BM_Notify_step_full_ring);

}  // namespace
