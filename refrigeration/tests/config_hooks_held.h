// The control tests set a plant's configuration as plain values: the change hooks that would
// add groups, allocate points or reset settings behind their back are held (replaced by hooks
// that accept the value and do nothing). The configuration hooks have tests of their own.
#pragma once

#include <algorithm>
#include <iterator>

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/hooks/compressor_hooks.h"
#include "Database/hooks/rack_hooks.h"

namespace refr_test {

inline int Held_config_hook(param_change_ctx*) { return AOK; }

// Holds the rack, suction-group, compressor and oil hooks until the overrides are cleared.
inline void Hold_rack_config_hooks()
{
    static const param_change_hook held[] = {
        Refr_num_of_sctn_groups_hook, Refr_two_stage_cntl_enabl_hook, Refr_refrigerant_hook,
        Refr_mntr_phloss_enabl_hook, Refr_phloss_by_suction_hook, Refr_racks_id_hook,
        Refr_num_of_sctn_grps_per_rack_hook, Refr_manual_patterns_hook, Refr_case_lights_ovr_switch_hook,
        Refr_pack_enable_hook, Refr_shut_on_digital_hook, Rfsg_cntl_sensor_type_hook,
        Rfsg_mntr_sctn_temp_enabl_hook, Rfsg_monitor_despht_temp_hook, Rfsg_yxo_use_suct_float_hook,
        Rfsg_float_on_type_hook, Rfsg_low_side_hook, Rfsg_control_despht_hook, Rfsg_close_evaps_status_hook,
        Rfsg_night_setbk_digi_enabl_hook, Rfcp_shut_lo_on_sctn_psi_enabl_hook,
        Rfcp_shut_lo_on_sctn_tmp_enabl_hook, Rfcp_dsch_psi_sfty_enabl_hook, Rfcp_num_of_comp_hook,
        Rfcp_type_hook, Rfcp_btus_hook, Rfcp_num_of_unld_hook, Rfcp_unld_pct_hook, Rfcp_inv_cntl_type_hook,
        Rfcp_oil_pump_cntl_enabl_hook, Rfcp_oil_fan_cntl_enabl_hook, Rfcp_oil_htr_cntl_enabl_hook,
        Rfcp_lockout_on_oil_fail_enabl_hook, Rfcp_oil_mntr_digi_inp_enabl_hook, Rfcp_mntr_indv_dsch_temp_hook,
        Rfcp_proof_type_hook, Rfcp_oil_mntr_enabl_hook, Rfcp_reset_bitz_enabl_hook, Rfcp_clear_inv_bypass_hook,
        Rfcp_max_pattern2_hook, Rfcp_clear_oil_lock_hook,
    };
    for (int pidx = 0; pidx < PARAM_COUNT; ++pidx) {
        if (std::find(std::begin(held), std::end(held), pdef[pidx].change_hook) != std::end(held))
            db_change_hook_override[pidx] = Held_config_hook;
    }
}

}  // namespace refr_test
