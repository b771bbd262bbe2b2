// The least form of the network alarm entries: no copy is sent, received copies are dropped
// and a remote acknowledge changes nothing.
#include "alarms/least/network_alarms.h"

void Send_alarm_entry(int, int) {}
void Receive_network_alarm(const task_msg*) {}
void Receive_remote_ack(const task_msg*) {}
