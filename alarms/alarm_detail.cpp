#include "alarms/alarm_detail.h"

char* Alarm_detail_text(char* out, int, int, int) { out[0] = 0; return out; }
float Alarm_value_display(int, int, int) { return 0; }
