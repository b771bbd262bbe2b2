// The database upload to a gateway; see db_upload.h.
#include "network/db_upload.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "Database/db_access.h"
#include "Database/load.h"
#include "Database/pdef.h"
#include "Database/point_tables.h"
#include "Database/image.h"
#include "Database/transfer.h"
#include "flash/file_layer.h"
#include "history/ldp_config.h"
#include "ids/field_phrases.h"
#include "kernel/bytes.h"
#include "kernel/calendar.h"
#include "kernel/message.h"
#include "network/nodes/octl.h"
#include "kernel/router.h"
#include "kernel/rtim.h"
#include "kernel/shell.h"
#include "kernel/smon.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "network/devices/device_library.h"
#include "network/devices/device_slot.h"
#include "network/link_task.h"
#include "network/payload_order.h"
#include "text/phrases.h"
#include "kernel/ui_effects.h"
#include "network/connected_units.h"
#include "kernel/text_utils.h"

// Copies a controller's database to a gateway in numbered blocks and holds both ends. On the
// controller Build_first_block makes block 1; the request that acknowledges it makes
// Upload_block_request pack all the others into the block queue, and each later request releases
// the next one. On the gateway Load_database_block takes the blocks in order and acknowledges each
// by number, or with 0 after a failure. The old database is kept from block 1 until the load
// finishes or is put back. Progress is held in dbif on the controller and in gw_load on the
// gateway.
gateway_load_state gw_load{0, BLOCK_IDLE, 0, 0, 0};

