// The callback dispatchers, the key dispatch and the click translation.
//
// Each dispatcher maps an object id onto its family table (id minus the family's first id);
// an id outside the family or a hole in the table takes the family's standing answer, so a
// screen naming a missing member still works. The key dispatch follows one fixed order: the
// message box, the keypad test, the function keys, the node-request gate, Home and Esc, then
// the field editor, the key function of the dialog or screen and the navigation.
#include "Mmi/dispatch.h"

#include <climits>
#include <cstring>
#include <utility>

#include "Database/db_access.h"
#include "Database/formats.h"
#include "Database/image.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "Mmi/audit.h"
#include "Mmi/history.h"
#include "Mmi/lcd_setup.h"
#include "kernel/text_utils.h"
#include "network/network.h"
#include "Mmi/grid.h"
#include "Mmi/mmi_task.h"
#include "Mmi/editor.h"
#include "Mmi/popup_list.h"
#include "Mmi/icons.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/message_box.h"
#include "Mmi/msg_line.h"
#include "Mmi/painter.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"
#include "Mmi/screens.h"
#include "Mmi/status_line.h"
#include "Mmi/value_format.h"
#include "Mmi/service_screens.h"
#include "kernel/message.h"
#include "kernel/shell.h"
#include "ids/field_phrases.h"
#include "ids/message_phrases.h"
#include "ids/phrase_lists.h"
#include "ids/screens.h"

line_value_rec line_value;
uint8_t alt_display_mode = 0;
uint8_t back_door_open = 0;
int32_t key_idx_alt = 0;

namespace {
screen_field blank_field;
uint8_t last_test_key = 0;

constexpr uint16_t PNUM_INTERNET_APPLY = 5661;
constexpr uint16_t VIF_AUDIT_BLOT = 4196;
constexpr int WEXO_LANGUAGE_CODE = 121;

template <typename F>
F Member(const F* table, mmi_object_id first, mmi_object_id count, mmi_object_id id)
{
    if (id < first || id >= first + count)
        return nullptr;
    return table[id - first];
}

bool Msgbox_with_callback() { return draw_messagebox && msg_box.key_callback; }

// The key function of the open dialog, else of the screen.
uint8_t Screen_key_function(uint8_t key)
{
    const screen_rec* s = dialog_screen ? dialog_screen : current_screen;
    return s ? Call_kef(s->kef, key) : 0;
}

bool Field_is_graphic(const screen_field* f) { return f->type == FT_IC || f->type == FT_ME; }

// The condition of field f evaluated with f as the served line (conditions of list lines read
// its item offset); the served line is left as it was.
bool Condition_of_field(screen_field& f)
{
    screen_field* const served = global_v_fld;
    Set_global_v_fld(&f);
    const bool applies = Call_vif(f.vif) != 0;
    Set_global_v_fld(served);
    return applies;
}

}  // namespace

screen_field* global_v_fld = &blank_field;
dynlist_func dynlist_callback = nullptr;
uint8_t dynlist_tkn = 5;
uint8_t special_push_stack = 0;
uint8_t reget_audit_val = 0;
uint8_t getting_audit_text = 0;
uint8_t first_entry_into_page = 1;

uint8_t key_pressed = 0;
uint8_t allow_page_down = 0;
uint8_t need_auth = 0;
int32_t goto_location = -1;
uint8_t goto_popup_row = 0;
int32_t mmi_click_row = 0;
int32_t mmi_click_col = 0;

void Reset_line_value()
{
    std::memset(&line_value, 0, sizeof line_value);
    line_value.minimum = INT32_MIN;
    line_value.maximum = INT32_MAX;
}

float Line_value_float()
{
    float f;
    std::memcpy(&f, &line_value.value, sizeof f);
    return f;
}

void Set_line_value_float(float f) { std::memcpy(&line_value.value, &f, sizeof f); }

void Copy_line_value_text(const char* text) { Copy_text(line_value.text, text ? text : "", LINE_VALUE_TEXT_SIZE - 1); }

void Set_line_value_text(const char* text)
{
    line_value.kind = LINE_KIND_TEXT;
    Copy_line_value_text(text);
}

