// Value functions of the lighting screens: the zone overview (name, state and the time left of a
// timed-on zone), the zone detail list (relays, dimmer and breakers serving the zone under the
// zone's header), the names of zones, panel relays and fixtures, the automatic or manual mode
// of a zone and of a panel breaker, the delay a zone waits in, and the counts and numbers of
// the store-information and override screens.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/formats.h"
#include "Database/image.h"
#include "Database/index_args.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/get/gets_evaporators.h"
#include "Mmi/get/gets_generic.h"
#include "Mmi/get/gets_schedules.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "ids/field_phrases.h"
#include "ids/phrase_lists.h"
#include "kernel/calendar.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"

namespace {

constexpr int HOLIDAYS = 8;
constexpr int LANGUAGES = 8;
constexpr int MANUAL_OVERRIDES = 16;
constexpr int ZONE_NAME_WIDTH = 13;
constexpr int OVERVIEW_WIDTH = 35;
constexpr int LABEL_WIDTH = 19;
constexpr int PANEL_NAME_WIDTH = 15;
constexpr int RELAYS_A_ZONE_CODE = 8;       // a panel line's zone code: zone x 8 + relay
constexpr int ZONE_TYPE_NOT_RELAYS = 1;     // a zone of this type is not served by panel relays

// Zone states.
constexpr int ZONE_OFF = 1;
constexpr int ZONE_MANUAL_ON = 2;
constexpr int ZONE_MANUAL_OFF = 3;
constexpr int ZONE_MANAGER_OVERRIDE = 7;
constexpr int ZONE_DEMAND_DOWN = 8;
constexpr int ZONE_TIMED_ON = 9;
constexpr int ZONE_PRE_DELAY = 10;
constexpr int ZONE_MIN_ON = 13;

// Row kinds of the zone detail list.
constexpr int ROW_RELAY = 1;
constexpr int ROW_DIMMER = 3;
constexpr int ROW_POWERLINK_BREAKER = 7;
constexpr int ROW_PANEL_BREAKER = 14;
constexpr int ROW_ZONE = 255;

// The words of zone state `state` (LIS_LIGHTING_ZONE_STATUS); empty for a state it does not name.
const char* Zone_state_text(int state)
{
    const phrase_list_rec* rec = Get_list_rec(LIS_LIGHTING_ZONE_STATUS);
    if (!rec || state < int(rec->first) || state >= int(rec->first) + int(rec->count)) return "";
    return Get_list_text(LIS_LIGHTING_ZONE_STATUS, state);
}

int Current_zone() { return int(cur_dim.index[DIM_LZ]); }

void Set_int(int32_t v)
{
    line_value.value = v;
    line_value.kind = LINE_KIND_INT;
    line_value.minimum = 0;
}

void Set_text(const char* s) { Copy_line_value_text(s); }

// Item j of a list page: o on page page_num.
int Page_item() { return (page_num - 1) * flds_per_page + int(global_v_fld->o); }

// Item k of a paged list: o plus the page's first item.
int Paged_item() { return int(global_v_fld->o) + int(Get_page_index()) * flds_per_page; }

// The seconds a timed-on zone stays on; 0 once its stop time has passed.
int Timed_on_left(int zone)
{
    const int32_t left = Db_getval(lite_timed_on_stop, zone) - Db_getval(syst_current_tot_sec);
    return left > 0 ? int(left) : 0;
}

// The zone's name: its type's text, or the edited name of a user-defined zone. The zone is
// given by the index arguments of the two name parameters. True for a user-defined name.
template <class... I>
bool Zone_name_at(char* out, size_t size, I... zone)
{
    const int type = Db_getval(lite_zone_name_type, zone...);
    out[0] = 0;
    if (Get_list_phrase(LIS_LIGHTING_ZONE, type) == FPH_User_Def) {
        char name[LINE_VALUE_TEXT_SIZE] = {};
        Db_gets(name, lite_zone_edited_name, zone...);
        name[sizeof name - 1] = 0;
        std::snprintf(out, size, "%s", name);
        return true;
    }
    std::snprintf(out, size, "%s", Get_list_text(LIS_LIGHTING_ZONE, type));
    return false;
}

bool Zone_name(char* out, size_t size, int zone) { return Zone_name_at(out, size, zone); }

// ---- zone detail rows ----

void Status_after_label(const char* label, const char* status)
{
    std::snprintf(line_value.text, sizeof line_value.text, "%-*.*s%s", LABEL_WIDTH, LABEL_WIDTH, label, status);
}

void Relay_row(int k, int zone, int relay)
{
    char label[LINE_VALUE_TEXT_SIZE];
    std::snprintf(label, sizeof label, "%17.17s%d", Get_phrase(FPH_Relay), relay);
    const int bp = Db_checkbp(lite_zone_relays, zone, relay);
    if (bp == 0) return Status_after_label(label, Get_phrase(FPH_Not_configured));
    if (Db_getval(list_level, k) == 0) return Status_after_label(label, Get_phrase(FPH_Offline));
    uint16_t off = FPH_Off, on = FPH_On;
    const int s = Db_getval(digi_override_status, BPINDEX, bp);
    if (s == 2) {
        off = FPH_Manual_Off;
        on = FPH_Manual_On;
        bp_addr a{};
        const bool legacy = Db_getval(uwjo_legacy_iotype) == 1 &&
                            Bp_addr_get(&a, lite_zone_relays, zone, relay) == AOK && a.form < 4;
        const int remote = Db_getval(legacy ? digi_uwj_ro_override_status : digi_xjt_ro_override_status, BPINDEX, bp);
        if (remote != 0) {
            if (legacy) return Status_after_label(label, Get_phrase(FPH_Remote));
            off = FPH_Remote_Off;
            on = FPH_Remote_On;
        }
    }
    Status_after_label(label, Get_phrase(Db_getval(digi_current_value, BPINDEX, bp) != 0 ? on : off));
}

void Dimmer_row(int k, int zone)
{
    char label[LINE_VALUE_TEXT_SIZE];
    std::snprintf(label, sizeof label, "%18.18s", Get_phrase(FPH_Dimmer));
    float v = 0;
    if (Db_cgetf(&v, anlg_current_value, lite_dimmer, zone) == 0)
        return Status_after_label(label, Get_phrase(FPH_Not_configured));
    if (Db_getval(list_level, k) == 0) return Status_after_label(label, Get_phrase(FPH_Offline));
    char value[16];
    std::snprintf(value, sizeof value, "%d%%", int(v));
    Status_after_label(label, value);
}

// The override (1 manual on, 2 manual off) and state bytes of a breaker of either panel kind.
void Breaker_bytes(bool powerlink, int panel, int breaker, int* ovr, int* state)
{
    *ovr = Db_getval(powerlink ? lite_powerlink_ovr : lite_cutler_ovr, panel, breaker);
    *state = Db_getval(powerlink ? lite_powerlink_state : lite_cutler_state, panel, breaker);
}

void Breaker_row(int k, bool powerlink, int panel, int breaker)
{
    char label[LINE_VALUE_TEXT_SIZE];
    std::snprintf(label, sizeof label, "%13.13s %d-%02d ", Get_phrase(FPH_Breaker), panel, breaker);
    if (Db_getval(list_level, k) == 0) return Status_after_label(label, Get_phrase(FPH_Offline));
    int ovr = 0, state = 0;
    Breaker_bytes(powerlink, panel, breaker, &ovr, &state);
    const uint16_t text = ovr == 1 ? FPH_Manual_On : ovr == 2 ? FPH_Manual_Off : state != 0 ? FPH_On : FPH_Off;
    Status_after_label(label, Get_phrase(text));
}

void Zone_row(int zone)
{
    char name[LINE_VALUE_TEXT_SIZE];
    Zone_name(name, sizeof name, zone);
    char status[LINE_VALUE_TEXT_SIZE];
    const int state = Db_getval(lite_zone_status, zone);
    if (state == ZONE_MANAGER_OVERRIDE) {
        std::snprintf(status, sizeof status, "%s", Get_phrase(FPH_Rlm_manager_override));
        for (int ovr = 1; ovr <= MANUAL_OVERRIDES; ++ovr) {
            if (Db_getval(movr_zones_selected, ovr, zone) == 0) continue;
            const int left = Db_getval(movr_timer_remaining, ovr);
            std::snprintf(status, sizeof status, "%.12s %02d:%02d:%02d", Get_phrase(FPH_Rlm_mgr_override), left / 3600,
                          left / 60 % 60, left % 60);
            break;
        }
    } else if (state == ZONE_TIMED_ON) {
        const int left = Timed_on_left(zone);
        std::snprintf(status, sizeof status, "%-9.9s %02d:%02d:%02d", Get_phrase(FPH_Timed_On), left / 3600,
                      left / 60 % 60, left % 60);
    } else {
        std::snprintf(status, sizeof status, "%s", Zone_state_text(state));
    }
    char line[2 * LINE_VALUE_TEXT_SIZE];
    std::snprintf(line, sizeof line, "%-12.12s------ %s", name, status);
    Set_text(line);
}

// What Get_lite_zone_status last saw of the current zone's conditions.
struct zone_conditions {
    bool dimmer_night_setback = false;
    bool in_delay = false;
    bool in_timed_override = false;
};
zone_conditions seen_conditions;

}  // namespace

