// The rack screens' value functions: compressors, unloaders and condenser fans as icons that
// animate while they run, the capacity patterns of a suction group as rows of on and off icons
// (live outputs on the status screens; on the two pattern screens the pattern a line's row and
// the page select), the suction target and temperature as saturation temperatures, and the
// set points that follow the condenser's control sensor.
//
// The pattern screens lay seven (Capacity Patterns, the pages after the compressor pages) or
// four (group 4, number 5) patterns on a page; the row arithmetic below fits their line tables.
#include "Mmi/get/gets_rack.h"

#include <cstdio>
#include <cstring>

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/get/gets_generic.h"
#include "Mmi/graphs.h"
#include "Mmi/icons.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/moi.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "ids/screens.h"
#include "kernel/refrigerant.h"
#include "text/phrases.h"

bool On_capacity_pattern_pages() { return current_screen_id == SCN_CAPACITY_PATTERNS; }

namespace {

constexpr int PATTERN_BITS = 16;
constexpr int MAX_COMPRESSORS = 9;
constexpr int ROW_BEFORE = 17;         // the line of the pattern before the running one
constexpr int ROW_BEFORE_LOWER = 18;   // its unloader line
constexpr uint16_t NO_FUNC = FIRST_VIF + 1;
constexpr int32_t STORED_TEMP_UNIT = 3;  // degrees F

enum class pattern_screen { none, seven_a_page, four_a_page };

pattern_screen Shown_pattern_screen()
{
    if (current_screen == nullptr) return pattern_screen::none;
    if (On_capacity_pattern_pages()) return pattern_screen::seven_a_page;
    if (current_screen->group == 4 && current_screen->number == 5) return pattern_screen::four_a_page;
    return pattern_screen::none;
}

int Current_sg() { return int(cur_dim.index[DIM_SG]); }
int Current_rack() { return int(cur_dim.index[DIM_RK]); }

// Word `pattern` of the suction group's automatic (1) or manual (2) patterns; 0 outside the
// pattern table.
uint16_t Pattern_word(uint16_t table, int pattern)
{
    uint16_t w = 0;
    if (pattern < 1 || Db_getw(&w, table, Current_sg(), pattern) != AOK) return 0;
    return w;
}

// The pattern table the seven-a-page screen shows: automatic while its condition says so.
uint16_t Shown_pattern_table()
{
    return Show_auto_patterns() != 0 ? refr_rack_pattern1 : refr_rack_pattern2;
}

int Compressor_count() { return Db_getval(rfcp_num_of_comp, Current_sg()); }

// The running automatic pattern's neighbour: the one before on the given rows, else the one
// after; never below pattern 1.
int Neighbour_pattern(bool before)
{
    const int running = Db_getval(refr_rack_pattern1_index, Current_sg());
    const int n = before ? running - 1 : running + 1;
    return n < 1 ? 1 : n;
}

// Keeps the kind the dispatcher chose for a graphic line while a member reads a value.
void Restore_kind(uint32_t kind)
{
    line_value.kind = kind;
}

float To_display_temp(float fahrenheit)
{
    if (Db_getval(syst_mmiunits_temp) == STORED_TEMP_UNIT) return fahrenheit;
    return (fahrenheit - 32.0f) / 1.8f;
}

// State of unloader u of compressor comp: a pattern bit on the pattern screens (pattern number
// from the line's b and the page), the unloader output elsewhere.
bool Unloader_state(int comp, int u)
{
    const int bit = Pattern_first_bit(Current_sg(), comp) + u;
    const int b = global_v_fld->b;
    switch (Shown_pattern_screen()) {
    case pattern_screen::seven_a_page:
        return Pattern_bit(Pattern_word(Shown_pattern_table(), 7 * page_num + b - 7 * Compressor_count() - 20), bit);
    case pattern_screen::four_a_page:
        return Pattern_bit(Pattern_word(refr_rack_pattern1, b + 4 * page_num - 11), bit);
    case pattern_screen::none:
        break;
    }
    uint8_t v = 0;
    return Db_agetb(&v, digi_current_value, rfcp_unld, Current_sg(), comp, u) != 0 && v != 0;
}

bool Unloader_state_in_neighbour(int comp, int u)
{
    const int row = global_v_fld->row;
    const int pattern = Neighbour_pattern(row == ROW_BEFORE || row == ROW_BEFORE_LOWER);
    return Pattern_bit(Pattern_word(refr_rack_pattern1, pattern), Pattern_first_bit(Current_sg(), comp) + u);
}

// Icon of unloaders a and a + 1 of compressor o; the line goes for good when the compressor
// has fewer than a unloaders.
void Unloader_icon(int a, bool (*state)(int, int))
{
    screen_field* f = global_v_fld;
    const int comp = f->o;
    const int m = Db_getval(rfcp_num_of_unld, Current_sg(), comp);
    line_value.value = 0;
    if (m < a) {
        f->vif = NO_FUNC;
        f->object = 0;
        return;
    }
    const bool lower = state(comp, a);
    if (m == a) {
        f->object = lower ? ICO_ONE_ON : ICO_ONE_OFF;
        return;
    }
    const bool upper = state(comp, a + 1);
    f->object = lower ? (upper ? ICO_TWO_ON_ON : ICO_TWO_ON_OFF) : (upper ? ICO_TWO_OFF_ON : ICO_TWO_OFF_OFF);
}

// Replaces the line's parameter by `replacement` when `when` holds, then reads the line.
void Set_point_value(bool when, uint16_t replacement)
{
    if (when) global_v_fld->pnum = replacement;
    Get_mmi_fld();
}

bool Disch_psi_control() { return Cond_ctrl_sens_disch_psi() != 0; }

}  // namespace

