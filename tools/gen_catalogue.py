#!/usr/bin/env python3
"""Generates the parameter definition table from the parameter catalogue.

Reads  Database/catalogue/catalogue.tsv   one row per parameter, in PNUM order
       Database/catalogue/dimensions.tsv  the dimension table, ids 0 to 206
Writes Database/catalogue/catalogue_table.cpp  the definition table `pdef`, its name pool, the
                                               dimension table, `pnum_index_table` and the two
                                               value areas the records point into
       Database/catalogue/catalogue.h          the dimension ids and the sizes of the value areas
       Database/pnum.h                          the PNUM of every parameter by name

Catalogue columns: pnum, name, storage (byte word float sword long text raw), size (bytes per
element), dims (dimension names, first dimension first, comma-separated; empty for a scalar),
kind and scope (the two class letters), format (data-format name), min, max and default (in
storage units: float parameters in tenths; text and raw limits per byte, default the fill byte),
obj_class, point_type, point_class (255 for none), choices (the choice texts, kept as data),
change_hook, read_hook, name_func, default_func (function names, empty for none), source (which
of kind, scope, format, min, max and default are stated facts, and the rule of
tools/catalogue_rules.py that chose each of the others).

A function named in the catalogue is linked into the table only once it exists: add its name to
LINKED below when it is built. Until then its slot is empty.

Layout of the value areas: parameters of kind R lie in the working area, all others in the
stored image after its 256-byte header. In each area the parameters follow one another in
definition order; a numeric array starts at the next offset that is a multiple of its element
size, a text or raw array directly after its predecessor.

Run from the repository root: python3 tools/gen_catalogue.py
"""

import csv
import os
import sys

LINKED = set()
# The default functions, built in Database/defaults.cpp.
LINKED |= {
    'Parm_offset_default', 'Parm_count_default', 'Refr_accum_small_diff_default',
    'Refr_accum_small_adj_default', 'Refr_accum_medium_diff_default',
    'Refr_accum_medium_adj_default', 'Refr_accum_large_diff_default',
    'Refr_accum_large_adj_default', 'Refr_suct_dewpt_default', 'Rfsg_edited_name_default',
    'Rfcd_split_name_default', 'Hvcd_stage_sp_default', 'Hvac_ct_nvostatus_default',
    'Hvac_ct_nvotemps_default', 'Hvac_ct_nvochanvals_default', 'Hvac_ct_nvocfgresp_default',
    'Hvac_ct_occupied_setpoint_default', 'Hvac_ct_unoccupied_setpoint_default',
    'Hvac_ct_lockout_setpoint_default', 'Lite_cutler_breaker_timing_default',
    'Octl_rtc_current_value3_default', 'Octl_rtc_current_value2_default',
    'Octl_rtc_current_value_default', 'Octl_dc_status_default', 'Octl_dc_system_temps_default',
    'Octl_dc_input_val1_default', 'Octl_dc_input_val2_default', 'Octl_dc_status_out_default',
    'Octl_dm_update_value_default', 'Octl_dm_current_value_default', 'Parm_number_default',
    'Parm_dim1_default', 'Parm_dim2_default', 'Parm_dim3_default', 'Parm_dtype_default',
    'Parm_esize_default', 'Quik_prl_default', 'Quik_new_db_time_default',
    'Quik_38_neuron_id_default', 'Quik_s38_fname8_default', 'Syst_pvcs_revision_default',
    'Syst_mmiunits_pres_default', 'Syst_mmiunits_temp_default', 'Syst_mmiunits_time_default',
    'Syst_mmiunits_date_default', 'Syst_38_cpu_type_default', 'Syst_uconn_info_default',
    'Syst_num_of_qrc38s_default', 'Syst_address_of_qrc38_default',
    'Syst_database_clear_date_default', 'Syst_acct_codes_default', 'Syst_connect_origin_default',
    'Syst_si_current_value_deadband_default', 'Syst_io_network_status_default',
    'Syst_comm_timeout_std_default', 'Rese_reset_count_default', 'Erro_clear_date_default',
    'Comm_init_string_default', 'Comm_phone_dial_command_default', 'Audt_is_here_default',
    'Audt_lang_enabl_default', 'Cal_formula_line_default', 'Mis_conv_name_default',
    'Acfg_relay_delay_default',
}

