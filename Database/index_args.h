// Resolution of a parameter access: a PNUM and its index arguments become the definition
// record, its dimension owner and the set of selected elements.
//
// The read and write engines share this step. Arguments come either from a caller's variable
// argument list, collected into a 15-slot array as they are consumed, or from a slot array the
// caller prepared (the console, the link, the transfer blocks), read in place. After
// Db_resolve, Db_next_element walks the selected elements in row-major order and, for the
// board-point modes, yields the board-point index of each.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pdef.h"

// The user interface's current language (0 to 7), copied into every callback record.
extern uint8_t sram_language;

// How the elements of a resolved access are addressed.
enum db_access_mode : uint8_t {
    DBM_ORDINARY,   // the parameter is its own dimension owner
    DBM_POINT_TYPE, // board-point-indexed through a point type's index table
    DBM_POINT_REF,  // board-point-indexed through a point-reference parameter
    DBM_BPINDEX,    // board-point indexes given directly (one, ALL or RANGE)
    DBM_BPLIST,     // a count byte and that many board-point index bytes
    DBM_BPILIST,    // a count, then that many indexes in the slots
};

// The state of one access: what Db_resolve found and where the walk stands. Lives on the
// caller's stack; nothing in it is shared between calls.
struct db_access {
    int pnum;                 // the PNUM after generic resolution
    int pidx;                 // its record, negative when it has none
    const pdef_rec* rec;
    db_access_mode mode;
    int owner_pidx;           // the dimension owner (== pidx in ordinary mode)
    const pdef_rec* owner;
    int32_t extra;            // point type or point-reference PNUM of those modes
    uint8_t dims;             // dimensions of the owner
    uint16_t count[3];        // element count of each owner dimension
    uint32_t stride[3];       // linear stride of each owner dimension
    int32_t first[3];         // selected 1-based range of each owner dimension
    int32_t last[3];
    int32_t cur[3];           // 1-based indexes of the current owner element
    uint32_t linear;          // linear index of the current owner element
    uint32_t selected;        // number of elements selected
    uint32_t visited;         // elements handed out by Db_next_element so far
    // List modes: the board-point indexes.
    const uint8_t* bplist;    // BPLIST: the index bytes (after the count byte)
    const intptr_t* bpilist;  // BPILIST: the indexes in the slots
    int32_t bp_first;         // BPINDEX: first and last index
    int32_t bp_last;
    int status;               // AOK, or the resolution's failure
    int bad_arg;              // BPPNUM: the unfitting point type or PNUM argument
    intptr_t* slots;          // the argument slots
    int first_index;          // slot of the first index: 1 when generic PNUM 4 took a selector
    int used;                 // slots consumed
    int filled;               // slots already read from an argument list
    int passed;               // index arguments the caller passed (-1: not known)
    bool missing_args;        // the access needed an argument the caller did not pass
};

// Resolves PNUM and index arguments (the generic PNUMs, the record, the board-point modes and
// the owner's dimensions). ap is the caller's argument list, or none to read `slots` in place;
// with ap the consumed arguments are collected into `slots` (15 entries). Sets a->status to
// AOK, PNUM, DIM or BPPNUM; an access that would need more than 15 slots fails with DIM and
// never reads or writes past the array. The walk starts at the first selected element.
// When the caller's argument count is known (Db_pass_index_count), an access that needs more
// arguments than were passed fails with DIM and an "ERROR: " line instead of reading arguments
// that are not there; arguments beyond those it takes are left unread.
void Db_resolve(db_access* a, int pnum, va_list* ap, intptr_t* slots);

// The element the walk stands on, for the board-point modes: its board-point index (0 when the
// owner or list holds none). In ordinary mode: 0.
int Db_current_bpidx(const db_access* a);

// Steps the walk to the next selected element (last owner dimension fastest). Returns false
// when every selected element has been visited.
bool Db_next_element(db_access* a);

// The point-type check of the address forms 20 to 22 for the current element: AOK, or BPPNUM
// when the point behind the index does not fit the parameter.
int Db_check_point_form(const db_access* a);

// The 1-based indexes of the current owner element (0 for dimensions the owner lacks).
void Db_current_location(const db_access* a, int32_t loc[3]);

// Enters the current element's 1-based indexes into a callback record's dimension list: the
// owner's in ordinary mode, the board-point index under the parameter's one dimension in the
// board-point modes.
void Db_enter_indexes(const db_access* a, int bpidx, dimension_list* list);

// A generic PNUM (0 to 4) resolved by its first argument: a point type 0 to 16, or a PNUM
// whose parameter has such a point type, names that type's standard parameter. Any other PNUM
// or selector leaves the PNUM unchanged.
int Db_generic_pnum(int pnum, int32_t selector);

// Standard parameters of point types 0 to 16: 0 BP_NUM, 1 BP_TAG, 2 BP_VAL, 3 BP_NAME,
// 4 the type's board-point index table. 0 for a type or kind outside the table, or a type
// without that parameter.
int Db_point_type_pnum(int point_type, int kind);

// The class (0 analog, 1 digital, 2 object control) of point types 0 to 16, 0xFF otherwise.
uint8_t Db_point_type_class(int point_type);

// Board-point slots of each point class: 255 analog, 255 digital, 120 object control.
int Db_class_slots(int point_class);

// The type of the point held in slot bpidx of a class, from the allocation map
// (dbsy_nclass_ntype): 0xFF for a free slot or arguments outside the map.
uint8_t Db_slot_type(int point_class, int bpidx);

// The item translation of DIMLIST_OVERRIDE: the index that item number n selects in dimension
// dim_id of the list. For now n itself in every dimension; the dimension index functions will
// translate racks and suction groups.
int32_t Dim_translate_index(int dim_id, int32_t n, const dimension_list* list);

// Failure recording of the engines: enters a failed access into the access-error parameters.
// owner_or_arg is the dimension owner's record index, or for BPPNUM the unfitting argument;
// loc the failure location (three 1-based indexes).
void Db_record_failure(int pidx, int pnum, int owner_or_arg, int status, int op,
                       const int32_t loc[3]);
