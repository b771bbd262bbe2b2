// Value functions of the user-chosen points of the miscellaneous status screen (names and
// values), the names of points chosen by reference, the calculated point list, its unit and
// style names, the headings and formula grid of a calculated point, and an air handler's
// night-setback states.
//
// A calculated point's value is stored in tenths of its unit: pressures in psi and
// temperatures in degrees F, shown in the selected units.
#include <cmath>
#include <cstdio>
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
#include "Mmi/screen_lists.h"
#include "Mmi/screens.h"
#include "ids/field_phrases.h"
#include "ids/phrase_lists.h"
#include "site/calc_table.h"
#include "site/misc_points.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"

namespace {

constexpr int CALCULATED_POINTS = 96;
constexpr int UNIT_ON_OFF = 2;
constexpr int UNIT_FIRST = 4;        // unit codes 4 to 26 have a unit text (entry code - 4)
constexpr int UNIT_LAST = 26;
constexpr int UNIT_PRESSURE = 5;
constexpr int UNIT_TEMPERATURE = 7;
constexpr int UNIT_PPM = 6;          // a unit text entry
constexpr int FORMAT_PRESSURE = 17;
constexpr int FORMAT_TEMPERATURE = 18;
constexpr uint8_t TOKEN_UNIT = 9;
constexpr uint8_t TOKEN_STYLE = 10;
constexpr int LABEL_SIZE = 48;
constexpr int USER_POINT_DEWPOINT = 5;

void Set_text(const char* s)
{
    std::snprintf(line_value.text, sizeof line_value.text, "%s", s);
}

// A calculated value of unit code u in tenths, as shown: the unit's list entry (-1: no unit)
// and the value converted to the selected unit.
struct shown_tenths {
    int unit;
    int32_t tenths;
};

shown_tenths Shown_value(int u, int32_t v)
{
    if (u < UNIT_FIRST || u > UNIT_LAST) return {-1, v};
    if (u == UNIT_PRESSURE) return {Db_getval(syst_mmiunits_pres), Fmt_int_to_display(v, FORMAT_PRESSURE)};
    if (u == UNIT_TEMPERATURE) return {Db_getval(syst_mmiunits_temp), Fmt_int_to_display(v, FORMAT_TEMPERATURE)};
    return {u - UNIT_FIRST, v};
}

// Tenths divided by ten, rounded half away from zero.
int32_t Whole(int32_t tenths)
{
    return tenths >= 0 ? (tenths + 5) / 10 : -((-tenths + 5) / 10);
}

// The value column of a calculated-point list row.
void Calpt_value_text(char* out, size_t size, int u, int32_t v)
{
    if (u == UNIT_ON_OFF) {
        std::snprintf(out, size, "   %s", Get_phrase(v != 0 ? FPH_On : FPH_Off));
        return;
    }
    const shown_tenths s = Shown_value(u, v);
    if (s.unit < 0) {
        std::snprintf(out, size, "   ---");
        return;
    }
    const char* unit = Get_list_text(LIS_UNITS, s.unit);
    if (s.unit == UNIT_PPM)
        std::snprintf(out, size, "%5d%-3.3s", int(s.tenths), unit);
    else if (s.tenths < -999)
        std::snprintf(out, size, "%5d%-3.3s", int(Whole(s.tenths)), unit);
    else
        std::snprintf(out, size, "%5.1f%-3.3s", double(s.tenths) / 10.0, unit);
}

// The calculated point of list row n: 0 beyond the filled entries.
int Listed_calpt(int n)
{
    if (n < 1 || n > int(bdpt_list_len)) return 0;
    // The list's first element holds its count: entry n is element n + 1.
    const int c = Db_getval(list_mmi_bp, n + 1);
    return c >= 1 && c <= CALCULATED_POINTS ? c : 0;
}

// The text of a float parameter in display units followed by its unit text.
void Float_with_unit(uint16_t pnum, int bpindex)
{
    if (bpindex != 0)
        Get_float_fld(pnum, BPINDEX, bpindex);
    else
        Get_float_fld(pnum);
    const float v = Line_value_float();
    uint8_t format = 0;
    const uint8_t unit = bpindex != 0 ? Db_units_get(&format, pnum, BPINDEX, bpindex) : Db_units_get(&format, pnum);
    std::snprintf(line_value.text, sizeof line_value.text, "%.1f%s", double(v), Get_list_text(LIS_UNITS, unit));
}

}  // namespace

