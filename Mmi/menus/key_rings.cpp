// Key functions of list screens: screen rings, element families, the device grids' keys, the
// file list and the text viewer.
#include "Mmi/menus/key_rings.h"

#include <cstring>
#include <vector>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/dim_index.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/history.h"
#include "Mmi/evaporator_list.h"
#include "Mmi/menus/action_targets.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/grid.h"
#include "Mmi/put/puts_history.h"
#include "Mmi/put/put_family.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "kernel/message.h"
#include "kernel/system.h"
#include "ids/screens.h"
#include "network/network.h"

// Answers the keys of list and detail screens by moving the selection in cur_dim and then opening
// a screen for it. The steppers build a list of the racks, groups or evaporators that exist, find
// the current one and move round it with wrap-around; the family functions repeat this until the
// selected item has a screen of the wanted kind. Goto_screen does the switch, and reopening the
// same screen is how a new selection gets drawn. Selection comes first and screen choice second,
// because the choice reads cur_dim. A key function answers 1 when it has used the key and 0 to
// leave it to the engine.
int32_t txview_x = 0;
int32_t txview_y = 0;
// Extent of the text being viewed. Keypress_txview shows a window 40 wide and 20 long, so the
// position ends at width - 40 and length - 20, or at 0 for a text smaller than the window.
int32_t txview_width = 0;
int32_t txview_length = 0;

namespace {

bool Is_step_key(uint8_t key) { return key == KEY_PREV || key == KEY_NEXT; }

int32_t Val(uint16_t pnum, const dimension_list& d)
{
    // Reads through a copy because the DIMLIST form takes a pointer to a list that is not const,
    // while d belongs to the caller.
    dimension_list copy = d;
    return Db_getval(pnum, DIMLIST, &copy);
}

uint16_t Shown_screen() { return current_screen ? Screen_id_of(current_screen) : 0; }

// Index of the element after (key 14) or before (key 13) position i of a list of n, wrapping.
int Step_index(int i, int n, uint8_t key)
{
    // Adding n - 1 steps back without going negative: with n = 4, index 0 goes to (0 + 3) % 4 = 3.
    // The list must not be empty, since n is the divisor, and any key but KEY_NEXT counts as a
    // step back.
    return key == KEY_NEXT ? (i + 1) % n : (i + n - 1) % n;
}

// Racks may leave gaps among the five slots. With slots 1 and 3 in use and a count of 2 the result
// is {1, 3}, and the search stops there without reading slots 4 and 5.
std::vector<int32_t> Existing_racks()
{
    std::vector<int32_t> racks;
    const int32_t limit = Db_getval(refr_num_of_racks);
    for (int32_t slot = 1; slot <= 5 && int32_t(racks.size()) < limit; ++slot)
        if (Db_getval(refr_rack_exists, slot) != 0) racks.push_back(slot);
    return racks;
}

struct group_ref { int32_t rack, sg; };

// Lists the groups rack by rack, which fixes the order in which the keys visit them. Dim_sg_slot
// turns the n-th group of the rack in d into its slot, 0 if there is none; d is a copy, so the
// selection does not move.
std::vector<group_ref> Existing_groups()
{
    std::vector<group_ref> groups;
    for (int32_t rack : Existing_racks()) {
        dimension_list d = cur_dim;
        d.index[DIM_RK] = rack;
        for (int32_t n = 1; n <= 5; ++n) {
            const int32_t sg = Dim_sg_slot(&d, n);
            if (sg != 0) groups.push_back({rack, sg});
        }
    }
    return groups;
}

// The point index of the device named by a point-reference element at selection d.
int32_t Device_index(uint16_t pnum, const dimension_list& d)
{
    dimension_list copy = d;
    bp_addr a{};
    if (Bp_addr_get(&a, pnum, DIMLIST, &copy) != 0) return 0;
    return a.bpidx;
}

int32_t Device_file(int32_t octl)
{
    return octl > 0 ? Db_getval(octl_generic_file_idx, BPINDEX, octl) : 0;
}

struct evap_ref { int32_t rack, sg, ct, ca, type; };

// Number of evaporators a circuit of this type contributes to the walk. Type 3 contributes none,
// so its circuits are never stopped at, while type 1 falls to the default and counts as one.
int32_t Evaporators_of(int32_t type, const dimension_list& d)
{
    switch (type) {
    case 0: return Val(rfct_num_of_sensors_per_circ, d);
    case 2: return Val(rf52_num_of_qrc521s_in_circ, d);
    case 3: return 0;
    case 4: return Val(rfdm_num_of_dm_in_circ, d);
    case 5: return Val(rfdc_num_of_dc_in_circ, d);
    case 6: return Val(rfgn_num_of_gn_in_circ, d);
    default: return 1;
    }
}

// Flattens racks, groups, circuits and evaporators into one list in that order. Evaporators of one
// rack therefore stand together, which Step_evaporator relies on when it works out a position
// within the rack. The list is read from the database on each call, so it follows configuration
// changes.
std::vector<evap_ref> Site_evaporators()
{
    std::vector<evap_ref> list;
    for (const group_ref& g : Existing_groups()) {
        dimension_list d = cur_dim;
        d.index[DIM_RK] = g.rack;
        d.index[DIM_SG] = g.sg;
        const int32_t circuits = Val(rfct_num_of_circuits, d);
        for (int32_t c = 1; c <= circuits && c <= 40; ++c) {
            d.index[DIM_CT] = c;
            const int32_t t = Val(rfct_type, d);
            const int32_t n = Evaporators_of(t, d);
            for (int32_t k = 1; k <= n && k <= 255; ++k) list.push_back({g.rack, g.sg, c, k, t});
        }
    }
    return list;
}

// Looks up the device at the evaporator's own indexes and not at the current selection, because it
// is asked about candidates before they are selected.
bool Generic_without_file(const evap_ref& e)
{
    if (e.type != 6) return false;
    dimension_list d = cur_dim;
    d.index[DIM_RK] = e.rack;
    d.index[DIM_SG] = e.sg;
    d.index[DIM_CT] = e.ct;
    d.index[DIM_CA] = e.ca;
    return Device_file(Device_index(rfgn_addr, d)) == 0;
}

}  // namespace

