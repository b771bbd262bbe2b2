// The title line's developer watch, in the least form the painter needs: the watch shows a
// parameter's value. The widgets of artwork kinds 5 to 8 live in Mmi/graphs.h and Mmi/grid.h,
// included here for the painter. The diagnostics issue replaces this file.
#pragma once

#include <cstdint>

#include "Database/engine_types.h"
#include "Mmi/graphs.h"
#include "Mmi/grid.h"

// Developer options of the alternate display read by the title line.
extern int32_t alt_watch_option;
extern uint16_t alt_watch_pnum;
extern dimension_list alt_watch_dim;

// The watch text of a parameter's value into out (width + 1 bytes).
void Format_watch_value(char* out, uint16_t pnum, int width, const dimension_list* dim);
