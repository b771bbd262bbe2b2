// The least form of the network alarm entries before that module exists.
//
// In this form no copy of a ring entry is sent to a logging unit, received copies (805) are
// not stored, and a remote acknowledge (802) acknowledges nothing. The alarm task and the ring
// call these exactly as they will call the full module.
#pragma once

#include <cstdint>

struct task_msg;

// Sends the copy of ring slot `slot` to the logging unit; `point` selects the set-point text.
void Send_alarm_entry(int slot, int point);
// Function code 805 on the logging unit (the buffer stays the caller's).
void Receive_network_alarm(const task_msg* msg);
// Function code 802 on the raising unit (the buffer stays the caller's).
void Receive_remote_ack(const task_msg* msg);
