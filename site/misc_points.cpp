// Calculated and miscellaneous points; see misc_points.h.
//
// A calculated point's program is read line by line, left to right: input lines read a board
// point or another calculated point, constant and schedule lines give a value of their own, and
// the combining lines (refrigerant, dew point, wet bulb, minimum, maximum, average, expressions)
// read earlier lines by reference. The output lines after them (Off, On, line copies) each carry
// a condition; the first whose condition holds gives the point's value. Every line gets a value
// and a status; the point's status is the strongest of its lines' statuses.
#include "site/misc_points.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/point_tables.h"
#include "control/psychrometrics.h"
#include "kernel/bytes.h"
#include "kernel/refrigerant.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/text_utils.h"
#include "site/calc_table.h"
#include "text/phrases.h"

namespace {

// Element codes the interpreter acts on.
constexpr uint8_t CODE_END = 0;
// Blank, schedule-end and separator lines are skipped by Eval_calculated, so they keep the
// not-evaluated status and a reference to one fails.
constexpr uint8_t CODE_BLANK = 63;
constexpr uint8_t CODE_FIRST_CONSTANT = 97;
constexpr uint8_t CODE_LAST_CONSTANT = 109;
constexpr uint8_t CODE_SCHEDULE = 114;
constexpr uint8_t CODE_SCHEDULE_END = 115;
constexpr uint8_t CODE_REFRIG = 121;
constexpr uint8_t CODE_DEWPOINT = 122;
constexpr uint8_t CODE_WETBULB = 123;
constexpr uint8_t CODE_MIN = 124;
constexpr uint8_t CODE_MAX = 125;
constexpr uint8_t CODE_AVG = 126;
constexpr uint8_t CODE_CALC = 131;
constexpr uint8_t CODE_LOGIC = 133;
constexpr uint8_t CODE_SEPARATOR = 140;
constexpr uint8_t CODE_OFF = 144;
constexpr uint8_t CODE_ON = 145;
constexpr uint8_t CODE_COPY_FIRST = 151;
constexpr uint8_t CODE_COPY_LAST = 159;
constexpr int16_t REF_OPERAND_FIRST = 181;  // operand field: line 1..9
constexpr int16_t REF_OPERAND_LAST = 189;
// As the operand of a condition this makes it hold unconditionally, which suits a last, catch-all
// output line.
constexpr int16_t OPERAND_TRUE = 195;
constexpr uint8_t TOKEN_LINE_FIRST = 201;    // token: line 1..9
constexpr uint8_t TOKEN_LINE_LAST = 209;
constexpr uint8_t TOKEN_OFF = 215;
// The numbering matters: Is_logical_operator takes every operator below OP_ADD as giving a true or
// false result.
constexpr uint8_t OP_AND = 221, OP_OR = 222;
constexpr uint8_t OP_LT = 231, OP_LE = 232, OP_EQ = 234, OP_NE = 235, OP_GE = 237, OP_GT = 238;
constexpr uint8_t OP_ADD = 245, OP_SUB = 246, OP_MUL = 247, OP_DIV = 248;

constexpr uint8_t STYLE_RECEIVE_LOGICAL = 35;
constexpr uint8_t STYLE_RECEIVE_NUMERIC = 45;
constexpr uint8_t STYLE_GENERIC_LOGICAL = 31;
constexpr uint8_t STYLE_GENERIC_NUMERIC = 41;
constexpr uint8_t CLASS_STYLE = 10;
constexpr uint8_t UNITS_LOGICAL = 2;
constexpr uint8_t UNITS_PLAIN_SENSOR = 4;

constexpr uint8_t POINT_OI = 0;
constexpr uint8_t NO_POINT_TYPE = 0xFF;
constexpr int REFRIGERANTS = 38;
constexpr int RESULT_PRESSURE = 5;
constexpr int RESULT_TEMPERATURE = 7;
constexpr uint8_t OVERRIDE_MANUAL = 2;
constexpr uint8_t OVERRIDE_TIMED = 5;
constexpr uint8_t BCAST_RECEIVES = 2;
// One bit per point, in 32-bit words: 7 words give 224 bits for the 208 points, and the first 3
// words are exactly the 96 calculated points.
constexpr int PENDING_WORDS = 7;
constexpr int CAL_PENDING_WORDS = 3;
constexpr int32_t OUTPUT_FULL = 1000;

// Rank of a status in the precedence 3 > 0 > 2 > 1.
int Rank(uint8_t s)
{
    // The status numbers are not in order of strength, so they are ranked here. Any other number
    // ranks lowest and never displaces a status from 0 to 3.
    switch (s) {
    case CAL_STATUS_INVALID: return 4;
    case CAL_STATUS_OFFLINE: return 3;
    case CAL_STATUS_UNKNOWN: return 2;
    case CAL_STATUS_VALID: return 1;
    default: return 0;
    }
}

// a / b rounded half away from zero (b > 0).
int64_t Div_round(int64_t a, int64_t b)
{
    // Integer division truncates toward zero, so a negative value is negated, rounded and negated
    // back: 25 / 10 gives 3 and -25 / 10 gives -3.
    return a >= 0 ? (a + b / 2) / b : -((-a + b / 2) / b);
}

// Results are computed in a wider type and checked before narrowing. One that does not fit makes
// its line invalid; it is neither wrapped nor clamped.
bool In_range16(int64_t v) { return v >= -32768 && v <= 32767; }

// Tells from a line's units byte whether its value is a truth value. The bound check comes first
// because the byte can exceed the 249 entries of the table.
bool Is_logical_code(uint8_t code)
{
    return code == UNITS_LOGICAL || (code < CAL_ELEMENT_CODES && ca_1st[code].flag == 1);
}

// One evaluation of a calculated point's program.
struct program {
    // Layout of a line: byte 0 the element code, byte 1 the units, bytes 2 and 3 the operand
    // field, bytes 4 to 7 the tokens.
    uint8_t line[CAL_LINES][CAL_LINE_SIZE];
    int16_t value[CAL_LINES];
    uint8_t status[CAL_LINES];
};

// The field is signed, low byte first: bytes FB FF give -5, which an input line takes as
// calculated point 5.
int16_t Operand(const uint8_t* line) { return int16_t(get_u16le(line + 2)); }

// The value and status of line n (1..9) for a line that refers to it; false when the line may
// not be referred to (not yet evaluated, invalid, or a condition not taken).
bool Line_ref(const program& pg, int n, int16_t* v, uint8_t* s)
{
    if (n < 1 || n > 9) return false;
    const uint8_t st = pg.status[n - 1];
    // Statuses 0 to 2 carry a usable value. Since a line not yet reached has status 5, this one
    // test also refuses references to the line itself and to later ones, so no cycle can arise
    // within a program.
    if (st > CAL_STATUS_UNKNOWN) return false;
    *v = pg.value[n - 1];
    *s = st;
    return true;
}

// Resolves a reference in the operand field. The line number goes to n before the line is checked,
// so n alone does not mean success.
bool Operand_line(const program& pg, int16_t operand, int16_t* v, uint8_t* s, int* n = nullptr)
{
    if (operand < REF_OPERAND_FIRST || operand > REF_OPERAND_LAST) return false;
    if (n) *n = operand - REF_OPERAND_FIRST + 1;
    return Line_ref(pg, operand - REF_OPERAND_FIRST + 1, v, s);
}

// The counterpart of Operand_line for a reference held in a token byte.
bool Token_line(const program& pg, uint8_t token, int16_t* v, uint8_t* s, int* n = nullptr)
{
    if (token < TOKEN_LINE_FIRST || token > TOKEN_LINE_LAST) return false;
    if (n) *n = token - TOKEN_LINE_FIRST + 1;
    return Line_ref(pg, token - TOKEN_LINE_FIRST + 1, v, s);
}

bool Is_operator(uint8_t t)
{
    switch (t) {
    case OP_AND: case OP_OR: case OP_LT: case OP_LE: case OP_EQ: case OP_NE: case OP_GE: case OP_GT:
    case OP_ADD: case OP_SUB: case OP_MUL: case OP_DIV: return true;
    default: return false;
    }
}

bool Is_logical_operator(uint8_t t) { return Is_operator(t) && t < OP_ADD; }

// Operands and results are in tenths, with truth values 10 and 0; AND and OR take any nonzero
// value as true. Sums need no rescaling, but products and quotients do.
int64_t Apply(uint8_t op, int64_t left, int64_t right)
{
    switch (op) {
    case OP_AND: return left != 0 && right != 0 ? CAL_TRUE : CAL_FALSE;
    case OP_OR: return left == 0 && right == 0 ? CAL_FALSE : CAL_TRUE;
    case OP_LT: return left < right ? CAL_TRUE : CAL_FALSE;
    case OP_LE: return left <= right ? CAL_TRUE : CAL_FALSE;
    case OP_EQ: return left == right ? CAL_TRUE : CAL_FALSE;
    case OP_NE: return left != right ? CAL_TRUE : CAL_FALSE;
    case OP_GE: return left >= right ? CAL_TRUE : CAL_FALSE;
    case OP_GT: return left > right ? CAL_TRUE : CAL_FALSE;
    case OP_ADD: return left + right;
    case OP_SUB: return left - right;
    // The product of two values in tenths is in hundredths: 2.5 * 3.0 is 25 * 30 = 750, which
    // becomes 75, or 7.5.
    case OP_MUL: return Div_round(left * right, 10);
    case OP_DIV:
        // A zero divisor leaves the left value: a formula over a sensor reading 0 keeps going.
        if (right == 0) return left;
        // The extra factor of 100 keeps one digit for the rounding: 2.0 / 3.0 is 20 * 100 / 30 =
        // 66, which rounds to 7, or 0.7.
        return Div_round(left * 100 / right, 10);
    default: return left;
    }
}

// An expression line: the operand field, then four tokens alternating operands and operators,
// applied left to right. On success fills the value, the combined status and whether the result
// is logical.
bool Expression(const program& pg, const uint8_t* line, int16_t* value, uint8_t* status, bool* logical)
{
    const int16_t field = Operand(line);
    // Valid is the weakest of the four statuses, so it is the neutral start for combining the
    // operands' statuses.
    uint8_t st = CAL_STATUS_VALID;
    int64_t acc = 0;
    bool want_operand = true;
    int operands = 0;
    uint8_t last_op = 0;
    uint8_t pending_op = 0;
    bool single_logical = false;
    // The tokens are not looked at in this case.
    if (field == OPERAND_TRUE) {
        *value = CAL_TRUE;
        *status = CAL_STATUS_VALID;
        *logical = true;
        return true;
    }
    // An empty field is allowed; the expression then starts with an operand in the first token
    // that is not zero.
    if (field != 0) {
        int16_t v;
        uint8_t s;
        int n = 0;
        if (!Operand_line(pg, field, &v, &s, &n)) return false;
        acc = v;
        st = Cal_status_combine(st, s);
        want_operand = false;
        operands = 1;
        // The units of a lone operand decide whether the whole expression is logical; once there
        // is an operator, this flag no longer counts.
        single_logical = Is_logical_code(pg.line[n - 1][1]);
    }
    for (int i = 4; i < CAL_LINE_SIZE; ++i) {
        const uint8_t t = line[i];
        // Empty tokens may stand anywhere, since the alternation of operands and operators is
        // tracked by want_operand and not by position.
        if (t == 0) continue;
        if (want_operand) {
            int64_t v;
            if (t == TOKEN_OFF) {
                v = 0;
                single_logical = true;
            } else {
                int16_t lv;
                uint8_t s;
                int n = 0;
                if (!Token_line(pg, t, &lv, &s, &n)) return false;
                v = lv;
                st = Cal_status_combine(st, s);
                single_logical = Is_logical_code(pg.line[n - 1][1]);
            }
            // There is no operator precedence: 2.0 + 3.0 * 4.0 runs as 20 + 30 = 50, then 50 * 40
            // / 10 = 200, giving 20.0 and not 14.0.
            acc = operands == 0 ? v : Apply(pending_op, acc, v);
            ++operands;
            want_operand = false;
        } else {
            if (!Is_operator(t)) return false;
            pending_op = t;
            // Only the last operator decides the kind of result: a + b < c is logical, while a < b
            // + c is numeric because the addition is applied last.
            last_op = t;
            want_operand = true;
        }
    }
    // Refuses an empty expression and one that ends in an operator.
    if (want_operand || operands == 0) return false;
    // Only the final value has to fit 16 bits; an intermediate one may exceed them, as in 3000.0 +
    // 3000.0 - 5000.0.
    if (!In_range16(acc)) return false;
    *value = int16_t(acc);
    *status = st;
    *logical = last_op != 0 ? Is_logical_operator(last_op) : (operands == 1 && single_logical);
    return true;
}

// The status of a board point as a source: received, fed by a calculated point, or the status of
// the module or node it lives on.
uint8_t Board_point_status(const bp_info& info, int cls, int bpidx)
{
    // The order of the tests is the precedence: a received point takes its received status and a
    // point fed by a calculated point takes that point's, whatever node the address names. The
    // class, 0 or 1, is a 1-based index in the database.
    if (info.bcast == BCAST_RECEIVES) return uint8_t(Db_getval(dbsy_point_status_rcv, cls + 1, bpidx));
    if (info.letter >= 1 && info.letter <= CAL_POINTS)
        return uint8_t(Db_getval(dbsy_point_status_cal, int(info.letter)));
    if (info.form == BP_INVALID) return CAL_STATUS_OFFLINE;
    if (info.form == BP_FORM_XJT)
        return uint8_t(Db_getval(dbsy_node_status_xjt, int(info.node), int(info.module)));
    if (info.form == BP_FORM_CTL) return uint8_t(Db_getval(dbsy_node_status, 17, int(info.point)));
    return uint8_t(Db_getval(dbsy_node_status, int(info.type) + 1, int(info.node)));
}

// An input line: a calculated point (negative operand) or a board point of the code's type.
bool Input_line(const uint8_t* line, uint8_t type, int16_t* v, uint8_t* s)
{
    const int16_t op = Operand(line);
    if (op == 0) return false;
    if (op < 0) {
        const int n = -op;
        // The negation is done in int, so even -32768 becomes 32768 and is refused here.
        if (n > CAL_POINTS) return false;
        const uint8_t units = uint8_t(Db_getval(cal_formula_units, n));
        // The source must be defined and its units must read the same point type as this line's
        // code. The check is made at each evaluation, so redefining the source with units of
        // another type invalidates this line.
        if (units == 0 || Cal_code_node_type(units) != type) return false;
        *v = int16_t(Db_getval(cal_point_value, n));
        *s = uint8_t(Db_getval(dbsy_point_status_cal, n));
        return true;
    }
    // Board point indexes run from 1 to 255.
    if (op > 255) return false;
    const uint8_t cls = Bp_type_class(type);
    // Only class 0, read as a 16-bit analog value, and class 1, read as on/off, can be inputs.
    if (cls > 1) return false;
    bp_info info{};
    if (Db_geta(reinterpret_cast<uint8_t*>(&info), dbsy_point_info, int(cls) + 1, int(op)) != AOK) return false;
    // Points of different types share a class, so the index alone does not prove that it names a
    // point of the type the line asks for.
    if (info.type != type) return false;
    if (cls == 0) {
        uint8_t raw[2] = {};
        if (Db_geta(raw, anlg_current_value, BPINDEX, int(op)) != AOK) return false;
        *v = int16_t(get_u16ne(raw));
    } else {
        *v = Db_getval(digi_current_value, BPINDEX, int(op)) != 0 ? CAL_TRUE : CAL_FALSE;
    }
    *s = Board_point_status(info, cls, op);
    return true;
}

// The pair of lines holds one time window. Byte 5 of the on line is the weekday mask and byte 5 of
// the off line the holiday mask; a match in either one makes the schedule apply today.
bool Schedule_line(const uint8_t* on_line, const uint8_t* off_line)
{
    const int32_t bits = Db_getval(syst_current_bit_day);
    const uint8_t weekday = uint8_t(bits & 0xFF);
    const uint8_t holiday = uint8_t((bits >> 8) & 0xFF);
    const bool today = (weekday & on_line[5]) != 0 || (holiday & off_line[5]) != 0;
    if (!today) return false;
    const int on = Operand(on_line);
    const int off = Operand(off_line);
    const int now = Db_getval(syst_current_time);
    // The on time is inside the window and the off time outside. When on is not before off, the
    // window wraps past midnight: on 1320 and off 360 holds at 1400 and at 100 but not at 700.
    // Equal times hold all day.
    return on < off ? (on <= now && now < off) : (now >= on || now < off);
}

// Evaluates line k (0-based) of the program; returns false when the line is invalid.
// *output is set for the output lines (Off, On, copies) that were valid.
struct eval_result {
    // Set by the first output line whose condition holds; output lines after it are still
    // evaluated but can no longer change the result.
    bool has_result = false;
    int16_t result = 0;
    // Set by an output line with a usable condition even when that is false. It lets
    // Eval_calculated tell a program in which no condition held from one without a working output
    // line.
    bool output_valid = false;
};

// Value and status are written straight into the program through v and s. They may be half written
// when false is returned, and the caller then replaces both.
bool Eval_line(program& pg, int k, eval_result& r)
{
    const uint8_t* line = pg.line[k];
    const uint8_t code = line[0];
    int16_t& v = pg.value[k];
    uint8_t& s = pg.status[k];
    // Codes below the constants are input lines, and the element table gives the point type they
    // read. A code without one makes the line invalid.
    if (code < CODE_FIRST_CONSTANT) {
        const uint8_t type = Cal_code_node_type(code);
        if (type == NO_POINT_TYPE) return false;
        return Input_line(line, type, &v, &s);
    }
    if (code <= CODE_LAST_CONSTANT) {
        v = Operand(line);
        s = CAL_STATUS_VALID;
        return true;
    }
    switch (code) {
    case CODE_SCHEDULE:
        // The on and off times sit in two adjoining lines, so a schedule on the last line or
        // without its end line is invalid.
        if (k + 1 >= CAL_LINES || pg.line[k + 1][0] != CODE_SCHEDULE_END) return false;
        v = Schedule_line(line, pg.line[k + 1]) ? CAL_TRUE : CAL_FALSE;
        s = CAL_STATUS_VALID;
        return true;
    case CODE_REFRIG: {
        const int16_t refrigerant = Operand(line);
        int16_t x;
        uint8_t xs;
        // The operand field holds the refrigerant number, 0 to 37, and the second token refers to
        // the line to convert.
        if (refrigerant < 0 || refrigerant >= REFRIGERANTS || !Token_line(pg, line[5], &x, &xs)) return false;
        double y;
        // The units of the line choose the direction: a pressure line converts a temperature and a
        // temperature line converts a pressure. Other units are refused.
        if (line[1] == RESULT_PRESSURE) y = Psig_from_temp(refrigerant, float(x) / 10.0f);
        else if (line[1] == RESULT_TEMPERATURE) y = Temp_from_psig(refrigerant, float(x) / 10.0f);
        else return false;
        const int32_t t = Round_tenths(y);
        if (!In_range16(t)) return false;
        v = int16_t(t);
        s = Cal_status_combine(CAL_STATUS_VALID, xs);
        return true;
    }
    case CODE_DEWPOINT:
    case CODE_WETBULB: {
        int16_t dry, rh;
        uint8_t ds, hs;
        // The dry bulb temperature comes from the operand field and the relative humidity from the
        // second token; both are needed.
        if (!Operand_line(pg, Operand(line), &dry, &ds) || !Token_line(pg, line[5], &rh, &hs)) return false;
        const float t = float(dry) / 10.0f, h = float(rh) / 10.0f;
        const int32_t y = Round_tenths(code == CODE_DEWPOINT ? Dew_point_f(t, h) : Wet_bulb_f(t, h));
        if (!In_range16(y)) return false;
        v = int16_t(y);
        s = Cal_status_combine(Cal_status_combine(CAL_STATUS_VALID, ds), hs);
        return true;
    }
    case CODE_MIN:
    case CODE_MAX:
    case CODE_AVG: {
        // Room for the operand field and the four tokens, the most a line can refer to.
        int64_t values[5];
        int count = 0;
        uint8_t st = CAL_STATUS_VALID;
        int16_t x;
        uint8_t xs;
        if (Operand(line) != 0) {
            if (!Operand_line(pg, Operand(line), &x, &xs)) return false;
            values[count++] = x;
            st = Cal_status_combine(st, xs);
        }
        for (int i = 4; i < CAL_LINE_SIZE; ++i) {
            if (line[i] == 0) continue;
            // One bad reference invalidates the whole line; the remaining values are not used
            // without it.
            if (!Token_line(pg, line[i], &x, &xs)) return false;
            values[count++] = x;
            st = Cal_status_combine(st, xs);
        }
        if (count == 0) return false;
        int64_t y = values[0], sum = 0;
        for (int i = 0; i < count; ++i) {
            if (code == CODE_MIN && values[i] < y) y = values[i];
            if (code == CODE_MAX && values[i] > y) y = values[i];
            sum += values[i];
        }
        // The factor of 10 keeps a digit for the rounding: 1.0 and 1.1 sum to 21, 21 * 10 / 2 =
        // 105, and this rounds to 11, or 1.1.
        if (code == CODE_AVG) y = Div_round(sum * 10 / count, 10);
        v = int16_t(y);
        s = st;
        return true;
    }
    case CODE_CALC:
    case CODE_LOGIC: {
        bool logical = false;
        if (!Expression(pg, line, &v, &s, &logical)) return false;
        // Both kinds of expression are computed alike, but a logic line whose result is numeric
        // counts as invalid.
        return code == CODE_CALC || logical;
    }
    case CODE_OFF:
    case CODE_ON: {
        bool logical = false;
        if (!Expression(pg, line, &v, &s, &logical) || !logical) return false;
        // From here the line counts as a working output, whether its condition holds or not.
        r.output_valid = true;
        if (v == 0 || r.has_result) {
            // Adding 4 puts the status out of reach of Line_ref yet lets Eval_calculated recover
            // it: offline 0 becomes 4 and valid 1 becomes 5. The line keeps its condition as its
            // value.
            s = uint8_t(s + CAL_STATUS_NOT_TAKEN);
        } else {
            v = code == CODE_ON ? CAL_TRUE : CAL_FALSE;
            r.has_result = true;
            r.result = v;
        }
        return true;
    }
    default:
        break;
    }
    if (code >= CODE_COPY_FIRST && code <= CODE_COPY_LAST) {
        int16_t copied;
        uint8_t cs;
        if (!Line_ref(pg, code - CODE_COPY_FIRST + 1, &copied, &cs)) return false;
        v = CAL_TRUE;
        bool logical = false;
        if (!Expression(pg, line, &v, &s, &logical) || !logical) return false;
        // The status covers both the condition and the copied line, so an offline source of either
        // shows in the result.
        s = Cal_status_combine(s, cs);
        r.output_valid = true;
        if (v == 0 || r.has_result) {
            s = uint8_t(s + CAL_STATUS_NOT_TAKEN);
        } else {
            v = copied;
            r.has_result = true;
            r.result = v;
        }
        return true;
    }
    return false;
}

// Runs the program of point p in one pass from the first line down, then stores the line values
// and statuses and, in a controller, the value and status of the point.
void Eval_calculated(int p)
{
    const uint8_t style = uint8_t(Db_getval(cal_formula_style, p));
    // Points of the two receive styles are not computed here; their stored value and status stay
    // as they are.
    if (style == STYLE_RECEIVE_LOGICAL || style == STYLE_RECEIVE_NUMERIC) return;
    program pg{};
    for (int k = 0; k < CAL_LINES; ++k) {
        Db_geta(pg.line[k], cal_formula_line, p, k + 1);
        // Must be set before the first line runs, because the zero left by the initialization
        // would mean offline, which Line_ref accepts.
        pg.status[k] = CAL_STATUS_NOT_EVALUATED;
    }
    uint8_t overall = CAL_STATUS_VALID;
    eval_result r;
    for (int k = 0; k < CAL_LINES; ++k) {
        const uint8_t code = pg.line[k][0];
        if (code == CODE_END) break;
        if (code == CODE_BLANK || code == CODE_SCHEDULE_END || code == CODE_SEPARATOR) continue;
        if (!Eval_line(pg, k, r)) {
            // An invalid line does not stop the program. Later lines still run, and those that
            // refer to this one become invalid in turn.
            pg.status[k] = CAL_STATUS_INVALID;
            pg.value[k] = 0;
        }
        // Removes the 4 of a condition not taken, so the sources of such a line still count toward
        // the point's status.
        overall = Cal_status_combine(overall, uint8_t(pg.status[k] >= CAL_STATUS_NOT_TAKEN ? pg.status[k] - CAL_STATUS_NOT_TAKEN
                                                                                           : pg.status[k]));
    }
    uint8_t values[CAL_LINES * 2];
    for (int k = 0; k < CAL_LINES; ++k) put_u16ne(values + 2 * k, uint16_t(pg.value[k]));
    Db_putb(pg.status, cal_line_status, p, ALL);
    Db_puta(values, cal_line_value, p, ALL);
    if (unit_type != UNIT_CONTROLLER) return;
    // When conditions were valid but none held, the point keeps its former value and only its
    // status is written. Without any valid output line the status becomes invalid.
    if (r.has_result) Gl_putval(r.result, cal_point_value, p);
    else if (!r.output_valid) overall = CAL_STATUS_INVALID;
    Gl_putval(overall, dbsy_point_status_cal, p);
}

// The value and last change of a control point: -1..-96 a calculated point, 1..255 an on/off
// input. False for 0 or out of range.
bool Control_point(int16_t ref, int32_t* value, uint32_t* changed)
{
    // Only the value is taken, not the status, so a relay or output goes on following the last
    // value of a calculated point that is offline or invalid.
    if (ref < 0 && ref >= -CAL_POINTS) {
        *value = Db_getval(cal_point_value, -ref);
        if (changed) *changed = uint32_t(Db_getval(cal_last_change, -ref));
        return true;
    }
    if (ref > 0 && ref <= 255) {
        *value = Db_getval(digi_current_value, BPINDEX, int(ref));
        if (changed) *changed = uint32_t(Db_getval(digi_last_change, BPINDEX, int(ref)));
        return last_get_err == AOK;
    }
    return false;
}

// Switches relay n toward its control point once both the minimum time and the delay have passed.
// Until then the due second is stored, and Misc_io_update marks the relay again when it is
// reached.
void Eval_relay(int n)
{
    const int relay = Db_getval(mis_ro, n);
    // Leaves alone an unassigned entry and a relay whose value is received from another unit.
    if (relay == 0 || Db_getval(digi_bcast, BPINDEX, relay) == BCAST_RECEIVES) return;
    int32_t control = 0;
    uint32_t control_change = 0;
    if (!Control_point(int16_t(Db_getval(mis_ro_oi_control_point, n)), &control, &control_change)) return;
    const bool wanted = control != 0;
    const uint32_t now = uint32_t(Db_getval(syst_current_tot_sec));
    const uint32_t stored_due = uint32_t(Db_getval(mis_ro_end_of_delay, n));
    const int override_status = Db_getval(digi_override_status, BPINDEX, relay);
    const bool current = Db_getval(digi_current_value, BPINDEX, relay) != 0;
    if (override_status != OVERRIDE_MANUAL && override_status != OVERRIDE_TIMED && wanted != current) {
        uint32_t relay_change = uint32_t(Db_getval(digi_last_change, BPINDEX, relay));
        // A change stamped later than the current second, as after the clock is set back, would
        // push the due time too far ahead, so both stamps are limited to now.
        if (relay_change > now) relay_change = now;
        if (control_change > now) control_change = now;
        // Switching on must respect the minimum off time, and switching off the minimum on time.
        // The settings are in minutes and the clock in seconds.
        const uint32_t min_time = uint32_t(Db_getval(wanted ? mis_ro_min_offtime : mis_ro_min_ontime, n)) * 60u;
        const uint32_t delay = uint32_t(Db_getval(wanted ? mis_ro_predelay : mis_ro_postdelay, n)) * 60u;
        // The two waits overlap and the later end counts. With the relay changed at 1000, a
        // minimum time of 5 minutes, the control changed at 1200 and a delay of 1 minute, the ends
        // are 1300 and 1260, so it switches at 1300.
        const uint32_t a = relay_change + min_time, b = control_change + delay;
        uint32_t due = a > b ? a : b;
        if (due <= now) {
            Gl_putval(wanted ? 1 : 0, digi_current_value, BPINDEX, relay);
            due = 0;
        }
        // Written only when it differs, so repeated evaluations during one wait do not store the
        // same time again. After a switch, due is 0 and clears the stored time.
        if (due != stored_due) Db_putval(int32_t(due), mis_ro_end_of_delay, n);
    } else if (stored_due != 0) {
        // The relay already agrees with its control point or is overridden, so a wait still
        // running is cancelled.
        Db_putval(0, mis_ro_end_of_delay, n);
    }
}

void Eval_output(int n)
{
    const int vo = Db_getval(mis_vo, n);
    if (vo == 0 || Db_getval(anlg_bcast, BPINDEX, vo) == BCAST_RECEIVES) return;
    int32_t out = 0;
    bool overridden = false;
    const int16_t override_ref = int16_t(Db_getval(mis_vo_digi_override_point, n));
    if (override_ref != 0) {
        int32_t state = 0;
        if (Control_point(override_ref, &state, nullptr)) {
            const int32_t on = state != 0 ? 1 : 0;
            // The digital override applies only while its point is in the configured state,
            // compared as 0 or 1. Otherwise, or when the point cannot be read, the output is
            // scaled as usual.
            if (on == Db_getval(mis_vo_digi_override_state, n)) {
                out = Db_getval(mis_vo_digi_override_vdc, n);
                overridden = true;
            }
        }
    }
    if (!overridden) {
        const int16_t ref = int16_t(Db_getval(mis_vo_si_control_point, n));
        int32_t x;
        if (ref < 0 && ref >= -CAL_POINTS) {
            x = Db_getval(cal_point_value, -ref);
        } else if (ref > 0 && ref <= 255) {
            uint8_t raw[2] = {};
            if (Db_geta(raw, anlg_current_value, BPINDEX, int(ref)) != AOK) return;
            x = int16_t(get_u16ne(raw));
        } else {
            return;
        }
        const int32_t lo = int16_t(Db_getval(mis_vo_si_lo_limit, n));
        const int32_t hi = int16_t(Db_getval(mis_vo_si_hi_limit, n));
        // Scales x between the limits to 0 to 1000, and limits entered in reverse give a reversed
        // output. With limits 500 and 700, x = 550 gives 50 * 1000 / 200 = 250; with 700 and 500
        // it gives 150 * 1000 / 200 = 750. Equal limits give 0, which also avoids a division by
        // zero.
        if (lo == hi) out = 0;
        else if (lo < hi) out = x < lo ? 0 : x > hi ? OUTPUT_FULL : (x - lo) * OUTPUT_FULL / (hi - lo);
        else out = x < hi ? OUTPUT_FULL : x > lo ? 0 : (lo - x) * OUTPUT_FULL / (lo - hi);
    }
    const int override_status = Db_getval(anlg_override_status, BPINDEX, vo);
    // An override of the board point itself outranks both the scaling and the digital override
    // above, so the current value is left untouched.
    if (override_status == OVERRIDE_MANUAL || override_status == OVERRIDE_TIMED) return;
    uint8_t raw[2];
    put_u16ne(raw, uint16_t(int16_t(out)));
    Gl_puta(raw, anlg_current_value, BPINDEX, vo);
}

}  // namespace

