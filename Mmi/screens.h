// Screen records, the screen build, the central redraw and dialogs.
//
// A screen is a read-only `screen_rec` whose static texts and fields are packed byte lists
// (each record stored as the differences from the one before). The screen table, registered
// by the compiled screen files, maps every SCN_ id 5616-6304 to its record. `Build_screen`
// unpacks the current screen, and an open dialog (a group 99 screen) behind it, into the
// working arrays `f_fld` (texts) and `v_fld` (fields) and runs their entry functions;
// `Refresh_screen` performs the pending redraw level `refresh_mode`. Dialogs are placed
// centred over the screen (or onto the current grid cell) by `Center_dialog`; `Justify_text`
// fits a text into a field for every painter. The desktop scroll bar beside a grid is driven
// through the shell services.
#pragma once

#include <cstdint>

#include "kernel/ui_effects.h"

inline constexpr uint16_t SCN_FIRST = 5616;
inline constexpr uint16_t SCN_LAST = 6304;
inline constexpr int SCN_COUNT = SCN_LAST - SCN_FIRST + 1;  // 689

inline constexpr int SCREEN_TEXT_MAX = 100;   // texts of a screen and its dialog together
inline constexpr int SCREEN_FIELD_MAX = 250;  // fields of a screen and its dialog together
inline constexpr uint8_t DIALOG_GROUP = 99;
inline constexpr uint8_t NO_NEIGHBOUR = 255;

// Redraw levels of `refresh_mode`: REFRESH_* of kernel/ui_effects.h.

// Screen attribute: access and audit class.
inline constexpr uint8_t SCREEN_GENERAL = 0;
inline constexpr uint8_t SCREEN_SETTINGS = 1;
inline constexpr uint8_t SCREEN_CONFIG = 2;

// Justification codes of texts and fields.
enum : uint8_t {
    JUST_LEFT = 0,        // L
    JUST_CENTRE = 1,      // C
    JUST_RIGHT = 2,       // R
    JUST_BOXED = 3,       // B
    JUST_BOXED2 = 4,      // O
    JUST_COLON_END = 5,   // ;  ":" in the last column
    JUST_DOTS = 6,        // .  dot leader, "?" in the last column
    JUST_COLON = 7,       // :  ":" right after the text
    JUST_QUERY = 8,       // ?  "?" right after the text
};
inline constexpr int JUST_COUNT = 9;

// Field types.
enum : uint8_t {
    FT_ST = 0, FT_FX = 1, FT_IC = 2, FT_ME = 3, FT_LI = 4, FT_DY = 5, FT_IN = 6,
    FT_FL = 7, FT_BD = 8, FT_TI = 9, FT_DU = 10, FT_ON = 11, FT_MASKED = 12,
};

// Run-time event flags of a field.
inline constexpr uint16_t FLD_EVENT_GRID = 0x0001;
inline constexpr uint16_t FLD_EVENT_CLICK = 0x0002;
inline constexpr uint16_t FLD_EVENT_PAGEBAR = 0x0004;

// One screen. `texts_size` and `fields_size` bound the packed lists: unpacking never reads
// beyond them.
struct screen_rec {
    const uint8_t* texts;   // packed static texts; may be null when text_count is 0
    const uint8_t* fields;  // packed fields
    uint8_t start_line;     // field on which the cursor starts
    uint8_t group;
    uint16_t number;        // key: group x 10000 + number
    uint8_t text_count;
    uint8_t field_count;
    uint8_t u_flag;         // non-zero: fields repainted on every one-second refresh
    uint8_t attribute;      // SCREEN_GENERAL, SCREEN_SETTINGS, SCREEN_CONFIG
    const char* title;      // English descriptive title
    uint16_t next_page;     // SCN id of the continuation page (0 none)
    uint16_t enf;           // entry function id (0 none)
    uint16_t kef;           // key function id
    uint16_t exf;           // exit function id
    uint16_t texts_size;    // bytes of the packed texts
    uint16_t fields_size;   // bytes of the packed fields
};

