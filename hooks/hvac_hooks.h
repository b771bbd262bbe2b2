// Change hooks of the HVAC configuration: air handlers and their control method, fans,
// cooling, heating, dehumidification, dampers, the HVAC node controllers' units, and the
// settings mirrored into the init records of networked rooftop controllers.
//
// Each follows the contract of hooks/hook_contract.h; the air handler of a write is
// the element's AH index. A hook returns 0, or 6 for a value the air handler's method does not
// allow (checked before anything is written), or the status of its schedule packing write.
#pragma once

#include "Database/engine_types.h"

// Declares the entry points that run when an HVAC configuration parameter is written, one function
// to a parameter, with no state of their own. They share one shape, a pointer to the change
// context in and an int status out, so a single function pointer type fits them all. The parameter
// is fixed by which function is called, while the element and the old and new values come through
// the context. A caller has to look at the returned status, because a non-zero one can mean that
// the value was refused before anything was written.
int Hvac_h6_auth_hook(param_change_ctx* ctx);
int Hvac_num_of_ahu_hook(param_change_ctx* ctx);
int Hvac_cntl_mthd_hook(param_change_ctx* ctx);
int Hvac_unit_name_hook(param_change_ctx* ctx);
int Hvac_num_phase_loss_monitors_hook(param_change_ctx* ctx);
int Hvac_mntr_phloss_enabl_hook(param_change_ctx* ctx);
int Hvac_use_cool_proofs_hook(param_change_ctx* ctx);
int Hvac_use_heat_rclm_proofs_hook(param_change_ctx* ctx);
int Hvac_use_aux_heat_proofs_hook(param_change_ctx* ctx);
int Hvac_clht_sensor_use_hook(param_change_ctx* ctx);
int Hvac_num_cond_fans_hook(param_change_ctx* ctx);
int Hvfn_fan_type_hook(param_change_ctx* ctx);
int Hvfn_shtdwn_on_fire_alarm_hook(param_change_ctx* ctx);
int Hvfn_shtdwn_on_smoke_detect_hook(param_change_ctx* ctx);
int Hvfn_clear_inv_bypass_hook(param_change_ctx* ctx);
// The cooling group has the same stage count, predelay, postdelay, target and nsetbk shape as the
// heating group below, so a rule changed in one is worth comparing with its counterpart in the
// other.
int Hvcl_num_of_cool_stages_hook(param_change_ctx* ctx);
int Hvcl_predelay_interval_hook(param_change_ctx* ctx);
int Hvcl_postdelay_interval_hook(param_change_ctx* ctx);
int Hvcl_target_hook(param_change_ctx* ctx);
int Hvcl_frzprot_cntl_type_hook(param_change_ctx* ctx);
int Hvcl_num_precond_coils_hook(param_change_ctx* ctx);
int Hvcl_target_deadband_hook(param_change_ctx* ctx);
// The nsetbk settings come as a set of enable, offset, schedule type, on time, off time and
// override enable. The set is declared again for Hvht, and for Hvdh with two offsets, so a change
// to how one set behaves has to be weighed against the other two.
int Hvcl_nsetbk_enable_hook(param_change_ctx* ctx);
int Hvcl_nsetbk_offset_hook(param_change_ctx* ctx);
int Hvcl_nsetbk_sched_type_hook(param_change_ctx* ctx);
int Hvcl_nsetbk_on_time_hook(param_change_ctx* ctx);
int Hvcl_nsetbk_off_time_hook(param_change_ctx* ctx);
int Hvcl_nsetbk_override_enable_hook(param_change_ctx* ctx);
int Hvht_htrm_status_hook(param_change_ctx* ctx);
int Hvht_num_of_htrm_stages_hook(param_change_ctx* ctx);
// Auxiliary heat has its own stage count, delays and target beside the plain heating ones; the
// aux_ part of the name is what tells the two apart.
int Hvht_num_of_aux_heat_stages_hook(param_change_ctx* ctx);
int Hvht_aux_predelay_interval_hook(param_change_ctx* ctx);
int Hvht_aux_postdelay_interval_hook(param_change_ctx* ctx);
int Hvht_aux_target_hook(param_change_ctx* ctx);
int Hvht_aux_type_hook(param_change_ctx* ctx);
int Hvht_target_hook(param_change_ctx* ctx);
int Hvht_predelay_interval_hook(param_change_ctx* ctx);
int Hvht_postdelay_interval_hook(param_change_ctx* ctx);
int Hvht_nsetbk_override_enable_hook(param_change_ctx* ctx);
int Hvht_nsetbk_enable_hook(param_change_ctx* ctx);
int Hvht_nsetbk_offset_hook(param_change_ctx* ctx);
int Hvht_nsetbk_sched_type_hook(param_change_ctx* ctx);
int Hvht_nsetbk_on_time_hook(param_change_ctx* ctx);
int Hvht_nsetbk_off_time_hook(param_change_ctx* ctx);
int Hvht_ctrl_gas_from_hook(param_change_ctx* ctx);
int Hvht_target_deadband_hook(param_change_ctx* ctx);
int Hvcr_type_hook(param_change_ctx* ctx);
int Hvcr_setpoint_enable_hook(param_change_ctx* ctx);
int Hvac_ct_air_flow_control_hook(param_change_ctx* ctx);
int Hvac_ct_sched_type_hook(param_change_ctx* ctx);
int Hvdh_type_hook(param_change_ctx* ctx);
int Hvdh_cntl_mthd_hook(param_change_ctx* ctx);
int Hvdh_num_stages_hook(param_change_ctx* ctx);
int Hvdh_nsetbk_enable_hook(param_change_ctx* ctx);
int Hvdh_predelay_interval_hook(param_change_ctx* ctx);
int Hvdh_postdelay_interval_hook(param_change_ctx* ctx);
// Dehumidification has separate offsets for humidity and dew point, where cooling and heating have
// a single nsetbk offset.
int Hvdh_humid_nsetbk_offset_hook(param_change_ctx* ctx);
int Hvdh_dewpt_nsetbk_offset_hook(param_change_ctx* ctx);
int Hvdh_nsetbk_sched_type_hook(param_change_ctx* ctx);
int Hvdh_nsetbk_on_time_hook(param_change_ctx* ctx);
int Hvdh_nsetbk_off_time_hook(param_change_ctx* ctx);
int Hvdh_nsetbk_override_enable_hook(param_change_ctx* ctx);
int Hvdh_mntr_outside_dewpoint_hook(param_change_ctx* ctx);
int Hvdh_mntr_outside_humidity_hook(param_change_ctx* ctx);
int Hvdh_mntr_wheel_rotation_hook(param_change_ctx* ctx);
int Hvdh_sensor_use_hook(param_change_ctx* ctx);
int Hvdm_damper_enabled_hook(param_change_ctx* ctx);
int Hvdm_cntl_mthd_hook(param_change_ctx* ctx);
int Hvdm_co2_override_hook(param_change_ctx* ctx);
int Hvdm_num_of_scheds_hook(param_change_ctx* ctx);
// The damper schedule is spread over type, on time, off time, days and holidays, each with its own
// hook, so editing a whole schedule can run several of them in turn.
int Hvdm_sched_type_hook(param_change_ctx* ctx);
int Hvdm_sched_on_time_hook(param_change_ctx* ctx);
int Hvdm_sched_off_time_hook(param_change_ctx* ctx);
int Hvdm_sched_days_hook(param_change_ctx* ctx);
int Hvdm_sched_hdays_hook(param_change_ctx* ctx);
int Hvdm_econ_cntl_mthd_hook(param_change_ctx* ctx);
int Hvdm_econ_hum_deadband_hook(param_change_ctx* ctx);
int Hvdm_econ_dew_deadband_hook(param_change_ctx* ctx);
// The input number 1 to 8 is part of the function name, so an input is told apart by its entry
// point and not by an index in the context.
int Rtc_si1_type_cfg_hook(param_change_ctx* ctx);
int Rtc_si2_type_cfg_hook(param_change_ctx* ctx);
int Rtc_si3_type_cfg_hook(param_change_ctx* ctx);
int Rtc_si4_type_cfg_hook(param_change_ctx* ctx);
int Rtc_si5_type_cfg_hook(param_change_ctx* ctx);
int Rtc_si6_type_cfg_hook(param_change_ctx* ctx);
int Rtc_si7_type_cfg_hook(param_change_ctx* ctx);
int Rtc_si8_type_cfg_hook(param_change_ctx* ctx);
int Rtc_dmpr_cool3_is_co2_out_hook(param_change_ctx* ctx);
int Rtc_dmpr_use_night_mode_hook(param_change_ctx* ctx);
int Rtc_dmpr_night_mode_sched_hook(param_change_ctx* ctx);
