// Browse param, Watch param and their List param screens; see param_screens.h.
#include "diag/service/param_screens.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Database/pdef.h"
#include "diag/param_listings.h"
#include "diag/service/alt_screens.h"
#include "diag/service/alt_text.h"

// Handles keys and drawing for two parameter screens, browse and watch, and the list screen of
// each. Alt_install_param_screens puts the callbacks into the screen table; alt_screen_index then
// decides which side's number and dimension indexes they work on. Key handlers read key_pressed
// and alt_selected and change that state, and the next draw rebuilds the whole text from it. Typed
// digits gather in alt_entry_value and alt_entry_digits until a key clears them. Item edits of the
// memory view go through Set_memory_view_field.
int32_t alt_page_step = 1;

namespace {

// These are positions in the PARAM_ITEMS_OF initialiser, so the two must be reordered together.
constexpr int ITEM_PNUM = 0, ITEM_INDEX_FIRST = 1, ITEM_INDEX_LAST = 3, ITEM_LEN_FIRST = 4, ITEM_LEN_LAST = 6,
              ITEM_OFFSET = 7, ITEM_TYPE = 8, ITEM_VARIABLE = 9;
// Ten selectable positions plus the title label at index 10, which stays outside the Up and Down
// ring.
constexpr int PARAM_ITEMS = 11;
// Eight hex digits hold a 32-bit offset. Edit_hex_field relies on this length too, so its text
// needs nine bytes.
constexpr int OFFSET_DIGITS = 8;
// The order matters: the editor steps a digit by its position here. Only capitals are listed,
// which is why Offset_key converts a to f first.
constexpr char HEX_DIGITS[] = "0123456789ABCDEF";

// What the item shows of the number: the screen's parameter, mirrored for the item draw.
int32_t browse_shown = 0, watch_shown = 0;

// Up and Down walk items 0 to 9 in a ring; Left and Right have no neighbours.
#define PARAM_ITEM(code, row, col, width, draw, text, number, up, down) \
    {code, ALT_ITEM_LABEL, row, col, width, draw, text, number, 0, {ALT_NO_ITEM, up, ALT_NO_ITEM, down}}
// The address of shown is taken, so it must name a variable that outlives the table.
#define PARAM_ITEMS_OF(list_screen, title, shown)                                                   \
    {                                                                                              \
        {list_screen, ALT_ITEM_FIELD, 0, 13, 4, Alt_draw_pnum, nullptr, &shown, 0, {ALT_NO_ITEM, 9, ALT_NO_ITEM, 1}}, \
        PARAM_ITEM(-1, 1, 13, 4, nullptr, nullptr, nullptr, 0, 2),                                 \
        PARAM_ITEM(-2, 2, 13, 4, nullptr, nullptr, nullptr, 1, 3),                                 \
        PARAM_ITEM(-3, 3, 13, 4, nullptr, nullptr, nullptr, 2, 4),                                 \
        PARAM_ITEM(-4, 1, 21, 4, nullptr, nullptr, nullptr, 3, 5),                                 \
        PARAM_ITEM(-5, 2, 21, 4, nullptr, nullptr, nullptr, 4, 6),                                 \
        PARAM_ITEM(-6, 3, 21, 4, nullptr, nullptr, nullptr, 5, 7),                                 \
        PARAM_ITEM(-7, 1, 32, 8, nullptr, nullptr, nullptr, 6, 8),                                 \
        PARAM_ITEM(-8, 0, 5, 7, nullptr, nullptr, nullptr, 7, 9),                                  \
        PARAM_ITEM(-9, 4, 0, 31, nullptr, nullptr, nullptr, 8, 0),                                 \
        PARAM_ITEM(0, 0, 0, 13, Alt_draw_label, title, nullptr, ALT_NO_ITEM, ALT_NO_ITEM),          \
    }

alt_item_rec browse_items[PARAM_ITEMS] = PARAM_ITEMS_OF(ALT_SCREEN_BROWSE_LIST, "Browse param", browse_shown);
alt_item_rec watch_items[PARAM_ITEMS] = PARAM_ITEMS_OF(ALT_SCREEN_WATCH_LIST, "Watch  param", watch_shown);
// The number item names the matching parameter screen here, while on the parameter screen it names
// the list.
alt_item_rec browse_list_items[2] = {
    {ALT_SCREEN_BROWSE_PARAM, ALT_ITEM_FIELD, 0, 13, 4, Alt_draw_pnum, nullptr, &browse_shown, 0,
     {ALT_NO_ITEM, ALT_NO_ITEM, ALT_NO_ITEM, ALT_NO_ITEM}},
    {0, ALT_ITEM_LABEL, 0, 0, 13, Alt_draw_label, "List", nullptr, 0, {ALT_NO_ITEM, ALT_NO_ITEM, ALT_NO_ITEM, ALT_NO_ITEM}},
};
alt_item_rec watch_list_items[2] = {
    {ALT_SCREEN_WATCH_PARAM, ALT_ITEM_FIELD, 0, 13, 4, Alt_draw_pnum, nullptr, &watch_shown, 0,
     {ALT_NO_ITEM, ALT_NO_ITEM, ALT_NO_ITEM, ALT_NO_ITEM}},
    {0, ALT_ITEM_LABEL, 0, 0, 13, Alt_draw_label, "List", nullptr, 0, {ALT_NO_ITEM, ALT_NO_ITEM, ALT_NO_ITEM, ALT_NO_ITEM}},
};

char text_buf[VIEW_TEXT_SIZE];

// Any screen other than the two watch screens counts as the browse side.
bool On_watch_side() { return alt_screen_index == ALT_SCREEN_WATCH_PARAM || alt_screen_index == ALT_SCREEN_WATCH_LIST; }
uint16_t& Screen_pnum() { return On_watch_side() ? alt_watch_pnum : alt_browse_pnum; }
alt_dim_array& Screen_dims() { return On_watch_side() ? alt_watch_dim : alt_browse_dim; }
void Store_screen_pnum(uint16_t p)
{
    if (On_watch_side()) Set_alt_watch_pnum(p);
    else Set_alt_browse_pnum(p);
}
// The items point at 32-bit mirrors while the numbers themselves are 16-bit, so each draw must
// copy them before the items are drawn.
void Sync_shown()
{
    browse_shown = alt_browse_pnum;
    watch_shown = alt_watch_pnum;
}

alt_item_rec* Screen_items()
{
    alt_screen_rec& s = AltScreenTable[alt_screen_index < ALT_SCREEN_COUNT ? alt_screen_index : 0];
    return s.items;
}

bool Is_digit_key(uint8_t k) { return k >= '0' && k <= '9'; }
bool Is_step_prev(uint8_t k) { return k == ALT_KEY_PGUP || k == ALT_KEY_LEFT || k == ALT_KEY_PREV; }
bool Is_step_next(uint8_t k) { return k == ALT_KEY_PGDN || k == ALT_KEY_RIGHT || k == ALT_KEY_NEXT; }
bool Is_plus_minus(uint8_t k) { return k == ALT_KEY_PLUSMINUS || k == '+' || k == '-'; }

// ---- The ring of parameter numbers ----

// Name-group key: the first four characters of a parameter's or view's name.
bool Same_group(const char* a, const char* b) { return std::strncmp(a, b, 4) == 0; }
// A missing view yields an empty name, which keeps a null pointer out of the strncmp in
// Same_group.
const char* View_name(int n)
{
    const view_rec* v = View_of(n);
    return v ? v->title : "";
}

// The record before / after pnum in definition order (where pnum would stand when it is no
// parameter); -1 or PARAM_COUNT past the ends.
int Record_before(int pnum)
{
    // A negative result encodes the place where the number would be inserted: -4 stands for
    // position 3, so the record before is 2 and Record_after gives 3. If the number is found at 3,
    // the neighbours are 2 and 4.
    const int r = Db_pidx(pnum);
    return r >= 0 ? r - 1 : (-r - 1) - 1;
}
int Record_after(int pnum)
{
    const int r = Db_pidx(pnum);
    return r >= 0 ? r + 1 : -r - 1;
}

// Outside list mode the ring runs through views 1 to mem_par_len and then the parameters; in list
// mode it holds parameters only. A page step first skips the rest of the current name group.
int Step_prev(int v, bool page, bool list_mode)
{
    if (v >= PNUM_FIRST || list_mode) {
        int r = Record_before(v);
        if (page) {
            const int cur = Db_pidx(v);
            const char* g = cur >= 0 ? Pdef_name(cur) : nullptr;
            if (g)
                while (r >= 0 && Same_group(Pdef_name(r), g)) --r;
            // List mode goes on to the first record of the group it reached, while the parameter
            // screen stops at its last one. Paging back from EFGH1 over ABCD1 and ABCD2 gives
            // ABCD1 in the list and ABCD2 otherwise.
            if (list_mode && r >= 0) {
                const char* g2 = Pdef_name(r);
                while (r > 0 && Same_group(Pdef_name(r - 1), g2)) --r;
            }
        }
        // Before the first parameter the list wraps to the end, whereas the full ring continues
        // with the highest view.
        if (r < 0) return list_mode ? PNUM_LAST : mem_par_len;
        return pdef[r].pnum;
    }
    int n = v - 1;
    if (page && v >= 1 && v <= mem_par_len) {
        const char* g = View_name(v);
        while (n >= 1 && Same_group(View_name(n), g)) --n;
    }
    // A typed number in the gap between the views and PNUM_FIRST falls back to the last view.
    if (n > mem_par_len) return mem_par_len;
    if (n < 1) return PNUM_LAST;
    return n;
}

// Mirror of Step_prev, except that a page step lands on the first record of the next group in both
// modes.
int Step_next(int v, bool page, bool list_mode)
{
    if (v >= PNUM_FIRST || list_mode) {
        int r = Record_after(v);
        if (page) {
            const int cur = Db_pidx(v);
            const char* g = cur >= 0 ? Pdef_name(cur) : nullptr;
            if (g)
                while (r < PARAM_COUNT && Same_group(Pdef_name(r), g)) ++r;
        }
        if (r >= PARAM_COUNT) return list_mode ? PNUM_FIRST : 1;
        return pdef[r].pnum;
    }
    int n = v + 1;
    if (page && v >= 1 && v <= mem_par_len) {
        const char* g = View_name(v);
        while (n <= mem_par_len && Same_group(View_name(n), g)) ++n;
    }
    // This covers both the step past the last view and a start in the gap below PNUM_FIRST.
    if (n > mem_par_len) return PNUM_FIRST;
    if (n < 1) return 1;
    return n;
}

// ---- The memory view ----

view_rec* Memory_view() { return View_of(MEMORY_VIEW); }
bool On_memory_view() { return Screen_pnum() == MEMORY_VIEW; }
// The title shows the variable's own name (not emptied, not marked changed).
bool Shows_variable(const view_rec* v) { return v && v->title[0] && v->title[0] != '*' && bo_index >= 0; }
// The star tells that the layout no longer matches the variable: "speed" becomes "*speed". An
// emptied or already starred title is left alone, so repeated edits add no second star.
void Mark_changed(view_rec* v)
{
    if (v->title[0] && v->title[0] != '*' && bo_index >= 0)
        std::snprintf(v->title, sizeof v->title, "*%s", sim_var_table[bo_index].name);
}
// Inverse of the ITEM_OFFSET case in Set_memory_view_field, which adds the offset back to
// peek_seg.
uint32_t Start_offset(const view_rec* v) { return uint32_t(reinterpret_cast<uintptr_t>(v->data) - peek_seg); }
// A memory_view_type outside the table means that no type was chosen, and the variable's own type
// applies.
int Current_type(const view_rec*)
{
    if (memory_view_type < PEEK_TYPE_COUNT) return memory_view_type;
    return bo_index >= 0 ? sim_var_table[bo_index].type : 0;
}
int Special_count(int id) { return special_dim_table[id - ALT_DIM_FIRST_SPECIAL].count; }
int Slot_of_special(int id) { return id - ALT_DIM_FIRST_SPECIAL; }
// A next link equal to bo_len marks a record that does not take part in the address order. The
// range tests come first because rec is used as a subscript.
bool In_address_order(int rec) { return rec >= 0 && rec < bo_len && bo_nextaddr[rec] != bo_len; }

// Both sides are cut because the browse and watch screens look at the same memory view. An index
// never drops below 1, even for a removed dimension.
void Cut_indexes(int id, int count)
{
    const int32_t top = std::max(count, 1);
    for (alt_dim_array* a : {&alt_browse_dim, &alt_watch_dim})
        if (a->index[id] > top) a->index[id] = top;
}

bool Set_length(int item, int32_t value)
{
    view_rec* v = Memory_view();
    if (!v || value < 0 || value > 9999) return false;
    const int id = ALT_DIM_FIRST_SPECIAL + (item - ITEM_LEN_FIRST);
    const int slot = Slot_of_special(id);
    // An absent dimension reads as length 0, although its table count is kept at 1.
    const int now = v->dim[slot] ? Special_count(id) : 0;
    // An unchanged length must return before Mark_changed, or the title would gain a star for
    // nothing.
    if (value == now) return true;
    Mark_changed(v);
    // Length 0 removes the dimension. dim_count has to follow every change of a slot between zero
    // and non-zero, since Record_slot_of derives its mapping from it.
    if (value == 0) {
        if (v->dim[slot]) {
            v->dim[slot] = 0;
            if (v->dim_count) --v->dim_count;
        }
        special_dim_table[slot].count = 1;
    } else {
        if (!v->dim[slot]) {
            v->dim[slot] = uint8_t(id);
            ++v->dim_count;
        }
        special_dim_table[slot].count = uint16_t(value);
    }
    // Shrinking a dimension from 12 to 5 while its index is 9 pulls that index down to 5.
    Cut_indexes(id, special_dim_table[slot].count);
    // Index items are selectable only for counts above 1, so a new length can turn them on or off.
    Set_param_item_kinds();
    return true;
}

bool Set_type(int32_t value)
{
    view_rec* v = Memory_view();
    if (!v) return false;
    // Left and Right pass the current type minus or plus one; the two values just outside the
    // table wrap to its other end.
    if (value == -1) value = PEEK_TYPE_COUNT - 1;
    else if (value == PEEK_TYPE_COUNT) value = 0;
    if (value < 0 || value >= PEEK_TYPE_COUNT) return false;
    if (value == Current_type(v)) return true;
    Mark_changed(v);
    // The chosen type and the view's storage, element size and column width must change together,
    // because the view is laid out from all of them.
    const peek_type_rec& t = peek_type_table[value];
    memory_view_type = uint8_t(value);
    v->type = t.storage;
    v->esize = t.size;
    v->column_width = t.width;
    return true;
}

bool Set_variable(int32_t rec)
{
    view_rec* v = Memory_view();
    if (!v) return false;
    if (rec == -1) rec = bo_len - 1;
    else if (rec == bo_len) rec = 0;
    // The order check bounds rec before anything is subscripted with it. On refusal the dimensions
    // and indexes below stay as they were.
    if (!In_address_order(rec) || !Show_memory_variable(rec)) return false;
    const sim_var_rec& r = sim_var_table[rec];
    // The dimensions are rebuilt from nothing, so lengths edited for the previous variable do not
    // leak into this one.
    v->dim[0] = v->dim[1] = v->dim[2] = 0;
    v->dim_count = 0;
    for (int id = ALT_DIM_FIRST_SPECIAL; id < ALT_DIM_FIRST_SPECIAL + 3; ++id) {
        special_dim_table[Slot_of_special(id)].count = 1;
        alt_browse_dim.index[id] = alt_watch_dim.index[id] = 1;
    }
    const int n = std::min<int>(r.dim_count, 3);
    for (int i = 0; i < n; ++i) {
        int id;
        // A single dimension goes to the third slot for characters and to the second for other
        // types. Several are aligned to the right: two fill the second and third slots, three fill
        // all of them.
        if (n == 1) id = r.type == PEEK_CHAR ? ALT_DIM_FIRST_SPECIAL + 2 : ALT_DIM_FIRST_SPECIAL + 1;
        else id = ALT_DIM_FIRST_SPECIAL + (3 - n) + i;
        const int slot = Slot_of_special(id);
        v->dim[slot] = uint8_t(id);
        ++v->dim_count;
        // The same upper limit as in Set_length, so a length taken from the record can also be
        // typed.
        const int len = std::clamp<int>(r.dim_len[i], 1, 9999);
        special_dim_table[slot].count = uint16_t(len);
        // The last index used for this variable comes back from bo_dimstart, where Index_key
        // stored it, and is clamped to the present length.
        const int32_t start = std::clamp<int32_t>(bo_dimstart[rec][i], 1, len);
        alt_browse_dim.index[id] = alt_watch_dim.index[id] = start;
    }
    Set_param_item_kinds();
    return true;
}

// The record of the memory view's variable slot i (0..2) that dimension id shows.
int Record_slot_of(int id)
{
    // Undoes the slot choice of Set_variable: with two dimensions the second special id maps to
    // record slot 0 and the third to 1. The first would give -1, so callers check the range.
    const view_rec* v = Memory_view();
    if (!v) return -1;
    switch (v->dim_count) {
    case 1: return 0;
    case 2: return id - (ALT_DIM_FIRST_SPECIAL + 1);
    case 3: return id - ALT_DIM_FIRST_SPECIAL;
    default: return -1;
    }
}

// The variable at or below (down) / at or above (up) the start address, by address order.
int Variable_near(bool down)
{
    view_rec* v = Memory_view();
    if (!v || bo_index < 0 || bo_len == 0) return -1;
    const uintptr_t start = reinterpret_cast<uintptr_t>(v->data);
    // The walk starts at the far end and stops at the first address on the wanted side, which is
    // therefore the nearest one. The step limit ends it when no address matches.
    int rec = down ? bo_finaladdr : bo_firstaddr;
    for (int steps = 0; steps < bo_len - 1; ++steps) {
        const uintptr_t a = reinterpret_cast<uintptr_t>(sim_var_table[rec].address);
        if (down ? a <= start : a >= start) break;
        rec = down ? bo_prevaddr[rec] : bo_nextaddr[rec];
        if (rec >= bo_len) return -1;
    }
    // Standing exactly on the shown variable, one more link is followed; otherwise a page key
    // would find the same variable again.
    if (rec == bo_index && Shows_variable(v)) rec = down ? bo_prevaddr[rec] : bo_nextaddr[rec];
    return rec < bo_len ? rec : -1;
}

// ---- Keys of the items ----

void Index_key(int line)
{
    alt_dim_array& A = Screen_dims();
    int ids[3], counts[3];
    if (!Param_line_dims(Screen_pnum(), ids, counts)) return;
    const int D = ids[line];
    if (D < 0 || D >= ALT_DIM_SLOTS) return;
    const int N = counts[line];
    if (N < 1) return;
    // Slot 0 is corrected in the array at once, even if the key turns out to be unused; for other
    // slots the clamp below affects only the local copy.
    if (D == 0 && A.index[0] > N) A.index[0] = N;
    int32_t idx = std::clamp<int32_t>(A.index[D], 1, N);
    const uint8_t k = key_pressed;
    bool changed = true;
    // alt_page_step comes from the last Alt_param_draw, so a page key moves by the step reported
    // for the text on screen.
    if (k == ALT_KEY_PGUP) idx = std::max<int32_t>(idx - alt_page_step, 1);
    else if (k == ALT_KEY_PGDN) idx = std::min<int32_t>(idx + alt_page_step, N);
    else if (k == ALT_KEY_LEFT || k == ALT_KEY_PREV) idx = std::max<int32_t>(idx - 1, 1);
    else if (k == ALT_KEY_RIGHT || k == ALT_KEY_NEXT) idx = std::min<int32_t>(idx + 1, N);
    else changed = false;
    if (changed) {
        Alt_clear_entry();
    } else if (Is_digit_key(k)) {
        const int d = k - '0';
        if (N > 9) {
            // Keeps as many trailing digits as N has: for N 250, an entry of 123 followed by 4
            // becomes 234.
            const int keep = N < 100 ? 10 : N < 1000 ? 100 : N < 10000 ? 1000 : 10000;
            alt_entry_value = (alt_entry_value % keep) * 10 + d;
        } else {
            alt_entry_value = d;
        }
        ++alt_entry_digits;
        // A value out of range stays in the entry but leaves the index alone. With N 250, typing
        // 3, 0, 0 selects 3, then 30, and the 300 is ignored.
        if (alt_entry_value < 1 || alt_entry_value > N) return;
        idx = alt_entry_value;
    } else {
        return;
    }
    A.index[D] = idx;
    view_rec* v = Memory_view();
    // For an unmodified variable the index is also remembered per variable and copied to both
    // sides, so that coming back to the variable restores it.
    if (On_memory_view() && Shows_variable(v) && D >= ALT_DIM_FIRST_SPECIAL && D < ALT_DIM_FIRST_SPECIAL + 3) {
        const int slot = Record_slot_of(D);
        if (slot >= 0 && slot < 3) bo_dimstart[bo_index][slot] = uint16_t(idx);
        alt_browse_dim.index[D] = alt_watch_dim.index[D] = idx;
    }
}

void Length_key(int item)
{
    const view_rec* v = Memory_view();
    const int id = ALT_DIM_FIRST_SPECIAL + (item - ITEM_LEN_FIRST);
    const int32_t w = v && v->dim[Slot_of_special(id)] ? Special_count(id) : 0;
    const uint8_t k = key_pressed;
    int32_t value;
    if (k == ALT_KEY_PGUP) value = std::max<int32_t>(w - 10, 0);
    else if (k == ALT_KEY_PGDN) value = std::min<int32_t>(w + 10, 9999);
    else if (k == ALT_KEY_LEFT || k == ALT_KEY_PREV) value = w - 1;
    else if (k == ALT_KEY_RIGHT || k == ALT_KEY_NEXT) value = w + 1;
    else if (Is_digit_key(k)) {
        alt_entry_value = (alt_entry_value % 1000) * 10 + (k - '0');
        ++alt_entry_digits;
        // Each digit takes effect at once: typing 25 sets length 2 and then 25. The entry is kept,
        // unlike after a step key, so that the next digit can extend it.
        Set_memory_view_field(item, alt_entry_value);
        return;
    } else {
        return;
    }
    Set_memory_view_field(item, value);
    Alt_clear_entry();
}

void Offset_key()
{
    view_rec* v = Memory_view();
    if (!v) return;
    char text[OFFSET_DIGITS + 1];
    std::snprintf(text, sizeof text, "%08X", unsigned(Start_offset(v)));
    uint8_t k = key_pressed;
    if (k >= 'a' && k <= 'f') k = uint8_t(k - 'a' + 'A');
    // The editor gets the key first. Left and Right therefore move the cursor during an edit, and
    // shift the offset by one only when the editor refuses them.
    if (Edit_hex_field(k, text, HEX_DIGITS, '0')) {
        // Mere cursor moves pass here as well; they yield the same offset, so the title survives.
        // The cast through int32_t is reversed in the setter, which keeps offsets from 80000000 up
        // intact.
        Set_memory_view_field(ITEM_OFFSET, int32_t(std::strtoul(text, nullptr, 16)));
        return;
    }
    if (k == ALT_KEY_PGUP || k == ALT_KEY_PGDN) {
        // Page up looks towards lower addresses, page down towards higher ones.
        const int rec = Variable_near(k == ALT_KEY_PGUP);
        if (rec >= 0) Set_memory_view_field(ITEM_VARIABLE, rec);
    } else if (k == ALT_KEY_LEFT || k == ALT_KEY_PREV) {
        Set_memory_view_field(ITEM_OFFSET, int32_t(Start_offset(v) - 1));
    } else if (k == ALT_KEY_RIGHT || k == ALT_KEY_NEXT) {
        Set_memory_view_field(ITEM_OFFSET, int32_t(Start_offset(v) + 1));
    }
}

// toupper needs a value in the unsigned char range, so a negative char must be converted first.
char First_upper(int rec) { return char(std::toupper(static_cast<unsigned char>(sim_var_table[rec].name[0]))); }

void Variable_key()
{
    const view_rec* v = Memory_view();
    if (!v || bo_index < 0 || bo_len == 0) return;
    const uint8_t k = key_pressed;
    const bool step = Is_step_prev(k) || Is_step_next(k);
    int rec = -1;
    // After an edit of offset, type or length, the first step key reloads the current variable
    // instead of moving on.
    if (step && !Shows_variable(v)) {
        rec = bo_index;
    } else if (k == ALT_KEY_LEFT || k == ALT_KEY_PREV) {
        rec = bo_prevname[bo_index];
    } else if (k == ALT_KEY_RIGHT || k == ALT_KEY_NEXT) {
        rec = bo_nextname[bo_index];
    } else if (k == ALT_KEY_PGUP || k == ALT_KEY_PGDN) {
        const char first = First_upper(bo_index);
        rec = bo_index;
        // Walks until the first letter changes, so page up lands on the last name of the preceding
        // letter and page down on the first of the next. The count stops the loop if all names
        // share one letter.
        for (int steps = 0; steps < bo_len; ++steps) {
            rec = k == ALT_KEY_PGUP ? bo_prevname[rec] : bo_nextname[rec];
            if (rec >= bo_len) return;
            if (First_upper(rec) != first) break;
        }
    } else if (std::isalnum(k) || k == '_') {
        const char want = char(std::toupper(k));
        rec = bo_firstname;
        // Relies on the name chain being sorted by capitalised first letter: it stops at the first
        // name not below the wanted one, and a different letter there means no match.
        for (int steps = 0; steps < bo_len && rec < bo_len && First_upper(rec) < want; ++steps) rec = bo_nextname[rec];
        if (rec >= bo_len || First_upper(rec) != want) return;
    } else {
        return;
    }
    if (rec >= 0 && rec < bo_len) Set_memory_view_field(ITEM_VARIABLE, rec);
}

}  // namespace