// ---- shared ----

int32_t Animated_frame(uint16_t icon)
{
    const icon_rec* r = Get_icon_rec(icon);
    if (r == nullptr || r->frames == 0) return 0;
    return Db_getval(syst_current_min_sec) % r->frames;
}

int Pattern_first_bit(int sg, int comp)
{
    int bit = 0;
    for (int c = 1; c < comp && c <= MAX_COMPRESSORS; ++c) bit += Db_getval(rfcp_num_of_unld, sg, c) + 1;
    return bit;
}

bool Pattern_bit(uint16_t word, int bit)
{
    return bit >= 0 && bit < PATTERN_BITS && ((word >> bit) & 1U) != 0;
}

// ---- icons ----

void Animate_icon()
{
    line_value.value = Animated_frame(global_v_fld->object);
}

void Animate_icon_if_on()
{
    const screen_field* f = global_v_fld;
    const int bit = Pattern_first_bit(Current_sg(), f->o);
    const int row_pair = (f->row + 1) / 2;
    switch (Shown_pattern_screen()) {
    case pattern_screen::seven_a_page: {
        const int pattern = row_pair + 7 * page_num - 7 * Compressor_count() - 23;
        line_value.value = Pattern_bit(Pattern_word(Shown_pattern_table(), pattern), bit) ? 1 : 0;
        return;
    }
    case pattern_screen::four_a_page: {
        const int pattern = (f->row + 1) / 3 + 4 * page_num - 14;
        line_value.value = Pattern_bit(Pattern_word(refr_rack_pattern1, pattern), bit) ? 1 : 0;
        return;
    }
    case pattern_screen::none:
        break;
    }
    const uint32_t kind = line_value.kind;
    Get_mmi_fld();
    Restore_kind(kind);
    if (line_value.value != 0) line_value.value = Animated_frame(f->object);
}

void Animate_icon_pattern()
{
    const screen_field* f = global_v_fld;
    const int pattern = Neighbour_pattern(f->row == ROW_BEFORE);
    line_value.value = Pattern_bit(Pattern_word(refr_rack_pattern1, pattern), Pattern_first_bit(Current_sg(), f->o)) ? 1 : 0;
}

