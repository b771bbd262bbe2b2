// The field editor's shared state, in the least form the screen engine needs until the
// field editor exists: the edit mode, the arrow-key flag, the edit copy with its hook, the
// typed editor's cursor and the end of an edit. The field-editor issue replaces this file.
#pragma once

#include <cstdint>

#include "Mmi/dispatch.h"

constexpr uint8_t EDIT_NONE = 0;
constexpr uint8_t EDIT_OPEN = 1;
constexpr uint8_t EDIT_COMMITTING = 0xFF;

// A copy of the cursor field's value record; its auxiliary word may carry the edit hook of a
// dynamic list (a dynlist_func, called with -1 after every paint of the field).
struct edit_copy_rec {
    line_value_rec value;
};

extern uint8_t edit_mode;
extern uint8_t arrow_keys;
extern edit_copy_rec edit_copy;
// Column within the field and cells of the character under the typed editor's cursor.
extern int32_t edit_cursor_pos;
extern int32_t edit_cursor_width;

// Ends a field edit: edit_mode := 0, and a message kept while editing is cleared.
void End_edit_field();
