#include "alarms/network_alarm.h"

void Send_alarm_entry(int, int) {}
void Receive_network_alarm(const task_msg*) {}
void Receive_remote_ack(const task_msg*) {}
void Send_remote_ack(uint8_t, int, uint8_t, uint8_t, uint8_t, uint16_t) {}
