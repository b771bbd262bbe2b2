// The change hooks of compressors and oil management: the compressors of a suction group with
// their proof, discharge, oil and inverter points, their unloaders, the group's capacity table
// that the capacity patterns are built from, and the rack's oil pump, fan and heater points.
//
// Every hook follows the contract of hooks/hook_contract.h; none refuses a value and
// the statuses of the cascaded writes are ignored.
#pragma once

#include "Database/engine_types.h"

// Most compressors of a group and unloaders of a compressor; entries of rfsg_point_capacity.
inline constexpr int GROUP_COMPRESSORS = 9;
inline constexpr int COMPRESSOR_UNLOADERS = 4;
inline constexpr int CAPACITY_TABLE_ENTRIES = 32;

// Rebuilds the capacity table of suction group 1..5 from its compressors: per compressor its
// fixed part (capacity less its unloaders' shares), then one entry per unloader with the
// unloader's share. rfsg_total_capacity gets the sum, rfsg_point_count every point, also those
// beyond the 32 entries the table holds (those are not written). Other groups are refused with
// an error line.
void Rebuild_sg_capacity_table(int group);

// The oil points of the rack in dims[RK]: each is allocated (and its set points registered for
// history) when its enable is set and a group of the rack has a screw compressor with oil
// monitoring on; freed and unregistered otherwise. Each leaves dims[SG] at the last group it
// looked at.
void Rack_oil_pump_point(dimension_list* dims);
void Rack_oil_fan_point(dimension_list* dims);
void Rack_oil_fan_temp_point(dimension_list* dims);
void Rack_oil_heater_point(dimension_list* dims);
void Rack_oil_sump_temp_point(dimension_list* dims);
// The five rules above in order: pump, fan, heater, fan temperature, sump temperature.
void Rack_oil_points(dimension_list* dims);

int Rfcp_num_of_comp_hook(param_change_ctx* ctx);
int Rfcp_type_hook(param_change_ctx* ctx);
int Rfcp_btus_hook(param_change_ctx* ctx);
// Asks for a pattern rebuild also when the count did not change.
int Rfcp_num_of_unld_hook(param_change_ctx* ctx);
int Rfcp_unld_pct_hook(param_change_ctx* ctx);
// Only one compressor of a group has an inverter: the others lose theirs.
int Rfcp_inv_cntl_type_hook(param_change_ctx* ctx);
int Rfcp_oil_pump_cntl_enabl_hook(param_change_ctx* ctx);
int Rfcp_oil_fan_cntl_enabl_hook(param_change_ctx* ctx);
int Rfcp_oil_htr_cntl_enabl_hook(param_change_ctx* ctx);
int Rfcp_lockout_on_oil_fail_enabl_hook(param_change_ctx* ctx);
int Rfcp_oil_mntr_digi_inp_enabl_hook(param_change_ctx* ctx);
int Rfcp_mntr_indv_dsch_temp_hook(param_change_ctx* ctx);
int Rfcp_proof_type_hook(param_change_ctx* ctx);
int Rfcp_oil_mntr_enabl_hook(param_change_ctx* ctx);
int Rfcp_reset_bitz_enabl_hook(param_change_ctx* ctx);
int Rfcp_clear_inv_bypass_hook(param_change_ctx* ctx);
int Rfcp_max_pattern2_hook(param_change_ctx* ctx);
// Clears the alternate-pattern flag of the group the control has selected, each time 1 or more
// is written (also the same value again).
int Rfcp_clear_oil_lock_hook(param_change_ctx* ctx);
