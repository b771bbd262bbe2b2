// Conditions of the unit screens of the HVAC menus: room-top controllers (damper, CO2,
// economiser, night mode, sensor inputs, relay and on/off inputs, filters, remote set-point
// adjust), the controller's own HVAC units (stages, fans and inverters, gas valve, unit models),
// the rooftop controllers of the QNLAR line, Carrier rooftop units, Munters and Distech units
// reached as generic devices, and the page-down members that choose the next page of the HVAC
// status, settings and schedule screens.
//
// Settings are read for the current air handler (cur_dim[AH]). Members that combine others stop
// at the first part that decides, so a member on the right (and its effect on the next-page
// link) does not run when the left decides.
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "hooks/hooks.h"
#include "Database/pnum.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/menus/conditions_common.h"
#include "Mmi/menus/hvac_units.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "control/rtc_sensor_types.h"
#include "ids/screens.h"
#include "network/network.h"

namespace {

// Next pages chosen by the page-down members (screen ids).

constexpr uint16_t MUNTERS_HEAT_SCREEN_NUMBER = 1070;  // its heating lines start at item 7

// Values of hvac_cntl_mthd. Kinds 0 and 1 have no name here and are tested as "below 2", while 4
// and 5 appear as plain numbers in Is_ct81 and Is_ct2048.
constexpr int32_t UNIT_RTC = 2;
constexpr int32_t UNIT_SEQUENCED = 3;
constexpr int32_t SI_TYPE_CO2 = 9;
constexpr int32_t SI_TYPE_SETPOINT_ADJ = 11;
// RTC_SI_in_auto_mode compares a type's mask with this value to choose between the two mode words,
// so it must stay equal to the mask Rtc_si_mode_mask yields for a CO2 input.
constexpr uint16_t CO2_MASK = 1024;

int32_t Unit_kind() { return Cond_value(hvac_cntl_mthd); }

// The configuration rtc_si_config of the first sensor input of the current unit whose type is
// type; 0 when no input has it.
int32_t Si_type_configured(int32_t type)
{
    // Input numbers start at 1, which leaves 0 free to mean that no input has the type. In that
    // case the configuration is not read.
    const int32_t unit = cur_dim.index[DIM_AH];
    const int n = RTC_find_SI_of_type(int(unit), int(type));
    return n == 0 ? 0 : Db_getval(rtc_si_config, unit, n);
}
// Any nonzero configuration counts, including the value 2 that RTC_recv_si_point looks for.
bool Si_type(int32_t type) { return Si_type_configured(type) != 0; }

// The type setting of sensor input o of the current unit; 0 for an input outside 1 to 8.
int32_t Si_type_of_line()
{
    // The input number is the item offset of the menu line being evaluated, so this only makes
    // sense while such a line is current.
    const uint16_t p = RTC_SI_type_pnum(int(Cond_offset()));
    return p == 0 ? 0 : Cond_value(p);
}

// The OCTL element (board-point index) of the node a point reference of the current unit
// names; 0 when it names none.
int32_t Node_of(uint16_t pnum)
{
    bp_addr a{};
    // A nonzero result from Bp_addr_get is taken as failure. It becomes element 0, which the
    // callers test for before they read any octl_ value.
    if (Bp_addr_get(&a, pnum, DIMLIST, &cur_dim) != 0) return 0;
    return a.bpidx;
}

// The loaded description slot of the generic device of the current unit, with its node.
const device_slot* Generic_slot(int32_t* node)
{
    *node = Node_of(hvgn_addr);
    // The node is written even when the result is null, so a caller must test the returned slot
    // and not the node.
    if (*node == 0) return nullptr;
    const device_slot* s = Device_slot(int(Db_getval(octl_generic_file_idx, BPINDEX, *node)));
    // A slot that exists but is not loaded is treated as absent, so that nobody reads stage
    // entries from a description that is not there yet.
    return s && s->loaded ? s : nullptr;
}

// The generic device's count of stages from the description entry key (4 cooling, 5 heating);
// -1 when the unit has no description or the description names no such entry.
int32_t Generic_stages(int key)
{
    int32_t node = 0;
    const device_slot* s = Generic_slot(&node);
    if (!s) return -1;
    // The description entry does not hold the count itself but the number of the device parameter
    // that holds it. If entry 4 contains 12, the cooling count is read from parameter 12 of the
    // node.
    const uint16_t par = s->family.hvac.index[key];
    if (par == 0) return -1;
    return Db_getval(octl_generic_value, node, int(par));
}
constexpr int KEY_COOL_STAGES = 4;
constexpr int KEY_HEAT_STAGES = 5;

int32_t Generic_value(int par)
{
    // A unit without a generic device yields 0, the same as a parameter whose value is 0. A member
    // that treats 0 as a positive answer has to check the node itself, as Munter_afs_on does.
    const int32_t node = Node_of(hvgn_addr);
    return node == 0 ? 0 : Db_getval(octl_generic_value, node, par);
}

// The device id of the description slot of the current device file, or "" when none.
const char* Device_file_id()
{
    // The slot comes from the current device-file dimension, not from the node of the current air
    // handler as in Generic_slot, so cur_dim must have DIM_DFILE set before the device members are
    // used.
    const device_slot* s = Device_slot(int(cur_dim.index[DIM_DFILE]));
    return s ? s->device_id : "";
}
bool Id_is_one_of(std::initializer_list<const char*> ids)
{
    // The comparison is exact and case-sensitive, and the x in an id is an ordinary character, not
    // a wildcard.
    const char* id = Device_file_id();
    for (const char* k : ids)
        if (std::strcmp(id, k) == 0) return true;
    return false;
}

// Sets the next-page link and yields 1, or clears it and yields 0 for screen 0.
uint8_t Page_to(uint16_t screen)
{
    // The link is written for screen 0 too. Otherwise the page chosen by an earlier evaluation
    // would stay reachable after this member says there is none.
    Cond_set_next_page(screen);
    return screen != 0 ? 1 : 0;
}

// The dehumidification page of a local unit.
uint16_t Dehum_page()
{
    // This never yields 0: a unit without dehumidification goes straight on to the sensor page, so
    // the status chain of a local unit always has a next page here.
    if (Use_dehumidification()) return Use_desiccant_wheel() ? SCN_DEHUMIDIFY_STATUS_W_DW : SCN_DEHUMIDIFY_STATUS;
    return SCN_HVAC_SENSORS;
}

bool Has_cond_fans() { return Cond_value(hvac_num_cond_fans) != 0; }

}  // namespace

