// Screen switches: put functions whose effect is the choice of the next screen, written into
// the link of the served line (0 keeps the user where he is, "leave" keeps the link the
// screen definition gives). The choice follows what is configured: the kind of the selected
// evaporator, the condenser style of the selected rack, the control method of the selected
// HVAC unit, or an empty refrigeration, HVAC or lighting configuration.
//
// Screens are named here by name (Mmi/screen_numbers.tbl); every screen named here has its
// description in Mmi/screens.
#include <cstdint>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/grid.h"
#include "Mmi/history.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/painter.h"
#include "Mmi/evaporator_list.h"
#include "Mmi/put/put_family.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "ids/screens.h"
#include "kernel/system.h"
#include "network/network.h"

// Each put function here reads the current selection and the configuration, and writes a screen
// number through Link() into the line being served. The evaporator functions start from an entry
// of sel_list, the others mostly from the unit that cur_dim selects, so the selection has to be in
// place before they run. Several also update cur_dim or sel_list, so that the chosen screen and
// later puts work on the same unit. The checks for an empty configuration save their choice in
// pending_snum as well, and Go_to_pending_screen writes that saved number to whichever line calls
// it later.
uint16_t pending_snum = 0;
uint8_t group_selection = 0;

namespace {

constexpr int32_t FAN_STYLE_TWO = 2;
constexpr int32_t GENERIC_DEVICE_METHOD = 7;

// Returns a reference, so an assignment to Link() changes the served line itself. global_v_fld
// must point to that line before any function here runs.
uint16_t& Link() { return global_v_fld->link; }

// The link the screen definition gives the served line. A member that keeps the definition's
// link writes this back, so that a screen an earlier choice wrote into the shown screen's working
// copy does not outlive the configuration that chose it.
uint16_t Defined_link()
{
    // Static, so that an array for a whole screen takes no stack. Each call unpacks over it, and
    // only the one link is copied out.
    static screen_field fields[SCREEN_FIELD_MAX];
    // The addresses are compared as integers because the served line need not be an element of
    // v_fld. A line outside that array has no index into the definition and keeps its present
    // link.
    const auto at = reinterpret_cast<uintptr_t>(global_v_fld), first = reinterpret_cast<uintptr_t>(v_fld);
    if (current_screen == nullptr || at < first || at >= first + sizeof v_fld) return Link();
    const size_t i = (at - first) / sizeof(screen_field);
    // The index must lie within both the declared field count and the number really unpacked: with
    // 3 unpacked fields, indexes 0 to 2 pass and 3 falls back to the present link.
    if (i >= current_screen->field_count || Unpack_screen_fields(fields, SCREEN_FIELD_MAX, current_screen) <= int(i))
        return Link();
    return fields[i].link;
}

// The selected evaporator (current_evaporator counts from entry 0); a blank entry outside.
sel_list_entry Current_evaporator()
{
    // Kind 3 marks the blank entry. Change_status_screen and Change_evap_serv_screen turn it into
    // link 0, while Change_evap_setting_screen leaves the link alone.
    if (current_evaporator < 0 || current_evaporator >= SEL_LIST_MAX) return sel_list_entry{3, 0, 0, 0, 0};
    return sel_list[current_evaporator];
}

// The node (board-point index) of the generic device at suction group, circuit and case;
// 0 when none is assigned.
int32_t Generic_node(int32_t sg, int32_t ct, int32_t ca)
{
    bp_addr node{};
    if (Bp_addr_get(&node, rfgn_addr, sg, ct, ca) != AOK || node.type == BP_INVALID) return 0;
    return node.bpidx;
}

// Selects node and its device-file slot in cur_dim; the slot number (0 none).
int32_t Select_node(int32_t node)
{
    // The node is stored in cur_dim even when its slot is 0, so callers have to check the returned
    // slot and not the selection.
    const int32_t slot = Db_getval(octl_generic_file_idx, BPINDEX, int(node));
    cur_dim.index[DIM_OCTL] = node;
    cur_dim.index[DIM_DFILE] = slot;
    return slot;
}

// Status screen of a 52x case controller: the 525 model has its own.
uint16_t Case_status_screen()
{
    // The type is read through cur_dim, so the group, circuit and case must be stored there before
    // this call.
    return Db_getval(rf52_type, DIMLIST, &cur_dim) == 2 ? SCN_CASE_STAT525_SCRN : SCN_CASE_STAT1_SCRN;
}

const char* Slot_model(int32_t slot)
{
    // An empty string stands for a missing slot, so callers can pass the result straight to
    // strcmp.
    const device_slot* s = Device_slot(int(slot));
    return s ? s->device_id : "";
}

}  // namespace