void Set_global_v_fld(screen_field* field) { global_v_fld = field ? field : &blank_field; }

// ---- dispatchers ----

uint8_t Call_vif(mmi_object_id id)
{
    const vif_func f = Member(vif_table, FIRST_VIF, COUNT_VIF, id);
    return f ? f() : 1;
}

int Call_gef(mmi_object_id id)
{
    Reset_line_value();
    screen_field* fld = global_v_fld;
    const gef_func f = Member(gef_table, FIRST_GEF, COUNT_GEF, id);
    if (Field_is_graphic(fld)) {
        line_value.kind = LINE_KIND_GRAPHIC;
        if (f)
            f();
        return f ? 1 : 0;
    }
    line_value.kind = LINE_KIND_TEXT;
    if (fld->justification == JUST_BOXED || fld->justification == JUST_BOXED2)
        text_artwork = fld->justification == JUST_BOXED ? ARTWORK_BOX : ARTWORK_BOX_ROUND;
    if (f)
        f();
    else if (fld->type == FT_ST && fld->object != 0) {
        std::strncpy(line_value.text, Get_phrase(fld->object), LINE_VALUE_TEXT_SIZE - 1);
        line_value.text[LINE_VALUE_TEXT_SIZE - 1] = 0;
    }
    Format_line_value();
    return f ? 1 : 0;
}

int Call_arf(mmi_object_id id)
{
    dynlist_callback = nullptr;
    dynlist_tkn = 5;
    special_push_stack = 0;
    audit_mode = screen_copy.attribute != SCREEN_GENERAL ? 1 : 0;
    const arf_func f = Member(arf_table, FIRST_ARF, COUNT_ARF, id);
    if (!f)
        return 0;
    f();
    if (screen_copy.attribute == SCREEN_GENERAL)
        audit_mode = 0;
    return 1;
}

int Call_enf(mmi_object_id id)
{
    const enf_func f = Member(enf_table, FIRST_ENF, COUNT_ENF, id);
    if (!f)
        return 0;
    f();
    first_entry_into_page = 0;
    return 1;
}

uint8_t Call_kef(mmi_object_id id, uint8_t key)
{
    const kef_func f = Member(kef_table, FIRST_KEF, COUNT_KEF, id);
    return f ? f(key) : 0;
}

int Call_exf(mmi_object_id id)
{
    // Every way out of a screen marks the next entry as a first one, whether or not the
    // screen names an exit function.
    first_entry_into_page = 1;
    const exf_func f = Member(exf_table, FIRST_EXF, COUNT_EXF, id);
    if (!f)
        return 0;
    f();
    return 1;
}

// ---- display language ----

void Show_display_language(uint8_t language, int message_seconds)
{
    sram_language = language;
    db_image[IMG_LANG_ID] = Mmi_lang_index_map(sram_language);
    Reload_device_library();
    Show_msg_line(Get_list_text(LIS_LANGUAGE, sram_language));
    Set_msg_timeout(message_seconds);
    Raise_refresh_mode(REFRESH_CLEAR);
    RelabelForLanguage();
    SendToWexo(WEXO_LANGUAGE_CODE, 0, int(sizeof language), &language);
}

void Fit_language_to_display()
{
    if (!Lcd_draws_language(sram_language)) Show_display_language(0, 3);
}

// ---- key dispatch ----

namespace {

// F11: the desktop cycles the display language, or toggles English and its own language;
// languages the display cannot draw are passed over.
void Next_display_language()
{
    const uint8_t own = Lang_index_map(uint8_t(DisplayLanguageSetting() & 0xFF));
    uint8_t next;
    if (own >= 1 && own <= 7) {
        next = sram_language == 0 && Lcd_draws_language(own) ? own : 0;
    } else {
        next = sram_language;
        do next = uint8_t((next + 1) % 8);
        while (!Lcd_draws_language(next));
    }
    Show_display_language(next, 3);
}

}  // namespace