namespace {

constexpr int BLOCK = XFER_LINK_BLOCK;
// Block numbers are one byte and the block queue holds 250 buffers.
constexpr int MAX_UPLOAD_BLOCK = LINK_QUEUE_CAPACITY;
constexpr int WAIT_TICKS = 20;
// A failure is shown as 100 plus its status in one byte, and 100 + 155 = 255 is the most that
// fits.
constexpr uint8_t ERROR_LIMIT = 155;

// The controller's sending context and the gateway's receiving one (with room for the carried
// tail in front of the block).
xfer_ctx send_ctx;
uint8_t send_buf[BLOCK + XFER_SLACK];
xfer_ctx recv_ctx;
uint8_t recv_buf[XFER_CARRY + BLOCK];
uint16_t gw_rl_47 = 0;

// The database as it was before a load began.
std::vector<uint8_t> kept_image, kept_work;
// True from Keep_database_copy until the copy is dropped; without it Restore_database_copy touches
// nothing.
bool kept = false;

uint16_t Own_dbif() { return uint16_t(this_unit_addr * 256 + dbintid); }

int32_t On_sec() { return Db_getval(syst_current_on_sec); }

void Add_upload_info(int element, int32_t delta)
{
    Db_putval(Db_getval(quik_upload_info, element) + delta, quik_upload_info, element);
}

// Date and time stamps of the upload statistics.
int32_t Date_stamp()
{
    // Month, day and two-digit year in one number: 14 March 2025 becomes 30000 + 1400 + 25 =
    // 31425.
    return Db_getval(syst_current_month) * 10000 + Db_getval(syst_current_day) * 100 +
           Db_getval(syst_current_year) % 100;
}
// The time 1430 with 25 becomes 143025.
int32_t Time_stamp() { return Db_getval(syst_current_time) * 100 + Db_getval(syst_current_min_sec); }

// The release-level bookkeeping of an accepted connect.
void Raise_release_level()
{
    // Gives changed records a new release level. With the level at 7, a record with three counted
    // changes moves to level 8, its count returns to 0 and 3 is added to the sum. Records without
    // changes keep their level, which is how a later upload can tell them from newer ones.
    const int32_t level = Db_getval(quik_rl_38);
    int32_t sum = 0;
    uint8_t* prc = Param_values(quik_prc);
    uint8_t* prl = Param_values(quik_prl);
    const uint32_t n = Pdef_element_count(Db_pidx(quik_prl));
    // Levels are stored in 16 bits, so 65535 cannot be raised and the numbering starts over.
    if (level >= 65535) {
        // The defaults: every global record tracked from level 1, nothing counted.
        for (uint32_t i = 0; prc && prl && i < n && i < uint32_t(PARAM_COUNT); ++i) {
            // A record at level 0 is not tracked: the loop of the other branch skips it, so it
            // stays at 0.
            put_u16ne(prl + 2 * i, pdef[i].cls[1] == 'G' ? 1 : 0);
            put_u16ne(prc + 2 * i, 0);
        }
        Db_putdefault(quik_rl_38);
        Db_putdefault(quik_new_db_time);
        Db_putdefault(quik_first_47_time);
    } else {
        const uint16_t next = uint16_t(level + 1);
        Db_putval(next, quik_rl_38);
        for (uint32_t i = 0; prc && prl && i < n && i < uint32_t(PARAM_COUNT); ++i) {
            const uint16_t c = get_u16ne(prc + 2 * i);
            if (c == 0 || get_u16ne(prl + 2 * i) == 0) continue;
            sum += c;
            put_u16ne(prl + 2 * i, next);
            put_u16ne(prc + 2 * i, 0);
        }
    }
    // The stamps of the previous upload move to elements 1 and 2 before 3 and 4 are overwritten;
    // the order matters.
    Db_putval(Db_getval(quik_upload_info, 3), quik_upload_info, 1);
    Db_putval(Db_getval(quik_upload_info, 4), quik_upload_info, 2);
    Db_putval(Date_stamp(), quik_upload_info, 3);
    Db_putval(Time_stamp(), quik_upload_info, 4);
    Db_putval(sum, quik_upload_info, 5);
    Db_putval(0, quik_upload_info, 6);
    Db_putval(Db_getval(quik_rl_38), quik_upload_info, 7);
    // Storing the negative start time lets one later addition give the duration: -500 at the start
    // plus 530 at the end leaves 30 seconds. Element 8 is completed after packing, element 9 when
    // the last block is acknowledged.
    Db_putval(-On_sec(), quik_upload_info, 8);
    Db_putval(-On_sec(), quik_upload_info, 9);
    Db_putval(0, quik_upload_info, 10);
    // Written only while it is 0, so it keeps the time of the first upload since it was last
    // reset.
    if (Db_getval(quik_first_47_time) == 0) Db_putval(int32_t(Secs_since_1970()), quik_first_47_time);
}

// A broken upload: the notice with reason 107, the end of the connection and of the transfer.
void Fail_upload()
{
    // The entry of the active slot gives the unit and port for the notice, so it is read before
    // the connection is ended. Ending the transfer comes last, as the steps before it still use
    // dbif.
    const int slot = dbif.active_slot;
    const int32_t info = Db_getval(syst_uconn_info, slot + 1);
    Send_connection_notice(REASON_RETRIEVE_ERROR, info % 20 + 100, dbif.connect_seq, (info / 20) & 3);
    Send_partner_message(LINK_CODE_END_CONNECTION, nullptr, uint16_t(slot), dbintid, dbintid);
    End_transfer();
}

// Fills msg as data block k of the upload, len bytes from the sending buffer, addressed as
// the request that asked for the blocks.
void Build_data_block(task_msg* msg, uint16_t src, uint16_t dst, int port, int k, int len)
{
    Link_header(msg, LINK_CODE_DB_BLOCK, src, dst, 0, uint8_t(k), port, 1, LINK_RC_NO_REPLY);
    // The copy is needed because the next Db_save fills the same sending buffer again.
    std::memcpy(Msg_payload(msg), send_buf, size_t(len));
    Msg_set_len(msg, uint16_t(len));
}

// Packs the whole upload into the block queue behind block 1; the request's buffer serves for
// block 2. False when packing failed (the request's buffer is then released).
bool Pack_upload(task_msg* request)
{
    // Addresses and port are saved first, because the request's own buffer becomes block 2 and its
    // header is overwritten.
    const uint16_t src = Msg_src(request), dst = Msg_dst(request);
    const int port = Msg_link_class(request);
    task_msg* msg = request;
    for (int k = 2;; ++k) {
        // Past the largest block number packing stops with BUFLEN, without asking Db_save for
        // more, and takes the common error path.
        const int r = k > MAX_UPLOAD_BLOCK ? BUFLEN : Db_save(&send_ctx);
        if (r == XFER_BLOCK || r == XFER_FINISHED) {
            const int len = r == XFER_FINISHED ? send_ctx.last_block_length : BLOCK;
            Build_data_block(msg, src, dst, port, k, len);
            Link_trace("Queueing %s block (%3d) for 47; len=%d\n", r == XFER_FINISHED ? "final" : " next", k, len);
            // A block the queue refuses still belongs to this function, so it is released here.
            if (!Queue_append(&dbif.block_queue, msg)) {
                Release_buffer(msg, dbintid);
                Count_test_flag(TF_PACK_ERRORS);
                Link_log("Error %d attempting Db_save\n", BUFLEN);
                return false;
            }
            if (r == XFER_FINISHED) {
                // The gateway's next request should acknowledge block 2. The number of the last
                // block is known only now, which is why all the packing is done before block 2 is
                // sent.
                dbif.expected_block = 2;
                dbif.last_block = uint8_t(k);
                return true;
            }
            msg = Link_buffer();
            continue;
        }
        Release_buffer(msg, dbintid);
        Count_test_flag(TF_PACK_ERRORS);
        Link_log("Error %d attempting Db_save\n", r);
        return false;
    }
}

void Start_supervision()
{
    Restart_flush_timer();
    Rearm_deadline(DEADLINE_IDLE);
    Rearm_deadline(DEADLINE_KEEP_ALIVE);
}

// The gateway's first block: release levels, name, slot, clock, base snapshot, load context.
// Returns the status; the clock message to route at the end in *clock.
int32_t Load_first_block(const task_msg* msg, task_msg** clock)
{
    const uint8_t* p = Msg_payload(msg);
    // Tested before the copy is made and before the first write, so a short block changes nothing
    // in the database.
    if (Msg_len(msg) < FIRST_BLOCK_SIZE) {
        Link_log("Error: first database block of %d bytes\n", Msg_len(msg));
        return STATUS_NO_END_MARK;
    }
    // Must come before the release levels are unpacked, which is the first change to the database.
    Keep_database_copy();
    Unpack_release_levels(p);
    char name[FIRST_BLOCK_NAME_SIZE] = {};
    std::memcpy(name, p + FIRST_BLOCK_NAME, FIRST_BLOCK_NAME_SIZE - 1);
    Db_puts(name, quik_s38_fname8, 1);
    gw_load.cpu_type = p[FIRST_BLOCK_CPU];
    const uint8_t slot = p[FIRST_BLOCK_SLOT];
    // Entry 1 belongs to the controller, so a gateway's own entry starts at 2. A number out of
    // range is logged and the load goes on without setting the entries.
    if (slot >= 2 && slot <= LINK_SLOTS + 1) {
        // The gateway's own connection entries (local: the load keeps them): the controller
        // in entry 1, this gateway's port and unit in its slot, as the controller holds them.
        this_uconn = slot;
        Db_putval(this_38_addr, syst_uconn_info, 1);
        Db_putval(Uconn_entry(this_38_connport, this_unit_addr), syst_uconn_info, slot);
    } else {
        Link_log("Error: slot %d of the first database block ignored\n", slot);
    }

    // Built here but handed back to the caller, which routes it after the acknowledgement has been
    // sent.
    task_msg* c = Link_buffer();
    Link_header(c, LINK_CODE_SET_CLOCK, Own_dbif(), uint16_t(this_unit_addr * 256 + rtcid), 0, 0, 0, 0,
                LINK_RC_NO_REPLY);
    std::memcpy(Msg_payload(c), p + FIRST_BLOCK_CLOCK, FIRST_BLOCK_CLOCK_SIZE);
    Msg_set_len(c, FIRST_BLOCK_CLOCK_SIZE);
    *clock = c;

    char base[16] = "", save[16] = "", del[16] = "";
    // The level goes back to the controller with the acknowledgement of block 1. It is set to 0
    // when there is no base name or the snapshot does not load, so that the controller does not
    // count on data the gateway lacks.
    gw_rl_47 = NextAutoSnapshotName(base, save, del);
    Db_puts(base, quik_s38_fname8, 2);
    Db_puts(save, quik_s38_fname8, 3);
    Db_puts(del, quik_s38_fname8, 4);
    if (base[0]) {
        char file[24];
        std::snprintf(file, sizeof file, "%.8s.S38", base);
        if (!LoadSnapshot(file, nullptr, 3)) gw_rl_47 = 0;
    } else {
        gw_rl_47 = 0;
    }
    // The true number arrives in block 2; until then a provisional one stands in the state.
    gw_load.last_block = LAST_BLOCK_PROVISIONAL;
    // Prepared after the base snapshot is loaded, because the received changes go on top of it.
    const int st = Db_prepare_to_load(&recv_ctx, recv_buf + XFER_CARRY, BLOCK, LOAD_CRITERIA_LIST);
    if (st != AOK) {
        Link_log("Error %d attempting Db_prepare_to_load\n", st);
        return st;
    }
    Link_trace("Db_prepare_to_load: rl_38=%d; rl_47=%d\n", Db_getval(quik_rl_38), gw_rl_47);
    return 0;
}

}  // namespace