# The instance-name functions, built in Database/hooks/name_functions.cpp: every name function
# the catalogue names.
LINKED |= {
    'Acfg_annun_relay_name', 'Dlim_coupling_switch_name', 'Dlim_emergency_switch_name',
    'Emon_addr_name', 'Emon_pulse_input_name', 'Emon_uwj_kw_input_name',
    'Glob_calculated_dewpoint_name', 'Glob_dewpoint_sensor_name', 'Glob_inside_humidity_name',
    'Glob_leak_alarm_relay_name', 'Glob_leak_detect_name', 'Glob_leak_shunt_relay_name',
    'Glob_leak_sys_error_name', 'Glob_leak_yoko_ppm_name', 'Glob_leak_yoko_zone_name',
    'Glob_leak_zone_ppm_name', 'Glob_oab_board_name', 'Glob_oab_enable_oi_name',
    'Glob_outside_air_temp_name', 'Hvac_bypass_damper_name', 'Hvac_calc_cool_temp_name',
    'Hvac_calc_heat_temp_name', 'Hvac_cond_out_name', 'Hvac_ct_addr_name',
    'Hvac_discharge_air_hum_name', 'Hvac_discharge_air_temp_name', 'Hvac_entering_air_hum_name',
    'Hvac_entering_air_temp_name', 'Hvac_mntr_fire_name', 'Hvac_mntr_phloss_real_point_name',
    'Hvac_mntr_smoke_name', 'Hvac_nsetbk_override_name', 'Hvac_outside_damper_name',
    'Hvac_return_air_snsr_name', 'Hvac_status_name', 'Hvac_supply_air_snsr_name',
    'Hvac_unit_name_name', 'Hvac_zone_temp_name', 'Hvcl_coil_temp_name',
    'Hvcl_cool_stages_inp_name', 'Hvcl_cool_stages_outp_name', 'Hvcl_frzprot_stat_name',
    'Hvcl_liq_temp_name', 'Hvcr_addr_name', 'Hvdh_calculated_dewpoint_name',
    'Hvdh_compressor_fault_name', 'Hvdh_desiccant_fault_name', 'Hvdh_inp_name', 'Hvdh_outp_name',
    'Hvdh_outside_dewpoint_name', 'Hvdh_outside_humidity_name', 'Hvdm_outside_damper_name',
    'Hvdm_outside_damper_proof_name', 'Hvfn_hi_speed_inp_name', 'Hvfn_hi_speed_name',
    'Hvfn_inp_name', 'Hvfn_inv_bypass_name', 'Hvfn_inv_fault_name', 'Hvfn_inv_proof_name',
    'Hvfn_inv_reset_name', 'Hvfn_inv_run_name', 'Hvfn_inv_speed_name', 'Hvfn_inv_vfx_name',
    'Hvfn_lo_speed_inp_name', 'Hvfn_lo_speed_name', 'Hvfn_outp_name', 'Hvgn_addr_name',
    'Hvht_aux_heat_inp_name', 'Hvht_aux_heat_stages_name', 'Hvht_gas_valve_name',
    'Hvht_gas_valve_vo_name', 'Hvht_htrm_inp_name', 'Hvht_htrm_stages_name',
    'Lite_burglar_override_name', 'Lite_ch_addr_name', 'Lite_dimmer_feedbk_name',
    'Lite_dimmer_name', 'Lite_fire_override_name', 'Lite_inside_photo_name',
    'Lite_outside_photo_name', 'Lite_panel_addr_name', 'Lite_shared_photo_name',
    'Lite_skylight_photo_name', 'Lite_switch_override_name', 'Lite_zone_relays_name',
    'Lite_zone_status_hist_name', 'Lite_zone_status_name', 'Mis_oi_name', 'Mis_ro_name',
    'Mis_si_name', 'Mis_vo_name', 'Movr_oi_index_name', 'Octl_generic_oi_bdpt_name',
    'Octl_generic_si_bdpt_name', 'Rail_dewpoint_name', 'Rail_heat_relay_name',
    'Rail_humidity_name', 'Rail_temperature_name', 'Refr_case_lights_off_name',
    'Refr_case_lights_on_name', 'Rf52_addr_name', 'Rfcd_anlg_evap_flow_name',
    'Rfcd_anlg_evap_sump_lvl_name', 'Rfcd_avg_cond_pres_name', 'Rfcd_avg_cond_temp_name',
    'Rfcd_bleed_valve_name', 'Rfcd_cond_temp_name', 'Rfcd_digi_evap_flow_name',
    'Rfcd_digi_evap_sump_lvl_name', 'Rfcd_dleg_psi_name', 'Rfcd_dleg_temp_name',
    'Rfcd_dsch_psi_name', 'Rfcd_evap_dump_vlv_name', 'Rfcd_evap_fill_vlv_name',
    'Rfcd_evap_louver_ci_sp_name', 'Rfcd_evap_louver_co_sp_name', 'Rfcd_evap_louver_name',
    'Rfcd_evap_pump_ci_sp_name', 'Rfcd_evap_pump_co_sp_name', 'Rfcd_evap_pump_inp_name',
    'Rfcd_evap_pump_outp_name', 'Rfcd_fan_ci_sp_dleg_name', 'Rfcd_fan_ci_sp_name',
    'Rfcd_fan_co_sp_dleg_name', 'Rfcd_fan_co_sp_name', 'Rfcd_fan_inp_name', 'Rfcd_fan_outp_name',
    'Rfcd_inlet_temp_name', 'Rfcd_inv_bypass_name', 'Rfcd_inv_fault_name', 'Rfcd_inv_name',
    'Rfcd_inv_proof_name', 'Rfcd_inv_reset_name', 'Rfcd_inv_run_name', 'Rfcd_sat_dsch_temp_name',
    'Rfcd_split_fan_multi_name', 'Rfcd_split_fan_name', 'Rfcd_split_vlv_multi_name',
    'Rfcd_split_vlv_name', 'Rfcd_spr_valve_name', 'Rfcd_target_dsch_psi_sp_name',
    'Rfcd_target_temp_name', 'Rfcd_vfx_cond_name', 'Rfcd_wcc_pump_ctrl_name',
    'Rfcd_wcc_pump_ctrl_proof_name', 'Rfcd_wcc_temp_valve_name', 'Rfcd_wcc_tower_fan_name',
    'Rfcd_wcc_tower_fan_proof_name', 'Rfcd_wcc_tower_spray_name',
    'Rfcd_wcc_tower_spray_proof_name', 'Rfcd_wcc_tower_sump_temp_name', 'Rfcd_wcc_water_flow_name',
    'Rfcd_wcc_water_in_temp_name', 'Rfcd_wcc_water_out_temp_name', 'Rfcp_bitz_name',
    'Rfcp_bitzer_reset_name', 'Rfcp_ct_name', 'Rfcp_dsch_temp_name', 'Rfcp_inp_name',
    'Rfcp_inv_bypass_name', 'Rfcp_inv_fault_name', 'Rfcp_inv_proof_name', 'Rfcp_inv_reset_name',
    'Rfcp_inv_speed_name', 'Rfcp_oil_fan_ci_sp_name', 'Rfcp_oil_fan_co_sp_name',
    'Rfcp_oil_fan_name', 'Rfcp_oil_fan_temp_name', 'Rfcp_oil_htr_ci_sp_name',
    'Rfcp_oil_htr_co_sp_name', 'Rfcp_oil_htr_name', 'Rfcp_oil_mntr_name', 'Rfcp_oil_psi_name',
    'Rfcp_oil_pump_ci_sp_name', 'Rfcp_oil_pump_co_sp_name', 'Rfcp_oil_pump_name',
    'Rfcp_oil_reset_name', 'Rfcp_oil_sump_temp_name', 'Rfcp_outp_name', 'Rfcp_unld_name',
    'Rfcp_vfx_comp_name', 'Rfct_anlg_antisweat_name', 'Rfct_anlg_defr_term_name',
    'Rfct_antisweat_name', 'Rfct_box_door_name', 'Rfct_case_temp_name', 'Rfct_clean_name',
    'Rfct_current_target_temp_name', 'Rfct_defr_mast_hot_gas_vlv_name', 'Rfct_defr_name',
    'Rfct_defr_term_name', 'Rfct_digi_defr_term_name', 'Rfct_door_position_name',
    'Rfct_dry_bulb_temp_name', 'Rfct_dual_temp_name', 'Rfct_dual_temp_ro_name',
    'Rfct_fan_cntl_name', 'Rfct_inside_dewpoint_name', 'Rfct_leak_horn_relay_name',
    'Rfct_leak_strobe_relay_name', 'Rfct_mlc_case_name', 'Rfct_mlc_circuit_name', 'Rfct_name_name',
    'Rfct_shutdown_circ_name', 'Rfct_target_temp_name', 'Rfct_temp_cntl_name',
    'Rfct_temp_cntl_vo_name', 'Rfdc_addr_name', 'Rfdm_addr_name', 'Rfdm_refrig_valve_name',
    'Rfdm_wl_anlg_name', 'Rfgn_addr_name', 'Rfgn_pack_name', 'Rfhr_global_inp_name',
    'Rfhr_outp_name', 'Rfhr_water_temp_name', 'Rfqm_addr_name', 'Rfrk_digi_shutdown_name',
    'Rfrk_phloss_name', 'Rfsc_outp_name', 'Rfsc_temp_name', 'Rfsg_algo_reference_name',
    'Rfsg_current_capacity_name', 'Rfsg_current_sctn_temp_name', 'Rfsg_despht_in_name',
    'Rfsg_despht_out_name', 'Rfsg_despht_relay_name', 'Rfsg_despht_temp_name',
    'Rfsg_digi_night_setbk_name', 'Rfsg_hot_gas_return_name', 'Rfsg_name_name', 'Rfsg_phloss_name',
    'Rfsg_sctn_psi_name', 'Rfsg_target_psi_name', 'Rfsg_temp_target_name',
    'Rfsu_liq_lvl_anlg_inp_name', 'Rfsu_liq_lvl_digi_inp_name', 'Rfsu_outp_name', 'Rtc_addr_name',
    'Rtc_target_adjust_pot_name',
}

