// What every condition of a screen line reads, and the helpers its members share.
//
// A condition (VIF_ member, declared in Mmi/menus/callbacks.h) takes no argument and yields a
// byte: non-zero when the line applies. Its input is the menu context of the user interface:
// the served line `global_v_fld` (its item offset o), the selection `cur_dim`, the working copy
// `screen_copy` (its next-page link), `current_screen`, `page_num`, `Get_page_index()` and
// `flds_per_page`. Members combine the helpers below with and, or and not, left to right, and
// stop at the first part that decides the answer, so later parts (and their effects) do not run.
// Reads are not checked: a failed read yields the parameter's default (the engine's rule).
#pragma once

#include <cstdint>

// One element of pnum at the current selection: every index taken from `cur_dim` at the
// parameter's dimension ids (a parameter without dimensions is read plainly).
int32_t Cond_value(uint16_t pnum);
// As Cond_value, with the last index replaced by item (racks and suction groups counted as the
// n-th existing element of the selection, as the engine translates them).
int32_t Cond_value_item(uint16_t pnum, int32_t item);
// Cond_value is non-zero (a flag).
uint8_t Cond_set(uint16_t pnum);
// Cond_value equals k.
uint8_t Cond_is(uint16_t pnum, int32_t k);

// The served line's item offset o.
int32_t Cond_offset();
// o + Get_page_index() x page_size: the list item of a line on a paged list.
int32_t Cond_paged_item(int32_t page_size);
// (page_num - 1) x page_size + o: the item of a line counted from the first page.
int32_t Cond_page_item(int32_t page_size);
// A list line applies while the item does not exceed the count.
inline uint8_t Cond_list_line(int32_t count, int32_t item) { return count >= item ? 1 : 0; }

// Clears the next-page link of the shown screen's working copy, so that the next-page key
// does not turn past the end of a list.
void Cond_end_of_list();
// Sets the next-page link of the working copy.
void Cond_set_next_page(uint16_t screen_id);
// The screen id shown (`current_screen`), 0 when none.
uint16_t Cond_shown_screen();
// Replaces the phrase of the served line; lasts until the screen's fields are unpacked again.
void Cond_relabel(uint16_t phrase);
// The phrase of the served line.
uint16_t Cond_phrase();

// The suction group at position n (1 to 5) of the current rack; 0 when there is none.
int32_t Cond_rack_group(int32_t n);
