// Value functions of the user-chosen points of the miscellaneous status screen, the calculated
// point list and its unit and style names, and an air handler's night-setback states.
//
// A calculated point's value is stored in tenths of its unit: pressures in psi and
// temperatures in degrees F, shown in the selected units.
#include <cmath>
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
#include "Mmi/put/least/screen_lists.h"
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
    const int c = Db_getval(list_mmi_bp, n);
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
