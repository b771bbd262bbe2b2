// Value functions of the rack, condenser and compressor screens: the heat-reclaim status with
// its minimum-off countdown, single-compressor racks, the split condenser's state, the averaged
// condenser sensors, compressor capacity with its unloaders, the automatic defrost scheduling
// error, the condenser's second-speed target, the water-cooled condenser's pump and the rack
// selection lines of the configuration screens.
//
// The rack lines of the configuration screens, and the lines of the single-compressor racks,
// show the n-th existing rack of the list without moving the menus' selection: the screens that
// list racks also show the settings of the rack chosen (on the Rack Status Menu), which must not
// follow whichever rack line was drawn last.
//
// Two members watch a state that changes which lines a screen shows (the heat-reclaim countdown,
// the pump in its switching states); when the state comes or goes they ask the engine for one
// more rebuild of the screen, and remember what they saw so that a redraw does not ask again.
#include <cstdio>
#include <cstring>

#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/dim_index.h"
#include "Database/engine_types.h"
#include "Database/formats.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/get/gets_generic.h"
#include "Mmi/get/gets_rack.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "ids/field_phrases.h"
#include "ids/phrase_lists.h"
#include "kernel/countdown.h"
#include "kernel/refrigerant.h"
#include "refrigeration/countdowns.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"

namespace {

constexpr uint8_t REBUILD_SCREEN = 5;
constexpr int RACKS_PER_PAGE = 5;
constexpr int MAX_UNLOADERS = 4;  // the unloader dimension
constexpr int32_t SENSOR_TEMPERATURE = 1;
constexpr int32_t SENSOR_PRESSURE = 0;

uint8_t hr_timer_shown = 0;
uint8_t wcc_pump_shown = 0;

int Current_rack() { return int(cur_dim.index[DIM_RK]); }
int Current_sg() { return int(cur_dim.index[DIM_SG]); }

void Set_text(const char* s)
{
    std::snprintf(line_value.text, sizeof line_value.text, "%s", s);
}

// Appends to the line's text, cut at its end.
void Append_text(const char* s)
{
    const size_t used = std::strlen(line_value.text);
    std::snprintf(line_value.text + used, sizeof line_value.text - used, "%s", s);
}

// The selected rack's minimum-off countdown of its selected heat-reclaim stage; null outside
// the countdown block.
const uint16_t* Heat_reclaim_countdown()
{
    const int rack = Current_rack();
    int stage = int(cur_dim.index[DIM_RKHRS]);
    if (stage < 1 || stage > REFR_MAX_HEAT_RECLAIM_STAGES) stage = 1;
    if (rack < 1 || rack > REFR_MAX_RACKS) return nullptr;
    return &refr_cd.heat_reclaim[rack - 1][stage - 1];
}

// Asks for one more rebuild when `showing` differs from what the member saw last time.
void Rebuild_on_change(uint8_t& shown, bool showing)
{
    if (showing == (shown != 0)) return;
    shown = showing ? 1 : 0;
    extra_refresh = REBUILD_SCREEN;
}

// Digital value of the point that element (rack, k) of a valve reference names; false when no
// point is allocated there.
bool Valve_on(int rack, int k)
{
    uint8_t v = 0;
    return Db_agetb(&v, digi_current_value, rfcd_split_vlv_multi, rack, k) != 0 && v != 0;
}

void Split_name(int rack, int k)
{
    char name[24] = {};
    Db_gets(name, rfcd_split_name, rack, k);
    Set_text(name);
}

// "%5.1f %s": a value in stored units shown in the unit in force for data format `format`.
void Value_with_unit(float stored, int format)
{
    std::snprintf(line_value.text, sizeof line_value.text, "%5.1f %s", double(Fmt_to_display(stored, format)),
                  Get_list_text(LIS_UNITS, Fmt_unit_select(format)));
}

// The rack that a configuration line shows: the line's offset on the page, counted among the
// existing racks; 0 when there is no such rack.
int Line_rack()
{
    const int n = int(global_v_fld->o) + int(Get_page_index()) * RACKS_PER_PAGE;
    return int(Dim_rack_slot(&cur_dim, n));
}

void Set_int(int32_t v)
{
    line_value.kind = LINE_KIND_INT;
    line_value.minimum = 0;
    line_value.value = v;
}

}  // namespace

