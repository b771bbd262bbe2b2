// The database interface task DBIF; see link_task.h.
//
// Dispatch runs in two levels: the command/return byte first, then the function code in the
// write or read table of the unit's mode. Handlers answer by rewriting the buffer; the
// dispatcher routes it back when an answer is due, releases it otherwise, and leaves it alone
// when the handler kept it (routed, queued or passed on). Codes that clear, reset, stop a
// connection or write parameters are taken only from the units the link knows: a connected
// slot on a controller, the controller on a gateway, and this unit itself.
#include "network/link_task.h"
#include "history/trend_requests.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Database/db_access.h"
#include "Database/image.h"
#include "Database/pdef.h"
#include "network/nodes/generic_writes.h"
#include "network/nodes/init_messages.h"
#include "network/nodes/node_download.h"
#include "network/nodes/node_requests.h"
#include "kernel/bytes.h"
#include "kernel/router.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "kernel/timer.h"
#include "kernel/ui_effects.h"
#include "network/history_readout.h"
#include "network/db_commands.h"
#include "network/db_upload.h"
#include "network/file_ops.h"
#include "network/rlm.h"
#include "network/rlm_access.h"
#include "network/param_lists.h"
#include "network/param_changes.h"
#include "network/payload_order.h"
#include "network/unit_access.h"
#include "text/output_log.h"
#include "network/connected_units.h"

// Shared by the dispatcher, the timers, the transfer code and the gateway's connect logic.
// Dbif_install resets it, and a start message clears only parts of it.
dbif_state dbif;
// The value 1 holds until the start message arrives; Dbif_task then sets 0 in gateway mode and 1
// on a controller.
uint8_t this_uconn = 1;
// Periods in seconds, indexed by the DEADLINE_ constants. Arm_link_timer multiplies by 10 for the
// timer, so 60 becomes 600 ticks.
const int32_t deadline_period[LINK_DEADLINES] = {60, 30, 10, 10};
int32_t Mon47Load = 0, MonGlPut = 0, MonOCTL = 0;

