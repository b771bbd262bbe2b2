// Entry functions of the point adjust and service screens: the sensor-input offset lists and
// the relay-output and on/off-input service lists of a rack, suction group, condenser, heat
// reclaim, receiver, circuit, subcooler, air handler or the lighting.
//
// Each fills the board-point list with the configured points of the selected object, one line
// per point, in the order the user reads them. Points read at the menu's selection go in as
// selection entries; points of a loop (compressors, circuits, sensors, stages ...) go in with
// their own indexes, and a point counts only when its element holds a point with an address.
// The loops read their bounds from the database; a bound is taken at most as far as its
// dimension reaches, so a damaged count cannot walk past the parameter.
#include <initializer_list>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/dim_index.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/put/entry_point_lists.h"
#include "Mmi/screen_lists.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"

namespace {

constexpr int OAB_BOARDS = 8;
constexpr int SG_SLOTS = 5;
// Ceiling applied by At and At_sel to each value they return, codes as well as counts. An object
// with more than 64 elements would lose the rest from its list until this is raised.
constexpr int LOOP_MAX = 64;          // no object of these screens has more elements
constexpr int COND_AIR = 1, COND_EVAPORATIVE = 2, COND_WATER = 3;
constexpr int HVAC_METHOD_FOUR_STAGES = 3;

int Sel(int dim) { return int(cur_dim.index[dim]); }

// A count or code read at the menu's selection, cut to 0..LOOP_MAX.
int At_sel(uint16_t p)
{
    const int32_t v = Db_getval(p, DIMLIST, &cur_dim);
    return v < 0 ? 0 : v > LOOP_MAX ? LOOP_MAX : int(v);
}

// The same at explicit indexes (as many as the parameter has).
int At(uint16_t p, int i1, int i2 = 1, int i3 = 1)
{
    // The parameter's own dimension count picks the form of the read, so a caller may leave the
    // later indexes at their default of 1. With one dimension only i1 is used, and with none all
    // three are ignored.
    const int pidx = Db_pidx(p);
    const int dims = pidx < 0 ? 0 : int(pdef[pidx].dim_count);
    int32_t v = 0;
    switch (dims) {
    case 0: v = Db_getval(p); break;
    case 1: v = Db_getval(p, i1); break;
    case 2: v = Db_getval(p, i1, i2); break;
    default: v = Db_getval(p, i1, i2, i3); break;
    }
    // A failed read counts as 0: a loop bounded by it adds nothing, and a flag or code tested
    // against 0 reads as not set.
    if (last_get_err != AOK) return 0;
    // A stored -3 comes back as 0 and 200 as 64, while 12 passes unchanged.
    return v < 0 ? 0 : v > LOOP_MAX ? LOOP_MAX : int(v);
}

// Checks the point with just as many indexes as the parameter has dimensions. A parameter number
// that Db_pidx does not find counts as not configured, so Add leaves it out without any error.
bool Configured_at(uint16_t p, int i1, int i2, int i3)
{
    const int pidx = Db_pidx(p);
    if (pidx < 0) return false;
    switch (pdef[pidx].dim_count) {
    case 0: return Db_checkbp(p) != 0;
    case 1: return Db_checkbp(p, i1) != 0;
    case 2: return Db_checkbp(p, i1, i2) != 0;
    default: return Db_checkbp(p, i1, i2, i3) != 0;
    }
}

// An entry with its own indexes, when its element holds a point.
void Add(uint16_t p, int i1 = 1, int i2 = 1, int i3 = 1)
{
    // This check is what lets the screens below walk whole ranges, such as all eight boards or
    // both tower pumps: slots without a point take no line. All three indexes go on to the list,
    // including those the parameter does not use.
    if (Configured_at(p, i1, i2, i3)) Bdpt_list_add(p, i1, i2, i3);
}

// Entries read at the selection, in order.
void Add_sel(std::initializer_list<int32_t> pnums)
{
    // Element 0 carries the count and elements 1 to 23 the parameter numbers, so the 24th number
    // and later ones would be dropped. The longest call in these screens passes 11.
    int32_t list[24] = {int32_t(pnums.size())};
    int k = 1;
    for (int32_t p : pnums)
        if (k < 24) list[k++] = p;
    // k is the next free element, so after eight numbers it stands at 9 and the count becomes 8.
    // Writing it again here keeps the count true when the array filled up before the numbers ran
    // out.
    list[0] = k - 1;
    Bdpt_list_add_params(list, bdpt_list_len);
}

// Comes first in each screen's entry function. It sets the page size that End_list later divides
// the list by, and drops the lines of the list built before, which would otherwise stay ahead of
// the new ones.
void Begin(void (*page_size)())
{
    page_size();
    bdpt_list_len = 0;
    local_dim = cur_dim;
}

// The paging rule of list screens: no next page once this page reaches the list's end.
void End_list()
{
    // Must run after the last point is added, since it compares with the final length. With 10
    // lines a page and 23 points, pages 1 and 2 keep their link and page 3 loses it (30 >= 23);
    // with exactly 20 points page 2 is already the last. An empty list loses the link on its first
    // page.
    if (flds_per_page > 0 && (page_num - page_offset) * flds_per_page >= int32_t(bdpt_list_len))
        screen_copy.next_page = 0;
}

// The boards are indexed by board number alone, so the same ones follow in each relay list that
// calls this, whatever rack, group or air handler is selected.
void Oab_boards()
{
    for (int o = 1; o <= OAB_BOARDS; ++o) Add(glob_oab_board, o, 0, 0);
}

// Points that do not depend on the selected rack. The two sensor counts are read at index 1, not
// at a selected air handler.
void Outside_group()
{
    Add(rfct_dry_bulb_temp);
    Add(glob_outside_air_temp);
    Add(hvdh_outside_humidity);
    for (int h = 1, n = At(hvac_num_humi_sensors, 1); h <= n; ++h) Add(glob_inside_humidity, h, 1, 1);
    for (int d = 1, n = At(hvac_num_dept_sensors, 1); d <= n; ++d) Add(glob_dewpoint_sensor, d, 1, 1);
}

// The suction-group slots of the selected rack, in order.
template <class F>
void For_each_sg(F body)
{
    // A slot without a group is passed over instead of ending the loop, so a group in slot 3 is
    // still found when slot 2 is empty.
    for (int n = 1; n <= SG_SLOTS; ++n)
        if (const int sg = int(Dim_sg_slot(&cur_dim, n)); sg > 0) body(sg);
}

// Subcoolers are reached through the circuits of the group: each circuit names its subcooler by
// number, and 0 means it has none. That number, not the circuit's, indexes the temperature.
void Subcoolers_of(int sg)
{
    for (int t = 1, nt = At(rfct_num_of_circuits, sg); t <= nt; ++t)
        if (const int sc = At(rfct_subc_index, sg, t); sc != 0) Add(rfsc_temp, sc, 0, 0);
}

// Shared by the rack list and the suction group list, so both show a compressor's discharge
// temperature directly followed by its oil pressure.
void Compressor_sensors(int sg)
{
    for (int c = 1, n = At(rfcp_num_of_comp, sg); c <= n; ++c) {
        Add(rfcp_dsch_temp, sg, c, 1);
        Add(rfcp_oil_psi, sg, c, 1);
    }
}

// Cooling stages of an air handler: four with control method 3.
int Cool_stages(int ahu)
{
    // With method 3 the stored stage count is not consulted at all. The sensor, relay and input
    // lists of an air handler all take their stages from here, which keeps them in step.
    return At(hvac_cntl_mthd, ahu) == HVAC_METHOD_FOUR_STAGES ? 4 : At(hvcl_num_of_cool_stages, ahu);
}

}  // namespace

