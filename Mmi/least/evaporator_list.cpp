// Least form of the evaporator list's storage (see evaporator_list.h).
#include "Mmi/least/evaporator_list.h"

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/get/gets_evaporators.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/put/least/screen_lists.h"

sel_list_row sel_list[SEL_LIST_MAX] = {};
int32_t current_evaporator = 1;

void Fill_sel_list()
{
    const int n = Build_evap_list(0);
    evap_num = 0;
    for (int i = 0; i < n && i < SEL_LIST_MAX; ++i) {
        evap_row r{};
        if (!Evap_list_row(i, &r)) break;
        sel_list_row& s = sel_list[evap_num++];
        s.kind = uint8_t(Db_getval(rfct_type, r.sg, r.ct));
        s.sg = r.sg;
        s.ct = r.ct;
        s.section = r.evap;
        // The second evaporator of a two-evaporator defrost unit is listed as section 1 again.
        s.second = r.multi && r.evap == 2 ? 1 : 0;
    }
}

// The list screen's entry function in its least form: the rows of every configured rack.
void Prepare_evaporator_list() { Fill_sel_list(); }
