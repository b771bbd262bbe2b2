// What the start of the controller needs of the user interface: the status line the kernel's
// start-up writes, the boot message boxes of the database start (shown, answered by a key,
// closed), the audit entry of the start's outcome, and the command of the database that acts
// on the user interface (load the text update). The user interface supplies the table
// (Mmi/start_ui.cpp); the kernel and the database reach the display only through it.
#pragma once

#include <cstdint>

struct start_ui_table {
    // The user-interface task's start progress: 0 before its first start, 1 after start
    // phase 1 (a box can be shown), 2 after phase 2.
    uint8_t (*start_phase)();
    // Shows text on the status line; blanks the whole status row.
    void (*status_text)(const char* text);
    void (*clear_status_row)();
    // Clears the LCD and shows a message box of kind with text; key, when given, receives
    // the keys while the box is open. Refreshes the display at once.
    void (*open_box)(int kind, uint8_t (*key)(uint8_t), const char* text);
    // Closes the box, clears the LCD and refreshes the display.
    void (*close_box)();
    // True while a message box is open.
    bool (*box_open)();
    // The diagnostic pause box: opens a box with text whose keys go to key (the LCD is cleared
    // first while the start is not complete), and closes it again (clearing the LCD while the
    // start is not complete, else leaving the screen to remove the box at its next refresh).
    void (*open_pause_box)(uint8_t (*key)(uint8_t), const char* text);
    void (*close_pause_box)();
    // Records an operator action of the start (the audit phrase) in the audit trail.
    void (*audit_action)(uint16_t phrase);
    // Reads the current text-update file into the phrase table.
    void (*reload_text_update)();
};

extern const start_ui_table start_ui;
