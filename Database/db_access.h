// Reading and writing parameters by number and 1-based indexes.
//
// Every subsystem names a parameter by its PNUM (Database/pnum.h) followed by one index per
// dimension. Reads return the value (status in last_get_err) or a status; writes return a
// status and leave the stored value unchanged on failure.
#pragma once

#include <cstdint>

#include "Database/pnum.h"

// Access statuses (db_status).
enum db_status_code : int {
    AOK = 0,
    AOKDON = 1,
    PNUM = 2,
    DIM = 3,
    OFFS = 4,
    TYPE = 5,
    VAL = 6,
};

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
