// The formula undo history of the calculated-point detail screen.
//
// The record `calpt_undo` and the ring `calpt_undo_ring` are stepped by Calpt_undo_step. The
// put functions only leave a step pending and ask for a redraw at level 4; the screen build
// then runs Init_calpt_detail, which carries the step out, so a step and the snapshot after a
// change are taken at one place. Restoring goes through the global restore command of the
// calculated points, so the peer unit restores the same formula.
#include "Mmi/calpt_undo.h"

#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/formats.h"
#include "Database/pnum.h"
#include "Mmi/audit.h"
#include "Mmi/dispatch.h"
#include "Mmi/editor.h"
#include "Mmi/history.h"
#include "Mmi/calpt_layout.h"
#include "Mmi/painter.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"
#include "Mmi/popup_list.h"
#include "hooks/hooks.h"
#include "Mmi/screens.h"
#include "kernel/bytes.h"
#include "site/calc_table.h"
#include "site/misc_points.h"
#include "ids/phrase_lists.h"
#include "ids/screens.h"
#include "ids/field_phrases.h"

// Slot 0 of the ring holds the formula as it was on entry, and the slots from 1 up are reused in a
// circle. An `oldest` of 0 means that circle has not wrapped yet. A zeroed record has no callbacks
// and offers neither undo nor redo.
calpt_undo_rec calpt_undo;
calpt_snapshot calpt_undo_ring[CALPT_UNDO_SLOTS];

namespace {

constexpr int CALPT_COUNT = 96;
constexpr int32_t STYLE_RECEIVE_DIGITAL = 35, STYLE_RECEIVE_ANALOG = 45;
constexpr int32_t GLOBAL_CMD_RESTORE_FORMULA = 21;
constexpr int GLOBAL_CMD_SIZE = 32;
constexpr uint16_t SCREEN_VIEW_ONLY = 4;  // the access result that makes a screen view-only

int Calpt() { return cur_dim.index[DIM_CALPT]; }

bool Valid_point(int c) { return c >= 1 && c <= CALPT_COUNT; }

// The formula of point c as a snapshot; the description is zero-filled after its end, so two
// snapshots compare byte for byte.
void Read_formula(int c, calpt_snapshot& s)
{
    // Clearing the whole struct also clears any padding, which the memcmp in Formula_differs would
    // otherwise compare as random bytes.
    std::memset(&s, 0, sizeof s);
    s.units = uint8_t(Db_getval(cal_formula_units, c));
    s.style = uint8_t(Db_getval(cal_formula_style, c));
    char desc[CALPT_DESC_SIZE + 1] = {};
    Db_gets(desc, cal_formula_desc, c);
    // Only the bytes before the terminator are copied, so leftovers behind a shorter text cannot
    // make two equal descriptions differ. The extra byte in `desc` keeps a full-length description
    // terminated.
    std::memcpy(s.desc, desc, strnlen(desc, CALPT_DESC_SIZE));
    for (int k = 0; k < CALPT_FORMULA_LINES; ++k)
        Db_geta(s.lines[k], cal_formula_line, c, k + 1);
}

calpt_snapshot* Current_slot()
{
    const int32_t slot = calpt_undo.current;
    return slot >= 0 && slot < CALPT_UNDO_SLOTS ? &calpt_undo_ring[slot] : nullptr;
}

// Compares the stored formula with the slot the history stands on. Once a restore has taken effect
// the two are equal, so the next build does not mistake the restored formula for a new edit.
// Without a usable slot or point it reports no change.
bool Formula_differs()
{
    const calpt_snapshot* slot = Current_slot();
    if (!slot || !Valid_point(Calpt()))
        return false;
    calpt_snapshot now;
    Read_formula(Calpt(), now);
    return std::memcmp(&now, slot, sizeof now) != 0;
}

// Moves on one slot and snapshots the changed formula there. Setting `newest` to the new slot
// drops all redo steps. With n = 4 the first three changes fill slots 1, 2 and 3; the fourth goes
// to slot 1 again and `oldest` becomes 2; the fifth fills slot 2 and pushes `oldest` to 3.
void Save_new_state(int32_t n)
{
    calpt_undo_rec& u = calpt_undo;
    u.current += 1;
    u.newest = u.current;
    if (u.current == 1) {
        u.oldest = 0;
    } else if (u.current >= n) {
        // The wrap goes to 1 and not to 0, so the entry state survives however many changes follow
        // and can still be reached by undo.
        u.current = u.newest = 1;
        if (u.oldest == 0)
            u.oldest = 2;
    }
    // The slot about to be written held the oldest snapshot, so the tail moves on by one, also
    // wrapping to 1 and skipping slot 0.
    if (u.newest == u.oldest) {
        u.oldest += 1;
        if (u.oldest >= n)
            u.oldest = 1;
    }
    // The callback writes to the slot in `current`, so it must run after the indexes have moved.
    u.save();
}

// Goes back by the negative step `s` and restores the slot reached. Whatever would pass the oldest
// snapshot lands on slot 0. With n = 4, oldest 2 and newest 1, single undos from slot 1 visit 3,
// then 2, then 0.
void Step_back(int32_t s, int32_t n)
{
    calpt_undo_rec& u = calpt_undo;
    if (u.current == 0)
        return;
    if (u.current == u.oldest) {
        u.current = 0;
    } else if (u.current > u.oldest) {
        u.current += s;
        if (u.current < u.oldest)
            u.current = 0;
    } else {
        // The history has wrapped and `current` lies below `oldest`. Falling under 1 continues at
        // the top of the circle, which has n - 1 slots because slot 0 is not part of it: 1 - 1 = 0
        // becomes 3 when n is 4.
        u.current += s;
        if (u.current < 1) {
            u.current += n - 1;
            if (u.current < u.oldest)
                u.current = 0;
        }
    }
    if (u.current < 0)
        u.current = 0;
    if (u.current == 0)
        pending_location = screen_copy.start_line;
    u.restore();
}

// The mirror of Step_back: goes forward by `s`, stops at `newest` and restores that slot. At the
// newest slot there is nothing to redo, so no restore is sent.
void Step_forward(int32_t s, int32_t n)
{
    calpt_undo_rec& u = calpt_undo;
    if (u.current == u.newest)
        return;
    // Slot 0 comes just before the oldest snapshot, wherever that is in the circle. With oldest 2
    // and newest 1, a redo from slot 0 starts at 1 and the step takes it to 2. Without this it
    // would jump straight to slot 1, the newest.
    if (u.current == 0 && u.oldest != 0)
        u.current = u.oldest - 1;
    if (u.current < u.newest) {
        u.current += s;
        if (u.current > u.newest)
            u.current = u.newest;
    } else {
        u.current += s;
        if (u.current >= n) {
            u.current -= n - 1;
            if (u.current > u.newest)
                u.current = u.newest;
        }
    }
    if (u.current == u.newest)
        pending_location = screen_copy.start_line;
    u.restore();
}

// The step is assigned, not added: a second request before the next build replaces the first one.
void Ask_step(int32_t step)
{
    calpt_undo.pending_step = step;
    Raise_refresh_mode(4);
}

}  // namespace

