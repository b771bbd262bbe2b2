/*
 * Gives a set of rack functions bodies that do no work, so that code naming them has something to
 * call. The hooks ignore their change context and return 0, the same result the connection table's
 * hook gives when it is done; they neither read nor write a parameter. The saturation temperature
 * function yields 0 whatever its argument, and the two functions taking a dimension_list leave it
 * untouched. They share no state, so the order of calls does not matter.
 */
#include "Database/hooks/rack_hooks.h"

int Refrigerant_max_sat_temp(int) { return 0; }
void Sg_suction_psi_point(dimension_list*) { }
void Sg_suction_temp_point(dimension_list*) { }
int Refr_num_of_sctn_groups_hook(param_change_ctx*) { return 0; }
int Refr_two_stage_cntl_enabl_hook(param_change_ctx*) { return 0; }
int Refr_refrigerant_hook(param_change_ctx*) { return 0; }
int Refr_mntr_phloss_enabl_hook(param_change_ctx*) { return 0; }
int Refr_phloss_by_suction_hook(param_change_ctx*) { return 0; }
int Refr_racks_id_hook(param_change_ctx*) { return 0; }
int Refr_num_of_sctn_grps_per_rack_hook(param_change_ctx*) { return 0; }
int Refr_manual_patterns_hook(param_change_ctx*) { return 0; }
int Refr_case_lights_ovr_switch_hook(param_change_ctx*) { return 0; }
int Refr_pack_enable_hook(param_change_ctx*) { return 0; }
int Refr_shut_on_digital_hook(param_change_ctx*) { return 0; }
int Rfsg_cntl_sensor_type_hook(param_change_ctx*) { return 0; }
int Rfsg_mntr_sctn_temp_enabl_hook(param_change_ctx*) { return 0; }
int Rfsg_monitor_despht_temp_hook(param_change_ctx*) { return 0; }
int Rfsg_yxo_use_suct_float_hook(param_change_ctx*) { return 0; }
int Rfsg_float_on_type_hook(param_change_ctx*) { return 0; }
int Rfsg_low_side_hook(param_change_ctx*) { return 0; }
int Rfsg_control_despht_hook(param_change_ctx*) { return 0; }
int Rfsg_close_evaps_status_hook(param_change_ctx*) { return 0; }
int Rfsg_night_setbk_digi_enabl_hook(param_change_ctx*) { return 0; }
int Rfcp_shut_lo_on_sctn_psi_enabl_hook(param_change_ctx*) { return 0; }
int Rfcp_shut_lo_on_sctn_tmp_enabl_hook(param_change_ctx*) { return 0; }
int Rfcp_dsch_psi_sfty_enabl_hook(param_change_ctx*) { return 0; }
