// Heat reclaim stages and the receiver surge valve of a rack.
//
// Up to two heat-reclaim stages per rack follow their demand (an HVAC unit's heat-reclaim
// stage, a water temperature or an on/off input), run a daily flush, and are shut down on a low
// or high discharge pressure or a low receiver level until the condition has cleared with its
// hysteresis and the minimum off time has passed. The surge valve follows the drop-leg
// temperature, and the receiver level is reported for its alarm.
#pragma once

#include <cstdint>

// rfhr_algo_status.
inline constexpr int32_t HR_ON = 0;
inline constexpr int32_t HR_OFF = 1;
inline constexpr int32_t HR_MANUAL_ON = 2;
inline constexpr int32_t HR_MANUAL_OFF = 3;
inline constexpr int32_t HR_FLUSH = 4;
inline constexpr int32_t HR_SHUT_LOW_DISCH = 5;
inline constexpr int32_t HR_SHUT_LIQ_LEVEL = 6;
inline constexpr int32_t HR_SHUT_HIGH_DISCH = 7;

// Steps of the current rack.
void Heat_reclaim_control();
void Surge_valve_control();
// 1 when the minute of the day lies in [start, end) (minutes of the day); a window whose start
// is not before its end runs across midnight.
int Time_in_window(int start, int end);
