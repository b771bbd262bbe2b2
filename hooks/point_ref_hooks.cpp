// The change hooks of the point-reference parameters and the alarm boxes' point allocations; see
// point_ref_hooks.h.
//
// Each value-type hook writes its code into the value type of the point the changed element now
// names, through the point-reference index form (the hooked PNUM and the write's own dimension
// list), so the engine resolves the element to its board point. The statuses of these cascaded
// writes are ignored: a reference whose point has gone simply keeps nothing.
#include "hooks/point_ref_hooks.h"

#include <algorithm>
#include <iterator>

#include "Database/db_access.h"
#include "hooks/hook_contract.h"
#include "Database/pdef.h"
#include "kernel/system.h"

namespace {

// Sets up whatever a point reference names once an element has been given a point, and allocates
// the alarm boxes' own points. Hooks first pass Names_a_point, then Set_value_type writes a code
// taken from the sorted table, from the caller or from the leak detector type. Some hooks go on to
// reset meter data or to write the owner's index into the named node. Refresh_oab_boards stands
// apart: it takes no change context and works out all eight boxes from the address and routing
// settings each time it is called.
struct value_type_row {
    uint16_t pnum;
    uint8_t code;
};

// The value type each point-reference parameter gives its point, by PNUM. Codes 11 to 15 are
// digi_value_type (inputs: 11 "Voltage"; relays: 13 "N-Open", 14 "N-Closed"); 1 to 53 sensor
// types and 61 to 64 output signals of anlg_value_type.
constexpr value_type_row value_types[] = {
    {rfct_clean, 11},
    {rfct_leak_horn_relay, 13},
    {rfct_leak_strobe_relay, 13},
    {rfct_temp_cntl_vo, 64},
    {refr_case_lights_on, 11},
    {refr_case_lights_off, 11},
    {rfsg_despht_in, 1},
    {rfsg_despht_out, 1},
    {rfsg_despht_relay, 14},
    {rfsg_despht_temp, 1},
    {rfsg_sctn_psi, 5},
    {rfsg_hot_gas_return, 1},
    {rfcp_outp, 14},
    {rfcp_inp, 11},
    {rfcp_ct, 23},
    {rfcp_dsch_temp, 1},
    {rfcp_unld, 14},
    {rfcp_inv_reset, 14},
    {rfcp_inv_proof, 11},
    {rfcp_inv_fault, 11},
    {rfcp_inv_bypass, 14},
    {rfcp_oil_mntr, 11},
    {rfcp_oil_pump, 14},
    {rfcp_oil_fan, 14},
    {rfcp_oil_fan_temp, 1},
    {rfcp_oil_htr, 14},
    {rfcp_oil_sump_temp, 1},
    {rfcp_oil_reset, 14},
    {rfcp_bitzer_reset, 14},
    {rfcp_oil_psi, 5},
    {rfct_box_door, 11},
    {rfct_case_temp, 1},
    {rfct_defr_term, 14},
    {rfct_temp_cntl, 14},
    {rfct_fan_cntl, 14},
    {rfct_defr, 14},
    {rfct_antisweat, 14},
    {rfct_defr_mast_hot_gas_vlv, 14},
    {rfct_dual_temp, 11},
    {rfct_digi_defr_term, 11},
    {rfct_anlg_defr_term, 1},
    {rfcd_fan_outp, 14},
    {rfcd_fan_inp, 11},
    {rfcd_dsch_psi, 6},
    {rfcd_inlet_temp, 1},
    {rfcd_dleg_temp, 1},
    {rfcd_inv_reset, 14},
    {rfcd_spr_valve, 13},
    {rfcd_inv_proof, 11},
    {rfcd_bleed_valve, 13},
    {rfcd_inv_fault, 11},
    {rfcd_dleg_psi, 6},
    {rfcd_inv_bypass, 14},
    {rfcd_inv, 61},
    {rfcd_split_fan, 14},
    {rfcd_split_vlv, 14},
    {rfct_shutdown_circ, 11},
    {rfcd_split_fan_multi, 14},
    {rfcd_split_vlv_multi, 14},
    {rfcd_evap_louver, 14},
    {rfcd_evap_pump_outp, 14},
    {rfcd_evap_pump_inp, 11},
    {rfcd_cond_temp, 1},
    {rfcd_avg_cond_temp, 1},
    {rfcd_evap_dump_vlv, 14},
    {rfcd_avg_cond_pres, 6},
    {rfcd_evap_fill_vlv, 14},
    {rfcd_digi_evap_sump_lvl, 11},
    {rfcd_anlg_evap_sump_lvl, 10},
    {rfcd_digi_evap_flow, 11},
    {rfcd_anlg_evap_flow, 10},
    {rfsc_outp, 14},
    {rfsc_temp, 1},
    {rfsu_outp, 14},
    {rfsu_liq_lvl_digi_inp, 11},
    {rfhr_outp, 14},
    {rfhr_global_inp, 11},
    {rfrk_phloss, 11},
    {rfsg_current_sctn_temp, 1},
    {rfsg_phloss, 11},
    {rfhr_water_temp, 1},
    {rfsu_liq_lvl_anlg_inp, 27},
    {rfcp_inv_speed, 61},
    {rfcd_inv_run, 14},
    {rfct_dual_temp_ro, 13},
    {rfct_dry_bulb_temp, 1},
    {rfct_door_position, 27},
    {rfdm_wl_anlg, 1},
    {rfdm_refrig_valve, 14},
    {rfct_anlg_antisweat, 61},
    {rfcd_wcc_tower_fan, 14},
    {rfcd_wcc_tower_spray, 14},
    {rfcd_wcc_tower_sump_temp, 1},
    {rfcd_wcc_tower_spray_proof, 11},
    {rfcd_wcc_pump_ctrl_proof, 11},
    {rfcd_wcc_tower_fan_proof, 11},
    {rfcd_wcc_pump_ctrl, 14},
    {rfcd_wcc_water_flow, 11},
    {rfcd_wcc_water_in_temp, 1},
    {rfcd_wcc_water_out_temp, 1},
    {rfcd_wcc_temp_valve, 61},
    {rfrk_digi_shutdown, 11},
    {rfsg_digi_night_setbk, 11},
    {emon_uwj_kw_input, 43},
    {emon_pulse_input, 24},
    {dlim_coupling_switch, 11},
    {dlim_emergency_switch, 11},
    {rtc_target_adjust_pot, 1},
    {hvac_bypass_damper, 61},
    {hvac_outside_damper, 29},
    {hvac_discharge_air_temp, 1},
    {hvac_discharge_air_hum, 11},
    {hvac_entering_air_temp, 1},
    {hvac_entering_air_hum, 11},
    {hvac_return_air_snsr, 1},
    {hvac_supply_air_snsr, 1},
    {hvac_zone_temp, 1},
    {hvac_cond_out, 13},
    {hvac_mntr_smoke, 11},
    {hvac_mntr_phloss_real_point, 11},
    {hvac_mntr_fire, 11},
    {hvac_nsetbk_override, 11},
    {hvfn_outp, 14},
    {hvfn_inv_proof, 11},
    {hvfn_inp, 11},
    {hvfn_inv_fault, 11},
    {hvfn_inv_bypass, 14},
    {hvfn_inv_reset, 14},
    {hvfn_lo_speed, 13},
    {hvfn_inv_run, 14},
    {hvfn_hi_speed, 13},
    {hvfn_inv_speed, 61},
    {hvcl_cool_stages_outp, 14},
    {hvcl_cool_stages_inp, 11},
    {hvcl_frzprot_stat, 11},
    {hvcl_coil_temp, 1},
    {hvcl_liq_temp, 1},
    {hvfn_lo_speed_inp, 11},
    {hvfn_hi_speed_inp, 11},
    {hvht_htrm_stages, 14},
    {hvht_aux_heat_stages, 14},
    {hvht_htrm_inp, 11},
    {hvdh_outp, 14},
    {hvdh_inp, 11},
    {hvdh_outside_dewpoint, 9},
    {hvdh_outside_humidity, 12},
    {hvdh_desiccant_fault, 11},
    {hvdh_compressor_fault, 11},
    {hvdm_outside_damper, 14},
    {hvdm_outside_damper_proof, 11},
    {hvht_aux_heat_inp, 11},
    {hvht_gas_valve, 14},
    {hvht_gas_valve_vo, 61},
    {lite_zone_relays, 14},
    {lite_shared_photo, 14},
    {lite_inside_photo, 14},
    {lite_dimmer, 61},
    {lite_switch_override, 11},
    {lite_skylight_photo, 15},
    {lite_burglar_override, 11},
    {lite_dimmer_feedbk, 29},
    {lite_fire_override, 11},
    {lite_outside_photo, 13},
    {glob_oab_board, 14},
    {glob_outside_air_temp, 1},
    {glob_inside_humidity, 11},
    {glob_dewpoint_sensor, 9},
    {glob_leak_yoko_zone, 16},
    {glob_leak_yoko_ppm, 17},
    {glob_leak_sys_error, 11},
    {glob_leak_alarm_relay, 13},
    {glob_leak_shunt_relay, 13},
    {glob_oab_enable_oi, 11},
};

// Kept sorted so that the lookup can search it.
constexpr bool Sorted()
{
    // Equal neighbours fail as well as falling ones, so a PNUM listed twice is also caught.
    for (size_t i = 1; i < std::size(value_types); ++i)
        if (value_types[i - 1].pnum >= value_types[i].pnum) return false;
    return true;
}

constexpr int LEAK_TYPE_IR = 2;
constexpr int LEAK_TYPE_UWJ = 3;
// The leak detector codes are kept out of the table because they depend on glob_leak_type as well
// as on the parameter; Point_value_type_of gives 0 for glob_leak_detect.
constexpr uint8_t LEAK_VT_IR = 26;
constexpr uint8_t LEAK_VT_UWJ = 42;
constexpr uint8_t LEAK_VT_5V = 25;
constexpr int32_t EMON_FIRST_SAMPLE = 0x10001;
constexpr int OAB_BOXES = 8;
// In every route parameter, this element holds the number of the alarm box the route uses.
constexpr int OAB_ROUTE_ELEMENT = 9;

bool Names_a_point(const param_change_ctx* ctx)
{
    // Besides asking for a change to a nonzero value, this guards what follows: dims is
    // dereferenced and pidx indexes pdef in First_index and Set_value_type, so both must be called
    // only after this test has passed.
    return ctx && ctx->flag != 0 && Hook_new(ctx) != 0 && ctx->dims && ctx->pidx >= 0 &&
           ctx->pidx < PARAM_COUNT;
}

// The 1-based index of the changed element in its parameter's first dimension.
int First_index(const param_change_ctx* ctx)
{
    // The parameter's definition tells which dimension comes first, so one helper yields a meter,
    // an air handler or a detector number according to the hooked parameter.
    return ctx->dims->index[pdef[ctx->pidx].dim_ids[0]];
}

// Writes code into the value type of the point the changed element names: digi_value_type for
// a reference of the digital class, anlg_value_type otherwise.
void Set_value_type(param_change_ctx* ctx, int32_t code)
{
    // The class comes from the parameter's definition, not from the code, so a table row must
    // carry a code that fits the class of its parameter.
    const uint16_t target =
        pdef[ctx->pidx].point_class == PCLASS_DIGITAL ? digi_value_type : anlg_value_type;
    Db_putval(code, target, uint16_t(ctx->pnum), DIMLIST, ctx->dims);
}

}  // namespace

