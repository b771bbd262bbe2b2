// Parameter lines of generic devices: one listed description entry per line with its name,
// value (integer, float, list or on/off), unit and group, the device's main switch, its alarm
// texts, and the humidity, dew-point and Munters lines of HVAC generic devices.
//
// The screen's entry function lists the entries (octl_generic_param_list, counted by
// octl_generic_num_param_list) and the value list of each line (octl_generic_drop_list_file and
// octl_generic_drop_list_idx); line gitem shows the gitem-th listed entry.
#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/index_args.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/get/gets_device_grids.h"
#include "Mmi/get/gets_generic.h"
#include "Mmi/get/generic_value_texts.h"
#include "Mmi/evaporator_list.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screens.h"
#include "ids/field_phrases.h"
#include "ids/screens.h"
#include "network/network.h"
#include "text/phrases.h"

namespace {

constexpr int STALE_SECONDS = 60;
constexpr uint16_t HVAC_CATEGORY_BIT = 0x08;
constexpr int SELECTED_DEGC = 4;

void Set_text(const char* s) { std::snprintf(line_value.text, sizeof line_value.text, "%s", s); }

void Set_int(int32_t v)
{
    line_value.kind = LINE_KIND_INT;
    line_value.minimum = 0;
    line_value.value = v;
}

void Set_float(float f)
{
    std::memcpy(&line_value.value, &f, sizeof f);
    line_value.kind = LINE_KIND_FLOAT;
    line_value.minimum = LINE_MIN_SIGNED_FLOAT;
}

bool User_texts() { return Db_getval(octl_gn_user_enable) != 0; }

int Selected_slot() { return int(cur_dim.index[DIM_DFILE]); }
int Selected_node() { return int(cur_dim.index[DIM_OCTL]); }

const device_slot* Loaded(int slot)
{
    const device_slot* s = Device_slot(slot);
    return s && s->loaded ? s : nullptr;
}

// The gitem-th listed entry of the screen; 0 when the line lies past the list.
int Line_entry()
{
    const int gitem = Line_item();
    if (gitem < 1 || gitem > int(Db_getval(octl_generic_num_param_list))) return 0;
    return int(Db_getval(octl_generic_param_list, gitem));
}

// The parameter lists of HVAC generic devices show the value text as it is formatted.
bool Shows_raw_value()
{
    return current_screen_id == SCN_CASE_DEVICE_PARAMETERS || current_screen_id == SCN_HVAC_GENERIC_PARAMETERS;
}

bool Stale(int node, int e)
{
    const int32_t stamp = Db_getval(octl_generic_timestamp, node, e);
    return stamp + STALE_SECONDS < Db_getval(syst_current_tot_sec);
}

const char* Skip_blanks(const char* s)
{
    while (*s == ' ') ++s;
    return s;
}

// Leading blanks off the line's text, marked "*" when the value is stale.
void Mark_staleness(int node, int e)
{
    char text[LINE_VALUE_TEXT_SIZE];
    std::snprintf(text, sizeof text, "%s", Skip_blanks(line_value.text));
    std::snprintf(line_value.text, sizeof line_value.text, Stale(node, e) ? "*%s" : "%s", text);
}

// The node whose values the parameter lines show: the selected air handler's device for an
// HVAC description, else the device of the selected evaporator list row.
int Screen_node(int slot)
{
    if (Db_getval(octl_generic_category, slot, 1) & HVAC_CATEGORY_BIT) return Db_checkbp(hvgn_addr, int(cur_dim.index[DIM_AH]));
    const sel_list_entry e = Picked_evaporator();
    if (e.sg == 0 || e.ct == 0 || e.ca == 0) return 0;
    return Db_checkbp(rfgn_addr, int(e.sg), int(e.ct), int(e.ca));
}

// A value of entry e converted to the display unit.
double Converted(int e, const device_slot& s, double raw) { return Convert_generic_units(raw, s.par_units[e - 1]); }

int Round_half_away(double v) { return int(v < 0 ? v - 0.5 : v + 0.5); }


// The user's or the description's text of an entry, group or alarm.
void Copy_name(const char* user, const char* base, int len)
{
    char out[LINE_VALUE_TEXT_SIZE] = {};
    std::memcpy(out, User_texts() ? user : base, size_t(len));
    Set_text(out);
}

void Group_name(int g)
{
    const device_slot* s = Loaded(Selected_slot());
    if (!s || g < 1 || g > DEV_MAX_GROUPS) return;
    Copy_name(s->user_group_text[g - 1], s->group_text[g - 1], DEV_GROUP_TEXT_LEN);
}

// The node of the selected air handler's generic device with its loaded description.
const device_slot* Hvac_device(int* node)
{
    *node = Db_checkbp(hvgn_addr, int(cur_dim.index[DIM_AH]));
    if (*node == 0) return nullptr;
    return Loaded(int(Db_getval(octl_generic_file_idx, BPINDEX, *node)));
}

// The name of the analog point a reference holds (its board-point index).
void Analog_name(int32_t bpidx)
{
    char name[LINE_VALUE_TEXT_SIZE] = {};
    if (bpidx > 0 && Db_gets(name, anlg_name, BPINDEX, bpidx) == AOK) Set_text(name);
}

}  // namespace

