// Conditions of the rack, suction-group, compressor, condenser, subcooler, heat-reclaim and
// drive screens.
//
// Rack and condenser settings are read for the current rack, suction-group settings for the
// current suction group, compressor settings for the current compressor of that group (all
// through the menu selection, Mmi/menus/conditions_common.h). A rack's suction groups are the
// entries of its group table, found through the rack's positions.
#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/index_args.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/menus/conditions_common.h"
#include "Mmi/value_format.h"
#include "ids/screens.h"
#include "kernel/countdown.h"
#include "refrigeration/countdowns.h"

namespace {

// Answers yes-or-no questions for the screens from settings read at the current menu selection.
// Simple conditions wrap one setting, and larger ones join several with && and ||, which stop at
// the first part that decides. List conditions compare the item number of a line with a configured
// count. The helpers below hold the scans over a rack's groups and the decoding of device
// references. Nearly all of this only reads, but a few conditions also end the list or set the
// next page, so calling them has an effect beyond the answer. Results follow cur_dim and the page
// state, which must be right before a call.
constexpr int32_t PROOF_CURRENT_TRANSFORMER = 2;
constexpr int32_t PROOF_BITZER = 3;
constexpr int32_t INVERTER_VFX = 2;
// Both rfcp_inv_cntl_type and rfcd_inv_cntl_type use 2 for a VFX drive, while hvfn_fan_type uses
// 3, so these two constants cannot stand in for each other.
constexpr int32_t AH_FAN_VFX = 3;
constexpr int32_t FAN_STYLE_TWO_SPEED = 2;

// Zero means that no group is selected. Callers that index the database with this number first
// take Compressor_count, which is 0 in that case, so their loops never run with group 0.
int32_t Current_group() { return cur_dim.index[DIM_SG]; }

// Compressors of the current suction group; none while no group is selected (a rack without
// suction groups), which no element of the count stands for.
int32_t Compressor_count() { return Current_group() == 0 ? 0 : Cond_value(rfcp_num_of_comp); }

// A per-compressor setting of compressor c of the current suction group.
int32_t Compressor_value(uint16_t pnum, int32_t c) { return Db_getval(pnum, Current_group(), c); }

// True when some suction group of the current rack has the value k in the per-group setting.
bool Any_rack_group_is(uint16_t pnum, int32_t k)
{
    const int32_t groups = Cond_value(refr_num_of_sctn_grps_per_rack);
    for (int32_t i = 1; i <= groups; ++i) {
        // The table entry holds the group number, which need not equal i. An entry of 0 is
        // skipped: with a count of 3 and entries 3, 0 and 5, only groups 3 and 5 are compared with
        // k.
        const int32_t g = Cond_rack_group(i);
        if (g != 0 && Db_getval(pnum, g) == k) return true;
    }
    return false;
}

// A device reference of the current element names a point that decodes to an address. The
// references hold object-control slots, so the slot's own type decodes it.
bool Reference_decodes(uint16_t reference)
{
    const int32_t slot = Cond_value(reference);
    // The range test has to precede the casts to uint8_t: 257 would be cut to 1 and would decode a
    // different point.
    if (slot < 1 || slot > 255) return false;
    bp_addr a;
    Bp_from_bpidx(&a, Db_slot_type(2, uint8_t(slot)), uint8_t(slot));
    // The reference counts only if both fields pass: a number of 0 or a type of 0xFF each means
    // that no address came out of the decoding.
    return a.number != 0 && a.type != 0xFF;
}

// The drive of kind k (0 compressor, 1 condenser, 2 air-handler fan) is on a VFX drive whose
// reference decodes; false for any other kind.
bool Drive_located(int k)
{
    // Each case tests the drive type first, so a reference that is still stored after the type was
    // changed to something else does not make a drive located.
    switch (k) {
    case 0: return Cond_is(rfcp_inv_cntl_type, INVERTER_VFX) && Reference_decodes(rfcp_vfx_comp);
    case 1: return Cond_is(rfcd_inv_cntl_type, INVERTER_VFX) && Reference_decodes(rfcd_vfx_cond);
    case 2: return Cond_is(hvfn_fan_type, AH_FAN_VFX) && Reference_decodes(hvfn_inv_vfx);
    default: return false;
    }
}

// The warning word of the drive node a reference names.
bool Drive_warning(uint16_t reference)
{
    const int32_t node = Cond_value(reference);
    // The node must be above 0 before it is used as an index; a reference of 0 gives no warning
    // and nothing is read for it.
    return node > 0 && Db_getval(octl_vfx_warning_in, BPINDEX, node) != 0;
}

// The sum of the unloaders of the current suction group's compressors, kept in 8 bits.
uint8_t Unloader_total()
{
    uint8_t sum = 0;
    const int32_t n = Compressor_count();
    // The sum is formed in int32_t and cut back to 8 bits at each step: unloaders of 2, 0 and 3
    // give 5. Without a selected group the loop does not run and the total stays 0.
    for (int32_t c = 1; c <= n; ++c) sum = uint8_t(sum + Compressor_value(rfcp_num_of_unld, c));
    return sum;
}

}  // namespace

