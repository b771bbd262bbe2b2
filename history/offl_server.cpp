// The logged-point server; see offl_server.h.
#include "history/offl_server.h"

#include "kernel/message.h"
#include "kernel/task.h"

void Offl_task(task_msg* msg) { Release_buffer(msg, 214); }
void Offl_reply(task_msg*, uint16_t, uint16_t) {}
uint8_t Offl_item_code(int) { return 0; }
void Offl_install() {}
