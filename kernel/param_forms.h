// The statuses of a parameter access and the forms of its index arguments.
//
// The database's access functions (Database/db_access.h) and the kernel's table of them
// (kernel/params.h) share these, so the kernel, which lies below the database, names the same
// statuses and forms without including the database.
#pragma once

// Access statuses (db_status): 0 success, otherwise the reason an access failed. A change hook
// may return any other non-zero code, which then becomes the status of the write.
//
// The statuses live in namespace db because one of them, FILE, is also the C library's stream
// type; every other name is brought into the global namespace as well, so code writes AOK or
// VAL but db::FILE.
namespace db {
enum db_status_code : int {
    AOK = 0,      // success
    AOKDON = 1,
    PNUM = 2,     // the PNUM has no definition record
    DIM = 3,      // an index lies outside its dimension, or a range is empty or reversed
    OFFS = 4,
    TYPE = 5,     // request type or language out of range, or a type pair that converts nothing
    VAL = 6,      // a written value lies outside the limits and is not the default
    BYTES = 7,
    BPCNFG = 8,   // the board point is allocated but has no board address
    BPALLO = 9,   // the board point is not allocated, or no free slot is left
    BPPNUM = 10,  // a board-point-indexed access names a point type or reference that does not fit
    GLPUT = 11,   // a global operation tried to allocate or free a board-point slot
    BUFLEN = 12,
    LSTLEN = 13,
    LSTORD = 14,
    FILE = 15,    // a file step of the start-up check failed
    LDFMT = 16,
    CRITER = 17,
};
}  // namespace db

using db::db_status_code;
using db::AOK;
using db::AOKDON;
using db::PNUM;
using db::DIM;
using db::OFFS;
using db::TYPE;
using db::VAL;
using db::BYTES;
using db::BPCNFG;
using db::BPALLO;
using db::BPPNUM;
using db::GLPUT;
using db::BUFLEN;
using db::LSTLEN;
using db::LSTORD;
using db::LDFMT;
using db::CRITER;

// Index argument forms. An index argument is a 1-based index or one of these; DIMLIST,
// DIMLIST_OVERRIDE and BPLIST are followed by a pointer. Board-point-indexed parameters take a
// first argument that is a point type (0 to 22), a point-reference PNUM, BPINDEX, BPLIST or
// BPILIST.
inline constexpr int ALL = 0xFFFF;              // every element of the dimension
inline constexpr int RANGE = 0xFFFE;            // first, last (1-based, inclusive)
inline constexpr int BPINDEX = 0xFFFC;          // one board-point index, ALL, or RANGE first, last
inline constexpr int BPLIST = 0xFFFB;           // pointer to a count byte and that many index bytes
inline constexpr int BPILIST = 0xFFFA;          // a count n, then n board-point indexes
inline constexpr int DIMLIST = 0xFFF9;          // pointer to a dimension_list: all indexes from it
inline constexpr int DIMLIST_OVERRIDE = 0xFFF8; // as DIMLIST, then an item number for the last one

// True for a form followed by a pointer: an index that arrives from outside the program (a link
// message) may never take one of these.
inline constexpr bool Is_pointer_form(int arg) { return arg == BPLIST || arg == DIMLIST || arg == DIMLIST_OVERRIDE; }

// True when one of the first n indexes of a received request or record names such a form.
inline constexpr bool Any_pointer_form(const unsigned short* ix, int n)
{
    for (int i = 0; i < n; ++i)
        if (Is_pointer_form(ix[i])) return true;
    return false;
}
