// The text editor: every field whose value is text is edited here, in place on the text of
// `edit_copy`, padded to the field width, with a cursor, in the LCD character set (a two-byte
// character takes two cells).
//
// Three variants by the kind word of `edit_copy`: 0 free text (typed, multi-tap on the digit
// keys with the character picker open, or picked from the code table of the two-byte
// languages), 1 digit mask and 2 hex mask (only positions holding a character of the set are
// editable; the others, such as the points of an IP address, stay fixed and are skipped).
// The editor also serves the clipboard keys of the desktop shell (cut, copy, paste).
//
// The character picker's state lives here; the pop-up drawing reads it to draw the letter
// table (mode 1) or a group of the code table (mode 2).
#pragma once

#include <cstdint>

// ---- Character picker ----

inline constexpr int PICKER_LETTER_ROWS = 10;
inline constexpr int PICKER_CODE_ROWS = 14;
inline constexpr int PICKER_CODE_COLS = 14;
inline constexpr int PICKER_GROUP_CODES = PICKER_CODE_ROWS * PICKER_CODE_COLS;
inline constexpr int PICKER_CODES_MAX = 6 * PICKER_GROUP_CODES;  // 145 + 851 glyphs, padded

inline constexpr int32_t PICKER_LETTERS = 1;   // letter table of the six Latin languages
inline constexpr int32_t PICKER_CODES = 2;     // code viewer of Chinese and Japanese

struct char_picker_rec {
    int32_t mode;          // 1 letter table, 2 code viewer
    int32_t first_row;     // screen row of the table's first row
    int32_t group;         // letter-table page (0 upper, 1 lower case) or code-table group
    int32_t selected_row;
    int32_t selected_col;  // -1: the key's own digit (mode 1) or no column (mode 2)
    int32_t code_count;    // codes in `codes`, the last group padded with 0
    int32_t last_group;    // number of the last code-table group
    uint16_t codes[PICKER_CODES_MAX];
};

extern char_picker_rec char_picker;

// Row `row` (0-9) of letter-table group `group` (0 upper, 1 lower case) in `language` (0-5);
// "" outside those ranges.
const char* Picker_letter_row(int language, int group, int row);

// ---- Edit kinds of a text value (the kind word of `edit_copy`) ----

inline constexpr uint32_t TEXT_KIND_FREE = 0;
inline constexpr uint32_t TEXT_KIND_DIGITS = 1;   // blank and 0-9 editable
inline constexpr uint32_t TEXT_KIND_HEX = 2;      // blank, 0-9, A-F and a-f editable

// Clipboard keys of the desktop shell.
inline constexpr uint16_t KEY_CLIP_CUT = 161;
inline constexpr uint16_t KEY_CLIP_COPY = 162;
inline constexpr uint16_t KEY_CLIP_PASTE = 163;

// Hands one key to the text editor of the cursor field (`global_v_fld`), whose value is in
// `edit_copy`. Opens the edit on an accepted first key (`edit_mode` 1, `arrow_keys` 0).
// `masked` is true for a "**" field: its edit starts from an empty text and cut and copy are
// refused, so the hidden value reaches neither the LCD nor the clipboard.
// The cell under the cursor is published in `edit_cursor_pos` / `edit_cursor_width`.
// Returns true when the key was taken, false when the editor ignored it.
bool Edit_text_key(uint16_t key, bool masked);

// The same, as the dynamic-list editor calls it.
void Edit_text(uint16_t key);

// A restart of the user interface: no character picker, the cursor state of an empty text.
void Reset_text_editor();
