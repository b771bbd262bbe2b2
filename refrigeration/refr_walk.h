// The element the refrigeration cycle is working on.
//
// Control steps take no arguments: before calling a step the cycle's walk stores the current
// rack, suction group, compressor and circuit (1-based; the suction group is its number 1-5,
// not its position in the rack) here and in the dimension list `dims`, whose DIM_RK, DIM_SG,
// DIM_CP and DIM_CT entries the steps pass to the database with the DIMLIST index form.
#pragma once

#include <cstdint>

#include "Database/engine_types.h"

extern uint8_t rack;
extern uint8_t suction_group;
extern uint8_t compressor;
extern uint8_t circuit;
extern dimension_list dims;