void Get_user_point_value()
{
    const int o = global_v_fld->o;
    const int t = Db_getval(mis_ucs_point_type, o);
    const int i = Db_getval(mis_ucs_bp_index, o) & 0xFF;
    if (i == 0 || t == 0) {
        Set_text(" ");
    } else if (t == 1 || t == 2) {
        const int v = Db_getval(digi_current_value, BPINDEX, i);
        Set_text(Get_phrase(v != 0 ? FPH_On : FPH_Off));
    } else if (t == 3 || t == 4) {
        Get_float_fld(anlg_current_value, BPINDEX, i);
        const float v = Line_value_float();
        const int type = Db_getval(anlg_value_type, BPINDEX, i);
        const char* unit = nullptr;
        if (type >= 13 && type <= 15)
            unit = Db_getval(lite_photo_display_type) != 0 ? Get_phrase(FPH_fc) : "%";
        else
            unit = Get_list_text(LIS_UNITS, Db_units_get(nullptr, anlg_current_value, BPINDEX, i));
        std::snprintf(line_value.text, sizeof line_value.text, "%.1f%s", double(v), unit);
    } else if (t == USER_POINT_DEWPOINT) {
        if (i == 1)
            Float_with_unit(glob_calculated_dewpoint, 0);
        else if (i == 2)
            Float_with_unit(rfct_inside_dewpoint, 0);
        else
            Set_text(Get_phrase(FPH_Error));
    } else {
        Set_text(" ");
    }
    line_value.kind = LINE_KIND_TEXT;
}

void Display_calpt_info()
{
    const screen_field* f = global_v_fld;
    if (f->o == 0) {
        std::snprintf(line_value.text, sizeof line_value.text, "%-5.5s %-17.17s  %-7.7s %.7s", Get_phrase(FPH_Point),
                      Get_phrase(FPH_Description), Get_phrase(FPH_Value_Label), Get_phrase(FPH_Status));
        return;
    }
    const int c = Listed_calpt(Line_item());
    if (c == 0) {
        Set_text("");
        return;
    }
    char value[24];
    Calpt_value_text(value, sizeof value, Db_getval(cal_formula_units, c), Db_getval(cal_point_value, c));
    char label[LABEL_SIZE] = {};
    Point_label(label, c, 1);
    const char* description = std::strlen(label) > 6 ? label + 6 : "";
    if (*description == ' ') ++description;
    static constexpr uint16_t status_phrase[] = {FPH_Offline, FPH_Online, FPH_Startup, FPH_Error};
    const int status = Db_getval(dbsy_point_status_cal, c);
    const char* status_text = status >= 0 && status <= 3 ? Get_phrase(status_phrase[status]) : "?";
    std::snprintf(line_value.text, sizeof line_value.text, "%-5.5s %-17.17s %-8.8s %.7s", label, description, value,
                  status_text);
}

void Get_calpt_val()
{
    const screen_field* f = global_v_fld;
    const bool units = f->pnum == cal_formula_units;
    if (!units && f->pnum != cal_formula_style) {
        Set_text("");
        return;
    }
    const int c = f->o != 0 ? Listed_calpt(Line_item()) : int(cur_dim.index[DIM_CALPT]);
    int e = c >= 1 && c <= CALCULATED_POINTS ? Db_getval(f->pnum, c) : 0;
    line_value.kind = LINE_KIND_INT;
    line_value.minimum = 0;
    line_value.value = e;
    if (units && e == UNIT_PRESSURE) e = UNIT_FIRST + Db_getval(syst_mmiunits_pres);
    if (units && e == UNIT_TEMPERATURE) e = UNIT_FIRST + Db_getval(syst_mmiunits_temp);
    const uint8_t kind = units ? TOKEN_UNIT : TOKEN_STYLE;
    if (!units && e == 0 && c >= 1 && c <= CALCULATED_POINTS && Db_getval(cal_formula_units, c) != 0) {
        Set_text(Get_phrase(FPH_Clear));
        return;
    }
    if (e < 0 || e >= CAL_ELEMENT_CODES || calc_token_table[size_t(e)].group != kind) {
        Set_text(Get_phrase(FPH_BLANK));
        return;
    }
    const char* name = Cal_element_text(e);
    Set_text(name[0] == '\0' ? "?" : name);
}

