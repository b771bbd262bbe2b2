// Parameter lists and the parameter file; see param_lists.h.
#include "network/param_lists.h"

#include <cstdio>
#include <cstring>

#include "Database/db_access.h"
#include "Database/pdef.h"
#include "Database/point_tables.h"
#include "Database/transfer.h"
#include "flash/file_layer.h"
#include "history/hist_store.h"
#include "kernel/bytes.h"
#include "kernel/message.h"
#include "kernel/router.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "network/db_upload.h"
#include "network/link_task.h"
#include "network/param_changes.h"
#include "text/phrases.h"

// Sends selected parameters from the controller to a gateway in acknowledged blocks, and saves
// them to or loads them from the parameter file. Select_param_list turns the requested numbers
// into selected_params, which Db_prepare_to_save takes as the list to write. On the link,
// List_request queues the blocks and sends the first, Gateway_list_block loads each one and
// returns its buffer as the acknowledgement, and List_block_ack sends the next or ends the
// transfer. The link and file paths share list_ctx and list_buf, so preparing one job overwrites
// the state of another that is still running.
selected_param_list selected_params;

namespace {

constexpr int BLOCK = XFER_LINK_BLOCK;
constexpr uint8_t LINK_CLASS = 1;

xfer_ctx list_ctx;
// The block starts XFER_CARRY bytes in, and callers pass that address, never the start of the
// array. The bytes before and after it must stay reserved for the transfer code.
uint8_t list_buf[XFER_CARRY + BLOCK + XFER_SLACK];
// One mark per definition record. Marking instead of appending makes duplicates and overlapping
// ranges collapse, and gives the result in pdef order whatever the order of the request.
uint8_t selected_mark[PARAM_COUNT];

uint16_t Own_dbif() { return uint16_t(this_unit_addr * 256 + dbintid); }

// Cuts the text to leave room for the terminator, which the message length includes, so an empty
// text still gives a payload of one byte.
void Set_text(task_msg* msg, const char* text)
{
    const size_t n = strnlen(text, TASK_MSG_MAX_PAYLOAD - 1);
    std::memcpy(Msg_payload(msg), text, n);
    Msg_payload(msg)[n] = 0;
    Msg_set_len(msg, uint16_t(n + 1));
}

// The sequence bits 5-2 of the flags.
uint8_t Seq_bits(const task_msg* msg) { return uint8_t((Msg_flags(msg) >> 2) & 15); }

// Replaces bits 5-2 and keeps the other flags (mask 0xC3). Sequence 5 is stored as 0x14, which
// Seq_bits turns back into 5; only the low four bits survive, so 18 becomes 2.
void Set_seq_bits(task_msg* msg, uint8_t seq)
{
    Msg_set_flags(msg, uint8_t((Msg_flags(msg) & 0xC3) | ((seq & 15) << 2)));
}

// Fills msg as an 832 of the LOCAL_TO_47 transfer: block k (or 254 for an error) to the
// requester's DBIF, +10 the requester's task.
void List_header(task_msg* msg, uint8_t k, int port)
{
    Link_header(msg, LINK_CODE_LIST_BLOCK, Own_dbif(), uint16_t((dbif.requester_addr >> 8) * 256 + dbintid),
                uint8_t(dbif.requester_addr & 0xFF), k, port, LINK_CLASS, LINK_RC_NO_REPLY);
    // Carries the request's sequence bits to the gateway, which reads them with Seq_bits and puts
    // them into its report to the requesting task.
    Set_seq_bits(msg, dbif.requester_seq);
}

// Rewrites the request buffer into the error 832 with text and routes it back.
void Route_list_error(task_msg* msg, const char* text)
{
    // The requester (unit in the high byte, task in the low) and the sequence must be read first,
    // because Link_header writes new values over them in this same buffer.
    const uint16_t requester = Msg_dst(msg);
    const uint8_t seq = Msg_seq(msg);
    Link_header(msg, LINK_CODE_LIST_BLOCK, Own_dbif(), uint16_t((requester >> 8) * 256 + dbintid),
                uint8_t(requester & 0xFF), BLOCK_ERROR, Msg_link_class(msg), LINK_CLASS, LINK_RC_NO_REPLY);
    Set_seq_bits(msg, seq);
    Set_text(msg, text);
    Count_passed_message(dbintid);
    Route_message(msg);
}

// The parameter file's path in the database folder.
const char* Param_file_path()
{
    // Static because the pointer is returned; each call without a configured path rebuilds the
    // text in the same buffer.
    static char path[DB_PATH_SIZE + sizeof PARAM_FILE_NAME];
    if (ffpath_paramsdb[0]) return ffpath_paramsdb;
    std::snprintf(path, sizeof path, "%s%s", szDbPath, PARAM_FILE_NAME);
    return path;
}

// The progress marks after block n of the parameter file.
void Progress_mark(int n)
{
    // Prints a dot per block, a bar at every tenth and a bar with a line end at every fortieth:
    // block 9 gives a dot, 10 a bar, 40 a bar and a new line.
    Link_log("%s", n % 40 == 0 ? "|\n" : n % 10 == 0 ? "|" : ".");
}

// Passes the arguments through File_replace's untyped context and brings the results back. status
// stays 0 unless Fill_block_file itself fails, which lets Write_block_file tell the two kinds of
// failure apart.
struct block_file_job {
    xfer_ctx* ctx;
    uint8_t* block;
    void (*progress)(int);
    int32_t status;
    int blocks;
};

// Writes the title with its terminator, then blocks of BLOCK bytes until Db_save reports the end.
// Load_params_file relies on this layout: it finds the first block by the terminator. Returning
// false tells File_replace that the content is incomplete.
bool Fill_block_file(int handle, void* context)
{
    block_file_job* job = static_cast<block_file_job*>(context);
    char title[64] = "";
    Db_unit_title(title);
    title[PARAM_FILE_TITLE_MAX] = 0;
    const int n = int(std::strlen(title)) + 1;
    if (File_write(handle, title, n) != n) {
        job->status = STATUS_FILE_ERROR;
        return false;
    }
    for (;;) {
        const int r = Db_save(job->ctx);
        if (r != XFER_BLOCK && r != XFER_FINISHED) {
            job->status = r;
            return false;
        }
        if (r == XFER_FINISHED) {
            const int len = job->ctx->last_block_length;
            // Checked before the padding below, where a length above BLOCK would turn into a huge
            // unsigned memset size.
            if (len < 0 || len > BLOCK) {
                job->status = STATUS_FILE_ERROR;
                return false;
            }
            // The last block is padded with zeros so that the file holds whole blocks; without
            // this, bytes of the block before it would be written after the data.
            std::memset(job->block + len, 0, size_t(BLOCK - len));
        }
        if (File_write(handle, job->block, BLOCK) != BLOCK) {
            job->status = STATUS_FILE_ERROR;
            return false;
        }
        ++job->blocks;
        if (job->progress) job->progress(job->blocks);
        if (r == XFER_FINISHED) return true;
    }
}

void Reply(task_msg* msg, int32_t status, const char* text, bool from_other_unit)
{
    // The return code holds only the low byte of the status, so callers with a status to report
    // also print the full number in the text.
    Msg_set_rc(msg, uint8_t(status));
    Set_text(msg, text);
    if (from_other_unit) Link_log("%s\n", text);
}

}  // namespace