void Function_key()
{
    if (Screen_key_function(key_pressed))
        return;
    if (key_pressed == KEY_F2 && current_screen_id != SCN_00_0003) {
        End_edit_field();
        Stop_mmi_timer(mmi_timer_close_dlg_id);
        if (!Is_dialog(SCN_99_0002)) {
            Overlay_dialog(Get_screen_rec(SCN_99_0002), -1);
            // A login asked for by a refused change keeps telling why: the dialog's complete
            // rebuild clears the message line, so the reason is shown again once it stands.
            if (need_auth)
                Set_deferred_msg(Get_phrase(MPH_Access_Denied_Improper_auth));
        } else if (prev_dialog_screen && prev_dialog_screen != dialog_screen &&
                   Screen_id_of(prev_dialog_screen) != SCN_99_0000) {
            Set_dialog(prev_dialog_screen, prev_dialog_offset);
        } else {
            End_dialog();
        }
        need_auth = 0;
    } else if (key_pressed == KEY_F1 || key_pressed == KEY_F3) {
        // The help and search dialogs: the key opens its dialog over the screen, and closes it
        // again when it is the one open.
        const uint16_t id = key_pressed == KEY_F1 ? SCN_99_0001 : SCN_99_0003;
        End_edit_field();
        Stop_mmi_timer(mmi_timer_close_dlg_id);
        if (Is_dialog(id))
            End_dialog();
        else
            Overlay_dialog(Get_screen_rec(id), 0);
    } else if (key_pressed == KEY_F11 && UseSession()) {
        Next_display_language();
    }
    if (refresh_mode)
        Refresh_screen();
}

namespace {

// The node-request gate: true when the key may pass while a request is outstanding.
bool Passes_node_request(uint8_t key)
{
    if (dialog_screen || node_request.busy == 0)
        return true;
    bool pass;
    const uint8_t plain = key & 0x7F;
    if (node_request.kind == 1 && edit_mode == EDIT_NONE) {
        const screen_field& cur = v_fld[current_location];
        if (key == KEY_ENTER || key == KEY_LEFT || key == KEY_RIGHT)
            pass = arrow_keys && cur.type == FT_ME;
        else if (key == KEY_GOTO)
            pass = !goto_popup_row && goto_location >= 0 && goto_location < SCREEN_FIELD_MAX &&
                   v_fld[goto_location].type == FT_ME;
        else
            pass = plain <= KEY_PGDN;
    } else {
        pass = allow_page_down != 0;
    }
    allow_page_down = 0;
    return pass;
}

void Other_key(uint8_t key)
{
    uint16_t goto_screen = 0;
    const screen_field& cur = v_fld[current_location];
    bool used = false;
    bool command = false;  // the key is a command on a non-editable line
    if (cur.e == 1 && (mmi_comm_fld_char == 0 || dialog_screen)) {
        const screen_rec* const screen_before = current_screen;
        const screen_rec* const dialog_before = dialog_screen;
        goto_screen = Edit_field_key(key);
        // An Enter whose put has shown another screen or dialog is done: the line the cursor
        // stands on now is that screen's, and the key was never meant for it.
        if (key == KEY_ENTER && (current_screen != screen_before || dialog_screen != dialog_before))
            used = goto_screen == 0;
    } else if (dialog_screen || mmi_comm_run_enter) {
        command = true;
        if (key == KEY_PLUSMINUS || key == '-' || key == '+' || key == KEY_ENTER) {
            const bool pm = key != KEY_ENTER;
            if (screen_access_result == 0) {
                if (pm)
                    Grid_key(-1);
            } else if (screen_access_result == MPH_Access_Denied_Improper_auth && pm) {
                need_auth = 1;
                key_pressed = KEY_F2;
                Function_key();
                used = true;
            } else if (pm) {
                Show_phrase_msg(screen_access_result);
            }
            // Enter tells of a refusal when the line's put is refused (Enter_field): what
            // only shows, or leads to another screen, is not refused.
        }
    }
    if (!Is_dialog(SCN_99_0002)) {
        Stop_mmi_timer(mmi_timer_close_dlg_id);
        Stop_mmi_timer(mmi_timer_enter_nav);
    }
    if (used)
        return;
    if (goto_screen) {
        Go_to_screen(goto_screen);
        End_edit_field();
    } else if (edit_mode == EDIT_NONE && !Screen_key_function(key)) {
        switch (key) {
        case KEY_ENTER:
            // An Enter that the editor took has run the put function already.
            Enter_field(command ? 1 : 0);
            break;
        case KEY_GOTO:
            if (!goto_popup_row) {
                Go_to_clicked_field();
                End_edit_field();
            }
            break;
        default:
            if (!arrow_keys)
                break;
            if (key == KEY_PGUP && !dialog_screen) {
                Change_page(1);
                if (refresh_mode)
                    End_edit_field();
            } else if (key == KEY_PGDN && !dialog_screen) {
                if (current_screen_id == SCN_08_0506)
                    Gl_putval(1, PNUM_INTERNET_APPLY);
                Change_page(3);
                if (refresh_mode)
                    End_edit_field();
            } else if (key >= KEY_LEFT && key <= KEY_DOWN) {
                End_edit_field();
                Move_cursor(key - KEY_LEFT);
            } else if (key == KEY_PAGEBAR_FIRST || key == KEY_PAGEBAR_LAST) {
                End_edit_field();
                Move_cursor(key);
            } else if (key != KEY_SHIFT && key != KEY_PREV && key != KEY_NEXT &&
                       screen_access_result == MPH_Access_Denied_Improper_auth) {
                // Another key on a screen the user may not change asks for the login. Previous
                // and next only ever choose what is shown: where the screen leaves them unused
                // they do nothing for every user, logged in or not.
                need_auth = 1;
                key_pressed = KEY_F2;
                Function_key();
            }
            break;
        }
    }
    if (!dialog_screen && key != KEY_ENTER)
        dlg_save_location = current_location;
}

}  // namespace

