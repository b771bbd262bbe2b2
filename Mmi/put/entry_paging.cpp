// Entry functions that page the schedule and list screens, choose where the page-down key leads
// from the configuration in force, and adapt the freshly built fields of a screen to that
// configuration (another parameter, width or display type, a hidden line, a selection).
//
// Every member works only on the build in progress: the screen copy's next-page link, the field
// array v_fld, flds_per_page and the menu's selection cur_dim, so whatever it changes lasts
// until the screen is built again. A link to a screen this build does not describe ends the
// pages there, as does a link the configuration rules out (0).
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/dim_index.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/get/gets_device_grids.h"
#include "Mmi/get/gets_rack.h"
#include "Mmi/grid.h"
#include "Mmi/evaporator_list.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screen_lists.h"
#include "Mmi/put/entry_alarms.h"
#include "Mmi/put/entry_family.h"
#include "Mmi/put/put_family.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "alarms/alarms.h"
#include "ids/phrase_lists.h"
#include "ids/screens.h"

namespace {

constexpr uint16_t FAN_ICON = 5529;
constexpr int32_t SCHED_RELATIVE = 11;
constexpr int LEFT_CELLS = 15;  // cells 1-15 left column, 16-30 right, 31 cleared with them
constexpr int32_t LIGHT_PANEL_KIND = 7;  // the node type of a light panel in the panel lists

int32_t At_sel(uint16_t pnum) { return Db_getval(pnum, DIMLIST, &cur_dim); }

int Fields() { return screen_copy.field_count < SCREEN_FIELD_MAX ? screen_copy.field_count : SCREEN_FIELD_MAX; }

bool Came_from_rack_overview()
{
    return previous_screen && previous_screen->group == 1 && previous_screen->number >= 801 &&
           previous_screen->number <= 803;
}

// p of the paging rule: the page within the list.
int32_t Page() { return page_num - page_offset; }

void Cut_link_when(bool cut)
{
    if (cut) screen_copy.next_page = 0;
}

// Schedule fields (time of day, type 9) of a relative schedule show a duration instead.
void Relative_schedules_as_durations(uint16_t type_pnum)
{
    const int ahu = cur_dim.index[DIM_AH];
    for (int i = 0; i < Fields(); ++i) {
        screen_field& f = v_fld[i];
        if (f.type != FT_TI || f.o == 0) continue;
        if (Db_getval(type_pnum, ahu, int(f.o)) != SCHED_RELATIVE) continue;
        f.type = FT_DU;
        f.width = 6;
    }
}

void Swap_field_pnum(uint16_t from, uint16_t to)
{
    for (int i = 0; i < Fields(); ++i)
        if (v_fld[i].pnum == from) v_fld[i].pnum = to;
}

void Paged(int per_page, int32_t n, bool own_offset)
{
    flds_per_page = per_page;
    if (own_offset) page_offset = 0;
    Cut_link_when(Page() * per_page >= n);
}

}  // namespace

// ---- Paged lists ----

void Prepare_night_setback()
{
    flds_per_page = 2;
    page_offset = 0;
    Cut_link_when(page_num * 2 >= At_sel(rfsg_num_of_setbk_scheds));
}

void Prepare_evap_cond_sched() { Paged(4, At_sel(rfcd_evap_dump_vlv_num_scheds), false); }

void Prepare_lighting_zone_list() { Paged(10, Db_getval(lite_num_of_zones), false); }

void Init_lite_zone_screen() { Paged(10, Db_getval(lite_num_of_zones), true); }

void Prepare_AH_list() { Paged(10, Db_getval(hvac_num_of_ahu), true); }

void Init_light_panel_breakers()
{
    flds_per_page = 14;
    Cut_link_when(page_num == 3);
    mmi_cells[1] = cur_dim.index[DIM_LP];
    // The breakers shown are a light panel's, whichever way the screen was reached: the history
    // setup of these breakers follows the list kind.
    Db_putval(LIGHT_PANEL_KIND, list_dim1);
    // The circuits are a power-link panel's or a breaker panel's, as the list they were chosen on
    // tells (element 1 of list_arg2 is 7 for a power-link panel): the zone lines read that kind's
    // circuit map, and the relay list offers the relays of the zones of that kind.
    if (Db_getval(list_arg2, 1) != LIGHT_PANEL_KIND)
        for (int i = 0; i < int(screen_copy.field_count) && i < SCREEN_FIELD_MAX; ++i)
            if (v_fld[i].pnum == lite_powerlink_zone) v_fld[i].pnum = lite_cutler_zone;
}

