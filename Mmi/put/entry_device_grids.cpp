// Entry functions of the device grid screens: the evaporator and pack overviews (one row per
// device) and the detail grids of one evaporator or pack device (one row per description
// parameter, a page of the page bar per parameter group). Each sets the screen's grid up (size,
// columns, header phrases, row count) so that the screen's get function can fill the rows in
// view; the detail grids also set up the page bar and bring the group page back in range.
#include "Mmi/put/entry_device_grids.h"

#include <algorithm>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/get/gets_device_grids.h"
#include "Mmi/get/gets_evaporators.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/put/entry_gn_grids.h"
#include "Mmi/put/entry_point_lists.h"
#include "Mmi/put/puts_gn_writes.h"
#include "Mmi/screens.h"
#include "ids/field_phrases.h"
#include "ids/screens.h"
#include "Mmi/menus/generic_screens.h"

grid_rec* const overview_grid = &grid_records[0];
grid_rec* const detail_grid = &grid_records[1];
uint8_t grid_page = 0;
uint8_t supervisor_view = 0;

namespace {

constexpr int GRID_WIDTH = 38;
constexpr int HEADER_ROW = 1;
constexpr int LAST_GRID_ROW = 22;
constexpr int SUCTION_GROUPS = 5;
constexpr int MAX_NODES = 120;
constexpr int OVERVIEW_ROWS = 14;
constexpr int EVAP_DETAIL_ROWS = 12, EVAP_DETAIL_ROWS_SUPERVISOR = 10;
// The whole-screen view of the evaporator detail grid shows this many rows more.
constexpr int EVAP_DETAIL_TALL_EXTRA_ROWS = 6;
constexpr int PACK_DETAIL_ROWS = 11, PACK_DETAIL_ROWS_SUPERVISOR = 9;
constexpr int DESCRIPTION_WIDTH = 20, VALUE_WIDTH = 18;
// Attributes: selected row, odd and even rows, header.
constexpr int OVERVIEW_SELECTED_ATTR = 1, DETAIL_SELECTED_ATTR = 29, ODD_ATTR = 0, EVEN_ATTR = 0, HEADER_ATTR = 9;
// Rows of a group move and highlight together.
constexpr int GROUPING = 1;
constexpr int PAGEBAR_FRAME = 10, PAGEBAR_CURRENT = 0, PAGEBAR_OTHER = 4, PAGEBAR_TEXT = 27;
constexpr int32_t SUPERVISOR_UNDECIDED = 2;

// The grid's cell edits reach the device through these.
const bool grid_services_installed = [] {
    grid_device = {Grid_device_slot, Grid_device_node, Put_generic_device_value};
    return true;
}();

// Sets the grid up with `rows` rows of data in view below the header row of its column phrases.
bool Setup(grid_rec* g, int rows, int columns, int total, int selected_attr, grid_row_callback callback)
{
    return Init_grid(g, GRID_WIDTH, rows + HEADER_ROW, HEADER_ROW, columns, total, ODD_ATTR, EVEN_ATTR, selected_attr,
                     HEADER_ATTR, 0, 0, GROUPING, callback) == GRID_OK;
}

// Racks whose pack controller is a node with a loaded description.
int Pack_rows()
{
    int rows = 0;
    for (int sg = 1; sg <= SUCTION_GROUPS; ++sg) {
        bp_addr a{};
        if (Bp_addr_get(&a, rfgn_pack, sg) != AOK || a.type == BP_INVALID || a.bpidx == 0 || a.bpidx > MAX_NODES) continue;
        if (Db_getval(octl_generic_file_idx, BPINDEX, int(a.bpidx)) != 0) ++rows;
    }
    return rows;
}

// Steps shared by the detail grids once the view is settled: the group page back in range, the
// group it shows, the grid, its two columns and the page bar.
void Detail_grid(uint16_t addr_pnum, gef_func getter, int rows, grid_row_callback callback)
{
    const int pages = Generic_grid_page_count();
    auto_nav_up = 1;   // once built, the cursor steps up from the grid's line when a line lies above
    if (grid_page >= pages) {
        grid_page = 0;
        group_selection = 0;
    }
    Generic_grid_select_page(grid_page);
    const int fitting = Device_grid_fitting_rows(getter, rows + HEADER_ROW) - HEADER_ROW;
    if (Setup(detail_grid, std::max(fitting, 1), 2, Generic_grid_row_count(addr_pnum),
              DETAIL_SELECTED_ATTR, callback)) {
        Set_grid_column(detail_grid, 0, DESCRIPTION_WIDTH, FPH_Description);
        Set_grid_column(detail_grid, 1, VALUE_WIDTH, FPH_Value_Label);
    }
    Device_grid_pagebar(pages);
}

}  // namespace

