// Values of rack, circuit, case-controller and site screens that are chosen or composed from
// several parameters: the coordinated defrost time, the target and range a dual-temperature
// circuit uses now, the liquid level, capacity patterns, desuperheating, the discharge pressure
// of a two-stage rack, the HVAC bypass damper, leak detection, the sensor lines of a case
// controller, the condenser target with its hot-gas and heat-reclaim offsets, and the start
// screen.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/formats.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "Mmi/history.h"
#include "Mmi/dispatch.h"
#include "Mmi/get/gets_generic.h"
#include "Mmi/get/gets_rack.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "control/analog_inputs.h"
#include "ids/field_phrases.h"
#include "ids/screens.h"
#include "refrigeration/compressor_status.h"
#include "refrigeration/refr_task.h"
#include "text/phrases.h"

namespace {

constexpr int PRESSURE_FORMAT = 17, TEMPERATURE_FORMAT = 18;
constexpr int RACKS = 5;
constexpr int LINE_WIDTH = 40;
// Pattern screens: three pages before the patterns; five markers and four numbers a page.
constexpr int PATTERN_BASE_PAGE = 3, MARKERS_PER_PAGE = 5, NUMBERS_PER_PAGE = 4;
// The capacity pattern pages follow the compressor pages and the two pages after them, seven
// steps a page.
constexpr int STEPS_PER_PAGE = 7;
constexpr int DESUPER_SENSORS = 3;
constexpr int LEAK_BY_ZONES = 1;

int Line_o() { return int(global_v_fld->o); }
int Current(int dim) { return int(cur_dim.index[dim]); }
int32_t At_selection(uint16_t pnum) { return Db_getval(pnum, DIMLIST, &cur_dim); }

void Text_value(const char* text) { Set_line_value_text(text); }

void Float_value(float v, int32_t minimum)
{
    Set_line_value_float(v);
    line_value.kind = LINE_KIND_FLOAT;
    line_value.minimum = minimum;
}

void Int_value(int32_t v)
{
    line_value.kind = LINE_KIND_INT;
    line_value.minimum = 0;
    line_value.value = v;
}

// True for a parameter of one element per board point (a point's value): a line shows it for
// the point that the line's b refers to.
bool Reads_through_reference(uint16_t pnum)
{
    const int i = Db_pidx(pnum);
    return i >= 0 && pdef[i].obj_class == OBJ_BP_INDEXED;
}

// Whether a digital point reference of the selection (or at idx) is configured and reads on.
template <class... I>
bool Reads_on(uint16_t ref, I... idx)
{
    uint8_t v = 0;
    return Db_cgetb(&v, digi_current_value, ref, idx...) != 0 && v != 0;
}

// The line's parameter swapped for alt while the circuit runs on its second temperature.
void Dual_temperature_fld(uint16_t normal, uint16_t alt)
{
    const bool dual = At_selection(rfct_dual_temp_enable) != 0 && Reads_on(rfct_dual_temp, DIMLIST, &cur_dim);
    global_v_fld->pnum = dual ? alt : normal;
    Get_mmi_fld();
}

// "ppm" after a whole number.
void Ppm_text(int32_t v)
{
    char text[LINE_VALUE_TEXT_SIZE];
    std::snprintf(text, sizeof text, "%d%s", int(v), Get_phrase(FPH_ppm));
    Text_value(text);
}

// The offset parameter of the rack's condenser target while hot gas or heat reclaim runs
// (heat reclaim only while the outside air is not above its lock); 0 for none.
uint16_t Condenser_offset(int rack, int sensor_type)
{
    const bool by_pressure = sensor_type != 0;
    if (Db_getval(rfcd_enable_hotgas_target, rack) != 0 && Reads_on(rfct_defr_mast_hot_gas_vlv, rack))
        return by_pressure ? rfcd_hotgas_target_offset : rfcd_hotgas_target_offset_t;
    if (Db_getval(rfcd_enable_htrclm_target, rack) != 0 && Reads_on(rfhr_outp, rack, 1)) {
        float outside = 0, lock = 0;
        if (Db_cgetf(&outside, anlg_current_value, glob_outside_air_temp) == 0) outside = 0;
        Db_getf(&lock, rfcd_htrclm_offset_amb_lock, rack);
        if (outside > lock) return 0;
        return by_pressure ? rfcd_htrclm_target_offset : rfcd_htrclm_target_offset_t;
    }
    return 0;
}

// One sensor line of a case controller: label, ":" at column 9 and the value from column 10.
void Sensor_line(char* text, const char* label, uint16_t value_pnum)
{
    std::memcpy(text, label, std::min<size_t>(std::strlen(label), LINE_WIDTH));
    Get_float_fld(value_pnum, DIMLIST, &cur_dim);
    const float v = Line_value_float();
    text[9] = ':';
    char value[16];
    const int n = std::snprintf(value, sizeof value, "%5.1f", double(v));
    std::memcpy(text + 10, value, std::min(n, LINE_WIDTH - 10));
}

// The label of the liquid-in or gas-out sensor of a 524 by its naming kind.
void Sensor_label(char* out, uint16_t user_name, uint16_t phrase)
{
    out[0] = 0;
    if (At_selection(rf52_sensor_name_type) == 2) Db_gets(out, user_name, DIMLIST, &cur_dim);
    if (out[0] == 0) std::snprintf(out, LINE_VALUE_TEXT_SIZE, "%s", Get_phrase(phrase));
}

}  // namespace

