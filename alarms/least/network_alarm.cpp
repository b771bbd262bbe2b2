// The least form of the network alarm entries before they are built: no entry is sent to a
// logging unit; the ring calls it for every entered or cleared slot and goes on.
#include "alarms/network_alarm.h"

void Send_alarm_entry(int, int) {}
