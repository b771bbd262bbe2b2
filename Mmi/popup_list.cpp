// The pop-up list record, its builder, the dynamic-list state and the list callbacks.
//
// Build_popup_list only places the list: it works out which entries are visible so that the
// selected one stands on the field's row, and leaves the row texts to the editor or the list
// callback. Each list callback answers -2 by loading its entries into `dynlist_items` (never
// more than the array holds), -3 by writing the visible rows and the selected value into
// `edit_copy`, and a key it knows by picking an entry (committing it when no edit is open).
#include "Mmi/popup_list.h"

#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/editor.h"
#include "Mmi/grid.h"
#include "Mmi/history.h"
#include "network/network.h"
#include "Database/index_args.h"
#include "lighting/lite_task.h"
#include "Mmi/get/gets_evaporators.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "kernel/shell.h"
#include "site/calc_table.h"
#include "site/misc_points.h"
#include "ids/phrase_lists.h"
#include "ids/screens.h"
#include "ids/field_phrases.h"

popup_list_rec popup_list{};

int32_t dynlist_count = 0;
int32_t dynlist_selected = 0;
int32_t dynlist_width = 0;
int32_t dynlist_items[DYNLIST_ITEMS_MAX] = {};
uint8_t dynlist_in_select_dialog = 0;
popup_row_action popup_row_actions[POPUP_ROWS] = {};
int32_t popup_row_args[POPUP_ROWS] = {};
char selpop_title[SELPOP_TEXT_SIZE] = {};
char selpop_choice[SELPOP_TEXT_SIZE] = {};
int32_t sublist_val[DYNLIST_SUBLIST_MAX] = {};
int32_t sublist_len = 0;

const uint16_t quick_none_phrases[] = {836, 469, 4, 2012, 2029, 2022, 2020, 1916, 2093, 1948, 19, 0};
const uint16_t quick_insert_phrases[] = {1482, 0};