namespace {

// Lies far in the past, so no armed deadline can satisfy next >= deadline while the link is idle.
// The entries of dbif.deadline use DEADLINE_DISABLED instead, which must be later than any real
// time because Arm_link_timer starts its minimum search from it.
constexpr int32_t NEXT_DISABLED = -100000000;
constexpr size_t TOP_LINE_TEXT = 80;  // a notice's text shown over the screen
// Two seconds at the 10 ticks per second that Arm_link_timer uses.
constexpr int FLUSH_TICKS = 20;
// Three repeats are sent; the fourth expiry without progress abandons the transfer.
constexpr int MAX_RESENDS = 3;
constexpr uint8_t LINK_CLASS = 1;
// Ports live in bits 7-6 of the flags; the class in bits 1-0.
constexpr uint8_t PORT_SHIFT = 6;

// The rings store only buffer pointers here. The buffers themselves must be released or routed
// when taken out.
void* block_elements[LINK_QUEUE_CAPACITY];
void* held_elements[LINK_QUEUE_CAPACITY];

const char TRANSFER_NOTICE_TEXT[] =
    "A remote QRA 47\nis retrieving the\nQR7-MV430 database.\nThe keypad will\nbe disabled "
    "until\nthis process is\ncompleted.";

// What a handler left the dispatcher to do with the buffer.
enum class after {
    // A message that came with LINK_RC_NO_REPLY has the reply flag off, so this result then only
    // releases the buffer.
    reply,    // route it back when the reply flag is set, else release it
    release,  // release it, no answer
    // The buffer may already be gone, so neither Dispatch nor Dbif_task may touch it after this
    // result.
    kept,     // the handler routed, queued or released it itself
};

// What the dispatcher remembers of a message before it swaps the addresses.
struct incoming {
    // Unit number in the high byte and task in the low byte: 103 * 256 + 5 is task 5 of unit 103.
    uint16_t sender;
    uint16_t dest;
    uint8_t seq;
    uint8_t port;
    int sender_unit() const { return sender >> 8; }
};

// The clock behind the deadlines, in seconds. Differences of it are turned into ticks only when a
// timer is started.
int32_t Now() { return Db_getval(syst_current_on_sec); }

int Connected_units() { return Db_getval(syst_num_of_connected_units); }

// Slots run from 1 to LINK_SLOTS, but the parameter's index is one higher, so slot 1 is element 2.
// Connect_request and Free_slot write with the same shift.
int32_t Slot_info(int slot) { return Db_getval(syst_uconn_info, slot + 1); }

bool Slot_used(int slot) { return Slot_info(slot) != SLOT_UNUSED; }

// Undoes Uconn_entry: 43 % 20 is 3, which gives unit 103.
int Slot_unit(int slot) { return Slot_info(slot) % 20 + 100; }

// The mask turns the stored port 4 back into port 0: an entry of 83 gives 83 / 20 = 4, and 4 & 3 =
// 0. An entry of 43 gives port 2.
int Slot_port(int slot) { return (Slot_info(slot) / 20) & 3; }

uint16_t Own_dbif() { return uint16_t(this_unit_addr * 256 + dbintid); }

void Add_test_flag(int element, int delta)
{
    // The counter wraps as one byte: 255 plus 1 is stored as 0, and 0 minus 1 as 255.
    const int32_t v = Db_getval(info_test_flag, element);
    Db_putval(int32_t(uint8_t(v + delta)), info_test_flag, element);
}

void Vlog(const char* fmt, va_list ap)
{
    // Room for a full payload quoted in a message plus its wording; longer text is cut by
    // vsnprintf. The finished line is then printed through "%s", so percent signs in received text
    // are not read as formats.
    char line[TASK_MSG_MAX_PAYLOAD + 160];
    std::vsnprintf(line, sizeof line, fmt, ap);
    if (Is_gateway_mode()) PcPrintf("%s", line);
    else Output_printf("%s", line);
}

void Route_back(task_msg* msg)
{
    // Counted before routing, because the buffer belongs to the router afterwards.
    Count_passed_message(dbintid);
    Route_message(msg);
}

// Arms the link timer for the nearest armed deadline (the resend only while a transfer runs);
// stops it when none is armed.
void Arm_link_timer(int32_t now)
{
    // Starting from the disabled value means that disabled entries cannot win the search, and that
    // the value is still there when nothing is armed.
    dbif.next = DEADLINE_DISABLED;
    for (int i = 0; i < LINK_DEADLINES; ++i) {
        // A resend deadline left over from a finished transfer must not wake the task.
        if (i == DEADLINE_RESEND && !Link_transfer_active()) continue;
        if (dbif.deadline[i] < dbif.next) dbif.next = dbif.deadline[i];
    }
    // A timer started with 0 ticks is stopped. The same convention is used by
    // Disable_all_deadlines and Arm_connect_timer.
    if (dbif.next == DEADLINE_DISABLED) {
        if (dbif.link_timer > 0) Start_timer(dbif.link_timer, 0);
        return;
    }
    // An overdue deadline is pulled up to now. Since next is then still at or after that deadline,
    // Deadline_due keeps reporting it until it is re-armed or cancelled.
    if (dbif.next < now) dbif.next = now;
    // A deadline due now waits one tick, because 0 ticks would stop the timer instead. With now
    // 500 and next 510 the timer gets 100 ticks.
    if (dbif.link_timer > 0)
        Start_timer(dbif.link_timer, dbif.next == now ? 1 : int((dbif.next - now) * 10));
}

void Disable_all_deadlines()
{
    // Both the entries and next are disabled, so a timer message already on its way finds nothing
    // due.
    dbif.next = NEXT_DISABLED;
    for (int32_t& d : dbif.deadline) d = DEADLINE_DISABLED;
    if (dbif.link_timer > 0) Start_timer(dbif.link_timer, 0);
}

// ---- Connect request (controller) ----

after Connect_request(task_msg* msg, const incoming& in)
{
    // The payload must be exactly the gateway's 32-bit version in little-endian order; anything
    // else is dropped without a notice.
    if (Msg_len(msg) != 4) {
        Note_bad_message("ERROR: connect request of %d bytes from unit %d dropped\n", Msg_len(msg),
                         in.sender_unit());
        return after::release;
    }
    for (int e = TF_TRANSFER_ACTIVE; e <= TF_RESENDS; ++e) Db_putval(0, info_test_flag, e);
    // Kept for later connection notices, such as those sent when the unit goes idle or its upload
    // is abandoned.
    dbif.connect_seq = in.seq;
    const int unit = in.sender_unit();

    const uint32_t theirs = get_u32le(Msg_payload(msg));
    const uint32_t ours = get_u32le(db_image + IMG_VERSION);
    // The last decimal digit may differ: 1234 and 1239 both give 123 and match, while 1240 gives
    // 124 and is refused.
    if (theirs / 10 != ours / 10) {
        Send_connection_notice(REASON_VERSION, unit, in.seq, in.port);
        Link_log("Error: INCOMPATIBLE_VERSION\n");
        return after::release;
    }
    // Finds the lowest unused slot; slot ends at LINK_SLOTS + 1 when the table is full.
    int slot = 1;
    while (slot <= LINK_SLOTS && Slot_used(slot)) ++slot;
    const bool free_slot = slot <= LINK_SLOTS;
    if (!free_slot || Link_transfer_active() || Find_connection(unit, in.port) != 0) {
        // With a free slot and no transfer running, only an existing connection of this unit on
        // this port can have caused the refusal. A full table or a running transfer is reported as
        // no available connections. The gateway asks again after either reason.
        if (free_slot && !Link_transfer_active()) {
            Send_connection_notice(REASON_ALREADY_CONNECTED, unit, in.seq, in.port);
            Link_log("Error: UNIT_ALREADY_CONNECTED\n");
        } else {
            Send_connection_notice(REASON_NO_CONNECTIONS, unit, in.seq, in.port);
            Link_log("Error: NO_AVAILABLE_CONNECTIONS\n");
        }
        return after::release;
    }

    // Between these calls the queues are emptied, the transfer is marked active and the slot is
    // claimed, so the transfer state changes as one step. Pending changes are flushed before the
    // new connection is entered.
    Disable_interrupts();
    Flush_param_changes();
    Drop_block_queue();
    Drop_held_queue();
    Db_putval(1, info_test_flag, TF_TRANSFER_ACTIVE);
    dbif.resend_count = 0;
    dbif.active_slot = uint8_t(slot);
    dbif.active_request = TRANSFER_UPLOAD;
    // From here on Find_connection recognises the unit on this port, which the block requests that
    // follow depend on.
    Gl_putval(Uconn_entry(in.port, unit), syst_uconn_info, slot + 1);
    Enable_interrupts();

    Link_trace("Sending QRA47_START_DATAFLOW\n");
    // Goes out ahead of block 1, with the request's sequence number. On the gateway it stops the
    // repeated connect requests.
    Send_unit_message(LINK_CODE_START_DATAFLOW, nullptr, unit, in.seq, in.port, dbintid, dbintid);
    // The request's buffer becomes the keypad notice and is routed away, so msg must not be used
    // below. Unit, port and sequence therefore come from the saved copy in.
    Show_transfer_notice(msg);
    task_msg* first = Link_buffer();
    Build_first_block(first, unit, in.port, slot);
    // Queueing before sending matters: Send_head_block sends the queue's head and leaves a copy
    // there for a resend. If the queue refuses the block, it is released and nothing is sent.
    if (!Queue_append(&dbif.block_queue, first)) Release_buffer(first, dbintid);
    dbif.expected_block = 1;
    dbif.last_block = BLOCK_IDLE;
    Send_head_block();
    return after::kept;
}

// ---- Source checks of the commands that change the unit ----

// A controller takes these only from a connected slot or from itself.
bool From_partner_or_self(const incoming& in)
{
    // The port has to match as well, so a unit connected on port 1 is not accepted when its
    // message arrives on port 2. This unit's own messages pass on any port.
    return in.sender_unit() == this_unit_addr || Find_connection(in.sender_unit(), in.port) != 0;
}

after Refuse(const incoming& in, uint16_t code)
{
    // Uses the limited log, so a flood of refused messages stops printing after the first few. The
    // sender gets no answer.
    Note_bad_message("ERROR: code %d from unit %d refused (not a connected unit)\n", code,
                     in.sender_unit());
    return after::release;
}

after Checked_command(task_msg* msg, const incoming& in, uint16_t code, const char* what)
{
    // Checking and logging come before Database_request, which acts on the message. Its result
    // follows the convention of most handlers here: true means the dispatcher releases the buffer,
    // false means it was kept.
    if (!From_partner_or_self(in)) return Refuse(in, code);
    Link_log("%s requested by unit %d\n", what, in.sender_unit());
    return Database_request(msg) ? after::release : after::kept;
}

// ---- Controller tables ----

after Controller_write(task_msg* msg, const incoming& in)
{
    // Dispatch has already swapped the addresses in msg, so the sender must be read from in, not
    // from the message.
    const uint16_t code = Msg_code(msg);
    const int unit = in.sender_unit();
    switch (code) {
    // An unknown unit is no error here: nothing is freed, but pending changes are still flushed.
    // Freeing the active slot also ends its transfer.
    case LINK_CODE_END_CONNECTION: {
        const int slot = Find_connection(unit, in.port);
        if (slot) {
            Link_log("Unit %d ended its connection (slot %d)\n", unit, slot);
            Free_slot(slot);
        }
        Flush_param_changes();
        return after::release;
    }
    case LINK_CODE_CONTROLLER_LIST:
        Serve_controller_list_write(msg);
        return after::reply;
    case LINK_CODE_FLASH: Serve_flash_end(); return after::reply;
    // Only marks the slot as alive; Idle_check_controller reads and clears the mark. Units without
    // a connection are ignored silently.
    case LINK_CODE_KEEP_ALIVE: {
        if (const int slot = Find_connection(unit, in.port)) dbif.activity[slot] = 1;
        return after::release;
    }
    case LINK_CODE_CONNECT: return Connect_request(msg, in);
    case LINK_CODE_DB_BLOCK_REQUEST: {
        const int slot = Find_connection(unit, in.port);
        // Only the unit now receiving the upload may ask for blocks. A late request from an
        // abandoned upload, or one during a list transfer, is dropped.
        if (slot == 0 || slot != dbif.active_slot || dbif.active_request != TRANSFER_UPLOAD)
            return after::release;
        return Upload_block_request(msg) ? after::release : after::kept;
    }
    case LINK_CODE_CHANGE_BLOCK: {
        const int slot = Find_connection(unit, in.port);
        if (slot == 0) return after::release;
        // A change block proves the partner is alive just as a keep-alive does.
        dbif.activity[slot] = 1;
        Relay_partner_changes(msg, slot);
        return after::release;
    }
    case LINK_CODE_CLEAR_DB: return Checked_command(msg, in, code, "Database clear");
    // Routed back here rather than through the reply result, so an answer goes out even when the
    // message came with LINK_RC_NO_REPLY.
    case LINK_CODE_RUN_COMMAND:
        Run_history_command(msg);
        Route_back(msg);
        return after::kept;
    case LINK_CODE_RUN_TRANSACTION: Receive_history_transaction(msg); return after::release;
    case LINK_CODE_PARAM_ACCESS:
        // Units 0 to 9 may write parameters without a connection; from unit 10 up a connected slot
        // or this unit itself is required.
        if (!From_partner_or_self(in) && unit >= 10) return Refuse(in, code);
        Serve_param_write(msg);
        return after::reply;
    case LINK_CODE_LOCAL_CHANGES:
        // Compares unit and task, so only the block that this DBIF task addressed to itself is
        // forwarded to the partners.
        if (in.sender != Own_dbif()) return Refuse(in, code);
        return Forward_local_changes_controller(msg) ? after::release : after::kept;
    case LINK_CODE_HW_RESET: return Checked_command(msg, in, code, "Hardware reset");
    case LINK_CODE_LIST_REQUEST:
        // Starting a list needs only a connection, whereas the acknowledgements below must come
        // from the slot whose list transfer is active.
        if (Find_connection(unit, in.port) == 0) return after::release;
        return List_request(msg) ? after::release : after::kept;
    case LINK_CODE_LIST_ACK: {
        const int slot = Find_connection(unit, in.port);
        if (slot == 0 || slot != dbif.active_slot || dbif.active_request != TRANSFER_LIST)
            return after::release;
        return List_block_ack(msg) ? after::release : after::kept;
    }
    case LINK_CODE_BACKUP: return Checked_command(msg, in, code, "Database backup");
    // Checked separately from the other database commands: this unit itself is not accepted
    // without a slot, and the refusal has its own log text.
    case LINK_CODE_STAGING_BLOCK:
        if (Find_connection(unit, in.port) == 0) {
            Link_log("Error: DB_LOAD_TO_38_DATA from UNCONNECTED_47\n");
            return after::release;
        }
        return Database_request(msg) ? after::release : after::kept;
    case LINK_CODE_STAGED_RESET: return Checked_command(msg, in, code, "Reset to the staged database");
    case LINK_CODE_FILE_STEP: return File_operation_step(msg) ? after::reply : after::kept;
    case LINK_CODE_FILE_EVENT:
        Output_printf_at(0, 0, "WRITE/EVENT FILECMD_FROM_430 in 430\n");
        return after::release;
    case LINK_CODE_RLM: {
        Msg_set_rc(msg, LINK_RC_DONE);
        // The request is answered in place, in the same payload. The road number includes the
        // port, and Free_slot uses the same number to end the unit's remote-data login.
        const int n = Rlm_request(in.sender, Msg_payload(msg), Msg_len(msg), RLM_ROAD_UNIT + in.port);
        // A negative result becomes an empty answer, and a result above the payload size is cut to
        // it.
        Msg_set_len(msg, uint16_t(n < 0 ? 0 : n > TASK_MSG_MAX_PAYLOAD ? TASK_MSG_MAX_PAYLOAD : n));
        return after::reply;
    }
    case LINK_CODE_SAVE_PARAMS: Save_params_file(msg); return after::reply;
    case LINK_CODE_LOAD_PARAMS:
        if (!From_partner_or_self(in)) return Refuse(in, code);
        Load_params_file(msg);
        return after::reply;
    case LINK_CODE_IDLE_NOTICE:
        Link_log("Error: QRA47_IDLE_NOTIFICATION in 38\n");
        return after::release;
    // Unknown codes are logged within the limit and not answered, even when the sender asked for a
    // reply.
    default:
        Note_bad_message("UNKNOWN WRITE FNC CODE (%d) #=%d: sndr=%d rcvr=%d, len=%d\n", code,
                         in.seq, in.sender, in.dest, Msg_len(msg));
        return after::release;
    }
}

after Controller_read(task_msg* msg, const incoming& in)
{
    // Read requests are mostly answered by overwriting the request's own buffer, whose addresses
    // already point back to the sender.
    const uint16_t code = Msg_code(msg);
    switch (code) {
    case LINK_CODE_UNIT_INFO: Serve_unit_info(msg); return after::reply;
    case LINK_CODE_CONTROLLER_LIST: Serve_controller_list_read(msg); return after::reply;
    case LINK_CODE_FLASH: Serve_flash_start(msg); return after::reply;
    case LINK_CODE_PARAM_ACCESS: Serve_param_read(msg); return after::reply;
    case LINK_CODE_FILE_STEP: return File_operation_step(msg) ? after::reply : after::kept;
    case LINK_CODE_FILE_EVENT: return after::release;
    // A read with this code does not reach Rlm_request. The answer is three bytes: two zeros and
    // the low byte of this_38_addr, so address 5 gives 0, 0, 5.
    case LINK_CODE_RLM: {
        Msg_set_rc(msg, LINK_RC_DONE);
        uint8_t* p = Msg_payload(msg);
        p[0] = 0;
        p[1] = 0;
        p[2] = uint8_t(this_38_addr);
        Msg_set_len(msg, 3);
        return after::reply;
    }
    case LINK_CODE_HIST_SAMPLES: Serve_sample_request(msg, 60); return after::reply;
    case LINK_CODE_HIST_STATS: Serve_stats_request(msg); return after::reply;
    default:
        Note_bad_message("UNKNOWN READ FNC CODE (%d) #=%d: sndr=%d rcvr=%d, len=%d\n", code,
                         in.seq, in.sender, in.dest, Msg_len(msg));
        return after::release;
    }
}

// ---- A gateway's connect request ----

void Arm_connect_timer(int seconds)
{
    // Takes seconds, and 0 stops the timer. Without a created timer the call does nothing, since a
    // missing one is held as -1.
    if (dbif.connect_timer > 0) Start_timer(dbif.connect_timer, seconds * 10);
}

// The controller took the request: no more asking, and what was said of it is done with.
void Connect_accepted()
{
    // Called for the start of the data flow and again for each database block, so repeated calls
    // must do nothing.
    if (!Is_gateway_mode() || dbif.connect_state == CONNECT_ACCEPTED) return;
    dbif.connect_state = CONNECT_ACCEPTED;
    Arm_connect_timer(0);
    // Only a gateway that has already told the user of a silence or refusal reports the success
    // and replaces the top line.
    if (dbif.connect_told != 0) {
        PcPrintf("The controller (unit %d) took the connection: its database loads\n", this_38_addr);
        ui_effects.top_line("");
    }
    dbif.connect_told = 0;
}

// The connect timer: a request not answered, or refused for a reason that passes, is sent again.
void Connect_retry()
{
    // The silence is reported once, while the requests go on. A later refusal overwrites
    // connect_told, so a new silence after it is reported again.
    if (dbif.connect_state == CONNECT_ASKED && dbif.connect_told != CONNECT_TOLD_SILENT) {
        PcPrintf("No answer from the controller (unit %d) to this gateway's connect request: it is not running or "
                 "not linked; asking again every %d s\n",
                 this_38_addr, CONNECT_RETRY_SECONDS);
        char text[TOP_LINE_TEXT];
        ui_effects.top_line(Connection_notice_text(REASON_NOT_CONNECTED, text, sizeof text));
        dbif.connect_told = CONNECT_TOLD_SILENT;
    }
    // Nothing is sent in the idle or accepted state. The timer is not re-armed in this function;
    // Gateway_connect_sent does that when it marks the request as asked.
    if (dbif.connect_state == CONNECT_ASKED || dbif.connect_state == CONNECT_REFUSED)
        Send_gateway_message(LINK_CODE_CONNECT, nullptr, sysmnid, dbintid);
}

// ---- Gateway tables ----

bool From_controller(const incoming& in) { return in.sender_unit() == this_38_addr; }

after Gateway_write(task_msg* msg, const incoming& in)
{
    // Refusals here compare the sender with the one controller this gateway stands for; there is
    // no slot lookup as on a controller.
    const uint16_t code = Msg_code(msg);
    switch (code) {
    case LINK_CODE_RESET_NOTICE:
    case LINK_CODE_CLEAR_NOTICE:
        // With a nonzero CPU type the two restart notices leave the switch and are logged as
        // unknown codes.
        if (Db_getval(syst_38_cpu_type) != 0) break;
        if (!From_controller(in)) return Refuse(in, code);
        return Reupload_after_restart(msg) ? after::release : after::kept;
    case LINK_CODE_END_CONNECTION:
        if (!From_controller(in)) return Refuse(in, code);
        PcPrintf("The controller (unit %d) ended the connection\n", in.sender_unit());
        Abandon_database_load();
        // Released before ShutdownShell is called, and reported as kept so that Dbif_task does not
        // release it a second time.
        Release_buffer(msg, dbintid);
        ShutdownShell();
        return after::kept;
    case LINK_CODE_KEEP_ALIVE:
        // On a gateway, element 0 of activity stands for the controller, while elements from 1 up
        // belong to a controller's slots.
        if (From_controller(in)) dbif.activity[0] = 1;
        return after::release;
    case LINK_CODE_START_DATAFLOW:
        // The controller took the connect request; its database blocks follow.
        if (!From_controller(in)) return Refuse(in, code);
        Link_trace("Received QRA47_START_DATAFLOW\n");
        Connect_accepted();
        return after::release;
    case LINK_CODE_CONNECTION_NOTICE:
        if (!From_controller(in)) return Refuse(in, code);
        Gateway_connection_notice(msg);
        return after::release;
    case LINK_CODE_NAME_CHANGE:
        // The controller renamed its store or itself; the name comes with its change record.
        if (!From_controller(in)) return Refuse(in, code);
        // The parameter number is read only when two bytes are present; a shorter payload is
        // traced as parameter 0.
        Link_trace("Received name change (parameter %d)\n", Msg_len(msg) >= 2 ? int(get_u16ne(Msg_payload(msg))) : 0);
        return after::release;
    case LINK_CODE_DB_BLOCK:
        if (!From_controller(in)) return Refuse(in, code);
        // A block also proves acceptance, so a lost start message does not leave the gateway
        // asking for a connection during its load.
        Connect_accepted();
        return Load_database_block(msg) ? after::release : after::kept;
    case LINK_CODE_CHANGE_BLOCK:
        if (!From_controller(in)) return Refuse(in, code);
        // Counts as a sign of life for the idle check in Dbif_gateway_tick.
        dbif.activity[0] = 1;
        Apply_change_block(msg);
        return after::release;
    case LINK_CODE_RUN_TRANSACTION: Receive_history_transaction(msg); return after::release;
    case LINK_CODE_PARAM_ACCESS:
        if (!From_controller(in) && in.sender_unit() != this_unit_addr) return Refuse(in, code);
        Serve_param_write(msg);
        return after::reply;
    case LINK_CODE_LOCAL_CHANGES:
        // Only this gateway's own DBIF task may hand in local changes; they are then forwarded to
        // the controller side by the gateway's variant of the call.
        if (in.sender != Own_dbif()) return Refuse(in, code);
        return Forward_local_changes_gateway(msg) ? after::release : after::kept;
    case LINK_CODE_LIST_REQUEST: return Gateway_list_reset(msg) ? after::release : after::kept;
    case LINK_CODE_LIST_BLOCK: return Gateway_list_block(msg) ? after::release : after::kept;
    case LINK_CODE_STAGING_REPLY_1:
    case LINK_CODE_STAGING_REPLY_2:
    case LINK_CODE_STAGING_REPLY_3: return Staging_reply(msg) ? after::release : after::kept;
    case LINK_CODE_FILE_STEP: return after::release;
    case LINK_CODE_FILE_EVENT: return File_operation_step(msg) ? after::reply : after::kept;
    case LINK_CODE_SAVE_PARAMS: Save_params_file(msg); return after::reply;
    case LINK_CODE_LOAD_PARAMS: Load_params_file(msg); return after::reply;
    case LINK_CODE_IDLE_NOTICE:
        // Each used slot gets the notice on its own port, with sequence 0 and no payload.
        for (int slot = 1; slot <= LINK_SLOTS; ++slot)
            if (Slot_used(slot))
                Send_unit_message(LINK_CODE_IDLE_NOTICE, nullptr, Slot_unit(slot), 0,
                                  Slot_port(slot), dbintid, 0);
        return after::release;
    // Leads to the same unknown-code line as the restart notices that were skipped above.
    default: break;
    }
    Note_bad_message("UNKNOWN WRITE FNC CODE (%d) #=%d: sndr=%d rcvr=%d, len=%d\n", code, in.seq,
                     in.sender, in.dest, Msg_len(msg));
    return after::release;
}

after Gateway_read(task_msg* msg, const incoming& in)
{
    switch (Msg_code(msg)) {
    case LINK_CODE_PARAM_ACCESS: Serve_param_read(msg); return after::reply;
    case LINK_CODE_FILE_STEP: PcPrintf("READ FILECMD_TO_430 in 47\n"); return after::release;
    // The file codes have opposite roles in the two modes: a gateway runs the operation on the
    // event code, a controller on the step code.
    case LINK_CODE_FILE_EVENT: return File_operation_step(msg) ? after::reply : after::kept;
    default:
        Note_bad_message("UNKNOWN READ FNC CODE (%d) #=%d: sndr=%d rcvr=%d, len=%d\n",
                         Msg_code(msg), in.seq, in.sender, in.dest, Msg_len(msg));
        return after::release;
    }
}

void Unknown_reply(const task_msg* msg, const incoming& in)
{
    Note_bad_message("UNKNOWN CMDRET CODE(%d): fnc=%d #=%d: sndr=%d rcvr=%d, len=%d\n",
                     Msg_rc(msg), Msg_code(msg), in.seq, in.sender, in.dest, Msg_len(msg));
}

// Replies a gateway recognises; never answered.
void Gateway_reply(task_msg* msg, const incoming& in)
{
    const uint8_t rc = Msg_rc(msg);
    const bool done = rc == LINK_RC_DONE || rc == LINK_RC_DONE_ALT;
    // Sequence 1 marks the answer to a read, whose values are stored; any other number is taken as
    // the answer to a write, which is only reported.
    const bool read = in.seq == 1;
    switch (Msg_code(msg)) {
    case LINK_CODE_OCTL_RTC:
        // The number is the node type, 5 here and 4 for the case controllers below, and selects
        // where the values belong.
        if (done && read) Store_node_values(5, msg);
        else if (done) PcPrintf("WRITERTC request was successful\n");
        else if (read) PcPrintf("ERROR from RTC (READRTC denied): %d\n", rc);
        else PcPrintf("ERROR from RTC (WRITERTC denied): %d\n", rc);
        return;
    case LINK_CODE_OCTL_52X:
        if (done && read) Store_node_values(4, msg);
        else if (done) PcPrintf("WRITE52X request was successful\n");
        else if (read) PcPrintf("ERROR from QRC52X (READ52X denied): %d\n", rc);
        else PcPrintf("ERROR from QRC52X (WRITE52X denied): %d\n", rc);
        return;
    case LINK_CODE_LIST_ACK: {
        if (done) {
            PcPrintf("READ38 request to Unit %d was successfully returned\n", in.sender_unit());
            return;
        }
        char text[TASK_MSG_MAX_PAYLOAD + 1] = "";
        const int len = Msg_len(msg);
        if (len > 0) {
            // The stated length includes the text's terminator, which is not relied on: for 20
            // bytes, 19 are copied and text[19] is set to 0. Dispatch has already limited the
            // length, so the copy fits.
            std::memcpy(text, Msg_payload(msg), size_t(len - 1));
            text[len - 1] = 0;
        }
        PcPrintf("ERROR:  READ38 request to Unit %d was denied:\n   %s", in.sender_unit(), text);
        return;
    }
    default: Unknown_reply(msg, in); return;
    }
}

// The first level: the command/return byte. Returns true when the buffer is to be released.
bool Dispatch(task_msg* msg, bool gateway)
{
    // Saved before the swap below, because the handlers still need the original sender and port
    // for checks and notices.
    incoming in{Msg_src(msg), Msg_dst(msg), Msg_seq(msg), Msg_link_class(msg)};
    // Has to precede the handlers, which copy up to the stated length into buffers sized for one
    // payload.
    if (Msg_len(msg) > TASK_MSG_MAX_PAYLOAD) {
        Note_bad_message("ERROR: message fnc=%d of %d bytes from %d dropped\n", Msg_code(msg),
                         Msg_len(msg), in.sender);
        return true;
    }
    // Turned round in advance, so a handler that answers only fills in the payload, and Route_back
    // delivers it to the sender.
    Msg_set_src(msg, in.dest);
    Msg_set_dst(msg, in.sender);
    bool reply = true;
    after next = after::release;
    switch (Msg_rc(msg)) {
    // Handled like a command, but with the answer suppressed.
    case LINK_RC_NO_REPLY:
        reply = false;
        [[fallthrough]];
    case LINK_RC_COMMAND:
        next = gateway ? Gateway_write(msg, in) : Controller_write(msg, in);
        break;
    case LINK_RC_READ: next = gateway ? Gateway_read(msg, in) : Controller_read(msg, in); break;
    // One of this unit's own messages came back undelivered. It is logged and not sent again.
    case LINK_RC_NO_RECEIVER:
        Note_bad_message("Got a NO_RECEIVER msg: #=%d: sndr=%d rcvr=%d, len=%d\n", in.seq,
                         in.sender, in.dest, Msg_len(msg));
        return true;
    // Remaining return codes are taken as replies. They are not answered, so two units cannot keep
    // replying to each other.
    default:
        if (gateway) Gateway_reply(msg, in);
        else Unknown_reply(msg, in);
        return true;
    }
    // False tells Dbif_task to leave the buffer alone, both for kept buffers and for answers
    // already routed.
    if (next == after::kept) return false;
    if (next == after::reply && reply) {
        Route_back(msg);
        return false;
    }
    return true;
}

void Idle_check_controller()
{
    for (int slot = 1; slot <= LINK_SLOTS; ++slot) {
        // The slot in transfer is watched by the resend deadline instead.
        if (slot == dbif.active_slot) continue;
        // The mark is cleared at each check and must be set again before the next. A silent unit
        // is therefore dropped after between one and two idle periods, depending on when it last
        // spoke.
        if (dbif.activity[slot]) {
            dbif.activity[slot] = 0;
            continue;
        }
        if (!Slot_used(slot)) continue;
        Add_test_flag(TF_IDLE_DISCONNECTS, 1);
        Link_log("Unit %d idle: connection in slot %d ended\n", Slot_unit(slot), slot);
        // The partner is told the reason before the message that ends its connection.
        Send_connection_notice(REASON_GATEWAY_LOST, Slot_unit(slot), dbif.connect_seq,
                               Slot_port(slot));
        Send_partner_message(LINK_CODE_END_CONNECTION, nullptr, uint16_t(slot), dbintid, dbintid);
    }
}

void Resend_or_abandon()
{
    const int slot = dbif.active_slot;
    // The connection went away during the transfer, so there is nobody to resend to.
    if (!Slot_used(slot)) {
        End_transfer();
        return;
    }
    // The old count is tested: expiries that find 0, 1 or 2 resend the block, and one that finds 3
    // abandons the transfer.
    const uint16_t old = dbif.resend_count++;
    if (old < MAX_RESENDS) {
        // Looked at only for the trace line; the block stays in the queue and Send_head_block
        // takes it itself.
        const task_msg* head = Peek_head_block();
        Link_trace("Resending same block (%3d) to  47; len=%d\n", head ? Msg_seq(head) : 0,
                   head ? Msg_len(head) : 0);
        Send_head_block();
        Add_test_flag(TF_RESENDS, 1);
        return;
    }
    // A failed upload costs the gateway its connection, since its database is incomplete. A failed
    // list transfer only sends the requester an error text and leaves the connection in place.
    if (dbif.active_request == TRANSFER_UPLOAD) {
        Add_test_flag(TF_UPLOADS_ABANDONED, 1);
        Send_connection_notice(REASON_GATEWAY_LOST, Slot_unit(slot), dbif.connect_seq,
                               Slot_port(slot));
        Send_partner_message(LINK_CODE_END_CONNECTION, nullptr, uint16_t(slot), dbintid, dbintid);
    } else {
        static const char text[] = "Error: DB_LOCAL_TO_47 request timed out";
        task_msg* err = Link_buffer();
        // Addressed to the DBIF task of the requester's unit, with the requesting task in the
        // sub-address: for 0x6705 that is unit 103 and task 5.
        Link_header(err, LINK_CODE_LIST_BLOCK, Own_dbif(),
                    uint16_t((dbif.requester_addr >> 8) * 256 + dbintid), uint8_t(dbif.requester_addr),
                    BLOCK_ERROR, Slot_port(slot), LINK_CLASS, LINK_RC_NO_REPLY);
        // The sequence field already carries BLOCK_ERROR, so the requester's own number travels in
        // flag bits 5 to 2: 9 adds 36. This must follow Link_header, which overwrites the flags.
        Msg_set_flags(err, uint8_t(Msg_flags(err) | ((dbif.requester_seq & 15) << 2)));
        std::memcpy(Msg_payload(err), text, sizeof text);
        // The length includes the terminating zero.
        Msg_set_len(err, sizeof text);
        Link_log("%s\n", text);
        Route_message(err);
    }
    End_transfer();
}

}  // namespace