void Get_coordinated_time()
{
    if (!Coordinated_def_and_def_ctrl()) return Get_mmi_arr_fld();
    Int_value(Db_getval(syst_current_time));
}

void Get_target_or_alt_target_temp() { Dual_temperature_fld(rfct_target_temp, rfct_alt_target_temp); }
void Get_range_or_alt_range_temp() { Dual_temperature_fld(rfct_temp_range, rfct_alt_temp_range); }

// A liquid level switch reads "Low" or "OK"; a level sensor its percentage.
void Get_liq_lev_sensor_value()
{
    if (At_selection(rfsu_mntr_liq_lvl_type) != 0) {
        const bool low = Reads_on(rfsu_liq_lvl_digi_inp, DIMLIST, &cur_dim);
        return Text_value(Get_phrase(low ? FPH_Low : FPH_OK));
    }
    Get_mmi_fld();
    char text[LINE_VALUE_TEXT_SIZE];
    std::snprintf(text, sizeof text, "%6.1f %%", double(Line_value_float()));
    Text_value(text);
}

namespace {

// The page the patterns start on and the lines a page of the pattern screens.
int Pattern_base_page() { return On_capacity_pattern_pages() ? At_selection(rfcp_num_of_comp) + 3 : PATTERN_BASE_PAGE; }

}  // namespace

// "*" on the line of the running pattern. On the capacity pattern pages that is the step whose
// number, compressor icons and capacity the line's rows show (the running index names that
// step's pattern word); the four-a-page screens count their marker lines one ahead.
void Get_pattern_index_marker()
{
    const bool steps = On_capacity_pattern_pages();
    const int per_page = steps ? STEPS_PER_PAGE : MARKERS_PER_PAGE;
    const int pattern = Line_o() + (page_num - Pattern_base_page()) * per_page + (steps ? 0 : 1);
    Text_value(pattern >= 1 && At_selection(refr_rack_pattern1_index) == pattern ? "*" : " ");
}

// The line's own phrase printed with the number of the pattern it shows; nothing on a page
// before the patterns.
void Get_pattern_index_num()
{
    const int per_page = On_capacity_pattern_pages() ? STEPS_PER_PAGE : NUMBERS_PER_PAGE;
    const int n = Line_o() + (page_num - Pattern_base_page()) * per_page;
    if (n < 1) return Text_value("");
    Int_value(n);
    Print_line_value(global_v_fld->object);
    line_value.kind = LINE_KIND_TEXT;
}

