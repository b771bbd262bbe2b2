// The count of the units connected to this one, kept in syst_num_of_connected_units from the
// connection entries (syst_uconn_info) by the links and by the entries' change hook.
#include "network/connected_units.h"

#include "Database/db_access.h"

namespace {

constexpr int UCONN_ENTRIES = 4;
constexpr int32_t UCONN_FREE = 255;

}  // namespace

void Count_connected_units()
{
    int used = 0;
    for (int i = 1; i <= UCONN_ENTRIES; ++i) used += Db_getval(syst_uconn_info, i) != UCONN_FREE;
    Db_putval(used, syst_num_of_connected_units);
}