namespace {

constexpr int START_SCREEN_FIXED = 7;
constexpr uint16_t start_screen_phrases[START_SCREEN_FIXED] = {1712, 1409, 1612, 1636, 1114, 230, 3088};
constexpr int NETWORK_NODES = 120;
constexpr int BP_LIST_SIZE = 256;    // a Db_getbp list: a count, then the indexes
constexpr int GENERIC_STALE_SECONDS = 10;

// The text of one entry (0-based list position) into out, at most POPUP_TEXT_MAX characters.
using entry_text_func = void (*)(int position, char* out);

void Copy_cut(char* out, const char* text, int width)
{
    if (width < 0) width = 0;
    if (width > POPUP_TEXT_MAX) width = POPUP_TEXT_MAX;
    std::snprintf(out, size_t(POPUP_TEXT_MAX) + 1, "%.*s", width, text ? text : "");
}

void Set_edit_text(const char* text)
{
    std::snprintf(edit_copy.value.text, sizeof edit_copy.value.text, "%s", text);
}

// Position lists: the value of each entry is its position. count is cut at the array.
void Init_positional(int count, int32_t current)
{
    if (count > DYNLIST_ITEMS_MAX) count = DYNLIST_ITEMS_MAX;
    if (count < 0) count = 0;
    dynlist_count = count;
    dynlist_width = global_v_fld->width;
    for (int k = 0; k < count; ++k)
        dynlist_items[k] = k;
    dynlist_selected = current >= 0 && current < count ? current : 0;
}

// Appends one value; false (and nothing written) when the array is full.
bool Append_item(int32_t value)
{
    if (dynlist_count >= DYNLIST_ITEMS_MAX)
        return false;
    dynlist_items[dynlist_count++] = value;
    return true;
}

// The first position (from `from`) whose value equals v, else 0.
int32_t Position_of(int32_t v, int from)
{
    for (int k = from; k < dynlist_count; ++k)
        if (dynlist_items[k] == v)
            return k;
    return 0;
}

// The -3 work of every list: the visible rows from their entry indexes, the selected value
// and text into edit_copy.
void Fill_rows(entry_text_func text_of)
{
    if (dynlist_selected < 0 || dynlist_selected >= dynlist_count)
        return;
    edit_copy.value.value = dynlist_items[dynlist_selected];
    char text[POPUP_TEXT_MAX + 1];
    const int rows = popup_list.visible_count < POPUP_ROWS ? popup_list.visible_count : POPUP_ROWS;
    for (int j = 0; j < rows; ++j) {
        const int idx = popup_list.entry_index[j];
        if (idx < 0 || idx >= dynlist_count) {
            popup_list.entry[j][0] = 0;
            continue;
        }
        text[0] = 0;
        text_of(idx, text);
        Copy_cut(popup_list.entry[j], text, popup_list.width);
    }
    text[0] = 0;
    text_of(dynlist_selected, text);
    char cut[POPUP_TEXT_MAX + 1];
    Copy_cut(cut, text, popup_list.width > 0 ? popup_list.width : dynlist_width);
    Set_edit_text(cut);
}

// Picks entry `position` from a key and, without an open edit, commits it with the text of
// phrase `phrase` cut to the field width.
void Pick_and_commit(int position, uint16_t phrase)
{
    if (position < 0 || position >= dynlist_count)
        return;
    dynlist_selected = position;
    edit_copy.value.value = dynlist_items[position];
    if (edit_mode == EDIT_NONE) {
        char cut[POPUP_TEXT_MAX + 1];
        Copy_cut(cut, Get_phrase(phrase), global_v_fld->width);
        Set_edit_text(cut);
        key_pressed = KEY_ENTER;
    }
}

int32_t Current_value() { return edit_copy.value.value; }

// ---- the phrase sub-list ----

uint16_t Sublist_phrase(int position)
{
    return Get_list_phrase(global_v_fld->object, dynlist_items[position]);
}

void Sublist_text(int position, char* out)
{
    Copy_cut(out, Get_list_text(global_v_fld->object, dynlist_items[position]), POPUP_TEXT_MAX);
}

// ---- board points ----

// Which points the board-point list offers (by the field's parameter).
// The parameter that chooses the board-point list: the field's index parameter b, or its own
// parameter when b is 0.
uint16_t Bp_list_selector() { return global_v_fld->b != 0 ? global_v_fld->b : global_v_fld->pnum; }

// The user point of a user-point line: the line's item, or the selected one on a line that is
// not a list line.
int Bp_list_user_point()
{
    const uint16_t o = global_v_fld->o;
    return o != 0 ? List_item_of(o) : int(cur_dim.index[DIM_MISUC]);
}

void Bp_list_load()
{
    const uint16_t p = Bp_list_selector();
    Append_item(0);  // "Not configured"
    uint8_t list[BP_LIST_SIZE] = {};
    if (p == hvac_mntr_phloss) {
        int n = Db_getval(hvac_num_phase_loss_monitors);
        if (n > dim_table[DIM_AH].count) n = dim_table[DIM_AH].count;
        for (int k = 1; k <= n; ++k)
            Append_item(Db_getval(hvac_mntr_phloss_real_point, k));
        return;
    }
    if (p == hvcl_max_suction_index) {
        // Only the groups that have a suction pressure sensor name one.
        for (int k = 1; k <= 5; ++k)
            if (const int32_t bp = Db_getval(rfsg_sctn_psi, k); bp != 0) Append_item(bp);
        return;
    }
    int type = 2;
    const char* pattern = "";
    if (p == rfct_alarm_override_oi_bpidx) {
        type = 0;
        pattern = "MS";
    } else if (p == rfct_clean_oi_bpidx || p == gsp_oi_bpidx) {
        type = 0;
    } else if (p == 9999) {
        const int t = Db_getval(mis_ucs_point_type, Bp_list_user_point());
        if (t >= 1 && t <= 4) {
            type = t - 1;
        } else {
            if (t == 5) {
                Append_item(1);
                Append_item(2);
            }
            return;
        }
    }
    if (Db_getbp(list, type, nullptr, pattern) != 0)
        return;
    for (int k = 1; k <= list[0]; ++k)
        if (!Append_item(list[k]))
            break;
}

// The point type of the list's rows (the dewpoint sources have none).
int Bp_list_type()
{
    const uint16_t p = Bp_list_selector();
    if (p == rfct_alarm_override_oi_bpidx || p == rfct_clean_oi_bpidx || p == gsp_oi_bpidx)
        return 0;
    if (p == hvac_mntr_phloss)
        return 0;  // the phase-loss monitors are on/off inputs
    if (p == 9999) {
        const int t = Db_getval(mis_ucs_point_type, Bp_list_user_point());
        return t >= 1 && t <= 4 ? t - 1 : -1;
    }
    return 2;
}

void Bp_text(int position, char* out)
{
    if (position == 0) {
        Copy_cut(out, Get_phrase(FPH_Not_configured), POPUP_TEXT_MAX);
        return;
    }
    const int type = Bp_list_type();
    const int32_t v = dynlist_items[position];
    if (type < 0) {
        const uint16_t ph = v == 1 ? FPH_Global_Dewpoint : v == 2 ? FPH_Circuit_Dewpoint : FPH_Error;
        Copy_cut(out, Get_phrase(ph), POPUP_TEXT_MAX);
        return;
    }
    bp_addr a{};
    Bp_from_bpidx(&a, uint8_t(type), uint8_t(v));
    char name[32] = {};
    Bp_name_text(name, uint8_t(type), uint8_t(v));
    if (global_v_fld->width >= 22)
        std::snprintf(out, size_t(POPUP_TEXT_MAX) + 1, "%-6.6s %s", Bp_addr_text(&a), name);
    else
        Copy_cut(out, name, POPUP_TEXT_MAX);
}

// ---- suction-group lists ----

int32_t Current_sg() { return cur_dim.index[DIM_SG] > 0 ? cur_dim.index[DIM_SG] : 1; }

void Sensor_name_text(int32_t bpidx, char* out)
{
    if (bpidx <= 0) {  // a sensor reference without a board point
        Copy_cut(out, Get_phrase(FPH_Not_configured), POPUP_TEXT_MAX);
        return;
    }
    char name[24] = {};
    Db_gets(name, anlg_name, BPINDEX, int(bpidx));
    Copy_cut(out, name, POPUP_TEXT_MAX);
}

// The desuperheat sensors by the position that is their choice: inlet, outlet, suction
// temperature. A sensor without a board point is named by its use with the star mark of a
// point that does not decode.
constexpr uint16_t despht_sensor_phrases[] = {FPH_Desuper_In, FPH_Desuper_Out, FPH_Suction_Temp};

void Despht_text(int position, char* out)
{
    if (dynlist_items[position] != 0) {
        Sensor_name_text(dynlist_items[position], out);
        return;
    }
    char text[2 * POPUP_TEXT_MAX + 4];
    std::snprintf(text, sizeof text, "%s *", Get_phrase(despht_sensor_phrases[position % 3]));
    Copy_cut(out, text, POPUP_TEXT_MAX);
}

void Start_screen_text(int position, char* out)
{
    if (position < START_SCREEN_FIXED) {
        Copy_cut(out, Get_phrase(start_screen_phrases[position]), POPUP_TEXT_MAX);
        return;
    }
    char name[24] = {};
    Db_gets(name, rfsg_name, int(dynlist_items[position]));
    Copy_cut(out, name, POPUP_TEXT_MAX);
}

void Circuit_text(int position, char* out)
{
    Format_circuit_name(out, POPUP_TEXT_MAX + 1, Current_sg(), dynlist_items[position]);
}

// ---- generic devices, directory results, evaporators ----

void Generic_device_text(int position, char* out)
{
    const int32_t v = dynlist_items[position];
    if (v == -1) {
        Copy_cut(out, Get_phrase(FPH_None), POPUP_TEXT_MAX);
    } else if (v == -2) {
        Copy_cut(out, Get_phrase(FPH_Monitoring), POPUP_TEXT_MAX);
    } else {
        char name[24] = {};
        Db_gets(name, octl_generic_devlist_name, int(v));
        Copy_cut(out, name, POPUP_TEXT_MAX);
    }
}

void Dir_result_text(int position, char* out)
{
    if (position == 0) {
        Copy_cut(out, Get_phrase(FPH_None), POPUP_TEXT_MAX);
        return;
    }
    char name[24] = {};
    Db_gets(name, octl_dir_result, position, int(this_uconn));
    Copy_cut(out, name, POPUP_TEXT_MAX);
}

void Evap_text(int position, char* out)
{
    // The entries are the nodes' point indexes: the text shows the address the index stands for.
    const int node = dynlist_items[position];
    bp_addr a{};
    Bp_from_bpidx(&a, 16, uint8_t(node));
    char desc[24] = {};
    Db_gets(desc, octl_description, node, 1);
    if (desc[0] == 0)
        Db_gets(desc, octl_name, BPINDEX, node);
    std::snprintf(out, size_t(POPUP_TEXT_MAX) + 1, "%s - %s", Bp_addr_text(&a), desc);
}

void Select_text(int, char* out) { Copy_cut(out, Get_phrase(FPH_No_Selection_List), POPUP_TEXT_MAX); }

// Sizes the selection dialog's two fields: the first to w1, the second to the larger of w2 and
// the title's length + 2.
void Size_select_dialog(int w1, int w2)
{
    if (dialog_screen == nullptr)
        return;
    const int title = int(std::strlen(selpop_title)) + 2;
    const int second = w2 > title ? w2 : title;
    int seen = 0;
    for (int k = dlg_v_fld_offset; k < SCREEN_FIELD_MAX && seen < 2; ++k) {
        screen_field& f = v_fld[k];
        if (f.width == 0 && f.type == 0 && f.row == 0 && f.column == 0)
            break;
        f.width = uint8_t(seen == 0 ? (w1 > 40 ? 40 : w1) : (second > 40 ? 40 : second));
        ++seen;
    }
}

}  // namespace