// Carries out the one pending request: zero takes a snapshot of a changed formula, a negative step
// undoes and a positive one redoes. Without both callbacks, as on a view-only screen, it does
// nothing.
void Calpt_undo_step()
{
    calpt_undo_rec& u = calpt_undo;
    if (!u.save || !u.restore)
        return;
    const int32_t n = u.slot_count;
    // A slot count outside the ring would index past it.
    if (n < 2 || n > CALPT_UNDO_SLOTS)
        return;
    const int32_t s = u.pending_step;
    // Cleared before the step runs, so that one key press is not carried out again at the next
    // build.
    u.pending_step = 0;
    if (s == 0)
        Save_new_state(n);
    else if (s < 0)
        Step_back(s, n);
    else
        Step_forward(s, n);
}

void Calpt_undo_save()
{
    calpt_snapshot* slot = Current_slot();
    const int c = Calpt();
    if (slot && Valid_point(c))
        Read_formula(c, *slot);
}

void Calpt_undo_restore()
{
    const calpt_snapshot* slot = Current_slot();
    const int c = Calpt();
    if (!slot || !Valid_point(c))
        return;
    char desc[CALPT_DESC_SIZE + 1] = {};
    std::memcpy(desc, slot->desc, CALPT_DESC_SIZE);
    // The description and the lines go out ahead of the command, because the command block itself
    // carries only the point, units and style and relies on them for the rest of the formula.
    Gl_puts(desc, cal_restore_desc);
    for (int k = 0; k < CALPT_FORMULA_LINES; ++k)
        Gl_puta(slot->lines[k], cal_restore_line, k + 1);
    // The command is a block of 32 bytes with four little-endian 32-bit words: command number,
    // point, units and style. The rest stays zero.
    uint8_t cmd[GLOBAL_CMD_SIZE] = {};
    put_u32le(cmd + 0, uint32_t(GLOBAL_CMD_RESTORE_FORMULA));
    put_u32le(cmd + 4, uint32_t(c));
    put_u32le(cmd + 8, slot->units);
    put_u32le(cmd + 12, slot->style);
    Gl_puta(cmd, dbsy_global_command);
}

