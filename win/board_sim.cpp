// The I/O board simulators without Qt (see board_sim.h).
//
// A row's point is found from (point type, board, module, point number) with Bp_from_parts;
// only its bpidx is kept, and every access of a row goes through the index form BPINDEX with
// that bpidx. Sensor values travel as integer tenths of the display unit, so that the slider
// (tenths + 1000) and the typed entry work on whole numbers.
#include "win/board_sim.h"

#include <cmath>
#include <cstdint>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/formats.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "text/phrase_lists.h"
#include "kernel/system.h"
#include "platform/profile.h"
#include "win/program.h"
#include "win/settings.h"

// Indexed directly by kind, so the entries must stay in the order of the BOARD_OI, BOARD_RO and
// BOARD_SI values. The title formats go to snprintf as they stand: the board title must take
// exactly one int, the point title exactly two strings.
const board_kind_def board_kinds[BOARD_KIND_COUNT] = {
    {"OI8Wndclass", "OI8 Simulator", "SimOIBoard", 3465, 119, 0, 1, digi_name, digi_current_value, 100, 100,
     250, 215, "OI", "OI - Board #%d", "OI - %s (%s)", 11, 20, 10},
    {"RO8Wndclass", "RO8 Simulator", "SimROBoard", 3463, 120, 1, 9, digi_name, digi_current_value, 100, 100,
     250, 215, "RO", "RO - Board #%d", "RO - %s (%s)", 11, 20, 10},
    {"SI8Wndclass", "SI8 Simulator", "SimSIBoard", 3464, 121, 2, 17, anlg_name, anlg_current_value, 120, 120,
     310, 215, "SI", "SI - Board #%d", "SI - %s (%s)", 12, 10, 10},
};

namespace {

constexpr const char* SEC_WIN = "Win 38";
constexpr uint16_t DISPLAY_UNIT_LIST = 6464;
// Board_row_bpidx narrows board and module to uint8_t after checking them against these limits, so
// the limits must stay within 0 to 255.
constexpr int BOARD_MIN = 1, BOARD_MAX = 120, MODULE_MIN = 0, MODULE_MAX = 10;
// Limits in tenths: a typed entry covers -100.0 to 500.0 display units, which also keeps it inside
// the int16_t that WriteSensorTenths takes.
constexpr int32_t TYPED_MIN = -1000, TYPED_MAX = 5000;

// One state per kind, parallel to board_kinds. Board_state hands out pointers into this array, so
// a caller shares the live state with the functions here.
board_sim_state states[BOARD_KIND_COUNT];

bool Valid_kind(int kind) { return kind >= 0 && kind < BOARD_KIND_COUNT; }
bool Valid_row(int row) { return row >= 0 && row < BOARD_ROWS; }

void Initial_state(board_sim_state& s)
{
    // Clears the typed entries too; only fields that must not start at zero, or that deserve to be
    // spelled out, are set after it. Bold has to start at 1 because Board_read_settings can only
    // switch it off.
    s = board_sim_state{};
    s.board = 1;
    s.module = 0;
    s.bold = 1;
    s.focus_index = BOARD_FIELD_ID;
}

// Its constructor runs during static initialization, so the states already name board 1, module 0
// before any settings are read.
struct states_init {
    states_init()
    {
        for (board_sim_state& s : states) Initial_state(s);
    }
} init_states;

// Values are stored in psi and degrees F; only other display units need a conversion.
bool Units_are_stored()
{
    // Both settings must match. If either differs, the access functions take the conversion path
    // for every sensor, using that point's own format.
    return Db_getval(syst_mmiunits_pres) == 1 && Db_getval(syst_mmiunits_temp) == 3;
}

// Rounds half away from zero: half a tenth is added in the direction of the sign, then the cast
// cuts the fraction. 72.36 gives 72.41 * 10 = 724.1, so 724; -1.26 gives -13.1, so -13.
int32_t Round_tenths(float value)
{
    const double v = value >= 0.0f ? (double(value) + 0.05) * 10.0 : (double(value) - 0.05) * 10.0;
    if (!(v == v)) return 0;  // NaN
    // Converting a double outside the int32_t range is undefined, so such values are pinned to the
    // nearest limit before the cast.
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return int32_t(v);
}

// Copies text into a field of size bytes. Each field is sized for what it holds (a typed value
// within TYPED_MIN .. TYPED_MAX, a point's name and value as the simulator window shows them): a
// longer text is cut to the field on purpose.
void Copy_text(char* out, size_t size, const char* text)
{
    if (!out || size == 0) return;
    const char* t = text ? text : "";
    // Looks at no more than size - 1 characters, which leaves room for the terminator written
    // below.
    const size_t n = strnlen(t, size - 1);
    std::memcpy(out, t, n);
    out[n] = 0;
}

const char* Section(int kind) { return board_kinds[kind].section; }

}  // namespace