// An unknown screen number returns 0 before anything has changed. Otherwise an open dialog is
// ended and the exit function of the screen being left runs before current_screen is replaced.
// Callers that step first have already moved cur_dim by then, so that exit function sees the new
// selection. The paging reset means that a reopened screen starts on its first page.
uint8_t Goto_screen(uint16_t scn)
{
    const screen_rec* target = Get_screen_rec(scn);
    if (!target) return 0;
    if (dialog_screen) End_dialog();
    Call_exf(screen_copy.exf);
    page_num = 1;
    page_offset = 0;
    current_screen = target;
    current_screen_id = scn;
    refresh_mode = REFRESH_REBUILD;
    return 1;
}

// A screen number of 0 means no target: the key is posted again for another round and the answer
// is 0. Callers must make sure that such a key does not come back to them in the same state for
// ever.
uint8_t Goto_screen_or_repost(uint16_t scn, uint8_t key)
{
    if (scn != 0) {
        Goto_screen(scn);
        return 1;
    }
    Post_to_mmi(key);
    return 0;
}

// Answers 0 if the selected rack does not exist; a key other than previous or next only confirms
// that it does. With racks {1, 3}, next on 3 selects 1.
uint8_t Step_rack(uint8_t key)
{
    const std::vector<int32_t> racks = Existing_racks();
    for (size_t i = 0; i < racks.size(); ++i) {
        if (racks[i] != cur_dim.index[DIM_RK]) continue;
        if (Is_step_key(key)) {
            cur_dim.index[DIM_RK] = racks[Step_index(int(i), int(racks.size()), key)];
            // After the move DIM_SG still names a group of the old rack, so it has to be brought
            // into line with the new one.
            Dim_keep_sg_on_rack(&cur_dim);
        }
        return 1;
    }
    return 0;
}

uint8_t Step_suction_group(uint8_t key, bool packs_only)
{
    const std::vector<group_ref> groups = Existing_groups();
    const int n = int(groups.size());
    int at = -1;
    // The group is recognised by its DIM_SG slot alone; the rack index is not compared but is set
    // from the list after the step.
    for (int i = 0; i < n && at < 0; ++i)
        if (groups[i].sg == cur_dim.index[DIM_SG]) at = i;
    if (at < 0) return 0;
    if (!Is_step_key(key)) return 1;
    int i = at;
    // With packs_only, groups on racks without refr_pack_enable are passed over. After n steps the
    // walk is back at its starting group, so the loop ends even when no rack is enabled.
    for (int tries = 0; tries < n; ++tries) {
        i = Step_index(i, n, key);
        if (!packs_only || Db_getval(refr_pack_enable, groups[i].rack) != 0) break;
    }
    cur_dim.index[DIM_RK] = groups[i].rack;
    cur_dim.index[DIM_SG] = groups[i].sg;
    // The pack screens work on the controller node, so DIM_OCTL is looked up once the new group is
    // in cur_dim.
    if (packs_only) cur_dim.index[DIM_OCTL] = Device_index(rfgn_pack, cur_dim);
    return 1;
}

uint8_t Step_ahu(uint8_t key)
{
    const int32_t n = Db_getval(hvac_num_of_ahu);
    if (n > 0 && Is_step_key(key)) {
        int32_t ah = cur_dim.index[DIM_AH];
        // A unit number out of range is moved to the edge that the step then wraps from. With four
        // units, next turns 0 into 4 and steps to 1, while previous turns it into 1 and steps to
        // 4.
        if (ah < 1 || ah > n) ah = key == KEY_NEXT ? n : 1;
        cur_dim.index[DIM_AH] = Step_index(ah - 1, n, key) + 1;
    }
    // Runs for other keys too, so a call with a key that does not step still brings the device
    // indexes up to date for the current unit.
    Select_ahu_device();
    return 1;
}

// Sets DIM_OCTL and DIM_DFILE from the unit's control method. Methods without a case here, such as
// 0, 1 and 3, get 0 in both, so no device of the previous unit stays selected.
void Select_ahu_device()
{
    int32_t octl = 0;
    switch (Db_getval(hvac_cntl_mthd, DIMLIST, &cur_dim)) {
    case 2: octl = Device_index(rtc_addr, cur_dim); break;
    case 4:
    case 5: octl = Device_index(hvac_ct_addr, cur_dim); break;
    case 6: octl = Device_index(hvcr_addr, cur_dim); break;
    case 7: octl = Device_index(hvgn_addr, cur_dim); break;
    default: break;
    }
    cur_dim.index[DIM_OCTL] = octl;
    cur_dim.index[DIM_DFILE] = Device_file(octl);
}

uint8_t Step_zone(uint8_t key)
{
    const int32_t n = Db_getval(lite_num_of_zones);
    if (n > 0 && Is_step_key(key)) {
        int32_t z = cur_dim.index[DIM_LZ];
        // Uses the same edge trick as Step_ahu, so that the first step from an invalid zone lands
        // on zone 1 or zone n.
        if (z < 1 || z > n) z = key == KEY_NEXT ? n : 1;
        cur_dim.index[DIM_LZ] = Step_index(z - 1, n, key) + 1;
    }
    return 1;
}

