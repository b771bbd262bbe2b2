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

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/interim/audit_interim.h"
#include "Mmi/interim/dispatch_needs_interim.h"
#include "Mmi/interim/editor_interim.h"
#include "Mmi/interim/node_link_interim.h"
#include "Mmi/message_box.h"
#include "Mmi/msg_line.h"
#include "Mmi/painter.h"
#include "Mmi/phrases.h"
#include "Mmi/screens.h"
#include "Mmi/status_line.h"
#include "Mmi/value_format.h"

line_value_rec line_value;

namespace {
screen_field blank_field;
uint8_t last_test_key = 0;

constexpr uint16_t SCN_VIEW_ACCESS_PORTAL = 5618;
constexpr uint16_t SCN_INTERNET_CONFIG = 6128;
constexpr uint16_t SCN_F2_AUTH_DIALOG = 6278;
constexpr uint16_t SCN_LOCAL_MENU_DIALOG = 6276;
constexpr uint16_t SCN_F5_SELECT_DIALOG = 6281;
constexpr uint16_t PHRASE_ANALOG_LIMIT = 3389;  // then 3390 digital, 3391 external devices
constexpr uint16_t PNUM_INTERNET_APPLY = 5661;

template <typename F>
F Member(const F* table, mmi_object_id first, mmi_object_id count, mmi_object_id id)
{
    if (id < first || id >= first + count)
        return nullptr;
    return table[id - first];
}

bool Msgbox_with_callback() { return draw_messagebox && msg_box.key_callback; }

bool Is_dialog(uint16_t id) { return dialog_screen && Screen_id_of(dialog_screen) == id; }

// The key function of the open dialog, else of the screen.
uint8_t Screen_key_function(uint8_t key)
{
    const screen_rec* s = dialog_screen ? dialog_screen : current_screen;
    return s ? Call_kef(s->kef, key) : 0;
}

bool Field_is_graphic(const screen_field* f) { return f->type == FT_IC || f->type == FT_ME; }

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

int Call_puf(mmi_object_id id)
{
    const puf_func f = Member(puf_table, FIRST_PUF, COUNT_PUF, id);
    if (!f)
        return 0;
    if (!Is_grid_edit_dialog())
        Capture_before_image();
    reget_audit_val = 1;
    f();
    if (!Msgbox_with_callback())
        Audit_commit();
    const int32_t err = Db_getval(erro_bp_alloc);
    if (err != 0) {
        const int32_t kind = err / 10000;
        if (kind >= 0 && kind <= 2)
            Message_box(-1, Upgrade_errors_key, Get_phrase(uint16_t(PHRASE_ANALOG_LIMIT + kind)), nullptr);
        Db_putval(0, erro_bp_alloc);
    }
    return 1;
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
    const exf_func f = Member(exf_table, FIRST_EXF, COUNT_EXF, id);
    if (!f)
        return 0;
    first_entry_into_page = 1;
    f();
    return 1;
}

// ---- key dispatch ----

void Function_key()
{
    if (Screen_key_function(key_pressed))
        return;
    if (key_pressed == KEY_F2 && current_screen_id != SCN_VIEW_ACCESS_PORTAL) {
        End_edit_field();
        if (!Is_dialog(SCN_F2_AUTH_DIALOG)) {
            Overlay_dialog(Get_screen_rec(SCN_F2_AUTH_DIALOG), -1);
        } else if (prev_dialog_screen && prev_dialog_screen != dialog_screen &&
                   Screen_id_of(prev_dialog_screen) != SCN_LOCAL_MENU_DIALOG) {
            Set_dialog(prev_dialog_screen, prev_dialog_offset);
        } else {
            End_dialog();
        }
        need_auth = 0;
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
    if (cur.e == 1 && (mmi_comm_fld_char == 0 || dialog_screen)) {
        goto_screen = Edit_field_key(key);
    } else if (dialog_screen || mmi_comm_run_enter) {
        if (key == KEY_PLUSMINUS || key == '-' || key == '+' || key == KEY_ENTER) {
            const bool pm = key != KEY_ENTER;
            if (screen_access_result == 0) {
                if (pm)
                    Grid_key(-1);
            } else if (screen_access_result == PHRASE_ACCESS_DENIED && pm) {
                need_auth = 1;
                key_pressed = KEY_F2;
                Function_key();
                used = true;
            } else {
                Show_phrase_msg(screen_access_result);
            }
        }
    }
    if (used)
        return;
    if (goto_screen) {
        Go_to_screen(goto_screen);
        End_edit_field();
    } else if (edit_mode == EDIT_NONE && !Screen_key_function(key)) {
        switch (key) {
        case KEY_ENTER:
            Enter_field(1);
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
                if (current_screen_id == SCN_INTERNET_CONFIG)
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
            } else if (key != KEY_SHIFT && screen_access_result == PHRASE_ACCESS_DENIED) {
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
        Alt_key(key);
        return;
    }
    key_pressed = key;
    if (Msgbox_with_callback()) {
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
        if (current_screen_id != SCN_VIEW_ACCESS_PORTAL && !Screen_key_function(key))
            Go_home();
    } else if (key == KEY_ESC) {
        if (edit_mode != EDIT_NONE) {
            End_edit_field();
            Raise_refresh_mode(REFRESH_EDIT);
        } else if (!Screen_key_function(key)) {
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
    if (Is_dialog(SCN_F5_SELECT_DIALOG) && edit_mode == EDIT_NONE)
        End_dialog();
    if (refresh_mode)
        Refresh_screen();
}

// ---- clicks ----

uint8_t Translate_click(uint8_t key)
{
    if (key != KEY_LCLICK && key != KEY_RCLICK && key != KEY_LCLICK_SHIFT && key != KEY_RCLICK_SHIFTED)
        return key;
    const bool right = key == KEY_RCLICK || key == KEY_RCLICK_SHIFTED;
    const bool shifted = key >= KEY_SHIFTED;
    const int row = mmi_click_row, col = mmi_click_col;
    if (row < 0 || row > 23 || col < 0 || col > 39)
        return 0;
    if (edit_mode != EDIT_NONE) {
        if (!right) {
            v_fld[current_location].event_flags |= FLD_EVENT_CLICK;
            return KEY_ENTER;
        }
        const screen_field& c = v_fld[current_location];
        const bool on = row == c.row && col >= c.column && col < c.column + c.width;
        return on ? (shifted ? KEY_RCLICK_SHIFT : KEY_RCLICK_FIELD) : KEY_ESC;
    }
    const int first = dialog_screen ? dlg_v_fld_offset : 0;
    const int count = screen_copy.field_count <= SCREEN_FIELD_MAX ? screen_copy.field_count : SCREEN_FIELD_MAX;
    for (int i = first; i < count; ++i) {
        screen_field& f = v_fld[i];
        if (row != f.row || col < f.column || col >= f.column + f.width)
            continue;
        if (!Call_vif(f.vif))
            continue;
        if (f.n != 1) {
            if (f.object == 2271 || f.object == 2272)
                return KEY_PGDN;
            if (f.object == 2273)
                return KEY_PGUP;
            continue;
        }
        if (i == current_location) {
            if (right)
                return shifted ? KEY_RCLICK_SHIFT : KEY_RCLICK_FIELD;
            f.event_flags |= FLD_EVENT_CLICK;
            return KEY_ENTER;
        }
        goto_location = i;
        goto_popup_row = 0;
        return KEY_GOTO;
    }
    if (row == 0 && !dialog_screen)
        return page_num >= 2 ? KEY_PGUP : KEY_ESC;
    return right ? KEY_ESC : 0;
}

// ---- audit before-images and notifications ----

void Capture_before_image()
{
    if (dialog_screen && !Is_dialog(SCN_F2_AUTH_DIALOG))
        audit_mode = 1;
    if (audit_mode == 1 && edit_mode == EDIT_COMMITTING)
        edit_mode = EDIT_NONE;
    if (Field_is_graphic(global_v_fld))
        audit_mode = 0;
}

void Capture_grid_before_image()
{
    if (!Field_is_graphic(global_v_fld))
        audit_mode = 1;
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

void Notify_field_reference() {}
