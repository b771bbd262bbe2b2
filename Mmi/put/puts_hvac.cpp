// Put functions of the HVAC unit screens: the unit's settings with their cross-checks (stage
// counts, precooling coils, sensor-input types, damper lock-outs, night setback), and the
// rooftop controller (RTC) of the selected unit (cur_dim AH): its settings mirrored into the
// unit's HVAC settings, its manual overrides of relay outputs, on/off inputs and sensor inputs,
// sensor calibration, and the clearing of its fan lock-out and filter timers.
//
// The controller's override words: a set bit means manual mode. Word 2 (object 71) holds relay
// outputs 1 to 8 in bits 0 to 7 and the CO2 input (mask 1024); word 1 (object 70) holds on/off
// inputs 1 to 4 in bits 8 to 11 and the other sensor inputs by the mask of their type. Each
// word is kept in the unit's copy (rtc_init_mode_params1/2) so a configuration download
// restores it.
#include <cstring>

#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/formats.h"
#include "Database/param_info.h"
#include "Database/pnum.h"
#include "Mmi/audit.h"
#include "Mmi/dispatch.h"
#include "Mmi/editor.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/menus/hvac_units.h"
#include "Mmi/message_box.h"
#include "Mmi/msg_line.h"
#include "Mmi/put/put_family.h"
#include "Mmi/put/puts_clock.h"
#include "Mmi/put/puts_node_params.h"
#include "Mmi/screens.h"
#include "control/rtc_sensor_types.h"
#include "ids/field_phrases.h"
#include "ids/message_phrases.h"
#include "kernel/calendar.h"
#include "network/network.h"
#include "text/phrases.h"

