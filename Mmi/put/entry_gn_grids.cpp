// Paging of the generic-device parameter grids. A group whose code has a page-mask bit set is
// left out of the pages of that mask: bit 0 for plain devices, bits 2 to 5 for the four
// sections of a multi-evaporator device, bits 6 and 7 for its two common-function views.
#include "Mmi/put/entry_gn_grids.h"
#include "Mmi/put/entry_device_grids.h"

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/get/gets_device_grids.h"
#include "Mmi/grid.h"
#include "Mmi/screens.h"
#include "ids/screens.h"
#include "Mmi/menus/generic_screens.h"
#include "network/network.h"

namespace {

constexpr uint16_t CATEGORY_PACK = 2;       // category word bit 1
constexpr uint16_t SUBCATEGORY_MULTI = 1;   // subcategory word bit 0: multi-evaporator device
constexpr int NO_LIST_ENTRY = 0xFFFF;

// Category and Subcategory take the slot number counted from 1, whereas Slot0 takes it from 0 and
// adds the 1 itself, so a caller holding both forms must not swap them.
uint16_t Category(int slot) { return uint16_t(Db_getval(octl_generic_category, slot, 1)); }
uint16_t Subcategory(int slot) { return uint16_t(Db_getval(octl_generic_category, slot, 2)); }

const device_slot* Slot0(int slot)
{
    const device_slot* s = Device_slot(slot + 1);
    return s && s->loaded ? s : nullptr;
}

// Whether entry e (0-based) counts: not hidden in the copy in use, access letter as the view.
bool Visible(const device_slot& s, int e, char access)
{
    if (e < 0 || e >= s.par_count || e >= DEV_MAX_PARAMS) return false;
    const bool user = Db_getval(octl_gn_user_enable) != 0;
    if (user ? s.user_hidden[e] : s.par_hidden[e]) return false;
    return s.par_access[e] == access;
}

}  // namespace

// The section sits in bits 8 to 10 of the group's code: 0x0300 gives 3. Besides returning it, the
// call moves the section selection in cur_dim; when the slot is not loaded or the group is out of
// range it returns 0 and leaves the selection alone.
int Generic_group_section(int slot, int group)
{
    const device_slot* s = Slot0(slot);
    if (!s || group < 0 || group >= DEV_MAX_GROUPS) return 0;
    const int section = (s->group_code[group] >> 8) & 7;
    cur_dim.index[DIM_SECT] = section;
    return section;
}

void Generic_grid_select_page(int page)
{
    const int n = Generic_screen_slot();
    if (n == 0) return;
    const int slot = n - 1;
    // A reference into cur_dim, so the corrections to section below change the menu's selection
    // itself.
    int32_t& section = cur_dim.index[DIM_SECT];
    if (section < 1 || section > 4) section = 1;
    uint16_t mask = 1;
    if (Category(n) & CATEGORY_PACK) {
        mask = 1;
    } else if (Subcategory(n) & SUBCATEGORY_MULTI) {
        if (current_screen_id == SCN_01_1203) {
            group_selection = uint8_t(Generic_group_at(slot, page, 1));
            // group_selection counts groups from 1 and Generic_group_section from 0; with no group
            // selected, the first group decides the section.
            Generic_group_section(slot, group_selection > 0 ? group_selection - 1 : 0);
            Raise_refresh_mode(REFRESH_REBUILD);
            return;
        }
        if (multi_evap_func == 1) {
            // Both common-function views look up page 1 whatever page was passed in.
            page = 1;
            mask = 64;
        } else if (multi_evap_func == 2) {
            page = 1;
            mask = 128;
        } else {
            // Section 1 gives mask 4 (bit 2) and section 4 gives 32 (bit 5), which is why section
            // is forced into 1 to 4 first.
            mask = uint16_t(4 << (section - 1));
        }
    } else {
        section = 1;
    }
    group_selection = uint8_t(Generic_group_at(slot, page, mask));
}

int Generic_grid_page_picked(int page)
{
    if (grid_rec* g = Get_current_grid()) {
        g->selected_row = 0;
        g->top_row = 0;
    }
    // The rebuild runs the screen's entry function, which selects its group from grid_page again,
    // so the page must be stored here as well as applied.
    grid_page = uint8_t(page);
    Generic_grid_select_page(page);
    update_qr7_now = 1;
    Raise_refresh_mode(REFRESH_REBUILD);
    return 0;
}

// The count depends on group_selection and view_qr7_rw, so both must be settled before a grid is
// sized with it.
int Generic_grid_row_count(uint16_t addr_pnum)
{
    const device_slot* s = Device_slot(Generic_slot_at_selection(addr_pnum));
    if (!s || !s->loaded) return 0;
    const char access = view_qr7_rw ? 'W' : 'R';
    int n = 0;
    if (group_selection == 0) {
        const uint16_t* list = view_qr7_rw ? s->summary_set : s->summary_msr;
        const int count = view_qr7_rw ? s->summary_set_count : s->summary_msr_count;
        // A summary list with entries decides the count alone, even if none of them is visible;
        // only an empty list falls back to every visible parameter.
        if (count > 0) {
            for (int i = 0; i < count && i < DEV_KEY_LIST_MAX; ++i)
                if (list[i] != NO_LIST_ENTRY && Visible(*s, list[i], access)) ++n;
            return n;
        }
        for (int e = 0; e < s->par_count && e < DEV_MAX_PARAMS; ++e)
            if (Visible(*s, e, access)) ++n;
        return n;
    }
    // Parameters of group 16 count on every group's page, next to the group's own.
    for (int e = 0; e < s->par_count && e < DEV_MAX_PARAMS; ++e)
        if ((s->par_group[e] == group_selection || s->par_group[e] == 16) && Visible(*s, e, access)) ++n;
    return n;
}

int Pagebar_size_for(int pages)
{
    if (pages <= 2) return 4;
    if (pages <= 4) return 5;
    if (pages == 5) return 6;
    if (pages <= 7) return 7;
    if (pages <= 9) return 8;
    // 10, 11 and 12 pages give 9, 10 and 11, closing the step between 8 for nine pages and 12 for
    // thirteen.
    if (pages <= 12) return pages - 1;
    if (pages <= 16) return 12;
    return 13;
}
