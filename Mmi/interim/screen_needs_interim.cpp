// Least forms of the user-interface task's timers and the alternate display.
#include "Mmi/interim/screen_needs_interim.h"

#include "Mmi/interim/dispatch_needs_interim.h"

int32_t mmi_tick_restart_ticks = 0;
int32_t hidden_key_seq3_pos = 0;

void Stop_close_dialog_timer() { Stop_mmi_timer(mmi_timer_close_dlg_id); }
void Restart_mmi_tick(int ticks) { mmi_tick_restart_ticks = ticks; }
void Alt_refresh() {}
