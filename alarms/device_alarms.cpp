// Device alarm events.
#include "alarms/device_alarms.h"

void Log_52x_alarm(int, int, uint8_t) {}
void Log_generic_alarm(int, int, uint8_t) {}
void Device_alarm_event(const task_msg*) {}
void Rt_alarm_event(const task_msg*) {}
void Cm_alarm_event(const task_msg*) {}
void Dm_alarm_event(const task_msg*) {}
void Ct_alarm_event(const task_msg*) {}
void Dc_alarm_event(const task_msg*) {}
void Lighting_alarm_event(const task_msg*) {}
void Cr_alarm_event(const task_msg*) {}
void Generic_alarm_event(const task_msg*) {}
