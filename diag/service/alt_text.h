// The text writer of the alternate service screens and the developer views.
//
// Text goes into the cell layer of the current LCD frame, 40 x 24 cells. A BEL character opens
// an attribute section, the character after it is its code and the next BEL closes it:
//   "1".."5"  colour codes 19 to 23, framed in the same code when the section closes
//   "B"       colour code 0, framed in code 0
//   "H"       colour code 18 (highlight)
//   "U"       colour code 10, underlined along the bottom pixel row of each run
//   "I"/"i"   an icon: a decimal number n follows; frame n of the icon mmicode_map[n] is drawn
//             (highlighted for "I"); the rest of the section is skipped
//   other     colour code 0 (the code is consumed)
// A section's width is that of its first line (cut at the right edge); every line of the
// section is padded or cut to it. Line feeds go back to the starting column.
#pragma once

#include <cstddef>

// Writes formatted text (at most 2000 characters; exactly "%s" takes the argument as it is) at
// (row, col). Rows above 23 write nothing; cells outside columns 0 to 39 are skipped.
void AltScreenPrintAt(int row, int col, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// The same with an unformatted text of len bytes (BEL sections as above).
void Alt_write_text(int row, int col, const char* text, size_t len);

// Copies n bytes of src into dst (size bytes); a NUL, BEL or line feed becomes "\aB0\a",
// "\aBa\a" or "\aBn\a". Stops when fewer than 4 places remain; terminates dst (size > 0).
// Returns the length written.
int Escape_lcd_text(char* dst, int size, const char* src, int n);
