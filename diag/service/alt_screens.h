// The alternate service screens: developer and service screens that the user-interface task
// draws on the LCD in place of the menu screens while the alternate display is on.
//
// The model: a table of twelve screens (`AltScreenTable`, index 0 = no screen), each with a
// list of items (labels, menu entries, value fields) and the operations draw, key, click,
// enter and exit. Keys reach `Alt_key`, which handles Home and Esc itself and gives every other
// key to the current screen's key operation (through `key_pressed`), then redraws with
// `Alt_refresh`. Mouse clicks are turned into keys first by `Alt_translate_click`. Screens
// write their text with `AltScreenPrintAt` (diag/service/alt_text.h).
//
// The mode is opened and closed by a hidden key sequence (shifted Home and the five digits of
// the daily code or of the stored service code, matched by the user-interface task), by
// `Toggle_alt_mode` and by `Cancel_alt_mode`.
//
// Table slots and their owners (each slot is filled by one install function, so the two
// files that fill the table never touch the same lines):
//   1 main menu                        this file's .cpp
//   2-5 Browse/Watch param and lists   diag/service/param_screens.*
//   6-7 Browse screen, Screen list     diag/service/screen_browser.*
//   8 Watch, 9 Character Set, 10 Clear, 11 View Output
//                                      the views' screens: each defines its install function
//                                      declared below (Alt_install_watch_menu_screen, ...).
//
// Everything runs on the loop thread inside the user-interface task; no locks.
#pragma once

#include <cstdint>

#include "Mmi/dispatch.h"

// ---- Keypad codes the screens use (besides those of Mmi/dispatch.h and Mmi/mmi_task.h) ----
enum : uint8_t {
    ALT_KEY_HOME = 15, ALT_KEY_ESC = 16, ALT_KEY_PGUP = 17, ALT_KEY_PGDN = 18,
    ALT_KEY_PLUSMINUS = 20, ALT_KEY_ENTER = 21, ALT_KEY_LEFT = 22, ALT_KEY_UP = 23,
    ALT_KEY_RIGHT = 24, ALT_KEY_DOWN = 25, ALT_KEY_BACKSPACE = 26, ALT_KEY_GOTO = 27,
    ALT_KEY_PREV = 28, ALT_KEY_NEXT = 29, ALT_KEY_CLICK_LEFT = 30, ALT_KEY_CLICK_RIGHT = 31,
    ALT_KEY_SHIFT_CLICK_LEFT = 158, ALT_KEY_SHIFT_CLICK_RIGHT = 159, ALT_KEY_SHIFT_HOME = 143,
    ALT_KEY_DELETE = 176,
};

// Item kinds.
enum : uint8_t { ALT_ITEM_LABEL = 0, ALT_ITEM_MENU = 1, ALT_ITEM_FIELD = 2 };
inline constexpr uint8_t ALT_NO_ITEM = 255;   // a neighbour that does not exist

// Neighbour slots of an item, by the key that follows them.
enum : uint8_t { ALT_NB_LEFT = 0, ALT_NB_UP = 1, ALT_NB_RIGHT = 2, ALT_NB_DOWN = 3 };

using alt_item_draw_fn = void (*)(int screen, int item);
using alt_screen_fn = void (*)();

// One item of a screen.
struct alt_item_rec {
    int8_t code;          // menu entry: the screen it opens (> 0); other items: < 0 names it; label 0
    uint8_t kind;         // ALT_ITEM_LABEL, ALT_ITEM_MENU or ALT_ITEM_FIELD (screens may change it)
    uint8_t row, col, width;
    alt_item_draw_fn draw;  // may be null
    const char* text;     // the text of a label or menu entry (null for a number)
    int32_t* number;      // the integer a number field shows (null for a text)
    int32_t extra;        // field width or phrase number, by draw operation
    uint8_t next[4];      // item selected by Left, Up, Right, Down; ALT_NO_ITEM = none
};

// One screen of the table.
struct alt_screen_rec {
    uint8_t item_count;   // items the draw, navigation and click operations consider
    uint8_t selected;     // the item selected when the screen was last left
    alt_item_rec* items;
    alt_screen_fn draw;   // null: nothing is drawn
    alt_screen_fn key;    // reads key_pressed; null: keys are ignored
    alt_screen_fn click;  // reads/sets alt_click_key; null: the generic translation applies
    alt_screen_fn enter;  // after the screen became current
    alt_screen_fn exit;   // before another screen becomes current
};

inline constexpr int ALT_SCREEN_COUNT = 12;
enum : uint8_t {
    ALT_SCREEN_NONE = 0, ALT_SCREEN_MAIN = 1, ALT_SCREEN_BROWSE_PARAM = 2, ALT_SCREEN_BROWSE_LIST = 3,
    ALT_SCREEN_WATCH_PARAM = 4, ALT_SCREEN_WATCH_LIST = 5, ALT_SCREEN_BROWSE_SCREEN = 6,
    ALT_SCREEN_SCREEN_LIST = 7, ALT_SCREEN_WATCH_MENU = 8, ALT_SCREEN_CHARSET = 9,
    ALT_SCREEN_CLEAR = 10, ALT_SCREEN_VIEW_OUTPUT = 11,
};
// The screen table. Filled on first use (Alt_screens_ready); index 0 stays empty.
extern alt_screen_rec AltScreenTable[ALT_SCREEN_COUNT];
// Fills every slot of the table through its install function, once; later calls do nothing.
void Alt_screens_ready();
// Puts the mode and the screens back to their start state (display off, main menu, no
// selections, sequence not shortened, built-in settings); used by a fresh start.
void Alt_screens_reset();

