// Remote file operations between a gateway (client) and its controller (server): copy a file
// either way, list the device file directory, delete or rename a file in it.
//
// Every message carries {step, status, data length (big-endian), data}; each side answers with
// the next step in the same buffer. File data travel in chunks of at most 512 bytes, the first
// led by the file's modification time (32-bit big-endian, local seconds since 1970); a chunk
// shorter than 512 bytes is the last. Either side runs one operation at a time and a 10-second
// watchdog ends it when the partner falls silent. An error is never sent: the failing side ends
// its half and the partner ends by its watchdog.
//
// Names from the partner are single file names of the device file directory: a name with a
// separator, a drive, or that is "." or ".." is refused. A file being received is written
// under a temporary name and renamed over its own name only when complete (then it takes the
// sender's time); a failed receipt removes the temporary file and leaves the old one. A
// received file that cannot take its name (a folder of that name is there) fails the operation
// with status 5 before its done step is reported: the receiving side never says "successful"
// for a file it does not hold.
// A file this instance holds (its folder's lock and unsaved-changes mark, its database image and
// history files: flash/held_files.h) may be read but is never deleted, written, renamed or
// renamed onto at a partner's request: such a request fails as that operation fails (5, 7 or
// 11) and the log says why.
#pragma once

#include <cstdint>

struct task_msg;

// Steps.
enum : uint8_t {
    FOP_CLIENT_FAILED = 1,
    FOP_SERVER_FAILED = 2,
    FOP_WRITE_REQUEST = 3,   // client: start FWRITE (name from byte 4)
    FOP_WRITE_START = 4,
    FOP_WRITE_MORE = 5,
    FOP_WRITE_DATA = 6,
    FOP_WRITE_DONE = 7,
    FOP_READ_REQUEST = 8,    // client: start FREAD
    FOP_READ_START = 9,
    FOP_READ_MORE = 10,
    FOP_READ_DATA = 11,
    FOP_READ_LAST = 12,
    FOP_DIR_REQUEST = 13,    // client: start FDIR
    FOP_DIR_START = 14,
    FOP_DIR_MORE = 15,
    FOP_DIR_NAMES = 16,
    FOP_DIR_LAST = 17,
    FOP_DELETE_REQUEST = 18, // client: start FDELETE
    FOP_DELETE_START = 19,
    FOP_DELETE_DONE = 20,
    FOP_RENAME_REQUEST = 21, // client: start FRENAME (old name, NUL, new name, NUL)
    FOP_RENAME_START = 22,
    FOP_RENAME_DONE = 23,
};

// Error codes.
enum : uint8_t {
    FOP_OK = 0,
    FOP_ERR_TIMEOUT = 2,
    FOP_ERR_BUSY = 3,
    FOP_ERR_CREATE = 5,
    FOP_ERR_CHUNK = 6,
    FOP_ERR_DELETE = 7,
    FOP_ERR_STEP = 8,
    FOP_ERR_READ = 9,
    FOP_ERR_OPEN = 10,
    FOP_ERR_RENAME = 11,
    FOP_ERR_SEND = 13,
};

inline constexpr int FOP_HEADER = 4;
inline constexpr int FOP_CHUNK = 512;
inline constexpr int FOP_TIME_SIZE = 4;
// Suffix of the temporary name a received file is written under.
inline constexpr char FOP_PARTIAL_SUFFIX[] = ".part";

// The operation of this unit.
struct file_op_state {
    bool running;
    int read_handle;
    int write_handle;
    char path[260];        // the local file
    char partial[266];     // the temporary name of a file being received
    char second[260];      // rename target, or a name carried over in a listing
    char remote[260];      // the remote name shown on the message line
    int dir_handle;        // an open directory search, -1 none
    bool dir_done;
    bool delete_on_failure;
    bool time_on_success;
    uint32_t mtime;
    int chunk;
    int block;             // shown on the message line
};
extern file_op_state file_op;

// The gateway's 863 handler and the controller's 862 handler: true when the rewritten message
// is to be routed back.
bool File_op_client(task_msg* msg);
bool File_op_server(task_msg* msg);
// The link's entry for 862 / 863 on either unit (the client on a gateway, the server on a
// controller); true: the link task answers as the command asked.
bool File_operation_step(task_msg* msg);
// Ends the running operation with a status (the watchdog: 2).
void End_file_operation(int status);

// Starts an operation: logs the trace name, sets the payload's step and *send. Status 3 when
// one is already running.
int Begin_file_op(const char* trace_name, uint8_t next_step, uint8_t* payload, bool* send);
// Ends the operation: closes its files, removes a received file that was not stored, resets
// the state.
void End_file_op(int status);
// Gives the file being received its own name and the sender's time; status 5 when it cannot
// take the name (the temporary file is removed), 0 when done or when nothing is received.
int Store_received_file();
void Reset_file_op();

// Whether name is a plain file name of the device file directory (no separator, no drive,
// not "." or "..", not empty).
bool Plain_file_name(const char* name);

// Step handlers (payload and its length in, the status out; the payload's step is set).
int Fop_write_request(task_msg* msg);
int Fop_write_send(task_msg* msg);
int Fop_read_request(task_msg* msg);
int Fop_read_store(task_msg* msg);
int Fop_dir_show(task_msg* msg);
int Fop_write_start(task_msg* msg);
int Fop_write_data(task_msg* msg);
int Fop_read_start(task_msg* msg);
int Fop_read_data(task_msg* msg);
int Fop_dir_start(task_msg* msg);
int Fop_dir_list(task_msg* msg);
int Fop_delete_start(task_msg* msg);
int Fop_rename_start(task_msg* msg);
