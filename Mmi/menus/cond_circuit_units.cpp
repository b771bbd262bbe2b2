// Conditions of the suction-group, compressor, circuit and case-controller screens: neutral
// zone, capacity patterns and steps, defrost, dew point, doors, cleaning, alarm suspension and
// leak detection of a circuit, and the networked case controllers that serve circuits (the 52x
// line, JQV and Brevane).
//
// Parameters are read at the current selection (`cur_dim`) unless a member names indexes of its
// own. Besides the next-page link of the list members, the only state changed here is the case
// lights override switch, which Have_52x_case_lights turns off when the site has no case
// controller with case lights.
#include <cstdint>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/menus/conditions_common.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "ids/screens.h"
#include "kernel/system.h"
#include "network/network.h"

namespace {

constexpr int RACK_SLOTS = 5;          // rack slots walked for case lights
constexpr int GROUP_POSITIONS = 5;     // suction-group positions of a rack
constexpr int CIRCUITS_MAX = 40;       // circuits of a suction group
constexpr int32_t CIRCUIT_52X = 2;     // rfct_type of a circuit served by a 52x case controller
constexpr int32_t CIRCUIT_JQV = 5;     // ... by a JQV case controller
constexpr int32_t CIRCUIT_GENERIC = 6; // ... by a generic device
constexpr int32_t COMP_OIL_FAILED = 12;  // rfcp_status of a compressor stopped on oil failure
constexpr int32_t NO_ALARM = 65535;    // alarm setting not in use

uint8_t Yes(bool b) { return b ? 1 : 0; }

// The capacity step a line of the step pages stands for: each page after the compressor pages
// lists seven steps, two rows to a step.
int32_t Step_of_line()
{
    return 7 * (page_num - Cond_value(rfcp_num_of_comp) - 3) + (int32_t(global_v_fld->row) + 1) / 2;
}

int32_t Max_pattern_of_sg()
{
    return Show_auto_patterns() ? Cond_value(rfcp_max_pattern) : Cond_value(rfcp_max_pattern2);
}

// The channel of Brevane sensor s (1 to 7) of the current circuit.
int32_t Brevane_channel(int32_t s) { return Cond_value_item(rfdm_sensor_channel, s); }

// Whether circuit c of suction group g is a 52x case controller of a model with case lights.
bool Circuit_has_52x_lights(int32_t g, int32_t c)
{
    if (Db_getval(rfct_type, g, c) != CIRCUIT_52X) return false;
    const int32_t model = Db_getval(rf52_type, g, c);
    return model == 0 || model == 1;
}

bool Group_has_52x_lights(int32_t g)
{
    const int32_t n = Db_getval(rfct_num_of_circuits, g);
    for (int32_t c = 1; c <= n && c <= CIRCUITS_MAX; ++c)
        if (Circuit_has_52x_lights(g, c)) return true;
    return false;
}

// Whether the generic device of circuit c of suction group g has its expansion valve: its
// description names a parameter and value for it, and the node holds that value.
bool Generic_circuit_has_eev(int32_t g, int32_t c)
{
    // The node's elements are kept at its board-point index, not at its network address.
    bp_addr a{};
    if (Bp_addr_get(&a, rfgn_addr, g, c, 1) != 0 || a.type == BP_INVALID || a.bpidx == 0) return false;
    const int32_t f = Db_getval(octl_generic_file_idx, BPINDEX, int(a.bpidx));
    const device_slot* slot = f != 0 ? Device_slot(f) : nullptr;
    if (!slot || !slot->loaded) return false;
    const uint16_t p = slot->family.evap.eev_type[0];
    if (p == 0) return false;
    return Db_getval(octl_generic_value, int(a.bpidx), int(p)) == slot->family.evap.eev_type[1];
}

}  // namespace

// ---- suction groups and compressors ----

