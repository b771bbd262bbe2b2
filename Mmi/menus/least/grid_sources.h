// What the grid widget and the graphs need of the menu subsystems (device grids, networked
// generic devices and refrigeration screens), in their least working forms until
// those are built: the device-grid view flags, the generic-device write (no device
// descriptions are loaded yet, so nothing is written; the last request is kept for the
// callers to see), and the get function that hands a field to a graph.
#pragma once

#include <cstdint>

// 1 while the device detail grids show the settings view.
extern int32_t view_qr7_rw;
// Asks the device grids for fresh data from the devices.
extern uint8_t update_qr7_now;

// The last Put_generic_device_value request, for the callers' tests.
struct generic_device_put_rec {
    int32_t calls;
    int32_t kind;      // 0 choice, 1 integer, 2 float in tenths
    int32_t slot;
    int32_t param;
    int32_t value;
};
extern generic_device_put_rec generic_device_last_put;

// Writes line_value to device parameter `param` of the description in slot `slot` as a choice
// (kind 0), an integer (1) or a float in tenths (2); 1 with the new value's text in out
// (size bytes, may be null) when the value changed, else 0. No description is loaded yet:
// the request is recorded and 0 returned.
int Put_generic_device_value(char* out, int size, int kind, int slot, int param);
// The description slot of the node of the grid's selection (Mmi/get/gets_device_grids.cpp).
int Grid_device_slot();
