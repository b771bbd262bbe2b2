#include "alarms/notification.h"

int Current_alarm_destination() { return 0; }
int Alarm_destination_ready(int) { return 0; }
int Alarm_route_test(int, int) { return 0; }
slot_verdict Alarm_slot_verdict(int, int) { return SLOT_NOTHING; }
void Mark_slot_done(int, int) {}
void Alarm_notify_step() {}
void Modem_dial_step(int) {}
void Printer_step(int) {}
void End_dialout_call() {}
void End_printer_output() {}
uint8_t Alarm_output_busy() { return 0; }
void Clear_alarm_output_busy() {}
void Reset_alarm_notification() {}