# The read hooks, built with the user interface (Mmi/popup_list.cpp).
LINKED |= {'Generic_value_read_hook'}

# The circuit, case and defrost hooks, built in Database/hooks/circuit_hooks.cpp.
LINKED |= {
    'Rfct_defr_skip_enable_hook', 'Rfct_generate_circuit_relay_hook',
    'Rfct_num_of_circuits_hook', 'Rfct_type_hook', 'Rfct_num_of_sensors_per_circ_hook',
    'Rfct_temp_cntl_enabl_hook', 'Rfct_monitor_door_position_hook', 'Rfct_defr_type_hook',
    'Rfct_defr_dripdown_interval_hook', 'Rfct_defr_term_type_hook',
    'Rfct_defr_num_per_day_hook', 'Rfct_defr_interval_hook', 'Rfct_defr_start_time_hook',
    'Rfct_defr_term_method_hook', 'Rfct_shutdown_oi_type_hook', 'Rfct_dual_temp_ro_needed_hook',
    'Rfct_fixture_type_num_hook', 'Rfct_fixture_name_num_hook', 'Rfct_antisweat_enable_hook',
    'Rfct_edited_name_hook', 'Rfct_dual_temp_enable_hook', 'Rfct_fan_control_enable_hook',
    'Rfct_defr_fans_on_during_def_hook', 'Rfct_defr_fan_delay_cntl_hook',
    'Rfct_defr_strt_fan_ontime_hook', 'Rfct_term_input_each_case_hook',
    'Rfct_term_output_each_case_hook', 'Rfct_dewpoint_method_hook',
    'Rfct_defr_stop_fan_ontemp_hook', 'Rfct_box_door_enable_hook',
    'Rfct_box_door_shutdown_hook', 'Rfct_antisweat_digi_anlg_hook',
    'Rfct_defr_auto_include_drip_hook', 'Rfct_defr_auto_error_hook',
    'Rfct_defr_auto_sched_enable_hook', 'Rfct_defr_auto_sched_max_hook',
    'Rfct_defr_auto_sched_on_circ_hook', 'Rfct_soft_alarm_duration_hook',
    'Rfct_clean_oi_enable_hook', 'Rfct_leak_monitor_hook', 'Rfct_leak_horn_enable_hook',
    'Rfct_leak_strobe_enable_hook',
}