// The running pattern's capacity; on the capacity pattern pages the capacity of the step whose
// two rows hold the line (the same step the compressor icons of those rows show), from the
// manual patterns while the group uses them.
void Get_pattern_step_capacity()
{
    int i = int(At_selection(refr_rack_pattern1_index));
    uint16_t pnum = rfsg_step_capacity;
    if (On_capacity_pattern_pages()) {
        i = (page_num - Pattern_base_page()) * STEPS_PER_PAGE + (int(global_v_fld->row) + 1) / 2 - 2;
        if (Manual_patterns()) pnum = rfsg_step_capacity2;
    }
    float v = 0;
    if (i >= 1) Db_getf(&v, pnum, Current(DIM_SG), i);
    Float_value(v, 0);
}

void Get_desuper_temp()
{
    if (At_selection(rfsg_control_despht) == 0) return Get_mmi_fld();
    const int s = int(At_selection(rfsg_despht_sensor));
    const uint16_t sensor = s == 1 ? rfsg_despht_out : s == 2 ? rfsg_current_sctn_temp : rfsg_despht_in;
    float v = 0;
    Db_cgetf(&v, anlg_current_value, sensor, DIMLIST, &cur_dim);
    Float_value(Fmt_to_display(v, TEMPERATURE_FORMAT), LINE_MIN_SIGNED_FLOAT);
}

// The name of the sensor desuperheating follows; a setting out of range is put back to the
// inlet sensor of the current group.
void Get_desuper_sensor_name()
{
    static constexpr uint16_t SENSORS[DESUPER_SENSORS] = {rfsg_despht_in, rfsg_despht_out, rfsg_current_sctn_temp};
    int s = int(At_selection(rfsg_despht_sensor));
    if (s < 0 || s >= DESUPER_SENSORS) {
        s = 0;
        Gl_putval(0, rfsg_despht_sensor, Current(DIM_SG));
    }
    char name[LINE_VALUE_TEXT_SIZE] = "";
    const uint8_t bp = Db_checkbp(SENSORS[s], DIMLIST, &cur_dim);
    if (bp) Db_gets(name, anlg_name, BPINDEX, int(bp));
    // A sensor without an address (or a name) is named by its use.
    static constexpr uint16_t USES[DESUPER_SENSORS] = {FPH_Desuper_In, FPH_Desuper_Out, FPH_Suction_Temp};
    if (name[0] == 0) std::snprintf(name, sizeof name, "%s", Get_phrase(USES[s]));
    Int_value(s);
    std::snprintf(line_value.text, LINE_VALUE_TEXT_SIZE, "%s", name);
}

// On a two-stage rack the low stage discharges into the high stage's suction.
void Get_discharge_psi()
{
    const int rack = Current(DIM_RK);
    float v = 0;
    if (Db_getval(refr_two_stage_cntl_enabl, rack) == 0) {
        // The line's own point; a rack without a discharge sensor shows 0, as the stages' reads
        // below do, instead of reading a point that is not there on every draw.
        const screen_field& f = *global_v_fld;
        if (f.b != 0 && Reads_through_reference(f.pnum) && Db_checkbp(f.b, DIMLIST, &cur_dim) == 0)
            return Float_value(0, LINE_MIN_SIGNED_FLOAT);
        return Get_mmi_fld();
    }
    const int g1 = int(Db_getval(refr_sctn_grp_index, rack, 1));
    const int g2 = int(Db_getval(refr_sctn_grp_index, rack, 2));
    const int low = Db_getval(rfsg_low_side, g1) != 0 ? g1 : g2;
    const int high = low == g1 ? g2 : g1;
    if (Current(DIM_SG) == low) Db_cgetf(&v, anlg_current_value, rfsg_sctn_psi, high);
    else Db_cgetf(&v, anlg_current_value, rfcd_dsch_psi, rack);
    Float_value(Fmt_to_display(v, PRESSURE_FORMAT), LINE_MIN_SIGNED_FLOAT);
}

