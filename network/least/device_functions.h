// The generic-node function writes in their least form until the node writes are built: a
// write is recorded instead of being sent to the node. (The description records the
// refrigeration control reads are the device library's, network/devices/device_views.h.)
#pragma once

#include <cstdint>

// Generic-node function writes (node index 0-119, state).
void Gn_shutdown(int node_index, int state);
void Gn_coordinated_defrost(int node_index, int state);

// The record of the function writes: the last 32, and how many there were.
struct gn_write_rec {
    uint8_t function;  // 1 shut-down, 2 coordinated defrost
    uint8_t node_index;
    uint8_t state;
};
constexpr int GN_WRITE_LOG = 32;
extern gn_write_rec gn_writes[GN_WRITE_LOG];
extern uint32_t gn_write_count;
// Clears the record of writes and the case-controller views of the descriptions.
void Device_functions_reset();
