// The air-handler, dehumidification and room-controller conditions: each against a database
// with nothing configured and against a configuration worked out by hand; then the stage
// lines of sequenced units, the page link that dehumidification and schedules stop, and the
// damper lockout bits.
#include <gtest/gtest.h>

#include "Mmi/tests/cond_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace cond_hvac_test_file {

namespace {

using namespace cond_test;

// Supplies two initialisers at once, the member's name as text for the failure trace and its
// address for the call, so the two cannot drift apart. A macro ignores namespaces: where this file
// shares a translation unit with another that defines M, the repeated definition is accepted only
// as long as both are written identically.
#define M(f) #f, f

// After the lambda comes the result expected with that configuration, then the one expected with
// nothing configured. A row ending in 1, 0 shows that the settings switch the member on, and 0, 1
// marks a negated member. A row ending in 0, 0 shows settings that are not enough, as with
// Rtc_damper_temp_lockout_enab and the value 14. The lambdas become plain function pointers, so
// they cannot capture anything and reach the database only through Put and Put_at. Several rows
// for one member are independent cases, not steps.
const cond_row hvac_rows[] = {
    // cooling, heating stages and room controllers
    {M(Hvac_control_by_return), [] { Put(hvac_cntl_mthd, 1); Put(hvcl_num_of_cool_stages, 2); }, 0, 0},
    {M(Number_of_precond_coils), [] { Put(hvcl_num_precond_coils, 1); }, 1, 0},
    {M(Have_an_HVAC), [] { Put(hvac_num_of_ahu, 1); }, 1, 0},
    {M(Have_cool_stages_on_AHU), [] { Put(hvcl_num_of_cool_stages, 1); }, 1, 0},
    {M(Number_of_cooling_stages), [] { Put(hvac_cntl_mthd, 3); Put(hvcl_num_of_cool_stages, 2); }, 1, 0},
    {M(Number_of_cooling_stages_not_HV6), [] { Put(hvac_cntl_mthd, 3); Put(hvcl_num_of_cool_stages, 2); }, 0, 0},
    {M(Number_of_cooling_stages_not_HV6), [] { Put(hvcl_num_of_cool_stages, 2); }, 1, 0},
    {M(Number_of_cooling_stages_not_HV6), [] { Put(hvac_cntl_mthd, 2); Put(hvcl_num_of_cool_stages, 1); }, 1, 0},
    {M(Number_of_cooling_stages_not_HV6), [] { Put(hvac_cntl_mthd, 4); Put(hvcl_num_of_cool_stages, 1); }, 1, 0},
    {M(Number_of_cool_stages_less_OA), [] { Put(hvcl_num_of_cool_stages, 3); Put(hvcl_num_precond_coils, 2); }, 1, 0},
    {M(Number_of_cooling_stages_not_zero), [] { Put(hvcl_num_of_cool_stages, 1); }, 1, 0},
    {M(Cooling_stage_or_RTC_anlg_cntl), [] { Put(rtc_temp_cntl, 1); }, 1, 0},
    {M(Number_of_heat_reclaim_stages), [] { Put(hvht_num_of_htrm_stages, 1); }, 1, 0},
    {M(Number_of_aux_heat_stages), [] { Put(hvht_num_of_aux_heat_stages, 2); }, 1, 0},
    {M(Aux_heat_stage_or_RTC_anlg_cntl), [] { Put(hvht_num_of_aux_heat_stages, 1); }, 1, 0},
    {M(Num_zone_sensors), [] { Put(hvac_num_zone_sensors, 1); }, 1, 0},
    {M(Use_hvac_max_suction), [] { Put(hvcl_max_suction_index, 2); }, 1, 0},
    {M(HVAC_cool_stages_and_ambient_lock), [] { Put(hvcl_num_of_cool_stages, 1); Put(hvcl_amb_lockout_enable, 1); }, 1, 0},
    {M(HVAC_heat_stages_and_ambient_lock), [] { Put(hvht_num_of_aux_heat_stages, 1); Put(hvht_aux_amb_lockout, 1); }, 1, 0},
    {M(HVAC_multi_sensor_zone), [] { Put(hvac_num_zone_sensors, 2); }, 1, 0},
    {M(HVAC_multi_sensor_retn), [] { Put(hvac_num_retn_sensors, 1); }, 0, 0},
    {M(HVAC_multi_sensor_retn), [] { Put(hvac_num_retn_sensors, 2); }, 1, 0},
    {M(HVAC_multi_sensor_supp), [] { Put(hvac_num_supp_sensors, 2); }, 1, 0},
    {M(HVAC_multi_sensor_humi), [] { Put(hvac_num_humi_sensors, 2); }, 1, 0},
    // a room controller as the third unit, while the first is selected
    {M(Have_any_rtcs), [] { Put(hvac_num_of_ahu, 3); Put_at(hvac_cntl_mthd, 2, 3); }, 1, 0},
    {M(RTC_anlg_temp_cntl_does_DH), [] { Put(rtc_temp_cntl, 1); Put(hvdh_type, 1); }, 1, 0},
    {M(RTC_config), [] { Put(hvac_cntl_mthd, 2); }, 1, 0},
    {M(RTC_config_and_use_dehum), [] { Put(hvac_cntl_mthd, 2); Put(hvdh_type, 2); }, 1, 0},
    {M(RTC_config_and_use_damper), [] { Put(hvac_cntl_mthd, 2); Put(hvdm_damper_enabled, 1); }, 1, 0},
    {M(RTC_cool_stage_used), [] { Put(hvcl_num_of_cool_stages, 1); }, 1, 0},
    {M(RTC_has_DH_stage), [] { Put(hvcl_num_of_cool_stages, 1); }, 1, 0},
    {M(RTC_heat_stage_used), [] { Put(hvht_num_of_aux_heat_stages, 1); }, 1, 0},
    {M(RTC_uses_anlg_temp_cntl), [] { Put(rtc_temp_cntl, 2); }, 0, 0},
    {M(RTC_uses_gas_heat), [] { Put(hvht_use_gas, 1); }, 1, 0},
    // auxiliary heating and heat reclaim
    {M(Use_analog_heat_type), [] { Put(hvht_aux_type, 2); }, 1, 0},
    {M(Use_staging_heat_type), [] { Put(hvht_aux_type, 1); }, 1, 0},
    {M(Use_gas_staging_heat_type), [] { Put(hvht_aux_type, 3); }, 1, 0},
    {M(Use_staging_or_gas_staging_aux_heat), [] { Put(hvht_aux_type, 2); }, 0, 0},
    {M(Use_staging_or_gas_staging_aux_heat), [] { Put(hvht_aux_type, 1); }, 1, 0},
    {M(Use_staging_or_gas_staging_aux_heat), [] { Put(hvht_aux_type, 3); }, 1, 0},
    {M(Use_analog_or_gas_staging_aux_heat), [] { Put(hvht_aux_type, 3); }, 1, 0},
    {M(Aux_heat_ctrl_gas_from_supply), [] { Put(hvht_ctrl_gas_from, 1); }, 0, 1},
    {M(Aux_heat_ctrl_gas_from_zone), [] { Put(hvht_ctrl_gas_from, 1); }, 1, 0},
    // one gas stage has no range: it needs two
    {M(Aux_heat_show_range), [] { Put(hvht_aux_type, 3); Put(hvht_num_of_aux_heat_stages, 1); }, 0, 0},
    {M(Aux_heat_show_range), [] { Put(hvht_aux_type, 1); Put(hvht_num_of_aux_heat_stages, 1); }, 1, 0},
    {M(Aux_heat_show_range), [] { Put(hvht_aux_type, 3); Put(hvht_num_of_aux_heat_stages, 2); }, 1, 0},
    {M(Aux_heat_show_range), [] { Put(hvht_aux_type, 3); Put(hvht_num_of_aux_heat_stages, 2); }, 1, 0},
    // one staged stage has a range; staged without stages, or analog with stages, has none
    {M(Aux_heat_show_range), [] { Put(hvht_aux_type, 1); Put(hvht_num_of_aux_heat_stages, 1); }, 1, 0},
    {M(Aux_heat_show_range), [] { Put(hvht_aux_type, 1); }, 0, 0},
    {M(Aux_heat_show_range), [] { Put(hvht_aux_type, 2); Put(hvht_num_of_aux_heat_stages, 2); }, 0, 0},
    {M(Have_staging_heat_type_stage), [] { Put(hvht_aux_type, 1); Put(hvht_num_of_aux_heat_stages, 1); }, 1, 0},
    {M(Use_heat), [] { Put(hvht_aux_type, 2); }, 1, 0},
    {M(Config_heating_specifics), [] { Put(hvht_num_of_htrm_stages, 1); }, 1, 0},
    {M(Have_aux_heating), [] { Put(hvac_cntl_mthd, 2); Put(hvht_num_of_aux_heat_stages, 1); }, 1, 0},
    {M(Have_any_heating), [] { Put(hvac_cntl_mthd, 4); Put(hvht_num_of_htrm_stages, 1); }, 0, 0},
    {M(Have_heat_night_setbk), [] { Put(hvht_nsetbk_enable, 1); }, 1, 0},
    {M(Use_heat_reclaim_4_dehumid), [] { Put(hvht_num_of_htrm_stages, 1); Put(hvdh_htrm_dur_dehum_enabl, 1); }, 1, 0},
    {M(Heat_reclaim_4_dehumid), [] { Put(hvdh_type, 1); Put(hvht_num_of_htrm_stages, 1); }, 1, 0},
    {M(Aux_Heat_reclaim_4_dehumid), [] { Put(hvdh_type, 1); Put(hvht_aux_type, 2); }, 1, 0},
    // dehumidification
    {M(Control_humidity), [] { Put(hvdh_type, 1); }, 1, 0},
    {M(Control_dewpoint), [] { Put(hvdh_type, 1); Put(hvdh_cntl_mthd, 2); }, 1, 0},
    {M(Control_calc_dewpoint), [] { Put(hvdh_type, 2); Put(hvdh_cntl_mthd, 3); }, 1, 0},
    {M(Control_dewpoint_only), [] { Put(hvdh_type, 1); Put(hvdh_cntl_mthd, 1); }, 0, 0},
    {M(Control_dewpoint_only), [] { Put(hvdh_type, 1); Put(hvdh_cntl_mthd, 2); }, 1, 0},
    {M(Control_dewpoint_only), [] { Put(hvdh_type, 2); Put(hvdh_cntl_mthd, 4); }, 1, 0},
    {M(Control_dewpoint_only), [] { Put(hvdh_type, 1); Put(hvdh_cntl_mthd, 3); }, 0, 0},
    {M(Control_dewpoint_only), [] { Put(hvdh_type, 1); }, 0, 0},
    // a measured dew point without dehumidification in use
    {M(Control_dewpoint_only), [] { Put(hvdh_cntl_mthd, 2); }, 0, 0},
    {M(Control_calc_dewpoint_not), [] { Put(hvdh_type, 1); }, 1, 0},
    {M(Number_of_dehum_stages), [] { Put(hvdh_num_stages, 1); }, 1, 0},
    {M(Use_dehumidification), [] { Put(hvac_cntl_mthd, 3); Put(hvdh_num_stages, 1); }, 1, 0},
    {M(Use_cooling_dehumid), [] { Put(hvdh_type, 1); }, 1, 0},
    {M(Use_desiccant_wheel), [] { Put(hvdh_type, 2); }, 1, 0},
    {M(Use_desiccant_and_dewpt), [] { Put(hvdh_type, 2); Put(hvdh_cntl_mthd, 1); }, 1, 0},
    {M(Use_desiccant_and_humid), [] { Put(hvdh_type, 2); }, 1, 0},
    {M(Show_dehumid_stages), [] { Put(hvdh_type, 1); Put(hvcl_num_of_cool_stages, 1); }, 1, 0},
    {M(Show_dehumid_setpt_stages), [] { Put(hvdh_type, 2); Put(hvcl_num_of_cool_stages, 1); }, 0, 0},
    {M(Show_dehumid_setpt_stages), [] { Put(hvdh_type, 1); Put(hvcl_num_of_cool_stages, 1); }, 1, 0},
    // a room controller shows its first stage line
    {M(Show_dehumid_setpt_stages), [] { Put(hvac_cntl_mthd, 2); Put(hvdh_type, 1); Put(hvcl_num_of_cool_stages, 2); }, 1, 0},
    {M(Show_dehumid_setpt_stages), [] { Put(hvdh_type, 1); }, 0, 0},
    {M(Show_dehumid_stages_with_humid), [] { Put(hvdh_type, 1); Put(hvcl_num_of_cool_stages, 1); }, 1, 0},
    {M(Show_dehumid_stages_with_dewpt),
     [] { Put(hvdh_type, 1); Put(hvcl_num_of_cool_stages, 1); Put(hvdh_cntl_mthd, 1); }, 1, 0},
    // night setback
    {M(Night_setback_4_Cooling), [] { Put(hvcl_nsetbk_enable, 1); }, 1, 0},
    {M(Night_setback_4_HV6_Dehum), [] { Put(hvdh_nsetbk_enable, 1); }, 1, 0},
    {M(NightSB_4_Cool_and_override), [] { Put(hvcl_nsetbk_enable, 1); Put(hvcl_nsetbk_override_enable, 1); }, 1, 0},
    {M(NightSB_4_HV6_Dehum_and_override), [] { Put(hvdh_nsetbk_enable, 1); Put(hvdh_nsetbk_override_enable, 1); }, 1, 0},
    {M(Night_setback_4_Heating), [] { Put(hvht_num_of_htrm_stages, 1); Put(hvht_nsetbk_enable, 1); }, 1, 0},
    {M(NightSB_4_Heat_and_override),
     [] { Put(hvht_num_of_htrm_stages, 1); Put(hvht_nsetbk_enable, 1); Put(hvht_nsetbk_override_enable, 1); }, 1, 0},
    {M(Have_cooling_night_sb_scheds), [] { Put(hvcl_nsetbk_num_of_scheds, 1); }, 1, 0},
    {M(Have_heating_night_sb_scheds), [] { Put(hvht_nsetbk_num_of_scheds, 1); }, 1, 0},
    {M(Number_of_cooling_night_sb_scheds), [] { Put(hvcl_nsetbk_num_of_scheds, 1); }, 1, 0},
    {M(Number_of_heating_night_sb_scheds), [] { Put(hvht_nsetbk_num_of_scheds, 1); }, 1, 0},
    {M(Number_of_dehum_night_sb_scheds), [] { Put(hvdh_nsetbk_num_of_scheds, 1); }, 1, 0},
    {M(Night_setback_4_dehum), [] { Put(hvdh_nsetbk_enable, 1); Put(hvdh_type, 1); }, 1, 0},
    {M(Night_setback_4_dehum_not_RTC), [] { Put(hvdh_nsetbk_enable, 1); Put(hvdh_type, 1); Put(hvac_cntl_mthd, 2); }, 0, 0},
    {M(Night_setback_4_dehum_not_RTC), [] { Put(hvdh_nsetbk_enable, 1); Put(hvdh_type, 1); }, 1, 0},
    {M(Night_setback_4_dehum_not_RTC), [] { Put(hvdh_nsetbk_enable, 1); Put(hvdh_type, 1); Put(hvac_cntl_mthd, 1); }, 1, 0},
    {M(Night_setback_4_dehum_not_RTC), [] { Put(hvdh_nsetbk_enable, 1); Put(hvdh_type, 2); }, 1, 0},
    {M(Night_setback_4_dehum_not_RTC), [] { Put(hvdh_type, 1); }, 0, 0},
    {M(Night_setback_4_dehum_not_RTC), [] { Put(hvdh_nsetbk_enable, 1); }, 0, 0},
    {M(Night_stbk_4_dehum_and_ctrl_hum), [] { Put(hvdh_nsetbk_enable, 1); Put(hvdh_type, 1); }, 1, 0},
    {M(Night_stbk_4_dehum_and_ctrl_dpt), [] { Put(hvdh_nsetbk_enable, 1); Put(hvdh_type, 1); Put(hvdh_cntl_mthd, 1); }, 1, 0},
    {M(NightSB_4_dehum_and_override), [] { Put(hvdh_nsetbk_enable, 1); Put(hvdh_nsetbk_override_enable, 1); }, 1, 0},
    {M(Have_dehum_night_sb_scheds), [] { Put(hvdh_nsetbk_num_of_scheds, 1); }, 1, 0},
    {M(HVAC_cool_nsetbk_and_override), [] { Put(hvcl_nsetbk_enable, 1); Put(hvcl_nsetbk_override_enable, 1); }, 1, 0},
    {M(HVAC_heat_nsetbk_and_override),
     [] { Put(hvht_num_of_htrm_stages, 1); Put(hvht_nsetbk_enable, 1); Put(hvht_nsetbk_override_enable, 1); }, 1, 0},
    // ambient lockouts, dampers, CO2 and economiser
    {M(Use_damper), [] { Put(hvdm_damper_enabled, 1); }, 1, 0},
    {M(Number_of_damper_schedules), [] { Put(hvdm_num_of_scheds, 1); }, 1, 0},
    {M(Anymore_damper_scheds), [] { Put(hvdm_num_of_scheds, 1); }, 1, 0},
    {M(Ambient_lockout_4_cooling), [] { Put(hvcl_amb_lockout_enable, 1); }, 1, 0},
    {M(Ambient_lockout_4_heating), [] { Put(hvht_aux_amb_lockout, 1); }, 1, 0},
    {M(Ambient_lockout_and_heat_rclm), [] { Put(hvht_aux_amb_lockout, 1); Put(hvht_num_of_htrm_stages, 1); }, 1, 0},
    {M(Ambient_lockout_and_aux_heat), [] { Put(hvht_aux_amb_lockout, 1); Put(hvht_aux_type, 1); }, 1, 0},
    {M(Ambient_lockout_4_dehum), [] { Put(hvdh_amb_lockout_enable, 1); }, 1, 0},
    {M(Ambient_lockout_4_cool_or_damper), [] { Put(hvdm_damper_enabled, 1); Put(hvdm_amb_lockout_enable, 1); }, 1, 0},
    {M(Show_damper_sched_in_config), [] { Put(hvdm_damper_enabled, 1); Put(hvdm_num_of_scheds, 1); }, 1, 0},
    {M(Lockout_damper_enabled), [] { Put(hvdm_damper_enabled, 1); Put(hvdm_amb_lockout_enable, 1); }, 1, 0},
    {M(Use_damper_NOT), [] { Put(hvdm_damper_enabled, 1); }, 0, 1},
    {M(RTC_damper_cntl_mthd_sched), [] { Put(hvdm_damper_enabled, 1); Put(hvdm_cntl_mthd, 1); }, 1, 0},
    {M(RTC_damper_cntl_not_sched), [] { Put(hvdm_damper_enabled, 1); Put(hvdm_cntl_mthd, 1); }, 0, 1},
    {M(RTC_econ_cntl_mthd_humidity), [] { Put(hvdm_damper_enabled, 1); Put(hvdm_cntl_mthd, 2); }, 1, 0},
    {M(RTC_econ_cntl_mthd_dewpoint), [] { Put(hvdm_damper_enabled, 1); Put(hvdm_cntl_mthd, 2); Put(hvdm_econ_cntl_mthd, 2); }, 1, 0},
    {M(RTC_econ_cntl_mthd_hum_dew), [] { Put(hvdm_damper_enabled, 1); Put(hvdm_cntl_mthd, 2); Put(hvdm_econ_cntl_mthd, 1); }, 0, 0},
    {M(RTC_econ_cntl_mthd_hum_dew), [] { Put(hvdm_damper_enabled, 1); Put(hvdm_cntl_mthd, 2); Put(hvdm_econ_cntl_mthd, 2); }, 1, 0},
    {M(RTC_econ_cntl_mthd_hum_dew), [] { Put(hvdm_damper_enabled, 1); Put(hvdm_cntl_mthd, 2); }, 1, 0},
    {M(RTC_econ_cntl_mthd_hum_dew), [] { Put(hvdm_damper_enabled, 1); Put(hvdm_cntl_mthd, 2); Put(hvdm_econ_cntl_mthd, 2); }, 1, 0},
    // humidity economiser, but the damper runs on a schedule: no economiser
    {M(RTC_econ_cntl_mthd_hum_dew), [] { Put(hvdm_damper_enabled, 1); Put(hvdm_cntl_mthd, 1); }, 0, 0},
    {M(RTC_econ_cntl_mthd_hum_dew), [] { Put(hvdm_cntl_mthd, 2); }, 0, 0},
    {M(RTC_econ_cntl_mthd_enthalpy), [] { Put(hvdm_damper_enabled, 1); Put(hvdm_cntl_mthd, 2); Put(hvdm_econ_cntl_mthd, 1); }, 1, 0},
    {M(RTC_CO2_config), [] { Put(hvdm_damper_enabled, 1); Put(hvdm_cntl_mthd, 3); }, 1, 0},
    {M(RTC_CO2_needed), [] { Put(hvdm_co2_override, 1); }, 1, 0},
    {M(RTC_CO2_not_needed), [] { Put(hvdm_co2_override, 1); }, 0, 1},
    {M(RTC_Damper_CO2_not_config), [] { Put(hvdm_damper_enabled, 1); }, 1, 0},
    {M(Rtc_damper_dewpt_lockout_enab), [] { Put(hvdm_damper_enabled, 1); Put(hvdm_amb_lockout_enable, 4); }, 1, 0},
    {M(Rtc_damper_humid_lockout_enab), [] { Put(hvdm_damper_enabled, 1); Put(hvdm_amb_lockout_enable, 2); }, 1, 0},
    {M(Rtc_damper_temp_lockout_enab), [] { Put(hvdm_damper_enabled, 1); Put(hvdm_amb_lockout_enable, 14); }, 0, 0},
    {M(Rtc_damper_co2_temp_lockout_enab), [] { Put(hvdm_damper_enabled, 1); Put(hvdm_amb_lockout_enable, 8); }, 1, 0},
    {M(RTC_econ_config), [] { Put(hvdm_damper_enabled, 1); Put(hvdm_cntl_mthd, 2); }, 1, 0},
    // fans, condenser of a sequenced unit, freeze protection and phase loss
    {M(Have_HV6_condenser), [] { Put(hvac_cntl_mthd, 3); Put(hvac_num_cond_fans, 1); }, 1, 0},
    {M(Have_HV6_condenser_8fan), [] { Put(hvac_cntl_mthd, 3); Put(hvac_num_cond_fans, 1); }, 0, 0},
    {M(Have_HV6_condenser_8fan), [] { Put(hvac_cntl_mthd, 3); Put(hvac_num_cond_fans, 2); }, 1, 0},
    {M(Have_HV6_condenser_8fan), [] { Put(hvac_cntl_mthd, 2); Put(hvac_num_cond_fans, 2); }, 0, 0},
    {M(Freeze_prot_is_sensor), [] { Put(hvcl_num_of_cool_stages, 1); Put(hvcl_frzprot_cntl_type, 1); }, 1, 0},
    {M(Freeze_prot_is_on_off), [] { Put(hvcl_num_of_cool_stages, 1); Put(hvcl_frzprot_cntl_type, 2); }, 1, 0},
    {M(Monitor_HVAC_phase_loss), [] { Put(hvac_mntr_phloss_enabl, 1); }, 1, 0},
    {M(Two_speed_fan), [] { Put(hvfn_fan_type, 1); }, 1, 0},
    {M(Variable_speed_fan), [] { Put(hvfn_fan_type, 3); }, 1, 0},
    {M(Fan_not_variable_speed), [] { Put(hvfn_fan_type, 2); }, 0, 1},
    {M(Two_speed_fan_and_dehumid), [] { Put(hvfn_fan_type, 1); Put(hvdh_type, 1); }, 1, 0},
    {M(Continuous_run_open_hours), [] { Put(hvfn_fan_type, 1); }, 1, 0},
    {M(Continuous_run_closed_hours), [] { Put(hvfn_fan_type, 1); Put(hvfn_cntl_during_off_hrs, 1); }, 0, 0},
    {M(Continuous_run_closed_hours), [] { Put(hvfn_fan_type, 1); }, 1, 0},
    // the store-hours setting says nothing of the closed hours
    {M(Continuous_run_closed_hours), [] { Put(hvfn_fan_type, 1); Put(hvfn_cntl_during_store_hrs, 1); }, 1, 0},
    {M(Continuous_run_closed_hours), [] { Put(hvfn_fan_type, 2); }, 0, 0},
    {M(Two_speed_fan_heating_config), [] { Put(hvfn_fan_type, 1); Put(hvht_aux_type, 2); }, 1, 0},
    {M(Var_speed_fan_heating_config), [] { Put(hvfn_fan_type, 2); Put(hvht_aux_type, 1); }, 1, 0},
    {M(Var_speed_fan_dehum_config), [] { Put(hvfn_fan_type, 2); Put(hvdh_type, 2); }, 1, 0},
};

// Adds no state of its own; it gives the tests their suite name and the helpers of the base. The
// base clears the database before each test but not between the rows of a loop, so a test that
// walks a table has to call Unconfigure itself.
class HvacConditions : public Cond_fixture {};

// Each rule at the edge that tells it from its neighbours, worked from its definition: the unit
// kind a member is limited to, the list line against the count, the part that only one value of
// a setting satisfies.
struct edge_row {
    // Shown by SCOPED_TRACE when a row fails. Several rows share a name, so the line and page in
    // the failure message help to tell them apart.
    const char* name;
    vif_func member;
    void (*configure)();
    // The result after configure only. Unlike cond_row there is no unconfigured column, because
    // hvac_rows already covers that state.
    uint8_t expected;
};

// Moves the served line from inside a captureless lambda, which cannot name the fixture's member.
// Unconfigure points global_v_fld at the fixture's line, so this changes the same object that the
// test prints. It must run after Unconfigure, which puts the offset back to 1. Offsets count from
// 1.
void Line(uint16_t o) { global_v_fld->o = o; }

const edge_row edge_rows[] = {
    // ten units a page: page 2, line 3 is unit 13
    {M(Have_an_HVAC), [] { page_num = 2; Line(3); Put(hvac_num_of_ahu, 13); }, 1},
    {M(Have_an_HVAC), [] { page_num = 2; Line(3); Put(hvac_num_of_ahu, 12); }, 0},
    {M(Have_cool_stages_on_AHU), [] { Put(hvac_cntl_mthd, 1); Put(hvcl_num_of_cool_stages, 2); }, 0},
    {M(Number_of_cool_stages_less_OA), [] { Put(hvcl_num_of_cool_stages, 3); Put(hvcl_num_precond_coils, 2); Line(2); }, 0},
    {M(Number_of_heat_reclaim_stages), [] { Put(hvht_num_of_htrm_stages, 1); Line(2); }, 0},
    {M(Number_of_heat_reclaim_stages), [] { Put(hvht_num_of_htrm_stages, 2); Line(2); }, 1},
    {M(Number_of_aux_heat_stages), [] { Put(hvht_num_of_aux_heat_stages, 1); Line(2); }, 0},
    {M(RTC_anlg_temp_cntl_does_DH), [] { Put(rtc_temp_cntl, 1); Put(hvdh_type, 2); }, 0},
    // the CO2 output and the night mode take the third line only
    {M(RTC_cool_stage_used), [] { Put(hvcl_num_of_cool_stages, 2); Put(rtc_dmpr_cool3_is_co2_out, 1); Line(4); }, 0},
    {M(RTC_heat_stage_used), [] { Put(hvht_num_of_aux_heat_stages, 2); Put(rtc_dmpr_use_night_mode, 1); Line(4); }, 0},
    // kinds 0 and 1 go by the heating type, the others by the stage count
    {M(Have_aux_heating), [] { Put(hvac_cntl_mthd, 1); Put(hvht_aux_type, 1); }, 1},
    {M(Have_aux_heating), [] { Put(hvac_cntl_mthd, 1); Put(hvht_num_of_aux_heat_stages, 2); }, 0},
    {M(Have_aux_heating), [] { Put(hvac_cntl_mthd, 3); Put(hvht_aux_type, 1); }, 0},
    {M(Have_any_heating), [] { Put(hvac_cntl_mthd, 3); Put(hvht_aux_type, 1); }, 0},
    {M(Have_any_heating), [] { Put(hvac_cntl_mthd, 3); Put(hvht_num_of_aux_heat_stages, 1); }, 1},
    {M(Have_any_heating), [] { Put(hvac_cntl_mthd, 1); Put(hvht_aux_type, 2); }, 1},
    {M(Have_any_heating), [] { Put(hvac_cntl_mthd, 5); Put(hvht_num_of_htrm_stages, 1); }, 0},
    {M(Aux_Heat_reclaim_4_dehumid), [] { Put(hvdh_type, 1); Put(hvht_aux_type, 1); }, 0},
    {M(Aux_Heat_reclaim_4_dehumid), [] { Put(hvdh_type, 1); Put(hvht_num_of_aux_heat_stages, 1); }, 1},
    {M(Control_calc_dewpoint_not), [] { Put(hvdh_type, 1); Put(hvdh_cntl_mthd, 3); }, 0},
    {M(Control_calc_dewpoint_not), [] { Put(hvdh_type, 1); Put(hvdh_cntl_mthd, 2); }, 1},
    // dehumidification stages count by themselves only on a sequenced unit
    {M(Use_dehumidification), [] { Put(hvac_cntl_mthd, 2); Put(hvdh_num_stages, 2); }, 0},
    {M(Show_dehumid_stages), [] { Put(hvdh_type, 2); Put(hvcl_num_of_cool_stages, 2); }, 0},
    {M(Show_dehumid_stages_with_humid), [] { Put(hvac_cntl_mthd, 2); Put(hvdh_type, 1); Put(hvcl_num_of_cool_stages, 2); Line(2); }, 0},
    {M(Show_dehumid_stages_with_humid), [] { Put(hvac_cntl_mthd, 1); Put(hvdh_type, 1); Put(hvcl_num_of_cool_stages, 2); Line(2); }, 1},
    {M(Show_dehumid_stages_with_dewpt),
     [] { Put(hvac_cntl_mthd, 2); Put(hvdh_type, 1); Put(hvdh_cntl_mthd, 1); Put(hvcl_num_of_cool_stages, 2); Line(2); }, 0},
    {M(NightSB_4_dehum_and_override), [] { Put(hvac_cntl_mthd, 2); Put(hvdh_nsetbk_enable, 1); Put(hvdh_nsetbk_override_enable, 1); }, 0},
    {M(Night_setback_4_Heating), [] { Put(hvht_nsetbk_enable, 1); }, 0},
    // the fourth page (index 3) is the last with damper schedules: four lines a page
    {M(Anymore_damper_scheds), [] { page_num = 4; flds_per_page = 4; Line(1); Put(hvdm_num_of_scheds, 13); }, 1},
    {M(Anymore_damper_scheds), [] { page_num = 4; flds_per_page = 4; Line(1); Put(hvdm_num_of_scheds, 12); }, 0},
    {M(Anymore_damper_scheds), [] { page_num = 5; flds_per_page = 4; Line(1); Put(hvdm_num_of_scheds, 40); }, 0},
    {M(Ambient_lockout_4_cool_or_damper), [] { Put(hvac_cntl_mthd, 3); Put(hvdm_damper_enabled, 1); Put(hvdm_amb_lockout_enable, 1); }, 0},
    {M(Ambient_lockout_4_cool_or_damper), [] { Put(hvdm_amb_lockout_enable, 1); }, 0},
    {M(Ambient_lockout_4_cool_or_damper), [] { Put(hvac_cntl_mthd, 3); Put(hvcl_amb_lockout_enable, 1); }, 1},
    {M(Lockout_damper_enabled), [] { Put(hvdm_amb_lockout_enable, 1); }, 0},
    {M(RTC_CO2_config), [] { Put(hvdm_damper_enabled, 1); Put(hvdm_cntl_mthd, 1); Put(hvdm_co2_override, 1); }, 1},
    {M(RTC_CO2_config), [] { Put(hvdm_co2_override, 1); }, 0},
    {M(RTC_Damper_CO2_not_config), [] { Put(hvdm_damper_enabled, 1); Put(hvdm_cntl_mthd, 3); }, 0},
    {M(RTC_econ_cntl_mthd_humidity), [] { Put(hvdm_damper_enabled, 1); Put(hvdm_cntl_mthd, 2); Put(hvdm_econ_cntl_mthd, 2); }, 0},
    {M(RTC_econ_cntl_mthd_humidity), [] { Put(hvdm_damper_enabled, 1); Put(hvdm_cntl_mthd, 1); }, 0},
    // freeze protection and fans
    {M(Freeze_prot_is_on_off), [] { Put(hvcl_frzprot_cntl_type, 2); }, 0},
    {M(Freeze_prot_is_sensor), [] { Put(hvcl_frzprot_cntl_type, 1); }, 0},
    {M(Two_speed_fan_and_dehumid), [] { Put(hvfn_fan_type, 1); Put(hvdh_type, 2); }, 0},
    {M(Continuous_run_open_hours), [] { Put(hvfn_fan_type, 1); Put(hvfn_cntl_during_store_hrs, 1); }, 0},
    {M(Continuous_run_open_hours), [] { Put(hvfn_fan_type, 1); Put(hvfn_cntl_during_off_hrs, 1); }, 1},
    {M(Var_speed_fan_dehum_config), [] { Put(hvfn_fan_type, 2); }, 0},
    {M(Two_speed_fan_heating_config), [] { Put(hvfn_fan_type, 1); }, 0},
};

// Complements the table test below: that one shows that a member reacts to its settings, this one
// where the reaction starts and stops.
TEST_F(HvacConditions, EachRuleAtItsEdges)
{
    // The checks are EXPECT, not ASSERT, so one failing row does not hide the results of the rows
    // after it.
    for (const edge_row& r : edge_rows) {
        SCOPED_TRACE(r.name);
        // Needed for each row, since an earlier one may have left another page, line or unit kind
        // behind. Without it the row at page 5 would shift the lines of the rows that follow.
        Unconfigure();
        r.configure();
        // The line and page are printed because the lambdas can change them, and they are often
        // the only difference between two rows of the same member.
        EXPECT_EQ(r.member(), r.expected) << "line " << line.o << " page " << page_num;
    }
}

// Run_table clears the database twice for each row, before the unconfigured call and again before
// configure. A member that alters shared state in its first call, such as the next-page link,
// therefore cannot influence its second result.
TEST_F(HvacConditions, EachMemberUnconfiguredAndConfigured)
{
    // The count is taken from the array itself, so a row added to the table is run without any
    // other change.
    Run_table(hvac_rows, std::size(hvac_rows));
}

// A sequenced unit with any cooling stage shows four stage lines; room controllers show their
// third cooling and heating line for the CO2 output and the night mode.
TEST_F(HvacConditions, StageLinesByUnitKind)
{
    // One line of the cooling stage list, with the unit and the count it is tested against. The
    // type is local, so the other tests can reuse the name for different fields.
    struct row {
        // The unit kind goes to hvac_cntl_mthd and the stage count to hvcl_num_of_cool_stages.
        int32_t kind, stages;
        uint16_t o;
        uint8_t shown;
    };
    const row rows[] = {{3, 2, 4, 1}, {3, 2, 5, 0}, {3, 0, 1, 0}, {0, 2, 2, 1}, {0, 2, 3, 0}};
    for (const row& r : rows) {
        // Also replaces the whole served line, which is why the offset is set further down. Set
        // before this call, it would fall back to 1.
        Unconfigure();
        Put(hvac_cntl_mthd, r.kind);
        Put(hvcl_num_of_cool_stages, r.stages);
        line.o = r.o;
        // This loop has no SCOPED_TRACE, so the message carries the kind, the stage count and the
        // line of the failing row.
        EXPECT_EQ(Number_of_cooling_stages(), r.shown) << r.kind << " " << r.stages << " " << r.o;
    }
    // Starts the second part from zero settings, so the unit kind is 0 here. The two RTC members
    // answer for it all the same, which shows that they do not test the kind themselves.
    Unconfigure();
    Put(hvcl_num_of_cool_stages, 2);
    Put(hvht_num_of_aux_heat_stages, 2);
    // One past the two stages of each sort, so the counts alone cannot show this line.
    line.o = 3;
    EXPECT_EQ(RTC_cool_stage_used(), 0);
    EXPECT_EQ(RTC_heat_stage_used(), 0);
    Put(rtc_dmpr_cool3_is_co2_out, 1);
    Put(rtc_dmpr_use_night_mode, 1);
    EXPECT_EQ(RTC_cool_stage_used(), 1);
    EXPECT_EQ(RTC_heat_stage_used(), 1);
    // auxiliary heating is never offered on unit kind 7
    Put(hvac_cntl_mthd, 7);
    // The two auxiliary stages stored above are still in place. For kind 2 a single stage is
    // enough to give 1, so the 0 here is due to the kind and not to a missing stage count.
    // Clearing the database before this check would make it pass for the wrong reason.
    EXPECT_EQ(Have_aux_heating(), 0);
    // the dehumidification set points: a room controller has one line, other units one per
    // cooling stage
    struct setpt_row {
        // Stored in hvac_cntl_mthd; kind 2 is the room controller.
        int32_t kind;
        uint16_t o;
        uint8_t shown;
    };
    const setpt_row setpts[] = {{2, 1, 1}, {2, 2, 0}, {1, 2, 1}, {1, 3, 0}};
    for (const setpt_row& r : setpts) {
        Unconfigure();
        Put(hvac_cntl_mthd, r.kind);
        // Type 1 is required for a set point line to show at all: with type 2 the same member
        // gives 0 even with a cooling stage, as the main table shows.
        Put(hvdh_type, 1);
        Put(hvcl_num_of_cool_stages, 2);
        line.o = r.o;
        EXPECT_EQ(Show_dehumid_setpt_stages(), r.shown) << r.kind << " " << r.o;
    }
}

// The dehumidification pages follow the unit's pages: whenever dehumidification is off the
// next-page key stops, also when another member reaches the test; a member that decides
// before reaching it leaves the link alone.
TEST_F(HvacConditions, DehumidificationOffStopsTheNextPage)
{
    // Holds two expectations for a single call, the returned value and what the call did to the
    // page link. They are independent: a result of 0 occurs both with the link kept and with it
    // cleared.
    struct row {
        const char* name;
        vif_func member;
        // An empty lambda stands for the unconfigured database, in which hvdh_type is 0.
        void (*configure)();
        uint8_t result;
        // True when the next page must still be LINK after the call, false when the member must
        // have changed it.
        bool link_kept;
    };
    // Night_setback_4_dehum shows the order of its tests. With its enable flag at 0 it returns
    // early and keeps the link; with the flag at 1 it goes on to the dehumidification test, fails
    // there and clears the link. The cooling and heating schedule members depend on their own
    // counts: two heating schedules keep the link although dehumidification is off. In the last
    // row three schedules on a room controller do not help, because dehumidification is off there.
    // Reordering the tests inside a member can leave its result unchanged and still break the link
    // column.
    const row rows[] = {
        {M(Use_dehumidification), [] {}, 0, false},
        {M(Use_dehumidification), [] { Put(hvdh_type, 1); }, 1, true},
        {M(Use_dehumidification), [] { Put(hvac_cntl_mthd, 3); Put(hvdh_num_stages, 2); }, 1, true},
        {M(Control_humidity), [] {}, 0, false},
        {M(Control_humidity), [] { Put(hvdh_cntl_mthd, 1); }, 0, true},  // decided before the test
        {M(Night_setback_4_dehum), [] { Put(hvdh_nsetbk_enable, 1); }, 0, false},
        {M(Night_setback_4_dehum), [] {}, 0, true},
        {M(Have_cooling_night_sb_scheds), [] {}, 0, false},
        {M(Have_heating_night_sb_scheds), [] {}, 0, false},
        {M(Have_heating_night_sb_scheds), [] { Put(hvht_nsetbk_num_of_scheds, 2); }, 1, true},
        {M(Have_dehum_night_sb_scheds), [] { Put(hvac_cntl_mthd, 2); Put(hvdh_nsetbk_num_of_scheds, 3); }, 0, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // Restores the next-page link to LINK as well as clearing the settings. Without it, one
        // row that clears the link would make the later rows expecting a kept link fail.
        Unconfigure();
        r.configure();
        // The call must come before the link is examined, because changing the link is a side
        // effect of the member.
        EXPECT_EQ(r.member(), r.result);
        // Compares two truth values, so a failure reports only whether the link was kept and not
        // the number found in it.
        EXPECT_EQ(screen_copy.next_page == LINK, r.link_kept);
    }
}

// The same member is called twice with the same empty settings. Only the shown screen differs, so
// a change in the link can come from nothing else.
TEST_F(HvacConditions, DamperScheduleLinkStopsOnlyOnTheDamperConfiguration)
{
    // No screen is shown at this point, as Unconfigure sets current_screen to null; the member has
    // to cope with that and still return 0.
    EXPECT_EQ(Number_of_damper_schedules(), 0);
    // Also serves as the precondition of the second half: the link is known to be intact before
    // the screen changes.
    EXPECT_EQ(screen_copy.next_page, LINK);
    // Replaces the registered screen table by one that holds only this screen. TearDown registers
    // the compiled screens again, so the change does not reach other tests.
    Show_screen(5886);
    EXPECT_EQ(Number_of_damper_schedules(), 0);
    // The result was 0 both times, so this link value is what tells the two calls apart.
    EXPECT_EQ(screen_copy.next_page, 0);
}

// The bits are set first and the damper is enabled afterwards, so the two loops differ in that one
// parameter.
TEST_F(HvacConditions, DamperLockoutBitsNeedTheDamper)
{
    // 15 is 8 + 4 + 2 + 1. The main table ties 2 to the humidity member, 4 to the dew point member
    // and 8 to the CO2 temperature member, and 14 leaves the temperature member at 0, so its bit
    // is 1. With the four set together, no member can return 0 for lack of its bit.
    Put(hvdm_amb_lockout_enable, 15);
    for (vif_func f : {Rtc_damper_dewpt_lockout_enab, Rtc_damper_humid_lockout_enab, Rtc_damper_temp_lockout_enab,
                       Rtc_damper_co2_temp_lockout_enab}) {
        // The failure text does not name the member, because the loop variable is a bare function
        // pointer; its place in the list has to be found by other means.
        EXPECT_EQ(f(), 0);
    }
    // The lockout bits are not stored again. Enabling the damper is enough to make the stored bits
    // count.
    Put(hvdm_damper_enabled, 1);
    for (vif_func f : {Rtc_damper_dewpt_lockout_enab, Rtc_damper_humid_lockout_enab, Rtc_damper_temp_lockout_enab,
                       Rtc_damper_co2_temp_lockout_enab}) {
        EXPECT_EQ(f(), 1);
    }
}

// On the cooling status screen a sequenced unit whose stage has no coil sensor shows no stage
// status; a coil sensor with an address brings it back.
TEST_F(HvacConditions, CoolingStatusOfASequencedUnitNeedsItsCoilSensor)
{
    // Kind 3 is the sequenced unit, the only kind used here for which the coil sensor matters.
    Put(hvac_cntl_mthd, 3);
    Put(hvcl_num_of_cool_stages, 2);
    // Selects freeze protection by sensor. No coil sensor is stored, so hvcl_coil_temp stays at
    // the 0 left by Unconfigure.
    Put(hvcl_frzprot_cntl_type, 1);
    // Without a shown screen the two stages alone decide, and the missing sensor is not held
    // against the unit.
    EXPECT_EQ(Number_of_cooling_stages_not_zero(), 1);
    // This member misses the sensor even before the screen is shown, so its sensor test does not
    // depend on the screen, unlike that of the stage member.
    EXPECT_EQ(Freeze_prot_is_sensor(), 0);
    Show_screen(5838);
    // Nothing but the screen has changed since this member returned 1.
    EXPECT_EQ(Number_of_cooling_stages_not_zero(), 0);
    // Changes the unit kind only. The screen and the missing sensor stay as they were, so both
    // results turning to 1 shows that the sensor is demanded of the sequenced unit and not of kind
    // 0.
    Put(hvac_cntl_mthd, 0);
    EXPECT_EQ(Number_of_cooling_stages_not_zero(), 1);
    EXPECT_EQ(Freeze_prot_is_sensor(), 1);
}

// The coil sensor looked at is that of the selected unit and cooling stage: the third unit's
// second stage here, while the first stage has one and the second has none, and back.
TEST_F(HvacConditions, CoilSensorOfTheSelectedUnitAndStage)
{
    // Used in two roles: as the position of the analog point in the dbsy tables, and as the value
    // that hvcl_coil_temp stores to refer to that point. Slots count from 1, so 0 can mean no
    // sensor.
    constexpr int32_t ANALOG_SLOT = 14;
    // Written straight into the parameter's storage, not through Put_at, so the index has to be
    // made zero-based by hand: slot 14 is offset 13.
    pdef[Db_pidx(dbsy_nclass_ntype)].value[ANALOG_SLOT - 1] = 2;  // an analog slot of type 2 (SI)
    // Gives the slot its board point number. This belongs to the sensor being found, so the stage
    // checks below differ only in which stage refers to the slot.
    Put_at(dbsy_anlg_si_bdpt_num, 703, ANALOG_SLOT);
    // The selection has to be made before the Put calls, because Put takes the indexes it is not
    // given from cur_dim. Made later, the settings would land on unit 1 and the checks would read
    // unit 3 with zeros.
    cur_dim.index[DIM_AH] = 3;
    // The served line stays at 1 while the stage is 2, so the checks below can tell a lookup by
    // the selected stage from one by the line offset.
    cur_dim.index[DIM_CLS] = 2;
    Put(hvac_cntl_mthd, 3);
    Put(hvcl_num_of_cool_stages, 2);
    Put(hvcl_frzprot_cntl_type, 1);
    Show_screen(5838);
    // The explicit indexes 3 and 1 put the sensor on the first stage of the right unit. A member
    // that ignored the selected stage and read the first one would wrongly return 1 in the next
    // two checks.
    Put_at(hvcl_coil_temp, ANALOG_SLOT, 3, 1);
    EXPECT_EQ(Number_of_cooling_stages_not_zero(), 0);
    EXPECT_EQ(Freeze_prot_is_sensor(), 0);
    // Takes the sensor off the first stage before the second gets it, so the results below cannot
    // come from a sensor left on stage 1.
    Put_at(hvcl_coil_temp, 0, 3, 1);
    Put_at(hvcl_coil_temp, ANALOG_SLOT, 3, 2);
    // Unit, screen, stage count and selection are unchanged since this returned 0; only the stage
    // that holds the sensor has moved.
    EXPECT_EQ(Number_of_cooling_stages_not_zero(), 1);
    EXPECT_EQ(Freeze_prot_is_sensor(), 1);
}

}  // namespace

}  // namespace cond_hvac_test_file