# The case-controller hooks, built in Database/hooks/case_controller_hooks.cpp.
LINKED |= {
    'Rfdm_ro_for_refrig_valve_hook', 'Rfdm_refr_control_type_hook', 'Rfdm_defr_type_hook',
    'Rfdm_num_of_defr_hook', 'Rfdm_defr_term_type_hook', 'Rfdm_coord_defr_hook',
    'Rfdm_num_of_dm_in_circ_hook', 'Rfdm_sensor_channel_hook', 'Rfdm_sensor_type_hook',
    'Rfdm_ref_misc_time_hook', 'Rf52_num_of_qrc521s_in_circ_hook', 'Rf52_defr_cntl_hook',
    'Rf52_defr_coord_defr_sp_hook', 'Rf52_defr_num_per_day_sp_hook',
    'Rf52_defr_duration_sp_hook', 'Rf52_defr_start_time_sp_hook',
    'Rf52_defr_fans_on_during_hook', 'Rf52_defr_dripdown_cntl_hook',
    'Rf52_defr_dripdown_delay_sp_hook', 'Rf52_defr_hot_gas_hook',
    'Rf52_defr_terminate_type_hook', 'Rf52_defr_is_electric_hook', 'Rf52_type_hook',
    'Rf52_valve_type_hook', 'Rf52_tzb_open_during_defrost_hook', 'Rfdc_num_of_dc_in_circ_hook',
    'Rfdc_start_time_hook', 'Rfdc_max_time_hook', 'Rfdc_alarm_delay_hook', 'Hvac_ct_addr_hook',
    'Rfgn_addr_hook', 'Rfgn_num_of_gn_in_circ_hook', 'Rfgn_is_multi_evap_hook',
    'Rfgn_pack_hook', 'Hvgn_addr_hook',
}

