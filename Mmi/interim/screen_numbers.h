// Group and number of every screen id, in the least form the object names need until the
// screen records exist (the screen engine replaces this with the group and number fields of
// its records).
#pragma once

#include <cstdint>

constexpr int SCREEN_NUMBER_COUNT = 689;

// group x 10000 + number, indexed by screen id - 5616; ascending.
extern const uint32_t screen_number_keys[SCREEN_NUMBER_COUNT];
