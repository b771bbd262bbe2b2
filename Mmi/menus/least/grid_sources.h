// What the grid widget and the graphs need of the menu subsystems (device grids, networked
// generic devices and refrigeration screens), in their least working forms until
// those are built: the device-grid view flags and the get function that hands a field to a graph.
#pragma once

#include <cstdint>

#include "Mmi/put/puts_gn_writes.h"

// 1 while the device detail grids show the settings view.
extern int32_t view_qr7_rw;
// Asks the device grids for fresh data from the devices.
extern uint8_t update_qr7_now;

// The description slot of the node of the grid's selection (Mmi/get/gets_device_grids.cpp).
int Grid_device_slot();
