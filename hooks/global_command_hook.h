// The change hook of the global command record `dbsy_global_command`: a command written with a
// global write runs on every unit that receives it, and its command word is negated when done.
//
//   1..4  the history's commands (automatic configuration, reset, create and delete a logged
//         point); the result byte goes back to the requester;
//   11    clear the alarm log: word 1 (offset 4) the mode 1..5 of Clear_alarm_log;
//   21    restore of a calculated point from the undo buffers (cal_restore_desc,
//         cal_restore_line): words 1..3 (little-endian, offsets 4, 8, 12) the point 1..96, its
//         units code (0 or a code of class 9) and its style code (0 or a code of class 10).
//
//   31    every user and account code to its default, account 1 of each code at level 50.
//
// A command that ran is negated in the stored record, so that writing it again is a change;
// any other command word is refused (6) and the previous record restored.
#pragma once

#include "Database/engine_types.h"

inline constexpr int GLOBAL_COMMAND_CLEAR_ALARM_LOG = 11;
inline constexpr int GLOBAL_COMMAND_RESTORE_FORMULA = 21;

// Runs the command of the record just written. Returns 0, or 6 for an unknown command or
// command 21 with an argument out of range or of the wrong class (nothing changed; the write
// engine restores the record). Does nothing when the record kept its value.
int Dbsy_global_command_hook(param_change_ctx* ctx);