# The condenser, subcooler, surge and heat-reclaim hooks, built in Database/hooks/condenser_hooks.cpp.
LINKED |= {
    'Rfcd_avg_cond_type_hook', 'Rfcd_cond_style_hook', 'Rfcd_num_of_fans_hook',
    'Rfcd_air_monitor_fans_hook', 'Rfcd_air_paired_fans_hook', 'Rfcd_cntl_sensor_type_hook',
    'Rfcd_mntr_dleg_temp_sp_hook', 'Rfcd_cntl_mthd_hook', 'Rfcd_inv_cntl_type_hook',
    'Rfcd_air_split_valve_enabl_hook', 'Rfcd_avg_cond_num_hook', 'Rfcd_spr_sensor_type_hook',
    'Rfcd_avg_cond_compare_hook', 'Rfcd_auto_rotate_hook',
    'Rfcd_monitor_inlet_temp_enable_hook', 'Rfcd_split_sensor_hook',
    'Rfcd_clear_inv_bypass_hook', 'Rfcd_fan_style_hook', 'Rfcd_target_mode_hook',
    'Rfcd_split_method_hook', 'Rfcd_enable_zodiriruzoz_hook', 'Rfcd_enable_bleed_hook',
    'Rfcd_enable_bleed_split_hook', 'Rfcd_wcc_ctrl_water_supply_hook',
    'Rfcd_wcc_mntr_water_in_temp_hook', 'Rfcd_wcc_mntr_water_out_temp_hook',
    'Rfcd_wcc_mntr_water_flow_hook', 'Rfcd_wcc_use_alt_pumps_hook',
    'Rfcd_wcc_mntr_dsch_temp_hook', 'Rfcd_evap_louver_cntl_enabl_hook',
    'Rfcd_wcc_ctrl_snsr_type_hook', 'Rfcd_evap_num_of_pumps_hook',
    'Rfcd_evap_dump_vlv_enabl_hook', 'Rfcd_evap_fill_vlv_enabl_hook',
    'Rfcd_evap_sump_lvl_type_hook', 'Rfcd_evap_water_flow_mntr_hook',
    'Rfcd_evap_sump_enable_hook', 'Rfcd_evap_freeze_protect_hook',
    'Rfcd_evap_fan_motor_cnt_hook', 'Rfcd_wcc_ctrl_cooling_tower_hook',
    'Rfcd_wcc_tower_fan_control_hook', 'Rfcd_wcc_ctrl_tower_spray_hook',
    'Rfsc_num_of_valves_hook', 'Rfsu_cntl_enabl_hook', 'Rfsu_mntr_liq_lvl_type_hook',
    'Rfhr_cntl_enabl_hook', 'Rfhr_num_of_stages_hook', 'Rfhr_type_hook',
}

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CATALOGUE = os.path.join(ROOT, 'Database', 'catalogue', 'catalogue.tsv')
DIMENSIONS = os.path.join(ROOT, 'Database', 'catalogue', 'dimensions.tsv')
TABLE_CPP = os.path.join(ROOT, 'Database', 'catalogue', 'catalogue_table.cpp')
TABLE_H = os.path.join(ROOT, 'Database', 'catalogue', 'catalogue.h')
PNUM_H = os.path.join(ROOT, 'Database', 'pnum.h')