// ---- Table ----

void Alt_install_param_screens(alt_screen_rec* table)
{
    table[ALT_SCREEN_BROWSE_PARAM] = {PARAM_ITEMS, 0, browse_items, Alt_param_draw, Alt_param_key, nullptr, Alt_param_enter, nullptr};
    table[ALT_SCREEN_BROWSE_LIST] = {2, 0, browse_list_items, Alt_list_draw, Alt_list_key, nullptr, nullptr, nullptr};
    table[ALT_SCREEN_WATCH_PARAM] = {PARAM_ITEMS, 0, watch_items, Alt_param_draw, Alt_param_key, nullptr, Alt_param_enter, nullptr};
    table[ALT_SCREEN_WATCH_LIST] = {2, 0, watch_list_items, Alt_list_draw, Alt_list_key, nullptr, nullptr, nullptr};
    // Set_param_item_kinds rewrites these static tables, so installing again has to restore the
    // state with only the number selectable.
    for (alt_item_rec* items : {browse_items, watch_items}) {
        for (int i = 0; i < PARAM_ITEMS; ++i) items[i].kind = ALT_ITEM_LABEL;
        items[ITEM_PNUM].kind = ALT_ITEM_FIELD;
    }
    alt_page_step = 1;
    alt_hex_cursor = 0;
}