uint8_t Is_Neutral_Zone_Enabled() { return Cond_set(rfsg_use_neutral_zone); }
uint8_t Is_Neutral_Zone_not_Enabled() { return Yes(Suction_inverter_ctrl() || !Is_Neutral_Zone_Enabled()); }
uint8_t Is_not_Neutral_Zone_and_unloaders()
{
    return Yes((Suction_inverter_ctrl() && At_least_one_unloader()) ||
               (!Is_Neutral_Zone_Enabled() && At_least_one_unloader()));
}
uint8_t Is_not_Neutral_Zone_and_inverter() { return Suction_inverter_ctrl(); }
uint8_t Is_Back_Door_and_Neutral_Zone()
{
    return Yes(Is_back_door_open() && Is_Neutral_Zone_Enabled() && !Suction_inverter_ctrl_this_SG());
}
uint8_t Is_Back_Door_not_Neutral_Zone() { return Yes(Is_back_door_open() && !Is_Neutral_Zone_Enabled()); }
uint8_t Close_EEV_valves() { return Cond_set(rfsg_close_evaps_on_shutdown); }
uint8_t Comp_oil_failure()
{
    if (Oil_Copeland() && unit_type != UNIT_CONTROLLER) return 0;
    return Cond_is(rfcp_status, COMP_OIL_FAILED);
}
uint8_t Is_Single_Comp() { return 0; }
uint8_t Isnt_Single_Comp() { return 1; }
uint8_t Allow_manual_patterns() { return 1; }
uint8_t Manual_patterns() { return Cond_set(refr_manual_patterns); }
uint8_t Show_auto_patterns() { return Yes(!Manual_patterns()); }
uint8_t Number_of_steps() { return Yes(Step_of_line() - 3 <= Max_pattern_of_sg()); }
uint8_t Number_of_compressors_and_steps() { return Yes(Number_of_compressors() && Step_of_line() - 3 < Max_pattern_of_sg()); }
uint8_t Number_of_compressors_and_steps2() { return Yes(Number_of_compressors() && Step_of_line() - 4 < Max_pattern_of_sg()); }
// Whether a further page of steps follows; when none does the next-page key stops here.
uint8_t More_steps()
{
    const bool more = 7 * (page_num - Cond_value(rfcp_num_of_comp) - 3) + 8 <= Max_pattern_of_sg();
    if (!more) Cond_end_of_list();
    return Yes(more);
}
uint8_t Suction_group_count() { return Yes(Cond_offset() < Db_getval(refr_num_of_sctn_groups)); }
uint8_t Multi_suction_groups() { return Yes(Cond_value(refr_num_of_sctn_grps_per_rack) > 1); }
uint8_t Display_superheat() { return Cond_set(rfsg_superheat_display); }
uint8_t Show_capacity_as_percentage() { return Cond_set(rfsg_capacity_as_percentage); }
uint8_t Show_capacity_as_percentage_not() { return Cond_is(rfsg_capacity_as_percentage, 0); }

// ---- circuits: defrost, dew point, doors, sensors ----