PNUM_FIRST, PNUM_LAST = 1000, 9899
IMAGE_HEADER_SIZE = 256
DIM_COUNT = 207

STORAGE = {'byte': 0, 'word': 1, 'float': 2, 'sword': 3, 'long': 4, 'text': 5, 'raw': 6}
# Element sizes each storage type allows.
SIZES = {'byte': (1, 1), 'word': (2, 2), 'float': (2, 4), 'sword': (2, 2), 'long': (4, 4),
         'text': (2, 41), 'raw': (3, 53)}
RANGE = {'byte': (0, 255), 'word': (0, 65535), 'sword': (-32768, 32767),
         'long': (-2**31, 2**31 - 1), 'text': (0, 255), 'raw': (0, 255)}
FORMATS = (['BYTE', 'BPCT', 'BOOL', 'BPIDX', 'BLIST', 'BLISTS', 'b_6', 'b_7', 'b_8', 'b_9',
            'WORD', 'WDURAT', 'WTIME', 'WNMP', 'w_14',
            'FLOAT2', 'F2PCT', 'F2PSI', 'F2DEGF', 'F2DEGFD', 'F2PPM', 'F2VOLT', 'F2AMP', 'F2KW',
            'F2KWH', 'F2HZ', 'F2GPM', 'F2FPS', 'F2PH', 'f2_29',
            'FLOAT4', 'F4KW', 'f4_32', 'f4_33', 'f4_34',
            'SWORD', 'SWPCT', 'SWTIME', 'sw_38', 'sw_39',
            'INT', 'IKWH', 'i_42', 'i_43', 'i_44',
            'STRING', 'NAME', 'i_47', 'i_48', 'i_49',
            'ARRAY'])
KINDS = 'CPVKHR'
SCOPES = 'GLBI'
FUNCTION_COLUMNS = (('change_hook', 'int', 'change hook'), ('read_hook', 'int', 'read hook'),
                    ('name_func', 'void', 'name function'),
                    ('default_func', 'void', 'default function'))


class CatalogueError(Exception):
    pass


def fail(where, text):
    raise CatalogueError(f'{where}: {text}')


def read_tsv(path):
    with open(path, newline='', encoding='utf-8') as f:
        return list(csv.DictReader(f, delimiter='\t', quoting=csv.QUOTE_NONE))


def read_dimensions():
    dims = []
    for n, row in enumerate(read_tsv(DIMENSIONS)):
        where = f'dimensions.tsv row {n + 2}'
        if int(row['id']) != n:
            fail(where, f"id {row['id']} out of order")
        count = int(row['count'])
        if not 0 <= count <= 65535:
            fail(where, f'count {count} out of range')
        name, prefix = row['name'], row['prefix']
        if len(name) > 6 or len(prefix) > 2:
            fail(where, 'name or prefix too long')
        dims.append({'id': n, 'name': name, 'count': count, 'prefix': prefix})
    if len(dims) != DIM_COUNT:
        fail('dimensions.tsv', f'{len(dims)} rows, {DIM_COUNT} expected')
    return dims