// Feeds one block to the loader and returns its status, XFER_BLOCK meaning that more is wanted.
// After the last block the loader is flushed, and if it still wants more, the end mark is missing
// and the load counts as failed. A length outside 0 to the block size is refused before anything
// is copied.
int32_t Unpack_link_block(xfer_ctx* ctx, uint8_t* buffer, const uint8_t* data, int len, bool last)
{
    if (len < 0 || len > BLOCK) return LDFMT;
    std::memcpy(buffer, data, size_t(len));
    ctx->data_end = len;
    int r = Db_load(ctx);
    if (r == XFER_BLOCK && last) {
        r = Db_load_flush(ctx);
        if (r == XFER_BLOCK) r = STATUS_NO_END_MARK;
    }
    return r;
}

// The block at the head stays queued until the gateway acknowledges it, so it can be sent again.
// Hence the old head is dropped first, then the new one goes out and becomes the expected number,
// with a fresh resend count.
void Send_next_block()
{
    Drop_head_block();
    if (const task_msg* head = Peek_head_block())
        Link_trace("Sending   next block (%3d) to  47; len=%d\n", Msg_seq(head), Msg_len(head));
    Send_head_block();
    dbif.expected_block = uint8_t(dbif.expected_block + 1);
    dbif.resend_count = 0;
}

