// The screen refresh, in the least form the overlays and the keypad test need.
//
// Holds the pending redraw level, the open dialog's rectangle and the refresh itself. Without
// screen records there is nothing to rebuild or paint: a refresh at level 4 or above clears
// the screen, removes a message box marked for removal, and draws a shown one again. The
// screen engine replaces this file.
#pragma once

#include <cstdint>

// Pending redraw level: 0 nothing ... 3 all fields, 4 clear and redraw, 5 rebuild.
extern uint8_t refresh_mode;
// The open dialog's rectangle in cells.
extern int32_t dlg_x, dlg_y, dlg_w, dlg_h;

// Asks for a redraw of at least `level`.
void Raise_refresh_mode(uint8_t level);

// Performs the pending redraw and sets `refresh_mode` to 0. Guards itself against re-entry.
void Refresh_screen();
