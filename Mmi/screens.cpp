// Screen records, the screen build, the central redraw and dialogs.
//
// The packed lists of a screen are read record by record, each record starting as a copy of
// the one before (the first as a fixed default) and a flag word naming which of its fields
// follow in the data. Every read is checked against the list's size, so a damaged list stops
// the unpacking instead of running past its end. The build unpacks the screen, then the open
// dialog behind it, into `f_fld` and `v_fld`; the redraw performs the pending level once and
// guards itself against the calls that entry functions and message boxes make from inside it.
#include "Mmi/screens.h"

#include <algorithm>
#include <cstring>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/history.h"
#include "network/network.h"
#include "Mmi/access.h"
#include "Mmi/audit.h"
#include "Mmi/grid.h"
#include "Mmi/editor.h"
#include "Mmi/popup_list.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/message_box.h"
#include "Mmi/mmi_task.h"
#include "Mmi/msg_line.h"
#include "Mmi/painter.h"
#include "text/phrases.h"
#include "Mmi/value_format.h"
#include "Mmi/service_screens.h"
#include "kernel/shell.h"
#include "kernel/text_utils.h"
#include "ids/message_phrases.h"
#include "ids/screens.h"
#include "Mmi/screen_lists.h"
#include "Mmi/screen_numbers.h"

const screen_text screen_text_default = {3, 0, 40, 0, 0, 0, 34};
const screen_field screen_field_default = {
    1, 1, 2, 0, 1, 2, 0, 1, 0, 0, 0, 0,
    {NO_NEIGHBOUR, NO_NEIGHBOUR, NO_NEIGHBOUR, NO_NEIGHBOUR}, 0, 0, 0, 0, 0, 0};

const screen_rec* current_screen = nullptr;
uint16_t current_screen_id = SCN_MAIN_MENU;
const screen_rec* previous_screen = nullptr;
screen_rec screen_copy = {};
screen_text f_fld[SCREEN_TEXT_MAX];
screen_field v_fld[SCREEN_FIELD_MAX];
int dlg_f_fld_offset = 0;
int dlg_v_fld_offset = 0;

const screen_rec* dialog_screen = nullptr;
int32_t dialog_offset = 0;
int32_t pending_dialog_snum = 0;
const screen_rec* prev_dialog_screen = nullptr;
int32_t prev_dialog_offset = 0;
int32_t dlg_save_location = -1;
int32_t dlg_x = 0, dlg_y = 0, dlg_w = 0, dlg_h = 0;
uint8_t dlg_grid = 0;

uint8_t refresh_mode = 0;
uint8_t extra_refresh = 0;
int32_t pending_location = 0;
int32_t edit_location = -1;
uint8_t auto_nav_up = 0;
uint8_t disable_enter_functions = 0;
uint16_t screen_access_result = 0;
bool screen_open_to_all = false;
screen_refresh_hook_func screen_refresh_hook = nullptr;
uint16_t keypad_test_screen_id = 0;

namespace {

constexpr int KEY_GROUP_FACTOR = 10000;
constexpr uint16_t GRID_EDIT_FIRST = 1000;
constexpr uint16_t GRID_EDIT_LAST = 1008;
constexpr int32_t AUTH_LEVEL_NO_CHANGE = 5;  // users above this level may not change dialogs

const screen_rec* const* screen_table = nullptr;
int screen_table_count = 0;

bool refreshing = false;
const screen_rec* deferred_dialog = nullptr;
int32_t deferred_dialog_offset = 0;
// Texts and fields of the dialog within the working arrays (0 while none is open).
int dialog_text_count = 0;
int dialog_field_count = 0;

// Reads the packed list of one screen; every read is checked against its end.
struct packed_reader {
    const uint8_t* data;
    int size;
    int pos;
    bool failed;

