// Change hooks of the system, communication, network, audit-trail and node-status parameters,
// and the text command channel `dbsy_simple_global_command`.
//
// Each follows the contract of hooks/hook_contract.h. Many only announce the change to
// the units of the controller network (Notify_param_change); the others are described below.
#pragma once

#include <cstdint>

#include "Database/engine_types.h"

// Screen refresh request: a code group x 10000 + number (+ level x 1000000) raises the redraw
// level when that screen is shown. Runs on every write.
int Dbsy_global_mmi_refresh_hook(param_change_ctx* ctx);
// Text commands: "DBINIT <prefix>", "CLEARAUDITTRAIL", "CLEARNODESTATUSES", "SENDTESTALARM",
// "LOAD430TEXTUPD". The parameter is emptied before the command runs. Always 0.
int Dbsy_simple_global_command_hook(param_change_ctx* ctx);
// Audit ring: advances the write position past the block written (wrapping after 3000).
int Audt_blocks_hook(param_change_ctx* ctx);
// Board-point numbering: refused (6) while points of the old numbering are configured.
int Uwjo_legacy_iotype_hook(param_change_ctx* ctx);
// Node and point communication statuses: recalculation marks, alarms, last-message times.
int Dbsy_node_status_hook(param_change_ctx* ctx);
int Dbsy_node_status_xjt_hook(param_change_ctx* ctx);
int Dbsy_point_status_rcv_hook(param_change_ctx* ctx);
int Dbsy_point_status_cal_hook(param_change_ctx* ctx);


// System settings.
int Syst_mmiunits_pres_hook(param_change_ctx* ctx);
int Syst_mmiunits_temp_hook(param_change_ctx* ctx);
int Syst_mmiunits_time_hook(param_change_ctx* ctx);
int Syst_mmiunits_date_hook(param_change_ctx* ctx);
// Connection table: this unit's addresses follow its own entry; the connected-unit count.
int Syst_uconn_info_hook(param_change_ctx* ctx);
int Syst_pending_dialog_snum_hook(param_change_ctx* ctx);
int Syst_hol_config_hook(param_change_ctx* ctx);
int Syst_hol_name_hook(param_change_ctx* ctx);
int Syst_hol_open_time_hook(param_change_ctx* ctx);
int Syst_hol_close_time_hook(param_change_ctx* ctx);
int Syst_hol_start_day_hook(param_change_ctx* ctx);
int Syst_hol_end_day_hook(param_change_ctx* ctx);
int Syst_hol_start_month_hook(param_change_ctx* ctx);
int Syst_hol_end_month_hook(param_change_ctx* ctx);
int Syst_store_name_hook(param_change_ctx* ctx);
int Syst_dst_enable_hook(param_change_ctx* ctx);
int Syst_dst_sf_month_hook(param_change_ctx* ctx);
int Syst_dst_sf_week_hook(param_change_ctx* ctx);
int Syst_dst_sf_day_hook(param_change_ctx* ctx);
int Syst_dst_sf_time_hook(param_change_ctx* ctx);
int Syst_dst_fb_month_hook(param_change_ctx* ctx);
int Syst_dst_fb_week_hook(param_change_ctx* ctx);
int Syst_dst_fb_day_hook(param_change_ctx* ctx);
int Syst_dst_fb_time_hook(param_change_ctx* ctx);
// Building hours per weekday: refused (6) when the day would open at or after it closes.
int Syst_building_hours_open_hook(param_change_ctx* ctx);
int Syst_building_hours_closed_hook(param_change_ctx* ctx);
// Connection values: a text-update code in this unit's second value stores the time of the
// text update (Store_text_update_time); the screen of the values redraws.
int Syst_uconn_vals_hook(param_change_ctx* ctx);
// The file time of the current text-update file (0 when it does not exist), also written to
// syst_uconn_vals [this_uconn][3].
uint32_t Store_text_update_time();
int Syst_utc_time_zone_offset_hook(param_change_ctx* ctx);
int Syst_qrc38_name_hook(param_change_ctx* ctx);
int Syst_software_time_hook(param_change_ctx* ctx);
int Syst_qrc38_names_hook(param_change_ctx* ctx);
int Syst_io_network_status_hook(param_change_ctx* ctx);
int Syst_arrow_nav_hook(param_change_ctx* ctx);
int Syst_enter_nav_hook(param_change_ctx* ctx);
int Syst_allow_unauth_man_defr_hook(param_change_ctx* ctx);

// Communication settings.
int Comm_alarm_language_hook(param_change_ctx* ctx);
int Comm_net_port_hook(param_change_ctx* ctx);
int Comm_data_bits_hook(param_change_ctx* ctx);
int Comm_stop_bits_hook(param_change_ctx* ctx);
int Comm_parity_hook(param_change_ctx* ctx);
int Comm_init_string_hook(param_change_ctx* ctx);
int Comm_line_type_hook(param_change_ctx* ctx);
int Comm_phone_name_hook(param_change_ctx* ctx);
int Comm_phone_number_hook(param_change_ctx* ctx);
int Comm_phone_type_hook(param_change_ctx* ctx);
int Comm_phone_sched_type_hook(param_change_ctx* ctx);
int Comm_phone_sched_start_hook(param_change_ctx* ctx);
int Comm_phone_sched_stop_hook(param_change_ctx* ctx);
int Comm_phone_sched_days_hook(param_change_ctx* ctx);
int Comm_phone_sched_hdays_hook(param_change_ctx* ctx);
int Comm_phone_baud_hook(param_change_ctx* ctx);
int Comm_phone_dial_delay_sp_hook(param_change_ctx* ctx);
int Comm_phone_dial_command_hook(param_change_ctx* ctx);
int Comm_phone_date_format_hook(param_change_ctx* ctx);
int Comm_phone_time_format_hook(param_change_ctx* ctx);
int Comm_modem_brand_hook(param_change_ctx* ctx);
int Comm_contact_name_hook(param_change_ctx* ctx);
int Comm_contact_phone_hook(param_change_ctx* ctx);
int Comm_contact_address_hook(param_change_ctx* ctx);
int Comm_phone_dial_cleared_hook(param_change_ctx* ctx);
int Comm_ethernet_type_hook(param_change_ctx* ctx);

// Network settings. The address entries never refuse: an invalid text is replaced by its
// marker ("Error Address", "Error Gateway", "Error Netmask").
int Ethe_using_dns_hook(param_change_ctx* ctx);
int Ethe_master_ip_addr_hook(param_change_ctx* ctx);
int Ethe_slave_ip_addr_hook(param_change_ctx* ctx);
int Ethe_default_gateway_hook(param_change_ctx* ctx);
int Ethe_network_mask_hook(param_change_ctx* ctx);
int Ethe_preferred_hostname_hook(param_change_ctx* ctx);
int Ethe_cfg_ntp_server_hook(param_change_ctx* ctx);
int Ethe_cfg_ntp_server_nm_hook(param_change_ctx* ctx);
