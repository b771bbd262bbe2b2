// Value functions of the schedule, page and alarm-destination lines and of the HVAC stage
// screens: the lighting zone's previous, current and next schedule, page numbers and
// page-dependent labels, the names of alarm destinations, hours and minutes of a minute
// count, dimmer values, the case-controller pin states, the HVAC stage counts, labels,
// targets (with the night-setback offset) and stage states, and the oil outputs' names.
//
// Schedule times are stored as hours x 100 + minutes (signed for the relative schedules, an
// offset from the building hours); the search works in minutes since midnight, where a
// relative schedule may start before 0 (the evening before) or end at 1440 or later (after
// midnight).
#include "Mmi/get/gets_schedules.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/formats.h"
#include "Database/index_args.h"
#include "Database/param_info.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/get/gets_generic.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "control/day_of_bit_day.h"
#include "ids/field_phrases.h"
#include "ids/phrase_lists.h"
#include "kernel/bytes.h"
#include "kernel/calendar.h"
#include "network/network.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"

namespace {

constexpr int MINUTES_A_DAY = 1440;
constexpr int NO_NEXT_START = 2400;    // above every start in minutes
constexpr int RELATIVE_SCHEDULE = 11;
constexpr int MAX_SCHEDULES = 8;
constexpr int FIRST_EMAIL_DESTINATION = 4;
constexpr int EMAIL_SLOTS = 5;
constexpr int EMAIL_ADDRESS_SETS = 4;  // destinations 4 to 7
constexpr int CONTROL_METHOD_RTC = 2;
constexpr int CONTROL_METHOD_FIXED_COOL = 3;
constexpr int CONTROL_METHOD_NETWORKED = 7;

int Current_zone() { return int(cur_dim.index[DIM_LZ]); }
int Current_ah() { return int(cur_dim.index[DIM_AH]); }

void Set_int(int32_t v)
{
    line_value.value = v;
    line_value.kind = LINE_KIND_INT;
    line_value.minimum = 0;
}

void Set_text(const char* s) { Copy_line_value_text(s); }

// hours x 100 + minutes as minutes, keeping the sign of v.
int Signed_minutes(int v)
{
    const int a = std::abs(v);
    const int m = a / 100 * 60 + a % 100;
    return v < 0 ? -m : m;
}

// The next and previous weekday bits (Sunday 1 .. Saturday 64); the previous of 0 is 64.
int Next_day_bit(int d) { return d == 64 ? 1 : (d << 1) & 0x7f; }
int Previous_day_bit(int d)
{
    const int p = d >> 1;
    return p == 0 ? 64 : p;
}

// The open and close times (minutes) that relative schedules count from today.
void Base_hours(int* open, int* close)
{
    const int holiday = Day_of_bit_day();
    if (holiday != 0) {
        *open = Signed_minutes(Db_getval(syst_hol_open_time, holiday));
        *close = Signed_minutes(Db_getval(syst_hol_close_time, holiday));
        return;
    }
    const int dow = Db_getval(syst_current_dow);
    *open = Signed_minutes(Db_getval(syst_building_hours_open, dow));
    *close = Signed_minutes(Db_getval(syst_building_hours_closed, dow));
}

// Equal start and end make a schedule that runs the whole day, as the lighting task runs it.
bool Runs_at(int start, int end, int now)
{
    return end > start ? start <= now && now < end : now >= start || now < end;
}

// One schedule time as a time of day with its day mark, in the configured clock style.
void Schedule_time(char* out, const char** mark, int minutes)
{
    *mark = "";
    if (minutes >= MINUTES_A_DAY) {
        minutes -= MINUTES_A_DAY;
        *mark = "(T)";
    } else if (minutes < 0) {
        minutes += MINUTES_A_DAY;
        *mark = "(Y)";
    }
    date_rec r{};
    Secs_to_date_time(&r, uint32_t(minutes) * 60u);
    const int h24 = Db_getval(syst_mmiunits_time);
    Format_date_time(out, &r, 7, Db_getval(syst_mmiunits_date), h24);
    if (h24 != 0) out[5] = 0;
}

}  // namespace

void Format_schedule_line(int kind, int schedule, int start, int end)
{
    if (schedule <= 0) return;
    line_value.text[0] = 0;
    uint16_t label = 0;
    if (kind == 0) label = FPH_Sched_previous;
    else if (kind == 2) label = FPH_Sched_current;
    else if (kind == 3) label = FPH_Sched_next;
    else return;
    char from[DATE_TEXT_SIZE];
    char to[DATE_TEXT_SIZE];
    const char* from_mark = "";
    const char* to_mark = "";
    Schedule_time(from, &from_mark, start);
    Schedule_time(to, &to_mark, end);
    char line[2 * LINE_VALUE_TEXT_SIZE + 2 * DATE_TEXT_SIZE];
    std::snprintf(line, sizeof line, "%-8.8s:  %s%s  %s  %s%s", Get_phrase(label), from, from_mark,
                  Get_phrase(FPH_Sched_to), to, to_mark);
    Set_text(line);
}

