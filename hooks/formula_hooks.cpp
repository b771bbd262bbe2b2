// The calculated-point formula hooks; see formula_hooks.h.
//
// A formula is 13 steps of 8 bytes: the code, the result type, a 16-bit operand (a board point,
// -1..-96 a calculated point, 181..189 the result of step 1..9, 195 True) and four operand bytes
// (201..209 the result of step 1..9, or operator codes). Steps before the result marker (code
// 140) compute, the steps after it decide the output. The editor works on a copy of the
// formula, decides before it stores anything (a refusal leaves the formula as it was; the write
// engine puts the written step back) and stores the result directly.
#include "hooks/formula_hooks.h"

#include <cstring>

#include "Database/db_access.h"
#include "hooks/calc_steps.h"
#include "hooks/hook_contract.h"
#include "hooks/hook_support.h"
#include "Database/pdef.h"
#include "Database/point_tables.h"
#include "kernel/bytes.h"
#include "kernel/system.h"
#include "site/calc_table.h"

namespace {

constexpr int STEPS = 13;
constexpr int STEP_SIZE = 8;
constexpr uint8_t EMPTY = 0, DELETE = 61, INSERT = 62, PLACEHOLDER = 63, SCHEDULE = 114, COMPANION = 115,
                  REFRIG = 121, DEWPOINT = 122, WETBULB = 123, MIN = 124, MAX = 125, AVG = 126, MARKER = 140,
                  COPY_BASE = 150;
constexpr int16_t TRUE_OPERAND = 195;
constexpr int16_t REF_OPERAND = 180;  // + step
constexpr uint8_t REF_BYTE = 200;     // + step
// One past the last step, so that without a marker every step counts as standing before it and
// loops that start after the marker run zero times.
constexpr int NO_MARKER = 14;
// With the marker at step 10 the steps before it are 1..9, exactly the steps that a reference can
// name. The edits below refuse to push the marker further down.
constexpr int LAST_MARKER_STEP = 10;
constexpr int STYLE_RECEIVE_LOGIC = 35, STYLE_RECEIVE_ANALOG = 45;
constexpr int LOGIC_UNITS = 2;
constexpr uint8_t CLASS_STEP = 1, CLASS_STYLE = 10;
// What the point type lookup is compared with to recognise a code that reads no point.
constexpr uint8_t NO_TYPE = 0xFF;
constexpr int RECEIVED = 2;

using step_t = uint8_t[STEP_SIZE];

struct formula {
    step_t step[STEPS + 1];  // 1-based; step[0] unused
};

// The signed reading matters: calculated points are stored as negative operands.
int16_t Operand(const uint8_t* st) { return int16_t(get_u16le(st + 2)); }
void Set_operand(uint8_t* st, int16_t v) { put_u16le(st + 2, uint16_t(v)); }
void Template(uint8_t* st, uint8_t code, int16_t operand = 0, uint8_t b4 = 0, uint8_t b5 = 0)
{
    std::memset(st, 0, STEP_SIZE);
    st[0] = code;
    Set_operand(st, operand);
    st[4] = b4;
    st[5] = b5;
}
// Gives the step number, or 0 for a value that is not a step reference. 183 gives 3, while 195
// (True) and all negative operands give 0.
int Operand_step(int16_t v) { return v > REF_OPERAND && v <= REF_OPERAND + 9 ? v - REF_OPERAND : 0; }
int Byte_step(uint8_t v) { return v > REF_BYTE && v <= REF_BYTE + 9 ? v - REF_BYTE : 0; }
// The copied step is part of the code itself: 153 copies step 3. Renumbering therefore has to
// change the code and not only the operands.
bool Is_copy(uint8_t code) { return code > COPY_BASE && code <= COPY_BASE + 9; }
uint8_t Point_type_of(int code) { return Cal_code_node_type(code); }

// Reads the stored formula, which already contains the step being written. A step without stored
// bytes is taken as empty.
void Load(formula& f, int c)
{
    for (int s = 1; s <= STEPS; ++s) {
        const uint8_t* p = Element_bytes(cal_formula_line, c, s);
        if (p) std::memcpy(f.step[s], p, STEP_SIZE);
        else std::memset(f.step[s], 0, STEP_SIZE);
    }
}

void Save(const formula& f, int c)
{
    for (int s = 1; s <= STEPS; ++s) Store_raw_direct(cal_formula_line, f.step[s], STEP_SIZE, c, s);
}

// Returns the first marker found, or 14 when there is none, so callers can compare step numbers
// with the result without a special case.
int Marker_of(const formula& f)
{
    for (int s = 1; s <= STEPS; ++s)
        if (f.step[s][0] == MARKER) return s;
    return NO_MARKER;
}

// The first free step (code 63 or below) after s, 0 when none.
int Free_after(const formula& f, int s)
{
    for (int t = s + 1; t <= STEPS; ++t)
        if (f.step[t][0] <= PLACEHOLDER) return t;
    return 0;
}

// Steps s .. free - 1 move down by one.
void Shift_down(formula& f, int s, int free)
{
    // Runs from the free step upwards so that each step is copied before it is overwritten. With s
    // 3 and free 6, step 5 goes to 6, 4 to 5 and 3 to 4. Step s keeps its old bytes, so the caller
    // must fill it afterwards.
    for (int t = free; t > s; --t) std::memcpy(f.step[t], f.step[t - 1], STEP_SIZE);
}

// Steps s + 1 .. 13 move up by one; step 13 becomes empty.
void Shift_up(formula& f, int s)
{
    for (int t = s; t < STEPS; ++t) std::memcpy(f.step[t], f.step[t + 1], STEP_SIZE);
    Template(f.step[STEPS], EMPTY);
}

// How a step was changed, which decides what happens to references to it and to the steps after
// it.
enum class edit_kind { cleared, deleted, inserted };

// A step reference n after a structural change at pos: 0 removes it, else its new step.
int Renumbered(int n, edit_kind kind, int pos, int limit)
{
    if (n == 0) return 0;
    // Only the steps that really moved get a new number. An insert at 3 with the free step at 6
    // turns references 3, 4 and 5 into 4, 5 and 6, and a reference to 7 stays.
    if (kind == edit_kind::inserted) return n >= pos && n < limit ? n + 1 : n;
    if (n == pos) return 0;
    // A clear moves nothing, so the other references stay. After deleting step 3, a reference to 5
    // becomes 4 and one to 2 stays.
    return kind == edit_kind::deleted && n > pos ? n - 1 : n;
}

// Renumbers the step references of every step whose code is above 120 (the marker excepted)
// after step pos was cleared, deleted or inserted (an insert moved steps pos .. limit - 1).
void Renumber(formula& f, edit_kind kind, int pos, int limit)
{
    for (int t = 1; t <= STEPS; ++t) {
        uint8_t* st = f.step[t];
        const uint8_t code = st[0];
        // Lower codes are skipped because their bytes are not treated as references, even where a
        // value happens to fall in 181..189 or 201..209.
        if (code <= 120 || code == MARKER) continue;
        if (Is_copy(code)) {
            const int n = Renumbered(code - COPY_BASE, kind, pos, limit);
            // A copy step has no meaning without its source, so the whole step is emptied. Other
            // steps only lose the one operand that named the removed step.
            if (n == 0) {
                Template(st, EMPTY);
                continue;
            }
            st[0] = uint8_t(COPY_BASE + n);
        }
        // The 16-bit operand of this code is not a step reference (its template puts 3 there), so
        // only its operand bytes are renumbered.
        if (code != REFRIG) {
            const int from = Operand_step(Operand(st));
            if (from != 0) {
                const int n = Renumbered(from, kind, pos, limit);
                Set_operand(st, int16_t(n == 0 ? 0 : REF_OPERAND + n));
            }
        }
        for (int i = 4; i < STEP_SIZE; ++i) {
            const int from = Byte_step(st[i]);
            if (from == 0) continue;
            const int n = Renumbered(from, kind, pos, limit);
            st[i] = uint8_t(n == 0 ? 0 : REF_BYTE + n);
        }
    }
}

// The metric codes before the marker are kept as their imperial twins.
uint8_t Imperial(uint8_t code)
{
    switch (code) {
    case 76: return 75;    // SI Bar -> SI psi
    case 78: return 77;    // SI deg C -> SI deg F
    case 103: return 102;  // Number Bar -> Number psi
    case 105: return 104;  // Number deg C -> Number deg F
    case 109: return 108;  // Delta deg C -> Delta deg F
    default: return code;
    }
}

// The nearest step before s whose result type is one of a and b, not of code skip when
// possible (prefer_other) or never (skip excluded); 0 when none.
int Nearest_earlier(const formula& f, int s, uint8_t a, uint8_t b, uint8_t skip, bool prefer_other)
{
    int fallback = 0;
    // Searches backwards so that the closest match wins. The result type is byte 1 of each step.
    for (int t = s - 1; t >= 1; --t) {
        const uint8_t type = f.step[t][1];
        if (type != a && type != b) continue;
        if (f.step[t][0] != skip) return t;
        // Remembers the closest step that has the skipped code, and uses it only if no other step
        // matches.
        if (prefer_other && fallback == 0) fallback = t;
    }
    return fallback;
}

// A step's operands when the write set only its code: the code's own template.
void Complete_new_code(formula& f, int s)
{
    uint8_t* st = f.step[s];
    const uint8_t code = st[0];
    if (code == REFRIG) {
        Template(st, REFRIG, 3);
        // Takes an earlier result of type 5 or 7 as input, and another step of this same code only
        // when nothing else fits. The reference goes into byte 5, 0 when there is none.
        const int n = Nearest_earlier(f, s, 5, 7, REFRIG, true);
        st[5] = uint8_t(n == 0 ? 0 : REF_BYTE + n);
    } else if (code == DEWPOINT || code == WETBULB) {
        Template(st, code);
        // The temperature input must have type 7 and may not come from a step of the same code;
        // the humidity input must have type 9. With these at steps 1 and 2, the operand becomes
        // 181 and byte 5 becomes 202.
        const int temp = Nearest_earlier(f, s, 7, 7, code, false);
        const int hum = Nearest_earlier(f, s, 9, 9, 0xFF, false);
        Set_operand(st, int16_t(temp == 0 ? 0 : REF_OPERAND + temp));
        st[5] = uint8_t(hum == 0 ? 0 : REF_BYTE + hum);
    } else {
        // Clears the operands but keeps byte 1, the result type.
        std::memset(st + 2, 0, STEP_SIZE - 2);
    }
}

// Tidies the formula from step 13 down so that exactly one result marker stands in 2..13, with
// a placeholder after it and after the last deciding step, and no empty step before them.
void Tidy(formula& f)
{
    bool met = false;
    int t = STEPS;
    for (; t >= 1; --t) {
        uint8_t* st = f.step[t];
        if (st[0] == EMPTY) continue;
        if (st[0] == PLACEHOLDER) {
            Template(st, EMPTY);
            continue;
        }
        if (st[0] == MARKER) {
            if (!met) {
                met = true;
                if (t < STEPS) Template(f.step[t + 1], PLACEHOLDER);
            } else {
                Template(st, EMPTY);
            }
            continue;
        }
        // A last step that decides on True ends the formula and gets no placeholder after it.
        // Otherwise the placeholder goes into the next step, which this loop has already passed as
        // empty or emptied, so no code is lost.
        if (!met && t < STEPS && Operand(st) != TRUE_OPERAND) Template(f.step[t + 1], PLACEHOLDER);
        break;
    }
    // Starts below the step that ended the first loop, as that one holds a real code. From here up
    // to step 1 gaps are filled instead of emptied.
    for (--t; t >= 1; --t) {
        uint8_t* st = f.step[t];
        if (st[0] == EMPTY) {
            Template(st, PLACEHOLDER);
        } else if (st[0] == MARKER) {
            if (!met) met = true;
            else Template(st, EMPTY);
        }
    }
    // This gives a new formula its marker. With only step 1 written, the first loop puts a
    // placeholder in step 2 and this line replaces it with the marker.
    if (!met) Template(f.step[2], MARKER);
}

// The one point-reading step before the marker (placeholders aside), 0 when there are none or
// several, or it reads no point.
int Single_reader(const formula& f, int m)
{
    int found = 0;
    for (int t = 1; t < m && t <= STEPS; ++t) {
        if (f.step[t][0] == PLACEHOLDER) continue;
        // A second step before the marker means the output is no longer one plain point reading.
        if (found != 0) return 0;
        found = t;
    }
    return found != 0 && Point_type_of(f.step[found][0]) != NO_TYPE ? found : 0;
}

// The computed step a deciding step compares, 0 when it names none with a numeric result.
int Compared_step(const formula& f, const uint8_t* st)
{
    int n = Operand_step(Operand(st));
    // Byte 5 is looked at only when the operand is 0; an operand that holds True or a point gives
    // no compared step.
    if (n == 0 && Operand(st) == 0) n = Byte_step(st[5]);
    if (n == 0 || n > STEPS) return 0;
    return Cal_result_rule(f.step[n][0]) <= 100 ? n : 0;
}

// Classifies the deciding steps by one weighted sum: 1 for a conditional step, 10000 for a step on
// True, and 100 when the second step does not compare the same numeric step as the first. The sum
// alone then separates the styles.
int Logic_style(const formula& f, int m)
{
    int style = 31;
    for (int t = 1; t < m && t <= STEPS; ++t)
        if (f.step[t][0] == SCHEDULE) style = 34;
    int total = 0, seen = 0, first = 0, true_step = 0;
    for (int t = m + 1; t <= STEPS; ++t) {
        const uint8_t* st = f.step[t];
        if (st[0] == EMPTY) break;
        if (st[0] == PLACEHOLDER) continue;
        if (Operand(st) == TRUE_OPERAND) {
            total += 10000;
            true_step = t;
        } else {
            total += 1;
        }
        ++seen;
        if (seen == 1) first = Compared_step(f, st);
        else if (seen == 2 && (first == 0 || Compared_step(f, st) != first)) total += 100;
    }
    // Exactly two conditional steps on the same computed value and no True step. The template of
    // style 32 compares step 1 twice and gives 2, while that of style 33 names steps 1 and 2 and
    // gives 102.
    if (total == 2) return 32;
    // One True step alone, with no schedule before the marker, can be a plain pass-through. It
    // must copy the single point-reading step, as 151 does for step 1.
    if (total == 10000 && style == 31) {
        const int reader = Single_reader(f, m);
        if (reader != 0 && f.step[true_step][0] == COPY_BASE + reader) return 36;
    }
    // Without a True step the formula has no unconditional outcome. Otherwise the result is 34
    // with a schedule and 31 without one; the template of style 31 sums to 10101.
    if (total < 10000) return 33;
    return style;
}

// Classifies an analog formula by what its deciding steps copy. Anything that fits none of the
// narrower patterns falls back to style 41.
int Analog_style(const formula& f, int m)
{
    int after[STEPS] = {}, n = 0;
    for (int t = m + 1; t <= STEPS; ++t) {
        if (f.step[t][0] == EMPTY) break;
        if (f.step[t][0] != PLACEHOLDER) after[n++] = t;
    }
    if (n == 0) return 46;
    if (n == 1 && Operand(f.step[after[0]]) == TRUE_OPERAND) {
        const int reader = Single_reader(f, m);
        if (reader != 0 && f.step[after[0]][0] == COPY_BASE + reader) return 47;
    }
    uint8_t kind = 0;
    for (int i = 0; i < n; ++i) {
        const uint8_t code = f.step[after[i]][0];
        if (!Is_copy(code)) return 41;
        // The code was just confirmed to be a copy, so subtracting 150 gives a step in 1..9 and
        // the index stays inside the formula.
        const uint8_t copied = f.step[code - COPY_BASE][0];
        if (copied != MIN && copied != MAX && copied != AVG) return 41;
        if (kind == 0) kind = copied;
        else if (kind != copied) return 41;
    }
    // All deciding steps copy the same kind of result here, so minimum (124) gives 42, maximum
    // (125) gives 43 and average (126) gives 44.
    return kind - MIN + 42;
}

int Detect_style(const formula& f, int units)
{
    // A formula counts as absent when step 1 is empty or the point has no units, whatever the
    // later steps hold.
    if (f.step[1][0] == EMPTY || units == 0) return 0;
    const int m = Marker_of(f);
    return units == LOGIC_UNITS ? Logic_style(f, m) : Analog_style(f, m);
}

// The status depends on the units, not on the steps: a point with units keeps status 2 even when
// its formula is empty. It is stored before the rebuild so that the rebuild finds it in place.
void Point_status_and_rebuild(int c)
{
    Db_putval(Db_getval(cal_formula_units, c) != 0 ? 2 : 0, dbsy_point_status_cal, c);
    Db_rebuild_points();
}

// Set while an edit runs, so that writes to formula steps made during the edit do not start
// another one.
bool editing = false;
// Set while a template is sent through the line hook, so that a style change arising from that
// does not apply a template again.
bool styling = false;

// Clears the whole formula; a received point stays received.
void Clear_formula(int c)
{
    formula f{};
    Save(f, c);
    const int style = Db_getval(cal_formula_style, c);
    int kept = 0;
    if (style == STYLE_RECEIVE_LOGIC || style == STYLE_RECEIVE_ANALOG) {
        // The receive style is chosen anew from the units, so it follows a change between logic
        // and analog. Units of any other type drop it to 0.
        const uint8_t type = Point_type_of(Db_getval(cal_formula_units, c));
        kept = type == 0 ? STYLE_RECEIVE_LOGIC : type == 2 ? STYLE_RECEIVE_ANALOG : 0;
    }
    Store_direct(cal_formula_style, kept, c);
    Point_status_and_rebuild(c);
}

// Carries out the write of step s; 6 refuses it with the formula untouched.
int Edit(param_change_ctx* ctx, int c, int s)
{
    const uint8_t* written = Hook_new_bytes(ctx);
    const uint8_t* old = Hook_old_bytes(ctx);
    const uint8_t code = written[0];
    const int style = Db_getval(cal_formula_style, c);
    const bool received = style == STYLE_RECEIVE_LOGIC || style == STYLE_RECEIVE_ANALOG;
    // A received point takes its value from elsewhere, so the only write accepted on its formula
    // is the one that clears it through step 1.
    if (received && !(s == 1 && code == EMPTY)) return VAL;
    // Emptying step 1 clears the whole formula. This stands before the flag test, so it is carried
    // out even when the flag is 0.
    if (s == 1 && code == EMPTY) {
        Clear_formula(c);
        return 0;
    }
    if (ctx->flag == 0) return 0;
    const bool code_changed = code != old[0];
    // A companion belongs to its schedule step and cannot be written or replaced by itself. The
    // marker can only be moved by writing it at another step, or pushed down by an insert on it.
    if (code_changed && (old[0] == COMPANION || code == COMPANION || (old[0] == MARKER && code != INSERT)))
        return VAL;

    formula f;
    Load(f, c);
    int m;
    struct {
        edit_kind kind;
        int pos, limit;
    } edits[2];
    int edit_count = 0;
    if (code_changed) {
        if (code == MARKER) {
            // The marker needs at least one computing step before it, and all steps before it must
            // be within reach of a reference.
            if (s < 2 || s > LAST_MARKER_STEP) return VAL;
            for (int t = 1; t <= STEPS; ++t)
                if (t != s && f.step[t][0] == MARKER) Template(f.step[t], PLACEHOLDER);
            m = s;
        } else {
            // The old step is put back just for the search. When an insert is written on the
            // marker itself, the stored step no longer reads 140 and the marker would not be
            // found.
            std::memcpy(f.step[s], old, STEP_SIZE);
            m = Marker_of(f);
            std::memcpy(f.step[s], written, STEP_SIZE);
        }
        // Only a step that held a real code can have references to it, so clearing a free step
        // needs no renumbering.
        const bool held_code = old[0] != EMPTY && old[0] != PLACEHOLDER;
        switch (code) {
        case MARKER: break;
        case EMPTY:
            Template(f.step[s], EMPTY);
            if (held_code) edits[edit_count++] = {edit_kind::cleared, s, 0};
            break;
        case DELETE:
            // Moving the steps up here would bring the marker to step 1, so step 1 becomes a
            // placeholder and nothing moves.
            if (s == 1 && f.step[2][0] == MARKER) {
                Template(f.step[1], PLACEHOLDER);
                edits[edit_count++] = {edit_kind::cleared, 1, 0};
            } else {
                Shift_up(f, s);
                edits[edit_count++] = {edit_kind::deleted, s, 0};
            }
            break;
        case INSERT:
            if (old[0] == EMPTY || old[0] == PLACEHOLDER) {
                Template(f.step[s], PLACEHOLDER);
            } else {
                // The old step must be back in place before the shift, or the insert code would
                // move down instead of the step it replaced.
                std::memcpy(f.step[s], old, STEP_SIZE);
                const int free = Free_after(f, s);
                // Refused when no later step is free or the marker would move past 10. With the
                // marker at 10, an insert at 4 is refused if the next free step is 12 but accepted
                // if it is 7, as the marker then stays put.
                if (free == 0 || (m >= s && m < free && m + 1 > LAST_MARKER_STEP)) return VAL;
                Shift_down(f, s, free);
                Template(f.step[s], PLACEHOLDER);
                edits[edit_count++] = {edit_kind::inserted, s, free};
            }
            break;
        case PLACEHOLDER:
            Template(f.step[s], PLACEHOLDER);
            if (held_code) edits[edit_count++] = {edit_kind::cleared, s, 0};
            break;
        case SCHEDULE: {
            if (s >= m) return VAL;
            // A schedule takes two steps, so everything from s + 1 to the free step moves down to
            // make room for the companion.
            const int free = Free_after(f, s);
            if (free == 0 || (m > s && m < free && m + 1 > LAST_MARKER_STEP)) return VAL;
            Shift_down(f, s + 1, free);
            // If the write changed only the code, the leftover bytes belong to the old code and
            // the default of 127 in byte 5 replaces them. Otherwise the written bytes are kept.
            if (std::memcmp(written + 1, old + 1, STEP_SIZE - 1) == 0) Template(f.step[s], SCHEDULE, 0, 0, 127);
            Template(f.step[s + 1], COMPANION, 0, 0, 255);
            edits[edit_count++] = {edit_kind::inserted, s + 1, free};
            break;
        }
        default:
            // Computing codes are below the marker's code and deciding codes above it, so one
            // comparison keeps each on its own side of the marker.
            if ((s < m && code > MARKER) || (s > m && code < MARKER)) return VAL;
            if (s < m) f.step[s][0] = Imperial(code);
            // Unchanged operand bytes mean that only the code was chosen, so operands that suit
            // the new code are filled in. Operands written together with the code are left as they
            // are.
            if (std::memcmp(written + 2, old + 2, STEP_SIZE - 2) == 0) Complete_new_code(f, s);
            break;
        }
        // References name steps before the marker, so a change after it needs no renumbering. The
        // test uses the marker's position from before the change.
        for (int i = 0; i < edit_count; ++i)
            if (edits[i].pos < m) Renumber(f, edits[i].kind, edits[i].pos, edits[i].limit);
        if (old[0] == SCHEDULE && code != SCHEDULE) {
            // Finds the companion that lost its schedule. After a delete it has moved up into s;
            // after a replacement it is still at s + 1. After an insert the schedule itself stands
            // at s + 1, so neither test matches and the pair stays together.
            const int t = f.step[s][0] == COMPANION ? s : (s < STEPS && f.step[s + 1][0] == COMPANION ? s + 1 : 0);
            if (t != 0) {
                Shift_up(f, t);
                // A second renumbering, which must follow the first because it counts steps as
                // they stand after the main change.
                if (t < m) Renumber(f, edit_kind::deleted, t, 0);
            }
        }
    }
    Save(f, c);
    // The check gets only the point number, so it works on the stored steps. The formula must be
    // saved before it and loaded again after it, or its changes would be lost.
    Check_misc_conversion_steps(c);
    Load(f, c);
    Tidy(f);
    Save(f, c);
    // Detection runs on the tidied steps, so the stored style always describes the formula as it
    // was saved.
    Store_direct(cal_formula_style, Detect_style(f, Db_getval(cal_formula_units, c)), c);
    Point_status_and_rebuild(c);
    return 0;
}

// The ready-made formula of a style; false for a style without one.
bool Style_template(formula& f, int style, int units)
{
    int u = units - 4;
    // Units 4..26 map to codes 74..96 for the input steps. Units outside that range fall back to
    // 77, the deg F input.
    if (u < 0 || u > 22) u = 3;
    const uint8_t si = uint8_t(74 + u);
    std::memset(&f, 0, sizeof f);
    auto& s = f.step;
    switch (style) {
    case 31:
        Template(s[1], 71), Template(s[2], PLACEHOLDER), Template(s[3], MARKER), Template(s[4], 144, 181),
            Template(s[5], PLACEHOLDER), Template(s[6], 145, TRUE_OPERAND);
        return true;
    case 32:
        // Step 1 is the input and steps 2 and 3 are the two limits. Both deciding steps compare
        // 181 (step 1), one with 202 and the other with 203.
        Template(s[1], 77), Template(s[2], 104, 800), Template(s[3], 104, 700), Template(s[4], PLACEHOLDER),
            Template(s[5], MARKER), Template(s[6], 145, 181, 238, 202), Template(s[7], 144, 181, 231, 203),
            Template(s[8], PLACEHOLDER);
        return true;
    case 33:
        Template(s[1], 72), Template(s[2], 71), Template(s[3], PLACEHOLDER), Template(s[4], MARKER),
            Template(s[5], 144, 181, 234, 215), Template(s[6], 145, 182), Template(s[7], PLACEHOLDER);
        return true;
    case 34:
        Template(s[1], SCHEDULE, 0, 0, 127), Template(s[2], COMPANION, 0, 0, 255), Template(s[3], PLACEHOLDER),
            Template(s[4], MARKER), Template(s[5], PLACEHOLDER), Template(s[6], 151, TRUE_OPERAND);
        return true;
    case 36:
        Template(s[1], 71), Template(s[2], PLACEHOLDER), Template(s[3], MARKER), Template(s[4], PLACEHOLDER),
            Template(s[5], 151, TRUE_OPERAND);
        return true;
    case 41:
        Template(s[1], si), Template(s[2], si), Template(s[3], 71), Template(s[4], PLACEHOLDER),
            Template(s[5], MARKER), Template(s[6], PLACEHOLDER), Template(s[7], 151, 183),
            Template(s[8], 152, TRUE_OPERAND);
        return true;
    case 42:
    case 43:
    case 44:
        // 82 added to the style gives the combining code: 42 gives 124, 43 gives 125 and 44 gives
        // 126. It combines steps 1 and 2 (181 and 202), and 153 then outputs step 3.
        Template(s[1], si), Template(s[2], si), Template(s[3], uint8_t(style + 82), 181, 202),
            Template(s[4], PLACEHOLDER), Template(s[5], MARKER), Template(s[6], PLACEHOLDER),
            Template(s[7], 153, TRUE_OPERAND);
        return true;
    case 46:
        Template(s[1], si), Template(s[2], 71), Template(s[3], PLACEHOLDER), Template(s[4], MARKER),
            Template(s[5], PLACEHOLDER), Template(s[6], 151, 182);
        return true;
    case 47:
        Template(s[1], si), Template(s[2], PLACEHOLDER), Template(s[3], MARKER), Template(s[4], PLACEHOLDER),
            Template(s[5], 151, TRUE_OPERAND);
        return true;
    default:
        return false;
    }
}

// Works for units and for styles alike, as both are numbers in the same code table.
bool Digital_units(int units)
{
    const uint8_t type = Point_type_of(units);
    return type == 0 || type == 1;
}

int Apply_style(param_change_ctx* ctx, int c)
{
    const int style = Hook_new(ctx);
    const int units = Db_getval(cal_formula_units, c);
    const bool receive = style == STYLE_RECEIVE_LOGIC || style == STYLE_RECEIVE_ANALOG;
    if (style != 0) {
        // The range test must come first, as it guards the table lookup after it.
        if (style >= CAL_ELEMENT_CODES || calc_token_table[style].group != CLASS_STYLE) return VAL;
        if (Digital_units(style) != Digital_units(units)) return VAL;
    }
    const int b = Db_getval(dbsy_cal_bp_index, c);
    if (b != 0) {
        const int bcast = Digital_units(units) ? Db_getval(digi_bcast, BPINDEX, b) : Db_getval(anlg_bcast, BPINDEX, b);
        // A calculated point tied to a board point must agree with it: a received board point
        // accepts only the receive styles, and any other board point refuses them.
        if ((bcast == RECEIVED) != receive) return VAL;
    }
    if (style == 0 || receive) {
        const uint8_t empty[STEP_SIZE] = {};
        // An empty step 1 is what the line hook takes as the order to clear the whole formula, so
        // the other steps need no separate write.
        Db_puta(empty, cal_formula_line, c, 1);
        Db_putdefault(cal_point_value, c);
        return 0;
    }
    formula f;
    if (!Style_template(f, style, units)) return VAL;
    Save(f, c);
    Db_count_change(cal_formula_line);
    styling = true;
    // The template is already stored. Writing step 1 once more lets the line hook check and tidy
    // it and rebuild the points, as for a step entered by hand.
    Force_raw_element(f.step[1], cal_formula_line, c, 1);
    styling = false;
    return 0;
}

bool Manual(int status) { return status == 2 || status == 5; }

}  // namespace