    uint8_t Byte()
    {
        if (pos >= size) {
            failed = true;
            return 0;
        }
        return data[pos++];
    }
    // One byte 246-255 stands for 9 down to 0; a lower first byte starts a big-endian pair.
    uint16_t Number()
    {
        const uint8_t first = Byte();
        if (first >= 246) return static_cast<uint16_t>(255 - first);
        return static_cast<uint16_t>(first << 8 | Byte());
    }
};

void Log_unpack_error(const screen_rec* screen, const char* what, int done, int count)
{
    PcPrintf("ERROR: Screen %02d_%04d: %s damaged after %d of %d\n", screen->group, screen->number,
             what, done, count);
}

int Key_of(const screen_rec* s) { return s->group * KEY_GROUP_FACTOR + s->number; }

bool Popup_open() { return popup_list.state != POPUP_CLOSED; }

// The lowest row a pop-up list covers is its frame below the last visible entry.
bool Popup_reaches_msg_line()
{
    return Popup_open() && popup_list.top + popup_list.visible_count >= MSG_LINE_ROW;
}

void Place_grid_edit_dialog()
{
    screen_field& f = v_fld[dlg_v_fld_offset];
    const grid_rec& g = *grid_current;
    const int current = std::clamp<int>(g.cell_cursor, 0, std::max(0, g.column_count - 1));
    int column = 1;
    for (int c = 0; c < current && c < 6; ++c) column += g.column_width[c];
    int width = g.column_width[std::min(current, 5)];
    if (g.separator && width > 1) --width;
    f.column = static_cast<uint8_t>(std::min(column, LCD_COLS - 1));
    f.row = static_cast<uint8_t>(std::clamp(Grid_current_screen_row(), 0, LCD_ROWS - 1));
    f.width = static_cast<uint8_t>(std::max(width, 1));
    dlg_x = f.column;
    dlg_y = f.row;
    dlg_w = f.width;
    dlg_h = 1;
    dlg_grid = 1;
}

void Make_dialog_uneditable()
{
    for (int i = 0; i < dialog_field_count; ++i) v_fld[dlg_v_fld_offset + i].e = 0;
    disable_enter_functions = 1;
}

// The fields first .. first + count - 1 whose put function changes something become not
// editable.
void Lock_changing_lines(int first, int count)
{
    for (int i = first; i < first + count; ++i)
        if (Put_reach(v_fld[i].puf, v_fld[i].pnum) == put_reach::changes) v_fld[i].e = 0;
}

// Steps of the build that bring the open dialog into the working arrays.
void Build_dialog()
{
    const screen_rec* dlg = dialog_screen;
    const int texts = Unpack_screen_texts(f_fld + dlg_f_fld_offset,
                                          SCREEN_TEXT_MAX - dlg_f_fld_offset, dlg);
    const int fields = Unpack_screen_fields(v_fld + dlg_v_fld_offset,
                                            SCREEN_FIELD_MAX - dlg_v_fld_offset, dlg);
    if (texts < 0 || fields < 0) {
        // A damaged dialog is not shown; the screen beneath stays usable.
        End_dialog();
        return;
    }
    dialog_text_count = texts;
    dialog_field_count = fields;
    for (int i = 0; i < fields; ++i)
        for (uint8_t& n : v_fld[dlg_v_fld_offset + i].neighbour)
            if (n != NO_NEIGHBOUR) n = static_cast<uint8_t>(n + dlg_v_fld_offset);
    dlg_x = dlg_y = dlg_w = dlg_h = 0;
    Center_dialog();
    screen_copy.text_count = static_cast<uint8_t>(dlg_f_fld_offset + texts);
    screen_copy.field_count = static_cast<uint8_t>(dlg_v_fld_offset + fields);
    screen_copy.attribute = dlg->attribute;
    const int start = std::min(dlg_v_fld_offset + dlg->start_line, SCREEN_FIELD_MAX - 1);
    pending_location = Set_cursor_field(static_cast<uint8_t>(start));
    screen_copy.start_line = static_cast<uint8_t>(pending_location);
    Call_enf(dlg->enf);
    if (dlg->attribute != SCREEN_GENERAL &&
        Db_getval(syst_auth_level, this_uconn) > AUTH_LEVEL_NO_CHANGE) {
        Make_dialog_uneditable();
    } else if (screen_access_result != 0) {
        // A dialog the user may not change, over whatever screen: its changing lines are shown
        // only, as on a screen (the put functions refuse them anyway).
        Lock_changing_lines(dlg_v_fld_offset, fields);
        disable_enter_functions = 1;
    } else {
        disable_enter_functions = 0;
    }
}

}  // namespace

