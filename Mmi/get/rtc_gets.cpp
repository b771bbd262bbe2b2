// The inputs and outputs of the current air handler's rooftop controller on its screens: relay
// outputs and on/off inputs as manual on/off or automatic on/off, the kind of on/off inputs 3
// and 4, the sensor inputs by their configured type with their manual mode and offsets, and the
// fan state.
#include <cstdio>
#include <iterator>

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/get/gets_generic.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/menus/hvac_units.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "control/rtc_sensor_types.h"
#include "ids/field_phrases.h"
#include "ids/phrase_lists.h"
#include "text/phrases.h"

namespace {

constexpr uint16_t RELAY_OUTPUTS[] = {wkrt_fan,   wkrt_damper, wkrt_cool1, wkrt_cool2,
                                      wkrt_cool3, wkrt_heat1,  wkrt_heat2, wkrt_heat3};
constexpr uint16_t ONOFF_INPUTS[] = {wkrt_oi1_proof, wkrt_oi2_proof, wkrt_oi3_proof, wkrt_oi4_proof};
// The value of a sensor input by its type 1..11.
constexpr uint16_t SENSOR_VALUES[] = {0,
                                      wkrt_return_temp,
                                      wkrt_supply_temp,
                                      wkrt_zone1_temp,
                                      wkrt_zone2_temp,
                                      wkrt_outside_temp,
                                      wkrt_zone1_humid,
                                      wkrt_zone2_humid,
                                      wkrt_outside_humid,
                                      wkrt_co2_value,
                                      wkrt_outside_dewpoint,
                                      wkrt_tgt_adjust_value};
// The offset of a sensor input by its type 1..10 (a target adjustment has none).
constexpr uint16_t SENSOR_OFFSETS[] = {0,
                                       wkrt_ofst_return_temp,
                                       wkrt_ofst_supply_temp,
                                       wkrt_ofst_zone1_temp,
                                       wkrt_ofst_zone2_temp,
                                       wkrt_ofst_outside_temp,
                                       wkrt_ofst_zone1_humid,
                                       wkrt_ofst_zone2_humid,
                                       wkrt_ofst_outside_humid,
                                       wkrt_co2_ofst,
                                       wkrt_ofst_outside_dewpt};
constexpr int CO2_TYPE = 9;
constexpr int32_t FAN_STATUS_REDRAW = 13;
constexpr uint32_t CO2_MASK = 1u << 10;

int Current_ah() { return int(cur_dim.index[DIM_AH]); }
int Line_o() { return global_v_fld ? int(global_v_fld->o) : 0; }
int32_t Unit_value(uint16_t pnum) { return int32_t(Db_getval(pnum, Current_ah())); }

// Manual: 1 on, 2 off, with the words "Manual On" / "Manual Off"; automatic: 4 on, 3 off with
// the words "Auto-On" / "Auto-Off". The line shows the mode in words, never its code.
void Auto_man_value(bool on, bool manual)
{
    line_value.kind = LINE_KIND_INT;
    line_value.minimum = 0;
    uint16_t words = 0;
    if (manual) {
        line_value.value = on ? 1 : 2;
        words = on ? FPH_Manual_On : FPH_Manual_Off;
    } else {
        line_value.value = on ? 4 : 3;
        words = on ? FPH_Auto_On : FPH_Auto_Off;
    }
    std::snprintf(line_value.text, LINE_VALUE_TEXT_SIZE, "%s", Get_phrase(words));
}

// A line beyond the controller's outputs or inputs: the code of manual off, no words.
void No_such_point()
{
    line_value.kind = LINE_KIND_INT;
    line_value.minimum = 0;
    line_value.value = 2;
}

// A whole-number value (CO2 in ppm) on a line laid out for a temperature: the line is shown as
// an integer field.
void Whole_value(int32_t v)
{
    line_value.kind = LINE_KIND_INT;
    line_value.minimum = 0;
    line_value.value = v;
    if (global_v_fld && global_v_fld->type == FT_FL) global_v_fld->type = FT_IN;
}

// The configured type of sensor input n of the current air handler; 0 outside 1..8.
int Si_type(int n)
{
    const uint16_t p = RTC_SI_type_pnum(n);
    return p ? int(Db_getval(p, Current_ah())) : 0;
}

}  // namespace