int Cal_formula_line_hook(param_change_ctx* ctx)
{
    if (editing) return 0;
    const int c = Hook_element_index(ctx, 0), s = Hook_element_index(ctx, 1);
    if (c < 1 || c > CAL_POINTS || s < 1 || s > STEPS) return 0;
    editing = true;
    // The status is kept until the guard is down again, so a refused edit does not leave the hook
    // blocked.
    const int status = Edit(ctx, c, s);
    editing = false;
    return status;
}

int Cal_formula_units_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return 0;
    const int c = Hook_element_index(ctx);
    if (c < 1) return 0;
    const int32_t units = Hook_new(ctx), old = Hook_old(ctx);
    // Units must be a code that reads a point, or 0 for none. They cannot change at all while the
    // point is tied to a board point.
    if ((units != 0 && Point_type_of(units) == NO_TYPE) || Db_getval(dbsy_cal_bp_index, c) != 0) return VAL;
    // Within one point type, such as a change between two units of the same type, the formula
    // stays. Another type makes it invalid, so it is cleared or replaced by the template of style
    // 31 or 41.
    if (Point_type_of(units) != Point_type_of(old)) {
        if (units == 0) {
            const uint8_t empty[STEP_SIZE] = {};
            Db_puta(empty, cal_formula_line, c, 1);
        } else {
            Db_putval(units == LOGIC_UNITS ? 31 : 41, cal_formula_style, c);
        }
    }
    if (units == 0) Db_putdefault(cal_formula_desc, c);
    return 0;
}

