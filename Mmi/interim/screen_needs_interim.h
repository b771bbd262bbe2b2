// What the screen build and refresh need of the grid widget, the user-interface task and the
// alternate display, in their least working forms: the grid record's header with the current
// grid and its place, the close-dialog timer, the one-second tick, the hidden key sequence's
// position and the alternate display's repaint. The issues that build those replace it.
#pragma once

#include <cstdint>

// The header of a grid record, as far as the scroll bar beside it needs it.
struct grid_rec {
    uint8_t state;
    int16_t selected_row;
    int16_t top_row;
    int32_t cell_cursor;
    uint8_t screen_row, screen_col;
    uint8_t width;          // cells
    uint8_t visible_rows;   // header row included
    uint16_t total_rows;
    uint8_t column_count;
    uint8_t column_width[6];
    uint16_t column_header[6];
    uint8_t wrap;
    uint8_t needs_scrolling;
    uint8_t header;
    uint8_t separator;      // non-zero: the columns are separated by a line
};

// The current grid (none while no grid is attached), its field (-1 none) and the screen row
// where its scroll bar starts.
extern grid_rec* grid_current;
extern int32_t grid_loc;
extern int32_t grid_top;
// The screen row of the grid's current row, for placing a grid-edit dialog on its cell.
int Grid_current_screen_row();

// Stops the timer that closes a dialog after a login (nothing runs here).
void Stop_close_dialog_timer();
// Restarts the one-second tick of the user interface to expire after ticks 0.1 s ticks;
// here the request is only recorded (`mmi_tick_restart_ticks`).
void Restart_mmi_tick(int ticks);
extern int32_t mmi_tick_restart_ticks;
// Position within the third hidden key sequence.
extern int32_t hidden_key_seq3_pos;
// Repaints the alternate display (nothing is shown here).
void Alt_refresh();