void Change_status_screen()
{
    // The entry's position goes into cur_dim ahead of the switch because Case_status_screen reads
    // it there. Kind 6 leaves the switch for the generic device handling below; kinds above 6
    // leave the link unchanged.
    const sel_list_entry e = Current_evaporator();
    cur_dim.index[DIM_SG] = e.sg;
    cur_dim.index[DIM_CT] = e.ct;
    cur_dim.index[DIM_CA] = e.ca;
    switch (e.kind) {
    case 0: Link() = SCN_CIRCUIT_STATUS; return;
    case 1: Link() = SCN_SUBC_STAT_SCRN; return;
    case 2: Link() = Case_status_screen(); return;
    case 3: Link() = 0; return;
    case 4: Link() = SCN_BRVN_STAT1_SCRN; return;
    case 5: Link() = SCN_JQV_STAT1_SCRN; return;
    case 6: break;
    default: return;
    }
    if (Db_getval(syst_use_yxo_screens) != 0) {
        const int32_t node = Generic_node(e.sg, e.ct, e.ca);
        if (node != 0) Select_node(node);
        update_qr7_now = 0;
        uint8_t multi = 0;
        // The count function takes group and circuit from 0 while the entry holds them from 1:
        // group 2, circuit 5 is passed as 1 and 4.
        Circuit_evaporator_count(e.sg - 1, e.ct - 1, &multi);
        if (multi) {
            cur_dim.index[DIM_CA] = 1;
            Link() = SCN_MULTI_EVAP_SELECTOR;
        } else {
            Link() = SCN_EVAP_DETAIL_GRID;
        }
        group_selection = 1;
        return;
    }
    // The status page needs both an assigned node and a device record in that node's slot; if
    // either is absent the user stays where he is.
    const int32_t node = Generic_node(e.sg, e.ct, e.ca);
    Link() = node != 0 && Device_slot(Db_getval(octl_generic_file_idx, BPINDEX, int(node))) ? SCN_GENERIC_EVAP_STATUS_PAGE_1 : 0;
}

void Change_evap_setting_screen()
{
    switch (Current_evaporator().kind) {
    case 0: Link() = SCN_CKT_SET1_SCRN; break;
    case 1: Link() = SCN_SUBC_SET_SCRN; break;
    case 2: Link() = SCN_CASE_SET1_SCRN; break;
    default: break;
    }
}

void Change_condenser_status_screen()
{
    // The order of the tests decides. An air-cooled condenser with fan style 2 gets the
    // evaporative status screen even if it has several fans, and the multiple-fan test comes
    // before the plain evaporative one.
    if (Condenser_water_cooled())
        Link() = SCN_WATER_COOLED_COND_STATUS;
    else if (Condenser_air_cooled() && Db_getval(rfcd_fan_style, DIMLIST, &cur_dim) == FAN_STYLE_TWO)
        Link() = SCN_EVAP_COND_STATUS;
    else if (Cond_multi_fan())
        Link() = SCN_MAIN_CONDENSER_STATUS;
    else if (Condenser_evaporative())
        Link() = SCN_EVAP_COND_STATUS;
    else if (Condenser_air_cooled())
        Link() = SCN_MAIN_CONDENSER_STATUS;
    else
        Link() = 0;
}

