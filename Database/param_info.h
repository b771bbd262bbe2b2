// Questions about parameters that touch no value: limits, class, format and shape, the size of
// a request, the phrase list of an enumerated parameter, the index ranges an argument list
// selects, and a short description of one element. The access trace of the engines lives here
// too (declared in Database/db_trace.h).
//
// Everything is answered from the definition table; index arguments are parsed with the same
// resolution the engines use, so a request that the engines would refuse answers 0 here.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "Database/db_trace.h"

// Text outputs of Db_pinfo (queries 15, 17 to 20) hold at least this many bytes; longer texts
// are cut to fit.
inline constexpr int DB_PINFO_TEXT_SIZE = 33;
// Db_pdesc writes at most 38 characters and a NUL.
inline constexpr int DB_PDESC_SIZE = 39;

// Answers query q about p: for q 1 to 17 p is a PNUM, for 18 and 19 an operation code, for 20
// a status. Further arguments by query: 13, 14 an int n (1 to the dimension count); 15, 18,
// 19, 20 a char* text out; 16 a void** address out; 17 an int n, then a char* text out.
// Answers -1 for an undefined PNUM (query 12: 0), an n outside the parameter's dimensions, or a
// code outside its table (the text then holds "?????", "Db_????", "????" or "??????").
int32_t Db_pinfo(int q, int p, ...);

// The phrase-list id of an enumerated parameter (format BLIST: its list; BLISTS: the n-th id of
// its table, the last one when the table is shorter); 0 for any other or undefined PNUM.
uint16_t Db_choice_list_id(int pnum, int n);

// Bytes a read of `request` (type 0 to 6, optional language nibble) over the index arguments
// would return; 0 for any error (undefined PNUM, bad index, a type that does not fit).
uint32_t Db_request_bytes(int request, int pnum, ...);
// As Db_request_bytes; ap none reads the arguments from `slots` in place (DB_ARG_SLOTS).
uint32_t Db_vrequest_bytes(int request, int pnum, va_list* ap, intptr_t* slots);

// For an ordinary parameter (not board-point indexed, not generic): lo and hi of each
// dimension the arguments select (0 for dimensions it lacks); answers the number of elements,
// 1 for a scalar, 0 on any failure.
int32_t Db_index_ranges(int32_t lo[3], int32_t hi[3], int pnum, ...);
int32_t Db_vindex_ranges(int32_t lo[3], int32_t hi[3], int pnum, va_list* ap, intptr_t* slots);

// Compares three indexes with three stored index bytes, the first most significant: -1, 0, 1.
int Idx_compare(const int32_t index[3], const uint8_t stored[3]);

// Advances current over the ranges lo..hi, last dimension fastest, skipping dimensions whose
// lo is 0. Returns 1 when stepped; 0 when the ranges are exhausted (current is then reset to
// lo).
int Idx_step(int32_t current[3], const int32_t lo[3], const int32_t hi[3]);

// The address of the last element of record pidx; none for an index outside the table.
uint8_t* Db_elem_addr(int pidx);

// Writes a description of element (i1, i2, i3) into out (DB_PDESC_SIZE bytes): the point's
// name for a board-point-indexed parameter, else the name function's text, else the
// parameter's name with each dimension as " NAME:%d". Empty for an undefined PNUM or an index
// outside its dimension.
void Db_pdesc(char* out, int pnum, int i1, int i2, int i3);

// Today's date as month * 10000 + day * 100 + year modulo 100, from the wall clock.
int32_t Today_mmddyy();

// Whether the values of a PNUM are access codes or passwords, never shown in a trace, dump,
// listing or log.
bool Db_value_is_secret(int pnum);