void Get_HVAC_night_setback_state()
{
    static constexpr uint16_t active_of[] = {hvht_nsetbk_active, hvcl_nsetbk_active, hvdh_nsetbk_active};
    const int o = global_v_fld->o;
    const int ah = int(cur_dim.index[DIM_AH]);
    const bool active = o >= 0 && o < 3 && Db_getval(active_of[o], ah) != 0;
    uint16_t phrase = FPH_Inactive;
    if (active) phrase = Db_getval(hvac_manager_override, ah) != 0 ? FPH_Overridden : FPH_Active;
    Set_text(Get_phrase(phrase));
}

// ---- point names and the formula grid ----

namespace {

constexpr int WIDE_LINE = 22;           // lines this wide show the point's address before its name
constexpr int ADDRESS_PREFIX = 7;
constexpr uint8_t POINT_OI = 0;
constexpr uint8_t POINT_SI = 2;
constexpr int GRID_COLUMNS = 16;
constexpr int VALUE_COLUMN = 8;
constexpr int RESULT_LINE = 14;
constexpr int FORMULA_LINES = 13;
constexpr int LIST_VIEW_LINE = 41;      // bytes of one element of the text pool
constexpr int OPERATION_TEMP_DIFFERENCE = 108;
constexpr int UNIT_TEMP_DIFFERENCE = 8;
constexpr int FORMAT_TEMP_DIFFERENCE = 19;
constexpr int32_t SCREEN_STATUS_MODE = 4;  // the screens' mode word in a status view

bool Wide_line() { return global_v_fld->width >= WIDE_LINE; }

// The address prefix of point bpidx of type `type` (seven blanks for none), wide lines only.
void Address_prefix(char* out, size_t size, uint8_t type, int bpidx)
{
    out[0] = 0;
    if (!Wide_line()) return;
    if (bpidx == 0) {
        std::snprintf(out, size, "%*c", ADDRESS_PREFIX, ' ');
        return;
    }
    bp_addr a{};
    Bp_from_bpidx(&a, type, uint8_t(bpidx));
    std::snprintf(out, size, "%-6.6s ", Bp_addr_text(&a));
}

void Prefixed(const char* prefix, const char* name)
{
    std::snprintf(line_value.text, sizeof line_value.text, "%s%s", prefix, name);
}

void Point_num(int bpidx)
{
    line_value.kind = LINE_KIND_INT;
    line_value.minimum = 0;
    line_value.value = bpidx;
}

// The point a reference parameter names, shown with its address and the line's text parameter.
void Board_name(uint16_t ref, uint8_t type, uint16_t name_pnum)
{
    const int bpidx = ref != 0 ? Db_getval(ref, DIMLIST, &cur_dim) : 0;
    Point_num(bpidx);
    char prefix[16];
    Address_prefix(prefix, sizeof prefix, type, bpidx);
    if (bpidx == 0) return Prefixed(prefix, Get_phrase(FPH_Not_configured));
    char name[LINE_VALUE_TEXT_SIZE] = {};
    // A text parameter larger than the line is not read: it would not fit.
    const int32_t size = Db_pinfo(10, name_pnum);
    if (size > 0 && size <= int32_t(sizeof name)) Db_gets(name, name_pnum, BPINDEX, bpidx);
    name[sizeof name - 1] = 0;
    Prefixed(prefix, name);
}

// A cell's text: the text pool from the cell's offset, cut to the field width.
void Cell_text(int cell)
{
    const int offset = Db_getval(list_cfgidx, cell);
    char element[LIST_VIEW_LINE + 1] = {};
    if (offset >= 0 && offset != 0xFFFF) {
        Db_gets(element, list_view, offset / LIST_VIEW_LINE + 1);
        element[LIST_VIEW_LINE] = 0;
    }
    const char* text = element + (offset >= 0 && offset != 0xFFFF ? offset % LIST_VIEW_LINE : LIST_VIEW_LINE);
    std::snprintf(line_value.text, sizeof line_value.text, "%.*s", int(global_v_fld->width), text);
}

// The value text of a formula line or result: unit code u, v in tenths, then the status mark.
void Cell_value(int u, int32_t v, int status, int operation)
{
    if (u == 0) return Set_text("");
    if (u == UNIT_ON_OFF) {
        std::snprintf(line_value.text, sizeof line_value.text, "   %s", Get_phrase(v != 0 ? FPH_On : FPH_Off));
    } else if (u < UNIT_FIRST || u > UNIT_LAST) {
        std::snprintf(line_value.text, sizeof line_value.text, "?(%-.5s)", Get_phrase(FPH_Calc_error));
        return;
    } else {
        shown_tenths s = Shown_value(u, v);
        // Differences of temperatures convert without the offset of the scales.
        if (u == UNIT_TEMP_DIFFERENCE || (u == UNIT_TEMPERATURE && operation == OPERATION_TEMP_DIFFERENCE))
            s = {u == UNIT_TEMPERATURE ? s.unit : int(Db_getval(syst_mmiunits_temp)), Fmt_int_to_display(v, FORMAT_TEMP_DIFFERENCE)};
        const char* unit = Get_list_text(LIS_UNITS, s.unit);
        if (s.unit == UNIT_PPM)
            std::snprintf(line_value.text, sizeof line_value.text, " %5d%-.3s", int(s.tenths), unit);
        else if (s.tenths < -999 || s.tenths > 9999)
            std::snprintf(line_value.text, sizeof line_value.text, " %5d%-.3s", int(Whole(s.tenths)), unit);
        else
            std::snprintf(line_value.text, sizeof line_value.text, " %5.1f%-.3s", double(s.tenths) / 10.0, unit);
    }
    if (status == 0 || status == 2) line_value.text[0] = '*';
    else if (status == -1) line_value.text[0] = '?';
}

void Value_column(int o)
{
    const int c = int(cur_dim.index[DIM_CALPT]);
    line_value.kind = LINE_KIND_TEXT;
    if (c < 1 || c > CALCULATED_POINTS) return Set_text("");
    if (o == RESULT_LINE) {
        const int s = Db_getval(dbsy_point_status_cal, c);
        const char* current = Get_phrase(FPH_Current_Value);
        if (s == 0) std::snprintf(line_value.text, sizeof line_value.text, "%s (%c = %s)", current, '*', "Offline");
        else if (s == 2) std::snprintf(line_value.text, sizeof line_value.text, "%s (%c = %s)", current, '*', "Startup");
        else if (s == 3) std::snprintf(line_value.text, sizeof line_value.text, "%s (%c = %s)", current, '?', "Error");
        else Set_text(current);
        return;
    }
    int s = 0;
    if (o >= 1 && o <= FORMULA_LINES) {
        s = Db_getval(cal_line_status, c, o);
    } else {
        s = Db_getval(dbsy_point_status_cal, c);
        if (s > 2) s = -1;
    }
    if (s == 0 || s == 1 || s == 2 || s == -1) {
        if (o >= 1 && o <= FORMULA_LINES) {
            uint8_t record[8] = {};
            Db_geta(record, cal_formula_line, c, o);
            return Cell_value(record[1], Db_getval(cal_line_value, c, o), s, record[2]);
        }
        return Cell_value(Db_getval(cal_formula_units, c), Db_getval(cal_point_value, c), s, 0);
    }
    if (s >= 4 && s <= 6 && o >= 1 && o <= FORMULA_LINES) {
        std::snprintf(line_value.text, sizeof line_value.text, "%c(%-.5s)", s == 5 ? ' ' : '*',
                      Get_phrase(Db_getval(cal_line_value, c, o) != 0 ? FPH_Calc_true : FPH_Calc_false));
        return;
    }
    std::snprintf(line_value.text, sizeof line_value.text, "?(%-.5s)", Get_phrase(FPH_Calc_error));
}

}  // namespace

