// Shared routines of the screen-entry functions: the in-place sort of fixed-size records that
// list screens use, and the requests through which an entry function asks a networked
// controller, a case controller or another unit for the values its screen shows. An accepted
// answer re-arms the screen's re-read (node_request.reread_period) and calls the entry
// function again.
#pragma once

#include <cstdint>

#include "Mmi/put/least/node_runs.h"  // Request_node_data

// The node-list screens' page size (no table slot of its own).
void Set_per_page_to_13();

// Sorts `count` records of `size` bytes at `base` in place, ascending by `compare` (negative
// when a sorts first). Unstable. Without memory for the pivot it logs "RSORT failed" and leaves
// the records as they were.
void RSORT(void* base, uint32_t count, uint32_t size, int (*compare)(const void*, const void*));

// Asks the case controller of the evaporator-list row `current_evaporator` for the objects in
// `payload` (a list of object numbers). 0 when the row names no controller or nothing went out.
int Request_52x_data(const void* payload, uint8_t length);

// Asks the database task of unit `unit` for the current values of the `length` bytes of 16-bit
// parameter numbers at `pnums` (message 831); the answer 833 redraws the fields.
int Request_unit_params(const uint16_t* pnums, uint8_t length, uint8_t unit, uint8_t timeout);
