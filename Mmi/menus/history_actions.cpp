// Action functions of the history display set-up lines, the alarm list class lines, the audit
// mode lines and the lines that explain themselves on the message line.
//
// The history set-up members fill the five slots of the manual history view with the logged
// points of the selected equipment: a first pass takes the points of the family's main list in
// point order, a second pass (where the family has one) fills the remaining slots from its
// secondary list.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "Database/converters.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/param_info.h"
#include "Database/pnum.h"
#include "Mmi/alarm_cfg_screens.h"
#include "Mmi/audit.h"
#include "ids/screens.h"
#include "network/network.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/menus/conditions_common.h"
#include "Mmi/msg_line.h"
#include "Mmi/popup_list.h"
#include "Mmi/screen_lists.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "ids/field_phrases.h"
#include "ids/phrase_lists.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"

namespace {

// Carries out the choices made on history, alarm and audit menu lines, mostly by writing display
// settings or changing the link of the current line. For history, a family's set-up function
// passes a table of levels and a matcher to Setup_history; Walk resolves the logged points to
// parameter and indexes, and the matcher compares them with cur_dim, so the equipment must be
// selected beforehand. The level stored in list_level during set-up is what
// Set_history_select_screen later turns into a screen. The alarm functions leave their choice in
// list_class and list_dim1, while the remaining functions mainly send text to the message line.
constexpr int LDP_COUNT = 600;
constexpr int DISPLAY_SLOTS = 5;
constexpr int NODE_DATABASE = 255;

// Screens the set-up members link to (history configuration, one per family; alarm screens).

using plist = std::initializer_list<uint16_t>;

struct point_ref;
using matcher = bool (*)(int level, int pass, const point_ref& r);

// Without a current line the offset is 0. The set-up tables hold no level 0, so Setup_history then
// returns before it clears anything.
int Offset() { return global_v_fld ? global_v_fld->o : 0; }
int Cur(int dim) { return cur_dim.index[dim]; }

bool In(uint16_t p, plist list)
{
    for (uint16_t q : list)
        if (q == p) return true;
    return false;
}

// The parameter a logged point refers to and its indexes.
struct point_ref {
    int ldp;
    int node_type;
    uint16_t pnum;
    int dims;
    int a, b, c;
    int k;  // board point or device number (node types other than the database's)
};


// Turns logged point n into a parameter with up to three indexes, whatever way it was logged.
// Argument 1 has two meanings: for node type 255 it is the first index, otherwise it is the board
// point or device number, which stays in k for Generic_match and Lite_match.
point_ref Resolve(int n)
{
    point_ref r{};
    r.ldp = n;
    r.node_type = Db_getval(hist_ldp_node_type, n);
    r.k = Db_getval(hist_ldp_param_args, n, 1);
    if (r.node_type == NODE_DATABASE) {
        r.pnum = uint16_t(Db_getval(hist_ldp_param_num, n));
        r.a = r.k;
        r.b = Db_getval(hist_ldp_param_args, n, 2);
        r.c = Db_getval(hist_ldp_param_args, n, 3);
    } else {
        // Board points and devices are named by the parameter that refers to them.
        const int point_class = r.node_type <= 1 ? 1 : r.node_type <= 3 ? 0 : 2;
        // Node types 0 and 1 are looked up as class 1, types 2 and 3 as class 0, and the rest as
        // class 2. A point of node type 9 with k = 12, for example, asks for the owner of slot 12
        // in class 2.
        int32_t idx[3];
        r.pnum = uint16_t(Db_slot_owner(point_class, r.k, idx));
        r.a = idx[0];
        r.b = idx[1];
        r.c = idx[2];
    }
    // A slot without an owner gives pnum 0 and therefore 0 dimensions, which By_dims answers with
    // no match.
    r.dims = r.pnum ? Db_pinfo(11, r.pnum) : 0;
    return r;
}

// The indexes match the selection of as many dimensions as the parameter has.
bool By_dims(const point_ref& r, int ref)
{
    // The first index is compared with ref, which the caller chooses, and the further ones with
    // the selected DIM_CT and DIM_CA. A parameter with two dimensions is thus accepted for every
    // DIM_CA of the circuit, and one with 0 or more than 3 dimensions is refused.
    switch (r.dims) {
    case 1: return r.a == ref;
    case 2: return r.a == ref && r.b == Cur(DIM_CT);
    case 3: return r.a == ref && r.b == Cur(DIM_CT) && r.c == Cur(DIM_CA);
    default: return false;
    }
}

// Case families: the logged parameter of a device point is the one it was logged as.
bool Case_match(int level, int pass, const point_ref& given)
{
    point_ref r = given;
    const int sg = Cur(DIM_SG);
    switch (level) {
    case 1:
        return In(r.pnum, pass == 1 ? plist{rfct_temp_cntl_vo, rfct_case_temp, rfct_temp_cntl, rfct_clean,
                                            rfct_defr, rfct_fan_cntl, rfct_target_temp}
                                    : plist{rfct_dual_temp, rfct_box_door, rfct_shutdown_circ, rfct_antisweat,
                                            rfct_anlg_defr_term, rfct_digi_defr_term})
               && By_dims(r, sg);
    case 2:
        // Only the first index counts at this level, and it is compared with DIM_SC instead of the
        // DIM_SG used by the other levels.
        return In(r.pnum, pass == 1 ? plist{rfsc_temp} : plist{rfsc_outp}) && r.a == Cur(DIM_SC);
    case 4:
    case 11:
    case 13: {
        // Resolve gives a device point the parameter that refers to the device, but the lists
        // below name logged values, so pnum is read again from the log. The dimensions and indexes
        // remain those of the referring parameter, because they tell where the device sits and
        // By_dims compares them with the selection.
        r.pnum = uint16_t(Db_getval(hist_ldp_param_num, r.ldp));
        bool listed = false;
        if (level == 4)
            listed = In(r.pnum, pass == 1 ? plist{octl_case_temp, octl_target_temp, octl_regulator_status}
                             : plist{octl_valve_od, octl_hist_defrost_temp, octl_hist_gas_temp, octl_hist_liq_temp,
                                     octl_hist_super_heat, octl_hist_super_heat_ref});
        else if (level == 11 && pass == 1) listed = In(r.pnum, plist{octl_dm_current_value});
        else if (level == 13) listed = In(r.pnum, pass == 1 ? plist{octl_dc_system_temps} : plist{octl_dc_status});
        return listed && By_dims(r, sg);
    }
    default: return false;
    }
}

// Works in two steps: the level and pass choose the list the parameter must be in, then the
// parameter and level decide which selected index its own index must equal. A parameter added to a
// list also has to fit the index rule of that level further down.
bool Rack_match(int level, int pass, const point_ref& r)
{
    bool listed = false;
    switch (level) {
    case 30:
        listed = In(r.pnum, pass == 1 ? plist{rfsg_sctn_psi, rfsg_target_psi, rfcp_oil_psi, rfsg_current_sctn_temp,
                                 rfsg_algo_reference, rfsg_temp_target}
                         : plist{rfcp_outp, rfcp_inp, rfcp_ct, rfcp_dsch_temp});
        break;
    case 31:
        listed = In(r.pnum, pass == 1 ? plist{rfsg_sctn_psi, rfcp_oil_psi, rfcp_outp, rfcp_inp, rfcp_ct, rfcp_dsch_temp,
                                 rfcp_unld, rfcd_dsch_psi}
                         : plist{rfcp_vfx_comp, rfcp_inv_reset, rfcp_inv_proof, rfcp_inv_fault, rfcp_inv_bypass});
        break;
    case 32:
        listed = In(r.pnum, pass == 1 ? plist{rfcd_dsch_psi, rfcd_dleg_psi, rfcd_fan_outp, rfcd_fan_inp, rfcd_target_dsch_psi_sp,
                                 rfcd_target_temp, rfcd_fan_ci_sp, rfcd_fan_co_sp}
                         : plist{rfcd_fan_ci_sp_dleg, rfcd_fan_co_sp_dleg, rfcd_evap_louver_ci_sp,
                                 rfcd_evap_louver_co_sp, rfcd_evap_pump_ci_sp, rfcd_evap_pump_co_sp});
        break;
    case 33: listed = In(r.pnum, pass == 1 ? plist{rfhr_water_temp, rfhr_outp} : plist{rfhr_global_inp}); break;
    case 34:
        listed = In(r.pnum, pass == 1 ? plist{rfsu_outp} : plist{rfsu_liq_lvl_anlg_inp, rfsu_liq_lvl_digi_inp});
        break;
    default: return false;
    }
    if (!listed) return false;
    // These two are indexed by rack at whatever level they are listed. The test has to come before
    // the switch, since level 31 lists rfcd_dsch_psi and would otherwise compare its rack number
    // with DIM_SG.
    if (r.pnum == rfcd_dsch_psi || r.pnum == rfcd_dleg_psi) return r.a == Cur(DIM_RK);
    switch (level) {
    // The second index is ignored here, so at level 30 the rfcp points of all compressors in the
    // selected group are candidates for the slots.
    case 30: return r.a == Cur(DIM_SG);
    case 31:
        // At level 31 a parameter with one dimension belongs to the whole group, while one with
        // two must also match the selected DIM_CP. Any other number of dimensions is refused.
        if (r.dims == 1) return r.a == Cur(DIM_SG);
        return r.dims == 2 && r.a == Cur(DIM_SG) && r.b == Cur(DIM_CP);
    default: return r.a == Cur(DIM_RK);
    }
}

// All levels share one index rule: the first index must be the selected DIM_AH. The empty lists of
// levels 51, 52 and 54 match nothing, in step with their table rows in Setup_hvac_history, which
// ask for no second pass.
bool Hvac_match(int level, int pass, const point_ref& r)
{
    bool listed = false;
    switch (level) {
    case 41:
        listed = In(r.pnum, pass == 1 ? plist{hvac_zone_temp, hvcl_cool_stages_outp, hvac_supply_air_snsr}
                         : plist{hvac_return_air_snsr, hvcl_frzprot_stat, hvcl_coil_temp, hvcl_liq_temp});
        break;
    case 42:
        listed = In(r.pnum, pass == 1 ? plist{hvac_zone_temp, hvht_htrm_stages, hvht_aux_heat_stages}
                         : plist{hvac_supply_air_snsr, hvac_return_air_snsr, hvht_htrm_inp});
        break;
    case 43:
        listed = In(r.pnum, pass == 1 ? plist{hvac_zone_temp, hvdh_outp}
                         : plist{hvdh_inp, hvdh_desiccant_fault, hvdh_compressor_fault, hvcl_cool_stages_outp});
        break;
    case 44:
        listed = In(r.pnum, pass == 1 ? plist{hvac_zone_temp, glob_outside_air_temp} : plist{hvac_cond_out, hvcl_liq_temp});
        break;
    case 51: listed = In(r.pnum, pass == 1 ? plist{rtc_addr} : plist{}); break;
    case 52: listed = In(r.pnum, pass == 1 ? plist{hvac_ct_addr} : plist{}); break;
    case 54: listed = In(r.pnum, pass == 1 ? plist{hvgn_addr} : plist{}); break;
    default: return false;
    }
    return listed && r.a == Cur(DIM_AH);
}

// Lighting: a device point names its zone through the panel's zone table. The special points
// count only in the pass whose list holds them, so that no point fills two slots.
bool Lite_match(int level, int pass, const point_ref& given)
{
    if (level != 61) return false;
    point_ref r = given;
    const int z = Cur(DIM_LZ);
    const int t = r.node_type;
    // Points on node types other than 0 to 3 and 255 carry no zone number. The owner's first index
    // e and logged argument 2, f, select an entry in the zone table of the panel kind, and the
    // zone is that entry without its low three bits: an entry of 27 gives 27 >> 3 = 3. Both
    // indexes are checked against the table's dimensions first, and a pair outside them gives -1
    // instead of a zone.
    if (!(t >= 0 && t <= 3) && t != NODE_DATABASE) {
        int32_t idx[3];
        Db_slot_owner(2, r.k, idx);
        const int e = idx[0];
        const int f = Db_getval(hist_ldp_param_args, r.ldp, 2);
        const uint16_t zones = t == 14 ? lite_cutler_zone : lite_powerlink_zone;
        r.a = e >= 1 && f >= 1 && e <= Db_pinfo(13, zones, 1) && f <= Db_pinfo(13, zones, 2) ? Db_getval(zones, e, f) >> 3
                                                                                              : -1;
    }
    const plist pass1{lite_inside_photo, lite_outside_photo, lite_dimmer, lite_zone_relays};
    const plist pass2{lite_switch_override, lite_fire_override, lite_burglar_override, lite_shared_photo,
                      lite_panel_addr, lite_ch_addr};
    if (!In(r.pnum, pass == 1 ? pass1 : pass2)) return false;
    // A zone with photo type 2 uses lite_outside_photo, and any other type uses the shared
    // sensors, so the two never appear together. A control sensor below 3 accepts every shared
    // photo point; from 3 on it names one, offset by 2, so sensor 5 accepts only the point with
    // index 3.
    if (r.pnum == lite_shared_photo) {
        if (Db_getval(lite_photo_type, z) == 2) return false;
        const int32_t sensor = Db_getval(lite_control_sensor, z);
        return sensor < 3 || sensor == r.a + 2;
    }
    // The two overrides are accepted whatever their index is, so they are offered for each zone.
    if (r.pnum == lite_burglar_override || r.pnum == lite_fire_override) return true;
    if (r.pnum == lite_outside_photo) return Db_getval(lite_photo_type, z) == 2;
    return r.a == z;
}

// One row of a family's table. It tells Walk which node types are worth resolving for a level, and
// Setup_history whether the matcher has a secondary list to try.
struct level_rec {
    int level;
    int extra_types[2];  // node types accepted besides 255 (and 0-3 when boards); -1 none
    bool boards;                             // board points (node types 0 to 3) accepted
    bool second_pass;
};

// The result points into the caller's table. That array lives until the caller's Setup_history
// call has ended, so the pointer must not be kept any longer.
const level_rec* Find(std::initializer_list<level_rec> table, int level)
{
    for (const level_rec& r : table)
        if (r.level == level) return &r;
    return nullptr;
}

bool Accepts(const level_rec& lv, int t)
{
    if (t == NODE_DATABASE || (lv.boards && t >= 0 && t <= 3)) return true;
    for (int x : lv.extra_types)
        if (x == t) return true;
    return false;
}

// Walks the logged points once for a pass, filling slots from s on; answers the next slot.
int Walk(int s, int pass, int level, const level_rec& lv, matcher m)
{
    const int32_t have = Db_getval(hist_num_of_ldps);
    // The walk ends at the last point number, when the five slots are full, or when as many slots
    // are filled as there are logged points. With two points logged and both matched, s is 3 and
    // the remaining numbers are not read.
    for (int n = 1; n <= LDP_COUNT && s <= DISPLAY_SLOTS && s <= have; ++n) {
        // A creation time of 0 marks an unused point number. This test and the node type test come
        // before Resolve, which costs several more database reads.
        if (Db_getval(hist_ldp_create_time, n) == 0) continue;
        const int t = Db_getval(hist_ldp_node_type, n);
        if (!Accepts(lv, t)) continue;
        if (!m(level, pass, Resolve(n))) continue;
        Gl_putval(n, hist_disp_dp, s, 1);
        ++s;
    }
    return s;
}

// Records the level for Set_history_select_screen, turns the automatic view off and empties the
// slots, so that a selection without matching points does not show those of an earlier one.
void Begin_setup(int level)
{
    Db_putval(level, list_level, 1);
    Gl_putval(0, hist_disp_auto_view);
    for (int s = 1; s <= DISPLAY_SLOTS; ++s) Gl_putval(0, hist_disp_dp, s, 1);
}

// Here s is the first free slot. With three points found it is 4, and slots 4 and 5 are written as
// 0; with none found it is 1, and the slots stay as Begin_setup left them.
void End_setup(int s)
{
    if (s > 1)
        for (; s <= DISPLAY_SLOTS; ++s) Gl_putval(0, hist_disp_dp, s, 1);
    special_push_stack = 1;
    Db_putval(0, hist_disp_start_time);
}

// An unknown level returns before Begin_setup, so the present view survives. The second pass
// continues at the slot where the first stopped: three main points leave s at 4, and secondary
// points can then take only slots 4 and 5. The main list therefore has priority when space is
// short.
void Setup_history(std::initializer_list<level_rec> table, matcher m)
{
    const int level = Offset();
    const level_rec* lv = Find(table, level);
    if (!lv) return;
    Begin_setup(level);
    int s = Walk(1, 1, level, *lv, m);
    if (lv->second_pass && s < 6 && s <= Db_getval(hist_num_of_ldps)) s = Walk(s, 2, level, *lv, m);
    End_setup(s);
}

// A generic device's points: every used point of node type 16 logged for node g.
bool Generic_match(int level, int, const point_ref& r)
{
    // Level 71 reads the device number from rfgn_addr and level 72 from rfgn_pack, both at the
    // current selection, and compares it with k. The pass is ignored because there are no
    // parameter lists.
    const uint16_t owner = level == 71 ? rfgn_addr : rfgn_pack;
    return r.k == Db_getval(owner, DIMLIST, &cur_dim);
}

// Copies the phrase into the message line with a time-out in seconds (0: none).
void Explain(uint16_t phrase, int32_t timeout)
{
    // The buffer starts as zeros and strncpy leaves its last byte alone, so a phrase longer than
    // 43 characters is cut but still terminated.
    char text[44] = {};
    std::strncpy(text, Get_phrase(phrase), sizeof text - 1);
    Show_msg_line(text);
    if (timeout > 0) Set_msg_timeout(timeout);
}

// A dim1_dim of 0 means that the class has no unit: list_dim1 then keeps its earlier value.
void Alarm_class(int32_t cls, int dim1_dim)
{
    Gl_putval(cls, list_class);
    if (dim1_dim) Gl_putval(Cur(dim1_dim), list_dim1);
}

// Set_list_bpindex picks the point from the current line, and the node type stored next to it
// completes the reference. Class 13 is the one Set_alarm_class_misc also sets.
void Misc_point_class(int32_t node_type)
{
    Set_list_bpindex();
    Gl_putval(node_type, list_nodetype, 1);
    Gl_putval(13, list_class);
}

// Copies the values into the shared sublist, so the caller's array may be a local one. The count
// is clamped to 0 up to DYNLIST_SUBLIST_MAX, and a count of 0 installs an empty list.
void Offer(const int32_t* values, int count)
{
    if (count < 0) count = 0;
    if (count > DYNLIST_SUBLIST_MAX) count = DYNLIST_SUBLIST_MAX;
    for (int k = 0; k < count; ++k) sublist_val[k] = values[k];
    sublist_len = count;
    dynlist_callback = Sublist_callback;
}

}  // namespace