// ---- the record ----

// The first row of the screen's body: rows 0 to 2 hold the clock and the title, row 3 the list's
// upper edge.
constexpr int POPUP_FIRST_BODY_ROW = 4;

popup_list_rec* Build_popup_list(popup_list_rec& rec, int a, int b, int c, int e, int f, void (*fill)())
{
    int first_row, last_row, state;
    if (Is_dialog(SCN_99_0005)) {
        state = POPUP_IN_DIALOG;
        first_row = dlg_y + 2;
        last_row = dlg_y + dlg_h - 2;
    } else {
        state = POPUP_LIST;
        // The list keeps below the title (row 2) and its blank row, so that neither the clock
        // nor the title is ever covered; a field above that row keeps the rows from row 1.
        first_row = b < POPUP_FIRST_BODY_ROW ? 1 : POPUP_FIRST_BODY_ROW;
        last_row = fill ? 21 : 22;
    }
    const bool valid = a >= 0 && a < 40 && b >= first_row && b < 23 && last_row >= first_row &&
                       last_row - first_row < POPUP_ROWS && c >= 1 && c <= 40 && e >= 1 && f >= 0 &&
                       f < e;
    if (!valid) {
        rec = {};
        return &rec;
    }
    int first = f + first_row - b;
    if (first < 0) first = 0;
    int last = last_row + f - b;
    if (last > e - 1) last = e - 1;
    rec.state = state;
    rec.left = a + c > 40 ? 40 - c : a;
    rec.top = b + first - f;
    rec.width = c;
    rec.visible_count = last - first + 1;
    rec.selected_row = f - first;
    rec.style = c <= 2 ? 0 : 3;
    rec.capacity = last_row - first_row + 1;
    rec.more_above = first > 0;
    rec.more_below = e - last > 1;
    rec.callback = fill;
    for (int j = 0; j < POPUP_ROWS; ++j) {
        rec.entry_index[j] = j < rec.visible_count ? first + j : 0;
        rec.entry[j][0] = 0;
        rec.help[j][0] = 0;
    }
    return &rec;
}

void Reset_popup_list()
{
    popup_list = popup_list_rec{};
    Clear_popup_row_actions();
    dynlist_in_select_dialog = 0;
}

void Clear_popup_row_actions()
{
    std::memset(popup_list.marks, 0, sizeof popup_list.marks);
    for (int j = 0; j < POPUP_ROWS; ++j) {
        popup_row_actions[j] = nullptr;
        popup_row_args[j] = 0;
    }
}

uint16_t Run_popup_row_action(int32_t row)
{
    if (row < 0 || row >= POPUP_ROWS || popup_list.marks[row] == 0 || popup_row_actions[row] == nullptr)
        return 0;
    return popup_row_actions[row](row);
}

bool Run_selected_row_action()
{
    const int32_t row = popup_list.selected_row;
    if (row < 0 || row >= POPUP_ROWS || popup_list.marks[row] == 0)
        return false;
    edit_key_result = Run_popup_row_action(row);
    return true;
}

int Clicked_popup_row(bool own_row_counts)
{
    const int row = mmi_click_row - popup_list.top;
    if (!goto_popup_row || popup_list.state == POPUP_CLOSED || row < 0 || row >= popup_list.visible_count ||
        row >= POPUP_ROWS)
        return -1;
    if (!own_row_counts && global_v_fld && mmi_click_row == global_v_fld->row) return -1;
    return row;
}

void Run_clicked_row_action(int row)
{
    if (row >= 0 && row < POPUP_ROWS && popup_list.marks[row] != 0 &&
        mmi_click_col == popup_list.left + popup_list.width - 1)
        edit_key_result = Run_popup_row_action(row);
}

int32_t List_editor_open_key(int32_t key, bool clicks)
{
    const bool was_open = edit_mode == EDIT_OPEN;
    if (key == KEY_PLUSMINUS || key == '+' || key == '-') {
        edit_mode = edit_mode == EDIT_NONE ? EDIT_OPEN : EDIT_NONE;
        arrow_keys = arrow_keys ? 0 : 1;
        return edit_mode == EDIT_NONE ? -1 : key;
    }
    if (clicks && (key == KEY_RCLICK_SHIFT || key == KEY_RCLICK_FIELD)) {
        if (was_open)
            return key == KEY_RCLICK_SHIFT ? KEY_UP : KEY_DOWN;
        edit_mode = EDIT_OPEN;
        arrow_keys = 0;
        return key;
    }
    if (!Is_quick_none_key(key) && !Is_quick_insert_key(key) && !was_open)
        return -1;
    return key;
}

