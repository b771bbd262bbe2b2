// The dynamic-list editor: fields of type DY, whose entries a list callback computes at run
// time (board points, devices, files, sensors, a subset of a phrase list).
//
// The field's action function either names another typed editor through `dynlist_tkn`, or
// (token 5) registers the list callback in `dynlist_callback`. The editor asks the callback to
// initialise the list on the first key of an edit, moves the selection on the arrow and page
// keys, rebuilds the pop-up around it after every key and lets the callback refill the visible
// rows and `edit_copy`. Inside the "F5 Select Dialog" the list fills the dialog, whose height
// follows the number of entries.
#pragma once

#include <cstdint>

// Hands one key to the editor of a DY field (`global_v_fld`). May set `edit_key_result`
// through a row action.
void Edit_dynlist(int32_t key);