// ---- Screen table ----

int Register_screen_table(const screen_rec* const* table, int count)
{
    if (!table || count <= 0) {
        screen_table = nullptr;
        screen_table_count = 0;
        keypad_test_screen_id = 0;
        return 0;
    }
    screen_table = table;
    screen_table_count = std::min(count, SCN_COUNT);
    keypad_test_screen_id = Get_screen_rec(SCN_KEYPAD_TEST) ? SCN_KEYPAD_TEST : 0;
    if (!current_screen) current_screen = Get_screen_rec(current_screen_id);
    return screen_table_count;
}

const screen_rec* Get_screen_rec(uint16_t id)
{
    if (id < SCN_FIRST || id > SCN_LAST) return nullptr;
    const int index = id - SCN_FIRST;
    if (!screen_table || index >= screen_table_count) return nullptr;
    return screen_table[index];
}

int Find_screen(int key)
{
    // The table is not in key order (a spare id may take any key), so every screen is looked at.
    int above = -1, above_key = 0;
    for (int i = 0; i < screen_table_count; ++i) {
        const screen_rec* s = screen_table[i];
        if (!s) continue;
        const int k = Key_of(s);
        if (k == key) return SCN_FIRST + i;
        if (k > key && (above < 0 || k < above_key)) above = SCN_FIRST + i, above_key = k;
    }
    return above >= 0 ? ~above : ~(SCN_LAST + 1);
}

int Screen_by_key(int key, int dir)
{
    // The nearest key beyond key in the direction, and the outermost key at the other end for
    // the wrap.
    int best = 0, best_key = 0, wrap = 0, wrap_key = 0;
    for (int i = 0; i < screen_table_count; ++i) {
        const screen_rec* s = screen_table[i];
        if (!s) continue;
        const int k = Key_of(s);
        const int id = SCN_FIRST + i;
        if (dir > 0 ? k > key : k < key) {
            if (!best || (dir > 0 ? k < best_key : k > best_key)) best = id, best_key = k;
        }
        if (!wrap || (dir > 0 ? k < wrap_key : k > wrap_key)) wrap = id, wrap_key = k;
    }
    return best ? best : wrap;
}

uint16_t Screen_id_of(const screen_rec* screen)
{
    if (!screen) return 0;
    for (int i = 0; i < screen_table_count; ++i)
        if (screen_table[i] == screen) return static_cast<uint16_t>(SCN_FIRST + i);
    return 0;
}

bool Is_dialog(uint16_t id) { return dialog_screen && Screen_id_of(dialog_screen) == id; }

bool Is_current_screen(int group, int number)
{
    return current_screen != nullptr && current_screen->group == group && current_screen->number == number;
}

bool Is_current_screen(uint16_t id)
{
    if (id < SCN_FIRST || id > SCN_LAST) return false;
    const uint32_t key = screen_number_keys[id - SCN_FIRST];
    return Is_current_screen(int(key / 10000), int(key % 10000));
}

// ---- Unpacking ----

