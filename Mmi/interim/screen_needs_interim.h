// What the screen build and refresh need of the user-interface task and the alternate
// display, in their least working forms: the close-dialog timer, the one-second tick, the
// hidden key sequence's position and the alternate display's repaint. The issues that build
// those replace it. The grid widget (record, current grid, its place) is Mmi/grid.h.
#pragma once

#include <cstdint>

#include "Mmi/grid.h"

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