// An unpacked static text.
struct screen_text {
    uint8_t row;
    uint8_t column;
    uint8_t width;
    uint8_t justification;
    uint8_t g;       // 0 normal, 1 inverse
    uint8_t zero;    // always 0
    uint16_t phrase; // 0-3: placeholders, not painted
};

// An unpacked field.
struct screen_field {
    uint8_t row;
    uint8_t column;
    uint8_t width;
    uint8_t justification;
    uint8_t g;
    uint8_t type;        // FT_*
    uint8_t e;           // 0 not editable, 1 editable, 2 shown but not editable
    uint8_t n;           // 1: the cursor may land here
    uint16_t pnum;
    uint16_t b;
    uint16_t o;          // item offset within a list screen
    uint16_t event_flags;
    uint8_t neighbour[4];  // Left, Up, Right, Down (NO_NEIGHBOUR none)
    uint16_t vif;
    uint16_t object;
    uint16_t gef;
    uint16_t puf;
    uint16_t arf;
    uint16_t link;
};

// The defaults the first packed record is built on.
extern const screen_text screen_text_default;
extern const screen_field screen_field_default;

// ---- Screen table ----

// Registers the screen table: table[i] is the record of screen id 5616 + i (null: none).
// count above 689 is cut to 689; a null table or count 0 removes the table. The table must
// outlive its use. Returns the number of entries taken.
int Register_screen_table(const screen_rec* const* table, int count);
// The record of a screen id; null outside 5616-6304 or when the table holds none.
const screen_rec* Get_screen_rec(uint16_t id);
// The id of the screen whose group x 10000 + number equals key; else the complement
// (-(id + 1)) of the id of the screen with the smallest key above it, or of 6305 when no key is
// above it. Ids are not in key order: walk screens by key with Screen_by_key.
int Find_screen(int key);
// The id of the screen with the nearest key above key (dir > 0) or below it (dir < 0),
// wrapping to the smallest or the greatest key; 0 when the table is empty.
int Screen_by_key(int key, int dir);
// The id of a screen record of the table; 0 for a record that is not in it.
uint16_t Screen_id_of(const screen_rec* screen);
// Whether the open dialog is screen id.
bool Is_dialog(uint16_t id);
// Whether the current screen is screen group/number; whether it is the screen of that id.
bool Is_current_screen(int group, int number);
bool Is_current_screen(uint16_t id);

// ---- Unpacking ----

// Unpacks the screen's static texts into out (room for capacity records). Returns the count
// unpacked, or -1 when the packed list ends early or the count exceeds capacity (an error
// line is logged; out holds what was unpacked before).
int Unpack_screen_texts(screen_text* out, int capacity, const screen_rec* screen);
// As Unpack_screen_texts, for the fields.
int Unpack_screen_fields(screen_field* out, int capacity, const screen_rec* screen);

// ---- Working state ----

extern const screen_rec* current_screen;
extern uint16_t current_screen_id;   // 5616 at start
extern const screen_rec* previous_screen;
// The copy made by each build; counts, start line and attribute include an open dialog.
extern screen_rec screen_copy;
extern screen_text f_fld[SCREEN_TEXT_MAX];
extern screen_field v_fld[SCREEN_FIELD_MAX];
extern int dlg_f_fld_offset;  // first dialog text in f_fld
extern int dlg_v_fld_offset;  // first dialog field in v_fld

extern const screen_rec* dialog_screen;   // the open dialog, null when none
extern int32_t dialog_offset;
extern const screen_rec* prev_dialog_screen;
extern int32_t prev_dialog_offset;
extern int32_t dlg_save_location;         // -1 none
extern int32_t dlg_x, dlg_y, dlg_w, dlg_h;
extern uint8_t dlg_grid;