int Cal_formula_style_hook(param_change_ctx* ctx)
{
    if (styling || !Hook_changed(ctx)) return 0;
    const int c = Hook_element_index(ctx);
    if (c < 1 || c > CAL_POINTS) return 0;
    return Apply_style(ctx, c);
}

int Cal_point_value_hook(param_change_ctx* ctx)
{
    if (!Hook_changed(ctx)) return 0;
    const int c = Hook_element_index(ctx);
    if (c < 1 || c > CAL_POINTS) return 0;
    // The time of the change is recorded on every unit type; the recalculation marks and the board
    // point are handled on the controller only.
    Db_putval(Db_getval(syst_current_tot_sec), cal_last_change, c);
    if (unit_type != UNIT_CONTROLLER) return 0;
    uint8_t marks[28] = {};
    if (Db_geta(marks, cal_recalc_per_calpt, c, ALL) == AOK) Mark_recalc_mask(marks);
    const int b = Db_getval(dbsy_cal_bp_index, c);
    if (b == 0) return 0;
    const int16_t value = int16_t(Hook_new(ctx));
    const int type = Db_getval(dbsy_cal_node_type, c);
    if (type == 2) {
        // A board point under manual override keeps its value; the calculated result is not passed
        // on.
        if (Manual(Db_getval(anlg_override_status, BPINDEX, b))) return 0;
        uint8_t raw[2] = {};
        Db_geta(raw, anlg_calibration, BPINDEX, b);
        // The board point shows the result plus its own calibration: 700 with a calibration of -5
        // is stored as 695. The calculated point itself keeps 700.
        put_u16ne(raw, uint16_t(int16_t(get_u16ne(raw)) + value));
        Gl_puta(raw, anlg_current_value, BPINDEX, b);
    } else if (type == 0) {
        if (Manual(Db_getval(digi_override_status, BPINDEX, b))) return 0;
        // A received digital point that is set to ignore the broadcast does not take over the
        // value.
        if (Db_getval(digi_bcast, BPINDEX, b) == RECEIVED && Db_getval(digi_ignore_broadcast, BPINDEX, b) != 0) return 0;
        // Any value other than 0 counts as on, so the board point only ever gets 0 or 1.
        const uint8_t on = value != 0 ? 1 : 0;
        Gl_puta(&on, digi_current_value, BPINDEX, b);
    }
    return 0;
}