// ---- sensor-input adjust lists ----

void Init_refr_SI_adj()
{
    Begin(Set_per_page_to_10);
    const int rack = Sel(DIM_RK);
    Add_sel({rfcd_dsch_psi, rfcp_oil_fan_temp, rfcp_oil_sump_temp, rfcd_dleg_temp, rfcd_cond_temp,
             rfsu_liq_lvl_anlg_inp, rfcd_anlg_evap_sump_lvl, rfcd_anlg_evap_flow});
    Outside_group();
    for (int a = 1, n = At(rfcd_avg_cond_num, rack); a <= n; ++a) {
        Add(rfcd_avg_cond_temp, rack, a, 1);
        Add(rfcd_avg_cond_pres, rack, a, 1);
    }
    // Each group is finished before the next begins: its own points, then its compressors, then
    // its circuits.
    For_each_sg([](int sg) {
        for (uint16_t p : {rfsg_sctn_psi, rfsg_current_sctn_temp, rfsg_despht_in, rfsg_despht_out, rfsg_despht_temp,
                           rfsg_hot_gas_return})
            Add(p, sg, 1, 1);
        Compressor_sensors(sg);
        for (int t = 1, nt = At(rfct_num_of_circuits, sg); t <= nt; ++t) {
            for (int s = 1, ns = At(rfct_num_of_sensors_per_circ, sg, t); s <= ns; ++s) {
                Add(rfct_case_temp, sg, t, s);
                Add(rfct_anlg_defr_term, sg, t, s);
            }
            // Done here instead of through Subcoolers_of so that the subcooler's line comes right
            // after the sensors of the circuit that names it.
            if (const int sc = At(rfct_subc_index, sg, t); sc != 0) Add(rfsc_temp, sc, 0, 0);
        }
    });
    End_list();
}

