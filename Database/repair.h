// Keeping the stored image consistent: the FIX pass over stored values, the full and partial
// clear, the request of a staged load, the realignment of the per-parameter arrays after the
// parameter order changed, change tracking, and the closing steps of every database start.
#pragma once

#include <cstdint>

// The source version of the database a transfer unpacked last; the running version until the
// conversion after a load sets it. Read by the formula conversion.
extern int32_t xfer_source_version;

// Repairs every stored element that lies outside its limits and is not its default; defaults
// every kind-R record. Returns 0 when nothing needed repair, 6 (VAL) when a record was repaired,
// with a summary (at most 35 characters) in message (IMG_MSG_SIZE bytes; none: no summary).
int Db_fix_values(char* message);

// Rebuilds the image with default values. all: every record (kind R included); otherwise kind-R
// records keep their values. After the start (ok_to_access_db) kind-H records are kept. A
// reason becomes the boot message (the previous one moves on). Cannot fail.
void Db_clear(int all, const char* reason);

// Accepts a remote clear request from the unit at `source` on the controller network
// (1 to 255, this unit's own controller included): clears without kind-R records and logs
// "DB cleared (via 38 at addr %d)". Any other source is refused (0 returned, logged, nothing
// cleared). Returns 1 when cleared.
int Db_clear_remote(int source);

// With a backup area and 1 to 250 staged blocks: marks the image for a staged load at the next
// start and returns true; otherwise sets both block counts to 0 and returns false.
bool Db_check_staged_load();

// Realigns the per-parameter arrays (one dimension, PARAM) from the stored record order to the
// running one. Records whose kind letter occurs in skip, and the parm_ arrays, stay.
void Db_remap_param_arrays(const char* skip);

// Starts change tracking for global records and stops it for the others.
void Db_init_change_tracking();

// The closing steps of every database start: formulas, points, output boards, node counts,
// device library, history.
void Db_finish_start();

// Converts calculated-point formulas of older versions (at most once per run, only while
// cal_formula_version is below 4).
void Cal_convert_formulas();
// The current code of a refrigerant coded by the table before the formula version 1 (also
// used for the racks' refrigerant of databases before version 1060); codes beyond it stay.
uint8_t Refrigerant_new_code(uint8_t old_code);
// Writes the value of each calculated point into its board point, unless overridden.
void Cal_write_point_values();
// Re-validates every logged data point and deletes the invalid ones.
void Hist_check_ldps();

// Test access: forget that the formulas were converted in this run.
void Cal_reset_run_flag();