void Find_light_schedule(int mode)
{
    const int zone = Current_zone();
    const int now = Db_getval(syst_current_day_min);
    const int bit_day = Db_getval(syst_current_bit_day);
    const int today = bit_day & 0xff;
    const int holidays = (bit_day >> 8) & 0xff;
    int count = Db_getval(lite_num_of_scheds, zone);
    if (count > MAX_SCHEDULES) count = MAX_SCHEDULES;

    int previous = 0, previous_start = 0, previous_end = 0;
    int next = 0, next_start = NO_NEXT_START, next_end = 0;
    for (int i = 1; i <= count; ++i) {
        const int days = Db_getval(lite_sched_days, zone, i);
        const bool enabled = (days & today) != 0 || (holidays & Db_getval(lite_sched_hdays, zone, i)) != 0;
        const bool relative = Db_getval(lite_sched_type, zone, i) == RELATIVE_SCHEDULE;
        int start = Signed_minutes(Db_getval(lite_sched_ontime, zone, i));
        int end = Signed_minutes(Db_getval(lite_sched_offtime, zone, i));
        if (relative) {
            int open = 0, close = 0;
            Base_hours(&open, &close);
            start += open;
            end += close;
        } else if (!enabled) {
            continue;
        }
        bool running = enabled && Runs_at(start, end, now);
        if (!running && relative) {
            running = (start < 0 && (Next_day_bit(today) & days) != 0 && now >= start + MINUTES_A_DAY) ||
                      (end >= MINUTES_A_DAY && (Previous_day_bit(today) & days) != 0 && now <= end - MINUTES_A_DAY);
        }
        if (mode == 1 && running) {
            Format_schedule_line(2, i, start, end);
            return;
        }
        if (end <= now && end >= previous_end) {
            previous = i;
            previous_start = start;
            previous_end = end;
        }
        if (start > now && start < next_start) {
            next = i;
            next_start = start;
            next_end = end;
        }
    }
    if (mode == 1) {
        if (previous != 0) Format_schedule_line(0, previous, previous_start, previous_end);
        else if (holidays != 0)
            std::snprintf(line_value.text, sizeof line_value.text, " %s - %s", Get_phrase(FPH_Sched_holiday),
                          Get_phrase(FPH_No_schedule_today));
        else
            std::snprintf(line_value.text, sizeof line_value.text, "   %s", Get_phrase(FPH_No_schedule_today));
    } else if (mode == 3 && next != 0) {
        Format_schedule_line(3, next, next_start, next_end);
    }
}

void Get_previous_schedule() { Find_light_schedule(1); }
void Get_next_schedule() { Find_light_schedule(3); }

// ---- case-controller pins ----

namespace {
void Pin_status(uint16_t pin)
{
    Get_mmi_fld();
    if (line_value.value == 0) line_value.value = 6 - Db_getval(pin);
}
}  // namespace

void Get_521_fan_status() { Pin_status(wk52_hwpin_fan); }
void Get_521_lights_status() { Pin_status(wk52_hwpin_lite); }
void Get_521_antisweat_status() { Pin_status(wk52_hwpin_antisw); }
void Get_521_defrost_status()
{
    Get_mmi_fld();
    if (line_value.value == 4) line_value.value = 3;
}

// ---- HVAC stage counts and labels ----

namespace {
int Page_item() { return (page_num - 1) * flds_per_page + int(global_v_fld->o); }

// The description keys of the stage counts (keys 0404 and 0405 of the HVAC family).
constexpr int KEY_COOL_STAGES = 4, KEY_HEAT_STAGES = 5;

// A networked HVAC device of a kind that counts its own stages: *count := the device's value of
// the parameter its description names for the count (key), 0 when the node has no description.
// False for a device of another kind, which keeps the configured count.
bool Device_stage_count(int ah, int key, int32_t* count)
{
    static constexpr const char* COUNTING_KINDS[] = {"DT000016_000x", "DT000016_003x", "DT000015_003x",
                                                     "DT001216_001x", "DT001215_001x", "VKE274_010x"};
    bp_addr a{};
    const int node = Bp_addr_get(&a, hvgn_addr, ah) == AOK && a.type != BP_INVALID ? int(a.bpidx) : 0;
    const int f = node != 0 ? int(Db_getval(octl_generic_file_idx, BPINDEX, node)) : 0;
    const device_slot* d = f != 0 ? Device_slot(f) : nullptr;
    if (d == nullptr) {
        *count = 0;
        return true;
    }
    bool counting = false;
    for (const char* kind : COUNTING_KINDS) counting = counting || std::strcmp(d->device_id, kind) == 0;
    if (!counting) return false;
    const int p = d->family.hvac.index[key];
    *count = p != 0 ? Db_getval(octl_generic_value, node, p) : 0;
    return true;
}
}  // namespace

