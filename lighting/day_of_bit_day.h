// The holiday period of today.
#pragma once

#include <cstdint>

// The holiday period 1..8 when exactly one bit of the high (holiday) byte of
// syst_current_bit_day is set (bit 0 gives 1, bit 7 gives 8); 0 when the byte is 0 or has more
// than one bit set.
uint8_t Day_of_bit_day();
