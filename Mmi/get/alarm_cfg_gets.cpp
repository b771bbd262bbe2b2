// The get functions of the alarm configuration screens: one row of the configuration list the
// alarm side builds (list_* parameters) shown as its enable, delay, cycles, set point, type,
// level and the words between them, the titles of the configuration menus, the HVAC unit menu
// and the configured-alarm status lines.
//
// A row is the line's item: its offset o on a screen that is no paged list (one alarm with its
// details), else o plus the page's first row. Rows outside the list show 0 or nothing.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "Database/db_access.h"
#include "Database/formats.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/get/gets_generic.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "alarms/alarm_config.h"
#include "alarms/alarm_config_list.h"
#include "alarms/alarm_lists.h"
#include "alarms/notification.h"
#include "alarms/alarm_texts.h"
#include "alarms/alarm_types.h"
#include "kernel/system.h"
#include "ids/field_phrases.h"
#include "text/phrases.h"

namespace {

// Level codes of the list: below a set point, on, off; any other is "above".
constexpr int LEVEL_BELOW = 1, LEVEL_BELOW_ALT = 5;
constexpr int LEVEL_ON = 6, LEVEL_ON_ALT = 9;
constexpr int LEVEL_OFF = 7, LEVEL_OFF_ALT = 10;
// Alarm types whose set point is a whole count of tenths (and the ppm leak type).
constexpr int WHOLE_SETPOINT_TYPES[] = {126, 179, 180, 182};
constexpr int LEAK_TYPE = 73;
constexpr int CLEARED_LIST = 255;
constexpr int HVAC_UNITS = 16;
constexpr int DESTINATIONS = 8;

void Text_value(const char* text)
{
    line_value.kind = LINE_KIND_TEXT;
    std::snprintf(line_value.text, LINE_VALUE_TEXT_SIZE, "%s", text);
}

// A text whose length becomes the line's width (titles and menu items).
void Sized_text_value(const char* text)
{
    Text_value(text);
    if (global_v_fld) global_v_fld->width = uint8_t(std::strlen(line_value.text));
}

void Count_value(int32_t n)
{
    line_value.kind = LINE_KIND_INT;
    line_value.minimum = 0;
    line_value.value = n;
}

// The row the served line stands for; 0 when it lies outside the built list.
int Cfg_row()
{
    if (!global_v_fld) return 0;
    const int r = List_item_of(global_v_fld->o);
    const int count = int(Db_getval(list_count));
    return r >= 1 && r <= count && r <= ALARM_LIST_ROWS ? r : 0;
}

int Row_field(uint16_t pnum, int row) { return row ? int(Db_getval(pnum, row)) : 0; }

// An integer field of the row: enable, cycles, delay unit and count.
void Row_count_value(uint16_t pnum) { Count_value(Row_field(pnum, Cfg_row())); }

bool Counts_cycles(int type)
{
    return Alarm_type_valid(type) && alarm_types[type].value_kind == ALARM_VALUE_COUNT;
}

}  // namespace

void Get_alarm_cfg_enable() { Row_count_value(list_enable); }

void Get_alarm_cfg_cycles()
{
    Row_count_value(list_cycles);
    if (global_v_fld) global_v_fld->width = 2;
}

void Get_alarm_cfg_time_unit() { Row_count_value(list_time_unit); }

void Get_alarm_cfg_time_count() { Row_count_value(list_time_count); }

// The row's set point in display units; counts and the ppm of a leak sensor as whole tenths.
void Get_alarm_cfg_setpoint()
{
    const int row = Cfg_row();
    if (!row) return Count_value(0);
    const int type = Row_field(list_lkup, row);
    const uint8_t unit = Db_units_get(nullptr, anlg_current_value, BPINDEX, Row_field(list_bpindex, row));
    const int16_t tenths = Alarm_tenths_get(list_setpoint, row);
    bool whole = type == LEAK_TYPE && unit == UNIT_PPM;
    for (int t : WHOLE_SETPOINT_TYPES) whole = whole || t == type;
    if (whole) {
        Count_value(tenths);
        if (global_v_fld) global_v_fld->type = FT_IN;
        return;
    }
    Set_line_value_float(float(tenths) / 10.0f);
    line_value.kind = LINE_KIND_FLOAT;
    line_value.minimum = LINE_MIN_SIGNED_FLOAT;
}

