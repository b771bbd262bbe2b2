// Least audit, grid and alternate-display forms for the key dispatch.
#include "Mmi/interim/dispatch_needs_interim.h"

#include "Mmi/dispatch.h"
#include "kernel/timer.h"
#include "Mmi/message_box.h"
#include "Mmi/painter.h"
#include "Mmi/screens.h"

uint8_t alt_display_mode = 0;
int32_t key_idx_alt = 0;
int32_t mmi_timer_close_dlg_id = 0;
int32_t mmi_timer_enter_nav = 0;
int32_t device_library_reloads = 0;
char audit_alt_name[AUDIT_LINE_SIZE];
int32_t audit_alt_fx = 0;
int32_t audit_alt_pnum = 0;

void Stop_mmi_timer(int32_t timer_id)
{
    // Starting the timer again with a time of 0 is what stops it.
    if (timer_id != 0)
        Start_timer(timer_id, 0);
}

void Reload_device_library() { ++device_library_reloads; }

void Device_param_name(int, int, char* out, int size)
{
    // The terminator alone needs one byte, so a size of 0 writes nothing.
    if (out && size > 0)
        out[0] = 0;
}

void Alt_key(uint8_t) {}

uint8_t Upgrade_errors_key(uint8_t key)
{
    if (key == '5')
        Message_box(0, nullptr, nullptr, nullptr);
    // The result is 0 even for '5', so the closing key goes no further.
    return 0;
}
