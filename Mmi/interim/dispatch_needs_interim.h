// What the key dispatch needs of the screen history, the field editor, the audit trail, the
// grid widget and the alternate display, in their least working forms. Each issue that builds
// one of them replaces its part of this file.
#pragma once

#include <cstdint>

// Screen history: the least navigation (no history kept).
void Go_to_screen(uint16_t id);      // makes id the current screen, rebuild
void Go_home();                      // the main menu
void Leave_screen();                 // the main menu
void Enter_field(int command);       // Enter on the cursor field: open its link
void Go_to_clicked_field();          // cursor := goto_location
void Change_page(int direction);     // 3: the next-page screen; 1: nothing
void Move_cursor(int direction);     // along the cursor field's neighbour (0 L, 1 U, 2 R, 3 D)
// Field editor: no typed editors yet; returns 0 (no screen to go to).
uint16_t Edit_field_key(uint8_t key);
// Audit trail: nothing is recorded yet.
void Audit_commit();
// Grid widget: no grid takes keys yet.
void Grid_key(int key);
// Alternate display mode (developer views): off; its key handler takes nothing.
extern uint8_t alt_display_mode;
void Alt_key(uint8_t key);
// Key callback of the point-limit message boxes: "5" closes the box; no key goes further.
uint8_t Upgrade_errors_key(uint8_t key);
