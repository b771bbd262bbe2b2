// Control tests build their plants element by element and wire every point themselves, and the
// remote data tests build the database a reply is read from, so the configuration hooks of the
// parameters they set (which allocate points and cascade defaults) are held for them: each gets
// a hook that accepts every value. Hooks already attached at run time (the board-point hooks)
// stay. The configuration hooks are tested with the hooks.
#pragma once

#include <cstring>
#include <initializer_list>

#include "Database/engine_types.h"
#include "Database/pdef.h"

namespace test_hooks {

inline int Accept_every_value(param_change_ctx*) { return 0; }

// Holds the linked hooks of every parameter whose name begins with one of the prefixes ("" for
// all of them).
inline void Hold_config_hooks(std::initializer_list<const char*> prefixes)
{
    for (int pidx = 0; pidx < PARAM_COUNT; ++pidx) {
        if (pdef[pidx].change_hook == nullptr || db_change_hook_override[pidx] != nullptr) continue;
        const char* name = pdef_names + pdef[pidx].name;
        for (const char* p : prefixes) {
            if (std::strncmp(name, p, std::strlen(p)) == 0) db_change_hook_override[pidx] = Accept_every_value;
        }
    }
}

// The refrigeration plant's parameters.
inline void Hold_plant_hooks()
{
    Hold_config_hooks({"refr_", "rfsg_", "rfcp_", "rfct_", "rfdm_", "rf52_", "rfdc_", "rfgn_", "rfcd_", "rfsc_",
                       "rfsu_", "rfhr_"});
}

}  // namespace test_hooks
