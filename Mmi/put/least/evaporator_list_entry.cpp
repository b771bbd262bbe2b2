// Least form of the entry function that prepares the evaporator list of the selected rack
// (`Prepare_evaporator_list`): it fills `sel_list` and `evap_num` as the evaporator screens and
// their key functions need them; the paging of the list screen (ten rows a page, the next-page
// link) waits for the list screens themselves.
#include "Database/db_access.h"
#include "Database/catalogue/catalogue.h"
#include "Database/dim_index.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/least/evaporator_list.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/put/least/screen_lists.h"

namespace {

int32_t Evaporators_of(int32_t type, dimension_list* d)
{
    switch (type) {
    case 0: return Db_getval(rfct_num_of_sensors_per_circ, DIMLIST, d);
    case 1: return 1;
    case 2: return Db_getval(rf52_num_of_qrc521s_in_circ, DIMLIST, d);
    case 4: return Db_getval(rfdm_num_of_dm_in_circ, DIMLIST, d);
    case 5: return Db_getval(rfdc_num_of_dc_in_circ, DIMLIST, d);
    case 6: return Db_getval(rfgn_num_of_gn_in_circ, DIMLIST, d);
    default: return 0;
    }
}

}  // namespace

void Prepare_evaporator_list()
{
    int32_t row = 1;
    dimension_list d = cur_dim;
    const int32_t groups = Db_getval(refr_num_of_sctn_grps_per_rack, DIMLIST, &d);
    for (int32_t k = 1; k <= groups && k <= 5; ++k) {
        const int32_t sg = Dim_sg_slot(&d, k);
        if (sg == 0) continue;
        d.index[DIM_SG] = sg;
        const int32_t circuits = Db_getval(rfct_num_of_circuits, DIMLIST, &d);
        for (int32_t c = 1; c <= circuits && c <= 40; ++c) {
            d.index[DIM_CT] = c;
            const int32_t t = Db_getval(rfct_type, DIMLIST, &d);
            const int32_t m = Evaporators_of(t, &d);
            // The last row is kept for the end mark.
            for (int32_t e = 1; e <= m && row < SEL_LIST_MAX - 1; ++e, ++row)
                sel_list[row] = {uint8_t(t), uint8_t(sg), uint8_t(c), uint8_t(t == 1 ? 0 : e), 0};
        }
    }
    sel_list[row].kind = 255;
    evap_num = uint8_t(row > 255 ? 255 : row);
}