def read_catalogue(dims):
    by_name = {d['name']: d for d in dims if d['name']}
    params = []
    names = set()
    last = 0
    for n, row in enumerate(read_tsv(CATALOGUE)):
        where = f"catalogue.tsv row {n + 2} ({row['name']})"
        pnum = int(row['pnum'])
        if not PNUM_FIRST <= pnum <= PNUM_LAST or pnum <= last:
            fail(where, f'PNUM {pnum} out of range or out of order')
        last = pnum
        name = row['name']
        if name in names or not name.islower() or '_' not in name[:6]:
            fail(where, 'name duplicate or without owner prefix')
        names.add(name)
        storage = row['storage']
        if storage not in STORAGE:
            fail(where, f'storage {storage}')
        size = int(row['size'])
        lo, hi = SIZES[storage]
        if not lo <= size <= hi or (storage == 'float' and size == 3):
            fail(where, f'element size {size} for {storage}')
        dim_names = [d for d in row['dims'].split(',') if d]
        if len(dim_names) > 3 or any(d not in by_name for d in dim_names):
            fail(where, f"dimensions {row['dims']}")
        kind, scope = row['kind'], row['scope']
        if len(kind) != 1 or kind not in KINDS or len(scope) != 1 or scope not in SCOPES:
            fail(where, f'class {kind}{scope}')
        fmt = row['format']
        if fmt not in FORMATS:
            fail(where, f'format {fmt}')
        vmin, vmax, vdef = int(row['min']), int(row['max']), int(row['default'])
        if storage == 'float':
            width = (-32768, 32767) if size == 2 else RANGE['long']
        else:
            width = RANGE[storage]
        # The default always passes a write, so only the limits are held to the stored width;
        # a default must still fit the element it fills.
        if not (width[0] <= vmin <= vmax <= width[1]):
            fail(where, f'limits {vmin}..{vmax} outside the stored width')
        if not width[0] <= vdef <= width[1]:
            fail(where, f'default {vdef} outside the stored width')
        obj = [int(row[c]) for c in ('obj_class', 'point_type', 'point_class')]
        if obj[0] not in (0, 1, 2, 255) or not (obj[1] <= 22 or obj[1] == 255) \
                or obj[2] not in (0, 1, 2, 255):
            fail(where, f'board-point columns {obj}')
        if not row.get('source', '').startswith('stated'):
            fail(where, 'source column missing or not beginning with stated')
        funcs = {c: row[c] for c, _, _ in FUNCTION_COLUMNS}
        for c, f in funcs.items():
            if f and not f.replace('_', '').isalnum():
                fail(where, f'{c} {f}')
        params.append({'pnum': pnum, 'name': name, 'storage': storage, 'size': size,
                       'dims': [by_name[d]['id'] for d in dim_names], 'kind': kind,
                       'scope': scope, 'format': FORMATS.index(fmt), 'min': vmin, 'max': vmax,
                       'default': vdef, 'obj': obj, 'funcs': funcs})
    return params


def layout(params, dims):
    """Offsets of every parameter in its value area; returns (image values size, work size)."""
    ends = {'image': 0, 'work': 0}
    for p in params:
        area = 'work' if p['kind'] == 'R' else 'image'
        count = 1
        for d in p['dims']:
            count *= dims[d]['count']
        offset = ends[area]
        if STORAGE[p['storage']] <= 4:
            offset = (offset + p['size'] - 1) // p['size'] * p['size']
        p['area'], p['offset'] = area, offset
        ends[area] = offset + count * p['size']
    return ends['image'], ends['work']


def pnum_index(params):
    table = []
    index = 0
    for pnum in range(PNUM_FIRST, PNUM_LAST + 1):
        while params[index]['pnum'] < pnum:
            index += 1
        table.append(index if params[index]['pnum'] == pnum else -(1 + index))
    return table


def c_string(text):
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"') + '"'


def ident(dim):
    return 'DIM_' + dim['name']


def write(path, text):
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)


def emit_header(dims, image_size, work_size):
    out = ['// Dimension ids and value-area sizes of the parameter definition table.',
           '// Generated by tools/gen_catalogue.py from Database/catalogue/; do not edit by hand.',
           '#pragma once', '', '#include <cstdint>', '',
           '// Ids of the dimension table (`dim_table`), by dimension name.',
           'enum dim_id : uint8_t {']
    for d in dims:
        if d['name']:
            out.append(f"    {ident(d)} = {d['id']},")
    out += ['};', '', f'constexpr int DIM_TABLE_SIZE = {len(dims)};',
            f'constexpr uint32_t DB_IMAGE_HEADER_SIZE = {IMAGE_HEADER_SIZE};',
            '// Bytes of the stored values that follow the image header.',
            f'constexpr uint32_t DB_VALUE_AREA_SIZE = {image_size};',
            '// Bytes of the working values (parameters of kind R).',
            f'constexpr uint32_t DB_WORK_AREA_SIZE = {work_size};', '']
    write(TABLE_H, '\n'.join(out))