void Init_hvac_SI_adj()
{
    Begin(Set_per_page_to_10);
    const int ahu = Sel(DIM_AH);
    Add_sel({glob_outside_air_temp, hvdh_outside_humidity, hvac_discharge_air_temp, hvac_discharge_air_hum,
             hvac_entering_air_temp, hvac_entering_air_hum, hvac_outside_damper, hvdh_outside_dewpoint});
    for (int z = 1, n = At(hvac_num_zone_sensors, ahu); z <= n; ++z) Add(hvac_zone_temp, ahu, z, 1);
    for (int s = 1, n = At(hvac_num_supp_sensors, ahu); s <= n; ++s) Add(hvac_supply_air_snsr, ahu, s, 1);
    for (int r = 1, n = At(hvac_num_retn_sensors, ahu); r <= n; ++r) Add(hvac_return_air_snsr, ahu, r, 1);
    // Humidity and dewpoint sensors are counted and indexed without the air handler, so the same
    // ones are listed whichever one is selected.
    for (int h = 1, n = At(hvac_num_humi_sensors, 1); h <= n; ++h) Add(glob_inside_humidity, h, 1, 1);
    for (int d = 1, n = At(hvac_num_dept_sensors, 1); d <= n; ++d) Add(glob_dewpoint_sensor, d, 1, 1);
    const int stages = Cool_stages(ahu);
    // Two loops, not one, so the lines are grouped by kind: with three stages, coil 1, 2, 3 and
    // then liquid 1, 2, 3.
    for (int s = 1; s <= stages; ++s) Add(hvcl_coil_temp, ahu, s, 1);
    for (int s = 1; s <= stages; ++s) Add(hvcl_liq_temp, ahu, s, 1);
    End_list();
}

void Init_lite_SI_adj()
{
    Begin(Set_per_page_to_10);
    Add_sel({lite_outside_photo});
    // Shared photocells are numbered on their own and bounded by their own count; otherwise the
    // index is the zone, with one inside photocell for each.
    if (At(lite_share_photocells, 1) != 0) {
        for (int p = 1, n = At(lite_num_photocells, 1); p <= n; ++p) Add(lite_shared_photo, p, 1, 1);
    } else {
        for (int z = 1, n = At(lite_num_of_zones, 1); z <= n; ++z) Add(lite_inside_photo, z, 1, 1);
    }
    Add(lite_skylight_photo);
    End_list();
}