void Setup_phones()
{
    Cut_link_when(page_num == 3);
    cur_dim.index[DIM_PN] = page_num;
}

void Setup_IP_address()
{
    Cut_link_when(page_num == 4);
    cur_dim.index[DIM_PN] = page_num + 3;
}

void Setup_printer() { cur_dim.index[DIM_PN] = 8; }

void Prepare_light_sched()
{
    flds_per_page = 2;
    const int zone = cur_dim.index[DIM_LZ];
    const int32_t n = Db_getval(lite_num_of_scheds, zone);
    const int base = 2 * int(Get_page_index());
    for (int i = 1; i <= 2; ++i) {
        const int k = i + base;
        if (k > n || Db_getval(lite_sched_type, zone, k) != SCHED_RELATIVE) continue;
        // A schedule's fields carry its place on the page (1 or 2) in o; b is their first index.
        for (int f = 0; f < Fields(); ++f)
            if (v_fld[f].type == FT_TI && v_fld[f].o == i) {
                v_fld[f].type = FT_DU;
                v_fld[f].width = 6;
            }
    }
    // Dimmer night setback adds one page after the last schedule page, so the pages end on the
    // page after it; with an odd count the last schedule page is not yet that page.
    Cut_link_when(Dimmer_use_NSB() ? (Page() - 1) * 2 >= n : Page() * 2 >= n);
}

void Prepare_38evap_shutdown_sched()
{
    flds_per_page = 2;
    if (Page() * 2 >= At_sel(rfct_shut_num_of_scheds)) screen_copy.next_page = SCN_CONFIG_38EVAP;
}

void Prepare_521_lite_sched()
{
    flds_per_page = 2;
    if (Page() * 2 < At_sel(rf52_lite_num_of_scheds)) return;
    screen_copy.next_page = SCN_ALARM_CFG_QR52X;
    const int32_t addr = At_sel(rf52_addr);
    One_case_alarm_list(4, 0, addr);
    cur_dim.index[DIM_CA] = 1;
    Gl_putval(addr, list_dim1);
    Build_alarm_cfg_list();
}

namespace {

// Ten circuits a page; the next-page link ends with the rack's last circuit.
void Page_circuits()
{
    flds_per_page = 10;
    page_offset = 0;
    const int32_t n = At_sel(rfct_num_of_circuits);
    Cut_link_when(n - 1 < page_num * 10);
    total_pages = n / 10 + (n % 10 != 0 ? 1 : 0);
}

}  // namespace

void Config_circuits()
{
    Page_circuits();
    if (page_num <= 1) return;
    for (int i = 0; i < Fields(); ++i)
        if (v_fld[i].pnum == rfct_type && v_fld[i].o == 1) {
            screen_copy.start_line = uint8_t(i);
            break;
        }
}

void Config_pack_circuits()
{
    Page_circuits();
    pagebar.current_page = 0;
    group_selection = 0;
    // The pack controllers of the device library that may be offered.
    int32_t count = 0;
    const int32_t devices = Db_getval(octl_generic_devlist_num);
    for (int j = 1; j <= devices; ++j) {
        if ((Db_getval(octl_generic_devlist_category, j, 1) & 1) == 0) continue;
        if (Db_getval(octl_generic_devlist_show, j) == 0) continue;
        ++count;
        Gl_putval(j - 1, octl_generic_list_idx, count);
    }
    Gl_putval(count, octl_generic_list_num);
    Gl_putval(1, octl_generic_list_type);
}

// ---- Next page by configuration ----

void Prepare_for_38evap_shutdowns()
{
    ChkIfShutdownSchedNext();
    const int sg = cur_dim.index[DIM_SG], ct = cur_dim.index[DIM_CT];
    One_case_alarm_list(2, 9, Db_getval(rfct_case_temp, sg, ct, 1));
    cur_dim.index[DIM_CA] = 1;
    Gl_putval(sg, list_dim1);
    Gl_putval(sg, list_arg1, 1);
    Gl_putval(ct, list_arg2, 1);
    Gl_putval(1, list_arg3, 1);
    Build_alarm_cfg_list();
}