int Board_kind_of_command(int command)
{
    for (int k = 0; k < BOARD_KIND_COUNT; ++k)
        if (board_kinds[k].command == command) return k;
    // -1 is no valid kind, so the functions that check their kind refuse it and Board_state gives
    // null for it.
    return -1;
}

board_sim_state* Board_state(int kind) { return Valid_kind(kind) ? &states[kind] : nullptr; }

void Reset_board_states()
{
    // Only the states in memory are reset; the settings file keeps its values.
    for (board_sim_state& s : states) Initial_state(s);
}

// ---- Sensor value access ----

int32_t ReadSensorTenths(uint16_t pnum, ...)
{
    va_list ap, units_ap;
    va_start(ap, pnum);
    // Db_read uses up ap, while the unit lookup needs the same point address again from its start.
    // The copy must therefore be taken before the read.
    va_copy(units_ap, ap);
    float value = 0.0f;
    intptr_t slots[DB_ARG_SLOTS];
    Db_read(OP_DB_GETFVAL, DB_FLOAT, &value, pnum, &ap, slots);
    if (!Units_are_stored()) {
        uint8_t format = 0;
        intptr_t unit_slots[DB_ARG_SLOTS];
        Db_vunits_get(&format, pnum, &units_ap, unit_slots);
        // The conversion comes before the rounding, so the result is a whole number of tenths of
        // the unit shown, not of the stored one.
        value = Fmt_to_display(value, format);
    }
    va_end(units_ap);
    va_end(ap);
    return Round_tenths(value);
}

char* SensorUnitText(char* out, size_t size, uint16_t pnum, ...)
{
    if (!out || size == 0) return out;
    va_list ap;
    va_start(ap, pnum);
    intptr_t slots[DB_ARG_SLOTS];
    // Only the returned unit code is wanted here, so no format is asked for.
    const uint8_t unit = Db_vunits_get(nullptr, pnum, &ap, slots);
    va_end(ap);
    // Unit code 0's text is a blank: no unit at all is shown.
    const char* text = unit == 0 ? "" : Get_list_text(DISPLAY_UNIT_LIST, unit);
    Copy_text(out, size, text);
    return out;
}

int WriteSensorTenths(int16_t tenths, uint16_t pnum, ...)
{
    va_list ap, units_ap;
    va_start(ap, pnum);
    va_copy(units_ap, ap);
    // Tenths back to units: 725 becomes 72.5, still in the display unit.
    float value = float(tenths) / 10.0f;
    // The reverse of the conversion in ReadSensorTenths: the number is in display units and must
    // be turned into psi or degrees F before it is written.
    if (!Units_are_stored()) {
        uint8_t format = 0;
        intptr_t unit_slots[DB_ARG_SLOTS];
        Db_vunits_get(&format, pnum, &units_ap, unit_slots);
        value = Fmt_from_display(value, format);
    }
    va_end(units_ap);
    intptr_t slots[DB_ARG_SLOTS];
    const int status = Db_write(OP_GL_PUTFVAL, DB_FLOAT, &value, pnum, &ap, slots);
    va_end(ap);
    return status;
}

char* Format_tenths(char* out, size_t size, int32_t tenths, const char* unit)
{
    if (!out || size == 0) return out;
    // Widened first because Round_tenths can return INT32_MIN, whose negation does not fit in 32
    // bits.
    const int64_t t = tenths;
    const int64_t mag = t < 0 ? -t : t;
    // The sign is printed apart from the digits, since -5 / 10 is 0 and would lose it: -5 prints
    // as "-0.5".
    std::snprintf(out, size, "%s%lld.%lld%s", t < 0 ? "-" : "", static_cast<long long>(mag / 10),
                  static_cast<long long>(mag % 10), unit ? unit : "");
    return out;
}

