// The value-entry members of the calculated-point detail screen: one cell of a formula line
// (operator, value, four argument bytes), checked against the formula element table, and the
// units and style of a point. A refused or unchanged entry writes nothing; the line then shows
// the stored cell again; a refused units or style entry says so on the message line.
#include <cmath>
#include <cstdint>

#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/formats.h"
#include "Database/pnum.h"
#include "Mmi/audit.h"
#include "Mmi/calpt_undo.h"
#include "Mmi/dispatch.h"
#include "Mmi/editor.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screen_lists.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "site/calc_table.h"

namespace {

// Element groups of the formula element table.
constexpr uint8_t GROUP_LINE_ELEMENT = 1;
constexpr uint8_t GROUP_OPERAND = 3;
constexpr uint8_t GROUP_TOKEN = 4;
constexpr uint8_t GROUP_UNIT = 9;
constexpr uint8_t GROUP_STYLE = 10;

// Cells of a formula line (the field's b).
constexpr int COLUMN_OPERATOR = 1;
constexpr int COLUMN_VALUE = 3;
constexpr int FIRST_ARG_COLUMN = 4;
constexpr int LAST_ARG_COLUMN = 7;

// Operator codes whose value or arguments follow their own rules.
constexpr int TIME_OF_DAY_A = 114;
constexpr int TIME_OF_DAY_B = 115;
constexpr int DAY_CODE = 121;
constexpr int MAX_HHMM = 2359;
constexpr int MAX_DAY_CODE = 37;

// Display formats of the float values of operators 102, 104 and 108.
constexpr int FORMAT_OP_102 = 17;
constexpr int FORMAT_OP_104 = 18;
constexpr int FORMAT_OP_108 = 19;

bool In_group(int code, uint8_t group)
{
    return code >= 0 && code < CAL_ELEMENT_CODES && ca_1st[size_t(code)].group == group;
}

// Tenths of w, to the nearest integer, halves away from zero.
int32_t Tenths(float w) { return int32_t((w + (w < 0 ? -0.05f : 0.05f)) * 10.0f); }

// The value of a line with operator op for the entered number; false when refused.
bool Line_value_for(int op, int32_t v, int32_t& out)
{
    if (op >= 71 && op <= 96) {
        out = v;
        return true;
    }
    if (op >= 101 && op <= 107) {
        if (op == 107) {
            out = v < 0 ? 0 : v > 32767 ? 32767 : v;
            return true;
        }
        float w = Line_value_float();
        if (op == 102) w = Fmt_from_display(w, FORMAT_OP_102);
        if (op == 104) w = Fmt_from_display(w, FORMAT_OP_104);
        out = Tenths(w);
        return true;
    }
    if (op == 108) {
        out = Tenths(Fmt_from_display(Line_value_float(), FORMAT_OP_108));
        return true;
    }
    out = v;
    if (op == TIME_OF_DAY_A || op == TIME_OF_DAY_B) return v >= 0 && v <= MAX_HHMM;
    if (op == DAY_CODE) return v >= 0 && v <= MAX_DAY_CODE;
    return v == 0 || In_group(v, GROUP_OPERAND);
}

bool Argument_accepted(int op, int32_t v)
{
    if (op == TIME_OF_DAY_A || op == TIME_OF_DAY_B) return v >= 0 && v <= 255;
    if (op == DAY_CODE) return v == 0 || (v >= 201 && v <= 209);
    return v == 0 || In_group(v, GROUP_TOKEN);
}

// The entered number: the integer, or the float taken whole for float entries.
int32_t Entered_number()
{
    if ((line_value.kind & 0xFF00) == LINE_KIND_FLOAT) return int32_t(Line_value_float());
    return line_value.value;
}

}  // namespace

void Put_calpt_cell()
{
    const screen_field& f = *global_v_fld;
    const int point = cur_dim.index[DIM_CALPT];
    const int line = f.o;
    if (line < 1 || line > CALPT_FORMULA_LINES) return;
    uint8_t bytes[CALPT_LINE_SIZE] = {};
    Db_geta(bytes, cal_formula_line, point, line);
    const int op = bytes[0];
    int32_t v = Entered_number();
    bool changed = false;
    if (f.b == COLUMN_OPERATOR) {
        switch (v) {
        case 76: v = 75; break;
        case 78: v = 77; break;
        case 103: v = 102; break;
        case 105: v = 104; break;
        case 109: v = 108; break;
        default: break;
        }
        if (v != op && In_group(v, GROUP_LINE_ELEMENT)) {
            bytes[0] = uint8_t(v);
            changed = true;
        }
    } else if (f.b == COLUMN_VALUE) {
        int32_t value = 0;
        const int16_t stored = int16_t(bytes[2] | bytes[3] << 8);
        if (Line_value_for(op, v, value) && int16_t(value) != stored) {
            bytes[2] = uint8_t(value & 0xFF);
            bytes[3] = uint8_t((value >> 8) & 0xFF);
            changed = true;
        }
    } else if (f.b >= FIRST_ARG_COLUMN && f.b <= LAST_ARG_COLUMN) {
        if (bytes[f.b] != v && Argument_accepted(op, v)) {
            bytes[f.b] = uint8_t(v);
            changed = true;
        }
    }
    if (!changed) return;
    Gl_puta(bytes, cal_formula_line, point, line);
    Raise_refresh_mode(REFRESH_CLEAR);
    audit_mode = 0;
}

void Put_calpt_val()
{
    const screen_field& f = *global_v_fld;
    int point = cur_dim.index[DIM_CALPT];
    if (f.o != 0) {
        const int k = List_item_of(f.o);
        point = k >= 1 && k <= int(bdpt_list_len) ? int(Db_getval(list_mmi_bp, k + 1)) : 0;
    }
    int32_t v = line_value.value;
    uint8_t group = 0;
    if (f.pnum == cal_formula_units) {
        if (v == 6) v = 5;
        if (v == 8) v = 7;
        group = GROUP_UNIT;
    } else if (f.pnum == cal_formula_style) {
        group = GROUP_STYLE;
    } else {
        Save_and_force();
        return;
    }
    if (v != 0 && !In_group(v, group)) {
        Refuse_entry();
        return;
    }
    Gl_putval(v, f.pnum, point);
    Raise_refresh_mode(REFRESH_CLEAR);
}
