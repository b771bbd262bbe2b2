// The least field-editor state: nothing is ever edited until the editor exists, and ending an
// edit only closes it and lets go of the message kept for it.
#include "Mmi/interim/editor_interim.h"

#include "Mmi/msg_line.h"

uint8_t edit_mode = EDIT_NONE;
uint8_t arrow_keys = 1;
edit_copy_rec edit_copy{};
int32_t edit_cursor_pos = 0;
int32_t edit_cursor_width = 1;

void End_edit_field()
{
    edit_mode = EDIT_NONE;
    Msg_line_edit_ended();
}
