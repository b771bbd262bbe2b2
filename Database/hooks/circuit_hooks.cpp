// Bodies being written (see circuit_hooks.h).
#include "Database/hooks/circuit_hooks.h"

// Nothing is read through ctx and nothing is written, so a null context is accepted and a repeated
// call changes nothing. The cast to void only marks the parameter as used, which keeps the
// unused-parameter warning quiet.
void Ct_fan_point(param_change_ctx* ctx)
{
    (void)ctx;
}

void Ct_defrost_point(param_change_ctx* ctx)
{
    (void)ctx;
}

void Ct_antisweat_point(param_change_ctx* ctx)
{
    (void)ctx;
}

// Returning void, this has no way to refuse a change. Only the int hooks further down can hand a
// status back to their caller.
void Ct_anlg_antisweat_point(param_change_ctx* ctx)
{
    (void)ctx;
}

void Ct_dual_temp_point(param_change_ctx* ctx)
{
    (void)ctx;
}

void Rack_hot_gas_valve_point(param_change_ctx* ctx)
{
    (void)ctx;
}

void Name_circuit_cases(param_change_ctx* ctx)
{
    (void)ctx;
}

// Neither argument steers anything: from_new true and from_new false take the same path.
void Spread_circuit_defrosts(param_change_ctx* ctx, bool from_new)
{
    (void)ctx;
    (void)from_new;
}

void Auto_schedule_rack_defrosts(param_change_ctx* ctx)
{
    (void)ctx;
}

// The answer is the constant 0 whatever ctx holds, so a changed element (flag 1) and a forced
// write (flag 2) get the same result as an unchanged one (flag 0).
int Rfct_defr_skip_enable_hook(param_change_ctx* ctx)
{
    (void)ctx;
    // 0 lets the change stand. A hook that refuses returns a non-zero status instead, as
    // Dbsy_global_command_hook does with 6.
    return 0;
}

int Rfct_generate_circuit_relay_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

// No range test is applied to the new count: 0, a negative number and a very large one all get the
// same 0 back.
int Rfct_num_of_circuits_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfct_type_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfct_num_of_sensors_per_circ_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfct_temp_cntl_enabl_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfct_monitor_door_position_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfct_defr_type_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfct_defr_dripdown_interval_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfct_defr_term_type_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfct_defr_num_per_day_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfct_defr_interval_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

// No corrective write follows, unlike Hist_disp_start_time_hook, which moves a start time back to
// a multiple of its interval. This hook leaves the value as it was given.
int Rfct_defr_start_time_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfct_defr_term_method_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfct_shutdown_oi_type_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfct_dual_temp_ro_needed_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfct_fixture_type_num_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfct_fixture_name_num_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfct_antisweat_enable_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

// ctx->value is not followed as a text pointer, so the length and terminator of a text have no
// effect on the result.
int Rfct_edited_name_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfct_dual_temp_enable_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfct_fan_control_enable_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfct_defr_fans_on_during_def_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfct_defr_fan_delay_cntl_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfct_defr_strt_fan_ontime_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

// It writes no other parameter, so it cannot set off a further hook or run itself again.
int Rfct_term_input_each_case_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfct_term_output_each_case_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfct_dewpoint_method_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfct_defr_stop_fan_ontemp_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfct_box_door_enable_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfct_box_door_shutdown_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfct_antisweat_digi_anlg_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfct_defr_auto_include_drip_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfct_defr_auto_error_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

// Control does not pass from here to Auto_schedule_rack_defrosts or Spread_circuit_defrosts, so
// this hook needs no order of calls with them.
int Rfct_defr_auto_sched_enable_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfct_defr_auto_sched_max_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfct_defr_auto_sched_on_circ_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfct_soft_alarm_duration_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfct_clean_oi_enable_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

// No state is kept between calls, so this hook and the two after it can run in any order.
int Rfct_leak_monitor_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfct_leak_horn_enable_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}

int Rfct_leak_strobe_enable_hook(param_change_ctx* ctx)
{
    (void)ctx;
    return 0;
}