void Init_refr_suct_SI_adj()
{
    Begin(Set_per_page_to_10);
    // The list mixes points of the suction group with points of the rack, all read at the menu's
    // selection, so the selection has to name both the group and its rack.
    Add_sel({rfsg_despht_in, rfsg_despht_out, rfsg_despht_temp, rfsg_sctn_psi, rfcd_dsch_psi, rfsg_current_sctn_temp,
             rfcd_dleg_temp, rfcp_oil_fan_temp, rfcp_oil_sump_temp});
    Compressor_sensors(Sel(DIM_SG));
    End_list();
}

void Init_refr_cond_SI_adj()
{
    Begin(Set_per_page_to_10);
    const int rack = Sel(DIM_RK);
    // A water-cooled condenser has a list of its own and leaves early. It needs its own End_list
    // call, or the next-page link would stay on the last page.
    if (At_sel(rfcd_cond_style) == COND_WATER) {
        Add_sel({rfcd_dsch_psi, rfcd_cond_temp, rfcd_wcc_tower_sump_temp, rfcd_wcc_water_in_temp,
                 rfcd_wcc_water_out_temp});
        End_list();
        return;
    }
    Add_sel({rfcd_dsch_psi, rfcd_cond_temp, rfcd_anlg_evap_sump_lvl, rfcd_anlg_evap_flow});
    for (int a = 1, n = At(rfcd_avg_cond_num, rack); a <= n; ++a) {
        Add(rfcd_avg_cond_temp, rack, a, 1);
        Add(rfcd_avg_cond_pres, rack, a, 1);
    }
    Add(glob_outside_air_temp);
    Add(hvdh_outside_humidity);
    End_list();
}

void Init_refr_htrm_SI_adj()
{
    Begin(Set_per_page_to_10);
    const int rack = Sel(DIM_RK);
    Add_sel({rfcd_dsch_psi, rfsu_liq_lvl_anlg_inp});
    for (int s = 1, n = At(rfhr_num_of_stages, rack); s <= n; ++s) Add(rfhr_water_temp, rack, s, 1);
    End_list();
}

void Init_refr_rcvr_SI_adj()
{
    Begin(Set_per_page_to_10);
    Add_sel({rfcd_dsch_psi, rfcd_dleg_temp, rfsu_liq_lvl_anlg_inp});
    End_list();
}

void Init_refr_circ_SI_adj()
{
    Begin(Set_per_page_to_10);
    const int sg = Sel(DIM_SG), circuit = Sel(DIM_CT);
    // The hot gas return belongs to the whole suction group, not to the circuit, so it is indexed
    // by the group alone and heads the list once.
    Add(rfsg_hot_gas_return, sg, 0, 0);
    for (int s = 1, n = At(rfct_num_of_sensors_per_circ, sg, circuit); s <= n; ++s) {
        Add(rfct_case_temp, sg, circuit, s);
        Add(rfct_anlg_defr_term, sg, circuit, s);
    }
    End_list();
}

void Init_refr_subcool_SI_adj()
{
    Begin(Set_per_page_to_10);
    For_each_sg(Subcoolers_of);
    End_list();
}

// ---- relay-output and on/off-input service lists ----

