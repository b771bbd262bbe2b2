// The converters of the access engines: one function per pair of request type and storage type.
//
// The read matrix is indexed [storage][request], the write matrix [request][storage]. Each cell
// works on one element described by a db_conv_args record: it converts between the caller's
// buffer and the stored element (fixed-point tenths, half-away-from-zero rounding, range checks,
// truncation to the stored width, text and raw copies), checks a write against the limits,
// detects a change and runs the parameter's read hook, change hook, name function or default
// function. The definition record of args->pidx supplies the element size, data format,
// dimensions and callbacks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Database/engine_types.h"
#include "Database/pdef.h"

// Data format of texts that follow their element's default display name while empty.
inline constexpr uint8_t DB_FORMAT_NAME = 46;

// Read cells: fill the request-typed buffer element at args->position from the stored element
// args->element. Return AOK, TYPE (value does not fit, or a pair that converts nothing: the
// buffer then holds the default) or the read hook's refusal.
extern const db_converter db_read_matrix[DB_TYPE_COUNT][DB_TYPE_COUNT];
// Write cells: store the buffer element at args->position into stored element args->element.
// Return AOK, VAL (outside the limits and not the default: nothing stored), TYPE (a pair that
// converts nothing: nothing stored) or the change hook's refusal (old value restored). With
// args->collect set they save the old value in args->ctx->old, set args->ctx->value, the
// record's flag (unless it is 2) and args->changed, and run the change hook.
extern const db_converter db_write_matrix[DB_TYPE_COUNT][DB_TYPE_COUNT];

// Name and default functions attached at run time, by record index; none means the definition
// table's own function stands. Tests attach theirs here, as does the hooks subsystem while its
// functions are attached one by one.
extern param_name_func db_name_func_override[PARAM_COUNT];
extern param_default_func db_default_func_override[PARAM_COUNT];

// The name function of record pidx (override first), none for an index outside the table.
param_name_func Db_name_func(int pidx);
// The default function of record pidx (override first), none for an index outside the table.
param_default_func Db_default_func(int pidx);

// Converts the stored numeric element at `element` (storage type and element size of its
// record) into out as the numeric request type, as a read cell does for an element without
// read hook. False when the value does not fit the request (out then holds 0).
bool Db_read_stored_number(uint8_t storage, uint8_t esize, const uint8_t* element, uint8_t request,
                           void* out);

// A float written to an element of the storage type, in storage units as the write stores it:
// tenths for float storage, whole units otherwise, half away from zero (0.25 -> 3 tenths).
// False for a value that is not a number or lies far outside every limit.
bool Db_float_to_stored(float x, uint8_t storage, int64_t* v);

// The number a numeric write converter would store for the input at a->position under request
// type `request` into a numeric storage type, in storage units: false when it would refuse the
// input (unreadable, outside the limits, not of the data format), and for text requests.
bool Db_numeric_input(const db_conv_args* a, uint8_t request, uint8_t storage, int64_t* v);

// Rounds stored tenths to whole units, half away from zero (235 -> 24, -235 -> -24).
int64_t Db_round_tenths(int64_t tenths);

// The 1-based indexes of linear element `element` of record pidx in its dimensions, first
// dimension first; 0 for dimensions the record does not have. All zero for a bad pidx.
void Db_element_indexes(int pidx, uint32_t element, int32_t idx[3]);

// The linear element of record r at the 1-based indexes idx, the inverse of Db_element_indexes:
// an index of 0 counts as the first of its dimension (the boot records keep 0 for a dimension of
// one element); -1 when an index lies outside its dimension.
int64_t Db_element_at(const pdef_rec& r, const int32_t idx[3]);

// The point-reference element that owns board-point slot `slot` (1-based) of a point class
// (0 analog, 1 digital, 2 object control), from the boot records: returns its PNUM and fills
// idx with its 1-based indexes (0 where it has none). Returns 0 (idx all 0) for a free slot, a
// class outside 0 to 2 or a slot outside the class.
int Db_slot_owner(int point_class, int slot, int32_t idx[3]);

// The boot records of each point class (0 analog, 1 digital, 2 object control): the PNUMs of
// the owner's PNUM table and of its three index tables, each indexed by slot.
extern const uint16_t db_boot_records[3][4];

// Writes the default display name of element `element` of record pidx into out: at most
// out_size - 1 characters and a NUL. Over the dimensions ANLG, DIGI and OCTL the name owner is
// the point-reference element that holds the slot; otherwise the parameter itself. The owner's
// name function runs with size 15 in `language`, entry 0 of its dimension list holding `op`;
// an owner without one (or without a record) gives "?". Nothing is written when out_size is 0.
void Db_default_display_name(int pidx, uint32_t element, uint8_t language, uint8_t op, char* out,
                             size_t out_size);

// Runs the name function of record pidx for the element at the 1-based indexes idx (entry 0 of
// its dimension list holding op) in `language`, with at most `size` characters (below the
// callback record's 72 bytes). The function writes into a scratch buffer of our own, so a
// narrow output cannot overflow; out gets at most out_size - 1 characters and a NUL. Returns
// false, writing nothing, when the record has no name function.
bool Db_run_name_func(int pidx, const int32_t idx[3], uint8_t op, int size, uint8_t language, char* out,
                      size_t out_size);