uint8_t Cal_status_combine(uint8_t a, uint8_t b)
{
    // On equal ranks the first argument is returned. Combining with valid leaves any status from 0
    // to 3 as it is, which is why callers start from it.
    return Rank(b) > Rank(a) ? b : a;
}

void Misc_point_eval(int point)
{
    if (point < 1 || point > MISC_POINTS) {
        PcPrintf("ERROR: Misc_point_eval: point %d outside 1..%d\n", point, MISC_POINTS);
        return;
    }
    if (point <= CAL_POINTS) {
        Eval_calculated(point);
        return;
    }
    if (unit_type != UNIT_CONTROLLER) return;
    // Turns the shared numbering into the index of each kind: point 97 is relay 1 and point 161 is
    // output 1.
    if (point < MISC_FIRST_OUTPUT) Eval_relay(point - CAL_POINTS);
    else Eval_output(point - (MISC_FIRST_OUTPUT - 1));
}

void Misc_io_update()
{
    const uint32_t now = uint32_t(Db_getval(syst_current_tot_sec));
    uint8_t pending[PENDING_WORDS * 4];
    if (Db_geta(pending, dbsy_calc_pt_pending, ALL) != AOK) return;
    const uint32_t next = uint32_t(Db_getval(mis_ro_next_end_of_delay));
    // One stored time guards the loop, so the relays are searched only when the earliest delay is
    // given as due; 0 means that none is waiting.
    if (next != 0 && next <= now) {
        int count = Db_getval(mis_ro_count);
        if (count > MIS_RELAYS) count = MIS_RELAYS;
        for (int n = count; n >= 1; --n) {
            const uint32_t due = uint32_t(Db_getval(mis_ro_end_of_delay, n));
            // Point p has bit p - 1, counted from the most significant bit of the first byte, so
            // relay 1, which is point 97, has bit 96.
            if (due != 0 && due <= now) Bit_set_msb(pending, unsigned(CAL_POINTS + n - 1));
        }
    }
    const int32_t minute = int32_t(now / 60);
    // Compared for difference and not for order, so the schedules are also marked after the clock
    // is set back. Several minutes missed cause a single marking.
    if (minute != Db_getval(cal_last_sched_minute)) {
        uint8_t per_minute[CAL_PENDING_WORDS * 4] = {};
        Db_geta(per_minute, cal_recalc_per_minute, ALL);
        for (int i = 0; i < CAL_PENDING_WORDS * 4; ++i) pending[i] |= per_minute[i];
        Db_putval(minute, cal_last_sched_minute);
    }
    bool any = false;
    for (uint8_t b : pending) any = any || b != 0;
    if (!any) return;
    // The marks added above must be stored before the walk, which reads the set from the database
    // at every step.
    Db_puta(pending, dbsy_calc_pt_pending, ALL);
    uint8_t order[MISC_POINTS] = {};
    Db_geta(order, cal_depend_order, ALL);
    // A zero ends the list. Sources have to come before their dependants, because a calculated
    // point marked after its turn is not evaluated in this run and loses its mark below.
    for (int i = 0; i < MISC_POINTS && order[i] != 0; ++i) {
        // The pending set is read afresh: a point written earlier in the walk marks its
        // dependants through its change hook.
        Db_geta(pending, dbsy_calc_pt_pending, ALL);
        if (order[i] <= MISC_POINTS && Bit_test_msb(pending, unsigned(order[i] - 1))) Misc_point_eval(order[i]);
    }
    Db_geta(pending, dbsy_calc_pt_pending, ALL);
    // Clears only the 12 bytes of points 1 to 96; the marks of the relays and outputs are written
    // back as they were just read.
    std::memset(pending, 0, CAL_PENDING_WORDS * 4);
    Db_puta(pending, dbsy_calc_pt_pending, ALL);
}

