// The change hooks of the I/O points and the devices around them: point values, overrides,
// calibration and broadcast of analog and digital points, the points and description files of
// generic network devices, case-controller history values, the miscellaneous inputs and
// outputs, rail heaters, refrigerant leak detectors and the stepper settings of analog outputs.
// Each returns 0 unless its comment names a refusal.
#pragma once

#include <cstdint>

#include "Database/engine_types.h"

// Set when a stepper setting of an analog output changed; the I/O side clears it when it has
// sent the settings again.
extern uint8_t stepParmChngd;

// Point values and broadcast.
int Anlg_override_status_hook(param_change_ctx* ctx);
int Anlg_current_value_hook(param_change_ctx* ctx);
int Anlg_calibration_hook(param_change_ctx* ctx);
int Anlg_value_type_hook(param_change_ctx* ctx);
// Refuses (6) to stop receiving a networked input while 120 boards are in use and its node has
// no points of its kind.
int Anlg_bcast_hook(param_change_ctx* ctx);
int Digi_bcast_hook(param_change_ctx* ctx);
int Anlg_max_steps_hook(param_change_ctx* ctx);
int Anlg_step_rate_hook(param_change_ctx* ctx);
int Anlg_step_hysteresis_hook(param_change_ctx* ctx);
int Anlg_step_overdrive_hook(param_change_ctx* ctx);
int Anlg_step_soft_land_hook(param_change_ctx* ctx);
int Anlg_step_man_failsafe_hook(param_change_ctx* ctx);
int Anlg_step_phase_current_hook(param_change_ctx* ctx);
int Anlg_step_hold_current_hook(param_change_ctx* ctx);
int Digi_override_status_hook(param_change_ctx* ctx);
int Digi_current_value_hook(param_change_ctx* ctx);
int Octl_hist_liq_temp_hook(param_change_ctx* ctx);
int Octl_hist_gas_temp_hook(param_change_ctx* ctx);
int Octl_hist_defrost_temp_hook(param_change_ctx* ctx);
int Octl_hist_super_heat_hook(param_change_ctx* ctx);
int Octl_hist_super_heat_ref_hook(param_change_ctx* ctx);

// Network and generic devices.
// Refuses (6) an index above 10; a failed description load fails with the load's status.
int Octl_generic_file_idx_hook(param_change_ctx* ctx);
// Refuses (6) a slot above 10.
int Octl_generic_userfile_hook(param_change_ctx* ctx);
int Octl_description_hook(param_change_ctx* ctx);
int Octl_generic_si_bdpt_hook(param_change_ctx* ctx);
int Octl_generic_oi_bdpt_hook(param_change_ctx* ctx);
// Refuse (6) when the device's address does not decode or no point could be allocated.
int Octl_generic_si_bdpt_alloc_hook(param_change_ctx* ctx);
int Octl_generic_oi_bdpt_alloc_hook(param_change_ctx* ctx);
int Octl_rtc_current_value3_hook(param_change_ctx* ctx);

// Miscellaneous inputs and outputs.
int Mis_oi_count_hook(param_change_ctx* ctx);
int Mis_oi_hook(param_change_ctx* ctx);
int Mis_ro_count_hook(param_change_ctx* ctx);
int Mis_ro_hook(param_change_ctx* ctx);
int Mis_ro_oi_control_point_hook(param_change_ctx* ctx);
int Mis_ro_predelay_hook(param_change_ctx* ctx);
int Mis_ro_postdelay_hook(param_change_ctx* ctx);
int Mis_ro_min_offtime_hook(param_change_ctx* ctx);
int Mis_ro_min_ontime_hook(param_change_ctx* ctx);
int Mis_ro_end_of_delay_hook(param_change_ctx* ctx);
int Mis_si_count_hook(param_change_ctx* ctx);
int Mis_si_hook(param_change_ctx* ctx);
int Mis_vo_count_hook(param_change_ctx* ctx);
int Mis_vo_hook(param_change_ctx* ctx);
int Mis_vo_si_control_point_hook(param_change_ctx* ctx);
int Mis_vo_si_lo_limit_hook(param_change_ctx* ctx);
int Mis_vo_si_hi_limit_hook(param_change_ctx* ctx);
int Mis_vo_digi_override_ntype_hook(param_change_ctx* ctx);
int Mis_vo_digi_override_point_hook(param_change_ctx* ctx);
int Mis_vo_digi_override_vdc_hook(param_change_ctx* ctx);
int Mis_vo_digi_override_state_hook(param_change_ctx* ctx);
int Mis_conv_count_hook(param_change_ctx* ctx);
// Refuses (6) the units 2 and 4.
int Mis_conv_dbunits_hook(param_change_ctx* ctx);
int Mis_ucs_point_type_hook(param_change_ctx* ctx);

// Rail heaters and leak detectors.
int Rail_relay_count_hook(param_change_ctx* ctx);
int Rail_heat_relay_hook(param_change_ctx* ctx);
int Rail_dewpoint_method_hook(param_change_ctx* ctx);
int Rail_dewpoint_hook(param_change_ctx* ctx);
int Rail_humidity_hook(param_change_ctx* ctx);
int Rail_temperature_hook(param_change_ctx* ctx);
int Glob_leak_number_of_detectors_hook(param_change_ctx* ctx);
int Glob_leak_type_hook(param_change_ctx* ctx);
int Glob_leak_system_error_hook(param_change_ctx* ctx);
int Glob_leak_monitor_zone_hook(param_change_ctx* ctx);
int Glob_leak_alarm_relay_enable_hook(param_change_ctx* ctx);
int Glob_leak_num_of_shunt_relay_hook(param_change_ctx* ctx);
int Glob_oab_enable_oi_needed_hook(param_change_ctx* ctx);
