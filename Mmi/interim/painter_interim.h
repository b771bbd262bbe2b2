// The painter's artwork kind of the field being served, in the least form its first users need.
//
// A get function sets it to choose what the painter draws for its field (9: the keypad test).
// The screen painter replaces this file.
#pragma once

#include <cstdint>

constexpr uint8_t ARTWORK_KEYPAD_TEST = 9;

extern uint8_t text_artwork;