char* Point_label(char* out, int p, uint8_t with_source)
{
    constexpr size_t SIZE = 41;
    bp_addr a{};
    a.type = BP_FORM_CAL;
    a.form = BP_FORM_CAL;
    a.point = uint8_t(p >= 1 && p <= CAL_POINTS ? p : 0);
    std::snprintf(out, SIZE, "%s", Bp_addr_text(&a));
    // A number out of range gets the address text of point 0 and nothing more.
    if (p < 1 || p > CAL_POINTS) return out;
    const uint8_t units = uint8_t(Db_getval(cal_formula_units, p));
    if (units == 0) return out;
    size_t len = std::strlen(out);
    std::snprintf(out + len, SIZE - len, " ");
    // snprintf cuts the text to the buffer and ends it with a zero, so len is at most 40 and SIZE
    // - len never falls below 1, even for a long address text.
    len = std::strlen(out);
    char text[41] = "";
    const uint8_t bpidx = uint8_t(Db_getval(dbsy_cal_bp_index, p));
    if (with_source && bpidx != 0) {
        Bp_name_text(text, uint8_t(Db_getval(dbsy_cal_node_type, p)), bpidx);
        std::snprintf(out + len, SIZE - len, " %s", text);
        return out;
    }
    if (Db_gets(text, cal_formula_desc, p) == AOK && text[0] != '\0') {
        std::snprintf(out + len, SIZE - len, " %s", text);
        return out;
    }
    const uint8_t style = uint8_t(Db_getval(cal_formula_style, p));
    char style_text[20] = "";
    if (style != 0 && style != STYLE_GENERIC_LOGICAL && style != STYLE_GENERIC_NUMERIC)
        std::snprintf(style_text, sizeof style_text, " %.13s", style < CAL_ELEMENT_CODES && ca_1st[style].group == CLASS_STYLE ? Cal_element_text(style) : "?");
    if (units == UNITS_LOGICAL) {
        std::snprintf(out + len, SIZE - len, "(%-2.2s%s)", Cal_element_text(UNITS_LOGICAL), style_text);
        return out;
    }
    // The unit's name without the "SI " of its element; pressure and temperature in the
    // selected display units.
    int unit_code = units;
    // The setting replaces the point's own unit: a point defined with unit 5 is labelled with unit
    // 6 when the pressure setting is 2, and the reverse holds for any other setting.
    if (units == 5 || units == 6) unit_code = Db_getval(syst_mmiunits_pres) == 2 ? 6 : 5;
    if (units == 7 || units == 8) unit_code = Db_getval(syst_mmiunits_temp) == 4 ? 8 : 7;
    const char* unit_name = units == UNITS_PLAIN_SENSOR ? "" : Cal_element_text(unit_code);
    if (std::strncmp(unit_name, "SI ", 3) == 0) unit_name += 3;
    // The name parts are cut to 2, 10 and 3 characters to keep the label short; the first is
    // padded to 2.
    std::snprintf(out + len, SIZE - len, "(%-2.2s%.10s %.3s)", Cal_element_text(UNITS_PLAIN_SENSOR), style_text,
                  unit_name);
    return out;
}
