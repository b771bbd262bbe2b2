#include "network/rlm_alarms.h"
int Rlm_alarm_ack(uint8_t*) { return 0; }
int Rlm_alarm_log(uint8_t*) { return 0; }
int Rlm_alarm_clear(uint8_t*) { return 0; }
int Rlm_alarm_log2(uint8_t*) { return 0; }
int Rlm_alarm_texts(uint8_t*) { return 0; }