void Change_evap_serv_screen()
{
    switch (Current_evaporator().kind) {
    case 0: Link() = SCN_CKT_SRV1_SCRN; break;
    case 1: Link() = SCN_SUBCOOL_SERVICE; break;
    case 2: Link() = SCN_CASE_SRV1_SCRN; break;
    case 3: Link() = 0; break;
    case 4: Link() = SCN_BRVN_SERVICE_SCREEN; break;
    case 5: Link() = SCN_JQV_SERVICE_SCREEN; break;
    default: break;
    }
}

void Change_evap_status_screen()
{
    // Turns the line's item and the page into a list position from 0. With item 2 on page 1 and 15
    // fields per page, k is 2 - 1 + 15 = 16, and list entry 17 is read. A negative k counts as an
    // empty line.
    const int32_t k = int32_t(global_v_fld->o) - 1 + int32_t(Get_page_index()) * flds_per_page;
    int32_t circuit = k >= 0 ? Db_getval(list_circ, k + 1) : 0;
    int32_t evap_case = k >= 0 ? Db_getval(list_case, k + 1) : 0;
    const int32_t sg = cur_dim.index[DIM_SG];
    cur_dim.index[DIM_CT] = circuit;
    cur_dim.index[DIM_CA] = evap_case;
    // Circuit and case are already in cur_dim here because the type is read through it. An empty
    // line gets kind 3, the blank kind.
    const int32_t type = circuit != 0 ? Db_getval(rfct_type, DIMLIST, &cur_dim) : 3;
    current_evaporator = 0;
    // The line becomes entry 0 of the selection list, so the settings and service puts that read
    // Current_evaporator act on the evaporator chosen here. This happens even when the link then
    // becomes 0.
    sel_list[0] = sel_list_entry{uint8_t(type), uint8_t(sg), uint8_t(circuit), uint8_t(evap_case), 0};
    if (circuit == 0 || evap_case == 0) {
        Link() = 0;
        return;
    }
    switch (type) {
    case 0: Link() = SCN_CIRCUIT_STATUS; return;
    case 2: Link() = Case_status_screen(); return;
    case 4: Link() = SCN_BRVN_STAT1_SCRN; return;
    case 5: Link() = SCN_JQV_STAT1_SCRN; return;
    case 6: break;
    default: Link() = 0; return;  // a subcooler has no status screen here
    }
    // The device is looked up at case 1 whatever case the line shows. For a circuit with several
    // evaporators the case in cur_dim and in sel_list is set to 1 too, so both agree with the
    // node.
    int32_t node = Generic_node(sg, circuit, 1);
    int32_t slot = 0;
    if (node != 0) {
        slot = Select_node(node);
        uint8_t multi = 0;
        Circuit_evaporator_count(sg - 1, circuit - 1, &multi);
        if (multi) {
            evap_case = 1;
            cur_dim.index[DIM_CA] = 1;
            sel_list[0].ca = 1;
            node = Generic_node(sg, circuit, evap_case);
            slot = node != 0 ? Select_node(node) : 0;
        }
    }
    Link() = Device_slot(int(slot)) ? SCN_GENERIC_EVAP_STATUS_PAGE_1 : 0;
}

void Go_to_pending_screen() { Link() = pending_snum; }

void Set_cond_status_screen()
{
    if (Condenser_evaporative())
        Link() = SCN_EVAP_COND_STATUS;
    else if (Condenser_air_cooled())
        Link() = SCN_MAIN_CONDENSER_STATUS;
    else
        Link() = 0;
}

void Set_cond_maint_hrs_screen()
{
    if (Condenser_evaporative())
        Link() = SCN_MAINT_HRS_EVAP_COND;
    else if (Condenser_air_cooled())
        Link() = SCN_AIR_COOLED_COND_M_HRS;
    else
        Link() = 0;
}

