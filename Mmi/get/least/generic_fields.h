// The generic get and put functions of a screen line, in the least form the callback tables
// need: the line's own parameter read into `line_value` and written back from it.
//
// The element is chosen as every line chooses it: b first when non-zero, then the current
// dimension selection with the line's list item for the last dimension. Values are shown in
// storage units; the display-unit conversion and raw-record fields come with the value
// functions themselves.
#pragma once

// Reads the served field's parameter into line_value (kind 0x100 integer, 0x200 float, 0 text;
// minimum 0 when the parameter's lower limit is not negative). Nothing for a field without a
// known parameter.
void Get_mmi_fld();
// Writes line_value back into the served field's parameter by its storage type. Nothing for a
// field without a known parameter; a refused write is logged by the write engine's status.
void Put_mmi_fld();