// ---- racks, suction groups and compressors ----

uint8_t Suction_inverter_ctrl_fault()
{
    // The bypass status is read only once Suction_inverter_ctrl holds, so a status of 1 alone
    // reports no fault.
    return Suction_inverter_ctrl() && Cond_is(rfcp_inv_bypass_stat, 1);
}

uint8_t Suction_inverter_ctrl_this_SG()
{
    const int32_t n = Compressor_count();
    // One compressor with any nonzero inverter type is enough, VFX or not. With no group selected
    // the loop is skipped and the answer is 0, which makes Suction_inverter_ctrl_not_this_SG
    // answer 1.
    for (int32_t c = 1; c <= n; ++c)
        if (Compressor_value(rfcp_inv_cntl_type, c) != 0) return 1;
    return 0;
}

uint8_t Suction_inverter_ctrl_not_this_SG() { return !Suction_inverter_ctrl_this_SG(); }
// rfcp_oil_mntr_digi_inp_enabl has more than two states here: 0 is analog, 1 is digital and 2 is
// Copeland. At most one of the three matching conditions holds, and each also needs oil monitoring
// to be enabled.
uint8_t Suction_analog_oil_mon() { return Cond_set(rfcp_oil_mntr_enabl) && Cond_is(rfcp_oil_mntr_digi_inp_enabl, 0); }
uint8_t Suction_digital_oil_mon() { return Cond_set(rfcp_oil_mntr_enabl) && Cond_is(rfcp_oil_mntr_digi_inp_enabl, 1); }
uint8_t Suction_oil_mon() { return Cond_set(rfcp_oil_mntr_enabl); }
uint8_t Monitor_discharge_temp() { return Cond_set(rfcp_mntr_indv_dsch_temp); }
uint8_t Monitor_suction_temp() { return Cond_set(rfsg_mntr_sctn_temp_enabl); }
uint8_t Reciprocating_compressor() { return Cond_is(rfcp_type, 0); }
uint8_t Screw_compressor() { return Cond_is(rfcp_type, 1); }

uint8_t Screw_compressor_on_rack()
{
    // The early return leaves the list alone; Cond_end_of_list runs only when no group of the rack
    // has a screw compressor.
    if (Any_rack_group_is(rfcp_type, 1)) return 1;
    Cond_end_of_list();
    return 0;
}

uint8_t Screw_oil_control()
{
    return Cond_set(rfcp_oil_pump_cntl_enabl) || Cond_set(rfcp_oil_fan_cntl_enabl) ||
           Cond_set(rfcp_oil_htr_cntl_enabl);
}

uint8_t Inverter_control() { return Suction_inverter_ctrl(); }
uint8_t Oil_control() { return Cond_set(rfcp_oil_mntr_enabl); }
uint8_t Oil_Copeland() { return Cond_set(rfcp_oil_mntr_enabl) && Cond_is(rfcp_oil_mntr_digi_inp_enabl, 2); }
// This is not the plain negation of Oil_Copeland: with oil monitoring disabled both answer 0.
uint8_t Oil_but_not_Copeland() { return Cond_set(rfcp_oil_mntr_enabl) && !Cond_is(rfcp_oil_mntr_digi_inp_enabl, 2); }
uint8_t Oil_fan_control() { return Cond_set(rfcp_oil_fan_cntl_enabl); }
uint8_t Oil_pump_control() { return Cond_set(rfcp_oil_pump_cntl_enabl); }
uint8_t Oil_separator_heater_ctrl() { return Cond_set(rfcp_oil_htr_cntl_enabl); }

// No setting of the database enables adaptive suction control, so its lines never apply.
uint8_t Adaptive_suction_control() { return 0; }

uint8_t Discharge_pressure_safety() { return Cond_set(rfcp_dsch_psi_sfty_enabl); }
uint8_t Disch_press_safety_not_low_stage() { return Cond_set(rfcp_dsch_psi_sfty_enabl) && Low_stage(); }
uint8_t Number_of_unloaders() { return Cond_list_line(Cond_value(rfcp_num_of_unld), Cond_offset()); }
uint8_t Have_compressors() { return Compressor_count() != 0; }
uint8_t Number_of_compressors() { return Cond_list_line(Compressor_count(), Cond_offset()); }

