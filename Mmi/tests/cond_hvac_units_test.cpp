// The conditions of the unit screens of the HVAC menus: each against a database with nothing
// configured and against a configuration worked out by hand; then the sensor-input lookups,
// the QNLAR output-stage list, the page-down members and the device-file members.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "Database/board_points.h"
#include "Mmi/menus/hvac_units.h"
#include "Mmi/tests/cond_fixture.h"
#include "ids/screens.h"
#include "network/devices/device_slot.h"
#include "network/link_task.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace cond_hvac_units_test_file {

namespace {

using namespace cond_test;

// Expands one function name into two initialisers, its text and the function itself, so M(Is_ct81)
// gives "Is_ct81", Is_ct81. The name printed on a failure therefore cannot drift from the member
// that was called. It only fits a row whose first two fields are the name and the member, in that
// order.
#define M(f) #f, f

// Sensor input n of the first unit has type t and configuration c.
void Si(int n, int32_t t, int32_t c)
{
    // The type of each input is a point of its own and the numbers are consecutive, so input 3 is
    // rtc_si1_type_cfg + 2. The configuration is one point indexed by unit and input. Put writes
    // for the unit selected at the moment while the next line names unit 1, so Si describes one
    // input consistently only while the first unit is selected. n counts from 1.
    Put(uint16_t(rtc_si1_type_cfg + n - 1), t);
    Put_at(rtc_si_config, c, 1, n);
}

// The two numbers that end a row are the result with the configuration applied and the result with
// nothing configured, in that order. RTC_NOT_config, for example, has 0, 1: unit kind 2 hides the
// line and an empty database shows it. Equal numbers are deliberate. With 0, 0 the setting alone
// is not enough, as for a sensor number without a board point, and with 1, 1 the setting names a
// case that behaves like the empty one.
const cond_row unit_rows[] = {
    // room-top controllers: damper, CO2, economiser and night mode
    {M(RTC_CO2_ovrd_cfgd), [] { Put(hvdm_co2_override, 1); }, 1, 0},
    {M(RTC_CO2_ovrd_not_cfgd), [] { Put(hvdm_co2_override, 1); }, 0, 1},
    {M(RTC_CO2_ovrd_cfgd_and_cool3_OK), [] { Put(hvdm_co2_override, 1); Put(hvcl_num_of_cool_stages, 2); }, 1, 0},
    {M(RTC_CO2_config_or_override), [] { Put(hvdm_damper_enabled, 1); Put(hvdm_cntl_mthd, 3); }, 1, 0},
    {M(RTC_CO2_not_cfg_or_ovrd), [] { Put(hvdm_damper_enabled, 1); Put(hvdm_co2_override, 1); }, 0, 1},
    {M(RTC_damper_cntl_sched_and_no_CO2), [] { Put(hvdm_damper_enabled, 1); Put(hvdm_cntl_mthd, 1); }, 1, 0},
    {M(RTC_damper_num_scheds_or_CO2), [] { Put(hvdm_num_of_scheds, 2); }, 1, 0},
    {M(RTC_CO2_override_allowed), [] { Put(hvdm_damper_enabled, 1); Put(hvdm_cntl_mthd, 1); }, 1, 0},
    {M(RTC_CO2_not_config), [] { Put(hvdm_damper_enabled, 1); Put(hvdm_cntl_mthd, 3); }, 0, 1},
    {M(RTC_CO2_Ctrl_RO), [] { Put(hvdm_damper_enabled, 1); Put(hvdm_cntl_mthd, 3); }, 1, 0},
    {M(RTC_RO_2_Used), [] { Put(hvdm_damper_enabled, 1); Put(hvdm_co2_override, 1); }, 0, 1},
    {M(RTC_CO2_Ctrl_VO), [] { Put(hvdm_damper_enabled, 1); Put(hvdm_cntl_mthd, 3); Put(rtc_damper_ctrl_by, 1); }, 1, 0},
    {M(RTC_uses_VO2), [] { Put(rtc_temp_cntl, 1); }, 1, 0},
    {M(RTC_damper_night_mode_allowed), [] { Put(hvht_num_of_aux_heat_stages, 3); }, 0, 1},
    // a schedule-driven damper without CO2 on a unit with three heating stages
    {M(RTC_show_num_sched_on_02_1038),
     [] { Put(hvdm_damper_enabled, 1); Put(hvdm_cntl_mthd, 1); Put(hvht_num_of_aux_heat_stages, 3); }, 1, 0},
    {M(RTC_show_pg_dn_on_02_1038), [] { Put(hvdm_damper_enabled, 1); }, 1, 0},
    {M(RTC_damper_use_night_mode), [] { Put(rtc_dmpr_use_night_mode, 1); }, 1, 0},
    {M(RTC_damper_not_sched_use_ngt_mode), [] { Put(rtc_dmpr_use_night_mode, 1); }, 1, 0},
    {M(RTC_damper_ngt_mode_and_temp_ovrd), [] { Put(rtc_dmpr_use_night_mode, 1); Put(rtc_dmpr_night_mode_temp_ovrd, 1); }, 1, 0},
    {M(RTC_damper_or_ngt_mode_use_sched), [] { Put(rtc_dmpr_night_mode_sched, 1); }, 0, 1},
    {M(RTC_econ_NOT_config), [] { Put(hvdm_damper_enabled, 1); Put(hvdm_cntl_mthd, 1); }, 1, 0},
    {M(RTC_econ_NOT_config_and_lock_damper), [] { Put(hvdm_damper_enabled, 1); Put(hvdm_amb_lockout_enable, 1); }, 1, 0},
    {M(RTC_econ_or_CO2), [] { Put(hvdm_damper_enabled, 1); Put(hvdm_cntl_mthd, 2); }, 1, 0},
    {M(RTC_damper_sched_and_show_sched),
     [] { Put(hvdm_damper_enabled, 1); Put(hvdm_cntl_mthd, 1); Put(hvdm_num_of_scheds, 1); }, 1, 0},
    {M(RTC_num_of_sched), [] { Put(rtc_num_of_scheds, 1); }, 1, 0},
    {M(QNLAR_num_of_sched), [] { Put(rtc_num_of_scheds, 1); }, 1, 0},
    // room-top controllers: unit type, dehumidification and sensor inputs
    {M(RTC_NOT_config), [] { Put(hvac_cntl_mthd, 2); }, 0, 1},
    {M(RTC_NOT_config_and_use_dehum), [] { Put(hvdh_type, 1); }, 1, 0},
    {M(RTC_NOT_use_dehum_and_not_calout), [] { Put(hvdh_type, 1); Put(hvdh_cntl_mthd, 3); }, 0, 0},
    {M(RTC_NOT_use_dehum_and_not_outdew), [] { Put(hvdh_type, 1); Put(hvdh_cntl_mthd, 3); }, 1, 0},
    {M(Use_calc_dewpt_multi_temp_sensor),
     [] { Put(hvdh_type, 1); Put(hvdh_cntl_mthd, 1); Put(hvac_num_zone_sensors, 2); }, 1, 0},
    {M(Use_calc_dewpt_multi_humi_sensor),
     [] { Put(hvdh_type, 1); Put(hvdh_cntl_mthd, 1); Put(hvac_num_humi_sensors, 2); }, 1, 0},
    {M(Multi_sensor_humidity_control),
     [] { Put(hvdh_type, 2); Put(hvdh_cntl_mthd, 2); Put(hvac_num_dept_sensors, 3); }, 1, 0},
    {M(RTC_zone1_humid_config), [] { Si(2, 6, 1); }, 1, 0},
    {M(RTC_zone2_humid_config), [] { Si(3, 7, 1); }, 1, 0},
    {M(RTC_zone_humid_config), [] { Si(3, 7, 2); }, 1, 0},
    {M(RTC_outside_humid_config), [] { Si(1, 8, 1); }, 1, 0},
    {M(RTC_zone1_temp_config), [] { Si(8, 3, 1); }, 1, 0},
    // zone 2 temperature given to the remote set-point adjust is no zone input
    {M(RTC_zone2_temp_config), [] { Si(1, 4, 1); Put(rtc_target_adjust_input, 1); }, 0, 0},
    {M(RTC_zone_temp_config), [] { Si(1, 4, 1); }, 1, 0},
    {M(RTC_outside_temp_config), [] { Si(1, 5, 1); }, 1, 0},
    {M(RTC_supply_config), [] { Si(1, 2, 1); }, 1, 0},
    {M(RTC_return_config), [] { Si(1, 1, 1); }, 1, 0},
    {M(RTC_SI_type_CO2), [] { Si(4, 9, 1); }, 1, 0},
    {M(RTC_SI_type_not_CO2), [] { Si(1, 1, 1); }, 1, 0},
    {M(RTC_zone1_config), [] { Si(1, 3, 1); }, 1, 0},
    {M(RTC_zone2_config), [] { Si(1, 4, 1); }, 1, 0},
    {M(RTC_outside_config), [] { Si(1, 5, 1); }, 1, 0},
    {M(RTC_outside_dewpt_config), [] { Si(1, 10, 1); }, 1, 0},
    {M(RTC_SI_config), [] { Si(1, 1, 1); }, 1, 0},
    {M(RTC_recv_si_point), [] { Si(1, 1, 2); }, 1, 0},
    // input 1 is a return-air input (bit 7) set to manual
    {M(RTC_SI_in_auto_mode), [] { Si(1, 1, 1); Put(wkrt_mode_params1, 0x80); }, 0, 1},
    {M(RTC_SI_cfg_and_auto), [] { Si(1, 1, 1); }, 1, 0},
    {M(RTC_SI_cfg_and_auto_CO2), [] { Si(1, 9, 1); }, 1, 0},
    {M(RTC_SI_cfg_and_auto_not_sp_adj), [] { Si(1, 11, 1); }, 0, 0},
    {M(RTC_SI2_and_CO2), [] { Si(2, 9, 1); Put(hvdm_damper_enabled, 1); Put(hvdm_co2_override, 1); }, 1, 0},
    {M(RTC_SI2_and_Zone_Humid), [] { Si(2, 7, 1); }, 1, 0},
    {M(RTC_zone2_hum_for_setpoint_adj), [] { Put(rtc_target_adjust_input, 2); }, 1, 0},
    {M(RTC_zone2_tmp_for_setpoint_adj), [] { Put(rtc_target_adjust_input, 1); }, 1, 0},
    {M(RTC_zone2_tmp_for_setpoint_adj_not), [] { Put(rtc_target_adjust_input, 1); }, 0, 1},
    {M(Remote_setpoint_adjust), [] { Put(rtc_target_adjust_enable, 1); }, 1, 0},
    {M(Remote_setpoint_adjust_SI), [] { Put(rtc_target_adjust_pot, 4); }, 1, 0},
    // a point number without an allocated input is no input
    {M(Remote_setpoint_adjust_SI_addr), [] { Put(rtc_target_adjust_pot, 4); }, 0, 0},
    {M(RTC_adjust_via_humidity), [] { Put(rtc_adjust_on_humidity, 1); }, 1, 0},
    // room-top controllers: relay outputs, on/off inputs, filters and fans
    {M(RTC_RO_config), [] { Put_at(rtc_ro_config, 1, 1, 1); }, 1, 0},
    {M(RTC_RO_cfg_as_cool1), [] { Put_at(rtc_ro_config, 1, 1, 1); Put(rtc_temp_cntl, 1); }, 0, 0},
    {M(RTC_RO_cfg_as_cool3), [] { Put_at(rtc_ro_config, 1, 1, 1); }, 1, 0},
    {M(RTC_RO_cfg_as_CO2), [] { Put_at(rtc_ro_config, 1, 1, 1); Put(rtc_dmpr_cool3_is_co2_out, 1); }, 1, 0},
    {M(RTC_RO_cfg_as_heat3), [] { Put_at(rtc_ro_config, 1, 1, 1); Put(rtc_dmpr_use_night_mode, 1); }, 0, 0},
    {M(RTC_RO_cfg_as_ngt_mode), [] { Put_at(rtc_ro_config, 1, 1, 1); Put(rtc_dmpr_use_night_mode, 1); }, 1, 0},
    {M(RTC_RO_cfg_as_DH), [] { Put_at(rtc_ro_config, 1, 1, 1); Put(rtc_temp_cntl, 1); Put(hvdh_type, 1); }, 1, 0},
    {M(RTC_OI_config), [] { Put_at(rtc_oi_config, 1, 1, 1); }, 1, 0},
    {M(RTC_recv_oi_point), [] { Put_at(rtc_oi_config, 1, 1, 1); }, 0, 0},
    {M(RTC_smoke_OI_config), [] { Put_at(rtc_oi_config, 1, 1, 4); }, 1, 0},
    {M(RTC_diff_psi_OI_config), [] { Put_at(rtc_oi_config, 1, 1, 4); Put(rtc_oi_4_type_config, 1); }, 1, 0},
    // a whole multiple of 256 hours is a set point
    {M(RTC_filter_elapse_enabled), [] { Put(rtc_filter_almstpt_total, 512); }, 1, 0},
    {M(RTC_filter_runtime_enabled), [] { Put(rtc_filter_almstpt_runtime, 1000); }, 1, 0},
    {M(RTC_filter_run_or_elapse_enabled), [] { Put(rtc_filter_almstpt_runtime, 1); }, 1, 0},
    // without an addressed room-top controller there is nothing to read
    {M(RTC_fan_locked_out), [] { Put(rtc_addr, 0); }, 0, 0},
    {M(HVAC_fan_locked_out), [] { Put(hvfn_lockout_enable, 1); Put(hvac_fan_status, 13); }, 1, 0},
    // HVAC units: stages, fans, inverters, models
    {M(Number_of_heating_stages_not_zero), [] { Put(hvht_num_of_aux_heat_stages, 1); }, 1, 0},
    {M(Number_of_hr_stages_not_zero), [] { Put(hvht_num_of_htrm_stages, 1); }, 1, 0},
    {M(Number_of_dehum_stages_not_zero), [] { Put(hvdh_num_stages, 1); }, 1, 0},
    {M(Night_setback_cool_and_cool_stages), [] { Put(hvcl_nsetbk_enable, 1); Put(hvcl_num_of_cool_stages, 1); }, 1, 0},
    {M(Night_setback_heat_and_heat_stages),
     [] { Put(hvht_nsetbk_enable, 1); Put(hvht_aux_type, 1); Put(hvht_num_of_aux_heat_stages, 1); }, 1, 0},
    {M(Have_hvac_38_cool_stages), [] { Put(hvcl_num_of_cool_stages, 2); }, 1, 0},
    {M(Have_hvac_38_heat_rclm_stages), [] { Put(hvht_num_of_htrm_stages, 2); }, 1, 0},
    {M(Have_hvac_38_aux_heat_stages), [] { Put(hvht_num_of_aux_heat_stages, 2); }, 1, 0},
    // a point number without an allocated point is no board point
    {M(Return_has_bdpt), [] { Put_at(hvac_return_air_snsr, 3, 1, 1); }, 0, 0},
    {M(Supply_has_bdpt), [] { Put_at(hvac_supply_air_snsr, 3, 1, 1); }, 0, 0},
    {M(Humidity_has_bdpt), [] { Put_at(glob_inside_humidity, 3, 1); }, 0, 0},
    {M(Outside_has_bdpt), [] { Put(glob_outside_air_temp, 3); }, 0, 0},
    {M(Halvern_6_auth), [] { Put_at(hvac_h6_auth_ok, 1, this_uconn); }, 1, 0},
    {M(Is_Halvern_6), [] { Put(hvac_cntl_mthd, 3); }, 1, 0},
    {M(Is_not_Halvern_6), [] { Put(hvac_cntl_mthd, 3); }, 0, 1},
    {M(Is_ct81), [] { Put(hvac_cntl_mthd, 4); }, 1, 0},
    {M(Is_ct2048), [] { Put(hvac_cntl_mthd, 5); }, 1, 0},
    {M(Is_a_ct81_or_ct2048), [] { Put(hvac_cntl_mthd, 5); }, 1, 0},
    {M(Is_not_a_ct81_or_ct2048), [] { Put(hvac_cntl_mthd, 4); }, 0, 1},
    {M(HVAC_inverter_chosen), [] { Put(hvfn_fan_type, 3); }, 1, 0},
    {M(HVAC_inverter_not_chosen), [] { Put(hvfn_fan_type, 1); }, 1, 1},
    {M(HVAC_inverter_fault), [] { Put(hvfn_fan_type, 2); Put(hvfn_inv_bypass_stat, 1); }, 1, 0},
    {M(HVAC_Gas_valve_enabled), [] { Put(hvac_ct_gas_valve_enable, 1); }, 1, 0},
    {M(HVAC_Gas_valve_not_enabled), [] { Put(hvac_ct_gas_valve_enable, 1); }, 0, 1},
    {M(High_supply_lockout_enabled), [] { Put(hvac_high_supply_lockout, 1); }, 1, 0},
    {M(More_hvac_alarm_menu), [] { Put(hvac_num_of_ahu, 1); }, 1, 0},
    // QNLAR rooftop controllers
    {M(Qnlar_var_speed_fan), [] { Put(hvac_ct_air_flow_control, 1); }, 1, 0},
    {M(Qnlar_fixed_speed_fan), [] { Put(hvac_ct_air_flow_control, 1); }, 0, 1},
    {M(Qnlar_dp_humidity_snsr_type), [] { Put(hvac_ct_humidity_snsr_type, 1); }, 0, 1},
    {M(Qnlar_rh_humidity_snsr_type), [] { Put(hvac_ct_humidity_snsr_type, 1); }, 1, 0},
    {M(Qnlar_snsr_input_assigned), [] { Put_at(hvac_ct_chan_for_cfg_type, 2, 1, 1); }, 1, 0},
    {M(Qnlar_rh_channel_type), [] { Put_at(hvac_ct_chan_for_cfg_type, 2, 1, 1); Put(hvac_ct_humidity_snsr_type, 1); }, 1, 0},
    {M(Qnlar_dp_channel_type), [] { Put_at(hvac_ct_chan_for_cfg_type, 2, 1, 1); }, 1, 0},
    {M(Qnlar_output_stage_display), [] { Put(hvdm_damper_enabled, 1); }, 1, 0},
    // Carrier rooftop units
    {M(Carrier_recv_si_point), [] { Put_at(hvcr_si_config, 1, 1, 1); }, 1, 0},
    {M(Carrier_recv_oi_point), [] { Put_at(hvcr_oi_config, 2, 1, 1); }, 0, 0},
    {M(Carrier_setpoint_enabled), [] { Put(hvcr_setpoint_enable, 1); }, 1, 0},
    {M(Is_this_carrier_centurion), [] { Put(hvcr_type, 1); }, 0, 1},
    {M(Is_this_carrier_premier_link), [] { Put(hvcr_type, 1); }, 1, 0},
    // Munters and Distech units: without a generic device on the unit nothing applies
    {M(Munter_fault), [] { Put(hvgn_addr, 0); }, 0, 0},
    {M(Munter_afs_on), [] { Put(hvgn_addr, 0); }, 0, 0},
    {M(Munter_afs_off), [] { Put(hvgn_addr, 0); }, 0, 0},
    {M(Number_of_cooling_stages_Mun), [] { Put(hvgn_addr, 0); }, 0, 0},
    {M(Number_of_heating_stages_Mun), [] { Put(hvgn_addr, 0); }, 0, 0},
    // the first shutdown line stands for status 0
    {M(Shutdown_Mun), [] { Put(hvac_status, 2); }, 0, 1},
    {M(Two_cooling_stages_Distech), [] { Put(hvgn_addr, 0); }, 0, 0},
    {M(Two_heating_stages_Distech), [] { Put(hvgn_addr, 0); }, 0, 0},
    // page-down members: a local unit without heating or dehumidification
    {M(Page_down_cooling), [] { Put(hvac_cntl_mthd, 4); }, 0, 1},
    {M(Page_down_heating), [] { Put(hvac_cntl_mthd, 6); }, 0, 1},
    {M(Page_down_heatrclm), [] { Put(hvac_cntl_mthd, 2); }, 0, 1},
    {M(Page_down_dehum), [] { Put(hvac_cntl_mthd, 4); }, 0, 1},
    {M(Page_down_cooling_settings), [] { Put(hvdh_type, 1); }, 1, 0},
    {M(Page_down_heating_settings), [] { Put(hvht_num_of_htrm_stages, 1); }, 1, 0},
    {M(Page_down_heatrclm_settings), [] { Put(hvdh_type, 2); }, 1, 0},
    {M(Page_down_dehum_settings), [] { Put(hvac_cntl_mthd, 3); Put(hvac_num_cond_fans, 1); }, 1, 0},
    {M(Page_down_damper_schedule), [] { Put(hvcl_nsetbk_enable, 1); }, 1, 0},
    {M(Page_down_cooling_schedule), [] { Put(hvht_nsetbk_enable, 1); Put(hvht_aux_type, 1); }, 1, 0},
    {M(Page_down_heating_schedule), [] { Put(hvdh_nsetbk_enable, 1); Put(hvdh_type, 1); }, 1, 0},
};

// Each part of each member's test on its own: a row per operand that decides, at the values
// around each comparison, worked by hand from the member's test.
struct rule_row {
    // Goes into the failure trace. Many rows share a member and so a name, which means the trace
    // tells which member failed but not which of its rows.
    const char* name;
    // Called without arguments: what the member sees is the global state that configure has just
    // written.
    vif_func member;
    // A plain function pointer, so the lambdas in the table cannot capture anything. Whatever a
    // row needs must be a constant, a global or one of the helpers in this file.
    void (*configure)();
    // Compared for equality, not for truth. A member that handed back the raw setting would fail:
    // RTC_CO2_ovrd_cfgd with the override at 2 must still return 1.
    uint8_t expected;
};

// In the rows, method 1 is a schedule, 2 the economiser, 3 CO2 control, and 4 serves as a value
// that is none of these. The enable flag is set as well because a method alone does not count:
// RTC_econ_NOT_config is 1 after Damper(1) but 0 when just the method is stored.
void Damper(int32_t method) { Put(hvdm_damper_enabled, 1); Put(hvdm_cntl_mthd, method); }
// Leaves the control method unset, so any CO2 result comes from the override by itself. Damper(3)
// is the counterpart that reaches CO2 through the method.
void Co2_by_override() { Put(hvdm_damper_enabled, 1); Put(hvdm_co2_override, 1); }

// The board point of analog slot 14 is configured (stored point number 703: board 3, point 5).
constexpr int32_t ANALOG_SLOT = 14;
// Makes the slot resolve to a real board point, which takes both the slot type and the stored
// point number. A sensor reference that merely holds a slot number is not enough, as the rows with
// a bare 3 expect 0.
void Analog_configured()
{
    // This writes the value array directly and so needs a zero-based index: slot 14 is element 13.
    // Put_at on the next line takes the slot number as it stands, counted from 1.
    pdef[Db_pidx(dbsy_nclass_ntype)].value[ANALOG_SLOT - 1] = 2;  // an analog slot of type 2 (SI)
    // One of the return-air rows sets this number back to 0 after Sensor_at and expects the line
    // to vanish, so the stored point number decides even when the slot type is right.
    Put_at(dbsy_anlg_si_bdpt_num, 703, ANALOG_SLOT);
}

// The sensor reference pnum holds the configured analog slot at sensor position hs; position 2
// is the current one.
void Sensor_at(uint16_t pnum, int32_t hs)
{
    // The current position is 2 and not 1 so that a member reading a fixed first position is
    // caught. With the reference at position 2 the rows expect 1, with it at position 1 they
    // expect 0.
    cur_dim.index[DIM_HS] = 2;
    // References come in two shapes. The return-air and supply-air points are indexed by air
    // handler and position, while the inside humidity has the position alone. The dimension count
    // picks the matching call, with air handler 1 in the first case.
    if (pdef[Db_pidx(pnum)].dim_count == 2) Put_at(pnum, ANALOG_SLOT, 1, hs);
    else Put_at(pnum, ANALOG_SLOT, hs);
    // Done for either position, so a 0 for a sensor at position 1 is due to the position and not
    // to a missing board point.
    Analog_configured();
}

// The generic device of the air handler: node slot 3 at address 5, using description slot 1
// whose cooling stages are in parameter 40 and heating stages in parameter 41.
constexpr int32_t NODE = 3, ADDRESS = 5, FILE_SLOT = 1, COOL_PAR = 40, HEAT_PAR = 41;
// Slot numbers count from 1 and the array from 0, so slot 1 is element 0. The result refers to the
// global entry itself, which outlives a test; a test that goes through this function therefore
// saves the entry first and puts it back at the end.
device_slot& Slot() { return device_slots[FILE_SLOT - 1]; }
// Links the selected unit to a device on a node. ref is a point that holds a node number, such as
// hvgn_addr or rtc_addr. Both directions of the node and address tables are filled, so a member
// can go from one to the other and back: node 3 has address 5, and address 5 leads to node 3.
void Node_of_unit(uint16_t ref)
{
    // The tables are found through the point type of ref instead of being named here, which lets
    // the same helper serve both the generic device and the room-top controller.
    const point_type_def& t = point_type_rec[pdef[Db_pidx(ref)].point_type];
    Put_at(t.pnum[0], ADDRESS, NODE);
    // The inverse of the line above, with index and value swapped: entry 5 receives 3. NODE and
    // ADDRESS differ on purpose, so code that confuses the two lands on an empty entry.
    Put_at(t.pnum[4], NODE, ADDRESS);
    // The reference stores the node, 3, and not the address, 5. Put stores it for the unit
    // selected at that time, which the selected-unit test depends on when it configures unit 3 and
    // then unit 1.
    Put(ref, NODE);
}
// Builds the whole chain a stage count is read through: the unit names node 3, the node names
// description slot 1, entries 4 and 5 of the description name parameters 40 and 41, and the node's
// values at those parameters are the counts. Generic_unit(2, 0) thus ends with 2 in parameter 40.
// Rows that break one link afterwards expect 0.
void Generic_unit(int32_t cool, int32_t heat)
{
    Node_of_unit(hvgn_addr);
    // The index counts from 1, and 0 stands for no description. A cooling row overwrites it with 0
    // after a full setup and expects the line to be hidden.
    Put_at(octl_generic_file_idx, FILE_SLOT, NODE);
    // The description counts only while it is marked as loaded. A heating row clears this flag
    // again and expects 0 although the stage count is still 2.
    Slot().loaded = 1;
    // The entry holds the number of a parameter, not a count. Cooling and heating use different
    // parameters, so a member that reads the wrong entry gets the other count, which the rows
    // choose to be different: Generic_unit(1, 2) must not show two cooling stages.
    Slot().family.hvac.index[4] = COOL_PAR;
    Slot().family.hvac.index[5] = HEAT_PAR;
    Put_at(octl_generic_value, cool, NODE, COOL_PAR);
    Put_at(octl_generic_value, heat, NODE, HEAT_PAR);
}
void Generic_value(int32_t par, int32_t v)
{
    // The device must exist before one of its values means anything. The stage counts are zeroed
    // here and the requested parameter is written afterwards, so the later write would win if par
    // were 40 or 41.
    Generic_unit(0, 0);
    Put_at(octl_generic_value, v, NODE, par);
}
// The room-top controller of the unit reports byte 8 of its third value record.
void Rtc_value3_byte8(uint8_t v)
{
    // Without this link the unit has no controller to read from, and the member returns 0 whatever
    // the record holds.
    Node_of_unit(rtc_addr);
    const pdef_rec& r = pdef[Db_pidx(octl_rtc_current_value3)];
    // The records lie one after another, esize bytes for each node. Node 3 starts at 2 * esize,
    // and byte 8, counted from 0, is the one the fan lockout is read from.
    r.value[size_t(NODE - 1) * r.esize + 8] = v;
}

const rule_row rule_rows[] = {
    // damper, CO2, economiser and night mode
    {M(RTC_CO2_ovrd_cfgd), [] { Put(hvdm_co2_override, 2); }, 1},
    {M(RTC_CO2_ovrd_not_cfgd), [] { Put(hvdm_co2_override, 2); }, 0},
    {M(RTC_CO2_ovrd_cfgd_and_cool3_OK), [] { Put(hvdm_co2_override, 1); Put(hvcl_num_of_cool_stages, 3); }, 0},
    {M(RTC_CO2_ovrd_cfgd_and_cool3_OK), [] { Put(hvcl_num_of_cool_stages, 2); }, 0},
    {M(RTC_CO2_config_or_override), [] { Co2_by_override(); }, 1},
    {M(RTC_CO2_config_or_override), [] { Put(hvdm_cntl_mthd, 3); Put(hvdm_co2_override, 1); }, 0},
    {M(RTC_CO2_config_or_override), [] { Damper(2); }, 0},
    {M(RTC_CO2_not_cfg_or_ovrd), [] { Damper(3); }, 0},
    {M(RTC_CO2_not_cfg_or_ovrd), [] { Damper(1); }, 1},
    {M(RTC_damper_cntl_sched_and_no_CO2), [] { Damper(1); Put(hvdm_co2_override, 1); }, 0},
    {M(RTC_damper_cntl_sched_and_no_CO2), [] { Damper(2); }, 0},
    {M(RTC_damper_num_scheds_or_CO2), [] { Damper(3); }, 1},
    {M(RTC_damper_num_scheds_or_CO2), [] { Damper(1); }, 0},
    {M(RTC_CO2_override_allowed), [] { Damper(3); }, 0},
    {M(RTC_CO2_override_allowed), [] { Damper(4); }, 1},
    {M(RTC_CO2_override_allowed), [] { Put(hvdm_cntl_mthd, 1); }, 0},
    {M(RTC_CO2_not_config), [] { Co2_by_override(); }, 0},
    {M(RTC_CO2_Ctrl_RO), [] { Damper(3); Put(rtc_damper_ctrl_by, 1); }, 0},
    {M(RTC_CO2_Ctrl_RO), [] { Damper(1); }, 0},
    {M(RTC_CO2_Ctrl_RO), [] { Damper(3); Put(rtc_damper_ctrl_by, 2); }, 0},
    {M(RTC_RO_2_Used), [] { Damper(3); Put(rtc_damper_ctrl_by, 1); }, 1},
    {M(RTC_CO2_Ctrl_VO), [] { Damper(1); Put(rtc_damper_ctrl_by, 1); }, 0},
    {M(RTC_CO2_Ctrl_VO), [] { Damper(3); Put(rtc_damper_ctrl_by, 2); }, 0},
    {M(RTC_uses_VO2), [] { Damper(3); Put(rtc_damper_ctrl_by, 1); }, 1},
    {M(RTC_uses_VO2), [] { Damper(3); }, 0},
    {M(RTC_damper_night_mode_allowed), [] { Put(hvht_num_of_aux_heat_stages, 2); }, 1},
    {M(RTC_show_num_sched_on_02_1038), [] { Damper(1); Put(hvht_num_of_aux_heat_stages, 3); Put(hvdm_co2_override, 1); }, 0},
    {M(RTC_show_num_sched_on_02_1038), [] { Damper(2); Put(hvht_num_of_aux_heat_stages, 3); }, 0},
    {M(RTC_show_num_sched_on_02_1038), [] { Damper(1); Put(hvht_num_of_aux_heat_stages, 2); }, 0},
    {M(RTC_show_pg_dn_on_02_1038), [] { Put(hvht_num_of_aux_heat_stages, 2); }, 0},
    {M(RTC_show_pg_dn_on_02_1038), [] { Damper(3); Put(hvht_num_of_aux_heat_stages, 3); }, 1},
    {M(RTC_show_pg_dn_on_02_1038), [] { Damper(1); Put(hvht_num_of_aux_heat_stages, 3); Put(hvdm_num_of_scheds, 1); }, 1},
    {M(RTC_show_pg_dn_on_02_1038), [] { Damper(1); Put(hvht_num_of_aux_heat_stages, 3); }, 0},
    {M(RTC_show_pg_dn_on_02_1038), [] { Damper(2); Put(hvht_num_of_aux_heat_stages, 3); Put(hvdm_num_of_scheds, 1); }, 0},
    {M(RTC_damper_use_night_mode), [] { Put(rtc_dmpr_use_night_mode, 2); }, 1},
    {M(RTC_damper_not_sched_use_ngt_mode), [] { Damper(1); Put(rtc_dmpr_use_night_mode, 1); }, 0},
    {M(RTC_damper_not_sched_use_ngt_mode), [] { Damper(2); Put(rtc_dmpr_use_night_mode, 1); }, 1},
    {M(RTC_damper_ngt_mode_and_temp_ovrd), [] { Put(rtc_dmpr_use_night_mode, 1); }, 0},
    {M(RTC_damper_ngt_mode_and_temp_ovrd), [] { Put(rtc_dmpr_night_mode_temp_ovrd, 1); }, 0},
    {M(RTC_damper_or_ngt_mode_use_sched), [] { Damper(1); Put(rtc_dmpr_night_mode_sched, 1); }, 1},
    {M(RTC_econ_NOT_config), [] { Damper(2); }, 0},
    {M(RTC_econ_NOT_config), [] { Damper(3); }, 1},
    {M(RTC_econ_NOT_config), [] { Put(hvdm_cntl_mthd, 1); }, 0},
    {M(RTC_econ_NOT_config_and_lock_damper), [] { Damper(2); Put(hvdm_amb_lockout_enable, 1); }, 0},
    {M(RTC_econ_NOT_config_and_lock_damper), [] { Damper(1); }, 0},
    {M(RTC_econ_or_CO2), [] { Damper(3); }, 1},
    {M(RTC_econ_or_CO2), [] { Damper(1); }, 0},
    {M(RTC_damper_sched_and_show_sched), [] { Damper(2); Put(hvdm_num_of_scheds, 1); }, 0},
    {M(RTC_damper_sched_and_show_sched), [] { Damper(1); }, 0},
    {M(RTC_num_of_sched), [] { Put(rtc_num_of_scheds, 2); global_v_fld->o = 3; }, 0},
    {M(RTC_num_of_sched), [] { Put(rtc_num_of_scheds, 3); global_v_fld->o = 3; }, 1},
    {M(QNLAR_num_of_sched), [] { Put(rtc_num_of_scheds, 2); page_num = 3; }, 0},
    {M(QNLAR_num_of_sched), [] { Put(rtc_num_of_scheds, 3); page_num = 3; }, 1},
    // unit type, dehumidification and sensor inputs
    {M(RTC_NOT_config), [] { Put(hvac_cntl_mthd, 3); }, 1},
    {M(RTC_NOT_config_and_use_dehum), [] { Put(hvdh_type, 1); Put(hvac_cntl_mthd, 2); }, 0},
    {M(RTC_NOT_use_dehum_and_not_calout), [] { Put(hvdh_type, 1); Put(hvdh_cntl_mthd, 4); }, 1},
    {M(RTC_NOT_use_dehum_and_not_calout), [] { Put(hvdh_type, 1); Put(hvac_cntl_mthd, 2); }, 0},
    {M(RTC_NOT_use_dehum_and_not_outdew), [] { Put(hvdh_type, 1); Put(hvdh_cntl_mthd, 4); }, 0},
    {M(RTC_NOT_use_dehum_and_not_outdew), [] { Put(hvdh_type, 1); Put(hvac_cntl_mthd, 2); }, 0},
    {M(Use_calc_dewpt_multi_temp_sensor), [] { Put(hvdh_type, 1); Put(hvdh_cntl_mthd, 2); Put(hvac_num_zone_sensors, 2); }, 0},
    {M(Use_calc_dewpt_multi_temp_sensor), [] { Put(hvdh_type, 1); Put(hvdh_cntl_mthd, 1); Put(hvac_num_zone_sensors, 1); }, 0},
    {M(Use_calc_dewpt_multi_temp_sensor),
     [] { Put(hvdh_type, 1); Put(hvdh_cntl_mthd, 1); Put(hvac_num_zone_sensors, 2); Put(hvac_cntl_mthd, 2); }, 0},
    {M(Use_calc_dewpt_multi_temp_sensor), [] { Put(hvdh_cntl_mthd, 1); Put(hvac_num_zone_sensors, 2); }, 0},
    {M(Use_calc_dewpt_multi_humi_sensor), [] { Put(hvdh_type, 1); Put(hvdh_cntl_mthd, 2); Put(hvac_num_humi_sensors, 2); }, 0},
    {M(Use_calc_dewpt_multi_humi_sensor), [] { Put(hvdh_type, 1); Put(hvdh_cntl_mthd, 1); Put(hvac_num_humi_sensors, 1); }, 0},
    {M(Use_calc_dewpt_multi_humi_sensor),
     [] { Put(hvdh_type, 1); Put(hvdh_cntl_mthd, 1); Put(hvac_num_humi_sensors, 2); Put(hvac_cntl_mthd, 2); }, 0},
    {M(Use_calc_dewpt_multi_humi_sensor), [] { Put(hvdh_cntl_mthd, 1); Put(hvac_num_humi_sensors, 2); }, 0},
    // method 0 counts humidity sensors, method 2 dew-point sensors
    {M(Multi_sensor_humidity_control), [] { Put(hvdh_type, 1); Put(hvac_num_dept_sensors, 3); }, 0},
    {M(Multi_sensor_humidity_control), [] { Put(hvdh_type, 1); Put(hvac_num_humi_sensors, 1); }, 0},
    {M(Multi_sensor_humidity_control), [] { Put(hvdh_type, 1); Put(hvdh_cntl_mthd, 2); Put(hvac_num_humi_sensors, 3); }, 0},
    {M(Multi_sensor_humidity_control), [] { Put(hvdh_type, 1); Put(hvac_num_humi_sensors, 2); Put(hvac_cntl_mthd, 2); }, 0},
    {M(Multi_sensor_humidity_control), [] { Put(hvac_num_humi_sensors, 2); }, 0},
    {M(RTC_zone2_humid_config), [] { Si(3, 7, 1); Damper(3); }, 0},
    {M(RTC_zone2_humid_config), [] { Si(3, 7, 1); Put(rtc_target_adjust_input, 2); }, 0},
    {M(RTC_zone2_humid_config), [] { Si(3, 7, 1); Put(rtc_target_adjust_input, 1); }, 1},
    {M(RTC_zone_humid_config), [] { Si(3, 6, 1); }, 1},
    {M(RTC_zone2_temp_config), [] { Si(1, 4, 1); Put(rtc_target_adjust_input, 2); }, 1},
    {M(RTC_zone_temp_config), [] { Si(1, 3, 1); }, 1},
    {M(RTC_SI_type_not_CO2), [] { Si(1, 1, 1); Si(2, 9, 1); }, 0},
    {M(RTC_zone1_config), [] { Si(1, 6, 1); }, 1},
    {M(RTC_zone2_config), [] { Si(1, 7, 1); }, 1},
    {M(RTC_outside_config), [] { Si(1, 8, 1); }, 1},
    {M(RTC_outside_dewpt_config), [] { Si(1, 8, 1); }, 0},
    {M(RTC_outside_dewpt_config), [] { Si(1, 5, 1); }, 0},
    {M(RTC_outside_dewpt_config), [] { Si(1, 5, 1); Si(2, 8, 1); }, 1},
    {M(RTC_SI_config), [] { Si(2, 1, 1); global_v_fld->o = 2; }, 1},
    {M(RTC_SI_config), [] { Si(2, 1, 1); }, 0},
    {M(RTC_recv_si_point), [] { Si(2, 1, 2); global_v_fld->o = 2; }, 1},
    {M(RTC_recv_si_point), [] { Si(1, 1, 1); }, 0},
    {M(RTC_recv_si_point), [] { Si(1, 1, 3); }, 0},
    {M(RTC_SI_cfg_and_auto), [] { Si(1, 1, 1); Put(wkrt_mode_params1, 0x80); }, 0},
    {M(RTC_SI_cfg_and_auto_CO2), [] { Si(1, 8, 1); }, 0},
    {M(RTC_SI_cfg_and_auto_CO2), [] { Si(1, 9, 1); Put(wkrt_mode_params2, 1 << 10); }, 0},
    {M(RTC_SI_cfg_and_auto_CO2), [] { Si(2, 9, 1); Si(1, 1, 1); }, 0},
    {M(RTC_SI_cfg_and_auto_not_sp_adj), [] { Si(1, 9, 1); }, 0},
    {M(RTC_SI_cfg_and_auto_not_sp_adj), [] { Si(1, 1, 1); }, 1},
    {M(RTC_SI_cfg_and_auto_not_sp_adj), [] { Si(1, 1, 1); Put(wkrt_mode_params1, 0x80); }, 0},
    {M(RTC_SI2_and_CO2), [] { Si(1, 9, 1); Put(hvdm_damper_enabled, 1); Put(hvdm_co2_override, 1); }, 0},
    {M(RTC_SI2_and_CO2), [] { Si(2, 9, 1); }, 0},
    {M(RTC_SI2_and_Zone_Humid), [] { Si(2, 7, 1); Co2_by_override(); }, 0},
    {M(RTC_SI2_and_Zone_Humid), [] { Si(1, 7, 1); }, 0},
    {M(RTC_zone2_hum_for_setpoint_adj), [] { Put(rtc_target_adjust_input, 1); }, 0},
    {M(RTC_zone2_tmp_for_setpoint_adj), [] { Put(rtc_target_adjust_input, 2); }, 0},
    {M(RTC_zone2_tmp_for_setpoint_adj_not), [] { Put(rtc_target_adjust_input, 2); }, 1},
    {M(Remote_setpoint_adjust_SI_addr), [] { Put(rtc_target_adjust_pot, ANALOG_SLOT); Analog_configured(); }, 1},
    // the enable settings count when non-zero, not only at 1
    {M(Remote_setpoint_adjust), [] { Put(rtc_target_adjust_enable, 2); }, 1},
    {M(RTC_adjust_via_humidity), [] { Put(rtc_adjust_on_humidity, 2); }, 1},
    // relay outputs, on/off inputs, filters and fans
    {M(RTC_RO_config), [] { Put_at(rtc_ro_config, 2, 1, 2); global_v_fld->o = 2; }, 1},
    {M(RTC_RO_config), [] { Put_at(rtc_ro_config, 1, 1, 2); }, 0},
    {M(RTC_RO_cfg_as_cool1), [] { Put_at(rtc_ro_config, 1, 1, 1); }, 1},
    {M(RTC_RO_cfg_as_cool1), [] { Put(rtc_temp_cntl, 2); Put_at(rtc_ro_config, 1, 1, 2); global_v_fld->o = 2; }, 1},
    {M(RTC_RO_cfg_as_cool3), [] { Put_at(rtc_ro_config, 1, 1, 1); Put(rtc_dmpr_cool3_is_co2_out, 1); }, 0},
    {M(RTC_RO_cfg_as_CO2), [] { Put_at(rtc_ro_config, 1, 1, 1); }, 0},
    {M(RTC_RO_cfg_as_CO2), [] { Put(rtc_dmpr_cool3_is_co2_out, 1); }, 0},
    {M(RTC_RO_cfg_as_heat3), [] { Put_at(rtc_ro_config, 1, 1, 1); }, 1},
    {M(RTC_RO_cfg_as_ngt_mode), [] { Put(rtc_dmpr_use_night_mode, 1); }, 0},
    {M(RTC_RO_cfg_as_DH), [] { Put_at(rtc_ro_config, 1, 1, 1); Put(rtc_temp_cntl, 1); Put(hvdh_type, 2); }, 0},
    {M(RTC_RO_cfg_as_DH), [] { Put(rtc_temp_cntl, 1); Put(hvdh_type, 1); }, 0},
    {M(RTC_OI_config), [] { Put_at(rtc_oi_config, 2, 1, 2); global_v_fld->o = 2; }, 1},
    {M(RTC_OI_config), [] { Put_at(rtc_oi_config, 1, 1, 2); }, 0},
    {M(RTC_recv_oi_point), [] { Put_at(rtc_oi_config, 2, 1, 2); global_v_fld->o = 2; }, 1},
    {M(RTC_recv_oi_point), [] { Put_at(rtc_oi_config, 3, 1, 1); }, 0},
    {M(RTC_smoke_OI_config), [] { Put_at(rtc_oi_config, 1, 1, 1); }, 0},
    {M(RTC_smoke_OI_config), [] { Put_at(rtc_oi_config, 1, 1, 4); Put(rtc_oi_4_type_config, 1); }, 0},
    {M(RTC_diff_psi_OI_config), [] { Put_at(rtc_oi_config, 1, 1, 4); }, 0},
    {M(RTC_diff_psi_OI_config), [] { Put_at(rtc_oi_config, 1, 1, 4); Put(rtc_oi_4_type_config, 2); }, 0},
    {M(RTC_diff_psi_OI_config), [] { Put(rtc_oi_4_type_config, 1); }, 0},
    {M(RTC_filter_run_or_elapse_enabled), [] { Put(rtc_filter_almstpt_total, 1); }, 1},
    // a runtime set point of a whole multiple of 256 hours is a set point
    {M(RTC_filter_runtime_enabled), [] { Put(rtc_filter_almstpt_runtime, 256); }, 1},
    {M(RTC_fan_locked_out), [] { Rtc_value3_byte8(1); }, 1},
    {M(RTC_fan_locked_out), [] { Rtc_value3_byte8(0); }, 0},
    {M(HVAC_fan_locked_out), [] { Put(hvfn_lockout_enable, 1); Put(hvac_fan_status, 12); }, 0},
    {M(HVAC_fan_locked_out), [] { Put(hvac_fan_status, 13); }, 0},
    // stages, fans, inverters, models
    {M(Night_setback_cool_and_cool_stages), [] { Put(hvcl_nsetbk_enable, 1); }, 0},
    {M(Night_setback_cool_and_cool_stages), [] { Put(hvcl_num_of_cool_stages, 1); }, 0},
    {M(Night_setback_heat_and_heat_stages), [] { Put(hvht_nsetbk_enable, 1); Put(hvht_aux_type, 1); }, 0},
    {M(Night_setback_heat_and_heat_stages), [] { Put(hvht_aux_type, 1); Put(hvht_num_of_aux_heat_stages, 1); }, 0},
    // the sensor of the current air handler and sensor position (HS 2)
    {M(Return_has_bdpt), [] { Sensor_at(hvac_return_air_snsr, 2); }, 1},
    {M(Return_has_bdpt), [] { Sensor_at(hvac_return_air_snsr, 1); }, 0},
    {M(Return_has_bdpt), [] { Sensor_at(hvac_return_air_snsr, 2); Put_at(dbsy_anlg_si_bdpt_num, 0, ANALOG_SLOT); }, 0},
    {M(Supply_has_bdpt), [] { Sensor_at(hvac_supply_air_snsr, 2); }, 1},
    {M(Supply_has_bdpt), [] { Sensor_at(hvac_supply_air_snsr, 1); }, 0},
    {M(Humidity_has_bdpt), [] { Sensor_at(glob_inside_humidity, 2); }, 1},
    {M(Humidity_has_bdpt), [] { Sensor_at(glob_inside_humidity, 1); }, 0},
    {M(Outside_has_bdpt), [] { Put(glob_outside_air_temp, ANALOG_SLOT); Analog_configured(); }, 1},
    {M(Halvern_6_auth), [] { Put_at(hvac_h6_auth_ok, 1, this_uconn == 1 ? 2 : 1); }, 0},
    {M(Is_a_ct81_or_ct2048), [] { Put(hvac_cntl_mthd, 4); }, 1},
    {M(Is_a_ct81_or_ct2048), [] { Put(hvac_cntl_mthd, 3); }, 0},
    {M(Is_not_a_ct81_or_ct2048), [] { Put(hvac_cntl_mthd, 5); }, 0},
    {M(HVAC_inverter_chosen), [] { Put(hvfn_fan_type, 2); }, 1},
    {M(HVAC_inverter_chosen), [] { Put(hvfn_fan_type, 4); }, 0},
    {M(HVAC_inverter_fault), [] { Put(hvfn_fan_type, 3); Put(hvfn_inv_bypass_stat, 1); }, 1},
    {M(HVAC_inverter_fault), [] { Put(hvfn_fan_type, 1); Put(hvfn_inv_bypass_stat, 1); }, 0},
    {M(HVAC_inverter_fault), [] { Put(hvfn_fan_type, 2); Put(hvfn_inv_bypass_stat, 2); }, 0},
    {M(HVAC_Gas_valve_enabled), [] { Put(hvac_ct_gas_valve_enable, 2); }, 1},
    {M(High_supply_lockout_enabled), [] { Put(hvac_high_supply_lockout, 2); }, 1},
    // QNLAR rooftop controllers
    {M(Qnlar_var_speed_fan), [] { Put(hvac_ct_air_flow_control, 2); }, 0},
    {M(Qnlar_fixed_speed_fan), [] { Put(hvac_ct_air_flow_control, 2); }, 0},
    {M(Qnlar_dp_humidity_snsr_type), [] { Put(hvac_ct_humidity_snsr_type, 2); }, 0},
    {M(Qnlar_rh_humidity_snsr_type), [] { Put(hvac_ct_humidity_snsr_type, 2); }, 0},
    {M(Qnlar_snsr_input_assigned), [] { Put_at(hvac_ct_chan_for_cfg_type, 2, 1, 2); global_v_fld->o = 2; }, 1},
    {M(Qnlar_snsr_input_assigned), [] { Put_at(hvac_ct_chan_for_cfg_type, 2, 1, 2); }, 0},
    {M(Qnlar_rh_channel_type), [] { Put_at(hvac_ct_chan_for_cfg_type, 2, 1, 1); }, 0},
    {M(Qnlar_rh_channel_type), [] { Put(hvac_ct_humidity_snsr_type, 1); }, 0},
    {M(Qnlar_dp_channel_type), [] { Put_at(hvac_ct_chan_for_cfg_type, 2, 1, 1); Put(hvac_ct_humidity_snsr_type, 1); }, 0},
    {M(Qnlar_dp_channel_type), [] { Put(hvac_ct_humidity_snsr_type, 2); }, 0},
    {M(Qnlar_dp_channel_type), [] { Put_at(hvac_ct_chan_for_cfg_type, 2, 1, 1); Put(hvac_ct_humidity_snsr_type, 2); }, 1},
    // Carrier rooftop units
    {M(Carrier_recv_si_point), [] { Put_at(hvcr_si_config, 2, 1, 1); }, 0},
    {M(Carrier_recv_si_point), [] { Put_at(hvcr_si_config, 1, 1, 2); global_v_fld->o = 2; }, 1},
    {M(Carrier_recv_si_point), [] { Put_at(hvcr_si_config, 1, 1, 2); }, 0},
    {M(Carrier_recv_oi_point), [] { Put_at(hvcr_oi_config, 1, 1, 2); global_v_fld->o = 2; }, 1},
    {M(Carrier_recv_oi_point), [] { Put_at(hvcr_oi_config, 1, 1, 2); }, 0},
    {M(Is_this_carrier_centurion), [] { Put(hvcr_type, 2); }, 0},
    {M(Carrier_setpoint_enabled), [] { Put(hvcr_setpoint_enable, 2); }, 1},
    {M(Is_this_carrier_premier_link), [] { Put(hvcr_type, 2); }, 0},
    // Munters and Distech units: the device's own values and its description's stage entries
    {M(Munter_fault), [] { Generic_value(30, 1); }, 1},
    {M(Munter_fault), [] { Generic_value(35, 2); }, 1},
    {M(Munter_fault), [] { Generic_value(29, 1); Put_at(octl_generic_value, 1, NODE, 36); }, 0},
    {M(Munter_afs_on), [] { Generic_value(29, 0); }, 1},
    {M(Munter_afs_on), [] { Generic_value(29, 2); }, 0},
    {M(Munter_afs_off), [] { Generic_value(29, 2); }, 1},
    {M(Munter_afs_off), [] { Generic_value(28, 1); }, 0},
    {M(Number_of_cooling_stages_Mun), [] { Generic_unit(2, 0); global_v_fld->o = 7; }, 1},
    {M(Number_of_cooling_stages_Mun), [] { Generic_unit(2, 9); global_v_fld->o = 8; }, 0},
    {M(Number_of_cooling_stages_Mun), [] { Generic_unit(2, 0); Put_at(octl_generic_file_idx, 0, NODE); global_v_fld->o = 1; }, 0},
    {M(Number_of_heating_stages_Mun), [] { Generic_unit(0, 2); screen_copy.number = 21070; global_v_fld->o = 8; }, 1},
    {M(Number_of_heating_stages_Mun), [] { Generic_unit(9, 2); screen_copy.number = 21070; global_v_fld->o = 9; }, 0},
    {M(Number_of_heating_stages_Mun), [] { Generic_unit(0, 2); screen_copy.number = 21071; global_v_fld->o = 15; }, 1},
    {M(Number_of_heating_stages_Mun), [] { Generic_unit(0, 2); screen_copy.number = 21071; global_v_fld->o = 16; }, 0},
    {M(Number_of_heating_stages_Mun), [] { Generic_unit(0, 2); Slot().loaded = 0; global_v_fld->o = 1; }, 0},
    {M(Two_cooling_stages_Distech), [] { Generic_unit(2, 0); }, 1},
    {M(Two_cooling_stages_Distech), [] { Generic_unit(1, 2); }, 0},
    {M(Two_heating_stages_Distech), [] { Generic_unit(0, 2); }, 1},
    {M(Two_heating_stages_Distech), [] { Generic_unit(2, 1); }, 0},
};

// Adds nothing to the fixture; it gives these tests a suite name of their own to be run or
// filtered by. GoogleTest builds a new fixture object for each test, but global arrays such as
// device_slots are not part of that object.
class HvacUnitConditions : public Cond_fixture {};

// Passes the table to the shared runner, which has both expected results of each row to check
// against.
TEST_F(HvacUnitConditions, EachMemberUnconfiguredAndConfigured)
{
    // std::size takes the count from the array type, so a new row is picked up without another
    // change. It would not compile if unit_rows became a pointer.
    Run_table(unit_rows, std::size(unit_rows));
}

// Runs the rows one after another in a single test, each from an empty configuration. EXPECT_EQ
// does not end the test, so one wrong row does not hide the ones behind it.
TEST_F(HvacUnitConditions, EachPartOfEachMember)
{
    // Declared without an initialiser and assigned on the next line on purpose to keep: a static
    // initialiser runs once per process, so a repeated run would restore the state of the first
    // run instead of the current one.
    static device_slot saved;
    saved = Slot();
    for (const rule_row& r : rule_rows) {
        SCOPED_TRACE(r.name);
        // The order of these three steps matters. Clearing after configure would wipe the row's
        // own settings, and leaving the clearing out would let settings of the previous row decide
        // this one.
        Unconfigure();
        // The description slot sits in device_slots, so it is reset here by hand. Otherwise a row
        // that called Generic_unit could leave a loaded description behind for the rows after it.
        Slot().loaded = 0;
        r.configure();
        EXPECT_EQ(r.member(), r.expected);
    }
    // The failed expectations above do not leave the function, so the slot is restored after wrong
    // rows too.
    Slot() = saved;
}

// The sensor inputs looked up are those of the selected unit (the third), not the first unit's.
TEST_F(HvacUnitConditions, SensorInputsOfTheSelectedUnit)
{
    // Selected before the lookups. The Put_at calls below name their unit themselves and do not
    // depend on it.
    cur_dim.index[DIM_AH] = 3;
    // A decoy: input 1 of unit 1 is a configured zone 1 humidity sensor, type 6. It must not be
    // found while unit 3 is selected.
    Put_at(rtc_si1_type_cfg, 6, 1);
    Put_at(rtc_si_config, 1, 1, 1);
    // Adding 3 to the first type point gives input 4. Unit 3 therefore has an outside temperature,
    // type 5, on input 4, and the next line gives that input configuration 2.
    Put_at(uint16_t(rtc_si1_type_cfg + 3), 5, 3);
    Put_at(rtc_si_config, 2, 3, 4);
    // The lookup returns the configuration of the matching input, here 2, and neither its number,
    // 4, nor a plain 1.
    EXPECT_EQ(RTC_SI_type_configured(5), 2);
    EXPECT_EQ(RTC_outside_temp_config(), 1);
    // Type 6 exists on unit 1 alone, so a lookup fixed to the first unit would return 1 here.
    EXPECT_EQ(RTC_zone1_humid_config(), 0);
}

// Every read form follows the selected unit (the third): a setting, an item of the line, a fixed
// item, the unit kind, and the node the unit's address names. The same setting on the first unit
// leaves the third unit's line hidden.
TEST_F(HvacUnitConditions, MembersReadTheSelectedUnit)
{
    // item o of pnum of the unit selected when the row configures
    auto item = [](uint16_t pnum, int32_t v, int32_t o) { Put_at(pnum, v, cur_dim.index[DIM_AH], o); };
    // Unlike the tables above, these rows are local to the test, because some of them use the item
    // helper defined just before.
    struct row {
        const char* name;
        vif_func member;
        // The item the line stands for. Most members compare or index with it; those that ignore
        // it have 1 here.
        uint16_t o;
        // A std::function and not a function pointer, since rows that use item capture it by
        // reference. The rows are called inside this test, while item still exists.
        std::function<void()> configure;
    };
    // No row names a unit, so the same row can be applied to unit 3 and to unit 1. The helper
    // reads the selection when it is called, not when the table is built. The row for input 2 with
    // zone humidity sets no sensor type and still expects 1: a configured second input without CO2
    // control is enough.
    const row rows[] = {
        {M(RTC_CO2_ovrd_cfgd), 1, [] { Put(hvdm_co2_override, 1); }},
        {M(RTC_num_of_sched), 2, [] { Put(rtc_num_of_scheds, 2); }},
        {M(RTC_RO_config), 2, [&] { item(rtc_ro_config, 1, 2); }},
        {M(RTC_OI_config), 3, [&] { item(rtc_oi_config, 1, 3); }},
        {M(RTC_recv_si_point), 2, [&] { item(rtc_si_config, 2, 2); }},
        {M(RTC_smoke_OI_config), 1, [&] { item(rtc_oi_config, 1, 4); }},
        {M(RTC_SI2_and_Zone_Humid), 1, [&] { item(rtc_si_config, 1, 2); }},
        {M(Qnlar_snsr_input_assigned), 2, [&] { item(hvac_ct_chan_for_cfg_type, 3, 2); }},
        {M(Carrier_recv_si_point), 2, [&] { item(hvcr_si_config, 1, 2); }},
        {M(Carrier_recv_oi_point), 2, [&] { item(hvcr_oi_config, 1, 2); }},
        {M(Is_ct81), 1, [] { Put(hvac_cntl_mthd, 4); }},
        {M(Page_down_dehum_settings), 1, [] { Put(hvac_cntl_mthd, 3); Put(hvac_num_cond_fans, 1); }},
        {M(Munter_afs_off), 1, [] { Generic_value(29, 1); }},
        {M(Two_heating_stages_Distech), 1, [] { Generic_unit(0, 2); }},
        {M(RTC_fan_locked_out), 1, [] { Rtc_value3_byte8(1); }},
    };
    static device_slot saved;
    saved = Slot();
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // Unit 3 first proves that the setting has an effect at all. Unit 1 then proves that the
        // effect is tied to the unit. The second pass alone would also succeed for a member that
        // returned 0 in any case.
        for (int32_t configured_on : {3, 1}) {
            // Needed on each pass: without it the setting made for unit 3 would still be there
            // when the row is applied to unit 1, and the line would show.
            Unconfigure();
            // Must come before configure, because both Put and item write to the unit selected at
            // that moment.
            cur_dim.index[DIM_AH] = configured_on;
            r.configure();
            // Goes back to unit 3 for the reading in both passes. On the second pass the setting
            // then belongs to another unit than the one being shown.
            cur_dim.index[DIM_AH] = 3;
            // Set after Unconfigure and configure, directly before the call, so neither of them
            // can change the item the member sees.
            line.o = r.o;
            // The unit number in the message tells a setting that was missed, 3, from one that
            // leaked over from another unit, 1.
            EXPECT_EQ(r.member(), configured_on == 3 ? 1 : 0) << "set on unit " << configured_on;
        }
    }
    Slot() = saved;
}

