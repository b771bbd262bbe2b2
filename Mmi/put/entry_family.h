// Shared routines of the screen-entry functions: the page-size setters of the list screens,
// the in-place sort of fixed-size records that list screens use, and the requests through
// which an entry function asks a networked controller, a case controller or another unit for
// the values its screen shows. Each request fills the one node request of the user interface
// (node_request, class 1, time-out counted down once a second); an accepted answer re-arms the
// screen's re-read (node_request.reread_period, or 1 s while comm_toggle is set) and the
// user-interface task calls the entry function again when it runs out.
#pragma once

#include <cstdint>

// The node-list screens' page size (no table slot of its own).
void Set_per_page_to_13();

// The condition id of no_func: a field an entry function gives it is not shown.
constexpr uint16_t COND_NOT_SHOWN = 3535;

// Sorts `count` records of `size` bytes at `base` in place, ascending by `compare` (negative
// when a sorts first). Unstable. Without memory for the pivot it logs "RSORT failed" and leaves
// the records as they were.
void RSORT(void* base, uint32_t count, uint32_t size, int (*compare)(const void*, const void*));
// Test seam: while installed, the pivot allocation of RSORT fails when it answers true.
void Set_rsort_alloc_fail_hook(bool (*fails)());

// Asks the controller of node type node_type that the type's address parameter names at the
// menu's selection (cur_dim) for the objects in payload: shows "Wait...reading data from"
// the type's name, fills the node request (time-out 35 s, class 1, no re-read) and sends the
// payload with command 20. 0 when the selection names no node or nothing went out.
int Request_node_data(uint8_t node_type, const void* payload, uint8_t length);

// Asks the case controller of the evaporator-list row `current_evaporator` for the objects in
// `payload` (a list of object numbers). 0 when the row names no controller or nothing went out.
int Request_52x_data(const void* payload, uint8_t length);

// Asks the database task of unit `unit` for the current values of the `length` bytes of 16-bit
// parameter numbers at `pnums` (message 831); the answer 833 redraws the fields.
int Request_unit_params(const uint16_t* pnums, uint8_t length, uint8_t unit, uint8_t timeout);

// 1 once the compressor-step output screen has been entered for configuration (its entry sets
// it; the step configuration reads it).
extern uint8_t enabStepCnfg;
