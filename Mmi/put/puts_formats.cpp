// The put members of the display formats (kept in the settings file as well as in the database),
// the dialog and pop-up choices that become keys and messages, and the writes of board-point
// values, variable-output settings and floats whose unit comes from another parameter.
#include <cstdio>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/formats.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/editor.h"
#include "Mmi/history.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/msg_line.h"
#include "Mmi/popup_list.h"
#include "Mmi/put/put_family.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "ids/field_phrases.h"
#include "kernel/message.h"
#include "kernel/shell.h"
#include "text/phrases.h"

namespace {

constexpr int32_t STEPPER_RANGE = 64;
constexpr int32_t UNITS_PPM = 6;
constexpr int32_t CALC_POINTS = 96;

void Format_setting(const char* key)
{
    WriteWindowSetting(key, line_value.value);
    Put_mmi_fld();
}

// The stored value of v entered in display units of unit index u (1 psi, 2 bar, 3 F, 4 C).
float From_display_by_unit(float v, int32_t u)
{
    if (Display_units_are_stored()) return v;
    if (u == 3 || u == 4) return Fmt_from_display(v, FMT_F2DEGF);
    if (u == 1 || u == 2) return Fmt_from_display(v, FMT_F2PSI);
    return v;
}

// Writes v to parameter p of the line's point, element (page_num - 1) x flds_per_page + item: a
// line with fixed index 1 takes the point from the board-point index list, other lines write
// through the point reference that entry element - 1 of the point list names (as
// Put_analog_val does). False when the line names no point.
bool Put_line_point(int32_t v, uint16_t p)
{
    const int e = Item_index_form_b();
    if (global_v_fld->b != 1) return Put_bdpt_list_val(v, e, p) == AOK;
    const int32_t point = Db_getval(list_bpindex, e + 1);
    if (point <= 0) return false;
    return Gl_putval(v, p, BPINDEX, int(point)) == AOK;
}

}  // namespace

void Put_pressure_format() { Format_setting("PresFormat"); }
void Put_temperature_format() { Format_setting("TempFormat"); }
void Put_date_format() { Format_setting("DateFormat"); }
void Put_time_format() { Format_setting("TimeFormat"); }

void Clear_dynamic_float_graph() {}
void Set_point_list_type() {}
void View_remote_qr430() {}
void Set_CLKOUT() {}

void Set_node_list_type()
{
    if (page_num > 1) History_back(page_num - 1);
    const int32_t v = line_value.value;
    if (v == 16) return;
    if (!(v == 10 || v == 11 || (v >= 17 && v <= 21))) Gl_putval(0, syst_init_stat_display);
    Save_and_force();
}

void Put_local_menu_choice()
{
    static const uint8_t KEYS[] = {49, 50, 51, 52, 48, 22, 24, 15};
    const int item = global_v_fld->o;
    if (item >= 1 && item <= 8) Post_to_mmi(KEYS[item - 1]);
}

void Put_selpop_choice()
{
    char text[MSG_LINE_WIDTH * 2];
    std::snprintf(text, sizeof text, "%.6s %.8s: %.17s (%d)", Get_phrase(FPH_Select), selpop_title, selpop_choice,
                  int(line_value.value));
    Set_deferred_msg(text);
    Close_dialog();
}

void Put_analog_val() { Put_analog_offset(); }

void Put_analog_man()
{
    const bool manual = line_value.value != 0;
    if (!Put_line_point(manual ? 2 : 0, anlg_override_status)) return;
    if (manual) {
        Put_line_point(0, anlg_raw_value);
        Put_line_point(0, anlg_count);
        Show_phrase_centered(FPH_Enter_manual_value);
    }
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Put_VO_range_fld()
{
    const bool stepper = VO_is_stepper() != 0;
    if (stepper != (line_value.value == STEPPER_RANGE)) {
        Raise_refresh_mode(REFRESH_CLEAR);
        return;
    }
    Put_bp_fld();
}

void Set_list_mmi_bp_dim() { Gl_putval(List_item_of(global_v_fld->o), list_dim1); }

void Save_anlg_step_parms()
{
    const screen_field& f = *global_v_fld;
    if (f.pnum == 0) return;
    const int32_t bp = Picked_step_output();
    // With no output picked the value has nowhere to go: say so rather than drop it unseen.
    if (bp <= 0) {
        Refuse_entry();
        return;
    }
    Gl_putval(line_value.value, f.pnum, BPINDEX, int(bp));
}

void Put_VO_bp_fld()
{
    Put_bp_fld();
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Put_float_based_on_units_index()
{
    const screen_field& f = *global_v_fld;
    if (f.pnum == 0 || f.b == 0) return;
    const int e = List_item_of(f.o);
    const int32_t u = Db_getval(f.b, DIMLIST_OVERRIDE, &cur_dim, e);
    float v = (line_value.kind & 0xFF00) == LINE_KIND_FLOAT ? Line_value_float() : float(line_value.value);
    if (u == UNITS_PPM) v = float(line_value.value) / 10.0f;
    v = From_display_by_unit(v, u);
    Gl_putfval(v, f.pnum, DIMLIST_OVERRIDE, &cur_dim, e);
}

void Put_float_based_on_refnum()
{
    const screen_field& f = *global_v_fld;
    if (f.pnum == 0 || f.b == 0) return;
    int e = List_item_of(f.o);
    if (e == 0) e = 1;
    if (e > Db_getval(list_arg1, 1)) return;
    const int index = int(Db_getval(list_arg1, e + 1));
    const int32_t r = Db_getval(f.b, index);
    int32_t u = 0;
    if (r >= 1 && r <= 255) {
        u = Db_units_get(nullptr, anlg_current_value, BPINDEX, int(r));
    } else if (r >= -CALC_POINTS && r <= -1) {
        const int32_t units = Db_getval(cal_formula_units, int(-r));
        u = units == 0 || units == 2 ? 0 : units - 4;
    } else {
        // No point controls it: a limit in no point's units is refused in words.
        Refuse_entry();
        return;
    }
    float v = (line_value.kind & 0xFF00) == LINE_KIND_FLOAT ? Line_value_float() : float(line_value.value);
    Gl_putfval(From_display_by_unit(v, u), f.pnum, index);
}
