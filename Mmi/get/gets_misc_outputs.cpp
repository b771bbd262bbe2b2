// Value functions of the miscellaneous inputs and outputs and the analog list screens: for one
// list row, the point a reference number names (its name, current value, units and values
// scaled by them), the override state or remaining delay of a miscellaneous relay, and the
// voltage limits of a variable output; and the entry function that prepares the lists.
//
// A reference number names a board point (1 to 255) or calculated point -ref (-1 to -96); 0 is
// not configured and any other value names nothing. A calculated point's value is kept in
// tenths of its units code; codes 5 and 7 are the pressure and temperature of the selected
// units, codes 4, 6 and 8 to 26 the units list entry code - 4, codes 0 and 2 no unit.
//
// List rows are the line's guarded item (0 counts as row 1); list element k is parameter
// element k + 1, element 0 holding the row count.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/formats.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/get/gets_generic.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screen_lists.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "ids/field_phrases.h"
#include "ids/phrase_lists.h"
#include "site/misc_points.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"

namespace {

constexpr int CALCULATED_POINTS = 96;
constexpr int BOARD_POINTS = 255;
constexpr int UNITS_LAST = 22;            // last entry of the units list
constexpr int CODE_FIRST_UNIT = 4;
constexpr int CODE_NONE = 0, CODE_ON_OFF = 2, CODE_PRESSURE = 5, CODE_TEMPERATURE = 7;
constexpr int UNIT_PSI = 1, UNIT_BAR = 2, UNIT_DEGF = 3, UNIT_DEGC = 4, UNIT_PPM = 6;
constexpr int FORMAT_PRESSURE = 17, FORMAT_TEMPERATURE = 18;
constexpr uint8_t TYPE_RO = 1, TYPE_SI = 2;
constexpr int VALUE_TYPE_LIGHT_FIRST = 13, VALUE_TYPE_LIGHT_LAST = 15;
constexpr int VO_TYPE_REVERSED = 62, VO_TYPE_HALF = 63;
constexpr int OVERRIDDEN = 2, OVERRIDDEN_TIMED = 5;
constexpr int LEGACY_REMOTE = 5, REMOTE_OFF = 7, REMOTE_ON = 6;
constexpr int SECONDS_SHOWN_MAX = 99;
constexpr int LABEL_SIZE = 48;
constexpr int NO_UNIT = -1;

void Set_text(const char* s) { std::snprintf(line_value.text, sizeof line_value.text, "%s", s); }

// The list row of the served line.
int Row()
{
    const int r = List_item_of(global_v_fld->o);
    return r == 0 ? 1 : r;
}

int32_t List_element(uint16_t list, int k) { return Db_getval(list, k + 1); }

// The element index that row r of the miscellaneous lists names; 0 beyond the list.
int Misc_element(int r) { return r <= List_element(list_arg1, 0) ? List_element(list_arg1, r) : 0; }

bool Is_calculated(int32_t ref) { return ref < 0 && ref >= -CALCULATED_POINTS; }
bool Is_board(int32_t ref) { return ref > 0 && ref <= BOARD_POINTS; }

// Units list entry of a calculated point's units code; NO_UNIT for codes without one.
int Calculated_unit(int code)
{
    if (code == CODE_NONE || code == CODE_ON_OFF) return 0;
    if (code == CODE_PRESSURE) return Db_getval(syst_mmiunits_pres);
    if (code == CODE_TEMPERATURE) return Db_getval(syst_mmiunits_temp);
    const int u = code - CODE_FIRST_UNIT;
    return u < 0 || u > UNITS_LAST ? NO_UNIT : u;
}

// The units list entry of the point ref names.
int Unit_of_reference(int32_t ref)
{
    if (Is_calculated(ref)) return Calculated_unit(Db_getval(cal_formula_units, int(-ref)));
    if (Is_board(ref)) return Db_units_get(nullptr, anlg_current_value, BPINDEX, int(ref));
    return NO_UNIT;
}

const char* Unit_text(int u) { return u < 0 ? "" : Get_list_text(LIS_UNITS, u); }

// A value of units list entry u in display units: pressures and temperatures are converted
// unless both selected units are the stored (imperial) ones.
float To_display_by_unit(float v, int u)
{
    const bool imperial = Db_getval(syst_mmiunits_pres) == UNIT_PSI && Db_getval(syst_mmiunits_temp) == UNIT_DEGF;
    if (imperial) return v;
    if (u == UNIT_PSI || u == UNIT_BAR) return Fmt_to_display(v, FORMAT_PRESSURE);
    if (u == UNIT_DEGF || u == UNIT_DEGC) return Fmt_to_display(v, FORMAT_TEMPERATURE);
    return v;
}

// Tenths of v rounded half away from zero.
int32_t Tenths(float v) { return int32_t(std::lround(double(v) * 10.0)); }

// Leaves v of units entry u in line_value: tenths as an integer for ppm, else a float.
void Scaled_value(float v, int u)
{
    if (u == UNIT_PPM) {
        line_value.kind = LINE_KIND_INT;
        line_value.minimum = 0;
        line_value.value = Tenths(v);
        return;
    }
    line_value.kind = LINE_KIND_FLOAT;
    line_value.minimum = LINE_MIN_SIGNED_FLOAT;
    Set_line_value_float(To_display_by_unit(v, u));
}

void Value_with_unit(float v, int u)
{
    Set_line_value_float(v);
    std::snprintf(line_value.text, sizeof line_value.text, "%6.1f%-3.3s", double(v), Unit_text(u));
}

// The display-unit current value of analog point p and its units list entry.
float Analog_display_value(int p)
{
    Get_float_fld(anlg_current_value, BPINDEX, p);
    line_value.kind = LINE_KIND_TEXT;
    return Line_value_float();
}

// The point type a reference of pnum names for row element e.
uint8_t Reference_type(uint16_t pnum, int e)
{
    if (pnum == mis_vo_si_control_point) return TYPE_SI;
    if (pnum == mis_vo_digi_override_point) return uint8_t(Db_getval(mis_vo_digi_override_ntype, e));
    return 0;
}

// The analog point of the served row of an analog list screen; 0 when none.
int Analog_list_point()
{
    const int r = List_item_of(global_v_fld->o) - 1;
    if (r < 0) return 0;
    if (global_v_fld->b == 1) return Db_getval(list_bpindex, r + 1);
    if (r >= int(bdpt_list_len)) return 0;
    const bdpt_list_entry& e = bdpt_list[r];
    const uint16_t pnum = uint16_t(e.pnum);
    if (e.form == 1) return Db_checkbp(pnum, DIMLIST, &local_dim);
    return Db_checkbp(pnum, int(e.index[0]), int(e.index[1]), int(e.index[2]));
}

void Relay_override_text(int p)
{
    bp_addr a{};
    Bp_from_bpidx(&a, TYPE_RO, uint8_t(p));
    const bool legacy = Db_getval(uwjo_legacy_iotype) == 1 && a.form < 4;
    const int v = Db_getval(legacy ? digi_uwj_ro_override_status : digi_xjt_ro_override_status, BPINDEX, p);
    if (legacy && v == LEGACY_REMOTE)
        Set_text(Get_phrase(FPH_Remote));
    else if (!legacy && v == REMOTE_OFF)
        Set_text(Get_phrase(FPH_Remote_Off));
    else if (!legacy && v == REMOTE_ON)
        Set_text(Get_phrase(FPH_Remote_On));
    else
        Set_text(Get_phrase(Db_getval(digi_current_value, BPINDEX, p) != 0 ? FPH_Manual_On : FPH_Manual_Off));
}

}  // namespace

