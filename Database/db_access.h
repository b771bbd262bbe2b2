// Reading and writing parameters by number and 1-based indexes.
//
// Every subsystem names a parameter by its PNUM (Database/pnum.h) followed by one index per
// dimension. Reads return the value (status in last_get_err) or a status; writes return a
// status and leave the stored value unchanged on failure.
#pragma once

#include <cstdint>

#include "Database/pnum.h"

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

// Status of the most recent read.
extern int last_get_err;

int32_t Db_getval(uint16_t pnum, ...);
float Db_getfval(uint16_t pnum, ...);
int Db_geti(int32_t* out, uint16_t pnum, ...);
int Db_gets(char* out, uint16_t pnum, ...);

int Db_putval(int32_t value, uint16_t pnum, ...);
int Gl_putval(int32_t value, uint16_t pnum, ...);
int Db_puti(const int32_t* in, uint16_t pnum, ...);
int Db_puts(const char* in, uint16_t pnum, ...);
