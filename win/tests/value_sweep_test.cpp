// Every editable line of every screen and dialog, in a site of several racks, suction groups,
// circuits, air handlers, lighting zones, misc inputs and outputs, meters and leak detectors,
// with the second entry of each list selected (so that a board point, its entry and its list
// row differ): logged in as the supervisor, a valid value other than the present one is typed
// or chosen through the line's own editor and committed. Then
//   - the line shows the new value;
//   - the database changed in one element, outside what only holds a view, unless the line's
//     put or the parameter's change hook writes more (listed per line below);
//   - that element is the one the line shows: the changed element alone, written into the
//     image as it was before, makes the line show the new value;
//   - leaving the screen and opening it again shows it;
//   - after a restart it shows it too: the values of all lines are saved as SAVERAM saves
//     them, and a fresh firmware starts from that file as the program starts (the shell's own
//     save and start-up load, which is why this sweep runs with the shell's tests).
// Lines whose Enter runs a command are named with what they run and left out; so are the
// lines the sweep cannot drive, each with its reason.
#include "Mmi/tests/screen_sweep.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Database/engine_types.h"
#include "Database/point_tables.h"
#include "Mmi/access.h"
#include "Mmi/dispatch.h"
#include "Mmi/get/gets_generic.h"
#include "Mmi/moi.h"
#include "Mmi/screens.h"
#include "diag/file_commands.h"
#include "kernel/system.h"
#include "win/program.h"
#include "win/snapshot.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace value_sweep_test_file {

namespace {

using screen_sweep::place;

// One changed element: parameter number and element index (0 the first).
struct element {
    uint16_t pnum;
    uint32_t index;
    bool operator<(const element& o) const { return pnum != o.pnum ? pnum < o.pnum : index < o.index; }
};

// The audit trail, which takes an entry for every change made at the keypad (its languages
// setting is a setting like any other).
bool Audit_param(const char* name)
{
    if (std::strcmp(name, "audt_lang_enabl") == 0) return false;
    return std::strncmp(name, "audt_", 5) == 0 || std::strncmp(name, "audu_", 5) == 0;
}

// Statistics the running unit keeps by the clock (a point's averaging time today, a lighting
// zone's run times, which the day's end turns over): the virtual time a line takes may move
// them, whatever the line did.
bool Clock_param(const char* name)
{
    return std::strncmp(name, "anlg_stat_", 10) == 0 || std::strncmp(name, "lite_zstat_", 11) == 0;
}

// The simulated field nodes keep what was written to them in files of the working folder; each
// line starts from nodes that were never written, as it starts from the same database.
void Forget_node_stores()
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::current_path(), ec))
        if (entry.path().filename().string().rfind("OCTL-", 0) == 0) std::filesystem::remove(entry.path(), ec);
}

