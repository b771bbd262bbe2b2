// The change hooks of circuits run by case controllers on the device network: node lists of a
// circuit (allocated from node 1, grouped and named together), dependent controller settings,
// alarm delays passed to the alarm configuration, and the defrost spreading and scheduling of
// the circuit hooks.
//
// Every hook follows the contract of hook_contract.h; unless its comment says otherwise it does
// nothing when the element kept its value, and returns 0.
#pragma once

#include <cstdint>

#include "Database/engine_types.h"

// Gives every node of point type `type` tagged for circuit ct of group sg (1-based) the group
// size (their number), the group id (sg x 50 + ct - 50) and the init flag.
void Update_circuit_node_group(int sg, int ct, int type);

// The hooks, one per parameter.
int Rfdm_ro_for_refrig_valve_hook(param_change_ctx* ctx);
int Rfdm_refr_control_type_hook(param_change_ctx* ctx);
int Rfdm_defr_type_hook(param_change_ctx* ctx);
int Rfdm_num_of_defr_hook(param_change_ctx* ctx);
int Rfdm_defr_term_type_hook(param_change_ctx* ctx);
int Rfdm_coord_defr_hook(param_change_ctx* ctx);
int Rfdm_num_of_dm_in_circ_hook(param_change_ctx* ctx);
int Rfdm_sensor_channel_hook(param_change_ctx* ctx);
int Rfdm_sensor_type_hook(param_change_ctx* ctx);
int Rfdm_ref_misc_time_hook(param_change_ctx* ctx);
int Rf52_num_of_qrc521s_in_circ_hook(param_change_ctx* ctx);
int Rf52_defr_cntl_hook(param_change_ctx* ctx);
int Rf52_defr_coord_defr_sp_hook(param_change_ctx* ctx);
int Rf52_defr_num_per_day_sp_hook(param_change_ctx* ctx);
int Rf52_defr_duration_sp_hook(param_change_ctx* ctx);
int Rf52_defr_start_time_sp_hook(param_change_ctx* ctx);
int Rf52_defr_fans_on_during_hook(param_change_ctx* ctx);
int Rf52_defr_dripdown_cntl_hook(param_change_ctx* ctx);
int Rf52_defr_dripdown_delay_sp_hook(param_change_ctx* ctx);
int Rf52_defr_hot_gas_hook(param_change_ctx* ctx);
int Rf52_defr_terminate_type_hook(param_change_ctx* ctx);
int Rf52_defr_is_electric_hook(param_change_ctx* ctx);
int Rf52_type_hook(param_change_ctx* ctx);
int Rf52_valve_type_hook(param_change_ctx* ctx);
int Rf52_tzb_open_during_defrost_hook(param_change_ctx* ctx);
int Rfdc_num_of_dc_in_circ_hook(param_change_ctx* ctx);
int Rfdc_start_time_hook(param_change_ctx* ctx);
int Rfdc_max_time_hook(param_change_ctx* ctx);
int Rfdc_alarm_delay_hook(param_change_ctx* ctx);
int Hvac_ct_addr_hook(param_change_ctx* ctx);
int Rfgn_addr_hook(param_change_ctx* ctx);
int Rfgn_num_of_gn_in_circ_hook(param_change_ctx* ctx);
int Rfgn_is_multi_evap_hook(param_change_ctx* ctx);
int Rfgn_pack_hook(param_change_ctx* ctx);
int Hvgn_addr_hook(param_change_ctx* ctx);