void Dispatch_key(uint8_t key)
{
    if (alt_display_mode) {
        service_screens.key(key);
        return;
    }
    key_pressed = key;
    if (Msgbox_with_callback()) {
        // Keys that belong to the alternate sequence must not answer the box.
        if (key_idx_alt != 0)
            return;
        key = msg_box.key_callback(key);
        key_pressed = key;
        if (erase_messagebox)
            Audit_commit();
    }
    Set_global_v_fld(&v_fld[current_location]);
    if (test_process_keys && Keypad_test_key(key)) {
        const bool esc_esc = key == KEY_ESC && last_test_key == KEY_ESC;
        last_test_key = key;
        if (!esc_esc)
            return;
    }
    if (key == 0)
        return;
    if (key == KEY_SHIFT || key == KEY_SHIFTED || key == 255) {
        Paint_msg_line();
        Raise_refresh_mode(REFRESH_TITLE);
    }
    if (edit_mode == EDIT_NONE && (key & 0x7F) < 13) {
        Function_key();
        return;
    }
    if (!Passes_node_request(key))
        return;

    if (key == KEY_HOME && edit_mode == EDIT_NONE) {
        if (current_screen_id != SCN_00_0003 && !Screen_key_function(key))
            Go_home();
    } else if (key == KEY_ESC) {
        if (edit_mode != EDIT_NONE) {
            End_edit_field();
            Raise_refresh_mode(REFRESH_EDIT);
        } else if (!Screen_key_function(key)) {
            Stop_mmi_timer(mmi_timer_close_dlg_id);
            if (!dialog_screen) {
                Leave_screen();
                if (refresh_mode)
                    End_edit_field();
            } else {
                End_edit_field();
                if (prev_dialog_screen && prev_dialog_screen != dialog_screen)
                    Set_dialog(prev_dialog_screen, prev_dialog_offset);
                else
                    End_dialog();
            }
        }
    } else {
        Other_key(key);
    }
    if (Is_dialog(SCN_99_0005) && edit_mode == EDIT_NONE)
        End_dialog();
    if (refresh_mode)
        Refresh_screen();
}

// ---- clicks ----