uint8_t Number_of_racks()
{
    if (Cond_list_line(Db_getval(refr_num_of_racks), Cond_paged_item(5))) return 1;
    Cond_end_of_list();
    return 0;
}

// Four racks leave room for another, five do not. The limit is a literal here and the constant
// MAX_RACKS in cond_condenser_units.cpp, so a change has to reach both.
uint8_t Less_than_max_racks() { return Db_getval(refr_num_of_racks) < 5; }
uint8_t Number_of_suction_groups_in_rack() { return Cond_list_line(Cond_value(refr_num_of_sctn_grps_per_rack), Cond_offset()); }
uint8_t Lockout_comp_on_oil_fail() { return Cond_set(rfcp_lockout_on_oil_fail_enabl); }

// The Bitzer lines show one line per compressor of the current suction group while Bitzer
// modules prove the group's compressors, twelve to a page: the modules of the group (of the
// rack shown) that the lines read, never a count taken over other racks.
uint8_t Number_of_bitzers()
{
    const int32_t comps = Compressor_count();
    // The proof type is read only when the group has compressors. In every other case the count is
    // 0, and no item numbered from 1 up gets a line.
    const int32_t count = comps > 0 && Cond_is(rfcp_proof_type, PROOF_BITZER) ? comps : 0;
    // With 14 compressors, item 14 gets a line and item 15 does not.
    return Cond_page_item(12) <= count;
}

uint8_t Number_of_single_comps()
{
    if (Cond_list_line(Db_getval(refr_num_of_racks), Cond_page_item(flds_per_page))) return 1;
    Cond_end_of_list();
    return 0;
}

// The single & works on bits and evaluates both sides. It gives a proper yes or no while both
// values are 0 or 1; a 1 combined with a 2 would give 0.
uint8_t Digi_Night_setback() { return Night_setback() & uint8_t(Cond_value(rfsg_night_setbk_digi_enabl)); }
uint8_t Two_stage_control_disabled() { return Cond_is(refr_two_stage_cntl_enabl, 0); }
uint8_t Two_stage_control() { return Cond_set(refr_two_stage_cntl_enabl); }
uint8_t Monitor_desuperheat_temp() { return Cond_set(rfsg_monitor_despht_temp); }
uint8_t Desuperheat_control() { return Cond_set(rfsg_control_despht); }
uint8_t Desuperheat_control_disabled() { return Cond_is(rfsg_control_despht, 0); }
uint8_t Desuperheat_control_or_monitor() { return Cond_set(rfsg_control_despht) || Cond_set(rfsg_monitor_despht_temp); }
uint8_t Is_this_low_side() { return Cond_set(rfsg_low_side); }

uint8_t Is_this_low_side_and_suct_temp()
{
    return uint8_t(Cond_value(rfsg_low_side)) & uint8_t(Cond_value(rfsg_mntr_sctn_temp_enabl));
}

uint8_t Monitor_phase_loss() { return Cond_set(refr_mntr_phloss_enabl); }
uint8_t Inverter_ctrl_and_page_1() { return Suction_inverter_ctrl() && page_num == 1; }
uint8_t Lockout_comp_on_oil_and_oil_ctrl() { return Lockout_comp_on_oil_fail() && Oil_control(); }

uint8_t Disch_pres_safety_and_monitor()
{
    return Cond_set(rfcp_dsch_psi_sfty_enabl) && Discharge_pressure_safety() && Low_stage();
}

// The stop setting counts only while the discharge temperature is monitored, since the stop
// depends on that reading. The low-temperature condition below is built the same way.
uint8_t Monitor_and_stop_discharge_temp() { return Cond_set(rfcp_stop_on_hi_dsch_tmp_enabl) && Monitor_discharge_temp(); }
uint8_t Monitor_and_stop_discharge_temp_low() { return Cond_set(rfcp_stop_on_lo_dsch) && Monitor_discharge_temp(); }

uint8_t Anymore_oil_pages()
{
    bool more = false;
    // Page 1 has a successor when fan or heater control is on, page 2 only when heater control is
    // on, and later pages have none. With the fan on and the heater off, page 1 answers 1, while
    // page 2 answers 0 and ends the list.
    if (page_num == 1) more = Oil_fan_control() || Oil_separator_heater_ctrl();
    else if (page_num == 2) more = Oil_separator_heater_ctrl();
    if (!more) Cond_end_of_list();
    return more;
}

