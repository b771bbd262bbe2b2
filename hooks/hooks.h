// The change hooks: what the user interface and the console may use of them, and the only
// header of hooks/ they include. The hooks themselves run from the parameter catalogue, which
// links each by name; the database's start reaches the few it needs through
// Database/start_hooks.h.
//
// - The hooks of the system, communication, network, audit-trail and node-status parameters and
//   the text command channel, and the time of the text update that this unit reports
//   (system_hooks.h); the global command record run on every unit (global_command_hook.h).
// - The hooks of the I/O points and the devices around them (io_hooks.h).
// - The small readers of a change hook's context (hook_util.h).
#pragma once

#include "hooks/global_command_hook.h"
#include "hooks/hook_util.h"
#include "hooks/io_hooks.h"
#include "hooks/system_hooks.h"
