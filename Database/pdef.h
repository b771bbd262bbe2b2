// The parameter definition table and the small tables that travel with it.
//
// Every parameter is a typed array of zero to three dimensions, named by its PNUM (1000 to 9899)
// and described by one record of `pdef`, in ascending PNUM order; its record index (pidx) is its
// position there. `pnum_index_table` turns a PNUM into its record index in one step. The table,
// its name pool, the dimension table and the two value areas the records point into are
// generated from the parameter catalogue (Database/catalogue/) by tools/gen_catalogue.py; the
// status names and the operation table of the access engine are fixed tables of pdef.cpp.
// Nothing here changes at run time except the values inside the value areas.
#pragma once

#include <cstdint>

#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/pnum.h"

inline constexpr uint16_t PNUM_FIRST = 1000;
inline constexpr uint16_t PNUM_LAST = 9899;

// Storage type of a record and request type of an access.
enum db_type_code : uint8_t {
    DB_BYTE = 0,   // 8-bit unsigned
    DB_WORD = 1,   // 16-bit unsigned
    DB_FLOAT = 2,  // tenths: 16-bit signed (element size 2) or 32-bit signed (size 4)
    DB_SWORD = 3,  // 16-bit signed
    DB_LONG = 4,   // 32-bit signed
    DB_TEXT = 5,   // NUL-terminated text of at most element size - 1 characters
    DB_RAW = 6,    // element size bytes
};
inline constexpr int DB_TYPE_COUNT = 7;

// Bytes one element of each request type takes in a caller's buffer (text and raw: per byte).
extern const uint8_t db_request_width[DB_TYPE_COUNT];

// The callback record handed to change hooks, the read hook, name functions and default
// functions; it belongs to the converters of the access engine.
struct param_change_ctx;

// Runs after a write stored an element; 0 accepts, any other status restores the old value.
using param_change_hook = int (*)(param_change_ctx* ctx);
// Runs after a read fetched an element; 0 accepts the value it leaves in the record.
using param_read_hook = int (*)(param_change_ctx* ctx);
// Writes the default display name of one element.
using param_name_func = void (*)(param_change_ctx* ctx);
// Computes the default of one element in place.
using param_default_func = void (*)(param_change_ctx* ctx);

// Object classes of the board-point addressing; OBJ_NONE for an ordinary parameter.
enum : uint8_t {
    OBJ_POINT_REF = 0,     // each element holds a board-point index
    OBJ_BP_INDEX_LIST = 1, // a point type's table of board-point indexes by address
    OBJ_BP_INDEXED = 2,    // one element per board point (dimension ANLG, DIGI or OCTL)
    OBJ_NONE = 0xFF,
};
// Point classes (and "any point type").
enum : uint8_t {
    PCLASS_ANALOG = 0,
    PCLASS_DIGITAL = 1,
    PCLASS_OBJECT = 2,
    PCLASS_NONE = 0xFF,
    PTYPE_ANY = 0xFF,
};

// The definition record of one parameter.
struct pdef_rec {
    uint16_t pnum;
    uint16_t name;                    // offset of the name in `pdef_names`
    uint8_t* value;                   // first element in its value area
    param_change_hook change_hook;    // or none
    param_read_hook read_hook;        // or none
    param_name_func name_func;        // or none
    param_default_func default_func;  // or none
    // Enumerated parameters (BLIST, BLISTS): the phrase list or the 0-ended table of list ids;
    // raw parameters: their field layout. None otherwise.
    const void* choice_list;
    int32_t min;                      // limits and default in storage units (floats in tenths;
    int32_t max;                      // text and raw: per byte, default the fill byte)
    int32_t dflt;
    char cls[2];                      // kind letter (C P V K H R), scope letter (G L B I)
    uint8_t format;                   // data format 0 to 50
    uint8_t storage;                  // db_type_code
    uint8_t obj_class;                // OBJ_*
    uint8_t point_type;               // 0 to 22 or PTYPE_ANY
    uint8_t point_class;              // PCLASS_*
    uint8_t esize;                    // bytes per element
    uint8_t dim_count;                // 0 to 3
    uint8_t dim_ids[3];               // first dimension first; 0 (NONE) beyond dim_count
};

// One dimension: its element count, the designator prefix of object names and its name.
struct dim_rec {
    uint16_t count;
    char prefix[3];
    char name[7];
};