uint8_t Lock_comp_on_oil_and_oil_ctrl_sens()
{
    return Lockout_comp_on_oil_fail() && Oil_control() && Cond_is(rfcp_oil_mntr_digi_inp_enabl, 0);
}

// The two halves exclude each other, because the first needs an input setting of 0 and
// Oil_Copeland needs 2. The Copeland half holds even when the lockout on oil failure is disabled.
uint8_t Lock_comp_on_oil_or_Copeland() { return Lock_comp_on_oil_and_oil_ctrl_sens() || Oil_Copeland(); }
uint8_t Any_unloaders_in_SG() { return Disch_pres_safety_and_monitor() && Unloader_total() != 0; }
uint8_t Number_of_subcooling_valves() { return Cond_list_line(Cond_value(rfsc_num_of_valves), Cond_offset()); }
uint8_t Have_subcooling_valves() { return Cond_set(rfsc_num_of_valves); }

uint8_t Number_of_subcooler_stages()
{
    // Only a subcooler with two valves gets a line per stage. Any other valve count gives exactly
    // one line, at offset 1, whatever number of stages is set.
    if (Cond_is(rfsc_num_of_valves, 2)) return Cond_list_line(Cond_value(rfsc_num_of_stages), Cond_offset());
    return Cond_offset() == 1;
}

// All compressors of the current suction group alike (capacity and unloaders), none of them
// on inverter control, and at least two of them.
uint8_t Even_rack()
{
    const int32_t n = Compressor_count();
    // This exit also covers the case of no selected group, whose count is 0, so the reads below
    // never use group 0.
    if (n < 2) return 0;
    const int32_t g = Current_group();
    // Starting from 0 gives the comparison a defined value even if the read stores nothing.
    float first_capacity = 0;
    Db_getf(&first_capacity, rfcp_btus, g, 1);
    const int32_t first_unloaders = Compressor_value(rfcp_num_of_unld, 1);
    // Compressor 1 is included here because an inverter on it also makes the rack uneven. The
    // comparison loop below can start at 2, since compressor 1 is its reference.
    for (int32_t c = 1; c <= n; ++c)
        if (Compressor_value(rfcp_inv_cntl_type, c) != 0) return 0;
    for (int32_t c = 2; c <= n; ++c) {
        float capacity = 0;
        Db_getf(&capacity, rfcp_btus, g, c);
        // Capacities are compared exactly, with no tolerance: 10000 and 10000.5 already make the
        // rack uneven.
        if (capacity != first_capacity || Compressor_value(rfcp_num_of_unld, c) != first_unloaders) return 0;
    }
    return 1;
}

uint8_t Shutdown_2stage_high_suct_psi() { return Cond_set(rfcp_shut_lo_on_sctn_psi_enabl) && Is_this_low_side(); }
uint8_t Shutdown_2stage_high_suct_temp() { return Cond_set(rfcp_shut_lo_on_sctn_tmp_enabl) && Is_this_low_side(); }

uint8_t At_least_one_unloader()
{
    const int32_t n = Compressor_count();
    for (int32_t c = 1; c <= n; ++c)
        if (Compressor_value(rfcp_num_of_unld, c) != 0) return 1;
    return 0;
}

// Looks at every group of the rack, while Allow_if_bitzer_conf and Allow_if_bitzer test the proof
// type at the current selection only.
uint8_t Allow_if_bitzer_on_rack() { return Any_rack_group_is(rfcp_proof_type, PROOF_BITZER); }
uint8_t Allow_if_bitzer_conf() { return First_page() && Cond_is(rfcp_proof_type, PROOF_BITZER); }
uint8_t Allow_if_bitzer() { return Reference_decodes(rfcp_bitz) && Cond_is(rfcp_proof_type, PROOF_BITZER); }
// Also true when the proof type is something other than Bitzer, not only when a Bitzer module has
// no address.
uint8_t Allow_if_no_bitzer() { return !Allow_if_bitzer(); }
uint8_t Use_ct_as_compressor_proof() { return Cond_is(rfcp_proof_type, PROOF_CURRENT_TRANSFORMER); }

// ---- variable-speed drives ----

uint8_t Allow_if_vfx()
{
    // Offsets 0, 1 and 2 stand for the same kinds of drive as in Drive_located, but only the type
    // is tested here. A VFX drive whose reference does not decode therefore still gets its line.
    switch (Cond_offset()) {
    case 0: return Cond_is(rfcp_inv_cntl_type, INVERTER_VFX);
    case 1: return Cond_is(rfcd_inv_cntl_type, INVERTER_VFX);
    case 2: return Cond_is(hvfn_fan_type, AH_FAN_VFX);
    default: return 0;
    }
}

