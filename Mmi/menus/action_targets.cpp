// Action functions that select list elements into `cur_dim`, choose the screen a line leads
// to and retarget the point-reference lines of board-point and output screens.
//
// Each runs when the cursor lands on its line (`global_v_fld`, item offset o); the item of a
// paged list is counted in the way fixed for each member.
#include "Mmi/menus/action_targets.h"

#include <cstring>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/dim_index.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/audit.h"
#include "Mmi/dispatch.h"
#include "Mmi/grid.h"
#include "Mmi/history.h"
#include "Mmi/popup_list.h"
#include "Mmi/evaporator_list.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/menus/conditions_common.h"
#include "Mmi/screen_lists.h"
#include "Mmi/screens.h"
#include "Mmi/status_line.h"
#include "Mmi/value_format.h"
#include "ids/screens.h"
#include "Mmi/menus/generic_screens.h"
#include "Mmi/menus/key_rings.h"

uint16_t saved_suction_link = 0;

namespace {

// The screen whose line sent the user to the group choice with saved_suction_link.
uint16_t saved_suction_asker = 0;

constexpr uint16_t PHRASE_LOCATE = 1648;

int32_t& Dim(int id) { return cur_dim.index[id]; }
int32_t O() { return global_v_fld->o; }
int32_t Page_item(int32_t per_page) { return (page_num - 1) * per_page + O(); }
int32_t Paged_item(int32_t per_page) { return int32_t(Get_page_index()) * per_page + O(); }
void Link(uint16_t scn) { global_v_fld->link = scn; }
uint16_t Shown() { return Cond_shown_screen(); }

// The point index of the device a point-reference parameter names at the current selection.
int32_t Device_of(uint16_t pnum)
{
    bp_addr a{};
    if (Bp_addr_get(&a, pnum, DIMLIST, &cur_dim) != 0) return 0;
    return a.bpidx;
}

// Node parameters are read by board-point index.
int32_t File_of(int32_t octl) { return octl > 0 ? Db_getval(octl_generic_file_idx, BPINDEX, octl) : 0; }

void Select_device(int32_t octl)
{
    Dim(DIM_OCTL) = octl;
    Dim(DIM_DFILE) = File_of(octl);
}

int32_t Groups_of_rack() { return Cond_value(refr_num_of_sctn_grps_per_rack); }

// The rack overview by condenser style; 0xFFFF leaves the link.
constexpr uint16_t KEEP = 0xFFFF;
uint16_t Overview_screen()
{
    switch (Cond_value(rfcd_cond_style)) {
    case 0: return 0;
    case 1: return Cond_set(rfcd_air_paired_fans) ? 5729 : 5731;
    case 2: return 5730;
    case 3: return 5732;
    default: return KEEP;
    }
}

void Link_unless_keep(uint16_t scn)
{
    if (scn != KEEP) Link(scn);
}

// Lines whose point reference is `from` show `to` instead; lines that show `to` (or were just
// moved to it) take item k when k is non-zero.
void Retarget(uint16_t from, uint16_t to, uint16_t k)
{
    const int n = screen_copy.field_count < SCREEN_FIELD_MAX ? screen_copy.field_count : SCREEN_FIELD_MAX;
    for (int i = 0; i < n; ++i) {
        screen_field& f = v_fld[i];
        if (f.b == from) f.b = to;
        if (f.b == to && k != 0) f.o = k;
    }
}

// Every line whose b is a parameter number (above 1800) shows `to`.
void Retarget_outputs(uint16_t to)
{
    const int n = screen_copy.field_count < SCREEN_FIELD_MAX ? screen_copy.field_count : SCREEN_FIELD_MAX;
    for (int i = 0; i < n; ++i)
        if (v_fld[i].b > 1800) v_fld[i].b = to;
}

int32_t Hvac_method() { return Cond_value(hvac_cntl_mthd); }

}  // namespace

void Set_dim2() { Dim(DIM_2) = O(); }
void Set_dim4() { Dim(DIM_4) = O(); }
void Set_dim2_and_dimFN()
{
    Dim(DIM_FN) = O();
    Dim(DIM_2) = O();
}

