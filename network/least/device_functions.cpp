// Least form of the generic-node function writes: a write is recorded, not sent.
#include "network/least/device_functions.h"

#include <cstring>

#include "kernel/shell.h"
#include "network/devices/device_views.h"

namespace {
// An index outside the range is reported and neither stored nor counted.
void Record(uint8_t function, int node_index, int state)
{
    if (node_index < 0 || node_index > 119) {
        PcPrintf("ERROR: generic node index %d outside 0 to 119\n", node_index);
        return;
    }
    // The running count picks the entry, so the 33rd write replaces the first. The count keeps
    // growing and tells how many writes there were.
    gn_writes[gn_write_count % GN_WRITE_LOG] = {function, uint8_t(node_index), uint8_t(state)};
    ++gn_write_count;
}
}  // namespace

gn_write_rec gn_writes[GN_WRITE_LOG];
uint32_t gn_write_count;

void Gn_shutdown(int node_index, int state) { Record(1, node_index, state); }
void Gn_coordinated_defrost(int node_index, int state) { Record(2, node_index, state); }

void Device_functions_reset()
{
    Device_descs_reset();
    std::memset(gn_writes, 0, sizeof gn_writes);
    // Cleared together with the entries so that the next write lands in entry 0.
    gn_write_count = 0;
}