uint16_t RTC_SI_type_mask(int32_t input)
{
    const uint16_t p = RTC_SI_type_pnum(int(input));
    // An input outside 1 to 8 has no type and so no bit in the mode words.
    return p == 0 ? 0 : uint16_t(Rtc_si_mode_mask(int(Cond_value(p))));
}

int32_t RTC_SI_type_configured(int32_t type) { return Si_type_configured(type); }

// ---- room-top controllers: damper, CO2, economiser and night mode ----

uint8_t RTC_CO2_ovrd_cfgd() { return Cond_set(hvdm_co2_override); }
uint8_t RTC_CO2_ovrd_not_cfgd() { return uint8_t(!RTC_CO2_ovrd_cfgd()); }
// The override needs the third cooling stage free: two stages pass, three do not.
// RTC_RO_cfg_as_cool3 and RTC_RO_cfg_as_CO2 show the same split on the relay side.
uint8_t RTC_CO2_ovrd_cfgd_and_cool3_OK() { return uint8_t(RTC_CO2_ovrd_cfgd() && Cond_value(hvcl_num_of_cool_stages) < 3); }
uint8_t RTC_CO2_config_or_override() { return RTC_CO2_config(); }
uint8_t RTC_CO2_not_cfg_or_ovrd() { return uint8_t(!RTC_CO2_config_or_override()); }
uint8_t RTC_damper_cntl_sched_and_no_CO2() { return uint8_t(RTC_damper_cntl_mthd_sched() && RTC_CO2_not_cfg_or_ovrd()); }
uint8_t RTC_damper_num_scheds_or_CO2() { return uint8_t(Cond_set(hvdm_num_of_scheds) || RTC_CO2_config_or_override()); }
uint8_t RTC_CO2_override_allowed() { return uint8_t(Use_damper() && Cond_value(hvdm_cntl_mthd) != 3); }
uint8_t RTC_CO2_not_config() { return uint8_t(!RTC_CO2_config()); }
uint8_t RTC_CO2_Ctrl_RO() { return uint8_t(RTC_CO2_config() && Cond_is(rtc_damper_ctrl_by, 0)); }
// This is the plain complement of RTC_CO2_Ctrl_RO, so it also holds when no CO2 control is
// configured at all.
uint8_t RTC_RO_2_Used() { return uint8_t(!RTC_CO2_Ctrl_RO()); }
uint8_t RTC_CO2_Ctrl_VO() { return uint8_t(RTC_CO2_config() && Cond_is(rtc_damper_ctrl_by, 1)); }
uint8_t RTC_uses_VO2() { return uint8_t(RTC_CO2_Ctrl_VO() || RTC_uses_anlg_temp_cntl()); }
// Night mode and a third heating stage exclude each other, as RTC_RO_cfg_as_heat3 and
// RTC_RO_cfg_as_ngt_mode show for the relay. Two auxiliary stages still allow night mode, three do
// not.
uint8_t RTC_damper_night_mode_allowed() { return uint8_t(Cond_value(hvht_num_of_aux_heat_stages) < 3); }
uint8_t RTC_show_num_sched_on_02_1038()
{
    // The schedule count is shown here only when neither the CO2 override nor night mode applies.
    // With scheduled control, no override and three auxiliary heating stages it yields 1; with two
    // stages it yields 0.
    return uint8_t(RTC_damper_cntl_mthd_sched() && RTC_CO2_ovrd_not_cfgd() && !RTC_damper_night_mode_allowed());
}
uint8_t RTC_show_pg_dn_on_02_1038()
{
    // Without a damper nothing else is evaluated. With one, a single reason is enough: a unit with
    // fewer than three auxiliary heating stages always has a further page, because night mode can
    // then be set.
    const bool more = Use_damper() &&
                      ((RTC_show_num_sched_on_02_1038() && Cond_value(hvdm_num_of_scheds) != 0) ||
                       Cond_value(hvdm_cntl_mthd) == 3 || RTC_CO2_ovrd_cfgd() || RTC_damper_night_mode_allowed());
    // Besides yielding 0, the member has to end the list, so evaluating it changes the state of
    // the screen and not just the visibility of one line.
    if (!more) Cond_end_of_list();
    return uint8_t(more);
}
uint8_t RTC_damper_use_night_mode() { return Cond_set(rtc_dmpr_use_night_mode); }
uint8_t RTC_damper_not_sched_use_ngt_mode() { return uint8_t(!RTC_damper_cntl_mthd_sched() && RTC_damper_use_night_mode()); }
uint8_t RTC_damper_ngt_mode_and_temp_ovrd() { return uint8_t(RTC_damper_use_night_mode() && Cond_set(rtc_dmpr_night_mode_temp_ovrd)); }
uint8_t RTC_damper_or_ngt_mode_use_sched() { return uint8_t(RTC_damper_cntl_mthd_sched() || Cond_is(rtc_dmpr_night_mode_sched, 0)); }
// This is not the complement of "economiser configured": a unit that uses no damper yields 0 here
// as well.
uint8_t RTC_econ_NOT_config() { return uint8_t(Use_damper() && Cond_value(hvdm_cntl_mthd) != 2); }
uint8_t RTC_econ_NOT_config_and_lock_damper() { return uint8_t(RTC_econ_NOT_config() && Lockout_damper_enabled()); }
uint8_t RTC_econ_or_CO2() { return uint8_t(RTC_econ_config() || RTC_CO2_config()); }
uint8_t RTC_damper_sched_and_show_sched() { return uint8_t(RTC_damper_cntl_mthd_sched() && Show_damper_sched_in_config()); }
// The item offset serves as the schedule number. With three schedules the lines at offsets 1 to 3
// pass and the line at offset 4 fails.
uint8_t RTC_num_of_sched() { return uint8_t(Cond_value(rtc_num_of_scheds) >= Cond_offset()); }
// Here each schedule has its own page, so the page number takes the place of the item offset.
uint8_t QNLAR_num_of_sched() { return uint8_t(Cond_value(rtc_num_of_scheds) >= int32_t(page_num)); }