void Keep_database_copy()
{
    kept_image.assign(db_image, db_image + sizeof db_image);
    kept_work.assign(db_work_area, db_work_area + sizeof db_work_area);
    kept = true;
}

// Putting the copy back also drops it, so a second call finds nothing and returns false.
bool Restore_database_copy()
{
    if (!kept) return false;
    std::memcpy(db_image, kept_image.data(), sizeof db_image);
    std::memcpy(db_work_area, kept_work.data(), sizeof db_work_area);
    Drop_database_copy();
    return true;
}

// Clearing a vector keeps its memory, so shrink_to_fit asks for both images' storage to be given
// back.
void Drop_database_copy()
{
    kept = false;
    kept_image.clear();
    kept_image.shrink_to_fit();
    kept_work.clear();
    kept_work.shrink_to_fit();
}

void Build_first_block(task_msg* msg, int unit, int port, int slot)
{
    // Levels and change counts are rewritten together with interrupts held off, so no change can
    // be counted halfway through.
    Disable_interrupts();
    Raise_release_level();
    Enable_interrupts();
    Link_header(msg, LINK_CODE_DB_BLOCK, Own_dbif(), uint16_t(unit * 256 + dbintid), 0, 1, port, 1,
                LINK_RC_NO_REPLY);
    uint8_t* p = Msg_payload(msg);
    // Zeroing the whole block gives unused bytes a defined value.
    std::memset(p, 0, FIRST_BLOCK_SIZE);
    // Packed after the raise, so the gateway receives the new levels.
    Pack_release_levels(p);
    char name[64] = "";
    Db_gets(name, quik_s38_fname8, 1);
    Copy_text(reinterpret_cast<char*>(p + FIRST_BLOCK_NAME), name, FIRST_BLOCK_NAME_SIZE - 1);
    p[FIRST_BLOCK_CPU] = uint8_t(Db_getval(syst_38_cpu_type));
    // The gateway is told its element in the connection table, not the slot number: slot 1 is sent
    // as 2.
    p[FIRST_BLOCK_SLOT] = uint8_t(slot + 1);
    date_rec now{};
    Get_date_time(&now);
    std::memcpy(p + FIRST_BLOCK_CLOCK, &now, sizeof now);
    Msg_set_len(msg, FIRST_BLOCK_SIZE);
}

