// Conditions of the condenser screens of a rack: style, control method and targets, hot-gas and
// heat-reclaim targets, spray, bleed and split condensers, control by the average of several
// condensers, fans and pumps of evaporative condensers, the water-cooled condenser with its
// cooling tower, and the receiver. Two members also choose the next page of the condenser
// status screens.
//
// Every setting is read for the current rack (through the menu selection,
// Mmi/menus/conditions_common.h). Members combine their parts left to right and stop at the
// first part that decides, so a part on the right (and its effect on the link) does not run.
#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/index_args.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/menus/conditions_common.h"
#include "ids/screens.h"

namespace {

constexpr int32_t STYLE_EVAPORATIVE = 2;
constexpr int32_t METHOD_CUTIN_CUTOUT = 1;
constexpr int32_t METHOD_TARGET = 2;
constexpr int32_t TARGET_NEUTRAL_ZONE = 1;
constexpr int32_t TARGET_RAMP_TOGETHER = 2;
constexpr int32_t SENSOR_DROPLEG = 0;
constexpr int32_t SENSOR_SAT_DISCHARGE = 2;
constexpr int32_t SENSOR_AVERAGE = 3;
constexpr int32_t FAN_MULTI = 1;
constexpr int32_t FAN_TWO_SPEED = 2;
constexpr int32_t INVERTER_VFX = 2;
constexpr int32_t LIQUID_LEVEL_NONE = 2;
constexpr int32_t MAX_RACKS = 5;

// The control sensor of the current rack measures a temperature (drop-leg, saturated discharge
// or the average of several condensers), else a pressure (1, and every value from 4 up).
bool Sensor_is_temperature()
{
    const int32_t t = Cond_value(rfcd_cntl_sensor_type);
    return t == SENSOR_DROPLEG || t == SENSOR_SAT_DISCHARGE || t == SENSOR_AVERAGE;
}

bool Sensor_is_pressure()
{
    const int32_t t = Cond_value(rfcd_cntl_sensor_type);
    return t == 1 || t >= 4;
}

// A single-valve or several-valve split condenser of the current rack.
bool Split_with_method(bool several)
{
    return Condenser_not_none() && Split_condenser() && (Cond_value(rfcd_split_method) != 0) == several;
}

// A split valve line of a several-valve split: one line per valve, o from 1 to method + 1.
bool Split_valve_line()
{
    return Condenser_not_none() && Split_condenser() && Split_condenser_multivalve() &&
           Cond_offset() <= Cond_value(rfcd_split_method) + 1;
}

bool Louver_control() { return Cond_set(rfcd_evap_louver_cntl_enabl) != 0; }
int32_t Pump_count() { return Cond_value(rfcd_evap_num_of_pumps); }

// Makes screen the next page (0: none); true when there is one.
uint8_t Link_to(uint16_t screen)
{
    Cond_set_next_page(screen);
    return screen != 0;
}

}  // namespace

// ---- condenser style, control method and targets ----

uint8_t Ctrl_method_cutin_cutout_not_evap()
{
    return Condenser_not_none() && !Cond_is(rfcd_cond_style, STYLE_EVAPORATIVE) &&
           Cond_is(rfcd_cntl_mthd, METHOD_CUTIN_CUTOUT);
}

uint8_t Condenser_NZ_control()
{
    return Cond_is(rfcd_cntl_mthd, METHOD_TARGET) && Cond_is(rfcd_target_mode, TARGET_NEUTRAL_ZONE);
}

uint8_t Ctrl_method_target_not_NZ() { return Ctrl_method_target() && !Condenser_NZ_control(); }
uint8_t Ramp_together() { return Condenser_but_not_WC() && Cond_is(rfcd_target_mode, TARGET_RAMP_TOGETHER); }

uint8_t Target_needed()
{
    return Ctrl_method_target() && !Cond_ctrl_sens_sat_disch() && !Condenser_by_average();
}

uint8_t Cond_and_not_sat_dich_or_avg()
{
    return Condenser_but_not_WC() && !Cond_ctrl_sens_sat_disch() && !Condenser_by_average();
}

uint8_t Cond_show_control_method() { return Cond_and_not_sat_dich_or_avg() && !Cond_is(rfcd_fan_style, FAN_TWO_SPEED); }

// The master hot-gas valve of the rack is a point with a board-point index. A reference that
// does not read counts as no point.
uint8_t Config_condenser_hot_gas()
{
    if (!Condenser_but_not_WC()) return 0;
    bp_addr a{};
    if (Bp_addr_get(&a, rfct_defr_mast_hot_gas_vlv, DIMLIST, &cur_dim) != AOK) return 0;
    return a.bpidx != 0;
}

