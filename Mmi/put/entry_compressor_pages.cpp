// Entry member of the compressor configuration pages: whether the page-down key leads on to the
// neutral-zone settings. Those settings apply only to a suction group of fixed-speed compressors,
// so any compressor with an inverter ends the pages here.
#include <cstdint>

#include "Database/db_access.h"
#include "Database/dim_index.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screens.h"

void Set_pgdn_to_neutral_zone_cfg()
{
    dimension_list sel = cur_dim;
    const int32_t n = Db_getval(rfcp_num_of_comp, DIMLIST, &sel);
    for (int32_t k = 1; k <= n; ++k) {
        sel.index[DIM_CP] = int(k);
        if (Db_getval(rfcp_inv_cntl_type, DIMLIST, &sel) != 0) {
            screen_copy.next_page = 0;
            return;
        }
    }
}
