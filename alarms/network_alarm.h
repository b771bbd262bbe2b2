// The network copy of alarm entries: each entered or cleared ring slot is offered to the
// logging unit of the controller network.
#pragma once

// Sends the ring entry in slot (0..99) with the point it concerns to the logging unit.
void Send_alarm_entry(int slot, int point);
