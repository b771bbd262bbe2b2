// The change hooks of the condenser, subcoolers, surge receiver and heat reclaim of a rack:
// condenser styles and their equipment, fans and their pairing, split valves, drives, averaging
// sensors, evaporative and water-cooled options, and the history registration of the
// condenser set points that follows the control method.
//
// Every hook follows the contract of hook_contract.h; unless its comment says otherwise it does
// nothing when the element kept its value, and returns 0. None refuses a value.
#pragma once

#include <cstdint>

#include "Database/engine_types.h"

// Registers for history the condenser set points the rack's control method uses and
// unregisters the others; sensor and method below 0 are read from the database.
void Cond_setpoint_registration(int rack, int sensor, int method);
// Heat-reclaim stage points of the rack: outputs for the stages, a water sensor or a global
// input by each stage's type; a rack with heat reclaim and no stages gets one.
void Heat_reclaim_points(int rack);

// The hooks, one per parameter.
int Rfcd_avg_cond_type_hook(param_change_ctx* ctx);
int Rfcd_cond_style_hook(param_change_ctx* ctx);
int Rfcd_num_of_fans_hook(param_change_ctx* ctx);
int Rfcd_air_monitor_fans_hook(param_change_ctx* ctx);
int Rfcd_air_paired_fans_hook(param_change_ctx* ctx);
int Rfcd_cntl_sensor_type_hook(param_change_ctx* ctx);
int Rfcd_mntr_dleg_temp_sp_hook(param_change_ctx* ctx);
int Rfcd_cntl_mthd_hook(param_change_ctx* ctx);
int Rfcd_inv_cntl_type_hook(param_change_ctx* ctx);
int Rfcd_air_split_valve_enabl_hook(param_change_ctx* ctx);
int Rfcd_avg_cond_num_hook(param_change_ctx* ctx);
int Rfcd_spr_sensor_type_hook(param_change_ctx* ctx);
int Rfcd_avg_cond_compare_hook(param_change_ctx* ctx);
int Rfcd_auto_rotate_hook(param_change_ctx* ctx);
int Rfcd_monitor_inlet_temp_enable_hook(param_change_ctx* ctx);
int Rfcd_split_sensor_hook(param_change_ctx* ctx);
int Rfcd_clear_inv_bypass_hook(param_change_ctx* ctx);
int Rfcd_fan_style_hook(param_change_ctx* ctx);
int Rfcd_target_mode_hook(param_change_ctx* ctx);
int Rfcd_split_method_hook(param_change_ctx* ctx);
int Rfcd_enable_zodiriruzoz_hook(param_change_ctx* ctx);
int Rfcd_enable_bleed_hook(param_change_ctx* ctx);
int Rfcd_enable_bleed_split_hook(param_change_ctx* ctx);
int Rfcd_wcc_ctrl_water_supply_hook(param_change_ctx* ctx);
int Rfcd_wcc_mntr_water_in_temp_hook(param_change_ctx* ctx);
int Rfcd_wcc_mntr_water_out_temp_hook(param_change_ctx* ctx);
int Rfcd_wcc_mntr_water_flow_hook(param_change_ctx* ctx);
int Rfcd_wcc_use_alt_pumps_hook(param_change_ctx* ctx);
int Rfcd_wcc_mntr_dsch_temp_hook(param_change_ctx* ctx);
int Rfcd_evap_louver_cntl_enabl_hook(param_change_ctx* ctx);
int Rfcd_wcc_ctrl_snsr_type_hook(param_change_ctx* ctx);
int Rfcd_evap_num_of_pumps_hook(param_change_ctx* ctx);
int Rfcd_evap_dump_vlv_enabl_hook(param_change_ctx* ctx);
int Rfcd_evap_fill_vlv_enabl_hook(param_change_ctx* ctx);
int Rfcd_evap_sump_lvl_type_hook(param_change_ctx* ctx);
int Rfcd_evap_water_flow_mntr_hook(param_change_ctx* ctx);
int Rfcd_evap_sump_enable_hook(param_change_ctx* ctx);
int Rfcd_evap_freeze_protect_hook(param_change_ctx* ctx);
int Rfcd_evap_fan_motor_cnt_hook(param_change_ctx* ctx);
int Rfcd_wcc_ctrl_cooling_tower_hook(param_change_ctx* ctx);
int Rfcd_wcc_tower_fan_control_hook(param_change_ctx* ctx);
int Rfcd_wcc_ctrl_tower_spray_hook(param_change_ctx* ctx);
int Rfsc_num_of_valves_hook(param_change_ctx* ctx);
int Rfsu_cntl_enabl_hook(param_change_ctx* ctx);
int Rfsu_mntr_liq_lvl_type_hook(param_change_ctx* ctx);
int Rfhr_cntl_enabl_hook(param_change_ctx* ctx);
int Rfhr_num_of_stages_hook(param_change_ctx* ctx);
int Rfhr_type_hook(param_change_ctx* ctx);
