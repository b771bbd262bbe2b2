// The put members of the refrigeration screens: compressor, condenser and air-handler inverter
// bypass toggles, the oil-failure reset, selections of rack, suction group, compressor and
// circuit for the screens that follow, the screen choices by the configuration of the selected
// rack or circuit, the rack alarm suspension, the limits the parameter table cannot express
// (ordered leak set-point pairs, leak zones of the circuit's detector, counts of light schedules
// and defrosts) and the bit-by-bit editing of a suction group's capacity patterns.
//
// Each compressor owns num_of_unld + 1 bits of a pattern word, in compressor order; its stages
// are a thermometer code (0 off, 1, 3, 7, 15, 31 for one to five stages running).
#include <cstdio>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/dim_index.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/audit.h"
#include "Mmi/dispatch.h"
#include "Mmi/editor.h"
#include "Mmi/history.h"
#include "Mmi/evaporator_list.h"
#include "Mmi/get/gets_rack.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/mmi_task.h"
#include "Mmi/msg_line.h"
#include "Mmi/put/put_family.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "alarms/alarms.h"
#include "ids/field_phrases.h"
#include "ids/message_phrases.h"
#include "ids/screens.h"
#include "kernel/countdown.h"
#include "kernel/timer.h"
#include "refrigeration/compressor_control.h"
#include "refrigeration/countdowns.h"
#include "refrigeration/water_cooled_condenser.h"
#include "text/phrases.h"

namespace {

constexpr int32_t OIL_RESETS_ALARM = 31;
constexpr int32_t CP_STATUS_CLEARED = 4;
constexpr int32_t OVERRIDE_FORCED_OFF = 3;
constexpr int32_t SUSPEND_ON = 3;
constexpr int32_t SUSPEND_OFF = 2;
constexpr int32_t MAX_PATTERN_STEPS = 80;
constexpr int32_t MAX_ANALOG_POINTS = 255;
constexpr int32_t OVERRIDE_MANUAL = 2;  // anlg_override_status of a point held by hand
constexpr int32_t STEPS_PER_PAGE = 7;
constexpr int LEAK_MESSAGE_SECONDS = 2;

int32_t& Sel(int dim) { return cur_dim.index[dim]; }
uint16_t& Link() { return global_v_fld->link; }
int32_t Get_sel(uint16_t pnum) { return Db_getval(pnum, DIMLIST, &cur_dim); }
void Put_sel(int32_t v, uint16_t pnum) { Gl_putval(v, pnum, DIMLIST, &cur_dim); }

void Toggle_sel(uint16_t pnum)
{
    Put_sel(Get_sel(pnum) == 0 ? 1 : 0, pnum);
    extra_refresh = REFRESH_REBUILD;
}

// The board point a point-reference parameter holds at the selection; 0 when none.
int32_t Point_of(uint16_t pnum)
{
    bp_addr a{};
    if (Bp_addr_get(&a, pnum, DIMLIST, &cur_dim) != AOK || a.type == BP_INVALID) return 0;
    return a.bpidx;
}

bool Suspension_dialog_open() { return Is_dialog(SCN_RACK_ALARM_SUSPEND_DIALOG); }

void Audit_suspension(uint16_t state)
{
    char id[32] = {};
    Db_gets(id, refr_racks_id, Sel(DIM_RK));
    char text[64];
    std::snprintf(text, sizeof text, "%s (%s)", Get_phrase(FPH_Suspend_Alarms), Get_phrase(state));
    Audit_action(FPH_Rack_fmt, id, text);
    audit_mode = 0;
}

// Stores the selected rack's suspension state and audits it (state: the phrase of the command).
// A store the database refuses is told as a failure and audited not at all.
bool Put_suspension(int32_t value, uint16_t state)
{
    if (Gl_putval(value, refr_rack_alarm_override, DIMLIST, &cur_dim) != AOK) {
        audit_mode = 0;
        Show_phrase_msg(MPH_Operation_Failed);
        Raise_refresh_mode(REFRESH_ALL);
        return false;
    }
    Raise_refresh_mode(REFRESH_REBUILD);
    Audit_suspension(state);
    return true;
}

// The next stage pattern of a compressor with n unloaders (thermometer codes); anything that
// is not one, and the full code, go back to off.
int32_t Next_stages(int32_t v, int32_t n)
{
    switch (v) {
    case 0: return 1;
    case 1: return n >= 1 ? 3 : 0;
    case 3: return n >= 2 ? 7 : 0;
    case 7: return n >= 3 ? 15 : 0;
    case 15: return n == 4 ? 31 : 0;
    default: return 0;
    }
}

struct leak_pair {
    uint16_t entered, other;
    bool entered_is_cutin;
    bool cutin_below;     // the shutdown pair: its cut-in lies below its cut-out
    uint16_t message;
};

const leak_pair LEAK_PAIRS[] = {
    {rfct_leak_shutd_cutin, rfct_leak_shutd_cutout, true, true, FPH_Invalid_Greater_than_cutout},
    {rfct_leak_shutd_cutout, rfct_leak_shutd_cutin, false, true, FPH_Invalid_Less_than_cutin},
    {rfct_leak_horn_cutin, rfct_leak_horn_cutout, true, false, FPH_Invalid_Less_than_cutout},
    {rfct_leak_strobe_cutin, rfct_leak_strobe_cutout, true, false, FPH_Invalid_Less_than_cutout},
    {glob_leak_alarm_cutin, glob_leak_alarm_cutout, true, false, FPH_Invalid_Less_than_cutout},
    {glob_leak_shunt_cutin, glob_leak_shunt_cutout, true, false, FPH_Invalid_Less_than_cutout},
    {rfct_leak_horn_cutout, rfct_leak_horn_cutin, false, false, FPH_Invalid_Greater_than_cutin},
    {rfct_leak_strobe_cutout, rfct_leak_strobe_cutin, false, false, FPH_Invalid_Greater_than_cutin},
    {glob_leak_alarm_cutout, glob_leak_alarm_cutin, false, false, FPH_Invalid_Greater_than_cutin},
    {glob_leak_shunt_cutout, glob_leak_shunt_cutin, false, false, FPH_Invalid_Greater_than_cutin},
};

}  // namespace