void Set_rack()
{
    const int32_t slot = Dim_rack_slot(&cur_dim, O() + int32_t(Get_page_index()) * 5);
    // Another rack shows other lines (its settings decide which): the screen is built again.
    if (Dim(DIM_RK) != slot) Raise_refresh_mode(REFRESH_CLEAR);
    Dim(DIM_RK) = slot;
    Db_putval(slot, list_dim1);
    // The group lines of rack screens follow the rack chosen, never a group of the rack before.
    Dim_keep_sg_on_rack(&cur_dim);
    const uint16_t shown = Shown();
    if (shown != 6138 && shown != 5688) return;
    // A pack rack has one suction group, in the slot of the rack's own number: select it
    // first, the pack controller is a setting of that group.
    Dim(DIM_SG) = slot;
    Dim(DIM_OCTL) = Device_of(rfgn_pack);
    if (shown == 5688 && Cond_value(rfsg_yxo_use_suct_float) == 0) Link(0);
}

void Set_rack_via_cell()
{
    const int32_t o = O();
    Dim(DIM_RK) = o >= 0 && o < MMI_CELL_COUNT ? mmi_cells[o] : 0;
    Dim(DIM_SG) = Dim_sg_slot(&cur_dim, 1);
}

void Set_suction_group() { Dim(DIM_SG) = Dim_sg_slot(&cur_dim, O()); }

// Enter on a group goes on to the screen the asking line named. The choice opened another way
// (Rack Configuration's Bitzer line) leads back to the screen that opened it, with the group
// chosen, never to a screen an earlier choice asked for.
void Set_suction_and_screen()
{
    Set_suction_group();
    const uint16_t opener = scr_depth > 0 ? screen_history[scr_depth - 1].screen : 0;
    Link(opener == saved_suction_asker ? saved_suction_link : opener);
}

void Set_suction_and_overview()
{
    Set_suction_group();
    Link_unless_keep(Overview_screen());
}

void Set_overview_if_1_suction()
{
    if (Groups_of_rack() != 1) return;
    Dim(DIM_SG) = Dim_sg_slot(&cur_dim, 1);
    switch (Cond_value(rfcd_cond_style)) {
    case 2: Link(Cond_value(rfcd_fan_style) == 1 ? 5731 : 5730); break;
    case 3: break;
    default: Link_unless_keep(Overview_screen()); break;
    }
}

void Set_compressor()
{
    Dim(DIM_CP) = O();
    refresh_mode = REFRESH_CLEAR;
    if (Shown() == 5625 && Cond_value(rfcp_proof_type) != 3) Link(0);
}

// The selection dialogs of the screens opened from a circuit list offer the circuits.
static void Offer_circuits_below() { Set_return_callback(Circuit_list_callback); }

void Set_circuit()
{
    Dim(DIM_CT) = Page_item(10);
    Offer_circuits_below();
    switch (Cond_value(rfct_type)) {
    case 0: Link(5762); break;
    case 1: Link(5764); break;
    case 2: Link(Cond_value(rf52_type) == 2 ? 5755 : 5776); break;
    case 4: Link(5802); break;
    case 5: Link(5809); break;
    case 6:
        if (Shown() != 5824) {
            Link(5795);
            break;
        }
        Dim(DIM_CA) = 1;
        Dim(DIM_OCTL) = Device_of(rfgn_addr);
        Link(Dim(DIM_OCTL) != 0 && File_of(Dim(DIM_OCTL)) != 0 ? 5826 : 0);
        Reset_grid();
        Dim(DIM_DFILE) = File_of(Dim(DIM_OCTL));
        break;
    default: Link(0); break;
    }
}

void Set_circuit_only()
{
    Dim(DIM_CT) = Page_item(flds_per_page);
    Offer_circuits_below();
}

void Set_circuit_for_GTE()
{
    const int32_t i = Page_item(flds_per_page);
    Dim(DIM_CT) = Db_getval(list_circ, i);
    Dim(DIM_CA) = Db_getval(list_case, i);
}

