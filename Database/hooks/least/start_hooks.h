// The parameter hook the database start needs, in its least working form until the hooks
// subsystem builds it: the change hook of the simple global command.
#pragma once

#include "Database/engine_types.h"

// Change hook of dbsy_simple_global_command: "DBINIT <prefix>" defaults the records of that
// prefix (blanks skipped; an empty prefix does nothing), "CLEARAUDITTRAIL" empties the audit
// trail, "LOAD430TEXTUPD" (controller only) reloads the current text-update file. Returns 0.
int Dbsy_simple_global_command_hook(param_change_ctx* ctx);
// Attaches the hook above to its record unless a hook is already bound there.
void Attach_simple_global_command_hook();
