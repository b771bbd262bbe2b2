// The detail line of an active-alarm ring entry: at what value it tripped (the trip part) and
// what the watched value reads now (the present part), in three forms.
#pragma once

// Sources of Alarm_value_display.
inline constexpr int ALARM_VALUE_TRIP = 0;      // alog_trip_value of a ring slot
inline constexpr int ALARM_VALUE_SETPOINT = 1;  // acfg_setpoint of a configuration entry
inline constexpr int ALARM_VALUE_CURRENT = 2;   // anlg_current_value of a board point

// Writes the line of ring slot (0..99) into out (ALARM_TEXT_SIZE bytes): detail form when
// detail is set (left_only keeps the trip part alone), normal form otherwise. A negative index
// asks for the short form of slot -index - 1.
char* Alarm_detail_text(char* out, int index, int detail, int left_only);
// A trip value, set point or present value (by source) in display units of format; format 15
// takes its format from the value unit of the alarm type of configuration entry index.
float Alarm_value_display(int index, int format, int source);
