// Least forms of the grid header, the user-interface task's timers and the alternate display.
#include "Mmi/interim/screen_needs_interim.h"

#include "Mmi/interim/dispatch_needs_interim.h"

grid_rec* grid_current = nullptr;
int32_t grid_loc = -1;
int32_t grid_top = 0;
int32_t mmi_tick_restart_ticks = 0;
int32_t hidden_key_seq3_pos = 0;

int Grid_current_screen_row()
{
    if (!grid_current) return 0;
    // The header row sits above the first data row.
    const int header = grid_current->header ? 1 : 0;
    return grid_current->screen_row + header + (grid_current->selected_row - grid_current->top_row);
}

void Stop_close_dialog_timer() { Stop_mmi_timer(mmi_timer_close_dlg_id); }
void Restart_mmi_tick(int ticks) { mmi_tick_restart_ticks = ticks; }
void Alt_refresh() {}
