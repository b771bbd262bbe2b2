// Least forms of the entry functions of the device grid screens, until the screen-entry
// functions of the node overviews and the device grids are written: each sets the screen's
// grid up (columns, header phrases, row count) so that the value functions can fill it. No
// page bar, no column layout per device family, no group list.
#include <algorithm>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/get/gets_device_grids.h"
#include "Mmi/get/gets_evaporators.h"
#include "Mmi/grid.h"
#include "Mmi/menus/callbacks.h"
#include "ids/field_phrases.h"

namespace {

constexpr int GRID_WIDTH = 40;
constexpr int SUCTION_GROUPS = 5;
constexpr int VISIBLE_ROWS = 17;   // the header row and 16 rows under the title
constexpr int PACK_VISIBLE_ROWS = SUCTION_GROUPS + 1;
constexpr int HEADER_ROW = 1;
constexpr int ODD_ATTR = 0, EVEN_ATTR = 0, SELECTED_ATTR = 4, HEADER_ATTR = 9;
constexpr int MAX_EVAP_ROWS = 121;

grid_rec* Setup(int columns, int rows, int grouping, int visible = VISIBLE_ROWS)
{
    grid_rec* g = &grid_records[0];
    if (Init_grid(g, GRID_WIDTH, visible, HEADER_ROW, columns, rows, ODD_ATTR, EVEN_ATTR, SELECTED_ATTR,
                  HEADER_ATTR, 0, 0, grouping, nullptr) != GRID_OK)
        return nullptr;
    return g;
}

void Detail_grid(uint16_t pnum)
{
    grid_rec* g = Setup(2, Detail_grid_row_count(pnum), 0);
    if (!g) return;
    Set_grid_column(g, 0, 22, FPH_Name);
    Set_grid_column(g, 1, 18, FPH_Value_Label);
}

}  // namespace

void Init_evap_list_grid()
{
    const int rows = std::min(Build_evap_list(0), MAX_EVAP_ROWS);
    grid_rec* g = Setup(4, rows, 1);
    if (!g) return;
    Set_grid_column(g, 0, 6, FPH_Addr);
    Set_grid_column(g, 1, 13, FPH_Name);
    Set_grid_column(g, 2, 11, FPH_Temperature);
    Set_grid_column(g, 3, 10, FPH_Status);
}

void Init_pack_list_grid()
{
    int rows = 0, pack = 0;
    while (rows < SUCTION_GROUPS && Get_pack_list_node(rows, &pack, Db_getval(dbsy_bp_sort) != 0)) ++rows;
    grid_rec* g = Setup(5, rows, 0, PACK_VISIBLE_ROWS);
    if (!g) return;
    Set_grid_column(g, 0, 5, FPH_Addr);
    Set_grid_column(g, 1, 12, FPH_Name);
    Set_grid_column(g, 2, 8, FPH_Suction);
    Set_grid_column(g, 3, 9, FPH_Pressure);
    Set_grid_column(g, 4, 6, FPH_Status);
}

void Init_evap_detail_grid() { Detail_grid(rfgn_addr); }
void Init_pack_detail_grid() { Detail_grid(rfgn_pack); }
