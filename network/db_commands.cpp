// Database clear, reset, backup and staged load; see db_commands.h.
#include "network/db_commands.h"

#include "kernel/shell.h"

uint8_t loaddb_buf[STAGING_BLOCKS][STAGING_BLOCK_SIZE];
int loaddb_count = 0;

bool Database_request(task_msg*) { return true; }
bool Staging_reply(task_msg* msg)
{
    ForwardStagingReply(msg);
    return false;
}
