// The instance-name functions: the default display name of one element of a parameter that
// stands for a physical point or a per-instance setting, as a phrase in the context's language
// followed by a designator of the instance ("Clean AB3", "Box Door AB3b", "Fan Low 2").
//
// Each name function writes at most ctx->size characters and a terminating zero into the
// buffer at ctx->value (which holds at least size + 1 bytes). The refrigeration formatters
// store the rack (and for subcoolers the circuit and suction group) into the context's
// dimension list; nothing else is changed. Callers pass size 15 (point names), 25 (logged
// points) or 38 (the console's description).
#pragma once

#include <cstdint>

#include "Database/engine_types.h"

// The record a name function receives: the change hooks' record, with `size` and the output
// buffer in `value`.
using param_name_ctx = param_change_ctx;

// ---- Formatters shared by the name functions -----------------------------------------------

// The rack letter of RK as a text of at most one character: the first character of the rack's
// identifier; empty for a rack that has none (a rack made by direct writes, which only the
// rack menu names), so the rest of the designator stays whole; "?" when the instance belongs to
// no rack.
struct Name_rack_id {
    // Room for one character and its terminating zero. For a rack without an identifier text[0] is
    // the zero itself, so printing it with %s adds nothing, and a designator such as "AB3" shrinks
    // to "B3" instead of being cut short.
    char text[2];
};
Name_rack_id Name_rack_letter(const param_name_ctx* ctx);
// Suction-group letter of SG (in the context language), sub-letter of n.
char Name_sg_letter(const param_name_ctx* ctx);
// Counts from 1: n = 1 gives 97, which is 'a' in ASCII, and n = 2 gives 98, the 'b' that ends
// "AB3b". The range is not checked, so n must stay within 1 to 26; 0 would give a backquote and 27
// an opening brace. Being inline, the body can stand in a header that several source files
// include.
inline char Name_sub_letter(int n) { return char(96 + n); }

// The formatters take the phrase as a number and not as text, which lets one call site serve every
// language: the language comes from the context. They return nothing, so the caller finds the
// result only in the buffer at ctx->value and gets no sign from the call that a text had to be
// shortened.
void Name_circuit(param_name_ctx* ctx, uint16_t phrase);
void Name_case(param_name_ctx* ctx, uint16_t phrase);
void Name_compressor(param_name_ctx* ctx, uint16_t phrase);
void Name_unloader(param_name_ctx* ctx, uint16_t phrase);
void Name_suction_group(param_name_ctx* ctx, uint16_t phrase);
// Has no phrase argument, unlike its neighbours, so the caller has no say in the wording; what is
// written depends on the context alone.
void Name_sg_text(param_name_ctx* ctx);
void Name_rack(param_name_ctx* ctx, uint16_t phrase);
// The phrase comes before the dimension. Both are integers that convert to each other implicitly,
// so swapping them still compiles and would look up the wrong phrase and the wrong dimension.
void Name_rack_sub(param_name_ctx* ctx, uint16_t phrase, int dimension);
// Reads the context through a const pointer and only answers a question, so a name function can
// ask it first and pass the answer on as the paired argument of Name_cond_fan.
bool Cond_fans_paired(const param_name_ctx* ctx);
// The caller decides on both flags. They are adjacent bools, so exchanging them raises no compiler
// error and only shows up as a wrong name; the order is paired first, then two_speed.
void Name_cond_fan(param_name_ctx* ctx, uint16_t phrase, bool paired, bool two_speed);
void Name_cond_pump(param_name_ctx* ctx, uint16_t phrase);
// Besides the text, this leaves the rack, the circuit and the suction group in the context's
// dimension list. Code that goes on using the same context after the call must not count on the
// earlier values of those three entries.
void Name_subcooler(param_name_ctx* ctx, uint16_t phrase);
void Name_subcooler_valve(param_name_ctx* ctx, uint16_t phrase);
void Name_ahu(param_name_ctx* ctx, uint16_t phrase);
void Name_ahu_typed(param_name_ctx* ctx, uint16_t phrase);
// Same argument order as Name_rack_sub, with the same risk: phrase and dimension can be swapped
// without a compiler error.
void Name_ahu_sub(param_name_ctx* ctx, uint16_t phrase, int dimension);
void Name_ahu_sensor(param_name_ctx* ctx, uint16_t phrase);
void Name_cool_stage(param_name_ctx* ctx, uint16_t phrase);
void Name_lighting_zone(param_name_ctx* ctx, uint16_t phrase);
// Like Name_sg_text, this takes the context alone, so a name function that calls it cannot supply
// a phrase of its own.
void Name_lighting_relay(param_name_ctx* ctx);
// format holds one %d (the index of dimension) or, with a second dimension, two.
void Name_numbered(param_name_ctx* ctx, uint16_t phrase, int dimension, const char* format,
                   int dimension2 = 0);
