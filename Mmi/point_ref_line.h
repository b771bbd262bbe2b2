// Address lines on a point reference: a line of type BD whose parameter is itself a point
// reference (each element holds the board-point index of the point it names, as a suction
// group's pressure sensor does) shows and takes the address of the point the reference names.
// The address lives in the point-number parameter of that point's type, element by board-point
// index, so the line reads and writes it there; a reference that names no point shows a free
// slot, which the board-point editor leaves alone.
#pragma once

#include <cstdint>

// The point type whose number parameter holds the addresses of the points `pnum` names: its own
// type, or, for a reference to any point of its class, the input of that class (sensor input
// for analog, on/off input for digital). 0xFF when `pnum` is no point reference of those classes.
uint8_t Point_ref_type(uint16_t pnum);

// True when the cursor line `global_v_fld` is an address line on a point reference.
bool Is_point_ref_line();

// The board-point index the reference of line item k names (0: none), with the menus' indexes.
uint8_t Point_ref_bpidx(uint16_t pnum, int k);