void Get_bp_current_value()
{
    const int r = Row();
    if (r > List_element(list_mmi_bp, 0)) return;
    const int p = List_element(list_mmi_bp, r);
    const uint16_t pnum = global_v_fld->pnum;
    if (p == 0) return;
    if (pnum == anlg_current_value) {
        const float v = Analog_display_value(p);
        Value_with_unit(v, Db_units_get(nullptr, anlg_current_value, BPINDEX, p));
    } else if (pnum == digi_current_value) {
        line_value.value = Db_getval(digi_current_value, BPINDEX, p);
        Set_text(Get_phrase(line_value.value != 0 ? FPH_On : FPH_Off));
    }
}

void Get_refnum_name()
{
    const int e = Misc_element(Row());
    if (e == 0) return;
    const uint16_t pnum = global_v_fld->pnum;
    const int32_t ref = Db_getval(pnum, e);
    line_value.kind = LINE_KIND_INT;
    line_value.value = ref;
    if (Is_calculated(ref)) {
        char label[LABEL_SIZE] = {};
        Set_text(Point_label(label, int(-ref), 1));
    } else if (Is_board(ref)) {
        const uint8_t type = Reference_type(pnum, e);
        bp_addr a{};
        Bp_from_bpidx(&a, type, uint8_t(ref));
        char name[LABEL_SIZE] = {};
        Bp_name_text(name, type, uint8_t(ref));
        std::snprintf(line_value.text, sizeof line_value.text, "%-6.6s %.36s", Bp_addr_text(&a), name);
    } else if (ref == 0) {
        bp_addr none{};
        none.type = none.form = BP_INVALID;
        const uint16_t why = pnum == mis_vo_digi_override_point ? FPH_Not_applicable : FPH_Not_configured;
        std::snprintf(line_value.text, sizeof line_value.text, "%-6.6s %.36s", Bp_addr_text(&none), Get_phrase(why));
    } else {
        line_value.text[0] = '\0';
    }
}

