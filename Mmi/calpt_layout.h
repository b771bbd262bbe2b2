// The formula grid of the calculated-point detail screen: each formula line is a row of up to
// eight cells whose place, width, kind and text follow the line's operator. The screen's cell
// fields are a template (line in the item offset, cell in the b value, hidden until used) that
// this layout rewrites on every build.
#pragma once

#include <cstdint>

// Cell store slot of line l (1-13), cell c (1-8): the element of list_cfgidx (text offset in the
// list_view pool), list_setpoint (value), list_sched_on (time) and list_sched_days (mask).
inline constexpr int Calpt_cell_slot(int l, int c) { return 16 * l + c; }

// Lays out point p's formula (1-96): fills the cell store and the text pool (from offset 123 on)
// and rewrites the screen's cell fields: the cells a line uses become visible at their place,
// the lines after the separator and the caption row under it move one row down. With
// `status_mode` no field may take the cursor.
void Lay_out_calpt_formula(int p, bool status_mode);
