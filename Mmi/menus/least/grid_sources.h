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

// The node (its point index) of the grid's device: the pack controller of the selected suction
// group on the pack grids, else the controller of the selected case; 0 when none is set
// (Mmi/get/gets_device_grids.cpp).
int Grid_device_node();
// The description slot of that node.
int Grid_device_slot();