// ---- Rows ----

uint8_t Board_row_bpidx(int kind, int board, int module, int row)
{
    // 0 is the answer for everything that has no point: a bad kind or row, a board or module out
    // of range, or an address that does not resolve.
    if (!Valid_kind(kind) || !Valid_row(row)) return 0;
    if (board < BOARD_MIN || board > BOARD_MAX || module < MODULE_MIN || module > MODULE_MAX) return 0;
    const board_kind_def& k = board_kinds[kind];
    // The row is added to the first point number: on module 0, row 0 is point 1 and row 7 is point
    // 8. Other modules start at the kind's own first point.
    const int base = module == 0 ? 1 : k.first_module_point;
    bp_addr a;
    Bp_from_parts(&a, k.point_type, uint8_t(board), uint8_t(module), uint8_t(row + base));
    return a.form == BP_INVALID ? 0 : a.bpidx;
}

bool Board_read_row(int kind, int row, board_row_view* out)
{
    // False means bad arguments and leaves the view untouched. A row without a point is still a
    // success and shows "<empty>" with 0.0 or Off.
    if (!Valid_kind(kind) || !Valid_row(row) || !out) return false;
    const board_kind_def& k = board_kinds[kind];
    const board_sim_state& s = states[kind];
    *out = board_row_view{};
    // Looked up anew at each read, so a changed board or module shows at the next read without any
    // cached index to refresh.
    out->bpidx = Board_row_bpidx(kind, s.board, s.module, row);
    if (out->bpidx == 0) {
        Copy_text(out->name, sizeof out->name, "<empty>");
        if (kind == BOARD_SI)
            Format_tenths(out->value, sizeof out->value, 0, nullptr);
        else
            Copy_text(out->value, sizeof out->value, "Off");
        return true;
    }
    char name[256] = {};  // room for any text element
    Db_gets(name, k.name_pnum, BPINDEX, int(out->bpidx));
    Copy_text(out->name, sizeof out->name, name);
    if (kind == BOARD_SI) {
        out->tenths = ReadSensorTenths(k.value_pnum, BPINDEX, int(out->bpidx));
        SensorUnitText(out->unit, sizeof out->unit, k.value_pnum, BPINDEX, int(out->bpidx));
        Format_tenths(out->value, sizeof out->value, out->tenths, out->unit);
    } else {
        uint8_t v = 0;
        Db_getb(&v, k.value_pnum, BPINDEX, int(out->bpidx));
        Copy_text(out->value, sizeof out->value, v ? "On" : "Off");
    }
    return true;
}

// ---- Opening and settings ----

namespace {

// The key under which earlier versions kept a window position: the letter with the mode code
// and the instance digit ("x380" for instance 0 in controller mode, "x1" in gateway mode).
const char* Earlier_place_key(char which, char* out, size_t size)
{
    if (Is_gateway_mode())
        std::snprintf(out, size, "%c%d", which, g_i47iteration);
    else
        std::snprintf(out, size, "%c38%d", which, g_i47iteration);
    return out;
}

}  // namespace

int32_t Window_place_get(const char* section, char which)
{
    const char plain[2] = {which, '\0'};
    const ini_key_default* d = Ini_key_default(section, plain);
    // A key that is missing reads as this value, which no window position takes.
    constexpr int32_t missing = INT32_MIN;
    // A sentinel is passed rather than the real default, so that a stored position equal to the
    // default is not mistaken for a missing key.
    const int32_t value = platform::Profile_get_int(Settings_file_path(), section, plain, missing);
    if (value != missing) return value;
    // A file written by an earlier version keeps its position under the earlier key.
    char key[16];
    const int32_t earlier =
        platform::Profile_get_int(Settings_file_path(), section, Earlier_place_key(which, key, sizeof key), missing);
    // The order is current key, earlier key, default table, then 0. Once Window_place_put has
    // written the current key, the earlier one is no longer consulted.
    return earlier != missing ? earlier : d ? d->value : 0;
}

void Window_place_put(const char* section, char which, int32_t value)
{
    const char plain[2] = {which, '\0'};
    Ini_put_int(section, plain, value);
}

