// Control tests build their plants element by element and wire every point themselves, so the
// configuration hooks of the plant's parameters (which allocate points and cascade defaults)
// are held for them: each gets a hook that accepts every value. Hooks already attached at run
// time (the board-point hooks) stay. The configuration hooks are tested with the hooks.
#pragma once

#include <cstring>

#include "Database/engine_types.h"
#include "Database/pdef.h"

namespace refr_test {

inline int Accept_every_value(param_change_ctx*) { return 0; }

inline void Hold_plant_hooks()
{
    static const char* const prefixes[] = {"rfct_", "rfdm_", "rf52_", "rfdc_", "rfgn_", "rfcd_",
                                           "rfsc_", "rfsu_", "rfhr_"};
    for (int pidx = 0; pidx < PARAM_COUNT; ++pidx) {
        if (pdef[pidx].change_hook == nullptr || db_change_hook_override[pidx] != nullptr) continue;
        const char* name = pdef_names + pdef[pidx].name;
        for (const char* p : prefixes) {
            if (std::strncmp(name, p, std::strlen(p)) == 0) db_change_hook_override[pidx] = Accept_every_value;
        }
    }
}

}  // namespace refr_test
