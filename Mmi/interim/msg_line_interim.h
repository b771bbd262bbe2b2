// The message line (row 23), in the least form its first users need.
//
// Keeps the shown text and its time-out and writes the line in attribute 1 over all 40
// columns. The keep rules while an edit or a pop-up list is open, the deferred text, the
// highlight and the shift mark come with the message-line engine, which replaces this file.
#pragma once

#include <cstdint>

constexpr int MSG_LINE_ROW = 23;
constexpr int MSG_LINE_WIDTH = 40;

struct msg_line_rec {
    char text[MSG_LINE_WIDTH + 1];  // first character 0: empty
    int32_t timeout;                // >0 running second to clear at; 0 none; -1, -2 keep modes
};

extern msg_line_rec msg_line;

// Shows at most 40 characters of text (null: empty), padded with blanks; a pending positive
// time-out is cancelled.
void Show_msg_line(const char* text);
// Shows phrase `id` centred: (40 - its length) / 2 leading blanks.
void Show_phrase_centered(uint16_t id);
// n > 0: clear the line n seconds from now; 0: clear it now; n < 0: keep mode n.
void Set_msg_timeout(int32_t n);
// Writes row 23 again from the stored text.
void Paint_msg_line();
