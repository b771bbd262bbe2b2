// Change hooks of the lighting panels, the energy meters, the demand-limit inputs, the room
// controllers that serve air handlers and the air handlers' sensor counts.
//
// Each follows the contract of hooks/hook_contract.h: it returns 0 to accept, 6 to
// refuse, or the status of the write it returns; unless stated, nothing happens when the
// element kept its value. Count hooks allocate (count grew) or free (count shrank) the point
// references of the elements between the old and the new count.
#pragma once

#include "Database/engine_types.h"

// Energy meters: the input points of a meter's kind (2 pulse, 4 kW) and its node address.
int Emon_is_an_emon_hook(param_change_ctx* ctx);
int Emon_num_of_meters_hook(param_change_ctx* ctx);
// Demand limit: emergency and coupling switch points; step changes go to the network;
// soft-start steps above the step counts are refused.
int Dlim_use_emon_hook(param_change_ctx* ctx);
int Dlim_coupling_switch_enable_hook(param_change_ctx* ctx);
int Dlim_current_step_hook(param_change_ctx* ctx);
int Dlim_soft_start_step_hook(param_change_ctx* ctx);
// Room controller of an air handler: target adjustment, sensor and on/off input
// configuration mirrored into the controller's init records, schedules packed into 6-byte
// init records, the node's air-handler number and the init-data update time.
int Rtc_target_adjust_input_hook(param_change_ctx* ctx);
int Rtc_target_adjust_enable_hook(param_change_ctx* ctx);
int Rtc_temp_cntl_hook(param_change_ctx* ctx);
int Rtc_si_config_hook(param_change_ctx* ctx);
int Rtc_oi_config_hook(param_change_ctx* ctx);
int Rtc_oi_3_type_config_hook(param_change_ctx* ctx);
int Rtc_oi_4_type_config_hook(param_change_ctx* ctx);
int Rtc_ro_value_type_hook(param_change_ctx* ctx);
int Rtc_addr_hook(param_change_ctx* ctx);
int Rtc_num_of_scheds_hook(param_change_ctx* ctx);
int Rtc_sched_type_hook(param_change_ctx* ctx);
int Rtc_sched_ontime_hook(param_change_ctx* ctx);
int Rtc_sched_offtime_hook(param_change_ctx* ctx);
int Rtc_sched_days_hook(param_change_ctx* ctx);
int Rtc_sched_hdays_hook(param_change_ctx* ctx);
int Rtc_oi_value_type_hook(param_change_ctx* ctx);
int Rtc_init_data_update_time_hook(param_change_ctx* ctx);
int Rtc_adjust_on_humidity_hook(param_change_ctx* ctx);
// Sensor counts of the air handlers and of the site.
int Hvac_num_zone_sensors_hook(param_change_ctx* ctx);
int Hvac_num_retn_sensors_hook(param_change_ctx* ctx);
int Hvac_num_supp_sensors_hook(param_change_ctx* ctx);
int Hvac_num_humi_sensors_hook(param_change_ctx* ctx);
int Hvac_num_dept_sensors_hook(param_change_ctx* ctx);
// Lighting panels and channels: node addresses, zone types that need a panel, relays kept on.
int Lite_num_of_panels_hook(param_change_ctx* ctx);
int Lite_keep_on_num_hook(param_change_ctx* ctx);
int Lite_powerlink_type_hook(param_change_ctx* ctx);
int Lite_num_of_cutlers_hook(param_change_ctx* ctx);
