// The schedule and override task.
#include "lighting/bool_task.h"

#include "kernel/message.h"

uint32_t bool_second_count;
uint8_t bool_gsp_divider;
uint8_t bool_gsp_round;
int bool_timer_id;
uint8_t bool_init_message_count;

void Bool_install() {}
void Bool_task(task_msg* msg) { Release_buffer(msg, 215); }
void Bool_tick(int) {}
void Gsp_evaluate() {}
uint8_t Gsp_sched_active(dimension_list*, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t) { return 0; }
uint8_t Gsp_input_state(int) { return 0; }
void Gsp_send() {}
void Movr_update() {}
void Movr_set_lite(uint8_t, int) {}
void Movr_set_hvac(uint8_t, int) {}
void Gn_points_update() {}
