// Conflicting network addresses: nodes of the node database that share a subnet and an address,
// and controllers found by the IP rescan that share a LON address. A service screen lists them.
#pragma once

#include <cstdint>

inline constexpr int DUP_MAX = 120;
inline constexpr uint8_t DUP_RESCAN_SUBNET = 18;
inline constexpr uint8_t DUP_RESCAN_TYPE = '>';

struct dup_entry {
    uint8_t subnet;
    uint8_t address;
    uint8_t key;         // node-database index, or for a rescan entry the count then plus its index
    uint8_t type;        // ndb_board_type, or '>' for a rescan entry
    uint8_t registered;
    char text[9];        // rescan entry: the end of the controller's MAC address text
};
static_assert(sizeof(dup_entry) == 14);

extern dup_entry dup_entries[DUP_MAX];
extern uint8_t dup_count;

// The entry in the form a screen shows it.
struct dup_screen_entry {
    uint8_t subnet;
    uint8_t address;
    uint8_t type;
    uint8_t registered;
    int32_t time;        // the node's last message
    char text[9];
};

// Rebuilds the list; returns its count (at most DUP_MAX: further conflicts are not listed).
uint8_t Find_duplicate_addresses();
// The number of entries of the last rebuild.
uint8_t Number_of_duplicate_addresses();
// Entry n (0-based) into out; false (out zeroed) when n is not below the count.
bool Get_duplicate_entry(uint8_t n, dup_screen_entry* out);