uint8_t Allow_if_vfx_located_comp() { return Drive_located(0); }
uint8_t Allow_if_vfx_located_cond() { return Drive_located(1); }
uint8_t Allow_if_vfx_located_hvac() { return Drive_located(2); }
// True as well when there is no VFX drive at all, because Drive_located tests the type too.
// VFX_comp_drive_missing adds the type test for that reason; the condenser and air-handler
// versions below behave the same way.
uint8_t Allow_if_no_vfx_located_comp() { return !Drive_located(0); }
uint8_t Allow_if_no_vfx_located_cond() { return !Drive_located(1); }
uint8_t Allow_if_no_vfx_located_hvac() { return !Drive_located(2); }
uint8_t VFX_suction_control() { return Cond_is(rfcp_inv_cntl_type, INVERTER_VFX); }
// A compressor driven by a VFX drive whose drive point has no address: the compressor page's
// missing-drive line (a compressor without a drive misses nothing).
uint8_t VFX_comp_drive_missing() { return VFX_suction_control() && Allow_if_no_vfx_located_comp(); }
uint8_t Any_VFX_warnings_comp() { return 0; }
// Drive_warning checks neither the drive type nor whether the reference decodes, so the located
// test is needed to keep a stored reference to an unused drive from raising a warning.
uint8_t Any_VFX_warnings_cond() { return Drive_warning(rfcd_vfx_cond) && Allow_if_vfx_located_cond(); }
uint8_t Any_VFX_warnings_hvac() { return Drive_warning(hvfn_inv_vfx) && Allow_if_vfx_located_hvac(); }

// ---- heat reclaim and liquid level ----

uint8_t Heat_reclaim_enabled() { return Cond_set(rfhr_cntl_enabl); }
uint8_t Heat_reclaim_and_cond_enabled() { return Condenser_but_not_WC() && Cond_set(rfhr_cntl_enabl); }
uint8_t Two_stage_heat_reclaim() { return Cond_set(rfhr_cntl_enabl) && Cond_is(rfhr_num_of_stages, 2); }

uint8_t Heat_reclaim_type_HVAC()
{
    // The type is kept per stage and read for the stage given by the line's offset. The value 4
    // stands for HVAC, and 5 for hot water in Heat_reclaim_type_hotwater.
    return Cond_set(rfhr_cntl_enabl) && Cond_value_item(rfhr_type, Cond_offset()) == 4;
}

uint8_t Heat_reclaim_type_HVAC_and_network()
{
    return Cond_set(rfhr_cntl_enabl) && Cond_value_item(rfhr_type, Cond_offset()) == 4 &&
           Cond_value_item(rfhr_use_htrm_status, Cond_offset()) != 0;
}

uint8_t Heat_reclaim_type_hotwater()
{
    // Stage 1 needs only heat reclaim itself, and any other offset needs the two-stage setting.
    // With one stage configured, offset 2 gets no line even if its stored type is still 5.
    const bool stage = Cond_offset() == 1 ? Heat_reclaim_enabled() : Two_stage_heat_reclaim();
    return stage && Cond_value_item(rfhr_type, Cond_offset()) == 5;
}

uint8_t Lockout_on_low_head_pressure() { return Cond_set(rfhr_shut_lo_dsch_psi_enabl); }
uint8_t Lockout_on_hi_head_pressure() { return Cond_set(rfhr_shut_hi_dsch_psi_enabl); }
uint8_t Lockout_on_liquid_level() { return Cond_set(rfhr_shut_low_liq_lvl_enabl); }

uint8_t Lockouts_for_heat_reclaim()
{
    return Lockout_on_low_head_pressure() || Lockout_on_hi_head_pressure() || Lockout_on_liquid_level();
}

uint8_t Lockout_on_hi_or_low_head_pressure() { return Lockout_on_low_head_pressure() || Lockout_on_hi_head_pressure(); }
// The lockout settings are independent of the heat-reclaim enable and can stay set while it is
// off, so this condition and the three after it test both.
uint8_t Lockout_on_hi_and_reclaim_on() { return Heat_reclaim_enabled() && Lockout_on_hi_head_pressure(); }
uint8_t Lockout_on_low_and_reclaim_on() { return Heat_reclaim_enabled() && Lockout_on_low_head_pressure(); }
uint8_t Lockout_on_liq_and_reclaim_on() { return Heat_reclaim_enabled() && Lockout_on_liquid_level(); }
uint8_t Lockout_and_reclaim_enab() { return Heat_reclaim_enabled() && Lockouts_for_heat_reclaim(); }