namespace {

constexpr int OBJ_MODE_WORD1 = 70;
constexpr int OBJ_MODE_WORD2 = 71;
constexpr int OBJ_OUTPUT_STATE1 = 86;  // relay outputs 1 to 8: objects 86 to 93
constexpr int OBJ_INPUT_STATE1 = 80;   // on/off inputs 1 to 4: objects 80 to 83
constexpr int OBJ_FILTER_TOTAL = 298;
constexpr int OBJ_FILTER_RUNTIME = 299;
constexpr int OBJ_FAN_LOCKOUT_CLEAR = wkrt_fan_lockout_clear - 2300;
constexpr uint16_t RTC_OBJECT_PNUM = 2300;  // parameter of object 0
constexpr int32_t UNTYPED_REFUSAL_SECONDS = 10;
constexpr int RELAY_OUTPUTS = 8;
constexpr int ONOFF_INPUTS = 4;
constexpr int SENSOR_INPUTS = 8;
constexpr uint16_t CO2_MASK = 1024;  // the CO2 input's bit, in word 2
constexpr uint16_t ONOFF_INPUT_BITS = 0x0F00;

// Sensor-input types.
constexpr int32_t SI_HUMIDITY_FIRST = 6;  // 6 to 8: humidities
constexpr int32_t SI_HUMIDITY_LAST = 8;
constexpr int32_t SI_CO2 = 9;
constexpr int32_t SI_TARGET_ADJUST = 11;
constexpr int CO2_INPUT = 2;  // the only input that may sense CO2

constexpr uint8_t HUMIDITY_FORMAT = 16;
constexpr uint8_t TEMPERATURE_FORMAT = 18;

constexpr int32_t STAGES_SHARED = 3;  // the third stage's relay may serve another use

int32_t Unit() { return cur_dim.index[DIM_AH]; }
int32_t V() { return line_value.value; }
uint16_t Offset() { return global_v_fld->o; }

// The entered value as a number in display units, whatever kind the editor made.
float Entered_float()
{
    return (line_value.kind & 0xFF00) == LINE_KIND_FLOAT ? Line_value_float() : float(line_value.value);
}

float From_display(float value, uint8_t format)
{
    return Display_units_are_stored() ? value : Fmt_from_display(value, format);
}

float From_display_of(float value, uint16_t pnum)
{
    uint8_t format = 0;
    Db_units_get(&format, pnum);
    return From_display(value, format);
}

// Appends an override word as a 32-bit item.
uint8_t Append_mode_word(uint8_t* record, uint8_t at, int word, int32_t value)
{
    return Append_octl_long(record, at, NODE_TYPE_RTC, word == 1 ? OBJ_MODE_WORD1 : OBJ_MODE_WORD2, value & 0xFFFF);
}

// Keeps an override word the controller took in its working parameter and the unit's copy.
void Keep_mode_word(int word, int32_t value, int32_t unit)
{
    Gl_putval(value & 0xFFFF, word == 1 ? wkrt_mode_params1 : wkrt_mode_params2);
    Gl_putval(value & 0xFFFF, word == 1 ? rtc_init_mode_params1 : rtc_init_mode_params2, unit);
}

// Sends one override word; the words are kept once the controller takes it.
void Send_mode_word(int word, int32_t value)
{
    uint8_t record[OCTL_PAYLOAD_LIMIT] = {};
    const uint8_t len = Append_mode_word(record, 0, word, value);
    Send_rtc_octl(record, len, [word, value, unit = Unit()] { Keep_mode_word(word, value, unit); });
}

// A relay output (outputs) or on/off input: v 0 automatic, 1 manual on, 2 manual off.
void Put_point_override(bool outputs)
{
    const int n = Offset();
    if (n < 1 || n > (outputs ? RELAY_OUTPUTS : ONOFF_INPUTS)) return;
    const int word = outputs ? 2 : 1;
    const int32_t bit = outputs ? 1 << (n - 1) : 1 << (n + 7);
    int32_t w = Db_getval(word == 1 ? wkrt_mode_params1 : wkrt_mode_params2);
    if (V() == 0) {
        Send_mode_word(word, w & ~bit);
        return;
    }
    w |= bit;
    const int32_t state = V() == 1 ? 1 : 0;
    const uint16_t state_pnum = uint16_t((outputs ? wkrt_fan : wkrt_oi1_proof) + n - 1);
    uint8_t record[OCTL_PAYLOAD_LIMIT] = {};
    uint8_t len = Append_mode_word(record, 0, word, w);
    len = Append_octl_long(record, len, NODE_TYPE_RTC, (outputs ? OBJ_OUTPUT_STATE1 : OBJ_INPUT_STATE1) + n - 1, state);
    Send_rtc_octl(record, len, [word, w, state, state_pnum, unit = Unit()] {
        Gl_putval(state, state_pnum);
        Keep_mode_word(word, w, unit);
    });
}

// The type of sensor input n of the selected unit; 0 outside 1 to 8.
int32_t Sensor_type(int n)
{
    const uint16_t p = RTC_SI_type_pnum(n);
    return p == 0 ? 0 : Db_getval(p, Unit());
}

// The input a type-setting line edits: the input of its parameter, else the line's offset.
int Input_of_line()
{
    const uint16_t p = global_v_fld->pnum;
    for (int n = 1; n <= SENSOR_INPUTS; ++n)
        if (RTC_SI_type_pnum(n) == p) return n;
    return Offset();
}

// Object of a sensor type's offset (calibration) and of its current value; -1 for none.
int Offset_object(int32_t t)
{
    static const int objects[] = {-1, 69, 68, 65, 66, 67, 62, 63, 64, 287, 338};
    return t >= 1 && t <= 10 ? objects[t] : -1;
}
int Value_object(int32_t t)
{
    static const int objects[] = {-1, 79, 78, 75, 76, 77, 72, 73, 74, 286, 337, 316};
    return t >= 1 && t <= 11 ? objects[t] : -1;
}

// The served line's value (a rooftop line as it was sent) kept in HVAC setting p as well.
void Keep_in_setting(uint16_t p)
{
    global_v_fld->pnum = p;
    Put_mmi_fld();
}

// Sends the line's rooftop setting; once the controller took it, the rooftop value and the HVAC
// setting p keep it. A write the controller refuses or never gets changes neither.
void Write_RTC_field(uint16_t p)
{
    Write_node_param_from_line(NODE_TYPE_RTC, int(cur_dim.index[DIM_AH]), 0, 0, Keep_in_setting, p);
}

// In humidity mode the unit keeps the night offset in tenths of what the controller took.
void Keep_humid_nsbk_offset(uint16_t)
{
    if ((line_value.kind & 0xFF00) == LINE_KIND_FLOAT) Set_line_value_float(Line_value_float() * 10);
    else line_value.value *= 10;
    Keep_in_setting(hvdh_humid_nsetbk_offset);
}

uint8_t Confirm_analog_control(uint8_t key)
{
    if (key == '1') Gl_putval(1, rtc_temp_cntl);
    else if (key == '2') audit_mode = AUDIT_NONE;
    else return 0;
    Message_box(0, nullptr, nullptr, nullptr);
    Raise_refresh_mode(REFRESH_CLEAR);
    return 0;
}

// Operator action on the controller of unit u: the audit entry names the unit.
void Audit_rtc_action(uint16_t phrase, int32_t u)
{
    char name[32] = {};
    Db_gets(name, hvac_unit_name, u);
    name[sizeof name - 1] = 0;
    Audit_action(phrase, name, nullptr);
    audit_mode = AUDIT_NONE;
}

}  // namespace