void Dbif_install()
{
    // A restart frees what the link still held.
    if (dbif.notice_close) Release_buffer(dbif.notice_close, dbintid);
    // On the first start the rings have no element storage yet and must not be read.
    if (dbif.block_queue.elements) Drop_block_queue();
    if (dbif.held_queue.elements) Drop_held_queue();
    // Clears the pointers to held buffers, which is why they are released first.
    dbif = dbif_state{};
    dbif.expected_block = dbif.last_block = BLOCK_IDLE;
    // The value -1 means no timer. Code that starts a timer tests for a number above 0.
    dbif.link_timer = dbif.flush_timer = dbif.connect_timer = -1;
    for (int32_t& d : dbif.deadline) d = DEADLINE_DISABLED;
    dbif.next = NEXT_DISABLED;
    Init_link_queues();
    Count_connected_units();
    Set_task_entry(dbintid, Dbif_task);
}

void Dbif_task(task_msg* msg)
{
    Mark_task_running(dbintid);
    switch (Msg_kind(msg)) {
    case MSG_KIND_DATA:
        // Both message functions return true when the buffer is still this task's to release.
        if (Is_gateway_mode() ? Dbif_gateway_msg(msg) : Dbif_controller_msg(msg))
            Release_buffer(msg, dbintid);
        return;
    case MSG_KIND_TIMER:
        // The tick functions read only the timer number and do not release the message, so one
        // release after them covers both modes.
        if (Is_gateway_mode()) Dbif_gateway_tick(msg);
        else Dbif_controller_tick(msg);
        Release_buffer(msg, dbintid);
        return;
    case MSG_KIND_START: {
        // The unit's address arrives in the first payload byte and must be read before the release
        // below. An empty start message keeps the present address.
        if (Msg_len(msg) >= 1) this_unit_addr = Msg_payload(msg)[0];
        Release_buffer(msg, dbintid);
        std::memset(dbif.activity, 0, sizeof dbif.activity);
        this_uconn = Is_gateway_mode() ? 0 : 1;
        // A start is followed by a connect and a whole new load from block 1.
        gw_load = gateway_load_state{0, BLOCK_IDLE, 0, 0, 0};
        Reset_history_readout();
        // Changes collected before the restart are thrown away, not sent.
        Discard_param_changes();
        Count_connected_units();
        // A restart keeps the timers it already has.
        if (dbif.link_timer <= 0 && Create_timer(&dbif.link_timer, 0, Dbif_timer_callback) != 0)
            dbif.link_timer = -1;
        if (dbif.flush_timer <= 0 && Create_timer(&dbif.flush_timer, 0, Dbif_timer_callback) != 0)
            dbif.flush_timer = -1;
        if (Is_gateway_mode() && dbif.connect_timer <= 0 && Create_timer(&dbif.connect_timer, 0, Dbif_timer_callback) != 0)
            dbif.connect_timer = -1;
        // The task goes on without timers: each start is guarded, so flushing, keep-alives,
        // resends and time-outs simply do not happen.
        if (dbif.link_timer <= 0 || dbif.flush_timer <= 0 || (Is_gateway_mode() && dbif.connect_timer <= 0))
            PcPrintf("ERROR: DBIF: no timer slot for the link timers\n");
        // The queues are emptied before they are set up again, so that their buffers return to the
        // pool.
        Drop_block_queue();
        Drop_held_queue();
        Init_link_queues();
        return;
    }
    default: Release_buffer(msg, dbintid); return;
    }
}