// Prepares each build of the screen: first the undo history, then the headers, then the formula
// grid. The history step comes before Misc_point_eval and the layout, which work on the point
// afterwards.
void Init_calpt_detail()
{
    calpt_undo_rec& u = calpt_undo;
    const int p = Calpt();
    if (Calpt_enter_mode())
        screen_access_result = SCREEN_VIEW_ONLY;
    if (screen_access_result != 0) {
        // A view-only screen keeps no history. The empty `save` pointer also makes a later build
        // with edit access start a fresh one, even if the screen has not changed.
        u = {};
    } else if (current_screen != previous_screen || !u.save) {
        // On entry the audit number is noted for the one-entry-per-visit test below, and the
        // current formula is saved to slot 0 as the state Undo_all returns to. The record must be
        // filled in first, since `save` looks up its slot there.
        formula_audit_anchor = uint16_t(Db_getval(audu_final_anum, 1));
        u = {};
        u.slot_count = CALPT_UNDO_SLOTS;
        u.save = Calpt_undo_save;
        u.restore = Calpt_undo_restore;
        u.save();
    } else if (u.pending_step != 0 || Formula_differs()) {
        // A pending step takes precedence over a detected difference; if only the formula differs,
        // the step is 0 and the change becomes a new snapshot.
        Calpt_undo_step();
        // One entry per visit: none once other entries have been written since the entry.
        if (formula_audit_anchor == uint16_t(Db_getval(audu_final_anum, 1)) && Valid_point(p)) {
            char label[48] = {};
            Audit_action(FPH_Formula_config, Point_label(label, p, 1), nullptr);
        }
    }
    char label[48] = {};
    if (Valid_point(p)) Point_label(label, p, 1);
    if (Calpt_status_mode()) {
        Set_calpt_headers(label, Get_phrase(FPH_Status));
    } else {
        char line[64] = {};
        std::snprintf(line, sizeof line, "%-9.9s %s", Get_phrase(FPH_Configure), label);
        Set_calpt_headers(line, nullptr);
    }
    if (!Calpt_choice_mask(p))
        return;
    Misc_point_eval(p);
    screen_refresh_hook = Calpt_refresh;
    // A received point shows no formula.
    const int32_t style = Db_getval(cal_formula_style, p);
    if (style == STYLE_RECEIVE_DIGITAL || style == STYLE_RECEIVE_ANALOG) return;
    Lay_out_calpt_formula(p, Calpt_status_mode());
}

void Undo() { Ask_step(-1); }

// A step of a full ring length reaches slot 0 from anywhere. In a wrapped ring, current - n + (n -
// 1) is current - 1, which is still below `oldest` and therefore ends at 0.
void Undo_all() { Ask_step(-calpt_undo.slot_count); }

void Redo() { Ask_step(+1); }

uint8_t Undoable() { return calpt_undo.current != 0 ? 1 : 0; }

uint8_t Redoable() { return calpt_undo.current != calpt_undo.newest ? 1 : 0; }

// ---- the formula choices ----
//
// Cal_list_callback decides at -2 which entries a slot offers (by the line's element and the
// lines before it) and in which mode its rows are written at -3. The element flags of
// list_enable are read into a local copy, so that the per-line adjustments of "<Insert>" and
// "Schedule" never change the mask the screen's entry function prepared.

