// The change hooks of racks and suction groups: adding and removing a rack's suction groups
// (with every setting, board point and history registration of a group), the rack identifier
// check, and the rack- and group-level enables that allocate or free the points they need.
//
// Racks (dimension RK) and suction groups (SG) share five group slots: refr_sctn_grp_index
// [RK][n] names the slot of a rack's n-th group. Every hook follows the contract of
// hooks/hook_contract.h: it returns 0 at once when changed is 0 unless its comment says
// otherwise, ignores the statuses of its cascaded writes, and refuses only where it says so.
#pragma once

#include <cstdint>

#include "Database/engine_types.h"

// Most racks and most suction groups of a site.
inline constexpr int RACK_COUNT = 5;
inline constexpr int SITE_GROUP_COUNT = 5;

// A rack number 1 to 5 and a suction-group slot 1 to 5.
inline bool Valid_rack(int rk) { return rk >= 1 && rk <= RACK_COUNT; }
inline bool Valid_group(int sg) { return sg >= 1 && sg <= SITE_GROUP_COUNT; }

// Sets dims[RK] of a group-level hook's list to the rack of its group (dims[SG]); returns the
// group, or 0 when dims[SG] names none.
int Set_rack_of_group(param_change_ctx* ctx);

// The most saturated condensing temperature of refrigerant 0 (R12) to 37 (R1270), in degrees;
// 100 for an index outside the table.
int Refrigerant_max_sat_temp(int refrigerant);

// The suction sensors of the group in dims[SG] of the rack in dims[RK]:
// rfsg_sctn_psi is allocated when the group controls on pressure (rfsg_cntl_sensor_type 0), or
// when it is the low side of a two-stage rack that shuts the low side on suction pressure;
// freed otherwise.
void Sg_suction_psi_point(dimension_list* dims);
// rfsg_current_sctn_temp is allocated when the group monitors suction temperature, or when it
// is the high side of a two-stage rack that shuts the low side on suction temperature; freed
// otherwise.
void Sg_suction_temp_point(dimension_list* dims);

// refr_num_of_sctn_groups: registers (count above 0) or unregisters the dew-point values.
int Refr_num_of_sctn_groups_hook(param_change_ctx* ctx);
// refr_two_stage_cntl_enabl: turning it on gives the rack two groups, the first the low side;
// the suction sensors of both groups follow.
int Refr_two_stage_cntl_enabl_hook(param_change_ctx* ctx);
// refr_refrigerant: rfcd_max_sat_temp_sp of the rack := the refrigerant's limit.
int Refr_refrigerant_hook(param_change_ctx* ctx);
// refr_mntr_phloss_enabl and refr_phloss_by_suction: the phase-loss input of the rack, or one
// per group, follows the two settings.
int Refr_mntr_phloss_enabl_hook(param_change_ctx* ctx);
int Refr_phloss_by_suction_hook(param_change_ctx* ctx);
// refr_racks_id: refuses (VAL) an identifier that begins with anything but A to Z or 0 to 9, one
// that another existing rack has, and an empty one while the rack has groups.
int Refr_racks_id_hook(param_change_ctx* ctx);
// refr_num_of_sctn_grps_per_rack: adds or removes groups one by one (creating the rack with its
// first group and removing it with its last). Refuses (VAL) before any write a count that takes
// the site above five groups.
int Refr_num_of_sctn_grps_per_rack_hook(param_change_ctx* ctx);
// refr_manual_patterns: hand-entered patterns rebuild the group's capacity table; turning them
// off clears rfcp_max_pattern2. Either way the patterns are rebuilt.
int Refr_manual_patterns_hook(param_change_ctx* ctx);
// refr_case_lights_ovr_switch: the on and off inputs of the case-lights override switch.
int Refr_case_lights_ovr_switch_hook(param_change_ctx* ctx);
// refr_pack_enable: the rack's pack controller node (rfgn_pack) and its default description.
int Refr_pack_enable_hook(param_change_ctx* ctx);
// refr_shut_on_digital: the rack's digital shutdown input.
int Refr_shut_on_digital_hook(param_change_ctx* ctx);
// rfsg_cntl_sensor_type: the group's suction pressure sensor.
int Rfsg_cntl_sensor_type_hook(param_change_ctx* ctx);
// rfsg_mntr_sctn_temp_enabl: the group's suction temperature sensor; turning it off drops a
// superheat sensor choice (2) that used it.
int Rfsg_mntr_sctn_temp_enabl_hook(param_change_ctx* ctx);
// rfsg_monitor_despht_temp: the desuperheat temperature sensor.
int Rfsg_monitor_despht_temp_hook(param_change_ctx* ctx);
// rfsg_yxo_use_suct_float: floating suction of type 4 ("Dynamic") or none.
int Rfsg_yxo_use_suct_float_hook(param_change_ctx* ctx);
// rfsg_float_on_type: the history registrations of the floating-suction values.
int Rfsg_float_on_type_hook(param_change_ctx* ctx);
// rfsg_low_side: the rack's other group becomes the other side.
int Rfsg_low_side_hook(param_change_ctx* ctx);
// rfsg_control_despht: the desuperheat inputs and relay; control replaces monitoring.
int Rfsg_control_despht_hook(param_change_ctx* ctx);
// rfsg_close_evaps_status: announces the change on the controller network.
int Rfsg_close_evaps_status_hook(param_change_ctx* ctx);
// rfsg_night_setbk_digi_enabl: the night setback input.
int Rfsg_night_setbk_digi_enabl_hook(param_change_ctx* ctx);
// rfcp_shut_lo_on_sctn_psi_enabl and rfcp_shut_lo_on_sctn_tmp_enabl: the suction sensors of
// every group of the rack.
int Rfcp_shut_lo_on_sctn_psi_enabl_hook(param_change_ctx* ctx);
int Rfcp_shut_lo_on_sctn_tmp_enabl_hook(param_change_ctx* ctx);
// rfcp_dsch_psi_sfty_enabl: the rack's discharge pressure sensor is allocated (either way:
// the condenser uses it too).
int Rfcp_dsch_psi_sfty_enabl_hook(param_change_ctx* ctx);
