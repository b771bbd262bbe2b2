// The field editor: keypad keys become a new value for the cursor field, which is handed to
// the field's put function on Enter.
//
// The painter copies the cursor field's value record into `edit_copy` outside an edit; the
// typed editor chosen by the field's type (or the copy's value kind) works on that copy and
// opens the edit on its first accepted key. Enter commits the copy through `Call_puf`; a
// cursor move, Escape, a screen or dialog change drops it through `End_edit_field`.
// The typed editors here are the least forms the core needs: integer and decimal entry of
// digits; the list, text, time, bit-mask and board-point editors take no key yet.
#pragma once

#include <cstdint>

#include "Mmi/dispatch.h"

// Values of `edit_mode`.
inline constexpr int32_t EDIT_NONE = 0;
inline constexpr int32_t EDIT_OPEN = 1;
inline constexpr int32_t EDIT_COMMITTING = 0xFF;  // the put function of a commit is running

// Put function ids the commit treats specially.
inline constexpr uint16_t PUF_RUN_ALWAYS_AAA = 5104;  // 5105-5107 run on Enter without an edit
inline constexpr uint16_t PUF_RUN_ALWAYS_ZZZ = 5108;
inline constexpr uint16_t PUF_SET_SYSTEM_TIME = 5113;  // a clock change does not dirty the database

// The value being edited, laid out as `line_value`; its auxiliary word is the edit hook
// (a dynlist_func told -1 when the painter takes a fresh copy and 1 just before a commit).
struct edit_copy_rec {
    line_value_rec value;
};

extern int32_t edit_mode;          // EDIT_NONE, EDIT_OPEN or EDIT_COMMITTING
extern int32_t arrow_keys;         // 1: arrows move the cursor; 0: a pop-up list takes them
extern edit_copy_rec edit_copy;
extern uint16_t edit_key_result;   // SCN_ id asked for by a pop-up row callback, or 0
extern uint16_t mmicode_key;       // the double-byte code delivered with key 160
extern uint8_t bDbDirty;           // 1: the database changed since the last save
// Column within the field and cells of the character under the typed editor's cursor.
extern int32_t edit_cursor_pos;
extern int32_t edit_cursor_width;

inline constexpr uint16_t KEY_MMICODE = 160;

// Hands one key to the editor of the cursor field (`global_v_fld`). Enter commits an open
// edit, or runs a run-always put function (5105-5107) at once. Returns `edit_key_result`:
// 0, or the screen a pop-up row asked to open.
uint16_t Edit_field_key(uint16_t key);
// Stores `edit_copy` through the cursor field's put function: hook told 1, copy into
// `line_value` (an ST text loses its trailing blanks), edit ended, put function run with
// `edit_mode` 0xFF, `bDbDirty` set unless the put function is Set_system_time.
void Commit_edit_field();
// Marks what the message line shows now as a refused entry, which the next accepted entry
// clears while the line still shows it. A put function that refuses in words of its own calls it.
void Note_refusal_on_line();
// Closes the edit without storing: `edit_mode` 0, arrows back to the cursor, a message kept
// for the edit cleared, the message highlight reset.
void End_edit_field();
// Tells the user, on the message line for 10 seconds, that the entry just committed was not
// taken ("Invalid: not accepted"): the configuration refused it, or the put function refused it
// by a rule of its own.
void Refuse_entry();
// For a put function that holds an entry to the parameter's limits where the database itself
// would take it (the default, which marks an empty element, lies outside them): when value lies
// outside the limits of pnum, says so as a refusal of the database does ("Invalid: Less than
// min. 1") and returns true; else false.
bool Refuse_outside_limits(uint16_t pnum, int32_t value);