// Takes neither a dimension nor a format, so a caller cannot ask for an index through it.
// Name_numbered is the one for that, and there the format and dimension2 must agree: one %d when
// dimension2 is left at its default 0, two when it names a second dimension. The 0 means "none",
// so it cannot select a dimension.
void Name_phrase(param_name_ctx* ctx, uint16_t phrase);
// The second argument is a pnum and not a phrase, although both are uint16_t. The compiler cannot
// tell them apart, so a phrase number passed here by mistake goes unnoticed.
void Name_text_param(param_name_ctx* ctx, uint16_t text_pnum);
void Name_leak_monitor(param_name_ctx* ctx, uint16_t phrase);
// Also takes a pnum where most of the formatters take a phrase; the shared uint16_t type gives no
// protection against mixing them up.
void Name_device_point(param_name_ctx* ctx, uint16_t alloc_pnum);
// format holds one %d, the air-handler index.
void Name_fixed_unit(param_name_ctx* ctx, const char* format);

// ---- The name functions of the definition table, one per parameter --------------------------

void Acfg_annun_relay_name(param_name_ctx* ctx);
// The functions in this list share one signature, so a table can hold them all through a single
// pointer type; changing the parameters or the return type of one breaks that. Because
// param_name_ctx is only an alias of param_change_ctx, a change hook that returns void and takes
// just the context has the same type, and the compiler would not object to one placed where a name
// function belongs.
void Dlim_coupling_switch_name(param_name_ctx* ctx);
void Dlim_emergency_switch_name(param_name_ctx* ctx);
void Emon_addr_name(param_name_ctx* ctx);
void Emon_pulse_input_name(param_name_ctx* ctx);
void Emon_uwj_kw_input_name(param_name_ctx* ctx);
void Glob_calculated_dewpoint_name(param_name_ctx* ctx);
void Glob_dewpoint_sensor_name(param_name_ctx* ctx);
void Glob_inside_humidity_name(param_name_ctx* ctx);
void Glob_leak_alarm_relay_name(param_name_ctx* ctx);
void Glob_leak_detect_name(param_name_ctx* ctx);
void Glob_leak_shunt_relay_name(param_name_ctx* ctx);
void Glob_leak_sys_error_name(param_name_ctx* ctx);
void Glob_leak_yoko_ppm_name(param_name_ctx* ctx);
void Glob_leak_yoko_zone_name(param_name_ctx* ctx);
void Glob_leak_zone_ppm_name(param_name_ctx* ctx);
void Glob_oab_board_name(param_name_ctx* ctx);
void Glob_oab_enable_oi_name(param_name_ctx* ctx);
void Glob_outside_air_temp_name(param_name_ctx* ctx);
void Hvac_bypass_damper_name(param_name_ctx* ctx);
void Hvac_calc_cool_temp_name(param_name_ctx* ctx);
void Hvac_calc_heat_temp_name(param_name_ctx* ctx);
void Hvac_cond_out_name(param_name_ctx* ctx);
void Hvac_ct_addr_name(param_name_ctx* ctx);
void Hvac_discharge_air_hum_name(param_name_ctx* ctx);
void Hvac_discharge_air_temp_name(param_name_ctx* ctx);
void Hvac_entering_air_hum_name(param_name_ctx* ctx);
void Hvac_entering_air_temp_name(param_name_ctx* ctx);
void Hvac_mntr_fire_name(param_name_ctx* ctx);
void Hvac_mntr_phloss_real_point_name(param_name_ctx* ctx);
void Hvac_mntr_smoke_name(param_name_ctx* ctx);
void Hvac_nsetbk_override_name(param_name_ctx* ctx);
void Hvac_outside_damper_name(param_name_ctx* ctx);
void Hvac_return_air_snsr_name(param_name_ctx* ctx);
void Hvac_status_name(param_name_ctx* ctx);
void Hvac_supply_air_snsr_name(param_name_ctx* ctx);
// The last "_name" is the ending that each function in this list carries; the part before it,
// Hvac_unit_name, already ends in "name". The doubling is therefore no slip, and dropping one half
// would break the pattern.
void Hvac_unit_name_name(param_name_ctx* ctx);
void Hvac_zone_temp_name(param_name_ctx* ctx);
void Hvcl_coil_temp_name(param_name_ctx* ctx);
void Hvcl_cool_stages_inp_name(param_name_ctx* ctx);
void Hvcl_cool_stages_outp_name(param_name_ctx* ctx);
void Hvcl_frzprot_stat_name(param_name_ctx* ctx);
void Hvcl_liq_temp_name(param_name_ctx* ctx);
void Hvcr_addr_name(param_name_ctx* ctx);
void Hvdh_calculated_dewpoint_name(param_name_ctx* ctx);
void Hvdh_compressor_fault_name(param_name_ctx* ctx);
void Hvdh_desiccant_fault_name(param_name_ctx* ctx);
void Hvdh_inp_name(param_name_ctx* ctx);
void Hvdh_outp_name(param_name_ctx* ctx);
void Hvdh_outside_dewpoint_name(param_name_ctx* ctx);
void Hvdh_outside_humidity_name(param_name_ctx* ctx);
void Hvdm_outside_damper_name(param_name_ctx* ctx);
void Hvdm_outside_damper_proof_name(param_name_ctx* ctx);
// With one function per parameter, the variants with and without "_inp" are separate entries. A
// change to the wording of one does not reach the other unless it is made in a formatter that both
// use.
void Hvfn_hi_speed_inp_name(param_name_ctx* ctx);
void Hvfn_hi_speed_name(param_name_ctx* ctx);
void Hvfn_inp_name(param_name_ctx* ctx);
void Hvfn_inv_bypass_name(param_name_ctx* ctx);
void Hvfn_inv_fault_name(param_name_ctx* ctx);
void Hvfn_inv_proof_name(param_name_ctx* ctx);
void Hvfn_inv_reset_name(param_name_ctx* ctx);
void Hvfn_inv_run_name(param_name_ctx* ctx);
void Hvfn_inv_speed_name(param_name_ctx* ctx);
void Hvfn_inv_vfx_name(param_name_ctx* ctx);
void Hvfn_lo_speed_inp_name(param_name_ctx* ctx);
void Hvfn_lo_speed_name(param_name_ctx* ctx);
void Hvfn_outp_name(param_name_ctx* ctx);
void Hvgn_addr_name(param_name_ctx* ctx);
void Hvht_aux_heat_inp_name(param_name_ctx* ctx);
void Hvht_aux_heat_stages_name(param_name_ctx* ctx);
void Hvht_gas_valve_name(param_name_ctx* ctx);
void Hvht_gas_valve_vo_name(param_name_ctx* ctx);
void Hvht_htrm_inp_name(param_name_ctx* ctx);
void Hvht_htrm_stages_name(param_name_ctx* ctx);
void Lite_burglar_override_name(param_name_ctx* ctx);
void Lite_ch_addr_name(param_name_ctx* ctx);
void Lite_dimmer_feedbk_name(param_name_ctx* ctx);
void Lite_dimmer_name(param_name_ctx* ctx);
void Lite_fire_override_name(param_name_ctx* ctx);
void Lite_inside_photo_name(param_name_ctx* ctx);
void Lite_outside_photo_name(param_name_ctx* ctx);
void Lite_panel_addr_name(param_name_ctx* ctx);
void Lite_shared_photo_name(param_name_ctx* ctx);
void Lite_skylight_photo_name(param_name_ctx* ctx);
void Lite_switch_override_name(param_name_ctx* ctx);
void Lite_zone_relays_name(param_name_ctx* ctx);
void Lite_zone_status_hist_name(param_name_ctx* ctx);
void Lite_zone_status_name(param_name_ctx* ctx);
void Mis_oi_name(param_name_ctx* ctx);
void Mis_ro_name(param_name_ctx* ctx);
void Mis_si_name(param_name_ctx* ctx);
void Mis_vo_name(param_name_ctx* ctx);
void Movr_oi_index_name(param_name_ctx* ctx);
void Octl_generic_oi_bdpt_name(param_name_ctx* ctx);
void Octl_generic_si_bdpt_name(param_name_ctx* ctx);
void Rail_dewpoint_name(param_name_ctx* ctx);
void Rail_heat_relay_name(param_name_ctx* ctx);
void Rail_humidity_name(param_name_ctx* ctx);
void Rail_temperature_name(param_name_ctx* ctx);
void Refr_case_lights_off_name(param_name_ctx* ctx);
void Refr_case_lights_on_name(param_name_ctx* ctx);
void Rf52_addr_name(param_name_ctx* ctx);
// The length limit arrives at run time in ctx->size, so a body must not assume one fixed length.
// With size 15 the terminating zero lands at index 15 at the latest, the 16th byte of the buffer;
// with size 38 it may stand as far along as index 38.
void Rfcd_anlg_evap_flow_name(param_name_ctx* ctx);
void Rfcd_anlg_evap_sump_lvl_name(param_name_ctx* ctx);
void Rfcd_avg_cond_pres_name(param_name_ctx* ctx);
void Rfcd_avg_cond_temp_name(param_name_ctx* ctx);
void Rfcd_bleed_valve_name(param_name_ctx* ctx);
void Rfcd_cond_temp_name(param_name_ctx* ctx);
void Rfcd_digi_evap_flow_name(param_name_ctx* ctx);
void Rfcd_digi_evap_sump_lvl_name(param_name_ctx* ctx);
void Rfcd_dleg_psi_name(param_name_ctx* ctx);
void Rfcd_dleg_temp_name(param_name_ctx* ctx);
void Rfcd_dsch_psi_name(param_name_ctx* ctx);
void Rfcd_evap_dump_vlv_name(param_name_ctx* ctx);
void Rfcd_evap_fill_vlv_name(param_name_ctx* ctx);
void Rfcd_evap_louver_ci_sp_name(param_name_ctx* ctx);
void Rfcd_evap_louver_co_sp_name(param_name_ctx* ctx);
void Rfcd_evap_louver_name(param_name_ctx* ctx);
void Rfcd_evap_pump_ci_sp_name(param_name_ctx* ctx);
void Rfcd_evap_pump_co_sp_name(param_name_ctx* ctx);
void Rfcd_evap_pump_inp_name(param_name_ctx* ctx);
void Rfcd_evap_pump_outp_name(param_name_ctx* ctx);
void Rfcd_fan_ci_sp_dleg_name(param_name_ctx* ctx);
void Rfcd_fan_ci_sp_name(param_name_ctx* ctx);
void Rfcd_fan_co_sp_dleg_name(param_name_ctx* ctx);
void Rfcd_fan_co_sp_name(param_name_ctx* ctx);
void Rfcd_fan_inp_name(param_name_ctx* ctx);
void Rfcd_fan_outp_name(param_name_ctx* ctx);
void Rfcd_inlet_temp_name(param_name_ctx* ctx);
void Rfcd_inv_bypass_name(param_name_ctx* ctx);
void Rfcd_inv_fault_name(param_name_ctx* ctx);
void Rfcd_inv_name(param_name_ctx* ctx);
void Rfcd_inv_proof_name(param_name_ctx* ctx);
void Rfcd_inv_reset_name(param_name_ctx* ctx);
void Rfcd_inv_run_name(param_name_ctx* ctx);
void Rfcd_sat_dsch_temp_name(param_name_ctx* ctx);
// The "_multi" variants here and for split_vlv are functions of their own beside the plain ones,
// so each of the four needs its own definition.
void Rfcd_split_fan_multi_name(param_name_ctx* ctx);
void Rfcd_split_fan_name(param_name_ctx* ctx);
void Rfcd_split_vlv_multi_name(param_name_ctx* ctx);
void Rfcd_split_vlv_name(param_name_ctx* ctx);
void Rfcd_spr_valve_name(param_name_ctx* ctx);
void Rfcd_target_dsch_psi_sp_name(param_name_ctx* ctx);
void Rfcd_target_temp_name(param_name_ctx* ctx);
void Rfcd_vfx_cond_name(param_name_ctx* ctx);
void Rfcd_wcc_pump_ctrl_name(param_name_ctx* ctx);
void Rfcd_wcc_pump_ctrl_proof_name(param_name_ctx* ctx);
void Rfcd_wcc_temp_valve_name(param_name_ctx* ctx);
void Rfcd_wcc_tower_fan_name(param_name_ctx* ctx);
void Rfcd_wcc_tower_fan_proof_name(param_name_ctx* ctx);
void Rfcd_wcc_tower_spray_name(param_name_ctx* ctx);
void Rfcd_wcc_tower_spray_proof_name(param_name_ctx* ctx);
void Rfcd_wcc_tower_sump_temp_name(param_name_ctx* ctx);
void Rfcd_wcc_water_flow_name(param_name_ctx* ctx);
void Rfcd_wcc_water_in_temp_name(param_name_ctx* ctx);
void Rfcd_wcc_water_out_temp_name(param_name_ctx* ctx);
// The list is sorted by the full function name in ASCII order, which is why this line precedes
// Rfcp_bitzer_reset_name: the underscore (95) sorts before 'e' (101). Keeping to that order makes
// a missing or doubled entry easy to spot.
void Rfcp_bitz_name(param_name_ctx* ctx);
void Rfcp_bitzer_reset_name(param_name_ctx* ctx);
void Rfcp_ct_name(param_name_ctx* ctx);
void Rfcp_dsch_temp_name(param_name_ctx* ctx);
void Rfcp_inp_name(param_name_ctx* ctx);
void Rfcp_inv_bypass_name(param_name_ctx* ctx);
void Rfcp_inv_fault_name(param_name_ctx* ctx);
void Rfcp_inv_proof_name(param_name_ctx* ctx);
void Rfcp_inv_reset_name(param_name_ctx* ctx);
void Rfcp_inv_speed_name(param_name_ctx* ctx);
void Rfcp_oil_fan_ci_sp_name(param_name_ctx* ctx);
void Rfcp_oil_fan_co_sp_name(param_name_ctx* ctx);
void Rfcp_oil_fan_name(param_name_ctx* ctx);
void Rfcp_oil_fan_temp_name(param_name_ctx* ctx);
void Rfcp_oil_htr_ci_sp_name(param_name_ctx* ctx);
void Rfcp_oil_htr_co_sp_name(param_name_ctx* ctx);
void Rfcp_oil_htr_name(param_name_ctx* ctx);
void Rfcp_oil_mntr_name(param_name_ctx* ctx);
void Rfcp_oil_psi_name(param_name_ctx* ctx);
void Rfcp_oil_pump_ci_sp_name(param_name_ctx* ctx);
void Rfcp_oil_pump_co_sp_name(param_name_ctx* ctx);
void Rfcp_oil_pump_name(param_name_ctx* ctx);
void Rfcp_oil_reset_name(param_name_ctx* ctx);
void Rfcp_oil_sump_temp_name(param_name_ctx* ctx);
void Rfcp_outp_name(param_name_ctx* ctx);
void Rfcp_unld_name(param_name_ctx* ctx);
void Rfcp_vfx_comp_name(param_name_ctx* ctx);
void Rfct_anlg_antisweat_name(param_name_ctx* ctx);
void Rfct_anlg_defr_term_name(param_name_ctx* ctx);
void Rfct_antisweat_name(param_name_ctx* ctx);
// "Box Door AB3b" takes 13 characters, 9 for the phrase with its space and 4 for the designator,
// which leaves 2 of the 15 that a point name may have. A translation three characters longer would
// come to 16 and no longer fit whole.
void Rfct_box_door_name(param_name_ctx* ctx);
void Rfct_case_temp_name(param_name_ctx* ctx);
void Rfct_clean_name(param_name_ctx* ctx);
void Rfct_current_target_temp_name(param_name_ctx* ctx);
void Rfct_defr_mast_hot_gas_vlv_name(param_name_ctx* ctx);
void Rfct_defr_name(param_name_ctx* ctx);
void Rfct_defr_term_name(param_name_ctx* ctx);
void Rfct_digi_defr_term_name(param_name_ctx* ctx);
void Rfct_door_position_name(param_name_ctx* ctx);
void Rfct_dry_bulb_temp_name(param_name_ctx* ctx);
void Rfct_dual_temp_name(param_name_ctx* ctx);
void Rfct_dual_temp_ro_name(param_name_ctx* ctx);
void Rfct_fan_cntl_name(param_name_ctx* ctx);
void Rfct_inside_dewpoint_name(param_name_ctx* ctx);
void Rfct_leak_horn_relay_name(param_name_ctx* ctx);
void Rfct_leak_strobe_relay_name(param_name_ctx* ctx);
void Rfct_mlc_case_name(param_name_ctx* ctx);
void Rfct_mlc_circuit_name(param_name_ctx* ctx);
// Another doubled ending, as with Hvac_unit_name_name: the function for Rfct_name.
void Rfct_name_name(param_name_ctx* ctx);
void Rfct_shutdown_circ_name(param_name_ctx* ctx);
void Rfct_target_temp_name(param_name_ctx* ctx);
void Rfct_temp_cntl_name(param_name_ctx* ctx);
void Rfct_temp_cntl_vo_name(param_name_ctx* ctx);
void Rfdc_addr_name(param_name_ctx* ctx);
void Rfdm_addr_name(param_name_ctx* ctx);
void Rfdm_refrig_valve_name(param_name_ctx* ctx);
void Rfdm_wl_anlg_name(param_name_ctx* ctx);
void Rfgn_addr_name(param_name_ctx* ctx);
void Rfgn_pack_name(param_name_ctx* ctx);
void Rfhr_global_inp_name(param_name_ctx* ctx);
void Rfhr_outp_name(param_name_ctx* ctx);
void Rfhr_water_temp_name(param_name_ctx* ctx);
void Rfqm_addr_name(param_name_ctx* ctx);
void Rfrk_digi_shutdown_name(param_name_ctx* ctx);
void Rfrk_phloss_name(param_name_ctx* ctx);
void Rfsc_outp_name(param_name_ctx* ctx);
void Rfsc_temp_name(param_name_ctx* ctx);
void Rfsg_algo_reference_name(param_name_ctx* ctx);
void Rfsg_current_capacity_name(param_name_ctx* ctx);
void Rfsg_current_sctn_temp_name(param_name_ctx* ctx);
void Rfsg_despht_in_name(param_name_ctx* ctx);
void Rfsg_despht_out_name(param_name_ctx* ctx);
void Rfsg_despht_relay_name(param_name_ctx* ctx);
void Rfsg_despht_temp_name(param_name_ctx* ctx);
void Rfsg_digi_night_setbk_name(param_name_ctx* ctx);
void Rfsg_hot_gas_return_name(param_name_ctx* ctx);
// The function for Rfsg_name, following the same pattern as Rfct_name_name.
void Rfsg_name_name(param_name_ctx* ctx);
void Rfsg_phloss_name(param_name_ctx* ctx);
void Rfsg_sctn_psi_name(param_name_ctx* ctx);
void Rfsg_target_psi_name(param_name_ctx* ctx);
void Rfsg_temp_target_name(param_name_ctx* ctx);
void Rfsu_liq_lvl_anlg_inp_name(param_name_ctx* ctx);
void Rfsu_liq_lvl_digi_inp_name(param_name_ctx* ctx);
void Rfsu_outp_name(param_name_ctx* ctx);
void Rtc_addr_name(param_name_ctx* ctx);
// A declaration added to this list compiles even when no definition exists; the mistake appears
// only at link time, once something such as the definition table takes the function's address.
// Adding or removing a name function therefore means changing the declaration, the definition and
// the table entry together.
void Rtc_target_adjust_pot_name(param_name_ctx* ctx);