void Get_alarm_cfg_type_str()
{
    char text[ALARM_TEXT_SIZE] = "";
    const int row = Cfg_row();
    if (row) Alarm_type_text(text, Row_field(list_lkup, row), -1, sram_language);
    Text_value(text);
}

void Get_alarm_cfg_level_str()
{
    const int row = Cfg_row();
    if (!row) return Text_value("");
    switch (Row_field(list_level, row)) {
    case LEVEL_BELOW:
    case LEVEL_BELOW_ALT: return Text_value(Get_phrase(FPH_below));
    case LEVEL_ON:
    case LEVEL_ON_ALT: return Text_value(Get_phrase(FPH_On));
    case LEVEL_OFF:
    case LEVEL_OFF_ALT: return Text_value(Get_phrase(FPH_Off));
    default: return Text_value(Get_phrase(FPH_above));
    }
}

// "in" for a type that counts cycles within a time, "for" for one that must last a time.
void Get_alarm_cfg_time_pred()
{
    const int row = Cfg_row();
    if (!row) return Text_value("");
    Text_value(Get_phrase(Counts_cycles(Row_field(list_lkup, row)) ? FPH_in : FPH_for));
}

void Get_alarm_title_cleared_vs_active()
{
    Text_value(Get_phrase(Db_getval(list_dim1) == CLEARED_LIST ? FPH_Cleared_Alarms : FPH_ALRM_SCRN));
}

void Get_alarm_syst_cfg_screen_title() { Sized_text_value(Get_phrase(FPH_Configure_System_Alarms)); }
void Get_alarm_rack_menu_screen_title() { Sized_text_value(Get_phrase(FPH_Configure_Rack_Alarms)); }
void Get_alarm_hvac_menu_screen_title() { Sized_text_value(Get_phrase(FPH_Configure_HVAC_Alarms)); }

// "%7s: %s" of the unit's control method label and its name.
void Get_alarm_hvac_menu_item()
{
    static const char* const METHODS[] = {"AHU", "RTU", "RTC", "HV6", "CT-81", "CT-2048", "Carrier"};
    const int unit = global_v_fld ? List_item_of(global_v_fld->o) : 0;
    if (unit < 1 || unit > HVAC_UNITS) return Text_value("");
    const int method = int(Db_getval(hvac_cntl_mthd, unit));
    const char* label = method >= 0 && method < int(std::size(METHODS)) ? METHODS[method] : "RTC";
    char name[LINE_VALUE_TEXT_SIZE] = "";
    Db_gets(name, hvac_unit_name, unit);
    char text[2 * LINE_VALUE_TEXT_SIZE];
    std::snprintf(text, sizeof text, "%7s: %s", label, name);
    Text_value(text);
}

// Level of a miscellaneous alarm counted from the first level code of its point kind.
void Get_alarm_misc_level()
{
    static const int FIRST_LEVEL[] = {9, 6, 0, 2, 4};
    const int kind = int(Db_getval(list_nodetype, 1));
    const int row = global_v_fld ? int(global_v_fld->o) : 0;
    if (kind < 0 || kind >= int(std::size(FIRST_LEVEL)) || row < 1 || row > ALARM_LIST_ROWS)
        return Count_value(0);
    line_value.kind = LINE_KIND_INT;
    line_value.value = int(Db_getval(list_level, row)) - FIRST_LEVEL[kind];
}

// Line b of the (r - 1)-th entry of the configured-alarm status list.
void Get_alarm_state_str()
{
    char text[ALARM_TEXT_SIZE] = "";
    if (global_v_fld) {
        const int r = List_item_of(global_v_fld->o);
        if (r >= 1) Alarm_state_text(text, r - 1, global_v_fld->b);
    }
    Text_value(text);
}

// The notification result of destination o for the entry of the detail screen.
void Get_alarm_phone_results()
{
    char text[ALARM_TEXT_SIZE] = "";
    const int destination = global_v_fld ? int(global_v_fld->o) - 1 : -1;
    if (destination >= 0 && destination < DESTINATIONS)
        Alarm_dial_result_text(text, int(Db_getval(alog_alarm_detail)) % 100, destination);
    Text_value(text);
}

// "*" on the destination being served while this controller has alarms to send.
void Get_alarm_current_phone()
{
    const int destination = global_v_fld ? int(global_v_fld->o) - 1 : -1;
    const bool serving = unit_type == UNIT_CONTROLLER && Db_getval(alog_count) != 0 &&
                         destination == Current_alarm_destination();
    Text_value(serving ? "*" : " ");
}