int Device_grid_fitting_rows(gef_func rows_getter, int wanted)
{
    for (int i = 0; i < int(screen_copy.field_count) && i < SCREEN_FIELD_MAX; ++i) {
        if (!Gef_is(v_fld[i].gef, rows_getter)) continue;
        // The grid's field: clicks on its rows, the window scroll bar and the scroll keys find
        // the grid through it.
        grid_loc = i;
        grid_top = v_fld[i].row;
        return std::clamp(LAST_GRID_ROW - int(v_fld[i].row) + 1, 1, wanted);
    }
    return wanted;
}

void Device_grid_pagebar(int pages)
{
    Init_pagebar(pages, grid_page, Pagebar_size_for(pages), PAGEBAR_FRAME, PAGEBAR_CURRENT, PAGEBAR_OTHER, PAGEBAR_TEXT,
                 [](int page) { Generic_grid_page_picked(page); });
}

void Init_evap_list_grid()
{
    view_qr7_rw = 0;
    grid_page = 0;
    group_selection = 0;
    if (cur_dim.index[DIM_SECT] < 1) cur_dim.index[DIM_SECT] = 1;
    // The rows the grid's get function reads back, in the order the site sorts its points.
    Build_evap_list(Db_getval(dbsy_bp_sort) != 0 ? 1 : 0);
    const int rows = Device_grid_fitting_rows(Get_evap_list_grid, OVERVIEW_ROWS + HEADER_ROW) - HEADER_ROW;
    if (!Setup(overview_grid, std::max(rows, 1), 4, Evap_list_row_count(), OVERVIEW_SELECTED_ATTR, nullptr)) return;
    Set_grid_column(overview_grid, 0, 3, FPH_ID);
    Set_grid_column(overview_grid, 1, 12, FPH_Description);
    Set_grid_column(overview_grid, 2, 7, FPH_Value_Label);
    Set_grid_column(overview_grid, 3, 16, FPH_Status);
}

void Init_pack_list_grid()
{
    view_qr7_rw = 0;
    const int rows = Device_grid_fitting_rows(Get_pack_list_grid, OVERVIEW_ROWS + HEADER_ROW) - HEADER_ROW;
    if (!Setup(overview_grid, std::max(rows, 1), 5, Pack_rows(), OVERVIEW_SELECTED_ATTR, nullptr)) return;
    Set_grid_column(overview_grid, 0, 3, FPH_ID);
    Set_grid_column(overview_grid, 1, 12, FPH_Description);
    Set_grid_column(overview_grid, 2, 6, FPH_P0);
    Set_grid_column(overview_grid, 3, 7, FPH_P0_Ref);
    Set_grid_column(overview_grid, 4, 10, FPH_Status);
}

void Init_evap_detail_grid()
{
    if (supervisor_view == SUPERVISOR_UNDECIDED) supervisor_view = Supervisor() ? 1 : 0;
    const bool supervisor = Supervisor() != 0;
    // The view a level was last set up for keeps its scroll position; a change of level starts
    // at the top.
    if (supervisor != (supervisor_view == 1)) {
        detail_grid->selected_row = 0;
        detail_grid->top_row = 0;
        supervisor_view = supervisor ? 1 : 0;
    }
    if (!supervisor) view_qr7_rw = 0;
    int rows = supervisor ? EVAP_DETAIL_ROWS_SUPERVISOR : EVAP_DETAIL_ROWS;
    if (current_screen_id == SCN_EVAP_DETAIL_GRID_2) rows += EVAP_DETAIL_TALL_EXTRA_ROWS;
    Detail_grid(rfgn_addr, Get_evap_detail_grid, rows, [](int) { Get_evap_detail_grid(); });
}

void Init_pack_detail_grid()
{
    const bool supervisor = Supervisor() != 0;
    if (!supervisor) view_qr7_rw = 0;
    const int rows = supervisor ? PACK_DETAIL_ROWS_SUPERVISOR : PACK_DETAIL_ROWS;
    Detail_grid(rfgn_pack, Get_pack_detail_grid, rows, [](int) { Get_pack_detail_grid(); });
}