int Unpack_screen_texts(screen_text* out, int capacity, const screen_rec* screen)
{
    if (!out || !screen) return -1;
    const int count = screen->text_count;
    if (count == 0) return 0;
    if (count > capacity || !screen->texts) {
        Log_unpack_error(screen, "texts", 0, count);
        return -1;
    }
    packed_reader r{screen->texts, screen->texts_size, 0, false};
    screen_text t = screen_text_default;
    for (int i = 0; i < count; ++i) {
        const uint8_t flags = r.Byte();
        uint8_t* bytes[6] = {&t.row, &t.column, &t.width, &t.justification, &t.g, &t.zero};
        for (int k = 0; k < 6; ++k)
            if (!(flags & (1u << k))) *bytes[k] = r.Byte();
        if (!(flags & 0x40)) t.phrase = r.Number();
        if (r.failed) {
            Log_unpack_error(screen, "texts", i, count);
            return -1;
        }
        out[i] = t;
    }
    return count;
}

int Unpack_screen_fields(screen_field* out, int capacity, const screen_rec* screen)
{
    if (!out || !screen) return -1;
    const int count = screen->field_count;
    if (count == 0) return 0;
    if (count > capacity || !screen->fields) {
        Log_unpack_error(screen, "fields", 0, count);
        return -1;
    }
    packed_reader r{screen->fields, screen->fields_size, 0, false};
    screen_field f = screen_field_default;
    for (int i = 0; i < count; ++i) {
        uint32_t flags = static_cast<uint32_t>(r.Byte()) << 16;
        flags |= static_cast<uint32_t>(r.Byte()) << 8;
        flags |= r.Byte();
        uint8_t* bytes[6] = {&f.row, &f.column, &f.width, &f.justification, &f.g, &f.type};
        for (int k = 0; k < 6; ++k)
            if (!(flags & (1u << k))) *bytes[k] = r.Byte();
        if (!(flags & (1u << 6))) f.e = f.e ? 0 : 1;
        if (!(flags & (1u << 7))) f.n = f.n ? 0 : 1;
        uint16_t* words[4] = {&f.pnum, &f.b, &f.o, &f.event_flags};
        for (int k = 0; k < 4; ++k)
            if (!(flags & (1u << (8 + k)))) *words[k] = r.Number();
        for (int k = 0; k < 4; ++k)
            if (!(flags & (1u << (12 + k)))) f.neighbour[k] = r.Byte();
        uint16_t* ids[6] = {&f.vif, &f.object, &f.gef, &f.puf, &f.arf, &f.link};
        for (int k = 0; k < 6; ++k)
            if (!(flags & (1u << (16 + k)))) *ids[k] = r.Number();
        if (flags & (1u << 22))
            for (uint8_t& n : f.neighbour) n = NO_NEIGHBOUR;
        if (flags & (1u << 23)) ++f.o;
        if (r.failed) {
            Log_unpack_error(screen, "fields", i, count);
            return -1;
        }
        // A link beyond the screen's own fields would send the cursor outside them.
        for (uint8_t n : f.neighbour) {
            if (n != NO_NEIGHBOUR && n >= count) {
                PcPrintf("ERROR: Screen %02d_%04d: field %d links to field %d of %d\n",
                         screen->group, screen->number, i, n, count);
                return -1;
            }
        }
        out[i] = f;
    }
    return count;
}

// ---- Build and refresh ----

namespace {

// A screen whose start line names a field the cursor never stops at (a label beside its value)
// would leave the cursor where no arrow or digit key reaches a value. The cursor then starts on
// the first field it may stop at that shows and runs no action on landing (so that opening the
// screen changes nothing); with no such field the start line stands.
int Cursor_start_line(int start, int fields)
{
    if (start >= 0 && start < fields && v_fld[start].n != 0)
        return start;
    for (int i = 0; i < fields; ++i) {
        const screen_field& f = v_fld[i];
        if (f.n == 0 || f.arf != 0)
            continue;
        Set_global_v_fld(&v_fld[i]);
        if (Call_vif(f.vif) != 0)
            return i;
    }
    return start;
}

}  // namespace

