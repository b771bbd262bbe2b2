// Alarm configuration entries: the 500 entries k = 0..499 (database index k + 1) that hold the
// limit, delay and state of each configured alarm, kept as parallel arrays of the parameter
// database (acfg_enable, acfg_lookup, acfg_level ...).
#pragma once

#include <cstdint>

inline constexpr int ACFG_ENTRY_COUNT = 500;
// A setting element of a configurable type that names no entry.
inline constexpr uint16_t ACFG_NO_ENTRY = 0xFFFF;
// acfg_trip_timer and the alarm module's other 32-bit countdowns when idle.
inline constexpr int32_t ACFG_TIMER_IDLE = 1000000;

// Alarm actions (acfg_enable, and the setting elements of status types).
inline constexpr uint8_t ALARM_ACTION_DISABLED = 0;
inline constexpr uint8_t ALARM_ACTION_LOG_ONLY = 1;
inline constexpr uint8_t ALARM_ACTION_NORMAL = 2;
inline constexpr uint8_t ALARM_ACTION_CRITICAL = 3;
inline constexpr uint8_t ALARM_ACTION_DELETE = 4;
inline constexpr uint8_t ALARM_ACTION_NONE = 5;
inline constexpr uint8_t ALARM_ACTION_FREE = 255;

// acfg_in_log: whether the entry's alarm is in the active-alarm ring.
inline constexpr uint8_t ACFG_NOT_IN_LOG = 0;
inline constexpr uint8_t ACFG_IN_LOG_ACTIVE = 1;
inline constexpr uint8_t ACFG_IN_LOG_CLEARED = 2;

// States of a status type's status element.
inline constexpr uint8_t ALARM_STATUS_NONE = 0;
inline constexpr uint8_t ALARM_STATUS_ACTIVE = 1;
inline constexpr uint8_t ALARM_STATUS_CLEARED = 2;

// One configuration entry as read from the database.
struct acfg_entry {
    uint8_t enable;        // alarm action, ALARM_ACTION_*
    uint8_t lookup;        // alarm type
    uint8_t level;         // test kind
    int16_t setpoint;      // limit in tenths of the stored unit
    uint8_t cycles;        // event count limit of the count tests
    uint8_t time_unit;     // 0 seconds, 1 minutes, 2 hours
    uint16_t time_count;   // delay and count window in that unit
    int32_t trip_timer;    // delay countdown in seconds; ACFG_TIMER_IDLE idle, 0 run out
    int32_t pend_start;    // seconds since 1970 when the delay started; 1 run out; 0 cleared
    uint8_t in_log;        // ACFG_NOT_IN_LOG / ACFG_IN_LOG_ACTIVE / ACFG_IN_LOG_CLEARED
    uint8_t node_type;
    uint8_t bpindex;
    uint8_t arg1, arg2, arg3;
    uint8_t rack;
};

// True for an entry index 0..499.
inline bool Acfg_index_valid(int k) { return k >= 0 && k < ACFG_ENTRY_COUNT; }
// Reads entry k; false (out zeroed) for an index outside 0..499.
bool Read_acfg_entry(int k, acfg_entry* out);
// The stored tenths of element index (1-based) of a one-dimensional 16-bit float parameter
// (acfg_setpoint, alog_trip_value), read and written raw; the write is a global write.
int16_t Alarm_tenths_get(uint16_t pnum, int index);
int Alarm_tenths_put(uint16_t pnum, int index, int16_t tenths);
// The delay or window of an entry in seconds: count in seconds (unit 0), minutes (1), hours (2
// and above).
int32_t Acfg_delay_seconds(uint8_t time_unit, uint16_t time_count);
