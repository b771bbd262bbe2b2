// The console's test alarm and history commands.
//
// ALARM and ALARMS raise alarms as the control code would (a configured alarm report, a system
// alarm event). The device alarm commands build the kind-1 messages that networked devices
// deliver to the alarm task, byte for byte, and route them to the local ALRM. HISTAUTOCONFIG
// asks the history for its automatic configuration with the largest offered sample interval
// not above the seconds given. Every command succeeds, also after showing its usage text.
#pragma once

struct line_reader;

bool Alarm_command(const char* word, line_reader* reader);
bool Alarms_command(const char* word, line_reader* reader);
// ALARM52, ALARMQMC, ALARMQR7, ALARMB, ALARMDM, ALARMDC, ALARMRTC, ALARMCT, ALARMCR by word.
bool Device_alarm_command(const char* word, line_reader* reader);
bool Histautoconfig_command(const char* word, line_reader* reader);
