// The pop-up list record, in the least form its drawing needs.
//
// The one pop-up list of the user interface: placed by the list builder of the editors and
// drawn over the screen. Here only the record and its global; the builder, the dynamic-list
// state and the list callbacks come with the dynamic-list engine, which replaces this file.
#pragma once

#include <cstdint>

constexpr int POPUP_ROWS = 22;       // visible rows at most
constexpr int POPUP_TEXT_MAX = 40;   // characters of an entry or help text

enum : int32_t {
    POPUP_CLOSED = 0,
    POPUP_LIST = 1,          // a list over the screen
    POPUP_IN_DIALOG = 2,     // a list inside the selection dialog
    POPUP_CHAR_PICKER = 3,   // the text editor's character picker
};

struct popup_list_rec {
    int32_t state;
    int32_t left;
    int32_t top;              // row of the first visible entry
    int32_t width;            // 1 to 40
    int32_t visible_count;    // at most 22
    int32_t selected_row;     // visible row of the selected entry
    int32_t style;            // 0 for a width of 2 or less, else 3
    void (*callback)();       // fill callback, or none
    char help[POPUP_ROWS][POPUP_TEXT_MAX + 1];
    int32_t entry_index[POPUP_ROWS];
    char entry[POPUP_ROWS][POPUP_TEXT_MAX + 1];
    char marks[POPUP_ROWS];   // 0: no mark
    int32_t capacity;
    uint8_t more_above;
    uint8_t more_below;
};

// Cleared to zero when closed.
extern popup_list_rec popup_list;
