// The formula grid of the calculated-point detail screen (see the header).
//
// A formula line is 8 bytes: the operator, the reference kind of a refrigerant line, a 16-bit
// value and four argument bytes. A reference to the result of line k (151-159 as an operator,
// 181-189 as a value, 201-209 as an argument) is shown by the label of line k, when the choice
// mask still offers it, else as "?".
#include "Mmi/calpt_layout.h"

#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/formats.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/moi.h"
#include "Mmi/painter.h"
#include "Mmi/screens.h"
#include "ids/field_phrases.h"
#include "ids/phrase_lists.h"
#include "site/calc_table.h"
#include "site/misc_points.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"

namespace {

constexpr int LINES = 13, CELLS = 8;
constexpr int POOL_LINE = 41;           // bytes of one list_view element
constexpr int POOL_ELEMENTS = 24;
constexpr int POOL_FIRST_TEXT = 123;    // after "?", the empty text and the two header lines
constexpr int LINE_ROW_BASE = 7;        // line l is screen row 7 + l
constexpr int CAPTION_ROW = 21;
constexpr int NO_SEPARATOR_S = 17;
constexpr int CALPT_POINTS = 96;
constexpr int UNITS_DIGITAL = 2;

constexpr int OP_BLANK = 63, OP_SCHEDULE = 114, OP_CONTINUATION = 115, OP_REFRIG = 121, OP_DEWPOINT = 122,
              OP_WETBULB = 123, OP_MIN = 124, OP_AVG = 126, OP_CALC = 131, OP_LOGIC = 133, OP_SEPARATOR = 140,
              OP_OFF = 144, OP_ON = 145, OP_NUMBER_FIRST = 97, OP_NUMBER = 101, OP_NUMBER_PSI = 102,
              OP_NUMBER_F = 104, OP_NUMBER_LAST = 107, OP_DELTA_F = 108, OP_TRUE = 195;
constexpr int REF_RESULT = 150, REF_VALUE = 180, REF_ARGUMENT = 200;
constexpr int CODE_SI_PSI = 75, CODE_SI_F = 77;
constexpr int KIND_TEMPERATURE = 5, KIND_PRESSURE = 7;  // byte 1 of a refrigerant line
constexpr int UNIT_PRESSURE = 1, UNIT_TEMPERATURE = 3;
constexpr int PRES_BAR = 2, TEMP_C = 4;
constexpr int FORMAT_PRESSURE = 17, FORMAT_TEMPERATURE = 18, FORMAT_TEMP_DIFFERENCE = 19;
constexpr uint8_t TYPE_TIME = 9, TYPE_MASK = 11, TYPE_INTEGER = 6, TYPE_TENTHS = 7;
constexpr uint8_t JUSTIFY_RIGHT = 2;
constexpr int DAY_MASK_WIDTH = 7;

struct cell_layout {
    bool used;
    uint8_t x, w, type, justification;   // 0: keep the template's
    uint8_t n, editable;                 // 1: keep the template's
};

struct layout_state {
    cell_layout cell[LINES + 1][CELLS + 1];
    char pool[POOL_LINE * POOL_ELEMENTS];
    int next;
    bool separator_seen;
    char label[LINES + 1][12];
};

layout_state st;

bool Enabled(int code) { return code >= 0 && code < CAL_ELEMENT_CODES && Db_getval(list_enable, code + 1) != 0; }
bool Bar() { return Db_getval(syst_mmiunits_pres) == PRES_BAR; }
bool Celsius() { return Db_getval(syst_mmiunits_temp) == TEMP_C; }

// The template's width of each cell.
constexpr uint8_t template_width[CELLS + 1] = {0, 4, 1, 4, 3, 4, 3, 4, 9};

// Appends text to the pool and stores its offset for cell (l, c). A pool element holds one
// line of text without a terminator inside it, so a text is padded with blanks to the width of
// its cell (the line shows no more of it) and never runs across two elements.
void Cell_text(int l, int c, const char* text)
{
    const int width = st.cell[l][c].w ? st.cell[l][c].w : template_width[c];
    const int room = POOL_LINE - 1;   // characters of an element before its terminator
    int at = st.next;
    if (at % POOL_LINE + width > room) at = (at / POOL_LINE + 1) * POOL_LINE;
    if (width > room || at + width > POOL_LINE * POOL_ELEMENTS) {
        Db_putval(0, list_cfgidx, Calpt_cell_slot(l, c));   // no room: "?"
        return;
    }
    std::snprintf(st.pool + at, size_t(width) + 1, "%-*.*s", width, width, text);
    Db_putval(at, list_cfgidx, Calpt_cell_slot(l, c));
    st.next = at + width;
}

void Cell_value(int l, int c, int32_t v) { Db_putval(v, list_setpoint, Calpt_cell_slot(l, c)); }

cell_layout& Use(int l, int c, int x = 0, int w = 0)
{
    cell_layout& k = st.cell[l][c];
    k.used = true;
    if (x) k.x = uint8_t(x);
    if (w) k.w = uint8_t(w);
    return k;
}

// The text of a reference: the label of line x - base when that is 1 to 9 and code x is offered.
const char* Ref(int x, int base)
{
    const int k = x - base;
    return k >= 1 && k <= 9 && Enabled(x) ? st.label[k] : "?";
}

// A code with a text of its own: a phrase, or one of the names the element table carries where
// the phrase tables have none (the tokens "+", "and", "<" ...). References to lines have none.
bool Has_phrase(int code)
{
    if (code < 0 || code >= CAL_ELEMENT_CODES) return false;
    const int ph = cal_element_table[size_t(code)].phrase;
    if (ph > int(CAL_LINE_REFERENCE_PHRASE)) return false;
    return ph >= 1 || Cal_element_text(code)[0] != 0;
}

// The operator code as shown: the bar and degrees C forms of the stored psi and degrees F codes.
int Shown_code(int op)
{
    if (Bar() && (op == CODE_SI_PSI || op == OP_NUMBER_PSI)) return op + 1;
    if (Celsius() && (op == CODE_SI_F || op == OP_NUMBER_F || op == OP_DELTA_F)) return op + 1;
    return op;
}

void Make_label(int l, int op)
{
    char* out = st.label[l];
    const int shown = Shown_code(op);
    if (op >= 1 && op <= 96 && op != OP_BLANK && op != 61 && op != 62)
        std::snprintf(out, sizeof st.label[l], "%-2.2s%d", Cal_element_text(shown), l);
    else
        std::snprintf(out, sizeof st.label[l], "%-3.3s%d", Cal_element_text(shown), l);
}

void Unit_text(char* out, int code) { Get_units_text(out, code); }

// Cell 3 and the arguments of an operator above 130, cell 3 at column x.
void Common_rule(int l, const uint8_t* b, int16_t value, int x)
{
    Use(l, 3, x);
    Cell_value(l, 3, value);
    char text[16];
    if (Has_phrase(value)) std::snprintf(text, sizeof text, "%-4.4s", Cal_element_text(value));
    else std::snprintf(text, sizeof text, "%s", Ref(value, REF_VALUE));
    Cell_text(l, 3, text);
    if (value == OP_TRUE) return;
    const int steps[] = {5, 4, 5, 4};
    for (int c = 4, at = x; c <= 7; ++c) {
        at += steps[c - 4];
        Use(l, c, at);
        Cell_value(l, c, b[c]);
        if (Has_phrase(b[c])) std::snprintf(text, sizeof text, "%-4.4s", Cal_element_text(b[c]));
        else std::snprintf(text, sizeof text, "%s", Ref(b[c], REF_ARGUMENT));
        Cell_text(l, c, text);
    }
}

void Lay_out_line(int l, const uint8_t* b)
{
    const int op = b[0];
    const int16_t value = int16_t(b[2] | b[3] << 8);
    char text[48];
    Use(l, 1);
    Cell_value(l, 1, op);
    if (op == OP_BLANK) {
        if (st.separator_seen) Use(l, 1, 25);
        return Cell_text(l, 1, "");
    }
    if (op == OP_SEPARATOR) {
        Use(l, 1, 0, 40);
        st.separator_seen = true;
        return Cell_text(l, 1, Cal_element_text(OP_SEPARATOR));
    }
    if (op == OP_SCHEDULE || op == OP_CONTINUATION) {
        const bool on = op == OP_SCHEDULE;
        if (on) {
            Cell_text(l, 1, st.label[l]);
        } else {
            Use(l, 1).editable = 0;
            Cell_text(l, 1, "");
        }
        std::snprintf(text, sizeof text, "%-4.4s:", Get_phrase(on ? FPH_Period_From : FPH_Period_To));
        Use(l, 2, 5, 5);
        Cell_text(l, 2, text);
        Use(l, 3, 10, 7).type = TYPE_TIME;
        Db_putval(value, list_sched_on, Calpt_cell_slot(l, 3));
        cell_layout& caption = Use(l, 4, 18, 4);
        caption.n = 0;
        std::snprintf(text, sizeof text, "%-3.3s:", Get_phrase(on ? FPH_Day : FPH_Holidays));
        Cell_text(l, 4, text);
        Use(l, 5, 22, on ? 7 : 8).type = TYPE_MASK;
        Db_putval(b[5], list_sched_days, Calpt_cell_slot(l, 5));
        if (on) Use(l, 8);
        return;
    }
    if (op == OP_REFRIG) {
        Cell_text(l, 1, st.label[l]);
        Use(l, 2, 5, 7).n = 0;
        std::snprintf(text, sizeof text, "%-6.6s:", Get_phrase(FPH_Refrig));
        Cell_text(l, 2, text);
        Use(l, 3, 13, 5);
        Cell_value(l, 3, value);
        std::snprintf(text, sizeof text, "%-5.5s", Get_list_text(LIS_REFRIGERANT, value));
        Cell_text(l, 3, text);
        Use(l, 5, 19, 9);
        Cell_value(l, 5, b[5]);
        char unit[16] = "";
        if (b[1] == KIND_TEMPERATURE) Unit_text(unit, UNIT_TEMPERATURE);
        else if (b[1] == KIND_PRESSURE) Unit_text(unit, UNIT_PRESSURE);
        const int k = b[5] - REF_ARGUMENT;
        std::snprintf(text, sizeof text, "%3.3s: %-4.4s", unit, k >= 1 && k <= 9 && Enabled(b[5]) ? st.label[k] : "");
        Cell_text(l, 5, text);
        Use(l, 8);
        return;
    }
    if (op == OP_DEWPOINT || op == OP_WETBULB) {
        Cell_text(l, 1, st.label[l]);
        char unit[16] = "";
        Unit_text(unit, UNIT_TEMPERATURE);
        Use(l, 2, 5, 3).n = 0;
        std::snprintf(text, sizeof text, "%2.2s:", unit);
        Cell_text(l, 2, text);
        Use(l, 3, 8, 4);
        Cell_value(l, 3, value);
        const int k3 = value - REF_VALUE;
        Cell_text(l, 3, k3 >= 1 && k3 <= 9 ? Ref(value, REF_VALUE) : "");
        Use(l, 4, 15, 11).n = 0;
        std::snprintf(text, sizeof text, "%% %-8.8s:", Get_phrase(FPH_Humidity));
        Cell_text(l, 4, text);
        Use(l, 5, 26, 4);
        Cell_value(l, 5, b[5]);
        const int k5 = b[5] - REF_ARGUMENT;
        Cell_text(l, 5, k5 >= 1 && k5 <= 9 ? Ref(b[5], REF_ARGUMENT) : "");
        Use(l, 8);
        return;
    }
    if (op >= OP_MIN && op <= OP_AVG) {
        Cell_text(l, 1, st.label[l]);
        Use(l, 3);
        Cell_value(l, 3, value);
        Cell_text(l, 3, value == 0 ? "" : Ref(value, REF_VALUE));
        for (int c = 4; c <= 7; ++c) {
            Use(l, c, 10 + 5 * (c - 4), 4);
            Cell_value(l, c, b[c]);
            Cell_text(l, c, b[c] == 0 ? "" : Ref(b[c], REF_ARGUMENT));
        }
        Use(l, 8);
        return;
    }
    if (op == OP_CALC || op == OP_LOGIC) {
        Cell_text(l, 1, st.label[l]);
        Common_rule(l, b, value, 5);
        Use(l, 8);
        return;
    }
    if (op == OP_OFF || op == OP_ON || (op > REF_RESULT && op <= REF_RESULT + 9)) {
        Use(l, 1, 25);
        if (op == OP_OFF || op == OP_ON) std::snprintf(text, sizeof text, "%-4.4s", Cal_element_text(op));
        else std::snprintf(text, sizeof text, "%s", Ref(op, REF_RESULT));
        Cell_text(l, 1, text);
        Common_rule(l, b, value, 1);
        Use(l, 8);
        return;
    }
    if (op >= OP_NUMBER_FIRST && op <= OP_NUMBER_LAST) {
        Cell_text(l, 1, st.label[l]);
        cell_layout& k = Use(l, 3, 0, 6);
        k.justification = JUSTIFY_RIGHT;
        k.type = op == OP_NUMBER_LAST ? TYPE_INTEGER : TYPE_TENTHS;
        int32_t shown = value;
        if (op == OP_NUMBER_PSI) shown = Fmt_int_to_display(value, FORMAT_PRESSURE);
        else if (op == OP_NUMBER_F) shown = Fmt_int_to_display(value, FORMAT_TEMPERATURE);
        Cell_value(l, 3, shown);
        Use(l, 4, 11, 3).n = 0;
        char unit[16] = "";
        Unit_text(unit, op - OP_NUMBER);
        Cell_text(l, 4, unit);
        Use(l, 8);
        return;
    }
    if (op == OP_DELTA_F) {
        Cell_text(l, 1, st.label[l]);
        cell_layout& k = Use(l, 3, 0, 6);
        k.type = TYPE_TENTHS;
        k.justification = JUSTIFY_RIGHT;
        Cell_value(l, 3, Fmt_int_to_display(value, FORMAT_TEMP_DIFFERENCE));
        Use(l, 4, 11, 3).n = 0;
        char unit[16] = "";
        Unit_text(unit, UNIT_TEMPERATURE);
        Cell_text(l, 4, unit);
        Use(l, 8);
        return;
    }
    if (op > 96) return Cell_text(l, 1, "?");   // 109 to 130 and codes no line holds
    // A board point (71 to 94): its address and name, another calculated point, or none.
    Cell_text(l, 1, st.label[l]);
    Use(l, 3, 0, 24);
    Cell_value(l, 3, value);
    if (value < 0) {
        char label[48] = "?";
        if (-value <= CALPT_POINTS) Point_label(label, -value, 0);
        Cell_text(l, 3, label);
    } else if (value >= 1 && value <= 255) {
        const uint8_t type = cal_element_table[size_t(op)].point_type;
        char name[48] = "";
        Bp_name_text(name, type, uint8_t(value));
        if (name[0] == 0) {
            Cell_text(l, 3, "?");
        } else {
            bp_addr a{};
            Bp_from_bpidx(&a, type, uint8_t(value));
            std::snprintf(text, sizeof text, "%-6.6s %.32s", Bp_addr_text(&a), name);
            Cell_text(l, 3, text);
        }
    } else {
        char unit[16] = "";
        if (op >= CODE_SI_PSI) {   // a plain sensor input (74) and the outputs have no unit
            Unit_text(unit, cal_element_table[size_t(op)].unit_class);
            std::strncat(unit, ":", sizeof unit - std::strlen(unit) - 1);
        }
        std::snprintf(text, sizeof text, "%-7.7s%-14.14s", unit, Get_phrase(FPH_Not_configured));
        Cell_text(l, 3, text);
    }
    Use(l, 8);
}

bool Draws_vertical_line(const screen_field& f) { return f.gef != 0 && f.gef == Name_to_moi("GEF_Custom_vertical_line"); }

}  // namespace

