// The list-line members of the put-function family: the entered value goes to the element a
// line of a working list stands for (the list element itself, the board point the list names
// for the line, or the three indexes kept per line).
//
// Line k of a list is o + page index x lines a page (1-based); a line past `list_count` writes
// nothing. Writes are global, by the kind of the entered value; graphic kinds write nothing.
#include <cstring>

#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/alarm_cfg_screens.h"
#include "Mmi/put/put_family.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"

namespace {

// The alarm action that the case controllers take as "off".
constexpr int32_t ACTION_KEPT_AS_ZERO = 4;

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
    const int k = Shown_alarm_cfg_screen() == alarm_cfg_screen::misc_52x ? int(f.o) : Line_index();
    if (f.pnum == 0 || !In_list(k)) return;
    Write_entered_value(f.pnum, BPINDEX, Line_bpindex(k));
}

// The line's parameter with the board point of the line as its only index. On the screens of
// a circuit's case controllers an entered number goes to every controller of the circuit; on
// the controllers' alarm screens the action 4 is kept as 0.
void Put_list_bp_fld_direct()
{
    const screen_field& f = *global_v_fld;
    const alarm_cfg_screen screen = Shown_alarm_cfg_screen();
    const bool one_entry = screen == alarm_cfg_screen::qr52x_circuit || screen == alarm_cfg_screen::qr52x_circuit_more ||
                           screen == alarm_cfg_screen::jqv_evaps || screen == alarm_cfg_screen::brvn_evaps;
    const int position = one_entry ? 0 : Line_index() - 1;
    if (f.pnum == 0 || position < 0 || position >= Lines_in_list()) return;
    const int index = Alarm_list_direct_index(f.pnum, position + 1);
    if (index <= 0) return;  // a line without an entry has no fields to write
    if ((line_value.kind & 0xFF00) != LINE_KIND_INT) {
        Write_entered_value(f.pnum, index);
        return;
    }
    int32_t v = line_value.value;
    const bool zero_for_four = one_entry || screen == alarm_cfg_screen::qr52x_line ||
                               screen == alarm_cfg_screen::qr52x_case || screen == alarm_cfg_screen::alarm_menu;
    if (zero_for_four && v == ACTION_KEPT_AS_ZERO) v = 0;
    uint16_t count = 0, addr = 0;
    switch (screen) {
    case alarm_cfg_screen::qr52x_circuit:
    case alarm_cfg_screen::qr52x_circuit_more: count = rf52_num_of_qrc521s_in_circ; addr = rf52_addr; break;
    case alarm_cfg_screen::brvn_evaps: count = rfdm_num_of_dm_in_circ; addr = rfdm_addr; break;
    case alarm_cfg_screen::jqv_evaps: count = rfdc_num_of_dc_in_circ; addr = rfdc_addr; break;
    default: Gl_putval(v, f.pnum, index); return;
    }
    const int sg = int(cur_dim.index[DIM_SG]), ct = int(cur_dim.index[DIM_CT]);
    const int n = int(Db_getval(count, sg, ct));
    for (int i = 1; i <= n; ++i) Gl_putval(v, f.pnum, int(Db_getval(addr, sg, ct, i)));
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
