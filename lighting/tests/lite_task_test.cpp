// The lighting task in virtual time: its start sequence, zones following schedules across
// midnight and daylight-saving days, photocells, overrides in their order, relay timing, the
// dimmer and the panel circuits.
#include <iterator>

#include "lighting/tests/lite_fixture.h"

#include "kernel/calendar.h"
#include "kernel/smon.h"

namespace lite_test {
// The names of this file are its own also where it is compiled in a batch with others.
namespace lite_task_test_file {

namespace {

class Lite_task : public Lite_fixture {
protected:
    void Building_hours(int open, int close)
    {
        for (int d = 1; d <= 7; ++d) {
            ASSERT_EQ(Db_putval(open, syst_building_hours_open, d), AOK);
            ASSERT_EQ(Db_putval(close, syst_building_hours_closed, d), AOK);
        }
    }
    // Advances in steps of 5 s, running the supervision's daylight-saving check after each as
    // the start-up task does, so the clock springs forward and falls back.
    static void Advance_dst(int seconds)
    {
        for (int s = 0; s < seconds; s += 5) {
            Advance_s(5);
            Smon_dst_check();
        }
    }
    // The site's skylight photocell, read in footcandles.
    int Skylight_cell()
    {
        EXPECT_EQ(Db_putval(1, lite_photo_display_type), AOK);
        return Wire(POINT_SI, lite_skylight_photo);
    }
    // Zone z on the skylight photocell, on all day by its schedule, with a dimmer between 20 and
    // the maximum output: maximal at or below 100, minimal at or above 500, 10 a cycle at most.
    // Returns the dimmer's point.
    int Skylight_dimmer_zone(int z)
    {
        Schedule(z, 1, STANDARD, 0, 0, ALL_DAYS);
        EXPECT_EQ(Db_putval(LITE_PHOTO_SKYLIGHT, lite_photo_type, z), AOK);
        EXPECT_EQ(Db_putval(0, lite_cntl_mthd, z), AOK);  // after the photocell, which sets it to 1
        EXPECT_EQ(Db_putval(1, lite_dimmer_enable, z), AOK);
        EXPECT_EQ(Db_putval(20, lite_dimmer_min_output, z), AOK);
        EXPECT_EQ(Db_putval(100, lite_dimmer_max_target, z), AOK);
        EXPECT_EQ(Db_putval(500, lite_dimmer_min_target, z), AOK);
        EXPECT_EQ(Db_putfval(10.0f, lite_dimmer_max_roc, z), AOK);
        return Wire(POINT_SI, lite_dimmer, z);
    }
    // Advances to the given local time (which must lie ahead).
    static void Run_to(int64_t local)
    {
        const int64_t now = platform::Local_seconds();
        ASSERT_GT(local, now);
        Advance_s(double(local - now));
    }
};

TEST_F(Lite_task, SecondStartMessageStartsTheTaskAndLaterOnesStopAndRestartIt)
{
    Begin(TUESDAY_1000);
    Zones(1, LITE_ZONE_RELAYS, 1);
    Schedule(1, 1, STANDARD, 800, 1700, ALL_DAYS);
    Start(lightid);
    EXPECT_EQ(lite_timer_id, 0);
    Advance_s(20);
    EXPECT_EQ(Relay(1), 0) << "the first start message does nothing";

    Start(lightid);
    Advance_s(9.9);
    EXPECT_EQ(Relay(1), 0) << "the first cycle comes 100 ticks after the start";
    Advance_s(0.2);
    EXPECT_EQ(Relay(1), 1);
    EXPECT_EQ(Status(), LITE_ON);
    EXPECT_EQ(Db_getval(lite_zone_status_hist, 1), 1);

    Start(lightid);  // stops
    EXPECT_EQ(light_init_message_count, 3);
    Schedule(1, 1, STANDARD, 800, 900, ALL_DAYS);
    Advance_s(60);
    EXPECT_EQ(Relay(1), 1);

    Start(lightid);  // runs again, 100 ticks later
    Advance_s(9.9);
    EXPECT_EQ(Relay(1), 1);
    Advance_s(0.2);
    EXPECT_EQ(Relay(1), 0);
    EXPECT_EQ(Status(), LITE_OFF);
    EXPECT_EQ(Db_getval(lite_zone_status_hist, 1), 0);
}

TEST_F(Lite_task, ZonesCycleAtTheLightingInterval)
{
    Begin(TUESDAY_1000);
    Zones(30, LITE_ZONE_PANEL, 6, 7);
    for (int z = 1; z <= 30; ++z) Schedule(z, 1, STANDARD, 1000, 1002, ALL_DAYS);
    Start_lite();
    Advance_s(10.1);
    for (int z = 1; z <= 30; ++z)
        for (int r = 1; r <= 6; ++r) ASSERT_EQ(Relay(z, r), 1) << z << "/" << r;
    // Off from 10:02; cycles every 7 s from 10:00:10 come at 10:01:55 and 10:02:02.
    Run_to(TUESDAY_1000 + 121);
    EXPECT_EQ(Relay(30, 6), 1);
    Advance_s(1.5);
    EXPECT_EQ(Relay(30, 6), 0);
}

// Zones side by side, each with settings of its own (enough zones that a cycle reads their
// settings and schedules as rows): a schedule on, one off, a manager override, a second
// schedule that is the active one, and a kept relay while the zone is off.
TEST_F(Lite_task, ZonesSideBySideFollowTheirOwnSettings)
{
    Begin(TUESDAY_1000);
    Zones(5, LITE_ZONE_RELAYS, 2, 3);
    Schedule(1, 1, STANDARD, 800, 1700, ALL_DAYS);
    Schedule(2, 1, STANDARD, 1100, 1200, ALL_DAYS);
    Schedule(3, 1, STANDARD, 1100, 1200, ALL_DAYS);
    ASSERT_EQ(Db_putval(1, lite_manager_override, 3), AOK);
    Schedule(4, 1, STANDARD, 900, 1030, Bit(WED));
    Schedule(4, 2, STANDARD, 900, 1030, ALL_DAYS);
    Schedule(5, 1, STANDARD, 1100, 1200, ALL_DAYS);
    ASSERT_EQ(Db_putval(1, lite_keep_a_relay_on, 5), AOK);
    ASSERT_EQ(Db_putval(0, lite_auto_rotate, 5), AOK);
    ASSERT_EQ(Db_putval(2, lite_keep_on_num, 5), AOK);
    Start_lite();
    Advance_s(10.1);
    struct zone_result {
        int status, hist, relay1, relay2;
    } expected[] = {
        {LITE_ON, 1, 1, 1},       // 08:00-17:00
        {LITE_OFF, 0, 0, 0},      // 11:00-12:00
        {LITE_MANAGER, 1, 1, 1},  // forced on
        {LITE_ON, 1, 1, 1},       // its second schedule, 09:00-10:30 (the first on Wednesdays)
        {LITE_OFF, 0, 0, 1},      // off, relay 2 kept on
    };
    for (int z = 1; z <= 5; ++z) {
        SCOPED_TRACE(z);
        const zone_result& e = expected[z - 1];
        EXPECT_EQ(Status(z), e.status);
        EXPECT_EQ(Db_getval(lite_zone_status_hist, z), e.hist);
        EXPECT_EQ(Relay(z, 1), e.relay1);
        EXPECT_EQ(Relay(z, 2), e.relay2);
    }
    EXPECT_EQ(lite_sched_result, 0) << "zone 5's schedule is not active";
}

// A relative schedule of Tuesday runs until 30 minutes past Wednesday's midnight (its off
// offset reaches beyond the day), the off minute included.
TEST_F(Lite_task, RelativeScheduleRunsPastMidnight)
{
    Begin(Local_seconds_of(2024, 5, 14, 22, 58, 0));
    Building_hours(700, 2300);
    Zones(1, LITE_ZONE_RELAYS, 1, 3);
    Schedule(1, 1, RELATIVE, 0, 130, Bit(TUE));  // 07:00 .. 00:30 (Wednesday) inclusive
    Start_lite();
    Run_to(Local_seconds_of(2024, 5, 14, 23, 59, 0));
    EXPECT_EQ(Relay(1), 1);
    Run_to(Local_seconds_of(2024, 5, 15, 0, 30, 30));
    EXPECT_EQ(Relay(1), 1) << "the off minute is included the day after";
    Run_to(Local_seconds_of(2024, 5, 15, 0, 31, 5));
    EXPECT_EQ(Relay(1), 0);
}

// A relative schedule of Thursday whose on offset reaches before midnight starts on Wednesday
// at 23:00.
TEST_F(Lite_task, RelativeScheduleStartsTheEveningBefore)
{
    Begin(Local_seconds_of(2024, 5, 15, 22, 58, 0));
    Building_hours(700, 2300);
    Zones(1, LITE_ZONE_RELAYS, 1, 3);
    Schedule(1, 1, RELATIVE, -800, 0, Bit(4));  // Wednesday 23:00 .. Thursday 23:00
    Start_lite();
    Run_to(Local_seconds_of(2024, 5, 15, 22, 59, 58));
    EXPECT_EQ(Relay(1), 0);
    Run_to(Local_seconds_of(2024, 5, 15, 23, 0, 5));
    EXPECT_EQ(Relay(1), 1) << "Thursday's schedule starts on Wednesday evening";
    Run_to(Local_seconds_of(2024, 5, 16, 1, 0, 0));
    EXPECT_EQ(Relay(1), 1);
}

// On the spring-forward day the clock goes from 01:59 to 03:00: a window that starts in the
// missing hour starts at 03:00, one that ends in it ends then.
TEST_F(Lite_task, SchedulesOnTheSpringForwardDay)
{
    Begin(Local_seconds_of(2024, 3, 10, 1, 58, 0));  // a Sunday
    Zones(2, LITE_ZONE_RELAYS, 1, 1);
    Schedule(1, 1, STANDARD, 215, 400, Bit(SUN));
    Schedule(2, 1, STANDARD, 100, 230, Bit(SUN));
    Start_lite();
    Advance_dst(15);
    EXPECT_EQ(Relay(1), 0);
    EXPECT_EQ(Relay(2), 1);
    Advance_dst(120);  // 03:00:15 local
    EXPECT_EQ(Db_getval(syst_current_time), 300);
    EXPECT_EQ(Relay(1), 1);
    EXPECT_EQ(Relay(2), 0);
}

// On the fall-back day 01:00 to 02:00 comes twice: a window ending at 01:30 ends twice.
TEST_F(Lite_task, SchedulesOnTheFallBackDay)
{
    Begin(Local_seconds_of(2024, 11, 3, 0, 50, 0));  // a Sunday
    Update_dst_flag();  // summer time
    Zones(1, LITE_ZONE_RELAYS, 1, 1);
    Schedule(1, 1, STANDARD, 100, 130, Bit(SUN));
    Start_lite();
    const int steps[][2] = {{35 * 60, 1}, {10 * 60, 0}, {30 * 60, 1}, {30 * 60, 0}};
    const int times[] = {125, 135, 105, 135};
    for (int i = 0; i < 4; ++i) {
        Advance_dst(steps[i][0]);
        EXPECT_EQ(Db_getval(syst_current_time), times[i]) << i;
        EXPECT_EQ(Relay(1), steps[i][1]) << i;
    }
}

// An outside photocell in footcandles: trip 50.0 with a band of 5.0; above 300.0 the reading
// is implausible and reads as dark.
TEST_F(Lite_task, PhotocellHysteresisPlausibilityAndControlMethod)
{
    Begin(TUESDAY_1000);
    Zones(1, LITE_ZONE_RELAYS, 1, 1);
    Schedule(1, 1, STANDARD, 0, 0, ALL_DAYS);
    ASSERT_EQ(Db_putval(LITE_PHOTO_OUTSIDE, lite_photo_type, 1), AOK);
    ASSERT_EQ(Db_putval(1, lite_photo_display_type), AOK);
    ASSERT_EQ(Db_putval(50, lite_photo_trip_lvl, 1, 1), AOK);
    ASSERT_EQ(Db_putval(5, lite_photo_range, 1), AOK);
    const int cell = Wire(POINT_SI, lite_outside_photo);
    Start_lite();
    struct step {
        float level;
        int relay;
        const char* what;
    };
    const step steps[] = {
        {60.0f, 0, "bright"},
        {54.0f, 0, "in the band, off stays off"},
        {45.0f, 0, "at trip - band is not dark"},
        {44.9f, 1, "below trip - band"},
        {54.0f, 1, "in the band, on stays on"},
        {55.0f, 0, "at trip + band"},
        {300.0f, 0, "highest plausible level"},
        {300.1f, 1, "implausible: reads as dark"},
    };
    for (const step& s : steps) {
        Set_sensor(cell, s.level);
        Advance_s(10);
        EXPECT_EQ(Relay(1), s.relay) << s.what;
    }
    // "Schd and photo": dark outside the schedule stays off; "Schd or photo" switches on.
    Set_sensor(cell, 10.0f);
    Schedule(1, 1, STANDARD, 800, 900, ALL_DAYS);
    Advance_s(10);
    EXPECT_EQ(Relay(1), 0);
    ASSERT_EQ(Db_putval(0, lite_cntl_mthd, 1), AOK);
    Advance_s(10);
    EXPECT_EQ(Relay(1), 1);
    // With percentages a level above 100.0 is implausible.
    ASSERT_EQ(Db_putval(1, lite_cntl_mthd, 1), AOK);
    Schedule(1, 1, STANDARD, 0, 0, ALL_DAYS);
    ASSERT_EQ(Db_putval(0, lite_photo_display_type), AOK);
    Set_sensor(cell, 100.0f);
    Advance_s(10);
    EXPECT_EQ(Relay(1), 0);
    Set_sensor(cell, 100.1f);
    Advance_s(10);
    EXPECT_EQ(Relay(1), 1);
}

// The failsafe window lets a bright photocell count as dark; equal times make no window.
TEST_F(Lite_task, FailsafeWindow)
{
    Begin(TUESDAY_1000);
    Zones(1, LITE_ZONE_RELAYS, 1, 1);
    Schedule(1, 1, STANDARD, 0, 0, ALL_DAYS);
    ASSERT_EQ(Db_putval(LITE_PHOTO_OUTSIDE, lite_photo_type, 1), AOK);
    ASSERT_EQ(Db_putval(50, lite_photo_trip_lvl, 1, 1), AOK);
    Set_sensor(Wire(POINT_SI, lite_outside_photo), 90.0f);
    ASSERT_EQ(Db_putval(1, lite_failsafe_enable, 1), AOK);
    Start_lite();
    Advance_s(10.5);
    struct window {
        int on, off, relay;
    };
    for (const window w : {window{1000, 1000, 0}, window{900, 1100, 1}, window{1100, 900, 0},
                           window{2200, 1005, 1}, window{1000, 1001, 1}, window{1001, 1100, 0},
                           window{1000, 900, 1}, window{1001, 959, 0}, window{900, 1000, 0}}) {
        ASSERT_EQ(Db_putval(w.on, lite_failsafe_sched_ontime, 1), AOK);
        ASSERT_EQ(Db_putval(w.off, lite_failsafe_sched_offtime, 1), AOK);
        Advance_s(2);
        EXPECT_EQ(Relay(1), w.relay) << w.on << "-" << w.off;
    }
}

// The override chain in its order: demand limiting first, then a manual status, the manager
// override, the override switch, the burglar input, a timed-on and the fire input.
TEST_F(Lite_task, OverridesInTheirOrder)
{
    Begin(TUESDAY_1000);
    Zones(1, LITE_ZONE_RELAYS, 2, 1);
    Schedule(1, 1, STANDARD, 800, 900, ALL_DAYS);  // off by schedule
    ASSERT_EQ(Db_putval(1, lite_override_switch_enabl, 1), AOK);
    ASSERT_EQ(Db_putval(0, lite_override_interval, 1), AOK);
    ASSERT_EQ(Db_putval(1, lite_override_burglar_enabl, 1), AOK);
    ASSERT_EQ(Db_putval(1, lite_override_fire_enabl, 1), AOK);
    const int sw = Wire(POINT_DI, lite_switch_override, 1);
    const int burglar = Wire(POINT_DI, lite_burglar_override);
    const int fire = Wire(POINT_DI, lite_fire_override);
    ASSERT_EQ(Db_putval(0, lite_demand_limit_unit, 1), AOK);
    ASSERT_EQ(Db_putval(3, lite_demand_limit_level, 1, 1), AOK);
    ASSERT_EQ(Db_putval(5, lite_demand_limit_level, 1, 2), AOK);
    Start_lite();
    Advance_s(10.5);

    struct row {
        const char* what;
        int step, manual, manager, sw, burglar, fire, status, relay;
    };
    const row rows[] = {
        {"everything: the shed wins", 3, LITE_MANUAL_ON, 1, 1, 1, 1, LITE_DEMAND_LIMIT, 0},
        {"emergency step at the normal level sheds nothing", 0x83, LITE_MANUAL_ON, 1, 1, 1, 1, LITE_MANUAL_ON, 1},
        {"manual on before the manager", 2, LITE_MANUAL_ON, 1, 1, 1, 1, LITE_MANUAL_ON, 1},
        {"manual off before the fire input", 0, LITE_MANUAL_OFF, 0, 0, 0, 1, LITE_MANUAL_OFF, 0},
        {"manager before the switch", 0, LITE_OFF, 1, 1, 1, 1, LITE_MANAGER, 1},
        {"switch before the burglar input", 0, LITE_OFF, 0, 1, 1, 1, LITE_OVERRIDE_SWITCH, 1},
        {"burglar before fire", 0, LITE_OFF, 0, 0, 1, 1, LITE_BURGLAR, 1},
        {"fire", 0, LITE_OFF, 0, 0, 0, 1, LITE_FIRE, 1},
        {"nothing", 0, LITE_OFF, 0, 0, 0, 0, LITE_OFF, 0},
    };
    ASSERT_EQ(Db_putval(9, lite_demand_limit_emer_level, 1, 1), AOK);
    ASSERT_EQ(Db_putval(9, lite_demand_limit_emer_level, 1, 2), AOK);
    for (const row& r : rows) {
        ASSERT_EQ(Db_putval(r.step, dlim_current_step, 1), AOK);
        ASSERT_EQ(Db_putval(r.manual, lite_zone_status, 1), AOK);
        ASSERT_EQ(Db_putval(r.manager, lite_manager_override, 1), AOK);
        Set_input(sw, r.sw);
        Set_input(burglar, r.burglar);
        Set_input(fire, r.fire);
        Advance_s(1);
        EXPECT_EQ(Status(), r.status) << r.what;
        EXPECT_EQ(Relay(1, 1), r.relay) << r.what;
        EXPECT_EQ(Relay(1, 2), r.relay) << r.what;
    }
    // The shed marks only the relays at or above their level; a shed relay sheds the zone.
    ASSERT_EQ(Db_putval(3, dlim_current_step, 1), AOK);
    Advance_s(1);
    EXPECT_EQ(Db_getval(lite_relay_status, 1, 1) & LITE_REQUEST_SHED, LITE_REQUEST_SHED);
    EXPECT_EQ(Db_getval(lite_relay_status, 1, 2) & LITE_REQUEST_SHED, 0);
    // Unit 10 ("None") is never shed.
    ASSERT_EQ(Db_putval(10, lite_demand_limit_unit, 1), AOK);
    Advance_s(1);
    EXPECT_EQ(Status(), LITE_OFF);
    EXPECT_EQ(Db_getval(lite_relay_status, 1, 1), 0);
}

TEST_F(Lite_task, OverrideSwitchHoldsTheZoneAfterItsRelease)
{
    Begin(TUESDAY_1000);
    Zones(1, LITE_ZONE_RELAYS, 1, 3);
    ASSERT_EQ(Db_putval(1, lite_override_switch_enabl, 1), AOK);
    ASSERT_EQ(Db_putval(2, lite_override_interval, 1), AOK);  // two minutes
    const int sw = Wire(POINT_DI, lite_switch_override, 1);
    Start_lite();
    Advance_s(10.5);
    EXPECT_EQ(Status(), LITE_OFF);
    Set_input(sw, 1);
    Advance_s(3);
    EXPECT_EQ(Status(), LITE_OVERRIDE_SWITCH);
    Set_input(sw, 0);
    Advance_s(117);
    EXPECT_EQ(Status(), LITE_OVERRIDE_SWITCH);
    EXPECT_EQ(Relay(1), 1);
    Advance_s(3);
    EXPECT_EQ(Status(), LITE_OFF);
    EXPECT_EQ(Relay(1), 0);
    // 101 is one hour and one minute: 3660 s.
    ASSERT_EQ(Db_putval(101, lite_override_interval, 1), AOK);
    Set_input(sw, 1);
    Advance_s(3);
    Set_input(sw, 0);
    Advance_s(3657);
    EXPECT_EQ(Status(), LITE_OVERRIDE_SWITCH);
    Advance_s(3);
    EXPECT_EQ(Status(), LITE_OFF);
    // A hold time of 0 ends the override at the release.
    ASSERT_EQ(Db_putval(0, lite_override_interval, 1), AOK);
    Set_input(sw, 1);
    Advance_s(3);
    EXPECT_EQ(Status(), LITE_OVERRIDE_SWITCH);
    Set_input(sw, 0);
    Advance_s(3);
    EXPECT_EQ(Status(), LITE_OFF);
}

TEST_F(Lite_task, BurglarInputAfterItsDelayAndTimedOnUntilItsStop)
{
    Begin(TUESDAY_1000);
    Zones(1, LITE_ZONE_RELAYS, 1, 3);
    ASSERT_EQ(Db_putval(1, lite_override_burglar_enabl, 1), AOK);
    ASSERT_EQ(Db_putval(1, lite_burglar_predelay_interval, 1), AOK);
    const int burglar = Wire(POINT_DI, lite_burglar_override);
    Start_lite();
    Advance_s(10.5);
    Set_input(burglar, 1);
    Advance_s(57);
    EXPECT_EQ(Status(), LITE_OFF) << "the whole delay is waited, also the first time";
    Advance_s(6);
    EXPECT_EQ(Status(), LITE_BURGLAR);
    Set_input(burglar, 0);
    Advance_s(3);
    EXPECT_EQ(Status(), LITE_OFF);

    const int32_t now = Db_getval(syst_current_tot_sec);
    ASSERT_EQ(Db_putval(LITE_TIMED_ON, lite_zone_status, 1), AOK);
    // The cycles come 3 s apart; the tenth from here reads the clock 29 s on.
    ASSERT_EQ(Db_putval(now + 29, lite_timed_on_stop, 1), AOK);
    Advance_s(27);
    EXPECT_EQ(Status(), LITE_TIMED_ON);
    EXPECT_EQ(Relay(1), 1);
    Advance_s(3);  // the cycle that reads the stop second itself ends it
    EXPECT_EQ(Status(), LITE_OFF);
    EXPECT_EQ(Db_getval(lite_timed_on_stop, 1), 0);
}

// Minimum on and off times and the pre-delay hold a relay; the zone shows which and how many
// minutes are left.
TEST_F(Lite_task, RelayTimingHoldsAndItsStatuses)
{
    Begin(TUESDAY_1000);
    Zones(1, LITE_ZONE_RELAYS, 1, 3);
    ASSERT_EQ(Db_putval(2, lite_min_on, 1), AOK);
    ASSERT_EQ(Db_putval(1, lite_min_off, 1), AOK);
    Start_lite();
    Advance_s(10.5);  // off by schedule: min-on and pre-delay armed
    Schedule(1, 1, STANDARD, 0, 0, ALL_DAYS);
    Advance_s(3);
    EXPECT_EQ(Relay(1), 1);
    EXPECT_EQ(Status(), LITE_ON);
    Schedule(1, 1, STANDARD, 800, 900, ALL_DAYS);
    Advance_s(3);
    EXPECT_EQ(Relay(1), 1) << "held on for its minimum on time";
    EXPECT_EQ(Status(), LITE_ON_MIN_ON);
    EXPECT_EQ(Db_getval(lite_zone_status_hist, 1), 1);
    EXPECT_EQ(Db_getval(lite_delay_time_left, 1), 2);
    Advance_s(60);
    EXPECT_EQ(Db_getval(lite_delay_time_left, 1), 1);
    Advance_s(57);
    EXPECT_EQ(Relay(1), 0);
    EXPECT_EQ(Status(), LITE_OFF);
    // On again at once: held off for the minimum off time.
    Schedule(1, 1, STANDARD, 0, 0, ALL_DAYS);
    Advance_s(3);
    EXPECT_EQ(Relay(1), 0);
    EXPECT_EQ(Status(), LITE_OFF_MIN_OFF);
    EXPECT_EQ(Db_getval(lite_zone_status_hist, 1), 0);
    EXPECT_EQ(Db_getval(lite_delay_time_left, 1), 1);
    Advance_s(60);
    EXPECT_EQ(Relay(1), 1);
}

TEST_F(Lite_task, PreDelayHoldsASwitchOn)
{
    Begin(TUESDAY_1000);
    Zones(1, LITE_ZONE_RELAYS, 1, 3);
    ASSERT_EQ(Db_putval(1, lite_photo_predelay_interval, 1), AOK);
    Start_lite();
    Advance_s(10.5);  // off: the pre-delay is armed
    Schedule(1, 1, STANDARD, 0, 0, ALL_DAYS);
    Advance_s(3);
    EXPECT_EQ(Relay(1), 0);
    EXPECT_EQ(Status(), LITE_OFF_PREDELAY);
    EXPECT_EQ(Db_getval(lite_zone_status_hist, 1), 0);
    EXPECT_EQ(Db_getval(lite_delay_time_left, 1), 1);
    Advance_s(57);
    EXPECT_EQ(Relay(1), 0);
    Advance_s(3);
    EXPECT_EQ(Relay(1), 1);
    EXPECT_EQ(Status(), LITE_ON);
}

TEST_F(Lite_task, ForcedStatesClearTheRelayTiming)
{
    Begin(TUESDAY_1000);
    Zones(1, LITE_ZONE_RELAYS, 1, 3);
    ASSERT_EQ(Db_putval(5, lite_min_on, 1), AOK);
    Start_lite();
    Advance_s(10.5);
    Schedule(1, 1, STANDARD, 0, 0, ALL_DAYS);
    Advance_s(3);
    Schedule(1, 1, STANDARD, 800, 900, ALL_DAYS);
    Advance_s(3);
    EXPECT_EQ(Status(), LITE_ON_MIN_ON);
    ASSERT_EQ(Db_putval(LITE_MANUAL_OFF, lite_zone_status, 1), AOK);
    Advance_s(3);
    EXPECT_EQ(Relay(1), 0);
    EXPECT_EQ(Status(), LITE_MANUAL_OFF);
    EXPECT_EQ(Db_getval(lite_delay_time_left, 1), 0);
}

TEST_F(Lite_task, KeepARelayOnWhileTheZoneIsOff)
{
    Begin(TUESDAY_1000);
    Zones(1, LITE_ZONE_RELAYS, 3, 3);
    ASSERT_EQ(Db_putval(1, lite_keep_a_relay_on, 1), AOK);
    ASSERT_EQ(Db_putval(2, lite_keep_on_num, 1), AOK);
    Start_lite();
    Advance_s(10.5);
    EXPECT_EQ(Status(), LITE_OFF);
    EXPECT_EQ(Relay(1, 1), 0);
    EXPECT_EQ(Relay(1, 2), 1);
    EXPECT_EQ(Relay(1, 3), 0);
    // Rotating: relay 1, 2, 3, 1, ... one cycle each.
    ASSERT_EQ(Db_putval(1, lite_auto_rotate, 1), AOK);
    int seen[4] = {};
    for (int c = 0; c < 6; ++c) {
        Advance_s(3);
        for (int r = 1; r <= 3; ++r) seen[r] += Relay(1, r);
        EXPECT_EQ(Relay(1, 1) + Relay(1, 2) + Relay(1, 3), 1);
    }
    EXPECT_EQ(seen[1], 2);
    EXPECT_EQ(seen[2], 2);
    EXPECT_EQ(seen[3], 2);
}

// The dimmer: output limited to max_roc per cycle from its start value, forced statuses drive
// it to 100 or 0, its regulator state is kept in parameters, and a feedback outside the output
// limits raises the dimmer fault after its delay.
TEST_F(Lite_task, DimmerRateLimitForcedOutputsAndFault)
{
    Begin(TUESDAY_1000);
    Zones(1, LITE_ZONE_RELAYS, 1, 3);
    Schedule(1, 1, STANDARD, 0, 0, ALL_DAYS);
    ASSERT_EQ(Db_putval(LITE_PHOTO_INSIDE, lite_photo_type, 1), AOK);
    ASSERT_EQ(Db_putval(1, lite_cntl_mthd, 1), AOK);
    ASSERT_EQ(Db_putval(50, lite_photo_trip_lvl, 1, 1), AOK);
    const int cell = Wire(POINT_SI, lite_inside_photo, 1);
    Set_sensor(cell, 0.0f);
    ASSERT_EQ(Db_putval(1, lite_dimmer_enable, 1), AOK);
    ASSERT_EQ(Db_putval(10, lite_dimmer_min_output, 1), AOK);
    ASSERT_EQ(Db_putval(90, lite_dimmer_max_output, 1), AOK);
    const int dimmer = Wire(POINT_SI, lite_dimmer, 1);
    Start_lite();
    Advance_s(10.5);
    // The first cycle dims to the minimum (the relay is not on yet), then the regulator asks
    // for little: either way the output falls 1.0 a cycle from 90.
    EXPECT_NEAR(Db_getfval(anlg_current_value, BPINDEX, dimmer), 89.0f, 0.05f);
    Advance_s(3);
    EXPECT_NEAR(Db_getfval(anlg_current_value, BPINDEX, dimmer), 88.0f, 0.05f);
    EXPECT_NEAR(float(Db_getval(lite_dimmer_pi_output, 1)) / 100000.0f, lite_dimmer_pi[0].output, 0.001f);

    ASSERT_EQ(Db_putval(1, lite_manager_override, 1), AOK);
    Advance_s(3);
    EXPECT_NEAR(Db_getfval(anlg_current_value, BPINDEX, dimmer), 100.0f, 0.05f);
    ASSERT_EQ(Db_putval(0, lite_manager_override, 1), AOK);
    ASSERT_EQ(Db_putval(LITE_MANUAL_OFF, lite_zone_status, 1), AOK);
    Advance_s(3);
    EXPECT_NEAR(Db_getfval(anlg_current_value, BPINDEX, dimmer), 0.0f, 0.05f);
    ASSERT_EQ(Db_putval(LITE_OFF, lite_zone_status, 1), AOK);

    // Fault: feedback 5 below the minimum 10, delay one minute.
    Alarm_events().clear();
    const int feedback = Wire(POINT_SI, lite_dimmer_feedbk, 1);
    Set_sensor(feedback, 5.0f);
    ASSERT_EQ(Db_putval(1, alml_zone_dimr_flt, 1), AOK);
    ASSERT_EQ(Db_putval(1, alml_zone_dimr_flt_dly, 1), AOK);
    Advance_s(60);
    EXPECT_TRUE(Alarm_events().empty());
    Advance_s(6);
    ASSERT_FALSE(Alarm_events().empty());
    EXPECT_EQ(Alarm_events().back(), (alarm_event{203, 1, 1}));
    Set_sensor(feedback, 50.0f);
    Advance_s(3);
    EXPECT_EQ(Alarm_events().back(), (alarm_event{203, 1, 0}));
    // A maximum output of 100 sets no upper bound: feedback 105 is no fault.
    ASSERT_EQ(Db_putval(100, lite_dimmer_max_output, 1), AOK);
    Set_sensor(feedback, 105.0f);
    Advance_s(66);
    EXPECT_EQ(Alarm_events().back(), (alarm_event{203, 1, 0}));
}

// A dimmed zone goes to its minimum while some zone of its photocell type has every relay off,
// as the relays stand when its turn comes: a zone whose turn came earlier in the same cycle and
// switched its relay on counts at once. The skylight dimmer with no light asks for its maximum
// 50; its minimum is 40; a rate of change of 10 a cycle lets either through in one cycle.
TEST_F(Lite_task, DimToMinimumSeesARelaySwitchedOnEarlierInTheCycle)
{
    Begin(TUESDAY_1000);
    Zones(2, LITE_ZONE_RELAYS, 1);
    Schedule(2, 1, STANDARD, 0, 0, ALL_DAYS);
    for (int z = 1; z <= 2; ++z) {
        ASSERT_EQ(Db_putval(LITE_PHOTO_SKYLIGHT, lite_photo_type, z), AOK);
        ASSERT_EQ(Db_putval(0, lite_cntl_mthd, z), AOK);  // schedule or dark
        ASSERT_EQ(Db_putval(0, lite_photo_trip_lvl, z, 1), AOK);
        ASSERT_EQ(Db_putval(0, lite_photo_range, z), AOK);
    }
    ASSERT_EQ(Db_putval(1, lite_dimmer_enable, 2), AOK);
    ASSERT_EQ(Db_putval(40, lite_dimmer_min_output, 2), AOK);
    ASSERT_EQ(Db_putval(50, lite_dimmer_max_output, 2), AOK);
    ASSERT_EQ(Db_putfval(10.0f, lite_dimmer_max_roc, 2), AOK);
    ASSERT_EQ(Db_putval(1, lite_dimmer_speed), AOK);
    const int dimmer = Wire(POINT_SI, lite_dimmer, 2);
    Start_lite();
    Advance_s(13.5);
    // Zone 1 (no schedule, not dark) stays off: zone 2, on by its schedule, dims to its minimum.
    ASSERT_EQ(Relay(1), 0);
    ASSERT_EQ(Relay(2), 1);
    EXPECT_NEAR(Db_getfval(anlg_current_value, BPINDEX, dimmer), 40.0f, 0.05f);
    // The manager override switches zone 1's relay on in its turn, just before zone 2's.
    ASSERT_EQ(Db_putval(1, lite_manager_override, 1), AOK);
    Advance_s(3);
    ASSERT_EQ(Relay(1), 1);
    EXPECT_NEAR(Db_getfval(anlg_current_value, BPINDEX, dimmer), 50.0f, 0.05f);
}

TEST_F(Lite_task, DimmerRegulatorStateSurvivesARestart)
{
    Begin(TUESDAY_1000);
    Zones(1, LITE_ZONE_RELAYS, 1, 3);
    ASSERT_EQ(Db_putval(1, lite_dimmer_enable, 1), AOK);
    ASSERT_EQ(Db_putval(0, lite_dimmer_max_output, 1), AOK);
    ASSERT_EQ(Db_putval(4200000, lite_dimmer_pi_output, 1), AOK);
    ASSERT_EQ(Db_putval(-150000, lite_dimmer_pi_ipart, 1), AOK);
    Start_lite();
    EXPECT_FLOAT_EQ(lite_dimmer_pi[0].output, 42.0f);
    EXPECT_FLOAT_EQ(lite_dimmer_pi[0].integral, -1.5f);
    EXPECT_FLOAT_EQ(lite_last_dimmer_output[0], 70.0f) << "no maximum output: starts at 70";
}

// A skylight dimmer recomputes every lite_dimmer_speed zone evaluations; between the limits
// its output follows the level linearly.
TEST_F(Lite_task, SkylightDimmerFollowsTheLevelAtItsSpeed)
{
    Begin(TUESDAY_1000);
    Zones(1, LITE_ZONE_RELAYS, 1, 3);
    const int cell = Skylight_cell();
    const int dimmer = Skylight_dimmer_zone(1);
    ASSERT_EQ(Db_putval(2, lite_dimmer_speed), AOK);
    Set_sensor(cell, 300.0f);  // halfway: 20 + 200 x 80 / 400 = 60
    Start_lite();
    Advance_s(10.5);
    // First cycle: the zone's relay is still off, so the dimmer is sent to its minimum, which
    // lies within the limits and so is rate-limited from the start value 100.
    EXPECT_NEAR(Db_getfval(anlg_current_value, BPINDEX, dimmer), 90.0f, 0.05f);
    Advance_s(3);
    EXPECT_NEAR(Db_getfval(anlg_current_value, BPINDEX, dimmer), 20.0f, 0.05f)
        << "first count: the kept output 0 is below the minimum, clamped without rate limit";
    Advance_s(3);
    EXPECT_NEAR(Db_getfval(anlg_current_value, BPINDEX, dimmer), 30.0f, 0.05f) << "recomputed, 10 a cycle";
    for (int c = 0; c < 3; ++c) Advance_s(3);
    EXPECT_NEAR(Db_getfval(anlg_current_value, BPINDEX, dimmer), 60.0f, 0.05f);
}

// The inside-photocell dimmer scales both the level and the target down by f = 16 - speed
// before its regulator sees them: level 40.0 against target 80 at speed 12 gives an error of
// (80 - 40) / 4 = 10, kept in hundred-thousandths.
TEST_F(Lite_task, PhotocellDimmerScalesLevelAndTargetBySpeed)
{
    Begin(TUESDAY_1000);
    Zones(1, LITE_ZONE_RELAYS, 1, 3);
    Schedule(1, 1, STANDARD, 0, 0, ALL_DAYS);
    ASSERT_EQ(Db_putval(LITE_PHOTO_INSIDE, lite_photo_type, 1), AOK);
    ASSERT_EQ(Db_putval(0, lite_cntl_mthd, 1), AOK);
    const int cell = Wire(POINT_SI, lite_inside_photo, 1);
    Set_sensor(cell, 40.0f);
    ASSERT_EQ(Db_putval(1, lite_dimmer_enable, 1), AOK);
    ASSERT_EQ(Db_putval(80, lite_dimmer_target, 1), AOK);
    ASSERT_EQ(Db_putval(12, lite_dimmer_speed), AOK);
    Wire(POINT_SI, lite_dimmer, 1);
    Start_lite();
    Advance_s(13.5);  // the second cycle, with the relay on, runs the regulator
    ASSERT_EQ(Relay(1), 1);
    EXPECT_NEAR(Db_getval(lite_dimmer_pi_error, 1), 1000000, 2);
}

// The skylight dimmer falls from its upper limit at max_target to its minimum at min_target;
// in night setback (when the zone asks for it) the upper limit is the night-setback one.
TEST_F(Lite_task, SkylightDimmerLimitedInNightSetback)
{
    Begin(TUESDAY_1000);
    Zones(1, LITE_ZONE_RELAYS, 1, 3);
    const int cell = Skylight_cell();
    const int dimmer = Skylight_dimmer_zone(1);
    ASSERT_EQ(Db_putval(1, lite_dimmer_speed), AOK);
    ASSERT_EQ(Db_putval(1, lite_dimmer_use_nsb, 1), AOK);
    ASSERT_EQ(Db_putval(50, lite_dimr_max_out_in_nsb, 1), AOK);
    ASSERT_EQ(Db_putval(STANDARD, lite_nsb_sched_type, 1), AOK);
    ASSERT_EQ(Db_putval(900, lite_nsb_sched_ontime, 1), AOK);
    ASSERT_EQ(Db_putval(1100, lite_nsb_sched_offtime, 1), AOK);
    ASSERT_EQ(Db_putval(0, lite_nsb_sched_days, 1), AOK);
    Set_sensor(cell, 200.0f);
    Start_lite();
    Advance_s(13.5);  // dimmed to the minimum (relay still off), rate-limited from 100 to 90; then 80
    EXPECT_NEAR(Db_getfval(anlg_current_value, BPINDEX, dimmer), 80.0f, 0.05f) << "20 + 300 x 80 / 400";
    EXPECT_EQ(Db_getval(lite_dimmer_in_nsb, 1), 0);
    ASSERT_EQ(Db_putval(Bit(TUE), lite_nsb_sched_days, 1), AOK);
    for (int c = 0; c < 4; ++c) Advance_s(3);  // 10 a cycle down from 80
    EXPECT_NEAR(Db_getfval(anlg_current_value, BPINDEX, dimmer), 42.5f, 0.05f) << "20 + 300 x 30 / 400";
    EXPECT_EQ(Db_getval(lite_dimmer_in_nsb, 1), 1);
}

// A level at the upper target is maximal even when the lower target is the same: with both
// at 300, a level of 300 gives the maximum output 100 and 301 the minimum 20.
TEST_F(Lite_task, SkylightDimmerIsMaximalAtItsUpperTarget)
{
    Begin(TUESDAY_1000);
    Zones(1, LITE_ZONE_RELAYS, 1, 3);
    const int cell = Skylight_cell();
    const int dimmer = Skylight_dimmer_zone(1);
    ASSERT_EQ(Db_putval(1, lite_dimmer_speed), AOK);
    ASSERT_EQ(Db_putval(300, lite_dimmer_max_target, 1), AOK);
    ASSERT_EQ(Db_putval(300, lite_dimmer_min_target, 1), AOK);
    Set_sensor(cell, 300.0f);
    Start_lite();
    Advance_s(40.5);  // ten cycles at 10 a cycle at most
    EXPECT_NEAR(Db_getfval(anlg_current_value, BPINDEX, dimmer), 100.0f, 0.05f);
    Set_sensor(cell, 301.0f);
    Advance_s(30);
    EXPECT_NEAR(Db_getfval(anlg_current_value, BPINDEX, dimmer), 20.0f, 0.05f);
}

// Two skylight zones count their evaluations on one counter: with speed 2 the count reaches 2
// at every second zone's turn, so only that zone recomputes and the first keeps its output.
TEST_F(Lite_task, SkylightZonesShareOneSpeedCounter)
{
    Begin(TUESDAY_1000);
    Zones(2, LITE_ZONE_RELAYS, 1, 3);
    const int cell = Skylight_cell();
    Set_sensor(cell, 300.0f);
    ASSERT_EQ(Db_putval(2, lite_dimmer_speed), AOK);
    const int dimmer[3] = {0, Skylight_dimmer_zone(1), Skylight_dimmer_zone(2)};
    Start_lite();
    Advance_s(22.5);  // five cycles: 90 after the first, then 10 a cycle
    EXPECT_NEAR(Db_getfval(anlg_current_value, BPINDEX, dimmer[1]), 20.0f, 0.05f) << "never recomputed";
    EXPECT_NEAR(Db_getfval(anlg_current_value, BPINDEX, dimmer[2]), 60.0f, 0.05f) << "20 + 200 x 80 / 400";
}

// Panel circuits follow the computed relay state of their zone's relay unless overridden; a
// circuit of relay 0 or of a zone of another type is left alone.
TEST_F(Lite_task, PanelAndBreakerCircuitsFollowTheirZones)
{
    Begin(TUESDAY_1000);
    ASSERT_EQ(Db_putval(1, lite_num_of_panels), AOK);
    ASSERT_EQ(Db_putval(1, lite_num_of_cutlers), AOK);
    Zones(3, LITE_ZONE_PANEL, 2, 3);
    ASSERT_EQ(Db_putval(LITE_ZONE_BREAKER, lite_zone_type, 2), AOK);
    ASSERT_EQ(Db_putval(LITE_ZONE_RELAYS, lite_zone_type, 3), AOK);
    Schedule(1, 1, STANDARD, 0, 0, ALL_DAYS);
    Schedule(2, 1, STANDARD, 0, 0, ALL_DAYS);
    Schedule(3, 1, STANDARD, 0, 0, ALL_DAYS);
    struct circuit {
        int map, ovr, state;
    };
    const circuit lp[] = {{1 * 8 + 1, 0, 1}, {1 * 8 + 2, 2, 0}, {1 * 8 + 0, 0, 7},
                          {2 * 8 + 1, 0, 7}, {3 * 8 + 1, 0, 7}, {1 * 8 + 3, 0, 7}};
    const circuit ch[] = {{2 * 8 + 2, 0, 1}, {1 * 8 + 1, 0, 7}, {2 * 8 + 1, 1, 1}};
    for (int c = 0; c < 6; ++c) {
        ASSERT_EQ(Db_putval(lp[c].map, lite_powerlink_zone, 1, c + 1), AOK);
        ASSERT_EQ(Db_putval(lp[c].ovr, lite_powerlink_ovr, 1, c + 1), AOK);
        ASSERT_EQ(Db_putval(7, lite_powerlink_state, 1, c + 1), AOK);
    }
    for (int c = 0; c < 3; ++c) {
        ASSERT_EQ(Db_putval(ch[c].map, lite_cutler_zone, 1, c + 1), AOK);
        ASSERT_EQ(Db_putval(ch[c].ovr, lite_cutler_ovr, 1, c + 1), AOK);
        ASSERT_EQ(Db_putval(7, lite_cutler_state, 1, c + 1), AOK);
    }
    Start_lite();
    Advance_s(10.5);
    for (int c = 0; c < 6; ++c) EXPECT_EQ(Db_getval(lite_powerlink_state, 1, c + 1), lp[c].state) << c + 1;
    for (int c = 0; c < 3; ++c) EXPECT_EQ(Db_getval(lite_cutler_state, 1, c + 1), ch[c].state) << c + 1;
    EXPECT_TRUE(Lite_zone_on_panel_kind(1, lite_powerlink_zone));
    EXPECT_FALSE(Lite_zone_on_panel_kind(2, lite_powerlink_zone));
    EXPECT_TRUE(Lite_zone_on_panel_kind(2, lite_cutler_zone));
}

// With as many zones as make a pass take its rows where they are stored, the circuits of every
// panel follow the same rule from the rows taken together; with the circuits' zone map read
// traced, the pass reads each row element by element instead, every read of it in the trace, and
// the circuits come out the same. Panel 2 is the one looked at, so that its rows lie after panel
// 1's.
TEST_F(Lite_task, PanelCircuitsOfManyZonesFollowTheirZonesAlsoWithTheReadsTraced)
{
    Begin(TUESDAY_1000);
    ASSERT_EQ(Db_putval(2, lite_num_of_panels), AOK);
    Zones(LITE_STORED_ROWS_FROM, LITE_ZONE_PANEL, 2, 3);
    Schedule(1, 1, STANDARD, 0, 0, ALL_DAYS);
    Schedule(3, 1, STANDARD, 0, 0, ALL_DAYS);
    struct circuit {
        int map, ovr, state;
    };
    const circuit lp[] = {
        {1 * 8 + 1, 0, 1}, {1 * 8 + 2, 2, 0},  // zone 1 on: its relay, unless overridden off
        {2 * 8 + 1, 0, 0}, {2 * 8 + 2, 1, 1},  // zone 2 off: its relay, unless overridden on
        {3 * 8 + 2, 0, 1},                     // zone 3 on
        {1 * 8 + 0, 0, 7},                     // relay 0: left alone
        {(LITE_STORED_ROWS_FROM + 1) * 8 + 1, 0, 7},  // a zone not in use
        {1 * 8 + 3, 0, 7},                     // a relay the zone does not have
    };
    constexpr int CIRCUITS = int(std::size(lp));
    for (int c = 0; c < CIRCUITS; ++c) {
        ASSERT_EQ(Db_putval(lp[c].map, lite_powerlink_zone, 2, c + 1), AOK);
        ASSERT_EQ(Db_putval(lp[c].ovr, lite_powerlink_ovr, 2, c + 1), AOK);
    }
    Start_lite();
    Advance_s(10.5);
    const int watch = Db_pidx(syst_param_monitor_level);
    for (bool traced : {false, true}) {
        SCOPED_TRACE(traced ? "map reads traced" : "not traced");
        for (int c = 0; c < CIRCUITS; ++c) ASSERT_EQ(Db_putval(7, lite_powerlink_state, 2, c + 1), AOK);
        Shell_services services{};
        services.vprint = kernel_test::Capture_vprint;
        services.monitor_level_on = [](int level) { return level <= 50; };
        Install_shell_services(services);
        pdef[watch].value[Db_pidx(lite_powerlink_zone)] = traced ? 50 : 0;
        iPcMon = 50;
        MonReads = 1;
        kernel_test::Log_clear();
        Advance_s(3);  // one cycle
        iPcMon = 0;
        MonReads = 0;
        pdef[watch].value[Db_pidx(lite_powerlink_zone)] = 0;
        // Every circuit of both panels reads its map once a cycle while its reads are traced.
        EXPECT_EQ(kernel_test::Log_count("lite_powerlink_zone"), traced ? 2 * LITE_PANEL_CIRCUITS : 0);
        for (int c = 0; c < CIRCUITS; ++c) EXPECT_EQ(Db_getval(lite_powerlink_state, 2, c + 1), lp[c].state) << c + 1;
    }
}

// Shared inside photocells: the smallest, largest or average healthy reading, or one chosen
// cell; no healthy cell reads as level 0.
TEST_F(Lite_task, SharedPhotocellsCombineTheirHealthyReadings)
{
    Begin(TUESDAY_1000);
    Zones(1, LITE_ZONE_RELAYS, 1, 3);
    ASSERT_EQ(Db_putval(1, lite_share_photocells), AOK);
    ASSERT_EQ(Db_putval(3, lite_num_photocells), AOK);
    int cells[4] = {};
    const float values[4] = {0, 30.0f, 60.0f, 90.0f};
    for (int i = 1; i <= 3; ++i) {
        cells[i] = Wire(POINT_SI, lite_shared_photo, i);
        Set_sensor(cells[i], values[i]);
    }
    ASSERT_EQ(Db_putval(1, anlg_value_error, BPINDEX, cells[3]), AOK);
    lite_zone = 1;
    struct mode_case {
        int mode;
        int level;
    };
    for (const mode_case c : {mode_case{0, 300}, mode_case{1, 600}, mode_case{2, 450},
                              mode_case{3, 300}, mode_case{4, 600}, mode_case{5, 0}}) {
        ASSERT_EQ(Db_putval(c.mode, lite_control_sensor, 1), AOK);
        uint16_t level = 1234;
        EXPECT_EQ(Shared_photo_level(&level), c.level != 0 ? 1 : 0) << c.mode;
        EXPECT_EQ(level, c.level) << c.mode;
    }
    // With a single shared photocell the zone reads that one, whatever its mode names.
    ASSERT_EQ(Db_putval(1, lite_num_photocells), AOK);
    for (const int mode : {1, 4, 5}) {
        ASSERT_EQ(Db_putval(mode, lite_control_sensor, 1), AOK);
        uint16_t level = 1234;
        EXPECT_EQ(Shared_photo_level(&level), 1) << mode;
        EXPECT_EQ(level, 300) << mode;
    }
    ASSERT_EQ(Db_putval(3, lite_num_photocells), AOK);
    for (int i = 1; i <= 2; ++i) ASSERT_EQ(Db_putval(1, anlg_value_error, BPINDEX, cells[i]), AOK);
    ASSERT_EQ(Db_putval(2, lite_control_sensor, 1), AOK);
    uint16_t level = 1234;
    EXPECT_EQ(Shared_photo_level(&level), 0);
    EXPECT_EQ(level, 0);
    // With nothing healthy the smallest and the largest write their start values.
    for (const auto& [mode, written] : {std::pair{0, 999.0f}, std::pair{1, -999.0f}}) {
        ASSERT_EQ(Db_putval(mode, lite_control_sensor, 1), AOK);
        EXPECT_EQ(Shared_photo_level(&level), 0) << mode;
        EXPECT_EQ(level, 0) << mode;
        EXPECT_FLOAT_EQ(Db_getfval(lite_calc_level, 1), written) << mode;
    }
}

}  // namespace
}  // namespace lite_test

namespace lite_test {
namespace {

// What each zone status means for the history and the relays.
TEST(Lite_statuses, HistoryAndForcedStates)
{
    struct row {
        int status;
        bool on;
        int forced;
    };
    const row rows[] = {
        {LITE_ON, true, -1},           {LITE_OFF, false, -1},         {LITE_MANUAL_ON, true, 1},
        {LITE_MANUAL_OFF, false, 0},   {LITE_OVERRIDE_SWITCH, true, 1}, {LITE_BURGLAR, true, 1},
        {LITE_FIRE, true, 1},          {LITE_MANAGER, true, 1},       {LITE_DEMAND_LIMIT, false, 0},
        {LITE_TIMED_ON, true, 1},      {LITE_OFF_PREDELAY, false, -1}, {LITE_OFF_MIN_OFF, false, -1},
        {LITE_ON_POSTDELAY, true, -1}, {LITE_ON_MIN_ON, true, -1},    {14, false, -1},
        {255, false, -1},
    };
    for (const row& r : rows) {
        EXPECT_EQ(Lite_status_is_on(uint8_t(r.status)), r.on) << r.status;
        EXPECT_EQ(Lite_forced_state(uint8_t(r.status)), r.forced) << r.status;
    }
}

}  // namespace
}  // namespace lite_test

}  // namespace lite_task_test_file