void Save_night_setback()
{
    if (V() == 0) {
        if (global_v_fld->pnum == hvcl_nsetbk_enable) Gl_putval(0, hvcl_nsetbk_num_of_scheds, Unit());
        if (global_v_fld->pnum == hvht_nsetbk_enable) Gl_putval(0, hvht_nsetbk_num_of_scheds, Unit());
    }
    Save_and_force();
}

void Check_for_no_cooling_stages()
{
    if (Db_getval(hvcl_num_of_cool_stages, Unit()) == 0) screen_copy.next_page = 0;
}

void Put_cool_target()
{
    const int32_t n = Db_getval(hvcl_num_of_cool_stages, Unit());
    const int32_t p = Db_getval(hvcl_num_precond_coils, Unit());
    const int32_t o = Offset();
    if (p > 0 && o > n - p) {
        // Only the first two coils have an enable temperature of their own: a third or later
        // coil's line writes nothing (it shows the second one's, which the second coil's line
        // sets), and says that the entry was not taken.
        const int32_t coil = o - (n - p);
        if (coil == 1 || coil == 2)
            Gl_putfval_display(Entered_float(), coil == 1 ? hvcl_precond1_enable_tmp : hvcl_precond2_enable_tmp,
                               DIMLIST, &cur_dim);
        else
            Refuse_entry();  // a third or later coil: nothing of its own to write
        return;
    }
    Put_mmi_fld();
}

void Put_rtc_stages()
{
    bool store = V() < STAGES_SHARED;
    if (V() == STAGES_SHARED) {
        const uint16_t other_use = global_v_fld->pnum == hvcl_num_of_cool_stages ? rtc_dmpr_cool3_is_co2_out
                                                                                   : rtc_dmpr_use_night_mode;
        store = Db_getval(other_use, Unit()) == 0;
    }
    if (store) Save_and_force();
    else Raise_refresh_mode(REFRESH_CLEAR);
}

void Aux_heat_save_num_stages()
{
    if (V() == 0) line_value.value = 1;
    Save_and_force();
}

void Aux_heat_save_low_fire_pos()
{
    if (V() < Db_getval(hvht_gas_valve_min_open, Unit())) {
        Raise_refresh_mode(REFRESH_CLEAR);
        return;
    }
    Put_mmi_fld();
}

void Put_RTC_ro_auto_man() { Put_point_override(true); }
void Put_RTC_oi_auto_man() { Put_point_override(false); }

void Reset_RTC_ro_auto_man() { Send_mode_word(2, 0); }