// ---- Selectable items ----

void Alt_reset_item_kinds()
{
    // An out-of-range screen index falls back to entry 0 of the table.
    alt_screen_rec& s = AltScreenTable[alt_screen_index < ALT_SCREEN_COUNT ? alt_screen_index : 0];
    for (int i = 0; s.items && i < s.item_count; ++i) s.items[i].kind = ALT_ITEM_LABEL;
    if (s.items && s.item_count) s.items[0].kind = ALT_ITEM_FIELD;
}

void Set_param_item_kinds()
{
    // The list tables have just two items, so the writes further down, up to index 9, must not
    // reach them.
    if (alt_screen_index != ALT_SCREEN_BROWSE_PARAM && alt_screen_index != ALT_SCREEN_WATCH_PARAM) return;
    Alt_reset_item_kinds();
    alt_item_rec* items = Screen_items();
    int ids[3], counts[3];
    Param_line_dims(Screen_pnum(), ids, counts);
    // A dimension with a single element offers nothing to choose and stays a label.
    for (int line = 0; line < 3; ++line)
        if (counts[line] > 1) items[ITEM_INDEX_FIRST + line].kind = ALT_ITEM_FIELD;
    if (On_memory_view())
        for (int i = ITEM_LEN_FIRST; i <= ITEM_VARIABLE; ++i) items[i].kind = ALT_ITEM_FIELD;
}

