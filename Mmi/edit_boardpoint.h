// The board-point editor: fields of type BD hold the 16-bit point number of an input or
// output, which the user types as the digits of its address in one of three forms: the I/O
// module form (F2, form 20), the controller form (F3, form 21) and the board form (F4:
// board-channel, or the UWJ form of legacy I/O). The address text grows with every digit and
// the value is the point number of the address typed so far (0 while incomplete or invalid).
// For some parameters the editor offers instead, in a pop-up list, the calculated points whose
// units fit. The form last used is kept in `dbsy_bp_iotyp`.
#pragma once

#include <cstdint>

// Hands one key to the board-point editor of the cursor field (`global_v_fld`), working on
// `edit_copy`. A free slot (65500) takes no key. May set `edit_key_result` through a row
// action of the calculated-point pop-up.
void Edit_board_point(int key);

// Whether the open edit of the cursor field holds typed digits that name no point (an address
// typed only in part, or one that does not exist): committing it would free the field's point.
bool Board_point_entry_incomplete();

// Shows the address-form keys on the message line (kept while editing) with the key of the
// current form highlighted; an unknown form in `dbsy_bp_iotyp` is reset to the board form.
void Show_form_message();

// An empty fill callback: given to the pop-up so that it keeps its help line.
void No_help();