void Select_single_comp_rack(int item)
{
    const int32_t rack = item != 0 ? Dim_rack_slot(&cur_dim, item) : 0;
    if (rack != 0) {
        cur_dim.index[DIM_RK] = rack;
        const int32_t group = Dim_sg_slot(&cur_dim, 1);
        if (group != 0) cur_dim.index[DIM_SG] = group;
    }
    cur_dim.index[DIM_CP] = 1;
}

void Get_heat_reclaim_stat()
{
    Get_mmi_fld();
    const int32_t status = Db_getval(rfhr_algo_status, Current_rack(), int(cur_dim.index[DIM_RKHRS]));
    const uint16_t* t = Heat_reclaim_countdown();
    const bool running = (status == 5 || status == 6 || status == 7) && t != nullptr && Timer16_running(t);
    Rebuild_on_change(hr_timer_shown, running);
}

void Get_heat_reclaim_min_off_timer()
{
    const uint16_t* t = Heat_reclaim_countdown();
    line_value.value = t != nullptr ? *t : 0xFFFF;
}

void Get_single_comp_fld()
{
    // The line reads at its own rack, that rack's group and its first compressor; the menus'
    // selection stays, so that the lines drawn after it keep theirs.
    const dimension_list kept = cur_dim;
    Select_single_comp_rack(List_item_of(global_v_fld->o));
    Get_mmi_fld_ignoring_override();
    cur_dim = kept;
}

void Get_split_status()
{
    const int rack = Current_rack();
    Set_text(Get_phrase(FPH_Off));
    line_value.kind = LINE_KIND_TEXT;
    switch (Db_getval(rfcd_split_method, rack)) {
    case 0: {
        uint8_t v = 0;
        if (Db_agetb(&v, digi_current_value, rfcd_split_vlv, rack) != 0 && v != 0) Set_text(Get_phrase(FPH_On));
        return;
    }
    case 1:
        break;
    case 2:
        if (Valve_on(rack, 2) && Valve_on(rack, 1)) {
            Split_name(rack, 3);
            return;
        }
        break;
    case 3:
        if (Valve_on(rack, 3)) {
            Split_name(rack, 3);
            return;
        }
        break;
    default:
        return;
    }
    if (Valve_on(rack, 2))
        Split_name(rack, 2);
    else if (Valve_on(rack, 1))
        Split_name(rack, 1);
}

void Get_non_inv_cond_target_ctrl()
{
    const int rack = Current_rack();
    switch (Db_getval(rfcd_target_mode, rack)) {
    case 1:
        line_value.value = 1;
        break;
    case 2:
        // Mode 2 is the old code of mode 3: the stored value moves to the current one.
        Gl_putval(3, rfcd_target_mode, rack);
        line_value.value = 2;
        break;
    case 3:
        line_value.value = 2;
        break;
    default:
        break;
    }
}

void Condenser_avg_sensor_name()
{
    const int rack = Current_rack();
    const int o = int(global_v_fld->o);
    const uint16_t ref = Db_getval(rfcd_avg_cond_type, rack, o) == SENSOR_TEMPERATURE ? rfcd_avg_cond_temp
                                                                                      : rfcd_avg_cond_pres;
    char name[24] = {};
    Db_gets(name, anlg_name, ref, rack, o);
    Set_text(name);
    line_value.kind = LINE_KIND_TEXT;
}