// What a line's put or its parameter's change hook writes besides the line's own element, by
// line: parameter names, or prefixes ending in "_". A count or a kind of equipment allocates or
// frees its board points (the point tables anlg_value_type, digi_value_type, dbsy_*_bdpt_*,
// boot_*), the output data points (odp_) and alarm entries (alog_, alms_); the rest are the
// records that follow the count or setting (a rooftop unit's initial copies, a circuit's
// defaults).
struct line_writes {
    const char* line;
    const char* also;
};
const line_writes hook_writes[] = {
    {"01-0235 \"JQV Service Screen\" line 77", "rfdc_sensor_channel rfdc_sensor_type"},
    {"01-0235 \"JQV Service Screen\" line 85", "rfdc_sensor_channel rfdc_sensor_type"},
    {"01-1007 \"Config CONDENSERs\" line 3", "rfcd_cntl_sensor_type anlg_value_type dbsy_ boot_"},
    {"01-1007 \"Config CONDENSERs\" line 7", "rfcd_num_of_fans rfcd_air_monitor_fans rfcd_air_paired_fans rfcd_air_split_valve_enabl rfcd_fan_style digi_value_type dbsy_ boot_ alog_ alms_ odp_ web_alog_"},
    {"01-0175 \"SUCT_SRV2_SCRN\" line 13", "rfsg_point_capacity rfsg_total_capacity rfcp_num_of_comp digi_value_type dbsy_ boot_"},
    {"01-0176 \"SUCT_SRV1_SCRN\" line 18", "refr_num_of_sctn_groups refr_num_of_racks refr_num_of_sctn_grps_per_rack refr_sctn_grp_index refr_rack_exists rfsg_mntr_sctn_temp_enabl rfsg_sctn_grps_id rfsg_point_capacity rfsg_total_capacity rfcp_num_of_comp rfcp_oil_mntr_enabl anlg_value_type digi_value_type dbsy_ boot_ odp_"},
    {"02-1044 \"RTC HVAC Schedules\" line 1", "rtc_num_of_scheds rtc_init_sched"},
    {"02-1044 \"RTC HVAC Schedules\" line 4", "rtc_sched_ontime rtc_init_sched"},
    {"02-1044 \"RTC HVAC Schedules\" line 5", "rtc_sched_offtime rtc_init_sched"},
    {"02-1044 \"RTC HVAC Schedules\" line 8", "rtc_sched_ontime rtc_init_sched"},
    {"02-1044 \"RTC HVAC Schedules\" line 9", "rtc_sched_offtime rtc_init_sched"},
    {"02-1044 \"RTC HVAC Schedules\" line 12", "rtc_sched_ontime rtc_init_sched"},
    {"02-1044 \"RTC HVAC Schedules\" line 13", "rtc_sched_offtime rtc_init_sched"},
    {"02-1044 \"RTC HVAC Schedules\" line 16", "rtc_sched_ontime rtc_init_sched"},
    {"02-1044 \"RTC HVAC Schedules\" line 17", "rtc_sched_offtime rtc_init_sched"},
    {"01-0107 \"Refrigeration Menu 6\" line 18", "rail_ anlg_value_type digi_value_type dbsy_ boot_"},
    {"01-0255 \"BRVN Service Screen\" line 46", "rfdm_sensor_type"},
    {"01-0906 \"RS_CNFG_MENU_SCRN\" line 3", "refr_num_of_sctn_groups refr_num_of_racks refr_num_of_sctn_grps_per_rack refr_sctn_grp_index refr_rack_exists rfsg_mntr_sctn_temp_enabl rfsg_sctn_grps_id rfsg_point_capacity rfsg_total_capacity rfcp_num_of_comp rfcp_oil_mntr_enabl odp_"},
    {"01-1021 \"Avg Cond Sensors\" line 1", "rfcd_avg_cond_num anlg_value_type dbsy_ boot_"},
    {"01-1021 \"Avg Cond Sensors\" line 3", "rfcd_avg_cond_compare anlg_value_type dbsy_ boot_"},
    {"01-1019 \"Config QRC525 \" line 5", "rf52_num_of_qrc521s_in_circ rf52_addr octl_group_size octl_group_id octl_hist_data_received dbsy_ boot_"},
    {"02-1033 \"RTC HVAC Cooling Config\" line 1", "hvcl_num_of_cool_stages anlg_value_type digi_value_type dbsy_ boot_ odp_"},
    {"01-1056 \"Config WC Condenser2\" line 1", "rfcd_wcc_tower_fan_control rfcd_vfx_cond digi_value_type octl_hist_data_received dbsy_ boot_"},
    {"01-1019 \"Config QRC525 \" line 1", "rf52_valve_type rf52_disch_sensors"},
    {"01-1040 \"Config 521 Evaps #1\" line 1", "rf52_valve_type rf52_disch_sensors"},
    {"01-1040 \"Config 521 Evaps #1\" line 5", "rf52_num_of_qrc521s_in_circ rf52_addr octl_group_size octl_group_id octl_hist_data_received dbsy_ boot_"},
    {"02-1034 \"RTC HVAC Heating Config\" line 1", "hvht_num_of_aux_heat_stages digi_value_type dbsy_ boot_ odp_"},
    {"01-1036 \"Config. Split Condensers\" line 3", "rfcd_air_split_drop_fans rfcd_air_split_amb_diffl_sp rfcd_split_method rfcd_multi_split_temp digi_value_type dbsy_ boot_"},
    {"01-1076 \"Evap Generic Device Setup\" line 1", "rfgn_addr rfgn_num_of_gn_in_circ octl_group_size octl_group_id octl_hist_data_received dbsy_ boot_"},
    {"01-0982 \"Zone Dimmer Output\" line 1", "lite_num_of_relays digi_value_type dbsy_ boot_"},
    {"01-0982 \"Zone Dimmer Output\" line 4", "lite_dimmer_enable anlg_value_type dbsy_ boot_"},
    {"02-1104 \"Smart Coil heat config.\" line 3", "hvht_num_of_aux_heat_stages odp_"},
    {"02-1104 \"Smart Coil heat config.\" line 5", "hvht_num_of_htrm_stages digi_value_type dbsy_ boot_ odp_"},
    {"02-0002 \"HVAC Config Summary\" line 11", "rtc_addr rtc_num_of_scheds rtc_ro_config rtc_init_sched hvac_cntl_mthd hvac_num_zone_sensors hvac_num_retn_sensors hvac_num_supp_sensors hvfn_fan_type hvfn_shtdwn_on_smoke_detect octl_rtc_ah_num anlg_value_type digi_value_type octl_hist_data_received dbsy_ boot_ alog_ alms_ web_alog_"},
    {"02-0002 \"HVAC Config Summary\" line 13", "rtc_addr rtc_num_of_scheds rtc_ro_config rtc_init_sched hvac_cntl_mthd hvac_num_zone_sensors hvac_num_retn_sensors hvac_num_supp_sensors hvfn_fan_type hvfn_shtdwn_on_smoke_detect octl_rtc_ah_num anlg_value_type digi_value_type octl_hist_data_received dbsy_ boot_ hvcl_num_of_cool_stages hvht_num_of_htrm_stages hvdh_type hvdh_num_stages odp_"},
    {"02-0002 \"HVAC Config Summary\" line 21", "hvac_num_humi_sensors anlg_value_type dbsy_ boot_"},
    {"02-0002 \"HVAC Config Summary\" line 23", "hvac_num_dept_sensors anlg_value_type dbsy_ boot_"},
    {"02-0002 \"HVAC Config Summary\" line 28", "hvac_num_of_ahu hvac_ahu_exists hvac_num_zone_sensors hvac_num_retn_sensors hvac_num_supp_sensors hvac_humi_cntl_method digi_value_type dbsy_ boot_ odp_"},
    {"02-0110 \"Cooling Scheds - Damper\" line 1", "rtc_init_damp_sched hvdm_num_of_scheds"},
    {"02-0132 \"Cooling Settings\" line 22", "hvcl_num_of_cool_stages digi_value_type dbsy_ boot_ odp_"},
    {"02-0132 \"Cooling Settings\" line 34", "rtc_init_cool_nsetbk_offset hvcl_nsetbk_offset"},
    {"02-1014 \"HVAC cooling config.\" line 1", "hvcl_num_of_cool_stages odp_"},
    {"02-0232 \"RTC Heating Settings\" line 17", "rtc_init_heat_nsetbk_offset hvht_nsetbk_offset"},
    {"02-0304 \"RTC Damper Status\" line 28", "rtc_init_si2_type_cfg hvdm_cntl_mthd rtc_si2_type_cfg"},
    {"02-0331 \"RTC Dehumidify Status\" line 23", "hvdh_type digi_value_type dbsy_ boot_ odp_"},
    {"02-0332 \"Dehumidify Settings\" line 5", "rtc_addr rtc_num_of_scheds rtc_ro_config rtc_init_sched hvac_cntl_mthd hvac_num_zone_sensors hvac_num_retn_sensors hvac_num_supp_sensors hvfn_fan_type hvfn_shtdwn_on_smoke_detect octl_rtc_ah_num octl_hist_data_received dbsy_ boot_ hvcl_num_of_cool_stages hvht_num_of_htrm_stages hvdh_type hvdh_num_stages odp_"},
    {"02-0401 \"HVAC sensors\" line 1", "hvac_num_zone_sensors anlg_value_type dbsy_ boot_"},
    {"01-1005 \"Compressor Type\" line 1", "rfsg_point_capacity rfsg_total_capacity rfcp_num_of_comp"},
    {"01-1006 \"Circuits\" line 1", "rfct_num_of_circuits rfct_num_of_sensors_per_circ rfct_temp_cntl_enabl rfct_defr_num_per_day rfct_edited_name rfct_leak_monitor anlg_value_type digi_value_type dbsy_ boot_ odp_ alog_ alms_ web_alog_"},
    // A circuit type clears what the old type used (its cases, temperature control, leak
    // detector) and sets up the new one: a subcooled circuit takes a subcooler and its sensor.
    // A case's soft-alarm delay starts the case's alarm suspension.
    {"04-1103 \"Evaporator Alarm Cfg\" line 32", "rfct_soft_alarm_override"},
    {"04-1103 \"Evaporator Alarm Cfg\" line 33", "rfct_soft_alarm_override"},
    {"04-1103 \"Evaporator Alarm Cfg\" line 34", "rfct_soft_alarm_override"},
    {"04-1103 \"Evaporator Alarm Cfg\" line 35", "rfct_soft_alarm_override"},
    {"04-1103 \"Evaporator Alarm Cfg\" line 36", "rfct_soft_alarm_override"},
    {"01-1006 \"Circuits\" line 3", "rfct_num_of_sensors_per_circ rfct_temp_cntl_enabl rfct_leak_monitor rfct_subc_index rfsc_num_of_subc rfsc_subc_nums_used rfsc_num_of_valves rfsc_rk_sg_ct anlg_value_type digi_value_type dbsy_ boot_ odp_"},
    {"01-1006 \"Circuits\" line 5", "rfct_num_of_sensors_per_circ rfct_temp_cntl_enabl rfct_leak_monitor rfct_subc_index rfsc_num_of_subc rfsc_subc_nums_used rfsc_num_of_valves rfsc_rk_sg_ct anlg_value_type digi_value_type dbsy_ boot_ odp_"},
    {"01-1006 \"Circuits\" line 7", "rfct_num_of_sensors_per_circ rfct_temp_cntl_enabl rfct_leak_monitor rfct_subc_index rfsc_num_of_subc rfsc_subc_nums_used rfsc_num_of_valves rfsc_rk_sg_ct anlg_value_type digi_value_type dbsy_ boot_ odp_"},
    {"02-1038 \"HVAC RTU Config\" line 7", "rtc_init_damp_sched hvdm_num_of_scheds"},
    {"01-1280 \"RTC HVAC Config\" line 5", "rtc_si_config rtc_init_si_config rtc_init_mode_params1"},
    {"01-1280 \"RTC HVAC Config\" line 38", "rtc_target_adjust_enable rtc_target_adjust_input rtc_target_adjust_value rtc_target_adjust_pot anlg_value_type dbsy_ boot_"},
    {"01-1280 \"RTC HVAC Config\" line 29", "rtc_target_adjust_input rtc_target_adjust_pot rtc_init_si2_type_cfg rtc_si2_type_cfg rtc_init_si5_type_cfg rtc_si5_type_cfg anlg_value_type dbsy_ boot_"},
    {"01-1300 \"Suction Group Setup\" line 1", "rfsg_point_capacity rfsg_total_capacity rfcp_num_of_comp"},
    {"01-1300 \"Suction Group Setup\" line 11", "anlg_value_type dbsy_ boot_ alog_ alms_ web_alog_"},  // control by temperature frees the group's pressure sensor
    {"02-1022 \"RTC HVAC Cooling Config\" line 9", "rtc_init_cool_nsetbk_offset hvcl_nsetbk_offset"},
    {"02-1023 \"RTC HVAC Heating Config\" line 9", "rtc_init_heat_nsetbk_offset hvht_nsetbk_offset"},
    {"02-1004 \"HVAC heating config.\" line 1", "rtc_addr rtc_num_of_scheds rtc_ro_config rtc_init_sched hvac_cntl_mthd hvac_num_zone_sensors hvac_num_retn_sensors hvac_num_supp_sensors hvfn_fan_type hvfn_shtdwn_on_smoke_detect octl_rtc_ah_num octl_hist_data_received dbsy_ boot_ hvcl_num_of_cool_stages hvht_num_of_htrm_stages hvdh_type hvdh_num_stages odp_"},
    {"02-1004 \"HVAC heating config.\" line 5", "hvht_num_of_aux_heat_stages hvht_aux_type odp_"},
    {"02-1086 \"QNLAR Setpoints\" line 1", "hvac_ct_occupied_setpoint"},
    {"02-1086 \"QNLAR Setpoints\" line 3", "hvac_ct_occupied_setpoint"},
    {"02-1105 \"Smart Coil Dehum cfg.\" line 1", "hvcl_num_of_cool_stages hvdh_num_stages digi_value_type dbsy_ boot_ odp_"},
    {"02-1116 \"LITE_CNFG38_SCRN1\" line 1", "lite_zone_type digi_value_type dbsy_ boot_"},
    {"02-1116 \"LITE_CNFG38_SCRN1\" line 3", "lite_num_of_relays digi_name"},
    {"02-1116 \"LITE_CNFG38_SCRN1\" line 5", "lite_photo_type anlg_value_type dbsy_ boot_"},
    {"02-1116 \"LITE_CNFG38_SCRN1\" line 21", "lite_override_switch_enabl digi_value_type dbsy_ boot_"},
    {"02-1211 \"YOKO_LEAK_CFG\" line 4", "odp_"},
    {"02-1211 \"YOKO_LEAK_CFG\" line 7", "odp_"},
    {"02-1211 \"YOKO_LEAK_CFG\" line 10", "odp_"},
    {"02-1211 \"YOKO_LEAK_CFG\" line 13", "odp_"},
    {"02-1211 \"YOKO_LEAK_CFG\" line 16", "odp_"},
    {"02-1211 \"YOKO_LEAK_CFG\" line 19", "odp_"},
    {"02-1211 \"YOKO_LEAK_CFG\" line 22", "odp_"},
    {"02-1211 \"YOKO_LEAK_CFG\" line 25", "odp_"},
    {"02-1211 \"YOKO_LEAK_CFG\" line 28", "odp_"},
    {"02-1211 \"YOKO_LEAK_CFG\" line 31", "odp_"},
    {"02-1211 \"YOKO_LEAK_CFG\" line 34", "odp_"},
    {"02-1211 \"YOKO_LEAK_CFG\" line 37", "odp_"},
    {"02-1211 \"YOKO_LEAK_CFG\" line 40", "odp_"},
    {"02-1211 \"YOKO_LEAK_CFG\" line 43", "odp_"},
    {"02-1211 \"YOKO_LEAK_CFG\" line 46", "odp_"},
    {"02-1211 \"YOKO_LEAK_CFG\" line 49", "odp_"},
    {"03-0301 \"LITE_CNFG_MENU\" line 6", "lite_num_of_relays lite_num_of_scheds lite_zone_name_type digi_value_type dbsy_ boot_ odp_ alog_ alms_ web_alog_"},
    {"03-0301 \"LITE_CNFG_MENU\" line 8", "lite_panel_addr octl_hist_data_received dbsy_ boot_"},
    {"03-0301 \"LITE_CNFG_MENU\" line 10", "lite_ch_addr octl_hist_data_received dbsy_ boot_"},
    {"03-0309 \"Lighting Panels\" line 62", "lite_powerlink_type dbsy_"},
    {"04-0301 \"Alarm Routing\" line 3", "syst_comm_timeout_std"},
    {"02-1035 \"HVAC dehumid config.\" line 1", "hvcl_num_of_cool_stages hvdh_num_stages odp_"},
    {"02-1035 \"HVAC dehumid config.\" line 3", "hvdh_nsetbk_num_of_scheds"},
    {"02-1005 \"Dehumid Config\" line 1", "digi_value_type dbsy_ boot_ odp_"},
    {"02-1024 \"Dehumid Config\" line 1", "odp_"},
    {"02-0332 \"Dehumidify Settings\" line 11", "anlg_value_type dbsy_ boot_"},
    {"02-1045 \"Damper\" line 1", "rtc_init_damp_sched hvdm_num_of_scheds"},
    {"03-0313 \"Lt Pnl OCTL Bd-Pt - Breakers\" line 1", "lite_num_of_panels lite_panel_addr octl_hist_data_received dbsy_ boot_"},
    {"02-1198 \"MGR_OVR_MENU\" line 1", "digi_value_type dbsy_ boot_ movr_number_of_overrides movr_name"},
    {"02-1209 \"LEAK_DETECTORS_MENU\" line 1", "anlg_value_type dbsy_ glob_leak_number_of_detectors glob_leak_name glob_zone_name boot_"},
    {"02-1209 \"LEAK_DETECTORS_MENU\" line 5", "anlg_value_type glob_leak_type glob_leak_scale"},
    {"02-1209 \"LEAK_DETECTORS_MENU\" line 9", "anlg_value_type glob_leak_type glob_leak_scale"},
    {"07-0101 \"QRC 38 Info\" line 0", "syst_qrc38_name syst_qrc38_names alms_"},
    {"06-0603 \"Unit Mode\" line 9", "syst_store_name alms_"},
    {"08-0501 \"Network Connection\" line 6", "comm_net_port"},
    {"08-0301 \"Modem Settings\" line 1", "comm_modem_brand comm_uart_baud comi_count comi_cursor comi_stat comi_secs"},
    {"09-0101 \"RACK_CNFG_SCRN\" line 32", "refr_num_of_sctn_groups refr_num_of_racks refr_num_of_sctn_grps_per_rack refr_sctn_grp_index refr_rack_exists rfsg_mntr_sctn_temp_enabl rfsg_sctn_grps_id rfsg_point_capacity rfsg_total_capacity rfcp_num_of_comp rfcp_oil_mntr_enabl odp_"},
    {"07-0154 \"Pack Config\" line 11", "rfcp_num_of_unld rfcp_unld_pct digi_value_type dbsy_ boot_"},
    {"11-0502 \"Calcs (Cnfg & Status) - Detail\" line 7", "cal_formula_line cal_formula_units cal_formula_style"},
    {"11-0325 \"ENERGY_MENU_SCREEN\" line 1", "emon_octl_to_emon emon_is_an_emon emon_num_of_meters octl_hist_data_received dbsy_ boot_"},
    {"11-0325 \"ENERGY_MENU_SCREEN\" line 3", "emon_is_an_emon anlg_value_type dbsy_ boot_"},
    {"11-0325 \"ENERGY_MENU_SCREEN\" line 5", "emon_is_an_emon anlg_value_type dbsy_ boot_"},
    {"11-0325 \"ENERGY_MENU_SCREEN\" line 11", "emon_is_an_emon dbsy_"},
    {"11-0325 \"ENERGY_MENU_SCREEN\" line 29", "dlim_use_emon digi_value_type dbsy_ boot_"},
    // Settings whose change hook takes or frees the points of what they enable (the point
    // tables and boot records follow the slot) or registers output data points (odp_).
    {"01-0211 \"CKT_SET1_SCRN\" line 1", "rfct_defr_num_per_day anlg_value_type digi_value_type dbsy_ boot_"},  // a defrost type takes the defrost and fan relays and at least one defrost a day
    {"01-0211 \"CKT_SET1_SCRN\" line 7", "anlg_value_type digi_value_type dbsy_ boot_ alog_ alms_ web_alog_"},  // temperature control: relay or valve output
    {"01-1007 \"Config CONDENSERs\" line 1", "rfcd_num_of_fans rfcd_cntl_mthd rfcd_inv_cntl_type anlg_value_type digi_value_type dbsy_ boot_ odp_"},  // condenser style: its fans, method and outputs
    {"01-1007 \"Config CONDENSERs\" line 3", "rfcd_cntl_mthd odp_"},  // control sensor: the method follows it
    {"01-1007 \"Config CONDENSERs\" line 5", "odp_"},  // control method: its set points registered
    {"01-0304 \"COND_SET2_SCRN\" line 1", "rfcd_num_of_fans rfcd_cntl_mthd rfcd_inv_cntl_type anlg_value_type digi_value_type dbsy_ boot_ odp_"},
    {"01-0326 \"Condenser\" line 1", "rfcd_cntl_mthd odp_"},
    {"01-1037 \"Evaporative Config #2\" line 1", "rfcd_num_of_fans rfcd_air_monitor_fans rfcd_air_paired_fans rfcd_air_split_valve_enabl anlg_value_type digi_value_type dbsy_ boot_ odp_ alog_ alms_ web_alog_"},  // fan style: its fan count (the freed fans' alarms leave the log)
    {"01-1037 \"Evaporative Config #2\" line 3", "odp_"},
    {"01-1035 \"Config. Evap Cond Fan\" line 1", "odp_"},
    {"01-1036 \"Config. Split Condensers\" line 1", "odp_"},
    {"01-0166 \"Suct Optimization Menu\" line 1", "odp_"},  // floating suction: its target and reference registered
    {"13-0102 \"Single Comp Float\" line 1", "odp_"},
    {"01-1004 \"Float Suction\" line 1", "odp_"},
    {"01-1300 \"Suction Group Setup\" line 7", "odp_"},
    {"01-0308 \"COND_SRV3_SCRN\" line 1", "rfhr_num_of_stages anlg_value_type digi_value_type dbsy_ boot_"},  // heat reclaim on: one stage at least, with its points
    {"01-0906 \"RS_CNFG_MENU_SCRN\" line 5", "rfcd_max_sat_temp_sp"},  // the refrigerant's own condensing limit
    {"01-1019 \"Config QRC525 \" line 1", "rf52_temp_cntl_mthd rf52_mop_sp rf52_tzb_valve rf52_solenoid_valve"},  // a case type sets its valve and MOP
    {"01-1040 \"Config 521 Evaps #1\" line 1", "rf52_temp_cntl_mthd rf52_mop_sp rf52_tzb_valve rf52_solenoid_valve"},
    {"01-1019 \"Config QRC525 \" line 3", "rf52_disch_sensors rf52_temp_cntl_mthd rf52_tzb_valve rf52_solenoid_valve"},  // a valve type sets its control
    {"01-1040 \"Config 521 Evaps #1\" line 3", "rf52_disch_sensors rf52_temp_cntl_mthd rf52_tzb_valve rf52_solenoid_valve"},
    {"01-1027 \"RS_CNFG_38EVAP1_SCRN\" line 1", "rfct_fixture_name_num"},  // a fixture type keeps the name in its block
    {"01-1027 \"RS_CNFG_38EVAP1_SCRN\" line 9", "rfct_num_of_sensors_per_circ rfct_temp_cntl_enabl rfct_leak_monitor rfct_subc_index rfsc_num_of_subc rfsc_subc_nums_used rfsc_num_of_valves rfsc_rk_sg_ct anlg_value_type digi_value_type dbsy_ boot_ odp_"},  // a circuit type, as on the circuits' list
    {"01-0932 \"RS_CNFG_SCEVAP_SCRN\" line 7", "digi_value_type dbsy_ boot_"},  // box door: an input for each case
    {"01-0932 \"RS_CNFG_SCEVAP_SCRN\" line 9", "anlg_value_type dbsy_ boot_"},  // door position: a sensor for each case
    {"01-0932 \"RS_CNFG_SCEVAP_SCRN\" line 17", "anlg_value_type dbsy_ boot_"},  // a case count takes or frees the case sensors
    {"01-1028 \"Subcool Valves\" line 3", "digi_value_type dbsy_ boot_"},  // a subcooler's valve count allocates its valve outputs
    {"01-1042 \"Config 38evap\" line 5", "digi_value_type dbsy_ boot_"},  // the leak horn allocates its relay
    {"01-1042 \"Config 38evap\" line 8", "digi_value_type dbsy_ boot_"},  // the leak strobe allocates its relay
    {"01-1056 \"Config WC Condenser2\" line 7", "anlg_value_type digi_value_type dbsy_ boot_"},  // tower spray: its valve and proof
    {"01-1020 \"Config. Evap Cond Dump\" line 1", "anlg_value_type digi_value_type dbsy_ boot_"},  // dump valve
    {"01-1032 \"Zodiriruzoz\" line 1", "anlg_value_type digi_value_type dbsy_ boot_"},  // spray valve and discharge points
    {"01-1055 \"Config WC Condenser1\" line 1", "anlg_value_type digi_value_type dbsy_ boot_"},  // cooling tower: sump sensor, fan and proof
    {"01-1076 \"Evap Generic Device Setup\" line 3", "rfgn_addr rfgn_num_of_gn_in_circ octl_group_size octl_group_id octl_hist_data_received anlg_value_type digi_value_type dbsy_ boot_"},  // the circuit's generic nodes made again as one
    {"02-1044 \"RTC HVAC Schedules\" line 3", "rtc_sched_ontime rtc_sched_offtime rtc_init_sched"},  // a schedule type packs the schedule again
    {"02-1044 \"RTC HVAC Schedules\" line 7", "rtc_sched_ontime rtc_sched_offtime rtc_init_sched"},
    {"02-1044 \"RTC HVAC Schedules\" line 11", "rtc_sched_ontime rtc_sched_offtime rtc_init_sched"},
    {"02-1044 \"RTC HVAC Schedules\" line 15", "rtc_sched_ontime rtc_sched_offtime rtc_init_sched"},
    {"02-1104 \"Smart Coil heat config.\" line 1", "hvht_num_of_aux_heat_stages anlg_value_type digi_value_type dbsy_ boot_ odp_"},  // auxiliary heat type: its least stage count
    {"02-0102 \"Cooling Settings\" line 33", "anlg_value_type digi_value_type dbsy_ boot_"},  // outside damper and its proof
    {"02-0103 \"Cooling Schedules - NSB\" line 1", "hvcl_nsetbk_num_of_scheds rtc_init_cool_nsetbk_offset"},  // night setback: its schedule and offset
    {"02-1014 \"HVAC cooling config.\" line 5", "hvcl_nsetbk_num_of_scheds rtc_init_cool_nsetbk_offset"},
    {"02-0203 \"Heating Schedules - NSB\" line 1", "hvht_nsetbk_num_of_scheds rtc_init_heat_nsetbk_offset"},
    {"02-1201 \"HVAC fan config.\" line 1", "anlg_value_type digi_value_type dbsy_ boot_"},  // fan points by fan type
    {"02-1038 \"HVAC RTU Config\" line 27", "rtc_ro_config rtc_dmpr_night_mode_temp_ovrd rtc_dmpr_night_mode_sched hvdm_num_of_scheds"},  // night mode takes relay 8
    {"01-1005 \"Compressor Type\" line 3", "anlg_value_type digi_value_type dbsy_ boot_"},  // inverter points of the group's compressor
    {"01-0103 \"Compressor\" line 3", "anlg_value_type digi_value_type dbsy_ boot_"},
    {"13-0100 \"Single Comp Rack\" line 2", "anlg_value_type digi_value_type dbsy_ boot_"},  // each rack's inverter type
    {"13-0100 \"Single Comp Rack\" line 5", "anlg_value_type digi_value_type dbsy_ boot_"},
    {"02-1081 \"E-MON meter setup 3\" line 1", "anlg_value_type digi_value_type dbsy_ boot_"},  // coupling switch input
    {"03-0305 \"Lighting Config 2\" line 28", "anlg_value_type digi_value_type dbsy_ boot_"},  // burglar override input
    {"02-1198 \"MGR_OVR_MENU\" line 17", "movr_zones_selected"},  // all zones: every zone of the override selected
    {"02-1209 \"LEAK_DETECTORS_MENU\" line 5", "anlg_value_type digi_value_type dbsy_ boot_"},  // detector type: its sensor
    {"02-1209 \"LEAK_DETECTORS_MENU\" line 9", "anlg_value_type digi_value_type dbsy_ boot_"},
    {"02-1300 \"Suction Options\" line 17", "anlg_value_type digi_value_type dbsy_ boot_"},  // desuperheat sensor
    {"04-0600 \"Annunciator\" line 1", "acfg_annun_relay anlg_value_type digi_value_type dbsy_ boot_"},  // annunciator relays, normally open
    {"09-0101 \"RACK_CNFG_SCRN\" line 32", "anlg_value_type digi_value_type dbsy_ boot_"},  // groups of the rack and their sensors
    {"09-0101 \"RACK_CNFG_SCRN\" line 50", "anlg_value_type dbsy_ boot_"},  // the rack's groups' suction temperature sensors
    {"01-0255 \"BRVN Service Screen\" line 44", "rfdm_defr_term_type"},  // termination sensor keeps the termination type in step
    {"07-0137 \"Network In Use\" line 35", "ethe_ntp_server_update"},  // a new time server is sent on
    {"04-1113 \"RS_CNFG_ALRM_MENU\" line 12", "acfg_ almr_"},  // a row stored is its alarm entry, linked from its type's setting
    {"04-1113 \"RS_CNFG_ALRM_MENU\" line 13", "acfg_ almr_"},
    {"04-1113 \"RS_CNFG_ALRM_MENU\" line 18", "acfg_ almr_"},
    {"04-1113 \"RS_CNFG_ALRM_MENU\" line 19", "acfg_ almr_"},
    {"04-1113 \"RS_CNFG_ALRM_MENU\" line 21", "acfg_ almr_"},
    {"04-1113 \"RS_CNFG_ALRM_MENU\" line 24", "acfg_ almr_"},
    {"04-1113 \"RS_CNFG_ALRM_MENU\" line 25", "acfg_ almr_"},
    {"04-1113 \"RS_CNFG_ALRM_MENU\" line 27", "acfg_ almr_"},
    {"04-1113 \"RS_CNFG_ALRM_MENU\" line 58", "acfg_ almr_"},
    {"04-1113 \"RS_CNFG_ALRM_MENU\" line 59", "acfg_ almr_"},
    {"04-1113 \"RS_CNFG_ALRM_MENU\" line 61", "acfg_ almr_"},
    // The lines of the racks' groups and compressors. The group count of the first and second
    // rack adds or removes groups (their slots, defaults and registered outputs) as the count of
    // the selected rack (line 32) does.
    {"09-0101 \"RACK_CNFG_SCRN\" line 4", "refr_num_of_sctn_groups refr_sctn_grp_index rfsg_mntr_sctn_temp_enabl rfsg_sctn_grps_id rfsg_point_capacity rfsg_total_capacity rfcp_num_of_comp rfcp_oil_mntr_enabl odp_"},
    {"09-0101 \"RACK_CNFG_SCRN\" line 9", "refr_num_of_sctn_groups refr_sctn_grp_index rfsg_mntr_sctn_temp_enabl rfsg_sctn_grps_id rfsg_point_capacity rfsg_total_capacity rfcp_num_of_comp rfcp_oil_mntr_enabl odp_"},
    {"01-0175 \"SUCT_SRV2_SCRN\" line 13", "anlg_value_type"},  // a new compressor's sensor
    {"01-1023 \"RS_CNFG_COMP2_SCRN\" line 4", "rfsg_point_capacity rfcp_unld_pct digi_value_type dbsy_ boot_"},  // unloaders: their relays, steps and the group's capacity table
    {"01-1023 \"RS_CNFG_COMP2_SCRN\" line 5", "rfsg_point_capacity rfsg_total_capacity"},  // a compressor's capacity: the group's capacity table
    {"07-0154 \"Pack Config\" line 3", "rfsg_point_capacity rfsg_total_capacity"},
    // A proof type takes the compressors' proof points of its kind and frees the others; a
    // freed point clears the active alarms (here the start's alarm of a missing device list).
    {"01-0198 \"Compressor Proofs\" line 1", "anlg_value_type digi_value_type dbsy_ boot_ alog_ alms_ web_alog_"},
    {"01-0103 \"Compressor\" line 1", "anlg_value_type digi_value_type dbsy_ boot_ alog_ alms_ web_alog_"},
    {"01-1003 \"Configure Rack Info\" line 21", "digi_value_type dbsy_ boot_"},  // lockout on oil failure: the compressors' oil reset relays
    {"01-1300 \"Suction Group Setup\" line 13", "rfcp_lockout_on_oil_fail_enabl anlg_value_type dbsy_ boot_"},  // oil monitoring: the rack's oil rules and sensors
    {"01-1300 \"Suction Group Setup\" line 15", "anlg_value_type dbsy_ boot_"},  // each compressor's discharge temperature sensor
    {"02-1300 \"Suction Options\" line 7", "anlg_value_type dbsy_ boot_"},  // the group's suction temperature sensor
    // A count of circuits names the cases of each new circuit after its fixture, rack and group.
    {"01-1006 \"Circuits\" line 1", "anlg_name"},
    {"01-1200 \"Pack Config\" line 13", "rfct_num_of_sensors_per_circ rfct_defr_num_per_day rfct_edited_name rfct_leak_monitor anlg_name anlg_value_type digi_value_type dbsy_ boot_ odp_"},
};

