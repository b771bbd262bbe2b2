// Cost of one lighting cycle over all 30 zones of 6 relays each: two schedules per zone (one
// relative), photocell relays with a failsafe window on every other zone, a dimmer with its
// regulator on every third, minimum times and delays, keep-a-relay-on, and both kinds of
// panel fully mapped (5 panels of 42 circuits each).
#include <benchmark/benchmark.h>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "bench/checked_setup.h"
#include "bench/quiet_kernel.h"
#include "kernel/timer.h"
#include "lighting/lite_task.h"

namespace {

void Configure_zones()
{
    bench::Put(LITE_MAX_ZONES, lite_num_of_zones);
    // Panels and breaker panels first: a zone of either kind is refused while there is none.
    bench::Put(LITE_MAX_PANELS, lite_num_of_panels);
    bench::Put(LITE_MAX_PANELS, lite_num_of_cutlers);
    bench::Put(1, syst_current_dow);
    bench::Put(1 << 1, syst_current_bit_day);
    bench::Put(1030, syst_current_time);
    bench::Put(630, syst_current_day_min);
    for (int d = 1; d <= 7; ++d) {
        bench::Put(700, syst_building_hours_open, d);
        bench::Put(2200, syst_building_hours_closed, d);
    }
    for (int z = 1; z <= LITE_MAX_ZONES; ++z) {
        bench::Put(z % 3 == 0 ? LITE_ZONE_BREAKER : LITE_ZONE_PANEL, lite_zone_type, z);
        bench::Put(LITE_MAX_RELAYS, lite_num_of_relays, z);
        bench::Put(2, lite_num_of_scheds, z);
        bench::Put(10, lite_sched_type, z, 1);
        bench::Put(600, lite_sched_ontime, z, 1);
        bench::Put(2300, lite_sched_offtime, z, 1);
        bench::Put(0x3E, lite_sched_days, z, 1);
        bench::Put(11, lite_sched_type, z, 2);
        bench::Put(-100, lite_sched_ontime, z, 2);
        bench::Put(130, lite_sched_offtime, z, 2);
        bench::Put(0x41, lite_sched_days, z, 2);
        bench::Put(z % 2 == 0 ? LITE_PHOTO_OUTSIDE : LITE_PHOTO_NONE, lite_photo_type, z);
        bench::Put(1, lite_failsafe_enable, z);
        bench::Put(1800, lite_failsafe_sched_ontime, z);
        bench::Put(600, lite_failsafe_sched_offtime, z);
        for (int r = 1; r <= LITE_MAX_RELAYS; ++r) bench::Put(40 + r, lite_photo_trip_lvl, z, r);
        bench::Put(5, lite_photo_range, z);
        bench::Put(1, lite_min_on, z);
        bench::Put(1, lite_min_off, z);
        bench::Put(1, lite_photo_predelay_interval, z);
        bench::Put(1, lite_keep_a_relay_on, z);
        bench::Put(1, lite_auto_rotate, z);
        if (z % 3 == 1) {
            bench::Put(1, lite_dimmer_enable, z);
            bench::Put(LITE_PHOTO_INSIDE, lite_photo_type, z);
        }
    }
    for (int p = 1; p <= LITE_MAX_PANELS; ++p) {
        for (int c = 1; c <= LITE_PANEL_CIRCUITS; ++c) {
            const int k = (p - 1) * LITE_PANEL_CIRCUITS + c - 1;
            bench::Put((k % 30 + 1) * 8 + k % 6 + 1, lite_powerlink_zone, p, c);
            bench::Put((k % 30 + 1) * 8 + k % 6 + 1, lite_cutler_zone, p, c);
        }
    }
}

void BM_Lite_control_30_zones(benchmark::State& state)
{
    bench::Quiet_kernel();
    Init_timer_slots();
    Configure_zones();
    if (bench::Setup_refused(state)) return;
    Lite_install();
    Lite_init();
    for (auto _ : state) {
        Lite_control();
        benchmark::DoNotOptimize(lite_status);
    }
    Lite_install();
}
BENCHMARK(BM_Lite_control_30_zones)->Unit(benchmark::kMicrosecond);

}  // namespace
