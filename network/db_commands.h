// Database clear, reset, backup and staged load on a controller.
//
// Clear (825) and reset (830) tell every partner (259 / 260), run the database start-up again
// and keep the gateways' connection entries. Backup (834) writes the whole database to
// "latest.b38". A gateway stages a database image block by block (836) into the staging
// buffer; the final, shorter block writes "latest.l38" and the reset to load (838) lets the
// start-up load it. Every file is written whole under a temporary name and renamed only when
// complete, so a failure leaves the previous file as it was.
#pragma once

#include <cstdint>

#include "Database/image.h"

struct task_msg;

inline constexpr int STAGING_BLOCKS = IMG_STAGED_BLOCKS_MAX;  // 250
inline constexpr int STAGING_BLOCK_SIZE = IMG_AREA_BLOCK;     // 528
inline constexpr int BACKUP_PAYLOAD = 40;
inline constexpr uint8_t RESTART_NOTICE_BYTE = 60;
inline constexpr char BACKUP_FILE_NAME[] = "latest.b38";
inline constexpr char STAGING_FILE_NAME[] = "latest.l38";

// Reset causes written into rese_last_reset_cause.
inline constexpr int32_t RESET_CAUSE_GATEWAY = 2;
inline constexpr int32_t RESET_CAUSE_STAGED_LOAD = 3;

// The staging buffer and the number of blocks staged so far (0: none).
extern uint8_t loaddb_buf[STAGING_BLOCKS][STAGING_BLOCK_SIZE];
extern int loaddb_count;

// Controller: 825, 830, 834, 836 and 838 (the addresses already swapped). Answers go out as
// their own messages; the buffer is never answered in place. True: release the buffer.
bool Database_request(task_msg* msg);
// Gateway: 835, 837, 839 handed to the shell's staging window. True: release the buffer.
bool Staging_reply(task_msg* msg);
