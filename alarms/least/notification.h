// The least form of the alarm notification and dial-out before that module exists.
//
// In this form no destination is ever served: the rotation leaves every ring slot pending,
// the modem and printer steps ignore the answers that reach them, and the two guard timers
// only clear the (never set) busy state. The alarm task calls these exactly as it will call
// the full module.
#pragma once

#include <cstdint>

// The rotation over the eight destinations, every three seconds.
void Alarm_notify_step();
// The modem dial-out state machine: 2 starts a call, a letter is the modem task's answer.
void Modem_dial_step(int x);
// The printer state machine: 809 starts a print-out, a letter is the serial task's answer.
void Printer_step(int x);
// The dial-out guard timer expired: the call ends.
void End_dialout_call();
// The printer guard timer expired: the print-out ends.
void End_printer_output();
// The destination being served (0..7).
int Current_alarm_destination();