extern uint8_t refresh_mode;
extern uint8_t extra_refresh;
extern int32_t pending_location;
extern int32_t edit_location;     // -1 none
extern uint8_t auto_nav_up;
extern uint8_t disable_enter_functions;
// The access result of the current screen: 0, or the phrase id that refuses it.
extern uint16_t screen_access_result;
// Set by the entry function of a screen whose own rule lets every user change it, one not
// logged in included (the manual defrost while the site allows it); cleared by every build.
extern bool screen_open_to_all;
// Set by entry functions; called by every redraw below level 4.
using screen_refresh_hook_func = void (*)();
extern screen_refresh_hook_func screen_refresh_hook;

// Raises `refresh_mode` to at least level.
void Raise_refresh_mode(uint8_t level);

// A put function that chose the shown screen's next page and also changed which lines show gets
// the screen rebuilt, which would take the screen's own next page again: the choice is kept for
// that rebuild of the same screen (applied after its entry function) and dropped by any other.
void Keep_next_page_over_rebuild(uint16_t next_page);

// ---- Build and refresh ----

// Makes the current screen and the open dialog the working state (called by Refresh_screen).
void Build_screen();
// Performs the pending redraw and sets `refresh_mode` to 0. Does nothing while no screen is
// current; a call from inside a running refresh returns at once.
void Refresh_screen();
// Pushes the drawn frame to the LCD window.
void Update_lcd_window();
// Blanks the LCD screen (all of it in the alternate display mode or before the second start
// of the user-interface task; else the title in colour 1 and rows 1-22); at level 5 also
// clears the message line; redraws the message line.
void Clear_lcd_screen();

// ---- Dialogs ----

// Ends any field edit, stops the close-dialog timer, then Set_dialog.
void Open_dialog(const screen_rec* screen, int32_t offset);
// Opens screen as the dialog (null: only asks for a rebuild); refresh_mode := 5.
void Set_dialog(const screen_rec* screen, int32_t offset);
// As Set_dialog, keeping the dialog to return to.
void Overlay_dialog(const screen_rec* screen, int32_t offset);
// Runs the open dialog's exit function and closes it; refresh_mode := 5.
void End_dialog();
// Ends the field edit and closes the open dialog (nothing more without one). Also the put
// member of the dialogs' close lines.
void Close_dialog();
// Closes a dialog shown with Overlay_dialog and shows again the dialog it covered (its exit
// function runs); without a covered dialog, End_dialog.
void Return_to_previous_dialog();
// Asks the next redraw that finds no dialog, no edit and no pop-up list to open screen.
void Defer_dialog(const screen_rec* screen, int32_t offset);
// The key (group x 10000 + number) of the dialog a put function asked for and whose report
// by the unit (syst_pending_dialog_snum) is still awaited; 0 none.
extern int32_t pending_dialog_snum;
// Asks for dialog id: it opens at the next redraw that allows it (Defer_dialog, offset 0), and
// pending_dialog_snum := its key. Nothing when id names no screen.
void Ask_for_dialog(uint16_t id);
// The unit reports key: when it is the awaited dialog's key, pending_dialog_snum := 0 and that
// dialog opens again at the next redraw that allows it (offset 0). Returns whether it did.
bool Pending_dialog_reported(int32_t key);
// True while the open dialog is one of the grid-edit dialogs (group 99, numbers 1000-1008).
bool Is_grid_edit_dialog();
// Places the open dialog's texts and fields (centred, or on the current grid cell).
void Center_dialog();

// ---- Text and scroll bar ----

// Fits text into out (at least width + 1 bytes; width is clamped to 1-40) by justification
// j (0-8, others as 0). out is NUL-terminated at the width.
void Justify_text(char* out, const char* text, int j, int width);
// Shows, sizes and places the desktop scroll bar beside the current grid, or hides it.
void Update_grid_scroll_bar();

// ---- The keypad test screen (group 7, number 104) ----

// The keypad test screen's id (0: none); set from the table, a test may set it.
extern uint16_t keypad_test_screen_id;
// True when the keypad test screen is the current screen.
bool Keypad_test_screen_current();