// Moves the selection to the neighbouring evaporator and optionally reports its type and its place
// within its rack. Returns 0 with the selection untouched if the current one is not in the list or
// the key does not step.
uint8_t Step_evaporator(uint8_t key, int32_t* type, int32_t* position)
{
    const std::vector<evap_ref> list = Site_evaporators();
    const int n = int(list.size());
    int at = -1;
    for (int i = 0; i < n && at < 0; ++i) {
        const evap_ref& e = list[i];
        if (e.sg != cur_dim.index[DIM_SG] || e.ct != cur_dim.index[DIM_CT]) continue;
        dimension_list d = cur_dim;
        d.index[DIM_RK] = e.rack;
        // A subcooler may be selected through DIM_SC instead of DIM_CA, so either index identifies
        // it. Its subcooler number is read with the rack of the list entry.
        const bool subcooler = e.type == 1 && Val(rfct_subc_index, d) == cur_dim.index[DIM_SC];
        if (subcooler || e.ca == cur_dim.index[DIM_CA]) at = i;
    }
    if (at < 0 || !Is_step_key(key)) return 0;
    int i = at;
    // Generic devices without a device file are walked past; the walk ends at the start.
    for (int tries = 0; tries < n; ++tries) {
        i = Step_index(i, n, key);
        if (!Generic_without_file(list[i])) break;
    }
    const evap_ref& e = list[i];
    cur_dim.index[DIM_RK] = e.rack;
    cur_dim.index[DIM_SG] = e.sg;
    cur_dim.index[DIM_CT] = e.ct;
    cur_dim.index[DIM_CA] = e.ca;
    // This read uses cur_dim and so must follow the four assignments above; otherwise it would
    // fetch the subcooler of the old circuit.
    if (e.type == 1) cur_dim.index[DIM_SC] = Val(rfct_subc_index, cur_dim);
    if (e.type == 6) {
        cur_dim.index[DIM_OCTL] = Device_index(rfgn_addr, cur_dim);
        cur_dim.index[DIM_DFILE] = Device_file(cur_dim.index[DIM_OCTL]);
        // Keeps the selection list row in step with the new device. The row is the one of
        // current_evaporator, which is not moved here; Prev_next_evap_screen sets it afterwards
        // from the position.
        if (sel_list_entry* row = Sel_list_row(current_evaporator)) {
            row->sg = uint8_t(e.sg);
            row->ct = uint8_t(e.ct);
            row->ca = uint8_t(e.ca);
        }
    }
    // Goes back to the first entry of the same rack to count from there. If a rack's entries start
    // at list index 4 and i is 6, the position is 6 - 4 + 1 = 3.
    int first = i;
    while (first > 0 && list[first - 1].rack == e.rack) --first;
    if (type) *type = e.type;
    if (position) *position = i - first + 1;
    return 1;
}

namespace {

// ---- screen rings ----

struct ring_pair { uint16_t from, to; };

// Each pair is read forwards for next and backwards for previous, so one table serves both
// directions. The first matching pair wins, which means a target shared by several pairs leads
// back to the first of them.
uint8_t Ring_step(const ring_pair* pairs, int n, uint8_t key)
{
    if (!Is_step_key(key)) return 0;
    const uint16_t shown = Shown_screen();
    for (int i = 0; i < n; ++i) {
        if (key == KEY_NEXT && pairs[i].from == shown) return Goto_screen_or_repost(pairs[i].to, key);
        if (key == KEY_PREV && pairs[i].to == shown) return Goto_screen_or_repost(pairs[i].from, key);
    }
    // A screen outside the ring leaves the key to the engine instead of posting it without end.
    return 0;
}


// The first of refrigeration, HVAC, lighting that the site has, from the given one on, else
// the fallback.
uint16_t First_area(int from, uint16_t fallback)
{
    // The order refrigeration, HVAC, lighting is fixed by the index and must be the same in both
    // arrays. On a site without air handlers, starting from 1 skips HVAC and gives the lighting
    // menu if there are zones.
    const bool have[3] = {Db_getval(refr_num_of_sctn_groups) != 0, Db_getval(hvac_num_of_ahu) != 0,
                          Db_getval(lite_num_of_zones) != 0};
    static const uint16_t screens[3] = {SCN_REFRIGERATION_MENU, SCN_HVAC_SCRN, SCN_LITE_MENU};
    for (int a = from; a < 3; ++a)
        if (have[a]) return screens[a];
    return fallback;
}

// The counterpart for the previous key: searches downwards from the given area, so starting from 1
// tries HVAC first and then refrigeration.
uint16_t Last_area(int upto, uint16_t fallback)
{
    const bool have[3] = {Db_getval(refr_num_of_sctn_groups) != 0, Db_getval(hvac_num_of_ahu) != 0,
                          Db_getval(lite_num_of_zones) != 0};
    static const uint16_t screens[3] = {SCN_REFRIGERATION_MENU, SCN_HVAC_SCRN, SCN_LITE_MENU};
    for (int a = upto; a >= 0; --a)
        if (have[a]) return screens[a];
    return fallback;
}

}  // namespace