void Get_generic_value()
{
    const int e = Line_entry();
    const int slot = Selected_slot();
    const device_slot* s = Loaded(slot);
    if (e < 1 || !s) return;
    const int node = Screen_node(slot);
    if (node == 0) return;
    Format_generic_value(node, slot - 1, e - 1, nullptr);
    if (!Shows_raw_value()) Mark_staleness(node, e);
}

void Get_generic_text()
{
    const int e = Line_entry();
    const device_slot* s = Loaded(Selected_slot());
    if (e < 1 || e > DEV_MAX_PARAMS || !s) return;
    char out[DEV_PAR_NAME_LEN + 1] = {};
    std::memcpy(out, s->par_name[e - 1], DEV_PAR_NAME_LEN);
    Set_text(out);
}

void Get_generic_value_units()
{
    const int e = Line_entry();
    if (e < 1) return;
    char out[LINE_VALUE_TEXT_SIZE] = {};
    Generic_unit_text(out, Selected_slot(), e - 1);
    Set_text(out);
}

void Get_generic_value_name()
{
    const int e = Line_entry();
    if (e < 1 || !Loaded(Selected_slot())) return;
    char out[LINE_VALUE_TEXT_SIZE] = {};
    Device_param_name(Selected_slot(), e, out, DEV_PAR_NAME_LEN + 1);
    Set_text(out);
}

void Get_generic_grp_name() { Group_name(int(cur_dim.index[DIM_GROUP])); }

void Get_generic_group_name()
{
    const int g = Line_entry();
    if (g >= 1) Group_name(g);
}

void Get_generic_ivalue()
{
    Get_mmi_fld();
    const int e = Line_entry();
    const device_slot* s = Loaded(Selected_slot());
    if (e < 1 || e > DEV_MAX_PARAMS || !s) return;
    const int32_t v = Db_getval(octl_generic_value, Selected_node(), e);
    Set_int(Round_half_away(Converted(e, *s, double(v))));
}

void Get_generic_fvalue()
{
    Get_mmi_fld();
    const int e = Line_entry();
    const device_slot* s = Loaded(Selected_slot());
    if (e < 1 || e > DEV_MAX_PARAMS || !s) return;
    const int32_t v = Db_getval(octl_generic_value, Selected_node(), e);
    Set_float(float(Converted(e, *s, double(v) / 10)));
}

void Get_generic_lvalue()
{
    Get_mmi_fld();
    const int gitem = Line_item();
    const int e = Line_entry();
    const int slot = Selected_slot();
    const device_slot* s = Loaded(slot);
    if (e < 1 || !s) return;
    const int file = int(Db_getval(octl_generic_drop_list_file, gitem));
    const int list = int(Db_getval(octl_generic_drop_list_idx, gitem));
    const device_slot* ls = Loaded(file);
    const int node = Selected_node();
    const int pos = ls && list >= 1 && list <= DEV_DYN_LISTS ? Find_generic_list_entry(file - 1, list - 1, e - 1, node)
                                                             : GN_LIST_ABSENT;
    Set_int(pos);
    if (pos == GN_LIST_ABSENT) {
        Set_text("erx");
    } else {
        const dyn_list_rec& l = User_texts() ? ls->user_dyn_list[list - 1] : ls->dyn_list[list - 1];
        char out[DEV_LIST_TEXT_LEN + 1] = {};
        std::memcpy(out, l.text[pos], DEV_LIST_TEXT_LEN);
        Set_text(out);
    }
    if (!Shows_raw_value()) Mark_staleness(node, e);
}

void Get_generic_bvalue()
{
    Get_mmi_fld();
    const int e = Line_entry();
    if (e < 1 || !Loaded(Selected_slot())) return;
    Set_int(Db_getval(octl_generic_value, Selected_node(), e));
}