// The refrigeration control keeps the minimum off time per heat-reclaim stage; the rack is in
// its minimum off time while either stage's countdown runs.
uint8_t Heat_reclaim_in_min_off()
{
    const int32_t rack = cur_dim.index[DIM_RK];
    // Racks count from 1 and the countdown array from 0, so rack 1 reads entry 0. Without this
    // check a selection of 0 would index before the array.
    if (rack < 1 || rack > REFR_MAX_RACKS) return 0;
    // The loop variable is a reference so that Timer16_running gets the address of the countdown
    // itself and not of a copy.
    for (const uint16_t& t : refr_cd.heat_reclaim[rack - 1])
        if (Timer16_running(&t)) return 1;
    return 0;
}

uint8_t Lockout_liq_sens_and_reclaim_on()
{
    return Heat_reclaim_enabled() && Lockout_on_liquid_level() && Cond_is(rfsu_mntr_liq_lvl_type, 0);
}

uint8_t Heat_reclaim_on_and_liq_sensor() { return Lockout_liq_sens_and_reclaim_on(); }
uint8_t Flush_cycle_enabled() { return Cond_set(rfhr_flush_cyc_enabl); }
// Any level type other than 2 counts, so type 1 passes here but not in
// Lockout_liq_sens_and_reclaim_on, which requires 0.
uint8_t Have_a_liquid_level_sensor() { return !Cond_is(rfsu_mntr_liq_lvl_type, 2); }

// ---- condensers ----

uint8_t Condenser_inverter_ctrl() { return Cond_set(rfcd_inv_cntl_type); }
uint8_t Condenser_inverter_ctrl_fault() { return Cond_set(rfcd_inv_cntl_type) && Cond_is(rfcd_inv_bypass_stat, 1); }
uint8_t Cond_ctrl_psi_or_dropleg() { return Cond_ctrl_sens_disch_psi() || Cond_ctrl_sens_drop_temp(); }

uint8_t Cond_ctrl_sens_sat_disch_or_avg()
{
    // A water-cooled condenser answers 0 whatever sensor type is stored. Conditions that negate
    // this one, such as Cond_show_CICO, therefore see that part as true for it.
    if (Condenser_water_cooled()) return 0;
    const int32_t t = Cond_value(rfcd_cntl_sensor_type);
    return t == 2 || t == 3;
}

uint8_t Cond_show_fan_CI_CO() { return Cond_is(rfcd_fan_style, FAN_STYLE_TWO_SPEED) && Cond_ctrl_psi_or_dropleg(); }
// The exact complement of Cond_show_fan_CI_CO, so one and only one of the two holds. A change to
// that condition moves this one as well.
uint8_t Cond_show_fan_sngl_target() { return !Cond_show_fan_CI_CO(); }
uint8_t Split_and_not_Zodiriruzoz() { return Split_condenser() && Not_Zodiriruzoz(); }
uint8_t Split_condenser_1_valve() { return Condenser_not_none() && Split_condenser() && Cond_is(rfcd_split_method, 0); }
uint8_t Split_condenser_multivalve() { return Condenser_not_none() && Split_condenser() && !Cond_is(rfcd_split_method, 0); }

uint8_t Split_valve_via_override()
{
    // The split method is one less than the number of valves: a method of 2 gives lines at offsets
    // 1, 2 and 3. Method 0 is the single-valve split, which Split_condenser_multivalve has already
    // ruled out.
    return Condenser_not_none() && Split_condenser() && Split_condenser_multivalve() &&
           Cond_offset() <= Cond_value(rfcd_split_method) + 1;
}

// Fan lines of a condenser status screen: the air handler's condenser fans on the HVAC
// condenser status pages, else the rack's fans (a pair of fans is one line).
uint8_t Number_of_condensers()
{
    const uint16_t shown = Cond_shown_screen();
    int32_t n = 0;
    if (shown == SCN_02_0703 || shown == SCN_02_0704) {
        // Any other setting means the unit has no condenser fans.
        const int32_t fans = Cond_value(hvac_num_cond_fans);
        // The HVAC setting is a code and not a count: 1 means six fans and 2 means eight.
        n = fans == 1 ? 6 : fans == 2 ? 8 : 0;
    } else {
        n = Cond_value(rfcd_num_of_fans);
        // Eight paired fans give four lines. The halving applies only to the rack's fans, not to
        // the air handler's.
        if (Cond_set(rfcd_air_paired_fans)) n /= 2;
    }
    return Cond_offset() <= n;
}

uint8_t Number_of_cond_fans() { return !Condenser_water_cooled() && Cond_list_line(Cond_value(rfcd_num_of_fans), Cond_offset()); }

