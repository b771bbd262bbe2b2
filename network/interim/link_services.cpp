// Least form of the link services: no change record is ever queued here (Queue_param_change
// belongs to the link layer), so a flush finds an empty block in every case.
#include "network/interim/link_services.h"

void Flush_param_changes()
{
    // With no block queued there is nothing to discard (fewer than two units connected) and
    // nothing to send as 829 to this unit's DBIF (otherwise).
}