uint8_t Prev_next_main_menu(uint8_t key)
{
    if (!Is_step_key(key)) return 0;
    // Built on each key press, unlike the static rings below, because the targets of the area
    // menus depend on what the site has.
    const ring_pair pairs[] = {
        {SCN_REFRIGERATION_MENU, First_area(1, SCN_ALARM_MENU)},
        {SCN_HVAC_SCRN, First_area(2, SCN_ALARM_MENU)},
        {SCN_LITE_MENU, SCN_ALARM_MENU},
        {SCN_ALARM_MENU, SCN_ENERGY_MENU_SCREEN},
        {SCN_ENERGY_MENU_SCREEN, SCN_MISCELLANEOUS_MAIN_MENU},
        {SCN_MISCELLANEOUS_MAIN_MENU, SCN_AUTHORIZATION},
        {SCN_AUTHORIZATION, SCN_STORE_INFO},
        {SCN_STORE_INFO, SCN_QRC_38_INFO},
        {SCN_QRC_38_INFO, SCN_COMM_SCRN},
        {SCN_COMM_SCRN, SCN_MAIN_CONFIGURATION},
        {SCN_MAIN_CONFIGURATION, SCN_HISTORY_MENU},
        {SCN_HISTORY_MENU, First_area(0, SCN_ALARM_MENU)},
    };
    const uint16_t shown = Shown_screen();
    // Reading the pairs backwards would not do for the area menus, since several may share a
    // target. On a site with HVAC only, the refrigeration pair also points to the HVAC menu and
    // would be found first, leading back to an area the site lacks.
    if (key == KEY_PREV) {
        // The area menus go back to the nearest earlier area the site has.
        switch (shown) {
        case SCN_REFRIGERATION_MENU: return Goto_screen_or_repost(SCN_HISTORY_MENU, key);
        case SCN_HVAC_SCRN: return Goto_screen_or_repost(Last_area(0, SCN_HISTORY_MENU), key);
        case SCN_LITE_MENU: return Goto_screen_or_repost(Last_area(1, SCN_HISTORY_MENU), key);
        case SCN_ALARM_MENU: return Goto_screen_or_repost(Last_area(2, SCN_HISTORY_MENU), key);
        default: break;
        }
    }
    return Ring_step(pairs, int(sizeof pairs / sizeof pairs[0]), key);
}

uint8_t Prev_next_store_info(uint8_t key)
{
    static const ring_pair pairs[] = {{SCN_SINF_OPR_HRS_SCRN, SCN_SINF_HOLIDAY_SCRN}, {SCN_SINF_HOLIDAY_SCRN, SCN_SINF_DAY_SAV_SCRN}, {SCN_SINF_DAY_SAV_SCRN, SCN_LEAK_DETECTORS_MENU}, {SCN_LEAK_DETECTORS_MENU, SCN_CONTACT_INFO},
                                      {SCN_CONTACT_INFO, SCN_MGR_OVR_MENU}, {SCN_MGR_OVR_MENU, SCN_UNITS_LANG_CONFIG}, {SCN_UNITS_LANG_CONFIG, SCN_PREFERENCES}, {SCN_PREFERENCES, SCN_SINF_OPR_HRS_SCRN}};
    // The last pair leads back to the first screen and closes the ring. The count is given by hand
    // and has to change with the table, as in the configuration ring below.
    return Ring_step(pairs, 8, key);
}

uint8_t Prev_next_config_menu(uint8_t key)
{
    static const ring_pair pairs[] = {{SCN_RACK_CNFG_SCRN, SCN_HVAC_CONFIG_SUMMARY}, {SCN_HVAC_CONFIG_SUMMARY, SCN_LITE_CNFG_MENU}, {SCN_LITE_CNFG_MENU, SCN_MISC_PTS_CFG_MAIN_MENU}, {SCN_MISC_PTS_CFG_MAIN_MENU, SCN_ALARM_CONFIG_MENU}, {SCN_ALARM_CONFIG_MENU, SCN_RACK_CNFG_SCRN}};
    return Ring_step(pairs, 5, key);
}

namespace {

// ---- circuit families ----

// Screens of one family by evaporator kind: own circuit, subcooler, 521, 525, BRVN, JQV, generic.
struct evap_family { uint16_t own, subc, c521, c525, brvn, jqv, generic; };

// Type 2 covers two controllers, told apart by rf52_type at the current selection, so the
// evaporator must be selected before this is called.
uint16_t Family_screen(const evap_family& f, int32_t type)
{
    switch (type) {
    case 0: return f.own;
    case 1: return f.subc;
    case 2: return Db_getval(rf52_type, DIMLIST, &cur_dim) == 2 ? f.c525 : f.c521;
    case 4: return f.brvn;
    case 5: return f.jqv;
    case 6: return f.generic;
    default: return 0;
    }
}

// Steps to the next evaporator for which the family has a screen and shows it. The walk that a
// re-posted key would make is done here at once and ends where it started, so a site with no
// evaporator of a shown kind cannot keep posting the key.
uint8_t Prev_next_evap_screen(uint8_t key, const evap_family& f, uint16_t generic_alt = 0)
{
    if (!Is_step_key(key)) return 0;
    // Kept so that a walk without a result can put the selection back, as each try moves cur_dim.
    const dimension_list start = cur_dim;
    const int limit = int(Site_evaporators().size());
    for (int tries = 0; tries < limit; ++tries) {
        int32_t type = 0, position = 0;
        if (!Step_evaporator(key, &type, &position)) return 0;
        // The list is prepared once the step is done, as the rack may have changed; the position
        // stored next counts within that rack.
        Prepare_evaporator_list();
        current_evaporator = position;
        uint16_t scn = Family_screen(f, type);
        // The alternative replaces the generic screen only if the family supplies one and
        // syst_use_yxo_screens is set.
        if (type == 6 && generic_alt != 0 && Db_getval(syst_use_yxo_screens) != 0) scn = generic_alt;
        if (scn != 0) return Goto_screen(scn) ? 1 : 0;
    }
    cur_dim = start;
    return 0;
}

}  // namespace

