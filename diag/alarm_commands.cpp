// The console's test alarm and history commands.
#include "diag/alarm_commands.h"

bool Alarm_command(const char*, line_reader*) { return true; }
bool Alarms_command(const char*, line_reader*) { return true; }
bool Device_alarm_command(const char*, line_reader*) { return true; }
bool Histautoconfig_command(const char*, line_reader*) { return true; }
