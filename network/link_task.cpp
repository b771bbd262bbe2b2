// The database interface task DBIF; see link_task.h.
#include "network/link_task.h"

dbif_state dbif;
const int32_t deadline_period[LINK_DEADLINES] = {60, 30, 10, 10};
int32_t Mon47Load = 0, MonGlPut = 0, MonOCTL = 0;

void Dbif_install() {}
void Dbif_task(task_msg*) {}
bool Dbif_controller_msg(task_msg*) { return true; }
bool Dbif_gateway_msg(task_msg*) { return true; }
void Dbif_controller_tick(task_msg*) {}
void Dbif_gateway_tick(task_msg*) {}
void Dbif_timer_callback(int) {}
int Find_connection(int, int) { return 0; }
bool Deadline_due(int) { return false; }
void Rearm_deadline(int) {}
void Cancel_deadline(int) {}
void Schedule_deadlines() {}
void Init_link_queues() {}
bool Queue_append(msg_ring*, task_msg*) { return false; }
bool Queue_push_front(msg_ring*, task_msg*) { return false; }
bool Queue_take(msg_ring*, task_msg**) { return false; }
task_msg* Peek_head_block() { return nullptr; }
void Send_head_block() {}
void Drop_head_block() {}
void Drop_block_queue() {}
void Drop_held_queue() {}
void Send_held_messages() {}
void End_transfer() {}
bool Link_transfer_active() { return false; }
void Show_transfer_notice(task_msg*) {}
void Route_notice_close() {}
void Restart_flush_timer() {}
void Note_bad_message(const char*, ...) {}
void Link_log(const char*, ...) {}
void Link_trace(const char*, ...) {}
void Count_test_flag(int) {}
task_msg* Link_buffer() { return nullptr; }
void Link_header(task_msg*, uint16_t, uint16_t, uint16_t, uint8_t, uint8_t, int, int, uint8_t) {}
void Send_connection_notice(uint8_t, int, uint8_t, int) {}
void Free_slot(int) {}
