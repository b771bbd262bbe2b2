// The get functions of the alarm configuration screens: one row of the configuration list the
// alarm side builds (list_* parameters) shown as its enable, delay, cycles, set point, type,
// level, point, unit and address and the words between them, the titles of the configuration
// menus, the rack, compressor and HVAC unit menu lines, the miscellaneous point alarms and the
// configured-alarm status lines.
//
// A row is the line's item: its offset o on a screen that is no paged list (one alarm with its
// details), else o plus the page's first row. Rows outside the list show 0 or nothing.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/dim_index.h"
#include "Database/engine_types.h"
#include "Database/formats.h"
#include "Database/pnum.h"
#include "Mmi/alarm_cfg_screens.h"
#include "Mmi/dispatch.h"
#include "Mmi/get/gets_generic.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "alarms/alarms.h"
#include "kernel/system.h"
#include "ids/field_phrases.h"
#include "ids/phrase_lists.h"
#include "text/phrase_lists.h"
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
constexpr int HVAC_UNITS = 45;  // air handlers a store may have
constexpr int DESTINATIONS = 8;

void Text_value(const char* text) { Set_line_value_text(text); }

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

// The row the served line stands for (a detail line, item offset 0, the row under the cursor);
// 0 when it lies outside the built list.
int Cfg_row()
{
    if (!global_v_fld) return 0;
    const uint16_t o = global_v_fld->o;
    const int r = o != 0 ? List_item_of(o) : Cursor_list_item();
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

// The row's action; on the alarms of a circuit's case controllers, Off while the circuit has
// none (its rows then configure nothing).
void Get_alarm_cfg_enable()
{
    if (Shown_alarm_cfg_screen() == alarm_cfg_screen::qr52x_circuit &&
        Db_getval(rf52_num_of_qrc521s_in_circ, DIMLIST, &cur_dim) == 0)
        return Count_value(0);
    Row_count_value(list_enable);
}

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
    const int bp = Row_field(list_bpindex, row);
    const uint8_t unit = bp > 0 ? Db_units_get(nullptr, anlg_current_value, BPINDEX, bp) : 0;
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
    // A case controller's second list (its defrost temperature alarms, from type 189 on) counts
    // its levels from 0.
    const bool second_list = kind == 4 && Db_getval(list_lkup, row) >= MISC_SECOND_LIST_TYPE;
    line_value.kind = LINE_KIND_INT;
    line_value.value = int(Db_getval(list_level, row)) - (second_list ? 0 : FIRST_LEVEL[kind]);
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
    const int slot = int(Db_getval(alog_alarm_detail)) % 100;
    if (destination >= 0 && destination < DESTINATIONS && Alarm_slot_in_use(slot))
        Alarm_dial_result_text(text, slot, destination);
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

// ---- rack and compressor menu lines ----

namespace {

constexpr int RACK_ALARM_TYPE = 178;  // a rack's own alarms: the point is the controller
constexpr int LEAK_ZONE_TYPE = 182;
constexpr int CLASS_LEAK = 23, CLASS_METER = 27, CLASS_SYSTEM = 12, CLASS_MISC = 13;
constexpr int KIND_HVAC = 5, KIND_HVAC_TEMP = 12;
constexpr int NODE_CLASS = 2;  // point class of the network-node point types
constexpr int PRESSURE_FORMAT = 17, TEMPERATURE_FORMAT = 18;

int Line_o() { return global_v_fld ? int(global_v_fld->o) : 0; }

// The paged row of the list (a detail line's, the row under the cursor); 0 outside the built
// list.
int Paged_row()
{
    if (!global_v_fld) return 0;
    const uint16_t o = global_v_fld->o;
    const int r = o != 0 ? int(o) + Get_page_index() * flds_per_page : Cursor_list_item();
    return r >= 1 && r <= int(Db_getval(list_count)) && r <= ALARM_LIST_ROWS ? r : 0;
}

std::string Rack_id(int rack)
{
    char id[LINE_VALUE_TEXT_SIZE] = "";
    if (rack >= 1) Db_gets(id, refr_racks_id, rack);
    return id;
}

void Sized_format(const char* format, const char* a, const char* b = "", const char* c = "",
                  const char* d = "")
{
    char text[4 * LINE_VALUE_TEXT_SIZE];
    std::snprintf(text, sizeof text, format, a, b, c, d);
    Sized_text_value(text);
}

// The name of a point kind's first list point (kinds 0 to 4 and 9), "*" for others.
std::string Kind_point_name(int kind, int bpindex)
{
    char name[LINE_VALUE_TEXT_SIZE] = "";
    const bool has_point = bpindex > 0 && bpindex <= 255;
    switch (kind) {
    case 0:
    case 1:
        if (has_point) Db_gets(name, digi_name, BPINDEX, bpindex);
        break;
    case 2:
    case 3:
        if (has_point) Db_gets(name, anlg_name, BPINDEX, bpindex);
        break;
    case 4:
    case 9:
        if (has_point) Db_gets(name, octl_name, BPINDEX, bpindex);
        break;
    default: return "*";
    }
    return name;
}

}  // namespace

void Get_config_rack_string()
{
    const std::string id = Rack_id(int(cur_dim.index[DIM_RK]));
    Sized_format("%s %s %s", Get_phrase(FPH_Configure), Get_phrase(FPH_Rack), id.c_str());
}

void Get_rack_string()
{
    const std::string id = Rack_id(int(cur_dim.index[DIM_RK]));
    Sized_format("%s %s", Get_phrase(FPH_Rack), id.c_str());
}

void Get_suct_or_single_comp_name()
{
    Get_mmi_fld();
    if (global_v_fld) global_v_fld->width = uint8_t(std::strlen(line_value.text));
}

void Get_compressor_num_string()
{
    char text[2 * LINE_VALUE_TEXT_SIZE];
    std::snprintf(text, sizeof text, "%s %d", Get_phrase(FPH_Compressor), int(cur_dim.index[DIM_CP]));
    Sized_text_value(text);
}

void Get_compressor_name()
{
    char name[LINE_VALUE_TEXT_SIZE] = "";
    const uint8_t bp = Db_checkbp(rfcp_outp, DIMLIST, &cur_dim);
    if (bp) Db_gets(name, digi_name, BPINDEX, int(bp));
    Sized_text_value(name);
}

// A single-compressor group of the chosen rack (the line's position among the rack's groups):
// its compressor's name, its suction pressure in column 22 (right-aligned with its unit) and its
// control reference in the ten columns after it. A position beyond the rack's groups is empty.
void Get_single_compressor_status()
{
    const int o = Line_o();
    const int position = (page_num - 1) * flds_per_page + o;
    if (o < 1 || position < 1) return Text_value("");
    const int group = int(Dim_sg_slot(&cur_dim, position));
    if (group < 1 || position > int(Db_getval(refr_num_of_sctn_grps_per_rack, int(cur_dim.index[DIM_RK]))))
        return Text_value("");
    char name[LINE_VALUE_TEXT_SIZE] = "";
    const uint8_t bp = Db_checkbp(rfcp_outp, group, 1);
    if (bp) Db_gets(name, digi_name, BPINDEX, int(bp));
    float psi = 0, reference = 0;
    Db_cgetf(&psi, anlg_current_value, rfsg_sctn_psi, group);
    Db_getf(&reference, rfsg_algo_reference, group);
    char s[16], r[16];
    std::snprintf(s, sizeof s, "%.1f", double(Fmt_to_display(psi, PRESSURE_FORMAT)));
    std::snprintf(r, sizeof r, "%.1f", double(Fmt_to_display(reference, PRESSURE_FORMAT)));
    const char* u = Get_list_text(LIS_UNITS, Fmt_unit_select(PRESSURE_FORMAT));
    const int pad1 = std::max(0, 22 - int(std::strlen(name)) - int(std::strlen(s)));
    const int pad2 = std::max(0, 10 - int(std::strlen(r)) - int(std::strlen(u)));
    char text[4 * LINE_VALUE_TEXT_SIZE];
    std::snprintf(text, sizeof text, "%s%*s%s%s%*s%s%s", name, pad1, "", s, u, pad2, "", r, u);
    Text_value(text);
}

// ---- configuration list rows ----

// The evaporator of the row by its kind: a sensor, a circuit's output (its last letter
// blanked), or a case controller.
void Get_alarm_evap_cnfg_name()
{
    const int r = Paged_row();
    char name[LINE_VALUE_TEXT_SIZE] = "";
    if (r) {
        const int type = Row_field(list_type, r);
        const int bp = Row_field(list_bpindex, r);
        if (type == 0) {
            if (bp > 0) Db_gets(name, anlg_name, BPINDEX, bp);
        } else if (type == 1) {
            const uint8_t out = Db_checkbp(rfsc_outp, Row_field(list_arg1, r), 1);
            if (out) Db_gets(name, digi_name, BPINDEX, int(out));
            for (int i = int(std::strlen(name)) - 1; i >= 0; --i)
                if (name[i] != ' ') {
                    name[i] = ' ';
                    break;
                }
        } else if (type >= 2 && type <= 5 && bp > 0) {
            Db_gets(name, octl_name, BPINDEX, bp);
        }
    }
    Text_value(name);
}

void Get_alarm_cfg_point_name()
{
    const int r = Paged_row();
    if (!r) return Text_value("");
    const int code = Row_field(list_lkup, r);
    const int kind = Row_field(list_nodetype, r);
    char text[ALARM_TEXT_SIZE] = "";
    if (code == RACK_ALARM_TYPE) {
        const std::string id = Rack_id(Row_field(list_arg1, r));
        std::snprintf(text, sizeof text, "%s %s", Get_phrase(FPH_Rack), id.c_str());
    } else if (kind == KIND_HVAC || kind == KIND_HVAC_TEMP) {
        Db_gets(text, hvac_unit_name, int(Db_getval(list_dim1)));
    } else if (Db_getval(list_class) == CLASS_LEAK && code == LEAK_ZONE_TYPE) {
        Db_gets(text, glob_zone_name, Row_field(list_arg1, r), Row_field(list_arg2, r));
    } else if (Row_field(list_bpindex, r) > 0) {
        Alarm_point_name(text, Row_field(list_bpindex, r), kind, sram_language);
    }
    Text_value(text);
}

// The unit beside the row's set point.
void Get_alarm_cfg_sensor_unit()
{
    const int row = Cfg_row();
    if (!row) return Text_value("");
    const int kind = Row_field(list_nodetype, row);
    char text[ALARM_TEXT_SIZE] = "";
    if (kind == KIND_HVAC) {
        Alarm_cfg_unit_text(text, row);
    } else if (kind == KIND_HVAC_TEMP) {
        std::snprintf(text, sizeof text, "%s", Get_list_text(LIS_UNITS, Fmt_unit_select(TEMPERATURE_FORMAT)));
    } else {
        const int code = Row_field(list_lkup, row);
        if (Counts_cycles(code)) {
            std::snprintf(text, sizeof text, "%s", Get_phrase(FPH_Cyc));
        } else if (Db_getval(list_class) == CLASS_METER) {
            Alarm_code_unit_text(text, code);
        } else if (Row_field(list_bpindex, row) > 0) {
            const uint8_t unit = Db_units_get(nullptr, anlg_current_value, BPINDEX, Row_field(list_bpindex, row));
            std::snprintf(text, sizeof text, "%s", Get_list_text(LIS_UNITS, unit));
        }
    }
    Text_value(text);
}

// The address of the row's point; the controller's own number for a rack alarm.
void Get_alarm_cfg_board_point()
{
    const int r = Paged_row();
    if (!r) return Text_value("");
    char text[16];
    if (Row_field(list_lkup, r) == RACK_ALARM_TYPE) {
        std::snprintf(text, sizeof text, " %d", this_38_addr);
        return Text_value(text);
    }
    const int kind = Row_field(list_nodetype, r);
    const int bp = Row_field(list_bpindex, r);
    if (bp <= 0 || bp > 255) return Text_value(Bp_type_class(uint8_t(kind)) == NODE_CLASS ? "  *" : "**-*.*");
    bp_addr a{};
    Bp_from_bpidx(&a, uint8_t(kind), uint8_t(bp));
    Text_value(Bp_addr_text(&a));
}

void Get_alarm_cfg_screen_title()
{
    char text[ALARM_TEXT_SIZE] = "";
    const int dim1 = int(Db_getval(list_dim1));
    const char* configure = Get_phrase(FPH_Configure);
    const char* alarms = Get_phrase(FPH_Alarms);
    switch (int(Db_getval(list_class))) {
    case 0:
    case 1: {
        char node[LINE_VALUE_TEXT_SIZE] = "";
        const int bp = int(Db_getval(list_bpindex, 1));
        if (bp > 0) Db_gets(node, octl_name, BPINDEX, bp);
        std::snprintf(text, sizeof text, "%s %s %s", configure, node, alarms);
        break;
    }
    case 3: case 4: case 5: case 6: case 7: case 8: case 10: case 16: {
        const std::string id = Rack_id(dim1);
        std::snprintf(text, sizeof text, "%s %s %s %s", configure, Get_phrase(FPH_Rack), id.c_str(), alarms);
        break;
    }
    case 11: case 15: case 21: {
        char unit[LINE_VALUE_TEXT_SIZE] = "";
        if (dim1 >= 1 && dim1 <= HVAC_UNITS) Db_gets(unit, hvac_unit_name, dim1);
        std::snprintf(text, sizeof text, "%s %s %s", configure, unit, alarms);
        break;
    }
    case CLASS_SYSTEM: std::snprintf(text, sizeof text, "%s", Get_phrase(FPH_Configure_System_Alarms)); break;
    case CLASS_MISC: std::snprintf(text, sizeof text, "%s", Get_phrase(FPH_Configure_Misc_Alarms)); break;
    case CLASS_LEAK: std::snprintf(text, sizeof text, "%s", Get_phrase(FPH_Configure_Leak_Alarms)); break;
    case CLASS_METER: std::snprintf(text, sizeof text, "%s", Get_phrase(FPH_Configure_Meter_Alarms)); break;
    default: break;
    }
    Sized_text_value(text);
}

// ---- miscellaneous point alarms (one point kind per list) ----

void Get_alarm_misc_cfg_screen_title()
{
    static const uint16_t KINDS[] = {FPH_On_Off_Inputs, FPH_Relay_Outputs, FPH_Sensor_Inputs,
                                     FPH_Variable_Outputs, FPH_QRC_52x_Controls};
    const int kind = int(Db_getval(list_nodetype, 1));
    const char* what = kind >= 0 && kind < int(std::size(KINDS)) ? Get_phrase(KINDS[kind]) : "*";
    Sized_format("%s - %s", Get_phrase(FPH_Misc_Alarms), what);
}

// How many alarms point r of the point list (the line's, or for a detail line the point of the
// line under the cursor) has configured in the list's point kind.
void Get_alarm_misc_count()
{
    const uint16_t o = global_v_fld ? global_v_fld->o : 0;
    const int nth = o != 0 ? List_item_of(o) : Cursor_list_item();
    const int kind = int(Db_getval(list_nodetype, 1));
    // Element 1 of the point list holds its count; point n is element n + 1.
    const int bp = nth >= 1 && nth <= int(Db_getval(list_mmi_bp, 1)) ? Row_field(list_mmi_bp, nth + 1) : 0;
    int32_t n = 0;
    if (bp > 0) {
        if (kind == 0 || kind == 1) n = Db_getval(digi_alarm_count, BPINDEX, bp);
        else if (kind == 2 || kind == 3) n = Db_getval(anlg_alarm_count, BPINDEX, bp);
        else if (kind == 4) n = Db_getval(octl_alarm_count, BPINDEX, bp) + Db_getval(octl_alarm_count2, BPINDEX, bp);
    }
    Count_value(n);
}

void Get_alarm_misc_cfg_point_title()
{
    const std::string name = Kind_point_name(int(Db_getval(list_nodetype, 1)), int(Db_getval(list_bpindex, 1)));
    if (getting_audit_text) {
        char text[ALARM_TEXT_SIZE];
        std::snprintf(text, sizeof text, "%.5s %.6s - %s", Get_phrase(FPH_Alarm), Get_phrase(FPH_Config), name.c_str());
        Sized_text_value(text);
        if (global_v_fld) global_v_fld->column = 0;
        return;
    }
    Sized_format("%s - %s", Get_phrase(FPH_Config), name.c_str());
}

// The board number of the list's point, or for a network node its stored point number (the
// node's address); 0 without one.
void Get_alarm_misc_cfg_bdpt()
{
    const int kind = int(Db_getval(list_nodetype, 1));
    const int bp = int(Db_getval(list_bpindex, 1));
    int32_t n = 0;
    if (bp > 0 && bp <= 255 && kind >= 0 && kind <= 22) {
        bp_addr a{};
        Bp_from_bpidx(&a, uint8_t(kind), uint8_t(bp));
        if (a.bpidx != 0) n = Bp_type_class(uint8_t(kind)) == NODE_CLASS ? a.number : a.node;
    }
    Count_value(n);
}

// The case type of the circuit a case-controller node of the row serves.
void Get_alarm_misc_case_type()
{
    const int o = Line_o();
    // Only a list of case controllers names nodes; the point of a sensor or output list is a
    // board point.
    const bool nodes = Db_getval(list_nodetype, 1) == 4;
    const int node = nodes && o >= 1 && o <= ALARM_LIST_ROWS ? Row_field(list_bpindex, o) : 0;
    const int sg = node > 0 ? int(Db_getval(boot_octl_dim1, BPINDEX, node)) : 0;
    const int circuit = node > 0 ? int(Db_getval(boot_octl_dim2, BPINDEX, node)) : 0;
    if (sg <= 0 || circuit <= 0) {
        // No case controller of a circuit: no model to name, and no list item to show for it.
        Text_value("");
        if (global_v_fld) global_v_fld->type = FT_ST;
        return;
    }
    Count_value(Db_getval(rf52_type, sg, circuit));
}
