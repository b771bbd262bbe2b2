// Loading transferred parameters: what a receiver of the transfer stream does with each
// decoded record.
//
// The load criteria (0 to 5) choose which records are applied, what is defaulted before the
// first record and what runs after the end mark. Each record is renamed through the context's
// rename table, matched against the running definition table and fitted value by value (type
// changes, limits, changed shapes); a forwarding record instead takes the record as received.
// Criteria 5 rebuilds a whole stored image in the sender's layout. Changed marks (one per
// definition record) tell which values may differ from the sender's; change counting turns
// them into `quik_prc` counts.
#pragma once

#include <cstdint>

#include "Database/transfer.h"

// Bytes of the shared scratch area `temp_buf` (one decoded record of the largest
// parameter, or 3100 record sizes).
inline constexpr uint32_t TEMP_BUF_SIZE = 327680;
extern uint8_t temp_buf[TEMP_BUF_SIZE];

// Converts the stream stored in an open file (handle of the file layer, positioned at the
// first block) into one stream in out, keeping what criteria select. length: in, the size of
// out; out, the stream length (0 on failure). Returns AOK, BUFLEN (out too small), LDFMT (the
// file ends before the end mark, or a malformed stream), CRITER or another transfer status.
int Db_xfer_file(int file, uint8_t* out, int32_t* length, int criteria);

// An image restored from "WIN38.RAM" (criteria 5) carries the values of the records that its
// own layout kept outside the image but the running definition keeps in it as settings (kinds
// C, P, K: working values when the image was written); the stream holds them all the same. The
// conversion's unpack of that image (criteria 0) fits them by PNUM, as a transfer load does,
// before the derived values are rebuilt, and says how many. Forgets the carried values: the
// start-up check calls it for every outcome but the conversion, and after it.
void Db_drop_carried_records();

// The changed mark of record pidx (0 for an index outside the table).
int Db_load_changed(int pidx);

// Used by the transfer decoder (Database/transfer.cpp); not for other callers.
// After an accepted header: sets up the load by its criteria. AOK or LDFMT.
int Load_start(xfer_ctx* ctx);
// After a record's detail: chooses its target (ctx->pnum 0 when skipped). AOK or LDFMT.
int Load_begin_record(xfer_ctx* ctx);
// One received element: a numeric value, or for class 3 the element bytes (ctx->elem).
// AOK or LDFMT.
int Load_value(xfer_ctx* ctx, int32_t value);
// After the last element of a record. AOK or LDFMT.
int Load_end_record(xfer_ctx* ctx);
// At the end mark.
void Load_finish(xfer_ctx* ctx);