// Lines the sweep finds wanting, each with what it saw. The codes of the authorization lines
// are never shown (masked by design); the others are faults of their screens' areas.
struct known_fault {
    const char* line;
    const char* seen;
};
const known_fault known_faults[] = {
    {"09-0301 \"Authorization Config\" line 1", "still shows: \"*       \" after syst_auth_codes[1]"},
    {"09-0301 \"Authorization Config\" line 3", "still shows: \"*       \" after syst_auth_codes[2]"},
    {"09-0301 \"Authorization Config\" line 5", "still shows: \"*       \" after syst_auth_codes[3]"},
    {"09-0301 \"Authorization Config\" line 7", "still shows: \"*       \" after syst_auth_codes[4]"},
    {"09-0301 \"Authorization Config\" line 9", "still shows: \"*       \" after syst_auth_codes[5]"},
    {"09-0301 \"Authorization Config\" line 11", "still shows: \"*       \" after syst_auth_codes[6]"},
    {"09-0301 \"Authorization Config\" line 13", "still shows: \"*       \" after syst_auth_codes[7]"},
    {"02-0706 \"Smart Coil Heat Status\" line 10", "still shows: \"*       \" after hvac_h6_auth_ok[1]"},
    {"02-1105 \"Smart Coil Dehum cfg.\" line 7", "still shows: \"*       \" after hvac_h6_auth_ok[1]"},
    {"05-0101 \"Authorization\" line 1", "still shows: \"*       \" after syst_auth_codes[1]"},
    // The Ethernet role follows the unit's address: leaving the Ethernet configuration makes the
    // unit at address 0 the master and every other unit not, whatever the line chose, so that
    // two units never both take the master's address on the link; the role typed holds only
    // while the user pages inside the configuration.
    {"08-0506 \"Internet Config\" line 1", "opened again shows \"   0\" where \"   2\" is due (leaving rewrites ethe_master from the unit address)"},
    {"08-0507 \"Internet Config\" line 8", "opened again shows \"   1\" where \"   2\" is due (leaving rewrites ethe_master from the unit address)"},
    // Storing a row of the rack's alarm list applies it: a row without an alarm entry gets one,
    // whatever action is chosen but Delete. The sweep's first choice is the action shown (Off),
    // so the entry is made and the line shows Off as before.
    {"04-1113 \"RS_CNFG_ALRM_MENU\" line 12", "still shows \"Off   \" after the entry of its row, holding Off, is made"},
    {"04-1113 \"RS_CNFG_ALRM_MENU\" line 18", "still shows \"Off   \" after the entry of its row, holding Off, is made"},
    {"04-1113 \"RS_CNFG_ALRM_MENU\" line 24", "still shows \"Off   \" after the entry of its row, holding Off, is made"},
    {"04-1113 \"RS_CNFG_ALRM_MENU\" line 58", "still shows \"Off   \" after the entry of its row, holding Off, is made"},
    // A JQV circuit's case temperature value is the selected controller's set point as well as
    // its alarm entry's; this site's circuit has no JQV controller, so the entry is refused
    // ("Operation Failed") and the line shows the list's default again while the set point holds
    // the value typed.
    {"01-1096 \"Config JQV Evaps #7\" line 9", "still shows \" 50.0\" after rfdc_case_high_setpoint[42]"},
    {"01-1096 \"Config JQV Evaps #7\" line 15", "still shows \" 50.0\" after rfdc_case_low_setpoint[42]"},
};