bool Dbif_controller_msg(task_msg* msg) { return Dispatch(msg, false); }

bool Dbif_gateway_msg(task_msg* msg) { return Dispatch(msg, true); }

void Dbif_controller_tick(task_msg* msg)
{
    const int id = int(Msg_timer_id(msg));
    // The flush runs on its own timer and leaves the deadlines untouched. Restart_flush_timer
    // starts it again only while at least two units are connected.
    if (id == dbif.flush_timer) {
        Flush_param_changes();
        Restart_flush_timer();
        return;
    }
    // A message from any other timer is ignored.
    if (id != dbif.link_timer) return;
    if (Deadline_due(DEADLINE_IDLE)) Idle_check_controller();
    if (Deadline_due(DEADLINE_KEEP_ALIVE)) {
        for (int slot = 1; slot <= LINK_SLOTS; ++slot) {
            if (!Slot_used(slot)) continue;
            // The unit receiving an upload gets blocks instead. A unit in a list transfer still
            // gets its keep-alive.
            if (slot == dbif.active_slot && dbif.active_request == TRANSFER_UPLOAD) continue;
            Send_partner_message(LINK_CODE_KEEP_ALIVE, nullptr, uint16_t(slot), dbintid, dbintid);
        }
    }
    // A resend re-arms its deadline inside this tick. Other deadlines that are due stay due,
    // because Arm_link_timer sets next no earlier than any of them.
    if (Deadline_due(DEADLINE_RESEND) && Link_transfer_active()) Resend_or_abandon();
    if (Deadline_due(DEADLINE_FILE_OP)) End_file_operation(2);
    // Must come last: it moves the due deadlines forward, after which Deadline_due would no longer
    // report them.
    Schedule_deadlines();
}

