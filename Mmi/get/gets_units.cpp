// Value functions of unit labels (of a line's parameter, of a listed point, of a rooftop
// controller's sensor input), device versions, date stamps, the first free calculated point,
// timed overrides, air-handler names and node counts.
//
// Unit texts come from the unit list by the unit code in force for a data format; the pressure
// and temperature unit settings hold those codes (psi 1 or bar 2, degrees F 3 or C 4).
#include <cstdio>
#include <cstring>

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
#include "Mmi/screen_lists.h"
#include "Mmi/screens.h"
#include "control/rtc_sensor_types.h"
#include "ids/field_phrases.h"
#include "ids/phrase_lists.h"
#include "kernel/calendar.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"

namespace {

constexpr int FORMAT_PRESSURE = 17;
constexpr int FORMAT_TEMPERATURE = 18;
constexpr int FORMAT_HUMIDITY = 16;
constexpr int FORMAT_CO2 = 20;
constexpr int CALCULATED_POINTS = 96;
// Sensor types of the rooftop controllers' inputs: 1 to 11, humidity 6 to 8, CO2 9, the others
// temperatures.
constexpr int RTC_SENSOR_FIRST = 1;
constexpr int RTC_SENSOR_LAST = 11;
constexpr int RTC_SENSOR_HUMIDITY_FIRST = 6;
constexpr int RTC_SENSOR_HUMIDITY_LAST = 8;
constexpr int RTC_SENSOR_CO2 = 9;
constexpr int UNIT_PRESSURE_SETTING = 1;     // the line's value that stands for the pressure unit
constexpr int UNIT_TEMPERATURE_SETTING = 3;  // and for the temperature unit
constexpr int NODE_TYPE_LIGHT_PANEL = 8;
constexpr int NODE_TYPE_POWER_PANEL = 15;
constexpr int VERSION_TAIL_MAX = 6;          // a version tail must be shorter than this

void Set_text(const char* s)
{
    std::snprintf(line_value.text, sizeof line_value.text, "%s", s);
}

void Unit_text_of_format(int format)
{
    Set_text(Get_list_text(LIS_UNITS, Fmt_unit_select(format)));
}

}  // namespace

void Get_temp_symbol() { Unit_text_of_format(FORMAT_TEMPERATURE); }
void Get_press_symbol() { Unit_text_of_format(FORMAT_PRESSURE); }

void Get_units_index()
{
    Get_mmi_fld();
    if (line_value.value == UNIT_PRESSURE_SETTING)
        line_value.value = Db_getval(syst_mmiunits_pres);
    else if (line_value.value == UNIT_TEMPERATURE_SETTING)
        line_value.value = Db_getval(syst_mmiunits_temp);
}

void Get_date_time_from_secs_since_1970()
{
    Get_mmi_fld();
    date_rec d{};
    Secs_to_date_time(&d, uint32_t(line_value.value));
    const int hour12 = d.hour % 12 == 0 ? 12 : d.hour % 12;
    std::snprintf(line_value.text, sizeof line_value.text, "%02d/%02d/%02d %02d:%02d %cM", d.month, d.day,
                  d.year % 100, hour12, d.minute, d.hour < 12 ? 'A' : 'P');
}

void Get_octl_version()
{
    Get_mmi_fld();
    const char* text = line_value.text;
    const size_t len = std::strlen(text);
    const int32_t esize = Db_pinfo(10, global_v_fld->pnum);
    if (esize <= 0 || int32_t(len) >= esize) {
        Set_text("v?.??");
        return;
    }
    // Back from the end to a blank or to the second point met.
    size_t at = len;
    int points = 0;
    while (at > 0) {
        const char c = text[at - 1];
        if (c == ' ') break;
        if (c == '.' && ++points == 2) break;
        --at;
    }
    const size_t tail = len - at;
    if (at > 0 && tail < VERSION_TAIL_MAX) {
        char v[LINE_VALUE_TEXT_SIZE];
        std::snprintf(v, sizeof v, "v%s", text + at);
        Set_text(v);
    } else {
        Set_text("v?.??");
    }
}

void Get_qmc_version()
{
    Get_mmi_fld();
    const int32_t n = line_value.value;
    std::snprintf(line_value.text, sizeof line_value.text, "v%d.%02d", n / 100, n % 100);
}

void Get_new_calpt_num()
{
    int first = 0;
    for (int i = 1; i <= CALCULATED_POINTS && first == 0; ++i)
        if (Db_getval(cal_formula_units, i) == 0) first = i;
    line_value.kind = LINE_KIND_INT;
    line_value.minimum = 0;
    line_value.value = first;
    std::snprintf(line_value.text, sizeof line_value.text, "%-2.2s-%02d", Get_phrase(FPH_Ca), first);
}

void Get_time_remaining_in_override()
{
    const int o = global_v_fld->o;
    uint8_t on = 0;
    const bool reads_on = Db_agetb(&on, digi_current_value, movr_oi_index, o) != 0 && on != 0;
    if (reads_on && Db_getval(movr_timed_override_enable, o) != 0) {
        const int32_t s = Db_getval(movr_timer_remaining, o);
        std::snprintf(line_value.text, sizeof line_value.text, "%02d:%02d:%02d", int(s / 3600), int(s / 60 % 60),
                      int(s % 60));
        return;
    }
    Set_text(Get_phrase(FPH_N_A));
}

void Get_HVAC_name()
{
    char name[LINE_VALUE_TEXT_SIZE] = {};
    Db_gets(name, hvac_unit_name, int(cur_dim.index[DIM_AH]));
    Set_text(name);
}

void Get_light_panel_node_count()
{
    line_value.kind = LINE_KIND_INT;
    line_value.minimum = 0;
    line_value.value = Db_getval(dbsy_board_count, NODE_TYPE_LIGHT_PANEL) + Db_getval(dbsy_board_count, NODE_TYPE_POWER_PANEL);
}

void Get_units_label()
{
    const screen_field* f = global_v_fld;
    const int k = Line_item();
    const uint8_t unit = f->b != 0 ? Db_units_get(nullptr, f->pnum, int(f->b), DIMLIST_OVERRIDE, &cur_dim, k)
                                   : Db_units_get(nullptr, f->pnum, DIMLIST_OVERRIDE, &cur_dim, k);
    Set_text(Get_list_text(LIS_UNITS, unit));
}

void Get_bp_units_label()
{
    const int n = Line_item();
    uint8_t unit = 0;
    if (n >= 1 && n <= int(bdpt_list_len)) {
        const int bpidx = Db_getval(list_mmi_bp, n + 1);  // element 1 holds the count
        unit = Db_units_get(nullptr, global_v_fld->pnum, BPINDEX, bpidx);
    }
    Set_text(Get_list_text(LIS_UNITS, unit));
}

void Get_RTC_uom()
{
    const uint16_t type_pnum = RTC_SI_type_pnum(int(global_v_fld->o));
    const int t = type_pnum != 0 ? Db_getval(type_pnum, int(cur_dim.index[DIM_AH])) : 0;
    if (t < RTC_SENSOR_FIRST || t > RTC_SENSOR_LAST) return Set_text("");
    if (t >= RTC_SENSOR_HUMIDITY_FIRST && t <= RTC_SENSOR_HUMIDITY_LAST) return Unit_text_of_format(FORMAT_HUMIDITY);
    if (t == RTC_SENSOR_CO2) return Unit_text_of_format(FORMAT_CO2);
    Unit_text_of_format(FORMAT_TEMPERATURE);
}
