// The hooks' table for the database start (Database/start_hooks.h).
#include "Database/start_hooks.h"

#include "hooks/calc_steps.h"
#include "hooks/point_ref_hooks.h"
#include "network/network.h"

const start_hooks_table start_hooks = {Refresh_oab_boards, Check_device_library, Check_misc_conversion_steps};