void Setup_case_history()
{
    // A row holds the level, the extra node types, whether board points count and whether there is
    // a second pass. In the rows without board points the level number is also the accepted node
    // type: level 4 takes database points and node type 4.
    Setup_history({{1, {-1, -1}, true, true},
                   {2, {-1, -1}, true, true},
                   {4, {4, -1}, false, true},
                   {10, {10, -1}, false, true},
                   {11, {11, -1}, false, false},
                   {13, {13, -1}, false, true},
                   {16, {16, -1}, false, true}},
                  Case_match);
}

void Setup_rack_history()
{
    Setup_history({{30, {253, -1}, true, true},
                   {31, {9, -1}, true, true},
                   {32, {253, -1}, true, true},
                   {33, {253, -1}, true, true},
                   {34, {253, -1}, true, true}},
                  Rack_match);
}

void Setup_hvac_history()
{
    Setup_history({{41, {253, -1}, true, true},
                   {42, {253, -1}, true, true},
                   {43, {253, -1}, true, true},
                   {44, {253, -1}, true, true},
                   {51, {5, -1}, true, false},
                   {52, {12, -1}, true, false},
                   {53, {16, -1}, true, true},
                   {54, {16, -1}, true, false}},
                  Hvac_match);
}

// Both device node types share this row; Lite_match picks the zone table by asking whether the
// type is 14.
void Setup_lite_history() { Setup_history({{61, {7, 14}, true, true}}, Lite_match); }

