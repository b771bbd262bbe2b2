// The list-line members of the put-function family: the entered value goes to the element a
// line of a working list stands for (the list element itself, the board point the list names
// for the line, or the three indexes kept per line).
//
// Line k of a list is o + page index x lines a page (1-based); a line past `list_count` writes
// nothing. Writes are global, by the kind of the entered value; graphic kinds write nothing.
#include <cstring>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/put/put_family.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"

namespace {

int Line_index() { return global_v_fld->o + int(Get_page_index()) * flds_per_page; }

int Lines_in_list() { return int(Db_getval(list_count)); }

bool In_list(int k) { return k >= 1 && k <= Lines_in_list(); }

// The list line's board point (element k of list_bpindex).
int Line_bpindex(int k) { return int(Db_getval(list_bpindex, k)); }

}  // namespace

void Put_list_fld()
{
    const screen_field& f = *global_v_fld;
    const int k = Line_index();
    if (f.pnum == 0 || !In_list(k)) return;
    Write_entered_value(f.pnum, k);
}

void Put_list_bp_fld()
{
    const screen_field& f = *global_v_fld;
    const int k = Line_index();
    if (f.pnum == 0 || !In_list(k)) return;
    Write_entered_value(f.pnum, BPINDEX, Line_bpindex(k));
}

// The line's parameter with the board point of the line as its only index.
void Put_list_bp_fld_direct()
{
    const screen_field& f = *global_v_fld;
    const int position = Line_index() - 1;
    if (f.pnum == 0 || position < 0 || position >= Lines_in_list()) return;
    Write_entered_value(f.pnum, Line_bpindex(position + 1));
}

void Put_list_bp_fld_and_refresh()
{
    Put_list_bp_fld();
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Put_list_bp_fld_direct_and_refresh()
{
    Put_list_bp_fld_direct();
    Raise_refresh_mode(REFRESH_CLEAR);
}

void Put_list_fld_via_args()
{
    const screen_field& f = *global_v_fld;
    const int k = Line_index();
    if (f.pnum == 0 || !In_list(k)) return;
    int args[3] = {};
    if (!List_row_args(k, f.pnum, args)) return;
    Write_entered_value(f.pnum, args[0], args[1], args[2]);
}