void Raise_refresh_mode(uint8_t level)
{
    if (refresh_mode < level) refresh_mode = level;
}

namespace {

struct kept_next_page {
    const screen_rec* screen = nullptr;
    uint16_t next_page = 0;
};
kept_next_page kept_next{};

}  // namespace

void Keep_next_page_over_rebuild(uint16_t next_page) { kept_next = {current_screen, next_page}; }

void Build_screen()
{
    if (!current_screen) return;
    const uint8_t level = refresh_mode;
    const screen_rec* scr = current_screen;
    const bool changed = scr != previous_screen;

    grid_loc = -1;
    grid_top = 0;
    if (changed) {
        dlg_save_location = -1;
        mmi_comm_fld_char = 0;
        mmi_comm_run_enter = 1;
        node_request.busy = 0;
        draw_messagebox = 0;
        hidden_key_seq3_pos = 0;
        Gl_putval(Key_of(scr), syst_uconn_vals, this_uconn, 2);
    }

    int texts = Unpack_screen_texts(f_fld, SCREEN_TEXT_MAX, scr);
    int fields = Unpack_screen_fields(v_fld, SCREEN_FIELD_MAX, scr);
    // A damaged screen shows as its title line only rather than half its fields.
    if (texts < 0) texts = 0;
    if (fields < 0) fields = 0;
    screen_copy = *scr;
    screen_copy.text_count = static_cast<uint8_t>(texts);
    screen_copy.field_count = static_cast<uint8_t>(fields);
    dlg_f_fld_offset = texts;
    dlg_v_fld_offset = fields;
    dialog_text_count = 0;
    dialog_field_count = 0;

    if (dialog_screen && (texts + dialog_screen->text_count > SCREEN_TEXT_MAX ||
                          fields + dialog_screen->field_count > SCREEN_FIELD_MAX)) {
        PcPrintf("ERROR: Dialog %02d_%04d does not fit over screen %02d_%04d\n",
                 dialog_screen->group, dialog_screen->number, scr->group, scr->number);
        End_dialog();
    }

    disable_enter_functions = 0;
    screen_access_result = Check_screen_access();
    screen_open_to_all = false;
    std::memcpy(cur_lcd_frame->row_offset, lcd_screen_row_offsets, sizeof(lcd_screen_row_offsets));
    flds_per_page = 0;
    node_request.reread_period = 0;
    screen_refresh_hook = nullptr;

    pending_location = level == REFRESH_REBUILD ? screen_copy.start_line : current_location;
    if (!dialog_screen && dlg_save_location != -1) {
        const int saved = std::clamp<int32_t>(dlg_save_location, 0, SCREEN_FIELD_MAX - 1);
        pending_location = Set_cursor_field(static_cast<uint8_t>(saved));
        dlg_save_location = -1;
    }

    // An entry function may choose another start line (the line of a pending screen, the first
    // circuit of a later page): a rebuild that starts at the start line starts at its choice.
    const uint8_t start_before_entry = screen_copy.start_line;
    Call_enf(screen_copy.enf);
    if (kept_next.screen != nullptr && kept_next.screen == scr && !changed) screen_copy.next_page = kept_next.next_page;
    kept_next = {};
    // The override entries show the present codes of what the entry function listed.
    Fill_override_cells();
    if (level == REFRESH_REBUILD && pending_location == start_before_entry)
        pending_location = screen_copy.start_line;
    if (level == REFRESH_REBUILD && pending_location == screen_copy.start_line)
        pending_location = Cursor_start_line(pending_location, fields);

    if (screen_access_result != 0) {
        // The lines that change something are shown but not edited; those that only choose
        // what is shown, and the open ones, stay as they are (Mmi/access.h).
        Lock_changing_lines(0, fields);
        disable_enter_functions = 1;
    }

    if (dialog_screen) Build_dialog();

    if (changed && auto_nav_up) {
        // The step up chooses the cursor field only: the redraw under way keeps its level (a
        // step that finds no field would otherwise leave the new screen unpainted).
        const uint8_t level = refresh_mode;
        auto_nav_up = 0;
        Set_cursor_field(static_cast<uint8_t>(pending_location));
        Move_cursor(1);
        pending_location = current_location;
        refresh_mode = level;
    }

    previous_screen = scr;
    Update_grid_scroll_bar();
}