void Dbif_gateway_tick(task_msg* msg)
{
    const int id = int(Msg_timer_id(msg));
    if (id == dbif.flush_timer) {
        Flush_param_changes();
        Restart_flush_timer();
        return;
    }
    if (id == dbif.connect_timer) {
        Connect_retry();
        return;
    }
    if (id != dbif.link_timer) return;
    if (Deadline_due(DEADLINE_IDLE)) {
        // A controller that gave no sign since the last check counts as lost. As with the slots,
        // that takes between one and two periods.
        if (dbif.activity[0]) {
            dbif.activity[0] = 0;
        } else {
            Send_connection_notice(REASON_CONTROLLER_LOST, this_unit_addr, 0, this_38_connport);
            PcPrintf("The controller (unit %d) is silent: connection lost\n", this_38_addr);
            Abandon_database_load();
            // The load is abandoned and the timer stopped before the shell is closed; the return
            // then skips the keep-alive and the rescheduling.
            Disable_all_deadlines();
            ShutdownShell();
            return;
        }
    }
    if (Deadline_due(DEADLINE_KEEP_ALIVE))
        Send_gateway_message(LINK_CODE_KEEP_ALIVE, nullptr, dbintid, dbintid);
    if (Deadline_due(DEADLINE_FILE_OP)) End_file_operation(2);
    Schedule_deadlines();
}

