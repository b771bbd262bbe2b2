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
#include "network/devices/device_slot.h"

namespace {

constexpr uint16_t CATEGORY_PACK = 2;       // category word bit 1
constexpr uint16_t SUBCATEGORY_MULTI = 1;   // subcategory word bit 0: multi-evaporator device
constexpr int NO_LIST_ENTRY = 0xFFFF;

// Description slot (1-10) of the device at node (board-point index); 0 none.
int Slot_of_node(int node)
{
    if (node <= 0) return 0;
    const int32_t slot = Db_getval(octl_generic_file_idx, BPINDEX, node);
    return slot >= 1 && slot <= DEVICE_SLOTS ? int(slot) : 0;
}

int Node_of(uint16_t pnum)
{
    bp_addr a{};
    if (Bp_addr_get(&a, pnum, DIMLIST, &cur_dim) != AOK || a.type == BP_INVALID) return 0;
    return a.bpidx;
}

// The description slot (1-10) of the screen's device: the suction group's pack controller on
// the pack screen, else the generic device of the selected case; 0 none.
int Screen_slot()
{
    const bool pack = current_screen_id == SCN_01_1202 || current_screen_id == SCN_PACK_DETAIL_GRID;
    return Slot_of_node(Node_of(pack ? rfgn_pack : rfgn_addr));
}

uint16_t Category(int slot) { return uint16_t(Db_getval(octl_generic_category, slot, 1)); }
uint16_t Subcategory(int slot) { return uint16_t(Db_getval(octl_generic_category, slot, 2)); }

int Groups(const device_slot& s) { return s.group_count == 0 || s.group_count > DEV_MAX_GROUPS ? DEV_MAX_GROUPS : s.group_count; }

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

int Generic_group_count(int slot, uint16_t mask)
{
    const device_slot* s = Slot0(slot);
    if (!s) return 0;
    int n = 0;
    for (int g = 0; g < Groups(*s); ++g)
        if ((s->group_code[g] & mask) == 0) ++n;
    return n;
}

int Generic_group_at(int slot, int k, uint16_t mask)
{
    const device_slot* s = Slot0(slot);
    if (!s || k <= 0) return 0;
    for (int g = 0; g < Groups(*s); ++g)
        if ((s->group_code[g] & mask) == 0 && --k == 0) return g + 1;
    return 0;
}

int Generic_group_section(int slot, int group)
{
    const device_slot* s = Slot0(slot);
    if (!s || group < 0 || group >= DEV_MAX_GROUPS) return 0;
    const int section = (s->group_code[group] >> 8) & 7;
    cur_dim.index[DIM_SECT] = section;
    return section;
}

uint8_t Generic_grid_page_count()
{
    const int n = Screen_slot();
    if (n == 0) return 0;
    const int slot = n - 1;
    if (Category(n) & CATEGORY_PACK) return uint8_t(Generic_group_count(slot, 1) + 1);
    if ((Subcategory(n) & SUBCATEGORY_MULTI) && current_screen_id != SCN_01_1203) {
        if (multi_evap_func == 1 || multi_evap_func == 2) return 1;
        return uint8_t(Generic_group_count(slot, 4) + 1);
    }
    return uint8_t(Generic_group_count(slot, 1) + 1);
}

void Generic_grid_select_page(int page)
{
    const int n = Screen_slot();
    if (n == 0) return;
    const int slot = n - 1;
    int32_t& section = cur_dim.index[DIM_SECT];
    if (section < 1 || section > 4) section = 1;
    uint16_t mask = 1;
    if (Category(n) & CATEGORY_PACK) {
        mask = 1;
    } else if (Subcategory(n) & SUBCATEGORY_MULTI) {
        if (current_screen_id == SCN_01_1203) {
            group_selection = uint8_t(Generic_group_at(slot, page, 1));
            Generic_group_section(slot, group_selection > 0 ? group_selection - 1 : 0);
            Raise_refresh_mode(REFRESH_REBUILD);
            return;
        }
        if (multi_evap_func == 1) {
            page = 1;
            mask = 64;
        } else if (multi_evap_func == 2) {
            page = 1;
            mask = 128;
        } else {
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
    grid_page = uint8_t(page);
    Generic_grid_select_page(page);
    update_qr7_now = 1;
    Raise_refresh_mode(REFRESH_REBUILD);
    return 0;
}

int Generic_grid_row_count(uint16_t addr_pnum)
{
    const device_slot* s = Device_slot(Slot_of_node(Node_of(addr_pnum)));
    if (!s || !s->loaded) return 0;
    const char access = view_qr7_rw ? 'W' : 'R';
    int n = 0;
    if (group_selection == 0) {
        const uint16_t* list = view_qr7_rw ? s->summary_set : s->summary_msr;
        const int count = view_qr7_rw ? s->summary_set_count : s->summary_msr_count;
        if (count > 0) {
            for (int i = 0; i < count && i < DEV_KEY_LIST_MAX; ++i)
                if (list[i] != NO_LIST_ENTRY && Visible(*s, list[i], access)) ++n;
            return n;
        }
        for (int e = 0; e < s->par_count && e < DEV_MAX_PARAMS; ++e)
            if (Visible(*s, e, access)) ++n;
        return n;
    }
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
    if (pages <= 12) return pages - 1;
    if (pages <= 16) return 12;
    return 13;
}