// The sensor-input lookups: the lowest-numbered input of a type decides; a type no input has
// counts as not configured; the manual-mode word of a CO2 input is the second one.
TEST_F(HvacUnitConditions, SensorInputLookups)
{
    // Two inputs share type 8 with different configurations, 2 on input 2 and 1 on input 5. The
    // result 2 below shows that the search stops at the first match.
    Si(2, 8, 2);
    Si(5, 8, 1);
    EXPECT_EQ(RTC_SI_type_configured(8), 2);
    EXPECT_EQ(RTC_SI_type_configured(10), 0);
    // An outside humidity input exists by now, but no outside temperature and no dew-point sensor
    // of type 10, so there is nothing to derive a dew point from.
    EXPECT_EQ(RTC_outside_dewpt_config(), 0);
    // Adds the missing half. Type 10 is still absent, so the 1 that follows comes from the pair.
    Si(6, 5, 1);
    EXPECT_EQ(RTC_outside_dewpt_config(), 1) << "outside humidity and temperature give the dew point";

    struct row {
        // Type given to input 1, whichever item the row then asks about.
        int32_t type;
        uint16_t o;
        // The expected mask for the item, checked separately from the mode so that a wrong bit and
        // a wrong word can be told apart.
        uint16_t mask;
        // The two manual-mode words. The rows set a bit in just one of them, which shows the word
        // the member tests.
        int32_t params1, params2;
        // 1 when no manual bit applies to the input, 0 when it has been set to manual.
        uint8_t automatic;
    };
    // The first two rows set the same bit 10 and differ in the word: in the first word it leaves
    // the CO2 input automatic, in the second it makes it manual. Type 11 shows the opposite side,
    // as its bit 13 in the second word has no effect. In the last row the mask is 0, so the set
    // bit in the first word cannot match.
    const row rows[] = {
        {9, 1, 1u << 10, 1 << 10, 0, 1},  // CO2 looks at the second word only
        {9, 1, 1u << 10, 0, 1 << 10, 0},
        {3, 1, 1u << 3, 1 << 3, 0, 0},
        {11, 1, 1u << 13, 0, 1 << 13, 1},
        {6, 1, 1u, 0, 0, 1},              // zone 1 humidity has no bit of its own
        {3, 9, 0u, 1, 0, 1},              // an input beyond 8 has no bit: nothing overrides it
    };
    for (const row& r : rows) {
        Unconfigure();
        Si(1, r.type, 1);
        // The mask receives the item as an argument, while the mode member takes it from the line,
        // so both have to be given the same value.
        line.o = r.o;
        Put(wkrt_mode_params1, r.params1);
        Put(wkrt_mode_params2, r.params2);
        EXPECT_EQ(RTC_SI_type_mask(r.o), r.mask) << r.type;
        EXPECT_EQ(RTC_SI_in_auto_mode(), r.automatic) << r.type << " o " << r.o;
    }
}

