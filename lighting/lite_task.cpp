// The lighting task.
#include "lighting/lite_task.h"

#include "Database/pnum.h"
#include "kernel/message.h"
#include "kernel/task.h"

uint8_t lite_zone;
uint8_t lite_relay;
uint8_t lite_status;
uint8_t lite_sched_result;
uint16_t lite_cycle_seconds;
lite_timer_rec lite_zone_timers[LITE_MAX_ZONES];
lite_arm_rec lite_relay_arms[LITE_MAX_ZONES];
uint16_t dimrAlrmTmr[LITE_MAX_ZONES];
adaptive_pi lite_dimmer_pi[LITE_MAX_ZONES];
float lite_last_dimmer_output[LITE_MAX_ZONES];
float lite_skylight_output[LITE_MAX_ZONES];
uint8_t lite_keep_on_relay[LITE_MAX_ZONES];
uint8_t lite_skylight_speed_count;
int lite_timer_id;
uint8_t light_init_message_count;

void Lite_install() {}
void Lite_task(task_msg* msg) { Release_buffer(msg, 203); }
void Lite_tick(int) {}
void Lite_init() {}
void Lite_control() {}
void Lite_zone_control(uint8_t) {}
uint8_t Lite_sched_active() { return 0; }
uint8_t Lite_nsb_active() { return 0; }
uint8_t Shared_photo_level(uint16_t* level) { *level = 0; return 0; }
uint8_t Lite_zone_overrides() { return 0; }
void Lite_zone_outputs() {}
void Lite_relay_write(uint8_t, uint8_t) {}
uint8_t Lite_relay_timing(uint8_t) { return 1; }
void Set_relay_request(int) {}
void Clear_zone_timers(int) {}
uint8_t Any_predelay_running() { return 0; }
uint8_t Any_postdelay_running() { return 0; }
uint8_t Any_minoff_hold() { return 0; }
uint8_t Any_minon_hold() { return 0; }
void Update_delay_time_left() {}
bool Lite_zone_on_panel_kind(int, uint16_t) { return true; }
