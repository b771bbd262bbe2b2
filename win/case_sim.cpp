// The case-controller simulator without Qt (see case_sim.h).
#include "win/case_sim.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "kernel/bytes.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"
#include "win/board_sim.h"
#include "win/settings.h"

namespace {

constexpr uint8_t TYPE_52X = 4;
constexpr char EMPTY_NAME[] = "<empty>";

// Positional initialiser in the field order of case_sim_state: closed, bold on, slider of row 0
// focused, no size, empty entries. Reset_case_sim_state repeats these values, so change both
// together.
case_sim_state state = {false, 1, 0, false, 0, 0, {}};

bool Valid_row(int row) { return row >= 0 && row < CASE_ROWS; }

int First_value()
{
    const phrase_list_rec* l = Get_list_rec(CASE_STATE_LIST);
    return l ? l->first : 0;
}

int List_count()
{
    const phrase_list_rec* l = Get_list_rec(CASE_STATE_LIST);
    return l ? l->count : 0;
}

// Stores the low 16 bits in two's complement, so -125 (-12.5) becomes 0xFF83. Both callers pass
// values from -1000 to 5000, which fit int16_t.
void Write_temp(uint8_t bpidx, int32_t tenths)
{
    uint8_t raw[2];
    put_u16le(raw, uint16_t(int16_t(tenths)));
    Gl_puta(raw, octl_case_temp, BPINDEX, int(bpidx));
}

}  // namespace

case_sim_state* Case_sim_state() { return &state; }

void Reset_case_sim_state() { state = case_sim_state{false, 1, 0, false, 0, 0, {}}; }

// Rows count from 0 and node addresses from 1, so row 0 looks up address 1. A bad row gives the
// same 0 as an address without a controller.
uint8_t Case_row_bpidx(int row)
{
    if (!Valid_row(row)) return 0;
    bp_addr a{};
    Bp_from_node(&a, TYPE_52X, uint8_t(row + 1));
    return a.type == BP_INVALID ? 0 : a.bpidx;
}

bool Case_read_row(int row, case_row_view* v)
{
    if (!Valid_row(row) || !v) return false;
    *v = case_row_view{};
    v->bpidx = Case_row_bpidx(row);
    // An empty row keeps this value, so its list shows the first item instead of no selection.
    v->state = First_value();
    if (v->bpidx != 0) {
        char name[32] = {};
        Db_gets(name, octl_name, BPINDEX, int(v->bpidx));
        std::snprintf(v->name, sizeof v->name, "%.20s", name);
        uint8_t raw[2] = {};
        Db_geta(raw, octl_case_temp, BPINDEX, int(v->bpidx));
        // The cast through int16_t brings the sign back: 0xFF83 reads as -125, not 65411.
        v->tenths = int16_t(get_u16le(raw));
        uint8_t s = 0;
        Db_getb(&s, octl_regulator_status, BPINDEX, int(v->bpidx));
        v->state = s;
    } else {
        std::snprintf(v->name, sizeof v->name, "%s", EMPTY_NAME);
    }
    Format_tenths(v->value, sizeof v->value, v->tenths, nullptr);
    // The database holds the state's value, the list counts from 0. With a first value of 10 and
    // three items, state 12 is item 2 and state 13 gives -1.
    const int item = v->state - First_value();
    v->list_item = item >= 0 && item < List_count() ? item : -1;
    return true;
}

int Case_state_texts(const char** out, int max, int* first_value)
{
    const phrase_list_rec* l = Get_list_rec(CASE_STATE_LIST);
    if (first_value) *first_value = l ? l->first : 0;
    if (!l) return 0;
    int n = 0;
    // Stops at max even when the list is longer, so the returned count is the number of entries
    // filled in out.
    for (; n < l->count && n < max; ++n) out[n] = Get_phrase(l->phrases[n]);
    return n;
}