// Lines whose value a start sets again by its own rule, each with that rule. Every other line
// shows after a restart the value it was given.
struct start_rule {
    const char* line;
    const char* rule;
};
const start_rule start_rules[] = {
    // The breakers of a light panel show the circuit map of the panel kind that the panel list
    // chose (list_arg2, a view of the lists not kept over a start): after a start, with no kind
    // chosen, the zone code lines read the breaker panels' map, as the override column does.
    {"03-0313 \"Lt Pnl OCTL Bd-Pt - Breakers\" line 3", "the panel kind chosen on the panel list"},
    {"03-0313 \"Lt Pnl OCTL Bd-Pt - Breakers\" line 8", "the panel kind chosen on the panel list"},
    {"03-0313 \"Lt Pnl OCTL Bd-Pt - Breakers\" line 13", "the panel kind chosen on the panel list"},
    {"03-0313 \"Lt Pnl OCTL Bd-Pt - Breakers\" line 18", "the panel kind chosen on the panel list"},
    {"03-0313 \"Lt Pnl OCTL Bd-Pt - Breakers\" line 23", "the panel kind chosen on the panel list"},
    {"03-0313 \"Lt Pnl OCTL Bd-Pt - Breakers\" line 28", "the panel kind chosen on the panel list"},
    {"03-0313 \"Lt Pnl OCTL Bd-Pt - Breakers\" line 33", "the panel kind chosen on the panel list"},
    {"03-0313 \"Lt Pnl OCTL Bd-Pt - Breakers\" line 38", "the panel kind chosen on the panel list"},
    {"03-0313 \"Lt Pnl OCTL Bd-Pt - Breakers\" line 43", "the panel kind chosen on the panel list"},
    {"03-0313 \"Lt Pnl OCTL Bd-Pt - Breakers\" line 48", "the panel kind chosen on the panel list"},
    {"03-0313 \"Lt Pnl OCTL Bd-Pt - Breakers\" line 53", "the panel kind chosen on the panel list"},
    {"03-0313 \"Lt Pnl OCTL Bd-Pt - Breakers\" line 58", "the panel kind chosen on the panel list"},
    {"03-0313 \"Lt Pnl OCTL Bd-Pt - Breakers\" line 63", "the panel kind chosen on the panel list"},
    {"03-0313 \"Lt Pnl OCTL Bd-Pt - Breakers\" line 68", "the panel kind chosen on the panel list"},
    // A controller started without the gateway form on its command line is unit 0; the unit
    // number typed holds for the run it was typed in.
    {"06-0603 \"Unit Mode\" line 1", "a controller starts as unit 0"},
    // The rooftop unit's lines show what the rooftop controller last reported (its wkrt_
    // copies, runtime values); their put writes the unit's own setting, which is kept, and the
    // copy. A start has no report until the controller answers again.
    {"02-0132 \"Cooling Settings\" line 24", "the rooftop controller's report"},
    {"02-0132 \"Cooling Settings\" line 26", "the rooftop controller's report"},
    {"02-0132 \"Cooling Settings\" line 28", "the rooftop controller's report"},
    {"02-0132 \"Cooling Settings\" line 30", "the rooftop controller's report"},
    {"02-0132 \"Cooling Settings\" line 32", "the rooftop controller's report"},
    {"02-0132 \"Cooling Settings\" line 34", "the rooftop controller's report"},
    {"02-0132 \"Cooling Settings\" line 38", "the rooftop controller's report"},
    {"02-0132 \"Cooling Settings\" line 42", "the rooftop controller's report"},
    {"02-0132 \"Cooling Settings\" line 43", "the rooftop controller's report"},
    {"02-0132 \"Cooling Settings\" line 44", "the rooftop controller's report"},
    {"02-0132 \"Cooling Settings\" line 45", "the rooftop controller's report"},
    {"02-0132 \"Cooling Settings\" line 47", "the rooftop controller's report"},
    {"02-0132 \"Cooling Settings\" line 48", "the rooftop controller's report"},
    {"02-0232 \"RTC Heating Settings\" line 11", "the rooftop controller's report"},
    {"02-0232 \"RTC Heating Settings\" line 13", "the rooftop controller's report"},
    {"02-0232 \"RTC Heating Settings\" line 15", "the rooftop controller's report"},
    {"02-0232 \"RTC Heating Settings\" line 17", "the rooftop controller's report"},
    {"02-0232 \"RTC Heating Settings\" line 19", "the rooftop controller's report"},
    {"02-0232 \"RTC Heating Settings\" line 7", "the rooftop controller's report"},
    {"02-0232 \"RTC Heating Settings\" line 9", "the rooftop controller's report"},
    {"02-0331 \"RTC Dehumidify Status\" line 11", "the rooftop controller's report"},
    {"02-0331 \"RTC Dehumidify Status\" line 13", "the rooftop controller's report"},
    {"02-0331 \"RTC Dehumidify Status\" line 15", "the rooftop controller's report"},
    {"02-0331 \"RTC Dehumidify Status\" line 17", "the rooftop controller's report"},
    {"02-0331 \"RTC Dehumidify Status\" line 19", "the rooftop controller's report"},
    {"02-0331 \"RTC Dehumidify Status\" line 21", "the rooftop controller's report"},
    {"02-0331 \"RTC Dehumidify Status\" line 25", "the rooftop controller's report"},
    {"02-0331 \"RTC Dehumidify Status\" line 27", "the rooftop controller's report"},
    {"02-0331 \"RTC Dehumidify Status\" line 29", "the rooftop controller's report"},
    {"02-0331 \"RTC Dehumidify Status\" line 31", "the rooftop controller's report"},
    {"02-0331 \"RTC Dehumidify Status\" line 33", "the rooftop controller's report"},
    {"02-0331 \"RTC Dehumidify Status\" line 35", "the rooftop controller's report"},
    {"02-0331 \"RTC Dehumidify Status\" line 37", "the rooftop controller's report"},
    {"02-1022 \"RTC HVAC Cooling Config\" line 3", "the rooftop controller's report"},
    {"02-1022 \"RTC HVAC Cooling Config\" line 5", "the rooftop controller's report"},
    {"02-1022 \"RTC HVAC Cooling Config\" line 7", "the rooftop controller's report"},
    {"02-1022 \"RTC HVAC Cooling Config\" line 9", "the rooftop controller's report"},
    {"02-1023 \"RTC HVAC Heating Config\" line 3", "the rooftop controller's report"},
    {"02-1023 \"RTC HVAC Heating Config\" line 5", "the rooftop controller's report"},
    {"02-1023 \"RTC HVAC Heating Config\" line 7", "the rooftop controller's report"},
    {"02-1023 \"RTC HVAC Heating Config\" line 9", "the rooftop controller's report"},
};

// Lines found wanting after a restart that are faults of their screens' areas, each with what
// was seen.
const start_rule restart_faults[] = {
};