def emit_pnum_h(params):
    out = ['// Parameter numbers of the database, by name.',
           '// Generated from the parameter catalogue; do not edit by hand.',
           '#pragma once', '', '#include <cstdint>', '']
    out += [f"constexpr uint16_t {p['name']} = {p['pnum']};" for p in params]
    out += ['', f'constexpr int PARAM_COUNT = {len(params)};', '']
    write(PNUM_H, '\n'.join(out))


def emit_table(params, dims, index_table):
    out = ['// The parameter definition table and the tables that travel with it.',
           '// Generated by tools/gen_catalogue.py from Database/catalogue/catalogue.tsv and',
           '// dimensions.tsv; do not edit by hand.',
           '#include "Database/pdef.h"', '']
    linked = sorted({f for p in params for f in p['funcs'].values() if f in LINKED})
    kinds = {c: k for c, k, _ in FUNCTION_COLUMNS}
    for f in linked:
        col = next(c for p in params for c, g in p['funcs'].items() if g == f)
        out.append(f'{kinds[col]} {f}(param_change_ctx* ctx);')
    if linked:
        out.append('')
    out += ['alignas(4) uint8_t db_image[DB_IMAGE_HEADER_SIZE + DB_VALUE_AREA_SIZE];',
            'alignas(4) uint8_t db_work_area[DB_WORK_AREA_SIZE];', '']

    out.append('const char pdef_names[] =')
    pool_offset = 0
    line = '    '
    for p in params:
        p['name_offset'] = pool_offset
        pool_offset += len(p['name']) + 1
        chunk = '"' + p['name'] + '\\0"'
        if len(line) + len(chunk) > 100:
            out.append(line.rstrip())
            line = '    '
        line += chunk + ' '
    out.append(line.rstrip() + ';')
    out.append('static_assert(sizeof(pdef_names) <= 65536, "name offsets are 16-bit");')
    out.append('')

    out.append('const dim_rec dim_table[DIM_TABLE_SIZE] = {')
    for d in dims:
        out.append(f"    {{{d['count']}, {c_string(d['prefix'])}, {c_string(d['name'])}}},")
    out += ['};', '']

    out.append('const pdef_rec pdef[PARAM_COUNT] = {')
    for p in params:
        base = (f"db_image+{IMAGE_HEADER_SIZE + p['offset']}" if p['area'] == 'image'
                else f"db_work_area+{p['offset']}")
        funcs = ','.join(p['funcs'][c] if p['funcs'][c] in LINKED else 'nullptr'
                         for c, _, _ in FUNCTION_COLUMNS)
        ids = p['dims'] + [0] * (3 - len(p['dims']))
        obj = ','.join(str(v) for v in p['obj'])
        out.append(f"    {{{p['pnum']},{p['name_offset']},{base},{funcs},nullptr,"
                   f"{p['min']},{p['max']},{p['default']},{{'{p['kind']}','{p['scope']}'}},"
                   f"{p['format']},{STORAGE[p['storage']]},{obj},{p['size']},"
                   f"{len(p['dims'])},{{{ids[0]},{ids[1]},{ids[2]}}}}},")
    out += ['};', '']

    out.append('const int16_t pnum_index_table[PNUM_LAST - PNUM_FIRST + 1] = {')
    for i in range(0, len(index_table), 16):
        out.append('    ' + ','.join(str(v) for v in index_table[i:i + 16]) + ',')
    out += ['};', '']
    write(TABLE_CPP, '\n'.join(out))


def main():
    try:
        dims = read_dimensions()
        params = read_catalogue(dims)
    except (CatalogueError, ValueError, KeyError) as e:
        print(f'ERROR: {e}', file=sys.stderr)
        return 1
    image_size, work_size = layout(params, dims)
    emit_header(dims, image_size, work_size)
    emit_pnum_h(params)
    emit_table(params, dims, pnum_index(params))
    named = sorted({f for p in params for f in p['funcs'].values() if f and f not in LINKED})
    print(f'{len(params)} parameters, value area {image_size} bytes, working area '
          f'{work_size} bytes; {len(named)} named functions not linked yet')
    return 0


if __name__ == '__main__':
    sys.exit(main())
