// Bodies being written (see case_controller_hooks.h).
#include "Database/hooks/case_controller_hooks.h"

// Supplies entry points that share the signature of Bdpt_num_hook, taking a param_change_ctx and
// giving back an int, plus one helper that takes three integers and returns nothing. None of them
// calls another function, stores anything or shares state, so they can run in any order and any
// number of times with the same outcome. The hooks answer 0 whatever the change was, and the
// helper leaves all data as it found it.
void Update_circuit_node_group(int sg, int ct, int type)
{
    (void)sg;
    (void)ct;
    (void)type;
}

// The context pointer is never followed, so the result is the same for a null context, any flag
// and any old or new value. Bdpt_num_hook, by contrast, reads the flag first and acts only when it
// is 1.
int Rfdm_ro_for_refrig_valve_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfdm_refr_control_type_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfdm_defr_type_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfdm_num_of_defr_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfdm_defr_term_type_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfdm_coord_defr_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfdm_num_of_dm_in_circ_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfdm_sensor_channel_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfdm_sensor_type_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfdm_ref_misc_time_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

// The return type and parameter list must stay as they are for the function to be usable wherever
// Bdpt_num_hook is, since a plain function pointer accepts no other parameter list.
int Rf52_num_of_qrc521s_in_circ_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rf52_defr_cntl_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rf52_defr_coord_defr_sp_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rf52_defr_num_per_day_sp_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rf52_defr_duration_sp_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rf52_defr_start_time_sp_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rf52_defr_fans_on_during_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rf52_defr_dripdown_cntl_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rf52_defr_dripdown_delay_sp_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rf52_defr_hot_gas_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rf52_defr_terminate_type_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rf52_defr_is_electric_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rf52_type_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rf52_valve_type_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rf52_tzb_open_during_defrost_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfdc_num_of_dc_in_circ_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfdc_start_time_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfdc_max_time_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfdc_alarm_delay_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Hvac_ct_addr_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfgn_addr_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfgn_num_of_gn_in_circ_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfgn_is_multi_evap_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfgn_pack_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

// The cast to void reads nothing through the pointer; it only keeps the parameter named without an
// unused-parameter warning.
int Hvgn_addr_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}