int Find_quick_entry(const uint16_t* phrases, int count, const uint16_t* table)
{
    if (phrases == nullptr)
        return -1;
    for (int k = 0; k < count; ++k)
        for (const uint16_t* t = table; *t != 0; ++t)
            if (phrases[k] == *t)
                return k;
    return -1;
}

bool Is_quick_none_key(int32_t key) { return key == '0' || key == 176; }
bool Is_quick_insert_key(int32_t key) { return key == '1' || key == 177; }

// ---- the list callbacks ----

void Sublist_callback(int32_t code)
{
    const uint16_t list = global_v_fld->object;
    if (code == -2) {
        dynlist_count = dynlist_width = dynlist_selected = 0;
        if (list == 0 || Get_list_rec(list) == nullptr)
            return;
        dynlist_width = global_v_fld->width;
        int n = sublist_len;
        if (n > DYNLIST_SUBLIST_MAX) n = DYNLIST_SUBLIST_MAX;
        if (n < 0) n = 0;
        dynlist_count = n;
        for (int k = 0; k < n; ++k) {
            dynlist_items[k] = sublist_val[k];
            if (sublist_val[k] == Current_value())
                dynlist_selected = k;
        }
    } else if (code == -3) {
        Fill_rows(Sublist_text);
    } else if (Is_quick_none_key(code)) {
        for (int k = 0; k < dynlist_count; ++k) {
            const uint16_t ph = Sublist_phrase(k);
            for (const uint16_t* t = quick_none_phrases; ph != 0 && *t != 0; ++t)
                if (*t == ph) {
                    Pick_and_commit(k, ph);
                    return;
                }
        }
    }
}

void Bp_list_callback(int32_t code)
{
    if (code == -2) {
        dynlist_count = 0;
        dynlist_width = global_v_fld->width;
        Bp_list_load();
        dynlist_selected = Position_of(Current_value(), 1);
    } else if (code == -3) {
        Fill_rows(Bp_text);
    } else if (Is_quick_none_key(code)) {
        Pick_and_commit(0, FPH_Not_configured);
    }
}

void Despht_list_callback(int32_t code)
{
    if (code == -2) {
        const int32_t sg = Current_sg();
        dynlist_count = 0;
        dynlist_width = global_v_fld->width;
        // The board point of each sensor, 0 for one without an address.
        Append_item(Db_checkbp(rfsg_despht_in, int(sg)));
        Append_item(Db_checkbp(rfsg_despht_out, int(sg)));
        if (Db_getval(rfsg_mntr_sctn_temp_enabl, int(sg)))
            Append_item(Db_checkbp(rfsg_current_sctn_temp, int(sg)));
        // The value of an entry is its position; the sensor index is only for its text.
        const int32_t v = Current_value();
        dynlist_selected = v >= 0 && v < dynlist_count ? v : 0;
    } else if (code == -3) {
        Fill_rows(Despht_text);
        edit_copy.value.value = dynlist_selected;
    }
}

void Start_screen_list_callback(int32_t code)
{
    if (code == -2) {
        dynlist_count = 0;
        dynlist_width = global_v_fld->width;
        for (int k = 0; k < START_SCREEN_FIXED; ++k)
            Append_item(k);
        // The suction groups of the racks, from the second on in rack order: an entry's
        // position is the start-screen code that names its group.
        for (int32_t code = START_SCREEN_FIRST_GROUP;; ++code) {
            const int group = Start_screen_group(code);
            if (group == 0 || !Append_item(group))
                break;
        }
        const int32_t v = Current_value();
        dynlist_selected = v >= 0 && v < dynlist_count ? v : 0;
    } else if (code == -3) {
        Fill_rows(Start_screen_text);
        edit_copy.value.value = dynlist_selected;
    }
}

void Generic_device_list_callback(int32_t code)
{
    if (code == -2) {
        dynlist_count = 0;
        dynlist_width = global_v_fld->width;
        Append_item(-1);
        if (Db_getval(octl_generic_list_type))
            Append_item(-2);
        int n = Db_getval(octl_generic_list_num);
        if (n > dim_table[DIM_DLIST].count) n = dim_table[DIM_DLIST].count;
        for (int k = 1; k <= n; ++k)
            if (!Append_item(k))
                break;
        const int32_t v = Current_value();
        dynlist_selected = v >= 0 && v < dynlist_count ? v : 0;
    } else if (code == -3) {
        Fill_rows(Generic_device_text);
        edit_copy.value.value = dynlist_selected;
        if (global_v_fld->row < 22)
            popup_list.callback = Generic_device_help;
    }
}

void Generic_device_help()
{
    if (popup_list.state == POPUP_CLOSED)
        return;
    for (int j = 0; j < popup_list.visible_count && j < POPUP_ROWS; ++j) {
        const int idx = popup_list.entry_index[j];
        if (idx == 0 || idx < 0 || idx >= dynlist_count || dynlist_items[idx] < 0) {
            std::snprintf(popup_list.help[j], sizeof popup_list.help[j], " ");
            continue;
        }
        char info[48] = {};
        Db_gets(info, octl_generic_devlist_info, int(dynlist_items[idx]));
        Copy_cut(popup_list.help[j], info, POPUP_TEXT_MAX);
    }
}

void Dir_result_list_callback(int32_t code)
{
    if (code == -2) {
        int n = Db_getval(octl_dir_result_num, int(this_uconn));
        if (n > dim_table[DIM_FILES].count) n = dim_table[DIM_FILES].count;
        Init_positional(n + 1, Current_value());
    } else if (code == -3) {
        Fill_rows(Dir_result_text);
    }
}

void Evap_list_callback(int32_t code)
{
    if (code == -2) {
        dynlist_count = 0;
        dynlist_width = global_v_fld->width;
        for (int node = 1; node <= NETWORK_NODES; ++node) {
            const int fx = Db_getval(octl_generic_file_idx, BPINDEX, node);
            if (fx < 1)
                continue;
            if (Db_getval(octl_generic_category, fx, 1) & 0x3)
                Append_item(node);
        }
        const int32_t v = Current_value();
        dynlist_selected = v >= 0 && v < dynlist_count ? v : 0;
    } else if (code == -3) {
        Fill_rows(Evap_text);
        edit_copy.value.value = dynlist_selected;
    }
}