uint8_t Prev_next_refr_circuit_status(uint8_t key)
{
    // The one circuit family with a screen for each of the seven kinds, and the only one that
    // passes an alternative for generic devices.
    return Prev_next_evap_screen(key, {SCN_CIRCUIT_STATUS, SCN_SUBC_STAT_SCRN, SCN_CASE_STAT1_SCRN, SCN_CASE_STAT525_SCRN, SCN_BRVN_STAT1_SCRN, SCN_JQV_STAT1_SCRN, SCN_GENERIC_EVAP_STATUS_PAGE_1}, SCN_EVAP_DETAIL_GRID);
}
uint8_t Prev_next_refr_circuit_settings(uint8_t key)
{
    return Prev_next_evap_screen(key, {SCN_CKT_SET1_SCRN, SCN_SUBC_SET_SCRN, SCN_CASE_SET1_SCRN, SCN_CASE_SET525_SCRN, 0, 0, 0});
}
uint8_t Prev_next_refr_circuit_schedule(uint8_t key)
{
    // Subcoolers, 525 controllers and generic devices have 0 here. From an own circuit followed by
    // a subcooler and a 521, next therefore goes straight to the 521.
    return Prev_next_evap_screen(key, {SCN_CKT_SCHD_SCRN, 0, SCN_CASE_SCHD_SCRN, 0, SCN_BRVN_DEFROST_SCHED, SCN_JQV_DEFROST_SCHED, 0});
}
uint8_t Prev_next_refr_circuit_service_menu(uint8_t key)
{
    return Prev_next_evap_screen(key, {SCN_CKT_SRV1_SCRN, SCN_SUBCOOL_SERVICE, SCN_CASE_SRV1_SCRN, SCN_CASE_SRV525_SCRN, SCN_BRVN_SERVICE_SCREEN, SCN_JQV_SERVICE_SCREEN, 0});
}
uint8_t Prev_next_refr_circuit_service_RO(uint8_t key)
{
    return Prev_next_evap_screen(key, {SCN_CKT_SRV3_SCRN, SCN_SBCOOL_SRV_SCRN, SCN_CASE_SRV3_SCRN, SCN_CASE_SRV525_1_SCRN, 0, 0, 0});
}
uint8_t Prev_next_refr_circuit_service_OI(uint8_t key)
{
    return Prev_next_evap_screen(key, {SCN_CKT_SRV4_SCRN, 0, 0, 0, 0, 0, 0});
}
uint8_t Prev_next_refr_circuit_service_SI(uint8_t key)
{
    return Prev_next_evap_screen(key, {SCN_REFR_CIRC_SI_ADJUST, SCN_REFR_SUBC_SI_ADJUST, SCN_CASE_DEFROST_SCHEDULE, SCN_CASE_SRV525_3_SCRN, 0, 0, 0});
}
uint8_t Prev_next_refr_circuit_service_EEPR(uint8_t key)
{
    return Prev_next_evap_screen(key, {SCN_EEPR_MANUAL_OP, 0, 0, 0, 0, 0, 0});
}
uint8_t Prev_next_refr_circuit_service_defr(uint8_t key)
{
    return Prev_next_evap_screen(key, {SCN_CKT_MAN_DEFROST, 0, 0, 0, 0, 0, 0});
}
uint8_t Prev_next_refr_circuit_service_alm(uint8_t key)
{
    // The 521 and 525 columns name the same screen, so this family does not depend on rf52_type.
    return Prev_next_evap_screen(key, {SCN_CASE_SOFT_ALARM_OVERRIDE, 0, SCN_CASE_SRV4_SCRN, SCN_CASE_SRV4_SCRN, 0, 0, 0});
}
uint8_t Prev_next_refr_circuit_service_cln(uint8_t key)
{
    return Prev_next_evap_screen(key, {0, 0, SCN_CASE_SRV2_SCRN, 0, 0, 0, 0});
}
uint8_t Prev_next_refr_circuit_service_shut(uint8_t key)
{
    return Prev_next_evap_screen(key, {0, 0, SCN_CASE_DIGITAL_INPUTS, SCN_CASE_SRV525_2_SCRN, 0, 0, 0});
}

namespace {

// ---- condenser families ----

// Screens by condenser: air, air with paired fans, evaporative, evaporative with paired fans.
struct cond_family { uint16_t air, air_paired, evap, evap_paired; };

uint16_t Condenser_screen(const cond_family& f, bool status)
{
    const int32_t style = Db_getval(rfcd_cond_style, DIMLIST, &cur_dim);
    const bool paired = Db_getval(rfcd_air_paired_fans, DIMLIST, &cur_dim) != 0;
    // Style 1 is air cooled and style 2 evaporative; any other style gives 0, and the rack is
    // passed over. Paired fans are tested before the fan style, so the special case for the status
    // family reaches only evaporative condensers without paired fans.
    if (style == 1) return paired ? f.air_paired : f.air;
    if (style != 2) return 0;
    if (paired) return f.evap_paired;
    if (status && Db_getval(rfcd_fan_style, DIMLIST, &cur_dim) == 1) return SCN_MAIN_CONDENSER_STATUS;
    return f.evap;
}

// Steps racks until one whose condenser has a screen in the family; the walk ends at the start.
uint8_t Prev_next_condenser_screen(uint8_t key, const cond_family& f, bool status = false)
{
    if (!Is_step_key(key)) return 0;
    const dimension_list start = cur_dim;
    // Five tries cover the five rack slots. With fewer racks the walk goes round more than once,
    // for example three racks end two past the start, so the saved selection has to be restored
    // explicitly.
    for (int tries = 0; tries < 5; ++tries) {
        if (!Step_rack(key)) return 0;
        const uint16_t scn = Condenser_screen(f, status);
        if (scn != 0) return Goto_screen(scn) ? 1 : 0;
    }
    cur_dim = start;
    return 0;
}

}  // namespace