void Get_refnum_current_value()
{
    const int e = Misc_element(Row());
    if (e == 0) return;
    const uint16_t pnum = global_v_fld->pnum;
    const int32_t ref = Db_getval(pnum, e);
    if (Is_calculated(ref)) {
        const int code = Db_getval(cal_formula_units, int(-ref));
        float v = float(Db_getval(cal_point_value, int(-ref)));
        int u = 0;
        if (code != CODE_NONE && code != CODE_ON_OFF) {
            u = code - CODE_FIRST_UNIT;
            if (u < 0 || u > UNITS_LAST) return;
            v /= 10.0f;
            if (code == CODE_PRESSURE) {
                u = Db_getval(syst_mmiunits_pres);
                v = Fmt_to_display(v, FORMAT_PRESSURE);
            } else if (code == CODE_TEMPERATURE) {
                u = Db_getval(syst_mmiunits_temp);
                v = Fmt_to_display(v, FORMAT_TEMPERATURE);
            }
        }
        Value_with_unit(v, u);
    } else if (Is_board(ref) && pnum == mis_ro_oi_control_point) {
        const int32_t on = Db_getval(digi_current_value, BPINDEX, int(ref));
        Set_line_value_float(float(on));
        Set_text(Get_phrase(on != 0 ? FPH_On : FPH_Off));
    } else if (Is_board(ref)) {
        const float v = Analog_display_value(int(ref));
        Value_with_unit(v, Db_units_get(nullptr, anlg_current_value, BPINDEX, int(ref)));
    }
}

void Get_refnum_units_label()
{
    const int e = Misc_element(Row());
    if (e == 0) return;
    Set_text(Unit_text(Unit_of_reference(Db_getval(global_v_fld->pnum, e))));
}

void Get_float_based_on_units_index()
{
    const int item = List_item_of(global_v_fld->o);
    float v = 0;
    Db_getf(&v, global_v_fld->pnum, DIMLIST_OVERRIDE, &cur_dim, item);
    const int u = Db_getval(global_v_fld->b, DIMLIST_OVERRIDE, &cur_dim, item);
    Scaled_value(v, u);
}

void Get_float_based_on_refnum()
{
    const int e = Misc_element(Row());
    if (e == 0) return;
    const int u = Unit_of_reference(Db_getval(global_v_fld->b, e));
    if (u == NO_UNIT) return;
    float v = 0;
    Db_getf(&v, global_v_fld->pnum, e);
    Scaled_value(v, u);
}

void Get_misc_RO_delay_string()
{
    const int pos = Misc_element(Row());
    if (pos == 0) return;
    const int p = Db_getval(mis_ro, pos);
    const int status = p != 0 ? Db_getval(digi_override_status, BPINDEX, p) : 0;
    if (status == OVERRIDDEN || status == OVERRIDDEN_TIMED) {
        Relay_override_text(p);
        return;
    }
    const int32_t stop = Db_getval(global_v_fld->pnum, pos);
    const int32_t d = stop - Db_getval(syst_current_tot_sec);
    if (stop == 0 || d <= 0) return;
    if (d <= SECONDS_SHOWN_MAX)
        std::snprintf(line_value.text, sizeof line_value.text, "%2d %s", int(d), Get_phrase(d == 1 ? FPH_second : FPH_seconds));
    else
        std::snprintf(line_value.text, sizeof line_value.text, "%2d %s", int((d + 30) / 60), Get_phrase(FPH_minutes));
}

void Get_analog_units()
{
    const int p = Analog_list_point();
    if (p == 0) return;
    const float v = Analog_display_value(p);
    Set_line_value_float(v);
    const int type = Db_getval(anlg_value_type, BPINDEX, p);
    if (type >= VALUE_TYPE_LIGHT_FIRST && type <= VALUE_TYPE_LIGHT_LAST)
        Set_text(Db_getval(lite_photo_display_type) != 0 ? Get_phrase(FPH_fc) : "%");
    else
        Set_text(Unit_text(Db_units_get(nullptr, anlg_current_value, BPINDEX, p)));
}

void Get_analog_val()
{
    const int p = Analog_list_point();
    if (p != 0) Get_float_fld(global_v_fld->pnum, BPINDEX, p);
}

void Get_analog_man()
{
    const int p = Analog_list_point();
    const int32_t v = p != 0 ? Db_getval(anlg_override_status, BPINDEX, p) : 0;
    // An entry line: a whole number, 0 (automatic) or 1 (manual).
    line_value.kind = LINE_KIND_INT;
    line_value.minimum = 0;
    line_value.maximum = 1;
    line_value.value = v == 2 ? 1 : v;
}