void Setup_generic_history()
{
    // Only node type 16 counts: neither board points nor database points.
    const int level = Offset();
    // Uses its own loop instead of Setup_history because Accepts lets database points through for
    // every table row.
    if (level != 71 && level != 72) return;
    Begin_setup(level);
    int s = 1;
    const int32_t have = Db_getval(hist_num_of_ldps);
    for (int n = 1; n <= LDP_COUNT && s <= DISPLAY_SLOTS && s <= have; ++n) {
        if (Db_getval(hist_ldp_create_time, n) == 0 || Db_getval(hist_ldp_node_type, n) != 16) continue;
        if (!Generic_match(level, 1, Resolve(n))) continue;
        Gl_putval(n, hist_disp_dp, s, 1);
        ++s;
    }
    End_setup(s);
}

void Special_screen_push() { special_push_stack = 1; }

// Maps the stored level to a screen by range: 32 lies between 30 and 39 and gives the rack screen,
// while 71 falls through to SCN_HIST_CFG_OTHER. New levels must be numbered within the range of
// their family.
void Set_history_select_screen()
{
    if (!global_v_fld) return;
    const int32_t level = Db_getval(list_level, 1);
    global_v_fld->link = level < 30   ? SCN_HIST_DISPLAY_CFG
                         : level < 40 ? SCN_HIST_CFG_RACK
                         : level < 60 ? SCN_HIST_CFG_HVAC
                         : level < 70 ? SCN_HIST_CFG_LITE
                                      : SCN_HIST_CFG_OTHER;
}