uint8_t Prev_next_refr_condenser_status(uint8_t key)
{
    // Passing true turns on the fan style test: an evaporative condenser without paired fans but
    // with fan style 1 gets the main status screen instead of SCN_EVAP_COND_STATUS.
    return Prev_next_condenser_screen(key, {SCN_MAIN_CONDENSER_STATUS, SCN_MAIN_CONDENSER_STATUS, SCN_EVAP_COND_STATUS, SCN_MAIN_CONDENSER_STATUS}, true);
}
uint8_t Prev_next_refr_condenser_settings(uint8_t key)
{
    return Prev_next_condenser_screen(key, {SCN_AIR_COOL_COND_SET_TGT, SCN_AIR_COOL_COND_SET_TGT, SCN_EVAP_COND_SET_TGT, SCN_EVAP_COND_SET_TGT});
}
uint8_t Prev_next_refr_condenser_serv_menu(uint8_t key)
{
    return Prev_next_condenser_screen(key, {SCN_COND_SRV3_SCRN, SCN_COND_SRV3_SCRN, SCN_EVAP_COND_SERVICE, SCN_EVAP_COND_SERVICE});
}
uint8_t Prev_next_refr_condenser_serv_RO(uint8_t key)
{
    // The four entries are equal, so the family only serves to skip racks whose condenser style is
    // neither 1 nor 2.
    return Prev_next_condenser_screen(key, {SCN_SUCT_SRV2_SCRN, SCN_SUCT_SRV2_SCRN, SCN_SUCT_SRV2_SCRN, SCN_SUCT_SRV2_SCRN});
}
uint8_t Prev_next_refr_condenser_serv_OI(uint8_t key)
{
    return Prev_next_condenser_screen(key, {SCN_SUCT_SRV1_SCRN, SCN_SUCT_SRV1_SCRN, SCN_SUCT_SRV1_SCRN, SCN_SUCT_SRV1_SCRN});
}
uint8_t Prev_next_refr_condenser_serv_SI(uint8_t key)
{
    return Prev_next_condenser_screen(key, {SCN_REFR_COND_SI_ADJUST, SCN_REFR_COND_SI_ADJUST, SCN_REFR_COND_SI_ADJUST, SCN_REFR_COND_SI_ADJUST});
}
uint8_t Prev_next_refr_condenser_serv_maint(uint8_t key)
{
    return Prev_next_condenser_screen(key, {SCN_AIR_COOLED_COND_M_HRS, SCN_AIR_COOLED_COND_M_HRS, SCN_MAINT_HRS_EVAP_COND, SCN_MAINT_HRS_EVAP_COND});
}

uint8_t Prev_next_refr_overview(uint8_t key)
{
    if (!Is_step_key(key)) return 0;
    const dimension_list start = cur_dim;
    const int limit = int(Existing_groups().size());
    for (int tries = 0; tries < limit; ++tries) {
        if (!Step_suction_group(key, false)) return 0;
        // The old compressor and circuit numbers belonged to the group just left and may not exist
        // in the new one, so both start again at 1.
        cur_dim.index[DIM_CP] = 1;
        cur_dim.index[DIM_CT] = 1;
        // The overview is chosen by the rack's condenser. Two groups of one rack therefore share a
        // screen and differ only in the selection.
        const uint16_t scn = Condenser_screen({SCN_RACK_OVERVIEW_3, SCN_RACK_OVERVIEW_1, SCN_RACK_OVERVIEW_2, SCN_RACK_OVERVIEW_2}, false);
        if (scn != 0) return Goto_screen(scn) ? 1 : 0;
    }
    cur_dim = start;
    return 0;
}

// ---- same-screen steppers ----

uint8_t Prev_next_rack(uint8_t key)
{
    if (!Is_step_key(key) || !Step_rack(key)) return 0;
    // Reopening the shown screen rebuilds it for the new rack and returns it to page 1. The three
    // steppers that follow work in the same way.
    Goto_screen(Shown_screen());
    return 1;
}

uint8_t Prev_next_suction(uint8_t key)
{
    if (!Is_step_key(key) || !Step_suction_group(key, false)) return 0;
    Goto_screen(Shown_screen());
    return 1;
}

uint8_t Prev_next_hvac(uint8_t key)
{
    if (!Is_step_key(key) || !Step_ahu(key)) return 0;
    Goto_screen(Shown_screen());
    return 1;
}

uint8_t Prev_next_lite(uint8_t key)
{
    if (!Is_step_key(key) || !Step_zone(key)) return 0;
    Goto_screen(Shown_screen());
    return 1;
}

namespace {

int32_t Hvac_method() { return Db_getval(hvac_cntl_mthd, DIMLIST, &cur_dim); }

// Steps air handlers until target() names a screen; the walk ends at the start unit.
template <typename F>
uint8_t Prev_next_hvac_screen(uint8_t key, F target)
{
    // The target function is called after each step and reads the new unit from cur_dim. The unit
    // the walk began on is tried last, so a lone unit with a screen simply has that screen opened.
    if (!Is_step_key(key)) return 0;
    const dimension_list start = cur_dim;
    const int32_t n = Db_getval(hvac_num_of_ahu);
    for (int32_t tries = 0; tries < n; ++tries) {
        Step_ahu(key);
        const uint16_t scn = target();
        if (scn != 0) return Goto_screen(scn) ? 1 : 0;
    }
    cur_dim = start;
    return 0;
}

uint16_t Hvac_config_screen(int32_t m)
{
    // The control method is the index, so the order of the entries matters. Methods 4 and 5 share
    // a screen, and a method outside 0 to 7 gives 0 and is skipped.
    static const uint16_t screens[8] = {SCN_HVAC_CONFIG_MENU, SCN_HVAC_RTU_CONFIG, SCN_RTC_HVAC_CONFIG, SCN_SMART_COIL_CONFIG, SCN_QNLAR_HVAC_CONFIG, SCN_QNLAR_HVAC_CONFIG, SCN_CARRIER_HVAC_CONFIG, SCN_HVAC_GENERIC_DEVICE_SETUP};
    return m >= 0 && m < 8 ? screens[m] : 0;
}

// Steps air handlers until one with control method 7 is current, then shows the same screen.
uint8_t Step_to_generic_hvac(uint8_t key)
{
    const int32_t n = Db_getval(hvac_num_of_ahu);
    // At most one round is made. If no other unit has method 7 the steps lead back to the unit
    // shown, and its screen is drawn again.
    for (int32_t tries = 0; tries < n; ++tries) {
        Step_ahu(key);
        if (Hvac_method() == 7) break;
    }
    Goto_screen(Shown_screen());
    return 1;
}

}  // namespace