void Get_RTC_RO_auto_man()
{
    const int o = Line_o();
    if (o < 1 || o > int(std::size(RELAY_OUTPUTS))) return No_such_point();
    const bool manual = (Unit_value(wkrt_mode_params2) >> (o - 1)) & 1;
    Auto_man_value(Unit_value(RELAY_OUTPUTS[o - 1]) != 0, manual);
}

void Get_RTC_OI_auto_man()
{
    const int o = Line_o();
    if (o < 1 || o > int(std::size(ONOFF_INPUTS))) return No_such_point();
    const bool manual = (Unit_value(wkrt_mode_params1) >> (8 + o - 1)) & 1;
    Auto_man_value(Unit_value(ONOFF_INPUTS[o - 1]) != 0, manual);
}

void Get_RTC_OI_type()
{
    const int o = Line_o();
    if (o != 3 && o != 4) return;
    line_value.kind = LINE_KIND_INT;
    line_value.minimum = 0;
    line_value.value = Unit_value(o == 3 ? rtc_oi_3_type_config : rtc_oi_4_type_config) != 0 ? 1 : 0;
}

void Get_RTC_SI_auto_man()
{
    line_value.kind = LINE_KIND_INT;
    line_value.minimum = 0;
    const bool automatic = RTC_SI_in_auto_mode();
    line_value.value = automatic ? 0 : 1;
    std::snprintf(line_value.text, LINE_VALUE_TEXT_SIZE, "%s", Get_phrase(automatic ? FPH_Auto : FPH_Manual));
}

// The value of sensor input o by its type: CO2 as a whole number, the others in display units;
// the line's N flag is cleared while the input is automatic (nothing to edit).
void Get_RTC_SI_current_val()
{
    line_value.kind = LINE_KIND_FLOAT;
    const int o = Line_o();
    const int t = Si_type(o);
    if (t < 1 || t >= int(std::size(SENSOR_VALUES))) {
        line_value.value = 0;
        return;
    }
    if (t == CO2_TYPE) {
        Whole_value(Unit_value(SENSOR_VALUES[t]));
    } else {
        Get_float_fld(SENSOR_VALUES[t], Current_ah());
    }
    const uint32_t mask = RTC_SI_type_mask(o);
    const int32_t word = Unit_value(mask == CO2_MASK ? wkrt_mode_params2 : wkrt_mode_params1);
    if ((uint32_t(word) & mask) == 0 && global_v_fld) global_v_fld->n = 0;
}

// The fan state of the current air handler's controller; the screen is redrawn whole when the
// state passes into or out of 13 (its lines change with it).
void Get_RTC_fan_stat()
{
    static bool was_13 = false;
    const int32_t s = Unit_value(wkrt_fan_status);
    if ((s == FAN_STATUS_REDRAW) != was_13) {
        was_13 = s == FAN_STATUS_REDRAW;
        extra_refresh = 5;
    }
    line_value.kind = LINE_KIND_INT;
    line_value.minimum = 0;
    line_value.value = s;
    if (Put_list_text_value(LIS_HVAC_FAN_STATUS) == 0) std::snprintf(line_value.text, LINE_VALUE_TEXT_SIZE, "%d", int(s));
}

// The offset of sensor input o by its type: CO2 a whole number, the others in display units.
void Get_RTC_SI_offset()
{
    const int t = Si_type(Line_o());
    line_value.kind = LINE_KIND_FLOAT;
    line_value.value = 0;
    if (t < 1 || t >= int(std::size(SENSOR_OFFSETS))) return;
    if (t == CO2_TYPE) return Whole_value(Unit_value(SENSOR_OFFSETS[t]));
    Get_float_fld(SENSOR_OFFSETS[t], Current_ah());
}
