// The database hooks the value and condition tests run with.
#pragma once

#include <cstring>

#include "Database/engine_types.h"
#include "hooks/bp_num_hook.h"
#include "hooks/point_ref_hooks.h"

// Puts the board-point and point-reference hooks of the database in place, with none of a
// test's own overrides and the board-point counts started afresh.
inline void Attach_point_hooks()
{
    std::memset(db_change_hook_override, 0, sizeof db_change_hook_override);
    Bdpt_num_hook_reset();
}