// Marks the requested records, then collects their numbers in pdef order into selected_params.
// Returns the count, 0 for a null or empty list or when nothing valid was named.
int Select_param_list(const uint16_t* entries, int count, bool local_only)
{
    std::memset(selected_mark, 0, sizeof selected_mark);
    auto mark = [&](int pidx) {
        if (pidx < 0 || pidx >= PARAM_COUNT) return;
        // With local_only set, as for a link transfer, records whose second class letter is G or B
        // are left out, even inside a range.
        if (local_only && (pdef[pidx].cls[1] == 'G' || pdef[pidx].cls[1] == 'B')) return;
        selected_mark[pidx] = 1;
    };
    for (int i = 0; entries && i < count; ++i) {
        const int e = entries[i];
        if (e != PARAM_LIST_RANGE) {
            mark(Db_pidx(e));
            continue;
        }
        // A range marker counts only between two numbers. At either end of the list or beside
        // another marker it is ignored, while the numbers around it are still marked singly.
        if (i == 0 || i == count - 1 || entries[i - 1] == PARAM_LIST_RANGE ||
            entries[i + 1] == PARAM_LIST_RANGE)
            continue;
        // A range end need not be an existing number: a negative index encodes the insertion point
        // as -1 - position. With numbers 10, 20, 30, the range 15 to 25 gives -2 and -3, so lo = 1
        // and hi = 1, and only 20 is marked. A range that holds no number, or a reversed one, ends
        // with hi below lo and marks nothing.
        int lo = Db_pidx(entries[i - 1]);
        if (lo < 0) lo = -1 - lo;
        int hi = Db_pidx(entries[i + 1]);
        if (hi < 0) hi = -2 - hi;
        for (int p = lo; p <= hi && p < PARAM_COUNT; ++p) mark(p);
    }
    selected_params.count = 0;
    for (int p = 0; p < PARAM_COUNT; ++p)
        if (selected_mark[p]) selected_params.pnums[selected_params.count++] = pdef[p].pnum;
    return selected_params.count;
}