void Update_lcd_window()
{
    if (bAmxStyle)
        RepaintLcd();
    else
        UpdateLcdWindow();
}

void Clear_lcd_screen()
{
    if (alt_display_mode || mmi_init_counter < 2) {
        Fill_cells(0, 0, LCD_COLS, LCD_ROWS, 0);
    } else {
        Fill_cells(0, 0, LCD_COLS, 1, 1);
        Fill_cells(0, 1, LCD_COLS, LCD_ROWS - 2, 0);
    }
    if (refresh_mode >= REFRESH_REBUILD) Msg_line_rebuild_clear();
    Paint_msg_line();
}

void Refresh_screen()
{
    if (!current_screen || refreshing) return;
    refreshing = true;

    if (alt_display_mode) {
        service_screens.refresh();
        refreshing = false;
        return;
    }
    if (erase_messagebox) {
        erase_messagebox = 0;
        draw_messagebox = 0;
        Raise_refresh_mode(REFRESH_CLEAR);
    }
    if (refresh_mode < REFRESH_CLEAR && screen_refresh_hook) screen_refresh_hook();
    if (deferred_dialog && !dialog_screen && edit_mode == EDIT_NONE && !Popup_open()) {
        const screen_rec* dlg = deferred_dialog;
        deferred_dialog = nullptr;
        Open_dialog(dlg, deferred_dialog_offset);
    }

    bool cleared = false;
    if (refresh_mode >= REFRESH_CLEAR || Popup_open()) {
        Clear_lcd_screen();
        cleared = true;
        const bool rebuild =
            refresh_mode == REFRESH_REBUILD ||
            (refresh_mode == REFRESH_CLEAR &&
             (edit_mode == EDIT_NONE || popup_list.state == POPUP_CHAR_PICKER));
        if (rebuild) {
            Build_screen();
            const int field_count = screen_copy.field_count;
            const uint8_t at = Place_cursor(static_cast<uint8_t>(
                std::clamp<int32_t>(pending_location, 0, SCREEN_FIELD_MAX - 1)));
            if (at < field_count) {
                Call_arf(v_fld[at].arf);
                const uint8_t type = v_fld[at].type;
                if (edit_location == at && edit_mode == EDIT_NONE &&
                    (type == FT_LI || type == FT_DY || type == FT_BD))
                    Edit_field_key(KEY_PLUSMINUS);
            }
        }
        Paint_static_texts(1);
    }
    edit_location = -1;
    Paint_title_line();

    if (Db_getval(gdf_creation) != 0)
        Message_box(2, nullptr, Get_phrase(MPH_Creating_Description_file), nullptr);

    if (refresh_mode >= REFRESH_EDIT || (refresh_mode == REFRESH_TITLE && screen_copy.u_flag) ||
        Popup_open()) {
        if (edit_mode == EDIT_NONE) popup_list.state = POPUP_CLOSED;
        const bool could_land = current_location < screen_copy.field_count && v_fld[current_location].n != 0;
        // The override entries follow their points' present modes, as the states beside them do.
        Fill_override_cells();
        Paint_fields();
        // A line's get may give up the cursor on its own line (a sensor's value takes keys only
        // while the input is in manual mode): the cursor then moves on to the first line it may
        // stop at, as when the screen opens, so that no key reaches the line given up.
        if (could_land && v_fld[current_location].n == 0 && edit_mode == EDIT_NONE && !dialog_screen) {
            const int at = Cursor_start_line(current_location, screen_copy.field_count);
            if (at != current_location) {
                Set_cursor_field(uint8_t(at));
                Paint_fields();
            }
        }
        Notify_field_reference();
    }
    if (dialog_screen) Paint_static_texts(2);
    if (!cleared && !Popup_reaches_msg_line()) Paint_msg_line();
    if (draw_messagebox) Draw_message_box();
    Update_lcd_window();
    refresh_mode = REFRESH_NONE;

    if (Db_getval(syst_exit_screen) != 0) {
        Leave_screen();
        refresh_mode = REFRESH_REBUILD;
        Db_putval(0, syst_exit_screen);
    }
    if (extra_refresh) {
        refresh_mode = extra_refresh;
        extra_refresh = 0;
        Restart_mmi_tick(1);
    }
    if (msg_line.deferred[0]) Show_deferred_msg();
    refreshing = false;
}