namespace {

bool Is_right_click(uint8_t key) { return key == KEY_RCLICK || key == KEY_RCLICK_SHIFTED; }

uint8_t Right_click_on_cursor(uint8_t key)
{
    return key == KEY_RCLICK_SHIFTED ? KEY_RCLICK_SHIFT : KEY_RCLICK_FIELD;
}

bool Is_page_phrase(uint16_t phrase)
{
    return phrase == FPH_PG_DN || phrase == FPH_PG_DN_2272 || phrase == FPH_PG_UP;
}

uint8_t Page_phrase_key(uint16_t phrase) { return phrase == FPH_PG_UP ? KEY_PGUP : KEY_PGDN; }

int Field_count()
{
    return screen_copy.field_count <= SCREEN_FIELD_MAX ? screen_copy.field_count : SCREEN_FIELD_MAX;
}

int Text_count()
{
    return screen_copy.text_count <= SCREEN_TEXT_MAX ? screen_copy.text_count : SCREEN_TEXT_MAX;
}

// Rows a field covers: an icon its height, the current grid its shown rows with the header.
int Field_rows(int index, const screen_field& f)
{
    if (f.type == FT_IC || f.type == FT_ME) {
        const icon_rec* icon = Get_icon_rec(f.object);
        return icon && icon->height > 0 ? icon->height : 1;
    }
    if ((f.event_flags & FLD_EVENT_GRID) && grid_current && grid_loc == index)
        return grid_current->visible_rows > 0 ? grid_current->visible_rows : 1;
    return 1;
}

bool Covers(int row, int col, int top, int left, int width, int rows)
{
    return row >= top && row < top + rows && col >= left && col < left + width;
}

// The pop-up list answers for clicks inside its frame; -1 when the click is outside it.
int Popup_click(uint8_t key, int row, int col)
{
    const popup_list_rec& p = popup_list;
    const int bottom = p.top + p.visible_count;  // the row below the list
    if (row < p.top - 1 || row > bottom || col < p.left - 1 || col > p.left + p.width)
        return -1;
    if (p.state == POPUP_CHAR_PICKER)
        return 0;
    if (row == v_fld[current_location].row) {
        if (Is_right_click(key))
            return Right_click_on_cursor(key);
        const int sel = p.selected_row;
        const bool sub_list = sel >= 0 && sel < POPUP_ROWS && p.marks[sel] != 0;
        return col == p.left + p.width - 1 && sub_list ? KEY_RIGHT : KEY_ENTER;
    }
    if (row == p.top - 1)
        return KEY_PGUP;
    if (row == bottom)
        return KEY_PGDN;
    goto_popup_row = 1;
    return KEY_GOTO;
}

// A soft-key label "Fn=" on the message line gives the key of Fn; 0 when none is clicked.
uint8_t Soft_key_click(int col)
{
    char line[MSG_LINE_WIDTH + 1];
    std::memcpy(line, msg_line.text, MSG_LINE_WIDTH);
    line[MSG_LINE_WIDTH] = 0;
    const int len = int(std::strlen(line));
    if (col >= len || line[col] == ' ')
        return 0;
    int start = col;
    while (start > 0 && line[start - 1] != ' ')
        --start;
    if (start + 2 >= len || line[start] != 'F' || line[start + 2] != '=')
        return 0;
    const int n = line[start + 1] - '0';
    if (n < 1 || n > 8)
        return 0;
    return uint8_t(n <= 4 ? n : n + 124);
}

// Searches the fields (of the dialog, when one is open) and then the page texts for the one
// under (row, col). Returns the key, or -1 when nothing answers.
int Field_click(uint8_t key, int row, int col)
{
    const int first = dialog_screen ? dlg_v_fld_offset : 0;
    const int count = Field_count();
    int i = first;
    while (i < count) {
        screen_field& f = v_fld[i];
        if ((f.event_flags & FLD_EVENT_PAGEBAR) && row == f.row && col >= f.column &&
            col < f.column + f.width) {
            End_edit_field();
            if (col == f.column)
                return KEY_PAGEBAR_FIRST;
            if (col == f.column + f.width - 1)
                return KEY_PAGEBAR_LAST;
            return key;
        }
        const int rows = Field_rows(i, f);
        if (!Covers(row, col, f.row, f.column, f.width, rows) || !Condition_of_field(f)) {
            ++i;
            continue;
        }
        if ((f.event_flags & FLD_EVENT_GRID) && Is_right_click(key))
            return KEY_PLUSMINUS;
        if (f.n != 1) {
            if (Is_page_phrase(f.object))
                return Page_phrase_key(f.object);
            if (f.type == FT_IC) {
                // The label beside an icon answers for it: look again a little to the right,
                // from this field on. The column grows each time, so the search ends.
                if (row > f.row)
                    --row;
                col += 3;
                if (col >= LCD_COLS)
                    return -1;
                continue;
            }
            ++i;
            continue;
        }
        if (i == current_location) {
            if (Is_right_click(key))
                return Right_click_on_cursor(key);
            f.event_flags |= FLD_EVENT_CLICK;
            return KEY_ENTER;
        }
        goto_location = i;
        goto_popup_row = 0;
        return KEY_GOTO;
    }
    const int tfirst = dialog_screen ? dlg_f_fld_offset : 0;
    for (int t = tfirst; t < Text_count(); ++t) {
        const screen_text& x = f_fld[t];
        if (Is_page_phrase(x.phrase) && Covers(row, col, x.row, x.column, x.width, 1))
            return Page_phrase_key(x.phrase);
    }
    return -1;
}

}  // namespace

