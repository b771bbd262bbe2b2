// What the generic-device screens need of the screen entry functions and the alarm screens'
// value functions, in their least working form until those are built:
// - the evaporator sections of a circuit served by a generic device: a multi-evaporator device
//   (rfgn_is_multi_evap) counts the case maximum its description declares (0 counts as 1);
//   another circuit counts its configured generic cases; a circuit whose first case has no
//   node, or whose node has no description, counts 0;
// - the page count of the generic device's detail grid: 0, as no grid is laid out yet (the
//   page bar stays hidden).
// The family code of one device family's ids stands here until the device library names it.
#pragma once

#include <cstdint>

#include "Mmi/get/gets_alarm_cfg_ext.h"

// Sections of circuit ct0 + 1 of suction group sg0 + 1; *is_multi (may be null) set to 1 for a
// multi-evaporator device, else 0.
int32_t Circuit_evaporator_count(int32_t sg0, int32_t ct0, uint8_t* is_multi);
// Pages of the detail or configuration grid of the current generic device; 0 without a grid.
int32_t Generic_grid_page_count();
// Four characters that the device ids of one device family contain.
extern const char qr7_device[];