void Get_lighting_zone_name() { Zone_name(line_value.text, sizeof line_value.text, Page_item()); }

void Get_lite_zone_name() { Zone_name(line_value.text, sizeof line_value.text, Current_zone()); }

void Get_cur_dim_zone_name() { Zone_name_at(line_value.text, sizeof line_value.text, DIMLIST, &cur_dim); }

void Get_powerlink_zone_name()
{
    const int j = Page_item();
    const bool powerlink = Db_getval(list_arg2, 1) == ROW_POWERLINK_BREAKER;
    const int v = powerlink ? Db_getval(lite_powerlink_zone, int(cur_dim.index[DIM_LP]), j)
                            : Db_getval(lite_cutler_zone, int(cur_dim.index[DIM_CH]), j);
    const int zone = v / RELAYS_A_ZONE_CODE;
    const int relay = v % RELAYS_A_ZONE_CODE;
    line_value.value = v;  // the relay's code goes with its name: the line's relay list opens on it
    const int relays = zone != 0 ? Db_getval(lite_num_of_relays, zone) : 0;
    if (zone == 0 || Db_getval(lite_zone_type, zone) == ZONE_TYPE_NOT_RELAYS || relays < relay)
        return Set_text(Get_phrase(FPH_Not_configured));
    char name[LINE_VALUE_TEXT_SIZE];
    const bool user_defined = Zone_name(name, sizeof name, zone);
    if (relays < 2) return Set_text(name);
    const char letter = char('a' + relay - 1);
    if (user_defined) Format_prefixed(line_value.text, PANEL_NAME_WIDTH, name, " %c", letter);
    else Format_prefixed(line_value.text, PANEL_NAME_WIDTH, name, " %d%c", zone, letter);
}

