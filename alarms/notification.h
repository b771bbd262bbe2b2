// Alarm notification and dial-out: the eight alarm destinations (0..6 called through the modem
// task MODM of a modem unit, 3..6 as e-mail when their Ethernet type is 0, 7 the printer behind
// the serial task R232 of the printer unit), their readiness and routing, the rotation that
// serves one destination every three seconds, the critical re-dial, and the two output state
// machines that hand the alarm report (dialout_report.h) line by line to MODM or R232.
//
// Destination d's parameters are indexed d + 1. Per ring slot and destination the ring keeps
// whether the alarm and its clearing were reported (alog_dial_status, alog_dial_status_c) and
// a re-dial flag (alog_dial_flags).
#pragma once

#include <cstdint>

inline constexpr int ALARM_DESTINATION_COUNT = 8;
inline constexpr int PRINTER_DESTINATION = 7;
// comm_phone_dial_delay of a destination that may be served.
inline constexpr uint16_t DESTINATION_DELAY_IDLE = 0xFFFF;

// Function codes of the output messages.
inline constexpr uint16_t MODEM_CALL_CODE = 840;
inline constexpr uint16_t MODEM_HANGUP_CODE = 841;
inline constexpr uint16_t REPORT_LINE_CODE = 842;
inline constexpr uint16_t PRINTER_START_CODE = 809;
// The start arguments of the two machines (the answers are result letters).
inline constexpr int MODEM_START = 2;
inline constexpr int PRINTER_START = PRINTER_START_CODE;

// Last dial-out fault codes (erro_alarm_fault).
inline constexpr uint8_t DIAL_FAULT_REFUSED = 4;
inline constexpr uint8_t DIAL_FAULT_ENDED = 5;
inline constexpr uint8_t DIAL_FAULT_NO_DIAL_TONE = 6;
inline constexpr uint8_t DIAL_FAULT_MODEM = 7;

// Alarm types of the dial-out's own system alarms.
inline constexpr int MODEM_FAILURE_ALARM = 67;
inline constexpr int NO_DIAL_TONE_ALARM = 70;

// The destination being served, 0..7 (also shown by the user interface).
int Current_alarm_destination();
// 1 when destination d (0..7) may be served now: a number where it dials, a route to it, its
// dial delay idle and one of its three schedules covering this moment; 0 otherwise and for a
// d outside 0..7.
int Alarm_destination_ready(int d);
// 1 when ring slot `slot` (0..99) is routed to destination d by the route group of its class;
// 0 for classes without a route group and for a slot or d out of range.
int Alarm_route_test(int slot, int d);

// What the rotation and the report decide for a ring slot and destination.
enum slot_verdict : uint8_t {
    SLOT_NOTHING = 0,   // nothing to do (reported, no action, free entry)
    SLOT_REPORT = 1,    // to be reported (alarm, its clearing or a critical re-dial)
    SLOT_LOG_ONLY = 2,  // a log-only alarm not yet marked for d
};
// The verdict for slot (0..99) and destination d (0..7), before the route test.
slot_verdict Alarm_slot_verdict(int slot, int d);
// Marks slot done for destination d without reporting it.
void Mark_slot_done(int slot, int d);

// The rotation, run every three seconds by the alarm task.
void Alarm_notify_step();
// The modem call: MODEM_START starts it, a result letter is the modem task's answer.
void Modem_dial_step(int x);
// The printer output: PRINTER_START starts it, a letter is the serial task's answer.
void Printer_step(int x);
// The call's guard timer expired: hang up, start the dial delay, reset the report.
void End_dialout_call();
// The printer's guard timer expired: start the dial delay, reset the report.
void End_printer_output();

// 1 while a call or print-out runs; the report clears it when it is reset.
uint8_t Alarm_output_busy();
void Clear_alarm_output_busy();
// Back to destination 0, idle (the alarm task's install).
void Reset_alarm_notification();