void Show_comp_details()
{
    const int o = Offset();
    const int sg = Cur(DIM_SG);
    char text[160];
    int len = std::snprintf(text, sizeof text, "%s:%d (%0.1f) ", Get_phrase(FPH_Comp), o,
                            double(Db_getfval(rfcp_btus, sg, o)));
    if (Show_auto_patterns() && global_v_fld) global_v_fld->e = 2;
    const int32_t u = Db_getval(rfcp_num_of_unld, sg, o);
    if (u > 0) {
        len += std::snprintf(text + len, sizeof text - size_t(len), "%s ",
                             Get_phrase(u >= 2 ? FPH_Unloaders : FPH_Unloader));
        // The loop runs only while len is below 152, which leaves room for an entry such as "100%
        // " and its terminator.
        for (int i = 1; i <= u && len < int(sizeof text) - 8; ++i)
            len += std::snprintf(text + len, sizeof text - size_t(len), "%d%% ",
                                 int(Db_getval(rfcp_unld_pct, sg, o, i)));
    }
    // The text is built in a larger buffer and cut to 40 characters here, so the last percentages
    // may not be shown.
    text[40] = '\0';
    Show_msg_line(text);
    Set_msg_timeout(5);
}

void set_download_msg() { Explain(FPH_Download_settings_from_430_to, 3); }
void set_upload_msg() { Explain(FPH_Upload_settings_from_Device_to, 3); }
void set_copy_msg()
{
    Explain(FPH_Copy_settings_into_430_databas, 3);
    if (global_v_fld) mmi_cells[0] = global_v_fld->pnum;
}
void set_import_msg() { Explain(FPH_Import_parameter_data_to_430, 3); }
void set_alarm_msg() { Explain(FPH_Configure_alarms, 3); }
void set_load_default_msg()
{
    Audit_forced();
    Explain(FPH_Load_factory_settings, 3);
}
void set_ext_cfg_msg() { Explain(FPH_Extended_Configuration, 3); }
void set_rw_cfg_msg() { Explain(FPH_Read_cfg_from_or_write_cfg_to, 3); }

