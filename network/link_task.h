// The database interface task DBIF: the end point of the link between a controller unit and
// the gateway units connected to it.
//
// One entry serves both modes. In controller mode it accepts up to three gateway connections
// (slots 1-3 of syst_uconn_info), answers their requests and pushes the database and the
// parameter changes to them; in gateway mode it talks to the one controller it stands for.
// Every data message is dispatched first on its command/return byte (+13): 0 command with
// reply, 1 read request, 2 command without reply, 0x50 no receiver, anything else a reply.
// The source and destination are swapped on entry, so a handler answers by rewriting the
// payload and the link task routes the same buffer back.
//
// Time-outs run on four deadlines in running seconds (idle check 60 s, keep-alive 30 s, resend
// of the block in flight 10 s, file-operation watchdog 10 s) served by one one-shot kernel
// timer; a block is sent once and resent at most three times, and the transfer is abandoned at
// the fourth expiry. Blocks of a transfer wait in the block queue (a copy of the head stays in
// the queue while the head is on its way); change blocks made during a transfer wait in the
// held queue until it ends.
#pragma once

#include <cstdint>

#include "kernel/message.h"

struct task_msg;

// Function codes of the unit link that several link files name.
enum : uint16_t {
    LINK_CODE_OCTL_RTC = 254,
    LINK_CODE_OCTL_52X = 255,
    LINK_CODE_TRANSFER_BOX = 256,
    LINK_CODE_TRANSFER_BOX_CLOSE = 257,
    LINK_CODE_MMI_LEAVE_ALT = 258,
    LINK_CODE_RESET_NOTICE = 259,
    LINK_CODE_CLEAR_NOTICE = 260,
    LINK_CODE_SET_CLOCK = 790,
    LINK_CODE_UNIT_INFO = 810,
    LINK_CODE_END_CONNECTION = 814,
    LINK_CODE_CONTROLLER_LIST = 815,
    LINK_CODE_FLASH = 818,
    LINK_CODE_KEEP_ALIVE = 820,
    LINK_CODE_CONNECT = 821,
    LINK_CODE_DB_BLOCK = 822,
    LINK_CODE_DB_BLOCK_REQUEST = 823,
    LINK_CODE_CHANGE_BLOCK = 824,
    LINK_CODE_CLEAR_DB = 825,
    LINK_CODE_RUN_COMMAND = 826,
    LINK_CODE_RUN_TRANSACTION = 827,
    LINK_CODE_PARAM_ACCESS = 828,
    LINK_CODE_LOCAL_CHANGES = 829,
    LINK_CODE_HW_RESET = 830,
    LINK_CODE_LIST_REQUEST = 831,
    LINK_CODE_LIST_BLOCK = 832,
    LINK_CODE_LIST_ACK = 833,
    LINK_CODE_BACKUP = 834,
    LINK_CODE_STAGING_REPLY_1 = 835,
    LINK_CODE_STAGING_BLOCK = 836,
    LINK_CODE_STAGING_REPLY_2 = 837,
    LINK_CODE_STAGED_RESET = 838,
    LINK_CODE_STAGING_REPLY_3 = 839,
    LINK_CODE_MODEM_EXCHANGE = 840,
    LINK_CODE_DIAL_REPORT = 842,
    LINK_CODE_NODE_848 = 848,
    LINK_CODE_NODE_849 = 849,
    LINK_CODE_NODE_850 = 850,
    LINK_CODE_FILE_STEP = 862,
    LINK_CODE_FILE_EVENT = 863,
    LINK_CODE_RLM = 880,
    LINK_CODE_HIST_SAMPLES = 900,
    LINK_CODE_HIST_STATS = 901,
    LINK_CODE_SAVE_PARAMS = 902,
    LINK_CODE_LOAD_PARAMS = 903,
    LINK_CODE_IDLE_NOTICE = 32773,
    LINK_CODE_START_DATAFLOW = 32776,
    LINK_CODE_NAME_CHANGE = 32777,
    LINK_CODE_CONNECTION_NOTICE = 32778,
};