void Dbif_timer_callback(int timer_id)
{
    task_msg* msg = nullptr;
    // Without a free buffer the callback tries again one tick later, so the expiry is not lost.
    if (!Get_buffer(1, &msg)) {
        Start_timer(timer_id, 1);
        return;
    }
    std::memset(msg->bytes, 0, TASK_MSG_HEADER);
    Msg_set_kind(msg, MSG_KIND_TIMER);
    Msg_set_timer_id(msg, uint32_t(timer_id));
    // The callback only posts a message, so the link state is changed in the DBIF task's turn and
    // not inside the timer.
    Count_timer_message(msg, dbintid);
    ajsend(dbintid, 0, &msg);
}

int Find_connection(int unit, int port)
{
    // The table stores unit - 100 beside the port in one byte: units 100-119.
    if (unit < 100 || unit > 119 || port < 0 || port > 3) return 0;
    // Slot numbers start at 1, which leaves 0 free to mean not connected. The same unit on another
    // port is a different connection.
    for (int slot = 1; slot <= LINK_SLOTS; ++slot) {
        if (!Slot_used(slot)) continue;
        if (Slot_unit(slot) == unit && Slot_port(slot) == port) return slot;
    }
    return 0;
}

bool Deadline_due(int i)
{
    if (i < 0 || i >= LINK_DEADLINES || dbif.deadline[i] == DEADLINE_DISABLED) return false;
    // Compared with the time the timer was armed for, not with the clock, so deadlines that fell
    // together are handled in one tick. With next at 500, deadlines of 495 and 500 are due and 510
    // is not.
    return dbif.next >= dbif.deadline[i];
}