void Animate_evap_cond_fan_icon()
{
    const screen_field* f = global_v_fld;
    uint8_t v = 0;
    bool read = Db_cgetb(&v, digi_current_value, rfcd_fan_inp, Current_rack(), int(f->o)) != 0;
    if (!read) read = Db_agetb(&v, digi_current_value, rfcd_fan_outp, Current_rack(), int(f->o)) != 0;
    line_value.value = read && v != 0 ? Animated_frame(f->object) : 0;
}

void Get_bottom_unloader_icon() { Unloader_icon(1, Unloader_state); }
void Get_top_unloader_icon() { Unloader_icon(3, Unloader_state); }
void Get_bottom_unloader_icon_patt() { Unloader_icon(1, Unloader_state_in_neighbour); }
void Get_top_unloader_icon_patt() { Unloader_icon(3, Unloader_state_in_neighbour); }

// ---- texts ----

void Target_psi_or_deg_F()
{
    const int type = Db_getval(rfcd_cntl_sensor_type, Current_rack());
    if (type == 1 || type == 4)
        Get_press_symbol();
    else
        Get_temp_symbol();
}

void Get_comp_num_in_string()
{
    std::snprintf(line_value.text, sizeof line_value.text, "%d", Current_rack());
}

void Get_compressor_num_in_string()
{
    std::snprintf(line_value.text, sizeof line_value.text, "%s", Get_phrase(global_v_fld->object));
    char* x = std::strchr(line_value.text, 'X');
    if (x != nullptr) *x = char('0' + page_num);
}

void Get_digital_state()
{
    Get_mmi_fld();
    const screen_field* f = global_v_fld;
    if (f->b == 0) return;
    // The override state of the same point, read with the line's own index arguments.
    uint8_t overridden = 0;
    Db_getb(&overridden, digi_override_status, int(f->b), DIMLIST_OVERRIDE, &cur_dim, Line_item());
    if (overridden != 0) line_value.value += 2;
}

// ---- set points that follow the condenser's control sensor ----

void Get_cutIn_value() { Set_point_value(!Disch_psi_control(), rfcd_fan_ci_sp_dleg); }
void Get_cutOut_value() { Set_point_value(!Disch_psi_control(), rfcd_fan_co_sp_dleg); }
void Get_evap_fan_cutIn_value() { Set_point_value(Disch_psi_control(), rfcd_fan_ci_sp); }
void Get_evap_fan_cutOut_value() { Set_point_value(Disch_psi_control(), rfcd_fan_co_sp); }
void Get_evap_pump_cutIn_value() { Set_point_value(Disch_psi_control(), rfcd_evap_pump_ci_sp); }
void Get_evap_pump_cutOut_value() { Set_point_value(Disch_psi_control(), rfcd_evap_pump_co_sp); }
void Get_evap_louver_cutIn_value() { Set_point_value(Disch_psi_control(), rfcd_evap_louver_ci_sp); }
void Get_evap_louver_cutOut_value() { Set_point_value(Disch_psi_control(), rfcd_evap_louver_co_sp); }

// ---- suction as saturation temperatures ----

void Get_suct_target_as_temp()
{
    float psi = 0;
    Db_getf(&psi, rfsg_target_psi, Current_sg());
    const int refrigerant = Db_getval(refr_refrigerant, Current_rack());
    Set_line_value_float(To_display_temp(Temp_from_psig(refrigerant, psi)));
}

void Get_act_or_conv_suct_temp()
{
    const int sg = Current_sg();
    float v = 0;
    if (Db_getval(rfsg_mntr_sctn_temp_enabl, sg) != 0 &&
        Db_cgetf(&v, anlg_current_value, rfsg_current_sctn_temp, sg) != 0) {
        Set_line_value_float(To_display_temp(v));
        return;
    }
    if (Db_cgetf(&v, anlg_current_value, rfsg_sctn_psi, sg) != 0) {
        Set_line_value_float(To_display_temp(Temp_from_psig(Db_getval(refr_refrigerant, Current_rack()), v)));
        return;
    }
    Set_line_value_float(0);
}

// The neutral-zone graph of the selected suction group, drawn in the field.
void Get_neutral_zone_graph() { Draw_neutral_zone_graph(cur_dim.index[DIM_SG]); }