// ---- The memory view ----

bool Set_memory_view_field(int item, int32_t value)
{
    view_rec* v = Memory_view();
    if (!v) return false;
    switch (item) {
    case ITEM_LEN_FIRST:
    case ITEM_LEN_FIRST + 1:
    case ITEM_LEN_LAST: return Set_length(item, value);
    case ITEM_OFFSET: {
        // The offset is a 32-bit count from the base; reading stays bounded by the variable table.
        const uintptr_t start = peek_seg + uint32_t(value);
        // Only a real move empties the title. With an empty title Shows_variable is false, and
        // later type or length edits add no star.
        if (start != reinterpret_cast<uintptr_t>(v->data)) {
            v->data = reinterpret_cast<const uint8_t*>(start);
            v->title[0] = 0;
        }
        return true;
    }
    case ITEM_TYPE: return Set_type(value);
    case ITEM_VARIABLE: return Set_variable(value);
    default: return false;
    }
}

// ---- The parameter number ----

bool Alt_pnum_key(uint16_t* pnum_ref, bool list_mode)
{
    if (!pnum_ref) return false;
    uint8_t k = key_pressed;
    // The list has a single selectable item, so Up and Down are free to scroll through the
    // numbers.
    if (list_mode && k == ALT_KEY_DOWN) k = ALT_KEY_RIGHT;
    if (list_mode && k == ALT_KEY_UP) k = ALT_KEY_LEFT;
    // Four typed digits serve as the starting point even if they are no valid number, so a step
    // from them finds the nearest neighbour. A shorter entry is ignored.
    const int v = alt_entry_digits >= 4 ? int(alt_entry_value) : int(*pnum_ref);
    if (Is_step_prev(k) || Is_step_next(k)) {
        const bool page = k == ALT_KEY_PGUP || k == ALT_KEY_PGDN;
        *pnum_ref = uint16_t(Is_step_prev(k) ? Step_prev(v, page, list_mode) : Step_next(v, page, list_mode));
        Alt_clear_entry();
        if (!list_mode) Set_param_item_kinds();
        return true;
    }
    if (k == ALT_KEY_ENTER || k == ALT_KEY_UP || k == ALT_KEY_DOWN || k == ALT_KEY_GOTO) {
        // A complete entry that was not accepted differs from the stored number; the key is
        // swallowed and the field is not left.
        if (v != *pnum_ref) return true;
        const uint8_t saved = key_pressed;
        key_pressed = k;
        if (k == ALT_KEY_ENTER) Alt_menu_enter();
        else Alt_menu_move();
        key_pressed = saved;
        return true;
    }
    if (Is_digit_key(k)) {
        alt_entry_value = (alt_entry_value % 1000) * 10 + (k - '0');
        // The digit count stays at 4 while the value keeps sliding: 1234 followed by 5 is tested
        // again as 2345.
        if (alt_entry_digits < 4) ++alt_entry_digits;
        // From the first digit the other items are locked, since they belong to the old number;
        // they return once a valid number is stored.
        if (alt_entry_digits == 1) Alt_reset_item_kinds();
        if (alt_entry_digits == 4 && Alt_pnum_valid(alt_entry_value)) {
            *pnum_ref = uint16_t(alt_entry_value);
            if (!list_mode) Set_param_item_kinds();
        }
        return true;
    }
    return false;
}

