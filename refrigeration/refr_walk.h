// The element the refrigeration cycle is working on, and the walk over the configured plant.
//
// Control steps take no arguments: before calling a step the cycle's walk stores the current
// rack, suction group, compressor and circuit (1-based; the suction group is its number 1-5,
// not its position in the rack) here and in the dimension list `dims`, whose DIM_RK, DIM_SG,
// DIM_CP and DIM_CT entries the steps pass to the database with the DIMLIST index form.
//
// The walk visits racks 1, 2, ... skipping slots not in use, until refr_num_of_racks racks have
// been visited or rack 5 is passed; within a rack its suction groups by position; within a group
// compressors 1 to rfcp_num_of_comp and circuits 1 to rfct_num_of_circuits. A position naming a
// suction group outside 1 to 5 is skipped, with one error line until it is corrected.
#pragma once

#include <cstdint>

#include "Database/engine_types.h"

extern uint8_t rack;
extern uint8_t suction_group;
extern uint8_t compressor;
extern uint8_t circuit;
extern dimension_list dims;

// The racks the walk visits, in order (1-based numbers); returns how many (0 to 5).
int Refr_walk_racks(uint8_t out[5]);
// The suction groups of rack rk (1-5) by position, numbers 1-5 only; returns how many.
int Refr_walk_groups(uint8_t rk, uint8_t out[5]);
// The number of compressors and of circuits of suction group sg (1-5), within their limits.
int Refr_compressor_count(uint8_t sg);
int Refr_circuit_count(uint8_t sg);

// Make an element current: sets its byte and its entry of `dims`.
void Refr_select_rack(uint8_t rk);
void Refr_select_group(uint8_t sg);
void Refr_select_compressor(uint8_t cp);
void Refr_select_circuit(uint8_t ct);
// Forgets the current element and the logged faults of the walk, as at the program start.
void Refr_walk_reset();

// Walk helpers: each makes the element current before calling fn with its number.
template <class Fn>
void Refr_for_each_rack(Fn fn)
{
    uint8_t racks[5];
    const int n = Refr_walk_racks(racks);
    for (int i = 0; i < n; ++i) {
        Refr_select_rack(racks[i]);
        fn(racks[i]);
    }
}

// The groups of rack rk; the rack is made current again before each group.
template <class Fn>
void Refr_for_each_group(uint8_t rk, Fn fn)
{
    uint8_t groups[5];
    const int n = Refr_walk_groups(rk, groups);
    for (int i = 0; i < n; ++i) {
        Refr_select_rack(rk);
        Refr_select_group(groups[i]);
        fn(groups[i]);
    }
}

template <class Fn>
void Refr_for_each_compressor(uint8_t sg, Fn fn)
{
    const int n = Refr_compressor_count(sg);
    for (int cp = 1; cp <= n; ++cp) {
        Refr_select_compressor(uint8_t(cp));
        fn(uint8_t(cp));
    }
}

template <class Fn>
void Refr_for_each_circuit(uint8_t sg, Fn fn)
{
    const int n = Refr_circuit_count(sg);
    for (int ct = 1; ct <= n; ++ct) {
        Refr_select_circuit(uint8_t(ct));
        fn(uint8_t(ct));
    }
}