void Get_qr7_main_switch_name()
{
    const device_slot* s = Loaded(Selected_slot());
    if (!s || s->main_switch_par == 0) return;
    char out[LINE_VALUE_TEXT_SIZE] = {};
    Device_param_name(Selected_slot(), s->main_switch_par, out, DEV_PAR_NAME_LEN + 1);
    Set_text(out);
}

void Get_qr7_main_switch()
{
    Get_mmi_fld();
    const device_slot* s = Loaded(Selected_slot());
    if (!s || s->main_switch_par == 0) return;
    Set_int(Db_getval(octl_generic_value, Selected_node(), int(s->main_switch_par)));
}

void Get_qr7_alarm_name()
{
    const int item = Line_item();
    const device_slot* s = Loaded(Selected_slot());
    if (Selected_node() == 0 || !s || item < 1) return;
    if (item > int(Db_getval(octl_generic_num_param_list))) return;
    const int a = int(Db_getval(octl_generic_param_list, item));
    if (a < 1 || a > DEV_MAX_ALARMS) return;
    Copy_name(s->user_alarm_text[a - 1], s->alarm_text[a - 1], DEV_ALARM_TEXT_LEN);
}

void Get_gn_hvac_hum_snsr()
{
    const int which = global_v_fld->pnum;
    if (which != 1 && which != 2) return;
    int node = 0;
    const device_slot* s = Hvac_device(&node);
    if (!s) return;
    const int unit = int(cur_dim.index[DIM_AH]);
    const int e = which == 1 ? s->family.hvac.in_hum_snsr : s->family.hvac.out_hum_snsr;
    int32_t c = e >= 1 ? Db_getval(octl_generic_value, node, e) : 0;
    const int32_t h = which == 1 ? Db_getval(hvac_num_humi_sensors) : Db_getval(hvdh_mntr_outside_humidity, unit);
    const int32_t d = which == 1 ? Db_getval(hvac_num_dept_sensors) : Db_getval(hvdh_mntr_outside_dewpoint, unit);
    if (c < 0 || h + d < c) {
        c = 0;
        if (e >= 1) Gl_putval(0, octl_generic_value, node, e);
    }
    // The choice number goes with the name, so that the sensor list opens on the stored choice.
    line_value.value = c;
    if (c == 0) {
        Set_text(Get_phrase(FPH_None));
        return;
    }
    if (which == 1)
        Analog_name(c > h ? Db_getval(glob_dewpoint_sensor, int(c - h)) : Db_getval(glob_inside_humidity, int(c)));
    else
        Analog_name(h >= c ? Db_getval(hvdh_outside_humidity) : Db_getval(hvdh_outside_dewpoint));
}

void Munter_fault_active()
{
    int node = 0;
    const device_slot* s = Hvac_device(&node);
    const int o = global_v_fld->o;
    if (!s || o < 1 || o > DEV_MAX_ALARMS) return;
    if (Db_getval(octl_generic_value, node, o + 1) == 0) {
        line_value.text[0] = 0;
        return;
    }
    char out[DEV_ALARM_TEXT_LEN + 1] = {};
    std::memcpy(out, s->alarm_text[o - 1], DEV_ALARM_TEXT_LEN);
    Set_text(out);
}

void Munter_temp_and_dew()
{
    Get_generic_value();
    // The values are those of the air handler's own Munters device, whichever node another
    // screen selected.
    const int unit = int(cur_dim.index[DIM_AH]);
    const int node = Db_checkbp(hvgn_addr, unit);
    if (node == 0) return;
    int e = 0;
    switch (global_v_fld->o) {
    case 1: e = Db_getval(hvac_out_temp_enable, unit) != 0 ? 8 : 0; break;
    case 2: e = Db_getval(octl_generic_value, node, 55) != 0 ? 9 : 0; break;
    case 5: e = Db_getval(octl_generic_value, node, 60) != 0 ? 12 : 0; break;
    case 6: e = Db_getval(octl_generic_value, node, 54) != 0 ? 13 : 0; break;
    default: break;
    }
    if (e == 0) return;
    double x = double(Db_getval(octl_generic_value, node, e)) / 10;
    if (Db_getval(syst_mmiunits_temp) == SELECTED_DEGC) x = (x - 32) * 5 / 9;
    std::snprintf(line_value.text, sizeof line_value.text, "%6.1f", x);
}
