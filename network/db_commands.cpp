// Database clear, reset, backup and staged load; see db_commands.h.
#include "network/db_commands.h"

#include <cstdio>
#include <cstring>

#include "Database/db_access.h"
#include "Database/pdef.h"
#include "Database/point_tables.h"
#include "Database/repair.h"
#include "Database/transfer.h"
#include "flash/file_layer.h"
#include "history/hist_store.h"
#include "kernel/bytes.h"
#include "kernel/message.h"
#include "kernel/router.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "network/link_task.h"
#include "network/param_lists.h"
#include "text/phrases.h"
#include "kernel/ui_effects.h"

// Carries out the database commands of a controller. Database_request picks the work by message
// code and tells its caller whether to release the buffer. Backup writes the database in one call,
// while staging blocks gather in loaddb_buf, with loaddb_count as the last full block, until a
// shorter block sends them to the staging file. A staged reset checks that load first and then
// takes the same restart path as clear and reset. Answers leave as messages of their own; a
// restart reuses the request's buffer.
uint8_t loaddb_buf[STAGING_BLOCKS][STAGING_BLOCK_SIZE];
int loaddb_count = 0;

namespace {

constexpr int WAIT_TICKS = 20;
constexpr int NAME_SIZE = 8;
constexpr int DESC_AT = 9;
constexpr int DESC_SIZE = 30;
constexpr uint16_t NOTICE_RESET = 32774;
constexpr uint16_t NOTICE_CLEARED = 32775;

xfer_ctx backup_ctx;
uint8_t backup_buf[STAGING_BLOCK_SIZE + XFER_SLACK];

// An address holds the unit in its high byte and the task in its low byte, which is why
// Database_request finds the unit with a shift by 8.
uint16_t Own_dbif() { return uint16_t(this_unit_addr * 256 + dbintid); }

// A path that is already built is returned as it is. The fallback lives in one static buffer, so
// the result holds until the next call that falls back.
const char* Area_path(const char* built, const char* name)
{
    static char path[DB_PATH_SIZE + 16];
    if (built[0]) return built;
    std::snprintf(path, sizeof path, "%s%s", szDbPath, name);
    return path;
}

// Sends code with a payload to the link task of unit on port.
void Send_answer(uint16_t code, int unit, int port, const void* data, int len)
{
    task_msg* msg = Link_buffer();
    Link_header(msg, code, Own_dbif(), uint16_t(unit * 256 + dbintid), 0, 0, port, 1, LINK_RC_NO_REPLY);
    // An answer without payload passes a null pointer, which memcpy must not be given.
    if (len > 0) std::memcpy(Msg_payload(msg), data, size_t(len));
    Msg_set_len(msg, uint16_t(len));
    Route_message(msg);
}

// The error answer 839 with its text, also logged.
void Send_staging_error(int unit, int port, const char* text)
{
    Send_answer(LINK_CODE_STAGING_REPLY_3, unit, port, text, int(std::strlen(text)) + 1);
    Link_log("%s\n", text);
}

uint16_t Header16(uint32_t offset) { return get_u16le(db_image + offset); }
void Set_header16(uint32_t offset, uint16_t v) { put_u16le(db_image + offset, v); }

void Backup(task_msg* msg, int unit, int port)
{
    const char* path = Area_path(ffpath_backupdb, BACKUP_FILE_NAME);
    Link_trace("Backing up DB to %s...\n", path);
    // Zeroed first, so a payload shorter than 40 bytes leaves the missing fields empty; a longer
    // one is cut.
    uint8_t request[BACKUP_PAYLOAD] = {};
    std::memcpy(request, Msg_payload(msg), size_t(Msg_len(msg) < BACKUP_PAYLOAD ? Msg_len(msg) : BACKUP_PAYLOAD));
    // The name takes bytes 0-7 and the description bytes 9-38. Bytes 8 and 39 are forced to zero,
    // so both can be used as strings whatever the sender put there.
    request[NAME_SIZE] = 0;
    request[BACKUP_PAYLOAD - 1] = 0;
    // Name and description enter the image header before the save starts; each copy includes its
    // terminating zero.
    std::memcpy(db_image + IMG_LD_FILENAME, request, NAME_SIZE + 1);
    std::memcpy(db_image + IMG_LD_FILEDESC, request + DESC_AT, DESC_SIZE + 1);

    int blocks = 0;
    int32_t status = Db_prepare_to_save(&backup_ctx, backup_buf, STAGING_BLOCK_SIZE, XFER_KIND_DATABASE, nullptr);
    if (status == AOK) {
        // Both counts are cleared while the file is written, and the old values are held for the
        // failure branch below.
        const uint16_t old_b38 = Header16(IMG_B38_BLOCKS), old_l38 = Header16(IMG_L38_BLOCKS);
        Set_header16(IMG_B38_BLOCKS, 0);
        Set_header16(IMG_L38_BLOCKS, 0);
        status = Write_block_file(path, &backup_ctx, backup_buf, &blocks, nullptr);
        if (status == AOK) {
            // The count is known only after the write. The other count stays 0 after a successful
            // backup.
            Set_header16(IMG_B38_BLOCKS, uint16_t(blocks));
        } else {
            // The previous backup file is still there: its count stays with it.
            Set_header16(IMG_B38_BLOCKS, old_b38);
            Set_header16(IMG_L38_BLOCKS, old_l38);
        }
    }
    if (status == AOK) {
        Link_trace("Backup finished; blocks=%d\n", blocks);
        Send_answer(LINK_CODE_STAGING_REPLY_1, unit, port, request, BACKUP_PAYLOAD);
    } else {
        char text[80];
        std::snprintf(text, sizeof text, "Error: QR430 error %d attempting to Backup Database", status);
        Send_staging_error(unit, port, text);
    }
    // A backup, good or failed, also ends a staging in progress, so the next staging block must be
    // number 1.
    loaddb_count = 0;
}

// Passes the block count and the length of the last block to Fill_staging, and brings back how far
// the writing got.
struct staging_job {
    int count;
    int last_len;
    bool written;
};

bool Fill_staging(int handle, void* context)
{
    staging_job* job = static_cast<staging_job*>(context);
    // One byte longer than the field, so a description that fills all 30 bytes still ends in zero.
    char desc[DESC_SIZE + 1] = {};
    std::memcpy(desc, db_image + IMG_LD_FILEDESC, DESC_SIZE);
    // The file begins with the description and its zero: a description of three characters takes
    // four bytes, and the blocks follow directly.
    const int n = int(std::strlen(desc)) + 1;
    if (File_write(handle, desc, n) != n) return false;
    // Set once the first write got through, so the caller can tell a file that could not be
    // started from one that broke off during the blocks.
    job->written = true;
    for (int i = 0; i < job->count; ++i) {
        const int len = i == job->count - 1 ? job->last_len : STAGING_BLOCK_SIZE;
        // An image that is an exact multiple of 528 bytes ends with an empty block, for which
        // nothing is written.
        if (len > 0 && File_write(handle, loaddb_buf[i], len) != len) return false;
    }
    return true;
}

void Staging_block(task_msg* msg, int unit, int port)
{
    // Blocks count from 1 and must come in order, and the first one shorter than 528 bytes ends
    // the image: 1200 bytes arrive as 528, 528 and 144.
    const int b = Msg_seq(msg);
    const int len = Msg_len(msg);
    const char* path = Area_path(ffpath_loaddb, STAGING_FILE_NAME);
    char text[DB_PATH_SIZE + 80];
    // Block 251 after 250 full ones is the right number but has no place left; it falls through to
    // the buffer-full error.
    if (b == loaddb_count + 1 && loaddb_count < STAGING_BLOCKS) {
        std::memcpy(loaddb_buf[b - 1], Msg_payload(msg), size_t(len));
        Link_trace("Staged %s block (%2d); len=%d\n", len == STAGING_BLOCK_SIZE ? "next" : "final", b, len);
        if (len == STAGING_BLOCK_SIZE) {
            loaddb_count = b;
            return;
        }
        // Cleared before the file is written, so a new staging starts at block 1 whether or not
        // this write succeeds.
        loaddb_count = 0;
        staging_job job{b, len, false};
        // The header records the staged image only once the file holds all of it.
        Set_header16(IMG_L38_BLOCKS, 0);
        if (File_replace(path, Fill_staging, &job) != FILE_REPLACED) {
            std::snprintf(text, sizeof text,
                          job.written ? "Error: Could not copy DRAM blocks to QR430 STAGING file %s"
                                      : "Error: Could not create QR430 STAGING file %s",
                          path);
            Send_staging_error(unit, port, text);
            return;
        }
        Set_header16(IMG_L38_BLOCKS, uint16_t(b));
        Send_answer(LINK_CODE_STAGING_REPLY_2, unit, port, nullptr, 0);
        return;
    }
    if (b == loaddb_count + 1) {
        std::snprintf(text, sizeof text, "Error: QR430 STAGING buffer full during block %d", b);
        Send_staging_error(unit, port, text);
        loaddb_count = 0;
        return;
    }
    // After an error has reset the count, the remaining blocks of the same run end here in silence
    // instead of each raising another error.
    if (loaddb_count == 0) return;
    std::snprintf(text, sizeof text, "Error: QR430 received STAGING block %d, expecting block %d", b,
                  loaddb_count + 1);
    Send_staging_error(unit, port, text);
    loaddb_count = 0;
}

// The database start-up again, with what the command asks before it. msg becomes 258 to MMIT.
void Restart_database(task_msg* msg, int code, int sender_unit)
{
    uint16_t notice = NOTICE_RESET;
    const char* phrase = "Forcing Hardware Reset...";
    if (code == LINK_CODE_CLEAR_DB) {
        notice = NOTICE_CLEARED;
        phrase = "Clearing Database...";
    } else if (code == LINK_CODE_HW_RESET) {
        // A reset asked for by a unit outside 100-109 leaves the recorded cause as it was.
        if (sender_unit >= 100 && sender_unit <= 109) Db_putval(RESET_CAUSE_GATEWAY, rese_last_reset_cause);
    } else {
        Db_putval(RESET_CAUSE_STAGED_LOAD, rese_last_reset_cause);
    }
    ui_effects.top_line(phrase);
    Link_header(msg, LINK_CODE_MMI_LEAVE_ALT, Own_dbif(), uint16_t(this_unit_addr * 256 + mmiid), 0, 0, 0, 0,
                LINK_RC_NO_REPLY);
    Route_message(msg);
    // The wait lets other tasks run, so the message just routed can be handled before interrupts
    // go off.
    Task_delay(0, 0, WAIT_TICKS, 0);

    // The entries are held outside the database, since the clear and the start-up below both lose
    // them. They are read only if the database was accessible; otherwise nobody is told and
    // nothing is put back.
    int32_t entries[LINK_SLOTS + 1] = {};
    const bool started = ok_to_access_db;
    if (started) {
        const uint8_t byte = RESTART_NOTICE_BYTE;
        for (int slot = 1; slot <= LINK_SLOTS; ++slot) {
            entries[slot] = Db_getval(syst_uconn_info, slot + 1);
            if (entries[slot] == SLOT_UNUSED) continue;
            // An entry packs port and unit as port * 20 + unit - 100: 47 means port 2 and unit
            // 107.
            Send_unit_message(notice, &byte, entries[slot] % 20 + 100, 0, (entries[slot] / 20) & 3, dbintid,
                              dbintid);
        }
    }
    Disable_interrupts();
    if (code == LINK_CODE_CLEAR_DB) {
        char reason[40];
        // The own address is tested first, because it could also match one of the ranges below.
        if (sender_unit == this_unit_addr) std::snprintf(reason, sizeof reason, "DB cleared (via back door of 38)");
        else if (sender_unit >= 100 && sender_unit <= 109)
            std::snprintf(reason, sizeof reason, "DB cleared (via 47 at addr %d)", sender_unit);
        else if (sender_unit < 10) std::snprintf(reason, sizeof reason, "DB cleared (via 38 at addr %d)", sender_unit);
        else std::snprintf(reason, sizeof reason, "DB cleared (via unknown request)");
        Link_log("%s\n", reason);
        Db_clear(0, reason);
        // Put back at once so that the connections stand during the wait below; the start-up loses
        // them again, hence the second pass after it.
        if (started)
            for (int slot = 1; slot <= LINK_SLOTS; ++slot)
                if (entries[slot] != SLOT_UNUSED) Db_putval(entries[slot], syst_uconn_info, slot + 1);
        ui_effects.top_line("Forcing Hardware Reset...");
        Task_delay(0, 0, WAIT_TICKS, 0);
    }
    Db_init();
    // The start-up does not keep the connection table: the gateways stay connected.
    if (started && code == LINK_CODE_CLEAR_DB)
        for (int slot = 1; slot <= LINK_SLOTS; ++slot)
            if (entries[slot] != SLOT_UNUSED) Db_putval(entries[slot], syst_uconn_info, slot + 1);
    ui_effects.top_line("");
    Enable_interrupts();
}

}  // namespace