uint8_t Translate_click(uint8_t key)
{
    if (key != KEY_LCLICK && key != KEY_RCLICK && key != KEY_LCLICK_SHIFT && key != KEY_RCLICK_SHIFTED)
        return key;
    const bool right = Is_right_click(key);
    const int row = mmi_click_row, col = mmi_click_col;
    // The shell sets the cell; one outside the LCD answers nothing rather than reading past it.
    if (row < 0 || row >= LCD_ROWS || col < 0 || col >= LCD_COLS)
        return 0;
    if (current_location >= SCREEN_FIELD_MAX)
        return 0;
    const bool popup_open = popup_list.state != POPUP_CLOSED;
    if (popup_open) {
        const int k = Popup_click(key, row, col);
        if (k >= 0)
            return uint8_t(k);
    }
    if (row == MSG_LINE_ROW) {
        const uint8_t k = Soft_key_click(col);
        if (k)
            return k;
    }
    screen_field& cur = v_fld[current_location];
    if (Is_grid_edit_dialog() && !Covers(row, col, cur.row, cur.column, cur.width, 1)) {
        // The click closes the cell's dialog and then acts on what lies under it.
        Post_to_mmi(uint8_t(key & 0x7F));
        return KEY_ESC;
    }
    if (popup_open || edit_mode != EDIT_NONE) {
        if (!right) {
            cur.event_flags |= FLD_EVENT_CLICK;
            return KEY_ENTER;
        }
        return Covers(row, col, cur.row, cur.column, cur.width, 1) ? Right_click_on_cursor(key) : uint8_t(KEY_ESC);
    }
    const int k = Field_click(key, row, col);
    if (k >= 0)
        return uint8_t(k);
    if (row == 0 && !dialog_screen)
        return page_num >= 2 ? KEY_PGUP : KEY_ESC;
    return right ? KEY_ESC : 0;
}

// ---- audit before-images and notifications ----

