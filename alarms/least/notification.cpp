// The least form of the alarm notification and dial-out: nothing is reported to any
// destination, every ring slot stays pending, and the answers of the modem and printer tasks
// are taken and dropped.
#include "alarms/least/notification.h"

void Alarm_notify_step() {}
void Modem_dial_step(int) {}
void Printer_step(int) {}
void End_dialout_call() {}
void End_printer_output() {}
int Current_alarm_destination() { return 0; }