namespace {

int32_t Place_get(int kind, char which) { return Window_place_get(Section(kind), which); }
void Place_put(int kind, char which, int32_t value) { Window_place_put(Section(kind), which, value); }

}  // namespace

void Board_read_settings(int kind, board_place* place)
{
    if (!Valid_kind(kind)) return;
    board_sim_state& s = states[kind];
    // The numbers are taken unchecked. One out of range finds no points, and
    // Board_fall_back_when_empty then returns to board 1, module 0, so it belongs after this call.
    s.board = Ini_get_int(Section(kind), "board");
    s.module = Ini_get_int(Section(kind), "module");
    // Only a stored 0 has an effect; any other value leaves bold as it is in the state.
    if (Ini_get_int(Section(kind), "bold") == 0) s.bold = 0;
    if (place) {
        place->h = Place_get(kind, 'h');
        place->w = Place_get(kind, 'w');
        place->y = Place_get(kind, 'y');
        place->x = Place_get(kind, 'x');
    }
}

bool Board_fall_back_when_empty(int kind)
{
    if (!Valid_kind(kind)) return false;
    board_sim_state& s = states[kind];
    // A single existing point is enough to keep the selection.
    for (int r = 0; r < BOARD_ROWS; ++r)
        if (Board_row_bpidx(kind, s.board, s.module, r) != 0) return false;
    // Must be worked out before the state is overwritten. The result is true only if the selection
    // really moved, and the new selection is not written to the settings.
    const bool changed = s.board != 1 || s.module != 0;
    s.board = 1;
    s.module = 0;
    return changed;
}

void Board_write_place(int kind, const board_place& place)
{
    if (!Valid_kind(kind)) return;
    Place_put(kind, 'x', place.x);
    Place_put(kind, 'y', place.y);
    Place_put(kind, 'w', place.w);
    Place_put(kind, 'h', place.h);
}

void Board_write_open_key(int kind, bool open)
{
    if (!Valid_kind(kind)) return;
    // The open flags of all kinds share one section and differ by key, unlike the other settings,
    // which sit in the kind's own section.
    Ini_put_int(SEC_WIN, board_kinds[kind].open_key, open ? 1 : 0);
}

uint8_t Board_toggle_bold(int kind)
{
    if (!Valid_kind(kind)) return 0;
    board_sim_state& s = states[kind];
    s.bold = s.bold ? 0 : 1;
    Ini_put_int(Section(kind), "bold", s.bold);
    return s.bold;
}

// ---- Titles ----

char* Board_title(int kind, char* out, size_t size)
{
    if (!out || size == 0) return out;
    if (!Valid_kind(kind)) {
        out[0] = '\0';
        return out;
    }
    // The format is one of the fixed table's, never a text from outside.
    std::snprintf(out, size, board_kinds[kind].board_title, states[kind].board);
    return out;
}

char* Board_point_title(int kind, const char* name, const char* value, char* out, size_t size)
{
    if (!out || size == 0) return out;
    if (!Valid_kind(kind)) {
        out[0] = '\0';
        return out;
    }
    // Cuts the name to 18 characters and the value to 8 before formatting. Copy_text also turns a
    // null into an empty text, which "%s" needs.
    char n[19], v[9];
    Copy_text(n, sizeof n, name);
    Copy_text(v, sizeof v, value);
    std::snprintf(out, size, board_kinds[kind].point_title, n, v);
    return out;
}

// ---- User changes ----

int Board_slider_request(int position, int code, int thumb)
{
    int p = position;
    switch (code) {
    case 0: p -= 1; break;     // line left
    case 1: p += 1; break;     // line right
    case 2: p -= 100; break;   // page left
    case 3: p += 100; break;   // page right
    case 4:                    // thumb position
    case 5: p = thumb; break;  // thumb tracking
    case 6: p = 0; break;
    case 7: p = SLIDER_MAX; break;
    default: break;
    }
    // Every request ends within the slider's range: a page left from 50 gives -50 and lands on 0.
    return p < 0 ? 0 : (p > SLIDER_MAX ? SLIDER_MAX : p);
}

