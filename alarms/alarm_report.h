// Alarm reports: the one way control code raises and clears alarms.
//
// A control step reports the current value of a watched quantity with Report_alarm; the alarm
// module finds the configuration entry of that alarm type and indexes, applies the type's test
// against the configured setting and the delay, and sends the alarm task a kind-1 alarm event
// when the alarm trips or clears. System alarms with no setting are sent directly with
// Send_alarm_event.
#pragma once

#include <cstddef>
#include <cstdint>

#include "alarms/alarm_types.h"
// State of an alarm event: cleared, in alarm, and the "notice" state of events that only log.
inline constexpr uint8_t ALARM_STATE_CLEARED = 0;
inline constexpr uint8_t ALARM_STATE_ALARM = 1;
inline constexpr uint8_t ALARM_STATE_NOTICE = 255;

// Reports the value of alarm type `type` for the element (i1, i2, i3), 1-based where the type
// has the dimension, 0 where it has not. value is the number the type's test expects: the
// measured value for analog tests, an integer (count, state) for the others (truncated toward
// zero). Returns 1 when the value is in alarm, whether or not its delay has run out; 0
// otherwise, and 0 in gateway mode, for an entry that is missing, disabled (0) or without alarm
// (5). An unknown or status type and indexes the setting refuses are logged as errors.
uint8_t Report_alarm(int type, uint8_t i1, uint8_t i2, uint8_t i3, double value);
// What a report did, for a caller that says it (the console's ALARM). refused: an error line
// was logged; no_entry: the type has no configuration entry for those indexes; disabled: its
// entry is disabled or without alarm.
enum class alarm_report_outcome { refused, gateway, no_entry, disabled, in_alarm, not_in_alarm };
alarm_report_outcome Report_alarm_said(int type, uint8_t i1, uint8_t i2, uint8_t i3, double value);
// The same for a value already in tenths of the stored unit.
uint8_t Report_alarm_tenths(int type, uint8_t i1, uint8_t i2, uint8_t i3, uint16_t value);
// Runs the delay of configuration entry k and raises its alarm once the delay is over.
void Trip_alarm_cfg(int k, int16_t trip_tenths);
// The value of entry k is no longer in alarm.
void Clear_alarm_cfg(int k);
// Sends the configured alarm event of entry k in state 0 or 1 with the value that tripped it.
void Set_alarm_cfg_state(int k, uint8_t state, int16_t trip_tenths);
// Reports a system alarm (a type without a configuration entry) in state 0, 1 or 255 and
// returns what it did. refused: an error line was logged; disabled: the element's action is
// disabled; unchanged: the alarm is already in that state; io_network_down: an I/O alarm while
// the I/O network's failure alarm stands.
enum class alarm_send_outcome { sent, refused, gateway, disabled, unchanged, io_network_down };
alarm_send_outcome Send_alarm_event(int type, uint8_t i1, uint8_t i2, uint8_t i3, uint8_t state);
// Whether Send_alarm_event would refuse the event (an unknown type or state, a type without a
// status, indexes its setting or status element does not have) or Report_alarm the report (an
// unknown or system type, indexes its setting does not have, an entry outside the table): true
// with the reason in why (size bytes, no "ERROR:"). Nothing is sent, reported or logged; the
// elements are read as the real call reads them.
bool Alarm_event_refused(int type, uint8_t i1, uint8_t i2, uint8_t i3, uint8_t state, char* why, size_t size);
bool Alarm_report_refused(int type, uint8_t i1, uint8_t i2, uint8_t i3, char* why, size_t size);
// Records one event of a count alarm of entry k and returns how many of the recorded events lie
// within the entry's window (acfg_time_count in acfg_time_unit), looking back over the day's
// wrap at midnight. times is the caller's ring of event times (seconds of the day) with
// Count_window_ring_size(k) slots, *pos its position (a position outside the ring is logged and
// taken as 0).
uint8_t Count_events_in_window(int k, uint8_t previous_count, uint8_t* pos, int32_t* times);
// Slots of the event ring of entry k: 9 for the digital-point count types 81 and 84, else 99.
inline constexpr int COUNT_RING_SHORT = 9;
inline constexpr int COUNT_RING_LONG = 99;
int Count_window_ring_size(int k);
// Counts one event of entry k, previous_count events before, in the ring of event times that a
// parameter keeps: the ring is the last dimension of secs_pnum, selected by the indexes i1 and,
// when not 0, i2; its position is index_pnum with those indexes. Reads both, records the event,
// writes them back (local writes) and returns the count in the window; the caller stores it.
uint8_t Count_ring_event(int k, uint8_t previous_count, uint16_t index_pnum, uint16_t secs_pnum,
                         int i1, int i2);
