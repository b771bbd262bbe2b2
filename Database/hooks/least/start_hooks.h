// The parameter hooks the database start needs, in their least working form until the hooks
// subsystem builds them: the output alarm boards and the change hook of the simple global
// command.
#pragma once

#include "Database/engine_types.h"

// Sets glob_oab_board of the output alarm boards 1 to 8 from the alarm routing. The routing
// does not exist yet, so the stored boards stand.
void Refresh_oab_boards();
// Change hook of dbsy_simple_global_command: "DBINIT <prefix>" defaults the records of that
// prefix (blanks skipped; an empty prefix does nothing), "CLEARAUDITTRAIL" empties the audit
// trail, "LOAD430TEXTUPD" (controller only) reloads the current text-update file. Returns 0.
int Dbsy_simple_global_command_hook(param_change_ctx* ctx);
// Attaches the hook above to its record unless a hook is already bound there.
void Attach_simple_global_command_hook();
