// Action functions that select an element from the rows of the evaporator and Bitzer lists
// (`sel_list`), and the forced audit mode of the next change.
#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/param_info.h"
#include "Database/pnum.h"
#include "Mmi/audit.h"
#include "Mmi/dispatch.h"
#include "Mmi/evaporator_list.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "ids/field_phrases.h"

namespace {

int32_t& Dim(int id) { return cur_dim.index[id]; }
int32_t Page_item(int32_t per_page) { return (page_num - 1) * per_page + global_v_fld->o; }

}  // namespace

void Audit_forced() { audit_mode = 2; }

// A row outside the list selects nothing: cur_dim keeps its suction group and circuit.
void Set_evaporator_number()
{
    const int32_t e = Page_item(10);
    current_evaporator = e;
    const sel_list_entry* row = Sel_list_row(e);
    if (!row || row->kind == 255) return;
    Dim(DIM_SG) = row->sg;
    Dim(DIM_CT) = row->ct;
    if (row->kind == 1) Dim(DIM_SC) = Db_getval(rfct_subc_index, DIMLIST, &cur_dim);
    else Dim(DIM_CA) = row->ca;
}

void Set_Bitzer_unit()
{
    const int32_t i = Page_item(flds_per_page);
    const int32_t size = Db_pinfo(13, list_mmi_bp, 1);
    Dim(DIM_OCTL) = i >= 0 && i + 1 <= size ? Db_getval(list_mmi_bp, i + 1) : 0;
    if (const sel_list_entry* row = Sel_list_row(i)) {
        Dim(DIM_SG) = row->sg;
        Dim(DIM_CP) = row->ca;
    }
    if (global_v_fld->object == FPH_Locate) Audit_forced();
}