void Get_number_of_heat_stages()
{
    const int j = Page_item();
    Get_mmi_fld();
    const int method = Db_getval(hvac_cntl_mthd, j);
    if (method == CONTROL_METHOD_NETWORKED) {
        int32_t n = 0;
        if (Device_stage_count(j, KEY_HEAT_STAGES, &n)) line_value.value = n;
        return;
    }
    line_value.value += Db_getval(hvht_num_of_aux_heat_stages, j);
}

void Get_number_of_cool_stages()
{
    const int j = Page_item();
    Get_mmi_fld();
    const int method = Db_getval(hvac_cntl_mthd, j);
    if (method == CONTROL_METHOD_FIXED_COOL && line_value.value != 0) {
        line_value.value = 4;
        return;
    }
    int32_t n = 0;
    if (method == CONTROL_METHOD_NETWORKED && Device_stage_count(j, KEY_COOL_STAGES, &n)) line_value.value = n;
}

void Get_cool_stage_label()
{
    const int ah = Current_ah();
    const int n = Db_getval(hvcl_num_of_cool_stages, ah);
    const int c = Db_getval(hvcl_num_precond_coils, ah);
    const int o = int(global_v_fld->o);
    if (c > 0 && o > n - c) {
        // The stage rows of the cooling settings indent the coil under "Stage n"; the narrow
        // stage headings over its delay columns take the short form, as other screens do.
        const bool settings = current_screen != nullptr && current_screen->group == 2 && current_screen->number == 102 &&
                              global_v_fld->width > 4;
        if (c < 2) Set_text(settings ? " OA" : "OA");
        else std::snprintf(line_value.text, sizeof line_value.text, settings ? " OA  %d" : "OA%d", o - (n - c));
        return;
    }
    line_value.kind = LINE_KIND_INT;
    line_value.value = o;
    Print_line_value(global_v_fld->object);
    line_value.kind = LINE_KIND_TEXT;
}

void Get_address_bdpt_or_num()
{
    const int type = Db_getval(rfsg_float_on_type, int(cur_dim.index[DIM_SG]));
    if (type == 1 || type == 3) Set_text(Get_phrase(FPH_Bd_Pt));
    else if (type == 2) Set_text(Get_phrase(FPH_Address));
    else line_value.text[0] = 0;
}

// ---- pages ----

void Get_modem_stats() { Set_text(" "); }

void Get_page_num() { std::snprintf(line_value.text, sizeof line_value.text, "%d", int(page_num)); }

void Get_page_num_minus_1() { std::snprintf(line_value.text, sizeof line_value.text, "%d", int(page_num) - 1); }

void Get_page_num_in_string()
{
    line_value.kind = LINE_KIND_INT;
    line_value.value = page_num;
    Print_line_value(global_v_fld->object);
    line_value.kind = LINE_KIND_TEXT;
}

// ---- alarm destinations ----

namespace {
constexpr int DESTINATIONS = 8;

// The destination's name, or its number when the name is empty.
void Name_or_number(int o)
{
    line_value.text[0] = 0;
    if (o < 1 || o > DESTINATIONS) return;
    char s[LINE_VALUE_TEXT_SIZE] = {};
    if (Db_gets(s, comm_phone_name, o) != AOK || s[0] == 0) {
        s[0] = 0;
        Db_gets(s, comm_phone_number, o);
    }
    s[sizeof s - 1] = 0;
    Set_text(s);
}
}  // namespace

