// Group and number of every screen id, generated at build time from Mmi/screen_numbers.tbl
// (one "GG-NNNN NAME" per id from 5616 on, the name optional). The object names of the
// screens ("SCN_GG_NNNN") and the screen compiler's check of each file's group and number are
// made from it.
#pragma once

#include <cstdint>

inline constexpr int SCREEN_NUMBER_COUNT = 689;

// group x 10000 + number, indexed by screen id - 5616; ascending.
extern const uint32_t screen_number_keys[SCREEN_NUMBER_COUNT];
// The name of each screen id ("PACK_GRID_CONFIG", code names it SCN_PACK_GRID_CONFIG), or ""
// where the table gives none; indexed by screen id - 5616.
extern const char* const screen_number_names[SCREEN_NUMBER_COUNT];
