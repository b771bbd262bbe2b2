// Parameter lists and the parameter file; see param_lists.h.
#include "network/param_lists.h"

#include "kernel/message.h"

selected_param_list selected_params;

int Select_param_list(const uint16_t*, int, bool) { return 0; }
bool List_request(task_msg*) { return true; }
bool List_block_ack(task_msg*) { return true; }
bool Gateway_list_reset(task_msg*) { return true; }
bool Gateway_list_block(task_msg*) { return true; }
void Save_params_file(task_msg* msg) { Msg_set_rc(msg, STATUS_FILE_ERROR); Msg_set_len(msg, 0); }
void Load_params_file(task_msg* msg) { Msg_set_rc(msg, STATUS_FILE_ERROR); Msg_set_len(msg, 0); }
