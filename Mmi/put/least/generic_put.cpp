// The generic put of a screen line in its least form: line_value written back into the line's
// own parameter, the element chosen as the generic get chooses it (b first when non-zero, then
// the current selection with the line's list item for the last dimension). A float shown in
// display units goes back to the stored unit first, so that what the line shows is what the
// user edits. No raw-record fields, audit or board-point lines here; the put functions built
// with the value entry replace this form.
#include <cstring>

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/formats.h"
#include "Database/pdef.h"
#include "Mmi/dispatch.h"
#include "Mmi/get/gets_generic.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screens.h"
#include "kernel/shell.h"

void Put_mmi_fld()
{
    const screen_field* f = global_v_fld;
    if (f->pnum == 0) return;
    const int idx = Db_pidx(f->pnum);
    if (idx < 0 || pdef[idx].storage == DB_RAW) return;
    const pdef_rec* d = &pdef[idx];
    const int k = Line_item();
    int st;
    if (d->storage == DB_FLOAT) {
        float v = line_value.kind == LINE_KIND_FLOAT ? Line_value_float() : float(line_value.value);
        if (!Display_units_are_stored()) {
            uint8_t format = 0;
            if (f->b != 0)
                Db_counted_call(4, [&] { return Db_units_get(&format, f->pnum, int(f->b), DIMLIST_OVERRIDE, &cur_dim, k); });
            else
                Db_counted_call(3, [&] { return Db_units_get(&format, f->pnum, DIMLIST_OVERRIDE, &cur_dim, k); });
            v = Fmt_from_display(v, format);
        }
        st = f->b ? Db_putf(&v, f->pnum, int(f->b), DIMLIST_OVERRIDE, &cur_dim, k)
                  : Db_putf(&v, f->pnum, DIMLIST_OVERRIDE, &cur_dim, k);
    } else if (d->storage == DB_TEXT) {
        char buf[LINE_VALUE_TEXT_SIZE];
        std::memcpy(buf, line_value.text, sizeof buf);
        buf[LINE_VALUE_TEXT_SIZE - 1] = 0;
        st = f->b ? Db_puts(buf, f->pnum, int(f->b), DIMLIST_OVERRIDE, &cur_dim, k)
                  : Db_puts(buf, f->pnum, DIMLIST_OVERRIDE, &cur_dim, k);
    } else {
        const int32_t v = line_value.value;
        st = f->b ? Db_puti(&v, f->pnum, int(f->b), DIMLIST_OVERRIDE, &cur_dim, k)
                  : Db_puti(&v, f->pnum, DIMLIST_OVERRIDE, &cur_dim, k);
    }
    if (st != AOK)
        PcPrintf("ERROR: Put_mmi_fld: write of %s refused (status %d)\n", Pdef_name(idx), st);
}