// ---- Dialogs ----

void Open_dialog(const screen_rec* screen, int32_t offset)
{
    End_edit_field();
    Stop_close_dialog_timer();
    Set_dialog(screen, offset);
}

void Set_dialog(const screen_rec* screen, int32_t offset)
{
    if (screen) {
        if (!dialog_screen) dlg_save_location = current_location;
        dialog_screen = prev_dialog_screen = screen;
        dialog_offset = prev_dialog_offset = offset;
    }
    refresh_mode = REFRESH_REBUILD;
}

void Overlay_dialog(const screen_rec* screen, int32_t offset)
{
    if (screen) {
        if (!dialog_screen) dlg_save_location = current_location;
        dialog_screen = screen;
        dialog_offset = offset;
    }
    refresh_mode = REFRESH_REBUILD;
}

void End_dialog()
{
    if (dialog_screen) Call_exf(dialog_screen->exf);
    dialog_screen = nullptr;
    prev_dialog_screen = nullptr;
    dialog_offset = 0;
    prev_dialog_offset = 0;
    dialog_text_count = 0;
    dialog_field_count = 0;
    refresh_mode = REFRESH_REBUILD;
}

void Close_dialog()
{
    End_edit_field();
    if (dialog_screen) End_dialog();
}

void Return_to_previous_dialog()
{
    if (dialog_screen && prev_dialog_screen && prev_dialog_screen != dialog_screen) {
        Call_exf(dialog_screen->exf);
        dialog_screen = prev_dialog_screen;
        dialog_offset = prev_dialog_offset;
        refresh_mode = REFRESH_REBUILD;
        return;
    }
    End_dialog();
}

void Defer_dialog(const screen_rec* screen, int32_t offset)
{
    deferred_dialog = screen;
    deferred_dialog_offset = offset;
}

void Ask_for_dialog(uint16_t id)
{
    const screen_rec* dialog = Get_screen_rec(id);
    if (!dialog) return;
    pending_dialog_snum = int32_t(dialog->group) * KEY_GROUP_FACTOR + dialog->number;
    Defer_dialog(dialog, 0);
}

bool Pending_dialog_reported(int32_t key)
{
    if (key == 0 || key != pending_dialog_snum) return false;
    const int id = Find_screen(key);
    if (id < 0) return false;
    pending_dialog_snum = 0;
    Defer_dialog(Get_screen_rec(uint16_t(id)), 0);
    return true;
}

bool Is_grid_edit_dialog()
{
    return dialog_screen && dialog_screen->group == DIALOG_GROUP &&
           dialog_screen->number >= GRID_EDIT_FIRST && dialog_screen->number <= GRID_EDIT_LAST;
}

