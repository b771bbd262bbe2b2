// The screen's generic device and its grid pages; see generic_screens.h.
#include "Mmi/menus/generic_screens.h"

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "ids/screens.h"
#include "Mmi/dispatch.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "network/network.h"

// Values 1 and 2 cut a multi-evaporator device down to a single grid page; other values leave its
// section pages.
int32_t multi_evap_func = 0;

namespace {

constexpr uint16_t CATEGORY_PACK = 2;      // category word bit 1
constexpr uint16_t SUBCATEGORY_MULTI = 1;  // subcategory word bit 0: multi-evaporator device
constexpr uint16_t PLAIN_PAGES = 1;        // group-code bit: left out of a plain device's pages
constexpr uint16_t SECTION_PAGES = 4;      // group-code bit: left out of a section's pages
constexpr int GENERIC_ALARMS = 150;

}  // namespace

int Generic_slot_at_selection(uint16_t addr_pnum)
{
    bp_addr a{};
    // A failed lookup, an invalid address and a missing point index all end as 0, the callers'
    // sign for no device.
    if (Bp_addr_get(&a, addr_pnum, DIMLIST, &cur_dim) != AOK || a.type == BP_INVALID || a.bpidx <= 0) return 0;
    const int32_t slot = Db_getval(octl_generic_file_idx, BPINDEX, int(a.bpidx));
    // Slots count from 1 here, which keeps 0 free to mean none.
    return slot >= 1 && slot <= DEVICE_SLOTS ? int(slot) : 0;
}

int Generic_screen_slot()
{
    const bool pack = current_screen_id == SCN_01_1202 || current_screen_id == SCN_PACK_DETAIL_GRID;
    return Generic_slot_at_selection(pack ? rfgn_pack : rfgn_addr);
}

uint8_t Generic_grid_page_count()
{
    const int n = Generic_screen_slot();
    if (n == 0) return 0;
    // Database elements take n, but Generic_group_count takes a slot counted from 0.
    const int slot = n - 1;
    // The pack test comes first, so a pack's subcategory is not looked at. One page is added to
    // the counted groups: 3 groups make 4 pages.
    if (Db_getval(octl_generic_category, n, 1) & CATEGORY_PACK) return uint8_t(Generic_group_count(slot, PLAIN_PAGES) + 1);
    // SCN_01_1203 skips this branch and gets the plain page count even for a multi-evaporator
    // device.
    if ((Db_getval(octl_generic_category, n, 2) & SUBCATEGORY_MULTI) && current_screen_id != SCN_01_1203) {
        if (multi_evap_func == 1 || multi_evap_func == 2) return 1;
        return uint8_t(Generic_group_count(slot, SECTION_PAGES) + 1);
    }
    return uint8_t(Generic_group_count(slot, PLAIN_PAGES) + 1);
}

int32_t Find_generic_alarm_index()
{
    const int32_t item = List_item_of(global_v_fld->o);
    if (item == 0 || item > Db_getval(octl_generic_num_param_list)) return -1;
    const int32_t wanted = Db_getval(octl_generic_param_list, item);
    // The first match wins and is returned counted from 0, so a hit in element 5 gives 4. An
    // offset without a list item, or a parameter with no alarm, gives -1.
    for (int32_t i = 0; i < GENERIC_ALARMS; ++i)
        if (Db_getval(octl_generic_alarm_list, DIMLIST_OVERRIDE, &cur_dim, i + 1) == wanted) return i;
    return -1;
}
