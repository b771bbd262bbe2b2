// The screen history and the navigation keys.
//
// `screen_history` holds the levels through which the user came, oldest first; record
// `scr_depth` belongs to the current screen and holds only its list callback and return field.
// Changing screen through a link, `Go_to_screen` or a further page pushes the current screen;
// a menu item replaces it. Escape pops the current screen with all its pages, Home returns to
// the start screen chosen by `syst_main_screen`. Arrow keys walk the fields' neighbour table.
#pragma once

#include <cstdint>

#include "Mmi/dispatch.h"
#include "Mmi/screens.h"

inline constexpr uint16_t HOME_SCREEN_ID = SCN_FIRST;  // the main menu
inline constexpr int HISTORY_SIZE = 226;
inline constexpr int HISTORY_MAX_DEPTH = 225;     // saved levels at most

struct history_entry {
    uint16_t screen;
    uint8_t cursor;
    uint8_t page;
    dynlist_func list_callback;  // none: nullptr
    int16_t return_field;        // -1 none
    uint8_t edit_restore;        // 1: an integer-kind edit was open on the saved screen
    int32_t saved_edit_value;
};

extern history_entry screen_history[HISTORY_SIZE];
extern int32_t scr_depth;
// The list callback the selection dialogs use instead of their default (nullptr: default).
extern dynlist_func history_list_callback;
// Registered by an entry function; called once before the current screen is saved on the
// history (a push clears it, and so does going back).
using history_push_func = void (*)();
extern history_push_func history_push_callback;
extern uint8_t put_screen_on_stack;  // 0: the next screen change does not push
extern uint8_t going_idle;           // the display is returning to its idle screen (task)

// Saves the current screen as the newest level. mode 1: a change to another screen; mode 2:
// a further page of the same screen. 0 done, 1 history full (nothing saved).
uint8_t History_push(uint8_t mode);
// Leaves the current screen and returns n levels; 0 normally, 2 when the history was empty
// (the screen falls back to its parent or the home screen, or stays).
int32_t History_back(int32_t n);
// Leaves the current screen with all its pages.
void Leave_screen();
// Empties the history and shows the start screen.
void History_clear();
// True when a saved level (not the current screen) shows screen.
bool History_contains(uint16_t screen);
// Pops the levels above the newest saved level that shows screen; nothing when none.
void History_back_to(uint16_t screen);
// Registers cb on the current level at the cursor field; 0 done, 1 history full.
uint8_t Set_return_callback(dynlist_func cb);
// Makes the start screen current (`syst_main_screen`, the view access portal).
void Select_start_screen();
// The first start-screen code that names a suction group: codes 0 to 6 name fixed screens.
inline constexpr int32_t START_SCREEN_FIRST_GROUP = 7;
// The suction group that start-screen code `code` names: the groups of the existing racks,
// rack by rack in their order, are numbered from 0 and code 6 + n names group number n (so the
// first group has no code of its own). The group's index, or 0 when the code names no group.
int Start_screen_group(int32_t code);
// direction 0 left, 1 up, 2 right, 3 down; 150 and 152 only reach the grid and page bar.
void Move_cursor(int32_t direction);
// Enter on the cursor field outside an edit; run_put 0 skips its put function. A put the
// access check refuses (Mmi/access.h) is not run and the line does not lead on. A link to a
// dialog (a group 99 screen) opens it over the current screen.
void Enter_field(uint8_t run_put);
// direction 1 previous page, 3 next page.
void Change_page(int32_t direction);
// The Home key.
void Go_home();
// Moves the cursor to the clicked field `goto_location`.
void Go_to_clicked_field();
// Leaves the current screen for screen (pushing it unless `put_screen_on_stack` is 0 or the
// history is full).
void Go_to_screen(uint16_t screen);
// Shows the caption of the cursor field's icon on the message line for 3 seconds.
void Show_icon_caption();
// The state at start: home screen current, empty history, page 1, pushes enabled.
void History_reset();