// The addresses are already swapped, so the sender is found in the destination. The restart
// branches return false because the request's buffer has by then been sent on as another message.
bool Database_request(task_msg* msg)
{
    const int unit = Msg_dst(msg) >> 8;
    const int port = Msg_link_class(msg);
    switch (Msg_code(msg)) {
    case LINK_CODE_CLEAR_DB:
    case LINK_CODE_HW_RESET: Restart_database(msg, Msg_code(msg), unit); return false;
    case LINK_CODE_STAGED_RESET:
        loaddb_count = 0;
        // Checked before anything is restarted, so a staged load that fails the check leaves the
        // running database in place.
        if (!Db_check_staged_load()) {
            Send_staging_error(unit, port, "Error: QR430 error attempting to Reset to Load Database");
            return true;
        }
        // Success uses the same code as the error answer but with an empty payload, and it must
        // leave before the restart begins.
        Send_answer(LINK_CODE_STAGING_REPLY_3, unit, port, nullptr, 0);
        Restart_database(msg, LINK_CODE_STAGED_RESET, unit);
        return false;
    case LINK_CODE_BACKUP: Backup(msg, unit, port); return true;
    case LINK_CODE_STAGING_BLOCK: Staging_block(msg, unit, port); return true;
    default: return true;
    }
}

// The message is handed on to the shell, so false keeps the caller from releasing it.
bool Staging_reply(task_msg* msg)
{
    ForwardStagingReply(msg);
    return false;
}
