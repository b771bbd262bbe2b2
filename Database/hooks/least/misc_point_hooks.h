// The change hooks the calculated and miscellaneous points rely on, in their least working form
// until the point and formula hooks are built:
//   cal_point_value      the time of the change into cal_last_change; in controller mode the
//                        point's dependants are marked pending and the value is passed on to the
//                        analog or digital board point that carries the point (complete);
//   mis_ro_end_of_delay  mis_ro_next_end_of_delay := the earliest non-zero due time of relays
//                        1..mis_ro_count (controller mode; complete);
//   digi_current_value   only the time of a change into digi_last_change (no recalculation
//                        marks, no alarms, no broadcast).
#pragma once

#include "Database/engine_types.h"

int Cal_point_value_hook_least(param_change_ctx* ctx);
int Mis_ro_end_of_delay_hook_least(param_change_ctx* ctx);
int Digi_current_value_hook_least(param_change_ctx* ctx);

// Attaches each hook above to its parameter unless the parameter already has a change hook.
void Attach_misc_point_hooks_least();