void Check_4_no_refrig()
{
    // The rack test comes second so that it wins: from the main menu with no racks, the link ends
    // as the rack configuration screen. With racks present and another screen shown, link and
    // pending_snum both stay as they were.
    if (current_screen_id == SCN_MAIN_MENU) Link() = pending_snum = SCN_REFRIGERATION_MENU;
    if (Db_getval(refr_num_of_racks) == 0) Link() = pending_snum = SCN_RACK_CNFG_SCRN;
}

void Check_4_no_hvac()
{
    if (Db_getval(hvac_num_of_ahu) == 0) Link() = pending_snum = SCN_HVAC_CONFIG_SUMMARY;
    else Link() = Defined_link();
}

void Check_4_no_lighting()
{
    if (Db_getval(lite_num_of_zones) == 0) Link() = pending_snum = SCN_LITE_CNFG_MENU;
    else Link() = Defined_link();
}

void Change_condenser_settings_screen()
{
    // The last branch takes every condenser that is neither water-cooled nor evaporative, so this
    // function never writes 0, unlike the status and service choices.
    if (Condenser_water_cooled())
        Link() = SCN_WCC_SETTINGS;
    else if (Condenser_evaporative())
        Link() = Ctrl_method_target() ? SCN_EVAP_COND_SET_TGT : SCN_EVAP_COND_SETTINGS_CI_CO;
    else
        Link() = Ctrl_method_target() ? SCN_AIR_COOL_COND_SET_TGT : SCN_COND_SET2_SCRN;
}

void Change_condenser_serv_screen()
{
    if (Condenser_evaporative())
        Link() = SCN_EVAP_COND_SERVICE;
    else if (Condenser_air_cooled())
        Link() = SCN_COND_SRV3_SCRN;
    else if (Condenser_water_cooled())
        Link() = SCN_EVAP_COND_SERVICE;
    else
        Link() = 0;
}

void Change_communications_screen()
{
    // With this_38_addr at 0 the link is not touched.
    if (this_38_addr != 0) Link() = SCN_MAIN_I_O_COMM_STATUS_MENU;
}

void Set_RTC_cool_scrn()
{
    Link() = RTC_uses_anlg_temp_cntl() ? SCN_RTC_ANALOG_COOLING_CONFIG : Defined_link();
}

void Set_RTC_heat_scrn()
{
    Link() = RTC_uses_anlg_temp_cntl() ? SCN_RTC_ANALOG_HEATING_CONFIG : Defined_link();
}

void Set_RTC_dehumid_scrn()
{
    Link() = RTC_uses_anlg_temp_cntl() ? SCN_RTC_DEHUMID_CONFIG : SCN_DEHUMID_CONFIG;
}

// The line's item chooses the view: 0 the measurements, 1 the settings.
void Settings_or_measures() { Switch_qr7_detail_view(int32_t(global_v_fld->o)); }

void Set_hvac_menu_screen() { Hvac_menu_screen_for_unit(&Link(), 0); }

void Set_hvac_cfg_screen() { Hvac_cfg_screen_for_unit(&Link()); }

void Switch_qr7_detail_view(int32_t mode)
{
    // The mode and the update flag are set before the refresh so that the rebuilt screen can use
    // them. The grid goes back to its first row, since a position in one view need not fit the
    // other, and the cursor moves only after the redraw.
    End_dialog();
    view_qr7_rw = mode;
    update_qr7_now = 1;
    if (grid_current) {
        grid_current->top_row = 0;
        grid_current->selected_row = 0;
    }
    Raise_refresh_mode(REFRESH_REBUILD);
    Refresh_screen();
    if (current_location != 0) Move_cursor(1);
}

