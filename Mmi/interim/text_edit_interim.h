// The character-picker state of the text editor, in the least form its drawing needs.
//
// Mode 1 shows the letter table of the language (two groups of ten rows, one per digit key);
// mode 2 shows a group of the code table (14 rows of 14 character codes). The text editor
// replaces this file and keeps this state up to date while a free-text edit is open.
#pragma once

#include <cstdint>

constexpr int PICKER_LETTER_ROWS = 10;
constexpr int PICKER_CODE_ROWS = 14;
constexpr int PICKER_CODE_COLS = 14;
constexpr int PICKER_GROUP_CODES = PICKER_CODE_ROWS * PICKER_CODE_COLS;
constexpr int PICKER_CODES_MAX = 6 * PICKER_GROUP_CODES;  // 145 + 851 glyphs, padded

struct char_picker_rec {
    int32_t mode;          // 1 letter table, 2 code viewer
    int32_t first_row;     // screen row of the table's first row
    int32_t group;         // letter-table page (0 upper, 1 lower case) or code-table group
    int32_t selected_row;
    int32_t selected_col;  // -1: the key's own digit (mode 1) or no column (mode 2)
    int32_t code_count;    // codes in `codes`
    uint16_t codes[PICKER_CODES_MAX];
};

extern char_picker_rec char_picker;

// Row `row` (0-9) of letter-table group `group` (0, 1) in `language` (0-5); "" outside.
const char* Picker_letter_row(int language, int group, int row);
