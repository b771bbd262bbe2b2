// The parameter transfer stream: whole databases and lists of parameters as a compact,
// self-describing byte stream cut into fixed-size blocks.
//
// A transfer is a 13-byte header, parameter records and the end mark 0x00 0x00, all numbers
// big-endian. Each record carries its PNUM (as a difference or absolute), a storage class, its
// shape (or a reference into a 12-entry most-recently-used shape cache) and its values, coded
// with widths, runs and escapes (codes 0x79 to 0x7F). The sender fills blocks of a given length
// (528 on the link and in the start-up files, 1000 in snapshots); the receiver decodes block by
// block, keeping the undecoded tail of a block (at most 15 bytes) in front of the next one.
// What the receiver does with each decoded record is the loader's business (Database/load.h).
#pragma once

#include <cstdint>

#include "Database/catalogue/catalogue.h"
#include "Database/pnum.h"

inline constexpr int XFER_HEADER_SIZE = 13;
inline constexpr int XFER_FORMAT = 2;
inline constexpr int XFER_MIN_BLOCK = 55;
// The receiver's buffer has this many bytes of room before its start (the carried tail), the
// sender's this many bytes after the block length (a code and its value bytes go together).
inline constexpr int XFER_CARRY = 15;
inline constexpr int XFER_SLACK = 15;
inline constexpr int XFER_LINK_BLOCK = 528;
inline constexpr int XFER_FILE_BLOCK = 1000;
inline constexpr int XFER_MAX_RENAMES = 100;
inline constexpr int XFER_SHAPES = 12;
inline constexpr int XFER_ELEMENT_MAX = 70;
// Most elements a received record may announce; anything larger is a malformed stream.
inline constexpr uint32_t XFER_MAX_ELEMENTS = 1u << 24;
// The extended software version this software writes into its headers.
inline constexpr int32_t XFER_SOFTWARE_VERSION = 2077;

// Selection kinds of the sender.
enum : int {
    XFER_KIND_IMAGE = 0,    // the stored image in its own layout (argument: its version_info)
    XFER_KIND_DATABASE = 1, // every record whose kind letter is not R or V
    XFER_KIND_ALL = 2,      // every record
    XFER_KIND_CHANGES = 3,  // scope I, and scope G above a release level (argument: int32_t)
    XFER_KIND_LIST = 4,     // a PNUM list (argument: uint16_t count, then the PNUMs)
    XFER_KIND_FORWARD = 5,  // records handed in through a forwarding record
};

// States of a transfer context.
enum : int32_t {
    XFER_ST_VALUES = 10,
    XFER_ST_RECORD = 11,
    XFER_ST_DETAIL = 12,
    XFER_ST_HEADER = 13,
    XFER_ST_END = 14,
};

// Answers of Db_save and Db_load besides the statuses.
enum : int {
    XFER_BLOCK = 0,      // a full block is ready (save) or the block is used up (load)
    XFER_FINISHED = 1,   // the last block is ready (save) or the end mark was reached (load)
    XFER_FORWARDED = 99, // the header or one record passed through the forwarding record
};

// One decoded record handed between a receiver and a sender (file conversion).
struct xfer_record {
    uint16_t pnum;
    uint16_t counts[3];   // first dimension first; 0 beyond dim_count
    uint8_t storage;      // 0, 2, 4, 5 or 6
    uint8_t esize;
    uint8_t dim_count;
    uint8_t* values;      // element bytes, in the machine's order
    uint32_t capacity;    // bytes at values
};

