// What the generic-device screens need of the screen entry functions and the alarm screens'
// value functions, in their least working form until those are built:
// The family code of one device family's ids stands here until the device library names it.
#pragma once

#include <cstdint>

#include "Mmi/get/gets_alarm_cfg_ext.h"
#include "Mmi/put/entry_gn_grids.h"  // Generic_grid_page_count
#include "Mmi/put/entry_point_lists.h"  // Circuit_evaporator_count

// Four characters that the device ids of one device family contain.
extern const char qr7_device[];
