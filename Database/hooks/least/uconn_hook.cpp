// Least form of the connection table's change hook; see uconn_hook.h.
#include "Database/hooks/least/uconn_hook.h"

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pdef.h"
#include "Database/pnum.h"

namespace {
constexpr int UCONN_ENTRIES = 4;
constexpr int32_t ENTRY_FREE = 255;
}  // namespace

void Count_connected_units()
{
    int used = 0;
    // Entries count from 1, and each comparison adds 1 or 0, so a table of 3, 255, 255, 255 gives
    // 1.
    for (int i = 1; i <= UCONN_ENTRIES; ++i) used += Db_getval(syst_uconn_info, i) != ENTRY_FREE;
    Db_putval(used, syst_num_of_connected_units);
}

int Syst_uconn_info_hook(param_change_ctx*)
{
    Count_connected_units();
    return 0;
}

void Attach_uconn_hook()
{
    const int pidx = Db_pidx(syst_uconn_info);
    // A negative pidx must not index the override array, and a hook bound earlier stays in place.
    if (pidx >= 0 && !Db_change_hook(pidx)) db_change_hook_override[pidx] = Syst_uconn_info_hook;
    Count_connected_units();
}