// Command/return byte (+13).
enum : uint8_t {
    LINK_RC_COMMAND = 0,
    LINK_RC_READ = 1,
    LINK_RC_NO_REPLY = 2,
    LINK_RC_DONE = 0x20,
    LINK_RC_FAILED_1 = 0x21,
    LINK_RC_FAILED_2 = 0x22,
    LINK_RC_DONE_ALT = 0x30,
    LINK_RC_MODEM = 0x40,
    LINK_RC_NO_RECEIVER = 0x50,
};

// Reasons of the connection notice 32778.
enum : uint8_t {
    REASON_NO_CONNECTIONS = 101,
    REASON_NOT_CONNECTED = 102,
    REASON_ALREADY_CONNECTED = 103,
    REASON_VERSION = 104,
    REASON_CONTROLLER_LOST = 105,
    REASON_GATEWAY_LOST = 106,
    REASON_RETRIEVE_ERROR = 107,
};

inline constexpr int LINK_SLOTS = 3;           // partner slots 1-3 of a controller
inline constexpr int LINK_QUEUE_CAPACITY = 250;
inline constexpr int LINK_DEADLINES = 4;
inline constexpr int32_t DEADLINE_DISABLED = 100000000;
inline constexpr int LINK_BAD_MSG_LOGGED = 10;  // logged malformed or unlisted messages at most
inline constexpr uint8_t SLOT_UNUSED = 255;     // syst_uconn_info of a free slot
inline constexpr int32_t AUTH_NONE = 7;         // syst_auth_level of a free slot

enum : int {
    DEADLINE_IDLE = 0,       // 60 s
    DEADLINE_KEEP_ALIVE = 1, // 30 s
    DEADLINE_RESEND = 2,     // 10 s, counts only while a transfer is active
    DEADLINE_FILE_OP = 3,    // 10 s
};

// Elements of info_test_flag that the link counts in.
enum : int {
    TF_TRANSFER_ACTIVE = 1,
    TF_QUEUED_BUFFERS = 2,
    TF_RESENDS = 3,
    TF_UNEXPECTED_BLOCK = 15,
    TF_PACK_ERRORS = 16,
    TF_START_ERRORS = 17,
    TF_UPLOADS_ABANDONED = 18,
    TF_IDLE_DISCONNECTS = 19,
};

// Active request of a transfer.
enum : uint16_t { TRANSFER_NONE = 0, TRANSFER_UPLOAD = 821, TRANSFER_LIST = 831 };

// Block numbers of the transfer state.
inline constexpr uint8_t BLOCK_IDLE = 255;
inline constexpr uint8_t BLOCK_ERROR = 254;

// The link task's state; one per instance.
struct dbif_state {
    uint8_t active_slot;        // 0 none, 1-3
    uint16_t active_request;    // TRANSFER_*
    uint16_t resend_count;      // of the block in flight
    uint8_t expected_block;     // BLOCK_IDLE when idle
    uint8_t last_block;
    task_msg* notice_close;     // pending 257 to MMIT, or none
    uint8_t connect_seq;        // sequence byte of the last accepted connect request
    uint16_t requester_addr;    // the LOCAL_TO_47 requester
    uint8_t requester_seq;
    uint8_t activity[LINK_SLOTS + 1];  // 0: the gateway's own link; 1-3 the controller's slots
    int32_t deadline[LINK_DEADLINES];
    int32_t next;               // the deadline the link timer is armed for
    int link_timer;             // kernel timer ids, -1 before the start
    int flush_timer;
    msg_ring block_queue;
    msg_ring held_queue;
    uint32_t bad_msg_count;     // malformed or unlisted messages
    // A gateway's connect request: where it stands (CONNECT_*), the timer that asks again, and
    // what was last told about it (a notice's reason, CONNECT_TOLD_SILENT, 0 nothing).
    uint8_t connect_state;
    uint8_t connect_told;
    int connect_timer;
};
extern dbif_state dbif;

// A gateway's connect request: not sent yet, sent and not answered, refused for a reason that
// may pass (no free connection, or one still held for this unit and port), taken (its database
// loads).
enum : uint8_t { CONNECT_IDLE = 0, CONNECT_ASKED = 1, CONNECT_REFUSED = 2, CONNECT_ACCEPTED = 3 };
inline constexpr uint8_t CONNECT_TOLD_SILENT = 255;
// Seconds between a gateway's connect requests while it is not answered or refused for a
// reason that passes.
inline constexpr int CONNECT_RETRY_SECONDS = 10;

