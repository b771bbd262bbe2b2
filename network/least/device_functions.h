// What the refrigeration control needs of the device description library and the generic-node
// writes, in their least form until the device networks keep description files: the
// description slots are records that nothing loads yet (all zero: no parameter named), and the
// generic-node function writes are recorded instead of being sent to the nodes.
#pragma once

#include <cstdint>

constexpr int DEVICE_SLOTS = 10;
constexpr int DEVICE_CHANNELS = 4;
constexpr int DEVICE_STATUS_ENTRIES = 101;

// One temperature channel of a description: the node parameters (1-300, 0 none) of its
// temperature and its two band values, and its status parameter with the list that maps a
// status value to a status kind (0 running, 2 defrost, others neither).
struct device_channel_desc {
    uint16_t temp_param;
    uint16_t band1_param;   // upper band value, or the setpoint in the MLC style 1
    uint16_t band2_param;   // lower band value, or the differential in the MLC style 1
    uint16_t status_param;
    uint8_t status_count;   // entries used, at most DEVICE_STATUS_ENTRIES
    int32_t status_value[DEVICE_STATUS_ENTRIES];
    uint8_t status_kind[DEVICE_STATUS_ENTRIES];
};

// What a description slot says for the refrigeration control.
struct device_desc {
    uint16_t defrost_state_param;  // the node's defrost-state value (0 none)
    uint16_t channel_count_param;  // the node's number of temperature channels (0 none)
    uint8_t mlc_style;             // 1: the band is setpoint +- differential
    device_channel_desc channel[DEVICE_CHANNELS];
};

// The description of slot 1-10; none outside.
device_desc* Device_desc_of_slot(int slot);
// The status kind of a status value on a channel: 1 when the list does not hold it.
int Device_status_kind(const device_channel_desc& ch, int32_t value);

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
// Clears the descriptions and the record of writes.
void Device_functions_reset();
