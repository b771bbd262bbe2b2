// The change hook of the board-point number tables (BP_NUM of point types 0 to 16).
#pragma once

#include "Database/engine_types.h"

// Runs after an element of a BP_NUM table changed: refuses with BPALLO an address written into
// a free slot and with VAL an address the point's type cannot use or that another point holds;
// otherwise rebuilds the point tables (and so the allocation map), and on allocation (65500 to 0)
// and on freeing (to 65500) resets the point's tag, value and name to their defaults.
int Bdpt_num_hook(param_change_ctx* ctx);

// Attaches Bdpt_num_hook to the seventeen BP_NUM tables; called at start-up and by tests.
void Attach_bp_num_hooks();
