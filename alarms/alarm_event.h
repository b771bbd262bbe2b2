// The kind-1 alarm event message: a task_msg to the local alarm task whose function code is the
// alarm code and whose payload of 6 bytes says what changed. Configured alarm events ('L') carry
// the configuration entry and the trip value; system events ('M') the type and its indexes.
// Device events of the field networks carry 6 or 8 bytes with a device family in byte 0.
#pragma once

#include <cstdint>

#include "kernel/bytes.h"
#include "kernel/message.h"

inline constexpr uint8_t ALARM_SEQ_SYSTEM = 'M';
inline constexpr uint8_t ALARM_SEQ_CONFIG = 'L';
inline constexpr uint8_t ALARM_EVENT_OPTION = 2;
inline constexpr uint16_t ALARM_EVENT_LEN = 6;
inline constexpr uint16_t ALARM_EVENT_LEN_DEVICE = 8;
inline constexpr uint8_t ALARM_EVENT_REQUEST_KIND = 3;  // flags bits 1-0: data request
// The alarm task's id in a unit address.
inline constexpr int ALARM_TASK_ID = 209;

// Payload offsets.
enum : int {
    ALARM_EV_CLASS = 0,       // class (12 for a system event) or device family
    ALARM_EV_STATE = 1,       // 0 clear, 1 active, 255 clear every entry of the type
    ALARM_EV_TYPE = 2,        // 'M': alarm type
    ALARM_EV_INDEX1 = 3,      // 'M': indexes 1..3 at 3, 4, 5
    ALARM_EV_CFG_INDEX = 2,   // 'L': configuration entry, big-endian 16-bit
    ALARM_EV_TRIP_VALUE = 4,  // 'L': trip value in tenths, big-endian signed 16-bit
};

// A view of an alarm event's payload; the message itself stays a task_msg.
struct alarm_event_msg {
    uint8_t payload[ALARM_EVENT_LEN_DEVICE];
};
static_assert(sizeof(alarm_event_msg) == ALARM_EVENT_LEN_DEVICE);
static_assert(MSG_OFS_PAYLOAD + sizeof(alarm_event_msg) <= TASK_MSG_SIZE);

inline uint8_t Alarm_event_class(const task_msg* m) { return Msg_payload(m)[ALARM_EV_CLASS]; }
inline uint8_t Alarm_event_state(const task_msg* m) { return Msg_payload(m)[ALARM_EV_STATE]; }
inline uint8_t Alarm_event_type(const task_msg* m) { return Msg_payload(m)[ALARM_EV_TYPE]; }
// Index n = 1..3 of a system event.
inline uint8_t Alarm_event_index(const task_msg* m, int n)
{
    return Msg_payload(m)[ALARM_EV_INDEX1 + n - 1];
}
inline uint16_t Alarm_event_cfg_index(const task_msg* m)
{
    return get_u16be(Msg_payload(m) + ALARM_EV_CFG_INDEX);
}
inline int16_t Alarm_event_trip_value(const task_msg* m)
{
    return int16_t(get_u16be(Msg_payload(m) + ALARM_EV_TRIP_VALUE));
}

// Fills the header and payload of an alarm event: kind 1, the alarm code as function code,
// source unit x 256 + owner task, destination unit x 256 + 209, the sequence letter, request
// kind 3, option 2, length 6.
void Fill_alarm_event(task_msg* m, uint16_t code, int owner_task, uint8_t seq,
                      const uint8_t payload[ALARM_EVENT_LEN]);