void Select_list_callback(int32_t code)
{
    if (code == -1) {
        selpop_title[0] = 0;
        Copy_cut(selpop_choice, Get_phrase(FPH_No_Selection_List), POPUP_TEXT_MAX);
        const int w = int(std::strlen(selpop_choice));
        Size_select_dialog(w, w);
        dynlist_count = 1;
        dynlist_items[0] = 1;
        dynlist_selected = 0;
        dynlist_width = w;
    } else if (code == -2) {
        dynlist_count = 1;
        dynlist_items[0] = 1;
        dynlist_selected = 0;
        dynlist_width = int(std::strlen(Get_phrase(FPH_No_Selection_List)));
        if (dynlist_width < 1) dynlist_width = global_v_fld->width;
    } else if (code == -3) {
        Fill_rows(Select_text);
        Copy_cut(selpop_choice, edit_copy.value.text, POPUP_TEXT_MAX);
    }
}

void Circuit_list_callback(int32_t code)
{
    const int32_t sg = Current_sg();
    int n = Db_getval(rfct_num_of_circuits, int(sg));
    if (n > dim_table[DIM_CT].count) n = dim_table[DIM_CT].count;
    if (code == -1 || code == -2) {
        dynlist_count = 0;
        for (int k = 1; k <= n; ++k)
            Append_item(k);
        dynlist_width = 15;
        const int32_t current = code == -1 ? cur_dim.index[DIM_CT] : Current_value();
        dynlist_selected = Position_of(current, 0);
        if (code == -1) {
            Copy_cut(selpop_title, Get_phrase(FPH_Circuit), POPUP_TEXT_MAX);
            Size_select_dialog(15, 15);
            selpop_choice[0] = 0;
            if (dynlist_count > 0)
                Circuit_text(dynlist_selected, selpop_choice);
        }
    } else if (code == -3) {
        Fill_rows(Circuit_text);
        Copy_cut(selpop_choice, edit_copy.value.text, POPUP_TEXT_MAX);
    }
}

// ---- the IP-address edit hook ----

void Ip_address_edit_hook(int32_t code)
{
    char* t = edit_copy.value.text;
    if (code == -1) {
        char form[] = "   .   .   .   ";
        const char* s = t;
        for (int part = 0; part < 4; ++part) {
            int col = 0;
            while (*s >= '0' && *s <= '9') {
                if (col < 3) form[part * 4 + col] = *s;
                ++col;
                ++s;
            }
            if (*s != '.')
                break;
            ++s;
        }
        Set_edit_text(form);
    } else if (code == 1) {
        char out[] = "0              ";  // a zero and 14 blanks
        int n = 0;
        const char* s = t;
        for (int part = 0; part < 4; ++part) {
            char digits[LINE_VALUE_TEXT_SIZE] = {};
            int count = 0;
            for (; *s && *s != '.'; ++s) {
                if (*s < '0' || *s > '9') continue;  // the blanks of the edit form
                if (count == 0 && *s == '0') continue;  // a leading zero
                if (count < 3) digits[count++] = *s;
            }
            if (count == 0) digits[count++] = '0';
            if (part > 0 && n < 15) out[n++] = '.';
            for (int k = 0; k < count && n < 15; ++k) out[n++] = digits[k];
            if (*s == '.') ++s;
        }
        // The address ends after its last digit: blanks left over from the template would make
        // the stored text fail every address check and differ from the address in use.
        out[n] = 0;
        Set_edit_text(out);
    }
}

// ---- the read hook of the generic device values ----

namespace {

constexpr int OBJECT_CLASS = 2;

// Node `node` (its object point index) is a generic device: its slot holds a point of the
// generic-device type.
bool Is_generic_node(int node) { return Db_slot_type(OBJECT_CLASS, node) == NODE_TYPE_GENERIC; }

}  // namespace

int Generic_value_read_hook(param_change_ctx* ctx)
{
    if (ctx == nullptr || ctx->dims == nullptr || !Db_getval(syst_use_get_function))
        return 0;
    const int node = ctx->dims->index[DIM_OCTL];
    const int index = ctx->dims->index[DIM_GPARM];
    if (node < 1 || node > dim_table[DIM_OCTL].count || index < 1 || index > dim_table[DIM_GPARM].count)
        return 0;
    if (!Is_generic_node(node))
        return 0;
    const char access = Device_param_access(Db_getval(octl_generic_file_idx, BPINDEX, node), index);
    if (access != 'R' && access != 'W')
        return 0;
    const int32_t stamp = Db_getval(octl_generic_timestamp, node, index);
    if (Db_getval(syst_current_tot_sec) - stamp <= GENERIC_STALE_SECONDS)
        return 0;
    const uint8_t payload[4] = {2, 1, uint8_t(index >> 8), uint8_t(index & 0xFF)};
    Node_param_write(payload, uint8_t(sizeof payload), uint8_t(1), node - 1, uint8_t(0));
    return 0;
}

// ---- shared work for the list callbacks of other files ----

bool Dynlist_append(int32_t value) { return Append_item(value); }
void Dynlist_fill_rows(void (*text_of)(int position, char* out)) { Fill_rows(text_of); }
void Popup_copy_cut(char* out, const char* text, int width) { Copy_cut(out, text, width); }
void Dynlist_pick_and_commit(int position, uint16_t phrase) { Pick_and_commit(position, phrase); }

uint16_t Open_calpt_screen(int32_t row)
{
    if (row < 0 || row >= POPUP_ROWS)
        return 0;
    const int32_t c = popup_row_args[row];
    if (c < 1 || c > dim_table[DIM_CALPT].count)
        return 0;
    cur_dim.index[DIM_CALPT] = c;
    return SCN_11_0502;
}

// ---- control sensors, humidity sources, lighting relays, control points, device lists ----