// Each request names the block the gateway has just taken. The result tells the caller whether to
// release the request: once Pack_upload has had it, the buffer is queued or already released, so
// those paths return false.
bool Upload_block_request(task_msg* msg)
{
    // An empty request counts as block 0, the number a gateway also sends when its load failed; it
    // ends in the error branch at the bottom.
    const int b = Msg_len(msg) >= 1 ? Msg_payload(msg)[0] : 0;
    const int expected = dbif.expected_block;
    if (b == expected && b == 1) {
        // The level of the gateway's base snapshot follows the block number in bytes 1 and 2; a
        // shorter request means level 0.
        int32_t rl = Msg_len(msg) >= 3 ? get_u16ne(Msg_payload(msg) + 1) : 0;
        // A base must be older than the controller's level: at level 12 a reported 11 is used,
        // while 12 or 15 becomes 0.
        if (rl >= Db_getval(quik_rl_38)) rl = 0;
        Db_putval(rl, quik_upload_info, 6);
        const int st = Db_prepare_to_save(&send_ctx, send_buf, BLOCK, XFER_KIND_CHANGES, &rl);
        if (st != AOK) {
            Count_test_flag(TF_START_ERRORS);
            Link_log("Error %d attempting Db_prepare_to_save\n", st);
            Fail_upload();
            return true;
        }
        if (!Pack_upload(msg)) {
            Fail_upload();
            return false;
        }
        Add_upload_info(8, On_sec());
        Db_putval(dbif.last_block, quik_upload_info, 10);
        Route_notice_close();
        // This request acknowledged block 1, which is still at the head of the queue.
        Drop_head_block();
        task_msg* head = Peek_head_block();
        if (head) {
            // Byte 1 of block 2 carries the number of the last block to the gateway, which
            // restores the original byte before unpacking.
            Msg_payload(head)[1] = dbif.last_block;
            Link_trace("Sending   next block (%3d) to  47; len=%d\n", Msg_seq(head), Msg_len(head));
        }
        Send_head_block();
        return false;
    }
    // The acknowledgement of the last block ends the transfer; both numbers go back to idle and
    // nothing more is sent.
    if (b == expected && expected == dbif.last_block) {
        dbif.expected_block = dbif.last_block = BLOCK_IDLE;
        End_transfer();
        Add_upload_info(9, On_sec());
        if (Db_getval(syst_num_of_connected_units) == 2) Start_supervision();
        return true;
    }
    if (b == expected && b != BLOCK_IDLE) {
        Send_next_block();
        return true;
    }
    // A repeated acknowledgement is ignored: while 5 is expected, a second 4 neither sends a block
    // nor breaks the upload.
    if (b != 0 && b == expected - 1) return true;
    Count_test_flag(TF_UNEXPECTED_BLOCK);
    Link_log("Error: Unexpected DB_LOAD_TO_47 block: %d (s.b. %d)\n", b, expected);
    Fail_upload();
    return true;
}

