// The title line's developer watch options, in the least form the painter needs until the
// alternate service screens keep them; the watch value itself and its indexes live in
// diag/param_listings.h. The widgets of artwork kinds 5 to 8 live in Mmi/graphs.h and
// Mmi/grid.h, included here for the painter.
#pragma once

#include <cstdint>

#include "Mmi/graphs.h"
#include "Mmi/grid.h"
#include "diag/param_listings.h"

// Developer options of the alternate display read by the title line.
extern int32_t alt_watch_option;
extern uint16_t alt_watch_pnum;