void Reset_RTC_oi_auto_man() { Send_mode_word(1, Db_getval(wkrt_mode_params1) & ~int32_t(ONOFF_INPUT_BITS)); }

void Put_RTC_si_auto_man()
{
    const int n = Offset();
    if (n < 1 || n > SENSOR_INPUTS) return;
    const int32_t bit = RTC_SI_type_mask(n);
    const int word = bit == CO2_MASK ? 2 : 1;
    int32_t w = Db_getval(word == 1 ? wkrt_mode_params1 : wkrt_mode_params2);
    Send_mode_word(word, V() != 0 ? (w | bit) : (w & ~bit));
}

// Inputs whose configuration came from another unit (state 2) keep their manual mode; every
// other sensor input goes back to automatic, the CO2 input's bit of word 2 included.
void Reset_RTC_si_auto_man()
{
    int32_t keep1 = 0xCF00;
    int32_t keep2 = 0xFFFF & ~int32_t(CO2_MASK);
    for (int n = 1; n <= SENSOR_INPUTS; ++n) {
        if (Db_getval(rtc_si_config, Unit(), n) != 2) continue;
        const int32_t mask = RTC_SI_type_mask(n);
        if (mask == CO2_MASK) keep2 |= CO2_MASK;
        else keep1 |= mask;
    }
    uint8_t record[OCTL_PAYLOAD_LIMIT] = {};
    const int32_t w1 = Db_getval(wkrt_mode_params1) & keep1;
    uint8_t len = Append_mode_word(record, 0, 1, w1);
    const int32_t w2 = Db_getval(wkrt_mode_params2);
    const bool second = (w2 & keep2) != w2 || (keep2 & CO2_MASK) != 0;
    if (second) len = Append_mode_word(record, len, 2, w2 & keep2);
    Send_rtc_octl(record, len, [w1, w2 = w2 & keep2, second, unit = Unit()] {
        Keep_mode_word(1, w1, unit);
        if (second) Keep_mode_word(2, w2, unit);
    });
}

namespace {

// An input without a sensor type has no object on the unit to take what was typed: the line
// says so for ten seconds and keeps its value.
void Refuse_untyped_input()
{
    Show_phrase_msg(FPH_Not_configured);
    Set_msg_timeout(UNTYPED_REFUSAL_SECONDS);
    Raise_refresh_mode(REFRESH_CLEAR);
}

}  // namespace

void Put_RTC_si_offset()
{
    const int32_t t = Sensor_type(Offset());
    const int object = Offset_object(t);
    if (object < 0) {
        Refuse_untyped_input();
        return;
    }
    const uint16_t p = uint16_t(object + RTC_OBJECT_PNUM);
    uint8_t record[OCTL_PAYLOAD_LIMIT] = {};
    if (t == SI_CO2) {
        const int32_t value = V();
        const uint8_t len = Append_octl_long(record, 0, NODE_TYPE_RTC, object, value);
        Send_rtc_octl(record, len, [value, p] { Gl_putval(value, p); });
        return;
    }
    const float value = From_display_of(Entered_float(), p);
    const uint8_t len = Append_octl_float(record, 0, NODE_TYPE_RTC, object, value);
    Send_rtc_octl(record, len, [value, p] { Gl_putfval(value, p); });
}

void Put_RTC_si_current_val()
{
    const int32_t t = Sensor_type(Offset());
    const int object = Value_object(t);
    if (object < 0) {
        Refuse_untyped_input();
        return;
    }
    uint8_t record[OCTL_PAYLOAD_LIMIT] = {};
    if (t == SI_CO2) {
        Send_rtc_octl(record, Append_octl_long(record, 0, NODE_TYPE_RTC, object, V()));
        return;
    }
    const bool humidity = t >= SI_HUMIDITY_FIRST && t <= SI_HUMIDITY_LAST;
    const float value = From_display(Entered_float(), humidity ? HUMIDITY_FORMAT : TEMPERATURE_FORMAT);
    const uint8_t len = Append_octl_float(record, 0, NODE_TYPE_RTC, object, value);
    // Only the target adjustment's value is kept here; the sensors report their own.
    const uint16_t kept = t == SI_TARGET_ADJUST ? uint16_t(object + RTC_OBJECT_PNUM) : 0;
    Send_rtc_octl(record, len, [value, kept] {
        if (kept != 0) Gl_putfval(value, kept);
    });
}

