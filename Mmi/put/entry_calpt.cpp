// Entry functions of the calculated-point screens: the list of points in use, the detail
// screen's choice mask, and the view-only form of the conversion factors.
//
// The same screens serve the configuration menu and the status menu: a screen is in status
// mode, and view-only, when the screen history holds the miscellaneous menu but not the
// miscellaneous point setup. The detail screen's choice mask (list_enable, one byte per formula
// code) tells the formula editor's lists which codes they may offer: the unit forms that follow
// the unit settings, the styles a received point may have, the board points and calculated
// points that exist with a fitting unit, and the references to earlier lines.
#include <cstdio>
#include <cstring>

#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/formats.h"
#include "Database/pnum.h"
#include "Mmi/calpt_undo.h"
#include "Mmi/history.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/moi.h"
#include "Mmi/dispatch.h"
#include "Mmi/put/entry_point_lists.h"
#include "Mmi/screen_lists.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "ids/field_phrases.h"
#include "ids/screens.h"
#include "site/calc_table.h"
#include "site/misc_points.h"
#include "text/phrases.h"

namespace {

constexpr int CALPT_POINTS = 96;
constexpr int LIST_MAX = 600;
constexpr int MAIN_PER_PAGE = 14;
constexpr uint16_t VIEW_ONLY = 4;
constexpr int HEADER_LINE_CHARS = 40;

constexpr int UNITS_NONE = 0, UNITS_DIGITAL = 2, UNITS_ANALOG_FIRST = 4, UNITS_ANALOG_LAST = 26;
constexpr int PRES_PSI = 1, TEMP_F = 3;
constexpr int STYLE_RECEIVE_DIGITAL = 35, STYLE_RECEIVE_ANALOG = 45;
constexpr int RECEIVED = 2;
constexpr int CODE_RELAY = 71, CODE_INPUT = 72, CODE_VARIABLE = 73, CODE_SENSOR = 74, CODE_POINTS_LAST = 96;
constexpr int CODE_BLANK = 63, CODE_SCHEDULE = 114, CODE_CONTINUATION = 115, CODE_LOGIC = 133;
constexpr int CODE_SEPARATOR = 140, CODE_OFF = 144, CODE_ON = 145;
constexpr int REF_RESULT = 150, REF_VALUE = 180, REF_ARGUMENT = 200;
constexpr int SENSOR_UNIT_LIMIT = 23;
constexpr int POINT_INFO_SLOTS = 255, POINT_INFO_SIZE = 8;

void Enable(int code, bool on) { Db_putval(on ? 1 : 0, list_enable, code + 1); }

// A unit kind as the user sees it: pressure and temperature follow the unit settings.
int Shown_unit(int u)
{
    if (u == 1) return int(Db_getval(syst_mmiunits_pres));
    if (u == 3) return int(Db_getval(syst_mmiunits_temp));
    return u;
}

int Sensor_unit(int bpidx)
{
    const int v = int(Db_getval(anlg_value_type, BPINDEX, bpidx));
    if (v >= 1 && v <= 43) return dbunits_per_sityp[v];
    if (v >= 44 && v <= 53) return int(Db_getval(mis_conv_dbunits, v - 43));
    return -1;
}

int Calpt() { return int(cur_dim.index[DIM_CALPT]); }

// The screen fields that show the header lines, by the get function they carry.
bool Is_view_string(const screen_field& f)
{
    return Gef_is(f.gef, Get_view_string);
}

mmi_object_id No_func_id()
{
    for (mmi_object_id k = 0; k < COUNT_VIF; ++k)
        if (vif_table[k] == no_func) return mmi_object_id(FIRST_VIF + k);
    return 0;
}

// Of the first two header fields: item offset 1 gets the width of `text`, item offset 2 is hidden.
void Configuration_header(const char* text)
{
    int seen = 0;
    for (int k = 0; k < screen_copy.field_count && seen < 2; ++k) {
        screen_field& f = v_fld[k];
        if (!Is_view_string(f)) continue;
        ++seen;
        if (f.o == 1) f.width = uint8_t(std::strlen(text) > 40 ? 40 : std::strlen(text));
        else if (f.o == 2) f.vif = No_func_id();
    }
}

// Header line l (1 or 2) of the text pool, which Get_view_string shows.
void Set_header_line(int l, const char* text)
{
    char line[HEADER_LINE_CHARS + 1] = {};
    std::snprintf(line, sizeof line, "%s", text);
    Db_puts(line, list_view, l + 1);
}

}  // namespace

bool Calpt_status_mode() { return History_contains(SCN_11_0201) && !History_contains(SCN_11_0101); }

bool Calpt_enter_mode()
{
    const bool status = Calpt_status_mode();
    calpt_menu_mode = status ? CALPT_STATUS_VIEW : 0;
    return status;
}

void Set_calpt_headers(const char* line1, const char* line2)
{
    Set_header_line(1, line1);
    Set_header_line(2, line2 ? line2 : "");
    if (!line2) Configuration_header(line1);
}

uint16_t formula_audit_anchor = 0;

void Calpt_refresh()
{
    const int p = Calpt();
    if (p >= 1 && p <= CALPT_POINTS) Misc_point_eval(p);
}