void Audit_nothing() { audit_mode = 0; }
void Audit_changes() { audit_mode = 1; }
void Audit_messagebox() { audit_mode = 3; }

// On these lines pnum holds an alarm class number rather than a parameter, and the item number on
// the paged list becomes list_dim1.
void Set_alarm_class()
{
    if (!global_v_fld) return;
    Gl_putval(global_v_fld->pnum, list_class);
    Gl_putval(Cond_paged_item(flds_per_page), list_dim1);
}
void Set_alarm_class_hvac() { Alarm_class(11, DIM_AH); }
void Set_alarm_class_refrigeration() { Alarm_class(10, DIM_RK); }
void Set_alarm_class_suction() { Alarm_class(3, DIM_RK); }
void Set_alarm_class_bitzer() { Alarm_class(16, DIM_RK); }
void Set_alarm_class_compressor() { Alarm_class(4, DIM_RK); }
void Set_alarm_class_circuit() {}
void Set_alarm_class_condenser() { Alarm_class(5, DIM_RK); }
void Set_alarm_class_other() { Alarm_class(8, DIM_RK); }
void Set_alarm_class_system() { Alarm_class(12, 0); }
void Set_alarm_class_misc() { Alarm_class(13, 0); }
void Set_alarm_class_energy() { Alarm_class(27, 0); }
void Set_alarm_class_all() { Alarm_class(14, 0); }
void Set_alarm_class_rtc() { Alarm_class(15, DIM_AH); }
void Set_alarm_class_qnlar() { Alarm_class(21, DIM_AH); }
void Set_alarm_class_carrier() { Alarm_class(25, DIM_AH); }
void Set_alarm_class_leak() { Alarm_class(23, 0); }
void Check_4_no_leak() {}