extern const pdef_rec pdef[PARAM_COUNT];
// NUL-terminated names of all parameters, in record order.
extern const char pdef_names[];
extern const dim_rec dim_table[DIM_TABLE_SIZE];
// Indexed by PNUM - PNUM_FIRST: the record index of a defined PNUM; for a gap
// -(1 + the record index of the next higher defined PNUM).
extern const int16_t pnum_index_table[PNUM_LAST - PNUM_FIRST + 1];

// The stored image (header, then the values of every parameter not of kind R) and the working
// area of the kind-R parameters. Each numeric array starts at a multiple of its element size.
extern uint8_t db_image[DB_IMAGE_HEADER_SIZE + DB_VALUE_AREA_SIZE];
extern uint8_t db_work_area[DB_WORK_AREA_SIZE];

// The record index of a PNUM. Below 1000: -1; above 9899: -(PARAM_COUNT + 1); otherwise the
// `pnum_index_table` entry. A negative result r means no such parameter; -r - 1 is then the
// index of the next defined record (PARAM_COUNT when there is none).
inline int Db_pidx(int pnum)
{
    if (pnum < PNUM_FIRST) return -1;
    if (pnum > PNUM_LAST) return -(PARAM_COUNT + 1);
    return pnum_index_table[pnum - PNUM_FIRST];
}

// The first element of a parameter's values in its value area; none for an undefined PNUM.
uint8_t* Param_values(int pnum);

// The name of record pidx, or "" for an index outside the table.
const char* Pdef_name(int pidx);

// Elements of record pidx (the product of its dimension counts; 1 for a scalar), 0 for an
// index outside the table.
uint32_t Pdef_element_count(int pidx);
// The linear (storage-order) element of record r at the 1-based indexes idx (one per dimension
// of the record; the rest are not read), or -1 when one lies outside its dimension; then
// *bad_dim (when given) is that dimension's position (0..2).
int32_t Pdef_element_at(const pdef_rec& r, const int idx[3], int* bad_dim = nullptr);

// The name that listings print for an access status: "AOK" to "CRITER", "??????" otherwise.
const char* Db_status_name(int status);
// What an access status means, in words (no trailing stop); null for AOK and the statuses
// that no access of a user meets.
const char* Db_status_meaning(int status);

// Operation codes of the access engine, indexing `db_op_table`.
enum db_op_code : uint8_t {
    OP_DB_GET, OP_DB_GETB, OP_DB_GETW, OP_DB_GETF, OP_DB_GETT, OP_DB_GETI, OP_DB_GETS,
    OP_DB_GETA, OP_DB_GETS_IN_LANG, OP_DB_AGETB, OP_DB_AGETF, OP_DB_AGETI, OP_DB_CGETB,
    OP_DB_CGETF, OP_DB_CGETI, OP_DB_GETVAL, OP_DB_GETFVAL, OP_DB_GETBP,
    OP_DB_PUT, OP_DB_PUTB, OP_DB_PUTW, OP_DB_PUTF, OP_DB_PUTT, OP_DB_PUTI, OP_DB_PUTS,
    OP_DB_PUTA, OP_DB_PUTVAL, OP_DB_PUTFVAL, OP_DB_FORCEVAL, OP_DB_PUTDEFAULT,
    OP_GL_HBPUT, OP_GL_PUT, OP_GL_PUTB, OP_GL_PUTW, OP_GL_PUTF, OP_GL_PUTT, OP_GL_PUTI,
    OP_GL_PUTS, OP_GL_PUTA, OP_GL_PUTVAL, OP_GL_PUTFVAL,
    OP_38_PUT, OP_38_PUTB, OP_38_PUTW, OP_38_PUTF, OP_38_PUTT, OP_38_PUTI, OP_38_PUTS,
    OP_38_PUTA, OP_38_PUTVAL, OP_38_PUTFVAL,
    DB_OP_COUNT
};

// One operation of the access engine: its interface name, its four-character trace tag and
// eight flag bytes, the last two unused.
struct db_op_rec {
    const char* name;
    char tag[5];
    uint8_t read;        // the operation reads
    uint8_t single;      // one value: a read stops after the first element, a write repeats it
    uint8_t global;      // a change may be forwarded to the peer unit
    uint8_t remote;      // the change is always forwarded
    uint8_t allocated;   // the element's board point must be allocated
    uint8_t configured;  // the board point must also have a board address
    uint8_t unused[2];
};

extern const db_op_rec db_op_table[DB_OP_COUNT];