// ---- room-top controllers: unit type, dehumidification and sensor inputs ----

uint8_t RTC_NOT_config() { return uint8_t(Unit_kind() != UNIT_RTC); }
uint8_t RTC_NOT_config_and_use_dehum() { return uint8_t(RTC_NOT_config() && Use_dehumidification()); }
// Despite the name, the unit must use dehumidification. The member holds for units other than
// room-top controllers whose dehumidification method is anything but 3; the next member does the
// same for method 4.
uint8_t RTC_NOT_use_dehum_and_not_calout()
{
    return uint8_t(RTC_NOT_config() && Use_dehumidification() && Cond_value(hvdh_cntl_mthd) != 3);
}
uint8_t RTC_NOT_use_dehum_and_not_outdew()
{
    return uint8_t(RTC_NOT_config() && Use_dehumidification() && Cond_value(hvdh_cntl_mthd) != 4);
}
uint8_t Use_calc_dewpt_multi_temp_sensor()
{
    // Method 1 works from both temperature and humidity, so this member and the next test the two
    // sensor counts separately. A single sensor fails, since there is nothing to combine.
    return uint8_t(Cond_is(hvdh_cntl_mthd, 1) && Cond_value(hvac_num_zone_sensors) > 1 && RTC_NOT_config() &&
                   Use_dehumidification());
}
uint8_t Use_calc_dewpt_multi_humi_sensor()
{
    return uint8_t(Cond_is(hvdh_cntl_mthd, 1) && Cond_value(hvac_num_humi_sensors) > 1 && RTC_NOT_config() &&
                   Use_dehumidification());
}
uint8_t Multi_sensor_humidity_control()
{
    int32_t n = 0;
    // The control method decides which sensors are counted: humidity sensors for 0, dew-point
    // sensors for 2. Method 1 ends in the default branch because the two members above handle it.
    switch (Cond_value(hvdh_cntl_mthd)) {
    case 0: n = Cond_value(hvac_num_humi_sensors); break;
    case 2: n = Cond_value(hvac_num_dept_sensors); break;
    default: return 0;
    }
    return uint8_t(n > 1 && RTC_NOT_config() && Use_dehumidification());
}
uint8_t RTC_zone1_humid_config() { return uint8_t(Si_type(6)); }
uint8_t RTC_zone2_humid_config()
{
    // A type 7 input counts as zone 2 humidity only while it is free for that use. CO2 control or
    // its role as set-point adjuster takes it away, and RTC_zone2_config follows because it is
    // built on this member.
    return uint8_t(Si_type(7) && RTC_CO2_not_config() && !RTC_zone2_hum_for_setpoint_adj());
}
uint8_t RTC_zone_humid_config() { return uint8_t(RTC_zone1_humid_config() || RTC_zone2_humid_config()); }
uint8_t RTC_outside_humid_config() { return uint8_t(Si_type(8)); }
uint8_t RTC_zone1_temp_config() { return uint8_t(Si_type(3)); }
// The same exclusion as for humidity, with rtc_target_adjust_input at 1 instead of 2. CO2 control
// does not matter for the temperature input.
uint8_t RTC_zone2_temp_config() { return uint8_t(Si_type(4) && !RTC_zone2_tmp_for_setpoint_adj()); }
uint8_t RTC_zone_temp_config() { return uint8_t(RTC_zone1_temp_config() || RTC_zone2_temp_config()); }
uint8_t RTC_outside_temp_config() { return uint8_t(Si_type(5)); }
uint8_t RTC_supply_config() { return uint8_t(Si_type(2)); }
uint8_t RTC_return_config() { return uint8_t(Si_type(1)); }
uint8_t RTC_SI_type_CO2() { return uint8_t(Si_type(SI_TYPE_CO2)); }
uint8_t RTC_SI_type_not_CO2() { return uint8_t(RTC_SI_config() && !RTC_SI_type_CO2()); }
uint8_t RTC_zone1_config() { return uint8_t(Si_type(6) || Si_type(3)); }
uint8_t RTC_zone2_config() { return uint8_t(RTC_zone2_temp_config() || RTC_zone2_humid_config()); }
uint8_t RTC_outside_config() { return uint8_t(Si_type(8) || Si_type(5)); }
// An outside dew point is available either from its own input, type 10, or from outside humidity
// (8) and outside temperature (5) together; one of those two alone is not enough.
uint8_t RTC_outside_dewpt_config() { return uint8_t(Si_type(10) || (Si_type(8) && Si_type(5))); }
uint8_t RTC_SI_config() { return uint8_t(Cond_value_item(rtc_si_config, Cond_offset()) != 0); }
uint8_t RTC_recv_si_point() { return uint8_t(Cond_value_item(rtc_si_config, Cond_offset()) == 2); }
uint8_t RTC_SI_in_auto_mode()
{
    const uint16_t m = RTC_SI_type_mask(Cond_offset());
    // The mode bits are spread over two words, and the CO2 bit is in the second. Testing a mask
    // against the wrong word would report the mode of some other input.
    const int32_t w = Db_getval(m == CO2_MASK ? wkrt_mode_params2 : wkrt_mode_params1);
    // A clear bit means automatic. An input without a type has mask 0 and therefore always looks
    // automatic, so callers should test RTC_SI_config first, as RTC_SI_cfg_and_auto does.
    return uint8_t((w & m) == 0);
}
uint8_t RTC_SI_cfg_and_auto() { return uint8_t(RTC_SI_config() && RTC_SI_in_auto_mode()); }
uint8_t RTC_SI_cfg_and_auto_CO2() { return uint8_t(RTC_SI_cfg_and_auto() && Si_type_of_line() == SI_TYPE_CO2); }
uint8_t RTC_SI_cfg_and_auto_not_sp_adj()
{
    // Set-point adjust and CO2 inputs are left out here; RTC_SI_cfg_and_auto_CO2 covers the CO2
    // lines, so no line satisfies both members.
    if (!RTC_SI_cfg_and_auto()) return 0;
    const int32_t t = Si_type_of_line();
    return uint8_t(t != SI_TYPE_SETPOINT_ADJ && t != SI_TYPE_CO2);
}
// Input 2 is fixed here whatever line is shown. This member and the next split a configured input
// 2 between CO2 and zone humidity, so at most one of them holds.
uint8_t RTC_SI2_and_CO2() { return uint8_t(Cond_value_item(rtc_si_config, 2) != 0 && RTC_CO2_config()); }
uint8_t RTC_SI2_and_Zone_Humid() { return uint8_t(Cond_value_item(rtc_si_config, 2) != 0 && !RTC_CO2_config()); }
uint8_t RTC_zone2_hum_for_setpoint_adj() { return Cond_is(rtc_target_adjust_input, 2); }
uint8_t RTC_zone2_tmp_for_setpoint_adj() { return Cond_is(rtc_target_adjust_input, 1); }
uint8_t RTC_zone2_tmp_for_setpoint_adj_not() { return uint8_t(!RTC_zone2_tmp_for_setpoint_adj()); }
uint8_t Remote_setpoint_adjust() { return Cond_set(rtc_target_adjust_enable); }
uint8_t Remote_setpoint_adjust_SI() { return Cond_set(rtc_target_adjust_pot); }
uint8_t Remote_setpoint_adjust_SI_addr()
{
    float value = 0;
    // The value that is read is thrown away; only the result code of the read counts.
    return uint8_t(Db_cgetf(&value, anlg_current_value, rtc_target_adjust_pot, DIMLIST, &cur_dim) != 0);
}
uint8_t RTC_adjust_via_humidity() { return Cond_set(rtc_adjust_on_humidity); }