void Get_fixture_name()
{
    Format_circuit_name(line_value.text, int(sizeof line_value.text), int32_t(cur_dim.index[DIM_SG]), Page_item());
}

void Get_fixture_name_curCT()
{
    Format_circuit_name(line_value.text, int(sizeof line_value.text), int32_t(cur_dim.index[DIM_SG]),
                        int32_t(cur_dim.index[DIM_CT]));
}

void Get_number_of_holidays()
{
    int n = 0;
    for (int h = 1; h <= HOLIDAYS; ++h)
        if (Db_getval(syst_hol_config, h) != 0) ++n;
    Set_int(n);
}

void Get_holiday_number() { Set_int(Paged_item()); }

void Get_language()
{
    if (sram_language >= LANGUAGES) {
        sram_language = 0;
        db_image[IMG_LANG_ID] = Mmi_lang_index_map(sram_language);
    }
    line_value.value = sram_language;
    line_value.kind = LINE_KIND_INT;
    line_value.minimum = 0;
}

void Get_lighting_zone_number() { Set_int(int(global_v_fld->o) + 10 * int(Get_page_index())); }

void Get_light_sched_number() { Set_int(int(global_v_fld->o) + 2 * int(Get_page_index())); }

void Get_lighting_zone_name_and_status()
{
    const int zone = Paged_item();
    char name[LINE_VALUE_TEXT_SIZE];
    Zone_name(name, sizeof name, zone);
    const int state = Db_getval(lite_zone_status, zone);
    char line[2 * LINE_VALUE_TEXT_SIZE];
    int n = std::snprintf(line, sizeof line, "%-*.*s%s", ZONE_NAME_WIDTH, ZONE_NAME_WIDTH, name, Zone_state_text(state));
    if (state == ZONE_TIMED_ON && n > 0 && n < int(sizeof line)) {
        const int left = Timed_on_left(zone);
        std::snprintf(line + n, sizeof line - size_t(n), "   %02d:%02d:%02d", left / 3600, left / 60 % 60, left % 60);
    }
    std::snprintf(line_value.text, sizeof line_value.text, "%-*.*s", OVERVIEW_WIDTH, OVERVIEW_WIDTH, line);
}