// The transfer context, owned by the caller for the whole transfer (one per direction).
struct xfer_ctx {
    uint8_t* buffer;            // the block buffer
    int32_t block_length;
    int32_t cursor;             // sending: next record source (record, list entry, stored record)
    int32_t threshold;          // kind 3
    int32_t record_count;
    int32_t records_left;
    int32_t last_block_length;
    int32_t state;
    int32_t limit;
    int32_t position;
    int32_t pnum;               // sending: previous PNUM; receiving: the target (0 skipped)
    int32_t pidx;               // definition index of pnum, -1 when none
    int32_t received_pnum;      // receiving: the PNUM as carried by the stream
    int32_t kind;
    int32_t criteria;           // receiving; 255 while sending
    int32_t version;
    int32_t ext_version;
    uint32_t value_offset;      // bytes of the current record's values done (element index)
    int32_t shape_countdown;
    int32_t shape_mismatch;
    uint8_t selection[PARAM_COUNT];  // 0 not selected, 1 selected, 2 kept
    uint16_t renames[XFER_MAX_RENAMES + 1][2];  // (old, new) sorted by old, ended by 0
    int32_t rename_count;
    int32_t recv_counts[3];     // first dimension first
    int32_t own_counts[3];
    int32_t limits[3];
    int32_t cur_idx[3];
    uint32_t elements_left;
    int32_t dim_count;
    int32_t esize;
    int32_t storage;
    uint32_t run_count;
    uint32_t elem_run_count;
    int32_t prev_value;
    int32_t width;
    int32_t elem_bytes_left;
    int32_t elem_pos;
    uint8_t prev_elem[XFER_ELEMENT_MAX];
    const void* raw_layout;
    int32_t shape_count;
    uint16_t shapes[XFER_SHAPES][3];
    xfer_record* forward;
    // Further working state of the coder.
    const uint16_t* list;       // kind 4: the PNUM list
    int32_t prev_elem_size;     // bytes of prev_elem in use, 0 when none
    int32_t record_class;       // 0 to 3 of the current record
    int32_t detail_step;        // receiving: where in the detail part
    int32_t elem_size_part;     // receiving: class 3 size values still to read
    uint8_t elem[XFER_ELEMENT_MAX];  // receiving: the element being assembled
    uint8_t* src;               // sending: the current record's first element
    int32_t renamed;            // receiving: the record arrived through the rename table
    int32_t restore_n;          // image restore: the record number
    uint32_t restore_ptr;       // image restore: next free byte of the value area
    uint8_t header[XFER_HEADER_SIZE];
    // Receiving: bytes of the buffer that hold data. Full blocks leave it at the block length;
    // the caller lowers it for a short last block, and Db_load_flush sets 0.
    int32_t data_end;
};

// Prepares a sending context over buffer (block_length + XFER_SLACK bytes). argument: kind 0
// the stored image's version_info, kind 3 an int32_t threshold, kind 4 the PNUM list, kind 5
// the forwarding record. Returns AOK, BUFLEN (block length below 55), LSTLEN (kind 4 count 0
// or 0xFFFF), PNUM (the list names an undefined PNUM), LSTORD (list not strictly ascending),
// CRITER (kind outside 0 to 5) or LDFMT (kind 0: the stored self-description is implausible).
int Db_prepare_to_save(xfer_ctx* ctx, uint8_t* buffer, int32_t block_length, int kind,
                       const void* argument);

// Encodes the next block. 0: a full block (block_length bytes) is in the buffer; 1: the last
// block is in the buffer, its length in last_block_length; 99 (kind 5): the header or one
// record has been taken. Any other answer is a status.
int Db_save(xfer_ctx* ctx);

// Prepares a receiving context over buffer, which must have XFER_CARRY bytes of room before
// it. Returns AOK, BUFLEN (block length below 55) or CRITER (criteria outside 0 to 5).
int Db_prepare_to_load(xfer_ctx* ctx, uint8_t* buffer, int32_t block_length, int criteria);

// Decodes the block in the buffer. 0: the block is used up (put the next one in and call
// again; after the last block call once more, the flush); 1: the end mark was reached and the
// load is finished; 99: with a forwarding record, the header or a record is ready in it;
// LDFMT: the header or a record is malformed (on a bad header nothing has been applied).
int Db_load(xfer_ctx* ctx);

// The final call after the last block: decodes only the carried tail, so that an end mark in
// the last 15 bytes completes the load; a stream that ends without one answers LDFMT.
int Db_load_flush(xfer_ctx* ctx);

// The rename table of a context: the new PNUM of an old one (0 dropped), or -1 when the
// table does not have it.
int Xfer_renamed(const xfer_ctx* ctx, int pnum);
