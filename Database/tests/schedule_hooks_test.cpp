// The lighting, global schedule and manual override hooks: zones added and removed with their
// points, names and history registrations, relay names, photocells, timed-on stop times, zone
// statistics, the refusals, nodes following a schedule's usage, and the staggered defrost times.
#include <string>
#include <vector>

#include "hooks/bp_num_hook.h"
#include "hooks/point_ref_hooks.h"
#include "hooks/schedule_hooks.h"
#include "Database/point_tables.h"
#include "Database/tests/engine_fixture.h"
#include "ids/field_phrases.h"
#include "ids/phrase_lists.h"
#include "text/phrase_lists.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace schedule_hooks_test_file {

namespace {

using engine_test::Store;

// Each test writes one point through Db_putval and then reads back the points its hook should have
// changed, so a test is a chain of writes in which later steps build on the state left by earlier
// ones. Zone, schedule and override counts are written first, because the settings of an entry are
// tested only once it exists. The helpers read names and history registrations back out of the
// tables. SetUp stores a fixed clock, which lets the tests compare stop times and statistics with
// exact values.
class Schedule_hooks : public engine_test::Engine {
protected:
    void SetUp() override
    {
        Engine::SetUp();
        engine_test::Wire_points();
        // The timed-on cases expect exact sums such as NOW + 120, so the current second is pinned
        // here instead of being taken from a running clock.
        Store<int32_t>(syst_current_tot_sec, 0, NOW);
        Store<uint16_t>(syst_current_time, 0, CLOCK);
    }
    static std::string Text(uint16_t pnum, int i)
    {
        char out[48] = {};
        Db_gets(out, pnum, i);
        return out;
    }
    // Follows two steps: the zone's relay slot holds an index into the digital points, and the
    // name is read from the digital point at that index.
    static std::string Relay_name(int zone, int relay)
    {
        char out[48] = {};
        Db_gets(out, digi_name, BPINDEX, Db_getval(lite_zone_relays, zone, relay));
        return out;
    }
    // Counts the allocated history rows that carry this point number. Each comparison adds 0 or 1,
    // so a point registered once per zone gives the number of zones.
    static int Registered(uint16_t pnum)
    {
        int n = 0;
        for (int i = 1; i <= Db_getval(odp_num_of_allocated_odps); ++i) n += Db_getval(odp_param_num, i) == pnum;
        return n;
    }
    static constexpr int32_t NOW = 1700000000;
    // The hour is in the high byte and the minute in the low byte: 0x0A is 10 and 0x1E is 30.
    static constexpr uint16_t CLOCK = 0x0A1E;  // 10:30
};

TEST_F(Schedule_hooks, NewZonesAreNamedGivenARelayAndLogged)
{
    ASSERT_EQ(Db_putval(2, lite_num_of_zones), AOK);
    // Growing from 2 to 4 makes zones 3 and 4 additions to a table already in use. The count of 4
    // registrations further down covers both steps.
    ASSERT_EQ(Db_putval(4, lite_num_of_zones), AOK);
    const int user = Get_list_value(LIS_LIGHTING_ZONE, FPH_User_Def);
    for (int z = 3; z <= 4; ++z) {
        SCOPED_TRACE(z);
        EXPECT_EQ(Text(lite_zone_edited_name, z), "Zone " + std::to_string(z));
        EXPECT_EQ(Db_getval(lite_zone_name_type, z), user);
        EXPECT_EQ(Db_getval(lite_zone_type, z), 1);
        EXPECT_EQ(Db_getval(lite_num_of_relays, z), 1);
        EXPECT_EQ(Db_getval(lite_num_of_scheds, z), 1);
        const int relay = Db_getval(lite_zone_relays, z, 1);
        ASSERT_NE(relay, 0);
        EXPECT_EQ(Db_getval(digi_value_type, BPINDEX, relay), 14);
        EXPECT_EQ(Relay_name(z, 1), "Zone " + std::to_string(z));
    }
    EXPECT_EQ(Registered(lite_zone_status_hist), 4);

    // Removing zones frees their relays, drops their registrations and unassigns the panel
    // relays and breakers of the removed zones (17 and 25) but not those of zone 1 (9).
    ASSERT_EQ(Db_putval(1, lite_num_of_panels), AOK);
    ASSERT_EQ(Db_putval(1, lite_num_of_cutlers), AOK);
    // Each pair is a slot and the value assigned to it. The panel relay uses the slot as it is and
    // the breaker uses the slot plus 10, so the two sets occupy different slots.
    const int assigned[][2] = {{1, 9}, {2, 17}, {3, 25}};
    for (const auto& a : assigned) {
        ASSERT_EQ(Db_putval(a[1], lite_powerlink_zone, 1, a[0]), AOK);
        ASSERT_EQ(Db_putval(a[1], lite_cutler_zone, 1, a[0] + 10), AOK);
    }
    // The relay's index must be read before the zones are removed, because removal sets the zone's
    // slot to 0 and the freed digital point could no longer be found through it.
    const int relay4 = Db_getval(lite_zone_relays, 4, 1);
    ASSERT_EQ(Db_putval(1, lite_num_of_zones), AOK);
    for (const auto& a : assigned) {
        const int expected = a[1] == 9 ? 9 : 0;
        EXPECT_EQ(Db_getval(lite_powerlink_zone, 1, a[0]), expected);
        EXPECT_EQ(Db_getval(lite_cutler_zone, 1, a[0] + 10), expected);
    }
    EXPECT_EQ(Db_getval(lite_zone_relays, 4, 1), 0);
    EXPECT_EQ(Db_getval(dbsy_digi_ro_bdpt_num, BPINDEX, relay4), 65500);
    EXPECT_EQ(Registered(lite_zone_status_hist), 1);
    // With no zones left, the panel and breaker counts drop to 0 as well, though both were set to
    // 1 above.
    ASSERT_EQ(Db_putval(0, lite_num_of_zones), AOK);
    EXPECT_EQ(Db_getval(lite_num_of_panels), 0);
    EXPECT_EQ(Db_getval(lite_num_of_cutlers), 0);
}

TEST_F(Schedule_hooks, RelayNamesFollowTheZoneName)
{
    ASSERT_EQ(Db_putval(5, lite_num_of_zones), AOK);
    // Picks a list entry that is not the user-defined one: value 2 if "User Def." has value 1,
    // otherwise value 1.
    const int listed = Get_list_value(LIS_LIGHTING_ZONE, FPH_User_Def) == 1 ? 2 : 1;
    const std::string list_name = Get_list_text(LIS_LIGHTING_ZONE, listed);
    struct name_case {
        int name_type;  // -1: "User Def."
        const char* edited;
        int relays;
        std::vector<std::string> names;
    };
    // A listed name gets the zone number, while a user-defined name does not and falls back to
    // "Zone" when the edited text is empty. Letters are added only when the zone has several
    // relays: one relay gives "Deli", two give "Deli a" and "Deli b".
    const name_case cases[] = {
        {listed, "", 1, {list_name + " 5"}},
        {listed, "", 3, {list_name + " 5a", list_name + " 5b", list_name + " 5c"}},
        {-1, "", 2, {"Zone a", "Zone b"}},
        {-1, "Deli", 2, {"Deli a", "Deli b"}},
        {-1, "Deli", 1, {"Deli"}},
    };
    for (const name_case& c : cases) {
        SCOPED_TRACE(c.names[0]);
        // Dropping the relays first means the count written at the end of the set-up creates them
        // afresh, after the edited name and the name type are in place. Relays kept from the case
        // before could still carry its names.
        ASSERT_EQ(Db_putval(0, lite_num_of_relays, 5), AOK);
        ASSERT_EQ(Db_puts(c.edited, lite_zone_edited_name, 5), AOK);
        const int type = c.name_type < 0 ? Get_list_value(LIS_LIGHTING_ZONE, FPH_User_Def) : c.name_type;
        ASSERT_EQ(Db_putval(type, lite_zone_name_type, 5), AOK);
        ASSERT_EQ(Db_putval(c.relays, lite_num_of_relays, 5), AOK);
        for (int r = 1; r <= c.relays; ++r) EXPECT_EQ(Relay_name(5, r), c.names[size_t(r - 1)]);
    }
    // Removing the last relay clears the zone's schedules and failsafe.
    ASSERT_EQ(Db_putval(1, lite_failsafe_enable, 5), AOK);
    ASSERT_EQ(Db_putval(0, lite_num_of_relays, 5), AOK);
    EXPECT_EQ(Db_getval(lite_zone_relays, 5, 1), 0);
    EXPECT_EQ(Db_getval(lite_num_of_scheds, 5), 0);
    EXPECT_EQ(Db_getval(lite_failsafe_enable, 5), 0);
}

TEST_F(Schedule_hooks, ZoneSettingsRefuseOrCascade)
{
    ASSERT_EQ(Db_putval(2, lite_num_of_zones), AOK);
    // Panel and breaker zones need their panels.
    EXPECT_EQ(Db_putval(0, lite_zone_type, 1), VAL);
    // A refused type leaves the old one in force, which is why the zone still reads type 1
    // afterwards.
    EXPECT_EQ(Db_putval(2, lite_zone_type, 1), VAL);
    EXPECT_EQ(Db_getval(lite_zone_type, 1), 1);
    ASSERT_EQ(Db_putval(1, lite_num_of_panels), AOK);
    // Read before the type changes, since becoming a panel zone releases the zone's own relay and
    // clears the slot that points to it.
    const int relay = Db_getval(lite_zone_relays, 1, 1);
    EXPECT_EQ(Db_putval(0, lite_zone_type, 1), AOK);
    EXPECT_EQ(Db_getval(lite_zone_relays, 1, 1), 0);
    EXPECT_EQ(Db_getval(dbsy_digi_ro_bdpt_num, BPINDEX, relay), 65500);

    // Photocells: only a change from no photocell acts; the outside photocell is shared.
    ASSERT_EQ(Db_putval(2, lite_photo_type, 1), AOK);
    const int outside = Db_getval(lite_outside_photo);
    EXPECT_NE(outside, 0);
    EXPECT_EQ(Db_getval(lite_cntl_mthd, 1), 1);
    ASSERT_EQ(Db_putval(2, lite_photo_type, 2), AOK);
    ASSERT_EQ(Db_putval(1, lite_photo_type, 2), AOK);  // from 2: nothing happens
    EXPECT_EQ(Db_getval(lite_inside_photo, 2), 0);
    // Going back to 0 makes the next write of 1 a change from no photocell, so the inside
    // photocell that was absent after the direct change from 2 to 1 is now assigned.
    ASSERT_EQ(Db_putval(0, lite_photo_type, 2), AOK);
    ASSERT_EQ(Db_putval(1, lite_photo_type, 2), AOK);  // zone 1 still uses the outside photocell
    EXPECT_NE(Db_getval(lite_inside_photo, 2), 0);
    EXPECT_EQ(Db_getval(lite_outside_photo), outside);

    // Schedule types and holidays reset their dependants.
    ASSERT_EQ(Db_putval(300, lite_sched_ontime, 1, 1), AOK);
    ASSERT_EQ(Db_putval(11, lite_sched_type, 1, 1), AOK);
    EXPECT_EQ(Db_getval(lite_sched_ontime, 1, 1), 0);
    // Starting with days set makes the reset visible: marking the schedule for holidays must bring
    // this value back to 0.
    ASSERT_EQ(Db_putval(0x7F, lite_sched_days, 1, 1), AOK);
    ASSERT_EQ(Db_putval(1, lite_sched_hdays, 1, 1), AOK);
    EXPECT_EQ(Db_getval(lite_sched_days, 1, 1), 0);

    // Burglar override: the shared input stays while any zone still enables it.
    ASSERT_EQ(Db_putval(1, lite_override_burglar_enabl, 1), AOK);
    ASSERT_EQ(Db_putval(1, lite_override_burglar_enabl, 2), AOK);
    ASSERT_NE(Db_getval(lite_burglar_override), 0);
    ASSERT_EQ(Db_putval(0, lite_override_burglar_enabl, 1), AOK);
    EXPECT_NE(Db_getval(lite_burglar_override), 0);
    ASSERT_EQ(Db_putval(0, lite_override_burglar_enabl, 2), AOK);
    EXPECT_EQ(Db_getval(lite_burglar_override), 0);
}

TEST_F(Schedule_hooks, TimedOnAndZoneStatistics)
{
    ASSERT_EQ(Db_putval(1, lite_num_of_zones), AOK);
    struct timed_case {
        int unit, count;
        int32_t stop;
    };
    // Units 0, 1 and 2 are seconds, minutes and hours, so 2 minutes give NOW + 120 and 1 hour
    // gives NOW + 3600. The second case changes only the unit, the count staying at 2, and the
    // stop still moves to NOW + 2.
    for (const timed_case& c : {timed_case{1, 2, NOW + 120}, {0, 2, NOW + 2}, {2, 1, NOW + 3600}}) {
        ASSERT_EQ(Db_putval(c.unit, lite_timed_on_unit, 1), AOK);
        ASSERT_EQ(Db_putval(c.count, lite_timed_on_count, 1), AOK);
        EXPECT_EQ(Db_getval(lite_timed_on_stop, 1), c.stop) << c.unit;
    }
    // The count is still 1 from the last case, so switching to timed on below must set the stop at
    // NOW + 60.
    ASSERT_EQ(Db_putval(1, lite_timed_on_unit, 1), AOK);
    ASSERT_EQ(Db_putval(1, lite_zone_status, 1), AOK);
    ASSERT_EQ(Db_putval(0, lite_zone_status_hist, 1), AOK);
    const int cycles = Db_getval(lite_zstat_cyc_today, 1);
    ASSERT_EQ(Db_putval(9, lite_zone_status, 1), AOK);  // off to timed on
    EXPECT_EQ(Db_getval(lite_timed_on_stop, 1), NOW + 60);
    EXPECT_EQ(Db_getval(lite_zstat_last_on_time, 1), CLOCK);
    EXPECT_EQ(Db_getval(lite_zone_status_hist, 1), 1);
    // Cleared again so that a history write during the following on-to-on changes would show as
    // something other than 0.
    ASSERT_EQ(Db_putval(0, lite_zone_status_hist, 1), AOK);
    ASSERT_EQ(Db_putval(2, lite_zone_status, 1), AOK);  // on to on: nothing
    ASSERT_EQ(Db_putval(4, lite_zone_status, 1), AOK);
    EXPECT_EQ(Db_getval(lite_zone_status_hist, 1), 0);
    ASSERT_EQ(Db_putval(3, lite_zone_status, 1), AOK);  // on to off
    EXPECT_EQ(Db_getval(lite_zstat_last_off_time, 1), CLOCK);
    EXPECT_EQ(Db_getval(lite_zstat_cyc_today, 1), cycles + 1);

    // Panel relay statistics count the switching off.
    ASSERT_EQ(Db_putval(1, lite_powerlink_state, 2, 7), AOK);
    EXPECT_EQ(Db_getval(lite_pstat_last_on_time, 2, 7), CLOCK);
    ASSERT_EQ(Db_putval(0, lite_powerlink_state, 2, 7), AOK);
    EXPECT_EQ(Db_getval(lite_pstat_cyc_today, 2, 7), 1);
}

TEST_F(Schedule_hooks, StaggeredDefrostSchedulesSpreadOverTheDay)
{
    struct schedule {
        int usage, events, interval;
        std::vector<int> times;
    };
    struct stagger_case {
        const char* name;
        std::vector<schedule> schedules;
    };
    // Times are written as hours x 100 + minutes. Events are spread evenly over 1440 minutes, and
    // a schedule starts after its predecessor's interval, as with 30 and not 45 in the second
    // case. Five events lie 288 minutes apart; from an offset of 240 the last starts at 1392 and,
    // with 240 added, passes 1440, so the schedule starts at 0. Three events lie 480 apart; the
    // last starts at 1200 and ends exactly at 1440, so the offset stays.
    const stagger_case cases[] = {
        {"two of four events", {{4, 4, 30, {0, 600, 1200, 1800}}, {5, 4, 30, {30, 630, 1230, 1830}}}},
        {"one event then the next", {{4, 1, 30, {0}}, {4, 2, 45, {30, 1230}}}},
        {"a lighting schedule is skipped", {{1, 2, 30, {}}, {4, 2, 60, {0, 1200}}}},
        {"a late last event starts at midnight", {{4, 1, 240, {0}}, {4, 5, 240, {0, 448, 936, 1424, 1912}}}},
        {"a last event ending at midnight keeps its offset", {{4, 1, 240, {0}}, {4, 3, 240, {400, 1200, 2000}}}},
    };
    for (const stagger_case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Db_putval(0, gsp_count), AOK);
        // Old on times are wiped for every schedule, so a time left by the case before cannot
        // satisfy an expectation here.
        Db_putval(0, gsp_sched_ontime, ALL, ALL);
        ASSERT_EQ(Db_putval(int(c.schedules.size()), gsp_count), AOK);
        int s = 0;
        for (const schedule& g : c.schedules) {
            ++s;
            ASSERT_EQ(Db_putval(g.usage, gsp_usage, s), AOK);
            ASSERT_EQ(Db_putval(g.events, gsp_sched_num, s), AOK);
            ASSERT_EQ(Db_putval(g.interval, gsp_def_stagger_interval, s), AOK);
        }
        // Staggering is switched on only after every schedule has its usage, event count and
        // interval, because a schedule's times depend on the ones before it.
        for (s = 1; s <= int(c.schedules.size()); ++s) ASSERT_EQ(Db_putval(1, gsp_def_auto_stagger, s), AOK);
        s = 0;
        for (const schedule& g : c.schedules) {
            ++s;
            for (size_t j = 0; j < g.times.size(); ++j)
                EXPECT_EQ(Db_getval(gsp_sched_ontime, s, int(j) + 1), g.times[j]) << s << " " << j + 1;
        }
    }
}

