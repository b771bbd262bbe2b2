// The callback dispatchers of the user interface, the key dispatch and the click translation.
//
// Screens name their behaviour by object id; Call_vif ... Call_exf turn an id into a call of
// the member of its family (one table per family, indexed by id minus the family's first id)
// and do the common work around it: the served field `global_v_fld`, the value record
// `line_value`, the audit before-image and commit, the point-limit message. Ids outside a
// family are tolerated: a missing condition applies, a missing get function leaves the reset
// value, any other missing member does nothing. Dispatch_key routes each keypad key to the
// message box, the keypad test, the field editor, the key function of the screen or dialog,
// and the screen navigation; Translate_click turns mouse clicks into keys first.
#pragma once

#include <cstdint>

#include "Mmi/moi.h"

struct screen_field;  // Mmi/screens.h

// ---- the value record of the line being served ----

inline constexpr uint32_t LINE_KIND_TEXT = 0;
inline constexpr uint32_t LINE_KIND_INT = 0x100;
inline constexpr uint32_t LINE_KIND_FLOAT = 0x200;
inline constexpr uint32_t LINE_KIND_GRAPHIC = 0x300;  // icon and menu-icon fields: no formatting
inline constexpr int LINE_VALUE_TEXT_SIZE = 44;        // at most 40 characters are shown

struct line_value_rec {
    uint32_t kind;
    int32_t minimum;       // the limits an editor enforces
    int32_t maximum;
    int32_t value;         // `line_value_num`; the bits of a float for LINE_KIND_FLOAT
    uintptr_t auxiliary;   // dynamic-list callback or edit hook; wide enough for a pointer
    char text[LINE_VALUE_TEXT_SIZE];  // `line_value_text`, NUL-terminated
};

extern line_value_rec line_value;

// Value 0, minimum INT32_MIN, maximum INT32_MAX, auxiliary 0, empty text, kind 0.
void Reset_line_value();
// The value read as a float (kind 0x200) and stored as one.
float Line_value_float();
void Set_line_value_float(float f);
// The value's text: the line holds LINE_VALUE_TEXT_SIZE - 1 bytes, more than the 40 cells a row
// shows, so a longer text (a name or a record line of another module's size) is cut there on
// purpose, never between the two bytes of a character. Copy_ leaves the kind as it is; Set_
// also makes the value a text.
void Copy_line_value_text(const char* text);
void Set_line_value_text(const char* text);

// ---- the families ----

using vif_func = uint8_t (*)();        // condition: non-zero when the line applies
using gef_func = void (*)();           // get: fills line_value
using puf_func = void (*)();           // put: takes line_value
using arf_func = void (*)();           // action: the cursor landed on the field
using enf_func = void (*)();           // entry: the screen or dialog was unpacked
using kef_func = uint8_t (*)(uint8_t); // key: non-zero when the key was used
using exf_func = void (*)();           // exit: the screen or dialog is being left

// The family tables (generated from Mmi/callbacks.tsv), COUNT_xxx members each.
extern const vif_func vif_table[COUNT_VIF];
extern const gef_func gef_table[COUNT_GEF];
extern const puf_func puf_table[COUNT_PUF];
extern const arf_func arf_table[COUNT_ARF];
extern const enf_func enf_table[COUNT_ENF];
extern const kef_func kef_table[COUNT_KEF];

// Whether a field's get or put id names the member fn (an id outside its family names none).
inline bool Gef_is(uint16_t id, gef_func fn)
{
    return id >= FIRST_GEF && id < FIRST_GEF + COUNT_GEF && gef_table[id - FIRST_GEF] == fn;
}
inline bool Puf_is(uint16_t id, puf_func fn)
{
    return id >= FIRST_PUF && id < FIRST_PUF + COUNT_PUF && puf_table[id - FIRST_PUF] == fn;
}
extern const exf_func exf_table[COUNT_EXF];

// ---- context of the members ----

// The field being served. Never null: points at a blank field while none is served.
extern screen_field* global_v_fld;
// Points global_v_fld at field, or back at the blank field when field is null.
void Set_global_v_fld(screen_field* field);

// A dynamic-list callback takes a code (-1 dialog set-up, -2 initialise, -3 fill, or a key).
using dynlist_func = void (*)(int32_t code);
extern dynlist_func dynlist_callback;   // of the cursor field; none before each action function
extern uint8_t dynlist_tkn;             // 5: a dynamic list; 4-11: the typed editor to use
extern uint8_t special_push_stack;      // Enter on this menu item pushes the menu screen
extern uint8_t reget_audit_val;         // the audit reads the value again after a put
extern uint8_t getting_audit_text;      // get functions run once per audit language
extern uint8_t first_entry_into_page;   // 1 while a screen is being left, 0 after an entry