namespace {

constexpr int CALC_POINTS = 96;

// Minimum and maximum phrases by the kind a control measures.
enum sensor_kind { KIND_PLAIN, KIND_DEWPOINT, KIND_HUMIDITY, KIND_TEMP };
constexpr uint16_t min_phrase[] = {1811, 1818, 1821, 1830};
constexpr uint16_t max_phrase[] = {1744, 1751, 1755, 1771};

// Where a control's sensors live: count_pnum (0: the dimension's size) elements of the
// point-reference array sensor_pnum, or a name array name_pnum.
struct sensor_source {
    uint16_t method;
    uint8_t kind;
    uint16_t count_pnum;
    uint16_t sensor_pnum;
    uint16_t name_pnum;  // text of a row; 0: the sensor's anlg_name
};

constexpr sensor_source sensor_sources[] = {
    {hvac_cool_cntl_method, KIND_TEMP, hvac_num_zone_sensors, hvac_zone_temp, 0},
    {hvac_heat_cntl_method, KIND_TEMP, hvac_num_zone_sensors, hvac_zone_temp, 0},
    {hvac_calc_dept_use_temp_sens, KIND_TEMP, hvac_num_zone_sensors, hvac_zone_temp, 0},
    {hvac_supp_cntl_method, KIND_TEMP, hvac_num_supp_sensors, hvac_supply_air_snsr, 0},
    {hvac_retn_cntl_method, KIND_TEMP, hvac_num_retn_sensors, hvac_return_air_snsr, 0},
    {hvac_humi_cntl_method, KIND_HUMIDITY, hvac_num_humi_sensors, glob_inside_humidity, 0},
    {hvac_calc_dept_use_humi_sens, KIND_HUMIDITY, hvac_num_humi_sensors, glob_inside_humidity, 0},
    {rfct_humi_calc_method, KIND_HUMIDITY, hvac_num_humi_sensors, glob_inside_humidity, 0},
    {rfct_dept_sensor_to_use, KIND_DEWPOINT, hvac_num_dept_sensors, glob_dewpoint_sensor, 0},
    {rfct_temp_cntl_method, KIND_TEMP, rfct_num_of_sensors_per_circ, rfct_case_temp, 0},
    {rfct_defr_term_method, KIND_TEMP, rfct_num_of_sensors_per_circ, rfct_defr_term, 0},
    {lite_control_sensor, KIND_PLAIN, lite_num_photocells, lite_shared_photo, 0},
    {rfct_leak_monitor, KIND_PLAIN, glob_leak_number_of_detectors, 0, glob_leak_name},
};

// The fixed entries ahead of the sensors, and the source, of the field's parameter.
struct sensor_list_shape {
    const sensor_source* src;
    int fixed;
    uint16_t fixed_phrase[4];
};

sensor_list_shape Sensor_shape()
{
    sensor_list_shape s{};
    const uint16_t p = global_v_fld->pnum;
    for (const sensor_source& src : sensor_sources)
        if (src.method == p)
            s.src = &src;
    const uint8_t kind = s.src ? s.src->kind : uint8_t(KIND_PLAIN);
    if (p == rfct_defr_term_method) {
        s.fixed = 4;
        s.fixed_phrase[0] = FPH_All;
        s.fixed_phrase[1] = FPH_Any;
        s.fixed_phrase[2] = FPH_Average;
        s.fixed_phrase[3] = FPH_One_to_one;
    } else if (p == rfct_leak_monitor) {
        s.fixed = 1;
        s.fixed_phrase[0] = FPH_None;
    } else {
        s.fixed = 3;
        s.fixed_phrase[0] = min_phrase[kind];
        s.fixed_phrase[1] = max_phrase[kind];
        s.fixed_phrase[2] = FPH_Average;
    }
    return s;
}

// The element of the source array for sensor k (1-based) of the control the cursor is on: the
// control's own indexes (air handler, suction group and circuit) and k for the last dimension.
int32_t Source_element(uint16_t pnum, int k)
{
    const int pidx = Db_pidx(pnum);
    if (pidx < 0)
        return 0;
    const pdef_rec& r = pdef[pidx];
    int idx[3] = {1, 1, 1};
    for (int d = 0; d < r.dim_count && d < 3; ++d) {
        const int id = r.dim_ids[d];
        idx[d] = d == r.dim_count - 1 ? k : (cur_dim.index[id] > 0 ? cur_dim.index[id] : 1);
    }
    if (r.dim_count <= 1)
        return Db_getval(pnum, idx[0]);
    if (r.dim_count == 2)
        return Db_getval(pnum, idx[0], idx[1]);
    return Db_getval(pnum, idx[0], idx[1], idx[2]);
}

// Sensors of the control: the count parameter (at the control's indexes) or the size of the
// source's last dimension, never more than that dimension holds.
int Sensor_count(const sensor_source* src)
{
    if (src == nullptr)
        return 0;
    int limit = DYNLIST_ITEMS_MAX;
    const uint16_t array = src->sensor_pnum ? src->sensor_pnum : src->name_pnum;
    if (array != 0) {
        const int pidx = Db_pidx(array);
        if (pidx >= 0 && pdef[pidx].dim_count > 0)
            limit = dim_table[pdef[pidx].dim_ids[pdef[pidx].dim_count - 1]].count;
    }
    int n = limit;
    if (src->count_pnum != 0) {
        const int pidx = Db_pidx(src->count_pnum);
        // The count of the control the cursor is on: its element at the current indexes.
        n = pidx >= 0 && pdef[pidx].dim_count > 0
                ? Source_element(src->count_pnum, cur_dim.index[pdef[pidx].dim_ids[pdef[pidx].dim_count - 1]])
                : Db_getval(src->count_pnum);
    }
    if (n > limit) n = limit;
    return n < 0 ? 0 : n;
}

// Termination input k of the current circuit, as its termination type reads it: the on/off
// inputs of an input termination, the defrost sensors of a sensor termination, else the case
// sensors.
void Term_input_text(int k, char* out)
{
    constexpr int TERM_DEFROST_SENSOR = 0, TERM_ON_OFF_INPUT = 2;
    const int type = int(Source_element(rfct_defr_term_type, cur_dim.index[DIM_CT] > 0 ? cur_dim.index[DIM_CT] : 1));
    if (type == TERM_ON_OFF_INPUT) {
        char name[24] = {};
        Db_gets(name, digi_name, BPINDEX, int(Source_element(rfct_defr_term, k)));
        Copy_cut(out, name, POPUP_TEXT_MAX);
        return;
    }
    Sensor_name_text(Source_element(type == TERM_DEFROST_SENSOR ? rfct_anlg_defr_term : rfct_case_temp, k), out);
}

void Sensor_row_text(int position, char* out)
{
    const sensor_list_shape s = Sensor_shape();
    if (position < s.fixed) {
        Copy_cut(out, Get_phrase(s.fixed_phrase[position]), POPUP_TEXT_MAX);
        return;
    }
    const int k = position - s.fixed + 1;
    if (s.src && s.src->name_pnum) {
        char name[24] = {};
        Db_gets(name, s.src->name_pnum, k);
        Copy_cut(out, name, POPUP_TEXT_MAX);
    } else if (s.src && s.src->method == rfct_defr_term_method) {
        Term_input_text(k, out);
    } else if (s.src && s.src->sensor_pnum) {
        Sensor_name_text(Source_element(s.src->sensor_pnum, k), out);
    } else {
        out[0] = 0;  // a parameter without sensors lists its fixed entries only
    }
}

// Generic parameter (field b) 1: the inside humidity, then the dewpoint sensors; 2: the
// outside humidity and dewpoint sensors the air handler monitors, in the order the stored
// choice is read back (humidity first). Values: the sensor index.
int32_t Current_ah() { return cur_dim.index[DIM_AH] > 0 ? cur_dim.index[DIM_AH] : 1; }

void Humidity_load()
{
    Append_item(0);  // "None"
    if (global_v_fld->b == 2) {
        if (Db_getval(hvdh_mntr_outside_humidity, int(Current_ah())))
            Append_item(Db_getval(hvdh_outside_humidity));
        if (Db_getval(hvdh_mntr_outside_dewpoint, int(Current_ah())))
            Append_item(Db_getval(hvdh_outside_dewpoint));
        return;
    }
    const int sensors = dim_table[DIM_HS].count;
    int humi = Db_getval(hvac_num_humi_sensors);
    int dept = Db_getval(hvac_num_dept_sensors);
    if (humi > sensors) humi = sensors;
    if (dept > sensors) dept = sensors;
    for (int k = 1; k <= humi; ++k)
        Append_item(Db_getval(glob_inside_humidity, k));
    for (int k = 1; k <= dept; ++k)
        Append_item(Db_getval(glob_dewpoint_sensor, k));
}

void Humidity_text(int position, char* out)
{
    if (position == 0)
        Copy_cut(out, Get_phrase(FPH_None), POPUP_TEXT_MAX);
    else
        Sensor_name_text(dynlist_items[position], out);
}

// ---- lighting relays: byte values relay + zone x 8 ----

void Lite_text(int position, char* out)
{
    if (position == 0) {
        Copy_cut(out, Get_phrase(FPH_Not_configured), POPUP_TEXT_MAX);
        return;
    }
    const int32_t v = dynlist_items[position];
    const int zone = v / 8, relay = v % 8;
    char name[24] = {};
    const int type = Db_getval(lite_zone_name_type, zone);
    if (Get_list_phrase(LIS_LIGHTING_ZONE, type) == FPH_User_Def || Get_list_rec(LIS_LIGHTING_ZONE) == nullptr)
        Db_gets(name, lite_zone_edited_name, zone);
    else
        std::snprintf(name, sizeof name, "%s", Get_list_text(LIS_LIGHTING_ZONE, type));
    if (Db_getval(lite_num_of_relays, zone) > 1)
        std::snprintf(out, size_t(POPUP_TEXT_MAX) + 1, "%s %d%c", name, zone, 'a' + relay - 1);
    else
        Copy_cut(out, name, POPUP_TEXT_MAX);
}

// ---- control points of miscellaneous outputs ----

struct ctrl_pt_kind {
    int point_type;   // 0 on/off inputs, 2 sensors
    bool digital;     // calculated points of unit "OI" (else the numeric ones)
};

ctrl_pt_kind Ctrl_pt_kind()
{
    if (global_v_fld->pnum == mis_vo_si_control_point)
        return {2, false};
    return {0, true};
}

// The calculated point a board point of the list's type is bound to, 0 when none.
int Bound_calpt(int point_type, int32_t bpidx)
{
    for (int c = 1; c <= CALC_POINTS; ++c)
        if (Db_getval(dbsy_cal_bp_index, c) == bpidx && bpidx != 0 &&
            (Db_getval(dbsy_cal_node_type, c) == 2) == (point_type == 2))
            return c;
    return 0;
}

void Ctrl_pt_text(int position, char* out)
{
    const ctrl_pt_kind k = Ctrl_pt_kind();
    const int32_t v = dynlist_items[position];
    bp_addr a{};
    if (position == 0) {
        Bp_from_bpidx(&a, uint8_t(k.point_type), 0);
        std::snprintf(out, size_t(POPUP_TEXT_MAX) + 1, "%-6.6s %s", Bp_addr_text(&a), Get_phrase(FPH_Not_configured));
    } else if (v < 0) {
        char label[48] = {};
        Point_label(label, int(-v), 1);
        Copy_cut(out, label, POPUP_TEXT_MAX);
    } else {
        Bp_from_bpidx(&a, uint8_t(k.point_type), uint8_t(v));
        char name[32] = {};
        Bp_name_text(name, uint8_t(k.point_type), uint8_t(v));
        std::snprintf(out, size_t(POPUP_TEXT_MAX) + 1, "%-6.6s %s", Bp_addr_text(&a), name);
    }
}

// Marks the visible rows of calculated points and of bound board points with their action.
void Ctrl_pt_marks()
{
    const ctrl_pt_kind k = Ctrl_pt_kind();
    for (int j = 0; j < popup_list.visible_count && j < POPUP_ROWS; ++j) {
        const int idx = popup_list.entry_index[j];
        popup_list.marks[j] = 0;
        popup_row_actions[j] = nullptr;
        popup_row_args[j] = 0;
        if (idx <= 0 || idx >= dynlist_count)
            continue;
        const int32_t v = dynlist_items[idx];
        const int c = v < 0 ? int(-v) : Bound_calpt(k.point_type, v);
        if (c == 0)
            continue;
        popup_list.marks[j] = '>';
        popup_row_actions[j] = Open_calpt_screen;
        popup_row_args[j] = c;
    }
}

// ---- generic device lists ----

int Current_device_file()
{
    const int node = cur_dim.index[DIM_OCTL];
    return node >= 1 && node <= dim_table[DIM_OCTL].count ? Db_getval(octl_generic_file_idx, BPINDEX, node) : 0;
}

// The value list a generic parameter line offers. The screen's entry function names it per row
// of the parameter list (octl_generic_drop_list_file the description slot,
// octl_generic_drop_list_idx the list number): on a list screen the row of the cursor line; in a
// grid's edit dialog the row of the selected cell's parameter (its 0-based index + 1), where the
// dialog's entry put it.
struct drop_list_ref {
    int slot;
    int list;
};

drop_list_ref Cursor_drop_list()
{
    int row = 0;
    if (Is_grid_edit_dialog()) {
        const grid_rec* g = Get_current_grid();
        const int r = g ? g->selected_row - g->top_row : -1;
        if (r >= 0 && r < GRID_MAX_ROWS) row = g->rows[r].value[1] + 1;
    } else if (global_v_fld) {
        row = List_item_of(global_v_fld->o);
    }
    if (row < 1 || row > dim_table[DIM_GLIST].count) return {0, 0};
    return {int(Db_getval(octl_generic_drop_list_file, row)), int(Db_getval(octl_generic_drop_list_idx, row))};
}

drop_list_ref shown_drop_list{};

void Generic_list_text(int position, char* out)
{
    char text[GENERIC_TEXT_SIZE] = {};
    Device_list_text(text, shown_drop_list.slot, shown_drop_list.list, position,
                     Db_getval(octl_gn_user_enable) != 0);
    Copy_cut(out, text, DEV_LIST_TEXT_LEN);
}

void Generic_bdpt_text(int position, char* out)
{
    if (position == 0) {
        Copy_cut(out, Get_phrase(global_v_fld->pnum == octl_status_overview_val ? FPH_Default : FPH_Not_configured),
                 POPUP_TEXT_MAX);
        return;
    }
    char text[GENERIC_TEXT_SIZE] = {};
    Device_point_name(text, Current_device_file(), position);
    Copy_cut(out, text, GENERIC_POINT_NAME_LEN);
}

}  // namespace