// Humidity control by several sensors exists for humidity and measured dew point only.
TEST_F(HvacUnitConditions, MultiSensorHumidityControlByMethod)
{
    // Methods 0 and 2 show the line, the others hide it. Method 4 lies past the ones the other
    // rows treat as special and checks that an unlisted value hides it too.
    const struct {
        int32_t method;
        uint8_t shown;
    } rows[] = {{0, 1}, {1, 0}, {2, 1}, {3, 0}, {4, 0}};
    for (const auto& r : rows) {
        Unconfigure();
        // Without a dehumidification type the member returns 0 for any method, and the rows
        // expecting 1 would fail.
        Put(hvdh_type, 1);
        // Both kinds of sensor get a count of 2, enough for several-sensor control. The method is
        // then the one thing that changes between rows, and a 0 cannot come from too few sensors.
        Put(hvac_num_humi_sensors, 2);
        Put(hvac_num_dept_sensors, 2);
        Put(hvdh_cntl_mthd, r.method);
        EXPECT_EQ(Multi_sensor_humidity_control(), r.shown) << r.method;
    }
}

// The output-stage list of a QNLAR unit with a damper, two cooling stages, one dehumidification
// stage, one heat-reclaim stage and two auxiliary stages through relays, on a fixed-speed fan.
TEST_F(HvacUnitConditions, QnlarOutputStageLines)
{
    // Called again after each Unconfigure below. The fan setting is left out, since its unset
    // value stands for a fixed-speed fan, which is what the fan line needs.
    auto configure = [] {
        Put(hvdm_damper_enabled, 1);
        Put(hvcl_num_of_cool_stages, 2);
        Put(hvdh_num_stages, 1);
        Put(hvht_num_of_htrm_stages, 1);
        Put(hvht_num_of_aux_heat_stages, 2);
    };
    const struct {
        uint16_t o;
        uint8_t shown;
    } rows[] = {{0, 0}, {1, 1}, {3, 1}, {4, 0}, {8, 1}, {9, 0}, {14, 1}, {15, 0}, {18, 1},
                {19, 1}, {20, 0}, {22, 1}, {23, 1}, {24, 0}};
    // The last line of each range, with every stage there is.
    const struct {
        // The line asked about and the stage count to store for it.
        uint16_t o, stages;
        // The point that receives the count. It is the one setting of the row, so no other range
        // can make the line appear.
        uint16_t pnum;
        uint8_t shown;
    } last[] = {{7, 6, hvcl_num_of_cool_stages, 1}, {7, 5, hvcl_num_of_cool_stages, 0},
                {13, 6, hvdh_num_stages, 1}, {17, 4, hvht_num_of_htrm_stages, 1},
                {21, 4, hvht_num_of_aux_heat_stages, 1}, {18, 0, hvht_num_of_aux_heat_stages, 0},
                {18, 1, hvht_num_of_aux_heat_stages, 1}};
    for (const auto& r : last) {
        Unconfigure();
        Put(r.pnum, r.stages);
        line.o = r.o;
        EXPECT_EQ(Qnlar_output_stage_display(), r.shown) << "o " << r.o << " stages " << r.stages;
    }
    // the fan line is a fixed-speed fan's only
    Unconfigure();
    Put(hvac_ct_air_flow_control, 1);
    line.o = 23;
    EXPECT_EQ(Qnlar_output_stage_display(), 0);
    // Runs the full unit from an empty database for each line, so lines of all ranges are checked
    // while the other ranges are configured too.
    for (const auto& r : rows) {
        Unconfigure();
        configure();
        line.o = r.o;
        EXPECT_EQ(Qnlar_output_stage_display(), r.shown) << "o " << r.o;
    }
    // a gas valve takes the auxiliary relays
    Unconfigure();
    configure();
    Put(hvac_ct_gas_valve_enable, 1);
    line.o = 19;
    EXPECT_EQ(Qnlar_output_stage_display(), 0);
    line.o = 18;
    EXPECT_EQ(Qnlar_output_stage_display(), 1) << "the first auxiliary stage stays with a gas valve";
    // on the overview the fan and the last relay line follow their relays
    Unconfigure();
    configure();
    Show_screen(5955);
    for (uint16_t o : {22, 23}) {
        line.o = o;
        EXPECT_EQ(Qnlar_output_stage_display(), 0) << "o " << o;
        // The relay table is indexed by unit and by line. Assigning a relay to this line alone
        // turns the result from 0 to 1 with no other change, which ties each line to its own
        // entry.
        Put_at(hvac_ct_stage_rly, 1, 1, o);
        EXPECT_EQ(Qnlar_output_stage_display(), 1) << "o " << o;
    }
}