void Init_refr_suct_RO_adj()
{
    Begin(Set_per_page_to_10);
    const int rack = Sel(DIM_RK), sg = Sel(DIM_SG);
    // Enabled for the suction group as a whole, while the inverter type below is read for each
    // compressor.
    const bool oil_monitor = At(rfcp_oil_mntr_enabl, sg) != 0;
    for (int c = 1, n = At(rfcp_num_of_comp, sg); c <= n; ++c) {
        const bool inverter = At(rfcp_inv_cntl_type, sg, c) != 0;
        // The order within a compressor is output, unloaders, then resets and bypass. One with two
        // unloaders, oil monitoring and an inverter can take seven lines, so a compressor may run
        // over a page boundary.
        Add(rfcp_outp, sg, c, 1);
        for (int u = 1, nu = At(rfcp_num_of_unld, sg, c); u <= nu; ++u) Add(rfcp_unld, sg, c, u);
        if (oil_monitor) Add(rfcp_oil_reset, sg, c, 1);
        if (inverter) {
            Add(rfcp_inv_reset, sg, c, 1);
            Add(rfcp_inv_bypass, sg, c, 1);
        }
        // No setting is consulted for this reset; a configured point alone puts it in the list.
        Add(rfcp_bitzer_reset, sg, c, 1);
    }
    // Pump, fan and heater are indexed by rack but shown under a suction group, and only if that
    // group has a non-zero compressor type and oil monitoring. Each then needs its own enable flag
    // on the rack.
    if (At(rfcp_type, sg) != 0 && oil_monitor) {
        if (At(rfcp_oil_pump_cntl_enabl, rack) != 0) Add(rfcp_oil_pump, rack, 1, 1);
        if (At(rfcp_oil_fan_cntl_enabl, rack) != 0) Add(rfcp_oil_fan, rack, 1, 1);
        if (At(rfcp_oil_htr_cntl_enabl, rack) != 0) Add(rfcp_oil_htr, rack, 1, 1);
    }
    Oab_boards();
    Add(rfct_defr_mast_hot_gas_vlv, rack, 1, 1);
    Add(rfsg_despht_relay, sg, 0, 0);
    End_list();
}

void Init_refr_suct_OI_adj()
{
    Begin(Set_per_page_to_10);
    const int rack = Sel(DIM_RK), sg = Sel(DIM_SG);
    // One flag of the rack decides for both points, the rack's phase loss input and the group's.
    if (At(refr_mntr_phloss_enabl, rack) != 0) {
        Add(rfrk_phloss, rack, 1, 1);
        Add(rfsg_phloss, sg, 1, 1);
    }
    // Only the value 1 lists the oil inputs; any other non-zero setting leaves them out, even with
    // monitoring enabled.
    const bool digital_oil = At(rfcp_oil_mntr_enabl, sg) != 0 && At(rfcp_oil_mntr_digi_inp_enabl, sg) == 1;
    for (int c = 1, n = At(rfcp_num_of_comp, sg); c <= n; ++c) {
        Add(rfcp_inp, sg, c, 1);
        if (digital_oil) Add(rfcp_oil_mntr, sg, c, 1);
        if (At(rfcp_inv_cntl_type, sg, c) != 0) {
            Add(rfcp_inv_proof, sg, c, 1);
            Add(rfcp_inv_fault, sg, c, 1);
        }
    }
    End_list();
}

void Init_refr_cond_RO_adj()
{
    Begin(Set_per_page_to_10);
    const int rack = Sel(DIM_RK);
    switch (At_sel(rfcd_cond_style)) {
    case COND_AIR: {
        Add_sel({rfcd_inv_run, rfcd_inv_reset, rfcd_spr_valve, rfcd_bleed_valve, rfcd_inv_bypass, rfcd_split_fan,
                 rfcd_split_vlv});
        int fans = At(rfcd_num_of_fans, rack);
        // Paired fans take one output for two fans, so 10 fans give outputs 1 to 5. An odd count
        // rounds down: 7 gives 3.
        if (At(rfcd_air_paired_fans, rack) != 0) fans /= 2;
        for (int f = 1; f <= fans; ++f) Add(rfcd_fan_outp, rack, f, 1);
        // No count is read for the split sections; all three are tried and Add keeps those with a
        // point.
        for (int s = 1; s <= 3; ++s) {
            Add(rfcd_split_fan_multi, rack, s, 1);
            Add(rfcd_split_vlv_multi, rack, s, 1);
        }
        break;
    }
    case COND_EVAPORATIVE:
        Add_sel({rfcd_inv_run, rfcd_inv_reset, rfcd_inv_bypass, rfcd_evap_louver, rfcd_evap_dump_vlv,
                 rfcd_evap_fill_vlv});
        for (int f = 1, n = At(rfcd_num_of_fans, rack); f <= n; ++f) Add(rfcd_fan_outp, rack, f, 1);
        for (int p = 1, n = At(rfcd_evap_num_of_pumps, rack); p <= n; ++p) Add(rfcd_evap_pump_outp, rack, p, 1);
        break;
    case COND_WATER:
        Add_sel({rfcd_wcc_tower_fan, rfcd_wcc_tower_spray});
        for (int p = 1; p <= 2; ++p) Add(rfcd_wcc_pump_ctrl, rack, p, 1);
        break;
    // A style outside 1 to 3 contributes nothing of its own, and the list then holds just the
    // boards.
    default: break;
    }
    Oab_boards();
    End_list();
}

