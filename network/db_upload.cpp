// The database upload to a gateway; see db_upload.h.
#include "network/db_upload.h"

gateway_load_state gw_load{0, 255, 0, 0, 0};

void Build_first_block(task_msg*, int, int, int) {}
bool Upload_block_request(task_msg*) { return true; }
bool Load_database_block(task_msg*) { return true; }
void Finish_database_load() {}
uint8_t Ack_device_file_box(uint8_t) { return 0; }
bool Reupload_after_restart(task_msg*) { return true; }
bool Abandon_database_load() { return false; }
