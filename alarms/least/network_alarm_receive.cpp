// The least form of the receiving side of the network alarm entries: received copies are
// dropped and a remote acknowledge changes nothing.
#include "alarms/least/network_alarm_receive.h"

void Receive_network_alarm(const task_msg*) {}
void Receive_remote_ack(const task_msg*) {}