// What the selected suction group's control does, in the words of its status. A group whose
// suction pressure sensor has no address cannot control (its compressors stay off) and says so
// first; one whose sensor reads no value holds its capacity and names the failure; while the
// refrigeration task does not run, the status is not being kept and the line says that.
void Get_suction_group_status()
{
    static const uint16_t words[SCTN_STATUS_COUNT] = {
        FPH_Maintaining_Capacity, FPH_Increasing_Capacity, FPH_Decreasing_Capacity,
        FPH_Unloading_on_hi_disch, FPH_Shutdown_On_Error,  FPH_System_Pumpdown,
        FPH_Charging_system,       FPH_System_Satisfied,   FPH_Start_Up,
        FPH_Shutdown_Lo_Suct,      FPH_Shutdown_Hi_Disch,  FPH_Shutdown_On_Phase,
        FPH_Shutdown_by_high_side, FPH_Shutdown_on_OI_Calc,
    };
    const int group = Current(DIM_SG);
    const uint8_t sensor = Db_checkbp(rfsg_sctn_psi, group);
    float psi = 0;
    const int32_t status = Db_getval(rfsg_algo_sctn_status, group);
    uint16_t word = 0;
    if (sensor == 0) word = FPH_No_Suction_Sensor;
    else if (init_message_count != REFR_RUNNING) word = FPH_Not_Running;
    else if (!Analog_input_value(sensor, &psi)) word = FPH_Sensor_Fail;
    else if (status >= 0 && status < SCTN_STATUS_COUNT) word = words[status];
    Text_value(word != 0 ? Get_phrase(word) : "");
}

void Get_damper_status()
{
    float v = 0;
    if (Db_cgetf(&v, anlg_current_value, hvac_bypass_damper, DIMLIST, &cur_dim) == 0) return Text_value("");
    char text[LINE_VALUE_TEXT_SIZE];
    std::snprintf(text, sizeof text, "%-8.8s:%5.1fV", Get_phrase(FPH_Damper), double(v));
    Text_value(text);
}

// A leak detector's reading shown in whole tenths, rounded half away from zero, with "ppm": on
// the status list the detector of the line, elsewhere the selected one.
void Get_leakage()
{
    float x = 0;
    if (current_screen_id == SCN_LEAK_DETECTOR_STATUS && global_v_fld)
        Db_cgetf(&x, anlg_current_value, glob_leak_detect, int(global_v_fld->o));
    else
        Db_cgetf(&x, anlg_current_value, glob_leak_detect, DIMLIST, &cur_dim);
    Ppm_text(int32_t((x < 0 ? x - 0.05f : x + 0.05f) * 10.0f));
}

void Get_evap_leakage()
{
    const int a = int(At_selection(rfct_leak_monitor));
    if (a < 1) return Ppm_text(0);
    int32_t value = 0;
    if (Db_getval(glob_leak_type, a) == LEAK_BY_ZONES) {
        const int z = int(At_selection(rfct_leak_zone_monitor));
        if (z != 0) value = Db_getval(glob_leak_zone_ppm, a, z);
    } else {
        float x = 0;
        Db_cgetf(&x, anlg_current_value, glob_leak_detect, a);
        value = int32_t(x * 10.0f);
    }
    Ppm_text(value);
}