void Set_zone() { Dim(DIM_LZ) = Page_item(flds_per_page); }
void Set_misc_conversion() { Dim(DIM_SICNV) = Page_item(10); }
void Set_misc_RO() { Dim(DIM_MISRO) = Page_item(flds_per_page); }
void Set_misc_VO() { Dim(DIM_MISVO) = Page_item(flds_per_page); }
void Set_manager_override() { Dim(DIM_MOVR) = O(); }

void Set_circuit_and_reset_case()
{
    Dim(DIM_CT) = O();
    Dim(DIM_CA) = 1;
    if (Cond_value(rfct_type) == 1) Dim(DIM_SC) = Cond_value(rfct_subc_index);
    current_evaporator = O();
    refresh_mode = REFRESH_CLEAR;
}

void Set_ahu()
{
    Dim(DIM_AH) = Page_item(flds_per_page);
    Db_putval(Dim(DIM_AH), list_dim1);
    Select_ahu_device();  // with the unit its device
}

void Set_condenser_fan()
{
    const uint16_t shown = Shown();
    if (shown == SCN_HVAC_CONDENSER_STATUS || shown == SCN_COND_STATUS_2) Dim(DIM_SCCF) = O();
    else Dim(DIM_FN) = O();
}

void Set_condenser_fan_and_force()
{
    Dim(DIM_FN) = O();
    refresh_mode = REFRESH_CLEAR;
}

void Set_authc_and_account()
{
    Dim(DIM_AUTHC) = O() / 10;
    Dim(DIM_ACCTC) = O() % 10;
}

void Set_authc() { Dim(DIM_AUTHC) = O(); }

void Set_cond_fan()
{
    Retarget(rfcd_evap_pump_outp, rfcd_fan_outp, 0);
    Dim(DIM_FN) = O();
}

void Set_pump()
{
    Retarget(rfcd_fan_outp, rfcd_evap_pump_outp, 0);
    Dim(DIM_PP) = O();
}

void Set_pump1_bd_pt()
{
    Retarget(rfcd_fan_outp, rfcd_evap_pump_outp, 1);
    Dim(DIM_PP) = 1;
}

void Set_pump2_bd_pt()
{
    Retarget(rfcd_fan_outp, rfcd_evap_pump_outp, 2);
    Dim(DIM_PP) = 2;
}

void Set_fan_bd_pt1()
{
    Retarget(rfcd_evap_pump_outp, rfcd_fan_outp, 1);
    Dim(DIM_FN) = 1;
}

void Set_fan_bd_pt2()
{
    Retarget(rfcd_evap_pump_outp, rfcd_fan_outp, 2);
    Dim(DIM_FN) = 2;
}

void Set_oil_fan()
{
    Retarget_outputs(rfcp_oil_fan);
    Dim(DIM_CP) = 0;
}

void Set_oil_pump()
{
    Retarget_outputs(rfcp_oil_pump);
    Dim(DIM_CP) = 0;
}

void Set_compressor_with_oil_can()
{
    Set_compressor();
    Retarget_outputs(rfcp_outp);
}

void Unset_compressor() { Dim(DIM_CP) = 0; }

void Set_fixture_list()
{
    const int32_t kind = Cond_value(rfct_fixture_type_num);
    if (kind >= 0 && kind <= 5) global_v_fld->object = uint16_t(6415 + kind);
}

void Set_HVAC_unit()
{
    const int32_t unit = Page_item(10) % 256;
    Dim(DIM_AH) = unit;
    Dim(DIM_RK) = unit;
    // The unit's device becomes the node selection with its description slot, as the previous
    // and next keys choose it: the generic device screens then show this unit's device.
    Select_ahu_device();  // instead of the slot of the unit's generic device alone
}

void Set_HVAC_cnfg_screen()
{
    static const uint16_t screens[8] = {5879, 5899, 5903, 5935, 5942, 5942, 5919, 5925};
    const int32_t m = Hvac_method();
    if (m < 0 || m > 7) return;
    Link(screens[m]);
    if (m <= 3) special_push_stack = 1;
}

void Set_HVAC_unit_and_cnfg_scr()
{
    Set_HVAC_unit();
    Set_HVAC_cnfg_screen();
}

void Set_leak_unit() { Dim(DIM_LEAK) = O(); }