// ---- room-top controllers: relay outputs, on/off inputs, filters and fans ----

uint8_t RTC_RO_config() { return uint8_t(Cond_value_item(rtc_ro_config, Cond_offset()) != 0); }
// A relay that is configured still does not count as first cooling stage when the temperature is
// controlled through the analogue output.
uint8_t RTC_RO_cfg_as_cool1() { return uint8_t(RTC_RO_config() && !RTC_uses_anlg_temp_cntl()); }
uint8_t RTC_RO_cfg_as_cool3() { return uint8_t(RTC_RO_config() && Cond_is(rtc_dmpr_cool3_is_co2_out, 0)); }
uint8_t RTC_RO_cfg_as_CO2() { return uint8_t(RTC_RO_config() && Cond_set(rtc_dmpr_cool3_is_co2_out)); }
uint8_t RTC_RO_cfg_as_heat3() { return uint8_t(RTC_RO_config() && Cond_is(rtc_dmpr_use_night_mode, 0)); }
uint8_t RTC_RO_cfg_as_ngt_mode() { return uint8_t(RTC_RO_config() && Cond_set(rtc_dmpr_use_night_mode)); }
uint8_t RTC_RO_cfg_as_DH() { return uint8_t(RTC_RO_config() && RTC_anlg_temp_cntl_does_DH()); }
uint8_t RTC_OI_config() { return uint8_t(Cond_value_item(rtc_oi_config, Cond_offset()) != 0); }
uint8_t RTC_recv_oi_point() { return uint8_t(Cond_value_item(rtc_oi_config, Cond_offset()) == 2); }
// On/off input 4 has two possible uses, and rtc_oi_4_type_config picks one: 0 for smoke, 1 for
// differential pressure. This member and the next therefore exclude each other.
uint8_t RTC_smoke_OI_config() { return uint8_t(Cond_value_item(rtc_oi_config, 4) != 0 && Cond_is(rtc_oi_4_type_config, 0)); }
uint8_t RTC_diff_psi_OI_config() { return uint8_t(Cond_value_item(rtc_oi_config, 4) != 0 && Cond_is(rtc_oi_4_type_config, 1)); }
// The filter set points are whole hours; the whole value is tested, so that a set point that is a
// multiple of 256 hours still counts as a set point.
uint8_t RTC_filter_elapse_enabled() { return Cond_set(rtc_filter_almstpt_total); }
uint8_t RTC_filter_runtime_enabled() { return Cond_set(rtc_filter_almstpt_runtime); }
uint8_t RTC_filter_run_or_elapse_enabled() { return uint8_t(RTC_filter_elapse_enabled() || RTC_filter_runtime_enabled()); }
uint8_t RTC_fan_locked_out()
{
    const int32_t node = Node_of(rtc_addr);
    if (node == 0) return 0;
    // Db_geta is given no length, so this buffer must stay at least as large as the stored record.
    uint8_t record[64] = {};
    // A failed read is reported as not locked out, the same answer as for a unit without a node.
    if (Db_geta(record, octl_rtc_current_value3, BPINDEX, node) != 0) return 0;
    return uint8_t(record[8] != 0);
}
uint8_t HVAC_fan_locked_out() { return uint8_t(Cond_set(hvfn_lockout_enable) && Cond_is(hvac_fan_status, 13)); }

