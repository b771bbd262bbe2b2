// Remote file operations; see file_ops.h.
#include "network/file_ops.h"

#include <cstdio>
#include <cstring>

#include "flash/file_layer.h"
#include "flash/held_files.h"
#include "kernel/bytes.h"
#include "kernel/message.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "kernel/ui_effects.h"
#include "network/link_task.h"
#include "text/output_log.h"

// Runs remote file transfers, listings, deletions and renames as an exchange of messages between a
// gateway (client) and a controller (server). A message starts with a step and a status, followed
// where needed by a length and data or by names, and a handler turns the incoming message into the
// next one in place. Between messages file_op holds the one running operation: its handles, paths
// and chunk count. A received file grows under a temporary name until Store_received_file renames
// it, and End_file_op clears up after success and failure alike.
file_op_state file_op{false, -1, -1, "", "", "", "", -1, false, false, false, 0, 0, 0};

namespace {

constexpr int FIRST_DATA = FOP_CHUNK - FOP_TIME_SIZE;  // 508
// Bytes of the message that came in, before a handler rewrites it.
int in_len = 0;
// A directory entry already fetched but not yet sent: the first of a listing, or one that did not
// fit in the last block. It counts only while entry_pending is set.
platform::Fs_find_data pending_entry;
bool entry_pending = false;

uint8_t* Payload(task_msg* msg) { return Msg_payload(msg); }

// The length is the sender's claim, high byte first in payload bytes 2 and 3: 0x01 0xFC means 508.
// It has to be held against FOP_CHUNK and, before the data is touched, against in_len through
// Data_fits.
int Data_len(task_msg* msg) { return get_u16be(Payload(msg) + 2); }

// Sets the data length n of a data step (length 4 + n).
void Set_data_len(task_msg* msg, int n)
{
    put_u16be(Payload(msg) + 2, uint16_t(n));
    Msg_set_len(msg, uint16_t(FOP_HEADER + n));
}

// The data bytes of the incoming message are all there.
bool Data_fits(task_msg* msg, int n) { return in_len >= FOP_HEADER && FOP_HEADER + n <= in_len; }

// The name at offset of the payload (NUL-terminated within the message) into out.
bool Name_at(task_msg* msg, int offset, char* out, size_t size)
{
    out[0] = 0;
    if (offset >= in_len) return false;
    const char* s = reinterpret_cast<const char*>(Payload(msg) + offset);
    const size_t room = size_t(in_len - offset);
    const size_t n = strnlen(s, room);
    // n equal to room means that no NUL came before the message ended. With in_len 10 and offset
    // 4, room is 6, so a name of at most 5 characters passes.
    if (n == room || n == 0 || n >= size) return false;
    std::memcpy(out, s, n + 1);
    return true;
}

// The folder's name and the file's, or false (out untouched) when both do not fit.
bool In_folder(char* out, size_t size, const char* name)
{
    const size_t dir = std::strlen(device_file_dir), file = std::strlen(name);
    // Folder and name are joined as they stand, so device_file_dir has to end with its separator.
    // The 1 is for the NUL: a 10-character folder and a 5-character name need 16 bytes.
    if (dir + file + 1 > size) return false;
    std::memcpy(out, device_file_dir, dir);
    std::memcpy(out + dir, name, file + 1);
    return true;
}

// Handles go back to -1, so a second call closes nothing twice. A partly received file stays on
// the disk here; removing it is left to End_file_op.
void Close_files()
{
    if (file_op.read_handle >= 0) File_close(file_op.read_handle);
    if (file_op.write_handle >= 0) File_close(file_op.write_handle);
    if (file_op.dir_handle >= 0) platform::Fs_find_close(file_op.dir_handle);
    file_op.read_handle = file_op.write_handle = file_op.dir_handle = -1;
}

// Opens the received file under its temporary name (a file of that name left over is
// replaced). Status 5 when it cannot be made.
int Open_partial(const char* name)
{
    if (!Plain_file_name(name) || !In_folder(file_op.path, sizeof file_op.path, name)) return FOP_ERR_CREATE;
    std::snprintf(file_op.partial, sizeof file_op.partial, "%s%s", file_op.path, FOP_PARTIAL_SUFFIX);
    // The result is not looked at, since there is often nothing to delete; what decides is whether
    // File_create succeeds.
    File_delete(file_op.partial);
    file_op.write_handle = File_create(file_op.partial, platform::FILE_WRITE | platform::FILE_BINARY);
    if (file_op.write_handle < 0) return FOP_ERR_CREATE;
    file_op.delete_on_failure = true;
    file_op.time_on_success = true;
    return FOP_OK;
}

// Writes one received chunk of n bytes (the first led by the time). Status 6 on failure.
int Store_chunk(task_msg* msg, int n)
{
    if (n > FOP_CHUNK || !Data_fits(msg, n) || file_op.write_handle < 0) return FOP_ERR_CHUNK;
    const uint8_t* data = Payload(msg) + FOP_HEADER;
    // The first chunk leads with 4 bytes of file time, so a full one of 512 bytes holds 508 bytes
    // of content. An empty file still sends those 4 bytes, which is why fewer is an error.
    if (file_op.chunk == 0) {
        if (n < FOP_TIME_SIZE) return FOP_ERR_CHUNK;
        file_op.mtime = get_u32be(data);
        data += FOP_TIME_SIZE;
        n -= FOP_TIME_SIZE;
    }
    ++file_op.chunk;
    if (n > 0 && File_write(file_op.write_handle, data, n) != n) return FOP_ERR_CHUNK;
    return FOP_OK;
}

// Reads the next chunk to send into the message (the first led by the time); the bytes, or
// -1 on a read error.
int Read_chunk(task_msg* msg)
{
    uint8_t* data = Payload(msg) + FOP_HEADER;
    int head = 0;
    if (file_op.chunk == 0) {
        put_u32be(data, file_op.mtime);
        head = FOP_TIME_SIZE;
    }
    // The file read shrinks by the size of the time in front of it, so a chunk never exceeds
    // FOP_CHUNK. A result below that size tells the other side that the file has ended.
    const int got = File_read(file_op.read_handle, data + head, FOP_CHUNK - head);
    if (got < 0) return -1;
    ++file_op.chunk;
    return head + got;
}

// The file time is taken once, here, for Read_chunk to put in front of the first chunk. When the
// open fails, read_handle stays negative and nothing is left to close.
int Open_for_sending(const char* path)
{
    std::snprintf(file_op.path, sizeof file_op.path, "%s", path);
    file_op.read_handle = File_open(path, platform::FILE_READ | platform::FILE_BINARY);
    if (file_op.read_handle < 0) return FOP_ERR_OPEN;
    file_op.mtime = File_mtime(path);
    return FOP_OK;
}

// The next directory entry that is a file; false when the listing is exhausted.
bool Next_entry(platform::Fs_find_data* out)
{
    while (file_op.dir_handle >= 0) {
        if (entry_pending) {
            entry_pending = false;
            *out = pending_entry;
        } else if (platform::Fs_find_next(file_op.dir_handle, out) != 0) {
            return false;
        }
        // A name of FOP_CHUNK characters or more is skipped because it could not fit with its NUL
        // even in an empty block; Fop_dir_list would hold it over again and again without getting
        // past it.
        if (!(out->mode & platform::FILE_MODE_DIR) && std::strlen(out->name) < FOP_CHUNK) return true;
    }
    return false;
}

void Show_block(const char* what)
{
    char line[320];
    if (file_op.remote[0]) std::snprintf(line, sizeof line, "%s %d (%s)", what, file_op.block, file_op.remote);
    else std::snprintf(line, sizeof line, "%s %d", what, file_op.block);
    ui_effects.message(line);
}

// The check made before an operation that removes or replaces a file of this unit: a file
// this instance holds (its folder's lock, the mark of its unsaved changes, its database image,
// its history files: flash/held_files.h) is never removed or replaced at another unit's request.
// FOP_OK when the operation may start; else status, the operation's failure, with the reason
// logged.
int Held_file_refusal(const char* operation, const char* name, int status)
{
    const char* what = Held_file(device_file_dir, name);
    if (what == nullptr) return FOP_OK;
    Link_log("ERROR: %s of %s refused: it is %s\n", operation, name, what);
    return status;
}

// Both sides use this test, but on different steps: the client on the step it received, the server
// on the step it is about to answer with. When it holds, a received file is stored and the
// operation ends.
bool Done_step(uint8_t step)
{
    return step == FOP_WRITE_DONE || step == FOP_READ_LAST || step == FOP_DIR_LAST ||
           step == FOP_DELETE_DONE || step == FOP_RENAME_DONE;
}

// Packs the destination with this_38_addr in the high byte and dbintid in the low one: 3 and 7
// give 775.
uint16_t Controller_dbif() { return uint16_t(this_38_addr * 256 + dbintid); }

// The step just before a data or name step: the handlers use it to tell a data step that
// belongs to the running operation from a stray one.
bool Running_with(bool handle) { return file_op.running && handle; }

}  // namespace

