// Conditions of the lighting, schedule, holiday and manual-override screens.
//
// Zone settings are read for the current lighting zone, override settings for the current
// manual override (Mmi/menus/conditions_common.h). Three members relabel their own line for
// zones that are not this controller's own, and one ends the holiday list's paging.
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/menus/conditions_common.h"
#include "Mmi/value_format.h"
#include "ids/field_phrases.h"
#include "ids/phrase_lists.h"
#include "ids/screens.h"
#include "text/phrase_lists.h"

namespace {

constexpr int32_t ZONE_OF_THIS_CONTROLLER = 1;
constexpr int32_t PHOTOCELL_INSIDE = 1;
constexpr int32_t PHOTOCELL_OUTSIDE = 2;
constexpr int32_t PHOTOCELL_SKY = 3;
constexpr int32_t NODE_LIGHTING_PANEL = 7;
constexpr int32_t NODE_BREAKER_PANEL = 14;
constexpr int32_t HOLIDAYS = 8;  // two a page

int32_t Relays() { return Cond_value(lite_num_of_relays); }
int32_t Schedules() { return Cond_value(lite_num_of_scheds); }
bool Own_zone() { return Cond_is(lite_zone_type, ZONE_OF_THIS_CONTROLLER); }
bool Failsafe() { return Cond_set(lite_failsafe_enable); }

// On zones of other types a line about relays speaks of points instead.
void Relabel_for_points(uint16_t relay_phrase, uint16_t point_phrase)
{
    if (Cond_phrase() == relay_phrase && !Own_zone()) Cond_relabel(point_phrase);
}

// The node type of panel-list line o (the list's entries counted from 0).
int32_t Panel_node_type() { return Db_getval(list_nodetype, Cond_offset() + 1); }

}  // namespace

// ---- zones ----

uint8_t Number_of_lighting_zones()
{
    const uint8_t page = Get_page_index();
    return page <= 3 && Cond_list_line(Db_getval(lite_num_of_zones), page * 10 + Cond_offset());
}

uint8_t Lite_zone_type()
{
    if (!Own_zone()) {
        const uint16_t shown = Cond_shown_screen();
        if (shown == SCN_02_1116) Cond_relabel(FPH_Num_of_control_points);
        else if (shown == SCN_03_0102) Cond_relabel(FPH_Control_Points);
    }
    return 1;
}

uint8_t Lite_zone_is_38() { return Own_zone(); }
uint8_t Lite_zone_is_38_and_no_dimr() { return Lite_zone_is_38() && !Dimmer_out_enab(); }
uint8_t Lite_zone_not_38_and_cfgd() { return !Lite_zone_is_38() && Lite_zone_has_ctrl_pt(); }
uint8_t Lite_zone_in_delay() { return Cond_set(lite_delay_time_left); }

uint8_t Lite_zone_in_timed_ovrd()
{
    const int32_t status = Cond_value(lite_zone_status);
    return status == 4 || status == 9;
}

uint8_t Lighting_zones_in_next_page()
{
    const uint8_t page = Get_page_index();
    return page <= 3 && Cond_list_line(Db_getval(lite_num_of_zones), Cond_paged_item(10));
}

uint8_t Zone_name_is_user_defined()
{
    return Get_list_phrase(LIS_LIGHTING_ZONE, Cond_value(lite_zone_name_type)) == FPH_User_Def;
}

// ---- photocells, dimmers and control points ----

uint8_t Photocell_used() { return Cond_set(lite_photo_type); }
uint8_t Photocell_in() { return Cond_is(lite_photo_type, PHOTOCELL_INSIDE); }
uint8_t Photocell_out() { return Cond_is(lite_photo_type, PHOTOCELL_OUTSIDE); }
uint8_t Photocell_in_or_out() { return Photocell_in() || Photocell_out(); }
uint8_t Photocell_sky() { return Cond_is(lite_photo_type, PHOTOCELL_SKY); }
uint8_t Photocell_and_this_relay_used() { return Photocell_used() && This_lite_relay_used(); }
uint8_t Photo_out_and_ctrl_pt() { return Photocell_out() && Lite_zone_has_ctrl_pt(); }
uint8_t Photocell_used_or_ctrl_pt() { return Photocell_used() || Lite_zone_has_ctrl_pt(); }
uint8_t Photocell_used_and_ctrl_pt() { return Photocell_used() && Lite_zone_has_ctrl_pt(); }
uint8_t Share_photocells() { return Db_getval(lite_num_of_zones) != 0 && Db_getval(lite_share_photocells) != 0; }
uint8_t Share_photocells_and_zone_inside() { return Share_photocells() && Photocell_in(); }
uint8_t Dimmer_use_NSB() { return Cond_set(lite_dimmer_use_nsb); }
uint8_t Dimmer_out_enab_alarm() { return Cond_set(alml_zone_dimr_flt); }
uint8_t Dimmer_out_enab_and_not_sky() { return Dimmer_out_enab() && !Photocell_sky(); }
uint8_t Dimmer_out_enab_and_sky() { return Dimmer_out_enab() && Photocell_sky(); }
uint8_t Dimmer_out_in_NSB() { return Cond_set(lite_dimmer_in_nsb); }
uint8_t This_lite_relay_used() { return Cond_list_line(Relays(), Cond_offset()); }

uint8_t Number_of_relays()
{
    Relabel_for_points(FPH_Always_keep_1_relay_on, FPH_Always_keep_1_point_on);
    return Cond_list_line(Relays(), Cond_offset());
}

