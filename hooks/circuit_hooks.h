// The change hooks of the refrigerated circuits: circuit type and what it implies, cases and
// their points, defrost outputs and terminations, fans, anti-sweat, doors, cleaning and leak
// monitoring, and the defrost start times, spread over the day or placed around the limit of
// simultaneous electric defrosts of a rack.
//
// Every hook follows the contract of hook_contract.h; unless its comment says otherwise it does
// nothing when the element kept its value, and returns 0. Indexes come from the write's own
// dimension list (SG, CT, CA; RK is derived from SG).
#pragma once

#include <cstdint>

#include "Database/engine_types.h"

// Point rules of a circuit [SG][CT] (rack entry of the list set by the caller where needed):
// each allocates its point when the circuit needs it and frees it otherwise.
void Ct_fan_point(param_change_ctx* ctx);
void Ct_defrost_point(param_change_ctx* ctx);
void Ct_antisweat_point(param_change_ctx* ctx);
void Ct_anlg_antisweat_point(param_change_ctx* ctx);
void Ct_dual_temp_point(param_change_ctx* ctx);
// The rack's master hot-gas valve: allocated while some circuit of the rack defrosts with hot
// gas; otherwise freed, and the condenser's hot-gas target switched off.
void Rack_hot_gas_valve_point(param_change_ctx* ctx);

// Names the case sensors (own circuits) or the case controllers (networked circuits) of the
// circuit [SG][CT]: fixture name, then rack, group and circuit, and a case letter when there
// are two or more; at most 16 characters. With keep_typed, a case whose name a user typed (one
// not ending in the circuit's own suffix, and not blank) keeps it.
void Name_circuit_cases(param_change_ctx* ctx, bool keep_typed = false);

// Spreads the circuit's defrosts evenly over the day from its first start: start i := first +
// (i - 1) x (duration + gap), gap (1440 - count x duration) / count. from_new: the first start
// is the hook's new value, else the stored start time 1. Nothing when auto-scheduling owns the
// circuit, when the defrosts do not fit in the day, or when already running.
void Spread_circuit_defrosts(param_change_ctx* ctx, bool from_new);
// Places the start times of the auto-scheduled circuits of the rack of the written element in
// 10-minute steps, so that at most rfct_defr_auto_sched_max electric defrosts of a group run in
// any minute; sets rfct_defr_auto_error (1 limit exceeded by fixed defrosts, 2 a circuit could
// not be placed and lost its start times). Nothing when already running.
void Auto_schedule_rack_defrosts(param_change_ctx* ctx);

// Hook bodies shared by the defrost settings of every circuit type. A change of a defrost's
// length, kind or count re-schedules the rack (Defrost_setting_changed); a change of the count
// or of auto-scheduling re-spreads the circuit from its stored first start first
// (Defrost_count_changed); a written start time re-spreads from it when it is start 1, then
// re-schedules (Defrost_start_written; also for an equal value when `even_unchanged`).
int Defrost_setting_changed(param_change_ctx* ctx);
int Defrost_count_changed(param_change_ctx* ctx);
int Defrost_start_written(param_change_ctx* ctx, bool even_unchanged);

// The hooks, one per parameter.
int Rfct_defr_skip_enable_hook(param_change_ctx* ctx);
int Rfct_generate_circuit_relay_hook(param_change_ctx* ctx);
int Rfct_num_of_circuits_hook(param_change_ctx* ctx);
int Rfct_type_hook(param_change_ctx* ctx);
int Rfct_num_of_sensors_per_circ_hook(param_change_ctx* ctx);
int Rfct_temp_cntl_enabl_hook(param_change_ctx* ctx);
int Rfct_monitor_door_position_hook(param_change_ctx* ctx);
int Rfct_defr_type_hook(param_change_ctx* ctx);
int Rfct_defr_dripdown_interval_hook(param_change_ctx* ctx);
int Rfct_defr_term_type_hook(param_change_ctx* ctx);
int Rfct_defr_num_per_day_hook(param_change_ctx* ctx);
int Rfct_defr_interval_hook(param_change_ctx* ctx);
int Rfct_defr_start_time_hook(param_change_ctx* ctx);
int Rfct_defr_term_method_hook(param_change_ctx* ctx);
int Rfct_shutdown_oi_type_hook(param_change_ctx* ctx);
int Rfct_dual_temp_ro_needed_hook(param_change_ctx* ctx);
int Rfct_fixture_type_num_hook(param_change_ctx* ctx);
int Rfct_fixture_name_num_hook(param_change_ctx* ctx);
int Rfct_antisweat_enable_hook(param_change_ctx* ctx);
int Rfct_edited_name_hook(param_change_ctx* ctx);
int Rfct_dual_temp_enable_hook(param_change_ctx* ctx);
int Rfct_fan_control_enable_hook(param_change_ctx* ctx);
int Rfct_defr_fans_on_during_def_hook(param_change_ctx* ctx);
int Rfct_defr_fan_delay_cntl_hook(param_change_ctx* ctx);
int Rfct_defr_strt_fan_ontime_hook(param_change_ctx* ctx);
int Rfct_term_input_each_case_hook(param_change_ctx* ctx);
int Rfct_term_output_each_case_hook(param_change_ctx* ctx);
int Rfct_dewpoint_method_hook(param_change_ctx* ctx);
int Rfct_defr_stop_fan_ontemp_hook(param_change_ctx* ctx);
int Rfct_box_door_enable_hook(param_change_ctx* ctx);
int Rfct_box_door_shutdown_hook(param_change_ctx* ctx);
int Rfct_antisweat_digi_anlg_hook(param_change_ctx* ctx);
int Rfct_defr_auto_include_drip_hook(param_change_ctx* ctx);
int Rfct_defr_auto_error_hook(param_change_ctx* ctx);
int Rfct_defr_auto_sched_enable_hook(param_change_ctx* ctx);
int Rfct_defr_auto_sched_max_hook(param_change_ctx* ctx);
int Rfct_defr_auto_sched_on_circ_hook(param_change_ctx* ctx);
int Rfct_soft_alarm_duration_hook(param_change_ctx* ctx);
int Rfct_clean_oi_enable_hook(param_change_ctx* ctx);
int Rfct_leak_monitor_hook(param_change_ctx* ctx);
int Rfct_leak_horn_enable_hook(param_change_ctx* ctx);
int Rfct_leak_strobe_enable_hook(param_change_ctx* ctx);
