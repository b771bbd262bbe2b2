// The alarm task ALRM.
#include "alarms/alarm_task.h"

uint8_t bDoCritical = 0;
uint8_t alm_lang = 0;
int routing_timer_id = 0;
int hangup_timer_id = 0;
int rs232_timer_id = 0;

void Alrm_install() {}
void Alrm_task_entry(task_msg*) {}
void Alrm_timer_callback(int) {}
void One_second_tick() {}
void Test_alarm_tick() {}
const char* Alarm_phrase(uint16_t) { return ""; }
const char* Alarm_list_text(uint16_t, int) { return ""; }
int Board_relay_timer(int) { return 0; }
int Board_retrip_timer(int) { return 0; }
int Beeper_timer() { return 0; }
int Beeper_stop_timer() { return 0; }
alrm_view Alrm_state() { return {}; }