void Get_lighting_zone_list_info()
{
    line_value.text[0] = 0;
    const int k = (page_num - 1) * flds_per_page + int(global_v_fld->o);
    if (k < 1) return;
    const int kind = Db_getval(list_nodetype, k);
    const int arg1 = Db_getval(list_arg1, k);
    const int arg2 = Db_getval(list_arg2, k);
    const int arg3 = Db_getval(list_arg3, k);
    if (last_get_err != AOK) return;  // a row beyond the list
    if (kind == ROW_RELAY) Relay_row(k, arg1, arg2);
    else if (kind == ROW_DIMMER) Dimmer_row(k, arg1);
    else if (kind == ROW_POWERLINK_BREAKER || kind == ROW_PANEL_BREAKER)
        Breaker_row(k, kind == ROW_POWERLINK_BREAKER, arg2, arg3);
    else if (kind == ROW_ZONE) Zone_row(arg1);
}

void Get_last_cleared_date()
{
    Get_mmi_fld();
    const int v = int(line_value.value);
    // No line break after the date: an LCD line has no use for one and would show it as a mark.
    std::snprintf(line_value.text, sizeof line_value.text, "%2.2d/%2.2d/%2.2d", v / 10000, v / 100 % 100, v % 100);
}

void Get_zone_auto_man()
{
    // The manual and timed modes read as the zone's state words.
    const int state = Db_getval(lite_zone_status, Current_zone());
    if (state == ZONE_OFF || state == ZONE_DEMAND_DOWN) {
        Set_int(4);
        Set_text(Get_phrase(FPH_Auto_Off));
    } else if (state == ZONE_MANUAL_ON) {
        Set_int(1);
        Set_text(Zone_state_text(state));
    } else if (state == ZONE_MANUAL_OFF) {
        Set_int(2);
        Set_text(Zone_state_text(state));
    } else if (state == ZONE_TIMED_ON) {
        Set_int(3);
        Set_text(Zone_state_text(state));
    } else {
        Set_int(5);
        Set_text(Get_phrase(FPH_Auto_On));
    }
}

void Get_pwrlk_auto_man()
{
    const int breaker = Paged_item();
    const bool powerlink = Db_getval(list_arg2, 1) == ROW_POWERLINK_BREAKER;
    const int panel = int(cur_dim.index[powerlink ? DIM_LP : DIM_CH]);
    int ovr = 0, state = 0;
    Breaker_bytes(powerlink, panel, breaker, &ovr, &state);
    if (ovr == 1 || ovr == 2) {
        // The breaker held by hand: its mode word is the override's, as the zone list names it.
        Set_int(ovr);
        Set_text(Get_phrase(ovr == 1 ? FPH_Manual_On : FPH_Manual_Off));
    } else if (state != 0) {
        Set_int(3);
        Set_text(Get_phrase(FPH_Auto_On));
    } else {
        Set_int(4);
        Set_text(Get_phrase(FPH_Auto_Off));
    }
}

void Get_lite_zone_dly_str()
{
    static constexpr uint16_t DELAY_TEXT[] = {FPH_Lite_pre_delay, FPH_Lite_min_off, FPH_Lite_post_delay, FPH_Lite_min_on};
    const int state = Db_getval(lite_zone_status, Current_zone());
    if (state >= ZONE_PRE_DELAY && state <= ZONE_MIN_ON) Set_text(Get_phrase(DELAY_TEXT[state - ZONE_PRE_DELAY]));
    else line_value.text[0] = 0;
}

void Get_lite_zone_status()
{
    Get_mmi_fld();
    Set_text(Zone_state_text(int(line_value.value)));
    const zone_conditions now{Dimmer_out_in_NSB() != 0, Lite_zone_in_delay() != 0, Lite_zone_in_timed_ovrd() != 0};
    if (now.dimmer_night_setback != seen_conditions.dimmer_night_setback || now.in_delay != seen_conditions.in_delay ||
        now.in_timed_override != seen_conditions.in_timed_override) {
        seen_conditions = now;
        extra_refresh = 5;
    }
}

void Get_RTC_ovrd_num_or_cool_name()
{
    const int ah = int(cur_dim.index[DIM_AH]);
    const int o = int(global_v_fld->o);
    // The gas's formula reads the same in every language.
    if (o <= Db_getval(hvcl_num_of_cool_stages, ah)) Get_override_num();
    else if (o == 3 && Db_getval(rtc_dmpr_cool3_is_co2_out, ah) != 0) Set_text("CO2");
}

void Get_RTC_ovrd_num_or_heat_name()
{
    const int ah = int(cur_dim.index[DIM_AH]);
    const int o = int(global_v_fld->o);
    if (o <= Db_getval(hvht_num_of_aux_heat_stages, ah)) Get_override_num();
    else if (o == 3 && Db_getval(rtc_dmpr_use_night_mode, ah) != 0) Set_text(Get_phrase(FPH_RTC_night_mode));
}
