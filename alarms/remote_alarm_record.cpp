#include "alarms/remote_alarm_record.h"

char* Build_rlm_alarm_record(char* text, int) { text[0] = 0; return text; }
char* Alarm_trip_text(char* text, int) { text[0] = 0; return text; }