void Get_OVL_sensor_name_and_value()
{
    char text[LINE_VALUE_TEXT_SIZE];
    std::memset(text, ' ', LINE_WIDTH);
    text[LINE_WIDTH] = 0;
    const int o = Line_o();
    // No circuit chosen: no controller to describe.
    if (Current(DIM_SG) < 1 || Current(DIM_CT) < 1) {
        Reset_line_value();
        return Text_value(text);
    }
    const bool model_524 = Case_controller_524() != 0;
    if (model_524 && Is_TZB()) {
        const int node = int(At_selection(rf52_addr));
        const bool versioned = node > 0 && Db_getval(octl_qrc524_ver, BPINDEX, node) != 0;
        const uint16_t first = versioned ? wk52_reg_liquid_temp : wk52_reg_case_temp;
        const uint16_t second = versioned ? wk52_reg_gas_temp : wk52_reg_liquid_temp;
        const uint16_t third = versioned ? wk52_reg_case_temp : wk52_reg_gas_temp;
        if (o == 1) Sensor_line(text, Get_phrase(FPH_Disch_A), first);
        if (o == 2 && Display_second_sensor_data()) Sensor_line(text, Get_phrase(FPH_Disch_B), second);
        if (o == 3 && Display_third_sensor_data()) Sensor_line(text, Get_phrase(FPH_Disch_C), third);
    } else if (model_524) {
        char label[LINE_VALUE_TEXT_SIZE];
        if (o == 2) {
            Sensor_label(label, rf52_ud_liq_in_name, FPH_Liquid_in);
            Sensor_line(text, label, wk52_reg_liquid_temp);
        } else if (o == 3) {
            Sensor_label(label, rf52_ud_gas_out_name, FPH_Gas_out);
            Sensor_line(text, label, wk52_reg_gas_temp);
        } else if (o == 4) {
            Sensor_line(text, Get_phrase(FPH_Suprht), wk52_reg_spht_temp);
        } else if (o == 5) {
            Sensor_line(text, Get_phrase(FPH_ShtRef), wk52_intl_sht_ref_temp);
        }
    }
    if (Case_controller_521() && o >= 2 && o <= 5) {
        static constexpr struct {
            uint16_t label, value;
        } LINES_521[] = {{FPH_Liquid_in, wk52_reg_liquid_temp},
                         {FPH_Gas_out, wk52_reg_gas_temp},
                         {FPH_Suprht, wk52_reg_spht_temp},
                         {FPH_ShtRef, wk52_intl_sht_ref_temp}};
        std::memset(text, ' ', LINE_WIDTH);
        Sensor_line(text, Get_phrase(LINES_521[o - 2].label), LINES_521[o - 2].value);
    }
    Reset_line_value();
    Text_value(text);
}

// The rack's condenser target, raised by the hot-gas or heat-reclaim offset while either runs.
void Get_condenser_target()
{
    const int rack = Current(DIM_RK);
    Get_mmi_fld();
    const int s = int(Db_getval(rfcd_cntl_sensor_type, rack));
    if (s == 0 || s == 2 || s == 3) Get_float_fld(rfcd_target_temp, rack);
    if (s == 2 || s == 3) return;
    const uint16_t offset = Condenser_offset(rack, s);
    if (offset == 0) return;
    const line_value_rec target = line_value;
    Get_float_fld(offset, rack);
    const float added = Line_value_float();
    line_value = target;
    Set_line_value_float(Line_value_float() + added);
}

void Get_condenser_name()
{
    Get_formatted_string();
    global_v_fld->width = uint8_t(std::strlen(line_value.text));
}

void Get_alt_cond_status()
{
    const int rack = Current(DIM_RK);
    uint16_t phrase = FPH_BLANK;
    if (Db_getval(rfcd_enable_hotgas_target, rack) != 0 && Reads_on(rfct_defr_mast_hot_gas_vlv, rack))
        phrase = FPH_Hot_gas_defrost;
    else if (Db_getval(rfcd_enable_htrclm_target, rack) != 0 && Reads_on(rfhr_outp, rack, 1))
        phrase = FPH_Heat_reclaim_active;
    Text_value(Get_phrase(phrase));
}

// The screen shown at start: a fixed screen, or from 7 on a suction group counted over the
// existing racks in order (`Start_screen_group`, as the line's list and the Home key count).
void Get_start_screen()
{
    static constexpr uint16_t FIXED[] = {FPH_Main_Menu, FPH_HVAC,   FPH_Lighting,  FPH_List_Points,
                                         FPH_Evap_Overview, FPH_Alarms, FPH_User_Screen};
    const int s = int(Db_getval(syst_main_screen));
    Int_value(s);
    line_value.text[0] = 0;
    if (s >= 0 && s < int(std::size(FIXED))) {
        std::snprintf(line_value.text, LINE_VALUE_TEXT_SIZE, "%s", Get_phrase(FIXED[s]));
        return;
    }
    if (const int group = Start_screen_group(s)) {
        char name[LINE_VALUE_TEXT_SIZE] = "";
        Db_gets(name, rfsg_name, group);
        std::snprintf(line_value.text, LINE_VALUE_TEXT_SIZE, "%s", name);
    }
}
