// Writes of one parameter of a generic networked device (node type 16) from a screen line: the
// entered value, taken through the description's value list, converted from the display units
// to the device's and checked against the description's limits, is sent to the node and, once
// sent, cached for the screens.
#pragma once

#include <cstdint>

// Kinds of the entered value.
inline constexpr int GN_PUT_ONOFF = 0;
inline constexpr int GN_PUT_INTEGER = 1;
inline constexpr int GN_PUT_FLOAT = 2;  // the device keeps tenths

// Writes line_value to parameter `param` (0-based) of the description in device slot `slot`
// (1-10, as octl_generic_file_idx and the DFILE selection name it) for the generic node that the
// current screen's point reference selects (hvgn_addr on the generic HVAC screens, rfgn_pack on
// the pack grids, rfgn_addr elsewhere). An on/off value is 0 or 1; a value with a value list is
// the list's value at the chosen position; integers and floats (tenths) are converted to the
// device's unit and must lie within the parameter's limits. Returns 1 when the cached value
// changed (with its text, "%d" or "%0.1f" of the tenths, in out when out is not null), else 0.
// A refused value (outside its limits or list, an unknown kind, slot, parameter or node) writes
// nothing; a value equal to the cached one is still sent to the node. A value the node was not
// sent (a node request waits for its answer: the device is not ready) is not cached either, and
// the message line says "Error".
int Put_generic_device_value(char* out, int size, int kind, int slot, int param);
// The same write for a caller that must know whether the node got the value and that names the
// device's point reference itself (a line whose device is not the one the screen's other lines
// show): true when it was sent and cached.
bool Send_generic_device_value(int kind, int slot, int param, uint16_t reference);
