// Browse screen (screen 6) and Screen list (screen 7): the user-interface screen definitions
// drawn with sample values, and a list of the screens by number. While the field-reference
// editor's live tracking is on, every change of the browsed screen or item is sent to it.
#pragma once

#include <cstddef>
#include <cstdint>

struct alt_screen_rec;

// Install functions of slots 6 and 7.
void Alt_install_screen_browser(alt_screen_rec* table);

// The row (0 or 23) on which Browse screen shows the screen number.
extern int32_t alt_browse_snum_row;

// Screen operations.
void Alt_screen_draw();
void Alt_screen_key();
void Alt_screen_click();
void Alt_screen_enter();
void Alt_screen_list_draw();
void Alt_screen_list_key();
// The keys of the screen-number field.
void Alt_snum_key(bool list_mode);

// Sends the browsed screen and item to the field-reference editor (live tracking only).
void Alt_browse_to_editor();
// The screen id Browse screen shows (0 when none: display off, another screen, entry pending,
// or no such screen).
int Alt_browse_screen();
// The selected item of Browse screen: kind 's', 'v' or 'f' in *kind_out (0 when no screen is
// browsed) and its index.
int Alt_browse_item(char* kind_out);
// Shows screen id with item (kind 's', 'v', 'f', index n) in Browse screen; ids that are no
// screen do nothing.
void Alt_show_screen_item(int screen_id, char kind, int n);

// The screen list into buf (size bytes, always terminated): mode -1 the console's dump form,
// else the screen-list form; from the screen of key on, at most max_rows lines.
void List_screens(char* buf, int mode, int32_t key, int max_rows, size_t size);