void Center_dialog()
{
    if (!dialog_screen) return;
    if (Is_grid_edit_dialog() && grid_current && dialog_field_count > 0) {
        Place_grid_edit_dialog();
        return;
    }
    dlg_grid = 0;
    int w = dlg_x, h = dlg_y;
    for (int i = 0; i < dialog_text_count; ++i) {
        const screen_text& t = f_fld[dlg_f_fld_offset + i];
        w = std::max(w, t.column + t.width);
        h = std::max(h, static_cast<int>(t.row));
    }
    for (int i = 0; i < dialog_field_count; ++i) {
        const screen_field& f = v_fld[dlg_v_fld_offset + i];
        w = std::max(w, f.column + f.width);
        h = std::max(h, static_cast<int>(f.row));
    }
    const int m = dlg_x ? dlg_x + 1 : 0;
    dlg_w = std::min(w - m + 2, LCD_COLS);
    dlg_h = std::min(h + 2 - dlg_y, LCD_ROWS);
    dlg_x = (LCD_COLS - dlg_w) / 2;
    // An offset may move the dialog down, never off the screen.
    const int new_y = std::clamp((LCD_ROWS - dlg_h) / 2 + dialog_offset, 0, LCD_ROWS - dlg_h);
    const int dx = dlg_x - m + 1;
    const int dy = new_y - dlg_y;
    for (int i = 0; i < dialog_text_count; ++i) {
        screen_text& t = f_fld[dlg_f_fld_offset + i];
        t.column = static_cast<uint8_t>(t.column + dx);
        t.row = static_cast<uint8_t>(t.row + dy);
    }
    for (int i = 0; i < dialog_field_count; ++i) {
        screen_field& f = v_fld[dlg_v_fld_offset + i];
        f.column = static_cast<uint8_t>(f.column + dx);
        f.row = static_cast<uint8_t>(f.row + dy);
    }
    dlg_y = new_y;
}

// ---- Text and scroll bar ----

void Justify_text(char* out, const char* text, int j, int width)
{
    if (!out) return;
    const int w = std::clamp(width, 1, LCD_COLS);
    char mark = 0;
    if (j == JUST_COLON_END || j == JUST_COLON) mark = ':';
    if (j == JUST_DOTS || j == JUST_QUERY) mark = '?';
    char copy[LCD_COLS + 1];
    int n = Copy_text(copy, text ? text : "", mark ? w - 1 : w);
    if (n > 0 && copy[n - 1] == ' ') copy[--n] = 0;
    if (n < w) {
        const char fill = j == JUST_DOTS ? '.' : ' ';
        int shift = 0;
        if (j == JUST_CENTRE || j == JUST_BOXED || j == JUST_BOXED2) shift = (w - n) / 2;
        if (j == JUST_RIGHT) shift = w - n;
        std::memset(out, fill, static_cast<size_t>(w));
        std::memcpy(out + shift, copy, static_cast<size_t>(n));
    } else {
        std::memcpy(out, copy, static_cast<size_t>(w));
    }
    out[w] = 0;
    if (!mark) return;
    if ((j == JUST_COLON || j == JUST_QUERY) && n < w)
        out[n] = mark;
    else
        out[w - 1] = mark;
}

void Update_grid_scroll_bar()
{
    grid_scroll_bar_rec bar{};
    if (grid_loc >= 0 && grid_current && grid_current->needs_scrolling) {
        const grid_rec& g = *grid_current;
        bar.enabled = 1;
        bar.minimum = 0;
        bar.maximum = g.total_rows > 0 ? g.total_rows - 1 : 0;
        bar.position = g.selected_row;
        bar.page = 1;
        bar.x = g.width * LCD_CELL_WIDTH;
        bar.y = grid_top * LCD_CELL_HEIGHT;
        bar.width = LCD_CELL_WIDTH - 1;
        bar.height = std::min<int>(g.total_rows, g.visible_rows) * LCD_CELL_HEIGHT;
    }
    GridScrollBar(&bar);
}

bool Keypad_test_screen_current()
{
    return keypad_test_screen_id != 0 && current_screen_id == keypad_test_screen_id;
}
