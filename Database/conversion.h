// The conversion after a load: a database written by an older software version is brought to
// the current meaning of its values once the transfer has unpacked it.
//
// While a transfer of an older version loads, the parameters whose PNUM changed are renamed
// through the context's rename list (and the old point-reference records are marked); once the
// database is unpacked, Db_convert_after_load re-encodes point numbers of the older encodings
// and runs the corrections gated by the sender's version, in the order the versions came.
#pragma once

#include <cstdint>

struct xfer_ctx;

// Adds the pair (old, new) to the context's rename list (ascending old PNUM, at most 100, an
// old PNUM already present ignored); acts on a controller, or when a forwarding record is in use.
void Db_xfer_add_rename(xfer_ctx* ctx, int old_pnum, int new_pnum);
// Builds the rename list (and the marks of old point references) for the context's version.
void Db_xfer_old_renames(xfer_ctx* ctx);
// Brings the values of a just-loaded database of an older version to their current meaning.
// Nothing for a file conversion (forwarding record); on a gateway only the revision texts.
void Db_convert_after_load(xfer_ctx* ctx);

// The level of the upgrade steps within the running version that a start has applied to its
// image; every start of this build leaves it in dbsy_upgrade_counter.
inline constexpr int32_t DB_UPGRADE_LEVEL = 4;
// Runs the upgrade steps within the running version that an image started by an earlier build
// has not had (its dbsy_upgrade_counter, stored_level, below the step's level).
void Db_upgrade_within_version(int32_t stored_level);

// Re-encodes a point number of point type `type` from the encoding used before version 2020;
// a number that does not decode becomes 0. Types outside 0-255 give 0.
void Bp_convert_old_number(int type, uint16_t* number);
// Raises a point number of the range 11011-18999 by 16000 (the layout before version 1030);
// counts a change of pnum when it did. Other numbers stay.
void Bp_shift_old_number(int pnum, uint16_t* number);

// Set when a conversion asks for the database to be sent whole to the partner unit.
extern uint8_t force_update_db;

// Points whose upgrade of the miscellaneous relay outputs failed during the last conversion of a
// stored image; the user-interface task reports the count once it has started.
extern int32_t miso_ro_upgrade_errors;