void Config_compressors()
{
    const int32_t n = At_sel(rfcp_num_of_comp);
    if (n <= 0) {
        screen_copy.next_page = 0;
        return;
    }
    // After the last compressor: the compressor stages, then the pattern setup and patterns.
    if (page_num == n) screen_copy.next_page = SCN_01_1023;
    cur_dim.index[DIM_CP] = page_num;
}

void Config_521_circuits()
{
    if (At_sel(rf52_defr_cntl) == 0)
        screen_copy.next_page = SCN_SENSOR_NAMES;
    else if (At_sel(rf52_type) == 0)
        screen_copy.next_page = SCN_CONFIG_521_DEFROST;
}

void Set_WCC_next_cfg_pg()
{
    if (Db_getval(rfcd_wcc_ctrl_cooling_tower, cur_dim.index[DIM_RK]) != 0)
        screen_copy.next_page = SCN_CONFIG_WC_CONDENSER2;
    else
        screen_copy.next_page = 0;
}

void Update_sensor_and_pg_dn()
{
    Update_sensor_type();
    if (current_screen_id != SCN_AIR_COOLED_COND_CONFIG_2) return;
    if (Condenser_evaporative())
        screen_copy.next_page = SCN_EVAPORATIVE_CONFIG_2;
    else if (Db_getval(rfcd_fan_style, cur_dim.index[DIM_RK]) == 1 && Ctrl_method_cutin_cutout())
        screen_copy.next_page = SCN_CONFIG_SPLIT_CONDENSERS;
    else
        screen_copy.next_page = SCN_CONFIG_CONDENSER;
}

void Allow_pg_dn_on_dump_sched() { Cut_link_when(!Dump_on_schedule()); }

namespace {
bool Holds_point(uint16_t pnum) { return Db_checkbp(pnum, DIMLIST, &cur_dim) != 0; }
}  // namespace

void Stop_pg_dn_no_vfx() { Cut_link_when(!(Holds_point(rfcp_vfx_comp) && At_sel(rfcp_inv_cntl_type) == 2)); }

// The compressor's setup continues on its Bitzer module page when the module proves it, else on
// its drive page when it has a VFX drive; the module page leads on to the drive page itself.
void Set_pg_dn_comp_status()
{
    if (Holds_point(rfcp_bitz) && At_sel(rfcp_proof_type) == 3)
        screen_copy.next_page = SCN_01_0118;
    else if (Holds_point(rfcp_vfx_comp) && At_sel(rfcp_inv_cntl_type) == 2)
        screen_copy.next_page = SCN_01_0116;
    else
        screen_copy.next_page = 0;
}

void Stop_pg_dn_on_no_data() { Cut_link_when(!(Night_setback_4_Cooling() && At_sel(hvcl_nsetbk_num_of_scheds) != 0)); }

void Check_4_no_heat_scheds() { Cut_link_when(At_sel(hvht_nsetbk_num_of_scheds) == 0); }

void Init_02_1038()
{
    const uint16_t before = screen_copy.next_page;
    screen_copy.next_page = 0;
    if (!RTC_show_num_sched_on_02_1038()) return;
    screen_copy.next_page = before;
    if (At_sel(hvdm_num_of_scheds) != 0)
        screen_copy.next_page = SCN_DAMPER_SCHEDULES;
    else if (At_sel(hvdm_cntl_mthd) == 3 || At_sel(hvdm_co2_override) != 0 || RTC_damper_night_mode_allowed())
        screen_copy.next_page = SCN_DAMPER;
    else
        screen_copy.next_page = 0;
}

void Init_02_1045()
{
    if (At_sel(hvdm_num_of_scheds) != 0)
        screen_copy.next_page = SCN_DAMPER_SCHEDULES;
    else
        screen_copy.next_page = 0;
}

void Set_03_0303_pg_dn()
{
    if (Lite_need_any_sched_type())
        screen_copy.next_page = SCN_LIGHTING_SCHEDULE_TYPES;
    else
        screen_copy.next_page = 0;
}

void Set_03_0305_pg_dn()
{
    if (Photocell_used_or_ctrl_pt())
        screen_copy.next_page = SCN_LIGHTING_SCHEDULES;
    else
        screen_copy.next_page = 0;
}

// ---- Field adjustments and selections ----