// Renumbering a PNUM or adding a row out of order stops the build here; otherwise the binary
// search could miss rows that are present.
static_assert(Sorted(), "value_types must be sorted by PNUM");
// Adding or removing a row requires changing this number too, which catches a row lost by
// accident.
static_assert(std::size(value_types) == 173);

int Point_value_type_of(uint16_t pnum)
{
    const auto* end = std::end(value_types);
    // The search finds the first row whose PNUM is not below the wanted one. That may be the next
    // larger PNUM or the end of the table, hence both tests before the code is used; rfcp_ct gives
    // 23, and a PNUM without a row gives 0.
    const auto* it = std::lower_bound(std::begin(value_types), end, pnum,
                                      [](const value_type_row& r, uint16_t p) { return r.pnum < p; });
    return it != end && it->pnum == pnum ? it->code : 0;
}

int Point_value_type_hook(param_change_ctx* ctx)
{
    if (!Names_a_point(ctx)) return AOK;
    const int code = Point_value_type_of(uint16_t(ctx->pnum));
    // Code 0 means the parameter has no row, and the point's value type is then left alone instead
    // of being overwritten with 0.
    if (code != 0) Set_value_type(ctx, code);
    return AOK;
}

int Point_value_type_set(param_change_ctx* ctx, int code)
{
    // The code is written as given, without a table lookup, so a 0 from the caller is written too.
    if (Names_a_point(ctx)) Set_value_type(ctx, code);
    return AOK;
}

