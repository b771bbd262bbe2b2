// CT, CR and generic-device units on the device network (steps in hvac/unit_steps.h).
//   CT (types 4, 5): the controller's group temperatures re-broadcast on request (code 874 to
//     this unit's I/O task) and, once a day, its two schedules for today (code 870 to the node).
//   CR (type 6): the values of the inputs this controller measures for it, and occupancy from
//     the rooftop schedule family, each announced by a one-byte update selector (code 879).
//   Generic device (type 7) described as a dehumidifier: inside and outside dew points and a
//     run permission written to the node's values.
#pragma once

#include <cstdint>

inline constexpr uint16_t FC_CT_GROUP_TEMPS = 874;
inline constexpr uint16_t FC_CT_SCHEDULES = 870;
inline constexpr uint16_t FC_CR_UPDATE = 879;
inline constexpr int CT_GROUP_TEMPS_PAYLOAD = 16;
inline constexpr int CT_SCHEDULE_PAYLOAD = 30;

struct bp_addr;

// The node that a network reference of the unit (rtc_addr, hvac_ct_addr, hvcr_addr, hvgn_addr)
// names: the element holds the node's object-control slot, decoded by the node type that the
// slot was given. False when the element is 0 or the slot holds no node with an address.
bool Hvac_network_node(uint16_t reference, int unit, bp_addr* out);