void Lay_out_calpt_formula(int p, bool status_mode)
{
    st = {};
    for (auto& line : st.cell)
        for (cell_layout& k : line) k.n = k.editable = 1;
    uint8_t lines[LINES + 1][CELLS] = {};
    for (int l = 1; l <= LINES; ++l) Db_geta(lines[l], cal_formula_line, p, l);
    for (int l = 1; l <= LINES && lines[l][0] != 0; ++l) Make_label(l, lines[l][0]);
    // Offset 0 holds "?" and offset 1 the empty text; the header lines after them stay as the
    // entry function wrote them; the cell texts follow.
    st.next = POOL_FIRST_TEXT;
    for (int l = 1; l <= LINES && lines[l][0] != 0; ++l) Lay_out_line(l, lines[l]);
    // An empty formula still offers its first line's operator, so that a formula can be begun.
    if (lines[1][0] == 0) {
        Use(1, 1);
        Cell_value(1, 1, 0);
        Cell_text(1, 1, "");
    }
    for (int e = POOL_FIRST_TEXT / POOL_LINE; e < POOL_ELEMENTS; ++e) {
        char element[POOL_LINE + 1] = {};
        std::memcpy(element, st.pool + e * POOL_LINE, POOL_LINE - 1);
        Db_puts(element, list_view, e + 1);
    }
    Db_puts("?", list_view, 1);

    int separator_row = NO_SEPARATOR_S;
    for (int j = 1; j <= 9; ++j)
        if (lines[j][0] == OP_SEPARATOR) separator_row = LINE_ROW_BASE + j;
    int last = 0;
    for (int l = LINES; l >= 1 && last == 0; --l)
        if (st.cell[l][1].used) last = l;

    const uint16_t shown = uint16_t(Name_to_moi("VIF_yes_func"));
    for (int i = 0; i < int(screen_copy.field_count) && i < SCREEN_FIELD_MAX; ++i) {
        screen_field& f = v_fld[i];
        if (status_mode) f.n = 0;
        if (f.o == 0) {
            if (f.row == LINE_ROW_BASE && Draws_vertical_line(f)) f.b = uint16_t(separator_row - LINE_ROW_BASE);
            if (f.row == CAPTION_ROW) {
                f.row = uint8_t(separator_row + 1);
                if (Draws_vertical_line(f)) f.b = uint16_t(22 - f.row + (last - LINES));
            }
            continue;
        }
        if (f.o > LINES || f.b == 0 || f.b > CELLS) continue;
        const cell_layout& k = st.cell[f.o][f.b];
        if (!k.used) continue;
        f.vif = shown;
        if (k.x) f.column = k.x;
        if (k.w) f.width = k.w;
        if (k.type) {
            f.type = k.type;
            if (k.type == TYPE_MASK) f.object = f.width == DAY_MASK_WIDTH ? FPH_Day_letters : FPH_Holiday_digits;
        }
        if (k.justification) f.justification = k.justification;
        if (k.n != 1 && !status_mode) f.n = k.n;
        if (k.editable != 1) f.e = k.editable;
        if (separator_row < f.row && f.row < CAPTION_ROW) ++f.row;
    }
}
