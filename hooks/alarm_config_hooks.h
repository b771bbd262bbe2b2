// The change hooks of the alarm configuration, the system alarm settings, the alarm settings of
// network devices and case-controller circuits: alarm timers restarted, the alarm enables, set
// points and delays of rooftop controllers kept in step with their configuration entries, the
// alarm output boards refreshed, and circuit alarm settings copied into the per-point and
// per-node tables. Each returns 0.
#pragma once

#include <cstdint>

#include "Database/engine_types.h"

int Acfg_enable_hook(param_change_ctx* ctx);
int Acfg_setpoint_hook(param_change_ctx* ctx);
int Acfg_time_count_hook(param_change_ctx* ctx);
int Acfg_test_select_days_hook(param_change_ctx* ctx);
int Acfg_test_time_unit_hook(param_change_ctx* ctx);
int Acfg_test_time_count_hook(param_change_ctx* ctx);
int Acfg_suspend_hook(param_change_ctx* ctx);
int Acfg_suspend_time_unit_hook(param_change_ctx* ctx);
int Acfg_suspend_time_count_hook(param_change_ctx* ctx);
int Acfg_route_syst_hook(param_change_ctx* ctx);
int Acfg_route_rack_hook(param_change_ctx* ctx);
int Acfg_route_case_hook(param_change_ctx* ctx);
int Acfg_route_hvac_hook(param_change_ctx* ctx);
int Acfg_route_misc_hook(param_change_ctx* ctx);
int Acfg_route_burg_hook(param_change_ctx* ctx);
int Acfg_route_fire_hook(param_change_ctx* ctx);
int Acfg_route_rpsi_hook(param_change_ctx* ctx);
int Acfg_oab_addr_hook(param_change_ctx* ctx);
int Acfg_printer_addr_hook(param_change_ctx* ctx);
int Acfg_critical_dial_mins_hook(param_change_ctx* ctx);
int Acfg_email_abbreviated_hook(param_change_ctx* ctx);
int Acfg_annunciator_enable_hook(param_change_ctx* ctx);
int Acfg_annun_relay_hook(param_change_ctx* ctx);
int Almg_generic_qr7_hook(param_change_ctx* ctx);
int Alms_io_comm_error_hook(param_change_ctx* ctx);
int Alms_test_alarm_hook(param_change_ctx* ctx);
int Alms_host_cnt_physical_hook(param_change_ctx* ctx);
int Almr_hi_case_temp_hook(param_change_ctx* ctx);
int Almr_lo_case_temp_hook(param_change_ctx* ctx);
int Almr_lo_case_dual_hook(param_change_ctx* ctx);
int Almr_hi_case_dual_hook(param_change_ctx* ctx);
int Almr_box_door_open_hook(param_change_ctx* ctx);
int Almr_box_door_position_hook(param_change_ctx* ctx);
int Rf52_monitor_disc_b_enable_hook(param_change_ctx* ctx);
int Rf52_monitor_disc_c_enable_hook(param_change_ctx* ctx);

// Where a rooftop controller's alarm type sits among its initialisation values: the enable
// mask (rtc_init_alrm_enab_failure, _hi_lo or _misc; 0 none) and bit, and the slot of its set
// point and delay (0 none).
struct rtc_alarm_place {
    uint16_t mask;
    int bit;
    int slot;
};
rtc_alarm_place Rtc_alarm_place(int type);