uint8_t Use_min_defrost_time() { return Yes(Cond_set(rfct_min_defr_enable) && Type_of_defrost_not_time_off()); }
uint8_t Use_calc_dewpt_in_refrigeration() { return Cond_is(rfct_dewpoint_method, 1); }
uint8_t Use_dewpt_sensr_in_refrigeration() { return Cond_is(rfct_dewpoint_method, 2); }
uint8_t Box_circuit() { return Cond_is(rfct_fixture_type_num, 0); }
uint8_t Monitor_door_position() { return Cond_set(rfct_monitor_door_position); }
uint8_t QRC38_defrost_skip() { return Cond_set(rfct_defr_skip_enable); }
uint8_t QRC38_defrost_skip_override() { return Cond_set(rfct_defr_skip_override); }
uint8_t Have_case_sensors() { return Yes(Cond_value(rfct_num_of_sensors_per_circ) > 0); }
uint8_t Injection_and_float() { return Yes(Cond_is(rf52_temp_cntl_mthd, 0) && Cond_is(rfct_mlc_include_circuit, 1)); }
uint8_t No_temp_cntl_and_float() { return Yes(Cond_is(rfct_temp_cntl_enabl, 0) && Cond_is(rfct_mlc_include_circuit, 1)); }
uint8_t No_temp_cntl_and_float_multi_sensor()
{
    return Yes(No_temp_cntl_and_float() && Cond_value(rfct_num_of_sensors_per_circ) > 1);
}
uint8_t Auto_scheduling_sg() { return Cond_set(rfct_defr_auto_sched_enable); }
uint8_t Auto_scheduling() { return Yes(Auto_scheduling_sg() && Cond_set(rfct_defr_type)); }
uint8_t Auto_scheduling_QRC52x() { return Yes(Auto_scheduling_sg() && Cond_set(rf52_defr_cntl)); }
uint8_t Auto_scheduling_JQV() { return Yes(Auto_scheduling_sg() && Cond_set(rfdm_num_of_defr)); }
uint8_t Electric_defrost() { return Cond_is(rfct_defr_type, 4); }
uint8_t Electric_defrost_and_auto_sched()
{
    return Yes(Electric_defrost() && Auto_scheduling() && Cond_set(rfct_defr_auto_sched_on_circ));
}
uint8_t Clean_oi_enabled() { return Cond_set(rfct_clean_oi_enable); }
uint8_t Clean_oi_existing() { return Cond_is(rfct_clean_oi_enable, 2); }
uint8_t Clean_oi_new() { return Cond_is(rfct_clean_oi_enable, 1); }
uint8_t Clean_oi_and_alarm() { return Yes(Cond_value(almr_hi_case_temp) != NO_ALARM && Cond_set(rfct_clean_oi_enable)); }
// The circuit's shutdown input is allocated and configured.
uint8_t Have_circuit_shutdown_OI()
{
    uint8_t v = 0;
    return Yes(Db_cgetb(&v, digi_current_value, rfct_shutdown_circ, DIMLIST, &cur_dim) != 0);
}

// ---- circuits: alarm overrides and leak detection ----

// The rack's alarm suspension in its dialog and on the rack screens; the circuit's elsewhere.
uint8_t Have_alarm_suspension()
{
    bool rack = Is_dialog(SCN_RACK_ALARM_SUSPEND_DIALOG);
    if (!rack) {
        switch (Cond_shown_screen()) {
        case SCN_RACK_STATUS_MENU:
        case SCN_RACK_OVERVIEW_1:
        case SCN_RACK_OVERVIEW_2:
        case SCN_RACK_OVERVIEW_3:
        case SCN_RACK_SERVICE_MENU: rack = true; break;
        default: break;
        }
    }
    return Yes(Cond_value(rack ? refr_rack_alarm_override : rfct_soft_alarm_override) > 0);
}
uint8_t Have_no_alarm_suspension() { return Yes(!Have_alarm_suspension()); }
uint8_t Circuit_alarm_override()
{
    const int32_t v = Cond_value(rfct_soft_alarm_override);
    return Yes(v == 1 || v == 3);
}
uint8_t Have_leak_alarm_relay() { return Cond_set(glob_leak_alarm_relay_enable); }
uint8_t Have_leak_alarm_shunt() { return Yes(Cond_offset() < Cond_value(glob_leak_num_of_shunt_relay)); }
uint8_t No_leak_detectors() { return Yes(Db_getval(glob_leak_number_of_detectors) == 0); }
uint8_t Circuit_leak_monitor()
{
    return Yes(Cond_set(rfct_leak_monitor) && !(Leak_is_Yokogawa() && Cond_is(rfct_leak_zone_monitor, 0)));
}
uint8_t Circuit_leak_shutdown() { return Yes(Circuit_leak_monitor() && Cond_set(rfct_leak_shutdown)); }
uint8_t Circuit_leak_horn() { return Yes(Circuit_leak_monitor() && Cond_set(rfct_leak_horn_enable)); }
uint8_t Circuit_leak_strobe() { return Yes(Circuit_leak_monitor() && Cond_set(rfct_leak_strobe_enable)); }

// ---- case controllers of the 52x line ----