int Emon_input_hook(param_change_ctx* ctx)
{
    if (!Names_a_point(ctx)) return AOK;
    // Both meter inputs have table rows, so the lookup yields a real code here and needs no test
    // for 0.
    Set_value_type(ctx, Point_value_type_of(uint16_t(ctx->pnum)));
    const int meter = First_index(ctx);
    // A newly assigned input starts the meter afresh: samples gathered from the previous point
    // must not mix with the new one's. ALL clears the whole sample row of this meter and leaves
    // other meters untouched.
    Db_putval(EMON_FIRST_SAMPLE, emon_last_sample, meter);
    Db_putval(0, emon_samples, meter, ALL);
    // The peak is kept with the meter's node, so it is reached through emon_addr and not through
    // the input that changed.
    Db_putval(0, octl_emon_peak_kw, emon_addr, meter);
    return AOK;
}

int Glob_leak_detect_hook(param_change_ctx* ctx)
{
    if (!Names_a_point(ctx)) return AOK;
    const int type = Db_getval(glob_leak_type, First_index(ctx));
    // Any type other than 2 and 3 falls to code 25, including a detector whose type is still 0.
    Set_value_type(ctx, type == LEAK_TYPE_IR ? LEAK_VT_IR : type == LEAK_TYPE_UWJ ? LEAK_VT_UWJ : LEAK_VT_5V);
    return AOK;
}

