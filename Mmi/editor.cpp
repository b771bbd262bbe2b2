// The field editor core: the dispatch of a key to the typed editor of the cursor field, the
// commit through the field's put function and the end of an edit.
//
// The typed editors live beside it (Mmi/edit_numeric.h, Mmi/edit_boardpoint.h,
// Mmi/edit_text.h and the list editors); fields that are not edited by their type go to the
// integer, decimal or text editor by the value kind of `edit_copy`.
#include "Mmi/editor.h"

#include <cstdio>
#include <cstring>

#include "Mmi/edit_boardpoint.h"
#include "Mmi/edit_choice.h"
#include "Mmi/edit_dynlist.h"
#include "Mmi/edit_numeric.h"
#include "Mmi/edit_text.h"
#include "Mmi/msg_line.h"
#include "Mmi/screens.h"

int32_t edit_mode = EDIT_NONE;
int32_t arrow_keys = 1;
edit_copy_rec edit_copy{};
uint16_t edit_key_result = 0;
uint16_t mmicode_key = 0;
uint8_t bDbDirty = 0;
int32_t edit_cursor_pos = 0;
int32_t edit_cursor_width = 1;

namespace {

uint32_t Value_kind() { return (edit_copy.value.kind & 0xFFFF) & 0xFF00; }

void Edit_by_kind(uint16_t key, bool masked)
{
    switch (Value_kind()) {
    case LINE_KIND_INT:
        Edit_integer(key);
        break;
    case LINE_KIND_FLOAT:
        Edit_decimal(key);
        break;
    default:  // text editor
        Edit_text_key(key, masked);
        break;
    }
}

void Trim_trailing_blanks(char* text)
{
    size_t n = strnlen(text, LINE_VALUE_TEXT_SIZE - 1);
    text[n] = 0;
    while (n > 0 && text[n - 1] == ' ')
        text[--n] = 0;
}

}  // namespace

uint16_t Edit_field_key(uint16_t key)
{
    edit_key_result = 0;
    Raise_refresh_mode(REFRESH_EDIT);
    const screen_field& f = *global_v_fld;
    if (key == KEY_ENTER) {
        if (edit_mode != EDIT_NONE)
            Commit_edit_field();
        else if (f.puf > PUF_RUN_ALWAYS_AAA && f.puf < PUF_RUN_ALWAYS_ZZZ)
            Call_puf(f.puf);
    } else {
        if (key == KEY_MMICODE)
            key = mmicode_key;
        switch (f.type) {
        case FT_LI:  // choice list
            Edit_choice_list(key);
            break;
        case FT_DY:  // dynamic list
            Edit_dynlist(key);
            break;
        case FT_BD:  // board point
            Edit_board_point(key);
            break;
        case FT_TI:  // date and time
            Edit_date_time(key);
            break;
        case FT_DU:  // duration
            Edit_time(key);
            break;
        case FT_ON:  // bit mask
            Edit_bitmask(key);
            break;
        case FT_MASKED:
            Edit_by_kind(key, true);
            break;
        default:
            Edit_by_kind(key, false);
            break;
        }
    }
    if (edit_mode == EDIT_NONE)
        End_edit_field();
    return edit_key_result;
}

void Commit_edit_field()
{
    if (edit_copy.value.auxiliary != 0)
        reinterpret_cast<dynlist_func>(edit_copy.value.auxiliary)(1);
    line_value = edit_copy.value;
    line_value.text[LINE_VALUE_TEXT_SIZE - 1] = 0;
    if (global_v_fld->type == FT_ST)
        Trim_trailing_blanks(line_value.text);
    const uint16_t puf = global_v_fld->puf;
    End_edit_field();
    edit_mode = EDIT_COMMITTING;
    Call_puf(puf);
    edit_mode = EDIT_NONE;
    if (puf != PUF_SET_SYSTEM_TIME)
        bDbDirty = 1;
}

void End_edit_field()
{
    edit_mode = EDIT_NONE;
    arrow_keys = 1;
    Msg_line_edit_ended();
    Reset_msg_highlight();
}