namespace {

struct saved_context {
    uint8_t language;
    screen_field* field;
    line_value_rec value;
};

saved_context Begin_audit_text()
{
    saved_context s{sram_language, global_v_fld, line_value};
    getting_audit_text = 1;
    for (auto& lang : audit_pending_text)
        for (auto& line : lang) {
            std::memset(line, ' ', AUDIT_LINE_SIZE - 1);
            line[AUDIT_LINE_SIZE - 1] = 0;
        }
    return s;
}

void End_audit_text(const saved_context& s)
{
    line_value = s.value;
    Set_global_v_fld(s.field);
    sram_language = s.language;
    db_image[IMG_LANG_ID] = Mmi_lang_index_map(sram_language);
    getting_audit_text = 0;
}

// Copies text into a line at col, cut at the line's end.
void Put_at(char* line, int col, const char* text, int width)
{
    if (col < 0 || col >= LCD_COLS)
        return;
    for (int k = 0; k < width && col + k < LCD_COLS && text[k]; ++k)
        line[col + k] = text[k];
}

// Which audit languages take part; the others get an empty line 0.
void Languages_taking_part(bool all, bool part[AUDIT_LANGS])
{
    for (int l = 0; l < AUDIT_LANGS; ++l) {
        part[l] = all || l == sram_language || Db_getval(audt_lang_enabl, l + 1) != 0;
        if (!part[l])
            audit_pending_text[l][0][0] = 0;
    }
}

// An edit of the audit languages or of the display language is written in all languages.
bool Audits_all_languages(const screen_field& f)
{
    if (f.pnum == audt_lang_enabl)
        return true;
    return Puf_is(f.puf, &Set_language);
}

// The field's value text, as its get function gives it in the current language.
// The field's condition, evaluated with the field as the served line (conditions of list
// lines read its item offset).
bool Field_applies(screen_field& f)
{
    Set_global_v_fld(&f);
    return Call_vif(f.vif) != 0;
}

const char* Field_text(screen_field& f)
{
    Set_global_v_fld(&f);
    Call_gef(f.gef);
    return line_value.text;
}

struct marker {
    int row;
    int col;
    uint16_t phrase;
};

// The rows of context lines 1-4 (-1 none) and the columns of their markers.
void Context_rows(int field_row, int first_text, int rows[6], int cols[6])
{
    constexpr int MAX_BRACES = 24;
    marker carets[2] = {{-1, 0, 0}, {-1, 0, 0}};
    marker braces[MAX_BRACES];
    int nb = 0;
    for (int t = first_text; t < Text_count(); ++t) {
        const screen_text& x = f_fld[t];
        if (x.phrase == FPH_CARET && x.row < field_row) {
            const marker m{x.row, x.column, x.phrase};
            if (carets[0].row < 0 || m.row < carets[0].row) {
                carets[1] = carets[0];
                carets[0] = m;
            } else if (carets[1].row < 0 || m.row < carets[1].row) {
                carets[1] = m;
            }
        } else if ((x.phrase == FPH_LEFTBRACE || x.phrase == FPH_RIGHTBRACE) && nb < MAX_BRACES) {
            int r = x.row;
            // A "{" in the last column opens the block of the row below it.
            if (x.phrase == FPH_LEFTBRACE && x.column == LCD_COLS - 1) {
                r += x.row == 2 ? 2 : 1;
                if (r == field_row)
                    continue;
            }
            if (r < field_row)
                braces[nb++] = {r, x.column, x.phrase};
        }
    }
    for (int k = 0; k < 2; ++k)
        if (carets[k].row >= 0) {
            rows[1 + k] = carets[k].row;
            cols[1 + k] = carets[k].col;
        }
    // Walk up from the field: nearest first, a "}" after a "{" at the same place.
    auto before = [](const marker& a, const marker& b) {
        if (a.row != b.row) return a.row > b.row;
        if (a.col != b.col) return a.col > b.col;
        return a.phrase == FPH_LEFTBRACE && b.phrase == FPH_RIGHTBRACE;
    };
    for (int a = 1; a < nb; ++a)
        for (int b = a; b > 0 && before(braces[b], braces[b - 1]); --b)
            std::swap(braces[b], braces[b - 1]);
    int closed = 0, found = 0;
    for (int k = 0; k < nb && found < 2; ++k) {
        if (braces[k].phrase == FPH_RIGHTBRACE) {
            ++closed;
        } else if (closed > 0) {
            --closed;
        } else {
            const int line = found == 0 ? 4 : 3;
            rows[line] = braces[k].row;
            cols[line] = braces[k].col;
            ++found;
        }
    }
}

}  // namespace