void Set_leak_cnfg_screen()
{
    const int32_t type = Cond_value(glob_leak_type);
    if (type == 1) Link(6076);
    else if (type == 0 || type == 2 || type == 3) Link(6077);
}

void Set_leak_unit_and_cnfg_scr()
{
    Set_leak_unit();
    Set_leak_cnfg_screen();
}

void Set_octl()
{
    Dim(DIM_OCTL) = 0;
    if (O() == 0) return;
    int32_t i = O();
    if (flds_per_page != 0) i += int32_t(Get_page_index()) * flds_per_page;
    if (i <= Db_getval(list_count)) Dim(DIM_OCTL) = Db_getval(list_arg1, i);
}

void Set_EMON_unit()
{
    Dim(DIM_EM) = Paged_item(flds_per_page) % 256;
    if (global_v_fld->object == PHRASE_LOCATE) Audit_forced();
}

void Set_LP_unit()
{
    const int32_t i = O() + 1;
    const int32_t kind = Db_getval(list_nodetype, i);
    const int32_t arg = Db_getval(list_arg1, i);
    if (kind == 7) Dim(DIM_LP) = arg;
    else Dim(DIM_CH) = arg;
    Db_putval(kind, list_arg2, 1);
    Db_putval(kind, list_dim1);
    if (global_v_fld->object == PHRASE_LOCATE) Audit_forced();
}

void Set_condenser_status_screen()
{
    if (Condenser_water_cooled()) Link(5705);
    else if (Condenser_air_cooled() && Cond_value(rfcd_fan_style) == 2) Link(5701);
    else if (Cond_multi_fan()) Link(5690);
    else if (Condenser_evaporative()) Link(5701);
    else if (Condenser_air_cooled()) Link(5690);
    else Link(0);
}

void Set_condenser_settings_screen()
{
    if (Ctrl_method_target()) Link(Condenser_evaporative() ? 5708 : 5692);
    else if (Condenser_evaporative()) Link(Cond_multi_fan() ? 5713 : 5707);
    else Link(Cond_value(rfcd_fan_style) == 2 ? 5707 : 5693);
}

void Set_condenser_maint_screen()
{
    if (Cond_multi_fan()) Link(5700);
    else if (Condenser_evaporative()) Link(5704);
    else if (Condenser_water_cooled()) Link(5716);
    else Link(5700);
}

uint16_t Select_hvac_settings_screen()
{
    const bool cooling = Cond_value(hvcl_num_of_cool_stages) != 0;
    switch (Hvac_method()) {
    case 0:
    case 1:
        if (cooling) return 5839;
        if (Have_aux_heating()) return 5855;
        if (Cond_value(hvht_num_of_htrm_stages) > 0) return 5858;
        return Use_dehumidification() ? 5862 : 0;
    case 2:
        if (cooling || RTC_uses_anlg_temp_cntl()) return 5850;
        if (Have_any_heating()) return 5860;
        return Use_dehumidification() ? 5867 : 0;
    case 3:
        if (cooling) return 5878;
        if (Have_any_heating()) return 5877;
        if (Use_dehumidification()) return 5870;
        return Cond_value(hvac_num_cond_fans) != 0 ? 5873 : 0;
    case 6: return 5962;
    case 7:
        if (Dim(DIM_DFILE) == 0) {
            Dim(DIM_DFILE) = 1;
            return 5833;
        }
        return Munters_device() ? 5933 : 0;
    default: return 0;
    }
}

uint16_t Select_hvac_schedule_screen()
{
    const int32_t m = Hvac_method();
    if (m != 0 && m != 1 && m != 3) return 0;
    if (Use_damper()) return 5845;
    if (Night_setback_4_Cooling()) return 5840;
    if (Night_setback_4_Heating()) return 5856;
    return Night_setback_4_dehum() ? 5876 : 0;
}

void Set_HVAC_schedule_screen() { Link(Select_hvac_schedule_screen()); }
void Set_HVAC_cool_set_screen() { Link(Select_hvac_settings_screen()); }