void Set_alarm_cnfg_screen_refrig()
{
    // The link is written after this call so that, with a single rack, SCN_RS_CNFG_ALRM_MENU is
    // the one that stands.
    Select_rack_alarm_list();
    if (Db_getval(refr_num_of_racks) == 1 && global_v_fld) global_v_fld->link = SCN_RS_CNFG_ALRM_MENU;
}

void Set_alarm_cnfg_screen_hvac()
{
    // The control method of unit 1 stands for the site. A method without a case, such as 7, leaves
    // list_class unchanged, which is why the class is read back below instead of being kept in a
    // local variable.
    switch (Db_getval(hvac_cntl_mthd, 1)) {
    case 0:
    case 1:
    case 3: Db_putval(11, list_class); break;
    case 2: Db_putval(15, list_class); break;
    case 4:
    case 5: Db_putval(21, list_class); break;
    case 6: Db_putval(25, list_class); break;
    default: break;
    }
    const int32_t cls = Db_getval(list_class);
    // With several units, or with class 25, the line keeps its own link. Otherwise unit 1 is
    // selected at once: one unit with method 4 gives class 21, the SCN_QNLAR_ALARM_CONFIGURATION
    // link and list_dim1 = 1.
    if (Db_getval(hvac_num_of_ahu) != 1 || cls == 25) return;
    if (global_v_fld) global_v_fld->link = cls == 21 ? SCN_QNLAR_ALARM_CONFIGURATION : SCN_ALARM_CONFIGURATION;
    cur_dim.index[DIM_AH] = 1;
    Db_putval(1, list_dim1);
}