// Returns true only when no connection matches the requester and msg is untouched. On the other
// paths msg has been routed as an error or handed to Show_transfer_notice, so the caller must not
// release it.
bool List_request(task_msg* msg)
{
    for (int e = TF_TRANSFER_ACTIVE; e <= TF_RESENDS; ++e) Db_putval(0, info_test_flag, e);
    const int port = Msg_link_class(msg);
    const int slot = Find_connection(Msg_dst(msg) >> 8, port);
    if (slot == 0) return true;
    if (Link_transfer_active()) {
        Route_list_error(msg, "Error: Another 47 is uploading");
        return false;
    }
    // Entries are 16 bits wide; an odd last byte is ignored, so 7 bytes give 3 entries.
    const int n = Msg_len(msg) / 2;
    uint16_t entries[TASK_MSG_MAX_PAYLOAD / 2];
    for (int i = 0; i < n; ++i) entries[i] = get_u16ne(Msg_payload(msg) + 2 * i);
    if (Select_param_list(entries, n, true) == 0) {
        Route_list_error(msg, "Error: No valid parameters in LOCAL_TO_47 request list");
        return false;
    }
    // Done before any transfer state changes, so a failure here needs only an error reply and no
    // End_transfer.
    const int st = Db_prepare_to_save(&list_ctx, list_buf + XFER_CARRY, BLOCK, XFER_KIND_LIST, &selected_params);
    if (st != AOK) {
        char text[80];
        std::snprintf(text, sizeof text, "Error %d attempting LOCAL_TO_47 Db_prepare_to_save", st);
        Route_list_error(msg, text);
        return false;
    }
    Disable_interrupts();
    // Must come before the transfer is marked active: during a transfer Flush_param_changes puts
    // its block on the held queue, which is emptied just below.
    Flush_param_changes();
    Drop_block_queue();
    Drop_held_queue();
    Db_putval(1, info_test_flag, TF_TRANSFER_ACTIVE);
    dbif.resend_count = 0;
    dbif.active_slot = uint8_t(slot);
    dbif.active_request = TRANSFER_LIST;
    // Kept in dbif because List_header addresses later blocks from it, including an error block
    // that List_block_ack builds long after this request.
    dbif.requester_addr = Msg_dst(msg);
    dbif.requester_seq = uint8_t(Msg_seq(msg) & 15);
    Enable_interrupts();
    Link_trace("Loading %d LOCAL param(s) to the 47 (%d..%d)..\n", selected_params.count,
               selected_params.pnums[0], selected_params.pnums[selected_params.count - 1]);
    Show_transfer_notice(msg);

    for (int k = 1;; ++k) {
        // All blocks are queued before the first is sent, since the first must carry the total. A
        // list that needs more than LINK_QUEUE_CAPACITY blocks ends with BUFLEN and an error
        // block.
        const int r = k > LINK_QUEUE_CAPACITY ? BUFLEN : Db_save(&list_ctx);
        task_msg* block = Link_buffer();
        if (r != XFER_BLOCK && r != XFER_FINISHED) {
            char text[80];
            std::snprintf(text, sizeof text, "Error %d attempting LOCAL_TO_47 Db_save", r);
            // Filled in before End_transfer, while dbif still describes this requester.
            List_header(block, BLOCK_ERROR, port);
            Set_text(block, text);
            End_transfer();
            Route_message(block);
            return false;
        }
        const int len = r == XFER_FINISHED ? list_ctx.last_block_length : BLOCK;
        List_header(block, uint8_t(k), port);
        std::memcpy(Msg_payload(block), list_buf + XFER_CARRY, size_t(len));
        Msg_set_len(block, uint16_t(len));
        Link_trace("Queueing %s block (%3d) for 47; len=%d\n", r == XFER_FINISHED ? "final" : " next", k, len);
        if (!Queue_append(&dbif.block_queue, block)) Release_buffer(block, dbintid);
        if (r == XFER_FINISHED) {
            dbif.expected_block = 1;
            dbif.last_block = uint8_t(k);
            Route_notice_close();
            if (task_msg* head = Peek_head_block()) {
                // Byte 1 of the first block carries the number of the last block, 3 for a list of
                // three. The gateway stores it and puts LIST_SELECTION back before unpacking, so
                // both sides must change together.
                Msg_payload(head)[1] = uint8_t(k);
                Link_trace("Sending    1st block (%3d) to  47; len=%d\n", Msg_seq(head), Msg_len(head));
            }
            Send_head_block();
            return false;
        }
    }
}

