// The generic value of a screen line: a parameter read into `line_value` by its storage type,
// floats converted to the display units, with the sign mark that tells the numeric editor
// whether to offer a minus sign (min negative: it may; 0: it may not).
//
// The get members themselves (Get_mmi_fld, Get_mmi_arr_fld, ...) are declared with every other
// callback in Mmi/menus/callbacks.h; this header adds what other value functions reuse.
#pragma once

#include <cstdint>

#include "Database/db_access.h"
#include "Database/formats.h"

// Sign marks left in line_value.minimum by the generic readers.
inline constexpr int32_t LINE_MIN_SIGNED_INT = INT32_MIN;
inline constexpr int32_t LINE_MIN_SIGNED_FLOAT = -32768;

// True while the display units are the stored ones (pressure psi, temperature degrees F): no
// conversion is made then.
bool Display_units_are_stored();

// Completes a float read of pnum: value v (storage units) becomes line_value.value converted
// by data format `format` unless the stored units are shown, kind float, minimum by the sign of
// the parameter's lower limit (a degrees F limit counted in degrees C when those are shown).
void Finish_float_fld(uint16_t pnum, float v, uint8_t format);

// A float v read from pnum at the index arguments idx into line_value, in the display units of
// that element (kind float, sign mark by the lower limit).
template <class... I>
void Show_float_read(uint16_t pnum, float v, I... idx)
{
    uint8_t format = 0;
    if (!Display_units_are_stored())
        Db_counted_call(sizeof...(I), [&] { return Db_units_get(&format, pnum, idx...); });
    Finish_float_fld(pnum, v, format);
}

// Reads one element of pnum at the index arguments idx (as Db_getf takes them) as a float in
// display units into line_value (kind float, sign mark by the lower limit).
template <class... I>
void Get_float_fld(uint16_t pnum, I... idx)
{
    float v = 0;
    Db_getf(&v, pnum, idx...);
    Show_float_read(pnum, v, idx...);
}

// The item number of the served line (its offset o, paged when the screen is a list).
int Line_item();

// The sign mark for an integer (LINE_MIN_SIGNED_INT) or float (LINE_MIN_SIGNED_FLOAT) value of
// pnum: negative when its lower limit is, else 0.
int32_t Line_sign_mark(uint16_t pnum, bool is_float);

// Serves the current line as if it named parameter pnum with reference b: the generic value
// is read with them, and the line keeps its own parameter and reference afterwards.
void Get_mmi_fld_as(uint16_t pnum, uint16_t b);

// Prints the value left in line_value into its text with a format phrase: a text value as %s,
// an integer as an int, a float as a double; any other kind keeps the text. A format whose
// conversions do not fit the value's kind prints the format text alone.
void Print_line_value(uint16_t format_phrase);

// The index arguments of row `row` of the screen's list (list_arg1 to list_arg3) into args, true
// when every one that pnum's dimensions need (at least the first) is set: a row without them
// (a sub-cooler line of an evaporator list has only its first) names no element of pnum.
bool List_row_args(int row, uint16_t pnum, int (&args)[3]);

// Point k (1-based) of the screen's counted point list: list_mmi_bp holds the count in element 1
// and point k in element k + 1. 0 for k outside the list, so that a stale point left behind a
// shorter list is never named.
int32_t Listed_point(int k);

// The board point of the output picked on Stepper Outputs (its row in list_dim1); 0 while no
// row of the list is picked, so that the step settings never go to some other point.
int32_t Picked_step_output();