// The list's first element holds its count; an item beyond the list names no point.
void Set_list_bpindex()
{
    const int i = Cond_paged_item(flds_per_page);
    const int32_t size = Db_pinfo(13, list_mmi_bp, 1);
    // Because of the leading count, item 3 is read from element 4; the bound is tested on i + 1
    // for the same reason.
    const int32_t bp = i >= 0 && i + 1 <= size ? Db_getval(list_mmi_bp, i + 1) : 0;
    Gl_putval(1, list_count);
    Gl_putval(bp, list_bpindex, 1);
}
void Set_alarm_cnfg_miscOI() { Misc_point_class(0); }
void Set_alarm_cnfg_miscRO() { Misc_point_class(1); }
void Set_alarm_cnfg_miscSI() { Misc_point_class(2); }
void Set_alarm_cnfg_miscVO() { Misc_point_class(3); }
void Set_alarm_cnfg_misc16() { Misc_point_class(4); }

void Limit_hist_scroll_rates()
{
    const phrase_list_rec* list = Get_list_rec(LIS_SCROLL_RATE);
    const int32_t rate = Db_getval(hist_disp_display_rate);
    // Offers the rates from the current display rate to the end of the phrase list. With first =
    // 1, count = 4 and rate = 2, k runs over 2 and 3 and the values are 3 and 4. A missing list, a
    // negative rate or one at or past the end offers nothing.
    int32_t values[DYNLIST_SUBLIST_MAX];
    int n = 0;
    if (list && rate >= 0)
        for (int32_t k = rate; k < list->count && n < DYNLIST_SUBLIST_MAX; ++k) values[n++] = list->first + k;
    Offer(values, n);
}

