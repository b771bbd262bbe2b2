// What the generic-device screens need of the screen entry functions and the alarm screens'
// value functions, in their least working form until those are built:
// - the evaporator sections of a circuit served by a generic device: a multi-evaporator device
//   (rfgn_is_multi_evap) counts the case maximum its description declares (0 counts as 1);
//   another circuit counts its configured generic cases; a circuit whose first case has no
//   node, or whose node has no description, counts 0.
// The family code of one device family's ids stands here until the device library names it.
#pragma once

#include <cstdint>

#include "Mmi/get/gets_alarm_cfg_ext.h"
#include "Mmi/put/entry_gn_grids.h"  // Generic_grid_page_count

// Sections of circuit ct0 + 1 of suction group sg0 + 1; *is_multi (may be null) set to 1 for a
// multi-evaporator device, else 0.
int32_t Circuit_evaporator_count(int32_t sg0, int32_t ct0, uint8_t* is_multi);
// Four characters that the device ids of one device family contain.
extern const char qr7_device[];