void Hvac_menu_screen_for_unit(uint16_t* out, uint8_t flag)
{
    // Every path reads the unit through cur_dim. An unknown control method leaves *out unchanged,
    // so the caller must have put a usable value there.
    const bool cooling = Number_of_cooling_stages_not_zero();
    switch (Db_getval(hvac_cntl_mthd, DIMLIST, &cur_dim)) {
    case 0:
    case 1:
        // The first function found decides the screen. A unit with no cooling stages and no
        // auxiliary heating but one heat reclaim stage gets SCN_HEAT_RECLAIM_STATUS, even if it
        // also dehumidifies.
        if (cooling) *out = SCN_COOLING_STATUS;
        else if (Have_aux_heating()) *out = SCN_HEATING_STATUS;
        else if (Db_getval(hvht_num_of_htrm_stages, DIMLIST, &cur_dim) > 0) *out = SCN_HEAT_RECLAIM_STATUS;
        else if (!Use_dehumidification()) *out = SCN_HVAC_SENSORS;
        else if (Use_desiccant_wheel()) *out = SCN_DEHUMIDIFY_STATUS_W_DW;
        else *out = SCN_DEHUMIDIFY_STATUS;
        return;
    case 2:
        if (cooling || RTC_uses_anlg_temp_cntl()) *out = SCN_RTC_COOLING_STATUS;
        else if (Have_any_heating()) *out = SCN_RTC_HEATING_STATUS;
        else if (Use_dehumidification()) *out = SCN_RTC_DEHUMIDIFY_STATUS;
        else if (Use_damper()) *out = SCN_RTC_DAMPER_STATUS;
        else *out = SCN_RTC_FAN_STATUS;
        return;
    case 3:
        if (cooling) *out = SCN_COOLING_STATUS;
        else if (Have_any_heating()) *out = SCN_HALVERN_HEATING_STATUS;
        else if (Use_dehumidification()) *out = SCN_HALVERN_DEHUMID_STATUS;
        else if (Db_getval(hvac_num_cond_fans, DIMLIST, &cur_dim) != 0) *out = SCN_HVAC_CONDENSER_STATUS;
        else *out = SCN_HVAC_SENSORS;
        return;
    case 4:
    // For methods 4 to 6 the flag picks the overview (nonzero) or the menu (0);
    // Set_hvac_menu_screen passes 0.
    case 5: *out = flag ? SCN_OVERVIEW_STATUS : SCN_HVAC_MENU_3; return;
    case 6: *out = flag ? SCN_CARRIER_OVERVIEW_STATUS : SCN_HVAC_CARRIER_STATUS_MENU; return;
    case GENERIC_DEVICE_METHOD: {
        // Slot 0 is replaced by 1 in cur_dim itself, so the change outlasts this call and later
        // readers of DIM_DFILE see slot 1.
        if (cur_dim.index[DIM_DFILE] == 0) cur_dim.index[DIM_DFILE] = 1;
        const char* model = Slot_model(cur_dim.index[DIM_DFILE]);
        // Models are matched on the whole id, case included. An id that is not listed, or the
        // empty one of a missing slot, ends at the generic page.
        static const char* const distech[] = {"DT000016_000x", "DT000016_003x", "DT000015_003x", "DT001216_001x",
                                              "DT001215_001x"};
        if (std::strcmp(model, "VKE274_010x") == 0) {
            *out = SCN_MUNTERS_HVAC_STATUS_PAGE_1;
            return;
        }
        for (const char* d : distech)
            if (std::strcmp(model, d) == 0) {
                *out = SCN_DISTECH_HVAC_STATUS_PAGE_1;
                return;
            }
        *out = SCN_GENERIC_HVAC_STATUS_PAGE_2;
        return;
    }
    default: return;
    }
}

void Hvac_cfg_screen_for_unit(uint16_t* out)
{
    // Slot 0 is not replaced by 1 here as it is in Hvac_menu_screen_for_unit; the link simply
    // stays as it was, as it does for other control methods.
    if (Db_getval(hvac_cntl_mthd, DIMLIST, &cur_dim) != GENERIC_DEVICE_METHOD || cur_dim.index[DIM_DFILE] == 0) return;
    *out = std::strcmp(Slot_model(cur_dim.index[DIM_DFILE]), "VKE274_010x") == 0 ? SCN_MUNTERS_HVAC_CFG : SCN_HVAC_GENERIC_GROUP;
}
