// The cells of the calculated-point detail screen in their least form, until the formula grid
// is laid out line by line by operator: every formula line gets its operator (cell 1), its value
// (cell 3) and its four argument bytes (cells 4 to 7) as plain numbers, in the slots the grid's
// get and put functions use (16 x line + cell).
#pragma once

// Fills the number slots of the cells of point c's formula lines (1 to 13); a point outside 1
// to 96 clears them.
void Fill_calpt_cells_least(int c);
