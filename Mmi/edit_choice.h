// The choice-list editor: fields of type LI, whose value is one entry of a phrase list.
//
// The entries are shown in the pop-up list with the current one on the field's own row; the
// arrow and page keys move the selection, Enter commits it, a sign key or Escape drops it. The
// keys 0 / Delete and 1 / Insert pick the list's "none" or "insert" entry and, without an open
// edit, commit it at once. The sensor-type list offers the fixed types and the configured
// user-defined conversions, named by their own names.
#pragma once

#include <cstdint>

// Hands one key to the choice-list editor of the cursor field (`global_v_fld`), working on
// `edit_copy`. Sets `edit_key_result` when a row action returns a screen.
void Edit_choice_list(int32_t key);

// Fill callback of the sensor-type pop-up: the help text of each visible row (the conversion
// factor of a user-defined conversion).
void Analog_sensor_help();