// ---- Browse param and Watch param ----

void Alt_param_enter() { Set_param_item_kinds(); }

void Alt_param_draw()
{
    Sync_shown();
    // While the entry is pending only the items are drawn, and no parameter text is built for the
    // unfinished number.
    if (alt_selected == ITEM_PNUM && Alt_entry_pending(4)) {
        Alt_draw_items();
        return;
    }
    const int number = alt_selected == ITEM_PNUM && alt_entry_digits > 0 ? int(alt_entry_value) : int(Screen_pnum());
    // The double space gives both titles the same length of 12 characters.
    const char* title = On_watch_side() ? "Watch  param" : "Browse param";
    // The returned step is kept for the page keys in Index_key, so keys depend on the preceding
    // draw.
    alt_page_step = Describe_param(text_buf, alt_selected, title, number, 24, 40, VIEW_TEXT_SIZE, &Screen_dims());
    AltScreenPrintAt(0, 0, "%s", text_buf);
    // Drawn after the full text so that the underlined digit replaces the plain one in the same
    // cell.
    if (number == MEMORY_VIEW && alt_selected == ITEM_OFFSET && alt_hex_editing) {
        const view_rec* v = Memory_view();
        if (!v) return;
        char text[OFFSET_DIGITS + 1];
        std::snprintf(text, sizeof text, "%08X", unsigned(Start_offset(v)));
        const alt_item_rec& it = Screen_items()[ITEM_OFFSET];
        const int c = std::clamp<int>(alt_hex_cursor, 0, OFFSET_DIGITS - 1);
        AltScreenPrintAt(it.row, it.col + c, "\aU%c\a", text[c]);
    }
}