void Get_user_point_name()
{
    static constexpr uint8_t POINT_TYPE[] = {0, 0, 1, 2, 3};  // user types 1 to 4: OI, RO, SI, VO
    const int o = global_v_fld->o;
    const int t = Db_getval(mis_ucs_point_type, o);
    const int i = t != 0 ? Db_getval(mis_ucs_bp_index, o) & 0xFF : 0;
    Point_num(i);
    char prefix[16];
    if (i == 0) {
        Address_prefix(prefix, sizeof prefix, 0, 0);
        return Prefixed(prefix, Get_phrase(FPH_Not_configured));
    }
    if (t == USER_POINT_DEWPOINT) {
        Address_prefix(prefix, sizeof prefix, 0, 0);
        return Prefixed(prefix, Get_phrase(i == 1 ? FPH_Global_Dewpoint : i == 2 ? FPH_Circuit_Dewpoint : FPH_Error));
    }
    if (t < 1 || t > 4) return Set_text("");
    Address_prefix(prefix, sizeof prefix, POINT_TYPE[t], i);
    char name[LINE_VALUE_TEXT_SIZE] = {};
    Db_gets(name, t <= 2 ? digi_name : anlg_name, BPINDEX, i);
    name[sizeof name - 1] = 0;
    Prefixed(prefix, name);
}

