// The dynamic-list editor of DY fields.
//
// A token other than 5 hands the key to the typed editor it names. A dynamic list keeps its
// selection in `dynlist_selected`; the callback owns the entries and their texts. Inside the
// "F5 Select Dialog" the dialog is sized to the list and the cursor field's row follows the
// selection, so that the selected entry is always the field's row.
#include "Mmi/edit_dynlist.h"

#include "Mmi/dispatch.h"
#include "Mmi/edit_boardpoint.h"
#include "Mmi/edit_choice.h"
#include "Mmi/edit_numeric.h"
#include "Mmi/edit_text.h"
#include "Mmi/editor.h"
#include "Mmi/popup_list.h"
#include "Mmi/screens.h"
#include "ids/screens.h"

namespace {

constexpr uint8_t TOKEN_DYNAMIC_LIST = 5;
constexpr int DIALOG_MAX_ROWS = 22;
constexpr int DIALOG_LIST_FITS = 19;  // entries that fit with the dialog's title and frame

bool In_select_dialog()
{
    return Is_dialog(SCN_99_0005);
}

void Typed_editor(int32_t key)
{
    switch (dynlist_tkn) {
    case FT_LI: Edit_choice_list(key); break;
    case FT_IN: Edit_integer(key); break;
    case FT_FL: Edit_decimal(key); break;
    case FT_BD: Edit_board_point(key); break;
    case FT_TI: Edit_date_time(key); break;
    case FT_DU: Edit_time(key); break;
    case FT_ON: Edit_bitmask(key); break;
    default: Edit_text(uint16_t(key)); break;
    }
}

// The field after the cursor field: the dialog's list starts below it.
screen_field* Field_after_cursor()
{
    screen_field* f = global_v_fld + 1;
    return f >= v_fld && f < v_fld + SCREEN_FIELD_MAX ? f : nullptr;
}

void Enter_dialog_form()
{
    dynlist_in_select_dialog = 1;
    dlg_h = dynlist_count > DIALOG_LIST_FITS ? DIALOG_MAX_ROWS : dynlist_count + 3;
    dlg_y = (24 - dlg_h) / 2;
    if (screen_field* next = Field_after_cursor())
        next->row = uint8_t(dlg_y);
    int row = dlg_y + dynlist_selected + 2;
    if (row > 21) row = 21;
    global_v_fld->row = uint8_t(row);
}

void Set_cursor_row(int row) { global_v_fld->row = uint8_t(row); }

}  // namespace

void Edit_dynlist(int32_t key)
{
    if (dynlist_tkn != TOKEN_DYNAMIC_LIST) {
        Typed_editor(key);
        return;
    }
    if (dynlist_callback == nullptr)
        return;

    const bool was_open = edit_mode == EDIT_OPEN;
    const bool dialog = In_select_dialog();
    key = List_editor_open_key(key, !dialog);
    if (key < 0)
        return;

    if (!was_open || dynlist_selected < 0) {
        Clear_popup_row_actions();
        dynlist_callback(-2);
        if (dynlist_count > DYNLIST_ITEMS_MAX) dynlist_count = DYNLIST_ITEMS_MAX;
        if (dynlist_selected < 0 || dynlist_selected >= dynlist_count) dynlist_selected = 0;
        if (dialog)
            Enter_dialog_form();
        else
            dynlist_in_select_dialog = 0;
    }
    if (dynlist_count < 1) {
        End_edit_field();
        return;
    }

    int32_t& index = dynlist_selected;
    const int last = dynlist_count - 1;
    const int capacity = popup_list.capacity > 0 ? popup_list.capacity : 1;
    const bool form = dynlist_in_select_dialog != 0;
    const int top_row = dlg_y + 2;
    const int bottom_row = dlg_y + dlg_h - 2;
    switch (key) {
    case KEY_PGUP:
        index = index - capacity < 0 ? 0 : index - capacity;
        if (form) {
            if (index == 0)
                Set_cursor_row(top_row);
            else if (dlg_y + index + 2 < global_v_fld->row)
                Set_cursor_row(dlg_y + index + 2);
        }
        break;
    case KEY_PGDN:
        index = index + capacity > last ? last : index + capacity;
        if (form && index == last)
            Set_cursor_row(bottom_row);
        break;
    case KEY_LEFT:
    case KEY_UP:
        if (index <= 0) {
            index = last;
            if (form) Set_cursor_row(bottom_row);
        } else {
            --index;
            if (form && global_v_fld->row > top_row) Set_cursor_row(global_v_fld->row - 1);
        }
        break;
    case KEY_RIGHT:
        if (Run_selected_row_action())
            break;
        [[fallthrough]];
    case KEY_DOWN:
        if (index >= last) {
            index = 0;
            if (form) Set_cursor_row(top_row);
        } else {
            ++index;
            if (form && global_v_fld->row < bottom_row) Set_cursor_row(global_v_fld->row + 1);
        }
        break;
    case KEY_GOTO: {
        const int row = Clicked_popup_row(false);
        if (row < 0)
            break;
        index = popup_list.entry_index[row];
        if (form) Set_cursor_row(mmi_click_row);
        Run_clicked_row_action(row);
        break;
    }
    default:
        key_pressed = uint8_t(key);
        dynlist_callback(key);
        if (key_pressed == KEY_ENTER) {
            Commit_edit_field();
            return;
        }
        if (edit_mode == EDIT_NONE)
            return;  // a quick key that picked nothing leaves the closed field alone
        break;
    }
    if (index < 0 || index > last) index = 0;

    const screen_field& f = *global_v_fld;
    Build_popup_list(popup_list, f.column, f.row, dynlist_width, dynlist_count, index, nullptr);
    if (popup_list.state == POPUP_CLOSED) {
        End_edit_field();
        return;
    }
    dynlist_callback(-3);
    if (popup_list.callback)
        popup_list.callback();
}