uint8_t Prev_next_hvac_status(uint8_t key)
{
    return Prev_next_hvac_screen(key, [] {
        uint16_t scn = 0;
        Hvac_menu_screen_for_unit(&scn, 0);
        return scn;
    });
}

uint8_t Prev_next_hvac_service_menu(uint8_t key)
{
    return Prev_next_hvac_screen(key, [] {
        switch (Hvac_method()) {
        case 0: case 1: case 3: return SCN_SERVICE_MENU;
        case 2: return SCN_COOLING_SERVICE_MENU;
        case 4: case 5: return SCN_QNLAR_COOLING_SERVICE_MENU;
        // The lambda has no declared return type, so its returns must all deduce the same one. A
        // plain 0 would be an int beside the uint16_t screen numbers and would not compile.
        default: return uint16_t(0);
        }
    });
}

uint8_t Prev_next_hvac_setting(uint8_t key)
{
    if (key == KEY_PGUP) {
        // Page up does not move the unit; Step_ahu only refreshes the device indexes, which the
        // test on the next line needs. If that fails, the key is left to the engine.
        Step_ahu(key);
        if (!Munters_device()) return 0;  // the description in slot cur_dim[DFILE]
        Goto_screen(SCN_MUNTERS_HVAC_STATUS_PAGE_1);
        return 1;
    }
    return Prev_next_hvac_screen(key, [] { return Select_hvac_settings_screen(); });
}

uint8_t Prev_next_hvac_schedule(uint8_t key)
{
    return Prev_next_hvac_screen(key, [] { return Select_hvac_schedule_screen(); });
}

uint8_t Prev_next_hvac_same_type(uint8_t key)
{
    if (!Is_step_key(key)) return 0;
    // The method is read before the first step, as Hvac_method follows the current unit. The loop
    // stops at the next unit with the same method, which after a full round is the starting unit
    // itself.
    const int32_t m = Hvac_method();
    const int32_t n = Db_getval(hvac_num_of_ahu);
    for (int32_t tries = 0; tries < n; ++tries) {
        Step_ahu(key);
        if (Hvac_method() == m) break;
    }
    Goto_screen(Shown_screen());
    return 1;
}

uint8_t Prev_next_hvac_config_menu(uint8_t key)
{
    return Prev_next_hvac_screen(key, [] { return Hvac_config_screen(Hvac_method()); });
}

// ---- device grids ----

namespace {

// Changing the view stays on the same screen, so a rebuild is requested here instead of going
// through Goto_screen.
void Switch_detail_view(int32_t rw)
{
    view_qr7_rw = rw;
    update_qr7_now = 1;
    Raise_refresh_mode(REFRESH_REBUILD);
}

// F1: the manual-case dialog unless open; F2: the alarm screen on a new history level.
uint8_t Detail_function_key(uint8_t key, uint16_t dialog)
{
    if (key == KEY_F1) {
        if (Is_dialog(dialog)) return 0;
        Open_dialog(Get_screen_rec(dialog), 0);
        return 1;
    }
    if (Is_dialog(dialog) || need_auth) return 0;
    History_push(1);
    Goto_screen(SCN_ACTIVE_ALARMS);
    return 1;
}

// Steps evaporators until a generic device is current (at most once round the site).
void Step_to_generic_evap(uint8_t key)
{
    const int limit = int(Site_evaporators().size());
    for (int tries = 0; tries < limit; ++tries) {
        int32_t type = 0;
        // Also stops when Step_evaporator fails, because the selection has not moved and repeating
        // the same key would fail again.
        if (!Step_evaporator(key, &type, nullptr) || type == 6) break;
    }
}

}  // namespace

uint8_t Keypress_qr7_evap_detail(uint8_t key)
{
    const uint16_t shown = Shown_screen();
    if (shown == SCN_EVAP_DETAIL_GRID || shown == SCN_EVAP_DETAIL_GRID_2) {
        if (key == 3 || key == 4) {
            Switch_detail_view(key == 3 ? 0 : 1);
            return 1;
        }
    }
    if (shown == SCN_EVAP_DETAIL_GRID && (key == KEY_F1 || key == KEY_F2)) return Detail_function_key(key, SCN_QR7_MAN_CASE_DIALOG);
    if (!Is_step_key(key)) return 0;
    if (shown == SCN_EVAP_DETAIL_GRID) {
        int32_t type = 0;
        if (Step_evaporator(key, &type, nullptr)) {
            if (type == 6) {
                update_qr7_now = 1;
                Goto_screen(shown);
            } else {
                // The circuit status family makes its own step, so this one is undone first;
                // otherwise one evaporator would be skipped. For example, next from entry 4 to a
                // subcooler at 5 goes back to 4, and the family then steps to 5 and opens the
                // subcooler screen.
                Step_evaporator(key == KEY_NEXT ? KEY_PREV : KEY_NEXT, nullptr, nullptr);
                Prev_next_refr_circuit_status(key);
            }
        }
        return 1;
    }
    if (shown == SCN_GENERIC_EVAP_STATUS_DETAIL || shown == SCN_GENERIC_EVAP_STATUS_PAGE_2) {
        Step_to_generic_evap(key);
        update_qr7_now = 1;
        Goto_screen(shown);
        return 1;
    }
    return 0;
}

uint8_t Keypress_qr7_pack_detail(uint8_t key)
{
    if (key == KEY_F1 || key == KEY_F2) return Detail_function_key(key, SCN_QR7_MAN_CASE_DIALOG_2);
    if (key == 3 || key == 4) {
        Switch_detail_view(key == 3 ? 0 : 1);
        return 1;
    }
    if (!Is_step_key(key)) return 0;
    // The result is not needed: if the group cannot be stepped, the grid is just opened again for
    // the present one.
    Step_suction_group(key, true);
    update_qr7_now = 1;
    Goto_screen_or_repost(SCN_PACK_DETAIL_GRID, key);
    return 1;
}

