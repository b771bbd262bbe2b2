// Browse param and Watch param (screens 2 and 4) with their List param screens (3 and 5): the
// parameter database and the memory view on the LCD.
//
// The parameter number steps through a ring: the developer views 1 to mem_par_len, then the
// parameters in definition order, then back to view 1 (the lists step through parameters only).
// PgUp and PgDn jump over name groups (parameters whose names share their first four
// characters). Four typed digits pick a number directly. Items 1 to 3 are the table's current
// indexes; on the memory view (view 1) items 4 to 9 set its shape, start offset, type and
// variable.
#pragma once

#include <cstdint>

struct alt_screen_rec;

// Install functions of slots 2 to 5.
void Alt_install_param_screens(alt_screen_rec* table);

// Screen operations.
void Alt_param_draw();
void Alt_param_key();
void Alt_param_enter();
void Alt_list_draw();
void Alt_list_key();

// The page step of the last description (1 at start).
extern int32_t alt_page_step;

// Sets one field of the memory view (items 4 to 9); false when the value is refused.
bool Set_memory_view_field(int item, int32_t value);
// Makes the right items of the current screen (2 or 4) selectable.
void Set_param_item_kinds();
// Every item of the current screen unselectable except item 0.
void Alt_reset_item_kinds();
// The keys of a parameter-number field; true when the key was used.
bool Alt_pnum_key(uint16_t* pnum_ref, bool list_mode);
// The editor of the 8-digit start offset (text of 8 characters and a NUL); true when used.
bool Edit_hex_field(uint8_t key, char* text, const char* digits, char fill);