// Rejects what could make a name point outside the folder it is joined to (separators, a drive
// colon, "." and ".."), as well as empty names and control characters. The cast keeps bytes from
// 128 up out of the test for control characters where char is signed.
bool Plain_file_name(const char* name)
{
    if (!name || !name[0] || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
    for (const char* c = name; *c; ++c)
        if (*c == '\\' || *c == '/' || *c == ':' || uint8_t(*c) < 32) return false;
    return true;
}

// Claims file_op for a new operation. Any result other than FOP_OK means that it was not claimed,
// and the caller must return without setting up handles or paths in it.
int Begin_file_op(const char* trace_name, uint8_t next_step, uint8_t* payload, bool* send)
{
    Link_trace("%s\n", trace_name);
    payload[0] = next_step;
    *send = true;
    if (file_op.running) return FOP_ERR_BUSY;
    Reset_file_op();
    file_op.running = true;
    return FOP_OK;
}

// The handles are closed before the state is overwritten, since their numbers would otherwise be
// lost and the files stay open. entry_pending lies outside file_op and has to be cleared
// separately.
void Reset_file_op()
{
    Close_files();
    file_op = file_op_state{false, -1, -1, "", "", "", "", -1, false, false, false, 0, 0, 0};
    entry_pending = false;
}

void End_file_op(int status)
{
    if (status != FOP_OK) Link_log("ERROR File operation terminated.\n");
    // The deadline is restarted by each incoming step, so it has to be stopped here or it would
    // outlive the operation.
    Cancel_deadline(DEADLINE_FILE_OP);
    if (file_op.running) {
        // A file still being received is incomplete whatever the status: only
        // Store_received_file gives it its name.
        const bool receiving = file_op.write_handle >= 0;
        // The write handle is examined before this call because Close_files sets it to -1, and the
        // file is closed before it is deleted because some systems refuse to delete an open file.
        // After Store_received_file the handle is already -1, so a stored file is left alone.
        Close_files();
        if (receiving && file_op.delete_on_failure) File_delete(file_op.partial);
    }
    Reset_file_op();
    if (status != FOP_OK) ui_effects.message("Operation Failed");
}

// Called at the successful end of every kind of operation; with no file open for writing there is
// nothing to store, and it reports success.
int Store_received_file()
{
    if (!file_op.running || file_op.write_handle < 0) return FOP_OK;
    const int closed = File_close(file_op.write_handle);
    // Cleared even when the close failed, so that Close_files does not close the handle again.
    // End_file_op then no longer sees a file being received, which is why the failure branch below
    // deletes the partial file itself.
    file_op.write_handle = -1;
    if (closed != 0 || File_rename(file_op.partial, file_op.path) != 0) {
        Link_log("ERROR: received file could not be stored as %s\n", file_op.path);
        File_delete(file_op.partial);
        return FOP_ERR_CREATE;
    }
    file_op.delete_on_failure = false;
    // Set last, after the file is closed, because writing to it would change the time again. A
    // time of 0 counts as unknown and is not applied.
    if (file_op.time_on_success && file_op.mtime != 0) File_set_time(file_op.path, file_op.mtime);
    return FOP_OK;
}

void End_file_operation(int status) { End_file_op(status); }

// ---- Client (gateway) ----

int Fop_write_request(task_msg* msg)
{
    bool send = false;
    int st = Begin_file_op("FWRITE_47", FOP_WRITE_START, Payload(msg), &send);
    if (st) return st;
    Msg_set_dst(msg, Controller_dbif());
    // File_op_client has cut the length to 2. The name must travel on to the controller, so the
    // full length is put back.
    Msg_set_len(msg, uint16_t(in_len));
    char name[260];
    if (!Name_at(msg, FOP_HEADER, name, sizeof name)) return FOP_ERR_OPEN;
    char local[260];
    // A colon marks a full path, which is opened as given while only its last part goes to the
    // controller: C:\data\x.bin is sent as x.bin, 6 bytes with the NUL, for a message length of
    // 10. Any other name must be plain and is looked for in the folder.
    if (std::strchr(name, ':')) {
        std::snprintf(local, sizeof local, "%s", name);
        const char* base = name;
        for (const char* c = name; *c; ++c)
            if (*c == '\\' || *c == '/' || *c == ':') base = c + 1;
        if (!Plain_file_name(base)) return FOP_ERR_OPEN;
        const size_t n = std::strlen(base) + 1;
        std::memmove(Payload(msg) + FOP_HEADER, base, n);
        Msg_set_len(msg, uint16_t(FOP_HEADER + n));
        std::snprintf(file_op.remote, sizeof file_op.remote, "%s", base);
    } else {
        if (!Plain_file_name(name) || !In_folder(local, sizeof local, name)) return FOP_ERR_OPEN;
        std::snprintf(file_op.remote, sizeof file_op.remote, "%s", name);
    }
    Link_trace("attempting to open %s\n", local);
    st = Open_for_sending(local);
    if (st) return st;
    Link_trace("open %s \n", local);
    return FOP_OK;
}

// Answers the controller's call for more by filling the same message with the next chunk. A file
// of 1000 bytes goes out as 512 (4 of time, 508 of content) and 492; one of 508 bytes fills its
// first chunk, so an empty second one has to follow to show the end.
int Fop_write_send(task_msg* msg)
{
    Payload(msg)[0] = FOP_WRITE_DATA;
    if (Payload(msg)[1] != FOP_OK) return Payload(msg)[1];
    if (!Running_with(file_op.read_handle >= 0)) return FOP_ERR_STEP;
    const int n = Read_chunk(msg);
    if (n < 0 || n > FOP_CHUNK) {
        ui_effects.message("File Error");
        return FOP_ERR_SEND;
    }
    ++file_op.block;
    Show_block("Writing block");
    Link_trace("bytes read = %d\n", n);
    Set_data_len(msg, n);
    return FOP_OK;
}

// Prepares the temporary file before the request goes out, so a file that cannot be stored here is
// not asked for at all. The name stays in the payload, and File_op_client restores the message
// length afterwards.
int Fop_read_request(task_msg* msg)
{
    bool send = false;
    const int st = Begin_file_op("FREAD_47", FOP_READ_START, Payload(msg), &send);
    if (st) return st;
    Msg_set_dst(msg, Controller_dbif());
    char name[260];
    if (!Name_at(msg, FOP_HEADER, name, sizeof name)) return FOP_ERR_CREATE;
    std::snprintf(file_op.remote, sizeof file_op.remote, "%s", name);
    if (const int refused = Held_file_refusal("FREAD", name, FOP_ERR_CREATE)) return refused;
    return Open_partial(name);
}

int Fop_read_store(task_msg* msg)
{
    const uint8_t step = Payload(msg)[0];
    if (Payload(msg)[1] != FOP_OK) return Payload(msg)[1];
    if (!Running_with(file_op.write_handle >= 0)) return FOP_ERR_STEP;
    const int n = Data_len(msg);
    if (n > FOP_CHUNK) return FOP_ERR_CHUNK;
    // An empty last chunk follows a file that filled its previous chunk exactly. It only marks the
    // end, so it is neither stored nor counted as a block.
    if (!(n == 0 && step == FOP_READ_LAST)) {
        const int st = Store_chunk(msg, n);
        if (st) return st;
        ++file_op.block;
        Show_block("Reading block");
    }
    Msg_set_len(msg, 2);
    // File_op_client sends a reply only when it finds FOP_READ_MORE here, so a chunk below 512
    // bytes asks for nothing further.
    if (n == FOP_CHUNK) Payload(msg)[0] = FOP_READ_MORE;
    return FOP_OK;
}

int Fop_dir_show(task_msg* msg)
{
    const uint8_t step = Payload(msg)[0];
    if (Payload(msg)[1] != FOP_OK) return Payload(msg)[1];
    if (!file_op.running) return FOP_ERR_STEP;
    const int n = Data_len(msg);
    if (n > FOP_CHUNK || !Data_fits(msg, n)) return FOP_ERR_CHUNK;
    Link_log("\nFiles\n");
    const char* s = reinterpret_cast<const char*>(Payload(msg) + FOP_HEADER);
    // The names lie end to end, each with its NUL: "A" and "BC" take 5 bytes, and at goes 0, 2, 5.
    // A name without a NUL inside the n bytes stops the loop, so that Link_log does not read past
    // the data.
    for (int at = 0; at < n;) {
        const size_t len = strnlen(s + at, size_t(n - at));
        if (at + int(len) >= n) break;
        Link_log("%s\n", s + at);
        at += int(len) + 1;
    }
    Link_log("\n");
    Msg_set_len(msg, 2);
    if (step == FOP_DIR_NAMES) Payload(msg)[0] = FOP_DIR_MORE;
    return FOP_OK;
}

bool File_op_client(task_msg* msg)
{
    // Restarted by each message, so the time limit applies to the gap between two steps and not to
    // the whole operation.
    Rearm_deadline(DEADLINE_FILE_OP);
    Msg_set_code(msg, LINK_CODE_FILE_STEP);
    // Taken before the length is cut to 2, because the handlers check names and data against what
    // really arrived.
    in_len = Msg_len(msg);
    uint8_t* p = Payload(msg);
    uint8_t step = in_len >= 2 ? p[0] : 0;
    if (in_len < 2) p[1] = FOP_OK;
    Msg_set_len(msg, 2);
    int status = FOP_OK;
    bool send = false;
    switch (step) {
    case FOP_WRITE_REQUEST:
        status = Fop_write_request(msg);
        send = true;
        break;
    case FOP_WRITE_MORE:
        status = Fop_write_send(msg);
        send = true;
        break;
    case FOP_WRITE_DONE:
        if (p[1] == FOP_OK) SendNextLoadFile();
        status = p[1];
        break;
    case FOP_READ_REQUEST:
        status = Fop_read_request(msg);
        Msg_set_len(msg, uint16_t(in_len));
        send = true;
        break;
    case FOP_READ_DATA:
    case FOP_READ_LAST:
        status = Fop_read_store(msg);
        send = Payload(msg)[0] == FOP_READ_MORE;
        break;
    case FOP_DIR_REQUEST:
    case FOP_DELETE_REQUEST:
    case FOP_RENAME_REQUEST: {
        static const char* const names[] = {"FDIR_47", "FDELETE_47", "FRENAME_47"};
        const int i = step == FOP_DIR_REQUEST ? 0 : step == FOP_DELETE_REQUEST ? 1 : 2;
        // step + 1 turns a request into its start step, so each of these start steps must stay
        // numbered directly after its request. The names are passed on as they came; the
        // controller checks them.
        status = Begin_file_op(names[i], uint8_t(step + 1), p, &send);
        Msg_set_dst(msg, Controller_dbif());
        Msg_set_len(msg, uint16_t(in_len));
        break;
    }
    case FOP_DIR_NAMES:
    case FOP_DIR_LAST:
        status = Fop_dir_show(msg);
        send = step == FOP_DIR_NAMES;
        break;
    case FOP_DELETE_DONE:
    case FOP_RENAME_DONE:
    case FOP_CLIENT_FAILED: status = p[1]; break;
    default:
        status = FOP_ERR_STEP;
        p[0] = FOP_CLIENT_FAILED;
        break;
    }
    // The operation is done only once a received file holds its own name.
    if (status == FOP_OK && Done_step(step)) status = Store_received_file();
    if (status == FOP_OK && Done_step(step)) {
        Link_log("Operation successful\n");
        End_file_op(FOP_OK);
        ui_effects.message("Operation Successful");
        send = false;
    } else if (status != FOP_OK) {
        Link_log("Operation failed   code %d\n", status);
        End_file_op(status);
        p[0] = FOP_SERVER_FAILED;
        send = false;
    }
    if (send) Link_trace("Sent msg %d\n", p[0]);
    return send;
}

// ---- Server (controller) ----

int Fop_write_start(task_msg* msg)
{
    bool send = false;
    const int st = Begin_file_op("FWRITE_START", FOP_WRITE_MORE, Payload(msg), &send);
    if (st) return st;
    char name[260];
    if (!Name_at(msg, FOP_HEADER, name, sizeof name) || !Plain_file_name(name)) return FOP_ERR_CREATE;
    // Asked before anything is created: storing the finished file would put it in the place of the
    // held one.
    if (const int refused = Held_file_refusal("FWRITE", name, FOP_ERR_CREATE)) return refused;
    // Fills the path for the trace. The result can be ignored because Open_partial builds the path
    // again and returns the error when it does not fit.
    In_folder(file_op.path, sizeof file_op.path, name);
    Link_trace("Write file to %s \n", file_op.path);
    const int r = Open_partial(name);
    if (r) return r;
    Link_trace("File created and opened\n");
    return FOP_OK;
}

// Stores a chunk and answers with the call for the next one, or with the done step once a chunk is
// below 512 bytes. A chunk of 0 bytes has nothing to store but still ends the file.
int Fop_write_data(task_msg* msg)
{
    Link_trace("FWRITE_DATA\n");
    Payload(msg)[0] = FOP_WRITE_MORE;
    if (!Running_with(file_op.write_handle >= 0)) return FOP_ERR_STEP;
    const int n = Data_len(msg);
    if (n > FOP_CHUNK) return FOP_ERR_CHUNK;
    if (n > 0) {
        const int st = Store_chunk(msg, n);
        if (st) return st;
        Link_trace("Write %d bytes\n", n);
    }
    if (n < FOP_CHUNK) Payload(msg)[0] = FOP_WRITE_DONE;
    return FOP_OK;
}

// Serves the first chunk, for Fop_read_start, and each later one asked for with FOP_READ_MORE. The
// open handle keeps the place in the file, so chunks go out in order and a lost one cannot be
// asked for again.
int Fop_read_data(task_msg* msg)
{
    if (!Running_with(file_op.read_handle >= 0)) return FOP_ERR_STEP;
    const int n = Read_chunk(msg);
    if (n < 0) return FOP_ERR_READ;
    // A chunk shorter than 512 bytes is the last; an empty one ends a file whose length
    // filled its last chunk exactly.
    Payload(msg)[0] = n < FOP_CHUNK ? FOP_READ_LAST : FOP_READ_DATA;
    Set_data_len(msg, n);
    return FOP_OK;
}

int Fop_read_start(task_msg* msg)
{
    bool send = false;
    const int st = Begin_file_op("FREAD_START", FOP_READ_DATA, Payload(msg), &send);
    if (st) return st;
    char name[260], path[260];
    if (!Name_at(msg, FOP_HEADER, name, sizeof name) || !Plain_file_name(name) ||
        !In_folder(path, sizeof path, name))
        return FOP_ERR_OPEN;
    const int r = Open_for_sending(path);
    if (r) return r;
    // The first chunk itself is the answer to the start step; there is no separate
    // acknowledgement.
    return Fop_read_data(msg);
}

int Fop_dir_list(task_msg* msg)
{
    Link_trace("FDIR_READY\n");
    if (!Running_with(file_op.dir_handle >= 0)) return FOP_ERR_STEP;
    uint8_t* p = Payload(msg);
    p[0] = FOP_DIR_NAMES;
    int at = 0;
    platform::Fs_find_data e{};
    for (;;) {
        if (!Next_entry(&e)) {
            // Reached as well when the last name just fitted in this block, and for a folder
            // without files, which gives a last block of length 0.
            p[0] = FOP_DIR_LAST;
            break;
        }
        const int n = int(std::strlen(e.name)) + 1;
        // The entry has already been taken from the listing, so it is kept for the next block.
        // With 505 bytes used, a 9-character name needs 10 and would reach 515, over the 512
        // allowed.
        if (at + n > FOP_CHUNK) {
            pending_entry = e;
            entry_pending = true;
            break;
        }
        std::memcpy(p + FOP_HEADER + at, e.name, size_t(n));
        at += n;
    }
    Set_data_len(msg, at);
    return FOP_OK;
}

int Fop_dir_start(task_msg* msg)
{
    bool send = false;
    const int st = Begin_file_op("FDIR_START", FOP_DIR_NAMES, Payload(msg), &send);
    if (st) return st;
    char pattern[270];
    std::snprintf(pattern, sizeof pattern, "%s*.*", device_file_dir);
    file_op.dir_handle = platform::Fs_find_first(pattern, &pending_entry);
    if (file_op.dir_handle < 0) return FOP_ERR_OPEN;
    // Fs_find_first has already fetched an entry. Marking it as pending lets Next_entry start with
    // it and not with the second one, and drop it if it is a folder.
    entry_pending = true;
    return Fop_dir_list(msg);
}

// Finished within one message: on success FOP_DELETE_DONE, set by Begin_file_op, goes back as the
// answer and makes File_op_server end the operation at once.
int Fop_delete_start(task_msg* msg)
{
    bool send = false;
    const int st = Begin_file_op("FDELETE_START", FOP_DELETE_DONE, Payload(msg), &send);
    if (st) return st;
    char name[260], path[260];
    if (!Name_at(msg, FOP_HEADER, name, sizeof name)) return FOP_ERR_DELETE;
    Link_trace("Attempting to delete %s\n", name);
    if (!Plain_file_name(name) || !In_folder(path, sizeof path, name)) return FOP_ERR_DELETE;
    if (const int refused = Held_file_refusal("FDELETE", name, FOP_ERR_DELETE)) return refused;
    Link_trace("deleting file %s\n", path);
    return File_delete(path) == 0 ? FOP_OK : FOP_ERR_DELETE;
}

int Fop_rename_start(task_msg* msg)
{
    bool send = false;
    const int st = Begin_file_op("FRENAME_START", FOP_RENAME_DONE, Payload(msg), &send);
    if (st) return st;
    char from[260], to[260];
    // The new name starts right after the NUL of the old one: for OLD.DAT, 7 characters, at offset
    // 4 + 7 + 1 = 12. Name_at checks that each of them ends inside the message.
    if (!Name_at(msg, FOP_HEADER, from, sizeof from) ||
        !Name_at(msg, FOP_HEADER + int(std::strlen(from)) + 1, to, sizeof to))
        return FOP_ERR_RENAME;
    char old_path[260], new_path[260];
    if (!Plain_file_name(from) || !Plain_file_name(to) || !In_folder(old_path, sizeof old_path, from) ||
        !In_folder(new_path, sizeof new_path, to))
        return FOP_ERR_RENAME;
    // Renaming a held file away removes it; renaming onto one replaces it.
    for (const char* name : {from, to})
        if (const int refused = Held_file_refusal("FRENAME", name, FOP_ERR_RENAME)) return refused;
    Link_trace("Attempting to rename %s to %s\n", old_path, new_path);
    platform::Fs_status s{};
    if (File_status(old_path, &s) != 0) return FOP_ERR_RENAME;
    return File_rename(old_path, new_path) == 0 ? FOP_OK : FOP_ERR_RENAME;
}

bool File_op_server(task_msg* msg)
{
    Rearm_deadline(DEADLINE_FILE_OP);
    Msg_set_code(msg, LINK_CODE_FILE_EVENT);
    in_len = Msg_len(msg);
    uint8_t* p = Payload(msg);
    const uint8_t step = in_len >= 2 ? p[0] : 0;
    // Status OK and a length of 2 make a complete answer of step and status. Handlers that send
    // data set a longer length themselves.
    p[1] = FOP_OK;
    Msg_set_len(msg, 2);
    int status = FOP_OK;
    switch (step) {
    case FOP_WRITE_START: status = Fop_write_start(msg); break;
    case FOP_WRITE_DATA: status = Fop_write_data(msg); break;
    case FOP_READ_START: status = Fop_read_start(msg); break;
    case FOP_READ_MORE:
        p[0] = FOP_READ_DATA;
        status = Fop_read_data(msg);
        break;
    case FOP_DIR_START: status = Fop_dir_start(msg); break;
    case FOP_DIR_MORE: status = Fop_dir_list(msg); break;
    case FOP_DELETE_START: status = Fop_delete_start(msg); break;
    case FOP_RENAME_START: status = Fop_rename_start(msg); break;
    default: status = FOP_ERR_STEP; break;
    }
    // The last data completes the received file before the done step says so.
    if (status == FOP_OK && Done_step(p[0])) status = Store_received_file();
    if (status != FOP_OK) {
        Output_printf_at(1, 1, "Operation Failed   code %d\n", status);
        End_file_op(status);
        p[0] = FOP_CLIENT_FAILED;
        return false;
    }
    // The answer lies in msg and not in file_op, so the state can be cleared before the answer
    // leaves, and the next request finds it free.
    if (Done_step(p[0])) {
        Link_log("Operation succesful\n");
        End_file_op(FOP_OK);
    }
    Link_trace("Sent msg %d\n", p[0]);
    return true;
}

// The unit's mode picks the role. True leaves msg with the caller, holding the next message to
// send; after false the buffer has been released here and must not be used again.
bool File_operation_step(task_msg* msg)
{
    const bool send = Is_gateway_mode() ? File_op_client(msg) : File_op_server(msg);
    if (!send) Release_buffer(msg, dbintid);
    return send;
}