namespace {

constexpr int ELEMENT_DELETE = 61, ELEMENT_INSERT = 62, ELEMENT_BLANK = 63, ELEMENT_ONOFF = 72;
constexpr int ELEMENT_SCHEDULE = 114, ELEMENT_REFRIG = 121, ELEMENT_DEWPOINT = 122, ELEMENT_WETBULB = 123;
constexpr int ELEMENT_MIN = 124, ELEMENT_AVG = 126, ELEMENT_CALC = 131, ELEMENT_LOGIC = 133;
constexpr int ELEMENT_END = 140, ELEMENT_TRUE = 195, ELEMENT_OFF = 215, ELEMENT_EQUAL = 234;
constexpr int REF_RESULT = 150, REF_OPERAND = 180, REF_TOKEN = 200;
// Unit classes below 101 are numeric and count as compatible with each other; the code uses 100 as
// an operand class for "any number".
constexpr uint8_t CLASS_LOGICAL = 101, CLASS_ANY = 255;
constexpr int REFRIGERANTS = 38;
constexpr int SENSOR_TYPE = 2;

// The order matters: Entry_phrase treats every mode from MODE_REFRIG_UNITS on as one whose entries
// are element codes.
enum cal_mode { MODE_NONE, MODE_POINTS, MODE_ELEMENTS, MODE_CALPTS, MODE_REFRIG, MODE_REFRIG_UNITS, MODE_DEW, MODE_WET };

struct cal_list_state {
    int mode;
    int point_type;  // MODE_POINTS: the element's point type
    int unit;        // MODE_POINTS: the element's unit (element - 74), 0 for on/off
};
// Set when the list is loaded (-2) and read again when its rows are written (-3), together with
// `formula`. The rows are only right if the load for the same field came first.
cal_list_state cal_state;

// The index is the line number itself; row 0 is unused. In a line, byte 0 is the element, byte 1
// its kind, bytes 2-3 the operand and bytes 4-7 the tokens.
uint8_t formula[CALPT_FORMULA_LINES + 1][CALPT_LINE_SIZE];  // lines 1-13
bool enabled[CAL_ELEMENT_CODES];

// A code outside the table gets a fixed record instead of reading past the end, so callers can
// pass stored bytes and list values unchecked.
const cal_element& Element(int code)
{
    static const cal_element none{0, 0xFF, CLASS_ANY, 0xFF, 0, 0};
    return code >= 0 && code < CAL_ELEMENT_CODES ? cal_element_table[size_t(code)] : none;
}

void Load_formula(int c)
{
    std::memset(formula, 0, sizeof formula);
    for (int k = 1; k <= CALPT_FORMULA_LINES; ++k)
        Db_geta(formula[k], cal_formula_line, c, k);
    const int slots = dim_table[DIM_CLIST].count;
    // Database elements count from 1, so code 0 is element 1. Codes beyond the size of the list
    // dimension count as disabled.
    for (int code = 0; code < CAL_ELEMENT_CODES; ++code)
        enabled[code] = code < slots && Db_getval(list_enable, code + 1) != 0;
}

// True if an element of class `cls` can go with the operand class. Operand 100 takes any class
// below 101 but not 101 or 255; operand 101 takes only 101; operand 255 takes everything.
bool Fits(uint8_t operand, uint8_t cls)
{
    return operand == CLASS_ANY || operand == cls || (operand < CLASS_LOGICAL && cls < CLASS_LOGICAL);
}

// Low byte first and signed: a negative operand is a calculated point, so the bytes FB FF give -5,
// point 5. Positive values are board point indexes or element codes, depending on the line's
// element.
int16_t Operand(int line) { return int16_t(formula[line][2] | formula[line][3] << 8); }

// The reference elements base + k of the earlier lines k (1-9, before o) that pass.
template <typename Pred>
void Append_references(int base, int o, Pred pass)
{
    // Stopping before line `o` means a line can refer only to earlier results, never to itself or
    // a later line. Lines above 9 have no reference code.
    for (int k = 1; k < o && k <= 9; ++k)
        if (enabled[base + k] && pass(k))
            Dynlist_append(base + k);
}

// Walks a linked list of elements from `head` and appends the enabled ones that `take` accepts, in
// list order. `stop` ends the walk before its element is offered; the guard ends it if the links
// form a loop.
void Chain(int head, bool (*stop)(int), bool (*take)(int))
{
    for (int code = head, guard = 0; code != 0 && guard < CAL_ELEMENT_CODES; code = Element(code).next, ++guard) {
        if (stop && stop(code))
            break;
        if (enabled[code] && take(code))
            Dynlist_append(code);
    }
}

struct line_counts {
    int operands, numeric, kind57, kind7, kind9;
};
// Kept outside the function because the filters passed to Chain are plain function pointers, and a
// lambda that captures locals cannot be converted to one.
line_counts before;

// Fills the element choices of line `o`. The separator line offers at most "<Insert>"; a line
// above it gets the elements its earlier lines can feed; a line below it gets the elements after
// the separator and the result references.
void Element_list(int o)
{
    const uint8_t el = formula[o][0];
    if (el == ELEMENT_END) {
        for (int j = o + 1; j <= CALPT_FORMULA_LINES; ++j)
            if (formula[j][0] <= ELEMENT_BLANK) {
                if (o < 10)
                    Dynlist_append(ELEMENT_INSERT);
                break;
            }
        return;
    }
    before = {};
    int end_before = 0;
    for (int k = 1; k < o; ++k) {
        const uint8_t e = formula[k][0];
        if (e == ELEMENT_END) {
            end_before = k;
            break;
        }
        if (e <= ELEMENT_BLANK)
            continue;
        ++before.operands;
        // Only numeric lines count here. The kinds are counted apart because some elements need
        // inputs of a given kind, whatever the total.
        if (Element(e).unit_class < CLASS_LOGICAL) {
            ++before.numeric;
            const uint8_t kind = formula[k][1];
            if (kind == 5 || kind == 7) ++before.kind57;
            if (kind == 7) ++before.kind7;
            if (kind == 9) ++before.kind9;
        }
    }
    enabled[ELEMENT_INSERT] = false;
    enabled[ELEMENT_SCHEDULE] = el == ELEMENT_SCHEDULE;
    int e = 0, p = 0;
    // `e` becomes the separator's line and `p` the first free line after `o`. Codes up to
    // ELEMENT_BLANK, including 0, count as free.
    for (int j = end_before ? end_before : o; j <= CALPT_FORMULA_LINES; ++j) {
        if (!e && formula[j][0] == ELEMENT_END) e = j;
        if (!p && j > o && formula[j][0] <= ELEMENT_BLANK) p = j;
    }
    if (e && p && (e < 10 || e < o || p <= e)) {
        enabled[ELEMENT_SCHEDULE] = true;
        if (el > ELEMENT_BLANK) enabled[ELEMENT_INSERT] = true;
    }
    if (!end_before) {
        Chain(CAL_FIRST_FORMULA_ELEMENT, [](int code) { return code >= ELEMENT_END; }, [](int code) {
            // The named elements are tested before the general rule, which would otherwise ask
            // just for two numeric lines. Earlier lines of kinds 5 and 9 allow the refrigerant
            // element, but not dewpoint or wet bulb, which need a 7 and a 9.
            if (code == ELEMENT_REFRIG) return before.kind57 > 0;
            if (code == ELEMENT_DEWPOINT || code == ELEMENT_WETBULB) return before.kind7 > 0 && before.kind9 > 0;
            if (code == ELEMENT_LOGIC) return before.operands > 1;
            return code < ELEMENT_REFRIG || before.numeric > 1;
        });
    } else {
        Chain(CAL_FIRST_FORMULA_ELEMENT, nullptr, [](int code) { return code <= ELEMENT_BLANK || code > ELEMENT_END; });
        for (int code = REF_RESULT + 1; code <= REF_RESULT + 9; ++code)
            if (enabled[code]) Dynlist_append(code);
    }
}

// The unit kind of a sensor: by its value type, or its user conversion.
int Sensor_unit(int bpidx)
{
    // Value types 44-53 are the user conversions 1-10, so type 46 reads conversion 3. Any other
    // type gives -1, which matches no element unit.
    const int v = Db_getval(anlg_value_type, BPINDEX, bpidx);
    if (v >= 1 && v <= 43) return dbunits_per_sityp[v];
    if (v >= 44 && v <= 53) return Db_getval(mis_conv_dbunits, v - 43);
    return -1;
}

// Pressure and temperature count as one unit whatever they are shown in.
int Stored_unit(int u) { return u == 2 ? 1 : u == 4 ? 3 : u; }

bool Depends_on(int c, int other)
{
    if (other < 1 || other > 96) return false;
    // One bit per point, 32 to a word, with words counted from 1: point 40 is bit 7 of word 2. The
    // cast to unsigned keeps the shift free of sign extension when bit 31 is set.
    const int32_t word = Db_getval(cal_depend_per_calpt, c, (other - 1) / 32 + 1);
    return (uint32_t(word) >> ((other - 1) % 32)) & 1u;
}

bool Has_dependencies(int c)
{
    for (int w = 1; w <= 7; ++w)
        if (Db_getval(cal_depend_per_calpt, c, w) != 0) return true;
    return false;
}

// The calculated point a board point is bound to (its broadcast entry), 0 when none.
int Bound_point(int type, int bpidx)
{
    // Index numbers alone are not enough: sensors (type 2) are matched apart from all other types,
    // so equal indexes in the two groups are not mixed up. The first matching point wins.
    for (int k = 1; k <= 96; ++k)
        if (bpidx != 0 && Db_getval(dbsy_cal_bp_index, k) == bpidx && (Db_getval(dbsy_cal_node_type, k) == 2) == (type == 2))
            return k;
    return 0;
}

// Offers the board points and calculated points that suit element `el`. Board points are listed as
// positive indexes, calculated points as negative numbers and 0 as not configured, so one signed
// operand can hold any of them.
void Point_list(int c, int el)
{
    cal_state.mode = MODE_POINTS;
    cal_state.point_type = Element(el).point_type;
    cal_state.unit = el >= 75 ? el - 74 : 0;
    Dynlist_append(0);
    if (cal_state.point_type > 3) return;
    uint8_t list[256] = {};
    if (Db_getbp(list, cal_state.point_type, nullptr, "") == 0)
        for (int j = 1; j <= list[0]; ++j) {
            const int bp = list[j];
            if (cal_state.point_type == SENSOR_TYPE && Stored_unit(Sensor_unit(bp)) != Stored_unit(cal_state.unit))
                continue;
            const int bound = Bound_point(cal_state.point_type, bp);
            // A board point driven by this calculated point, or by one marked in its dependency
            // words, is left out, as it could feed the formula its own result.
            if (bound == c || Depends_on(c, bound)) continue;
            if (!Dynlist_append(bp)) return;
        }
    // The formula units code a calculated point must have: 2 for on/off, unit + 4 for a sensor.
    // Element 77 is unit 3 and so wants code 7. With -1 no calculated point is offered.
    const int wanted = el == ELEMENT_ONOFF ? 2 : cal_state.point_type == SENSOR_TYPE ? cal_state.unit + 4 : -1;
    for (int k = 1; k <= 96; ++k) {
        if (k == c || Depends_on(c, k) || wanted < 0) continue;
        if (Db_getval(cal_formula_units, k) == wanted && !Dynlist_append(-k)) return;
    }
}

void Operand_list(int c, int o)
{
    const int el = formula[o][0];
    if (el > 0 && el < 97) {
        Point_list(c, el);
        return;
    }
    if (el == ELEMENT_REFRIG) {
        cal_state.mode = MODE_REFRIG;
        const phrase_list_rec* r = Get_list_rec(LIS_REFRIGERANT);
        for (int k = 0; k < REFRIGERANTS; ++k) Dynlist_append((r ? r->first : 0) + k);
        return;
    }
    if (el == ELEMENT_DEWPOINT || el == ELEMENT_WETBULB) {
        cal_state.mode = el == ELEMENT_DEWPOINT ? MODE_DEW : MODE_WET;
        Append_references(REF_OPERAND, o, [](int k) { return formula[k][1] == 7; });
        return;
    }
    cal_state.mode = MODE_ELEMENTS;
    const uint8_t operand = Element(el).flag == 0 ? 100 : CLASS_ANY;
    Append_references(REF_OPERAND, o, [operand](int k) { return Fits(operand, Element(formula[k][0]).unit_class); });
    if (operand > 100 && el > ELEMENT_END) {
        int first = 0;
        for (int j = o + 1; j <= CALPT_FORMULA_LINES && !first; ++j)
            if (formula[j][0] != ELEMENT_BLANK) first = j;
        if (!first || formula[first][0] == 0) Dynlist_append(ELEMENT_TRUE);
    }
}

void Token_list(int o, int b)
{
    const int el = formula[o][0];
    Dynlist_append(0);
    if (el == ELEMENT_REFRIG) {
        cal_state.mode = MODE_REFRIG_UNITS;
        Append_references(REF_TOKEN, o, [](int k) { return formula[k][1] == 5 || formula[k][1] == 7; });
        return;
    }
    if (el == ELEMENT_DEWPOINT || el == ELEMENT_WETBULB) {
        cal_state.mode = el == ELEMENT_DEWPOINT ? MODE_DEW : MODE_WET;
        Append_references(REF_TOKEN, o, [](int k) { return formula[k][1] == 9; });
        return;
    }
    cal_state.mode = MODE_ELEMENTS;
    uint8_t operand = 100;
    if (Element(el).flag != 0) {
        const int16_t ref = Operand(o);
        operand = ref > REF_OPERAND && ref <= REF_OPERAND + 9 ? Element(formula[ref - REF_OPERAND][0]).unit_class : CLASS_ANY;
    }
    // After a logical first token the rest of the expression is logical.
    if ((b == 6 || b == 7) && operand < CLASS_LOGICAL && Element(formula[o][4]).flag == 1)
        operand = CLASS_LOGICAL;
    static uint8_t want_class, want_flag;
    want_class = operand;
    // Slots 4 and 6 hold operators, slots 5 and 7 their arguments. Elements 124-126 have no
    // operators, so all their slots list earlier lines.
    if ((b == 4 || b == 6) && !(el >= ELEMENT_MIN && el <= ELEMENT_AVG)) {
        // The calculation element takes flag 0 operators in both slots. For the others slot 4
        // takes any flag, while slot 6 takes only flag 1.
        want_flag = el == ELEMENT_CALC ? 0 : b == 4 ? 0xFF : 1;
        Chain(CAL_FIRST_TOKEN_ELEMENT, nullptr, [](int code) {
            const cal_element& e = Element(code);
            return Fits(want_class, e.unit_class) && (want_flag == 0xFF || e.flag == want_flag);
        });
        return;
    }
    Append_references(REF_TOKEN, o, [operand](int k) { return Fits(operand, Element(formula[k][0]).unit_class); });
    // The byte before an argument is the operator it follows: "= Off" compares with off.
    if (operand > 100 && formula[o][b - 1] == ELEMENT_EQUAL) Dynlist_append(ELEMENT_OFF);
}

void Load_cal_list()
{
    const int c = cur_dim.index[DIM_CALPT];
    const uint16_t pnum = global_v_fld->pnum;
    const int o = global_v_fld->o, b = global_v_fld->b;
    cal_state = {};
    if (pnum == 0) {
        cal_state.mode = MODE_CALPTS;
        for (int k = 1; k <= 96; ++k)
            if (Db_getval(cal_formula_units, k) == 0) Dynlist_append(k);
        return;
    }
    if (!Valid_point(c)) return;
    Load_formula(c);
    cal_state.mode = MODE_ELEMENTS;
    if (pnum == cal_formula_units) {
        // The list stays empty, without even the delete entry, so the units cannot be changed
        // while the point is bound or other dependencies are recorded.
        if (Db_getval(dbsy_ctl_bp_index, BPINDEX, c) != 0 || Has_dependencies(c)) return;
        Dynlist_append(0);
        Chain(CAL_FIRST_UNIT_ELEMENT, nullptr, [](int) { return true; });
        return;
    }
    if (pnum == cal_formula_style) {
        Dynlist_append(0);
        const bool digital = Db_getval(cal_formula_units, c) == 2;
        // The unary plus turns each lambda into a function pointer; without it the two branches
        // would have different types and the conditional would not compile.
        Chain(CAL_FIRST_STYLE_ELEMENT, nullptr, digital ? +[](int code) { return Element(code).flag == 1; }
                                                       : +[](int code) { return Element(code).flag == 0; });
        return;
    }
    if (pnum != cal_formula_line || o < 1 || o > CALPT_FORMULA_LINES) return;
    if (b == 1) Element_list(o);
    else if (b == 3) Operand_list(c, o);
    else if (b >= 4 && b <= 7) Token_list(o, b);
    else Dynlist_append(0);  // slot 2 and any other: one empty entry
}

// Gives the phrase by which the quick keys recognise an entry, or 0 if it has none. The zero entry
// depends on the field: it clears a style, and deletes a point only if the point has units.
uint16_t Entry_phrase(int position)
{
    const int32_t v = dynlist_items[position];
    if (cal_state.mode == MODE_ELEMENTS && v == 0) {
        if (global_v_fld->pnum == cal_formula_style) return FPH_Clear;
        if (global_v_fld->pnum == cal_formula_units && Db_getval(cal_formula_units, cur_dim.index[DIM_CALPT]) != 0)
            return FPH_Delete;
        return 0;
    }
    if (cal_state.mode == MODE_POINTS && v == 0) return FPH_Not_configured;
    if (cal_state.mode == MODE_ELEMENTS || cal_state.mode >= MODE_REFRIG_UNITS) return Element(v).phrase;
    return 0;
}

void Element_text(int code, char* out)
{
    const uint16_t ph = Element(code).phrase;
    if (ph > CAL_LINE_REFERENCE_PHRASE && ph <= CAL_LINE_REFERENCE_PHRASE + 9) {
        const int line = ph - CAL_LINE_REFERENCE_PHRASE;
        std::snprintf(out, size_t(POPUP_TEXT_MAX) + 1, "%-3.3s%d", Cal_element_text(formula[line][0]), line);
        return;
    }
    Popup_copy_cut(out, Cal_element_text(code), POPUP_TEXT_MAX);
}

void Cal_text(int position, char* out)
{
    const int32_t v = dynlist_items[position];
    switch (cal_state.mode) {
    case MODE_CALPTS:
        std::snprintf(out, size_t(POPUP_TEXT_MAX) + 1, "%-2.2s-%02d", Get_phrase(FPH_Ca), int(v));
        return;
    case MODE_REFRIG:
        Popup_copy_cut(out, Get_list_text(LIS_REFRIGERANT, int(v)), POPUP_TEXT_MAX);
        return;
    case MODE_POINTS:
        if (v == 0) {
            char unit[24] = {};
            if (cal_state.unit >= 1 && cal_state.unit <= 22) {
                char u[16] = {};
                std::snprintf(unit, sizeof unit, "%s:", Get_units_text(u, cal_state.unit));
            }
            std::snprintf(out, size_t(POPUP_TEXT_MAX) + 1, "%-7.7s%-14.14s", unit, Get_phrase(FPH_Not_configured));
        } else if (v < 0) {
            char label[48] = {};
            Popup_copy_cut(out, Point_label(label, int(-v), 1), POPUP_TEXT_MAX);
        } else {
            bp_addr a{};
            Bp_from_bpidx(&a, uint8_t(cal_state.point_type), uint8_t(v));
            char name[32] = {};
            Bp_name_text(name, uint8_t(cal_state.point_type), uint8_t(v));
            std::snprintf(out, size_t(POPUP_TEXT_MAX) + 1, "%-6.6s %s", Bp_addr_text(&a), name);
        }
        return;
    case MODE_REFRIG_UNITS:
        if (v != 0) {
            const int line = int(v) - REF_TOKEN;
            // A line of kind 5 is shown with the text of unit 1, any other with that of unit 3. In
            // the second case the row is written again over the first text.
            const bool pressure = line >= 1 && line <= 9 && formula[line][1] == 5;
            char u[16] = {};
            char ref[POPUP_TEXT_MAX + 1] = {};
            Element_text(int(v), ref);
            std::snprintf(out, size_t(POPUP_TEXT_MAX) + 1, "%-3.3s: %-4.4s", pressure ? Get_units_text(u, 1) : "", ref);
            if (!pressure) {
                char t[16] = {};
                std::snprintf(out, size_t(POPUP_TEXT_MAX) + 1, " %-2.2s: %-4.4s", Get_units_text(t, 3), ref);
            }
            return;
        }
        [[fallthrough]];
    default:
        if (v == 0) {
            const uint16_t ph = Entry_phrase(position);
            Popup_copy_cut(out, ph ? Get_phrase(ph) : "", POPUP_TEXT_MAX);
            return;
        }
        Element_text(int(v), out);
        return;
    }
}

}  // namespace

