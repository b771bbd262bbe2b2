// Least form of the device description records and the generic-node function writes: the
// slots hold what a caller put there (nothing loads description files yet), and a function
// write is recorded, not sent.
#include "network/least/device_functions.h"

#include <cstring>

#include "kernel/shell.h"

namespace {
device_desc slots[DEVICE_SLOTS];

void Record(uint8_t function, int node_index, int state)
{
    if (node_index < 0 || node_index > 119) {
        PcPrintf("ERROR: generic node index %d outside 0 to 119\n", node_index);
        return;
    }
    gn_writes[gn_write_count % GN_WRITE_LOG] = {function, uint8_t(node_index), uint8_t(state)};
    ++gn_write_count;
}
}  // namespace

gn_write_rec gn_writes[GN_WRITE_LOG];
uint32_t gn_write_count;

device_desc* Device_desc_of_slot(int slot)
{
    if (slot < 1 || slot > DEVICE_SLOTS) return nullptr;
    return &slots[slot - 1];
}

int Device_status_kind(const device_channel_desc& ch, int32_t value)
{
    const int n = ch.status_count < DEVICE_STATUS_ENTRIES ? ch.status_count : DEVICE_STATUS_ENTRIES;
    for (int i = 0; i < n; ++i) {
        if (ch.status_value[i] == value) return ch.status_kind[i];
    }
    return 1;
}

void Gn_shutdown(int node_index, int state) { Record(1, node_index, state); }
void Gn_coordinated_defrost(int node_index, int state) { Record(2, node_index, state); }

void Device_functions_reset()
{
    std::memset(slots, 0, sizeof slots);
    std::memset(gn_writes, 0, sizeof gn_writes);
    gn_write_count = 0;
}