// Shutdown lines 1 to 4 stand for unit statuses 0 to 3; other lines never show.
TEST_F(HvacUnitConditions, MuntersShutdownLines)
{
    for (int32_t status = 0; status <= 4; ++status) {
        for (uint16_t o = 0; o <= 5; ++o) {
            Put(hvac_status, status);
            line.o = o;
            EXPECT_EQ(Shutdown_Mun(), o >= 1 && o <= 4 && status == o - 1 ? 1 : 0) << status << " o " << o;
        }
    }
}

// The page chosen next by unit kind and configuration; a kind outside a member's range stops
// the next-page key.
TEST_F(HvacUnitConditions, PageDownChoosesTheNextPage)
{
    // Pairs a unit configuration with the page the key should lead to.
    struct row {
        const char* name;
        vif_func member;
        void (*configure)();
        // The screen that must be chosen, or 0 when the key has nowhere to go. The expected return
        // value is derived from it, so a row cannot state the two inconsistently.
        uint16_t next;
    };
    // Each unit kind has its own chain of pages, tried in order, and the first page whose
    // condition holds wins. After cooling, an empty kind 0 unit falls through to SCN_02_0401,
    // while dehumidification type 1 stops earlier at SCN_02_0301 and type 2 at SCN_02_0311. Kind 2
    // falls through to SCN_02_0303 instead. Kind 3 accepts either a dehumidification type or a
    // stage count as the reason for its dehumidification page. A new page in a chain needs rows
    // for its own condition and for its place among its neighbours.
    const row rows[] = {
        {M(Page_down_cooling), [] { Put(hvac_cntl_mthd, 1); Put(hvht_aux_type, 1); }, SCN_02_0201},
        {M(Page_down_cooling), [] { Put(hvht_num_of_htrm_stages, 1); }, SCN_02_0204},
        {M(Page_down_cooling), [] { Put(hvdh_type, 2); }, SCN_02_0311},
        {M(Page_down_cooling), [] { Put(hvdh_type, 1); }, SCN_02_0301},
        {M(Page_down_cooling), [] {}, SCN_02_0401},
        {M(Page_down_cooling), [] { Put(hvac_cntl_mthd, 2); Put(rtc_temp_cntl, 1); }, SCN_02_0231},
        {M(Page_down_cooling), [] { Put(hvac_cntl_mthd, 2); Put(hvdh_type, 1); }, SCN_02_0331},
        {M(Page_down_cooling), [] { Put(hvac_cntl_mthd, 2); Put(hvdm_damper_enabled, 1); }, SCN_02_0304},
        {M(Page_down_cooling), [] { Put(hvac_cntl_mthd, 2); }, SCN_02_0303},
        {M(Page_down_cooling), [] { Put(hvac_cntl_mthd, 3); Put(hvht_num_of_aux_heat_stages, 1); }, SCN_02_0706},
        {M(Page_down_cooling), [] { Put(hvac_cntl_mthd, 3); Put(hvdh_num_stages, 1); }, SCN_02_0707},
        {M(Page_down_cooling), [] { Put(hvac_cntl_mthd, 3); Put(hvac_num_cond_fans, 2); }, SCN_02_0703},
        {M(Page_down_cooling), [] { Put(hvac_cntl_mthd, 3); }, SCN_02_0401},
        {M(Page_down_cooling), [] { Put(hvac_cntl_mthd, 7); Put(hvht_aux_type, 1); }, 0},
        {M(Page_down_heating), [] { Put(hvht_aux_type, 1); Put(hvht_num_of_htrm_stages, 1); }, SCN_02_0204},
        {M(Page_down_heating), [] { Put(hvac_cntl_mthd, 2); Put(hvht_num_of_aux_heat_stages, 1); }, SCN_02_0303},
        {M(Page_down_heating), [] { Put(hvac_cntl_mthd, 3); Put(hvdh_type, 1); }, SCN_02_0707},
        {M(Page_down_cooling), [] { Put(hvac_cntl_mthd, 3); Put(hvht_num_of_htrm_stages, 1); }, SCN_02_0706},
        {M(Page_down_cooling_settings), [] { Put(hvac_cntl_mthd, 3); Put(hvht_num_of_htrm_stages, 1); }, SCN_02_0709},
        {M(Page_down_dehum), [] { Put(hvac_cntl_mthd, 1); }, SCN_02_0401},
        {M(Page_down_heating_schedule), [] { Put(hvac_cntl_mthd, 3); Put(hvdh_nsetbk_enable, 1); Put(hvdh_num_stages, 1); }, SCN_02_0708},
        {M(Page_down_heatrclm), [] { Put(hvdh_type, 1); }, SCN_02_0301},
        {M(Page_down_dehum), [] { Put(hvac_cntl_mthd, 3); Put(hvac_num_cond_fans, 1); }, SCN_02_0703},
        {M(Page_down_dehum), [] { Put(hvac_cntl_mthd, 2); }, SCN_02_0303},
        {M(Page_down_cooling_settings), [] { Put(hvht_aux_type, 1); }, SCN_02_0202},
        {M(Page_down_cooling_settings), [] { Put(hvht_num_of_htrm_stages, 1); }, SCN_02_0205},
        {M(Page_down_cooling_settings), [] { Put(hvac_cntl_mthd, 2); Put(hvht_num_of_aux_heat_stages, 1); }, SCN_02_0232},
        {M(Page_down_cooling_settings), [] { Put(hvac_cntl_mthd, 2); Put(hvdh_type, 1); }, SCN_02_0332},
        {M(Page_down_cooling_settings), [] { Put(hvac_cntl_mthd, 2); }, 0},
        {M(Page_down_cooling_settings), [] { Put(hvac_cntl_mthd, 3); Put(hvht_num_of_aux_heat_stages, 1); }, SCN_02_0709},
        {M(Page_down_cooling_settings), [] { Put(hvac_cntl_mthd, 3); Put(hvdh_type, 1); }, SCN_02_0702},
        {M(Page_down_cooling_settings), [] { Put(hvac_cntl_mthd, 3); Put(hvac_num_cond_fans, 1); }, SCN_02_0705},
        {M(Page_down_cooling_settings), [] { Put(hvac_cntl_mthd, 4); Put(hvdh_type, 1); }, 0},
        {M(Page_down_heating_settings), [] { Put(hvdh_type, 1); }, SCN_02_0302},
        {M(Page_down_heating_settings), [] { Put(hvac_cntl_mthd, 2); Put(hvdh_type, 1); }, SCN_02_0332},
        {M(Page_down_heatrclm_settings), [] { Put(hvac_cntl_mthd, 2); Put(hvdh_type, 1); }, 0},
        {M(Page_down_dehum_settings), [] { Put(hvac_cntl_mthd, 3); }, 0},
        {M(Page_down_damper_schedule), [] { Put(hvht_nsetbk_enable, 1); Put(hvht_aux_type, 1); }, SCN_02_0203},
        {M(Page_down_damper_schedule), [] { Put(hvdh_nsetbk_enable, 1); Put(hvdh_type, 1); }, SCN_02_0708},
        {M(Page_down_damper_schedule), [] { Put(hvac_cntl_mthd, 2); Put(hvcl_nsetbk_enable, 1); }, 0},
        // cooling setback comes before heating setback
        {M(Page_down_damper_schedule),
         [] { Put(hvcl_nsetbk_enable, 1); Put(hvht_nsetbk_enable, 1); Put(hvht_aux_type, 1); }, SCN_02_0103},
        {M(Page_down_cooling_schedule), [] { Put(hvac_cntl_mthd, 3); Put(hvdh_nsetbk_enable, 1); Put(hvdh_num_stages, 1); }, SCN_02_0708},
        {M(Page_down_cooling_schedule), [] { Put(hvac_cntl_mthd, 2); Put(hvht_nsetbk_enable, 1); Put(hvht_aux_type, 1); }, 0},
        // heating setback comes before dehumidification setback
        {M(Page_down_cooling_schedule),
         [] { Put(hvht_nsetbk_enable, 1); Put(hvht_aux_type, 1); Put(hvdh_nsetbk_enable, 1); Put(hvdh_type, 1); }, SCN_02_0203},
        {M(Page_down_heating_schedule), [] { Put(hvac_cntl_mthd, 2); Put(hvdh_nsetbk_enable, 1); Put(hvdh_type, 1); }, 0},
        // From the heating pages onwards: heating itself is never the next page, each kind's
        // later pages follow in order, and the kinds past 3 stop.
        {M(Page_down_heating), [] { Put(hvht_aux_type, 1); }, SCN_02_0401},
        {M(Page_down_heating), [] { Put(hvht_aux_type, 1); Put(hvdh_type, 2); }, SCN_02_0311},
        {M(Page_down_heating), [] { Put(hvac_cntl_mthd, 1); Put(hvdh_type, 1); }, SCN_02_0301},
        {M(Page_down_heating), [] { Put(hvac_cntl_mthd, 2); Put(rtc_temp_cntl, 1); Put(hvdh_type, 1); }, SCN_02_0331},
        {M(Page_down_heating), [] { Put(hvac_cntl_mthd, 2); Put(hvdm_damper_enabled, 1); }, SCN_02_0304},
        {M(Page_down_heating), [] { Put(hvac_cntl_mthd, 3); Put(hvht_num_of_aux_heat_stages, 1); Put(hvac_num_cond_fans, 1); }, SCN_02_0703},
        {M(Page_down_heating), [] { Put(hvac_cntl_mthd, 3); Put(hvht_num_of_aux_heat_stages, 1); }, SCN_02_0401},
        {M(Page_down_heating), [] { Put(hvac_cntl_mthd, 4); Put(hvdh_type, 1); }, 0},
        {M(Page_down_heatrclm), [] { Put(hvac_cntl_mthd, 1); Put(hvdh_type, 2); }, SCN_02_0311},
        {M(Page_down_heatrclm), [] { Put(hvht_num_of_htrm_stages, 1); }, SCN_02_0401},
        {M(Page_down_heatrclm), [] { Put(hvac_cntl_mthd, 3); Put(hvdh_num_stages, 1); }, 0},
        {M(Page_down_heating_settings), [] { Put(hvht_aux_type, 1); }, 0},
        {M(Page_down_heating_settings), [] { Put(hvac_cntl_mthd, 1); Put(hvht_num_of_htrm_stages, 1); Put(hvdh_type, 1); }, SCN_02_0205},
        {M(Page_down_heating_settings), [] { Put(hvac_cntl_mthd, 2); Put(hvht_num_of_aux_heat_stages, 1); }, 0},
        {M(Page_down_heating_settings), [] { Put(hvac_cntl_mthd, 3); Put(hvdh_num_stages, 1); Put(hvac_num_cond_fans, 1); }, SCN_02_0702},
        {M(Page_down_heating_settings), [] { Put(hvac_cntl_mthd, 3); Put(hvac_num_cond_fans, 1); }, SCN_02_0705},
        {M(Page_down_heating_settings), [] { Put(hvac_cntl_mthd, 3); Put(hvht_num_of_aux_heat_stages, 1); }, 0},
        {M(Page_down_heating_settings), [] { Put(hvac_cntl_mthd, 5); Put(hvdh_type, 1); }, 0},
        {M(Page_down_heating_settings), [] { Put(hvac_cntl_mthd, 4); Put(hvdh_type, 1); }, 0},
        {M(Page_down_heatrclm_settings), [] { Put(hvac_cntl_mthd, 1); Put(hvdh_type, 2); }, SCN_02_0302},
        {M(Page_down_heatrclm_settings), [] { Put(hvac_cntl_mthd, 3); Put(hvdh_num_stages, 1); }, 0},
        {M(Page_down_dehum_settings), [] { Put(hvac_cntl_mthd, 3); Put(hvac_num_cond_fans, 1); }, SCN_02_0705},
        {M(Page_down_dehum_settings), [] { Put(hvac_num_cond_fans, 1); }, 0},
        {M(Page_down_dehum), [] { Put(hvac_cntl_mthd, 2); Put(hvdm_damper_enabled, 1); }, SCN_02_0304},
        {M(Page_down_dehum), [] { Put(hvac_cntl_mthd, 3); }, SCN_02_0401},
        {M(Page_down_dehum), [] { Put(hvac_cntl_mthd, 4); }, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // Precedence decides the page, so a setting left over from an earlier row could win over
        // the one this row is about.
        Unconfigure();
        r.configure();
        // This call has a side effect: it also stores the chosen page. It has to stay before the
        // next check, which reads what was stored.
        EXPECT_EQ(r.member(), r.next != 0 ? 1 : 0);
        // Checked besides the return value because a member could report a next page correctly and
        // still choose the wrong one. For rows with 0 this proves that the key is really stopped.
        EXPECT_EQ(screen_copy.next_page, r.next);
    }
}

// The page-down of the damper night-mode screen stops unless something follows it.
TEST_F(HvacUnitConditions, DamperNightModePageDown)
{
    // With three heating stages an enabled damper is not enough by itself; it needs CO2 control or
    // a schedule with something to show. With fewer stages the enabled damper would already give
    // 1.
    Put(hvdm_damper_enabled, 1);
    Put(hvht_num_of_aux_heat_stages, 3);
    EXPECT_EQ(RTC_show_pg_dn_on_02_1038(), 0);
    EXPECT_EQ(screen_copy.next_page, 0);
    // Starts afresh so that the second half differs from the first in the override alone and not
    // in what the first call left behind.
    Unconfigure();
    Put(hvdm_damper_enabled, 1);
    Put(hvht_num_of_aux_heat_stages, 3);
    // CO2 by override is the thing that follows this screen, so the same damper and stage count
    // now give 1.
    Put(hvdm_co2_override, 1);
    EXPECT_EQ(RTC_show_pg_dn_on_02_1038(), 1);
    // LINK and not a screen number: this member leaves the key to the screen's own link or stops
    // it, whereas the members in the table above pick a page.
    EXPECT_EQ(screen_copy.next_page, LINK);
}

// The alarm menu's last unit stops the next-page key.
TEST_F(HvacUnitConditions, AlarmMenuEndsAfterTheLastUnit)
{
    // With one air handler the first line still has a unit behind it and the second does not.
    Put(hvac_num_of_ahu, 1);
    EXPECT_EQ(More_hvac_alarm_menu(), 1);
    EXPECT_EQ(screen_copy.next_page, LINK);
    // Item 2 is past the count of 1. The line is hidden, and the same call stops the key, so the
    // page is read after the call and not before it.
    line.o = 2;
    EXPECT_EQ(More_hvac_alarm_menu(), 0);
    EXPECT_EQ(screen_copy.next_page, 0);
}

// The device-file members compare the device id of the selected description slot.
TEST_F(HvacUnitConditions, DeviceFileIds)
{
    // One id with the answer expected from each of the four members, so an id accepted by one
    // member is also checked against the others.
    struct row {
        const char* id;
        // The first flag covers both families beside it: the rows with dt0012 or dt000a set have
        // distech set too, while the last two are not set together.
        uint8_t distech, dt0012, dt000a, munters;
    };
    // The ids are compared in full. "DT001216_001x" is accepted and the same text without its
    // final x is not, so a comparison by prefix would fail here.
    const row rows[] = {
        {"DT001216_001x", 1, 1, 0, 0}, {"DT000016_003x", 1, 0, 1, 0}, {"VKE274_010x", 0, 0, 0, 1},
        {"DT001215_001x", 1, 1, 0, 0}, {"DT000016_000x", 1, 0, 1, 0}, {"DT000015_003x", 1, 0, 1, 0},
        {"DT001216_001", 0, 0, 0, 0},  {"", 0, 0, 0, 0},
    };
    // Slots are numbered from 1 here as well. The check below is an ASSERT because the lines after
    // it dereference the pointer; it leaves the test before anything has been changed.
    device_slot* s = Device_slot(3);
    ASSERT_NE(s, nullptr);
    // Sized from the field, so the copy covers the whole array and not just the text up to its
    // terminator. It stays right if the field is resized.
    char saved[sizeof s->device_id];
    std::memcpy(saved, s->device_id, sizeof saved);
    // Must name the same slot as the pointer above, since the members find the id through this
    // selection and not through s.
    cur_dim.index[DIM_DFILE] = 3;
    for (const row& r : rows) {
        // strncpy fills the rest of the range with zeros, so nothing of a longer id from the row
        // before remains. It does not add a terminator when the source is too long, which is why
        // the last byte is kept out of the copy and set on the next line.
        std::strncpy(s->device_id, r.id, sizeof s->device_id - 1);
        s->device_id[sizeof s->device_id - 1] = '\0';
        EXPECT_EQ(Distech_device(), r.distech) << r.id;
        EXPECT_EQ(Distech_DT0012xx_device(), r.dt0012) << r.id;
        EXPECT_EQ(Distech_DT000Axx_device(), r.dt000a) << r.id;
        EXPECT_EQ(Munters_device(), r.munters) << r.id;
    }
    cur_dim.index[DIM_DFILE] = 0;
    EXPECT_EQ(Distech_device(), 0) << "no device file selected";
    // The slot is global, so its old id is put back for the tests that run later in the same
    // process.
    std::memcpy(s->device_id, saved, sizeof saved);
}

}  // namespace

}  // namespace cond_hvac_units_test_file
