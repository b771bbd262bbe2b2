// The least form of the receiving side of the network alarm entries before that module exists.
//
// In this form received copies of ring entries (805) are not stored and a remote acknowledge
// (802) acknowledges nothing. The alarm task dispatches both codes here exactly as it will to
// the full module.
#pragma once

struct task_msg;

// Function code 805 on the logging unit (the buffer stays the caller's).
void Receive_network_alarm(const task_msg* msg);
// Function code 802 on the raising unit (the buffer stays the caller's).
void Receive_remote_ack(const task_msg* msg);
