// The database upload from a controller to a gateway ("quick upload").
//
// Every parameter record carries the release level at which it last changed (quik_prl) and a
// change counter since the last upload (quik_prc). At each accepted connect the controller
// raises its release level (quik_rl_38), stamps the records that changed with it and sends
// the first block: its release-level record, the snapshot name, its processor type, the
// gateway's slot and its clock. The gateway picks the local snapshot whose trailer matches the
// controller's database, loads it as the base and answers with that snapshot's release level;
// the controller then packs every local record and every global record changed above that
// level into 528-byte blocks at once and sends them one per acknowledgement. The gateway
// writes a new snapshot after the final block so the next upload starts from there.
//
// The gateway keeps a copy of its database from the first block on: a load that fails or is
// abandoned before the final block puts it back, so a broken upload never leaves a half-loaded
// database behind.
#pragma once

#include <cstdint>

struct task_msg;

inline constexpr int FIRST_BLOCK_SIZE = 39;
// Offsets in the first block.
inline constexpr int FIRST_BLOCK_NAME = 16, FIRST_BLOCK_CPU = 25, FIRST_BLOCK_SLOT = 26,
              FIRST_BLOCK_CLOCK = 27;
inline constexpr int FIRST_BLOCK_NAME_SIZE = 9;
inline constexpr int FIRST_BLOCK_CLOCK_SIZE = 12;
// The transfer selection written in payload byte 1 of the first data block.
inline constexpr uint8_t UPLOAD_SELECTION = 3;
// The gateway's "number of the last block" before block 2 and after a reset.
inline constexpr uint8_t LAST_BLOCK_PROVISIONAL = 100;
// Status of a block that is not the next one.
inline constexpr int32_t STATUS_OUT_OF_ORDER = 999999;
// Load criteria of the upload and the lists (changed marks counted).
inline constexpr int LOAD_CRITERIA_LIST = 4;
// Status of data that ended without the final mark.
inline constexpr int32_t STATUS_NO_END_MARK = 16;

// The gateway's load state, shared by the database upload and the LOCAL_TO_47 lists.
struct gateway_load_state {
    uint8_t last_loaded;   // last block loaded, 0 after a reset
    uint8_t last_block;    // number of the last block (100 until known, 255 after a reset)
    uint8_t cpu_type;      // the controller's processor-type byte from block 1
    uint8_t error;         // LOCAL_TO_47: an error answered, 254 from then on
    uint8_t percent;       // the last percent reported
};
extern gateway_load_state gw_load;

// Controller, on an accepted connect: the release-level bookkeeping (reset at 65535, else the
// level raised and the changed records stamped), the upload statistics, and the first block
// (822, block 1) built into msg for the gateway `unit` on `port` in `slot` (1-3).
void Build_first_block(task_msg* msg, int unit, int port, int slot);
// Controller: 823 from the slot of the active upload. True: release the buffer.
bool Upload_block_request(task_msg* msg);
// Gateway: 822. True: release the buffer.
bool Load_database_block(task_msg* msg);
// Gateway: after the final block: snapshot, tasks, supervision, menus, device files.
void Finish_database_load();
// Key callback of the device-file error box: closes the box.
uint8_t Ack_device_file_box(uint8_t key);
// Gateway: 259 / 260 (the controller was reset or cleared): the database start-up again and a
// new connect request. True: release the buffer.
bool Reupload_after_restart(task_msg* msg);
// Gateway: puts back the database kept at block 1 when a load is under way (the connection
// ended or the load failed before its final block). True when something was put back.
bool Abandon_database_load();

// Controller, on the acknowledgement of the block in flight: drops it, sends the next block of
// the queue and expects its acknowledgement.
void Send_next_block();

// Keeps a copy of the database (image and working area) until it is dropped or put back;
// a second call replaces the copy.
void Keep_database_copy();
// Puts the kept copy back and forgets it; false when none was kept.
bool Restore_database_copy();
void Drop_database_copy();

struct xfer_ctx;
// Unpacks one received block of len bytes (at most 528) through ctx, whose buffer is
// `buffer`; the last block is flushed, and data that end without the final mark give 16.
// Returns 0 (more to come), 1 (finished) or a status.
int32_t Unpack_link_block(xfer_ctx* ctx, uint8_t* buffer, const uint8_t* data, int len, bool last);