void Init_refr_cond_OI_adj()
{
    Begin(Set_per_page_to_10);
    const int rack = Sel(DIM_RK);
    switch (At_sel(rfcd_cond_style)) {
    case COND_AIR:
        Add_sel({rfcd_inv_proof, rfcd_inv_fault});
        // The count is not halved for paired fans as it is in the relay list: 10 paired fans have
        // 5 outputs but up to 10 inputs here.
        for (int f = 1, n = At(rfcd_num_of_fans, rack); f <= n; ++f) Add(rfcd_fan_inp, rack, f, 1);
        break;
    case COND_EVAPORATIVE:
        Add_sel({rfcd_inv_proof, rfcd_inv_fault, rfcd_digi_evap_sump_lvl, rfcd_digi_evap_flow});
        // Only the input of fan 1 is listed for an evaporative condenser, although its relay list
        // runs over all its fans.
        Add(rfcd_fan_inp, rack, 1, 1);
        for (int p = 1, n = At(rfcd_evap_num_of_pumps, rack); p <= n; ++p) Add(rfcd_evap_pump_inp, rack, p, 1);
        break;
    case COND_WATER:
        Add_sel({rfcd_wcc_tower_spray_proof, rfcd_wcc_tower_fan_proof, rfcd_wcc_water_flow});
        for (int p = 1; p <= 2; ++p) Add(rfcd_wcc_pump_ctrl_proof, rack, p, 1);
        break;
    default: break;
    }
    End_list();
}

void Init_refr_htrm_RO_adj()
{
    Begin(Set_per_page_to_4);
    const int rack = Sel(DIM_RK);
    for (int s = 1, n = At(rfhr_num_of_stages, rack); s <= n; ++s) Add(rfhr_outp, rack, s, 1);
    Oab_boards();
    End_list();
}

void Init_refr_htrm_OI_adj()
{
    Begin(Set_per_page_to_4);
    const int rack = Sel(DIM_RK);
    Add_sel({rfsu_liq_lvl_digi_inp});
    for (int s = 1, n = At(rfhr_num_of_stages, rack); s <= n; ++s) Add(rfhr_global_inp, rack, s, 1);
    End_list();
}

void Init_refr_rcvr_RO_adj()
{
    Begin(Set_per_page_to_4);
    Add_sel({rfsu_outp});
    Oab_boards();
    End_list();
}

void Init_refr_rcvr_OI_adj()
{
    Begin(Set_per_page_to_4);
    Add_sel({rfsu_liq_lvl_digi_inp});
    End_list();
}

void Init_refr_evap_RO_adj()
{
    Begin(Set_per_page_to_8);
    Add_sel({rfct_defr_term, rfct_temp_cntl, rfct_fan_cntl, rfct_defr, rfct_antisweat});
    Oab_boards();
    End_list();
}

void Init_refr_evap_OI_adj()
{
    Begin(Set_per_page_to_8);
    Add_sel({rfct_box_door, rfct_dual_temp, rfct_digi_defr_term, rfct_shutdown_circ});
    End_list();
}

void Init_refr_subcool_RO_adj()
{
    Begin(Set_per_page_to_10);
    const int sc = Sel(DIM_SC);
    for (int v = 1, n = At(rfsc_num_of_valves, sc); v <= n; ++v) Add(rfsc_outp, sc, v, 0);
    End_list();
}