// Handles the gateway's acknowledgement, whose first byte is the block number; an empty payload
// counts as 0. With block 2 expected, 2 moves the transfer on, 1 is a repeat and is ignored, and 5
// aborts. Returns false when msg was queued again or released here.
bool List_block_ack(task_msg* msg)
{
    const int b = Msg_len(msg) >= 1 ? Msg_payload(msg)[0] : 0;
    const int expected = dbif.expected_block;
    if (b == expected || b == BLOCK_ERROR) {
        if (b == dbif.last_block || b == BLOCK_ERROR) {
            dbif.expected_block = dbif.last_block = BLOCK_IDLE;
            End_transfer();
            return true;
        }
        Send_next_block();
        return true;
    }
    // Block 0 is excluded because with block 1 expected it would look like a repeat, though no
    // block has that number.
    if (b == expected - 1 && b != 0) return true;
    char text[80];
    std::snprintf(text, sizeof text, "Error: Unexpected DB_LOCAL_TO_47 block: %d (s.b. %d)", b, expected);
    List_header(msg, BLOCK_ERROR, Msg_link_class(msg));
    Set_text(msg, text);
    Link_log("%s\n", text);
    // The remaining blocks are dropped so that the error block becomes the head and is the next
    // one sent.
    Drop_block_queue();
    if (!Queue_append(&dbif.block_queue, msg)) {
        Release_buffer(msg, dbintid);
        End_transfer();
        return false;
    }
    // The gateway answers an error block with BLOCK_ERROR, which then matches here and ends the
    // transfer.
    dbif.expected_block = BLOCK_ERROR;
    Send_head_block();
    Count_passed_message(dbintid);
    return false;
}

bool Gateway_list_reset(task_msg*)
{
    // Makes block 1 the next one that Gateway_list_block accepts as new.
    gw_load.last_loaded = 0;
    gw_load.last_block = BLOCK_IDLE;
    return true;
}