void Get_existing_board_name()
{
    const screen_field* f = global_v_fld;
    const bool on_off = f->b == gsp_oi_bpidx || f->b == hvac_mntr_phloss || f->b == rfct_alarm_override_oi_bpidx ||
                        f->b == rfct_clean_oi_bpidx;
    Board_name(f->b, on_off ? POINT_OI : POINT_SI, f->pnum);
}

void Get_rfct_alarm_override_name() { Board_name(global_v_fld->b, POINT_OI, digi_name); }

void Get_calpt_cell()
{
    const screen_field* f = global_v_fld;
    const int o = int(f->o);
    if (f->b == VALUE_COLUMN) return Value_column(o);
    const int cell = o * GRID_COLUMNS + int(f->b);
    switch (f->type) {
    case FT_ST:
        Cell_text(cell);
        line_value.kind = LINE_KIND_TEXT;
        return;
    case FT_DY:
        Cell_text(cell);
        line_value.value = Db_getval(list_setpoint, cell);
        return;
    case FT_IN:
        line_value.value = Db_getval(list_setpoint, cell);
        line_value.kind = LINE_KIND_INT;
        line_value.minimum = INT32_MIN;
        return;
    case FT_FL:
        Set_line_value_float(float(Db_getval(list_setpoint, cell)) / 10.0f);
        line_value.kind = LINE_KIND_FLOAT;
        line_value.minimum = -32768;
        return;
    case FT_TI:
        line_value.value = Db_getval(list_sched_on, cell);
        line_value.kind = LINE_KIND_INT;
        line_value.minimum = INT32_MIN;
        return;
    case FT_ON:
        line_value.value = Db_getval(list_sched_days, cell);
        line_value.kind = LINE_KIND_INT;
        line_value.minimum = INT32_MIN;
        return;
    default:
        Set_text("?");
        line_value.kind = LINE_KIND_TEXT;
    }
}

void Get_view_string()
{
    // Header lines 1 and 2 of the text pool, as the screen's entry function wrote them.
    const int o = int(global_v_fld->o);
    line_value.kind = LINE_KIND_TEXT;
    if (o < 1 || o > 2) return Set_text("");
    char line[LIST_VIEW_LINE + 1] = {};
    Db_gets(line, list_view, o + 1);
    line[LIST_VIEW_LINE - 1] = 0;
    Set_text(line);
}
