// Point alarm state and the alarm information ring.
#include "alarms/point_alarm.h"

uint8_t Get_point_alarm_state(const bp_addr*, int, int) { return 0; }
uint8_t Point_alarm_state(const bp_addr* point) { return Get_point_alarm_state(point, -1, 0); }
void Almi_log(uint8_t) {}