bool Load_database_block(task_msg* msg)
{
    int b = Msg_seq(msg);
    const int len = Msg_len(msg);
    int32_t status = 0;
    task_msg* clock = nullptr;
    bool loaded = false;
    // A block that comes twice is not unpacked again, as its data is already in the database.
    if (b != 0 && b == gw_load.last_loaded) {
        status = 0;
    } else if (b != gw_load.last_loaded + 1) {
        status = STATUS_OUT_OF_ORDER;
    } else if (b == 1) {
        status = Load_first_block(msg, &clock);
        loaded = true;
    } else {
        uint8_t* p = Msg_payload(msg);
        if (b == 2 && len >= 2) {
            // The last block number travels in this byte and must be replaced before unpacking,
            // since the loader expects the selection value there.
            gw_load.last_block = p[1];
            p[1] = UPLOAD_SELECTION;
        }
        status = Unpack_link_block(&recv_ctx, recv_buf + XFER_CARRY, p, len, b == gw_load.last_block);
        loaded = true;
    }

    uint8_t pct = 0;
    if (status == XFER_BLOCK) {
        // Guards the division below against a last block number of 0.
        const int last = gw_load.last_block ? gw_load.last_block : 1;
        // Block 10 of 40 gives 25. The value stops at 99, because 100 is kept for a finished load
        // and larger values for errors.
        pct = uint8_t(b * 100 / last > 99 ? 99 : b * 100 / last);
        Link_trace("Loaded  next block (%3d); len=%d; pct=%d\n", b, len, pct);
        gw_load.last_loaded = uint8_t(b);
    } else if (status == XFER_FINISHED && loaded) {
        pct = 100;
        Link_trace("Loaded final block (%3d); len=%2d; pct=%d\n", b, len, pct);
        gw_load.last_loaded = uint8_t(b);
        Finish_database_load();
    } else {
        if (status == STATUS_OUT_OF_ORDER)
            Link_log("Error: Got LOAD_TO_47 block %d, expecting block %d\n", b, gw_load.last_loaded + 1);
        else
            Link_log("Error %d attempting Db_load of block %d\n", status, b);
        // A status outside 1-155 would not fit above 100 in one byte, so it is reported as a
        // missing end mark.
        const int32_t error = status >= 1 && status <= ERROR_LIMIT ? status : STATUS_NO_END_MARK;
        pct = uint8_t(100 + error);
        // Block 0 in the acknowledgement tells the controller that the load failed, and it breaks
        // off the upload.
        b = 0;
        if (Restore_database_copy()) Link_log("The database was put back as it was before the load\n");
    }
    gw_load.percent = pct;

    uint8_t ack[3] = {uint8_t(b), 0, 0};
    // Only the acknowledgement of block 1 carries the snapshot level; in the others these two
    // bytes stay 0.
    if (b == 1) put_u16ne(ack + 1, gw_rl_47);
    Send_gateway_message(LINK_CODE_DB_BLOCK_REQUEST, ack, dbintid, dbintid);
    if (clock) {
        Count_passed_message(dbintid);
        Route_message(clock);
    }
    // A failure while the CPU type is still 0 neither reports a percentage nor shuts down the
    // shell.
    if (b != 0 || gw_load.cpu_type != 0) {
        SendDdePct(pct);
        if (b == 0) ShutdownShell();
    }
    return true;
}

