// What the kernel causes in the links and the field network above it: the parameter changes
// waiting for the other units are sent before a unit's session ends or a reset notice leaves,
// a gateway tells its controller that it connected, and the real-time task sends the time and
// the building hours to the nodes. The kernel lies below the network, so it reaches these only
// through this table, which the network supplies (network/net_effects.cpp), as the user
// interface supplies the start's (kernel/start_ui.h).
#pragma once

#include <cstdint>

struct net_effects_table {
    // Sends the block of parameter changes waiting for the other units (or drops it while
    // fewer than two units are connected).
    void (*flush_param_changes)();
    // Gateway mode: a message of code from this unit's source_task to dest_task of the
    // controller, with the payload its code takes (data may be null where it takes none).
    void (*send_gateway_message)(uint16_t code, const void* data, int source_task, int dest_task);
    // Sends the time of day (time: the 16-bit time and the day byte, in a buffer of 256 bytes)
    // to every refrigeration node, from source to dest; and the building hours (hours: opening
    // and closing time, 16 bits each, in a buffer of 256 bytes) with the time to every RTC
    // node by a network broadcast.
    void (*send_node_time)(const uint8_t* time, uint16_t dest, uint16_t source);
    void (*send_building_hours)(const uint8_t* hours, const uint8_t* time, uint16_t dest, uint16_t source);
};

extern const net_effects_table net_effects;