TEST_F(Schedule_hooks, ScheduleUsageMovesItsNodes)
{
    ASSERT_EQ(Db_putval(2, gsp_count), AOK);
    ASSERT_EQ(Db_putval(1, gsp_usage, 2), AOK);
    // Node 7 refers to schedule 2 and node 8 to schedule 1. Only node 7 may move when the usage of
    // schedule 2 changes; node 8 shows that other references stay.
    ASSERT_EQ(Db_putval(2, octl_gsp_case_lites, BPINDEX, 7), AOK);
    ASSERT_EQ(Db_putval(1, octl_gsp_case_lites, BPINDEX, 8), AOK);
    ASSERT_EQ(Db_putval(10, gsp_sched_num, 2), VAL);  // more than 8 events: defrost only
    ASSERT_EQ(Db_putval(2, gsp_usage, 2), AOK);
    EXPECT_EQ(Db_getval(octl_gsp_case_lites, BPINDEX, 7), 0);
    EXPECT_EQ(Db_getval(octl_gsp_nite_setbk, BPINDEX, 7), 2);
    EXPECT_EQ(Db_getval(octl_gsp_case_lites, BPINDEX, 8), 1);
    ASSERT_EQ(Db_putval(4, gsp_usage, 2), AOK);
    EXPECT_EQ(Db_getval(octl_gsp_defrost, BPINDEX, 7), 2);
    EXPECT_EQ(Db_putval(10, gsp_sched_num, 2), AOK);
    // Leaving defrost with 10 events cuts the count to 8, the most the other usages accept.
    ASSERT_EQ(Db_putval(1, gsp_usage, 2), AOK);
    EXPECT_EQ(Db_getval(gsp_sched_num, 2), 8);
    // New schedules copy the settings of the last one.
    ASSERT_EQ(Db_putval(3, gsp_count), AOK);
    EXPECT_EQ(Db_getval(gsp_usage, 3), 1);
    EXPECT_EQ(Db_getval(gsp_sched_num, 3), 8);
}

