// The start-up status line (row 22 while the firmware starts) and the keypad test screen.
//
// The status line is written while no window paint can happen, so in the device-styled
// display it writes the cells of the current frame and renders them into the device image at
// once; the desktop graphics get nothing. The keypad test draws a picture of the keypad and
// marks every key once it was pressed; when all 27 keys were pressed it says so on the message
// line.
#pragma once

#include <cstdint>

inline constexpr int STATUS_LINE_ROW = 22;
inline constexpr int STATUS_LINE_COL = 3;
inline constexpr int STATUS_LINE_WIDTH = 34;
inline constexpr int STATUS_LINE_ATTR = 10;
inline constexpr int KEYPAD_TEST_KEYS = 27;  // keys in the picture

// One flag per key code, set when that key was pressed during the test.
extern uint8_t test_keys[128];
// The last key the keypad test received.
extern uint8_t test_key;
// Non-zero while the keypad test takes the keys first (set by its get function, cleared by
// the painter).
extern uint8_t test_process_keys;

// Writes text (at most 40 characters, a two-byte character never split, then blanks) over
// width cells of row from col in attribute and renders those cells into the device image.
// Width is cut to the grid (col + width <= 40); a position outside the grid writes nothing.
// Returns col + width; without a device image writes nothing and returns the text's length.
int Status_line_write(int col, int row, const char* text, int width, int attribute);
// The status line proper: 34 cells of row 22 from column 3 in attribute 10.
int Status_line_text(const char* text);
// Shows phrase `id` in the current language on the status line.
int Status_line_phrase(uint16_t id);
// Formats (formats come from the phrase tables, checked when loaded) and shows the result.
int Status_line_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Draws the keypad picture, each key marked once pressed (painter, artwork kind 9).
void Keypad_test_screen();
// Takes a key while the test runs: 1 for codes 1 to 127 (flag set, redraw requested, success
// shown once all keys of the picture were pressed), 0 for any other code.
int Keypad_test_key(int key);
