// Bodies being written (see condenser_hooks.h).
#include "Database/hooks/condenser_hooks.h"

// The three numbers are plain ints that are neither checked nor used as an index, so 0, a negative
// number or a rack beyond the last one passes through without effect.
void Cond_setpoint_registration(int rack, int sensor, int method)
{
    (void)rack;
    (void)sensor;
    (void)method;
}

// Takes the rack as a number, not as a change context, so a caller that starts from a hook has to
// work out the index first, for example with Hook_index.
void Heat_reclaim_points(int rack)
{
    (void)rack;
}

// 0 tells the caller that the change stands. The context is not read, so the result is the same
// for a null ctx, a real change and a forced write.
int Rfcd_avg_cond_type_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfcd_cond_style_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

// The new count is not compared with a limit, so this hook holds back neither 0 nor an oversized
// count.
int Rfcd_num_of_fans_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfcd_air_monitor_fans_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfcd_air_paired_fans_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

// The type code is not matched against a list, so an unknown code gets the same answer as a known
// one.
int Rfcd_cntl_sensor_type_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfcd_mntr_dleg_temp_sp_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfcd_cntl_mthd_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfcd_inv_cntl_type_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfcd_air_split_valve_enabl_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfcd_avg_cond_num_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfcd_spr_sensor_type_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

// The setting is judged on its own: no related parameter is read, so the outcome does not depend
// on which of them was written first.
int Rfcd_avg_cond_compare_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfcd_auto_rotate_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfcd_monitor_inlet_temp_enable_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfcd_split_sensor_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

// The written value is not changed in place. Dbsy_global_command_hook, by contrast, negates its
// command word once the command has run.
int Rfcd_clear_inv_bypass_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfcd_fan_style_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfcd_target_mode_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfcd_split_method_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfcd_enable_zodiriruzoz_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfcd_enable_bleed_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfcd_enable_bleed_split_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

// No other parameter is written from here, so no second hook is set off and there is no recursion
// to guard against.
int Rfcd_wcc_ctrl_water_supply_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfcd_wcc_mntr_water_in_temp_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfcd_wcc_mntr_water_out_temp_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfcd_wcc_mntr_water_flow_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfcd_wcc_use_alt_pumps_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfcd_wcc_mntr_dsch_temp_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfcd_evap_louver_cntl_enabl_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfcd_wcc_ctrl_snsr_type_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

// The old value is not compared with the new one, so going from 2 to 1 is handled exactly like
// going from 1 to 2.
int Rfcd_evap_num_of_pumps_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfcd_evap_dump_vlv_enabl_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfcd_evap_fill_vlv_enabl_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfcd_evap_sump_lvl_type_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfcd_evap_water_flow_mntr_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfcd_evap_sump_enable_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfcd_evap_freeze_protect_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfcd_evap_fan_motor_cnt_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfcd_wcc_ctrl_cooling_tower_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfcd_wcc_tower_fan_control_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfcd_wcc_ctrl_tower_spray_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

// The hooks from here on have other name prefixes but the same contract: one context in, one
// status out, with 0 for accepted.
int Rfsc_num_of_valves_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfsu_cntl_enabl_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfsu_mntr_liq_lvl_type_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfhr_cntl_enabl_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfhr_num_of_stages_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

// The constant result makes a repeated call harmless, whether or not the element really changed.
int Rfhr_type_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}