void Alt_param_key()
{
    uint16_t& P = Screen_pnum();
    const uint8_t k = key_pressed;
    if (alt_selected == ITEM_PNUM) {
        // The number changes in place (the item kinds follow it), then its setter keeps it.
        Alt_pnum_key(&P, false);
        Store_screen_pnum(P);
        return;
    }
    // Goto ends an offset edit first, so that the menu move below can take place.
    if (k == ALT_KEY_GOTO) alt_hex_editing = 0;
    // During an offset edit Enter, Up, Down and the sign keys belong to the editor, so the menu
    // must not take them.
    if (!alt_hex_editing) {
        if (k == ALT_KEY_ENTER) {
            Alt_clear_entry();
            return;
        }
        // With a typed value the sign key only clears the entry; otherwise it goes on to the item,
        // where it opens the offset editor.
        if (Is_plus_minus(k) && alt_entry_value != 0) {
            Alt_clear_entry();
            return;
        }
        if (k == ALT_KEY_UP || k == ALT_KEY_DOWN || k == ALT_KEY_GOTO) {
            Alt_menu_move();
            return;
        }
    }
    const int item = alt_selected;
    if (item >= ITEM_INDEX_FIRST && item <= ITEM_INDEX_LAST) {
        Index_key(item - ITEM_INDEX_FIRST);
        return;
    }
    // Lengths, offset, type and variable exist for the memory view alone.
    if (!On_memory_view()) return;
    if (item >= ITEM_LEN_FIRST && item <= ITEM_LEN_LAST) Length_key(item);
    else if (item == ITEM_OFFSET) Offset_key();
    else if (item == ITEM_TYPE) {
        const view_rec* v = Memory_view();
        if (!v) return;
        if (k == ALT_KEY_LEFT || k == ALT_KEY_PREV) Set_memory_view_field(ITEM_TYPE, Current_type(v) - 1);
        else if (k == ALT_KEY_RIGHT || k == ALT_KEY_NEXT) Set_memory_view_field(ITEM_TYPE, Current_type(v) + 1);
    } else if (item == ITEM_VARIABLE) {
        Variable_key();
    }
}