void Get_phone_name_or_number()
{
    const int o = int(global_v_fld->o);
    line_value.text[0] = 0;
    // Only the first EMAIL_ADDRESS_SETS e-mail destinations have address sets; the last
    // destination has none to read.
    if (o >= FIRST_EMAIL_DESTINATION) {
        for (int slot = 1; o - 3 <= EMAIL_ADDRESS_SETS && slot <= EMAIL_SLOTS; ++slot) {
            char address[64] = {};
            if (Db_gets(address, acfg_email_send_to, o - 3, slot) != AOK || address[0] == 0) continue;
            char* at = std::strchr(address, '@');
            if (at != nullptr) *at = 0;
            address[LINE_VALUE_TEXT_SIZE - 1] = 0;
            Set_text(address);
            return;
        }
        if (o <= DESTINATIONS && Db_getval(comm_ethernet_type, o) == 0) return;
    }
    Name_or_number(o);
}

void Get_net_name_or_address() { Name_or_number(int(global_v_fld->o)); }

// ---- minute counts ----

void Get_hour()
{
    Get_mmi_fld();
    line_value.value /= 60;
}

void Get_min()
{
    Get_mmi_fld();
    line_value.value %= 60;
    std::snprintf(line_value.text, sizeof line_value.text, "%02d", int(line_value.value));
}

// ---- dimmer values ----

namespace {
void Point_value_of(uint16_t ref)
{
    float v = 0;
    Db_cgetf(&v, anlg_current_value, ref, Current_zone());
    Set_int(int32_t(v));
}
}  // namespace

void Get_dimmer_feedbk() { Point_value_of(lite_dimmer_feedbk); }
void Get_dimmer_output() { Point_value_of(lite_dimmer); }

// ---- photocell and dew point ----

// The zone's photocell level: the shared calculated level, or the point of the zone's own
// photocell of its kind (inside, outside, skylight) read through the line's parameter.
void Get_photocell_board()
{
    screen_field* f = global_v_fld;
    const int zone = Current_zone();
    const int type = Db_getval(lite_photo_type, zone);
    if (type == 1 && Db_getval(lite_share_photocells) != 0) f->pnum = lite_calc_level;
    else if (type == 1) f->b = lite_inside_photo;
    else if (type == 2) f->b = lite_outside_photo;
    else if (type == 3) f->b = lite_skylight_photo;
    else f->b = 0;
    Get_mmi_fld();
}

void Get_dewpoint()
{
    float v = 0;
    Db_getf(&v, hvdh_calculated_dewpoint, DIMLIST, &cur_dim);
    Set_line_value_float(Fmt_to_display(v, FMT_F2DEGF));
}

// ---- oil outputs and HVAC targets ----

namespace {

constexpr int RTC_REVISION_WITH_TARGETS = 117;  // from this revision the unit's own targets serve
constexpr int RTC_REVISION_OFFSET = 10;
constexpr int HVAC_COOLING = 5;
constexpr int HVAC_HEATING = 8;
constexpr int HVAC_DEHUMIDIFYING = 11;

// The revision of the room or rooftop controller of the current air handler; 0 when its record
// cannot be read.
int Rtc_revision()
{
    bp_addr a{};
    if (Bp_addr_get(&a, rtc_addr, Current_ah()) != AOK || a.type == BP_INVALID || a.bpidx == 0) return 0;
    uint8_t record[32] = {};
    if (Db_geta(record, octl_rtc_current_value2, BPINDEX, int(a.bpidx)) != AOK) return 0;
    return get_u16le(record + RTC_REVISION_OFFSET);
}

// Serves the line with its parameter replaced for the call.
void Get_with_pnum(uint16_t pnum)
{
    screen_field* f = global_v_fld;
    const uint16_t old = f->pnum;
    f->pnum = pnum;
    Get_mmi_fld();
    f->pnum = old;
}

// Adds d to the line's number, float or whole.
void Add_to_value(float d)
{
    if (line_value.kind == LINE_KIND_FLOAT) Set_line_value_float(Line_value_float() + d);
    else line_value.value += int32_t(d);
}

float Offset_shown(uint16_t pnum) { return Fmt_to_display(Db_getfval(pnum, DIMLIST, &cur_dim), FMT_F2DEGFD); }

struct target_params {
    uint16_t stage_target[3];
    uint16_t setback_enable, setback_offset, setback_active;
    bool offset_added_always;  // cooling adds the offset in both cases, heating subtracts it
};

void Stage_target(const target_params& t)
{
    const int o = int(global_v_fld->o);
    const int method = Db_getval(hvac_cntl_mthd, DIMLIST, &cur_dim);
    const bool old_rtc = method == CONTROL_METHOD_RTC && Rtc_revision() < RTC_REVISION_WITH_TARGETS;
    if (old_rtc && o >= 1 && o <= 3) Get_with_pnum(t.stage_target[o - 1]);
    else Get_mmi_fld();
    const bool no_override = Db_getval(hvac_manager_override, DIMLIST, &cur_dim) == 0;
    if (old_rtc) {
        if (no_override && Db_getval(t.setback_enable, DIMLIST, &cur_dim) != 0 && Db_getval(wkrt_night_setback_status) != 0)
            Add_to_value(Offset_shown(t.setback_offset));
    } else if (Db_getval(t.setback_active, DIMLIST, &cur_dim) != 0 && no_override) {
        const float d = Offset_shown(t.setback_offset);
        Add_to_value(t.offset_added_always ? d : -d);
    }
    if (t.offset_added_always && old_rtc && Db_getval(rtc_adjust_on_humidity, DIMLIST, &cur_dim) != 0)
        Add_to_value(-Fmt_to_display(Db_getfval(wkrt_adjusted_cooling_setpoint), FMT_F2DEGFD));
}

// A stage status of a rooftop unit on analog temperature control: the mode with the damper
// position, or the mode's "Off" text; other units show the stage's state parameter.
void Stage_status(uint16_t state_pnum, uint16_t list, bool cooling)
{
    const int ah = Current_ah();
    const int s = Db_getval(hvac_status, ah);
    if (Db_getval(hvac_cntl_mthd, ah) == CONTROL_METHOD_RTC && RTC_uses_anlg_temp_cntl() != 0) {
        const double damper = double(Db_getfval(wkrt_damper_position));
        const uint16_t mode = cooling && s == HVAC_COOLING         ? FPH_Cooling
                              : cooling && s == HVAC_DEHUMIDIFYING ? FPH_Dehumid
                              : !cooling && s == HVAC_HEATING      ? FPH_Heating
                                                                   : 0;
        if (mode != 0)
            std::snprintf(line_value.text, sizeof line_value.text, "%s %3.1f%%", Get_phrase(mode), damper);
        else
            std::snprintf(line_value.text, sizeof line_value.text, "%s %s", Get_phrase(cooling ? FPH_Cooling : FPH_Heating),
                          Get_phrase(FPH_Off));
        return;
    }
    const int v = Db_getval(state_pnum);
    Set_int(v);
    Set_text(Get_list_text(list, v));
}

}  // namespace

