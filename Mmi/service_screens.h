// What the user-interface task needs of the service screens (diag/service): the developer and
// service screens that the LCD shows in place of the menu screens while the alternate display is
// on (alt_display_mode). The service screens supply this table (diag/service/service_table.cpp),
// so the user interface calls them without including them, as the parts below it reach the
// display through kernel/ui_effects.h.
#pragma once

#include <cstdint>

struct service_screens_table {
    // One key of the alternate display: Home and Esc are the mode's own, the others go to the
    // current service screen, which is then redrawn. Key 0 is ignored.
    void (*key)(uint8_t key);
    // Turns the mouse-click codes into service-screen keys (0: the click is dropped).
    uint8_t (*translate_click)(uint8_t key);
    // Clears the LCD and draws the current service screen.
    void (*refresh)();
    // Leaves the alternate mode: its main menu, no watch option, back door closed, display off.
    void (*cancel)();
    // Fills the hidden key sequences that open the mode (the daily code and the service code).
    void (*make_key_sequence)();
    // The daily five-digit code (0 to 99999) of a date.
    int32_t (*daily_code)(int year, int month, int day);
    // What the developer watch shows on the title row: -1 the normal title, -2 and -3 the
    // screen's number, -4 the last database error, 4 the watched value (watch_value).
    int32_t (*watch_option)();
    // The watched parameter's value as the title row shows it, at most width characters.
    void (*watch_value)(char* out, int width);
    // Browse screen, for the field-reference editor: the screen id it shows (0 when none), the
    // row that shows the screen number, the selected item (kind 's', 'v' or 'f' in *kind, 0
    // when nothing is browsed, and its index), and showing screen id with an item.
    int (*browse_screen)();
    int (*browse_number_row)();
    int (*browse_item)(char* kind);
    void (*show_screen_item)(int screen_id, char kind, int n);
};

extern const service_screens_table service_screens;