void Get_anlg_step_parms()
{
    const int32_t p = Picked_step_output();
    line_value.kind = LINE_KIND_INT;
    line_value.minimum = 0;
    line_value.value = p > 0 ? Db_getval(global_v_fld->pnum, BPINDEX, int(p)) : 0;
}

void Get_misc_VO_volt_string()
{
    const int p = Db_getval(mis_vo, DIMLIST, &cur_dim);
    const int type = p != 0 ? Db_getval(anlg_value_type, BPINDEX, p) : 0;
    const int o = global_v_fld->o;
    double v = 0;
    if (o == 0) {
        v = type == VO_TYPE_REVERSED ? 10 : 0;
    } else if (o == 1) {
        v = type == VO_TYPE_REVERSED ? 0 : type == VO_TYPE_HALF ? 5 : 10;
    } else {
        float vdc = 0;
        Db_getf(&vdc, mis_vo_digi_override_vdc, DIMLIST, &cur_dim);
        const double share = double(vdc) / 100.0;
        v = type == VO_TYPE_REVERSED ? 10 - 10 * share : type == VO_TYPE_HALF ? 5 * share : 10 * share;
    }
    // The phrase is the format: one floating-point conversion, checked by Print_line_value.
    line_value.kind = LINE_KIND_FLOAT;
    Set_line_value_float(float(v));
    Print_line_value(global_v_fld->object);
    line_value.kind = LINE_KIND_TEXT;
}

namespace {

constexpr int MISC_GROUP = 11;

// The miscellaneous list of a screen: the count and point parameters of its kind, the page
// size, and for the one-point screens the selection that names the point.
struct misc_list {
    int number;
    int page_size;
    uint16_t count;    // 0: the one point of the selection
    uint16_t points;
    int selection;     // dimension of the one-point screens
};
constexpr misc_list MISC_LISTS[] = {
    {102, 8, mis_ro_count, mis_ro, 0},  {202, 10, mis_ro_count, mis_ro, 0}, {311, 10, mis_ro_count, mis_ro, 0},
    {103, 8, mis_si_count, mis_si, 0},  {203, 10, mis_si_count, mis_si, 0}, {313, 10, mis_si_count, mis_si, 0},
    {104, 8, mis_oi_count, mis_oi, 0},  {204, 10, mis_oi_count, mis_oi, 0}, {312, 10, mis_oi_count, mis_oi, 0},
    {105, 8, mis_vo_count, mis_vo, 0},  {205, 10, mis_vo_count, mis_vo, 0},
    {107, 0, 0, mis_ro, DIM_MISRO},     {108, 0, 0, mis_vo, DIM_MISVO},
};

// The screens that list the points named for the miscellaneous area, by point type.
struct named_list {
    int number;
    uint8_t type;
    const char* pattern;
};
constexpr named_list NAMED_LISTS[] = {{210, 1, "MS|AB"}, {211, 2, "MS"}, {212, 0, "MS"}, {213, 3, "MS"}};
constexpr int NAMED_PAGE_SIZE = 8;
constexpr int POINT_LIST_BYTES = 256;

void Fill_misc_list(const misc_list& l)
{
    flds_per_page = l.page_size;
    const int n = l.count != 0 ? Db_getval(l.count) : 1;
    const int f = l.count != 0 ? 0 : int(cur_dim.index[l.selection]) - 1;
    Db_putval(n, list_arg1, 1);
    Db_putval(n, list_mmi_bp, 1);
    Db_putval(n, list_count);
    bdpt_list_len = uint8_t(n);
    for (int i = 1; i <= n; ++i) {
        const int32_t bp = Db_getval(l.points, i + f);
        Db_putval(bp, list_mmi_bp, i + 1);
        // No count word leads this list: entry i is element i, where the manual lines of the
        // list (fixed index 1) and their conditions look for it.
        Db_putval(bp, list_bpindex, i);
        Db_putval(i + f, list_arg1, i + 1);
    }
    Cut_next_page_at_end(l.page_size, n);
}

void Fill_named_list(const named_list& l)
{
    flds_per_page = NAMED_PAGE_SIZE;
    uint8_t list[POINT_LIST_BYTES] = {};
    Db_getbp(list, l.type, nullptr, l.pattern);
    for (int k = 0; k <= list[0]; ++k) Db_putval(list[k], list_mmi_bp, k + 1);
    bdpt_list_len = list[0];
    Cut_next_page_at_end(NAMED_PAGE_SIZE, list[0]);
}

}  // namespace

void Init_misc_points()
{
    if (!current_screen || current_screen->group != MISC_GROUP) return;
    flds_per_page = 8;
    const int number = current_screen->number;
    for (const misc_list& l : MISC_LISTS)
        if (l.number == number) return Fill_misc_list(l);
    for (const named_list& l : NAMED_LISTS)
        if (l.number == number) return Fill_named_list(l);
}