uint8_t Number_of_relays_and_not_PWRLK() { return Own_zone() && Cond_list_line(Relays(), Cond_offset()); }
uint8_t Lite_keep_relay_on() { return Relays() > 0 && Cond_set(lite_keep_a_relay_on); }

uint8_t Lite_no_auto_rotate()
{
    Relabel_for_points(FPH_Select_relay_to_keep_on, FPH_Select_point_to_keep_on);
    return Relays() >= 1 && Cond_set(lite_keep_a_relay_on) && Cond_is(lite_auto_rotate, 0);
}

// ---- schedules, holidays and overrides ----

uint8_t Number_of_NSB_schedules()
{
    return Night_setback() && Get_page_index() < 5 &&
           Cond_list_line(Cond_value(rfsg_num_of_setbk_scheds), Cond_paged_item(flds_per_page));
}

uint8_t Setback_schedules_in_next_page() { return Number_of_NSB_schedules(); }

uint8_t Number_of_holidays()
{
    const uint8_t page = Get_page_index();
    return page <= 3 && Db_getval(syst_hol_config, Cond_offset() + 2 * page) != 0;
}

uint8_t Holidays_in_next_page()
{
    const int32_t n = Cond_offset() + 2 * Get_page_index();
    if (n > HOLIDAYS) return 0;
    const uint8_t configured = uint8_t(Db_getval(syst_hol_config, n));
    if (configured == 0) Cond_end_of_list();
    return configured;
}

uint8_t Override_switch_set() { return Cond_set(lite_override_switch_enabl); }
uint8_t Burglar_override_set() { return Cond_set(lite_override_burglar_enabl); }

uint8_t This_lite_sched_exists()
{
    return Get_page_index() <= 4 && Cond_list_line(Schedules(), Cond_paged_item(flds_per_page));
}

uint8_t Lighting_schedules_in_next_page()
{
    return Get_page_index() <= 3 && Cond_list_line(Schedules(), Cond_paged_item(flds_per_page));
}

uint8_t Any_light_schedules() { return Schedules() != 0; }
uint8_t Lite_need_any_sched_type() { return Failsafe() || Dimmer_use_NSB() || Schedules() != 0; }
uint8_t Lite_or_dimr_NSB_sched() { return This_lite_sched_exists() || No_lite_but_dimr_NSB_sched(); }

// Schedules are shown two to a page; the dimmer's night-setback schedule takes one line more.
uint8_t Show_more_lite_scheds()
{
    const int32_t shown = 2 * (page_num - page_offset);
    const int32_t schedules = Schedules();
    return Dimmer_use_NSB() ? shown <= schedules : shown < schedules;
}

uint8_t No_lite_but_dimr_NSB_sched()
{
    return Dimmer_use_NSB() && Cond_paged_item(flds_per_page) == Schedules() + 1;
}

uint8_t Out_failsafe_and_no_more_scheds() { return Failsafe() && !This_lite_sched_exists(); }

namespace {

// The selected manual override is one of those that exist: the settings of one beyond the
// count (none configured, or the count lowered since) are no override's and never show.
bool Selected_override_exists()
{
    const uint32_t selected = cur_dim.index[DIM_MOVR];
    return selected >= 1 && int64_t(selected) <= int64_t(Db_getval(movr_number_of_overrides));
}

}  // namespace

// A list line (offset 1, 2, ...) shows while that many overrides exist; a line of offset 0
// carries a setting of the selected override and shows while that override exists.
uint8_t Number_of_overrides()
{
    const int32_t o = Cond_offset();
    if (o == 0) return Selected_override_exists() ? 1 : 0;
    return Cond_list_line(Db_getval(movr_number_of_overrides), o);
}

uint8_t Timed_override() { return Selected_override_exists() && Cond_set(movr_timed_override_enable); }

uint8_t Zones_included_in_override()
{
    if (!Selected_override_exists()) return 0;
    const int32_t type = Cond_value(movr_type);
    return type == 0 || type == 2;
}

uint8_t Zones_included_but_not_all() { return Zones_included_in_override() && Cond_is(movr_all_zones_enable, 0); }

uint8_t Units_included_in_override()
{
    if (!Selected_override_exists()) return 0;
    const int32_t type = Cond_value(movr_type);
    return type == 1 || type == 2;
}

uint8_t Units_included_but_not_all() { return Units_included_in_override() && Cond_is(movr_all_units_enable, 0); }

// ---- lighting panels and breaker panels ----

uint8_t Number_of_lps()
{
    return Cond_list_line(Db_getval(lite_num_of_panels) + Db_getval(lite_num_of_cutlers), Cond_offset());
}

uint8_t SquareD_AS_type()
{
    return Number_of_lps() && Panel_node_type() == NODE_LIGHTING_PANEL && Db_getval(lite_powerlink_type) == 0;
}

uint8_t Number_of_lps_and_not_cutler() { return Number_of_lps() && Panel_node_type() == NODE_LIGHTING_PANEL; }
uint8_t Number_of_lps_and_cutler() { return Number_of_lps() && Panel_node_type() == NODE_BREAKER_PANEL; }

uint8_t Any_lps_and_light_zones()
{
    return (Db_getval(lite_num_of_panels) != 0 || Db_getval(lite_num_of_cutlers) != 0) &&
           Number_of_lighting_zones();
}