// ---- HVAC units: stages, fans, inverters, models ----

uint8_t Number_of_heating_stages_not_zero() { return Cond_set(hvht_num_of_aux_heat_stages); }
uint8_t Number_of_hr_stages_not_zero() { return Cond_set(hvht_num_of_htrm_stages); }
uint8_t Number_of_dehum_stages_not_zero() { return Cond_set(hvdh_num_stages); }
uint8_t Night_setback_cool_and_cool_stages() { return uint8_t(Night_setback_4_Cooling() && Number_of_cooling_stages_not_zero()); }
uint8_t Night_setback_heat_and_heat_stages() { return uint8_t(Night_setback_4_Heating() && Number_of_heating_stages_not_zero()); }
uint8_t Have_hvac_38_cool_stages() { return Cond_set(hvcl_num_of_cool_stages); }
uint8_t Have_hvac_38_heat_rclm_stages() { return Number_of_hr_stages_not_zero(); }
uint8_t Have_hvac_38_aux_heat_stages() { return Number_of_heating_stages_not_zero(); }
uint8_t Return_has_bdpt() { return uint8_t(Db_checkbp(hvac_return_air_snsr, DIMLIST, &cur_dim) != 0); }
uint8_t Supply_has_bdpt() { return uint8_t(Db_checkbp(hvac_supply_air_snsr, DIMLIST, &cur_dim) != 0); }
uint8_t Humidity_has_bdpt() { return uint8_t(Db_checkbp(glob_inside_humidity, DIMLIST, &cur_dim) != 0); }
// The outside temperature is checked without a dimension list because it does not belong to one
// air handler, unlike the three sensors above.
uint8_t Outside_has_bdpt() { return uint8_t(Db_checkbp(glob_outside_air_temp) != 0); }
// The authorisation is kept per connection, so the answer can differ between two users looking at
// the same unit.
uint8_t Halvern_6_auth() { return uint8_t(Db_getval(hvac_h6_auth_ok, int(this_uconn)) != 0); }
uint8_t Is_Halvern_6() { return uint8_t(Unit_kind() == UNIT_SEQUENCED); }
uint8_t Is_not_Halvern_6() { return uint8_t(Unit_kind() != UNIT_SEQUENCED); }
uint8_t Is_ct81() { return uint8_t(Unit_kind() == 4); }
uint8_t Is_ct2048() { return uint8_t(Unit_kind() == 5); }
uint8_t Is_a_ct81_or_ct2048() { return uint8_t(Is_ct81() || Is_ct2048()); }
uint8_t Is_not_a_ct81_or_ct2048() { return uint8_t(!Is_a_ct81_or_ct2048()); }
uint8_t HVAC_inverter_chosen()
{
    const int32_t t = Cond_value(hvfn_fan_type);
    return uint8_t(t == 2 || t == 3);
}
uint8_t HVAC_inverter_not_chosen() { return uint8_t(!HVAC_inverter_chosen()); }
uint8_t HVAC_inverter_fault() { return uint8_t(HVAC_inverter_chosen() && Cond_is(hvfn_inv_bypass_stat, 1)); }
uint8_t HVAC_Gas_valve_enabled() { return Cond_set(hvac_ct_gas_valve_enable); }
uint8_t HVAC_Gas_valve_not_enabled() { return uint8_t(!HVAC_Gas_valve_enabled()); }
uint8_t High_supply_lockout_enabled() { return Cond_set(hvac_high_supply_lockout); }
uint8_t More_hvac_alarm_menu()
{
    // With no air handlers there is nothing to page to, so the list is ended as well as the line
    // hidden.
    if (Number_of_ahus()) return 1;
    Cond_end_of_list();
    return 0;
}

