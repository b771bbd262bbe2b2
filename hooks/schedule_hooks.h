// The change hooks of the lighting zones, the global schedules, the manual overrides and the
// schedule times of other groups. They allocate and free the board points of zones, relays,
// photocells and override inputs, name new zones and the relays of relay zones, keep the on/off
// statistics of zones, panel relays and breakers, set the stop time of a timed-on zone and
// spread the events of the staggered defrost schedules over the day. Each returns 0 unless its
// comment names a refusal.
#pragma once

#include "Database/engine_types.h"

// Lighting.
int Lite_share_photocells_hook(param_change_ctx* ctx);
int Lite_num_photocells_hook(param_change_ctx* ctx);
int Lite_num_of_zones_hook(param_change_ctx* ctx);
// Refuses (6) a panel zone while no lighting panel and a breaker zone while no breaker panel
// is configured.
int Lite_zone_type_hook(param_change_ctx* ctx);
int Lite_num_of_relays_hook(param_change_ctx* ctx);
int Lite_sched_type_hook(param_change_ctx* ctx);
int Lite_sched_ontime_hook(param_change_ctx* ctx);
int Lite_sched_offtime_hook(param_change_ctx* ctx);
int Lite_sched_hdays_hook(param_change_ctx* ctx);
int Lite_photo_type_hook(param_change_ctx* ctx);
int Lite_override_switch_enabl_hook(param_change_ctx* ctx);
int Lite_override_burglar_enabl_hook(param_change_ctx* ctx);
int Lite_override_fire_enabl_hook(param_change_ctx* ctx);
int Lite_zone_status_hook(param_change_ctx* ctx);
int Lite_zone_name_type_hook(param_change_ctx* ctx);
int Lite_zone_edited_name_hook(param_change_ctx* ctx);
int Lite_powerlink_state_hook(param_change_ctx* ctx);
int Lite_dimmer_enable_hook(param_change_ctx* ctx);
int Lite_cutler_state_hook(param_change_ctx* ctx);
int Lite_nsb_sched_type_hook(param_change_ctx* ctx);
int Lite_nsb_sched_ontime_hook(param_change_ctx* ctx);
int Lite_nsb_sched_offtime_hook(param_change_ctx* ctx);
int Lite_timed_on_unit_hook(param_change_ctx* ctx);
int Lite_timed_on_count_hook(param_change_ctx* ctx);
int Lite_timed_on_stop_hook(param_change_ctx* ctx);

// Global schedules and the schedule times of other groups.
int Octl_gsp_defrost_hook(param_change_ctx* ctx);
int Wk52_def_sched_hook(param_change_ctx* ctx);
int Gsp_count_hook(param_change_ctx* ctx);
int Gsp_usage_hook(param_change_ctx* ctx);
int Gsp_def_auto_stagger_hook(param_change_ctx* ctx);
// Refuses (6) more than 8 events for a schedule that is not a defrost schedule.
int Gsp_sched_num_hook(param_change_ctx* ctx);
int Gsp_sched_ontime_hook(param_change_ctx* ctx);
int Gsp_def_stagger_interval_hook(param_change_ctx* ctx);
int Rfsg_sched_setbk_on_time_hook(param_change_ctx* ctx);
int Rfsg_sched_setbk_off_time_hook(param_change_ctx* ctx);
int Rfct_shut_on_time_hook(param_change_ctx* ctx);
int Rfct_shut_off_time_hook(param_change_ctx* ctx);
int Rfcd_evap_dump_vlv_sched_start_hook(param_change_ctx* ctx);
int Rfcd_evap_dump_vlv_sched_stop_hook(param_change_ctx* ctx);

// Manual overrides.
int Movr_number_of_overrides_hook(param_change_ctx* ctx);
int Movr_all_zones_enable_hook(param_change_ctx* ctx);
int Movr_all_units_enable_hook(param_change_ctx* ctx);
int Movr_oi_index_hook(param_change_ctx* ctx);

// Spreads the events of every staggered defrost schedule (auto stagger set, usage 4 or 5, at
// least one event) evenly over the day: each schedule's first event follows the first event of
// the schedule before it by that schedule's own interval, and starts at midnight when its last
// event would end after the end of the day. Does nothing while a spreading is running; marks
// the defrost map changed.
void Spread_staggered_schedules();
