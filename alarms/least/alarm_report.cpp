// The least form of the alarm reports before the alarm module exists: every report is taken
// and nothing is raised, so control code that reports its alarms links and runs.
#include "alarms/alarm_report.h"

uint8_t Report_alarm(int, uint8_t, uint8_t, uint8_t, double) { return 0; }
uint8_t Report_alarm_tenths(int, uint8_t, uint8_t, uint8_t, uint16_t) { return 0; }
void Trip_alarm_cfg(int, int16_t) {}
void Clear_alarm_cfg(int) {}
void Set_alarm_cfg_state(int, uint8_t, int16_t) {}
void Send_alarm_event(int, uint8_t, uint8_t, uint8_t, uint8_t) {}
uint8_t Count_events_in_window(int, uint8_t, uint8_t*, int32_t*) { return 0; }