void Get_correct_oil_scrn_name()
{
    static constexpr uint16_t OUTPUT[] = {rfcp_oil_pump, rfcp_oil_fan, rfcp_oil_htr};
    static constexpr uint16_t NAME[] = {FPH_Oil_Pump, FPH_Oil_Fan, FPH_Oil_Heater};
    if (page_num < 1 || page_num > 3) return;
    if (page_num == 3) screen_copy.next_page = 0;
    const uint8_t in_use = page_num == 1 ? Oil_pump_control() : page_num == 2 ? Oil_fan_control() : Oil_separator_heater_ctrl();
    if (in_use != 0) {
        screen_field* f = global_v_fld;
        f->pnum = digi_name;
        f->b = OUTPUT[page_num - 1];
        Get_mmi_fld();
        return;
    }
    std::snprintf(line_value.text, sizeof line_value.text, "%s %s", Get_phrase(FPH_No), Get_phrase(NAME[page_num - 1]));
}

void Get_heat_target()
{
    Stage_target({{wkrt_heat1_tgt, wkrt_heat2_tgt, wkrt_heat3_tgt}, hvht_nsetbk_enable, hvht_nsetbk_offset, hvht_nsetbk_active, false});
}

void Get_cool_target()
{
    const int ah = Current_ah();
    const int n = Db_getval(hvcl_num_of_cool_stages, ah);
    const int c = Db_getval(hvcl_num_precond_coils, ah);
    const int o = int(global_v_fld->o);
    if (c > 0 && o > n - c) {
        const int coil = c - (n - o);
        Get_float_fld(coil == 1 ? hvcl_precond1_enable_tmp : hvcl_precond2_enable_tmp, DIMLIST, &cur_dim);
        return;
    }
    // A line the user edits shows the stored target, the value its put writes: shown moved by
    // the night setback, an Enter without a change would store the moved target and the stage
    // would creep by the offset with every edit. Lines that only show it give the target in force.
    if (global_v_fld->e != 0) {
        Get_mmi_fld();
        return;
    }
    Stage_target({{wkrt_cool1_tgt, wkrt_cool2_tgt, wkrt_cool3_tgt}, hvcl_nsetbk_enable, hvcl_nsetbk_offset, hvcl_nsetbk_active, true});
}

void Get_cool1_status() { Stage_status(wkrt_cool1_status, LIS_COOLING_STATUS, true); }
void Get_heat1_status() { Stage_status(wkrt_heat1_status, LIS_HEAT_STATUS, false); }
