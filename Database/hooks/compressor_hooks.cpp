/*
 * Gives the compressor and rack oil parameters their hook entry points. The int functions accept
 * every change by returning 0, and the void functions return without touching their argument. They
 * share no state, do not call one another and need no order of calls.
 */
#include "Database/hooks/compressor_hooks.h"

// The parameter has no name, so no cast to void is needed to mark it as used. Any number is
// accepted, because it never serves as an index.
void Rebuild_sg_capacity_table(int) { }
// The oil point functions take the dimension list itself, not a change context, so a caller
// holding a param_change_ctx passes its dims member.
void Rack_oil_pump_point(dimension_list*) { }
void Rack_oil_fan_point(dimension_list*) { }
void Rack_oil_fan_temp_point(dimension_list*) { }
void Rack_oil_heater_point(dimension_list*) { }
void Rack_oil_sump_temp_point(dimension_list*) { }
void Rack_oil_points(dimension_list*) { }
// The context is not looked at, so a null pointer and any new value are both answered with 0, the
// status that lets a change stand.
int Rfcp_num_of_comp_hook(param_change_ctx*) { return 0; }
int Rfcp_type_hook(param_change_ctx*) { return 0; }
int Rfcp_btus_hook(param_change_ctx*) { return 0; }
int Rfcp_num_of_unld_hook(param_change_ctx*) { return 0; }
int Rfcp_unld_pct_hook(param_change_ctx*) { return 0; }
int Rfcp_inv_cntl_type_hook(param_change_ctx*) { return 0; }
int Rfcp_oil_pump_cntl_enabl_hook(param_change_ctx*) { return 0; }
int Rfcp_oil_fan_cntl_enabl_hook(param_change_ctx*) { return 0; }
int Rfcp_oil_htr_cntl_enabl_hook(param_change_ctx*) { return 0; }
int Rfcp_lockout_on_oil_fail_enabl_hook(param_change_ctx*) { return 0; }
int Rfcp_oil_mntr_digi_inp_enabl_hook(param_change_ctx*) { return 0; }
int Rfcp_mntr_indv_dsch_temp_hook(param_change_ctx*) { return 0; }
int Rfcp_proof_type_hook(param_change_ctx*) { return 0; }
int Rfcp_oil_mntr_enabl_hook(param_change_ctx*) { return 0; }
int Rfcp_reset_bitz_enabl_hook(param_change_ctx*) { return 0; }
// The context is left as it came, so a caller sees the same flag and value after the call.
int Rfcp_clear_inv_bypass_hook(param_change_ctx*) { return 0; }
int Rfcp_max_pattern2_hook(param_change_ctx*) { return 0; }
int Rfcp_clear_oil_lock_hook(param_change_ctx*) { return 0; }