// ---- QNLAR rooftop controllers ----

uint8_t Qnlar_var_speed_fan() { return Cond_is(hvac_ct_air_flow_control, 1); }
uint8_t Qnlar_fixed_speed_fan() { return Cond_is(hvac_ct_air_flow_control, 0); }
uint8_t Qnlar_dp_humidity_snsr_type() { return Cond_is(hvac_ct_humidity_snsr_type, 0); }
uint8_t Qnlar_rh_humidity_snsr_type() { return Cond_is(hvac_ct_humidity_snsr_type, 1); }
uint8_t Qnlar_snsr_input_assigned() { return uint8_t(Cond_value_item(hvac_ct_chan_for_cfg_type, Cond_offset()) != 0); }
uint8_t Qnlar_rh_channel_type() { return uint8_t(Qnlar_snsr_input_assigned() && Qnlar_rh_humidity_snsr_type()); }
// Every type other than 1 counts as dew point here, whereas Qnlar_dp_humidity_snsr_type accepts
// only 0.
uint8_t Qnlar_dp_channel_type() { return uint8_t(Qnlar_snsr_input_assigned() && !Qnlar_rh_humidity_snsr_type()); }
uint8_t Qnlar_output_stage_display()
{
    // The output lines run in fixed blocks by item offset, and each block subtracts its own base
    // to get a stage number. Moving a line on the screen means changing these bounds too.
    const int32_t o = Cond_offset();
    const bool overview = Cond_shown_screen() == SCN_OVERVIEW_STATUS;
    if (o == 1) return Cond_set(hvdm_damper_enabled);
    // Offsets 2 to 7 are cooling stages 1 to 6. Offset 4 stands for stage 3 and shows when at
    // least 3 stages are configured.
    if (o >= 2 && o <= 7) return uint8_t(Cond_value(hvcl_num_of_cool_stages) >= o - 1);
    // Offsets 8 to 13 are dehumidification stages 1 to 6, so offset 10 needs at least 3 of them.
    if (o >= 8 && o <= 13) return uint8_t(Cond_value(hvdh_num_stages) >= o - 7);
    if (o >= 14 && o <= 17) return uint8_t(Cond_value(hvht_num_of_htrm_stages) >= o - 13);
    // The first auxiliary heating stage is kept apart from the rest because it shows with or
    // without a gas valve.
    if (o == 18) return uint8_t(Cond_value(hvht_num_of_aux_heat_stages) >= 1);
    if (o >= 19 && o <= 21)
        return uint8_t(Cond_value(hvht_num_of_aux_heat_stages) >= o - 17 && HVAC_Gas_valve_not_enabled());
    // On the overview the line needs an assigned relay; on other screens it always shows, so that
    // an unassigned output can still be seen there.
    if (o == 22) return uint8_t(!overview || Cond_value_item(hvac_ct_stage_rly, 22) != 0);
    if (o == 23) return uint8_t(Qnlar_fixed_speed_fan() && (!overview || Cond_value_item(hvac_ct_stage_rly, 23) != 0));
    return 0;
}

// ---- Carrier rooftop units ----

uint8_t Carrier_recv_si_point() { return uint8_t(Cond_value_item(hvcr_si_config, Cond_offset()) == 1); }
uint8_t Carrier_recv_oi_point() { return uint8_t(Cond_value_item(hvcr_oi_config, Cond_offset()) == 1); }
uint8_t Carrier_setpoint_enabled() { return Cond_set(hvcr_setpoint_enable); }
uint8_t Is_this_carrier_centurion() { return Cond_is(hvcr_type, 0); }
uint8_t Is_this_carrier_premier_link() { return Cond_is(hvcr_type, 1); }

// ---- Munters and Distech units (generic devices on the air handler) ----

