// Least forms of the generic-device test and the node parameter request
// used by the list callbacks.
#include "Mmi/menus/least/popup_sources.h"

#include <cstdio>
#include <cstring>

#include "Database/db_access.h"
#include "Database/pnum.h"

// Looks up generic devices in the database and keeps the latest parameter request with a running
// count, sending nothing.
node_param_write_rec node_param_write_last{};
int32_t node_param_write_calls = 0;

bool Node_is_generic_device(int node) { return Db_getval(octl_generic_file_idx, BPINDEX, node) != 0; }

int Node_param_write(const uint8_t* payload, int length, int count, int node_index, int flags)
{
    // Zeroed first, so bytes past a short or null payload read as 0.
    node_param_write_rec r{};
    if (payload != nullptr && length > 0) {
        const size_t n = size_t(length) < sizeof r.payload ? size_t(length) : sizeof r.payload;
        std::memcpy(r.payload, payload, n);
    }
    // Keeps the requested length, uncut: for 20, payload holds 16 bytes but length says 20, so
    // readers must cap it.
    r.length = length;
    r.count = count;
    r.node_index = node_index;
    r.flags = flags;
    node_param_write_last = r;
    ++node_param_write_calls;
    return 0;
}
