// Least forms of the screen history state that the user-interface task calls; see
// task_services.h.
#include "Mmi/least/task_services.h"

uint32_t view_code_entered = 0;
int32_t miso_ro_upgrade_errors = 0;
