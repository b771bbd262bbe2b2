// The global restore command of the calculated points (command 21 of `dbsy_global_command`)
// and the history's commands,
// in its least working form until the parameter hooks are built: the formula undo history
// restores through it. The full command hook of the parameter
// hooks (every command, the code-table class checks, the re-check by the formula hook) takes
// its place.
#pragma once

#include "Database/engine_types.h"

// Command 21 (calculated point 1-96, units code 0-248, style code 0-248; little-endian words
// at offsets 4, 8, 12): refuses (6) an argument out of range; else the point's units, style,
// description and 13 formula lines := the restore buffers (`cal_restore_desc`,
// `cal_restore_line`), and the command word becomes its negation. The history's commands 1 to
// 4 run in the history (their result byte handed to the requester) and are negated the same
// way. Other commands are left alone (0).
int Dbsy_global_command_hook_least(param_change_ctx* ctx);

// Attaches the hook above unless the command parameter already has a change hook.
void Attach_global_command_hook_least();