void Save_RTC_dehumid_type()
{
    if (V() != 1 || Db_getval(hvcl_num_of_cool_stages, Unit()) != 0) Put_mmi_fld();
    else Refuse_entry();  // dehumidifying by cooling needs cooling stages
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Save_RTC_dmpr_ctrl()
{
    if (V() == 0 || Db_getval(rtc_temp_cntl) == 0) Put_mmi_fld();
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Set_rtc_damper_lockout()
{
    static const int32_t bits[] = {8, 1, 2, 4};
    const uint16_t o = Offset();
    const int32_t bit = o >= 1 && o <= 3 ? bits[o] : bits[0];
    const uint16_t p = global_v_fld->pnum;
    int32_t w = Db_getval(p, DIMLIST, &cur_dim);
    w = V() < 1 ? (w & ~bit) : (w | bit);
    Gl_putval(w, p, DIMLIST, &cur_dim);
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Save_RTC_SI_type_cfg()
{
    const uint16_t p = global_v_fld->pnum;
    const int input = Input_of_line();
    const int32_t current = Db_getval(p, Unit());
    const int32_t v = V();
    bool accept = current != SI_TARGET_ADJUST && v != SI_TARGET_ADJUST && (v != SI_CO2 || input == CO2_INPUT);
    for (int n = 1; accept && v != 0 && n <= SENSOR_INPUTS; ++n) {
        const uint16_t other = RTC_SI_type_pnum(n);
        if (n != input && other != p && Db_getval(other, Unit()) == v) accept = false;
    }
    if (accept && input >= 1 && input <= SENSOR_INPUTS) {
        Gl_putval(0, rtc_si_config, Unit(), input);
        Put_mmi_fld_ignoring_override();
    } else {
        Refuse_entry();
    }
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Save_RTC_SI_config_state()
{
    if (V() == 0 || Sensor_type(Offset()) != 0) Put_mmi_fld();
    else Refuse_entry();  // an input without a type is neither configured nor received
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Save_RTC_temp_cntl()
{
    if (V() != 1) {
        Put_mmi_fld();
        return;
    }
    Message_box(-1, Confirm_analog_control, Get_phrase(MPH_Please_confirm_RTC_change_to_a), Get_phrase(FPH_Warning));
}

void Write_RTC_filter_elapse()
{
    uint8_t record[OCTL_PAYLOAD_LIMIT] = {};
    uint8_t len = Append_octl_long(record, 0, NODE_TYPE_RTC, OBJ_FILTER_TOTAL, 0);
    len = Append_octl_long(record, len, NODE_TYPE_RTC, OBJ_FILTER_RUNTIME, 0);
    line_value.kind = 0;
    audit_mode = AUDIT_NONE;
    // Once the controller took it: the unit's "Filter Cleared" date, in the form its
    // maintenance line shows and its "Mark Filter Cleared" line stores (a count of seconds there
    // would read as no date at all), and the operator's action in the audit trail.
    Send_rtc_octl(record, len, [unit = Unit()] {
        Gl_putval(0, wkrt_filter_timer_total);
        Gl_putval(0, wkrt_filter_timer_runtime);
        Gl_putval(Cleared_date_today(), rtc_filter_cleared, unit);
        Audit_rtc_action(MPH_Clearing_RTC_FilterTimer, unit);
    });
}

void Write_RTC_filter_runtime() {}

void Write_RTC_fan_clear()
{
    uint8_t record[OCTL_PAYLOAD_LIMIT] = {};
    const uint8_t len = Append_octl_long(record, 0, NODE_TYPE_RTC, OBJ_FAN_LOCKOUT_CLEAR, 1);
    line_value.kind = 0;
    audit_mode = AUDIT_NONE;
    Send_rtc_octl(record, len, [unit = Unit()] {
        Gl_putval(1, wkrt_fan_lockout_clear);
        Audit_rtc_action(MPH_Clearing_RTC_Fan_Lockout, unit);
    });
}

void Write_RTC_cool_target() { Write_RTC_field(hvcl_target); }
void Write_RTC_cool_tgt_diff() { Write_RTC_field(hvcl_target_deadband); }
void Write_RTC_cool_predelay() { Write_RTC_field(hvcl_predelay_interval); }
void Write_RTC_cool_postdelay() { Write_RTC_field(hvcl_postdelay_interval); }
void Write_RTC_cool_amb_lock() { Write_RTC_field(hvcl_amb_lockout_sp); }
void Write_RTC_cool_nsbk_ovr() { Write_RTC_field(hvcl_nsetbk_override_dur); }
void Write_RTC_cool_nsbk_ofs() { Write_RTC_field(hvcl_nsetbk_offset); }
void Write_RTC_heat_target() { Write_RTC_field(hvht_aux_target); }
void Write_RTC_heat_tgt_diff() { Write_RTC_field(hvht_target_deadband); }
void Write_RTC_heat_predelay() { Write_RTC_field(hvht_aux_predelay_interval); }
void Write_RTC_heat_postdelay() { Write_RTC_field(hvht_aux_postdelay_interval); }
void Write_RTC_heat_amb_lock() { Write_RTC_field(hvht_aux_amb_lockout_sp); }
void Write_RTC_heat_nsbk_ovr() { Write_RTC_field(hvht_nsetbk_override_dur); }
void Write_RTC_heat_nsbk_ofs() { Write_RTC_field(hvht_nsetbk_offset); }
void Write_RTC_dehumid_predelay() { Write_RTC_field(hvdh_predelay_interval); }
void Write_RTC_dehumid_postdelay() { Write_RTC_field(hvdh_postdelay_interval); }
void Write_RTC_dehumid_lo_limit() { Write_RTC_field(hvdh_cool_lolim_target); }

// The dehumidification settings of a rooftop unit come in a humidity and a dew-point form, each
// its own object of the controller with a line of its own: a value typed on a line of one form
// is kept in the unit's setting of that form, whatever the control method (a percentage is no
// dew point). A line of neither form keeps it in the setting of the method in force.
namespace {
bool Dewpoint_form(uint16_t dewpoint_pnum, uint16_t humidity_pnum)
{
    const uint16_t p = global_v_fld->pnum;
    if (p == dewpoint_pnum) return true;
    if (p == humidity_pnum) return false;
    return Control_dewpoint();
}
}  // namespace

// In humidity mode the unit keeps the offset in tenths; the controller takes it as entered.
// The line goes on showing the controller's reading, which is in the units typed: shown from
// the unit's setting it would read ten times the value entered.
void Write_RTC_dehumid_nsbk_ofs()
{
    if (Dewpoint_form(wkrt_dehum_dp_night_setback, wkrt_dehum_night_setback)) {
        Write_RTC_field(hvdh_dewpt_nsetbk_offset);
        return;
    }
    Write_node_param_from_line(NODE_TYPE_RTC, int(cur_dim.index[DIM_AH]), 0, 0, Keep_humid_nsbk_offset);
}

void Write_RTC_dehumid_tgt_diff()
{
    Write_RTC_field(Dewpoint_form(wkrt_dehum_dp_deadband, wkrt_dehum_deadband) ? hvdh_dewpt_target_deadband
                                                                                : hvdh_humid_target_deadband);
}

void Write_RTC_dehumid_target()
{
    Write_RTC_field(Dewpoint_form(wkrt_dehum_dp_target, wkrt_dehum_target) ? hvdh_dewpt_target : hvdh_humid_target);
}