// Lines whose put, by its rule, opens a dialog over the screen (the warning that a new
// Ethernet role or backup setting applies after a restart, also from Network In Use) or a message box (dialog 0: the
// warning to match a meter's own settings); the sweep closes it as a user would and goes on.
struct line_dialog {
    const char* line;
    uint16_t dialog;
};
const line_dialog opens[] = {
    {"08-0506 \"Internet Config\" line 1", SCN_99_0205},
    {"08-0507 \"Internet Config\" line 8", SCN_99_0205},
    {"08-0507 \"Internet Config\" line 10", SCN_99_0208},
    {"07-0137 \"Network In Use\" line 15", SCN_99_0208},
    {"11-0325 \"ENERGY_MENU_SCREEN\" line 17", 0},
};
// Lines whose put, for the value chosen, first asks in a message box and stores it only once key
// 1 confirms it (analog temperature control, which deletes the stages); the sweep confirms.
const char* const confirmed_with_key_1[] = {
    "01-1280 \"RTC HVAC Config\" line 36",
    "02-1022 \"RTC HVAC Cooling Config\" line 1",
    "02-1023 \"RTC HVAC Heating Config\" line 1",
};
// Lines whose put moves to the configuration page of the value chosen (each case type has its
// own page), with that page; the sweep opens the line's own page again to look at it.
const line_dialog moves[] = {
    {"01-1019 \"Config QRC525 \" line 1", SCN_01_1040},
    {"01-1040 \"Config 521 Evaps #1\" line 1", SCN_01_1019},
};
// Editable lines that no attempt changes, each with why. A line is here when its rule changes
// nothing in this site (a write that goes to a node and is kept only when the node answers, a
// line that runs a command) or when the sweep cannot yet drive it; any other line that no
// attempt changes fails the sweep, and a line listed here that an attempt changes must be taken
// off.
struct unchanged_line {
    const char* line;
    const char* why;
};
const unchanged_line unchanged[] = {
    {"03-0313 \"Lt Pnl OCTL Bd-Pt - Breakers\" line 4", "its list of zone relays (ARF_Dynlist_lite) offers only \"Not configured\": no zone of this site is switched by a light panel"},
    {"03-0313 \"Lt Pnl OCTL Bd-Pt - Breakers\" line 9", "its list of zone relays (ARF_Dynlist_lite) offers only \"Not configured\": no zone of this site is switched by a light panel"},
    {"03-0313 \"Lt Pnl OCTL Bd-Pt - Breakers\" line 14", "its list of zone relays (ARF_Dynlist_lite) offers only \"Not configured\": no zone of this site is switched by a light panel"},
    {"03-0313 \"Lt Pnl OCTL Bd-Pt - Breakers\" line 19", "its list of zone relays (ARF_Dynlist_lite) offers only \"Not configured\": no zone of this site is switched by a light panel"},
    {"03-0313 \"Lt Pnl OCTL Bd-Pt - Breakers\" line 24", "its list of zone relays (ARF_Dynlist_lite) offers only \"Not configured\": no zone of this site is switched by a light panel"},
    {"03-0313 \"Lt Pnl OCTL Bd-Pt - Breakers\" line 29", "its list of zone relays (ARF_Dynlist_lite) offers only \"Not configured\": no zone of this site is switched by a light panel"},
    {"03-0313 \"Lt Pnl OCTL Bd-Pt - Breakers\" line 34", "its list of zone relays (ARF_Dynlist_lite) offers only \"Not configured\": no zone of this site is switched by a light panel"},
    {"03-0313 \"Lt Pnl OCTL Bd-Pt - Breakers\" line 39", "its list of zone relays (ARF_Dynlist_lite) offers only \"Not configured\": no zone of this site is switched by a light panel"},
    {"03-0313 \"Lt Pnl OCTL Bd-Pt - Breakers\" line 44", "its list of zone relays (ARF_Dynlist_lite) offers only \"Not configured\": no zone of this site is switched by a light panel"},
    {"03-0313 \"Lt Pnl OCTL Bd-Pt - Breakers\" line 49", "its list of zone relays (ARF_Dynlist_lite) offers only \"Not configured\": no zone of this site is switched by a light panel"},
    {"03-0313 \"Lt Pnl OCTL Bd-Pt - Breakers\" line 54", "its list of zone relays (ARF_Dynlist_lite) offers only \"Not configured\": no zone of this site is switched by a light panel"},
    {"03-0313 \"Lt Pnl OCTL Bd-Pt - Breakers\" line 59", "its list of zone relays (ARF_Dynlist_lite) offers only \"Not configured\": no zone of this site is switched by a light panel"},
    {"03-0313 \"Lt Pnl OCTL Bd-Pt - Breakers\" line 64", "its list of zone relays (ARF_Dynlist_lite) offers only \"Not configured\": no zone of this site is switched by a light panel"},
    {"03-0313 \"Lt Pnl OCTL Bd-Pt - Breakers\" line 69", "its list of zone relays (ARF_Dynlist_lite) offers only \"Not configured\": no zone of this site is switched by a light panel"},
    {"01-0202 \"CASE_STAT1_SCRN\" line 13", "a case controller's copy (wk52_, kept in the working area apart from the image this sweep compares): the line shows the value typed"},
    {"01-0202 \"CASE_STAT1_SCRN\" line 17", "a case controller's copy (wk52_, kept in the working area apart from the image this sweep compares): the line shows the value typed"},
    {"01-0202 \"CASE_STAT1_SCRN\" line 21", "a case controller's copy (wk52_, kept in the working area apart from the image this sweep compares): the line shows the value typed"},
    {"01-0202 \"CASE_STAT1_SCRN\" line 25", "a case controller's copy (wk52_, kept in the working area apart from the image this sweep compares): the line shows the value typed"},
    {"01-0207 \"CASE_SRV3_SCRN\" line 25", "written to the case controller of the entry and kept in its copy (wk52_, working area) once it answers; with no controller named, kept in the copy only"},
    {"01-0207 \"CASE_SRV3_SCRN\" line 27", "written to the case controller of the entry and kept in its copy (wk52_, working area) once it answers; with no controller named, kept in the copy only"},
    {"01-0207 \"CASE_SRV3_SCRN\" line 29", "written to the case controller of the entry and kept in its copy (wk52_, working area) once it answers; with no controller named, kept in the copy only"},
    {"01-0207 \"CASE_SRV3_SCRN\" line 31", "written to the case controller of the entry and kept in its copy (wk52_, working area) once it answers; with no controller named, kept in the copy only"},
    {"01-0208 \"CASE_SRV4_SCRN\" line 1", "a case controller's copy (wk52_, kept in the working area apart from the image this sweep compares): the line shows the value typed"},
    {"01-0208 \"CASE_SRV4_SCRN\" line 7", "a case controller's copy (wk52_, kept in the working area apart from the image this sweep compares): the line shows the value typed"},
    {"01-0149 \"CASE_SOFT_ALARM_OVERRIDE\" line 35", "its list of points (ARF_Dynlist_bp) offers only \"Not configured\" in this site"},
    {"01-0255 \"BRVN Service Screen\" line 20", "a minimum duty cycle above its maximum (0 in this site) is refused with \"Invalid: Greater than max.\"; 0 is the value there"},
    {"01-0255 \"BRVN Service Screen\" line 21", "a minimum duty cycle above its maximum (0 in this site) is refused with \"Invalid: Greater than max.\"; 0 is the value there"},
    {"01-0255 \"BRVN Service Screen\" line 22", "a minimum duty cycle above its maximum (0 in this site) is refused with \"Invalid: Greater than max.\"; 0 is the value there"},
    {"01-1054 \"REFR_BDPT_VO_STEP_SCRN\" line 1", "the settings of the output picked on Stepper Outputs (its list entry list_dim1): this site has no variable output, so none is picked: the line shows 0 and a value typed is refused with \"Invalid: not accepted\""},
    {"01-1054 \"REFR_BDPT_VO_STEP_SCRN\" line 3", "the settings of the output picked on Stepper Outputs (its list entry list_dim1): this site has no variable output, so none is picked: the line shows 0 and a value typed is refused with \"Invalid: not accepted\""},
    {"01-1054 \"REFR_BDPT_VO_STEP_SCRN\" line 5", "the settings of the output picked on Stepper Outputs (its list entry list_dim1): this site has no variable output, so none is picked: the line shows 0 and a value typed is refused with \"Invalid: not accepted\""},
    {"01-1054 \"REFR_BDPT_VO_STEP_SCRN\" line 7", "the settings of the output picked on Stepper Outputs (its list entry list_dim1): this site has no variable output, so none is picked: the line shows 0 and a value typed is refused with \"Invalid: not accepted\""},
    {"01-1054 \"REFR_BDPT_VO_STEP_SCRN\" line 9", "the settings of the output picked on Stepper Outputs (its list entry list_dim1): this site has no variable output, so none is picked: the line shows 0 and a value typed is refused with \"Invalid: not accepted\""},
    {"01-1054 \"REFR_BDPT_VO_STEP_SCRN\" line 11", "the settings of the output picked on Stepper Outputs (its list entry list_dim1): this site has no variable output, so none is picked: the line shows 0 and a value typed is refused with \"Invalid: not accepted\""},
    {"01-1054 \"REFR_BDPT_VO_STEP_SCRN\" line 13", "the settings of the output picked on Stepper Outputs (its list entry list_dim1): this site has no variable output, so none is picked: the line shows 0 and a value typed is refused with \"Invalid: not accepted\""},
    {"01-1054 \"REFR_BDPT_VO_STEP_SCRN\" line 15", "the settings of the output picked on Stepper Outputs (its list entry list_dim1): this site has no variable output, so none is picked: the line shows 0 and a value typed is refused with \"Invalid: not accepted\""},
    {"01-1050 \"Alarm Cfg QR52x\" line 3", "a case controller's copy (wk52_, kept in the working area apart from the image this sweep compares): the line shows the value typed"},
    {"01-1050 \"Alarm Cfg QR52x\" line 7", "a case controller's copy (wk52_, kept in the working area apart from the image this sweep compares): the line shows the value typed"},
    {"01-1050 \"Alarm Cfg QR52x\" line 24", "sends the alarm settings to the case controller of the entry; this site has none, refused with \"Operation Failed. QRC 52x input denied.\""},
    {"01-0971 \"On/Off Input Override\" line 32", "the override of the case-lights input its reference holds; the case-lights switch is \"Disabled\" in this site, so there is none: refused with \"Invalid: not accepted\" (with an input the entry shows its override code, 0 automatic, 1 manual on, 2 manual off, and the state column its mode)"},
    {"01-0971 \"On/Off Input Override\" line 34", "the override of the case-lights input its reference holds; the case-lights switch is \"Disabled\" in this site, so there is none: refused with \"Invalid: not accepted\" (with an input the entry shows its override code, 0 automatic, 1 manual on, 2 manual off, and the state column its mode)"},
    {"01-1096 \"Config JQV Evaps #7\" line 6", "the entry goes to each JQV controller of the selected circuit; this site's circuit has none, refused with \"Operation Failed\""},
    {"01-1096 \"Config JQV Evaps #7\" line 12", "the entry goes to each JQV controller of the selected circuit; this site's circuit has none, refused with \"Operation Failed\""},
    {"01-1096 \"Config JQV Evaps #7\" line 18", "the entry goes to each JQV controller of the selected circuit; this site's circuit has none, refused with \"Operation Failed\""},
    {"01-1096 \"Config JQV Evaps #7\" line 24", "the entry goes to each JQV controller of the selected circuit; this site's circuit has none, refused with \"Operation Failed\""},
    {"01-1096 \"Config JQV Evaps #7\" line 13", "the entry goes to each JQV controller of the selected circuit; this site's circuit has none, refused with \"Operation Failed\""},
    {"01-1096 \"Config JQV Evaps #7\" line 19", "the entry goes to each JQV controller of the selected circuit; this site's circuit has none, refused with \"Operation Failed\""},
    {"01-1096 \"Config JQV Evaps #7\" line 25", "the entry goes to each JQV controller of the selected circuit; this site's circuit has none, refused with \"Operation Failed\""},
    {"01-1096 \"Config JQV Evaps #7\" line 7", "the entry goes to each JQV controller of the selected circuit; this site's circuit has none, refused with \"Operation Failed\""},
    {"01-1100 \"CASE_STAT525_SCRN\" line 13", "a case controller's copy (wk52_, kept in the working area apart from the image this sweep compares): the line shows the value typed"},
    {"01-1100 \"CASE_STAT525_SCRN\" line 17", "a case controller's copy (wk52_, kept in the working area apart from the image this sweep compares): the line shows the value typed"},
    {"01-1100 \"CASE_STAT525_SCRN\" line 21", "a case controller's copy (wk52_, kept in the working area apart from the image this sweep compares): the line shows the value typed"},
    {"01-1100 \"CASE_STAT525_SCRN\" line 25", "a case controller's copy (wk52_, kept in the working area apart from the image this sweep compares): the line shows the value typed"},
    {"01-1101 \"CASE_SET525_SCRN\" line 7", "written to the case controller of the entry and kept in its copy (wk52_, working area) once it answers; with no controller named, kept in the copy only"},
    {"01-1101 \"CASE_SET525_SCRN\" line 9", "a shutdown setting sent to the case controller (wk52_ copy, working area); this site has none, refused with \"Operation Failed. QRC 52x input denied.\""},
    {"01-1101 \"CASE_SET525_SCRN\" line 11", "a shutdown setting sent to the case controller (wk52_ copy, working area); this site has none, refused with \"Operation Failed. QRC 52x input denied.\""},
    {"01-1101 \"CASE_SET525_SCRN\" line 13", "a shutdown setting sent to the case controller (wk52_ copy, working area); this site has none, refused with \"Operation Failed. QRC 52x input denied.\""},
    {"01-1101 \"CASE_SET525_SCRN\" line 15", "a shutdown setting sent to the case controller (wk52_ copy, working area); this site has none, refused with \"Operation Failed. QRC 52x input denied.\""},
    {"01-1101 \"CASE_SET525_SCRN\" line 17", "written to the case controller of the entry and kept in its copy (wk52_, working area) once it answers; with no controller named, kept in the copy only"},
    {"01-1101 \"CASE_SET525_SCRN\" line 19", "written to the case controller of the entry and kept in its copy (wk52_, working area) once it answers; with no controller named, kept in the copy only"},
    {"01-1101 \"CASE_SET525_SCRN\" line 21", "written to the case controller of the entry and kept in its copy (wk52_, working area) once it answers; with no controller named, kept in the copy only"},
    {"01-1101 \"CASE_SET525_SCRN\" line 23", "written to the case controller of the entry and kept in its copy (wk52_, working area) once it answers; with no controller named, kept in the copy only"},
    {"01-1103 \"CASE_SRV525_1_SCRN\" line 12", "written to the case controller of the entry and kept in its copy (wk52_, working area) once it answers; with no controller named, kept in the copy only"},
    {"01-1103 \"CASE_SRV525_1_SCRN\" line 14", "written to the case controller of the entry and kept in its copy (wk52_, working area) once it answers; with no controller named, kept in the copy only"},
    {"01-1103 \"CASE_SRV525_1_SCRN\" line 16", "written to the case controller of the entry and kept in its copy (wk52_, working area) once it answers; with no controller named, kept in the copy only"},
    {"01-1103 \"CASE_SRV525_1_SCRN\" line 18", "written to the case controller of the entry and kept in its copy (wk52_, working area) once it answers; with no controller named, kept in the copy only"},
    {"01-1104 \"CASE_SRV525_2_SCRN\" line 1", "a case controller's copy (wk52_, kept in the working area apart from the image this sweep compares): the line shows the value typed"},
    {"01-1104 \"CASE_SRV525_2_SCRN\" line 7", "a case controller's copy (wk52_, kept in the working area apart from the image this sweep compares): the line shows the value typed"},
    {"01-1207 \"Status Overview\" line 5", "the status values of a generic controller: this site has none, the list offers what is there already"},
    {"01-1208 \"Status Value\" line 1", "the status values of a generic controller: this site has none, the list offers what is there already"},
    {"02-0132 \"Cooling Settings\" line 36", "written to the rooftop controller, which answers \"Operation Successful\"; kept in its copy (wkrt_, working area)"},
    {"02-0303 \"RTC Fan Status\" line 31", "written to the rooftop controller, which answers \"Operation Successful\"; kept in its copy (wkrt_, working area)"},
    {"02-1069 \"Munters HVAC Settings\" line 11", "the humidity sensor of a Munters controller: this site has none, the list is empty"},
    {"02-1069 \"Munters HVAC Settings\" line 13", "the humidity sensor of a Munters controller: this site has none, the list is empty"},
    {"02-1070 \"Munters HVAC Cfg\" line 3", "the humidity sensor of a Munters controller: this site has none, the list is empty"},
    {"02-1070 \"Munters HVAC Cfg\" line 5", "the humidity sensor of a Munters controller: this site has none, the list is empty"},
    {"11-0802 \"Misc SI Config\" line 5", "a generic controller's point: this site has none, the list offers only \"Not configured\""},
    {"11-0802 \"Misc SI Config\" line 9", "a generic controller's point: this site has none, the list offers only \"Not configured\""},
    {"11-0802 \"Misc SI Config\" line 13", "a generic controller's point: this site has none, the list offers only \"Not configured\""},
    {"11-0802 \"Misc SI Config\" line 17", "a generic controller's point: this site has none, the list offers only \"Not configured\""},
    {"11-0802 \"Misc SI Config\" line 21", "a generic controller's point: this site has none, the list offers only \"Not configured\""},
    {"11-0803 \"Misc SI Config\" line 5", "a generic controller's point: this site has none, the list offers only \"Not configured\""},
    {"11-0803 \"Misc SI Config\" line 9", "a generic controller's point: this site has none, the list offers only \"Not configured\""},
    {"11-0803 \"Misc SI Config\" line 13", "a generic controller's point: this site has none, the list offers only \"Not configured\""},
    {"11-0803 \"Misc SI Config\" line 17", "a generic controller's point: this site has none, the list offers only \"Not configured\""},
    {"11-0803 \"Misc SI Config\" line 21", "a generic controller's point: this site has none, the list offers only \"Not configured\""},
    {"07-0164 \"Alarm Cfg Bitzer\" line 1", "the settings of the module whose Alarms line on Bitzer Modules makes the one-row list; this site has no Bitzer module, and opened directly the list is empty: a line past the list writes nothing"},
    {"07-0164 \"Alarm Cfg Bitzer\" line 3", "the settings of the module whose Alarms line on Bitzer Modules makes the one-row list; this site has no Bitzer module, and opened directly the list is empty: a line past the list writes nothing"},
    {"07-0164 \"Alarm Cfg Bitzer\" line 5", "the settings of the module whose Alarms line on Bitzer Modules makes the one-row list; this site has no Bitzer module, and opened directly the list is empty: a line past the list writes nothing"},
    {"07-0164 \"Alarm Cfg Bitzer\" line 7", "the settings of the module whose Alarms line on Bitzer Modules makes the one-row list; this site has no Bitzer module, and opened directly the list is empty: a line past the list writes nothing"},
    {"07-0164 \"Alarm Cfg Bitzer\" line 9", "the settings of the module whose Alarms line on Bitzer Modules makes the one-row list; this site has no Bitzer module, and opened directly the list is empty: a line past the list writes nothing"},
    {"07-0164 \"Alarm Cfg Bitzer\" line 11", "the settings of the module whose Alarms line on Bitzer Modules makes the one-row list; this site has no Bitzer module, and opened directly the list is empty: a line past the list writes nothing"},
    {"07-0164 \"Alarm Cfg Bitzer\" line 13", "the settings of the module whose Alarms line on Bitzer Modules makes the one-row list; this site has no Bitzer module, and opened directly the list is empty: a line past the list writes nothing"},
    {"07-0164 \"Alarm Cfg Bitzer\" line 15", "the settings of the module whose Alarms line on Bitzer Modules makes the one-row list; this site has no Bitzer module, and opened directly the list is empty: a line past the list writes nothing"},
    {"01-1086 \"Config BRVN Evaps #7\" line 5", "the entry goes to each Brevane controller of the selected circuit; this site's circuit has none, refused with \"Operation Failed\""},
    {"01-1086 \"Config BRVN Evaps #7\" line 10", "the entry goes to each Brevane controller of the selected circuit; this site's circuit has none, refused with \"Operation Failed\""},
    {"01-1086 \"Config BRVN Evaps #7\" line 15", "the entry goes to each Brevane controller of the selected circuit; this site's circuit has none, refused with \"Operation Failed\""},
    {"01-1086 \"Config BRVN Evaps #7\" line 20", "the entry goes to each Brevane controller of the selected circuit; this site's circuit has none, refused with \"Operation Failed\""},
    {"01-1086 \"Config BRVN Evaps #7\" line 25", "the entry goes to each Brevane controller of the selected circuit; this site's circuit has none, refused with \"Operation Failed\""},
    {"01-1086 \"Config BRVN Evaps #7\" line 30", "the entry goes to each Brevane controller of the selected circuit; this site's circuit has none, refused with \"Operation Failed\""},
    {"01-1086 \"Config BRVN Evaps #7\" line 35", "the entry goes to each Brevane controller of the selected circuit; this site's circuit has none, refused with \"Operation Failed\""},
    {"01-1086 \"Config BRVN Evaps #7\" line 40", "the entry goes to each Brevane controller of the selected circuit; this site's circuit has none, refused with \"Operation Failed\""},
    {"01-1086 \"Config BRVN Evaps #7\" line 45", "the entry goes to each Brevane controller of the selected circuit; this site's circuit has none, refused with \"Operation Failed\""},
    {"01-1086 \"Config BRVN Evaps #7\" line 50", "the entry goes to each Brevane controller of the selected circuit; this site's circuit has none, refused with \"Operation Failed\""},
    {"01-1086 \"Config BRVN Evaps #7\" line 55", "the entry goes to each Brevane controller of the selected circuit; this site's circuit has none, refused with \"Operation Failed\""},
    {"01-1086 \"Config BRVN Evaps #7\" line 60", "the entry goes to each Brevane controller of the selected circuit; this site's circuit has none, refused with \"Operation Failed\""},
    {"01-1086 \"Config BRVN Evaps #7\" line 65", "the entry goes to each Brevane controller of the selected circuit; this site's circuit has none, refused with \"Operation Failed\""},
    {"01-1086 \"Config BRVN Evaps #7\" line 11", "the entry goes to each Brevane controller of the selected circuit; this site's circuit has none, refused with \"Operation Failed\""},
    {"01-1086 \"Config BRVN Evaps #7\" line 13", "the entry goes to each Brevane controller of the selected circuit; this site's circuit has none, refused with \"Operation Failed\""},
    {"01-1086 \"Config BRVN Evaps #7\" line 16", "the entry goes to each Brevane controller of the selected circuit; this site's circuit has none, refused with \"Operation Failed\""},
    {"01-1086 \"Config BRVN Evaps #7\" line 18", "the entry goes to each Brevane controller of the selected circuit; this site's circuit has none, refused with \"Operation Failed\""},
    {"01-1086 \"Config BRVN Evaps #7\" line 21", "the entry goes to each Brevane controller of the selected circuit; this site's circuit has none, refused with \"Operation Failed\""},
    {"01-1086 \"Config BRVN Evaps #7\" line 23", "the entry goes to each Brevane controller of the selected circuit; this site's circuit has none, refused with \"Operation Failed\""},
    {"01-1086 \"Config BRVN Evaps #7\" line 26", "the entry goes to each Brevane controller of the selected circuit; this site's circuit has none, refused with \"Operation Failed\""},
    {"01-1086 \"Config BRVN Evaps #7\" line 31", "the entry goes to each Brevane controller of the selected circuit; this site's circuit has none, refused with \"Operation Failed\""},
    {"01-1086 \"Config BRVN Evaps #7\" line 36", "the entry goes to each Brevane controller of the selected circuit; this site's circuit has none, refused with \"Operation Failed\""},
    {"01-1086 \"Config BRVN Evaps #7\" line 41", "the entry goes to each Brevane controller of the selected circuit; this site's circuit has none, refused with \"Operation Failed\""},
    {"01-1086 \"Config BRVN Evaps #7\" line 46", "the entry goes to each Brevane controller of the selected circuit; this site's circuit has none, refused with \"Operation Failed\""},
    {"01-1086 \"Config BRVN Evaps #7\" line 51", "the entry goes to each Brevane controller of the selected circuit; this site's circuit has none, refused with \"Operation Failed\""},
    {"01-1086 \"Config BRVN Evaps #7\" line 56", "the entry goes to each Brevane controller of the selected circuit; this site's circuit has none, refused with \"Operation Failed\""},
    {"01-1086 \"Config BRVN Evaps #7\" line 6", "the entry goes to each Brevane controller of the selected circuit; this site's circuit has none, refused with \"Operation Failed\""},
    {"01-1086 \"Config BRVN Evaps #7\" line 61", "the entry goes to each Brevane controller of the selected circuit; this site's circuit has none, refused with \"Operation Failed\""},
    {"01-1086 \"Config BRVN Evaps #7\" line 66", "the entry goes to each Brevane controller of the selected circuit; this site's circuit has none, refused with \"Operation Failed\""},
    {"01-1086 \"Config BRVN Evaps #7\" line 8", "the entry goes to each Brevane controller of the selected circuit; this site's circuit has none, refused with \"Operation Failed\""},
};

