// The current screen's id, in the least form the LCD refresh needs.
//
// The screen history owns `current_screen_id`; the screen tables give the keypad test screen
// (group 7, number 104) its id. Until they exist, nothing names that screen
// (`keypad_test_screen_id` 0) unless a caller sets it. The screen engine replaces this file.
#pragma once

#include <cstdint>

// The SCN_ id of the screen shown; 5616 (the main menu) at start.
extern uint16_t current_screen_id;
// The SCN_ id of the keypad test screen; 0 while no screen table names it.
extern uint16_t keypad_test_screen_id;

// True when the keypad test screen is the current screen.
bool Keypad_test_screen_current();