uint8_t Keypress_qr7_hvac_detail(uint8_t key)
{
    const uint16_t shown = Shown_screen();
    if (shown != SCN_GENERIC_HVAC_STATUS_PAGE_2 && shown != SCN_GENERIC_HVAC_STATUS_PAGE_3) return 0;
    if (!Is_step_key(key)) return 0;  // other keys (Esc, Home, the cursor) stay with the engine
    update_qr7_now = 1;
    return Step_to_generic_hvac(key);
}

uint8_t Keypress_qr7_evap_config(uint8_t key)
{
    const uint16_t shown = Shown_screen();
    if (shown != SCN_EVAP_CONFIG && shown != SCN_EVAP_GENERIC_GROUP && shown != SCN_EVAP_GENERIC_GROUP_2) return 0;
    if (!Is_step_key(key)) return 0;  // other keys (Esc, Home, the cursor) stay with the engine
    update_qr7_now = 1;
    // The general configuration screen stops at evaporators of any kind, whereas the two group
    // screens go on until a generic device is current. The key counts as used even when no step
    // was possible.
    if (shown == SCN_EVAP_CONFIG) {
        if (Step_evaporator(key, nullptr, nullptr)) Goto_screen(shown);
        return 1;
    }
    Step_to_generic_evap(key);
    Goto_screen(shown);
    return 1;
}

uint8_t Keypress_qr7_pack_config(uint8_t key)
{
    if (!Is_step_key(key) || Shown_screen() != SCN_PACK_GRID_CONFIG) return 0;
    Step_suction_group(key, true);
    update_qr7_now = 1;
    Goto_screen(SCN_PACK_GRID_CONFIG);
    return 1;
}

uint8_t Keypress_qr7_hvac_config(uint8_t key)
{
    const uint16_t shown = Shown_screen();
    if (shown != SCN_HVAC_GENERIC_GROUP && shown != SCN_HVAC_GENERIC_PARAMETERS && shown != SCN_HVAC_GENERIC_DEVICE_SETUP) return 0;
    if (!Is_step_key(key)) return 0;  // other keys (Esc, Home, the cursor) stay with the engine
    update_qr7_now = 1;
    return Step_to_generic_hvac(key);
}

// ---- the remaining keys ----

uint8_t Ignore_menu_key_and_exit_key(uint8_t key)
{
    // Answering 1 without doing anything swallows the two keys, so the screen cannot be left with
    // them.
    return key == KEY_HOME || key == KEY_ESC ? 1 : 0;
}

// Without an open pop-up (its screen shown as a plain screen) every key is left to the engine,
// so that Esc and Home still leave it.
uint8_t Close_popup_generic(uint8_t)
{
    if (!dialog_screen) return 0;
    Close_dialog();
    return 1;
}

uint8_t Keypress_history(uint8_t key)
{
    switch (key) {
    case KEY_PREV: Set_hist_display_auto_prev(); return 1;
    case KEY_NEXT: Set_hist_display_auto_next(); return 1;
    case KEY_PGUP: Step_hist_display_time(0); return 1;
    case KEY_PGDN: Step_hist_display_time(1); return 1;
    default: return 0;
    }
}

uint8_t Keypress_main_menu_0001(uint8_t key)
{
    if (key != KEY_F1) return 0;
    History_push(1);
    Goto_screen(SCN_HELP_1);
    return 1;
}

uint8_t Keypress_file_details(uint8_t key)
{
    const bool back = key == KEY_PREV || key == KEY_PGUP || key == KEY_LEFT || key == KEY_UP;
    const bool on = key == KEY_NEXT || key == KEY_PGDN || key == KEY_RIGHT || key == KEY_DOWN;
    if (!back && !on) return 0;
    const bool gateway = Is_gateway_mode() && Db_getval(octl_dir_location) == 0;
    // The number of files is kept per connection when a gateway lists its own location 0;
    // otherwise entry 1 holds it.
    const int32_t n = Db_getval(octl_dir_result_num, gateway ? int32_t(this_uconn) : 1);
    int32_t& f = cur_dim.index[DIM_FILES];
    // The file number is a reference into cur_dim, so this moves the selection itself. It wraps at
    // both ends: with three files, back from 1 gives 3 and on from 3 gives 1.
    if (back) f = f > 1 ? f - 1 : n;
    else f = f < n ? f + 1 : 1;
    refresh_mode = REFRESH_REBUILD;
    return 1;
}

uint8_t Keypress_txview(uint8_t key)
{
    int32_t& x = txview_x;
    int32_t& y = txview_y;
    const int32_t w = txview_width, l = txview_length;
    switch (key) {
    case KEY_PREV: x = x - 20 < 0 ? 0 : x - 20; break;
    case KEY_NEXT:
        x += 20;
        // Stops the window at the right edge. With a width of 100 the last position is 60, so next
        // from 50 gives 70 and is set back to 60.
        if (x > w - 40) x = w > 40 ? w - 40 : 0;
        break;
    case KEY_PGUP: y = y - 20 < 0 ? 0 : y - 20; break;
    case KEY_PGDN:
        y += 20;
        if (y > l - 20) y = l > 20 ? l - 20 : 0;
        break;
    case KEY_LEFT: if (x > 0) --x; break;
    case KEY_UP:
        // Single lines wrap, unlike whole pages and sideways moves. With 50 lines, up from 0 jumps
        // to 30, and down from 30 reaches 31, which is past the end and returns to 0. A text of 20
        // lines or fewer stays at 0.
        if (--y < 0) y = l > 20 ? l - 20 : 0;
        break;
    case KEY_RIGHT: if (x < w - 40) ++x; break;
    case KEY_DOWN:
        if (++y > l - 20) y = 0;
        break;
    default: return 0;
    }
    Raise_refresh_mode(REFRESH_ALL);
    return 1;
}
