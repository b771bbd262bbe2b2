// The generic get and put of a screen line: its own parameter, element chosen by b, the
// current dimension selection and the line's list item.
#include "Mmi/get/least/generic_fields.h"

#include <climits>
#include <cstring>

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pdef.h"
#include "Mmi/dispatch.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "kernel/shell.h"

namespace {

// Moves one parameter between the database and line_value, the record that get and put share. Both
// look up the definition of the field being served, branch on its storage type and pass the same
// element arguments. A put therefore reaches the element the get read only while the field,
// cur_dim and the list item stay unchanged. global_v_fld must point to the field before either
// call.
constexpr int TEXT_BUF = 256;  // an element size is one byte, so any text fits

const pdef_rec* Line_param()
{
    const screen_field* f = global_v_fld;
    if (f->pnum == 0)
        return nullptr;
    const int idx = Db_pidx(f->pnum);
    return idx < 0 ? nullptr : &pdef[idx];
}

}  // namespace

void Get_mmi_fld()
{
    const pdef_rec* d = Line_param();
    if (!d)
        return;
    const screen_field* f = global_v_fld;
    const int k = List_item_of(f->o);
    switch (d->storage) {
    case DB_FLOAT: {
        // Starts at 0, so a read that stores nothing shows 0 and not the value of the line served
        // before.
        float v = 0;
        if (f->b)
            Db_getf(&v, f->pnum, int(f->b), DIMLIST_OVERRIDE, &cur_dim, k);
        else
            Db_getf(&v, f->pnum, DIMLIST_OVERRIDE, &cur_dim, k);
        Set_line_value_float(v);
        line_value.kind = LINE_KIND_FLOAT;
        line_value.minimum = d->min < 0 ? -32768 : 0;
        break;
    }
    case DB_TEXT: {
        char buf[TEXT_BUF] = {};
        if (f->b)
            Db_gets(buf, f->pnum, int(f->b), DIMLIST_OVERRIDE, &cur_dim, k);
        else
            Db_gets(buf, f->pnum, DIMLIST_OVERRIDE, &cur_dim, k);
        buf[TEXT_BUF - 1] = 0;
        // The buffer holds the longest element, but the line is shorter: a longer text is cut
        // here, and the next statement ends it.
        std::strncpy(line_value.text, buf, LINE_VALUE_TEXT_SIZE - 1);
        line_value.text[LINE_VALUE_TEXT_SIZE - 1] = 0;
        line_value.kind = LINE_KIND_TEXT;
        break;
    }
    case DB_RAW:
        // Raw records are shown field by field by their own get function.
        break;
    default: {
        int32_t v = 0;
        if (f->b)
            Db_geti(&v, f->pnum, int(f->b), DIMLIST_OVERRIDE, &cur_dim, k);
        else
            Db_geti(&v, f->pnum, DIMLIST_OVERRIDE, &cur_dim, k);
        line_value.value = v;
        line_value.kind = LINE_KIND_INT;
        line_value.minimum = d->min < 0 ? INT32_MIN : 0;
        break;
    }
    }
}

void Put_mmi_fld()
{
    const pdef_rec* d = Line_param();
    // The get loads nothing for a raw record, so line_value may still hold another line's value
    // and must not be written.
    if (!d || d->storage == DB_RAW)
        return;
    const screen_field* f = global_v_fld;
    const int k = List_item_of(f->o);
    int st;
    if (d->storage == DB_FLOAT) {
        // The kind tells how the value is held: a float is taken out through Line_value_float, an
        // integer is converted by value, so 5 is stored as 5.0.
        const float v = line_value.kind == LINE_KIND_FLOAT ? Line_value_float() : float(line_value.value);
        st = f->b ? Db_putf(&v, f->pnum, int(f->b), DIMLIST_OVERRIDE, &cur_dim, k)
                  : Db_putf(&v, f->pnum, DIMLIST_OVERRIDE, &cur_dim, k);
    } else if (d->storage == DB_TEXT) {
        char buf[LINE_VALUE_TEXT_SIZE];
        // Works on a copy whose last byte is forced to zero, so the text passed on ends even if
        // the line's text fills its whole array.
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
        PcPrintf("ERROR: Put_mmi_fld: write of %s refused (status %d)\n", Pdef_name(Db_pidx(f->pnum)), st);
}
