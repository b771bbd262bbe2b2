// Least form of the link requests; see link_requests.h.
#include "network/least/link_requests.h"

void Build_first_block(task_msg*, int, int, int) {}
bool Upload_block_request(task_msg*) { return true; }
bool Load_database_block(task_msg*) { return true; }
bool Reupload_after_restart(task_msg*) { return true; }
bool List_request(task_msg*) { return true; }
bool List_block_ack(task_msg*) { return true; }
bool Gateway_list_reset(task_msg*) { return true; }
bool Gateway_list_block(task_msg*) { return true; }
void Save_params_file(task_msg*) {}
void Load_params_file(task_msg*) {}
void Database_command(task_msg*) {}
bool Staging_reply(task_msg*) { return true; }
bool File_operation_step(task_msg*) { return true; }
void End_file_operation(int) {}
int Rlm_request(uint16_t, uint8_t*, int) { return 0; }
void Serve_sample_request(task_msg*, int) {}
void Serve_stats_request(task_msg*) {}
