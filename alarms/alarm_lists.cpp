#include "alarms/alarm_lists.h"

char* Alarm_list_line(char* out, int, int) { out[0] = 0; return out; }
char* Alarm_address_text(char* out, int, int) { out[0] = 0; return out; }
char* Format_alarm_log_entry(char* out, int, int, int) { out[0] = 0; return out; }
char* Alarm_state_text(char* out, int, int) { out[0] = 0; return out; }
