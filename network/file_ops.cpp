// Remote file operations; see file_ops.h.
#include "network/file_ops.h"

#include "network/link_task.h"

file_op_state file_op;

bool File_op_client(task_msg*) { return false; }
bool File_op_server(task_msg*) { return false; }
bool File_operation_step(task_msg*) { return true; }
void End_file_operation(int) { Cancel_deadline(DEADLINE_FILE_OP); }
int Begin_file_op(const char*, uint8_t, uint8_t*, bool*) { return 0; }
void End_file_op(int) {}
void Reset_file_op() {}
bool Plain_file_name(const char*) { return false; }
int Fop_write_request(task_msg*) { return 0; }
int Fop_write_send(task_msg*) { return 0; }
int Fop_read_request(task_msg*) { return 0; }
int Fop_read_store(task_msg*) { return 0; }
int Fop_dir_show(task_msg*) { return 0; }
int Fop_write_start(task_msg*) { return 0; }
int Fop_write_data(task_msg*) { return 0; }
int Fop_read_start(task_msg*) { return 0; }
int Fop_read_data(task_msg*) { return 0; }
int Fop_dir_start(task_msg*) { return 0; }
int Fop_dir_list(task_msg*) { return 0; }
int Fop_delete_start(task_msg*) { return 0; }
int Fop_rename_start(task_msg*) { return 0; }
