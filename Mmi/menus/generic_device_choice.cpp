// The action of the device-choice lines of the generic-device set-up screens: landing on the
// line selects the case (or circuit) the line stands for, selects the node whose description
// the line chooses, and hands the device-list callback to the line's editor. Which node depends
// on the screen: the air handler's device on the HVAC device set-up, the rack's pack on the pack
// configuration, the line's circuit on the pack circuit list (or its case sensor when the circuit
// is a plain one) and the selected circuit's case elsewhere.
//
// The value-list lines of generic parameters (and the grid's list-cell dialog) offer the texts
// of the description's value list that the screen's entry function named for the line.
#include "Database/board_points.h"
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/menus/conditions_common.h"
#include "Mmi/popup_list.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "ids/screens.h"

namespace {

// The point index of the address in a board-point reference; 0 when it names no point.
int32_t Point_of(int status, const bp_addr& a) { return status == 0 ? int32_t(a.bpidx) : 0; }

int32_t Selected_point(uint16_t pnum)
{
    bp_addr a{};
    return Point_of(Bp_addr_get(&a, pnum, DIMLIST, &cur_dim), a);
}

}  // namespace

void Dynlist_generic_device()
{
    const int32_t i = int32_t(Get_page_index()) * flds_per_page + (global_v_fld ? global_v_fld->o : 0);
    cur_dim.index[DIM_CA] = i;
    int32_t point = 0;
    const uint16_t shown = Cond_shown_screen();
    if (shown == SCN_02_1060) {
        point = Selected_point(hvgn_addr);
    } else if (shown == SCN_01_1200) {
        point = Selected_point(rfgn_pack);
    } else if (shown == SCN_01_1201) {
        cur_dim.index[DIM_CA] = 1;
        const int sg = int(cur_dim.index[DIM_SG]);
        bp_addr a{};
        if (Db_getval(rfct_type, sg, int(i)) == 0) {
            point = Point_of(Bp_addr_get(&a, rfct_case_temp, sg, int(i), 1), a);
            cur_dim.index[DIM_ANLG] = point;
        } else {
            point = Point_of(Bp_addr_get(&a, rfgn_addr, sg, int(i), 1), a);
        }
    } else {
        point = Selected_point(rfgn_addr);
    }
    cur_dim.index[DIM_OCTL] = point;
    dynlist_callback = Generic_device_list_callback;
}

void Dynlist_generic_plist() { dynlist_callback = Generic_param_list_callback; }