const line_dialog* Listed(const line_dialog* table, size_t n, const std::string& line)
{
    for (size_t k = 0; k < n; ++k)
        if (line == table[k].line) return &table[k];
    return nullptr;
}

bool Allowed(const std::string& line, const char* name)
{
    for (const line_writes& w : hook_writes) {
        if (line != w.line) continue;
        std::string also = std::string(" ") + w.also + " ";
        size_t at = 0;
        while ((at = also.find(' ', at)) != std::string::npos && at + 1 < also.size()) {
            const size_t next = also.find(' ', at + 1);
            const std::string word = also.substr(at + 1, next - at - 1);
            if (word == name || (word.back() == '_' && std::strncmp(name, word.c_str(), word.size()) == 0)) return true;
            at = next;
        }
    }
    return false;
}

class ValueSweep : public screen_sweep::Screen_sweep {
protected:
    // The unit's own address follows its parameter through a change hook; restoring the
    // image after each line does not run the hook, so the address is put back at the end.
    int saved_38_addr = 0;
    void SetUp() override
    {
        saved_38_addr = this_38_addr;
        Screen_sweep::SetUp();
        Build_site();
    }
    void TearDown() override
    {
        Screen_sweep::TearDown();
        this_38_addr = saved_38_addr;
    }

    // A site of two and more of each kind of equipment; the counts run the hooks that allocate
    // the board points, so that the points of later kinds sit on board points above their
    // entries.
    void Build_site()
    {
        Build_racks();
        // Each group is given its circuits as the circuit count's line gives them, the
        // selected group three, so that its second circuit exists.
        for (int sg = 1; sg <= 4; ++sg) ASSERT_EQ(Db_putval(sg == 2 ? 3 : 2, rfct_num_of_circuits, sg), AOK) << sg;
        const std::pair<uint16_t, int> counts[] = {
            {miso_num_of_si, 3},          {miso_num_of_oi, 2},       {miso_num_of_vo, 2},
            {hvac_num_of_ahu, 2},         {lite_num_of_zones, 3},    {lite_num_of_panels, 2},
            {emon_num_of_meters, 2},      {glob_leak_number_of_detectors, 2},
            {movr_number_of_overrides, 2}, {hist_num_of_ldps, 3},
        };
        for (const auto& [pnum, n] : counts) Db_putval(n, pnum);
        // The selected air handler is a local unit of the kind (control method 0) whose Cooling
        // Settings give each stage's target a line, with every stage its settings screens show:
        // six cooling stages, four heat-reclaim stages and six dehumidification stages by its
        // cooling stages, so that the line of each stage's own setting is there to be changed.
        const std::pair<uint16_t, int> stages[] = {
            {hvac_cntl_mthd, 0}, {hvcl_num_of_cool_stages, 6}, {hvht_num_of_htrm_stages, 4}, {hvdh_type, 1}, {hvdh_num_stages, 6},
        };
        for (const auto& [pnum, n] : stages) ASSERT_EQ(Db_putval(n, pnum, 2), AOK) << pnum;
        // Its heat-reclaim targets stand below every cooling target the sweep types (a rooftop
        // line takes a typed 2 as 0.2), so that a cooling target typed does not overlap them and
        // bring the overlap warning.
        for (int k = 1; k <= 4; ++k) ASSERT_EQ(Db_putfval(-10.0f, hvht_target, 2, k), AOK) << k;
        // The second variable output is controlled by the first sensor input, so that its limits
        // have units to be entered in.
        uint8_t sensors[256] = {};  // a count, then the board points
        ASSERT_EQ(Db_getbp(sensors, 2, nullptr, ""), 0);
        ASSERT_GE(sensors[0], 1);
        ASSERT_EQ(Db_putval(sensors[1], mis_vo_si_control_point, 2), AOK);
        // The selected circuit has subcooler 3, and is watched by leak detector 2, which monitors
        // its zone 3 only.
        ASSERT_EQ(Db_putval(3, rfct_subc_index, 2, 2), AOK);
        ASSERT_EQ(Db_putval(2, rfct_leak_monitor, 2, 2), AOK);
        ASSERT_EQ(Db_putval(1, glob_leak_monitor_zone, 2, 3), AOK);
        // The points whose board address the address lines of the selected group and rack show:
        // the group's suction pressure sensor (its control sensor is the pressure) and the
        // cooling tower's fan, proof and sump sensor. A line whose reference names no point shows
        // a free slot, which takes no keys.
        for (const auto& [ref, entry] : {std::pair<uint16_t, int>{rfsg_sctn_psi, 2}, {rfcd_wcc_tower_fan, selected_rack},
                                         {rfcd_wcc_tower_fan_proof, selected_rack}, {rfcd_wcc_tower_sump_temp, selected_rack}})
            ASSERT_EQ(Db_putval(BP_ALLOCATE, ref, entry), AOK) << ref;
        // The compressors of the selected group are proven by an on/off input each, whose address
        // the proof lines show.
        ASSERT_EQ(Db_putval(1, rfcp_proof_type, 2), AOK);
        // The second air handler's rooftop lines write to its controller. Its first sensor input
        // reads the return air, so that its state may be set configured or received, and its
        // remote set-point adjust is on (reading its potentiometer), so that the adjust's lines
        // show.
        Give_rooftop_controller(2, 3, 7);
        ASSERT_EQ(Db_putval(1, rtc_si1_type_cfg, 2), AOK);
        ASSERT_EQ(Db_putval(1, rtc_target_adjust_enable, 2), AOK);
        ASSERT_EQ(Run("advance 2\n"), 0);
    }
    // Two racks, in slots 1 and 3, built as a rack is begun: named, then given its suction
    // groups, whose count's hook makes the rack exist, counts it and gives each group the first
    // group slot free. The groups are added in turns, so that rack 1 holds groups 1 and 3 and
    // rack 3 groups 2 and 4: the second rack of the list (slot 3) and its first group (slot 2)
    // are selected, and neither slot is its list row.
    void Build_racks()
    {
        ASSERT_EQ(Db_puts("A", refr_racks_id, 1), AOK);
        ASSERT_EQ(Db_puts("B", refr_racks_id, selected_rack), AOK);
        for (int groups = 1; groups <= 2; ++groups)
            for (int rk : {1, selected_rack}) ASSERT_EQ(Db_putval(groups, refr_num_of_sctn_grps_per_rack, rk), AOK) << rk;
        ASSERT_EQ(Db_getval(refr_num_of_racks), 2);
        ASSERT_EQ(Db_getval(refr_num_of_sctn_groups), 4);
        ASSERT_EQ(Db_getval(refr_sctn_grp_index, selected_rack, 1), 2);
        // The selected group keeps the low-side mark of a two-stage control since turned off
        // (turning it off leaves the mark), so that the low side's shutdown lines show beside
        // the lines of a single-stage rack.
        ASSERT_EQ(Db_putval(1, rfsg_low_side, 2), AOK);
    }
    static constexpr int selected_rack = 3;
    // The second entry of every list selected, as the menus leave it after choosing it; the
    // racks' list holds the racks that exist, whose second is slot 3, and group 2 is its first.
    static void Select_second()
    {
        for (int d = 1; d < DIM_TABLE_SIZE; ++d) cur_dim.index[d] = 2;
        cur_dim.index[DIM_RK] = selected_rack;
    }

