// Network alarm entries: every controller sends the site's logging unit a copy of each alarm it
// enters or clears in its ring (805), the logging unit keeps the copies in a store of 100
// entries (alog_network_*), and an acknowledge given at the logging unit goes back to the unit
// that raised the alarm (802).
#pragma once

#include <cstdint>

struct task_msg;

inline constexpr uint16_t NETWORK_ALARM_CODE = 805;
inline constexpr uint16_t REMOTE_ACK_CODE = 802;
// Payload lengths: an active entry, a cleared entry, an acknowledge state change; 802.
inline constexpr int NETWORK_ENTRY_SIZE = 125;
inline constexpr int NETWORK_ENTRY_CLEARED_LEN = 8;
inline constexpr int NETWORK_ENTRY_STATE_LEN = 9;
inline constexpr int NETWORK_STORE_SLOTS = 100;
inline constexpr int REMOTE_ACK_LEN = 7;

// Offsets of an entry's payload.
enum : int {
    NET_ENTRY_UNIT = 0,
    NET_ENTRY_TYPE = 1,     // 16-bit, low byte first
    NET_ENTRY_STATE = 3,    // 1 active, 0 cleared, + 2 acknowledged
    NET_ENTRY_ARGS = 4,     // three indexes
    NET_ENTRY_TRIPPED = 7,  // 32-bit seconds since 1970, low byte first
    NET_ENTRY_LIST_LINE = 11,
    NET_ENTRY_UNIT_TEXT = 52,
    NET_ENTRY_VALUE_TEXT = 77,
};

// Sends the copy of ring slot `slot` (0..99) to the logging unit when the host link runs over
// Ethernet and the logger's filter passes the slot's class; `point` goes to the set-point text.
void Send_alarm_entry(int slot, int point);
// 805 on the logging unit: stores or updates the copies (the buffer stays the caller's).
void Receive_network_alarm(const task_msg* msg);
// 802 on the raising unit: acknowledges the matching ring entries (the buffer stays the
// caller's).
void Receive_remote_ack(const task_msg* msg);
// Sends 802 from this unit's user interface to the alarm task of `unit` for the alarm (type,
// i1, i2, i3) with the acknowledging value (level x 256 + account).
void Send_remote_ack(uint8_t unit, int type, uint8_t i1, uint8_t i2, uint8_t i3, uint16_t value);
