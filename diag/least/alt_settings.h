// The kept settings of the alternate service screens, in the least form the settings reader
// needs until the alternate screens are built: the browse parameter and screen with their
// built-in values, the short key sequence switch, the number of developer views, and setters
// that only store the value (the alternate screens, once built, add the copy into the database).
#pragma once

#include <cstdint>

// Parameter of Browse param (a view number 1 to mem_par_len, or a parameter number).
extern uint16_t alt_browse_pnum;
// Screen of Browse screen, group x 10000 + number.
extern int32_t alt_browse_snum;
// Non-zero: the shifted Home key alone opens and closes the alternate mode.
extern uint8_t key_seq_alt_shortcut;
// Number of developer views; numbers 1 to mem_par_len below 1000 name them.
extern const int mem_par_len;

void Set_alt_browse_pnum(uint16_t pnum);
void Set_alt_watch_pnum(uint16_t pnum);
void Set_alt_browse_snum(int32_t snum);
void Set_alt_watch_option(int32_t option);