void Limit_RTC_dehum_type()
{
    // Without an RTC configuration the line's type is changed to 4 and no sublist is installed.
    if (!RTC_config()) {
        if (global_v_fld) global_v_fld->type = 4;
        return;
    }
    static const int32_t v[] = {0, 1};
    Offer(v, 2);
}

// The name of the device parameter the line stands for, on the message line with no time-out:
// the parameter of the line's item in the node's drop-down list, named by the node's
// description (the user's names when they are switched on).
void Show_qr7_alarm_name()
{
    const int i = Cond_paged_item(flds_per_page) - 1;
    const int32_t node = Cur(DIM_OCTL);
    if (node <= 0 || i < 0) return;
    const int32_t fx = Db_getval(octl_generic_file_idx, BPINDEX, node);
    const int32_t size = Db_pinfo(13, octl_generic_param_list, 1);
    // Node descriptions are numbered from 1, so an index of 0 means that there is nothing to name
    // the parameter with, and the message line is left alone.
    if (fx - 1 < 0 || i + 1 > size) return;
    const int32_t p = Db_getval(octl_generic_param_list, i + 1);
    // The name is written behind a leading blank. One blank, 40 characters and a terminator fit
    // into the 44 bytes.
    char name[44] = " ";
    Device_param_name(fx, p, name + 1, 40);
    Show_msg_line(name);
}

// The device list entry of the line on the message line, on the channel selection only.
void set_devfile_info()
{
    const int i = Cond_paged_item(flds_per_page);
    char text[44] = {};
    const int32_t size = Db_pinfo(13, octl_generic_devlist_info, 1);
    if (global_v_fld && global_v_fld->pnum == rscn_channel_select && i >= 1 && i <= size)
        Db_gets(text, octl_generic_devlist_info, i);
    text[40] = '\0';
    Show_msg_line(text);
}