uint8_t Auto_rotate_fans_ok()
{
    const int32_t fans = Cond_value(rfcd_num_of_fans);
    // Rotation needs at least two units to alternate between. Paired fans switch as a pair, so two
    // units take four fans; unpaired, two fans are enough.
    return Cond_set(rfcd_air_paired_fans) ? fans >= 4 : fans >= 2;
}

uint8_t Surge_control() { return Cond_set(rfsu_cntl_enabl); }
// Surge control is sufficient by itself, without looking at the condenser; the drop-leg setting
// counts only when the rack has a condenser.
uint8_t Monitor_dropleg_temp() { return Surge_control() || (Condenser_not_none() && Cond_set(rfcd_mntr_dleg_temp_sp)); }
uint8_t Fan_inverter_ctrl() { return Condenser_but_not_WC() && Ctrl_method_target() && Cond_set(rfcd_inv_cntl_type); }
// Broader than Fan_target_ctrl_not_inv: it also holds for a water-cooled condenser and for control
// methods other than target, where that condition answers 0.
uint8_t Fan_not_inverter_ctrl() { return !Fan_inverter_ctrl(); }
uint8_t Fan_target_ctrl_not_inv() { return Condenser_but_not_WC() && Ctrl_method_target() && Cond_is(rfcd_inv_cntl_type, 0); }

uint8_t Ctrl_method_target_and_inverter()
{
    return Condenser_not_none() && Cond_is(rfcd_cntl_mthd, 2) && Cond_set(rfcd_inv_cntl_type);
}

uint8_t Louvre_control_enabled() { return Cond_set(rfcd_evap_louver_cntl_enabl); }
uint8_t Dump_valve() { return Cond_set(rfcd_evap_dump_vlv_enabl); }
uint8_t Dump_on_schedule() { return Cond_set(rfcd_evap_dump_vlv_sched_enabl); }
uint8_t Fill_valve() { return Cond_set(rfcd_evap_fill_vlv_enabl); }
uint8_t Sump_level_on_off_input() { return Cond_set(rfcd_evap_sump_lvl_type); }
uint8_t Evaporative_dump_and_dump_on_sched() { return Condenser_evaporative() && Dump_valve() && Dump_on_schedule(); }
uint8_t Drop_leg_involved() { return Condenser_not_none() && (Monitor_dropleg_temp() || Cond_is(rfcd_cntl_sensor_type, 0)); }

uint8_t Drop_leg_pressure()
{
    float value = 0;
    // Only the return value of Db_cgetf decides. The reading goes into a local that is dropped, so
    // the size of the pressure has no influence.
    return Db_cgetf(&value, anlg_current_value, rfcd_dleg_psi, DIMLIST, &cur_dim) != 0;
}

uint8_t Fan_status_OK()
{
    return Condenser_not_none() && Ctrl_method_target() && Cond_set(rfcd_inv_cntl_type) &&
           Cond_is(rfcd_inv_status, 1);
}

uint8_t Fan_status_not_OK()
{
    // Differs from Fan_status_OK only in the last test. Both answer 0 when target control or the
    // fan inverter is off, so neither can replace the negation of the other.
    return Condenser_not_none() && Ctrl_method_target() && Cond_set(rfcd_inv_cntl_type) &&
           !Cond_is(rfcd_inv_status, 1);
}

uint8_t Evap_fan_2_speed()
{
    return !Fan_inverter_ctrl() && Ctrl_method_cutin_cutout() && Cond_is(rfcd_fan_style, FAN_STYLE_TWO_SPEED);
}

uint8_t Cond_show_2_speed_CICO()
{
    return !Cond_ctrl_sens_sat_disch_or_avg() && Ctrl_method_cutin_cutout() &&
           Cond_is(rfcd_fan_style, FAN_STYLE_TWO_SPEED);
}

uint8_t Cond_show_2_speed_diff()
{
    return Cond_ctrl_sens_sat_disch_or_avg() && Ctrl_method_cutin_cutout() &&
           Cond_is(rfcd_fan_style, FAN_STYLE_TWO_SPEED);
}

uint8_t Cond_show_CICO() { return !Cond_ctrl_sens_sat_disch_or_avg() && Ctrl_method_cutin_cutout(); }

uint8_t Cond_show_CICO_not_2_speed()
{
    // Together with Cond_show_2_speed_CICO this divides Cond_show_CICO by fan style: whenever that
    // condition holds, exactly one of the two does.
    return !Cond_ctrl_sens_sat_disch_or_avg() && Ctrl_method_cutin_cutout() &&
           !Cond_is(rfcd_fan_style, FAN_STYLE_TWO_SPEED);
}

