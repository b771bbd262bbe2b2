// Alarm reports: the one way control code raises and clears alarms.
//
// A control step reports the current value of a watched quantity with Report_alarm; the alarm
// module finds the configuration entry of that alarm type and indexes, applies the type's test
// against the configured setting and the delay, and sends the alarm task a kind-1 alarm event
// when the alarm trips or clears. System alarms with no setting are sent directly with
// Send_alarm_event.
#pragma once

#include <cstdint>

// Number of alarm types.
constexpr int ALARM_TYPE_COUNT = 226;
// State of an alarm event: cleared, in alarm, and the "notice" state of events that only log.
constexpr uint8_t ALARM_STATE_CLEARED = 0;
constexpr uint8_t ALARM_STATE_ALARM = 1;
constexpr uint8_t ALARM_STATE_NOTICE = 255;

// Reports the value of alarm type `type` for the element (i1, i2, i3), 1-based where the type
// has the dimension, 0 where it has not. value is the number the type's test expects: the
// measured value for analog tests, an integer (count, state) for the others. Returns 1 when
// the value is in alarm, whether or not its delay has run out; 0 otherwise.
uint8_t Report_alarm(int type, uint8_t i1, uint8_t i2, uint8_t i3, double value);
// The same for a value already in tenths of the stored unit.
uint8_t Report_alarm_tenths(int type, uint8_t i1, uint8_t i2, uint8_t i3, uint16_t value);
// Runs the delay of configuration entry k and raises its alarm once the delay is over.
void Trip_alarm_cfg(int k, int16_t trip_tenths);
// The value of entry k is no longer in alarm.
void Clear_alarm_cfg(int k);
// Sends the configured alarm event of entry k in state 0 or 1 with the value that tripped it.
void Set_alarm_cfg_state(int k, uint8_t state, int16_t trip_tenths);
// Reports a system alarm (a type without a configuration entry) in state 0, 1 or 255.
void Send_alarm_event(int type, uint8_t i1, uint8_t i2, uint8_t i3, uint8_t state);
// Records one event of a count alarm of entry k and returns how many of the recorded events lie
// within the entry's window. times is the entry's ring of 9 event times, *pos its position.
uint8_t Count_events_in_window(int k, uint8_t previous_count, uint8_t* pos, int32_t* times);