uint8_t QRC52X_Mainswitch_Shutdown() { return Yes(Db_getval(wk52_mainswitch_shutdown) != 0); }
uint8_t QRC52X_Mainswitch_NOT_Shutdown() { return Yes(!QRC52X_Mainswitch_Shutdown()); }
uint8_t QRC524_with_TZB() { return Yes(Case_controller_524() && Is_TZB()); }
uint8_t NOT_524_with_TZB() { return Yes(!QRC524_with_TZB()); }
uint8_t Is_NOT_TZB() { return Yes(!Is_TZB()); }
uint8_t Antisweat_and_qrc521() { return Yes(Antisweat_control_enabled() && Case_controller_521()); }
uint8_t Antisweat_and_qrc524() { return Yes(Antisweat_control_enabled() && Case_controller_524()); }
uint8_t A525_suction_bdpt() { return Cond_set(rf52_use_suction_pressure); }
uint8_t A525_discharge_bdpt() { return Cond_set(rf52_use_discharge_pressure); }
uint8_t More_52x_alarms()
{
    const uint8_t more = Monitor_door_position();
    if (!more) Cond_end_of_list();
    return more;
}
uint8_t Show_QRC52x_product_sensor()
{
    const uint8_t show = Cond_set(rf52_show_product_temp);
    if (!show) Cond_end_of_list();
    return show;
}
// Whether some existing rack has a 52x case controller with case lights (model 521 or 524).
// Without one, a case lights override left on is switched off.
uint8_t Have_52x_case_lights()
{
    const int32_t racks = Db_getval(refr_num_of_racks);
    int32_t walked = 0;
    for (int32_t rk = 1; rk <= RACK_SLOTS && walked < racks; ++rk) {
        if (Db_getval(refr_rack_exists, rk) == 0) continue;
        ++walked;
        const int32_t groups = Db_getval(refr_num_of_sctn_grps_per_rack, rk);
        for (int32_t k = 1; k <= groups && k <= GROUP_POSITIONS; ++k) {
            const int32_t g = Db_getval(refr_sctn_grp_index, rk, k);
            if (g != 0 && Group_has_52x_lights(g)) return 1;
        }
    }
    if (Db_getval(refr_case_lights_ovr_switch) != 0) Gl_putval(0, refr_case_lights_ovr_switch);
    return 0;
}
uint8_t Override_case_lights() { return Yes(Db_getval(refr_case_lights_ovr_switch) != 0); }
uint8_t Override_case_lights_timeout()
{
    return Yes(Db_getval(refr_case_lights_ovr_switch) != 0 && Db_getval(refr_case_lights_timed) != 0);
}
// Whether a circuit of the current suction group has an electronic expansion valve: a 52x with
// a QRV valve, a JQV in EEV control, or a generic device whose description says so.
uint8_t Is_52x_Or_Jqv_And_Eev()
{
    const int32_t g = cur_dim.index[DIM_SG];
    const int32_t n = Cond_value(rfct_num_of_circuits);
    for (int32_t c = 1; c <= n && c <= CIRCUITS_MAX; ++c) {
        const int32_t type = Db_getval(rfct_type, g, c);
        if (type == CIRCUIT_52X && Db_getval(rf52_valve_type, g, c) == 1) return 1;
        if (type == CIRCUIT_JQV && Db_getval(rfdc_control_type, g, c) == 0) return 1;
        if (type == CIRCUIT_GENERIC && Generic_circuit_has_eev(g, c)) return 1;
    }
    return 0;
}

// ---- JQV case controllers ----

uint8_t JqvSnsrHasChan() { return Yes(Cond_value_item(rfdc_sensor_channel, Cond_offset() + 1) != 0); }
uint8_t JqvModeIsDualCase() { return Cond_is(rfdc_aux_refr_control, 3); }
uint8_t JqvModeIsDualCaseAndSnsrHasChan() { return Yes(JqvModeIsDualCase() && JqvSnsrHasChan()); }
uint8_t JqvOutptIsNotSoln() { return Yes(!Cond_is(rfdc_control_type, 1)); }
uint8_t JqvModeIsDualCaseAndNotSoln() { return Yes(JqvModeIsDualCase() && JqvOutptIsNotSoln()); }
uint8_t JqvCtrlIsEepr()
{
    const int32_t t = Cond_value(rfdc_control_type);
    return Yes(t == 2 || t == 3);
}
uint8_t JqvCtrlIsEev() { return Cond_is(rfdc_control_type, 0); }
uint8_t JqvModeIsDualTemp()
{
    const int32_t m = Cond_value(rfdc_aux_refr_control);
    return Yes(m == 1 || m == 2);
}
uint8_t JqvModeIsDual() { return Yes(JqvModeIsDualCase() || JqvModeIsDualTemp()); }
// Alarm line o (1 case high, 2 case low, 3 evaporator, 4 door) of the listed JQV node: enabled
// in the list and set for the node. A node that cannot be read (none listed) has no alarm line.
uint8_t Alarm_JQV_enabled()
{
    static constexpr uint16_t alarms[] = {almu_case_hi_temp, almu_case_lo_temp, almu_evap, almu_door};
    const int32_t o = Cond_offset();
    if (o < 1 || o > 4) return 0;
    if (Db_getval(list_enable, o) == 0) return 0;
    const int32_t v = Db_getval(alarms[o - 1], BPINDEX, Db_getval(list_bpindex, 1));
    return Yes(last_get_err == AOK && v != NO_ALARM);
}