// The choice mask of point p's detail screen (list_enable, code k at element k + 1). Returns
// false when the point is not in use (only the unit forms are then set).
bool Calpt_choice_mask(int p)
{
    for (int code = 0; code < CAL_ELEMENT_CODES; ++code) Enable(code, true);
    // The forms the unit settings do not show: bar with psi and the reverse, and so on.
    static constexpr int bar_forms[] = {6, 103}, psi_forms[] = {5, 102};
    static constexpr int celsius_forms[] = {8, 105, 109}, fahrenheit_forms[] = {7, 104, 108};
    const bool psi = Db_getval(syst_mmiunits_pres) == PRES_PSI;
    for (int code : psi ? bar_forms : psi_forms) Enable(code, false);
    const bool fahrenheit = Db_getval(syst_mmiunits_temp) == TEMP_F;
    for (int code : fahrenheit ? celsius_forms : fahrenheit_forms) Enable(code, false);
    if (p < 1 || p > CALPT_POINTS) return false;
    const int units = int(Db_getval(cal_formula_units, p));
    if (units == UNITS_NONE) return false;

    // Styles: a received point keeps only the two receive styles.
    if (const int bp = int(Db_getval(dbsy_cal_bp_index, p)); bp != 0) {
        const uint16_t bcast = Db_getval(dbsy_cal_node_type, p) == 2 ? anlg_bcast : digi_bcast;
        if (Db_getval(bcast, BPINDEX, bp) == RECEIVED) {
            Enable(0, false);
            for (int code = CAL_FIRST_STYLE_ELEMENT, guard = 0; code != 0 && guard < CAL_ELEMENT_CODES;
                 code = cal_element_table[size_t(code)].next, ++guard)
                if (code != STYLE_RECEIVE_DIGITAL && code != STYLE_RECEIVE_ANALOG) Enable(code, false);
        } else {
            Enable(STYLE_RECEIVE_DIGITAL, false);
            Enable(STYLE_RECEIVE_ANALOG, false);
        }
    }

    // Operands: the kinds of board point that exist, and the other calculated points in use.
    for (int code = CODE_RELAY; code <= CODE_POINTS_LAST; ++code) Enable(code, false);
    for (int half = 1; half <= 2; ++half)
        for (int slot = 1; slot <= POINT_INFO_SLOTS; ++slot) {
            uint8_t info[POINT_INFO_SIZE] = {};
            if (Db_geta(info, dbsy_point_info, half, slot) != AOK || info[2] == 0) continue;
            switch (info[0]) {
            case 0: Enable(CODE_INPUT, true); break;
            case 1: Enable(CODE_RELAY, true); break;
            case 3: Enable(CODE_VARIABLE, true); break;
            case 2:
                if (const int u = Sensor_unit(slot); u >= 0) {
                    const int shown = Shown_unit(u);
                    if (shown < SENSOR_UNIT_LIMIT) Enable(CODE_SENSOR + shown, true);
                }
                break;
            default: break;
            }
        }
    for (int k = 1; k <= CALPT_POINTS; ++k) {
        if (k == p) continue;
        const int u = int(Db_getval(cal_formula_units, k));
        if (u == UNITS_DIGITAL) Enable(CODE_INPUT, true);
        else if (u >= UNITS_ANALOG_FIRST && u <= UNITS_ANALOG_LAST) Enable(CODE_SENSOR + Shown_unit(u - 4), true);
    }

    // References to lines 1-9: none past a separator, to a blank line or a continuation.
    bool separator = false;
    for (int j = 1; j <= 9; ++j) {
        uint8_t line[CALPT_LINE_SIZE] = {};
        Db_geta(line, cal_formula_line, p, j);
        const int op = line[0];
        if (op == CODE_SEPARATOR) separator = true;
        if (separator || op <= CODE_BLANK || op == CODE_CONTINUATION) {
            Enable(REF_RESULT + j, false);
            Enable(REF_VALUE + j, false);
            Enable(REF_ARGUMENT + j, false);
        } else {
            const bool logical = op == CODE_RELAY || op == CODE_INPUT || op == CODE_SCHEDULE || op == CODE_LOGIC;
            if (logical != (units == UNITS_DIGITAL)) Enable(REF_RESULT + j, false);
        }
    }
    if (units != UNITS_DIGITAL) {
        Enable(CODE_OFF, false);
        Enable(CODE_ON, false);
    }
    return true;
}

void Init_calpt_main()
{
    flds_per_page = MAIN_PER_PAGE;
    if (Calpt_enter_mode()) {
        Set_calpt_headers(Get_phrase(FPH_Calculations), Get_phrase(FPH_Status));
        screen_access_result = VIEW_ONLY;
    } else {
        char text[2 * 41] = {};
        std::snprintf(text, sizeof text, "%s %s", Get_phrase(FPH_Configure), Get_phrase(FPH_Calculations));
        Set_calpt_headers(text, nullptr);
    }
    int n = 0;
    for (int k = 1; k <= CALPT_POINTS && n < LIST_MAX - 1; ++k)
        if (Db_getval(cal_formula_units, k) != 0) Db_putval(k, list_mmi_bp, ++n + 1);
    Db_putval(n, list_mmi_bp, 1);
    bdpt_list_len = uint8_t(n);
    if ((page_num - page_offset) * MAIN_PER_PAGE >= n) screen_copy.next_page = 0;
    Restore_list_cursor();
}

void Init_conv_factors()
{
    if (!Calpt_enter_mode()) return;
    screen_access_result = VIEW_ONLY;
    const uint16_t shown = FPH_Conversion_Factors;
    const uint8_t width = uint8_t(std::strlen(Get_phrase(shown)) > 40 ? 40 : std::strlen(Get_phrase(shown)));
    bool renamed = false;
    for (int k = 0; k < screen_copy.text_count && !renamed; ++k)
        if (f_fld[k].phrase == FPH_Configure_Conversion_Factors) {
            f_fld[k].phrase = shown;
            f_fld[k].width = width;
            renamed = true;
        }
    for (int k = 0; k < screen_copy.field_count; ++k) {
        if (!renamed && v_fld[k].object == FPH_Configure_Conversion_Factors) {
            v_fld[k].object = shown;
            v_fld[k].width = width;
            renamed = true;
        }
        v_fld[k].n = 0;
    }
}