void Rearm_deadline(int i)
{
    if (i < 0 || i >= LINK_DEADLINES) return;
    const int32_t now = Now();
    // Counts a full period from now, whatever the entry held before, and then lets the timer
    // follow the nearest deadline.
    dbif.deadline[i] = now + deadline_period[i];
    Arm_link_timer(now);
}

void Cancel_deadline(int i)
{
    if (i < 0 || i >= LINK_DEADLINES) return;
    // The timer itself keeps running. It may fire early, find nothing due and be armed afresh by
    // Schedule_deadlines.
    dbif.deadline[i] = DEADLINE_DISABLED;
}

void Schedule_deadlines()
{
    // Below two connected units there is no partner to watch.
    if (Connected_units() < 2) {
        Disable_all_deadlines();
        return;
    }
    const int32_t now = Now();
    // Only the deadlines this tick has served move on, counted from now: with next 500, now 502
    // and a period of 60 the new deadline is 562. The others keep their times.
    const int32_t old = dbif.next;
    for (int i = 0; i < LINK_DEADLINES; ++i)
        if (dbif.deadline[i] != DEADLINE_DISABLED && old >= dbif.deadline[i])
            dbif.deadline[i] = now + deadline_period[i];
    Arm_link_timer(now);
}

void Init_link_queues()
{
    // Expects empty queues, as Dbif_install and Dbif_task provide. The storage is attached after
    // Ring_init for each ring.
    Ring_init(&dbif.block_queue, 4, LINK_QUEUE_CAPACITY);
    dbif.block_queue.elements = block_elements;
    Ring_init(&dbif.held_queue, 4, LINK_QUEUE_CAPACITY);
    dbif.held_queue.elements = held_elements;
}

bool Queue_append(msg_ring* ring, task_msg* msg)
{
    // On false the caller still owns the buffer and must release it.
    if (Ring_put(ring, msg) != 0) return false;
    Add_test_flag(TF_QUEUED_BUFFERS, 1);
    return true;
}

bool Queue_push_front(msg_ring* ring, task_msg* msg)
{
    if (Ring_put_front(ring, msg) != 0) return false;
    Add_test_flag(TF_QUEUED_BUFFERS, 1);
    return true;
}

bool Queue_take(msg_ring* ring, task_msg** out)
{
    void* element = nullptr;
    if (Ring_get(ring, &element) != 0) return false;
    // Balances the count made when the buffer was put in, so the flag follows the buffers held in
    // both queues.
    Add_test_flag(TF_QUEUED_BUFFERS, -1);
    *out = static_cast<task_msg*>(element);
    return true;
}

task_msg* Peek_head_block()
{
    task_msg* head = nullptr;
    if (!Queue_take(&dbif.block_queue, &head)) return nullptr;
    // Put straight back where it was. The returned pointer is only for looking; the queue still
    // owns the buffer.
    Queue_push_front(&dbif.block_queue, head);
    return head;
}

void Send_head_block()
{
    task_msg* head = nullptr;
    if (!Queue_take(&dbif.block_queue, &head)) return;
    task_msg* copy = Link_buffer();
    // Routing gives the buffer away, so a full copy takes the original's place at the head for a
    // possible resend. If it cannot be queued, the block still goes out but cannot be repeated.
    std::memcpy(copy->bytes, head->bytes, TASK_MSG_SIZE);
    if (!Queue_push_front(&dbif.block_queue, copy)) Release_buffer(copy, dbintid);
    Route_message(head);
    // Armed for first sends and resends alike, so an unanswered block comes back to
    // Resend_or_abandon.
    Rearm_deadline(DEADLINE_RESEND);
}

void Drop_head_block()
{
    task_msg* head = nullptr;
    // Discards the copy kept for resending; an empty queue is left as it is.
    if (Queue_take(&dbif.block_queue, &head)) Release_buffer(head, dbintid);
}

void Drop_block_queue()
{
    task_msg* m = nullptr;
    while (Queue_take(&dbif.block_queue, &m)) Release_buffer(m, dbintid);
}

void Drop_held_queue()
{
    // These messages are discarded, unlike in Send_held_messages, which delivers them.
    task_msg* m = nullptr;
    while (Queue_take(&dbif.held_queue, &m)) Release_buffer(m, dbintid);
}

void Send_held_messages()
{
    // Taken from the front one by one; each buffer passes to the router.
    task_msg* m = nullptr;
    while (Queue_take(&dbif.held_queue, &m)) Route_message(m);
}

void End_transfer()
{
    // The slot was exempt from the idle check during the transfer, so it is marked alive to give
    // its unit a full period before it can be dropped.
    if (dbif.active_slot != 0 && Slot_used(dbif.active_slot)) dbif.activity[dbif.active_slot] = 1;
    Route_notice_close();
    Disable_interrupts();
    // Cleared before the held messages are routed, so that Link_transfer_active is already false
    // when they go out.
    dbif.active_slot = 0;
    dbif.active_request = TRANSFER_NONE;
    Db_putval(0, info_test_flag, TF_TRANSFER_ACTIVE);
    dbif.resend_count = 0;
    Drop_block_queue();
    Send_held_messages();
    Enable_interrupts();
    Cancel_deadline(DEADLINE_RESEND);
}

bool Link_transfer_active() { return dbif.active_slot != 0; }

// Port 0 is stored as 4: unit 103 gives 83 on port 0 and 43 on port 2. The largest entry, unit 119
// on port 0, is 99 and fits in one byte.
int32_t Uconn_entry(int port, int unit) { return (port == 0 ? 4 : port) * 20 + unit % 100; }

