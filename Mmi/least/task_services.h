// What the user-interface task needs of the screen history and the upgrade checks, in their
// least working forms.
#pragma once

#include <cstdint>

#include "network/nodes/generic_writes.h"
#include "network/nodes/init_messages.h"
#include "network/nodes/node_download.h"
#include "network/nodes/node_requests.h"

struct task_msg;

extern uint32_t view_code_entered;
extern int32_t miso_ro_upgrade_errors;
