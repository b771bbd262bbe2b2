// Group and number of every screen id, generated at build time from Mmi/screen_numbers.tbl
// (one "GG-NNNN" per id from 5616 on). The object names of the screens ("SCN_GG_NNNN") and
// the screen compiler's check of each file's group and number are made from it.
#pragma once

#include <cstdint>

constexpr int SCREEN_NUMBER_COUNT = 689;

// group x 10000 + number, indexed by screen id - 5616; ascending.
extern const uint32_t screen_number_keys[SCREEN_NUMBER_COUNT];