uint8_t Munter_fault()
{
    // Any nonzero parameter from 30 to 35 counts as a fault. A unit without a device reads 0
    // throughout and so reports none.
    for (int p = 30; p <= 35; ++p)
        if (Generic_value(p) != 0) return 1;
    return 0;
}
// The node check is needed because Generic_value yields 0 without a device, which would otherwise
// read as "on". Munter_afs_off needs no such check, since a nonzero value can only come from a
// real node.
uint8_t Munter_afs_on() { return uint8_t(Node_of(hvgn_addr) != 0 && Generic_value(29) == 0); }
uint8_t Munter_afs_off() { return uint8_t(Generic_value(29) != 0); }
uint8_t Number_of_cooling_stages_Mun()
{
    const int32_t v = Generic_stages(KEY_COOL_STAGES);
    // The first cooling stage is at item 6, so 2 stages show items 6 and 7. The test for v >= 0
    // keeps a missing count of -1 from passing on items with a low offset.
    return uint8_t(v >= 0 && v >= Cond_offset() - 5);
}
uint8_t Number_of_heating_stages_Mun()
{
    const int32_t v = Generic_stages(KEY_HEAT_STAGES);
    // Heating starts at item 7 on the Munters heating screen and at item 14 elsewhere. The
    // remainder drops the digits above the last four, so a screen numbered 21070 is matched as
    // 1070.
    const int32_t d = screen_copy.number % 10000 == MUNTERS_HEAT_SCREEN_NUMBER ? 6 : 13;
    return uint8_t(v >= 0 && v >= Cond_offset() - d);
}
uint8_t Shutdown_Mun()
{
    const int32_t o = Cond_offset();
    if (o < 1 || o > 4) return 0;
    // Items 1 to 4 stand for status values 0 to 3, so exactly one of them shows for a status in
    // that range.
    return uint8_t(Cond_value(hvac_status) == o - 1);
}
// A missing count is -1 and fails the comparison, so no separate test is needed here or in the
// heating member.
uint8_t Two_cooling_stages_Distech() { return uint8_t(Generic_stages(KEY_COOL_STAGES) > 1); }
uint8_t Two_heating_stages_Distech() { return uint8_t(Generic_stages(KEY_HEAT_STAGES) > 1); }
uint8_t Distech_device()
{
    // This list is the union of the two narrower lists below; a new id has to be added in both
    // places.
    return uint8_t(Id_is_one_of({"DT000016_000x", "DT000016_003x", "DT000015_003x", "DT001216_001x", "DT001215_001x"}));
}
uint8_t Distech_DT0012xx_device() { return uint8_t(Id_is_one_of({"DT001216_001x", "DT001215_001x"})); }
uint8_t Distech_DT000Axx_device() { return uint8_t(Id_is_one_of({"DT000016_000x", "DT000016_003x", "DT000015_003x"})); }
uint8_t Munters_device() { return uint8_t(Id_is_one_of({"VKE274_010x"})); }

// ---- page-down members of the HVAC status, settings and schedule screens ----

