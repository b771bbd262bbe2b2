// The step check of a calculated point's formula: each of its 13 steps is checked against the
// element table and completed (its result type set, operands that name nothing usable cleared);
// steps it does not recognise are emptied. Run by the database start for every point in use and
// by the formula editor after each edit.
#pragma once

// Checks and completes the 13 steps of calculated point 1..96; other points are refused with an
// error line. Stores only the steps it changed, directly (no change hook runs; counted as
// changes of cal_formula_line).
void Check_misc_conversion_steps(int point);