void Show_transfer_notice(task_msg* msg)
{
    // The closing message is built now and held, so ending the transfer needs no free buffer. One
    // left from an earlier notice is used again.
    if (!dbif.notice_close) {
        task_msg* close = Link_buffer();
        Link_header(close, LINK_CODE_TRANSFER_BOX_CLOSE, Own_dbif(),
                    uint16_t(this_unit_addr * 256 + mmiid), 0, 0, 0, 0, LINK_RC_NO_REPLY);
        dbif.notice_close = close;
    }
    // Overwrites the message passed in and sends it to this unit's screen task; the caller must
    // treat its buffer as gone.
    Link_header(msg, LINK_CODE_TRANSFER_BOX, Own_dbif(), uint16_t(this_unit_addr * 256 + mmiid), 0,
                0, 0, 0, LINK_RC_NO_REPLY);
    Msg_set_flags(msg, 0);
    uint8_t* p = Msg_payload(msg);
    std::memset(p, 0, 8);
    p[0] = 8;
    p[1] = 11;
    put_u32le(p + 4, 0xFFFFFFFFu);
    // The text starts after an eight-byte head. Its terminator is copied too, but the length set
    // below leaves it out.
    std::memcpy(p + 8, TRANSFER_NOTICE_TEXT, sizeof TRANSFER_NOTICE_TEXT);
    Msg_set_len(msg, uint16_t(sizeof TRANSFER_NOTICE_TEXT - 1 + 8));
    Route_back(msg);
}

void Route_notice_close()
{
    task_msg* close = dbif.notice_close;
    if (!close) return;
    // Cleared before routing, so a second call sends nothing.
    dbif.notice_close = nullptr;
    Route_message(close);
}

void Restart_flush_timer()
{
    // Once the units fall below two the timer is not restarted, and another call is needed to get
    // it going again.
    if (Connected_units() >= 2 && dbif.flush_timer > 0) Start_timer(dbif.flush_timer, FLUSH_TICKS);
}

void Note_bad_message(const char* fmt, ...)
{
    // Counts each bad message, while only the first LINK_BAD_MSG_LOGGED are printed.
    const uint32_t before = dbif.bad_msg_count++;
    if (before >= LINK_BAD_MSG_LOGGED) return;
    va_list ap;
    va_start(ap, fmt);
    Vlog(fmt, ap);
    va_end(ap);
}

void Link_log(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    Vlog(fmt, ap);
    va_end(ap);
}

void Link_trace(const char* fmt, ...)
{
    // Trace lines appear only while Mon47Load is nonzero; the ordinary log does not depend on it.
    if (!Mon47Load) return;
    va_list ap;
    va_start(ap, fmt);
    Vlog(fmt, ap);
    va_end(ap);
}

void Count_test_flag(int element) { Add_test_flag(element, 1); }

task_msg* Link_buffer()
{
    // Does not return without a buffer: it sleeps and tries again, so the calling task may block
    // while the pool is empty.
    task_msg* msg = nullptr;
    while (!Get_buffer(0, &msg)) Task_delay(0, 0, 1, 0);
    return msg;
}

void Link_header(task_msg* msg, uint16_t code, uint16_t source, uint16_t dest, uint8_t subaddr,
                 uint8_t seq, int port, int cls, uint8_t rc)
{
    Msg_set_kind(msg, MSG_KIND_DATA);
    Msg_set_key(msg, 0);
    Msg_set_code(msg, code);
    Msg_set_src(msg, source);
    Msg_set_dst(msg, dest);
    Msg_set_subaddr(msg, subaddr);
    Msg_set_seq(msg, seq);
    // Port in bits 7 and 6, class in bits 1 and 0: port 2 with class 1 gives 0x81. Further flag
    // bits must be added after this call.
    Msg_set_flags(msg, uint8_t(((port & 3) << PORT_SHIFT) | (cls & 3)));
    Msg_set_rc(msg, rc);
    // The payload length starts at 0, so callers fill in the payload and set the length
    // afterwards.
    Msg_set_len(msg, 0);
}

void Send_connection_notice(uint8_t reason, int unit, uint8_t seq, int port)
{
    Send_unit_message(LINK_CODE_CONNECTION_NOTICE, &reason, unit, seq, port, dbintid, dbintid);
}

void Free_slot(int slot)
{
    if (slot < 1 || slot > LINK_SLOTS) return;
    // A remote-data login over the connection ends with it.
    if (Slot_used(slot)) Rlm_access_end_unit(RLM_ROAD_UNIT + uint32_t(Slot_port(slot)), Slot_unit(slot));
    // The login above is ended first, because its port and unit are read from the entry that is
    // cleared here.
    Gl_putval(AUTH_NONE, syst_auth_level, slot + 1);
    Gl_putval(SLOT_UNUSED, syst_uconn_info, slot + 1);
    // By now the entry is unused, so End_transfer does not mark the freed slot as alive.
    if (slot == dbif.active_slot) End_transfer();
}

void Gateway_connect_sent()
{
    if (!Is_gateway_mode()) return;
    // Marks the request as open and gives the controller one retry period to answer before
    // Connect_retry runs.
    dbif.connect_state = CONNECT_ASKED;
    Arm_connect_timer(CONNECT_RETRY_SECONDS);
}

void Gateway_connection_notice(const task_msg* msg)
{
    const int len = Msg_len(msg);
    if (len < 1) {
        Note_bad_message("ERROR: connection notice without a reason from unit %d dropped\n", Msg_src(msg) >> 8);
        return;
    }
    const uint8_t reason = Msg_payload(msg)[0];
    // A full table, a running transfer or an old connection can clear up, so these refusals are
    // retried. A version mismatch is a refusal too, but a final one.
    const bool passes = reason == REASON_NO_CONNECTIONS || reason == REASON_ALREADY_CONNECTED;
    const bool refusal = passes || reason == REASON_VERSION;
    // A request sent again while the first was taken is refused; the load goes on.
    if (refusal && dbif.connect_state == CONNECT_ACCEPTED) return;
    char text[TOP_LINE_TEXT];
    Connection_notice_text(reason, text, sizeof text);
    // Other reasons are only printed; the connect state and its timer stay as they are.
    if (!refusal) {
        PcPrintf("The controller (unit %d) says: %s\n", this_38_addr, text);
        return;
    }
    // The same refusal repeated at each retry is shown once; a different reason is shown again.
    if (dbif.connect_told != reason) {
        PcPrintf("The controller (unit %d) refused the connection: %s; %s\n", this_38_addr, text,
                 passes ? "asking again every 10 s" : "this gateway ends");
        ui_effects.top_line(text);
        dbif.connect_told = reason;
    }
    if (passes) {
        // Connect_retry sends again from this state but does not report the controller as silent,
        // since it did answer.
        dbif.connect_state = CONNECT_REFUSED;
        Arm_connect_timer(CONNECT_RETRY_SECONDS);
        return;
    }
    // The idle state and the stopped timer keep a further request from going out while the shell
    // closes.
    dbif.connect_state = CONNECT_IDLE;
    Arm_connect_timer(0);
    ShutdownShell();
}