uint8_t Page_down_cooling()
{
    const int32_t m = Unit_kind();
    // Kinds above 3 have no page in this chain. The test comes first, because otherwise they would
    // fall through to the pages of local units at the end.
    if (m > 3) return Page_to(0);
    if (m == UNIT_RTC) {
        // The tests follow the order of the pages, and the first page that applies wins. Analogue
        // temperature control opens the heating page even without any heating stages.
        if (Have_any_heating() || RTC_uses_anlg_temp_cntl()) return Page_to(SCN_RTC_HEATING_STATUS);
        if (Use_dehumidification()) return Page_to(SCN_RTC_DEHUMIDIFY_STATUS);
        return Page_to(Use_damper() ? SCN_RTC_DAMPER_STATUS : SCN_RTC_FAN_STATUS);
    }
    if (m == UNIT_SEQUENCED) {
        if (Have_any_heating()) return Page_to(SCN_HALVERN_HEATING_STATUS);
        if (Use_dehumidification()) return Page_to(SCN_HALVERN_DEHUMID_STATUS);
        return Page_to(Has_cond_fans() ? SCN_HVAC_CONDENSER_STATUS : SCN_HVAC_SENSORS);
    }
    // Only kinds below 2 normally get this far. They go from heating to heat reclaim and then
    // dehumidification, skipping whatever the unit lacks.
    if (Have_aux_heating()) return Page_to(SCN_HEATING_STATUS);
    if (Cond_set(hvht_num_of_htrm_stages)) return Page_to(SCN_HEAT_RECLAIM_STATUS);
    return Page_to(Dehum_page());
}
uint8_t Page_down_heating()
{
    const int32_t m = Unit_kind();
    if (m > 3) return Page_to(0);
    if (m == UNIT_RTC) {
        // This is the cooling chain entered one page later. The order has to match
        // Page_down_cooling, or a page would be skipped or shown twice.
        if (Use_dehumidification()) return Page_to(SCN_RTC_DEHUMIDIFY_STATUS);
        return Page_to(Use_damper() ? SCN_RTC_DAMPER_STATUS : SCN_RTC_FAN_STATUS);
    }
    if (m == UNIT_SEQUENCED) {
        if (Use_dehumidification()) return Page_to(SCN_HALVERN_DEHUMID_STATUS);
        return Page_to(Has_cond_fans() ? SCN_HVAC_CONDENSER_STATUS : SCN_HVAC_SENSORS);
    }
    if (Cond_set(hvht_num_of_htrm_stages)) return Page_to(SCN_HEAT_RECLAIM_STATUS);
    return Page_to(Dehum_page());
}
uint8_t Page_down_heatrclm()
{
    // Heat reclaim pages are used only by kinds 0 and 1, so every other kind ends here.
    if (Unit_kind() > 1) return Page_to(0);
    return Page_to(Dehum_page());
}
uint8_t Page_down_dehum()
{
    const int32_t m = Unit_kind();
    if (m == UNIT_RTC) return Page_to(Use_damper() ? SCN_RTC_DAMPER_STATUS : SCN_RTC_FAN_STATUS);
    if (m == UNIT_SEQUENCED) return Page_to(Has_cond_fans() ? SCN_HVAC_CONDENSER_STATUS : SCN_HVAC_SENSORS);
    if (m < 2) return Page_to(SCN_HVAC_SENSORS);
    return Page_to(0);
}
uint8_t Page_down_cooling_settings()
{
    const int32_t m = Unit_kind();
    if (m > 3) return Page_to(0);
    if (m == UNIT_RTC) {
        if (Have_any_heating() || RTC_uses_anlg_temp_cntl()) return Page_to(SCN_RTC_HEATING_SETTINGS);
        // Unlike the status chain, the settings have no closing page that fits every unit, so
        // screen 0 ends the list when nothing more applies.
        return Page_to(Use_dehumidification() ? SCN_DEHUMIDIFY_SETTINGS : 0);
    }
    if (m == UNIT_SEQUENCED) {
        if (Have_any_heating()) return Page_to(SCN_SEQ_HEATING_SETTINGS);
        if (Use_dehumidification()) return Page_to(SCN_SEQ_DEHUMID_SETTINGS);
        return Page_to(Has_cond_fans() ? SCN_CONDENSER_SETTINGS : 0);
    }
    if (Have_aux_heating()) return Page_to(SCN_HEATING_SETTINGS);
    if (Cond_set(hvht_num_of_htrm_stages)) return Page_to(SCN_HEAT_STAGE_SETTINGS);
    return Page_to(Use_dehumidification() ? SCN_DEHUMID_SETTINGS : 0);
}
uint8_t Page_down_heating_settings()
{
    const int32_t m = Unit_kind();
    if (m > 3) return Page_to(0);
    if (m == UNIT_RTC) return Page_to(Use_dehumidification() ? SCN_DEHUMIDIFY_SETTINGS : 0);
    if (m == UNIT_SEQUENCED) {
        if (Use_dehumidification()) return Page_to(SCN_SEQ_DEHUMID_SETTINGS);
        return Page_to(Has_cond_fans() ? SCN_CONDENSER_SETTINGS : 0);
    }
    if (Cond_set(hvht_num_of_htrm_stages)) return Page_to(SCN_HEAT_STAGE_SETTINGS);
    return Page_to(Use_dehumidification() ? SCN_DEHUMID_SETTINGS : 0);
}
uint8_t Page_down_heatrclm_settings()
{
    // The conditional covers the whole comparison: both parts must hold to get the page, otherwise
    // the link is cleared.
    return Page_to(Unit_kind() < 2 && Use_dehumidification() ? SCN_DEHUMID_SETTINGS : 0);
}
uint8_t Page_down_dehum_settings()
{
    // Only sequenced units with condenser fans have a settings page after dehumidification.
    return Page_to(Unit_kind() == UNIT_SEQUENCED && Has_cond_fans() ? SCN_CONDENSER_SETTINGS : 0);
}
uint8_t Page_down_damper_schedule()
{
    if (Unit_kind() >= 2) return Page_to(0);
    // Schedule pages exist only for functions with night setback. The order is cooling, heating,
    // dehumidification, and the two members below start further along it.
    if (Night_setback_4_Cooling()) return Page_to(SCN_COOLING_SCHEDULES_NSB);
    if (Night_setback_4_Heating()) return Page_to(SCN_HEATING_SCHEDULES_NSB);
    return Page_to(Night_setback_4_dehum() ? SCN_DEHUMID_SCHEDULES : 0);
}
uint8_t Page_down_cooling_schedule()
{
    const int32_t m = Unit_kind();
    // Sequenced units take part from the cooling schedule onwards, though the damper member above
    // leaves them out. Room-top controllers and kinds above 3 stop here.
    if (!(m < 2 || m == UNIT_SEQUENCED)) return Page_to(0);
    if (Night_setback_4_Heating()) return Page_to(SCN_HEATING_SCHEDULES_NSB);
    return Page_to(Night_setback_4_dehum() ? SCN_DEHUMID_SCHEDULES : 0);
}
uint8_t Page_down_heating_schedule()
{
    const int32_t m = Unit_kind();
    return Page_to((m < 2 || m == UNIT_SEQUENCED) && Night_setback_4_dehum() ? SCN_DEHUMID_SCHEDULES : 0);
}
