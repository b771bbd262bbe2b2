// The change hooks of the calculated points: the formula editor behind the single-step writes of
// cal_formula_line (insert, delete, the result marker, step references renumbered, metric codes
// stored as their imperial twins, the tidy-up and the style detection), the reset of a formula
// when its unit class changes, the ready-made formula of a chosen style, and the hand-over of a
// computed value to the board point that carries the calculated point.
#pragma once

#include "Database/engine_types.h"

// The formula editor. Refuses (6) a marker outside steps 2..10, an insert or schedule without
// room, a code on the wrong side of the marker, changing the schedule companion or the marker
// itself and any edit of a received point other than clearing step 1.
int Cal_formula_line_hook(param_change_ctx* ctx);
// Refuses (6) a units code that names no point type, and any change while the point is carried
// by a board point.
int Cal_formula_units_hook(param_change_ctx* ctx);
// Refuses (6) a code that is no style, a style of the other unit class, and a choice between
// receiving and computing that contradicts the broadcast setting of the carrying board point.
int Cal_formula_style_hook(param_change_ctx* ctx);
int Cal_point_value_hook(param_change_ctx* ctx);