    // The text of field i on the LCD.
    std::string Cells(int i)
    {
        const screen_field& f = v_fld[i];
        const std::string row = Row(f.row);
        if (f.column >= row.size()) return "";
        return row.substr(f.column, f.width);
    }

    // The elements outside the view whose bytes differ from the image taken.
    std::set<element> Changed_elements(const std::vector<uint8_t>& before)
    {
        std::set<element> out;
        for (size_t b = 0; b < sizeof db_image; ++b) {
            if (db_image[b] == before[b] || view[b] || owner[b] == 0 || owner[b] == quik_prc) continue;
            const int pidx = Db_pidx(owner[b]);
            if (pidx < 0 || Audit_param(Pdef_name(pidx)) || Clock_param(Pdef_name(pidx))) continue;
            const pdef_rec& d = pdef[pidx];
            const size_t from = size_t(d.value - db_image);
            out.insert({owner[b], uint32_t((b - from) / std::max<size_t>(1, d.esize))});
        }
        return out;
    }
    // Writes the bytes of element e from image from into the database image.
    static void Copy_element(const element& e, const std::vector<uint8_t>& from)
    {
        const pdef_rec& d = pdef[Db_pidx(e.pnum)];
        const size_t at = size_t(d.value - db_image) + size_t(e.index) * d.esize;
        std::memcpy(db_image + at, from.data() + at, d.esize);
    }
    static std::string Element_name(const element& e)
    {
        return std::string(Pdef_name(Db_pidx(e.pnum))) + "[" + std::to_string(e.index + 1) + "]";
    }

    // The board point of line i when the line shows an entry of the point list the screen's
    // entry builds (a value of the point, or the address of a node of the list), else 0.
    static int List_point(int i)
    {
        char get[64] = "";
        Moi_to_name(get, v_fld[i].gef);
        if (std::strcmp(get, "GEF_Get_bp_fld") != 0 && std::strcmp(get, "GEF_Get_octl_addr_via_list_mmi_bp") != 0)
            return 0;
        Set_global_v_fld(&v_fld[i]);
        const int k = Line_item();
        return k > 0 && k <= Db_getval(list_mmi_bp, 1) ? int(Db_getval(list_mmi_bp, k + 1)) : 0;
    }
    // The line of place p, shown again, that shows what line i showed: line i itself, or for a
    // point list, which comes sorted by address, tag and name, the line of the same column
    // whose entry is now the same point (a new name may move its point in the list).
    int Same_line(const place& p, int i, int point)
    {
        if (point == 0 || List_point(i) == point) return i;
        const auto [first, end] = Lines(p);
        for (int j = first; j < end; ++j)
            if (v_fld[j].column == v_fld[i].column && v_fld[j].pnum == v_fld[i].pnum && List_point(j) == point)
                return j;
        return i;
    }

    // An address line and a point-number line show and take the address of a point. What the
    // sweep puts back after a line is the image; the point references and the tables of who
    // holds which address are kept in the working area and follow the image only when rebuilt.
    // A point an earlier line freed (a tower fan whose speed became variable, a suction sensor
    // whose group came to control by temperature) is owned again in the image but named by no
    // reference, and an address an earlier line gave is held in those tables by nobody. Before
    // such a line the address tables are built again from the image, and the line's own
    // reference is made to name again the point the ownership tables give it; every other
    // reference stays as it was. A point-number line of a reference (a compressor's proof input)
    // has that reference named again the same way.
    static bool Work_area_reference(uint16_t pnum)
    {
        const int pidx = Db_pidx(pnum);
        if (pidx < 0) return false;
        const pdef_rec& d = pdef[pidx];
        return d.obj_class == OBJ_POINT_REF && d.value >= db_work_area && d.value < db_work_area + sizeof db_work_area;
    }
    static void Points_as_the_image_has_them(const screen_field& f)
    {
        if (Db_pidx(f.pnum) < 0) return;
        const bool address_line = f.type == FT_BD && f.b == 0 && Work_area_reference(f.pnum);
        const bool number_line = f.pnum >= dbsy_digi_oi_bdpt_num && f.pnum <= dbsy_octl_gn_bdpt_num;
        if (!address_line && !number_line) return;
        const uint16_t ref = address_line ? f.pnum : (f.b != 0 && Work_area_reference(f.b) ? f.b : 0);
        const std::vector<uint8_t> image(db_image, db_image + sizeof db_image);
        Db_rebuild_bp_lists();
        if (ref != 0) {
            const pdef_rec& d = pdef[Db_pidx(ref)];
            const std::vector<uint8_t> kept(db_work_area, db_work_area + sizeof db_work_area);
            Db_build_point_names(0);
            const size_t from = size_t(d.value - db_work_area);
            const size_t to = std::min(sizeof db_work_area, from + size_t(std::max<int32_t>(0, Db_pinfo(12, ref))));
            for (size_t b = 0; b < sizeof db_work_area; ++b)
                if (b < from || b >= to) db_work_area[b] = kept[b];
        }
        std::memcpy(db_image, image.data(), sizeof db_image);
    }

    // Shows place p as the supervisor with the second entries selected, cursor on line i.
    bool Show_at(const place& p, int i)
    {
        Select_second();
        if (!Show(p, 0)) return false;
        // Leak SI Points opens with the note on the detector pairs, which a digit key closes.
        if (p.screen == SCN_LEAK_BDPT_SI && draw_messagebox) Run("text 0\n");
        Points_as_the_image_has_them(v_fld[i]);
        Set_cursor_field(uint8_t(i));
        // The fields are painted again, as after a key that moves the cursor, so that the
        // editor starts from this line's value and not from the line the cursor stood on.
        Raise_refresh_mode(REFRESH_ALL);
        Refresh_screen();
        // The line's own list action, which a key that brings the cursor to the line runs: it
        // registers the entries the line's list offers.
        Call_arf(v_fld[i].arf);
        return Applies(i);
    }

    // A line that was changed, with what its change wrote and what it then showed.
    struct swept_line {
        std::string where;
        place p;
        int field;
        int point;
        std::string shown;
        std::vector<std::pair<element, std::vector<uint8_t>>> values;
    };
    static std::vector<std::pair<element, std::vector<uint8_t>>> Values(const std::set<element>& changed)
    {
        std::vector<std::pair<element, std::vector<uint8_t>>> out;
        for (const element& e : changed) {
            const pdef_rec& d = pdef[Db_pidx(e.pnum)];
            const uint8_t* at = d.value + size_t(e.index) * d.esize;
            out.push_back({e, std::vector<uint8_t>(at, at + d.esize)});
        }
        return out;
    }

    // SAVERAM as the console and the menu run it, then the end of this run and a start of a
    // new one in the same data folder: nothing of the database is left in memory, and the
    // program's own start-up load restores the image before the kernel starts.
    void Save_and_restart()
    {
        Shell_services s = Shell();
        Install_snapshot_services(&s);
        Install_shell_services(s);
        ASSERT_TRUE(Save_database_image());
        End_dialog();
        History_clear();
        Reset_task_table();
        Init_timer_slots();
        Rtim_reset();
        Init_buffer_statistics();
        ok_to_access_db = false;
        std::memset(db_image, 0, sizeof db_image);
        std::memset(db_work_area, 0, sizeof db_work_area);
        // A controller started with no command line: unit 0 until its database says otherwise.
        shell_cmdline[0] = 0;
        ParseCommandLineMode();
        platform::Loop_init(platform::Clock_mode::virtual_time, platform::Local_seconds() + 60);
        Prepare_firmware(image.data(), 2);
        ASSERT_TRUE(Restore_database_image());
        Kernel_start();
        ASSERT_EQ(Run("advance 5\n"), 0) << "the start phases of the user interface";
        Db_putval(1, syst_bufstats_enable_pc);
    }

    // Restarts with the values of the given lines over the site, and the lines of them that
    // do not show their value then, each with what it showed.
    std::vector<std::pair<const swept_line*, std::string>> Restart_with(const std::vector<uint8_t>& site,
                                                                        const std::vector<const swept_line*>& lines)
    {
        std::memcpy(db_image, site.data(), sizeof db_image);
        for (const swept_line* l : lines)
            for (const auto& [e, bytes] : l->values) {
                const pdef_rec& d = pdef[Db_pidx(e.pnum)];
                std::memcpy(d.value + size_t(e.index) * d.esize, bytes.data(), bytes.size());
            }
        Save_and_restart();
        std::vector<std::pair<const swept_line*, std::string>> wrong;
        for (const swept_line* l : lines) {
            if (!Show_at(l->p, l->field)) {
                wrong.push_back({l, "(the line is not shown)"});
                continue;
            }
            const std::string now = Cells(Same_line(l->p, l->field, l->point));
            if (now != l->shown) wrong.push_back({l, now});

        }
        return wrong;
    }
};