// ---- key dispatch state ----

extern uint8_t key_pressed;       // the key being dispatched
extern uint8_t allow_page_down;   // one key may pass a running node request
extern uint8_t need_auth;         // the login was asked for by a key
extern int32_t goto_location;     // field that a click targets
extern uint8_t goto_popup_row;    // a click targets a pop-up row instead
extern int32_t mmi_click_row;     // cell of the last click (set by the shell)
extern int32_t mmi_click_col;

// Keypad codes the dispatch knows by number.
enum : uint8_t {
    KEY_F1 = 1, KEY_F2 = 2, KEY_F11 = 11,
    KEY_PREV = 13, KEY_NEXT = 14, KEY_HOME = 15, KEY_ESC = 16, KEY_PGUP = 17, KEY_PGDN = 18,
    KEY_PLUSMINUS = 20, KEY_ENTER = 21, KEY_LEFT = 22, KEY_UP = 23, KEY_RIGHT = 24, KEY_DOWN = 25,
    KEY_GOTO = 27, KEY_RCLICK_SHIFT = 28, KEY_RCLICK_FIELD = 29,
    KEY_LCLICK = 30, KEY_RCLICK = 31, KEY_SHIFT = 127, KEY_SHIFTED = 128,
    KEY_PAGEBAR_FIRST = 150, KEY_PAGEBAR_LAST = 152,
    KEY_LCLICK_SHIFT = 158, KEY_RCLICK_SHIFTED = 159,
};

// ---- dispatchers ----

// The condition's byte; 1 for any id outside 3534-4580 (0 included): the line applies.
uint8_t Call_vif(mmi_object_id id);
// Resets line_value, sets its kind by the served field's type, calls the member, fills in the
// object phrase of an ST field without get function, then formats the value for the field.
// 1 for an id in 4581-5098, else 0 (the reset and the formatting still happen).
int Call_gef(mmi_object_id id);
// Before-image, `reget_audit_val` := 1, the member, the audit commit (unless a message box with
// key callback is up) and the point-limit message. 1 in 5099-5513, else 0 and nothing done;
// also 0 when the access check refuses the member for the served line (Mmi/access.h): the
// refusal is shown and the member is not called.
int Call_puf(mmi_object_id id);
// Resets the action context (`dynlist_callback`, `dynlist_tkn` 5, `special_push_stack`,
// `audit_mode` by the screen's attribute) and calls the member. 1 in 6597-6737, else 0.
int Call_arf(mmi_object_id id);
// Calls the entry member, then `first_entry_into_page` := 0. 1 in 6738-7028, else 0.
int Call_enf(mmi_object_id id);
// The key member's byte in 7029-7073, else 0 (the key falls through to the navigation).
uint8_t Call_kef(mmi_object_id id, uint8_t key);
// `first_entry_into_page` := 1 for every id, then the exit member: 1 in 7074-7092, else 0.
int Call_exf(mmi_object_id id);

// ---- display language ----

// Shows the user interface in language 0-7: the phrases, the device library's texts, the
// shell's menus and the session window follow; the message line names the language for
// message_seconds. Stores nothing.
void Show_display_language(uint8_t language, int message_seconds);
// After the display style changed: a language the display cannot draw gives way to English.
void Fit_language_to_display();

// ---- key and click dispatch ----

// Routes one key (after the click translation) to the message box, the keypad test, the field
// editor, the key function of the dialog or screen, or the navigation; redraws when asked.
void Dispatch_key(uint8_t key);
// The function keys 1-12 (plain and shifted, in key_pressed) while no field is edited.
void Function_key();
// Mouse keys 30, 31, 158, 159 at (mmi_click_row, mmi_click_col) become keypad keys (0: none);
// every other key passes unchanged.
uint8_t Translate_click(uint8_t key);

// ---- audit before-images and notifications ----

// Fills lines 0-5 of the pending audit text in each audit language before a put function.
void Capture_before_image();
// The before-image of a grid-edit dialog.
void Capture_grid_before_image();
// Tells the other units which screen is shown (dbsy_global_mmi_refresh).
void Post_mmi_refresh(uint16_t screen_id, int unit);
// Sends the current screen to the field-reference editor while live tracking is on.
void Notify_field_reference();

// Alternate display mode (the developer's service display): 0 while the normal screens show.
extern uint8_t alt_display_mode;
// The hidden sequence that opens the service screens was completed (menu conditions read it).
extern uint8_t back_door_open;
// Position within the alternate key sequence; non-zero while the sequence is under way.
extern int32_t key_idx_alt;