void Capture_before_image()
{
    const bool other_dialog = dialog_screen && !Is_dialog(SCN_99_0002);
    if (other_dialog)
        audit_mode = 1;
    if (audit_mode == 0)
        return;
    if (audit_mode == 1) {
        if (edit_mode == EDIT_NONE)
            return;
        if (edit_mode == EDIT_COMMITTING)
            edit_mode = EDIT_NONE;
    }
    if (Field_is_graphic(global_v_fld)) {
        audit_mode = 0;
        return;
    }
    const screen_field field = *global_v_fld;
    const int base_row = other_dialog ? int(dlg_y + dialog_offset) : 2;
    const saved_context saved = Begin_audit_text();

    int rows[6] = {base_row, -1, -1, -1, -1, field.row};
    int cols[6] = {0, 0, 0, 0, 0, 0};
    const int first_text = dialog_screen ? dlg_f_fld_offset : 0;
    const int first_field = dialog_screen ? dlg_v_fld_offset : 0;
    Context_rows(field.row, first_text, rows, cols);

    bool part[AUDIT_LANGS];
    Languages_taking_part(Audits_all_languages(field), part);
    for (int l = 0; l < AUDIT_LANGS; ++l) {
        if (!part[l])
            continue;
        sram_language = uint8_t(l);
        for (int line = 0; line < 6; ++line) {
            if (rows[line] < 0)
                continue;
            char* out = audit_pending_text[l][line];
            for (int t = first_text; t < Text_count(); ++t) {
                const screen_text& x = f_fld[t];
                if (x.row != rows[line] || x.phrase <= FPH_RIGHTBRACE || x.column >= LCD_COLS)
                    continue;
                const int width = x.column + x.width > LCD_COLS ? LCD_COLS - x.column : x.width;
                char text[LCD_COLS + 1];
                Justify_text(text, Get_phrase(x.phrase), x.justification, width);
                Put_at(out, x.column, text, width);
            }
            for (int i = first_field; i < Field_count(); ++i) {
                screen_field& f = v_fld[i];
                if (f.row != rows[line] || Field_is_graphic(&f) || !Field_applies(f))
                    continue;
                char fill[LCD_COLS + 1];
                const int width = f.width < LCD_COLS ? f.width : LCD_COLS;
                if (f.vif == VIF_AUDIT_BLOT || (mmi_comm_fld_char != 0 && Field_awaits_node_data(f.pnum))) {
                    std::memset(fill, f.vif == VIF_AUDIT_BLOT ? '-' : char(mmi_comm_fld_char), size_t(width));
                    fill[width] = 0;
                    Put_at(out, f.column, fill, width);
                } else {
                    Put_at(out, f.column, Field_text(f), LCD_COLS);
                }
            }
        }
        for (int line = 1; line <= 4; ++line)
            if (rows[line] >= 0)
                for (int c = 0; c < cols[line] && c < LCD_COLS; ++c)
                    audit_pending_text[l][line][c] = ' ';
    }
    End_audit_text(saved);
}

void Capture_grid_before_image()
{
    if (edit_mode == EDIT_NONE || Field_is_graphic(global_v_fld))
        return;
    audit_mode = 1;
    const screen_field field = *global_v_fld;
    const saved_context saved = Begin_audit_text();
    bool part[AUDIT_LANGS];
    Languages_taking_part(Audits_all_languages(field), part);
    for (int l = 0; l < AUDIT_LANGS; ++l) {
        if (!part[l])
            continue;
        sram_language = uint8_t(l);
        Put_at(audit_pending_text[l][0], 0, audit_alt_name, LCD_COLS);
        char name[AUDIT_LINE_SIZE];
        Device_param_name(audit_alt_fx, audit_alt_pnum, name, sizeof name);
        Put_at(audit_pending_text[l][1], 0, name, LCD_COLS);
        const int first_field = dialog_screen ? dlg_v_fld_offset : 0;
        for (int i = first_field; i < Field_count(); ++i) {
            screen_field& f = v_fld[i];
            if (Field_is_graphic(&f) || !Field_applies(f))
                continue;
            Put_at(audit_pending_text[l][2], f.column, Field_text(f), LCD_COLS);
        }
    }
    End_audit_text(saved);
}

void Post_mmi_refresh(uint16_t screen_id, int unit)
{
    const screen_rec* s = Get_screen_rec(screen_id);
    if (!s)
        return;
    int32_t v = int32_t(unit) * 1000000 + int32_t(s->group) * 10000 + int32_t(s->number);
    if (Db_getval(dbsy_global_mmi_refresh) == v)
        v = -v;
    Db_putval(v, dbsy_global_mmi_refresh);
}

