// The message box and the pop-up list drawing: two overlays drawn over a painted screen.
//
// The message box is one rounded, centred box of text lines. It is shown for a number of
// draws (each screen refresh draws it once and counts it down) or, with a negative count,
// until its key callback or a caller closes it. Closing only sets `erase_messagebox`; the next
// screen refresh clears both flags and repaints. The pop-up list drawing shows the open
// pop-up list, or the text editor's character pickers, from the `popup_list` record.
// Everything clips to the 40 x 24 cell grid: over-long lines, texts and titles are cut.
#pragma once

#include <cstdint>

struct popup_list_rec;

// A key callback takes the key and returns the key the dispatch goes on with (0: none).
using msgbox_key_func = uint8_t (*)(uint8_t key);

inline constexpr int MSGBOX_TEXT_MAX = 2000;   // characters of the message kept and looked at
inline constexpr int MSGBOX_TITLE_MAX = 38;    // a title never exceeds the widest box's inside
inline constexpr int MSGBOX_LINE_MAX = 38;     // cells of one text line inside the box
inline constexpr int MSGBOX_LINES_MAX = 22;    // text lines inside the box

// The single message box of the system.
struct msg_box_rec {
    int32_t remaining;                      // draws left; negative: until closed
    msgbox_key_func key_callback;           // may be none
    char title[MSGBOX_TITLE_MAX + 1];       // empty: no title
    int32_t left, top, width, height;       // the box in cells, frame included
    char text[MSGBOX_TEXT_MAX + 1];         // lines separated by line feeds
};

extern msg_box_rec msg_box;
// The box is shown and is drawn again after every screen refresh.
extern uint8_t draw_messagebox;
// The next screen refresh removes the box (clears both flags and repaints the screen).
extern uint8_t erase_messagebox;

// Count 0 closes the box (sets `erase_messagebox`, `audit_mode` := 0); any other count opens
// it with that many draws (negative: until closed), replacing a shown box, and draws it once.
// The callback is stored in both cases and may be none; text and title may be null (empty).
// Lines beyond 22 and characters beyond 38 a line are not shown; a title is cut to the box.
void Message_box(int32_t count, msgbox_key_func callback, const char* text, const char* title);

// Draws the shown box once and counts it down; when the count runs out the box is marked for
// removal by the next refresh. Does nothing while no box is shown.
void Draw_message_box();

// The key callback contract for the key dispatch: while a box is shown and has a callback,
// returns what the callback makes of the key; otherwise the key unchanged.
uint8_t Msgbox_filter_key(uint8_t key);

// Ready callbacks: any non-zero key (resp. only the digit keys 48-57) marks the box for
// removal and refreshes the screen. Both return 0 for every key.
uint8_t Msgbox_close_any_key(uint8_t key);
uint8_t Msgbox_close_digit_key(uint8_t key);

// Draws the open pop-up list (states 1 and 2) or the text editor's character picker (state 3)
// with its frame, and puts the selected row's help text on the message line. A closed list
// (state 0) or a null record draws nothing; rows and columns outside the grid are cut.
void Draw_popup_list(const popup_list_rec* list);