// The keys that try a new value on a line of the given type, one attempt a row.
std::vector<std::string> Attempts(const screen_field& f)
{
    switch (f.type) {
    case FT_LI:
    case FT_DY:
    case FT_ON:
        return {"key +/-\nkey Enter\n", "key +/-\nkey +/-\nkey Enter\n", "key +/-\nkey Down\nkey Enter\n",
                "key +/-\nkey Up\nkey Enter\n"};
    case FT_ST:
        return {"text QX\nkey Enter\n"};
    case FT_TI:
    case FT_DU:
        return {"text 1234\nkey Enter\n", "text 0215\nkey Enter\n"};
    default:
        break;
    }
    // The last, for a line whose value must stay above another (a leak alarm's cut-in above its
    // cutout, in parts per million).
    std::vector<std::string> keys = {"text 2\nkey Enter\n", "text 3\nkey Enter\n", "text 1\nkey Enter\n",
                                     "text 25\nkey Enter\n", "text 0\nkey Enter\n", "text 5000\nkey Enter\n"};
    // A board address in whole that no point of the site holds: node 34, module 2, channel 1 in
    // the I/O module form the address editor starts in; as a stored point number, board 7,
    // channel 7 of the board form.
    if (f.type == FT_BD) keys.push_back("text 3421\nkey Enter\n");
    if (f.pnum >= dbsy_digi_oi_bdpt_num && f.pnum <= dbsy_octl_gn_bdpt_num) keys.push_back("text 907\nkey Enter\n");
    return keys;
}

TEST_F(ValueSweep, EveryEditableLineShowsAndChangesItsOwnElement)
{
    std::vector<std::string> faults;
    // The lines no attempt changed, with their put and field type.
    std::map<std::string, std::string> skipped;
    std::map<std::string, int> commands;
    std::set<std::string> swept;
    int checked = 0;
    std::vector<uint8_t> before(sizeof db_image), after(sizeof db_image);
    // The site as built, which the restart starts from, and each line as changed.
    const std::vector<uint8_t> site(db_image, db_image + sizeof db_image);
    std::vector<swept_line> changed_lines;
    // A rooftop or case controller's readings (the wk parameters, kept in the working area
    // apart from the image) are put back after each line too, so that what one line wrote there
    // is not what the next line shows before its own change.
    std::vector<uint8_t> readings(sizeof db_work_area);
    const auto Keep_readings = [&] { std::memcpy(readings.data(), db_work_area, sizeof db_work_area); };
    const auto Put_back_readings = [&] {
        for (int pidx = 0; pidx < PARAM_COUNT; ++pidx) {
            const pdef_rec& d = pdef[pidx];
            if (std::strncmp(Pdef_name(pidx), "wk", 2) != 0 || d.value < db_work_area ||
                d.value >= db_work_area + sizeof db_work_area)
                continue;
            const size_t at = size_t(d.value - db_work_area);
            const size_t n = std::min(sizeof db_work_area - at, size_t(std::max<int32_t>(0, Db_pinfo(12, d.pnum))));
            std::memcpy(db_work_area + at, readings.data() + at, n);
        }
        Forget_node_stores();
    };
    for (const place& p : Places()) {
        if (!Show(p, 0)) continue;
        const auto [first, end] = Lines(p);
        for (int i = first; i < end; ++i) {
            if (v_fld[i].e != 1 || v_fld[i].puf == 0 || Put_reach(v_fld[i].puf, v_fld[i].pnum) != put_reach::changes)
                continue;
            if (!Show_at(p, i)) continue;
            // The line as the screen shows it now: an entry may set a line's parameter and type by
            // what the selection holds (a case sensor's user-defined name), which the earlier
            // line's change may have left otherwise.
            const screen_field f = v_fld[i];
            if (f.e != 1 || f.puf == 0 || Put_reach(f.puf, f.pnum) != put_reach::changes) continue;
            const std::string where = Name(p) + " line " + std::to_string(i - first);
            char put_name[64] = "";
            Moi_to_name(put_name, f.puf);
            if (f.pnum == 0) {
                ++commands[put_name];
                continue;
            }
            const std::string shown = Cells(i);
            bool done = false;
            for (const std::string& keys : Attempts(f)) {
                if (!Show_at(p, i)) break;
                const int point = List_point(i);
                std::memcpy(before.data(), db_image, sizeof db_image);
                Keep_readings();
                const bool confirm = std::find(std::begin(confirmed_with_key_1), std::end(confirmed_with_key_1), where) !=
                                     std::end(confirmed_with_key_1);
                ASSERT_EQ(Run(confirm ? keys + "text 1\n" : keys), 0) << where;
                Refresh_screen();
                const std::set<element> changed = Changed_elements(before);
                // SWEEP_ALL=1 also prints what an attempt that changed nothing left on the line and
                // the message line, for sorting out the lines no attempt changes.
                if (std::getenv("SWEEP_ALL") && changed.empty()) {
                    std::string typed = keys;
                    std::replace(typed.begin(), typed.end(), '\n', ';');
                    std::printf("TRIED %s [%s] shows \"%s\", message \"%s\"\n", where.c_str(), typed.c_str(),
                                Cells(i).c_str(), Message().c_str());
                }
                // Nothing changed, or on a line whose put moves to the page of the value chosen
                // only what the put's rule writes besides the line's own parameter: the attempt
                // chose the value already there.
                const line_dialog* moved = Listed(moves, std::size(moves), where);
                bool own = moved == nullptr && !changed.empty();
                for (const element& e : changed)
                    own = own || e.pnum == f.pnum || !Allowed(where, Pdef_name(Db_pidx(e.pnum)));
                if (!own) {
                    std::memcpy(db_image, before.data(), sizeof db_image);
                    Put_back_readings();
                    continue;
                }
                done = true;
                swept.insert(where);
                std::memcpy(after.data(), db_image, sizeof db_image);
                std::string changed_text;
                for (const element& e : changed) changed_text += " " + Element_name(e);
                if (const line_dialog* o = Listed(opens, std::size(opens), where)) {
                    if (o->dialog != 0 ? !Is_dialog(o->dialog) : !draw_messagebox) {
                        faults.push_back(where + ": opened no warning after" + changed_text);
                        break;
                    }
                    ASSERT_EQ(Run(o->dialog != 0 ? "key Enter\n" : "key Esc\n"), 0) << where;
                    Refresh_screen();
                }
                if (moved != nullptr && current_screen_id == moved->dialog) {
                    Show_at(p, i);
                } else if (!Still_on(p)) {
                    faults.push_back(where + ": left the screen after" + changed_text);
                    break;
                }
                // A line whose condition hangs on the value it edits must not hide itself once
                // changed: the user could not set it back from where it was set.
                if (!Applies(Same_line(p, i, point))) {
                    faults.push_back(where + ": hides itself after" + changed_text);
                    std::memcpy(db_image, before.data(), sizeof db_image);
                    Put_back_readings();
                    break;
                }
                // A point list drawn again comes sorted again: the line of the same point.
                const std::string now = Cells(Same_line(p, i, point));
                if (now == shown) faults.push_back(where + ": still shows \"" + shown + "\" after" + changed_text);
                // One element is the line's; more must be the line's own parameter or what its
                // put or hook is listed to write.
                for (const element& e : changed)
                    if (changed.size() > 1 && e.pnum != f.pnum && !Allowed(where, Pdef_name(Db_pidx(e.pnum))))
                        faults.push_back(where + ": also changed " + Element_name(e));
                // Left and opened again, the screen shows it.
                Show_at(p, i);
                if (Cells(Same_line(p, i, point)) != now)
                    faults.push_back(where + ": opened again shows \"" + Cells(Same_line(p, i, point)) + "\" where \"" +
                                     now + "\" is due");
                // The changed elements alone, over the image as it was: the line must show the
                // new value.
                std::memcpy(db_image, before.data(), sizeof db_image);
                for (const element& e : changed) Copy_element(e, after);
                Show_at(p, i);
                const std::string alone = Cells(Same_line(p, i, point));
                if (alone != now)
                    faults.push_back(where + ": shows \"" + alone + "\" with" + changed_text + " where \"" + now +
                                     "\" is due");
                if (alone == now) changed_lines.push_back({where, p, i, point, now, Values(changed)});
                std::memcpy(db_image, before.data(), sizeof db_image);
                Put_back_readings();
                ++checked;
                break;
            }
            if (!done) skipped[where] = std::string(put_name) + ", type " + std::to_string(f.type);
            std::memcpy(db_image, before.data(), sizeof db_image);
        }
    }
    // The restart. The lines go in batches of lines that change no element in common, each
    // batch saved and started from once; a line that does not show its value after its batch's
    // start is tried again alone, so that no other line's value stands in its way.
    std::vector<std::vector<const swept_line*>> batches;
    std::vector<std::set<element>> batch_elements;
    for (const swept_line& l : changed_lines) {
        size_t b = 0;
        for (; b < batches.size(); ++b) {
            bool clash = false;
            for (const auto& [e, bytes] : l.values) clash = clash || batch_elements[b].count(e) != 0;
            if (!clash) break;
        }
        if (b == batches.size()) {
            batches.emplace_back();
            batch_elements.emplace_back();
        }
        batches[b].push_back(&l);
        for (const auto& [e, bytes] : l.values) batch_elements[b].insert(e);
    }
    std::map<std::string, std::string> reset_at_start;
    int restarts = 0;
    for (const auto& batch : batches) {
        ++restarts;
        for (const auto& [l, seen] : Restart_with(site, batch)) {
            ++restarts;
            for (const auto& [alone, shown] : Restart_with(site, {l})) {
                std::string changed_text;
                for (const auto& [e, bytes] : alone->values) changed_text += " " + Element_name(e);
                reset_at_start[alone->where] = "after a restart with" + changed_text + " shows \"" + shown +
                                               "\" where \"" + alone->shown + "\" is due";
            }
        }
    }
    for (const auto& [line, seen] : reset_at_start) {
        bool listed = false;
        for (const start_rule& r : start_rules) listed = listed || line == r.line;
        for (const start_rule& r : restart_faults) listed = listed || line == r.line;
        EXPECT_TRUE(listed) << line << ": " << seen;
        if (std::getenv("SWEEP_ALL")) std::printf("RESTART %s: %s\n", line.c_str(), seen.c_str());
    }
    for (const start_rule& r : start_rules)
        EXPECT_TRUE(reset_at_start.count(r.line)) << r.line << " is listed as set again at a start but keeps its value: take it off the list";
    for (const start_rule& r : restart_faults)
        EXPECT_TRUE(reset_at_start.count(r.line)) << r.line << " is listed as wanting after a restart but passes: take it off the list";

    std::set<std::string> faulty;
    for (const std::string& fault : faults) {
        const std::string line = fault.substr(0, fault.find(": "));
        faulty.insert(line);
        bool listed = false;
        for (const known_fault& k : known_faults) listed = listed || line == k.line;
        EXPECT_TRUE(listed) << fault;
        // SWEEP_ALL=1 prints every fault seen, listed or not, for sorting them out.
        if (std::getenv("SWEEP_ALL")) std::printf("FAULT %s\n", fault.c_str());
    }
    for (const known_fault& k : known_faults)
        EXPECT_TRUE(faulty.count(k.line)) << k.line << " is listed as wanting but passes: take it off the list";
    for (const line_writes& w : hook_writes)
        EXPECT_TRUE(swept.count(w.line)) << w.line << " is listed but was not swept";
    // The lines without a parameter of their own run their put on Enter; they are named for the
    // record. The lines no attempt changed must be the ones listed.
    for (const auto& [name, n] : commands) std::printf("command line: %s (%d)\n", name.c_str(), n);
    for (const auto& [line, put] : skipped) {
        bool listed = false;
        for (const unchanged_line& u : unchanged) listed = listed || line == u.line;
        EXPECT_TRUE(listed) << line << " (" << put << ") is changed by no attempt";
    }
    for (const unchanged_line& u : unchanged)
        EXPECT_TRUE(skipped.count(u.line)) << u.line << " is listed as changed by no attempt but was changed (or is no longer an editable line): take it off the list";
    std::printf("%d lines checked, %zu of them after %d restarts\n", checked, changed_lines.size(), restarts);
}

}  // namespace

}  // namespace value_sweep_test_file