int32_t Board_slider_moved(int row, int position, char* value, size_t size)
{
    if (!Valid_row(row)) return 0;
    board_sim_state& s = states[BOARD_SI];
    const int pos = position < 0 ? 0 : (position > SLIDER_MAX ? SLIDER_MAX : position);
    const uint8_t bpidx = Board_row_bpidx(BOARD_SI, s.board, s.module, row);
    int32_t t = 0;
    // A row without a point writes nothing; its value and typed entry go to 0 wherever the slider
    // stands.
    if (bpidx != 0) {
        t = pos - SLIDER_OFFSET;
        WriteSensorTenths(int16_t(t), anlg_current_value, BPINDEX, int(bpidx));
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", int(t));
    // The typed entry follows the slider, so a digit typed next extends this number: after 42, the
    // key 5 makes 425.
    Copy_text(s.typed[row], BOARD_TYPED_MAX, text);
    Format_tenths(value, size, t, nullptr);
    return t;
}

bool Typed_entry_key(char* entry, char key, int32_t* value)
{
    size_t len = strnlen(entry, BOARD_TYPED_MAX - 1);
    entry[len] = '\0';
    if (key >= '0' && key <= '9') {
        // A full entry takes no more digits; the value check below still runs.
        if (len + 1 < BOARD_TYPED_MAX) {
            entry[len] = key;
            entry[len + 1] = '\0';
        }
    } else if (key == '+' || key == '-') {
        // Both sign keys toggle: either one turns 12 into -12 and -12 back into 12.
        if (entry[0] == '-') {
            std::memmove(entry, entry + 1, len);
        } else if (len + 1 < BOARD_TYPED_MAX) {
            // Moves len + 1 bytes so that the terminator goes along.
            std::memmove(entry + 1, entry, len + 1);
            entry[0] = '-';
        }
    } else if (key == 27) {
        Copy_text(entry, BOARD_TYPED_MAX, "0");
    } else {
        return false;
    }
    // The entry is parsed and written back after each key, which drops leading zeros: "0" then 7
    // gives "07", then "7". A sign on an empty or zero entry is lost the same way, so digits must
    // come first.
    long n = std::strtol(entry, nullptr, 10);
    // Out of range restarts at 0 instead of stopping at the limit: 500 followed by 1 is 5001 and
    // becomes 0.
    if (n < TYPED_MIN || n > TYPED_MAX) n = 0;
    char text[24];
    std::snprintf(text, sizeof text, "%ld", n);
    Copy_text(entry, BOARD_TYPED_MAX, text);
    *value = int32_t(n);
    return true;
}

bool Board_typed_key(int row, char key, int* slider_pos, char* value, size_t size)
{
    if (!Valid_row(row)) return false;
    board_sim_state& s = states[BOARD_SI];
    int32_t n = 0;
    if (!Typed_entry_key(s.typed[row], key, &n)) return false;
    // The slider position follows the typed number even on a row without a point, while the value
    // text there stays at 0.0.
    if (slider_pos) *slider_pos = int(n) + SLIDER_OFFSET;
    const uint8_t bpidx = Board_row_bpidx(BOARD_SI, s.board, s.module, row);
    int32_t shown = 0;
    if (bpidx != 0) {
        WriteSensorTenths(int16_t(n), anlg_current_value, BPINDEX, int(bpidx));
        shown = int32_t(n);
    }
    Format_tenths(value, size, shown, nullptr);
    return true;
}

void Board_clear_typed(int row)
{
    if (Valid_row(row)) states[BOARD_SI].typed[row][0] = '\0';
}

uint8_t Board_switch(int kind, int row)
{
    if ((kind != BOARD_OI && kind != BOARD_RO) || !Valid_row(row)) return 0;
    const board_sim_state& s = states[kind];
    const uint8_t bpidx = Board_row_bpidx(kind, s.board, s.module, row);
    // 0 is also the result of switching a point off, so the caller cannot tell the two apart from
    // the return value.
    if (bpidx == 0) return 0;
    uint8_t v = 0;
    Db_getb(&v, digi_current_value, BPINDEX, int(bpidx));
    const uint8_t nv = v ? 0 : 1;
    Gl_putb(&nv, digi_current_value, BPINDEX, int(bpidx));
    return nv;
}

bool Board_field_enter(int kind, int field_id, const char* text)
{
    if (!Valid_kind(kind) || (field_id != BOARD_FIELD_ID && field_id != MODULE_FIELD_ID)) return false;
    // The field's first line, at most 4 characters.
    char line[5] = {};
    for (size_t i = 0; text && i < 4 && text[i] && text[i] != '\r' && text[i] != '\n'; ++i) line[i] = text[i];
    char* end = nullptr;
    const long n = std::strtol(line, &end, 10);
    // No digits at all, as in a field just emptied, leaves the selection alone. Text after a
    // number is ignored: "12ab" is 12.
    if (end == line) return false;
    board_sim_state& s = states[kind];
    if (field_id == BOARD_FIELD_ID) {
        // An out-of-range number is refused, not clamped: 121 changes neither the state nor the
        // settings.
        if (n < BOARD_MIN || n > BOARD_MAX) return false;
        s.board = int(n);
        Ini_put_int(Section(kind), "board", s.board);
    } else {
        if (n < MODULE_MIN || n > MODULE_MAX) return false;
        s.module = int(n);
        Ini_put_int(Section(kind), "module", s.module);
    }
    return true;
}

int Board_field_adjust(int kind, int field_id, int key)
{
    if (!Valid_kind(kind) || (field_id != BOARD_FIELD_ID && field_id != MODULE_FIELD_ID)) return -1;
    board_sim_state& s = states[kind];
    const bool board = field_id == BOARD_FIELD_ID;
    const int lo = board ? BOARD_MIN : MODULE_MIN, hi = board ? BOARD_MAX : MODULE_MAX;
    int n = board ? s.board : s.module;
    switch (key) {
    case BADJ_SPACE:
    case BADJ_DOWN: n += 1; break;
    case BADJ_UP: n -= 1; break;
    case BADJ_PAGE_DOWN: n += 10; break;
    case BADJ_PAGE_UP: n -= 10; break;
    case BADJ_HOME: n = lo; break;
    case BADJ_END: n = hi; break;
    default: return n;
    }
    // A step past one end lands on the other end.
    if (n > hi) n = lo;
    // From board 115, page down gives 125 and lands on 1; from board 5, page up gives -5 and lands
    // on 120.
    if (n < lo) n = hi;
    if (board) {
        s.board = n;
        Ini_put_int(Section(kind), "board", n);
    } else {
        s.module = n;
        Ini_put_int(Section(kind), "module", n);
    }
    return n;
}

int Board_next_focus(int current, bool backward)
{
    // The ring: board field, module field, rows 0 to 7.
    int pos = current == BOARD_FIELD_ID ? 0 : current == MODULE_FIELD_ID ? 1 : (Valid_row(current) ? current + 2 : 0);
    // Adding 9 modulo 10 steps back without a negative remainder: from the board field, 0 becomes
    // 9, which is row 7.
    pos = backward ? (pos + 9) % 10 : (pos + 1) % 10;
    return pos == 0 ? BOARD_FIELD_ID : pos == 1 ? MODULE_FIELD_ID : pos - 2;
}

// ---- Layout ----

int Board_font_height(int kind, int client_h)
{
    if (!Valid_kind(kind)) return 12;
    return client_h / board_kinds[kind].font_divisor;
}

void Board_compute_layout(int kind, int W, int H, int h, int c, board_layout* out)
{
    if (!Valid_kind(kind) || !out) return;
    *out = board_layout{};
    out->font_height = Board_font_height(kind, H);
    const bool si = kind == BOARD_SI;
    for (int r = 0; r < BOARD_ROWS; ++r) {
        // Rows are h + 3 apart. Row 0 starts at h + 18, 6 below the entry fields, which end at h +
        // 12.
        const int y = (r + 1) * (h + 3) + 15;
        if (si) {
            out->name[r] = {10, y, 19 * c, h};
            out->control[r] = {19 * c + 10, y, W - 26 * c - 25, h};
            out->value[r] = {W - 8 * c, y, 7 * c, h};
        } else {
            out->name[r] = {20, y, 17 * c, h};
            // This width ends the control at W - 20, matching the left margin of 20. These kinds
            // have no separate value box, so it stays zeroed.
            out->control[r] = {19 * c + 20, y, W - 19 * c - 40, h};
        }
    }
    // Starts at the same x as the control column below it, for both margins.
    out->board_field = {19 * c + (si ? 10 : 20), 8, 4 * c, h + 4};
    out->module_field = {out->board_field.x + 5 * c, 8, 4 * c, h + 4};
}