// Loads one block and sends msg back as its acknowledgement. When the load ends or fails, a
// separate report also goes to the task that asked for the list.
bool Gateway_list_block(task_msg* msg)
{
    const uint16_t controller = Msg_dst(msg);
    if ((controller >> 8) != this_38_addr) {
        Note_bad_message("ERROR: code %d from unit %d refused (not the controller)\n", Msg_code(msg),
                         controller >> 8);
        return true;
    }
    const int task = Msg_subaddr(msg);
    const uint8_t seq = Seq_bits(msg);
    const int b = Msg_seq(msg);
    const int len = Msg_len(msg);
    uint8_t* p = Msg_payload(msg);
    int32_t status = 0;
    bool loaded = false;
    // With block 3 loaded last, another 3 is a resend after a lost acknowledgement and is not
    // unpacked twice, 4 is loaded, and 5 is out of order.
    if (b != 0 && b == gw_load.last_loaded) {
        status = 0;
    } else if (b != gw_load.last_loaded + 1) {
        status = STATUS_OUT_OF_ORDER;
    } else {
        status = AOK;
        if (b == 1) {
            gw_load.error = 0;
            if (len >= 2) {
                gw_load.last_block = p[1];
                // Undoes the controller's use of this byte for the block total, so that the
                // unpacker sees the stream as Db_save wrote it.
                p[1] = LIST_SELECTION;
            }
            // Taken before the first value is written, so that a failure in a later block can put
            // back everything loaded so far.
            Keep_database_copy();
            status = Db_prepare_to_load(&list_ctx, list_buf + XFER_CARRY, BLOCK, LOAD_CRITERIA_LIST);
            if (status == AOK) Link_trace("Db_prepare_to_load was successful\n");
            else Link_log("Error %d attempting Db_prepare_to_load\n", status);
        }
        if (status == AOK) {
            status = Unpack_link_block(&list_ctx, list_buf + XFER_CARRY, p, len, b == gw_load.last_block);
            loaded = true;
        }
    }
    if (status == XFER_BLOCK) {
        if (gw_load.error) Link_trace("Re-ACK-ing block %d error\n", b);
        else Link_trace("Loaded  next block (%3d); len=%d\n", b, len);
    } else if (status == XFER_FINISHED && loaded) {
        Link_trace("Loaded final block (%3d); len=%d\n", b, len);
        Drop_database_copy();
    } else {
        gw_load.error = 1;
        if (Restore_database_copy()) Link_log("The parameters loaded so far were put back\n");
    }

    if (status != XFER_BLOCK) {
        task_msg* report = Link_buffer();
        Link_header(report, LINK_CODE_LIST_ACK, controller, uint16_t(this_unit_addr * 256 + task), 0, seq, 0,
                    LINK_CLASS, status == XFER_FINISHED ? LINK_RC_DONE : LINK_RC_FAILED_1);
        if (status != XFER_FINISHED) {
            char text[TASK_MSG_MAX_PAYLOAD] = "";
            // An error block from the controller lands here, as its number does not follow the
            // last one. Its payload is the error text, which is passed on to the requester with a
            // terminator added.
            if (status == STATUS_OUT_OF_ORDER && b == BLOCK_ERROR) {
                const int n = len < TASK_MSG_MAX_PAYLOAD ? len : TASK_MSG_MAX_PAYLOAD - 1;
                std::memcpy(text, p, size_t(n));
                text[n] = 0;
            } else if (status == STATUS_OUT_OF_ORDER) {
                std::snprintf(text, sizeof text, "Error: QRA 47 got LOCAL_TO_47 block %d, expecting block %d", b,
                              gw_load.last_loaded + 1);
            } else {
                std::snprintf(text, sizeof text, "Error: QRA 47 error %d during LOCAL_TO_47 Load of block %d\n",
                              status, b);
            }
            Set_text(report, text);
            Link_log("%s\n", text);
        }
        Route_message(report);
    }

    Msg_set_rc(msg, LINK_RC_NO_REPLY);
    // Overwrites the payload, so it must follow the report above, which may copy its text from p.
    p[0] = gw_load.error ? BLOCK_ERROR : uint8_t(b);
    Msg_set_len(msg, 1);
    Msg_set_code(msg, LINK_CODE_LIST_ACK);
    gw_load.last_loaded = uint8_t(b);
    Count_passed_message(dbintid);
    Route_message(msg);
    return false;
}

// Returns 0 when the file was replaced, the status set by Fill_block_file if that failed, or
// STATUS_FILE_ERROR when the replacement failed for another reason. blocks receives the number
// written even on failure.
int32_t Write_block_file(const char* path, xfer_ctx* ctx, uint8_t* block, int* blocks, void (*progress)(int))
{
    block_file_job job{ctx, block, progress, 0, 0};
    const int r = File_replace(path, Fill_block_file, &job);
    *blocks = job.blocks;
    if (r == FILE_REPLACED) return 0;
    return job.status ? job.status : STATUS_FILE_ERROR;
}

void Save_params_file(task_msg* msg)
{
    const bool other = (Msg_dst(msg) >> 8) != this_unit_addr;
    const int n = Msg_len(msg) / 2;
    uint16_t entries[TASK_MSG_MAX_PAYLOAD / 2];
    for (int i = 0; i < n; ++i) entries[i] = get_u16ne(Msg_payload(msg) + 2 * i);
    // Unlike the link transfer, the file also takes records of class G and B.
    if (Select_param_list(entries, n, false) == 0) {
        Reply(msg, LINK_RC_NO_REPLY, "Error: No valid parameters in DB_SAVE_PARAMS request list", other);
        return;
    }
    char text[80];
    const int st = Db_prepare_to_save(&list_ctx, list_buf + XFER_CARRY, BLOCK, XFER_KIND_LIST, &selected_params);
    if (st != AOK) {
        std::snprintf(text, sizeof text, "Error %d attempting DB_SAVE_PARAMS Db_prepare_to_save", st);
        Reply(msg, st, text, other);
        return;
    }
    Link_log("Saving %d parameter(s) to params.p38 (%d..%d):\n", selected_params.count, selected_params.pnums[0],
             selected_params.pnums[selected_params.count - 1]);
    int blocks = 0;
    const int32_t status = Write_block_file(Param_file_path(), &list_ctx, list_buf + XFER_CARRY, &blocks, Progress_mark);
    Link_log("\n");
    if (status == 0) {
        std::snprintf(text, sizeof text, "params.p38 saved; blocks=%d\n", blocks);
        Reply(msg, 0, text, other);
        return;
    }
    std::snprintf(text, sizeof text, "Error %d attempting DB_SAVE_PARAMS", status);
    Reply(msg, status, text, other);
}