void Prepare_refrig_menu_cells()
{
    for (int c = 1; c <= 31; ++c) mmi_cells[c] = 0;
    int row = 1;
    dimension_list sel = cur_dim;
    for (int n = 1; row <= LEFT_CELLS; ++n) {
        const int32_t rack = Dim_rack_slot(&cur_dim, n);
        if (rack == 0) break;
        mmi_cells[row] = rack;
        sel.index[DIM_RK] = rack;
        const int32_t groups = Db_getval(refr_num_of_sctn_grps_per_rack, rack);
        bool any = false;
        for (int k = 1; k <= groups && row <= LEFT_CELLS; ++k) {
            const int32_t sg = Dim_sg_slot(&sel, k);
            if (sg == 0) continue;
            mmi_cells[LEFT_CELLS + row] = sg;
            ++row;
            any = true;
        }
        if (!any) ++row;
        ++row;  // the empty row after the rack
    }
}

void Init_compressor_stat_screen()
{
    if (!Came_from_rack_overview()) cur_dim.index[DIM_CP] = 1;
    Set_pgdn_to_neutral_zone_cfg();
}

void Init_condenser_stat_screen()
{
    if (Is_current_screen(SCN_02_0703) || Is_current_screen(SCN_02_0704)) return;
    if (Db_getval(rfcd_air_paired_fans, cur_dim.index[DIM_RK]) != 0) {
        for (int i = 0; i < Fields(); ++i) {
            screen_field& f = v_fld[i];
            if (f.object != FAN_ICON || f.n == 0 || f.type == FT_ME) continue;
            if (f.o % 2 == 1)
                f.o = uint16_t((f.o + 1) / 2);
            else
                f.vif = COND_NOT_SHOWN;
        }
    }
    if (current_screen && current_screen->group == 1 && current_screen->number >= 801 &&
        current_screen->number <= 804) {
        const int sg = cur_dim.index[DIM_SG];
        const int32_t circuits = Db_getval(rfct_num_of_circuits, sg);
        int row = 1;
        for (int c = 1; c <= circuits && row < SEL_LIST_MAX - 1; ++c, ++row) {
            const uint8_t t = uint8_t(Db_getval(rfct_type, sg, c));
            sel_list[row] = {t, uint8_t(sg), uint8_t(c), uint8_t(t == 1 ? 0 : 1), 0};
        }
        sel_list[row] = {255, 0, 0, 0, 0};
        evap_num = uint8_t(row > 255 ? 255 : row);
    }
}

void Prepare_overview_screen() { Init_condenser_stat_screen(); }

void Set_condenser_and_fan()
{
    if (Is_current_screen(SCN_02_0703) || Is_current_screen(SCN_02_0704)) {
        cur_dim.index[DIM_SCCF] = 1;
        return;
    }
    if (!Came_from_rack_overview()) cur_dim.index[DIM_FN] = 1;
    if (Is_current_screen(SCN_01_0312) && Condenser_evaporative() &&
        Db_getval(rfcd_num_of_fans, cur_dim.index[DIM_RK]) <= 10) {
        for (int i = 0; i < Fields(); ++i)
            if (v_fld[i].pnum == 777 && v_fld[i].row >= 2) v_fld[i].row = uint8_t(v_fld[i].row - 2);
    }
    Init_condenser_stat_screen();
    Update_sensor_type();
    if (!VFX_fan_control()) screen_copy.next_page = 0;
}

void Update_sensor_type()
{
    const int32_t t = Db_getval(rfcd_cntl_sensor_type, cur_dim.index[DIM_RK]);
    if (t == 1 || t == 4) return;
    Swap_field_pnum(rfcd_target_dsch_psi_sp, rfcd_target_temp);
    Swap_field_pnum(rfcd_fan_co_sp, rfcd_fan_co_sp_dleg);
    Swap_field_pnum(rfcd_fan_ci_sp, rfcd_fan_ci_sp_dleg);
}

void Init_evap_cond_fan_stat()
{
    const int rack = cur_dim.index[DIM_RK];
    int32_t f = page_num - 1;
    if (Db_getval(rfcd_cntl_sensor_type, rack) == 3) --f;
    if (Db_getval(rfcd_inv_cntl_type, rack) == 2) --f;
    cur_dim.index[2] = f;
    cur_dim.index[DIM_FN] = f;
    Update_sensor_type();
}

void Init_evap_cond_water_pump_stat()
{
    const int rack = cur_dim.index[DIM_RK];
    static const int32_t by_fan_style[] = {1, 0, 2};
    const int32_t style = Db_getval(rfcd_fan_style, rack);
    int32_t k = style >= 0 && style <= 2 ? by_fan_style[style] : 0;
    if (Db_getval(rfcd_inv_cntl_type, rack) == 2) ++k;
    if (Db_getval(rfcd_cntl_sensor_type, rack) == 3) ++k;
    cur_dim.index[DIM_PP] = page_num - k - 1;
}