void Cal_list_callback(int32_t code)
{
    if (code == -2) {
        dynlist_count = 0;
        dynlist_selected = 0;
        dynlist_width = global_v_fld->width;
        Load_cal_list();
        // Preselects the entry equal to the value being edited; if it is no longer offered, the
        // first row stays selected.
        for (int k = 0; k < dynlist_count; ++k)
            if (dynlist_items[k] == edit_copy.value.value) {
                dynlist_selected = k;
                break;
            }
        // The element field is narrow; its pop-up shows the element names.
        if (global_v_fld->pnum == cal_formula_line && global_v_fld->b == 1) dynlist_width = 10;
    } else if (code == -3) {
        Dynlist_fill_rows(Cal_text);
    } else if (Is_quick_none_key(code) || Is_quick_insert_key(code)) {
        const uint16_t* table = Is_quick_none_key(code) ? quick_none_phrases : quick_insert_phrases;
        // Entries are searched in list order, and the first whose phrase is in the key's table is
        // committed. The table ends at 0, so an entry without a phrase cannot match.
        for (int k = 0; k < dynlist_count; ++k)
            for (const uint16_t* t = table; *t != 0; ++t)
                if (Entry_phrase(k) == *t && *t != 0) {
                    Dynlist_pick_and_commit(k, *t);
                    return;
                }
    }
}