// ---- Brevane defrost controllers ----

uint8_t Brevane_control_enabled() { return Cond_set(rfdm_refr_control_type); }
uint8_t Brevane_control_cycle() { return Cond_is(rfdm_refr_control_type, 1); }
uint8_t Brevane_control_not_cycle()
{
    const int32_t t = Cond_value(rfdm_refr_control_type);
    return Yes(t != 0 && t != 1);
}
uint8_t Brevane_control_EEV() { return Cond_is(rfdm_refr_control_type, 3); }
uint8_t Brevane_valve_solenoid() { return Cond_is(rfdm_refr_valve_type, 1); }
uint8_t Brevane_valve_stepper() { return Cond_is(rfdm_refr_valve_type, 2); }
uint8_t Brevane_valve_pulse() { return Cond_is(rfdm_refr_valve_type, 3); }
uint8_t Brevane_fan_control_cycle() { return Cond_is(rfdm_fan_cycle_control, 1); }
uint8_t Brevane_defrost_enabled() { return Cond_set(rfdm_defr_type); }
uint8_t Brevane_defrost_by_temp() { return Yes(Cond_set(rfdm_defr_type) && Cond_is(rfdm_defr_term_type, 1)); }
uint8_t Brevane_defrost_liquid() { return Cond_is(rfdm_defr_type, 3); }
uint8_t Brevane_door_enabled() { return Yes(Brevane_channel(7) != 0); }
uint8_t Brevane_dual_mode_medium() { return Cond_set(rfdm_dual_temp_mode); }
uint8_t Multiple_dm_in_circuit() { return Yes(Cond_value(rfdm_num_of_dm_in_circ) > 1); }
uint8_t Number_of_dm_defrosts() { return Cond_list_line(Cond_value(rfdm_num_of_defr), Cond_offset()); }
uint8_t BRVN_Num_of_lights() { return Cond_list_line(Cond_value(rfdm_lite_num_of_scheds), Cond_offset()); }
uint8_t BRVN_lineup_control()
{
    return Yes(Cond_value(rfdm_num_of_dm_in_circ) >= 2 && Cond_set(rfdm_lineup_temp_ctrl));
}
// Lines o = 1 to 6 stand for the sensors of those numbers; other lines always apply.
uint8_t BRVNChannelBeenAssigned()
{
    const int32_t o = Cond_offset();
    if (o < 1 || o > 6) return 1;
    return Yes(Brevane_channel(o) != 0);
}
// Lines o = 6, 7, 8, 10 and 11 stand for sensors 1 to 5; line 12 for sensor 6 unless that
// sensor is of type 3; other lines always apply.
uint8_t BRVNsensorHasChannel()
{
    switch (Cond_offset()) {
    case 6: return Yes(Brevane_channel(1) != 0);
    case 7: return Yes(Brevane_channel(2) != 0);
    case 8: return Yes(Brevane_channel(3) != 0);
    case 10: return Yes(Brevane_channel(4) != 0);
    case 11: return Yes(Brevane_channel(5) != 0);
    case 12: return Yes(Brevane_channel(6) != 0 && Cond_value_item(rfdm_sensor_type, 6) != 3);
    default: return 1;
    }
}
