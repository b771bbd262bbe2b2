// The alarm state of one I/O point or network node, read from the active-alarm ring, and the
// alarm information ring of the notification and dial-out steps.
#pragma once

#include <cstdint>

struct bp_addr;

// Results of the point alarm state.
enum : uint8_t {
    POINT_ALARM_NONE = 0,
    POINT_ALARM_ACTIVE = 1,
    POINT_ALARM_ACKNOWLEDGED = 5,
};

// Number of elements of the alarm information ring.
inline constexpr int ALMI_RING_SIZE = 1000;

// The alarm state of the point: 0 no active alarm, 1 an active unacknowledged alarm, 5 an
// active acknowledged one (the first ring entry, in index order, that belongs to the point
// decides). category_mode >= 0 prepares the generic device lists (22/26 list 2, 23/27 list 3,
// 24/28 list 4, else list 1); with use_lists an alarm of a generic device counts only when it
// is on that list. A negative mode skips the lists.
uint8_t Get_point_alarm_state(const bp_addr* point, int category_mode, int use_lists);
// Get_point_alarm_state(point, -1, 0).
uint8_t Point_alarm_state(const bp_addr* point);

// Appends one event code to the alarm information ring with the current time (global writes).
void Almi_log(uint8_t event_code);
