// What the list callbacks need of the screen value functions and the node requests, in their
// least working forms, until those are built.
#pragma once

#include <cstdint>

// Node `node` (1-based) is a generic device: here, when a device-description slot is
// assigned to it (octl_generic_file_idx non-zero).
bool Node_is_generic_device(int node);

// Sends a parameter request to node index `node_index` (node - 1). Here the request is only
// recorded (the last one, and how many were asked for); returns 0.
struct node_param_write_rec {
    uint8_t payload[16];
    int length;
    int count;
    int node_index;
    int flags;
};
int Node_param_write(const uint8_t* payload, int length, int count, int node_index, int flags);
extern node_param_write_rec node_param_write_last;
extern int32_t node_param_write_calls;