// Runs once the final block is unpacked and brings the gateway into service: it saves the new
// snapshot, opens the database, rebuilds what is derived from it, and only then starts the clock
// and screen tasks that use it.
void Finish_database_load()
{
    char title[64] = "";
    Db_unit_title(title);
    char save[16] = "";
    Db_gets(save, quik_s38_fname8, 3);
    if (save[0]) {
        char file[24];
        std::snprintf(file, sizeof file, "%.8s.S38", save);
        // Raises only the letters a to z, so the result does not depend on the locale.
        for (char* c = file; *c; ++c)
            if (*c >= 'a' && *c <= 'z') *c = char(*c - 'a' + 'A');
        SaveSnapshot(file, title, true);
    }
    char del[16] = "";
    Db_gets(del, quik_s38_fname8, 4);
    // The obsolete snapshot is deleted after the attempt to save the new one.
    if (del[0]) {
        char path[DB_PATH_SIZE + 24];
        std::snprintf(path, sizeof path, "%s%.8s.S38", szDbPath, del);
        if (File_delete(path) == 0) PcPrintf("Deleted obsolete Quick Upload file %s\n", path);
    }
    // From here the load can no longer be undone: Abandon_database_load finds no copy and returns
    // false.
    Drop_database_copy();

    ok_to_access_db = true;
    Accumulate_buffer_statistics();
    Update_system_clock(0);
    Db_build_point_names(1);
    Db_rebuild_points();
    // The own entry was written locally during the load; this global write passes it on. The
    // recount follows so that it includes the entry.
    Gl_putval(Db_getval(syst_uconn_info, this_uconn), syst_uconn_info, this_uconn);
    Count_connected_units();
    Start_task(rtcid, rtcid);
    Start_task(mmiid, mmiid);
    Start_supervision();
    dbif.activity[0] = 1;
    EnableLoadMenus();
    Update_archive_size();
    // Port 0 gives origin 2, port 3 gives 3, and other ports give 4.
    const int origin = this_38_connport == 0 ? 2 : this_38_connport == 3 ? 3 : 4;
    Db_putval(origin, syst_connect_origin, this_uconn);
    // The database start stamps element 1 with this program's software time.
    Db_putval(Db_getval(syst_software_time, 1), syst_software_time, this_uconn);
    Check_device_library();
    MoveMouseToLcd();

    // Each device file that a node uses and whose description failed to load.
    for (int slot = 0; slot < DEVICE_SLOTS; ++slot) {
        if (!file_in_use[slot] || devices::errors[slot] == DEVLOAD_OK) continue;
        char file[64] = "";
        // Slots count from 0 here, but the elements of the file name parameter count from 1.
        Db_gets(file, octl_generic_filename, slot + 1);
        char text[80];
        std::snprintf(text, sizeof text, "%-20.20s %-14.14s", Get_phrase(FPH_Unable_to_load_file), file);
        ui_effects.box(-1, Ack_device_file_box, text, Get_phrase(FPH_Press_any_key_to_continue));
    }
}

uint8_t Ack_device_file_box(uint8_t)
{
    ui_effects.close_box();
    return 0;
}

// Starts the upload from the beginning after the controller was reset or cleared. The notice's
// buffer is sent on as the message to the screen task, so the result is false and the caller must
// not release it.
bool Reupload_after_restart(task_msg* msg)
{
    const bool reset = Msg_code(msg) == LINK_CODE_RESET_NOTICE;
    ui_effects.top_line(reset ? "Waiting for SIM 38 to RESET..." : "Waiting for SIM 38 DB to be CLEARED...");
    Link_header(msg, LINK_CODE_MMI_LEAVE_ALT, Own_dbif(), uint16_t(this_unit_addr * 256 + mmiid), 0, 0,
                0, 0, LINK_RC_NO_REPLY);
    Route_message(msg);
    Task_delay(0, 0, WAIT_TICKS, 0);
    // Dropped before the start-up, so that a later failure cannot bring back the database from
    // before the restart.
    Drop_database_copy();
    Db_init();
    // With 0 as the last loaded block, the new block 1 is in order again; this must be set before
    // the connect is sent.
    gw_load.last_loaded = 0;
    gw_load.last_block = BLOCK_IDLE;
    ui_effects.top_line("Re-uploading the SIM 38 database...");
    Task_delay(0, 0, WAIT_TICKS, 0);
    Send_gateway_message(LINK_CODE_CONNECT, nullptr, sysmnid, dbintid);
    ui_effects.top_line("");
    return false;
}

// Undoes a load that stopped partway. Without a kept copy it returns false and leaves the progress
// numbers alone.
bool Abandon_database_load()
{
    if (!Restore_database_copy()) return false;
    // Read before the reset below, because the message names the block at which the load stopped.
    const int block = gw_load.last_loaded;
    gw_load.last_loaded = 0;
    gw_load.last_block = BLOCK_IDLE;
    PcPrintf("ERROR: database load abandoned at block %d; the database was put back\n", block);
    return true;
}
