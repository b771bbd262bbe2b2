// Entry functions of the configuration grids of the networked pack and evaporator devices and
// of the QR7 module details. A configuration grid shows the writable parameters of the screen's
// device, one page of the page bar per parameter group; on the way back from the group screens
// it offers to retrieve the device's configuration first. The module details list the point
// modules of one QR7 module and ask it for its state.
#include <algorithm>

#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/get/gets_device_grids.h"
#include "Mmi/dispatch.h"
#include "Mmi/grid.h"
#include "Mmi/moi.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/put/entry_device_grids.h"
#include "Mmi/put/entry_gn_grids.h"
#include "Mmi/put/entry_gn_screens.h"
#include "Mmi/screens.h"
#include "ids/field_phrases.h"
#include "kernel/system.h"
#include "Mmi/menus/generic_screens.h"
#include "network/network.h"

namespace {

constexpr int GRID_WIDTH = 38;
constexpr int CONFIG_ROWS = 13;
constexpr int CONFIG_TOP = 8;
constexpr int DESCRIPTION_WIDTH = 20, VALUE_WIDTH = 18;
// Attributes: selected row, odd and even rows, header (the LCD's own on a monochrome panel).
constexpr int SELECTED_ATTR = 29, ODD_ATTR = 0, EVEN_ATTR = 0, HEADER_ATTR = 9;
constexpr int LIST_ROWS = 600;
constexpr int QR7_MODULES = 99;
constexpr int MODULE_KINDS = 9;
constexpr int QR7_STATUS_BYTES = 12;
constexpr int QR7_STATUS_MODULES = 10;   // byte of the status record: the module count
constexpr uint8_t QUERY_STATE = 3;

// The board-point index of the device the point reference names at the selection; 0 none.
int Device_at(uint16_t pnum)
{
    bp_addr a{};
    if (Bp_addr_get(&a, pnum, DIMLIST, &cur_dim) != AOK || a.type == BP_INVALID) return 0;
    return a.bpidx;
}

void Config_grid(uint16_t addr_pnum, gef_func rows_getter)
{
    const int pages = Generic_grid_page_count();
    view_qr7_rw = 1;
    Gl_putval(0, list_enable, ALL);
    Gl_putval(0, list_dim1);
    grid_top = CONFIG_TOP;
    // A device with fewer groups than the page shown last starts on its first page.
    if (grid_page >= pages) {
        grid_page = 0;
        group_selection = 0;
    }
    const int node = Device_at(addr_pnum);
    cur_dim.index[DIM_OCTL] = node;
    const int32_t slot = node > 0 ? Db_getval(octl_generic_file_idx, BPINDEX, node) : 0;
    if (slot >= 1 && slot <= DEVICE_SLOTS) cur_dim.index[DIM_DFILE] = slot;
    Fill_udf_list();
    Generic_grid_select_page(grid_page);
    if (Init_grid(detail_grid, GRID_WIDTH, Device_grid_fitting_rows(rows_getter, CONFIG_ROWS), 0, 2, Generic_grid_row_count(addr_pnum), ODD_ATTR,
                  EVEN_ATTR, SELECTED_ATTR, HEADER_ATTR, 0, 0, 0, nullptr) == GRID_OK) {
        Set_grid_column(detail_grid, 0, DESCRIPTION_WIDTH, FPH_Description);
        Set_grid_column(detail_grid, 1, VALUE_WIDTH, FPH_Value_Label);
    }
    Device_grid_pagebar(pages);
    if (unit_type == UNIT_CONTROLLER) {
        cur_dim.index[DIM_BPIDX] = node;
        Offer_config_retrieve(node);
    }
}

}  // namespace

void Init_pack_config_grid() { Config_grid(rfgn_pack, Get_pack_detail_grid); }

void Init_evap_config_grid() { Config_grid(rfgn_addr, Get_evap_detail_grid); }

void Init_QR7_Details()
{
    const int n = int(Db_getval(list_dim1));
    if (n < 1 || n > QR7_MODULES) {
        Db_putval(0, list_count);
        return;
    }
    int kinds = 0;
    for (int i = 1; i <= MODULE_KINDS; ++i)
        if (Db_getval(dbsy_point_count_mod, 1, i, n) != 0) kinds = i;
    uint8_t status[QR7_STATUS_BYTES] = {};
    Db_geta(status, dbsy_qr7_status, n);
    Db_putval(std::max<int>(kinds, status[QR7_STATUS_MODULES]), list_count);
    Send_node_query(QUERY_STATE, uint8_t(n));
}