uint8_t Air_cool_and_hot_gas() { return Condenser_air_cooled() && Config_condenser_hot_gas(); }
uint8_t Config_condenser_hot_gas_target() { return Condenser_but_not_WC() && Cond_set(rfcd_enable_hotgas_target); }
uint8_t Config_condenser_hot_gas_target_tmp() { return Config_condenser_hot_gas_target() && Sensor_is_temperature(); }
uint8_t Config_condenser_hot_gas_target_psi() { return Config_condenser_hot_gas_target() && Sensor_is_pressure(); }
uint8_t Config_condenser_hr_target() { return Condenser_but_not_WC() && Cond_set(rfcd_enable_htrclm_target); }
uint8_t Config_condenser_hr_target_tmp() { return Config_condenser_hr_target() && Sensor_is_temperature(); }
uint8_t Config_condenser_hr_target_psi() { return Config_condenser_hr_target() && Sensor_is_pressure(); }

// ---- spray, bleed and split condensers ----

uint8_t Zodiriruzoz() { return Cond_set(rfcd_enable_zodiriruzoz); }
uint8_t Zodiriruzoz_spr_discharge_control() { return Zodiriruzoz() && Cond_is(rfcd_spr_sensor_type, 0); }
uint8_t Zodiriruzoz_spr_dropleg_control() { return Zodiriruzoz() && Cond_set(rfcd_spr_sensor_type); }
uint8_t Bleed() { return Cond_set(rfcd_enable_bleed); }
uint8_t Split_ambient() { return Split_condenser() && Cond_is(rfcd_split_sensor, 0); }
uint8_t Split_ambient_and_psi_override() { return Split_pressure_override() && Cond_is(rfcd_split_sensor, 0); }
uint8_t Split_condenser_1_valve_amb() { return Split_with_method(false) && Cond_is(rfcd_split_sensor, 0); }
uint8_t Split_condenser_1_valve_psi() { return Split_with_method(false) && Cond_set(rfcd_split_sensor); }
uint8_t Split_condenser_multivalve_amb() { return Split_with_method(true) && Cond_is(rfcd_split_sensor, 0); }
uint8_t Split_condenser_multivalve_psi() { return Split_with_method(true) && Cond_set(rfcd_split_sensor); }
uint8_t Split_valve_via_override_amb() { return Split_valve_line() && Cond_is(rfcd_split_sensor, 0); }
uint8_t Split_valve_via_override_psi() { return Split_valve_line() && Cond_set(rfcd_split_sensor); }

// ---- control by average, fans, evaporative condensers, receiver ----

// On the main condenser status the member also chooses the page that follows it: the average
// page, the drive page, the pump page or the louver page of the condenser, in that order.
uint8_t Condenser_by_average()
{
    if (!Condenser_but_not_WC()) return 0;
    const bool average = Cond_is(rfcd_cntl_sensor_type, SENSOR_AVERAGE);
    if (Cond_shown_screen() == SCN_01_0301) {
        uint16_t next = 0;
        if (average)
            next = SCN_01_0307;
        else if (VFX_fan_control())
            next = SCN_01_0324;
        else if (Condenser_evaporative() && Have_water_pumps())
            next = SCN_01_0315;
        else if (Condenser_evaporative() && Louver_control())
            next = SCN_01_0322;
        Cond_set_next_page(next);
    }
    return average;
}

uint8_t Condenser_not_average() { return !Condenser_by_average(); }

uint8_t Condenser_by_average_or_evap_or_VFX()
{
    if (Cond_shown_screen() == SCN_01_0301 && Condenser_evaporative() && !Have_water_pumps() && !Louver_control())
        return 0;
    return Condenser_by_average() || Condenser_evaporative() || VFX_fan_control();
}

uint8_t Backdoor_and_cond_by_avg() { return Is_back_door_open() && Condenser_by_average(); }
uint8_t Number_of_cond_avg() { return Cond_list_line(Cond_value(rfcd_avg_cond_num), Cond_offset()); }
uint8_t Cond_avg_sensor_excluded() { return Cond_value_item(rfcd_avg_cond_exclude, Cond_offset()) != 0 && Number_of_cond_avg(); }
uint8_t Wetbulb_used() { return Cond_set(rfcd_avg_cond_compare); }
uint8_t Cond_multi_fan() { return Condenser_but_not_WC() && Cond_is(rfcd_fan_style, FAN_MULTI); }
uint8_t Cond_not_multi_fan() { return !Cond_is(rfcd_fan_style, FAN_MULTI); }

uint8_t Evap_cond_2_speed_fan()
{
    return Condenser_not_none() && Cond_is(rfcd_cond_style, STYLE_EVAPORATIVE) &&
           Cond_is(rfcd_fan_style, FAN_TWO_SPEED) && Cond_ctrl_sens_sat_disch_or_avg();
}

uint8_t Cond_not_multi_fan_or_2_speed_sat()
{
    if (Cond_is(rfcd_fan_style, FAN_MULTI)) return 0;
    return !(Cond_ctrl_sens_sat_disch_or_avg() && Cond_is(rfcd_fan_style, FAN_TWO_SPEED));
}