// ---- The offset editor ----

bool Edit_hex_field(uint8_t key, char* text, const char* digits, char fill)
{
    if (!text || !digits || !digits[0]) return false;
    constexpr int last = OFFSET_DIGITS - 1;
    const int ndigits = int(std::strlen(digits));
    auto digit_index = [&](uint8_t c) {
        // strchr would find the terminator for a zero byte, so zero is excluded as a digit.
        const char* p = c ? std::strchr(digits, c) : nullptr;
        return p ? int(p - digits) : -1;
    };
    int cur = std::clamp<int>(alt_hex_cursor, 0, last);
    bool used = true;
    if ((key == ALT_KEY_ENTER && alt_hex_editing) || Is_plus_minus(key)) {
        alt_hex_editing = uint8_t(!alt_hex_editing);
        cur = 0;
    } else if (key == ALT_KEY_PREV || key == ALT_KEY_NEXT) {
        const alt_item_rec* items = Screen_items();
        // The clicked column picks the digit: with the field at column 32, a click in column 35
        // selects position 3.
        const int col = std::clamp<int>(mmi_click_col - (items ? items[ITEM_OFFSET].col : 0), 0, last);
        if (alt_hex_editing && col == cur) {
            // A second click on the digit under the cursor changes it instead of moving the
            // cursor.
            key = key == ALT_KEY_PREV ? ALT_KEY_UP : ALT_KEY_DOWN;
            const int d = std::max(digit_index(uint8_t(text[cur])), 0);
            text[cur] = digits[key == ALT_KEY_UP ? (d + ndigits - 1) % ndigits : (d + 1) % ndigits];
        } else {
            alt_hex_editing = 1;
            cur = col;
        }
    } else if (!alt_hex_editing) {
        // Outside an edit only a digit or the keys above are taken. The digit replaces the first
        // position and the rest of the number stays.
        if (digit_index(key) < 0) return false;
        alt_hex_editing = 1;
        text[0] = char(key);
        cur = 1;
    } else if (key == ALT_KEY_LEFT) {
        cur = std::max(cur - 1, 0);
    } else if (key == ALT_KEY_RIGHT) {
        cur = std::min(cur + 1, last);
        if (!text[cur]) text[cur] = fill;
    } else if (key == ALT_KEY_UP || key == ALT_KEY_DOWN) {
        const int d = std::max(digit_index(uint8_t(text[cur])), 0);
        // Up lowers the digit and Down raises it, both wrapping: Up turns 0 into F.
        text[cur] = digits[key == ALT_KEY_UP ? (d + ndigits - 1) % ndigits : (d + 1) % ndigits];
    } else if (key == ALT_KEY_BACKSPACE) {
        if (cur > 0) {
            // Closes the gap to the left of the cursor: 12345678 with the cursor at 3 becomes
            // 12456780 and the cursor moves to 2.
            std::memmove(text + cur - 1, text + cur, size_t(OFFSET_DIGITS - cur));
            text[last] = fill;
            --cur;
        }
    } else if (key == ALT_KEY_DELETE) {
        // Removes the digit under the cursor, which stays put: 12345678 at position 3 becomes
        // 12356780.
        std::memmove(text + cur, text + cur + 1, size_t(last - cur));
        text[last] = fill;
    } else if (digit_index(key) >= 0) {
        text[cur] = char(key);
        // The cursor halts on the last position, so further digits overwrite that one.
        cur = std::min(cur + 1, last);
    } else {
        used = false;
    }
    text[OFFSET_DIGITS] = 0;
    alt_hex_cursor = uint8_t(cur);
    return used;
}

// ---- The List param screens ----

void Alt_list_draw()
{
    Sync_shown();
    if (Alt_entry_pending(4)) {
        Alt_draw_items();
        return;
    }
    // The list follows the typing: unfinished digits are used as the starting number in place of
    // the stored one.
    const int number = alt_entry_digits > 0 ? int(alt_entry_value) : int(Screen_pnum());
    List_params(text_buf, &Screen_dims(), number, 24, VIEW_TEXT_SIZE);
    AltScreenPrintAt(0, 0, "%s", text_buf);
}

void Alt_list_key()
{
    // This is the same number the parameter screen uses, so a position reached in the list is
    // still current there.
    uint16_t& P = Screen_pnum();
    Alt_pnum_key(&P, true);
    Store_screen_pnum(P);
}
