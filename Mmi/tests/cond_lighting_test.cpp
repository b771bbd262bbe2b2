// The conditions of the lighting, schedule, holiday and override screens: each member against
// the default database and a configured one, then the schedule lines with the dimmer's
// night-setback schedule, the holiday paging and the lines relabelled for point zones.
#include "Mmi/menus/callbacks.h"
#include "Mmi/tests/conditions_fixture.h"
#include "ids/field_phrases.h"
#include "ids/phrase_lists.h"
#include "text/phrase_lists.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace cond_lighting_test_file {

namespace {

using cond_test::condition_case;

#define C(name) #name, name

// The selected manual override exists (the settings of one beyond the count never show).
class LightingConditions : public cond_test::Conditions_fixture {
protected:
    void SetUp() override
    {
        Conditions_fixture::SetUp();
        ASSERT_EQ(Db_putval(16, movr_number_of_overrides), AOK);
    }
};

const condition_case lighting_cases[] = {
    {C(Photocell_used), 0, {{lite_photo_type, 3}}, true, false},
    {C(Photocell_in), 0, {{lite_photo_type, 1}}, true, false},
    {C(Photocell_out), 0, {{lite_photo_type, 2}}, true, false},
    {C(Photocell_in_or_out), 0, {{lite_photo_type, 2}}, true, false},
    {C(Photocell_sky), 0, {{lite_photo_type, 3}}, true, false},
    {C(Photocell_and_this_relay_used), 2, {{lite_photo_type, 1}, {lite_num_of_relays, 2}}, true, false},
    {C(Photo_out_and_ctrl_pt), 0, {{lite_photo_type, 2}, {lite_num_of_relays, 1}}, true, false},
    {C(Photocell_used_or_ctrl_pt), 0, {{lite_num_of_relays, 1}}, true, false},
    {C(Photocell_used_and_ctrl_pt), 0, {{lite_photo_type, 1}, {lite_num_of_relays, 1}}, true, false},
    {C(Share_photocells), 0, {{lite_num_of_zones, 1}, {lite_share_photocells, 1}}, true, false},
    {C(Share_photocells_and_zone_inside), 0, {{lite_num_of_zones, 1}, {lite_share_photocells, 1}, {lite_photo_type, 1}}, true, false},
    {C(Dimmer_use_NSB), 0, {{lite_dimmer_use_nsb, 1}}, true, false},
    {C(Dimmer_out_enab_alarm), 0, {{alml_zone_dimr_flt, 1}}, true, false},
    {C(Dimmer_out_enab_and_not_sky), 0, {{lite_dimmer_enable, 1}}, true, false},
    {C(Dimmer_out_enab_and_sky), 0, {{lite_dimmer_enable, 1}, {lite_photo_type, 3}}, true, false},
    {C(Dimmer_out_in_NSB), 0, {{lite_dimmer_in_nsb, 1}}, true, false},
    {C(This_lite_relay_used), 3, {{lite_num_of_relays, 3}}, true, false},
    {C(Number_of_relays), 3, {{lite_num_of_relays, 3}}, true, false},
    {C(Number_of_relays_and_not_PWRLK), 1, {{lite_zone_type, 1}, {lite_num_of_relays, 1}}, true, false},
    {C(Lite_keep_relay_on), 0, {{lite_num_of_relays, 1}, {lite_keep_a_relay_on, 1}}, true, false},
    {C(Lite_keep_relay_on), 0, {{lite_num_of_relays, 0}, {lite_keep_a_relay_on, 1}}, false, false},  // no relays
    {C(Lite_no_auto_rotate), 0, {{lite_num_of_relays, 1}, {lite_keep_a_relay_on, 1}, {lite_auto_rotate, 0}}, true, false},
    {C(Number_of_NSB_schedules), 2, {{rfsg_night_setbk_enabl, 1}, {rfsg_num_of_setbk_scheds, 2}}, true, false},
    {C(Setback_schedules_in_next_page), 2, {{rfsg_night_setbk_enabl, 1}, {rfsg_num_of_setbk_scheds, 2}}, true, false},
    {C(Number_of_holidays), 2, {{syst_hol_config, 1, 2}}, true, false},
    {C(Holidays_in_next_page), 2, {{syst_hol_config, 1, 2}}, true, false},
    {C(Override_switch_set), 0, {{lite_override_switch_enabl, 1}}, true, false},
    {C(Burglar_override_set), 0, {{lite_override_burglar_enabl, 1}}, true, false},
    {C(This_lite_sched_exists), 1, {{lite_num_of_scheds, 1}}, true, false},
    {C(Lighting_schedules_in_next_page), 1, {{lite_num_of_scheds, 1}}, true, false},
    {C(Any_light_schedules), 0, {{lite_num_of_scheds, 1}}, true, false},
    {C(Lite_need_any_sched_type), 0, {{lite_failsafe_enable, 1}}, true, false},
    {C(Lite_or_dimr_NSB_sched), 1, {{lite_num_of_scheds, 1}}, true, false},
    {C(Lite_zone_in_delay), 0, {{lite_delay_time_left, 5}}, true, false},
    {C(Lite_zone_in_timed_ovrd), 0, {{lite_zone_status, 9}}, true, false},
    {C(Show_more_lite_scheds), 0, {{lite_num_of_scheds, 3}}, true, false},
    {C(No_lite_but_dimr_NSB_sched), 1, {{lite_dimmer_use_nsb, 1}}, true, false},
    {C(Lighting_zones_in_next_page), 1, {{lite_num_of_zones, 1}}, true, false},
    {C(Out_failsafe_and_no_more_scheds), 1, {{lite_failsafe_enable, 1}}, true, false},
    // The scope of the selected override (override 1); with no override configured it has none.
    {C(Zones_included_in_override), 0, {{movr_number_of_overrides, 1}}, true, false},
    {C(Zones_included_but_not_all), 0, {{movr_number_of_overrides, 1}}, true, false},
    {C(Units_included_in_override), 0, {{movr_number_of_overrides, 1}, {movr_type, 2}}, true, false},
    {C(Units_included_but_not_all), 0, {{movr_number_of_overrides, 1}, {movr_type, 1}}, true, false},
    {C(Timed_override), 0, {{movr_number_of_overrides, 1}, {movr_timed_override_enable, 1}}, true, false},
    {C(Number_of_overrides), 0, {{movr_number_of_overrides, 1}}, true, false},
    {C(Number_of_overrides), 2, {{movr_number_of_overrides, 2}}, true, false},
    {C(Number_of_lps), 2, {{lite_num_of_panels, 1}, {lite_num_of_cutlers, 1}}, true, false},
    {C(SquareD_AS_type), 1, {{lite_num_of_panels, 1}, {list_nodetype, 7, 2}}, true, false},
    {C(Number_of_lps_and_not_cutler), 1, {{lite_num_of_panels, 1}, {list_nodetype, 7, 2}}, true, false},
    {C(Number_of_lps_and_cutler), 1, {{lite_num_of_cutlers, 1}, {list_nodetype, 14, 2}}, true, false},
    {C(Any_lps_and_light_zones), 1, {{lite_num_of_cutlers, 1}, {lite_num_of_zones, 1}}, true, false},
};

TEST_F(LightingConditions, EachMemberWithAndWithoutItsSettings) { Check_table(lighting_cases); }

TEST_F(LightingConditions, PhotocellTypesAndOverrideScopes)
{
    for (int type = 0; type <= 3; ++type) {
        Apply({{lite_photo_type, type}});
        EXPECT_EQ(Photocell_used() != 0, type != 0) << type;
        EXPECT_EQ(Photocell_in() + Photocell_out() + Photocell_sky(), type != 0 ? 1 : 0) << type;
    }
    const struct {
        int type;
        bool zones, units;
    } scopes[] = {{0, true, false}, {1, false, true}, {2, true, true}, {3, false, false}};
    for (const auto& s : scopes) {
        Apply({{movr_type, s.type}});
        EXPECT_EQ(Zones_included_in_override() != 0, s.zones) << s.type;
        EXPECT_EQ(Units_included_in_override() != 0, s.units) << s.type;
    }
    Apply({{lite_share_photocells, 1}, {lite_num_of_zones, 0}});
    EXPECT_FALSE(Share_photocells());
}

// Three schedules and the dimmer's night-setback schedule: lines 1 to 3 are schedules, line 4
// the dimmer's; with two lines a page the third page shows it.
TEST_F(LightingConditions, ScheduleLinesWithTheDimmerSchedule)
{
    Apply({{lite_num_of_scheds, 3}, {lite_dimmer_use_nsb, 1}});
    for (uint16_t o = 1; o <= 5; ++o) {
        At(o, 1, 0);
        EXPECT_EQ(This_lite_sched_exists() != 0, o <= 3) << o;
        EXPECT_EQ(No_lite_but_dimr_NSB_sched() != 0, o == 4) << o;
        EXPECT_EQ(Lite_or_dimr_NSB_sched() != 0, o <= 4) << o;
    }
    // Four schedules: the dimmer's schedule needs one more line after the fourth.
    const struct {
        int32_t page;
        bool dimmer, more;
    } pages[] = {{1, false, true}, {2, false, false}, {2, true, true}, {3, true, false}};
    for (const auto& p : pages) {
        Apply({{lite_dimmer_use_nsb, p.dimmer ? 1 : 0}, {lite_num_of_scheds, 4}});
        At(0, p.page, 7);  // the page size here is two, whatever the screen says
        EXPECT_EQ(Show_more_lite_scheds() != 0, p.more) << p.page << " dimmer " << p.dimmer;
    }
}

// Two holidays a page, four pages; the paging ends at the first unconfigured holiday, and
// past the eighth the link is left alone.
TEST_F(LightingConditions, HolidayPaging)
{
    Apply({{syst_hol_config, 1, 1}, {syst_hol_config, 1, 2}, {syst_hol_config, 1, 3}, {syst_hol_config, 1, 8}});
    const struct {
        uint16_t o;
        int32_t page;
        bool shown;
        uint16_t link;
    } cases[] = {{1, 1, true, 5700}, {1, 2, true, 5700}, {2, 2, false, 0}, {2, 4, true, 5700}, {3, 4, false, 5700}};
    for (const auto& c : cases) {
        At(c.o, c.page, 2);
        screen_copy.next_page = 5700;
        EXPECT_EQ(Holidays_in_next_page() != 0, c.shown) << c.o << " page " << c.page;
        EXPECT_EQ(screen_copy.next_page, c.link) << c.o << " page " << c.page;
    }
    At(1, 5, 2);
    EXPECT_FALSE(Number_of_holidays());
    At(2, 4, 2);
    EXPECT_TRUE(Number_of_holidays());
}

// On a zone of another type the relay phrases become point phrases once the condition ran,
// whatever it answered; other phrases stay.
TEST_F(LightingConditions, RelayLinesOfPointZonesAreRelabelled)
{
    const struct {
        uint8_t (*member)();
        uint16_t relay_phrase, point_phrase;
    } members[] = {{Number_of_relays, FPH_Always_keep_1_relay_on, FPH_Always_keep_1_point_on},
                   {Lite_no_auto_rotate, FPH_Select_relay_to_keep_on, FPH_Select_point_to_keep_on}};
    for (const auto& m : members) {
        for (int type : {0, 1, 2}) {
            Apply({{lite_zone_type, type}, {lite_num_of_relays, 0}});
            At(1);
            line.object = m.relay_phrase;
            EXPECT_FALSE(m.member());
            EXPECT_EQ(line.object, type == 1 ? m.relay_phrase : m.point_phrase) << type;
            line.object = FPH_User_Def;
            m.member();
            EXPECT_EQ(line.object, FPH_User_Def);
        }
    }
}

TEST_F(LightingConditions, ZoneNameTypeOfTheUserDefinedName)
{
    int user_defined = -1;
    for (int v = 0; v < 256 && user_defined < 0; ++v)
        if (Get_list_phrase(LIS_LIGHTING_ZONE, v) == FPH_User_Def) user_defined = v;
    ASSERT_GE(user_defined, 0);
    Apply({{lite_zone_name_type, user_defined}});
    EXPECT_TRUE(Zone_name_is_user_defined());
    Apply({{lite_zone_name_type, user_defined == 0 ? 1 : 0}});
    EXPECT_FALSE(Zone_name_is_user_defined());
}

}  // namespace

}  // namespace cond_lighting_test_file
