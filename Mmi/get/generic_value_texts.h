// The value texts of generic devices that the screen value functions share: the cached value
// of a description entry as text by its type letter and unit kind, the position of a cached
// value in its value list, and the unit text of an entry. Conversions follow the selected
// display units (the devices report psi and degrees F).
#pragma once

#include <cstdint>

// Display kinds that Format_generic_value reports.
inline constexpr int GN_KIND_ONOFF = 4;
inline constexpr int GN_KIND_LIST = 5;
inline constexpr int GN_KIND_INT = 6;
inline constexpr int GN_KIND_FLOAT = 7;

// Position of a value absent from its list.
inline constexpr int GN_LIST_ABSENT = 0x7FFF;

// Converts x, a device value of unit kind `units` (1, 2 pressure; 3, 4 temperature; 15, 16
// temperature difference), to the selected display unit; other kinds are returned unchanged.
double Convert_generic_units(double x, int units);

// The position (0-based) of the cached value of entry entry0 (0-based) of node (1-120) among the
// values of list list0 (0-based) of slot slot0 (0-based); GN_LIST_ABSENT when absent or out of
// range.
int Find_generic_list_entry(int slot0, int list0, int entry0, int node);

// Writes the cached value of entry entry0 of the node (description in slot slot0) into
// line_value.text and line_value.value: 'B' "%8.8s" of "Off"/"On", integer letters "%8d"
// converted, 'F' "%8.1f" of value / 10 converted ("NaN" below -214748.3), a listed entry its
// list text ("erx" when absent). kind, when not null, receives the display kind. An empty text
// for an unknown slot or entry.
void Format_generic_value(int node, int slot0, int entry0, int* kind);