uint8_t Ctrl_sensor_Sat_cond_temp() { return Cond_is(rfcd_cntl_sensor_type, 2); }

uint8_t Number_of_dump_valve_schedules()
{
    // The page test comes first, so a page index above 4 gets no lines however many schedules are
    // set.
    return Get_page_index() <= 4 && Cond_set(rfcd_evap_dump_vlv_sched_enabl) &&
           Cond_list_line(Cond_value(rfcd_evap_dump_vlv_num_scheds), Cond_paged_item(flds_per_page));
}

uint8_t Number_of_water_pumps() { return Condenser_evaporative() && Cond_list_line(Cond_value(rfcd_evap_num_of_pumps), Cond_offset()); }
uint8_t Have_water_pumps() { return Condenser_evaporative() && Cond_value(rfcd_evap_num_of_pumps) > 0; }
uint8_t Have_multiple_water_pumps() { return Condenser_evaporative() && Cond_value(rfcd_evap_num_of_pumps) > 1; }
uint8_t Control_sensor_not_dropleg() { return Condenser_but_not_WC() && !Cond_is(rfcd_cntl_sensor_type, 0); }

uint8_t Split_pressure_override()
{
    return Split_condenser() && Cond_is(rfcd_air_split_psi_ovrd_enabl, 1) && Condenser_not_none();
}

uint8_t Evapcond_freeze_protect() { return Cond_set(rfcd_evap_freeze_protect); }
// The dump setting being 0 is not enough, since it has a meaning only while freeze protection is
// enabled.
uint8_t Dont_dump_on_freeze_protect() { return Cond_is(rfcd_evap_dump_frzprot_enabl, 0) && Evapcond_freeze_protect(); }
uint8_t Cond_sensor_is_temp() { return !Cond_ctrl_sens_disch_psi(); }

uint8_t Condenser_not_done()
{
    // An air-cooled condenser with unpaired fans has nothing further to show and answers 0. Every
    // other style, and an air-cooled one with paired fans, answers 1 as long as the rack has a
    // condenser.
    if (Condenser_air_cooled() && Cond_is(rfcd_air_paired_fans, 0)) return 0;
    return Condenser_not_none();
}

uint8_t Even_fans()
{
    const int32_t fans = Cond_value(rfcd_num_of_fans);
    // The test for zero is needed because 0 % 2 is also 0, and a condenser without fans would
    // otherwise count as even.
    return Condenser_air_cooled() && fans != 0 && !Cond_is(rfcd_fan_style, FAN_STYLE_TWO_SPEED) && fans % 2 == 0;
}

uint8_t Paired_condenser() { return Condenser_air_cooled() && Cond_set(rfcd_air_paired_fans); }
uint8_t Condenser_control_dropleg() { return Condenser_not_none() && Cond_is(rfcd_cntl_sensor_type, 0); }
uint8_t Cond_and_not_sat_dich() { return Condenser_but_not_WC() && !Cond_ctrl_sens_sat_disch(); }

uint8_t Display_discharge_pressure_safety()
{
    return Discharge_pressure_safety() || (Condenser_not_none() && Control_sensor_not_dropleg());
}

uint8_t Air_fan_inverter_ctrl() { return Condenser_air_cooled() && Ctrl_method_target() && Cond_set(rfcd_inv_cntl_type); }
uint8_t Dump_valve_or_pump_frz_protect() { return Cond_set(rfcd_evap_ovr_frzprot_hi_enabl) || Dump_valve(); }
uint8_t Monitor_inlet_temp() { return Cond_set(rfcd_monitor_inlet_temp_enable); }
// Excludes sensor type 0 through Control_sensor_not_dropleg and type 3, the average, here; types 1
// and 2 pass.
uint8_t Cond_cntl_not_dropleg_or_avg() { return Control_sensor_not_dropleg() && !Cond_is(rfcd_cntl_sensor_type, 3); }

// On the evaporative condenser status screen of an air-cooled condenser, the next page is
// the drive status when the fans run on a VFX drive.
uint8_t VFX_fan_control()
{
    const bool vfx = Cond_is(rfcd_inv_cntl_type, INVERTER_VFX);
    // The link is written only for this style on this screen, and passing 0 clears it when there
    // is no VFX drive. Condenser_by_average also calls this member, but while SCN_01_0301 is
    // shown, so its own choice of page is not disturbed.
    if (Condenser_air_cooled() && Cond_shown_screen() == SCN_01_0307)
        Cond_set_next_page(vfx ? SCN_01_0324 : 0);
    // The answer depends on the drive type alone, whatever the condenser style or the screen
    // shown.
    return vfx;
}