void Put_fan_monitoring()
{
    if (Db_getval(rfcd_air_paired_fans, Sel(DIM_RK)) != 0 || line_value.value != 1) {
        Put_mmi_fld_ignoring_override();
        return;
    }
    line_value.value = 2;
    Save_and_force();
}

void Set_cur_DIM_SG()
{
    if (line_value.value < 1 || line_value.value > 5) return;
    Sel(DIM_SG) = line_value.value;
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Suction_clear_bypass() { Toggle_sel(rfcp_clear_inv_bypass); }
void Condenser_clear_bypass() { Toggle_sel(rfcd_clear_inv_bypass); }
void HVAC_clear_bypass() { Toggle_sel(hvfn_clear_inv_bypass); }

void Clear_oil_failure()
{
    const int32_t sg = Sel(DIM_SG), cp = Sel(DIM_CP);
    const int32_t outp = Point_of(rfcp_outp);
    const bool maker_monitor = Oil_Copeland() != 0;
    const bool forced_off = outp > 0 && Db_getval(digi_override_status, BPINDEX, int(outp)) == OVERRIDE_FORCED_OFF;
    if (maker_monitor && !forced_off) {
        extra_refresh = REFRESH_REBUILD;
        return;
    }
    Put_sel(1, rfcp_clear_oil_lock);
    Put_sel(CP_STATUS_CLEARED, rfcp_status);
    if (outp > 0) Gl_putval(0, digi_override_status, BPINDEX, int(outp));
    if (maker_monitor) Put_sel(0, rfcp_cope_oil_shutdown);
    Put_sel(0, rfcp_num_of_oil_resets);
    // A compressor without an oil-reset output has nothing to switch off.
    if (Point_of(rfcp_oil_reset) > 0) Digi_value_put_unless_overridden(0, rfcp_oil_reset, DIMLIST, &cur_dim);
    if (sg >= 1 && sg <= REFR_MAX_GROUPS && cp >= 1 && cp <= REFR_MAX_COMPRESSORS) {
        refr_cd.compressor[sg - 1][cp - 1][CD_OIL_DELAY] = TIMER16_STOPPED;
        refr_cd.compressor[sg - 1][cp - 1][CD_OIL_RETEST] = TIMER16_STOPPED;
        Report_alarm(OIL_RESETS_ALARM, uint8_t(sg), uint8_t(cp), 0, 0);
    }
    extra_refresh = REFRESH_REBUILD;
}

void Put_rf52_num_of_lite_scheds()
{
    if (line_value.value < 12) Save_and_force();
}

void Put_single_comp_fld()
{
    const screen_field& f = *global_v_fld;
    Select_single_comp_rack(List_item_of(f.o));
    if (f.pnum == 0) return;
    switch (line_value.kind & 0xFF00) {
    case LINE_KIND_TEXT: {
        char text[LINE_VALUE_TEXT_SIZE];
        std::snprintf(text, sizeof text, "%s", line_value.text);
        if (f.b != 0) Gl_puts(text, f.pnum, int(f.b), DIMLIST, &cur_dim);
        else Gl_puts(text, f.pnum, DIMLIST, &cur_dim);
        return;
    }
    case LINE_KIND_INT:
        if (f.b != 0) Gl_putval(line_value.value, f.pnum, int(f.b), DIMLIST, &cur_dim);
        else Gl_putval(line_value.value, f.pnum, DIMLIST, &cur_dim);
        return;
    case LINE_KIND_FLOAT:
        if (f.b != 0) Gl_putfval_display(Line_value_float(), f.pnum, int(f.b), DIMLIST, &cur_dim);
        else Gl_putfval_display(Line_value_float(), f.pnum, DIMLIST, &cur_dim);
        return;
    default: return;
    }
}

void Set_single_comp_num()
{
    Select_single_comp_rack(List_item_of(global_v_fld->o));
    Sel(DIM_CT) = 1;
}

void Set_refrig_alarm_screen() { Link() = SCN_CONFIGURE_RACK_ALARMS; }

void Set_defrost_map_screen()
{
    if (Db_getval(refr_num_of_sctn_grps_per_rack, Sel(DIM_RK)) == 1) Link() = SCN_DEFROST_MAP;
}

void Set_case_loading_screen()
{
    if (Db_getval(refr_num_of_sctn_grps_per_rack, Sel(DIM_RK)) == 1) Link() = SCN_DYNAMIC_SUCTION_FLOAT;
}

void Change_defrost_sched_screen()
{
    const int32_t sg = Sel(DIM_SG);
    const int32_t ct = List_item_of(global_v_fld->o);
    Sel(DIM_CT) = ct;
    Sel(DIM_CA) = 1;
    current_evaporator = 0;
    const int32_t type = Db_getval(rfct_type, sg, ct);
    sel_list[0] = sel_list_entry{uint8_t(type), uint8_t(sg), uint8_t(ct), 1, 0};
    switch (type) {
    case 0: Link() = SCN_CKT_SCHD_SCRN; return;
    case 1: Link() = SCN_SUBC_STAT_SCRN; return;
    case 2: Link() = SCN_CASE_SCHD_SCRN; return;
    case 3: Link() = 0; return;
    case 4: Link() = SCN_BRVN_DEFROST_SCHED; return;
    case 5: Link() = SCN_JQV_DEFROST_SCHED; return;
    default: return;
    }
}

void Set_pattern()
{
    const int32_t sg = Sel(DIM_SG);
    const int32_t k = global_v_fld->o;
    const int32_t row = global_v_fld->row;
    const int32_t ncomp = Db_getval(rfcp_num_of_comp, sg);
    const int32_t p = (page_num - (ncomp + 3)) * STEPS_PER_PAGE + (row + 1) / 2 - 2;
    if (p == 1) {
        Show_phrase_centered(FPH_This_step_must_be_off);
        return;
    }
    if (Db_getval(refr_manual_patterns, sg) == 0) return;
    if (p < 1 || p > MAX_PATTERN_STEPS || k < 1 || k > ncomp) return;
    const int32_t n = Db_getval(rfcp_num_of_unld, sg, int(k));
    if (n < 0 || n > 4) return;
    int32_t b = 0;
    for (int32_t i = 1; i < k; ++i) b += Db_getval(rfcp_num_of_unld, sg, int(i)) + 1;
    if (b + n + 1 > 16) return;  // the compressor's bits lie past the pattern word
    const uint32_t mask = (1u << (n + 1)) - 1u;
    const uint32_t word = uint32_t(Db_getval(refr_rack_pattern2, sg, int(p))) & 0xFFFFu;
    const uint32_t v = (word >> b) & mask;
    const uint32_t next = uint32_t(Next_stages(int32_t(v), n));
    const uint32_t updated = ((word & ~(mask << b)) | (next << b)) & 0xFFFFu;
    Gl_putval(int32_t(updated), refr_rack_pattern2, sg, int(p));
    const int32_t bits = Db_getval(rfsg_point_count, sg);
    float capacity = 0;
    for (int32_t j = 0; j < bits && j < 16; ++j)
        if (updated & (1u << j)) capacity += Db_getfval(rfsg_point_capacity, sg, int(j + 1));
    Gl_putfval(capacity, rfsg_step_capacity2, sg, int(p));
    Raise_refresh_mode(REFRESH_CLEAR);
    Gl_putval(100, refr_rebuild_patterns);
}

void Set_num_lite_scheds()
{
    if (line_value.value != 0) {
        Put_mmi_fld();
        return;
    }
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Set_software_alarm_suspension()
{
    if (Suspension_dialog_open()) {
        if (line_value.value == SUSPEND_OFF || line_value.value == SUSPEND_ON)
            Put_sel(line_value.value, refr_rack_alarm_override);
    } else {
        Put_sel(line_value.value != 0 ? SUSPEND_ON : SUSPEND_OFF, rfct_soft_alarm_override);
    }
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Next_suction_group_overview()
{
    const int32_t g = Sel(DIM_SG) + 1;
    int32_t rack = 0;
    for (int32_t rk = 1; rk <= 5 && rack == 0; ++rk)
        for (int32_t i = 1; i <= 5; ++i)
            if (Db_getval(refr_sctn_grp_index, rk, int(i)) == g) {
                rack = rk;
                break;
            }
    Sel(DIM_RK) = rack != 0 ? rack : 1;
    Sel(DIM_SG) = rack != 0 ? g : 1;
    Sel(DIM_CP) = 1;
    Sel(DIM_CT) = 1;
    if (Db_getval(rfcd_cond_style, Sel(DIM_RK)) == 2) Link() = SCN_RACK_OVERVIEW_2;
    else if (Db_getval(rfcd_air_paired_fans, Sel(DIM_RK)) != 0) Link() = SCN_RACK_OVERVIEW_1;
    else Link() = SCN_RACK_OVERVIEW_3;
    put_screen_on_stack = 0;
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Limit_num_of_defrost()
{
    if (line_value.value >= 0 && line_value.value < 7) Put_sel(line_value.value, rfdm_num_of_defr);
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Put_non_inv_cond_target_ctrl()
{
    Gl_putval(line_value.value == 1 ? 1 : 3, rfcd_target_mode, Sel(DIM_RK));
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Save_rack_label()
{
    unsigned char& c = reinterpret_cast<unsigned char&>(line_value.text[0]);
    const bool upper = c >= 'A' && c <= 'Z';
    const bool digit = c >= '0' && c <= '9';
    // Only a lower-case letter is raised: other characters keep their code.
    if (!upper && !digit && c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 32);
    Save_and_force();
}

void Popup_rack_alarm_suspension() { Open_dialog(Get_screen_rec(SCN_RACK_ALARM_SUSPEND_DIALOG), 2); }

void Start_rack_alarm_suspension()
{
    Put_suspension(SUSPEND_ON, FPH_Start);
}

void Stop_rack_alarm_suspension()
{
    if (!Put_suspension(SUSPEND_OFF, FPH_Stop)) return;
    keyboard_disabled = 1;
    Start_timer(mmi_timer_close_dlg_id, 1);
    Start_timer(mmi_timer_key_enable_id, 10);
}

void Set_circuit_leak()
{
    const screen_field& f = *global_v_fld;
    if (f.pnum != 0 && line_value.value == Db_getval(f.pnum, DIMLIST, &cur_dim)) return;
    Put_mmi_fld();
    Sel(DIM_LEAK) = line_value.value;
    Put_sel(0, rfct_leak_zone_monitor);
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Set_circuit_leak_zone()
{
    const int32_t d = Get_sel(rfct_leak_monitor);
    const int32_t zone = line_value.value;
    // A circuit without a detector (0) takes zone 0 only: the zone table has no row 0. A zone
    // the detector does not monitor is refused in words.
    if (zone == 0 || (d >= 1 && zone >= 1 && zone <= 16 && Db_getval(glob_leak_monitor_zone, int(d), int(zone)) != 0))
        Put_mmi_fld();
    else
        Refuse_entry();
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Set_rack_alarm_suspend_time()
{
    Put_sel(line_value.value, refr_rack_alarm_duration);
    if (Db_getval(refr_rack_alarm_override, Sel(DIM_RK)) != 0) Put_sel(SUSPEND_ON, refr_rack_alarm_override);
}

void Put_leak_setpoint()
{
    const uint16_t pnum = global_v_fld->pnum;
    for (const leak_pair& lp : LEAK_PAIRS) {
        if (lp.entered != pnum) continue;
        const float v = Line_value_float();
        const float other = (line_value.kind & 0xFF00) == LINE_KIND_FLOAT ? Db_getfval(lp.other, DIMLIST, &cur_dim)
                                                                           : float(Get_sel(lp.other));
        const float entered = (line_value.kind & 0xFF00) == LINE_KIND_FLOAT ? v : float(line_value.value);
        const bool refused = lp.cutin_below ? (lp.entered_is_cutin ? entered >= other : entered <= other)
                                            : (lp.entered_is_cutin ? entered <= other : entered >= other);
        if (refused) {
            Show_phrase_for(lp.message, LEAK_MESSAGE_SECONDS);
            Raise_refresh_mode(REFRESH_CLEAR);
            return;
        }
        break;
    }
    Put_mmi_fld();
}

namespace {
// The valve's auto/manual choice: Manual (1) holds the board point the reference parameter
// holds at the selection (override status 2, the control then drives it with its manual
// value), anything else hands it back; the line's own parameter keeps the choice.
void Auto_man_state(uint16_t point_pnum)
{
    const int32_t point = Get_sel(point_pnum);
    if (point >= 1 && point <= MAX_ANALOG_POINTS)
        Gl_putval(line_value.value == 1 ? OVERRIDE_MANUAL : 0, anlg_override_status, BPINDEX, int(point));
    Put_mmi_fld();
}
}  // namespace

void Set_eepr_auto_man_state() { Auto_man_state(rfct_temp_cntl_vo); }
void Set_WCC_VO_auto_man_state() { Auto_man_state(rfcd_wcc_temp_valve); }
void Clear_WCC_pump_switch() { Wcc_pump_reset(uint8_t(Sel(DIM_RK))); }