void Set_HVAC_cool_sts_screen()
{
    const bool cooling = Cond_value(hvcl_num_of_cool_stages) != 0;
    switch (Hvac_method()) {
    case 0:
    case 1:
    case 3:
        if (cooling) Link(5838);
        else if (Have_any_heating()) Link(5854);
        else if (Use_dehumidification()) Link(Use_desiccant_wheel() ? 5865 : 5861);
        else Link(5868);
        break;
    case 2:
        if (cooling || RTC_uses_anlg_temp_cntl()) Link(5849);
        else if (Have_any_heating()) Link(5859);
        else if (Use_dehumidification()) Link(5866);
        else Link(Use_damper() ? 5864 : 5863);
        break;
    case 7: Link(5932); break;
    default: break;
    }
}

void Set_light_zone() { Dim(DIM_LZ) = ((page_num - 1) * flds_per_page) % 256 + O(); }

void Set_suction_screen()
{
    if (Groups_of_rack() < 2) {
        Dim(DIM_SG) = Dim_sg_slot(&cur_dim, 1);
        return;
    }
    if (global_v_fld->link != SCN_RS_CNFG_SELECT_SCRN) {
        saved_suction_link = global_v_fld->link;
        saved_suction_asker = current_screen_id;
    }
    Link(SCN_RS_CNFG_SELECT_SCRN);
    refresh_mode = REFRESH_CLEAR;
}

void Check_have_evaps()
{
    int32_t circuits = 0;
    for (int32_t n = 1; n <= 5; ++n) {
        const int32_t sg = Dim_sg_slot(&cur_dim, n);
        if (sg != 0) circuits += Db_getval(rfct_num_of_circuits, sg);
    }
    if (circuits == 0) Link(0);
}

void Check_have_compressors()
{
    if (Cond_value(rfcp_num_of_comp) == 0) Link(0);
}

void Check_have_heat_reclaim()
{
    if (Cond_value(rfhr_cntl_enabl) == 0) Link(0);
}

void Set_calpt()
{
    const int32_t i = Paged_item(flds_per_page);
    Dim(DIM_CALPT) = i > bdpt_list_len ? 1 : Db_getval(list_mmi_bp, i + 1);
}

void Set_leak_status_screen()
{
    if (Db_getval(glob_leak_number_of_detectors) == 1 && Db_getval(glob_leak_type, 1) == 1) Link(6081);
}

void QR7_Details_Select()
{
    Db_putval(Db_getval(list_arg1, Page_item(flds_per_page) + 1), list_dim1);
}

void Clear_test_keys() { std::memset(test_keys, 0, sizeof test_keys); }

void Set_generic_case()
{
    if (Db_getval(syst_use_yxo_screens) != 0) Link(5826);
    Dim(DIM_CA) = Paged_item(flds_per_page);
    Select_device(Device_of(rfgn_addr));
    Dim(DIM_SECT) = 1;
}

void Set_generic_hvac_device() { Select_device(Device_of(hvgn_addr)); }

void Set_multi_evap_section()
{
    Dim(DIM_SECT) = O();
    multi_evap_func = 0;
    update_qr7_now = 1;
    Reset_grid();
}

void Set_multi_evap_common_funcs()
{
    multi_evap_func = O();
    update_qr7_now = 1;
    Reset_grid();
}

void Set_GSP() { Dim(DIM_GSP) = Paged_item(flds_per_page); }

void Set_man_op_GSP()
{
    // The group is a node parameter, read by the node's board-point index like its file slot.
    const int32_t octl = Dim(DIM_OCTL);
    const int32_t g = octl > 0 ? Db_getval(octl_gsp_start_stop, BPINDEX, octl) : 0;
    if (g == 0) Link(6272);
    else Dim(DIM_GSP) = g;
}

// Lines of the alarm-configuration and configuration menus name these; they change nothing.
void Set_alarm_cfg_scn() {}
void Set_config_screen() {}

void Set_pack_dfile()
{
    Reset_grid();
    Select_device(Device_of(rfgn_pack));
}

void Reset_grid()
{
    for (grid_rec& g : grid_records) Grid_reset_position(&g);
}

void Set_wcc_pump()
{
    Dim(DIM_PP) = O();
    refresh_mode = REFRESH_CLEAR;
}
