// Control tests build their plants element by element and wire every point themselves, and the
// remote data tests build the database a reply is read from, so the configuration hooks of the
// parameters they set (which allocate points and cascade defaults) are held for them: each gets
// a hook that accepts every value. A hook a test attached itself stays, and so do the hooks that
// keep the database sound whatever a test sets: the board-point slot tables' (Bdpt_num_hook), the
// audit ring's and the global command's. The configuration hooks are tested with the hooks.
#pragma once

#include <cstring>
#include <initializer_list>

#include "Database/engine_types.h"
#include "hooks/bp_num_hook.h"
#include "hooks/global_command_hook.h"
#include "hooks/system_hooks.h"
#include "Database/pdef.h"
#include "Database/pnum.h"

namespace test_hooks {

inline int Accept_every_value(param_change_ctx*) { return 0; }

// Holds the linked hooks of every parameter whose name begins with one of the prefixes ("" for
// all of them).
inline void Hold_config_hooks(std::initializer_list<const char*> prefixes)
{
    for (int pidx = 0; pidx < PARAM_COUNT; ++pidx) {
        const param_change_hook hook = pdef[pidx].change_hook;
        if (hook == nullptr || hook == Bdpt_num_hook || hook == Audt_blocks_hook || hook == Dbsy_global_command_hook ||
            db_change_hook_override[pidx] != nullptr)
            continue;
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

// The HVAC configuration and the site's clock and opening hours, which the HVAC and site tests
// set element by element; the node address of an air handler's controller keeps its hook.
inline void Hold_hvac_hooks()
{
    Hold_config_hooks({"hvac_", "hvfn_", "hvcl_", "hvht_", "hvdh_", "hvdm_", "hvcr_", "rtc_", "syst_"});
    db_change_hook_override[Db_pidx(hvac_ct_addr)] = nullptr;
}

}  // namespace test_hooks