namespace {

// Auxiliary heat of an air handler: type 1 stages from 1, type 3 the gas valve and stages from 2.
constexpr int AUX_STAGES = 1, AUX_GAS = 2, AUX_GAS_AND_STAGES = 3;

// Condenser fans of an air handler: the codes 1 and 2 stand for six and eight fans.
int Cond_fans(int ahu)
{
    // Any other value is taken as the count itself: 4 gives four fans and 0 none. One or two fans
    // therefore cannot be expressed, as those values mean six and eight.
    const int m = At(hvac_num_cond_fans, ahu);
    return m == 1 ? 6 : m == 2 ? 8 : m;
}

}  // namespace

void Init_hvac_RO_adj()
{
    Begin(Set_per_page_to_10);
    const int ahu = Sel(DIM_AH);
    Add_sel({hvfn_outp, hvfn_inv_bypass, hvfn_inv_reset, hvfn_lo_speed, hvfn_hi_speed, hvdm_outside_damper, hvdh_outp});
    for (int s = 1, n = Cool_stages(ahu); s <= n; ++s) Add(hvcl_cool_stages_outp, ahu, s, 1);
    for (int s = 1, n = At(hvht_num_of_htrm_stages, ahu); s <= n; ++s) Add(hvht_htrm_stages, ahu, s, 1);
    const int aux_stages = At(hvht_num_of_aux_heat_stages, ahu);
    switch (At(hvht_aux_type, ahu)) {
    case AUX_STAGES:
        for (int s = 1; s <= aux_stages; ++s) Add(hvht_aux_heat_stages, ahu, s, 1);
        break;
    case AUX_GAS: Add(hvht_gas_valve, ahu, 0, 0); break;
    // Stage 1 has no relay line here, the gas valve being listed ahead of the stages. With a count
    // of 4 the lines are the valve and stages 2, 3 and 4; with a count of 1, the valve alone.
    case AUX_GAS_AND_STAGES:
        Add(hvht_gas_valve, ahu, 0, 0);
        for (int s = 2; s <= aux_stages; ++s) Add(hvht_aux_heat_stages, ahu, s, 1);
        break;
    default: break;
    }
    for (int f = 1, m = Cond_fans(ahu); f <= m; ++f) Add(hvac_cond_out, ahu, f, 1);
    Oab_boards();
    End_list();
}

void Init_hvac_OI_adj()
{
    Begin(Set_per_page_to_10);
    const int ahu = Sel(DIM_AH);
    Add_sel({hvac_mntr_smoke, hvac_mntr_phloss, hvac_mntr_fire, hvac_nsetbk_override, hvcl_frzprot_stat, hvfn_inp,
             hvfn_inv_proof, hvfn_inv_fault, hvfn_lo_speed_inp, hvfn_hi_speed_inp, hvdh_inp});
    for (int s = 1, n = Cool_stages(ahu); s <= n; ++s) Add(hvcl_cool_stages_inp, ahu, s, 1);
    for (int s = 1, n = At(hvht_num_of_htrm_stages, ahu); s <= n; ++s) Add(hvht_htrm_inp, ahu, s, 1);
    const int type = At(hvht_aux_type, ahu);
    // The inputs start at the same stage as the outputs in Init_hvac_RO_adj, so an input and its
    // relay carry the same stage number. Type 2 has only the gas valve and adds no input.
    if (type == AUX_STAGES || type == AUX_GAS_AND_STAGES)
        for (int s = type == AUX_STAGES ? 1 : 2, n = At(hvht_num_of_aux_heat_stages, ahu); s <= n; ++s)
            Add(hvht_aux_heat_inp, ahu, s, 1);
    End_list();
}

void Init_lite_RO_adj()
{
    Begin(Set_per_page_to_10);
    // Lines run zone by zone, and by relay within a zone. A zone whose relay count is 0 or cannot
    // be read is skipped without ending the list.
    for (int z = 1, nz = At(lite_num_of_zones, 1); z <= nz; ++z)
        for (int r = 1, nr = At(lite_num_of_relays, z); r <= nr; ++r) Add(lite_zone_relays, z, r, 1);
    Oab_boards();
    End_list();
}

void Init_lite_OI_adj()
{
    Begin(Set_per_page_to_8);
    Add_sel({lite_switch_override, lite_burglar_override, lite_fire_override});
    End_list();
}
