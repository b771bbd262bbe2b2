// Records shared by the access engines, their converters and the parameter callbacks.
#pragma once

#include <cstdint>

#include "Database/pdef.h"

// One 1-based index per dimension id, 0 for none. In the lists the engines build for a
// parameter's callbacks, entry 0 holds the operation code of the access.
struct dimension_list {
    int32_t index[DIM_TABLE_SIZE];
};

// The user interface's current selection, read by accesses that pass DIMLIST.
extern dimension_list cur_dim;

// The callback record handed to change hooks, the read hook, name functions and default
// functions. For numeric parameters value holds the value in storage units (floats in
// tenths); for text and raw it holds the address of the element bytes, and for a name
// function the address of the output buffer.
struct param_change_ctx {
    int32_t pnum;
    int32_t pidx;
    dimension_list* dims;
    int32_t flag;      // change hook: 1 changed, 0 unchanged, 2 forced
    int32_t size;      // name function: most characters of the name (output holds size + 1)
    uint8_t language;  // 0..7
    intptr_t value;
    uint8_t old[72];   // change hook: old value (first 32 bits) or old element bytes
    uint8_t new_bytes[72];
};

// What an engine hands to each converter for one element.
struct db_conv_args {
    uint8_t* base;           // the parameter's first stored element
    uint8_t* buffer;         // the caller's output (reads) or input (writes)
    uint32_t element;        // linear index of the stored element
    uint32_t position;       // elements already done: places the value in the buffer
    int32_t pidx;
    const int32_t* indexes;  // current 0-based indexes of the dimension owner (three)
    int32_t dflt;
    int32_t min;
    int32_t max;
    param_change_ctx* ctx;
    int32_t collect;         // writes: detect changes and run the change hook
    int32_t changed;         // set by write converters
    uint8_t global;          // the operation is global
    uint8_t change_hook;     // the parameter has a change hook to run
    uint8_t read_hook;       // the parameter has a read hook to run
    uint8_t op;              // operation code
    uint8_t language;
};

// A converter: one cell of the read or the write matrix. Returns AOK, a hook's status,
// TYPE or VAL.
using db_converter = int (*)(db_conv_args* args);

// Change and read hooks attached at run time, by record index; none means the definition
// table's own hook stands. Tests attach their hooks here, and so can the hooks subsystem while
// its hooks are attached one by one. The engines and the converters find a record's hooks only
// through Db_change_hook and Db_read_hook.
extern param_change_hook db_change_hook_override[PARAM_COUNT];
extern param_read_hook db_read_hook_override[PARAM_COUNT];

inline param_change_hook Db_change_hook(int pidx)
{
    const param_change_hook h = db_change_hook_override[pidx];
    return h ? h : pdef[pidx].change_hook;
}

inline param_read_hook Db_read_hook(int pidx)
{
    const param_read_hook h = db_read_hook_override[pidx];
    return h ? h : pdef[pidx].read_hook;
}
