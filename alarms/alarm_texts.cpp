#include "alarms/alarm_texts.h"

char* Alarm_time_text(char* out, uint32_t, int) { out[0] = 0; return out; }
char* Alarm_date_text(char* out, uint32_t, int) { out[0] = 0; return out; }
char* Alarm_type_text(char* out, int, int, int) { out[0] = 0; return out; }
char* Alarm_equipment_text(char* out, int, int, int) { out[0] = 0; return out; }
char* Alarm_sensor_fail_text(char* out, int, int) { return out; }
char* Alarm_point_name(char* out, int, int, int) { out[0] = 0; return out; }
char* Alarm_value_text(char* out, int, int) { out[0] = 0; return out; }
char* Alarm_setpoint_text(char* out, int, int, int, int) { out[0] = 0; return out; }
char* Alarm_ack_text(char* out, int, int, int) { out[0] = 0; return out; }
char* Alarm_dial_result_text(char* out, int, int) { out[0] = 0; return out; }
char* Alarm_code_unit_text(char* out, int) { out[0] = 0; return out; }
char* Alarm_cfg_unit_text(char* out, int) { out[0] = 0; return out; }
void Alarm_list_defaults(int, int) {}