void Set_oil_focus()
{
    const uint16_t p = page_num == 1 ? rfcp_oil_pump : page_num == 2 ? rfcp_oil_fan : rfcp_oil_htr;
    // An output the rack does not control has no point to name: its line stays blank.
    const bool has_point = Db_getval(p, DIMLIST, &cur_dim) != 0;
    for (int i = 0; i < Fields(); ++i) {
        if (v_fld[i].b <= 1800 || v_fld[i].row < 12) continue;
        v_fld[i].b = p;
        if (!has_point) v_fld[i].pnum = 0;
    }
}

void Prepare_hvac_heating_setback() { Relative_schedules_as_durations(hvht_nsetbk_sched_type); }
void Prepare_hvac_cooling_setback() { Relative_schedules_as_durations(hvcl_nsetbk_sched_type); }
void Prepare_hvac_dehum_setback() { Relative_schedules_as_durations(hvdh_nsetbk_sched_type); }
void Prepare_damper_sched() { Relative_schedules_as_durations(hvdm_sched_type); }

void Prepare_floating_suction()
{
    const int32_t t = At_sel(rfsg_float_on_type);
    for (int i = 0; i < Fields(); ++i) {
        screen_field& f = v_fld[i];
        if (f.pnum != rfsg_float_on_bdpt) continue;
        const int32_t v = At_sel(rfsg_float_on_bdpt);
        if (t == 2) {
            f.width = 2;
            f.type = FT_IN;
            if (v < 1 || v > 199) Gl_putval(0, rfsg_float_on_bdpt, DIMLIST, &cur_dim);
        } else if (t == 1 || t == 3) {
            const bool stale = t == 1 ? (v >= 65001 && v <= 65096) || (v >= 1 && v <= 199) : v >= 1 && v <= 199;
            f.width = 6;
            f.type = FT_BD;
            if (stale) Gl_putval(0, rfsg_float_on_bdpt, DIMLIST, &cur_dim);
        }
    }
    if (Two_stage_control_disabled()) screen_copy.next_page = SCN_FLOAT_SETTINGS;
}

// An air handler that its controller runs as a rooftop unit (control method 1) drives its fan
// at one speed or two: a variable drive kept from another method is put back to one speed, and
// the fan-type line offers those two drives alone (the write refuses the others there).
void Prepare_AH_fan_cnfg()
{
    if (At_sel(hvac_cntl_mthd) != 1) return;
    if (At_sel(hvfn_fan_type) > 1) Gl_putval(0, hvfn_fan_type, DIMLIST, &cur_dim);
    for (int i = 0; i < Fields(); ++i) {
        screen_field& f = v_fld[i];
        if (f.pnum == hvfn_fan_type && f.type == FT_LI) {
            f.object = LIS_ROOFTOP_FAN_TYPE;
            break;
        }
    }
}

void CaseSensorNameSetup()
{
    if (At_sel(rf52_sensor_name_type) != 2) return;
    for (int i = 0; i < Fields(); ++i) {
        screen_field& f = v_fld[i];
        if (f.pnum == rf52_alt_case_name || f.pnum == rf52_alt_liq_in_name || f.pnum == rf52_alt_gas_out_name ||
            f.pnum == rf52_alt_defr_name) {
            f.pnum = uint16_t(f.pnum + 4);
            f.type = FT_ST;
        }
    }
}

void Set_cursor_via_pending_screen()
{
    if (pending_snum != 0) {
        for (int i = 0; i < Fields(); ++i)
            if (v_fld[i].link == pending_snum) {
                screen_copy.start_line = uint8_t(i);
                break;
            }
    }
    pending_snum = 0;
}

void Init_single_comp_config()
{
    // The first rack of the list, its group and first compressor, and the group's first circuit.
    Select_single_comp_rack(1);
    cur_dim.index[DIM_CT] = 1;
    Set_per_page_to_10();
}

void Set_subcooler_dim() { cur_dim.index[DIM_SC] = At_sel(rfct_subc_index); }

void Init_network_alarms() { Set_per_page_to_10(); }

void Prepare_Bitzer_list()
{
    page_offset = 0;
    flds_per_page = 12;
}

void Init_main_menu() {}
