// The refrigeration task.
#include "refrigeration/refr_task.h"

#include "kernel/message.h"
#include "kernel/task.h"
#include "kernel/timer.h"
#include "refrigeration/countdowns.h"

uint8_t init_message_count;
int32_t refrigeration_timer;

void Refr_install() { Set_task_entry(refriid, Refr_task); }
void Refr_task(task_msg* msg) { Release_buffer(msg, 205); }
void Refr_timer_callback(int timer_id) { Send_timer_tick(timer_id, refriid, 3); }
void Refr_cycle() { Refr_tick_countdowns(); }
void Refr_outputs_off() {}
void Refr_setup() { Refr_stop_countdowns(); }
float Refr_site_dewpoint() { return 0.0f; }
int Refr_start_messages_to_start() { return 0; }
int Refr_start_messages_to_stop() { return 0; }