// Clamps the position, then removes the offset: 1215 becomes 215, stored as the typed entry "215"
// and shown as "21.5". An empty row writes nothing to the database, but its entry becomes "0".
int32_t Case_slider_moved(int row, int position, char* value, size_t size)
{
    if (!Valid_row(row)) return 0;
    const int pos = position < 0 ? 0 : (position > SLIDER_MAX ? SLIDER_MAX : position);
    const uint8_t bpidx = Case_row_bpidx(row);
    int32_t v = 0;
    if (bpidx != 0) {
        v = pos - SLIDER_OFFSET;
        Write_temp(bpidx, v);
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", int(v));
    // The longest text, "-1000", has five characters, so the six bytes copied include its
    // terminator.
    std::memcpy(state.typed[row], text, sizeof state.typed[row] - 1);
    state.typed[row][sizeof state.typed[row] - 1] = '\0';
    Format_tenths(value, size, v, nullptr);
    return v;
}

bool Case_typed_key(int row, char key, int* slider_pos, char* value, size_t size)
{
    if (!Valid_row(row)) return false;
    int32_t n = 0;
    // The shared entry editor changes the row's text in place. It runs before the controller
    // lookup, so an empty row collects digits too.
    if (!Typed_entry_key(state.typed[row], key, &n)) return false;
    // The slider follows the typed number even in an empty row, while the value text there stays
    // at 0.0.
    if (slider_pos) *slider_pos = int(n) + SLIDER_OFFSET;
    const uint8_t bpidx = Case_row_bpidx(row);
    int32_t shown = 0;
    if (bpidx != 0) {
        Write_temp(bpidx, n);
        shown = n;
    }
    Format_tenths(value, size, shown, nullptr);
    return true;
}

void Case_clear_typed(int row)
{
    if (Valid_row(row)) state.typed[row][0] = '\0';
}

bool Case_state_chosen(int row, int item)
{
    // Rejects -1, the report for no choice, before it could be added to the first value and
    // written as a state.
    if (!Valid_row(row) || item < 0 || item >= List_count()) return false;
    const uint8_t bpidx = Case_row_bpidx(row);
    if (bpidx == 0) return false;
    return Gl_putval(First_value() + item, octl_regulator_status, BPINDEX, int(bpidx)) == AOK;
}

// Walks a ring of sixteen stops, one column after the other. Forward from the slider of row 7
// leads to the list of row 0, and backward from there returns to the slider of row 7.
void Case_next_focus(int row, bool list, bool backward, int* next_row, bool* next_list)
{
    *next_list = list;
    if (!backward) {
        *next_row = row + 1;
        if (*next_row >= CASE_ROWS) {
            *next_row = 0;
            *next_list = !list;
        }
    } else {
        *next_row = row - 1;
        if (*next_row < 0) {
            *next_row = CASE_ROWS - 1;
            *next_list = !list;
        }
    }
}

char* Case_point_title(const char* name, const char* value, char* out, size_t size)
{
    std::snprintf(out, size, "OVL - %.18s (%.8s)", name ? name : "", value ? value : "");
    return out;
}

// Columns are measured in character widths. With c = 8 the name spans 10 to 146, the list 154 to
// 250, the slider 258 to W - 78 and the value W - 56 to W - 8. With h = 16 the rows are 22 apart.
void Case_compute_layout(int W, int H, int h, int c, case_layout* l)
{
    *l = case_layout{};
    l->font_height = H / 13;
    for (int r = 0; r < CASE_ROWS; ++r) {
        const int y = (h + 6) * r + 10;
        // Ten text lines tall, so this rectangle reaches over the rows below it.
        l->list[r] = {18 * c + 10, y, 12 * c, 10 * h};
        l->name[r] = {10, y + 3, 17 * c, h};
        l->slider[r] = {31 * c + 10, y + 3, W - 42 * c, h};
        l->value[r] = {W - 7 * c, y + 3, 6 * c, h};
    }
}

void Case_read_settings(case_place* p)
{
    // A non-zero key does not turn bold on again if the record already has it off.
    if (Ini_get_int(CASE_SIM_SECTION, "bold") == 0) state.bold = 0;
    p->h = Window_place_get(CASE_SIM_SECTION, 'h');
    p->w = Window_place_get(CASE_SIM_SECTION, 'w');
    p->y = Window_place_get(CASE_SIM_SECTION, 'y');
    p->x = Window_place_get(CASE_SIM_SECTION, 'x');
}

void Case_write_place(const case_place& p)
{
    Window_place_put(CASE_SIM_SECTION, 'x', p.x);
    Window_place_put(CASE_SIM_SECTION, 'y', p.y);
    Window_place_put(CASE_SIM_SECTION, 'w', p.w);
    Window_place_put(CASE_SIM_SECTION, 'h', p.h);
}

void Case_write_open_key(bool open) { Ini_put_int("Win 38", CASE_SIM_OPEN_KEY, open ? 1 : 0); }

uint8_t Case_toggle_bold()
{
    // Written at once, so Case_read_settings finds the same choice at the next program start.
    state.bold = state.bold ? 0 : 1;
    Ini_put_int(CASE_SIM_SECTION, "bold", state.bold);
    return state.bold;
}