void Condenser_avg_sensor_val()
{
    const int rack = Current_rack();
    const int o = int(global_v_fld->o);
    const bool temperature = Db_getval(rfcd_avg_cond_type, rack, o) == SENSOR_TEMPERATURE;
    float v = 0;
    Db_getf(&v, anlg_current_value, temperature ? rfcd_avg_cond_temp : rfcd_avg_cond_pres, rack, o);
    Value_with_unit(v, temperature ? FMT_F2DEGF : FMT_F2PSI);
    line_value.kind = LINE_KIND_TEXT;
}

void Condenser_avg_sensor_excluded()
{
    line_value.kind = LINE_KIND_TEXT;
    if (Cond_avg_sensor_excluded() != 0) {
        Set_text(Get_phrase(FPH_Excluded_paren));
        return;
    }
    const int rack = Current_rack();
    const int o = int(global_v_fld->o);
    if (Db_getval(rfcd_avg_cond_type, rack, o) != SENSOR_PRESSURE) {
        Set_text(" ");
        return;
    }
    float psig = 0;
    Db_getf(&psig, anlg_current_value, rfcd_avg_cond_pres, rack, o);
    Value_with_unit(Temp_from_psig(Db_getval(refr_refrigerant, rack), psig), FMT_F2DEGF);
}

void Compressor_cap_info()
{
    const int sg = Current_sg();
    const int cp = int(cur_dim.index[DIM_CP]);
    float btus = 0;
    Db_getf(&btus, rfcp_btus, sg, cp);
    std::snprintf(line_value.text, sizeof line_value.text, "%0.1f%s ", double(btus),
                  Get_list_text(LIS_CAPACITY_TYPE, Db_getval(rfsg_capacity_type)));
    line_value.kind = LINE_KIND_TEXT;
    const int n = Db_getval(rfcp_num_of_unld, sg, cp);
    if (n <= 0) return;
    Append_text("( ");
    Append_text(Get_phrase(FPH_Unloaders));
    Append_text(" ");
    for (int i = 1; i <= n && i <= MAX_UNLOADERS; ++i) {
        char pct[8];
        std::snprintf(pct, sizeof pct, "%d%% ", int(Db_getval(rfcp_unld_pct, sg, cp, i)));
        Append_text(pct);
    }
    Append_text(")");
}

void Get_auto_defrost_sched_error()
{
    line_value.kind = LINE_KIND_TEXT;
    switch (Db_getval(rfct_defr_auto_error, Current_sg())) {
    case 1:
        Set_text(Get_phrase(FPH_Exceeded_defrost_limit));
        break;
    case 2:
        Set_text(Get_phrase(FPH_Failed_auto_configure));
        break;
    default:
        Set_text(" ");
        break;
    }
}

void Get_sat_evap_2_speed_target()
{
    const int rack = Current_rack();
    float target = 0;
    Db_getf(&target, rfcd_target_temp, rack);
    float shown = Fmt_to_display(target, FMT_F2DEGF);
    if (cur_dim.index[DIM_FN] == 2) {
        float diff = 0;
        Db_getf(&diff, rfcd_staging_diff, rack);
        shown += Fmt_to_display(diff, FMT_F2DEGFD);
    }
    Set_line_value_float(shown);
}

void Get_WCC_pump_status()
{
    Get_mmi_fld();
    const int32_t state = Db_getval(rfcd_wcc_pump_switch_state, Current_rack());
    Rebuild_on_change(wcc_pump_shown, state == 2 || state == 3);
}

void Get_rack_id()
{
    line_value.kind = LINE_KIND_TEXT;
    const int rack = Line_rack();
    if (rack == 0) return;
    char id[8] = {};
    Db_gets(id, refr_racks_id, rack);
    Set_text(id);
    Print_line_value(global_v_fld->object);
}

void Get_condenser_config()
{
    const int rack = Line_rack();
    if (rack == 0) return;
    Set_int(Db_getval(rfcd_cond_style, rack) != 0 ? 1 : 0);
}

void Get_number_of_sucts()
{
    const int rack = Line_rack();
    if (rack == 0) return;
    Set_int(Db_getval(refr_num_of_sctn_grps_per_rack, rack));
}