// Checks the title before touching the database, then loads block by block, and puts the kept copy
// back if the end is not reached. The outcome goes out in the reply.
void Load_params_file(task_msg* msg)
{
    const bool other = (Msg_dst(msg) >> 8) != this_unit_addr;
    char text[80];
    int32_t status = Db_prepare_to_load(&list_ctx, list_buf + XFER_CARRY, BLOCK, LOAD_CRITERIA_LIST);
    if (status != AOK) {
        std::snprintf(text, sizeof text, "Error %d attempting DB_LOAD_PARAMS Db_prepare_to_load", status);
        Reply(msg, status, text, other);
        return;
    }
    Link_log("Loading param(s) from params.p38:\n");
    int blocks = 0;
    const int handle = File_open(Param_file_path(), platform::FILE_READ);
    char title[PARAM_FILE_TITLE_MAX + 1];
    const int got = handle >= 0 ? File_read(handle, title, sizeof title) : -1;
    // The terminator must lie within the longest title allowed; otherwise the file is rejected
    // before anything is loaded.
    const void* nul = got > 0 ? std::memchr(title, 0, size_t(got)) : nullptr;
    if (!nul) {
        // The blocks start right after the terminator: with the title ABC it is at offset 3 and
        // reading goes on at 4.
        status = STATUS_FILE_ERROR;
        // Said in plain words before the status line of the reply.
        Link_log(handle < 0 ? "params.p38 is not in the database folder (SAVEPARAMS writes it); nothing loaded\n"
                            : "params.p38 is no parameter file; nothing loaded\n");
    } else if (File_seek(handle, int32_t(static_cast<const char*>(nul) - title + 1), platform::FILE_SEEK_SET) < 0) {
        status = STATUS_FILE_ERROR;
        Link_log("params.p38 could not be read; nothing loaded\n");
    } else {
        Keep_database_copy();
        uint8_t* const block = list_buf + XFER_CARRY;
        for (;;) {
            const int n = File_read(handle, block, BLOCK);
            if (n < 0) {
                status = STATUS_FILE_ERROR;
                break;
            }
            if (n == 0) {
                // The file ended before Db_load reported the end. If the flush still asks for
                // another block, the end mark is missing and the file counts as cut short.
                status = Db_load_flush(&list_ctx);
                if (status == XFER_BLOCK) status = STATUS_NO_END_MARK;
                break;
            }
            // The bytes actually read, which can be fewer than BLOCK at the end of a shortened
            // file; the rest of the buffer still holds older data.
            list_ctx.data_end = n;
            status = Db_load(&list_ctx);
            Progress_mark(++blocks);
            if (status != XFER_BLOCK) break;
        }
        if (status == XFER_FINISHED) {
            // Turns the loader's end code into the 0 that the reply uses for success.
            status = 0;
            Drop_database_copy();
        } else {
            Restore_database_copy();
            const char* why = status == STATUS_FILE_ERROR    ? "could not be read"
                              : status == STATUS_NO_END_MARK ? "ends before its last record"
                              : status == LDFMT              ? "is damaged or was written by an unknown software version"
                                                             : "could not be loaded";
            Link_log("\nparams.p38 %s (block %d); nothing loaded, the database is as it was\n", why, blocks);
        }
    }
    if (handle >= 0) File_close(handle);
    Link_log("\n");
    if (status == 0) std::snprintf(text, sizeof text, "params.p38 loaded; blocks=%d\n", blocks);
    else std::snprintf(text, sizeof text, "Error %d attempting DB_LOAD_PARAMS", status);
    Reply(msg, status, text, other);
}