void Sensor_list_callback(int32_t code)
{
    if (code == -2) {
        const sensor_list_shape s = Sensor_shape();
        Init_positional(s.fixed + Sensor_count(s.src), Current_value());
    } else if (code == -3) {
        Fill_rows(Sensor_row_text);
    }
}

void Humidity_list_callback(int32_t code)
{
    if (code == -2) {
        dynlist_count = 0;
        dynlist_width = global_v_fld->width;
        Humidity_load();
        // The value is the position; the sensor indexes serve only the row texts.
        const int32_t v = Current_value();
        dynlist_selected = v >= 0 && v < dynlist_count ? v : 0;
    } else if (code == -3) {
        Fill_rows(Humidity_text);
        edit_copy.value.value = dynlist_selected;
    }
}

void Lite_list_callback(int32_t code)
{
    if (code == -2) {
        dynlist_count = 0;
        dynlist_width = global_v_fld->width;
        Append_item(0);
        int zones = Db_getval(lite_num_of_zones);
        if (zones > dim_table[DIM_LZ].count) zones = dim_table[DIM_LZ].count;
        // A byte holds relay + zone x 8: zones beyond 31 and relays beyond 7 cannot be stored.
        if (zones > 31) zones = 31;
        for (int z = 1; z <= zones; ++z) {
            if (!Lite_zone_on_panel_kind(z, global_v_fld->pnum))
                continue;
            int relays = Db_getval(lite_num_of_relays, z);
            if (relays > 7) relays = 7;
            for (int r = 1; r <= relays; ++r)
                Append_item(r + z * 8);
        }
        dynlist_selected = Position_of(Current_value(), 1);
    } else if (code == -3) {
        Fill_rows(Lite_text);
    } else if (Is_quick_none_key(code)) {
        Pick_and_commit(0, FPH_Not_configured);
    }
}