int Hvcr_addr_hook(param_change_ctx* ctx)
{
    if (!Names_a_point(ctx)) return AOK;
    // The write goes through the reference that has just changed, so it reaches the newly named
    // node. For air handler 3, that node's hvcr_ah_num becomes 3.
    Db_putval(First_index(ctx), hvcr_ah_num, hvcr_addr, DIMLIST, ctx->dims);
    return AOK;
}

int Emon_addr_hook(param_change_ctx* ctx)
{
    if (!Names_a_point(ctx)) return AOK;
    // Gives the node the way back to its meter: when meter 4 is assigned a node, that node's
    // emon_octl_to_emon becomes 4.
    Db_putval(First_index(ctx), emon_octl_to_emon, emon_addr, DIMLIST, ctx->dims);
    return AOK;
}

int Accept_point_hook(param_change_ctx*) { return AOK; }

void Refresh_oab_boards()
{
    static constexpr uint16_t routes[] = {acfg_route_syst, acfg_route_rack, acfg_route_case,
                                          acfg_route_hvac, acfg_route_misc, acfg_route_burg,
                                          acfg_route_fire, acfg_route_rpsi};
    for (int box = 1; box <= OAB_BOXES; ++box) {
        bool needed = false;
        // A box addressed to another controller keeps needed at false without its routes being
        // read, so its relay and input are freed here even if a route names it.
        if (Db_getval(acfg_oab_addr, box) == this_38_addr) {
            for (uint16_t route : routes)
                if (Db_getval(route, OAB_ROUTE_ELEMENT) == box) needed = true;
        }
        // Every box is written on every call, allocated or freed, so a box dropped from the
        // routing loses its points at the next refresh.
        Db_putval(needed ? BP_ALLOCATE : BP_FREE, glob_oab_board, box);
        // The input depends on the relay: a box that asks for the enable input but is named by no
        // route gets neither.
        const bool input = needed && Db_getval(glob_oab_enable_oi_needed, box) != 0;
        Db_putval(input ? BP_ALLOCATE : BP_FREE, glob_oab_enable_oi, box);
    }
}
