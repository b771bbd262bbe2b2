// The message line: row 23 of the LCD, where the user interface tells the user what happened.
//
// One record `msg_line` holds the stored text, a deferred text shown after the next complete
// redraw, the time-out or keep mode and the highlight an editor puts on part of its hint. A
// text shown while a keep mode protects the stored line goes to a scratch record: it is
// visible until the line is painted again from the record. The line is written in colour 1
// over all 40 columns, with the shift mark 0x80 in column 39 while the keypad's shift is held.
#pragma once

#include <cstdint>

inline constexpr int MSG_LINE_ROW = 23;
inline constexpr int MSG_LINE_WIDTH = 40;
inline constexpr int MSG_LINE_ATTR = 1;
inline constexpr int MSG_FORMAT_BUFFER = 2000;
inline constexpr int32_t MSG_KEEP_WHILE_EDITING = -1;
inline constexpr int32_t MSG_KEEP_WHILE_POPUP = -2;

struct msg_line_rec {
    char text[MSG_LINE_WIDTH + 1];  // first character 0: empty
    char deferred[42 + 1];          // shown once after the next complete redraw; 0: none
    int32_t timeout;                // >0 running second to clear at; 0 none; -1, -2 keep modes
    int32_t highlight_count;        // cells recoloured while a field is edited; <= 0 none
    int32_t highlight_col;
    int32_t highlight_colour;
};

// Cleared to zero when the user-interface task starts.
extern msg_line_rec msg_line;
// Non-zero while the device-styled keypad's shift key is held.
extern uint8_t amxshift_pressed;

// Shows at most 40 characters of text (null: empty), blank-filled, honouring the keep modes.
void Show_msg_line(const char* text);
// Formats (format from the phrase tables or the code, never from outside) and shows.
void Show_msg_fmt_int(const char* format, int value);
// Shows phrase `id` in the current language.
void Show_phrase_msg(uint16_t id);
// Shows phrase `id` centred; a phrase of more than 40 characters shows its first 40.
void Show_phrase_centered(uint16_t id);
// Shows phrase `id` centred for `seconds` running seconds (a refusal or an outcome that must not
// stand beside what the user does next).
void Show_phrase_for(uint16_t id, int32_t seconds);
// Phrase a as the format, the text of phrase b (or text, or value) as its one argument. A
// phrase whose conversions do not fit the argument is shown as it stands.
void Show_phrase_fmt_phrase(uint16_t a, uint16_t b);
void Show_phrase_fmt_str(uint16_t a, const char* text);
void Show_phrase_fmt_int(uint16_t a, int value);
// n > 0: clear the line n running seconds from now; 0: clear it now; n < 0: keep mode n.
void Set_msg_timeout(int32_t n);
// Redraws row 23 from the record (network progress, the pop-up keep rule).
void Paint_msg_line();
// Highlight := count 1, column 39, colour 0.
void Reset_msg_highlight();
// The progress text of the I/O network scan into out (41 bytes); false when there is none.
bool Network_progress_text(char* out);

// Timer tick of the user interface: clears the line once its time-out second has come.
void Msg_line_tick();
// End of a field edit: clears a non-empty line kept while editing.
void Msg_line_edit_ended();
// Clear for a complete rebuild: empties the line, no time-out, highlight reset, repaint.
void Msg_line_rebuild_clear();
// End of a redraw: shows a waiting deferred text once.
void Show_deferred_msg();
// Stores a text (at most 42 characters) to show after the next complete redraw.
void Set_deferred_msg(const char* text);
