// The bit-mask text of the numeric editors, in the least form the value formatter needs. The
// numeric-editor issue replaces this file.
#pragma once

#include <cstdint>

// Writes width characters (and a terminator) into out: bit j set shows character j of
// labels when labels holds exactly width printable one-cell characters, else the digit j + 1
// (wrapping after 9); a clear bit shows "-". width is clamped to 0-32.
void Format_bitmask_text(char* out, uint32_t bits, int width, const char* labels);