uint8_t Evap_fan_2_speed_not_sat() { return !Cond_ctrl_sens_sat_disch_or_avg() && Cond_is(rfcd_fan_style, FAN_TWO_SPEED); }
uint8_t Sump_enabled() { return Cond_set(rfcd_evap_sump_enable); }
uint8_t Evapcond_freeze_protect_and_dump() { return Cond_set(rfcd_evap_freeze_protect) && Dump_valve(); }

// Pages through the evaporative-condenser status pages of the current rack: each page names
// the next one that applies (fans, pumps one by one, louvers), and the last clears the link.
uint8_t Evap_cond_status_page_down()
{
    const bool vfx = Cond_is(rfcd_inv_cntl_type, INVERTER_VFX);
    const bool multi = Cond_is(rfcd_fan_style, FAN_MULTI);
    const uint16_t louvers = Louver_control() ? SCN_01_0322 : 0;
    const uint16_t pumps_or_louvers = Pump_count() != 0 ? SCN_01_0315 : louvers;
    switch (Cond_shown_screen()) {
    case SCN_01_0313:
        return Link_to(Cond_is(rfcd_cntl_sensor_type, SENSOR_AVERAGE) ? SCN_01_0307 : vfx ? SCN_01_0324 : SCN_01_0314);
    case SCN_01_0307:
        if (vfx) return Link_to(SCN_01_0324);
        if (Condenser_air_cooled()) return Link_to(0);
        return Link_to(multi && Condenser_evaporative() ? pumps_or_louvers : SCN_01_0314);
    case SCN_01_0324:
        if (multi) return Link_to(Condenser_evaporative() ? SCN_01_0315 : 0);
        return Link_to(SCN_01_0314);
    case SCN_01_0314:
        if (cur_dim.index[DIM_FN] == 1 && Cond_is(rfcd_fan_style, FAN_TWO_SPEED)) return Link_to(SCN_01_0314);
        return Link_to(pumps_or_louvers);
    case SCN_01_0315:
        if (Pump_count() > 1 && int32_t(cur_dim.index[DIM_PP]) < Pump_count()) return Link_to(SCN_01_0315);
        return Link_to(louvers);
    default:
        return 1;
    }
}

uint8_t Receiver_enabled() { return Cond_set(rfsu_cntl_enabl) || !Cond_is(rfsu_mntr_liq_lvl_type, LIQUID_LEVEL_NONE); }

// ---- water-cooled condensers and cooling tower ----

uint8_t WCC_ctrl_snsr_is_pres() { return Cond_is(rfcd_wcc_ctrl_snsr_type, 0); }
uint8_t WCC_ctrl_snsr_is_temp() { return !WCC_ctrl_snsr_is_pres(); }
uint8_t WCC_this_rk_ctrls_wtr() { return Cond_set(rfcd_wcc_ctrl_water_supply); }

// This rack controls the water supply, or no rack of the site does.
uint8_t WCC_this_rk_ctrls_wtr_or_none()
{
    if (WCC_this_rk_ctrls_wtr()) return 1;
    for (int32_t r = 1; r <= MAX_RACKS; ++r)
        if (Db_getval(rfcd_wcc_ctrl_water_supply, r) != 0) return 0;
    return 1;
}

uint8_t WCC_ctrl_cooling_tower() { return Cond_set(rfcd_wcc_ctrl_cooling_tower); }
uint8_t WCC_ctrl_tower_spray() { return Cond_set(rfcd_wcc_ctrl_tower_spray); }
uint8_t WCC_tower_fan_spd_fixed() { return Cond_is(rfcd_wcc_tower_fan_control, 0); }
uint8_t WCC_tower_fan_spd_var() { return !WCC_tower_fan_spd_fixed(); }
uint8_t WCC_ctrl_tower_and_fan_fixed() { return WCC_ctrl_cooling_tower() && WCC_tower_fan_spd_fixed(); }
uint8_t WCC_ctrl_tower_and_fan_var() { return WCC_ctrl_cooling_tower() && WCC_tower_fan_spd_var(); }
uint8_t WCC_uses_alt_pumps() { return Cond_set(rfcd_wcc_use_alt_pumps); }

uint8_t WCC_pump_switch()
{
    const int32_t state = Cond_value(rfcd_wcc_pump_switch_state);
    return state == 2 || state == 3;
}

uint8_t WCC_mntr_cond_disch_temp() { return Cond_set(rfcd_wcc_mntr_dsch_temp); }
uint8_t WCC_mntr_water_flow() { return Cond_set(rfcd_wcc_mntr_water_flow); }
uint8_t WCC_mntr_water_flow_not() { return Cond_is(rfcd_wcc_mntr_water_flow, 0); }
uint8_t WCC_mntr_water_in_temp() { return Cond_set(rfcd_wcc_mntr_water_in_temp); }
uint8_t WCC_mntr_water_out_temp() { return Cond_set(rfcd_wcc_mntr_water_out_temp); }

// ---- targets of the control sensor ----

uint8_t Dropleg_target_needed() { return Target_needed() && Cond_ctrl_sens_drop_temp(); }
uint8_t Discharge_target_needed() { return Target_needed() && !Cond_ctrl_sens_drop_temp(); }