void Mis_ctrl_pt_list_callback(int32_t code)
{
    if (code == -2) {
        const ctrl_pt_kind k = Ctrl_pt_kind();
        dynlist_count = 0;
        dynlist_width = global_v_fld->width;
        Append_item(0);
        uint8_t list[BP_LIST_SIZE] = {};
        bool full = false;
        if (Db_getbp(list, k.point_type, nullptr, "") == 0)
            for (int j = 1; j <= list[0] && !full; ++j)
                full = !Append_item(list[j]);
        // The list is cut where dynlist_items ends; the calculated points follow while room is left.
        for (int c = 1; c <= CALC_POINTS && !full; ++c) {
            const int units = Db_getval(cal_formula_units, c);
            if (units == 0 || (units == 2) != k.digital)
                continue;
            full = !Append_item(-c);
        }
        dynlist_selected = Position_of(Current_value(), 1);
    } else if (code == -3) {
        Fill_rows(Ctrl_pt_text);
        Ctrl_pt_marks();
    } else if (code == '3' || code == 179) {
        Pick_and_commit(0, FPH_Not_configured);
    }
}

void Generic_param_list_callback(int32_t code)
{
    if (code == -2) {
        shown_drop_list = Cursor_drop_list();
        Init_positional(Device_list_count(shown_drop_list.slot, shown_drop_list.list), Current_value());
    } else if (code == -3) {
        Fill_rows(Generic_list_text);
    }
}

void Generic_bdpt_list_callback(int32_t code)
{
    if (code == -2) {
        Init_positional(1 + Device_point_count(Current_device_file()), Current_value());
    } else if (code == -3) {
        Fill_rows(Generic_bdpt_text);
    }
}