// A gateway sent its connect request (821): it asks again every CONNECT_RETRY_SECONDS until
// the controller takes it.
void Gateway_connect_sent();
// A connection notice (32778) from the gateway's controller: its reason said in words on the
// console and the LCD's top line; a refusal that may pass (101, 103) is asked again, a version
// that differs (104) ends the gateway. Refusals after the controller took the request (of a
// request sent again meanwhile) are passed over.
void Gateway_connection_notice(const task_msg* msg);

// The user connection this instance serves: the slot (1-4, dimension UCONN) used as the index of
// the per-connection parameters (access level, account, file listing). 1 on a controller (its
// own keypad and LCD); on a gateway 0 from the start message until the controller's first
// database block names the slot it gave this gateway.
extern uint8_t this_uconn;

// Periods of the four deadlines in seconds.
extern const int32_t deadline_period[LINK_DEADLINES];

// Trace switches of the settings file (section "Win 38"): the transfer trace, the trace of
// received change blocks and the object-control trace. The shell sets them from its settings.
extern int32_t Mon47Load, MonGlPut, MonOCTL;

// Installs Dbif_task as the entry of task 200 and resets the link state.
void Dbif_install();

// The task entry.
void Dbif_task(task_msg* msg);
// One data message; true: the caller releases the buffer, false: it was re-used or passed on.
bool Dbif_controller_msg(task_msg* msg);
bool Dbif_gateway_msg(task_msg* msg);
// The timer messages of the link and flush timers.
void Dbif_controller_tick(task_msg* msg);
void Dbif_gateway_tick(task_msg* msg);
// The kernel timer callback of both timers: posts a timer message to DBIF.
void Dbif_timer_callback(int timer_id);

// Slot 1-3 of a gateway unit 100-119 on port 0-3; 0 when none or out of range.
int Find_connection(int unit, int port);

bool Deadline_due(int i);
void Rearm_deadline(int i);
void Cancel_deadline(int i);
void Schedule_deadlines();

void Init_link_queues();
bool Queue_append(msg_ring* ring, task_msg* msg);
bool Queue_push_front(msg_ring* ring, task_msg* msg);
bool Queue_take(msg_ring* ring, task_msg** out);
task_msg* Peek_head_block();
void Send_head_block();
void Drop_head_block();
void Drop_block_queue();
void Drop_held_queue();
void Send_held_messages();
void End_transfer();
// True while a database upload or a LOCAL_TO_47 transfer runs.
bool Link_transfer_active();
// The connection-table entry (syst_uconn_info) of a linked unit: its port (0 counts as 4) x 20
// plus its unit number modulo 100, as both ends of a connection record it.
int32_t Uconn_entry(int port, int unit);

// Shows the LCD box that the database is being retrieved (the buffer becomes code 256 to MMIT
// and is routed) and prepares the closing message 257.
void Show_transfer_notice(task_msg* msg);
// Routes and forgets the pending closing message, if any.
void Route_notice_close();
// Starts the flush timer for 20 ticks while two or more units are connected.
void Restart_flush_timer();

// Counts a malformed or unlisted message and writes its line while fewer than ten were logged.
void Note_bad_message(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// An error line of the link: to the output log on a controller, to PcPrintf on a gateway.
void Link_log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// A transfer trace line, written only while Mon47Load is set.
void Link_trace(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Adds one to an element of info_test_flag (a byte: it wraps).
void Count_test_flag(int element);

// Takes a pool-0 buffer, waiting one tick at a time until one is free.
task_msg* Link_buffer();
// Fills a link header: kind 0, key 0, sub-address and sequence, port in bits 7-6 and class in
// bits 1-0 of the flags, command/return byte, length 0.
void Link_header(task_msg* msg, uint16_t code, uint16_t source, uint16_t dest, uint8_t subaddr,
                 uint8_t seq, int port, int cls, uint8_t rc);
// Sends the connection notice 32778 with a reason to the link task of a unit.
void Send_connection_notice(uint8_t reason, int unit, uint8_t seq, int port);
// Frees a controller slot (auth level 7, syst_uconn_info 255) and ends the transfer it holds.
void Free_slot(int slot);
