// The configuration plans of the node types downloaded object by object: the rooftop unit's 35
// messages, the meter's one, and the case controller's plan rows (messages 0 with its plans A,
// B and C, 1 to 6, and 7 with plan D). Each named object lists the parameter (with a further
// index) that holds its value, its element type and its divisor.
#pragma once

#include <cstdint>

#include "network/nodes/node_types.h"

struct plan_object {
    uint16_t object;   // object index (= object number) of the type
    uint16_t pnum;     // parameter holding the value
    uint8_t index;     // further index of pnum (0: none)
    uint8_t elem;      // OCTL_ELEM_*
    uint16_t divisor;  // 1: none
};

inline constexpr uint8_t RTC_PLAN_ROWS = 35;
inline constexpr uint16_t RTC_CLEAR_EEPROM = 163;
extern const uint16_t rtc_plan[RTC_PLAN_ROWS][PLAN_ROW];
extern const plan_object rtc_sources[];
extern const int rtc_source_count;

inline constexpr uint16_t METER_OBJECTS = 5;
extern const octl_object meter_objects[METER_OBJECTS];
extern const uint16_t meter_plan[1][PLAN_ROW];

// Case-controller rows: 0 plan A, 1 plan B, 2 plan C, 3 to 8 messages 1 to 6, 9 plan D.
inline constexpr int QRC_ROW_A = 0, QRC_ROW_B = 1, QRC_ROW_C = 2, QRC_ROW_MSG1 = 3, QRC_ROW_D = 9;
inline constexpr int QRC_ROWS = 10;
extern const uint16_t qrc52x_plan[QRC_ROWS][PLAN_ROW];
extern const plan_object qrc52x_sources[];
extern const int qrc52x_source_count;
inline constexpr uint16_t QRC_SUCTION_OBJECT = 177;  // carries suction group * 256 + this_38_addr