TEST_F(Schedule_hooks, OverridesAreNamedAndGivenLatchingInputs)
{
    ASSERT_EQ(Db_putval(2, movr_number_of_overrides), AOK);
    for (int o = 1; o <= 2; ++o) {
        EXPECT_EQ(Text(movr_name, o), "Override " + std::to_string(o));
        // The override holds the index of a digital point, and 0 means none is assigned. The type
        // checked below is 13, where zone relays have 14.
        const int input = Db_getval(movr_oi_index, o);
        ASSERT_NE(input, 0);
        EXPECT_EQ(Db_getval(digi_value_type, BPINDEX, input), 13);
    }
    // The zones must exist before the all-zones flag is set, as it selects just the zones present:
    // 1 to 3 become selected and 4 stays 0.
    ASSERT_EQ(Db_putval(3, lite_num_of_zones), AOK);
    ASSERT_EQ(Db_putval(1, movr_all_zones_enable, 2), AOK);
    for (int z = 1; z <= 3; ++z) EXPECT_EQ(Db_getval(movr_zones_selected, 2, z), 1);
    EXPECT_EQ(Db_getval(movr_zones_selected, 2, 4), 0);
    ASSERT_EQ(Db_putval(1, movr_number_of_overrides), AOK);
    EXPECT_EQ(Db_getval(movr_oi_index, 2), 0);
}

}  // namespace

}  // namespace schedule_hooks_test_file