// Install functions of slots 8 to 11: each fills its record (items, operations). Defined by
// the files of those screens.
void Alt_install_watch_menu_screen(alt_screen_rec& rec);
void Alt_install_charset_screen(alt_screen_rec& rec);
void Alt_install_clear_screen(alt_screen_rec& rec);
void Alt_install_view_screen(alt_screen_rec& rec);

// ---- State of the current screen ----
extern uint8_t alt_screen_index;   // current screen (1 at start)
extern uint8_t alt_prev_screen;    // screen left last (1 at start)
extern uint8_t alt_selected;       // selected item of the current screen
extern int32_t alt_entry_value;    // number being typed on the selected field
extern int32_t alt_entry_digits;   // and its digit count
// key_pressed (the keypad code being handled) and goto_location (the item that code 27
// selects) are the user-interface task's own, from Mmi/dispatch.h.
extern uint8_t alt_click_key;      // code a click operation hands back (0: dropped)
extern uint8_t alt_hex_editing;    // the start-offset editor of the memory view is on
extern uint8_t alt_hex_cursor;     // its cursor, 0 to 7
extern int32_t alt_view_toprow;    // View Output: first line and column shown (1 at start)
extern int32_t alt_view_leftcol;

// ---- Kept settings (settings file; copied into syst_backdoor_settings) ----
extern uint16_t alt_browse_pnum;   // Browse param's parameter or view (4941 built in)
extern uint16_t alt_watch_pnum;    // Watch param's (4941 built in)
extern int32_t alt_browse_snum;    // Browse screen's screen, group x 10000 + number (1 built in)
extern int32_t alt_watch_option;   // what the title row shows (-1: nothing extra)
extern uint8_t key_seq_alt_shortcut;  // non-zero: shifted Home alone opens and closes the mode
// Number of developer views; numbers 1 to mem_par_len name them.
extern const int mem_par_len;
// The setters: store the value and, once the database is up, its copy in
// syst_backdoor_settings (element 1 browse parameter, 2 browse screen, 3 watch option,
// 4 watch parameter; no change hook runs).
void Set_alt_browse_pnum(uint16_t pnum);
void Set_alt_watch_pnum(uint16_t pnum);
void Set_alt_browse_snum(int32_t snum);
void Set_alt_watch_option(int32_t option);
// True when pnum names a developer view (1 to mem_par_len) or a parameter of the database.
bool Alt_pnum_valid(int32_t pnum);

// ---- The mode ----
// back_door_open (the hidden sequence was completed) is the user-interface task's, from Mmi/dispatch.h.
// The second row of the key sequences (the stored service code) lives in key_seq_alt's second
// half (Mmi/mmi_task.h); this names it.
int16_t* Key_seq_alt_fixed();
// The daily five-digit code (0 to 99999) of a date; the console's code of the day is the same.
int32_t Daily_alt_code(int year, int month, int day);
// The stored service code: the setting "AltServiceCode" of section "Win 38" (1 to 99999, typed
// as five digits with leading zeros); -1 when none is set, and then only the daily code opens.
int32_t Service_alt_code();
// Fills the digit keys of both rows (or, with the shortcut, ends the first row after shifted
// Home).
void Make_alt_key_sequence();
// Switches the alternate display on or off (frames, colours, full redraw).
void Toggle_alt_mode();
// Leaves the alternate mode: main menu with its first entry, no watch option, back door
// closed, display off, home screen.
void Cancel_alt_mode();

// ---- Keys, clicks and redraw ----
// Handles one key (Home and Esc here, others to the screen), then redraws while the display
// is on. Key 0 is ignored.
void Alt_key(uint8_t key);
// Turns the mouse-click codes 30, 31, 158, 159 into screen keys (0: dropped); other codes pass.
uint8_t Alt_translate_click(uint8_t key);
// Clears the LCD, draws the current screen, pushes the frame to the window.
void Alt_refresh();
// Makes screen index current (exit of the old, enter of the new); out-of-range indexes are
// refused with an error line.
void Set_alt_screen(int index);
// True while 1 to n-1 digits are typed, or n or more with a value of 0.
bool Alt_entry_pending(int n);
// Clears the typed entry and the offset editor flag.
void Alt_clear_entry();
// Calls the draw operation of every item of the current screen that has one.
void Alt_draw_items();
// The generic navigation (key_pressed): 27 and the arrows; true when the selection moved.
bool Alt_menu_move();
// Enter (key_pressed 21): opens the selected item's screen when its code is positive; true
// for every Enter.
bool Alt_menu_enter();
// Makes item the selection of the current screen (and its remembered one).
void Alt_select(uint8_t item);

// ---- Item draw family (screen index, item index) ----
void Alt_draw_label(int screen, int item);
void Alt_draw_number(int screen, int item);
void Alt_draw_pnum(int screen, int item);
void Alt_draw_snum(int screen, int item);

// ---- Main menu (screen 1) ----
void Alt_main_draw();
void Alt_main_key();
