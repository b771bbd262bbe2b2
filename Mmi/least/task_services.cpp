// Least forms of the alternate mode and the screen history that the
// user-interface task calls; see task_services.h.
#include "Mmi/least/task_services.h"

#include "network/devices/device_library.h"
#include "network/devices/device_views.h"
#include "network/nodes/node_requests.h"
#include "Mmi/dispatch.h"
#include "Mmi/mmi_task.h"
#include "Mmi/screens.h"

uint8_t back_door_open = 0;
uint8_t view_code_entered = 0;
int32_t miso_ro_upgrade_errors = 0;

void Make_alt_key_sequence()
{
    for (int16_t& k : key_seq_alt) k = KEY_SEQ_END;
}
void Toggle_alt_mode() { alt_display_mode = uint8_t(!alt_display_mode); }
void Cancel_alt_mode() { alt_display_mode = 0; }
uint8_t Alt_translate_click(uint8_t key) { return key; }
