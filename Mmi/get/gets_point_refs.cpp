// Value functions of the lighting screens that read through point references: the sensor that
// controls a zone (a photocell mode or a shared photocell), the name of a lighting panel node,
// the state of a zone's control points or relays, the dimmer an override names, the dimmer's
// output limits in volts and the time left of a zone's timed-on period.
//
// Dimmer outputs come in three signal kinds that turn a percentage into volts differently:
// value type 62 falls from 10 V at 0 %, type 63 spans 0-5 V, every other type 0-10 V.
#include <algorithm>
#include <cstdio>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screens.h"
#include "ids/screens.h"
#include "Mmi/value_format.h"
#include "ids/field_phrases.h"
#include "lighting/lite_task.h"
#include "text/phrases.h"

namespace {

constexpr int32_t ZONE_OWN_POINTS = 0;
constexpr int32_t ZONE_OWN_POINTS_2 = 2;
constexpr int32_t ZONE_TIMED_ON = 9;
constexpr int32_t NODE_TYPE_PANEL = 7;
constexpr int32_t OUTPUT_FALLING_10V = 62;
constexpr int32_t OUTPUT_0_TO_5V = 63;
constexpr int32_t PHOTO_FIRST_SHARED = 3;
constexpr uint16_t STOPPED = 0xFFFF;  // a stopped countdown shows no time left
constexpr int32_t SHARED_PHOTOCELLS = 8;

int Current_zone() { return int(cur_dim.index[DIM_LZ]); }

void Set_text(const char* s)
{
    std::snprintf(line_value.text, sizeof line_value.text, "%s", s);
}

// The line's own parameter at the selection, as a plain integer.
int32_t Line_selection_value()
{
    return Db_getval(global_v_fld->pnum, DIMLIST, &cur_dim);
}

}  // namespace

void Get_zone_control_sensor()
{
    const int32_t t = Line_selection_value();
    line_value.kind = LINE_KIND_INT;
    line_value.minimum = 0;
    line_value.value = t;
    switch (t) {
    case 0: Set_text(Get_phrase(FPH_Min)); break;
    case 1: Set_text(Get_phrase(FPH_Max)); break;
    case 2: Set_text(Get_phrase(FPH_Average)); break;
    default: {
        char name[24] = {};
        if (t >= PHOTO_FIRST_SHARED && t - 2 <= SHARED_PHOTOCELLS) Db_gets(name, anlg_name, lite_shared_photo, int(t - 2));
        Set_text(name);
        break;
    }
    }
}

void Get_light_panel_name()
{
    line_value.kind = LINE_KIND_TEXT;
    char name[24] = {};
    int32_t kind = -1;
    if (Is_current_screen(SCN_09_0431))
        kind = Db_getval(list_nodetype, 1);
    else if (Is_current_screen(SCN_03_0205) || Is_current_screen(SCN_03_0313))
        kind = Db_getval(list_arg2, 1);
    if (kind >= 0) {
        // A panel without a board point has no name to read (and a read would fail).
        const uint16_t ref = kind == NODE_TYPE_PANEL ? lite_panel_addr : lite_ch_addr;
        bp_addr a{};
        if (Bp_addr_get(&a, ref, DIMLIST, &cur_dim) == AOK && a.type != BP_INVALID && a.bpidx != 0)
            Db_gets(name, octl_name, ref, DIMLIST, &cur_dim);
    }
    else if (const int node = Db_getval(list_mmi_bp, int(global_v_fld->o) + 1); node != 0)
        Db_gets(name, octl_name, BPINDEX, node);
    Set_text(name);
}

void Get_light_control_status()
{
    const int zone = Current_zone();
    const int o = int(global_v_fld->o);
    const int32_t type = Db_getval(lite_zone_type, zone);
    if (type == ZONE_OWN_POINTS || type == ZONE_OWN_POINTS_2) {
        line_value.value = Db_getval(lite_control_point, zone, o);
        return;
    }
    uint8_t v = 0;
    line_value.value = Db_agetb(&v, digi_current_value, lite_zone_relays, zone, o) != 0 ? v : 0;
}

// The zone a lighting override acts on, for a line whose parameter is the override's zone flag:
// the current zone when one of the overrides that include lighting (types 0 and 2) selects it,
// else 0. A flag is not a zone number: read as one it would name zone 1 for every zone.
static int32_t Zone_under_an_override()
{
    const int zone = Current_zone();
    const int count = std::min(int(Db_getval(movr_number_of_overrides)), int(dim_table[DIM_MOVR].count));
    for (int ovr = 1; ovr <= count; ++ovr) {
        const int32_t type = Db_getval(movr_type, ovr);
        if ((type == 0 || type == 2) && Db_getval(movr_zones_selected, ovr, zone) != 0) return zone;
    }
    return 0;
}

void Get_override_dimmer()
{
    const int32_t z = global_v_fld->pnum == movr_zones_selected ? Zone_under_an_override() : Line_selection_value();
    line_value.kind = LINE_KIND_INT;
    line_value.minimum = 0;
    line_value.value = z;
    if (z == 0) {
        Set_text(Get_phrase(FPH_None));
        return;
    }
    char name[24] = {};
    if (z <= LITE_MAX_ZONES) Db_gets(name, anlg_name, lite_dimmer, int(z));
    Set_text(name);
}

void Get_dimmer_limit()
{
    const int o = int(global_v_fld->o);
    const uint16_t limit = o == 1 ? lite_dimmer_max_output : o == 2 ? lite_dimr_max_out_in_nsb : lite_dimmer_min_output;
    const float f = float(Db_getval(limit, DIMLIST, &cur_dim)) / 100.0f;
    const int32_t type = Db_getval(anlg_value_type, lite_dimmer, DIMLIST, &cur_dim);
    const float v = type == OUTPUT_FALLING_10V ? 10.0f - 10.0f * f : type == OUTPUT_0_TO_5V ? 5.0f * f : 10.0f * f;
    Set_line_value_float(v);
    line_value.kind = LINE_KIND_TEXT;
    std::snprintf(line_value.text, sizeof line_value.text, "%0.1f", double(v));
}

void Get_lighting_timeout()
{
    const int zone = Current_zone();
    int32_t s = 0;
    if (Db_getval(lite_zone_status, zone) == ZONE_TIMED_ON)
        s = Db_getval(lite_timed_on_stop, zone) - Db_getval(syst_current_tot_sec);
    else if (zone >= 1 && zone <= LITE_MAX_ZONES && lite_zone_timers[zone - 1].switch_hold != STOPPED)
        s = lite_zone_timers[zone - 1].switch_hold;
    if (s < 0) s = 0;
    line_value.kind = LINE_KIND_TEXT;
    std::snprintf(line_value.text, sizeof line_value.text, "%02d:%02d:%02d", int(s / 3600), int(s / 60 % 60),
                  int(s % 60));
}
