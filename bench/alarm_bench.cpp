// Cost of one alarm report: a value out of alarm (the setting, the entry and the clear check
// over the ring) and a value in alarm whose delay is running (the trip path).
#include <benchmark/benchmark.h>

#include "Database/db_access.h"
#include "Database/defaults.h"
#include "alarms/alarm_config.h"
#include "alarms/alarm_report.h"
#include "alarms/alarm_types.h"
#include "kernel/system.h"

namespace {

// Entry 0: high suction pressure of suction group 1 above 100.0 psi after 10 minutes.
void Configure_high_suction()
{
    Db_fill_defaults();
    unit_type = UNIT_CONTROLLER;
    this_unit_addr = 1;
    Db_putval(ALARM_ACTION_NORMAL, acfg_enable, 1);
    Db_putval(20, acfg_lookup, 1);
    Db_putval(alarm_types[20].test_kind, acfg_level, 1);
    Db_putfval(100.0f, acfg_setpoint, 1);
    Db_putval(1, acfg_time_unit, 1);
    Db_putval(10, acfg_time_count, 1);
    Db_putval(ACFG_TIMER_IDLE, acfg_trip_timer, 1);
    Alarm_setting_put(20, 1, 0, 0, 0);
}

void BM_Report_alarm_normal(benchmark::State& state)
{
    Configure_high_suction();
    for (auto _ : state)
        benchmark::DoNotOptimize(Report_alarm(20, 1, 0, 0, 85.0));
}
BENCHMARK(BM_Report_alarm_normal);

void BM_Report_alarm_in_alarm_delay_running(benchmark::State& state)
{
    Configure_high_suction();
    for (auto _ : state)
        benchmark::DoNotOptimize(Report_alarm(20, 1, 0, 0, 115.0));
}
BENCHMARK(BM_Report_alarm_in_alarm_delay_running);

}  // namespace
